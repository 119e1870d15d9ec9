#include "util/core/filled_room.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace tarvik {
namespace {

// The room's source is the process's own: each case runs in a child process of its own.
bool FillsAndGivesBack(std::size_t bytes) {
  auto* room = static_cast<unsigned char*>(TakeFilledRoom(bytes));
  if (room == nullptr) return false;
  std::memset(room, 0x5a, bytes);
  const bool kept = room[bytes - 1] == 0x5a;
  GiveBackFilledRoom(room, bytes);
  return kept;
}

TEST(FilledRoomDeathTest, TheFirstRoomTakenFixesMappingsAndTheHeapIsThenRefused) {
  EXPECT_EXIT(
      {
        const bool ok = FillsAndGivesBack(300000) && !TakeFilledRoomsFromHeap() && FillsAndGivesBack(5000);
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(FilledRoomDeathTest, TheHeapChosenFirstServesEveryRoom) {
  EXPECT_EXIT(
      {
        // Asked twice: still the heap. A heap room given back as a mapping (or the reverse) would fault here.
        const bool ok = TakeFilledRoomsFromHeap() && TakeFilledRoomsFromHeap() && FillsAndGivesBack(300000) &&
                        FillsAndGivesBack(8);
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(FilledRoom, NothingAskedIsNoRoom) {
  EXPECT_EQ(TakeFilledRoom(0), nullptr);
  GiveBackFilledRoom(nullptr, 0);  // gives back nothing, faults nothing
}

}  // namespace
}  // namespace tarvik
