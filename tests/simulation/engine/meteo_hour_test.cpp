// The meteo part of a simulated hour: plausibility limits of the irradiance and the temperature, the missing
// record, and the incident irradiance of a plane with its threshold.
#include "simulation/engine/meteo_hour.h"

#include <gtest/gtest.h>

#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/sun_position.h"

namespace tarvik {
namespace {

constexpr double kDeg = 0.017453292519943295;

// Greensboro at the June solstice.
class TDayOwner : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 6, 21, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 6, 21, 23, 0, 0}; }
};

class MeteoHourTest : public ::testing::Test {
 protected:
  MeteoHourTest() : sun(36.1 * kDeg, -79.95 * kDeg, -5, 270, TDate{23, 6, 21, 12, 0, 0}) {
    for (TVarIdent v : {viGlobHor, viDiffHor, viT_Amb}) {
      meteo.CreateAndAddVarSimul(v, vaHour, vsMeas, smSingle);
      list.CreateAndAddVarSimul(v, vaHour, vsSimul, smSingle);
    }
    for (TVarIdent v : {viGlobInc, viGincThr, viDifSInc, viAlb_Inc})
      list.CreateAndAddVarSimul(v, vaHour, vsSimul, smSingle);
  }
  // One hour of meteo data (W/m2, degC) read at that hour.
  tErrorRec Read(int hour, double g, double d, double t) {
    meteo.VarSimulByIdent(viGlobHor)->SetValHorSingle(hour + 1, g * 0.0036);
    meteo.VarSimulByIdent(viDiffHor)->SetValHorSingle(hour + 1, d * 0.0036);
    meteo.VarSimulByIdent(viT_Amb)->SetValHorSingle(hour + 1, t);
    list.DateSim = TDate{23, 6, 21, static_cast<uint8_t>(hour), 0, 0};
    double tArr = -1;
    return ReadMeteoHour(list, meteo, sun, params, tArr);
  }
  double H(TVarIdent v) const { return list.GetValHSim(v); }

  TDayOwner owner;
  TVarSimulList meteo{&owner};
  TVarSimulList list{&owner};
  TSunGeom sun;
  TMeteoHourParams params;
};

TEST_F(MeteoHourTest, IrradianceAndTemperatureLimits) {
  struct TCase {
    int hour;
    double g, d, t;
    TErrorCode code;
    double globAfter, tAfter;
  };
  const TCase cases[] = {
      {12, 1600, 100, 20, ecNone, 1600, 20},
      {12, 1600.5, 100, 20, ewSIM_GlobHInvalid, 0, 20},
      {12, -10, -10, 20, ecNone, -10, 20},
      {2, 5, 5, 15, ecNone, 5, 15},  // a night hour
      {2, 6, 5, 15, ewSIM_GlobHByNight, 0, 15},
      {12, 500, 400, -40, ecNone, 500, -40},
      {12, 500, 400, -40.5, ewSIM_InvalidTemper, 500, 25},
      // A temperature too high replaces the irradiance warning.
      {12, 1700, 400, 56, ewSIM_InvalidTemper, 0, 25},
      {12, 1700, 400, -41, ewSIM_GlobHInvalid, 0, -41},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << "h g=" << c.g << " t=" << c.t);
    const tErrorRec rec = Read(c.hour, c.g, c.d, c.t);
    EXPECT_EQ(rec.ErrCode, c.code);
    EXPECT_NEAR(H(viGlobHor) / 0.0036, c.globAfter, 1e-3);
    EXPECT_NEAR(H(viT_Amb), c.tAfter, 1e-4);
  }
}

TEST_F(MeteoHourTest, DiffuseAboveTheCorrectedGlobal) {
  // The diffuse is capped at the global before the altitude correction lowers the global.
  EXPECT_TRUE(Read(12, 500, 600, 20).IsEmpty());
  EXPECT_NEAR(H(viDiffHor) / 0.0036, 500, 1e-3);
  params.AltitudeCorrection = true;
  params.CorrAltitude.fill(0.9);
  const tErrorRec rec = Read(12, 500, 500, 20);
  EXPECT_EQ(rec.ErrCode, ewSIM_DifffHGTGlobH);
  EXPECT_DOUBLE_EQ(H(viGlobHor), 0.0);
  EXPECT_DOUBLE_EQ(H(viDiffHor), 0.0);
}

TEST_F(MeteoHourTest, MissingRecord) {
  TVarSimul* tMeas = meteo.CreateAndAddVarSimul(viTMeas, vaHour, vsMeas, smSingle);
  meteo.VarSimulTMeas = tMeas;
  tMeas->SetValHorSingle(13, 0.0);
  EXPECT_EQ(Read(12, 500, 100, 20).ErrCode, ewSIM_MissingRecord);
  tMeas->SetValHorSingle(13, 1.0);
  EXPECT_TRUE(Read(12, 500, 100, 20).IsEmpty());
}

TEST_F(MeteoHourTest, HorizontalPlaneGetsTheHorizontalGlobalAndTheThresholdHolds) {
  TGeoSite site;
  TIncidentHour h;
  for (bool perez : {false, true}) {
    ASSERT_TRUE(Read(12, 800, 200, 25).IsEmpty());
    PrepareOrientation(list, sun, site, TPlaneOrient{0, 0}, perez, 7.0, true, h);
    EXPECT_NEAR(H(viGlobInc) / 0.0036, 800, 0.5) << perez;
    EXPECT_DOUBLE_EQ(H(viGincThr), 0.0);
  }
  // 6 W/m2 in the plane: below the threshold of 7, counted apart; 7 exactly is kept.
  ASSERT_TRUE(Read(12, 6, 6, 25).IsEmpty());
  PrepareOrientation(list, sun, site, TPlaneOrient{0, 0}, false, 7.0, true, h);
  EXPECT_DOUBLE_EQ(H(viGlobInc), 0.0);
  EXPECT_NEAR(H(viGincThr) / 0.0036, 6, 1e-3);
  ASSERT_TRUE(Read(12, 7, 7, 25).IsEmpty());
  PrepareOrientation(list, sun, site, TPlaneOrient{0, 0}, false, 7.0, true, h);
  EXPECT_NEAR(H(viGlobInc) / 0.0036, 7, 1e-3);
}

// A stored incidence angle is written every hour, the night's too, where the plane gets nothing it would weigh: on
// a horizontal plane it is 90 deg less the sun's height, beyond 90 deg with the sun below the horizon.
TEST_F(MeteoHourTest, TheIncidenceAngleIsWrittenAtNight) {
  list.CreateAndAddVarSimul(viAngInc, vaHour, vsSimul, smSingle);
  TGeoSite site;
  TIncidentHour h;
  for (int hour : {2, 12}) {
    ASSERT_TRUE(Read(hour, 0, 0, 15).IsEmpty());
    PrepareOrientation(list, sun, site, TPlaneOrient{0, 0}, false, 7.0, true, h);
    EXPECT_NEAR(H(viAngInc), 90 * kDeg - sun.HSolR, 1e-9) << hour;
    EXPECT_EQ(H(viAngInc) > 90 * kDeg, hour == 2) << hour;
  }
}

// On a tilted plane the Perez horizon band is part of the plane's diffuse: the four components add up to the
// plane's global under either sky model (Hay has no band).
TEST_F(MeteoHourTest, TheIncidentComponentsAddUpToThePlanesGlobal) {
  TGeoSite site;
  TIncidentHour h;
  for (bool perez : {false, true}) {
    ASSERT_TRUE(Read(12, 800, 200, 25).IsEmpty());
    PrepareOrientation(list, sun, site, TPlaneOrient{30 * kDeg, 0}, perez, 7.0, true, h);
    if (perez) {
      EXPECT_GT(h.Transp.HorizonT, 1.0);
    }
    EXPECT_NEAR(h.BeamInc + h.DiffInc + h.CircInc + h.AlbInc, h.GlobInc, 1e-9) << perez;
    EXPECT_NEAR(h.DiffInc, (h.Transp.DiffIsoT + h.Transp.HorizonT) * 0.0036, 1e-12) << perez;
  }
}

// A meteo file's hours are coded on 16 bits once read: the hour reads them as the variables themselves answer.
TEST_F(MeteoHourTest, WordCodedHoursReadAsTheVariablesAnswer) {
  for (int h = 0; h < 24; ++h) {
    const double g = h >= 6 && h <= 19 ? 980.0 * (1 - (h - 12.5) * (h - 12.5) / 49.0) : 0.0;
    meteo.VarSimulByIdent(viGlobHor)->SetValHorSingle(h + 1, g * 0.0036);
    meteo.VarSimulByIdent(viDiffHor)->SetValHorSingle(h + 1, 0.3 * g * 0.0036);
    meteo.VarSimulByIdent(viT_Amb)->SetValHorSingle(h + 1, 18.0 + 0.37 * h);
  }
  for (TVarIdent v : {viGlobHor, viDiffHor, viT_Amb}) {
    meteo.VarSimulByIdent(v)->Accum_SetWordMode();
    ASSERT_EQ(meteo.VarSimulByIdent(v)->GetStoreMode(), smWord);
  }
  for (int h : {0, 7, 12, 19, 23}) {
    SCOPED_TRACE(h);
    list.DateSim = TDate{23, 6, 21, static_cast<uint8_t>(h), 0, 0};
    double tArr = -1;
    EXPECT_FALSE(ReadMeteoHour(list, meteo, sun, params, tArr).HasErrorOrWarning());
    for (TVarIdent v : {viGlobHor, viDiffHor, viT_Amb})
      EXPECT_EQ(H(v), meteo.VarSimulByIdent(v)->ValueN(h + 1, vaHour, uiNone, 1.0)) << VarIdentToStr(v);
  }
  // The coding keeps the values within a 65535th of their range.
  EXPECT_NEAR(H(viT_Amb), 18.0 + 0.37 * 23, 0.37 * 23 / 65535.0 * 1.01);
}

}  // namespace
}  // namespace tarvik
