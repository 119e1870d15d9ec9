/*
 * Maps a table's shed and tracker face to its face index and back.
 */
#include "ui/modulelayout/ml_view3d.h"

namespace tarvik::ui {

int32_t MLFaceIndexOfTable(int32_t aNoShed3D, int32_t aNoTrackerFace) {
  if (aNoTrackerFace == 1) return 2 * aNoShed3D - 1;
  if (aNoTrackerFace == 2) return 2 * aNoShed3D;
  return aNoShed3D;
}

TMLFaceOfTable MLTableOfFace(int32_t aElement, bool aTwoFacedTracker) {
  if (!aTwoFacedTracker) return {aElement, 0};
  // Elements 5 and 6 both give shed 3, faces 1 and 2.
  return {(aElement + 1) / 2, aElement % 2 == 1 ? 1 : 2};
}

}  // namespace tarvik::ui
