#include "ui/components/common/component_save_flow.h"

#include "base/databases/database_lists.h"
#include "base/objects/obj_pv.h"
#include "ui/components/common/component_form.h"

namespace tarvik::ui {

int FinishComponentSave(TComponentForm& aForm, TObjPV& aComponent, int aSaveResult, bool aChanged) {
  if (aSaveResult == mrCancel) {
    aForm.reject();
    return mrNone;
  }
  if (aSaveResult == mrAbort) return mrNone;
  if (aSaveResult != mrNoToAll && aSaveResult != mrYesToAll) return mrOk;
  if (aChanged)
    if (TListeObjetsPV* list = DatabaseListOfType(aComponent.ObjPVType)) {
      const int k = list->AddToList(&aComponent);
      if (k > 0) list->SetObjetPV(k, aComponent.NomF);
    }
  return aSaveResult;
}

}  // namespace tarvik::ui
