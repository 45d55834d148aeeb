#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Routine.h"

namespace ac {

enum class WaitKind : uint8_t { None, NextFrame, Seconds, Until, EndOfFrame, Nested };

struct RoutineNode {
    Routine::Handle handle;
    const char* name = "";
    Component* runner = nullptr;
    LifeToken runnerLife;
    // The life flags the frame phase reads for every routine every frame, kept at hand: the
    // runner's (held by runnerLife) and that of the object whose member the routine is (held by
    // the promise), or one that never dies for a routine that is no member function.
    const LifeState* runnerState = nullptr;
    const LifeState* selfState = nullptr;
    WaitKind wait = WaitKind::None;
    int64_t waitFrame = 0;
    bool waitSetInEndOfFrame = false;
    double waitUntil = 0.0;
    void* predObj = nullptr;
    bool (*pred)(void*) = nullptr;
    RoutineNode* waiter = nullptr;
    uint32_t waiterGeneration = 0;
    uint32_t generation = 1;
    bool inUse = false;
    bool stopped = false;
    bool running = false;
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

    std::vector<std::unique_ptr<RoutineNode[]>> chunks_;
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
