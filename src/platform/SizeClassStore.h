#pragma once

#include <array>
#include <cstddef>
#include <new>

namespace ac {

// Blocks of one thread, kept per size class for reuse: freed blocks go back to their class's list
// and are never returned to the heap, and a class that runs dry doubles its blocks in one
// allocation, so that a new peak is met by the block of the last. Sizes above the biggest class
// (Grain * Classes bytes) go to the heap as usual.
//
// Held as a thread_local by RoutineFramePool (coroutine frames) and ObjectStorage (scene objects
// and components); both call Allocate and Free only.
template <std::size_t Grain, std::size_t Classes>
class SizeClassStore {
public:
    void* Allocate(std::size_t bytes) {
        const std::size_t c = ClassOf(bytes);
        if (c == 0 || c > Classes)
            return ::operator new(bytes);
        if (FreeBlock* f = free_[c - 1]) {
            free_[c - 1] = f->next;
            return f;
        }
        const std::size_t n = owned_[c - 1] > 0 ? owned_[c - 1] : 1;
        char* block = static_cast<char*>(::operator new(n* c* Grain));
        for (std::size_t i = 1; i < n; ++i)
            Push(c, block + i * c * Grain);
        owned_[c - 1] += n;
        heapBlocks_ += n;
        return block;
    }

    void Free(void* block, std::size_t bytes) noexcept {
        if (!block)
            return;
        const std::size_t c = ClassOf(bytes);
        if (c == 0 || c > Classes) {
            ::operator delete(block);
            return;
        }
        Push(c, block);
    }

    // Blocks taken from the heap so far (each class doubles until it covers the peak).
    std::size_t heapBlocks() const { return heapBlocks_; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    // 1-based: class c holds blocks of c * Grain bytes.
    static std::size_t ClassOf(std::size_t bytes) { return (bytes + Grain - 1) / Grain; }

    void Push(std::size_t c, void* block) noexcept {
        auto* f = static_cast<FreeBlock*>(block);
        f->next = free_[c - 1];
        free_[c - 1] = f;
    }

    std::array<FreeBlock*, Classes> free_{};
    std::array<std::size_t, Classes> owned_{};  // blocks of each class, free or in use
    std::size_t heapBlocks_ = 0;
    // What a thread made ends before its store: the blocks are left to the process at exit
    // rather than walked.
};

}  // namespace ac
