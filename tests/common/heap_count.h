#pragma once
// The bytes the heap holds and their highest mark since a start, counted by the address sanitiser's allocator, so
// that a test can hold a piece of work to the memory it needs. A build without the sanitiser counts nothing
// (kHeapCounted false): its tests skip.
#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
// The sanitiser's allocator interface (its header does not come with the compiler's packages).
extern "C" {
size_t __sanitizer_get_allocated_size(const volatile void* p);
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
}
#endif

namespace tarvik::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kHeapCounted = true;
#else
inline constexpr bool kHeapCounted = false;
#endif

namespace heap_count_detail {
inline std::atomic<int64_t> gHeld{0}, gPeak{0};
#if defined(__SANITIZE_ADDRESS__)
inline void OnAlloc(const volatile void* p, size_t) {
  const int64_t now = gHeld += int64_t(__sanitizer_get_allocated_size(p));
  for (int64_t peak = gPeak; now > peak && !gPeak.compare_exchange_weak(peak, now);) {
  }
}
inline void OnFree(const volatile void* p) { gHeld -= int64_t(__sanitizer_get_allocated_size(p)); }
#endif
// The hooks go in once for the process: the allocator takes only a few.
inline bool Install() {
#if defined(__SANITIZE_ADDRESS__)
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnAlloc, OnFree) != 0;
  return installed;
#else
  return false;
#endif
}
}  // namespace heap_count_detail

// Counts from its making: Held, the bytes allocated since and not freed; Peak, the most Held has been. Blocks freed
// that were allocated before the start count below zero.
class THeapCount {
 public:
  THeapCount() : fCounting(heap_count_detail::Install()) { Restart(); }
  bool Counting() const { return fCounting; }
  void Restart() {
    fStart = heap_count_detail::gHeld;
    heap_count_detail::gPeak = fStart;
  }
  int64_t Held() const { return heap_count_detail::gHeld - fStart; }
  int64_t Peak() const { return heap_count_detail::gPeak - fStart; }

 private:
  bool fCounting;
  int64_t fStart = 0;
};

}  // namespace tarvik::test
