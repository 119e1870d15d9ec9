// A batch of grid-connected variants on several threads shares one array, its module and inverters, the system and
// the meteo data: every line's energies equal those of the same line run alone, and an abort stops the batch. Lines
// with a grid storage, whose battery state lives in the shared storage, run one after the other, each from the same
// initial state of charge.
// Under ThreadSanitizer (./build.sh tsan) any unsynchronised write to the shared objects fails the run.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/orientation/coll_plane.h"
#include "project/project_fakes.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "simulation/engine/batch_run.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "util/core/global_vars.h"

namespace tarvik {
namespace {

constexpr double kDeg = 0.017453292519943295;

struct TShared {
  TMeteo Meteo;
  TGeoSite Site;
  TMainArray Array;
  TSysteme Systeme;
  std::vector<std::unique_ptr<TPlanCapteurs>> Planes;
  TShared() {
    Meteo.DateDebF = TDate{23, 6, 1, 0, 0, 0};
    Meteo.DateFinF = TDate{23, 6, 4, 23, 0, 0};
    Meteo.NewVarMeteo();
    TVarSimulList& mv = *Meteo.VarMeteo;
    for (TVarIdent v : {viGlobHor, viDiffHor, viT_Amb})
      if (!mv.Contains(v)) mv.CreateAndAddVarSimul(v, vaHour, vsMeas, smSingle);
    for (int h = 1; h <= 96; ++h) {
      const int hour = (h - 1) % 24;
      const double g = hour >= 6 && hour <= 18 ? 900 * std::sin(M_PI * (hour - 5.5) / 13) : 0.0;
      mv.VarSimulByIdent(viGlobHor)->SetValHorSingle(h, g * 0.0036);
      mv.VarSimulByIdent(viDiffHor)->SetValHorSingle(h, 0.3 * g * 0.0036);
      mv.VarSimulByIdent(viT_Amb)->SetValHorSingle(h, 24);
    }
    Site.Latitude = 36.1 * kDeg;
    Site.Longitude = -79.95 * kDeg;
    Site.TimeZone = -5;
    auto sa = std::make_unique<TSubArray>(&Array);
    sa->PVModule = std::make_unique<TPVModule>();
    sa->Inverter = std::make_unique<TGridInverter>();
    const std::string demo = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/";
    EXPECT_EQ(sa->PVModule->ReadObjet(demo + "PVModules/Tarvik_TarvikDemo400M.pan"), 0);
    EXPECT_EQ(sa->Inverter->ReadObjet(demo + "Inverters/Generic_Grid_5kW.OND"), 0);
    sa->NModSerie = 13;
    sa->NStringCh = 4;
    sa->NInverter = 2;
    sa->PMismMPP = 2;
    sa->RSCablageCh = 200;
    // The resistance as given, not a loss percentage.
    sa->SetCalculBit(sa_bits::kWiringLossPC, false);
    sa->SetCalculBit(sa_bits::kWiringLDefault, false);
    sa->SetComponentsParentObj();
    Array.AddSubArray(std::move(sa));
    for (size_t i = 0; i < 16; ++i) {
      Planes.push_back(std::make_unique<TPlanCapteurs>());
      Planes[i]->FieldType = ftFixedPlane;
      Planes[i]->InclPlR = 4.0 * static_cast<double>(i) * kDeg;
    }
  }
  std::vector<TBatchLine> Lines() {
    std::vector<TBatchLine> lines(Planes.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      TRunObjects& o = lines[i].Objects;
      o.Meteo = &Meteo;
      o.Site = &Site;
      o.Array = &Array;
      o.Systeme = &Systeme;
      o.SystemKind = stGrid;
      o.DateDebS = Meteo.DateDebF;
      o.DateFinS = Meteo.DateFinF;
      lines[i].PlaneModel = Planes[i].get();
      lines[i].SimIdent = "SIM_" + std::to_string(i + 1);
    }
    return lines;
  }
};

TEST(BatchRun, LinesOnSeveralThreadsEqualTheLinesRunAlone) {
  TShared shared;
  std::vector<TBatchLine> alone = shared.Lines(), together = shared.Lines();
  TBatchRunner one({viE_Grid, viEArrMPP, viGlobInc});
  const std::vector<TBatchLineResult> r1 = one.Run(alone, 1);
  TBatchRunner four({viE_Grid, viEArrMPP, viGlobInc});
  const std::vector<TBatchLineResult> r4 = four.Run(together, 4);
  ASSERT_EQ(r1.size(), r4.size());
  for (size_t i = 0; i < r1.size(); ++i) {
    EXPECT_EQ(r4[i].Result, eiSIM_SimulDone) << r4[i].SimIdent << ": " << r4[i].Messages;
    EXPECT_GT(r1[i].Values[0], 0.0);
    for (size_t k = 0; k < r1[i].Values.size(); ++k) EXPECT_DOUBLE_EQ(r4[i].Values[k], r1[i].Values[k]);
  }
  // A plane tilted toward the sun in June gets less than a flat one at this latitude beyond some tilt: the lines
  // differ.
  EXPECT_NE(r1.front().Values[2], r1.back().Values[2]);
}

// A line's derived results are those of its variant: the performance ratio is the line's own energy to the grid over
// its incident irradiation times the array's 20.8 kWp (52 modules of 400 W), and lies in the usual range.
TEST(BatchRun, LinesGiveTheirPerformanceRatio) {
  TShared shared;
  std::vector<TBatchLine> lines = shared.Lines();
  lines.resize(2);
  TBatchRunner batch({viE_Grid, viGlobInc, viPR});
  const std::vector<TBatchLineResult> r = batch.Run(lines, 2);
  for (const TBatchLineResult& x : r) {
    SCOPED_TRACE(x.SimIdent);
    ASSERT_EQ(x.Values.size(), 3u);
    const double eGrid = x.Values[0], gInc = x.Values[1], pr = x.Values[2];
    ASSERT_GT(gInc, 0.0);
    EXPECT_NEAR(pr, eGrid / (gInc * 20.8), 1e-3);
    EXPECT_GT(pr, 0.6);
    EXPECT_LT(pr, 0.95);
  }
}

// A grid storage for self-consumption (a 4.8 kWh ideal battery behind 2 kW converters, a load of 1.2 kW by day and
// 0.4 kW at night) shared by every line: the battery carries its charge from hour to hour in the storage and the
// system, so the lines must neither interleave nor inherit each other's final state.
TEST(BatchRun, LinesWithAGridStorageEqualTheLinesRunAlone) {
  TShared shared;
  testing::FakeVariant variant;
  TSysteme sys(&variant);
  TGridStorage storage(&variant);
  variant.system = &sys;
  variant.storage = &storage;
  variant.load = [](const TDate& d) { return d.Hour >= 7 && d.Hour <= 22 ? 1.2 : 0.4; };
  sys.SystemType = stGrid;
  sys.SetBit(kSysBitGridStorage, true);
  sys.Batterie = std::make_unique<TObjPV>(pvBattery);
  sys.NomFBattery = "Ideal.BTR";
  sys.SetBatteryModel(std::make_unique<testing::IdealBattery>());
  sys.NBattSerie = 4;
  storage.Strategy = gsSelfConsumption;
  storage.PMaxCharge = 2;
  storage.PMaxDisch = 2;
  ASSERT_TRUE(storage.Transfer_To_Controllers().HasNoErrorOrWarning());
  auto lines = [&] {
    std::vector<TBatchLine> l = shared.Lines();
    l.resize(6);
    for (TBatchLine& x : l) {
      x.Objects.Systeme = &sys;
      x.Objects.GridStorage = &storage;
    }
    return l;
  };
  std::vector<TBatchLine> together = lines();
  TBatchRunner four({viE_Grid, viEArrMPP});
  const std::vector<TBatchLineResult> r4 = four.Run(together, 4);
  // Each line alone, the last first.
  double lastGrid = 0;
  for (size_t i = together.size(); i-- > 0;) {
    std::vector<TBatchLine> one = lines();
    std::vector<TBatchLine> alone{one[i]};
    TBatchRunner single({viE_Grid, viEArrMPP});
    const std::vector<TBatchLineResult> r1 = single.Run(alone, 1);
    lastGrid = r1[0].Values[0];
    ASSERT_EQ(r4[i].Result, eiSIM_SimulDone) << r4[i].SimIdent << ": " << r4[i].Messages;
    EXPECT_GT(r1[0].Values[0], 0.0);
    for (size_t k = 0; k < r1[0].Values.size(); ++k) EXPECT_DOUBLE_EQ(r4[i].Values[k], r1[0].Values[k]) << i;
  }
  // The battery served: the grid got less than the inverters' output over the days.
  EXPECT_LT(r4[0].Values[0], r4[0].Values[1]);
  // The storage's own sum of the energy to the grid is the last run's alone, not every run's since the first.
  EXPECT_NEAR(storage.fE_GridT, lastGrid, 1e-6 * lastGrid);
}

TEST(BatchRun, AnAbortStopsTheWholeBatch) {
  TShared shared;
  std::vector<TBatchLine> lines = shared.Lines();
  TBatchRunner batch({viE_Grid});
  batch.Progress = [](double, const std::string&) { return prsAbort; };
  const std::vector<TBatchLineResult> r = batch.Run(lines, 2);
  int done = 0;
  for (const TBatchLineResult& x : r) done += x.Result == eiSIM_SimulDone ? 1 : 0;
  // At most the lines already under way when the first finished complete; the others never start.
  EXPECT_LE(done, 3);
  EXPECT_TRUE(batch.Aborted());
}

// The pool's threads use the caller's number and date settings, not a fresh thread's defaults.
TEST(BatchRun, ThePoolsThreadsHaveTheCallersSettings) {
  TShared shared;
  std::vector<TBatchLine> lines = shared.Lines();
  TGlobalVars& mine = ThreadGlobalVars();
  const TGlobalVars before = mine;
  mine.DecCar = ',';
  mine.IsDateUS = true;
  mine.MathErrMessage = 0;
  TBatchRunner batch({viE_Grid});
  std::vector<std::string> seen;
  batch.Progress = [&seen](double, const std::string&) {
    const TGlobalVars& g = ThreadGlobalVars();
    seen.push_back(std::string(1, g.DecCar) + (g.IsDateUS ? "US" : "--") + std::to_string(g.MathErrMessage));
    return prsContinue;
  };
  batch.Run(lines, 3);
  mine.CopyInst(before);
  ASSERT_FALSE(seen.empty());
  for (const std::string& s : seen) EXPECT_EQ(s, ",US0");
}

}  // namespace
}  // namespace tarvik
