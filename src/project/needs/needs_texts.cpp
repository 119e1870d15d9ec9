// The user needs in words: kind, modulation, periods, the one-line summary and the developer's description.
#include <string>

#include "project/needs/user_needs.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// Kinds from monthly values to the hourly file: the kinds whose yearly energy the summary may give.
bool HasEnergyKind(tLoadType t) { return t >= ltMonthly && t <= ltHourlyFile; }

}  // namespace

// Gives an empty string for a kind outside the list. FullTitleStr falls back on this text for the
// kinds it has no wording for, and TitreStr starts from it for every kind.
std::string TUserNeeds::LoadTypeDescrStr() const {
  switch (LoadType) {
    case ltUnlimited: return T("UnlimitedLoad_Grid", toCapital);
    case ltConstant: return T("FixedConstantLoad", toCapital);
    case ltMonthly: return T("MonthlyValues", toCapital);
    case ltDailyProfile: return T("DailyProfile", toCapital);
    case ltProbability: return T("ProbabilityProfiles", toCapital);
    case ltHouseHold: return T("DailyHouseholdConsumers", toCapital);
    case ltHourlyFile: return T("ExtDefinedAsFile", toCapital);
    case ltWaterNeeds: return T("WaterNeedsForPumping", toCapital);
    case ltWaterHead: return T("PumpingHead", toCapital);
    default: return {};
  }
}

std::string TUserNeeds::ShortTitleStr() const {
  switch (LoadType) {
    case ltUnlimited: return T("UnlimitedLoad", toCapital);
    case ltConstant: return T("YearlyConstant", toCapital);
    case ltMonthly: return T("MonthlyValues", toCapital);
    case ltDailyProfile: return T("DailyProfile", toCapital);
    case ltProbability: return T("ProbabilityProfiles", toCapital);
    case ltHouseHold: return T("Household", toCapital);
    case ltWaterNeeds: return T("WaterNeeds", toCapital);
    case ltWaterHead: return T("HeadProfile", toCapital);
    default: return T("Undefined", toCapital);
  }
}

// Returns a fragment without a capital, ready to follow a comma in the two title methods. Without
// a modulation it is empty.
std::string TUserNeeds::UsesModulDescrStr() const {
  switch (UsesModul) {
    case umYearly: return T("ConstantOverYear");
    case umSeasonal: return T("SeasonalModulation");
    // The same monthly setting reads differently by kind: beside an hourly or probability profile
    // the months are called normalizations, for the other kinds they are specifications.
    case umMonthly:
      return LoadType == ltDailyProfile || LoadType == ltProbability ? T("MonthlyNormalizations")
                                                                     : T("MonthlySpecifications");
    case umWeekly: return T("WeeklyModulation");
    default: return {};
  }
}

std::string TUserNeeds::FullTitleStr() const {
  std::string s;
  switch (LoadType) {
    case ltMonthly: s = T("UsersNeedsMonthlyValues", toCapital); break;
    case ltDailyProfile: s = T("UsersNeedsDailyProfile", toCapital); break;
    case ltProbability: s = T("UsersPowerNeedsProbProfile", toCapital); break;
    case ltHouseHold: s = T("UsersNeedsDomesticUses", toCapital); break;
    case ltWaterNeeds: s = T("WaterNeedsProfile", toCapital); break;
    case ltWaterHead: s = T("HeadProfile", toCapital); break;
    default: s = LoadTypeDescrStr();
  }
  // Profiles name their modulation even when it is constant over the year. Household and water
  // loads name it only when it ranks after umYearly in the enum, so this test depends on the order
  // of the tUsesModul values.
  const bool dailyOrProb = LoadType == ltDailyProfile || LoadType == ltProbability;
  const bool modulated = (LoadType == ltHouseHold || LoadType == ltWaterNeeds || LoadType == ltWaterHead) &&
                         UsesModul > umYearly;
  if (dailyOrProb || modulated) s += ", " + UsesModulDescrStr();
  return s;
}

std::string TUserNeeds::PeriodeStr(int aMode) const {
  if (aMode == 1) return T("WorkingDays");
  // The week-end takes the days the working week leaves: with NJourSem at 5 the brackets show 7 -
  // 5 = 2.
  if (aMode == 2) return T("WeekEnds") + " (" + std::to_string(7 - NJourSem) + " " + T("Day") + ")";
  return {};
}

// The options are bits that add up: 1 puts the heading in front, 2 appends the yearly energy, 4
// the daily average. Bits 8 and 16 throw away the text built so far and return one figure alone.
std::string TUserNeeds::TitreStr(int aOpt) const {
  std::string s;
  if ((aOpt & 1) != 0 && LoadType != ltUnlimited && LoadType != ltConstant) s = T("UsersNeeds", toCapital) + " :";
  s += LoadTypeDescrStr();
  if (LoadType == ltConstant) {
    s += ": " + EnergyPowerStr(1, 2, ChargeCte);
  } else if (LoadType == ltDailyProfile || LoadType == ltProbability || LoadType == ltHouseHold) {
    s += ", " + UsesModulDescrStr();
  } else if (LoadType == ltHourlyFile) {
    s += "  (\"" + (HourlyLoad ? HourlyLoad->FileName : std::string()) + "\")";
  }
  if (HasEnergyKind(LoadType)) {
    // Asked only for the kinds that carry an energy, because the sum walks the twelve months and,
    // for household and file loads, every day in them. The result is in MJ, and the average day is
    // a 365th of it.
    const double year = NeedsYear();
    const std::string yearly = EnergyPowerStr(3, 6, year);
    const std::string daily = EnergyPowerStr(4, 6, year / 365);
    if ((aOpt & 2) != 0) s += ", " + T("Yearly_fem") + " = " + yearly;
    if ((aOpt & 4) != 0) s += ", " + T("Average_fem") + " = " + daily;
    if ((aOpt & 8) != 0) s = T("Average_fem", toCapital) + " = " + daily;
    // Comes last, so with bits 8 and 16 both set the yearly figure replaces the average.
    if ((aOpt & 16) != 0) s = T("Year_fem", toCapital) + " : " + yearly;
  }
  return s;
}

// Bit 1 lists the scalar settings, with an empty modulation name for umNone. Bit 16 describes the
// household by its first set of appliances only, or says that there is none.
std::string TUserNeeds::DisplayStr(int aOptions) const {
  std::string s;
  if ((aOptions & 1) != 0)
    s += "LoadType = " + LoadTypeStr(LoadType) + ", UsesModul = " +
         (UsesModul == umNone ? std::string() : UsesModulStr(UsesModul)) + "\r\nUnitIDCh = " +
         TUnits::UName(UnitIdCh) + ", NJourSem = " + std::to_string(NJourSem) + ", NValHoraire = " +
         std::to_string(NValHoraire) + "\r\nChargeCte = " + ReStr(ChargeCte, 0, 3) + " kW, PasPuissance = " +
         ReStr(PasPuissance, 0, 3) + " kW";
  if ((aOptions & 16) != 0) {
    if (HouseHoldUses && HouseHoldUses->HouseAppls[1])
      s += HouseHoldUses->HouseAppls[1]->DisplayStr(1024) + "\r\n";
    else
      s += "HouseHoldUses not assigned\r\n";
  }
  return s;
}

}  // namespace tarvik
