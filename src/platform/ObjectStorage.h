#pragma once

#include <cstddef>

namespace ac {

// Storage for scene objects and their components. The food's parts come and go by the hundred
// (every part a bite takes, every model a food change builds): each object and component asks
// here instead of the heap, and the storage of one destroyed is handed to the next of its size.
// Freed storage goes back to a list per size class and is never returned to the heap; a class
// that runs dry doubles its blocks in one allocation. Sizes above the biggest class go to the
// heap as usual.
//
// Called by GameObject's and Component's operator new and delete only; one store per thread.
class ObjectStorage {
public:
    static void* Allocate(std::size_t bytes);
    static void Free(void* block, std::size_t bytes) noexcept;
    // Blocks taken from the heap so far (each size class doubles until it covers the peak).
    static std::size_t heapBlocks();
    // False in a build with the address checker, where every block is the heap's own so that a
    // use after destruction is caught.
    static bool keepsBlocks();
};

// A standard allocator over the same storage, for the short lists each object and part holds
// (its components, a renderer's materials).
template <class T>
struct StorageAllocator {
    using value_type = T;
    StorageAllocator() = default;
    template <class U>
    StorageAllocator(const StorageAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(ObjectStorage::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { ObjectStorage::Free(p, n * sizeof(T)); }
    friend bool operator==(const StorageAllocator&, const StorageAllocator&) { return true; }
};

}  // namespace ac
