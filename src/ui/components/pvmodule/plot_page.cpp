/*
 * Builds the page's controls at once but creates the plot, and binds the controls to the curve
 * settings, at the first entry that passes the module check. From then on an edit reaches fGraphs
 * through the controller, OnVariableChanged keeps it for its curve parameter, and StoreVar lets
 * fGraphs refresh, relabels and hides controls, and hands the settings to the plot before the view
 * is redrawn. The handlers that need the plot return early while it is missing. The full graph
 * uses this same plot object, switched to form mode for as long as the shared window is open.
 */
#include "ui/components/pvmodule/plot_page.h"
#include "ui/components/pvmodule/model_widgets.h"

#include <cmath>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "plot/content/module_plots.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/ui_text.h"
#include "report/document/print.h"
#include "report/document/table_print.h"
#include "report/objects/object_print.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/value_text.h"

namespace tarvik::ui {

TPVModulePlotPage::TPVModulePlotPage(TPVModuleForm& aForm) : TPVModulePage(aForm, QStringLiteral("PlotTab")) {
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  fComment = ComponentPageTitleLabel(this);
  left->addLayout(PVModelDescriptionRow(this, fComment, "Description4Label", fDescription));
  fTypeGroup = new QGroupBox(this);
  fTypeGroup->setObjectName(QStringLiteral("CurveTypeRadioGroup"));
  auto* tg = new QVBoxLayout(fTypeGroup);
  fTypeButtons = new QButtonGroup(fTypeGroup);
  fParamGroup = new QGroupBox(this);
  fParamGroup->setObjectName(QStringLiteral("CurveParamRadioGroup"));
  auto* pg = new QVBoxLayout(fParamGroup);
  fParamButtons = new QButtonGroup(fParamGroup);
  // The button ids run from 1 to 4 so that they equal the PlotType and ParamType numbers of
  // fGraphs. An id of 0 or a shifted order would select the wrong curve in DefVarPlot's bindings
  // and put the wrong text on a button.
  for (int i = 0; i < 4; ++i) {
    fTypes[i] = new QRadioButton(fTypeGroup);
    fTypeButtons->addButton(fTypes[i], i + 1);
    tg->addWidget(fTypes[i]);
    fParams[i] = new QRadioButton(fParamGroup);
    fParamButtons->addButton(fParams[i], i + 1);
    pg->addWidget(fParams[i]);
  }
  left->addWidget(fTypeGroup);
  left->addWidget(fParamGroup);
  fMainGroup = new QGroupBox(this);
  auto* mg = new QGridLayout(fMainGroup);
  fMainPar1Label = new QLabel(fMainGroup);
  fMainPar2Label = new QLabel(fMainGroup);
  const auto edit = [](QWidget* aParent, const char* aName) {
    auto* e = new QLineEdit(aParent);
    e->setObjectName(QLatin1String(aName));
    e->setMaximumWidth(70);
    return e;
  };
  const auto arrows = [](QWidget* aParent, QToolButton*& bUp, QToolButton*& bDown) {
    bUp = new QToolButton(aParent);
    bUp->setArrowType(Qt::UpArrow);
    bDown = new QToolButton(aParent);
    bDown->setArrowType(Qt::DownArrow);
  };
  fMainPar1 = edit(fMainGroup, "MainPar1Edit");
  fMainPar2 = edit(fMainGroup, "MainPar2Edit");
  arrows(fMainGroup, fPar1Up, fPar1Down);
  arrows(fMainGroup, fPar2Up, fPar2Down);
  fTempIrrad = new QCheckBox(fMainGroup);
  fTempIrrad->setObjectName(QStringLiteral("MainPar1CheckB"));
  mg->addWidget(fTempIrrad, 0, 0, 1, 4);
  mg->addWidget(fMainPar1Label, 1, 0);
  mg->addWidget(fMainPar1, 1, 1);
  mg->addWidget(fPar1Up, 1, 2);
  mg->addWidget(fPar1Down, 1, 3);
  mg->addWidget(fMainPar2Label, 2, 0);
  mg->addWidget(fMainPar2, 2, 1);
  mg->addWidget(fPar2Up, 2, 2);
  mg->addWidget(fPar2Down, 2, 3);
  left->addWidget(fMainGroup);
  fCurveGroup = new QGroupBox(this);
  auto* cg = new QGridLayout(fCurveGroup);
  fMainPar3Label = new QLabel(fCurveGroup);
  cg->addWidget(fMainPar3Label, 0, 0, 1, 5);
  for (int i = 0; i < 5; ++i) {
    // Gives the names Param1Edit to Param5Edit. The temporary string lives until the end of this
    // statement, long enough for the edit to take its name from it.
    fParamEdits[i] = edit(fCurveGroup, ("Param" + std::to_string(i + 1) + "Edit").c_str());
    cg->addWidget(fParamEdits[i], 1, i);
  }
  fNullParam = new QLabel(fCurveGroup);
  cg->addWidget(fNullParam, 2, 0, 1, 5);
  left->addWidget(fCurveGroup);
  left->addStretch(1);
  layout->addLayout(left);
  auto* right = new QVBoxLayout;
  fGraphView = new QLabel(this);
  fGraphView->setObjectName(QStringLiteral("GraphViewLabel"));
  right->addWidget(fGraphView);
  fViewHolder = new QWidget(this);
  fViewHolder->setObjectName(QStringLiteral("ViewImage"));
  auto* vh = new QVBoxLayout(fViewHolder);
  vh->setContentsMargins(0, 0, 0, 0);
  // The stretch of 1 gives the spare height to the plot area, so the title above and the button
  // row below keep their own size.
  right->addWidget(fViewHolder, 1);
  fGraph = new QPushButton(this);
  fGraph->setObjectName(QStringLiteral("GraphBtn"));
  auto* graphRow = new QHBoxLayout;
  graphRow->addStretch(1);
  graphRow->addWidget(ComponentHelpButton(this, Form, 4121, "GraphsHelpBtn"));
  graphRow->addWidget(fGraph);
  right->addLayout(graphRow);
  connect(fGraph, &QPushButton::clicked, this, [this] { OnClickGraph(); });
  layout->addLayout(right, 1);
}

// Defined here and not in the header, where TPVModulePlot is just forward declared: the unique_ptr
// needs the complete type to delete the plot.
TPVModulePlotPage::~TPVModulePlotPage() = default;

QString TPVModulePlotPage::Caption() const { return UiText("Graphs", toCapital); }
int TPVModulePlotPage::HelpTopic() const { return kPVModuleGraphsHelp; }

void TPVModulePlotPage::SetTextLanguage() {
  fTypeGroup->setTitle(UiText("CurveType", toCapital));
  fDescription->setText(UiText("Description", toCapital));
  fGraphView->setText(UiText("QuickView", toCapital));
  // The order of both arrays must follow the button ids: entry 0 is type or parameter 1. The third
  // and fourth curve types have irradiance and temperature on their axis, which is what the
  // exclusions in TPVModuleGraphs rest on.
  const char* const types[4] = {"CurrentVsVoltage", "PowerVsVoltage", "EfficiencyVsIrrad", "EfficiencyVsTemper"};
  const char* const params[4] = {"IncidentIrradiance", "Temperature", "SerieResistance", "ShuntResistance"};
  for (int i = 0; i < 4; ++i) {
    fTypes[i]->setText(UiText(types[i]));
    fParams[i]->setText(UiText(params[i], toCapital));
  }
  fParamGroup->setTitle(UiText("CurveParameter", toCapital));
  fMainGroup->setTitle(UiText("MainParameter", toCapital));
  fTempIrrad->setText(UiText("ModuleTemperIrradiance"));
  fCurveGroup->setTitle(UiText("CurveParameter", toCapital));
  fNullParam->setText(QStringLiteral("(") + UiText("NullParameterNotDrawn") + QStringLiteral(")"));
  fGraph->setText(UiText("FullGraph", toCapital));
}

void TPVModulePlotPage::DefVar() {
  // The page's settings are bound at its first showing (DefVarPlot), when the plot exists.
}

void TPVModulePlotPage::OnClickArrow(int aWhich, int aSign) {
  QLineEdit* edit = aWhich == 1 ? fMainPar1 : fMainPar2;
  auto* c = dynamic_cast<TTransferControlEdit*>(Controller().GetTransferControl(edit));
  if (c == nullptr) return;
  // The arrows step what the edit shows (typed or not), and the edit is read back after the pause as typing is.
  const TValueCheck typed = CheckValue(edit->text().toStdString(), c->Format());
  // A text that does not check as a number, an empty one or a "not available" one falls back on
  // the value held in fGraphs, so an arrow click on a cleared edit steps from the last accepted
  // value.
  const double shown = typed.Valid && !typed.Empty && !typed.NotAvailable ? typed.Shown
                       : aWhich == 1                                      ? fGraphs.Param1
                                                                          : fGraphs.Param2;
  // With an irradiance in the edit, 830 and an up click give 880, while 1180 gives 1200, the upper
  // end of the range. The timer is started by hand because the text is set without raising the
  // edit's event.
  EditSetTextNoEvent(edit, QString::number(fGraphs.MainParStepped(aWhich, shown, aSign)));
  Controller().StartChangeTimer(edit, -1);
}

void TPVModulePlotPage::DefVarPlot() {
  // fDefined makes this run once. A second pass would connect the arrow buttons again, and one
  // click would then step the value twice.
  if (fDefined || fPlot == nullptr) return;
  fDefined = true;
  TTransferController& t = Controller();
  // The controller works with the 1-based numbers, the click methods of fGraphs with a 0-based
  // index, hence v - 1. The setter goes through the click method and not straight to PlotType,
  // because that method also corrects a combination that cannot be drawn.
  t.AddRecRadioGroup(kPVPlotTypeId, [this] { return fGraphs.PlotType; },
                     [this](int v) { fGraphs.OnClickCurveType(v - 1); }, fTypeGroup, fTypeButtons);
  t.AddRecRadioGroup(kPVPlotParamTypeId, [this] { return fGraphs.ParamType; },
                     [this](int v) { fGraphs.OnClickCurveParam(v - 1); }, fParamGroup, fParamButtons);
  // The step is 0 for now, as it depends on what the edit stands for. StoreVar sets it at each
  // pass, from MainParArrows.
  t.AddRecReal(kPVPlotMainPar1Id, {.NCar = 6, .NDec = 0}, fGraphs.Param1, fMainPar1)->SetUpDown(fPar1Up, fPar1Down, 0);
  t.AddRecReal(kPVPlotMainPar2Id, {.NCar = 6, .NDec = 0}, fGraphs.Param2, fMainPar2)->SetUpDown(fPar2Up, fPar2Down, 0);
  connect(fPar1Up, &QToolButton::clicked, this, [this] { OnClickArrow(1, 1); });
  connect(fPar1Down, &QToolButton::clicked, this, [this] { OnClickArrow(1, -1); });
  connect(fPar2Up, &QToolButton::clicked, this, [this] { OnClickArrow(2, 1); });
  connect(fPar2Down, &QToolButton::clicked, this, [this] { OnClickArrow(2, -1); });
  for (int i = 0; i < 5; ++i)
    t.AddRecReal(kPVPlotParam1Id + i, {.NCar = 6, .NDec = 0}, fGraphs.ParamP[static_cast<size_t>(i)], fParamEdits[i]);
  t.AddRecBoolean(kPVPlotTempIrradId, fGraphs.Temp_Irrad, fTempIrrad);
  // The starting values are set after the bindings and before StoreValues, which has to find them
  // in place. The loss factor comes from the global parameters, the others are fixed here.
  fPlot->GIncid = 1000;
  fGraphs.PlotType = 1;
  fGraphs.ParamType = 1;
  fGraphs.Temper = 45;
  fGraphs.TempBase = 25;
  fGraphs.UFactor = GlobalParams().GetVal(257, 29);
  t.StoreValues();
}

void TPVModulePlotPage::OnEnter() {
  TPVModule& m = Module();
  const tErrorRec rec = m.VerifPVModule(eoDialog, ecNone);
  // A missing module area stops the entry as a fatal error does, though it sends the user to
  // another page. Both cases return before the plot is made, so on a first visit the page stays
  // unbound and a later entry tries again.
  if (rec.HasFatalError() || rec.ErrCode == ewPAN_Area_NotDefined) {
    Form.MessageBoxSafe(QString::fromStdString(rec.EMessage), UiText("Error", toCapital), kMbWarningOk);
    // Back to the page where the cause can be mended, once this page change is over.
    const QString target = rec.HasFatalError() ? QStringLiteral("BasicTab") : QStringLiteral("SizeTab");
    // The delayed call holds a guarded pointer and looks the page up by name when it runs, so it
    // does nothing if the form has gone by then.
    QPointer<TPVModuleForm> form(&Form);
    QTimer::singleShot(0, &Form, [form, target] {
      if (form) form->SetActivePage(form->PageByName(target));
    });
    return;
  }
  // The plot and its view are made once and reused at later entries. DefVarPlot has to come after
  // the plot, as it returns at once without one.
  if (fPlot == nullptr) {
    fPlot = std::make_unique<TPVModulePlot>(m, tPlotMode::pmImage);
    fView = new TPlotView(fViewHolder, *fPlot);
    fViewHolder->layout()->addWidget(fView);
    DefVarPlot();
  }
}

void TPVModulePlotPage::OnVariableChanged() {
  // The values are filed under the parameter types set by the last refresh. This therefore has to
  // happen before the next Refresh, which may load other values into the same edits.
  if (fPlot != nullptr && Module().IsValidModel()) fGraphs.KeepTypedValues();
}

void TPVModulePlotPage::OnClickGraph() {
  if (fPlot == nullptr) return;
  TPVModule& m = Module();
  TPlotForm& form = SharedPlotForm();
  // The report of the window: the module's data sheet, then the plot.
  TPrint& doc = form.InitPrint(m.NomF + "-Graph");
  // The print objects are locals that the report refers to by pointer. They stay alive until this
  // method returns, which covers the whole time the window is open in Execute.
  const std::unique_ptr<IPrintable> modulePrint = MakeObjectPrint(m);
  if (modulePrint) doc.SetPrintObject(modulePrint.get());
  TPlotPrint plotPrint(*fPlot);
  doc.AddPrintObject(&plotPrint, {});
  form.Plot = fPlot.get();
  // Nine tenths of 640 x 480, which rounds to 576 x 432 pixels.
  form.resize(static_cast<int>(std::lround(0.9 * 640)), static_cast<int>(std::lround(0.9 * 480)));
  form.setWindowTitle(UiText("ModuleBehaviourAccTo") + QLatin1Char(' ') + ParamLabel(fGraphs.ParamType));
  // The mode has to be set back after Execute, and the form's pointer cleared, because the quick
  // view draws the same plot and the shared form outlasts this call. The view is then redrawn in
  // image mode.
  fPlot->PlotMode = tPlotMode::pmForm;
  form.Execute(&Form);
  form.Plot = nullptr;
  fPlot->PlotMode = tPlotMode::pmImage;
  if (fView != nullptr) fView->Invalidate();
}

QString TPVModulePlotPage::ParamLabel(int aType) const {
  // Types outside 1 to 4 give an empty label. That happens in normal use: 0 stands for no main
  // parameter, and 5, the loss factor, gets its caption in StoreVar.
  return aType >= 1 && aType <= 4 ? QString::fromStdString(Module().PlotParamStr(aType, true)) : QString();
}

void TPVModulePlotPage::StoreVar() {
  TPVModule& m = Module();
  fComment->setText(QString::fromStdString(m.Commercial->Manuf_Model()));
  // The module's name above is refreshed in any case. The rest needs the plot and a valid model;
  // without them the controls keep their last state.
  if (fPlot == nullptr || !m.IsValidModel()) return;
  // Has to come first: it sets the TypeParam numbers and may switch Temp_Irrad off, and the
  // captions, arrow steps and visibility below are read from these.
  fGraphs.Refresh();
  const bool offered = fGraphs.TempIrradOffered();
  fTempIrrad->setVisible(offered);
  if (offered && fGraphs.Temp_Irrad) {
    // A temperature: its unit is the Celsius degree, not the angle's degree.
    fMainPar1Label->setText(UiText("BasicTemperatureDark") + QStringLiteral(" [") + ComponentUnit(uiDegC) + QLatin1Char(']'));
    fMainPar2Label->setText(UiText("HeatTransferUfactor") + QStringLiteral(" [W/m²K]"));
  } else {
    fMainPar1Label->setText(ParamLabel(fGraphs.TypeParam1));
    fMainPar2Label->setText(ParamLabel(fGraphs.TypeParam2));
  }
  fMainPar3Label->setText(ParamLabel(fGraphs.TypeParam3));
  if (auto* c = dynamic_cast<TTransferControlEdit*>(Controller().GetTransferControl(kPVPlotMainPar1Id)))
    c->SetUpDown(fPar1Up, fPar1Down, fGraphs.MainParArrows(1).Step);
  if (auto* c = dynamic_cast<TTransferControlEdit*>(Controller().GetTransferControl(kPVPlotMainPar2Id)))
    c->SetUpDown(fPar2Up, fPar2Down, fGraphs.MainParArrows(2).Step);
  // The first value also shows when the temperature follows the irradiance, as efficiency against
  // irradiance has no main parameter of its own (TypeParam1 is 0). Where the box is offered, the
  // second value follows the box alone: for I-V curves by irradiance TypeParam2 is already 5, yet
  // the loss factor stays hidden until the box is ticked.
  const bool show1 = fGraphs.TypeParam1 != 0 || fGraphs.Temp_Irrad;
  const bool show2 = offered ? fGraphs.Temp_Irrad : fGraphs.TypeParam2 != 0;
  for (QWidget* w : {static_cast<QWidget*>(fMainPar1Label), static_cast<QWidget*>(fMainPar1),
                     static_cast<QWidget*>(fPar1Up), static_cast<QWidget*>(fPar1Down)})
    w->setVisible(show1);
  for (QWidget* w : {static_cast<QWidget*>(fMainPar2Label), static_cast<QWidget*>(fMainPar2),
                     static_cast<QWidget*>(fPar2Up), static_cast<QWidget*>(fPar2Down)})
    w->setVisible(show2);
  fPlot->Settings = fGraphs.Settings();
  if (fView != nullptr) fView->Invalidate();
}

}  // namespace tarvik::ui
