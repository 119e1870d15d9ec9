/*
 * Stores the dialogs' Run functions in the hooks of the 3D editor: by object kind for the property
 * dialogs, and in one hook each for the groups, the two tools and the import review. Neither
 * function opens a window itself.
 */
#include "ui/shading/objects/object_dialogs.h"

#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/editor/tool_dialogs_editor.h"
#include "ui/shading/objects/elem_object_form.h"
#include "ui/shading/objects/extruded_polygon_form.h"
#include "ui/shading/objects/generic_object_form.h"
#include "ui/shading/objects/import_result_form.h"
#include "ui/shading/objects/ground_object_form.h"
#include "ui/shading/objects/object_groups_form.h"
#include "ui/shading/objects/orient_tool_form.h"
#include "ui/shading/objects/thin_objects_form.h"

namespace tarvik::ui {

void RegisterObjectDialogs() {
  TPerspectiveForm::RegisterPropertyDialog(pvShdElemObject, &TElementaryObjectForm::Run);
  TPerspectiveForm::RegisterPropertyDialog(pvShdGenObject, &TGenericObjectForm::Run);
  TPerspectiveForm::RegisterPropertyDialog(pvShdBuilding, &TBuildingObjectForm::Run);
  TPerspectiveForm::RegisterPropertyDialog(pvShdExtrudedPolygon, &TShdExtrudedPolygonForm::Run);
  TPerspectiveForm::RegisterPropertyDialog(pvShdGround, &TGroundObjectForm::Run);
  // Both ground kinds open the same form.
  TPerspectiveForm::RegisterPropertyDialog(pvShdBifacialGround, &TGroundObjectForm::Run);
  // The hook is returned by reference, so assigning replaces whatever it held before.
  TPerspectiveForm::ObjectGroupsDialog() = &TShdGroupSelectionForm::Run;
  OrientationToolDialog() = &TOrientToolForm::Run;
  // The lambda adapts the signature: the hook passes the editor by reference, while Run takes a
  // pointer.
  ThinObjectsToolDialog() = [](TPerspectiveForm& aEditor) { return TThinObjectsForm::Run(&aEditor); };
}

void RegisterImportReviewDialog() { ImportReviewDialog() = &TImportResultForm::Run; }

}  // namespace tarvik::ui
