/*
 * Fills the object factory with a maker for each kind of shading object, so that code knowing just
 * a pvShd constant gets a new object of the right class through a TObjPV pointer. Most makers
 * build the object with its default constructor and leave its content to whoever asked for it.
 * Trackers, partial scenes, zone rows, zones and groups go through registration functions of their
 * own, called from the same place. After the makers come two other registrations: the link between
 * a module layout and its scene, and the classes whose vertices are computed with one transform
 * per object.
 */
#include "shading/shading_classes.h"

#include "shading/building/building_object.h"
#include "shading/elementary/elem_object.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/poly_field.h"
#include "shading/fields/rect_field.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/elementary/extruded_polygon.h"
#include "shading/faceted/generic_object.h"
#include "shading/ground/ground_image.h"
#include "shading/ground/ground_object.h"
#include "shading/lists/shd_object_group.h"
#include "shading/lists/shd_zone.h"
#include "shading/modulelayout/ml_scene_link.h"
#include "shading/objects/shd_object.h"
#include "shading/scene/shd_composed_object.h"
#include "shading/scene/shd_partial_scene.h"
#include "shading/scene/shd_scene.h"
#include "shading/tables/shd_factor_table.h"

namespace tarvik {

// A maker captures nothing and gives up ownership of what it builds, so two requests never share
// an object. A new stored class needs its line here, under the constant its constructor or set-up
// uses.
void RegisterShadingClasses() {
  RegisterObjPVClass(pvShdObject, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdObject>(); });
  RegisterObjPVClass(pvShdElemObject, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdElemObject>(); });
  RegisterObjPVClass(pvShdExtrudedPolygon,
                     []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdExtrudedPolygon>(); });
  RegisterObjPVClass(pvShdGenObject, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdGenericObject>(); });
  RegisterObjPVClass(pvShdGround, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdGroundObject>(); });
  RegisterObjPVClass(pvShdBifacialGround,
                     []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdBifacialGround>(); });
  RegisterObjPVClass(pvShdGroundImage, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdGroundImage>(); });
  RegisterObjPVClass(pvShdBuilding, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdBuildingObject>(); });
  RegisterObjPVClass(pvShdObjectGroup, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdObjectGroup>(); });
  RegisterObjPVClass(pvShdObjectGroupPartial,
                     []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdObjectPartialGroup>(); });
  RegisterObjPVClass(pvShdFieldZone, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdZone>(); });
  RegisterObjPVClass(pvShdArrayTable, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdTableField>(); });
  RegisterObjPVClass(pvShdArrayShed, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdShedField>(); });
  // Two constants lead to TShdShedField: sun shields are sheds whose InitSunShields has run. It
  // must run here, before the object is handed over as a plain TObjPV, since the caller no longer
  // sees the shed's own methods.
  RegisterObjPVClass(pvShdArraySunShield, []() -> std::unique_ptr<TObjPV> {
    auto f = std::make_unique<TShdShedField>();
    f->InitSunShields();
    return f;
  });
  RegisterObjPVClass(pvShdArrayRect, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdRectField>(); });
  RegisterObjPVClass(pvShdArrayPoly, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdPolyField>(); });
  RegisterObjPVClass(pvShdArrayDome, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdDomeField>(); });
  RegisterTrackerFieldClass();
  RegisterObjPVClass(pvShdFTable, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdFactorTable>(); });
  RegisterObjPVClass(pvShading, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdScene>(); });
  RegisterObjPVClass(pvShdObjects, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdComposedObject>(); });
  // A variant read finalises its layout against its scene through this link.
  RegisterMLSceneLinkMaker([](TObjPV& bScene) -> std::unique_ptr<TMLSceneLink> {
    // The layout knows its scene just as a TObjPV. An object of another class gives no link, so
    // the receiver must accept null.
    auto* scene = dynamic_cast<TShdScene*>(&bScene);
    if (scene == nullptr) return nullptr;
    return std::make_unique<TMLShdSceneLink>(*scene);
  });
  RegisterPartialSceneClass();
  RegisterZoneRowElement();
  RegisterZoneAndGroupElements();
  // The kinds placed as any shading object: their scene vertices computed with one transform per object.
  RegisterBasePlacementClass(typeid(TShdElemObject));
  // typeid names one exact class, so a listed base does not stand for the classes derived from it.
  // Sheds, domes and trackers have no line in this list.
  RegisterBasePlacementClass(typeid(TShdExtrudedPolygon));
  RegisterBasePlacementClass(typeid(TShdGenericObject));
  RegisterBasePlacementClass(typeid(TShdGroundObject));
  RegisterBasePlacementClass(typeid(TShdBifacialGround));
  RegisterBasePlacementClass(typeid(TShdBuildingObject));
  RegisterBasePlacementClass(typeid(TShdTableField));
  RegisterBasePlacementClass(typeid(TShdRectField));
  RegisterBasePlacementClass(typeid(TShdPolyField));
}

}  // namespace tarvik
