#include "ui/shading/objects/object_dialogs.h"

#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/objects/elem_object_form.h"
#include "ui/shading/objects/extruded_polygon_form.h"
#include "ui/shading/objects/generic_object_form.h"
#include "ui/shading/objects/ground_object_form.h"
#include "ui/shading/objects/object_groups_form.h"

namespace tarvik::ui {

void RegisterObjectDialogs() {
  TPerspectiveForm::RegisterPropertyDialog(pvShdElemObject, &TElementaryObjectForm::Run);
  TPerspectiveForm::RegisterPropertyDialog(pvShdGenObject, &TGenericObjectForm::Run);
  TPerspectiveForm::RegisterPropertyDialog(pvShdBuilding, &TBuildingObjectForm::Run);
  TPerspectiveForm::RegisterPropertyDialog(pvShdExtrudedPolygon, &TShdExtrudedPolygonForm::Run);
  TPerspectiveForm::RegisterPropertyDialog(pvShdGround, &TGroundObjectForm::Run);
  TPerspectiveForm::RegisterPropertyDialog(pvShdBifacialGround, &TGroundObjectForm::Run);
  TPerspectiveForm::ObjectGroupsDialog() = &TShdGroupSelectionForm::Run;
}

}  // namespace tarvik::ui
