#pragma once
// The editor's file commands while it edits a building (its parts are the objects shown): a new scene empties the
// building, a building read brings its parts in, a collection read brings its elementary objects only, the building
// and the selected parts saved. Installed once on a window editing a building; it lives as the window's child.
//
// It keeps the window's undo history over the parts: a read and a part's property dialog are one step each (a
// cancelled dialog none), undo and redo replay them on the building's parts; a new (emptied) building starts the
// history again, from the state the window opened on.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "base/objects/obj_pv_types.h"

namespace tarvik {
class TObjPV;
class TShdBuildingObject;
class TShdObject;
class TShdObjectList;
class TShadingHistoryStep;
}  // namespace tarvik

namespace tarvik::ui {

class TObserverPanel;

class TPerspectiveForm;

class TBuildingEditorCommands : public QObject {
 public:
  TBuildingEditorCommands(TPerspectiveForm& aForm, TShdBuildingObject& bBuilding);
  ~TBuildingEditorCommands() override;

  static TBuildingEditorCommands* Of(const TPerspectiveForm& aForm);

  // The property dialog of the first selected part as one undo step; false without a part or a dialog for it.
  bool EditPart();
  // A new elementary part through its property dialog, added on its OK as one undo step (selected); null when the
  // dialog was given up or none is registered.
  TShdObject* CreatePart();
  // The selected parts removed, one undo step.
  void DeleteParts();
  // Copies of the selected parts kept aside; pasted back one grid step further along X, selected, one undo step.
  void CopyParts();
  int PasteParts();
  int ClipboardCount() const;

  // The object the user chooses of a kind (1 or 11 accepted). Unset: the object choice dialog. Tests answer here.
  std::function<int(tObjPVType, std::unique_ptr<TObjPV>&)> ChooseObject;
  // The save dialog on an object with its title (its result). Unset: the program's save dialog. Tests look here.
  std::function<int(TObjPV&, const QString&)> SaveObject;

 private:
  void Connect(const char* aAction, std::function<void()> aRun);
  int Choose(tObjPVType aKind, std::unique_ptr<TObjPV>& bRead);
  // Copy and Paste stay off while a save dialog is open, as in the scene editor.
  int SaveWithoutClipboard(TObjPV& aObj, const QString& aTitle);
  // The parts drawn again, the objects added selected (with the faces a step stored, when given), the window's state
  // after a change of the parts.
  void PartsChanged(const std::vector<TShdObject*>& aSelect, const TShadingHistoryStep* aFacesOf = nullptr);
  // The history started again: its first step is the state undo comes back to.
  void RestartHistory();
  // A step opened before a change of the parts (the selection cleared first, as the step keeps it).
  void BeginStep();
  void Replay(bool aUndo);
  // A drag of the move or rotate handles (or a run of arrow keys) on the selected parts: one undo step.
  void BeginMove();
  void EndMove();
  void NewBuilding();
  void ReadBuilding();
  void ReadObjects();
  void SaveBuilding();
  void SaveSelectedParts();

  TPerspectiveForm& fForm;
  TShdBuildingObject& fBuilding;
  std::unique_ptr<TShdObjectList> fClipboard;
  // The observer's place, typed in the tools page as on a scene.
  std::unique_ptr<TObserverPanel> fObserver;
};

// Installs the commands on a window editing a building (nothing for another object or a scene, or a second time).
void InstallBuildingCommands(TPerspectiveForm& aForm);

}  // namespace tarvik::ui
