// The description of the simulated system in the report: the near-shadings summary by its first applying case,
// and the system summary and general parameters of the demo variant.
#include "simulation/output/variant_params_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string_view>

#include "components/converters/converter.h"
#include "components/pumping/pump_controller.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/bifacial/bifacial.h"
#include "project/orientation/coll_plane.h"
#include "project/system/system.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

std::vector<std::string> Lines(const TReportBlockContent& b) {
  std::vector<std::string> l;
  for (const TReportLine& x : b.Lines) l.push_back(x.Title + (x.Value.empty() ? "" : "|" + x.Value));
  return l;
}

TEST(ShadingsSummary, FirstApplyingCase) {
  TSceneReportFacts s;
  s.Exists = true;
  s.ModLayout = s.Modules = s.Linear = true;
  s.FracOmbreMod = 0.6;
  TReportBlockContent p;
  PrintShadings(stGrid, s, nullptr, p);
  // The module layout comes first: no electrical-effect line of the strings.
  ASSERT_NE(p.Find("ShdSceneSummary"), nullptr);
  EXPECT_EQ(Lines(*p.Find("ShdSceneSummary")).size(), 2u);
  EXPECT_EQ(p.Find("ShdSceneSummary")->FindLine(T("ElectricalEffect")), nullptr);

  // By strings with thin objects: the thin objects' block is a sibling, each with its own fraction.
  s.ModLayout = false;
  s.HasThinObjects = true;
  s.FracOmbreThin = 0.25;
  TReportBlockContent q;
  PrintShadings(stGrid, s, nullptr, q);
  ASSERT_EQ(q.Children.size(), 2u);
  EXPECT_EQ(q.Children[1].Name, "ShdSceneThinObj");
  EXPECT_EQ(q.Find("ShdSceneSummary")->FindLine(T("ElectricalEffect"))->Value, "60");
  EXPECT_EQ(q.Find("ShdSceneThinObj")->FindLine(T("ElectricalEffect"))->Value, "25");
}

TEST(ShadingsSummary, ShedsNoShadingsAndStandAloneSystems) {
  TSceneReportFacts s;
  s.Exists = true;
  s.UsesPartialShadingsFactor = true;
  s.PartialSurfRatio = 0.125;
  s.IsTrackingShd = true;
  s.TrackerDiffuseShadingDescription = "computed";
  TPlanCapteurs sheds;
  sheds.FieldType = ftSheds;
  sheds.Calcul |= kPCShedsElec;
  TReportBlockContent p;
  PrintShadings(stGrid, s, &sheds, p);
  const TReportBlockContent* b = p.Find("ShdSceneSummary");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b->FindLine(T("MutualShadingsOfSheds")), nullptr);
  EXPECT_NE(b->FindLine(T("ElectricalEffect")), nullptr);
  EXPECT_EQ(b->Find("ShdScenePartialShd")->FindLine(T("UsedForCalculation"))->Value, "12.5");
  EXPECT_EQ(b->FindLine(T("DiffuseShading", toCapital))->Value, "computed");
  // A fixed plane without any mode: "no shadings".
  TPlanCapteurs fixed;
  fixed.FieldType = ftFixedPlane;
  TReportBlockContent q;
  PrintShadings(stGrid, s, &fixed, q);
  EXPECT_NE(q.Find("ShdSceneSummary")->FindLine(T("NoShadings")), nullptr);
  // Stand-alone and pumping systems show linear shadings only; no scene shows nothing.
  for (tSystemType k : {stBattery, stPumping}) {
    TReportBlockContent r;
    PrintShadings(k, s, &fixed, r);
    EXPECT_TRUE(r.Children.empty());
    s.Linear = true;
    PrintShadings(k, s, &fixed, r);
    EXPECT_EQ(r.Children.size(), 1u);
    s.Linear = false;
  }
  s.Exists = false;
  TReportBlockContent none;
  PrintShadings(stGrid, s, &fixed, none);
  EXPECT_TRUE(none.Children.empty());
}

class DemoVariantReport : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path dir = std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Projects";
    auto prj = std::make_shared<TProjet>(false);
    prj->LoadMeteoOnRead = false;
    TDOSStr in((dir / "Greensboro_Demo.PRJ").string(), dosRead);
    ASSERT_TRUE(prj->Read(in).HasNoFatalError());
    prj->CheminS = dir.string() + "/";
    prj->NomF = "Greensboro_Demo.PRJ";
    ASSERT_TRUE(TVCalcul::LoadVariant("VC0", prj, v).HasNoFatalError());
  }
  std::unique_ptr<TVCalcul> v;
};

TEST_F(DemoVariantReport, SystemSummaryOfAGridVariant) {
  TReportBlockContent p;
  PrintVarSummary(*v, {}, p);
  ASSERT_NE(p.Find("SystemType"), nullptr);
  // The kind text follows the variant's kind; a custom one is kept as written.
  EXPECT_EQ(v->SystemKindString, TVCalcul::SystemKindLibStr(v->GetSystemKind()));
  if (!v->SystemKindString.empty()) {
    ASSERT_NE(p.Find("SystemKind"), nullptr);
    EXPECT_EQ(p.Find("SystemKind")->Title, v->SystemKindString);
  }
  EXPECT_NE(p.Find("TotalSystemPower"), nullptr);
  EXPECT_NE(p.Find("TotalInvInput"), nullptr);
  EXPECT_EQ(p.Find("ShdSceneSummary"), nullptr);  // no scene
  v->SystemKindCustom = true;
  v->SystemKindString = "Rooftop of the barn";
  TReportBlockContent q;
  PrintVarSummary(*v, {}, q);
  EXPECT_EQ(q.Find("SystemKind")->Title, "Rooftop of the barn");
}

TEST_F(DemoVariantReport, GeneralParametersOfAGridVariant) {
  TReportBlockContent p;
  PrintGeneralSimParameters(*v, {}, p);
  ASSERT_NE(p.Find("SystemType"), nullptr);
  // A grid variant without horizon says so.
  const TReportBlockContent* h = p.Find("HorizonSummary");
  ASSERT_NE(h, nullptr);
  EXPECT_NE(h->FindLine(T("FreeHorizon")), nullptr);
}

// The bifacial model's block is among the general parameters (after the shadings), not among the array's
// characteristics.
TEST_F(DemoVariantReport, BifacialSystemAmongTheGeneralParameters) {
  TMainArray& a = *v->GetMainArray();
  auto b = std::make_unique<TBiFacial>();
  b->fBifacialModelKind = bmSheds2D;
  a.BiFacial = std::move(b);
  a.SetCalculBit(ma_bits::kBiFacial, true);
  ASSERT_TRUE(a.UsesBiFacial());
  TReportBlockContent general, pv;
  PrintGeneralSimParameters(*v, {}, general);
  PrintGeneralPVCharac(*v, pv);
  EXPECT_NE(general.Find("BifacialSystem"), nullptr);
  EXPECT_EQ(pv.Find("BifacialSystem"), nullptr);
}

// A pumping variant whose first sub-array holds a pump controller of the given type; two pumps in parallel.
struct PumpingVariant {
  explicit PumpingVariant(tTypeRegulPmp aType) {
    v.Systeme = std::make_unique<TSysteme>(&v);
    v.Systeme->SystemType = stPumping;
    v.Systeme->NPumpsEParall = 2;
    // A new variant's array holds its first sub-array already.
    auto c = std::make_unique<TPmpController>();
    c->TypeRegulPmp = aType;
    ctrl = c.get();
    v.GetMainArray()->SubArray(1)->Controller = std::move(c);
  }
  const TReportBlockContent* Print() {
    out = TReportBlockContent{};
    PrintGeneralPVCharacPumping(v, out);
    return out.Find("PumpControllerCharac");
  }
  TVCalcul v;
  TPmpController* ctrl = nullptr;
  TReportBlockContent out;
};

TEST(PumpingParameters, OperatingControlOfThePumpController) {
  // A power cascade of three pumps: the 2nd starts at 400 W, the 3rd at 800 W.
  PumpingVariant f(rpCascade);
  f.ctrl->NCascThresh = 2;
  f.ctrl->CascThresh = {400, 800, -9999};
  f.ctrl->SetBit(kPmpRegBitPowerCascade, true);
  const TReportBlockContent* g = f.Print();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(f.out.Find("PumpingControllerPrint")->Title, T("PumpingController", toCapital));
  EXPECT_EQ(Lines(*g), (std::vector<std::string>{T("DirectCouplingCascade", {"3"}), T("PowerThresh2ndPump") + "|400",
                                                 T("PowerThresh3rdPump") + "|800"}));
  // Only the operating control: no protections, no commercial lines.
  EXPECT_EQ(f.out.Find("PumpProtectSystControl"), nullptr);

  // A battery-buffered controller: the irradiance threshold, and the battery thresholds as a table in their block.
  PumpingVariant b(rpBatteryBuff);
  b.ctrl->GEffThresh = 150;
  g = b.Print();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(Lines(*g), (std::vector<std::string>{T("IrradPumpThreshold") + "|150"}));
  const TReportBlockContent* th = b.out.Find("SAControllerRunningThresholds");
  ASSERT_NE(th, nullptr);
  ASSERT_EQ(th->Table.size(), 5u);  // header and four thresholds (no back-up, no temperature compensation)
  EXPECT_EQ(th->Table[0][2], T("PerCell"));
}

TEST(PumpingParameters, ConverterSharedByThePumpsUnderTheSystem) {
  PumpingVariant f(rpMPPT_DCConv);
  f.ctrl->Converter = std::make_unique<TConverter>(f.ctrl);
  f.ctrl->SetConverterFromType(rpMPPT_DCConv);
  ASSERT_NE(f.Print(), nullptr);
  EXPECT_EQ(f.ctrl->Converter->PCUtype, T("MPPT_DCconverter"));
  // Under its sub-array the controller does not speak of the pumps.
  EXPECT_TRUE(f.ctrl->Converter->PCUComment.empty());
  // Under the system: two pumps share the converter, or each has its own.
  f.ctrl->SetParentObj(f.v.Systeme.get());
  f.Print();
  EXPECT_EQ(f.ctrl->Converter->PCUComment, T("CommonConverterForAllPumps"));
  f.ctrl->SetBit(kPmpCtlBitConvPerPump, true);
  f.Print();
  EXPECT_EQ(f.ctrl->Converter->PCUComment, T("OneConverterPerPump"));
}

TEST(PumpingParameters, NoPumpControllerNoBlock) {
  PumpingVariant f(rpDirectCpl);
  f.v.GetMainArray()->SubArray(1)->Controller = std::make_unique<TSAController>();
  EXPECT_EQ(f.Print(), nullptr);
}

// Blocks of that stored name in the tree.
int CountNamed(const TReportBlockContent& b, std::string_view aName) {
  int n = b.Name == aName ? 1 : 0;
  for (const TReportBlockContent& c : b.Children) n += CountNamed(c, aName);
  return n;
}

TEST(PumpingDemoReport, PumpBlocksOnceBesideTheArray) {
  const std::filesystem::path dir = std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Projects";
  auto prj = std::make_shared<TProjet>(false);
  prj->LoadMeteoOnRead = false;
  TDOSStr in((dir / "Greensboro_Pumping.PRJ").string(), dosRead);
  ASSERT_TRUE(prj->Read(in).HasNoFatalError());
  prj->CheminS = dir.string() + "/";
  prj->NomF = "Greensboro_Pumping.PRJ";
  std::unique_ptr<TVCalcul> v;
  ASSERT_TRUE(TVCalcul::LoadVariant("VC0", prj, v).HasNoFatalError());
  ASSERT_NE(v->Systeme, nullptr);
  // The report's two parameter sections of a pumping variant: the general parameters (source, tank, pipes), then
  // the array with the pump, its operating conditions and count, and the control device.
  for (const int parallel : {1, 3}) {
    SCOPED_TRACE(parallel);
    v->Systeme->NPumpsEParall = parallel;
    TReportBlockContent root;
    PrintGeneralSimParamPumping(*v, {}, root.AddChild({}, "VCSimParams"));
    PrintGeneralPVCharacPumping(*v, root.AddChild({}, "VCPVCharac"));
    const TReportBlockContent& general = root.Children[0];
    const TReportBlockContent& array = root.Children[1];
    // The pumping layout's heading ends its row: the system's blocks start below it.
    const TReportBlockContent* layout = general.Find("PmpSystemKind");
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->ForceLineReturn);
    EXPECT_EQ(CountNamed(general, "SystemPmpStorageDef"), 1);
    EXPECT_EQ(CountNamed(array, "SystemPmpStorageDef"), 0);
    for (const char* name : {"SystemPmpPmpCharac", "SystemPmpOperatingCond", "SystemPmpOperatingCondTable",
                             "SystemPmpRegul"}) {
      EXPECT_EQ(CountNamed(root, name), 1) << name;
      EXPECT_NE(array.Find(name), nullptr) << name;
    }
    EXPECT_EQ(CountNamed(root, "SystemPmpNumber"), parallel > 1 ? 1 : 0);
    if (parallel > 1) {
      const TReportLine* pumps = array.Find("SystemPmpNumber")->FindLine(T("Pumps"));
      ASSERT_NE(pumps, nullptr);
      EXPECT_EQ(pumps->Value, "3");
      EXPECT_EQ(pumps->Unit, T("inParallel"));
    }
    // The three go together into one block without title or name, in the array's section.
    const TReportBlockContent* section = array.Find("PVArrayCharac");
    ASSERT_NE(section, nullptr);
    const auto together = std::find_if(section->Children.begin(), section->Children.end(), [](const auto& c) {
      return c.Name.empty() && c.Title.empty() && c.Find("SystemPmpPmpCharac") != nullptr;
    });
    ASSERT_NE(together, section->Children.end());
    EXPECT_NE(together->Find("SystemPmpRegul"), nullptr);
  }
}

}  // namespace
}  // namespace tarvik
