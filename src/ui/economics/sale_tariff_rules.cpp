/*
 * Turns a day's 24 hour types into the periods shown as labels, and into the peak bit set of the
 * dial and back. The functions keep no state: what they change is reached through references or
 * through the pointers in TTariffFields, so the same page code can edit either tariff of an
 * evaluation.
 */
#include "ui/economics/sale_tariff_rules.h"

#include <cstdio>

namespace tarvik::ui {

// The braces fill TTariffFields by position, and many members share a pointer type, so two swapped
// entries would still compile. The pointers reach into bEco and must not outlive it.
TTariffFields TariffFieldsOf(TEcoEvaluation& bEco, bool aConsumption) {
  if (aConsumption)
    return {&bEco.ConsumptionPriceType,          &bEco.ConsumptionPriceHourlyPeak,   &bEco.ConsumptionPriceSeasonal,
            &bEco.ConsumptionPriceCsv,           &bEco.ConsumptionHourType,          &bEco.ConsumptionMonthType,
            &bEco.SummerPeakConsumptionTariff,   &bEco.SummerOffPeakConsumptionTariff, &bEco.WinterPeakConsumptionTariff,
            &bEco.WinterOffPeakConsumptionTariff};
  return {&bEco.SellingPriceType,        &bEco.SellingPriceHourlyPeak,  &bEco.SellingPriceSeasonal,
          &bEco.SellingPriceCsv,         &bEco.SellingHourType,         &bEco.SellingMonthType,
          &bEco.SummerPeakSaleTariff,    &bEco.SummerOffPeakSaleTariff, &bEco.WinterPeakSaleTariff,
          &bEco.WinterOffPeakSaleTariff};
}

std::vector<TTariffPeriod> TariffPeriods(const std::array<uint8_t, 24>& aHourTypes) {
  std::vector<TTariffPeriod> periods;
  const auto& t = aHourTypes;
  int first = -1;
  int peaks = 0, offPeaks = 0;
  int h = 0;
  while (h < 24) {
    // Hour 0 is compared with hour 23 because the day is circular. With peak from 22 to 5 and
    // off-peak from 6 to 21, hours 0 to 5 open nothing and first becomes 6; the runs are then 6 to
    // 22 and 22 to 6.
    const bool opens = h > 0 ? t[static_cast<size_t>(h)] != t[static_cast<size_t>(h - 1)] : t[0] != t[23];
    if (!opens) {
      ++h;
      continue;
    }
    if (first < 0) first = h;
    const int start = h;
    const uint8_t type = t[static_cast<size_t>(h)];
    while (h < 23 && t[static_cast<size_t>(h + 1)] == type) ++h;
    // A run reaching the day's last hour goes on over midnight into the hours before the first run.
    const int end = h == 23 ? first : h + 1;
    ++h;
    // An hour of neither type still ends the run before it, but gives no period and uses no
    // number.
    if (type == kPeakHour)
      periods.push_back({type, ++peaks, start, end});
    else if (type == kOffPeakHour)
      periods.push_back({type, ++offPeaks, start, end});
  }
  // No run opened, so all 24 hours are equal.
  if (first < 0 && (t[0] == kPeakHour || t[0] == kOffPeakHour)) periods.push_back({t[0], 1, 0, 0});
  return periods;
}

std::string PeriodStartText(int aHour) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:00 -", aHour);
  return buf;
}

std::string PeriodEndText(int aHour) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:00", aHour);
  return buf;
}

// A value other than the two known types counts as peak, so a round trip through SetHourTypes
// turns it into kPeakHour.
uint32_t PeakBitsOf(const std::array<uint8_t, 24>& aHourTypes) {
  uint32_t bits = 0;
  for (int h = 0; h < 24; ++h)
    if (aHourTypes[static_cast<size_t>(h)] != kOffPeakHour) bits |= 1u << h;
  return bits;
}

void SetHourTypes(uint32_t aPeakBits, std::array<uint8_t, 24>& bHourTypes) {
  for (int h = 0; h < 24; ++h) bHourTypes[static_cast<size_t>(h)] = (aPeakBits >> h & 1u) != 0 ? kPeakHour : kOffPeakHour;
}

// A month outside 1 to 12 gets 31 days instead of an index outside the table.
int DaysInMonth(int aMonth) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return aMonth >= 1 && aMonth <= 12 ? kDays[aMonth - 1] : 31;
}

}  // namespace tarvik::ui
