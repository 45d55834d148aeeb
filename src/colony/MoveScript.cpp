#include "colony/MoveScript.h"

#include "platform/Engine.h"

namespace ac {

void MoveScript::Start() {
    Random& random = gameObject().engine().random();
    float x = 0.f;
    if (isText) {
        x = startXValue + random.Range(-RandomXValue, RandomXValue);
    } else {
        x = float(random.Range(-5, 5) - 40);
    }
    // The world z goes into the local position on purpose: the object keeps the depth it was
    // created at, whatever its parent does later.
    const float worldZ = transform().position().z;
    transform().SetLocalPosition(Vec3(x, transform().localPosition().y, worldZ));
}

void MoveScript::DestroyObject() {
    gameObject().engine().Destroy(gameObject());
}

}  // namespace ac
