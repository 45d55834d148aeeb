#pragma once

#include <chrono>
#include <functional>

namespace ac {

// The one way back from a worker thread to the game: a worker posts a continuation, and the
// main thread runs every posted continuation between frames (the engine at the start of each
// frame, the window loop while the game waits in the background). Continuations therefore see
// the game exactly as it is between two frames and need no locks.
//
// A continuation must check that what it touches is still alive (a LifeToken or a shared state
// of its own): the component that started the work may be gone by the time it runs.
namespace MainThread {
// Thread-safe; never blocks for longer than a queue append.
void Post(std::function<void()> continuation);
// Runs what was posted before this call, in posting order; continuations posted meanwhile wait
// for the next call. Main thread only. Returns how many ran.
int RunPosted();
// Blocks until something is queued or the limit has passed; true when something is. For tools
// and tests that wait for a worker's answer, never for the frame loop.
bool WaitForPosted(std::chrono::milliseconds limit);
// Drops what is queued without running it (tests start from an empty queue).
void Clear();
}  // namespace MainThread

}  // namespace ac
