#pragma once

#include <cstdint>
#include <vector>

#include "platform/Renderer.h"
#include "platform/Vec3.h"

namespace ac {

// One face of a shape. `part` picks the renderer's material: 0 is the body; the ant's legs and
// feelers are part 1 (drawn darker in the body's colour when the renderer has one material).
struct MeshTriangle {
    static constexpr uint8_t kNoSide = 255;
    Vec3 a, b, c;  // wound so that Cross(b - a, c - a) points out of the shape
    uint8_t part = 0;
    // Which side of a box the face lies on: 2 * axis (x, y, z) plus 1 on the positive side.
    uint8_t side = kNoSide;
    uint16_t index[3] = {0, 0, 0};  // a, b and c in the mesh's vertices
    // Faces lying in one plane (the two halves of a box's side, the fan of a cylinder's top) share
    // a plane number: any placement keeps them in one plane, so they face the camera together and
    // take the same light.
    uint16_t plane = 0;
};

// The triangles of each renderer shape at unit size, centred on the origin: they fill the box
// from -0.5 to 0.5 on each axis, and the renderer's size scales them per axis.
//  - Box, Sphere: as named.
//  - Cylinder, Cone: upright along y (the cone's tip at the top).
//  - Quad: a flat square in the x-z plane, seen from both sides (decals and shadows on the field).
//  - Ant: seen from above an ant facing +z, legs reaching down to y = -0.5.
//  - Stairs: five steps rising towards +z.
struct ShapeMesh {
    std::vector<MeshTriangle> triangles;
    // Each distinct corner once, so that a renderer places each corner once however many faces
    // share it.
    std::vector<Vec3> vertices;
    // The same corners coordinate by coordinate, so that placing them all runs several at a time.
    std::vector<float> xs, ys, zs;
    bool doubleSided = false;  // open shapes are drawn from both sides
    size_t planeCount = 0;
};

// Round shapes come in four levels of detail, 0 the finest; small ones on screen need few faces.
// The other shapes have one level and ignore `detail`.
inline constexpr int kShapeDetailLevels = 4;
const ShapeMesh& UnitShapeMesh(MeshShape shape, int detail = 0);
// A cylinder of no height (a shadow's oval, a decal): the round top alone, seen from both sides,
// with the cylinder's levels of detail. It draws what the whole cylinder would.
const ShapeMesh& FlatDiscMesh(int detail = 0);

}  // namespace ac
