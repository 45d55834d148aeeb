#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/Component.h"
#include "platform/FrameSystem.h"
#include "platform/GameObject.h"
#include "platform/ObjectPool.h"
#include "platform/Prefab.h"
#include "platform/Quat.h"
#include "platform/Random.h"
#include "platform/RoutineScheduler.h"
#include "platform/SceneManager.h"

namespace ac {

class PrefStore;
class Backend;
class Clock;

// The scene's objects in creation order, as the renderer, the physics and the interface walk
// them. The places of objects destroyed since the list was last closed up are passed over, so
// that the end-of-frame destroy pass touches only what was destroyed.
class ObjectList {
public:
    class Iterator {
    public:
        Iterator(GameObject* const* at, GameObject* const* end) : at_(at), end_(end) { Skip(); }
        GameObject* operator*() const { return *at_; }
        Iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& o) const { return at_ == o.at_; }

    private:
        void Skip() {
            while (at_ != end_ && !*at_)
                ++at_;
        }
        GameObject* const* at_;
        GameObject* const* end_;
    };
    explicit ObjectList(const std::vector<GameObject*>& list) : list_(list) {}
    Iterator begin() const { return {list_.data(), list_.data() + list_.size()}; }
    Iterator end() const {
        GameObject* const* e = list_.data() + list_.size();
        return {e, e};
    }

private:
    const std::vector<GameObject*>& list_;
};

// The frame clock. Frames are a fixed 1/60 s in every build, so per-frame movement keeps its pace.
struct FrameClock {
    static constexpr float kFrameSeconds = 1.f / 60.f;
    double time = 0.0;          // scaled seconds since start, at the start of this frame
    double unscaledTime = 0.0;  // real seconds since start
    float deltaTime = kFrameSeconds * 1.f;
    float unscaledDeltaTime = kFrameSeconds;
    float timeScale = 1.f;
    int64_t frameCount = 0;
};

struct EngineServices {
    PrefStore* prefs = nullptr;
    Backend* backend = nullptr;
    Clock* clock = nullptr;
    uint64_t seed = 1;
};

// The running game: owns every scene object, steps frames in a fixed order and holds the clock,
// the random source, the scenes and the device services. One engine is current at a time.
//
// Frame order: interface events -> Start of new components -> Update -> due delayed calls ->
// routines -> animators -> render -> end-of-frame waits -> preference commit, deferred destroys and
// a pending scene load -> time advances.
class Engine {
public:
    explicit Engine(EngineServices services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Inline: game code asks for the running engine (its clock, its random source) many times a
    // frame.
    static Engine& Current() {
        if (!current_) [[unlikely]]
            NoEngineRunning();
        return *current_;
    }
    static bool HasCurrent() { return current_ != nullptr; }

    // --- objects ---
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, Transform* parent, const Vec3& position,
                            const Quat& rotation = Quat::identity());
    GameObject& Instantiate(const Prefab& prefab, const Vec3& position,
                            const Quat& rotation = Quat::identity());
    // A copy of the template from its pool (see ObjectPool): one hidden since it was destroyed,
    // or a new one. Destroying it hands it back at the end of the frame.
    GameObject& InstantiatePooled(const PrefabRef& prefab, Transform* parent = nullptr);
    GameObject& InstantiatePooled(const PrefabRef& prefab, Transform* parent, const Vec3& position,
                                  const Quat& rotation = Quat::identity());
    // The pool of a template, made on first use.
    ObjectPool& PoolOf(const PrefabRef& prefab);
    void Destroy(GameObject& obj);
    void Destroy(GameObject* obj) {
        if (obj)
            Destroy(*obj);
    }
    // Keeps the object (with its whole tree) alive across scene loads.
    void DontDestroyOnLoad(GameObject& obj);
    // Calls of Awake are held back while a batch is open, so that a whole tree exists first.
    void BeginBuild();
    void EndBuild();

    // For tests, tools and content set-up only: the game never searches the scene.
    GameObject* FindObject(std::string_view name) const;
    size_t liveObjectCount() const;
    // Objects made or taken from a pool so far, for benchmarks that sort frames by what happened
    // in them.
    uint64_t objectsMade() const { return objectsMade_; }
    ObjectList objects() const { return ObjectList(objectList_); }

    // --- frames ---
    void Step();
    void StepFrames(int n);
    void StepSeconds(double seconds);

    FrameClock& clock() { return time_; }
    const FrameClock& clock() const { return time_; }
    void SetTimeScale(float s) { time_.timeScale = s; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    const RoutineScheduler& routines() const { return routines_; }
    SceneManager& scenes() { return scenes_; }
    PrefStore& prefs() const { return *services_.prefs; }
    Backend& backend() const { return *services_.backend; }
    Clock& dateClock() const { return *services_.clock; }
    const EngineServices& services() const { return services_; }

    template <class S>
    S& GetSystem() {
        for (auto& s : systems_) {
            if (auto* p = GameObject::As<S>(s.get()))
                return *p;
        }
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        systems_.push_back(std::move(owned));
        return ref;
    }

    // --- application ---
    void Pause(bool paused);
    bool paused() const { return paused_; }
    // Quits: OnApplicationQuit on every component, then the store is flushed.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // --- delayed calls (used by Component) ---
    void ScheduleInvoke(Component& owner, std::string_view name, double delay, double period,
                        bool repeating, std::function<void()> fn);
    void CancelInvoke(const Component& owner, std::string_view name);
    void CancelAllInvokes(const Component& owner);
    bool IsInvoking(const Component& owner, std::string_view name) const;

    // Component plumbing.
    void OnComponentAttached(Component& c);
    // Something may now be able to start (a component that has not started was enabled).
    void NoteActivation() { ++activationEpoch_; }
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    // A component with an Update may now be active and enabled: it joins the Update list.
    void NoteMayUpdate(Component& c);

private:
    struct InvokeEntry {
        Component* owner;
        LifeToken life;
        std::string name;
        std::function<void()> fn;
        double due;
        double period;
        int64_t setFrame;
        bool repeating;
        bool cancelled;
    };

    void RunStarts();
    void RunUpdates();
    void RunInvokes();
    void FlushDestroys();
    void DestroyNow(GameObject& obj);
    void DestroyTree(GameObject& obj);
    void CompactLists();
    // Closes up the places left by destroyed objects and components, once there are enough of
    // them that walking past them costs more than moving the rest.
    void CloseUpLists();
    void SortNewStarts();
    void ForEachLiveComponent(const std::function<void(Component&)>& fn);
    friend class SceneManager;
    void DestroySceneObjects();

    [[noreturn]] static void NoEngineRunning();
    static Engine* current_;

    EngineServices services_;
    FrameClock time_;
    Random random_;
    RoutineScheduler routines_;
    SceneManager scenes_;
    // Both in creation order, index for index; a destroyed object leaves a null place in each
    // until CloseUpLists.
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> objectList_;
    // In creation order; a destroyed component leaves a null place until CloseUpLists.
    std::vector<Component*> components_;
    size_t objectHoles_ = 0;
    size_t componentHoles_ = 0;
    // The components with an Update that may be active and enabled, in creation order: every one
    // that is joined it when it became so; those found switched off after the pass leave it.
    std::vector<Component*> updaters_;
    size_t updateCursor_ = 0;          // the entry the Update pass is at, while it runs
    bool updating_ = false;            // the Update pass runs
    size_t pendingStartSorted_ = 0;    // leading entries of pendingStart_ already in order
    uint64_t activationEpoch_ = 0;     // counts activations, so RunStarts knows when to look
    uint64_t startScanEpoch_ = ~0ULL;  // the epoch RunStarts last looked at
    // Objects destroyed this frame, waiting to leave the lists at the end of it.
    std::vector<GameObject*> dying_;
    // The children still to walk of the trees DestroyTree is inside.
    std::vector<Transform*> treeStack_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> pendingAwake_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<InvokeEntry> invokes_;
    std::vector<std::unique_ptr<FrameSystem>> systems_;
    std::vector<std::unique_ptr<ObjectPool>> pools_;
    uint64_t nextSeq_ = 1;
    uint64_t objectsMade_ = 0;
    int buildDepth_ = 0;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool listsDirty_ = false;
    Engine* previous_ = nullptr;
};

// Shorthands for the running engine's clock, as game code reads it.
namespace Time {
inline float deltaTime() {
    return Engine::Current().clock().deltaTime;
}
inline float unscaledDeltaTime() {
    return Engine::Current().clock().unscaledDeltaTime;
}
inline double time() {
    return Engine::Current().clock().time;
}
inline float timeScale() {
    return Engine::Current().clock().timeScale;
}
inline void SetTimeScale(float s) {
    Engine::Current().SetTimeScale(s);
}
inline int64_t frameCount() {
    return Engine::Current().clock().frameCount;
}
}  // namespace Time

}  // namespace ac
