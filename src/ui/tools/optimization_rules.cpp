#include "ui/tools/optimization_rules.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik::ui {

bool CanScanTogether(tParIdent aA, tParIdent aB) {
  if (aA == aB && aA != piNone) return false;
  const auto spacing = [](tParIdent p) { return p == piPitch || p == piGCR; };
  return !(spacing(aA) && spacing(aB));
}

std::array<std::vector<tParIdent>, 3> ScanRowChoices(const std::vector<tParIdent>& aCandidates,
                                                    const std::array<tParIdent, 3>& aSelected) {
  std::array<std::vector<tParIdent>, 3> rows;
  for (size_t k = 0; k < 3; ++k)
    for (tParIdent c : aCandidates)
      if (CanScanTogether(c, aSelected[(k + 1) % 3]) && CanScanTogether(c, aSelected[(k + 2) % 3]))
        rows[k].push_back(c);
  return rows;
}

std::string ScanDurationText(uint64_t aMs) {
  if (aMs < 1000) return std::to_string(aMs) + " " + TUnits::UName(uiMSec);
  if (aMs <= 59999) return std::to_string(aMs / 1000) + " " + TUnits::UName(uiSec);
  if (aMs <= 3599999) return std::to_string(aMs / 60000) + " " + TUnits::UName(uiMin);
  if (aMs <= 86399999) return std::to_string(aMs / 3600000) + " " + T("Hours");
  if (aMs <= 863999999) return std::to_string(aMs / 86400000) + " " + T("Days");
  return "> 10 " + T("Days");
}

uint64_t ScanTimeLeftMs(uint64_t aElapsedMs, uint64_t aDone, uint64_t aCount, uint64_t aSimDurationMs) {
  const uint64_t left = aCount > aDone ? aCount - aDone : 0;
  const uint64_t perStep = aDone > 0 ? aElapsedMs / aDone : aSimDurationMs;
  return perStep != 0 && left > UINT64_MAX / perStep ? UINT64_MAX : perStep * left;
}

std::string ScanResultsFileName(const std::string& aVariantFile, const std::string& aTitle) {
  std::string name = aVariantFile + "_" + aTitle;
  if (const size_t dot = name.find('.'); dot != std::string::npos) name[dot] = '_';
  if (const size_t blank = name.find(' '); blank != std::string::npos) name[blank] = '_';
  // A title is the user's free text: what a file name cannot hold (a folder's separator above all, which would
  // send the file elsewhere or cut the name to its tail) becomes "_".
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) c = '_';
  return name + "_Results_0000.csv";
}

std::vector<TVarSpec> ScanResultVars() {
  return {{viGlobInc, uikWh_m2}, {viGlobEff, uikWh_m2}, {viShdLoss, uikWh}, {viShdElec, uikWh},
          {viEArray, uikWh},     {viE_Grid, uikWh},     {viE_User, uikWh},  {viLCOE, uiNone},
          {viPaybackPeriod, uiNone}};
}

std::vector<tParIdent> NonDisplayedParameters(const std::vector<tParIdent>& aKeys, tParIdent aX, tParIdent aY,
                                              tParIdent aZ) {
  std::vector<tParIdent> r;
  for (tParIdent p : aKeys)
    if (p != aX && p != aY && p != aZ) r.push_back(p);
  return r;
}

std::pair<double, double> PinnedWindow(const std::vector<double>& aValues, int aPos) {
  if (aValues.empty()) return {0, 0};
  const double v = aValues[static_cast<size_t>(std::clamp(aPos, 0, static_cast<int>(aValues.size()) - 1))];
  const double h = aValues.size() >= 2
                       ? (aValues.back() - aValues.front()) / static_cast<double>(aValues.size() - 1) / 2
                       : 1e-9;
  return {v - std::fabs(h), v + std::fabs(h)};
}

std::string ScanParameterUnitText(tParIdent aPar) {
  std::string_view d = ParDefinition(aPar);
  for (int field = 0; field < 6; ++field) {
    const size_t semi = d.find(';');
    if (semi == std::string_view::npos) return {};
    d.remove_prefix(semi + 1);
  }
  return TrimSpaces(d.substr(0, d.find(';')));
}

std::string ScanFigure(double aValue) { return ReStrCompact(aValue, 1); }

int NearestIndex(double aX, const std::vector<double>& aValues) {
  if (std::isnan(aX) || aValues.empty()) return 0;
  int best = 0;
  for (int i = 1; i < static_cast<int>(aValues.size()); ++i)
    if (std::fabs(aX - aValues[size_t(i)]) < std::fabs(aX - aValues[size_t(best)])) best = i;
  return best;
}

std::string SpinTrackText(double aValue) { return ReStrCompact(aValue, 6); }

double SpinTrackRead(const std::string& aText) { return ValRFormat(aText) ? ValR(aText) : -9999.0; }

char SpinTrackDecimal() {
  const TGlobalVars& gv = ThreadGlobalVars();
  return gv.DecCarW ? gv.DecCar : '.';
}

bool SpinTrackKeyAccepted(char aKey, const std::string& aText, int aCaret, char aDecimal) {
  if (aKey >= '0' && aKey <= '9') return true;
  if (aKey == aDecimal) return aText.find(aDecimal) == std::string::npos;
  if (aKey == '-') return aCaret == 0 && aText.find('-') == std::string::npos;
  return false;
}

}  // namespace tarvik::ui
