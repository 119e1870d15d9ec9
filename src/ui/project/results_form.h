#pragma once
// The summary of a variant's run: its yearly values with their units, the loss tree from the horizontal global to
// what the system delivers, and the run's pictures (loss diagram, normalised productions, performance ratio), one
// page each.
#include <vector>

#include <QDialog>

#include "ui/framework/plot_form.h"

class QTabWidget;
class QTableWidget;

namespace tarvik::ui {

class TProjectSession;

class TResultsForm : public QDialog {
 public:
  TResultsForm(QWidget* aParent, const TProjectSession& aSession);
  QTableWidget* YearlyTable() const { return fYearly; }
  QTableWidget* LossTable() const { return fLosses; }
  QTabWidget* Pages() const { return fPages; }
  const std::vector<TPlotView*>& PlotViews() const { return fPlotViews; }

 private:
  QTabWidget* fPages = nullptr;
  QTableWidget* fYearly = nullptr;
  QTableWidget* fLosses = nullptr;
  std::vector<TPlotView*> fPlotViews;
};

}  // namespace tarvik::ui
