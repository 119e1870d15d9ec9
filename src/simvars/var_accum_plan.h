#pragma once
// The frozen accumulation of a variable list during the hour loop of a run (TVarSimulList::FreezeSimulAccum): the
// stored variables sorted once by what the hourly step does with them, each with its weight variable found, so that
// the hourly step runs over plain arrays. Internal to the variable list.
#include <cstdint>
#include <vector>

#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {

struct TVarSimulList::TAccumPlan {
  // An average added into its day weighted by the hour value of its weight variable (the constant 1 without one).
  struct TWeighted {
    TVarSimul* Var;
    const double* Weight;
  };
  // A variable the hour adds into its day, with the place of its hour values (sized before the loop, never resized
  // during it): the hour's walk reads the plan's array in order and only the first fields of each variable.
  struct THourly {
    TVarSimul* Var;
    const double* Weight;  // averages only
    float* Hours;
    size_t NHours;
    double* H;  // the variable's hour and day cells, wherever they live
    double* D;
  };
  // A variable of the longer steps, in list order, with the variables its steps read.
  struct TFold {
    TVarSimul* Var;
    const TVarSimul* Weight;  // running weight (nullptr: none)
    const TVarSimul* Cond;    // day of an average over the non-null hours: the condition's variable
  };
  std::vector<TVarSimul*> Stored;        // every stored variable (vsSimul, vsMeas), list order: cleared each hour
  std::vector<THourly> Sums;             // added into the day as they are (sums, flags, any other mode)
  std::vector<THourly> Averages;         // added into the day times their weight
  std::vector<THourly> FirstOfPeriod;    // the day takes the first hour's value
  std::vector<TWeighted> Others;         // first-of-period variables that take their dates from elsewhere
  std::vector<THourly> LastOfPeriod;     // the day takes the last hour's value
  std::vector<TFold> Folds;              // every stored variable with a mode, list order
  double One = 1.0;
  // The laid-out running values when every stored variable is among them (the hourly steps then walk the arrays);
  // null otherwise. Cells of the A, H, D and M kinds, NCells long, the same layout as the list's (H right after A,
  // Stride cells on).
  double* CellsA = nullptr;
  double* CellsH = nullptr;
  double* CellsD = nullptr;
  double* CellsM = nullptr;
  size_t NCells = 0;
  size_t Stride = 0;
  // The arrays and the sums' mask start on 16-byte boundaries and are Stride long (whole blocks, the spare cells
  // masked out): the masked walks then go block by block on aligned pairs.
  bool Paired = false;
  // The stored variables without a mode: their day and month only keep their values.
  std::vector<TVarSimul*> NoMode;
  // The fewest hour values of the hourly entries that keep any: an hour number below it needs no check per
  // variable. The entries without hour values (word storage) write their hour to Discard instead.
  size_t MinHours = 0;
  std::vector<float> Discard;
  // With the arrays: all ones at the cells of the sums, 0 elsewhere (Stride long).
  std::vector<uint64_t> SumMask;
  // With the arrays, the entries that keep hour values: the cell an hour is read from and the place it goes, in
  // the order of the cells. Every entry keeps the hours below StoreHours (no check per entry for them).
  struct TStore {
    float* Hours;
    const double* H;
    size_t NHours;
  };
  std::vector<TStore> Stores;
  size_t StoreHours = 0;
  // With the arrays, the day's end: the sums with their day values (the rest of the sums' fold is the masked walk),
  // and every other variable of the longer steps, in list order.
  struct TSumDay {
    TVarSimul* Var;
    const double* D;
    float* Days;
    size_t NDays;
  };
  std::vector<TSumDay> SumDays;
  std::vector<TFold> OtherFolds;
};

}  // namespace tarvik
