/*
 * Works out an element's rectangle on the reference canvas by recursing through the ancestors that
 * carry rectangles. Nothing is cached, so each call reflects the current fields and scales.
 */
#include "platform/RectTransform.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/UIWidgets.h"

namespace ac {

namespace {
const RectTransform* NearestRectAbove(const Transform& t) {
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        if (const auto* r = p->gameObject().GetComponent<RectTransform>())
            return r;
    }
    return nullptr;
}
}  // namespace

Rect RectTransform::canvasRect() const {
    const Transform& t = transform();
    const RectTransform* above = NearestRectAbove(t);
    // A topmost canvas fills the reference area whatever its own offset and size say.
    if (!above && gameObject().GetComponent<Canvas>()) {
        return {0.f, 0.f, kCanvasWidth, kCanvasHeight};
    }
    const Rect base = above ? above->canvasRect() : Rect{0.f, 0.f, kCanvasWidth, kCanvasHeight};
    // The offset is measured in the parent's scale, the size in the element's own: under a parent
    // scaled by 2, an offset of 10 moves the centre 20 units.
    const Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3::one();
    const Vec3 scale = t.lossyScale();
    const Vec2 centre = base.center() + Vec2(anchoredPosition.x * parentScale.x,
                                             anchoredPosition.y * parentScale.y);
    // A mirroring negative scale still gives a positive size.
    const float w = std::fabs(sizeDelta.x * scale.x);
    const float h = std::fabs(sizeDelta.y * scale.y);
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

}  // namespace ac
