#include "ui/gridsystem/bifacial_ground_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "plot/bifacial/bifacial_month_plot.h"
#include "plot/bifacial/bifacial_param_plot.h"
#include "plot/bifacial/bifacial_sheds_plot.h"
#include "plot/bifacial/bifacial_values_plot.h"
#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_model.h"
#include "site/geo_site.h"
#include "site/irradiance_models.h"
#include "site/orient_calc.h"
#include "site/orient_params.h"
#include "site/sun_position.h"
#include "plot/engine/plot_axis.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/gridsystem/bifacial_ground_rules.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

constexpr double kGvDeg = 0.01745329;  // the program's radians per degree

QString GvPercent(double aFraction) { return QString::number(100 * aFraction, 'f', 1) + QStringLiteral(" %"); }

QString GvHour(int aMinutes) {
  return QStringLiteral("%1:%2").arg(aMinutes / 60, 2, 10, QLatin1Char('0')).arg(aMinutes % 60, 2, 10, QLatin1Char('0'));
}

// The graphs of the basic behaviours, in the order of the list (the group's title first).
// A line's text is its key's, with the key's options, then the text of Then when given, then Trailing.
struct TGvLine {
  TBiFacialPlotKind Kind;
  const char* Key;
  tTextOptions Options = 0;
  const char* Then = nullptr;
  const char* Trailing = "";
};
constexpr TGvLine kGvLines[] = {{TBiFacialPlotKind::bpNone, "BasicBehaviors"},
                                {TBiFacialPlotKind::bpBeamClearDay, "BeamOnGround"},
                                {TBiFacialPlotKind::bpGlobClearDay, "GlobalOnGround"},
                                {TBiFacialPlotKind::bpBeamFracOnGround, "BeamFracOnGround"},
                                {TBiFacialPlotKind::bpBeamViewFactor, "BeamGroundAndReflected"},
                                {TBiFacialPlotKind::bpDiffuseAccept, "DiffuseAcceptance"},
                                {TBiFacialPlotKind::bpViewFactor, "ViewFactor"},
                                {TBiFacialPlotKind::bpReflectedDiff, "ReflDiffuseOnRearSide"},
                                {TBiFacialPlotKind::bpSizing, "SizingTools"},
                                {TBiFacialPlotKind::bpGlobGndMonthly, "GlobalOnGround", toCommaAfter, "Monthly"},
                                {TBiFacialPlotKind::bpGlobGndFactorMonthly, "GlobalFracOnGround"},
                                {TBiFacialPlotKind::bpGlobBakMonthly, "GlobalIrradOnRearSide"},
                                {TBiFacialPlotKind::bpGlobBakFactorMonthly, "GlobalFracOnRearSide"},
                                {TBiFacialPlotKind::bpParameter, "ParametricStudies"},
                                {TBiFacialPlotKind::bpGlobGndParam, "GlobalOnGround"},
                                {TBiFacialPlotKind::bpGlobGndFactorParam, "GlobalFracOnGround", 0, nullptr, " "},
                                {TBiFacialPlotKind::bpGlobBakParam, "GlobalIrradOnRearSide", 0, nullptr, " "},
                                {TBiFacialPlotKind::bpGlobBakFactorParam, "GlobalFracOnRearSide", 0, nullptr, " "}};

bool IsParamGraph(TBiFacialPlotKind k) {
  return k == TBiFacialPlotKind::bpGlobGndParam || k == TBiFacialPlotKind::bpGlobGndFactorParam ||
         k == TBiFacialPlotKind::bpGlobBakParam || k == TBiFacialPlotKind::bpGlobBakFactorParam;
}

// The graphs over one pitch of ground, whose ground point the user moves.
bool IsGroundPointGraph(TBiFacialPlotKind k) {
  return k == TBiFacialPlotKind::bpBeamViewFactor || k == TBiFacialPlotKind::bpDiffuseAccept ||
         k == TBiFacialPlotKind::bpViewFactor || k == TBiFacialPlotKind::bpReflectedDiff ||
         k == TBiFacialPlotKind::bpIsSkyVisibleTest;
}

constexpr int kGvGroundScrollMax = 200;

bool IsMonthGraph(TBiFacialPlotKind k) {
  return k == TBiFacialPlotKind::bpGlobGndMonthly || k == TBiFacialPlotKind::bpGlobGndFactorMonthly ||
         k == TBiFacialPlotKind::bpGlobBakMonthly || k == TBiFacialPlotKind::bpGlobBakFactorMonthly;
}

bool IsDayGraph(TBiFacialPlotKind k) {
  return k == TBiFacialPlotKind::bpBeamClearDay || k == TBiFacialPlotKind::bpGlobClearDay;
}

QLabel* GvValue(QWidget* aParent, QGridLayout* aGrid, int aRow, const char* aKey, const QString& aName,
                TGroundViewCaptions& bCaptions, int aCol = 0) {
  auto* caption = new QLabel(UiText(aKey, toCapital), aParent);
  bCaptions.emplace_back(caption, TTextKey(aKey, toCapital));
  caption->setObjectName(aName + QStringLiteral("Caption"));
  auto* value = new QLabel(aParent);
  value->setObjectName(aName);
  aGrid->addWidget(caption, aRow, aCol);
  aGrid->addWidget(value, aRow, aCol + 1);
  return value;
}

// The names of the trackers' view's controls begin with "Trk", the sheds' ones with nothing.
QString GvNamePrefix(bool aTrackers) { return aTrackers ? QStringLiteral("Trk") : QString(); }

}  // namespace

TGroundInstant GroundInstantValues(TBiFacial& bBiFacial, double aProfileAngle, double aBeam, double aDiffuse) {
  TGroundInstant v;
  v.ProfileAngle = aProfileAngle;
  v.Beam = aBeam;
  v.Diffuse = aDiffuse;
  const TBiFacialShedModel* m = bBiFacial.GetBifiModel();
  if (m == nullptr) return v;
  v.DiffFrac = std::max(m->DiffOnGroundFraction(0), 0.0);
  v.BeamFrac = m->BeamOnGroundFraction(aProfileAngle);
  v.GlobFrac = m->GlobOnGroundFraction(aProfileAngle, 0, aBeam, aDiffuse);
  return v;
}

TBifacialGroundView::TBifacialGroundView(QWidget* aParent, TBiFacial& bBiFacial, bool aTrackers)
    : QWidget(aParent), fBiFacial(bBiFacial), fTrackers(aTrackers) {
  const QString p = GvNamePrefix(aTrackers);
  setObjectName(p + QStringLiteral("GroundView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The graph, the day and the time on top; the sketch and the graph side by side; the values of the instant.
  auto* top = new QHBoxLayout;
  fGraph = new QComboBox(this);
  fGraph->setObjectName(p + QStringLiteral("PlotKindComboB"));
  fGraph->setMaxVisibleItems(12);
  for (const TGvLine& l : kGvLines) {
    // The parametric studies are the sheds' only.
    if (aTrackers && (l.Kind == TBiFacialPlotKind::bpParameter || IsParamGraph(l.Kind))) continue;
    const bool title = l.Kind == TBiFacialPlotKind::bpNone || l.Kind == TBiFacialPlotKind::bpSizing ||
                       l.Kind == TBiFacialPlotKind::bpParameter;
    QString text = UiText(l.Key, l.Options);
    if (l.Then != nullptr) text += UiText(l.Then);
    text += QLatin1String(l.Trailing);
    if (title) text.prepend(QStringLiteral("*** "));
    fGraph->addItem(text, static_cast<int>(l.Kind));
  }
  top->addWidget(fGraph, 1);
  auto* monthCaption = new QLabel(UiText("Month", toCapital), this);
  fCaptions.emplace_back(monthCaption, TTextKey("Month", toCapital));
  monthCaption->setObjectName(p + QStringLiteral("MonthLabel"));
  top->addWidget(monthCaption);
  fMonth = new QComboBox(this);
  fMonth->setObjectName(p + QStringLiteral("MonthComboB"));
  for (int m = 1; m <= 12; ++m) fMonth->addItem(QString::fromStdString(MonthName(m, 0, true)), m);
  top->addWidget(fMonth);
  fHourV = new QLabel(this);
  fHourV->setObjectName(p + QStringLiteral("HourVLabel"));
  top->addWidget(fHourV);
  layout->addLayout(top);
  auto* hourRow = new QHBoxLayout;
  auto* hourCaption = new QLabel(UiText("HourOfDay"), this);
  fCaptions.emplace_back(hourCaption, TTextKey("HourOfDay"));
  hourCaption->setObjectName(p + QStringLiteral("HourOfDayLabel"));
  hourRow->addWidget(hourCaption);
  fHour = new QScrollBar(Qt::Horizontal, this);
  fHour->setObjectName(p + QStringLiteral("HourOfDayScrollB"));
  fHour->setSingleStep(1);
  fHour->setPageStep(6);
  hourRow->addWidget(fHour, 1);
  layout->addLayout(hourRow);
  // The sun's profile angle follows the hour: its scroll bar shows it and is not moved by hand.
  auto* angleRow = new QHBoxLayout;
  fProfileCaption = new QLabel(UiText("ProfileAngle", toCapital), this);
  fCaptions.emplace_back(fProfileCaption, TTextKey("ProfileAngle", toCapital));
  fProfileCaption->setObjectName(p + QStringLiteral("ProfileAngleLabel"));
  angleRow->addWidget(fProfileCaption);
  fProfileScroll = new QScrollBar(Qt::Horizontal, this);
  fProfileScroll->setObjectName(p + QStringLiteral("ProfileAngleScrollB"));
  fProfileScroll->setRange(0, 180);
  fProfileScroll->setToolTip(UiText("ProfileAngle_Hour") + QLatin1Char('\n') + UiText("ScrollBarNotOper", toExclamAfter));
  angleRow->addWidget(fProfileScroll, 1);
  fProfileScrollV = new QLabel(this);
  fProfileScrollV->setObjectName(p + QStringLiteral("ProfileAngleScrollVLabel"));
  angleRow->addWidget(fProfileScrollV);
  layout->addLayout(angleRow);
  if (aTrackers) {
    // The trackers' view factors are computed again only when asked.
    auto* modifRow = new QHBoxLayout;
    fModifLabel = new QLabel(this);
    fModifLabel->setObjectName(QStringLiteral("TrkParamsModifLabel"));
    fModifLabel->setStyleSheet(QStringLiteral("color: #FF0000;"));
    modifRow->addWidget(fModifLabel, 1);
    fUpdateBtn = new QPushButton(UiText("Update", toCapital), this);
    fCaptions.emplace_back(fUpdateBtn, TTextKey("Update", toCapital));
    fUpdateBtn->setObjectName(QStringLiteral("TrkUpdateBtn"));
    modifRow->addWidget(fUpdateBtn);
    layout->addLayout(modifRow);
  }
  fAnimBtn = new QPushButton(UiText("Animation", toCapital), this);
  fAnimBtn->setObjectName(p + QStringLiteral("AnimationBtn"));
  top->addWidget(fAnimBtn);
  // Kept hidden on every graph: the graphs have no larger window of their own.
  fBigGraphBtn = new QPushButton(UiText("BigGraph_Short", toCapital), this);
  fCaptions.emplace_back(fBigGraphBtn, TTextKey("BigGraph_Short", toCapital));
  fBigGraphBtn->setObjectName(p + QStringLiteral("BigGraphBtn"));
  fBigGraphBtn->setVisible(false);
  top->addWidget(fBigGraphBtn);
  auto* images = new QHBoxLayout;
  fSketch = std::make_unique<TBiFacialShedsPlot>(fBiFacial);
  fSketchPane = new TComponentPlotPane(this, fSketch.get());
  fSketchPane->setObjectName(p + (aTrackers ? QStringLiteral("TrackerImage") : QStringLiteral("ShedsImage")));
  fSketchPane->setMinimumSize(260, 200);
  images->addWidget(fSketchPane, 1);
  fDayPlot = std::make_unique<TBifacialDayPlotNew>(fBiFacial);
  fDayPlot->SetSmallPlot(true);
  fValPlot = std::make_unique<TBiFacialValPlot>(fBiFacial);
  fMonthPlot = std::make_unique<TBiFacialMonthPlot>(fBiFacial);
  fParamPlot = std::make_unique<TBiFacialParamPlot>(fBiFacial);
  fParamPlot->NoParamDlg = 1;
  fGraphPane = new TComponentPlotPane(this, &fDayPlot->Plot());
  fGraphPane->setObjectName(p + QStringLiteral("DailyResultsImage"));
  fGraphPane->setMinimumSize(260, 200);
  images->addWidget(fGraphPane, 1);
  layout->addLayout(images, 1);
  // The ground point across the sketch.
  auto* ground = new QHBoxLayout;
  auto* groundCaption = new QLabel(UiText("XPositionOnGround", toCapital), this);
  fCaptions.emplace_back(groundCaption, TTextKey("XPositionOnGround", toCapital));
  groundCaption->setObjectName(p + QStringLiteral("XPosGroundLabel"));
  ground->addWidget(groundCaption);
  fXPos = new QScrollBar(Qt::Horizontal, this);
  fXPos->setObjectName(aTrackers ? QStringLiteral("TrkXPosGroundScrollB") : QStringLiteral("XPosShedScrollB"));
  fXPos->setRange(0, kGvGroundScrollMax);
  ground->addWidget(fXPos, 1);
  fXPosV = new QLabel(this);
  fXPosV->setObjectName(p + QStringLiteral("XPosGroundVLabel"));
  ground->addWidget(fXPosV);
  layout->addLayout(ground);
  BuildParamGroup(layout);
  BuildValueBoxes(layout);

  {
    const QSignalBlocker block(fGraph);
    fGraph->setCurrentIndex(fGraph->findData(static_cast<int>(fPlotKind)));
  }
  // The day shown is the summer's longest: June's in the north, December's in the south.
  if (const TGeoSite* site = Site(); site != nullptr && site->Latitude < 0) fMonth1 = 12;
  {
    const QSignalBlocker block(fMonth);
    fMonth->setCurrentIndex(fMonth1 - 1);
  }
  ConnectControls();
  SetMinutesOfDay(fMinutes);
  SetTextLanguage();
}

void TBifacialGroundView::SetTextLanguage() {
  if (fPhiCaption != nullptr) fPhiCaption->setText(UiText("PhiAngle", toCapital) + QLatin1Char(' ') + UiText("WithoutLimits"));
  if (fModifLabel != nullptr)
    fModifLabel->setText(UiText("ParametersModified", toCommaAfter) + UiText("PleaseUpdate", toExclamAfter));
}

// The parametric studies: the parameter scanned and its range, hidden until a scan is chosen.
void TBifacialGroundView::BuildParamGroup(QVBoxLayout* aLayout) {
  const QString p = GvNamePrefix(fTrackers);
  fParamGroup = new QGroupBox(this);
  fParamGroup->setObjectName(p + QStringLiteral("ParamGroupB"));
  fParamGroup->setTitle(UiText("ParametricStudies", toCapital));
  fCaptions.emplace_back(fParamGroup, TTextKey("ParametricStudies", toCapital));
  auto* pg = new QHBoxLayout(fParamGroup);
  auto* variable = new QLabel(UiText("VariableParameter", toCapital), fParamGroup);
  fCaptions.emplace_back(variable, TTextKey("VariableParameter", toCapital));
  pg->addWidget(variable);
  fParam = new QComboBox(fParamGroup);
  fParam->setObjectName(p + QStringLiteral("ParameterComboB"));
  for (int n = 1; n <= 5; ++n) fParam->addItem(QString::fromStdString(TBiFacialParamPlot::ParamName(n)), n);
  pg->addWidget(fParam);
  auto* from = new QLabel(UiText("MinimumValue", toCapital), fParamGroup);
  fCaptions.emplace_back(from, TTextKey("MinimumValue", toCapital));
  pg->addWidget(from);
  fParamMin = new QLineEdit(fParamGroup);
  fParamMin->setObjectName(p + QStringLiteral("ParamMinEdit"));
  fParamMin->setMaximumWidth(70);
  pg->addWidget(fParamMin);
  fParamUnitMin = new QLabel(fParamGroup);
  pg->addWidget(fParamUnitMin);
  auto* to = new QLabel(UiText("MaximumValue", toCapital), fParamGroup);
  fCaptions.emplace_back(to, TTextKey("MaximumValue", toCapital));
  pg->addWidget(to);
  fParamMax = new QLineEdit(fParamGroup);
  fParamMax->setObjectName(p + QStringLiteral("ParamMaxEdit"));
  fParamMax->setMaximumWidth(70);
  pg->addWidget(fParamMax);
  fParamUnitMax = new QLabel(fParamGroup);
  pg->addWidget(fParamUnitMax);
  pg->addStretch(1);
  fParamGroup->setVisible(false);
  aLayout->addWidget(fParamGroup);
}

// The values of the instant shown and of its clear day, side by side under the pictures.
void TBifacialGroundView::BuildValueBoxes(QVBoxLayout* aLayout) {
  const QString p = GvNamePrefix(fTrackers);
  auto* inst = new QGroupBox(this);
  inst->setObjectName(p + QStringLiteral("InstantGroupB"));
  inst->setTitle(UiText("IrradianceOnGround", toCapital));
  fCaptions.emplace_back(inst, TTextKey("IrradianceOnGround", toCapital));
  inst->setStyleSheet(QStringLiteral("QGroupBox { background-color: #FFFF8B; }"));
  auto* grid = new QGridLayout(inst);
  grid->setVerticalSpacing(2);
  fDate = new QLabel(inst);
  fDate->setObjectName(p + QStringLiteral("DateVLabel"));
  grid->addWidget(fDate, 0, 0);
  // Over trackers the instant's angle is the rotation that faces the sun, whatever the trackers' limits.
  fProfileV = GvValue(inst, grid, 1, "ProfileAngle", p + QStringLiteral("ProfileAngleVLabel"), fCaptions);
  if (fTrackers) {
    // Two keys in one caption: texted by SetTextLanguage, not by the dialog's list.
    fCaptions.pop_back();
    fPhiCaption = inst->findChild<QLabel*>(p + QStringLiteral("ProfileAngleVLabelCaption"));
  }
  fBeamV = GvValue(inst, grid, 2, "BeamClearSky", p + QStringLiteral("BeamCSVLabel"), fCaptions);
  fBeamFracV = GvValue(inst, grid, 0, "BeamFracOnGround", p + QStringLiteral("BeamFracVLabel"), fCaptions, 2);
  fDiffFracV = GvValue(inst, grid, 1, "DiffuseFracOnGround", p + QStringLiteral("DiffFracVLabel"), fCaptions, 2);
  fGlobFracV = GvValue(inst, grid, 2, "GlobalFracOnGround", p + QStringLiteral("GlobFracVLabel"), fCaptions, 2);
  // Below the sheds' limit angle the rows shade each other; no such angle is computed for trackers.
  if (!fTrackers) fLimAngleV = GvValue(inst, grid, 3, "ProfileAngleLimit", QStringLiteral("ShedLimAngleVLabel"), fCaptions);
  // The clear day: its beam and diffuse on the horizontal, and the shares of the day that reach the ground.
  auto* day = new QGroupBox(this);
  day->setObjectName(p + QStringLiteral("DailyCSGroupB"));
  day->setTitle(UiText("DailyIrradClearSky", toCapital));
  fCaptions.emplace_back(day, TTextKey("DailyIrradClearSky", toCapital));
  day->setStyleSheet(QStringLiteral("QGroupBox { background-color: #FFFF8B; }"));
  auto* dayGrid = new QGridLayout(day);
  dayGrid->setVerticalSpacing(2);
  fDayBeamV = GvValue(day, dayGrid, 0, "BeamClearSky", p + QStringLiteral("DayBeamCSVLabel"), fCaptions);
  fDayDiffV = GvValue(day, dayGrid, 1, "DiffuseClearSky", p + QStringLiteral("DayDiffuseCSVLabel"), fCaptions);
  fDayBeamFracV = GvValue(day, dayGrid, 0, "BeamFracOnGround", p + QStringLiteral("DayBeamFracVLabel"), fCaptions, 2);
  fDayDiffFracV = GvValue(day, dayGrid, 1, "DiffuseFracOnGround", p + QStringLiteral("DayDiffFracVLabel"), fCaptions, 2);
  fDayGlobFracV = GvValue(day, dayGrid, 2, "GlobalFracOnGround", p + QStringLiteral("DayGlobFracVLabel"), fCaptions, 2);
  auto* values = new QHBoxLayout;
  values->addWidget(inst, 1);
  values->addWidget(day, 1);
  aLayout->addLayout(values);
}

// The controls' handlers, the animation's timer and the sketch's mouse.
void TBifacialGroundView::ConnectControls() {
  connect(fGraph, &QComboBox::activated, this, [this](int aRow) { OnGraph(aRow); });
  connect(fMonth, &QComboBox::activated, this, [this](int aRow) { OnMonth(aRow); });
  connect(fHour, &QScrollBar::valueChanged, this, [this](int aPosition) { OnHour(aPosition); });
  connect(fXPos, &QScrollBar::valueChanged, this, [this](int aPosition) { OnGroundScroll(aPosition); });
  connect(fParam, &QComboBox::activated, this, [this](int aRow) { OnParameter(aRow); });
  connect(fParamMin, &QLineEdit::editingFinished, this, [this] { OnParamRange(); });
  connect(fParamMax, &QLineEdit::editingFinished, this, [this] { OnParamRange(); });
  connect(fAnimBtn, &QPushButton::clicked, this, [this] { OnAnimation(); });
  connect(fBigGraphBtn, &QPushButton::clicked, this, [this] { OnBigGraph(); });
  // Moved by hand, the angle's bar goes back to the angle of the hour.
  connect(fProfileScroll, &QScrollBar::valueChanged, this, [this](int) { ShowProfileAngle(); });
  if (fUpdateBtn != nullptr)
    connect(fUpdateBtn, &QPushButton::clicked, this, [this] {
      if (!ReadBack()) return;
      const TBusyCursor busy;
      fBiFacial.SimulInitialize(false, true, false);
      Store();
    });
  fAnimTimer = new QTimer(this);
  connect(fAnimTimer, &QTimer::timeout, this, [this] { AnimationStep(); });
  // The sun and the ground point dragged on the sketch.
  TPlotView* view = fSketchPane->View();
  view->MousePressed = [this](int aX, int aY) { SetMouseSketch(aX, aY, 0); };
  view->MouseMoved = [this](int aX, int aY) { SetMouseSketch(aX, aY, 1); };
  view->MouseReleased = [this](int aX, int aY) { SetMouseSketch(aX, aY, 2); };
}

TBifacialGroundView::~TBifacialGroundView() {
  // The panes let go of the plots before the plots go.
  fSketchPane->SetPlot(nullptr);
  fGraphPane->SetPlot(nullptr);
}

void TBifacialGroundView::showEvent(QShowEvent* aEvent) {
  QWidget::showEvent(aEvent);
  fSunDropped = false;
  Refresh();
}

const TGeoSite* TBifacialGroundView::Site() const { return fBiFacial.SiteVC(); }

void TBifacialGroundView::OnGraph(int aRow) {
  auto kind = static_cast<TBiFacialPlotKind>(fGraph->itemData(aRow).toInt());
  // The group's title stands for its first graph.
  if (kind == TBiFacialPlotKind::bpNone) kind = TBiFacialPlotKind::bpBeamClearDay;
  if (kind == TBiFacialPlotKind::bpSizing) kind = TBiFacialPlotKind::bpGlobGndMonthly;
  if (kind == TBiFacialPlotKind::bpParameter) kind = TBiFacialPlotKind::bpGlobGndParam;
  if (Animating()) EndAnimation();
  fPlotKind = kind;
  // A year or a parametric scan may have to be computed.
  const TBusyCursor busy;
  Refresh();
}

bool TBifacialGroundView::ReadBack() { return !ReadControlsBack || ReadControlsBack(); }

void TBifacialGroundView::Store() {
  if (StoreControls)
    StoreControls();
  else
    Refresh();
}

void TBifacialGroundView::OnMonth(int aRow) {
  if (!ReadBack()) return;
  fMonth1 = std::clamp(aRow + 1, 1, 12);
  SetMinutesOfDay(fMinutes);
  Store();
}

void TBifacialGroundView::OnHour(int aPosition) {
  if (!ReadBack()) return;
  SetMinutesOfDay(aPosition * 10);
  Store();
}

// The time of the 21st of the month shown, the sun's profile angle on the rows' plane at it (for trackers the
// plane across their axes; 0 before sunrise and pi after sunset).
void TBifacialGroundView::SetMinutesOfDay(int aMinutes) {
  fMinutes = std::clamp(aMinutes, 0, 24 * 60 - 10);
  fSunDropped = false;
  const TGeoSite* site = Site();
  const TBiFacialShedModel* m = fBiFacial.GetBifiModel();
  if (site == nullptr || m == nullptr) return;
  TSunGeom sun(*site, MakeTDate(1990, fMonth1, 21, fMinutes / 60, fMinutes % 60, 0), site->HLeg);
  const double azim = PlaneAzim();
  const double hour = fMinutes / 60.0;
  if (fTrackers && hour < sun.HSunrise) fSunProfile = 0;
  else if (fTrackers && hour >= sun.HSunset) fSunProfile = std::numbers::pi;
  else fSunProfile = ProfileAngle(sun.HSolR, sun.AzSolR, azim);
  ComputeInstant();
}

void TBifacialGroundView::ComputeInstant() {
  const TGeoSite* site = Site();
  if (site == nullptr || fBiFacial.GetBifiModel() == nullptr) return;
  const TSunGeom sun(*site, MakeTDate(1990, fMonth1, 21, fMinutes / 60, fMinutes % 60, 0), site->HLeg);
  double g = 0, d = 0;
  if (sun.HSolR > 0) {
    const TClearSky cs =
        ClearSkyEsra(sun.HSolR, site->Altitude, GlobalParams().GetVal(pi_LinkeTurbidity, 3.5), sun.SolarConst);
    g = cs.Global;
    d = cs.Diffuse;
  }
  fInstant = GroundInstantValues(fBiFacial, fSunProfile, g - d, d);
}

void TBifacialGroundView::Refresh() {
  const TGeoSite* site = Site();
  if (site != nullptr) {
    // The scroll bar runs from the hour of sunrise to the hour after sunset, 10 minutes a step.
    TSunGeom sun(*site, MakeTDate(1990, fMonth1, 21, 12, 0, 0), site->HLeg);
    const QSignalBlocker block(fHour);
    fHour->setRange(6 * static_cast<int>(std::trunc(sun.HSunrise)), 6 * static_cast<int>(std::trunc(sun.HSunset + 1)));
    fHour->setValue(fMinutes / 10);
  }
  if (fSunDropped) ComputeInstant();
  else SetMinutesOfDay(fMinutes);
  fDate->setText(QString::fromStdString(MonthName(fMonth1, 0, true)) + QStringLiteral(" 21"));
  fHourV->setText(GvHour(fMinutes));
  fProfileV->setText(QString::number((fTrackers ? fSunProfile - std::numbers::pi / 2 : fSunProfile) / kGvDeg, 'f', 1) +
                     QStringLiteral("°"));
  // Trackers show the global share alone: their beam and diffuse shares follow the rotation.
  for (QLabel* l : {fBeamFracV, fDiffFracV}) {
    l->setVisible(!fTrackers);
    if (auto* c = findChild<QLabel*>(l->objectName() + QStringLiteral("Caption"))) c->setVisible(!fTrackers);
  }
  fBeamV->setText(QString::number(fInstant.Beam, 'f', 0) + QStringLiteral(" W/m²"));
  fBeamFracV->setText(GvPercent(fInstant.BeamFrac));
  fDiffFracV->setText(GvPercent(fInstant.DiffFrac));
  fGlobFracV->setText(GvPercent(fInstant.GlobFrac));
  // The clear day of the 21st: kWh/m2 on the horizontal, and the day's shares on the ground.
  if (site != nullptr) {
    const TDate day = MakeTDate(1990, fMonth1, 21, 0, 0, 0);
    const double linke = GlobalParams().GetVal(pi_LinkeTurbidity, 3.5);
    fDay = GlobalCielClairJour(*site, day, linke);
    fDayBeamFrac = BeamOnGroundCSDayFraction(fBiFacial, *site, day, linke);
    fDayGlobFrac = GlobOnGroundCSDayFraction(fBiFacial, *site, day, linke);
  }
  fDayBeamV->setText(QString::number(fDay.Beam, 'f', 1) + QStringLiteral(" kWh/m²"));
  fDayDiffV->setText(QString::number(fDay.Diffuse, 'f', 1) + QStringLiteral(" kWh/m²"));
  fDayBeamFracV->setText(GvPercent(fDayBeamFrac));
  fDayDiffFracV->setText(GvPercent(fInstant.DiffFrac));
  fDayGlobFracV->setText(GvPercent(fDayGlobFrac));
  // The trackers' view factors were computed for another geometry than the one shown.
  if (fModifLabel != nullptr) {
    const TBiFacialShedModel* m = fBiFacial.GetBifiModel();
    const bool modified = m != nullptr && m->IsModifParams(m->LastSimulInitPar) != 0;
    fModifLabel->setVisible(modified);
    fUpdateBtn->setVisible(modified);
  }
  if (const TBiFacialShedModel* m = fBiFacial.GetBifiModel(); m != nullptr && fLimAngleV != nullptr) {
    const TOrientParams& o = m->OrientParams();
    fLimAngleV->setText(QString::number(o.AngPrfLimSheds(o.Pitch, true) / kGvDeg, 'f', 1) + QStringLiteral(" °"));
  }
  // The time of day matters to the graphs of the clear day and of the sun's paths only.
  const bool timeShown = fPlotKind >= TBiFacialPlotKind::bpBeamClearDay &&
                         fPlotKind <= (fTrackers ? TBiFacialPlotKind::bpIsSkyVisibleTest : TBiFacialPlotKind::bpBeamViewFactor);
  fHour->setVisible(timeShown);
  fHourV->setVisible(timeShown);
  for (QWidget* w : {static_cast<QWidget*>(fProfileScroll), static_cast<QWidget*>(fProfileScrollV),
                     static_cast<QWidget*>(fProfileCaption)})
    w->setVisible(timeShown);
  ShowProfileAngle();
  // The sketch draws the paths of the graph chosen.
  TBiFacialShedsPlot& s = *fSketch;
  s.DrawBeam = fPlotKind == TBiFacialPlotKind::bpBeamClearDay || fPlotKind == TBiFacialPlotKind::bpGlobClearDay ||
               fPlotKind == TBiFacialPlotKind::bpBeamFracOnGround || fPlotKind == TBiFacialPlotKind::bpBeamViewFactor;
  s.DrawDiffuse = fPlotKind == TBiFacialPlotKind::bpDiffuseAccept || fPlotKind == TBiFacialPlotKind::bpReflectedDiff;
  s.DrawReflected = fPlotKind == TBiFacialPlotKind::bpViewFactor || fPlotKind == TBiFacialPlotKind::bpReflectedDiff;
  s.DrawIsVisibleTest = false;
  s.SunProfile = fSunProfile;
  // The beam's view factor: the rear side sees the sunlit strip of the ground reflecting; the sun's day follows the
  // strip's middle with the ground point.
  if (const TBiFacialShedModel* m = fBiFacial.GetBifiModel(); m != nullptr && fPlotKind == TBiFacialPlotKind::bpBeamViewFactor) {
    double lim1 = 0, lim2 = 0;
    (void)m->BeamOnGroundLimits(fSunProfile, lim1, lim2);
    if (std::fabs(lim2 - lim1) > 1e-9) {
      s.DrawReflected = true;
      if (fAnim == tAnim::Beam) s.SetXPosGroundPoint((lim1 + lim2) / 2);
    }
  }
  // The sketch's title names what the graph shows; the other graphs keep the last one. The sun's animation titles
  // the sketch itself.
  if (!Animating()) {
    static constexpr const char* kTitles[] = {"BeamOnGround",         "GlobalOnGround",      "BeamFracOnGround",
                                              "BeamAccept_Reflexion", "GroundDiffuseAccept", "GroundReflViewFactor"};
    const int k = static_cast<int>(fPlotKind);
    if (k >= 1 && k <= 6) s.Tit1 = T(kTitles[k - 1]);
    s.Tit2.clear();
  }
  fSketchPane->Invalidate();
  if (IsDayGraph(fPlotKind)) {
    fDayPlot->SetPlotKind(fPlotKind);
    fDayPlot->SetDatePlot(MakeTDate(1990, fMonth1, 21, 0, 0, 0));
    fDayPlot->ComputeDay();
    fDayPlot->SetDateMarker(MakeTDate(1990, fMonth1, 21, fMinutes / 60, fMinutes % 60, 0));
    // The sun's day animation draws the curves as far as the sun has come; otherwise the whole day.
    fDayPlot->SetDrawEnd(fAnim == tAnim::Beam ? MakeTDate(1990, fMonth1, 21, fMinutes / 60, fMinutes % 60, 0)
                                              : kLatestDate);
    if (fGraphPane->Plot() != &fDayPlot->Plot()) fGraphPane->SetPlot(&fDayPlot->Plot());
  } else if (IsParamGraph(fPlotKind)) {
    // The model's year for each value of the parameter's range (the model's geometry comes back afterwards).
    const QSignalBlocker block(fParam);
    fParam->setCurrentIndex(std::clamp(fParamPlot->NoParamDlg, 1, 5) - 1);
    const int n = std::clamp(fParamPlot->NoParamDlg, 1, 5);
    TParamScan scan{fPlotKind, n, fParamPlot->ParamValLow[static_cast<size_t>(n)],
                    fParamPlot->ParamValUp[static_cast<size_t>(n)]};
    if (const TBiFacialShedModel* m = fBiFacial.GetBifiModel()) {
      const TOrientParams& o = m->OrientParams();
      scan.Tilt = o.InstTilt, scan.Azim = o.InstAzim, scan.Pitch = o.Pitch, scan.Width = o.CollectorWidth;
      scan.Height = m->HeightGr;
    }
    fParamPlot->PlotKind = fPlotKind;
    if (!(scan == fParamScan)) {
      fParamPlot->ParametricCurve(Meteo ? Meteo() : nullptr, Site(), fPlotKind, n, fBiFacial);
      fParamScan = scan;
    }
    if (fGraphPane->Plot() != fParamPlot.get()) fGraphPane->SetPlot(fParamPlot.get());
  } else if (IsMonthGraph(fPlotKind)) {
    // The model's year on the meteo's hours, computed again when the object changed since the dialog opened (the
    // model itself also when its parameters moved since its last year).
    fBiFacial.CalculYearHourly(Meteo ? Meteo() : nullptr, Site(), ChangedSinceOpening && ChangedSinceOpening());
    fMonthPlot->PlotKind = fPlotKind;
    if (fGraphPane->Plot() != fMonthPlot.get()) fGraphPane->SetPlot(fMonthPlot.get());
  } else {
    TBiFacialValPlot& v = *fValPlot;
    v.PlotKind = fPlotKind;
    v.SunProfilePlt = fSunProfile;
    v.XPosMaxPlt = fAnim == tAnim::Diffuse || fAnim == tAnim::Reflected ? fSketch->GetXPosGroundPoint() : 1000;
    v.ShowBeamFrac = fPlotKind == TBiFacialPlotKind::bpBeamFracOnGround;
    v.ShowBeamVF = fPlotKind == TBiFacialPlotKind::bpBeamViewFactor;
    v.ShowDiffuseAcc = fPlotKind == TBiFacialPlotKind::bpDiffuseAccept;
    v.ShowViewFactor = fPlotKind == TBiFacialPlotKind::bpViewFactor;
    v.ShowReflDiffuse = fPlotKind == TBiFacialPlotKind::bpReflectedDiff;
    if (fGraphPane->Plot() != fValPlot.get()) fGraphPane->SetPlot(fValPlot.get());
  }
  fGraphPane->Invalidate();
  // The ground point for the graphs over a pitch; the animations for the day's and the pitch's graphs.
  const bool ground = IsGroundPointGraph(fPlotKind);
  for (QWidget* w : {static_cast<QWidget*>(fXPos), static_cast<QWidget*>(fXPosV),
                     static_cast<QWidget*>(findChild<QLabel*>(objectName().left(fTrackers ? 3 : 0) + QStringLiteral("XPosGroundLabel")))})
    if (w != nullptr) w->setVisible(ground);
  ShowGroundPoint();
  fAnimBtn->setVisible(fPlotKind >= TBiFacialPlotKind::bpBeamClearDay && fPlotKind <= TBiFacialPlotKind::bpIsSkyVisibleTest);
  fAnimBtn->setEnabled(fPlotKind == TBiFacialPlotKind::bpBeamClearDay || fPlotKind == TBiFacialPlotKind::bpGlobClearDay ||
                       fPlotKind == TBiFacialPlotKind::bpBeamViewFactor || fPlotKind == TBiFacialPlotKind::bpDiffuseAccept ||
                       fPlotKind == TBiFacialPlotKind::bpViewFactor);
  const bool param = IsParamGraph(fPlotKind);
  fParamGroup->setVisible(param);
  if (param) {
    const int n = std::clamp(fParamPlot->NoParamDlg, 1, 5);
    fParamMin->setText(QString::number(fParamPlot->ParamValLow[static_cast<size_t>(n)], 'f', 1));
    fParamMax->setText(QString::number(fParamPlot->ParamValUp[static_cast<size_t>(n)], 'f', 1));
    const QString unit = QString::fromStdString(TBiFacialParamPlot::ParamUnit(n));
    fParamUnitMin->setText(unit);
    fParamUnitMax->setText(unit);
  }
}

QWidget* TBifacialGroundView::SketchWidget() const { return fSketchPane->View(); }

double TBifacialGroundView::PlaneAzim() const {
  const TBiFacialShedModel* m = fBiFacial.GetBifiModel();
  if (m == nullptr) return 0;
  const TOrientParams& o = m->OrientParams();
  return fTrackers ? o.AxisAzim - std::numbers::pi / 2 : o.InstAzim;
}

void TBifacialGroundView::SketchRange(double& bLow, double& bUp) const {
  bLow = bUp = 0;
  if (fSketch->AxeX != nullptr) {
    bLow = fSketch->AxeX->ValLow;
    bUp = fSketch->AxeX->ValUp;
  }
}

void TBifacialGroundView::ShowGroundPoint() {
  double lo = 0, up = 0;
  SketchRange(lo, up);
  const double x = fSketch->GetXPosGroundPoint();
  fXPosV->setText(QString::number(x, 'f', 2) + QStringLiteral(" m"));
  const QSignalBlocker block(fXPos);
  fXPos->setValue(ScrollOfGroundPoint(x, kGvGroundScrollMax, lo, up));
}

void TBifacialGroundView::OnGroundScroll(int aPosition) {
  double lo = 0, up = 0;
  SketchRange(lo, up);
  WriteLogMsg("In routine, XPosShedPlt = " + ReStr(fSketch->GetXPosGroundPoint(), 0, 3) + ", " +
                  objectName().left(fTrackers ? 3 : 0).toStdString() + "XPosGroundScrollB.Position = " +
                  std::to_string(aPosition),
              "TBifacialForm", "OnChangeXPosShed", ltNorm);
  if (!ReadBack()) return;
  fSketch->SetXPosGroundPoint(GroundPointOfScroll(aPosition, fXPos->maximum(), lo, up));
  Store();
  WriteLogMsg("After Storevariables, XPosShedPlt = " + ReStr(fSketch->GetXPosGroundPoint(), 0, 3), "TBifacialForm",
              "OnChangeXPosShed", ltNorm);
}

void TBifacialGroundView::OnParameter(int aRow) {
  fParamPlot->NoParamDlg = std::clamp(aRow + 1, 1, 5);
  const TBusyCursor busy;
  Refresh();
}

// The scanned range typed: within the parameter's bounds, the low end below the high one; a text that is no
// number leaves the range as it was.
void TBifacialGroundView::OnParamRange() {
  const int n = std::clamp(fParamPlot->NoParamDlg, 1, 5);
  const auto i = static_cast<size_t>(n);
  bool okLow = false, okUp = false;
  const double low = QLocale().toDouble(fParamMin->text().trimmed(), &okLow);
  const double up = QLocale().toDouble(fParamMax->text().trimmed(), &okUp);
  const double lowC = okLow ? std::clamp(low, fParamPlot->ParamValMin[i], fParamPlot->ParamValMax[i]) : fParamPlot->ParamValLow[i];
  const double upC = okUp ? std::clamp(up, fParamPlot->ParamValMin[i], fParamPlot->ParamValMax[i]) : fParamPlot->ParamValUp[i];
  if (upC > lowC) {
    fParamPlot->ParamValLow[i] = lowC;
    fParamPlot->ParamValUp[i] = upC;
  }
  Refresh();
}

void TBifacialGroundView::OnBigGraph() {
  if (!ReadBack()) return;
  // The sheds' diffuse acceptance at one ground point, under rows lying flat: computed on its own, its result
  // unused.
  if (auto* sheds = dynamic_cast<TBiFacialShedModel*>(fBiFacial.BiFacialShedModel.get()))
    (void)sheds->GroundDiffuseAcceptance(0.2, 0);
  Store();
}

bool TBifacialGroundView::Animating() const { return fAnim != tAnim::None; }

// The sun over the clear day (every 15 minutes from the sunrise hour to the hour after sunset), or the ground
// point over one pitch in 20 steps. A second click stops it.
void TBifacialGroundView::OnAnimation() {
  if (Animating()) {
    EndAnimation();
    return;
  }
  if (!ReadBack()) return;
  const TGeoSite* site = Site();
  const TBiFacialShedModel* m = fBiFacial.GetBifiModel();
  if (site == nullptr || m == nullptr) return;
  fAnimSavedKind = fPlotKind;
  fAnimSavedX = fSketch->GetXPosGroundPoint();
  fAnimStep = 0;
  int interval = 100;
  if (fPlotKind == TBiFacialPlotKind::bpBeamClearDay || fPlotKind == TBiFacialPlotKind::bpGlobClearDay ||
      fPlotKind == TBiFacialPlotKind::bpBeamViewFactor) {
    const TSunGeom sun(*site, MakeTDate(1990, fMonth1, 21, 12, 0, 0), site->HLeg);
    fAnim = tAnim::Beam;
    fSavedTit1 = fSketch->Tit1;
    fSketch->Tit1 = T("ClearSky", 1024) + T("BeamOnGround");
    fAnimStep = 60 * static_cast<int>(std::trunc(sun.HSunrise));
    fAnimEnd = 60 * (static_cast<int>(std::trunc(sun.HSunset)) + 1);
    fNoonProfile = fSunProfile;
  } else if (fPlotKind == TBiFacialPlotKind::bpDiffuseAccept) {
    fAnim = tAnim::Diffuse;
    interval = 150;
  } else if (fPlotKind == TBiFacialPlotKind::bpViewFactor) {
    fAnim = tAnim::Reflected;
    interval = 150;
  } else {
    return;
  }
  fAnimBtn->setText(UiText("Stop", toCapital));
  fAnimClock.start();
  fAnimTimer->start(fAnimInterval >= 0 ? fAnimInterval : interval);
}

void TBifacialGroundView::AnimationStep() {
  const TBiFacialShedModel* m = fBiFacial.GetBifiModel();
  const TGeoSite* site = Site();
  if (m == nullptr || site == nullptr) {
    EndAnimation();
    return;
  }
  if (fAnim == tAnim::Beam) {
    // Steps with the sun at 1 degree or lower are passed over.
    for (;;) {
      fAnimStep += 15;
      if (fAnimStep >= fAnimEnd) {
        EndAnimation();
        return;
      }
      const TSunGeom sun(*site, MakeTDate(1990, fMonth1, 21, fAnimStep / 60, fAnimStep % 60, 0), site->HLeg);
      if (sun.HSolR > kGvDeg) break;
    }
    SetMinutesOfDay(fAnimStep);
    if (fAnimStep == 12 * 60) fNoonProfile = fSunProfile;
    if (fTrackers) {
      const TSunGeom sun(*site, MakeTDate(1990, fMonth1, 21, fAnimStep / 60, fAnimStep % 60, 0), site->HLeg);
      WriteLogMsg("21/" + std::to_string(fMonth1) + "/90 " + GvHour(fAnimStep).toStdString() + ", AzSol = " +
                      ReStr(sun.AzSolR / kGvDeg, 0, 1) + ", Phi = " +
                      ReStr((fSunProfile - std::numbers::pi / 2) / kGvDeg, 0, 1) + ", p = " +
                      ReStr(fSunProfile / kGvDeg, 0, 1),
                  "TBifacialForm", "BeamGroundAnimation", ltNorm);
    }
    fSketch->Tit2 = AnimationTitle(fAnimStep).toStdString();
    Refresh();
    return;
  }
  // The ground point across one pitch.
  const double pitch = m->OrientParams().Pitch;
  ++fAnimStep;
  if (fAnimStep > 20) {
    // The reflected walk, run by its button, ends with the point at its last place; the diffuse one goes back.
    EndAnimation(fAnim == tAnim::Reflected);
    return;
  }
  fSketch->SetXPosGroundPoint(pitch / 20 * (fAnimStep - 1));
  Refresh();
  if (fAnim == tAnim::Reflected)
    WriteLogMsg("lXPosShed = " + ReStr(fSketch->GetXPosGroundPoint(), 0, 3) + ", " +
                    std::to_string(fAnimClock.elapsed()) + " ms",
                "TBifacialForm", "ReflectedGroundAnimation", ltNorm);
}

// Back as before: the ground point where it was; after the sun's day, noon with its profile angle.
void TBifacialGroundView::EndAnimation(bool aKeepGroundPoint) {
  const tAnim was = fAnim;
  fAnim = tAnim::None;
  fAnimTimer->stop();
  fAnimBtn->setText(UiText("Animation", toCapital));
  if (was == tAnim::Beam) {
    SetMinutesOfDay(12 * 60);
    fSketch->Tit1 = fSavedTit1;
  } else if (was != tAnim::None && !aKeepGroundPoint) {
    fSketch->SetXPosGroundPoint(fAnimSavedX);
  }
  Store();
  // The sun's day ends at noon, said under the graph's own title.
  if (was == tAnim::Beam) {
    fSketch->Tit2 = AnimationTitle(12 * 60).toStdString();
    fSketchPane->Invalidate();
  }
}

void TBifacialGroundView::ShowProfileAngle() {
  const QSignalBlocker block(fProfileScroll);
  fProfileScroll->setValue(static_cast<int>(std::lround(fSunProfile / kGvDeg)));
  fProfileScrollV->setText(QString::number(std::lround(fSunProfile / kGvDeg)) + QStringLiteral("°"));
}

QString TBifacialGroundView::AnimationTitle(int aMinutes) const {
  QString t = QStringLiteral("21/%1/90 %2, ").arg(fMonth1, 2, 10, QLatin1Char('0')).arg(GvHour(aMinutes)) +
              QString::fromStdString(T("ProfileAngle", 4096)) +
              QString::number(fSunProfile / kGvDeg, 'f', 1) + QStringLiteral("°");
  const TBiFacialShedModel* m = fBiFacial.GetBifiModel();
  if (m == nullptr) return t;
  const TOrientParams& o = m->OrientParams();
  if (fTrackers) {
    // The rotation that faces the sun (unlimited): its profile angle less a right angle.
    t += QStringLiteral(", ") + QString::fromStdString(T("PhiAngle", 4096)) +
         QString::number((fSunProfile - std::numbers::pi / 2) / kGvDeg, 'f', 1) + QStringLiteral("°");
  } else if (const double lim = o.AngPrfLimSheds(o.Pitch, false); lim > fSunProfile) {
    t += QStringLiteral(" (< ") + QString::fromStdString(T("LimitAngle", 4096)) +
         QString::number(lim / kGvDeg, 'f', 1) + QStringLiteral("°)");
  }
  return t;
}

// aPhase 0 press, 1 move, 2 release: the sketch drags the sun or the ground point it was pressed near. Over
// trackers the sun dragged sets the time at which it stands there (the morning below 90 degrees).
void TBifacialGroundView::SetMouseSketch(int aX, int aY, int aPhase) {
  TBiFacialShedsPlot& s = *fSketch;
  if (aPhase == 0) {
    if (Animating()) EndAnimation();
    s.MouseDown(aX, aY);
    return;
  }
  const bool sun = s.ButtonDown, point = s.MovingGroundPoint;
  if (aPhase == 1) {
    if (!sun && !point) return;
    s.MouseMove(aX, aY);
    if (sun && fTrackers && Site() != nullptr) {
      fSunProfile = s.SunProfile;
      const double hour = HourOfProfileAngle(*Site(), fMonth1, fSunProfile < std::numbers::pi / 2, fSunProfile, PlaneAzim());
      fMinutes = std::clamp(static_cast<int>(std::lround(hour * 60)), 0, 24 * 60 - 1);
      fHourV->setText(GvHour(fMinutes));
      const QSignalBlocker block(fHour);
      fHour->setValue(fMinutes / 10);
      ShowProfileAngle();
    }
    if (point) ShowGroundPoint();
    fSketchPane->Invalidate();
    // The graph follows the sun dragged: the clear day's time marker, or the value graph's profile angle.
    if (sun && IsDayGraph(fPlotKind)) {
      fDayPlot->SetDateMarker(MakeTDate(1990, fMonth1, 21, fMinutes / 60, fMinutes % 60, 0));
      fGraphPane->Invalidate();
    } else if (sun && fPlotKind >= TBiFacialPlotKind::bpBeamFracOnGround &&
               fPlotKind <= TBiFacialPlotKind::bpReflectedDiff) {
      fValPlot->SunProfilePlt = s.SunProfile;
      fGraphPane->Invalidate();
    }
    return;
  }
  s.MouseUp();
  if (!sun && !point) return;
  // The dropped angle stays, over trackers with the time it gives (kept to the minute), over sheds at the hour
  // shown.
  if (sun) {
    fSunProfile = s.SunProfile;
    fSunDropped = true;
  }
  // The drop is no control's: the dialog's store cycle shows it.
  if (ClearSender) ClearSender();
  Store();
}

}  // namespace tarvik::ui
