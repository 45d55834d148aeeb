#pragma once

#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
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

// Draws its object with flat-shaded triangles. The renderer of the window build reads only these
// components (and the interface widgets): game code never draws.
class Renderer final : public Component {
public:
    MeshShape shape = MeshShape::Box;
    Vec3 size = Vec3::one();
    std::vector<Material> materials{Material{}};
    bool castShadow = false;
    // Drawn when the object is active; a disabled renderer hides the object without stopping it.
    Material& material() { return materials.front(); }
};

}  // namespace ac
