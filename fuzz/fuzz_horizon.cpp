// Far-horizon files: the CSV reader (azimuth from the south, or compass bearings with the first byte's bit 0) and
// the PVGIS text output; the horizon read is then sampled as the simulation does.
#include "harness_common.h"
#include "site/horizon.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string path = fuzz::WriteScratchFile("horizon.csv", fuzz::AsText(data + 1, size - 1));
  THorizon horizon;
  horizon.Latitude = (data[0] & 2) ? -0.6 : 0.6;
  if ((data[0] & 4) ? horizon.ReadPVGIS(path).HasFatalError() : horizon.ReadCSVHorizon(path, data[0] & 1).HasFatalError())
    return 0;
  horizon.IsDefined();
  horizon.HauteurMoy();
  for (int a = -180; a <= 180; a += 45) horizon.Hauteur(a * 3.14159265358979 / 180);
  horizon.CalculFDiffus(0.5, 0.2);
  return 0;
}
