// The stored-object classes the tools read and copy (sites, components, plane, array, system, variant),
// registered before the tests as the programs' start-up does.
#include "class_registration.h"

#include "base/objects/commercial.h"
#include "base/objects/contact.h"
#include "base/objects/hydraulic_circuit.h"
#include "components/component_registry.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project_classes.h"
#include "project/vendor/array_parts.h"
#include "shading/shading_classes.h"
#include "simulation/engine/pumping/system_model_adapters.h"
#include "site/geo_site.h"
#include "site/horizon.h"

namespace {
void RegisterToolsClasses() {
  tarvik::RegisterCommercialClass();
  tarvik::RegisterContactClasses();
  tarvik::RegisterHydraulicCircuitClass();
  tarvik::RegisterGeoSiteClass();
  tarvik::RegisterHorizonClass();
  // The battery, controller and pump classes that the stand-alone and pumping runs copy, the system's view of
  // them, and the user's needs.
  tarvik::RegisterComponentClasses();
  tarvik::RegisterSystemModelAdapters();
  tarvik::RegisterUserNeedsClass();
  // The plane, array, system and variant, read back from a variant file with its results.
  (void)tarvik::RegisterCollPlaneClass();
  tarvik::RegisterProjectClasses();
  // The array's degradation model, which the ageing studies put on the arrays they age.
  tarvik::RegisterArrayParts();
  // The near-shading scene the sheds bench builds in its variants.
  tarvik::RegisterShadingClasses();
}
[[maybe_unused]] ::testing::Environment* const kRegistration =
    tarvik::testing_start::AddRegistration(&RegisterToolsClasses);
}  // namespace
