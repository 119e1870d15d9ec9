/*
 * Checks how the flags variable stores, derives, counts and merges one word of bits per hour.
 * FlagsVariable prepares a period in word storage; tests then mark hours with SetFlag, let
 * SetFlagsDays derive the day bits where they matter, and read back through GetFlags, NHourElim,
 * ORFlags or the raw arrays. Calls number hours, days and months from 1 while the arrays start at
 * 0, so hour 25, the first of day 2, is element 24.
 */
#include <gtest/gtest.h>

#include <memory>

#include "simvars/var_simul.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

// The flags variable of a stand-alone period, in word storage with hourly and daily words all 0.
std::unique_ptr<TVarSimul> FlagsVariable(const TDate& beg, const TDate& end) {
  auto v = std::make_unique<TVarSimul>(nullptr, nullptr, viFlags);
  v->SetDefaultValues('*', kAllVarCategories);
  v->DateDebut = beg;
  v->DateFin = end;
  // InitSimulData receives no dates as arguments, so the period has to be set before this call for
  // the arrays to get their sizes: three days give 72 hourly and 3 daily words.
  v->InitSimulData(smWord, vaHour);
  return v;
}

// GoogleTest builds a new fixture object for each TEST_F, so every test starts from words that are
// all 0 and no mark leaks into the next one.
class VarFlagsTest : public ::testing::Test {
 protected:
  // Three days, 72 hours.
  std::unique_ptr<TVarSimul> flags = FlagsVariable(MakeTDate(90, 1, 1, 0, 0, 0), MakeTDate(90, 1, 3, 23, 0, 0));
  uint16_t Hour(int h) const { return flags->ValHorWord[static_cast<size_t>(h - 1)]; }
};

TEST(VarFlags, OldFlagsMoveUpFromBitThree) {
  // Bits 0 to 2 stay, bits 3 to 6 move up by one and bit 7 is lost. So 255 gives 7 + 240 = 247,
  // with bit 3 left clear, and 9 (bits 0 and 3) gives 1 + 16 = 17.
  const std::pair<int, int> cases[] = {{8, 16}, {255, 247}, {7, 7}, {16, 32}, {64, 128}, {128, 0}, {0, 0}, {9, 17}};
  for (const auto& [oldFlags, newFlags] : cases)
    EXPECT_EQ(TVarSimul::FlagsNew(static_cast<uint8_t>(oldFlags)), newFlags) << oldFlags;
}

TEST_F(VarFlagsTest, PreparedInWordsWithTheFullScale) {
  EXPECT_EQ(flags->GetStoreMode(), smWord);
  EXPECT_EQ(flags->ValHorWord.size(), 72u);
  EXPECT_EQ(flags->ValDayWord.size(), 3u);
  EXPECT_DOUBLE_EQ(flags->ValHMax, 65535.0);
}

TEST_F(VarFlagsTest, DayOfUserEliminatedHours) {
  // Hours 25 to 48 are exactly day 2, so SetFlagsDays marks that day and writes the day bit back
  // into its 24 hours; the neighbouring hours 24 and 49 show that nothing spills over.
  for (int h = 25; h <= 48; ++h) flags->SetFlag(h, 0, vaHour);
  flags->SetFlagsDays();
  EXPECT_EQ(flags->GetFlags(2, 2, vaDay), kFlagDayElimUser);
  for (int h = 25; h <= 48; ++h) EXPECT_EQ(Hour(h), kFlagHourElimUser | kFlagDayElimUser) << h;
  EXPECT_EQ(flags->GetFlags(1, 2, vaDay), 0);
  EXPECT_EQ(Hour(24), 0);
  EXPECT_EQ(Hour(49), 0);
  // The hours already carry the day bit: clearing one hour does not clear the day.
  flags->RazFlag(30, 0, vaHour);
  flags->SetFlagsDays();
  EXPECT_EQ(flags->GetFlags(2, 2, vaDay), kFlagDayElimUser);
  EXPECT_EQ(Hour(30), kFlagDayElimUser);
}

TEST_F(VarFlagsTest, FailingDayNeedsEveryHour) {
  // With 23 of 24 hours marked the day stays clear. Hour 24 then completes it with bit 6 where the
  // others have bit 2: the hours need not share the same bit.
  for (int h = 1; h <= 23; ++h) flags->SetFlag(h, 2, vaHour);
  flags->SetFlagsDays();
  EXPECT_EQ(flags->GetFlags(1, 2, vaDay), 0);
  EXPECT_EQ(Hour(1), kFlagHourElimCond);
  // Any of bits 2 and 4..7 on every hour makes the day failing.
  flags->SetFlag(24, 6, vaHour);
  flags->SetFlagsDays();
  EXPECT_EQ(flags->GetFlags(1, 2, vaDay), kFlagDayFailing);
  EXPECT_EQ(Hour(24), 64 | kFlagDayFailing);
  // Hour 1 now holds its own bit 2 as well as the day bit, yet option 0 returns the day bit alone,
  // because the hour bits are masked out.
  EXPECT_EQ(flags->GetFlags(1, 0, vaDay), kFlagDayFailing);
}

TEST_F(VarFlagsTest, ReadingAndWritingDaysAndHours) {
  flags->SetFlag(2, 4, vaDay);  // the 24 hours of day 2
  EXPECT_EQ(Hour(24), 0);
  EXPECT_EQ(Hour(25), 16);
  EXPECT_EQ(Hour(48), 16);
  EXPECT_EQ(Hour(49), 0);
  flags->SetFlag(30, 15, vaHour);
  EXPECT_EQ(flags->GetFlags(2, 1, vaDay), 16 | kFlagMissing);  // OR of the hours
  EXPECT_EQ(flags->GetFlags(2, 0, vaDay), 0);                    // day bits of the first hour only
  EXPECT_EQ(flags->GetFlags(2, 7, vaDay), 0);
  EXPECT_EQ(flags->GetFlags(2, 0, vaMonth), 0);

  // The result tells whether a word changed. Option 1 replaces the hour's word (0 becomes 3),
  // option 0 ORs into it (3 | 4 = 7), so repeating a value returns false.
  EXPECT_TRUE(flags->SetFlags(5, 1, 3, vaHour));
  EXPECT_FALSE(flags->SetFlags(5, 1, 3, vaHour));  // already equal
  EXPECT_FALSE(flags->SetFlags(5, 0, 1, vaHour));  // OR changes nothing
  EXPECT_TRUE(flags->SetFlags(5, 0, 4, vaHour));
  EXPECT_EQ(Hour(5), 7);
  // Option 1 on a day sets or clears the two day bits and keeps the others.
  EXPECT_TRUE(flags->SetFlags(1, 1, kFlagDayFailing | 1, vaDay));
  EXPECT_EQ(Hour(5), 5 | kFlagDayFailing);  // bit 1 cleared, bit 3 set, bit 0 of aFlags ignored
  EXPECT_EQ(Hour(6), kFlagDayFailing);
  EXPECT_FALSE(flags->SetFlags(1, 1, kFlagDayFailing, vaDay));
  EXPECT_FALSE(flags->SetFlags(1, 0, 0, vaYear));

  flags->RazFlag(2, 4, vaDay);
  EXPECT_EQ(Hour(25), 0);
  // Hour 5 supplies 5 and the day bit, hour 30 the missing bit; bit 4 is gone because RazFlag on
  // day 2 cleared it in all 24 hours.
  EXPECT_EQ(flags->ORFlags(vaHour), 5 | kFlagDayFailing | kFlagMissing);
}

TEST_F(VarFlagsTest, CountsOfEliminatedHours) {
  flags->SetFlag(3, 0, vaHour);
  flags->SetFlag(30, 2, vaHour);
  flags->SetFlag(31, 15, vaHour);
  EXPECT_EQ(flags->NHourElim(3, kFlagsElimMask, vaHour), 1);
  EXPECT_EQ(flags->NHourElim(4, kFlagsElimMask, vaHour), 0);
  // Day 2 holds hour 30 with bit 2 and hour 31 with bit 15. The elimination mask does not include
  // bit 15, so each mask finds one hour, and the month total is 2 (hours 3 and 30), not 3.
  EXPECT_EQ(flags->NHourElim(2, kFlagsElimMask, vaDay), 1);
  EXPECT_EQ(flags->NHourElim(2, kFlagsMissingMask, vaDay), 1);
  EXPECT_EQ(flags->NHourElim(1, kFlagsElimMask, vaMonth), 2);
  EXPECT_EQ(flags->NHourElim(1, kFlagsElimMask, vaYear), 0);
}

TEST(VarFlags, MonthCountsFollowTheCalendarAndThePeriod) {
  auto leap = FlagsVariable(MakeTDate(92, 1, 1, 0, 0, 0), MakeTDate(92, 12, 31, 23, 0, 0));
  ASSERT_EQ(leap->NValHor, 8784);
  for (int h = 1; h <= leap->NValHor; ++h) leap->SetFlag(h, 0, vaHour);
  EXPECT_EQ(leap->NHourElim(2, 1, vaMonth), 29 * 24);
  EXPECT_EQ(leap->NHourElim(12, 1, vaMonth), 31 * 24);
  // A period that ends on 15 March: the last month stops at the last hour.
  auto part = FlagsVariable(MakeTDate(90, 1, 1, 0, 0, 0), MakeTDate(90, 3, 15, 23, 0, 0));
  for (int h = 1; h <= part->NValHor; ++h) part->SetFlag(h, 0, vaHour);
  // January and February 1990 take 59 days, so March starts at hour 1417 and the period ends at
  // hour 1776: 360 hours.
  EXPECT_EQ(part->NHourElim(3, 1, vaMonth), 15 * 24);
  EXPECT_EQ(part->NHourElim(4, 1, vaMonth), 0);
}

TEST(VarFlags, OnlyTheFlagsVariableInWordsAnswers) {
  auto single = FlagsVariable(MakeTDate(90, 1, 1, 0, 0, 0), MakeTDate(90, 1, 2, 23, 0, 0));
  single->SetFlag(1, 0, vaHour);
  // The marked word is still in memory, but the accessors test the store mode first and answer 0
  // or false.
  single->fStoreMode = smSingle;
  EXPECT_EQ(single->GetFlags(1, 0, vaHour), 0);
  EXPECT_FALSE(single->SetFlags(1, 1, 4, vaHour));
  EXPECT_EQ(single->NHourElim(1, 1, vaHour), 0);

  TVarSimul other(nullptr, nullptr, viGlobHor);
  other.SetDefaultValues('*', kAllVarCategories);
  other.DateDebut = MakeTDate(90, 1, 1, 0, 0, 0);
  other.DateFin = MakeTDate(90, 1, 2, 23, 0, 0);
  other.InitSimulData(smWord, vaHour);
  // Written straight into the array because SetFlag leaves a variable other than viFlags
  // untouched, as the check on hour 2 shows.
  other.ValHorWord[0] = 1;
  EXPECT_EQ(other.GetFlags(1, 0, vaHour), 0);
  other.SetFlag(2, 0, vaHour);
  EXPECT_EQ(other.ValHorWord[1], 0);
  EXPECT_EQ(other.ORFlags(vaHour), 1);  // ORFlags reads any variable's words

  TVarSimul noDays(nullptr, nullptr, viFlags);
  noDays.ValHorWord = {1, 2};
  EXPECT_EQ(noDays.ORFlags(vaDay), 0);
  EXPECT_EQ(noDays.ORFlags(vaHour), 3);
}

TEST(VarFlags, MergeOrsTheCommonPart) {
  auto a = FlagsVariable(MakeTDate(90, 1, 1, 0, 0, 0), MakeTDate(90, 1, 2, 23, 0, 0));
  auto b = FlagsVariable(MakeTDate(90, 1, 1, 0, 0, 0), MakeTDate(90, 1, 3, 23, 0, 0));
  a->SetFlag(1, 0, vaHour);
  b->SetFlag(1, 2, vaHour);
  // Hour 60 has no counterpart in the 48 words of a, so the merge drops it instead of lengthening
  // a; hour 1 becomes 1 | 4 = 5.
  b->SetFlag(60, 2, vaHour);  // beyond a's period
  b->ValDayWord[0] = kFlagDayFailing;
  a->MergeFlags(*b);
  EXPECT_EQ(a->ValHorWord[0], 5);
  EXPECT_EQ(a->ValHorWord.size(), 48u);
  EXPECT_EQ(a->ValDayWord[0], kFlagDayFailing);
}

}  // namespace
}  // namespace tarvik
