#pragma once
// Two computed operating costs of the economic evaluation, each from one figure the user types:
//   - the yearly provision for replacing the inverters, the pumps or the batteries: their investment over the
//     lifetime typed;
//   - the yearly fuel of the back-up generator: the fuel price typed times the litres its yearly energy takes.
// The figure is typed into the evaluation itself and the result follows the typing.
//   OK      writes the result into the one operating item of that kind met first (once, not into several).
//   Cancel  (Escape, the close box) gives the typed figure back (the bindings' own values).
#include "project/economics/eco_evaluation.h"
#include "ui/framework/form_anc.h"

class QLabel;

namespace tarvik::ui {

inline constexpr int kEcoProvisionLifeId = 100;
inline constexpr int kEcoFuelPriceId = 100;

class TEcoReplacementProvisionForm : public TFormAnc {
 public:
  // aIdent: opeInverterReplacement, opePumpReplacement or opeBatteryReplacement.
  TEcoReplacementProvisionForm(QWidget* aParent, TEcoEvaluation& bEco, tOperatingCostIdent aIdent);
  double Provision() const { return fEco.ReplacementProvision(fIdent); }
  QLabel* ProvisionLabel() const { return fProvision; }

 protected:
  void OnExecute() override;
  void OnAccepted() override;

 private:
  void Refresh();
  void ShowAmounts();
  double& LifeTime();

  TEcoEvaluation& fEco;
  tOperatingCostIdent fIdent;
  QLabel* fInvestment = nullptr;
  QLabel* fProvision = nullptr;
};

class TEcoFuelCostForm : public TFormAnc {
 public:
  TEcoFuelCostForm(QWidget* aParent, TEcoEvaluation& bEco);
  QLabel* EnergyLabel() const { return fEnergy; }
  QLabel* CostLabel() const { return fCost; }

 protected:
  void OnExecute() override;
  void OnAccepted() override;

 private:
  void Refresh();

  TEcoEvaluation& fEco;
  QLabel* fEnergy = nullptr;
  QLabel* fCost = nullptr;
};

// The investment identifier a provision replaces (invNone for another operating identifier).
tInvestmentCostIdent ReplacedComponent(tOperatingCostIdent aIdent);

}  // namespace tarvik::ui
