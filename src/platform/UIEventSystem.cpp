#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UIWidgets.h"

namespace ac {

namespace {

using Element = UIEventSystem::Shown;

// Process-wide: every canvas that has woken and is not yet destroyed, of every engine. Never
// freed, so that a canvas outliving the others at exit still finds it.
std::vector<const Canvas*>& g_wokenCanvases() {
    static auto* canvases = new std::vector<const Canvas*>();
    return *canvases;
}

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
// the sort (by sorting order, ties in the order found) allocates once the list has grown. Only the
// top-level objects whose trees hold a canvas are walked (the same elements in the same order as
// a walk of every tree: a tree without a canvas shows nothing), in the engine's order of objects.
const std::vector<Element>& ShownBottomFirst(const Engine& engine, std::vector<Element>& elements,
                                             std::vector<const GameObject*>& roots) {
    roots.clear();
    for (const Canvas* canvas : g_wokenCanvases()) {
        const GameObject& g = canvas->gameObject();
        if (&g.engine() != &engine)
            continue;
        const Transform* top = &g.transform();
        while (top->parent())
            top = top->parent();
        const GameObject* root = &top->gameObject();
        if (std::find(roots.begin(), roots.end(), root) == roots.end())
            roots.push_back(root);
    }
    elements.clear();
    size_t left = roots.size();
    for (GameObject* g : engine.objects()) {
        if (left == 0)
            break;
        if (g->transform().parent() == nullptr &&
            std::find(roots.begin(), roots.end(), g) != roots.end()) {
            CollectShown(*g, 0, false, elements);
            --left;
        }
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

void Canvas::Awake() {
    g_wokenCanvases().push_back(this);
}

Canvas::~Canvas() {
    std::vector<const Canvas*>& canvases = g_wokenCanvases();
    const auto it = std::find(canvases.begin(), canvases.end(), this);
    if (it != canvases.end())
        canvases.erase(it);
}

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
    const std::vector<Element>& elements = ShownBottomFirst(engine_, shown_, roots_);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (BlocksClickAt(*it->object, canvasPoint))
            return it->object;
    }
    return nullptr;
}

void UIEventSystem::ElementsInDrawOrder(std::vector<GameObject*>& out) const {
    out.clear();
    for (const Element& e : ShownBottomFirst(engine_, shown_, roots_))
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
