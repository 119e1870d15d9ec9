/*
 * Works out counts, section indices and price texts for the wiring dialogs from its arguments
 * alone, keeping no state between calls. Circuits, sections and price rows all count from 1, so
 * index 0 of the arrays is never read or written here. The section rules share one measure, the
 * smallest section allowed for a circuit's current, and differ only in the margin and floor they
 * put on it.
 */
#include "ui/array/wiring_rules.h"

#include <algorithm>
#include <cmath>

#include "project/array/sub_array.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

int32_t WiringMainCircuits(const TSubArray& aSubArray) {
  switch (aSubArray.SystemType()) {
    case stGrid:
      return std::max(aSubArray.UsesMultiMPPT() ? aSubArray.NInvMPPT : aSubArray.NInverter, 1);
    case stBattery:
      return std::max(aSubArray.NInverter, 1);
    default:
      return 1;
  }
}

int16_t ApplyGroupCounts(TWiringGroupCounts& bCounts, int32_t aNStringCh, bool aFromGroups) {
  if (aFromGroups) {
    // A count of zero or less leaves the other one as it was, which avoids a division by zero.
    if (bCounts.NGroupPTot > 0) bCounts.NStringGroup = aNStringCh / bCounts.NGroupPTot;
  } else if (bCounts.NStringGroup > 0) {
    bCounts.NGroupPTot = aNStringCh / bCounts.NStringGroup;
  }
  // bCounts keeps the fraction and only the returned value is rounded: 10 strings at 4 per group
  // store 2.5 groups and return 2. The clamp comes before the cast, as a double too large for
  // int16_t has no defined conversion.
  const double rounded = std::nearbyint(bCounts.NGroupPTot);  // the default rounding: a half to even
  return static_cast<int16_t>(std::clamp(rounded, 1.0, 32767.0));
}

int16_t OpeningGroups(int16_t aNGroupP, int32_t aMains, int32_t aNStringCh) {
  const int32_t mains = std::max(aMains, 1);
  // The upper bound is itself raised to mains, because std::clamp needs low <= high: 3 strings on
  // 5 mains give 5 groups.
  return static_cast<int16_t>(std::clamp<int32_t>(std::max<int32_t>(aNGroupP, mains), mains, std::max(aNStringCh, mains)));
}

double StringsPerGroupMax(int32_t aNStringCh, int32_t aMains) {
  return std::max(1.0, static_cast<double>(aNStringCh) / std::max(aMains, 1));
}

void KeepSectionsInReach(TWiringResistance& bWiring) {
  for (int32_t c = 1; c <= 3; ++c) {
    int32_t& s = bWiring.NoSect[static_cast<size_t>(c)];
    // Only raises: with a minimum of 7, section 3 becomes 5 while section 9 stays.
    s = std::max({2, s, bWiring.NoSectMin(bWiring.Current(c)) - 2});
  }
}

int32_t FirstOfferedSection(const TWiringResistance& aWiring, int32_t aNoCircuit) {
  return std::max(aWiring.NoSectMin(aWiring.Current(aNoCircuit)) - 2, 1);
}

bool WiringLengthsDefined(const TWiringResistance& aWiring) {
  return aWiring.LongString > 1e-9 && aWiring.LongChamp > 1e-9 &&
         (aWiring.LongGroup > 1e-9 || aWiring.TypeLayout == 1);
}

bool CostOptimisationPossible(const TWiringResistance& aWiring) {
  int32_t k = 2;
  // Minimal sections 4, 6 and 3 give k = 6, so prices must reach section 11.
  for (int32_t c = 1; c <= 3; ++c) k = std::max(k, aWiring.NoSectMin(aWiring.Current(c)));
  return WiringLengthsDefined(aWiring) && aWiring.NoPrixMax() >= k + 5;
}

int32_t PriceRowSection(int32_t aNoWireDeb, int32_t aRow) {
  // The start is held to 1..9, so a start of 12 shows sections 9 to 16.
  return std::clamp(aNoWireDeb, 1, kWirePricedSections - kWirePriceRows + 1) + aRow - 1;
}

void OrderWirePrices(std::array<double, TWiringResistance::kNSections + 1>& bPrice) {
  int32_t last = 0;
  for (int32_t i = 1; i <= kWirePricedSections; ++i)
    if (bPrice[static_cast<size_t>(i)] > 0) last = i;
  // Gaps below the last price are filled too: 3, 0, 5, 4 becomes 3, 3, 5, 5. Without any price
  // last is 0 and nothing changes.
  for (int32_t i = 2; i <= last; ++i)
    bPrice[static_cast<size_t>(i)] = std::max(bPrice[static_cast<size_t>(i)], bPrice[static_cast<size_t>(i - 1)]);
}

std::string WirePricesText(const std::array<double, TWiringResistance::kNSections + 1>& aPrice, int32_t aFirst,
                           int32_t aLast) {
  std::string s;
  for (int32_t i = std::max(aFirst, 1); i <= std::min(aLast, TWiringResistance::kNSections); ++i)
    s += FixedPointText(aPrice[static_cast<size_t>(i)], 2) + ";";  // read back whatever the number settings
  return s;
}

}  // namespace tarvik::ui
