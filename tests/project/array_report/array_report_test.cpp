// The PV array's report sections and the sub-array blocks, as content: where blocks go, the numbers' decimals
// and the worked figures of the inverter counts and transformer pages.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../common/temp_folder.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "components/pv_module/iam.h"
#include "project/array/array_fakes.h"
#include "project/array_operation/array_fixtures.h"
#include "project/array_operation/ac_circuit.h"
#include "project/array_report/array_report.h"
#include "project/array_settings/ac_circuit_clean.h"
#include "project/array_settings/array_ac_values.h"
#include "project/losses/ageing.h"
#include "project/array_report/power_sharing_state.h"
#include "project/array_report/sub_array_report.h"
#include "project/project_fakes.h"
#include "project/system/grid_storage.h"
#include "project/vendor/array_parts.h"
#include "project/vendor/huawei.h"
#include "project/vendor/solar_edge.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/math/profile.h"
#include "util/text/dates.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

using testing::AddModuleSubArray;
using testing::FakeArrayVariant;

struct TReportArray {
  explicit TReportArray(tSystemType aKind = stGrid) {
    v.System = std::make_unique<TSysteme>();
    v.System->SystemType = aKind;
    v.Plane = std::make_unique<TPlanCapteurs>();
    a = std::make_unique<TMainArray>(&v);
  }
  TSubArray& Add(const std::string& aModel, const std::string& aInverterFile, int nSer = 12, int nStr = 2) {
    TSubArray* s = AddModuleSubArray(*a, aModel, 400, nSer, nStr);
    s->NomFInverter = aInverterFile;
    s->Inverter = testing_array::Inverter10kW();
    return *s;
  }
  FakeArrayVariant v;
  std::unique_ptr<TMainArray> a;
};

int Count(const TReportBlockContent& b, const std::function<bool(const TReportBlockContent&)>& f) {
  int n = f(b) ? 1 : 0;
  for (const TReportBlockContent& c : b.Children) n += Count(c, f);
  return n;
}
int CountPrefix(const TReportBlockContent& b, const std::string& prefix) {
  return Count(b, [&](const TReportBlockContent& c) { return c.Name.rfind(prefix, 0) == 0; });
}

TEST(ArrayReport, OptionsOffered) {
  FakeArrayVariant v;
  TMainArray a(&v);
  const TPrintOptions base{TPrintOption::proGlbNewPage, TPrintOption::proObjNameAndComment,
                           TPrintOption::proObjFileNameAndDate};
  TPrintOptions array = base;
  for (TPrintOption o : {TPrintOption::proArrFieldParams, TPrintOption::proArrLossFactor,
                         TPrintOption::proArrIAMGraph, TPrintOption::proArrLossGraph, TPrintOption::proArrBifacial,
                         TPrintOption::proArrSolarEdge})
    array.Include(o);
  EXPECT_EQ(GetPrintOptions(a), array);
  // The AC loss pages print when asked but are not offered.
  EXPECT_FALSE(GetPrintOptions(a).Has(TPrintOption::proArrACLosses));
  EXPECT_EQ(GetPrintOptions(*a.SubArrayEff()), base);
}

TEST(ArrayReport, OneSubArrayPutsItsBlocksInTheSection) {
  TReportArray r;
  r.Add("M", "Inv.OND");
  TReportBlockContent top;
  PrintArrayCharacteristics(*r.a, top, true);
  ASSERT_EQ(top.Children.size(), 1u);
  const TReportBlockContent& sec = top.Children[0];
  EXPECT_EQ(sec.Name, "PVArrayCharac");
  EXPECT_EQ(sec.Title, T("PVArrayCharacteristics"));
  EXPECT_EQ(CountPrefix(sec, "PVArraySubArray"), 0);
  EXPECT_EQ(sec.Children[0].Title, T("PVModule", toCapital));
  EXPECT_EQ(sec.Children[1].Title, T("Inverter", toCapital));
  EXPECT_NE(sec.Find("PVArrayTotalPVPower"), nullptr);
  EXPECT_NE(sec.Find("PVArrayTotalInvPower"), nullptr);
  // Without a plane nothing is printed.
  r.v.Plane.reset();
  TReportBlockContent none;
  PrintArrayCharacteristics(*r.a, none, true);
  EXPECT_TRUE(none.Children.empty());
}

// The effect of each loss: its block holds the plot given, the conditions block stands beside it (the first block
// is taken whole however many blocks follow it).
TEST(ArrayReport, TheLossEffectsBlockHoldsItsPlotBesideItsConditions) {
  TReportArray r;
  r.Add("M", "Inv.OND");
  TReportBlockContent top;
  for (int k = 0; k < 3; ++k) top.AddChild({}, "Before" + std::to_string(k));  // a full vector grows at the next
  TLossEffectsPlot plot;
  plot.Conditions.GlobInc = 650;
  plot.Plot.TitleLines.push_back("Loss effects");
  PrintLossEffectsPlot(*r.a, top, plot);
  const TReportBlockContent* effect = top.Find("PVArrayEffectOfEachLoss");
  ASSERT_NE(effect, nullptr);
  const TReportBlockContent* image = effect->Find("PVArrayCondPlot");
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(image->Image.has_value());
  const TReportBlockContent* cond = top.Find("PVArrayExternalOperCond");
  ASSERT_NE(cond, nullptr);
  EXPECT_EQ(cond->Find("PVArrayConditions1")->FindLine(T("Irradiation"))->Value, "650");
}

TEST(ArrayReport, KindsOfSubArraysAreGrouped) {
  TReportArray r;
  r.Add("A", "Inv.OND");
  r.Add("B", "Inv.OND");
  r.Add("A", "inv.ond ");  // the same kind as the first
  TReportBlockContent top;
  PrintArrayCharacteristics(*r.a, top, true);
  const TReportBlockContent& sec = top.Children[0];
  EXPECT_EQ(sec.Title, T("PVArraysCharacteristics") + "   (3  " + T("KindsOfArraysDefined", toCloseBracket));
  EXPECT_EQ(CountPrefix(sec, "PVArraySubArrayGroup"), 1);
  EXPECT_EQ(Count(sec, [](const TReportBlockContent& c) { return c.Name.rfind("PVArraySubArray", 0) == 0 &&
                                                                 c.Name.find("Group") == std::string::npos; }),
            3);
  // The group's sums: 2 x 24 modules.
  const TReportLine* mods = sec.Find("SubArrayGroupPVModule")->FindLine(T("NbOfPVModules"));
  ASSERT_NE(mods, nullptr);
  EXPECT_EQ(mods->Value, "48");
}

// The blocks that hold their column of the section's grid: modules and the PV total in the first, inverters and
// their total in the second; the sub-arrays' own transformers alternate, left free.
TEST(ArrayReport, BlocksKeepTheirColumnsOfTheGrid) {
  struct Where {
    const TReportBlockContent* block;
    int position;
    bool fixed;
  };
  TReportArray one;
  one.Add("M", "Inv.OND");
  TReportBlockContent top1;
  PrintArrayCharacteristics(*one.a, top1, true);
  const TReportBlockContent& sec1 = top1.Children[0];
  TReportArray two;
  two.Add("A", "Inv.OND");
  two.Add("A", "Inv.OND");
  TReportBlockContent top2;
  PrintArrayCharacteristics(*two.a, top2, true);
  const TReportBlockContent* group = nullptr;
  for (const TReportBlockContent& c : top2.Children[0].Children)
    if (c.Name.rfind("PVArraySubArrayGroup", 0) == 0) group = &c;
  two.a->SetResACDefined(true);
  for (int i = 1; i <= 2; ++i) {
    two.a->SubArray(i)->SetMVTransfoDefined(true);
    two.a->SubArray(i)->MVTrfIronLossFrac = 0.001 * i;
  }
  TReportBlockContent trf;
  PrintACTransfoLosses(*two.a, trf);
  ASSERT_EQ(sec1.Children[0].Name, "SubArrayPVModule");
  ASSERT_TRUE(group != nullptr && group->Children.size() >= 2);
  const Where cases[] = {
      {&sec1.Children[0], 1, true},
      {&sec1.Children[1], 2, true},
      {sec1.Find("PVArrayTotalPVPower"), 1, true},
      {sec1.Find("PVArrayTotalInvPower"), 2, true},
      {&group->Children[0], 1, true},
      {&group->Children[1], 2, true},
      {trf.Find("PVArrayMVTransfoSubArray0"), 1, false},
      {trf.Find("PVArrayMVTransfoSubArray1"), 0, false},
  };
  for (const Where& c : cases) {
    ASSERT_NE(c.block, nullptr);
    EXPECT_EQ(c.block->GridPosition, c.position) << c.block->Name << " " << c.block->Title;
    EXPECT_EQ(c.block->GridPositionFixed, c.fixed) << c.block->Name << " " << c.block->Title;
  }
}

TEST(ArrayReport, NonGridSystemsHaveNoInverterBlocks) {
  TReportArray r(stBattery);
  r.Add("M", "Inv.OND");
  TReportBlockContent top;
  PrintArrayCharacteristics(*r.a, top, false);
  const TReportBlockContent& sec = top.Children[0];
  EXPECT_EQ(sec.Find("SubArrayInverter"), nullptr);
  EXPECT_EQ(sec.Find("PVArrayTotalInvPower"), nullptr);
  EXPECT_NE(sec.Find("PVArrayTotalPVPower"), nullptr);
}

// The system's own blocks stand in the array's section: a grid storage's battery after the array's totals, a DC
// grid's and a stand-alone system's main blocks before them.
TEST(ArrayReport, TheSystemsOwnBlocksStandBesideTheArrayTotals) {
  struct Case {
    tSystemType kind;
    const char* block;
    bool afterTotals;
  } const cases[] = {{stGrid, "SystemGridBattery", true},
                     {stDCGrid, "SystemDCMainParams", false},
                     {stBattery, "SystemSABatt", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    TReportArray r(c.kind);
    // The grid storage the system reaches through its variant.
    testing::FakeVariant links;
    TGridStorage storage;
    storage.Strategy = gsSelfConsumption;
    links.storage = &storage;
    r.v.System = std::make_unique<TSysteme>(&links);
    r.v.System->SystemType = c.kind;
    r.v.System->SetBit(kSysBitGridStorage, c.kind == stGrid);
    links.system = r.v.System.get();
    r.Add("M", "Inv.OND");
    TReportBlockContent top;
    PrintArrayCharacteristics(*r.a, top, c.kind == stGrid);
    const TReportBlockContent& sec = top.Children[0];
    auto at = [&sec](const std::string& name) {
      for (size_t i = 0; i < sec.Children.size(); ++i)
        if (sec.Children[i].Name == name) return static_cast<int>(i);
      return -1;
    };
    ASSERT_GE(at(c.block), 0);
    ASSERT_GE(at("PVArrayTotalPVPower"), 0);
    EXPECT_EQ(at(c.block) > at("PVArrayTotalPVPower"), c.afterTotals);
  }
}

TEST(ArrayReport, InverterCountsAndPowerDecimals) {
  // Whole inverters: one count line, and no maximum-power line when the output limit is the nominal power.
  {
    TReportArray r;
    r.Add("M", "Inv.OND").NInverter = 2;
    TReportBlockContent b;
    PrintTotalInvPower(*r.a, b);
    const TReportLine* l = b.FindLine(T("NumberOfInverters"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Value, "2");
    EXPECT_EQ(b.FindLine(T("TotalPower"))->Value, "20");
    EXPECT_EQ(b.FindLine(T("MaxPower", toCapital)), nullptr);
  }
  struct PCase {
    int nSer, nStr;
    const char* value;
  };
  // 400 W modules: 0.8 kWp with 3 decimals, 3.2 kWp with 2, 12 kWp without.
  for (const PCase& c : {PCase{2, 1, "0.800"}, PCase{8, 1, "3.20"}, PCase{15, 2, "12"}}) {
    TReportArray r;
    r.Add("M", "Inv.OND", c.nSer, c.nStr);
    TReportBlockContent b;
    PrintTotalPVPower(*r.a, b);
    EXPECT_EQ(b.FindLine(T("Nominal_STC"))->Value, c.value);
  }
}

TEST(ArrayReport, SubArrayBlocks) {
  TReportArray r;
  TSubArray& s = r.Add("M", "Inv.OND", 12, 1);
  s.Comment = "";
  TReportBlockContent b;
  PrintModuleCountBlock(s, b);
  EXPECT_EQ(b.FindLine(T("Modules", toCapital))->Value, "1 " + T("String") + " x 12");
  s.NStringCh = 3;
  TReportBlockContent b3;
  PrintModuleCountBlock(s, b3);
  EXPECT_EQ(b3.FindLine(T("Modules", toCapital))->Value, "3 " + T("Strings") + " x 12");
  SetPrintBlockTitle(s, b, true);
  EXPECT_EQ(b.Title, T("Array1", toCapital) + " #1 - ");
  SetPrintBlockTitle(s, b, false, "P");
  EXPECT_EQ(b.Title, "P - " + T("Array1", toCapital) + " #1");
  for (const auto& [pnom, text] : {std::pair{325.0, "325"}, std::pair{327.5, "327.5"}}) {
    s.PVModule->PNom = pnom;
    TReportBlockContent m;
    PrintPVModuleBlock(s, m);
    EXPECT_EQ(m.FindLine(T("UnitNomPower"))->Value, text);
    // The module block keeps the first column, its note on the model's origin set in.
    const TReportBlockContent* mod = m.Find("SubArrayPVModule");
    ASSERT_NE(mod, nullptr);
    EXPECT_EQ(mod->GridPosition, 1);
    EXPECT_TRUE(mod->GridPositionFixed);
    const TReportBlockContent* origin = mod->Find("SubArrayPVModOriginal");
    ASSERT_NE(origin, nullptr);
    EXPECT_DOUBLE_EQ(origin->TextMarginMm, 10);
  }
}

// A Huawei long string: the rules allow 1080 V per string, the 30 modules of 49.5 V Voc give 1485 V, so the
// optimizers work at a duty cycle of 1080 / 1485; the report's optimizer string shows the voltage brought down
// and the current brought up by it. SUN optimizers and pairs without rule keep the modules' values.
TEST(ArrayReport, HuaweiLongStringShowsTheOptimizersVoltageAndCurrent) {
  RegisterArrayParts();
  test::TTempFolder dir;
  std::ofstream(dir.File("h.csv")) << "Inverter;NMPPT;Kinds;...\n"
                                      "SUN2000-10KTL;4;7;6;50;1;3;13000;1080;0;0;0;0;1.3;1.3;1.4;1.4\n";
  TReportArray r;
  TSubArray& s = r.Add("M", "Huawei10.OND", 30, 2);
  s.PVModule = testing_array::Module400();
  s.Inverter->Commercial->Model = "SUN2000-10KTL-M1";
  s.NomFOptimizer = "Huawei.OPT";
  s.Optimizer = std::make_unique<TOptimizer>();
  s.Optimizer->OptimizType = opHuawei;
  s.Optimizer->Converter->IMaxAC = 100;
  s.OptimizerType = opHuawei;
  s.SetCalculBit(sa_bits::kOptimizer, true);
  r.a->HWInverterList = CreateArrayPart(apHWInverterList, r.a.get());
  ASSERT_NE(r.a->HWInverterList, nullptr);
  r.a->HWInverterList->HWList()->ReadHWRulesFrom(dir.File("h.csv"));

  const struct {
    const char* optimizer;
    double ratio;
  } cases[] = {{"MERC-1300W-P", 1080 / (49.5 * 30)}, {"SUN2000-450W-P2", 1}, {"Other", 1}};
  for (const auto& c : cases) {
    s.Optimizer->Commercial->Model = c.optimizer;
    EXPECT_NEAR(s.HWLongStringRatio(), c.ratio, 1e-9) << c.optimizer;
    TReportBlockContent b;
    PrintOperCondBlock(s, b);
    ASSERT_EQ(b.Children.size(), 1u);
    const TReportBlockContent& oper = b.Children[0];
    const TPVModule& m = *s.PVModule;
    const auto* uopt = oper.FindLine(T("U_opt") + " " + T("OptimizerString", toBrackets));
    ASSERT_NE(uopt, nullptr) << c.optimizer;
    EXPECT_EQ(uopt->Value, ReStr(m.VMppOper * 30 * c.ratio, 0, 0)) << c.optimizer;
    bool found = false;
    for (const auto& line : oper.Lines)
      if (line.Title.rfind(T("I_opt"), 0) == 0) {
        found = true;
        EXPECT_EQ(line.Value, ReStrSignif(m.IMppOper * 2 / c.ratio, 0, 2, 1)) << c.optimizer;
      }
    EXPECT_TRUE(found) << c.optimizer;
  }
}

TEST(ArrayReport, TransformerBankWithoutDataSheets) {
  TReportArray r;
  r.Add("M", "Inv.OND");
  TReportBlockContent b;
  PrintTransfoParams(*r.a, 3, -9999, 0, 0, 300, 0.001, 0.01, 12, b);
  const TReportBlockContent* one = b.Find("PVArrayTransfoDescFromDataSheet");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->Title, T("OneTransfoParameters"));
  // A third of the reference power per transformer, and 300 x 0.01 / 3 = 1 kVA of copper loss each.
  EXPECT_EQ(one->FindLine(T("CopperLoss"))->Value, "1.00");
  const TReportBlockContent* bank = b.Find("PVArrayTransfoOperLossSTC");
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->FindLine(T("NbIdenticalMVTransfos"))->Value, "3");
  EXPECT_EQ(bank->FindLine(T("CopperLoss"))->Value, "3.00");
}

// The AC wiring loss fraction of the check text: the wires' loss at the reference power over that power, in
// percent with 2 decimals, as the log line ends with it.
TEST(ArrayReport, ACWireLossFractionOfTheCheckText) {
  TReportArray r;
  r.a->SetResACDefined(true);
  r.a->ACWireLength = 50;
  r.a->ACWireNoSect = 4;
  r.a->SetResACByInverter(false);
  r.Add("M", "Inv.OND");
  TArrayAC ac = ArrayACValues(*r.a);
  ASSERT_GT(ac.PAC_Ref, 1);
  const double pc = ac.ACWireLosskW_Ref(0) / ac.PAC_Ref * 100;
  ASSERT_GT(pc, 0.01);
  EXPECT_EQ(ACWireLossFracVal(*r.a), ReStr(pc, 0, 2));
  const std::string log = ACWireLogCheck(*r.a);
  EXPECT_NE(log.find(ACWireLossFracVal(*r.a) + " % at "), std::string::npos) << log;
}

TEST(ArrayReport, MVLineOfSubArrayTransformers) {
  for (const double second : {100.5, 150.0}) {
    TReportArray r;
    r.a->SetResACDefined(true);
    r.a->MVWireNoSect = 10;
    for (const double len : {100.0, second}) {
      TSubArray& s = r.Add("M", "Inv.OND");
      s.SetMVTransfoDefined(true);
      s.MVWireLength = len;
    }
    ASSERT_EQ(r.a->HasMVTransfoGlob(), 2);
    TReportBlockContent b;
    PrintACWiringLosses(*r.a, b);
    EXPECT_NEAR(r.a->MVWireLength, (100 + second) / 2, 1e-9);
    const bool together = second < 101;
    EXPECT_EQ(b.FindLine(T("AverageEachInverter")) != nullptr, together) << second;
    EXPECT_EQ(CountPrefix(b, "PVArrayACWiringSubArray"), together ? 0 : 2) << second;
  }
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

TEST(ArrayLossFactors, QualityAndMismatchPerSubArrayOnlyWhenTheyDiffer) {
  for (const double second : {1.0, 2.5}) {
    testing::FakeArrayVariant v;
    TMainArray a(&v);
    for (int i = 0; i < 2; ++i) {
      TSubArray* s = testing::AddModuleSubArray(a, "M", 300, 10, 2);
      s->SetCalculBit(sa_bits::kDefaultPQuality, false);
      s->PQualityModP = i == 0 ? 1.0 : second;
    }
    TReportBlockContent b;
    PrintLossFactors(a, b);
    const TReportBlockContent* q = b.Find("PVArrayModQualLoss");
    ASSERT_NE(q, nullptr);
    const bool differ = second != 1.0;
    EXPECT_EQ(q->Children.size(), differ ? 2u : 0u) << second;
    EXPECT_EQ(q->BlockWidth, differ ? 99 : 1);
    if (differ) EXPECT_EQ(q->Children[1].FindLine(T("LossFraction"))->Value, "2.5");
    else EXPECT_EQ(q->FindLine(T("LossFraction"))->Value, "1.0");
    // The thermal block is always there; no soiling block without soiling.
    EXPECT_NE(b.Find("PVArrayThermalLoss"), nullptr);
    EXPECT_EQ(b.Find("PVArraySoilingLoss"), nullptr);
  }
}

TEST(ArrayLossFactors, DCWiringPageGivesTheParallelResistance) {
  testing::FakeArrayVariant v;
  TMainArray a(&v);
  testing::AddModuleSubArray(a, "M", 300, 10, 2)->RSCablageCh = 30;
  testing::AddModuleSubArray(a, "M", 300, 10, 2)->RSCablageCh = 60;
  TReportBlockContent b;
  PrintDCWiringLosses(a, b);
  // 30 and 60 mOhm in parallel: 20 mOhm.
  EXPECT_EQ(b.FindLine(T("GlobalWiringResistance"))->Value, "20");
  EXPECT_EQ(CountPrefix(b, "PVArrayWiringOhmicLossSubArray"), 2);
  // The array's figures stand on a row of their own above the sub-arrays'.
  ASSERT_EQ(b.Children.size(), 2u);
  EXPECT_TRUE(b.Children[0].ForceLineReturn);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

TEST(ArrayReport, SolarEdgePhysicalInvertersByKind) {
  TReportArray r;
  r.Add("M", "Inv.OND");
  RegisterArrayParts();
  r.a->SEInverterList = CreateArrayPart(apSEInverterList, r.a.get());
  ASSERT_TRUE(r.a->SEInverterList);
  TSEInverterList* l = r.a->SEInverterList->SEList();
  ASSERT_NE(l, nullptr);
  // 23 inverters with two strings of sub-array 1, then one with three.
  for (int i = 0; i < 23; ++i) l->AppendInverter(1)->NoSAStringsList = {1, 1};
  TReportBlockContent one;
  PrintSEPhysicalInverters(*r.a, &one);
  EXPECT_TRUE(one.Children.empty());  // one kind: nothing to tell apart
  l->AppendInverter(1)->NoSAStringsList = {1, 1, 1};
  // Kinds left from an earlier request are not what the print shows: it asks the list for them again, in order of
  // first appearance.
  l->NoSEInvKind = {24};
  l->NSEInvKind = {1};
  TReportBlockContent b;
  PrintSEPhysicalInverters(*r.a, &b);
  EXPECT_EQ(l->NoSEInvKind, (std::vector<int32_t>{1, 24}));
  EXPECT_EQ(l->NSEInvKind, (std::vector<int32_t>{23, 1}));
  const TReportBlockContent* se = b.Find("SolarEdgeInvertersPrint");
  ASSERT_NE(se, nullptr);
  ASSERT_EQ(se->Children.size(), 2u);
  const TReportBlockContent& k1 = se->Children[0];
  EXPECT_EQ(k1.Name, "SolarEdgeInv#1");
  ASSERT_EQ(k1.Lines.size(), 3u);
  // The numbers wrap after the 22nd; the last one loses its comma.
  const std::string& first = k1.Lines[0].Title;
  EXPECT_EQ(first.rfind(T("Inverters", toCapital) + " #1, #2,", 0), 0u) << first;
  EXPECT_EQ(first.substr(first.size() - 5), " #22,");
  EXPECT_EQ(k1.Lines[1].Title, " #23  " + T("WithXXStrings", {"2"}));
  const TReportBlockContent& k2 = se->Children[1];
  ASSERT_GE(k2.Lines.size(), 1u);
  EXPECT_EQ(k2.Lines[0].Title, T("Inverter", toCapital) + " #24  " + T("WithXXStrings", {"3"}));
  EXPECT_EQ(k2.Lines[1].Title, T("XXStringsOfYYOptimizersZZ", {"3", "0", ""}));  // no optimizer defined
  // Without a block nothing happens.
  PrintSEPhysicalInverters(*r.a, nullptr);
}

TEST(ArrayReport, PowerSharingStateOfAMultiMPPTInverter) {
  TReportArray r;
  TSubArray& s = r.Add("M", "Inv.OND");
  EXPECT_EQ(PNomSharingState(*r.a, 1).I, 0);  // a single-input inverter: not pertinent
  EXPECT_EQ(PNomSharingState(*r.a, 1).S, T("PowerSharingNotPertinent", toCapital));
  // A multi-MPPT inverter used as a whole (the sub-array does not use its inputs separately): level 2, told under
  // the sub-array's inverter characteristics.
  s.Inverter->SetMultiMPPT(true);
  s.Inverter->NbMPPT = 2;
  const TSharingState st = PNomSharingState(*r.a, 1);
  EXPECT_EQ(st.I, 2);
  EXPECT_EQ(st.S, T("PowerSharingInv", toCapital));
  TReportBlockContent b;
  PrintInverterCharacBlock(s, b, " kWac");
  EXPECT_NE(b.FindLine(T("PowerSharingInv", toCapital)), nullptr);
}

TEST(ArrayLossFactors, MonthlySoilingIAMAndSpectralTables) {
  testing::FakeArrayVariant v;
  TMainArray a(&v);
  RegisterArrayParts();
  a.fSpectralCorrection = CreateArrayPart(apSpectralCorrection, &a);
  testing::AddModuleSubArray(a, "M", 300, 10, 2);
  a.SetMonthlySoiling(true);
  for (size_t m = 1; m <= 12; ++m) a.SoilingLossM[m] = m <= 6 ? 0.03 : 0.01;  // 2 % over the year
  a.SetFSSpectralCorr(true);
  TReportBlockContent b;
  PrintLossFactors(a, b);
  const TReportBlockContent* soil = b.Find("PVArraySoilingLoss");
  ASSERT_NE(soil, nullptr);
  EXPECT_EQ(soil->Lines[0].Value, "2.0");
  const TReportBlockContent* months = b.Find("PVArraySoilingMonth");
  ASSERT_NE(months, nullptr);
  ASSERT_EQ(months->Table.size(), 2u);  // the months, then their losses
  ASSERT_EQ(months->Table[1].size(), 12u);
  EXPECT_EQ(months->Table[0][0], MonthName(1, 4, true));
  EXPECT_EQ(months->Table[1][0], PercentStr(3.0, 0, 1));
  EXPECT_EQ(months->Table[1][11], PercentStr(1.0, 0, 1));
  const TReportBlockContent* sp = b.Find("PVArraySpectralCorr");
  ASSERT_NE(sp, nullptr);
  EXPECT_EQ(sp->BlockWidth, 99);
  const TReportBlockContent* t = b.Find("PVArraySpectralCoeffTable");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->Table.size(), 2u);  // the header, then the set and C0 to C5
  EXPECT_EQ(t->Table[0][1], "C0");
  EXPECT_EQ(t->Table[1].size(), 7u);
  // Drawn as a report table of 690 x 480 with even columns, over the block's width.
  ASSERT_TRUE(t->Image.has_value());
  EXPECT_EQ(t->Image->TableWidth, 690);
  EXPECT_EQ(t->Image->TableHeight, 480);
  EXPECT_TRUE(t->Image->TableColumnsSame);
  EXPECT_EQ(t->Image->ColumnsInParent, 99);
  EXPECT_EQ(t->BlockWidth, 99);
  // A user's IAM profile of 9 points: one column a point, angles without decimals, factors with three.
  TSubArray& s = *a.SubArray(1);
  if (!s.IAM) s.IAM = std::make_unique<TIAM>(&s);
  s.IAM->IAMMode = imUserProfile;
  s.IAM->IAMProfile = std::make_unique<TProfile>();
  for (int k = 0; k < 9; ++k) s.IAM->IAMProfile->AddPoint(10.0 * k + (k == 8 ? 0.2 : 0.0), 1.0 - 0.01 * k * k);
  TReportBlockContent c;
  PrintLossFactors(a, c);
  const TReportBlockContent* iam = c.Find("PVArrayIAMProfile");
  ASSERT_NE(iam, nullptr);
  ASSERT_EQ(iam->Table.size(), 2u);
  ASSERT_EQ(iam->Table[0].size(), 9u);
  EXPECT_EQ(iam->Table[0][8], "80" + TUnits::UName(uiDeg));
  EXPECT_EQ(iam->Table[1][8], "0.360");
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// The phase kind of the AC circuit as the wiring texts show it: a single-phase inverter makes a two-wire circuit,
// three of them on one global circuit make a three-phase one, and by inverter one single-phase sub-array on a
// section makes the whole section two-wire.
TEST(ArrayReport, ACWiringPhaseOfSingleAndThreePhaseCircuits) {
  struct TCase {
    tConvertOut first, second;
    int32_t nInvFirst;
    bool byInverter;
    const char* section;
    const char* phaseKey;
  };
  const TCase cases[] = {
      {coMono, coMono, 1, false, "2 x ", "mono"},
      {coTri, coTri, 1, false, "3 x ", "tri"},
      {coMono, coMono, 2, false, "3 x ", "tri"},
      {coTri, coMono, 1, true, " x 2 x ", "tri"},
      {coTri, coTri, 1, true, " x 3 x ", "tri"},
  };
  for (const TCase& c : cases) {
    TReportArray r;
    r.a->SetResACDefined(true);
    r.a->SetResACByInverter(c.byInverter);
    r.a->ACWireLength = 30;
    r.a->ACWireNoSect = 4;
    TSubArray& s1 = r.Add("M", "Inv.OND");
    s1.NInverter = c.nInvFirst;
    s1.Inverter->Converter->MonoTri = c.first;
    s1.Inverter->Converter->VOutConv = c.first == coMono ? 230 : 400;
    TSubArray& s2 = r.Add("M", "Inv.OND");
    s2.Inverter->Converter->MonoTri = c.second;
    s2.Inverter->Converter->VOutConv = c.second == coMono ? 230 : 400;
    for (TSubArray* s : {&s1, &s2}) {
      s->ACWireNoSect = 4;
      s->ACWireLength = 20;
    }
    const std::string desc = std::string(c.section) + " n=" + std::to_string(c.nInvFirst);
    TReportBlockContent b;
    PrintACWiringLosses(*r.a, b);
    const TReportBlockContent* sect = b.Find("PVArrayACWiringInvSect-4");
    ASSERT_NE(sect, nullptr) << desc;
    const TReportLine* line = sect->FindLine(r.a->ACWireSectionLbl(4));
    ASSERT_NE(line, nullptr) << desc;
    EXPECT_NE(line->Value.find(c.section), std::string::npos) << desc << ": " << line->Value;
    const TReportLine* volt = b.FindLine(T("InverterVoltage"));
    ASSERT_NE(volt, nullptr) << desc;
    EXPECT_NE(volt->Unit.find(T(c.phaseKey)), std::string::npos) << desc << ": " << volt->Unit;
    const std::string log = ACWireLogCheck(*r.a);
    EXPECT_NE(log.find(std::string(c.section) + ReStrN(WireSection(4), 0)), std::string::npos) << desc << log;
  }
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// With an ageing model the degradation block is followed by the modules' yearly dispersion of Imp and Vmp; without
// one, by nothing.
TEST(ArrayLossFactors, DegradationMismatchOfTheAgeingModel) {
  RegisterArrayParts();
  for (const bool withModel : {false, true}) {
    testing::FakeArrayVariant v;
    TMainArray a(&v);
    testing::AddModuleSubArray(a, "M", 300, 10, 2);
    a.SetDegradation(true);
    a.NoYearSimul = 3;
    if (withModel) {
      std::unique_ptr<TObjPV> obj;
      ASSERT_EQ(CreateObjPVOfType(pvAgeing, obj).ErrCode, ecNone);
      dynamic_cast<TAgeing&>(*obj).SetModulesRMSYearISC(0.4);
      dynamic_cast<TAgeing&>(*obj).SetModulesRMSYearVoc(0.25);
      a.Ageing = std::move(obj);
    }
    TReportBlockContent b;
    PrintLossFactors(a, b);
    ASSERT_NE(b.Find("PVArrayModDegradLoss"), nullptr);
    const TReportBlockContent* m = b.Find("PVArrayModMismatchDegradadLoss");
    ASSERT_EQ(m != nullptr, withModel);
    if (!withModel) continue;
    EXPECT_EQ(m->Title, T("MismatchDueToDegrad"));
    EXPECT_EQ(m->BlockWidth, 99);
    const std::string unit = TUnits::UName(uiPCent) + "/" + T("Year");
    ASSERT_NE(m->FindLine(T("ImpRMSdispersion")), nullptr);
    EXPECT_EQ(m->FindLine(T("ImpRMSdispersion"))->Value, "0.4");
    EXPECT_EQ(m->FindLine(T("ImpRMSdispersion"))->Unit, unit);
    ASSERT_NE(m->FindLine(T("VmpRMSdispersion")), nullptr);
    EXPECT_EQ(m->FindLine(T("VmpRMSdispersion"))->Value, "0.25");
  }
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// A pumping system's total PV power goes into the last module block printed: the single array's, or with several
// sub-arrays that of the last one (a kind of its own, or the last kind's group).
TEST(ArrayReport, PumpingTotalPVPowerInTheLastModuleBlock) {
  for (const int n : {1, 2, 3}) {
    TReportArray r(stPumping);
    r.Add("A", "");
    if (n >= 2) r.Add("B", "");
    if (n >= 3) r.Add("B", "");
    TReportBlockContent top;
    PrintArrayCharacteristics(*r.a, top, false);
    const TReportBlockContent& sec = top.Children[0];
    const TReportBlockContent* holder = n == 1 ? &sec : n == 2 ? sec.Find("PVArraySubArray1") : nullptr;
    if (n == 3)
      for (const TReportBlockContent& c : sec.Children)
        if (c.Name.rfind("PVArraySubArrayGroup", 0) == 0) holder = &c;
    ASSERT_NE(holder, nullptr) << n;
    const TReportBlockContent* last = holder->Find(n == 3 ? "SubArrayGroupPVModule" : "SubArrayPVModule");
    ASSERT_NE(last, nullptr) << n;
    EXPECT_NE(last->Find("PVArrayTotalPVPower"), nullptr) << n;
    for (const TReportBlockContent& c : sec.Children) EXPECT_NE(c.Name, "PVArrayTotalPVPower") << n;
  }
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// A line whose section was not chosen receives in the array the smallest section its reference current admits:
// the MV and HV lines as the LV wires.
TEST(ArrayACSections, UnchosenLineSectionsAreStoredInTheArray) {
  TReportArray r;
  r.a->SetResACDefined(true);
  r.a->SetResACByInverter(false);
  r.a->SetMVTransfoDefined(true);
  r.a->MVNbTransfos = 1;
  r.a->MVWireLength = 200;
  r.a->SetHVTransfoDefined(true);
  r.a->VAC_Trf_HV = 110000;
  r.a->HVWireLength = 1000;
  r.a->ACWireNoSect = r.a->MVWireNoSect = r.a->HVWireNoSect = 0;
  r.Add("M", "Inv.OND");
  const TArrayAC ac = ArrayACValues(*r.a);
  (void)ACWireLossFracRefStored(*r.a);
  EXPECT_EQ(r.a->ACWireNoSect, WireNoSectionMin(ac.IAC_Ref, ac.ACWireMetal));
  EXPECT_EQ(r.a->MVWireNoSect, std::max(2, WireNoSectionMin(ac.IAC_Ref_MV, ac.MVWireMetal)));
  EXPECT_EQ(r.a->HVWireNoSect, std::max(2, WireNoSectionMin(ac.IAC_Ref_HV, ac.HVWireMetal)));
}

}  // namespace
}  // namespace tarvik
