#include "shading/shading_classes.h"

#include "shading/elementary/elem_object.h"
#include "shading/elementary/extruded_polygon.h"
#include "shading/faceted/generic_object.h"
#include "shading/objects/shd_object.h"

namespace tarvik {

void RegisterShadingClasses() {
  RegisterObjPVClass(pvShdObject, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdObject>(); });
  RegisterObjPVClass(pvShdElemObject, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdElemObject>(); });
  RegisterObjPVClass(pvShdExtrudedPolygon,
                     []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdExtrudedPolygon>(); });
  RegisterObjPVClass(pvShdGenObject, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdGenericObject>(); });
}

}  // namespace tarvik
