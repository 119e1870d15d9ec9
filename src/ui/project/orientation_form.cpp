#include "ui/project/orientation_form.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "plot/solar/orientation_plot.h"
#include "plot/solar/plane_drawing.h"
#include "plot/solar/sheds_drawing.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_check_source.h"
#include "project/variant_checks/variant_checks.h"
#include "shading/scene/shd_scene.h"
#include "site/tracker_rules.h"
#include "ui/framework/enum_combo.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_text.h"
#include "ui/site/optimise_param_form.h"
#include "ui/site/sun_path_form.h"
#include "ui/framework/orientation_views.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

constexpr double kOrFormDeg = 0.01745329;

// A getter that shows 0 for a value the field type has not (NaN), so that a hidden entry is never invalid.
double OrFormFinite(double aValue) { return std::isfinite(aValue) ? aValue : 0.0; }

TShdScene* OrFormScene(TVCalcul* aVariant) {
  return aVariant != nullptr ? dynamic_cast<TShdScene*>(aVariant->Scene()) : nullptr;
}

QString OrFormColor(const tErrorRec& aRec) {
  const uint32_t c = GetErrorColor(aRec.ErrCode, 0xCD0000);
  return QStringLiteral("#%1%2%3")
      .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

}  // namespace

TOrientationForm::TOrientationForm(QWidget* aParent, int aCallKind, TVCalcul* aVariant, TPlanCapteurs& bPlane)
    : TFormAnc(aParent, QStringLiteral("OrientationForm")),
      fCallKind(aCallKind),
      fVariant(aVariant),
      fPlane(bPlane),
      fPlaneCopy(KeepWholeCopy(bPlane)) {
  SetHelpScreen(kOrientationHelpTopic);
  SetCaption(this, "UiOrientationTitle");
  const TGeoSite* site = fVariant != nullptr ? fVariant->GetSiteEff() : fPlane.Site();
  fPlan = std::make_unique<TDessinPlan>(site, tPlotMode::pmBitMap);
  fPlanAxis = std::make_unique<TDessinPlan>(site, tPlotMode::pmBitMap);
  fPlanAxis->NoPlot = 2;
  fSheds = std::make_unique<TDessinSheds>(tPlotMode::pmBitMap);
  fTrackers = std::make_unique<TDessinTrackers>(tPlotMode::pmBitMap);
  fKinds = OfferedFieldTypes(fCallKind, fPlane.FieldType);

  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  top->addLayout(left, 0);
  auto* typeRow = new QFormLayout;
  fFieldType = AddRow(typeRow, "UiOrientFieldType", new QComboBox(this), {}, QStringLiteral("fieldType"));
  left->addLayout(typeRow);
  BuildGroups();
  for (tOrientPage page : {tOrientPage::Plane, tOrientPage::Seasonal, tOrientPage::Multi, tOrientPage::Tracker,
                          tOrientPage::Rows, tOrientPage::Hetero})
    left->addWidget(Group(page));
  fFigures = new QLabel(this);
  fFigures->setObjectName(QStringLiteral("figures"));
  left->addWidget(fFigures);
  fMessage = new QLabel(this);
  fMessage->setObjectName(QStringLiteral("message"));
  fMessage->setWordWrap(true);
  fMessage->setAutoFillBackground(true);
  fMessage->setMinimumHeight(fMessage->fontMetrics().height() * 2 + 6);
  left->addWidget(fMessage);
  auto* actions = new QHBoxLayout;
  fSunPathBtn = new QPushButton(this);
  fOptimBtn = new QPushButton(this);
  fFromSceneBtn = new QPushButton(this);
  for (auto [b, key] : {std::pair{fSunPathBtn, "UiOrientShadingGraph"}, std::pair{fOptimBtn, "UiOrientOptimisation"},
                        std::pair{fFromSceneBtn, "UiOrientFromScene"}}) {
    b->setAutoDefault(false);
    SetCaption(b, key);
    actions->addWidget(b);
  }
  left->addLayout(actions);
  left->addStretch(1);
  AddButtonRow(left, brOKCancel | brHelp);
  connect(fSunPathBtn, &QPushButton::clicked, this, [this] { OnShadingGraph(); });
  connect(fOptimBtn, &QPushButton::clicked, this, [this] { OnOptimisation(); });
  connect(fFromSceneBtn, &QPushButton::clicked, this, [this] { OnFromScene(); });

  // The drawings: the plane's views and its axis view, the rows, the trackers; the plots under them.
  auto* right = new QVBoxLayout;
  top->addLayout(right, 1);
  auto* drawings = new QHBoxLayout;
  fPlanView = new TOrientDrawView(this, *fPlan);
  fPlanAxisView = new TOrientDrawView(this, *fPlanAxis);
  fShedsView = new TOrientDrawView(this, *fSheds);
  fTrackersView = new TOrientDrawView(this, *fTrackers);
  for (TOrientDrawView* v : {fPlanView, fPlanAxisView, fShedsView, fTrackersView}) drawings->addWidget(v, 1);
  right->addLayout(drawings, 1);
  fPlanView->setObjectName(QStringLiteral("planDrawing"));
  fShedsView->setObjectName(QStringLiteral("shedsDrawing"));
  fTrackersView->setObjectName(QStringLiteral("trackersDrawing"));
  // The rows keep their true proportions: a taller view would only add sky above them.
  fTrackersView->setMaximumHeight(400);
  // The plane's handles: the record dragged goes back into the plane (orientation 1 of several). Both drawings
  // are drawn again from the plane after any move of either, not only after the handles that change the other
  // view: each drawing reads the plane whole, so a move can leave no drawing behind the values shown.
  const auto planDrag = [this](TDessinPlan& d) {
    fPlane.FromOrientParams(d.Orient(), fPlane.FieldType == ftMultiOrient ? 1 : 0);
    fPlane.UpdateVariables();
    Refresh();
  };
  for (TDessinPlan* d : {fPlan.get(), fPlanAxis.get()}) {
    TOrientDrawView* v = d == fPlan.get() ? fPlanView : fPlanAxisView;
    v->OnPress = [d](int x, int y) { d->OnMouseDown(x, y); };
    v->OnMove = [d](int x, int y) { d->OnMouseMove(x, y); };
    v->OnRelease = [d] { d->OnMouseUpL(); };
    v->OnDragged = [d, planDrag] { planDrag(*d); };
  }
  fShedsView->OnPress = [this](int x, int y) { fSheds->OnMouseDown(x, y); };
  fShedsView->OnMove = [this](int x, int y) { fSheds->OnMouseMove(x, y); };
  fShedsView->OnRelease = [this] { fSheds->OnMouseUpL(); };
  fShedsView->OnDragged = [this] {
    const TOrientParams& o = fSheds->Orient();
    fPlane.Pitch = o.Pitch;
    fPlane.LargCapt = o.CollectorWidth;
    fPlane.LargHaut = o.TopBandWidth;
    fPlane.LargBas = o.BottomBandWidth;
    fPlane.InclPlR = o.InstTilt;
    fPlane.UpdateVariables();
    Refresh();
  };
  // The trackers' sun is the drawing's own: nothing of it goes into the plane.
  fTrackersView->OnPress = [this](int x, int y) { fTrackers->OnMouseDown(x, y); };
  fTrackersView->OnMove = [this](int x, int y) { fTrackers->OnMouseMove(x, y); };
  fTrackersView->OnRelease = [this] { fTrackers->OnMouseUp(); };

  if (site != nullptr && fVariant != nullptr) {
    TOrientParams o;
    fPlane.ToOrientParams(fPlane.FieldType == ftMultiOrient ? 1 : 0, o);
    // This dialog offers no season: its plots are made with it, over the year and with nothing computed yet, which
    // is the period and the state the pre-sizing sets on its own plots before each optimisation.
    fTiltPlot = std::make_unique<TOrientationPlot>(tPlotMode::pmBitMap, 2, o, *site);
    fAzimPlot = std::make_unique<TOrientationPlot>(tPlotMode::pmBitMap, 1, o, *site);
    // In a box of their own, so that the drawings take the whole height when the curves are hidden.
    fPlotsBox = new QWidget(this);
    auto* box = new QVBoxLayout(fPlotsBox);
    box->setContentsMargins(0, 0, 0, 0);
    auto* plots = new QHBoxLayout;
    box->addLayout(plots, 1);
    fPlaneFigures = new QLabel(fPlotsBox);
    fPlaneFigures->setObjectName(QStringLiteral("planeFigures"));
    box->addWidget(fPlaneFigures);
    fTiltPlotView = new TOrientDrawView(fPlotsBox, *fTiltPlot);
    fAzimPlotView = new TOrientDrawView(fPlotsBox, *fAzimPlot);
    fTiltPlotView->setObjectName(QStringLiteral("tiltPlot"));
    fAzimPlotView->setObjectName(QStringLiteral("azimuthPlot"));
    plots->addWidget(fTiltPlotView, 1);
    plots->addWidget(fAzimPlotView, 1);
    right->addWidget(fPlotsBox, 1);
  }
  // The groups of the plane's type only, before the window takes its first size.
  ShowLayout();
  resize(1080, 700);
}

TOrientationForm::~TOrientationForm() = default;

int TOrientationForm::Execute(QWidget* aParent, int aCallKind, TVCalcul* aVariant, TPlanCapteurs& bPlane) {
  TOrientationForm dlg(aParent, aCallKind, aVariant, bPlane);
  return dlg.TFormAnc::Execute();
}

void TOrientationForm::AddOrRow(QFormLayout* aForm, uint32_t aField, const char* aKey, const char* aName,
                                const TRowUnit& aUnit, QWidget* aControl) {
  QWidget* control = aControl != nullptr ? AddRow(aForm, aKey, aControl, aUnit, QLatin1String(aName))
                                         : AddEditRow(aForm, aKey, aUnit, QLatin1String(aName));
  fRows.push_back({aField, aForm, control});
}

void TOrientationForm::BuildGroups() {
  static constexpr const char* kGroupKeys[] = {"UiOrientGroupPlane", "UiOrientGroupSeasons", "UiOrientGroupMulti",
                                               "UiOrientGroupRows", "UiOrientGroupTrackers", "UiOrientGroupHetero"};
  for (size_t i = 0; i < fGroups.size(); ++i) {
    fGroups[i] = new QGroupBox(this);
    SetCaption(fGroups[i], kGroupKeys[i]);
  }
  // The plane.
  auto* plane = new QFormLayout(Group(tOrientPage::Plane));
  AddOrRow(plane, ofTilt, "UiOrientTiltRow", "tilt", uiDeg);
  AddOrRow(plane, ofAzim, "UiOrientAzimuthRow", "azimuth", uiDeg);
  // The seasons.
  auto* season = new QFormLayout(Group(tOrientPage::Seasonal));
  AddOrRow(season, ofSeason, "UiOrientSummerTiltRow", "summerTilt", uiDeg);
  AddOrRow(season, ofSeason, "UiOrientWinterTiltRow", "winterTilt", uiDeg);
  AddOrRow(season, ofAzim, "UiOrientAzimuthRow", "seasonAzimuth", uiDeg);
  auto* months = new QWidget(this);
  auto* monthGrid = new QGridLayout(months);
  monthGrid->setContentsMargins(0, 0, 0, 0);
  static constexpr const char* kMonthKeys[] = {"UiMonthJan", "UiMonthFeb", "UiMonthMar", "UiMonthApr",
                                               "UiMonthMay", "UiMonthJun", "UiMonthJul", "UiMonthAug",
                                               "UiMonthSep", "UiMonthOct", "UiMonthNov", "UiMonthDec"};
  for (int m = 0; m < 12; ++m) {
    QCheckBox*& box = fMonths[static_cast<size_t>(m)];
    box = new QCheckBox(months);
    box->setObjectName(QStringLiteral("winterMonth%1").arg(m + 1));
    SetCaption(box, kMonthKeys[m]);
    monthGrid->addWidget(box, m / 6, m % 6);
  }
  AddOrRow(season, ofSeason, "UiOrientWinterMonths", "winterMonths", {}, months);
  // Several orientations: their number, then a table of a tilt and an azimuth a line.
  auto* multi = new QFormLayout(Group(tOrientPage::Multi));
  AddOrRow(multi, ofMulti, "UiOrientNumber", "nOrient");
  auto* grid = new QWidget(this);
  auto* g = new QGridLayout(grid);
  g->setContentsMargins(0, 0, 0, 0);
  fMultiTiltHead = new QLabel(grid);
  fMultiAzimHead = new QLabel(grid);
  SetCaption(fMultiTiltHead, "UiOrientTilt");
  SetCaption(fMultiAzimHead, "UiOrientAzimuth");
  g->addWidget(fMultiTiltHead, 0, 1);
  g->addWidget(fMultiAzimHead, 0, 2);
  for (size_t i = 0; i < 8; ++i) {
    const int line = static_cast<int>(i) + 1;
    fMultiLabels[i] = new QLabel(QString::number(line), grid);
    fMultiTilts[i] = NewEdit(QStringLiteral("multiTilt%1").arg(line), 10, grid);
    fMultiAzims[i] = NewEdit(QStringLiteral("multiAzimuth%1").arg(line), 10, grid);
    g->addWidget(fMultiLabels[i], line, 0);
    g->addWidget(fMultiTilts[i], line, 1);
    g->addWidget(fMultiAzims[i], line, 2);
  }
  multi->addRow(grid);
  // The rows of sheds and sun shields (also the trackers' rows with backtracking).
  auto* rows = new QFormLayout(Group(tOrientPage::Rows));
  AddOrRow(rows, ofTilt, "UiOrientTiltRow", "rowsTilt", uiDeg);
  AddOrRow(rows, ofAzim, "UiOrientAzimuthRow", "rowsAzimuth", uiDeg);
  AddOrRow(rows, ofPitch, "UiOrientPitchRow", "pitch", uim);
  AddOrRow(rows, ofPitch, "UiOrientCollectorWidthRow", "width", uim);
  AddOrRow(rows, ofTopBand, "UiOrientTopBandRow", "topBand", uim);
  AddOrRow(rows, ofBottomBand, "UiOrientBottomBandRow", "bottomBand", uim);
  AddOrRow(rows, ofNRows, "UiOrientNRows", "nRows");
  // The trackers.
  auto* trk = new QFormLayout(Group(tOrientPage::Tracker));
  AddOrRow(trk, ofAxisTilt, "UiOrientAxisTiltRow", "axisTilt", uiDeg);
  AddOrRow(trk, ofAxisAzim, "UiOrientAxisAzimuthRow", "axisAzimuth", uiDeg);
  AddOrRow(trk, ofPlaneTilt, "UiOrientPlaneTiltVertRow", "planeTilt", uiDeg);
  AddOrRow(trk, ofPhiLimits, "UiOrientPhiMinRow", "phiMin", uiDeg);
  AddOrRow(trk, ofPhiLimits, "UiOrientPhiMaxRow", "phiMax", uiDeg);
  AddOrRow(trk, ofTiltLimits, "UiOrientTiltMinRow", "tiltMin", uiDeg);
  AddOrRow(trk, ofTiltLimits, "UiOrientTiltMaxRow", "tiltMax", uiDeg);
  AddOrRow(trk, ofAzimLimits, "UiOrientAzimMinRow", "azimMin", uiDeg);
  AddOrRow(trk, ofAzimLimits, "UiOrientAzimMaxRow", "azimMax", uiDeg);
  auto* law = new QWidget(this);
  auto* lawRow = new QHBoxLayout(law);
  lawRow->setContentsMargins(0, 0, 0, 0);
  fLawAstro = new QRadioButton(law);
  fLawAstro->setObjectName(QStringLiteral("lawAstronomic"));
  SetCaption(fLawAstro, "UiOrientLawAstronomic");
  fLawOptim = new QRadioButton(law);
  fLawOptim->setObjectName(QStringLiteral("lawOptimised"));
  SetCaption(fLawOptim, "UiOrientLawOptimised");
  lawRow->addWidget(fLawAstro);
  lawRow->addWidget(fLawOptim);
  AddOrRow(trk, ofTrackingLaw, "UiOrientTrackingLaw", "trackingLaw", {}, law);
  fBacktracking = new QCheckBox(this);
  SetCaption(fBacktracking, "UiOrientBacktrackingOn");
  AddOrRow(trk, ofBacktracking, "UiOrientBacktracking", "backtracking", {}, fBacktracking);
  fWindStow = new QCheckBox(this);
  SetCaption(fWindStow, "UiOrientWindStowOn");
  AddOrRow(trk, ofWindStow, "UiOrientWindStow", "windStow", {}, fWindStow);
  AddOrRow(trk, ofWindStow, "UiOrientWindStowSpeedRow", "windStowSpeed", uim_s);
  AddOrRow(trk, ofWindStow, "UiOrientWindStowPosRow", "windStowPosition", uiDeg);
  // The heterogeneous planes come from the scene and are shown, not edited.
  auto* hetero = new QVBoxLayout(Group(tOrientPage::Hetero));
  fHeteroText = new QLabel(this);
  fHeteroText->setWordWrap(true);
  SetCaption(fHeteroText, "UiOrientHeteroText");
  hetero->addWidget(fHeteroText);
}

void TOrientationForm::SetTextLanguage() {
  // The captions, the rows and the button row are the framework's; the field types' names are a list's items.
  TFormAnc::SetTextLanguage();
  const int current = fFieldType->currentIndex();
  fFieldType->clear();
  for (TFieldType k : fKinds) fFieldType->addItem(QString::fromStdString(FieldTypeText(k)), static_cast<int>(k));
  fFieldType->setCurrentIndex(current);
  if (FormReady()) Refresh();
}

void TOrientationForm::BindFields() {
  TTransferController& c = TransferController();
  TPlanCapteurs& p = fPlane;
  AddRecEnumT<TFieldType>(c, kOrFieldTypeId, [&p] { return p.FieldType; },
                          [&p](TFieldType k) { ChangeFieldType(p, k); }, fFieldType);
  // Each edit by the name its row gave it.
  const auto edit = [this](const char* aName) { return Named<QLineEdit>(QLatin1String(aName)); };
  const auto angle = [&](int aID, QLineEdit* aEdit, double aMin, double aMax, std::function<double()> aGet,
                         std::function<void(double)> aSet) {
    c.AddRecAngle(aID, {.NCar = 6, .NDec = 1, .Min = aMin, .Max = aMax}, [g = std::move(aGet)] { return OrFormFinite(g()); },
                  std::move(aSet), aEdit);
  };
  const auto length = [&](int aID, const char* aName, double aMin, double aMax, double& aVar) {
    c.AddRecReal(aID, {.NCar = 7, .NDec = 2, .Min = aMin, .Max = aMax}, aVar, edit(aName));
  };
  // The plane's tilt and azimuth, with the first orientation that the variant's lists read.
  const auto setTilt = [&p](double v) {
    p.InclPlR = v;
    p.UpdateVariables();
  };
  const auto setAzim = [&p](double v) {
    p.AzPlR = v;
    p.UpdateVariables();
  };
  angle(kOrTiltId, edit("tilt"), 0, 90, [&p] { return p.InclPlR; }, setTilt);
  angle(kOrAzimId, edit("azimuth"), -180, 180, [&p] { return p.AzPlR; }, setAzim);
  angle(kOrTiltId + 100, edit("rowsTilt"), 0, 90, [&p] { return p.InclPlR; }, setTilt);
  angle(kOrAzimId + 200, edit("rowsAzimuth"), -180, 180, [&p] { return p.AzPlR; }, setAzim);
  // The seasons: the summer tilt is the first orientation, the winter tilt the second, one azimuth for both.
  angle(kOrSummerTiltId, edit("summerTilt"), 0, 90, [&p] { return p.InclPlMulti[1]; }, [&p](double v) {
    p.InclPlMulti[1] = v;
    p.UpdateVariables();
  });
  angle(kOrWinterTiltId, edit("winterTilt"), 0, 90, [&p] { return p.InclPlMulti[2]; }, [&p](double v) { p.InclPlMulti[2] = v; });
  angle(kOrAzimId + 100, edit("seasonAzimuth"), -180, 180, [&p] { return p.AzimPlMulti[1]; }, [&p](double v) {
    p.AzimPlMulti[1] = v;
    p.UpdateVariables();
  });
  for (int m = 0; m < 12; ++m) AddRecBitCheckBox(c, kOrWinterMonth1Id + m, p.WinterMonths, m, fMonths[static_cast<size_t>(m)]);
  // Several orientations.
  AddRecIntVar(c, kOrNOrientId, 0, 8, p.NOrient, edit("nOrient"));
  for (int i = 1; i <= 8; ++i) {
    angle(kOrMultiTilt1Id + i - 1, fMultiTilts[static_cast<size_t>(i - 1)], 0, 90, [&p, i] { return p.InclPlMulti[static_cast<size_t>(i)]; }, [&p, i](double v) {
      p.InclPlMulti[static_cast<size_t>(i)] = v;
      p.UpdateVariables();
    });
    angle(kOrMultiAzim1Id + i - 1, fMultiAzims[static_cast<size_t>(i - 1)], -180, 180, [&p, i] { return p.AzimPlMulti[static_cast<size_t>(i)]; },
          [&p, i](double v) {
            p.AzimPlMulti[static_cast<size_t>(i)] = v;
            p.UpdateVariables();
          });
  }
  // The rows.
  length(kOrPitchId, "pitch", 0.1, 1000, p.Pitch);
  length(kOrWidthId, "width", 0.1, 100, p.LargCapt);
  length(kOrTopBandId, "topBand", 0, 10, p.LargHaut);
  length(kOrBottomBandId, "bottomBand", 0, 10, p.LargBas);
  AddRecIntVar(c, kOrNRowsId, 0, 10000, p.NSheds, edit("nRows"));
  // The trackers, through the plane's accessors of each type's own fields.
  angle(kOrAxisTiltId, edit("axisTilt"), 0, 80, [&p] { return p.GetAxisTilt(); }, [&p](double v) {
    p.SetAxisTilt(v);
    p.UpdateVariables();
  });
  angle(kOrAxisAzimId, edit("axisAzimuth"), -90, 90, [&p] { return p.AzimAxe; }, [&p](double v) { p.AzimAxe = v; });
  angle(kOrPlaneTiltId, edit("planeTilt"), 0, 90, [&p] { return p.GetPlaneTilt(); }, [&p](double v) { p.SetPlaneTilt(v); });
  angle(kOrPhiMinId, edit("phiMin"), -90, 0, [&p] { return p.GetTrackPhiMin(); }, [&p](double v) { p.SetTrackPhiMin(v); });
  angle(kOrPhiMaxId, edit("phiMax"), 0, 90, [&p] { return p.GetTrackPhiMax(); }, [&p](double v) { p.SetTrackPhiMax(v); });
  angle(kOrTiltMinId, edit("tiltMin"), -90, 90, [&p] { return p.GetTrackTiltMin(); }, [&p](double v) { p.SetTrackTiltMin(v); });
  angle(kOrTiltMaxId, edit("tiltMax"), -90, 90, [&p] { return p.GetTrackTiltMax(); }, [&p](double v) { p.SetTrackTiltMax(v); });
  angle(kOrAzimMinId, edit("azimMin"), -180, 180, [&p] { return p.GetTrackAzimMin(); }, [&p](double v) { p.SetTrackAzimMin(v); });
  angle(kOrAzimMaxId, edit("azimMax"), -180, 180, [&p] { return p.GetTrackAzimMax(); }, [&p](double v) { p.SetTrackAzimMax(v); });
  AddRecBitCheckBox(c, kOrBacktrackingId, p.Calcul, 10, fBacktracking);
  AddRecBitRadioButton(c, kOrLawAstroId, p.Calcul, 11, fLawAstro, tcoInvert);
  AddRecBitRadioButton(c, kOrLawOptimId, p.Calcul, 11, fLawOptim);
  // The stow position is held in degrees.
  c.AddRecBoolean(kOrWindStowId, p.UsesWindStow, fWindStow);
  c.AddRecReal(kOrWindStowSpeedId, {.NCar = 5, .NDec = 1, .Min = 0.0, .Max = 60.0}, p.WindStowTresh, edit("windStowSpeed"));
  c.AddRecReal(kOrWindStowPosId, {.NCar = 5, .NDec = 1, .Min = -90.0, .Max = 90.0}, p.WindStowPos, edit("windStowPosition"));
}

void TOrientationForm::OnExecute() {
  BindFields();
  TransferController().OnVariableChanged = [this] { Refresh(); };
  Refresh();
}

// The plane itself is a whole copy (KeepWholeCopy in the constructor); the scene's averaging is a flag outside it.
void TOrientationForm::SnapshotModel() {
  if (TShdScene* s = OrFormScene(fVariant)) fSceneAverageAtOpen = s->UsesOrientAverage();
}

void TOrientationForm::RevertModel() {
  TFormAnc::RevertModel();
  if (TShdScene* s = OrFormScene(fVariant)) s->SetOrientAverage(fSceneAverageAtOpen);
}

void TOrientationForm::OnAccepted() {
  fPlane.UpdateVariables();
  fChanged = fPlaneCopy.AtOpen() != nullptr && fPlane.IsEqual(*fPlaneCopy.AtOpen()) != 0;
  if (!fChanged) return;
  // The results of a run were those of the plane as it stood: they no longer answer for the variant.
  fPlane.SetSimulParEdited();
  if (fVariant != nullptr) fVariant->RAZFacteursDiffus();
}

void TOrientationForm::ShowLayout() {
  const TOrientLayout l = OrientLayoutOf(fPlane);
  // A tracker with backtracking shows its rows in the rows' group, under the tracker's.
  const bool rowsGroup = l.Page == tOrientPage::Rows || (l.Page == tOrientPage::Tracker && l.Has(ofPitch));
  for (size_t i = 0; i < fGroups.size(); ++i) {
    const auto page = static_cast<tOrientPage>(i);
    fGroups[i]->setVisible(page == l.Page || (page == tOrientPage::Rows && rowsGroup));
  }
  for (const TOrRow& r : fRows) {
    bool shown = (l.Fields & r.Field) != 0;
    // The rows' own tilt and azimuth belong to sheds and shields, not to the trackers' rows.
    if (r.Form == Group(tOrientPage::Rows)->layout() && (r.Field == ofTilt || r.Field == ofAzim))
      shown = l.Page == tOrientPage::Rows;
    SetRowVisible(r.Control, shown);
  }
  for (size_t i = 0; i < 8; ++i) {
    const bool shown = static_cast<int>(i) < fPlane.NOrient;
    SetControlsVisible({fMultiLabels[i], fMultiTilts[i], fMultiAzims[i]}, shown);
  }
  // Rows of trackers are drawn in their cross-section; a single tracker in its views, with the axis view of the
  // kinds that turn about one axis.
  fPlanView->setVisible(l.Drawing == 1);
  fPlanAxisView->setVisible(l.Drawing == 1 && l.Page == tOrientPage::Tracker && KindHasTrackPhi(fPlane.FieldType));
  fShedsView->setVisible(l.Drawing == 2);
  fTrackersView->setVisible(l.Drawing == 3);
  const bool plotted = l.Page == tOrientPage::Plane || l.Page == tOrientPage::Seasonal || l.Page == tOrientPage::Rows;
  if (fPlotsBox != nullptr) fPlotsBox->setVisible(plotted);
  fSunPathBtn->setEnabled(fPlane.Site() != nullptr || (fVariant != nullptr && fVariant->GetSiteEff() != nullptr));
  fOptimBtn->setVisible(l.Page == tOrientPage::Rows);
  fOptimBtn->setEnabled(fVariant != nullptr && fVariant->GetSiteEff() != nullptr);
  const TShdScene* scene = OrFormScene(fVariant);
  fFromSceneBtn->setVisible(fVariant != nullptr);
  fFromSceneBtn->setEnabled(scene != nullptr && scene->NFields() > 0);
  // The derived figures of the rows.
  const TRowFigures f = RowFiguresOf(fPlane);
  QStringList parts;
  if (l.Has(ofGCR)) parts << UiText("UiOrientGCR") + QStringLiteral(" %1 %").arg(f.GCR * 100, 0, 'f', 1);
  if (l.Has(ofLimitAngle))
    parts << UiText("UiOrientLimitAngle") + QStringLiteral(" %1°").arg(f.LimitAngle / kOrFormDeg, 0, 'f', 1);
  if (l.Has(ofBTLimit))
    parts << UiText("UiOrientBTStart") + QStringLiteral(" %1°").arg(std::fabs(f.BTStartAngle) / kOrFormDeg, 0, 'f', 1);
  fFigures->setText(parts.join(QStringLiteral(", ")));
  fFigures->setVisible(!parts.isEmpty());
}

void TOrientationForm::UpdateDrawings() {
  TOrientParams o;
  fPlane.ToOrientParams(fPlane.FieldType == ftMultiOrient ? 1 : 0, o);
  fPlan->SetOrient(o);
  fPlanAxis->SetOrient(o);
  fSheds->SetOrient(o);
  fTrackers->SetOrient(o);
  for (TOrientDrawView* v : {fPlanView, fPlanAxisView, fShedsView, fTrackersView})
    if (v->isVisible()) v->Redraw();
  if (fPlotsBox != nullptr && fPlotsBox->isVisible()) {
    for (TOrientationPlot* plot : {fTiltPlot.get(), fAzimPlot.get()}) {
      plot->SetOrient(o);
      plot->ActualTilt = o.InstTilt / kOrFormDeg;
      plot->ActualAzim = o.InstAzim / kOrFormDeg;
      plot->ActualFT();
    }
    // Both plots compute the same plane's year: the tilt plot's figures are told.
    const double ft = fTiltPlot->ActualFT();
    fPlaneFigures->setText(UiText("UiPsPlaneFiguresLoss")
                               .replace(QStringLiteral("{1}"), QString::number(ft, 'f', 2))
                               .replace(QStringLiteral("{2}"), QString::number(fTiltPlot->LossBelowOptimumPct(), 'f', 1))
                               .replace(QStringLiteral("{3}"), QString::number(fTiltPlot->GIncCapt, 'f', 0)));
    fTiltPlotView->Redraw();
    fAzimPlotView->Redraw();
  }
}

void TOrientationForm::UpdateChecks() {
  fCheck = OrientEntryCheck(fPlane);
  if (fCheck.IsEmpty() && fVariant != nullptr) {
    TVCalculCheckSource source(*fVariant);
    TVariantChecks checks(source);
    fCheck = checks.VerifEnIncid(eoDialog, ecNone);
    if (fCheck.ErrCode == ecNone) fCheck.Clear();
    TShdScene* scene = OrFormScene(fVariant);
    if (fCheck.IsEmpty() && scene != nullptr && scene->NFields() > 0) {
      // What the scene's fields describe, for the check of the trackers against it.
      std::string why;
      scene->SetPlanOmbrage(why);
      if (fPlane.IsTracking()) fCheck = scene->VerifTrackingParams(eoDialog, ecNone);
      if (fCheck.IsEmpty()) fCheck = scene->VerifFieldsOrientation(eoParam1, ecNone);
    }
  }
  fMessage->setText(QString::fromStdString(fCheck.EMessage));
  fMessage->setStyleSheet(fCheck.IsEmpty() ? QString()
                                           : QStringLiteral("QLabel { color: %1; background: #DEE8F8; }")
                                                 .arg(OrFormColor(fCheck)));
  ButtonRow()->OkButton()->setEnabled(fCheck.IsEmpty() || GetErrorSeverity(fCheck.ErrCode) <= esWarning);
}

void TOrientationForm::Refresh() {
  ShowLayout();
  UpdateChecks();
  TransferController().StoreVariables();
  UpdateDrawings();
}

void TOrientationForm::OnShadingGraph() {
  if (TransferController().RestoreVariables() != 0) return;
  TOrientParams o;
  fPlane.ToOrientParams(fPlane.FieldType == ftMultiOrient ? 1 : 0, o);
  const TGeoSite* site = fVariant != nullptr ? fVariant->GetSiteEff() : fPlane.Site();
  if (site == nullptr) return;
  OpenShadingGraph(this, o, *site, fVariant);
}

void TOrientationForm::OnOptimisation() {
  if (TransferController().RestoreVariables() != 0 || fVariant == nullptr || fVariant->GetSiteEff() == nullptr) return;
  TOrientParams o;
  fPlane.ToOrientParams(0, o);
  OpenShedsOptimisation(this, o, *fVariant->GetSiteEff());
}

void TOrientationForm::OnFromScene() {
  TShdScene* scene = OrFormScene(fVariant);
  if (scene == nullptr) return;
  // The scene's fields averaged into the orientations they are close to, then written into the plane.
  scene->EnableOrientAverage();
  scene->Transfer_To_EnIncidente(fPlane);
  // The scene may give a type the list did not offer (the heterogeneous planes).
  if (fFieldType->findData(static_cast<int>(fPlane.FieldType)) < 0) {
    fKinds.push_back(fPlane.FieldType);
    fFieldType->addItem(QString::fromStdString(FieldTypeText(fPlane.FieldType)), static_cast<int>(fPlane.FieldType));
  }
  Refresh();
}

}  // namespace tarvik::ui
