// Second converters of the sub-arrays' inverters and the pairing of main and secondary inputs.
#include "project/array_settings/converter_efficiency.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"

namespace tarvik {

// Stores the power on the sub-array and on its inverter's second converter, creating that
// converter when there is none. A power of zero or less, or a sub-array without inverter, leaves
// everything as it was.
void SetConverterEff(TSubArray& aSub, double aPNomConvE) {
  if (aPNomConvE <= 1e-9 || !aSub.Inverter) return;
  aSub.PNomAC_InMPPT = aPNomConvE;
  TGridInverter& inv = *aSub.Inverter;
  if (!inv.ConverterEff) inv.ReCreateConverterEff();
  inv.ConverterEff->PNomConv = aPNomConvE;
  // Comes after PNomConv is set, since the second converter is rescaled against the inverter's
  // main one.
  if (inv.Converter) inv.ConverterEff->Renormalize(inv.Converter->PNomConv);
}

int32_t TMainArray::SetConverterEff() {
  if (SystemType() != stGrid) return 0;
  return TMainArraySetConverterEff(*this).SetConverterEff();
}

// Works in three passes: a first estimate of each sub-array's converter power, a refinement by
// pairing main with secondary inputs, then the write-back. The result is the number of main inputs
// left unpaired, or minus the number of secondary ones when no main input is left.
int32_t TMainArraySetConverterEff::SetConverterEff() {
  ISubArrayCollection& aSubArrays = fMainArray;
  const int32_t n = aSubArrays.NSubArrays();
  const size_t un = static_cast<size_t>(std::max(n, 0));
  // All these vectors are indexed by the sub-array's IndexOf slot, not by its position: m and s
  // hold the inputs still to pair, pm and ps the power per input, c the converter's nominal power,
  // e the resulting power.
  std::vector<int32_t> m(un, 0), s(un, 0);
  std::vector<double> pm(un, 0.0), ps(un, 0.0), c(un, 0.0), e(un, 0.0);
  const auto slot = [&](const TSubArray& sa) -> int32_t { return aSubArrays.IndexOf(&sa); };
  bool pairing = false;
  for (int32_t pos = 1; pos <= n; ++pos) {
    TSubArray& sa = *aSubArrays.SubArray(pos);
    const int32_t i = slot(sa);
    if (i < 0 || !sa.Inverter) continue;
    TGridInverter& inv = *sa.Inverter;
    inv.ReCreateConverterEff();
    // The present power is the default, so a sub-array that no later case touches gets its own
    // value back.
    e[static_cast<size_t>(i)] = sa.PNomAC_InMPPT;
    if (inv.IsValidInverter() && inv.IsUnbalanced() && sa.UsesMultiMPPT() && inv.Converter) {
      const double conv = inv.Converter->PNomConv;
      if (sa.IsSecondaryNotUsed()) {
        e[static_cast<size_t>(i)] = conv;
      } else {
        pairing = true;
        const double sum = inv.IscMaxMain + inv.IscMaxSec;
        const double isc = sa.UsesMainInput() ? inv.IscMaxMain : inv.IscMaxSec;
        // The converter is shared by current limit: with 10 kW and limits of 30 A main and 15 A
        // secondary, main gets 6.67 and secondary 3.33.
        if (sum > 1e-9) e[static_cast<size_t>(i)] = conv * isc / sum;
      }
    }
  }
  int32_t result = 0;
  if (pairing) {
    for (int32_t pos = 1; pos <= n; ++pos) {
      const TSubArray& sa = *aSubArrays.SubArray(pos);
      const int32_t i = slot(sa);
      if (i < 0 || !sa.Inverter || !sa.PVModule || !sa.Inverter->Converter) continue;
      const size_t k = static_cast<size_t>(i);
      const TGridInverter& inv = *sa.Inverter;
      c[k] = inv.Converter->PNomConv;
      if (inv.IsMultiMPPT() && sa.IsMultiMPPT() && inv.IsUnbalanced() && sa.NInvMPPT > 0) {
        // Array power per MPPT input: 400 W x 20 in series x 4 strings over 2 inputs gives 16.
        const double perInput = sa.PVModule->PNom * sa.NModSerie * sa.NStringCh / sa.NInvMPPT / 1000;
        if (sa.UsesMainInput()) {
          m[k] = sa.NInvMPPT;
          pm[k] = perInput;
        } else {
          s[k] = sa.NInvMPPT;
          ps[k] = perInput;
        }
      }
    }
    // Each main sub-array's inputs are matched against the secondary ones in position order; the step count is
    // bounded so that a pathological list cannot loop long.
    int steps = 0;
    for (size_t j = 0; j < un && steps < 200; ++j, ++steps) {
      if (m[j] <= 0 || pm[j] <= 1e-9) continue;
      for (size_t v = 0; v < un && steps < 200 && m[j] > 0; ++v, ++steps) {
        if (s[v] <= 0 || ps[v] <= 1e-9) continue;
        const double t = pm[j] + ps[v];
        // The pair splits the main side's converter power by array power: 6 and 4 per input on a
        // converter of 10 give 6 and 4. This replaces the split by current.
        e[j] = c[j] * pm[j] / t;
        e[v] = c[j] * ps[v] / t;
        if (m[j] == s[v]) {
          m[j] = s[v] = 0;
        } else if (m[j] > s[v]) {
          // With 3 main and 2 secondary inputs, 1 main input stays available for the next
          // secondary sub-array.
          m[j] -= s[v];
          s[v] = 0;
        } else {
          s[v] -= m[j];
          m[j] = 0;
        }
      }
    }
    int32_t sumM = 0, sumS = 0;
    for (size_t k = 0; k < un; ++k) {
      sumM += m[k];
      sumS += s[k];
    }
    result = sumM > 0 ? sumM : -sumS;
  }
  for (int32_t pos = 1; pos <= n; ++pos) {
    TSubArray& sa = *aSubArrays.SubArray(pos);
    const int32_t i = slot(sa);
    if (i >= 0) tarvik::SetConverterEff(sa, e[static_cast<size_t>(i)]);
  }
  return result;
}

// Only counts inputs, grouped by inverter file name, and changes nothing. Positive means main
// inputs in excess, negative secondary ones.
int32_t TMainArray::MatchMainSecondary() const {
  const TMainArray& aArray = *this;
  if (aArray.SystemType() != stGrid) return 0;
  std::map<std::string, int64_t> mainCount, secCount;
  for (int32_t pos = 1; pos <= aArray.NSubArrays(); ++pos) {
    const TSubArray& sa = *aArray.SubArray(pos);
    if (!sa.IsMultiMPPT() || !sa.Inverter) continue;
    const TGridInverter& inv = *sa.Inverter;
    if (!inv.IsValidInverter() || !inv.IsMultiMPPT() || !inv.IsUnbalanced() || sa.IsSecondaryNotUsed()) continue;
    (sa.UsesMainInput() ? mainCount : secCount)[inv.NomF] += sa.NInvMPPT;
  }
  int64_t xm = 0, xs = 0;
  for (const auto& [name, count] : mainCount) {
    const auto it = secCount.find(name);
    if (it == secCount.end()) {
      xm += count;
      continue;
    }
    const int64_t d = count - it->second;
    if (d > 0) xm += d;
    else xs -= d;
    // Matched names are removed so that the loop below adds only inverters having no main input at
    // all.
    secCount.erase(it);
  }
  for (const auto& [name, count] : secCount) xs += count;
  if (xm == xs) return 0;
  const int64_t r = xm > xs ? xm : -xs;
  return static_cast<int32_t>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}

}  // namespace tarvik
