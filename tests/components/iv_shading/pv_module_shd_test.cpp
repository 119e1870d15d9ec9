// The shaded-module object (curves by use mode, configuration cache, shaded cells by corners) and the bypass-diode
// and reverse branches of a curve, against hand-worked values.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "components/iv_shading/pv_module_shd.h"
#include "components/iv_shading/iv_shading_fixture.h"

namespace tarvik {
namespace {

TEST(PVModuleShdObject, UseModesCreateTheirCurves) {
  TPVModule m;
  ASSERT_TRUE(iv_testing::ReadDemoModule(m));
  TPVModuleShd shd;
  shd.CopyInstShd(m, msUndef);
  ASSERT_TRUE(shd.Cell_IVProfile && shd.Module_IVProfile && shd.Array_IVProfile);
  EXPECT_EQ(shd.Module_IVProfile->NPtsMax, 60);
  EXPECT_EQ(shd.Module_IVProfile->NPtsEff, 0);
  EXPECT_FALSE(shd.ShadedCell_IVProfile);
  EXPECT_FALSE(shd.ShdSubModule_IVProfile[0]);
  EXPECT_FALSE(shd.ShdString_IVProfile);
  EXPECT_FALSE(shd.ConfigLists);
  EXPECT_EQ(shd.NCelS, 60);

  shd.CopyInstShd(m, msModLayout);
  EXPECT_TRUE(shd.ShadedCell_IVProfile && shd.ShdSubModule_IVProfile[4] && shd.ShdString_IVProfile &&
              shd.ShdArray_IVProfile && shd.ConfigLists);
  // Another mode leaves the lists of the first as they are.
  shd.ConfigLists->ShdModules_NInConfig.push_back(3);
  shd.CreatesProfiles(msArrCharact);
  ASSERT_TRUE(shd.ConfigLists);
  EXPECT_EQ(shd.ConfigLists->ShdModules_NInConfig.size(), 1u);
  EXPECT_EQ(shd.ModShdUse, msArrCharact);
}

TEST(PVModuleShdObject, ShadedCellsByCorners) {
  struct Case {
    int32_t nCelS, nDiode;
    int32_t cells[5];
  };
  const Case cases[] = {{60, 3, {0, 2, 7, 13, 20}}, {72, 3, {0, 2, 8, 16, 24}}, {15, 3, {0, 0, 2, 3, 5}},
                        {36, 0, {0, 4, 12, 24, 36}}};
  for (const Case& c : cases) {
    TPVModuleShd shd;
    shd.NCelS = c.nCelS;
    shd.NDiode = c.nDiode;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(shd.NCellsShd(k), c.cells[k]) << c.nCelS << "/" << c.nDiode << " k=" << k;
    EXPECT_EQ(shd.NCellsShd(5), 0);
    EXPECT_EQ(shd.NCellsShd(-1), 0);
  }
}

TEST(PVModuleShdObject, ConfigurationOrderAndLookups) {
  TPVModuleShd shd;
  shd.CreatesProfiles(msModLayout);
  EXPECT_EQ(shd.GetShdConfigIndex(TPVModuleShd::GetConfig_fromNSubModShd(1, 0, 0, 0, 0)), -1);
  // Configurations with 0, 2, 1 and again 1 shaded sub-modules, each inserted where the index says.
  const TNSubModShd configs[] = {TPVModuleShd::GetConfig_fromNSubModShd(3, 0, 0, 0, 0),
                                 TPVModuleShd::GetConfig_fromNSubModShd(1, 1, 1, 0, 0),
                                 TPVModuleShd::GetConfig_fromNSubModShd(2, 0, 0, 1, 0),
                                 TPVModuleShd::GetConfig_fromNSubModShd(2, 0, 0, 0, 1)};
  auto& list = shd.ConfigLists->ShdModules_ConfigNSubModShd;
  for (const TNSubModShd& c : configs)
    list.insert(list.begin() + shd.GetIndexForIncrNSubMod(c.NSubModShd()), c);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].NSubModShd(), 0);
  EXPECT_TRUE(list[1].IsEqual(configs[2]));  // the first with one shaded sub-module stays before the second
  EXPECT_TRUE(list[2].IsEqual(configs[3]));
  EXPECT_EQ(list[3].NSubModShd(), 2);
  EXPECT_EQ(shd.GetShdConfigIndex(configs[3]), 2);
  EXPECT_EQ(TPVModuleShd::GetNShdSubMod_FromConfig(configs[1], 2), 1);

  EXPECT_EQ(TPVModuleShd::GetNShdSubMod_FromConfig(uint64_t{0b1011}), 3);
  EXPECT_EQ(TPVModuleShd::GetNShdSubMod_FromConfig(static_cast<uint64_t>(int64_t{-2})), 63);
  EXPECT_TRUE(TPVModuleShd::IsListEqual({}, {}));
  EXPECT_FALSE(TPVModuleShd::IsListEqual({true}, {true, false}));
  EXPECT_TRUE(TPVModuleShd::IsListEqual({true, false}, {true, false}));
  // Bit sets go in signed order: a set with bit 63 comes first.
  auto& bits = shd.ConfigLists->ShdModules_ConfigShdBits;
  for (uint64_t b : {uint64_t{5}, uint64_t{1} << 63, uint64_t{2}}) bits.insert(bits.begin() + shd.GetIndexForShdBits(b), b);
  EXPECT_EQ(bits, (std::vector<uint64_t>{uint64_t{1} << 63, 2, 5}));
  EXPECT_EQ(shd.GetShdConfigIndex(uint64_t{5}), 2);
}

// A curve from (0 V, 8 A) down to zero current at 40 V.
void FillForward(TProfile& p, double x0) {
  p.Mode = 1;
  p.SetCapacity(8);
  const double xs[] = {x0, 10, 20, 30, 35, 38, 40};
  const double ys[] = {8, 7.95, 7.9, 7.5, 6, 3, 0};
  for (int k = 0; k < 7; ++k) p.AddPoint(xs[k], ys[k]);
  p.CompileE(1 | 8 | 16);
}

TEST(PVModuleShdDiode, DiodeSegmentOfTheModule) {
  TPVModuleShd shd;
  iv_testing::SetHandDiode(shd);
  TProfile p(1, 0);
  FillForward(p, 0);
  EXPECT_TRUE(shd.SetDiodePrf(&p).HasNoErrorOrWarning());
  ASSERT_GE(p.NPtsEff, 5);
  EXPECT_NEAR(p.P(2).X, -0.7, 1e-12);
  EXPECT_NEAR(p.P(2).Y, 8 + 0.7 / 300, 1e-9);
  EXPECT_NEAR(p.P(1).X, -0.7 - 0.01 * (27 - (8 + 0.7 / 300)), 1e-9);
  EXPECT_NEAR(p.P(1).Y, 27, 1e-12);
  EXPECT_EQ(p.P(3).X, 0);
  EXPECT_NEAR(shd.ResDiodePrf(&p), 0.01, 1e-9);
  EXPECT_NEAR(shd.IscFromPrf(&p), 8, 1e-9);

  // A module of 1.5 A: the step between the diode point and the knee stays below 4 A, no segment is seen.
  TPVModuleShd small;
  small.ISC = 1.5;
  small.Rshunt = 300;
  TProfile q(1, 0);
  FillForward(q, 0);
  q.MultTableC(1, 1.4 / 8, 0);
  small.SetDiodePrf(&q);
  EXPECT_EQ(small.ResDiodePrf(&q), 0);

  // Point 3 a tenth of a millivolt off 0 V: no segment.
  TProfile r(1, 0);
  r.Mode = 1;
  r.SetCapacity(5);
  for (auto [x, y] : {std::pair{-0.9, 27.0}, {-0.7, 8.0}, {0.0001, 8.0}, {10.0, 7.9}, {40.0, 0.0}}) r.AddPoint(x, y);
  r.CompileE(1 | 16);
  EXPECT_EQ(shd.ResDiodePrf(&r), 0);

  // A curve starting above 0 V gets no segment and a warning.
  TProfile s(1, 0);
  FillForward(s, 0.5);
  EXPECT_EQ(shd.SetDiodePrf(&s).ErrCode, ewPAN_SetDiodeNotNull);
  EXPECT_EQ(shd.ResDiodePrf(&s), 0);

  // A curve starting at -3 V is cut at 0 V (interpolated there) before the segment.
  TProfile t(1, 0);
  t.Mode = 1;
  t.SetCapacity(8);
  for (auto [x, y] : {std::pair{-3.0, 8.3}, {1.0, 7.9}, {10.0, 7.8}, {20.0, 7.6}, {30.0, 7.0}, {40.0, 0.0}})
    t.AddPoint(x, y);
  t.CompileE(1 | 16);
  EXPECT_TRUE(shd.SetDiodePrf(&t).HasNoErrorOrWarning());
  EXPECT_EQ(t.P(3).X, 0);
  EXPECT_NEAR(t.P(3).Y, 8.3 - 0.4 * 3 / 4, 1e-9);
}

TEST(PVModuleShdDiode, ReverseParabola) {
  TPVModuleShd shd;
  // On y = 0.01 x^2 - 0.1 x + 8 from -3 V: the points below 0 V are replaced by four points of the parabola
  // through the points at -2, -1 and 0 V.
  auto f = [](double x) { return 0.01 * x * x - 0.1 * x + 8; };
  TProfile p(1, 0);
  p.Mode = 1;
  p.SetCapacity(6);
  for (double x : {-3.0, -2.0, -1.0, 0.0, 0.5, 20.0}) p.AddPoint(x, x > 1 ? 0 : f(x));
  p.CompileE(1 | 16);
  EXPECT_TRUE(shd.SetRevCurve(&p, -40).HasNoErrorOrWarning());
  ASSERT_EQ(p.NPtsEff, 7);
  const double xs[] = {-40, -30, -20, -10, 0};
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(p.P(k + 1).X, xs[k], 1e-12);
    EXPECT_NEAR(p.P(k + 1).Y, f(xs[k]), 1e-9) << xs[k];
  }
  // Two points before 0 V, or none: unchanged.
  for (int before : {2, 0}) {
    TProfile q(1, 0);
    q.Mode = 1;
    q.SetCapacity(5);
    for (int k = before; k >= 1; --k) q.AddPoint(-k, f(-k));
    q.AddPoint(0, 8);
    q.AddPoint(0.5, 7);
    q.AddPoint(20, 0);
    q.CompileE(1 | 16);
    const int32_t n = q.NPtsEff;
    shd.SetRevCurve(&q, -40);
    EXPECT_EQ(q.NPtsEff, n) << before;
    EXPECT_EQ(q.P(1).X, before == 0 ? 0 : -before);
  }
}

}  // namespace
}  // namespace tarvik
