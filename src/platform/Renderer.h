#pragma once

#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/ObjectStorage.h"
#include "platform/Vec3.h"

namespace ac {

// A material: a colour and, optionally, the name of a main texture. Parts with a texture are
// skipped when the game looks for a part's plain colour.
struct Material {
    Color color = Color::white();
    std::string mainTexture;  // empty: no texture
    bool hasMainTexture() const { return !mainTexture.empty(); }
};

// The shape a renderer draws, in the object's local space, centred on its origin.
enum class MeshShape { Box, Sphere, Cylinder, Cone, Quad, Ant, Stairs };

// A renderer's materials: a list like any other, kept in the engine's object storage (a part
// usually has one), and assignable from a plain list as a model's parts hold theirs.
class MaterialList : public std::vector<Material, StorageAllocator<Material>> {
public:
    using Base = std::vector<Material, StorageAllocator<Material>>;
    using Base::Base;
    using Base::operator=;
    MaterialList& operator=(const std::vector<Material>& other) {
        assign(other.begin(), other.end());
        return *this;
    }
};

// Draws its object with flat-shaded triangles. The renderer of the window build reads only these
// components (and the interface widgets): game code never draws.
class Renderer final : public Component {
public:
    MeshShape shape = MeshShape::Box;
    Vec3 size = Vec3::one();
    MaterialList materials{Material{}};
    bool castShadow = false;
    // Drawn when the object is active; a disabled renderer hides the object without stopping it.
    Material& material() { return materials.front(); }
};

}  // namespace ac
