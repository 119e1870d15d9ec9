// The description of the simulated system in the report: the near-shadings summary by its first applying case,
// and the system summary and general parameters of the demo variant.
#include "simulation/output/variant_params_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "project/orientation/coll_plane.h"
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

}  // namespace
}  // namespace tarvik
