#pragma once

#include "platform/Component.h"
#include "platform/Vec3.h"

namespace ac {

class Transform;

// Keeps an interface rectangle over a point of the field (a scene object plus an offset), as a
// canvas hung over that object would stand: the ant eater's text, a chest's label and timer.
// Placed in Update from the main camera's view, so it follows the object with at most a frame's
// lag.
class ScreenAnchor : public Component {
public:
    Transform* target = nullptr;
    Vec3 offset;

    void Update() override;
    // Places the rectangle now (also used before the first frame).
    void Place();
};

}  // namespace ac
