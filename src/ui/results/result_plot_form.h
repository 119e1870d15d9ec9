#pragma once
// The graphs the last run accumulated for the variant, the loss diagram first: the one chosen is shown in the
// program's plot window (the loss diagram in its own window), and Add / Remove choose the graphs of the variant's
// report (the loss diagram, normalised productions and performance ratio have report sections of their own and
// are never listed). A change of the report's graphs is written into the variant's plot definitions and flags the
// session changed, so that it is saved with the variant.
//   Close   (Escape, the close box) closes; the report's graphs stay as chosen.
//   Help    opens the dialog's topic (kResultPlotHelpTopic).
#include <functional>

#include "ui/framework/form_anc.h"

class QListWidget;

namespace tarvik::ui {

class TPlotForm;
class TProjectSession;

inline constexpr int kResultPlotHelpTopic = 56;

class TResultPlotForm : public TFormAnc {
 public:
  TResultPlotForm(QWidget* aParent, TProjectSession& bSession);

  // Told of the plot window before it shows a graph (tests close it from there).
  std::function<void(TPlotForm&)> OnPlotWindow;
  QListWidget* GraphList() const { return fGraphs; }
  QListWidget* ReportList() const { return fReport; }
  // The Graph action on the graph list's selection.
  void ShowGraph();

 protected:
  void OnExecute() override;
  void RevertModel() override {}  // what it changes (the report's graphs) is kept as chosen
  void reject() override { accept(); }

 private:
  void FillReportList();
  void ReportChanged();

  TProjectSession& fSession;
  QListWidget* fGraphs = nullptr;
  QListWidget* fReport = nullptr;
};

}  // namespace tarvik::ui
