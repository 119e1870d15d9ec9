// A ground points file (".csv" or ".txt"): its lines classified and its points triangulated into a ground.
#include "harness_common.h"
#include "shading/import/ground_points.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TGroundPointsReport report;
  TImportError err;
  ImportGroundPointsText(fuzz::AsText(data, size), "points.csv", {}, [](int) { return true; }, report, err);
  return 0;
}
