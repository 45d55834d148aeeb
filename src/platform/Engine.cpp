#include "platform/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Input.h"
#include "platform/MainThread.h"
#include "platform/PrefStore.h"

namespace ac {

namespace {
Engine* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine(EngineServices services)
    : services_(services), random_(services.seed), scenes_(*this) {
    previous_ = g_current;
    g_current = this;
    RoutineScheduler::SetActive(&routines_);
    owned_.reserve(1024);
    objectList_.reserve(1024);
    components_.reserve(2048);
    pendingStart_.reserve(256);
    pendingAwake_.reserve(256);
    pendingDestroy_.reserve(256);
    invokes_.reserve(64);
}

Engine::~Engine() {
    routines_.DestroyAll();
    invokes_.clear();
    // Objects go in reverse creation order, each told once, so that controllers can unpublish.
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) {
        GameObject* g = it->get();
        if (!g)
            continue;
        for (auto& c : g->components_) {
            if (c->awoken_)
                c->OnDestroy();
            c->life_->alive = false;
        }
        g->life_->alive = false;
    }
    routines_.DestroyAll();
    components_.clear();
    updaters_.clear();
    // Children hold raw parent pointers: unlink everything before freeing.
    for (auto& g : owned_) {
        if (g) {
            g->transform_.parent_ = nullptr;
            g->transform_.children_.clear();
        }
    }
    owned_.clear();
    systems_.clear();
    g_current = previous_;
    RoutineScheduler::SetActive(previous_ ? &previous_->routines_ : nullptr);
}

Engine& Engine::Current() {
    if (!g_current) {
        std::fputs("no engine is running\n", stderr);
        std::abort();
    }
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

// --- objects ------------------------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    owned_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& g = *owned_.back();
    objectList_.push_back(&g);
    if (parent)
        g.transform().SetParent(parent, false);
    return g;
}

GameObject& Engine::Instantiate(const Prefab& prefab, Transform* parent) {
    BeginBuild();
    GameObject* g = prefab.build(*this);
    if (parent)
        g->transform().SetParent(parent, false);
    EndBuild();
    return *g;
}

GameObject& Engine::Instantiate(const Prefab& prefab, Transform* parent, const Vec3& position,
                                const Quat& rotation) {
    BeginBuild();
    GameObject* g = prefab.build(*this);
    if (parent)
        g->transform().SetParent(parent, false);
    g->transform().SetPosition(position);
    g->transform().SetRotation(rotation);
    EndBuild();
    return *g;
}

GameObject& Engine::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation) {
    return Instantiate(prefab, nullptr, position, rotation);
}

void Engine::Destroy(GameObject& obj) {
    if (obj.destroyPending_)
        return;
    obj.destroyPending_ = true;
    pendingDestroy_.push_back(&obj);
}

void Engine::DontDestroyOnLoad(GameObject& obj) {
    obj.transform().root()->gameObject().persistent_ = true;
}

void Engine::BeginBuild() {
    ++buildDepth_;
}

void Engine::EndBuild() {
    if (--buildDepth_ > 0)
        return;
    // Awake may build more objects; take the list as it grows.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i];
        if (!c->life_->alive || c->awoken_)
            continue;
        if (c->gameObject_->activeInHierarchy())
            ActivateComponent(*c);
    }
    pendingAwake_.clear();
}

GameObject* Engine::FindObject(std::string_view name) const {
    for (GameObject* g : objectList_) {
        if (g && !g->destroyPending_ && g->name() == name)
            return g;
    }
    return nullptr;
}

size_t Engine::liveObjectCount() const {
    size_t n = 0;
    for (GameObject* g : objectList_)
        n += (g && !g->destroyPending_) ? 1 : 0;
    return n;
}

// --- component plumbing --------------------------------------------------------------------------

void Engine::OnComponentAttached(Component& c) {
    c.seq_ = nextSeq_++;
    components_.push_back(&c);
    if (c.receivesUpdate_)
        updaters_.push_back(&c);
    pendingStart_.push_back(&c);
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(&c);
    } else if (c.gameObject_->activeInHierarchy()) {
        ActivateComponent(c);
    }
}

void Engine::ActivateComponent(Component& c) {
    ++activationEpoch_;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        if (!c.life_->alive || !c.gameObject_->activeInHierarchy())
            return;
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
}

void Engine::DeactivateComponent(Component& c) {
    routines_.StopAll(c);
    if (c.awoken_ && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

// --- frames -----------------------------------------------------------------------------------

void Engine::StepFrames(int n) {
    for (int i = 0; i < n; ++i)
        Step();
}

void Engine::StepSeconds(double seconds) {
    int frames = static_cast<int>(seconds / FrameClock::kFrameSeconds + 0.5);
    StepFrames(frames);
}

void Engine::Step() {
    time_.deltaTime = FrameClock::kFrameSeconds * time_.timeScale;
    time_.unscaledDeltaTime = FrameClock::kFrameSeconds;
    RoutineScheduler::SetActive(&routines_);
    routines_.SetClock(time_.frameCount, time_.time);

    // What worker threads handed back since the last frame runs before this frame begins.
    MainThread::RunPosted();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnInputPhase();
    RunStarts();
    RunUpdates();
    RunInvokes();
    routines_.RunFramePhase(time_.frameCount, time_.time);
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnAnimatePhase();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnRenderPhase();
    routines_.RunEndOfFramePhase(time_.frameCount);
    if (services_.prefs)
        services_.prefs->EndOfFrame(time_.unscaledTime);
    FlushDestroys();
    scenes_.AdvanceBackgroundLoads();
    if (scenes_.hasPendingLoad())
        scenes_.PerformPendingLoad();
    Input::EndFrame();

    time_.time += time_.deltaTime;
    time_.unscaledTime += time_.unscaledDeltaTime;
    ++time_.frameCount;
}

void Engine::RunStarts() {
    if (pendingStart_.empty())
        return;
    // Stable by execution order, then creation order. Components waiting on inactive objects stay
    // in the list, in order: sort only when new ones came.
    if (pendingStartSorted_ != pendingStart_.size()) {
        std::stable_sort(pendingStart_.begin(), pendingStart_.end(),
                         [](const Component* a, const Component* b) {
                             return a->executionOrder < b->executionOrder;
                         });
    }
    const size_t count = pendingStart_.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        Component* c = pendingStart_[i];
        if (!c->life_->alive || c->started_)
            continue;
        if (!c->awoken_ || !c->isActiveAndEnabled()) {
            pendingStart_[kept++] = c;
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    // Components created during Start were appended after count; keep them for the next frame.
    const size_t keptSorted = kept;
    for (size_t i = count; i < pendingStart_.size(); ++i)
        pendingStart_[kept++] = pendingStart_[i];
    pendingStart_.resize(kept);
    pendingStartSorted_ = keptSorted == kept ? kept : 0;
}

void Engine::RunUpdates() {
    const size_t count = updaters_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updaters_[i];
        if (!c->started_ || !c->life_->alive || !c->isActiveAndEnabled())
            continue;
        c->Update();
    }
}

// --- delayed calls
// --------------------------------------------------------------------------------

void Engine::ScheduleInvoke(Component& owner, std::string_view name, double delay, double period,
                            bool repeating, std::function<void()> fn) {
    invokes_.push_back(InvokeEntry{&owner, owner.life(), std::string(name), std::move(fn),
                                   time_.time + std::max(0.0, delay), period, time_.frameCount,
                                   repeating && period > 0.0, false});
}

void Engine::CancelInvoke(const Component& owner, std::string_view name) {
    for (auto& e : invokes_) {
        if (e.owner == &owner && e.name == name)
            e.cancelled = true;
    }
}

void Engine::CancelAllInvokes(const Component& owner) {
    for (auto& e : invokes_) {
        if (e.owner == &owner)
            e.cancelled = true;
    }
}

bool Engine::IsInvoking(const Component& owner, std::string_view name) const {
    for (const auto& e : invokes_) {
        if (e.owner == &owner && !e.cancelled && e.name == name && e.life->alive)
            return true;
    }
    return false;
}

void Engine::RunInvokes() {
    const size_t count = invokes_.size();
    bool any = false;
    for (size_t i = 0; i < count; ++i) {
        InvokeEntry& e = invokes_[i];
        if (e.cancelled) {
            any = true;
            continue;
        }
        if (!e.life->alive) {
            e.cancelled = true;
            any = true;
            continue;
        }
        if (e.setFrame >= time_.frameCount || time_.time + kTimeEpsilon < e.due)
            continue;
        if (e.repeating) {
            e.due += e.period;
        } else {
            e.cancelled = true;
            any = true;
        }
        // The call may schedule more calls, which can move the vector: call a copy.
        std::function<void()> fn = invokes_[i].fn;
        fn();
    }
    if (any) {
        invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                      [](const InvokeEntry& e) { return e.cancelled; }),
                       invokes_.end());
    }
}

// --- destruction ------------------------------------------------------------------------------

void Engine::DestroyTree(GameObject& obj) {
    std::vector<Transform*> children = obj.transform_.children();
    for (Transform* child : children)
        DestroyTree(child->gameObject());
    for (auto& c : obj.components_) {
        if (!c->life_->alive)
            continue;
        routines_.StopAll(*c);
        CancelAllInvokes(*c);
        if (c->awoken_)
            c->OnDestroy();
        c->life_->alive = false;
    }
    obj.destroyPending_ = true;
    obj.life_->alive = false;
}

void Engine::FlushDestroys() {
    if (pendingDestroy_.empty())
        return;
    // OnDestroy may destroy more objects; take the list as it grows.
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        GameObject* g = pendingDestroy_[i];
        if (g->life_->alive)
            DestroyTree(*g);
    }
    pendingDestroy_.clear();
    CompactLists();
}

void Engine::CompactLists() {
    auto deadComponent = [](const Component* c) { return !c->life_->alive; };
    components_.erase(std::remove_if(components_.begin(), components_.end(), deadComponent),
                      components_.end());
    updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), deadComponent),
                    updaters_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), deadComponent),
                        pendingStart_.end());
    // Removing entries keeps the order of the rest.
    pendingStartSorted_ = std::min(pendingStartSorted_, pendingStart_.size());
    pendingAwake_.erase(std::remove_if(pendingAwake_.begin(), pendingAwake_.end(), deadComponent),
                        pendingAwake_.end());
    // Unlink dead objects from living parents, then free them.
    for (auto& g : owned_) {
        if (g && !g->life_->alive) {
            Transform* p = g->transform_.parent_;
            if (p && p->gameObject().life_->alive)
                g->transform_.DetachFromParent();
            g->transform_.parent_ = nullptr;
        }
    }
    objectList_.erase(std::remove_if(objectList_.begin(), objectList_.end(),
                                     [](const GameObject* g) { return !g->life_->alive; }),
                      objectList_.end());
    owned_.erase(
        std::remove_if(owned_.begin(), owned_.end(),
                       [](const std::unique_ptr<GameObject>& g) { return !g->life_->alive; }),
        owned_.end());
}

void Engine::DestroySceneObjects() {
    FlushDestroys();
    for (GameObject* g : objectList_) {
        if (g->transform().parent() == nullptr && !g->persistent_)
            Destroy(*g);
    }
    FlushDestroys();
}

// --- application --------------------------------------------------------------------------------

void Engine::ForEachLiveComponent(const std::function<void(Component&)>& fn) {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->life_->alive && c->awoken_)
            fn(*c);
    }
}

void Engine::Pause(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
    if (paused && services_.prefs)
        services_.prefs->Flush();
}

void Engine::Quit() {
    if (quitRequested_)
        return;
    quitRequested_ = true;
    ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
    if (services_.prefs)
        services_.prefs->Flush();
}

}  // namespace ac
