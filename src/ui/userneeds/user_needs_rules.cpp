/*
 * Turns the state of a TUserNeeds into what the dialog shows, and applies edits to its value
 * vectors, through functions that keep no state between calls. NeedsInfoMessage comes first: it
 * refreshes the sums, and its result goes to NeedsViewOf, which offers the graph page only for a
 * complete definition. The vectors mix values with derived entries: twelve months in MJ with the
 * year at entry 12, 24 hours with the day at entry 24, twelve probability bins with their width at
 * entry 14. Functions that change months or hours therefore rebuild the sum before returning.
 */
#include "ui/userneeds/user_needs_rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "base/environment/init_var.h"
#include "project/needs/household.h"

#include "util/core/error_rec.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// Reads the stored year sum at entry 12, not the months themselves, so that sum must be up to
// date. A vector too short to hold it counts as having no values.
bool NeedsNoMonthlyValues(const TUserNeeds& aNeeds) { return aNeeds.ValMens.size() < 13 || aNeeds.ValMens[12] < 1e-9; }

}  // namespace

bool NeedsModelsSavedIn(const std::string& aFolder) {
  std::error_code ec;
  // The error_code overloads keep a missing or unreadable folder from throwing: ec is set, the
  // loop ends and the answer is false.
  for (std::filesystem::directory_iterator it(aFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string ext = it->path().extension().string();
    // The unsigned char parameter matters: toupper is undefined for the negative values a plain
    // char can hold in non-ASCII names.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (ext == ".LOD" && it->is_regular_file(ec)) return true;
  }
  return false;
}

TNeedsInfo NeedsInfoMessage(TUserNeeds& bNeeds) {
  bNeeds.CalculSommes();
  TNeedsInfo info;
  switch (bNeeds.LoadType) {
    case ltConstant:
      if (bNeeds.ChargeCte < 1e-9) info.Text = T("DefineConstantConsumption", toCapital);
      break;
    case ltMonthly:
      if (NeedsNoMonthlyValues(bNeeds)) info.Text = T("DefineMonthlyConsumption");
      break;
    case ltDailyProfile: {
      // The monthly values are tested before the hours, so with both missing the user is asked for
      // the months first.
      if (bNeeds.UsesModul == umMonthly && NeedsNoMonthlyValues(bNeeds)) {
        info.Text = T("DefineMonthlyNormaliz", toPointAfter);
        break;
      }
      if (bNeeds.SumValHor < 0.1) {
        info.Text = T("DefineDailyProfile", toPointAfter);
        break;
      }
      // Number of series the modulation needs. The loop starts at series 2, so with n = 1 it does
      // nothing.
      const int n = bNeeds.UsesModul == umSeasonal ? 4 : bNeeds.UsesModul == umWeekly ? 2 : 1;
      for (int s = 2; s <= n; ++s)
        if (bNeeds.ValHoraire.ValueD(s) < 1e-9) {
          info.Text = T("DefineDailyProfile") + " " +
                      T(bNeeds.UsesModul == umSeasonal ? "ForEachSeason" : "ForWorkingAndWEDays", toPointAfter);
          bNeeds.Modif |= 1u << 3;
          break;
        }
      break;
    }
    case ltProbability: {
      const std::vector<double>* s1 = bNeeds.ValHoraire.Series(1);
      // Entry 14 is the bin width in kW. A missing or short series gives 0 and is reported as
      // having no width, before the bin values are looked at.
      const double width = s1 != nullptr && s1->size() > 14 ? (*s1)[14] : 0.0;
      if (width < 0.01) {
        info = {T("DefineBinStepWidth", toPointAfter), kNeedsRed};
      } else if (bNeeds.SumValHor < 0.1) {
        info = {T("DefineProbabilityValues", toPointAfter), kNeedsRed};
      }
      break;
    }
    case ltHouseHold:
      // A green text is information, not a gap: Complete() accepts it although Text isn't empty,
      // so the graph page stays available.
      if (bNeeds.HouseHoldUses && bNeeds.HouseHoldUses->ValeurAn(true) > 1)
        info = {T("DomesticEnergyCorrect") + ", " + T("SeeHouseholdValues", toPointAfter), kNeedsGreen};
      else
        info.Text = T("PressDomesticUse", toPointAfter);
      break;
    case ltHourlyFile:
      if (bNeeds.HourlyLoad && bNeeds.IsValidUserneeds())
        info = {T("HourlyValuesDefFromFile") + ",\n" + T("SeeByPressingChooseFile", toPointAfter), kNeedsGreen};
      else
        info.Text = T("PressChooseCSVFile", toPointAfter);
      break;
    default: break;
  }
  return info;
}

TNeedsView NeedsViewOf(const TUserNeeds& aNeeds, bool aHasSystem, tSystemType aKind, const TNeedsInfo& aInfo,
                       int aCheckSeverity) {
  const tLoadType k = aNeeds.LoadType;
  TNeedsView v;
  v.MonthlyPage = k == ltMonthly || (k == ltDailyProfile && aNeeds.UsesModul == umMonthly);
  v.HourlyPage = k == ltDailyProfile;
  v.ProbabilityPage = k == ltProbability;
  // This range and the other comparisons on k rely on the declaration order of tLoadType; a kind
  // inserted or moved there changes which pages, groups and buttons appear.
  v.GraphPage = k >= ltMonthly && k <= ltHourlyFile && aInfo.Complete();
  v.FixedGroup = k == ltConstant;
  v.YearlyGroup = k > ltConstant;
  v.ProfileGroup = k == ltDailyProfile || k == ltProbability || k == ltHouseHold;
  v.MonthlyNorm = k == ltDailyProfile;
  v.ProfileCaption = k == ltProbability ? "ProbabilityProfiles" : k == ltHouseHold ? "HouseholdProfiles" : "DailyProfiles";
  v.WorkingDays = v.ProfileGroup && aNeeds.UsesModul == umWeekly;
  v.HouseholdBtn = k == ltHouseHold;
  v.CsvBtn = k == ltHourlyFile;
  // aKind counts only when aHasSystem is true; without a system the unlimited load stays
  // selectable.
  v.UnlimitedEnabled = !(aHasSystem && aKind == stBattery);
  v.GridInjection = aHasSystem && aKind == stGrid && k != ltUnlimited;
  v.SaveEnabled = k >= ltMonthly && aCheckSeverity < esBlocking;
  return v;
}

void NeedsModulOfKind(TUserNeeds& bNeeds) {
  // The remaining kinds keep their modulation, so switching between a daily profile and a
  // probability load doesn't lose it.
  if (bNeeds.LoadType == ltConstant || bNeeds.LoadType >= ltHourlyFile) bNeeds.UsesModul = umNone;
}

TNeedsScaled NeedsAveragePower(double aNeedsYearMJ) {
  // 31536 is 8760 h x 3.6 MJ/kWh. A need of 31536 MJ averages 1 kW and is shown as 1000 W; 63072
  // MJ reaches the limit and is shown as 2 kW.
  const double p = aNeedsYearMJ / 31536;  // MJ a year to kW
  return p < 2 ? TNeedsScaled{p * 1000, uiW} : TNeedsScaled{p, uikW};
}

TNeedsScaled NeedsYearlyEnergy(double aNeedsYearMJ) {
  const double p = aNeedsYearMJ / 31536;
  // The limit is the same 2 kW average as for the power, so both figures change unit together: 1
  // kW gives 8760 kWh a year, 2 kW gives 17.52 MWh.
  return p < 2 ? TNeedsScaled{p * 8760, uikWh_y} : TNeedsScaled{p * 8.76, uiMWh_y};
}

double FixedLoadMultiplier(int aUnitButton) { return aUnitButton == 1 ? 8760.0 : aUnitButton == 2 ? 8.76 : 1.0; }

double NeedsMonthUnitFactor(tUnitIdent aUnit, int aMonth, double aYearSum) {
  // April stands for the average month: it has 30 days.
  const int month = aMonth >= 1 && aMonth <= 12 ? aMonth : 4;
  const double days = NeedsMonthDays(month);
  // 0.0036 is the MJ in one Wh. In a 30-day month 1 W stands for 2.592 MJ and 1 kW for 2592 MJ.
  if (aUnit == uiW) return days * 24 * 0.0036;
  if (aUnit == uikW) return days * 24 * 3.6;
  return TUnits::Mult(aUnit, vaMonth, month, aYearSum);
}

tUnitIdent NeedsMonthYearUnit(tUnitIdent aUnit) {
  return aUnit == uiPCent ? uiMWh : TUnits::UnitGlob(aUnit);
}

tUnitIdent NeedsHourDayUnit(tUnitIdent aUnit) { return aUnit == uiPCent ? uikWh_d : TUnits::UnitDay(aUnit); }

tUnitIdent NeedsHourMonthUnit(tUnitIdent aUnit) { return aUnit == uiPCent ? uikWh_m : TUnits::UnitMonth(aUnit); }

int NeedsUnitPosition(std::span<const tUnitIdent> aUnits, tVarAcc aAcc, tUnitIdent aStored) {
  // For any other accessor the counterpart is the stored unit itself, so the second search just
  // repeats the first.
  const tUnitIdent counterpart = aAcc == vaHour    ? TUnits::UnitHour(aStored)
                                 : aAcc == vaMonth ? TUnits::UnitMonth(aStored)
                                                   : aStored;
  // The order of this list is the order of preference. Positions are 1-based, and 1 is also the
  // answer when nothing matches.
  for (const tUnitIdent u : {aStored, counterpart, TUnits::UnitDay(aStored)}) {
    const auto at = std::find(aUnits.begin(), aUnits.end(), u);
    if (at != aUnits.end()) return static_cast<int>(at - aUnits.begin()) + 1;
  }
  return 1;
}

tNeedsEdit NeedsEditAtClose(const TUserNeeds& aNeeds, const TUserNeeds& aAtOpen, bool aOwnerChanged) {
  // Despite its name, IsEqual gives a mask of differences, 0 meaning none. Masking out the display
  // unit bit separates changes that affect the simulation from those that only affect the
  // presentation.
  const uint32_t diff = aNeeds.IsEqual(aAtOpen);
  if ((diff & ~kNeedsDiffDisplayUnit) != 0 || aNeeds.Comment != aAtOpen.Comment || aOwnerChanged ||
      (aNeeds.IsNewObj() && aNeeds.LoadType != ltUnlimited))
    return tNeedsEdit::neLoad;
  return diff != 0 ? tNeedsEdit::neDisplay : tNeedsEdit::neNone;
}

double NeedsMonthAverage(tUnitIdent aUnit, double aYearSum) {
  const double f = NeedsMonthUnitFactor(aUnit, 0, aYearSum);
  // For % the factor is a hundredth of the year, so an empty year would otherwise divide by zero.
  if (f <= 0) return 0;
  // With 31536 MJ shown in kW, 31536 / (365 / 30) is 2592 MJ, and divided by the factor 2592 this
  // gives 1 kW, the true yearly average.
  const double months = aUnit == uikWh_m || aUnit == uiMWh_m ? 12.0 : 365.0 / 30.0;
  return aYearSum / months / f;
}

bool ApplyMonthOperator(std::vector<double>& bValMens, int aOperator, double aValue) {
  // Tested before the resize, so a refused value leaves the vector untouched. It also means that
  // Multiply can't be used to clear the year.
  if (std::fabs(aValue) < 1e-7) return false;
  if (bValMens.size() < 15) bValMens.resize(15, 0.0);
  double sum = 0;
  // The old sum must be taken before the loop below, which overwrites the months one by one while
  // Renormalise still needs it.
  for (int m = 0; m < 12; ++m) sum += bValMens[static_cast<size_t>(m)];
  for (int m = 1; m <= 12; ++m) {
    double& v = bValMens[static_cast<size_t>(m - 1)];
    const double days = NeedsMonthDays(m);
    switch (aOperator) {
      // A value of 300 MJ gives 310 MJ to a 31-day month and 300 MJ to April, so the average power
      // is the same in all months.
      case noIdentical: v = aValue * days / 30; break;
      case noAdd: v += aValue * days / 30; break;
      case noMultiply: v *= aValue; break;
      // The limit of 1 MJ keeps the division away from a zero or tiny sum; below it the months are
      // filled in proportion to their days.
      case noRenormalise: v = sum >= 1 ? v * aValue / sum : aValue * days / 365; break;
      default: break;
    }
  }
  bValMens[12] = 0;
  for (int m = 0; m < 12; ++m) bValMens[12] += bValMens[static_cast<size_t>(m)];
  return true;
}

bool ApplyHourOperator(std::vector<double>& bSeries, int aOperator, double aValue) {
  if (std::fabs(aValue) < 1e-7) return false;
  if (bSeries.size() < 25) bSeries.resize(25, 0.0);
  double day = 0;
  // Taken before the hours change, for the same reason as the year sum in ApplyMonthOperator.
  for (int h = 0; h < 24; ++h) day += bSeries[static_cast<size_t>(h)];
  for (int h = 0; h < 24; ++h) {
    double& v = bSeries[static_cast<size_t>(h)];
    switch (aOperator) {
      case noIdentical: v = aValue; break;
      case noAdd: v += aValue; break;
      case noMultiply: v *= aValue; break;
      // With a day of 48 MJ and aValue 24, each hour is halved; a day below 1 MJ gets 1 MJ in each
      // hour instead.
      case noRenormalise: v = day >= 1 ? v * aValue / day : aValue / 24; break;
      default: break;
    }
  }
  bSeries[24] = 0;
  for (int h = 0; h < 24; ++h) bSeries[24] += bSeries[static_cast<size_t>(h)];
  return true;
}

void NeedsDefaultDistributions(TUserNeeds& bNeeds) {
  static constexpr double kDefaultBins[6] = {45, 25, 15, 8, 5, 2};
  for (int s = 1; s <= bNeeds.NSeriesOfModul(); ++s) {
    std::vector<double>& v = bNeeds.ValHoraire.GetSeries(s);
    if (v.size() < 15) v.resize(15, 0.0);
    double sum = 0;
    for (int b = 0; b < 12; ++b) sum += v[static_cast<size_t>(b)];
    // A series is kept only when it has both a width and values; if either is missing, the width
    // and the first six bins are replaced together.
    if (v[14] >= 0.01 && sum >= 0.01) continue;
    v[14] = 0.1;
    for (int b = 0; b < 6; ++b) v[static_cast<size_t>(b)] = kDefaultBins[b];
  }
}

void NeedsNormaliseBins(std::vector<double>& bSeries) {
  if (bSeries.size() < 15) bSeries.resize(15, 0.0);
  double sum = 0;
  for (int b = 0; b < 12; ++b) sum += bSeries[static_cast<size_t>(b)];
  // The floor avoids a division by zero, and bins that are all 0 stay 0. Bins summing to 80 are
  // multiplied by 1.25; the width at entry 14 isn't touched.
  sum = std::max(sum, 0.01);
  for (int b = 0; b < 12; ++b) bSeries[static_cast<size_t>(b)] *= 100 / sum;
}

std::string NeedsBinLabel(double aWidth, int aBin, bool aInW) {
  const double mult = aInW ? 1000.0 : 1.0;
  // Bin 2 of width 0.1 kW runs from 0.1 x 1 to 0.1 x 2, shown in W as 100 ... 200.
  return ReStrCompact(aWidth * (aBin - 1) * mult, 3) + " ... " + ReStrCompact(aWidth * aBin * mult, 3) + " " +
         TUnits::UName(aInW ? uiW : uikW);
}

void DragMonth(std::vector<double>& bValMens, int aMonth, double aValue, bool aKeepSum) {
  if (aMonth < 1 || aMonth > 12) return;
  if (bValMens.size() < 15) bValMens.resize(15, 0.0);
  double before = 0;
  for (int m = 0; m < 12; ++m) before += bValMens[static_cast<size_t>(m)];
  bValMens[static_cast<size_t>(aMonth - 1)] = std::max(aValue, 0.0);
  double after = 0;
  for (int m = 0; m < 12; ++m) after += bValMens[static_cast<size_t>(m)];
  // The dragged month is rescaled with the others, so it doesn't end on aValue. With twelve months
  // of 100 and one dragged to 200, all are multiplied by 1200 / 1300: the dragged one ends near
  // 184.6, the others near 92.3.
  if (aKeepSum && after > 1e-9)
    for (int m = 0; m < 12; ++m) bValMens[static_cast<size_t>(m)] *= before / after;
  bValMens[12] = 0;
  for (int m = 0; m < 12; ++m) bValMens[12] += bValMens[static_cast<size_t>(m)];
}

void DragHour(std::vector<double>& bSeries, int aHour, double aValue) {
  // Hours are numbered from 0 and index the series directly, unlike the months and bins, which
  // count from 1.
  if (aHour < 0 || aHour > 23) return;
  if (bSeries.size() < 25) bSeries.resize(25, 0.0);
  bSeries[static_cast<size_t>(aHour)] = std::max(aValue, 0.0);
  bSeries[24] = 0;
  for (int h = 0; h < 24; ++h) bSeries[24] += bSeries[static_cast<size_t>(h)];
}

void DragBin(std::vector<double>& bSeries, int aBin, double aValue) {
  if (aBin < 1 || aBin > 12) return;
  if (bSeries.size() < 15) bSeries.resize(15, 0.0);
  // The total before the drag is what the rescaling aims at, so it is summed before the bin is
  // overwritten.
  double total = 0;
  for (int b = 0; b < 12; ++b) total += bSeries[static_cast<size_t>(b)];
  total = std::max(total, 0.01);
  bSeries[static_cast<size_t>(aBin - 1)] = std::max(aValue, 0.0);
  double s = 0;
  for (int b = 0; b < 12; ++b) s += bSeries[static_cast<size_t>(b)];
  // The floor of 1 prevents a division by zero when the bins are emptied. In the usual case, bins
  // of total 100 with the first dragged from 45 to 55 sum to 110, and that bin ends at 50.
  s = std::max(s, 1.0);
  for (int b = 0; b < 12; ++b) bSeries[static_cast<size_t>(b)] *= total / s;
}

std::vector<std::string> NeedsSeriesNames(const TUserNeeds& aNeeds) {
  std::vector<std::string> names;
  switch (aNeeds.UsesModul) {
    case umSeasonal:
      for (int s = 1; s <= 4; ++s) names.push_back(SeasonMonthsName(s, aNeeds.Sgnlat()));
      break;
    case umMonthly:
      for (int m = 1; m <= 12; ++m) names.push_back(MonthName(m, 0, true));
      break;
    case umWeekly:
      names = {aNeeds.PeriodeStr(1), aNeeds.PeriodeStr(2)};
      break;
    default: break;
  }
  return names;
}

void CopyNeedsSeries(TUserNeeds& bNeeds, int aSource, const std::vector<int>& aDests) {
  // The limit of 12 suits the household sets, one per month at most; profiles and probabilities
  // are held to 4 series further down.
  if (aSource < 1 || aSource > 12) return;
  for (const int d : aDests) {
    if (d == aSource || d < 1 || d > 12) continue;
    switch (bNeeds.LoadType) {
      case ltDailyProfile:
      case ltProbability: {
        // Leaves the switch only, so the remaining destinations are still handled.
        if (aSource > 4 || d > 4) break;
        const size_t n = bNeeds.LoadType == ltDailyProfile ? 25 : 15;
        // Copied by value, so fetching or resizing the destination can't disturb the source.
        const std::vector<double> from = bNeeds.ValHoraire.GetSeries(aSource);
        std::vector<double>& to = bNeeds.ValHoraire.GetSeries(d);
        if (to.size() < n) to.resize(n, 0.0);
        // The n entries include the derived ones: the day sum goes along with the hours, the bin
        // width with the bins. A shorter source leaves the rest of the destination as it was.
        std::copy_n(from.begin(), std::min(n, from.size()), to.begin());
        break;
      }
      case ltHouseHold:
        if (bNeeds.HouseHoldUses) {
          auto& sets = bNeeds.HouseHoldUses->HouseAppls;
          // The sets are indexed by their 1-based number without an offset. Both must exist, as
          // the copy goes into an existing set and creates none.
          if (sets[static_cast<size_t>(aSource)] && sets[static_cast<size_t>(d)])
            sets[static_cast<size_t>(d)]->CopyInst(sets[static_cast<size_t>(aSource)].get());
        }
        break;
      default: break;
    }
  }
}

void SaveNeedsAsModel(TUserNeeds& bNeeds, const std::function<int(TUserNeeds&)>& aSave) {
  // The state is recorded before anything is altered, because the comment and file name are
  // replaced for the save and NeedsSaving may answer differently afterwards.
  const uint32_t modif = bNeeds.Modif;
  const bool needsSaving = bNeeds.NeedsSaving();
  const std::string comment = bNeeds.Comment;
  const std::string nomF = bNeeds.NomF;
  bNeeds.Comment = bNeeds.FullTitleStr();
  // An existing file name is kept. Otherwise the project's name is used without its folder and
  // with the extension LOD, provided InitVar is set.
  if (bNeeds.NomF.empty() && InitVar)
    bNeeds.NomF = std::filesystem::path(InitVar->NomFProjet).replace_extension("LOD").filename().string();
  bNeeds.UsesTags = true;
  // The result isn't looked at: the needs get their comment, name and state back whether the model
  // was saved or not.
  aSave(bNeeds);
  bNeeds.Comment = comment;
  bNeeds.NomF = nomF;
  bNeeds.Modif = modif;
  // Comes after Modif is put back, so that needs which were waiting to be saved are still marked
  // as edited.
  if (needsSaving) bNeeds.SetObjectEdited();
}

}  // namespace tarvik::ui
