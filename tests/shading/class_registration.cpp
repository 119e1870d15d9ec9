// The stored-object classes of the shading area, and the module layout's that the scene's tables carry, registered
// before the tests as the programs' start-up does.
#include "class_registration.h"

#include "project/modulelayout/module_layout.h"
#include "shading/shading_classes.h"

namespace {
void RegisterAreaClasses() {
  tarvik::RegisterShadingClasses();
  tarvik::RegisterModuleLayoutClasses();
}
[[maybe_unused]] ::testing::Environment* const kRegistration =
    tarvik::testing_start::AddRegistration(&RegisterAreaClasses);
}  // namespace
