#include "ui/economics/eco_provision_form.h"

#include <optional>

#include <QGridLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/economics/eco_evaluation_session.h"
#include "ui/framework/button_row.h"
#include "ui/framework/ui_text.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

QString ProvQ(const std::string& aText) { return QString::fromStdString(aText); }

// What a title bar takes beside its title: the window's icon and buttons.
constexpr int kTitleBarButtonsWidth = 160;

QLabel* ProvValue(QWidget* aParent, const char* aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QLatin1String(aName));
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setMinimumWidth(90);
  return l;
}

}  // namespace

tInvestmentCostIdent ReplacedComponent(tOperatingCostIdent aIdent) {
  switch (aIdent) {
    case opeInverterReplacement: return invInverter;
    case opePumpReplacement: return invPump;
    case opeBatteryReplacement: return invBattery;
    default: return invNone;
  }
}

TEcoReplacementProvisionForm::TEcoReplacementProvisionForm(QWidget* aParent, TEcoEvaluation& bEco,
                                                           tOperatingCostIdent aIdent)
    : TFormAnc(aParent, QStringLiteral("EcoReplacementProvisionForm")), fEco(bEco), fIdent(aIdent) {
  const char* title = aIdent == opeBatteryReplacement ? "ProvForBatteryReplacement"
                      : aIdent == opePumpReplacement  ? "ProvForPumpReplacement"
                                                      : "ProvForInverterReplacement";
  const char* cost = aIdent == opeBatteryReplacement ? "BatteryCost"
                     : aIdent == opePumpReplacement  ? "PumpCost"
                                                     : "InverterCost";
  SetCaption(this, {title, toCapital});
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  fInvestment = AddRow(grid, 0, {cost, toCapital}, ProvValue(this, "InvAmountVLabel"), TRowUnit::Later(),
                       QStringLiteral("InvAmountVLabel"));
  AddEditRow(grid, 1, {"Lifetime", toCapital}, "Years", QStringLiteral("LifeTimeEdit"), 6);
  fProvision = AddRow(grid, 2, {"ProvisionAmount", toCapital}, ProvValue(this, "ProvisionAmountVLabel"),
                      TRowUnit::Later(), QStringLiteral("ProvisionAmountVLabel"));
  layout->addLayout(grid);
  AddButtonRow(layout, brOKCancel);
  // Wide enough for the title bar to show the title whole, beside the window's own buttons.
  setMinimumWidth(QFontMetrics(font()).horizontalAdvance(windowTitle()) + kTitleBarButtonsWidth);
}

double& TEcoReplacementProvisionForm::LifeTime() {
  return fIdent == opeBatteryReplacement ? fEco.BatteriesLifeTime
         : fIdent == opePumpReplacement  ? fEco.PumpsLifeTime
                                         : fEco.InvertersLifeTime;
}

void TEcoReplacementProvisionForm::OnExecute() {
  TransferController().AddRecReal(kEcoProvisionLifeId,
                                  {.NCar = 6, .NDec = fIdent == opePumpReplacement ? 1 : 2, .Min = 0, .Max = 100,
                                   .Options = tcoElimRounded},
                                  LifeTime(), Named<QLineEdit>("LifeTimeEdit"));
  // The provision follows the typing: each keystroke's life time is read back at once, not after a pause. Only the
  // amounts are shown again then; the edit keeps the text as typed.
  connect(Named<QLineEdit>("LifeTimeEdit"), &QLineEdit::textEdited, this, [this] {
    if (TransferController().RestoreVariable(kEcoProvisionLifeId, false)) ShowAmounts();
  });
  TransferController().OnVariableChanged = [this] { Refresh(); };
  Refresh();
}

void TEcoReplacementProvisionForm::ShowAmounts() {
  const QString cur = ProvQ(fEco.Currency);
  fInvestment->setText(ProvQ(ReStrN(fEco.InvestmentCostAmount(ReplacedComponent(fIdent)), 0)));
  RowUnit(fInvestment)->setText(cur);
  fProvision->setText(ProvQ(ReStrN(Provision(), 0)));
  RowUnit(fProvision)->setText(cur + QLatin1Char('/') + UiText("Year"));
}

void TEcoReplacementProvisionForm::Refresh() {
  ShowAmounts();
  TransferController().StoreVariables();
}

void TEcoReplacementProvisionForm::OnAccepted() { WriteOperatingAmount(fEco, fIdent, Provision()); }

TEcoFuelCostForm::TEcoFuelCostForm(QWidget* aParent, TEcoEvaluation& bEco)
    : TFormAnc(aParent, QStringLiteral("EcoFuelCostForm")), fEco(bEco) {
  SetCaption(this, {"FuelCost", toCapital});
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  fEnergy = AddRow(grid, 0, {"BackUpEnergy", toCapital}, ProvValue(this, "UsedEnergyVLabel"), TRowUnit::Later(),
                   QStringLiteral("UsedEnergyVLabel"));
  fEnergy->setText(ProvQ(ReStrN(0.0, 2)));
  AddEditRow(grid, 1, {"FuelPrice", toCapital}, TRowUnit::Later(), QStringLiteral("FuelPricePerLiterEdit"), 8);
  fCost = AddRow(grid, 2, {"FuelCost", toCapital}, ProvValue(this, "FuelCostVLabel"), TRowUnit::Later(),
                 QStringLiteral("FuelCostVLabel"));
  layout->addLayout(grid);
  AddButtonRow(layout, brOKCancel);
}

void TEcoFuelCostForm::OnExecute() {
  TransferController().AddRecReal(kEcoFuelPriceId,
                                  {.NDec = 1, .Min = 0, .Max = 100, .Options = tcoElimRounded | tcoMoney},
                                  fEco.FuelPricePerLiter, Named<QLineEdit>("FuelPricePerLiterEdit"));
  // A price typed but not read yet is not the one the cost shows: OK waits for it. Cancel never takes Enter over
  // meanwhile (Qt makes the next auto-default button the default while OK is disabled), which would drop the price.
  ButtonRow()->CancelButton()->setAutoDefault(false);
  connect(Named<QLineEdit>("FuelPricePerLiterEdit"), &QLineEdit::textEdited, this,
          [this] { ButtonRow()->OkButton()->setEnabled(false); });
  TransferController().OnVariableChanged = [this] { Refresh(); };
  Refresh();
}

void TEcoFuelCostForm::Refresh() {
  // Without the back-up option the label keeps what it showed: the generator gives no energy to cost.
  if (const std::optional<double> energy = fEco.BackUpEnergyOfAYear())
    fEnergy->setText(ProvQ(ReStrCompact(*energy, 0)));
  RowUnit(fEnergy)->setText(ProvQ(TUnits::UName(uikWh)) + QLatin1Char('/') + UiText("Year"));
  const QString cur = ProvQ(fEco.Currency);
  RowUnit(Named<QLineEdit>("FuelPricePerLiterEdit"))->setText(cur + QLatin1Char('/') + UiText("Liter"));
  fCost->setText(ProvQ(ReStrN(fEco.FuelCost(), 2)));
  RowUnit(fCost)->setText(cur + QLatin1Char('/') + UiText("Year"));
  TransferController().StoreVariables();
  ButtonRow()->OkButton()->setEnabled(true);
  ButtonRow()->OkButton()->setDefault(true);
}

void TEcoFuelCostForm::OnAccepted() { WriteOperatingAmount(fEco, opeFuel, fEco.FuelCost()); }

}  // namespace tarvik::ui
