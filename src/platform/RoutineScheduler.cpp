#include "platform/RoutineScheduler.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace ac {

namespace {
RoutineScheduler* g_active = nullptr;
constexpr size_t kChunk = 256;
// Timers compare against a running sum of frame times; this keeps a wait of 2 s at 60 frames a
// second to exactly 120 frames despite rounding.
constexpr double kTimeEpsilon = 1e-6;

RoutineNode* NodeOf(Routine::Handle h) {
    return h.promise().node;
}
// The life of a routine that is no member function: it never ends; and that of one whose object
// left it no life flag to read: it is over.
const LifeState kAlwaysAlive{};
const LifeState kNeverAlive{false};
}  // namespace

void Routine::promise_type::unhandled_exception() noexcept {
    // A routine has no caller to hand an error to: name it and stop, as any uncaught error does.
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "a routine stopped the program: %s\n", e.what());
    } catch (...) {
        std::fputs("a routine stopped the program with an unknown error\n", stderr);
    }
    std::terminate();
}

LifeToken Routine::promise_type::LifeOf(const Component& c) {
    return c.life();
}

RoutineScheduler* RoutineScheduler::Active() {
    return g_active;
}
void RoutineScheduler::SetActive(RoutineScheduler* s) {
    g_active = s;
}

RoutineScheduler::RoutineScheduler() {
    active_.reserve(kChunk);
    free_.reserve(kChunk);
    releasedThisPhase_.reserve(kChunk);
}

RoutineScheduler::~RoutineScheduler() {
    DestroyAll();
    for (Chunk& c : chunks_)
        std::destroy_n(c.nodes, kChunk);
    if (g_active == this)
        g_active = nullptr;
}

void RoutineScheduler::DestroyAll() {
    for (RoutineNode* n : active_) {
        if (n->state.inUse)
            Release(n);
    }
    Compact();
}

RoutineNode* RoutineScheduler::Allocate() {
    if (free_.empty()) {
        // The ordinary allocator (which the allocation counts see) hands out 16-byte alignment:
        // ask a line more and start the nodes on a line.
        Chunk chunk;
        chunk.storage =
            std::make_unique<std::byte[]>(kChunk * sizeof(RoutineNode) + alignof(RoutineNode));
        void* at = chunk.storage.get();
        size_t room = kChunk * sizeof(RoutineNode) + alignof(RoutineNode);
        at = std::align(alignof(RoutineNode), kChunk * sizeof(RoutineNode), at, room);
        RoutineNode* block = static_cast<RoutineNode*>(at);
        std::uninitialized_default_construct_n(block, kChunk);
        chunk.nodes = block;
        chunks_.push_back(std::move(chunk));
        for (size_t i = kChunk; i-- > 0;)
            free_.push_back(&block[i]);
    }
    RoutineNode* n = free_.back();
    free_.pop_back();
    return n;
}

bool RoutineScheduler::Alive(const RoutineNode* n) const {
    if (!n->state.inUse || n->state.stopped)
        return false;
    if (!n->runnerLife || !n->runnerLife->alive)
        return false;
    const auto& p = n->handle.promise();
    if (p.self && (!p.selfLife || !p.selfLife->alive))
        return false;
    return true;
}

RoutineHandle RoutineScheduler::Start(Component& runner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    ++starts_;
    runner.startedRoutines_ = true;
    RoutineNode* n = Allocate();
    n->handle = h;
    n->name = h.promise().name;
    n->runner = &runner;
    n->runnerLife = runner.life();
    {
        // The walk reads only the self's flag, and only where the self is not the runner.
        const auto& p = h.promise();
        n->selfState = !p.self             ? &kAlwaysAlive
                       : !p.selfLife       ? &kNeverAlive
                       : p.self == &runner ? &kAlwaysAlive
                                           : p.selfLife.get();
    }
    n->state.wait = WaitKind::None;
    n->waiter = nullptr;
    n->state.inUse = true;
    n->state.stopped = false;
    n->state.running = false;
    h.promise().node = n;
    active_.push_back(n);
    RoutineHandle handle(n, n->generation);
    ++phaseDepth_;
    Resume(n);
    --phaseDepth_;
    if (phaseDepth_ == 0)
        Compact();
    return handle;
}

void RoutineScheduler::Resume(RoutineNode* n) {
    if (!Alive(n)) {
        if (n->state.inUse && !n->state.running)
            Release(n);
        return;
    }
    ResumeLive(n);
}

void RoutineScheduler::ResumeLive(RoutineNode* n) {
    ResumeInWalk(n);
}

inline void RoutineScheduler::ResumeInWalk(RoutineNode* n) {
    n->state.wait = WaitKind::None;
    n->state.running = true;
    // Whatever the routine waits for from here on, it waits from this frame: the awaiter then
    // only names its kind.
    n->waitFrame = frame_;
    n->handle.resume();
    n->state.running = false;
    if (n->state.stopped) {
        Release(n);
    } else if (n->handle.done()) {
        Finish(n);
    }
}

void RoutineScheduler::Finish(RoutineNode* n) {
    RoutineNode* waiter = n->waiter;
    uint32_t waiterGen = n->waiterGeneration;
    Release(n);
    if (waiter && waiter->state.inUse && waiter->generation == waiterGen &&
        waiter->state.wait == WaitKind::Nested) {
        Resume(waiter);
    }
}

void RoutineScheduler::Release(RoutineNode* n) {
    if (!n->state.inUse)
        return;
    n->state.inUse = false;
    n->state.stopped = true;
    ++n->generation;
    n->state.wait = WaitKind::None;
    n->waiter = nullptr;
    n->runnerLife.reset();
    n->selfState = nullptr;
    Routine::Handle h = std::exchange(n->handle, {});
    releasedThisPhase_.push_back(n);
    // Destroying the frame runs the destructors of its locals; do it last, once the node is
    // already marked free, so that nothing started from those destructors can see it as live.
    if (h)
        h.destroy();
}

void RoutineScheduler::Stop(const RoutineHandle& h) {
    RoutineNode* n = h.node();
    if (!n || !n->state.inUse || n->generation != h.generation())
        return;
    n->state.stopped = true;
    if (!n->state.running)
        Release(n);
    if (phaseDepth_ == 0)
        Compact();
}

void RoutineScheduler::StopAll(const Component& runner) {
    // Most components switched off or destroyed never ran a routine: nothing to look for.
    if (!runner.hasStartedRoutines()) {
        if (phaseDepth_ == 0)
            Compact();
        return;
    }
    ++phaseDepth_;
    for (size_t i = 0; i < active_.size(); ++i) {
        RoutineNode* n = active_[i];
        if (n->state.inUse && n->runner == &runner) {
            n->state.stopped = true;
            if (!n->state.running)
                Release(n);
        }
    }
    --phaseDepth_;
    if (phaseDepth_ == 0)
        Compact();
}

void RoutineScheduler::RunFramePhase(int64_t frame, double time) {
    SetClock(frame, time);
    ++phaseDepth_;
    // Nearly every node holds a routine that is neither stopped nor running and waits for a
    // condition (the walks' and bites' frames are taken in their wait's condition), a timer,
    // another routine or the next frame: one comparison of the wait and the flags as one word
    // tells each kind, most frequent first, and each takes the steps of the general walk below
    // in the same order.
    constexpr uint32_t kWaitsUntil = RoutineState{WaitKind::Until, true, false, false}.Word();
    constexpr uint32_t kWaitsSeconds = RoutineState{WaitKind::Seconds, true, false, false}.Word();
    constexpr uint32_t kWaitsNested = RoutineState{WaitKind::Nested, true, false, false}.Word();
    constexpr uint32_t kWaitsForNextFrame =
        RoutineState{WaitKind::NextFrame, true, false, false}.Word();
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineNode* n = active_[i];
        const uint32_t word = n->state.Word();
        if (word == kWaitsUntil) [[likely]] {
            // The condition is game code and may have stopped the routine: looked at again.
            if (!n->selfState->alive)
                Release(n);
            else if (n->waitFrame < frame && n->pred(n->predObj))
                Resume(n);
            continue;
        }
        if (word == kWaitsSeconds) {
            if (!n->selfState->alive)
                Release(n);
            else if (n->waitFrame < frame && time + kTimeEpsilon >= n->waitUntil)
                ResumeInWalk(n);
            continue;
        }
        if (word == kWaitsNested) {
            // Woken by the routine it waits for when that one ends, never by the walk.
            if (!n->selfState->alive)
                Release(n);
            continue;
        }
        if (word == kWaitsForNextFrame) {
            if (!n->selfState->alive)
                Release(n);
            else if (n->waitFrame < frame)
                ResumeInWalk(n);
            continue;
        }
        if (!n->state.inUse || n->state.running)
            continue;
        // Alive(n), read in the node: a runner that ends (destroyed or switched off) stops its
        // routines then and there, so only a self that is not the runner has a flag to read.
        if (n->state.stopped || !n->selfState->alive) {
            Release(n);
            continue;
        }
        if (n->waitFrame >= frame)
            continue;
        // Found alive just above, with nothing run since: frame waits and timers resume as they
        // are. A condition is game code and may have stopped it: that one is looked at again.
        switch (n->state.wait) {
            case WaitKind::NextFrame:
                ResumeInWalk(n);
                break;
            case WaitKind::Seconds:
                if (time + kTimeEpsilon >= n->waitUntil)
                    ResumeInWalk(n);
                break;
            case WaitKind::Until:
                if (n->pred(n->predObj))
                    Resume(n);
                break;
            default:
                break;
        }
    }
    --phaseDepth_;
    Compact();
}

void RoutineScheduler::RunEndOfFramePhase(int64_t frame) {
    if (endOfFrameWaits_ == 0)
        return;
    // Waits set from here on (by the routines this phase resumes) belong to the next phase.
    endOfFrameWaits_ = 0;
    inEndOfFrame_ = true;
    ++phaseDepth_;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineNode* n = active_[i];
        if (!n->state.inUse || n->state.running || n->state.wait != WaitKind::EndOfFrame)
            continue;
        if (n->waitFrame == frame && n->waitSetInEndOfFrame)
            continue;
        Resume(n);
    }
    --phaseDepth_;
    inEndOfFrame_ = false;
    Compact();
}

void RoutineScheduler::Compact() {
    if (releasedThisPhase_.empty())
        return;
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [](const RoutineNode* n) { return !n->state.inUse; }),
                  active_.end());
    for (RoutineNode* n : releasedThisPhase_)
        free_.push_back(n);
    releasedThisPhase_.clear();
}

size_t RoutineScheduler::liveCount() const {
    size_t c = 0;
    for (const RoutineNode* n : active_)
        c += n->state.inUse ? 1 : 0;
    return c;
}

std::vector<RoutineInfo> RoutineScheduler::LiveRoutines() const {
    std::vector<RoutineInfo> live;
    for (const RoutineNode* n : active_) {
        if (!Alive(n))
            continue;
        RoutineInfo info;
        info.name = n->name;
        info.object = n->runner->gameObject().name();
        info.wait = n->state.wait;
        if (n->state.wait == WaitKind::Seconds)
            info.secondsLeft = std::max(0.0, n->waitUntil - time_);
        if (n->state.wait == WaitKind::Nested) {
            // The awaited routine is the one that names this one as its waiter.
            for (const RoutineNode* m : active_) {
                if (m->state.inUse && m->waiter == n && m->waiterGeneration == n->generation)
                    info.awaited = m->name;
            }
        }
        live.push_back(info);
    }
    return live;
}

namespace {
std::string WaitText(const RoutineInfo& r) {
    switch (r.wait) {
        case WaitKind::NextFrame:
            return "waits for the next frame";
        case WaitKind::Seconds: {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.2f", r.secondsLeft);
            return std::string("waits ") + seconds + " s";
        }
        case WaitKind::Until:
            return "waits until a condition holds";
        case WaitKind::EndOfFrame:
            return "waits for the end of the frame";
        case WaitKind::Nested:
            return std::string("waits for ") + r.awaited;
        case WaitKind::None:
            break;
    }
    return "is running";
}
}  // namespace

std::string RoutineScheduler::DescribeLive() const {
    std::string text;
    for (const RoutineInfo& r : LiveRoutines()) {
        text += r.name;
        text += " on \"";
        text += r.object;
        text += "\" ";
        text += WaitText(r);
        text += '\n';
    }
    return text;
}

// --- awaiters -----------------------------------------------------------------------------------

namespace {
// Only the end-of-frame phase asks in which phase a wait was set, and only of its own waits.
// The frame a wait is set in was noted when the routine was resumed (ResumeInWalk).
void SetWait(Routine::Handle h, WaitKind kind) {
    NodeOf(h)->state.wait = kind;
}
}  // namespace

bool RoutineHandle::running() const {
    return node_ && node_->state.inUse && node_->generation == generation_ && !node_->state.stopped;
}

void RoutineHandle::await_suspend(Routine::Handle caller) const noexcept {
    SetWait(caller, WaitKind::Nested);
    RoutineNode* parent = NodeOf(caller);
    node_->waiter = parent;
    node_->waiterGeneration = parent->generation;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, WaitKind::NextFrame);
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, WaitKind::Seconds);
    RoutineScheduler* s = RoutineScheduler::Active();
    NodeOf(h)->waitUntil = (s ? s->currentTime() : 0.0) + seconds;
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, WaitKind::EndOfFrame);
    RoutineScheduler* s = RoutineScheduler::Active();
    NodeOf(h)->waitSetInEndOfFrame = s && s->inEndOfFramePhase();
    if (s)
        ++s->endOfFrameWaits_;
}

void detail::SuspendUntil(Routine::Handle h, void* obj, bool (*pred)(void*)) noexcept {
    SetWait(h, WaitKind::Until);
    RoutineNode* n = NodeOf(h);
    n->predObj = obj;
    n->pred = pred;
}

}  // namespace ac
