// The optical chain of an hour against figures worked out by hand: the far horizon hides the beam and the
// circumsolar for the share of the sun time the sun spends behind it; rows of sheds shade each other's beam by
// their geometry and, with their electrical effect, whole strings; the electrical loss is booked only above its
// thresholds; the irradiance without the linear shading restores the beam only while some is left. The project's
// settings reach the hour: the albedo of the month, the altitude correction, the Hay or Perez sky and the counting
// of the circumsolar; and each prepared orientation takes the variant's diffuse factors of its own plane.
#include <gtest/gtest.h>

#include "kind_run_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/objects/commercial.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/module_layout.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant_checks/energy_balances.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/modulelayout/ml_scene_link.h"
#include "shading/objects/face.h"
#include "shading/objects/shd_object.h"
#include "shading/scene/shd_scene.h"
#include "simulation/engine/diffuse_share.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "site/sun_position.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using kind_run_test::AddGridSubArray;
using kind_run_test::kDeg;
using kind_run_test::kWm2;

// Days at Greensboro from aFirst, as a meteo file read gives them: a bell of global from 6:00 to 18:00 peaking at
// aPeak, a third of it diffuse, 10 degC, no wind.
std::unique_ptr<TMeteo> Days(TDate aFirst, int aDays, double aPeak) {
  auto m = std::make_unique<TMeteo>();
  kind_run_test::FillBellDays(*m, aFirst, aDays, aPeak, 1.0 / 3, 10.0, 0.0);
  kind_run_test::AsReadFile(*m);
  return m;
}

using kind_run_test::SetDemoGridComponents;

// The run's own days (two from aFirst, 800 W/m2 at noon) and array (13 x 2 demo modules on two 5 kW inverters).
struct TOwnDaysAndArray {
  std::unique_ptr<TMeteo> Meteo;
  TMainArray Array;
  explicit TOwnDaysAndArray(TDate aFirst) : Meteo(Days(aFirst, 2, 800)) {
    AddGridSubArray(Array, 2, 2, false);
  }
};

// A run of 13 x 2 demo modules on two 5 kW inverters over two days, on a plane of the given tilt toward the equator
// (the test may change the plane and the run's objects before the run is made); the run's variables are a
// variant's, and the initialisations are made unless the test asks otherwise.
struct TRunCase : TOwnDaysAndArray, kind_run_test::TRunOf<> {
  std::unique_ptr<TSimulation> Sim;

  TRunCase(TDate aFirst, double aTilt, const std::function<void(TRunCase&, TRunObjects&)>& aSetUp = {},
           bool aInit = true)
      : TOwnDaysAndArray(aFirst),
        TRunOf(*Meteo, Array, aTilt, stGrid,
               [&](TRunOf&, TRunObjects& o) {
                 Site.Albedo = 0.2;
                 if (aSetUp) aSetUp(*this, o);
               },
               true) {
    Sim = std::make_unique<TSimulation>(*Run);
    if (aInit) {
      EXPECT_TRUE(Run->SimulInitialisations(*Sim).HasNoErrorOrWarning());
    }
  }
  // One hour of the first day, starting at aHour.
  void Hour(int aHour) {
    TDate d = Meteo->DateDebF;
    d.Hour = static_cast<uint8_t>(aHour);
    List->DateSim = d;
    const tErrorRec rec = Run->ExecuteSimulationStep(*Sim);
    EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  }
  double H(TVarIdent v) const { return List->GetValHSim(v); }
};

// A far horizon of aEast (radians) over the eastern half of the sky and aWest over the western half.
THorizon HalfHorizons(double aEast, double aWest) {
  THorizon h;
  h.SetLine({{-179 * kDeg, aEast}, {-0.5 * kDeg, aEast}, {0.5 * kDeg, aWest}, {179 * kDeg, aWest}});
  h.Calcul = 1;  // in use
  return h;
}

// The variant's scene: 4 rows of sheds 40 m long and 2 m wide at 60 deg, without frame, at the given pitch, their
// module strings 2 x 1 m (two across each row), its orientations found.
TShdScene* AddSixtyDegreeRows(TVCalcul& v, double aPitch) {
  v.ShdScene = std::make_unique<TShdScene>();
  auto* scene = static_cast<TShdScene*>(v.ShdScene.get());
  scene->SetParentObj(&v);
  auto rows = std::make_unique<TShdShedField>();
  rows->NTablesInArray = 4;
  rows->LongShed = 40.0;
  rows->LargShed = 2.0;
  rows->Cadre = {0, 0, 0, 0};
  rows->DInclin = 60 * kDeg;
  rows->PitchNS = aPitch;
  rows->DefModules = foModules;
  rows->DXStrMod = 2.0;
  rows->DYStrMod = 1.0;
  rows->ConstruitObjet3D();
  scene->AddObject(std::move(rows));
  scene->FindOrientInFields(true);
  return scene;
}

// June 20 at Greensboro (79.95 deg W, clock of 75 deg W): the sun crosses the meridian 4 min per degree, 19.8 min,
// after 12:00, and 1.4 min later still by the equation of time: at 12:21.2. In the 12:00 hour it stands in the east
// for 21.2 of its 60 minutes (0.353, in five-minute samples 4 of 12); its noon height of 90 - 36.1 + 23.4 = 77.3 deg
// stays under a horizon of 80 deg. Behind a wall of 89 deg all around the sun is hidden the whole hour.
TEST(OpticalChain, FarHorizonHidesTheBeamForItsShareOfTheSunTime) {
  struct TCase {
    const char* Name;
    double East, West;
    double Behind, Tol;
  };
  const TCase cases[] = {{"east high", 80 * kDeg, 3 * kDeg, 21.2 / 60, 1.0 / 12},
                         {"wall", 89 * kDeg, 89 * kDeg, 1.0, 1e-12},
                         {"low all around", 3 * kDeg, 3 * kDeg, 0.0, 1e-12}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const THorizon horizon = HalfHorizons(c.East, c.West);
    TRunCase r(TDate{23, 6, 20, 0, 0, 0}, 30, [&](TRunCase&, TRunObjects& o) { o.Horizon = &horizon; });
    r.Hour(12);
    const TChainState& s = r.Run->S;
    ASSERT_GT(s.BeamConc, 100 * kWm2);
    const double f = r.Run->SunBehindHorizonFraction();
    EXPECT_NEAR(f, c.Behind, c.Tol);
    EXPECT_NEAR(s.BeamHrz, s.BeamConc * (1 - f), 1e-12);
    EXPECT_NEAR(s.CircHrz, s.CircInc * (1 - f), 1e-12);
    EXPECT_NEAR(s.GlobHrz, s.BeamHrz + s.CircHrz + s.DiffHrz + s.AlbHrz, 1e-12);
    EXPECT_NEAR(r.H(viHrzBLss), s.BeamConc * f, 1e-9);
  }
}

// The hour's near shading comes from the table of its plane's season or orientation. A seasonal plane of 10 deg in
// summer and 60 deg in winter (October to March), four rows of a scene 2 m wide and 3 m apart; or two orientations
// of 10 and 60 deg, each of its own rows (far apart), the array on the second. At the winter noon hour of December
// 20 the sun stands about 30 deg high near the south: at 60 deg the rows behind lose 1 - 3 sin p / (2 sin(p + 60))
// of their width at the profile angle p, tan p = tan h / cos az, the scene 3/4 of it; at 10 deg they lose nothing.
TEST(OpticalChain, PlaneReadsItsSeasonsOrOrientationsTable) {
  for (const TFieldType kind : {ftSeasonalTilt, ftMultiOrient}) {
    SCOPED_TRACE(int(kind));
    const bool seasonal = kind == ftSeasonalTilt;
    TVCalcul v(std::make_shared<TProjet>(false));
    auto plane = [&](TPlanCapteurs& p) {
      p.FieldType = kind;
      p.NOrient = 2;
      p.WinterMonths = 0x0E07;
      p.InclPlR = p.InclPlMulti[1] = 10 * kDeg;
      p.InclPlMulti[2] = 60 * kDeg;
      p.AzPlR = p.AzimPlMulti[1] = p.AzimPlMulti[2] = 0;
    };
    plane(*v.fLegacyEnIncidente->PlanCapteurs);
    v.SetBit(kVCBitBatchUsed, true);
    v.ShdScene = std::make_unique<TShdScene>();
    auto* scene = static_cast<TShdScene*>(v.ShdScene.get());
    scene->SetParentObj(&v);
    for (const double tiltDeg : seasonal ? std::vector<double>{10} : std::vector<double>{10, 60}) {
      auto rows = std::make_unique<TShdShedField>();
      rows->NTablesInArray = 4;
      rows->LongShed = 40.0;
      rows->LargShed = 2.0;
      rows->Cadre = {0, 0, 0, 0};
      rows->DInclin = tiltDeg * kDeg;
      rows->PitchNS = 3.0;
      rows->DOrigine = TPoint3D(tiltDeg * 10, 0, 0);
      rows->ConstruitObjet3D();
      scene->AddObject(std::move(rows));
    }
    scene->FindOrientInFields(true);
    scene->SetSimulShadings(true, false);
    ASSERT_TRUE(scene->CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
    TRunCase r(TDate{23, 12, 20, 0, 0, 0}, 10, [&](TRunCase& c, TRunObjects& o) {
      plane(c.Plane);
      if (!seasonal) c.Array.SubArray(1)->NoOrientation = 2;
      o.Variant = &v;
    });
    r.Hour(12);
    const TSunGeom& sun = r.Run->Sun();
    const double p = std::atan(std::tan(sun.HSolR) / std::cos(sun.AzSolR));
    ASSERT_GT(p, 25 * kDeg);
    ASSERT_LT(std::fabs(sun.AzSolR), 10 * kDeg);
    const double back = 1 - 3 * std::sin(p) / (2 * std::sin(p + 60 * kDeg));
    EXPECT_NEAR(r.Run->S.FactOmbreLin, 0.75 * back, 0.01);
  }
}

// Four rows of the demo's 2.03 m tables at aTilt, 3 m apart (two lines of 15 demo modules each, one string a line),
// in the variant's scene, laid out and simulated by the module layout, their shading tables computed. False when
// a step fails.
bool LayoutOnFourDemoRows(TVCalcul& v, double aTilt) {
  v.ShdScene = std::make_unique<TShdScene>();
  auto* scene = static_cast<TShdScene*>(v.ShdScene.get());
  scene->SetParentObj(&v);
  auto rows = std::make_unique<TShdShedField>();
  rows->NTablesInArray = 4;
  rows->LongShed = 30.4;
  rows->LargShed = 2.03;
  rows->Cadre = {0, 0, 0, 0};
  rows->ModSpacingX = 0.02;
  rows->ModSpacingY = 0.026;
  rows->ModuleOrient = moLandScape;
  rows->DInclin = aTilt;
  rows->PitchNS = 3.0;
  rows->ConstruitObjet3D();
  scene->AddObject(std::move(rows));
  scene->FindOrientInFields(true);
  SetSceneSimulatesModLayout(*scene, true);
  scene->RAZNewObj();
  TMLShdSceneLink link(*scene);
  return link.UpDateMLTablesFromShdScene(*v.ModuleLayout, "test").HasNoErrorOrWarning() &&
         v.ModuleLayout->SetStringsAttributions().HasNoErrorOrWarning() &&
         scene->CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}});
}

// With the module layout the hour projects the scene itself: a seasonal plane's rows must stand at the hour's
// season's tilt. The same seasonal plane (10 deg in summer, 60 deg in winter), four rows of the demo's 2.03 m,
// 3 m apart, two lines of 15 demo modules each, one string a line: at the winter noon hour the rows at 60 deg
// lose 1 - 3 sin p / (2.03 sin(p + 60)) of their width behind the first, the scene 3/4 of it; at the summer tilt
// they would lose nothing. The variant's plane keeps its summer position.
TEST(OpticalChain, SeasonalPlaneProjectsTheRowsAtTheSeasonsTilt) {
  auto plane = [](TPlanCapteurs& p) {
    p.FieldType = ftSeasonalTilt;
    p.NOrient = 2;
    p.WinterMonths = 0x0E07;
    p.InclPlR = p.InclPlMulti[1] = 10 * kDeg;
    p.InclPlMulti[2] = 60 * kDeg;
    p.AzPlR = p.AzimPlMulti[1] = p.AzimPlMulti[2] = 0;
  };
  TVCalcul v(std::make_shared<TProjet>(false));
  TSubArray& sa = *v.GetMainArray()->SubArray(1);
  SetDemoGridComponents(sa, 8, 8);
  sa.NModSerie = 15;
  sa.NoOrientation = 1;
  plane(*v.fLegacyEnIncidente->PlanCapteurs);
  ASSERT_TRUE(LayoutOnFourDemoRows(v, 10 * kDeg));
  TRunCase r(TDate{23, 12, 20, 0, 0, 0}, 10, [&](TRunCase& c, TRunObjects& o) {
    plane(c.Plane);
    o.Variant = &v;
    o.Array = v.GetMainArray();
  });
  r.Hour(12);
  const TSunGeom& sun = r.Run->Sun();
  const double p = std::atan(std::tan(sun.HSolR) / std::cos(sun.AzSolR));
  ASSERT_GT(p, 25 * kDeg);
  const double back = 1 - 3 * std::sin(p) / (2.03 * std::sin(p + 60 * kDeg));
  // The projection's loss (the tables' alone leave FactOmbreLin3D at 0).
  EXPECT_NEAR(r.Run->S.FactOmbreLin3D, 0.75 * back, 0.01);
  EXPECT_NEAR(r.Run->S.FactOmbreLin, 0.75 * back, 0.01);
  EXPECT_NEAR(v.fLegacyEnIncidente->PlanCapteurs->InclPlR, 10 * kDeg, 1e-12);
}

// The module layout's operating point on a shaded circuit is bounded by the inverter's lowest MPP voltage as the
// inverter sees it: a drop between the strings and the inverter (here a series diode of 5 V) raises the bound on the
// strings' own curve by that drop. Four rows of the demo's 2.03 m at 60 deg, 3 m apart, two lines of 15 demo modules
// each, one string a line, at the winter noon hour; the inverter's lowest MPP voltage (170 V) above the shaded
// curve's maximum, so that the point lies on the bound.
TEST(OpticalChain, TheLayoutsVoltageBoundTakesTheDropBeforeTheInverter) {
  auto run = [](double aVMppMin, double aDiode) {
    TVCalcul v(std::make_shared<TProjet>(false));
    TSubArray& sa = *v.GetMainArray()->SubArray(1);
    SetDemoGridComponents(sa, 8, 8);
    sa.NModSerie = 15;
    sa.NoOrientation = 1;
    sa.Inverter->Converter->VMppMin = aVMppMin;
    sa.VDiodeSerie = aDiode;
    TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
    pc.FieldType = ftFixedPlane;
    pc.NOrient = 1;
    pc.InclPlR = pc.InclPlMulti[1] = 60 * kDeg;
    EXPECT_TRUE(LayoutOnFourDemoRows(v, 60 * kDeg));
    TRunCase r(TDate{23, 12, 20, 0, 0, 0}, 60, [&](TRunCase& c, TRunObjects& o) {
      c.Plane.FieldType = ftFixedPlane;
      o.Variant = &v;
      o.Array = v.GetMainArray();
    });
    r.Hour(12);
    return std::make_pair(r.H(viShdElec), r.H(viIVState));
  };
  const auto [bare, bareState] = run(170, 0);
  EXPECT_EQ(bareState, 2) << "the point at the voltage bound";
  const auto [diode, diodeState] = run(170, 5);
  const auto [higher, higherState] = run(175, 0);
  EXPECT_EQ(diodeState, 2);
  EXPECT_GT(diode, 1.02 * bare) << "a higher bound, a larger loss";
  EXPECT_NEAR(diode, higher, 1e-3 * higher) << "the diode's drop is the bound's rise";
}

// A stand-alone or pumping sub-array asks the layout for its electrical shading with input 0 or 1: both name its
// one input, the sub-array's first circuit, and book the same. The rows above at the winter noon hour: that circuit
// (a line of the front row) is not shaded, and books its power as its unshaded, linear and electrical maxima.
TEST(OpticalChain, TheLayoutTakesInputZeroAsTheSubArraysInput) {
  TVCalcul v(std::make_shared<TProjet>(false));
  TSubArray& sa = *v.GetMainArray()->SubArray(1);
  SetDemoGridComponents(sa, 8, 8);
  sa.NModSerie = 15;
  sa.NoOrientation = 1;
  TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
  pc.FieldType = ftFixedPlane;
  pc.NOrient = 1;
  pc.InclPlR = pc.InclPlMulti[1] = 60 * kDeg;
  ASSERT_TRUE(LayoutOnFourDemoRows(v, 60 * kDeg));
  TRunCase r(TDate{23, 12, 20, 0, 0, 0}, 60, [&](TRunCase& c, TRunObjects& o) {
    c.Plane.FieldType = ftFixedPlane;
    o.Variant = &v;
    o.Array = v.GetMainArray();
  });
  r.Hour(12);
  TSubArrayHour& h = r.Run->Sub(1).Hour;
  const TVarIdent booked[] = {viPmppGlE, viPmppShL, viPmppShd, viShdElec};
  std::array<std::array<double, 5>, 2> seen{};
  for (int input : {0, 1}) {
    SCOPED_TRACE(input);
    h.PArrayInv = 1500;
    h.UArrayInv = 400;
    h.IArrayInv = 3.75;
    std::array<double, 5>& got = seen[static_cast<size_t>(input)];
    for (size_t k = 0; k < 4; ++k) got[k] = -r.Run->V.H(booked[k]);
    (void)r.Run->CalculShdElectriques(1, input, 1, 0, 0);
    for (size_t k = 0; k < 4; ++k) got[k] += r.Run->V.H(booked[k]);
    got[4] = h.PArrayInv;
    EXPECT_GT(got[1], 0.0) << "the circuit's power is booked";
    EXPECT_NEAR(got[0], got[1], 1e-9);
    EXPECT_NEAR(got[2], got[1], 1e-9);
    EXPECT_NEAR(got[3], 0.0, 1e-12);
    EXPECT_NEAR(got[4], 1500.0, 1e-9);
  }
  for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(seen[0][k], seen[1][k], 1e-9) << k;
}

// The layout's point at the inverter's lowest MPP voltage already costs the circuit the power between its shaded
// maximum and that bound (booked as electrical shading loss): the inverter must not book it again as its loss below
// that voltage. The same rows as above at the winter noon hour, the inverter's bound at 100 V (under the shaded
// maximum) and at 170 V (over it): the array gives, at 170 V, what it gives at 100 V less the added shading loss.
TEST(OpticalChain, TheLayoutsVoltageBoundIsCountedOnce) {
  auto run = [](double aVMppMin) {
    TVCalcul v(std::make_shared<TProjet>(false));
    TSubArray& sa = *v.GetMainArray()->SubArray(1);
    SetDemoGridComponents(sa, 8, 8);
    sa.NModSerie = 15;
    sa.NoOrientation = 1;
    sa.Inverter->Converter->VMppMin = aVMppMin;
    TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
    pc.FieldType = ftFixedPlane;
    pc.NOrient = 1;
    pc.InclPlR = pc.InclPlMulti[1] = 60 * kDeg;
    EXPECT_TRUE(LayoutOnFourDemoRows(v, 60 * kDeg));
    TRunCase r(TDate{23, 12, 20, 0, 0, 0}, 60, [&](TRunCase& c, TRunObjects& o) {
      c.Plane.FieldType = ftFixedPlane;
      o.Variant = &v;
      o.Array = v.GetMainArray();
    });
    r.Hour(12);
    // The sub-array keeps the case of its point for the operating models, and the layout's powers of its last
    // input for the reports: the input's power, and the linear and electrical maxima whose difference is the loss
    // booked for that input (one of the hour's eight).
    const TSubArraySim& sim = r.Run->Sub(1);
    return std::array<double, 7>{r.H(viEArray),          r.H(viShdElec),       r.H(viIL_Vmin),
                                 r.H(viIVState),         double(sim.Model.ShdElecState),
                                 sim.PShdLinInv,         sim.PShdMLLinInv - sim.PShdMLElecInv};
  };
  const auto atMax = run(100), bound = run(170);
  ASSERT_EQ(atMax[3], 1) << "the curve's maximum";
  ASSERT_EQ(bound[3], 2) << "the point at the voltage bound";
  ASSERT_GT(bound[1], atMax[1] + 1.0);
  EXPECT_NEAR(bound[0], atMax[0] - (bound[1] - atMax[1]), 0.01 * atMax[0]);
  EXPECT_LT(bound[2], 0.01 * bound[0]);
  for (const auto& c : {atMax, bound}) {
    EXPECT_EQ(c[4], c[3]) << "the sub-array's case is the hour's";
    EXPECT_GT(c[5], 0.0);
  }
  EXPECT_GT(bound[6] * kWm2, 0.1 * (bound[1] - atMax[1])) << "the back row's input loses at the bound";
  EXPECT_LE(bound[6] * kWm2, bound[1] + 1e-9);
}

// The scene's factors by its modes, at the winter noon hour of December 20 (sun about 30 deg high near the south),
// on four rows of a scene 2 m wide, tilted 60 deg, in strings 1 m across the row. At the profile angle p the rows
// behind lose b = 1 - P sin p / (W sin(p + 60)) of their width, the scene 3/4 of it (linear); a shade less than half
// the width deep takes the lower string whole, so that the strings lose 3/4 x 1/2 of the scene, of which the excess
// over the linear loss is booked as the strings' electrical loss. The tables give it within their interpolation,
// the projection for the hour's sun (recomputed) within the scene's geometry. Rows of the plane itself (unlimited
// sheds 2 m wide at 3 m) shade by their geometry on top: the two losses combine as 1 - (1 - a)(1 - b), and a scene
// that casts no shade this hour leaves the rows' loss as it is.
TEST(OpticalChain, SceneFactorsFollowItsModes) {
  struct TCase {
    const char* Name;
    bool Modules, Recompute;
    double ScenePitch;
    bool PlaneRows;
    double Tol;
  };
  const TCase cases[] = {{"linear, tables", false, false, 3.0, false, 0.01},
                         {"linear, recomputed", false, true, 3.0, false, 2e-3},
                         {"module strings, tables", true, false, 3.0, false, 0.01},
                         {"module strings, recomputed", true, true, 3.0, false, 2e-3},
                         {"scene and plane rows, tables", false, false, 3.0, true, 0.01},
                         {"scene without shade, plane rows, recomputed", false, true, 12.0, true, 1e-9}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TVCalcul v(std::make_shared<TProjet>(false));
    v.fLegacyEnIncidente->PlanCapteurs->InclPlR = 60 * kDeg;
    v.SetBit(kVCBitBatchUsed, true);
    TShdScene* scene = AddSixtyDegreeRows(v, c.ScenePitch);
    scene->SetSimulShadings(true, c.Modules);
    if (c.Recompute) scene->SimulShadings |= ShadingsModeBit(foCalculSimul);
    ASSERT_TRUE(scene->CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
    TRunCase r(TDate{23, 12, 20, 0, 0, 0}, 60, [&](TRunCase& rc, TRunObjects& o) {
      o.Variant = &v;
      if (!c.PlaneRows) return;
      rc.Plane.FieldType = ftSheds;
      rc.Plane.LargCapt = 2;
      rc.Plane.LargHaut = 0;
      rc.Plane.Pitch = 3;
      rc.Plane.NSheds = 0;
    });
    r.Hour(12);
    const TSunGeom& sun = r.Run->Sun();
    const double t = 60 * kDeg, p = std::atan(std::tan(sun.HSolR) / std::cos(sun.AzSolR));
    ASSERT_GT(p, 25 * kDeg);
    ASSERT_LT(std::fabs(sun.AzSolR), 10 * kDeg);
    const double back = std::max(0.0, 1 - c.ScenePitch * std::sin(p) / (2 * std::sin(p + t)));
    ASSERT_LT(back, 0.5);
    const double lin3D = 0.75 * back, strings = back > 0 ? 0.75 * 0.5 : 0.0;
    // The plane's own rows, with their 1 cm margin.
    const double shed = c.PlaneRows ? (2 + 0.01 - 3 * std::sin(p) / std::sin(t + p)) / 2 : 0.0;
    const TChainState& s = r.Run->S;
    EXPECT_NEAR(s.FactOmbreShed, shed, 1e-9);
    if (c.PlaneRows) {
      EXPECT_GT(shed, 0.1);
    }
    EXPECT_NEAR(s.FactOmbreLin3D, lin3D, c.Tol);
    EXPECT_NEAR(s.FactOmbreLin, 1 - (1 - lin3D) * (1 - shed), c.Tol);
    EXPECT_NEAR(s.FactOmbreMod, c.Modules ? strings - lin3D : 0.0, c.Tol);
    EXPECT_NEAR(s.BeamShd, s.BeamHrz * (1 - s.FactOmbreLin), 1e-12);
    // The strings' loss: the beam share of the effective irradiance, referred to the unshaded beam, times the
    // strings' excess, of the array's power at its maximum power point.
    const double pMpp = r.Run->Sub(1).PArrMPP;
    ASSERT_GT(pMpp, 1000);
    const double elec = s.BeamEff / s.GlobEff * s.FactOmbreMod / (1 - s.FactOmbreLin) * pMpp * kWm2;
    EXPECT_NEAR(r.H(viShdElec), c.Modules ? elec : 0.0, 1e-6 * pMpp * kWm2);
    if (c.Modules) {
      EXPECT_GT(r.H(viShdElec), 0.05 * pMpp * kWm2);
    }
  }
}

// The sky and the ground the scene's rows hide from a fixed plane come once, with the variant's factors, which
// integrate the rows' linear table over the directions: the same loss as the table's own integral over the sky
// (its other grid), and the hour takes no second loss of the scene on top of them.
TEST(OpticalChain, TheScenesDiffuseLossComesOnceWithTheVariantsFactors) {
  TVCalcul v(std::make_shared<TProjet>(false));
  v.fLegacyEnIncidente->PlanCapteurs->InclPlR = 60 * kDeg;
  v.SetBit(kVCBitBatchUsed, true);
  TShdScene* scene = AddSixtyDegreeRows(v, 3.0);
  scene->SetSimulShadings(true, false);
  ASSERT_TRUE(scene->CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
  const double tableDiffuse = scene->FactOmbreDiffus(0, false);
  ASSERT_GT(tableDiffuse, 0.05) << "rows 3 m apart at 60 deg hide a good part of each other's sky";
  TRunCase r(TDate{23, 12, 20, 0, 0, 0}, 60, [&](TRunCase&, TRunObjects& o) { o.Variant = &v; });
  r.Hour(12);
  EXPECT_TRUE(v.DiffuseHoldsScene);
  EXPECT_NEAR(v.FHrz_ShdDiffusT[1], tableDiffuse, 0.01);
  const TChainState& s = r.Run->S;
  ASSERT_GT(s.DiffConc, 0.1);
  EXPECT_NEAR(s.DiffShd, s.DiffConc * (1 - v.FHrz_ShdDiffusT[1]), 1e-9 * s.DiffConc);
  EXPECT_NEAR(s.AlbShd, s.AlbConc * (1 - v.FHrz_ShdAlbedoT[1]), 1e-9 * s.DiffConc);
  EXPECT_NEAR(s.DiffIAM, s.DiffConc * (1 - v.FHrz_Shd_IAMDiffusT[1]), 1e-9 * s.DiffConc);
}

// The runs of a study given the factors its first run integrated through the scene take, with them, that the
// scene's diffuse loss is already in: their hours must not add it again either.
TEST(OpticalChain, SharedDiffuseFactorsSayTheyHoldTheScene) {
  TVCalcul first(std::make_shared<TProjet>(false));
  first.fLegacyEnIncidente->PlanCapteurs->InclPlR = 60 * kDeg;
  TShdScene* scene = AddSixtyDegreeRows(first, 3.0);
  scene->SetSimulShadings(true, false);
  ASSERT_TRUE(scene->CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
  TDiffuseFactorsShare share;
  share.Fill(first, false);
  ASSERT_TRUE(first.DiffuseHoldsScene);
  TVCalcul given(std::make_shared<TProjet>(false));
  share.Fill(given, false);
  EXPECT_EQ(share.Given(), 1);
  EXPECT_TRUE(given.DiffuseHoldsScene);
  EXPECT_DOUBLE_EQ(given.FHrz_ShdDiffusT[1], first.FHrz_ShdDiffusT[1]);
}

// A thin object's shadow costs only the strings it takes. The scene's rows 2 m wide at 60 deg, 12 m apart (clear of
// each other at the winter noon hour), in strings 2 x 1 m; a cable 1 cm wide strung along the first row, 0.5 m in
// front of the middle of its lower strings. At the noon sun of December 20 (about 30.5 deg high near the south,
// nearly square to rows at 60 deg) the cable's shadow, 1 x cos 60 = 0.5 cm deep across the slope, crosses the
// middle of every lower string of that row; by the stripes rule a shade past a string's stripes takes the whole
// string: 20 strings of 2 m2 out of the scene's 320 m2, 0.125, of which a thin object costs 40 %, 0.05. The shadow
// itself is 40 x 0.005 = 0.2 m2, 0.000625 of the scene: under the 0.001 of linear shade a projection needs, so only
// the thin objects' string loss asks for one, and the strings lose 0.05 - 0.000625 more than the linear shade.
// Without thin objects in the modes the hour takes no near shade at all.
TEST(OpticalChain, ThinObjectsAskForTheHoursProjection) {
  struct TCase {
    const char* Name;
    bool Thin;
    double Lin3D, Mod;
  };
  const TCase cases[] = {{"thin objects in the modes", true, 0.2 / 320, (0.4 * 40 - 0.2) / 320},
                         {"thin objects left out of the modes", false, 0.0, 0.0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TVCalcul v(std::make_shared<TProjet>(false));
    v.fLegacyEnIncidente->PlanCapteurs->InclPlR = 60 * kDeg;
    v.SetBit(kVCBitBatchUsed, true);
    TShdScene* scene = AddSixtyDegreeRows(v, 12.0);
    // The first row's lower edge and upper edge, and its normal toward the sky.
    const TFace& row = *scene->ObjectsList.Field(1)->Faces()[0];
    ASSERT_TRUE(row.IsPV);
    TVertexArray corners = row.GetVerticesAbsolute();
    ASSERT_EQ(corners.size(), 4u);
    std::sort(corners.begin(), corners.end(), [](const TVector3f& a, const TVector3f& b) { return a.z < b.z; });
    ASSERT_NEAR(corners[3].z - corners[0].z, 2 * std::sin(60 * kDeg), 1e-3);
    const float low = 0.5f * (corners[0].y + corners[1].y), high = 0.5f * (corners[2].y + corners[3].y);
    const float lowZ = 0.5f * (corners[0].z + corners[1].z), highZ = 0.5f * (corners[2].z + corners[3].z);
    // The slope across the row (2 m), and the normal toward the sky: the slope turned by 90 deg.
    const float uy = (high - low) / 2, uz = (highZ - lowZ) / 2;
    const float ny = uy < 0 ? uz : -uz, nz = std::fabs(uy);
    const float y = low + 0.5f * uy + 0.5f * ny, z = lowZ + 0.5f * uz + 0.5f * nz;
    float x0 = corners[0].x, x1 = corners[0].x;
    for (const TVector3f& q : corners) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
    ASSERT_NEAR(x1 - x0, 40, 1e-3);
    x0 -= 2, x1 += 2;
    auto cable = std::make_unique<TShdObject>();
    cable->Calcul |= 1u << kShdThinBit;
    std::vector<int32_t> corner;
    for (const TVector3f& q : {TVector3f{x0, y - 0.005f, z}, TVector3f{x1, y - 0.005f, z}, TVector3f{x1, y + 0.005f, z},
                               TVector3f{x0, y + 0.005f, z}})
      corner.push_back(cable->AddVertex(q, true));
    cable->AddFace(TFaceKind::fkBasic, corner);
    scene->AddObject(std::move(cable));
    scene->FracOmbreMod = 1;
    scene->FracOmbreThin = 0.4;
    scene->SetSimulShadings(true, true);
    ASSERT_NE(scene->SimulShadings & ShadingsModeBit(foThinObject), 0u);
    if (!c.Thin) scene->SimulShadings &= TShadingsMode(~ShadingsModeBit(foThinObject));
    scene->SimulShadings |= ShadingsModeBit(foCalculSimul);
    ASSERT_TRUE(scene->CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
    TRunCase r(TDate{23, 12, 20, 0, 0, 0}, 60, [&](TRunCase&, TRunObjects& o) { o.Variant = &v; });
    r.Hour(12);
    const TSunGeom& sun = r.Run->Sun();
    ASSERT_LT(std::fabs(sun.AzSolR), 10 * kDeg);
    // The hour's tables: almost no linear shade, the thin objects' string loss above 0.01.
    const double tableLin = scene->FacteurOmbrageTab(foLinear, 1, 1, sun.HSolR, sun.AzSolR);
    ASSERT_LE(tableLin, 0.001);
    ASSERT_GT(scene->FacteurOmbrageTab(foModules, 1, 1, sun.HSolR, sun.AzSolR) - tableLin, 0.02);
    const TChainState& s = r.Run->S;
    EXPECT_NEAR(s.FactOmbreLin3D, c.Lin3D, 1e-4);
    EXPECT_NEAR(s.FactOmbreLin, c.Lin3D, 1e-4);
    EXPECT_NEAR(s.FactOmbreMod, c.Mod, 2e-3);
  }
}

// A scene of trackers has one table, of the whole plant, whatever orientation the hour asks for. Two N-S trackers
// 2 m across and 10 m long, 5 m apart east-west, turning up to 90 deg without backtracking, in the 8:00 hour of
// December 20 (the sun about 10 deg high, 51 deg east of south). Facing the sun across their axes, at the profile
// angle q (tan q = tan h / |sin az|), the front tracker leaves P sin q of the back one's W = 2 m lit. The rays cross
// the P cos q between the two parallel planes, sliding P cos^2 q / |tan az| along the L = 10 m axis on the way: the
// plant loses 1/2 (1 - P sin q / W)(1 - P cos^2 q / (L |tan az|)) of its beam, about 0.14. Asked for orientation 2,
// the hour reads the plant's table (within its interpolation) or projects the plant for the hour's sun.
TEST(OpticalChain, TrackersReadThePlantsTableWhateverTheOrientation) {
  const auto tracking = [](TPlanCapteurs& p) {
    p.FieldType = ftTrackHorizNSAxis;
    p.Pitch = 5;
    p.LargCapt = 2;
    p.InclAxe = 0;
    p.LargHaut = p.LargBas = 0;
    p.InclMin = -90 * kDeg;
    p.InclMax = 90 * kDeg;
    p.SetBacktracking(false);
  };
  for (const bool recompute : {false, true}) {
    SCOPED_TRACE(recompute ? "recomputed" : "tables");
    TVCalcul v(std::make_shared<TProjet>(false));
    tracking(*v.fLegacyEnIncidente->PlanCapteurs);
    v.SetBit(kVCBitBatchUsed, true);
    v.ShdScene = std::make_unique<TShdScene>();
    auto* scene = static_cast<TShdScene*>(v.ShdScene.get());
    scene->SetParentObj(&v);
    auto plant = std::make_unique<TShdTrackerField>();
    plant->PlanSuiv->FieldType = ftTrackHorizNSAxis;
    plant->SetDefaultValues();
    plant->NTablesInArray = 2;
    plant->LongShed = 2;
    plant->LargShed = 10;
    plant->Cadre = {0, 0, 0, 0};
    plant->PitchEW = 5;
    TPlanCapteurs law;
    tracking(law);
    plant->BackTracking_TransferTo_PlanSuiv(&law, true);
    plant->ConstruitObjet3D();
    scene->AddObject(std::move(plant));
    scene->FindOrientInFields(true);
    scene->SetSimulShadings(true, false);
    if (recompute) scene->SimulShadings |= ShadingsModeBit(foCalculSimul);
    ASSERT_TRUE(scene->CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
    TRunCase r(TDate{23, 12, 20, 0, 0, 0}, 0, [&](TRunCase& rc, TRunObjects& o) {
      tracking(rc.Plane);
      o.Variant = &v;
    });
    r.Hour(8);
    const TSunGeom& sun = r.Run->Sun();
    ASSERT_LT(sun.AzSolR, -30 * kDeg);
    const double q = std::atan(std::tan(sun.HSolR) / std::fabs(std::sin(sun.AzSolR)));
    const double lost =
        0.5 * (1 - 5 * std::sin(q) / 2) * (1 - 5 * std::pow(std::cos(q), 2) / (10 * std::fabs(std::tan(sun.AzSolR))));
    ASSERT_GT(lost, 0.05);
    r.Run->CalculEffectiveIrrad(1, 2);
    const TChainState& s = r.Run->S;
    ASSERT_GT(s.BeamHrz, 50 * kWm2);
    EXPECT_NEAR(s.FactOmbreLin3D, lost, recompute ? 2e-3 : 0.02);
    EXPECT_NEAR(s.FactOmbreLin, s.FactOmbreLin3D, 1e-12);
    if (!recompute) {
      EXPECT_NEAR(s.FactOmbreLin3D, scene->FacteurOmbrageTab(foLinear, 0, 1, sun.HSolR, sun.AzSolR), 1e-12);
    }
  }
}

// A run simulates the scene's orientations, whatever its plane was given: rows at 60 deg on a plane of 30 deg make
// it a plane of 60 deg; rows facing east and west make it a plane of those two orientations.
TEST(OpticalChain, RunsPlaneTakesTheScenesOrientations) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> rows;  // tilt and azimuth, deg
    TFieldType kind;
  } const cases[] = {{"one orientation", {{60, 0}}, ftFixedPlane},
                     {"east and west", {{20, -90}, {20, 90}}, ftMultiOrient}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TVCalcul v(std::make_shared<TProjet>(false));
    v.fLegacyEnIncidente->PlanCapteurs->InclPlR = 30 * kDeg;
    v.SetBit(kVCBitBatchUsed, true);
    v.ShdScene = std::make_unique<TShdScene>();
    auto* scene = static_cast<TShdScene*>(v.ShdScene.get());
    scene->SetParentObj(&v);
    float x = 0;
    for (const auto& [tilt, azim] : c.rows) {
      auto rows = std::make_unique<TShdShedField>();
      rows->NTablesInArray = 2;
      rows->LongShed = 10.0;
      rows->LargShed = 2.0;
      rows->DInclin = tilt * kDeg;
      rows->DAzimut = azim * kDeg;
      rows->PitchNS = 6.0;
      rows->DOrigine = TPoint3D(x, 0, 0);
      x += 100;
      rows->ConstruitObjet3D();
      scene->AddObject(std::move(rows));
    }
    scene->FindOrientInFields(true);
    scene->SetSimulShadings(true, false);
    ASSERT_TRUE(scene->CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
    TRunCase r(TDate{23, 12, 20, 0, 0, 0}, 30, [&](TRunCase&, TRunObjects& o) { o.Variant = &v; });
    EXPECT_EQ(r.Plane.FieldType, c.kind);
    ASSERT_EQ(r.Plane.NOrient, int(c.rows.size()));
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_NEAR(r.Plane.InclPlMulti[i + 1] / kDeg, c.rows[i].first, 1e-6) << i;
      EXPECT_NEAR(r.Plane.AzimPlMulti[i + 1] / kDeg, c.rows[i].second, 1e-6) << i;
    }
  }
}

// The module strings' stripe is the bottom cell row of the variant's modules, which the run finds itself: rows 2 m
// wide at 60 deg whose back rows are shaded d = 2 (1 - P sin p / (2 sin(p + t))) deep at a December noon, between
// one common cell row (0.156 m) and one row of the variant's 0.312 m cells. With those cells the lower string loses
// d / 0.312 of itself (the stripes rule), without them the whole string; the scene weighs its back rows 3/4.
TEST(OpticalChain, ModuleStringsStripeIsTheVariantsBottomCellRow) {
  for (double cell : {0.0, 0.312}) {
    SCOPED_TRACE(cell);
    TVCalcul v(std::make_shared<TProjet>(false));
    v.fLegacyEnIncidente->PlanCapteurs->InclPlR = 60 * kDeg;
    v.SetBit(kVCBitBatchUsed, true);
    if (cell > 0) {
      // 3 x 5 square cells filling 0.89 of the module.
      TSubArray& sa = *v.GetMainArray()->SubArray(1);
      sa.NModSerie = 10;
      sa.NStringCh = 1;
      sa.PVModule = std::make_unique<TPVModule>();
      TPVModule& m = *sa.PVModule;
      m.Commercial = std::make_unique<TCommercial>(&m);
      m.LargApp = m.Commercial->Largeur = 3 * cell / 0.94;
      m.LongApp = m.Commercial->Hauteur = 5 * cell / 0.94;
      m.SubModLayout = slInLength;
      m.NCelS = 15;
      m.NCelP = 1;
      m.PNom = 300;
      m.CellWidthSpec = m.CellHeightSpec = cell;
      m.SetParentObj(&sa);
    }
    TShdScene* scene = AddSixtyDegreeRows(v, 3.5);
    scene->SetSimulShadings(true, true);
    scene->SimulShadings |= ShadingsModeBit(foCalculSimul);
    ASSERT_TRUE(scene->CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
    TRunCase r(TDate{23, 12, 20, 0, 0, 0}, 60, [&](TRunCase&, TRunObjects& o) { o.Variant = &v; });
    r.Hour(12);
    const TSunGeom& sun = r.Run->Sun();
    const double t = 60 * kDeg, p = std::atan(std::tan(sun.HSolR) / std::cos(sun.AzSolR));
    const double d = 2 * (1 - 3.5 * std::sin(p) / (2 * std::sin(p + t)));
    ASSERT_GT(d, 0.17);
    ASSERT_LT(d, 0.29);
    const double lost = cell > 0 ? d / cell : 1.0;
    const TChainState& s = r.Run->S;
    EXPECT_NEAR(s.FactOmbreLin3D, 0.75 * d / 2, 2e-3);
    EXPECT_NEAR(s.FactOmbreMod, 0.75 * 0.5 * lost - 0.75 * d / 2, 2e-3);
  }
}

// Sheds 2 m wide at a pitch of 4 m, tilted 30 deg toward the equator, on December 20 at 8:00 with the sun low in
// the south-east (about 10 deg high, 51 deg east of south: a profile angle near 15.6 deg, 0.25 of the width hidden). The sun's profile angle on the rows is p = atan(tan h / cos az); the next row hides the width
// w + 0.01 - pitch sin p / sin(t + p) of the 2 m (the rows' 1 cm margin included), as long as that is positive.
// With two strings across the width (cells 0.16 m wide), a shade that passes the lower string's first cells takes
// that whole string: half the row.
TEST(OpticalChain, RowsShadeTheBeamByTheirGeometryAndWholeStringsElectrically) {
  for (bool elec : {false, true}) {
    SCOPED_TRACE(elec ? "electrical" : "linear");
    TRunCase r(TDate{23, 12, 20, 0, 0, 0}, 30, [&](TRunCase& c, TRunObjects&) {
      c.Plane.FieldType = ftSheds;
      c.Plane.LargCapt = 2;
      c.Plane.LargHaut = 0;
      c.Plane.Pitch = 4;
      c.Plane.NSheds = 0;
      c.Plane.NStringLarg = 2;
      c.Plane.LargCell = 0.16;
      if (elec) c.Plane.Calcul |= kPCShedsElec;
    });
    r.Hour(8);
    const TSunGeom& sun = r.Run->Sun();
    const double t = 30 * kDeg, p = std::atan(std::tan(sun.HSolR) / std::cos(sun.AzSolR));
    const double f = (2 + 0.01 - 4 * std::sin(p) / std::sin(t + p)) / 2;
    ASSERT_GT(f, 0.1);
    ASSERT_LT(f, 0.4);  // the shade stays within the lower string's width (1 m)
    const TChainState& s = r.Run->S;
    EXPECT_NEAR(s.FactOmbreShed, f, 1e-9);
    EXPECT_NEAR(s.FactOmbreLin, f, 1e-9);
    EXPECT_NEAR(s.BeamShd, s.BeamHrz * (1 - f), 1e-12);
    EXPECT_NEAR(s.CircShd, s.CircHrz * (1 - f), 1e-12);
    EXPECT_NEAR(r.H(viShdBLss), s.BeamHrz * f, 1e-9);
    EXPECT_NEAR(s.FactOmbreMod, elec ? 0.5 - f : 0.0, 1e-9);
    // The electrical loss of the strings: the beam share of the effective irradiance, referred to the unshaded
    // beam, times the strings' extra fraction, of the array's power at its maximum power point.
    if (elec) {
      const double frac = s.BeamEff / s.GlobEff * (0.5 - f) / (1 - f);
      const double pMpp = r.Run->Sub(1).PArrMPP;
      ASSERT_GT(pMpp, 1000);
      EXPECT_NEAR(r.H(viShdElec), frac * pMpp * kWm2, 1e-6 * pMpp * kWm2);
    } else {
      EXPECT_EQ(r.H(viShdElec), 0.0);
    }
  }
}

// Two December days behind a horizon high in the east, on rows of sheds with their electrical effect: the horizon and
// the rows book their losses on each component, and the energy balances of the run close with them.
TEST(OpticalChain, HorizonAndRowsBookTheirLossesAndTheBalancesClose) {
  const THorizon horizon = HalfHorizons(40 * kDeg, 3 * kDeg);
  TRunCase r(
      TDate{23, 12, 20, 0, 0, 0}, 30,
      [&](TRunCase& c, TRunObjects& o) {
        o.Horizon = &horizon;
        c.Plane.FieldType = ftSheds;
        c.Plane.LargCapt = 2;
        c.Plane.Pitch = 3;
        c.Plane.NStringLarg = 2;
        c.Plane.LargCell = 0.16;
        c.Plane.Calcul |= kPCShedsElec;
      },
      false);
  EXPECT_EQ(r.Sim->ExecSimulation().ErrCode, eiSIM_SimulDone);
  for (TVarIdent v : {viHrzBLss, viHrzCLss, viShdBLss, viShdCLss, viShdElec}) EXPECT_GT(r.Total(v), 0.0) << VarIdentToStr(v);
  EXPECT_LT(r.Total(viHrzBLss), r.Total(viBeamInc));
  TResultCheckContext ctx;
  ctx.SimulationDone = true;
  ctx.SystemType = stGrid;
  ctx.PNomPV = r.Array.SubArray(1)->PNomPV(0, 0);
  ctx.PNomRef = r.Array.SubArray(1)->PNomRef();
  ctx.ModulesArea = r.Array.SubArray(1)->ModulesArea(0);
  ctx.Version = TVersion{8, 2, 0};
  const tErrorRec balances = VerifSimulBalances(*r.List, ctx);
  EXPECT_TRUE(balances.HasNoErrorOrWarning()) << balances.EMessage << "\n" << balances.EAdvice;
}

// The electrical loss of the strings needs some beam after the horizon and a linear or string shading above 1 %.
TEST(OpticalChain, StringShadingIsBookedOnlyAboveItsThresholds) {
  struct TCase {
    const char* Name;
    double BeamHrzWm2, Lin, Mod;
    bool Booked;
  };
  const TCase cases[] = {{"both at most 1 %", 300, 0.005, 0.008, false},
                         {"string shading", 300, 0.005, 0.2, true},
                         {"linear shading alone", 300, 0.3, 0.0, true},
                         {"beam under its threshold", 4, 0.3, 0.2, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRunCase r(TDate{23, 12, 20, 0, 0, 0}, 30, [&](TRunCase& rc, TRunObjects&) {
      rc.Plane.FieldType = ftSheds;
      rc.Plane.LargCapt = 2;
      rc.Plane.Pitch = 4;
      rc.Plane.Calcul |= kPCShedsElec;
    });
    TChainState& s = r.Run->S;
    TSubArrayHour& h = r.Run->Sub(1).Hour;
    h.PArrayInv = 4000;
    h.UArrayInv = 400;
    s.BeamHrz = c.BeamHrzWm2 * kWm2;
    s.BeamEff = 300;
    s.GlobEff = s.GlobEffBF = 500;
    s.FactOmbreLin = c.Lin;
    s.FactOmbreMod = c.Mod;
    r.Run->V.StartHour();
    (void)r.Run->CalculShdElectriques(1, 1, 1, 0, 0);
    const double loss = 4000 * 300.0 / 500 * c.Mod / (1 - c.Lin);
    EXPECT_NEAR(r.H(viShdElec), c.Booked ? loss * kWm2 : 0.0, 1e-9);
    EXPECT_NEAR(h.PArrayInv, c.Booked ? 4000 - loss : 4000, 1e-9);
  }
}

// Beam 300, circumsolar 40, diffuse 100, albedo 10 W/m2 after shading: at a linear shading of 0.98 the beam goes
// back to 300 / 0.02 = 15000 W/m2; at 0.995 it is left out.
TEST(OpticalChain, IrradianceWithoutLinearShadingRestoresTheBeamOnlyWhileSomeIsLeft) {
  EXPECT_NEAR(IrradianceWithoutLinearShading(300, 40, 100, 10, 0.98), 15000 + 150, 1e-6);
  EXPECT_NEAR(IrradianceWithoutLinearShading(300, 40, 100, 10, 0.995), 150, 1e-12);
  EXPECT_NEAR(IrradianceWithoutLinearShading(300, 40, 100, 10, 0.0), 450, 1e-12);
}

// January 15 at noon on a plane tilted 30 deg: the ground sends albedo x G x (1 - cos 30) / 2 = 0.067 albedo G.
// The month's albedo of 0.6 gives three times what the site's 0.2 gives.
TEST(OpticalChain, TheAlbedoOfTheMonthReplacesTheSites) {
  TRunCase site(TDate{23, 1, 15, 0, 0, 0}, 30);
  TRunCase monthly(TDate{23, 1, 15, 0, 0, 0}, 30, [](TRunCase&, TRunObjects& o) {
    o.UsesMonthlyAlbedo = true;
    o.MonthlyAlbedo.fill(0.2);
    o.MonthlyAlbedo[1] = 0.6;
  });
  site.Hour(12);
  monthly.Hour(12);
  const double g = site.H(viGlobHor);
  ASSERT_GT(g, 100 * kWm2);
  EXPECT_NEAR(site.Run->S.AlbInc, 0.2 * g * (1 - std::cos(30 * kDeg)) / 2, 1e-9);
  EXPECT_NEAR(monthly.Run->S.AlbInc, 0.6 * g * (1 - std::cos(30 * kDeg)) / 2, 1e-9);
  EXPECT_NEAR(monthly.Run->S.AlbInc, 3 * site.Run->S.AlbInc, 1e-9);
}

// The project's altitude correction: January's factor 1.1 on the global, and -0.0055 degC per metre for a site
// 500 m above the meteo file's: 10 - 2.75 = 7.25 degC.
TEST(OpticalChain, TheAltitudeCorrectionRaisesTheGlobalAndCoolsTheAir) {
  TRunCase plain(TDate{23, 1, 15, 0, 0, 0}, 30);
  TRunCase corrected(TDate{23, 1, 15, 0, 0, 0}, 30, [](TRunCase&, TRunObjects& o) {
    o.AltitudeCorrection = true;
    o.CorrAltitude.fill(1.0);
    o.CorrAltitude[0] = 1.1;
    o.CorrAltTemp = -0.0055;
    o.AltitudeDiff = 500;
  });
  plain.Hour(12);
  corrected.Hour(12);
  EXPECT_NEAR(corrected.H(viGlobHor), 1.1 * plain.H(viGlobHor), 1e-9);
  EXPECT_NEAR(corrected.H(viT_Amb), 7.25, 1e-9);
}

// Hay's sky on June 20 at noon, by hand from the hour's global G and diffuse D and the sun's height h: the beam
// normal B = (G - D) / sin h; the anisotropy index B / I0 (I0 the extraterrestrial normal irradiance) sends that
// share of the diffuse along the beam (circumsolar, D ai / sin h x cos i on the plane), and the rest as an isotropic
// sky ((1 + cos t) / 2). Perez's model puts another share around the sun. Counted with the diffuse, the
// circumsolar leaves the incident global unchanged.
TEST(OpticalChain, TheProjectsSkyModelAndCircumsolarCountingReachTheHour) {
  const TDate june{23, 6, 20, 0, 0, 0};
  TRunCase hay(june, 30, [](TRunCase&, TRunObjects& o) { o.UsesPerez = false; });
  TRunCase perez(june, 30, [](TRunCase&, TRunObjects& o) { o.UsesPerez = true; });
  TRunCase withDiff(june, 30, [](TRunCase&, TRunObjects& o) {
    o.UsesPerez = true;
    o.TranspositionAlgorithm = trCircSolWithDiff;
  });
  for (TRunCase* r : {&hay, &perez, &withDiff}) r->Hour(12);
  const TSunGeom& sun = hay.Run->Sun();
  const double g = hay.H(viGlobHor) / kWm2, d = hay.H(viDiffHor) / kWm2;
  const double t = 30 * kDeg;
  const double sinH = std::sin(sun.HSolR);
  const double cosI = sinH * std::cos(t) + std::cos(sun.HSolR) * std::sin(t) * std::cos(sun.AzSolR);
  const double ai = (g - d) / sinH / sun.SolarConst;
  const double circ = d * ai / sinH * cosI;
  const double iso = d * (1 - ai) * (1 + std::cos(t)) / 2;
  EXPECT_NEAR(hay.Run->S.CircInc / kWm2, circ, 1e-6 * circ);
  EXPECT_NEAR(hay.Run->S.DiffInc / kWm2, iso, 1e-6 * iso);
  EXPECT_GT(std::fabs(perez.Run->S.CircInc - hay.Run->S.CircInc), 0.05 * hay.Run->S.CircInc);
  // The circumsolar and the horizon band travel with the diffuse.
  const TChainState &sep = perez.Run->S, &with = withDiff.Run->S;
  EXPECT_EQ(with.CircInc, 0.0);
  EXPECT_GT(perez.H(viHBndTrp), 0.0);
  EXPECT_NEAR(with.DiffInc, sep.DiffInc + sep.CircInc, 1e-9);
  EXPECT_NEAR(with.GlobInc, sep.GlobInc, 1e-9);
  EXPECT_NEAR(sep.BeamInc + sep.DiffInc + sep.CircInc + sep.AlbInc, sep.GlobInc, 1e-9);
}

// A grid variant of 13 x 2 demo modules on two 5 kW inverters, on a plane tilted 30 deg toward the equator, in its
// project at Greensboro; the tests change the project's settings, the plane and the horizon.
struct TVariantCase {
  std::shared_ptr<TProjet> Project = std::make_shared<TProjet>(false);
  std::unique_ptr<TVCalcul> Variant;
  TVariantRunSource Source;

  TVariantCase() {
    TGeoSite& site = Project->SitePrj;
    site.SiteName = "Greensboro";
    site.Latitude = 36.1 * kDeg;
    site.Longitude = -79.95 * kDeg;
    site.TimeZone = -5;
    Project->NomF = "Optics.PRJ";
    auto meteo = Days(TDate{23, 6, 20, 0, 0, 0}, 2, 800);
    Project->NomFMeteo = meteo->NomF;
    Project->MeteoPrj = std::move(meteo);
    Variant = std::make_unique<TVCalcul>(Project);
    TVCalcul& v = *Variant;
    TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
    pc.FieldType = ftFixedPlane;
    pc.IsDefined = true;
    pc.InclPlR = pc.InclPlMulti[1] = 30 * kDeg;
    pc.AzPlR = pc.AzimPlMulti[1] = 0;
    SetDemoGridComponents(*v.MainArray()->SubArray(1), 2, 2);
    v.Systeme->SystemType = stGrid;
    v.DateDebS = TDate{23, 6, 20, 0, 0, 0};
    v.DateFinS = TDate{23, 6, 21, 0, 0, 0};
  }
  TPlanCapteurs& Plane() { return *Variant->fLegacyEnIncidente->PlanCapteurs; }
};

TEST(OpticalChain, TheProjectsSettingsAndTheHorizonInUseReachTheRun) {
  TVariantCase c;
  TProjet& p = *c.Project;
  p.SetPerezUse(false);
  p.TranspositionAlgorithm = trCircSolWithDiff;
  p.Albedo.fill(0.25);
  p.Albedo[7] = 0.7;
  p.SetBit(kPrjBitAltitudeCorr, true);
  p.CorrAltitude.assign(12, 1.05);
  p.CorrAlttemp = -0.006;
  p.SitePrj.Altitude = 900;
  p.MeteoPrj->SiteMet.Altitude = 300;
  THorizon& hz = c.Variant->Horizon->Horizon;
  hz = HalfHorizons(20 * kDeg, 20 * kDeg);
  ASSERT_TRUE(PrepareVariantRun(*c.Variant, c.Source).HasNoFatalError());
  const TRunObjects& o = c.Source.Objects;
  EXPECT_FALSE(o.UsesPerez);
  EXPECT_FALSE(c.Variant->PerezUsedInSimul);
  EXPECT_EQ(o.TranspositionAlgorithm, trCircSolWithDiff);
  EXPECT_TRUE(o.UsesMonthlyAlbedo);
  EXPECT_DOUBLE_EQ(o.MonthlyAlbedo[7], 0.7);
  EXPECT_DOUBLE_EQ(o.MonthlyAlbedo[1], 0.25);
  EXPECT_TRUE(o.AltitudeCorrection);
  EXPECT_DOUBLE_EQ(o.CorrAltitude[5], 1.05);
  EXPECT_DOUBLE_EQ(o.CorrAltTemp, -0.006);
  EXPECT_DOUBLE_EQ(o.AltitudeDiff, 600);
  EXPECT_EQ(o.Horizon, &hz);
  // The input checks set a horizon's switch from its line before the run takes it: a file's stale switch neither
  // keeps a line of 20 deg out nor lets a line below 2 deg in. A project without the correction.
  TVariantCase stale;
  stale.Variant->Horizon->Horizon = HalfHorizons(20 * kDeg, 20 * kDeg);
  stale.Variant->Horizon->Horizon.Calcul = 0;
  ASSERT_TRUE(PrepareVariantRun(*stale.Variant, stale.Source).HasNoFatalError());
  EXPECT_EQ(stale.Source.Objects.Horizon, &stale.Variant->Horizon->Horizon);
  EXPECT_FALSE(stale.Source.Objects.AltitudeCorrection);
  TVariantCase flat;
  flat.Variant->Horizon->Horizon = HalfHorizons(1 * kDeg, 1 * kDeg);
  ASSERT_TRUE(PrepareVariantRun(*flat.Variant, flat.Source).HasNoFatalError());
  EXPECT_EQ(flat.Source.Objects.Horizon, nullptr);
  EXPECT_EQ(flat.Variant->Horizon->Horizon.Calcul & 1u, 0u);
}

// A uniform far horizon of 20 deg hides sin^2(20 deg) = 0.117 of an isotropic sky from a horizontal plane, and
// more from a plane tilted 60 deg, which looks toward the low sky. Each orientation prepared in the hour takes its
// own factors.
TEST(OpticalChain, EachPreparedOrientationTakesTheDiffuseFactorsOfItsPlane) {
  TVariantCase c;
  TPlanCapteurs& pc = c.Plane();
  pc.FieldType = ftMultiOrient;
  pc.NOrient = 2;
  pc.InclPlR = pc.InclPlMulti[1] = 0;
  pc.AzPlR = pc.AzimPlMulti[1] = 0;
  pc.InclPlMulti[2] = 60 * kDeg;
  pc.AzimPlMulti[2] = 0;
  c.Variant->Horizon->Horizon = HalfHorizons(20 * kDeg, 20 * kDeg);
  TMainArray& array = *c.Variant->MainArray();
  array.SubArray(1)->NoOrientation = 1;
  auto second = std::make_unique<TSubArray>(&array);
  SetDemoGridComponents(*second, 2, 2);
  second->NoOrientation = 2;
  array.AddSubArray(std::move(second));
  const tErrorRec prep = PrepareVariantRun(*c.Variant, c.Source);
  ASSERT_TRUE(prep.HasNoFatalError()) << prep.EMessage;
  TVariantRun run(c.Source.Objects);
  TSimulation sim(run);
  ASSERT_TRUE(run.SimulInitialisations(sim).HasNoFatalError());
  c.Variant->VarList->DateSim = TDate{23, 6, 20, 12, 0, 0};
  ASSERT_TRUE(run.ExecuteSimulationStep(sim).HasNoFatalError());
  // The horizon's sky loss is taken on cells of 3 degrees of height, each hidden whole when the horizon stands above
  // its middle: a horizon of 20 degrees hides the sky up to 21.
  const double flat = std::pow(std::sin(21 * kDeg), 2);
  (void)run.PrepareOrientation(1);
  EXPECT_NEAR(run.O.Diffuse.FHrzDiffus, flat, 0.01);
  (void)run.PrepareOrientation(2);
  EXPECT_NEAR(run.O.Diffuse.FHrzDiffus, c.Variant->FHrzDiffusT[2], 1e-12);
  EXPECT_GT(run.O.Diffuse.FHrzDiffus, flat + 0.02);
  // The chain of orientation 2 takes them.
  run.CalculEffectiveIrrad(2, 2);
  EXPECT_NEAR(run.S.DiffHrz, run.S.DiffConc * (1 - c.Variant->FHrzDiffusT[2]), 1e-12);
}

}  // namespace
}  // namespace tarvik
