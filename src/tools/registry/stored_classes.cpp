#include "tools/registry/stored_classes.h"

#include <mutex>

#include "base/databases/component_lists.h"
#include "base/objects/commercial.h"
#include "base/objects/contact.h"
#include "base/objects/hydraulic_circuit.h"
#include "base/objects/legacy_keys.h"
#include "components/component_registry.h"
#include "meteo/data_mes.h"
#include "meteo/meteo.h"
#include "meteo/meteo_format.h"
#include "meteo/meteo_mens.h"
#include "meteo/meteo_transp.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project_classes.h"
#include "project/vendor/array_parts.h"
#include "meteo/meteo_sources.h"
#include "shading/shading_classes.h"
#include "simulation/engine/pumping/system_model_adapters.h"
#include "simulation/output/simul_fich.h"
#include "simulation/output/simul_plot.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "site/site_lists.h"
#include "tools/ageing/aging_file.h"
#include "tools/presizing/dimens_grid.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/dimens_pump.h"

namespace tarvik {

void RegisterStoredClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterCommercialClass();
    RegisterContactClasses();
    RegisterHydraulicCircuitClass();
    RegisterCircuitPipeElement();
    RegisterLegacyKeysReader();
    RegisterSourceTypeKeyParser();
    RegisterComponentListClasses();
    RegisterGeoSiteClass();
    RegisterHorizonClass();
    RegisterSiteListClasses();
    RegisterMeteoClass();
    RegisterMeteoFormatClasses();
    RegisterDataMesClass();
    RegisterMeteoTranspClass();
    RegisterMeteoMensClass();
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
    RegisterDimensIsoleClass();
    RegisterDimensPumpClass();
    RegisterAgingToolReader();
    RegisterAgingLossesReader();
    RegisterAgingResultClass();
  });
}

}  // namespace tarvik
