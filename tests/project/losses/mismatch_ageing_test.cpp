// Mismatch by I-V summation and module ageing, on the demo 400 W module.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <thread>
#include <vector>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "components/test_modules.h"
#include "base/environment/params.h"
#include "project/array/array_fakes.h"
#include "project/array/main_array.h"
#include "project/losses/ageing.h"
#include "project/losses/mismatch.h"
#include "../../common/temp_folder.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

const TPVModule& DemoModule() {
  static TPVModule* m = [] {
    auto* mod = new TPVModule();
    TDOSStr s(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan", dosRead);
    mod->Read(s);
    if (!mod->IsValidModel()) mod->SetFullModele();
    return mod;
  }();
  return *m;
}

void SetUpStudy(TMismatch& m, int32_t nSerie, int32_t nParall) {
  m.SetPVModule(&DemoModule());
  m.NSerieM = nSerie;
  m.NParallM = nParall;
  m.GlobInc = 1000;
  m.TempPann = 25;
}

// A study made on a PV array takes its selected sub-array's module and mean layout, the strings held to 20, at the
// operating temperature of the hidden parameters.
TEST(Mismatch, AStudyOnAnArrayTakesItsDesign) {
  TParams saved;
  saved.CopyInst(GlobalParams());
  struct TRestore {
    const TParams& From;
    ~TRestore() { SetGlobalParams(From); }
  } restore{saved};
  TParams changed;
  changed.CopyInst(saved);
  changed.Add(pi_TempOper, 45);
  changed.SetVal(pi_TempOper, 45);
  SetGlobalParams(changed);

  testing::FakeArrayVariant v;
  v.System = std::make_unique<TSysteme>();
  TMainArray a(&v);
  for (const auto& [nStr, expected] : {std::pair{30, 20}, std::pair{7, 7}}) {
    TMainArray array(&v);
    testing::AddModuleSubArray(array, "M", 250, 12, nStr);
    const TMismatch m(&array, 50);
    EXPECT_DOUBLE_EQ(m.TempPann, 45);
    ASSERT_TRUE(m.PVModule);
    EXPECT_EQ(m.NSerieM, 12);
    EXPECT_EQ(m.NParallM, expected) << nStr;
  }
  // Without a module the study keeps its own layout; the strings stay within 20 all the same.
  const TMismatch none(&a, 50);
  EXPECT_FALSE(none.PVModule);
  EXPECT_EQ(none.NParallM, 10);
}

TEST(Mismatch, IdenticalModulesLoseOnlyTheCurveResolution) {
  ASSERT_TRUE(DemoModule().IsValidModel());
  TMismatch m(nullptr, 50);
  SetUpStudy(m, 6, 3);
  const double p = m.GlobalPResult(false);
  // 6 x 3 demo modules at STC: 18 x 400 W.
  EXPECT_NEAR(m.PMaxNom, 18 * 400, 18 * 400 * 0.005);
  EXPECT_NEAR(p, m.PMaxNom, m.PMaxNom * 0.01);
  EXPECT_LE(p, m.PMaxNom * 1.001);
}

TEST(Mismatch, DispersionCostsPowerAndDrawsAreReproducible) {
  TMismatch a(nullptr, 50), b(nullptr, 50);
  for (TMismatch* m : {&a, &b}) {
    SetUpStudy(*m, 10, 4);
    m->InitPVModuleCurves();
    m->ISCRMS = 0.05 * m->ISCEff;
    m->VocRMS = 0.02 * m->VocEff;
    m->Seed = 42;
    m->Reseed();
  }
  TMismatch ideal(nullptr, 50);
  SetUpStudy(ideal, 10, 4);
  const double pIdeal = ideal.GlobalPResult(false);
  const double pa = a.GlobalPResult(false), pb = b.GlobalPResult(false);
  EXPECT_EQ(pa, pb);
  EXPECT_LT(pa, pIdeal);
  EXPECT_GT(pa, pIdeal * 0.9);
  b.Seed = 43;
  b.Reseed();
  EXPECT_NE(b.GlobalPResult(false), pa);
}

// A string curve too short to interpolate adds no current, and the developer's log says which string it was.
TEST(Mismatch, StringCurveTooShortIsLogged) {
  const bool debug = RuntimeEnv().Debug;
  RuntimeEnv().Debug = true;
  test::TTempFolder logDir;
  SetGlobalLog(std::make_unique<TLogFile>(logDir.Dir(), 16, 20, 5, 5));
  TMismatch m(nullptr, 50);
  m.NSerieM = 2;
  m.VocEff = 40;
  TIVCurve serie, champ;
  serie.X = {10};
  serie.Y = {5};
  m.AddModSerieTo(1, serie, champ);
  std::stringstream log;
  log << std::ifstream(GlobalLogFileName()).rdbuf();
  CloseGlobalLog();
  RuntimeEnv().Debug = debug;
  EXPECT_NE(log.str().find("Error in CaractSerie.Compile"), std::string::npos) << log.str();
  // The string number, then the string curve's points on lines of their own.
  const size_t at = log.str().find("aNoParall=1");
  ASSERT_NE(at, std::string::npos) << log.str();
  EXPECT_TRUE(log.str()[at + 11] == '\r' || log.str()[at + 11] == '\n') << log.str();
  EXPECT_NE(log.str().find("CaractSerie = 1 points"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("10; 5"), std::string::npos) << log.str();
  ASSERT_EQ(champ.Size(), 50);
  EXPECT_EQ(champ.Y[10], 0);
}

TEST(Mismatch, UniformFactorsStayWithinTheirHalfWidth) {
  TMismatch m(nullptr, 50);
  SetUpStudy(m, 10, 10);
  m.InitPVModuleCurves();
  m.DistribType = 2;
  m.ISCRMS = 0.05 * m.ISCEff;
  m.GlobalPResult(true);
  ASSERT_EQ(m.CorrISC.size(), 100u);
  for (double f : m.CorrISC) {
    EXPECT_GE(f, 0.95 - 1e-12);
    EXPECT_LT(f, 1.05 + 1e-12);
  }
  for (double f : m.CorrVoc) EXPECT_EQ(f, 1.0);
}

// A module is studied with its bypass diodes (one given to a module that has none); a cell has none of its own, so
// its reverse curve is the module's without diodes, and the module keeps its diodes after.
TEST(Mismatch, CellsAreStudiedWithoutBypassDiodesAndModulesWithOneAtLeast) {
  for (const int32_t diodes : {0, 1, 3}) {
    SCOPED_TRACE(diodes);
    TPVModule module;
    module.CopyInst(DemoModule());
    module.NDiode = diodes;
    TMismatch cells(nullptr, 50);
    SetUpStudy(cells, 60, 1);
    cells.SetPVModule(&module);
    cells.CellsGr = true;
    ASSERT_TRUE(cells.InitPVModuleCurves().HasNoFatalError());
    EXPECT_EQ(cells.PVModule->NDiode, diodes);
    TPVModule m;
    m.CopyInst(module);
    m.NDiode = 0;
    if (!m.IsValidModel()) m.SetFullModele();
    const double reverse = m.CaractI(1000, 25, -1.0, 1, 1e-6) / std::max<int32_t>(m.NCelP, 1);
    ASSERT_GT(cells.CaractI_VPann.Size(), 2);
    EXPECT_NEAR(cells.CaractI_VPann.X[0], -1.0 / m.NCelS, 1e-12);
    EXPECT_NEAR(cells.CaractI_VPann.Y[0], reverse, 1e-6 * reverse);
    TMismatch modules(nullptr, 50);
    SetUpStudy(modules, 2, 1);
    modules.SetPVModule(&module);
    ASSERT_TRUE(modules.InitPVModuleCurves().HasNoFatalError());
    EXPECT_EQ(modules.PVModule->NDiode, std::max(diodes, 1));
  }
}

TEST(Mismatch, SortedModulesPutTheWeakestInTheFirstString) {
  TMismatch m(nullptr, 50);
  SetUpStudy(m, 3, 2);
  m.InitPVModuleCurves();
  m.ISCRMS = 0.05 * m.ISCEff;
  m.PannTries = true;
  m.GlobalPResult(true);
  const double firstMax = std::max({m.CorrISC[0], m.CorrISC[1], m.CorrISC[2]});
  const double secondMin = std::min({m.CorrISC[3], m.CorrISC[4], m.CorrISC[5]});
  EXPECT_LE(firstMax, secondMin);
}

// The study checks the module's electrical definition before it builds the curves, and only that: a module
// without sizes is no fault for it, a current coefficient out of range is, a model not built yet is not.
TEST(Mismatch, ModuleCurvesStartFromTheModulesElectricalCheck) {
  struct TCase {
    const char* What;
    bool NoSizes;
    bool HugeMuISC;
    bool JustFilled;
    TErrorCode Expected;
  };
  for (const TCase& c : {TCase{"sizes missing", true, false, false, ecNone},
                         TCase{"Isc coefficient too high", false, true, false, ewPAN_muISC_TooHigh},
                         TCase{"model not built yet", false, false, true, ecNone}}) {
    SCOPED_TRACE(c.What);
    TPVModule module;
    if (c.JustFilled) {
      testing_modules::Fill400WpModule(module);
      ASSERT_FALSE(module.IsValidModel());
    } else {
      module.CopyInst(DemoModule());
    }
    if (c.NoSizes && module.Commercial) module.Commercial->Largeur = module.Commercial->Hauteur = 0;
    if (c.HugeMuISC) module.MuISC = module.ISC * 10.0;  // 1 %/°C of Isc
    TMismatch m(nullptr, 50);
    SetUpStudy(m, 2, 1);
    m.SetPVModule(&module);
    const tErrorRec rec = m.InitPVModuleCurves();
    EXPECT_EQ(rec.ErrCode, c.Expected);
    EXPECT_GT(m.ISCEff, 0.0);
  }
}

TEST(Mismatch, StringCurrentGrid) {
  TMismatch m(nullptr, 50);
  SetUpStudy(m, 2, 1);
  m.GlobalPResult(true);
  m.AddModule(1, 1);
  ASSERT_EQ(m.CaractSerie.Size(), 50);
  EXPECT_NEAR(m.CaractSerie.Y[0], 1.005 * m.ISCEff * m.CorrISCMax, 1e-9);
  EXPECT_NEAR(m.CaractSerie.Y[39], m.IMaxMod * m.CorrISCMin, 1e-9);
  EXPECT_EQ(m.CaractSerie.Y[49], 0.0);
}

// The module voltage found from the last segment is the bisection's to the last bit: along falling currents as a
// string sums them, after a jump back up, on a plateau of equal currents, and at both ends; a curve whose current
// rises somewhere is not taken for a falling one.
TEST(Mismatch, ModuleVoltageFromTheLastSegmentIsTheBisections) {
  TMismatch m(nullptr, 50);
  SetUpStudy(m, 2, 1);
  m.GlobalPResult(true);
  ASSERT_GT(m.CaractI_VPann.Size(), 100);
  ASSERT_TRUE(m.ModuleCurveFalls());
  const double isc = m.CaractI_VPann.Y.front();
  int32_t seg = 0;
  std::vector<double> currents;
  for (int k = 0; k <= 60; ++k) currents.push_back(isc * (1.01 - k / 59.0));
  currents.push_back(0.9 * isc);  // back up the curve
  currents.push_back(0.2 * isc);
  for (const double i : currents) EXPECT_EQ(m.ModuleVoltageNear(i, true, seg), m.ModuleVoltage(i)) << i;

  // A plateau: the segment after its last point, whichever search.
  m.CaractI_VPann.X = {0, 10, 20, 30, 40};
  m.CaractI_VPann.Y = {5, 4, 4, 3, 0};
  ASSERT_TRUE(m.ModuleCurveFalls());
  seg = 3;
  EXPECT_EQ(m.ModuleVoltageNear(4.0, true, seg), 20.0);
  EXPECT_EQ(m.ModuleVoltage(4.0), 20.0);
  EXPECT_EQ(m.ModuleVoltageNear(1.5, true, seg), 35.0);
  m.CaractI_VPann.Y = {5, 4, 4.5, 3, 0};
  EXPECT_FALSE(m.ModuleCurveFalls());
}

TEST(Ageing, BasicDegradationCurves) {
  TAgeing a;
  a.ModuleDegradFactor = 0.4;
  a.ProgressMode = 1;
  a.CreateAlldata(1);
  ASSERT_TRUE(a.AgeingLossPure);
  ASSERT_EQ(a.AgeingLossPure->NPtsEff, 7);
  EXPECT_DOUBLE_EQ(a.AgeingLossPure->P(2).X, 5);
  EXPECT_NEAR(a.AgeingLossPure->P(2).Y, 2, 1e-12);
  EXPECT_NEAR(a.AgeingLossPure->P(7).Y, 12, 1e-12);
  EXPECT_NEAR(a.GetDegradLossModule(10), 3.8, 1e-12);
  a.ProgressMode = 2;
  a.CreateAlldata(1);
  EXPECT_NEAR(a.AgeingLossPure->P(2).Y, (1 - std::pow(0.996, 5)) * 100, 1e-9);  // 1.9841
  EXPECT_NEAR(a.AgeingLossPure->P(2).Y, 1.9841, 1e-4);
}

TEST(Ageing, RateFromAFinalValueAndWarranty) {
  TAgeing a;
  a.ModuleDegradFactor = 0.4;
  a.CreateAlldata(1);
  a.SetModuleDegradFactorFromFinalvalue(20, 25);
  EXPECT_NEAR(a.ModuleDegradFactor, 0.8, 1e-9);
  EXPECT_NEAR(a.ModuleWarrLinear(2), 91, 1e-9);
  a.ModuleYearWarr[1] = 20;
  EXPECT_EQ(a.ModuleWarrLinear(2), 98);
  EXPECT_EQ(a.ModuleWarrLinear(4), 98);
}

TEST(Ageing, MismatchEvolutionIsReproducibleAndGrows) {
  TAgeing a, b;
  for (TAgeing* g : {&a, &b}) {
    g->SetPVModule(&DemoModule());
    g->NSerieM = 8;
    g->NParallM = 4;
    g->RandomSeed = 7;
    g->CreateAlldata(3);
  }
  ASSERT_TRUE(a.AgeingLossAver);
  EXPECT_GT(a.NCurvesRandom, 0);
  EXPECT_EQ(a.NCurvesRandom, b.NCurvesRandom);
  for (int32_t k = 1; k <= a.AgeingLossAver->NPtsEff; ++k)
    EXPECT_EQ(a.AgeingLossAver->P(k).Y, b.AgeingLossAver->P(k).Y);
  // Year 0 has no dispersion: only the curve resolution; the loss grows with the spread of the rates.
  const double y0 = a.AgeingLossAver->P(1).Y, y30 = a.AgeingLossAver->P(7).Y;
  EXPECT_LT(std::fabs(y0), 1.0);
  EXPECT_GT(y30, y0 + 0.1);
  EXPECT_GT(a.GetDegradLossTotal(30), a.GetDegradLossModule(30));
}

// The curves summed side by side (here on threads, last curve first) are those of the summation in order, bit
// for bit.
TEST(Ageing, CurvesSummedSideBySideAreTheSequentialOnes) {
  TAgeing seq, par;
  std::atomic<int> handed{0};
  par.ParallelFor = [&handed](int32_t aCount, const std::function<void(int32_t)>& aWork) {
    handed += aCount;
    std::vector<std::thread> threads;
    for (int32_t c = aCount - 1; c >= 0; --c) threads.emplace_back([&aWork, c] { aWork(c); });
    for (std::thread& t : threads) t.join();
  };
  for (TAgeing* g : {&seq, &par}) {
    g->SetPVModule(&DemoModule());
    g->NSerieM = 8;
    g->NParallM = 4;
    g->RandomSeed = 11;
    g->CreateAlldata(3);
  }
  ASSERT_GT(seq.NCurvesRandom, 2);
  EXPECT_EQ(handed.load(), par.NCurvesRandom);
  ASSERT_EQ(par.NCurvesRandom, seq.NCurvesRandom);
  for (int32_t c = 0; c < seq.NCurvesRandom; ++c) {
    const TProfile &a = *seq.AgeingLossEvol[static_cast<size_t>(c)], &b = *par.AgeingLossEvol[static_cast<size_t>(c)];
    ASSERT_EQ(a.NPtsEff, b.NPtsEff);
    for (int32_t k = 1; k <= a.NPtsEff; ++k) EXPECT_EQ(a.P(k).Y, b.P(k).Y) << "curve " << c << " point " << k;
  }
  // Curves of their own draws: not all alike.
  EXPECT_NE(seq.AgeingLossEvol[0]->P(7).Y, seq.AgeingLossEvol[1]->P(7).Y);
  for (int32_t k = 1; k <= seq.AgeingLossAver->NPtsEff; ++k) {
    EXPECT_EQ(seq.AgeingLossAver->P(k).Y, par.AgeingLossAver->P(k).Y);
    EXPECT_EQ(seq.AgeingLossSigma->P(k).Y, par.AgeingLossSigma->P(k).Y);
  }
}

TEST(Ageing, NoDispersionGivesAFlatMismatchCurve) {
  TAgeing a;
  a.SetPVModule(&DemoModule());
  a.NSerieM = 4;
  a.NParallM = 2;
  a.ModulesRMSYearISC = 0;
  a.ModulesRMSYearVoc = 0;
  a.CreateAlldata(3);
  ASSERT_TRUE(a.AgeingLossSigma);
  for (int32_t k = 2; k <= a.AgeingLossAver->NPtsEff; ++k) {
    EXPECT_NEAR(a.AgeingLossAver->P(k).Y, a.AgeingLossAver->P(1).Y, 1e-9);
    EXPECT_NEAR(a.AgeingLossSigma->P(k).Y, 0, 1e-6);
  }
}

// The yearly mismatch loss is read in the middle of the year on the mean curve, linear between its points.
TEST(Ageing, MismatchLossOfAYear) {
  TAgeing a;
  EXPECT_EQ(a.GetDegradLossMismatch(3), 0.0) << "no curve yet";
  a.AgeingLossAver = std::make_unique<TProfile>(3);
  a.AgeingLossAver->AddPoint(0, 0.5);
  a.AgeingLossAver->AddPoint(5, 1.5);
  a.AgeingLossAver->AddPoint(10, 2.5);
  const struct {
    int32_t year;
    double loss;
  } cases[] = {{1, 0.6}, {3, 1.0}, {6, 1.6}, {10, 2.4}, {20, 2.5}};
  for (const auto& c : cases) EXPECT_NEAR(a.GetDegradLossMismatch(c.year), c.loss, 1e-12) << c.year;
}

// A new dispersion of the degradation rates redraws the mismatch curves, unless the drawn values are kept.
TEST(Ageing, NewDispersionRedrawsUnlessKept) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    TAgeing a;
    a.SetPVModule(&DemoModule());
    a.NSerieM = 4;
    a.NParallM = 2;
    a.RandomSeed = 3;
    a.CreateAlldata(3);
    ASSERT_TRUE(a.AgeingLossAver);
    const double before = a.AgeingLossAver->P(a.AgeingLossAver->NPtsEff).Y;
    a.KeepMCValues = keep;
    a.SetModulesRMSYearISC(0);
    a.SetModulesRMSYearVoc(0);
    EXPECT_EQ(a.GetModulesRMSYearISC(), 0.0);
    EXPECT_EQ(a.GetModulesRMSYearVoc(), 0.0);
    const double after = a.AgeingLossAver->P(a.AgeingLossAver->NPtsEff).Y;
    if (keep) {
      EXPECT_EQ(after, before);
    } else {
      // Without dispersion the last year loses no more than the first.
      EXPECT_NEAR(after, a.AgeingLossAver->P(1).Y, 1e-9);
      EXPECT_LT(after, before);
    }
  }
}

TEST(Ageing, StoredAndCopied) {
  TAgeing a;
  a.ModuleDegradFactor = 0.55;
  a.ProgressMode = 2;
  a.ModuleWarranty = {0, 97, 90, 85, 82};
  a.KeepMCValues = true;
  a.RandomSeed = 12;
  a.CreateAlldata(1);
  auto out = TDOSStr::FromString("", dosCreate);
  a.Write(*out);
  const std::string text = out->Text();
  EXPECT_NE(text.find("End of TAgeing"), std::string::npos);
  TAgeing r;
  auto in = TDOSStr::FromString(text);
  r.Read(*in);
  EXPECT_DOUBLE_EQ(r.ModuleDegradFactor, 0.55);
  EXPECT_EQ(r.ProgressMode, 2);
  EXPECT_EQ(r.RandomSeed, 12);
  EXPECT_DOUBLE_EQ(r.ModuleWarranty[4], 82);
  ASSERT_TRUE(r.AgeingLossPure);
  EXPECT_NEAR(r.GetDegradLossModule(6), a.GetDegradLossModule(6), 1e-3);
  TAgeing c;
  c.CopyInst(a);
  EXPECT_EQ(c.GetParentObj(), nullptr);
  EXPECT_EQ(c.NCurvesRandom, 0);
  EXPECT_NEAR(c.GetDegradLossModule(6), a.GetDegradLossModule(6), 1e-12);
}

TEST(IVProfile, Renormalise) {
  TIVProfile p(1, 0);
  for (int k = 0; k <= 10; ++k) p.AddPoint(k * 4.0, 10.0 - 0.1 * k * k);  // I = 10 - V²/160
  p.Compile(129);
  const double v0 = p.P(6).X;
  ASSERT_TRUE(p.RenormaliseCaractCh(100, 0, 0).HasNoErrorOrWarning());
  EXPECT_DOUBLE_EQ(p.P(6).X, v0);  // only the currents change
  p.RenormaliseCaractCh(0, 0, 0);
  EXPECT_EQ(p.NPtsEff, 0);
}

}  // namespace
}  // namespace tarvik

#include "project/losses/ageing_plot_data.h"

namespace tarvik {
namespace {

TEST(AgeingPlot, Values) {
  TAgeing a;
  a.ModuleDegradFactor = 0.4;
  a.CreateAlldata(1);
  a.CurveWarranty = 3;
  TAgeingPlotData d = AgeingPlotValues(a, 25);
  ASSERT_EQ(d.Basic.size(), 31u);
  EXPECT_NEAR(d.Basic[10], 96, 1e-9);
  EXPECT_TRUE(d.WithMismatch.empty());
  EXPECT_EQ(d.WarrantyLinear.size(), 4u);
  ASSERT_EQ(d.WarrantySteps.size(), 6u);
  EXPECT_EQ(d.WarrantySteps[0], (std::pair<double, double>(0, 91)));
  EXPECT_EQ(d.YMin, 70);
  EXPECT_TRUE(d.TextsLeft);
  EXPECT_NEAR(d.YearY, 100 - 0.4 * 24.5, 1e-9);
  // Loss kind with at most 1 % of basic loss: the axis reaches 20 %.
  a.ModuleDegradFactor = 0.02;
  a.PlotKind = 2;
  a.CreateAlldata(1);
  d = AgeingPlotValues(a, 0);
  EXPECT_EQ(d.YMax, 20);
  EXPECT_FALSE(d.HasYear);
  EXPECT_TRUE(d.WarrantyLinear.empty());
}

}  // namespace
}  // namespace tarvik
