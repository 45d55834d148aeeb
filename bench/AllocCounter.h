#pragma once

#include <atomic>
#include <cstddef>

// Counts heap allocations of the whole program, for benchmarks that must show a steady frame
// allocates nothing. Include it in exactly one file of a benchmark program.
namespace bench {
inline std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t n);
void operator delete(void* p) noexcept;
void operator delete(void* p, std::size_t) noexcept;
