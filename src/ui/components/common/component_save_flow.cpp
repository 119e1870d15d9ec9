/*
 * Translates the component save dialog's answer into the modal result for the calling dialog's OK,
 * where mrNone means that OK must not close it.
 */
#include "ui/components/common/component_save_flow.h"

#include "base/databases/database_lists.h"
#include "base/objects/obj_pv.h"
#include "ui/components/common/component_form.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

int FinishComponentSave(TComponentForm& aForm, TObjPV& aComponent, int aSaveResult, bool aChanged) {
  if (aSaveResult == mrCancel) {
    // The dialog is closed as cancelled here, so mrNone keeps the caller from ending it with OK as
    // well.
    aForm.reject();
    return mrNone;
  }
  if (aSaveResult == mrAbort) return mrNone;
  if (aSaveResult != mrNoToAll && aSaveResult != mrYesToAll) return mrOk;
  if (aChanged)
    if (TListeObjetsPV* list = DatabaseListOfType(aComponent.ObjPVType)) {
      // The component is stored at the position AddToList gives, and only when that is positive.
      const int k = list->AddToList(&aComponent);
      if (k > 0) list->SetObjetPV(k, aComponent.NomF);
    }
  return aSaveResult;
}

bool AskToSaveComponentChanges(TComponentForm& aForm) {
  return aForm.MessageBoxSafe(UiText("DoYouWantToSaveComponentModif") + QStringLiteral("\n\n") + UiText("WhenPressingNo"),
                              UiText("Warning", toCapital), kMbQuestionYesNo) == kIdYes;
}

}  // namespace tarvik::ui
