#include "platform/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Input.h"
#include "platform/MainThread.h"
#include "platform/PrefStore.h"

namespace ac {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine(EngineServices services)
    : services_(services), random_(services.seed), scenes_(*this) {
    previous_ = current_;
    current_ = this;
    RoutineScheduler::SetActive(&routines_);
    owned_.reserve(1024);
    objectList_.reserve(1024);
    components_.reserve(2048);
    pendingStart_.reserve(256);
    pendingAwake_.reserve(256);
    pendingDestroy_.reserve(256);
    dying_.reserve(256);
    treeStack_.reserve(64);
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
            c->MarkDead();
        }
        g->MarkDead();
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
    current_ = previous_;
    RoutineScheduler::SetActive(previous_ ? &previous_->routines_ : nullptr);
}

Engine* Engine::current_ = nullptr;

void Engine::NoEngineRunning() {
    std::fputs("no engine is running\n", stderr);
    std::abort();
}

// --- objects ------------------------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    owned_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& g = *owned_.back();
    ++objectsMade_;
    g.slot_ = objectList_.size();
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

ObjectPool& Engine::PoolOf(const PrefabRef& prefab) {
    for (auto& p : pools_) {
        if (p->prefab() == prefab.get())
            return *p;
    }
    pools_.push_back(std::make_unique<ObjectPool>(*this, prefab));
    return *pools_.back();
}

GameObject& Engine::InstantiatePooled(const PrefabRef& prefab, Transform* parent) {
    ObjectPool& pool = PoolOf(prefab);
    const uint64_t made = objectsMade_;
    GameObject& g = pool.Take(parent);
    objectsMade_ = made + 1;
    return g;
}

GameObject& Engine::InstantiatePooled(const PrefabRef& prefab, Transform* parent,
                                      const Vec3& position, const Quat& rotation) {
    ObjectPool& pool = PoolOf(prefab);
    const uint64_t made = objectsMade_;
    GameObject& g = pool.Take(parent, position, rotation);
    objectsMade_ = made + 1;
    return g;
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
        if (c->dead_ || c->awoken_)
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
    c.slot_ = components_.size();
    components_.push_back(&c);
    NoteMayUpdate(c);
    pendingStart_.push_back(&c);
    ++activationEpoch_;
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(&c);
    } else if (c.gameObject_->activeInHierarchy()) {
        ActivateComponent(c);
    }
}

void Engine::NoteMayUpdate(Component& c) {
    if (!c.receivesUpdate_ || c.inUpdaters_ || c.dead_)
        return;
    c.inUpdaters_ = true;
    // In creation order; mostly at the end or near it.
    auto at = updaters_.end();
    while (at != updaters_.begin() && (*(at - 1))->seq_ > c.seq_)
        --at;
    const size_t index = static_cast<size_t>(at - updaters_.begin());
    updaters_.insert(at, &c);
    // One joining behind the running pass's place waits for the next frame, as its turn is past.
    if (updating_ && index <= updateCursor_)
        ++updateCursor_;
}

void Engine::ActivateComponent(Component& c) {
    NoteMayUpdate(c);
    // Only a component that has not started can become ready to start (a pool's copy coming
    // back has started long ago).
    if (!c.started_)
        ++activationEpoch_;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        if (c.dead_ || !c.gameObject_->activeInHierarchy())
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

// Brings the entries added since the last look into execution order, then creation order,
// without a scratch buffer: the list is short and mostly in order already.
void Engine::SortNewStarts() {
    for (size_t i = pendingStartSorted_; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        size_t j = i;
        for (; j > 0 && pendingStart_[j - 1]->executionOrder > c->executionOrder; --j)
            pendingStart_[j] = pendingStart_[j - 1];
        pendingStart_[j] = c;
    }
    pendingStartSorted_ = pendingStart_.size();
}

void Engine::RunStarts() {
    // A waiting component can only become ready through an activation or an enable, and every
    // new component counts as one: with none since the last look there is nothing to start.
    if (pendingStart_.empty() || startScanEpoch_ == activationEpoch_)
        return;
    startScanEpoch_ = activationEpoch_;
    SortNewStarts();
    // Components waiting on inactive objects stay in the list, in order.
    const size_t count = pendingStart_.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        Component* c = pendingStart_[i];
        if (c->dead_ || c->started_)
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
    pendingStartSorted_ = keptSorted;
}

void Engine::RunUpdates() {
    // Only those made before the pass take part, in creation order; one switched on during the
    // pass is updated when its turn is still to come.
    updating_ = true;
    // Components made during the pass wait for the next frame.
    const uint64_t seqLimit = nextSeq_;
    bool anyOff = false;
    // The place is kept in a register and handed to the engine only around an Update, the one
    // thing that may add to the list (NoteMayUpdate moves the place on when one joins behind it).
    for (size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        if (c->dead_ || !c->isActiveAndEnabled()) {
            anyOff = true;
            continue;
        }
        if (!c->started_ || c->seq_ >= seqLimit)
            continue;
        updateCursor_ = i;
        c->Update();
        i = updateCursor_;
    }
    updating_ = false;
    if (!anyOff)
        return;
    // Those switched off leave; switching on brings them back (NoteMayUpdate).
    size_t kept = 0;
    for (Component* c : updaters_) {
        if (c->dead_ || !c->isActiveAndEnabled()) {
            c->inUpdaters_ = false;
            continue;
        }
        updaters_[kept++] = c;
    }
    updaters_.resize(kept);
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
    // OnDestroy may re-parent: walk a copy of the children, kept on one stack the nested calls
    // share, so that a part without children costs no allocation.
    const size_t from = treeStack_.size();
    const auto& children = obj.transform_.children();
    treeStack_.insert(treeStack_.end(), children.begin(), children.end());
    const size_t to = treeStack_.size();
    for (size_t i = from; i < to; ++i) {
        GameObject& child = treeStack_[i]->gameObject();
        // One destroyed earlier in this pass is on its way out already.
        if (!child.dead_)
            DestroyTree(child);
    }
    treeStack_.resize(from);
    for (auto& c : obj.components_) {
        if (c->dead_)
            continue;
        routines_.StopAll(*c);
        CancelAllInvokes(*c);
        if (c->awoken_)
            c->OnDestroy();
        c->MarkDead();
    }
    obj.destroyPending_ = true;
    obj.MarkDead();
    dying_.push_back(&obj);
}

void Engine::FlushDestroys() {
    if (pendingDestroy_.empty())
        return;
    // OnDestroy may destroy more objects; take the list as it grows.
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        GameObject* g = pendingDestroy_[i];
        if (g->dead_)
            continue;
        if (g->pool_) {
            g->destroyPending_ = false;
            g->pool_->Hide(*g);
            continue;
        }
        DestroyTree(*g);
    }
    pendingDestroy_.clear();
    CompactLists();
}

namespace {
// Drops the null places of a list, keeping the order of the rest, and tells each entry its new
// index.
template <class T, class SetSlot>
void CloseUp(std::vector<T>& list, SetSlot setSlot) {
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i])
            continue;
        if (kept != i)
            list[kept] = std::move(list[i]);
        setSlot(list[kept], kept);
        ++kept;
    }
    list.resize(kept);
}

// Closing up waits until at least this many places are empty and they are a quarter of the list:
// each close-up then moves at most a few entries for every one destroyed.
constexpr size_t kMinHoles = 64;
bool WorthClosingUp(size_t holes, size_t size) {
    return holes >= kMinHoles && holes * 4 >= size;
}
}  // namespace

void Engine::CompactLists() {
    if (dying_.empty())
        return;
    // The dying objects' own places are emptied; the rest of each list is not walked.
    bool anyUpdater = false;
    // Only a component that never started waits in pendingStart_ (RunStarts drops the others).
    bool anyUnstarted = false;
    for (GameObject* g : dying_) {
        for (auto& c : g->components_) {
            anyUpdater = anyUpdater || c->inUpdaters_;
            anyUnstarted = anyUnstarted || !c->started_;
            components_[c->slot_] = nullptr;
            ++componentHoles_;
        }
    }
    auto deadComponent = [](const Component* c) { return c->dead_; };
    if (anyUpdater)
        updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), deadComponent),
                        updaters_.end());
    if (anyUnstarted) {
        pendingStart_.erase(
            std::remove_if(pendingStart_.begin(), pendingStart_.end(), deadComponent),
            pendingStart_.end());
        // Removing entries keeps the order of the rest.
        pendingStartSorted_ = std::min(pendingStartSorted_, pendingStart_.size());
    }
    if (!pendingAwake_.empty())
        pendingAwake_.erase(
            std::remove_if(pendingAwake_.begin(), pendingAwake_.end(), deadComponent),
            pendingAwake_.end());
    // Unlink dead objects from living parents, then free them.
    for (GameObject* g : dying_) {
        Transform* p = g->transform_.parent_;
        if (p && !p->gameObject().dead_)
            g->transform_.DetachFromParent();
        g->transform_.parent_ = nullptr;
    }
    for (GameObject* g : dying_) {
        const size_t slot = g->slot_;
        objectList_[slot] = nullptr;
        owned_[slot].reset();
        ++objectHoles_;
    }
    dying_.clear();
    CloseUpLists();
}

void Engine::CloseUpLists() {
    if (WorthClosingUp(componentHoles_, components_.size())) {
        CloseUp(components_, [](Component* c, size_t i) { c->slot_ = i; });
        componentHoles_ = 0;
    }
    if (WorthClosingUp(objectHoles_, objectList_.size())) {
        CloseUp(objectList_, [](GameObject*, size_t) {});
        CloseUp(owned_, [](const std::unique_ptr<GameObject>& g, size_t i) { g->slot_ = i; });
        objectHoles_ = 0;
    }
}

void Engine::DestroySceneObjects() {
    FlushDestroys();
    // Pooled copies of the scene go with it for real, hidden ones included.
    for (GameObject* g : objects()) {
        if (!g->transform().root()->gameObject().persistent_)
            g->pool_ = nullptr;
    }
    for (GameObject* g : objects()) {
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
        if (c && !c->dead_ && c->awoken_)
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
