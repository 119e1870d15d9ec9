// Irradiance histograms of the array's orientations, filled from the project's meteo.
#include "project/array_yield/irradiance_histogram.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "meteo/meteo.h"
#include "meteo/meteo_sources.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/orient_calc.h"
#include "site/sun_hours.h"
#include "site/sun_position.h"
#include "site/transposition.h"
#include "util/core/log.h"
#include "util/core/object_utils.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {

// Meteo values are stored per hour in MJ/m2: W/m2 = value / 0.0036.
constexpr double kMJhToWm2 = 1 / 0.0036;
// The beam normal irradiance is taken above 5 degrees of sun height.
constexpr double kBeamNorMinHeight = 0.08726645;

void PrepareHisto(std::unique_ptr<THistogramme>& bHisto) {
  if (!bHisto) {
    bHisto = std::make_unique<THistogramme>(kGlobPHistoXInf, kGlobPHistoXPas, kGlobPHistoNCan,
                                            kHistoAuxWeights | kHistoCounts);
    return;
  }
  if (bHisto->Accum.empty()) {
    bHisto->NCan = kGlobPHistoNCan;
    bHisto->Accum.assign(kGlobPHistoNCan, 0.0);
    bHisto->AccumN.assign(kGlobPHistoNCan, 0);
    bHisto->AccumA.assign(kGlobPHistoNCan, 0.0);
  }
  bHisto->RAZ();
}

// Values 1..aN of a meteo variable as the list's ValueN gives them (0 for a variable the list lacks, ValueN itself
// past the variable's own hours).
std::vector<double> IrradianceHistogramHours(TVarSimulList& aVars, TVarIdent aVar, int aN) {
  std::vector<double> values;
  TVarSimul* v = aVars.VarSimulByIdent(aVar);
  if (v != nullptr) v->HourValues(uiNone, values);
  const size_t own = values.size();
  values.resize(static_cast<size_t>(std::max(aN, 0)), 0.0);
  if (v != nullptr)
    for (size_t k = own; k < values.size(); ++k) values[k] = v->ValueN(static_cast<int>(k) + 1, vaHour, uiNone, 1.0);
  return values;
}

// IrradianceHistogramHours read where the values are stored, when the variable holds every asked hour in single
// precision or in words (as a meteo read from a file does): a year of values is not copied for one pass.
class TMeteoHours {
 public:
  TMeteoHours(TVarSimulList& aVars, TVarIdent aVar, int aN) {
    const TVarSimul* v = aVars.VarSimulByIdent(aVar);
    const auto n = static_cast<size_t>(std::max(aN, 0));
    if (v != nullptr && v->HoldsData() && !IsDiffuseAlbedoFactor(v->VarIdent) && v->NValHor >= aN) {
      if (v->GetStoreMode() == smSingle && v->ValHorSingle.size() >= n) {
        fSingle = v->ValHorSingle.data();
        return;
      }
      if (v->GetStoreMode() == smWord && v->ValHorWord.size() >= n) {
        fWord = v->ValHorWord.data();
        fMin = v->ValHMin;
        fSpan = v->ValHMax - v->ValHMin;
        return;
      }
    }
    fValues = IrradianceHistogramHours(aVars, aVar, aN);
  }
  double operator[](size_t k) const {
    if (fSingle != nullptr) return static_cast<double>(fSingle[k]);
    if (fWord != nullptr) return fMin + fWord[k] / 65535.0 * fSpan;
    return fValues[k];
  }

 private:
  const float* fSingle = nullptr;
  const uint16_t* fWord = nullptr;
  double fMin = 0, fSpan = 0;
  std::vector<double> fValues;
};

}  // namespace

void MeanClassTemperatures(THistogramme& bHisto) {
  const size_t nc = std::min(bHisto.AccumN.size(), bHisto.AccumA.size());
  for (size_t c = 0; c < nc; ++c) {
    if (bHisto.AccumN[c] > 0) bHisto.AccumA[c] /= bHisto.AccumN[c];
    else if (c > 0) bHisto.AccumA[c] = bHisto.AccumA[c - 1];
  }
}

namespace {

// The filling itself; a failure inside is thrown, with the completion's texts kept in bMeteoText and bSiteText for
// the report of FillGlobPHisto.
tErrorRec FillGlobPHistoIn(TMainArray& aArray, int32_t aNoOrient, bool aBeamNor, std::string& bMeteoText,
                           std::string& bSiteText) {
  tErrorRec rec;
  const int32_t n = std::max<int32_t>(aNoOrient, 1);
  if (n > cNOrientMax) throw std::out_of_range("Orientation number out of range");
  // Every way out past the range check says so in the log, the early ones (no site, no project meteo) included.
  auto Out = [&]() {
    WriteLogMsg("OUT, aNoOrient = " + std::to_string(aNoOrient), "TMainArray", "FillGlobPHisto", ltNorm);
    return rec;
  };
  const size_t k = static_cast<size_t>(n);
  aArray.GlobMaxPlan[k] = 0;
  TPlanCapteurs* plane = aArray.PlanCaptParent();
  const TGeoSite* site = plane != nullptr ? plane->Site() : nullptr;
  if (aArray.VCalculParent() == nullptr || site == nullptr || !site->IsValid()) return Out();
  PrepareHisto(aArray.GlobPHisto[k]);
  THistogramme& h = *aArray.GlobPHisto[k];
  TDate dMax = kDefaultDate;
  dMax.Year = 20;
  aArray.GlobMaxPlan[k] = plane->GlobPMaxYear(n, aBeamNor, dMax);

  auto* prj = dynamic_cast<TProjet*>(aArray.ProjectParent());
  if (prj == nullptr || !prj->MeteoPrj || !prj->MeteoPrj->VarMeteo) return Out();
  // Data short of a year are completed by synthetic values, on a working copy: the project's meteo must not
  // change. A year or more of data can never be found incomplete, so it is read where it is, without a copy and
  // without the whole meteo check (a clear-day search over every hour of the year, at every run's start).
  TMeteo* meteoIn = prj->MeteoPrj.get();
  std::unique_ptr<TMeteo> completed;
  // The completion is the program's own synthetic generator: no external generator of hourly data from monthly
  // values runs on this platform, so there is no branch for one.
  if (prj->MeteoPrj->VarMeteo->NValDay() < 364) {
    completed = std::make_unique<TMeteo>(prj);
    completed->CopyInst(*prj->MeteoPrj);
    const tErrorRec check = completed->VerifMeteo(0, 196, false, 0);
    if (check.ErrCode == eiMET_Incomplete) {
      TGeoSite siteCopy;
      siteCopy.CopyInst(prj->SitePrj);
      // What the check and the generation said is kept for the report of a failure further on.
      bMeteoText = "Error in Meteo. " + check.EMessage;
      const tErrorRec gen = completed->GenerValSynthe(&siteCopy, tRegionType::rtOpen);
      bSiteText = "Error in SitePrj: " + gen.EMessage;
      // Incomplete data counted as a year would give classes short of hours: the failure ends the filling, told.
      if (gen.HasFatalError()) throw std::runtime_error("The meteo data could not be completed");
    }
    meteoIn = completed.get();
  }
  TMeteo& meteo = *meteoIn;
  TVarSimulList* vars = meteo.VarMeteo.get();
  if (vars == nullptr) return Out();
  const auto* links = ArrayVariantLinksOf(aArray.GetParentObj());
  const bool perez = links == nullptr || links->PerezUsedInSimul();
  const int nVal = vars->NValHour();
  const TMeteoHours tAmb(*vars, viT_Amb, nVal), globHor(*vars, viGlobHor, nVal), diffHor(*vars, viDiffHor, nVal);
  // The hours' dates as HourDates makes them: stepped from a start in the calendar, made by it from another one.
  const TDate first = vars->DateBeg;
  const bool calendar = first.Month >= 1 && first.Month <= 12 && first.Day >= 1 && first.Hour < 24 &&
                        first.Day <= MonthLength(first.Year, first.Month);
  const std::vector<TDate> dates = calendar || nVal <= 0 ? std::vector<TDate>{} : vars->HourDates();
  TDate last = calendar ? first : kDefaultDate;
  if (calendar && nVal > 1) TDateAddHours(last, nVal - 1);
  if (!calendar && !dates.empty()) last = dates.back();
  TSunGeom sun(*site, kDefaultDate, site->HLeg);
  // The sun of the meteo's hours is the one the run places over its year: taken from the table shared with it, so
  // that a run of the whole meteo period places it once (an hour the table lacks is placed here).
  const std::shared_ptr<const TSunHours> suns =
      nVal <= 0 ? nullptr : SharedSunHours(sun, calendar ? first : dates.front(), last, meteo.TimeShift);
  // Below the height that gives beam the plane receives the sky's diffuse and the ground's reflection, at most the
  // horizontal global (or albedo times it): such an hour under the lowest class enters none.
  const double noBeamLimit = kGlobPHistoMin / std::max(1.0, site->Albedo) * (1 - 1e-9);
  TTranspositionResult tr;
  TPlaneTrig planeTrig;
  TDate d = first;
  for (int i = 1; i <= nVal; ++i) {
    const size_t at = static_cast<size_t>(i - 1);
    if (!calendar) d = dates[at];
    else if (i > 1) TDateAddHours(d, 1);
    const double gh = globHor[at] * kMJhToWm2;
    const double dh = diffHor[at] * kMJhToWm2;
    // An hour without irradiance (the nights), or without sun enough to reach the lowest class, puts nothing in a
    // class: it is passed over, all but the last one, whose sun and orientation the plane keeps after the filling.
    const bool lastHour = i == nVal;
    if (gh == 0 && dh >= 0 && !lastHour) continue;
    const TSunPlaced* placed = suns ? suns->At(static_cast<int64_t>(at), d) : nullptr;
    if (placed != nullptr && !lastHour &&
        (aBeamNor ? placed->HSolR <= kBeamNorMinHeight : placed->HSolR < kMinBeamSunHeight && gh < noBeamLimit))
      continue;
    if (placed != nullptr)
      sun.TakePlaced(*placed);
    else
      sun.SetDateToIntervalCenter(d, 60, meteo.TimeShift);
    plane->OrientationPlanCapteursSun(sun, n, plane->InclPlR, plane->AzPlR);
    double x = 0;
    if (aBeamNor) {
      if (sun.HSolR > kBeamNorMinHeight) x = (gh - dh) / std::sin(sun.HSolR);
    } else {
      // On the plane's kept sines and cosines, with the sun's, as the year's loop transposes.
      // The diffuse is taken at most the global: an hour whose stored diffuse exceeds its global (values rounded
      // apart, or measured by two sensors) would otherwise give the plane a negative beam.
      TransposeOrientWithSun(tr, plane->InclPlR, plane->AzPlR, perez, *site, sun, gh, std::min(dh, gh), planeTrig);
      x = tr.GlobT;
    }
    if (x >= kGlobPHistoMin) h.Accumule(x, 1, tAmb[at]);
  }
  MeanClassTemperatures(h);
  return Out();
}

}  // namespace

tErrorRec FillGlobPHisto(TMainArray& aArray, int32_t aNoOrient, bool aBeamNor) {
  WriteLogMsg("IN, aNoOrient = " + std::to_string(aNoOrient), "TMainArray", "FillGlobPHisto", ltNorm);
  std::string meteoText, siteText;
  try {
    return FillGlobPHistoIn(aArray, aNoOrient, aBeamNor, meteoText, siteText);
  } catch (const std::exception& e) {
    std::string msg = std::string(e.what()) + "\r\n" + meteoText + "\r\n";
    if (!siteText.empty()) msg += siteText + "\r\n";
    msg += "aNoOrient = " + std::to_string(aNoOrient) + ", ParentObj = " + PointerToStr(aArray.GetParentObj());
    WriteLogMsg(msg, "TMainArray", "FillGlobPHisto", ltErr);
    ShowWarning(msg, "Error in FillGlobPHisto");
    // Reported to the caller as an error value, not thrown on: errors cross the layers as values here, and the
    // callers are the windows' handlers, out of which an exception would end the program.
    tErrorRec rec;
    rec.SetError(efGEN_Error, {}, msg);
    return rec;
  }
}

tErrorRec FillGlobPHistos(TMainArray& aArray, bool aBeamNor) {
  tErrorRec rec;
  const TPlanCapteurs* plane = aArray.PlanCaptParent();
  if (plane == nullptr) return rec;
  const int nOrient = std::max<int>(plane->NOrient, 1);
  for (int n = 1; n <= nOrient; ++n) rec.KeepFirstError(FillGlobPHisto(aArray, n, aBeamNor));
  return rec;
}

tErrorRec FillGlobPHistosKeepingPlane(TMainArray& aArray, bool aBeamNor) {
  TPlanCapteurs* plane = aArray.PlanCaptParent();
  if (plane == nullptr) return {};
  const double tilt = plane->InclPlR, azim = plane->AzPlR;
  tErrorRec rec = FillGlobPHistos(aArray, aBeamNor);
  plane->InclPlR = tilt;
  plane->AzPlR = azim;
  return rec;
}

tErrorRec TGlobPHistoShare::Fill(TMainArray& bArray) {
  bool filledHere = false;
  std::call_once(fOnce, [&] {
    fRec = FillGlobPHistos(bArray, false);
    Keep(bArray);
    filledHere = true;
  });
  if (!filledHere) Give(bArray);
  return fRec;
}

void TGlobPHistoShare::Keep(const TMainArray& aArray) {
  const TPlanCapteurs* plane = aArray.PlanCaptParent();
  fNOrient = std::clamp<int>(plane != nullptr ? plane->NOrient : 1, 1, cNOrientMax);
  for (size_t k = 1; k <= static_cast<size_t>(fNOrient); ++k) {
    fGlobMax[k] = aArray.GlobMaxPlan[k];
    fHistos[k].reset();
    if (aArray.GlobPHisto[k]) {
      fHistos[k] = std::make_unique<THistogramme>();
      fHistos[k]->CopyInst(*aArray.GlobPHisto[k]);
    }
  }
  fPlane = plane != nullptr;
  if (!fPlane) return;
  // Filling turns a tracking plane through the year: the angles of its last hour stay with it.
  fPhiOper = plane->PhiOper;
  fPhiAxe = plane->PhiAxe;
  fInclFrR = plane->InclFrR;
  fAzFrR = plane->AzFrR;
  fInclModR = plane->InclModR;
}

void TGlobPHistoShare::Give(TMainArray& bArray) const {
  for (size_t k = 1; k <= static_cast<size_t>(fNOrient); ++k) {
    bArray.GlobMaxPlan[k] = fGlobMax[k];
    bArray.GlobPHisto[k].reset();
    if (fHistos[k]) {
      bArray.GlobPHisto[k] = std::make_unique<THistogramme>();
      bArray.GlobPHisto[k]->CopyInst(*fHistos[k]);
    }
  }
  TPlanCapteurs* plane = bArray.PlanCaptParent();
  if (!fPlane || plane == nullptr) return;
  plane->PhiOper = fPhiOper;
  plane->PhiAxe = fPhiAxe;
  plane->InclFrR = fInclFrR;
  plane->AzFrR = fAzFrR;
  plane->InclModR = fInclModR;
}

std::vector<TFixedVoltageHour> FixedVoltageHoursOf(const TSubArray& aSub) {
  const TPlanCapteurs* plane = aSub.PlanCaptParent();
  const auto* prj = dynamic_cast<const TProjet*>(aSub.ProjectParent());
  const TGeoSite* site = plane != nullptr ? plane->Site() : nullptr;
  if (prj == nullptr || !prj->MeteoPrj || site == nullptr) return {};
  // The sub-array's own orientation rather than the plane's first: on a multi-orientation plane the fixed voltage
  // proposed for a sub-array on orientation 2..8 is that of the sun its own modules see.
  return FixedVoltageHoursOfMeteo(*prj->MeteoPrj, *site, {aSub.PlaneTilt() + 0.01, aSub.PlaneAzim()});
}

std::vector<TFixedVoltageHour> FixedVoltageHoursOfMeteo(const TMeteo& aMeteo, const TGeoSite& aSite,
                                                        const TPlaneOrient& aOrient) {
  std::vector<TFixedVoltageHour> hours;
  if (!aMeteo.VarMeteo || !aSite.IsValid()) return hours;
  // The plane irradiance is the meteo data's own, computed for the study's plane (albedo 0.2) on a copy: the
  // meteo object given (the project's, or the dialog's file) keeps its plane and its GlobInc.
  TMeteo work;
  work.CopyInst(aMeteo);
  work.InclPlan = aOrient.Tilt;
  work.AzimPlan = aOrient.Azim;
  work.AlbedoPl = 0.2;
  if (work.SetGlobInc(false, 0)) return hours;
  TVarSimulList& vars = *work.VarMeteo;
  TVarSimul* gi = vars.VarSimulByIdent(viGlobInc);
  if (gi == nullptr) return hours;
  const int nVal = vars.NValHour();
  hours.reserve(static_cast<size_t>(std::max(nVal, 0)));
  for (int i = 1; i <= nVal; ++i) {
    const TDate d = vars.DateMes(i, vaHour);
    hours.push_back({gi->ValueN(i, vaHour, uiW_m2), vars.ValueN(viT_Amb, i, vaHour, uiNone, 1.0),
                     SeasonOfMonth(d.Month, aSite.Latitude)});
  }
  return hours;
}

double PArrayOperMax(TMainArray& aArray, int32_t aNoSubArray, tRefEntity /*aRefEntity*/, double aTrailLimPC,
                     int32_t aNModules) {
  const TSubArray* s = aArray.SubArray(aNoSubArray);
  if (s == nullptr) return 0;
  const size_t n = static_cast<size_t>(std::clamp<int>(s->NoOrientation, 1, cNOrientMax));
  if (!aArray.GlobPHisto[n]) return 0;
  (void)aArray.FillPArrayHisto(aNoSubArray, aNModules == 0 ? 1 : aNModules);
  const THistogramme& h = *aArray.GlobPHisto[n];
  const size_t nCan = std::min({static_cast<size_t>(std::max<int>(h.NCan, 0)), h.Accum.size(), h.AccumPDC.size()});
  if (nCan == 0) return 0;
  const auto energy = [&](size_t c) { return h.AccumPDC[c - 1] * h.Accum[c - 1]; };
  double eMax = 0;
  size_t c = 0;
  for (size_t k = 1; k <= nCan; ++k) {
    eMax = std::max(eMax, energy(k));
    if (energy(k) > 1e-9) c = k;
  }
  if (c == 0) c = nCan;
  size_t e = c;
  while (e >= 10 && energy(e) <= eMax * aTrailLimPC / 100) --e;
  return h.AccumPDC[e - 1];
}

}  // namespace tarvik
