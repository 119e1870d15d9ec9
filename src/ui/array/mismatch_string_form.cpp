#include "plot/engine/plot_axis.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/array/mismatch_string_form.h"

#include <algorithm>

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolBox>
#include <QVBoxLayout>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "plot/content/curve_set_plot.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/circuit/wire.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

QString MismNum(double v, int aDec) { return QString::fromStdString(ReStrN(v, static_cast<uint8_t>(aDec))); }

QLineEdit* MismEdit(QWidget* aParent, const char* aName) {
  auto* e = new QLineEdit(aParent);
  e->setObjectName(QLatin1String(aName));
  e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
  return e;
}

// Radio buttons of one value each in a frame, their ids the values.
QWidget* MismRadios(QWidget* aParent, QButtonGroup*& bGroup, std::initializer_list<std::pair<int, const char*>> aItems,
                    std::vector<std::pair<QAbstractButton*, const char*>>& bTexts) {
  auto* frame = new QWidget(aParent);
  auto* l = new QVBoxLayout(frame);
  l->setContentsMargins(0, 0, 0, 0);
  bGroup = new QButtonGroup(frame);
  for (const auto& [value, key] : aItems) {
    auto* b = new QRadioButton(frame);
    b->setObjectName(QLatin1String(key) + QStringLiteral("RadioB"));
    bGroup->addButton(b, value);
    l->addWidget(b);
    bTexts.emplace_back(b, key);
  }
  return frame;
}

}  // namespace

TMismatchStringForm::TMismatchStringForm(QWidget* aParent, TVCalcul& aVariant)
    : TFormAnc(aParent, QStringLiteral("MismatchStringForm")),
      fVariant(aVariant),
      fSession(std::make_unique<TMismatchSession>(aVariant.GetMainArray())) {
  setObjectName(QStringLiteral("MismatchStringForm"));
  SetHelpScreen(kMismatchHelpTopic);
  setMinimumSize(1180, 700);
    auto caption = [this](QWidget* aParent2, const char* aKey) {
    auto* l = new QLabel(aParent2);
    l->setProperty("textKey", QLatin1String(aKey));
    fCaptions.push_back(l);
    return l;
  };
  // A caption and its control on one row of a panel's grid.
  auto captionRow = [&caption](QGridLayout* aGrid, const char* aKey, int aRow, QWidget* aControl) {
    aGrid->addWidget(caption(aGrid->parentWidget(), aKey), aRow, 0);
    aGrid->addWidget(aControl, aRow, 1);
  };
  auto* main = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  fPlots = new QWidget(this);
  auto* plots = new QVBoxLayout(fPlots);
  plots->setContentsMargins(0, 0, 0, 0);
  fViews = new QStackedWidget(fPlots);
  fMainPlot = std::make_unique<TCurveSetPlot>(TCurveSetContent{}, tPlotMode::pmImage);
  fPrincIVPlot = std::make_unique<TCurveSetPlot>(TCurveSetContent{}, tPlotMode::pmImage);
  fPrincPVPlot = std::make_unique<TCurveSetPlot>(TCurveSetContent{}, tPlotMode::pmImage);
  fPrincParamPlot = std::make_unique<TCurveSetPlot>(TCurveSetContent{}, tPlotMode::pmImage);
  // Each plot with the scale buttons its frame asks for; a step is kept until another plot is shown.
  auto pane = [this](QWidget* aParent, TCurveSetPlot* aPlot, const char* aName, size_t aSlot) {
    auto* p = new TComponentPlotPane(aParent, aPlot);
    p->setObjectName(QLatin1String(aName));
    p->Scaled = [this, aPlot, aSlot] {
      fScales[aSlot][0] = {true, aPlot->AxeX->ValLow, aPlot->AxeX->ValUp};
      fScales[aSlot][1] = {true, aPlot->AxeY->ValLow, aPlot->AxeY->ValUp};
      ApplyPumpScaleRanges(fScales[aSlot], aPlot->Content.AxisX, aPlot->Content.AxisY);
    };
    return p;
  };
  fMainPane = pane(fViews, fMainPlot.get(), "LayoutImage", 0);
  fMainView = fMainPane->View();
  auto* princ = new QWidget(fViews);
  auto* pg = new QGridLayout(princ);
  fPrincIVPane = pane(princ, fPrincIVPlot.get(), "PrincIVPlotImage", 1);
  fPrincPVPane = pane(princ, fPrincPVPlot.get(), "PrincPVPlotImage", 2);
  fPrincParamPane = pane(princ, fPrincParamPlot.get(), "PrincParamImage", 3);
  for (TCurveSetPlot* p : {fPrincIVPlot.get(), fPrincPVPlot.get(), fPrincParamPlot.get()})
    p->ScaleUpDownBits = 1 | 16;  // both ends of X
  pg->addWidget(fPrincIVPane, 0, 0);
  pg->addWidget(fPrincPVPane, 0, 1);
  pg->addWidget(fPrincParamPane, 1, 0);
  // The figures of the two curves and of their combination, beside the loss curve.
  fPrincResults = new QGroupBox(princ);
  fPrincResults->setObjectName(QStringLiteral("PrincResultsGroupB"));
  auto* rg = new QGridLayout(fPrincResults);
  const char* const kPrincCols[] = {"Power", "Voltage", "Current"};
  for (int c = 0; c < 3; ++c) rg->addWidget(caption(fPrincResults, kPrincCols[c]), 0, c + 1);
  for (size_t k = 0; k < 4; ++k) {
    fPrincRowCaptions[k] = new QLabel(fPrincResults);
    rg->addWidget(fPrincRowCaptions[k], static_cast<int>(k) + 1, 0);
    fPrincPower[k] = new QLabel(fPrincResults);
    fPrincPower[k]->setObjectName(QStringLiteral("PrincPower%1VLabel").arg(k + 1));
    rg->addWidget(fPrincPower[k], static_cast<int>(k) + 1, 1);
    if (k == 3) break;
    fPrincVoltage[k] = new QLabel(fPrincResults);
    fPrincVoltage[k]->setObjectName(QStringLiteral("PrincVoltage%1VLabel").arg(k + 1));
    rg->addWidget(fPrincVoltage[k], static_cast<int>(k) + 1, 2);
    fPrincCurrent[k] = new QLabel(fPrincResults);
    fPrincCurrent[k]->setObjectName(QStringLiteral("PrincCurrent%1VLabel").arg(k + 1));
    rg->addWidget(fPrincCurrent[k], static_cast<int>(k) + 1, 3);
  }
  rg->addWidget(caption(fPrincResults, "MismatchPowerLoss"), 5, 0);
  fPrincLossValue = new QLabel(fPrincResults);
  fPrincLossValue->setObjectName(QStringLiteral("PrincMismLossVLabel"));
  rg->addWidget(fPrincLossValue, 5, 1, 1, 3);
  rg->setRowStretch(6, 1);
  pg->addWidget(fPrincResults, 1, 1);
  fViews->addWidget(fMainPane);
  fViews->addWidget(princ);
  plots->addWidget(fViews, 1);
  fDistribPlot = std::make_unique<TCurveSetPlot>(TCurveSetContent{}, tPlotMode::pmImage);
  fDistribView = new TPlotView(fPlots, fDistribPlot.get());
  fDistribView->setObjectName(QStringLiteral("DistributionImage"));
  fDistribView->setMaximumHeight(200);
  plots->addWidget(fDistribView);
  left->addWidget(fPlots, 1);
  auto* bottom = new QHBoxLayout;
  fGraphBox = new QGroupBox(this);
  auto* gb = new QHBoxLayout(fGraphBox);
  fGraphFrame = MismRadios(fGraphBox, fGraph,
                           {{pkAuto, "AutomaticWhenEnteringPanel"}, {pkTable, "OneTableAdjust"},
                            {pkLayout, "FullArrayLayout"}, {pkIVStrings, "StringIVCurves"}, {pkIVMismatch, "IVCurves"},
                            {pkParamCurve, "ParametricCurves"}},
                           fButtonTexts);
  static_cast<QVBoxLayout*>(fGraphFrame->layout())->setDirection(QBoxLayout::LeftToRight);
  gb->addWidget(fGraphFrame);
  // The six graphs need the plot's width: the buttons go on the line below.
  left->addWidget(fGraphBox);
  bottom->addStretch(1);
  // The plan's zoom, from its origin.
  fZoomIn = new QPushButton(QStringLiteral("+"), this);
  fZoomIn->setObjectName(QStringLiteral("ZoomAvSpeedB"));
  fZoomOut = new QPushButton(QStringLiteral("-"), this);
  fZoomOut->setObjectName(QStringLiteral("ZoomArSpeedB"));
  bottom->addWidget(fZoomIn);
  bottom->addWidget(fZoomOut);
  fHelp = new QPushButton(QStringLiteral("?"), this);
  fHelp->setObjectName(QStringLiteral("HelpBtn"));
  bottom->addWidget(fHelp);
  fClose = new QPushButton(this);
  fClose->setObjectName(QStringLiteral("OKBtn"));
  bottom->addWidget(fClose);
  left->addLayout(bottom);
  main->addLayout(left, 3);

  fPanels = new QToolBox(this);
  fPanels->setObjectName(QStringLiteral("CategoryPanelGroup"));
  fPanels->setMinimumWidth(380);
  // Principle.
  auto* p0 = new QWidget(fPanels);
  auto* g0 = new QGridLayout(p0);
  fPrincFrame = MismRadios(p0, fPrinc,
                           {{mmRWiring, "VoltageDropWiringResistance"}, {mmTArray, "VoltageDropTemperatureVariation"},
                            {mmCurrent, "CurrentMismatch2ModSerie"}, {mmCurrStr, "CurrentMismatch1ModInString"}},
                           fButtonTexts);
  g0->addWidget(fPrincFrame, 0, 0, 1, 2);
  fPrincLengthLabel = caption(p0, "StringWireLength");
  fPrincLength = MismEdit(p0, "PrincWireLengthEdit");
  fTempDiffLabel = caption(p0, "TemperatureDifference");
  fTempDiff = MismEdit(p0, "TempDiffEdit");
  fCurrentDiffLabel = caption(p0, "CurrentRelativeDifference");
  fCurrentDiff = MismEdit(p0, "PrincCurrentDiffEdit");
  g0->addWidget(fPrincLengthLabel, 1, 0);
  g0->addWidget(fPrincLength, 1, 1);
  g0->addWidget(fTempDiffLabel, 2, 0);
  g0->addWidget(fTempDiff, 2, 1);
  g0->addWidget(fCurrentDiffLabel, 3, 0);
  g0->addWidget(fCurrentDiff, 3, 1);
  fPrincResLabel = caption(p0, "StringWiringResistance");
  fPrincResValue = new QLabel(p0);
  fPrincResValue->setObjectName(QStringLiteral("PrincWiringResVLabel"));
  fVoltDiffLabel = caption(p0, "VoltageDifference");
  fVoltDiffValue = new QLabel(p0);
  fVoltDiffValue->setObjectName(QStringLiteral("PrincVoltDiffVLabel"));
  g0->addWidget(fPrincResLabel, 4, 0);
  g0->addWidget(fPrincResValue, 4, 1);
  g0->addWidget(fVoltDiffLabel, 5, 0);
  g0->addWidget(fVoltDiffValue, 5, 1);
  g0->setRowStretch(6, 1);
  fPanels->addItem(p0, QString());
  // Voltage distribution.
  auto* p1 = new QWidget(fPanels);
  auto* g1 = new QGridLayout(p1);
  fDistribFrame = MismRadios(p1, fDistrib, {{mmGaussianDistrib, "GaussianDistribution"}, {mmVSquareDistrib, "SquareDistribution"}},
                             fButtonTexts);
  g1->addWidget(fDistribFrame, 0, 0, 1, 2);
  fWidthLabel = new QLabel(p1);
  fWidth = MismEdit(p1, "VoltageWidthEdit");
  fNStringsLabel = caption(p1, "NumberOfStringsinParallel");
  fNStrings = MismEdit(p1, "NBStringsEdit");
  g1->addWidget(fWidthLabel, 1, 0);
  g1->addWidget(fWidth, 1, 1);
  g1->addWidget(fNStringsLabel, 2, 0);
  g1->addWidget(fNStrings, 2, 1);
  g1->setRowStretch(3, 1);
  fPanels->addItem(p1, QString());
  // Parametric curves.
  auto* p2 = new QWidget(fPanels);
  auto* g2 = new QVBoxLayout(p2);
  fParamFrame = MismRadios(p2, fParam,
                           {{mmRWiring, "RealSystemInverterInput"}, {mmGaussianDistrib, "VoltageGaussianDistribution"},
                            {mmVSquareDistrib, "VoltageSquareDistribution"}},
                           fButtonTexts);
  g2->addWidget(fParamFrame);
  g2->addStretch(1);
  fPanels->addItem(p2, QString());
  // Sub-array.
  auto* p3 = new QWidget(fPanels);
  auto* g3 = new QGridLayout(p3);
  fSubArrayCombo = new QComboBox(p3);
  fSubArrayCombo->setObjectName(QStringLiteral("SubArrayComboB"));
  fUpdate = new QPushButton(p3);
  fUpdate->setObjectName(QStringLiteral("SubArrayUpdateBtn"));
  fModuleLabel = new QLabel(p3);
  fModuleLabel->setWordWrap(true);
  fStringLength = MismEdit(p3, "StringLengthEdit");
  fTotalStrings = MismEdit(p3, "TotalStringEdit");
  fPowerLabel = new QLabel(p3);
  captionRow(g3, "BaseSubarray", 0, fSubArrayCombo);
  g3->addWidget(fUpdate, 0, 2);
  g3->addWidget(fModuleLabel, 1, 0, 1, 3);
  captionRow(g3, "StringLength", 2, fStringLength);
  captionRow(g3, "TotalStrings", 3, fTotalStrings);
  g3->addWidget(fPowerLabel, 4, 0, 1, 3);
  g3->setRowStretch(5, 1);
  fPanels->addItem(p3, QString());
  // Tables.
  auto* p4 = new QWidget(fPanels);
  auto* g4 = new QGridLayout(p4);
  fTilt = MismEdit(p4, "PlaneTiltEdit");
  fNbModInWidth = MismEdit(p4, "NbModInWidthEdit");
  fNbStringsInRow = MismEdit(p4, "NbStringsInRowEdit");
  fOrientFrame = MismRadios(p4, fOrient, {{moPortrait, "Portrait"}, {moLandScape, "Landscape"}}, fButtonTexts);
  fTableSize = new QLabel(p4);
  captionRow(g4, "PlaneTilt", 0, fTilt);
  captionRow(g4, "ModuleOrientation", 1, fOrientFrame);
  captionRow(g4, "NbModulesInStringWidth", 2, fNbModInWidth);
  captionRow(g4, "NbStringsInRowWidth", 3, fNbStringsInRow);
  g4->addWidget(fTableSize, 4, 0, 1, 2);
  g4->setRowStretch(5, 1);
  fPanels->addItem(p4, QString());
  // Rows.
  auto* p5 = new QWidget(fPanels);
  auto* g5 = new QGridLayout(p5);
  fLimitAngle = MismEdit(p5, "LimitAngleEdit");
  fPitch = MismEdit(p5, "PitchEdit");
  fGCR = MismEdit(p5, "GCREdit");
  fNbTables = MismEdit(p5, "NbRowsInWidthEdit");
  fSpacing = MismEdit(p5, "TableSpacingEdit");
  fArraySize = new QLabel(p5);
  captionRow(g5, "RequiredLimitAngle", 0, fLimitAngle);
  captionRow(g5, "PitchBetweenRows", 1, fPitch);
  captionRow(g5, "Gcr", 2, fGCR);
  captionRow(g5, "NbTablesInWidth", 3, fNbTables);
  captionRow(g5, "Spacing", 4, fSpacing);
  g5->addWidget(fArraySize, 5, 0, 1, 2);
  g5->setRowStretch(6, 1);
  fPanels->addItem(p5, QString());
  // Inverters.
  auto* p6 = new QWidget(fPanels);
  auto* g6 = new QGridLayout(p6);
  fNbInv = MismEdit(p6, "NbInverterEdit");
  fInvMode = new QComboBox(p6);
  fInvMode->setObjectName(QStringLiteral("InvPositionComboB"));
  fInvCombo = new QComboBox(p6);
  fInvCombo->setObjectName(QStringLiteral("InvertersComboB"));
  fInvX = MismEdit(p6, "InvXPositionEdit");
  fInvY = MismEdit(p6, "InvYPositionEdit");
  auto value = [](QWidget* aParent2, const char* aName) {
    auto* l = new QLabel(aParent2);
    l->setObjectName(QLatin1String(aName));
    return l;
  };
  fInvModelValue = value(p6, "InverterModelVLabel");
  fInvPNomValue = value(p6, "InverterPNomVLabel");
  fInvPackValue = value(p6, "InverterPackPNomVLabel");
  fInvNStringValue = value(p6, "InvNStringVLabel");
  fInvPerStringValue = value(p6, "PNomPerStringVLabel");
  fStrLengthAverValue = value(p6, "StrLengthAverVLabel");
  fStrLengthTotalValue = value(p6, "StrLengthTotalVLabel");
  // The two captions that say inverters or MPPT inputs, after the inverter's kind.
  fNbInvLabel = new QLabel(p6);
  fNbInvLabel->setObjectName(QStringLiteral("NbInverterLabel"));
  fInvNStringLabel = new QLabel(p6);
  fInvNStringLabel->setObjectName(QStringLiteral("InvNStringLabel"));
  captionRow(g6, "Model_Calc", 0, fInvModelValue);
  captionRow(g6, "PNom", 1, fInvPNomValue);
  g6->addWidget(fNbInvLabel, 2, 0);
  g6->addWidget(fNbInv, 2, 1);
  g6->addWidget(fInvPackValue, 2, 2);
  g6->addWidget(fInvNStringLabel, 3, 0);
  g6->addWidget(fInvNStringValue, 3, 1);
  auto* perString = new QLabel(p6);
  perString->setObjectName(QStringLiteral("PNomPerStringLabel"));
  fPerStringCaption = perString;
  g6->addWidget(perString, 4, 0);
  g6->addWidget(fInvPerStringValue, 4, 1);
  captionRow(g6, "Position", 5, fInvMode);
  captionRow(g6, "InverterInput", 6, fInvCombo);
  captionRow(g6, "XPosition", 7, fInvX);
  captionRow(g6, "YPosition", 8, fInvY);
  captionRow(g6, "StringWireAverage", 9, fStrLengthAverValue);
  captionRow(g6, "Total", 10, fStrLengthTotalValue);
  g6->setRowStretch(11, 1);
  fPanels->addItem(p6, QString());
  // Wires and results.
  auto* p7 = new QWidget(fPanels);
  auto* g7 = new QGridLayout(p7);
  fWireSection = new QComboBox(p7);
  fWireSection->setObjectName(QStringLiteral("WireSectionComboB"));
  fResultsText = new QLabel(p7);
  fResultsText->setWordWrap(true);
  fResValue = new QLabel(p7);
  fResValue->setObjectName(QStringLiteral("GlobalResistanceVLabel"));
  fLossValue = new QLabel(p7);
  fLossValue->setObjectName(QStringLiteral("MismatchLossVLabel"));
  captionRow(g7, "StringsWire", 0, fWireSection);
  g7->addWidget(fResultsText, 1, 0, 1, 2);
  captionRow(g7, "CircuitGlobalResistance", 2, fResValue);
  captionRow(g7, "MismatchLossAtSTC", 3, fLossValue);
  g7->setRowStretch(4, 1);
  fPanels->addItem(p7, QString());
  main->addWidget(fPanels, 1);

  connect(fClose, &QPushButton::clicked, this, [this] { OnClickClose(); });
  connect(fZoomIn, &QPushButton::clicked, this, [this] { OnZoom(0.8); });
  connect(fZoomOut, &QPushButton::clicked, this, [this] { OnZoom(1.2); });
  connect(fHelp, &QPushButton::clicked, this, [this] { WHelp(fSession->HelpTopic()); });
  connect(fPanels, &QToolBox::currentChanged, this, [this](int i) { OnPanelChanged(i); });
  connect(fUpdate, &QPushButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0) return;
    fSession->UpdateSubArray();
    StoreVariables(TMismSender::msSubArray);
  });
  // Inputs are dragged on the plan.
  fMainView->MousePressed = [this](int aX, int aY) {
    if (fSession->PlotKindEff != pkLayout || TransferController().RestoreVariables() != 0) return;
    double x = 0, y = 0;
    fMainPlot->DataAt(aX, aY, x, y);
    fSession->PressOnPlan(x, y);
    StoreVariables(TMismSender::msNone);
  };
  fMainView->MouseMoved = [this](int aX, int aY) {
    if (!fSession->MouseDown) return;
    double x = 0, y = 0;
    fMainPlot->DataAt(aX, aY, x, y);
    fSession->DragOnPlan(x, y);
    TransferController().StoreVariable(kMismatchInvXId);
    TransferController().StoreVariable(kMismatchInvYId);
    ShowGraph();
  };
  fMainView->MouseReleased = [this](int, int) {
    if (!fSession->MouseDown) return;
    fSession->ReleaseOnPlan();
    StoreVariables(TMismSender::msNone);
  };
  TransferController().OnVariableChanged = [this] {
    const TMismSender sender = SenderOf(TransferController().ActualSender());
    TMismatchStrings& s = fSession->Study();
    if (sender == TMismSender::msGraph) fSession->ChooseGraph(fSession->PlotKind);
    if (sender == TMismSender::msInvMode) s.InvMode = static_cast<TInvMode>(std::clamp(fInvModeItem, 1, 3));
    if (sender == TMismSender::msInvertersCombo) fSession->SelectInverter(s.NoInvSel);
    StoreVariables(sender);
  };
}

TMismatchStringForm::~TMismatchStringForm() {
  // The views draw the plots: they go first.
  delete fPlots;
  fPlots = nullptr;
}

TMismSender TMismatchStringForm::SenderOf(const QWidget* aControl) const {
  if (aControl == nullptr) return TMismSender::msNone;
  // A radio group reports its frame as the sender, a button of it may too.
  auto in = [aControl](const QWidget* aFrame) { return aControl == aFrame || aControl->parentWidget() == aFrame; };
  if (in(fGraphFrame)) return TMismSender::msGraph;
  if (in(fPrincFrame) || aControl == fPrincLength || aControl == fTempDiff ||
      aControl == fCurrentDiff)
    return TMismSender::msPrinciple;
  if (in(fDistribFrame) || aControl == fWidth || aControl == fNStrings)
    return TMismSender::msDistrib;
  if (in(fParamFrame)) return TMismSender::msParam;
  if (in(fOrientFrame)) return TMismSender::msOrientation;
  const std::pair<const QWidget*, TMismSender> table[] = {
      {fSubArrayCombo, TMismSender::msSubArray},     {fStringLength, TMismSender::msStringLength},
      {fTotalStrings, TMismSender::msTotalStrings},  {fTilt, TMismSender::msTilt},
      {fNbModInWidth, TMismSender::msNbModInWidth},  {fNbStringsInRow, TMismSender::msNbStringsInRow},
      {fLimitAngle, TMismSender::msLimitAngle},      {fPitch, TMismSender::msPitch},
      {fGCR, TMismSender::msGCR},                    {fNbTables, TMismSender::msNbTablesInX},
      {fSpacing, TMismSender::msTableSpacing},       {fNbInv, TMismSender::msNbInverters},
      {fInvMode, TMismSender::msInvMode},            {fInvCombo, TMismSender::msInvertersCombo},
      {fInvX, TMismSender::msInvX},                  {fInvY, TMismSender::msInvY},
      {fWireSection, TMismSender::msWireSection}};
  for (const auto& [w, s] : table)
    if (w == aControl) return s;
  return TMismSender::msNone;
}

void TMismatchStringForm::OnExecute() {
  TMismatchStrings& s = fSession->Study();
  TTransferController& tc = TransferController();
  auto radio = [&](int aID, QWidget* aFrame, QButtonGroup* aGroup, auto& aVar) {
    using T = std::remove_reference_t<decltype(aVar)>;
    tc.AddRecRadioGroup(
        aID, [&aVar] { return static_cast<int>(aVar); }, [&aVar](int v) { aVar = static_cast<T>(v); }, aFrame, aGroup);
  };
  radio(kMismatchGraphId, fGraphFrame, fGraph, fSession->PlotKind);
  if (TMainArray* a = fSession->Array()) {
    const QSignalBlocker block(fSubArrayCombo);
    for (int i = 1; i <= a->NSubArrays(); ++i) {
      const std::string name = a->SubArray(i)->Comment;
      fSubArrayCombo->addItem(QString::fromStdString(name.empty() ? "#" + std::to_string(i) : name), i);
    }
  }
  tc.AddRecInt(kMismatchSubArrayId, s.NoSubArray, fSubArrayCombo, tcoUseItemPointer);
  tc.AddRecInt(kMismatchStringLengthId, 1, 1000, s.NModSerieMism, fStringLength);
  tc.AddRecInt(kMismatchTotalStringsId, 1, 100000, s.NStringsChMism, fTotalStrings);
  tc.AddRecAngle(kMismatchTiltId, 5, 1, 5, 50, [&s] { return s.PlaneTilt; }, [&s](double v) { s.PlaneTilt = v; }, fTilt,
                 tcoForceMinMaxNoMsg);
  tc.AddRecInt(kMismatchNbModInWidthId, 1, 5, s.NbModInStrWidth, fNbModInWidth, tcoForceMinMaxNoMsg);
  tc.AddRecInt(kMismatchNbStringsInRowId, 1, 50, s.NbStrInTable, fNbStringsInRow, tcoForceMinMaxNoMsg);
  radio(kMismatchOrientId, fOrientFrame, fOrient, s.ModOrient);
  tc.AddRecAngle(kMismatchLimitAngleId, 5, 1, 5, 50, [&s] { return s.AngLimRequired; },
                 [&s](double v) { s.AngLimRequired = v; }, fLimitAngle, tcoForceMinMaxNoMsg);
  tc.AddRecReal(kMismatchPitchId, 6, 2, 0, 0, 1, s.Pitch, fPitch);
  tc.AddRecReal(kMismatchGCRId, 6, 2, 0, 0, 1, s.GCR, fGCR);
  tc.AddRecInt(kMismatchNbTablesId, 1, 100, s.NbTablesInX, fNbTables, tcoForceMinMaxNoMsg);
  tc.AddRecReal(kMismatchSpacingId, 6, 2, 0, 0, 1, s.TableSpacingX, fSpacing);
  tc.AddRecInt(kMismatchNbInvId, 1, 1000, s.NInverterMism, fNbInv, tcoForceMinMaxNoMsg);
  {
    const QSignalBlocker block(fInvMode);
    fInvMode->addItem(UiText("GroupedInverters", toCapital));
    fInvMode->addItem(UiText("PerStringRow", toCapital));
    fInvMode->addItem(UiText("NearConcernedString", toCapital));
  }
  fInvModeItem = std::clamp(static_cast<int>(s.InvMode), 1, 3);
  tc.AddRecInt(kMismatchInvModeId, fInvModeItem, fInvMode);
  tc.AddRecInt(kMismatchInvertersId, s.NoInvSel, fInvCombo);
  tc.AddRecReal(kMismatchInvXId, 6, 2, 0, 0, 1, s.XPosInverter, fInvX);
  tc.AddRecReal(kMismatchInvYId, 6, 2, 0, 0, 1, s.YPosInverter, fInvY);
  {
    const QSignalBlocker block(fWireSection);
    for (int32_t i = TWire::NoSectionMin(10, wmCopper); i <= 33; ++i)
      fWireSection->addItem(MismNum(TWire::Section(i), i <= 2 ? 1 : 0) + QStringLiteral(" mm²"), i);
  }
  tc.AddRecInt(kMismatchWireSectionId, s.NoWireSection, fWireSection, tcoUseItemPointer);
  // The spread's two shapes share the study's mode with the real system's wires, which has no button here: in
  // that mode the group shows the Gaussian, which opening the panel selects, and only the open panel writes back
  // (a group with no button checked would refuse every reading and the panel could never be opened).
  tc.AddRecRadioGroup(
      kMismatchDistribId,
      [&s] { return static_cast<int>(s.MismatchMode == mmVSquareDistrib ? mmVSquareDistrib : mmGaussianDistrib); },
      [this, &s](int v) {
        if (fSession->Panel == mpDistrib) s.MismatchMode = static_cast<TMismMode>(v);
      },
      fDistribFrame, fDistrib);
  tc.AddRecReal(kMismatchWidthId, 6, 2, 0, 0, 1, s.VoltDistribWidth, fWidth);
  tc.AddRecInt(kMismatchNStringsId, 2, 500, s.NStringDistrib, fNStrings, tcoForceMinMaxNoMsg);
  radio(kMismatchParamModeId, fParamFrame, fParam, s.MismModeCurve);
  radio(kMismatchPrincModeId, fPrincFrame, fPrinc, s.PrincipleMode);
  tc.AddRecReal(kMismatchWireLengthId, 6, 0, 0, 0, 1, s.PrincWirelength, fPrincLength);
  tc.AddRecReal(kMismatchTempDiffId, 6, 0, 0, 0, 1, s.PrincArrayTempDiff, fTempDiff);
  tc.AddRecReal(kMismatchCurrentDiffId, 6, 0, 1, 90, 1, s.PrincCurrentDiff, fCurrentDiff);
  {
    const QSignalBlocker block(fPanels);
    fPanels->setCurrentIndex(mpPrinciple);
  }
  StoreVariables(TMismSender::msNone);
}

void TMismatchStringForm::OnPanelChanged(int aIndex) {
  if (TransferController().RestoreVariables() != 0) {
    const QSignalBlocker block(fPanels);
    fPanels->setCurrentIndex(fPanelShown);
    return;
  }
  fSession->OpenPanel(static_cast<TMismPanel>(aIndex));
  TransferController().SetActualSender(fPanels);
  StoreVariables(TMismSender::msPanel);
}

void TMismatchStringForm::FillInverterCombo() {
  const QSignalBlocker block(fInvCombo);
  fInvCombo->clear();
  for (const std::string& item : fSession->InverterItems()) fInvCombo->addItem(QString::fromStdString(item));
}

void TMismatchStringForm::StoreVariables(TMismSender aSender) {
  TMismatchSession& session = *fSession;
  TMismatchStrings& s = session.Study();
  session.Refresh(aSender);
  FillInverterCombo();
  fPanelShown = fPanels->currentIndex();
  const TMismMode pm = s.PrincipleMode;
  SetControlsVisible({fPrincLengthLabel, fPrincLength}, pm == mmRWiring);
  SetControlsVisible({fTempDiffLabel, fTempDiff}, pm == mmTArray);
  SetControlsVisible({fCurrentDiffLabel, fCurrentDiff}, pm == mmCurrent || pm == mmCurrStr);
  SetControlsVisible({fPrincResLabel, fPrincResValue}, pm == mmRWiring);
  SetControlsVisible({fVoltDiffLabel, fVoltDiffValue}, pm != mmCurrStr);
  ShowPrincipleResults();
  ShowInverterInfo();
  if (s.PVmodule && s.PVmodule->PNom > 0) {
    fModuleLabel->setText(QString::fromStdString(s.PVmodule->Commercial ? s.PVmodule->Commercial->Model : "") +
                          QStringLiteral(", ") + MismNum(s.PVmodule->PNom, 0) + QStringLiteral(" Wp, ") +
                          MismNum(s.PVmodule->LongEff(), 2) + QStringLiteral(" x ") + MismNum(s.PVmodule->LargEff(), 2) +
                          QStringLiteral(" m"));
    fPowerLabel->setText(UiText("PVPower", toCapital) + QStringLiteral(": ") +
                         MismNum(s.PVmodule->PNom * 0.001 * s.NModSerieMism, 2) + QStringLiteral(" kWp / ") +
                         MismNum(s.PNomPVMism(), 2) + QStringLiteral(" kWp"));
  }
  fTableSize->setText(QStringLiteral("=> ") + UiText("OneRowTableSize") + QStringLiteral(" ") +
                      MismNum(s.GetTableLength(), 2) + QStringLiteral(" m x ") + MismNum(s.GetTableWidth(), 2) +
                      QStringLiteral(" m"));
  fArraySize->setText(UiText("FullSubArraySize", toCapital) + QStringLiteral(" ") + MismNum(s.GetArraySizeX(), 1) +
                      QStringLiteral(" m x ") + MismNum(s.GetArraySizeY(), 1) + QStringLiteral(" m"));
  fWidthLabel->setText(UiText(s.MismatchMode == mmVSquareDistrib ? "HalfWidthSquareDistribution"
                                                                 : "RMSOfGaussianDistribution",
                              toCapital));
  const TMismResults& r = session.Results;
  if (r.Valid) {
    fResultsText->setText(UiText("StringWireAverageLength", toCapital) + QStringLiteral(": ") +
                          MismNum(r.WireLength, 0) + QStringLiteral(" m\n") + UiText("AverageVoltageDropAtSTC", toCapital) +
                          QStringLiteral(": ") + MismNum(r.VoltageDrop, 1) + QStringLiteral(" V\n") +
                          UiText("AveragePowerLossAtSTC", toCapital) + QStringLiteral(": ") + MismNum(r.OhmicLossPct, 2) +
                          QStringLiteral(" %"));
    fResValue->setText(MismNum(r.Resistance, 2) + QStringLiteral(" mOhm"));
    fLossValue->setText(MismNum(r.MismatchLossPct, 2) + QStringLiteral(" %"));
  }
  ShowGraph();
  WriteLogMsg("NoSubArray = " + std::to_string(s.NoSubArray) + ", array's sub-array = " +
                  std::to_string(session.Array() != nullptr ? session.Array()->NoSubArrayEff() : 0),
              "TMismatchStringForm", "StoreVariables", ltDev);
  TransferController().StoreVariables();
}

void TMismatchStringForm::ShowPrincipleResults() {
  const TMismPrincipleResults& r = fSession->PrincResults;
  const TMismMode pm = fSession->Study().PrincipleMode;
  const QString hint = UiText("AssumingXXmm2CopperWire", toCapital).replace(QStringLiteral("{1}"), QStringLiteral("2.5"));
  for (QWidget* w : std::initializer_list<QWidget*>{fPrincLengthLabel, fPrincLength, fPrincResLabel, fPrincResValue})
    w->setToolTip(hint);
  fPrincResValue->setText(MismNum(r.WiringRes, 0) + QStringLiteral(" mOhm"));
  fVoltDiffValue->setText(r.Valid ? MismNum(r.VoltDiff, 1) + QStringLiteral(" V, ") + UiText("IE") +
                                        QStringLiteral(" ") + MismNum(r.VoltDiffPct, 1) + QStringLiteral(" %")
                                  : QString());
  // The rows: two strings and their parallel combination against their mean, or two modules (or the rest of a
  // string and its weaker module) and their series combination against their sum.
  const bool strings = pm == mmRWiring || pm == mmTArray;
  const QString s = UiText("String", toCapital);
  const QStringList rows =
      strings ? QStringList{s + QStringLiteral(" # 1"), s + QStringLiteral(" # 2"), UiText("MismatchedString", toCapital),
                            UiText("AveragePower", toCapital) + QStringLiteral(" #1 ") + UiText("And") +
                                QStringLiteral(" #2")}
      : pm == mmCurrent
          ? QStringList{UiText("PVModule", toCapital) + QStringLiteral(" # 1"),
                        UiText("PVModule", toCapital) + QStringLiteral(" # 2"), UiText("PVModulesInSeries", toCapital),
                        UiText("TotalPower", toCapital) + QStringLiteral(" Mod#1 + Mod#2")}
          : QStringList{UiText("RestOfString", toCapital), UiText("MismatchedPVModule", toCapital),
                        UiText("PVModulesInSeries", toCapital), UiText("TotalIndModPower", toCapital)};
  for (size_t k = 0; k < 4; ++k) {
    fPrincRowCaptions[k]->setText(rows[static_cast<int>(k)]);
    const double p = k < 3 ? r.P[k] : r.PRef;
    fPrincPower[k]->setText(r.Valid ? MismNum(p, 1) + QStringLiteral(" W") : QString());
    if (k == 3) break;
    fPrincVoltage[k]->setText(r.Valid ? MismNum(r.V[k], 1) + QStringLiteral(" V") : QString());
    fPrincCurrent[k]->setText(r.Valid ? MismNum(r.I[k], 2) + QStringLiteral(" A") : QString());
  }
  fPrincLossValue->setText(r.Valid ? MismNum(r.LossW, 1) + QStringLiteral("W , ") + UiText("IE") + QStringLiteral(" ") +
                                         MismNum(r.LossPct, 2) + QStringLiteral(" %")
                                   : QString());
}

void TMismatchStringForm::ShowInverterInfo() {
  const TMismInverterInfo& r = fSession->InverterInfo;
  fNbInvLabel->setText(UiText(r.MultiMPPT ? "NumberOfMPPTInputs" : "NumberOfInverters", toCapital));
  fInvNStringLabel->setText(UiText(r.MultiMPPT ? "NbStringsPerMPPT" : "NbStringsPerInverter", toCapital));
  fInvModelValue->setText(r.Valid ? QString::fromStdString(r.Model) : QString());
  fInvPNomValue->setText(r.Valid ? MismNum(r.PNom, 0) + QStringLiteral(" kW") : QString());
  fInvPackValue->setText(r.Valid ? MismNum(r.PPack, 0) + QStringLiteral(" kW") : QString());
  fInvNStringValue->setText(r.Valid ? QString::number(r.NStrings) : QString());
  fInvPerStringValue->setText(r.Valid ? MismNum(r.PPerString, 1) + QStringLiteral(" kW") : QString());
  fStrLengthAverValue->setText(r.Valid ? MismNum(r.WireAverage, 0) + QStringLiteral(" m") : QString());
  fStrLengthTotalValue->setText(r.Valid ? MismNum(r.WireTotal, 0) + QStringLiteral(" m") : QString());
}

void TMismatchStringForm::OnZoom(double aFactor) {
  if (fSession->PlotKindEff != pkLayout || TransferController().RestoreVariables() != 0) return;
  if (fMainPlot->AxeX == nullptr || fMainPlot->AxeY == nullptr) return;
  // Both axes from the plan's origin, so that the plan keeps its proportions.
  fScales[0][0] = {true, 0, fMainPlot->AxeX->ValUp * aFactor};
  fScales[0][1] = {true, 0, fMainPlot->AxeY->ValUp * aFactor};
  StoreVariables(TMismSender::msNone);
}

void TMismatchStringForm::keyPressEvent(QKeyEvent* aEvent) {
  // F7 and F8 are the zoom buttons' keys while the plan is shown.
  const int key = aEvent->key();
  if ((key == Qt::Key_F7 || key == Qt::Key_F8) && fSession->PlotKindEff == pkLayout) {
    OnZoom(key == Qt::Key_F7 ? 0.8 : 1.2);
    return;
  }
  TFormAnc::keyPressEvent(aEvent);
}

void TMismatchStringForm::ShowGraph() {
  const TMismatchSession& session = *fSession;
  const bool principle = session.PlotKindEff == pkPrinciple;
  fViews->setCurrentIndex(principle ? 1 : 0);
  if (session.PlotKindEff != fScaledKind) fScales = {};
  fScaledKind = session.PlotKindEff;
  if (principle) {
    fPrincIVPlot->Content = session.GraphContent(1);
    fPrincPVPlot->Content = session.GraphContent(2);
    fPrincParamPlot->Content = session.PrincParamContent();
    const std::array<TCurveSetPlot*, 4> plots{nullptr, fPrincIVPlot.get(), fPrincPVPlot.get(), fPrincParamPlot.get()};
    for (size_t k = 1; k < 4; ++k) ApplyPumpScaleRanges(fScales[k], plots[k]->Content.AxisX, plots[k]->Content.AxisY);
    for (TComponentPlotPane* p : {fPrincIVPane, fPrincPVPane, fPrincParamPane}) p->Invalidate();
  } else {
    fMainPlot->Content = session.GraphContent();
    // The table's X, the plan's X and Y, both ends of an input's voltages; loss curves have none.
    const int kind = session.PlotKindEff;
    fMainPlot->ScaleUpDownBits = kind == pkTable                                ? 1
                                 : kind == pkIVMismatch || kind == pkIVStrings ? 1 | 16
                                 : kind == pkParamCurve                        ? 0
                                                                               : 3;
    ApplyPumpScaleRanges(fScales[0], fMainPlot->Content.AxisX, fMainPlot->Content.AxisY);
    fMainPane->Invalidate();
  }
  // The strings' histogram goes with the curves of an input or a spread.
  const bool histogram = session.PlotKindEff == pkIVMismatch;
  fDistribView->setVisible(histogram);
  if (histogram) {
    fDistribPlot->Content = MismDistribContent(session.Study());
    fDistribView->Invalidate();
  }
  fZoomIn->setVisible(session.PlotKindEff == pkLayout);
  fZoomOut->setVisible(session.PlotKindEff == pkLayout);
  // The inputs' curves ask for an input or a spread.
  for (const int kind : {pkIVStrings, pkIVMismatch})
    if (QAbstractButton* iv = fGraph->button(kind))
      iv->setEnabled(session.Panel == mpDistrib || session.Panel == mpInverters || session.Panel == mpResults);
}

void TMismatchStringForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("MismatchStringTitle", toCapital));
  static const char* const kPanelKeys[] = {"MismatchGeneralPrinciple", "VoltageDistribTool",
                                           "IrradianceVoltageDependency", "YourSystemSubarrayDefinition",
                                           "StringsAndTablesDefinition", "RowsAndArrayDefinition", "Inverters",
                                           "WiresAndResults"};
  for (int i = 0; i < fPanels->count(); ++i) fPanels->setItemText(i, UiText(kPanelKeys[i], toCapital));
  fGraphBox->setTitle(UiText("GraphChoice", toCapital));
  fPrincResults->setTitle(UiText("Results", toCapital));
  fPerStringCaption->setText(UiText("PNom", toCapital) + QStringLiteral("/") + UiText("String"));
  for (const auto& [b, key] : fButtonTexts) b->setText(UiText(key, toCapital));
  for (QLabel* l : fCaptions) l->setText(UiText(l->property("textKey").toString().toStdString(), toCapital));
  fUpdate->setText(UiText("Update", toCapital));
  fClose->setText(UiText("Close", toCapital));
  fZoomIn->setToolTip(UiText("ZoomAv", toCapital) + QStringLiteral(" - F7"));
  fZoomOut->setToolTip(UiText("ZoomArr", toCapital) + QStringLiteral(" - F8"));
}

}  // namespace tarvik::ui
