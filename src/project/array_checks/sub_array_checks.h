#pragma once
// The check of one sub-array by the kind of its system: the grid checks for a grid-connected system, the
// stand-alone checks for the others. The outcome is left in the sub-array's state bits.
#include "util/core/error_rec.h"

namespace tarvik {

class TSubArray;

tErrorRec VerifSubArray(TSubArray& aSubArray, tErrOptions aOptions, TErrorCode aErrCodeBeg);

}  // namespace tarvik
