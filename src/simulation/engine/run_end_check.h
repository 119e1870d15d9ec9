#pragma once
// The check a run ends with: every yearly result it holds is a number. A value no model takes (typed past a
// dialog, read from a file edited by hand, set by a tool) makes a result infinite or not a number somewhere along
// the chain; the specific checks of the components and the variant refuse the values known to do so, this one
// refuses whatever else does, once, after the hours (the hourly loop tests nothing of the kind).
#include "util/core/error_rec.h"

namespace tarvik {

class TVarSimulList;

// The first variable of aList whose value over the whole run is infinite or not a number, as the fatal record
// efSIM_YearlyNotFinite naming the variable and its value; empty when every one is finite.
tErrorRec YearlyResultNotFinite(TVarSimulList& aList);

}  // namespace tarvik
