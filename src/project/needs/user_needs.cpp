/*
 * Computes what a load consumes in an hour, day, month or year, mostly in MJ, and stores, compares
 * and rescales the data behind it. LoadType chooses the branch in nearly every method, and
 * UsesModul chooses which hourly series or month applies to a date. Calcul holds one bit per
 * stored part: SetCalcul derives it before writing, the tag list writes by it, and Read uses it to
 * drop what the file did not hold. The monthly energies of the profile loads come from totals kept
 * inside the series, so CalculSommes has to run after an edit before they are right. The
 * household, water and hourly-file loads pass their questions on to their own sub-objects, which
 * exist only when needed.
 */
#include "project/needs/user_needs.h"

#include <algorithm>
#include <cmath>
#include <ios>
#include <random>
#include <stdexcept>

#include "base/environment/init_var.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "simvars/hourly_params.h"
#include "simvars/var_simul.h"
#include "util/files/file_utils.h"
#include "util/text/number_format.h"
#include "util/core/texts.h"
#include "util/math/statistics.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_real.h"
#include "util/text/date_parse.h"
#include "util/text/string_utils.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {

constexpr double kUnlimitedHour = 3600000.0;  // 1,000,000 kW during one hour, MJ

// Number of hourly series a modulation needs: one per season, or one for working days and one for
// the week-end. The monthly modulation needs a single series, since its twelve values sit in
// ValMens and scale that one profile.
int SeriesCount(tUsesModul m) {
  switch (m) {
    case umYearly: return 1;
    case umSeasonal: return 4;
    case umMonthly: return 1;
    case umWeekly: return 2;
    default: return 0;
  }
}

// Divisor that takes an energy in MJ to the wanted unit. A factor that is zero or negative is
// replaced by 1, so the callers can divide without a test.
double DayUnitFactor(tUnitIdent u) {
  if (u == uiMJ_d || u == uiNone) return 1.0;
  const double f = TUnits::Mult(u, vaDay, 4, 1.0);
  return f > 0 ? f : 1.0;
}

// Steps the date in place and carries into day, month and year. The month lengths depend on the
// month number alone, so each year is walked with the same number of hours, whatever its calendar.
void NextHour(TDate& d) {
  if (++d.Hour < 24) return;
  d.Hour = 0;
  if (++d.Day <= NeedsMonthDays(d.Month)) return;
  d.Day = 1;
  if (++d.Month <= 12) return;
  d.Month = 1;
  ++d.Year;
}

void NextDay(TDate& d) {
  if (++d.Day <= NeedsMonthDays(d.Month)) return;
  d.Day = 1;
  if (++d.Month <= 12) return;
  d.Month = 1;
  ++d.Year;
}

// Leaves the day and hour as they are; the callers use only the month of the result or compare it
// with an end date.
void NextMonth(TDate& d) {
  if (++d.Month <= 12) return;
  d.Month = 1;
  ++d.Year;
}

}  // namespace

// ---- Hourly series ----

void TUserNeedsValHoraires::Clear() {
  for (auto& s : fHourlyValues) s.clear();
}

// Bits 1 to 4 of the mask name the series to size. Without aClear the values already there stay
// and only the added slots are zero.
void TUserNeedsValHoraires::PrepareBuffers(uint32_t aMask, bool aClear) {
  if (aClear) Clear();
  for (int n = 1; n <= 4; ++n)
    if ((aMask >> n) & 1u) fHourlyValues[static_cast<size_t>(n)].resize(25, 0.0);
}

// Drops the series above the count of the modulation: going from seasonal to weekly keeps series 1
// and 2 and empties 3 and 4.
void TUserNeedsValHoraires::CleanBuffers(tUsesModul aUsesModul) {
  const int keep = SeriesCount(aUsesModul);
  for (int n = 1; n <= 4; ++n)
    if (n > keep) fHourlyValues[static_cast<size_t>(n)].clear();
}

// Access for writing: an empty series is filled with 25 zeros on the way out, so asking for one is
// enough to make it exist. Use Series to look without that effect.
std::vector<double>& TUserNeedsValHoraires::GetSeries(int aSerie) {
  if (aSerie < 1 || aSerie > 4) {
    // A number outside 1 to 4 gets a shared scratch vector, emptied at each such call, so what is
    // written into it is lost.
    fNone.clear();
    return fNone;
  }
  auto& s = fHourlyValues[static_cast<size_t>(aSerie)];
  if (s.empty()) s.assign(25, 0.0);
  return s;
}

const std::vector<double>* TUserNeedsValHoraires::Series(int aSerie) const {
  return aSerie >= 1 && aSerie <= 4 ? &fHourlyValues[static_cast<size_t>(aSerie)] : nullptr;
}

// A missing series or an hour beyond its length gives 0. The index also reaches the slots after
// the values: 24 is the daily total of a profile, 12 the mean daily energy of a probability
// series.
double TUserNeedsValHoraires::ValueH(int aSerie, int aHour) const {
  const std::vector<double>* s = Series(aSerie);
  // The trace is written behind the developer's trace switch: the hour loop reads a value every hour, and the
  // lines would otherwise be built (and fill the log) in every debug run.
  const bool trace = DebugTraceIsOn();
  if (trace)
    WriteLogMsg("aSerie = " + std::to_string(aSerie) + ", aHour = " + std::to_string(aHour) +
                    ", Length = " + std::to_string(s != nullptr ? s->size() : 0),
                "TUserNeedsValHoraires", "ValueH IN", ltTst);
  const double r =
      s != nullptr && aHour >= 0 && static_cast<size_t>(aHour) < s->size() ? (*s)[static_cast<size_t>(aHour)] : 0.0;
  if (trace) WriteLogMsg("Result = " + ReStr(r, 0, 3), "TUserNeedsValHoraires", "ValueH OUT", ltTst);
  return r;
}

double TUserNeedsValHoraires::ValueD(int aSerie) const {
  const std::vector<double>* s = Series(aSerie);
  if (s == nullptr || s->size() < 2) return 0;
  double t = 0;
  // Leaves out the last slot, which in a 25-slot profile is the stored total; adding it would
  // double the day.
  for (size_t i = 0; i + 1 < s->size(); ++i) t += (*s)[i];
  return t;
}

void TUserNeedsValHoraires::MakeTags(TTagList& aList, bool aRead, tLoadType aLoadType, uint32_t aMask) {
  // Profiles are held in MJ and written in kWh, so an hour of 3.6 MJ appears as 1. Probability
  // series hold percentages and a power step and are written as they are.
  const double mult = aLoadType == ltProbability ? 1.0 : 1.0 / 3.6;
  for (int n = 1; n <= 4; ++n) {
    if (!aRead && ((aMask >> n) & 1u) == 0) continue;
    auto& s = fHourlyValues[static_cast<size_t>(n)];
    // When reading, all four series are offered with 25 zeros, because which of them the file
    // holds is not known yet. Read empties the unannounced ones afterwards.
    if (aRead) s.assign(25, 0.0);
    aList.AddNew<TTagRealNewDynArray>("ValHour_" + std::to_string(n), &s, aList.NSPIndent, kTagRealCompact, 3,
                                      static_cast<int32_t>(aRead ? 25 : s.size()), 4, 0, mult);
  }
}

// Bits 1 to 4 announce profiles of 25 values, bits 5 to 8 probability series stored under the same
// numbers 1 to 4. The stream is read in sequence, so both loops must keep their order.
void TUserNeedsValHoraires::ReadBinaryFormat(TDOSStr& S, const TVersion& aVersion, uint32_t aMask,
                                             double aPasPuissance) {
  for (int n = 1; n <= 4; ++n)
    if ((aMask >> n) & 1u) S.ReadRealDynArray(fHourlyValues[static_cast<size_t>(n)], 25);
  const bool old = aVersion.IsOlderThan(2, 0, 0);
  for (int n = 1; n <= 4; ++n) {
    if (((aMask >> (n + 4)) & 1u) == 0) continue;
    auto& s = fHourlyValues[static_cast<size_t>(n)];
    S.ReadRealDynArray(s, old ? 14 : 15);
    // Before version 2.0.0 the series stopped at 14 values and the power step was held by the
    // load. Appending it gives slot 14 the step that ProbabilityDraw and MoyenneProb multiply by.
    if (old) s.push_back(aPasPuissance);
  }
}

// ---- The user needs object ----

TUserNeeds::TUserNeeds(TObjPV* aParent, const TNeedsContext* aContext) : TObjPV(pvLoad, aParent), fContext(aContext) {
  NomF.clear();
  // A new load starts as a household when the last system was a battery one, otherwise as
  // unlimited. InitVar may be null, which also gives unlimited.
  LoadType = (InitVar && InitVar->LastSystemType == stBattery) ? ltHouseHold : ltUnlimited;
}

TUserNeeds::~TUserNeeds() = default;

std::unique_ptr<TTaggedObject> TUserNeeds::NewInstance() const { return std::make_unique<TUserNeeds>(); }

// The context is kept as a plain pointer and handed to the water block, so it must outlive the
// load. Blocks created later do not get it from here; the code that makes them sets the hemisphere
// and context itself.
void TUserNeeds::SetContext(const TNeedsContext* aContext) {
  fContext = aContext;
  if (HouseHoldUses) HouseHoldUses->SgnLat = Sgnlat();
  if (WaterUse) WaterUse->SgnLat = Sgnlat(), WaterUse->NeedsContext = fContext;
}

int TUserNeeds::NSeriesOfModul() const { return SeriesCount(UsesModul); }

// Rebuilds Calcul from the data present. A kind whose data is missing mostly falls back to
// ltUnlimited, so the call can change LoadType. A weekly daily profile, for example, ends with
// NValHoraire at 2 and bits 1 and 2 set.
void TUserNeeds::SetCalcul() {
  Calcul = 0;
  NValHoraire = 0;
  if (LoadType == ltDailyProfile || LoadType == ltProbability) NValHoraire = static_cast<uint8_t>(SeriesCount(UsesModul));
  auto series = [this]() {
    for (int n = 1; n <= NValHoraire; ++n) {
      if (ValHoraire.GetSeries(n).empty()) LoadType = ltUnlimited;
      else Calcul |= 1u << n;
    }
  };
  switch (LoadType) {
    case ltMonthly:
      if (ValMens.empty()) LoadType = ltUnlimited;
      else Calcul |= 1u << kLoadBitMonthly;
      break;
    case ltDailyProfile:
      series();
      // The kind is tested again because the lambda above can change it. With monthly modulation
      // the profile gives only the shape and the months the energy, so both parts are needed.
      if (LoadType == ltDailyProfile && UsesModul == umMonthly) {
        if (ValMens.empty()) LoadType = ltUnlimited;
        else Calcul |= 1u << kLoadBitMonthly;
      }
      break;
    case ltProbability: series(); break;
    case ltHouseHold:
      if (HouseHoldUses) {
        // The household's own modulation is the reference; the copy held by the load is brought in
        // line with it here.
        UsesModul = HouseHoldUses->UsesModul;
        Calcul |= 1u << kLoadBitHousehold;
      } else {
        LoadType = ltUnlimited;
      }
      break;
    case ltHourlyFile:
      // The file's presence, not isValidHourlyFile: a file whose values are read again at each run holds none
      // between runs, and testing them would save the load as unlimited and lose the file.
      if (HourlyLoad && HourlyLoad->ParSimulH) Calcul |= 1u << kLoadBitHourlyFile;
      else LoadType = ltUnlimited;
      break;
    case ltWaterNeeds:
      if (WaterUse) Calcul |= 1u << kLoadBitWater;
      else LoadType = ltUnlimited;
      break;
    case ltWaterHead:
      // The heads live in the water-use block: without it they would be lost on saving.
      if (WaterUse) Calcul |= 1u << kLoadBitWater;
      break;
    default: break;
  }
  // Some bits may have been set before the kind fell back, so they are cleared once the switch is
  // done.
  if (LoadType == ltUnlimited) Calcul = 0;
}

// Bit 1 of the options means reading. Every optional tag is then declared, since the kind is not
// known until the tags are read. When writing, only the parts that fit the kind or have their bit
// in Calcul are declared, so SetCalcul must have run before.
void TUserNeeds::SetTagList(int options) {
  TObjPV::SetTagList(options);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  const bool reading = (options & 1) != 0;
  const bool water = LoadType == ltWaterNeeds || LoadType == ltWaterHead;
  // The load kind is written even when unlimited: a reader whose default is a household load must not turn an
  // unlimited load into one.
  list.AddNew<TTagEnum>("LoadType", &LoadType, ind, kTagOptEnumWriteFirst);
  if (reading || !water) {
    list.AddNew<TTagEnum>("UsesModul", &UsesModul, ind, kTagOptEnumWriteFirst);
    list.AddNew<TTagEnum>("Energy Units", &UnitIdCh, ind);
  }
  if (reading || UsesModul == umWeekly) list.AddNew<TTagByte>("NDaysWeek", &NJourSem, ind, 0, 255);
  if (reading || LoadType == ltDailyProfile || LoadType == ltProbability)
    list.AddNew<TTagByte>("NHourlyValues", &NValHoraire, ind, 0, 255);
  // Held in kW but typed as well in kWh or MWh a year: written to the seven decimals that bring a yearly value
  // back as it was typed (730 kWh a year is 0.0833333 kW), without the trailing zeros of a round power.
  if (reading || LoadType == ltUnlimited || LoadType == ltConstant)
    list.AddNew<TTagReal>("ConstantLoad", &ChargeCte, ind, kTagRealCompact, 7);
  if (reading || LoadType == ltProbability)
    list.AddNew<TTagReal>("PowerStep", &PasPuissance, ind, kTagRealSignif | kTagOptWriteZero, 3, 4);
  // Held in MJ and written in kWh: a month of 360 MJ appears as 100.
  if (reading || ((Calcul >> kLoadBitMonthly) & 1u)) {
    // The twelve months and the year: a longer array would be written back with trailing zeros.
    if (reading) ValMens.assign(13, 0.0);
    list.AddNew<TTagRealNewDynArray>("ValMonth", &ValMens, ind, kTagRealCompact, 3,
                                     static_cast<int32_t>(std::max<size_t>(ValMens.size(), 13)), 15, 0, 1.0 / 3.6);
  }
  ValHoraire.MakeTags(list, reading, LoadType, Calcul);
  if (reading || ((Calcul >> kLoadBitHousehold) & 1u)) {
    if (!HouseHoldUses) HouseHoldUses = std::make_unique<THouseHoldUses>();
    HouseHoldUses->SgnLat = Sgnlat();
    list.AddNew<TTagExistingObject>("HouseHoldUses", "THouseHoldUses", HouseHoldUses.get(), ind);
  }
  if (reading || ((Calcul >> kLoadBitWater) & 1u)) {
    if (!WaterUse) WaterUse = std::make_unique<TWaterUse>();
    WaterUse->SgnLat = Sgnlat();
    WaterUse->NeedsContext = fContext;
    list.AddNew<TTagExistingObject>("WaterUse", "TWaterUse", WaterUse.get(), ind);
  }
  // Unlike the household and water blocks, the hourly file is not created here: without the object
  // its tags are left out, which is why Read makes one first.
  if ((reading || ((Calcul >> kLoadBitHourlyFile) & 1u)) && HourlyLoad) {
    list.AddNew<TTagExistingObject>("HourlyLoad", "THourlyParams", HourlyLoad.get(), ind);
    if (reading || HourlyLoad->StoreMode == 2) {
      list.AddNew<TTagBool>("RenormalizeYear", &fRenormalizeYear, ind);
      if (reading || fRenormalizeYear) {
        list.AddNew<TTagReal>("YearlySum", &fYearlySum, ind, kTagRealSignif | kTagOptWriteZero, 5, 4);
        list.AddNew<TTagEnum>("RenormMonth", &fRenormMonth, ind);
      }
    }
  }
}

// Works in three steps: fresh sub-objects, the base class reading the tags into them, then removal
// of everything the flags in the file did not announce.
tErrorRec TUserNeeds::Read(TDOSStr& stream) {
  tErrorRec rec;
  const int64_t start = stream.Position();
  ValHoraire.Clear();
  // The optional parts are prepared before the tags are read; the tag list creates the household and water
  // blocks when it meets them, and the hourly file needs its object ready.
  if (!HourlyLoad) HourlyLoad = std::make_unique<THourlyParams>(this, viELoadIN);
  // The household and water blocks the file announces are read into new ones: a read over a filled load keeps
  // nothing of the former ones. The flags that announce them are read with the tags, so both are dropped here and
  // the tag list makes them again.
  HouseHoldUses.reset();
  WaterUse.reset();
  // An exception becomes an error in the returned record instead of leaving the method, so the
  // clean-up below still runs on a half-read load.
  try {
    rec = TObjPV::Read(stream);
  } catch (const std::exception& e) {
    rec.SetError(egGEN_SystemException, {}, e.what());
  }
  // The tag list has filled months, series and blocks with empty defaults in order to read them.
  // Those without their bit in Calcul are removed, otherwise a later IsEmpty or null test would
  // take them for real data. The older layout creates only what its flags announce and skips this
  // step.
  if (UsesTags) {
    if (((Calcul >> kLoadBitMonthly) & 1u) == 0) ValMens.clear();
    for (int n = 1; n <= 4; ++n)
      if (((Calcul >> n) & 1u) == 0) ValHoraire.fHourlyValues[static_cast<size_t>(n)].clear();
    // A household load always has its household (as LoadUtilDomJour makes it): a file that names the kind without
    // the block keeps the kind with an empty household, where dropping it would turn the load unlimited at the
    // next save.
    if (((Calcul >> kLoadBitHousehold) & 1u) == 0 && LoadType != ltHouseHold) HouseHoldUses.reset();
    if (((Calcul >> kLoadBitWater) & 1u) == 0) WaterUse.reset();
    if (((Calcul >> kLoadBitHourlyFile) & 1u) == 0) HourlyLoad.reset();
  }
  // Without rescaling, the reference sum is simply that of the values held, taken over the whole
  // year.
  if (UsesHourlyFile() && !fRenormalizeYear && HourlyLoad->ParSimulH) {
    fYearlySum = HourlyLoad->YearlySum();  // kWh already (the load's values are MJ)
    fRenormMonth = moYear;
  }
  if (stream.IOError != 0) stream.ErrorBuf += "Error reading UserNeeds, PosInt = " + std::to_string(stream.Position() - start) + "\r\n";
  return rec;
}

// Reads the untagged layout, where position alone tells the fields apart. Each read moves the
// stream, so the order and the tests on version and Calcul must stay exactly as they are,
// including the reads whose result is dropped.
tErrorRec TUserNeeds::ReadLegacyBody(TDOSStr& S) {
  const TVersion version = GetVersion();
  // A number beyond the last known kind is brought down to it, so the cast cannot give a value
  // outside the enum; the modulation below is treated alike.
  LoadType = static_cast<tLoadType>(std::min<int>(S.ReadByte(), ltWaterHead));
  UsesModul = static_cast<tUsesModul>(std::min<int>(S.ReadByte(), umWeekly));
  UnitIdCh = TUnits::UnitByOldNo(S.ReadByte());
  NJourSem = S.ReadByte();
  ChargeCte = S.ReadReal();
  PasPuissance = S.ReadReal();
  if (version.IsOlderThanOrEqualTo(2, 9, 0)) NValHoraire = S.ReadByte();
  S.ReadCLN();
  if ((Calcul >> kLoadBitMonthly) & 1u) S.ReadRealDynArray(ValMens, 13);
  ValHoraire.ReadBinaryFormat(S, version, Calcul, PasPuissance);
  if ((Calcul >> kLoadBitHousehold) & 1u) {
    HouseHoldUses = std::make_unique<THouseHoldUses>();
    HouseHoldUses->SgnLat = Sgnlat();
    (void)HouseHoldUses->ReadLegacy(S);
  }
  if ((Calcul >> kLoadBitWater) & 1u) {
    WaterUse = std::make_unique<TWaterUse>();
    WaterUse->SgnLat = Sgnlat();
    WaterUse->NeedsContext = fContext;
    WaterUse->NSPIndent = 0;
    (void)WaterUse->Read(S);
  }
  if (InitVar && InitVar->LastSystemType == stBattery) LoadUtilDomJour();
  if ((Calcul >> kLoadBitHourlyFile) & 1u) {
    HourlyLoad = std::make_unique<THourlyParams>(this, viELoadIN);
    UsesModul = umNone;
    HourlyLoad->FileName = NomFichSansChemin(S.ReadLn(0));
    {
      const std::string d = TrimSpaces(S.ReadLn(0));
      // A blank line stands for no date and gives the default one instead of being parsed.
      HourlyLoad->FileDate = d.empty() ? kDefaultDate : ValDate(d, 1);
    }
    // Ten bytes are skipped to bring the stream to the count of values.
    for (int i = 0; i < 10; ++i) (void)S.ReadByte();
    const int n = S.ReadInt();
    S.ReadCLN();
    std::vector<double> values;
    S.ReadRealDynArray(values, n);
    // The old layout kept the file's hours in the object: they become the load's hourly values.
    TVarSimul& v = *HourlyLoad->ParSimulH;
    // The hours count from 1 in the simulation values and from 0 in the vector. The loop stops at
    // the smallest of the announced count, the room available and what was really read.
    for (int i = 1; i <= n && i <= v.NValHor && i <= static_cast<int>(values.size()); ++i)
      v.SetValHorSingle(i, values[static_cast<size_t>(i) - 1]);
    v.AccumAllData();
    HourlyLoad->DataState = 2;
  } else {
    HourlyLoad.reset();
  }
  const int k = SeriesCount(UsesModul);
  // The number of series follows from the modulation and replaces any count read above. Without a
  // modulation the count is left alone.
  if (UsesModul != umNone) NValHoraire = static_cast<uint8_t>(k);
  NoMois = 1;
  NoMoisPlot = {0, 1, 4, 7, 10};
  tErrorRec rec;
  if (S.IOError != 0) rec.SetError(efIOF_ErrorReadingFile, {}, "UserNeeds");
  return rec;
}

// SetCalcul comes first because it sets NValHoraire, which CalculSommes uses to know how many
// series to total, and because the base class then writes by the flags. Writing can therefore
// change the load in memory.
int TUserNeeds::Write(TDOSStr& stream) {
  SetCalcul();
  // The year total of the months and the daily totals of the series are written with them: they are made the
  // sums of what is written, so that a file never holds a total that disagrees with its own values.
  CalculSommes();
  return TObjPV::Write(stream);
}

// Copies the sub-objects deeply, so that source and copy share nothing that either could change.
// Another class or the object itself as source leaves everything untouched.
void TUserNeeds::CopyInst(const TObjPV& source) {
  const auto* s = dynamic_cast<const TUserNeeds*>(&source);
  if (s == nullptr || s == this) return;
  TObjPV::CopyInst(source);
  LoadType = s->LoadType, UsesModul = s->UsesModul, UnitIdCh = s->UnitIdCh, NJourSem = s->NJourSem;
  NValHoraire = s->NValHoraire, ChargeCte = s->ChargeCte, PasPuissance = s->PasPuissance;
  ValMens = s->ValMens;
  ValHoraire.CopyInst(s->ValHoraire);
  // A sub-object the source lacks is dropped: a copy taken back (a dialog's Cancel) must not keep one made since.
  if (s->HouseHoldUses) {
    if (!HouseHoldUses) HouseHoldUses = std::make_unique<THouseHoldUses>();
    HouseHoldUses->CopyInst(s->HouseHoldUses.get());
    if (LoadType == ltHouseHold) UsesModul = HouseHoldUses->UsesModul;
  } else {
    HouseHoldUses.reset();
  }
  if (s->WaterUse) {
    if (!WaterUse) WaterUse = std::make_unique<TWaterUse>();
    WaterUse->CopyInst(s->WaterUse.get());
  } else {
    WaterUse.reset();
  }
  if (s->HourlyLoad) {
    if (!HourlyLoad) HourlyLoad = std::make_unique<THourlyParams>(this, viELoadIN);
    HourlyLoad->CopyInst(s->HourlyLoad.get());
    // The hourly parameters must point to the load that now owns them, not to the one they were
    // copied from.
    HourlyLoad->Parent = this;
  } else {
    HourlyLoad.reset();
  }
  // The battery voltage is taken from the system only when the dialog closes; a copy taken back on Cancel must
  // give back the one the load had at its opening.
  VNomBattLoad = s->VNomBattLoad;
  fRenormalizeYear = s->fRenormalizeYear, fYearlySum = s->fYearlySum, fRenormMonth = s->fRenormMonth;
  NoValAff = s->NoValAff, NoMois = s->NoMois, NCPlot = s->NCPlot;
  // The context is not taken from the source: the load keeps its own and hands it again to the
  // blocks just made or overwritten.
  SetContext(fContext);
}

// Returns 0 when nothing differs, else one bit per kind of difference, so a caller can mask out
// what it does not mind. Another class gives 1, the same bit as another load kind. Most fields are
// compared only where the kind of this load uses them.
uint32_t TUserNeeds::IsEqual(const TObjPV& ref, uint32_t /*calculMask*/, bool /*compareComment*/) const {
  const auto* o = dynamic_cast<const TUserNeeds*>(&ref);
  if (o == nullptr) return 1;
  uint32_t r = 0;
  const bool water = LoadType == ltWaterNeeds || LoadType == ltWaterHead;
  if (LoadType != o->LoadType) r |= 1u << 0;
  if (!water && UsesModul != o->UsesModul) r |= 1u << 1;
  if (!water && LoadType != ltUnlimited && UnitIdCh != o->UnitIdCh) r |= kNeedsDiffDisplayUnit;
  if (UsesModul == umWeekly && NJourSem != o->NJourSem) r |= 1u << 3;
  if (LoadType == ltConstant && std::fabs(ChargeCte - o->ChargeCte) > 0.001) r |= 1u << 4;
  if (LoadType == ltProbability && std::fabs(PasPuissance - o->PasPuissance) > 0.001) r |= 1u << 5;
  if (ValMens.empty() != o->ValMens.empty()) r |= 1u << 8;
  if (!ValMens.empty() && !o->ValMens.empty())
    for (size_t i = 0; i < 13 && i < ValMens.size() && i < o->ValMens.size(); ++i)
      if (std::fabs(ValMens[i] - o->ValMens[i]) > 0.01) r |= 1u << 9;
  for (int n = 1; n <= 4; ++n) {
    const auto& a = ValHoraire.fHourlyValues[static_cast<size_t>(n)];
    const auto& b = o->ValHoraire.fHourlyValues[static_cast<size_t>(n)];
    if (a.empty() != b.empty()) r |= 1u << 10;
    // A probability series has 15 meaningful slots: twelve classes, the daily energy, the sum and
    // the step. The others are compared over 24 hours and the total.
    const size_t len = LoadType == ltProbability ? 15 : 25;
    for (size_t i = 0; i < len && i < a.size() && i < b.size(); ++i)
      if (std::fabs(a[i] - b[i]) > 0.001) r |= 1u << 11;
  }
  if (LoadType == ltHouseHold && HouseHoldUses && o->HouseHoldUses && HouseHoldUses->IsEqual(o->HouseHoldUses.get()) != 0)
    r |= 1u << 12;
  if (LoadType == ltWaterNeeds && WaterUse && o->WaterUse && WaterUse->IsEqual(o->WaterUse.get()) != 0) r |= 1u << 13;
  // Any difference counts here, while bit 4 needs more than 0.001 kW. Going from 1 to 1.0005 kW
  // sets bit 14 alone, going to 1.002 kW sets both.
  if (LoadType == ltConstant && ChargeCte != o->ChargeCte) r |= 1u << 14;
  if (LoadType == ltHourlyFile && HourlyLoad &&
      (fRenormalizeYear != o->fRenormalizeYear ||
       (fRenormalizeYear && (std::fabs(fYearlySum - o->fYearlySum) > 0.001 || fRenormMonth != o->fRenormMonth))))
    r |= 1u << 15;
  // Another file, kept another way or holding other values is another hourly load.
  if (LoadType == ltHourlyFile && HourlyLoad && o->HourlyLoad) {
    const THourlyParams& a = *HourlyLoad;
    const THourlyParams& b = *o->HourlyLoad;
    if (a.FileName != b.FileName || a.PathName != b.PathName || a.StoreMode != b.StoreMode ||
        a.DataState != b.DataState || std::fabs(a.YearlySum() - b.YearlySum()) > 0.001)
      r |= 1u << 16;
  }
  return r;
}

// Settles the load when its editing ends. The order matters: the kind may still fall back to
// unlimited in the middle, and the last steps discard data according to the kind and modulation
// finally kept.
void TUserNeeds::CloseNormalise(const TNeedsSystemAtClose& aSystem) {
  if (LoadType == ltHouseHold && HouseHoldUses) {
    UsesModul = HouseHoldUses->UsesModul;
    HouseHoldUses->ClearExtAppliances();
  }
  // A system of another type or without a positive voltage leaves the former battery voltage in
  // place.
  if (aSystem.Kind == stBattery && aSystem.VNomBatt > 0) VNomBattLoad = aSystem.VNomBatt;
  if (NeedsYear() < 1) LoadType = ltUnlimited;
  if (LoadType == ltHourlyFile && !IsValidUserneeds()) LoadType = ltUnlimited;
  if (LoadType == ltUnlimited) {
    // With an unlimited load the system's option against grid injection is removed. The flags are
    // reached through a pointer into the caller's system, and a null one skips this.
    if (aSystem.SystemCalcul != nullptr) *aSystem.SystemCalcul &= ~(1u << kSystemBitNoGridInjection);
    UsesModul = umYearly;
  }
  // The months stay for a monthly load and under seasonal or monthly modulation; the hourly series
  // below stay only for the two profile kinds.
  if (LoadType != ltMonthly && UsesModul != umSeasonal && UsesModul != umMonthly) ValMens.clear();
  if (LoadType == ltDailyProfile || LoadType == ltProbability)
    ValHoraire.CleanBuffers(UsesModul);
  else
    ValHoraire.Clear();
}

// Makes sure there is a household block. A household load keeps its own, with the external channel
// set to zero; any other kind gets twelve months of appliances carrying the same mean daily energy
// as the load.
void TUserNeeds::LoadUtilDomJour() {
  if (!HouseHoldUses) HouseHoldUses = std::make_unique<THouseHoldUses>();
  HouseHoldUses->SgnLat = Sgnlat();
  if (LoadType == ltHouseHold) {
    for (int i = 1; i <= 12; ++i) HouseHoldUses->HouseAppls[static_cast<size_t>(i)]->NApp[kChannelExternal] = 0;
    // Keeps bits 0 to 8 and drops those above before adding the household bit.
    Calcul = (Calcul & 0x1FFu) | (1u << kLoadBitHousehold);
    return;
  }
  // The block made for another kind is not announced, so the tag list does not write it with the
  // load.
  Calcul &= ~(1u << kLoadBitHousehold);
  HouseHoldUses->UsesModul = umMonthly;
  for (int m = 1; m <= 12; ++m) {
    // Mean day of the month in MJ. A constant load of 1 kW gives 2678.4 MJ in January, and divided
    // by 31 that is 86.4 MJ a day.
    const double e = NeedsMonth(MakeTDate(90, m, 1, 0, 0, 0), uiMJ_d) / NeedsMonthDays(m);
    THouseAppliances& a = *HouseHoldUses->HouseAppls[static_cast<size_t>(m)];
    a.SetValeurJour(e);
    a.NWorkingDays = 7;
  }
}

// ---- Hourly load model ----

int TUserNeeds::SeriesOfDate(const TDate& d) const {
  switch (UsesModul) {
    case umYearly: return 1;
    case umSeasonal: return NeedsSeasonOfMonth(d.Month, Sgnlat());
    case umMonthly: return LoadType == ltDailyProfile ? 1 : d.Month;
    // With NJourSem at 5, days numbered 6 and 7 take the second series and the others the first.
    case umWeekly: return TDateDayOfWeek(d) > NJourSem ? 2 : 1;
    default: return 0;
  }
}

// Draws a power at random following the class weights: slots 0 to 11 hold the weights, 13 their
// sum, 14 the class width in kW. With weights 25 and 75, a sum of 100 and a draw of 40, the second
// class is hit at (40 - 25) / 75 = 0.2; a width of 0.5 kW gives 1.2 x 0.5 = 0.6 kW, or 2.16 MJ in
// the hour. Two calls for the same hour give different values.
double TUserNeeds::ProbabilityDraw(int aSerie) const {
  const std::vector<double>* s = ValHoraire.Series(aSerie);
  if (s == nullptr || s->size() < 15 || (*s)[13] <= 1e-9) return 0;
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const double r = u(ThreadRandomEngine()) * (*s)[13];
  double c = 0;
  int i = 1;
  for (; i <= 12; ++i) {
    // Stopping at class 12 keeps the index inside the weights when rounding leaves the draw just
    // above their running sum.
    if (c + (*s)[static_cast<size_t>(i - 1)] > r || i == 12) break;
    c += (*s)[static_cast<size_t>(i - 1)];
  }
  const double p = (*s)[static_cast<size_t>(i - 1)];
  const double f = p < 1e-9 ? 0.0 : (r - c) / p;
  return (i - 1 + f) * (*s)[14] * 3.6;
}

// Energy of one hour in MJ, the base of the other queries; for water needs it is a 24th of the
// day's flow. A kind whose data is missing gives 0.
double TUserNeeds::NeedsHour(const TDate& d) const {
  const int m = d.Month;
  switch (LoadType) {
    case ltUnlimited: return kUnlimitedHour;
    case ltConstant: return ChargeCte * 3.6;
    case ltMonthly:
      // The month is spread evenly over its hours: 744 MJ in January makes 1 MJ an hour.
      return ValMens.size() >= 12 && m >= 1 && m <= 12 ? ValMens[static_cast<size_t>(m - 1)] / (NeedsMonthDays(m) * 24.0) : 0.0;
    case ltDailyProfile: {
      const int s = SeriesOfDate(d);
      double v = ValHoraire.ValueH(s, d.Hour);
      if (UsesModul == umMonthly && ValMens.size() >= 12) {
        const double t = ValHoraire.ValueH(s, 24);
        // The profile is scaled so that its days add up to the month. With a profile total of 10
        // and 620 MJ in January, an hour of 1 becomes 1 x 620 / (10 x 31) = 2 MJ. CalculSommes
        // raises an empty profile's total to 0.01, which does not pass this test.
        if (t > 0.01) v = v * ValMens[static_cast<size_t>(m - 1)] / (t * NeedsMonthDays(m));
      }
      return v;
    }
    case ltProbability: {
      // The hour's series follows the modulation (season, week-end), as its monthly energies do; series 1
      // stands in where the modulation has no series of its own.
      int s = UsesModul == umSeasonal || UsesModul == umWeekly ? SeriesOfDate(d) : 1;
      const std::vector<double>* v = ValHoraire.Series(s);
      if (v == nullptr || v->size() < 15) s = 1;
      return ProbabilityDraw(s);
    }
    case ltHouseHold: return HouseHoldUses ? HouseHoldUses->ValeurH(d, false) : 0.0;
    case ltHourlyFile: return HourlyLoad ? HourlyLoad->ValueHour(d) : 0.0;
    case ltWaterNeeds: return WaterUse ? WaterUse->FlowValJour(d) / 24 : 0.0;
    default: return 0;
  }
}

double TUserNeeds::NeedsDay(const TDate& aDate, tUnitIdent aUnits) const {
  const int m = aDate.Month;
  double v = 0;
  switch (LoadType) {
    case ltUnlimited: v = kUnlimitedHour * 24; break;
    // 24 hours at 3.6 MJ per kWh, so 1 kW makes 86.4 MJ a day.
    case ltConstant: v = ChargeCte * 86.4; break;
    case ltMonthly: v = ValMens.size() >= 12 ? ValMens[static_cast<size_t>(m - 1)] / NeedsMonthDays(m) : 0.0; break;
    case ltHouseHold: v = HouseHoldUses ? HouseHoldUses->ValeurJ(aDate, false) : 0.0; break;
    default: {
      // Works on a copy and runs through the 24 hours, whatever hour the given date holds. For a
      // probability load these are new draws, so the day changes from call to call.
      TDate d = aDate;
      for (int h = 0; h < 24; ++h) {
        d.Hour = static_cast<uint8_t>(h);
        v += NeedsHour(d);
      }
    }
  }
  return v / DayUnitFactor(aUnits);
}

// Reads the total kept in the series itself, in slot 12 for a probability series and 24 for a
// profile. It is only as fresh as the last CalculSommes.
double TUserNeeds::DailyOfSeries(int n) const {
  return ValHoraire.ValueH(n, LoadType == ltProbability ? 12 : 24);
}

// Profile loads use stored daily totals times the length of the month, without going through the
// hours. A probability load thus gives a steady expected energy here, while its hours and days are
// random.
double TUserNeeds::NeedsMonth(const TDate& aDate, tUnitIdent aUnits) const {
  const int m = aDate.Month;
  const int dm = NeedsMonthDays(m);
  double v = 0;
  switch (LoadType) {
    // Counts a 30-day month of 720 hours, whatever the month.
    case ltUnlimited: v = kUnlimitedHour * 720; break;
    case ltConstant: v = NeedsHour(aDate) * 24 * dm; break;
    case ltMonthly: v = ValMens.size() >= 12 ? ValMens[static_cast<size_t>(m - 1)] : 0.0; break;
    case ltDailyProfile:
    case ltProbability:
      switch (UsesModul) {
        case umYearly: v = DailyOfSeries(1) * dm; break;
        case umSeasonal: v = DailyOfSeries(NeedsSeasonOfMonth(m, Sgnlat())) * dm; break;
        case umMonthly: v = ValMens.size() >= 12 ? ValMens[static_cast<size_t>(m - 1)] : 0.0; break;
        // Weighted mean of the two kinds of day, not a count of the week-ends in the calendar.
        // With five days at 10 and two at 17, a 30-day month gives (50 + 34) x 30 / 7 = 360.
        case umWeekly: v = (NJourSem * DailyOfSeries(1) + (7 - NJourSem) * DailyOfSeries(2)) * dm / 7.0; break;
        default: v = 0;
      }
      break;
    case ltHouseHold:
    case ltHourlyFile:
      if (LoadType == ltHouseHold && !HouseHoldUses) break;
      {
        TDate d = aDate;
        for (int day = 1; day <= dm; ++day) {
          d.Day = static_cast<uint8_t>(day);
          v += NeedsDay(d, uiMJ_d);
        }
      }
      break;
    default: v = 0;
  }
  return v / DayUnitFactor(aUnits);
}

// Numbers above 12 stand for the whole year, and zero or less gives 0.
double TUserNeeds::NeedsMonthI(int aNoMois) const {
  if (aNoMois <= 0) return 0;
  if (aNoMois > 12) return NeedsYear();
  return NeedsMonth(MakeTDate(90, aNoMois, 1, 0, 0, 0), uiMJ_d);
}

double TUserNeeds::NeedsYear() const {
  // The sum of an unlimited load is 0, although its hours, days and months return a very large
  // energy.
  if (LoadType == ltUnlimited) return 0;
  double s = 0;
  for (int m = 1; m <= 12; ++m) s += NeedsMonth(MakeTDate(90, m, 1, 0, 0, 0), uiMJ_d);
  return s;
}

// Mean daily energy for the period shown on screen. The period number is turned into a month that
// represents it: under seasonal modulation period 1 stands for July in the north and January in
// the south. Under weekly modulation the number picks the series.
double TUserNeeds::NeedsDayAff(int aNoVAff) const {
  int k = 1;
  if (UsesModul == umSeasonal) {
    static constexpr int kNorth[5] = {0, 7, 10, 1, 4}, kSouth[5] = {0, 1, 4, 7, 10};
    k = aNoVAff >= 1 && aNoVAff <= 4 ? (Sgnlat() >= 0 ? kNorth[aNoVAff] : kSouth[aNoVAff]) : 0;
  } else if (UsesModul == umMonthly) {
    k = aNoVAff;
  }
  double v = 0;
  const int dk = k >= 1 && k <= 12 ? NeedsMonthDays(k) : 0;
  if (LoadType == ltMonthly && dk > 0 && ValMens.size() >= 12) {
    v = ValMens[static_cast<size_t>(k - 1)] / dk;
  } else if (LoadType == ltDailyProfile || LoadType == ltProbability) {
    if ((UsesModul == umSeasonal || UsesModul == umMonthly) && dk > 0) v = NeedsMonthI(k) / dk;
    else if (UsesModul == umWeekly) v = DailyOfSeries(aNoVAff);
  } else if (LoadType == ltHouseHold && dk > 0) {
    v = NeedsMonthI(k) / dk;
  }
  // Where no value belongs to the period, the mean day of the year stands in.
  return v == 0 ? NeedsYear() / 365 : v;
}

// Shared by the three statistics below: takes the first day of each month as its sample. An option
// other than 0 is accepted only for a monthly load; otherwise a warning is shown and the callers
// return 0.
bool TUserNeeds::FirstDaysOfMonths(int aOption, tUnitIdent aUnits, const char* aOperation, const char* aText,
                                   std::array<double, 12>& aDays) const {
  if (aOption != 0 && LoadType != ltMonthly) {
    ShowWarning(aText, std::string("TUserNeeds.") + aOperation);
    return false;
  }
  for (int m = 1; m <= 12; ++m) aDays[static_cast<size_t>(m - 1)] = NeedsDay(MakeTDate(90, m, 1, 0, 0, 0), aUnits);
  return true;
}

double TUserNeeds::NeedsDMin(int aOption, tUnitIdent aUnits) const {
  std::array<double, 12> days{};
  if (!FirstDaysOfMonths(aOption, aUnits, "NeedsDMin", "Daily values To be developed", days)) return 0;
  double v = 1e9;
  for (double d : days) v = std::min(v, d);
  return v;
}

double TUserNeeds::NeedsDMax(int aOption, tUnitIdent aUnits) const {
  std::array<double, 12> days{};
  if (!FirstDaysOfMonths(aOption, aUnits, "NeedsDMax", "From days and hour: To be developed", days)) return 0;
  double v = 0;
  for (double d : days) v = std::max(v, d);
  return v;
}

double TUserNeeds::NeedsDMoy(int aOption, tUnitIdent aUnits) const {
  std::array<double, 12> days{};
  if (!FirstDaysOfMonths(aOption, aUnits, "NeedsDMoy", "From days and hour: To be developed", days)) return 0;
  double s = 0;
  for (double d : days) s += d;
  // Each month counts the same, whatever its number of days.
  return s / 12;
}

uint8_t TUserNeeds::NoUnitMens(uint8_t aNoUnit) const {
  switch (LoadType) {
    case ltConstant:
    case ltMonthly: return aNoUnit;
    case ltDailyProfile:
    case ltProbability: return aNoUnit == 4 ? 12 : 22;
    default: return 22;
  }
}

// Adds up whole steps from the start date, days for type 2 and months for type 3; other types are
// brought to the nearer of the two. A monthly load is stepped by month in any case.
double TUserNeeds::NeedsBetween(int aTypeV, const TDate& aDateDeb, const TDate& aDateFin) const {
  int typeV = std::clamp(aTypeV, 2, 3);
  if (LoadType == ltMonthly) typeV = 3;
  if (LoadType == ltUnlimited) return 0;
  if (LoadType == ltConstant) {
    TDate d = aDateDeb;
    int hours = 0;
    // Hours are counted up to the end date without including it, so from midnight to the next
    // midnight makes 24. The cap ends the loop if the end lies extremely far away.
    while (CompareTDate(d, aDateFin, 5) < 0 && hours < 1000000) {
      NextHour(d);
      ++hours;
    }
    return ChargeCte * hours * 3.6;
  }
  TDate d = aDateDeb;
  double s = 0;
  // The last step is counted in full when its date does not pass the end: from 1 January at 0 h to
  // 31 December at 23 h by month makes twelve whole months.
  while (CompareTDate(d, aDateFin, 5) <= 0) {
    if (typeV == 2) {
      s += NeedsDay(d, uiMJ_d);
      NextDay(d);
    } else {
      s += NeedsMonth(d, uiMJ_d);
      NextMonth(d);
    }
  }
  return s;
}

// Highest power in kW. The kinds without a shortcut are searched hour by hour over 8760 hours, so
// the result for a probability load depends on the draws of that search.
double TUserNeeds::PLoadMax() const {
  switch (LoadType) {
    case ltConstant: return ChargeCte;
    case ltMonthly: {
      if (ValMens.size() < 12) return 0;
      // 2592 is 720 hours times 3.6, which turns a 30-day month in MJ into a mean power: 2592 MJ
      // gives 1 kW. Only the first twelve values are searched, as the slot after them holds the
      // year.
      return *std::max_element(ValMens.begin(), ValMens.begin() + 12) / 2592;
    }
    case ltHouseHold: {
      if (!HouseHoldUses) return 0;
      double m = 0;
      const int n = HouseHoldUses->NHouseAppls();
      for (int i = 1; i <= n; ++i) m = std::max(m, HouseHoldUses->HouseAppls[static_cast<size_t>(i)]->PowerDayMax());
      return m / 1000;
    }
    default: {
      TDate d = MakeTDate(90, 1, 1, 0, 0, 0);
      double m = 0;
      for (int h = 0; h < 8760; ++h, NextHour(d)) m = std::max(m, NeedsHour(d));
      return m / 3.6;
    }
  }
}

// Lowest power in kW; for household and hour-by-hour kinds only the hours from aHourMin to
// aHourMax count, both included. Missing months or household give 1000000, a figure larger than
// ordinary loads, so a caller taking a minimum is not misled by a zero.
double TUserNeeds::PLoadMin(int aHourMin, int aHourMax) const {
  switch (LoadType) {
    case ltConstant: return ChargeCte;
    case ltMonthly:
      if (ValMens.size() < 12) return 1000000;
      return *std::min_element(ValMens.begin(), ValMens.begin() + 12) / 2592;
    case ltHouseHold: {
      if (!HouseHoldUses) return 1000000;
      double m = 1000000;
      for (int i = 1; i <= 12; ++i)
        for (int h = aHourMin; h <= std::max(aHourMin, aHourMax); ++h)
          m = std::min(m, HouseHoldUses->HouseAppls[static_cast<size_t>(i)]->EnerDayTot(h, h));
      return m / 1000;
    }
    default: {
      TDate d = MakeTDate(90, 1, 1, 0, 0, 0);
      double m = 1000000;
      for (int h = 0; h < 8760; ++h, NextHour(d))
        if (d.Hour >= aHourMin && d.Hour <= aHourMax) m = std::min(m, NeedsHour(d));
      return m / 3.6;
    }
  }
}

// Scales the first series to a wanted daily energy: the mean day of the month for a
// monthly-normalized profile, or aValeurJ for a household. If the hours add up to 20 and January
// holds 310 MJ, the target is 10 and each value is halved. A target of zero changes nothing.
void TUserNeeds::RenormJour(int aMois, double aValeurJ) {
  double target = 0;
  if (LoadType == ltDailyProfile && UsesModul == umMonthly && aMois > 0 && aMois <= 12 && ValMens.size() >= 12)
    target = ValMens[static_cast<size_t>(aMois - 1)] / NeedsMonthDays(aMois);
  else if (LoadType == ltHouseHold)
    target = aValeurJ;
  if (target <= 1e-9) return;
  std::vector<double>& s = ValHoraire.GetSeries(1);
  double a = 0;
  for (int h = 0; h < 24; ++h) a += s[static_cast<size_t>(h)];
  // The floor on the sum avoids a division by zero; a profile of zeros stays at zero.
  const double k = std::max(target, 0.001) / std::max(a, 0.001);
  // The loop takes in the total in slot 24 as well, which keeps it in step with the hours.
  for (double& v : s) v *= k;
}

// Brings the twelve percentages to a sum of 100 while leaving class aNoVFixe as typed; 0 fixes
// none. With the fixed class at 40 and the others adding up to 30, these must reach 60 and are
// doubled.
void TUserNeeds::RenormProb(int aNoVal, int aNoVFixe) {
  // Looked at before it is handed out: handing out an empty series would give it 25 zeros first.
  const std::vector<double>* stored = ValHoraire.Series(aNoVal);
  if (LoadType != ltProbability || stored == nullptr || stored->empty()) return;
  std::vector<double>& s = ValHoraire.GetSeries(aNoVal);
  if (s.size() < 15) s.resize(15, 0.0);
  double a = 0;
  for (int i = 0; i < 12; ++i) a += s[static_cast<size_t>(i)];
  double b = 100;
  const bool fixed = aNoVFixe >= 1 && aNoVFixe <= 12;
  if (fixed) {
    a -= s[static_cast<size_t>(aNoVFixe - 1)];
    b = 100 - s[static_cast<size_t>(aNoVFixe - 1)];
  }
  // When the other classes are practically empty there is nothing to scale and they stay as they
  // are. Slot 13 then receives the true sum, which need not be 100.
  if (a > 0.001)
    for (int i = 1; i <= 12; ++i)
      if (i != aNoVFixe) s[static_cast<size_t>(i - 1)] *= b / a;
  double t = 0;
  for (int i = 0; i < 12; ++i) t += s[static_cast<size_t>(i)];
  s[13] = t;
}

// Mean power in kW, each class counting at its middle. With everything in class 2 and a step of
// 0.5 kW this gives 1.5 x 0.5 = 0.75 kW.
double TUserNeeds::MoyenneProb(int aNoVal) const {
  const std::vector<double>* s = ValHoraire.Series(aNoVal);
  if (s == nullptr || s->size() < 15) return 0;
  double m = 0;
  for (int i = 1; i <= 12; ++i) m += (*s)[static_cast<size_t>(i - 1)] * (*s)[14] * (i - 0.5);
  return m / 100;
}

// Refreshes the totals that other methods read directly: slot 12 of the months, slot 24 of a
// profile, slots 12 and 13 of a probability series. It loops over NValHoraire series, so that
// count must be right before the call.
void TUserNeeds::CalculSommes() {
  if (!ValMens.empty()) {
    if (ValMens.size() < 13) ValMens.resize(13, 0.0);
    double sum = 0, mx = 0;
    for (int i = 0; i < 12; ++i) sum += ValMens[static_cast<size_t>(i)], mx = std::max(mx, ValMens[static_cast<size_t>(i)]);
    if (LoadType >= ltMonthly && LoadType <= ltHourlyFile) {
      ValMens[12] = sum;
      // Mean power over the year: 31536 is 8760 hours times 3.6, so a yearly 31536 MJ gives 1 kW.
      // The range tested above leaves out the constant load, whose typed power must not be
      // overwritten.
      ChargeCte = sum / 31536;
    } else if (LoadType == ltWaterNeeds || LoadType == ltWaterHead) {
      // For water kinds the thirteenth value is the mean of the months, not their sum.
      ValMens[12] = sum / 12;
      ChargeCte = ValMens[12];
    }
    MaxValMens = mx;
  }
  SumValHor = MaxValHor = 0;
  for (int n = 1; n <= NValHoraire && n <= 4; ++n) {
    if (LoadType == ltDailyProfile || LoadType == ltHouseHold) {
      std::vector<double>& s = ValHoraire.GetSeries(n);
      double t = 0, mx = 0;
      for (int h = 0; h < 24; ++h) t += s[static_cast<size_t>(h)], mx = std::max(mx, s[static_cast<size_t>(h)]);
      // The total is kept at 0.01 or more, so it can serve as a divisor even for an empty profile.
      s[24] = std::max(t, 0.01);
      SumValHor += s[24];
      MaxValHor = std::max(MaxValHor, mx);
    } else if (LoadType == ltProbability) {
      // The percentages must add up to 100 before the energy is worked out from them, and this
      // also refreshes slot 13 for the random draw.
      RenormProb(n, 0);
      std::vector<double>& s = ValHoraire.GetSeries(n);
      if (s.size() < 15) s.resize(15, 0.0);
      double e = 0;
      for (int i = 1; i <= 12; ++i) e += (i - 0.5) * s[14] * s[static_cast<size_t>(i - 1)];
      // The sum is in kW times percent; 86.4 turns kW into MJ a day and 100 removes the percent.
      // All in class 2 with a step of 0.5 kW gives 75, hence 64.8 MJ a day.
      s[12] = e * 86.4 / 100;
      SumValHor += s[12];
      // Top of the twelfth class as an hourly energy: 12 x 3.6 = 43.2, so a step of 0.5 kW reaches
      // 6 kW, or 21.6 MJ.
      MaxValHor = std::max(MaxValHor, s[14] * 43.2);
    }
  }
}

double TUserNeeds::NightRatio() const {
  // Each hour counts with its own energy: a load that runs by day only has no night share, whatever its daily
  // total.
  TDate d = MakeTDate(80, 1, 1, 0, 0, 0);
  double night = 0, day = 0;
  std::array<std::pair<int, int>, 13> sun{};
  // Asked once per month instead of at each of the 8760 hours. Without a context the sun rises at
  // 6 and sets at 18 all year.
  for (int m = 1; m <= 12; ++m) sun[static_cast<size_t>(m)] = fContext ? fContext->SunriseSunset(m) : std::pair<int, int>{6, 18};
  for (int h = 0; h < 8760; ++h, NextHour(d)) {
    const auto [rise, set] = sun[static_cast<size_t>(d.Month)];
    const double e = NeedsHour(d);
    // The sunrise hour counts as night and the sunset hour as day. With 6 and 18, hours 7 to 18
    // are day, so a constant load splits in two equal halves.
    if (d.Hour <= rise || d.Hour > set) night += e;
    else day += e;
  }
  return day > 0.001 ? night / (day + night) : 0.0;
}

// Multiplies each hour of the file so that the reference period reaches fYearlySum, in kWh. If the
// file holds 2000 kWh a year and 3000 are wanted, the factor is 1.5. Running it again with the
// same settings gives a factor of 1.
void TUserNeeds::RenormHourlyFile() {
  if (!HourlyLoad || !HourlyLoad->ParSimulH) return;
  TVarSimul& v = *HourlyLoad->ParSimulH;
  v.AccumAllData();
  // With a month chosen, fYearlySum is the energy wanted for that month, and the rest of the year
  // follows by the same factor.
  const int month = fRenormMonth == moYear || fRenormMonth == moNone ? 14 : static_cast<int>(fRenormMonth);
  const double ref = v.GetValMonth(month) / 3.6;
  // A reference period without energy cannot be scaled, so the values stay as they are.
  if (ref <= 1e-9) return;
  const double k = fYearlySum / ref;
  for (int i = 1; i <= v.NValHor; ++i) v.MultValHorSingle(i, k);
  // The accumulated sums still belong to the values before scaling and have to be made again.
  v.AccumAllData();
}

bool TUserNeeds::isValidHourlyFile() const {
  if (!HourlyLoad || !HourlyLoad->ParSimulH) return false;
  TVarSimul& v = *HourlyLoad->ParSimulH;
  v.SetValMinMax();
  // 0.0036 MJ is one watt-hour, so the file counts as valid when its highest hour reaches at least
  // 1 W on average.
  return v.GetValHMax() / 0.0036 >= 1;
}

// Rescales only when the option goes from off to on. Switching it off does not bring back the
// former values; they return when the file is read again.
void TUserNeeds::SetRenormYear(bool aValue) {
  if (aValue && !fRenormalizeYear) {
    fRenormalizeYear = true;
    RenormHourlyFile();
  }
  fRenormalizeYear = aValue;
}

// The sum is stored even while rescaling is off, and is then applied when the option is switched
// on.
void TUserNeeds::SetYearlySum(double aValue) {
  fYearlySum = aValue;
  if (fRenormalizeYear) RenormHourlyFile();
}

// The wanted energy stays the same but now applies to another period, so the whole file takes a
// new factor.
void TUserNeeds::SetRenormMonth(tMonth aValue) {
  if (aValue == fRenormMonth) return;
  fRenormMonth = aValue;
  if (fRenormalizeYear) RenormHourlyFile();
}

// Needs HourlyLoad to exist, since it is used without a test.
tErrorRec TUserNeeds::ReadFromFile() {
  HourlyLoad->DataState = 0;
  tErrorRec rec = HourlyLoad->ReadFromFile();
  // The values just read are those of the file, so a requested rescaling has to be applied to them
  // again.
  if (rec.HasNoFatalError() && fRenormalizeYear) {
    RenormHourlyFile();
  } else {
    fYearlySum = HourlyLoad->YearlySum();
    fRenormMonth = moYear;
  }
  return rec;
}

tErrorRec TUserNeeds::SimulInitialisations() {
  tErrorRec rec;
  if (isUserNeedsDefined()) SetModifBit(kModifFileImage);
  // StoreMode 1: the user's file, copied into the workspace, is the load's source and is read at each run.
  if (LoadType == ltHourlyFile && HourlyLoad && HourlyLoad->StoreMode == 1) {
    rec = ReadFromFile();  // rescaled there as its settings ask
  }
  return rec;
}

// ---- Checks ----

bool TUserNeeds::IsValidUserneeds() const {
  switch (LoadType) {
    case ltUnlimited: return false;
    case ltHouseHold:
      if (!HouseHoldUses) return false;
      // Only bit 4 of the check's state makes the household invalid; the other bits do not count
      // here. The cast is needed because the check is not a const method.
      return (const_cast<THouseHoldUses&>(*HouseHoldUses).VerifHouseHoldUses(0, ecNone).EState & (1u << 4)) == 0;
    case ltWaterNeeds: return WaterUse && WaterUse->FlowValAn() > 0.01;
    case ltWaterHead: return WaterUse && WaterUse->HeadMoyAn() > 0.001;
    // 8759 is the number of hours NeedsBetween counts from 1 January at 0 h to 31 December at 23
    // h, the period tested for the other energy kinds below.
    case ltConstant: return ChargeCte * 8759 * 3.6 > 0.01;
    default:
      return NeedsBetween(3, MakeTDate(90, 1, 1, 0, 0, 0), MakeTDate(90, 12, 31, 23, 0, 0)) > 0.01;
  }
}

// Reports the first error whose code lies above aErrCodeBeg, so a caller can pass the last code
// seen to look for the next one. The checks must therefore stay in the order of their codes.
// Without a water block the record comes back empty.
tErrorRec TUserNeeds::VerifWaterUse(int32_t aOptions, TErrorCode aErrCodeBeg) const {
  tErrorRec rec;
  if (!WaterUse) return rec;
  const TWaterUse& w = *WaterUse;
  const tErrOptions opts = tErrOptions::FromBits(static_cast<uint32_t>(aOptions));
  auto check = [&](TErrorCode c, bool fails) {
    // Once an error is recorded the later checks have no effect.
    if (rec.IsEmpty() && aErrCodeBeg < c && fails) rec.SetError(c, opts);
  };
  auto sum = [](const auto& a) {
    double s = 0;
    for (double v : a) s += v;
    return s;
  };
  check(efUWT_DefWaterNeeds, w.FlowModul == umNone);
  check(efUWT_DefWaterNeedsYear, w.FlowModul == umYearly && w.FlowAn <= 1e-9);
  check(efUWT_DefWaterNeedsSeas, w.FlowModul == umSeasonal && sum(w.FlowSais) < 1e-9);
  check(efUWT_DefWaterNeedsMonth, w.FlowModul == umMonthly && sum(w.FlowMois) < 1e-9);
  check(efUWT_DefHead, w.HeadModul == umNone);
  check(efUWT_DefHeadYear, w.HeadModul == umYearly && w.HeadAn <= 1e-9);
  check(efUWT_DefHeadSeasonal, w.HeadModul == umSeasonal && sum(w.HeadSais) < 1e-9);
  check(efUWT_DefHeadMonthly, w.HeadModul == umMonthly && sum(w.HeadMois) < 1e-9);
  // Concerns wells only and needs the context. Dividing by 0.0981 turns the head into metres:
  // 4.905 makes 50 m, so a lower level at 60 m reports the error.
  if (rec.IsEmpty() && aErrCodeBeg < efUWT_MaxHead_GT_Depth && fContext && fContext->PmpSystLayout() == plWell &&
      fContext->DynamicLowerLevel() > w.StaticHeadMax() / 0.0981) {
    // The word is added only when the head varies, since a constant yearly head has no separate
    // maximum.
    const std::string a1 = w.HeadModul == umYearly ? std::string() : T("maximum") + " ";
    const std::string a2 = ReStr(fContext->DynamicLowerLevel(), 0, 1) + " " + T("UnitText_Meters");
    rec.SetErrorIfFirst(efUWT_MaxHead_GT_Depth, opts, a1, a2);
  }
  return rec;
}

// Lets an object be created from its pvLoad type alone. A load made this way has no parent or
// context until SetContext is called.
bool RegisterUserNeedsClass() {
  return RegisterObjPVClass(pvLoad, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TUserNeeds>(); });
}

}  // namespace tarvik
