#include "ui/userneeds/water_use_form.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "base/objects/hydraulic_circuit.h"
#include "components/converters/converter_plot_data.h"
#include "components/pumping/pump.h"
#include "base/objects/obj_pv_types.h"
#include "plot/content/curve_set_plot.h"
#include "plot/editing/pumping_circuit_plot.h"
#include "plot/engine/plot_axis.h"
#include "plot/needs/needs_plots.h"
#include "plot/simulation/simul_plot_paint.h"
#include "project/array/main_array.h"
#include "project/needs/needs_plot_data.h"
#include "project/needs/user_needs.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_check_source.h"
#include "project/variant_checks/variant_checks.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/orientation_views.h"
#include "ui/userneeds/needs_widgets.h"
#include "ui/userneeds/pipe_definition_form.h"
#include "ui/userneeds/user_needs_rules.h"
#include "ui/userneeds/water_circuit_rules.h"
#include "util/tags/enum_labels.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

tUsesModul WaterModulOf(int aIdx) { return aIdx == 2 ? umSeasonal : aIdx == 3 ? umMonthly : umYearly; }
int WaterIdxOf(tUsesModul aModul) { return aModul == umSeasonal ? 2 : aModul == umMonthly ? 3 : 1; }

// A check's message, then a blank line and what to do about it (or where it stands).
QString RecordMessage(const tErrorRec& aRec) {
  QString text = QString::fromStdString(aRec.EMessage);
  const std::string& more = !aRec.EAdvice.empty() ? aRec.EAdvice : aRec.EContext;
  if (!more.empty()) text += QStringLiteral("\n\n") + QString::fromStdString(more);
  return text;
}

// The tank's altitude edit: where the pipe enters over the top, or, fed from below its level, the tank's bottom.
QString FeedAltitudeLabel(bool aBottomFeed) {
  return UiText(aBottomFeed ? "BottomAltitude" : "FeedingAltitude", toCapital);
}

// The source's first level: a well's static level, or the water's level of a lake or a river.
QString StaticLevelLabel(bool aWell) { return UiText(aWell ? "StaticLevel" : "WaterLevel", toCapital); }

}  // namespace

TPumpLayoutView::TPumpLayoutView(QWidget* aParent) : QWidget(aParent) {
  setObjectName(QStringLiteral("layoutPicture"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setMinimumSize(sizeHint());
}

void TPumpLayoutView::SetKind(tPumpPicture aKind) {
  if (aKind == fKind) return;
  fKind = aKind;
  update();
}

void TPumpLayoutView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);
  if (fKind == tPumpPicture::ppNone) return;
  // Drawn on a 200 x 120 sheet, the ground at a height of 50.
  p.scale(width() / 200.0, height() / 120.0);
  const QColor water(60, 140, 220), earth(217, 196, 154), air(225, 225, 225), pumpColor(192, 48, 48);
  const QPen outline(QColor(64, 64, 64), 1.2), pipe(QColor(64, 64, 64), 2.2);
  constexpr double g = 50;
  p.fillRect(QRectF(0, g, 200, 70), earth);
  p.setPen(QPen(QColor(120, 90, 50), 1.5));
  p.drawLine(QPointF(0, g), QPointF(200, g));
  auto box = [&p, &outline](const QRectF& aRect, const QColor& aFill) {
    p.setPen(outline);
    p.setBrush(aFill);
    p.drawRect(aRect);
  };
  auto line = [&p, &pipe](std::initializer_list<QPointF> aPoints) {
    p.setPen(pipe);
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    const QPointF* first = aPoints.begin();
    path.moveTo(*first);
    for (const QPointF* q = first + 1; q != aPoints.end(); ++q) path.lineTo(*q);
    p.drawPath(path);
  };
  // The water's way in, an arrow at aTip pointing down (aDown) or up.
  auto arrow = [&p](QPointF aTip, bool aDown) {
    const double d = aDown ? -5 : 5;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 64, 64));
    p.drawPolygon(QPolygonF({aTip, aTip + QPointF(-3.5, d), aTip + QPointF(3.5, d)}));
  };
  // Where the pump's pipe leaves the source, above the ground.
  QPointF out;
  if (fKind == tPumpPicture::ppWellUp || fKind == tPumpPicture::ppWellBottom) {
    // A borehole, its water below the static level, the pump submerged at its foot.
    box(QRectF(30, g, 14, 64), Qt::white);
    p.fillRect(QRectF(30.6, 75, 12.8, 38.4), water);
    box(QRectF(33, 100, 8, 10), pumpColor);
    line({QPointF(37, 100), QPointF(37, g - 6)});
    out = QPointF(37, g - 6);
  } else {
    // A lake or a cistern dug in the ground, the water a little under its edge, a surface pump on the bank.
    const bool lake = fKind != tPumpPicture::ppPressure;
    p.setPen(Qt::NoPen);
    if (lake) {
      p.setBrush(Qt::white);
      p.drawPolygon(QPolygonF({QPointF(10, g), QPointF(12, g + 4), QPointF(72, g + 4), QPointF(74, g)}));
      p.setBrush(water);
      p.drawPolygon(QPolygonF({QPointF(12, g + 4), QPointF(24, g + 24), QPointF(60, g + 24), QPointF(72, g + 4)}));
    } else {
      box(QRectF(20, g, 40, 28), Qt::white);
      p.fillRect(QRectF(20.6, g + 8, 38.8, 19.4), water);
    }
    box(QRectF(80, g - 12, 12, 10), pumpColor);
    line({QPointF(80, g - 7), QPointF(44, g - 7), QPointF(44, g + 18)});
    out = QPointF(92, g - 7);
  }
  if (fKind == tPumpPicture::ppPressure) {
    // A vessel whose air cushion above the water keeps the pressure, fed from below, its outlet on the side.
    p.setPen(outline);
    p.setBrush(air);
    p.drawRoundedRect(QRectF(132, 6, 28, g - 6), 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(water);
    p.drawRoundedRect(QRectF(132.6, 24, 26.8, g - 24.6), 9, 9);
    p.fillRect(QRectF(132.6, 24, 26.8, 10), water);
    line({out, QPointF(120, out.y()), QPointF(120, g + 7), QPointF(146, g + 7), QPointF(146, g)});
    arrow(QPointF(146, g - 2), false);
    line({QPointF(160, 38), QPointF(188, 38), QPointF(188, 44)});
    return;
  }
  // The storage tank on its stand, its outlet to the users; filled over its top or from below its level.
  box(QRectF(140, 8, 40, 26), Qt::white);
  p.fillRect(QRectF(140.6, 16, 38.8, 17.4), water);
  p.setPen(outline);
  p.drawLine(QPointF(144, 34), QPointF(144, g));
  p.drawLine(QPointF(176, 34), QPointF(176, g));
  line({QPointF(180, 30), QPointF(194, 30), QPointF(194, 40)});
  const bool below = fKind == tPumpPicture::ppWellBottom || fKind == tPumpPicture::ppLakeBottom;
  if (below) {
    line({out, QPointF(out.x(), 42), QPointF(160, 42), QPointF(160, 34)});
    arrow(QPointF(160, 30), false);
  } else {
    line({out, QPointF(out.x(), 3), QPointF(160, 3), QPointF(160, 10)});
    arrow(QPointF(160, 15), true);
  }
}

TWaterUseForm::TWaterUseForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("WaterUseForm")) {
  setObjectName(QStringLiteral("WaterUseForm"));
  // The opening gives the needs their water profile and a circuit, so Cancel gives both back whole.
  fNeedsCopy = &KeepWholeCopy(fNeeds);
  fSystemCopy = &KeepWholeCopy(fSystem);
  auto* layout = new QVBoxLayout(this);
  fComment = NeedsCommentRow(*this, layout);
  fComment->setObjectName(QStringLiteral("edtComment"));
  fPages = new QTabWidget(this);
  fCircuitTab = new QWidget(fPages);
  fCircuitTab->setObjectName(QStringLiteral("PumpingCircuitTab"));
  fNeedsTab = new QWidget(fPages);
  fNeedsTab->setObjectName(QStringLiteral("NeedsAndHeadTab"));
  fPages->addTab(fCircuitTab, QString());
  fPages->addTab(fNeedsTab, QString());
  layout->addWidget(fPages, 1);
  BuildCircuit();
  BuildNeeds();
  BuildMonthlyPage(0);
  BuildMonthlyPage(1);
  auto* bottom = new QHBoxLayout;
  fModelGroup = NeedsModelGroup(this, "grpModel", fLoadBtn, &fSaveBtn);
  fLoadBtn->setObjectName(QStringLiteral("btnModelLoad"));
  fSaveBtn->setObjectName(QStringLiteral("btnModelSave"));
  bottom->addWidget(fModelGroup);
  bottom->addStretch(1);
  fButtons = AddButtonRow(bottom, brOKCancel);
  layout->addLayout(bottom);
  connect(fLoadBtn, &QPushButton::clicked, this, [this] { OnLoadModel(); });
  connect(fSaveBtn, &QPushButton::clicked, this, [this] { OnSaveModel(); });
  WatchPageControl(fPages);
  connect(fPages, &QTabWidget::currentChanged, this, [this](int aIndex) { OnPageChanged(aIndex); });
  SetHelpScreen(kWaterUseHelpTopic);
  ChooseModel = [this](std::unique_ptr<TObjPV>& bObj) { return ChooseSavedNeedsModel(this, bObj, Tell); };
  SaveModel = [this](TUserNeeds& bNeeds) {
    return SaveObjPVDialog(bNeeds, this, 147, UiText("SaveUsersNeedsAs", toCapital) + QStringLiteral(" ..."),
                           QString::fromStdString(ObjPVTypeDir(pvLoad)));
  };
  Tell = [this](const QString& aCaption, const QString& aText) { QMessageBox::warning(this, aCaption, aText); };
  Ask = [this](const QString& aText) {
    return QMessageBox::question(this, UiText("Warning", toCapital), aText) == QMessageBox::Yes;
  };
  RunPipe = [this](TPipe& bPipe) {
    TPipeDefinitionForm dlg(this);
    return dlg.Execute(bPipe, kCustomPipeNumber);
  };
}

// The circuit's pane is a child widget, freed after the plot it shows: it lets go of it first.
TWaterUseForm::~TWaterUseForm() { fCircuitPane->SetPlot(nullptr); }

QLineEdit* TWaterUseForm::NewEdit(QWidget* aParent, int aID, const char* aName) {
  QLineEdit* e = NeedsNumberEdit(aParent, QLatin1String(aName), "000000000");
  fEdits[aID] = e;
  return e;
}

QLineEdit* TWaterUseForm::Edit(int aID) const {
  const auto it = fEdits.find(aID);
  return it != fEdits.end() ? it->second : nullptr;
}

void TWaterUseForm::BuildCircuit() {
  auto* v = new QVBoxLayout(fCircuitTab);
  auto* top = new QHBoxLayout;
  fLayoutLabel = new QLabel(fCircuitTab);
  fLayout = new QComboBox(fCircuitTab);
  fLayout->setObjectName(QStringLiteral("cbbSystType"));
  fLayoutLabel->setObjectName(QStringLiteral("lblSystType"));
  top->addWidget(fLayoutLabel);
  top->addWidget(fLayout, 1);
  fLayoutPicture = new TPumpLayoutView(fCircuitTab);
  top->addWidget(fLayoutPicture);
  v->addLayout(top);
  // A "?" at the end of a group's last row.
  auto helpRow = [](QWidget* aFirst, QToolButton* aHelp) {
    auto* h = new QHBoxLayout;
    if (aFirst != nullptr) h->addWidget(aFirst);
    h->addStretch(1);
    h->addWidget(aHelp);
    return h;
  };
  // A row of the circuit: caption, edit and unit (a unit the user switches the dialog writes: TRowUnit::Later()).
  auto row = [this](QFormLayout* aForm, QWidget* aParent, int aID, const char* aKey, const TRowUnit& aUnit,
                    const char* aName) {
    QLineEdit* e = AddRow(aForm, {aKey, toCapital}, NewEdit(aParent, aID, aName), aUnit, QLatin1String(aName));
    fLabels[aID] = RowCaption(e);
    return e;
  };
  auto* groups = new QHBoxLayout;
  fWellGroup = new QGroupBox(fCircuitTab);
  fWellGroup->setObjectName(QStringLiteral("WellCaractGroupB"));
  auto* well = new QFormLayout(fWellGroup);
  // A lake's levels say, beside their edits, from where they count and what bounds them.
  auto noteRow = [this, row](QFormLayout* aForm, QWidget* aParent, int aID, const char* aKey, const char* aName,
                             QLabel*& bNote, const char* aNoteName) {
    QLineEdit* e = row(aForm, aParent, aID, aKey, uim, aName);
    bNote = new QLabel(aParent);
    bNote->setObjectName(QLatin1String(aNoteName));
    // The note wraps rather than narrow the value.
    bNote->setWordWrap(true);
    e->setMinimumWidth(e->maximumWidth());
    // The note, after the unit, takes the room the row's stretch held.
    int r = -1;
    QFormLayout::ItemRole role{};
    aForm->getWidgetPosition(fLabels[aID], &r, &role);
    auto* field = static_cast<QBoxLayout*>(aForm->itemAt(r, QFormLayout::FieldRole)->layout());
    delete field->takeAt(field->count() - 1);
    field->addWidget(bNote, 1);
  };
  noteRow(well, fWellGroup, kWuStaticId, "StaticLevel", "StaticDepthEdit", fGroundNote, "withRespectToGround");
  row(well, fWellGroup, kWuDrawDownId, "SpecificDrawdown", TRowUnit::Later(), "SpecDrawDownEdit");
  row(well, fWellGroup, kWuMaxFlowId, "MaxFlowrate", TRowUnit::Later(), "MaxFlowREdit");
  row(well, fWellGroup, kWuLowerLevelId, "LowerDynamicLevel", uim, "LowerDynLevelEdit");
  noteRow(well, fWellGroup, kWuPumpDepthId, "PumpLevel", "PumpDepthEdit", fNotHigherNote, "cannotBeHigherThan");
  row(well, fWellGroup, kWuDiameterId, "BoreholeDiameter", uicm, "HoleDiameterEdit");
  // The source's help follows the layout: a well's, a lake's or a pressure vessel's.
  auto* sourceHelp = new QToolButton(fWellGroup);
  sourceHelp->setObjectName(QStringLiteral("btnWellHelp"));
  sourceHelp->setText(QStringLiteral("?"));
  connect(sourceHelp, &QToolButton::clicked, this,
          [this] { WHelp(PumpSourceHelpTopic(fSystem != nullptr ? fSystem->PmpSystLayout : plWell)); });
  fHelpButtons[kWaterWellHelpTopic] = sourceHelp;
  well->addRow(helpRow(nullptr, sourceHelp));
  groups->addWidget(fWellGroup);
  fVesselGroup = new QGroupBox(fCircuitTab);
  fVesselGroup->setObjectName(QStringLiteral("grpPressuriz"));
  auto* vessel = new QFormLayout(fVesselGroup);
  row(vessel, fVesselGroup, kWuMaxPressureId, "MaximumPressure", uibar, "edtMaxPressure");
  row(vessel, fVesselGroup, kWuVolAtMaxId, "AirVolumeAtMaxPressure", uim3, "edtAirVolAtMaxPr");
  row(vessel, fVesselGroup, kWuMinPressureId, "MinimumPressure", uibar, "edtMinPressure");
  row(vessel, fVesselGroup, kWuVolAtMinId, "AirVolumeAtMinPressure", uim3, "edtAirVolAtMinPr");
  fAspirEdit = AddRow(vessel, {"PumpingAspirLevel", toCapital},
                      NeedsNumberEdit(fVesselGroup, QStringLiteral("edtPumpingAspirLevel"), "000000000"), uim,
                      QStringLiteral("edtPumpingAspirLevel"));
  fAspirLabel = RowCaption(fAspirEdit);
  fHelpButtons[kWaterPressureHelpTopic] =
      ComponentHelpButton(fVesselGroup, *this, kWaterPressureHelpTopic, "btnPressurizHelpBtn");
  vessel->addRow(helpRow(nullptr, fHelpButtons[kWaterPressureHelpTopic]));
  groups->addWidget(fVesselGroup);
  fTankGroup = new QGroupBox(fCircuitTab);
  fTankGroup->setObjectName(QStringLiteral("grpStorageTank"));
  auto* tank = new QFormLayout(fTankGroup);
  row(tank, fTankGroup, kWuTankVolumeId, "Volume", uim3, "edtTankVolume");
  row(tank, fTankGroup, kWuTankDiameterId, "Diameter", uim, "edtTankDiameter");
  row(tank, fTankGroup, kWuTankHeightId, "WaterFullHeight", uim, "edtTankHeight");
  // Its caption follows where the pipe enters (RefreshCircuit).
  row(tank, fTankGroup, kWuFeedingId, "FeedingAltitude", uim, "edtFeedingAlt");
  fLabels[kWuFeedingId]->setObjectName(QStringLiteral("lblFeedingAlt"));
  fBottomFeed = new QCheckBox(fTankGroup);
  fBottomFeed->setObjectName(QStringLiteral("chkBottomAlim"));
  fHelpButtons[kWaterTankHelpTopic] = ComponentHelpButton(fTankGroup, *this, kWaterTankHelpTopic, "btnTankHelp");
  tank->addRow(helpRow(fBottomFeed, fHelpButtons[kWaterTankHelpTopic]));
  groups->addWidget(fTankGroup);
  fCircuitPlot = std::make_unique<TPumpingCircuitPlot>();
  fCircuitPlot->ScaleUpDownBits = 3;  // the upper ends of X and Y
  fCircuitPane = new TComponentPlotPane(fCircuitTab, fCircuitPlot.get());
  fCircuitPane->setObjectName(QStringLiteral("imgHeadPlot"));
  fCircuitPane->Scaled = [this] {
    const std::array<TPlotAxe*, 2> axes{fCircuitPlot->AxeX, fCircuitPlot->AxeY};
    for (size_t i = 0; i < 2; ++i) fCircuitScale[i] = {true, axes[i]->ValLow, axes[i]->ValUp};
    RefreshCircuitPlot();
  };
  v->addLayout(groups);
  fPipeGroup = new QGroupBox(fCircuitTab);
  fPipeGroup->setObjectName(QStringLiteral("grpHydrCircuit"));
  auto* pipe = new QFormLayout(fPipeGroup);
  fPipe = new QComboBox(fPipeGroup);
  fPipe->setObjectName(QStringLiteral("cbbPipeChoice"));
  fPipe->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fPipe->setMinimumContentsLength(14);  // "DN40 (1\"1/2)" and the like
  AddRow(pipe, {"PipeChoice", toCapital}, fPipe, {}, QStringLiteral("cbbPipeChoice"));
  fLabels[kWuPipeId] = RowCaption(fPipe);
  row(pipe, fPipeGroup, kWuPipeLengthId, "PipingLength", uim, "edtPipeLength");
  {
    // The elbows counted one by one with the arrows beside their edit (the two halves of its up-down).
    auto* l = new QLabel(fPipeGroup);
    SetCaption(l, {"NumberOfElbows", toCapital});
    fLabels[kWuElbowsId] = l;
    QLineEdit* e = NewEdit(fPipeGroup, kWuElbowsId, "edtNbElbows");
    l->setBuddy(e);
    fElbowsUp = new QToolButton(fPipeGroup);
    fElbowsUp->setObjectName(QStringLiteral("udNbElbowsUp"));
    fElbowsUp->setArrowType(Qt::UpArrow);
    fElbowsDown = new QToolButton(fPipeGroup);
    fElbowsDown->setObjectName(QStringLiteral("udNbElbowsDown"));
    fElbowsDown->setArrowType(Qt::DownArrow);
    auto* h = new QHBoxLayout;
    h->addWidget(e);
    h->addWidget(fElbowsUp);
    h->addWidget(fElbowsDown);
    h->addStretch(1);
    pipe->addRow(l, h);
  }
  row(pipe, fPipeGroup, kWuFrictionId, "OtherFrictionLosses", {}, "edtFrictionLoss");
  fCustomPipeBtn = new QPushButton(fPipeGroup);
  fCustomPipeBtn->setObjectName(QStringLiteral("btnCustomizedPipe"));
  fHelpButtons[kWaterFrictionHelpTopic] =
      ComponentHelpButton(fPipeGroup, *this, kWaterFrictionHelpTopic, "btnFrictionLossHelp");
  pipe->addRow(helpRow(fCustomPipeBtn, fHelpButtons[kWaterFrictionHelpTopic]));
  connect(fCustomPipeBtn, &QPushButton::clicked, this, [this] { OnCustomPipe(); });
  // The pipe beside the curve it shapes.
  auto* lower = new QHBoxLayout;
  lower->addWidget(fPipeGroup, 0, Qt::AlignTop);
  lower->addWidget(fCircuitPane, 1);
  v->addLayout(lower, 1);
  fWarningPanel = NeedsMessagePanel(fCircuitTab, "HydroWarningPanel", {{&fWarning, "HydroWarningLabel"}});
  v->addWidget(fWarningPanel);
  v->addStretch(1);
}

void TWaterUseForm::BuildNeeds() {
  auto* v = new QVBoxLayout(fNeedsTab);
  // The controls' names of the needs' group and of the head's.
  struct TGroupNames {
    const char* Group;
    std::array<const char*, 4> Moduls;  // 1..3: yearly, seasonal, monthly
    const char *YearGroup, *YearEdit, *YearUnit, *Seasons;
    std::array<const char*, 4> SeasonEdits;  // summer, autumn, winter, spring
    const char* MonthlyBtn;
  };
  static constexpr std::array<TGroupNames, 2> kGroupNames{
      TGroupNames{"grpWaterNeeds",
                  {"", "rbYearlyWaterNeeds", "rbSeasonalWaterNeed", "rbMonthlyWaterNeeds"},
                  "grpYearFlowR",
                  "edtYearFlowR",
                  "lblYearFlowR_U",
                  "grpSeasonFlowR",
                  {"edtSummerFlowR", "edtAutumnFlowR", "edtWinterFlowR", "edtSpringFlowR"},
                  "btnMonthlyFlowR"},
      TGroupNames{"grpHeadVariations",
                  {"", "rbYearHead", "rbSeasonalHead", "rbMonthlyHead"},
                  "grpYearHead",
                  "edtYearHead",
                  "lblYearHead_U",
                  "grpSeasonHead",
                  {"edtSummerHead", "edtAutumnHead", "edtWinterHead", "edtSpringHead"},
                  "btnMonthHead"}};
  auto group = [this, v](QGroupBox*& bGroup, std::array<QRadioButton*, 4>& bModuls, int aYearId, int aSeason1Id,
                         size_t aK, int aHelpTopic) {
    const TGroupNames& names = kGroupNames[aK];
    bGroup = new QGroupBox(fNeedsTab);
    bGroup->setObjectName(QLatin1String(names.Group));
    auto* outer = new QVBoxLayout(bGroup);
    auto* moduls = new QHBoxLayout;
    outer->addLayout(moduls);
    auto* g = new QGridLayout;
    outer->addLayout(g);
    for (int k = 1; k <= 3; ++k) {
      bModuls[static_cast<size_t>(k)] = new QRadioButton(bGroup);
      bModuls[static_cast<size_t>(k)]->setObjectName(QLatin1String(names.Moduls[static_cast<size_t>(k)]));
      moduls->addWidget(bModuls[static_cast<size_t>(k)]);
    }
    moduls->addStretch(1);
    fHelpButtons[aHelpTopic] = ComponentHelpButton(bGroup, *this, aHelpTopic,
                                                   aHelpTopic == kWaterNeedsHelpTopic ? "btnWaterNeedsHelp" : "btnHeadHelp");
    moduls->addWidget(fHelpButtons[aHelpTopic]);
    fYearCaptions[aK] = new QLabel(bGroup);
    // The year's row stands where its group would be: its caption, which reads as the group's title, takes its name.
    fYearCaptions[aK]->setObjectName(QLatin1String(names.YearGroup));
    QLineEdit* year = NewEdit(bGroup, aYearId, names.YearEdit);
    fYearCaptions[aK]->setBuddy(year);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(fYearCaptions[aK]);
    yearRow->addWidget(year);
    fYearUnits[aK] = new QLabel(bGroup);
    fYearUnits[aK]->setObjectName(QLatin1String(names.YearUnit));
    yearRow->addWidget(fYearUnits[aK]);
    yearRow->addStretch(1);
    g->addLayout(yearRow, 0, 0, 1, 4);
    // The seasons each under its name (summer, autumn, winter, spring), in a group that names their unit.
    QGroupBox*& seasons = fSeasonGroups[aK];
    seasons = new QGroupBox(bGroup);
    seasons->setObjectName(QLatin1String(names.Seasons));
    auto* sg = new QGridLayout(seasons);
    for (int s = 0; s < 4; ++s) {
      QLineEdit* e = NewEdit(seasons, aSeason1Id + s, names.SeasonEdits[static_cast<size_t>(s)]);
      QLabel*& name = fSeasonLabels[aK][static_cast<size_t>(s)];
      name = new QLabel(seasons);
      name->setBuddy(e);
      sg->addWidget(name, 0, s, Qt::AlignLeft);
      sg->addWidget(e, 1, s, Qt::AlignLeft);
    }
    g->addWidget(seasons, 1, 0, 1, 4, Qt::AlignLeft);
    // Monthly values are given on their own page.
    fMonthBtns[aK] = new QPushButton(bGroup);
    fMonthBtns[aK]->setObjectName(QLatin1String(names.MonthlyBtn));
    g->addWidget(fMonthBtns[aK], 3, 0, 1, 2, Qt::AlignLeft);
    connect(fMonthBtns[aK], &QPushButton::clicked, this, [this, aK] {
      if (TransferController().RestoreVariables() != 0) return;
      fPages->setCurrentWidget(fMonthTabs[aK]);
    });
    v->addWidget(bGroup);
  };
  group(fFlowGroup, fFlowModuls, kWuFlowYearId, kWuFlowSeason1Id, 0, kWaterNeedsHelpTopic);
  group(fHeadGroup, fHeadModuls, kWuHeadYearId, kWuHeadSeason1Id, 1, kWaterHeadHelpTopic);
  fPressureGroup = new QWidget(fHeadGroup);
  fPressureGroup->setObjectName(QStringLiteral("grpPressurHead"));
  auto* pressure = new QHBoxLayout(fPressureGroup);
  pressure->setContentsMargins(0, 0, 0, 0);
  fPressureCaption = new QLabel(fPressureGroup);
  fPressureCaption->setObjectName(QStringLiteral("pressureCaption"));
  pressure->addWidget(fPressureCaption);
  fPressureMin = new QLabel(fPressureGroup);
  fPressureMin->setObjectName(QStringLiteral("lblPressurMin"));
  fPressureMax = new QLabel(fPressureGroup);
  fPressureMax->setObjectName(QStringLiteral("lblPressurMax"));
  pressure->addWidget(fPressureMin);
  pressure->addWidget(fPressureMax);
  pressure->addStretch(1);
  static_cast<QVBoxLayout*>(fHeadGroup->layout())->addWidget(fPressureGroup);
  fAddedGroup = new QGroupBox(fNeedsTab);
  fAddedGroup->setObjectName(QStringLiteral("addedHeads"));
  auto* added = new QFormLayout(fAddedGroup);
  auto addedRow = [this, added](QLabel*& bLabel, QLabel*& bValue, const char* aName) {
    bLabel = new QLabel(fAddedGroup);
    bLabel->setObjectName(QLatin1String(aName) + QStringLiteral("Label"));
    bValue = new QLabel(fAddedGroup);
    bValue->setObjectName(QLatin1String(aName) + QStringLiteral("VLabel"));
    added->addRow(bLabel, bValue);
  };
  addedRow(fFeedingLabel, fFeedingValue, "FeedingAlt");
  fAtFlowLabel = new QLabel(fAddedGroup);
  fAtFlowLabel->setObjectName(QStringLiteral("AtFlowRVLabel"));
  // The pipes' and the drawdown's heads grow with the flow: under their caption, the flow they are given at.
  fDynamicLabel = new QLabel(fAddedGroup);
  fDynamicLabel->setObjectName(QStringLiteral("dynamicHeads"));
  added->addRow(fDynamicLabel, fAtFlowLabel);
  addedRow(fPipesLabel, fPipesValue, "PipesHead");
  addedRow(fDrawdownLabel, fDrawdownValue, "Drawdown");
  v->addWidget(fAddedGroup);
  auto* row = new QHBoxLayout;
  fUnitsGroup = new QGroupBox(fNeedsTab);
  fUnitsGroup->setObjectName(QStringLiteral("grpHydroUnits"));
  auto* units = new QFormLayout(fUnitsGroup);
  fFlowRUnitsLabel = new QLabel(fUnitsGroup);
  fFlowRUnits = new QComboBox(fUnitsGroup);
  fFlowRUnits->setObjectName(QStringLiteral("cbbFlowRUnits"));
  fFlowRUnitsLabel->setBuddy(fFlowRUnits);
  units->addRow(fFlowRUnitsLabel, fFlowRUnits);
  fHeadUnitsLabel = new QLabel(fUnitsGroup);
  fHeadUnits = new QComboBox(fUnitsGroup);
  fHeadUnits->setObjectName(QStringLiteral("cbbHeadUnits"));
  fHeadUnitsLabel->setBuddy(fHeadUnits);
  units->addRow(fHeadUnitsLabel, fHeadUnits);
  row->addWidget(fUnitsGroup, 0, Qt::AlignTop);
  fSummaryGroup = new QGroupBox(fNeedsTab);
  fSummaryGroup->setObjectName(QStringLiteral("grpYearSummary"));
  auto* summary = new QFormLayout(fSummaryGroup);
  static constexpr std::array<const char*, 5> kSummaryNames{"lblWaterNeedsAver_V", "lblYearlyWaterNeeds_V",
                                                            "lblHydroEnergy_V", "lblPVNeedsEnergy_V",
                                                            "lblYearlyHeadAver_V"};
  for (size_t k = 0; k < fSummaryValues.size(); ++k) {
    fSummaryLabels[k] = new QLabel(fSummaryGroup);
    fSummaryValues[k] = new QLabel(fSummaryGroup);
    fSummaryValues[k]->setObjectName(QLatin1String(kSummaryNames[k]));
    summary->addRow(fSummaryLabels[k], fSummaryValues[k]);
  }
  row->addWidget(fSummaryGroup, 1);
  v->addLayout(row);
  fNeedsWarningPanel = NeedsMessagePanel(fNeedsTab, "pnlWarning", {{&fNeedsWarning, "lblWarning"}});
  v->addWidget(fNeedsWarningPanel);
  v->addStretch(1);
}

void TWaterUseForm::BuildMonthlyPage(size_t aK) {
  const bool head = aK == 1;
  fMonthTabs[aK] = new QWidget(fPages);
  fMonthTabs[aK]->setObjectName(QLatin1String(head ? "MonthlyHeadTab" : "MonthlyNeedsTab"));
  fPages->addTab(fMonthTabs[aK], QString());
  const char* part = head ? "Head" : "Needs";  // the months' edits: edtJanuaryNeeds, edtJanuaryHead ...
  static constexpr std::array<const char*, 12> kMonths{"January", "February", "March",     "April",   "May",      "June",
                                                       "July",    "August",   "September", "October", "November", "December"};
  auto* row = new QHBoxLayout(fMonthTabs[aK]);
  fMonthGroups[aK] = new QGroupBox(fMonthTabs[aK]);
  fMonthGroups[aK]->setObjectName(QLatin1String(head ? "grpHeadMonthly" : "grpMonthValues"));
  auto* grid = new QGridLayout(fMonthGroups[aK]);
  const int month1Id = head ? kWuHeadMonth1Id : kWuFlowMonth1Id;
  for (int m = 0; m < 12; ++m) {
    const auto k = static_cast<size_t>(m);
    fMonthNames[aK][k] = new QLabel(fMonthGroups[aK]);
    QLineEdit* e = NewEdit(fMonthGroups[aK], month1Id + m, (std::string("edt") + kMonths[k] + part).c_str());
    e->setMinimumWidth(e->maximumWidth());  // the plot beside takes the room, never the digits
    fMonthNames[aK][k]->setBuddy(e);
    fMonthUnitLabels[aK][k] = new QLabel(fMonthGroups[aK]);
    grid->addWidget(fMonthNames[aK][k], m, 0);
    grid->addWidget(e, m, 1);
    grid->addWidget(fMonthUnitLabels[aK][k], m, 2);
  }
  // The twelve months' own unit, their mean and, for the volumes, the year's.
  fMonthUnits[aK] = new QComboBox(fMonthGroups[aK]);
  fMonthUnits[aK]->setObjectName(QLatin1String(head ? "cbbMonthlyHeadsUnits" : "cbbMonthlyFlowRUnits"));
  grid->addWidget(fMonthUnits[aK], 12, 0, 1, 3);
  fMonthAverageLabels[aK] = new QLabel(fMonthGroups[aK]);
  fMonthAverages[aK] = new QLabel(fMonthGroups[aK]);
  fMonthAverages[aK]->setObjectName(QLatin1String(head ? "lblAverageHead_V" : "lblAverageNeeds_V"));
  grid->addWidget(fMonthAverageLabels[aK], 13, 0);
  grid->addWidget(fMonthAverages[aK], 13, 1, 1, 2);
  if (!head) {
    fMonthYearSumLabel = new QLabel(fMonthGroups[aK]);
    fMonthYearSum = new QLabel(fMonthGroups[aK]);
    fMonthYearSum->setObjectName(QStringLiteral("lblYearSumNeeds_V"));
    grid->addWidget(fMonthYearSumLabel, 14, 0);
    grid->addWidget(fMonthYearSum, 14, 1, 1, 2);
  }
  grid->setRowStretch(15, 1);
  row->addWidget(fMonthGroups[aK]);
  auto* side = new QVBoxLayout;
  // The months' bars on the standard curve plot, their values again as points (in red, see RefreshMonthly).
  fMonthPlots[aK] = std::make_unique<TContentStandardPlot>(TCurveSetContent{});
  fMonthPlots[aK]->RayonPt = 0.6;
  auto* view = new TOrientDrawView(fMonthTabs[aK], *fMonthPlots[aK]);
  view->setObjectName(QLatin1String(head ? "imgMonthlyHead" : "imgMonthlyNeeds"));
  view->OnPress = [this, aK](int aX, int aY) { OnMouseDownP(aK, aX, aY); };
  view->OnMove = [this, aK](int aX, int aY) { OnMouseMoveP(aK, aX, aY); };
  view->OnRelease = [this] {
    fDraggedMonth = 0;
    QToolTip::hideText();
  };
  view->OnDragged = [this] {
    TransferController().ClearActualSender();
    Refresh();
    TransferController().StoreVariables();
  };
  fMonthViews[aK] = view;
  side->addWidget(view, 1);
  fOperGroups[aK] = NeedsOperatorGroup(fMonthTabs[aK], head ? "headMonth" : "flowMonth", fOpers[aK],
                                       fOperLabels[aK], fOperEdits[aK], fOperUnits[aK], fWorkOuts[aK]);
  {
    // The operator's controls under this dialog's own names.
    static constexpr std::array<std::array<const char*, 10>, 2> kOperNames{
        std::array<const char*, 10>{"grpOperatorNeeds", "", "rbIdenticalNeeds", "rbAddNeeds", "rbMultiplyNeeds",
                                    "rbRenormNeeds", "edtOperatorNeeds", "lblOperatorNeeds", "lblOperatorNeeds_U",
                                    "btnWorkOutNeeds"},
        std::array<const char*, 10>{"grpOperatorHead", "", "rbIdenticalHead", "rbAddHead", "rbMultiplyHead",
                                    "rbRenormHead", "edtOperValueHead", "lblOperValueHead", "lblOperValueHead_U",
                                    "btnWorkOutHead"}};
    const auto& n = kOperNames[aK];
    fOperGroups[aK]->setObjectName(QLatin1String(n[0]));
    for (size_t o = 1; o <= 4; ++o) fOpers[aK][o]->setObjectName(QLatin1String(n[o + 1]));
    fOperEdits[aK]->setObjectName(QLatin1String(n[6]));
    fOperLabels[aK]->setObjectName(QLatin1String(n[7]));
    fOperUnits[aK]->setObjectName(QLatin1String(n[8]));
    fWorkOuts[aK]->setObjectName(QLatin1String(n[9]));
  }
  side->addWidget(fOperGroups[aK]);
  connect(fWorkOuts[aK], &QPushButton::clicked, this, [this, aK] {
    if (aK == 1)
      OnClickWorkOutHead();
    else
      OnClickWorkOutFlowR();
  });
  row->addLayout(side, 1);
}

QToolButton* TWaterUseForm::HelpButton(int aTopic) const {
  const auto it = fHelpButtons.find(aTopic);
  return it != fHelpButtons.end() ? it->second : nullptr;
}

QLabel* TWaterUseForm::FieldLabel(int aID) const {
  const auto it = fLabels.find(aID);
  return it != fLabels.end() ? it->second : nullptr;
}

QString TWaterUseForm::CaptionWithUnit(int aID) const {
  const QLabel* unit = RowUnit(Edit(aID));
  return FieldLabel(aID)->text() + (unit != nullptr ? QStringLiteral(" [") + unit->text() + QLatin1Char(']') : QString());
}

QAbstractButton* TWaterUseForm::OkButton() const { return fButtons->OkButton(); }
QAbstractButton* TWaterUseForm::CancelButton() const { return fButtons->CancelButton(); }

void TWaterUseForm::SetVariant(TVCalcul& bVariant) {
  fVariant = &bVariant;
  fNeeds = bVariant.UserNeeds.get();
  fSystem = bVariant.Systeme.get();
  // Before the opening gives the needs their water profile and the system its circuit: Cancel takes both back
  // to before it.
  TakeWholeCopies();
}

void TWaterUseForm::SetPreSizing(TUserNeeds& bNeeds) {
  fVariant = nullptr;
  fSystem = nullptr;
  fNeeds = &bNeeds;
  TakeWholeCopies();
}

int TWaterUseForm::ExecutePreSizing(TUserNeeds& bNeeds) {
  SetPreSizing(bNeeds);
  return TFormAnc::Execute();
}

int TWaterUseForm::Execute(TVCalcul& bVariant) {
  SetVariant(bVariant);
  return TFormAnc::Execute();
}

void TWaterUseForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  // The variant's name joins the title as in every composed caption of the program: one blank between the pieces
  // ("…, Variant \"name\""), not the colon and two blanks once used here.
  setWindowTitle(NeedsWindowTitle("WaterNeeds_HydroHead", QStringLiteral(", "),
                                  fVariant != nullptr ? &fVariant->Comment : nullptr));
  fPages->setTabText(0, UiText("PumpingHydraulicCircuit", toCapital));
  fPages->setTabText(1, UiText("WaterNeedsAndHead", toCapital));
  fLayoutLabel->setText(UiText("PumpingSystemType", toCapital));
  // The rows' captions and units are the framework's; these follow the circuit.
  fWellGroup->setTitle(UiText(fSystem == nullptr || fSystem->PmpSystLayout == plWell ? "WellCharacteristics"
                                                                                    : "LakeOrRiverCharact",
                              toCapital));
  fLabels[kWuStaticId]->setText(StaticLevelLabel(fSystem == nullptr || fSystem->PmpSystLayout == plWell));
  fLabels[kWuFeedingId]->setText(FeedAltitudeLabel(fSystem != nullptr && (fSystem->PumpingFlags & 1u) != 0));
  // What a value means, on its label and its control; the vessel's say what each pressure and volume stand for.
  auto hint = [this](QLabel* aLabel, const QString& aHint) {
    aLabel->setToolTip(aHint);
    if (QWidget* control = aLabel->buddy()) control->setToolTip(aHint);
  };
  const std::map<int, const char*> hints = {
      {kWuDrawDownId, "DynamicCharactOfTheWell"}, {kWuMaxFlowId, "LimitedByLowerDynLevel"},
      {kWuLowerLevelId, "ShouldBeOverPumpLevel"}, {kWuTankDiameterId, "IfRectangularSameDiam"},
      {kWuFeedingId, "AltitudeWaterOutlet"},      {kWuPipeId, "PEPolyEth_DNSteel"},
      {kWuElbowsId, "SharpElbowsOnly"},           {kWuFrictionId, "ValvesFittings"}};
  for (const auto& [id, key] : hints) hint(fLabels[id], UiText(key, toCapital));
  const std::map<int, const char*> vesselHints = {{kWuMaxPressureId, "StopPumping"},
                                                  {kWuVolAtMaxId, "TankFull"},
                                                  {kWuMinPressureId, "StopDeliveringWater"},
                                                  {kWuVolAtMinId, "TankAboutEmpty"}};
  // Each vessel hint names its value's unit after the caption: a hint shows away from the row and its unit.
  for (const auto& [id, key] : vesselHints)
    hint(fLabels[id], CaptionWithUnit(id) + QLatin1Char(' ') + UiText(key, toBrackets));
  fBottomFeed->setToolTip(UiText("WaterInletBelowLevel", toCapital));
  for (QToolButton* b : {fElbowsUp, fElbowsDown}) b->setToolTip(fLabels[kWuElbowsId]->toolTip());
  fGroundNote->setText(UiText("WithRespectToGround", toBrackets));
  fNotHigherNote->setText(UiText("CannotBeHigherThan", toBrackets));
  fTankGroup->setTitle(UiText("StorageTank", toCapital));
  fVesselGroup->setTitle(UiText("Pressurization", toCapital));
  fAspirLabel->setToolTip(fAspirLabel->text() + QStringLiteral(" [") + RowUnit(fAspirEdit)->text() +
                          QStringLiteral("] ") + UiText("WithRespectToGroundLevel", toBrackets));
  fAspirEdit->setToolTip(fAspirLabel->toolTip());
  fBottomFeed->setText(UiText("BottomAlimentation", toCapital));
  fPipeGroup->setTitle(UiText("HydraulicCircuit", toCapital));
  fUnitsGroup->setTitle(UiText("HydraulicUnits", toCapital));
  fFlowRUnitsLabel->setText(UiText("FlowRate", toCapital));
  // A pressure vessel's heads are the pressures at the pump: their unit is a pressure's.
  const bool vessel = fSystem != nullptr && fSystem->PmpSystLayout == plPressuris;
  fHeadUnitsLabel->setText(UiText(vessel ? "Pressure" : "Head", toCapital));
  for (auto* moduls : {&fFlowModuls, &fHeadModuls}) {
    (*moduls)[2]->setText(UiText("SeasonnalValues", toCapital));
    (*moduls)[3]->setText(UiText("MonthlyValues", toCapital));
  }
  fFlowModuls[1]->setText(UiText("YearlyAverage", toCapital));
  fHeadModuls[1]->setText(UiText("YearlyConstant", toCapital));
  fFlowGroup->setTitle(UiText("WaterNeeds", toCapital));
  // The head group's first caption; once the page is refreshed it names what the head stands for (well, lake or
  // total head), and new texts keep that.
  fHeadGroup->setTitle(UiText(fHeadGroup->title().isEmpty() ? "WaterLevelVariations" : HeadGroupKey(), toCapital));
  fYearCaptions[0]->setText(UiText("WholeYearNeeds", toColonAfter));
  fYearCaptions[1]->setText(UiText("WholeYear", toCapital | toColonAfter));
  fPressureCaption->setText(UiText("PressureAtPump", toCapital | toColonAfter));
  fDynamicLabel->setText(UiText("DynamicHeads", toCapital));
  fModelGroup->setTitle(UiText("ModelFile", toCapital));
  fLoadBtn->setText(UiText("Load", toCapital));
  fSaveBtn->setText(UiText("Save_Infin", toCapital));
  for (size_t k = 0; k < 2; ++k) NeedsOperatorTexts(fOperGroups[k], fOpers[k], fWorkOuts[k]);
  for (size_t k = 0; k < 2; ++k) {
    const QString title = UiText(k == 0 ? "MonthlyNeeds" : "MonthlyHead", toCapital);
    fPages->setTabText(fPages->indexOf(fMonthTabs[k]), title);
    if (k == 0) fMonthBtns[k]->setText(title);  // the heads' button follows the layout
    fMonthGroups[k]->setTitle(UiText("MonthlyValues", toCapital));
    for (int m = 1; m <= 12; ++m)
      fMonthNames[k][static_cast<size_t>(m - 1)]->setText(QString::fromStdString(MonthName(m, 2, true)));
    fMonthAverageLabels[k]->setText(UiText("Average_Name", toCapital));
  }
  fMonthYearSumLabel->setText(UiText("YearlySum", toCapital));
  fSummaryGroup->setTitle(UiText("YearlySummary", toCapital));
  fAddedGroup->setTitle(UiText("AdditionalHeads", toCapital));
  fFeedingLabel->setText(UiText("FeedingAltitude", toCapital));
  fPipesLabel->setText(UiText("Pipes", toCapital));
  fDrawdownLabel->setText(UiText("Drawdown", toCapital));
  static constexpr std::array<const char*, 4> kSeasonKeys{"Summer", "Autumn", "Winter", "Spring"};
  for (auto& labels : fSeasonLabels)
    for (size_t k = 0; k < labels.size(); ++k) labels[k]->setText(UiText(kSeasonKeys[k], toCapital));
  static constexpr std::array<const char*, 5> kSummaryKeys{"WaterNeedsAverage", "YearlyWaterNeeds", "HydraulicEnergy",
                                                           "PVNeedsVeryRoughly", "YearlyHeadAverage"};
  for (size_t k = 0; k < kSummaryKeys.size(); ++k) fSummaryLabels[k]->setText(UiText(kSummaryKeys[k], toCapital));
  fCustomPipeBtn->setText(UiText("CustomizedPipe", toCapital));
}

void TWaterUseForm::BindCircuit() {
  TTransferController& c = TransferController();
  TSysteme& s = *fSystem;
  {
    const QSignalBlocker block(fLayout);
    fLayout->clear();
    fLayout->addItem(UiText("DeepWellToStorage", toCapital));
    fLayout->addItem(UiText("LakeOrRiverToStorage", toCapital));
    // Another layout read from a file (a pressure vessel) is offered as it stands, so that it is kept.
    fOtherLayout = s.PmpSystLayout != plWell && s.PmpSystLayout != plLake && s.PmpSystLayout != plsNone
                       ? s.PmpSystLayout
                       : plsNone;
    if (fOtherLayout != plsNone) fLayout->addItem(QString::fromStdString(PmpSystLayoutText(fOtherLayout)));
  }
  auto* circuit = static_cast<TCircuit*>(s.HydroCircuit.get());
  if (circuit == nullptr) {
    s.HydroCircuit = std::make_unique<TCircuit>(ftWater, &s);
    circuit = static_cast<TCircuit*>(s.HydroCircuit.get());
    circuit->Fluide.Temper = 25;
  }
  // An existing circuit keeps its water's temperature: no row shows it here, and a value put in its place would
  // change the pipes' friction the run computes while the user changed nothing.
  if (circuit->PipeCount() == 0) circuit->AddPipe(0, "");
  TPipe& pipe = *circuit->Pipe(1);
  FillPipes();
  fLayoutIdx = s.PmpSystLayout == plLake ? 2 : fOtherLayout != plsNone ? 3 : 1;
  c.AddRecInt(kWuLayoutId, fLayoutIdx, fLayout);
  c.AddRecReal(kWuStaticId, 6, 1, 0, 0, 1, s.StaticDepth, Edit(kWuStaticId));
  c.AddRecReal(kWuDrawDownId, 6, 2, 0, 0, 1, s.SpecDrawDown, Edit(kWuDrawDownId));
  c.AddRecReal(kWuMaxFlowId, 6, 1, 0, 0, 1, fMaxFlowR, Edit(kWuMaxFlowId));
  c.AddRecReal(kWuLowerLevelId, 6, 1, 0, 0, 1, s.DynamicLowerLevel, Edit(kWuLowerLevelId));
  c.AddRecReal(kWuPumpDepthId, 6, 1, 0, 0, 1, s.PumpDepth, Edit(kWuPumpDepthId));
  c.AddRecReal(kWuDiameterId, 6, 1, 0, 0, 100, s.WellDiameter, Edit(kWuDiameterId));
  c.AddRecReal(kWuMaxPressureId, 6, 1, 0, 0, 1, s.PressurizMax, Edit(kWuMaxPressureId));
  c.AddRecReal(kWuMinPressureId, 6, 1, 0, 0, 1, s.PressurizMin, Edit(kWuMinPressureId));
  c.AddRecReal(kWuVolAtMaxId, 6, 1, 0, 0, 1, s.PressurVolMax, Edit(kWuVolAtMaxId));
  c.AddRecReal(kWuVolAtMinId, 6, 1, 0, 0, 1, fVolMin, Edit(kWuVolAtMinId));
  fVolMin = s.PressurVolAir(s.PressurizMin);
  c.AddRecReal(kWuTankVolumeId, 6, 1, 0, 20000000, 1, s.TankVolume, Edit(kWuTankVolumeId));
  c.AddRecReal(kWuTankDiameterId, 6, 2, 0, 1000, 1, s.TankDiameter, Edit(kWuTankDiameterId));
  // A tank known by its volume and diameter shows the height they give; the height is stored once typed (or once
  // the volume or the diameter is), so that an OK that changed nothing leaves the file as it was.
  c.AddRecReal(
      kWuTankHeightId, 6, 2, 0, 500, 1, [&s] { return s.TankHeightFull(); },
      [&s](double aValue) { s.TankFullHeight = aValue; }, Edit(kWuTankHeightId));
  // Fed from below its level, the tank's altitude is its bottom's; else the pipe's outlet's.
  c.AddRecReal(
      kWuFeedingId, 6, 2, 0, 1000, 1,
      [&s] { return (s.PumpingFlags & 1u) != 0 ? s.TankBottomAltit : s.FeedingAltit; },
      [&s](double aValue) { ((s.PumpingFlags & 1u) != 0 ? s.TankBottomAltit : s.FeedingAltit) = aValue; },
      Edit(kWuFeedingId));
  c.AddRecBit(kWuBottomFeedId, 0, s.PumpingFlags, fBottomFeed);
  c.AddRecInt(kWuPipeId, pipe.NoPipeDef, fPipe, tcoUseItemPointer);
  c.AddRecReal(kWuPipeLengthId, 6, 0, 0, 0, 1, pipe.Length, Edit(kWuPipeLengthId));
  c.AddRecReal(kWuFrictionId, 6, 2, 0, 0, 1, pipe.SKFrott, Edit(kWuFrictionId));
  // A count of elbows below 0 would take friction away.
  c.AttachUpDown(c.AddRecInt(kWuElbowsId, 0, 999, pipe.NElbows, Edit(kWuElbowsId)), fElbowsUp, fElbowsDown, 1, true);
  fMaxFlowR = s.WellFlowRMax();
  // The quick estimate of the variant's production, taken afresh; the estimate selects the sub-array it reads,
  // and the one selected before is put back so that opening the needs moves no other dialog's sub-array.
  if (fVariant != nullptr) {
    TMainArray* array = fVariant->GetMainArray();
    const int selected = array != nullptr ? array->NoSubArrayEff() : 0;
    fPreProdPV = fVariant->PreCalculProduction(3, 2);
    if (array != nullptr && selected > 0) array->SelectSubArray(selected);
  }

}

void TWaterUseForm::OnExecute() {
  TTransferController& c = TransferController();
  TUserNeeds& n = *fNeeds;
  if (fSystem != nullptr) BindCircuit();
  n.LoadType = ltWaterNeeds;
  if (!n.WaterUse) {
    n.WaterUse = std::make_unique<TWaterUse>();
    n.WaterUse->SgnLat = n.Sgnlat();
    n.Calcul |= 1u << kLoadBitWater;
  }
  TWaterUse& w = *n.WaterUse;
  if (PreSizing()) WaterMonthlyOnly(w);
  // A pumping system just made (it still bears its creation bit) lifts its water from its static level all year.
  // Only one never saved: a system read from a file keeps the creation bit too, and its stored heads stay.
  if (fSystem != nullptr && fSystem->GetModifBit(15) && fSystem->IsNewObj() &&
      (fSystem->PmpSystLayout == plWell || fSystem->PmpSystLayout == plLake)) {
    w.HeadAn = -fSystem->StaticDepth * 0.0981;
    w.HeadModul = umYearly;
  }

  c.AddRecString(kWuCommentId, 60, n.Comment, fComment);
  fFlowModul = WaterIdxOf(w.FlowModul);
  fHeadModul = WaterIdxOf(w.HeadModul);
  for (int k = 1; k <= 3; ++k) {
    c.AddRecInt(kWuFlowModul1Id + k - 1, k, fFlowModul, fFlowModuls[static_cast<size_t>(k)]);
    c.AddRecInt(kWuHeadModul1Id + k - 1, k, fHeadModul, fHeadModuls[static_cast<size_t>(k)]);
  }
  c.AddRecReal(kWuFlowYearId, 6, 1, 0, 0, 1, w.FlowAn, Edit(kWuFlowYearId));
  c.AddRecReal(kWuHeadYearId, 6, 1, 0, 0, 1, w.HeadAn, Edit(kWuHeadYearId));
  for (int k = 0; k < 4; ++k) {
    c.AddRecReal(kWuFlowSeason1Id + k, 6, 1, 0, 0, 1, w.FlowSais[static_cast<size_t>(k)], Edit(kWuFlowSeason1Id + k));
    c.AddRecReal(kWuHeadSeason1Id + k, 6, 1, 0, 0, 1, w.HeadSais[static_cast<size_t>(k)], Edit(kWuHeadSeason1Id + k));
  }
  // A month is written back only when its rounded value was changed, so that passing through the months keeps
  // the values finer than they are shown (a dragged month); the arrow keys go from month to month.
  for (int m = 0; m < 12; ++m) {
    for (const int id1 : {kWuFlowMonth1Id, kWuHeadMonth1Id}) {
      double& value = (id1 == kWuFlowMonth1Id ? w.FlowMois : w.HeadMois)[static_cast<size_t>(m)];
      TTransferControlEdit* e = c.AddRecReal(id1 + m, 6, 1, 0, 0, 1, value, Edit(id1 + m), tcoElimRounded);
      if (m > 0) e->ArrUpID = id1 + m - 1;
      if (m < 11) e->ArrDownID = id1 + m + 1;
    }
  }
  for (size_t k = 0; k < 2; ++k) {
    const int valueId = k == 0 ? kWuFlowOperValueId : kWuHeadOperValueId;
    const int oper1Id = k == 0 ? kWuFlowOper1Id : kWuHeadOper1Id;
    fOperType[k] = 1;
    fOperValue[k] = 0;
    c.AddRecReal(valueId, 8, 2, 0, 0, 1, fOperValue[k], fOperEdits[k]);
    for (int o = 1; o <= 4; ++o) c.AddRecInt(oper1Id + o - 1, o, fOperType[k], fOpers[k][static_cast<size_t>(o)]);
  }
  BindUnits();
  c.OnVariableChanged = [this] { Refresh(); };
  {
    const QSignalBlocker block(fPages);
    // Without a system (the pre-sizing) there is no circuit to define, and the needs are the twelve months of
    // their two pages.
    fPages->setTabVisible(fPages->indexOf(fCircuitTab), fSystem != nullptr);
    fPages->setTabVisible(fPages->indexOf(fNeedsTab), !PreSizing());
    const bool circuitFirst = fSystem != nullptr && fSystem->PmpSystLayout == plWell && fSystem->StaticDepth >= -1e-9;
    fPages->setCurrentWidget(PreSizing() ? fMonthTabs[0] : circuitFirst ? fCircuitTab : fNeedsTab);
  }
  fPageShown = fPages->currentIndex();
  Refresh();
}

void TWaterUseForm::Refresh() {
  TWaterUse& w = *fNeeds->WaterUse;
  if (fSystem != nullptr)
    fSystem->PmpSystLayout = fLayoutIdx == 2 ? plLake : fLayoutIdx == 3 && fOtherLayout != plsNone ? fOtherLayout : plWell;
  // A pressure vessel's head is the vessel's: one for the year.
  const bool vessel = fSystem != nullptr && fSystem->PmpSystLayout == plPressuris;
  if (vessel) fHeadModul = 1;
  SetControlsEnabled({fHeadModuls[2], fHeadModuls[3]}, !vessel);
  w.FlowModul = WaterModulOf(fFlowModul);
  w.HeadModul = WaterModulOf(fHeadModul);
  const QWidget* sender = TransferController().ActualSender();
  for (int k = 2; k <= 3; ++k) {
    if (sender == fFlowModuls[static_cast<size_t>(k)]) WaterModulDefaults(w, false, k);
    if (sender == fHeadModuls[static_cast<size_t>(k)]) WaterModulDefaults(w, true, k);
  }
  // On their page the months make the year: its value is their plain mean.
  auto mean = [](const std::array<double, 12>& aMonths) {
    double sum = 0;
    for (const double v : aMonths) sum += v;
    return sum / 12;
  };
  // Without the needs page (the pre-sizing) both pages make the year, whichever is shown.
  if (PreSizing() || fPages->currentWidget() == fMonthTabs[0]) w.FlowAn = mean(w.FlowMois);
  if (PreSizing() || fPages->currentWidget() == fMonthTabs[1]) w.HeadAn = mean(w.HeadMois);
  RefreshUnits();
  if (fSystem != nullptr) RefreshCircuit();
  // The values of the modulation chosen are the ones to type; monthly ones on their own page.
  SetControlsVisible({fYearCaptions[0], Edit(kWuFlowYearId), fYearUnits[0]}, w.FlowModul == umYearly);
  SetControlsVisible({fYearCaptions[1], Edit(kWuHeadYearId), fYearUnits[1]}, w.HeadModul == umYearly && !vessel);
  fPressureGroup->setVisible(vessel);
  for (int k = 0; k < 4; ++k) {
    const auto s = static_cast<size_t>(k);
    SetControlsVisible({Edit(kWuFlowSeason1Id + k), fSeasonLabels[0][s]}, w.FlowModul == umSeasonal);
    SetControlsVisible({Edit(kWuHeadSeason1Id + k), fSeasonLabels[1][s]}, w.HeadModul == umSeasonal);
  }
  fSeasonGroups[0]->setVisible(w.FlowModul == umSeasonal);
  fSeasonGroups[1]->setVisible(w.HeadModul == umSeasonal);
  fMonthBtns[0]->setVisible(w.FlowModul == umMonthly);
  fMonthBtns[1]->setVisible(w.HeadModul == umMonthly);
  {
    // The modulation buttons live on the needs page, so the page shown is never one hidden here.
    const QSignalBlocker block(fPages);
    fPages->setTabVisible(fPages->indexOf(fMonthTabs[0]), w.FlowModul == umMonthly);
    fPages->setTabVisible(fPages->indexOf(fMonthTabs[1]), w.HeadModul == umMonthly);
  }
  RefreshMonthly();
  RefreshSummary();
  RefreshAddedHeads();
}

const char* TWaterUseForm::HeadGroupKey() const {
  // What the head stands for: a well's or a lake's level below the ground, or the total head of the pump.
  const bool well = fSystem != nullptr && fSystem->PmpSystLayout == plWell;
  const bool lake = fSystem != nullptr && fSystem->PmpSystLayout == plLake;
  return well ? "WellStaticDepthVar" : lake ? "LakeWaterLevelVar" : "PumpingTotalHeadVar";
}

void TWaterUseForm::RefreshAddedHeads() {
  fAddedGroup->setVisible(fSystem != nullptr);
  fNeedsWarningPanel->setVisible(false);
  const bool well = fSystem != nullptr && fSystem->PmpSystLayout == plWell;
  const bool lake = fSystem != nullptr && fSystem->PmpSystLayout == plLake;
  fHeadGroup->setTitle(UiText(HeadGroupKey(), toCapital));
  fMonthBtns[1]->setText(well || lake ? UiText("MonthlyLevels") : UiText("MonthlyHead", toCapital));
  if (fSystem == nullptr) return;
  const TSysteme& s = *fSystem;
  const TWaterUse& w = *fNeeds->WaterUse;
  const TUnits& u = *GlobalUnits;
  SetControlsVisible({fFeedingLabel, fFeedingValue}, well || lake);
  SetControlsVisible({fDrawdownLabel, fDrawdownValue}, well);
  fFeedingValue->setText(ComponentNumUnit(s.FeedingAltit, 0, uim));
  // The largest day's volume pumped in five hours.
  const double q = w.FlowMaxJour() / 5;
  fAtFlowLabel->setText(UiText("AtFlowrateXX", toBrackets).replace(QStringLiteral("{1}"), ComponentNumUnit(q, 1, uim3_h)));
  const int nDecH = u.NDecH(2);
  fPipesValue->setText(ComponentNumUnit(s.HeadPipes(q) / u.MultH(), nDecH, u.HeadUnit));
  fDrawdownValue->setText(ComponentNumUnit(s.HeadDrawDown(q) / u.MultH(), nDecH, u.HeadUnit));
  if (s.PmpSystLayout == plPressuris) {
    // The total head at no flow with the vessel at its lowest and at its highest pressure; the tank level the
    // system holds is given back.
    TSysteme& sys = *fSystem;
    const double level = sys.TankLevel;
    sys.TankLevel = sys.TankLevelPr(sys.PressurizMin);
    const double low = sys.HeadTot(0, 0, false);
    sys.TankLevel = sys.TankFullHeight;
    const double high = sys.HeadTot(0, 0, false);
    sys.TankLevel = level;
    fPressureMin->setText(UiText("MinPressure", toCapital | toColonAfter) +
                          ComponentNumUnit(low / u.MultH(), nDecH, u.HeadUnit));
    fPressureMax->setText(UiText("MaxPressure", toCapital | toColonAfter) +
                          ComponentNumUnit(high / u.MultH(), nDecH, u.HeadUnit));
  }
  // What the variant's needs still lack, never blocking.
  if (fVariant == nullptr) return;
  TVCalculCheckSource source(*fVariant);
  TVariantChecks checks(source);
  // Checked without the dialog's wording: the line states the fact, the user being where the needs are defined
  // already; "Please define" is the wording of the checks that send him here.
  const tErrorRec check = checks.VerifUserNeeds({}, ecNone);
  const QString text = check.ErrCode == ecNone ? QString() : QString::fromStdString(check.EMessage);
  fNeedsWarning->setText(text);
  fNeedsWarning->setToolTip(text);
  fNeedsWarning->setStyleSheet(QStringLiteral("color: %1;").arg(ComponentSeverityColor(check).name()));
  fNeedsWarningPanel->setVisible(!text.isEmpty());
}

void TWaterUseForm::RefreshMonthly() {
  const TWaterUse& w = *fNeeds->WaterUse;
  const std::array<tUnitIdent, 2> units{fFlowRUnitAff, fHeadUnitAff};
  const std::array<const std::array<double, 12>*, 2> months{&w.FlowMois, &w.HeadMois};
  const std::array<double, 2> means{w.FlowAn, w.HeadAn};
  for (size_t k = 0; k < 2; ++k) {
    const QString unit = ComponentUnit(units[k]);
    for (QLabel* l : fMonthUnitLabels[k]) l->setText(unit);
    // The mean in the months' unit (a 30-day month for a unit per month), with the months' decimals.
    const double mult = TUnits::Mult(units[k], vaMonth, -4, w.FlowAn);
    const double largest = *std::max_element(months[k]->begin(), months[k]->end());
    fMonthAverages[k]->setText(ComponentNumUnit(means[k] / mult, SignifDecimals(largest / mult, 3, 3), units[k]));
  }
  // The year's volume: 365 days of the daily mean, in the months' family (m3, or thousands of gallons).
  const tUnitIdent sumUnit = TUnits::UnitGlob(fFlowRUnitAff);
  const double multYear = TUnits::Multiplier(sumUnit) / 365;
  fMonthYearSum->setText(ComponentNumUnit(w.FlowAn / multYear, SignifDecimals(w.FlowAn / multYear, 3, 3), sumUnit));
  // The plots draw a copy as the water needs' monthly kinds; each edited month also marked by a red point.
  TUserNeeds shown;
  shown.CopyInst(*fNeeds);
  for (size_t k = 0; k < 2; ++k) {
    shown.LoadType = k == 0 ? ltWaterNeeds : ltWaterHead;
    PlotProfil(shown, *fMonthPlots[k], shown.LoadType, [](TCurveSetContent& bContent) {
      if (bContent.Channels.empty()) return;
      bContent.Channels.front().Title.clear();
      TContentChannel points = bContent.Channels.front();
      points.Number = 2;
      points.Kind = TContentCurveKind::ckPoints;
      points.Line = TContentLine::clNone;
      points.PointStyle = 1;
      points.Color = 0x0000FF;  // red, as $BBGGRR
      bContent.Channels.push_back(std::move(points));
    });
    if (fMonthViews[k]->isVisible()) fMonthViews[k]->Redraw();
  }
}

void TWaterUseForm::RefreshSummary() {
  const TWaterUse& w = *fNeeds->WaterUse;
  const TUnits& u = *GlobalUnits;
  // The volumes in the daily unit of the months' family, the year's in its yearly unit (thousands of gallons).
  const tUnitIdent dayUnit = TUnits::UnitDay(fFlowRUnitAff);
  const tUnitIdent yearUnit = TUnits::UnitGlob(dayUnit);
  const double multVD = TUnits::Mult(dayUnit, vaDay, 4, 1.0);
  const double yearMult = yearUnit == uikGalUK || yearUnit == uikGalUS ? multVD * 1000 : multVD;
  const double volume = w.FlowValAn();
  // The head the pump adds over the water level (the feeding altitude of the tank), and its energy: 1 m3 lifted by
  // 1 bar is 0.1 MJ. Without a circuit the needs' own heads alone.
  double head = w.HeadMoyAn(), energy = w.EnergyValAn();
  if (fSystem != nullptr && fSystem->PmpSystLayout == plPressuris) {
    // A vessel: its mean pressure over the level.
    head = (fSystem->PressurizMin + fSystem->PressurizMax) / 2 + fSystem->HeadLevel(0, 0, false);
    energy = head * volume * 0.1;
  } else if (fSystem != nullptr) {
    const double level = fSystem->HeadLevel(0, -1, false);
    head += level;
    energy += level * volume * 0.1;
  }
  // A rough PV energy: through the array, the MPP converter and a centrifugal pump, at the efficiencies (%) the
  // user's hidden parameters give.
  const TParams& params = GlobalParams();
  const double kPVToHydro = params.GetVal(pi_ArrayEffic, 90) * 1e-6 * params.GetVal(pi_MPPConvEffic, 90) *
                            params.GetVal(pi_CentrPumpEffic, 40);
  // Yearly energies, in the energy unit of totals (the display unit may hold the power chosen for hourly values).
  const tUnitIdent unitE = u.EnergyUnitOfTotals();
  const double multE = TUnits::Mult(unitE, vaMonth, 4, 1.0);
  const int nDecE = TUnits::NDecUnits(unitE, 0);
  const double daily = volume / 365 / multVD;
  const double headShown = head / u.MultH();
  fSummaryValues[kWuSumDailyMean]->setText(ComponentNumUnit(daily, std::min(SignifDecimals(daily, 3, 3), 2), dayUnit));
  fSummaryValues[kWuSumYearVolume]->setText(ComponentNumUnit(volume / yearMult, 0, yearUnit));
  fSummaryValues[kWuSumHydroEnergy]->setText(ComponentNumUnit(energy / multE, nDecE, unitE));
  fSummaryValues[kWuSumPVEnergy]->setText(ComponentNumUnit(energy / multE / kPVToHydro, nDecE, unitE));
  fSummaryValues[kWuSumMeanHead]->setText(
      ComponentNumUnit(headShown, std::min(SignifDecimals(headShown, 3, 3), 2), u.HeadUnit));
}

void TWaterUseForm::OnMouseDownP(size_t aK, int aX, int aY) {
  const TContentStandardPlot& plot = *fMonthPlots[aK];
  // A month is taken by its point (the first channel's, one per month in order), not anywhere in its column:
  // a press elsewhere on the plot leaves the months as they are.
  fDraggedMonth = 0;
  if (plot.AxeX == nullptr || plot.AxeY == nullptr) return;
  const double x = plot.AxeX->ValSujP(aX), y = plot.AxeY->ValSujP(aY);
  std::vector<TContentPoint> points;
  for (int i = 0; i < std::min(plot.NPlotVal[1], 12); ++i)
    points.push_back({plot.XPl[1][static_cast<size_t>(i)] + plot.XShift[1], plot.YPl[1][static_cast<size_t>(i)]});
  const auto mmPerUnit = [](const TPlotAxe& a) { return a.Scale != 0 ? 1 / a.Scale : 1; };
  fDraggedMonth = NearestPointWithin(points, x, y, mmPerUnit(*plot.AxeX), mmPerUnit(*plot.AxeY), 0.8);
  // The point follows the pointer from the press on.
  if (fDraggedMonth > 0) OnMouseMoveP(aK, aX, aY);
}

void TWaterUseForm::OnMouseMoveP(size_t aK, int aX, int aY) {
  if (fDraggedMonth == 0) return;
  if (fMonthPlots[aK]->AxeY == nullptr) return;
  const double y = fMonthPlots[aK]->AxeY->ValSujP(aY);
  TWaterUse& w = *fNeeds->WaterUse;
  // The plot shows the months in their unit; the month's own days turn a volume per month into a daily one.
  const double mult = TUnits::Mult(aK == 0 ? fFlowRUnitAff : fHeadUnitAff, vaMonth, -fDraggedMonth, w.FlowAn);
  auto& months = aK == 0 ? w.FlowMois : w.HeadMois;
  DragWaterMonth(months, aK == 0 ? w.FlowAn : w.HeadAn, fDraggedMonth, y * mult);
  // The value under the pointer, beside it, in the months' unit and decimals.
  const tUnitIdent unit = aK == 0 ? fFlowRUnitAff : fHeadUnitAff;
  const double shown = months[static_cast<size_t>(fDraggedMonth - 1)] / mult;
  const double largest = *std::max_element(months.begin(), months.end()) / mult;
  QToolTip::showText(fMonthViews[aK]->mapToGlobal(QPoint(aX + 3, aY + 3)),
                     ComponentNumUnit(shown, SignifDecimals(largest, 3, 3), unit), fMonthViews[aK]);
}

void TWaterUseForm::BindUnits() {
  TTransferController& c = TransferController();
  TUnits& u = *GlobalUnits;
  const TWaterUse& w = *fNeeds->WaterUse;
  // The needs are shown in the units they were last shown in; a unit not offered gives the list's first.
  auto offered = [](tUnitIdent aUnit, tUnitVarType aKind, tVarAcc aAcc) {
    const TUnitIdentSet list = TUnits::GetComboUnits(aKind, aAcc, 0);
    return TUnits::IsValidUnit(aUnit, aKind, aAcc) || list.empty() ? aUnit : list.front();
  };
  u.FlowRUnit = offered(w.UnitFlowR, tUnitVarType::vtFlowR, vaHour);
  u.HeadUnit = offered(w.UnitHead, tUnitVarType::vtHead, vaMonth);
  fFlowRUnitAff = offered(w.UnitVolPmp, tUnitVarType::vtVolPmp, vaMonth);
  fHeadUnitAff = u.HeadUnit;
  u.VolPmpUnit = TUnits::UnitDay(fFlowRUnitAff);
  auto bind = [&c](int aID, tUnitIdent& bVar, QComboBox* aCombo, tUnitVarType aKind, tVarAcc aAcc) {
    TComboBoxAdaptor<tUnitIdent>* a = c.AddRecAdaptor<tUnitIdent>(aID, bVar, aCombo);
    a->Clear();
    for (tUnitIdent unit : TUnits::GetComboUnits(aKind, aAcc, 0)) a->AddEntry(ComponentUnit(unit), unit);
  };
  bind(kWuFlowRUnitsId, u.FlowRUnit, fFlowRUnits, tUnitVarType::vtFlowR, vaHour);
  bind(kWuHeadUnitsId, u.HeadUnit, fHeadUnits, tUnitVarType::vtHead, vaMonth);
  bind(kWuFlowMonthUnitsId, fFlowRUnitAff, fMonthUnits[0], tUnitVarType::vtVolPmp, vaMonth);
  bind(kWuHeadMonthUnitsId, fHeadUnitAff, fMonthUnits[1], tUnitVarType::vtHead, vaMonth);
}

void TWaterUseForm::RefreshUnits() {
  TTransferController& c = TransferController();
  TUnits& u = *GlobalUnits;
  TWaterUse& w = *fNeeds->WaterUse;
  // The yearly and seasonal volumes are daily ones of the months' unit family (m3 or gallons).
  u.VolPmpUnit = TUnits::UnitDay(fFlowRUnitAff);
  // The needs keep, at every change rather than only at OK, the per-month unit their months are shown in (the
  // per-day unit follows from it) and, while monthly, the months' head unit: the next opening (BindUnits) reads
  // them as the months' units, so the months come back as they were typed.
  w.UnitVolPmp = fFlowRUnitAff;
  w.UnitFlowR = u.FlowRUnit;
  // Without monthly heads the head is typed on the general page, in its unit: that unit is the needs' then.
  w.UnitHead = w.HeadModul == umMonthly ? fHeadUnitAff : u.HeadUnit;
  auto params = [&c](int aID, int aNDec, double aMult) {
    if (auto* e = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(aID))) e->SetParams(6, aNDec, 0, 0, aMult);
  };
  // Internal = shown x the unit's multiplier, so the edits show the held value over it.
  const int nDecV = TUnits::NDecUnits(u.VolPmpUnit, 1), nDecH = TUnits::NDecUnits(u.HeadUnit, 2);
  // Neither volumes nor heads below 0; the volumes up to 100,000 and the heads up to the dialog's MaxHeadDlg:
  // 10,000,000 shown units for a variant, none (0) in pre-sizing.
  const double maxHeadDlg = PreSizing() ? 0 : 1e7;
  for (int k = 0; k < 5; ++k) {
    if (auto* e = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(kWuFlowYearId + k)))
      e->SetParams(8, nDecV, 0, 100000, 1 / u.MultVD());
    if (auto* e = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(kWuHeadYearId + k)))
      e->SetParams(8, nDecH, 0, maxHeadDlg, 1 / u.MultH());
  }
  // The months: each its own days for a unit per month; decimals for three significant digits of the largest.
  const double multFlowR = TUnits::Mult(fFlowRUnitAff, vaMonth, -4, w.FlowAn);
  const double multHead = TUnits::Mult(fHeadUnitAff, vaMonth, -4, w.FlowAn);
  const double maxFlow = *std::max_element(w.FlowMois.begin(), w.FlowMois.end());
  const double maxHead = *std::max_element(w.HeadMois.begin(), w.HeadMois.end());
  const int nDecFlow = SignifDecimals(maxFlow / multFlowR, 3, 3), nDecHead = SignifDecimals(maxHead / multHead, 3, 3);
  // The months' edits are 8 wide, as bound.
  const auto monthParams = [&c](int aID, int aNDec, double aMult) {
    if (auto* e = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(aID))) e->SetParams(8, aNDec, 0, 0, aMult);
  };
  for (int m = 1; m <= 12; ++m) {
    monthParams(kWuFlowMonth1Id + m - 1, nDecFlow, 1 / TUnits::Mult(fFlowRUnitAff, vaMonth, -m, w.FlowAn));
    monthParams(kWuHeadMonth1Id + m - 1, nDecHead, 1 / TUnits::Mult(fHeadUnitAff, vaMonth, -m, w.FlowAn));
  }
  // The operators: a month's value (identical, add), a factor (multiply); the volumes' renormalisation takes the
  // year's sum (a daily mean times 365), the heads' the new mean.
  const tUnitIdent flowSumUnit = TUnits::UnitGlob(fFlowRUnitAff);
  const double multVolPmp = TUnits::Multiplier(flowSumUnit) / 365;
  const std::array<double, 5> flowOperMult{1, 1 / multFlowR, 1 / multFlowR, 1, 1 / multVolPmp};
  params(kWuFlowOperValueId, 2, flowOperMult[static_cast<size_t>(fOperType[0])]);
  params(kWuHeadOperValueId, 2, fOperType[1] == 3 ? 1 : 1 / multHead);
  fOperLabels[0]->setText(UiText(fOperType[0] == 4 ? "Sum" : "Value", toCapital));
  fOperUnits[0]->setText(fOperType[0] == 3 ? QString() : ComponentUnit(fOperType[0] == 4 ? flowSumUnit : fFlowRUnitAff));
  fOperLabels[1]->setText(UiText(fOperType[1] == 4 ? "Sum" : "Value", toCapital));
  fOperUnits[1]->setText(fOperType[1] == 3 ? QString() : ComponentUnit(fHeadUnitAff));
  fFlowGroup->setTitle(UiText("WaterNeeds", toCapital));
  // The yearly value's unit beside it, the seasons' in their group's caption.
  fYearUnits[0]->setText(ComponentUnit(u.VolPmpUnit));
  fYearUnits[1]->setText(ComponentUnit(u.HeadUnit));
  fSeasonGroups[0]->setTitle(UiText("Water", toCapital) + QStringLiteral(" (") + ComponentUnit(u.VolPmpUnit) + QLatin1Char(')'));
  fSeasonGroups[1]->setTitle(UiText("Head", toCapital) + QStringLiteral(" (") + ComponentUnit(u.HeadUnit) + QLatin1Char(')'));
  SetControlsVisible({fMonthUnits[0]}, w.FlowModul == umMonthly);
  SetControlsVisible({fMonthUnits[1]}, w.HeadModul == umMonthly);
  if (fSystem == nullptr) return;
  // The well's flow rates in the flow-rate unit the user chose rather than always in m3/h: the needs page, the
  // circuit's curve and the heads it adds read flow rates in that unit, so the well's limit reads as the same figure.
  const double multF = u.MultF();
  params(kWuMaxFlowId, TUnits::NDecUnits(u.FlowRUnit, 1), 1 / multF);
  params(kWuDrawDownId, 2, multF);
  RowUnit(Edit(kWuMaxFlowId))->setText(ComponentUnit(u.FlowRUnit));
  RowUnit(Edit(kWuDrawDownId))->setText(ComponentUnit(uim) + QLatin1Char('/') + ComponentUnit(u.FlowRUnit));
}

void TWaterUseForm::RefreshCircuit() {
  TTransferController& c = TransferController();
  TSysteme& s = *fSystem;
  const QWidget* sender = c.ActualSender();
  const bool well = s.PmpSystLayout == plWell;
  const bool source = well || s.PmpSystLayout == plLake;
  const bool vessel = s.PmpSystLayout == plPressuris;
  // A pressure vessel is always fed from below; the pump draws from the level of its group.
  if (vessel) s.PumpingFlags |= 1u;
  c.MoveControl(kWuStaticId, vessel ? fAspirEdit : Edit(kWuStaticId));
  fWellGroup->setVisible(source);
  fVesselGroup->setVisible(vessel);
  fBottomFeed->setVisible(source);
  for (int id : {kWuDrawDownId, kWuMaxFlowId, kWuLowerLevelId, kWuDiameterId})
    SetRowVisible(Edit(id), well);
  fWellGroup->setTitle(UiText(well ? "WellCharacteristics" : "LakeOrRiverCharact", toCapital));
  // A well and a lake share one group, its level and pump depth edits and its help button (their values are
  // the same fields): the group and these controls take the names of the source shown.
  fWellGroup->setObjectName(well ? QStringLiteral("WellCaractGroupB") : QStringLiteral("grpLakeSystem"));
  Edit(kWuStaticId)->setObjectName(well ? QStringLiteral("StaticDepthEdit") : QStringLiteral("edtLakeDepth"));
  Edit(kWuPumpDepthId)->setObjectName(well ? QStringLiteral("PumpDepthEdit") : QStringLiteral("edtLake_PumpDepth"));
  fHelpButtons[kWaterWellHelpTopic]->setObjectName(well ? QStringLiteral("btnWellHelp") : QStringLiteral("btnLakeHelp"));
  SetControlsVisible({fGroundNote, fNotHigherNote}, s.PmpSystLayout == plLake);
  fLabels[kWuStaticId]->setText(StaticLevelLabel(well));
  if (well) {
    const tWellEdit edit = sender == Edit(kWuStaticId)       ? tWellEdit::weStaticDepth
                           : sender == Edit(kWuDrawDownId)   ? tWellEdit::weDrawDown
                           : sender == Edit(kWuMaxFlowId)    ? tWellEdit::weMaxFlow
                           : sender == Edit(kWuLowerLevelId) ? tWellEdit::weLowerLevel
                           : sender == Edit(kWuPumpDepthId)  ? tWellEdit::wePumpDepth
                                                             : tWellEdit::weNone;
    // The levels are put in order at every showing, not only after a well edit: a new well, or a lake turned into
    // a well, then shows (and OK keeps) a lowest level and a pump level under its static level.
    WellAfterEdit(s, edit, fMaxFlowR);
  } else if (s.PmpSystLayout == plLake) {
    if (sender == Edit(kWuStaticId) && s.StaticDepth > 1e-9) s.StaticDepth = -s.StaticDepth;
    if (const auto* pump = dynamic_cast<const TPump*>(s.Pump.get()); pump != nullptr && sender == Edit(kWuPumpDepthId))
      LakePumpAfterEdit(s, pump->PumpLayout);
  }
  const tTankEdit tank = sender == Edit(kWuTankVolumeId)     ? tTankEdit::teVolume
                         : sender == Edit(kWuTankDiameterId) ? tTankEdit::teDiameter
                         : sender == Edit(kWuTankHeightId)   ? tTankEdit::teHeight
                                                             : tTankEdit::teNone;
  TankAfterEdit(s, tank);
  const tVesselEdit vesselEdit = sender == Edit(kWuMaxPressureId)   ? tVesselEdit::veMaxPressure
                                 : sender == Edit(kWuMinPressureId) ? tVesselEdit::veMinPressure
                                 : sender == Edit(kWuVolAtMaxId)    ? tVesselEdit::veVolAtMax
                                 : sender == Edit(kWuVolAtMinId)    ? tVesselEdit::veVolAtMin
                                                                    : tVesselEdit::veNone;
  VesselAfterEdit(s, vesselEdit, fVolMin);
  fLabels[kWuFeedingId]->setText(FeedAltitudeLabel((s.PumpingFlags & 1u) != 0));
  auto* circuit = static_cast<TCircuit*>(s.HydroCircuit.get());
  if (sender == fPipe && circuit->PipeCount() > 0) circuit->Pipe(1)->SetPipeParams(circuit->Pipe(1)->NoPipeDef);
  const tErrorRec check = s.VerifHydroCircuit(eoDialog, ecNone);
  fWarningPanel->setVisible(check.HasErrorOrWarning());
  fWarning->setText(QString::fromStdString(check.EMessage));
  fWarning->setToolTip(fWarning->text());
  fWarning->setStyleSheet(QStringLiteral("color: %1;").arg(ComponentSeverityColor(check).name()));
  fLayoutPicture->SetKind(PumpLayoutPicture(s.PmpSystLayout, (s.PumpingFlags & 1u) != 0));
  if (sender == fLayout) fCircuitScale = {};  // another layout: the axes fit it again
  RefreshCircuitPlot();
}

void TWaterUseForm::RefreshCircuitPlot() {
  TSysteme& s = *fSystem;
  const TUnits& u = *GlobalUnits;
  const double nominal = s.FlowRSystem(fcSystYearAverage);
  const double nomFlowR = nominal >= 1 ? nominal : fMaxFlowR;
  const double mF = u.MultF();
  // A range the scale buttons chose is kept while it suits the circuit: the flow rates while their end lies
  // between the nominal flow rate and three times it (the curves then run to that end), the heads while the head
  // at the nominal flow rate lies between 30 % and all of their end. The heads are not refitted at every paint:
  // the scale buttons' own repaint would undo the range they just chose.
  TPumpScaleRange& x = fCircuitScale[0];
  TPumpScaleRange& y = fCircuitScale[1];
  const double nomShown = std::max(nomFlowR / mF, 1.0);
  if (x.Set && (x.High < nomShown || x.High > 3 * nomShown)) x = {};
  double head = 0;
  TCurveSetContent content =
      PumpingCircuitContent(s, nomFlowR, u.FlowRUnit, u.HeadUnit, kCircuitTotalHead, x.Set ? x.High * mF : 0, &head);
  if (y.Set && (head >= y.High || 0.3 * y.High > head)) y = {};
  ApplyPumpScaleRanges(fCircuitScale, content.AxisX, content.AxisY);
  fCircuitPlot->Content = std::move(content);
  fCircuitPane->Invalidate();
}

bool TWaterUseForm::CompleteNeeds() {
  TUserNeeds& n = *fNeeds;
  // A level just typed on the circuit is carried over to the heads first, so that it is not put back from them:
  // OK (like Save) pressed on the circuit page would otherwise set the level from the old heads and lose the one
  // typed. Carrying it over asks the same rescaling question a page change asks, at OK too; a No leaves level and
  // heads apart, which neither OK nor Save may keep, so the dialog stays open with the same message as Save.
  if (!SyncLevelAndHead()) {
    // The text is stored lower-case, for use inside a sentence: opening a message, it takes a first capital.
    Tell(UiText("Error", toCapital), UiText("WUValuesIncoherentForSaving", toCapital | toExclamAfter));
    return false;
  }
  const tErrorRec check = n.VerifWaterUse(0, ecNone);
  if (check.NotEmpty() && !check.HasNoErrorOrWarning()) {
    Tell(UiText("Error", toCapital), RecordMessage(check));
    return false;
  }
  TWaterUse& w = *n.WaterUse;
  // The well's or the lake's static level and the yearly head are one value, made one as the circuit or the heads
  // are changed: a variant that holds them apart keeps them so through an OK that changed neither, rather than have
  // its source moved under its pump.
  if (fSystem != nullptr && (fSystem->PmpSystLayout == plWell || fSystem->PmpSystLayout == plLake) &&
      (CircuitMoved() || HeadsMoved()))
    fSystem->StaticDepth = w.HeadMoyAn() / -kBarPerMeter;
  w.SetValDefault();
  return true;
}

int TWaterUseForm::CanClose() {
  TUserNeeds& n = *fNeeds;
  // A well's drawdown the run would refuse is refused here, on the circuit page with its field named (the needs
  // alone, saved as a model, do not hold it).
  if (fSystem != nullptr) {
    if (const tErrorRec well = WellDrawdownCheck(*fSystem); well.NotEmpty()) {
      fPages->setCurrentWidget(fCircuitTab);
      Edit(kWuDrawDownId)->setFocus();
      Tell(UiText("Error", toCapital), CaptionWithUnit(kWuDrawDownId) + QStringLiteral(": ") + RecordMessage(well));
      return mrNone;
    }
  }
  if (!CompleteNeeds()) return mrNone;
  const TUserNeeds& atOpen = *fNeedsCopy->AtOpen();
  const bool systemChanged = fSystem != nullptr && fSystem->IsEqual(*fSystemCopy->AtOpen()) != 0;
  if (n.IsNewObj() || n.IsEqual(atOpen) != 0 || n.Comment != atOpen.Comment || systemChanged) {
    n.SetSimulParEdited();
    if (fVariant != nullptr) fVariant->SetSimulParEdited();
    fChanged = true;
  }
  return mrOk;
}

void TWaterUseForm::RevertModel() {
  // The needs and the system are given back whole by the framework. The current volume, flow-rate and head units
  // the dialog set (from the needs, then from its unit choosers) are the user's display choice and stay so.
}

bool TWaterUseForm::SyncLevelAndHead() {
  if (fSystem == nullptr || (fSystem->PmpSystLayout != plWell && fSystem->PmpSystLayout != plLake)) return true;
  TSysteme& s = *fSystem;
  TWaterUse& w = *fNeeds->WaterUse;
  const int page = fPageShown;
  if (page == fPages->indexOf(fCircuitTab)) {
    // From the circuit: the yearly head follows the new level; seasonal or monthly heads only when the user
    // agrees (asked before anything changes: No leaves the heads as they were).
    const THeadSync sync = StaticHeadSync(s, w);
    if (!sync.Differs || !CircuitMoved()) return true;
    if (!sync.AskRescale) {
      ApplyStaticHead(s, w, false);
      return true;
    }
    const QString modul = UiText(w.HeadModul == umSeasonal ? "Seasonal_fem" : "Monthly_fem");
    // Stored lower-case for use inside a sentence, the text opens the question here: a first capital.
    if (!Ask(UiText("YouHaveModifDepth", toCapital | toCommaAfter) + QLatin1Char('\n') +
             UiText("DoYouWantRescale", toQuestionAfter).replace(QStringLiteral("{1}"), modul)))
      return false;
    ApplyStaticHead(s, w, true);
  } else if ((page == fPages->indexOf(fNeedsTab) || page == fPages->indexOf(fMonthTabs[1])) && HeadsMoved()) {
    // From the heads: the level follows their yearly average.
    s.StaticDepth = w.HeadMoyAn() / -kBarPerMeter;
  }
  return true;
}

bool TWaterUseForm::CircuitMoved() const {
  const TSysteme* atOpen = fSystemCopy->AtOpen();
  return fSystem != nullptr && (atOpen == nullptr || fSystem->IsEqual(*atOpen) != 0);
}

bool TWaterUseForm::HeadsMoved() const {
  const TUserNeeds* atOpen = fNeedsCopy->AtOpen();
  if (atOpen == nullptr || !atOpen->WaterUse || !fNeeds->WaterUse) return true;
  return std::fabs(fNeeds->WaterUse->HeadMoyAn() - atOpen->WaterUse->HeadMoyAn()) > 1e-12;
}

void TWaterUseForm::OnPageChanged(int aIndex) {
  if (TransferController().NTransferControls() == 0) return;  // not bound yet
  SyncLevelAndHead();  // a refused rescaling leaves the heads; the page changes all the same
  fPageShown = aIndex;
  TransferController().ClearActualSender();
  Refresh();
  TransferController().StoreVariables();
}

void TWaterUseForm::FillPipes() {
  auto* circuit = static_cast<TCircuit*>(fSystem->HydroCircuit.get());
  const TPipe& pipe = *circuit->Pipe(1);
  const QSignalBlocker block(fPipe);
  fPipe->clear();
  // Polyethylene first, then copper and steel; the circuit's own customized pipe last, once it has one.
  for (int p : {26, 27, 28, 29, 30}) fPipe->addItem(QString::fromStdString(pipe.GetPipeFullName(3, p)), p);
  for (int p = 1; p <= 25; ++p) fPipe->addItem(QString::fromStdString(pipe.GetPipeFullName(3, p)), p);
  if (!circuit->CustomPipe.PipeName.empty())
    fPipe->addItem(QString::fromStdString(circuit->CustomPipe.PipeName), kCustomPipeNumber);
}

void TWaterUseForm::OnCustomPipe() {
  TTransferController& c = TransferController();
  if (c.RestoreVariables() != 0) return;
  auto* circuit = static_cast<TCircuit*>(fSystem->HydroCircuit.get());
  TPipe& custom = circuit->CustomPipe;
  // A first customized pipe starts from the largest polyethylene one. It lives in the circuit's own table, so
  // that the circuit given back on Cancel takes it back too.
  if (custom.PipeName.empty()) custom.SetPipeParams(30);
  if (RunPipe(custom) != mrOk) return;
  custom.NoPipeDef = kCustomPipeNumber;
  circuit->PipeDefs.SetCustom(custom.PipeName, custom.DiamExt, custom.DiamInt, custom.PipeType);
  if (TPipe* first = circuit->Pipe(1)) {
    first->PipeName = custom.PipeName;
    first->PipeType = custom.PipeType;
    first->NoPipeDef = kCustomPipeNumber;
    first->DiamInt = custom.DiamInt;
    first->DiamExt = custom.DiamExt;
  }
  FillPipes();
  c.ClearActualSender();
  Refresh();
  c.StoreVariables();
}

void TWaterUseForm::OnLoadModel() {
  std::unique_ptr<TObjPV> chosen;
  if (ChooseModel(chosen) == mrCancel || chosen == nullptr) return;
  const auto* model = dynamic_cast<const TUserNeeds*>(chosen.get());
  if (model == nullptr || model->LoadType != ltWaterNeeds || !model->WaterUse) {
    Tell(UiText("Error", toCapital),
         UiText("FileNotWaterNeedsProfile", toCommaAfter) + QLatin1Char('\n') + UiText("YouCantLoadItHere", toExclamAfter));
    return;
  }
  // The model read from its file belongs to no variant: the needs stay the variant's.
  TObjPV* const parent = fNeeds->GetParentObj();
  fNeeds->CopyInst(*model);
  fNeeds->SetParentObj(parent);
  // A model given by year or season is taken by month where only the months are edited.
  if (PreSizing()) WaterMonthlyOnly(*fNeeds->WaterUse);
  fFlowModul = WaterIdxOf(fNeeds->WaterUse->FlowModul);
  fHeadModul = WaterIdxOf(fNeeds->WaterUse->HeadModul);
  if (fSystem != nullptr) fMaxFlowR = fSystem->WellFlowRMax();
  // The model is shown in the units it was saved with.
  const TWaterUse& w = *fNeeds->WaterUse;
  GlobalUnits->VolPmpUnit = w.UnitVolPmp;
  GlobalUnits->FlowRUnit = w.UnitFlowR;
  GlobalUnits->HeadUnit = w.UnitHead;
  fFlowRUnitAff = TUnits::IsValidUnit(w.UnitVolPmp, tUnitVarType::vtVolPmp, vaMonth) ? w.UnitVolPmp : uim3_day;
  fHeadUnitAff = TUnits::IsValidUnit(w.UnitHead, tUnitVarType::vtHead, vaMonth) ? w.UnitHead : uimeterW;
  TransferController().ClearActualSender();
  Refresh();
  TransferController().StoreVariables();
}

void TWaterUseForm::OnSaveModel() {
  TTransferController& c = TransferController();
  if (c.RestoreVariables() != 0) return;
  // A model is saved only as the dialog would close: level and heads agreeing, the needs complete.
  if (CompleteNeeds()) {
    // The model keeps the user's description; without one it is described by its needs.
    TUserNeeds& n = *fNeeds;
    if (n.Comment.empty()) n.Comment = n.FullTitleStr();
    const std::string comment = n.Comment;
    SaveNeedsAsModel(n, [this, &comment](TUserNeeds& bNeeds) {
      bNeeds.Comment = comment;
      return SaveModel(bNeeds);
    });
  }
  c.ClearActualSender();
  Refresh();
  c.StoreVariables();
}

void TWaterUseForm::OnWorkOut(bool aHead) {
  TTransferController& c = TransferController();
  if (c.RestoreVariables() != 0) return;
  TWaterUse& w = *fNeeds->WaterUse;
  const size_t k = aHead ? 1 : 0;
  // Typed in the months' unit (the volumes' renormalisation as the year's sum), read back as held.
  const double value = fOperValue[k];
  if (!ApplyWaterMonthOperator(aHead ? w.HeadMois : w.FlowMois, aHead ? w.HeadAn : w.FlowAn, fOperType[k], value)) {
    Tell(UiText("Error", toCapital), UiText("PleaseDefineNotNullValue", toExclamAfter));
    return;
  }
  fOperValue[k] = 0;
  c.SetActualSender(fWorkOuts[k]);
  Refresh();
  c.StoreVariables();
}

void TWaterUseForm::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_F1) SetHelpScreen(kWaterUseHelpTopic);
  TFormAnc::keyPressEvent(aEvent);
}

}  // namespace tarvik::ui
