/*
 * Keeps the outages of the grid in two forms: a list of periods, and an hourly series over a
 * generic year where 1 means available and 0 unavailable. A random draw fills the list only;
 * TransferPeriodsToVarsimul then carries it into the hours, which Write and WriteToCSVFile do
 * first in random mode. Reading goes the other way and rebuilds the list from the hours.
 * AvailValue and the monthly counts look at the hours, the overlap tests and duration statistics
 * at the list, so the two agree only after a transfer.
 */
#include "project/system/unavailability.h"

#include <algorithm>
#include <cmath>

#include "project/project/project.h"
#include "project/system/grid_storage.h"
#include "project/system/lcg_random.h"
#include "project/system/system.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/buf_str.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_real.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {
constexpr const char* kHourFormat = "dd/mm/yy hh:nn";
// Uses the same comparison depth, 5, as the overlap test and the sort, so that all three agree on
// which dates are equal.
bool SameMinute(const TDate& a, const TDate& b) { return CompareTDate(a, b, 5) == 0; }
}  // namespace

// ---- TUnavPeriod ----

void TUnavPeriod::Init() {
  // A valid one-hour period, where DateEnd equals DateBeg; GetPeriod returns it for a number
  // outside the list.
  DateBeg = kDefaultDate;
  TDateAddHours(DateBeg, 1);
  Duration = 1;
  Ratio = 0.0;
}

// The end is the start of the last hour covered, not the moment the grid returns: 3 hours from
// 10:00 end at 12:00 and block the hours 10, 11 and 12.
TDate TUnavPeriod::DateEnd() const {
  TDate d = DateBeg;
  TDateAddHours(d, Duration - 1);
  return d;
}

std::string TUnavPeriod::DisplayStr() const {
  return "DateBeg/End = " + DateStr(DateBeg, kHourFormat) + " - " + DateStr(DateEnd(), kHourFormat) +
         ", Duration =" + IntStr(Duration, 4) + ", Ratio = " + ReStrN(Ratio, 2);
}

// ---- TUnavailability ----

TUnavailability::TUnavailability(TObjPV* aParentObj) : TObjPV(pvUnavail, aParentObj) {
  // The series exists from construction on, in single storage over the generic year 1990, so a
  // draw can be transferred without further preparation.
  HourlyVal = std::make_unique<TVarSimul>(nullptr, this, viGrdUnav);
  HourlyVal->StandardInit(1990);
  HourlyVal->SetSingleMode();
  NomF = "Grid_Unavailability";
  const std::string project = CurrentProjectFileName();
  if (!project.empty()) NomF += "_" + project;
  NomF = ChangeExtensionFich(NomF, ".CSV");
}

TUnavailability::~TUnavailability() = default;

std::unique_ptr<TTaggedObject> TUnavailability::NewInstance() const { return std::make_unique<TUnavailability>(); }

// Bit 0 of aOptions means reading. All the tags are then registered, because the mode is itself
// among the values to be read; when writing, only those that belong to the current mode are.
void TUnavailability::SetTagList(int aOptions) {
  TObjPV::SetTagList(aOptions);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  const bool reading = (aOptions & 1) != 0;
  list.AddNew<TTagEnum>("DefMode", &DefMode, ind);
  if (reading || DefMode == udRandom) {
    list.AddNew<TTagReal>("TimeFraction", &TimeFraction, ind, 0, 3, 4);
    list.AddNew<TTagInteger>("NbPeriods", &NbPeriods, ind);
    list.AddNew<TTagInteger>("MinDuration", &MinDuration, ind);
    list.AddNew<TTagInteger>("MaxDuration", &MaxDuration, ind);
    // The stored name ends with a space; the reader matches names trimmed.
    list.AddNew<TTagInteger>("RandomInit ", &RandomInit, ind);
  }
  if (reading || DefMode == udReadFile) {
    // The tag fills an object that must already exist, so it is created here before its address is
    // handed over.
    if (!HourlyParams) HourlyParams = std::make_unique<THourlyParams>(this, viGrdUnav);
    list.AddNew<TTagExistingObject>("HourlyParams", "THourlyParams", HourlyParams.get(), ind);
  }
  if (HourlyVal) list.AddNew<TTagExistingObject>("HourlyVal", "TVarSimul", HourlyVal.get(), ind);
}

tErrorRec TUnavailability::ReadBody(TDOSStr& S) {
  // Not Read: an object held by another (the storage's weak grid) is read through its body alone, and then kept no
  // periods and gave its dialog a draw to redo.
  tErrorRec rec = TObjPV::ReadBody(S);
  if (HourlyVal && HourlyVal->IsValHorWordAssigned() && !HourlyVal->IsValHorSingleAssigned()) {
    // Work on singles, like a fresh draw.
    const int n = HourlyVal->GetNEntries(vaHour);
    // The values are taken out before the storage mode changes, and put back only if the single
    // storage is really there.
    std::vector<double> v(static_cast<size_t>(n));
    for (int h = 1; h <= n; ++h) v[static_cast<size_t>(h - 1)] = HourlyVal->ValueN(h, vaHour);
    HourlyVal->SetSingleMode();
    for (int h = 1; h <= n && HourlyVal->IsValHorSingleAssigned(); ++h) HourlyVal->SetValHorSingle(h, v[static_cast<size_t>(h - 1)]);
  }
  // The values just read become the reference for ParamsChanged, so a freshly read object doesn't
  // ask for a new draw.
  TimeFractionA = TimeFraction;
  NbPeriodsA = NbPeriods;
  MinDurationA = MinDuration;
  MaxDurationA = MaxDuration;
  // The periods have no tag of their own and are recovered from the hours. Two periods that touch,
  // such as 10:00 to 14:00 and 15:00 to 17:00, come back as one of 8 hours.
  TransferVarsimulToPeriods();
  return rec;
}

// In random mode the hours must be refreshed before the base class writes them, since they are the
// only stored trace of the periods.
int TUnavailability::Write(TDOSStr& S) {
  if (DefMode == udRandom) TransferPeriodsToVarsimul();
  return TObjPV::Write(S);
}

void TUnavailability::CopyInst(const TObjPV& ObjSource) {
  const auto* src = dynamic_cast<const TUnavailability*>(&ObjSource);
  if (src == nullptr || src == this) return;
  TObjPV::CopyInst(ObjSource);
  DefMode = src->DefMode;
  TimeFraction = src->TimeFraction;
  NbPeriods = src->NbPeriods;
  MinDuration = src->MinDuration;
  MaxDuration = src->MaxDuration;
  RandomInit = src->RandomInit;
  Periods = src->Periods;
  if (src->HourlyVal) {
    if (!HourlyVal) HourlyVal = std::make_unique<TVarSimul>(nullptr, this, viGrdUnav);
    // The old data are released before the copy, so the series takes over the source's storage
    // from an empty state.
    HourlyVal->FreeData();
    HourlyVal->CopyInst(*src->HourlyVal);
  }
  if (src->DefMode == udReadFile && src->HourlyParams) {
    if (!HourlyParams) HourlyParams = std::make_unique<THourlyParams>(this, viGrdUnav);
    HourlyParams->CopyInst(src->HourlyParams.get());
  }
}

// Adds bits 16 to 20 to the differences found by the base class: mode, time fraction, draw
// parameters, number of periods, hourly values. The draw parameters count only in the modes tested
// below; shifted periods of equal number show up through the hourly values.
uint32_t TUnavailability::IsEqual(const TObjPV& aRefObjPV, uint32_t CalculMask, bool CompareComment) const {
  uint32_t d = TObjPV::IsEqual(aRefObjPV, CalculMask, CompareComment);
  const auto* r = dynamic_cast<const TUnavailability*>(&aRefObjPV);
  if (r == nullptr) return d;
  const bool random = DefMode == udRandom || DefMode == udFile;
  if (DefMode != r->DefMode) d |= 1u << 16;
  if (random && std::fabs(TimeFraction - r->TimeFraction) >= 0.001) d |= 1u << 17;
  if (random && (NbPeriods != r->NbPeriods || MinDuration != r->MinDuration || MaxDuration != r->MaxDuration ||
                 RandomInit != r->RandomInit))
    d |= 1u << 18;
  if (Periods.size() != r->Periods.size()) d |= 1u << 19;
  if (!isEqualHourlyVal(r->HourlyVal.get())) d |= 1u << 20;
  return d;
}

// Compares with the copies taken at the last draw or read. RandomInit takes no part, so a new seed
// alone is not a change.
bool TUnavailability::ParamsChanged() const {
  return std::fabs(TimeFraction - TimeFractionA) > 1e-9 || NbPeriods != NbPeriodsA || MinDuration != MinDurationA ||
         MaxDuration != MaxDurationA;
}

// The owner must be a grid storage or a system, and its own parent a variant of one of the two
// accepted kinds; anything else, including no owner, gives null.
TObjPV* TUnavailability::VCalcul() const {
  const TObjPV* owner = GetParentObj();
  if (dynamic_cast<const TGridStorage*>(owner) == nullptr && dynamic_cast<const TSysteme*>(owner) == nullptr)
    return nullptr;
  TObjPV* v = owner->GetParentObj();
  return v != nullptr && (v->ObjPVType == pvVCalcul || v->ObjPVType == pvVCalculMes) ? v : nullptr;
}

// Zero stands for no series or no storage. HourValue dereferences the series without a test, so a
// positive count must be established here first.
int TUnavailability::NHourValues() const {
  if (!HourlyVal || !(HourlyVal->IsValHorSingleAssigned() || HourlyVal->IsValHorWordAssigned())) return 0;
  return HourlyVal->GetNEntries(vaHour);
}

double TUnavailability::HourValue(int aNoH) const {
  // Values read from a file may come in the coded word storage; drawn ones are singles.
  if (HourlyVal->IsValHorSingleAssigned()) return HourlyVal->GetValHorSingle(aNoH);
  return HourlyVal->ValueN(aNoH, vaHour);
}

// Hours are numbered from 1 and the date's own year is ignored. With a series starting on 1
// January at 00:00, 2 January 05:00 is 29 hours later and gives 30. A date before the start gives
// zero or less, so callers clamp or check the range.
int TUnavailability::HourIndex(const TDate& aDate) const {
  TDate d = aDate;
  d.Year = HourlyVal->DateDebut.Year;
  // 29 February of a leap year has no hour in a generic year without it: taken as the 28th, rather than as an
  // invalid date whose hour count would fall outside the year.
  if (d.Month == 2 && d.Day > MonthLength(d.Year, 2)) d.Day = static_cast<uint8_t>(MonthLength(d.Year, 2));
  return TDateHourDiff(d, HourlyVal->DateDebut) + 1;
}

// Without hourly values the grid counts as available. A fractional value counts as available above
// 0.5, whereas TransferVarsimulToPeriods opens a period at 0.99 or below.
bool TUnavailability::AvailValue(const TDate& aDate) const {
  const int n = NHourValues();
  if (n == 0) return true;
  const int h = std::clamp(HourIndex(aDate), 1, n);
  return HourValue(h) > 0.5;
}

bool TUnavailability::IsValidHourlyVal() const {
  const int n = NHourValues();
  if (n == 0) return false;
  int avail = 0;
  for (int i = 1; i <= n; ++i)
    if (HourValue(i) > 0.5) ++avail;
  // For a year of 8760 hours, the upper limit asks for at least 10 unavailable hours.
  return avail > 10 && avail <= 8750;
}

TUnavPeriod TUnavailability::GetPeriod(int aNoPeriod) const {
  if (aNoPeriod >= 1 && aNoPeriod <= PeriodCount()) return Periods[static_cast<size_t>(aNoPeriod - 1)];
  TUnavPeriod p;
  p.Init();
  return p;
}

// A number outside 1 to PeriodCount is ignored. The list is not sorted again and the hours are not
// updated here.
void TUnavailability::SetPeriod(int aNoPeriod, const TUnavPeriod& aPeriod) {
  if (aNoPeriod >= 1 && aNoPeriod <= PeriodCount()) Periods[static_cast<size_t>(aNoPeriod - 1)] = aPeriod;
}

// A negative month sums the durations in the list, counting overlapping hours twice; 0 counts the
// whole hourly series, and 1 to 12 a single month of it. Only exact zeros count there, not
// fractions.
int TUnavailability::NHoursUnavail(int aNoMonth) const {
  if (aNoMonth < 0) {
    int s = 0;
    for (const TUnavPeriod& p : Periods) s += p.Duration;
    return s;
  }
  const int n = NHourValues();
  int count = 0;
  TDate d = n > 0 ? HourlyVal->DateDebut : kDefaultDate;
  for (int i = 1; i <= n; ++i, TDateAddHours(d, 1)) {
    if (aNoMonth > 0) {
      // The loop header advances the date along with the hour, so skipping keeps them in step; the
      // early exit below relies on months in ascending order.
      if (d.Month < aNoMonth) continue;
      if (d.Month > aNoMonth) break;
    }
    if (HourValue(i) == 0.0) ++count;
  }
  return count;
}

double TUnavailability::NHoursUnavAver() const {
  return Periods.empty() ? 0.0 : static_cast<double>(NHoursUnavail(-1)) / static_cast<double>(Periods.size());
}

// An empty list leaves the starting value 1000, unlike NHoursUnavMax, which then gives 0.
int TUnavailability::NHoursUnavMin() const {
  int m = 1000;
  for (const TUnavPeriod& p : Periods) m = std::min(m, p.Duration);
  return m;
}

int TUnavailability::NHoursUnavMax() const {
  int m = 0;
  for (const TUnavPeriod& p : Periods) m = std::max(m, p.Duration);
  return m;
}

bool TUnavailability::isEqualHourlyVal(const TVarSimul* aHourlyVal) const {
  if ((HourlyVal == nullptr) != (aHourlyVal == nullptr)) return false;
  if (HourlyVal == nullptr) return true;
  const int n = NHourValues();
  // A grid unavailability holds its values as singles (a draw makes them so, reading turns coded words into them):
  // a reference holding none has no hourly values to compare.
  const int m = aHourlyVal->IsValHorSingleAssigned() ? aHourlyVal->GetNEntries(vaHour) : 0;
  if (n != m) return false;
  for (int i = 1; i <= n; ++i)
    if (std::fabs(HourValue(i) - aHourlyVal->GetValHorSingle(i)) > 0.01) return false;
  return true;
}

// Returns the number, from 1, of the first period sharing an hour with aPeriod, or 0. Both ends
// are inclusive: a period covering 10:00 to 12:00 meets one starting at 12:00, but not one
// starting at 13:00.
int TUnavailability::OverlappingPeriod(const TUnavPeriod& aPeriod) const {
  auto within = [](const TDate& x, const TDate& a, const TDate& b) {
    return CompareTDate(x, a, 5) >= 0 && CompareTDate(x, b, 5) <= 0;
  };
  const TDate ab = aPeriod.DateBeg, ae = aPeriod.DateEnd();
  for (int i = 0; i < PeriodCount(); ++i) {
    const TUnavPeriod& q = Periods[static_cast<size_t>(i)];
    // The tested period may itself be in the list, as in CheckOverlappings; an entry with the same
    // start and duration is therefore passed over.
    if (SameMinute(q.DateBeg, ab) && q.Duration == aPeriod.Duration) continue;
    const TDate qb = q.DateBeg, qe = q.DateEnd();
    // Testing the ends both ways also catches a period that wholly encloses the other.
    if (within(ab, qb, qe) || within(ae, qb, qe) || within(qb, ab, ae) || within(qe, ab, ae)) return i + 1;
  }
  return 0;
}

std::string TUnavailability::CheckOverlappings() const {
  // Starting at 2 still covers every pair, since each later period is compared with the whole
  // list, the first included.
  for (int i = 2; i <= PeriodCount(); ++i) {
    const int k = OverlappingPeriod(Periods[static_cast<size_t>(i - 1)]);
    if (k != 0) return T("PeriodXXIsOverlappingPeriodYY", {std::to_string(k), std::to_string(i)});
  }
  return {};
}

// A non-zero RandomInit repeats the same draw; zero seeds from the clock. TimeFraction does not
// influence the draw, and the hourly series is left as it was until the next transfer.
void TUnavailability::SetRandomPeriods() {
  Periods.clear();
  TLcgRandom rnd = RandomInit != 0 ? TLcgRandom(static_cast<uint32_t>(RandomInit)) : TLcgRandom::FromClock();
  // Both limits can be drawn: 2 to 5 hours gives a span of 4, hence 2 plus 0 to 3. A maximum below
  // the minimum gives a span of 1, so every period gets MinDuration.
  const int span = std::max(1, MaxDuration - MinDuration + 1);
  for (int n = 0; n < NbPeriods; ++n) {
    TUnavPeriod cand;
    // After 200 failed attempts the last candidate is kept, which bounds the time spent on a
    // crowded year; CheckOverlappings can then still report a conflict.
    for (int attempt = 1; attempt <= 200; ++attempt) {
      TDate d = kDefaultDate;
      d.Year = 90;
      // Day, hour and duration consume the random sequence in this order; changing it would change
      // the periods obtained from a given seed.
      d = TDateFromDayOfYear(d, static_cast<int>(rnd.Below(365)) + 1);
      d.Hour = static_cast<uint8_t>(rnd.Below(23));
      d.Minute = d.Second = 0;
      cand.DateBeg = d;
      cand.Duration = MinDuration + static_cast<int32_t>(rnd.Below(static_cast<uint32_t>(span)));
      cand.Ratio = 0.0;
      if (OverlappingPeriod(cand) == 0) break;
    }
    Periods.push_back(cand);
  }
  SortPeriods();
  DefMode = udRandom;
  TimeFractionA = TimeFraction;
  NbPeriodsA = NbPeriods;
  MinDurationA = MinDuration;
  MaxDurationA = MaxDuration;
}

void TUnavailability::SortPeriods() {
  const int n = PeriodCount();
  if (n < 2) return;
  int gap = n;
  bool exchanged;
  // The gap halves at each pass, for 10 periods 5, 2, then 1, and passes at 1 repeat until nothing
  // moves. Whole periods are swapped, so each duration stays with its start.
  do {
    gap = std::max(gap / 2, 1);
    exchanged = false;
    for (int i = 0; i + gap < n; ++i) {
      if (CompareTDate(Periods[static_cast<size_t>(i)].DateBeg, Periods[static_cast<size_t>(i + gap)].DateBeg, 5) > 0) {
        std::swap(Periods[static_cast<size_t>(i)], Periods[static_cast<size_t>(i + gap)]);
        exchanged = true;
      }
    }
  } while (gap > 1 || exchanged);
}

void TUnavailability::TransferPeriodsToVarsimul() {
  if (DefMode != udRandom || !HourlyVal) return;
  if (!HourlyVal->IsValHorSingleAssigned()) {
    HourlyVal->StandardInit(1990);
    HourlyVal->SetSingleMode();
  }
  const int n = NHourValues();
  // Every hour is first set back to available, otherwise periods since removed or moved would
  // leave their zeros behind.
  for (int i = 1; i <= n; ++i) HourlyVal->SetValHorSingle(i, 1.0);
  for (const TUnavPeriod& p : Periods) {
    const int h0 = HourIndex(p.DateBeg);
    for (int k = 1; k <= p.Duration; ++k) {
      const int h = h0 + k - 1;
      // A period that runs past the end of the generic year is cut there.
      if (h >= 1 && h <= n) {
        // A start on 31 December at 22:00 is hour 8759 of 8760: of 5 hours, two are set here and
        // the other three each raise the warning below. Ratio is not carried over; the hour
        // becomes a plain 0.
        HourlyVal->SetValHorSingle(h, 0.0);
      } else {
        (void)ShowWarning("lNoHBegP = " + std::to_string(h0) + "\r\nlNoHour = " + std::to_string(k) +
                              "\r\nlNoHYear = " + std::to_string(h) + "\r\nlDateBegP = " + DateStr(p.DateBeg, kHourFormat),
                          "TUnavailability.TransferPeriodsToVarsimul");
      }
    }
  }
}

// Each unbroken run of hours at 0.99 or below becomes one period: values 1, 0, 0, 1, 0 give one of
// 2 hours from hour 2 and one of 1 hour from hour 5. In other modes the list is left alone.
void TUnavailability::TransferVarsimulToPeriods() {
  if (DefMode != udRandom && DefMode != udReadFile && DefMode != udReadMem) return;
  Periods.clear();
  const int n = NHourValues();
  bool open = false;
  for (int i = 1; i <= n; ++i) {
    const double v = HourValue(i);
    if (v > 0.99) {
      open = false;
    } else if (open) {
      ++Periods.back().Duration;
    } else {
      TUnavPeriod p;
      p.DateBeg = HourlyVal->DateDebut;
      TDateAddHours(p.DateBeg, i - 1);
      p.Duration = 1;
      // Ratio keeps the value of the run's first hour; later hours only lengthen the period.
      p.Ratio = v;
      Periods.push_back(p);
      open = true;
    }
  }
  // A series that is zero almost throughout, such as one never filled, is taken as holding no
  // periods.
  if (Periods.size() == 1 && Periods[0].Duration > 8700) Periods.clear();
}

tErrorRec TUnavailability::WriteToCSVFile(const std::string& aFileName) {
  tErrorRec rec;
  const char sep = HourlyParams ? HourlyParams->fCSVCar : ';';
  // The name is checked without its path and before the file is created, so a refused name leaves
  // nothing on disk.
  if (VerifNomFichStrict(NomFichSansChemin(aFileName), "CSV", false) != 0) {
    rec.SetError(efIOF_InvalidFileName, {}, aFileName);
    return rec;
  }
  TBufStr f(aFileName, dosCreate, 1500, 200, false, true, 2);
  if (f.IOError != 0) {
    rec.SetError(f.IOError == 5 ? efIMP_FileAccessDenied : efIOF_Generic_IOError, {}, aFileName);
    f.Abandon();
    return rec;
  }
  const std::string s(1, sep);
  f.WriteLn("#Tarvik " + RuntimeVersion().ToString());
  f.WriteLn("#Standard hourly parameters file, with generic year dates");
  f.WriteLn("#Grid unavailability (GriUnav variable): 1 = available, 0 = unavailable");
  if (!Comment.empty()) f.WriteLn("#" + Comment);
  f.WriteLn("");
  f.WriteLn("Date" + s + "GrdUnav");
  f.WriteLn("Units" + s + "1/0");
  // The rows below come from the hourly series, which must first receive the current periods.
  if (DefMode == udRandom) TransferPeriodsToVarsimul();
  const int n = NHourValues();
  TDate d = n > 0 ? HourlyVal->DateDebut : kDefaultDate;
  const bool monthFirst = ThreadGlobalVars().IsDateUS;
  for (int i = 1; i <= n; ++i, TDateAddHours(d, 1))
    f.WriteLn(DateStr(d, kHourFormat, monthFirst) + s + (HourValue(i) > 0.5 ? "1" : "0"));
  f.Close();
  // IOError is read again after Close, so that a failure during the writing still reaches the
  // caller.
  if (f.IOError != 0) rec.SetError(f.IOError == 5 ? efIMP_FileAccessDenied : efIOF_Generic_IOError, {}, aFileName);
  return rec;
}

// Judges the mode passed in, which may differ from DefMode, and stops at the first error. Outside
// a dialog only the order of the duration limits and the file parameters are checked.
tErrorRec TUnavailability::VerifUnavail(tErrOptions aOptions, tUnavDefMode aDefModeAff) const {
  tErrorRec rec;
  const bool dialog = aOptions.Contains(eoDialog);
  if (dialog && aDefModeAff == udNone) rec.SetError(efUNA_ChooseInputMode);
  if (rec.HasNoErrorOrWarning() && dialog && aDefModeAff == udRandom && TimeFraction < 1e-9)
    rec.SetError(efUNA_DefFraction);
  if (rec.HasNoErrorOrWarning() && aDefModeAff == udRandom && MaxDuration < MinDuration)
    rec.SetError(efUNA_MaxDurGTMinDur);
  if (rec.HasNoErrorOrWarning() && dialog && aDefModeAff == udRandom && Periods.empty())
    rec.SetError(efUNA_DefPeriods);
  if (rec.HasNoErrorOrWarning() && dialog && aDefModeAff == udRandom && ParamsChanged())
    rec.SetError(efUNA_PressRandom);
  if (rec.HasNoErrorOrWarning() && aDefModeAff == udFile && HourlyParams)
    rec = HourlyParams->VerifParams(aOptions.Bits());
  return rec;
}

std::string TUnavailability::DisplayStr(int aOptions) const {
  std::string s;
  if (aOptions & 1) {
    s += "Unavailability: \n";
    // Drops the two-letter prefix of the enumeration name; a name shorter than that would make
    // substr throw.
    s += "DefMode         = " + std::string(EnumName(DefMode)).substr(2) + "\n";
    s += "TimeFraction    = " + ReStrN(TimeFraction, 3) + "\n";
    s += "NbPeriods Req   = " + std::to_string(NbPeriods) + "\n";
    s += "MinDuration req = " + std::to_string(MinDuration) + "\n";
    s += "MaxDuration req = " + std::to_string(MaxDuration) + "\n";
    s += "Periods.Count   = " + std::to_string(PeriodCount()) + "\n";
    // The total from the list and the one from the hours stand side by side, so a transfer still
    // to be done shows as a difference.
    s += "Periods.NUnav   = " + std::to_string(NHoursUnavail(-1)) + "\n";
    s += "HourlyVal.NUnav = " + std::to_string(NHoursUnavail(0)) + "\n";
  }
  auto line = [this](int i) { return IntStr(i, 3) + ": " + GetPeriod(i).DisplayStr() + "\n"; };
  if (aOptions & 2) {
    s += "10 first periods\n";
    for (int i = 1; i <= std::min(10, PeriodCount()); ++i) s += line(i);
  }
  if ((aOptions & 4) != 0) {
    s += "10 last periods\n";
    // With ten periods or fewer only the heading appears, as the first block can already show them
    // all.
    if (PeriodCount() > 10)
      for (int i = PeriodCount() - 9; i <= PeriodCount(); ++i) s += line(i);
  }
  return s;
}

bool RegisterUnavailabilityClass() {
  // The static local makes the registration run once, however often this is called; later calls
  // return the first result.
  static const bool done = RegisterObjPVClass(pvUnavail, []() -> std::unique_ptr<TObjPV> {
    return std::make_unique<TUnavailability>();
  });
  return done;
}


}  // namespace tarvik
