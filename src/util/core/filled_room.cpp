/*
 * Supplies large blocks from a populated anonymous mapping or from malloc, by one process-wide
 * choice that never changes once made, so a block is released by the mechanism that supplied it.
 */
#include "util/core/filled_room.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdlib>

namespace tarvik {

namespace {

// Decided once for the process: the first room taken fixes mappings, unless the heap was chosen before it.
enum class TRoomSource : int { Undecided, Mapping, Heap };
std::atomic<TRoomSource> gSource{TRoomSource::Undecided};

TRoomSource Source() {
  TRoomSource s = gSource.load(std::memory_order_acquire);
  if (s != TRoomSource::Undecided) return s;
  TRoomSource expected = TRoomSource::Undecided;
  // The exchange result is ignored because another thread may have settled the source first; the
  // reload returns whichever choice won.
  gSource.compare_exchange_strong(expected, TRoomSource::Mapping, std::memory_order_acq_rel);
  return gSource.load(std::memory_order_acquire);
}

}  // namespace

void* TakeFilledRoom(std::size_t aBytes) {
  // A zero-size request returns before Source(), so it leaves the choice open.
  if (aBytes == 0) return nullptr;
  if (Source() == TRoomSource::Heap) return std::malloc(aBytes);
  void* room = ::mmap(nullptr, aBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  return room == MAP_FAILED ? nullptr : room;
}

void GiveBackFilledRoom(void* aRoom, std::size_t aBytes) {
  if (aRoom == nullptr) return;
  if (gSource.load(std::memory_order_acquire) == TRoomSource::Heap) std::free(aRoom);
  else ::munmap(aRoom, aBytes);
}

bool TakeFilledRoomsFromHeap() {
  TRoomSource expected = TRoomSource::Undecided;
  // A repeated call still returns true: the failed exchange leaves Heap in expected.
  return gSource.compare_exchange_strong(expected, TRoomSource::Heap, std::memory_order_acq_rel) ||
         expected == TRoomSource::Heap;
}

}  // namespace tarvik
