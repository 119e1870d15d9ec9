/*
 * Readies a study from a sub-array and then reads its wiring figures input by input, so the
 * opening function must have built strings and inverters before the table has rows to give.
 */
#include "tools/mismatch/mismatch_inputs.h"

namespace tarvik {

void OpenMismatchStudy(TMismatchStrings& bStudy, int32_t aNoSubArray) {
  bStudy.GetParamsFromSubArray(aNoSubArray);
  bStudy.ModOrient = moLandScape;
  bStudy.InvMode = imGrouped;
  bStudy.ConstructArray();
  // ConstructArray may change the tables per row and the pitch, so the array size is read after
  // it.
  bStudy.ConstructInverters(imGrouped, bStudy.GetArraySizeX() + 2, bStudy.GetArraySizeY() - 2);
}

std::vector<TMismInputRow> MismatchInputRows(TMismatchStrings& bStudy, double aGlob) {
  std::vector<TMismInputRow> rows;
  const TMismMode savedMode = bStudy.MismatchMode;
  const int32_t savedSel = bStudy.NoInvSel;
  // Resistance gives 0 outside wiring mode.
  bStudy.MismatchMode = mmRWiring;
  for (int32_t i = 1; i <= bStudy.NInverters(); ++i) {
    bStudy.NoInvSel = i;
    TMismInputRow r;
    r.Input = i;
    r.Strings = bStudy.NStringsInv(i);
    r.RMin = bStudy.RWSerieMin(i);
    r.RMean = bStudy.RWSerieAver(i);
    r.RMax = bStudy.RWSerieMax(i);
    r.RParallel = bStudy.ArrayInvResistance(i);
    r.LossPct = bStudy.CalculMismatchLoss(i, aGlob);
    rows.push_back(r);
  }
  bStudy.MismatchMode = savedMode;
  bStudy.NoInvSel = savedSel;
  return rows;
}

}  // namespace tarvik
