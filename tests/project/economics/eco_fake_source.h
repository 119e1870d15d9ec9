/*
 * Stands in for a simulated variant by answering each query of the economic model from public
 * fields that a test sets directly. Hourly series go in through SetHours, which also builds the
 * date list shared by all of them; the other fields are plain assignments. The const overrides
 * look up or return what is stored, and a key that was not set gives zero, false or an empty
 * string, not an error.
 */
#pragma once
// A variant's results made by hand for the economic model: a few hours with their dates, year values and the
// load and ageing settings a test needs.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "project/economics/eco_evaluation.h"

namespace tarvik::eco_test {

class TFakeEcoSource : public TEcoSimulSource {
 public:
  tSystemType SystemType() const override { return Kind; }
  bool HourlyValues(TVarIdent aVar, tUnitIdent, std::vector<double>& bValues,
                    std::vector<TDate>& bDates) const override {
    const auto it = Hourly.find(aVar);
    // On an unknown variable both output vectors keep what the caller had in them.
    if (it == Hourly.end()) return false;
    bValues = it->second;
    bDates = Dates;
    // Dates come from the last SetHours call, so a longer series is padded with default dates and
    // a shorter one gets the list cut to its length.
    bDates.resize(bValues.size());
    return true;
  }
  double YearValue(TVarIdent aVar, tUnitIdent) const override {
    const auto it = Year.find(aVar);
    return it == Year.end() ? 0.0 : it->second;
  }
  bool UsesSelfConsumption() const override { return SelfConsumption; }
  bool SelfConsumptionDefined() const override { return SelfConsumption; }
  // One flag drives three answers: self-consumption on means used, defined and not an unlimited
  // load.
  bool UnlimitedLoad() const override { return !SelfConsumption; }
  std::vector<double> PRYearlyLosses() const override { return Losses; }
  double FuelLitresPerKWh() const override { return LitresPerKWh; }
  TVersion FileVersion() const override { return TVersion(8, 0, 0); }
  double ComponentQuantity(tInvestmentCostIdent aIdent, int aNoSubArray) const override {
    const auto it = Quantities.find({aIdent, aNoSubArray});
    return it == Quantities.end() ? 0.0 : it->second;
  }
  // The module list alone sets the count; extra inverter files add no sub-array.
  int NSubArrays() const override { return static_cast<int>(ModuleFiles.size()); }
  std::string ModuleModel(int i) const override { return Pick(ModuleFiles, i); }
  std::string InverterModel(int i) const override { return Pick(InverterFiles, i); }
  bool UsesBattery() const override { return Battery; }
  bool UsesBackUp() const override { return BackUp; }
  bool HasTracking() const override { return Tracking; }
  int NTrackers() const override { return Trackers; }
  std::string ComponentFileName(tInvestmentCostIdent aIdent, int i) const override {
    if (aIdent == invPVModule) return Pick(ModuleFiles, i);
    if (aIdent == invInverter) return Pick(InverterFiles, i);
    return {};
  }
  // The empty test keeps two numbers outside the list from matching each other.
  bool SameModule(int a, int b) const override { return !Pick(ModuleFiles, a).empty() && Pick(ModuleFiles, a) == Pick(ModuleFiles, b); }
  bool SameInverter(int a, int b) const override {
    return Kind == stGrid && !Pick(InverterFiles, a).empty() && Pick(InverterFiles, a) == Pick(InverterFiles, b);
  }
  // Hourly variables are hourly, year values not; any other variable is missing once HasResults is set.
  tVarState ResultVarState(TVarIdent aVar, int& bNHourly) const override {
    bNHourly = 0;
    if (!HasResults) return tVarState::NoResults;
    // Hourly is searched first, so a variable held in both maps counts as hourly.
    if (const auto it = Hourly.find(aVar); it != Hourly.end()) {
      bNHourly = static_cast<int>(it->second.size());
      return tVarState::Hourly;
    }
    // Presence decides, not the value: a stored year value of 0 is NotHourly, though YearValue
    // returns 0.0 for an absent one too.
    return Year.count(aVar) != 0 ? tVarState::NotHourly : tVarState::Missing;
  }
  bool HasAgingTool() const override { return AgingTool; }

  // n hours of one value each, from 1 January 00:00 on, one hour apart.
  void SetHours(TVarIdent aVar, std::vector<double> aValues) {
    Dates.clear();
    TDate d;
    d.Year = 90;
    for (size_t i = 0; i < aValues.size(); ++i) {
      // The day stays 1 and the month moves on every 24 values: index 25 is 1 February 01:00, and
      // index 288 is back at 1 January 00:00.
      d.Month = static_cast<uint8_t>(1 + (i / 24) % 12);
      d.Day = 1;
      d.Hour = static_cast<uint8_t>(i % 24);
      Dates.push_back(d);
    }
    // Moved last, because the loop above still needs the size of aValues.
    Hourly[aVar] = std::move(aValues);
  }

  tSystemType Kind = stGrid;
  std::map<TVarIdent, std::vector<double>> Hourly;
  std::vector<TDate> Dates;
  std::map<TVarIdent, double> Year;
  bool SelfConsumption = false;
  std::vector<double> Losses;
  double LitresPerKWh = 0.0;
  // Components: per sub-array (1 first) the module and inverter files, which also stand as their models.
  std::map<std::pair<tInvestmentCostIdent, int>, double> Quantities;
  std::vector<std::string> ModuleFiles, InverterFiles;
  bool Battery = false, BackUp = false, Tracking = false, HasResults = false, AgingTool = false;
  int Trackers = 0;

 private:
  static std::string Pick(const std::vector<std::string>& v, int i) {
    // Numbers start at 1, so 1 reads v[0]; 0, negatives and numbers past the end give an empty
    // string.
    return i >= 1 && i <= static_cast<int>(v.size()) ? v[static_cast<size_t>(i - 1)] : std::string();
  }
};

}  // namespace tarvik::eco_test
