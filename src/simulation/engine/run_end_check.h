#pragma once
// The check a run ends with: every yearly result it holds is a number, and the array's energies are not below
// zero. A value no model takes (typed past a dialog, read from a file edited by hand, set by a tool) makes a
// result infinite, not a number or an energy no array gives somewhere along the chain; the specific checks of the
// components and the variant refuse the values known to do so, this one refuses whatever else does, once, after
// the hours (the hourly loop tests nothing of the kind).
#include "util/core/error_rec.h"

namespace tarvik {

class TVarSimulList;

// The first variable of aList whose value over the whole run is infinite or not a number, as the fatal record
// efSIM_YearlyNotFinite naming the variable and its value; else the array's energy (at its maximum power point,
// then at its output) that is negative over the run, as efSIM_YearlyNegative naming it and its value; empty when
// there is none.
tErrorRec YearlyResultImpossible(TVarSimulList& aList);

}  // namespace tarvik
