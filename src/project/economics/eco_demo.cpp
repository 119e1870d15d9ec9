// The economic evaluation of the demo variant (15 modules of 400 W on one 5 kW inverter, grid-connected).
#include "project/economics/eco_demo.h"

#include "util/text/dates.h"

namespace tarvik {

namespace {

void DemoEcoItem(TEcoEvaluation& e, tInvestmentCostIdent aIdent, const char* aName, double aQuantity, double aPrice,
                 bool aComponent) {
  auto c = std::make_unique<TInvestmentCost>(&e, aIdent, deLinear, aComponent, aName);
  c->Quantity = aQuantity;
  c->UnitPrice = aPrice;
  e.InvestmentCostList.push_back(std::move(c));
}

// A sub-item of the last item.
void DemoEcoSub(TEcoEvaluation& e, tInvestmentCostIdent aIdent, const std::string& aName, double aQuantity,
                double aPrice, bool aComponent) {
  auto c = std::make_unique<TInvestmentCost>(&e, aIdent, deLinear, aComponent, aName);
  c->Quantity = aQuantity;
  c->UnitPrice = aPrice;
  e.InvestmentCostList.back()->Subcosts.push_back(std::move(c));
}

}  // namespace

void FillDemoEcoEvaluation(TEcoEvaluation& bEco) {
  TEcoEvaluation& e = bEco;
  e.ProjectLife = 25;
  e.Currency = "USD";
  // A fixed start year, so that the demo file is the same whatever the year it is written.
  e.StartYear = 2027;
  const TDate s = DaylightSavingStart(e.StartYear, 1), w = DaylightSavingEnd(e.StartYear, 1);
  e.SummerTimeStartMonth = s.Month;
  e.SummerTimeStartDay = s.Day;
  e.WinterTimeStartMonth = w.Month;
  e.WinterTimeStartDay = w.Day;
  e.InvestmentCostList.clear();
  // The components as the cost lists hold them, one sub-item per module and inverter model, so that the update
  // at the end of a run finds and keeps their prices; the supports are a sub-item of the modules.
  // The sub-items carry the models of the demo's module and inverter files, which name them in the update.
  DemoEcoItem(e, invPVModule, "PV modules", 0, 0, false);
  DemoEcoSub(e, invPVModule, "Tarvik Demo 400M", 15, 180, true);
  DemoEcoSub(e, invSupport, "Supports", 15, 45, false);
  DemoEcoItem(e, invInverter, "Inverter", 0, 0, false);
  DemoEcoSub(e, invInverter, "Grid 5 kW 1 MPPT", 1, 900, true);
  DemoEcoItem(e, invWiring, "Wiring", 1, 400, false);
  DemoEcoItem(e, invInstallation, "Installation", 1, 1500, false);
  e.OperatingCostList.clear();
  auto maintenance = std::make_unique<TOperatingCost>(&e, opeMaintenance, "Maintenance");
  maintenance->Price = 100;
  e.OperatingCostList.push_back(std::move(maintenance));
  auto insurance = std::make_unique<TOperatingCost>(&e, opeInsurance, "Insurance");
  insurance->Price = 50;
  e.OperatingCostList.push_back(std::move(insurance));
  // Financing: 2,000 of own funds and a loan for the rest over 10 years at 4 %.
  const double total = e.TotalInstallCost();
  e.OwnFunds = 2000;
  e.LoanList.clear();
  e.LoanList.push_back(std::make_unique<TLoan>(ltFixedAnnuity, total - e.OwnFunds, 10, 0.04));
  e.DiscountRate = 0.03;
  // A feed-in tariff of 0.12 USD/kWh guaranteed for 20 years, then 30 % less.
  e.SellingPriceType = taFixed;
  e.SummerPeakSaleTariff = 0.12;
  e.Warranty_Duration = 20;
  e.SaleDrop_AfterWarr = 0.3;
  e.ConnectionTax = 20;
  e.ProdReductionType = redLinear;
  e.ProdReduction = -0.01;
  e.InvertersLifeTime = 12;
}

}  // namespace tarvik
