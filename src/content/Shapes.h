#pragma once

#include "platform/Color.h"
#include "platform/Renderer.h"
#include "platform/Vec3.h"

namespace ac {

class GameObject;

// The scenes' bodies are built from solid shapes: this puts one on an object, a single material
// of one colour with no texture, and returns its renderer for any further setting.
Renderer& AddShape(GameObject& g, MeshShape shape, const Vec3& size, const Color& color);

}  // namespace ac
