#pragma once
// The hidden parameters' editor, for expert users: the program's parameters by category with their number, value,
// unit and whether they hold their default. A value is edited in place and kept within its limits; a click on the
// "Default" cell of a changed value gives the default back. The list can show one category, only the changed
// values, or those whose caption or number holds a search text (param_edit_rules.h).
//   OK      the program's table takes the edited copy (SetGlobalParams); with "Save modifications for other
//           sessions" checked, the changed values are written to the user's modification file too.
//   Cancel  (Escape, the close box) asks whether to keep the changes when there are some: Yes is OK, No leaves,
//           Cancel stays in the dialog. Nothing reaches the program's table before OK.
#include <memory>
#include <string>

#include "base/environment/params.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvik::ui {

inline constexpr int kParamEditHelpScreen = 898;

class TParamEditForm : public TFormAnc {
 public:
  static constexpr int kRowHeight = 22;
  // aCategories: the categories offered (a set of ParamTitleBit; 0: every category).
  TParamEditForm(QWidget* aParent, TParamTitleSet aCategories);

  // Runs the dialog on a copy of the program's table; mrOk when the table took the changes.
  int Execute();
  // Sets a value of the working copy (within its limits) and shows the list again.
  void EditValue(TParamIdent aIdent, double aValue);

  const TParams& WorkingCopy() const { return fParams; }
  bool Changed() const { return fChanged; }
  QTreeWidget* Tree() const { return fTree; }
  QComboBox* CategoryCombo() const { return fCategory; }
  // The user's modification file OK writes to (by default the administration folder's "Param_Modif.dat").
  std::string ModifFile;

 protected:
  void SetTextLanguage() override;
  int CanClose() override;
  void OnAccepted() override;

 public:
  // Cancel, Escape and the close box: with changes, the question first.
  void reject() override;

 protected:
  // The working copy is the dialog's own: Cancel has nothing to give back.
  void RevertModel() override {}

 private:
  void FillTree();
  void OnItemClicked(QTreeWidgetItem* aItem, int aColumn);
  void OnItemChanged(QTreeWidgetItem* aItem, int aColumn);
  void ShowRow(QTreeWidgetItem* aItem);

  TParamTitleSet fCategories = 0;
  TParams fParams;
  bool fChanged = false;
  bool fFilling = false;
  QComboBox* fCategory = nullptr;
  QCheckBox* fModifiedOnly = nullptr;
  QLineEdit* fSearch = nullptr;
  QTreeWidget* fTree = nullptr;
  QCheckBox* fSave = nullptr;
};

}  // namespace tarvik::ui
