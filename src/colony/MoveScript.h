#pragma once

#include "platform/Component.h"

namespace ac {

// Scatters a floating text or a small flying object sideways on its first frame. The template
// that carries it removes the object by calling DestroyObject when it is done (for instance at
// the end of its animation).
class MoveScript : public Component {
public:
    float startXValue = 250.f;
    float RandomXValue = 40.f;
    bool isText = true;

    void Start() override;
    void DestroyObject();
};

}  // namespace ac
