#pragma once
// What the user needs dialog decides, without a window: the line that says what the definition still lacks and
// its colour, the pages and groups the kind of load offers, the yearly figures in the unit that reads best, the
// fixed load's unit factors, and the copy of one season's or period's values into others.
#include <cstdint>
#include <string>
#include <vector>

#include "project/needs/user_needs.h"

namespace tarvik::ui {

// $00BBGGRR colours of the dialog's lines.
inline constexpr uint32_t kNeedsDarkRed = 0x000080u;
inline constexpr uint32_t kNeedsRed = 0x0000FFu;
inline constexpr uint32_t kNeedsGreen = 0x008000u;
inline constexpr uint32_t kNeedsDarkBlue = 0xCD0000u;

struct TNeedsInfo {
  std::string Text;  // empty: nothing to say
  uint32_t Color = kNeedsDarkRed;
  bool Complete() const { return Text.empty() || Color == kNeedsGreen; }
};

// The line under the kinds: what the definition of the kind still lacks (dark red or red), or that it is complete
// (green). Sums the series first (CalculSommes); a seasonal or weekly daily profile with an empty series marks the
// needs with their warning bit (Modif bit 3).
TNeedsInfo NeedsInfoMessage(TUserNeeds& bNeeds);

// What the general page shows for a kind of load and its owner's system.
struct TNeedsView {
  bool MonthlyPage = false, HourlyPage = false, ProbabilityPage = false, GraphPage = false;
  bool FixedGroup = false, YearlyGroup = false, ProfileGroup = false;
  bool MonthlyNorm = false;  // the monthly normalisation is offered (daily profiles only)
  bool WorkingDays = false, HouseholdBtn = false, CsvBtn = false;
  bool UnlimitedEnabled = true, GridInjection = false, SaveEnabled = false;
  const char* ProfileCaption = "DailyProfiles";
};
// aCheckSeverity: the severity of the variant's check of the needs (esBlocking and above keep the model unsaved).
TNeedsView NeedsViewOf(const TUserNeeds& aNeeds, bool aHasSystem, tSystemType aKind, const TNeedsInfo& aInfo,
                       int aCheckSeverity);

// A constant load and the hourly file have no modulation.
void NeedsModulOfKind(TUserNeeds& bNeeds);

// A power or an energy shown in the unit that reads best: below 2 kW (kWp) in W (Wp) and the year in kWh.
struct TNeedsScaled {
  double Value = 0;
  tUnitIdent Unit = uikW;
};
// Average power and yearly energy of a yearly need in MJ.
TNeedsScaled NeedsAveragePower(double aNeedsYearMJ);
TNeedsScaled NeedsYearlyEnergy(double aNeedsYearMJ);

// The shown value of the fixed load per stored kW: 1 (kW), 8760 (kWh a year), 8.76 (MWh a year) for the unit
// buttons 0, 1, 2.
double FixedLoadMultiplier(int aUnitButton);

// Copies series (or appliance set) aSource of the daily profile, probability or household kinds into each of
// aDests (1-based); a destination equal to the source is left as it is. Other kinds: nothing.
void CopyNeedsSeries(TUserNeeds& bNeeds, int aSource, const std::vector<int>& aDests);

}  // namespace tarvik::ui
