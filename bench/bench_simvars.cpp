// A year of hourly values of every simulation variable: the running accumulation of a simulation (hour into day,
// day into month, month into year) and the rebuild from stored hours followed by the conversion to words; a stored
// year read back hour by hour and in one pass.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/text/dates.h"

namespace {

using namespace tarvik;

constexpr int kHours = 8760;

// A list over 1990 holding every identifier of the table (group headings and graphs included: they accumulate
// nothing, as in a real list they would not be there at all).
std::unique_ptr<TVarSimulList> YearList(tStoreMode storeMode) {
  auto list = std::make_unique<TVarSimulList>();
  list->DateBeg = MakeTDate(90, 1, 1, 0, 0, 0);
  list->DateEnd = MakeTDate(90, 12, 31, 23, 0, 0);
  for (int i = kFirstVarIdent; i <= kLastVarIdent; ++i) {
    auto v = std::make_unique<TVarSimul>(list.get(), nullptr, static_cast<TVarIdent>(i));
    v->SetDefaultValues('*', kAllVarCategories);
    if (v->VarStore == vsSimul || v->VarStore == vsShow) v->VarStore = vsSimul;
    v->InitSimulData(storeMode, vaHour);
    list->Add(std::move(v));
  }
  return list;
}

// Steps of 1990 in the calling order of a run, for every variable of the list.
void RunYear(TVarSimulList& list) {
  TDate date = list.DateBeg;
  int day = 1, month = 1;
  for (int h = 1; h <= kHours; ++h) {
    list.DateSim = date;
    const bool dayStart = date.Hour == 0;
    const bool monthStart = dayStart && date.Day == 1;
    for (TVarSimul* v : list) {
      if (dayStart) v->ValDSim() = 0.0;
      if (monthStart) v->ValMSim() = 0.0;
      v->ValHSim() = v->VarIdent == viTMeas ? 1.0 : 0.001 * (h % 977) + static_cast<int>(v->VarIdent);
    }
    for (TVarSimul* v : list) v->SimulAccum(h, day, vaHour);
    if (date.Hour == 23) {
      for (TVarSimul* v : list) v->NormAverages(day, vaDay);
      for (TVarSimul* v : list) v->SimulAccum(day, month, vaDay);
      if (date.Day == MonthLength(date.Year, date.Month)) {
        for (TVarSimul* v : list) v->NormAverages(month, vaMonth);
        for (TVarSimul* v : list) v->SimulAccum(month, 14, vaMonth);
        ++month;
      }
      ++day;
    }
    TDateAddHours(date, 1);
  }
  for (TVarSimul* v : list) v->NormAverages(14, vaYear);
}

void BM_RunningAccumulationYear(benchmark::State& state) {
  auto list = YearList(smSimul);
  for (auto _ : state) {
    for (TVarSimul* v : *list) v->RazAccum(vaNone);
    RunYear(*list);
    benchmark::DoNotOptimize(list->VarSimulByIdent(viE_Grid)->ValMonth[13]);
  }
  state.SetItemsProcessed(state.iterations() * kHours * list->Count());
  state.counters["variables"] = list->Count();
}
BENCHMARK(BM_RunningAccumulationYear)->Unit(benchmark::kMillisecond);

// A run's list as the hour loop drives it: the running values laid out and the accumulation frozen, every stored
// variable accumulated and one in four keeping its hours (a run keeps some forty of its hundred and sixty hourly),
// from the preparation of the variables' arrays to the end of the year.
void BM_FrozenRunAccumulationYear(benchmark::State& state) {
  TVarSimulList list;
  list.DateBeg = MakeTDate(90, 1, 1, 0, 0, 0);
  list.DateEnd = MakeTDate(90, 12, 31, 23, 0, 0);
  int kept = 0;
  for (int i = kFirstVarIdent; i <= kLastVarIdent; ++i) {
    auto v = std::make_unique<TVarSimul>(&list, nullptr, static_cast<TVarIdent>(i));
    v->SetDefaultValues('*', kAllVarCategories);
    if (v->VarStore != vsSimul && v->VarStore != vsShow) continue;
    v->VarStore = vsSimul;
    v->VarAcc = kept++ % 4 == 0 ? vaHour : vaMonth;
    list.Add(std::move(v));
  }
  for (auto _ : state) {
    for (TVarSimul* v : list) (void)v->InitSimulData(smSingle, v->VarAcc);
    list.LayOutRunSlots();
    list.FreezeSimulAccum();
    // The hour's results come from the variables that keep their hours (the others stay 0 after each clear).
    std::vector<std::pair<double*, double>> results;
    for (TVarSimul* v : list)
      if (v->VarAcc == vaHour) results.emplace_back(&v->ValHSim(), v->VarIdent == viTMeas ? 0.0 : static_cast<double>(v->VarIdent));
    TDate& date = list.DateSim;
    date = list.DateBeg;
    int day = 1, month = 1;
    for (int h = 1; h <= kHours; ++h) {
      list.NoValHSim = h;
      list.NoValDSim = day;
      list.NoValMSim = month;
      list.DayEnd = date.Hour == 23;
      list.MonthEnd = list.DayEnd && date.Day == MonthLength(date.Year, date.Month);
      list.SimulEnd = h == kHours;
      for (const auto& [cell, base] : results) *cell = base == 0.0 ? 1.0 : 0.001 * (h % 977) + base;
      list.SimulAccum(vaHour);
      if (list.DayEnd) {
        list.NormAverages(vaDay);
        list.SimulAccum(vaDay);
        ++day;
      }
      if (list.MonthEnd) {
        list.NormAverages(vaMonth);
        list.SimulAccum(vaMonth);
        ++month;
      }
      if (list.SimulEnd) list.NormAverages(vaYear);
      list.RAZValSimul(kDefaultDate);
      TDateAddHours(date, 1);
    }
    list.ReleaseSimulAccum();
    benchmark::DoNotOptimize(list.VarSimulByIdent(viE_Grid)->ValMonth[13]);
  }
  state.SetItemsProcessed(state.iterations() * kHours * list.Count());
  state.counters["variables"] = list.Count();
  state.counters["hourly"] = (kept + 3) / 4;
}
BENCHMARK(BM_FrozenRunAccumulationYear)->Unit(benchmark::kMillisecond);

// After a run or a reading: days, months and year rebuilt from the hours, then words.
void BM_RebuildAndWordsYear(benchmark::State& state) {
  auto filled = YearList(smSingle);
  RunYear(*filled);
  for (auto _ : state) {
    state.PauseTiming();
    auto list = YearList(smSingle);
    for (int i = 0; i < list->Count(); ++i) list->Items(i)->ValHorSingle = filled->Items(i)->ValHorSingle;
    state.ResumeTiming();
    for (TVarSimul* v : *list) v->Accum_SetWordMode();
    benchmark::DoNotOptimize(list->VarSimulByIdent(viE_Grid)->ValHorWord[100]);
  }
  state.SetItemsProcessed(state.iterations() * kHours * filled->Count());
}
BENCHMARK(BM_RebuildAndWordsYear)->Unit(benchmark::kMillisecond);

// A stored year read back in kWh per month (the unit factor depends on each value's month): hour by hour through
// ValueN and DateN, as the economics and the irradiance histograms once read it, against the one-pass read.
std::unique_ptr<TVarSimul> StoredYearVar() {
  auto v = std::make_unique<TVarSimul>(nullptr, nullptr, viE_Grid);
  v->StandardInit(90);
  for (size_t k = 0; k < v->ValHorSingle.size(); ++k) v->ValHorSingle[k] = static_cast<float>(k % 13);
  return v;
}

void BM_HourValuesByNumberYear(benchmark::State& state) {
  auto v = StoredYearVar();
  std::vector<double> values;
  std::vector<TDate> dates;
  for (auto _ : state) {
    values.clear();
    dates.clear();
    for (int h = 1; h <= v->NValHor; ++h) {
      values.push_back(v->ValueN(h, vaHour, uikWh_m));
      dates.push_back(v->DateN(h, vaHour));
    }
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(BM_HourValuesByNumberYear)->Unit(benchmark::kMicrosecond);

void BM_HourValuesOnePassYear(benchmark::State& state) {
  auto v = StoredYearVar();
  std::vector<double> values;
  std::vector<TDate> dates;
  for (auto _ : state) {
    v->HourValues(uikWh_m, values, &dates);
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(BM_HourValuesOnePassYear)->Unit(benchmark::kMicrosecond);

}  // namespace
