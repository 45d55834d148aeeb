#include "content/ScreenAnchor.h"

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
    RectTransform* rect = GetComponent<RectTransform>();
    if (!target || !rect || !Camera::main)
        return;
    const Backend& backend = gameObject().engine().backend();
    const int w = backend.screenWidth();
    const int h = backend.screenHeight();
    if (w <= 0 || h <= 0)
        return;
    const Vec3 screen = Camera::main->WorldToScreenPoint(target->position() + offset);
    const Vec2 canvas = UIEventSystem::ScreenToCanvas({screen.x, screen.y}, w, h);
    rect->anchoredPosition = {canvas.x - RectTransform::kCanvasWidth * 0.5f,
                              canvas.y - RectTransform::kCanvasHeight * 0.5f};
}

}  // namespace ac
