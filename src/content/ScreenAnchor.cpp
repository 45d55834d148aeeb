#include "content/ScreenAnchor.h"

#include <bit>

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/RectTransform.h"
#include "platform/UIWidgets.h"

namespace ac {

void ScreenAnchor::Update() {
    Place();
}

void ScreenAnchor::Place() {
    // A component stays on its object for as long as the object lives: the rectangle found
    // first is the first one from then on.
    if (!rect_)
        rect_ = GetComponent<RectTransform>();
    RectTransform* rect = rect_;
    if (!target || !rect || !Camera::main)
        return;
    const Backend& backend = gameObject().engine().backend();
    const int w = backend.screenWidth();
    const int h = backend.screenHeight();
    if (w <= 0 || h <= 0)
        return;
    const Transform& eye = Camera::main->transform();
    // A camera without a parent turns as its own rotation says (read inline).
    const View view{target->position() + offset,
                    eye.position(),
                    eye.parent() ? eye.rotation() : eye.localRotation(),
                    Camera::main->fieldOfView,
                    w,
                    h};
    // Compared bit for bit: the same bits in give the same placement out.
    static_assert(sizeof(View) == sizeof(ViewBits), "no padding between the compared values");
    const auto bits = std::bit_cast<ViewBits>(view);
    if (!placed_ || bits != placedFrom_) {
        const Vec3 screen = Camera::main->WorldToScreenPoint(view.point);
        const Vec2 canvas = UIEventSystem::ScreenToCanvas({screen.x, screen.y}, w, h);
        placedX_ = canvas.x - RectTransform::kCanvasWidth * 0.5f;
        placedY_ = canvas.y - RectTransform::kCanvasHeight * 0.5f;
        placedFrom_ = bits;
        placed_ = true;
    }
    rect->anchoredPosition = {placedX_, placedY_};
}

}  // namespace ac
