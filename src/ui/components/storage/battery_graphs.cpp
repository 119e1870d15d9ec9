// The battery dialog's Graphs page: the charge and discharge curves of three currents (or discharge durations) at
// three temperatures, the display mode, the full model's voltage or capacity for each curve, and the same plot
// full size in the shared plot window.
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/objects/commercial.h"
#include "components/storage/battery.h"
#include "components/storage/storage_edit.h"
#include "plot/storage/battery_plots.h"
#include "report/document/print.h"
#include "report/document/table_print.h"
#include "report/objects/object_print.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/storage/battery_form.h"
#include "ui/components/storage/battery_widgets.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// The order of this table is fixed by DefVarPlot, which pairs entry i with binding 501 + i and
// with the curve kind bkChargeDisch_SOC + i. DischVolt_AhRadioB stands at index 2, so it gets
// binding 503 and the kind two after bkChargeDisch_SOC. Moving a name would make its button select
// another kind of curve.
constexpr const char* kBattPlotKindRadios[5] = {"ChargeDisch_SOCRadioB", "ChargeVolt_AhRadioB", "DischVolt_AhRadioB",
                                                "ChargeVolt_TimeRadioB", "DischVolt_TimeRadioB"};

QString BattGraphQ(const std::string& s) { return QString::fromStdString(s); }

// The shared plot window lent to the battery plot for one run: given back as it was whatever happens.
class TBattPlotWindowLoan {
 public:
  // The former plot and the window's visibility are taken in the initializer list, before the body
  // puts the battery plot in, so the destructor has the state from before the loan to go back to.
  TBattPlotWindowLoan(TPlotForm& aForm, TBatteryPlot& aPlot)
      : fForm(aForm), fPlot(aPlot), fFormerPlot(aForm.Plot), fWasVisible(aForm.isVisible()) {
    fForm.Plot = &fPlot;
    fPlot.PlotMode = tPlotMode::pmForm;
  }
  ~TBattPlotWindowLoan() {
    // The window's view lets the plot go too: the dialog frees it when it closes.
    if (fForm.View() != nullptr && fForm.View()->Plot() == &fPlot) fForm.View()->SetPlot(fFormerPlot);
    // The plot goes back to image mode because the Graphs page draws the same TBatteryPlot object
    // in its own small view. ClearPrint runs while the printed objects still exist, since
    // OnClickGraph declares its loan after them and locals are destroyed in reverse order.
    fForm.Plot = fFormerPlot;
    fPlot.PlotMode = tPlotMode::pmImage;
    fForm.ClearPrint();
    // A window that was already open with another plot stays open and shows that plot again; one
    // that was hidden before the loan is hidden again.
    if (!fWasVisible) fForm.hide();
  }
  // Copying is forbidden because a second loan object would give the window back twice, the first
  // time while it is still in use.
  TBattPlotWindowLoan(const TBattPlotWindowLoan&) = delete;
  TBattPlotWindowLoan& operator=(const TBattPlotWindowLoan&) = delete;

 private:
  TPlotForm& fForm;
  TBatteryPlot& fPlot;
  TPlot* fFormerPlot;
  bool fWasVisible;
};

}  // namespace

// Builds the widgets without values or captions. DefVarPlot, StoreVarPlot and SetTextsPlot find
// them again by object name, so a name changed here has to change there too. The inputs stand in a
// column on the left, the quick view takes the remaining width on the right.
void TBatteryForm::BuildPlotPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("PlotTab"));
  auto* layout = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  auto* head = new QHBoxLayout;
  head->addWidget(BattLabel(page, "DescriptionLabel"));
  auto* title = ComponentPageTitleLabel(page);
  title->setObjectName(QStringLiteral("CommentPlotLabel"));
  head->addWidget(title, 1);
  left->addLayout(head);
  auto* kinds = BattGroup(page, "PlotKindGroupB");
  auto* kl = new QVBoxLayout(kinds);
  for (const char* n : kBattPlotKindRadios) kl->addWidget(BattRadio(kinds, n));
  left->addWidget(kinds);
  auto* modes = BattGroup(page, "ModeAffPlotGroupB");
  auto* ml = new QHBoxLayout(modes);
  ml->addWidget(BattRadio(modes, "PerElemPlotRadioB"));
  ml->addWidget(BattRadio(modes, "WholeBattPlotRadioB"));
  left->addWidget(modes);
  auto* params = BattGroup(page, "ParamsGroupB");
  auto* pl = new QGridLayout(params);
  pl->addWidget(BattLabel(params, "DisplayModeLabel"), 0, 0, 1, 6);
  pl->addWidget(BattLabel(params, "TempPlotLabel"), 1, 0, 1, 3);
  auto* tref = new QLineEdit(params);
  tref->setObjectName(QStringLiteral("TempPlotEdit"));
  tref->setMaximumWidth(50);
  pl->addWidget(tref, 1, 3);
  pl->addWidget(BattLabel(params, "TempPlotULabel"), 1, 4);
  pl->addWidget(BattLabel(params, "CurrentsGroupB"), 2, 0, 1, 7);
  pl->addWidget(BattLabel(params, "TempGroupB"), 2, 7, 1, 3);
  // One grid row per curve, below the three heading rows. The check box takes column 0, the
  // current columns 1 to 3, the duration 4 to 6 and the temperature 7 to 9. For i = 1 the row is
  // 4, with Current2Edit in column 2, DischRate2Edit in column 5 and Temp2Edit in column 8.
  for (int i = 0; i < 3; ++i) {
    const int r = 3 + i;
    pl->addWidget(BattCheck(params, QStringLiteral("Current%1CheckB").arg(i + 1).toLatin1().constData()), r, 0);
    for (const auto& [label, edit, unit, col] :
         {std::tuple{"Current%1Label", "Current%1Edit", "Current%1ULabel", 1},
          std::tuple{"DischRate%1Label", "DischRate%1Edit", "DischRate%1ULabel", 4},
          std::tuple{"Temp%1Label", "Temp%1Edit", "Temp%1ULabel", 7}}) {
      pl->addWidget(BattLabel(params, QString::fromLatin1(label).arg(i + 1).toLatin1().constData()), r, col);
      auto* e = new QLineEdit(params);
      e->setObjectName(QString::fromLatin1(edit).arg(i + 1));
      e->setMaximumWidth(60);
      EditKeepValueRoom(e, kEditValueRoomChars);
      pl->addWidget(e, r, col + 1);
      pl->addWidget(BattLabel(params, QString::fromLatin1(unit).arg(i + 1).toLatin1().constData()), r, col + 2);
    }
  }
  left->addWidget(params);
  auto* full = BattGroup(page, "FullModelResultGroupB");
  auto* fl = new QGridLayout(full);
  fl->addWidget(BattCombo(full, "FullModelComboB"), 0, 0, 1, 2);
  fl->addWidget(BattLabel(full, "FullModelAtSOCLabel"), 0, 2);
  auto* soc = new QLineEdit(full);
  soc->setObjectName(QStringLiteral("FullModelAtSOCEdit"));
  soc->setMaximumWidth(50);
  fl->addWidget(soc, 0, 3);
  QToolButton* up = nullptr;
  QToolButton* down = nullptr;
  // DefVarPlot looks up the two arrow buttons as FullModelSOCUpDownUp and FullModelSOCUpDownDown,
  // so the name given here is the stem of both.
  fl->addWidget(UpDownColumn(full, "FullModelSOCUpDown", up, down), 0, 4);
  fl->addWidget(BattLabel(full, "FullModelpcLabel"), 0, 5);
  for (int i = 0; i < 3; ++i) {
    fl->addWidget(BattLabel(full, QStringLiteral("FullModel%1Label").arg(i + 1).toLatin1().constData()), i + 1, 0);
    auto* e = new QLineEdit(full);
    e->setObjectName(QStringLiteral("FullModel%1Edit").arg(i + 1));
    // The three results are output: they have no binding in DefVarPlot, and StoreVarPlot writes
    // their text directly.
    e->setReadOnly(true);
    e->setEnabled(false);
    e->setMaximumWidth(70);
    fl->addWidget(e, i + 1, 1);
    fl->addWidget(BattLabel(full, QStringLiteral("FullModel%1ULabel").arg(i + 1).toLatin1().constData()), i + 1, 2);
  }
  left->addWidget(full);
  left->addStretch(1);
  layout->addLayout(left);
  auto* right = new QVBoxLayout;
  right->addWidget(BattLabel(page, "QuickViewLabel"));
  auto* holder = new QWidget(page);
  holder->setObjectName(QStringLiteral("ViewImage"));
  holder->setMinimumSize(380, 300);
  auto* hl = new QVBoxLayout(holder);
  hl->setContentsMargins(0, 0, 0, 0);
  fCurvesView = new TPlotView(holder);
  hl->addWidget(fCurvesView);
  right->addWidget(holder, 1);
  auto* graph = BattButton(page, "GraphBtn");
  right->addWidget(graph, 0, Qt::AlignRight);
  layout->addLayout(right, 1);
  fPages->addTab(page, QString());
  connect(graph, &QPushButton::clicked, this, [this] { OnClickGraph(); });
}

// Binds the page's controls to the battery and its plot. BatteryPlot has to exist beforehand,
// otherwise nothing is bound and the view gets no plot. The getters and setters hold references to
// the battery and the plot, so both must outlive the bindings.
void TBatteryForm::DefVarPlot() {
  if (BatteryPlot == nullptr) return;
  TBattery& b = *Battery;
  TBatteryPlot& p = *BatteryPlot;
  TTransferController& t = TransferController();
  const auto radio = [&t](int aID, long long aValue, QRadioButton* aButton, TGetter<long long> aGet,
                          TSetter<long long> aSet) {
    t.AddTransferControl(std::make_unique<TTransferControlRadioButton>(aID, aButton, aValue, aGet, aSet));
  };
  // Relies on the five plot kinds being consecutive in the enum: the last button, i = 4, has
  // binding 505 and the kind bkChargeDisch_SOC + 4.
  for (int i = 0; i < 5; ++i)
    radio(kBattPlotKindId + i, bkChargeDisch_SOC + i, Find<QRadioButton>(kBattPlotKindRadios[i]),
          [&p] { return static_cast<long long>(p.PlotKind); },
          [&p](long long v) { p.PlotKind = static_cast<tBattPlotKind>(v); });
  // The display mode lives in the battery itself, and the radio buttons of the model page are
  // bound to the same field, so a choice made on one page holds on the other.
  const auto modeGet = [&b] { return static_cast<long long>(b.BattModeAff); };
  const auto modeSet = [&b](long long v) { b.BattModeAff = static_cast<TBattModeAff>(v); };
  radio(kBattPerElemPlotId, bmByElement, Find<QRadioButton>("PerElemPlotRadioB"), modeGet, modeSet);
  radio(kBattWholePlotId, bmWholeBatt, Find<QRadioButton>("WholeBattPlotRadioB"), modeGet, modeSet);
  const auto n = [](const char* aFmt, int i) { return QString::fromLatin1(aFmt).arg(i + 1).toLatin1(); };
  for (int i = 0; i < 3; ++i)
    t.AddRecBoolean(kBattPlotBoxId + i, p.IPlotBox[static_cast<size_t>(i)],
                    Find<QCheckBox>(n("Current%1CheckB", i).constData()));
  // These limits are a starting point: StoreVarPlot replaces decimals, range and multiplier with
  // ones that follow the battery's capacity and display mode.
  for (int i = 0; i < 3; ++i)
    t.AddRecReal(kBattPlotCurrentId + i, 6, 1, 0.01, 2000, 1, p.IBattPlot[static_cast<size_t>(i)],
                 Edit(n("Current%1Edit", i).constData()), tcoForceMinMaxNoMsg);
  // The shortest duration matches the highest current StoreVarPlot allows, five times C10. For a
  // cell of 100 Ah, 0.2 h stands for 100 / 0.2 = 500 A, and the longest duration, 500 h, for 0.2
  // A.
  for (int i = 0; i < 3; ++i)
    t.AddRecReal(kBattPlotDurationId + i, 6, 1, 0.2, 500, 1, p.CBattPlot[static_cast<size_t>(i)],
                 Edit(n("DischRate%1Edit", i).constData()), tcoForceMinMaxNoMsg);
  for (int i = 0; i < 3; ++i)
    t.AddRecReal(kBattPlotTempId + i, 6, 0, -30, 60, 1, p.TBattPlot[static_cast<size_t>(i)],
                 Edit(n("Temp%1Edit", i).constData()), tcoForceMinMaxNoMsg);
  t.AddRecReal(kBattTRefPlotId, 6, 0, 0, 0, 1, p.TRefPlot, Edit("TempPlotEdit"), tcoForceMinMaxNoMsg);
  // The state of charge is kept as a fraction and shown in percent through the multiplier 100, so
  // 0.5 appears as 50 and the arrow buttons move it by one percent.
  auto* soc = t.AddRecReal(kBattFullSOCId, 6, 0, 0, 0, 100, p.SOCForFullModel, Edit("FullModelAtSOCEdit"));
  t.AttachUpDown(soc, Find<QToolButton>("FullModelSOCUpDownUp"), Find<QToolButton>("FullModelSOCUpDownDown"), 1);
  QComboBox* mode = Find<QComboBox>("FullModelComboB");
  // The list is emptied before it is filled, so binding the page again does not double the
  // entries. The enum value travels as the item's data.
  mode->clear();
  for (tFullModelMode m : {fmChargeVoltage, fmDisChargeVoltage, fmCapacity})
    mode->addItem(BattGraphQ(BattCurveKindStr(m)), static_cast<int>(m));
  // The full model's result starts as capacity each time the page is bound; the choice belongs to
  // the dialog, not to the battery.
  FullModelMode = fmCapacity;
  t.AddRecEnum(kBattFullModeId, [this] { return static_cast<int>(FullModelMode); },
               [this](int v) { FullModelMode = static_cast<tFullModelMode>(v); }, mode);
  // The view only borrows the plot; the dialog's unique_ptr keeps the ownership.
  fCurvesView->SetPlot(BatteryPlot.get());
}

// Shows the page from the battery and the plot, both of which must exist. The order matters: the
// typed side of current and duration is carried to the other first, then the formats are derived
// from the resulting currents, and the full model's values are computed last from the same
// currents.
void TBatteryForm::StoreVarPlot() {
  TBattery& b = *Battery;
  TBatteryPlot& p = *BatteryPlot;
  Find<QLabel>("CommentPlotLabel")->setText(BattGraphQ(b.Commercial->Manuf_Model()));
  SetHelpScreen(83);
  // With a single cell in series and in parallel the whole battery is the same as one element, so
  // there is nothing to choose.
  Find<QRadioButton>("WholeBattPlotRadioB")->setEnabled(b.NCellSerieTot() > 1 || b.NCellParallTot() > 1);
  // Current x duration = C10: the side typed last gives the other.
  if (SenderIs("DischRate1Edit") || SenderIs("DischRate2Edit") || SenderIs("DischRate3Edit"))
    BatteryCurrentsFromDurations(b.CapNomC10, p.CBattPlot, p.IBattPlot);
  else if (SenderIs("Current1Edit") || SenderIs("Current2Edit") || SenderIs("Current3Edit"))
    BatteryDurationsFromCurrents(b.CapNomC10, p.IBattPlot, p.CBattPlot);
  // The plot holds currents per cell; this factor brings them to the display mode. The second
  // current alone sets the number of decimals, so that the three edits share one format.
  const double mi = b.MultCurrent(true);
  const int dec = SignifDecimals(p.IBattPlot[1] * mi, 2, 2);
  // The upper limit is five times C10 in displayed units: with 100 Ah and a factor of 2 it is 1000
  // A, which is 500 A per cell. The lower limit of 0.01 is not scaled by the factor.
  for (int i = 0; i < 3; ++i) SetEditFormat(kBattPlotCurrentId + i, dec, 0.01, b.CapNomC10 * 5 * mi, mi);
  QString unit = ComponentUnit(uiA);
  // Below the whole-battery mode a current is marked as per cell, but just when cells stand in
  // parallel; with one cell in parallel the current of the cell is that of the battery and the
  // plain unit is enough.
  if ((b.BattModeAff == bmByElement || b.BattModeAff == bmByString) && b.NCellParallTot() > 1)
    unit += QLatin1Char('/') + UiText("Cell");
  for (const char* n : {"Current1ULabel", "Current2ULabel", "Current3ULabel"}) Find<QLabel>(n)->setText(unit);
  // The single reference temperature concerns the plot against state of charge, so its fields
  // disappear for the four other kinds.
  const bool soc = p.PlotKind == bkChargeDisch_SOC;
  for (const char* n : {"TempPlotLabel", "TempPlotEdit", "TempPlotULabel"}) Find<QWidget>(n)->setVisible(soc);
  // The per-string mode has a caption here although this page offers no button for it. Any other
  // mode gives a null key and leaves the label as it was.
  const char* modeKey = b.BattModeAff == bmByElement ? "PerElement"
                        : b.BattModeAff == bmByString ? "PerString"
                        : b.BattModeAff == bmWholeBatt ? "WholeBattery" : nullptr;
  if (modeKey != nullptr)
    Find<QLabel>("DisplayModeLabel")->setText(QLatin1Char('(') + UiText(modeKey, toCapital) + QLatin1Char(')'));
  const bool volts = FullModelMode != fmCapacity;
  for (int i = 0; i < 3; ++i) {
    const QString n = QStringLiteral(" #%1").arg(i + 1);
    Find<QLabel>(QStringLiteral("FullModel%1Label").arg(i + 1).toLatin1().constData())
        ->setText(UiText(volts ? "VBatt" : "Capacity", toCapital) + n);
    Find<QLabel>(QStringLiteral("FullModel%1ULabel").arg(i + 1).toLatin1().constData())
        ->setText(ComponentUnit(volts ? uiV : uiAh));
    const size_t k = static_cast<size_t>(i);
    const double cur = p.IBattPlot[k], temp = p.TBattPlot[k];
    double value = 0;
    // The sign of the current tells the direction: 10 A is passed as 10 for the charging voltage
    // and as -10 for the discharging one. The model answers per cell, hence the voltage or current
    // factor on each result.
    switch (FullModelMode) {
      case fmChargeVoltage: value = b.VBattCell(cur, temp, p.SOCForFullModel) * b.MultVoltage(true); break;
      case fmDisChargeVoltage: value = b.VBattCell(-cur, temp, p.SOCForFullModel) * b.MultVoltage(true); break;
      default: value = b.CapacityEffCell(cur, temp) * mi; break;
    }
    Edit(QStringLiteral("FullModel%1Edit").arg(i + 1).toLatin1().constData())
        ->setText(BattGraphQ(ReStrSignif(value, 0, 3, 2)));
  }
  // The capacity is computed from current and temperature alone, so the state of charge is shown
  // for the two voltage modes and hidden otherwise.
  for (const char* n : {"FullModelAtSOCLabel", "FullModelAtSOCEdit", "FullModelSOCUpDown", "FullModelpcLabel"})
    Find<QWidget>(n)->setVisible(volts);
}

// A view that is not visible is skipped. The shared window is touched just while it holds this
// dialog's plot, so a plot lent to it by someone else is left alone.
void TBatteryForm::RepaintPlots() {
  if (fCurvesView != nullptr && fCurvesView->isVisible()) fCurvesView->Invalidate();
  if (fParamsView != nullptr && fParamsView->isVisible()) fParamsView->Invalidate();
  TPlotForm& shared = SharedPlotForm();
  if (BatteryPlot != nullptr && shared.Plot == BatteryPlot.get() && shared.View() != nullptr)
    shared.View()->Invalidate();
}

void TBatteryForm::OnClickGraph() {
  // The pending entry is read first, so that the graph shows what was typed; an unreadable one keeps its page
  // with its error said, rather than a graph drawn from other values than those in view.
  if (BatteryPlot == nullptr || TransferController().RestoreVariables() != 0) return;
  TBattery& b = *Battery;
  TPlotForm& form = SharedPlotForm();
  // The document belongs to the shared window, but the sheet and the plot print given to it by
  // pointer are locals of this method. They must stay declared before the loan, so that they
  // outlive the window's run and the clearing of the document.
  TPrint& doc = form.InitPrint(b.NomF + "-Graph");
  const std::unique_ptr<IPrintable> sheet = MakeObjectPrint(b);
  // A battery without a printable sheet gives null here, and the document then carries the plot
  // alone.
  if (sheet) doc.SetPrintObject(sheet.get());
  TPlotPrint plotPrint(*BatteryPlot);
  doc.AddPrintObject(&plotPrint, {});
  const TBattPlotWindowLoan loan(form, *BatteryPlot);
  form.setWindowTitle(BattGraphQ(BatteryCurvesWindowCaption(b)));
  // Nine tenths of 640 by 480, which gives a window of 576 by 432.
  form.resize(static_cast<int>(std::lround(0.9 * 640)), static_cast<int>(std::lround(0.9 * 480)));
  // With the hook set, the window is shown without a modal loop, and the loan hides it again after
  // the hook returns unless it was visible before.
  if (WhileGraphOpen) {
    form.PrepareShow();
    form.show();
    WhileGraphOpen(form);
  } else {
    form.Execute(this);
  }
}

// Writes the captions that depend on the language. The table joins object name, text key and
// whether the text starts with a capital. Labels that also depend on the display mode or the
// result mode get a first text here, which StoreVarPlot replaces with the exact one.
void TBatteryForm::SetTextsPlot() {
  const struct {
    const char* Name;
    const char* Key;
    bool Cap;
  } keys[] = {{"QuickViewLabel", "QuickView", true},          {"GraphBtn", "Graph", true},
              {"PlotKindGroupB", "PlotKind", false},          {"ChargeDisch_SOCRadioB", "ChargeDischvsSOC", false},
              {"ChargeVolt_AhRadioB", "ChargeVoltvsSOC", false}, {"DischVolt_AhRadioB", "DischVoltagevsDOD", false},
              {"ChargeVolt_TimeRadioB", "ChargeVoltagevsTime", false},
              {"DischVolt_TimeRadioB", "DischVoltagevsTime", false}, {"ModeAffPlotGroupB", "DisplayMode", true},
              {"PerElemPlotRadioB", "PerElement", true},      {"WholeBattPlotRadioB", "WholeBattery", true},
              {"ParamsGroupB", "Parameters", true},           {"TempPlotLabel", "InfoGraphsCalcAtTemp", false},
              {"CurrentsGroupB", "CurrChargeTimesDrawn", false}, {"FullModelResultGroupB", "ResultsOfFullModel", false},
              {"FullModelAtSOCLabel", "AtSOC", false},         {"DescriptionLabel", "Description", true},
              {"TempGroupB", "Temperatures", true}};
  for (const auto& k : keys) BattCaption(this, k.Name, UiText(k.Key, k.Cap ? toCapital : 0));
  BattCaption(this, "TempPlotULabel", ComponentUnit(uiDegC));
  BattCaption(this, "FullModelpcLabel", ComponentUnit(uiPCent));
  BattCaption(this, "DisplayModeLabel", QLatin1Char('(') + UiText("DisplayMode") + QLatin1Char(')'));
  for (int i = 1; i <= 3; ++i) {
    const auto n = [i](const char* aFmt) { return QString::fromLatin1(aFmt).arg(i).toLatin1(); };
    const QString num = QStringLiteral(" #%1").arg(i);
    BattCaption(this, n("Current%1Label").constData(), UiText("Current", toCapital) + num);
    // The texts may be set before a battery is assigned; the unit then ends at the slash, without
    // the element's name.
    BattCaption(this, n("Current%1ULabel").constData(),
                ComponentUnit(uiA) + QLatin1Char('/') + BattGraphQ(Battery != nullptr ? Battery->ElemStr(true) : ""));
    BattCaption(this, n("DischRate%1Label").constData(), UiText("DischRate", toCapital));
    BattCaption(this, n("Temp%1Label").constData(), UiText("Temperature_abbrev", toCapital) + num);
    BattCaption(this, n("DischRate%1ULabel").constData(), UiText("Hours"));
    BattCaption(this, n("Temp%1ULabel").constData(), ComponentUnit(uiDegC));
    BattCaption(this, n("FullModel%1Label").constData(), UiText("VBatt") + num);
    BattCaption(this, n("FullModel%1ULabel").constData(), ComponentUnit(uiV));
  }
}

}  // namespace tarvik::ui
