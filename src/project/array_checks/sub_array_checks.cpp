/*
 * Picks the check by system type and passes the chosen check's record back unchanged.
 */
#include "project/array_checks/sub_array_checks.h"

#include "project/array/sub_array.h"
#include "project/array_checks/grid_checks.h"
#include "project/array_checks/stand_alone_checks.h"

namespace tarvik {

tErrorRec VerifSubArray(TSubArray& aSubArray, tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  if (aSubArray.SystemType() == stGrid) return CheckSubArrayGrid(aSubArray, aOptions, aErrCodeBeg);
  // Every type but stGrid lands here, so the callee's empty record for grid systems never arises
  // on this path.
  return VerifSubArrayBattery(aSubArray, aOptions, aErrCodeBeg);
}

}  // namespace tarvik
