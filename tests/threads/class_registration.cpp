// The stored-object classes of the areas up to the components, with the meteo files and the degradation model
// the tools read, registered before the tests as the programs' start-up does.
#include "class_registration.h"

#include "base/objects/commercial.h"
#include "base/objects/contact.h"
#include "base/objects/hydraulic_circuit.h"
#include "components/component_registry.h"
#include "meteo/data_mes.h"
#include "meteo/meteo.h"
#include "meteo/meteo_format.h"
#include "meteo/meteo_transp.h"
#include "project/needs/user_needs.h"
#include "project/vendor/array_parts.h"
#include "simulation/engine/pumping/system_model_adapters.h"
#include "site/geo_site.h"
#include "site/horizon.h"

namespace {
void RegisterAreaClasses() {
  tarvik::RegisterCommercialClass();
  tarvik::RegisterContactClasses();
  tarvik::RegisterHydraulicCircuitClass();
  tarvik::RegisterGeoSiteClass();
  tarvik::RegisterHorizonClass();
  tarvik::RegisterMeteoFormatClasses();
  tarvik::RegisterDataMesClass();
  tarvik::RegisterMeteoTranspClass();
  // The meteo files the runs read, and the array's degradation model the ageing studies put on the arrays.
  (void)tarvik::RegisterMeteoClass();
  tarvik::RegisterArrayParts();
  tarvik::RegisterComponentClasses();
  tarvik::RegisterUserNeedsClass();
  tarvik::RegisterSystemModelAdapters();
}
[[maybe_unused]] ::testing::Environment* const kRegistration =
    tarvik::testing_start::AddRegistration(&RegisterAreaClasses);
}  // namespace
