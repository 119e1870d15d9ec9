/*
 * Lets the user pick a graph of the run, or a comparison for a measured-data variant, and opens it
 * in the shared plot window. OnExecute fills the lists and binds the controls, ShowState brings
 * the controls in line with fTypePlot, and ShowGraph sends the choice to the loss diagram, a plain
 * plot, GraphNormalise or ShowComparison. The plotting paths lend their plot to the shared window
 * for one modal run and take it back before the plot is destroyed. Report choices and kept
 * eliminations go back into the variant, which is then flagged as modified.
 */
#include "ui/results/result_plot_form.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>
#include <tuple>

#include "plot/engine/curve_plot.h"
#include "plot/simulation/normalised_plot.h"
#include "plot/simulation/simul_plot_paint.h"
#include "project/array/main_array.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_mes.h"
#include "simulation/engine/variant_run.h"
#include "simulation/output/simul_plot.h"
#include "simulation/output/simul_plot_store.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/plot_form.h"
#include "ui/measured/data_elim_forms.h"
#include "ui/session/project_session.h"
#include "ui/results/loss_diagram_form.h"
#include "site/geo_site.h"
#include "ui/results/result_plot_rules.h"
#include "ui/results/unit_entries.h"
#include "util/core/texts.h"
#include "util/core/version_number.h"
#include "util/text/dates.h"

namespace tarvik::ui {

namespace {

QString PQ(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Builds the controls without data. Lists and bindings wait for OnExecute, because they depend on
// the variant open at that time and on whether it is a measured-data one.
TResultPlotForm::TResultPlotForm(QWidget* aParent, TProjectSession& bSession)
    : TFormAnc(aParent, QStringLiteral("ResultPlotForm")), fSession(bSession) {
  setObjectName(QStringLiteral("ResultPlotForm"));
  SetHelpScreen(kResultPlotHelpTopic);
  SetCaption(this, "ResultGraphTitle");
  auto* layout = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  layout->addLayout(columns, 1);
  auto* left = new QVBoxLayout;
  // A measured-data variant chooses between its graphs and its comparisons.
  fKindFrame = new QWidget(this);
  fKindFrame->setObjectName(QStringLiteral("GraphKindFrame"));
  // The two radio buttons sit apart in the window's layout, so this group is what ties them
  // together; its ids are the values fTypePlot takes.
  fKind = new QButtonGroup(fKindFrame);
  fPredef = new QRadioButton(this);
  fPredef->setObjectName(QStringLiteral("SpecialPlotRadioB"));
  SetCaption(fPredef, "ResultGraphPredef");
  fKind->addButton(fPredef, kResPlotPredefined);
  left->addWidget(fPredef);
  fChoose = new QLabel(this);
  SetCaption(fChoose, "ResultGraphChoose");
  left->addWidget(fChoose);
  fGraphs = new QListWidget(this);
  fGraphs->setObjectName(QStringLiteral("SpecialPlotListB"));
  fChoose->setBuddy(fGraphs);
  connect(fGraphs, &QListWidget::itemDoubleClicked, this, [this] { ShowGraph(); });
  connect(fGraphs, &QListWidget::itemClicked, this, [this] {
    fTypePlot = kResPlotPredefined;
    ShowState();
  });
  left->addWidget(fGraphs, 1);
  fInfo = new QLabel(this);
  fInfo->setWordWrap(true);
  SetCaption(fInfo, "ResultGraphInfo1");
  left->addWidget(fInfo);
  fInfo2 = new QLabel(this);
  fInfo2->setObjectName(QStringLiteral("SpecialInfo2Label"));
  fInfo2->setWordWrap(true);
  left->addWidget(fInfo2);
  fMeasSim = new QRadioButton(this);
  fMeasSim->setObjectName(QStringLiteral("CompareRadioB"));
  SetCaption(fMeasSim, "ResultGraphMeasSim");
  fKind->addButton(fMeasSim, kResPlotComparison);
  left->addWidget(fMeasSim);
  auto* cmpRow = new QHBoxLayout;
  fCompareLabel = new QLabel(this);
  SetCaption(fCompareLabel, "ResultGraphCompDiagr");
  fCompare = new QComboBox(this);
  fCompare->setObjectName(QStringLiteral("CompareComboB"));
  fCompareLabel->setBuddy(fCompare);
  // Choosing a comparison shows it at once.
  connect(fCompare, &QComboBox::activated, this, [this](int aIndex) {
    // The combo counts from 0 and comparisons from 1, so the third item is comparison 3. The
    // number and fTypePlot are set before ShowState and ShowGraph, which both read them. The
    // activated signal comes from the user's choice alone, so filling the list in OnExecute opens
    // no graph.
    if (TVCalculMes* m = Measured()) m->NoCompareMes = aIndex + 1;
    fTypePlot = kResPlotComparison;
    ShowState();
    ShowGraph();
  });
  cmpRow->addWidget(fCompareLabel);
  cmpRow->addWidget(fCompare, 1);
  left->addLayout(cmpRow);
  fModeFrame = new QGroupBox(this);
  fModeFrame->setObjectName(QStringLiteral("ComparModeRadioGr"));
  SetCaption(fModeFrame, "ResultGraphCompMode");
  auto* ml = new QVBoxLayout(fModeFrame);
  fModes = new QButtonGroup(fModeFrame);
  // The number is the button's id, the value bound to fTypePlotComp and what ComparisonPlotMode
  // receives. The caption of mode 4 is a starting one: ShowState replaces it according to the
  // comparison's step.
  for (const auto& [name, key, mode] : {std::tuple{"CompMode1Radio", "ResultGraphCompMode1", 1},
                                        std::tuple{"CompMode2Radio", "ResultGraphCompMode2", 2},
                                        std::tuple{"CompMode3Radio", "ResultGraphCompMode3", 3},
                                        std::tuple{"CompMode4Radio", "MeasSimulFDayHr", 4}}) {
    auto* b = new QRadioButton(fModeFrame);
    b->setObjectName(QLatin1String(name));
    SetCaption(b, key);
    fModes->addButton(b, mode);
    ml->addWidget(b);
  }
  left->addWidget(fModeFrame);
  fUnits = new QGroupBox(this);
  fUnits->setObjectName(QStringLiteral("UnitsGroupBox"));
  SetCaption(fUnits, {"Units", toCapital});
  auto* ul = new QGridLayout(fUnits);
  // Both unit lists start empty; FillUnits gives them their entries once a comparison, and with it
  // a time step, is known.
  fIrradUnits = AddRow(ul, 0, {"Irradiation", toCapital}, new QComboBox(fUnits), {}, QStringLiteral("IrradUnitsComboB"));
  fEnergyUnits = AddRow(ul, 1, {"Energy", toCapital}, new QComboBox(fUnits), {}, QStringLiteral("EnergyUnitsComboB"));
  left->addWidget(fUnits);
  columns->addLayout(left, 3);
  auto* report = new QGroupBox(this);
  report->setObjectName(QStringLiteral("ReportGroupB"));
  SetCaption(report, "ResultGraphReport");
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
    // The list row serves directly as the plot number, because row 0 is the loss diagram.
    // AddToReport has to accept the row before SimulPlot of that row is dereferenced below.
    if (plots == nullptr || !AddToReport(*plots, fGraphs->currentRow())) return;
    // The graph added goes at the end of the list, once; the list is not rebuilt in the plots' order.
    std::vector<std::string> items;
    // AppendToReportList works on plain strings, so the shown texts are copied out, and the widget
    // gets a new item only when the function reports an addition.
    for (int i = 0; i < fReport->count(); ++i) items.push_back(fReport->item(i)->text().toStdString());
    if (AppendToReportList(items, plots->SimulPlot(fGraphs->currentRow())->Comment))
      fReport->addItem(PQ(items.back()));
    StoreReportChoice();
  });
  row->AddButton(QStringLiteral("RemoveGraphBtn"), {"Remove", toCapital}, [this] {
    TSimulPlotSet* plots = fSession.SimulPlots();
    QListWidgetItem* item = fReport->currentItem();
    if (plots == nullptr || item == nullptr) return;
    // The graph is found by its shown text, so this comes before the item is deleted. If it is
    // refused, the list and the variant stay as they are.
    if (!RemoveFromReport(*plots, item->text().toStdString())) return;
    // Deleting a list item also takes it out of its QListWidget, so no separate removal is needed;
    // the pointer must not be used afterwards.
    delete item;  // the others keep their order
    if (fReport->count() > 0) fReport->setCurrentRow(0);
    StoreReportChoice();
  });
  row->AddButton(QStringLiteral("GraphBtn"), {"Graph", toCapital}, [this] { ShowGraph(); });
  row->AddButton(QStringLiteral("CloseBtn"), {"Close", toCapital}, [this] { accept(); });
  setMinimumSize(750, 420);
  resize(760, 440);
  // A change made through a bound control ends in ShowState, so visibility, enabling and the unit
  // lists follow without a handler on each control.
  TransferController().OnVariableChanged = [this] { ShowState(); };
}

// The hook captures this window, so it is cleared before the members go; a late change would
// otherwise call ShowState on a window being destroyed.
TResultPlotForm::~TResultPlotForm() { TransferController().OnVariableChanged = nullptr; }

// This text is built with an argument, so it is composed here again for each language instead of
// being registered once with SetCaption.
void TResultPlotForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  fInfo2->setText(PQ(T("ResultGraphInfo2", {T("SpecialGraphs")}, toCapital)));
}

// Null both without a variant and for an ordinary one. The window's two modes rest on this test,
// and callers must check the result.
TVCalculMes* TResultPlotForm::Measured() const { return dynamic_cast<TVCalculMes*>(fSession.Variant()); }

void TResultPlotForm::OnExecute() {
  fGraphs->clear();
  // The loss diagram takes row 0, which makes row n the plot number n. ShowGraph and the Add
  // button rely on this, so nothing may be inserted between it and the plots.
  fGraphs->addItem(UiText("SystemLossDiagram", toCapital));
  TSimulPlotSet* plots = fSession.SimulPlots();
  if (plots != nullptr)
    for (int n = 1; n <= plots->Count(); ++n) fGraphs->addItem(PQ(plots->SimulPlot(n)->Comment));
  fGraphs->setCurrentRow(-1);
  // The stored number may come from a longer list, or be the 255 that ShowGraph leaves when
  // nothing was chosen. It is brought into range here, though no row is selected on opening.
  if (TVCalcul* v = fSession.Variant())
    v->NoSimulPlot = static_cast<uint8_t>(ClampPlotNo(v->NoSimulPlot, plots != nullptr ? plots->Count() : 0));
  FillReportList();
  fTypePlot = kResPlotPredefined;
  // Forgetting the last step makes the first FillUnits of this opening fill the unit lists, even
  // if the step is the same as last time.
  fLastUnitsAcc = vaNone;
  TTransferController& t = TransferController();
  // Each kind of graph has its button's own binding: the comparison's only for a measured-data variant.
  t.AddRecAdaptor<int>(
      kResPlotTypeId, kResPlotPredefined, [this] { return fTypePlot; }, [this](int v) { fTypePlot = v; }, fPredef);
  // Without global units the adaptors are not created here; FillUnits tests for that before it
  // uses them.
  if (GlobalUnits != nullptr) {
    fIrradAdaptor = t.AddRecAdaptor<tUnitIdent>(
        kResPlotIrradUnitId, [] { return GlobalUnits->IrradUnit; }, [](tUnitIdent u) { GlobalUnits->IrradUnit = u; },
        fIrradUnits);
    fEnergyAdaptor = t.AddRecAdaptor<tUnitIdent>(
        kResPlotEnergyUnitId, [] { return GlobalUnits->EnergyUnit; }, [](tUnitIdent u) { GlobalUnits->EnergyUnit = u; },
        fEnergyUnits);
  }
  if (TVCalculMes* m = Measured()) {
    t.AddRecAdaptor<int>(
        kResPlotCompareTypeId, kResPlotComparison, [this] { return fTypePlot; }, [this](int v) { fTypePlot = v; },
        fMeasSim);
    fCompare->clear();
    const int n = static_cast<int>(m->CompareMesList.size());
    // Each item carries its comparison's number.
    for (int i = 1; i <= n; ++i)
      fCompare->addItem(PQ(m->CompareMes(i) != nullptr ? m->CompareMes(i)->Comment : ""), i);
    // Zero comparisons are handled apart, since std::clamp needs a lower bound no greater than the
    // upper one. With three comparisons a stored 7 becomes 3 and a stored 0 becomes 1.
    m->NoCompareMes = n == 0 ? 0 : std::clamp<int32_t>(m->NoCompareMes, 1, n);
    t.AddRecEnum(kResPlotCompareId, [m] { return static_cast<int>(m->NoCompareMes); },
                 [m](int v) { m->NoCompareMes = v; }, fCompare);
    fTypePlotComp = 1;
    t.AddRecRadioGroup(
        kResPlotCompModeId, [this] { return fTypePlotComp; }, [this](int v) { fTypePlotComp = v; }, fModeFrame,
        fModes);
    // The comparison comes first; a variant without one has only its graphs.
    fTypePlot = n > 0 ? kResPlotComparison : kResPlotPredefined;
    // The view starts afresh on the variant's simulated period at each opening. Within one opening
    // TakeEliminations hands it the cuts and period of the graph just closed, so the next graph
    // starts from them.
    fView = TCompareView{};
    fView.DateDebAff = m->DateDebS;
    fView.DateFinAff = m->DateFinS;
  }
  // Comes after the bindings and starting values are in place, as it works on the controls bound
  // above.
  ShowState();
}

void TResultPlotForm::FillUnits() {
  TVCalculMes* m = Measured();
  const TCompareMes* a = m != nullptr ? m->CompareMes(m->NoCompareMes) : nullptr;
  if (a == nullptr || GlobalUnits == nullptr || fIrradAdaptor == nullptr) return;
  // The result units are chosen for the comparison's step: the hourly graphs' step follows it.
  fSession.HourlyPlots.TypeValH = a->VarAccC;
  // The units lists follow the comparison's step.
  if (a->VarAccC == fLastUnitsAcc) return;
  // ShowState runs on each change of a bound variable, a unit included. Remembering the step keeps
  // the lists from being rebuilt while the user is choosing in them; they are refilled only when
  // another comparison has another step.
  fLastUnitsAcc = a->VarAccC;
  FillUnitEntries(*fIrradAdaptor, tUnitVarType::vtIrrad, a->VarAccC, GlobalUnits->IrradUnit);
  FillUnitEntries(*fEnergyAdaptor, tUnitVarType::vtEnergy, a->VarAccC, GlobalUnits->EnergyUnit);
}

// The one place where the controls are matched to the state, so code that changes fTypePlot or the
// comparison number calls it afterwards. It can be repeated without harm to the unit lists,
// because FillUnits skips an unchanged step.
void TResultPlotForm::ShowState() {
  TVCalculMes* m = Measured();
  const bool measured = m != nullptr;
  SetControlsVisible({fChoose, fInfo, fInfo2}, !measured);
  SetControlsVisible({fPredef, fMeasSim, fCompareLabel, fCompare, fModeFrame}, measured);
  const bool comparing = measured && fTypePlot == kResPlotComparison;
  fGraphs->setEnabled(!comparing);
  fCompare->setEnabled(comparing);
  // A comparison and a predefined graph exclude each other, so the graph selection is dropped and
  // no row looks chosen in the disabled list.
  if (comparing) fGraphs->setCurrentRow(-1);
  fUnits->setVisible(comparing);
  if (comparing) FillUnits();
  const TCompareMes* a = measured ? m->CompareMes(m->NoCompareMes) : nullptr;
  // Mode 4 is captioned as a histogram when the comparison's step is not hourly. Without a
  // comparison the hourly caption stays.
  if (QAbstractButton* b = fModes->button(4))
    SetCaption(b, a != nullptr && a->VarAccC != vaHour ? TTextKey("Histogram", toCapital)
                                                       : TTextKey("MeasSimulFDayHr", toCapital));
  TransferController().StoreVariables();
}

// Lists the report's graphs in the plots' own order. It is called on opening only, as rebuilding
// after an Add would lose the order in which the user added them.
void TResultPlotForm::FillReportList() {
  fReport->clear();
  if (TSimulPlotSet* plots = fSession.SimulPlots())
    for (const std::string& t : ReportGraphList(*plots)) fReport->addItem(PQ(t));
  if (fReport->count() > 0) fReport->setCurrentRow(0);
}

void TResultPlotForm::StoreReportChoice() {
  // The definitions go back into the variant, so that its report and its file keep the choice.
  TVCalcul* v = fSession.Variant();
  TSimulPlotSet* plots = fSession.SimulPlots();
  if (v == nullptr || plots == nullptr) return;
  // The session's plot set is what the buttons edit; without this write the variant would keep its
  // earlier report choice.
  WriteSimulPlotsBlockInPlace(*plots, v->SimulPlots);
  fSession.SetModified();
}

// A missing project or variant leaves the quotes empty, so the title can be built in either case.
QString TResultPlotForm::GraphsTitle() const {
  const TVCalcul* v = fSession.Variant();
  const std::string file = v != nullptr && v->Projet != nullptr ? v->Projet->NomF : std::string();
  return UiText("Project_", toCapital) + QStringLiteral("  \"") + PQ(file) + QStringLiteral("\",  ") +
         UiText("SimulVariant") + QStringLiteral(":  \"") + PQ(v != nullptr ? v->Comment : std::string()) +
         QStringLiteral("\"");
}

// Sorts the choice in order: comparison, loss diagram, plot without values, normalised plot, then
// the general picture. The value check stands before the last two, so neither is built from a plot
// that has no values.
void TResultPlotForm::ShowGraph() {
  if (Measured() != nullptr && fTypePlot == kResPlotComparison) {
    ShowComparison();
    return;
  }
  TVCalcul* v = fSession.Variant();
  TSimulPlotSet* plots = fSession.SimulPlots();
  const int k = fGraphs->currentRow();
  if (v == nullptr) return;
  // No graph chosen is kept as 255 (-1 in the byte): the next opening clamps it back into the list.
  v->NoSimulPlot = static_cast<uint8_t>(k < 0 ? 255 : k);
  if (k < 0) return;
  // For row 0 the pointer stays null on purpose: the loss diagram is no entry of the plot set, and
  // the test below looks at k == 0 before it touches p.
  const TSimulPlot* p = plots != nullptr && k > 0 ? plots->SimulPlot(k) : nullptr;
  if (k > 0 && p == nullptr) return;  // past the list: nothing
  if (k == 0 || p->PlotType == tPlotType::ptLossDiagr) {
    // Variants up to version 3.3.9 get a warning in place of the diagram.
    if (v->GetVersion().IsOlderThanOrEqualTo(3, 3, 9)) {
      UiMessages().Tell(this, UiText("ResultGraphWarning1"), QStringLiteral("Warning"), mtWarning);
      return;
    }
    TLossDiagramForm dlg(this, fSession);
    dlg.Execute();
    return;
  }
  // Values of no run, or of an earlier one: nothing to show but the advice to run again.
  if (!p->HasValues()) {
    TellNoData();
    return;
  }
  // Normalised plots are drawn from the variant's own variable list and need the system's data, so
  // they go through GraphNormalise with the row as their kind, 1 to 4.
  if (p->PlotType == tPlotType::ptVarNorm) {
    GraphNormalise(*v, k);
    return;
  }
  std::unique_ptr<TPlotCourbe> plot =
      MakeSimulPlotPicture(*p, {.MeteoWithoutYear = fSession.MeteoWithoutYear()}, tPlotMode::pmForm);
  if (!plot) {
    TellNoData();
    return;
  }
  plot->FormCaption = GraphsTitle().toStdString();
  if (plot->AxeX) plot->AxeX->TitleStyle.Size = 11;
  if (plot->AxeY) plot->AxeY->TitleStyle.Size = 12;
  TPlotForm& window = SharedPlotForm();
  window.Plot = plot.get();
  window.PlotHelpTopic = kResultPlotHelpTopic;
  if (OnPlotWindow) OnPlotWindow(window);
  window.Execute(this);
  // The window is shared and holds a bare pointer, while the plot belongs to this method. The
  // pointer is cleared before the plot is destroyed on return.
  window.Plot = nullptr;
}

void TResultPlotForm::TellNoData() {
  UiMessages().Tell(this, UiText("ThisGraphContainsNoData") + QStringLiteral("\r\n") +
                              UiText("PleaseBeginSimulAgain") + QStringLiteral(" ! "),
                    UiText("SpecialOnlineGraph"), mtWarning);
}

void TResultPlotForm::GraphNormalise(TVCalcul& bVariant, int aKind) {
  // Only the first four plots of a variant are normalised ones: a kind past them has no graph.
  if (aKind > 4 || bVariant.VarList == nullptr) return;
  TNormalisedInputs norm;
  norm.SystemKind = bVariant.GetSystemType();
  // A variant without a main array counts as zero nominal power instead of being refused.
  norm.PNomkWp = bVariant.GetMainArray() != nullptr ? bVariant.GetMainArray()->PNomPV(0, 0) : 0.0;
  norm.PumpRegul = NormalisedPumpRegul(bVariant.GetMainArray());
  // Without run objects in the session, self-consumption, grid storage and the loaded DC grid keep
  // the defaults of TNormalisedInputs.
  if (const TRunObjects* o = fSession.RunObjects()) {
    norm.SelfConsumption = o->SelfConsumption;
    norm.GridStorage = o->GridStorage != nullptr;
    norm.LoadedDCGrid = norm.SystemKind == stDCGrid && o->UserNeeds != nullptr;
  }
  norm.CorrectedPR = bVariant.VarList->Contains(viPRTAux);
  norm.MeteoWithoutYear = fSession.MeteoWithoutYear();
  norm.DateDebS = bVariant.DateDebS;
  norm.DateFinS = bVariant.DateFinS;
  // The performance ratio shows the ratios the run stored, as the report does.
  std::unique_ptr<TVarNormaliseePlot> plot;
  if (aKind == 4)
    plot = std::make_unique<TPerformanceRatioPlot>(*bVariant.VarList, norm, true, tPlotMode::pmForm);
  else
    plot = std::make_unique<TVarNormaliseePlot>(*bVariant.VarList, norm, aKind, true, tPlotMode::pmForm);
  TPlotForm& window = SharedPlotForm();
  window.Plot = plot.get();
  plot->FormCaption = (UiText("SimulationVariant", toCapital) + QStringLiteral(" :  ") + PQ(bVariant.Comment))
                          .toStdString();
  // The menus say which one the user chose; the plot acts on it when it paints next.
  fNormSender = nullptr;
  const TDate first = bVariant.DateDebS, last = bVariant.DateFinS;
  // The two dates are captured by value, so the month steps stay bounded by the simulated period.
  // The downcast holds because the handler is set on this plot alone, which is a
  // TVarNormaliseePlot or derived from it.
  plot->OnPaintEvent = [this, &window, first, last](TPlotCourbe& aPlot) {
    OnPaintVarNormaliseePlot(window, static_cast<TVarNormaliseePlot&>(aPlot), first, last);
  };
  // Three menus share one handler that only notes who called and asks for a repaint. The period or
  // step changes inside the paint event, just before the plot is drawn with it.
  const auto menu = [this, &window](QObject* aSender) {
    fNormSender = aSender;
    window.View()->Invalidate();
  };
  window.PrevMonthMenuEvent = menu;
  window.NextMonthMenuEvent = menu;
  window.NextDayMenuEvent = menu;
  // The toggle's caption is this plot's: the plot window's own is given back afterwards.
  const QString dayCaption = window.NextDayMenu->text();
  const bool daily = plot->VarAccPl == vaDay;
  window.NextDayMenu->setText(UiText(daily ? "DailyValues" : "MonthlyValues", toCapital));
  window.NextDayMenu->setVisible(true);
  window.PrevMonthMenu->setVisible(daily);
  window.NextMonthMenu->setVisible(daily);
  window.PrevMonthMenu->setEnabled(false);
  window.NextMonthMenu->setEnabled(true);
  // The window opens on monthly values, without the toggle.
  plot->VarAccPl = vaMonth;
  window.NextDayMenu->setVisible(false);
  window.PlotHelpTopic = kResultPlotHelpTopic;
  if (OnPlotWindow) OnPlotWindow(window);
  window.Execute(this);
  window.Plot = nullptr;
  window.NextDayMenu->setText(dayCaption);
  // The next plot shown in the shared window may use the same menus, so the enabling changed for
  // this one is undone.
  window.PrevMonthMenu->setEnabled(true);
  window.NextMonthMenu->setEnabled(true);
  fNormSender = nullptr;
}

void TResultPlotForm::OnPaintVarNormaliseePlot(TPlotForm& bWindow, TVarNormaliseePlot& bPlot, const TDate& aFirst,
                                               const TDate& aLast) {
  // The sender is taken and cleared at once, so one menu choice acts once; a repaint for another
  // reason, such as a resize, finds null and leaves the period alone.
  QObject* sender = fNormSender;
  fNormSender = nullptr;
  if (sender == nullptr) return;
  if (sender == bWindow.PrevMonthMenu || sender == bWindow.NextMonthMenu) {
    // Mode 3 steps back a month and mode 2 forward, writing the new period into the plot. A
    // negative result then disables the Previous menu, a positive one the Next menu, and zero
    // leaves both enabled.
    const int r = GetMonthPeriod(sender == bWindow.PrevMonthMenu ? 3 : 2, aFirst, aLast, bPlot.DateDebP,
                                 bPlot.DateFinP);
    bWindow.PrevMonthMenu->setEnabled(r >= 0);
    bWindow.NextMonthMenu->setEnabled(r <= 0);
  } else if (sender == bWindow.NextDayMenu) {
    // The step is switched first, and VarAccPl is read afterwards for the caption and the month
    // menus, which make sense for daily values only.
    bPlot.ChangeTypeVal(false);
    const bool daily = bPlot.VarAccPl == vaDay;
    bWindow.NextDayMenu->setText(QStringLiteral("&") + UiText(daily ? "DailyValues" : "MonthlyValues", toCapital));
    bWindow.PrevMonthMenu->setVisible(daily);
    bWindow.NextMonthMenu->setVisible(daily);
    bWindow.PrevMonthMenu->setEnabled(false);
    bWindow.NextMonthMenu->setEnabled(true);
  }
}

// Reached from ShowGraph alone, after it has found a measured-data variant, so the pointer is used
// without a test.
void TResultPlotForm::ShowComparison() {
  TVCalculMes* m = Measured();
  const int no = m->NoCompareMes;
  TCompareMes* a = m->CompareMes(no);
  const QString title = QStringLiteral("Project  ") + PQ(m->Projet != nullptr ? m->Projet->NomF : std::string()) +
                        QStringLiteral(", comparison ") + PQ(m->Comment);
  // Covers a variant with no comparison, whose number is 0, as well as a comparison that holds no
  // values.
  if (a == nullptr || a->NValeurs <= 0) {
    UiMessages().Tell(this, title + QStringLiteral("\r\n\nNo value to be plotted !"), QStringLiteral("Graph error"),
                      mtWarning);
    return;
  }
  const int mode = ComparisonPlotMode(fTypePlotComp, a->VarAccC);
  // Eliminations kept in a flags variable (the variant's or the measured data's) are brought into the comparison;
  // those kept with the comparison alone are its own, and no flags variable may wipe them.
  if (a->ElimMemC >= 2) m->TransferElim_DataMes_VCalcul_CompareMes(no);
  // The plot edits eliminations of its own, and the comparison stays as it was until
  // TakeEliminations below. That is why the stored eliminations have to be brought in before the
  // plot is made.
  std::unique_ptr<TComparePlot> plot = MakeComparisonPlot(*a, fView, mode, *GlobalUnits, tPlotMode::pmForm);
  if (!plot) return;
  // The cuts by the sun (hours after sunrise, before sunset) and the solar-time axis take the project's site.
  if (const TGeoSite* site = m->GetSiteEff()) plot->SiteDay = ComparisonSiteDay(*site);
  TPlotForm& window = SharedPlotForm();
  window.Plot = plot.get();
  plot->FormCaption = title.toStdString();
  window.PlotHelpTopic = kResultPlotHelpTopic;
  TComparePlot& p = *plot;
  const auto showMonthMenus = [&window, &p] {
    // The month menus belong to display mode 10. The displayed period is then set from the full
    // one through mode 1 of GetMonthPeriod; other modes keep the period they have.
    const bool bars = p.ModeAff == 10;
    window.PrevMonthMenu->setVisible(bars);
    window.NextMonthMenu->setVisible(bars);
    if (bars) (void)GetMonthPeriod(1, p.DateDebF, p.DateFinF, p.DateDebAff, p.DateFinAff);
  };
  window.ElimDataMenu->setVisible(true);
  window.GraphTypeMenu->setVisible(true);
  showMonthMenus();
  window.PrevMonthMenuEvent = [&p](QObject*) { p.OnClickPrevMonth(); };
  window.NextMonthMenuEvent = [&p](QObject*) { p.OnClickNextMonth(); };
  window.GraphTypeMenuEvent = [&window, &p, showMonthMenus](QObject*) {
    TComparisonTypeForm dlg(&window, p);
    // The dialog may have changed the display mode, so the menus and the period are matched again;
    // a cancelled dialog leaves them as they are.
    if (dlg.Execute() == mrOk) showMonthMenus();
  };
  window.ElimDataMenuEvent = [&window, &p](QObject*) {
    TDataElimGraphForm dlg(&window, p);
    dlg.Execute();
  };
  window.PlotMousePressEvent = [&p](int aX, int aY, Qt::MouseButton aButton) {
    (void)p.OnMouseDown(aButton == Qt::RightButton ? tMouseButton::mbRight : tMouseButton::mbLeft, aX, aY);
  };
  window.PlotMouseReleaseEvent = [&p](int, int) { p.OnMouseUp(); };
  // The date of the point under the mouse, while no button is down.
  window.SetHoverTracking(true);
  // An empty date means there is no point to name at the mouse position, and a label left from an
  // earlier point is hidden.
  window.PlotMouseMoveEvent = [&window, &p](int aX, int aY) {
    const std::string date = p.OnMouseMove(aX, aY);
    if (date.empty())
      window.HideMouseLabel();
    else
      window.ShowMouseLabel(aX, aY, {PQ(date)}, QSize(p.MouseLabelWidth, p.MouseLabelHeight));
  };
  if (OnPlotWindow) OnPlotWindow(window);
  window.Execute(this);
  window.Plot = nullptr;

  // The eliminations of the graph, when they changed, are kept where the user says; otherwise the comparison keeps
  // its own and takes the graph's cut and period.
  const bool changed = EliminationsChanged(*a, p) || (p.MaskElim & 0x80u) != 0;
  // Bit 0x80 of the mask raises the question even when the eliminations themselves compare equal.
  if (changed) {
    TDataElimModeForm ask(this, p.ElimMem);
    if (OnElimModeForm) OnElimModeForm(ask);
    ask.Execute();
    const int keep = ask.Chosen();
    // No place chosen: the graph's eliminations, cut and period are dropped, and neither the
    // comparison nor the view for the next graph changes.
    if (keep == 0) return;
    // The chosen place and the cleared bit go into the plot first, because TakeEliminations works
    // from the plot. A bit left set would count as a change again.
    p.ElimMem = static_cast<uint8_t>(keep);
    p.MaskElim &= static_cast<uint16_t>(~0x80u);
    TakeEliminations(*a, p, fView);
    // Place 1 keeps the eliminations with the comparison alone; from 2 on they are also written to
    // a flags variable. This follows TakeEliminations, since the transfer starts from the
    // comparison. ShowComparison reads them back under the same limit of 2.
    if (keep >= 2) m->TransferElim_CompareMes_VarList(no, 1);
    // Flagged although the dialog itself flags nothing: the eliminations kept now live in the variant, and the
    // results window offers to save a variant only when the session says it changed (else they would be lost).
    fSession.SetModified();
  } else if (p.ElimMem != 0) {
    // Nothing to ask here: the eliminations keep their place, and the call carries over the
    // graph's cut and period. With an ElimMem of 0 it is skipped, and the view stays as it was.
    TakeEliminations(*a, p, fView);
  }
}

}  // namespace tarvik::ui
