/*
 * Overwrites the rotation on every update, so turns inherited from the parent do not build up.
 */
#include "colony/PowerUpLookUp.h"

#include "platform/GameObject.h"
#include "platform/Quat.h"

namespace ac {

void PowerUpLookUp::Update() {
    transform().SetRotation(Quat::Euler(-90.f, 0.f, 0.f));
}

}  // namespace ac
