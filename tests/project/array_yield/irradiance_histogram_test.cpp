// The irradiance histograms of the array's orientations, filled from a clear-sky year, and the highest operating
// power read from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "meteo/meteo.h"
#include "project/array_yield/irradiance_histogram.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "util/core/object_utils.h"
#include "util/text/dates.h"
#include "yield_fixture.h"

namespace tarvik {
namespace {

using testing_yield::TYieldVariant;

void GiveClearSkyYear(TYieldVariant& v) {
  auto m = std::make_unique<TMeteo>(&v.project);
  m->CreateClearSky(&v.project.SitePrj, 3.0, true);
  v.project.MeteoPrj = std::move(m);
}

TEST(IrradianceHistogram, ClearSkyYearFillsTheOrientationsClasses) {
  TYieldVariant v;
  v.AddSubArray();
  GiveClearSkyYear(v);
  ASSERT_TRUE(FillGlobPHisto(*v.array, 0, false).IsEmpty());
  const THistogramme* h = v.array->GlobPHisto[1].get();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->NCan, 60);
  EXPECT_DOUBLE_EQ(h->XInf, 7);
  EXPECT_DOUBLE_EQ(h->XPas, 20);
  // About 4400 daylight hours a year at 46 N, a few hundred of them below 20 W/m2 on the plane.
  const double hours = std::accumulate(h->Accum.begin(), h->Accum.end(), 0.0);
  EXPECT_GT(hours, 3700);
  EXPECT_LT(hours, 4500);
  EXPECT_GT(v.array->GlobMaxPlan[1], 950);
  EXPECT_LT(v.array->GlobMaxPlan[1], 1150);
  // Every month averages 20 C: the classes read daytime means near it (sunnier hours are warmer), and the classes
  // above the top one carry its value.
  int top = 0;
  for (int k = 1; k <= h->NCan; ++k)
    if (h->Accum[static_cast<size_t>(k - 1)] > 0) top = k;
  EXPECT_GT(top, 45);  // hours above 900 W/m2
  for (int k = 1; k <= h->NCan; ++k) EXPECT_NEAR(h->AccumA[static_cast<size_t>(k - 1)], 22, 8) << "class " << k;
  EXPECT_EQ(h->AccumA[59], h->AccumA[static_cast<size_t>(top - 1)]);
  // The project's meteo is left as it was.
  EXPECT_TRUE(v.project.MeteoPrj->VarMeteo != nullptr);

  // Beam normal irradiance of a clear year peaks between 850 and 1050 W/m2.
  ASSERT_TRUE(FillGlobPHisto(*v.array, 1, true).IsEmpty());
  int topBeam = 0;
  for (int k = 1; k <= h->NCan; ++k)
    if (h->Accum[static_cast<size_t>(k - 1)] > 0) topBeam = k;
  EXPECT_GE(7 + 20 * topBeam, 850);
  EXPECT_LE(7 + 20 * (topBeam - 1), 1050);
}

// Every hour of the meteo placed and transposed on its own, entered when it reaches the lowest class: what the
// fill must give although it passes over the hours that cannot enter and takes its sun from the shared table.
void HourByHourHisto(TYieldVariant& v, bool aBeamNor, THistogramme& ref) {
  TVarSimulList& vars = *v.project.MeteoPrj->VarMeteo;
  const TGeoSite& site = v.project.SitePrj;
  TSunGeom sun(site, kDefaultDate, site.HLeg);
  TTranspositionResult tr;
  for (int i = 1; i <= vars.NValHour(); ++i) {
    const double gh = vars.ValueN(viGlobHor, i, vaHour, uiNone, 1.0) / 0.0036;
    const double dh = vars.ValueN(viDiffHor, i, vaHour, uiNone, 1.0) / 0.0036;
    sun.SetDateToIntervalCenter(vars.DateMes(i, vaHour), 60, v.project.MeteoPrj->TimeShift);
    double x = 0;
    if (aBeamNor) {
      if (sun.HSolR > 5 * testing_yield::kDeg) x = (gh - dh) / std::sin(sun.HSolR);
    } else {
      TransposePCWithSun(tr, TPlaneOrient{30 * testing_yield::kDeg, 0}, sun, gh, std::min(dh, gh), true, site);
      x = tr.GlobT;
    }
    if (x >= kGlobPHistoMin) ref.Accumule(x, 1, vars.ValueN(viT_Amb, i, vaHour, uiNone, 1.0));
  }
  MeanClassTemperatures(ref);
}

TEST(IrradianceHistogram, PassingOverHoursWithoutSunKeepsEveryClass) {
  // The clear year with a uniform sky light added to every hour, night included: at 15 W/m2 an hour without beam
  // stays below the lowest class, at 25 W/m2 it enters it (30 degrees of tilt: 93 % of the diffuse, 1.3 % of the
  // albedo); a high albedo raises it further.
  const struct {
    double AddedWm2, Albedo;
    bool BeamNor;
  } cases[] = {{0, 0.2, false}, {15, 0.2, false}, {25, 0.2, false}, {19, 0.9, false}, {25, 0.2, true}};
  for (const auto& c : cases) {
    TYieldVariant v;
    v.AddSubArray();
    v.project.SitePrj.Albedo = c.Albedo;
    v.variant.Plane->SetOwnedSite(v.project.SitePrj);
    GiveClearSkyYear(v);
    // The same year in single precision, the sky light added (a meteo read from a file holds its hours so).
    const TMeteo& clear = *v.project.MeteoPrj;
    auto lit = std::make_unique<TMeteo>(&v.project);
    lit->DateDebF = clear.DateDebF;
    lit->DateFinF = clear.DateFinF;
    lit->TimeShift = clear.TimeShift;
    lit->NewVarMeteo();
    for (TVarIdent id : {viGlobHor, viDiffHor, viT_Amb}) {
      TVarSimul* var = lit->VarMeteo->CreateAndAddVarSimul(id, vaHour, vsMeas, smSingle);
      const double added = id == viT_Amb ? 0.0 : c.AddedWm2 * 0.0036;
      for (int i = 1; i <= clear.VarMeteo->NValHour(); ++i)
        var->SetValHorSingle(i, clear.VarMeteo->ValueN(id, i, vaHour, uiNone, 1.0) + added);
    }
    v.project.MeteoPrj = std::move(lit);
    THistogramme ref(kGlobPHistoXInf, kGlobPHistoXPas, kGlobPHistoNCan, kHistoAuxWeights | kHistoCounts);
    HourByHourHisto(v, c.BeamNor, ref);
    ASSERT_TRUE(FillGlobPHisto(*v.array, 1, c.BeamNor).IsEmpty());
    const THistogramme& h = *v.array->GlobPHisto[1];
    const std::string name = "added " + std::to_string(c.AddedWm2) + " W/m2, albedo " + std::to_string(c.Albedo);
    EXPECT_EQ(h.Accum, ref.Accum) << name;
    EXPECT_EQ(h.AccumN, ref.AccumN) << name;
    ASSERT_EQ(h.AccumA.size(), ref.AccumA.size());
    for (size_t k = 0; k < h.AccumA.size(); ++k) EXPECT_NEAR(h.AccumA[k], ref.AccumA[k], 1e-9) << name << " class " << k;
  }
}

TEST(IrradianceHistogram, RefusesAnOrientationBeyondEightAndNeedsASite) {
  TYieldVariant v;
  v.AddSubArray();
  GiveClearSkyYear(v);
  const tErrorRec r = FillGlobPHisto(*v.array, 9, false);
  EXPECT_EQ(r.ErrCode, efGEN_Error);
  // The report: the failure, the meteo check's line (empty: nothing was completed), the orientation and the owner.
  EXPECT_TRUE(r.EMessage.ends_with("Orientation number out of range\r\n\r\naNoOrient = 9, ParentObj = " +
                                   PointerToStr(v.array->GetParentObj())))
      << r.EMessage;
  for (const auto& h : v.array->GlobPHisto) EXPECT_EQ(h, nullptr);
  // Without the project the classes are made but stay empty; the plane's yearly maximum is still known.
  v.variant.Projet = nullptr;
  EXPECT_TRUE(FillGlobPHisto(*v.array, 2, false).IsEmpty());
  ASSERT_NE(v.array->GlobPHisto[2], nullptr);
  EXPECT_EQ(v.array->GlobPHisto[2]->SumBins(), 0);
  EXPECT_GT(v.array->GlobMaxPlan[2], 0);
  // Without a plane nothing is made.
  v.variant.Plane.reset();
  EXPECT_TRUE(FillGlobPHistos(*v.array, false).IsEmpty());
  EXPECT_EQ(v.array->GlobPHisto[1], nullptr);
}

// A month of data is completed from the site; a site that cannot give the rest (no monthly irradiation) ends the
// filling with the error told, not a histogram of one month taken for the year.
TEST(IrradianceHistogram, ACompletionThatFailsIsAnError) {
  TYieldVariant v;
  v.AddSubArray();
  TMeteo year(&v.project);
  year.CreateClearSky(&v.project.SitePrj, 3.0, true);
  auto m = std::make_unique<TMeteo>(&v.project);
  m->CopyInst(year);
  m->DateFinF = MakeTDate(90, 1, 31, 23, 0, 0);
  m->NewVarMeteo();
  m->VarMeteo->DateBeg = year.DateDebF;
  m->VarMeteo->DateEnd = m->DateFinF;
  for (TVarIdent id : {viGlobHor, viDiffHor, viT_Amb}) {
    TVarSimul* to = m->VarMeteo->CreateAndAddVarSimul(id, vaHour, vsMeas, smSingle);
    TVarSimul* from = year.VarMeteo->VarSimulByIdent(id);
    for (int i = 1; i <= to->NValHor; ++i) to->SetValHorSingle(i, static_cast<float>(from->ValueN(i, vaHour)));
  }
  m->VarMeteo->AccumValuesFromHours();
  v.project.MeteoPrj = std::move(m);
  const tErrorRec r = FillGlobPHisto(*v.array, 1, false);
  EXPECT_EQ(r.ErrCode, efGEN_Error);
  EXPECT_NE(r.EMessage.find("Error in SitePrj: "), std::string::npos) << r.EMessage;
}

// The fixed-voltage study's hours are the meteo's own plane irradiance: the plane of the meteo given is left as
// it is, and data without the horizontal diffuse give no hour (the transposition is refused), not a sky with
// no diffuse.
TEST(IrradianceHistogram, FixedVoltageHoursComeFromTheMeteoPlaneIrradiance) {
  TYieldVariant v;
  v.AddSubArray();
  GiveClearSkyYear(v);
  TMeteo& m = *v.project.MeteoPrj;
  const double tilt = m.InclPlan;
  const TPlaneOrient plane{0.6, 0.2};
  const std::vector<TFixedVoltageHour> hours = FixedVoltageHoursOfMeteo(m, v.project.SitePrj, plane);
  ASSERT_EQ(static_cast<int>(hours.size()), m.VarMeteo->NValHour());
  EXPECT_DOUBLE_EQ(m.InclPlan, tilt);
  EXPECT_FALSE(m.Contains(viGlobInc));
  double peak = 0;
  for (const TFixedVoltageHour& h : hours) peak = std::max(peak, h.GlobInc);
  EXPECT_GT(peak, 900);
  EXPECT_LT(peak, 1200);

  m.VarMeteo->RemoveVariable(viDiffHor);
  EXPECT_TRUE(FixedVoltageHoursOfMeteo(m, v.project.SitePrj, plane).empty());
}

TEST(IrradianceHistogram, EmptyClassTakesTheTemperatureBelow) {
  THistogramme h(7, 20, 4, kHistoAuxWeights | kHistoCounts);
  h.AccumN = {2, 0, 1, 0};
  h.AccumA = {40, 0, 15, 0};
  MeanClassTemperatures(h);
  EXPECT_EQ(h.AccumA, (std::vector<double>{20, 20, 15, 15}));
  THistogramme first(7, 20, 2, kHistoAuxWeights | kHistoCounts);
  MeanClassTemperatures(first);
  EXPECT_EQ(first.AccumA, (std::vector<double>{0, 0}));
}

TEST(IrradianceHistogram, HighestOperatingPowerSkipsTheThinTail) {
  TYieldVariant v;
  v.AddSubArray();
  auto& h = v.array->GlobPHisto[1];
  h = std::make_unique<THistogramme>(7, 20, 60, kHistoAuxWeights | kHistoCounts);
  // Hours in classes 10 .. 40 (197 .. 797 W/m2), few in the top ones; 20 C everywhere.
  for (size_t k = 9; k < 40; ++k) h->Accum[k] = k < 35 ? 100 : 1;
  for (double& t : h->AccumA) t = 20;
  const double top = PArrayOperMax(*v.array, 1, reNone, 0);
  // One module at 797 W/m2 and about 45 C: 400 W x 0.797 x (1 - 0.4 % x 20 K), within 5 %.
  EXPECT_NEAR(top, 0.4 * 0.797 * 0.92, 0.05 * 0.4 * 0.797);
  // A tail of 2 % drops the classes of 1 hour: the highest class kept is 35 (697 W/m2).
  const double tail = PArrayOperMax(*v.array, 1, reNone, 2);
  EXPECT_NEAR(tail / top, (697.0 / 797.0), 0.03);
  // Every class is below a 100 % tail: the search stops at class 9.
  EXPECT_LT(PArrayOperMax(*v.array, 1, reNone, 100), tail);
  EXPECT_EQ(PArrayOperMax(*v.array, 5, reNone, 0), 0);
}

// The fixed-voltage hours are taken on a ground of albedo 0.2 whatever the site's: a snowy site (0.8) gives the
// hours of an ordinary one on a steep plane, while its own transposition sees more ground light.
TEST(IrradianceHistogram, FixedVoltageHoursOnTheUsualGround) {
  TYieldVariant v;
  GiveClearSkyYear(v);
  const TPlaneOrient steep{1.2, 0};
  TGeoSite& site = v.project.SitePrj;
  site.Albedo = 0.2;
  const std::vector<TFixedVoltageHour> usual = FixedVoltageHoursOfMeteo(*v.project.MeteoPrj, site, steep);
  site.Albedo = 0.8;
  const std::vector<TFixedVoltageHour> snowy = FixedVoltageHoursOfMeteo(*v.project.MeteoPrj, site, steep);
  ASSERT_EQ(usual.size(), snowy.size());
  ASSERT_GT(usual.size(), 8000u);
  double sum = 0;
  for (size_t i = 0; i < usual.size(); ++i) {
    EXPECT_NEAR(snowy[i].GlobInc, usual[i].GlobInc, 1e-9) << i;
    sum += usual[i].GlobInc;
  }
  EXPECT_GT(sum, 0);
}

}  // namespace
}  // namespace tarvik
