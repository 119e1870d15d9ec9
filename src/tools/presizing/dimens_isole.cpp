/*
 * Sizes a stand-alone PV system with a battery, and holds the plane, horizon and legacy-file
 * helpers that the grid pre-sizing shares. The chain runs from the monthly meteo to a drawn year
 * of daily irradiation, the daily needs, the battery capacity, and a day-by-day simulation of the
 * state of charge that yields the loss of load. The search for the required PV power repeats that
 * simulation at trial powers, and the multi-year study repeats the search on newly drawn years.
 * Two flags, CalculEJour and CalculSyst, mark the daily series and the simulation as valid; a step
 * that changes an input must clear them, or the later steps return at once with the old results.
 * The household's uses are either owned or lent by a caller.
 */
#include "tools/presizing/dimens_isole.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "base/objects/tag_pv_object.h"
#include "meteo/synth_generator.h"
#include "project/orientation/coll_plane.h"
#include "site/horizon.h"
#include "site/sun_position.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/system_folders.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/math/solvers.h"
#include "util/math/statistics.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// Indexed by month 1..12 for a year of 365 days, matching the daily arrays whose positions are
// 1..365.
constexpr int kIsoleMonthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Calcul bit: the model owns its household's uses.
constexpr int kIsoleBitOwnsUses = 18;

// A date at a decimal hour of a day (minutes rounded, at most 23:59).
TDate IsoleDateAt(int aYear, int aMonth, int aDay, double aHour) {
  // 7.51 h is 450.6 minutes, rounded to 451, that is 7:31. An hour of 24 stops at 23:59, so the
  // date never slips into the next day.
  const int minutes = std::clamp(static_cast<int>(std::lround(aHour * 60)), 0, 24 * 60 - 1);
  return MakeTDate(aYear, aMonth, aDay, minutes / 60, minutes % 60, 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Shared by the pre-sizing models

void AddPresizingPlaneTags(TTagList& aList, int aInd, TGeoSite& aSite, TMeteoMens& aMeteo,
                           std::unique_ptr<TObjPV>& aHorizon, bool aReading, TObjPV* aOwner) {
  aList.AddNew<TTagPVObject>("LieuGeogr", aSite, aInd, 0, aOwner);
  aList.AddNew<TTagBoolArray>("CalculType", aMeteo.TypeCalcul.data(), aInd, static_cast<int32_t>(aMeteo.TypeCalcul.size()));
  // The plane, in degrees in the file. Not among the monthly meteo's own tags: without them a stored pre-sizing
  // would lose its plane; files written without them read back with the default plane.
  aList.AddNew<TTagReal>("PlaneTilt", &aMeteo.OrientParams().Tilt, aInd, kTagOptWriteZero | kTagRealAngle, 1)
      ->SetRange(-180, 180);
  aList.AddNew<TTagReal>("PlaneAzim", &aMeteo.OrientParams().Azim, aInd, kTagOptWriteZero | kTagRealAngle, 1)
      ->SetRange(-360, 360);
  // A read has to offer the tag before it knows whether the file has a horizon; a write adds it
  // when the horizon is both switched on and present.
  if (aReading || (aMeteo.TypeCalcul[2] && aHorizon))
    aList.AddNew<TTagPVObject>("Horizon", &aHorizon, aInd, pvHorizon, kTagOptBlankLineBefore, aOwner);
}

bool PresizingRealsLeft(const TDOSStr& aStream, int aN) {
  // Reals take 8 or 6 bytes depending on the stream's format, so 32 of them need 256 or 192 bytes.
  return aStream.IOError == 0 && aStream.Size() - aStream.Position() >= int64_t{aN} * (aStream.FormatDble ? 8 : 6);
}

tErrorRec PresizingCutError(const TDOSStr& aStream, const std::string& aWhat) {
  tErrorRec rec;
  rec.SetError(efIOF_ErrorReadingFile, {}, aStream.NomFich, aWhat + ": the file ends inside its values");
  return rec;
}

void PresizingAttachHorizon(TMeteoMens& bMeteo, const std::unique_ptr<TObjPV>& aHorizon) {
  // The meteo gets a pointer into the stored object, without ownership. This must be called again
  // whenever the horizon object is replaced; no horizon, or one of another class, detaches it.
  const auto* stored = dynamic_cast<const TStoredHorizon*>(aHorizon.get());
  bMeteo.Horizon = stored != nullptr ? &stored->Horizon : nullptr;
}

tErrorRec PresizingReadLegacyMeteo(TDOSStr& stream, TGeoSite& bSite, TMeteoMens& bMeteo,
                                   std::unique_ptr<TObjPV>& bHorizon, TObjPV* aOwner) {
  // The plane comes first in this layout and is read through a temporary object, from which the
  // tilt and azimuth are kept. The site, six switch bytes and the optional horizon follow, in an
  // order fixed by the file.
  TPlanCapteurs plane;
  plane.SetParentObj(aOwner);
  tErrorRec rec = plane.Read(stream);
  if (rec.HasFatalError()) return rec;
  bMeteo.OrientParams().Tilt = plane.InclPlR;
  bMeteo.OrientParams().Azim = plane.AzPlR;
  bSite.SetParentObj(aOwner);
  rec = bSite.Read(stream);
  if (rec.HasFatalError()) return rec;
  for (int k = 1; k <= 6; ++k) bMeteo.TypeCalcul[static_cast<size_t>(k)] = stream.ReadByte() != 0;
  if (stream.IOError != 0) return IOResultToErrorRec(stream.IOError, "Reading the pre-sizing's switches", stream.NomFich);
  bHorizon.reset();
  // The second switch tells whether a horizon follows in the stream, so it must be known before
  // going on.
  if (bMeteo.TypeCalcul[2]) {
    auto h = std::make_unique<TStoredHorizon>(aOwner);
    rec = h->Read(stream);
    if (rec.HasFatalError()) return rec;
    bHorizon = std::move(h);
  }
  PresizingAttachHorizon(bMeteo, bHorizon);
  bMeteo.InitCalcul();
  return rec;
}

void PresizingCalculMeteo(TMeteoMens& aMeteo, const TGeoSite& aSite, int aNPas) {
  aMeteo.SetSite(aSite);
  TOrientParams& o = aMeteo.OrientParams();
  // The meteo computes on the installed angles, while the model edits and stores the plain ones,
  // so they are copied over before each calculation.
  o.InstTilt = o.Tilt;
  o.InstAzim = o.Azim;
  // The switches are rebuilt from scratch, whatever a file or a copy had set. The horizon counts
  // when one is attached, so PresizingAttachHorizon has to come before this call.
  aMeteo.TypeCalcul.fill(false);
  aMeteo.TypeCalcul[1] = true;
  aMeteo.TypeCalcul[2] = aMeteo.Horizon != nullptr;
  aMeteo.TypeCalcul[3] = true;  // onto the plane
  aMeteo.TypeCalcul[6] = true;  // incidence angle
  aMeteo.CalculAnnee(aNPas);
}

// ---------------------------------------------------------------------------------------------------------------
// Life

TDimensIsole::TDimensIsole() : TDimensIsole(pvDimensIsole) {}

TDimensIsole::TDimensIsole(tObjPVType aKind) : TObjPV(aKind, nullptr) {
  // Bits 8, 9 and 10: the site, the system and the needs of the wizard still to be defined.
  SetModifVal(1792);
  CheminS = ObjPVTypeDir(aKind);
  SetDefaultValues();
  // fUses is the pointer the calculations go through; fOwnedUses holds the object when it belongs
  // to the model. The two agree until a caller lends its own.
  fOwnedUses = std::make_unique<THouseHoldUses>();
  fUses = fOwnedUses.get();
  SetCalculBit(kIsoleBitOwnsUses, true);
}

// A lent uses object is left alone, since ownership lies in fOwnedUses. Unlike the grid model,
// this one does not send its loan rate back to the preferences.
TDimensIsole::~TDimensIsole() = default;

std::unique_ptr<TTaggedObject> TDimensIsole::NewInstance() const { return std::make_unique<TDimensIsole>(); }

// With null the model goes back to uses of its own, creating them if needed. Otherwise its own are
// deleted, so pointers taken to them die here, and the lent object must outlive the model or the
// loan.
void TDimensIsole::LendHouseHoldUses(THouseHoldUses* aUses) {
  if (aUses == nullptr) {
    if (!fOwnedUses) fOwnedUses = std::make_unique<THouseHoldUses>();
    fUses = fOwnedUses.get();
  } else {
    fOwnedUses.reset();
    fUses = aUses;
  }
  SetCalculBit(kIsoleBitOwnsUses, fOwnedUses != nullptr);
  UsesChanged();
}

// Marks the simulation as out of date. The daily needs and the mean power are not recomputed here:
// CalculDemandeJour does that, and has to run before the battery is sized again.
void TDimensIsole::UsesChanged() { CalculSyst = false; }

void TDimensIsole::SetDefaultValues() {
  const TParams& p = GlobalParams();
  // Percentages become fractions; the capacity ratio of 125 becomes 1.25.
  EfficChamp = p.GetVal(pi_ArrBattEffic, 80) / 100;
  EfficBatt = p.GetVal(pi_BattEnerEffic, 85) / 100;
  SOCMin = p.GetVal(pi_SOCMin, 15) / 100;
  C100_C10 = p.GetVal(pi_C100_C10Ratio, 125) / 100;
  GenerEffic = p.GetVal(pi_GenEffic, 15) / 100;
  TauxInteret = InitVar ? InitVar->LastRate / 100.0 : 0.0;
  Amortiss = p.GetVal(pi_LoanDur, 20);
  PrixMod1 = p.GetVal(pi_ModCost_1K, 5);
  PrixMod10 = p.GetVal(pi_ModCost_10K, 4.5);
  PrixMod100 = p.GetVal(pi_ModCost_100K, 3.9);
  PrixMod1000 = p.GetVal(pi_ModCost_GT100K, 3.5);
  PrixSpecBatt = p.GetVal(pi_BattCost, 200);
  PrixRegul = p.GetVal(pi_RegulCost, 0.8);
  PrixMontage = p.GetVal(pi_TranspMountBatt, 6000);
  ScalingExp = p.GetVal(pi_ScaleExpFactBatt, 0.7);
  PrixPumpSurf = p.GetVal(pi_PumpSurfCost, 3.5);
  PrixPumpWell = p.GetVal(pi_PumpWellCost, 4.5);
  PrixRegulPmp = p.GetVal(pi_RegulPmpCost, 0.8);
  PrixRegulConvPmp = p.GetVal(pi_RegulConvPmpCost, 1.3);
}

// ---------------------------------------------------------------------------------------------------------------
// Stored form

void TDimensIsole::AddIsoleTags(int ind, bool reading) {
  // The battery capacity has no tag, so it comes from a calculation after a read and not from the
  // file.
  AddPresizingPlaneTags(*TagList, ind, Site, Meteo, Horizon, reading, this);
  auto real = [&](const char* name, double* v, int dec) { TagList->AddNew<TTagReal>(name, v, ind, 0, dec, 4); };
  real("NJourStock", &NJourStock, 1);
  real("RequiredLOL", &RequiredLOL, 3);
  real("UBatterie", &UBatterie, 1);
  real("EfficChamp", &EfficChamp, 3);
  real("EfficBatt", &EfficBatt, 3);
  real("SOCMin", &SOCMin, 3);
  real("GenerEffic", &GenerEffic, 3);
  real("PrixMod1", &PrixMod1, 2);
  real("PrixMod10", &PrixMod10, 2);
  real("PrixMod100", &PrixMod100, 2);
  real("PrixMod1000", &PrixMod1000, 2);
  real("PrixSpecBatt", &PrixSpecBatt, 2);
  real("PrixRegul", &PrixRegul, 2);
  real("PrixMontage", &PrixMontage, 2);
  real("Amortiss", &Amortiss, 3);
  real("TauxInteret", &TauxInteret, 3);
  real("ScalingExp", &ScalingExp, 3);
  real("C100_C10", &C100_C10, 3);
  real("PrixPumpSurf", &PrixPumpSurf, 2);
  real("PrixPumpWell", &PrixPumpWell, 2);
  real("PrixRegulPmp", &PrixRegulPmp, 2);
  real("PrixRegulConvPmp", &PrixRegulConvPmp, 2);
}

void TDimensIsole::SetTagList(int options) {
  TObjPV::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  const bool reading = (options & 1) != 0;
  AddIsoleTags(ind, reading);
  // When reading, the tag is offered whatever the model would store itself, since the file decides
  // whether uses are present.
  if (reading || StoresHouseHoldUses()) {
    // The uses need the hemisphere: -1 south of the equator, 1 elsewhere.
    fUses->SgnLat = Site.Latitude < 0 ? -1 : 1;
    TagList->AddNew<TTagExistingObject>("HouseHoldUsesDI", "THouseHoldUses", fUses, ind, kTagOptBlankLineBefore);
  }
}

tErrorRec TDimensIsole::Read(TDOSStr& stream) {
  // A file brings its own uses: a lent object is never written by a read.
  if (!OwnsHouseHoldUses()) LendHouseHoldUses(nullptr);
  const tErrorRec rec = TObjPV::Read(stream);
  PresizingAttachHorizon(Meteo, Horizon);
  // The flag word read from the file says nothing about who owns the uses here.
  SetCalculBit(kIsoleBitOwnsUses, true);
  // The daily series and the simulation belong to the values held before the read, so both are
  // declared out of date.
  CalculEJour = CalculSyst = false;
  return rec;
}

bool TDimensIsole::ReadLegacyIsoleReals(TDOSStr& stream) {
  const TVersion v = GetVersion();
  // Files newer than 3.3.9 hold 22 reals, the others 16. A file too short for its count returns
  // false before a field is touched.
  if (!PresizingRealsLeft(stream, v.IsNewerThan(3, 3, 9) ? 22 : 16)) return false;
  double* fields[] = {&NJourStock,  &RequiredLOL, &UBatterie, &EfficChamp,   &EfficBatt,   &SOCMin,
                      &GenerEffic,  &PrixMod1,    &PrixMod10, &PrixMod100,   &PrixMod1000, &PrixSpecBatt,
                      &PrixRegul,   &PrixMontage, &Amortiss,  &TauxInteret};
  for (double* f : fields) *f = stream.ReadReal();
  const TParams& p = GlobalParams();
  // Older files lack these two values, so they start from the parameters; a newer file overwrites
  // them just below.
  ScalingExp = p.GetVal(pi_ScaleExpFactBatt, 0.7);
  C100_C10 = p.GetVal(pi_C100_C10Ratio, 125) / 100;
  if (v.IsNewerThan(3, 3, 9))
    for (double* f : {&ScalingExp, &C100_C10, &PrixPumpSurf, &PrixPumpWell, &PrixRegulPmp, &PrixRegulConvPmp})
      *f = stream.ReadReal();
  // The controller's price was per kW in the older files.
  if (v.IsOlderThan(3, 9, 9)) PrixRegul /= 1000;
  (void)stream.ReadUpToCLN(128);
  return stream.IOError == 0;
}

tErrorRec TDimensIsole::ReadLegacyBody(TDOSStr& stream) {
  tErrorRec rec = PresizingReadLegacyMeteo(stream, Site, Meteo, Horizon, this);
  if (rec.HasFatalError()) return rec;
  if (!ReadLegacyIsoleReals(stream)) return PresizingCutError(stream, "Reading the stand-alone pre-sizing");
  // The uses are read into the model's own object, so that a lender's data are not overwritten by
  // a file.
  if (!OwnsHouseHoldUses()) LendHouseHoldUses(nullptr);
  fUses->NSPIndent = 0;
  rec = fUses->ReadLegacy(stream);
  // A stream error counts even when the uses reported none themselves.
  if (rec.HasNoFatalError() && stream.IOError != 0)
    rec = IOResultToErrorRec(stream.IOError, "Reading the stand-alone pre-sizing", stream.NomFich);
  return rec;
}

void TDimensIsole::CopyInst(const TObjPV& source) {
  const auto* s = dynamic_cast<const TDimensIsole*>(&source);
  if (s == nullptr) return;
  // Ownership describes this object and not its source, so it is noted before the base copy and
  // put back after it.
  const bool owns = OwnsHouseHoldUses();
  TObjPV::CopyInst(source);
  SetCalculBit(kIsoleBitOwnsUses, owns);
  if (owns) {
    // Owned uses are copied by content; the test on the pointers skips copying an object onto
    // itself.
    if (s->fUses != nullptr && s->fUses != fUses) fUses->CopyInst(s->fUses);
  } else if (!s->OwnsHouseHoldUses()) {
    fUses = s->fUses;
  }
  // A model that borrows its uses keeps borrowing them from its lender when the source owns its own: pointing at
  // those would leave it reading freed uses once the source goes (a copy taken at a dialog's opening, given back
  // on Cancel).
  Site.CopyInst(s->Site);
  Meteo.TypeCalcul = s->Meteo.TypeCalcul;
  Meteo.OrientParams() = const_cast<TDimensIsole*>(s)->Meteo.OrientParams();
  // The site the monthly meteo was computed at: the plane's day profiles of the simulation read its latitude, so
  // that a copy simulates its source's year as the source does.
  Meteo.Site().CopyInst(const_cast<TDimensIsole*>(s)->Meteo.Site());
  // The horizon is duplicated, so the copy does not depend on the life of the source, and the
  // meteo is pointed at the duplicate.
  if (s->Horizon) {
    auto h = std::make_unique<TStoredHorizon>(this);
    h->CopyInst(*s->Horizon);
    Horizon = std::move(h);
    PresizingAttachHorizon(Meteo, Horizon);
  } else {
    Horizon.reset();
    Meteo.Horizon = s->Meteo.Horizon;  // a horizon lent by the source's caller stays lent
  }
  RandomSeed = s->RandomSeed;
  NJourStock = s->NJourStock, RequiredLOL = s->RequiredLOL, UBatterie = s->UBatterie;
  EfficChamp = s->EfficChamp, EfficBatt = s->EfficBatt, SOCMin = s->SOCMin, GenerEffic = s->GenerEffic;
  PrixMod1 = s->PrixMod1, PrixMod10 = s->PrixMod10, PrixMod100 = s->PrixMod100, PrixMod1000 = s->PrixMod1000;
  PrixSpecBatt = s->PrixSpecBatt, PrixRegul = s->PrixRegul, PrixMontage = s->PrixMontage, Amortiss = s->Amortiss;
  TauxInteret = s->TauxInteret, ScalingExp = s->ScalingExp, C100_C10 = s->C100_C10;
  PrixPumpSurf = s->PrixPumpSurf, PrixPumpWell = s->PrixPumpWell, PrixRegulPmp = s->PrixRegulPmp,
  PrixRegulConvPmp = s->PrixRegulConvPmp;
  CBatteries = s->CBatteries, PMoyUtile = s->PMoyUtile, fPNomPV = s->fPNomPV;
  Investment = s->Investment, EnergyCost = s->EnergyCost;
  // These flags vouch for the daily and monthly series copied just below; copying one without the
  // other would make the copy trust values it does not have. The cache of day profiles is left
  // out, as DayProfile rebuilds it when the latitude or plane differs.
  CalculEJour = s->CalculEJour, CalculSyst = s->CalculSyst;
  EGlobHorM = s->EGlobHorM, EGlobHorJ = s->EGlobHorJ, EnIncidJ = s->EnIncidJ, EDemandeJ = s->EDemandeJ;
  EnIncidM = s->EnIncidM, EOutChamp = s->EOutChamp, ESurplus = s->ESurplus, EDemande = s->EDemande;
  SOCMoyen = s->SOCMoyen, SOCJour = s->SOCJour, TLossLoad = s->TLossLoad, ELossLoad = s->ELossLoad;
  // The monthly results travel with their completeness flag, which CalculPuissPVDefaut tests.
  Meteo.DirectMens = s->Meteo.DirectMens;
  Meteo.DiffusMens = s->Meteo.DiffusMens;
  Meteo.YearComplete = s->Meteo.YearComplete;
}

// ---------------------------------------------------------------------------------------------------------------
// The chain

void TDimensIsole::CalculMeteo() {
  PresizingCalculMeteo(Meteo, Site, 22);
  CalculEJour = CalculSyst = false;
}

void TDimensIsole::CalculDemandeJour() {
  // A year of 365 days, so that the day counter and the position in EDemandeJ coincide.
  TDate d = MakeTDate(90, 1, 1, 0, 0, 0);
  for (int day = 1; day <= 365; ++day) {
    EDemandeJ[static_cast<size_t>(day)] = fUses->ValeurJ(d, false);
    TDateAddDays(d, 1);
  }
  // MJ a year to W: 365 x 86400 s / 1e6.
  PMoyUtile = fUses->ValeurAn(false) / 31.536;
  CalculSyst = false;
}

void TDimensIsole::CalculEIncJour() {
  // A year already drawn is kept. To draw another, the caller clears CalculEJour first, as
  // CalculPNomPVGlob does.
  if (CalculEJour) return;
  EGlobHorM[13] = EnIncidM[13] = 0;
  for (int m = 1; m <= 12; ++m) {
    // Takes the irradiation on the horizontal and on the plane from the monthly meteo, which must
    // have been computed before.
    EGlobHorM[static_cast<size_t>(m)] = Meteo.Global(1, m - 1);
    EnIncidM[static_cast<size_t>(m)] = Meteo.Global(5, m - 1);
    EGlobHorM[13] += EGlobHorM[static_cast<size_t>(m)];
    EnIncidM[13] += EnIncidM[static_cast<size_t>(m)];
  }
  TGenerSynthe gen;
  gen.InitInst(&Meteo.Site());
  // A fixed seed still draws a new year each time: the seed of the year is the seed plus the years drawn.
  if (RandomSeed) gen.SetRandomSeed(*RandomSeed + fYearsDrawn);
  ++fYearsDrawn;
  EGlobHorJ.fill(0);
  gen.GenereKTJoursAn(EGlobHorM, EGlobHorJ);
  int first = 1;
  for (int m = 1; m <= 12; ++m) {
    const int n = kIsoleMonthDays[m];
    double sum = 0;
    for (int d = first; d < first + n; ++d) sum += EGlobHorJ[static_cast<size_t>(d)];
    // The days are drawn on the horizontal and carried to the plane by one factor per month. If
    // the drawn days sum to 300 MJ/m² and the plane receives 360, c is 1.2 and a day of 10 becomes
    // 12, so the days add up to the monthly value again. A month without sun gives zeros.
    const double c = sum > 1e-9 ? EnIncidM[static_cast<size_t>(m)] / sum : 0.0;
    for (int d = first; d < first + n; ++d) EnIncidJ[static_cast<size_t>(d)] = EGlobHorJ[static_cast<size_t>(d)] * c;
    first += n;
  }
  CalculEJour = true;
  CalculSyst = false;
}

double TDimensIsole::UBatterieDefautOf(double aPMoyUtile) {
  // Each limit belongs to the step above it: a mean need of 300 W gives 48 V, not 24 V.
  if (aPMoyUtile < 80) return 12;
  if (aPMoyUtile < 300) return 24;
  if (aPMoyUtile < 1200) return 48;
  if (aPMoyUtile < 10000) return 96;
  return 240;
}

// Sizes the battery for the run of NJourStock consecutive days with the largest need.
// CalculDemandeJour must have filled the daily needs and the mean power.
void TDimensIsole::CalculBatterie() {
  // Zero means that no voltage was chosen; another value is kept.
  if (UBatterie == 0) UBatterie = PMoyUtile < 80 ? 12 : PMoyUtile < 300 ? 24 : 48;
  // At most 364 whole days: the window and its partial day stay inside the year.
  const double stock = std::clamp(std::isfinite(NJourStock) ? NJourStock : 0.0, 0.0, 364.0);
  const int n = static_cast<int>(stock);
  const double f = stock - n;
  auto need = [&](int d) { return EDemandeJ[static_cast<size_t>(d)]; };
  double w = 0;
  for (int d = 1; d <= n; ++d) w += need(d);
  if (n < 365) w += f * need(n + 1);
  double wMax = w;
  for (int k = 2; k <= 364 - n; ++k) {
    const int i = n + k - 1;
    // Slides the window by one day instead of summing it again. With 4.5 days and k = 2, day 1
    // leaves, day 5 becomes whole and the half share moves from day 5 to day 6.
    w = w - need(k - 1) + need(i) + f * (need(i + 1) - need(i));
    wMax = std::max(wMax, w);
  }
  C100_C10 = GlobalParams().GetVal(pi_C100_C10Ratio, 125) / 100;
  const double usable = EfficBatt * (1 - SOCMin);
  // 0.0036 MJ per Wh; the capacity at the 10-hour rate.
  CBatteries = usable > 0 && UBatterie > 0 && C100_C10 > 0 ? wMax / usable / (UBatterie * 0.0036) / C100_C10 : 0.0;
  CalculSyst = false;
}

// Energy in MJ, or in kWh with bit 1; bit 2 leaves out the capacity ratio. It undoes the sizing
// above: 24 V and 184.5 Ah at a ratio of 1.25 give 19.93 MJ, or 5.54 kWh.
double TDimensIsole::EBattBrute(int aOptions) const {
  const double r = (aOptions & 2) ? 1.0 : GlobalParams().GetVal(pi_C100_C10Ratio, 125) / 100;
  const double e = UBatterie * CBatteries * r * 0.0036;
  return (aOptions & 1) ? e / 3.6 : e;
}

double TDimensIsole::EBattNette(int aOptions) const { return EBattBrute(aOptions) * EfficBatt * (1 - SOCMin); }

// Days the net energy lasts: 14.4 MJ against 3.6 MJ a day give 4. Month 0 stands for the mean day
// of the year. A month out of range, without uses or without consumption gives 0, and the result
// stops at 100 days.
double TDimensIsole::NJourAutonomie(int aNoMois) const {
  double d = 0;
  if (aNoMois == 0) {
    d = fUses->ValeurAn(true) / 365;
  } else if (aNoMois >= 1 && aNoMois <= 12 && fUses->HouseAppls[static_cast<size_t>(aNoMois)]) {
    d = fUses->HouseAppls[static_cast<size_t>(aNoMois)]->EnerDayTotMJ(0, 23);
  }
  if (!(d > 0)) return 0;
  return std::min(EBattNette(0) / std::max(d, 0.01), 100.0);
}

// The day on the plane is scanned here in solar hours, on the stored tilt and azimuth of the plane, and kept per
// month until the site or the plane changes: the monthly meteo's DayDurationOnPlane answers in the site's legal
// time on the installed plane, and would be searched again for each of the 396 days of a run.
const TDimensIsole::TDayProfile& TDimensIsole::DayProfile(int aMonth) {
  const TOrientParams& o = Meteo.OrientParams();
  const double lat = Meteo.Site().Latitude;
  // The latitude and the two angles are the key of the cache; a change in one of them rebuilds all
  // twelve months. The returned reference points into that cache.
  if (lat != fProfLat || o.Tilt != fProfTilt || o.Azim != fProfAzim) {
    fProfLat = lat, fProfTilt = o.Tilt, fProfAzim = o.Azim;
    const double sT = std::sin(o.Tilt), cT = std::cos(o.Tilt);
    for (int m = 1; m <= 12; ++m) {
      // One day stands for the whole month: the 15th, with its declination taken at noon.
      const double decl = SunEquatorial(JulianDay(1995, m, 15, 12.0)).Declination;
      const TSunriseSunset rs = SunriseSunsetSolar(std::isfinite(lat) ? lat : 0.0, decl);
      TDayProfile p;
      // The first and last instants of the day with the sun above the horizon and in front of the plane.
      constexpr int kSteps = 480;
      // A 12-hour day is scanned in steps of 1.5 minutes. Without a day the step is not positive,
      // the scan is skipped and the duration stays 0.
      const double step = (rs.SolarSet - rs.SolarRise) / kSteps;
      bool seen = false;
      for (int i = 0; i <= kSteps && step > 0; ++i) {
        const double h = rs.SolarRise + i * step;
        const TSunHorizontal sun = SunHorizontal(std::isfinite(lat) ? lat : 0.0, decl, HourAngleOfSolarHour(h));
        const double cosInc =
            std::sin(sun.Height) * cT + std::cos(sun.Height) * sT * std::cos(sun.Azimuth - o.Azim);
        if (sun.Height >= 0 && cosInc > 0) {
          if (!seen) p.Rise = h;
          p.Set = h;
          seen = true;
        }
      }
      p.Duration = seen ? p.Set - p.Rise : 0.0;
      fProfiles[static_cast<size_t>(m)] = p;
    }
  }
  return fProfiles[static_cast<size_t>(aMonth)];
}

// Advances the state of charge by one part of a day with the net energy aBilanEn in MJ, and books
// surplus, missing energy, lost time and mean charge under the month. It relies on fEB, which
// CalculSysteme sets before the first step.
double TDimensIsole::SOCNext(int aMonth, double aSOC, double aFracJour, double aBilanEn) {
  const size_t m = static_cast<size_t>(aMonth);
  const double eb = fEB;
  double soc = aSOC;
  if (UBatterie < 1e-9 || CBatteries < 1e-9) return aSOC;
  if (aBilanEn > 1e-9) {
    // The battery's efficiency is charged on the way in, so the discharge below divides by the
    // capacity alone.
    if (eb > 1e-7) soc = aSOC + EfficBatt * aBilanEn / eb;
    if (soc > 1) {
      // From 0.95, 4 MJ into a 20 MJ battery at 0.85 would reach 1.12. Of that rise of 0.17, 0.12
      // lies above full, so 4 x 0.12 / 0.17 = 2.82 MJ are surplus.
      ESurplus[m] += aBilanEn * (soc - 1) / (soc - aSOC);
      soc = 1;
    }
  } else if (aBilanEn < -1e-9) {
    if (eb > 1e-7) soc = aSOC + aBilanEn / eb;
    if (soc < SOCMin) {
      // The share of the step that cannot be served (all of it when the battery was already at its lowest).
      const double x = aSOC - soc > 1e-12 ? std::clamp((SOCMin - soc) / (aSOC - soc), 0.0, 1.0) : 1.0;
      // From 0.20, drawing 2 MJ from 20 MJ leads to 0.10. With a minimum of 0.15, half of the step
      // is unserved: half its duration and 1 MJ are booked.
      TLossLoad[m] += aFracJour * x;
      ELossLoad[m] += -aBilanEn * x;
      soc = SOCMin;
    }
  }
  // Weighted by the part of the day; the parts of a day add up to 1, so dividing by the days of
  // the month gives its mean.
  SOCMoyen[m] += soc * aFracJour;
  return soc;
}

void TDimensIsole::CalculSysteme(double aPNomPV) {
  // The test does not look at aPNomPV: with CalculSyst still set, another power would return the
  // previous results. CalculPLOL_PC clears the flag for this reason.
  if (CalculSyst) return;
  // A battery without voltage or capacity leaves the state of charge as it is at every step: the developer is
  // told once per object (each step would repeat it thousands of times), not on the command line.
  if ((UBatterie < 1e-9 || CBatteries < 1e-9) && !fSOCWarned) {
    fSOCWarned = true;
    const std::string text = "UBatterie = " + ReStrN(UBatterie, 3) + "\r\nCBatteries = " + ReStrN(CBatteries, 3) +
                             "\r\n => SOC inchangé !";
    if (RuntimeEnv().RunContext == rcCommandLine)
      WriteLogMsg(text, "TDimensIsole", "SOCNext", ltDev);
    else
      (void)ShowWarning(text, "TDimensIsole.SOCNext");
  }
  // Taken once per run, because the voltage and capacity do not change during the simulation.
  fEB = EBattBrute(0);
  EOutChamp[13] = EDemande[13] = 0;
  for (int m = 1; m <= 12; ++m) {
    const size_t k = static_cast<size_t>(m);
    // MJ/m² times a power in W over 1000 gives MJ: 500 MJ/m², efficiency 0.8 and 100 W give 40 MJ.
    EOutChamp[k] = EnIncidM[k] * EfficChamp * aPNomPV / 1000;
    EDemande[k] = fUses->ValeurM(MakeTDate(95, m, 1, 0, 0, 0));
    SOCMoyen[k] = TLossLoad[k] = ELossLoad[k] = ESurplus[k] = 0;
    EOutChamp[13] += EOutChamp[k];
    EDemande[13] += EDemande[k];
  }
  // December 1994 warms the battery up before the simulated year 1995.
  TDate date = MakeTDate(94, 11, 30, 0, 0, 0);
  double soc = 0.8;
  double a = 0, b = 0, c = 0, morning = 0, dayLoad = 0, evening = 0, standby = 0;
  // 31 days of December 1994 plus the 365 of 1995. The date is advanced at the top, hence the
  // start on 30 November.
  for (int j = 1; j <= 396; ++j) {
    TDateAddDays(date, 1);
    const int month = date.Month;
    // The loads of the month are taken once, on its 15th, and serve for all its days. They are
    // split at the plane's sunrise and sunset, so that a, b and c cover the day exactly.
    if (date.Day == 1) {
      const TDayProfile& p = DayProfile(month);
      a = p.Rise / 24, b = p.Duration / 24, c = 1 - b - a;
      const int y = date.Year;
      const TDate mid = MakeTDate(y, month, 15, 0, 0, 0), next = MakeTDate(y, month, 16, 0, 0, 0);
      const TDate rise = IsoleDateAt(y, month, 15, p.Rise), set = IsoleDateAt(y, month, 15, p.Set);
      morning = fUses->LoadBetween(mid, rise, true);
      dayLoad = fUses->LoadBetween(rise, set, true);
      evening = fUses->LoadBetween(set, next, true);
      standby = fUses->StandbyDayValue(mid);
    }
    const int d = TDateDayOfYear(date);
    const double e = EnIncidJ[static_cast<size_t>(d)] * EfficChamp * aPNomPV / 1000;
    // These days carry the standby load alone, set against the day's production in one step.
    if (fUses->isWeekEnd(date)) {
      soc = SOCNext(month, soc, 1, e - standby);
    } else {
      // The order is that of the day: the battery has to carry the morning before the sun
      // recharges it, and can run empty there even when the day's balance is positive.
      soc = SOCNext(month, soc, a, -morning);
      soc = SOCNext(month, soc, b, e - dayLoad);
      soc = SOCNext(month, soc, c, -evening);
    }
    // The state at the end of the day. December 1994 fills the last 31 positions first, and
    // December 1995 then overwrites them.
    SOCJour[static_cast<size_t>(d)] = soc;
    // The warm-up days were booked under month 12, so its sums start afresh here while the state
    // of charge carries on.
    if (j == 31) SOCMoyen[12] = TLossLoad[12] = ELossLoad[12] = ESurplus[12] = 0;
  }
  SOCMoyen[13] = TLossLoad[13] = ELossLoad[13] = ESurplus[13] = 0;
  for (int m = 1; m <= 12; ++m) {
    const size_t k = static_cast<size_t>(m);
    SOCMoyen[k] /= kIsoleMonthDays[m];
    // The year is the plain mean of the twelve monthly means.
    SOCMoyen[13] += SOCMoyen[k] / 12;
    TLossLoad[13] += TLossLoad[k];
    ELossLoad[13] += ELossLoad[k];
    ESurplus[13] += ESurplus[k];
  }
  CalculSyst = true;
}

double TDimensIsole::CalculPLOL_PC(double aPNomPV) {
  CalculSyst = false;
  CalculSysteme(aPNomPV);
  // The lost time is in days: 3.65 days in the year give 1 %.
  return TLossLoad[13] * 100 / 365;
}

// ---------------------------------------------------------------------------------------------------------------
// The searches

double TDimensIsole::CalculPNomPVReq(double aEpsi) {
  // The thread's math message flags are shared, so they are saved here and restored at the end,
  // apart from one bit that keeps what the search left in it.
  TGlobalVars& g = ThreadGlobalVars();
  const uint32_t savedMessage = g.MathErrMessage;
  ++fNPass;
  // First guess: the monthly need over 0.8 times the monthly horizontal irradiation, in W.
  double p0 = 0;
  for (int m = 1; m <= 12; ++m)
    if (EGlobHorM[static_cast<size_t>(m)] > 1)
      p0 = std::max(p0, fUses->ValeurM(MakeTDate(95, m, 1, 0, 0, 0)) * 1000 / (0.8 * EGlobHorM[static_cast<size_t>(m)]));
  // No month with sun, or no need: no power to search (the bounds would both be 0).
  if (!(p0 > 0)) {
    (void)CalculPLOL_PC(0);
    // The simulation at zero power has still run, so the monthly results are filled.
    return 0;
  }
  auto lol = [this](double p) { return CalculPLOL_PC(p); };
  double pHi = p0;
  // The upper bound grows by a fifth, 250, 300, 360 W, until no load is lost, and stops growing at
  // three times the guess or at the step limit. Each trial simulates a whole year.
  for (int n = 0; n < kMaxSearchSteps && lol(pHi) > 0 && pHi < 3 * p0; ++n) pHi *= 1.2;
  double pLo = p0;
  // The lower bound shrinks until at least 20 % of the load time is lost, or the required value if
  // that is higher, so that the target lies between the bounds.
  for (int n = 0; n < kMaxSearchSteps && lol(pLo) < std::max(RequiredLOL, 20.0); ++n) pLo *= 0.9;
  // Beyond some power the loss is exactly 0 and the curve is flat, which gives a secant search no
  // slope to follow. The search therefore aims at 0.2 % or more.
  const double target = std::max(RequiredLOL, 0.2);
  double p = FInverseSecante(target, pLo, pHi, aEpsi, 30, lol, "TDimensIsole.CalculPNomPVReq");
  // For a stricter requirement the power then rises by 1 % at a time until the loss is below 0.002
  // %. This is skipped when the search reported an error or a warning.
  if (!g.MathErrorRec.HasErrorOrWarning() && RequiredLOL < 0.19)
    for (int n = 0; n < kMaxRefineSteps && lol(p) >= 0.002; ++n) p *= 1.01;
  g.MathErrMessage = (savedMessage & ~8u) | (g.MathErrMessage & 8u);
  return p;
}

// The bits choose the links of the chain: 1 meteo, 2 a new daily year, 4 needs, 8 battery, 16
// search; 31 runs them all. They run in this order because the later links read what the earlier
// ones wrote. Without bit 16 the result is 0.
double TDimensIsole::CalculPNomPVGlob(int aOptions, double aEpsi) {
  if (aOptions & 1) CalculMeteo();
  if (aOptions & 2) {
    CalculEJour = false;
    CalculEIncJour();
  }
  if (aOptions & 4) CalculDemandeJour();
  if (aOptions & 8) CalculBatterie();
  if (aOptions & 16) {
    CalculSyst = false;
    return CalculPNomPVReq(aEpsi);
  }
  return 0;
}

// Adds drawn years to those already studied and renews the statistics over all of them. The needs
// and the battery must be up to date, since the options used here, 19 and 18, include neither.
void TDimensIsole::CalculPNomPVYears(int aNYears) {
  const int nNew = std::clamp(aNYears, 1, kMaxYearsPerCall);
  // Earlier years can be pooled with new ones as long as the conditions have barely moved. A
  // larger change of loss, voltage, capacity or minimum charge starts the count again.
  if (NPNomPV_Accum > 0 &&
      (std::fabs(PLOLReq_Used - RequiredLOL) >= 0.5 || std::fabs(UBatterie_Used - UBatterie) > 1 ||
       std::fabs(CBatterie_Used - CBatteries) > 1 || std::fabs(SOCMin_Used - SOCMin) > 0.01)) {
    PNomPV_Aver = PNomPV_RMS = 0;
    NPNomPV_Accum = 0;
  }
  const int first = std::clamp<int>(NPNomPV_Accum, 0, static_cast<int>(PNomPVYears.size()));
  // With 10 years held and 5 asked, the list grows to 15 and positions 10 to 14 are computed.
  // After a restart, old entries beyond the new size are dropped.
  PNomPVYears.resize(static_cast<size_t>(first + nNew));
  const uint64_t t0 = TickCount64();
  // The first new year also recomputes the monthly meteo; the following ones reuse it and draw
  // their days anew.
  PNomPVYears[static_cast<size_t>(first)] = CalculPNomPVGlob(19, 0.1);
  PLOLReq_Used = RequiredLOL, UBatterie_Used = UBatterie, CBatterie_Used = CBatteries, SOCMin_Used = SOCMin;
  for (int k = first + 1; k < first + nNew; ++k) PNomPVYears[static_cast<size_t>(k)] = CalculPNomPVGlob(18, 0.1);
  const int n = static_cast<int>(PNomPVYears.size());
  auto stats = [&](bool clip, double lo, double hi) {
    double s = 0, s2 = 0;
    for (double v : PNomPVYears) {
      const double x = clip ? std::clamp(v, lo, hi) : v;
      s += x, s2 += x * x;
    }
    PNomPV_Aver = s / n;
    // The floor at 0 absorbs a rounding error when the years are nearly equal.
    PNomPV_RMS = std::sqrt(std::max(s2 / n - PNomPV_Aver * PNomPV_Aver, 0.0));
  };
  stats(false, 0, 0);
  PNomPV_Worst = 0;
  for (double v : PNomPVYears) PNomPV_Worst = std::max(PNomPV_Worst, v);
  // A second pass limits outlying years to three deviations around the first mean. The bounds are
  // passed by value, so they hold while the mean is being replaced, and the worst year above was
  // taken before clipping.
  stats(true, PNomPV_Aver - 3 * PNomPV_RMS, PNomPV_Aver + 3 * PNomPV_RMS);
  NPNomPV_Accum = n;
  const double z = SigmaFromPxx(0.99);
  PNomPV_P99 = PNomPV_Aver - PNomPV_RMS * z;
  WriteLogMsg("Conditions:  RequiredLOL = " + ReStrN(RequiredLOL, 2) + "%\r\nUBatterie = " + ReStrN(UBatterie_Used, 1) +
                  " V, CBatterie = " + ReStrN(CBatterie_Used, 1) + " Ah, SOC Min = " + ReStrN(SOCMin_Used * 100, 1) +
                  " %\r\nNPNomPV_Accum = " + std::to_string(n) + " years accumulated\r\nPNomPV_Aver = " +
                  ReStrN(PNomPV_Aver, 3) + " Wp   Required PNom for these conditions\r\nPNomPV_RMS = " +
                  ReStrN(PNomPV_RMS, 3) + " Wp, i.e. " + ReStrN(PNomPV_RMS * 100 / std::max(PNomPV_Aver, 0.1), 2) +
                  " %\r\nSigmaFromPxx (0.99) = " + ReStrN(z, 3) + " sigmas\r\nPNomPV_P99 = " + ReStrN(PNomPV_P99, 3) +
                   " Wp\r\n" + ElapsedSecStr(t0, 2),
              "TDimensIsole", "CalculPNomPVYears", ltNorm);
}

// A quick estimate without simulation, from the month with the least irradiation on the plane. It
// returns 0 until the meteo of the year is complete and the mean need is known, and it replaces
// the model's battery voltage and capacity on its way.
double TDimensIsole::CalculPuissPVDefaut() {
  if (!Meteo.YearComplete || !(PMoyUtile > 0)) return 0;
  int w = 1;
  double hw = 1e6;
  for (int m = 1; m <= 12; ++m)
    if (Meteo.Global(5, m - 1) < hw) hw = Meteo.Global(5, m - 1), w = m;
  // The extraterrestrial values are computed on a local copy, so the meteo's own site is left as
  // it was.
  TGeoSite site;
  site.CopyInst(Meteo.Site());
  site.CalculExtraTerrMensuels();
  const double kt = site.ExtraterrM[static_cast<size_t>(w)] > 1e-9
                        ? site.GlobalM[static_cast<size_t>(w)] / site.ExtraterrM[static_cast<size_t>(w)]
                        : 0.0;
  // The month's mean irradiance, W/m² (2.592 = 30 x 86400 / 1e6).
  const double g = hw / 2.592;
  UBatterie = PMoyUtile < 80 ? 12 : PMoyUtile < 300 ? 24 : 48;
  // Four days of autonomy, to the nearest 10 Ah.
  CBatteries = std::round(4 * 24 * PMoyUtile / UBatterie / 10) * 10;
  if (!(g > 0)) return 0;
  // Rounded to 50 W: with 50 W needed, 100 W/m² and kt = 0.5 the formula gives about 623, returned
  // as 600.
  return std::round(PMoyUtile * (861 / g) * std::exp((0.816 * kt + 1.073) / 4) / 50) * 50;
}

void RegisterDimensIsoleClass() {
  RegisterObjPVClass(pvDimensIsole, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TDimensIsole>(); });
}

}  // namespace tarvik
