// Yearly sale income and self-consumption saving, computed hour by hour from the simulation results and the
// tariffs, and the yearly energies, water and fuel taken from the results.
//
// The tariff of an hour (peak or off-peak, season, hourly series) is the same every project year; only the ageing
// of production and the tariff evolution change from year to year, and both are one factor for the whole year.
// The hours are therefore summed once (quantity times tariff, hour by hour) and each year scales that sum.
#include <algorithm>
#include <cmath>

#include "project/economics/eco_evaluation.h"

namespace tarvik {

uint8_t TEcoEvaluation::TariffHourType(const TDate& aDate, bool aConsumption) const {
  int h = std::clamp<int>(aDate.Hour, 0, 23);
  if (UseDaylightSavingTime) {
    const int md = aDate.Month * 100 + aDate.Day;
    const int S = SummerTimeStartMonth * 100 + SummerTimeStartDay;
    const int W = WinterTimeStartMonth * 100 + WinterTimeStartDay;
    // Whole dates are compared, not only months: summer and winter time may begin in the same month.
    const bool shifted = S < W ? (md >= S && md < W) : (md >= S || md < W);
    if (shifted) h = (h + 1) % 24;
  }
  return aConsumption ? ConsumptionHourType[static_cast<size_t>(h)] : SellingHourType[static_cast<size_t>(h)];
}

namespace {

double EcoTariffOf(uint8_t season, uint8_t hourType, double sp, double sop, double wp, double wop, double other) {
  if (season == 1 && hourType == 1) return sp;
  if (season == 1 && hourType == 2) return sop;
  if (season == 2 && hourType == 1) return wp;
  if (season == 2 && hourType == 2) return wop;
  return other;
}

}  // namespace

double TEcoEvaluation::SaleTariffOfHour(const TDate& d, size_t h) const {
  const uint8_t f = SellingPriceHourlyPeak ? TariffHourType(d, false) : 1;
  if (SellingPriceCsv) return h < SellingHourlyCSVTariff.size() ? SellingHourlyCSVTariff[h] : 0.0;
  const uint8_t g = SellingPriceSeasonal && d.Month >= 1 && d.Month <= 12 ? SellingMonthType[d.Month] : 1;
  return EcoTariffOf(g, f, SummerPeakSaleTariff, SummerOffPeakSaleTariff, WinterPeakSaleTariff,
                     WinterOffPeakSaleTariff, 0.0);
}

double TEcoEvaluation::ConsumptionTariffOfHour(const TDate& d, size_t h) const {
  const double fixed = SummerPeakConsumptionTariff;
  if (ConsumptionPriceType != taVariable) return fixed;
  const uint8_t c = ConsumptionPriceHourlyPeak ? TariffHourType(d, true) : 1;
  if (ConsumptionPriceCsv) return h < ConsumptionHourlyCSVTariff.size() ? ConsumptionHourlyCSVTariff[h] : fixed;
  const uint8_t b = ConsumptionPriceSeasonal && d.Month >= 1 && d.Month <= 12 ? ConsumptionMonthType[d.Month] : 1;
  return EcoTariffOf(b, c, fixed, SummerOffPeakConsumptionTariff, WinterPeakConsumptionTariff,
                     WinterOffPeakConsumptionTariff, fixed);
}

TEcoHourlySums TEcoEvaluation::HourlySums() const {
  TEcoHourlySums s;
  if (Source == nullptr) return s;
  const tSystemType kind = Source->SystemType();
  std::vector<double> v;
  std::vector<TDate> dates;
  if (SellingPriceType != taNone) {
    const TVarIdent var = kind == stPumping ? viWPumped : kind == stBattery ? viE_User : viE_Grid;
    if (Source->HourlyValues(var, kind == stPumping ? uim3 : uikWh, v, dates)) {
      s.SaleDefined = true;
      for (size_t h = 0; h < v.size() && h < dates.size(); ++h) {
        double q = std::max(0.0, v[h]);
        if (kind == stPumping && SoldWaterRatio >= 0.0) q = std::max(0.0, q * SoldWaterRatio);
        s.Sale += q * SaleTariffOfHour(dates[h], h);
      }
    }
  }
  const bool savingApplies = kind != stPumping && !(kind == stBattery && SellingPriceType != taNone);
  if (savingApplies && Source->HourlyValues(viE_User, uikWh, v, dates)) {
    s.SavingDefined = true;
    if (Source->UsesSelfConsumption()) {
      std::vector<double> fromGrid;
      std::vector<TDate> gridDates;
      const bool withGrid = Source->HourlyValues(viEFrGrid, uikWh, fromGrid, gridDates);
      for (size_t h = 0; h < v.size() && h < dates.size(); ++h) {
        double d = std::max(0.0, v[h]);
        if (withGrid && h < fromGrid.size()) d = std::max(0.0, d - fromGrid[h]);
        s.Saving += d * ConsumptionTariffOfHour(dates[h], h);
      }
    }
  }
  return s;
}

int TEcoEvaluation::AgeingLimitedYear(int n, const std::vector<double>& aLosses) const {
  // The ageing results cover a number of years; beyond them the year is held at their last one, for the
  // production as for the tariff evolution and the warranty.
  if (ProdReductionType != redAging || aLosses.empty()) return n;
  return std::min<int>(n, static_cast<int>(aLosses.size()));
}

double TEcoEvaluation::ProductionFactor(int n, const std::vector<double>& aLosses) const {
  if (n <= 0) return 1.0;
  if (ProdReductionType == redAging) {
    if (aLosses.empty()) return 1.0;
    return 1.0 + aLosses[static_cast<size_t>(AgeingLimitedYear(n, aLosses) - 1)];
  }
  return std::pow(1.0 + ProdReduction, n - 1);
}

double TEcoEvaluation::YearlySaleIncome(int n, const TEcoHourlySums& s, const std::vector<double>& losses) const {
  if (n <= 0 || !s.SaleDefined || SellingPriceType == taNone) return 0.0;
  const tSystemType kind = Source->SystemType();
  n = AgeingLimitedYear(n, losses);
  double sum = s.Sale * ProductionFactor(n, losses);
  const bool grid = kind == stGrid || kind == stDCGrid;
  if (grid) {
    if (n > Warranty_Duration)
      sum *= std::pow(1.0 + SaleTariffEvol, Warranty_Duration - 1) * (1.0 - SaleDrop_AfterWarr);
    else
      sum *= std::pow(1.0 + SaleTariffEvol, n - 1);
    if (sum > 1e-9) sum -= ConnectionTax;
  }
  return std::max(0.0, sum);
}

double TEcoEvaluation::YearlySelfConsSaving(int n, const TEcoHourlySums& s, const std::vector<double>& losses) const {
  if (n <= 0 || !s.SavingDefined) return 0.0;
  n = AgeingLimitedYear(n, losses);
  const double sum = s.Saving * ProductionFactor(n, losses) * std::pow(1.0 + ConsTariffEvol, n - 1);
  return std::max(0.0, sum);
}

// No busy cursor here: this layer has no window, and the sums are taken once for all years (a few milliseconds
// for a year of hours), so the dialogs and the report call it without one.
void TEcoEvaluation::CalculateIncome(int aNYears) {
  AnnualIncomeCalc.fill(-1.0);
  AnnualSavingCalc.fill(-1.0);
  const int last = std::clamp(aNYears, 0, kEcoMaxYears);
  const TEcoHourlySums sums = HourlySums();
  const std::vector<double> losses =
      Source != nullptr && ProdReductionType == redAging ? Source->PRYearlyLosses() : std::vector<double>{};
  for (int i = 0; i <= last; ++i) {
    AnnualIncomeCalc[static_cast<size_t>(i)] = YearlySaleIncome(i, sums, losses);
    AnnualSavingCalc[static_cast<size_t>(i)] = YearlySelfConsSaving(i, sums, losses);
  }
  NYearsCalcul = last;
}

double TEcoEvaluation::UsefulEnergy(tUnitIdent aUnit) const {
  if (Source == nullptr) return 0.0;
  switch (Source->SystemType()) {
    case stGrid: {
      if (!Source->UnlimitedLoad()) return Source->YearValue(viE_Solar, aUnit);
      std::vector<double> v;
      std::vector<TDate> d;
      if (!Source->HourlyValues(viE_Grid, uikWh, v, d)) return Source->YearValue(viE_Grid, aUnit);
      double s = 0.0;
      for (double x : v) s += std::max(0.0, x);
      return s;
    }
    case stDCGrid:
    case stBattery:
      return Source->YearValue(viE_User, aUnit);
    case stPumping:
      return Source->YearValue(viE_PmpOp, aUnit);
    default:
      return 0.0;
  }
}

double TEcoEvaluation::ExcessEnergy(tUnitIdent aUnit) const {
  if (Source == nullptr) return 0.0;
  switch (Source->SystemType()) {
    case stGrid:
      return Source->UnlimitedLoad() ? 0.0 : Source->YearValue(viE_Grid, aUnit);
    case stDCGrid:
    case stBattery:
      return Source->YearValue(viEUnused, aUnit);
    case stPumping:
      return Source->YearValue(viETkFull, aUnit);
    default:
      return 0.0;
  }
}

double TEcoEvaluation::VolumePumped(tUnitIdent aUnit) const {
  if (Source == nullptr || Source->SystemType() != stPumping) return 0.0;
  return Source->YearValue(viWPumped, aUnit);
}

double TEcoEvaluation::FuelCost() const {
  if (Source == nullptr) return 0.0;
  const tSystemType kind = Source->SystemType();
  if (kind != stBattery && kind != stPumping) return 0.0;
  const double litresPerKWh = Source->FuelLitresPerKWh();
  if (litresPerKWh <= 0.0) return 0.0;
  return FuelPricePerLiter * litresPerKWh * Source->YearValue(viE_BkUp, uikWh);
}

std::optional<double> TEcoEvaluation::BackUpEnergyOfAYear() const {
  if (Source == nullptr || !Source->UsesBackUp()) return std::nullopt;
  const double hours = Source->YearValue(viTMeas, uiNone);
  if (!(hours > 0.0)) return std::nullopt;
  return Source->YearValue(viE_BkUp, uikWh) * 8760.0 / hours;
}

}  // namespace tarvik
