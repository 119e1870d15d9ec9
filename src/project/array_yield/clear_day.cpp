// Clear-sky peak and clear-day production of the sub-arrays and of the array.
#include "project/array_yield/clear_day.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "components/converters/converter.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "site/geo_site.h"
#include "site/sun_position.h"
#include "util/core/log.h"
#include "util/tags/tag_list.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// Null when the parent is absent or is not a TProjet, so callers test the result before they read
// SitePrj.
const TProjet* ProjectOf(const TSubArray& aSub) { return dynamic_cast<const TProjet*>(aSub.ProjectParent()); }

// Module temperature of the clear-sky estimates: the month's mean ambient temperature + 35 C.
double ClearSkyModuleTemp(const TGeoSite& aSite, const TDate& aDate) {
  // The month indexes TempM directly, so it is held within 1..12 before the read.
  const int m = std::clamp<int>(aDate.Month, 1, 12);
  const double t = aSite.TempM[static_cast<size_t>(m)];
  // A month without a finite mean counts as 20 C, which gives a module at 55 C.
  return (std::isfinite(t) ? t : 20.0) + 35.0;
}

// The plane turned to an orientation for a moment and back to its own tilt and azimuth when the scope ends.
class TPlaneTurn {
 public:
  // The angles are saved here and put back by the destructor, so the early returns and exceptions
  // of a caller also restore the plane. Create it only after the plane pointer has been checked.
  explicit TPlaneTurn(TPlanCapteurs& aPlane) : fPlane(aPlane), fTilt(aPlane.InclPlR), fAzim(aPlane.AzPlR) {}
  ~TPlaneTurn() {
    fPlane.InclPlR = fTilt;
    fPlane.AzPlR = fAzim;
  }
  // A copy would restore the angles a second time, at the end of its own scope.
  TPlaneTurn(const TPlaneTurn&) = delete;
  TPlaneTurn& operator=(const TPlaneTurn&) = delete;
  // Clear-sky global irradiance (W/m2) on orientation aNoOrient at aDate.
  double ClearSkyGlobal(const TDate& aDate, int aNoOrient) {
    // The plane has to be turned before the irradiance is asked for, because GlobalCielClair works
    // on the plane as it stands.
    fPlane.OrientationPlanCapteurs(aDate, aNoOrient, fPlane.InclPlR, fPlane.AzPlR);
    double dif = 0, alb = 0, ext = 0;
    return fPlane.GlobalCielClair(aDate, dif, alb, ext);
  }

 private:
  TPlanCapteurs& fPlane;
  double fTilt, fAzim;
};

// Orientation numbers start at 1; a sub-array with 0 or less is read as being on the first.
int OrientOf(const TSubArray& aSub) { return std::max<int>(aSub.NoOrientation, 1); }

}  // namespace

TDate ClearDaySeasonDate(int aSeason, int aSgnLat) {
  // A sign of 0 falls on the southern side: csSummer then gives 21 December.
  const bool north = aSgnLat > 0;
  switch (aSeason) {
    case csSummer: return TDate{90, static_cast<uint8_t>(north ? 6 : 12), 21, 0, 0, 0};
    case csSpring:
    case csAutumn: return TDate{90, 3, 21, 0, 0, 0};
    case csWinter: return TDate{90, static_cast<uint8_t>(north ? 12 : 6), 21, 0, 0, 0};
    default: return kDefaultDate;
  }
}

double POperAC(TSubArray& aSub, double aGlobP, double aTOper, bool aLim) {
  if (aGlobP <= 5 || !aSub.IsValidModule() || aSub.PlanCaptParent() == nullptr) return 0;
  const TConverter* conv = aSub.UsedConverter();
  const double nInv = aSub.NInverterTot();
  // Besides the missing converter, this keeps the division by nInv below from a zero count.
  if (conv == nullptr || nInv <= 1e-9) return 0;
  const TPVModule& mod = *aSub.PVModule;
  double p = mod.MppPoint(aGlobP, aTOper, 1.0, 1e-5).P * aSub.NModSerie * aSub.NStringCh / 1000;
  // The wiring loss below divides by p, so a zero or negative power has to leave here.
  if (p <= 0) return 0;
  // The percentages apply one after the other, not as a sum: 1, 2 and 1 % leave 0.99 * 0.98 * 0.99
  // = 0.9605 of the power.
  p *= (1 - aSub.GetPQualityModP() / 100) * (1 - aSub.LIDLoss / 100) * (1 - aSub.GetMismatch_Simul(9) / 100);
  const double i = mod.Imp * aSub.NStringCh;
  // RSCablageCh is in mOhm and p in kW: 10 mOhm at 100 A lose 100 W, which takes 0.2 % off 50 kW.
  // A module whose Imp is not finite skips the loss instead of turning the result into NaN.
  if (std::isfinite(i)) p *= 1 - aSub.RSCablageCh * 0.001 * i * i / (p * 1000);
  // The power is split evenly between the inverters and converted in W for one of them: 100 kW on
  // 4 inverters is 25000 W each. The result is multiplied back and returned in kW.
  return nInv * conv->POutBrute(p * 1000 / nInv, aLim ? clLim : clNone, 0, 0) / 1000;
}

double PMaxModule_ClearSky(const TSubArray& aSub) {
  TPlanCapteurs* plane = aSub.PlanCaptParent();
  const TProjet* prj = ProjectOf(aSub);
  if (!aSub.IsValidModule() || plane == nullptr || prj == nullptr) return 0;
  TDate d = kDefaultDate;
  // GlobPMaxYear also sets d, whose month then selects the ambient temperature.
  const double g = plane->GlobPMaxYear(aSub.NoOrientation, false, d);
  return aSub.PVModule->MppPoint(g, ClearSkyModuleTemp(prj->SitePrj, d), 1.0, 1e-5).P;
}

double PMaxAC_ClearSky(TSubArray& aSub, double& bGlobP, TDate& bDate) {
  TPlanCapteurs* plane = aSub.PlanCaptParent();
  const TProjet* prj = ProjectOf(aSub);
  if (plane == nullptr || prj == nullptr) return 0;
  bDate = kDefaultDate;
  bGlobP = plane->GlobPMaxYear(aSub.NoOrientation, false, bDate);
  // The inverter limitation is off, so the peak can show what would be clipped. A missing module
  // or converter is only detected in POperAC: the result is 0, but bGlobP and bDate are already
  // set.
  return POperAC(aSub, bGlobP, ClearSkyModuleTemp(prj->SitePrj, bDate), false);
}

double PVProdClearDay(const TSubArray& aSub, TDate aDate) {
  TPlanCapteurs* plane = aSub.PlanCaptParent();
  const TMainArray* array = aSub.MainArray();
  if (plane == nullptr || array == nullptr || !aSub.IsValidModule()) return 0;
  const TGeoSite* site = plane->Site();
  if (site == nullptr) return 0;
  // aDate is a copy, so the caller's date stays as it was.
  if (aDate == kDefaultDate) aDate = ClearDaySeasonDate(csSummer, site->SgnLat());
  const TPVModule& mod = *aSub.PVModule;
  TPlaneTurn turn(*plane);
  double e = 0;
  for (int h = 0; h < 24; ++h) {
    TDate d = aDate;
    d.Hour = static_cast<uint8_t>(h);
    double g = turn.ClearSkyGlobal(d, OrientOf(aSub));
    if (g <= 0) continue;
    if (aSub.IAM) {
      // The incidence angle is taken after ClearSkyGlobal has turned the plane, so it belongs to
      // this hour's orientation.
      const TSunGeom sun(*site, d, site->HLeg);
      g *= aSub.IAM->FacteurIAM(plane->AngIncidence(sun));
    }
    const double t = mod.TempModule(g, 30, array->KTh + array->KThVent, 0, 0);
    // Each power in kW stands for one hour and adds directly as kWh: 400 W per module, 20 in
    // series and 10 strings add 80 kWh.
    e += mod.MppPoint(g, t, 1.0, 1e-5).P * aSub.NModSerie * aSub.NStringCh / 1000;
  }
  return e;
}

double Overload_ClearDay(TSubArray& aSub, double aPLimit, TDate aDate) {
  TPlanCapteurs* plane = aSub.PlanCaptParent();
  const TProjet* prj = ProjectOf(aSub);
  if (plane == nullptr || prj == nullptr) return 0;
  const TGeoSite* site = plane->Site();
  if (site == nullptr) return 0;
  const TSunGeom sunrise(*site, aDate, site->HLeg);
  TDate d = aDate;
  // A sunrise at 6.4 h starts the clock at 6:00. The loop advances before it computes, so the
  // first step is 6:30.
  d.Hour = static_cast<uint8_t>(std::clamp(std::floor(sunrise.HSunrise), 0.0, 23.0));
  d.Minute = 0;
  d.Second = 0;
  const double tOper = ClearSkyModuleTemp(prj->SitePrj, d);
  const bool trace = DetailTrace;
  TPlaneTurn turn(*plane);
  double e = 0;
  for (;;) {
    TDateAddMinutes(d, 30);
    const double g = turn.ClearSkyGlobal(d, OrientOf(aSub));
    const double p = POperAC(aSub, g, tOper, false);
    // A step lasts half an hour: 120 kW against a limit of 100 kW adds 10 kWh.
    if (p > aPLimit) e += (p - aPLimit) * 30 / 60;
    if (trace)
      WriteLogMsg(DateStr(d, "dd/mm/yy hh:nn") + ", lGlobP =" + ReStr(g, 0, 1) + " W/m2" + ", lPOutAC =" +
                      ReStr(p, 0, 3) + " kWh" + ", lPOver =" + ReStr(p - aPLimit, 0, 3) + " kW" + ", Result =" +
                      ReStr(e, 0, 3) + " kWh",
                  "TSubArray", "Overload_ClearSky", ltDev);
    // Low power ends the day only from 13:00 on, since the morning also begins below the limit.
    // With a limit of 0, a power of 0 is not below it, and the loop runs on to 23:00.
    if (d.Hour >= 23 || (d.Hour >= 13 && p < aPLimit)) break;
  }
  return e;
}

double Overload_ClearDay(TSubArray& aSub, double aPLimit, int aSeason) {
  const TPlanCapteurs* plane = aSub.PlanCaptParent();
  const TProjet* prj = ProjectOf(aSub);
  // The hemisphere comes from the project's site, else from the plane's, else it is taken as
  // northern.
  const int sgn = prj != nullptr ? prj->SitePrj.SgnLat() : plane != nullptr && plane->Site() ? plane->Site()->SgnLat() : 1;
  return Overload_ClearDay(aSub, aPLimit, ClearDaySeasonDate(aSeason, sgn));
}

// ---- The whole array ----

double ProdAC_ClearDay(TMainArray& aArray, const TDate& aDate) {
  double e = 0;
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) e += ProdAC_ClearDay(*aArray.SubArray(i), aDate);
  return e;
}

double ProdAC_ClearDay(TMainArray& aArray, int aSeason) {
  double e = 0;
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) e += ProdAC_ClearDay(*aArray.SubArray(i), aSeason);
  return e;
}

double PVProdClearDay(const TMainArray& aArray, const TDate& aDate) {
  double e = 0;
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) e += PVProdClearDay(*aArray.SubArray(i), aDate);
  return e;
}

namespace {
// The part of an array-wide limit that falls to a sub-array; an array without nominal power gives each none.
double LimitShare(const TMainArray& aArray, const TSubArray& aSub, double aPLimit) {
  // With 100 kW for the array, a sub-array of 30 out of 120 kW nominal gets 25 kW.
  const double total = aArray.PNomPV(0, 0);
  return total > 1e-9 ? aPLimit * aSub.PNomPV(0, 0) / total : 0;
}
}  // namespace

double Overload_ClearDay(TMainArray& aArray, double aPLimit, const TDate& aDate) {
  double e = 0;
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) {
    TSubArray& s = *aArray.SubArray(i);
    // Each excess is counted against its own share; a sub-array below its share does not offset
    // another one above it.
    e += Overload_ClearDay(s, LimitShare(aArray, s, aPLimit), aDate);
  }
  return e;
}

double Overload_ClearDay(TMainArray& aArray, double aPLimit, int aSeason) {
  double e = 0;
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) {
    TSubArray& s = *aArray.SubArray(i);
    e += Overload_ClearDay(s, LimitShare(aArray, s, aPLimit), aSeason);
  }
  return e;
}

int ClearSkyMeanPeakDay(const std::vector<std::pair<int, double>>& aPeaks) {
  double s0 = 0, s1 = 0;
  int ref = 0;
  for (const auto& [day, p] : aPeaks) {
    double a = day;
    // Day 0 leaves the reference open, so a sub-array that found no date (day 0, power 0) does not
    // decide the side of the year.
    if (ref == 0) {
      ref = day;
    } else if (a - ref < -180) {
      a += 365;
    } else if (a - ref > 180) {
      a -= 365;
    }
    s1 += a * p;
    s0 += p;
  }
  if (s0 == 0) return -1;
  // Equal peaks on days 355 and 20: day 20 counts as 385, the mean is 370, and the wrap below
  // gives day 5.
  double m = s1 / s0;
  if (m <= 0) m += 365;
  if (m > 365) m -= 365;
  return static_cast<int>(std::nearbyint(m));
}

double PMaxAC_ClearSky(TMainArray& aArray, double& bGlobP, TDate& bDate) {
  std::vector<std::pair<int, double>> peaks;
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) {
    TDate d = kDefaultDate;
    const double p = PMaxAC_ClearSky(*aArray.SubArray(i), bGlobP, d);
    // Days are counted from kDefaultDate, the same origin from which the mean day is turned back
    // into a date below.
    peaks.emplace_back(TDateDayDiff(d, kDefaultDate), p);
  }
  const int day = ClearSkyMeanPeakDay(peaks);
  if (day < 0) return 0;
  TDate d = kDefaultDate;
  TDateAddDays(d, day);
  bGlobP = 0;
  double best = 0;
  TPlanCapteurs* plane = aArray.PlanCaptParent();
  const auto* prj = dynamic_cast<const TProjet*>(aArray.ProjectParent());
  if (plane == nullptr) return 0;
  // The temperature is the plane's site's (which is the project's unless the plane holds its own).
  const TGeoSite* site = plane->Site();
  if (site == nullptr && prj != nullptr) site = &prj->SitePrj;
  if (site == nullptr) return 0;
  const double tOper = ClearSkyModuleTemp(*site, d);
  TPlaneTurn turn(*plane);
  d.Hour = 6;
  d.Minute = 0;
  d.Second = 0;
  while (d.Hour < 18) {
    double sumP = 0, sumGP = 0;
    for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) {
      TSubArray& s = *aArray.SubArray(i);
      // The one plane is turned to each sub-array in turn at the same moment, so the powers summed
      // are simultaneous.
      const double g = turn.ClearSkyGlobal(d, s.NoOrientation);
      const double p = POperAC(s, g, tOper, false);
      sumP += p;
      sumGP += g * p;
    }
    // The strict comparison keeps the earliest of equal totals and ensures sumP is above 0 for the
    // division. 60 kW at 900 W/m2 and 40 kW at 1000 W/m2 give 940 W/m2.
    if (sumP > best) {
      best = sumP;
      bDate = d;
      bGlobP = sumGP / sumP;
    }
    TDateAddMinutes(d, 15);
  }
  return best;
}

}  // namespace tarvik
