// The stored-object classes of the shading area, registered before the tests as the programs' start-up does.
#include "class_registration.h"

#include "shading/shading_classes.h"

namespace {
void RegisterAreaClasses() { tarvik::RegisterShadingClasses(); }
[[maybe_unused]] ::testing::Environment* const kRegistration =
    tarvik::testing_start::AddRegistration(&RegisterAreaClasses);
}  // namespace
