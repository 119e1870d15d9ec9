// The running values of a variable list during a calculation: preparing every variable for a run, the counts and
// dates of the period, the numbers of the current step, the running slots by identifier, the combination of
// sub-arrays, split hours and sub-hourly records, the accumulation from the hour to the year, the storage switch,
// the rebuild after reading and the monthly values of old variant files.
//
// The hourly path (slots by identifier, transfers, accumulation, RAZ) allocates nothing and searches nothing:
// identifiers go through the list's fixed index, and sets of identifiers become a bit set on the stack.
#include <algorithm>
#include <bitset>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <exception>

#include "simvars/var_accum_plan.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {

constexpr int kMaxHours = 8784;  // 366 days x 24
constexpr int kMaxDays = 366;
constexpr int kMaxMonths = 13;   // calendar months that a period of one year may touch
constexpr int kYearEntry = 14;   // the year among the monthly values

using TIdentBits = std::bitset<TVarSimulList::kIndexSize>;

// The value where its mask is all ones, +0 where it is zero (a non-finite value masked out stays out of its sum).
inline double Masked(double aValue, uint64_t aMask) {
  uint64_t bits;
  std::memcpy(&bits, &aValue, sizeof bits);
  bits &= aMask;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// dst[i] += src[i] where mask[i] is all ones, += 0 where it is zero: one branch-free walk over laid-out cells.
void AddMasked(const double* src, double* dst, const uint64_t* mask, size_t n) {
  for (size_t i = 0; i < n; ++i) dst[i] += Masked(src[i], mask[i]);
}

// The same over arrays that start on 16-byte boundaries, in whole blocks of kCellBlock cells: the compiler then
// steps two cells at a time with aligned operands, a block per turn, with no odd cells to finish (the hour's walk
// over a hundred variables is most of the accumulation). Where the processor has 256-bit vectors it steps four at a
// time; each cell is the same single addition either way, so the sums are the same to the bit.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void AddMaskedBlocks(const double* src, double* dst, const uint64_t* mask, size_t nBlocks) {
  const double* s = std::assume_aligned<16>(src);
  double* d = std::assume_aligned<16>(dst);
  const uint64_t* m = std::assume_aligned<16>(mask);
  const size_t n = nBlocks * TVarSimulList::kCellBlock;
#pragma GCC unroll 4
  for (size_t i = 0; i < n; ++i) d[i] += Masked(s[i], m[i]);
}

// Where each kind of running value lies in the laid-out block (A and H side by side: one fill clears the hour).
constexpr size_t kSlotA = 0, kSlotH = 1, kSlotB = 2, kSlotD = 3, kSlotM = 4;

bool IsStored(const TVarSimul& v) { return v.VarStore == vsSimul || v.VarStore == vsMeas; }

// f on the list's variable of each identifier of a set, each once, in the set's order, found through the identifier
// index: a system step hands the same few identifiers over several times an hour for every sub-array, and a walk
// over the whole list (some hundreds of variables) at each call would make these the dearest part of its hour. The
// variable of an identifier is the one every lookup gives (a run's list holds each identifier once).
template <class F>
void ForEachOfSet(const TVarSimulList& aList, const TVarIdentSet& aSet, F f) {
  TIdentBits seen;
  for (TVarIdent id : aSet) {
    if (static_cast<int>(id) >= TVarSimulList::kIndexSize || seen.test(id)) continue;
    seen.set(id);
    if (TVarSimul* v = aList.VarSimulByIdent(id)) f(*v);
  }
}

// A value rounded to the nearest integer, as the flag words are combined.
int64_t RoundToInt(double x) { return static_cast<int64_t>(x >= 0 ? x + 0.5 : x - 0.5); }

// Identifiers whose missing variable is no fault worth a diagnostic when the engine writes them.
constexpr TVarIdent kSilentMissing[] = {viAngInc,  viAngProf, viPlTilt,  viPlAzim,  viPhiAng,  viPhiInFr,
                                        viBeamNor, viDegrLss, viIL_Nigh, viAux_Lss, viEACOhmL, viEMVOhmL,
                                        viEHVOhmL, viEMVTrfL, viEHVTrfL, viEGrdLim};
// Identifiers never diagnosed.
constexpr TVarIdent kNeverDiagnosed[] = {viTMeas, viSoilLss, viModQual, viCL_Pmin};

template <size_t N>
bool InIdentArray(const TVarIdent (&a)[N], TVarIdent v) {
  return std::find(std::begin(a), std::end(a), v) != std::end(a);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Preparing a run

tErrorRec TVarSimulList::InitSimulData(tStoreMode aStoreMode) {
  ClearData();
  SetSystemParams();
  tErrorRec result;
  if (ParentType == ptUndef) {
    ShowWarning("A développer", "InitVarBuffers");
  } else {
    OwnerPeriod(DateBeg, DateEnd);
  }
  // Month ends are judged with the lengths of the year that holds the period's February.
  const int yearOfFeb = (DateBeg.Month == 1 || DateBeg.Month == 2) ? DateBeg.Year : DateEnd.Year;
  SetYearMonthDays(yearOfFeb);
  NoValHSim = 1;
  NoValDSim = 1;
  NoValMSim = 1;
  DateSim = DateBeg;
  DaySim = DateBeg.Day;
  MonthSim = DateBeg.Month;
  for (TVarSimul* v : *this) {
    if (v == nullptr) continue;
    const tErrorRec rec = v->InitSimulData(aStoreMode, v->VarAcc);
    if (rec.ErrCode != ecNone) result = rec;
  }
  return result;
}

// ---------------------------------------------------------------------------------------------------------------
// Counts and dates of the period

int TVarSimulList::NValHour() const { return std::min(TDateHourDiff(DateEnd, DateBeg) + 1, kMaxHours); }
int TVarSimulList::NValDay() const { return std::min(TDateDayDiff(DateEnd, DateBeg) + 1, kMaxDays); }
int TVarSimulList::NValMonth() const { return std::min(TDateMonthDiff(DateEnd, DateBeg) + 1, kMaxMonths); }

int TVarSimulList::NValMes(tVarAcc aVarAcc) const {
  switch (aVarAcc) {
    case vaHour:
      return NValHour();
    case vaDay:
      return NValDay();
    case vaMonth:
      return NValMonth();
    default:
      return 0;
  }
}

int TVarSimulList::NoValSim(tVarAcc aVarAcc) const {
  switch (aVarAcc) {
    case vaHour:
      return NoValHSim;
    case vaDay:
      return NoValDSim;
    case vaMonth:
      return NoValMSim;
    case vaYear:
      return kYearEntry;
    default:
      return 0;
  }
}

TDate TVarSimulList::DateMes(int aNoMes, tVarAcc aVarAcc) const {
  TDate d = DateBeg;
  switch (aVarAcc) {
    case vaHour:
      TDateAddHours(d, aNoMes - 1);
      break;
    case vaDay:
      TDateAddDays(d, aNoMes - 1);
      break;
    case vaMonth:
      TDateAddMonths(d, aNoMes - 1);
      break;
    default:
      break;
  }
  return d;
}

int TVarSimulList::NoMesByDate(const TDate& aDateMes, tVarAcc aVarAcc) const {
  switch (aVarAcc) {
    case vaHour:
      return TDateHourDiff(aDateMes, DateBeg) + 1;
    case vaDay:
      return TDateDayDiff(aDateMes, DateBeg) + 1;
    case vaMonth:
      return TDateMonthDiff(aDateMes, DateBeg) + 1;
    default:
      return 0;
  }
}

void TVarSimulList::SetNoValHSim() {
  const int n = NValHour();
  NoValHSim = TDateHourDiff(DateSim, DateBeg) + 1;
  if (NoValHSim < 1)
    NoValHSim += n;
  else if (NoValHSim > n)
    NoValHSim -= n;
}

// ---------------------------------------------------------------------------------------------------------------
// Values by identifier

std::vector<TDate> TVarSimulList::HourDates() const {
  std::vector<TDate> dates(static_cast<size_t>(std::max(NValHour(), 0)));
  FillHourDates(DateBeg, dates);
  return dates;
}

double TVarSimulList::ValueN(TVarIdent aVarIdent, int NoVal, tVarAcc aVarAcc, tUnitIdent aUnit, double aSum) {
  TVarSimul* v = VarSimulByIdent(aVarIdent);
  if (v == nullptr) {
    if (aVarIdent == viTMeas) {
      // Without a duration variable every hour counts in full.
      v = CreateAndAddVarSimul(viTMeas, vaHour, vsMeas, smSingle);
      std::fill(v->ValHorSingle.begin(), v->ValHorSingle.end(), 1.0f);
    } else if (aVarIdent == viEUseful) {
      // Derived from its associated variables at each call.
      v = CreateAndAddVarSimul(viEUseful, vaHour, vsMeas, smSingle);
      v->VarAcc = vaMonth;
      v->VarStore = vsShow;
    }
  }
  return v != nullptr ? v->ValueN(NoVal, aVarAcc, aUnit, aSum) : 0.0;
}

double TVarSimulList::GetValHSim(TVarIdent aVarIdent) const {
  const TVarSimul* v = VarSimulByIdent(aVarIdent);
  return v != nullptr ? v->ValHSim() : 0.0;
}
double TVarSimulList::GetValASim(TVarIdent aVarIdent) const {
  const TVarSimul* v = VarSimulByIdent(aVarIdent);
  return v != nullptr ? v->ValASim() : 0.0;
}
double TVarSimulList::GetValBSim(TVarIdent aVarIdent) const {
  const TVarSimul* v = VarSimulByIdent(aVarIdent);
  return v != nullptr ? v->ValBSim() : 0.0;
}
double TVarSimulList::GetValDSim(TVarIdent aVarIdent) const {
  const TVarSimul* v = VarSimulByIdent(aVarIdent);
  return v != nullptr ? v->ValDSim() : 0.0;
}
double TVarSimulList::GetValMSim(TVarIdent aVarIdent) const {
  const TVarSimul* v = VarSimulByIdent(aVarIdent);
  return v != nullptr ? v->ValMSim() : 0.0;
}

void TVarSimulList::SetValHSim(TVarIdent aVarIdent, double Value) {
  TVarSimul* v = VarSimulByIdent(aVarIdent);
  if (v != nullptr && IsStored(*v)) {
    v->ValHSim() = Value;
    return;
  }
  // Nothing is written; the diagnostic is for developers only (and built only then).
  if (!RuntimeEnv().Debug || InIdentArray(kNeverDiagnosed, aVarIdent)) return;
  std::string text;
  if (v != nullptr)
    text = "Variable " + VarIdentToStr(aVarIdent) + ", VarStore=" + VarStoreToStr(v->VarStore);
  else if (!InIdentArray(kSilentMissing, aVarIdent))
    text = "Variable " + VarIdentToStr(aVarIdent) + " not defined.";
  if (!text.empty()) ShowWarning(text, "SetValHSim");
}

void TVarSimulList::SetValASim(TVarIdent aVarIdent, double Value) {
  if (TVarSimul* v = VarSimulByIdent(aVarIdent)) v->ValASim() = Value;
}
void TVarSimulList::SetValBSim(TVarIdent aVarIdent, double Value) {
  if (TVarSimul* v = VarSimulByIdent(aVarIdent)) v->ValBSim() = Value;
}
void TVarSimulList::SetValDSim(TVarIdent aVarIdent, double Value) {
  if (TVarSimul* v = VarSimulByIdent(aVarIdent)) v->ValDSim() = Value;
}
void TVarSimulList::SetValMSim(TVarIdent aVarIdent, double Value) {
  if (TVarSimul* v = VarSimulByIdent(aVarIdent)) v->ValMSim() = Value;
}

// ---------------------------------------------------------------------------------------------------------------
// Steps, transfers and combinations

void TVarSimulList::RAZValSimul(const TDate& aDateSim) {
  if (fAccumPlan && fAccumPlan->CellsH != nullptr) {
    const TAccumPlan& p = *fAccumPlan;
    if (!p.Stored.empty()) NoValASim = 0;
    std::fill_n(p.CellsA, 2 * p.Stride, 0.0);  // A, then H
    if (DayEnd) std::fill_n(p.CellsD, p.NCells, 0.0);
    if (MonthEnd) std::fill_n(p.CellsM, p.NCells, 0.0);
  } else if (fAccumPlan) {
    const std::vector<TVarSimul*>& stored = fAccumPlan->Stored;
    if (!stored.empty()) NoValASim = 0;
    for (TVarSimul* v : stored) {
      v->ValASim() = 0.0;
      v->ValHSim() = 0.0;
    }
    if (DayEnd)
      for (TVarSimul* v : stored) v->ValDSim() = 0.0;
    if (MonthEnd)
      for (TVarSimul* v : stored) v->ValMSim() = 0.0;
  } else {
    for (TVarSimul* v : *this) {
      if (v == nullptr || !IsStored(*v)) continue;
      NoValASim = 0;
      v->ValASim() = 0.0;
      v->ValHSim() = 0.0;
      if (DayEnd) v->ValDSim() = 0.0;
      if (MonthEnd) v->ValMSim() = 0.0;
    }
  }
  if (!(aDateSim == kDefaultDate)) {
    DateSim = aDateSim;
    NoValHSim = TDateHourDiff(DateSim, DateBeg) + 1;
    NoValDSim = TDateDayDiff(DateSim, DateBeg) + 1;
    NoValMSim = TDateMonthDiff(DateSim, DateBeg) + 1;
  }
}

void TVarSimulList::RAZValH_Simul(int aOption, const TVarIdentSet& aVariables) {
  ForEachOfSet(*this, aVariables, [aOption](TVarSimul& v) {
    if (aOption & 1) v.ValHSim() = 0.0;
    if (aOption & 2) v.ValASim() = 0.0;
    if (aOption & 4) v.ValBSim() = 0.0;
  });
}

void TVarSimulList::TransferValH_ASimul(const TVarIdentSet& aVariables) {
  ForEachOfSet(*this, aVariables, [](TVarSimul& v) {
    v.ValASim() = v.ValHSim();
    v.ValHSim() = 0.0;
  });
}

void TVarSimulList::TransferValH_BSimul(const TVarIdentSet& aVariables) {
  ForEachOfSet(*this, aVariables, [](TVarSimul& v) {
    v.ValBSim() = v.ValHSim();
    v.ValHSim() = 0.0;
  });
}

void TVarSimulList::TransferValA_HSimul(const TVarIdentSet& aVariables) {
  ForEachOfSet(*this, aVariables, [](TVarSimul& v) {
    v.ValHSim() = v.ValASim();
    v.ValASim() = 0.0;
  });
}

void TVarSimulList::AccumuleValH_ASimul(const TVarIdentSet& aVariables, double Frac, bool RAZValH) {
  ForEachOfSet(*this, aVariables, [&](TVarSimul& v) {
    switch (v.VarModeSs) {
      case vmAccum:
        v.ValASim() += v.ValHSim();
        break;
      case vmAver:
        v.ValASim() += Frac * v.ValHSim();
        break;
      case vmFlags:
        v.ValASim() = static_cast<double>(RoundToInt(v.ValASim()) | RoundToInt(v.ValHSim()));
        break;
      default:
        // A definition fault, the same every hour: one warning per variable, not one per simulated hour.
        if (!fModeSsWarned.test(v.VarIdent)) {
          fModeSsWarned.set(v.VarIdent);
          ShowWarning("Variable " + VarIdentToStr(v.VarIdent) +
                          "\r\nAccumulation mode VarModeSs (for accum. between subArrays) not defined ! ",
                      "TVarSimulList.AccumuleValH_ASimul");
        }
        break;
    }
    if (RAZValH) v.ValHSim() = 0.0;
  });
}

void TVarSimulList::AccumuleValB_HSimul(const TVarIdentSet& aVariables, double Interv) {
  for (TVarIdent id : aVariables)
    if (TVarSimul* v = VarSimulByIdent(id)) v->AccumuleValB_HSimul(Interv);
}

void TVarSimulList::AccumValH_ASimul() {
  for (TVarSimul* v : *this) {
    if (v == nullptr) continue;
    if (v->VarMode == vmFlags)
      v->ValASim() = static_cast<double>(RoundToInt(v->ValASim()) | RoundToInt(v->ValHSim()));
    else
      v->ValASim() += v->ValHSim();
    v->ValHSim() = 0.0;
  }
  ++NoValASim;
}

void TVarSimulList::GetAccumValA_HSimul() {
  for (TVarSimul* v : *this) {
    if (v == nullptr) continue;
    if (v->VarMode == vmAver || v->VarMode == vmAverNotNull || v->VarMode == vmCondAver)
      v->ValHSim() = NoValASim != 0 ? v->ValASim() / NoValASim : 0.0;
    else
      v->ValHSim() = v->ValASim();
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Periods

void TVarSimulList::RazAccum(tVarAcc aVarAcc) {
  for (TVarSimul* v : *this)
    if (v != nullptr) v->RazAccum(aVarAcc);
}

void TVarSimulList::LayOutRunSlots(std::span<const TVarIdent> aFirst) {
  std::vector<TVarSimul*> order;
  const auto take = [&order](TVarSimul* v) {
    if (v != nullptr && IsStored(*v) && std::find(order.begin(), order.end(), v) == order.end()) order.push_back(v);
  };
  for (TVarIdent id : aFirst) take(VarSimulByIdent(id));
  for (TVarSimul* v : *this) take(v);
  if (fRunSlots && fRunSlots->Vars == order) return;
  fAccumPlan.reset();
  auto slots = std::make_unique<TRunSlots>();
  slots->Vars = order;
  slots->Stride = (order.size() + kCellBlock - 1) / kCellBlock * kCellBlock;
  constexpr size_t kLine = 64 / sizeof(double);
  slots->Cells.assign(5 * slots->Stride + kLine, 0.0);
  const auto address = reinterpret_cast<std::uintptr_t>(slots->Cells.data());
  slots->Base = slots->Cells.data() + (64 - address % 64) % 64 / sizeof(double);
  for (size_t i = 0; i < order.size(); ++i)
    order[i]->MoveRunSlots(slots->Kind(kSlotA) + i, slots->Kind(kSlotB) + i, slots->Kind(kSlotH) + i,
                           slots->Kind(kSlotD) + i, slots->Kind(kSlotM) + i);
  // Variables of the former layout that are no longer stored take their values back.
  if (fRunSlots)
    for (TVarSimul* v : fRunSlots->Vars)
      if (v != nullptr && std::find(order.begin(), order.end(), v) == order.end())
        v->MoveRunSlots(nullptr, nullptr, nullptr, nullptr, nullptr);
  fRunSlots = std::move(slots);
}

size_t TVarSimulList::RunSlotCount() const { return fRunSlots ? fRunSlots->Vars.size() : 0; }

void TVarSimulList::FreezeSimulAccum() {
  auto plan = std::make_unique<TAccumPlan>();
  for (TVarSimul* v : *this) {
    if (v == nullptr || !IsStored(*v)) continue;
    plan->Stored.push_back(v);
    if (v->VarMode == vmNone) {
      plan->NoMode.push_back(v);
      continue;
    }
    const TVarSimul* weight = v->RunningWeightVar();
    plan->Folds.push_back({v, weight, v->VarMode == vmAverNotNull ? v->Assoc1Var() : nullptr});
    const TAccumPlan::THourly hourly{v, nullptr, v->ValHorSingle.data(), v->ValHorSingle.size(),
                                            &v->ValHSim(), &v->ValDSim()};
    switch (v->VarMode) {
      case vmAver:
      case vmAverNotNull:
      case vmCondAver:
        plan->Averages.push_back(hourly);
        plan->Averages.back().Weight = weight != nullptr ? &weight->ValHSim() : &plan->One;
        break;
      case vmInstDeb:
        // The start of the day is judged on the list's date only for a variable of this list.
        if (v->ParentList == this)
          plan->FirstOfPeriod.push_back(hourly);
        else
          plan->Others.push_back({v, nullptr});
        break;
      case vmInstEnd: plan->LastOfPeriod.push_back(hourly); break;
      default: plan->Sums.push_back(hourly); break;
    }
  }
  size_t minHours = SIZE_MAX, maxHours = 0;
  for (const auto* kind : {&plan->Sums, &plan->Averages, &plan->FirstOfPeriod, &plan->LastOfPeriod})
    for (const TAccumPlan::THourly& e : *kind)
      if (e.NHours > 0) {
        minHours = std::min(minHours, e.NHours);
        maxHours = std::max(maxHours, e.NHours);
      }
  plan->MinHours = maxHours > 0 ? minHours : 0;
  plan->Discard.assign(plan->MinHours, 0.0f);
  for (auto* kind : {&plan->Sums, &plan->Averages, &plan->FirstOfPeriod, &plan->LastOfPeriod})
    for (TAccumPlan::THourly& e : *kind)
      if (e.NHours == 0) e.Hours = plan->Discard.data();
  // The arrays serve when they hold exactly the stored variables (a variable whose store kind changed since the
  // layout, or one added since, leaves the walk over the variables).
  if (fRunSlots) {
    const size_t n = fRunSlots->Vars.size();
    double* cellsH = fRunSlots->Kind(kSlotH);
    bool all = n == plan->Stored.size();
    for (size_t i = 0; all && i < n; ++i) all = fRunSlots->Vars[i] != nullptr && IsStored(*fRunSlots->Vars[i]);
    const auto slotOf = [&](const TVarSimul* v) {
      const auto d = reinterpret_cast<std::uintptr_t>(&v->ValHSim()) - reinterpret_cast<std::uintptr_t>(cellsH);
      return d % sizeof(double) == 0 ? static_cast<size_t>(d / sizeof(double)) : n;
    };
    for (const TVarSimul* v : plan->Stored) all = all && slotOf(v) < n && fRunSlots->Vars[slotOf(v)] == v;
    if (all) {
      plan->CellsA = fRunSlots->Kind(kSlotA);
      plan->CellsH = cellsH;
      plan->CellsD = fRunSlots->Kind(kSlotD);
      plan->CellsM = fRunSlots->Kind(kSlotM);
      plan->NCells = n;
      plan->Stride = fRunSlots->Stride;
      // The sums add their hour to their day as one masked walk over the arrays; the entries that keep their
      // hour values store them in a walk of their own.
      plan->SumMask.assign(plan->Stride, 0);
      const auto aligned = [](const void* a) { return reinterpret_cast<std::uintptr_t>(a) % 16 == 0; };
      plan->Paired = aligned(fRunSlots->Base) && aligned(plan->SumMask.data());
      for (const TAccumPlan::THourly& e : plan->Sums) plan->SumMask[slotOf(e.Var)] = ~uint64_t{0};
      for (const auto* kind : {&plan->Sums, &plan->Averages, &plan->FirstOfPeriod, &plan->LastOfPeriod})
        for (const TAccumPlan::THourly& e : *kind)
          if (e.NHours > 0) plan->Stores.push_back({e.Hours, e.H, e.NHours});
      std::sort(plan->Stores.begin(), plan->Stores.end(),
                [](const TAccumPlan::TStore& a, const TAccumPlan::TStore& b) { return a.H < b.H; });
      plan->StoreHours = SIZE_MAX;
      for (const TAccumPlan::TStore& e : plan->Stores) plan->StoreHours = std::min(plan->StoreHours, e.NHours);
      if (plan->Stores.empty()) plan->StoreHours = 0;
      for (const TAccumPlan::TFold& f : plan->Folds) {
        if (plan->SumMask[slotOf(f.Var)] == 0) {
          plan->OtherFolds.push_back(f);
        } else if (!f.Var->ValDaySingle.empty()) {
          plan->SumDays.push_back(
              {f.Var, &f.Var->ValDSim(), f.Var->ValDaySingle.data(), f.Var->ValDaySingle.size()});
        }
      }
    }
  }
  fAccumPlan = std::move(plan);
}

void TVarSimulList::ReleaseSimulAccum() { fAccumPlan.reset(); }

void TVarSimulList::SimulAccum(tVarAcc aVarAcc) {
  int noVal = 0, noValAcc = 0;
  switch (aVarAcc) {
    case vaHour:
      noVal = NoValHSim;
      noValAcc = NoValDSim;
      break;
    case vaDay:
      noVal = NoValDSim;
      noValAcc = NoValMSim;
      break;
    case vaMonth:
      noVal = NoValMSim;
      noValAcc = kYearEntry;
      break;
    case vaYear:
      noVal = kYearEntry;
      noValAcc = kYearEntry;
      break;
    default:
      break;
  }
  if (!fAccumPlan) {
    for (TVarSimul* v : *this)
      if (v != nullptr && IsStored(*v)) v->SimulAccum(noVal, noValAcc, aVarAcc);
    return;
  }
  const TAccumPlan& p = *fAccumPlan;
  if (aVarAcc == vaDay && p.CellsH != nullptr) {
    // The sums' days go into their months as one masked walk; the other variables one by one.
    if (p.Paired)
      AddMaskedBlocks(p.CellsD, p.CellsM, p.SumMask.data(), p.Stride / kCellBlock);
    else
      AddMasked(p.CellsD, p.CellsM, p.SumMask.data(), p.NCells);
    for (const TAccumPlan::TFold& f : p.OtherFolds) f.Var->SimulAccumWeighted(noVal, noValAcc, aVarAcc, f.Weight);
    return;
  }
  if (aVarAcc != vaHour) {
    for (const TAccumPlan::TFold& f : p.Folds) f.Var->SimulAccumWeighted(noVal, noValAcc, aVarAcc, f.Weight);
    return;
  }
  const bool dayStart = DateSim.Hour == 0;
  using THourly = TAccumPlan::THourly;
  const size_t k = static_cast<size_t>(noVal) - 1;
  if (p.CellsH != nullptr) {
    // Every sum at once: the hour masked to 0 for the variables that are not sums (a non-finite hour of one of those
    // stays out of its day, as in the walk by entries), then the other kinds and the stored hours.
    if (p.Paired)
      AddMaskedBlocks(p.CellsH, p.CellsD, p.SumMask.data(), p.Stride / kCellBlock);
    else
      AddMasked(p.CellsH, p.CellsD, p.SumMask.data(), p.NCells);
    for (const THourly& e : p.Averages) *e.D += *e.H * *e.Weight;
    if (dayStart)
      for (const THourly& e : p.FirstOfPeriod) *e.D = *e.H;
    for (const THourly& e : p.LastOfPeriod) *e.D = *e.H;
    if (noVal >= 1 && k < p.StoreHours) {
      // An hour every entry keeps: no check per entry.
      for (const TAccumPlan::TStore& e : p.Stores) e.Hours[k] = static_cast<float>(*e.H);
    } else if (noVal >= 1) {
      for (const TAccumPlan::TStore& e : p.Stores)
        if (k < e.NHours) e.Hours[k] = static_cast<float>(*e.H);
    }
    for (const TAccumPlan::TWeighted& o : p.Others) o.Var->SimulAccumWeighted(noVal, noValAcc, vaHour, nullptr);
    return;
  }
  // The hour into the day, and its value kept as hour noVal, by kind of accumulation. An hour that every variable
  // has (the usual case: the arrays span the period) is stored without a check per variable.
  const auto AccumHours = [&](auto aStoreHour) {
    for (const THourly& e : p.Sums) {
      const double h = *e.H;
      *e.D += h;
      aStoreHour(e, h);
    }
    for (const THourly& e : p.Averages) {
      const double h = *e.H;
      *e.D += h * *e.Weight;
      aStoreHour(e, h);
    }
    for (const THourly& e : p.FirstOfPeriod) {
      const double h = *e.H;
      if (dayStart) *e.D = h;
      aStoreHour(e, h);
    }
    for (const THourly& e : p.LastOfPeriod) {
      const double h = *e.H;
      *e.D = h;
      aStoreHour(e, h);
    }
  };
  // The hour values are sized before the loop and stay in place through it.
  if (noVal >= 1 && k < p.MinHours) {
    AccumHours([k](const THourly& e, double aValue) {
      assert(e.NHours == e.Var->ValHorSingle.size() && (e.NHours == 0 || e.Hours == e.Var->ValHorSingle.data()));
      e.Hours[k] = static_cast<float>(aValue);
    });
  } else {
    AccumHours([noVal, k](const THourly& e, double aValue) {
      if (noVal >= 1 && k < e.NHours) e.Hours[k] = static_cast<float>(aValue);
    });
  }
  for (const TAccumPlan::TWeighted& o : p.Others) o.Var->SimulAccumWeighted(noVal, noValAcc, vaHour, nullptr);
}

void TVarSimulList::NormAverages(tVarAcc aVarAcc) {
  int noVal = 0;
  switch (aVarAcc) {
    case vaHour:
      noVal = NoValHSim;
      break;
    case vaDay:
      noVal = NoValDSim;
      break;
    case vaMonth:
      noVal = NoValMSim;
      break;
    case vaYear:
      noVal = kYearEntry;
      break;
    default:
      break;
  }
  if (fAccumPlan && aVarAcc != vaHour) {
    // A variable without a mode only keeps its value: its weight is never read.
    for (TVarSimul* v : fAccumPlan->NoMode) v->NormAveragesWeighted(noVal, aVarAcc, nullptr, nullptr);
    if (aVarAcc == vaDay && fAccumPlan->CellsH != nullptr) {
      // A sum's day only keeps its value; a day outside its array goes the checked way.
      const size_t k = static_cast<size_t>(noVal) - 1;
      for (const TAccumPlan::TSumDay& e : fAccumPlan->SumDays) {
        if (noVal >= 1 && k < e.NDays)
          e.Days[k] = static_cast<float>(*e.D);
        else
          e.Var->NormAveragesWeighted(noVal, aVarAcc, nullptr, nullptr);
      }
      for (const TAccumPlan::TFold& f : fAccumPlan->OtherFolds)
        f.Var->NormAveragesWeighted(noVal, aVarAcc, f.Weight, f.Cond);
      return;
    }
    for (const TAccumPlan::TFold& f : fAccumPlan->Folds)
      f.Var->NormAveragesWeighted(noVal, aVarAcc, f.Weight, aVarAcc == vaDay ? f.Cond : nullptr);
    return;
  }
  for (TVarSimul* v : *this)
    if (v != nullptr && IsStored(*v)) v->NormAverages(noVal, aVarAcc);
}

// ---------------------------------------------------------------------------------------------------------------
// Storage

void TVarSimulList::SetSingleMode() {
  for (TVarSimul* v : *this)
    if (v != nullptr) v->SetSingleMode();
}

void TVarSimulList::SetWordMode() {
  try {
    for (TVarSimul* v : *this)
      if (v != nullptr) v->SetWordMode();
  } catch (const std::exception& e) {
    ReportError(e.what(), "TVarSimulList", "SetWordMode");
    throw;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Rebuild after reading

std::vector<TVarSimul*> TVarSimulList::GetAccumOrder() const {
  std::deque<TVarSimul*> work;
  for (TVarSimul* v : *this)
    if (v != nullptr) work.push_back(v);
  std::vector<TVarSimul*> result;
  result.reserve(work.size());
  for (int pass = 0; pass < 1000 && !work.empty(); ++pass) {
    TVarSimul* v = work.front();
    work.pop_front();
    const TVarSimul* first = VarSimulByIdent(v->VarAssoc1);
    const bool ready = v->VarAssoc1 == viNone ||
                       (first != nullptr && std::find(result.begin(), result.end(), first) != result.end());
    if (ready) {
      result.push_back(v);
    } else {
      work.push_back(v);
    }
  }
  // Variables whose first associated variable is missing, or whose associations form a cycle, come last.
  result.insert(result.end(), work.begin(), work.end());
  return result;
}

void TVarSimulList::AccumValuesFromHours() {
  for (TVarSimul* v : GetAccumOrder()) v->Accum_SetWordMode();
}

// ---------------------------------------------------------------------------------------------------------------
// Old variant files

namespace {

// The value that an old result record holds for a variable; false for variables it does not hold. An entry of the
// system accumulations beyond those the record holds counts 0 rather than a range error: each system kind stored
// only its own count of them, and a variable of another kind in the list would otherwise end the reading of an old
// variant file.
bool ResultValue(const TResult& r, TVarIdent id, double& value) {
  const auto acc = [&r](int n) { return r.AccSysEntry(n); };
  switch (id) {
    case viTMeas: value = r.NHAcc; break;
    case viGlobHor: value = r.GlobHor; break;
    case viDiffHor: value = r.DiffHor; break;
    case viT_Amb: value = r.TMExt; break;
    case viWindVel: value = r.VitVent; break;
    case viGlobInc: value = r.GlobInc; break;
    case viDifSInc: value = r.DiffInc; break;
    case viAlb_Inc: value = r.AlbInc; break;
    case viGlobShd: value = r.GlobOmbre; break;
    case viGlobIAM: value = r.GlobIAM; break;
    case viGlobEff: value = r.GlobEff; break;
    case viModQual: value = r.EPerteModules; break;
    case viMisLoss: value = r.EPerteMism; break;
    case viOhmLoss: value = r.EPerteOhm; break;
    case viEArrMPP: value = r.EChampPMax; break;
    case viEArUfix: value = r.EChampUNom; break;
    case viEUnused: value = r.ESurplus; break;
    case viEArray: value = r.EChampNette; break;
    case viTExtON: value = r.TMExtON; break;
    case viTArray: value = r.TMCapt; break;
    case viDTArrGl: value = r.GlobInc > 0 ? r.DTChGlob / r.GlobInc : 0.0; break;
    case viIArray: value = r.IChamp; break;
    case viUArray: value = r.UChamp; break;
    case viArrayON: value = r.TChampON; break;
    case viIL_Pmin: value = acc(1); break;
    case viIL_Vmin: value = acc(3); break;
    case viIL_Pmax: value = acc(2); break;
    case viIL_Vmax: value = acc(4); break;
    case viOutConv: value = acc(14); break;
    case viCL_Pmin: value = acc(15); break;
    case viCL_Vmin: value = acc(17); break;
    case viCL_Pmax: value = acc(16); break;
    case viCL_Vmax: value = acc(18); break;
    case viSOCmean: value = r.SOCBatt; break;
    case viSOC_End: value = r.SOCFin; break;
    case viChargON: value = acc(0); break;
    case viDischON: value = acc(1); break;
    case viU_Batt: value = r.UBatterie; break;
    case viUBatCh: value = r.UBattCh; break;
    case viUBatDis: value = r.UBattDech; break;
    case viIBatCh: value = acc(4); break;
    case viIBatDis: value = acc(5); break;
    case viIBGass: value = acc(7); break;
    case viIBSelf: value = acc(6); break;
    case viEBatCh: value = acc(10); break;
    case viEBatDis: value = acc(11); break;
    case viSOWCycl: value = acc(13); break;
    case viSOWStat: value = r.StateOfWear; break;
    case viSyst_ON: value = r.TChampON; break;
    case viE_Grid: value = r.ESurplus > 1.0 ? r.ESurplus : acc(0); break;
    case viESupply: value = acc(1); break;
    case viLigLoss: value = acc(0); break;
    case viBkUp_ON: value = acc(2); break;
    case viI_BkUp: value = acc(8); break;
    case viE_BkUp: value = acc(12); break;
    case viE_Load: value = r.EDemande; break;
    case viE_User: value = r.EUtilisee; break;
    case viU_User: value = r.UBatterie; break;
    case viT_LOL: value = r.NHAcc - acc(3); break;
    default: return false;
  }
  return true;
}

}  // namespace

void TVarSimulList::StoreFromResults(int NoMois, const TResult* ResultM) {
  if (ResultM == nullptr) return;
  if (NoMois < 1 || NoMois > kYearEntry) {
    // A month number outside the record's range is a caller's fault: it is logged and nothing is stored, rather than
    // a range error that would end the reading of the variant file after the months already stored.
    WriteLogMsg("Month number " + std::to_string(NoMois) + " outside 1..14", "TVarSimulList", "StoreFromResults",
                ltErr);
    return;
  }
  for (TVarSimul* v : *this) {
    if (v == nullptr) continue;
    if (NoMois < kYearEntry) v->NValMonth = NoMois;
    if (v->VarStore != vsSimul) continue;
    if (v->VarAcc == vaNone) v->VarAcc = vaMonth;
    if (v->ValMonth.size() < static_cast<size_t>(kYearEntry)) v->ValMonth.resize(kYearEntry, 0.0);
    double value = 0.0;
    if (ResultValue(*ResultM, v->VarIdent, value)) v->SetValMonth(NoMois, value);
  }
}

}  // namespace tarvik
