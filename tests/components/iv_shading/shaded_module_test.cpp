// A module with shaded cells given as SUB:CELLS:FRACTION: reading the shades, the module's curve against the lit
// module and hand figures, and its plot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "components/iv_shading/iv_shading_fixture.h"
#include "components/iv_shading/shaded_module.h"

namespace tarvik {
namespace {

TEST(SubModuleShades, ReadAndRefused) {
  struct Case {
    const char* text;
    bool ok;
    size_t count;
  };
  // A module of 3 sub-modules of 20 cells.
  const Case cases[] = {{"1:2:0.5", true, 1},      {"1:2:0.5,3:20:1", true, 2}, {" 2 : 1 : 0 ", true, 1},
                        {"", false, 0},            {"1:2", false, 0},           {"1:2:0.5:1", false, 0},
                        {"0:2:0.5", false, 0},     {"4:2:0.5", false, 0},       {"1.5:2:0.5", false, 0},
                        {"1:21:0.5", false, 0},    {"1:-1:0.5", false, 0},      {"1:2:1.5", false, 0},
                        {"1:2:x", false, 0},       {"1:2:0.5,1:3:0.2", false, 0}, {"1:2:0.5,", false, 0},
                        {"1:2:nan", false, 0}};
  for (const Case& c : cases) {
    std::vector<TSubModuleShade> shades;
    std::string why;
    EXPECT_EQ(ParseSubModuleShades(c.text, 3, 20, shades, why), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(shades.size(), c.count) << c.text;
    } else {
      EXPECT_FALSE(why.empty()) << c.text;
    }
  }
  std::vector<TSubModuleShade> shades;
  std::string why;
  ASSERT_TRUE(ParseSubModuleShades("3:20:1,1:2:0.25", 3, 20, shades, why));
  EXPECT_EQ(shades[0].SubModule, 3);
  EXPECT_EQ(shades[1].Cells, 2);
  EXPECT_EQ(shades[1].Fraction, 0.25);
}

// Sub-modules are summed as equal ones: a module whose cells in series do not divide among its diodes would lose
// the remaining cells (72 over 7 diodes: 7 x 10 = 70), and one without cells has no curve.
TEST(SubModuleShades, ModulesWhoseCellsShareEvenlyAmongTheirDiodes) {
  struct Case {
    int32_t nCelS, nDiode;
    bool ok;
  };
  const Case cases[] = {{60, 3, true}, {72, 3, true}, {36, 0, true}, {72, 7, false}, {3, 100, false}, {0, 3, false}};
  for (const Case& c : cases) {
    TPVModuleShd shd;
    shd.NCelS = c.nCelS;
    shd.NDiode = c.nDiode;
    std::string why;
    EXPECT_EQ(ShadeableModule(shd, why), c.ok) << c.nCelS << "/" << c.nDiode;
    EXPECT_EQ(why.empty(), c.ok) << why;
  }
}

class ShadedModule : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(iv_testing::MakeDemoShd(shd));
    ASSERT_TRUE(shd.SetMain_IVProfiles(1000, 1000, 25, 1, msModLayout).HasNoErrorOrWarning());
  }
  double PmaxOf(const std::vector<TSubModuleShade>& shades) {
    TProfile c(1, 60);
    EXPECT_TRUE(ShadedModuleCurve(shd, 1000, 25, shades, c).HasNoErrorOrWarning());
    return iv_testing::PmaxDense(c);
  }
  TPVModuleShd shd;
};

TEST_F(ShadedModule, ShadesCostPowerInOrder) {
  const double lit = PmaxOf({});
  // The demo module's datasheet: 330.1 W (three series sums of 60-point curves cost about 0.15 %).
  EXPECT_NEAR(lit, 330.1, 0.003 * 330.1);
  // A fraction of 0 is the lit module.
  EXPECT_NEAR(PmaxOf({{1, 5, 0.0}}), lit, 1e-9);
  const double halfCell = PmaxOf({{1, 1, 0.5}});
  const double fullCell = PmaxOf({{1, 1, 1.0}});
  const double twoSubs = PmaxOf({{1, 1, 1.0}, {2, 1, 1.0}});
  EXPECT_LT(halfCell, lit);
  EXPECT_LT(fullCell, halfCell);
  EXPECT_LT(twoSubs, fullCell);
  // A cell without light: its sub-module is bypassed, two thirds of the module's power are left (less the diode's
  // drop at the maximum power current, about 0.8 V x 9.7 A).
  EXPECT_NEAR(fullCell, 2.0 / 3.0 * lit - 0.8 * 9.7, 0.02 * lit);
  EXPECT_NEAR(twoSubs, 1.0 / 3.0 * lit - 2 * 0.8 * 9.7, 0.02 * lit);
}

TEST_F(ShadedModule, PlotShowsBothCurvesAndTheirMaxima) {
  const TCurveSetContent plot = ShadedModulePlotContent(shd, 1000, 25, {{1, 1, 0.5}});
  ASSERT_NE(plot.Channel(1), nullptr);
  ASSERT_NE(plot.Channel(2), nullptr);
  EXPECT_EQ(plot.Marks.size(), 2u);
  ASSERT_EQ(plot.Texts.size(), 2u);
  EXPECT_EQ(plot.Texts[0].Text.rfind("Pmpp = ", 0), 0u);
  EXPECT_EQ(plot.Texts[1].Text.rfind("Pmpp1 = ", 0), 0u);
  EXPECT_EQ(plot.ColumnLines.back(), "Sub-module 1: 1 cells at 50 %");
  EXPECT_NEAR(plot.AxisX.ValMax, 1.05 * 40.9, 0.01 * 40.9);
}

// The curve against a dense reference made from the one-diode model alone: below the shaded cell's current every
// cell works forward and the module's voltage is the sum of its cells' (a cell's voltage is the module's at that
// current over its 60 cells); above it the shaded cell goes into reverse (its sub-module still gives current at
// 0 V, some 0.7 A more: the lit cells' voltage drives the shaded one's reverse characteristic), and past that
// the sub-module is bypassed, its diode at its threshold.
TEST_F(ShadedModule, OneHalfLitCellAgainstTheCellsSummedByHand) {
  const double g = 1000, t = 25;
  const int32_t nSub = 20;
  auto vCell = [&](double glob, double i) { return shd.CaractV(glob, t, i, 1, 1e-7) / 60; };
  TProfile c(1, 60);
  ASSERT_TRUE(ShadedModuleCurve(shd, g, t, {{1, 1, 0.5}}, c).HasNoErrorOrWarning());
  const double iscHalf = shd.CaractI(500, t, 0, 1, 1e-7);
  const double isc = shd.CaractI(g, t, 0, 1, 1e-7);
  const double voc = shd.CaractV(g, t, 0, 1, 1e-7);
  double pRef = 0, vRef = 0;
  for (int k = 1; k < 2000; ++k) {
    const double i = isc * k / 2000;
    double v = 0;
    if (i < iscHalf) {
      v = 2 * nSub * vCell(g, i) + (nSub - 1) * vCell(g, i) + vCell(500, i);
      if (k % 50 == 0 && i < 0.97 * iscHalf) {
        EXPECT_NEAR(iv_testing::VoltageAtI(c, i), v, 0.004 * voc) << i;
      }
    } else {
      v = 2 * nSub * vCell(g, i) + shd.VRevDiode;
      if (k % 50 == 0 && i > 1.2 * iscHalf && i < 0.97 * isc) {
        EXPECT_NEAR(iv_testing::VoltageAtI(c, i), v, 0.15) << i;
      }
    }
    if (i * v > pRef) {
      pRef = i * v;
      vRef = v;
    }
  }
  // The highest maximum: the two lit sub-modules with the third bypassed, at about 2/3 of the module's voltage.
  const TShadedCurveFigures f = ShadedCurveFigures(c);
  EXPECT_NEAR(f.Pmpp, pRef, 0.005 * pRef);
  EXPECT_NEAR(f.Vmpp, vRef, 0.02 * vRef);
  EXPECT_NEAR(f.Pmpp, f.Vmpp * f.Impp, 1e-9 * f.Pmpp);
  EXPECT_NEAR(f.Isc, isc, 0.003 * isc);
  EXPECT_NEAR(f.Voc, voc, 0.002 * voc);
  EXPECT_GE(iv_testing::PowerMaxima(c), 2);
}

// Unshaded sub-modules summed give the module: its open-circuit voltage and maximum power within 0.1 %.
TEST_F(ShadedModule, LitSubModulesSumToTheModel) {
  TProfile c(1, 60);
  ASSERT_TRUE(ShadedModuleCurve(shd, 1000, 25, {}, c).HasNoErrorOrWarning());
  const TShadedCurveFigures f = ShadedCurveFigures(c);
  const double voc = shd.CaractV(1000, 25, 0, 1, 1e-7);
  const double pmpp = shd.PMaxPV(1000, 25, 1, 1e-7);
  EXPECT_NEAR(f.Voc, voc, 0.001 * voc);
  EXPECT_NEAR(f.Pmpp, pmpp, 0.001 * pmpp);
  EXPECT_NEAR(f.Isc, shd.CaractI(1000, 25, 0, 1, 1e-7), 0.001 * 10.3);
  EXPECT_FALSE(AnyShadeCosts({{1, 5, 0.0}, {2, 0, 0.7}}));
  EXPECT_TRUE(AnyShadeCosts({{1, 5, 0.0}, {2, 1, 0.7}}));
}

// A string of modules, the shade on the first: at each current its voltage is the shaded module's plus the lit
// modules' (voltages add at equal current).
TEST_F(ShadedModule, StringAddsTheLitModulesVoltages) {
  TProfile shaded(1, 60), lit(1, 60), str(1, 60);
  ASSERT_TRUE(ShadedModuleCurve(shd, 1000, 25, {{2, 3, 0.8}}, shaded).HasNoErrorOrWarning());
  ASSERT_TRUE(ShadedModuleCurve(shd, 1000, 25, {}, lit).HasNoErrorOrWarning());
  ASSERT_TRUE(ShadedStringCurve(shd, 1000, 25, {{2, 3, 0.8}}, 5, str).HasNoErrorOrWarning());
  for (double i : {1.0, 4.0, 7.0, 9.0, 9.8})
    EXPECT_NEAR(iv_testing::VoltageAtI(str, i), iv_testing::VoltageAtI(shaded, i) + 4 * iv_testing::VoltageAtI(lit, i),
                0.004 * 5 * 40.9)
        << i;
  EXPECT_NEAR(ShadedCurveFigures(str).Isc, ShadedCurveFigures(lit).Isc, 0.002 * 10.3);
  EXPECT_LT(ShadedCurveFigures(str).Pmpp, 5 * ShadedCurveFigures(lit).Pmpp);
}

// A module file that puts its cells two in parallel (outside twin layouts) has the same shaded curve: every cell
// curve is made for the whole module current, the shaded ones as the lit ones.
TEST_F(ShadedModule, CellsInParallelOutsideTwinLayoutsChangeNothing) {
  const double one = PmaxOf({{1, 2, 0.6}});
  TPVModuleShd two;
  ASSERT_TRUE(iv_testing::MakeDemoShd(two));
  two.NCelP = 2;
  ASSERT_TRUE(two.SetMain_IVProfiles(1000, 1000, 25, 1, msModLayout).HasNoErrorOrWarning());
  TProfile c(1, 60);
  ASSERT_TRUE(ShadedModuleCurve(two, 1000, 25, {{1, 2, 0.6}}, c).HasNoErrorOrWarning());
  EXPECT_NEAR(iv_testing::PmaxDense(c), one, 1e-6 * one);
}

// A module file without the linear coefficient of the cells' reverse characteristic: a dark cell still drives its
// sub-module into its bypass diode (the coefficient's default, not the undefined value read as 10 A/V).
TEST(ShadedModuleFile, UndefinedReverseCoefficientTakesTheDefault) {
  TPVModule m;
  ASSERT_TRUE(iv_testing::ReadDemoModule(m));
  ASSERT_TRUE(IsPVUndef(m.BRev));
  TPVModuleShd shd;
  shd.CopyInstShd(m, msModLayout);
  ASSERT_TRUE(shd.SetMain_IVProfiles(1000, 1000, 25, 1, msModLayout).HasNoErrorOrWarning());
  TProfile lit(1, 60), dark(1, 60);
  ASSERT_TRUE(ShadedModuleCurve(shd, 1000, 25, {}, lit).HasNoErrorOrWarning());
  ASSERT_TRUE(ShadedModuleCurve(shd, 1000, 25, {{1, 1, 1.0}}, dark).HasNoErrorOrWarning());
  const double p = ShadedCurveFigures(lit).Pmpp;
  EXPECT_NEAR(ShadedCurveFigures(dark).Pmpp, 2.0 / 3.0 * p - 0.8 * 9.7, 0.02 * p);
}

// A twin module of half-cells: each sub-module is two halves in parallel behind one diode, the halves given as 1
// to 3 (first) and 4 to 6 (second). A dark half leaves its sub-module the other half's current: below it the module
// works with that half carrying the whole current (its cells' voltage at twice the current of a full cell), above
// it the sub-module is bypassed.
TEST(ShadedTwinModule, DarkHalfAgainstHandFigures) {
  TPVModuleShd shd;
  ASSERT_TRUE(iv_testing::MakeDemoShd(shd));
  shd.SubModLayout = slTwinHalfCells;
  shd.NCelP = 2;
  ASSERT_EQ(ShadeSubModuleCount(shd), 6);
  ASSERT_TRUE(shd.SetMain_IVProfiles(1000, 1000, 25, 1, msModLayout).HasNoErrorOrWarning());
  TProfile lit(1, 60), half(1, 60);
  ASSERT_TRUE(ShadedModuleCurve(shd, 1000, 25, {}, lit).HasNoErrorOrWarning());
  ASSERT_TRUE(ShadedModuleCurve(shd, 1000, 25, {{4, 20, 1.0}}, half).HasNoErrorOrWarning());
  const double isc = shd.CaractI(1000, 25, 0, 1, 1e-7);
  const double pmpp = shd.PMaxPV(1000, 25, 1, 1e-7);
  EXPECT_NEAR(ShadedCurveFigures(lit).Pmpp, pmpp, 0.003 * pmpp);
  auto vSub = [&](double i) { return shd.CaractV(1000, 25, i, 1, 1e-7) / 3; };
  // The pair's voltage at a current: the lit half and the dark one (1 W/m²) at one voltage, each half of a
  // sub-module of the module at that voltage, found by bisection.
  auto vPair = [&](double i) {
    double lo = 0, hi = 15;
    for (int n = 0; n < 60; ++n) {
      const double v = (lo + hi) / 2;
      const double cur = (shd.CaractI(1000, 25, 3 * v, 1, 1e-9) + shd.CaractI(1, 25, 3 * v, 1, 1e-9)) / 2;
      (cur > i ? lo : hi) = v;
    }
    return lo;
  };
  double pRef = 0;
  for (int k = 1; k < 1000; ++k) {
    const double i = isc * k / 1000;
    const double v = i < isc / 2 ? 2 * vSub(i) + vPair(i) : 2 * vSub(i) + shd.VRevDiode;
    pRef = std::max(pRef, i * v);
  }
  EXPECT_NEAR(ShadedCurveFigures(half).Pmpp, pRef, 0.01 * pRef);
  // The module's bypass diodes, one per pair of halves, each at its diode point carrying 3 Isc as in a plain
  // module (not twice that for the two halves).
  EXPECT_NEAR(half.P(1).Y, 3 * shd.ISC, 1e-9);
  EXPECT_NEAR(lit.P(1).Y, 3 * shd.ISC, 1e-9);
  for (double share : {0.1, 0.2, 0.3, 0.45})
    EXPECT_NEAR(iv_testing::VoltageAtI(half, share * isc), 2 * vSub(share * isc) + vPair(share * isc), 0.02 * 40.9)
        << share;
}

// An independent solution of a shaded module, cell by cell: each cell the one-diode circuit with the module's
// fitted parameters shared among its cells in series (photocurrent, saturation current, ideality, series and
// shunt resistance, the shunt growing at low light by its exponential law), at the reference temperature; a cell
// driven beyond its photocurrent simply goes on along that circuit (its shunt takes the excess); the cells of a
// sub-module in series (voltages added at one current), each sub-module behind its bypass diode (a threshold and
// a resistance), the sub-modules in series. Voc is the module's voltage at zero current, Isc its current at 0 V
// and Pmpp the highest power along the curve.
class TCellByCellModule {
 public:
  explicit TCellByCellModule(const TPVModule& m)
      : fIph(m.IPhRef), fI0(m.I0Ref * 1e-9), fGRef(m.GRef), fNCells(m.NCelS), fNSub(std::max<int32_t>(m.NDiode, 1)),
        fRs(m.Rserie / m.NCelS), fVRev(m.VRevDiode), fRDiode(m.RDiode) {
    fNVt = m.Gamma * 1.380649e-23 * (m.TRef + 273.15) / 1.602176634e-19;
    // The shunt's exponential law at low light: Rsh(G) = base + (Rsh0 - base) exp(-k G / GRef), equal to Rsh at GRef.
    fRsh0 = m.RShunt_0;
    fRshK = m.RShuntExp;
    fRshBase = (m.Rshunt - m.RShunt_0 * std::exp(-fRshK)) / (1 - std::exp(-fRshK));
    if (!(fRshK > 1.1 && fRsh0 > m.Rshunt)) fRshBase = fRsh0 = m.Rshunt;
  }
  // Sub-module aSub (from 1) has aCells cells at aGShd, every other cell of the module at aG.
  void Shade(double aG, int32_t aSub, int32_t aCells, double aGShd) {
    fG = aG;
    fSub = aSub;
    fCells = aCells;
    fGShd = aGShd;
  }
  double ModuleVoltage(double aI) const {
    const int32_t perSub = fNCells / fNSub;
    double v = 0;
    for (int32_t s = 1; s <= fNSub; ++s) {
      const int32_t dark = s == fSub ? fCells : 0;
      const double cells = (perSub - dark) * CellVoltage(fG, aI) + (dark > 0 ? dark * CellVoltage(fGShd, aI) : 0.0);
      v += std::max(cells, fVRev - fRDiode * aI);
    }
    return v;
  }
  double Voc() const { return ModuleVoltage(0); }
  double Isc() const {
    double lo = 0, hi = 2 * fIph * fG / fGRef;
    for (int n = 0; n < 80; ++n) (ModuleVoltage((lo + hi) / 2) > 0 ? lo : hi) = (lo + hi) / 2;
    return lo;
  }
  double Pmpp() const {
    const double isc = Isc();
    const int n = 3000;
    int best = 0;
    double pBest = 0;
    for (int k = 1; k < n; ++k) {
      const double i = isc * k / n, p = i * ModuleVoltage(i);
      if (p > pBest) {
        pBest = p;
        best = k;
      }
    }
    // The top between the grid's neighbours, by golden sections.
    double a = isc * (best - 1) / n, b = isc * (best + 1) / n;
    const double r = (std::sqrt(5.0) - 1) / 2;
    for (int it = 0; it < 60; ++it) {
      const double c = b - r * (b - a), d = a + r * (b - a);
      if (c * ModuleVoltage(c) > d * ModuleVoltage(d))
        b = d;
      else
        a = c;
    }
    return std::max(pBest, a * ModuleVoltage(a));
  }

 private:
  // The voltage of one cell at current aI and irradiance aG: the one-diode equation, decreasing in V, by bisection.
  double CellVoltage(double aG, double aI) const {
    const double iph = fIph * aG / fGRef;
    const double rsh = (fRshBase + (fRsh0 - fRshBase) * std::exp(-fRshK * aG / fGRef)) / fNCells;
    auto current = [&](double v) {
      const double vd = v + aI * fRs;
      return iph - fI0 * std::expm1(vd / fNVt) - vd / rsh;
    };
    double lo = -2000, hi = 1.5;
    for (int n = 0; n < 100; ++n) (current((lo + hi) / 2) > aI ? lo : hi) = (lo + hi) / 2;
    return lo;
  }
  double fIph, fI0, fGRef;
  int32_t fNCells, fNSub;
  double fRs, fVRev, fRDiode, fNVt = 0, fRsh0 = 0, fRshK = 0, fRshBase = 0;
  double fG = 1000, fGShd = 1000;
  int32_t fSub = 0, fCells = 0;
};

// The demo's 400 W module (72 cells, three bypass diodes) at 1000 W/m² and 25 °C, one cell or all 24 cells of its
// first sub-module losing 0, 50, 99 or 100 % of the light (the program's dark cell keeps 1 W/m²), its curve built
// on 20 to 80 points: Voc, Isc and Pmpp against the module solved cell by cell. A dark sub-module drops to its
// cells' low-light voltage at zero current (24 cells at 1 W/m²: some 7.5 V where the lit ones give 16.5), and
// falls below it, into its bypass diode, as soon as the current exceeds their photocurrent.
TEST(ShadedModuleCells, FiguresAgainstTheModuleSolvedCellByCell) {
  TPVModule m;
  ASSERT_TRUE(iv_testing::ReadDemoModule(m, "Tarvik_TarvikDemo400M.pan"));
  TCellByCellModule cells(m);
  // The cell model reproduces the datasheet: Voc 49.6 V, Isc 10.35 A, 400 W.
  cells.Shade(1000, 0, 0, 1000);
  ASSERT_NEAR(cells.Voc(), 49.6, 0.003 * 49.6);
  ASSERT_NEAR(cells.Isc(), 10.35, 0.003 * 10.35);
  ASSERT_NEAR(cells.Pmpp(), 400, 0.005 * 400);
  struct Case {
    int32_t cells;
    double fraction;
  };
  const Case cases[] = {{1, 0.0}, {1, 0.5}, {1, 0.99}, {1, 1.0}, {24, 0.0}, {24, 0.5}, {24, 0.99}, {24, 1.0}};
  for (const Case& c : cases) {
    cells.Shade(1000, 1, c.cells, std::max(1000 * (1 - c.fraction), 1.0));
    const double voc = cells.Voc(), isc = cells.Isc(), pmpp = cells.Pmpp();
    for (int32_t points : {20, 60, 80}) {
      TPVModuleShd shd;
      shd.Npoints = points;
      shd.CopyInstShd(m, msModLayout);
      ASSERT_TRUE(shd.SetMain_IVProfiles(1000, 1000, 25, 1, msModLayout).HasNoErrorOrWarning());
      TProfile curve(1, points);
      ASSERT_TRUE(ShadedModuleCurve(shd, 1000, 25, {{1, c.cells, c.fraction}}, curve).HasNoErrorOrWarning());
      const TShadedCurveFigures f = ShadedCurveFigures(curve);
      const std::string what = std::to_string(c.cells) + " cells at " + std::to_string(c.fraction) + ", " +
                               std::to_string(points) + " points";
      EXPECT_NEAR(f.Voc, voc, 0.005 * voc) << what;
      EXPECT_NEAR(f.Isc, isc, 0.005 * isc) << what;
      EXPECT_NEAR(f.Pmpp, pmpp, 0.01 * pmpp) << what;
    }
  }
}

}  // namespace
}  // namespace tarvik
