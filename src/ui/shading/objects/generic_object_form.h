#pragma once
// The property dialogs of two composite kinds of shading objects. A generic object (a mesh made by an import): its
// name, shadow casting, face colour, and three operations on the whole mesh (mirror on an axis, a quarter turn
// about an axis, the faces' orientation reversed). A building: the editor on its parts (elementary shapes and
// other objects), added through the elementary object dialog, edited through their own dialogs, moved, deleted.
#include "ui/shading/objects/shd_object_form.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QToolButton;

namespace tarvik {
class TShdBuildingObject;
class TShdGenericObject;
}  // namespace tarvik

namespace tarvik::ui {

inline constexpr int kGenericShadowCastingId = 1;
inline constexpr int kGenericCommentId = 101;
inline constexpr int kBuildingHelpTopic = 28;

class TGenericObjectForm : public TShdObjectForm {
 public:
  TGenericObjectForm(QWidget* aParent, TShdGenericObject& bObject);
  static int Run(QWidget* aParent, TShdObject& bObject);
  TShdGenericObject& Working() const;
  // The whole-mesh operations as the tool bar runs them, each one undo step: mirror on axis 0, 1, 2 (X, Y, Z), which
  // turns the faces back so that they still face outwards; a quarter turn about an axis; the faces reversed.
  void Mirror(int aAxis);
  void Rotate90(int aAxis);
  void InvertNormals();

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void HistoryRestored() override { Refresh(); }

 private:
  void Changed();
  void Refresh();
  QLineEdit* fName = nullptr;
  QCheckBox* fShadowCasting = nullptr;
  QToolButton* fColorF = nullptr;
};

// The building dialog is the 3D editor on the building's parts: they are the objects of the view, chosen there or in
// the parts list of its page, with the editor's commands (a new elementary part through its dialog, a part's dialog,
// deletion, the move and rotate handles, the building's file commands) and a menu of its own; each change is one
// step of the editor's history.
extern const TPerspectiveOptions kBuildingDialogOptions;

class TBuildingObjectForm : public TShdObjectForm {
 public:
  TBuildingObjectForm(QWidget* aParent, TShdBuildingObject& bObject);
  static int Run(QWidget* aParent, TShdObject& bObject);
  TShdBuildingObject& Working() const;
  QListWidget* PartsList() const { return fParts; }
  QMenuBar* MenuBar() const { return fMenu; }
  // A new elementary part through its dialog; kept in the building on the dialog's OK. Whether one was added.
  bool AddPart();
  // The dialog of the part at aRow (from 0); whether it ended with OK.
  bool EditPart(int aRow);
  void DeletePart(int aRow);

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void reject() override;
  bool WorkingModified() const override;
  void UpdateUI(bool aShift = false, bool aCtrl = false) override;
  // The editor's commands changed the parts, or the view's choice of them: the list follows.
  void UpdateTrees(bool aNotify) override;
  void UpdateTreesSelections() override;

 private:
  void BuildMenu();
  // The part at aRow chosen alone in the view; false without one.
  bool ChooseRow(int aRow);
  void Refresh();
  QListWidget* fParts = nullptr;
  QPushButton* fAdd = nullptr;
  QPushButton* fEdit = nullptr;
  QPushButton* fDelete = nullptr;
  QMenuBar* fMenu = nullptr;
  bool fListing = false;
  // The parts are being turned all together (the editor's scene rotation, on the building).
  bool fTurningAll = false;
  // The scene's ratio of thin-object shading as the dialog opened: a part's dialog keeps it in the scene, which
  // Cancel here gives back.
  double fThinAtOpen = 0.0;
};

}  // namespace tarvik::ui
