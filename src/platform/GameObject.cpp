/*
 * Carries changes of an object's active state down its tree and links new components to their
 * object and engine. SetActive and OnParentChanged both end in PropagateActive, which compares the
 * state before with the state now and does nothing further if they match. Otherwise it updates the
 * cached flags and then has the engine activate or deactivate the components.
 */
#include "platform/GameObject.h"

#include "platform/Component.h"
#include "platform/Engine.h"

namespace ac {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() {
    if (life_)
        life_->alive = false;
}

void GameObject::MakeLife() const {
    // A token first asked for after the object was marked dead starts out as not alive.
    life_ = std::make_shared<LifeState>(LifeState{!dead_});
}

void GameObject::Attach(std::unique_ptr<Component> c, bool receivesUpdate) {
    Component& ref = *c;
    // The back pointer and the update flag are set before the engine is told, so that it receives
    // a component already linked to its object.
    ref.gameObject_ = this;
    ref.receivesUpdate_ = receivesUpdate;
    components_.push_back(std::move(c));
    engine_.OnComponentAttached(ref);
}

namespace {
template <class Fn>
void ForEachAffected(GameObject& obj, const Fn& fn) {
    fn(obj);
    for (Transform* child : obj.transform().children()) {
        GameObject& g = child->gameObject();
        // A child that is inactive by itself does not change state with its parent.
        if (g.activeSelf())
            ForEachAffected(g, fn);
    }
}
}  // namespace

void GameObject::SetActive(bool active) {
    if (active == activeSelf_)
        return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    PropagateActive(was);
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    PropagateActive(wasActiveInHierarchy);
}

void GameObject::PropagateActive(bool wasActive) {
    const Transform* parent = transform_.parent();
    bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (now == wasActive)
        return;
    // The whole subtree gets its new flags before the first callback, so that a callback asking
    // about another affected object reads the new state.
    ForEachAffected(*this, [&](GameObject& g) { g.activeInHierarchy_ = now; });
    ForEachAffected(*this, [&](GameObject& g) {
        // A callback may add components: only those there now are told, by index, since the
        // list may move as it grows.
        const size_t count = g.components_.size();
        for (size_t i = 0; i < count; ++i) {
            Component& c = *g.components_[i];
            if (now) {
                engine_.ActivateComponent(c);
            } else {
                engine_.DeactivateComponent(c);
            }
        }
    });
}

void GameObject::SetLayerRecursivelyActive(int layer) {
    layer_ = layer;
    // A child switched off by itself keeps its layer, and so does everything below it.
    for (Transform* child : transform_.children()) {
        GameObject& g = child->gameObject();
        if (g.activeSelf())
            g.SetLayerRecursivelyActive(layer);
    }
}

}  // namespace ac
