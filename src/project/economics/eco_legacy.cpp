// The flat economic record of versions before 6.7.8, read from its tag block and converted into the current
// evaluation: cost items from the component prices and the variant's quantities, operating items from the
// yearly provisions, the tariffs and settings.
#include <array>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "project/economics/currencies.h"
#include "project/economics/eco_block_tags.h"
#include "project/economics/eco_evaluation.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"

namespace tarvik {

namespace {

// The record as its tags give it; the values a tag does not give are those of a new record. Its fields are named
// for the evaluation's fields they become (the tags keep the stored names): the record never leaves this reader.
struct TEcoLegacyEvaluation {
  tPriceKind PriceKind = pkGlobal;
  std::string Currency;
  std::array<std::string, 5> Labels;
  double Module = 0, Supports = 0, Inverter = 0, Controller = 0, Settings = 0, Battery = 0, Pump = 0;
  std::array<double, 5> Divers{};
  double Substitution = 0, Incentive = 0, Maintenance = 0, BatteryProvis = 0, PumpProvis = 0, Taxes = 0;
  double Fuel = 1.2, InvestTaxRate = 0, PayingOff = 20, Interest = 0, PumpLifeTime = 5;
  std::array<bool, 6> Tarif{};  // defined, print, hourly, peak, seasonal, net metering
  std::array<uint8_t, 24> Hour{};
  std::array<uint8_t, 12> Month{};
  uint8_t YearDebWR = 0, NYearsReq = 30, Warranty = 20;
  std::array<double, 6> TarifValues{};  // summer classes 1..3, winter classes 1..3
  std::array<double, 2> TarifCons{};    // off-peak, peak
  double ConnexionTax = 0, SaleTariffEvol = 0, SaleDropAfterWarr = 0.5, ProdReduction = 0, ConsTariffEvol = 0;
  std::array<double, 8> ModuleSub{}, ModuleSubDef{}, InverterSub{}, InverterSubDef{};

  TEcoLegacyEvaluation() {
    // Values the record lacks are those the program's parameters gave when it was written.
    Fuel = GetHiddenParamVal(pi_FuelPrice, 1.2);
    PumpLifeTime = GetHiddenParamVal(pi_PumpLifeTime, 5.0);
    PayingOff = std::round(GetHiddenParamVal(pi_EconLoanDuration, 20.0));
    for (int h = 0; h < 24; ++h) Hour[static_cast<size_t>(h)] = h >= 7 && h <= 19 ? 2 : 1;
    for (int m = 1; m <= 12; ++m) Month[static_cast<size_t>(m - 1)] = m >= 4 && m <= 9 ? 1 : 2;
    Labels[3] = T("Transport", toCapital) + " " + T("And") + " " + T("Assembly");
    Labels[4] = T("Engineering", toCapital);
  }
};

// Up to n comma-separated reals; at least one, none of them malformed.
TEcoTag EcoLegacyReals(std::string name, double* v, int n) {
  return {std::move(name), {},
          [v, n](const std::string& s) {
            std::vector<double> got;
            size_t p = 0;
            while (p <= s.size() && static_cast<int>(got.size()) < n) {
              const size_t c = std::min(s.find(',', p), s.size());
              const std::string item = TrimSpaces(s.substr(p, c - p));
              if (!item.empty()) {
                double x = 0;
                if (!EcoParseReal(item, x)) return false;
                got.push_back(x);
              }
              p = c + 1;
            }
            if (got.empty()) return false;
            std::copy(got.begin(), got.end(), v);
            return true;
          },
          [] { return std::string(); }};
}

std::vector<TEcoTag> EcoLegacyTags(TEcoLegacyEvaluation& r) {
  std::vector<TEcoTag> t = {EcoEnum("PriceKind", &r.PriceKind, false), EcoText("Currency", &r.Currency)};
  for (int i = 0; i < 5; ++i) t.push_back(EcoText("Label" + std::to_string(i + 1), &r.Labels[static_cast<size_t>(i)]));
  const std::pair<const char*, double*> reals[] = {
      {"ModulePrice", &r.Module},          {"SupportsPrice", &r.Supports},    {"InverterPrice", &r.Inverter},
      {"ControllerPrice", &r.Controller},  {"SettingsPrice", &r.Settings},    {"BatteryPrice", &r.Battery},
      {"PumpPrice", &r.Pump},              {"Substitution", &r.Substitution}, {"Incentive", &r.Incentive},
      {"YearlyMaintenance", &r.Maintenance}, {"BatteryProvis", &r.BatteryProvis}, {"PumpProvis", &r.PumpProvis},
      {"YearlyTaxes", &r.Taxes},           {"FuelPrice", &r.Fuel},            {"InvestTaxRate", &r.InvestTaxRate},
      {"PayingOffDuration", &r.PayingOff}, {"InterestRate", &r.Interest},     {"PumpLifeTime", &r.PumpLifeTime},
      {"ConnexionTax", &r.ConnexionTax},   {"SaleTariffEvol", &r.SaleTariffEvol},
      {"SaleDrop_AfterWarr", &r.SaleDropAfterWarr}, {"ProdReduction", &r.ProdReduction},
      {"ConsTariffEvol", &r.ConsTariffEvol}};
  for (const auto& [name, v] : reals) t.push_back(EcoReal(name, v, 2));
  t.push_back(EcoLegacyReals("DiversePrice", r.Divers.data(), 5));
  const char* bools[] = {"TarifDefined", "TarifPrint", "TarifHourly", "TarifPeak", "TarifSeasonal", "NetMetering"};
  for (size_t i = 0; i < 6; ++i) t.push_back(EcoBool(bools[i], &r.Tarif[i]));
  t.push_back(EcoBytes("TarifHour", r.Hour.data(), 24));
  t.push_back(EcoBytes("TarifMonth", r.Month.data(), 12));
  t.push_back(EcoLegacyReals("TarifValues", r.TarifValues.data(), 6));
  t.push_back(EcoLegacyReals("TarifConsumption", r.TarifCons.data(), 2));
  t.push_back(EcoByte("YearDebWR", &r.YearDebWR));
  t.push_back(EcoByte("NYearsReq", &r.NYearsReq));
  t.push_back(EcoByte("WarrantyDuration", &r.Warranty));
  t.push_back(EcoLegacyReals("PVModulePriceSubF", r.ModuleSub.data(), 8));
  t.push_back(EcoLegacyReals("PVModulePriceSubFDef", r.ModuleSubDef.data(), 8));
  t.push_back(EcoLegacyReals("InverterPriceSubF", r.InverterSub.data(), 8));
  t.push_back(EcoLegacyReals("InverterPriceSubFDef", r.InverterSubDef.data(), 8));
  return t;
}

}  // namespace

tErrorRec TEcoEvaluation::ReadLegacy(const TOpaqueBlock& aBlock) {
  tErrorRec rec;
  if (aBlock.Lines.empty()) return rec;
  TEcoNode root;
  root.Indent = EcoIndentOf(aBlock.Lines[0]);
  EcoParse(aBlock.Lines, root);
  TEcoLegacyEvaluation r;
  rec = EcoReadTags(root, EcoLegacyTags(r), nullptr, nullptr, "EconomicEval (TEvalEconomique)",
                    "TEcoLegacyEvaluation");
  if (rec.HasErrorOrWarning()) return rec;
  if (r.Currency == "\xE2\x82\xAC") r.Currency = "EUR";

  const TEcoSimulSource* src = Source;
  const tSystemType kind = src != nullptr ? src->SystemType() : stNone;
  auto quantity = [&](tInvestmentCostIdent id, int sub) { return src != nullptr ? src->ComponentQuantity(id, sub) : 0.0; };
  InvestmentCostList.clear();
  OperatingCostList.clear();
  LoanList.clear();

  // Settings. The record's fuel price is in euros: it follows the euro's factor of the program's currency list.
  PriceKind = r.PriceKind;
  Currency = r.Currency.empty() ? Currency : r.Currency;  // a record without a currency keeps the new one's
  {
    std::lock_guard<std::mutex> lock(ProgramCurrenciesLock());
    const double f = ProgramCurrencies().EUROFactor;
    if (f != 0) FuelPricePerLiter = r.Fuel / f;
  }
  OwnFunds = 0;
  InflationRate = 0;
  DiscountRate = 0;
  ProjectLife = std::clamp<int32_t>(r.NYearsReq, 1, kEcoMaxYears);
  PumpsLifeTime = r.PumpLifeTime;
  Subsidies = r.Incentive;
  LegacyDepreciationType = deNone;
  LegacyRedDeprecCoeff = 1;
  LegacyDepreciationDuration = ProjectLife;
  BatteriesLifeTime = src != nullptr ? src->BatteryLifeTime() : 0.0;
  ProdReductionType = redLinear;
  UseDaylightSavingTime = false;

  auto item = [&](tInvestmentCostIdent id, tDepreciationTypeIdent dep, bool component, std::string name, double q,
                  double price) {
    if (name.empty()) name = InvestmentCostName(id, "");
    auto c = std::make_unique<TInvestmentCost>(this, id, dep, component, std::move(name));
    c->Quantity = q;
    c->UnitPrice = price;
    return c;
  };
  const int nSub = src != nullptr ? src->NSubArrays() : 0;
  // PV modules and inverters: one sub-item per sub-array when their types differ. An item's total is that of its
  // sub-items when it has any, so that the modules stand as a sub-item of their own beside the supports; with a
  // single type, the modules and inverters of every sub-array are counted (not those of the first alone).
  auto component = [&](tInvestmentCostIdent id, double price, const std::array<double, 8>& subPrices, int nTypes,
                       auto model, double supports) {
    auto top = item(id, deLinear, true, {}, quantity(id, nTypes > 1 ? 1 : 0), price);
    if (nTypes > 1) {
      for (int i = 1; i <= nSub; ++i) {
        auto s = item(id, deLinear, true, model(i), quantity(id, i), i <= 8 ? subPrices[static_cast<size_t>(i - 1)] : 0.0);
        s->SubFieldNb = i;
        top->Subcosts.push_back(std::move(s));
      }
    } else if (supports > 0) {
      top->Subcosts.push_back(item(id, deLinear, true, {}, quantity(id, 0), price));
    }
    if (supports > 0) top->Subcosts.push_back(item(invSupport, deLinear, false, {}, quantity(id, 0), supports));
    return top;
  };
  if (quantity(invPVModule, 1) > 0)
    InvestmentCostList.push_back(component(invPVModule, r.Module, r.ModuleSub, src->NModuleTypes(),
                                           [&](int i) { return src->ModuleModel(i); }, r.Supports));
  if (quantity(invInverter, 1) > 0 && kind != stDCGrid && src->SubArrayHasInverter(1))
    InvestmentCostList.push_back(component(invInverter, r.Inverter, r.InverterSub, src->NInverterTypes(),
                                           [&](int i) { return src->InverterModel(i); }, 0.0));
  if (quantity(invInverter, 1) > 0 && kind == stDCGrid)
    InvestmentCostList.push_back(item(invPowerCouplingDevice, deLinear, false, {}, 1, r.Inverter));
  if (quantity(invBattery, 0) > 0 && r.Battery > 0)
    InvestmentCostList.push_back(item(invBattery, deLinear, true, {}, quantity(invBattery, 0), r.Battery));
  if (kind == stPumping && quantity(invPump, 0) > 0)
    InvestmentCostList.push_back(item(invPump, deLinear, true, {}, quantity(invPump, 0), r.Pump));
  if (r.Controller > 0 && (kind == stBattery || kind == stPumping))
    InvestmentCostList.push_back(
        item(kind == stBattery ? invControllerStAlone : invControllerPumping, deLinear, true, {}, 1, r.Controller));
  if (r.Settings > 0) InvestmentCostList.push_back(item(invSettings, deNone, false, {}, 1, r.Settings));
  for (size_t i = 0; i < 5; ++i)
    if (r.Divers[i] > 0) InvestmentCostList.push_back(item(invMisc, deNone, false, r.Labels[i], 1, r.Divers[i]));

  // Yearly provisions.
  const std::pair<tOperatingCostIdent, double> ope[] = {{opeMaintenance, r.Maintenance},
                                                        {opeBatteryReplacement, r.BatteryProvis},
                                                        {opePumpReplacement, r.PumpProvis},
                                                        {opeTaxes, r.Taxes}};
  for (const auto& [id, v] : ope)
    if (v > 0) {
      auto o = std::make_unique<TOperatingCost>(this, id, OperatingCostName(id, ""));
      o->Price = v;
      OperatingCostList.push_back(std::move(o));
    }
  // The tax on the investment: a share of what was converted before it.
  if (r.InvestTaxRate > 0) {
    auto t = item(invTaxes, deNone, false, {}, 1, 0);
    t->ValueType = valPercentage;
    t->PercentageRate = r.InvestTaxRate * 100;
    t->PercentageBase = TotalInstallCost();
    InvestmentCostList.push_back(std::move(t));
  }

  // Tariffs.
  PrintFinancial = r.Tarif[1];
  SellingPriceType = taFixed;
  SellingPriceHourlyPeak = r.Tarif[2] || r.Tarif[3];
  SellingPriceSeasonal = r.Tarif[4];
  SellingPriceCsv = false;
  for (size_t h = 0; h < 24; ++h) SellingHourType[h] = r.Hour[h] == 1 || r.Hour[h] == 3 ? 2 : 1;
  // The month types keep their codes (1 summer, 2 winter).
  for (size_t m = 1; m <= 12; ++m) SellingMonthType[m] = r.Month[m - 1] == 2 ? 2 : 1;
  SummerPeakSaleTariff = r.TarifValues[1];
  WinterPeakSaleTariff = r.TarifValues[4];
  SummerOffPeakSaleTariff = r.Tarif[3] ? r.TarifValues[2] : r.TarifValues[0];
  WinterOffPeakSaleTariff = r.Tarif[3] ? r.TarifValues[5] : r.TarifValues[3];
  SummerPeakConsumptionTariff = WinterPeakConsumptionTariff = r.TarifCons[1];
  SummerOffPeakConsumptionTariff = WinterOffPeakConsumptionTariff = r.TarifCons[0];
  StartYear = r.YearDebWR;
  Warranty_Duration = r.Warranty;
  ConnectionTax = r.ConnexionTax;
  SaleTariffEvol = r.SaleTariffEvol;
  SaleDrop_AfterWarr = r.SaleDropAfterWarr;
  ProdReduction = r.ProdReduction;
  ConsTariffEvol = r.ConsTariffEvol;
  return rec;
}

}  // namespace tarvik
