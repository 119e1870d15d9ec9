#pragma once
// The summary of a variant's run: its yearly values with their units and the loss tree from the horizontal
// global to what the system delivers.
#include <QDialog>

class QTableWidget;

namespace tarvik::ui {

class TProjectSession;

class TResultsForm : public QDialog {
 public:
  TResultsForm(QWidget* aParent, const TProjectSession& aSession);
  QTableWidget* YearlyTable() const { return fYearly; }
  QTableWidget* LossTable() const { return fLosses; }

 private:
  QTableWidget* fYearly = nullptr;
  QTableWidget* fLosses = nullptr;
};

}  // namespace tarvik::ui
