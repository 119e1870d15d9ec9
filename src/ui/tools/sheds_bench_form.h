#pragma once
// The developer's dialog of the sheds electrical-shading test bench. It makes the bench as it opens (its project on
// the demo site and its component table) and frees it as it closes; it does not open when the bench gets no
// project, after saying why. It shows what the bench tells the user to do, how the last run of lines went and where
// the current case stands, with that case's identifier; its buttons run the test lines copied from the spreadsheet
// onto the clipboard (the system's clipboard, the output lines put back there for pasting), check the cell sizes of the demo's PV modules, and open the system, orientation,
// near-shading and module layout dialogs on the variant the bench built last. Close only closes: the bench's
// variant is its own and is not saved.
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/form_anc.h"

class QLabel;
class QPushButton;

namespace tarvik {
class TClipboard;
class TTests_ShdElecSheds;
}

namespace tarvik::ui {

class TShedsBenchForm : public TFormAnc {
 public:
  // aFolders: where the bench's components are read from before the demo's (the cell-size check's modules too).
  TShedsBenchForm(QWidget* aParent, std::unique_ptr<TTests_ShdElecSheds> aBench, std::vector<std::string> aFolders);
  ~TShedsBenchForm() override;
  // The bench made on the demo data with the components of the user's and the program's databases, then the
  // dialog; without a project the user is told and nothing opens.
  static int Execute(QWidget* aParent);
  TTests_ShdElecSheds& Bench() { return *fBench; }
  // The labels and the buttons of the variant from the bench's state.
  void ShowBench();

 private:
  void OnGetData();
  void OnCheckCellSize();
  std::unique_ptr<TTests_ShdElecSheds> fBench;
  std::vector<std::string> fFolders;
  // The system clipboard, the bench's while the dialog is open (the lines come from and go back to the
  // spreadsheet), and the clipboard that was installed before.
  std::unique_ptr<TClipboard> fSystemClipboard;
  TClipboard* fFormerClipboard = nullptr;
  QLabel *fInfo = nullptr, *fLines = nullptr, *fResult = nullptr, *fRecord = nullptr;
  QPushButton *fSystem = nullptr, *fOrientation = nullptr, *fNearShadings = nullptr, *fModuleLayout = nullptr;
};

}  // namespace tarvik::ui
