#include <gtest/gtest.h>

#include <cmath>

#include "site/geo_site.h"
#include "site/horizon.h"
#include "site/irradiance_models.h"
#include "site/sun_position.h"

#include "common/shipped_texts.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

constexpr double kDeg = kDegToRad;

TEST(Irradiance, ExtraterrestrialFigures) {
  EXPECT_EQ(DayOfYear(2023, 3, 1), 60);
  EXPECT_EQ(DayOfYear(2024, 3, 1), 61);
  EXPECT_NEAR(CteSolaire(1), 1367 * 1.032995, 0.01);
  EXPECT_NEAR(CteSolaire(183), 1367 * (1 - 0.033 * 0.99983), 0.1);
  // Duffie and Beckman, example 1.10.1: 43 N, 15 April, declination 9.4 deg -> 33.8 MJ/m2.
  EXPECT_NEAR(ExtraTerrJour(43 * kDeg, 9.4 * kDeg, 105), 33.8, 0.05);
  EXPECT_EQ(ExtraTerrJour(80 * kDeg, -20 * kDeg, 1), 0.0);  // polar night
}

TEST(Irradiance, AtmosphereAndAirMass) {
  // ICAO standard atmosphere at 1500 m: 84.556 kPa, 5.25 deg C, 1.0581 kg/m3.
  EXPECT_NEAR(AtmosphPressure(1500), 0.84556, 1e-4);
  EXPECT_NEAR(AtmosphTemperature(1500), 5.25, 1e-9);
  EXPECT_NEAR(AtmosphDensity(1500), 1.0581, 1e-3);
  EXPECT_NEAR(AirMassKastenYoung(90 * kDeg), 1.0, 1e-3);
  EXPECT_NEAR(AirMassKastenYoung(30 * kDeg), 1.9943, 1e-3);   // close to 1 / cos 60 deg
  EXPECT_NEAR(AirMassKastenYoung(0.0 + 1e-9), 37.9, 0.2);     // grazing value of the model
  EXPECT_NEAR(AirMassKastenYoung(30 * kDeg, 1500), 1.9943 * 0.83450, 2e-3);
  EXPECT_EQ(AirMassKastenYoung(-1 * kDeg), 0.0);
  // Altitudes asked in turn (the ratio is kept from one call to the next): each its own pressure.
  for (const double alt : {1500.0, 1500.0, 0.0, 1500.0, -0.0, 3000.0})
    EXPECT_EQ(PressureRatio(alt), std::pow(1.0 - 2.25577e-5 * alt, 5.25588)) << alt;
  EXPECT_NEAR(AtmosphPressure(0), 1.01325, 1e-12);
}

TEST(Irradiance, EsraClearSkyAtZenith) {
  // Hand calculation, sun at zenith, sea level, TL 3, 1367 W/m2: refraction-free air mass 0.99971,
  // Rayleigh thickness 0.12097, beam 998.36; Trd 0.079203, Fd 0.99650 -> diffuse 107.89.
  const TClearSky cs = ClearSkyEsra(90 * kDeg, 0, 3.0, 1367);
  EXPECT_NEAR(cs.Beam, 998.36, 0.05);
  EXPECT_NEAR(cs.Diffuse, 107.89, 0.05);
  EXPECT_NEAR(cs.Global, cs.Beam + cs.Diffuse, 1e-9);
  // A more turbid sky and a lower sun lose beam; altitude gains some.
  EXPECT_LT(ClearSkyEsra(90 * kDeg, 0, 5.0, 1367).Beam, cs.Beam);
  EXPECT_GT(ClearSkyEsra(90 * kDeg, 2000, 3.0, 1367).Beam, cs.Beam);
  EXPECT_EQ(ClearSkyEsra(-1 * kDeg, 0, 3.0, 1367).Global, 0.0);
}

TEST(Irradiance, ErbsDiffuseFraction) {
  struct Case {
    double kt, fraction;
  } cases[] = {{0.1, 0.991}, {0.22, 0.9802}, {0.5, 0.65915}, {0.8, 0.16536}, {0.9, 0.165}};
  for (const auto& c : cases) EXPECT_NEAR(DiffusHorErbs_KT(500, c.kt) / 500, c.fraction, 2e-3) << c.kt;
  EXPECT_EQ(DiffusHorErbs_KT(0, 0.5), 0.0);
  EXPECT_EQ(KT(100, std::sin(1 * kDeg), 1367), 0.0);  // sun below 2 deg
  EXPECT_NEAR(KT(683.5, 0.5, 1367), 1.0, 1e-12);
}

TEST(Horizon, InterpolationAndDefinition) {
  THorizon hz;
  hz.SetLine({{kPi / 2, 20 * kDeg}, {0, 10 * kDeg}});
  EXPECT_NEAR(hz.Hauteur(kPi / 4) / kDeg, 15.0, 1e-9);
  EXPECT_NEAR(hz.Hauteur(-kPi) / kDeg, 20 - 10.0 / 3, 1e-9);  // across the +-180 deg seam
  EXPECT_TRUE(hz.IsDefined());
  hz.SetLine({{0, 0}, {1, 5 * kDeg}});  // only the last point rises above 2 deg
  EXPECT_FALSE(hz.IsDefined());
  EXPECT_EQ(THorizon{}.Hauteur(1.0), 0.0);
}

TEST(Horizon, ShareOfTheSunsTimeBelowTheLine) {
  // At the equator on the equinox the sun climbs straight up at 15 degrees an hour, from 0.83 degrees below the
  // horizon at sunrise (the refraction): below a 10 degree horizon for 43 minutes after sunrise and before sunset,
  // 87 of the day's 730 minutes (0.119), to within the 10-minute steps (a step each side: 0.027).
  TGeoSite site;
  site.Latitude = 0;
  site.Longitude = 0;
  site.HLeg = false;
  THorizon hz;
  hz.SetLine({{-kPi, 10 * kDeg}, {-kPi / 2, 10 * kDeg}, {0, 10 * kDeg}, {kPi / 2, 10 * kDeg}, {kPi, 10 * kDeg}});
  const TDate first{23, 3, 20, 0, 0, 0}, last{23, 3, 20, 23, 59, 0};
  EXPECT_NEAR(hz.FracSousHorizon(&site, first, last), 0.119, 0.027);
  EXPECT_LT(THorizon{}.FracSousHorizon(&site, first, last), 0.03);  // only the refraction's minutes
  EXPECT_EQ(hz.FracSousHorizon(nullptr, first, last), 0.0);
  EXPECT_EQ(hz.FracSousHorizon(&site, last, first), 0.0);
}

TEST(Horizon, MeanHeightText) {
  const test::TShippedTexts texts;
  THorizon hz;
  EXPECT_EQ(hz.HauteurMoyStr(1), T("FreeHorizon", toCapital));
  const std::string deg = TUnits::UName(uiDeg);
  for (double h : {5.0, 12.5}) {
    hz.SetLine({{-kPi / 2, h * kDeg}, {0, h * kDeg}, {kPi / 2, h * kDeg}, {kPi, h * kDeg}});
    const std::string figure = h < 10 ? " 5.0" : "12.5";
    EXPECT_EQ(hz.HauteurMoyStr(1), T("AverageHorHeight", toCapital) + " " + figure + deg) << h;
    EXPECT_EQ(hz.HauteurMoyStr(0), figure + deg) << h;
  }
}

TEST(Horizon, DiffuseFractionsClosedForms) {
  // The plane's sky is taken on 30 heights of 3 degrees, a cell hidden whole when the horizon stands above its
  // middle: a uniform horizon of height h hides the sky up to the top of the last such cell, he. Up to he a
  // horizontal plane loses sin^2 he of the isotropic diffuse, a vertical one (he + sin 2he / 2) / (pi / 2).
  const double cell = 1.5707961 / 30;
  for (const double deg : {10.0, 20.0}) {
    const double h = deg * kDeg, he = std::floor(h / cell + 0.5) * cell;
    THorizon hz;
    hz.SetLine({{-kPi / 2, h}, {0, h}, {kPi / 2, h}, {kPi, h}});
    EXPECT_NEAR(hz.HauteurMoy(), h, 1e-12);
    hz.CalculFDiffus(0, 0);
    EXPECT_NEAR(hz.FHHDiffus, 1 - std::sin(h) * std::sin(h), 1e-9) << deg;
    EXPECT_NEAR(hz.FHPDiffus, 1 - std::sin(he) * std::sin(he), 5e-4) << deg;
    EXPECT_EQ(hz.Calcul, 1u);
    hz.CalculFDiffus(kPi / 2, 0.7);
    EXPECT_NEAR(hz.FHPDiffus, 1 - (he + std::sin(2 * he) / 2) / (kPi / 2), 2e-3) << deg;
  }
  THorizon flat;
  flat.CalculFDiffus(0.5, 0);
  EXPECT_NEAR(flat.FHHDiffus, 1.0, 1e-12);
  EXPECT_NEAR(flat.FHPDiffus, 1.0, 1e-12);
}

}  // namespace
}  // namespace tarvik
