// The pump dialog's Graphs / Running conditions page: the preview of one family of characteristic curves at five
// parameter values, the full graph in the plot window, and the operating-point tool.
#include <memory>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "components/pumping/pump.h"
#include "components/pumping/pump_display_units.h"
#include "components/pumping/pump_plot_data.h"
#include "plot/editing/pump_profile_plot.h"
#include "report/document/print.h"
#include "report/document/table_print.h"
#include "report/objects/object_print.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/pump/pump_form.h"
#include "ui/components/common/model_image.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {

// The plot kinds of the nine buttons, in their order.
constexpr tPumpPlotType kPumpGraphKinds[9] = {ppPlotH_F_P, ppPlotF_P_H, ppPlotF_V_H, ppPlotI_F_V, ppPlotI_V_H,
                                              ppPlotE_F_H, ppPlotE_P_H, ppPlotE_V_H, ppPlotV_P_H};

TTransferControlEdit* PumpGraphsCtl(TTransferController& t, int aID) {
  return dynamic_cast<TTransferControlEdit*>(t.GetTransferControl(aID));
}

}  // namespace

// The radio buttons share plot.PlotType, each writing its own kind from kPumpGraphKinds. The
// parameter and tool fields write straight into the plot and fTool, so the pump itself is not
// changed by these bindings.
void TPumpForm::DefVarGraphs() {
  TTransferController& t = TransferController();
  TPumpPlot& plot = *fPompePlot;
  for (int i = 0; i < 9; ++i)
    t.AddRecRadioButton(kPumpPlotTypeId + 1 + i, kPumpGraphKinds[i], plot.PlotType,
                        fPlotRadios[static_cast<size_t>(i)]);
  for (int i = 1; i <= 5; ++i) {
    t.AddRecReal(kPumpParamPId + i, {.NCar = 6, .NDec = 0}, plot.ParamP[static_cast<size_t>(i - 1)],
                 Edit(("Param" + std::to_string(i) + "Edit").c_str()));
    // Up and down arrows walk through the five parameter fields, whose ids follow each other; the
    // first has no upper neighbour and the last no lower one.
    if (TTransferControl* c = t.GetTransferControl(kPumpParamPId + i)) {
      if (i > 1) c->ArrUpID = kPumpParamPId + i - 1;
      if (i < 5) c->ArrDownID = kPumpParamPId + i + 1;
    }
  }
  t.AddRecReal(kPumpToolVId, {.NCar = 6, .NDec = 0}, fTool.Voltage, Edit("GRToolVoltageEdit"));
  t.AddRecReal(kPumpToolIId, {.NCar = 6, .NDec = 1}, fTool.Current, Edit("GRToolCurrentEdit"));
  t.AddRecReal(kPumpToolPId, {.NCar = 6, .NDec = 0}, fTool.Power, Edit("GRToolPowerEdit"));
  t.AddRecReal(kPumpToolHId, {.NCar = 6, .NDec = 1}, fTool.Head, Edit("GRToolHeadEdit"));
  t.AddRecReal(kPumpToolFId, {.NCar = 6, .NDec = 1}, fTool.FlowR, Edit("GRToolFlowREdit"));
}

// Brings the plot up to date before its labels, since NomParam, NomUniteP, NDecParam and MultP are
// read from it further down. The image is drawn after that, and the operating-point tool comes
// last.
void TPumpForm::StoreVarGraphs() {
  TPump& p = *Pompe;
  TPumpPlot& plot = *fPompePlot;
  TTransferController& t = TransferController();
  const bool iu = p.IsI_UDefined(false);
  // Indexes into kPumpGraphKinds, counted from 0: 2, 3, 4 and 7 are the kinds with V as second
  // letter (F_V_H, I_F_V having V as parameter, I_V_H, E_V_H). They need a current/voltage
  // relation, which iu reports.
  for (int i : {2, 3, 4, 7}) fPlotRadios[static_cast<size_t>(i)]->setEnabled(iu);
  // Index 8 is ppPlotV_P_H, offered only for the IU data set with a head parameter and an
  // integrated step-down converter.
  fPlotRadios[8]->setVisible(p.PumpModel == pmFP_IUCurves_ParamH && p.IntegrPCU != cvNone && p.ConvertMode == cmStepDown);
  // A sum below 0.1 means that the five parameters are still practically all zero, which forces a
  // first setup even if the plot kind has not changed.
  double sum = 0;
  for (double v : plot.ParamP) sum += v;
  // A new kind or unit makes the old parameter values unsuitable, so SetParametres chooses them
  // anew before the titles and curves are made.
  if (plot.PlotType != fPlotTypeA || SenderIs("GRHeadUnitsComboB") || SenderIs("GRFlowRUnitsComboB") || sum < 0.1) {
    plot.SetParametres();
    plot.SetUnits_Titres();
    (void)plot.SetCurves();
  }
  // Recorded only after the comparison above; set earlier, it would hide a change of kind and
  // leave the old parameters in place.
  fPlotTypeA = plot.PlotType;
  // When the user edits a parameter, only the titles and curves are redone. SetParametres is left
  // out here, as it would replace the value just typed.
  for (int i = 1; i <= 5; ++i)
    if (SenderIs(("Param" + std::to_string(i) + "Edit").c_str())) {
      plot.SetUnits_Titres();
      (void)plot.SetCurves();
    }
  for (int i = 1; i <= 5; ++i) {
    const std::string n = "Param" + std::to_string(i);
    // In ppPlotI_F_V the first of the five values is a head and not a curve parameter, so row 1
    // alone takes the head's caption, unit, decimals and factor.
    const bool fixedHead = i == 1 && plot.PlotType == ppPlotI_F_V;
    Label((n + "Label").c_str())->setText(fixedHead ? UiText("FixedHead") : QString::fromStdString(plot.NomParam));
    Label((n + "ULabel").c_str())
        ->setText(QString::fromStdString(fixedHead ? pump_display::NameH() : plot.NomUniteP));
    // Both factors turn stored values into shown ones, as the inverse of the unit multiplier. A
    // MultP of 0 falls back to 1, which avoids a division by zero.
    if (TTransferControlEdit* c = PumpGraphsCtl(t, kPumpParamPId + i)) {
      if (fixedHead)
        c->SetParams(6, pump_display::NDecH(), 0, 0, 1 / pump_display::MultH());
      else
        c->SetParams(6, plot.NDecParam, 0, 0, plot.MultP != 0 ? 1 / plot.MultP : 1);
    }
  }
  fGraphImage->setVisible(p.PumpModel != pmdNone);
  if (p.PumpModel != pmdNone) fGraphImage->Redraw();
  StoreVarTool();
}

// Units and formats are set first, then the edited field is identified, and PumpToolRefresh works
// on fTool with that cause. The result labels and the warning are read from fTool afterwards.
void TPumpForm::StoreVarTool() {
  TPump& p = *Pompe;
  TTransferController& t = TransferController();
  const bool iu = p.IsI_UDefined(false);
  Edit("GRToolVoltageEdit")->setEnabled(iu);
  Edit("GRToolCurrentEdit")->setEnabled(iu);
  if (TTransferControlEdit* c = PumpGraphsCtl(t, kPumpToolHId)) c->SetParams(6, pump_display::NDecH(), 0, 0, 1 / pump_display::MultH());
  if (TTransferControlEdit* c = PumpGraphsCtl(t, kPumpToolFId)) c->SetParams(6, pump_display::NDecF(), 0, 0, 1 / pump_display::MultF());
  Label("GRToolHeadULabel")->setText(QString::fromStdString(pump_display::NameH()));
  Label("GRToolFlowRULabel")->setText(QString::fromStdString(pump_display::NameF()));
  // None covers refreshes that do not come from a tool field, such as a change of plot kind, so
  // the calculation is not told that an input was edited.
  TPumpToolCause cause = TPumpToolCause::None;
  if (SenderIs("GRToolVoltageEdit")) cause = TPumpToolCause::Voltage;
  else if (SenderIs("GRToolCurrentEdit")) cause = TPumpToolCause::Current;
  else if (SenderIs("GRToolPowerEdit")) cause = TPumpToolCause::Power;
  else if (SenderIs("GRToolHeadEdit")) cause = TPumpToolCause::Head;
  else if (SenderIs("GRToolFlowREdit")) cause = TPumpToolCause::FlowR;
  PumpToolRefresh(p, fTool, cause);
  Label("GRToolEfficVLabel")->setText(ComponentNumUnit(fTool.Effic, 1, uiPCent));
  Label("GRToolHydroPowerVLabel")->setText(ComponentNumUnit(fTool.HydroPower, 0, uiW));
  fToolWarning->setText(QString::fromStdString(fTool.Warning));
  fToolWarning->setStyleSheet(fTool.Maroon ? QStringLiteral("color: maroon") : QStringLiteral("color: red"));
}

// Lends the shared plot window a view, a document and a data sheet that live only in this call.
// Without a computed model there is nothing to draw, and the user gets a message instead.
void TPumpForm::OnClickGraph() {
  TPump& p = *Pompe;
  if (p.PumpModel == pmdNone) {
    MessageBoxSafe(QString::fromStdString(T("PumpModelNotComputed", toPointAfter) + "\n\n" +
                                          T("MakeSureParamsDefined", toExclamAfter)),
                   UiText("Warning", toCapital), kMbWarningOk);
    return;
  }
  TPlotForm& form = SharedPlotForm();
  SetHelpScreen(kPumpHelpModel);
  static constexpr const char* kTitles[11][2] = {{"", ""},
                                                 {"Head_f_Flowrate", "ForFixedPowers"},
                                                 {"Flowrate_f_ElPpower", "ForFixedHeads"},
                                                 {"Flowrate_f_Voltage", "ForFixedHeads"},
                                                 {"Flowrate_f_Current", "ForFixedHeads"},
                                                 {"Current_f_Flowrate", "ForFixedHeadVoltage"},
                                                 {"Current_f_Voltage", "ForFixedHeads"},
                                                 {"Efficiency_f_FlowRate", "ForFixedHeadVoltage"},
                                                 {"Efficiency_f_ElPower", "ForFixedHeadVoltage"},
                                                 {"Efficiency_f_Head", "ForFixedVoltage"},
                                                 {"ConvInputVoltage_f_Head", "ForFixedHeads"}};
  const int k = static_cast<int>(fPompePlot->PlotType);
  std::string title = T("PumpModelBehaviour") + ": ";
  // Row 0 is blank, and the test keeps the index within the 11 rows; a kind outside 1 to 10 leaves
  // just the general title.
  if (k >= 1 && k <= 10) title += T(kTitles[k][0]) + ", " + T(kTitles[k][1]);
  form.setWindowTitle(QString::fromStdString(title));
  form.resize(640, 480);
  TPumpPlotView view(*fPompePlot);
  // The printed graph carries the pump's data sheet first, without its curve tables, plots, remarks, sizes and
  // prices, which the graph stands for or which do not belong to it.
  TPrint& doc = form.InitPrint(p.NomF + "-" + T("Graph"));
  const std::unique_ptr<IPrintable> sheet = MakeObjectPrint(p);
  if (sheet) {
    TPrintOptions o = sheet->GetPrintOptions();
    for (TPrintOption x : {TPrintOption::proPmpParamTable, TPrintOption::proPmpParamGraph, TPrintOption::proPmpRemarks,
                           TPrintOption::proCommSizes, TPrintOption::proCommPrices})
      o.Exclude(x);
    doc.SetPrintObject(sheet.get(), o);
  }
  // Added after the data sheet so that the graph follows it in the document. The document receives
  // only a pointer, so plotPrint must live until ClearPrint has run.
  TPlotPrint plotPrint(view);
  doc.AddPrintObject(&plotPrint, {});
  form.Plot = &view;
  // The window forgets the plot and the document, whatever happens in it: both die with this call.
  struct TPumpGraphLoan {
    TPlotForm& Form;
    TPlot* Plot;
    // The loan is declared after the view, the sheet and plotPrint, so it is destroyed before them
    // and the form lets go while they still exist. The plot is removed from the form's view only
    // if it is still this one.
    ~TPumpGraphLoan() {
      if (Form.View() != nullptr && Form.View()->Plot() == Plot) Form.View()->SetPlot(nullptr);
      Form.Plot = nullptr;
      Form.ClearPrint();
      Form.hide();
    }
  } loan{form, &view};
  // With this callback set, the window is shown without waiting and the callback runs in place of
  // Execute. In both cases the loan hides the window on return.
  if (WhileGraphOpen) {
    form.PrepareShow();
    form.show();
    WhileGraphOpen(form);
  } else {
    (void)form.Execute(this);
  }
  fGraphImage->Redraw();
}

}  // namespace tarvik::ui
