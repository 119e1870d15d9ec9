// Derived irradiance components of hourly meteo data (plane of array, horizontal and normal beam,
// extraterrestrial and clearness index), the validity of the main variables, and the monthly values of the site.
//
// Every derived hourly value is computed at the middle of the sunny part of its hour (the data's time shift
// applied); an hour counts as a day hour only with more than 5 sunny minutes, and night hours stay at 0.
#include <algorithm>
#include <cmath>

#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "meteo/meteo.h"
#include "meteo/meteo_sources.h"
#include "meteo/meteo_timeshift.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/orient_calc.h"
#include "site/transposition.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/param_ident.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/read_limits.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr double kMinDayMinutes = 5.0;       // sunny minutes above which an hour is a day hour
constexpr double kLowSunHeight = 0.01745329;  // 1 degree: below it the diffuse is taken equal to the global

// Bits 5..12: the tracking field kinds.
bool IsTrackerKind(TFieldType kind) { return kind >= ftTrackHorizNSAxis && kind <= ftTrackFrameEW; }

// "The horizontal global/diffuse not present in data.\r\n<computation> is not possible."
void ShowMissingGlobDiff(bool globMissing, bool diffMissing, std::string_view computationKey) {
  std::string what;
  if (globMissing) what = T("TheHorizontalGlobal", toCapital);
  if (diffMissing) what = T("TheHorizontalDiffuse", toCapital);
  const std::string text = what + " " + T("NoPresentInData") + "\r\n" + T(computationKey) + " " + T("IsNotPossible");
  MessageBoxSafe(text, T("Error"), kMbIconWarning);
}

// A derived hourly variable created with its default definition, stored, hourly single buffers ready.
TVarSimul* NewDerivedVar(TVarSimulList& list, TVarIdent id) {
  // The list owns the new variable; the pointer returned may be null, in which case the callers
  // give up without writing anything.
  TVarSimul* v = list.CreateAndAddVarSimul(id, vaHour, vsMeas, smSingle);
  if (v != nullptr) v->InitSimulData(smSingle, vaHour);
  return v;
}

}  // namespace

// ---- Validity of the main variables ----

tErrorRec TMeteo::DroppedHoursRec() const {
  tErrorRec rec;
  if (VarMeteo && VarMeteo->NDroppedHours > 0)
    rec.SetError(ewMET_ImpossibleHoursDropped, {}, std::to_string(VarMeteo->NDroppedHours), VarMeteo->FirstDroppedHour,
                 RangeText(kHourlyIrradMinWm2, kHourlyIrradMaxWm2) + " W/m²");
  return rec;
}

// Returns the first defect met, or 0: 1 when the variable is absent, 2 when its data span less
// than 12 hours, 4 when its overall value (index 14 of the monthly values) is below 1. The absence
// test has to come first, as the others read the variable.
uint8_t TMeteo::IsValidGlobHor() const {
  TVarSimul* v = VarMeteo ? VarMeteo->VarSimulByIdent(viGlobHor) : nullptr;
  if (v == nullptr) return 1;
  if (TDateHourDiff(v->DateFin, v->DateDebut) < 12) return 2;
  if (v->ValueN(14, vaMonth) < 1.0) return 4;
  return 0;
}

uint8_t TMeteo::IsValidT_Amb() const {
  TVarSimul* v = VarMeteo ? VarMeteo->VarSimulByIdent(viT_Amb) : nullptr;
  if (v == nullptr) return 1;
  if (TDateHourDiff(v->DateFin, v->DateDebut) < 12) return 2;
  // The absolute value lets cold sites pass: an overall value of -3.2 is accepted, and only one
  // that is practically 0 is taken as a defect.
  if (std::fabs(v->ValueN(14, vaMonth)) < 1e-9) return 4;
  return 0;
}

// ---- Plane of array ----

bool TMeteo::SetGlobInc(bool aSolarimetre, int aTranspModel) {
  const bool noGlob = !Contains(viGlobHor), noDiff = !Contains(viDiffHor);
  if (noGlob || noDiff) {
    ShowMissingGlobDiff(noGlob, noDiff, "TransposTiltedPlane");
    // The result is true on failure and false once the variable is ready, the reverse of what a
    // caller may expect.
    return true;
  }
  // The hourly loop runs only if something it depends on has changed: a new variable, another
  // transposition model, another orientation or an imported tracker. A change of TimeShift or of
  // the global and diffuse values is not detected here.
  bool changed = false;
  TVarSimul* gi = VarMeteo->VarSimulByIdent(viGlobInc);
  if (gi == nullptr) {
    auto v = std::make_unique<TVarSimul>(VarMeteo.get(), this, viGlobInc);
    v->SetDefaultValues('*', kAllVarCategories);
    v->VarAcc = vaHour;
    v->VarStore = vsMeas;
    gi = v.get();
    // The raw pointer gi stays valid after the move, since only the ownership passes to the list.
    // The variable goes to the second place.
    VarMeteo->Insert(std::min(1, VarMeteo->Count()), std::move(v));
    changed = true;
  }
  // aTranspModel 0 follows the program's setting, or the present model without InitVar; 1 turns
  // Perez off, 2 turns it on, and another value keeps the present model.
  bool perez = UsesPerez;
  if (aTranspModel == 0)
    perez = InitVar ? InitVar->UsesPerez() : UsesPerez;
  else if (aTranspModel == 1)
    perez = false;
  else if (aTranspModel == 2)
    perez = true;
  if (perez != UsesPerez) changed = true;
  if (SetOrientation(aSolarimetre, false)) changed = true;
  UsesPerez = perez;
  // With measured plane-of-array data on a tracker, the imported orientation replaces the one just
  // set by SetOrientation, so this has to come after that call. It also forces the computation at
  // each call.
  if (Contains(viGlPMeas) && IsTrackerKind(fImportedOrient.fFieldType)) {
    fOrient = fImportedOrient;
    changed = true;
  }
  if (changed) {
    WriteLogMsg("Before generation of GlobInc\r\nlUsesPerez      = " + std::string(UsesPerez ? "True" : "False") +
                    "\r\nMeteo.InclPlan  = " + DegStr(InclPlan, 0, 1) + ", Meteo.AzimPlan  = " + DegStr(AzimPlan, 0, 1) +
                    "\r\nOrient.InstTilt = " + DegStr(fOrient.InstTilt, 0, 1) +
                    ", Orient.AzimTilt = " + DegStr(fOrient.InstAzim, 0, 1),
                ClassName(), "SetGlobInc", ltDev);
    gi->InitSimulData(smSingle, vaHour);
    TVarSimul* gh = VarMeteo->VarSimulByIdent(viGlobHor);
    TVarSimul* dh = VarMeteo->VarSimulByIdent(viDiffHor);
    const bool tracker = IsTrackerKind(fOrient.fFieldType);
    // Tracker laws turn with the hemisphere. The project's site sits in a layer above the meteo data; a project's
    // meteo is of its own site, so the data's site gives the sign (+1 without a latitude).
    const double sgnLat = SiteMet.SgnLat();
    TMeteoSun sun(SiteMet);
    TTranspositionResult tr;
    TDate hour = gi->DateDebut;
    // The index h and the date advance together; the output is written by index while the inputs
    // are looked up by date.
    for (int h = 1; h <= gi->NValHor; ++h, TDateAddHours(hour, 1)) {
      double value = 0.0;
      // This call places the sun for the hour and returns its sunny minutes, so it must precede
      // the reads of the sun's height and azimuth. An hour with 4 sunny minutes keeps the value 0.
      if (sun.MilieuIntervSol(hour, 60, TimeShift) > kMinDayMinutes) {
        if (tracker) {
          // The tracker's position is written into fOrient itself, from which the transposition
          // below takes tilt and azimuth. After the loop fOrient therefore holds the position of
          // the last day hour.
          TOrientCalc::OrientTracker(fOrient, sun.HSolR(), sun.AzSolR(), sgnLat);
          fOrient.InstFrameTilt = fOrient.InstTilt;
          fOrient.InstFramePhi = fOrient.InstAzim;
        }
        const int no = gh->NoValD(hour, vaHour);
        const double g = gh->ValueN(no, vaHour, uiW_m2);
        double d = dh->ValueN(dh->NoValD(hour, vaHour), vaHour, uiW_m2);
        // Keeps the beam part from becoming negative: with a global of 120 and a diffuse of 150,
        // the diffuse becomes 120 and the beam 0. With the sun very low the whole global is
        // treated as diffuse, since a beam divided by a tiny sine would blow up.
        if (d > g || sun.HSolR() < kLowSunHeight) d = g;
        TransposeOrientWithSun(tr, fOrient.InstTilt, fOrient.InstAzim, UsesPerez, SiteMet, sun.Sun(), g, d);
        // From the mean power of an hour in W/m² to its energy in MJ/m² (3600 s / 1000000): 800
        // W/m² gives 2.88.
        value = tr.GlobT * 0.0036;
      }
      gi->SetValHorSingle(h, value);
    }
  }
  gi->Accum_SetWordMode();
  return false;
}

// ---- Beam components ----

void TMeteo::SetBeamHor() {
  // An existing variable is kept as it is, even if the time shift has changed since; it has to be
  // removed from the list to be computed again.
  if (Contains(viBeamHor)) return;
  const bool noGlob = !Contains(viGlobHor), noDiff = !Contains(viDiffHor);
  if (noGlob || noDiff) {
    ShowMissingGlobDiff(noGlob, noDiff, "ComputationBeamHor");
    return;
  }
  TVarSimul* gh = VarMeteo->VarSimulByIdent(viGlobHor);
  TVarSimul* dh = VarMeteo->VarSimulByIdent(viDiffHor);
  TVarSimul* bh = NewDerivedVar(*VarMeteo, viBeamHor);
  if (bh == nullptr) return;
  TMeteoSun sun(SiteMet);
  TDate hour = bh->DateDebut;
  for (int h = 1; h <= bh->NValHor; ++h, TDateAddHours(hour, 1)) {
    double value = 0.0;
    // Both values are read in the stored unit, so no conversion is needed here. A diffuse above
    // the global gives 0 instead of a negative beam.
    if (sun.MilieuIntervSol(hour, 60, TimeShift) > kMinDayMinutes)
      value = std::max(gh->ValueN(gh->NoValD(hour, vaHour), vaHour) - dh->ValueN(dh->NoValD(hour, vaHour), vaHour),
                       0.0);
    bh->SetValHorSingle(h, value);
  }
  bh->Accum_SetWordMode();
}

void TMeteo::SetBeamNor() {
  if (Contains(viBeamNor)) return;
  // Measured normal irradiance takes precedence over global minus diffuse, and this branch works
  // without either of them.
  if (TVarSimul* dni = VarMeteo->VarSimulByIdent(viDNIMeas)) {
    TVarSimul* bn = NewDerivedVar(*VarMeteo, viBeamNor);
    if (bn == nullptr) return;
    // Files of the program's own standard format older than 6.6.0 held the horizontal beam in that column.
    const bool wasHorizontal = HasTarvikStdFormat() && GetVersion().IsOlderThan(6, 6, 0);
    TMeteoSun sun(SiteMet);
    TDate hour = bn->DateDebut;
    for (int h = 1; h <= bn->NValHor; ++h, TDateAddHours(hour, 1)) {
      const double measured = dni->ValueN(dni->NoValD(hour, vaHour), vaHour);
      // Measured values are copied for all hours, without the day-hour test; only the older files
      // below go through it.
      double value = measured;
      if (wasHorizontal) {
        // The horizontal beam is brought to the normal by dividing by the sine of the sun's
        // height: 1.0 at 30 degrees gives 1.0 / 0.5 = 2.0. Hours without enough sun get 0, which
        // also keeps the divisor away from 0.
        value = 0.0;
        if (sun.MilieuIntervSol(hour, 60, TimeShift) > kMinDayMinutes && sun.SinHSol() > 1e-9)
          value = measured / sun.SinHSol();
      }
      bn->SetValHorSingle(h, value);
    }
    bn->Accum_SetWordMode();
    return;
  }
  const bool noGlob = !Contains(viGlobHor), noDiff = !Contains(viDiffHor);
  if (noGlob || noDiff) {
    ShowMissingGlobDiff(noGlob, noDiff, "ComputationNormal");
    return;
  }
  TVarSimul* gh = VarMeteo->VarSimulByIdent(viGlobHor);
  TVarSimul* dh = VarMeteo->VarSimulByIdent(viDiffHor);
  TVarSimul* bn = NewDerivedVar(*VarMeteo, viBeamNor);
  if (bn == nullptr) return;
  TMeteoSun sun(SiteMet);
  TDate hour = bn->DateDebut;
  for (int h = 1; h <= bn->NValHor; ++h, TDateAddHours(hour, 1)) {
    double value = 0.0;
    if (sun.MilieuIntervSol(hour, 60, TimeShift) > kMinDayMinutes && sun.SinHSol() > 1e-9) {
      const double beam = std::max(
          gh->ValueN(gh->NoValD(hour, vaHour), vaHour) - dh->ValueN(dh->NoValD(hour, vaHour), vaHour), 0.0);
      // For example a global of 2.0 and a diffuse of 0.8 with a sine of 0.6 give 1.2 / 0.6 = 2.0.
      value = beam / sun.SinHSol();
    }
    bn->SetValHorSingle(h, value);
  }
  bn->Accum_SetWordMode();
}

// ---- Clearness index ----

void TMeteo::SetKT() {
  if (!Contains(viGlobHor)) return;
  // The index is created without storage (smNone) and receives no values here; what this method
  // computes is the extraterrestrial irradiation.
  if (!Contains(viKT)) VarMeteo->CreateAndAddVarSimul(viKT, vaHour, vsShow, smNone);
  if (Contains(viGlobExt)) return;
  TVarSimul* ge = NewDerivedVar(*VarMeteo, viGlobExt);
  if (ge == nullptr) return;
  TMeteoSun sun(SiteMet);
  TDate hour = ge->DateDebut;
  for (int h = 1; h <= ge->NValHor; ++h, TDateAddHours(hour, 1)) {
    const double sunny = sun.MilieuIntervSol(hour, 60, TimeShift);
    double value = 0.0;
    // Weighted by the sunny part of the hour, so that sunrise and sunset hours are not overstated:
    // with a solar constant of 1367, a sine of 0.5 and 30 sunny minutes, 1367 x 0.0036 x 0.5 x 30
    // / 60 = 1.23 MJ/m².
    if (sunny > kMinDayMinutes) value = sun.CteSolaire() * 0.0036 * sun.SinHSol() * sunny / 60.0;
    ge->SetValHorSingle(h, value);
  }
  ge->Accum_SetWordMode();
}

// ---- Monthly values of the site ----

void TMeteo::SetValMens(bool aRazvalMens, bool aCheckNDayMeasure) {
  if (!VarMeteo) return;
  // VarSimulTMeas is pointed at each variable in turn before NDayMeasure, which is given only a
  // month. The former pointer is put back at the end.
  TVarSimul* savedTMeas = VarMeteo->VarSimulTMeas;
  if (aRazvalMens) SiteMet.RAZValMens();
  // The monthly values read below come from this accumulation, so it has to run before the loop.
  VarMeteo->AccumValuesFromHours();
  struct TRowOf {
    TVarIdent Var;
    TMonthlyRow TGeoSite::*Row;
    TLieuGeoOptions Option;
  };
  static constexpr TRowOf kRows[] = {
      {viGlobHor, &TGeoSite::GlobalM, lgoGlobMDef},   {viDiffHor, &TGeoSite::DiffusM, lgoDiffusMDef},
      {viT_Amb, &TGeoSite::TempM, lgoTempMDef},       {viWindVel, &TGeoSite::VitVentM, lgoWindMDef},
      {viLinke, &TGeoSite::LinkeM, lgoLinkeMDef},     {viRelHum, &TGeoSite::RelHumM, lgoRelHumMDef}};
  const auto& monthDays = ThreadGlobalVars().NbJourMois;
  for (const TRowOf& r : kRows) {
    TVarSimul* v = VarMeteo->VarSimulByIdent(r.Var);
    if (v == nullptr) continue;
    // Set as soon as the variable exists, even if none of its months passes the day test below.
    SiteMet.SetSiteOption(r.Option, true);
    TMonthlyRow& row = SiteMet.*r.Row;
    VarMeteo->VarSimulTMeas = v;
    // Only the months the data hold: a month beyond them has no value to give.
    const int nMonths = std::min(12, v->NValMonth);
    for (int k = 1; k <= nMonths; ++k) {
      // Turns the rank of a month in the data into a calendar month: for data starting in
      // November, k = 1 gives 11 and k = 3 gives (11 - 1 + 3 - 1) % 12 + 1 = 1, January.
      const int month = (v->DateDebut.Month - 1 + k - 1) % 12 + 1;
      // With the check on, a month lacking even one measured day is skipped and keeps what the
      // site's row already held.
      if (!aCheckNDayMeasure || NDayMeasure(month) >= monthDays[month]) row[month] = v->ValueN(k, vaMonth);
    }
    // The overall value is taken over whatever the day test decided for the single months.
    row[13] = v->ValueN(14, vaMonth);
    // Monthly Linke values are no longer needed as a variable once they are in the site. Pointers
    // to it are cleared before the removal, or the restore after the loop would bring back a
    // dangling one. v must not be used after this block.
    if (r.Var == viLinke && v->VarAcc == vaMonth) {
      if (savedTMeas == v) savedTMeas = nullptr;
      VarMeteo->VarSimulTMeas = nullptr;
      VarMeteo->RemoveVariable(viLinke);
    }
  }
  VarMeteo->VarSimulTMeas = savedTMeas;
  if (TVarSimul* gh = VarMeteo->VarSimulByIdent(viGlobHor))
    WriteLogMsg("DateDebF = " + DateStr(DateDebF, "dd/mm/yy hh:nn") +
                    ", VarByID [viGlobHor].ValueN (6, vaMonth) = " + ReStr(gh->ValueN(6, vaMonth), 0, 3),
                ClassName(), "SetValMens", ltNorm);
}

// First flags the poorly measured months of each variable, then generates a full set for the same
// site and copies only the flagged months from it. Returns true only if that replacement took
// place.
bool TMeteo::CompleteValMensWithMN(bool aShowmessage) {
  if (!VarMeteo) return false;
  TVarSimul* savedTMeas = VarMeteo->VarSimulTMeas;
  VarMeteo->AccumValuesFromHours();
  const int accept = GlobalParams().GetIntegerVal(pi_NDaysFullMonthAccept, 5);
  const auto& monthDays = ThreadGlobalVars().NbJourMois;
  static constexpr TVarIdent kVars[4] = {viGlobHor, viDiffHor, viT_Amb, viWindVel};
  bool flags[4][13] = {};
  for (int q = 0; q < 4; ++q) {
    TVarSimul* v = VarMeteo->VarSimulByIdent(kVars[q]);
    if (v == nullptr) continue;
    VarMeteo->VarSimulTMeas = v;
    const int nMonths = std::min(12, v->NValMonth);
    for (int k = 1; k <= nMonths; ++k) {
      const int month = (v->DateDebut.Month - 1 + k - 1) % 12 + 1;
      // With the default of 5 days accepted as missing, a month of 31 days is flagged at 25
      // measured days but not at 26. Variables that are absent and months beyond the data are
      // never flagged.
      if (NDayMeasure(month) < monthDays[month] - accept) flags[q][month] = true;
    }
  }
  VarMeteo->VarSimulTMeas = savedTMeas;
  bool anyGlobal = false;
  for (int m = 1; m <= 12; ++m) anyGlobal = anyGlobal || flags[0][m];
  // The global alone decides: if only the temperature has short months, nothing is replaced. Once
  // one month of the global is short, the flagged months of the other variables are replaced too.
  if (!anyGlobal) return false;
  if (aShowmessage) MessageBoxSafe(T("HrlyValuesIncompleteRenorm"), T("Information"), kMbIconInformation);
  const TBusyCursor busy;
  // Generated in a separate object, so that the well measured months of SiteMet are not
  // overwritten.
  TMeteo generated;
  generated.SiteMet.CopyInst(SiteMet);
  generated.GetMeteonormDLL(&SiteMet, {}, tRegionType::rtOpen);
  TMonthlyRow TGeoSite::*rows[4] = {&TGeoSite::GlobalM, &TGeoSite::DiffusM, &TGeoSite::TempM, &TGeoSite::VitVentM};
  for (int q = 0; q < 4; ++q)
    for (int m = 1; m <= 12; ++m)
      if (flags[q][m]) (SiteMet.*rows[q])[m] = (generated.SiteMet.*rows[q])[m];
  return true;
}

std::unique_ptr<TGeoSite> TMeteo::ExportSiteMetSecurely(bool aShowmessage) const {
  // All changes are made on a copy, which leaves this meteo untouched; the returned site is a
  // further copy that belongs to the caller and outlives it.
  TMeteo copy;
  copy.CopyInst(*this);
  TGeoSite& site = copy.SiteMet;
  if (copy.CompleteValMensWithMN(aShowmessage)) {
    site.SourceValM += " (data completion from Meteonorm)";
    // A mixture of measured and generated months no longer stands for one measuring period, so the
    // dates are reset.
    site.DateBegAcc = kDefaultDate;
    site.DateEndAcc = kDefaultDate;
  } else if (site.SourceValM.size() > 2) {
    // Compared in upper case but cut from the original text: with the file "geneva.csv", "Import
    // GENEVA.CSV -- Station 12" becomes "Station 12". Without a match the text stays whole.
    const std::string key = UpperCaseStr(copy.NomFSource + " -- ");
    const size_t at = UpperCaseStr(site.SourceValM).find(key);
    // The source is what follows "<file> -- ": cut after the name where it stands, not a count of characters
    // from the start, which would keep a piece of the name when the text holds something before it.
    if (at != std::string::npos) site.SourceValM = site.SourceValM.substr(at + key.size());
  } else {
    // Reached when the source text has at most two characters, which counts as no source.
    site.SourceValM = "Meteo File " + copy.NomF;
  }
  site.NomF = site.NomFDefault();
  auto result = std::make_unique<TGeoSite>();
  result->CopyInst(site);
  return result;
}

}  // namespace tarvik
