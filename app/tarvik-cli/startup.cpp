#include "startup.h"

#include <memory>
#include <mutex>
#include <string>

#include "base/databases/component_lists.h"
#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "base/objects/commercial.h"
#include "base/objects/contact.h"
#include "base/objects/hydraulic_circuit.h"
#include "base/objects/legacy_keys.h"
#include "components/component_registry.h"
#include "meteo/data_mes.h"
#include "meteo/meteo.h"
#include "meteo/meteo_format.h"
#include "meteo/meteo_transp.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project_classes.h"
#include "shading/shading_classes.h"
#include "project/vendor/array_parts.h"
#include "simulation/engine/pumping/system_model_adapters.h"
#include "simulation/output/simul_fich.h"
#include "simulation/output/simul_plot.h"
#include "site/geo_site.h"
#include "tools/presizing/dimens_grid.h"
#include "site/horizon.h"
#include "site/site_lists.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"

namespace tarvik::cli {

void RegisterObjectClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterCommercialClass();
    RegisterContactClasses();
    RegisterHydraulicCircuitClass();
    RegisterCircuitPipeElement();
    RegisterLegacyKeysReader();
    RegisterComponentListClasses();
    RegisterGeoSiteClass();
    RegisterHorizonClass();
    RegisterSiteListClasses();
    RegisterMeteoClass();
    RegisterMeteoFormatClasses();
    RegisterDataMesClass();
    RegisterMeteoTranspClass();
    RegisterComponentClasses();
    RegisterCollPlaneClass();
    RegisterUserNeedsClass();
    RegisterProjectClasses();
    RegisterShadingClasses();
    RegisterArrayParts();
    RegisterSystemModelAdapters();
    RegisterSimulPlotClass();
    RegisterSimulFichClass();
    RegisterDimensGridClass();
  });
}

void LoadTexts() {
  static std::once_flag once;
  std::call_once(once, [] {
    const TTarvikFolders folders = ResolveSystemFolders();
    std::string dataRO = folders.DataROPath;
    if (!dataRO.empty() && dataRO.back() != '/') dataRO += '/';
    RuntimeEnv().DataROPath = dataRO;
    auto texts = std::make_unique<TTexts>();
    texts->SetEncryption(true);  // a clear file is read as it is
    texts->SetPassPhrase(TextsPassPhrase(InitVar.get()));
    if (texts->ReadFile(dataRO + "Texts.csv") == 0) GlobalTexts = std::move(texts);
  });
}

}  // namespace tarvik::cli
