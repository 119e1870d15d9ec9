#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "meteo/meteo.h"
#include "meteo/meteo_check.h"
#include "meteo/meteo_format.h"
#include "meteo_test_data.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"

namespace tarvik {
namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kPiT = 3.14159265358979323846;

// nDays of hourly data from 1 January 1990 (or the given first day) with the given variables, every hour at the
// given value, for a site at 46 N, 7 E, UTC+1.
std::unique_ptr<TMeteo> MeteoDays(std::initializer_list<std::pair<TVarIdent, float>> vars, int nDays,
                                  TDate first = MakeTDate(90, 1, 1, 0, 0, 0)) {
  return meteo_test::ConstantHourlyMeteo(vars, nDays, first, "Repair");
}

// ---- Missing hours

TEST(MeteoRepair, MissingHoursTakeTheSameHourOfNeighbouringDays) {
  auto m = MeteoDays({{viT_Amb, 20.f}, {viGlobHor, 0.f}}, 10);
  TVarSimul* t = m->VarMeteo->VarSimulByIdent(viT_Amb);
  ASSERT_EQ(t->NValHor, 240);
  const auto at = [](int day, int hour) { return (day - 1) * 24 + hour + 1; };
  // 05:00 of day 1 at -98.9 counts as missing; day 2 holds 20.
  t->SetValHorSingle(at(1, 5), -98.9f);
  // 06:00: day 3 and day 4 missing between 10 (day 2) and 30 (day 5).
  t->SetValHorSingle(at(2, 6), 10.f);
  t->SetValHorSingle(at(3, 6), -99.f);
  t->SetValHorSingle(at(4, 6), -99.f);
  t->SetValHorSingle(at(5, 6), 30.f);
  // 07:00: days 1 to 7 missing, day 8 holds 40.
  for (int d = 1; d <= 7; ++d) t->SetValHorSingle(at(d, 7), -99.f);
  t->SetValHorSingle(at(8, 7), 40.f);
  // 10:00: day 1 missing, day 2 at -98.5 (not missing, but no neighbour either), day 3 at 15.
  t->SetValHorSingle(at(1, 10), -99.f);
  t->SetValHorSingle(at(2, 10), -98.5f);
  t->SetValHorSingle(at(3, 10), 15.f);
  // 12:00 missing on every day.
  for (int d = 1; d <= 10; ++d) t->SetValHorSingle(at(d, 12), -99.f);

  EXPECT_EQ(m->ReplaceMissingData(viWindVel), 0);  // not in the list
  EXPECT_EQ(m->ReplaceMissingData(viGlobHor), 0);  // nothing missing there
  EXPECT_FLOAT_EQ(t->GetValHorSingle(at(1, 5)), -98.9f);

  EXPECT_EQ(m->ReplaceMissingData(viNone), 1 + 2 + 7 + 1 + 10);
  EXPECT_FLOAT_EQ(t->GetValHorSingle(at(1, 5)), 20.f);
  EXPECT_FLOAT_EQ(t->GetValHorSingle(at(3, 6)), 20.f);  // (10 + 30) / 2
  EXPECT_FLOAT_EQ(t->GetValHorSingle(at(4, 6)), 25.f);  // (20 + 30) / 2, day 3 already repaired
  for (int d = 1; d <= 7; ++d) EXPECT_FLOAT_EQ(t->GetValHorSingle(at(d, 7)), 40.f) << d;
  EXPECT_FLOAT_EQ(t->GetValHorSingle(at(1, 10)), 15.f);
  EXPECT_FLOAT_EQ(t->GetValHorSingle(at(2, 10)), -98.5f);
  for (int d = 1; d <= 10; ++d) EXPECT_FLOAT_EQ(t->GetValHorSingle(at(d, 12)), -99.f) << d;
}

TEST(MeteoRepair, NearlyEmptyYearIsRepairedFromItsFewHours) {
  // A year with three usable temperatures: noon of days 100 (10 C) and 200 (30 C), 03:00 of day 50 (5 C).
  auto m = MeteoDays({{viT_Amb, -99.f}}, 365);
  TVarSimul* t = m->VarMeteo->VarSimulByIdent(viT_Amb);
  ASSERT_EQ(t->NValHor, 8760);
  const auto at = [](int day, int hour) { return (day - 1) * 24 + hour + 1; };
  t->SetValHorSingle(at(100, 12), 10.f);
  t->SetValHorSingle(at(200, 12), 30.f);
  t->SetValHorSingle(at(50, 3), 5.f);
  EXPECT_EQ(m->ReplaceMissingData(viT_Amb), 8760 - 3);
  // Before the first noon value: that value. Between the two, each day halves the distance to the later value
  // (the earlier side is the day before, already repaired): 20, 25, 27.5 ... After the last: the last.
  const struct {
    int Day, Hour;
    float Expected;
  } cases[] = {{1, 12, 10.f},   {99, 12, 10.f}, {101, 12, 20.f}, {102, 12, 25.f}, {103, 12, 27.5f},
               {199, 12, 30.f}, {201, 12, 30.f}, {365, 12, 30.f}, {1, 3, 5.f},    {365, 3, 5.f},
               {1, 0, -99.f},   {365, 23, -99.f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(t->GetValHorSingle(at(c.Day, c.Hour)), c.Expected) << c.Day << " " << c.Hour;
}

// ---- Global above the clear-sky profile

TEST(MeteoRepair, CleanAboveClearDayKeepsTheDailySum) {
  auto m = MeteoDays({{viGlobHor, 0.f}, {viDiffHor, 0.f}}, 3);
  TVarSimul* g = m->VarMeteo->VarSimulByIdent(viGlobHor);
  // Day 1: a dull day far below any clear sky. Day 2: the same day with its 08:00 hour (a winter morning) at
  // 600 W/m2, well above the clear sky of that hour.
  for (int day = 0; day < 2; ++day)
    for (int h = 9; h <= 15; ++h) g->SetValHorSingle(day * 24 + h + 1, static_cast<float>(100 * 0.0036));
  g->SetValHorSingle(24 + 8 + 1, static_cast<float>(600 * 0.0036));
  std::vector<float> before(g->ValHorSingle.begin(), g->ValHorSingle.end());
  m->CleanAboveClearDay();
  // The dull day is written back unchanged.
  for (int h = 1; h <= 24; ++h) EXPECT_EQ(g->GetValHorSingle(h), before[static_cast<size_t>(h - 1)]) << h;
  // The spike moved towards noon; the day's sum is kept.
  double sumBefore = 0, sumAfter = 0;
  for (int h = 25; h <= 48; ++h) {
    sumBefore += before[static_cast<size_t>(h - 1)];
    sumAfter += g->GetValHorSingle(h);
  }
  EXPECT_NEAR(sumAfter, sumBefore, 1e-5);
  EXPECT_LT(g->GetValHorSingle(24 + 8 + 1), 600 * 0.0036 * 0.5);
  double noon = 0;
  for (int h = 11; h <= 13; ++h) noon += g->GetValHorSingle(24 + h + 1) - before[static_cast<size_t>(24 + h)];
  EXPECT_GT(noon, 0.0);
  // The day's sum is also in the daily value, rebuilt.
  EXPECT_NEAR(g->ValueN(2, vaDay), sumBefore, 1e-3);
}

TEST(MeteoRepair, CleanAboveClearDaySkipsPolarNight) {
  // At 80 N in December the sun never rises: no clear-sky profile, the day stays as measured (no division by 0).
  auto m = MeteoDays({{viGlobHor, 0.f}, {viDiffHor, 0.f}}, 2, MakeTDate(90, 12, 10, 0, 0, 0));
  m->SiteMet.Latitude = 80 * kDeg;
  TVarSimul* g = m->VarMeteo->VarSimulByIdent(viGlobHor);
  g->SetValHorSingle(13, 0.05f);
  m->CleanAboveClearDay();
  EXPECT_FLOAT_EQ(g->GetValHorSingle(13), 0.05f);
  for (int h = 1; h <= g->NValHor; ++h) EXPECT_TRUE(std::isfinite(g->GetValHorSingle(h))) << h;
}

// ---- Yearly calculations

// An incidence-angle modifier equal to the cosine of incidence.
double CosineIAM(double aIncidence) { return std::cos(aIncidence); }

TEST(MeteoRepair, IncidenceClassesStayWithinTheArray) {
  EXPECT_EQ(IncidenceAngleClass(0.0, 10), 1);
  EXPECT_EQ(IncidenceAngleClass(1.5707961 / 10 * 3.5, 10), 4);
  // Between the last class edge (1.5707961) and pi/2 the angle is in the last class, not one beyond.
  EXPECT_EQ(IncidenceAngleClass(1.5707962, 10), 10);
  EXPECT_EQ(IncidenceAngleClass(kPiT / 2, 9), 9);
  EXPECT_EQ(IncidenceAngleClass(0.3, 0), 0);
}

TEST(MeteoRepair, YearCalculationsWithoutDataGiveZeroSumsAndUnitFactors) {
  auto m = MeteoDays({{viT_Amb, 10.f}, {viWindVel, 2.f}}, 5);
  std::vector<double> res;
  EXPECT_EQ(m->YearCalculations(0, 10, &res, nullptr), 0.0);
  ASSERT_GE(res.size(), 14u);
  for (int opt = 8; opt <= 11; ++opt) EXPECT_DOUBLE_EQ(m->YearCalculations(opt, 10, nullptr, nullptr), 1.0) << opt;
  std::vector<double> classes(3, 7.0);
  EXPECT_EQ(m->YearCalculations(21, 10, &classes, nullptr), 0.0);
  ASSERT_EQ(classes.size(), 10u);  // grown to the classes asked for
  for (double c : classes) EXPECT_EQ(c, 0.0);
}

TEST(MeteoRepair, YearCalculationsOnAHorizontalPlane) {
  // 100 W/m2 global and 50 W/m2 diffuse at every hour of a year: 876 kWh/m2 and 438 kWh/m2 on the horizontal.
  auto m = MeteoDays({{viGlobHor, 0.36f}, {viDiffHor, 0.18f}, {viT_Amb, 10.f}}, 365);
  m->InclPlan = 0;
  m->AzimPlan = 0;
  std::vector<double> res(14);
  const double globInc = m->YearCalculations(0, 10, &res, nullptr);
  EXPECT_NEAR(res[0], 876.0, 0.01);
  EXPECT_NEAR(res[1], 438.0, 0.01);
  EXPECT_DOUBLE_EQ(res[2], globInc);
  // Only the sunny hours count on the plane: about half the year.
  EXPECT_GT(globInc, 876.0 * 0.4);
  EXPECT_LT(globInc, 876.0 * 0.6);

  // The beam distribution: the classes add up to the beam sum, or to 100 as percentages.
  std::vector<double> classes;
  const double beam = m->YearCalculations(21, 9, &classes, nullptr);
  double sum = 0;
  for (double c : classes) sum += c;
  EXPECT_GT(beam, 0.0);
  EXPECT_NEAR(sum, beam, 1e-9 * beam + 1e-12);
  const double beamAgain = m->YearCalculations(22, 9, &classes, nullptr);
  EXPECT_DOUBLE_EQ(beamAgain, beam);
  sum = 0;
  for (double c : classes) sum += c;
  EXPECT_NEAR(sum, 100.0, 1e-9);
  const double glob = m->YearCalculations(23, 9, &classes, nullptr);
  sum = 0;
  for (double c : classes) sum += c;
  EXPECT_DOUBLE_EQ(glob, globInc);
  EXPECT_LE(sum, glob + 1e-9);

  // A cosine modifier on a horizontal plane keeps 2/3 of an isotropic sky: the integral of sin^2 h cos h over
  // that of sin h cos h, (1/3) / (1/2). The plane sees no ground: its albedo factor stays 1.
  const std::function<double(double)> iam = CosineIAM;
  EXPECT_NEAR(m->YearCalculations(10, 9, nullptr, iam), 2.0 / 3.0, 2e-3);
  EXPECT_DOUBLE_EQ(m->YearCalculations(11, 9, nullptr, iam), 1.0);
  const double beamFactor = m->YearCalculations(9, 9, nullptr, iam);
  EXPECT_GT(beamFactor, 0.0);
  EXPECT_LT(beamFactor, 1.0);
  // Without a modifier nothing is lost.
  EXPECT_DOUBLE_EQ(m->YearCalculations(9, 9, nullptr, nullptr), 1.0);
  EXPECT_DOUBLE_EQ(m->YearCalculations(4, 9, nullptr, nullptr), 0.0);
}

TEST(MeteoRepair, YearCalculationsAlbedoFactorOfAVerticalPlane) {
  // The ground a vertical plane sees reflects toward it from the horizon points before it: with a cosine modifier
  // at their incidence the factor is the integral of cos^2 over that of cos across the half circle, (pi/2) / 2.
  auto m = MeteoDays({{viGlobHor, 0.36f}, {viDiffHor, 0.18f}}, 5);
  m->InclPlan = kPiT / 2;
  m->AzimPlan = 0;
  const std::function<double(double)> iam = CosineIAM;
  EXPECT_NEAR(m->YearCalculations(11, 9, nullptr, iam), kPiT / 4, 3e-3);
}

// ---- Derived values for one step

TEST(MeteoRepair, PrecipitableWaterFromRelativeHumidity) {
  // Gueymard (1994): about 1.87 cm at 20 degrees C and 50 %, 1.12 cm at 0 degrees and 100 % (times 100).
  EXPECT_NEAR(TMeteo::EstimatePrecWatFromRelHum(50, 20), 186.84, 0.05);
  EXPECT_NEAR(TMeteo::EstimatePrecWatFromRelHum(100, 0), 112.42, 0.05);

  // The meteo data hold the relative humidity as a fraction, and lengths in metres: the simulation gets 1.87 cm,
  // that is 0.0187 m (neither 1.87 nor 0.000187).
  auto m = MeteoDays({{viGlobHor, 0.f}, {viDiffHor, 0.f}, {viT_Amb, 20.f}, {viRelHum, 0.5f}}, 2);
  TVarSimulList sim;
  sim.DateBeg = MakeTDate(90, 1, 1, 0, 0, 0);
  sim.DateEnd = MakeTDate(90, 1, 2, 23, 0, 0);
  sim.CreateAndAddVarSimul(viPrecWat, vaHour, vsSimul, smSingle);
  sim.CreateAndAddVarSimul(viRelHum, vaHour, vsSimul, smSingle);
  sim.DateSim = MakeTDate(90, 1, 1, 12, 0, 0);
  m->CalcPrecWater(sim);
  EXPECT_NEAR(sim.GetValHSim(viPrecWat), 0.018684, 1e-5);
  EXPECT_NEAR(sim.GetValHSim(viRelHum), 0.5, 1e-6);
}

TEST(MeteoRepair, DiffuseFromGlobalAndNormalBeam) {
  // At 60 N on the March equinox, the hour 11:30-12:30 solar time has its centre at noon, the sun about 30 degrees
  // high: the diffuse is the global minus half the normal beam.
  auto m = MeteoDays({{viGlobHor, 0.f}, {viDNIMeas, 0.f}}, 1, MakeTDate(90, 3, 21, 0, 0, 0));
  m->SiteMet.Latitude = 60 * kDeg;
  m->SiteMet.Longitude = 0;
  m->SiteMet.TimeZone = 0;
  m->SiteMet.HLeg = false;
  m->ClearOptions();
  m->AddOptFlags(MetOpts({meoGlobHorMeas, meoDNIMeasured}));
  m->VarMeteo->SetValHSim(viGlobHor, 2.0);
  m->VarMeteo->SetValHSim(viDNIMeas, 2.0);
  m->DetermGlobal_Diffus(MakeTDate(90, 3, 21, 11, 30, 0), 60);
  ASSERT_TRUE(m->VarMeteo->Contains(viDiffHor));
  EXPECT_NEAR(m->VarMeteo->GetValHSim(viDiffHor), 1.0, 0.02);
  // A beam read above its global (sensors out of step) leaves no diffuse, never a negative one.
  m->VarMeteo->SetValHSim(viDNIMeas, 5.0);
  m->DetermGlobal_Diffus(MakeTDate(90, 3, 21, 11, 30, 0), 60);
  EXPECT_DOUBLE_EQ(m->VarMeteo->GetValHSim(viDiffHor), 0.0);

  // A set of components outside the table (global and diffuse both measured) leaves the step unchanged.
  m->ClearOptions();
  m->AddOptFlags(MetOpts({meoGlobHorMeas, meoDiffHorMeas}));
  m->VarMeteo->SetValHSim(viDiffHor, 0.7);
  m->DetermGlobal_Diffus(MakeTDate(90, 3, 21, 11, 30, 0), 60);
  EXPECT_DOUBLE_EQ(m->VarMeteo->GetValHSim(viDiffHor), 0.7);
  EXPECT_FALSE(m->isDiffusefromModel());
}

TEST(MeteoRepair, OnlyATrackingMeasuringPlaneIsFollowed) {
  // A plane measured on a tracker is followed hour by hour (the imported orientation becomes the tracker's); the
  // unlimited orientation is no tracking kind and the plane stays where it is.
  struct TCase {
    TFieldType Kind;
    bool Followed;
  };
  for (const TCase k : {TCase{ftTrackTwoAxis, true}, TCase{ftTrackHorizNSAxis, true}, TCase{ftUnlimTracking, false}}) {
    SCOPED_TRACE(static_cast<int>(k.Kind));
    auto m = MeteoDays({{viGlPMeas, 0.f}, {viGlobHor, 0.f}, {viDiffHor, 0.f}}, 1, MakeTDate(90, 3, 21, 0, 0, 0));
    auto f = std::make_unique<TMeteoFormat>();
    f->MeasOrient().SetFieldType(k.Kind);
    m->MeteoFormat = std::move(f);
    m->ClearOptions();
    m->AddOptFlags(MetOpts({meoPOAMeasured}));
    m->VarMeteo->SetValHSim(viGlPMeas, 2.0);
    m->DetermGlobal_Diffus(MakeTDate(90, 3, 21, 11, 30, 0), 60);
    EXPECT_EQ(m->ImportedOrient().fFieldType == k.Kind, k.Followed);
    if (k.Followed) {
      // The tracker's frame stands at the plane's position of the step.
      const TOrientParams& o = m->OrientParams();
      EXPECT_DOUBLE_EQ(o.InstFrameTilt, o.InstTilt);
      EXPECT_DOUBLE_EQ(o.InstFramePhi, o.InstAzim);
    }
  }
}

TEST(MeteoRepair, MissingComponentFromMeasuredBeamSum) {
  // Global = diffuse + horizontal beam, whichever of the two sides is missing; no sun model is involved.
  auto m = MeteoDays({{viGlobHor, 0.f}, {viBeamHor, 0.f}}, 1, MakeTDate(90, 3, 21, 0, 0, 0));
  m->ClearOptions();
  m->AddOptFlags(MetOpts({meoGlobHorMeas, meoDirectHorMeasured}));
  m->VarMeteo->CreateAndAddVarSimul(viDiffHor, vaHour, vsMeas, smSingle);
  m->VarMeteo->SetValHSim(viGlobHor, 2.0);
  m->VarMeteo->SetValHSim(viBeamHor, 1.5);
  m->DetermGlobal_Diffus(MakeTDate(90, 3, 21, 11, 30, 0), 60);
  EXPECT_NEAR(m->VarMeteo->GetValHSim(viDiffHor), 0.5, 1e-6);
  m->VarMeteo->SetValHSim(viBeamHor, 2.5);
  m->DetermGlobal_Diffus(MakeTDate(90, 3, 21, 11, 30, 0), 60);
  EXPECT_DOUBLE_EQ(m->VarMeteo->GetValHSim(viDiffHor), 0.0);

  auto d = MeteoDays({{viDiffHor, 0.f}, {viBeamHor, 0.f}}, 1, MakeTDate(90, 3, 21, 0, 0, 0));
  d->ClearOptions();
  d->AddOptFlags(MetOpts({meoDiffHorMeas, meoDirectHorMeasured}));
  d->VarMeteo->SetValHSim(viDiffHor, 0.5);
  d->VarMeteo->SetValHSim(viBeamHor, 1.5);
  d->DetermGlobal_Diffus(MakeTDate(90, 3, 21, 11, 30, 0), 60);
  ASSERT_TRUE(d->VarMeteo->Contains(viGlobHor));
  EXPECT_NEAR(d->VarMeteo->GetValHSim(viGlobHor), 2.0, 1e-6);
  EXPECT_FALSE(d->isDiffusefromModel());
}

// ---- Bookkeeping

TEST(MeteoRepair, MeasuredOptionsFollowTheSums) {
  auto m = MeteoDays({{viGlobHor, 0.f}, {viT_Amb, 0.f}, {viGlPMeas, 0.f}}, 2);
  TVarSimul* t = m->VarMeteo->VarSimulByIdent(viT_Amb);
  t->SetValHorSingle(1, -0.5f);
  m->SetMetOption(meoWindVelDefined, true);
  m->UpdateCalcul();
  EXPECT_FALSE(m->isTAmbDefined());
  EXPECT_FALSE(m->isPOAMeasured());
  EXPECT_FALSE(m->isWindVelDefined());  // no wind variable
  t->SetValHorSingle(1, -500.f);
  m->VarMeteo->VarSimulByIdent(viGlPMeas)->SetValHorSingle(5, 2.f);
  m->UpdateCalcul();
  EXPECT_TRUE(m->isTAmbDefined());
  EXPECT_TRUE(m->isPOAMeasured());
}

TEST(MeteoRepair, StandardFormatNamesIgnoreCase) {
  TMeteo m;
  m.NomFormat = T("TarvikStdFormat");
  EXPECT_TRUE(m.HasTarvikStdFormat());
  EXPECT_FALSE(m.Has3ETMYStdFormat());
  m.NomFormat = UpperCaseStr(T("3ETMYStdFormat"));
  EXPECT_TRUE(m.Has3ETMYStdFormat());
}

TEST(MeteoRepair, LoadingAMissingFileGivesNoObject) {
  std::unique_ptr<TMeteo> meteo;
  const tErrorRec r = TMeteo::LoadMeteo(std::string(TARVIK_TEST_DATA_DIR) + "/no_such_meteo", meteo);
  EXPECT_EQ(r.ErrCode, efCMDMissingMeteo);
  EXPECT_EQ(meteo, nullptr);
}

TEST(MeteoRepair, SyntheticTemperaturesFollowTheMonthlyMeans) {
  auto m = MeteoDays({{viGlobHor, 0.f}, {viDiffHor, 0.f}}, 59);  // January and February
  for (int mo = 1; mo <= 12; ++mo) m->SiteMet.TempM[static_cast<size_t>(mo)] = 2.0 * mo;
  m->SiteMet.SetSiteOption(lgoTempMDef, true);
  m->GenerAmbientTemperatures(nullptr);
  EXPECT_TRUE(m->isTAmbDefined());
  EXPECT_TRUE(m->isTempSynthetic());
  TVarSimul* t = m->VarMeteo->VarSimulByIdent(viT_Amb);
  ASSERT_NE(t, nullptr);
  double jan = 0, feb = 0;
  for (int h = 1; h <= 744; ++h) jan += t->GetValHorSingle(h);
  for (int h = 745; h <= 744 + 672; ++h) feb += t->GetValHorSingle(h);
  EXPECT_NEAR(jan / 744, 2.0, 1.0);
  EXPECT_NEAR(feb / 672, 4.0, 1.0);
}

}  // namespace
}  // namespace tarvik
