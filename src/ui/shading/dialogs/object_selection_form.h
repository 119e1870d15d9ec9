#pragma once
// The objects of a near-shading scene as a table: a row per object (a rectangular field's rectangles and a
// building's parts below it) with up to 47 property columns. The user searches (number, type or name), sorts by any
// column by value, chooses the columns shown (their layout kept with the full column set), selects objects and
// copies or exports the rows for a spreadsheet. Unless read-only, a cell's value goes to every selected row at once
// (each row takes it by its column's rule or leaves it), one undo step of the editor; a value no row takes is said.
//
// Opened modally by the windows that ask for objects (their choice is SelectedObjects after OK; Cancel gives
// nothing back), or as a free window of the 3D editor whose selection it follows both ways (SelectInEditor, and
// the editor calls OnObjectSelected). The table is a model over the scene, not a copy of it: cells are read from
// the objects when drawn, so that thousands of objects fill it at once.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <QColor>

#include "ui/framework/form_anc.h"
#include "ui/shading/dialogs/object_selection_rules.h"

class QAction;
class QLabel;
class QLineEdit;
class QModelIndex;
class QItemSelection;
class QTreeView;

namespace tarvik {
class TShdObject;
class TShdScene;
}  // namespace tarvik

namespace tarvik::ui {

class TObjSelModel;
class TObjSelProxy;
class TSelectPopupForm;

inline constexpr int kObjectSelectionHelpTopic = 513;

class TShdObjectSelectionForm : public TFormAnc {
 public:
  TShdObjectSelectionForm(QWidget* aParent, TShdScene& bScene, bool aReadonly);
  ~TShdObjectSelectionForm() override;

  // ---- Set before the run ----
  TDisplayColumns DisplayColumns = dcUser;
  std::vector<TShdObject*> SelectedObjects;  // the result (and a preset choice of the opener)
  int SelectedIndex = -1;                    // set to -1 at each run; kept for the openers that read it
  std::vector<const TShdObject*> ExcludedObjects;
  tObjPVTypeSet FilterTypes = DefaultSelectionKinds();
  bool AllowMultiSelect = true;
  bool EnableDomePairSelection = true;
  bool EnableChildSelection = false;
  bool UpdateParentSelection = true;

  // The editor's side: its selection set from the table's; its property dialog, deletion, undo and redo.
  std::function<void(const std::vector<TShdObject*>&)> SelectInEditor;
  std::function<void()> ModifyInEditor, DeleteInEditor, UndoInEditor, RedoInEditor;
  std::function<bool()> CanUndo, CanRedo;
  // An edit of the table is one step of the editor's undo: begun on the objects it may change, then ended
  // (changed or not).
  std::function<void(const std::vector<TShdObject*>& aObjects)> BeginEdit;
  std::function<void(bool aChanged)> EndEdit;
  // The colour choice (unset: the colour dialog); an invalid colour is a cancel.
  std::function<QColor(const QColor&)> ChooseColour;
  // The value of a cell applied to every selected row (as the cell's editor or a click does); whether a row took it.
  bool ApplyToSelection(TSelectionColumn aCol, const TCellValue& aValue);
  // Tests: sees the columns chooser once it has popped up (a close then applies its ticks).
  std::function<void(class TSelectPopupForm&)> OnColumnsPopup;

  // The editor's selection changed (the objects selected there, in list order): the table follows it, refilled
  // first when the scene's objects changed.
  void OnObjectSelected(const std::vector<TShdObject*>& aEditorSelection);
  // A command of the editor changed the scene (objects added, deleted, undone, a field's rectangles or a building's
  // parts counted anew): the rows are made again when what they list changed, the cells read again, the selection
  // the editor's.
  void SceneChanged(const std::vector<TShdObject*>& aEditorSelection);
  // Empties the table and the lists (the editor closes its scene).
  void Clear();
  // The table filled again from the scene.
  void FillObjectsTree();

  QTreeView* Tree() const { return fTree; }
  QLineEdit* SearchEdit() const { return fSearch; }
  QLabel* SelectedLabel() const { return fSelected; }
  QAction* Action(const char* aName) const;
  // The header's column of a table column, and whether it shows.
  int ViewColumn(TSelectionColumn aCol) const { return static_cast<int>(aCol) - 1; }
  bool ColumnShown(TSelectionColumn aCol) const;
  void SetColumnShown(TSelectionColumn aCol, bool aShown);
  // Sorts by a column as a click on its header does (a second click on the same column reverses).
  void SortByColumn(TSelectionColumn aCol);
  // The rows shown in their order (top level), and the visible rows' text as Export writes it; Copy writes the
  // selected rows with every column; empty when no row is written.
  std::vector<TObjSelRow> ShownRows() const;
  QString TableText(bool aCopyMode) const;
  // A table of the same form read back (its header in any language, the separator found from it): to the rows of
  // the same numbers, or with aToSelection to the selected rows in turn (two lines over five rows give 1, 2, 1, 2,
  // 1); with aVisibleOnly only the columns shown. One undo step; whether a row took a value.
  bool PasteText(const QString& aText, bool aToSelection, bool aVisibleOnly);
  bool UserDefinedColumns() const { return fUserDefinedColumns; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void LoadUIPrefsItems(const TUIPrefs& aPrefs) override;
  void SaveUIPrefsItems(TUIPrefs& bPrefs) const override;
  void showEvent(QShowEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  static std::vector<TShdObject*> WithDomePairs(std::vector<TShdObject*> aObjects);
  void SetDefaultColumnsVisibility();
  void SetDefaultColumnsWidth();
  void UpdateActionsState();
  void UpdateLabel();
  void OnTreeSelectionChanged(const QItemSelection& aSelected, const QItemSelection& aDeselected);
  void SelectFromList(const std::vector<TShdObject*>& aObjects);
  void EditColumns();
  QAction* NewAction(const char* aName, const char* aKey, const QKeySequence& aKeys, std::function<void()> aRun);
  int SelectedCount() const;
  // Whether the scene's listed objects (or their rectangles or parts) are no longer those the rows show.
  bool ListingChanged() const;
  void ExpandAllRows();

  TShdScene& fScene;
  // The creation numbers of the listed objects when the rows were made, in row order.
  std::vector<int> fListedNumbers;
  bool fReadonly = false;
  bool fUserDefinedColumns = false;
  // The column chooser, made at its first opening and filled again at each.
  TSelectPopupForm* fColumnsPopup = nullptr;
  bool fSyncing = false;
  bool fRefused = false;
  std::unique_ptr<TObjSelModel> fModel;
  std::unique_ptr<TObjSelProxy> fProxy;
  QObject* fDelegate = nullptr;  // the tree's cell delegate
  std::vector<int> fExpandedNumbers;  // creation numbers of the expanded rows
  QTreeView* fTree = nullptr;
  QLineEdit* fSearch = nullptr;
  QLabel* fSelected = nullptr;
  std::vector<QAction*> fActions;
};

}  // namespace tarvik::ui
