// The module layout's modules on the scene's PV faces: each face lists the modules of its layout table, so that the
// 3D view and the pictures can show them where they lie (their corners come from ModuleVertices3D on demand).
#include "project/modulelayout/module_layout.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/poly_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/objects/face.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {

void TShdScene::UpdateFromModuleLayout() {
  // The lists point into the layout: whatever they held before may have gone with an earlier layout.
  for (const auto& o : ObjectsList.Items())
    for (const auto& f : o->Faces()) f->ModulesListFace.clear();
  const TModuleLayout* layout = ModuleLayout();
  if (layout == nullptr) return;
  for (const auto& o : ObjectsList.Items()) {
    if (dynamic_cast<const TShdField*>(o.get()) == nullptr) continue;
    const auto* tracker = dynamic_cast<const TShdTrackerField*>(o.get());
    const bool gap = tracker != nullptr && tracker->IsCentralGapDefined(-1);
    const auto* poly = o->ObjPVType == pvShdArrayPoly ? dynamic_cast<const TShdPolyField*>(o.get()) : nullptr;
    for (const auto& f : o->Faces()) {
      if (!f->IsPV) continue;
      const int32_t b = f->GetParentPVIndex();
      // The table of the face: the half of a tracker across its central gap (odd faces the first halves), by the
      // field's creation number as the shades find it; a polygon's own table, which holds and stores the modules
      // placed on the field, whatever the layout's table for it holds; else the field's table of that rank.
      const TMLTable* t = gap    ? layout->MLTableByPar3DCreated(o->NoObjCreated, (b + 1) / 2, b % 2 == 1 ? 1 : 2)
                          : poly ? poly->MLTableP.get()
                                 : layout->MLTableByPar3DCreated(o->NoObjCreated, b, 0);
      if (t == nullptr) continue;
      // Module n at entry n - 1; a suppressed module leaves its entry empty. The module builds no 3D shape of its
      // own here: it belongs to the layout, a layer below the scene objects that carry it, and its corners on this
      // field at the field's tilt come from ModuleVertices3D whenever they are drawn.
      f->ModulesListFace.assign(t->Modules.size(), nullptr);
      for (size_t n = 0; n < t->Modules.size(); ++n)
        // Held as the modules' view of the scene, as the face's readers take them back: a module is more than one
        // base, so its own address is not its view's.
        if (!t->Modules[n]->Suppressed) f->ModulesListFace[n] = static_cast<const TShdModuleView*>(t->Modules[n].get());
    }
  }
}

}  // namespace tarvik
