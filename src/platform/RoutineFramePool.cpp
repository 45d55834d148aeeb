#include "platform/RoutineFramePool.h"

#include "platform/SizeClassStore.h"

namespace ac {

namespace {

// Frames are rounded up to 64 bytes; the classes cover frames up to 4 KB.
thread_local SizeClassStore<64, 64> t_pool;

}  // namespace

void* RoutineFramePool::Allocate(std::size_t bytes) {
    return t_pool.Allocate(bytes);
}

void RoutineFramePool::Free(void* frame, std::size_t bytes) noexcept {
    t_pool.Free(frame, bytes);
}

std::size_t RoutineFramePool::heapFrames() {
    return t_pool.heapBlocks();
}

}  // namespace ac
