#pragma once
// The title of one optimisation scan, edited in place: the title is written into the scan as the user types, and
// Cancel, Escape or the close box put the old one back. OK refuses an empty title and one that another scan of the
// list already has (compared without regard to case, as a new scan's name is), since the scan list and its
// selection box find scans by title.
#include <vector>

#include "tools/scans/optimization_scan.h"
#include "ui/framework/form_anc.h"

class QLineEdit;

namespace tarvik::ui {

class TOptimizationToolRenameForm : public TFormAnc {
 public:
  // aScan is one of aScans (not owned; both outlive the dialog).
  TOptimizationToolRenameForm(QWidget* aParent, TOptimizationScan& bScan, const std::vector<TOptimizationScan>& aScans);

 protected:
  void OnExecute() override;
  int CanClose() override;

 private:
  TOptimizationScan& fScan;
  const std::vector<TOptimizationScan>& fScans;
  QLineEdit* fName = nullptr;
};

}  // namespace tarvik::ui
