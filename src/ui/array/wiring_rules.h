#pragma once
// What the wiring resistance and wire properties dialogs compute, without widgets: the group counts typed either
// way, the circuits' sections kept within reach of their minimum, the sections that may be offered, whether the
// optimisations may run, the window of price rows, the prices ordered at OK and their preference texts.
#include <array>
#include <cstdint>
#include <string>

#include "project/losses/wiring_resistance.h"

namespace tarvik {
class TSubArray;
}

namespace tarvik::ui {

// Main circuits of a sub-array's wiring: a grid system's MPPT inputs when it uses several per inverter, else its
// inverters; a stand-alone system's inverters (controllers); one for any other system.
int32_t WiringMainCircuits(const TSubArray& aSubArray);

// Groups of the whole sub-array and strings per group, as typed (either may hold a fraction).
struct TWiringGroupCounts {
  double NGroupPTot = 1;
  double NStringGroup = 1;
};
// The other count from the one typed (aFromGroups: the groups were typed), then the whole number of groups the
// wiring takes: the typed count rounded to the nearest, a half to the even neighbour, at least 1.
int16_t ApplyGroupCounts(TWiringGroupCounts& bCounts, int32_t aNStringCh, bool aFromGroups);
// The groups the wiring takes as the dialog opens: at least one per main circuit, and no more than there are strings
// (a count kept from a larger array would otherwise open out of the groups edit's bounds).
int16_t OpeningGroups(int16_t aNGroupP, int32_t aMains, int32_t aNStringCh);
// The largest count of strings per group: all strings shared over the fewest groups (one per main circuit). Not
// rounded: the count the dialog opens with (strings / groups) never lies beyond it.
double StringsPerGroupMax(int32_t aNStringCh, int32_t aMains);

// The section of each circuit raised to at least index 2 (2.5 mm²) and to at most two indices below the circuit's
// minimum for its current.
void KeepSectionsInReach(TWiringResistance& bWiring);
// The first section index a circuit's list offers (two below its minimum, at least 1).
int32_t FirstOfferedSection(const TWiringResistance& aWiring, int32_t aNoCircuit);
// Every length of the layout given (the group circuit only in the group layout).
bool WiringLengthsDefined(const TWiringResistance& aWiring);
// The cost optimisation needs prices for five sections beyond the largest minimal section of the circuits.
bool CostOptimisationPossible(const TWiringResistance& aWiring);

// The rows of the price table: 8 rows from section aNoWireDeb (1 to 9), so up to section 16.
inline constexpr int32_t kWirePriceRows = 8;
inline constexpr int32_t kWirePricedSections = 16;
int32_t PriceRowSection(int32_t aNoWireDeb, int32_t aRow);

// Prices per metre grow with the section: a price below the one of the smaller section before it is raised to
// it, up to the last section priced; the sections after it keep no price (0), so that no cost is made up for them.
void OrderWirePrices(std::array<double, TWiringResistance::kNSections + 1>& bPrice);
// Prices aFirst..aLast, each with two decimals and followed by ";" (the preference texts of the defaults): "." as
// decimal point and no thousands separator, so that a new wiring reads them back as they were.
std::string WirePricesText(const std::array<double, TWiringResistance::kNSections + 1>& aPrice, int32_t aFirst,
                           int32_t aLast);

}  // namespace tarvik::ui
