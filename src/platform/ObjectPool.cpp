/*
 * Hands out copies of one prefab, reusing hidden ones before building more. Both Take overloads
 * first ask TakeIdle, which pops a slot from idle_ and restores the recorded poses; when it finds
 * none they instantiate a copy and Adopt records it. Hide puts a copy's slot back on idle_.
 * Entries in members_ are never removed, so a poolSlot_ stays a valid index even after other
 * copies die.
 */
#include "platform/ObjectPool.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace ac {

namespace {

template <class Fn>
void ForEachNode(Transform& t, const Fn& fn) {
    fn(t);
    for (Transform* child : t.children())
        ForEachNode(*child, fn);
}

}  // namespace

ObjectPool::ObjectPool(Engine& engine, PrefabRef prefab)
    : engine_(engine), prefab_(std::move(prefab)) {
    members_.reserve(64);
    idle_.reserve(64);
}

ObjectPool::~ObjectPool() {
    // Copies still in the scene become ordinary objects: destroying them destroys them.
    for (Member& m : members_) {
        // The object pointer may dangle once a copy has died, so the life token is asked before
        // following it.
        if (m.life->alive)
            m.object->pool_ = nullptr;
    }
}

size_t ObjectPool::idleCount() const {
    // Slots of dead copies stay in idle_ until TakeIdle pops them: three slots with one dead give
    // 2.
    size_t n = 0;
    for (size_t i : idle_)
        n += members_[i].life->alive ? 1 : 0;
    return n;
}

GameObject& ObjectPool::Adopt(GameObject& g) {
    Member m{&g, g.life(), {}, false};
    // Parents are visited before their children, so poses.front() is the root's, as both Take
    // overloads rely on.
    ForEachNode(g.transform(), [&m](Transform& t) {
        m.poses.push_back(Pose{&t, t.gameObject().life(), t.localPosition(), t.localRotation(),
                               t.localScale(), t.gameObject().activeSelf()});
    });
    g.pool_ = this;
    g.poolSlot_ = members_.size();
    members_.push_back(std::move(m));
    return g;
}

ObjectPool::Member* ObjectPool::TakeIdle(Transform* parent) {
    while (!idle_.empty()) {
        Member& m = members_[idle_.back()];
        idle_.pop_back();
        if (!m.life->alive)
            continue;
        m.idle = false;
        GameObject& g = *m.object;
        g.transform().SetParent(parent, false);
        for (Pose& p : m.poses) {
            if (!p.life->alive)
                continue;
            p.node->SetLocalPosition(p.localPosition);
            p.node->SetLocalRotation(p.localRotation);
            p.node->SetLocalScale(p.localScale);
            // The root is switched on last, by the caller, once it is in place.
            if (p.node != &g.transform())
                p.node->gameObject().SetActive(p.activeSelf);
        }
        // Points into members_, so it holds only until the next Adopt, whose push_back may move
        // the entries.
        return &m;
    }
    return nullptr;
}

GameObject& ObjectPool::Take(Transform* parent) {
    if (Member* m = TakeIdle(parent)) {
        m->object->SetActive(m->poses.front().activeSelf);
        return *m->object;
    }
    return Adopt(engine_.Instantiate(*prefab_, parent));
}

GameObject& ObjectPool::Take(Transform* parent, const Vec3& position, const Quat& rotation) {
    if (Member* m = TakeIdle(parent)) {
        // Must follow TakeIdle, whose local poses would overwrite it, and precede activation, so
        // that OnEnable sees the final place.
        m->object->transform().SetPosition(position);
        m->object->transform().SetRotation(rotation);
        m->object->SetActive(m->poses.front().activeSelf);
        return *m->object;
    }
    return Adopt(engine_.Instantiate(*prefab_, parent, position, rotation));
}

void ObjectPool::Hide(GameObject& obj) {
    Member& m = members_[obj.poolSlot_];
    // Pushing the slot twice would let two Takes hand out the same object.
    if (m.idle)
        return;
    m.idle = true;
    obj.SetActive(false);
    obj.transform().SetParent(nullptr, false);
    idle_.push_back(obj.poolSlot_);
}

}  // namespace ac
