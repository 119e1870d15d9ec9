// The check that an evaluation can be computed and shown: costs and financing, loans, the results the income
// needs, the tariffs of the chosen options, depreciation, the simulated period, payback and ageing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "project/economics/eco_evaluation.h"
#include "util/core/texts.h"
#include "util/files/read_limits.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"

namespace tarvik {

namespace {

constexpr double kEcoChecksMissing = 1e-9;

bool EcoChecksMissing(double v) { return v < kEcoChecksMissing; }

std::string EcoRangeValueText(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// One field and the range it must lie in (NaN lies in none).
struct TEcoRange {
  std::string Tag;
  double Value, Min, Max;
};

// A field of a range finding as the dialog names it, in the user's words: "discount rate", "loan 2: amount",
// "unit price (PV modules)", "feed-in tariff (winter, peak tariff)"; a field not listed keeps its own name.
std::string EcoRangeCaption(const std::string& aTag) {
  static const std::pair<const char*, const char*> kFields[] = {
      {"ProjectLife", "ProjectLifeTime"},     {"OwnFunds", "OwnFunds"},
      {"Subsidies", "Subsidies"},             {"InflationRate", "Inflation"},
      {"DiscountRate", "DiscountRate"},       {"ProdReduction", "ProdVariation"},
      {"ProfitTaxRate", "IncomeTax"},         {"ProfitTax2Rate", "OtherIncomeTax"},
      {"DividendRate", "Dividends"},          {"FuelPricePerLiter", "FuelPrice"},
      {"ConnectionTax", "AnnConnectionTax"},  {"SaleTariffEvol", "AnnTariffVariation"},
      {"SaleDrop_AfterWarr", "TariffDropAfterWar"}, {"SoldWaterRatio", "SoldWaterRatio"},
      {"Quantity", "Quantity"},               {"UnitPrice", "UnitPrice"},
      {"PercentageRate", "Percentage"},       {"PercentageBase", "EcoPercentageBase"},
      {"ResidualValue", "ResidualValue"},     {"Price", "Price"},
      {"Amount", "Amount"},                   {"Duration", "EcoLoanDuration"},
      {"Rate", "EcoLoanRate"},                {"InvertersLifeTime", "EcoInvertersLifeTime"},
      {"BatteriesLifeTime", "BatteryLifetime"}, {"PumpsLifeTime", "EcoPumpsLifeTime"}};
  const auto field = [](const std::string& aName, bool aCapital = true) {
    for (const auto& [tag, key] : kFields)
      if (aName == tag) return aCapital ? T(key, toCapital) : T(key);
    return aName;
  };
  // A cost item's field: its name follows in brackets; a loan's: "Loan <n> <field>".
  if (const size_t open = aTag.find(" ("); open != std::string::npos)
    return field(aTag.substr(0, open)) + aTag.substr(open);
  if (aTag.rfind("Loan ", 0) == 0)
    if (const size_t space = aTag.find(' ', 5); space != std::string::npos)
      return T("Loan", toCapital) + " " + aTag.substr(5, space - 5) + ": " + field(aTag.substr(space + 1), false);
  // A tariff: the sold or the bought energy's, of a season and a period of the day.
  for (const auto& [kind, key] : {std::pair{"SaleTariff", "FeedInTariff"}, std::pair{"ConsumptionTariff", "ConsumptionTariff"}})
    if (aTag.size() > std::string_view(kind).size() && aTag.ends_with(kind)) {
      const std::string when = aTag.substr(0, aTag.size() - std::string_view(kind).size());
      const bool summer = when.rfind("Summer", 0) == 0;
      const bool offPeak = when.find("OffPeak") != std::string::npos;
      return T(key, toCapital) + " (" + T(summer ? "Summer" : "Winter") + ", " + T(offPeak ? "OffPeakTariff" : "PeakTariff") + ")";
    }
  if (aTag == "ConsTariffEvol") return T("AnnTariffVariation", toCapital) + " (" + T("ConsumptionTariff") + ")";
  return field(aTag);
}

}  // namespace

tErrorRec TEcoEvaluation::InputRangeError(bool aCaptions) const {
  tErrorRec rec;
  // Rates and fractions within -100 % and +100 % a year (taxes, dividends and the water sold from 0; the
  // discount rate from -50 %: at -100 % the discounting divides by zero, and closer to it a year's flow weighs
  // (1 + rate)^-n, 1e25 times as much after 25 years at -90 %, an NPV no system has), tariffs
  // within a million currency units a unit of energy or water; an amount within kEcoMaxAmount. The lifetimes of
  // replaced components: 0 for no provision, else at least a year: a lifetime of a fraction of a year would
  // replace them many times a year.
  std::vector<TEcoRange> ranges = {
      {"ProjectLife", static_cast<double>(ProjectLife), 1, kEcoMaxYears},
      {"OwnFunds", OwnFunds, 0, kEcoMaxAmount},
      {"Subsidies", Subsidies, 0, kEcoMaxAmount},
      {"InflationRate", InflationRate, -1, 1},
      {"DiscountRate", DiscountRate, kEcoDiscountRateMin, 1},
      {"ProdReduction", ProdReduction, -1, 1},
      {"ProfitTaxRate", ProfitTaxRate, 0, 1},
      {"ProfitTax2Rate", ProfitTax2Rate, 0, 1},
      {"DividendRate", DividendRate, 0, 1},
      {"FuelPricePerLiter", FuelPricePerLiter, 0, 100},
      {"SummerPeakSaleTariff", SummerPeakSaleTariff, 0, kEcoMaxTariff},
      {"SummerOffPeakSaleTariff", SummerOffPeakSaleTariff, 0, kEcoMaxTariff},
      {"WinterPeakSaleTariff", WinterPeakSaleTariff, 0, kEcoMaxTariff},
      {"WinterOffPeakSaleTariff", WinterOffPeakSaleTariff, 0, kEcoMaxTariff},
      {"SummerPeakConsumptionTariff", SummerPeakConsumptionTariff, 0, kEcoMaxTariff},
      {"SummerOffPeakConsumptionTariff", SummerOffPeakConsumptionTariff, 0, kEcoMaxTariff},
      {"WinterPeakConsumptionTariff", WinterPeakConsumptionTariff, 0, kEcoMaxTariff},
      {"WinterOffPeakConsumptionTariff", WinterOffPeakConsumptionTariff, 0, kEcoMaxTariff},
      {"ConnectionTax", ConnectionTax, 0, kEcoMaxAmount},
      {"SaleTariffEvol", SaleTariffEvol, -1, 1},
      {"SaleDrop_AfterWarr", SaleDrop_AfterWarr, -1, 1},
      {"ConsTariffEvol", ConsTariffEvol, -1, 1},
      {"SoldWaterRatio", SoldWaterRatio, 0, 1},
  };
  for (size_t i = 0; i < LoanList.size(); ++i) {
    const TLoan& l = *LoanList[i];
    const std::string loan = "Loan " + std::to_string(i + 1) + " ";
    ranges.push_back({loan + "Amount", l.Amount, 0, kEcoMaxAmount});
    // A duration of 0 is a loan not complete yet (LoansValid says so), not one out of range.
    ranges.push_back({loan + "Duration", static_cast<double>(l.Duration), 0, kEcoMaxYears});
    ranges.push_back({loan + "Rate", l.Rate, 0, 1});
  }
  const auto item = [&](const TInvestmentCost& c) {
    const std::string name = " (" + InvestmentCostName(c.CostIdent, c.Name) + ")";
    ranges.push_back({"Quantity" + name, c.Quantity, 0, kEcoMaxAmount});
    ranges.push_back({"UnitPrice" + name, c.UnitPrice, 0, kEcoMaxAmount});
    ranges.push_back({"PercentageRate" + name, c.PercentageRate, 0, 100});
    ranges.push_back({"PercentageBase" + name, c.PercentageBase, 0, kEcoMaxAmount});
    ranges.push_back({"ResidualValue" + name, c.ResidualValue, 0, kEcoMaxAmount});
  };
  for (const auto& c : InvestmentCostList) {
    item(*c);
    for (const auto& s : c->Subcosts) item(*s);
  }
  const auto ope = [&](const TOperatingCost& c) {
    ranges.push_back({"Price (" + OperatingCostName(c.CostIdent, c.Name) + ")", c.Price, 0, kEcoMaxAmount});
  };
  for (const auto& c : OperatingCostList) {
    ope(*c);
    for (const auto& s : c->Subcosts) ope(*s);
  }
  for (const TEcoRange& r : ranges)
    if (!(r.Value >= r.Min && r.Value <= r.Max)) {
      rec.SetError(efGEN_ValueOutOfRangeRead, {}, aCaptions ? EcoRangeCaption(r.Tag) : r.Tag,
                   EcoRangeValueText(r.Value), RangeText(r.Min, r.Max));
      return rec;
    }
  for (const auto& [tag, life] : {std::pair<const char*, double>{"InvertersLifeTime", InvertersLifeTime},
                                  {"BatteriesLifeTime", BatteriesLifeTime},
                                  {"PumpsLifeTime", PumpsLifeTime}})
    // The undefined lifetime (kUndefVal) an earlier save may hold is no provision, as 0 is.
    if (!(life == 0.0 || life == kUndefVal || (life >= 1.0 && life <= 100.0))) {
      rec.SetError(efGEN_ValueOutOfRangeRead, {}, aCaptions ? EcoRangeCaption(tag) : tag, EcoRangeValueText(life),
                   "0 " + T("Or") + " [1, 100]");
      return rec;
    }
  return rec;
}

// A loan needs its amount and duration. Its rate may be 0: interest-free loans are common, and every kind of loan
// computes its payments at 0 % (the principal in equal parts, or at the end).
bool TEcoEvaluation::LoansValid() const {
  for (const auto& l : LoanList)
    if (l->Amount == 0.0 || l->Duration == 0) return false;
  return true;
}

bool TEcoEvaluation::IndicatorsMeaningful(const tErrorRec& aCheck) {
  return aCheck.GetSeverity() <= esWarning && aCheck.ErrCode != ewECO_InvestNotDefined &&
         aCheck.ErrCode != ewECO_InvFinDifferents;
}

tErrorRec TEcoEvaluation::VerifyEvaluation() {
  tErrorRec rec;
  const TEcoSimulSource* V = Source;
  const tSystemType kind = V != nullptr ? V->SystemType() : stNone;
  const bool pumping = kind == stPumping;
  auto amount = [this](double x) { return ReStrN(x, 2) + " " + Currency; };
  const std::string cost = amount(TotalInstallCost()), financing = amount(TotalFinancing());
  auto set = [&](TErrorCode code) { rec.SetError(code, {}, cost, financing); };
  bool gridFound = false;
  int gridHours = 0;
  // A field out of its range makes every figure meaningless (infinite, not a number, or the wrong finding).
  if (rec = InputRangeError(true); !rec.IsEmpty()) return rec;

  // 1. Investment, financing, operating costs and, for grid systems, results and selling tariffs.
  if (InvestmentCostList.empty() || TotalInstallCost() == 0.0) {
    set(ewECO_InvestNotDefined);
  } else if (std::fabs(TotalFinancing() - TotalInstallCost()) > 1.0) {
    set(ewECO_InvFinDifferents);
  } else if (!LoansValid()) {
    set(ewECO_LoanParamIncomplete);
  } else if (const double op = YearlyOperatingCost(1); op > -kEcoChecksMissing && op < kEcoChecksMissing) {
    set(ewECO_OpCostNotDefined);
  } else if (kind == stGrid || kind == stDCGrid) {
    int n = 0;
    const auto grid = V->ResultVarState(viE_Grid, n);
    if (grid != TEcoSimulSource::tVarState::NoResults) {
      gridFound = grid != TEcoSimulSource::tVarState::Missing;
      gridHours = n;
      if (grid == TEcoSimulSource::tVarState::Missing) set(ewECO_GridInjEnergyUnavailable);
      else if (grid == TEcoSimulSource::tVarState::NotHourly) set(ewECO_HourGridInjEnergyUnavailable);
      else if (V->UsesSelfConsumption()) {
        int m = 0;
        const auto user = V->ResultVarState(viE_User, m);
        if (user == TEcoSimulSource::tVarState::Missing) set(ewECO_ResUserSuppliedEnergyUnavailable);
        else if (user == TEcoSimulSource::tVarState::NotHourly) set(ewECO_HourUserSuppliedEnergyUnavailable);
      }
    }
    if (rec.IsEmpty() && !SellingPriceCsv) {
      if (!SellingPriceHourlyPeak && EcoChecksMissing(SummerPeakSaleTariff)) set(ewECO_DefineFeedTariff);
      else if (SellingPriceHourlyPeak &&
               (EcoChecksMissing(SummerPeakSaleTariff) || EcoChecksMissing(SummerOffPeakSaleTariff)))
        set(ewECO_DefinePeakOffPeakTariff);
    }
    if (rec.IsEmpty() && SellingPriceSeasonal) {
      if (EcoChecksMissing(WinterPeakSaleTariff) || (SellingPriceHourlyPeak && EcoChecksMissing(WinterOffPeakSaleTariff)))
        set(ewECO_DefineWinterTariff);
    }
    if (rec.IsEmpty() && SellingPriceCsv &&
        (SellingHourlyCSVTariff.empty() ||
         *std::max_element(SellingHourlyCSVTariff.begin(), SellingHourlyCSVTariff.end()) == 0.0))
      set(ewECO_DefineDailyHourlyTariff);
  }

  // 2. Consumption tariffs of a self-consuming system.
  if (!pumping && V != nullptr && V->UsesSelfConsumption()) {
    if (rec.IsEmpty() && !ConsumptionPriceCsv) {
      if (!ConsumptionPriceHourlyPeak && EcoChecksMissing(SummerPeakConsumptionTariff)) set(ewECO_DefineConsumpTariff);
      else if (ConsumptionPriceHourlyPeak && (EcoChecksMissing(SummerPeakConsumptionTariff) ||
                                              EcoChecksMissing(SummerOffPeakConsumptionTariff)))
        set(ewECO_DefinePeakOffPeakConsumpTariff);
    }
    if (rec.IsEmpty() && ConsumptionPriceSeasonal) {
      if (EcoChecksMissing(WinterPeakConsumptionTariff) ||
          (ConsumptionPriceHourlyPeak && EcoChecksMissing(WinterOffPeakConsumptionTariff)))
        set(ewECO_DefineWinterConsumpTariff);
    }
    if (rec.IsEmpty() && ConsumptionPriceCsv &&
        (ConsumptionHourlyCSVTariff.empty() ||
         *std::max_element(ConsumptionHourlyCSVTariff.begin(), ConsumptionHourlyCSVTariff.end()) == 0.0))
      set(ewECO_DefineDailyHourlyTariff);
    const bool variable = SellingPriceSeasonal || SellingPriceHourlyPeak || SellingPriceCsv ||
                          ConsumptionPriceSeasonal || ConsumptionPriceHourlyPeak || ConsumptionPriceCsv;
    if (rec.IsEmpty() && variable && UseDaylightSavingTime && SummerTimeStartMonth == WinterTimeStartMonth)
      set(ewECO_DstMonthsError);
  }

  // 3. Depreciation: every failing item replaces the earlier one, so that the record names the last.
  if (rec.IsEmpty() && !InvestmentCostList.empty()) {
    const std::string years = " " + T("Years");
    auto check = [&](const TInvestmentCost& c) {
      const std::string name = InvestmentCostName(c.CostIdent, c.Name);
      if (c.DepreciationDuration == 0) {
        rec.SetError(ewECO_DeprecDurationNotDefined, {}, name);
      } else if (c.DepreciationDuration > ProjectLife) {
        rec.SetError(ewECO_DeprecDurationTooHigh, {}, name, std::to_string(c.DepreciationDuration) + years,
                     std::to_string(ProjectLife) + years);
      } else if (c.DepreciationType == deReducing && c.RedDeprecCoeff < 1.0) {
        rec.SetError(ewECO_RedDeprecCoeffNotDefined, {}, name);
      } else if (c.Total(false) < c.ResidualValue) {
        rec.SetError(ewECO_ResidualValueTooHigh, {}, name, amount(c.ResidualValue), amount(c.Total(false)));
      } else {
        return false;
      }
      return true;
    };
    bool failed = false;
    for (const auto& c : InvestmentCostList) {
      if (c->DepreciationType != deNone && c->Subcosts.empty() && check(*c)) failed = true;
      if (!failed)
        for (const auto& s : c->Subcosts)
          if (s->DepreciationType != deNone && check(*s)) failed = true;
    }
  }

  // 4. A year of hours at least.
  if (rec.IsEmpty() && gridFound && gridHours < 8700)
    rec.SetError(ewECO_SimulationTooShort, {}, std::to_string(gridHours / 24));

  // 5. Payback.
  if (rec.IsEmpty() && !pumping && PaybackPeriod() == -1.0) set(ewECO_AmortImpossible);

  // 6. Ageing results long enough for the project.
  if (rec.IsEmpty() && ProdReductionType == redAging) {
    if (V == nullptr || !V->HasAgingTool()) set(ewECO_AgingNotDefined);
    else if (V->AgingLastYear() < ProjectLife) set(ewECO_AgingSimulShort);
  }
  return rec;
}

}  // namespace tarvik
