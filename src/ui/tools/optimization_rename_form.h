#pragma once
// The title of one optimisation scan, edited in place in a window of fixed size: the title is written into the
// scan as the user types, and Cancel, Escape or the close box put the old one back. The title is taken as typed
// (the scan list and its selection box go by position, so an empty or repeated title misleads no one but the
// reader).
#include <vector>

#include "tools/scans/optimization_scan.h"
#include "ui/framework/form_anc.h"

class QLineEdit;

namespace tarvik::ui {

class TOptimizationToolRenameForm : public TFormAnc {
 public:
  // aScan is one of aScans (not owned; it outlives the dialog).
  TOptimizationToolRenameForm(QWidget* aParent, TOptimizationScan& bScan, const std::vector<TOptimizationScan>& aScans);

 protected:
  void OnExecute() override;

 private:
  TOptimizationScan& fScan;
  QLineEdit* fName = nullptr;
};

}  // namespace tarvik::ui
