// The module layout editor's Shadings 3D and IV pages: the shades of one clear day computed on a worker thread,
// the steps of that day along the hour scroll bars, the irradiances and shading factors of each step, and the IV
// curves of one inverter input.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/pv_module/pv_module.h"
#include "components/converters/grid_inverter.h"
#include "plot/modulelayout/inv_circuit_plot.h"
#include "plot/shading/shading_factor_views.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/module_layout.h"
#include "project/modulelayout/module_layout_factors.h"
#include "project/variant/vcalcul.h"
#include "shading/modulelayout/ml_day_animation.h"
#include "shading/modulelayout/ml_scene_link.h"
#include "shading/scene/shd_scene.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_text.h"
#include "ui/modulelayout/module_layout_form.h"
#include "ui/framework/orientation_views.h"
#include "util/core/error_messages.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

constexpr double kMLShdRadToDeg = 57.29577951308232;
// A sub-array's header line in the inverter inputs' box: light orange.
const QColor kMLShdHeaderColour(0xFF, 0xC0, 0x84);

// The fields of a line ("inverter;MPPT input;strings") shown side by side.
QString MLShdInvLine(const QStringList& aFields) {
  QStringList shown;
  for (const QString& f : aFields)
    if (!f.isEmpty()) shown << f;
  return shown.join(QStringLiteral("   "));
}

// The fields of a line, each drawn in its column by TMLInvLineDelegate.
constexpr int kMLShdFieldsRole = Qt::UserRole + 1;

// The lines of the inverter inputs' boxes in three columns (inverter, MPPT input, strings), an empty field keeping
// its column; the chosen line in the selection colours, a header on its own colour.
class TMLInvLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    const bool selected = (aOption.state & QStyle::State_Selected) != 0;
    const QBrush own = aIndex.data(Qt::BackgroundRole).value<QBrush>();
    aPainter->save();
    if (selected) aPainter->fillRect(aOption.rect, aOption.palette.highlight());
    else if (own.style() != Qt::NoBrush) aPainter->fillRect(aOption.rect, own);
    aPainter->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
    const QStringList fields = aIndex.data(kMLShdFieldsRole).toStringList();
    const auto columns = MLInvLineColumns(aIndex.data(Qt::UserRole).toInt() == 0);
    for (size_t c = 0; c < columns.size() && c < static_cast<size_t>(fields.size()); ++c) {
      const QRect cell(aOption.rect.left() + columns[c].Left, aOption.rect.top(), columns[c].Right - columns[c].Left,
                       aOption.rect.height());
      aPainter->setClipRect(cell);
      aPainter->drawText(cell.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, fields[static_cast<int>(c)]);
    }
    aPainter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    return {MLInvLineColumns(false)[2].Right, QStyledItemDelegate::sizeHint(aOption, aIndex).height()};
  }
};

TShdScene* MLShdScene(TVCalcul& aVariant) { return dynamic_cast<TShdScene*>(aVariant.ShdScene.get()); }

QString MLShdPercent(double aFraction, bool aSpace) {
  return QString::fromStdString(ReStrN(aFraction * 100.0, 1)) + (aSpace ? QStringLiteral(" %") : QStringLiteral("%"));
}

QString MLShdHHMM(const TDate& aDate) {
  return QStringLiteral("%1:%2").arg(aDate.Hour, 2, 10, QLatin1Char('0')).arg(aDate.Minute, 2, 10, QLatin1Char('0'));
}

QLabel* MLShdValue(QWidget* aParent, const char* aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QLatin1String(aName));
  return l;
}

// A box of inverter inputs with its two arrows beside it.
QWidget* MLShdInvBoxLine(QWidget* aParent, QComboBox* aBox, std::array<QToolButton*, 2>& bArrows, const char* aName) {
  auto* line = new QWidget(aParent);
  auto* box = new QHBoxLayout(line);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(2);
  box->addWidget(aBox, 1);
  for (int i = 0; i < 2; ++i) {
    bArrows[size_t(i)] = new QToolButton(line);
    bArrows[size_t(i)]->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
    bArrows[size_t(i)]->setObjectName(QLatin1String(aName) + (i == 0 ? QStringLiteral("Up") : QStringLiteral("Down")));
    box->addWidget(bArrows[size_t(i)]);
  }
  return line;
}

}  // namespace

void TModuleLayoutForm::BuildShadingPages() {
  // The Shadings 3D page: the day and its computation, the step's irradiance and sun, the step's factors.
  QWidget* shd = fPageWidgets[2];
  // A caption of its own (a group, a label above a column), texted again at each texting.
  const auto captioned = [this]<class T>(T* aControl, const TTextKey& aKey) {
    SetCaption(aControl, aKey);
    return aControl;
  };
  auto* sBox = new QVBoxLayout(shd);
  auto* anim = captioned(new QGroupBox(shd), "ShadingsAnimation");
  anim->setObjectName(QStringLiteral("ShdAnimGroupB"));
  auto* aGrid = new QGridLayout(anim);
  fShdDate = new QDateEdit(anim);
  fShdDate->setObjectName(QStringLiteral("ShdDatePicker"));
  fShdDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  fShdCalculate = captioned(new QPushButton(anim), "Calculate");
  fShdCalculate->setObjectName(QStringLiteral("Shd3DCalculateBtn"));
  connect(fShdCalculate, &QPushButton::clicked, this, [this] { OnClickCalculate3DShades(); });
  AddRow(aGrid, 0, {"Date", toCapital}, fShdDate, {}, QStringLiteral("ShdDatePicker"));
  aGrid->addWidget(fShdCalculate, 0, 2);
  aGrid->addWidget(ComponentHelpButton(anim, *this, kMLShadingsHelpTopic, "AnimationHelpBtn"), 0, 3);
  fShdHour = new QScrollBar(Qt::Horizontal, anim);
  fShdHour->setObjectName(QStringLiteral("ShdAnimationScrollB"));
  fShdHour->setRange(1, 40);
  fShdHour->setPageStep(4);
  // Shown once a day is computed; its place is kept meanwhile, so that the window does not grow then.
  QSizePolicy hourPolicy = fShdHour->sizePolicy();
  hourPolicy.setRetainSizeWhenHidden(true);
  fShdHour->setSizePolicy(hourPolicy);
  fShdHour->hide();
  aGrid->addWidget(fShdHour, 1, 0, 1, 3);
  auto* irrad = captioned(new QGroupBox(anim), {"Irradiance", toCapital});
  irrad->setObjectName(QStringLiteral("IrradGroupB"));
  auto* iForm = new QFormLayout(irrad);
  const auto valueRow = [this](QFormLayout* aForm, const TTextKey& aKey, const char* aName,
                                const TRowUnit& aUnit = {}) {
    return AddRow(aForm, aKey, MLShdValue(aForm->parentWidget(), aName), aUnit, QLatin1String(aName));
  };
  fShdTime = valueRow(iForm, "UiShadingTime", "ShdHHMMVLabel");
  fGlobPlane = valueRow(iForm, "IncidentGlobal", "GlobPlaneVLabel", uiW_m2);
  fDiffPlane = valueRow(iForm, {"Diffuse", toCapital}, "DiffPlaneVLabel", uiW_m2);
  fSunHeight = valueRow(iForm, {"SunHeight", toCapital}, "SunHeightVLabel");
  fSunAzim = valueRow(iForm, {"SunAzimuth", toCapital}, "SunAzimVLabel");
  aGrid->addWidget(irrad, 2, 0, 1, 3);
  sBox->addWidget(anim);

  fShdResults = new QGroupBox(shd);
  fShdResults->setObjectName(QStringLiteral("Shading3DResultsGroupB"));
  auto* rGrid = new QGridLayout(fShdResults);
  rGrid->addWidget(captioned(new QLabel(fShdResults), {"ThisInverter", toCapital}), 0, 1);
  rGrid->addWidget(captioned(new QLabel(fShdResults), {"GlobalSystem", toCapital}), 0, 2);
  const char* rowNames[] = {"ShdFactorGlobal", "ShdFactorElec", "ShdFactorBeam", "ShdFactorDiffuse"};
  for (size_t i = 0; i < static_cast<size_t>(kMLShdRows); ++i) {
    const QString base = QLatin1String(rowNames[i]);
    fShdRowCaptions[i] = new QLabel(fShdResults);
    fShdRowCaptions[i]->setObjectName(base + QStringLiteral("Label"));
    fShdTabValues[i] = new QLabel(fShdResults);
    fShdTabValues[i]->setObjectName(base + QStringLiteral("VTabLabel"));
    fShdSysValues[i] = new QLabel(fShdResults);
    fShdSysValues[i]->setObjectName(base + QStringLiteral("VSysLabel"));
    const int row = static_cast<int>(i) + 1;
    rGrid->addWidget(fShdRowCaptions[i], row, 0);
    rGrid->addWidget(fShdTabValues[i], row, 1);
    rGrid->addWidget(fShdSysValues[i], row, 2);
  }
  fShowShdFact = captioned(new QRadioButton(fShdResults), {"ShowShadingFactors", toCapital});
  fShowShdFact->setObjectName(QStringLiteral("ShowShdFactCheckB"));
  fShowRelLoss = captioned(new QRadioButton(fShdResults), {"ShowRelativeLosses", toCapital});
  fShowRelLoss->setObjectName(QStringLiteral("ShowRelLossCheckB"));
  rGrid->addWidget(fShowShdFact, kMLShdRows + 1, 0, 1, 3);
  rGrid->addWidget(fShowRelLoss, kMLShdRows + 2, 0, 1, 3);
  rGrid->addWidget(ComponentHelpButton(fShdResults, *this, kMLShadingsHelpTopic, "ShadingFactorsHelpBtn"),
                   kMLShdRows + 1, 3, 2, 1, Qt::AlignRight);
  // What the electrical factor adds to the shaded area's.
  auto* elecInfo = captioned(new QLabel(fShdResults), {"MLShdFactorElecInfo", toCapital});
  elecInfo->setObjectName(QStringLiteral("ShdFactorElecILabel"));
  elecInfo->setWordWrap(true);
  rGrid->addWidget(elecInfo, kMLShdRows + 3, 0, 1, 4);
  sBox->addWidget(fShdResults);
  auto* shdInput = captioned(new QGroupBox(shd), "InverterCircuitForIVCalc");
  shdInput->setObjectName(QStringLiteral("ShdInvCircuitGroupB"));
  auto* shdInBox = new QVBoxLayout(shdInput);
  fShdInvCircuits = new QComboBox(shdInput);
  fShdInvCircuits->setObjectName(QStringLiteral("ShdInvCircuitComboB"));
  fShdInvCircuits->setItemDelegate(new TMLInvLineDelegate(fShdInvCircuits));
  // The page keeps its width whatever the lines hold (they are filled again after each day's computation).
  fShdInvCircuits->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fShdInvCircuits->setMinimumContentsLength(28);
  connect(fShdInvCircuits, &QComboBox::activated, this, [this](int) { OnChangeInvCircuitsCombo(fShdInvCircuits); });
  shdInBox->addWidget(MLShdInvBoxLine(shdInput, fShdInvCircuits, fInvArrows[0], "ShdInvCircuitUpDown"));
  sBox->addWidget(shdInput);
  // The day's losses, drawn once the day is computed: the scene keeps the plot of its day (and may free it), so
  // the view asks for it at each paint.
  fDayView = new TOrientDrawView(shd, [this]() -> TPlot* {
    TShdScene* scene = MLShdScene(fVariant);
    return scene != nullptr ? dynamic_cast<TShdFactorDayPlot*>(scene->FactOmbrageJourPlot.get()) : nullptr;
  });
  fDayView->setObjectName(QStringLiteral("FactOmbrImage"));
  fDayView->setMinimumSize(260, 170);
  fDayView->hide();
  sBox->addWidget(fDayView, 1);

  // The IV page: the inverter input, the step's irradiances and the factors of the input and of the system.
  QWidget* iv = fPageWidgets[3];
  auto* vBox = new QVBoxLayout(iv);
  auto* ivInfo = captioned(new QLabel(iv), "ElectricalCalcEachMPPT");
  ivInfo->setObjectName(QStringLiteral("IVCurveInfoLabel"));
  ivInfo->setWordWrap(true);
  vBox->addWidget(ivInfo);
  auto* input = captioned(new QGroupBox(iv), "InverterCircuitForIVCalc");
  input->setObjectName(QStringLiteral("InvCircuitGroupB"));
  auto* inForm = new QFormLayout(input);
  fInvCircuits = new QComboBox(input);
  fInvCircuits->setObjectName(QStringLiteral("InvCircuitsComboB"));
  fInvCircuits->setItemDelegate(new TMLInvLineDelegate(fInvCircuits));
  connect(fInvCircuits, &QComboBox::activated, this, [this](int) { OnChangeInvCircuitsCombo(fInvCircuits); });
  inForm->addRow(MLShdInvBoxLine(input, fInvCircuits, fInvArrows[1], "InvCircuitsUpDown"));
  valueRow(inForm, {"InverterModel", toCapital}, "InverterModelVLabel");
  valueRow(inForm, {"PVmoduleModel", toCapital}, "ModuleModelVLabel");
  valueRow(inForm, {"NbOfStrings", toCapital}, "NbStringsVLabel");
  valueRow(inForm, "NumberofModulesSeries", "NbSerieVLabel");
  inForm->addRow(MLShdValue(input, "NoStringsVLabel"));
  vBox->addWidget(input);
  vBox->addWidget(ComponentHelpButton(iv, *this, kMLIVCurvesHelpTopic, "IVCurvesHelpBtn"), 0, Qt::AlignRight);
  auto* results = captioned(new QGroupBox(iv), {"Results", toCapital});
  results->setObjectName(QStringLiteral("IVResultsGroupB"));
  fIVResults = results;
  auto* rForm = new QFormLayout(results);
  valueRow(rForm, "UiShadingTime", "IVCHHMMVLabel");
  valueRow(rForm, {"Date", toCapital}, "IVCDateVLabel");
  rForm->addRow(captioned(new QLabel(results), "PlaneIrradiance"));
  valueRow(rForm, {"Global", toCapital}, "IVGlobalVLabel", uiW_m2);
  valueRow(rForm, {"Beam", toCapital}, "IVBeamVLabel", uiW_m2);
  valueRow(rForm, {"Diffuse", toCapital}, "IVDiffuseVLabel", uiW_m2);
  fIVDiffGlob = valueRow(rForm, "DiffuseGlobalRatio", "IVDiff_GlobVLabel");
  auto* factors = new QGridLayout;
  factors->addWidget(captioned(new QLabel(results), "ThisInverter"), 0, 1);
  factors->addWidget(captioned(new QLabel(results), "GlobalSystem"), 0, 2);
  const char* ivRows[][2] = {{"ShadingFactorBeam", "IVShdFactorLin"},
                             {"ShadingRelLossIrrad", "IVShdRelLossLin"},
                             {"ShadingFactorBeamElec", "IVShdFactorElec"},
                             {"ShadingRelLossElectr", "IVShdRelLossElec"}};
  for (int r = 0; r < 4; ++r) {
    const QString base = QLatin1String(ivRows[r][1]);
    factors->addWidget(captioned(new QLabel(results), ivRows[r][0]), r + 1, 0);
    factors->addWidget(MLShdValue(results, (base + QStringLiteral("VInvLabel")).toLatin1().constData()), r + 1, 1);
    factors->addWidget(MLShdValue(results, (base + QStringLiteral("VGlobLabel")).toLatin1().constData()), r + 1, 2);
  }
  rForm->addRow(factors);
  vBox->addWidget(results);
  fIVHour = new QScrollBar(Qt::Horizontal, iv);
  fIVHour->setObjectName(QStringLiteral("IVCAnimationScrollB"));
  fIVHour->setRange(1, 40);
  fIVHour->setPageStep(4);
  vBox->addWidget(fIVHour);
  // The linear shading's area rule; the step shown and the next day computed follow the choice.
  auto* linShd = captioned(new QGroupBox(iv), {"LinearShadesCalculation", toCapital});
  linShd->setObjectName(QStringLiteral("LinShadesCalcGroupB"));
  auto* linBox = new QVBoxLayout(linShd);
  fLinShdCorners = captioned(new QRadioButton(linShd), {"LinearShadesCalculationFast", toCapital});
  fLinShdCorners->setObjectName(QStringLiteral("LinShdCornersRadioB"));
  fLinShdGeometric = captioned(new QRadioButton(linShd), {"LinearShadesCalculationSlow", toCapital});
  fLinShdGeometric->setObjectName(QStringLiteral("LinShdGeometricRadioB"));
  linBox->addWidget(fLinShdCorners);
  linBox->addWidget(fLinShdGeometric);
  vBox->addWidget(linShd);
  fPlotIVMode = new QPushButton(iv);
  fPlotIVMode->setObjectName(QStringLiteral("PlotIVModeBtn"));
  connect(fPlotIVMode, &QPushButton::clicked, this, [this] { OnClickChangeCurveBtn(); });
  vBox->addWidget(fPlotIVMode);
  // The Y scale of the IV plot, raised or lowered by the user, kept until the hour moves on this page.
  auto* yLine = new QHBoxLayout;
  auto* yCaption = captioned(new QLabel(iv), "Y-scaling");
  fIVScaleY = new TScaleUpDown(iv, Qt::Vertical, [this](bool aUp) { OnClickIVScaleYUpDown(aUp); });
  fIVScaleY->setObjectName(QStringLiteral("IVCYUpDown"));
  fIVScaleY->setToolTip(UiText("Y-scaling"));
  fIVScaleY->setFixedSize(20, 40);  // the arrows take their room from the box, which a plot would place
  fIVScaleY->show();
  yLine->addWidget(yCaption);
  yLine->addWidget(fIVScaleY);
  yLine->addStretch(1);
  vBox->addLayout(yLine);
  vBox->addStretch(1);

  for (const auto& arrows : fInvArrows)
    for (size_t i = 0; i < 2; ++i) connect(arrows[i], &QToolButton::clicked, this, [this, i] { OnClickInvCircuitsUpDown(i == 0); });
  connect(fShdHour, &QScrollBar::valueChanged, this, [this](int) { OnChangeHour(fShdHour); });
  connect(fIVHour, &QScrollBar::valueChanged, this, [this](int) { OnChangeHour(fIVHour); });
}

QLabel* TModuleLayoutForm::ShadingValue(tMLShdRow aRow, bool aSystem) const {
  return (aSystem ? fShdSysValues : fShdTabValues)[static_cast<size_t>(aRow)];
}

QLabel* TModuleLayoutForm::IVValueLabel(const char* aName) const {
  return fIVResults->parentWidget()->findChild<QLabel*>(QLatin1String(aName));
}

void TModuleLayoutForm::OnClickCalculate3DShades() {
  if (TransferController().RestoreVariables() != 0) return;
  if (const TShdScene* s = MLShdScene(fVariant)) fLayout.SetTestConditions(!s->DayShadingFactors.Results.empty());
  const tModLayoutState state = fLayout.GetModLayoutGlobState(false);
  if (state < mlDefStrings) {
    TellUser(UiText("Error"), UiText("PleaseDefineStringAttr") + QStringLiteral(" ! "));
    fLayout.ModLayoutGlobState = state;
    return;
  }
  TShdScene* scene = MLShdScene(fVariant);
  if (scene == nullptr) return;
  // The scene's check: a table of factors not computed yet does not matter for one day.
  tErrorRec check = fVariant.VerifShadings(tErrOptions{eoDistFields}, ecNone);
  if (check.ErrCode == ewSHD_TableNotComputed) check = tErrorRec{};
  if (check.HasFatalError()) {
    TellUser(UiText("Error"), QString::fromStdString(check.EMessage) + QStringLiteral("\n\n") +
                                  UiText("Invalid3DShadings") + QStringLiteral(". "));
    return;
  }
  if (check.HasWarning())
    TellUser(UiText("Warning"), QString::fromStdString(check.EMessage) + QStringLiteral("\n\n") +
                                    QString::fromStdString(GetErrorMessage(ewMLC_Scene3DWarnings)));

  // What an abort or a failure gives back: the layout and the scene as they are now.
  TModuleLayout layoutBefore(&fVariant);
  layoutBefore.CopyInst(fLayout);
  TShdScene sceneBefore;
  sceneBefore.CopyInst(*scene);
  // A copy of the scene holds no results: the day computed before is kept apart.
  TDayShadingFactors dayBefore = scene->DayShadingFactors;
  const TDate day = fLayout.DateombreMI;
  // The worker owns the layout and the scene while it runs: the drawings that read them (the day plot too) are not
  // painted meanwhile, not even at each step (the progress window is modal, so nothing else can change them
  // either), and show the day's last step once it ends; nor are the steps held to the animation's pace, which
  // times a motion shown and here would only lengthen the wait under the progress window.
  fTablesView->setUpdatesEnabled(false);
  fIVView->setUpdatesEnabled(false);
  TThreadProgressForm progress(this, UiText("ShadingsAnimation"));
  if (OnProgressWindow) OnProgressWindow(progress);
  tErrorRec computed;
  TModuleLayout& layout = fLayout;
  const int run = progress.Run([&](TProgressSink& aSink) {
    (void)scene->ConstruitScene(1);
    scene->RAZActiveSurfCalc();
    TShdAnimationRun how;
    how.ProgressLines = [&aSink](double aFraction, const std::string& aDay, const std::string& aHour) {
      (void)aSink.Update(aFraction, aDay + "\n" + aHour);
    };
    how.Aborted = [&aSink] { return aSink.AbortRequested(); };
    // The scene's day plot, made on the worker with no canvas: the page paints it once the day is over.
    how.DayPlot = ShdFactorDayPlotMaker(tPlotMode::pmImage, nullptr);
    computed = CalculAnimationModLayout(*scene, &layout, day, kMLShdStepMinutes, how);
    return computed.HasNoFatalError() && !aSink.AbortRequested();
  });
  fTablesView->setUpdatesEnabled(true);
  fIVView->setUpdatesEnabled(true);
  if (run != trDone || progress.Sink().AbortRequested() || computed.HasFatalError()) {
    const int32_t table = fLayout.NoMLTableSel, orient = fLayout.NoOrientSel;
    fLayout.CopyInst(layoutBefore);
    fLayout.NoMLTableSel = table;
    fLayout.NoOrientSel = orient;
    // A copy leaves its inputs to be built again from the array; the modules keep their strings.
    (void)fLayout.DefInvCircuits_FromMainArray();
    // The inputs made again put the tables back at their strings' state: they take the one they had.
    for (int32_t i = 1; i <= fLayout.NMLTables(); ++i)
      if (TMLTable* t = fLayout.MLTable(i); t != nullptr && layoutBefore.MLTable(i) != nullptr)
        t->ModLayoutState = layoutBefore.MLTable(i)->ModLayoutState;
    fLayout.ModLayoutGlobState = layoutBefore.ModLayoutGlobState;
    scene->CopyInst(sceneBefore);
    scene->DayShadingFactors = std::move(dayBefore);
    if (computed.HasFatalError()) TellUser(UiText("Error"), QString::fromStdString(computed.EMessage));
    // The inputs are new objects: the IV plot takes its own again.
    FillInvCircuitsComboB();
    fIVPlot->InvCircuit = fLayout.InvCircuit(fInvCircuits->currentData().toInt());
    fIVPlot->NPaint = 0;
    FillStringsTree();
    StoreVariables();
    return;
  }
  const int n = scene->DayShadingFactors.NHourStep();
  if (!scene->DayShadingFactors.Results.empty() && n >= 1) {
    fShdHour->show();
    SetAnimationScrollB(n, n);
  }
  ShowDayShadingPlot();
  OnChangeHour(nullptr);
  FillInvCircuitsComboB();
  StoreVariables();
}

const TShdFactorDayPlot* TModuleLayoutForm::DayShadingPlot() const {
  const TShdScene* scene = MLShdScene(fVariant);
  return scene != nullptr ? dynamic_cast<const TShdFactorDayPlot*>(scene->FactOmbrageJourPlot.get()) : nullptr;
}

void TModuleLayoutForm::ShowDayShadingPlot() {
  const TShdFactorDayPlot* plot = DayShadingPlot();
  const bool any = plot != nullptr && !plot->ShadingFactors.Results.empty();
  fDayView->setVisible(any);
  if (any) fDayView->Redraw();
}

void TModuleLayoutForm::OnChangeLinShadings() {
  // The tables take the layout's mode, and the step shown is computed again with it.
  fLinShadingsShown = fLayout.UsesLinShadings();
  fLayout.SetUsesLinShadings(fLinShadingsShown);
  OnChangeHour(nullptr);
}

void TModuleLayoutForm::SetAnimationScrollB(int aMax, int aPos) {
  for (QScrollBar* b : {fShdHour, fIVHour}) {
    const QSignalBlocker quiet(b);
    b->setRange(1, std::max(aMax, 1));
    b->setValue(aPos);
  }
}

void TModuleLayoutForm::OnChangeHour(QScrollBar* aSender) {
  if (aSender != nullptr && TransferController().RestoreVariables() != 0) return;
  TShdScene* scene = MLShdScene(fVariant);
  if (scene == nullptr || scene->DayShadingFactors.Results.empty()) return;
  const TDayShadingFactors& dayFactors = scene->DayShadingFactors;
  const TShadingFactorResult* found = nullptr;
  int step = 0;
  if ((fLayout.TestML & 1) != 0) {
    found = &dayFactors.Results.front();
    fShdHour->hide();
  } else {
    step = (aSender == fIVHour ? fIVHour : fShdHour)->value();
    fLayout.DateOmbreM = dayFactors.DateOfStep(step);
    found = dayFactors.GetFactorByDate(fLayout.DateOmbreM);
  }
  if (found == nullptr) return;
  // The step's shades on the scene, on the modules, and the electrical shading they give.
  TShadingFactorResult result = *found;
  scene->ApplyShades(&result);
  // The scene's diffuse factors as they are now (a table computed after the day counts).
  fDiffuseKnown = TakeSceneDiffuseFactors(fLayout, *scene);
  (void)SetShadesToModulesGlob(fLayout, *scene, 0, &result);
  (void)ComputesElecShadingFactor(fLayout, &result);
  UpdateShading3D(&result);
  UpdateIVCurveTab();
  if (fView3D) {
    fView3D->ApplyShades(&result);
    fView3D->UpdateModulesFromModuleLayout();
  }
  // The IV page's hour lets the plot take its own Y scale again.
  if (aSender == fIVHour) fIVPlot->FromUpDown = false;
  if (aSender != nullptr) {
    SetAnimationScrollB(fShdHour->maximum(), step);
    StoreVariables();
  }
}

void TModuleLayoutForm::UpdateShading3D(const TShadingFactorResult* aResult) {
  const bool relative = fLayout.FlagBit(kMLBitRelativeLosses);
  fShdResults->setTitle(UiText(MLShdGroupCaptionKey(relative)));
  for (size_t i = 0; i < static_cast<size_t>(kMLShdRows); ++i) {
    const TMLShdRowCaption c = MLShdRowCaption(static_cast<tMLShdRow>(i), relative);
    fShdRowCaptions[i]->setText(UiText(c.Key) + (c.Second.empty() ? QString() : QStringLiteral(",  ") + UiText(c.Second)));
  }
  if (aResult == nullptr) return;
  const int nOrient = std::clamp<int>(fLayout.NOrientations, 1, TModuleLayout::kMLNOrient);
  for (int i = 1; i <= nOrient; ++i)
    fLayout.SetPlaneValues(i, aResult->FGlobPl_OL[size_t(i)], aResult->FDiffPl_OL[size_t(i)],
                           aResult->FAlbPl_OL[size_t(i)], aResult->FTempMod_OL[size_t(i)]);
  const TMLTable* sel = fLayout.MLTableSel();
  const size_t o = sel != nullptr ? static_cast<size_t>(std::clamp<int32_t>(sel->NoOrient3D, 1, TModuleLayout::kMLNOrient)) : 1;
  fShdTime->setText(MLShdHHMM(aResult->FDate));
  fGlobPlane->setText(QString::fromStdString(ReStrN(fLayout.GlobPl[o], 0)));
  fDiffPlane->setText(QString::fromStdString(ReStrN(fLayout.DiffPl[o] + fLayout.AlbPl[o], 0)));
  fSunHeight->setText(QString::fromStdString(ReStrN(aResult->SunH * kMLShdRadToDeg, 1)) + QStringLiteral("°"));
  fSunAzim->setText(QString::fromStdString(ReStrN(aResult->SunAz * kMLShdRadToDeg, 1)) + QStringLiteral("°"));
  ShowShading3DValues();
}

void TModuleLayoutForm::ShowShading3DValues() {
  const bool relative = fLayout.FlagBit(kMLBitRelativeLosses);
  const TMLTable* sel = fLayout.MLTableSel();
  const size_t o =
      sel != nullptr ? static_cast<size_t>(std::clamp<int32_t>(sel->NoOrient3D, 1, TModuleLayout::kMLNOrient)) : 1;
  // The column of the inverter input chosen in the box shows that input's factors rather than staying empty: a
  // column titled for the inverter that never holds a figure would tell the user nothing.
  for (QLabel* l : fShdTabValues) l->clear();
  // Without sun enough on the plane the factors say nothing: the labels keep what they showed.
  if (!MLShowsSystemFactors(fLayout.GlobPl[o])) return;
  const TInvCircuit* input = fLayout.InvCircuits.NoInvCircuitSel >= 1 ? fLayout.InvCircuit(fLayout.InvCircuits.NoInvCircuitSel) : nullptr;
  for (size_t i = 0; i < static_cast<size_t>(kMLShdRows); ++i) {
    const auto row = static_cast<tMLShdRow>(i);
    // A diffuse shading the scene has no table for is not known: no figure rather than 0 %.
    if (!MLShdRowKnown(row, fDiffuseKnown)) {
      fShdSysValues[i]->clear();
      continue;
    }
    fShdSysValues[i]->setText(MLShdPercent(MLShdSystemFactor(fLayout, row, relative), false));
    if (const std::optional<double> v = MLShdInputFactor(fLayout, input, row, relative))
      fShdTabValues[i]->setText(MLShdPercent(*v, false));
  }
}

void TModuleLayoutForm::UpdateIVCurveTab() {
  const TDate& d = fLayout.DateOmbreM;
  IVValueLabel("IVCHHMMVLabel")->setText(MLShdHHMM(d));
  // "/" is the date separator: the program's settings have no other.
  IVValueLabel("IVCDateVLabel")
      ->setText(QStringLiteral("%1/%2/%3")
                    .arg(d.Day, 2, 10, QLatin1Char('0'))
                    .arg(d.Month, 2, 10, QLatin1Char('0'))
                    .arg(d.Year % 100, 2, 10, QLatin1Char('0')));
  const double glob = fLayout.GlobPlane(1), beam = fLayout.BeamPlane(1);
  IVValueLabel("IVGlobalVLabel")->setText(QString::fromStdString(ReStrN(glob, 0)));
  IVValueLabel("IVBeamVLabel")->setText(QString::fromStdString(ReStrN(beam, 0)));
  IVValueLabel("IVDiffuseVLabel")->setText(QString::fromStdString(ReStrN(fLayout.DiffPlane(1) + fLayout.AlbPlane(1), 0)));
  // Without global irradiance the ratio has no value: the label stays empty.
  const std::optional<double> ratio = MLDiffuseRatioPct(glob, beam);
  fIVDiffGlob->setText(ratio ? QString::fromStdString(ReStrN(*ratio, 1)) + QStringLiteral(" %") : QString());
  if (const TInvCircuit* c = fIVPlot->InvCircuit) {
    IVValueLabel("IVShdFactorLinVInvLabel")->setText(MLShdPercent(c->FactShd_Beam_Lin(glob), true));
    IVValueLabel("IVShdRelLossLinVInvLabel")->setText(MLShdPercent(c->FactShd_Glob_Lin(), true));
    IVValueLabel("IVShdFactorElecVInvLabel")->setText(MLShdPercent(c->FactShd_Beam_Elec(glob), true));
    IVValueLabel("IVShdRelLossElecVInvLabel")->setText(MLShdPercent(c->FactShd_Glob_Elec(), true));
  }
  const TMLShadingFactors f(fLayout);
  IVValueLabel("IVShdFactorLinVGlobLabel")->setText(MLShdPercent(f.FactShd_Beam_Lin(0), true));
  IVValueLabel("IVShdRelLossLinVGlobLabel")->setText(MLShdPercent(f.FactShd_Glob_Lin(0), true));
  IVValueLabel("IVShdFactorElecVGlobLabel")->setText(MLShdPercent(f.FactShd_Beam_Elec(0), true));
  IVValueLabel("IVShdRelLossElecVGlobLabel")->setText(MLShdPercent(f.FactShd_Glob_Elec(0), true));
}

void TModuleLayoutForm::StoreVarShadings3D() {
  // The column of the inverter input chosen in the box shows that input's factors rather than staying empty: a
  // column titled for the inverter that never holds a figure would tell the user nothing.
  for (QLabel* l : fShdTabValues) l->clear();
  for (QLabel* l : fShdSysValues) l->clear();
  TShdScene* scene = MLShdScene(fVariant);
  const TShadingFactorResult* result = nullptr;
  if (scene != nullptr && !scene->DayShadingFactors.Results.empty()) {
    if ((fLayout.TestML & 1) != 0) {
      result = &scene->DayShadingFactors.Results.front();
    } else {
      fLayout.DateOmbreM = scene->DayShadingFactors.DateOfStep(fShdHour->value());
      result = scene->DayShadingFactors.GetFactorByDate(fLayout.DateOmbreM);
    }
  }
  UpdateShading3D(result);
}

void TModuleLayoutForm::StoreVarIVCurves() {
  const QString undefined = UiText("Undefined");
  IVValueLabel("InverterModelVLabel")->setText(undefined);
  IVValueLabel("ModuleModelVLabel")->setText(undefined);
  IVValueLabel("NbStringsVLabel")->setText(QStringLiteral("0"));
  IVValueLabel("NbSerieVLabel")->setText(QStringLiteral("0"));
  if (TInvCircuit* c = fIVPlot->InvCircuit) {
    const TMainArray* array = fLayout.MainArray();
    const TSubArray* sa = array != nullptr ? array->SubArrayById(c->NoSubArrayPar) : nullptr;
    if (sa != nullptr && sa->Inverter && sa->Inverter->Commercial) IVValueLabel("InverterModelVLabel")->setText(QString::fromStdString(sa->Inverter->Commercial->Model));
    if (sa != nullptr && sa->PVModule && sa->PVModule->Commercial) IVValueLabel("ModuleModelVLabel")->setText(QString::fromStdString(sa->PVModule->Commercial->Model));
    IVValueLabel("NbStringsVLabel")->setText(QString::number(c->NStringsInv));
    IVValueLabel("NbSerieVLabel")->setText(QString::number(c->NModInString));
    // Spaces round "to" and a first capital: the bare texts would run together ("strings #1to #3").
    IVValueLabel("NoStringsVLabel")
        ->setText(UiText("Strings", toCapital) + QStringLiteral(" #") + QString::number(c->NoStringBeg) +
                  QLatin1Char(' ') + UiText("To") + QStringLiteral(" #") + QString::number(c->NoStringEnd()));
    fIVPlot->Inverter = InvCircuitPlotInverterOf(fLayout, *c);
    fIVPlot->PlotIVMode = fPlotIVModeSel;
    fIVView->Redraw();
  }
  fPlotIVMode->setText(UiText(MLPlotIVModeKey(fPlotIVModeSel)));
  UpdateIVCurveTab();
}

void TModuleLayoutForm::FillInvCircuitsComboB() {
  const QSignalBlocker quietIV(fInvCircuits);
  const QSignalBlocker quietShd(fShdInvCircuits);
  fInvCircuits->clear();
  fShdInvCircuits->clear();
  // Both boxes hold the same lines.
  const auto add = [this](const QStringList& aFields, int aObject, bool aHeader) {
    for (QComboBox* box : {fInvCircuits, fShdInvCircuits}) {
      box->addItem(MLShdInvLine(aFields), aObject);
      box->setItemData(box->count() - 1, aFields, kMLShdFieldsRole);
      if (aHeader) box->setItemData(box->count() - 1, kMLShdHeaderColour, Qt::BackgroundRole);
    }
  };
  const TMainArray* array = fLayout.MainArray();
  const int32_t nSubArrays = array != nullptr ? array->NSubArrays() : 0;
  int32_t lastSubArray = 0;
  int chosen = 0;
  for (size_t i = 0; i < fLayout.InvCircuits.size(); ++i) {
    const TInvCircuit& c = *fLayout.InvCircuits[i];
    const TSubArray* sa = array != nullptr ? array->SubArrayById(c.NoSubArrayPar) : nullptr;
    QString header;
    if (i == 0 && nSubArrays == 1 && sa != nullptr) {
      header = UiText("Array1", toCapital) + QLatin1Char(' ') +
               UiText("OfXX").replace(QStringLiteral("{1}"), QString::number(sa->NStringCh)) + QLatin1Char(' ') +
               UiText("Strings") + QStringLiteral(", ") + QLatin1Char(' ');
      lastSubArray = c.NoSubArrayPar;
    } else if (nSubArrays > 1 && c.NoSubArrayPar != lastSubArray && sa != nullptr) {
      header = QString::fromStdString(sa->Comment) + QStringLiteral(",  ");
      lastSubArray = c.NoSubArrayPar;
    }
    if (!header.isEmpty() && sa != nullptr) {
      header += sa->NInverter == 1 ? UiText("Inverter") + QLatin1Char(' ')
                                   : QString::number(sa->NInverter) + QLatin1Char(' ') + UiText("Inverters") + QLatin1Char(' ');
      const QString model =
          sa->Inverter && sa->Inverter->Commercial ? QString::fromStdString(sa->Inverter->Commercial->Model) : QString();
      add({header.trimmed(), QString(), model}, 0, true);
    }
    const QString inverter = UiText("InvNo", toCapital) + QLatin1Char(' ') + QString::number(c.NoInvInSystem);
    const QString mppt = array != nullptr && array->UsesMultiMPPT()
                             ? UiText("MPPTNo", toCapital) + QLatin1Char(' ') + QString::number(c.NoInvMPPT)
                             : QString();
    const QString strings = c.NoStringBeg == c.NoStringEnd()
                ? UiText("String") + QStringLiteral(" #") + QString::number(c.NoStringBeg)
                : UiText("Strings") + QStringLiteral(" #") + QString::number(c.NoStringBeg) + QLatin1Char(' ') +
                      UiText("To") + QLatin1Char(' ') + QString::number(c.NoStringEnd());
    // The line of the first input with modules on the selected table is chosen.
    if (chosen == 0 && fLayout.NModInTable(fLayout.NoMLTableSel, c.NoStringBeg, c.NoStringEnd()) > 0) chosen = fInvCircuits->count() + 1;
    add({inverter, mppt, strings}, static_cast<int>(i + 1), false);
  }
  const int n = fInvCircuits->count();
  if (n > 0) {
    for (QComboBox* box : {fInvCircuits, fShdInvCircuits}) box->setCurrentIndex(std::clamp(chosen, 1, n) - 1);
    fLayout.InvCircuits.NoInvCircuitSel = fInvCircuits->currentData().toInt();
  }
  // The arrows are worth showing with more than one input under a header.
  for (const auto& arrows : fInvArrows)
    for (QToolButton* b : arrows) b->setVisible(n > 2);
}

QToolButton* TModuleLayoutForm::InvCircuitArrow(bool aShadingsPage, bool aUp) const {
  return fInvArrows[aShadingsPage ? 0 : 1][aUp ? 0 : 1];
}

void TModuleLayoutForm::OnChangeInvCircuitsCombo(QComboBox* aSender) {
  if (aSender == nullptr || aSender->count() == 0) return;
  fLayout.InvCircuits.NoInvCircuitSel = aSender->currentData().toInt();
  if (fLayout.InvCircuits.NoInvCircuitSel == 0 && aSender->currentIndex() + 1 < aSender->count()) {
    // A header stands for its first input, the line after it; the other box goes there too.
    const int next = aSender->currentIndex() + 1;
    for (QComboBox* box : {fInvCircuits, fShdInvCircuits}) {
      const QSignalBlocker quiet(box);
      box->setCurrentIndex(next);
    }
    fLayout.InvCircuits.NoInvCircuitSel = aSender->currentData().toInt();
  }
  if (TInvCircuit* c = fLayout.InvCircuits.NoInvCircuitSel >= 1 ? fLayout.InvCircuit(fLayout.InvCircuits.NoInvCircuitSel) : nullptr) {
    fIVPlot->InvCircuit = c;
    fIVPlot->NPaint = 0;
    // The table selection goes to the first table holding the input's modules (the first table when none does).
    int32_t table = 1;
    for (int32_t i = 1; i <= fLayout.NMLTables(); ++i)
      if (fLayout.NModInTable(i, c->NoStringBeg, c->NoStringEnd()) > 0) {
        table = i;
        break;
      }
    fLayout.NoMLTableSel = OnChangeMLTableSel(table, true, true);
  }
  // The Shadings 3D page's column of the input follows the input chosen.
  ShowShading3DValues();
  StoreVariables();
}

void TModuleLayoutForm::OnClickInvCircuitsUpDown(bool aUp) {
  if (fInvCircuits->count() == 0) return;
  std::vector<bool> headers;
  for (int i = 0; i < fInvCircuits->count(); ++i) headers.push_back(fInvCircuits->itemData(i).toInt() == 0);
  const int line = MLInvCircuitLineStep(headers, fInvCircuits->currentIndex(), aUp);
  for (QComboBox* box : {fInvCircuits, fShdInvCircuits}) {
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(line);
  }
  OnChangeInvCircuitsCombo(fInvCircuits);
}

void TModuleLayoutForm::OnClickIVScaleYUpDown(bool aUp) {
  if (fIVPlot->AxeY == nullptr || fIVPlot->NPaint < 1) return;
  fIVPlot->FromUpDown = true;
  fIVPlot->OnClickScaleUpDown(fIVPlot->AxeY, aUp);
  fIVView->Redraw();
}

void TModuleLayoutForm::OnClickChangeCurveBtn() {
  fPlotIVModeSel = MLNextPlotIVMode(fPlotIVModeSel);
  fIVPlot->NPaint = 0;
  StoreVariables();
}

}  // namespace tarvik::ui
