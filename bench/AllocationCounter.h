#pragma once
// Counts every heap allocation of a benchmark program, so a frame's or a call's count can be
// shown beside its time. Include in exactly one file of a program: it replaces the global
// operator new and delete.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

inline std::atomic<int64_t> allocations{0};

// GCC pairs the malloc inside this operator new with callers' deletes and warns of a mismatch;
// both halves are replaced here and do match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
  std::free(memory);
}
