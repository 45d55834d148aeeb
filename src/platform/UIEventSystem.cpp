#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UIWidgets.h"

namespace ac {

namespace {

using Element = UIEventSystem::Shown;

// Depth first, parents before children and earlier siblings before later ones: the order in which
// a canvas paints, so later means above.
void CollectShown(GameObject& g, int sortingOrder, bool inCanvas, std::vector<Element>& out) {
    if (!g.activeSelf() || g.destroyPending())
        return;
    if (const auto* canvas = g.GetComponent<Canvas>()) {
        if (!canvas->enabled())
            return;
        sortingOrder = canvas->sortingOrder;
        inCanvas = true;
    }
    if (inCanvas)
        out.push_back({&g, sortingOrder, static_cast<uint32_t>(out.size())});
    for (Transform* child : g.transform().children()) {
        CollectShown(child->gameObject(), sortingOrder, inCanvas, out);
    }
}

// Into storage kept from call to call: the renderer asks every frame, and neither the list nor
// the sort (by sorting order, ties in the order found) allocates once the list has grown.
const std::vector<Element>& ShownBottomFirst(const Engine& engine, std::vector<Element>& elements) {
    elements.clear();
    for (GameObject* g : engine.objects()) {
        if (g->transform().parent() == nullptr)
            CollectShown(*g, 0, false, elements);
    }
    std::sort(elements.begin(), elements.end(), [](const Element& a, const Element& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                                : a.found < b.found;
    });
    return elements;
}

bool BlocksClickAt(const GameObject& g, const Vec2& point) {
    const auto* rect = g.GetComponent<RectTransform>();
    if (!rect)
        return false;
    bool blocks = false;
    for (const auto& c : g.components()) {
        if (!c->enabled())
            continue;
        if (const auto* graphic = dynamic_cast<const Graphic*>(c.get())) {
            blocks = blocks || graphic->raycastTarget;
        } else if (dynamic_cast<const Button*>(c.get())) {
            blocks = true;
        }
    }
    return blocks && rect->canvasRect().Contains(point);
}

template <class Handler>
GameObject* NearestWithHandler(GameObject& from) {
    for (Transform* t = &from.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) {
                return &t->gameObject();
            }
        }
    }
    return nullptr;
}

// Every handler on the object hears the event; one may add components or switch others off.
template <class Handler, class Fn>
void SendToHandlers(GameObject& g, Fn&& fn) {
    std::vector<std::pair<Component*, Handler*>> handlers;
    for (const auto& c : g.components()) {
        if (auto* h = dynamic_cast<Handler*>(c.get()))
            handlers.emplace_back(c.get(), h);
    }
    for (auto& [component, handler] : handlers) {
        if (component->life()->alive && component->isActiveAndEnabled())
            fn(*handler);
    }
}

}  // namespace

void UIEventSystem::QueueClick(const Vec2& canvasPoint) {
    pending_.push_back({canvasPoint, true});
}

void UIEventSystem::QueuePointerMove(const Vec2& canvasPoint) {
    pending_.push_back({canvasPoint, false});
}

void UIEventSystem::OnInputPhase() {
    // Events raised by listeners are queued for the next frame.
    std::vector<PendingEvent> events;
    events.swap(pending_);
    for (size_t i = 0; i < events.size(); ++i) {
        const PendingEvent& e = events[i];
        if (e.click) {
            Click(e.point);
        } else if (i + 1 == events.size() || events[i + 1].click) {
            // Of several moves in a row only where the pointer ended up matters.
            Hover(e.point);
        }
    }
}

GameObject* UIEventSystem::HitTest(const Vec2& canvasPoint) const {
    const std::vector<Element>& elements = ShownBottomFirst(engine_, shown_);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (BlocksClickAt(*it->object, canvasPoint))
            return it->object;
    }
    return nullptr;
}

void UIEventSystem::ElementsInDrawOrder(std::vector<GameObject*>& out) const {
    out.clear();
    for (const Element& e : ShownBottomFirst(engine_, shown_))
        out.push_back(e.object);
}

void UIEventSystem::Hover(const Vec2& canvasPoint) {
    GameObject* hit = HitTest(canvasPoint);
    GameObject* hovered = hit ? NearestWithHandler<PointerEnterHandler>(*hit) : nullptr;
    if (hovered == lastHover_.get())
        return;
    lastHover_ = hovered;
    if (!hovered)
        return;
    const PointerEventData event{canvasPoint};
    SendToHandlers<PointerEnterHandler>(*hovered,
                                        [&](PointerEnterHandler& h) { h.OnPointerEnter(event); });
}

void UIEventSystem::Click(const Vec2& canvasPoint) {
    // A finger lands where it taps: the element under it is entered first.
    Hover(canvasPoint);
    GameObject* hit = HitTest(canvasPoint);
    lastClick_ = hit;
    if (!hit)
        return;
    GameObject* receiver = NearestWithHandler<PointerClickHandler>(*hit);
    if (!receiver)
        return;
    const PointerEventData event{canvasPoint};
    SendToHandlers<PointerClickHandler>(*receiver,
                                        [&](PointerClickHandler& h) { h.OnPointerClick(event); });
}

Vec2 UIEventSystem::ScreenToCanvas(const Vec2& screenPoint, int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0)
        return {};
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    const float scale = std::min(w / RectTransform::kCanvasWidth, h / RectTransform::kCanvasHeight);
    const float left = (w - RectTransform::kCanvasWidth * scale) * 0.5f;
    const float top = (h - RectTransform::kCanvasHeight * scale) * 0.5f;
    return {(screenPoint.x - left) / scale,
            RectTransform::kCanvasHeight - (screenPoint.y - top) / scale};
}

}  // namespace ac
