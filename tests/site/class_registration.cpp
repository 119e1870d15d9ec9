// The stored-object classes of the base and site areas, registered before the tests as the programs' start-up
// does.
#include "class_registration.h"

#include "base/objects/commercial.h"
#include "base/objects/contact.h"
#include "base/objects/hydraulic_circuit.h"
#include "site/geo_site.h"
#include "site/horizon.h"

namespace {
void RegisterSiteClasses() {
  tarvik::RegisterCommercialClass();
  tarvik::RegisterContactClasses();
  tarvik::RegisterHydraulicCircuitClass();
  tarvik::RegisterGeoSiteClass();
  tarvik::RegisterHorizonClass();
}
[[maybe_unused]] ::testing::Environment* const kRegistration =
    tarvik::testing_start::AddRegistration(&RegisterSiteClasses);
}  // namespace
