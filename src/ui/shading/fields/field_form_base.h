#pragma once
// What every PV-field dialog is besides its own pages: a small 3D editor of one field that edits a working copy.
// The base keeps the scene's field, the working copy and the reference for Cancel (both made by the dialog, of the
// field's own class), closes the dialog the same way for every kind (a wrong entry keeps it open; Cancel on a
// changed copy asks whether to keep the changes; OK writes the copy back only when it differs, or the field is
// new), keeps the dialog's own undo history, and builds the boxes the dialogs share: the description, the
// position, the colours, the sizes' definition and the module rows.
#include <QString>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shading/tools/object_vertices_edit_tool.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/fields/field_form_parts.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace tarvik {
class TGLMouseKeyboardHandlingTool;
class TShdField;
class TShdScene;
}  // namespace tarvik

namespace tarvik::ui {

class TPartitionPage;

class TFieldFormBase : public TPerspectiveForm {
 public:
  ~TFieldFormBase() override;

  TPartitionPage& Partition() const { return *fPartition; }
  // The field's handles in the view (none for a kind without them).
  TGLObjectVerticesEditTool* HandleTool() const { return fHandleTool; }

  void reject() override;

 protected:
  using TUpDown = std::pair<QToolButton*, QToolButton*>;

  TFieldFormBase(QWidget* aParent, const QString& aName, TShdField& bFieldIn);
  // The dialog's two copies, new fields of the field's class that the base keeps: both take the scene's field;
  // the working one is built and its change flag cleared, ready for the view.
  void TakeCopies(std::unique_ptr<TShdField> aWorking, std::unique_ptr<TShdField> aCancelRef);
  // The custom pages in their order with the captions they keep in the right panel.
  void AddPages(std::vector<std::pair<QWidget*, TTextKey>> aPages);

  // Every handler ends with it: what depends on the choices recomputed, the values shown.
  virtual void Refresh() = 0;
  // The working copy given what the view alone changed, before it is compared with a reference on closing.
  virtual void PrepareForCompare(bool /*aAccepting*/) {}
  // OK on a copy that differs (or a new field): the scene's field takes it.
  virtual void WriteBack();
  // Undo and Redo: the working copy takes a step's copy.
  virtual void RestoreWorking(const TShdObject& aKept);
  // The reference module chosen by the user (the working copy has taken it).
  virtual void OnChangePVModule() {}
  // The handles of the field's kind on the working copy, in the view (none: no handles).
  virtual std::unique_ptr<TGLObjectVerticesEditTool> MakeHandleTool() { return nullptr; }
  // A handle let go after a drag (the working copy already follows it), deleted or added (right click, click on
  // an edge).
  virtual void OnHandleMoved();
  // During a drag, the handle aVertex where the pointer has it (the working copy follows it already).
  virtual void OnHandleMoving(int /*aVertex*/) {}
  virtual void OnHandleDeleted(int /*aVertex*/) {}
  virtual void OnHandleAdded(int /*aVertex*/) {}
  // A page of the right panel chosen; on the sizes page the module orientation becomes the user's.
  virtual void OnChangePage(int aIndex);

  void OnAccepted() override;
  void SetTextLanguage() override;

  // After the editor's opening: the pages' captions in the right panel, the first page shown, the reference for
  // Cancel taken from the copy as the opening adjusted it, and the history started from it.
  void FinishOpening(QWidget* aFirstPage);
  // The end of every refresh: the partition page (while it shows), the view, the bound values.
  void FinishRefresh();
  // Whether the right panel shows the partition page (where the strings show, not the handles).
  bool PartitionShown() const;
  // The working copy's first PV face chosen in the view: what "Normal to face" looks along.
  void SelectFirstFace();
  void RebuildView();
  // The editor's state update that leaves the handle tool's cursor (move, or cross with a plus) where it shows.
  void UpdateUIKeepingHandleCursor(bool aShift, bool aCtrl);
  TShdScene* Scene() const;
  bool Differs(const TShdObject& aRef) const;
  // Whether the user changed the control of binding aId in the read-back being handled.
  bool AnyChanged(std::initializer_list<int> aIds) const;
  // "By modules" chosen (binding aId): the view shows the modules, where the user sees what the counts make.
  void ShowModulesOn(int aId);
  // The lowest tilt the scene's collector plane allows (a seasonal tilt turns past the horizontal).
  double TiltMin() const;
  void BindAngle(int aId, double aMin, double aMax, double& bVar, QLineEdit* aEdit, const TUpDown& aUpDown);

  // ---- Shared boxes ----
  static QScrollArea* Scrolled(QWidget* aPage, const char* aName);
  static QLabel* NamedLabel(QWidget* aParent, const char* aName);
  // Name and shadow casting: fComment, fShadowCasting.
  void AddDescriptionBox(QVBoxLayout* aPage, QWidget* aParent, int aCommentWidth = 0);
  // The field's origin, tilt and azimuth (from the scene's OY axis), shown: fX, fY, fZ, fTiltV, fAzimV.
  void AddPositionBox(QVBoxLayout* aPage, QWidget* aParent, const TTextKey& aCaption);
  // The areas and the module count from row aRow of aGrid: fTotalArea (captioned aTotal), fRequiredArea,
  // fDefByModules, fNbOfModules.
  void AddAreaRows(QGridLayout* aGrid, QWidget* aParent, int aRow, const TTextKey& aTotal);
  // Tilt and azimuth with their arrows (fTilt, fAzimut); with aBaseLineName, the base-line slope (fBaseLine,
  // named aBaseLineName + "Edit") and the real orientation it gives (fRealTiltAzim).
  void AddOrientationBox(QVBoxLayout* aPage, QWidget* aParent, const char* aBaseLineName = nullptr);
  void BindOrientation(int aTiltId, int aAzimutId);
  void BindBaseLine(int aId, double& bBaseSlope);
  // On a sloping base line the tilt and azimuth typed are nominal (the tilt's caption aNominalTilt, else aTilt),
  // and the real ones show, their degree sign after a blank or, with aUnitBlank false, right after the figure.
  void ShowRealOrientation(double aBaseSlope, const char* aTilt, const char* aNominalTilt, bool aUnitBlank = true);
  // The surface and shades colour buttons: fColorF, fColorL.
  void AddColorRow(QVBoxLayout* aPage, QWidget* aParent);
  // By modules (fMod.ByModules) or the other way (fMod.ByOther, captioned aOther), with the help button.
  void AddDefinitionBox(QVBoxLayout* aPage, QWidget* aParent, const TTextKey& aCaption, const TTextKey& aOther);
  // The reference module, its sizes and orientation from row aRow of aGrid: the next row.
  int AddModuleRows(QGridLayout* aGrid, QWidget* aParent, int aRow = 0);
  // The counts of modules in length and height with their arrows: the next row.
  int AddModuleCountRows(QGridLayout* aGrid, int aRow);
  // The gaps between modules, named aPrefix + "HSpacingEdit" / "VSpacingEdit": the next row.
  int AddModuleSpacingRows(QGridLayout* aGrid, int aRow, const QString& aPrefix);
  // The head of a sizes page: the definition box, the module box with all its rows (gaps named by aPrefix), and
  // the sensitive-area box, whose grid the dialog fills.
  QGridLayout* AddSizesBoxes(QVBoxLayout* aPage, QWidget* aParent, const QString& aPrefix);
  void BindModuleCounts(int aLengthId, int aHeightId, int16_t& bNLength, int16_t& bNHeight);

  // The variant's module sizes, the choice of the reference module and the module of the working copy.
  void FillModuleChoice();
  // The module chosen in the list (while the list shows) becomes the working copy's.
  void ReadChosenModule();
  // The reference module changed by the user: false when the choice is none.
  bool TakeChosenModule();
  void ShowModuleSizes();
  void ShowPositionAndColors(double aAzimShown);
  // The module counts' minimum: one module while the field is by modules, none for a size below one module.
  void SetCountsMin(std::initializer_list<int> aIds, bool aByModules);
  void SetModuleTexts();
  void PickColor(bool aSurface);

  TShdField& fFieldIn;
  // Freed after the editor has let go of the working copy (the base's destructor).
  std::unique_ptr<TShdField> fWorking;
  std::unique_ptr<TShdField> fCancelRef;
  std::vector<std::string> fModSizeList;
  bool fClosing = false;

  QTabWidget* fTabs = nullptr;
  QWidget* fSizesPage = nullptr;
  std::unique_ptr<TPartitionPage> fPartition;
  std::vector<std::pair<QWidget*, TTextKey>> fPages;
  TGLObjectVerticesEditTool* fHandleTool = nullptr;
  TGLMouseKeyboardHandlingTool* fHandleHost = nullptr;

  QLineEdit* fComment = nullptr;
  QCheckBox* fShadowCasting = nullptr;
  QLabel* fX = nullptr;
  QLabel* fY = nullptr;
  QLabel* fZ = nullptr;
  QLabel* fTiltV = nullptr;
  QLabel* fAzimV = nullptr;
  QLabel* fTotalArea = nullptr;
  QLabel* fRequiredArea = nullptr;
  QLabel* fDefByModules = nullptr;
  QLabel* fNbOfModules = nullptr;
  QLineEdit* fTilt = nullptr;
  QLineEdit* fAzimut = nullptr;
  QLineEdit* fBaseLine = nullptr;
  TUpDown fTiltUpDown, fAzimutUpDown, fBaseLineUpDown;
  QLabel* fRealTiltAzim = nullptr;
  QToolButton* fColorF = nullptr;
  QToolButton* fColorL = nullptr;
  TFieldModuleRows fMod;
  QLineEdit* fNModLength = nullptr;
  QLineEdit* fNModHeight = nullptr;
  TUpDown fNModLengthUpDown, fNModHeightUpDown;
  QLineEdit* fModSpacingX = nullptr;
  QLineEdit* fModSpacingY = nullptr;
};

}  // namespace tarvik::ui
