// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`).
#include "shading/scene/demo_roofs_scene.h"
#include "shading/scene/demo_trackers_scene.h"
#include "shading/scene/shd_scene.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/screenshot_table.h"
#include "ui/modulelayout/ml_demo_sheds.h"
#include "ui/shading/dialogs/backtracking_form.h"
#include "ui/shading/dialogs/shadings_form.h"
#include "ui/shading/dialogs/shd_factor_table_form.h"
#include "ui/shading/dialogs/iso_shading_form.h"
#include "ui/shading/dialogs/object_selection_form.h"
#include "ui/shading/dialogs/orientations_def_form.h"
#include "ui/shading/dialogs/partial_system_form.h"
#include "ui/session/project_session.h"

namespace tarvik::ui {

void AddShadingDialogsScreenshots(TScreenshotTable& bTable) {
  // The demo's variant with the demo's sheds as its scene (the demo is not saved).
  bTable.push_back({QStringLiteral("near_shadings"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TVCalcul& v = *env.Variant();
                      if (!PutDemoShedsLayout(v)) return false;
                      auto* scene = dynamic_cast<TShdScene*>(v.Scene());
                      if (scene == nullptr) return false;
                      TShadingsForm dlg(&env.Main, v, *scene);
                      return ScreenshotGrab(dlg, file);
                    }});
  // The same scene's linear table, computed before the window opens.
  bTable.push_back({QStringLiteral("shading_factor_table"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TVCalcul& v = *env.Variant();
                      if (!PutDemoShedsLayout(v)) return false;
                      auto* scene = dynamic_cast<TShdScene*>(v.Scene());
                      if (scene == nullptr || !scene->CalculTablesOmbrageMultiThread(kShdTableKinds)) return false;
                      TShdFactorTableForm form(&env.Main);
                      form.Open(*scene, foLinear);
                      form.PrepareShow();
                      return ScreenshotGrab(form, file);
                    }});
  // The iso-shading diagram of that table.
  bTable.push_back({QStringLiteral("iso_shading"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TVCalcul& v = *env.Variant();
                      if (!PutDemoShedsLayout(v)) return false;
                      auto* scene = dynamic_cast<TShdScene*>(v.Scene());
                      if (scene == nullptr || !scene->CalculTablesOmbrageMultiThread(kShdTableKinds)) return false;
                      TIsoShadingPlotForm form(&env.Main, *scene, v.Comment);
                      form.PrepareShow();
                      return ScreenshotGrab(form, file);
                    }});
  // The backtracking of a plant of three tracker fields, the reference chosen by the scene.
  bTable.push_back({QStringLiteral("backtracking"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TShdScene* scene = PutDemoTrackersScene(*env.Variant());
                      if (scene == nullptr) return false;
                      TBacktrackingForm dlg(&env.Main, *scene);
                      return ScreenshotGrab(dlg, file);
                    }});
  // The orientations of a house's two roof sides and a carport, the system match open.
  bTable.push_back({QStringLiteral("orientations_management"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TShdScene* scene = PutDemoRoofsScene(*env.Variant());
                      if (scene == nullptr) return false;
                      TOrientationsDefForm dlg(&env.Main, *scene);
                      dlg.ShowWindow();
                      dlg.SelectOrientations({1});
                      return ScreenshotGrab(dlg, file);
                    }});
  // The partial system of the tracker plant: the middle field's first tracker picked, its shading neighbours
  // coloured.
  bTable.push_back({QStringLiteral("partial_system"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TShdScene* scene = PutDemoTrackersScene(*env.Variant());
                      if (scene == nullptr) return false;
                      if (const TShdField* middle = scene->ObjectsList.FieldByName("Trackers Middle"))
                        scene->PartialOmbrageNoRefField = middle->NoObjCreated;
                      TPartialSystemForm dlg(&env.Main, *scene);
                      dlg.ShowWindow();
                      return ScreenshotGrab(dlg, file);
                    }});
  // The objects of the roofs and carport scene, every column set, two rows selected.
  bTable.push_back({QStringLiteral("object_selection"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TShdScene* scene = PutDemoRoofsScene(*env.Variant());
                      if (scene == nullptr) return false;
                      TShdObjectSelectionForm dlg(&env.Main, *scene, false);
                      dlg.SelectedObjects = {scene->Objects()[0].get(), scene->Objects()[1].get()};
                      dlg.SelectInEditor = [](const std::vector<TShdObject*>&) {};
                      dlg.ExecuteMDI();
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
