// Counts the allocations of the calling thread: the ordinary forms of operator new are replaced in this program,
// so that the tests can show that the hourly routines allocate nothing once their object is set up.
#include "hot_paths/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace tarvik::testing_alloc {
namespace {
thread_local long tlsAllocations = 0;
}
long AllocationsOfThisThread() { return tlsAllocations; }
}  // namespace tarvik::testing_alloc

namespace {
void* Allocate(std::size_t n) {
  ++tarvik::testing_alloc::tlsAllocations;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
