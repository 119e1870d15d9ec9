// The system's and the pumping system's report blocks as content: which blocks appear for which options and kinds,
// and the number forms the report shows (decimals by size, scaled units, pack layouts).
#include <gtest/gtest.h>

#include <string>

#include "base/objects/hydraulic_circuit.h"
#include "components/pumping/pump.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "project/project_fakes.h"
#include "project/system/grid_storage.h"
#include "project/system/system_report.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

using testing::FakeVariant;

// Builds small TSysteme objects by hand, prints them with PrintSystem or PrintPumpingSystem under
// chosen print options, and reads the resulting block tree back by block name and line title; the
// battery pack lines are produced directly by AddBatteryUnitLines. Line is the shared lookup: it
// returns null both when the block is absent and when the block lacks the title, so one null check
// covers either case. Its pointer leads into the tree, so the root must outlive it. The pumping
// tests share a fixture holding a complete well system, which they edit between prints.
const TReportLine* Line(const TReportBlockContent& root, const std::string& block, const std::string& title) {
  const TReportBlockContent* b = root.Find(block);
  return b != nullptr ? b->FindLine(title) : nullptr;
}

TEST(SystemReport, UnavailabilityAndAuxiliaries) {
  struct Case {
    double unavDays, auxConst;
    bool unavBlock;
    // The fraction is compared only when the block was found, so a row without block leaves it
    // empty.
    std::string fraction, auxValue;
    tUnitIdent auxUnit;
  };
  // In the second row 0.001 day is about 0.0003 % of a year, and the whole block is dropped
  // instead of showing 0.0; 3.65 days are 3.65 / 365 = 1 %.
  const Case cases[] = {
      {36.5, 1500, true, "10.0", "1500", uiW},     // 36.5 / 365 = 10 %
      {0.001, 25000, false, "", "25.0", uikW},     // 25 kW: two decimals below 20 kW, one below 200 kW
      {3.65, 250000, true, "1.0", "250", uikW},   // no decimal from 200 kW
      {3.65, 3e6, true, "1.0", "3.00", uiMW},
  };
  for (const Case& c : cases) {
    TSysteme s;
    s.SystemType = stGrid;
    s.UnavTotDuration = c.unavDays;
    s.UnavNbPeriods = 3;
    s.SetBit(kSysBitAuxiliaries, true);
    s.AuxPower_Const = c.auxConst;
    // Unlike the constant power, which is given in W and scaled for display, the threshold appears
    // in kW just as it is set.
    s.AuxPower_CThresh = 2.5;
    TReportBlockContent root;
    PrintSystem(s, {TPrintOption::proSysAuxiliaries, TPrintOption::proSysUnavailability}, &root);
    const TReportLine* f = Line(root, "SystemUnavailLoss", T("TimeFractionShort"));
    // Comparing with the flag checks the absence as well as the presence of the block.
    EXPECT_EQ(f != nullptr, c.unavBlock) << c.unavDays;
    if (f != nullptr) {
      EXPECT_EQ(f->Value, c.fraction);
    }
    const TReportLine* a = Line(root, "SystemAuxiliaries", T("Constant_Fans"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Value, c.auxValue) << c.auxConst;
    EXPECT_EQ(a->Unit, TUnits::UName(c.auxUnit)) << c.auxConst;
    // The threshold is part of this line's title, so the line is taken by its index. The block is
    // known to exist here, since the constant's line was found in it above.
    EXPECT_EQ(root.Find("SystemAuxiliaries")->Lines[1].Title, "2.5 " + TUnits::UName(uikW) + " " + T("FromPowerThresh"));
  }
  // A pumping system has its unavailability here and nothing of the other kinds' blocks.
  TSysteme s;
  s.SystemType = stPumping;
  s.UnavTotDuration = 10;
  TReportBlockContent root;
  PrintSystem(s, {TPrintOption::proSysMainParams, TPrintOption::proSysGridBattery, TPrintOption::proSysPowerFactor},
              &root);
  EXPECT_TRUE(root.Children.empty());
  // The same root is used again: the first call left it empty, so the single child counted below
  // can only come from this option.
  PrintSystem(s, {TPrintOption::proSysUnavailability}, &root);
  ASSERT_EQ(root.Children.size(), 1u);
  EXPECT_EQ(root.Children[0].Name, "SystemUnavailLoss");
}

// A monthly power factor is an image block of its own: the average line and the table of the twelve months
// (cos(atan(0.75)) = 0.8 in March, 1 elsewhere).
TEST(SystemReport, MonthlyPowerFactorIsAnImageBlockWithItsTable) {
  FakeVariant v;
  TSubArrayInverterInfo inv;
  inv.HasInverter = true;
  inv.PNomInvAC = 50;
  inv.HasPowerFactor = true;
  v.inverters = {inv};
  TSysteme s(&v);
  s.SystemType = stGrid;
  s.Calcul = 0;
  s.SetBit(kSysBitPowerFactor, true);
  s.SetBit(kSysBitMonthlyPF, true);
  // The array is indexed by month from 1, and the months left alone keep a tangent of 0, hence a
  // factor of 1.
  s.TanPhiM[3] = 0.75;
  TReportBlockContent root;
  PrintSystem(s, {TPrintOption::proSysPowerFactor}, &root);
  const TReportBlockContent* pf = root.Find("SystemPowerFactor");
  ASSERT_NE(pf, nullptr);
  EXPECT_TRUE(pf->Image.has_value());
  EXPECT_EQ(pf->Lines.size(), 1u);
  ASSERT_EQ(pf->Table.size(), 2u);
  // One leading cell and twelve months, so a cell's index equals its month: 3 is March, 4 is
  // April.
  ASSERT_EQ(pf->Table[1].size(), 13u);
  EXPECT_EQ(pf->Table[1][3], "0.800");
  EXPECT_EQ(pf->Table[1][4], "1.000");
}

TEST(SystemReport, BatteryPackLayouts) {
  struct Case {
    int ns, np;
    bool oneLine;
    std::vector<TReportLine> lines;
  };
  const std::string t = T("NbOfUnits"), s = T("inSeries"), p = T("inParallel");
  // A count of one is left out, and 1 x 1 shows the word for a unit instead. With 4 in series and
  // 3 in parallel, the flag chooses between two lines, the second without title, and a single line
  // that names the parallel count first.
  const Case cases[] = {
      {1, 1, false, {{t, "1", T("Unit", toCapital)}}},
      {4, 1, false, {{t, "4", s}}},
      {1, 3, true, {{t, "3", p}}},
      {4, 3, false, {{t, "4", s}, {"", "x 3", p}}},
      {4, 3, true, {{t, "3 " + p + " x 4", s}}},
  };
  for (const Case& c : cases) {
    TReportBlockContent b;
    AddBatteryUnitLines(b, c.ns, c.np, c.oneLine);
    // The sizes must agree before the loop, which indexes the expected lines by the printed ones.
    ASSERT_EQ(b.Lines.size(), c.lines.size()) << c.ns << "x" << c.np;
    for (size_t i = 0; i < b.Lines.size(); ++i) {
      EXPECT_EQ(b.Lines[i].Title, c.lines[i].Title);
      EXPECT_EQ(b.Lines[i].Value, c.lines[i].Value);
      EXPECT_EQ(b.Lines[i].Unit, c.lines[i].Unit);
    }
  }
}

TEST(SystemReport, GridStorageChargerPowerUnit) {
  // Exactly 10000 kW still prints in kW, while 12000 kW is divided by 1000 and prints as 12.0 MW.
  for (const auto& [kw, value, unit] : {std::tuple{12000.0, "12.0", uiMWdc}, std::tuple{10000.0, "10000.0", uikWdc}}) {
    FakeVariant v;
    TSysteme s(&v);
    TGridStorage gs;
    gs.Strategy = gsSelfConsumption;
    gs.PMaxCharge = kw;
    gs.PMaxDisch = kw;
    v.system = &s;
    // The storage is linked to the system only through the variant; the option bit alone carries
    // no storage data.
    v.storage = &gs;
    s.SystemType = stGrid;
    s.SetBit(kSysBitGridStorage, true);
    TReportBlockContent root;
    PrintSystem(s, {TPrintOption::proSysGridBattery}, &root);
    const TReportLine* l = Line(root, "SystemGridBattInputCharger", T("MaxChargingPower_Short"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Value, value);
    EXPECT_EQ(l->Unit, TUnits::UName(unit));
    // No efficiency is set in this test, so 97.0 and 95.0 are default values.
    EXPECT_EQ(Line(root, "SystemGridBattController", T("Max_EuroEfficiency_Short"))->Value, "97.0/95.0");
  }
}

TEST(SystemReport, BackUpGeneratorDecimals) {
  for (const auto& [pnom, text] : {std::pair{5.0, "5.0"}, std::pair{50.0, "50"}}) {
    TSysteme s;
    s.SystemType = stBattery;
    s.SetBit(kSysBitBackUp, true);
    auto gen = std::make_unique<TGenerator>();
    gen->PNomGen = pnom;
    s.Generatrice = std::move(gen);
    // An effective power equal to the nominal one adds nothing, so its line is expected to be
    // missing below.
    s.PEffBackUp = pnom;
    TReportBlockContent root;
    PrintSystem(s, {TPrintOption::proSysMainParams}, &root);
    const TReportLine* l = Line(root, "SystemSABackupGenParams", T("NominalPower", toCapital));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Value, text);
    EXPECT_EQ(Line(root, "SystemSABackupGenParams", T("EffectivePower", toCapital)), nullptr);
  }
}

// The stand-alone controller and its battery management stand in the report's first two columns.
TEST(SystemReport, StandAloneControllerBlocksHoldTheirColumns) {
  FakeVariant v;
  TSysteme s(&v);
  v.system = &s;
  TSAController ctl;
  v.controller = &ctl;
  s.SystemType = stBattery;
  TReportBlockContent root;
  PrintSystem(s, {TPrintOption::proSysMainParams}, &root);
  for (const auto& [block, position] : {std::pair{"SystemSAController", 1}, std::pair{"SystemSABattParams", 2}}) {
    const TReportBlockContent* b = root.Find(block);
    ASSERT_NE(b, nullptr) << block;
    EXPECT_EQ(b->GridPosition, position) << block;
    EXPECT_TRUE(b->GridPositionFixed) << block;
  }
}

// ---- Pumping system ----

struct PumpingReport {
  // Levels are negative below ground and keep their order: static level -12, lowest dynamic level
  // -25, pump -30, so the pump stays under water.
  PumpingReport() {
    s.SystemType = stPumping;
    s.PmpSystLayout = plWell;
    s.StaticDepth = -12;
    s.PumpDepth = -30;
    s.DynamicLowerLevel = -25;
    s.SpecDrawDown = -0.5;
    s.WellDiameter = 0.15;
    s.FeedingAltit = 12;
    s.TankFullHeight = 3;
    s.TankVolume = 20;
    s.TankDiameter = 3;
  }
  // Each call fills a new root and returns it by value, so repeated prints of one fixture do not
  // add up.
  TReportBlockContent Print(const TPrintOptions& o) {
    TReportBlockContent root;
    PrintPumpingSystem(s, o, &root);
    return root;
  }
  TSysteme s;
};

TEST(PumpingReport, DecimalsFollowTheSizes) {
  struct Case {
    double staticDepth, feeding;
    std::string depth, altitude;
  };
  // At -12 and 12 one decimal is shown, at -25 and 35 none; the depth keeps its sign.
  const Case cases[] = {{-12, 12, "-12.0", "12.0"}, {-25, 35, "-25", "35"}};
  for (const Case& c : cases) {
    PumpingReport f;
    f.s.StaticDepth = c.staticDepth;
    f.s.FeedingAltit = c.feeding;
    const TReportBlockContent r = f.Print({TPrintOption::proSysPmpSystemDef, TPrintOption::proSysPmpStorageDef});
    EXPECT_EQ(Line(r, "SystemPmpDefinition", T("StaticLevelDepth"))->Value, c.depth);
    EXPECT_EQ(Line(r, "SystemPmpDefinition", T("Diameter", toCapital))->Value, "15");  // cm
    EXPECT_EQ(Line(r, "SystemPmpStorageDef", T("FeedingAltitude"))->Value, c.altitude);
    // The tank height is 3 in both rows, yet its decimals change: they go with the feeding
    // altitude, not with the height itself.
    EXPECT_EQ(Line(r, "SystemPmpStorageDef", T("Height_FullLevel"))->Value, c.feeding > 30 ? "3" : "3.0");
  }
}

TEST(PumpingReport, PipeFrictionAndPumpCounts) {
  PumpingReport f;
  auto circuit = std::make_unique<TCircuit>(ftWater, &f.s);
  // This pointer stays usable after the circuit moves into the system, because moving a unique_ptr
  // does not move the object it owns.
  TPipe* pipe = circuit->AddPipe(60, "DN25");
  f.s.HydroCircuit = std::move(circuit);
  TReportBlockContent r = f.Print({TPrintOption::proSysPmpPipingDef});
  EXPECT_EQ(Line(r, "SystemPmpPipingDef", T("PipingLength"))->Value, "60");
  // Without a friction coefficient the line is left out; setting 1.5 below makes it appear with
  // three decimals.
  EXPECT_EQ(Line(r, "SystemPmpPipingDef", T("OtherFrictionLosses")), nullptr);
  pipe->SKFrott = 1.5;
  pipe->NElbows = 4;
  r = f.Print({TPrintOption::proSysPmpPipingDef});
  EXPECT_EQ(Line(r, "SystemPmpPipingDef", T("NumberOfElbows"))->Value, "4");
  EXPECT_EQ(Line(r, "SystemPmpPipingDef", T("OtherFrictionLosses"))->Value, "1.500");

  auto pump = std::make_unique<TPump>();
  pump->PNom_HMin = 410;
  pump->PNom_HNom = 520;
  pump->PNom_HMax = 600;
  f.s.Pump = std::move(pump);
  // Different counts in series and in parallel make a swap visible: the report lists the 3 in
  // parallel first, then the 2 in series.
  f.s.NPumpsESerie = 2;
  f.s.NPumpsEParall = 3;
  r = f.Print({TPrintOption::proSysPmpOperCondPump});
  // The operating points: a table of 4 rows of 5 cells, the heads on the first, the unit in the last column, drawn
  // in an image block as a table of 345 x 68.
  const TReportBlockContent* table = r.Find("SystemPmpOperatingCondTable");
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->Image.has_value());
  EXPECT_EQ(table->Image->TableWidth, 345);
  EXPECT_EQ(table->Image->TableHeight, 68);
  EXPECT_EQ(table->Image->ColumnsInParent, 1);
  ASSERT_EQ(table->Table.size(), 4u);
  for (const auto& row : table->Table) EXPECT_EQ(row.size(), 5u);
  EXPECT_EQ(table->Table[0][1], T("HeadMin", toCapital));
  // The label, the powers at minimum, nominal and maximum head, then the unit fill the five cells.
  EXPECT_EQ(table->Table[3], (std::vector<std::string>{T("ReqPower"), "410", "520", "600", TUnits::UName(uiW)}));
  const TReportBlockContent* n = r.Find("SystemPmpNumber");
  ASSERT_NE(n, nullptr);
  ASSERT_EQ(n->Lines.size(), 2u);
  EXPECT_EQ(n->Lines[0].Value, "3");
  EXPECT_EQ(n->Lines[0].Unit, T("inParallel"));
  EXPECT_EQ(n->Lines[1].Value, "2");
  EXPECT_EQ(n->Lines[1].Unit, T("inSeries"));
  // A pump without converter has no converter block; with only two of the three pump options the blocks go
  // straight under the parent.
  r = f.Print({TPrintOption::proSysPmpCharacPump, TPrintOption::proSysPmpRegul});
  EXPECT_EQ(r.Find("SystemPmpConvertisser"), nullptr);
  // The regulation option was asked for too but adds no block for this system, so the pump
  // characteristics stand alone.
  ASSERT_EQ(r.Children.size(), 1u);
  EXPECT_EQ(r.Children[0].Name, "SystemPmpPmpCharac");
  r = f.Print({TPrintOption::proSysPmpCharacPump, TPrintOption::proSysPmpRegul, TPrintOption::proSysPmpOperCondPump});
  ASSERT_EQ(r.Children.size(), 1u);
  // The root has one child in both prints, so only the empty name shows that all three options
  // together go under an unnamed group.
  EXPECT_TRUE(r.Children[0].Name.empty());
}

}  // namespace
}  // namespace tarvik
