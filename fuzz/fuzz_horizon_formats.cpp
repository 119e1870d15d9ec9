// The other far-horizon formats: the outside generator's file (compass bearings), the discontinued list of heights
// and the PVGIS service's answer; the first byte chooses the reader and the hemisphere. The horizon read is then
// sampled as the simulation does.
#include "harness_common.h"
#include "site/horizon.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  THorizon horizon;
  horizon.Latitude = (data[0] & 4) ? -0.6 : 0.6;
  tErrorRec rec;
  switch (data[0] & 3) {
    case 0: rec = horizon.ReadMeteonorm(fuzz::WriteScratchFile("horizon.hor", text)); break;
    case 1: rec = horizon.ReadLegacyHorFmt(fuzz::WriteScratchFile("horizon.hor", text)); break;
    default: rec = horizon.ReadPVGISText(text); break;
  }
  if (rec.HasFatalError()) return 0;
  horizon.IsDefined();
  horizon.HauteurMoy();
  for (int a = -180; a <= 180; a += 45) horizon.Hauteur(a * 3.14159265358979 / 180);
  horizon.CalculFDiffus(0.5, 0.2);
  return 0;
}
