#pragma once

#include <cstddef>

namespace ac {

// Storage for the coroutine frames of routines. A routine's promise asks here instead of the
// heap, so that a routine started in a steady frame (an ant's trip, a bite, a gold burst) reuses
// the frame of one that ended: freed frames go back to a list per size class and are never
// returned to the heap. A class that runs dry doubles its frames in one block. Frames larger
// than the biggest class go to the heap as usual.
//
// Called by Routine::promise_type's operator new and delete only; one pool per thread.
class RoutineFramePool {
public:
    static void* Allocate(std::size_t bytes);
    static void Free(void* frame, std::size_t bytes) noexcept;
    // Frames taken from the heap so far (each size class doubles until it covers the peak).
    static std::size_t heapFrames();
};

}  // namespace ac
