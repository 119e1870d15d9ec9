/*
 * Computes the monthly and yearly irradiation on a plane from a site's monthly values, as beam and
 * diffuse sums after five stages: horizontal, far horizon, transposition, row shading and
 * incidence angle modifier. InitCalcul forgets the months done and prepares the diffuse factors,
 * CalculMois fills one month, and CalculAnnee runs both for the whole year. ValeurMens and
 * SeasonalValues read the sums and compute what is lacking, while the profile and optimum searches
 * repeat the year for varied planes. A month done is not computed again, so a change of site,
 * plane or switches needs InitCalcul before values are asked for.
 */
#include "meteo/meteo_mens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "base/objects/tag_pv_object.h"
#include "meteo/param_solaires.h"
#include "site/horizon.h"
#include "site/irradiance_models.h"
#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "site/transposition.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_int.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
// The representative day of each month, in a year of 365 days.
constexpr int kYear = 1990;
constexpr int kDay = 15;
// Entry 0 is a filler so that months index from 1. February has 28 days because kYear is not a
// leap year.
constexpr std::array<int, 13> kDaysInMonth{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

double Declination(int aMonth, int aDay) {
  return SunEquatorial(JulianDay(kYear, aMonth, aDay, 12.0)).Declination;
}

// Extraterrestrial irradiation on the horizontal over a month, MJ/m2.
double ExtraTerrMois(const TGeoSite& aSite, int aMonth) {
  // Adds up the days one by one, each with its own declination, instead of multiplying a middle
  // day by the length of the month.
  double sum = 0.0;
  for (int d = 1; d <= kDaysInMonth[aMonth]; ++d)
    sum += ExtraTerrJour(aSite.Latitude, Declination(aMonth, d), DayOfYear(kYear, aMonth, d));
  return sum;
}

// The IAM attenuation handed to the sky integral: the modifier at the incidence whose cosine is aCosI.
double IAMAtten(void* aObj, double aCosI, double aY, double aZ) {
  // The cast is unchecked: aObj must be the TMeteoMens that InitCalcul puts in iam.Obj.
  return static_cast<const TMeteoMens*>(aObj)->GetIAMFunc(aCosI, aY, aZ);
}
// Filled at compile time from the .def file. Index 0 and numbers the file does not name stay
// empty. A text has the form "short;long", which ValueRowShort and ValueRowLong take apart.
constexpr std::array<std::string_view, TMeteoMens::kNValueRows + 1> kMeteoMensRows = [] {
  std::array<std::string_view, TMeteoMens::kNValueRows + 1> a{};
#define TARVIK_METEOMENS_ROW(no, text) a[no] = text;
#include "meteo/meteo_mens_values.def"
#undef TARVIK_METEOMENS_ROW
  return a;
}();

// Bits of Calcul as the stored form keeps them.
constexpr int kMeteoMensBitTilted = 0, kMeteoMensBitYear = 3, kMeteoMensBitOptimum = 5, kMeteoMensBitElec = 12,
              kMeteoMensBitRead = 16, kMeteoMensBitOwnHorizon = 17;

// Leaves the other bits alone. aBit must lie in 0..31, as a wider shift of a 32-bit word is
// undefined.
void MeteoMensSetBit(uint32_t& aWord, int aBit, bool aOn) {
  aWord = aOn ? (aWord | (1u << aBit)) : (aWord & ~(1u << aBit));
}

std::string MeteoMensTrim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}
}  // namespace

// Angles are in radians. With aB0 = 0.05 at 60 degrees, 1/cos is 2 and the result is 1 - 0.05 * (2
// - 1) = 0.95. Beyond 1.49 (about 85.4 degrees) the result is set to 0 before 1/cos grows without
// bound, and the clamp keeps the rest within 0..1.
double IAMAshrae(double aB0, double aTheta) {
  if (aTheta <= 0.0) return 1.0;
  if (aTheta > 1.49) return 0.0;
  return std::clamp(1.0 - aB0 * (1.0 / std::cos(aTheta) - 1.0), 0.0, 1.0);
}

// Gives the share of an interval of solar hours during which the sun stands below the horizon
// line. The interval is first cut to sunrise and sunset, and the share refers to what remains;
// with no daylight left it is 0, meaning no loss. From 10 to 11 h there are 60 samples, so 15 of
// them below the line give 0.25.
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
    // Samples lie in the middle of their steps, so none falls exactly on sunrise or sunset.
    sun.SetDateHour(aFullYear, aMonth, aDay, from + (k + 0.5) * (to - from) / n);
    if (sun.HSolR < aHorizon.Hauteur(sun.AzSolR)) ++below;
  }
  return static_cast<double>(below) / n;
}

TMeteoMens::TMeteoMens(TObjPV* aParent) : TObjPV(pvMeteoMonth, aParent) {
  // The switches are used from index 1: 2 is the far horizon, 3 the transposition, 4 sheds, 5 sun
  // shields, 6 the incidence modifier and 7 the seasonal tilt. Transposition is on from the start.
  TypeCalcul[3] = true;
  // The tool transposes by the model the preferences choose (Perez before any preferences are read).
  UsesPerez = InitVar == nullptr || InitVar->UsesPerez();
  fSite.SetParentObj(this);
  SetModifVal(1);
}

TMeteoMens::~TMeteoMens() = default;

double TMeteoMens::GetIAMFunc(double aCosIAlb, double /*aY*/, double /*aZ*/) const {
  // Rounding can push a cosine slightly past 1, for which acos returns NaN; the clamp prevents
  // that.
  return IAMAshrae(B0IAM, std::acos(std::clamp(aCosIAlb, -1.0, 1.0)));
}

std::unique_ptr<TTaggedObject> TMeteoMens::NewInstance() const { return std::make_unique<TMeteoMens>(); }

// The copy is made before the old horizon is released, so aHorizon may even be the tool's present
// one. Horizon points into the heap object, whose address does not change when its unique_ptr is
// moved.
void TMeteoMens::SetOwnHorizon(const THorizon& aHorizon) {
  auto h = std::make_unique<TStoredHorizon>(this);
  h->Horizon = aHorizon;
  Horizon = &h->Horizon;
  fOwnHorizon = std::move(h);
}

// Keeps a pointer without owning it: the caller must keep the horizon alive as long as the tool
// uses it. Null means no horizon. The tool's own horizon must not be passed, as the reset destroys
// it.
void TMeteoMens::SetSharedHorizon(const THorizon* aHorizon) {
  Horizon = aHorizon;
  fOwnHorizon.reset();
}

// Bit 0 of aOptions means reading. The horizon tags hold the address of fOwnHorizon or
// fWriteHorizon, so those members must outlive the use of the list; that is why the copy of a
// shared horizon is kept in a member and not in a local variable.
void TMeteoMens::SetTagList(int aOptions) {
  const bool reading = (aOptions & 1) != 0;
  fWriteHorizon.reset();
  if (!reading) {
    // The flags say what the tool holds: a tilted plane's year, a complete year, a found optimum, the electrical
    // rows' shading, an own horizon.
    MeteoMensSetBit(Calcul, kMeteoMensBitTilted, Tilted);
    MeteoMensSetBit(Calcul, kMeteoMensBitYear, YearComplete);
    MeteoMensSetBit(Calcul, kMeteoMensBitOptimum, OptimumValid);
    MeteoMensSetBit(Calcul, kMeteoMensBitElec, ShedsElectrical);
    MeteoMensSetBit(Calcul, kMeteoMensBitOwnHorizon, OwnsHorizon());
    if (TypeCalcul[2] && Horizon != nullptr && !OwnsHorizon()) {
      // A shared horizon is written in the stored form of a copy.
      auto h = std::make_unique<TStoredHorizon>(this);
      h->Horizon = *Horizon;
      fWriteHorizon = std::move(h);
    }
  } else {
    // What a read brings replaces the tool's own horizon; a caller's shared one stays unless the file has one.
    if (OwnsHorizon()) Horizon = nullptr;
    fOwnHorizon.reset();
  }
  TObjPV::SetTagList(aOptions);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  list.AddNew<TTagPVObject>("LieuGeogr", fSite, ind, 0, this);
  // Stores the switches 1 to 8; entry 0 is not used and not written.
  list.AddNew<TTagBoolArray>("CalculType", TypeCalcul.data() + 1, ind, 8);
  // In reading, the tag is declared in all cases, since the file decides whether there is a
  // horizon. In writing, it needs the horizon switch on and a horizon present.
  if (reading) list.AddNew<TTagPVObject>("Horizon", &fOwnHorizon, ind, pvHorizon, kTagOptBlankLineBefore, this);
  else if (TypeCalcul[2] && Horizon != nullptr)
    list.AddNew<TTagPVObject>("Horizon", OwnsHorizon() ? &fOwnHorizon : &fWriteHorizon, ind, pvHorizon,
                              kTagOptBlankLineBefore, this);
}

tErrorRec TMeteoMens::Read(TDOSStr& aStream) {
  const tErrorRec rec = TObjPV::Read(aStream);
  fWriteHorizon.reset();
  // fOwnHorizon was filled by the tag list or by ReadLegacyBody, neither of which sets Horizon, so
  // it is pointed at the object here. Without a stored horizon, Horizon keeps what the caller
  // shared.
  if (const auto* h = dynamic_cast<const TStoredHorizon*>(fOwnHorizon.get())) Horizon = &h->Horizon;
  else fOwnHorizon.reset();
  MeteoMensSetBit(Calcul, kMeteoMensBitRead, true);
  MeteoMensSetBit(Calcul, kMeteoMensBitOwnHorizon, OwnsHorizon());
  ShedsElectrical = ((Calcul >> kMeteoMensBitElec) & 1u) != 0;
  // Nothing computed is stored: the year and the optimum are found again.
  OptimumValid = false;
  Tilted = false;
  // Remembers which site values the file lacked, so that CalculMois estimates them anew even once
  // the site's options call them defined.
  fDiffusEstimated = !fSite.isDiffusMDefined();
  fExtraEstimated = !fSite.GetSiteOption(lgoExtraTerrMDef);
  // Runs even if rec reports an error, so that no month computed before the read still counts as
  // done.
  InitCalcul();
  return rec;
}

// The order is fixed by the file: collector plane, site, six switch bytes, then a horizon if
// switch 2 is on. Any fatal error ends the reading at once, as the later parts could not be
// located.
tErrorRec TMeteoMens::ReadLegacyBody(TDOSStr& aStream) {
  // The old collector plane: read for its place in the file; only its flags are kept.
  std::unique_ptr<TObjPV> plane;
  tErrorRec rec = CreateObjPVOfType(pvCollPlane, plane);
  if (rec.HasFatalError() || !plane) return rec;
  plane->SetParentObj(this);
  rec = plane->Read(aStream);
  if (rec.HasFatalError()) return rec;
  SetModifVal(plane->GetModifVal());
  fSite.SetParentObj(this);
  rec = fSite.Read(aStream);
  if (rec.HasFatalError()) return rec;
  fSite.SetParentObj(this);
  // A file cut inside the switches is an error, not switches read as off.
  if (aStream.IOError != 0 || aStream.Size() - aStream.Position() < 6) {
    tErrorRec cut;
    cut.SetError(efIOF_ErrorReadingFile, {}, aStream.NomFich, "Reading the monthly meteo's switches: the file ends inside them");
    return cut;
  }
  // The old form has six switches; entries 7 and 8 keep their values.
  for (int k = 1; k <= 6; ++k) TypeCalcul[static_cast<size_t>(k)] = aStream.ReadByte() != 0;
  if (OwnsHorizon()) Horizon = nullptr;
  fOwnHorizon.reset();
  if (TypeCalcul[2]) {
    auto h = std::make_unique<TStoredHorizon>(this);
    rec = h->Read(aStream);
    if (rec.HasFatalError()) return rec;
    // Horizon is not set here; Read does it after the base reader returns.
    fOwnHorizon = std::move(h);
  }
  return rec;
}

// A source of another type, or the object itself, is ignored. The own horizon is dropped first,
// and Horizon with it, so that the pointer does not outlive what it points to.
void TMeteoMens::CopyInst(const TObjPV& aSource) {
  const auto* s = dynamic_cast<const TMeteoMens*>(&aSource);
  if (s == nullptr || s == this) return;
  if (OwnsHorizon()) Horizon = nullptr;
  fOwnHorizon.reset();
  TObjPV::CopyInst(aSource);
  TypeCalcul = s->TypeCalcul;
  TypeMois = s->TypeMois;
  FShedDiffus = s->FShedDiffus, FShedAlbedo = s->FShedAlbedo, FIAMDiffus = s->FIAMDiffus;
  FHPDiffus = s->FHPDiffus, FHPAlbedo = s->FHPAlbedo;
  DirectMens = s->DirectMens;
  DiffusMens = s->DiffusMens;
  YearComplete = s->YearComplete;
  Tilted = s->Tilted;
  fMonthsDone = s->fMonthsDone;
  // An own horizon is duplicated, since a pointer into the source would dangle once the source is
  // gone. A shared one stays shared by both objects.
  if (s->OwnsHorizon() && s->Horizon != nullptr) SetOwnHorizon(*s->Horizon);
  else Horizon = s->Horizon;
  FTOptimum = s->FTOptimum, InclOptimum = s->InclOptimum, AzimOptimum = s->AzimOptimum;
  OptimumValid = s->OptimumValid;
  AngLimFixe = s->AngLimFixe;
  // The profiles are held by unique_ptr and so need a copy of their own; a profile not yet
  // computed stays null.
  auto copyProfile = [](const std::unique_ptr<TProfile>& a) {
    std::unique_ptr<TProfile> c;
    if (a) {
      c = std::make_unique<TProfile>();
      c->CopyInst(a.get());
    }
    return c;
  };
  FTProfil = copyProfile(s->FTProfil);
  FOLProfil = copyProfile(s->FOLProfil);
  FOEProfil = copyProfile(s->FOEProfil);
  ProfileXMax = s->ProfileXMax;
  UnitAff = s->UnitAff;
  NSelect = s->NSelect;
  Selection = s->Selection;
  B0IAM = s->B0IAM;
  SelectList = s->SelectList;
  UsesPerez = s->UsesPerez;
  ShedsElectrical = s->ShedsElectrical;
}

// Months already computed are left as they are: InitCalcul or CalculAnnee must follow before
// values for the new site are read.
void TMeteoMens::SetSite(const TGeoSite& aSite) {
  fSite.CopyInst(aSite);
  fDiffusEstimated = !aSite.isDiffusMDefined();
  fExtraEstimated = !aSite.GetSiteOption(lgoExtraTerrMDef);
}

namespace {
// A failure inside the monthly computation is logged and shown to the developer under the method's name, then
// handed on: the caller (a plot, a dialog) decides what to do without the value. Called from a catch handler only.
[[noreturn]] void ReportFailureAndRethrow(const char* aMethod, const std::string& aDetail, bool aPrefixed) {
  std::string what = "unknown exception";
  try {
    // Rethrows the exception being handled just to read its message; one not derived from
    // std::exception keeps the default text. The last throw then hands the same exception to the
    // caller. With no exception being handled, a bare throw ends the program.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  WriteLogMsg(what + (aDetail.empty() ? std::string() : "\r\n" + aDetail), "TMeteoMens", aMethod, ltErr);
  ShowWarning((aPrefixed ? "Erreur " : "") + what, std::string("TMeteoMens.") + aMethod);
  throw;
}
}  // namespace

bool TMeteoMens::InitCalcul() {
  try {
    YearComplete = false;
    fMonthsDone = 0;
    // A factor of 1 means no loss, which holds when the horizon is off or absent.
    FHPDiffus = FHPAlbedo = 1.0;
    if (TypeCalcul[2] && Horizon != nullptr) {
      // Works on a copy because CalculFDiffus leaves its results in the horizon object, while
      // Horizon may belong to the caller and is const.
      THorizon h = *Horizon;
      h.CalculFDiffus(fOrient.InstTilt, fOrient.InstAzim);
      FHPDiffus = h.FHPDiffus;
      FHPAlbedo = h.FHPAlbedo;
    }
    if (TypeCalcul[4]) fOrient.SetFieldType(ftSheds);
    if (TypeCalcul[5]) fOrient.SetFieldType(ftSunShields);
    if (TypeCalcul[4] || TypeCalcul[5]) {
      // The factors for rows and for the incidence modifier are set under the same switches under
      // which CalculMois reads them, so a value left from an earlier run is not used. They depend
      // on the plane, hence the need to call InitCalcul after changing it.
      FShedDiffus = TOrientCalc::IntegraleDiffus(fOrient, 2, 20, 30);
      FShedAlbedo = TOrientCalc::IntegraleDiffus(fOrient, 12, 20, 30);
    }
    if (TypeCalcul[6]) {
      TFctObjet3Var iam;
      iam.Obj = this;
      iam.Fn = &IAMAtten;
      FIAMDiffus = TOrientCalc::IntegraleDiffus(fOrient, 1, 20, 30, iam);
    }
    return true;
  } catch (...) {
    ReportFailureAndRethrow("InitCalcul", {}, true);
  }
}

// Fills column aMois - 1 of the five stages, in MJ/m2. It scales a clear day so that it matches
// the month's global and diffuse values, then follows beam and diffuse through the stages instant
// by instant. A stage switched off passes its input on, so later stages stay filled. A month or
// step count out of range does nothing.
void TMeteoMens::CalculMois(int aMois, int aNPas) {
  if (aMois < 1 || aMois > 12 || aNPas < 1) return;
  const int pos = aMois - 1;
  const uint16_t bit = static_cast<uint16_t>(1u << pos);
  if ((fMonthsDone & bit) == 0) {
    // Set before the computation so that a month without irradiation, which stays 0, also counts
    // as done; otherwise the year could not reach twelve months.
    fMonthsDone |= bit;
    for (int k = 0; k < kNStages; ++k) DirectMens[k][pos] = DiffusMens[k][pos] = 0.0;
    const double globM = fSite.GlobalM[aMois];
    if (globM > 1e-9) {
      if (!fSite.isDiffusMDefined() || fDiffusEstimated) {
        // A site without monthly diffuse gets one from the clearness index of the month.
        if (!fSite.GetSiteOption(lgoExtraTerrMDef) || fExtraEstimated) fSite.ExtraterrM[aMois] = ExtraTerrMois(fSite, aMois);
        // With 300 MJ/m2 of global and 600 extraterrestrial, kt is 0.5, the diffuse share 0.9 -
        // 0.45 = 0.45 and the diffuse 135 MJ/m2. The lower bound of 1 avoids a division by zero in
        // a polar winter month.
        const double kt = globM / std::max(fSite.ExtraterrM[aMois], 1.0);
        fSite.DiffusM[aMois] = (0.9 - 0.9 * kt) * globM;
      }
      // The representative clear day in solar time: 2 n + 1 instants s minutes apart, symmetric about noon.
      // The site's clear day (its turbidity rule: the program's Linke factor, or the site's month outside the
      // accepted range).
      const int n = std::max(aNPas / 2, 1);
      const double linke = GlobalParams().GetVal(pi_LinkeTurbidity, 3.5);
      std::vector<TDate> at;
      std::vector<double> g, d;
      double daySumD = 0.0;
      (void)fSite.GlobalCielClairJour(MakeTDate(kYear % 100, aMois, kDay, 0, 0, 0), n, daySumD, linke, &at, &g, &d);
      TSunGeom sun(fSite, MakeTDate(kYear % 100, aMois, kDay, 0, 0, 0), false);
      const int nInst = static_cast<int>(at.size());
      const auto minuteOf = [](const TDate& t) { return t.Hour * 60 + t.Minute; };
      const int s = nInst > 1 ? minuteOf(at[1]) - minuteOf(at[0]) : 0;
      // Turns W/m2 held for s minutes into MJ/m2: with s = 60 it is 0.0036, so 1000 W/m2 gives
      // 3.6.
      const double e = s * 0.0036 / 60.0;
      std::vector<double> hour(static_cast<size_t>(nInst), 12.0);
      // The day's sums are those of the instants themselves, not the routine's (its mornings counted twice): the
      // day's afternoon is not quite the morning's mirror, and the horizontal stage must give the month's values
      // back exactly.
      double gcs = 0.0, dcs = 0.0;
      for (int i = 0; i < nInst; ++i) {
        // Index n is noon. With n = 8 and s = 60, index 0 is 4 h and index 16 is 20 h.
        hour[i] = 12.0 + (i - n) * s / 60.0;
        gcs += g[i] * e;
        dcs += d[i] * e;
      }
      const int nDays = kDaysInMonth[aMois];
      // Polar night: no clear day to scale, the month stays 0.
      if (gcs > 0.5) {
        const double diffM = fSite.DiffusM[aMois];
        // Beam and diffuse are scaled apart so that both monthly sums are met. For a clear day of
        // 20 with 4 diffuse, 30 days, and a month of 360 with 120 diffuse, fb is 240 / (16 * 30) =
        // 0.5 and fd is 120 / (4 * 30) = 1.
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
            // The window of s minutes is centred on the instant: for s = 60 it runs from half an
            // hour before to half an hour after. Only the beam is reduced here; the diffuse loss
            // is found after the transposition.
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
              // The horizon's diffuse loss is known on the plane, once sky and ground are
              // separate, but it belongs to stage 2. The same proportion is therefore taken off
              // there: with df = 100, d3 = 80 and d3h = 72, stage 2 loses 10. The 0.01 limit keeps
              // the division away from zero.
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
            // The sky and ground factors are weighted by their parts from stage 3, so this step
            // needs the transposition on. With dp = 90, ap = 10 and factors of 0.9 and 0.5, the
            // diffuse is multiplied by 86 / 100 = 0.86.
            df *= (dp * FShedDiffus + ap * FShedAlbedo) / std::max(dp + ap, 1.0);
          }
          DirectMens[3][pos] += b;
          DiffusMens[3][pos] += df;
          // 5. Incidence angle modifier.
          if (TypeCalcul[6]) {
            // The beam is reduced by the incidence angle of the instant, the diffuse by the one
            // integral InitCalcul found for the plane.
            b *= IAMAshrae(B0IAM, TOrientCalc::AngIncidence(fOrient, sun));
            df *= FIAMDiffus;
          }
          DirectMens[4][pos] += b;
          DiffusMens[4][pos] += df;
        }
        for (int k = 0; k < kNStages; ++k) {
          // Until here the stages hold bare sums over the instants of one day; this makes them
          // MJ/m2 for the month.
          DirectMens[k][pos] *= e * nDays;
          DiffusMens[k][pos] *= e * nDays;
        }
      }
    }
  }
  // Stands outside the block above so that a call for a month already done can still complete the
  // year, on which CalculAnnee relies. 0xFFF is all twelve month bits.
  if (fMonthsDone == 0xFFF && !YearComplete) {
    // From here on the site reports its estimated values as defined; fDiffusEstimated and
    // fExtraEstimated still tell that they were estimates.
    fSite.SetSiteOption(lgoDiffusMDef, true);
    fSite.SetSiteOption(lgoExtraTerrMDef, true);
    Tilted = fOrient.InstTilt > 1e-9;
    YearComplete = true;
  }
}

// Computes the year afresh, as InitCalcul first forgets the months done. Column 12 receives the
// yearly sum of each stage.
void TMeteoMens::CalculAnnee(int aNPas) {
  try {
    InitCalcul();
    if (TypeCalcul[7]) {
      // Seasonal tilt: the winter months at the orientation's winter tilt, the months outside the period left at 0
      // (never a value of an earlier plane).
      const double keepTilt = fOrient.InstTilt;
      for (int m = 1; m <= 12; ++m) {
        if (ActiveMois(m, TypeMois)) {
          // Bit 0 of WinterMonths is January: 0xC03 has bits 0, 1, 10 and 11 set and means
          // January, February, November and December. The tilt is changed in the plane itself,
          // because CalculMois reads it there, and is put back after the loop.
          fOrient.InstTilt = ((fOrient.WinterMonths >> (m - 1)) & 1) != 0 ? fOrient.WinterTilt : keepTilt;
          CalculMois(m, aNPas);
        } else {
          const int pos = m - 1;
          for (int k = 0; k < kNStages; ++k) DirectMens[k][pos] = DiffusMens[k][pos] = 0.0;
          fMonthsDone |= static_cast<uint16_t>(1u << pos);
          if (fMonthsDone == 0xFFF) CalculMois(m, aNPas);  // completes the year
        }
      }
      fOrient.InstTilt = keepTilt;
      // CalculMois judged Tilted by the tilt of the last month, which may be the winter one; this
      // replaces it by the normal tilt.
      if (YearComplete) Tilted = keepTilt > 1e-9;
    } else {
      for (int m = 1; m <= 12; ++m) CalculMois(m, aNPas);
    }
    for (int k = 0; k < kNStages; ++k) {
      double b = 0.0, d = 0.0;
      for (int m = 0; m < 12; ++m) {
        b += DirectMens[k][m];
        d += DiffusMens[k][m];
      }
      DirectMens[k][12] = b;
      DiffusMens[k][12] = d;
    }
  } catch (...) {
    ReportFailureAndRethrow("CalculAnnee", {}, false);
  }
}

// Samples a transposition factor over azimuth (aOpt 1 to 10) or tilt (11 to 20), keeps the curve
// in one of three profiles, and returns its maximum, with the place of the maximum in degrees in
// ProfileXMax. Options 13 to 16 include the shading of rows, with the electrical effect for 15 and
// 16, and use their own profiles.
double TMeteoMens::CalculFTProfil(int aOpt, int aNPts) {
  std::unique_ptr<TProfile>& prof = (aOpt == 13 || aOpt == 14) ? FOLProfil : (aOpt == 15 || aOpt == 16) ? FOEProfil : FTProfil;
  if (!prof) prof = std::make_unique<TProfile>();
  // What a sample changes is put back afterwards, so that a profile leaves no trace in the tool.
  const TOrientParams keepOrient = fOrient;
  const std::array<bool, 9> keepSwitches = TypeCalcul;
  const bool keepElec = ShedsElectrical;
  const auto keepDirect = DirectMens, keepDiffus = DiffusMens;
  const bool keepComplete = YearComplete, keepTilted = Tilted;
  if (aOpt >= 13 && aOpt <= 16) ShedsElectrical = aOpt >= 15;
  double first = 0, last = 90;
  if (aOpt == 1) first = -90;
  else if (aOpt >= 12 && aOpt <= 16) last = 60;
  // At least four points, so the division by n - 1 is defined. Seven points from -90 to 90 degrees
  // lie 30 degrees apart.
  const int n = std::clamp(aNPts, 4, 10);
  const double step = (last - first) / (n - 1);
  prof->RAZTableC(n);
  for (int i = 0; i < n; ++i) {
    const double x = first + i * step;
    if (aOpt >= 1 && aOpt <= 10) fOrient.InstAzim = x * 0.01745329;
    if (aOpt >= 11 && aOpt <= 20) fOrient.InstTilt = x * 0.01745329;
    if (aOpt == 14 || aOpt == 16) fOrient.Pitch = fOrient.Pitch_AngPrfLim(AngLimFixe);
    TypeCalcul[2] = Horizon != nullptr;
    TypeCalcul[3] = true;
    TypeCalcul[4] = TypeCalcul[5] = TypeCalcul[6] = false;
    if (aOpt >= 13 && aOpt <= 16) TypeCalcul[4] = true;
    const bool shedsProfile = aOpt >= 13 && aOpt <= 16;
    const bool traced = i == 3 && (aOpt == 13 || aOpt == 14);
    if (shedsProfile && i == 3)
      WriteLogMsg("*** Calcul Opt = " + std::to_string(aOpt) + ", Bit#12 = " + (ShedsElectrical ? "  True" : " False") +
                      ", Tilt = " + ReStr(fOrient.InstTilt / 0.01745329, 0, 1),
                  "TMeteoMens", "CalculFTProfil", ltNorm);
    // The geometric shading of one sample is traced in full; the switch goes off again even on a failure.
    struct TTraceScope {
      bool On;
      explicit TTraceScope(bool aOn) : On(aOn) {
        if (On) SetDebugTraceOn(true);
      }
      ~TTraceScope() {
        if (On) SetDebugTraceOn(false);
      }
    } trace(traced);
    // Every sample needs a full year, since the diffuse factors depend on the plane just set;
    // CalculAnnee renews them through InitCalcul.
    CalculAnnee(16);
    double y = 0;
    // Row 33 is the global after transposition over the horizontal one, row 34 the global after
    // row shading over the horizontal one.
    if (aOpt == 1 || aOpt == 11 || aOpt == 12) y = SeasonalValues(33, 16, uiNone);
    else if (aOpt >= 13 && aOpt <= 16) y = SeasonalValues(34, 16, uiNone);
    prof->AddPoint(x, y);
    // Undone after each sample, since InitCalcul may also have changed the field type of the
    // plane.
    fOrient = keepOrient;
    if (aOpt == 14 || aOpt == 16) fOrient.Pitch = keepOrient.Pitch;
  }
  prof->Compile(kPrfOptSortUnique);
  double xMax = 0, yMax = 0;
  prof->Maximum(xMax, yMax, 0);
  ProfileXMax = xMax;
  if (aOpt >= 13 && aOpt <= 16)
    WriteLogMsg("Opt = " + std::to_string(aOpt) + "\r\nBit#12 = " + (ShedsElectrical ? "  True" : " False") +
                    "\r\nFT maximum = " + ReStr(yMax, 0, 3) + "\r\nFProfil = " + prof->DisplayStr(0, 1, 3, 1.0, 1.0),
                "TMeteoMens", "CalculFTProfil", ltNorm);
  fOrient = keepOrient;
  TypeCalcul = keepSwitches;
  ShedsElectrical = keepElec;
  DirectMens = keepDirect;
  DiffusMens = keepDiffus;
  YearComplete = keepComplete;
  Tilted = keepTilted;
  return yMax;
}

// Searches along one axis at a time: the best tilt at the current azimuth, then the best azimuth
// at that tilt, until the factor moves by less than 0.0001 or eleven passes are done. The result
// is kept while OptimumValid is set; SetSite and InitCalcul do not clear it, so code that changes
// the conditions must do so to get a new search.
double TMeteoMens::CalculFTOptimum(int aOpt) {
  // A kept optimum is the answer (not 0: a caller comparing factors would take it for a worthless plane).
  if (OptimumValid) return FTOptimum;
  const TOrientParams keepOrient = fOrient;
  const std::array<bool, 9> keepSwitches = TypeCalcul;
  if (aOpt >= 1 && aOpt <= 6) {
    for (int k = 1; k <= 6; ++k) TypeCalcul[static_cast<size_t>(k)] = false;
    TypeCalcul[3] = true;
    TypeCalcul[static_cast<size_t>(aOpt)] = true;
  }
  fOrient.InstAzim = 0;
  double previous = 0, result = 0;
  for (int pass = 0; pass < 11; ++pass) {
    const double y1 = CalculFTProfil(11, 7);
    // ProfileXMax must be taken before the next profile overwrites it. The tilt set here survives
    // that call, because CalculFTProfil puts back the plane it found on entry.
    fOrient.InstTilt = ProfileXMax * 0.01745329;
    const double y2 = CalculFTProfil(1, 7);
    fOrient.InstAzim = ProfileXMax * 0.01745329;
    result = std::max(y1, y2);
    if (std::fabs(previous - result) < 0.0001) break;
    previous = result;
  }
  FTOptimum = result;
  InclOptimum = fOrient.InstTilt;
  AzimOptimum = fOrient.InstAzim;
  OptimumValid = true;
  // The search ends with the tool's own plane restored; the optimum is handed out through
  // InclOptimum and AzimOptimum, in radians.
  fOrient = keepOrient;
  TypeCalcul = keepSwitches;
  return result;
}

std::string_view TMeteoMens::ValueRowText(int aRow) {
  return aRow >= 1 && aRow <= kNValueRows ? kMeteoMensRows[static_cast<size_t>(aRow)] : std::string_view{};
}

std::string TMeteoMens::ValueRowShort(int aRow) {
  const std::string_view t = ValueRowText(aRow);
  // Without a semicolon, find gives npos and the whole text is the short form, while ValueRowLong
  // is then empty.
  return MeteoMensTrim(t.substr(0, t.find(';')));
}

std::string TMeteoMens::ValueRowLong(int aRow) {
  const std::string_view t = ValueRowText(aRow);
  const size_t p = t.find(';');
  return p == std::string_view::npos ? std::string() : MeteoMensTrim(t.substr(p + 1));
}

// Takes off one for each i below aRow with i = 4, 10, 16 and so on: 3 stays 3, and 12 becomes 10.
int TMeteoMens::NoValeurMens(int aRow) {
  int n = 0;
  for (int i = 0; i < aRow; ++i)
    if ((i + 2) % 6 == 0) ++n;
  return aRow - n;
}

// Shows the sums as they stand and computes nothing, so the month, or the year for 13, must have
// been computed before. Bit 0 of aOptions must be set, otherwise the text is empty.
std::string TMeteoMens::DisplayStr(int aOptions, int aNoMonth) const {
  if ((aOptions & 1) == 0 || aNoMonth < 1 || aNoMonth > 13) return {};
  static constexpr const char* kStageNames[kNStages] = {"Horizontal", "After Horizon", "After transposition",
                                                        "After sheds shadings", "After IAM"};
  std::string s = "Values for month #" + IntStr(aNoMonth) + "\r\n" + Spaces(24) +
                  "Global    Beam   Diffuse  (kWh/m2/month)" + "\r\n";
  const int pos = aNoMonth - 1;
  double previous = 0;
  for (int stage = 1; stage <= kNStages; ++stage) {
    // The sums are in MJ/m2: 3.6 MJ to the kWh.
    const double g = Global(stage, pos) / 3.6;
    // Change against the stage before: from 100 to 90 kWh is -10 %. The first stage, or a previous
    // value near zero, shows 0.
    const double change = stage > 1 && previous > 0.1 ? (g / previous - 1) * 100 : 0;
    s += PadRight(kStageNames[stage - 1], 24) + ReStr(g, 6, 1) + ReStr(Direct(stage, pos) / 3.6, 8, 1) +
         ReStr(Diffus(stage, pos) / 3.6, 8, 1) + ReStr(change, 7, 2) + "%" + "\r\n";
    previous = g;
  }
  return s;
}

std::string TMeteoMens::TitrePlan(int aOpt) const {
  std::string s = fOrient.Title(aOpt, fSite.Latitude < 0 ? -1 : 1);
  if ((aOpt & 8) != 0) s += ", " + T("bo_IAM") + "=" + ReStr(B0IAM, 0, 2);
  return s;
}

double TMeteoMens::CosIncCB(const TDate& aDate, double aHeure) const {
  return PlaneCosIncCB(&fSite, fOrient, aDate, aHeure);
}

double TMeteoMens::DayDurationOnPlane(const TDate& aDate, double& bHSunrisePl, double& bHSunsetPl) const {
  return PlaneDayDuration(&fSite, fOrient, aDate, bHSunrisePl, bHSunsetPl);
}

std::string TMeteoMens::CheckActiveMois() const {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(fOrient.WinterMonths));
  std::string s = "Check activeMonth, , Latitude = " + ReStr(fSite.Latitude / 0.01745329, 0, 2) + "\r\n" +
                  ", fOrient.WinterMonths = " + hex + "\r\n" + "Month  Year   Default S/W     Wintemonths" + "\r\n";
  for (int m = 1; m <= 12; ++m) {
    static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    s += kMonths[m - 1];
    for (int opt = 1; opt <= 5; ++opt) s += std::string("  ") + (ActiveMois(m, opt) ? "  True" : " False");
    s += "\r\n";
  }
  WriteLogMsg(s, "TMeteoMens", "CheckActiveMois", ltDev);
  return s;
}

// Option 0 is the whole year, 1 and 2 are the summer and winter halves, and 3 and 4 the months
// outside and inside WinterMonths; other options give false. Summer is April to September in the
// north, equator included, and October to March in the south, where the test needs "or" because
// the half-year runs across December. aMois must be 1 to 12.
bool TMeteoMens::ActiveMois(int aMois, int aOpt) const {
  const bool north = !(fSite.Latitude < 0);
  const bool summer = north ? (aMois >= 4 && aMois <= 9) : (aMois >= 10 || aMois <= 3);
  const bool winterMonth = ((fOrient.WinterMonths >> (aMois - 1)) & 1) != 0;
  switch (aOpt) {
    case 0: return true;
    case 1: return summer;
    case 2: return !summer;
    case 3: return !winterMonth;
    case 4: return winterMonth;
    default: return false;
  }
}

// Returns the stored sum without computing it, unlike ValeurMens; month 13 is the year.
double TMeteoMens::GlobalMens(int aMois, int aStage) const {
  if (aMois < 1 || aMois > 13 || aStage < 1 || aStage > kNStages) return 0;
  return Global(aStage, aMois - 1);
}

// Row numbers go by fives: 1 to 5 global per stage, 6 to 10 beam, 11 to 15 diffuse; 17 to 20, 22
// to 25 and 27 to 30 are the same three as ratios to the stage before, and 32 to 35 global over
// the horizontal global. Row 18 is thus stage 3 over stage 2. The numbers between, such as 16 or
// 21, give 0.
double TMeteoMens::ValeurMens(int aMois, int aTypeV, int aNPas, tUnitIdent aUnit) {
  if (aMois < 1 || aMois > 13) return 0;
  const int pos = aMois - 1;
  double v = 0;
  try {
    if (aMois <= 12) {
      // A month not computed since InitCalcul is (a value left from another plane is never taken).
      CalculMois(aMois, aNPas);
    } else if (YearComplete) {
      // A year completed month by month through CalculMois has no total in column 12 yet, so it is
      // summed here.
      for (int k = 0; k < kNStages; ++k) {
        double b = 0, d = 0;
        for (int m = 0; m < 12; ++m) b += DirectMens[k][m], d += DiffusMens[k][m];
        DirectMens[k][12] = b;
        DiffusMens[k][12] = d;
      }
    } else {
      CalculAnnee(aNPas);
    }
    // This reports but does not stop: the value is still returned.
    if (std::fabs(Direct(1, pos)) < 1e-9) {
      // No beam at all in the month: a site without irradiation or a computation that went wrong.
      const std::string direct = ReStr(Direct(1, pos), 0, 3), diffus = ReStr(Diffus(1, pos), 0, 3);
      WriteLogMsg(fSite.SiteName + ", Mois=" + std::to_string(aMois) + ", Direct = " + direct + ", Diffus = " + diffus,
                  "TMeteoMens", "ValeurMens", ltErr);
      ShowWarning(fSite.SiteName + ", Mois=" + std::to_string(aMois) + "\r\nDirect = " + direct + "\r\nDiffus = " + diffus,
                  "TMeteoMens.ValeurMens");
    }
    auto ratio = [](double a, double b) { return b > 1e-9 ? a / b : 0.0; };
    if (aTypeV >= 1 && aTypeV <= 5) v = Global(aTypeV, pos);
    else if (aTypeV >= 6 && aTypeV <= 10) v = Direct(aTypeV - 5, pos);
    else if (aTypeV >= 11 && aTypeV <= 15) v = Diffus(aTypeV - 10, pos);
    else if (aTypeV >= 17 && aTypeV <= 20) v = ratio(Global(aTypeV - 15, pos), Global(aTypeV - 16, pos));
    else if (aTypeV >= 22 && aTypeV <= 25) v = ratio(Direct(aTypeV - 20, pos), Direct(aTypeV - 21, pos));
    else if (aTypeV >= 27 && aTypeV <= 30) v = ratio(Diffus(aTypeV - 25, pos), Diffus(aTypeV - 26, pos));
    else if (aTypeV >= 32 && aTypeV <= 35) v = ratio(Global(aTypeV - 30, pos), Global(1, pos));
    // Sums alone are converted; ratios have no unit. With uiNone the sums stay in MJ/m2.
    if (aTypeV >= 1 && aTypeV <= 15 && aUnit != uiNone) v /= TUnits::Mult(aUnit, vaMonth, aMois, 1.0);
    return v;
  } catch (...) {
    ReportFailureAndRethrow("ValeurMens",
                            "Mois =" + std::to_string(aMois) + ", TypeV = " + std::to_string(aTypeV) +
                                ", Result = " + ReStr(v, 0, 3),
                            true);
  }
}

// With TypeMois 0 the period is the whole year; otherwise the sums cover the active months.
double TMeteoMens::SeasonalValues(int aTypeV, int aNPas, tUnitIdent aUnit) {
  if (TypeMois == 0) return ValeurMens(13, aTypeV, aNPas, aUnit);
  if (!YearComplete) CalculAnnee(aNPas);
  if (aTypeV >= 1 && aTypeV <= 15) {
    double sum = 0;
    for (int m = 1; m <= 12; ++m)
      if (ActiveMois(m, TypeMois)) sum += ValeurMens(m, aTypeV, aNPas, aUnit);
    return sum;
  }
  // A seasonal ratio is the ratio of two seasonal sums, not the mean of monthly ratios: months of
  // 10/20 and 90/100 give 100/120 = 0.83, not 0.7. The calls recurse once, as both rows passed are
  // sums.
  auto ratio = [&](int a, int b) {
    const double d = SeasonalValues(b, aNPas, aUnit);
    return d > 1e-9 ? SeasonalValues(a, aNPas, aUnit) / d : 0.0;
  };
  if (aTypeV >= 17 && aTypeV <= 20) return ratio(aTypeV - 15, aTypeV - 16);
  if (aTypeV >= 22 && aTypeV <= 25) return ratio(aTypeV - 20, aTypeV - 21);
  if (aTypeV >= 27 && aTypeV <= 30) return ratio(aTypeV - 25, aTypeV - 26);
  if (aTypeV >= 32 && aTypeV <= 35) return ratio(aTypeV - 30, 1);
  return 0;
}

// Registers how to build an empty object for pvMeteoMonth, so that one can be created from its
// type alone.
bool RegisterMeteoMensClass() {
  return RegisterObjPVClass(pvMeteoMonth, [] { return std::unique_ptr<TObjPV>(new TMeteoMens()); });
}

}  // namespace tarvik
