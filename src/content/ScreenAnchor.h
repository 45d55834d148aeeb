#pragma once

#include <array>
#include <cstdint>

#include "platform/Component.h"
#include "platform/Quat.h"
#include "platform/Vec3.h"

namespace ac {

class RectTransform;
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

private:
    // Everything the placement is worked out from, bit for bit: the point, the camera's place,
    // turn and field of view, the screen's size. Where poses are off nothing on the field bobs,
    // so the same placement comes out frame after frame and is kept.
    struct View {
        Vec3 point;
        Vec3 eyeAt;
        Quat eyeTurn;
        float fieldOfView = 0.f;
        int width = 0;
        int height = 0;
    };
    using ViewBits = std::array<uint32_t, 13>;
    ViewBits placedFrom_{};
    RectTransform* rect_ = nullptr;
    bool placed_ = false;
    float placedX_ = 0.f;
    float placedY_ = 0.f;
};

}  // namespace ac
