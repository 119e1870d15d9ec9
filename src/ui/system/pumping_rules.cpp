/*
 * Rates pumps, modules and control modes by colour and checks module counts for the pumping
 * dialogs. The two row functions read their figures back from the displayed text through
 * FirstNumber, so they depend on the layout of those rows. The functions keep no state: the result
 * follows from the arguments alone.
 */
#include "ui/system/pumping_rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "components/pumping/pump.h"
#include "project/system/system.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

// The first number of aText from aFrom on (0 when there is none), and where it ends.
double FirstNumber(const std::string& aText, size_t aFrom, size_t* aEnd = nullptr) {
  // Skips to a digit, or to a point followed by a digit. A minus sign is skipped too, so "12-38"
  // read from its dash gives 38 and not -38.
  size_t i = aFrom;
  while (i < aText.size() && !std::isdigit(static_cast<unsigned char>(aText[i])) &&
         !(aText[i] == '.' && i + 1 < aText.size() && std::isdigit(static_cast<unsigned char>(aText[i + 1]))))
    ++i;
  if (i >= aText.size()) {
    if (aEnd != nullptr) *aEnd = aText.size();
    return 0.0;
  }
  char* end = nullptr;
  const double v = std::strtod(aText.c_str() + i, &end);
  if (aEnd != nullptr) *aEnd = static_cast<size_t>(end - aText.c_str());
  return v;
}

}  // namespace

// Reads a row such as "X; 12-38 m; Well, Y": the head range follows the first semicolon, and the
// layout runs from the second to the last comma, here "Well". Without a comma the layout ends at
// the next semicolon. Both heads are multiplied by aBarPerUnit before they are compared with the
// system's.
uint32_t PumpRowColour(const std::string& aRow, double aBarPerUnit, const TSysteme& aSys) {
  const size_t first = aRow.find(';');
  if (first == std::string::npos) return kPmpPink;
  const std::string rest = aRow.substr(first + 1);
  const double a = FirstNumber(rest, 0) * aBarPerUnit;
  const size_t dash = rest.find('-');
  const double b = dash == std::string::npos ? 0.0 : FirstNumber(rest, dash + 1) * aBarPerUnit;
  std::string layout;
  if (const size_t second = rest.find(';'); second != std::string::npos) {
    const std::string after = rest.substr(second + 1);
    const size_t comma = after.rfind(',');
    layout = TrimSpaces(comma == std::string::npos ? after.substr(0, after.find(';')) : after.substr(0, comma));
  }
  // A well pump in a lake is laid deeper than the water: it works, with reservations.
  if (aSys.PmpSystLayout == plLake && SameStrOpt(layout, "Well", soIgnoreCase) && aSys.PumpDepth > aSys.StaticDepth)
    return kPmpOrange;
  const double hMin = aSys.HeadMinSyst, hMax = aSys.PreSizingHeadMax;
  // With hMin 2 and hMax 4, a range of 2 to 5 is green (2 < 2.2 and 5 > 4), 3 to 5 is orange, and
  // 2 to 3 is pink. An upper head exactly equal to hMax passes none of the tests and ends pink, as
  // does a row without a dash, whose b is 0.
  if (a < 1.1 * hMin && b > hMax) return kPmpGreen;
  if (b < hMax) return kPmpPink;
  if (b > hMax && a > 0.9 * hMin) return kPmpOrange;
  return kPmpPink;
}

uint32_t ModuleRowColour(const std::string& aRow, double aPumpVoltage) {
  // Up to 5 the pump voltage is taken as not usable for a rating, and 0 is returned in place of a
  // colour.
  if (aPumpVoltage <= 5) return 0;
  const double a = FirstNumber(aRow, 0);
  const size_t p = aRow.find('p');
  const double b = p == std::string::npos ? 0.0 : FirstNumber(aRow, p + 1);
  // For a pump voltage of 24, b above 36 is pink and above 30 orange; 15 is green if a is at least
  // 20. A row without the letter p has b = 0 and so comes out orange.
  if (b > 1.5 * aPumpVoltage) return kPmpPink;
  if (a < 20 || b < 12 || b > 1.25 * aPumpVoltage) return kPmpOrange;
  return kPmpGreen;
}

uint32_t ControlModeColour(tTypeRegulPmp aMode, const TPump* aPump, int aNPumps, int aNParall, int aNModSerie) {
  // A blank pump counts as a DC motor without curves nor converter of its own.
  const bool ac = aPump != nullptr && aPump->MotorType >= mtACMono;
  const bool curves = aPump != nullptr && aPump->IsI_UDefined(true);
  const tConvertType pcu = aPump != nullptr ? aPump->IntegrPCU : cvNone;
  // Modes returning byCount are green for one pump and orange for several.
  const uint32_t byCount = aNPumps > 1 ? kPmpOrange : kPmpGreen;
  switch (aMode) {
    case rpDirectCpl: return ac || !curves ? kPmpPink : byCount;
    case rpBooster:
      return ac || !curves || aPump == nullptr || aPump->PumpType <= ptCentrMult ? kPmpPink : byCount;
    case rpCascade: return !ac && curves && aNParall > 1 ? kPmpGreen : kPmpPink;
    // Needs an even number of modules in series: 2 or 4 can pass, 3 is pink.
    case rpReconfig: return !ac && curves && aNModSerie >= 2 && aNModSerie % 2 == 0 ? byCount : kPmpPink;
    case rpMPPT_DCConv: return !ac && (pcu == cvNone || pcu == cvMPPT) ? kPmpGreen : kPmpPink;
    case rpDC_DCConv: return !ac && (pcu == cvNone || pcu == cvDCDC) ? kPmpGreen : kPmpPink;
    case rpDC_Cascade: return (pcu == cvNone || pcu == cvDCDC) && aNParall > 1 ? kPmpGreen : kPmpPink;
    case rpBatteryBuff:
    case rpMPPT_Batt:
      // Tested before the motor type, so this converter gives orange for AC and DC motors alike.
      if (pcu == cvMPPT) return kPmpOrange;
      return !ac || pcu == cvDCDC ? kPmpGreen : kPmpPink;
    case rpMPPT_ACInv:
    case rpDC_Batt_ACInv: return ac && (pcu == cvNone || pcu == cvMPPT) ? kPmpGreen : kPmpPink;
    case rpDC_ACInv: return ac && (pcu == cvNone || pcu == cvDCDC) ? kPmpGreen : kPmpPink;
    case rpMPPT_Batt_ACInv: return kPmpGreen;
    default: return kPmpPink;
  }
}

TCountRange SeriesRange(int aMin, int aMax, int aNSerie) {
  TCountRange r;
  r.Shown = true;
  // Crossed limits shrink to the upper one: 8 and 6 become 6 to 6, with Only set. A count of 7 is
  // then red and 5 orange.
  r.Min = std::min(aMin, aMax);
  r.Max = aMax;
  r.Only = r.Min == r.Max;
  r.Colour = aNSerie > r.Max ? kPmpRangeRed : aNSerie < r.Min ? kPmpRangeOrange : kPmpRangeGreen;
  return r;
}

TCountRange StringsRange(int aMin, int aMax, bool aSized, int aNSerie, int aSeriesMin, int aSeriesMax) {
  TCountRange r;
  r.Min = aMin;
  r.Max = aMax;
  r.Only = aMin == aMax;
  // Halves to the even count, as the program rounds.
  const double low = std::nearbyint(aSeriesMin * 0.7), high = std::nearbyint(aSeriesMax * 1.3);
  // The strings range appears only while the series count is near its own limits: for 6 to 10
  // modules, counts from 4 (4.2 rounded) to 13 pass.
  r.Shown = aSized && aMin <= aMax && aNSerie >= low && aNSerie <= high;
  return r;
}

std::string SuggestedPowerValue(double aW, bool aKilo) {
  if (!aKilo) return FixedPointText(aW, 0);
  const double kw = aW / 1000;
  // One decimal below 100 kW and none from there on: 5500 W gives 5.5, 120000 W gives 120.
  return FixedPointText(kw, kw < 100 ? 1 : 0);
}

}  // namespace tarvik::ui
