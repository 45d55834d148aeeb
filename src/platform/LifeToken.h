#pragma once

#include <memory>

namespace ac {

// Shared flag that outlives the object it describes, so that routines, delayed calls and other
// late callers can ask "is it still there?" instead of touching freed memory.
struct LifeState {
    bool alive = true;
};
using LifeToken = std::shared_ptr<LifeState>;

// A reference that reads as null once its target has been destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p) : ptr_(p), life_(p ? p->life() : LifeToken{}) {}
    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* ptr_ = nullptr;
    LifeToken life_;
};

}  // namespace ac
