// The needs made consistent before they are kept for a system, and the copies the needs' dialogs take back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/needs/user_needs.h"

namespace tarvik {
namespace {

// Hours of 0.36 MJ (100 W): 8.64 MJ a day in every series asked.
void FillSeries(TUserNeeds& u, int aCount) {
  // Series are numbered from 1, so a count of 4 fills series 1 to 4 and leaves index 0 alone.
  for (int s = 1; s <= aCount; ++s) {
    std::vector<double>& v = u.ValHoraire.GetSeries(s);
    for (int h = 0; h < 24; ++h) v[static_cast<size_t>(h)] = 0.36;
  }
  // Comes after the loops because the hours are written straight into the series vectors.
  u.CalculSommes();
}

// Each row starts from fresh needs with all four series filled, so a series found empty afterwards
// was dropped by CloseNormalise and not left out by the setup.
TEST(NeedsCloseNormalise, KeepsWhatTheKindAndModulationUse) {
  struct TCase {
    const char* Name;
    tLoadType Type;
    tUsesModul Modul;
    // False still leaves fifteen zeros in ValMens, so a row without months tests zero values and
    // not an empty vector.
    bool MonthsFilled;
    tSystemType Kind;
    tLoadType TypeAfter;
    tUsesModul ModulAfter;
    bool MonthsKept;
    std::vector<int> SeriesKept;  // of 1..4
    bool InjectionAllowed;        // bit 27 cleared
  };
  const std::vector<TCase> cases = {
      // Twelve zero months: below 1 MJ a year, an unlimited load, yearly, the grid open again.
      {"monthly zeros", ltMonthly, umYearly, false, stGrid, ltUnlimited, umYearly, false, {}, true},
      {"monthly values", ltMonthly, umYearly, true, stGrid, ltMonthly, umYearly, true, {}, false},
      {"daily monthly norm", ltDailyProfile, umMonthly, true, stGrid, ltDailyProfile, umMonthly, true, {1}, false},
      {"daily seasonal", ltDailyProfile, umSeasonal, true, stGrid, ltDailyProfile, umSeasonal, true, {1, 2, 3, 4}, false},
      {"daily weekly", ltDailyProfile, umWeekly, true, stGrid, ltDailyProfile, umWeekly, false, {1, 2}, false},
      {"daily yearly", ltDailyProfile, umYearly, true, stBattery, ltDailyProfile, umYearly, false, {1}, false},
      // The hourly file kind without a file gives no load.
      {"hourly file missing", ltHourlyFile, umNone, true, stGrid, ltUnlimited, umYearly, false, {}, true},
  };
  for (const TCase& c : cases) {
    TUserNeeds u;
    u.LoadType = c.Type;
    u.UsesModul = c.Modul;
    // Fifteen entries, of which the loop below sets the first twelve; the last three stay at zero.
    u.ValMens.assign(15, 0.0);
    if (c.MonthsFilled)
      for (int m = 0; m < 12; ++m) u.ValMens[static_cast<size_t>(m)] = 100;
    FillSeries(u, 4);
    // Bit 27 is the one under test; bit 0 is a witness that clearing it leaves its neighbours
    // alone.
    uint32_t calcul = 1u << 27 | 1u;
    // The flag word goes in by address and is changed in place, so the checks below read the local
    // variable.
    u.CloseNormalise({c.Kind, 24, &calcul});
    EXPECT_EQ(u.LoadType, c.TypeAfter) << c.Name;
    EXPECT_EQ(u.UsesModul, c.ModulAfter) << c.Name;
    EXPECT_EQ(!u.ValMens.empty(), c.MonthsKept) << c.Name;
    for (int s = 1; s <= 4; ++s) {
      const bool kept = std::find(c.SeriesKept.begin(), c.SeriesKept.end(), s) != c.SeriesKept.end();
      EXPECT_EQ(!u.ValHoraire.fHourlyValues[static_cast<size_t>(s)].empty(), kept) << c.Name << " series " << s;
    }
    // The shift binds tighter than the mask: bit 27 is brought down to bit 0 and then tested
    // alone.
    EXPECT_EQ((calcul >> 27 & 1u) == 0, c.InjectionAllowed) << c.Name;
    EXPECT_EQ(calcul & 1u, 1u) << c.Name << ": the other bits stay";
    // All rows pass 24 V, yet the battery row alone takes it; the grid rows must end at 12 V.
    EXPECT_DOUBLE_EQ(u.VNomBattLoad, c.Kind == stBattery ? 24.0 : 12.0) << c.Name;
  }
}

TEST(NeedsCloseNormalise, AConstantLoadKeepsNoSeriesAndNoMonths) {
  TUserNeeds u;
  u.LoadType = ltConstant;
  u.UsesModul = umNone;
  u.ChargeCte = 2;  // 2 kW: 63072 MJ a year
  // Months and series start non-zero, so finding them empty later shows that the constant load
  // discarded them.
  u.ValMens.assign(15, 5.0);
  FillSeries(u, 2);
  u.CloseNormalise({});
  EXPECT_EQ(u.LoadType, ltConstant);
  EXPECT_TRUE(u.ValMens.empty());
  EXPECT_TRUE(u.ValHoraire.fHourlyValues[1].empty());
  // 2 kW over 8760 h is 17520 kWh, and 3.6 MJ per kWh gives 63072 MJ.
  EXPECT_NEAR(u.NeedsYear(), 2 * 8760 * 3.6, 1e-6);
}

// The source has none of the three sub-objects, so copying it back must reset the target's
// pointers and not merely skip what the source lacks.
TEST(NeedsCopies, ACopyTakenBackDropsTheSubObjectsMadeSince) {
  TUserNeeds atOpen;
  atOpen.LoadType = ltMonthly;
  atOpen.VNomBattLoad = 48;
  TUserNeeds edited;
  edited.CopyInst(atOpen);
  edited.LoadType = ltHouseHold;
  edited.HouseHoldUses = std::make_unique<THouseHoldUses>();
  edited.WaterUse = std::make_unique<TWaterUse>();
  edited.HourlyLoad = std::make_unique<THourlyParams>(&edited, viELoadIN);
  edited.VNomBattLoad = 12;
  edited.CopyInst(atOpen);
  EXPECT_EQ(edited.HouseHoldUses, nullptr);
  EXPECT_EQ(edited.WaterUse, nullptr);
  EXPECT_EQ(edited.HourlyLoad, nullptr);
  EXPECT_DOUBLE_EQ(edited.VNomBattLoad, 48);
  // IsEqual returns a number, not a bool: 0 means that no difference was found.
  EXPECT_EQ(edited.IsEqual(atOpen), 0u);
}

TEST(NeedsCopies, AnApplianceSetCopiedOntoItselfStaysAsItWas) {
  THouseHoldUses uses;
  THouseAppliances& set = *uses.HouseAppls[1];
  set.NApp[1] = 3;
  set.AppPower[1] = 15;
  set.NHeDay[1] = 4;
  // Source and target are one object here, so a copy that emptied its target before reading would
  // lose the three values set above.
  set.CopyInst(&set);
  EXPECT_EQ(set.NApp[1], 3);
  EXPECT_DOUBLE_EQ(set.AppPower[1], 15);
  EXPECT_DOUBLE_EQ(set.NHeDay[1], 4);
}

TEST(NeedsModels, OnlyAnElectricalLoadReplacesTheNeeds) {
  const std::vector<std::pair<tLoadType, bool>> cases = {
      {ltUnlimited, false}, {ltConstant, true},   {ltMonthly, true},     {ltDailyProfile, true}, {ltProbability, true},
      {ltHouseHold, true},  {ltHourlyFile, true}, {ltWaterNeeds, false}, {ltWaterHead, false}};
  for (const auto& [type, usable] : cases) {
    // Fresh needs for each type, so the load type is the sole thing that differs between the rows.
    TUserNeeds u;
    u.LoadType = type;
    EXPECT_EQ(u.IsElectricalLoadModel(), usable) << static_cast<int>(type);
  }
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// Seasons and months share the slots of HouseAppls from 1 up, so a conversion can overwrite what
// it still has to read: in the north, January puts 3 into slot 1, which held the summer value that
// July needs.
TEST(HouseholdPeriods, SeasonsBecomeMonthsAndMonthsSeasons) {
  // Season s holds s lamps; months then hold their season's lamps: in the north January is winter (3), April
  // spring (4), July summer (1), October autumn (2); in the south January is summer.
  for (const int sgn : {1, -1}) {
    THouseHoldUses uses;
    uses.SgnLat = sgn;
    // Set directly, so that the ChangeModul call below starts from seasons and has a change to
    // make.
    uses.UsesModul = umSeasonal;
    for (int s = 1; s <= 4; ++s) uses.HouseAppls[static_cast<size_t>(s)]->NApp[1] = static_cast<int16_t>(s);
    uses.ChangeModul(umMonthly);
    const std::array<int, 12> north{3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2, 3}, south{1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 1};
    for (int m = 1; m <= 12; ++m)
      EXPECT_EQ(uses.HouseAppls[static_cast<size_t>(m)]->NApp[1], (sgn > 0 ? north : south)[static_cast<size_t>(m - 1)])
          << sgn << " month " << m;
    // Back to seasons: each from its first month (north: June, September, December, March).
    for (int m = 1; m <= 12; ++m) uses.HouseAppls[static_cast<size_t>(m)]->NApp[2] = static_cast<int16_t>(10 + m);
    // The second appliance now carries 10 plus its month, so a season's value names the month it
    // came from: 16 in season 1 is June, 22 is December.
    uses.ChangeModul(umSeasonal);
    const std::array<int, 4> firstNorth{6, 9, 12, 3}, firstSouth{12, 3, 6, 9};
    // Season 4 must read 13 in the north, from March, and 19 in the south, from September.
    for (int s = 1; s <= 4; ++s)
      EXPECT_EQ(uses.HouseAppls[static_cast<size_t>(s)]->NApp[2], 10 + (sgn > 0 ? firstNorth : firstSouth)[static_cast<size_t>(s - 1)])
          << sgn << " season " << s;
  }
}

}  // namespace
}  // namespace tarvik
