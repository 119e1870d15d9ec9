#include "ui/presizing/sa_presizing_form.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QColor>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

#include "plot/content/curve_set_plot.h"
#include "plot/presizing/standalone_plots.h"
#include "tools/presizing/dimens_isole.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/form_rows.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "ui/gridsystem/system_widgets.h"
#include "ui/presizing/presizing_form.h"
#include "ui/presizing/presizing_rules.h"
#include "util/core/log.h"
#include "util/core/object_utils.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

QString SapFixed(double v, int aDecimals) { return QString::fromStdString(FixedPointText(v, aDecimals)); }

// A group's title in bold over lines in their own weight: a font set on the group would reach every line of it.
void BoldGroupTitle(QGroupBox* aGroup) {
  std::vector<std::pair<QWidget*, bool>> lines;
  for (QWidget* w : aGroup->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) lines.emplace_back(w, w->font().bold());
  QFont f = aGroup->font();
  f.setBold(true);
  aGroup->setFont(f);
  for (const auto& [w, bold] : lines) {
    QFont own = w->font();
    own.setBold(bold);
    w->setFont(own);
  }
}

// The synthetic years each search adds to the statistics.
constexpr int kSapYearsPerRun = 30;

}  // namespace

TSAPresizingForm::TSAPresizingForm(QWidget* aParent, TDimensIsole& bModel)
    : TFormAnc(aParent, QStringLiteral("SAPresizingForm")), fModel(bModel) {
  SetHelpScreen(kPresizingHelpTopic);
  SetCaption(this, {"DetailedSizingTool"});
  // The searches change more than the bindings hold (the statistics, the autonomy), and opening itself steps the
  // capacity and runs a first search: Cancel gives back the model whole as the caller gave it, taken here.
  fAtOpening = &KeepWholeCopy(fModel);
  TakeWholeCopies();
  auto* params = new QGroupBox(this);
  params->setObjectName(QStringLiteral("SizingParamsGroupB"));
  SetCaption(params, {"SizingParameters", toCapital});
  auto* g = new QGridLayout(params);
  auto* head = new QLabel(params);
  head->setObjectName(QStringLiteral("FromProjectLabel"));
  SetCaption(head, {"FromProject", toCapital});
  g->addWidget(head, 0, 3);
  const struct {
    TTextKey Key;
    const char* Edit;
    const char* Arrows;
    const char* Box;
    TRowUnit Unit;
  } rows[] = {{{"RequiredPLOL", toCapital}, "RequiredePLOLEdit", "RequiredePLOLUpDown", "RequiredePLOLCheckB",
               TRowUnit::Text(QStringLiteral("%"))},
              {{"BatteryCapacity", toCapital}, "BatteryCapacityEdit", "BatteryCapacityUpDown", "BatteryCapacityCheckB",
               TRowUnit::Text(QStringLiteral("Ah (C10)"))},
              {{"MinimumSOC", toCapital}, "MinimumSOCEdit", "MinimumSOCUpDown", "MinimumSOCCheckB",
               TRowUnit::Text(QStringLiteral("%"))},
              {{"PVArrEfficPRLike"}, "ArrayEfficEdit", "ArrayEfficUpDown", "ArrayEfficCheckB", TRowUnit::Text(QStringLiteral("%"))},
              {{"BatteryVoltage", toCapital}, "BatteryVoltageEdit", "BatteryVoltageUpDown", "BatteryVoltageCheckB",
               TRowUnit(uiV)}};
  int row = 1;
  for (const auto& r : rows) {
    // The edit with its up-down beside it in the control's cell.
    QLineEdit* edit = AddEditRow(g, row, r.Key, r.Unit, r.Edit);
    g->removeWidget(edit);
    auto* cell = new QHBoxLayout;
    cell->setSpacing(0);
    cell->addWidget(edit);
    const auto n = static_cast<size_t>(row - 1);
    cell->addWidget(UpDownColumn(params, r.Arrows, fUp[n], fDown[n]));
    g->addLayout(cell, row, 1);
    auto* box = new QCheckBox(params);
    box->setObjectName(QLatin1String(r.Box));
    g->addWidget(box, row, 3);
    ++row;
  }
  // What the parameters give at once, under them: the solar fraction, and the battery's energy with its days.
  const auto bold = [](QLabel* aLabel) {
    QFont f = aLabel->font();
    f.setBold(true);
    aLabel->setFont(f);
    return aLabel;
  };
  bold(AddRow(g, row++, {"IESolarFraction"}, new QLabel(params), {}, QStringLiteral("SolarFractionVLabel")));
  bold(AddRow(g, row, {"BatteryStoredEnergy", toCapital}, new QLabel(params), {}, QStringLiteral("StoredEnergyVLabel")));
  auto* days = bold(new QLabel(params));
  days->setObjectName(QStringLiteral("StoredDaysVLabel"));
  g->addWidget(days, row, 2, 1, 2);
  auto* results = new QGroupBox(this);
  results->setObjectName(QStringLiteral("SizingResultsGroupB"));
  SetCaption(results, {"SizingResults", toCapital});
  auto* rg = new QGridLayout(results);
  const struct {
    TTextKey Key;
    const char* Name;
  } labels[] = {{{"PVPowerAverageP50", toCapital}, "PowerAverageVLabel"}, {{"PVPowerYearRMS"}, "PVPowerRMSVLabel"},
                {{"PVPowerP99"}, "PowerP99VLabel"},                       {{"PVPowerWorstYear"}, "PowerWorstVLabel"}};
  row = 0;
  for (const auto& l : labels) bold(AddRow(rg, row++, l.Key, new QLabel(results), {}, l.Name));
  // The spread as a share of the average, beside the spread.
  auto* rmsShare = new QLabel(results);
  rmsShare->setObjectName(QStringLiteral("PVPowerRMSPCLabel"));
  rg->addWidget(rmsShare, 1, 2);
  BoldGroupTitle(params);
  BoldGroupTitle(results);
  // The years the statistics hold, in bold green, centred between "Calculate" and the buttons.
  auto* state = new QLabel(this);
  state->setObjectName(QStringLiteral("CalculateStateLabel"));
  QFont stateFont = state->font();
  stateFont.setBold(true);
  state->setFont(stateFont);
  QPalette green = state->palette();
  green.setColor(QPalette::WindowText, QColor(0, 128, 0));
  state->setPalette(green);
  state->setAlignment(Qt::AlignCenter);
  fCalculate = new QPushButton(this);
  fCalculate->setObjectName(QStringLiteral("CalculateBtn"));
  SetCaption(fCalculate, {"Calculate", toCapital});
  connect(fCalculate, &QPushButton::clicked, this, [this] { OnClickCalculate(); });
  auto* show = new QGroupBox(this);
  show->setObjectName(QStringLiteral("ShowGroupB"));
  SetCaption(show, {"Show", toCapital});
  auto* sh = new QHBoxLayout(show);
  fShowButtons = new QButtonGroup(show);
  int value = 1;
  for (const auto& [name, key] : {std::pair{"PLOLProbabilityRadioB", "PLOLProbability"},
                                  std::pair{"PnomPVProbabilityRadioB", "PnomPVDistribution"}}) {
    auto* b = new QRadioButton(show);
    b->setObjectName(QLatin1String(name));
    SetCaption(b, {key, toCapital});
    fShowButtons->addButton(b, value++);
    sh->addWidget(b);
  }
  // The plots, drawn in the dialog from the model, under the title and the subtitle of the one shown.
  fPlolPlot = std::make_unique<TPLol_vs_PNomPVPlot>(fModel, tPlotMode::pmImage);
  fPlolPlot->ComputeWhenStale = false;
  fHisto = std::make_unique<TPNomPresizingHisto>(fModel, tPlotMode::pmImage);
  auto* plots = new QVBoxLayout;
  const struct {
    const char* Name;
    const char* Key;
  } infos[] = {{"InfoMainLabel", "SizingOfPVArray"}, {"InfoPLOLLabel", "PLOLAsFunctionOfPower"},
               {"InfoHistoLabel", "TargetForDifferentWeather"}};
  for (const auto& l : infos) {
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(l.Name));
    SetCaption(label, {l.Key});
    plots->addWidget(label);
  }
  fPlolView = new TPlotView(this, fPlolPlot.get());
  fPlolView->setObjectName(QStringLiteral("PArrayPlotImage"));
  fHistoView = new TPlotView(this, fHisto.get());
  fHistoView->setObjectName(QStringLiteral("PNomDistribImage"));
  for (TPlotView* v : {fPlolView, fHistoView}) {
    v->setMinimumSize(378, 277);
    plots->addWidget(v, 1);
  }
  auto* calc = new QHBoxLayout;
  calc->addWidget(fCalculate);
  calc->addWidget(state, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(show);
  right->addWidget(params);
  right->addWidget(results);
  right->addStretch(1);
  auto* body = new QHBoxLayout;
  body->addLayout(plots, 1);
  body->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(calc);
  AddButtonRow(layout, brOKCancel | brHelp);
}

TSAPresizingForm::~TSAPresizingForm() {
  // Which opening copy goes with this dialog, for following a session's copies in the log.
  WriteLogMsg("avant destruction DimensIsoleIN = " + PointerToStr(fAtOpening != nullptr ? fAtOpening->AtOpen() : nullptr),
              "TSAPresizingForm", "Destroy", ltNorm);
}

int TSAPresizingForm::Execute(QWidget* aParent, TDimensIsole& bModel) {
  TSAPresizingForm dlg(aParent, bModel);
  return dlg.TFormAnc::Execute();
}

const TDimensIsole& TSAPresizingForm::AtOpening() const { return *fAtOpening->AtOpen(); }

QLabel* TSAPresizingForm::Value(const char* aName) const { return findChild<QLabel*>(QLatin1String(aName)); }

void TSAPresizingForm::OnExecute() {
  TTransferController& c = TransferController();
  const auto edit = [this](const char* aName) { return Named<QLineEdit>(QLatin1String(aName)); };
  const auto box = [this](const char* aName) { return Named<QCheckBox>(QLatin1String(aName)); };
  // Values out of their range are brought to the nearest limit: the search needs no message to go on.
  // Each up-down stores its stepped value after the pause, as the edit's typing does.
  const auto arrows = [this, &c](TTransferControlEdit* aCtrl, int aRow, double aStep) {
    c.AttachUpDown(aCtrl, fUp[static_cast<size_t>(aRow)], fDown[static_cast<size_t>(aRow)], aStep);
    return aCtrl;
  };
  c.SetDefault(arrows(c.AddRecReal(kSapPlolId, 4, 1, 0, 50, 1, fModel.RequiredLOL, edit("RequiredePLOLEdit"), tcoForceMinMaxNoMsg), 0, 1),
               box("RequiredePLOLCheckB"), AtOpening().RequiredLOL);
  // The capacity is edited by steps of its size: the model's becomes the step's multiple nearest to it.
  fModel.CBatteries = PresizeSteppedCapacity(AtOpening().CBatteries);
  c.SetDefault(arrows(c.AddRecReal(kSapCapacityId, 6, 0, 1, 10000, 1, fModel.CBatteries, edit("BatteryCapacityEdit"), tcoForceMinMaxNoMsg),
                      1, PresizeCapacityStep(AtOpening().CBatteries)),
               box("BatteryCapacityCheckB"), fModel.CBatteries);
  // The minimum state of charge and the efficiency are read back as the user types and leaves them, as every edit
  // of the dialogs is, not only by "Calculate": the battery's net energy, and so the days of autonomy shown beside
  // them, follow the minimum state of charge, and would otherwise show the former value under the new one.
  c.SetDefault(arrows(c.AddRecReal(kSapSocMinId, 6, 0, 1, 80, 100, fModel.SOCMin, edit("MinimumSOCEdit"), tcoForceMinMaxNoMsg), 2, 1),
               box("MinimumSOCCheckB"), AtOpening().SOCMin);
  c.SetDefault(arrows(c.AddRecReal(kSapEfficId, 6, 1, 40, 99, 100, fModel.EfficChamp, edit("ArrayEfficEdit"), tcoForceMinMaxNoMsg), 3, 1),
               box("ArrayEfficCheckB"), AtOpening().EfficChamp);
  c.SetDefault(arrows(c.AddRecReal(kSapVoltageId, 6, 0, 2, 1200, 1, fModel.UBatterie, edit("BatteryVoltageEdit")), 4, 6),
               box("BatteryVoltageCheckB"), AtOpening().UBatterie);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  fModel.CalculPNomPVYears(kSapYearsPerRun);
  QApplication::restoreOverrideCursor();
  fPlotType = 1;
  c.AddRecRadioGroup(kSapPlotTypeId, [this] { return fPlotType; }, [this](int v) { fPlotType = v; },
                     Named<QGroupBox>(QStringLiteral("ShowGroupB")), fShowButtons);
  c.OnVariableChanged = [this] {
    // The sizing parameters changed: the statistics start again from their own years.
    if (ControlIDChanged(kSapPlolId) || ControlIDChanged(kSapCapacityId) || ControlIDChanged(kSapVoltageId)) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      fModel.CalculPNomPVYears(kSapYearsPerRun);
      QApplication::restoreOverrideCursor();
    }
    Refresh();
  };
  Refresh();
}

void TSAPresizingForm::Refresh() {
  ShowPlotType();
  Value("SolarFractionVLabel")->setText(QString::fromStdString(AddPercentSign(FixedPointText(100 - fModel.RequiredLOL, 0))));
  const double e = fModel.CBatteries * 0.001 * fModel.UBatterie;
  Value("StoredEnergyVLabel")->setText(SapFixed(e, e < 1 ? 2 : e < 10 ? 1 : 0) + QStringLiteral("  ") +
                                        QString::fromStdString(TUnits::UName(uikWh)));
  fModel.NJourStock = fModel.NJourAutonomie(0);
  Value("StoredDaysVLabel")->setText(SapFixed(fModel.NJourStock, 1) + QLatin1Char(' ') + UiText("Days"));
  const TPresizePowerShown shown = PresizePowerShown(fModel.PNomPV_Aver);
  const QString unit = QString::fromStdString(TUnits::UName(shown.Unit == 2 ? uiMWp : shown.Unit == 1 ? uikWp : uiWp));
  const auto power = [&](double w) { return SapFixed(w * shown.Factor, shown.Decimals) + QLatin1Char(' ') + unit; };
  Value("PowerAverageVLabel")->setText(power(fModel.PNomPV_Aver));
  Value("PowerP99VLabel")->setText(power(fModel.PNomPV_P99));
  Value("PowerWorstVLabel")->setText(power(fModel.PNomPV_Worst));
  // An empty statistic shows a spread of 0 %, not a division by nothing.
  fModel.PNomPV_Aver = std::max(fModel.PNomPV_Aver, 1.0);
  Value("PVPowerRMSVLabel")->setText(power(fModel.PNomPV_RMS));
  Value("PVPowerRMSPCLabel")->setText(
      QString::fromStdString(AddPercentSign(FixedPointText(fModel.PNomPV_RMS * 100 / fModel.PNomPV_Aver, 1))));
  Value("CalculateStateLabel")->setText(UiText("PLOLCheckedXXYears").replace(QStringLiteral("{1}"), QString::number(fModel.NPNomPV_Accum)));
}

void TSAPresizingForm::OnClickCalculate() {
  if (TransferController().RestoreVariables() != 0) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  fModel.CalculPNomPVYears(kSapYearsPerRun);
  QApplication::restoreOverrideCursor();
  Refresh();
  TransferController().StoreVariables();
}

void TSAPresizingForm::UpdateCurves() {
  if (fCurves.SameConditions(fModel)) return;
  // Under the hourglass, on the pool's workers: the curves follow each change of the sizing parameters as the
  // user leaves its edit, and a progress window would take the keys from the control the user went on to.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TPlolCurves curves;
  const bool done = ComputePlolCurves(fModel, curves);
  QApplication::restoreOverrideCursor();
  if (!done) return;
  fCurves = std::move(curves);
  ++fCurveRuns;
}

void TSAPresizingForm::ShowPlotType() {
  const bool plol = fPlotType != 2;
  fPlolView->setVisible(plol);
  Named<QLabel>(QStringLiteral("InfoPLOLLabel"))->setVisible(plol);
  fHistoView->setVisible(!plol);
  Named<QLabel>(QStringLiteral("InfoHistoLabel"))->setVisible(!plol);
  if (plol) {
    UpdateCurves();
    fPlolPlot->Curves = fCurves;
    fPlolView->Invalidate();
  } else {
    // Too few years to speak of a spread: the plot adds a hundred first, shown at once in the figures.
    const bool addsYears = fModel.NPNomPV_Accum < 5;
    fHistoView->Invalidate();
    if (addsYears) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      fModel.CalculPNomPVYears(100);
      QApplication::restoreOverrideCursor();
    }
  }
}

}  // namespace tarvik::ui
