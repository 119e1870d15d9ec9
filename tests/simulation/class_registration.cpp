// The stored-object classes of the base, site, component, project and shading areas, registered before the tests
// as the programs' start-up does.
#include "class_registration.h"

#include "base/objects/commercial.h"
#include "base/objects/contact.h"
#include "base/objects/hydraulic_circuit.h"
#include "components/component_registry.h"
#include "meteo/meteo.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project_classes.h"
#include "shading/shading_classes.h"
#include "simulation/engine/pumping/system_model_adapters.h"
#include "site/geo_site.h"
#include "site/horizon.h"

namespace {
void RegisterSimulationClasses() {
  tarvik::RegisterCommercialClass();
  tarvik::RegisterContactClasses();
  tarvik::RegisterHydraulicCircuitClass();
  tarvik::RegisterGeoSiteClass();
  tarvik::RegisterHorizonClass();
  // The meteo files a run reads by name.
  tarvik::RegisterMeteoClass();
  // The battery, controller and pump classes that the stand-alone and pumping runs copy, the system's view of
  // them, and the user's needs.
  tarvik::RegisterComponentClasses();
  tarvik::RegisterSystemModelAdapters();
  tarvik::RegisterUserNeedsClass();
  // The plane, array, system and variant, read back from a variant file with its results.
  (void)tarvik::RegisterCollPlaneClass();
  tarvik::RegisterProjectClasses();
  // The near-shading objects, which a run's own copy of its variant's scene makes again.
  tarvik::RegisterShadingClasses();
}
[[maybe_unused]] ::testing::Environment* const kRegistration =
    tarvik::testing_start::AddRegistration(&RegisterSimulationClasses);
}  // namespace
