#include "ui/results/result_plot_form.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <memory>

#include "plot/engine/curve_plot.h"
#include "plot/simulation/normalised_plot.h"
#include "plot/simulation/simul_plot_paint.h"
#include "project/array/main_array.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/variant_run.h"
#include "simulation/output/simul_plot.h"
#include "simulation/output/simul_plot_store.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/plot_form.h"
#include "ui/project/project_session.h"
#include "ui/results/loss_diagram_form.h"
#include "ui/results/result_plot_rules.h"
#include "util/core/texts.h"
#include "util/core/version_number.h"

namespace tarvik::ui {

namespace {

QString PQ(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TResultPlotForm::TResultPlotForm(QWidget* aParent, TProjectSession& bSession)
    : TFormAnc(aParent, QStringLiteral("ResultPlotForm")), fSession(bSession) {
  setObjectName(QStringLiteral("ResultPlotForm"));
  SetHelpScreen(kResultPlotHelpTopic);
  SetCaption(this, "UiResGraphsTitle");
  auto* layout = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  layout->addLayout(columns, 1);
  auto* left = new QVBoxLayout;
  auto* choose = new QLabel(this);
  SetCaption(choose, "UiResGraphsChoose");
  left->addWidget(choose);
  fGraphs = new QListWidget(this);
  fGraphs->setObjectName(QStringLiteral("SpecialPlotListB"));
  choose->setBuddy(fGraphs);
  connect(fGraphs, &QListWidget::itemDoubleClicked, this, [this] { ShowGraph(); });
  left->addWidget(fGraphs, 1);
  auto* info = new QLabel(this);
  info->setWordWrap(true);
  SetCaption(info, "UiResGraphsInfo");
  left->addWidget(info);
  columns->addLayout(left, 3);
  auto* report = new QGroupBox(this);
  report->setObjectName(QStringLiteral("ReportGroupB"));
  SetCaption(report, "UiResGraphsReport");
  auto* rl = new QVBoxLayout(report);
  fReport = new QListWidget(report);
  fReport->setObjectName(QStringLiteral("ReportListB"));
  // A double click shows the graph chosen in the graph list, as Graph does.
  connect(fReport, &QListWidget::itemDoubleClicked, this, [this] { ShowGraph(); });
  rl->addWidget(fReport, 1);
  columns->addWidget(report, 2);
  TButtonRow* row = AddButtonRow(layout, brHelp);
  row->AddButton(QStringLiteral("AddGraphBtn"), {"Add", toCapital}, [this] {
    TSimulPlotSet* plots = fSession.SimulPlots();
    if (plots != nullptr && AddToReport(*plots, fGraphs->currentRow())) ReportChanged();
  });
  row->AddButton(QStringLiteral("RemoveGraphBtn"), "UiResRemove", [this] {
    TSimulPlotSet* plots = fSession.SimulPlots();
    QListWidgetItem* item = fReport->currentItem();
    if (plots == nullptr || item == nullptr) return;
    if (RemoveFromReport(*plots, item->text().toStdString())) ReportChanged();
  });
  row->AddButton(QStringLiteral("GraphBtn"), {"Graph", toCapital}, [this] { ShowGraph(); });
  row->AddButton(QStringLiteral("CloseBtn"), "UiClose", [this] { accept(); });
  resize(760, 440);
}

void TResultPlotForm::OnExecute() {
  fGraphs->clear();
  fGraphs->addItem(UiText("SystemLossDiagram", toCapital));
  TSimulPlotSet* plots = fSession.SimulPlots();
  if (plots != nullptr)
    for (int n = 1; n <= plots->Count(); ++n) fGraphs->addItem(PQ(plots->SimulPlot(n)->Comment));
  fGraphs->setCurrentRow(-1);
  if (TVCalcul* v = fSession.Variant())
    v->NoSimulPlot = static_cast<uint8_t>(ClampPlotNo(v->NoSimulPlot, plots != nullptr ? plots->Count() : 0));
  FillReportList();
}

void TResultPlotForm::FillReportList() {
  fReport->clear();
  if (TSimulPlotSet* plots = fSession.SimulPlots())
    for (const std::string& t : ReportGraphList(*plots)) fReport->addItem(PQ(t));
  if (fReport->count() > 0) fReport->setCurrentRow(0);
}

void TResultPlotForm::ReportChanged() {
  FillReportList();
  // The definitions go back into the variant, so that its report and its file keep the choice.
  TVCalcul* v = fSession.Variant();
  TSimulPlotSet* plots = fSession.SimulPlots();
  if (v == nullptr || plots == nullptr) return;
  int indent = 2;
  if (!v->SimulPlots.Lines.empty()) {
    const size_t at = v->SimulPlots.Lines.front().find_first_not_of(' ');
    indent = at == std::string::npos ? 0 : static_cast<int>(at);
  }
  WriteSimulPlotsBlock(*plots, v->SimulPlots, indent);
  fSession.SetModified();
}

void TResultPlotForm::ShowGraph() {
  TVCalcul* v = fSession.Variant();
  TSimulPlotSet* plots = fSession.SimulPlots();
  const int k = fGraphs->currentRow();
  if (v == nullptr || k < 0) return;
  const TSimulPlot* p = plots != nullptr && k > 0 ? plots->SimulPlot(k) : nullptr;
  if (k > 0 && p == nullptr) return;  // past the list: nothing
  v->NoSimulPlot = static_cast<uint8_t>(k);
  if (k == 0 || p->PlotType == tPlotType::ptLossDiagr) {
    if (v->GetVersion().IsOlderThanOrEqualTo(3, 3, 9)) {
      UiMessages().Tell(this, UiText("UiResLossDiagramTooOld"), UiText("Warning", toCapital), mtWarning);
      return;
    }
    TLossDiagramForm dlg(this, fSession);
    dlg.Execute();
    return;
  }
  std::unique_ptr<TPlot> plot;
  if (p->PlotType == tPlotType::ptVarNorm) {
    if (k > 4 || v->VarList == nullptr) return;
    TNormalisedInputs norm;
    norm.SystemKind = v->GetSystemType();
    norm.PNomkWp = v->GetMainArray() != nullptr ? v->GetMainArray()->PNomPV(0, 0) : 0.0;
    if (const TRunObjects* o = fSession.RunObjects()) {
      norm.SelfConsumption = o->SelfConsumption;
      norm.GridStorage = o->GridStorage != nullptr;
      norm.LoadedDCGrid = norm.SystemKind == stDCGrid && o->UserNeeds != nullptr;
    }
    norm.CorrectedPR = v->VarList->Contains(viPRTAux);
    norm.MeteoWithoutYear = fSession.MeteoWithoutYear();
    norm.DateDebS = v->DateDebS;
    norm.DateFinS = v->DateFinS;
    plot = std::make_unique<TVarNormaliseePlot>(*v->VarList, norm, k, true, tPlotMode::pmForm);
  } else {
    plot = MakeSimulPlotPicture(*p, {.MeteoWithoutYear = fSession.MeteoWithoutYear()}, tPlotMode::pmForm);
  }
  if (!plot) {
    UiMessages().Tell(this, UiText("UiResGraphNoData"), UiText("UiResGraphsTitle"), mtWarning);
    return;
  }
  TPlotForm& window = SharedPlotForm();
  window.Plot = plot.get();
  if (OnPlotWindow) OnPlotWindow(window);
  window.Execute(this);
  window.Plot = nullptr;
}

}  // namespace tarvik::ui
