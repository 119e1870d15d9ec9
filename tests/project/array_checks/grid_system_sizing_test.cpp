#include "project/array_checks/grid_system_sizing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../array/array_fakes.h"
#include "base/objects/obj_pv.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/sub_array_sizing.h"

namespace tarvik {
namespace {

using testing::FakeArrayVariant;

// A grid sub-array on a plain 400 W module of exactly 1 x 2 m, with an inverter of 5 kW when asked.
struct TGridSub {
  explicit TGridSub(bool aInverter = false) {
    Variant.System = std::make_unique<TSysteme>();
    Variant.System->SystemType = stGrid;
    Sub = Array.SubArrayEff();
    Sub->NomFPann = "Plain400.PAN";
    Sub->PVModule = testing::MakeModule("Plain400", 400);
    Sub->PVModule->LargApp = 1.0;
    Sub->PVModule->LongApp = 2.0;
    if (aInverter) {
      Sub->NomFInverter = "Inv5.OND";
      Sub->Inverter = std::make_unique<TGridInverter>();
      Sub->Inverter->Converter->PNomConv = 5;
    }
  }
  FakeArrayVariant Variant;
  TMainArray Array{&Variant};
  TSubArray* Sub = nullptr;
};

TEST(GridSystemSizing, PresizingPowerAndAreaFollowEachOther) {
  TGridSub g;
  TSubArray& s = *g.Sub;
  // 10 kWp of 400 W modules are 25 modules of 2 m2.
  s.PNomSizing = 10;
  UpdatePresizingMode(s, tPresizingSender::PlannedPower);
  EXPECT_TRUE(s.UsesPlannedPower());
  EXPECT_FALSE(s.UsesPlannedArea());
  EXPECT_NEAR(s.AreaSizing, 50.0, 1e-9);
  // 51 m2 hold 25.5 modules: to the even 26, which are 10.4 kWp.
  s.AreaSizing = 51;
  UpdatePresizingMode(s, tPresizingSender::PlannedArea);
  EXPECT_FALSE(s.UsesPlannedPower());
  EXPECT_TRUE(s.UsesPlannedArea());
  EXPECT_NEAR(s.PNomSizing, 10.4, 1e-9);
  // Both bits (an old file): the planned power wins; "no sizing" clears both.
  s.SetCalculBit(sa_bits::kPlannedPower, true);
  UpdatePresizingMode(s, tPresizingSender::None);
  EXPECT_TRUE(s.UsesPlannedPower());
  EXPECT_FALSE(s.UsesPlannedArea());
  UpdatePresizingMode(s, tPresizingSender::NoSizing);
  EXPECT_FALSE(s.UsesPlannedPower() || s.UsesPlannedArea());
}

TEST(GridSystemSizing, PresizingEditWidths) {
  const struct {
    double value;
    int digits;
    double limit;
  } cases[] = {{0, 1, 9}, {9.99, 1, 9}, {45, 2, 99}, {12345.6, 5, 99999}, {-3, 1, 9}, {1e12, 10, 9999999999.0}};
  for (const auto& c : cases) {
    EXPECT_EQ(PresizingDigits(c.value), c.digits) << c.value;
    EXPECT_DOUBLE_EQ(PresizingLimit(PresizingDigits(c.value)), c.limit) << c.value;
  }
}

TEST(GridSystemSizing, OverloadGrades) {
  const struct {
    double loss, projectLimit;
    tOverloadGrade grade;
  } cases[] = {
      {0.2, 0, tOverloadGrade::Green},  {0.21, 0, tOverloadGrade::Orange}, {2.5, 0, tOverloadGrade::Red},
      {2.5, 3, tOverloadGrade::Orange}, {3.01, 3, tOverloadGrade::Red},    {0.0, 0, tOverloadGrade::Green},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OverloadGrade(c.loss, c.projectLimit), c.grade) << c.loss << " % against " << c.projectLimit;
}

TEST(GridSystemSizing, FitnessColours) {
  EXPECT_EQ(FitnessColorOfSeverity(esNone), kFitGreen);
  EXPECT_EQ(FitnessColorOfSeverity(esSerious), kFitGreen);  // only informs while editing
  EXPECT_EQ(FitnessColorOfSeverity(esInfo), kFitBlue);
  EXPECT_EQ(FitnessColorOfSeverity(esWarning), kFitOrange);
  EXPECT_EQ(FitnessColorOfSeverity(esFatal), kFitRed);
  EXPECT_EQ(FitnessColorOfSeverity(esBlocking), kFitRed);
  // $B0FFB0 is RGB(176, 255, 176), $84C0FF is RGB(255, 192, 132).
  EXPECT_EQ(WindowsColorToRgb(kFitGreen), 0xB0FFB0u);
  EXPECT_EQ(WindowsColorToRgb(kFitOrange), 0xFFC084u);
  EXPECT_EQ(WindowsColorToRgb(kFitBlue), 0xDEE8F8u);
}

std::string Order(const std::vector<TFitnessRow>& aRows) {
  std::string s;
  for (const TFitnessRow& r : aRows) s += (r.Object == 0 ? std::string("-") : r.Model) + " ";
  return s;
}

TEST(GridSystemSizing, AmptOptimizersGoToTheEnd) {
  const auto row = [](int o, const char* manuf, const char* model) { return TFitnessRow{o, manuf, model, model}; };
  std::vector<TFitnessRow> rows{row(0, "", ""), row(1, "AMPT", "A1"), row(2, "AMPT", "A2"), row(3, "Tigo", "T1"),
                                row(4, "Tigo", "T2")};
  // The header sits on top of the list: it is not an AMPT row, so the list does not start with AMPT.
  std::vector<TFitnessRow> kept = rows;
  PushAMPTOptimizersAtEnd(kept);
  EXPECT_EQ(Order(kept), "- A1 A2 T1 T2 ");
  rows.erase(rows.begin());
  PushAMPTOptimizersAtEnd(rows);
  EXPECT_EQ(Order(rows), "T1 T2 A1 A2 ");
  // A separator between two manufacturers moves with the rows it separates, ahead of the AMPT ones.
  std::vector<TFitnessRow> sep{row(1, "ampt", "A1"), row(0, "", ""), row(3, "Tigo", "T1")};
  PushAMPTOptimizersAtEnd(sep);
  EXPECT_EQ(Order(sep), "T1 - A1 ");
  std::vector<TFitnessRow> only{row(1, "AMPT", "A1"), row(2, "AMPT", "A2")};
  PushAMPTOptimizersAtEnd(only);
  EXPECT_EQ(Order(only), "A1 A2 ");
}

TEST(GridSystemSizing, InitialDegradationByTechnology) {
  TGridSub g;
  const struct {
    tModTechnol t;
    double pc;
  } cases[] = {{mtasiH_Tandem, 10}, {mtuCSi_aSiH, 10}, {mtCdTe, 5}, {mtSiMono, 0}};
  for (const auto& c : cases) {
    g.Sub->PVModule->Technol = c.t;
    EXPECT_DOUBLE_EQ(InitDegradDefault(*g.Sub), c.pc) << static_cast<int>(c.t);
  }
}

// The demo module (400 W) on a 5 kW inverter with a 125..850 V window, read from the demo data.
struct TDemoGrid {
  TDemoGrid() {
    std::unique_ptr<TObjPV> m;
    Loaded = ReadObjetPV(pvModule, std::string(TARVIK_SOURCE_DATA_DIR) +
                                       "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan", m).ErrCode == ecNone;
    std::unique_ptr<TObjPV> i;
    Loaded = Loaded && ReadObjetPV(pvGInverter, std::string(TARVIK_SOURCE_DATA_DIR) +
                                                    "/DataRO/Demo/Inverters/Generic_Grid_5kW.OND", i).ErrCode == ecNone;
    Variant.System = std::make_unique<TSysteme>();
    Variant.System->SystemType = stGrid;
    Sub = Array.SubArrayEff();
    Sub->NomFPann = "Demo.PAN";
    Sub->PVModule.reset(dynamic_cast<TPVModule*>(m.release()));
    Sub->NomFInverter = "Demo.OND";
    Sub->Inverter.reset(dynamic_cast<TGridInverter*>(i.release()));
    Loaded = Loaded && Sub->PVModule && Sub->Inverter;
    if (Loaded) Sub->SetPNomAC_InMPPT_Default();
  }
  FakeArrayVariant Variant;
  TMainArray Array{&Variant};
  TSubArray* Sub = nullptr;
  bool Loaded = false;
};

TEST(GridSystemSizing, DefaultsComputedOrApplied) {
  TDemoGrid d;
  ASSERT_TRUE(d.Loaded);
  TSubArray& s = *d.Sub;
  s.NModSerie = 3;
  s.NStringCh = 7;
  s.NInverter = 4;
  s.PNomSizing = 20;  // 50 modules of 400 W
  UpdatePresizingMode(s, tPresizingSender::PlannedPower);
  TGridSizingDefaults def;
  SetDefaultValues(s, TSizingSwitches::ComputeOnly(), def);
  // Computed only: the sub-array keeps its counts.
  EXPECT_EQ(s.NModSerie, 3);
  EXPECT_EQ(s.NStringCh, 7);
  EXPECT_EQ(s.NInverter, 4);
  // The proposal lies in the series window, near the planned 50 modules, on at least 3 inverters of 5 kW
  // (20 kWp at the sizing ratio needs more than 3 x 5 kW... of AC).
  const TSizingInputs in = SizingInputsOf(s);
  EXPECT_GE(def.NModSerie, NModSerieMin(in));
  EXPECT_LE(def.NModSerie, NModSerieMax(in, 255));
  EXPECT_NEAR(def.NModSerie * def.NModParall, 50, def.NModSerie);
  EXPECT_GE(def.NInverter, 3);
  // Applied: the sub-array takes exactly what was proposed.
  TGridSizingDefaults applied;
  const TSizingRequests r = SetDefaultValues(s, TSizingSwitches::All(), applied);
  EXPECT_EQ(s.NModSerie, static_cast<int>(def.NModSerie));
  EXPECT_EQ(s.NStringCh, static_cast<int>(def.NModParall));
  EXPECT_DOUBLE_EQ(s.GetNInverterDlg(), def.NInverter);
  EXPECT_EQ(r.StringsChanged, def.NModParall != 7);
  // The command line's proposals are those of the dialog and leave the array alone.
  s.NModSerie = 3;
  s.NStringCh = 7;
  const std::vector<TSizingProposal> p = GridSizingProposals(d.Array);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].NModSerie, static_cast<int>(def.NModSerie));
  EXPECT_EQ(p[0].NStringCh, static_cast<int>(def.NModParall));
  EXPECT_DOUBLE_EQ(p[0].NInverter, def.NInverter);
  EXPECT_NEAR(p[0].PNomKWp, def.NModSerie * def.NModParall * 0.4, 1e-9);
  EXPECT_EQ(s.NModSerie, 3);
  EXPECT_EQ(s.NStringCh, 7);
}

TEST(GridSystemSizing, InvertersProposedWhenTheFileGaveNoPowerPerInput) {
  TDemoGrid d;
  ASSERT_TRUE(d.Loaded);
  TSubArray& s = *d.Sub;
  // As the demo variant's file has it.
  s.PNomAC_InMPPT = 0;
  s.PNomSizing = 10.4;
  UpdatePresizingMode(s, tPresizingSender::PlannedPower);
  TGridSizingDefaults def;
  SetDefaultValues(s, TSizingSwitches::ComputeOnly(), def);
  // Without histograms the ratio is the oversizing default of 1.25: 10.4 / 1.25 = 8.32 kW on 5 kW inverters,
  // trunc(1.66) + 1 = 2.
  EXPECT_DOUBLE_EQ(def.NInverter, 2);
  EXPECT_DOUBLE_EQ(s.PNomAC_InMPPT, 0);
}

TEST(GridSystemSizing, WithoutValidComponentsNoCountMoves) {
  TGridSub g;  // a module without electrical model, no inverter
  g.Sub->NModSerie = 3;
  g.Sub->NStringCh = 7;
  TGridSizingDefaults def;
  SetDefaultValues(*g.Sub, TSizingSwitches::All(), def);
  EXPECT_EQ(g.Sub->NModSerie, 3);
  EXPECT_EQ(g.Sub->NStringCh, 7);
  EXPECT_EQ(g.Sub->NInverter, 1);
}

TEST(GridSystemSizing, CorrectionAfterAModuleChange) {
  TDemoGrid d;
  ASSERT_TRUE(d.Loaded);
  TSubArray& s = *d.Sub;
  s.IsNewSubarray = false;
  s.PNomSizing = 20;
  UpdatePresizingMode(s, tPresizingSender::PlannedPower);
  TGridSizingDefaults def;
  SetDefaultValues(s, TSizingSwitches::All(), def);
  const int series = s.NModSerie, strings = s.NStringCh;
  // A former module of the same power and voltage: nothing is applied again.
  s.NStringCh = strings + 1;
  CheckAndCorrectSizing(s, 1, s.PVModule->PNom, s.PVModule->Vmp, 0, def);
  EXPECT_EQ(s.NStringCh, strings + 1);
  // A former module of half the power: new strings; of the same voltage: the series stay.
  CheckAndCorrectSizing(s, 1, s.PVModule->PNom / 2, s.PVModule->Vmp, 0, def);
  EXPECT_EQ(s.NStringCh, strings);
  EXPECT_EQ(s.NModSerie, series);
  // The check marks the sub-array as it finds it: a sound one loses an error mark left from before.
  s.SetFatalError(true);
  CheckAndCorrectSizing(s, 0, 0, 0, 0, def);
  EXPECT_FALSE(s.GetFatalError());
  // A series count far above the inverter's voltage is a fatal finding the correction mends.
  s.NModSerie = 60;
  CheckAndCorrectSizing(s, 0, 0, 0, 0, def);
  EXPECT_EQ(s.NModSerie, series);
}

}  // namespace
}  // namespace tarvik
