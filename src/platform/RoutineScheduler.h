#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Routine.h"

namespace ac {

enum class WaitKind : uint8_t { None, NextFrame, Seconds, Until, EndOfFrame, Nested };

// What the frame phase asks first of a routine: its wait, whether the node holds a routine,
// whether that was stopped and whether it is running now.
struct RoutineState {
    WaitKind wait = WaitKind::None;
    bool inUse = false;
    bool stopped = false;
    bool running = false;
    // The four as one word, to compare with a word made the same way.
    [[nodiscard]] constexpr uint32_t Word() const { return std::bit_cast<uint32_t>(*this); }
};
static_assert(sizeof(RoutineState) == sizeof(uint32_t));

// One started routine. The frame phase walks every live node every frame, so what it reads (the
// flags, the wait and the handle it resumes) comes first, within the node's first cache line; the
// rest is read only when a routine starts, ends, is listed or wakes its caller.
struct alignas(64) RoutineNode {
    Routine::Handle handle;
    int64_t waitFrame = 0;
    double waitUntil = 0.0;
    // The life flag of the component whose member the routine is, where that is not the runner;
    // one that never dies otherwise: the runner's end (destroyed or switched off) stops its
    // routines at once, so the walk need not ask the runner.
    const LifeState* selfState = nullptr;
    // The wait and the flags the walk asks first, in one word: a node that waits for the next
    // frame and is neither stopped nor running is told by one comparison (RoutineState::Word).
    RoutineState state;
    bool waitSetInEndOfFrame = false;
    uint32_t generation = 1;
    // Read off the frame phase.
    const char* name = "";
    Component* runner = nullptr;
    LifeToken runnerLife;
    void* predObj = nullptr;
    bool (*pred)(void*) = nullptr;
    RoutineNode* waiter = nullptr;
    uint32_t waiterGeneration = 0;
};

// One live routine as a listing shows it: which routine, on whose object, waiting for what.
struct RoutineInfo {
    const char* name = "";    // the routine's function
    std::string_view object;  // the name of the object it runs on
    WaitKind wait = WaitKind::None;
    double secondsLeft = 0.0;  // for WaitKind::Seconds: scaled time until it resumes
    const char* awaited = "";  // for WaitKind::Nested: the routine it waits for
};

// Keeps every started routine and resumes it when its wait is over. Nodes are pooled, so a
// steady frame allocates nothing; each start allocates only the coroutine's own frame.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& runner, Routine routine);
    void Stop(const RoutineHandle& h);
    void StopAll(const Component& runner);
    // Drops every routine at once (engine teardown).
    void DestroyAll();

    // Routine phase of a frame: resumes every routine whose frame, timer or condition is due.
    void RunFramePhase(int64_t frame, double time);
    // End-of-frame phase: resumes the routines waiting for the end of the frame.
    void RunEndOfFramePhase(int64_t frame);

    // The clock that waits set from now on are measured against; the engine sets it every frame.
    void SetClock(int64_t frame, double time) {
        frame_ = frame;
        time_ = time;
    }
    [[nodiscard]] int64_t currentFrame() const { return frame_; }
    [[nodiscard]] double currentTime() const { return time_; }
    [[nodiscard]] bool inEndOfFramePhase() const { return inEndOfFrame_; }
    [[nodiscard]] size_t liveCount() const;
    // The live routines in the order they were started. It allocates: for failure reports and
    // debugging, never for a frame.
    [[nodiscard]] std::vector<RoutineInfo> LiveRoutines() const;
    // The same as text, one routine a line, e.g. `MoveToTarget on "Ant" waits for Climb`.
    [[nodiscard]] std::string DescribeLive() const;
    // Routines started so far, for benchmarks that sort frames by what happened in them.
    [[nodiscard]] uint64_t startCount() const { return starts_; }

    // The scheduler of the running engine; awaiters reach it here.
    static RoutineScheduler* Active();
    static void SetActive(RoutineScheduler* s);

private:
    friend class RoutineHandle;
    friend struct EndOfFrame;
    RoutineNode* Allocate();
    void Resume(RoutineNode* n);
    // Resume for a node known to be alive.
    void ResumeLive(RoutineNode* n);
    // The same, for the frame phase's own walk, where the call itself is a good part of the cost.
    [[gnu::always_inline]] inline void ResumeInWalk(RoutineNode* n);
    void Finish(RoutineNode* n);
    void Release(RoutineNode* n);
    bool Alive(const RoutineNode* n) const;
    void Compact();

    // Blocks of nodes, aligned to a cache line by hand inside storage from the ordinary allocator.
    struct Chunk {
        std::unique_ptr<std::byte[]> storage;
        RoutineNode* nodes = nullptr;
    };
    std::vector<Chunk> chunks_;
    std::vector<RoutineNode*> free_;
    std::vector<RoutineNode*> releasedThisPhase_;
    std::vector<RoutineNode*> active_;
    int64_t frame_ = 0;
    double time_ = 0.0;
    bool inEndOfFrame_ = false;
    uint64_t starts_ = 0;
    int phaseDepth_ = 0;
    // Waits for the end of the frame set since the last end-of-frame phase: with none, the
    // phase has nothing to resume and does not walk the routines.
    size_t endOfFrameWaits_ = 0;
};

}  // namespace ac
