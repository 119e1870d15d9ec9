// The stored-object classes of the shading area, the module layout's that the scene's tables carry and the
// components the layout's module comes from, registered
// before the tests as the programs' start-up does.
#include "class_registration.h"

#include "base/objects/commercial.h"
#include "components/component_registry.h"
#include "project/modulelayout/module_layout.h"
#include "shading/shading_classes.h"

namespace {
void RegisterAreaClasses() {
  tarvik::RegisterShadingClasses();
  // The components a variant's layout reads its module from.
  tarvik::RegisterCommercialClass();
  tarvik::RegisterComponentClasses();
  tarvik::RegisterModuleLayoutClasses();
}
[[maybe_unused]] ::testing::Environment* const kRegistration =
    tarvik::testing_start::AddRegistration(&RegisterAreaClasses);
}  // namespace
