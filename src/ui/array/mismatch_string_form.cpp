/*
 * Builds and drives the dialog that studies mismatch losses, with the plots on the left and a
 * column of folding panels on the right. The choices and figures live in the session and its
 * study, and the transfer controller binds the controls to their fields. After a change, the
 * sending control is turned into a TMismSender and StoreVariables has the session refresh before
 * it fills the panels, labels, plots and controls. The update button, the panel headers, the zoom
 * and a press on the plot first read the pending entries with RestoreVariables and give up when it
 * does not return 0.
 */
#include "plot/engine/plot_axis.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/array/mismatch_string_form.h"

#include <algorithm>

#include <QButtonGroup>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QFrame>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/env_manager.h"
#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "plot/content/curve_set_plot.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/circuit/wire.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/captioned_widgets.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/path_label.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

QString MismNum(double v, int aDec) { return QString::fromStdString(ReStrN(v, static_cast<uint8_t>(aDec))); }
// A unit's name as the unit services give it, after a blank.
QString MismUnit(tUnitIdent aUnit) { return QLatin1Char(' ') + QString::fromStdString(TUnits::UName(aUnit)); }
QString MismPercent(double v, int aDec) { return QString::fromStdString(PercentStr(v, 0, aDec)); }

// The edits' width in digits.
constexpr int kMismEditDigits = 10;

// A figure the dialog writes, named for the tests.
QLabel* MismValue(QWidget* aParent, const char* aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QLatin1String(aName));
  return l;
}

// A unit's text from a key, as written.
std::function<QString()> MismKeyOf(const char* aKey) {
  // Returns a function rather than a text, so that the key is looked up again at each
  // SetTextLanguage. The pointer itself is captured, so the key has to outlive the dialog, as a
  // string literal does.
  return [aKey] { return UiText(aKey); };
}

// Radio buttons of one value each in a frame, their ids the values.
QWidget* MismRadios(QWidget* aParent, QButtonGroup*& bGroup, std::initializer_list<std::pair<int, const char*>> aItems,
                    std::vector<std::pair<QAbstractButton*, const char*>>& bTexts) {
  auto* frame = new QWidget(aParent);
  auto* l = new QVBoxLayout(frame);
  l->setContentsMargins(0, 0, 0, 0);
  // The group belongs to the frame and is deleted with it; the caller gets a plain pointer for the
  // binding and for reaching a button by its value.
  bGroup = new QButtonGroup(frame);
  for (const auto& [value, key] : aItems) {
    auto* b = new QRadioButton(frame);
    // The test name comes from the text key: "Portrait" gives "PortraitRadioB". A key used twice
    // in the dialog would give two buttons the same name.
    b->setObjectName(QLatin1String(key) + QStringLiteral("RadioB"));
    bGroup->addButton(b, value);
    l->addWidget(b);
    // The buttons stay without text here; SetTextLanguage goes through this list, which keeps the
    // key pointers and not copies of them.
    bTexts.emplace_back(b, key);
  }
  return frame;
}

}  // namespace

// A bold header button above a framed body. A click does not fold the body by itself: it goes to
// UserToggled, and the body follows when the owner calls SetExpanded.
TMismCategoryPanel::TMismCategoryPanel(QWidget* aParent, const char* aName) : QWidget(aParent) {
  setObjectName(QLatin1String(aName));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  fHeader = new QToolButton(this);
  fHeader->setObjectName(QLatin1String(aName) + QStringLiteral("Header"));
  fHeader->setCheckable(true);
  fHeader->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  fHeader->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  fHeader->setStyleSheet(QStringLiteral("QToolButton { font-weight: bold; text-align: left; }"));
  fBody = new TFramedPanel(this);
  l->addWidget(fHeader);
  l->addWidget(fBody);
  // clicked comes from the user only: the program's SetExpanded runs no handler.
  connect(fHeader, &QToolButton::clicked, this, [this](bool aChecked) {
    if (UserToggled) UserToggled(aChecked);
  });
  // Starts closed through the same path as later changes, so that the arrow, the checked state and
  // the body's visibility agree from the beginning.
  SetExpanded(false);
}

bool TMismCategoryPanel::Expanded() const { return fHeader->isChecked(); }

void TMismCategoryPanel::SetExpanded(bool aExpanded) {
  // The header's checked state is what Expanded returns, so it is set here together with the arrow
  // and the body. The blocker keeps the header's signals from reaching listeners while the program
  // changes it.
  const QSignalBlocker block(fHeader);
  fHeader->setChecked(aExpanded);
  fHeader->setArrowType(aExpanded ? Qt::DownArrow : Qt::RightArrow);
  fBody->setVisible(aExpanded);
}

void TMismCategoryPanel::SetTitle(const QString& aTitle) { fHeader->setText(aTitle); }

// The session is made before the body runs because BuildPlots takes its study. ConnectHandlers
// comes last, as it needs the view, the buttons and the controls that the Build methods create.
TMismatchStringForm::TMismatchStringForm(QWidget* aParent, TVCalcul& aVariant)
    : TFormAnc(aParent, QStringLiteral("MismatchStringForm")),
      fVariant(aVariant),
      fSession(std::make_unique<TMismatchSession>(aVariant.GetMainArray())) {
  setObjectName(QStringLiteral("MismatchStringForm"));
  SetHelpScreen(kMismatchHelpTopic);
  setMinimumSize(1180, 700);
  auto* main = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  BuildPlots(left);
  BuildGraphChoice(left);
  BuildButtonRow(left);
  main->addLayout(left, 3);
  main->addWidget(BuildCategoryColumn(), 1);
  ConnectHandlers();
}

// The label keeps its key in the "textKey" property and is listed in fCaptions; it stays empty
// until SetTextLanguage reads the key back. Writing the text here would leave it in the old
// language after a change.
QLabel* TMismatchStringForm::NewCaption(QWidget* aParent, const char* aKey) {
  auto* l = new QLabel(aParent);
  l->setWordWrap(true);
  l->setProperty("textKey", QLatin1String(aKey));
  fCaptions.push_back(l);
  return l;
}

// For a text that is composed rather than looked up from one key. The function runs at each
// SetTextLanguage, so what it captures must still be valid then.
QLabel* TMismatchStringForm::NewUnit(QWidget* aParent, std::function<QString()> aText) {
  auto* l = new QLabel(aParent);
  fUnits.emplace_back(l, std::move(aText));
  return l;
}

// Gives a text to the unit label of a row made with TRowUnit::Later(). The row must already exist,
// because the label is found through the control placed in it.
void TMismatchStringForm::SetLaterUnit(const QWidget* aControl, std::function<QString()> aText) {
  fUnits.emplace_back(RowUnit(aControl), std::move(aText));
}

// Looks the caption up through the control that was handed to the row, so a boxed edit is passed
// as its box. A control for which no caption is found is skipped.
void TMismatchStringForm::WrapCaptions(std::initializer_list<const QWidget*> aControls) {
  // The panels are narrow: a long caption goes on two lines rather than widening the column.
  for (const QWidget* c : aControls)
    if (QLabel* l = RowCaption(c)) l->setWordWrap(true);
}

// Puts an edit and its two arrows in one box. The arrows do nothing yet: OnExecute attaches them,
// finding the binding by aID, so this must be the identifier under which the edit itself is bound.
QWidget* TMismatchStringForm::WithUpDown(QWidget* aParent, QLineEdit* aEdit, int aID, const char* aName) {
  auto* box = new QWidget(aParent);
  auto* h = new QHBoxLayout(box);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  h->addWidget(aEdit);
  TMismUpDown ud{aID, nullptr, nullptr};
  QWidget* arrows = UpDownColumn(box, aName, ud.Up, ud.Down);
  // The edit takes the keys; the arrows are for the mouse.
  for (QToolButton* b : {ud.Up, ud.Down}) b->setFocusPolicy(Qt::NoFocus);
  h->addWidget(arrows);
  h->addStretch(1);
  fUpDowns.push_back(ud);
  return box;
}

// aSlot is the plot's place in fScales: 0 for the main pane, whatever graph it shows, and 1 to 3
// for the three plots of the principle page.
TComponentPlotPane* TMismatchStringForm::NewPane(QWidget* aParent, TCurveSetPlot* aPlot, const char* aName,
                                                 size_t aSlot) {
  // Each plot with the scale buttons its frame asks for; a step is kept until another plot is shown.
  auto* p = new TComponentPlotPane(aParent, aPlot);
  p->setObjectName(QLatin1String(aName));
  // The pane's plot of the moment: the main pane shows one graph's plot after another.
  p->Scaled = [this, p, aSlot] {
    auto* aPlot = static_cast<TCurveSetPlot*>(p->Plot());
    // Both axes are recorded even when the step changed one of them. BuildContent makes the
    // content anew at each refresh, and ShowGraph then puts these ranges back on it; without them
    // the step would be lost at the next change.
    fScales[aSlot][0] = {true, aPlot->AxeX->ValLow, aPlot->AxeX->ValUp};
    fScales[aSlot][1] = {true, aPlot->AxeY->ValLow, aPlot->AxeY->ValUp};
    ApplyPumpScaleRanges(fScales[aSlot], aPlot->Content.AxisX, aPlot->Content.AxisY);
  };
  return p;
}

// Makes the plots first and the panes that draw them after. The form owns the plots through unique
// pointers, while the panes and views are children of fPlots; the destructor relies on that split.
void TMismatchStringForm::BuildPlots(QVBoxLayout* aLeft) {
  fPlots = new QWidget(this);
  auto* plots = new QVBoxLayout(fPlots);
  plots->setContentsMargins(0, 0, 0, 0);
  fViews = new QStackedWidget(fPlots);
  const TMismatchStrings& study = fSession->Study();
  fTablePlot = std::make_unique<TMismatchTablePlot>(study);
  fLayoutPlot = std::make_unique<TMismatchLayoutPlot>(study);
  fIVStringPlot = std::make_unique<TMismIVStringPlot>(study);
  fIVArrayPlot = std::make_unique<TMismIVArrayPlot>(study);
  fParametricPlot = std::make_unique<TMismParametricPlot>(study);
  // The parametric plot reads its curves from the session through this pointer, so a refresh of
  // the session reaches the plot without a copy.
  fParametricPlot->Series = &fSession->ParamSeries;
  // A plain pointer to whichever plot the main pane shows. ShowGraph moves it to another plot and
  // gives the same plot to the pane, so the two must change together.
  fMainPlot = fLayoutPlot.get();
  fPrincIVPlot = std::make_unique<TMismPrinciplePlot>(study, 1);
  fPrincPVPlot = std::make_unique<TMismPrinciplePlot>(study, 2);
  fPrincParamPlot = std::make_unique<TMismPrincParamPlot>(study);
  fMainPane = NewPane(fViews, fMainPlot, "LayoutImage", 0);
  fMainView = fMainPane->View();
  // On the plan the X and Y buttons move its window by one main division, both ends together. The pan is kept in
  // the plan's scale ranges, not in the plot's XOffset/YOffset: the zoom buttons and the mouse read those ranges.
  fMainPane->ScaleClicked = [this](int aBit, bool aNext) {
    TPlotAxe* axes[2] = {fMainPlot->AxeX, fMainPlot->AxeY};
    // The two low bits give the axis, 0 for X and 1 for Y, and bit 4 marks a step that is not a
    // pan. Values 0 and 1 are therefore handled here, while 2, 3 and 4 to 7 return false.
    const int axis = aBit & 3;
    if (fSession->PlotKindEff != pkLayout || (aBit & 4) != 0 || axis > 1 || axes[0] == nullptr || axes[1] == nullptr)
      return false;
    // Both ranges are taken from the axes as drawn before one of them is moved, so the other axis
    // stays where it is. With X from 0 to 100 and a main division of 20, a step forward gives 20
    // to 120.
    for (size_t k = 0; k < 2; ++k) fScales[0][k] = {true, axes[k]->ValLow, axes[k]->ValUp};
    const double d = aNext ? axes[axis]->MainDiv : -axes[axis]->MainDiv;
    fScales[0][static_cast<size_t>(axis)].Low += d;
    fScales[0][static_cast<size_t>(axis)].High += d;
    ApplyPumpScaleRanges(fScales[0], fMainPlot->Content.AxisX, fMainPlot->Content.AxisY);
    return true;
  };
  fViews->addWidget(fMainPane);
  // The order of the two pages matters: ShowGraph picks page 0 for the main pane and page 1 for
  // the principle plots by their index.
  fViews->addWidget(BuildPrinciplePlots());
  plots->addWidget(fViews, 1);
  fDistribPlot = std::make_unique<TStringsDistribPlot>(study);
  // The strings' histogram stands inside the input's curves, in their empty lower-left corner (low voltage and low
  // current): placed after each drawing of the curves, from the frame they were drawn in.
  fDistribView = new TPlotView(fMainView, fDistribPlot.get());
  fDistribView->setObjectName(QStringLiteral("DistributionImage"));
  fDistribView->setMinimumSize(160, 110);  // smaller than a view of its own: it sits inside another
  // Hidden until ShowGraph meets the curves of an inverter input; for the other graphs it stays
  // out of sight.
  fDistribView->hide();
  // The handler already set on the view is kept and called first by the new one. Replacing it
  // outright would drop what the pane does after each drawing.
  const auto placeButtons = fMainView->Drawn;
  fMainView->Drawn = [this, placeButtons] {
    if (placeButtons) placeButtons();
    // 10 pixels right of the frame's left edge, 5 above its bottom edge.
    if (fMainPlot->PageX > 0) {
      fDistribLeft = fMainPlot->XPix(fMainPlot->MargeX) + 10;
      // Kept as a distance from the bottom edge, so that it still holds after the view is resized.
      // With a view 500 pixels high and the frame's bottom at 460, the gap is 500 - (460 - 5) =
      // 45.
      fDistribGap = fMainView->height() - (fMainPlot->YPix(fMainPlot->MargeY) - 5);
    }
    PlaceDistribution();
  };
  // Sends the view's events through eventFilter, which moves the histogram on a resize without
  // waiting for the next drawing.
  fMainView->installEventFilter(this);
  aLeft->addWidget(fPlots, 1);
}

// Builds the second page of the view stack: three plots and, in the fourth cell, a table of
// figures that ShowPrincipleResults fills.
QWidget* TMismatchStringForm::BuildPrinciplePlots() {
  auto* princ = new QWidget(fViews);
  auto* pg = new QGridLayout(princ);
  fPrincIVPane = NewPane(princ, fPrincIVPlot.get(), "PrincIVPlotImage", 1);
  fPrincPVPane = NewPane(princ, fPrincPVPlot.get(), "PrincPVPlotImage", 2);
  fPrincParamPane = NewPane(princ, fPrincParamPlot.get(), "PrincParamImage", 3);
  pg->addWidget(fPrincIVPane, 0, 0);
  pg->addWidget(fPrincPVPane, 0, 1);
  pg->addWidget(fPrincParamPane, 1, 0);
  // The figures of the two curves and of their combination, beside the loss curve.
  fPrincResults = new QGroupBox(princ);
  fPrincResults->setObjectName(QStringLiteral("PrincResultsGroupB"));
  auto* rg = new QGridLayout(fPrincResults);
  const char* const kPrincCols[] = {"Power", "Voltage", "Current"};
  // The headings start at grid column 1 because column 0 holds the row captions, whose texts
  // depend on the case shown.
  for (int c = 0; c < 3; ++c) rg->addWidget(NewCaption(fPrincResults, kPrincCols[c]), 0, c + 1);
  for (size_t k = 0; k < 4; ++k) {
    fPrincRowCaptions[k] = new QLabel(fPrincResults);
    rg->addWidget(fPrincRowCaptions[k], static_cast<int>(k) + 1, 0);
    fPrincPower[k] = new QLabel(fPrincResults);
    fPrincPower[k]->setObjectName(QStringLiteral("PrincPower%1VLabel").arg(k + 1));
    rg->addWidget(fPrincPower[k], static_cast<int>(k) + 1, 1);
    // The fourth row is the reference power that the combination is compared with. It has no
    // voltage or current, so the arrays for those have three entries and the loop must stop here.
    if (k == 3) break;
    fPrincVoltage[k] = new QLabel(fPrincResults);
    fPrincVoltage[k]->setObjectName(QStringLiteral("PrincVoltage%1VLabel").arg(k + 1));
    rg->addWidget(fPrincVoltage[k], static_cast<int>(k) + 1, 2);
    fPrincCurrent[k] = new QLabel(fPrincResults);
    fPrincCurrent[k]->setObjectName(QStringLiteral("PrincCurrent%1VLabel").arg(k + 1));
    rg->addWidget(fPrincCurrent[k], static_cast<int>(k) + 1, 3);
  }
  rg->addWidget(NewCaption(fPrincResults, "MismatchPowerLoss"), 5, 0);
  fPrincLossValue = new QLabel(fPrincResults);
  fPrincLossValue->setObjectName(QStringLiteral("PrincMismLossVLabel"));
  rg->addWidget(fPrincLossValue, 5, 1, 1, 3);
  rg->setRowStretch(6, 1);
  pg->addWidget(fPrincResults, 1, 1);
  return princ;
}

void TMismatchStringForm::BuildGraphChoice(QVBoxLayout* aLeft) {
  fGraphBox = new QGroupBox(this);
  auto* gb = new QHBoxLayout(fGraphBox);
  // A sixth choice beside the five: the curves of an input's strings, which the study draws, would otherwise never
  // be shown (the IV choice paints the input as one array).
  fGraphFrame = MismRadios(fGraphBox, fGraph,
                           {{pkAuto, "AutomaticWhenEnteringPanel"}, {pkTable, "OneTableAdjust"},
                            {pkLayout, "FullArrayLayout"}, {pkIVStrings, "StringIVCurves"}, {pkIVMismatch, "IVCurves"},
                            {pkParamCurve, "ParametricCurves"}},
                           fButtonTexts);
  // MismRadios stacks its buttons in a QVBoxLayout; turning the direction of that layout puts
  // these in a row. The cast depends on MismRadios keeping that layout type.
  static_cast<QVBoxLayout*>(fGraphFrame->layout())->setDirection(QBoxLayout::LeftToRight);
  gb->addWidget(fGraphFrame);
  // The six graphs need the plot's width: the buttons go on the line below.
  aLeft->addWidget(fGraphBox);
}

void TMismatchStringForm::BuildButtonRow(QVBoxLayout* aLeft) {
  auto* bottom = new QHBoxLayout;
  // The developer's line: the sender of the last refresh, shown only in the debug mode.
  fTestLabel = new QLabel(this);
  fTestLabel->setObjectName(QStringLiteral("TestLabel"));
  bottom->addWidget(fTestLabel);
  bottom->addStretch(1);
  // The plan's zoom, from its origin: the plan's own buttons, beside the dialog's.
  fZoomIn = new QPushButton(QStringLiteral("+"), this);
  fZoomIn->setObjectName(QStringLiteral("ZoomAvSpeedB"));
  fZoomOut = new QPushButton(QStringLiteral("-"), this);
  fZoomOut->setObjectName(QStringLiteral("ZoomArSpeedB"));
  bottom->addWidget(fZoomIn);
  bottom->addWidget(fZoomOut);
  // Close keeps the name the tests and the older layouts know it by; Help opens the topic of the open panel (the
  // session's), not the dialog's: the row's own wiring gives way to it.
  TButtonRow* row = AddButtonRow(bottom, brClose | brHelp);
  fClose = row->Button(brClose);
  fClose->setObjectName(QStringLiteral("OKBtn"));
  fHelp = row->Button(brHelp);
  disconnect(fHelp, &QPushButton::clicked, row, nullptr);
  // The topic is asked for at the click, not stored now, since it changes with the panel that is
  // open.
  connect(fHelp, &QPushButton::clicked, this, [this] { WHelp(fSession->HelpTopic()); });
  aLeft->addLayout(bottom);
}

QWidget* TMismatchStringForm::BuildCategoryColumn() {
  // The category column: eight panels that open and close on their own, in a scroll area when several are open.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("CategoryPanelGroup"));
  scroll->setWidgetResizable(true);
  scroll->setMinimumWidth(400);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* column = new QWidget(scroll);
  auto* cl = new QVBoxLayout(column);
  cl->setContentsMargins(0, 0, 0, 0);
  cl->setSpacing(2);
  // The order is that of TMismPanel: the index is cast to it below, the session's Expanded flags
  // are read by the same index, and SetTextLanguage lists the titles in the same order. A panel
  // moved in one place must be moved in the others.
  static const char* const kPanelNames[] = {"PrinciplePanel",       "VoltageDistribPanel", "ParametricCurvesPanel",
                                            "SubArrayPanel",        "TableDefinitionPanel", "RowsDefinitionPanel",
                                            "InvertersPanel",       "ResultsPanel"};
  for (size_t k = 0; k < fPanels.size(); ++k) {
    fPanels[k] = new TMismCategoryPanel(column, kPanelNames[k]);
    cl->addWidget(fPanels[k]);
    const auto panel = static_cast<TMismPanel>(k);
    // The panel's number is captured by value, so the handler still knows its own panel after the
    // loop has ended.
    fPanels[k]->UserToggled = [this, panel](bool aExpanded) { OnPanelToggled(panel, aExpanded); };
  }
  cl->addStretch(1);
  scroll->setWidget(column);
  // The bodies are filled once the eight panels exist. A builder gives its body a layout and
  // creates the controls that ConnectHandlers, SenderOf and OnExecute use later, so none of them
  // may be left out.
  BuildPrinciplePanel(fPanels[mpPrinciple]->Body());
  BuildDistribPanel(fPanels[mpDistrib]->Body());
  BuildParamPanel(fPanels[mpParam]->Body());
  BuildSubArrayPanel(fPanels[mpSubArray]->Body());
  BuildTablesPanel(fPanels[mpTables]->Body());
  BuildRowsPanel(fPanels[mpRows]->Body());
  BuildInvertersPanel(fPanels[mpInverters]->Body());
  BuildResultsPanel(fPanels[mpResults]->Body());
  return scroll;
}

void TMismatchStringForm::BuildPrinciplePanel(QWidget* aBody) {
  auto* g0 = new QGridLayout(aBody);
  g0->addWidget(NewCaption(aBody, "MismatchPrincipleInfo"), 0, 0, 1, 3);
  fPrincFrame = MismRadios(aBody, fPrinc,
                           {{mmRWiring, "VoltageDropWiringResistance"}, {mmTArray, "VoltageDropTemperatureVariation"},
                            {mmCurrent, "CurrentMismatch2ModSerie"}, {mmCurrStr, "CurrentMismatch1ModInString"}},
                           fButtonTexts);
  g0->addWidget(fPrincFrame, 1, 0, 1, 3);
  // One case's input at a time: the three share a row.
  fPrincLength = AddEditRow(g0, 2, {"StringWireLength", toCapital}, uim, QStringLiteral("PrincWireLengthEdit"),
                            kMismEditDigits);
  fTempDiff = AddEditRow(g0, 2, {"TemperatureDifference", toCapital}, uiDegC, QStringLiteral("TempDiffEdit"),
                         kMismEditDigits);
  fCurrentDiff = AddEditRow(g0, 2, {"CurrentRelativeDifference", toCapital}, uiPCent,
                            QStringLiteral("PrincCurrentDiffEdit"), kMismEditDigits);
  WrapCaptions({fPrincLength, fTempDiff, fCurrentDiff});
  // The captions and units are kept beside the edits because a whole row is hidden at a time.
  // Hiding an edit alone would leave its caption drawn over that of the row in use.
  fPrincLengthLabel = RowCaption(fPrincLength);
  fPrincLengthUnit = RowUnit(fPrincLength);
  fTempDiffLabel = RowCaption(fTempDiff);
  fTempDiffUnit = RowUnit(fTempDiff);
  fCurrentDiffLabel = RowCaption(fCurrentDiff);
  fCurrentDiffUnit = RowUnit(fCurrentDiff);
  // The figures take the unit's column too.
  fPrincResLabel = NewCaption(aBody, "StringWiringResistance");
  fPrincResValue = MismValue(aBody, "PrincWiringResVLabel");
  fVoltDiffLabel = NewCaption(aBody, "VoltageDifference");
  fVoltDiffValue = MismValue(aBody, "PrincVoltDiffVLabel");
  g0->addWidget(fPrincResLabel, 3, 0);
  g0->addWidget(fPrincResValue, 3, 1, 1, 2);
  g0->addWidget(fVoltDiffLabel, 4, 0);
  g0->addWidget(fVoltDiffValue, 4, 1, 1, 2);
  g0->setColumnStretch(2, 1);
}

void TMismatchStringForm::BuildDistribPanel(QWidget* aBody) {
  auto* g1 = new QGridLayout(aBody);
  g1->addWidget(NewCaption(aBody, "MismatchToolInfo2"), 0, 0, 1, 3);
  fDistribFrame = MismRadios(aBody, fDistrib,
                             {{mmGaussianDistrib, "GaussianDistribution"}, {mmVSquareDistrib, "SquareDistribution"}},
                             fButtonTexts);
  g1->addWidget(fDistribFrame, 1, 0, 1, 3);
  // The width's caption says a half width for the square distribution (ShowPanels).
  fWidthLabel = MismValue(aBody, "VoltageWidthLabel");
  fWidthLabel->setWordWrap(true);
  g1->addWidget(fWidthLabel, 2, 0);
  fWidth = AddEditRow(g1, 2, {}, TRowUnit::Later(), QStringLiteral("VoltageWidthEdit"), kMismEditDigits);
  // The unit is composed of the percent name and the Vmpp text, so it is registered as a function
  // and made again when the language changes.
  SetLaterUnit(fWidth, [] { return QString::fromStdString(TUnits::UName(uiPCent)) + QStringLiteral(" ") + UiText("Vmpp"); });
  fNStrings = AddEditRow(g1, 3, {"NumberOfStringsinParallel", toCapital}, "Strings", QStringLiteral("NBStringsEdit"),
                         kMismEditDigits);
  fNStringsLabel = RowCaption(fNStrings);
  // Shows the same loss as the results panel; ShowResults writes both labels, so that the figure
  // can be read beside the spread that causes it.
  fDistribLoss = AddRow(g1, 4, {"MismatchLossAtSTC", toCapital}, MismValue(aBody, "MismVoltLossVLabel"), uiPCent,
                        QStringLiteral("MismVoltLossVLabel"));
  WrapCaptions({fNStrings, fDistribLoss});
  g1->setColumnStretch(2, 1);
}

void TMismatchStringForm::BuildParamPanel(QWidget* aBody) {
  auto* g2 = new QVBoxLayout(aBody);
  g2->addWidget(NewCaption(aBody, "ParametricCurvesDistribution"));
  // The identifiers are TMismMode values, as in the principle group, but mmRWiring stands here for
  // the real system's input. A value is unique inside its own group, not across the dialog.
  fParamFrame = MismRadios(aBody, fParam,
                           {{mmRWiring, "RealSystemInverterInput"}, {mmGaussianDistrib, "VoltageGaussianDistribution"},
                            {mmVSquareDistrib, "VoltageSquareDistribution"}},
                           fButtonTexts);
  g2->addWidget(fParamFrame);
}

// Controls that describe the studied sub-array. The edits change the study's own numbers of
// modules and strings, and the labels are written by ShowModule after each refresh.
void TMismatchStringForm::BuildSubArrayPanel(QWidget* aBody) {
  auto* g3 = new QGridLayout(aBody);
  // Left empty here: OnExecute adds the array's sub-arrays, with the sub-array's number stored as
  // the item's data.
  fSubArrayCombo = AddRow(g3, 0, {"BaseSubarray", toCapital}, new QComboBox(aBody), {}, QStringLiteral("SubArrayComboB"));
  fUpdate = NewCaptioned<QPushButton>(*this, aBody, "SubArrayUpdateBtn", {"Update", toCapital});
  g3->addWidget(fUpdate, 0, 2);
  fModuleName = AddRow(g3, 1, {"PVModule", toCapital}, MismValue(aBody, "PVModuleVLabel"), {},
                       QStringLiteral("PVModuleVLabel"));
  fModuleName->setWordWrap(true);
  fModulePower = MismValue(aBody, "PVModulePowerVLabel");
  g3->addWidget(fModulePower, 1, 2);
  fModuleSize = AddRow(g3, 2, {"Sizes", toCapital}, MismValue(aBody, "PVModuleSizeVLabel"), {},
                       QStringLiteral("PVModuleSizeVLabel"));
  fStringLength = AddEditRow(g3, 3, {"StringLength", toCapital}, "Modules", QStringLiteral("StringLengthEdit"),
                             kMismEditDigits);
  fTotalStrings = AddEditRow(g3, 4, {"TotalStrings", toCapital}, {}, QStringLiteral("TotalStringEdit"), kMismEditDigits);
  WrapCaptions({fSubArrayCombo, fModuleName, fModuleSize, fStringLength, fTotalStrings});
  // The power of one string and of the whole sub-array: two figures under one caption.
  fPowerOneString = MismValue(aBody, "PVPowerOneStringVLabel");
  fPowerGlobal = MismValue(aBody, "PVPowerGlobalVLabel");
  g3->addWidget(NewCaption(aBody, "PVPower"), 5, 0);
  g3->addWidget(NewUnit(aBody, MismKeyOf("OneString")), 5, 1);
  g3->addWidget(fPowerOneString, 5, 2);
  g3->addWidget(NewUnit(aBody, MismKeyOf("GlobalSubArray")), 6, 1);
  g3->addWidget(fPowerGlobal, 6, 2);
}

void TMismatchStringForm::BuildTablesPanel(QWidget* aBody) {
  auto* g4 = new QGridLayout(aBody);
  // The edits first: the keyboard goes through them before the orientation's buttons.
  fTilt = NewEdit(QStringLiteral("PlaneTiltEdit"), kMismEditDigits, aBody);
  fNbModInWidth = NewEdit(QStringLiteral("NbModInWidthEdit"), kMismEditDigits, aBody);
  fNbStringsInRow = NewEdit(QStringLiteral("NbStringsInRowEdit"), kMismEditDigits, aBody);
  fOrientFrame = MismRadios(aBody, fOrient, {{moPortrait, "Portrait"}, {moLandScape, "Landscape"}}, fButtonTexts);
  fTableSize = MismValue(aBody, "OneRowSizeVLabel");
  // The row receives the box that holds the edit and its arrows, and the returned pointer is kept
  // for WrapCaptions, which finds a caption by the control that the row was given. Passing fTilt
  // there would not name the row's control.
  QWidget* tilt = AddRow(g4, 0, {"PlaneTilt", toCapital}, WithUpDown(aBody, fTilt, kMismatchTiltId, "PlaneTiltUpDown"),
                         uiDeg, QStringLiteral("PlaneTiltBox"));
  AddRow(g4, 1, {"ModuleOrientation", toCapital}, fOrientFrame, {}, QStringLiteral("ModuleOrientationFrame"));
  QWidget* across = AddRow(g4, 2, {"NbModulesInStringWidth", toCapital},
                           WithUpDown(aBody, fNbModInWidth, kMismatchNbModInWidthId, "NbModInWidthUpDown"), {},
                           QStringLiteral("NbModInWidthBox"));
  QWidget* strings = AddRow(g4, 3, {"NbStringsInRowWidth", toCapital},
                            WithUpDown(aBody, fNbStringsInRow, kMismatchNbStringsInRowId, "NbStringsInRowUpDown"), {},
                            QStringLiteral("NbStringsInRowBox"));
  WrapCaptions({tilt, fOrientFrame, across, strings});
  // A caption made with NewUnit because its text has an arrow in front, which the key-based
  // captions cannot carry.
  auto* sizeCaption = NewUnit(aBody, [] { return QStringLiteral("=> ") + UiText("OneRowTableSize"); });
  g4->addWidget(sizeCaption, 4, 0);
  g4->addWidget(fTableSize, 4, 1, 1, 2);
}

void TMismatchStringForm::BuildRowsPanel(QWidget* aBody) {
  auto* g5 = new QGridLayout(aBody);
  // Limit angle, pitch and GCR have a sender of their own in SenderOf, so the session can tell
  // which of the three was edited when it refreshes.
  fLimitAngle = AddEditRow(g5, 0, {"RequiredLimitAngle", toCapital}, uiDeg, QStringLiteral("LimitAngleEdit"),
                           kMismEditDigits);
  fPitch = AddEditRow(g5, 1, {"PitchBetweenRows", toCapital}, uim, QStringLiteral("PitchEdit"), kMismEditDigits);
  fGCR = AddEditRow(g5, 2, {"Gcr", toCapital}, {}, QStringLiteral("GCREdit"), kMismEditDigits);
  fNbTables = NewEdit(QStringLiteral("NbRowsInWidthEdit"), kMismEditDigits, aBody);
  QWidget* tables = AddRow(g5, 3, {"NbTablesInWidth", toCapital},
                           WithUpDown(aBody, fNbTables, kMismatchNbTablesId, "NbRowsInWidthUpDown"), {},
                           QStringLiteral("NbRowsInWidthBox"));
  fSpacing = AddEditRow(g5, 4, {"Spacing", toCapital}, uim, QStringLiteral("TableSpacingEdit"), kMismEditDigits);
  fArraySize = AddRow(g5, 5, {"FullSubArraySize", toCapital}, MismValue(aBody, "SubArraySizeVLabel"), {},
                      QStringLiteral("SubArraySizeVLabel"));
  WrapCaptions({fLimitAngle, fPitch, fGCR, tables, fSpacing, fArraySize});
}

void TMismatchStringForm::BuildInvertersPanel(QWidget* aBody) {
  auto* g6 = new QGridLayout(aBody);
  fInvModelValue = AddRow(g6, 0, {"Model_Calc", toCapital}, MismValue(aBody, "InverterModelVLabel"), {},
                          QStringLiteral("InverterModelVLabel"));
  fInvPNomValue = AddRow(g6, 1, {"PNom", toCapital}, MismValue(aBody, "InverterPNomVLabel"), {},
                         QStringLiteral("InverterPNomVLabel"));
  // The two captions that say inverters or MPPT inputs, after the inverter's kind (ShowInverterInfo).
  fNbInvLabel = MismValue(aBody, "NbInverterLabel");
  g6->addWidget(fNbInvLabel, 2, 0);
  // The row is added without a caption of its own, as fNbInvLabel already stands in column 0 and
  // changes its wording with the kind of inverter.
  fNbInv = AddEditRow(g6, 2, {}, {}, QStringLiteral("NbInverterEdit"), kMismEditDigits);
  fInvPackValue = MismValue(aBody, "InverterPackPNomVLabel");
  g6->addWidget(fInvPackValue, 2, 2);
  fInvNStringLabel = MismValue(aBody, "InvNStringLabel");
  fInvNStringValue = MismValue(aBody, "InvNStringVLabel");
  g6->addWidget(fInvNStringLabel, 3, 0);
  g6->addWidget(fInvNStringValue, 3, 1);
  for (QLabel* l : {fNbInvLabel, fInvNStringLabel, fInvModelValue}) l->setWordWrap(true);
  fPerStringCaption = MismValue(aBody, "PNomPerStringLabel");
  fInvPerStringValue = MismValue(aBody, "PNomPerStringVLabel");
  g6->addWidget(fPerStringCaption, 4, 0);
  g6->addWidget(fInvPerStringValue, 4, 1);
  fInvMode = AddRow(g6, 5, {"Position", toCapital}, new QComboBox(aBody), {}, QStringLiteral("InvPositionComboB"));
  auto* inputCaption = NewUnit(aBody, [] { return UiText("InverterInput", toCapital) + QStringLiteral(": "); });
  // Filled again at each refresh by FillInverterCombo, unlike the position list above it, whose
  // three items are added once in OnExecute.
  fInvCombo = new QComboBox(aBody);
  fInvCombo->setObjectName(QStringLiteral("InvertersComboB"));
  g6->addWidget(inputCaption, 6, 0);
  g6->addWidget(fInvCombo, 6, 1, 1, 2);
  // The coordinates change in two ways: by typing here, or by dragging the input on the plan,
  // during which these two edits are written at each move of the mouse.
  fInvX = AddEditRow(g6, 7, {"XPosition", toCapital}, uim, QStringLiteral("InvXPositionEdit"), kMismEditDigits);
  fInvY = AddEditRow(g6, 8, {"YPosition", toCapital}, uim, QStringLiteral("InvYPositionEdit"), kMismEditDigits);
  fStrLengthAverValue = AddRow(g6, 9, {"StringWireAverage", toCapital}, MismValue(aBody, "StrLengthAverVLabel"), {},
                               QStringLiteral("StrLengthAverVLabel"));
  fStrLengthTotalValue = AddRow(g6, 10, {"Total", toCapital}, MismValue(aBody, "StrLengthTotalVLabel"), {},
                                QStringLiteral("StrLengthTotalVLabel"));
  WrapCaptions({fInvModelValue, fInvPNomValue, fInvMode, fInvX, fInvY, fStrLengthAverValue, fStrLengthTotalValue});
}

void TMismatchStringForm::BuildResultsPanel(QWidget* aBody) {
  // Wires and results: each figure of the selected input on its own line, with its unit.
  auto* g7 = new QGridLayout(aBody);
  // Shortens the rows that show one figure: the same name serves for the label and for its row.
  // The labels hold the bare number, since the unit stands in a column of its own.
  const auto figure = [this, aBody, g7](int aRow, const char* aCaption, const char* aName, const TRowUnit& aUnit) {
    return AddRow(g7, aRow, {aCaption, toCapital}, MismValue(aBody, aName), aUnit, QLatin1String(aName));
  };
  fWireSection = AddRow(g7, 0, {"StringsWire", toCapital}, new QComboBox(aBody), {}, QStringLiteral("WireSectionComboB"));
  // The wire's resistance per metre, in the milliohms of the circuit's resistance.
  fResistivity = AddRow(g7, 1, {}, MismValue(aBody, "ResistivityVLabel"), TRowUnit::Later(),
                        QStringLiteral("ResistivityVLabel"));
  SetLaterUnit(fResistivity, [] { return QString::fromStdString(TUnits::UName(uimOhm)) + QStringLiteral("/m"); });
  fWireLengthValue = figure(2, "StringWireAverageLength", "StringWireLengthVLabel", uim);
  fResValue = figure(3, "CircuitGlobalResistance", "GlobalResistanceVLabel", uimOhm);
  fVoltageDrop = figure(4, "AverageVoltageDropAtSTC", "VoltageDropVLabel", uiV);
  fOhmicLoss = figure(5, "AveragePowerLossAtSTC", "PmppPCLossVLabel", TRowUnit::Later());
  SetLaterUnit(fOhmicLoss, [] { return QString::fromStdString(TUnits::UName(uiPCent)) + QStringLiteral(" ") + UiText("Pmpp"); });
  fLossValue = figure(6, "MismatchLossAtSTC", "MismatchLossVLabel", uiPCent);
  WrapCaptions({fWireSection, fWireLengthValue, fResValue, fVoltageDrop, fOhmicLoss, fLossValue});
  g7->setColumnStretch(2, 1);
}

void TMismatchStringForm::ConnectHandlers() {
  // The factor applies to the upper limits of the axes, so a smaller one zooms in: a range up to
  // 100 becomes 80 with 0.8 and 120 with 1.2.
  connect(fZoomIn, &QPushButton::clicked, this, [this] { OnZoom(0.8); });
  connect(fZoomOut, &QPushButton::clicked, this, [this] { OnZoom(1.2); });
  connect(fUpdate, &QPushButton::clicked, this, [this] {
    // The pending entries are read first, since UpdateSubArray and the refresh work on the fields
    // and the refresh then rewrites the controls. When an entry is refused, nothing is updated and
    // the user can correct it.
    if (TransferController().RestoreVariables() != 0) return;
    fSession->UpdateSubArray();
    StoreVariables(TMismSender::msSubArray);
  });
  // Inputs are dragged on the plan.
  fMainView->MousePressed = [this](int aX, int aY) {
    if (TransferController().RestoreVariables() != 0) return;
    if (fSession->PlotKindEff == pkLayout) {
      double x = 0, y = 0;
      // Turns view pixels into the plan's own coordinates, with the scale of the plot now shown.
      // This is why the press is passed on for the plan alone: on another graph the axes measure
      // other quantities.
      fMainPlot->DataAt(aX, aY, x, y);
      fSession->PressOnPlan(x, y);
    }
    StoreVariables(TMismSender::msNone);
  };
  fMainView->MouseMoved = [this](int aX, int aY) {
    // Moves count while the session reports a press in progress; moving the pointer over the plot
    // otherwise changes nothing.
    if (!fSession->MouseDown) return;
    double x = 0, y = 0;
    fMainPlot->DataAt(aX, aY, x, y);
    fSession->DragOnPlan(x, y);
    // During a drag just the two coordinates, the inverter figures and the graph are brought up to
    // date. The full refresh with its loss figures waits for the release, which calls
    // StoreVariables.
    TransferController().StoreVariable(kMismatchInvXId);
    TransferController().StoreVariable(kMismatchInvYId);
    ShowInverterInfo();
    ShowGraph();
  };
  fMainView->MouseReleased = [this](int, int) {
    if (!fSession->MouseDown) return;
    fSession->ReleaseOnPlan();
    StoreVariables(TMismSender::msNone);
  };
  // Runs when a bound control has changed its field. Three senders need a further step in the
  // session or study, and it must come before StoreVariables, whose refresh uses the outcome.
  TransferController().OnVariableChanged = [this] {
    const TMismSender sender = SenderOf(TransferController().ActualSender());
    TMismatchStrings& s = fSession->Study();
    if (sender == TMismSender::msGraph) fSession->ChooseGraph(fSession->PlotKind);
    // The list is bound to the whole number fInvModeItem rather than to the enumeration, so the
    // choice is carried over here. The clamp keeps it within the three modes the list offers.
    if (sender == TMismSender::msInvMode) s.InvMode = static_cast<TInvMode>(std::clamp(fInvModeItem, 1, 3));
    if (sender == TMismSender::msInvertersCombo) fSession->SelectInverter(s.NoInvSel);
    StoreVariables(sender);
  };
}

// fPlots is the parent of the main pane, the histogram and the principle plots. Without this
// deletion the plot members would be destroyed first, and the views, which the QWidget base
// deletes later as children, would still point to them.
TMismatchStringForm::~TMismatchStringForm() {
  // The views draw the plots: they go first.
  delete fPlots;
  fPlots = nullptr;
}

// Maps a control to the kind of change it stands for. Null and controls that are not listed give
// msNone, for which StoreVariables still refreshes the dialog.
TMismSender TMismatchStringForm::SenderOf(const QWidget* aControl) const {
  if (aControl == nullptr) return TMismSender::msNone;
  // A radio group reports its frame as the sender, a button of it may too.
  auto in = [aControl](const QWidget* aFrame) { return aControl == aFrame || aControl->parentWidget() == aFrame; };
  if (in(fGraphFrame)) return TMismSender::msGraph;
  if (in(fPrincFrame) || aControl == fPrincLength || aControl == fTempDiff ||
      aControl == fCurrentDiff)
    return TMismSender::msPrinciple;
  if (aControl == fNStrings) return TMismSender::msNStringDistrib;
  if (in(fDistribFrame) || aControl == fWidth) return TMismSender::msDistrib;
  if (in(fParamFrame)) return TMismSender::msParam;
  if (in(fOrientFrame)) return TMismSender::msOrientation;
  // Built at each call, as it holds the control pointers of this dialog. A new bound control has
  // to be added here, or its changes will reach the session as msNone.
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

// Binds the controls to the fields of the session and study and fills the fixed lists. The
// bindings hold references to those fields, so the session must live as long as they are in use.
// The first StoreVariables comes at the end, once the bindings and lists are there to be written.
void TMismatchStringForm::OnExecute() {
  TMismatchStrings& s = fSession->Study();
  TTransferController& tc = TransferController();
  // Binds an enumeration to a radio group: the button identifiers are the enumeration's values, so
  // a cast in each direction is enough. A button with an identifier outside the enumeration would
  // store a value the study does not know.
  auto radio = [&](int aID, QWidget* aFrame, QButtonGroup* aGroup, auto& aVar) {
    using T = std::remove_reference_t<decltype(aVar)>;
    tc.AddRecRadioGroup(
        aID, [&aVar] { return static_cast<int>(aVar); }, [&aVar](int v) { aVar = static_cast<T>(v); }, aFrame, aGroup);
  };
  radio(kMismatchGraphId, fGraphFrame, fGraph, fSession->PlotKind);
  if (TMainArray* a = fSession->Array()) {
    // Signals are blocked while the list is filled, because adding the first item to an empty list
    // selects it and would look like a choice by the user.
    const QSignalBlocker block(fSubArrayCombo);
    for (int i = 1; i <= a->NSubArrays(); ++i) {
      // A sub-array without a comment is listed by its number, so the third appears as "#3".
      const std::string name = a->SubArray(i)->Comment;
      fSubArrayCombo->addItem(QString::fromStdString(name.empty() ? "#" + std::to_string(i) : name), i);
    }
  }
  // The items carry the sub-array's number as their data, and the option makes the binding go by
  // that data instead of the position in the list.
  tc.AddRecInt(kMismatchSubArrayId, s.NoSubArray, fSubArrayCombo, tcoUseItemPointer);
  // At least one module and one string: an empty string or array has no curve to build and divides by its count;
  // the upper bounds keep the plan to what can be built and drawn.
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
  // The starting mode is brought into 1 to 3 before it is bound, so that it matches one of the
  // three items even when the study holds another value.
  fInvModeItem = std::clamp(static_cast<int>(s.InvMode), 1, 3);
  tc.AddRecInt(kMismatchInvModeId, fInvModeItem, fInvMode);
  tc.AddRecInt(kMismatchInvertersId, s.NoInvSel, fInvCombo);
  tc.AddRecReal(kMismatchInvXId, 6, 2, 0, 0, 1, s.XPosInverter, fInvX);
  tc.AddRecReal(kMismatchInvYId, 6, 2, 0, 0, 1, s.YPosInverter, fInvY);
  {
    const QSignalBlocker block(fWireSection);
    for (int32_t i = TWire::NoSectionMin(10, wmCopper); i <= 33; ++i) {
      // Each section in its own colour, white for all of them: the list's items say it as their background.
      fWireSection->addItem(MismNum(TWire::Section(i), i <= 2 ? 1 : 0) + QStringLiteral(" mm²"), i);
      fWireSection->setItemData(fWireSection->count() - 1, QColor(Qt::white), Qt::BackgroundRole);
    }
  }
  tc.AddRecInt(kMismatchWireSectionId, s.NoWireSection, fWireSection, tcoUseItemPointer);
  // The spread's two shapes share the study's mode with the real system's wires, which has no button here: in
  // that mode the group shows the Gaussian, which opening the panel selects, and only the open panel writes back
  // (a group with no button checked would refuse every reading and the panel could never be opened).
  tc.AddRecRadioGroup(
      kMismatchDistribId,
      [&s] { return static_cast<int>(s.MismatchMode == mmVSquareDistrib ? mmVSquareDistrib : mmGaussianDistrib); },
      [this, &s](int v) {
        if (fSession->IsExpanded(mpDistrib)) s.MismatchMode = static_cast<TMismMode>(v);
      },
      fDistribFrame, fDistrib);
  tc.AddRecReal(kMismatchWidthId, 6, 2, 0, 0, 1, s.VoltDistribWidth, fWidth);
  tc.AddRecInt(kMismatchNStringsId, 2, 500, s.NStringDistrib, fNStrings, tcoForceMinMaxNoMsg);
  radio(kMismatchParamModeId, fParamFrame, fParam, s.MismModeCurve);
  radio(kMismatchPrincModeId, fPrincFrame, fPrinc, s.PrincipleMode);
  tc.AddRecReal(kMismatchWireLengthId, 6, 0, 0, 0, 1, s.PrincWirelength, fPrincLength);
  tc.AddRecReal(kMismatchTempDiffId, 6, 0, 0, 0, 1, s.PrincArrayTempDiff, fTempDiff);
  tc.AddRecReal(kMismatchCurrentDiffId, 6, 0, 1, 90, 1, s.PrincCurrentDiff, fCurrentDiff);
  // Must follow the bindings above: the arrows are attached to the control found under their
  // identifier, and before its AddRec call there would be none. A press changes the value by 1.
  for (const TMismUpDown& ud : fUpDowns)
    tc.AttachUpDown(dynamic_cast<TTransferControlEdit*>(tc.GetTransferControl(ud.ID)), ud.Up, ud.Down, 1.0);
  // The environment manager may not exist, so it is tested before its debug flag is read; without
  // it the label stays hidden.
  fTestLabel->setVisible(TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug());
  // Writes the dialog for the first time. msNone is passed because no control has been acted on
  // yet.
  StoreVariables(TMismSender::msNone);
}

void TMismatchStringForm::OnPanelToggled(TMismPanel aPanel, bool aExpanded) {
  // A wrong entry elsewhere keeps the panels as they were.
  if (TransferController().RestoreVariables() != 0) {
    // The click has already switched the header's checked state, so the panels are set again from
    // the session's flags. Otherwise the header would look open above a closed body.
    ShowPanels();
    return;
  }
  if (aExpanded)
    fSession->OpenPanel(aPanel);
  else
    fSession->ClosePanel(aPanel);
  TransferController().SetActualSender(fPanels[aPanel]);
  // The panel's number is meant for this one refresh, where MismRefitsAxes uses it to judge
  // whether the scales still fit. It goes back to -1 afterwards, so that later changes are not
  // taken for the opening of a panel.
  fPanelToggled = aPanel;
  StoreVariables(TMismSender::msPanel);
  fPanelToggled = -1;
}

void TMismatchStringForm::PlaceDistribution() {
  // A negative left edge means that no curves have been drawn yet, so the frame's position is
  // still unknown.
  if (fDistribLeft < 0) return;
  // Two fifths of the view, but at least 220 by 140 pixels. A view of 1000 by 500 gives 400 by
  // 200, and with a gap of 45 the top edge is at 500 - 45 - 200 = 255.
  const int w = std::max(220, fMainView->width() * 2 / 5), h = std::max(140, fMainView->height() * 2 / 5);
  const QRect r(fDistribLeft, fMainView->height() - fDistribGap - h, w, h);
  // This runs after each drawing of the curves, so the geometry is set when it differs and not
  // otherwise; that avoids needless resize and repaint work.
  if (fDistribView->geometry() != r) fDistribView->setGeometry(r);
  fDistribView->raise();
}

bool TMismatchStringForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // The frame keeps its margins from the view's edges: the histogram follows the view's size at once.
  if (aWatched == fMainView && aEvent->type() == QEvent::Resize) PlaceDistribution();
  // The resize is observed and not consumed: the event still goes on to the base class and to the
  // view itself.
  return TFormAnc::eventFilter(aWatched, aEvent);
}

void TMismatchStringForm::ShowPanels() {
  // The session's flags decide, not the headers. Opening one panel may change others in the
  // session, and this brings the whole column into line.
  for (size_t k = 0; k < fPanels.size(); ++k) fPanels[k]->SetExpanded(fSession->Expanded[k]);
}

// Finds the arrow by the identifier of the edit's binding and returns null for an edit that has no
// arrows; callers have to allow for that.
QToolButton* TMismatchStringForm::UpButton(int aID) const {
  for (const TMismUpDown& ud : fUpDowns)
    if (ud.ID == aID) return ud.Up;
  return nullptr;
}

QToolButton* TMismatchStringForm::DownButton(int aID) const {
  for (const TMismUpDown& ud : fUpDowns)
    if (ud.ID == aID) return ud.Down;
  return nullptr;
}

void TMismatchStringForm::FillInverterCombo() {
  // Clearing and refilling moves the current item, which must not count as a choice of another
  // input. The selection is put back from the study's NoInvSel when StoreVariables ends by writing
  // the controls.
  const QSignalBlocker block(fInvCombo);
  fInvCombo->clear();
  for (const std::string& item : fSession->InverterItems()) fInvCombo->addItem(QString::fromStdString(item));
}

void TMismatchStringForm::StoreVariables(TMismSender aSender) {
  TMismatchSession& session = *fSession;
  TMismatchStrings& s = session.Study();
  // The refresh comes first because what follows reads its results: the open panels, the graph to
  // show, the loss figures and the list of inputs. aSender tells the session which entry the user
  // changed.
  session.Refresh(aSender);
  FillInverterCombo();
  ShowPanels();
  const TMismMode pm = s.PrincipleMode;
  // The rows for the wire length, the temperature and the current share one grid row, so their
  // conditions must exclude each other. The two current cases use the same edit and are tested
  // together.
  SetControlsVisible({fPrincLengthLabel, fPrincLength, fPrincLengthUnit}, pm == mmRWiring);
  SetControlsVisible({fTempDiffLabel, fTempDiff, fTempDiffUnit}, pm == mmTArray);
  SetControlsVisible({fCurrentDiffLabel, fCurrentDiff, fCurrentDiffUnit}, pm == mmCurrent || pm == mmCurrStr);
  SetControlsVisible({fPrincResLabel, fPrincResValue}, pm == mmRWiring);
  // The voltage difference is given for three of the principle cases and hidden for a weaker
  // module inside a string.
  SetControlsVisible({fVoltDiffLabel, fVoltDiffValue}, pm != mmCurrStr);
  ShowPrincipleResults();
  ShowInverterInfo();
  ShowModule();
  const QString m = QStringLiteral(" ") + QString::fromStdString(TUnits::UName(uim));
  fTableSize->setText(MismNum(s.GetTableLength(), 2) + m + QStringLiteral(" x ") + MismNum(s.GetTableWidth(), 2) + m);
  fArraySize->setText(MismNum(s.GetArraySizeX(), 1) + m + QStringLiteral(" x ") + MismNum(s.GetArraySizeY(), 1) + m);
  fWidthLabel->setText(UiText(s.MismatchMode == mmVSquareDistrib ? "HalfWidthSquareDistribution"
                                                                 : "RMSOfGaussianDistribution",
                              toCapital));
  ShowResults();
  // The user's scale steps go when what the graph shows has changed enough to be drawn afresh.
  if (session.PlotKindEff == fScaledKind) {
    const TProfile* aver = s.AverageIVCurve.get();
    // Taken from the third point of the average curve. A curve that is missing or has two points
    // or fewer gives 0, which avoids reading past its valid points.
    const double isc = aver != nullptr && aver->NPtsEff > 2 ? aver->Pts[2].Y : 0;
    // The top of the Y range the user has set on the main plot, or 0 when that axis follows the
    // plot's own scale. MismRefitsAxes gets both figures and decides whether the kept scale is
    // dropped; a change of graph is dealt with in ShowGraph.
    const double kept = fScales[0][1].Set ? fScales[0][1].High : 0;
    if (MismRefitsAxes(session.PlotKindEff, aSender, fPanelToggled, session.Reread, isc, kept)) fScales[0] = {};
  }
  // The debug readout of the control last acted on: a control's name, no caption, so kept empty while it is hidden.
  if (const QWidget* sender = TransferController().ActualSender(); sender != nullptr && !fTestLabel->isHidden())
    fTestLabel->setText(sender->objectName());
  // Called after the decision on the scales, since it puts the remaining ones back on the new
  // content and also updates fScaledKind, which the test above compares with.
  ShowGraph();
  const QWidget* logSender = TransferController().ActualSender();
  WriteLogMsg("NoSubArray = " + std::to_string(s.NoSubArray) + ", array's sub-array = " +
                  std::to_string(session.Array() != nullptr ? session.Array()->NoSubArrayEff() : 0) + ", sender = " +
                  (logSender != nullptr ? logSender->objectName().toStdString() : std::string()),
              "TMismatchStringForm", "StoreVariables", ltDev);
  // Last on purpose: the refresh may have adjusted fields other than the one edited, and the list
  // of inputs has just been refilled, so the controls are written from the final values.
  TransferController().StoreVariables();
}

void TMismatchStringForm::ShowModule() {
  const TMismatchStrings& s = fSession->Study();
  const bool module = s.PVmodule && s.PVmodule->PNom > 0;
  // Emptied before the test, so that without a usable module no figures of the previous one remain
  // on show.
  for (QLabel* l : {fModuleName, fModulePower, fModuleSize, fPowerOneString, fPowerGlobal}) l->clear();
  if (!module) return;
  const TPVModule& pv = *s.PVmodule;
  const QString kWp = QStringLiteral(" ") + QString::fromStdString(TUnits::UName(uikWp));
  fModuleName->setText(QString::fromStdString(pv.Commercial ? pv.Commercial->Model : std::string()));
  fModulePower->setText(MismNum(pv.PNom, 0) + QStringLiteral(" ") + QString::fromStdString(TUnits::UName(uiWp)));
  fModuleSize->setText(MismNum(pv.LongEff(), 2) + QStringLiteral(" x ") + MismNum(pv.LargEff(), 2) + QStringLiteral(" ") +
                       QString::fromStdString(TUnits::UName(uim2)));
  // The module's power is in watts and the string's in kilowatts: 20 modules of 400 W give 400 x
  // 0.001 x 20 = 8 kWp.
  fPowerOneString->setText(MismNum(pv.PNom * 0.001 * s.NModSerieMism, 2) + kWp);
  const double global = s.PNomPVMism();
  fPowerGlobal->setText(MismNum(global, SignifDecimals(global, 3, 2)) + kWp);
}

void TMismatchStringForm::ShowResults() {
  const TMismResults& r = fSession->Results;
  // The labels are emptied first and stay blank when the session has no valid results, instead of
  // keeping those of an earlier state. fDistribLoss is in another panel but takes its figure from
  // the same results.
  for (QLabel* l : {fResistivity, fWireLengthValue, fResValue, fVoltageDrop, fOhmicLoss, fLossValue, fDistribLoss})
    l->clear();
  if (!r.Valid) return;
  fResistivity->setText(MismNum(r.SpecRes, 2));
  fWireLengthValue->setText(MismNum(r.WireLength, 0));
  fResValue->setText(MismNum(r.Resistance, 2));
  fVoltageDrop->setText(MismNum(r.VoltageDrop, 1));
  fOhmicLoss->setText(MismNum(r.OhmicLossPct, 2));
  fLossValue->setText(MismNum(r.MismatchLossPct, 2));
  fDistribLoss->setText(MismNum(r.MismatchLossPct, 2));
}

void TMismatchStringForm::ShowPrincipleResults() {
  const TMismPrincipleResults& r = fSession->PrincResults;
  const TMismMode pm = fSession->Study().PrincipleMode;
  // The text holds a {1} where the wire's section goes. The same hint is set on the length and the
  // resistance and on their captions.
  const QString hint = UiText("AssumingXXmm2CopperWire", toCapital).replace(QStringLiteral("{1}"), QStringLiteral("2.5"));
  for (QWidget* w : std::initializer_list<QWidget*>{fPrincLengthLabel, fPrincLength, fPrincResLabel, fPrincResValue})
    w->setToolTip(hint);
  fPrincResValue->setText(MismNum(r.WiringRes, 0) + MismUnit(uimOhm));
  fVoltDiffValue->setText(r.Valid ? MismNum(r.VoltDiff, 1) + MismUnit(uiV) + QStringLiteral(", ") + UiText("IE") +
                                        QLatin1Char(' ') + MismPercent(r.VoltDiffPct, 1)
                                  : QString());
  // The rows: two strings and their parallel combination against their mean, or two modules (or the rest of a
  // string and its weaker module) and their series combination against their sum.
  const bool strings = pm == mmRWiring || pm == mmTArray;
  const QString s = UiText("String", toCapital);
  // The chosen list must have four entries, because the loop below reads rows 0 to 3. They follow
  // the order of the figures: the two parts, their combination and the reference.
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
    // Rows 0 to 2 come from the arrays of three; row 3 takes the reference power, which is kept
    // apart from them.
    const double p = k < 3 ? r.P[k] : r.PRef;
    fPrincPower[k]->setText(r.Valid ? MismNum(p, 1) + MismUnit(uiW) : QString());
    if (k == 3) break;
    fPrincVoltage[k]->setText(r.Valid ? MismNum(r.V[k], 1) + MismUnit(uiV) : QString());
    fPrincCurrent[k]->setText(r.Valid ? MismNum(r.I[k], 2) + MismUnit(uiA) : QString());
  }
  fPrincLossValue->setText(r.Valid ? MismNum(r.LossW, 1) + QString::fromStdString(TUnits::UName(uiW)) +
                                         QStringLiteral(" , ") + UiText("IE") + QLatin1Char(' ') +
                                         MismPercent(r.LossPct, 2)
                                   : QString());
}

// Called by StoreVariables and also while an input is dragged, so it relies on the session's
// InverterInfo being current and does not refresh anything itself.
void TMismatchStringForm::ShowInverterInfo() {
  const TMismInverterInfo& r = fSession->InverterInfo;
  // Captions registered with the dialog, so that F9 texts them again.
  SetCaption(fNbInvLabel, {r.MultiMPPT ? "NumberOfMPPTInputs" : "NumberOfInverters", toCapital});
  SetCaption(fInvNStringLabel, {r.MultiMPPT ? "NbStringsPerMPPT" : "NbStringsPerInverter", toCapital});
  fInvModelValue->setText(r.Valid ? QString::fromStdString(r.Model) : QString());
  fInvPNomValue->setText(r.Valid ? MismNum(r.PNom, 0) + MismUnit(uikW) : QString());
  fInvPackValue->setText(r.Valid ? MismNum(r.PPack, 0) + MismUnit(uikW) : QString());
  fInvNStringValue->setText(r.Valid ? QString::number(r.NStrings) : QString());
  fInvPerStringValue->setText(r.Valid ? MismNum(r.PPerString, 1) + MismUnit(uikW) : QString());
  fStrLengthAverValue->setText(r.Valid ? MismNum(r.WireAverage, 0) + MismUnit(uim) : QString());
  fStrLengthTotalValue->setText(r.Valid ? MismNum(r.WireTotal, 0) + MismUnit(uim) : QString());
}

void TMismatchStringForm::OnZoom(double aFactor) {
  // The kind of graph is tested first, so that on other graphs the pending entries are not even
  // read. Changed entries must be read before the StoreVariables below rewrites the controls.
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
  // On the other graphs the two keys are passed to the base class like the rest of the keyboard.
  if ((key == Qt::Key_F7 || key == Qt::Key_F8) && fSession->PlotKindEff == pkLayout) {
    OnZoom(key == Qt::Key_F7 ? 0.8 : 1.2);
    return;
  }
  TFormAnc::keyPressEvent(aEvent);
}

// Shows the page and plot of the current graph, builds the content from the study and lays the
// user's scales over it. It changes no input of the study, which is why a drag can call it at each
// move.
void TMismatchStringForm::ShowGraph() {
  const TMismatchSession& session = *fSession;
  const bool principle = session.PlotKindEff == pkPrinciple;
  fViews->setCurrentIndex(principle ? 1 : 0);
  // The graphs of the main pane share scale slot 0, so a range set on one would be applied to the
  // next, whose axes may measure something else. A change of graph therefore clears the four
  // slots.
  if (session.PlotKindEff != fScaledKind) fScales = {};
  fScaledKind = session.PlotKindEff;
  if (principle) {
    // Another principle case is drawn afresh: its axes measure other quantities.
    if (session.Study().PrincipleMode != fPrincModeShown) fScales[1] = fScales[2] = fScales[3] = {};
    fPrincModeShown = session.Study().PrincipleMode;
    fPrincIVPlot->BuildContent();
    fPrincPVPlot->BuildContent();
    fPrincParamPlot->BuildContent();
    // The empty first entry makes the index equal to the scale slot: plots 1 to 3 go with slots 1
    // to 3, and slot 0 stays with the main pane.
    const std::array<TCurveSetPlot*, 4> plots{nullptr, fPrincIVPlot.get(), fPrincPVPlot.get(), fPrincParamPlot.get()};
    for (size_t k = 1; k < 4; ++k) ApplyPumpScaleRanges(fScales[k], plots[k]->Content.AxisX, plots[k]->Content.AxisY);
    for (TComponentPlotPane* p : {fPrincIVPane, fPrincPVPane, fPrincParamPane}) p->Invalidate();
  } else {
    // Each graph's own plot, with its margins, scale buttons and proportions.
    const int kind = session.PlotKindEff;
    // The plan is the fallback for a kind that has no case below, so the pane is never left
    // without a plot.
    TMismPlot* shown = fLayoutPlot.get();
    switch (kind) {
      case pkTable: shown = fTablePlot.get(); break;
      case pkIVStrings: shown = fIVStringPlot.get(); break;
      case pkIVMismatch: shown = fIVArrayPlot.get(); break;
      case pkParamCurve: shown = fParametricPlot.get(); break;
      default: break;
    }
    // The pane is given a plot when it changes, not at each refresh; the two pointers are changed
    // together because the mouse handlers convert pixels through fMainPlot.
    if (shown != fMainPlot) {
      fMainPlot = shown;
      fMainPane->SetPlot(shown);
    }
    // The kept ranges are laid on after the content is built, because they are written to the axes
    // of that content; in the other order the new content would not carry them.
    fMainPlot->BuildContent();
    ApplyPumpScaleRanges(fScales[0], fMainPlot->Content.AxisX, fMainPlot->Content.AxisY);
    fMainPane->Invalidate();
  }
  // The strings' histogram goes with the curves of an input or a spread.
  const bool histogram = session.PlotKindEff == pkIVMismatch;
  fDistribView->setVisible(histogram);
  // Placed at once from the last known frame; when the curves are drawn, the view's Drawn handler
  // measures the frame again and corrects the position.
  if (histogram) PlaceDistribution();
  if (histogram) {
    fDistribPlot->Content = MismDistribContent(session.Study());
    fDistribView->Invalidate();
  }
  // The zoom works on the plan alone, as OnZoom tests too, so its buttons are hidden for the other
  // graphs.
  fZoomIn->setVisible(session.PlotKindEff == pkLayout);
  fZoomOut->setVisible(session.PlotKindEff == pkLayout);
  // The inputs' curves ask for an input or a spread.
  for (const int kind : {pkIVStrings, pkIVMismatch})
    if (QAbstractButton* iv = fGraph->button(kind))
      iv->setEnabled(session.InputCurvesOffered());
}

void TMismatchStringForm::SetTextLanguage() {
  // The base class goes first so that the texts set below have the last word, such as the "?" on
  // the Help button.
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("MismatchStringTitle", toCapital));
  // In the same order as the panel names in BuildCategoryColumn; the title is matched to its panel
  // by index alone.
  static const char* const kPanelKeys[] = {"MismatchGeneralPrinciple", "VoltageDistribTool",
                                           "IrradianceVoltageDependency", "YourSystemSubarrayDefinition",
                                           "StringsAndTablesDefinition", "RowsAndArrayDefinition", "Inverters",
                                           "WiresAndResults"};
  for (size_t i = 0; i < fPanels.size(); ++i) fPanels[i]->SetTitle(UiText(kPanelKeys[i], toCapital));
  for (const auto& [l, text] : fUnits) l->setText(text());
  fGraphBox->setTitle(UiText("GraphChoice", toCapital));
  fPrincResults->setTitle(UiText("Results", toCapital));
  fPerStringCaption->setText(UiText("PNom", toCapital) + QStringLiteral("/") + UiText("String"));
  for (const auto& [b, key] : fButtonTexts) b->setText(UiText(key, toCapital));
  // Reads back the key that NewCaption stored in the label, so a caption is translated again
  // without a separate table of keys.
  for (QLabel* l : fCaptions) l->setText(UiText(l->property("textKey").toString().toStdString(), toCapital));
  // The row texts its Help "Help"; this dialog's has always been "?".
  fHelp->setText(QStringLiteral("?"));
  fZoomIn->setToolTip(UiText("ZoomAv", toCapital) + QStringLiteral(" - F7"));
  fZoomOut->setToolTip(UiText("ZoomArr", toCapital) + QStringLiteral(" - F8"));
}

}  // namespace tarvik::ui
