#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Renderer.h"
#include "platform/Vec3.h"

namespace ac {

// Deeper trees are not food models but damaged or hostile files.
constexpr int kModelMaxDepth = 32;
// A part blown up past this spreads its pieces beyond any ground the ants walk.
constexpr float kModelMaxScale = 1000.f;

// One part of a model file as read, before any object is built from it: the model loader
// (Resources) reads a file into a tree of these and builds the copies from it.
struct ModelPart {
    std::string name;
    Vec3 position;
    Vec3 rotation;
    Vec3 scale = Vec3::one();
    bool hasShape = false;
    MeshShape shape = MeshShape::Box;
    Vec3 size = Vec3::one();
    std::vector<Material> materials;
    bool active = true;
    std::vector<ModelPart> children;
};

// Reads a model file's text in one pass, without building a document first, when the file is
// well formed and every field is valid. Anything else (broken JSON, a wrong or unknown field, a
// field given twice) returns false and leaves `out` unspecified: the loader then reads the file
// the slow way, which names what is wrong. What it gives for a valid file is exactly what the
// slow way gives.
bool ReadValidModel(std::string_view text, ModelPart& out);

}  // namespace ac
