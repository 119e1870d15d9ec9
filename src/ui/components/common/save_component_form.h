#pragma once
// The save dialog of a modified component (or another modified object): "Save" writes it under its own name into
// its kind's data folder (result 13), "Save as" asks a new name through the save dialog of objects and writes it
// under that name (14), "Cancel" or Escape writes nothing (3: the caller goes back to editing); the close box
// answers 2. When the component's prices changed, Save also writes the program's price list (quantity prices above
// the unit price lowered to it first); when only the prices changed, Save writes the price list alone.
// A name that says nothing (the name of new objects, no valid file name of the kind) or a default controller is
// not saved under: the dialog says why and opens "Save as" instead, until a name is given or the user cancels.
// A file that cannot be written is said and the dialog stays open; the file on disk is then the former one.
#include <functional>

#include "ui/framework/form_anc.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tarvik {
class TObjPV;
}

namespace tarvik::ui {

class TSaveObjPVForm;

class TSaveComponentForm : public TFormAnc {
 public:
  explicit TSaveComponentForm(QWidget* aParent);

  // Runs the dialog modally on aObj: 3, 13, 14 or 2 (above).
  int Execute(TObjPV& aObj, bool aComponentChanged, bool aPriceChanged);
  // As Execute up to its loop (tests, pictures): the labels and buttons for aObj.
  void Prepare(TObjPV& aObj, bool aComponentChanged, bool aPriceChanged);
  // The dialog in the middle of the work area of its parent's screen (the primary one without a parent).
  void CentreOnWorkArea();

  // When set, "Save as" shows the save dialog of objects without its own loop and hands it over (tests).
  std::function<void(TSaveObjPVForm&)> WhileSaveAsOpen;

  QPushButton* SaveButton() const { return fSave; }
  QPushButton* SaveAsButton() const { return fSaveAs; }
  QPushButton* CancelButton() const { return fCancel; }
  QCheckBox* OldVersionBox() const { return fOldVersion; }
  QLabel* FileNameLabel() const { return fFileNameV; }
  QLabel* ComponentFileLabel() const { return fComponentFile; }

  void OnClickSave();
  void OnClickSaveAs();

 protected:
  void SetTextLanguage() override;
  // Escape is the Cancel button (3: back to editing); only the close box ends with 2.
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  // Writes the object and (when they changed) the prices; false when a write failed (said).
  bool WriteAll();

  TObjPV* fComposant = nullptr;
  bool fComponentChanged = false;
  bool fPriceChanged = false;
  int fSaveType = 13;
  QLabel* fTitle = nullptr;
  QLabel* fComponentComment = nullptr;
  QLabel* fComponentFile = nullptr;
  QLabel* fModified = nullptr;
  QLabel* fFileLabel = nullptr;
  QLabel* fFileNameV = nullptr;
  QGroupBox* fSaveMode = nullptr;
  QCheckBox* fOldVersion = nullptr;
  QLabel* fOldVersionLabel = nullptr;
  QCheckBox* fOlderVersions = nullptr;
  QLabel* fOlderVersionsLabel = nullptr;
  QPushButton* fCancel = nullptr;
  QPushButton* fSaveAs = nullptr;
  QPushButton* fSave = nullptr;
};

// Saves a changed component (a module, an inverter, a battery, a contact...) through the component save dialog:
// 1 when neither the object nor its prices changed (no dialog), 13 saved under its own name, 14 saved under a new
// one (the object's changes are then no longer pending), 3 when the user went back to editing, 2 when the dialog's
// window was closed; the callers keep their dialog open on 3. aWhileOpen, when given, is handed the dialog shown
// without its own loop (tests).
int SaveComponentDialog(TObjPV& aObj, QWidget* aParent, bool aModified, bool aPriceChanged,
                        const std::function<void(TSaveComponentForm&)>& aWhileOpen = {});

}  // namespace tarvik::ui
