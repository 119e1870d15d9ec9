// The stored-object classes of the base area, registered before the tests as the programs' start-up does.
#include "class_registration.h"

#include "base/objects/commercial.h"
#include "base/objects/contact.h"
#include "base/objects/hydraulic_circuit.h"

namespace {
void RegisterBaseClasses() {
  tarvik::RegisterCommercialClass();
  tarvik::RegisterContactClasses();
  tarvik::RegisterHydraulicCircuitClass();
}
[[maybe_unused]] ::testing::Environment* const kRegistration =
    tarvik::testing_start::AddRegistration(&RegisterBaseClasses);
}  // namespace
