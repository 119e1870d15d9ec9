#include "ui/gridsystem/bifacial_ground_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "plot/bifacial/bifacial_month_plot.h"
#include "plot/bifacial/bifacial_sheds_plot.h"
#include "plot/bifacial/bifacial_values_plot.h"
#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_model.h"
#include "site/geo_site.h"
#include "site/irradiance_models.h"
#include "site/orient_calc.h"
#include "site/orient_params.h"
#include "site/sun_position.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik::ui {

namespace {

constexpr double kGvDeg = 0.01745329;  // the program's radians per degree

QString GvPercent(double aFraction) { return QString::number(100 * aFraction, 'f', 1) + QStringLiteral(" %"); }

QString GvHour(int aMinutes) {
  return QStringLiteral("%1:%2").arg(aMinutes / 60, 2, 10, QLatin1Char('0')).arg(aMinutes % 60, 2, 10, QLatin1Char('0'));
}

// The graphs of the basic behaviours, in the order of the list (the group's title first).
struct TGvLine {
  TBiFacialPlotKind Kind;
  const char* Key;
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
                                {TBiFacialPlotKind::bpGlobGndMonthly, "GlobalOnGroundMonthly"},
                                {TBiFacialPlotKind::bpGlobGndFactorMonthly, "GlobalFracOnGround"},
                                {TBiFacialPlotKind::bpGlobBakMonthly, "GlobalIrradOnRearSide"},
                                {TBiFacialPlotKind::bpGlobBakFactorMonthly, "GlobalFracOnRearSide"}};

bool IsMonthGraph(TBiFacialPlotKind k) {
  return k == TBiFacialPlotKind::bpGlobGndMonthly || k == TBiFacialPlotKind::bpGlobGndFactorMonthly ||
         k == TBiFacialPlotKind::bpGlobBakMonthly || k == TBiFacialPlotKind::bpGlobBakFactorMonthly;
}

bool IsDayGraph(TBiFacialPlotKind k) {
  return k == TBiFacialPlotKind::bpBeamClearDay || k == TBiFacialPlotKind::bpGlobClearDay;
}

QLabel* GvValue(QWidget* aParent, QGridLayout* aGrid, int aRow, const char* aKey, const QString& aName, int aCol = 0) {
  auto* caption = new QLabel(UiText(aKey, toCapital), aParent);
  auto* value = new QLabel(aParent);
  value->setObjectName(aName);
  aGrid->addWidget(caption, aRow, aCol);
  aGrid->addWidget(value, aRow, aCol + 1);
  return value;
}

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
  const QString p = aTrackers ? QStringLiteral("Trk") : QString();
  setObjectName(p + QStringLiteral("GroundView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The graph, the day and the time on top; the sketch and the graph side by side; the values of the instant.
  auto* top = new QHBoxLayout;
  fGraph = new QComboBox(this);
  fGraph->setObjectName(p + QStringLiteral("PlotKindComboB"));
  for (const TGvLine& l : kGvLines) {
    const bool title = l.Kind == TBiFacialPlotKind::bpNone || l.Kind == TBiFacialPlotKind::bpSizing;
    const QString text = title ? QStringLiteral("*** ") + UiText(l.Key) : UiText(l.Key);
    fGraph->addItem(text, static_cast<int>(l.Kind));
  }
  top->addWidget(fGraph, 1);
  fMonth = new QComboBox(this);
  fMonth->setObjectName(p + QStringLiteral("MonthComboB"));
  for (int m = 1; m <= 12; ++m) fMonth->addItem(QString::fromStdString(MonthName(m, 0, true)), m);
  top->addWidget(fMonth);
  fHourV = new QLabel(this);
  fHourV->setObjectName(p + QStringLiteral("HourVLabel"));
  top->addWidget(fHourV);
  layout->addLayout(top);
  fHour = new QScrollBar(Qt::Horizontal, this);
  fHour->setObjectName(p + QStringLiteral("HourOfDayScrollB"));
  fHour->setSingleStep(1);
  fHour->setPageStep(6);
  layout->addWidget(fHour);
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
  fGraphPane = new TComponentPlotPane(this, &fDayPlot->Plot());
  fGraphPane->setObjectName(p + QStringLiteral("DailyResultsImage"));
  fGraphPane->setMinimumSize(260, 200);
  images->addWidget(fGraphPane, 1);
  layout->addLayout(images, 1);
  auto* inst = new QGroupBox(this);
  inst->setObjectName(p + QStringLiteral("InstantGroupB"));
  inst->setTitle(UiText("IrradianceOnGround", toCapital));
  inst->setStyleSheet(QStringLiteral("QGroupBox { background-color: #FFFF8B; }"));
  auto* grid = new QGridLayout(inst);
  grid->setVerticalSpacing(2);
  fDate = new QLabel(inst);
  fDate->setObjectName(p + QStringLiteral("DateVLabel"));
  grid->addWidget(fDate, 0, 0);
  fProfileV = GvValue(inst, grid, 1, "ProfileAngle", p + QStringLiteral("ProfileAngleVLabel"));
  fBeamV = GvValue(inst, grid, 2, "BeamClearSky", p + QStringLiteral("BeamCSVLabel"));
  fBeamFracV = GvValue(inst, grid, 0, "BeamFracOnGround", p + QStringLiteral("BeamFracVLabel"), 2);
  fDiffFracV = GvValue(inst, grid, 1, "DiffuseFracOnGround", p + QStringLiteral("DiffFracVLabel"), 2);
  fGlobFracV = GvValue(inst, grid, 2, "GlobalFracOnGround", p + QStringLiteral("GlobFracVLabel"), 2);
  layout->addWidget(inst);

  {
    const QSignalBlocker block(fGraph);
    fGraph->setCurrentIndex(fGraph->findData(static_cast<int>(fPlotKind)));
  }
  {
    const QSignalBlocker block(fMonth);
    fMonth->setCurrentIndex(fMonth1 - 1);
  }
  connect(fGraph, &QComboBox::activated, this, [this](int aRow) { OnGraph(aRow); });
  connect(fMonth, &QComboBox::activated, this, [this](int aRow) { OnMonth(aRow); });
  connect(fHour, &QScrollBar::valueChanged, this, [this](int aPosition) { OnHour(aPosition); });
  SetMinutesOfDay(fMinutes);
}

TBifacialGroundView::~TBifacialGroundView() {
  // The panes let go of the plots before the plots go.
  fSketchPane->SetPlot(nullptr);
  fGraphPane->SetPlot(nullptr);
}

void TBifacialGroundView::showEvent(QShowEvent* aEvent) {
  QWidget::showEvent(aEvent);
  Refresh();
}

const TGeoSite* TBifacialGroundView::Site() const { return fBiFacial.SiteVC(); }

void TBifacialGroundView::OnGraph(int aRow) {
  auto kind = static_cast<TBiFacialPlotKind>(fGraph->itemData(aRow).toInt());
  // The group's title stands for its first graph.
  if (kind == TBiFacialPlotKind::bpNone) kind = TBiFacialPlotKind::bpBeamClearDay;
  if (kind == TBiFacialPlotKind::bpSizing) kind = TBiFacialPlotKind::bpGlobGndMonthly;
  fPlotKind = kind;
  Refresh();
}

void TBifacialGroundView::OnMonth(int aRow) {
  fMonth1 = std::clamp(aRow + 1, 1, 12);
  SetMinutesOfDay(fMinutes);
  Refresh();
}

void TBifacialGroundView::OnHour(int aPosition) {
  SetMinutesOfDay(aPosition * 10);
  Refresh();
}

// The time of the 21st of the month shown, the sun's profile angle on the rows' plane at it (for trackers the
// plane across their axes; 0 before sunrise and pi after sunset).
void TBifacialGroundView::SetMinutesOfDay(int aMinutes) {
  fMinutes = std::clamp(aMinutes, 0, 24 * 60 - 10);
  const TGeoSite* site = Site();
  const TBiFacialShedModel* m = fBiFacial.GetBifiModel();
  if (site == nullptr || m == nullptr) return;
  TSunGeom sun(*site, MakeTDate(1990, fMonth1, 21, fMinutes / 60, fMinutes % 60, 0), site->HLeg);
  const TOrientParams& o = m->OrientParams();
  const double azim = fTrackers ? o.AxisAzim - std::numbers::pi / 2 : o.InstAzim;
  const double hour = fMinutes / 60.0;
  if (fTrackers && hour < sun.HSunrise) fSunProfile = 0;
  else if (fTrackers && hour >= sun.HSunset) fSunProfile = std::numbers::pi;
  else fSunProfile = ProfileAngle(sun.HSolR, sun.AzSolR, azim);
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
  SetMinutesOfDay(fMinutes);
  fDate->setText(QString::fromStdString(MonthName(fMonth1, 0, true)) + QStringLiteral(" 21"));
  fHourV->setText(GvHour(fMinutes));
  fProfileV->setText(QString::number(fSunProfile / kGvDeg, 'f', 1) + QStringLiteral("°"));
  fBeamV->setText(QString::number(fInstant.Beam, 'f', 0) + QStringLiteral(" W/m²"));
  fBeamFracV->setText(GvPercent(fInstant.BeamFrac));
  fDiffFracV->setText(GvPercent(fInstant.DiffFrac));
  fGlobFracV->setText(GvPercent(fInstant.GlobFrac));
  // The sketch draws the paths of the graph chosen.
  TBiFacialShedsPlot& s = *fSketch;
  s.DrawBeam = fPlotKind == TBiFacialPlotKind::bpBeamClearDay || fPlotKind == TBiFacialPlotKind::bpGlobClearDay ||
               fPlotKind == TBiFacialPlotKind::bpBeamFracOnGround || fPlotKind == TBiFacialPlotKind::bpBeamViewFactor;
  s.DrawDiffuse = fPlotKind == TBiFacialPlotKind::bpDiffuseAccept || fPlotKind == TBiFacialPlotKind::bpReflectedDiff;
  s.DrawReflected = fPlotKind == TBiFacialPlotKind::bpViewFactor || fPlotKind == TBiFacialPlotKind::bpReflectedDiff;
  s.DrawIsVisibleTest = false;
  s.SunProfile = fSunProfile;
  fSketchPane->Invalidate();
  if (IsDayGraph(fPlotKind)) {
    fDayPlot->SetPlotKind(fPlotKind);
    fDayPlot->SetDatePlot(MakeTDate(1990, fMonth1, 21, 0, 0, 0));
    fDayPlot->ComputeDay();
    fDayPlot->SetDateMarker(MakeTDate(1990, fMonth1, 21, fMinutes / 60, fMinutes % 60, 0));
    if (fGraphPane->Plot() != &fDayPlot->Plot()) fGraphPane->SetPlot(&fDayPlot->Plot());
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
    v.ShowBeamFrac = fPlotKind == TBiFacialPlotKind::bpBeamFracOnGround;
    v.ShowBeamVF = fPlotKind == TBiFacialPlotKind::bpBeamViewFactor;
    v.ShowDiffuseAcc = fPlotKind == TBiFacialPlotKind::bpDiffuseAccept;
    v.ShowViewFactor = fPlotKind == TBiFacialPlotKind::bpViewFactor;
    v.ShowReflDiffuse = fPlotKind == TBiFacialPlotKind::bpReflectedDiff;
    if (fGraphPane->Plot() != fValPlot.get()) fGraphPane->SetPlot(fValPlot.get());
  }
  fGraphPane->Invalidate();
}

}  // namespace tarvik::ui
