#include "meteo/meteo_mens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/environment/params.h"
#include "site/horizon.h"
#include "site/irradiance_models.h"
#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "site/transposition.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {
// The representative day of each month, in a year of 365 days.
constexpr int kYear = 1990;
constexpr int kDay = 15;
constexpr std::array<int, 13> kDaysInMonth{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

double Declination(int aMonth, int aDay) {
  return SunEquatorial(JulianDay(kYear, aMonth, aDay, 12.0)).Declination;
}

// Extraterrestrial irradiation on the horizontal over a month, MJ/m2.
double ExtraTerrMois(const TGeoSite& aSite, int aMonth) {
  double sum = 0.0;
  for (int d = 1; d <= kDaysInMonth[aMonth]; ++d)
    sum += ExtraTerrJour(aSite.Latitude, Declination(aMonth, d), DayOfYear(kYear, aMonth, d));
  return sum;
}

// The IAM attenuation handed to the sky integral: the modifier at the incidence whose cosine is aCosI.
double IAMAtten(void* aObj, double aCosI, double /*aY*/, double /*aZ*/) {
  const double b0 = *static_cast<const double*>(aObj);
  return IAMAshrae(b0, std::acos(std::clamp(aCosI, -1.0, 1.0)));
}
}  // namespace

double IAMAshrae(double aB0, double aTheta) {
  if (aTheta <= 0.0) return 1.0;
  if (aTheta > 1.49) return 0.0;
  return std::clamp(1.0 - aB0 * (1.0 / std::cos(aTheta) - 1.0), 0.0, 1.0);
}

double FracSousHorizon(const THorizon& aHorizon, const TGeoSite& aSite, int aFullYear, int aMonth, int aDay,
                       double aHourFrom, double aHourTo) {
  TSunGeom sun(aSite, MakeTDate(aFullYear % 100, aMonth, aDay, 12, 0, 0), false);
  const double from = std::max(aHourFrom, sun.HSolSunrise);
  const double to = std::min(aHourTo, sun.HSolSunset);
  if (to <= from) return 0.0;
  // One sample a minute (at least ten over the interval).
  const int n = std::max(10, static_cast<int>(std::ceil((to - from) * 60.0)));
  int below = 0;
  for (int k = 0; k < n; ++k) {
    sun.SetDateHour(aFullYear, aMonth, aDay, from + (k + 0.5) * (to - from) / n);
    if (sun.HSolR < aHorizon.Hauteur(sun.AzSolR)) ++below;
  }
  return static_cast<double>(below) / n;
}

TMeteoMens::TMeteoMens() { TypeCalcul[3] = true; }

void TMeteoMens::SetSite(const TGeoSite& aSite) {
  fSite.CopyInst(aSite);
  fDiffusEstimated = !aSite.isDiffusMDefined();
  fExtraEstimated = !aSite.GetSiteOption(lgoExtraTerrMDef);
}

bool TMeteoMens::InitCalcul() {
  YearComplete = false;
  FHPDiffus = FHPAlbedo = 1.0;
  if (TypeCalcul[2] && Horizon != nullptr) {
    THorizon h = *Horizon;
    h.CalculFDiffus(fOrient.InstTilt, fOrient.InstAzim);
    FHPDiffus = h.FHPDiffus;
    FHPAlbedo = h.FHPAlbedo;
  }
  if (TypeCalcul[4]) fOrient.SetFieldType(ftSheds);
  if (TypeCalcul[5]) fOrient.SetFieldType(ftSunShields);
  if (TypeCalcul[4] || TypeCalcul[5]) {
    FShedDiffus = TOrientCalc::IntegraleDiffus(fOrient, 2, 20, 30);
    FShedAlbedo = TOrientCalc::IntegraleDiffus(fOrient, 12, 20, 30);
  }
  if (TypeCalcul[6]) {
    TFctObjet3Var iam;
    iam.Obj = &B0IAM;
    iam.Fn = &IAMAtten;
    FIAMDiffus = TOrientCalc::IntegraleDiffus(fOrient, 1, 20, 30, iam);
  }
  return true;
}

void TMeteoMens::CalculMois(int aMois, int aNPas) {
  if (aMois < 1 || aMois > 12 || aNPas < 1) return;
  const int pos = aMois - 1;
  if (!YearComplete) {
    for (int k = 0; k < kNStages; ++k) DirectMens[k][pos] = DiffusMens[k][pos] = 0.0;
    const double globM = fSite.GlobalM[aMois];
    if (globM > 1e-9) {
      if (!fSite.isDiffusMDefined() || fDiffusEstimated) {
        // A site without monthly diffuse gets one from the clearness index of the month.
        if (!fSite.GetSiteOption(lgoExtraTerrMDef) || fExtraEstimated) fSite.ExtraterrM[aMois] = ExtraTerrMois(fSite, aMois);
        const double kt = globM / std::max(fSite.ExtraterrM[aMois], 1.0);
        fSite.DiffusM[aMois] = (0.9 - 0.9 * kt) * globM;
      }
      // The representative clear day in solar time: 2 n + 1 instants s minutes apart, symmetric about noon.
      const int n = std::max(aNPas / 2, 1);
      const double linke = GlobalParams().GetVal(pi_LinkeTurbidity, 3.5);
      TSunGeom sun(fSite, MakeTDate(kYear % 100, aMois, kDay, 0, 0, 0), false);
      const double rise = sun.HSolSunrise;
      const int s = static_cast<int>(std::nearbyint((12.0 - rise) / n * 60.0));
      const double e = s * 0.0036 / 60.0;
      const int nInst = 2 * n + 1;
      std::vector<double> g(nInst, 0.0), d(nInst, 0.0), hour(nInst, 12.0);
      double gcs = 0.0, dcs = 0.0;
      for (int i = 0; i < nInst; ++i) {
        hour[i] = 12.0 + (i - n) * s / 60.0;
        sun.SetDateHour(kYear, aMois, kDay, hour[i]);
        if (sun.HSolR <= 0.0) continue;
        const TClearSky cs = ClearSkyEsra(sun.HSolR, fSite.Altitude, linke, sun.SolarConst);
        g[i] = cs.Global;
        d[i] = cs.Diffuse;
        gcs += g[i] * e;
        dcs += d[i] * e;
      }
      const int nDays = kDaysInMonth[aMois];
      // Polar night: no clear day to scale, the month stays 0.
      if (gcs > 0.5) {
        const double diffM = fSite.DiffusM[aMois];
        const double fb = gcs - dcs > 1e-9 ? (globM - diffM) / ((gcs - dcs) * nDays) : 0.0;
        const double fd = dcs > 1e-9 ? diffM / (dcs * nDays) : 0.0;
        TPlaneTrig plane;
        const int used = std::min(aNPas, nInst);
        for (int i = 0; i < used; ++i) {
          sun.SetDateHour(kYear, aMois, kDay, hour[i]);
          if (sun.HSolR <= 0.0) continue;
          // 1. Horizontal.
          double b = (g[i] - d[i]) * fb;
          double df = d[i] * fd;
          DirectMens[0][pos] += b;
          DiffusMens[0][pos] += df;
          // 2. Far horizon.
          if (TypeCalcul[2] && Horizon != nullptr) {
            const double h0 = hour[i] - (s / 2) / 60.0;
            b *= 1.0 - FracSousHorizon(*Horizon, fSite, kYear, aMois, kDay, h0, h0 + s / 60.0);
          }
          DirectMens[1][pos] += b;
          DiffusMens[1][pos] += df;
          // 3. Transposition: the isotropic sky and the ground travel as diffuse, the circumsolar and horizon
          // band with the beam.
          double dp = 0.0, ap = 0.0;
          if (TypeCalcul[3]) {
            TTranspositionResult t;
            TransposeOrientWithSun(t, fOrient.InstTilt, fOrient.InstAzim, UsesPerez, fSite, sun, b + df, df, plane);
            dp = t.DiffIsoT;
            ap = t.AlbT;
            double d3 = dp + ap;
            b = t.GlobT - dp - ap;
            if (TypeCalcul[2] && Horizon != nullptr && d3 > 0.01) {
              const double d3h = dp * FHPDiffus + ap * FHPAlbedo;
              DiffusMens[1][pos] += df * d3h / d3 - df;
              d3 = d3h;
            }
            df = d3;
          }
          DirectMens[2][pos] += b;
          DiffusMens[2][pos] += df;
          // 4. Mutual shading of the rows.
          if (TypeCalcul[4] || TypeCalcul[5]) {
            const double f = TOrientCalc::FOmbreSheds(fOrient, sun.HSolR, sun.AzSolR, 0.0, ShedsElectrical);
            b *= 1.0 - f;
            df *= (dp * FShedDiffus + ap * FShedAlbedo) / std::max(dp + ap, 1.0);
          }
          DirectMens[3][pos] += b;
          DiffusMens[3][pos] += df;
          // 5. Incidence angle modifier.
          if (TypeCalcul[6]) {
            b *= IAMAshrae(B0IAM, TOrientCalc::AngIncidence(fOrient, sun));
            df *= FIAMDiffus;
          }
          DirectMens[4][pos] += b;
          DiffusMens[4][pos] += df;
        }
        for (int k = 0; k < kNStages; ++k) {
          DirectMens[k][pos] *= e * nDays;
          DiffusMens[k][pos] *= e * nDays;
        }
      }
    }
  }
  if (aMois == 12) {
    fSite.SetSiteOption(lgoDiffusMDef, true);
    fSite.SetSiteOption(lgoExtraTerrMDef, true);
    Tilted = fOrient.InstTilt > 1e-9;
    YearComplete = true;
  }
}

void TMeteoMens::CalculAnnee(int aNPas) {
  InitCalcul();
  for (int m = 1; m <= 12; ++m) CalculMois(m, aNPas);
  for (int k = 0; k < kNStages; ++k) {
    double b = 0.0, d = 0.0;
    for (int m = 0; m < 12; ++m) {
      b += DirectMens[k][m];
      d += DiffusMens[k][m];
    }
    DirectMens[k][12] = b;
    DiffusMens[k][12] = d;
  }
}

}  // namespace tarvik
