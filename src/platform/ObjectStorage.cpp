#include "platform/ObjectStorage.h"

#include <new>

#include "platform/SizeClassStore.h"

namespace ac {

namespace {

// Sizes are rounded up to 16 bytes (the heap's own alignment); the classes cover up to 1 KB.
thread_local SizeClassStore<16, 64> t_store;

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

}  // namespace

void* ObjectStorage::Allocate(std::size_t bytes) {
    return kKeepBlocks ? t_store.Allocate(bytes) : ::operator new(bytes);
}

void ObjectStorage::Free(void* block, std::size_t bytes) noexcept {
    if (kKeepBlocks)
        t_store.Free(block, bytes);
    else
        ::operator delete(block);
}

bool ObjectStorage::keepsBlocks() {
    return kKeepBlocks;
}

std::size_t ObjectStorage::heapBlocks() {
    return t_store.heapBlocks();
}

}  // namespace ac
