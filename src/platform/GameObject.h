#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/LifeToken.h"
#include "platform/ObjectStorage.h"
#include "platform/Transform.h"

namespace ac {

class Component;
class Engine;
class ObjectPool;

// A scene object: a name, an active flag, a collision layer, a transform and its components.
// Objects are owned by the engine; Destroy takes effect at the end of the frame.
class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    // The storage of a destroyed object is kept for the next one (see ObjectStorage).
    static void* operator new(std::size_t bytes) { return ObjectStorage::Allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept {
        ObjectStorage::Free(block, bytes);
    }

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return engine_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Deactivating stops the routines of every component that goes inactive with it and calls
    // their OnDisable; activating calls OnEnable (and Awake for components never awoken).
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // Sets the layer of this object and of every descendant that is active at this moment.
    void SetLayerRecursivelyActive(int layer);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        // Only components that define Update get the per-frame call: lookup of T::Update finds
        // the base's own function exactly when no class between them overrides it.
        Attach(std::move(c), !std::is_same_v<decltype(&T::Update), void (Component::*)()>);
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = As<T>(c.get()))
                return t;
        }
        return nullptr;
    }
    // The component as a T, or null. A class that nothing can derive from is one exactly when its
    // type is T: comparing the types costs a fraction of a cast through the class tree.
    template <class T, class C>
    static T* As(C* c) {
        if constexpr (std::is_final_v<T>) {
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    using ComponentList =
        std::vector<std::unique_ptr<Component>, StorageAllocator<std::unique_ptr<Component>>>;
    const ComponentList& components() const { return components_; }

    // Made when first asked: most objects (a food's parts) are never watched by anyone.
    const LifeToken& life() const {
        if (!life_) [[unlikely]]
            MakeLife();
        return life_;
    }
    bool destroyPending() const { return destroyPending_; }

private:
    friend class Engine;
    friend class ObjectPool;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c, bool receivesUpdate);
    void PropagateActive(bool wasActive);
    // Called by the transform after its parent changed.
    void OnParentChanged(bool wasActiveInHierarchy);
    void MakeLife() const;
    // Destroyed: the flag read in place and, where someone watches, the shared one.
    void MarkDead() {
        dead_ = true;
        if (life_)
            life_->alive = false;
    }

    // What a frame reads of an object comes first, within one cache line with the transform's
    // own hot part (its parent and local position): the engine, the active flags, the layer.
    Engine& engine_;
    bool activeSelf_ = true;
    // Kept up to date on every activation and re-parenting, so that the engine asks it per
    // component per frame without walking the parents.
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool persistent_ = false;
    // Set with the life flag when destroyed, read in the object itself so that the end-of-frame
    // sweep does not follow each shared flag.
    bool dead_ = false;
    int layer_ = 0;
    Transform transform_;
    ComponentList components_;
    std::string name_;
    mutable LifeToken life_;
    size_t slot_ = 0;  // index in the engine's object lists
    // The pool that takes this copy back when it is destroyed; null for an ordinary object.
    ObjectPool* pool_ = nullptr;
    size_t poolSlot_ = 0;  // index among the pool's copies
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return nullptr;
    if (T* t = GetComponent<T>())
        return t;
    for (Transform* child : transform_.children()) {
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive))
            return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return;
    for (const auto& c : components_) {
        if (auto* t = As<T>(c.get()))
            out.push_back(t);
    }
    for (Transform* child : transform_.children()) {
        child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
}

}  // namespace ac
