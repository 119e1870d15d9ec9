// The field dialogs by the kinds of field they edit, for the 3D editor's create and properties commands.
#include "shading/fields/poly_field.h"
#include "ui/shading/fields/convert_tracker_form.h"
#include "shading/fields/rect_field.h"
#include "ui/shading/fields/poly_field_form.h"
#include "ui/shading/fields/rect_field_form.h"
#include "ui/shading/fields/shed_field_form.h"
#include "ui/shading/fields/table_field_form.h"
#include "ui/shading/fields/tracker_field_form.h"

namespace tarvik::ui {

void RegisterFieldDialogs() {
  for (tObjPVType k : {pvShdArrayShed, pvShdArraySunShield, pvShdArrayDome})
    TPerspectiveForm::RegisterPropertyDialog(k, &TShedFieldForm::Run);
  TPerspectiveForm::RegisterPropertyDialog(pvShdArrayRect, &TRectFieldForm::Run);
  TPerspectiveForm::RegisterPropertyDialog(pvShdArrayPoly, &TPolyFieldForm::Run);
  TPerspectiveForm::RegisterPropertyDialog(pvShdArrayTable, &TTableFieldForm::Run);
  TPerspectiveForm::RegisterPropertyDialog(pvShdArrayTracking, &TTrackerFieldForm::Run);
  TPerspectiveForm::TrackerConversionDialog() = &TConvertToTrackerForm::Run;
}

}  // namespace tarvik::ui
