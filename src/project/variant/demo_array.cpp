#include "project/variant/demo_array.h"

#include <memory>

#include "components/pv_module/pv_module.h"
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
  // The module as the variant's reading finds it: with it, the default wiring loss gets its resistance, as the
  // reading's repairs would compute it.
  std::unique_ptr<TObjPV> module;
  const tErrorRec rec = ReadObjetPV(pvModule, kDemoModuleFile, module);
  if (rec.HasNoFatalError() && rec.ErrCode != ebIOF_FileNotFound && dynamic_cast<TPVModule*>(module.get()) != nullptr) {
    sa->PVModule.reset(static_cast<TPVModule*>(module.release()));
    sa->PVModule->SetParentObj(sa);
    sa->RSCablageUpdate();
  }
}

}  // namespace tarvik
