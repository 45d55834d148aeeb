#pragma once

#include <vector>

#include "platform/LifeToken.h"
#include "platform/Prefab.h"
#include "platform/Quat.h"
#include "platform/Vec3.h"

namespace ac {

class Engine;
class GameObject;
class Transform;

// Copies of one template that come and go every few seconds (a burst, stairs, a troop's ant),
// kept hidden between uses instead of being destroyed and built again, so that a steady frame
// allocates nothing. The engine owns one pool per template (Engine::InstantiatePooled); the
// game destroys a pooled copy as any other object, and at the end of that frame the engine
// hands it back here instead: it goes inactive (its components see OnDisable, their routines
// stop) and leaves its parent. Taking it again puts it where asked, with the poses its template
// built for its whole tree, and activates it (OnEnable again; Awake and Start ran once). A copy
// destroyed with its parent or by a scene load dies for real and is never handed out again.
class ObjectPool {
public:
    ObjectPool(Engine& engine, PrefabRef prefab);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    const Prefab* prefab() const { return prefab_.get(); }
    // A hidden copy placed under parent in its template's local pose, or a new one.
    GameObject& Take(Transform* parent);
    // The same, then placed at a world position and rotation, as Instantiate does.
    GameObject& Take(Transform* parent, const Vec3& position, const Quat& rotation);
    // Copies waiting to be taken again.
    size_t idleCount() const;

private:
    friend class Engine;
    struct Pose {
        Transform* node;
        LifeToken life;  // of the node's object, which may die on its own
        Vec3 localPosition;
        Quat localRotation;
        Vec3 localScale;
        bool activeSelf;
    };
    struct Member {
        GameObject* object;
        LifeToken life;
        std::vector<Pose> poses;  // the whole tree as the template built it, root first
        bool idle;
    };

    // Records a new copy's poses and marks it as this pool's.
    GameObject& Adopt(GameObject& g);
    // The most recently hidden live copy, under parent in its template's poses but still
    // inactive; null when none waits.
    Member* TakeIdle(Transform* parent);
    // Called by the engine at the end of the frame in which a copy was destroyed.
    void Hide(GameObject& obj);

    Engine& engine_;
    PrefabRef prefab_;
    std::vector<Member> members_;
    std::vector<size_t> idle_;  // indices into members_, most recently hidden last
};

}  // namespace ac
