/*
 * Registers under pvShdObject a factory that default-constructs a TShdObject.
 */
#include "shading/objects/shading_classes.h"

#include "shading/objects/shd_object.h"

namespace tarvik {

void RegisterShadingClasses() {
  RegisterObjPVClass(pvShdObject, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdObject>(); });
}

}  // namespace tarvik
