#pragma once

#include <cstdint>
#include <vector>

#include "platform/Vec3.h"

namespace ac {

// Finds the faces of solid boxes that lie against a neighbour's face: the voxels of a food stand
// in a grid with thin seams between them, and a face turned to the next voxel is covered by it.
// FieldRenderer gives it the opaque boxes of a frame and skips the faces it marks.
//
// A face counts as covered when a box of the same orientation lies across it, its facing side
// reaching over the whole face, no further off than a tenth of the box's depth along that axis.
class HiddenBoxFaces {
public:
    struct Box {
        Vec3 centre;
        Vec3 half[3];  // from the centre to the middle of the +x, +y and +z sides
    };
    // A box's mask has bit (2 * axis + 1) set when its positive side on that axis is covered,
    // bit (2 * axis) for its negative side.
    static constexpr float kMaxSeam = 0.1f;

    // Marks the covered sides of each box; masks()[i] belongs to boxes[i].
    void Find(const std::vector<Box>& boxes);
    const std::vector<uint8_t>& masks() const { return masks_; }

private:
    struct Entry {
        Vec3 centre;
        Vec3 dir[3];   // the unit axes
        float len[3];  // half the size along each axis
        float reach;   // half the extent along x
        float radius;  // from the centre to a corner
        uint32_t index;
    };
    static bool SameOrientation(const Entry& a, const Entry& b);
    void Try(const Entry& a, const Entry& b);

    std::vector<Entry> entries_;
    // The entries' centres, reaches and radii, each its own list, for the window's tests.
    struct Coordinates {
        std::vector<float> x, y, z, reach, radius;
        void Fill(const std::vector<Entry>& entries);
    };
    Coordinates near_;
    std::vector<uint8_t> masks_;
    std::vector<float> reaches_;
};

}  // namespace ac
