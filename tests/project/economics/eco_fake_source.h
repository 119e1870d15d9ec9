#pragma once
// A variant's results made by hand for the economic model: a few hours with their dates, year values and the
// load and ageing settings a test needs.
#include <map>
#include <vector>

#include "project/economics/eco_evaluation.h"

namespace tarvik::eco_test {

class TFakeEcoSource : public TEcoSimulSource {
 public:
  tSystemType SystemType() const override { return Kind; }
  bool HourlyValues(TVarIdent aVar, tUnitIdent, std::vector<double>& bValues,
                    std::vector<TDate>& bDates) const override {
    const auto it = Hourly.find(aVar);
    if (it == Hourly.end()) return false;
    bValues = it->second;
    bDates = Dates;
    bDates.resize(bValues.size());
    return true;
  }
  double YearValue(TVarIdent aVar, tUnitIdent) const override {
    const auto it = Year.find(aVar);
    return it == Year.end() ? 0.0 : it->second;
  }
  bool UsesSelfConsumption() const override { return SelfConsumption; }
  bool SelfConsumptionDefined() const override { return SelfConsumption; }
  bool UnlimitedLoad() const override { return !SelfConsumption; }
  std::vector<double> PRYearlyLosses() const override { return Losses; }
  double FuelLitresPerKWh() const override { return LitresPerKWh; }
  TVersion FileVersion() const override { return TVersion(8, 0, 0); }

  // n hours of one value each, from 1 January 00:00 on, one hour apart.
  void SetHours(TVarIdent aVar, std::vector<double> aValues) {
    Dates.clear();
    TDate d;
    d.Year = 90;
    for (size_t i = 0; i < aValues.size(); ++i) {
      d.Month = static_cast<uint8_t>(1 + (i / 24) % 12);
      d.Day = 1;
      d.Hour = static_cast<uint8_t>(i % 24);
      Dates.push_back(d);
    }
    Hourly[aVar] = std::move(aValues);
  }

  tSystemType Kind = stGrid;
  std::map<TVarIdent, std::vector<double>> Hourly;
  std::vector<TDate> Dates;
  std::map<TVarIdent, double> Year;
  bool SelfConsumption = false;
  std::vector<double> Losses;
  double LitresPerKWh = 0.0;
};

}  // namespace tarvik::eco_test
