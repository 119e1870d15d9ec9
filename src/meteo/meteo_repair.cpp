// Repairs and completions of hourly meteo data (missing hours, global above the clear-sky profile, synthetic
// temperatures), derived values for one time step (horizontal global and diffuse, precipitable water), the yearly
// irradiation on the plane with its incidence-angle losses, and the bookkeeping of the measured-variable options.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "meteo/meteo.h"
#include "meteo/meteo_check.h"
#include "meteo/meteo_format.h"
#include "meteo/meteo_timeshift.h"
#include "meteo/synth_generator.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/irradiance_models.h"
#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "site/transposition.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/path_utils.h"
#include "util/text/dates.h"
#include "util/text/numeric.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// A value at or below this marks a missing hour; only values above kUsableLimit may stand in for one.
constexpr double kMissingLimit = -98.9;
constexpr double kUsableLimit = -98.0;
// Upper bound of the incidence-angle classes, slightly below pi/2 as the classes have always been cut.
constexpr double kIncidenceClassRange = 1.5707961;

// Replaces the missing hours of one hourly array (1-based hour h at index h - 1); returns the count met.
// A missing hour takes the mean of the nearest usable values at the same hour of earlier and later days (the one
// found when only one side has any). The earlier side sees the hours already repaired, the later side the values
// as they were: both are carried along each hour's chain of days in one pass each way, so that a year with only a
// few usable hours costs no more than a full one.
int ReplaceMissingHours(std::vector<float>& v, int nHours) {
  if (nHours <= 0) return 0;
  const size_t n = static_cast<size_t>(nHours);
  const auto usable = [](float x) { return x > kUsableLimit; };
  // The nearest usable value at h + 24, h + 48, ... as read (NaN when none): filled from the end.
  std::vector<float> later(n, std::numeric_limits<float>::quiet_NaN());
  for (size_t i = n; i-- > 0;) {
    if (i + 24 >= n) continue;
    later[i] = usable(v[i + 24]) ? v[i + 24] : later[i + 24];
  }
  // The nearest usable value at h - 24, h - 48, ... after repair: carried forward as the hours are repaired.
  std::vector<float> earlier(n, std::numeric_limits<float>::quiet_NaN());
  int count = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i >= 24) earlier[i] = usable(v[i - 24]) ? v[i - 24] : earlier[i - 24];
    if (v[i] > kMissingLimit) continue;
    const float p = earlier[i], nx = later[i];
    const bool hasP = !std::isnan(p), hasN = !std::isnan(nx);
    if (hasP && hasN)
      v[i] = static_cast<float>((static_cast<double>(p) + nx) / 2);
    else if (hasP)
      v[i] = p;
    else if (hasN)
      v[i] = nx;
    ++count;
  }
  return count;
}

}  // namespace

int IncidenceAngleClass(double aTheta, int aNVal) {
  if (aNVal < 1) return 0;
  const double w = kIncidenceClassRange / aNVal;
  const double k = std::floor(std::max(aTheta, 0.0) / w) + 1;
  return k >= aNVal ? aNVal : static_cast<int>(k);
}

// ---------------------------------------------------------------------------------------------------- repairs

int TMeteo::ReplaceMissingData(TVarIdent aVarID) {
  if (!VarMeteo) return 0;
  const int nHours = VarMeteo->NValHour();
  int count = 0;
  for (TVarSimul* v : *VarMeteo) {
    if (!v || (aVarID != viNone && v->VarIdent != aVarID)) continue;
    if (v->VarAcc != vaHour || !v->HoldsData()) continue;
    // Missing marks survive only in single precision: words are decoded first and coded again afterwards.
    const bool wasWord = !v->IsValHorSingleAssigned();
    if (wasWord) v->SetSingleMode();
    if (!v->IsValHorSingleAssigned()) continue;
    count += ReplaceMissingHours(v->ValHorSingle, std::min(nHours, static_cast<int>(v->ValHorSingle.size())));
    if (wasWord) v->SetWordMode();
  }
  return count;
}

void TMeteo::GenerAmbientTemperatures(const double* aTempM) {
  if (!VarMeteo) NewVarMeteo();
  VarMeteo->RemoveVariable(viT_Amb);
  SetMetOption(meoTAmbDefined, true);
  SetMetOption(meoTempSynthetic, true);

  // The temperature variable covers one year from the list's start.
  const TDate savedEnd = VarMeteo->DateEnd;
  VarMeteo->DateEnd = TDateShift(VarMeteo->DateBeg, true, false, 1);
  TVarSimul* t = VarMeteo->CreateAndAddVarSimul(viT_Amb, vaHour, vsMeas, smSingle);
  VarMeteo->DateEnd = savedEnd;

  TVarSimul* g = VarMeteo->VarSimulByIdent(viGlobHor);
  if (!g || !t) return;

  TGenerSynthe gen(&SiteMet);
  gen.TAmbMonthly = isTAmbMonthly();
  const int nHours = VarMeteo->NValHour();
  TDate monthStart = g->DateDebut;
  TDateStartOfMonth(monthStart);
  double startTemp = aTempM ? aTempM[0] : SiteMet.TempM[monthStart.Month];
  TMeteoSun sun(SiteMet);

  for (int i = 1; i <= g->NValMonth; ++i) {
    SetYearMonthDays(monthStart.Year);
    const int nDays = ThreadGlobalVars().NbJourMois[monthStart.Month];
    TDate date = monthStart;
    for (int d = 1; d <= nDays && d <= 31; ++d) {
      for (int hour = 0; hour < 24; ++hour) {
        const int n = VarMeteo->NoMesByDate(date, vaHour);
        double glob;
        if (n >= 1 && n <= nHours && n <= g->NValHor) {
          glob = g->ValueNSingle(n, vaHour, uiW_m2);
        } else {
          // The clear sky of the hour stands for its mean, as a data hour does: taken at the middle of its sunny
          // part, not at its first minute (which would leave the sunrise hour dark and the evening one bright).
          sun.MilieuIntervSol(date, 60, 0);
          glob = sun.GlobalCielClairHor();
        }
        // A missing hour drives no heating.
        gen.GlobalH[static_cast<size_t>(d)][static_cast<size_t>(hour)] =
            static_cast<int16_t>(std::clamp(Round32(glob), 0, 32767));
        TDateAddHours(date, 1);
      }
    }
    const double target = aTempM ? aTempM[i - 1] : SiteMet.TempM[monthStart.Month];
    gen.GenerTemper(monthStart.Month, startTemp, target);
    date = monthStart;
    for (int d = 1; d <= nDays && d <= 31; ++d) {
      for (int hour = 0; hour < 24; ++hour) {
        const int n = VarMeteo->NoMesByDate(date, vaHour);
        if (n >= 1 && n <= nHours && n <= t->NValHor)
          t->SetValHorSingle(n, gen.TemperH[static_cast<size_t>(d)][static_cast<size_t>(hour)] / 100.0);
        TDateAddHours(date, 1);
      }
    }
    SetYearMonthDays(-1);
    startTemp = 0.0;  // the generator goes on from its own state
    TDateAddMonths(monthStart, 1);
  }
}

void TMeteo::CleanAboveClearDay() {
  if (!VarMeteo) return;
  TVarSimul* g = VarMeteo->VarSimulByIdent(viGlobHor);
  if (!g) return;
  const tStoreMode savedMode = g->GetStoreMode();
  g->SetSingleMode();
  const int nHours = std::min(VarMeteo->NValHour(), g->NValHor);
  const int nDays = VarMeteo->NValDay();
  TMeteoSun sun(SiteMet);
  // Hours scanned for room, from noon outwards: 11, 12, 10, 13, ..., 0, 23.
  static constexpr std::array<int, 24> kNoonFirst = {11, 12, 10, 13, 9, 14, 8, 15, 7, 16, 6, 17,
                                                     5,  18, 4,  19, 3, 20, 2, 21, 1, 22, 0, 23};
  for (int day = 1; day <= nDays; ++day) {
    const TDate dayStart = TDateStartOfPeriodOf(VarMeteo->DateMes(day, vaDay), 1);
    std::array<double, 24> cs{}, a{}, original{};
    std::array<int, 24> index{};
    double sumCs = 0, sumA = 0;
    for (int i = 0; i < 24; ++i) {
      TDate date = dayStart;
      TDateAddHours(date, i);
      const int n = VarMeteo->NoMesByDate(date, vaHour);
      index[static_cast<size_t>(i)] = (n >= 1 && n <= nHours) ? n : 0;
      cs[static_cast<size_t>(i)] = sun.MilieuIntervSol(date, 60, TimeShift) > 0 ? sun.GlobalCielClairHor() : 0.0;
      const int n0 = index[static_cast<size_t>(i)];
      a[static_cast<size_t>(i)] = n0 ? g->ValueN(n0, vaHour, uiW_m2) : 0.0;
      original[static_cast<size_t>(i)] = a[static_cast<size_t>(i)];
      sumCs += cs[static_cast<size_t>(i)];
      sumA += a[static_cast<size_t>(i)];
    }
    // A day without clear-sky irradiance (polar night) has no profile to compare with: it stays as it is.
    if (!(sumCs > 1e-9)) continue;
    const double r = std::max(sumA / sumCs, 1.0);
    const auto cap = [&](int i) { return r * cs[static_cast<size_t>(i)]; };
    for (int k = 0; k < 12; ++k) {
      for (const int c : {k, 23 - k}) {
        for (;;) {
          const double e = a[static_cast<size_t>(c)] - cap(c);
          if (e <= 0) break;
          a[static_cast<size_t>(c)] -= e;
          int t = c;
          double best = 1000.0;
          for (const int i : kNoonFirst) {
            const double room = cap(i) - a[static_cast<size_t>(i)];
            if (room > 1e-9 && room < best) {
              best = room;
              t = i;
            }
          }
          a[static_cast<size_t>(t)] += e;
          double overflow = 0;
          if (a[static_cast<size_t>(t)] - cap(t) > 1e-9) {
            overflow = a[static_cast<size_t>(t)] - cap(t);
            a[static_cast<size_t>(t)] = cap(t);
            a[static_cast<size_t>(c)] += overflow;
          }
          if (!(overflow > 1e-9 && t != c)) break;
        }
      }
    }
    for (int i = 0; i < 24; ++i) {
      const int n = index[static_cast<size_t>(i)];
      if (n && a[static_cast<size_t>(i)] != original[static_cast<size_t>(i)])
        g->SetValHorSingle(n, a[static_cast<size_t>(i)] * ConvWMJ);
    }
  }
  g->AccumDaysFromHours();
  g->AccumMonthsFromDays();
  g->AccumYearFromMonths();
  if (savedMode == smWord) g->SetWordMode();
}

// ---------------------------------------------------------------------------------------------- yearly sums

double TMeteo::YearCalculations(int Option, int NVal, std::vector<double>* pResults,
                                const std::function<double(double)>& IAM) {
  SetOrientation(false, false);
  const bool classes = pResults && NVal > 0 && Option >= 21 && Option <= 24;
  const bool table = pResults && Option <= 16;
  if (pResults) {
    // The caller's array is grown to what is written into it.
    const size_t needed = std::max<size_t>(table ? 14 : 0, NVal > 0 ? static_cast<size_t>(NVal) : 0);
    if (pResults->size() < needed) pResults->resize(needed, 0.0);
    for (int k = 0; k < NVal; ++k) (*pResults)[static_cast<size_t>(k)] = 0.0;
  }
  double sumGH = 0, sumDH = 0, sumGlobInc = 0, sumDifInc = 0, sumAlbInc = 0, sumBm = 0, sumBmIAM = 0;
  double facBeam = 1, facDiff = 1, facAlb = 1, facGlob = 1;

  TVarSimul* g = VarMeteo ? VarMeteo->VarSimulByIdent(viGlobHor) : nullptr;
  TVarSimul* d = VarMeteo ? VarMeteo->VarSimulByIdent(viDiffHor) : nullptr;
  if (g && d) {
    const double tilt = fOrient.InstTilt, azim = fOrient.InstAzim;
    if (IAM) {
      // The plane's own integral over the sky and the ground it sees, the modifier taken at the incidence angle.
      TFctObjet3Var atten;
      atten.Obj = const_cast<std::function<double(double)>*>(&IAM);
      atten.Fn = [](void* aObj, double, double, double aTheta) {
        return (*static_cast<const std::function<double(double)>*>(aObj))(aTheta);
      };
      facDiff = TOrientCalc::IntegraleDiffus(fOrient, 3, 30, 48, atten, nullptr);
      facAlb = TOrientCalc::IntegraleDiffus(fOrient, 13, 20, 30, atten, nullptr);
    }
    const int nHours = std::min({VarMeteo->NValHour(), g->NValHor, d->NValHor});
    TSunGeom sun(SiteMet, VarMeteo->DateBeg, SiteMet.HLeg);
    TTranspositionResult tr;
    for (int h = 1; h <= nHours; ++h) {
      const double gh = g->ValueN(h, vaHour) / 0.0036;
      const double dhv = d->ValueN(h, vaHour) / 0.0036;
      sumGH += gh;
      sumDH += dhv;
      const TDate date = VarMeteo->DateMes(h, vaHour);
      const double sunny = sun.SetDateToIntervalCenter(date, 60, TimeShift);
      if (sun.IsNightInterval() || !(sunny > 5)) continue;
      TransposeOrientWithSun(tr, tilt, azim, UsesPerez, SiteMet, sun, gh, dhv);
      sumGlobInc += tr.GlobT;
      sumDifInc += tr.DiffIsoT;
      sumAlbInc += tr.AlbT;
      const double bm = tr.GlobT - tr.DiffIsoT - tr.AlbT;
      const double cosInc = CosIncidence(sun.HSolR, sun.AzSolR, tilt, azim);
      if (bm > 5 && cosInc > 1e-9 && sun.SinHSol > 1e-9) {
        const double theta = std::acos(std::min(cosInc, 1.0));
        if (classes) {
          const int k = IncidenceAngleClass(theta, NVal);
          (*pResults)[static_cast<size_t>(k - 1)] += (Option <= 22) ? bm : tr.GlobT;
        }
        if (IAM) sumBmIAM += bm * IAM(theta);
        sumBm += bm;
      }
    }
  }
  sumGH /= 1000;
  sumDH /= 1000;
  sumGlobInc /= 1000;
  sumDifInc /= 1000;
  sumAlbInc /= 1000;
  sumBm /= 1000;
  sumBmIAM /= 1000;
  // Without a modifier nothing is lost to the incidence angle.
  if (!IAM) sumBmIAM = sumBm;
  if (sumBm > 1e-9) facBeam = sumBmIAM / sumBm;
  const double beamInc = sumGlobInc - sumDifInc - sumAlbInc;
  const double lossTotal = (1 - facBeam) * beamInc + (1 - facDiff) * sumDifInc + (1 - facAlb) * sumAlbInc;
  if (sumGlobInc > 1e-9) facGlob = 1 - lossTotal / sumGlobInc;

  if (table) {
    std::vector<double>& res = *pResults;
    res[0] = sumGH;
    res[1] = sumDH;
    res[2] = sumGlobInc;
    res[3] = beamInc;
    res[4] = sumDifInc;
    res[5] = sumAlbInc;
    res[6] = lossTotal;
    res[7] = sumBm - sumBmIAM;
    res[8] = sumDifInc * (1 - facDiff);
    res[9] = sumAlbInc * (1 - facAlb);
    res[10] = facGlob;
    res[11] = facBeam;
    res[12] = facDiff;
    res[13] = facAlb;
  }
  switch (Option) {
    case 0: return sumGlobInc;
    case 1: return beamInc;
    case 2: return sumDifInc;
    case 3: return sumAlbInc;
    case 4: return lossTotal;
    case 5: return sumBm - sumBmIAM;
    case 6: return sumDifInc * facDiff;
    case 7: return sumAlbInc * facAlb;
    case 8: return facGlob;
    case 9: return facBeam;
    case 10: return facDiff;
    case 11: return facAlb;
    case 21:
    case 22:
    case 23:
    case 24: {
      const double total = Option <= 22 ? sumBm : sumGlobInc;
      if (classes) {
        const bool percent = Option == 22 || Option == 24;
        for (int k = 0; k < NVal; ++k) {
          double& v = (*pResults)[static_cast<size_t>(k)];
          v /= 1000;
          if (percent) v = total > 1e-9 ? v / total * 100 : v;
        }
      }
      return total;
    }
    default: return 0.0;
  }
}

// ---------------------------------------------------------------------------------------------- derived values

double TMeteo::EstimatePrecWatFromRelHum(double aRelHum, double aTamb) {
  const double t = aTamb + 273.16;
  const double tr = t / 273.16;
  const double hv = 0.4976 + 1.5265 * tr + std::exp(13.6897 * tr - 14.9188 * std::pow(tr, 3));
  const double rhoV =
      216.7 * aRelHum * std::exp(22.33 - 4914 / t - 10.922 * std::pow(100 / t, 2) - 0.39015 * t / 100) / t;
  return 0.1 * hv * rhoV;
}

void TMeteo::CalcPrecWater(TVarSimulList& aVarList) {
  if (!VarMeteo) return;
  const int n = TDateHourDiff(aVarList.DateSim, VarMeteo->DateBeg) + 1;
  if (VarMeteo->Contains(viPrecWat)) {
    aVarList.SetValHSim(viPrecWat, VarMeteo->ValueN(viPrecWat, n, vaHour, uiNone, 1.0));
  } else if (VarMeteo->Contains(viRelHum) && VarMeteo->Contains(viT_Amb)) {
    const double rh = VarMeteo->ValueN(viRelHum, n, vaHour, uiNone, 1.0);
    const double t = VarMeteo->ValueN(viT_Amb, n, vaHour, uiNone, 1.0);
    aVarList.SetValHSim(viRelHum, rh);
    // The relative humidity is held as a fraction; the estimate takes percent and gives hundredths of a
    // centimetre. Lengths are held in metres, as the readers store the measured water: hence 1e4, not 100.
    aVarList.SetValHSim(viPrecWat, EstimatePrecWatFromRelHum(rh * 100, t) / 1e4);
  }
}

void TMeteo::DetermGlobal_Diffus(const TDate& DateDeb, int aMeasureStep) {
  if (!VarMeteo) return;
  constexpr uint32_t G = 1u << meoGlobHorMeas, D = 1u << meoDiffHorMeas, B = 1u << meoDirectHorMeasured,
                     N = 1u << meoDNIMeasured, P = 1u << meoPOAMeasured;
  const uint32_t m = fMetOptions & (G | D | B | N | P);
  const double f = aMeasureStep * 0.0036 / 60;
  if (f <= 0) return;
  TVarSimulList& list = *VarMeteo;
  const auto ensure = [&list](TVarIdent id) {
    if (!list.Contains(id)) list.CreateAndAddVarSimul(id, vaHour, vsMeas, smSingle);
  };
  // Called every simulated hour: the sums of measured components need no sun, and the other combinations (the
  // global and the diffuse both measured, most often) have nothing to derive; only the rest place the sun.
  if (m == (G | B)) {
    // A beam read above its global (two sensors out of step) would give a negative diffuse: none is taken.
    list.SetValHSim(viDiffHor, std::max(list.GetValHSim(viGlobHor) - list.GetValHSim(viBeamHor), 0.0));
    return;
  }
  if (m == (D | B)) {
    ensure(viGlobHor);
    list.SetValHSim(viGlobHor, list.GetValHSim(viDiffHor) + list.GetValHSim(viBeamHor));
    return;
  }
  if (m != G && m != (G | P) && m != (G | N) && m != (D | N) && m != N && m != P) return;
  TSunGeom sun(SiteMet, DateDeb, SiteMet.HLeg);
  sun.SetDateToIntervalCenter(DateDeb, aMeasureStep, TimeShift);
  const double sinH = sun.SinHSol;
  if (m == G || m == (G | P)) {
    const double glob = list.GetValHSim(viGlobHor) / f;
    const double kt = KT(glob, sinH, sun.SolarConst);
    list.SetValHSim(viDiffHor, DiffusHorErbs_KT(glob, kt) * f);
    SetMetOption(meoDiffusefromModel, true);
  } else if (m == (G | N)) {
    ensure(viDiffHor);
    // As above: a beam above the global leaves no diffuse, not a negative one.
    list.SetValHSim(viDiffHor, std::max(list.GetValHSim(viGlobHor) - list.GetValHSim(viDNIMeas) * sinH, 0.0));
  } else if (m == (D | N)) {
    ensure(viGlobHor);
    list.SetValHSim(viGlobHor, list.GetValHSim(viDiffHor) + list.GetValHSim(viDNIMeas) * sinH);
  } else if (m == N) {
    double gh = 0, dh = -1;
    TOrientCalc::GetGlobDiffHor_FromDNI(fOrient, SiteMet, sun.fDate, list.GetValHSim(viDNIMeas) / f, gh, dh);
    list.SetValHSim(viGlobHor, gh * f);
    list.SetValHSim(viDiffHor, dh * f);
    SetMetOption(meoDiffusefromModel, true);
  } else if (m == P) {
    const TMeteoFormat* fmt = dynamic_cast<const TMeteoFormat*>(MeteoFormat.get());
    if (fmt && fmt->MeasOrient().fFieldType >= ftTrackHorizNSAxis && fmt->MeasOrient().fFieldType <= ftTrackFrameEW) {
      fOrient = fmt->MeasOrient();
      // Tracker laws turn with the hemisphere. The project's site sits in a layer above the meteo data; a project's
      // meteo is of its own site, so the data's site gives the sign (+1 without a latitude).
      const double sgnLat = SiteMet.SgnLat();
      TOrientCalc::OrientTracker(fOrient, sun.HSolR, sun.AzSolR, sgnLat);
      fOrient.InstFrameTilt = fOrient.InstTilt;
      fOrient.InstFramePhi = fOrient.InstAzim;
      fImportedOrient = fmt->MeasOrient();
    }
    if (fmt)
      UsesPerez = fmt->UsesPerez;
    else
      UsesPerez = InitVar && InitVar->UsesPerez() && RuntimeEnv().Debug;
    const int month = list.DateSim.Month;
    // An undefined monthly albedo (-9999) leaves the site's own.
    if (month >= 1 && month <= 12 && AlbedoMon[static_cast<size_t>(month)] > -9998)
      SiteMet.Albedo = AlbedoMon[static_cast<size_t>(month)];
    double gh = 0, dh = 0;
    ReverseTransposeAtDate(fOrient.InstTilt, fOrient.InstAzim, SiteMet, sun.fDate, list.GetValHSim(viGlPMeas) / f, gh,
                           dh, UsesPerez);
    list.SetValHSim(viGlobHor, gh * f);
    list.SetValHSim(viDiffHor, dh * f);
    SetMetOption(meoDiffusefromModel, true);
  }
}

// ---------------------------------------------------------------------------------------------- bookkeeping

void TMeteo::UpdateCalcul() {
  // Without hours (a heading read or kept without its data, as a variant keeps its meteo) the options stay what
  // the source said: nothing here could tell otherwise.
  if (!VarMeteo || VarMeteo->Count() == 0) return;
  // The hours of each variable read in one pass (as ValueN gives them), summed in their order.
  std::vector<double> hours;
  const auto sumOf = [this, &hours](TVarIdent id, bool& present) {
    present = false;
    if (!VarMeteo) return 0.0;
    TVarSimul* v = VarMeteo->VarSimulByIdent(id);
    if (!v) return 0.0;
    present = true;
    const size_t n = static_cast<size_t>(std::max(std::min(VarMeteo->NValHour(), v->NValHor), 0));
    v->HourValues(uiNone, hours);
    double s = 0;
    for (size_t h = 0; h < n; ++h) s += hours[h];
    return s;
  };
  bool has = false;
  double s = sumOf(viGlPMeas, has);
  SetMetOption(meoPOAMeasured, has && s > 1);
  s = sumOf(viDNIMeas, has);
  SetMetOption(meoDNIMeasured, has && s > 1);
  s = sumOf(viT_Amb, has);
  SetMetOption(meoTAmbDefined, has && std::fabs(s) > 1);
  s = sumOf(viWindVel, has);
  SetMetOption(meoWindVelDefined, has && s > 1);
}

void TMeteo::ParamsFromMeteoFormat() {
  const TMeteoFormat* fmt = dynamic_cast<const TMeteoFormat*>(MeteoFormat.get());
  if (!fmt) return;
  ClearOptions();
  AddOptFlags(CalculToMetOption(fmt->Calcul));
  // Dates read on the file are the records' own, not counted from a first date: said by the format's date mode
  // itself, the format's option bit being reset by its measured-data indicators.
  SetMetOption(meoNOTsequential, fmt->DatesMode == dmReadOnFile);
  NomFormat = fmt->NomF;
  DateFormat = fmt->DateF;
  InclSol = fmt->InclSolMF;
  AzimSol = fmt->AzimSolMF;
  if (fmt->IsAlbedoMon) {
    double sum = 0;
    for (int m = 1; m <= 12; ++m) {
      AlbedoMon[static_cast<size_t>(m)] = fmt->AlbedoMon[static_cast<size_t>(m)];
      sum += AlbedoMon[static_cast<size_t>(m)];
    }
    AlbedoSol = sum / 12;
  } else {
    AlbedoSol = fmt->AlbedoSolMF;
    for (int m = 1; m <= 12; ++m) AlbedoMon[static_cast<size_t>(m)] = AlbedoSol;
  }
  PasAccum = fmt->MeasureStep;
  TimeShiftImport = TimeShift = fmt->TimeShiftF;
  HourShift = fmt->HourShiftF;
}

bool TMeteo::HasTarvikStdFormat() const {
  return UpperCaseStr(NomFormat) == UpperCaseStr(T("TarvikStdFormat"));
}

bool TMeteo::Has3ETMYStdFormat() const { return UpperCaseStr(NomFormat) == UpperCaseStr(T("3ETMYStdFormat")); }

tErrorRec TMeteo::LoadMeteo(const std::string& aMeteoName, std::unique_ptr<TMeteo>& aMeteo) {
  tErrorRec r;
  std::string name = aMeteoName;
  const std::string ext = ObjPVTypeExt(pvMeteo, true);
  if ("." + UpperCaseStr(ExtensionFich(name)) != UpperCaseStr(ext)) name += ext;
  aMeteo = std::make_unique<TMeteo>();
  if (aMeteo->ReadObjet(name) != 0) r.ErrCode = efCMDMissingMeteo;
  if (r.HasFatalError()) aMeteo.reset();
  return r;
}

}  // namespace tarvik
