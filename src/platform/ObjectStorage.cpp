#include "platform/ObjectStorage.h"

#include <array>
#include <new>

namespace ac {

namespace {

// Sizes are rounded up to 16 bytes (the heap's own alignment); the classes cover up to 1 KB.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 64;

struct FreeBlock {
    FreeBlock* next;
};

struct Store {
    std::array<FreeBlock*, kClasses> free{};
    std::array<std::size_t, kClasses> owned{};  // blocks of each class, free or in use
    std::size_t heapBlocks = 0;
    // Objects of a thread end before its store: the blocks are left to the process at exit
    // rather than walked.
};

thread_local Store t_store;

// Under the address checker every block comes from the heap and goes back to it, so that a use
// of a destroyed object is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
#else
constexpr bool kKeepBlocks = true;
#endif

std::size_t ClassOf(std::size_t bytes) {
    return (bytes + kGrain - 1) / kGrain;  // 1-based: class c holds blocks of c * kGrain bytes
}

}  // namespace

void* ObjectStorage::Allocate(std::size_t bytes) {
    const std::size_t c = ClassOf(bytes);
    if (!kKeepBlocks || c == 0 || c > kClasses)
        return ::operator new(bytes);
    Store& store = t_store;
    if (FreeBlock* f = store.free[c - 1]) {
        store.free[c - 1] = f->next;
        return f;
    }
    const std::size_t n = store.owned[c - 1] > 0 ? store.owned[c - 1] : 1;
    char* block = static_cast<char*>(::operator new(n* c* kGrain));
    for (std::size_t i = 1; i < n; ++i) {
        auto* f = reinterpret_cast<FreeBlock*>(block + i * c * kGrain);
        f->next = store.free[c - 1];
        store.free[c - 1] = f;
    }
    store.owned[c - 1] += n;
    store.heapBlocks += n;
    return block;
}

void ObjectStorage::Free(void* block, std::size_t bytes) noexcept {
    if (!block)
        return;
    const std::size_t c = ClassOf(bytes);
    if (!kKeepBlocks || c == 0 || c > kClasses) {
        ::operator delete(block);
        return;
    }
    Store& store = t_store;
    auto* f = static_cast<FreeBlock*>(block);
    f->next = store.free[c - 1];
    store.free[c - 1] = f;
}

bool ObjectStorage::keepsBlocks() {
    return kKeepBlocks;
}

std::size_t ObjectStorage::heapBlocks() {
    return t_store.heapBlocks;
}

}  // namespace ac
