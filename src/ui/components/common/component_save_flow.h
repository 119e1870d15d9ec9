#pragma once
// The end of a component dialog's OK once the component or its prices changed and the component save dialog has
// answered: its Cancel cancels the dialog too (mrNone returned, the dialog then closed as cancelled), "back to
// editing" keeps it open (mrNone), a save under its own name or a new one (13, 14) becomes the result and, when the
// component itself changed, puts it in the list of stored components of its kind; anything else closes with OK.
#include "base/objects/obj_pv_types.h"

namespace tarvik {
class TObjPV;
}

namespace tarvik::ui {

class TComponentForm;

int FinishComponentSave(TComponentForm& aForm, TObjPV& aComponent, int aSaveResult, bool aChanged);

// The question of a dialog opened to save its changes before OK: whether the user wants them saved (No keeps them
// in the caller's component only).
bool AskToSaveComponentChanges(TComponentForm& aForm);

}  // namespace tarvik::ui
