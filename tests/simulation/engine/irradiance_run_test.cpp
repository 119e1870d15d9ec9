// The irradiance part of a run on a two-day meteo file: the meteo values reach the variant's variables, a
// horizontal plane receives the horizontal global, and a faulty hour is a dated warning with zeroed values.
#include "simulation/engine/irradiance_run.h"

#include <gtest/gtest.h>

#include "meteo/meteo.h"
#include "project/orientation/coll_plane.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"

namespace tarvik {
namespace {

constexpr double kDeg = 0.017453292519943295;

class TTwoDays : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 6, 20, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 6, 21, 23, 0, 0}; }
};

TEST(IrradianceRun, HorizontalPlaneOverTwoDays) {
  TMeteo meteo;
  meteo.DateDebF = TDate{23, 6, 20, 0, 0, 0};
  meteo.DateFinF = TDate{23, 6, 21, 23, 0, 0};
  meteo.NewVarMeteo();
  ASSERT_TRUE(meteo.VarMeteo);
  TVarSimulList& mv = *meteo.VarMeteo;
  for (TVarIdent v : {viGlobHor, viDiffHor, viT_Amb})
    if (!mv.Contains(v)) mv.CreateAndAddVarSimul(v, vaHour, vsMeas, smSingle);
  // A clear-ish day shape from 6:00 to 19:00 (solar noon near 13:20 legal time at Greensboro in June), 20 degC.
  double sum = 0;
  for (int h = 1; h <= 48; ++h) {
    const int hour = (h - 1) % 24;
    const double g = (hour >= 7 && hour <= 19) ? 800.0 - 40.0 * (hour - 13) * (hour - 13) : 0.0;
    const double gp = g > 0 ? g : 0.0;
    mv.VarSimulByIdent(viGlobHor)->SetValHorSingle(h, gp * 0.0036);
    mv.VarSimulByIdent(viDiffHor)->SetValHorSingle(h, 0.3 * gp * 0.0036);
    mv.VarSimulByIdent(viT_Amb)->SetValHorSingle(h, 20.0);
    sum += gp;
  }
  // One night hour with light: 2:00 on the second day.
  mv.VarSimulByIdent(viGlobHor)->SetValHorSingle(24 + 3, 50 * 0.0036);

  TGeoSite site;
  site.Latitude = 36.1 * kDeg;
  site.Longitude = -79.95 * kDeg;
  site.TimeZone = -5;
  TPlanCapteurs plane;
  plane.FieldType = ftFixedPlane;
  plane.InclPlR = 0;
  plane.AzPlR = 0;

  TTwoDays owner;
  TVarSimulList list(&owner);
  for (TVarIdent v : {viGlobHor, viDiffHor, viT_Amb, viGlobInc, viGincThr, viDifSInc, viAlb_Inc})
    list.CreateAndAddVarSimul(v, vaHour, vsSimul, smSingle);
  TIrradianceRun variant(list, meteo, site, plane, owner.PeriodBegin(), TDate{23, 6, 21, 0, 0, 0});
  TSimulation run(variant);
  EXPECT_EQ(run.ExecSimulation().ErrCode, eiSIM_SimulDone);
  EXPECT_EQ(run.HoursSimulated(), 48);
  // The night hour is reported, dated, and counts as zero.
  ASSERT_EQ(variant.ErrorList().Count(), 1);
  EXPECT_EQ(variant.ErrorList().GetError(1).ErrCode, ewSIM_GlobHByNight);
  EXPECT_EQ(variant.ErrorList().GetError(1).DateVal, (TDate{23, 6, 21, 2, 0, 0}));
  const double globHor = list.ValueN(viGlobHor, 14, vaYear, uikWh_m2, 1.0);
  const double globInc = list.ValueN(viGlobInc, 14, vaYear, uikWh_m2, 1.0);
  EXPECT_NEAR(globHor, sum / 1000.0, 1e-3);
  // A horizontal plane sees the horizontal global (the threshold removes at most a few W/m2 hours).
  EXPECT_NEAR(globInc, globHor, 0.005 * globHor);
  EXPECT_DOUBLE_EQ(plane.InclPlR, 0.0);
}

}  // namespace
}  // namespace tarvik
