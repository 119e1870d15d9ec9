#pragma once
// The variants of the open project managed together: copied, commented, moved up and down (buttons or drag and
// drop) and marked for deletion, with the option to renumber their extensions from the first. The order of the
// variants is the order of their extensions.
//   OK      asks before deleting (No goes back to the list with every change kept), then applies the whole change
//           at once (project/project/variant_manage.h): a failure puts every file back, says why and keeps the
//           dialog open.
//   Cancel  (Escape, the close box) writes nothing: nothing reaches the disk before OK.
#include <functional>
#include <string>

#include "ui/framework/form_anc.h"
#include "ui/simulation/variant_manage_rules.h"

class QAction;
class QCheckBox;
class QTreeWidget;

namespace tarvik::ui {

class TThreadProgressForm;

inline constexpr int kVariantManageHelpTopic = 606;

class TVariantManageForm : public TFormAnc {
 public:
  // The variants of aProjectFile (full path) of aKinds (kVariantCalc or kVariantMeas); deleted ones go to
  // aRecycleDir; variants inside aReadOnlyFolder are shown but never changed.
  // aLoadNow false: the rows wait for LoadUnderProgress.
  TVariantManageForm(QWidget* aParent, const std::string& aProjectFile, int aKinds, const std::string& aRecycleDir,
                     const std::string& aReadOnlyFolder, bool aLoadNow = true);

  // The rows read on a worker under the progress window (each file named with its position, abort allowed);
  // false when the user aborted: the dialog is then not to be shown.
  bool LoadUnderProgress();
  // Told of the loading's progress window before it runs.
  std::function<void(TThreadProgressForm&)> OnLoadProgress;

  const TVariantManageRows& Rows() const { return fRows; }
  QTreeWidget* List() const { return fList; }
  QCheckBox* RenumberCheck() const { return fRenumber; }
  QAction* Action(const char* aName) const;
  // Selects a row as the user's click does.
  void SelectRow(int aRow);

 protected:
  int CanClose() override;
  void SetTextLanguage() override;

 private:
  void ShowRows(int aSelect);
  int Current() const;
  void EnableActions();
  void OnCopy();
  void OnRename();
  void OnDelete();
  void OnDropped(int aFrom, int aTo);

  std::string fProjectFile;
  int fKinds;
  std::string fRecycleDir;
  std::string fReadOnlyFolder;
  TVariantManageRows fRows;
  QTreeWidget* fList = nullptr;
  QCheckBox* fRenumber = nullptr;
  bool fFilling = false;
};

}  // namespace tarvik::ui
