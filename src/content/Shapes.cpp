/*
 * Adds a new Renderer on each call and gives it one flat-coloured material as its whole list.
 */
#include "content/Shapes.h"

#include "platform/GameObject.h"

namespace ac {

Renderer& AddShape(GameObject& g, MeshShape shape, const Vec3& size, const Color& color) {
    Renderer& r = g.AddComponent<Renderer>();
    r.shape = shape;
    r.size = size;
    r.materials = {Material{color, {}}};
    return r;
}

}  // namespace ac
