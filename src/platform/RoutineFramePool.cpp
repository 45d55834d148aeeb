#include "platform/RoutineFramePool.h"

#include <array>
#include <new>

namespace ac {

namespace {

// Frames are rounded up to 64 bytes; the classes cover frames up to 4 KB.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;

struct FreeFrame {
    FreeFrame* next;
};

struct Pool {
    std::array<FreeFrame*, kClasses> free{};
    std::array<std::size_t, kClasses> owned{};  // frames of each class, free or in use
    std::size_t heapFrames = 0;
    // The pool outlives every routine of its thread, so its frames are simply left to the
    // process at exit rather than walked.
};

thread_local Pool t_pool;

std::size_t ClassOf(std::size_t bytes) {
    return (bytes + kGrain - 1) / kGrain;  // 1-based: class c holds frames of c * kGrain bytes
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t bytes) {
    const std::size_t c = ClassOf(bytes);
    if (c == 0 || c > kClasses)
        return ::operator new(bytes);
    Pool& pool = t_pool;
    if (FreeFrame* f = pool.free[c - 1]) {
        pool.free[c - 1] = f->next;
        return f;
    }
    // A class that runs dry doubles, in one block: a new peak of routines alive at once (a
    // troop setting out while the colony walks) is then met by the block of the last one.
    const std::size_t n = pool.owned[c - 1] > 0 ? pool.owned[c - 1] : 1;
    char* block = static_cast<char*>(::operator new(n* c* kGrain));
    for (std::size_t i = 1; i < n; ++i) {
        auto* f = reinterpret_cast<FreeFrame*>(block + i * c * kGrain);
        f->next = pool.free[c - 1];
        pool.free[c - 1] = f;
    }
    pool.owned[c - 1] += n;
    pool.heapFrames += n;
    return block;
}

void RoutineFramePool::Free(void* frame, std::size_t bytes) noexcept {
    if (!frame)
        return;
    const std::size_t c = ClassOf(bytes);
    if (c == 0 || c > kClasses) {
        ::operator delete(frame);
        return;
    }
    Pool& pool = t_pool;
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = pool.free[c - 1];
    pool.free[c - 1] = f;
}

std::size_t RoutineFramePool::heapFrames() {
    return t_pool.heapFrames;
}

}  // namespace ac
