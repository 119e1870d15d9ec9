// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`).
#include <memory>
#include <tuple>

#include "project/variant/vcalcul.h"
#include "shading/elementary/elem_object.h"
#include "shading/elementary/extruded_polygon.h"
#include "shading/editing/scene_edit_session.h"
#include "shading/building/building_object.h"
#include "shading/faceted/generic_object.h"
#include "shading/ground/ground_object.h"
#include "shading/lists/shd_object_group.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/view/scene_nodes.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/screenshot_table.h"
#include "ui/session/project_session.h"
#include "ui/shading/objects/elem_object_form.h"
#include "ui/shading/objects/extruded_polygon_form.h"
#include "ui/shading/objects/generic_object_form.h"
#include "ui/shading/objects/ground_object_form.h"
#include "ui/shading/objects/object_groups_form.h"
#include "ui/shading/objects/import_result_form.h"
#include "ui/shading/objects/orient_tool_form.h"
#include "ui/shading/objects/thin_objects_form.h"
#include "shading/fields/tracker_field.h"

namespace tarvik::ui {

namespace {

// A scene of the demo variant to hang the objects on (the demo is not saved).
TShdScene* DemoScene(TScreenshotEnv& env) {
  // The variant is asked for only once the demo has opened, as the test stops at the first
  // failure.
  if (!env.OpenDemo() || env.Variant() == nullptr) return nullptr;
  // Also null when the variant's scene is of another type.
  return dynamic_cast<TShdScene*>(env.Variant()->Scene());
}

}  // namespace

// Adds one entry per window: its name and a function that builds sample objects, creates the
// dialog on them and returns the result of the grab. The functions capture nothing and run only
// when called, so filling the table opens neither the demo nor a window. In each, the objects are
// declared before the dialog using them and are therefore destroyed after it.
void AddShdObjectsScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("elementary_object"), [](TScreenshotEnv& env, const QString& file) {
                      TShdScene* scene = DemoScene(env);
                      TShdElemObject house(scene);
                      // The kind is chosen before RAZNewObj and the dialog, so both already work
                      // on a house.
                      house.SetKind(oeHouse);
                      house.RAZNewObj();
                      TElementaryObjectForm dlg(&env.Main, house);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("extruded_polygon"), [](TScreenshotEnv& env, const QString& file) {
                      TShdExtrudedPolygon prism(DemoScene(env));
                      prism.Height = 6.0;
                      // The outline of a gabled front, counter-clockwise: 12 wide, sides 4 high
                      // and the top at 8 above the middle. The first point is not repeated at the
                      // end.
                      for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{12.0, 0.0}, std::pair{12.0, 4.0},
                                                 std::pair{6.0, 8.0}, std::pair{0.0, 4.0}})
                        prism.PolyPoints.AddXY(x, y);
                      prism.RAZNewObj();
                      TShdExtrudedPolygonForm dlg(&env.Main, prism);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("ground_object"), [](TScreenshotEnv& env, const QString& file) {
                      TShdGroundObject ground(DemoScene(env));
                      ground.Generate(100, 100, 10, 10);
                      ground.RAZNewObj();
                      TGroundObjectForm dlg(&env.Main, ground);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("object_groups"), [](TScreenshotEnv& env, const QString& file) {
                      // A scene of its own instead of the demo variant's, so the groups added
                      // below disappear with it when the function returns.
                      auto owned = std::make_unique<TShdScene>();
                      BuildDemoShedsScene(*owned);
                      TShdScene* scene = owned.get();
                      // Object 1 is dereferenced next, which an empty scene could not supply;
                      // false reports that no picture was made.
                      if (scene->ObjectsList.Count() == 0) return false;
                      TShdObject& obj = *scene->ObjectsList.ShdObject(1);
                      // The object joins one of the three groups, so both lists of the dialog have
                      // something to show.
                      scene->AddGroup("Front rows").AddObject(&obj);
                      scene->AddGroup("Back rows");
                      scene->AddGroup("Trees");
                      TGLShdScene nodes;
                      // The nodes are built once the scene and its groups are complete, and before
                      // the session, which takes both.
                      nodes.Build(scene);
                      TSceneEditSession session(*scene, nodes);
                      TShdGroupSelectionForm dlg(&env.Main, obj, session);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("building_object"), [](TScreenshotEnv& env, const QString& file) {
                      TShdBuildingObject building(DemoScene(env));
                      auto house = std::make_unique<TShdElemObject>();
                      house->SetKind(oeHouse);
                      auto chimney = std::make_unique<TShdElemObject>();
                      chimney->SetKind(oePrism_Chimney);
                      // The building takes over its parts here and the local pointers are left
                      // empty, so their kinds have to be set before this.
                      building.AddElem(std::move(house));
                      building.AddElem(std::move(chimney));
                      building.Comment = "Farm";
                      building.RAZNewObj();
                      TBuildingObjectForm dlg(&env.Main, building);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("generic_object"), [](TScreenshotEnv& env, const QString& file) {
                      // A box as an import gives it: its vertices and faces, no parameters.
                      TShdElemObject box;
                      box.SetKind(oeParallelepipede);
                      // Parameters count from 1, in the order of ElemParamRows: width 6, length 4
                      // and height 3 for this kind.
                      box.Param[1] = 6.0;
                      box.Param[2] = 4.0;
                      box.Param[3] = 3.0;
                      // Has to come before the two loops below, which copy the vertices and faces
                      // of the finished box.
                      box.ConstruitObjet3D();
                      TShdGenericObject mesh(DemoScene(env));
                      for (const TVector3f& v : box.Vertices()) mesh.AddVertex(v, true);
                      // The indices are copied unchanged, so they are right only as long as the
                      // mesh numbers its vertices as the box does. That is why the vertices go in
                      // first and in the box's order.
                      for (const auto& f : box.Faces()) mesh.AddFace(f->Kind, f->Indices);
                      mesh.Comment = "Imported shed";
                      mesh.ConstruitObjet3D();
                      mesh.RAZNewObj();
                      TGenericObjectForm dlg(&env.Main, mesh);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("thin_objects"), [](TScreenshotEnv& env, const QString& file) {
                      // Needs no object and no demo project, only a parent window.
                      TThinObjectsForm dlg(&env.Main);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("orientation_analysis"), [](TScreenshotEnv& env, const QString& file) {
                      TOrientToolForm dlg(&env.Main, 1);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("import_results"), [](TScreenshotEnv& env, const QString& file) {
                      // Two roofs of PV and a terrain, as a COLLADA file in centimetres gives them.
                      TImportedObjects read;
                      // The last value shifts the object along x in file units: 1200 is 12 m at
                      // the scale of 0.01. The repeated "PV_roof" counts once in ImportMaterials,
                      // which gives two materials for these three objects.
                      for (const auto& [material, pv, x] : {std::tuple{"PV_roof", true, 0.0},
                                                            std::tuple{"PV_roof", true, 1200.0},
                                                            std::tuple{"Terrain", false, -500.0}}) {
                        auto o = std::make_unique<TShdGenericObject>();
                        o->MaterialName = material;
                        o->IsPV = pv;
                        // A right triangle of 1000 by 600, or 10 m by 6 m. With the shifts, the
                        // three objects span x from -500 to 2200, which is 27 m and far below the
                        // size limit.
                        for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, std::pair{1000.0, 0.0}, std::pair{0.0, 600.0}})
                          o->AddVertex(TVector3f{float(x + dx), float(dy), 0.0f}, true);
                        // The indices follow the order in which the three corners were just added.
                        o->AddFace(TFaceKind::fkBasic, {0, 1, 2});
                        o->ConstruitObjet3D();
                        // Comes last, since the pointer is empty once the list owns the object.
                        read.push_back(std::move(o));
                      }
                      TShdTrackerField tracker;
                      TImportResultForm dlg(&env.Main);
                      // The scale is exactly that of the centimetre line, as ImportUnitOfScale
                      // requires for it. Prepare runs before the grab, so the window is given its
                      // data before the picture is taken.
                      dlg.Prepare(read, 0.01, {}, tracker, ".dae");
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
