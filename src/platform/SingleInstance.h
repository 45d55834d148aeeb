#pragma once

#include "platform/Engine.h"

namespace ac {

// How a controller class publishes its one live component in a class-wide reference:
//  - LatestWins: every new component takes the reference;
//  - FirstLiveWins: a new component takes it only when no live component holds it (one destroyed
//    with its scene has already given it up);
//  - Persistent: when a live component holds it, the newcomer's object is destroyed; otherwise the
//    newcomer takes it and its object is kept across scene loads.
// A controller derives from SingleInstance<Self, Rule>, whose Awake publishes and whose OnDestroy
// gives the reference up; the reference is cleared only by the component that holds it.
enum class InstanceRule { LatestWins, FirstLiveWins, Persistent };

template <class T>
bool Publish(T*& slot, T* self, InstanceRule rule) {
    switch (rule) {
        case InstanceRule::LatestWins:
            slot = self;
            return true;
        case InstanceRule::FirstLiveWins:
            if (!slot)
                slot = self;
            return slot == self;
        case InstanceRule::Persistent:
            if (slot && slot != self) {
                self->gameObject().engine().Destroy(self->gameObject());
                return false;
            }
            slot = self;
            self->gameObject().engine().DontDestroyOnLoad(self->gameObject());
            return true;
    }
    return false;
}

template <class T>
void Unpublish(T*& slot, T* self) {
    if (slot == self)
        slot = nullptr;
}

// The one way a controller publishes itself: `instance` is the class-wide reference (a class whose
// callers name it `Instance` keeps that as an alias). A controller that overrides Awake or
// OnDestroy calls this class's first.
template <class T, InstanceRule Rule>
class SingleInstance : public Component {
public:
    static inline T* instance = nullptr;

    void Awake() override { published_ = Publish(instance, Self(), Rule); }
    void OnDestroy() override { Unpublish(instance, Self()); }

protected:
    // True for a Persistent newcomer that met a live holder and is being destroyed.
    [[nodiscard]] bool IsDuplicate() const { return !published_; }

private:
    T* Self() { return static_cast<T*>(this); }

    bool published_ = false;
};

}  // namespace ac
