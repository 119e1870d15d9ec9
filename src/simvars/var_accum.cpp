// Accumulation of one variable: preparing its arrays for a period, the running accumulation of a simulation (hour
// into day, day into month, month into year), the rebuild of days, months and year from stored values, sub-hourly
// records, and the raw accessors of the value arrays.
//
// The running accumulation is called once per variable and per hour: it allocates nothing and looks its weight
// variable up through the list's identifier index.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "simvars/var_simul.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {

constexpr int kMaxPeriodHours = 8784;
constexpr int kMinPeriodHours = 20;
constexpr size_t kMonthEntries = 14;  // months 1..13 of the period, 14 the year

bool IsAverage(tVarMode m) { return m == vmAver || m == vmAverNotNull || m == vmCondAver; }

[[noreturn]] void RangeError(const char* what, int n, size_t length) {
  throw std::out_of_range(std::string("TVarSimul.") + what + ": value number " + std::to_string(n) +
                          " outside 1.." + std::to_string(length));
}

template <class T>
T& Entry(std::vector<T>& values, int n, const char* what) {
  if (n < 1 || static_cast<size_t>(n) > values.size()) RangeError(what, n, values.size());
  return values[static_cast<size_t>(n - 1)];
}

template <class T>
const T& Entry(const std::vector<T>& values, int n, const char* what) {
  if (n < 1 || static_cast<size_t>(n) > values.size()) RangeError(what, n, values.size());
  return values[static_cast<size_t>(n - 1)];
}

// Folds a finished shorter period into the longer one being accumulated: averages weighted, a first-of-period
// variable only at the start of the period, a last-of-period variable always, everything else summed.
void FoldPeriod(tVarMode mode, double& target, double value, double weight, bool periodStart) {
  if (IsAverage(mode)) {
    target += value * weight;
  } else if (mode == vmInstDeb) {
    if (periodStart) target = value;
  } else if (mode == vmInstEnd) {
    target = value;
  } else {
    target += value;
  }
}

// Accumulator of one period of the rebuild: value a, sum of weights b, flags.
struct TPeriodAccum {
  double a = 0.0;
  double b = 0.0;
  uint16_t flags = 0;

  void Add(tVarMode mode, double v, double w, bool fromHours) {
    switch (mode) {
      case vmAccum: a += v; break;
      case vmAver:
      case vmCondAver:
        a += w * v;
        b += w;
        break;
      case vmAverNotNull:
        if (fromHours) {
          a += v;
          if (std::fabs(v) > 1e-9) b += 1.0;
        } else {
          a += w * v;
          b += w;
        }
        break;
      case vmInstDeb:
        if (b == 0.0) {
          a = v;
          b = w;
        }
        break;
      case vmInstEnd:
        if (w > 0.0) a = v;
        break;
      default: break;
    }
  }
  double Result(tVarMode mode) const {
    if (mode == vmFlags) return flags;
    if (IsAverage(mode)) return b > 0.0 ? a / b : 0.0;
    return a;
  }
};

// Each day's value from its hours, four days side by side: a day's hours are added in their order, one day after
// the other as before (the same sums to the bit), but the four days' sums do not wait for one another, so the
// latency of an addition is paid once for four. step(acc, k) adds hour k. Days from the first; the last may be
// short (a period ending before midnight); no day beyond nDays.
template <tVarMode kMode, class Step>
void AccumDaysSideBySide(size_t nHor, size_t nDays, float* days, Step step) {
  const size_t full = std::min(nHor / 24, nDays);
  size_t d = 0;
  for (; d + 4 <= full; d += 4) {
    TPeriodAccum acc[4];
    for (size_t h = 0; h < 24; ++h)
      for (size_t j = 0; j < 4; ++j) step(acc[j], 24 * (d + j) + h);
    for (size_t j = 0; j < 4; ++j) days[d + j] = static_cast<float>(acc[j].Result(kMode));
  }
  for (; d < nDays && 24 * d < nHor; ++d) {
    TPeriodAccum acc;
    for (size_t k = 24 * d; k < std::min(24 * d + 24, nHor); ++k) step(acc, k);
    days[d] = static_cast<float>(acc.Result(kMode));
  }
}

}  // namespace

// ---------------------------------------------------------------- preparing a run

tErrorRec TVarSimul::InitSimulData(tStoreMode aStoreMode, tVarAcc aVarAcc) {
  tErrorRec result;
  fStoreMode = aStoreMode;
  VarAcc = aVarAcc;
  if (VarType == tUnitVarType::vtFlags) fStoreMode = smWord;
  TDate beg, end;
  if (ListPeriod(beg, end)) {
    DateDebut = beg;
    DateFin = end;
  }
  ValASim() = ValHSim() = ValDSim() = ValMSim() = 0.0;
  std::string message;
  NValHor = TDateHourDiff(DateFin, DateDebut) + 1;
  if (NValHor < kMinPeriodHours || NValHor > kMaxPeriodHours) {
    message = "Error in the ParentsList's dates \r\nDateBegin = " + DateStr(DateDebut, "dd/mm/yy hh:nn") +
              ", DateEnd = " + DateStr(DateFin, "dd/mm/yy hh:nn") + "\r\n\n";
    DateFin = TDateShift(DateDebut, true, false, 1);
    NValHor = TDateHourDiff(DateFin, DateDebut) + 1;
  }
  // Month lengths come from the dates themselves: the thread's month table is left as the caller set it.
  NValMonth = TDateMonthDiff(DateFin, DateDebut) + 1;
  NValDay = TDateDayDiff(DateFin, DateDebut) + 1;
  if (NValHor < 24 * NValDay) NValHor = 24 * NValDay;

  if (HoldsData()) {
    const bool single = fStoreMode == smSingle || fStoreMode == smSimul;
    if (aVarAcc == vaHour || aVarAcc == vaDay || aVarAcc == vaMonth) {
      if (fStoreMode == smWord || single)
        ValMonth.resize(kMonthEntries, 0.0);
      else if (fStoreMode == smNone)
        message = "StoreMode not defined";
      else
        message = "StoreMode = " + StoreModeToStr(fStoreMode);
    }
    if (aVarAcc == vaHour || aVarAcc == vaDay) {
      if (fStoreMode == smWord) {
        ValDayWord.resize(static_cast<size_t>(NValDay), 0);
        ValDMin = 0.0;
        ValDMax = 65535.0;
      } else if (single) {
        ValDaySingle.resize(static_cast<size_t>(NValDay), 0.0f);
      }
    }
    if (aVarAcc == vaHour) {
      if (fStoreMode == smWord) {
        ValHorWord.resize(static_cast<size_t>(NValHor), 0);
        ValHMin = 0.0;
        ValHMax = 65535.0;
      } else if (single) {
        ValHorSingle.resize(static_cast<size_t>(NValHor), 0.0f);
      }
    }
  }
  if (!message.empty()) result.SetError(efSIM_InitSimulData, {}, VarIdentToStr(VarIdent), message);
  return result;
}

void TVarSimul::RazAccum(tVarAcc aVarAcc) {
  if (aVarAcc == vaNone || aVarAcc == vaHour) {
    std::fill_n(ValHorSingle.begin(), std::min<size_t>(ValHorSingle.size(), std::max(NValHor, 0)), 0.0f);
    std::fill_n(ValHorWord.begin(), std::min<size_t>(ValHorWord.size(), std::max(NValHor, 0)), uint16_t{0});
  }
  if (aVarAcc == vaNone || aVarAcc == vaDay) {
    std::fill_n(ValDaySingle.begin(), std::min<size_t>(ValDaySingle.size(), std::max(NValDay, 0)), 0.0f);
    std::fill_n(ValDayWord.begin(), std::min<size_t>(ValDayWord.size(), std::max(NValDay, 0)), uint16_t{0});
  }
  if (aVarAcc == vaNone || aVarAcc == vaMonth) std::fill(ValMonth.begin(), ValMonth.end(), 0.0);
}

// ---------------------------------------------------------------- running accumulation

void TVarSimul::MoveRunSlots(double* aA, double* aB, double* aH, double* aD, double* aM) {
  double* target[5] = {aA, aB, aH, aD, aM};
  if (aA == nullptr)
    for (size_t k = 0; k < 5; ++k) target[k] = &fOwnSlots[k];
  double* source[5] = {fSlotA, fSlotB, fSlotH, fSlotD, fSlotM};
  // Read them all first: the new cells may be the old ones.
  double values[5];
  for (size_t k = 0; k < 5; ++k) values[k] = *source[k];
  for (size_t k = 0; k < 5; ++k) *target[k] = values[k];
  fSlotA = target[0];
  fSlotB = target[1];
  fSlotH = target[2];
  fSlotD = target[3];
  fSlotM = target[4];
}

const TVarSimul* TVarSimul::RunningWeightVar() const {
  if (VarMode == vmAver || VarMode == vmAverNotNull) return ListVar(viTMeas);
  if (VarMode == vmCondAver) return ListVar(VarAssoc1);
  return nullptr;
}

void TVarSimul::SimulAccum(int NoVal, int NoValAcc, tVarAcc aVarAcc) {
  if (VarMode == vmNone) return;
  SimulAccumWeighted(NoVal, NoValAcc, aVarAcc, RunningWeightVar());
}

void TVarSimul::SimulAccumWeighted(int NoVal, int NoValAcc, tVarAcc aVarAcc, const TVarSimul* weightVar) {
  if (VarMode == vmNone) return;
  // Date of value NoVal, asked only for a first-of-period variable: the list's simulation date, or counted from the
  // start of the period without a list.
  const auto simDate = [&](void (*advance)(TDate&, int)) {
    TDate sim;
    if (!ListDateSim(sim)) {
      sim = DateDebut;
      advance(sim, NoVal - 1);
    }
    return sim;
  };
  switch (aVarAcc) {
    case vaHour:
      FoldPeriod(VarMode, ValDSim(), ValHSim(), weightVar ? weightVar->ValHSim() : 1.0,
                 VarMode == vmInstDeb && simDate(TDateAddHours).Hour == 0);
      if (NoVal >= 1 && static_cast<size_t>(NoVal) <= ValHorSingle.size())
        ValHorSingle[static_cast<size_t>(NoVal - 1)] = static_cast<float>(ValHSim());
      break;
    case vaDay:
      FoldPeriod(VarMode, ValMSim(), ValDSim(), weightVar ? weightVar->ValDSim() : 1.0,
                 VarMode == vmInstDeb && simDate(TDateAddDays).Day == 1);
      break;
    case vaMonth:
      if (ValMonth.empty()) break;
      FoldPeriod(VarMode, Entry(ValMonth, NoValAcc, "SimulAccum"), ValMSim(), weightVar ? weightVar->ValMSim() : 1.0,
                 NoVal == 1);
      break;
    default: break;
  }
}

void TVarSimul::NormAverages(int NoVal, tVarAcc aVarAcc) {
  if (aVarAcc == vaHour) {
    ShowWarning("Appel avec vaHour", "TVarSimul.NormAverages");
    return;
  }
  NormAveragesWeighted(NoVal, aVarAcc, VarMode != vmNone ? RunningWeightVar() : nullptr,
                       VarMode == vmAverNotNull && aVarAcc == vaDay ? ListVar(VarAssoc1) : nullptr);
}

void TVarSimul::NormAveragesWeighted(int NoVal, tVarAcc aVarAcc, const TVarSimul* weightVar,
                                     const TVarSimul* condVar) {
  if (aVarAcc == vaHour) return;
  double w = 0.0;
  if (VarMode != vmNone) {
    w = 1.0;
    if (weightVar) {
      switch (aVarAcc) {
        case vaDay: w = weightVar->ValDSim(); break;
        case vaMonth: w = weightVar->ValMSim(); break;
        case vaYear: w = Entry(weightVar->ValMonth, 14, "NormAverages"); break;
        default: break;
      }
    }
    if (VarMode == vmAverNotNull && aVarAcc == vaDay && condVar) w = condVar->ValDSim();
  }
  const bool average = IsAverage(VarMode);
  switch (aVarAcc) {
    case vaDay:
      if (average) ValDSim() = w > 0.01 ? ValDSim() / w : 0.0;
      if (!ValDaySingle.empty()) Entry(ValDaySingle, NoVal, "NormAverages") = static_cast<float>(ValDSim());
      break;
    case vaMonth:
      if (average) ValMSim() = w > 0.01 ? ValMSim() / w : 0.0;
      if (!ValMonth.empty()) Entry(ValMonth, NoVal, "NormAverages") = ValMSim();
      break;
    case vaYear:
      if (!ValMonth.empty() && average) {
        double& year = Entry(ValMonth, NoVal, "NormAverages");
        year = w > 0.01 ? year / w : 0.0;
      }
      break;
    default: break;
  }
}

void TVarSimul::AccumuleValB_HSimul(double Interv) {
  const bool given = Interv >= 0.0;  // false for a negative share and for NaN
  switch (VarMode) {
    case vmAccum: ValHSim() = given ? Interv * ValBSim() + (1.0 - Interv) * ValHSim() : ValBSim() + ValHSim(); break;
    case vmAver:
    case vmAverNotNull:
    case vmCondAver:
      ValHSim() = given ? Interv * ValBSim() + (1.0 - Interv) * ValHSim() : (ValBSim() + ValHSim()) / 2.0;
      break;
    case vmInstDeb: ValHSim() = ValBSim(); break;
    default: break;
  }
}

// ---------------------------------------------------------------- rebuild from stored values

TVarSimul* TVarSimul::RebuildWeightVar(bool aFromHours) const {
  if (VarMode == vmAver) return ListVar(viTMeas);
  // From hours, an average over the non-null hours counts those hours itself.
  if ((VarMode == vmAverNotNull && !aFromHours) || VarMode == vmCondAver || VarMode == vmInstDeb ||
      VarMode == vmInstEnd)
    return ListVar(VarAssoc1 != viNone ? VarAssoc1 : viTMeas);
  return nullptr;
}

void TVarSimul::AccumDaysFromHours() {
  if (VarMode == vmNone || (fStoreMode != smSingle && fStoreMode != smSimul)) return;
  fStoreMode = smSingle;
  if (ValHorSingle.size() < static_cast<size_t>(std::max(NValHor, 0)))
    ValHorSingle.resize(static_cast<size_t>(NValHor), 0.0f);
  if (ValDaySingle.size() < static_cast<size_t>(std::max(NValDay, 0)))
    ValDaySingle.resize(static_cast<size_t>(NValDay), 0.0f);
  TVarSimul* weightVar = RebuildWeightVar(true);
  // The hours are counted from the first day's midnight: every 24th closes a day. The values are read as ReadBack
  // reads them, in one pass: the variable's own singles directly (what ReadBack gives them), the weight's hours
  // all at once (HourValues gives each as ValueN, which is what ReadBack gives for them).
  const float* own = HoldsData() && !IsDiffuseAlbedoFactor(VarIdent) ? ValHorSingle.data() : nullptr;
  std::vector<double> weights;
  const double* weight = nullptr;
  if (weightVar != nullptr && VarMode != vmFlags) {
    weightVar->HourValues(uiNone, weights);
    if (weights.size() >= static_cast<size_t>(NValHor)) weight = weights.data();
  }
  // The variable's own singles with the common modes: the days side by side.
  const size_t nHor = static_cast<size_t>(std::max(NValHor, 0));
  const bool weighted = weightVar != nullptr;
  if (own != nullptr && (!weighted || weight != nullptr)) {
    const auto put = [&](auto mode) {
      AccumDaysSideBySide<decltype(mode)::value>(nHor, ValDaySingle.size(), ValDaySingle.data(),
                                                 [&](TPeriodAccum& a, size_t k) {
                                                   a.Add(decltype(mode)::value, static_cast<double>(own[k]),
                                                         weighted ? weight[k] : 1.0, true);
                                                 });
    };
    switch (VarMode) {
      case vmAccum: put(std::integral_constant<tVarMode, vmAccum>{}); return;
      case vmAver: put(std::integral_constant<tVarMode, vmAver>{}); return;
      case vmCondAver: put(std::integral_constant<tVarMode, vmCondAver>{}); return;
      case vmAverNotNull: put(std::integral_constant<tVarMode, vmAverNotNull>{}); return;
      default: break;
    }
  }
  TPeriodAccum acc;
  int day = 0;
  for (int n = 1; n <= NValHor; ++n) {
    if (VarMode == vmFlags) {
      acc.flags |= GetFlags(n, 0, vaHour);
    } else {
      const size_t k = static_cast<size_t>(n - 1);
      const double v = own != nullptr ? static_cast<double>(own[k]) : ReadBack(n, vaHour);
      const double w = weightVar == nullptr ? 1.0 : weight != nullptr ? weight[k] : weightVar->ReadBack(n, vaHour);
      acc.Add(VarMode, v, w, true);
    }
    if (n % 24 == 0 || n == NValHor) {
      // Hours beyond the stored days (a period whose first day starts after midnight counts one day more from
      // midnight than its list holds) have no day to go to.
      if (static_cast<size_t>(day) >= ValDaySingle.size()) break;
      Entry(ValDaySingle, ++day, "AccumDaysFromHours") = static_cast<float>(acc.Result(VarMode));
      acc = TPeriodAccum{};
    }
  }
}

void TVarSimul::AccumMonthsFromDays() {
  if (VarMode == vmNone || (fStoreMode != smSingle && fStoreMode != smSimul)) return;
  fStoreMode = smSingle;
  TDate date = DateDebut;
  TDate beg, end;
  if (ListPeriod(beg, end)) {
    DateDebut = beg;
    DateFin = end;
  }
  // A variable read with only its hours and days (or prepared for no period) has no monthly array yet: it gets its
  // 14 entries here rather than a range error, which would end the reading of the file it came from.
  if (ValMonth.size() < kMonthEntries) ValMonth.resize(kMonthEntries, 0.0);
  TVarSimul* weightVar = RebuildWeightVar(false);
  TPeriodAccum acc;
  int month = 0;
  for (int d = 1; d <= NValDay; ++d) {
    if (VarMode == vmFlags) {
      acc.flags |= GetFlags(d, 0, vaDay);
    } else {
      const double v = ReadBack(d, vaDay);
      const double w = weightVar ? weightVar->ReadBack(d, vaDay) : 24.0;
      acc.Add(VarMode, v, w, false);
    }
    if (date.Day >= MonthLength(date.Year, date.Month) || d == NValDay) {
      ++month;
      if (month <= static_cast<int>(kMonthEntries))
        ValMonth[static_cast<size_t>(month - 1)] = acc.Result(VarMode);
      acc = TPeriodAccum{};
    }
    TDateAddDays(date, 1);
  }
}

void TVarSimul::AccumYearFromMonths() {
  if (VarMode == vmNone) return;
  TDate date = DateDebut;
  TDate beg, end;
  if (ListPeriod(beg, end)) {
    int32_t h = 0, d = 0, m = 0;
    ListCounts(h, d, m);
    NValMonth = m;
    DateDebut = beg;
    DateFin = end;
  }
  TVarSimul* weightVar = RebuildWeightVar(false);
  TPeriodAccum acc;
  for (int m = 1; m <= NValMonth; ++m) {
    if (VarMode == vmFlags) {
      acc.flags |= GetFlags(m, 0, vaMonth);
    } else {
      const double v = ReadBack(m, vaMonth);
      double w;
      if (weightVar) {
        w = weightVar->ReadBack(m, vaMonth);
      } else {
        // Days of the month inside the period. Year and month are both compared, so that a period of 13 calendar
        // months does not cut its first and its last month twice.
        const int length = MonthLength(date.Year, date.Month);
        w = length;
        if (date.Month == DateDebut.Month && date.Year == DateDebut.Year) w -= DateDebut.Day - 1;
        if (date.Month == DateFin.Month && date.Year == DateFin.Year) w -= length - DateFin.Day;
      }
      acc.Add(VarMode, v, w, false);
    }
    TDateAddMonths(date, 1);
  }
  if (ValMonth.empty()) return;
  if (VarMode == vmFlags) {
    SetFlags(NValMonth, 1, acc.flags, vaYear);
    return;
  }
  Entry(ValMonth, 14, "AccumYearFromMonths") = acc.Result(VarMode);
}

void TVarSimul::AccumAllData() {
  if (VarMode == vmNone || (fStoreMode != smSingle && fStoreMode != smSimul)) return;
  CountsFromPeriod();
  if (VarAcc == vaHour) AccumDaysFromHours();
  if (VarAcc == vaHour || VarAcc == vaDay) AccumMonthsFromDays();
  AccumYearFromMonths();
}

void TVarSimul::Accum_SetWordMode() {
  if (VarMode == vmNone || (fStoreMode != smSingle && fStoreMode != smSimul)) return;
  AccumAllData();
  SetWordMode();
}

// ---------------------------------------------------------------- sub-hourly records and transfers

void TVarSimul::SetValSubHour(int aNoH, double aValue) {
  if (aNoH != fAccumNoH) {
    if ((VarMode == vmAver || VarMode == vmAverNotNull) && fAccumCounter > 0 && fAccumNoH >= 1)
      DivValHorSingle(fAccumNoH, fAccumCounter);
    fAccumCounter = 0;
    fAccumNoH = aNoH;
  }
  AddValHorSingle(aNoH, aValue);
  ++fAccumCounter;
}

void TVarSimul::TransferVals(TVarSimul* aVarSimulSec, const TDate& aDateEnd) {
  SetSingleMode();
  NValHor = TDateHourDiff(aDateEnd, DateDebut) + 1;
  NValDay = TDateDayDiff(aDateEnd, DateDebut) + 1;
  NValMonth = TDateMonthDiff(aDateEnd, DateDebut) + 1;
  const bool flags = VarType == tUnitVarType::vtFlags;
  const size_t nHour = static_cast<size_t>(std::max(NValHor, 0));
  const size_t nDay = static_cast<size_t>(std::max(NValDay, 0));
  if (flags) {
    ValHorWord.resize(nHour, 0);
    ValDayWord.resize(nDay, 0);
  } else {
    ValHorSingle.resize(nHour, 0.0f);
    ValDaySingle.resize(nDay, 0.0f);
  }
  if (aVarSimulSec) {
    const int h0 = NoValD(aVarSimulSec->DateDebut, vaHour);
    for (int i = h0; i <= NValHor; ++i) {
      const int k = i - h0 + 1;
      if (k > aVarSimulSec->NValHor) break;
      if (flags) {
        if (static_cast<size_t>(k) <= aVarSimulSec->ValHorWord.size())
          ValHorWord[static_cast<size_t>(i - 1)] = aVarSimulSec->ValHorWord[static_cast<size_t>(k - 1)];
      } else {
        ValHorSingle[static_cast<size_t>(i - 1)] = static_cast<float>(aVarSimulSec->ReadBack(k, vaHour));
      }
    }
  }
  Accum_SetWordMode();
}

// ---------------------------------------------------------------- raw accessors

double TVarSimul::GetValMonth(int aNoP) const { return Entry(ValMonth, aNoP, "GetValMonth"); }
void TVarSimul::SetValMonth(int aNoP, double aValue) { Entry(ValMonth, aNoP, "SetValMonth") = aValue; }
double TVarSimul::GetValDaySingle(int aNoP) const { return Entry(ValDaySingle, aNoP, "GetValDaySingle"); }
double TVarSimul::GetValHorSingle(int aNoH) const { return Entry(ValHorSingle, aNoH, "GetValHorSingle"); }

double TVarSimul::GetValHorStored(int aNoH) const {
  if (aNoH < 1) return 0.0;
  const size_t k = static_cast<size_t>(aNoH - 1);
  if (k < ValHorSingle.size()) return ValHorSingle[k];
  if (k < ValHorWord.size()) return ValHMin + ValHorWord[k] / 65535.0 * (ValHMax - ValHMin);
  return 0.0;
}

void TVarSimul::SetValHorSingle(int aNoH, double aValue) {
  Entry(ValHorSingle, aNoH, "SetValHorSingle") = static_cast<float>(aValue);
}

void TVarSimul::AddValHorSingle(int aNoH, double aValue) {
  float& v = Entry(ValHorSingle, aNoH, "AddValHorSingle");
  v = static_cast<float>(v + aValue);
}

void TVarSimul::MultValHorSingle(int aNoH, double aValue) {
  float& v = Entry(ValHorSingle, aNoH, "MultValHorSingle");
  v = static_cast<float>(v * aValue);
}

void TVarSimul::DivValHorSingle(int aNoH, double aValue) {
  float& v = Entry(ValHorSingle, aNoH, "DivValHorSingle");
  v = static_cast<float>(v / aValue);
}

void TVarSimul::SetValHorWord(int aNoP, uint16_t aValue) { Entry(ValHorWord, aNoP, "SetValHorWord") = aValue; }

double TVarSimul::ValHorSingleAvg() const {
  if (NValHor <= 0 || ValHorSingle.empty()) return 0.0;
  const double sum = std::accumulate(ValHorSingle.begin(), ValHorSingle.end(), 0.0);
  return sum / static_cast<double>(ValHorSingle.size());
}

void TVarSimul::SetMonthlyVals(std::span<const double> aValArray) {
  const size_t n = std::min<size_t>(aValArray.size(), 12);
  // Monthly values given to a variable never prepared for a run: the array is made for them, not refused.
  if (ValMonth.size() < kMonthEntries) ValMonth.resize(kMonthEntries, 0.0);
  std::copy_n(aValArray.begin(), n, ValMonth.begin());
  VarAcc = vaMonth;
}

void TVarSimul::Renormalize(double aFactor) {
  const auto scale = [aFactor](auto& values, int count) {
    const size_t n = std::min(values.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < n; ++i) values[i] = static_cast<std::decay_t<decltype(values[i])>>(values[i] * aFactor);
  };
  scale(ValHorSingle, NValHor);
  scale(ValDaySingle, NValDay);
  scale(ValMonth, std::min(NValMonth, 13));
}

void TVarSimul::FreeData() {
  NValMonth = NValDay = NValHor = 0;
  ValHMin = ValDMin = 1.79e308;
  ValHMax = ValDMax = -1.79e308;
  ValMonth.clear();
  ValDayWord.clear();
  ValDaySingle.clear();
  ValHorWord.clear();
  ValHorSingle.clear();
}

}  // namespace tarvik
