// The demo project's tracker variant over the Greensboro typical year, against a single-axis tracker model written
// here from the published closed forms: sun position (Spencer 1971 declination and equation of time), the rotation
// of a horizontal north-south axis facing the sun and its backtracking (Lorenzo et al. 2011, Marion and Dobos 2013:
// the shadow edge of a row at its neighbour's foot, cos(R_bt) ... = cos(R) / GCR), the rotation limits, and Perez's
// 1990 diffuse model with its published coefficients on the relative air mass (Kasten and Young 1989).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "simulation/engine/demo_variant_fixture.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/orientation/coll_plane.h"
#include "project/project/demo_tracker_variant.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "util/core/log.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using test::ImportDemoMeteo;
using test::LoadDemoVariant;
using test::ReadMeteo;

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

// ---- The independent model ----

struct TRefSun {
  double Zenith = kPi / 2, AzimuthEast = 0;  // azimuth from north toward east
  bool Up = false;
};

// Declination and equation of time (minutes) of a day of the year (Spencer 1971).
void SpencerDay(int aDayOfYear, double& bDecl, double& bEqTimeMin) {
  const double g = 2 * kPi * (aDayOfYear - 1) / 365.0;
  bDecl = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) - 0.006758 * std::cos(2 * g) +
          0.000907 * std::sin(2 * g) - 0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
  bEqTimeMin = 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) - 0.014615 * std::cos(2 * g) -
                         0.040849 * std::sin(2 * g));
}

// The sun at the middle of the sunlit part of the legal-time hour [aHour, aHour + 1), the data's time shift added.
TRefSun SunOfHour(double aLat, double aLonDeg, double aTz, int aDayOfYear, int aHour, double aShiftMin) {
  double decl = 0, eqt = 0;
  SpencerDay(aDayOfYear, decl, eqt);
  const double toSolar = (eqt + aShiftMin) / 60.0 + (aLonDeg - 15.0 * aTz) / 15.0;  // solar = legal + toSolar
  const double cosWs = std::clamp(-std::tan(aLat) * std::tan(decl), -1.0, 1.0);
  const double halfDay = std::acos(cosWs) / kRad / 15.0;  // hours
  const double lo = std::max(aHour + toSolar, 12.0 - halfDay), hi = std::min(aHour + 1 + toSolar, 12.0 + halfDay);
  TRefSun s;
  if (hi <= lo) return s;
  const double w = (0.5 * (lo + hi) - 12.0) * 15.0 * kRad;  // hour angle, > 0 in the afternoon
  const double cosZ = std::sin(aLat) * std::sin(decl) + std::cos(aLat) * std::cos(decl) * std::cos(w);
  s.Zenith = std::acos(std::clamp(cosZ, -1.0, 1.0));
  // East, north and up components of the sun's direction.
  const double e = -std::cos(decl) * std::sin(w);
  const double n = std::cos(aLat) * std::sin(decl) - std::sin(aLat) * std::cos(decl) * std::cos(w);
  s.AzimuthEast = std::atan2(e, n);
  s.Up = cosZ > 0.0;
  return s;
}

// Rotation of a horizontal north-south axis toward the sun (> 0 facing west), with backtracking at a ground
// coverage ratio and the limits.
double TrackerRotation(const TRefSun& s, double aGCR, bool aBacktrack, double aLimit) {
  const double e = std::sin(s.Zenith) * std::sin(s.AzimuthEast), up = std::cos(s.Zenith);
  double r = std::atan2(-e, up);  // true tracking: the normal in the plane of the sun and the axis
  if (aBacktrack) {
    const double c = std::fabs(std::cos(r)) / aGCR;
    if (c < 1) r -= (r > 0 ? 1 : -1) * std::acos(c);
  }
  return std::clamp(r, -aLimit, aLimit);
}

// Perez 1990 coefficients ("all sites composite"), one row per sky clearness bin.
constexpr std::array<std::array<double, 6>, 8> kPerez = {{{-0.008, 0.588, -0.062, -0.060, 0.072, -0.022},
                                                         {0.130, 0.683, -0.151, -0.019, 0.066, -0.029},
                                                         {0.330, 0.487, -0.221, 0.055, -0.064, -0.026},
                                                         {0.568, 0.187, -0.295, 0.109, -0.152, -0.014},
                                                         {0.873, -0.392, -0.362, 0.226, -0.462, 0.001},
                                                         {1.132, -1.237, -0.412, 0.288, -0.823, 0.056},
                                                         {1.060, -1.600, -0.359, 0.264, -1.127, 0.131},
                                                         {0.678, -0.327, -0.250, 0.156, -1.377, 0.251}}};
constexpr std::array<double, 7> kEpsBounds = {1.065, 1.23, 1.5, 1.95, 2.8, 4.5, 6.2};

// Global on the plane (W/m2) of an hour's horizontal global and diffuse; bBeam receives its beam part.
double PlaneGlobal(const TRefSun& s, int aDayOfYear, double aRotation, double aGlob, double aDiff, double aAlbedo,
                   double* bBeam = nullptr) {
  if (bBeam != nullptr) *bBeam = 0;
  if (!s.Up || aGlob <= 0) return 0;
  aDiff = std::min(aDiff, aGlob);
  const double cosZ = std::cos(s.Zenith);
  const double tilt = std::fabs(aRotation);
  // The plane's normal faces west for a positive rotation: east component -sin(R).
  const double cosInc = std::max(0.0, -std::sin(aRotation) * std::sin(s.Zenith) * std::sin(s.AzimuthEast) +
                                          std::cos(aRotation) * cosZ);
  const double dni = cosZ > 0.0087 ? (aGlob - aDiff) / cosZ : 0.0;
  const double i0 = 1367.0 * (1 + 0.033 * std::cos(2 * kPi * aDayOfYear / 365.0));
  const double zDeg = s.Zenith / kRad;
  const double airMass = 1.0 / (cosZ + 0.50572 * std::pow(96.07995 - zDeg, -1.6364));
  double diffuse = 0;
  if (aDiff > 0) {
    const double k = 1.041;
    const double z3 = s.Zenith * s.Zenith * s.Zenith;
    const double eps = ((aDiff + dni) / aDiff + k * z3) / (1 + k * z3);
    size_t bin = 0;
    while (bin < kEpsBounds.size() && eps >= kEpsBounds[bin]) ++bin;
    const auto& f = kPerez[bin];
    const double delta = aDiff * airMass / i0;
    const double f1 = std::max(0.0, f[0] + f[1] * delta + f[2] * s.Zenith);
    const double f2 = f[3] + f[4] * delta + f[5] * s.Zenith;
    const double a = cosInc, b = std::max(std::cos(85 * kRad), cosZ);
    diffuse = aDiff * ((1 - f1) * (1 + std::cos(tilt)) / 2 + f1 * a / b + f2 * std::sin(tilt));
  }
  if (bBeam != nullptr) *bBeam = dni * cosInc;
  return dni * cosInc + std::max(0.0, diffuse) + aGlob * aAlbedo * (1 - std::cos(tilt)) / 2;
}

// ---- The run ----

struct TRunOutcome {
  double GlobInc = 0, GlobHor = 0, BeamShade = 0;  // kWh/m2 of the year
  std::vector<std::string> Notices;
};

// Simulates the variant on the meteo file; false when the run does not complete.
bool RunYear(TVCalcul& aVariant, const std::string& aMeteoFile, TRunOutcome& bOut) {
  aVariant.MeteoSimul = ReadMeteo(aMeteoFile);
  if (!aVariant.MeteoSimul) return false;
  TVariantRunSource source;
  if (PrepareVariantRun(aVariant, source).HasFatalError()) return false;
  TVariantRun run(source.Objects);
  TSimulation sim(run);
  if (sim.ExecSimulation().ErrCode != eiSIM_SimulDone || sim.HoursSimulated() != 8760) return false;
  TVarSimulList& L = *aVariant.VarList;
  bOut.GlobInc = L.ValueN(viGlobInc, 14, vaYear, uikWh_m2, 1.0);
  bOut.GlobHor = L.ValueN(viGlobHor, 14, vaYear, uikWh_m2, 1.0);
  bOut.BeamShade = L.Contains(viShdBLss) ? L.ValueN(viShdBLss, 14, vaYear, uikWh_m2, 1.0) : 0.0;
  bOut.Notices = source.Notices;
  return true;
}

// The independent model's yearly plane global (kWh/m2) on the meteo data's hours; bBeamShade receives the beam the
// rows hide from each other (kWh/m2): with the sun at the angle a in the rotation plane, a row turned by R has the
// fraction 1 - cos a / (GCR cos(a - R)) of its width in its neighbour's shade (1 - cos R / GCR when tracking true).
double ReferenceYear(const TMeteo& aMeteo, const TGeoSite& aSite, double aGCR, bool aBacktrack, double aLimit,
                     double aAlbedo, double* bBeamShade = nullptr) {
  TVarSimulList& m = *aMeteo.VarMeteo;
  TDate d = m.DateBeg;
  double sum = 0;
  constexpr std::array<int, 13> kBefore = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  for (int h = 1; h <= 8760; ++h, TDateAddHours(d, 1)) {
    const int doy = kBefore[static_cast<size_t>(d.Month)] + d.Day;
    const TRefSun s =
        SunOfHour(aSite.Latitude, aSite.Longitude / kRad, aSite.TimeZone, doy, d.Hour, aMeteo.TimeShift);
    const double g = m.ValueN(viGlobHor, h, vaHour, uiNone, 1.0) / 0.0036;
    const double df = m.ValueN(viDiffHor, h, vaHour, uiNone, 1.0) / 0.0036;
    const double r = TrackerRotation(s, aGCR, aBacktrack, aLimit);
    double beam = 0;
    sum += PlaneGlobal(s, doy, r, g, df, aAlbedo, &beam);
    if (bBeamShade != nullptr && beam > 0) {
      // The sun's angle in the rotation plane, against which the neighbour's shadow falls.
      const double e = std::sin(s.Zenith) * std::sin(s.AzimuthEast), up = std::cos(s.Zenith);
      const double sunAngle = std::atan2(-e, up);
      // The neighbour's edge, projected along the rays onto the row, lies pitch cos(a) / cos(a - R) from the axis.
      const double f = std::clamp(1 - std::cos(sunAngle) / std::cos(sunAngle - r) / aGCR, 0.0, 1.0);
      *bBeamShade += beam * f / 1000.0;
    }
  }
  return sum / 1000.0;
}

TEST(TrackerRun, DemoTrackerVariantIsReadBackAsWritten) {
  const std::unique_ptr<TVCalcul> v = LoadDemoVariant(kDemoTrackerVariantExt);
  ASSERT_TRUE(v);
  const TPlanCapteurs* pc = v->GetPlanCapteurs();
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(pc->FieldType, ftUnlimTracking);
  EXPECT_TRUE(pc->IsBacktracking());
  EXPECT_NEAR(pc->InclAxe, 0, 1e-9);
  EXPECT_NEAR(pc->AzimAxe, 0, 1e-9);
  EXPECT_NEAR(pc->InclMin / kRad, -60, 1e-4);  // stored in tenths of a degree
  EXPECT_NEAR(pc->InclMax / kRad, 60, 1e-4);
  EXPECT_NEAR(pc->Pitch, 5.0, 1e-9);
  EXPECT_NEAR(pc->LargCapt, 2.0, 1e-9);
  EXPECT_EQ(pc->NSheds, 0);
  EXPECT_NEAR(pc->GetGCR(true), 0.4, 1e-9);
  // The first variant's array: one string of 15 modules of 400 W on the 5 kW inverter.
  TMainArray* array = v->GetMainArray();
  ASSERT_NE(array, nullptr);
  ASSERT_TRUE(ReadArrayComponents(*array, v->Projet->CheminS).HasNoFatalError());
  EXPECT_NEAR(array->PNomPV(0, 0), 6.0, 1e-6);
}

TEST(TrackerRun, BacktrackingYearAgreesWithTheClosedFormModel) {
  test::TTempFolder dir;
  const std::string meteoFile = ImportDemoMeteo(dir);
  const std::unique_ptr<TMeteo> meteo = ReadMeteo(meteoFile);
  ASSERT_TRUE(meteo);
  std::unique_ptr<TVCalcul> tracker = LoadDemoVariant(kDemoTrackerVariantExt);
  std::unique_ptr<TVCalcul> fixed = LoadDemoVariant("VC0");
  ASSERT_TRUE(tracker && fixed);
  const TGeoSite& site = *tracker->GetSiteEff();
  const double albedo = tracker->Projet->Albedo[1];

  TRunOutcome bt, fx;
  ASSERT_TRUE(RunYear(*tracker, meteoFile, bt));
  ASSERT_TRUE(RunYear(*fixed, meteoFile, fx));
  EXPECT_NEAR(bt.GlobHor, 1566.2, 0.2);

  const double limit = 60 * kRad;
  const double refBt = ReferenceYear(*meteo, site, 0.4, true, limit, albedo);
  const double refTrue = ReferenceYear(*meteo, site, 0.4, false, limit, albedo);
  // The model's own sanity: backtracking gives up some plane irradiance in the mornings and evenings.
  ASSERT_LT(refBt, refTrue - 20);
  EXPECT_NEAR(bt.GlobInc / refBt, 1.0, 0.02) << "run " << bt.GlobInc << ", model " << refBt << " kWh/m2";
  // Closer to the backtracking model than to the true-tracking one by far.
  EXPECT_LT(std::fabs(bt.GlobInc - refBt), 0.5 * std::fabs(bt.GlobInc - refTrue))
      << "run " << bt.GlobInc << ", backtracking " << refBt << ", true tracking " << refTrue;
  // A usual tracker gain over the fixed plane tilted 30 deg.
  const double gain = bt.GlobInc / fx.GlobInc;
  EXPECT_GT(gain, 1.10) << bt.GlobInc << " / " << fx.GlobInc;
  EXPECT_LT(gain, 1.30) << bt.GlobInc << " / " << fx.GlobInc;

  // Without backtracking the rows follow the sun and shade each other's beam, as the model's rows do.
  tracker->GetPlanCapteurs()->SetBacktracking(false);
  TRunOutcome tt;
  ASSERT_TRUE(RunYear(*tracker, meteoFile, tt));
  double refShade = 0;
  (void)ReferenceYear(*meteo, site, 0.4, false, limit, albedo, &refShade);
  EXPECT_NEAR(tt.GlobInc / refTrue, 1.0, 0.02) << "run " << tt.GlobInc << ", model " << refTrue << " kWh/m2";
  ASSERT_GT(refShade, 10.0);
  EXPECT_NEAR(tt.BeamShade / refShade, 1.0, 0.10) << "run " << tt.BeamShade << ", model " << refShade << " kWh/m2";
  EXPECT_LT(bt.BeamShade, 0.05 * refShade) << "backtracking rows shade each other";

  // The run names its tracking mode, its limits and its ground coverage ratio.
  std::string all;
  for (const std::string& n : bt.Notices) all += n + "\n";
  EXPECT_NE(all.find("backtracking"), std::string::npos) << all;
  EXPECT_NE(all.find("60"), std::string::npos) << all;
  EXPECT_NE(all.find("GCR 0.40"), std::string::npos) << all;
}

// A tracker run holds the tracker's angles of every hour: the rotation (east negative) as the independent model
// turns its rows, and the plane it gives (tilt the rotation's size, azimuth 90 deg east or west for a N-S axis).
// A fixed plane's run holds none.
TEST(TrackerRun, TheRunHoldsTheTrackersAnglesOfEachHour) {
  test::TTempFolder dir;
  const std::string meteoFile = ImportDemoMeteo(dir);
  std::unique_ptr<TVCalcul> tracker = LoadDemoVariant(kDemoTrackerVariantExt);
  std::unique_ptr<TVCalcul> fixed = LoadDemoVariant("VC0");
  ASSERT_TRUE(tracker && fixed);
  TRunOutcome out;
  ASSERT_TRUE(RunYear(*tracker, meteoFile, out));
  for (TVarIdent v : {viPhiAng, viPlTilt, viPlAzim}) ASSERT_TRUE(tracker->VarList->Contains(v)) << VarIdentToStr(v);
  EXPECT_FALSE(tracker->VarList->Contains(viPhiInFr));
  // Their hours kept, as the user may ask in the hourly values dialog, for the next run.
  TVarIdentSet hourly = tracker->GetHourlyVars();
  hourly.insert(hourly.end(), {viPhiAng, viPlTilt, viPlAzim});
  tracker->SetHourlyVars(hourly);
  ASSERT_TRUE(RunYear(*tracker, meteoFile, out));
  TVarSimulList& L = *tracker->VarList;
  const TMeteo& meteo = *tracker->MeteoSimul;
  const TGeoSite& site = *tracker->GetSiteEff();
  TDate d = meteo.VarMeteo->DateBeg;
  constexpr std::array<int, 13> kBefore = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  int compared = 0;
  double worst = 0, sum = 0;
  for (int h = 1; h <= 8760; ++h, TDateAddHours(d, 1)) {
    const double phi = L.ValueN(viPhiAng, h, vaHour, uiNone, 1.0);
    EXPECT_NEAR(L.ValueN(viPlTilt, h, vaHour, uiNone, 1.0), std::fabs(phi), 1e-3) << h;
    const TRefSun s = SunOfHour(site.Latitude, site.Longitude / kRad, site.TimeZone,
                                kBefore[static_cast<size_t>(d.Month)] + d.Day, d.Hour, meteo.TimeShift);
    // Hours well inside the day: the hour's centre and the model's sun agree there.
    if (!s.Up || s.Zenith > 75 * kRad) continue;
    if (std::fabs(phi) > 1 * kRad) {
      EXPECT_NEAR(std::fabs(L.ValueN(viPlAzim, h, vaHour, uiNone, 1.0)), 90 * kRad, 1e-3) << h;
    }
    const double diff = std::fabs(phi - TrackerRotation(s, 0.4, true, 60 * kRad));
    worst = std::max(worst, diff);
    sum += diff;
    ++compared;
  }
  ASSERT_GT(compared, 2000);
  // Backtracking turns fastest in the low sun: there the hour's sun and the model's differ most.
  EXPECT_LT(sum / compared, 0.5 * kRad) << sum / compared / kRad << " deg";
  EXPECT_LT(worst, 6 * kRad) << worst / kRad << " deg";

  ASSERT_TRUE(RunYear(*fixed, meteoFile, out));
  for (TVarIdent v : {viPhiAng, viPlTilt, viPlAzim}) EXPECT_FALSE(fixed->VarList->Contains(v)) << VarIdentToStr(v);
}

// The variables a run adds once it starts (here the rows' mutual shading of a tracker field) keep the hours the user
// chose for them, as every other variable does.
TEST(TrackerRun, TheVariablesTheRunAddsKeepTheUsersHourlyChoice) {
  test::TTempFolder dir;
  const std::string meteoFile = ImportDemoMeteo(dir);
  std::unique_ptr<TVCalcul> tracker = LoadDemoVariant(kDemoTrackerVariantExt);
  ASSERT_TRUE(tracker);
  TRunOutcome out;
  ASSERT_TRUE(RunYear(*tracker, meteoFile, out));
  ASSERT_TRUE(tracker->VarList->Contains(viShdLoss));
  TVarIdentSet hourly = tracker->GetHourlyVars();
  ASSERT_FALSE(VarIdentInSet(viShdLoss, hourly));
  hourly.insert(hourly.end(), {viShdLoss, viFShdGl});
  tracker->SetHourlyVars(hourly);
  // The initialisations log the plane the run starts from.
  const std::filesystem::path logDir = std::filesystem::path(dir.File("log"));
  SetGlobalLog(std::make_unique<TLogFile>(logDir.string() + "/", 16, 20, 5, 5));
  ASSERT_TRUE(RunYear(*tracker, meteoFile, out));
  CloseGlobalLog();
  std::string log;
  for (const auto& e : std::filesystem::directory_iterator(logDir)) {
    std::ifstream in(e.path(), std::ios::binary);
    log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_NE(log.find("|SimulInitialisations|PlanCapteurs = "), std::string::npos) << log.substr(0, 2000);
  TVarSimulList& L = *tracker->VarList;
  for (TVarIdent v : {viShdLoss, viFShdGl}) {
    ASSERT_NE(L.VarSimulByIdent(v), nullptr) << VarIdentToStr(v);
    EXPECT_EQ(L.VarSimulByIdent(v)->VarAcc, vaHour) << VarIdentToStr(v);
  }
  const TVarIdentSet after = tracker->GetHourlyVars();
  EXPECT_TRUE(VarIdentInSet(viShdLoss, after) && VarIdentInSet(viFShdGl, after));
  double hours = 0;
  for (int h = 1; h <= 8760; ++h) hours += L.ValueN(viShdLoss, h, vaHour, uiNone, 1.0);
  EXPECT_GT(hours, 0.0) << "the hours of the shading loss are kept";
}

}  // namespace
}  // namespace tarvik
