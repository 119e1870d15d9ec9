#include "startup.h"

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
#include "meteo/meteo_transp.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "site/site_lists.h"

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
  });
}

}  // namespace tarvik::cli
