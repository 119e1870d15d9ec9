#include "project/variant/demo_array.h"

#include <memory>

#include "project/array/main_array.h"
#include "project/variant/vcalcul.h"

namespace tarvik {

void BuildDemoArray(TVCalcul& aVariant) {
  TMainArray& array = *aVariant.MainArray();
  array.EnsureFirstSubArray();
  TSubArray* sa = array.SubArray(1);
  sa->Comment = "Roof";
  // One string picked in the inverter's window: 15 x 41.2 V = 618 V at the maximum power point (window
  // 160 .. 800 V), 15 x 49.6 V = 744 V open circuit at 25 C, about 820 V at -10 C (limit 1000 V).
  sa->NomFPann = kDemoModuleFile;
  sa->NomFInverter = kDemoInverterFile;
  sa->NModSerie = kDemoModulesInSeries;
  sa->NStringCh = 1;
  sa->NInverter = 1;
  sa->NInvMPPT = 1;
  sa->NoOrientation = 1;
}

}  // namespace tarvik
