#include "project/variant/demo_array.h"

#include <filesystem>
#include <memory>

#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/variant/vcalcul.h"
#include "util/core/runtime_env.h"

namespace tarvik {

void BuildDemoArray(TVCalcul& aVariant) {
  TMainArray& array = *aVariant.MainArray();
  array.EnsureFirstSubArray();
  TSubArray* sa = array.SubArray(1);
  sa->Comment = "Roof";
  // One string picked in the inverter's window: 15 x 41.2 V = 618 V at the maximum power point (window
  // 160 .. 800 V), 15 x 49.6 V = 744 V open circuit at 25 C, about 820 V at -10 C (limit 1000 V).
  sa->NomFInverter = kDemoInverterFile;
  sa->NModSerie = kDemoModulesInSeries;
  sa->NStringCh = 1;
  sa->NInverter = 1;
  sa->NInvMPPT = 1;
  // The AC power of its one input: the inverter's 5 kW, as the loading of the variant gives it.
  sa->PNomAC_InMPPT = 5.0;
  sa->NoOrientation = 1;
  SetDemoArrayModule(aVariant, kDemoModuleFile);
}

void SetDemoArrayModule(TVCalcul& aVariant, const char* aFile) {
  TMainArray* array = aVariant.GetMainArray();
  if (array == nullptr || array->NSubArrays() < 1) return;
  TSubArray* sa = array->SubArray(1);
  sa->NomFPann = aFile;
  sa->PVModule.reset();
  // The module itself, from the demo tree of the read-only data, so that the wiring is stored as this program
  // computes it with the module: a file of this version is read with the values it holds.
  auto module = std::make_unique<TPVModule>();
  const std::filesystem::path path = std::filesystem::path(RuntimeEnv().DataROPath) / "Demo" / "PVModules" / aFile;
  if (!RuntimeEnv().DataROPath.empty() && module->ReadObjet(path.string()) == 0 && module->IsValidModel()) {
    module->NomF = aFile;
    sa->PVModule = std::move(module);
    sa->PVModule->SetParentObj(sa);
  }
  UpdateDemoArrayWiring(aVariant);
}

void UpdateDemoArrayWiring(TVCalcul& aVariant) {
  TMainArray* array = aVariant.GetMainArray();
  if (array == nullptr || array->NSubArrays() < 1) return;
  array->SubArray(1)->RSCablageUpdate();
}

}  // namespace tarvik
