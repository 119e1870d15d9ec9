// What the pump dialog computes without a window: the unit of its powers, the families of a data set, the curves of
// a page (a curve added, seeded, deleted; a point inserted and deleted with its associated curve), the
// operating-point tool at the nominal point and after a typed power.
#include "components/pumping/pump_edit.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include <utility>

#include "components/pumping/pump.h"
#include "components/pumping/pump_curve_edit.h"
#include "components/pumping/pump_fixtures.h"
#include "util/core/log.h"
#include "util/math/profile.h"

namespace tarvik {
namespace {

TEST(PumpEdit, PowersAreShownInTheUnitTheirSizeCallsFor) {
  // The largest of 100 W and the four powers decides.
  const struct {
    double PMax;
    tUnitIdent Unit;
    int NDec;
    double Mult;
  } cases[] = {{50, uiW, 0, 1},        {999, uiW, 0, 1},          {1000, uikW, 2, 0.001},
               {9999, uikW, 2, 0.001}, {150000, uikW, 0, 0.001},  {2e6, uiMW, 2, 1e-6}};
  for (const auto& c : cases) {
    TPump p;
    p.PMax_Abs = c.PMax;
    const tUnitsAff u = PumpPowerDisplay(p);
    EXPECT_EQ(u.UName, TUnits::UName(c.Unit)) << c.PMax;
    EXPECT_EQ(u.NDec, c.NDec) << c.PMax;
    EXPECT_DOUBLE_EQ(u.Mult, c.Mult) << c.PMax;
  }
}

TEST(PumpEdit, ADataSetSetsItsFamiliesAndLeavesTheOtherBits) {
  // Family bits: 2 F(P), 3 H(F), 4 F(H), 5 I(H), 6 P(H), 7 P(F), 8 E(F), 9 I(U), as the data sets name them.
  const struct {
    TPumpModel Model;
    std::initializer_list<int> Bits;
  } cases[] = {{pmdNone, {}},          {pmHF_PFCurves_ParamU, {3, 7}}, {pmHF_EFCurves_ParamU, {3, 8}},
               {pmFPCurves_ParamH, {2}}, {pmFP_IUCurves_ParamH, {2, 9}}, {pmFH_PHCurves_ParamU, {4, 6}},
               {pmFH_IHCurves_ParamU, {4, 5}}, {pmFH_IUCurves, {4, 9}},  {pmFH_IH_IUCurves, {4, 5, 9}}};
  // Model valid, thresholds specified, flows specified, absolute current specified; a stray family bit 6.
  const uint32_t kept = (1u << 0) | (1u << 10) | (1u << 11) | (1u << 12) | (1u << 14);
  for (const auto& c : cases) {
    TPump p;
    p.PumpModel = c.Model;
    p.Calcul = kept | (1u << 6);
    SetPumpDataSetBits(p);
    uint32_t want = kept;
    for (int b : c.Bits) want |= 1u << b;
    EXPECT_EQ(p.Calcul, want) << PumpModelStr(c.Model);
  }
}

// A head curve and a power curve of 4 points at 230 V, against flow: H (0, 3) (4, 2.68) (8, 1.72) (12, 0.12),
// P (0, 400) (4, 640) (8, 880) (12, 1120).
void PumpEditTwoKindPump(TPump& p) {
  test::FillCommon(p, pmHF_PFCurves_ParamU, ptCentrifugal);
  const double q[] = {0, 4, 8, 12}, h[] = {3, 2.68, 1.72, 0.12}, w[] = {400, 640, 880, 1120};
  p.AddCurve(2, 230, q, h, 4);
  p.AddCurve(6, 230, q, w, 4);
}

std::vector<std::pair<double, double>> PumpEditPoints(const TProfile* c) {
  std::vector<std::pair<double, double>> out;
  if (c == nullptr) return out;
  for (int i = 0; i < c->NPtsEff; ++i) out.emplace_back(c->Pts[static_cast<size_t>(i)].X, c->Pts[static_cast<size_t>(i)].Y);
  return out;
}

TEST(PumpEdit, ANewCurveStartsFromTheEndsOfTheOneBeforeAt80Percent) {
  TPump p;
  PumpEditTwoKindPump(p);
  TPumpCurveSession s(p);
  s.Open(ppH_F_UParam, ppP_F_UParam);
  EXPECT_EQ(s.NCourbes, 1);
  EXPECT_EQ(s.EditProfile, p.GetCurveByType(ppH_F_UParam, 1));
  ASSERT_TRUE(s.AddCurve());
  EXPECT_EQ(s.NoCourbe, 2);
  const struct {
    tPumpParamType Kind;
    std::pair<double, double> First, Last;
  } seeds[] = {{ppH_F_UParam, {0, 2.4}, {12, 0.096}}, {ppP_F_UParam, {0, 320}, {12, 896}}};
  for (const auto& k : seeds) {
    const auto pts = PumpEditPoints(p.GetCurveByType(k.Kind, 2));
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0].first, k.First.first);
    EXPECT_NEAR(pts[0].second, k.First.second, 1e-12);
    EXPECT_EQ(pts[1].first, k.Last.first);
    EXPECT_NEAR(pts[1].second, k.Last.second, 1e-12);
  }
  // The list holds the head curves, then the power curves; entry 3 is power curve 1.
  EXPECT_EQ(s.Entries().size(), 4u);
  ASSERT_TRUE(s.Select(2));
  EXPECT_EQ(s.NoTypeCourbe, 2);
  EXPECT_EQ(s.NoCourbe, 1);
  EXPECT_EQ(s.EditProfile, p.GetCurveByType(ppP_F_UParam, 1));
  EXPECT_EQ(s.AssocProfile, p.GetCurveByType(ppH_F_UParam, 1));
  // Up to 8 curves.
  while (s.NCourbes < 8) ASSERT_TRUE(s.AddCurve());
  EXPECT_FALSE(s.AddCurve());
}

TEST(PumpEdit, AFirstCurveIsSeededWithTheNominalPointAndAPowerCurveCreatedAtZero) {
  TPump p;
  test::FillCommon(p, pmHF_EFCurves_ParamU, ptCentrifugal);
  p.FlowR_HNom = 7;
  p.SetBit(PumpFamilyBit(2), true);
  TPumpCurveSession s(p);
  s.Open(ppH_F_UParam, ppE_F_UParam);
  using P = std::vector<std::pair<double, double>>;
  EXPECT_EQ(PumpEditPoints(p.GetCurveByType(ppH_F_UParam, 1)), (P{{7, 1.5}}));
  // The efficiency curve takes the head curve's flows, at zero.
  EXPECT_EQ(PumpEditPoints(p.GetCurveByType(ppE_F_UParam, 1)), (P{{7, 0}}));
}

TEST(PumpEdit, AnInsertedPointTakesAnOrdinateFromItsNeighboursOnTheOtherCurve) {
  const struct {
    double X;
    int NoPoint;
    double AssocY;  // the power at the new point
  } cases[] = {{6, 3, (640 + 880) / 2.0}, {14, 5, 1120}, {2, 2, (400 + 640) / 2.0}};
  for (const auto& c : cases) {
    TPump p;
    PumpEditTwoKindPump(p);
    TPumpCurveSession s(p);
    s.Open(ppH_F_UParam, ppP_F_UParam);
    s.Axes.MultX = s.Axes.MultY = s.Axes.MultZ = 1;
    EXPECT_EQ(s.InsertPoint(c.X, 2.0), c.NoPoint) << c.X;
    const TProfile* h = p.GetCurveByType(ppH_F_UParam, 1);
    const TProfile* w = p.GetCurveByType(ppP_F_UParam, 1);
    ASSERT_EQ(h->NPtsEff, 5);
    ASSERT_EQ(w->NPtsEff, 5);
    EXPECT_EQ(h->Pts[static_cast<size_t>(c.NoPoint - 1)].X, c.X);
    EXPECT_EQ(h->Pts[static_cast<size_t>(c.NoPoint - 1)].Y, 2.0);
    EXPECT_DOUBLE_EQ(w->Pts[static_cast<size_t>(c.NoPoint - 1)].Y, c.AssocY) << c.X;
    // The first point is never deleted; another goes from both curves.
    EXPECT_FALSE(s.DeletePoint(1));
    EXPECT_TRUE(s.DeletePoint(c.NoPoint));
    EXPECT_EQ(h->NPtsEff, 4);
    EXPECT_EQ(w->NPtsEff, 4);
    EXPECT_EQ(h->Pts[0].X, 0);
  }
}

TEST(PumpEdit, DeletingTheMiddleCurveKeepsTheOthersInOrder) {
  TPump p;
  PumpEditTwoKindPump(p);
  const double q[] = {0, 12}, h2[] = {2, 0.1}, h3[] = {1, 0.05}, w[] = {300, 800};
  p.AddCurve(2, 200, q, h2, 2);
  p.AddCurve(6, 200, q, w, 2);
  p.AddCurve(2, 150, q, h3, 2);
  p.AddCurve(6, 150, q, w, 2);
  TPumpCurveSession s(p);
  s.Open(ppH_F_UParam, ppP_F_UParam);
  ASSERT_EQ(s.NCourbes, 3);
  ASSERT_TRUE(s.Select(1));
  ASSERT_TRUE(s.DeleteCurve());
  EXPECT_EQ(s.NCourbes, 2);
  EXPECT_EQ(s.NoCourbe, 1);
  EXPECT_EQ(p.NParCurvesByType(ppH_F_UParam), 2);
  EXPECT_EQ(p.ParamCurveByType(ppH_F_UParam, 1), 230);
  EXPECT_EQ(p.ParamCurveByType(ppH_F_UParam, 2), 150);
  EXPECT_EQ(p.GetCurveByType(ppH_F_UParam, 2)->Pts[0].Y, 1);
  EXPECT_EQ(p.NParCurvesByType(ppP_F_UParam), 2);
  // The last curve left stays.
  ASSERT_TRUE(s.DeleteCurve());
  EXPECT_FALSE(s.DeleteCurve());
}

TEST(PumpEdit, TheToolShowsTheNominalPointAndFollowsATypedPower) {
  TPump p;
  test::MakeCentrifugal(p);
  p.SetBit(kPmpBitModelValid, true);
  TPumpTool tool;
  PumpToolRefresh(p, tool, TPumpToolCause::None);
  // The larger operating voltage, the nominal power, the current through that voltage, the nominal head.
  EXPECT_EQ(tool.Voltage, 60);
  EXPECT_EQ(tool.Power, 700);
  EXPECT_DOUBLE_EQ(tool.Current, 700.0 / 60);
  EXPECT_EQ(tool.Head, 1.5);
  EXPECT_TRUE(tool.Maroon);
  // Without current-voltage data a typed power takes the nominal voltage.
  tool.Power = 800;
  PumpToolRefresh(p, tool, TPumpToolCause::Power);
  EXPECT_EQ(tool.Voltage, 48);
  EXPECT_DOUBLE_EQ(tool.Current, 800.0 / 48);
  EXPECT_DOUBLE_EQ(tool.Effic, TPump::PuissHydr(tool.Head, tool.FlowR) * 100 / 800);
  EXPECT_TRUE(tool.Warning.empty());
  // Above the absolute maximum the former power comes back, and the warning says why.
  tool.Power = 1300;
  PumpToolRefresh(p, tool, TPumpToolCause::Power);
  EXPECT_EQ(tool.Power, 800);
  EXPECT_NE(tool.Warning.find("1200"), std::string::npos);
  // A power of 0 counts as 0.1 W in the efficiency.
  tool.Current = 3;
  tool.Power = 0;
  tool.PowerOld = 0;
  PumpToolRefresh(p, tool, TPumpToolCause::Current);
  EXPECT_EQ(tool.Effic, TPump::PuissHydr(tool.Head, tool.FlowR) * 100 / 0.1);
  // A model found invalid stops the nominal point for good.
  p.SetBit(kPmpBitModelValid, false);
  PumpToolRefresh(p, tool, TPumpToolCause::None);
  EXPECT_EQ(tool.LastReq & 1, 1);
  p.SetBit(kPmpBitModelValid, true);
  tool.Power = 500;
  PumpToolRefresh(p, tool, TPumpToolCause::None);
  EXPECT_EQ(tool.Power, 500);
}

// A twenty-first specific parameter is refused, and the developer is told (in the log outside debug mode).
TEST(PumpEdit, ATwentyFirstSpecificParameterIsRefusedAndSaid) {
  namespace fs = std::filesystem;
  const std::string dir = (fs::temp_directory_path() / ("tarvik_avparam_" + std::to_string(::getpid()))).string();
  fs::remove_all(dir);
  SetGlobalLog(std::make_unique<TLogFile>(dir, 16, 20, 5, 5));
  const std::string file = GlobalLogFileName();
  double value = 0;
  std::vector<TPumpAvParam> list;
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(AddPumpAvParam(list, {&value, 1, 0, "p", "V"})) << i;
  EXPECT_FALSE(AddPumpAvParam(list, {&value, 1, 0, "extra", "V"}));
  CloseGlobalLog();
  EXPECT_EQ(list.size(), 20u);
  EXPECT_EQ(list.back().Title, "p");
  std::ifstream in(file, std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(content.find("Trop de paramètres spécifiques, augmenter NParamMax!"), std::string::npos) << content;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tarvik
