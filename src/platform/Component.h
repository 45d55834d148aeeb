#pragma once

#include <functional>
#include <string_view>

#include "platform/LifeToken.h"
#include "platform/ObjectStorage.h"
#include "platform/Routine.h"

namespace ac {

class GameObject;
class Transform;
class Engine;

// Behaviour attached to a scene object. Lifecycle, as the engine drives it:
//  - Awake once, when the component is created on an active object (or when its object first
//    becomes active); objects built together (a template copy, a scene) are all created before
//    any of their Awake calls run;
//  - Start once, at the start of the first frame in which it is active, before its first Update;
//    start order is creation order, unless the scene sets an explicit executionOrder (lower first);
//  - Update every frame while active and enabled;
//  - OnDestroy when its object is destroyed (at the end of the frame of the Destroy call).
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    // The storage of a destroyed component is kept for the next of its size (see
    // ObjectStorage); deleting through the base hands back the whole object's size.
    static void* operator new(std::size_t bytes) { return ObjectStorage::Allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept {
        ObjectStorage::Free(block, bytes);
    }

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Active and enabled, with its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Told OnEnable by the engine's activation, so that it will be told OnDisable when its object
    // goes inactive (one switched on only by SetEnabled is not).
    bool toldOfActivation() const { return enabledCalled_; }

    // Routines run on this component (see Routine.h for the rules).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& h);
    void StopAllRoutines();
    // Whether it ever started one, so that stopping all of them can skip those that never did.
    bool hasStartedRoutines() const { return startedRoutines_; }

    // Named delayed calls on scaled time. A call is never made in the frame it was scheduled.
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string_view name, float first, float period,
                         std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Made when first asked: most components (a food part's renderer) are never watched.
    const LifeToken& life() const {
        if (!life_) [[unlikely]]
            MakeLife();
        return life_;
    }

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;
    // What the frame's passes read of every component (its object and the flags) first, in the
    // component's first cache line with its type.
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool receivesUpdate_ = true;
    bool dead_ = false;  // set with the life flag, read in place by the engine's sweeps
    bool startedRoutines_ = false;
    bool inUpdaters_ = false;  // in the engine's Update list
    uint64_t seq_ = 0;

public:
    int executionOrder = 0;

private:
    void MakeLife() const;
    // Destroyed: the flag read in place and, where someone watches, the shared one.
    void MarkDead() {
        dead_ = true;
        if (life_)
            life_->alive = false;
    }
    mutable LifeToken life_;
    size_t slot_ = 0;  // index in the engine's component list
};

}  // namespace ac

#include "platform/GameObject.h"

namespace ac {
// Inline: the engine and the tick systems ask it of every component every frame.
inline bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
}  // namespace ac
