// The pumping dialog's colours without a window: the pump list by the pump's head range against the system's
// heads, the module list by the module's voltage against a 48 V pump, the control modes by the pump and the
// counts.
#include <memory>

#include <gtest/gtest.h>

#include "components/pumping/pump.h"
#include "project/system/system.h"
#include "ui/system/pumping_rules.h"

namespace tarvik::ui {
namespace {

TEST(PumpingRules, PumpRowsByTheirHeadRange) {
  TSysteme sys;
  sys.PmpSystLayout = plWell;
  sys.HeadMinSyst = 1.0;       // bar
  sys.PreSizingHeadMax = 2.0;  // bar
  const double barPerM = 0.0981;
  const struct {
    const char* Row;
    uint32_t Colour;
  } cases[] = {
      // 5 m = 0.49 bar below 1.1 bar, 30 m = 2.94 bar above 2 bar: covers the system.
      {"1.1 kW;5-30 m;Surface, DC brushless;", kPmpGreen},
      // 15 m = 1.47 bar: never reaches the maximum head.
      {"1.1 kW;5-15 m;Surface, DC brushless;", kPmpPink},
      // 12 m = 1.18 bar above 1.1 bar (and 0.9) of the minimum head: oversized.
      {"1.1 kW;12-30 m;Surface, DC brushless;", kPmpOrange},
      // 10.5 m = 1.03 bar: below 1.1 x the minimum head, green again.
      {"1.1 kW;10.5-30 m;Surface, DC brushless;", kPmpGreen},
  };
  for (const auto& c : cases) EXPECT_EQ(PumpRowColour(c.Row, barPerM, sys), c.Colour) << c.Row;
  // A well pump in a lake, laid deeper than the water's level, works with reservations whatever its heads.
  sys.PmpSystLayout = plLake;
  sys.StaticDepth = 10;
  sys.PumpDepth = 12;
  EXPECT_EQ(PumpRowColour("1.1 kW;5-15 m;Well, DC;", barPerM, sys), kPmpOrange);
  EXPECT_EQ(PumpRowColour("1.1 kW;5-15 m;Surface, DC;", barPerM, sys), kPmpPink);
}

TEST(PumpingRules, ModuleRowsByTheirVoltageAgainstThePumps) {
  const struct {
    const char* Row;
    uint32_t Colour;
  } cases[] = {
      {" 250 Wp 30V;Si-mono;", kPmpGreen},
      {" 250 Wp 62V;Si-mono;", kPmpOrange},  // above 1.25 x 48 = 60 V
      {" 250 Wp 75V;Si-mono;", kPmpPink},    // above 1.5 x 48 = 72 V
      {"  15 Wp 30V;Si-mono;", kPmpOrange},  // a small module
      {" 250 Wp 10V;Si-mono;", kPmpOrange},  // below 12 V
  };
  for (const auto& c : cases) EXPECT_EQ(ModuleRowColour(c.Row, 48), c.Colour) << c.Row;
  // A pump of 5 V or less gives no measure: the list keeps its own look.
  EXPECT_EQ(ModuleRowColour(" 250 Wp 30V;Si-mono;", 5), 0u);
}

TEST(PumpingRules, ControlModesByThePumpAndTheCounts) {
  // A positive-displacement pump with current-voltage curves of its own.
  const auto pumpOf = [](TMotorType aMotor, tConvertType aPcu) {
    auto p = std::make_unique<TPump>();
    p->MotorType = aMotor;
    p->PumpType = ptPosDisp;
    p->PumpModel = pmFP_IUCurves_ParamH;
    p->IntegrPCU = aPcu;
    return p;
  };
  const auto dcPump = pumpOf(mtDC, cvNone), acPump = pumpOf(mtACTri, cvNone), dcdcPump = pumpOf(mtDC, cvDCDC);
  const TPump& dc = *dcPump;
  const TPump& ac = *acPump;
  ASSERT_TRUE(dc.IsI_UDefined(true));
  const struct {
    tTypeRegulPmp Mode;
    const TPump* Pump;
    int NPumps, NParall, NModSerie;
    uint32_t Colour;
  } cases[] = {
      {rpDirectCpl, &dc, 1, 1, 4, kPmpGreen},
      {rpDirectCpl, &dc, 2, 1, 4, kPmpOrange},  // two pumps in series
      {rpDirectCpl, &ac, 1, 1, 4, kPmpPink},
      {rpDirectCpl, nullptr, 1, 1, 4, kPmpPink},  // a blank pump: no curves
      {rpCascade, &dc, 2, 2, 4, kPmpGreen},
      {rpCascade, &dc, 1, 1, 4, kPmpPink},
      {rpReconfig, &dc, 1, 1, 4, kPmpGreen},
      {rpReconfig, &dc, 1, 1, 5, kPmpPink},  // an odd number in series cannot be halved
      {rpMPPT_DCConv, &dc, 1, 1, 4, kPmpGreen},
      {rpMPPT_DCConv, &ac, 1, 1, 4, kPmpPink},
      {rpMPPT_ACInv, &ac, 1, 1, 4, kPmpGreen},
      {rpDC_ACInv, &dc, 1, 1, 4, kPmpPink},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ControlModeColour(c.Mode, c.Pump, c.NPumps, c.NParall, c.NModSerie), c.Colour)
        << "mode " << static_cast<int>(c.Mode) << ", " << c.NPumps << " pumps, " << c.NModSerie << " in series";
  // A pump with its own DC-DC converter is no MPPT converter's.
  EXPECT_EQ(ControlModeColour(rpMPPT_DCConv, dcdcPump.get(), 1, 1, 4), kPmpPink);
  EXPECT_EQ(ControlModeColour(rpDC_DCConv, dcdcPump.get(), 1, 1, 4), kPmpGreen);
}

TEST(PumpingRules, TheControllersRangesOfModulesInSeriesAndStrings) {
  // 4..8 in series: green within, orange below, red above.
  const struct {
    int Min, Max, N;
    bool Only;
    int ShownMin;
    uint32_t Colour;
  } series[] = {{4, 8, 6, false, 4, kPmpRangeGreen},  {4, 8, 3, false, 4, kPmpRangeOrange}, {4, 8, 9, false, 4, kPmpRangeRed},
                // 10..8 cannot be met: the only possibility is 8.
                {10, 8, 8, true, 8, kPmpRangeGreen}, {10, 8, 9, true, 8, kPmpRangeRed},     {10, 8, 7, true, 8, kPmpRangeOrange}};
  for (const auto& c : series) {
    const TCountRange r = SeriesRange(c.Min, c.Max, c.N);
    EXPECT_TRUE(r.Shown);
    EXPECT_EQ(r.Only, c.Only) << c.Min << ".." << c.Max;
    EXPECT_EQ(r.Min, c.ShownMin) << c.Min << ".." << c.Max;
    EXPECT_EQ(r.Colour, c.Colour) << c.Min << ".." << c.Max << " with " << c.N;
  }
  // Strings 2..5 beside a series range of 4..8: shown from 0.7 x 4 = 2.8 -> 3 to 1.3 x 8 = 10.4 -> 10 in series,
  // and only while the array is sized.
  EXPECT_TRUE(StringsRange(2, 5, true, 3, 4, 8).Shown);
  EXPECT_FALSE(StringsRange(2, 5, true, 2, 4, 8).Shown);
  EXPECT_TRUE(StringsRange(2, 5, true, 10, 4, 8).Shown);
  EXPECT_FALSE(StringsRange(2, 5, true, 11, 4, 8).Shown);
  EXPECT_FALSE(StringsRange(2, 5, false, 6, 4, 8).Shown);
  EXPECT_TRUE(StringsRange(3, 3, true, 6, 4, 8).Only);
  // A range that cannot be met is not shown.
  EXPECT_FALSE(StringsRange(5, 2, true, 6, 4, 8).Shown);
}

// The suggested PV power sets one unit for both suggestions: a 1600 W pump beside a 1499 Wp array stays in W.
TEST(PumpingRules, TheSuggestedPVPowerSetsTheUnitOfBothSuggestions) {
  EXPECT_FALSE(SuggestionsInKilo(1499));
  EXPECT_TRUE(SuggestionsInKilo(1500));
  EXPECT_EQ(SuggestedPowerValue(1600, SuggestionsInKilo(1499)), "1600");
  EXPECT_EQ(SuggestedPowerValue(800, SuggestionsInKilo(2400)), "0.8");
  EXPECT_EQ(SuggestedPowerValue(99940, true), "99.9");
  EXPECT_EQ(SuggestedPowerValue(150000, true), "150");
}

}  // namespace
}  // namespace tarvik::ui
