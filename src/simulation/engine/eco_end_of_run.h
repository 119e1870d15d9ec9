#pragma once
// The economic evaluation at the end of a successful run: the financing follows a changed installation total, the
// income is computed from the new hourly results, and the indicators become the year values of the economic result
// variables.
#include "util/core/error_rec.h"

namespace tarvik {

class TVCalcul;
class TVarSimulList;

// The run's variables for a variant with an evaluation: the energies it values hour by hour keep their hourly
// values, and the economic results exist.
void EcoPrepareRunVariables(const TVCalcul& aVariant, TVarSimulList& bList);

// Nothing for a variant without an evaluation. An evaluation that cannot be read is left as stored and its error
// returned (its indicators are then not given).
tErrorRec EcoEvaluationEndOfRun(TVCalcul& bVariant, TVarSimulList& bList);

}  // namespace tarvik
