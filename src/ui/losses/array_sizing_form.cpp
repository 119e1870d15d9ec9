/*
 * Shows how an array fits its inverters, as figures, a voltage sizing plot and a histogram, in a
 * single window that stays open beside its caller. Display goes through StoreVariables, which
 * computes the figures, writes the labels and hands the array to both plots. The free functions at
 * the end manage the one window through a shared slot: they make it, give it another array or
 * delete it. The form keeps only a pointer to the array, so the array must live until another is
 * set or the window is gone.
 */
#include "ui/losses/array_sizing_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QButtonGroup>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

#include "project/array/main_array.h"
#include "project/project/project.h"
#include "ui/framework/button_row.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

constexpr int kArraySizingModeId = 101;

// The slot never dangles: a QPointer turns null by itself when its widget is deleted, also when
// the user closes the window. The functions below rely on this to tell an open window from a gone
// one.
QPointer<TArraySizingForm>& SizingSlot() {
  static QPointer<TArraySizingForm> slot;
  return slot;
}

// When the array's parent is not a project, the default temperatures of TSizingTemps stay.
TSizingTemps SizingTemps(const TMainArray& aArray) {
  TSizingTemps t;
  if (const auto* prj = dynamic_cast<const TProjet*>(aArray.ProjectParent())) {
    t.DesignTempMin = prj->DesignTempMin;
    t.TempOperMin = prj->TempOperMin;
    t.TempOper = prj->TempOper;
    t.TempOperMax = prj->TempOperMax;
  }
  return t;
}

QString Sig3(double aValue) { return QString::fromStdString(ReStrSignif(aValue, 0, 3, 2)); }
QString Unit(tUnitIdent aUnit) { return QString::fromStdString(TUnits::UName(aUnit)); }

}  // namespace

TArraySizingForm::TArraySizingForm(QWidget* aParent, TMainArray& aArray)
    : TFormAnc(aParent, QStringLiteral("ArraySizingForm")), fArray(&aArray) {
  setObjectName(QStringLiteral("ArraySizingForm"));
  setModal(false);
  SetHelpScreen(kArraySizingHelpTopic);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* plots = new QVBoxLayout;
  ArrayImage = new TPlotView(this, &fPlot);
  ArrayImage->setObjectName(QStringLiteral("ArrayImage"));
  ArrayImage->setMinimumSize(420, 250);
  plots->addWidget(ArrayImage, 1);
  HistoImage = new TPlotView(this, &fHisto);
  HistoImage->setObjectName(QStringLiteral("HistoImage"));
  HistoImage->setMinimumSize(420, 250);
  plots->addWidget(HistoImage, 1);
  top->addLayout(plots, 1);
  SizingCharactGroupB = new QGroupBox(this);
  SizingCharactGroupB->setObjectName(QStringLiteral("SizingCharactGroupB"));
  auto* g = new QGridLayout(SizingCharactGroupB);
  // The next free grid row, shared by the line helper and by the labels that are placed directly;
  // whoever adds a row must advance it.
  int row = 0;
  // A caption, a value and a unit per line; the captions the values change are kept.
  const auto line = [&](QLabel** bCaption, const char* aCaptionKey, QLabel*& bValue, const char* aValueName,
                        QLabel** bUnit, const QString& aUnit) {
    auto* caption = new QLabel(SizingCharactGroupB);
    caption->setWordWrap(true);
    if (aCaptionKey != nullptr) caption->setText(UiText(aCaptionKey, toCapital));
    if (bCaption != nullptr) *bCaption = caption;
    g->addWidget(caption, row, 0);
    bValue = new QLabel(SizingCharactGroupB);
    bValue->setObjectName(QString::fromLatin1(aValueName));
    bValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(bValue, row, 1);
    auto* unit = new QLabel(aUnit, SizingCharactGroupB);
    if (bUnit != nullptr) *bUnit = unit;
    g->addWidget(unit, row, 2);
    ++row;
  };
  QLabel* pnomCaption = nullptr;
  line(&pnomCaption, nullptr, PNomArraySTCVLabel, "PNomArraySTCVLabel", nullptr, Unit(uikWp));
  // The array's and the inverters' maxima below are those of the clearest sky the meteo holds.
  ClearSkyCondLabel = new QLabel(SizingCharactGroupB);
  ClearSkyCondLabel->setObjectName(QStringLiteral("ClearSkyCondLabel"));
  // Spans the three columns and advances the counter itself: the nominal power is on row 0, this
  // heading on row 1 and the clear-sky power on row 2.
  g->addWidget(ClearSkyCondLabel, row++, 0, 1, 3);
  // Joined from several texts, which a single caption key can't give, so it is set after the line
  // is made.
  pnomCaption->setText(UiText("PVArray", toCapital) + QStringLiteral(", ") + UiText("PNom") + QLatin1Char(' ') +
                       UiText("STC"));
  line(&PMaxArrayCCLabel, nullptr, PMaxArrayCCVLabel, "PMaxArrayCCVLabel", nullptr, Unit(uikW) + QStringLiteral(" DC"));
  QLabel* invCaption = nullptr;
  line(&invCaption, nullptr, PNomACInverterVLabel, "PNomACInverterVLabel", nullptr, Unit(uikW) + QStringLiteral(" AC"));
  invCaption->setText(UiText("Inverters", toCapital) + QStringLiteral(", ") + UiText("Pnom (AC)"));
  // Caption and unit are both kept, because StoreVariables hides this line as a whole when the
  // inverters allow no overload.
  line(&PMaxACInverterLabel, nullptr, PMaxACInverterVLabel, "PMaxACInverterVLabel", &PMaxACInverterULabel,
       Unit(uikW) + QStringLiteral(" AC"));
  line(nullptr, "OverloadLoss", OverloadLossVLabel, "OverloadLossVLabel", nullptr, Unit(uikWh));
  line(nullptr, nullptr, OverloadLossPCVLabel, "OverloadLossPCVLabel", nullptr, QStringLiteral("%"));
  // The loss of an inverter that limits its power to its maximum.
  OverloadLossModeLabel = new QLabel(SizingCharactGroupB);
  OverloadLossModeLabel->setObjectName(QStringLiteral("OverloadLossModeLabel"));
  g->addWidget(OverloadLossModeLabel, row++, 1, 1, 2);
  line(nullptr, "PnomArray_InvRatio", PNomRatioULabel, "PNomRatioULabel", nullptr, {});
  line(&PMaxRatioLabel, nullptr, PMaxRatioVLabel, "PMaxRatioVLabel", nullptr, {});
  auto* info = new QLabel(SizingCharactGroupB);
  info->setObjectName(QStringLiteral("OveloadLossInfoLabel"));
  info->setWordWrap(true);
  info->setText(UiText("OverloadIsRoughEval") + QLatin1Char(' ') + UiText("OverloadParticul") + QLatin1Char('\n') +
                UiText("OverloadDefinitive"));
  info->setToolTip(info->text());
  g->addWidget(info, row, 0, 1, 3);
  // The info text sits on row 10 and the empty row 11 takes the spare height, which keeps the
  // lines together at the top.
  g->setRowStretch(row + 1, 1);
  SizingCharactGroupB->setMinimumWidth(330);
  g->setColumnStretch(0, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(SizingCharactGroupB, 1);
  ModeRadioGroupB = new QGroupBox(this);
  ModeRadioGroupB->setObjectName(QStringLiteral("ModeRadioGroupB"));
  auto* ml = new QVBoxLayout(ModeRadioGroupB);
  fModeButtons = new QButtonGroup(ModeRadioGroupB);
  // The group ids 1 to 3 tie each button to a value of fHisto.Mode, through the binding made
  // below.
  const auto modeRadio = [&](QRadioButton*& bButton, const char* aName, int aMode) {
    bButton = new QRadioButton(ModeRadioGroupB);
    bButton->setObjectName(QString::fromLatin1(aName));
    fModeButtons->addButton(bButton, aMode);
    ml->addWidget(bButton);
  };
  modeRadio(HoursRadioB, "HoursRadioB", 1);
  modeRadio(IrradRadioB, "IrradRadioB", 2);
  modeRadio(EnergyRadioB, "EnergyRadioB", 3);
  right->addWidget(ModeRadioGroupB);
  top->addLayout(right);
  root->addLayout(top, 1);
  AddButtonRow(root, brClose | brHelp);
  // The histogram's mode is the window's one binding: a click shows it at once.
  TransferController().AddRecInt(kArraySizingModeId, fHisto.Mode, ModeRadioGroupB, fModeButtons);
  // A click on a mode runs the whole StoreVariables, so the figures are computed again along with
  // the histogram.
  TransferController().OnVariableChanged = [this] { StoreVariables(); };
  SetTextLanguage();
  StoreVariables();
}

// Both plots are members and go before the base class deletes the child views, which would
// otherwise still point to them.
TArraySizingForm::~TArraySizingForm() {
  ArrayImage->SetPlot(nullptr);
  HistoImage->SetPlot(nullptr);
}

// Also the way to show the same array after an edit: nothing is compared, and everything is
// computed again.
void TArraySizingForm::SetArray(TMainArray& aArray) {
  fArray = &aArray;
  StoreVariables();
}

// The binding is made in the constructor, so only the values need refreshing here.
void TArraySizingForm::OnExecute() { StoreVariables(); }

// Reads the project's temperatures anew each time, so a change in the project shows at the next
// refresh. The array is not const here, since computing the figures may fill its clear-sky
// maximum.
void TArraySizingForm::StoreVariables() {
  const TSizingTemps temps = SizingTemps(*fArray);
  fFigures = ArraySizingFigures(*fArray, temps);
  const TArraySizingFigures& f = fFigures;
  PNomArraySTCVLabel->setText(Sig3(f.PNomArray));
  // The caption carries the conditions of the power beside it: a GlobMax of 1050 and a TempMax of
  // 60 are both written in its brackets.
  PMaxArrayCCLabel->setText(UiText("PVArray", toCapital) + QStringLiteral(", ") + UiText("Pmax") + QStringLiteral(" (") +
                            QString::fromStdString(ReStr(f.GlobMax, 0, 0)) + QStringLiteral(" W/m2, ") +
                            QString::fromStdString(ReStr(f.TempMax, 0, 0)) + Unit(uiDegC) + QLatin1Char(')'));
  PMaxArrayCCVLabel->setText(Sig3(f.PMaxArray));
  PNomACInverterVLabel->setText(Sig3(f.PNomInvAC));
  OverloadLossVLabel->setText(Sig3(f.OverloadKWh));
  OverloadLossPCVLabel->setText(QString::fromStdString(ReStr(f.OverloadPc, 0, 1)));
  // Inverters of 0.1 kW or less give no ratio: the label keeps what it showed.
  if (f.HasRatio) PNomRatioULabel->setText(QString::fromStdString(ReStr(f.PNomRatio, 0, 2)));
  // Without an overload the figures at the inverter's maximum temperature stay 0, so their five
  // labels are hidden together.
  SetControlsVisible({PMaxACInverterLabel, PMaxACInverterVLabel, PMaxACInverterULabel, PMaxRatioLabel, PMaxRatioVLabel},
                     f.HasOverload);
  if (f.HasOverload) {
    const QString ti = QString::fromStdString(ReStr(f.TempInvMax, 0, 0)) + Unit(uiDegC);
    PMaxACInverterLabel->setText(UiText("Inverters", toCapital) + QStringLiteral(", ") + UiText("Pmax") +
                                 QStringLiteral(" (") + ti + QLatin1Char(')'));
    PMaxACInverterVLabel->setText(Sig3(f.PMaxInvAC));
    PMaxRatioLabel->setText(UiText("PnomRatio", toCapital) + QStringLiteral(" (") + UiText("TInv") +
                            QStringLiteral(" = ") + ti + QLatin1Char(')'));
    if (f.HasMaxRatio) PMaxRatioVLabel->setText(QString::fromStdString(ReStr(f.PMaxRatio, 0, 2)));
  }
  // Set before the repaints are asked for, so that both plots draw the array whose figures the
  // labels show, the voltage plot with the same temperatures.
  fPlot.MainArray = fArray;
  fPlot.Temps = temps;
  fHisto.Array = fArray;
  ArrayImage->Invalidate();
  HistoImage->Invalidate();
  TransferController().StoreVariables();
}

void TArraySizingForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("Array_InvSizingCond"));
  SizingCharactGroupB->setTitle(UiText("PowerSizingChar", toCapital));
  ModeRadioGroupB->setTitle(UiText("Histogram", toCapital));
  HoursRadioB->setText(UiText("IrradAsHours", toCapital));
  IrradRadioB->setText(UiText("IrradAskWh_m2", toCapital));
  EnergyRadioB->setText(UiText("ACEnergyAskWh", toCapital));
  ClearSkyCondLabel->setText(UiText("MaxClearSykConditions", toCapital) + QStringLiteral(" : "));
  OverloadLossModeLabel->setText(QStringLiteral("(") + UiText("PowerLimitation") + QLatin1Char(')'));
  // Some captions hold figures and are composed in StoreVariables, so a new language needs it too.
  // The constructor doesn't depend on this test, as it calls StoreVariables itself.
  if (FormReady()) StoreVariables();
}

// The parent counts only when the window is made; a later call changes the array and leaves the
// parent and position alone. The window deletes itself on closing, so callers should ask
// ArraySizingWindow again rather than keep the result.
TArraySizingForm* ShowArraySizing(QWidget* aParent, TMainArray& aArray) {
  QPointer<TArraySizingForm>& slot = SizingSlot();
  if (slot.isNull()) {
    slot = new TArraySizingForm(aParent, aArray);
    slot->setAttribute(Qt::WA_DeleteOnClose);
    // Beside the dialog that opens it.
    if (aParent != nullptr) {
      slot->PosX = slot->PosY = 0;  // placed here, not by the placement codes
      // A parent at 100, 50 that is 800 wide puts the window at 500, 90.
      slot->move(aParent->x() + aParent->width() / 2, aParent->y() + 40);
    }
    slot->ExecuteMDI();
  } else {
    slot->SetArray(aArray);
    slot->show();
    slot->raise();
  }
  return slot.data();
}

TArraySizingForm* ArraySizingWindow() { return SizingSlot().data(); }

// A hidden window is left as it is, which spares the computation; ShowArraySizing gives it the
// array before showing it again.
void RefreshArraySizing(TMainArray& aArray) {
  TArraySizingForm* f = SizingSlot().data();
  if (f != nullptr && f->isVisible()) f->SetArray(aArray);
}

// Deleted directly rather than through close(), so that when this returns no window holds the
// array any more.
void CloseArraySizing() {
  QPointer<TArraySizingForm>& slot = SizingSlot();
  if (slot.isNull()) return;
  delete slot.data();
  slot = nullptr;
}

}  // namespace tarvik::ui
