/*
 * Shares inverter power among sub-arrays of the same inverter type that take part in orientation
 * sharing: it gathers their data into the caller's scratch entries, has
 * SetPNomAC_OrientForInverterType work on the group, then copies PNomAC_InMPPT back.
 */
#include "project/array_operation/orient_sharing.h"

#include <algorithm>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "util/text/string_utils.h"

namespace tarvik {

void SetPNomAC_Orient(TMainArray& aArray, std::span<const double> aGlobInc, std::span<TOrientShareEntry> aScratch) {
  if (!aArray.UsesOrientPNomSharing()) return;
  const int32_t n = aArray.NSubArrays();
  // One type may gather all n sub-arrays; with a shorter scratch the powers stay unchanged.
  if (static_cast<int32_t>(aScratch.size()) < n) return;
  auto sharing = [](const TSubArray& s) { return s.UsesOrientPNomSharing(); };
  for (int32_t i = 1; i <= n; ++i) {
    const TSubArray& first = *aArray.SubArray(i);
    if (!sharing(first)) continue;
    // Each inverter type once, at its first sub-array.
    bool seen = false;
    for (int32_t j = 1; j < i && !seen; ++j) {
      const TSubArray& o = *aArray.SubArray(j);
      seen = sharing(o) && o.NomFInverter == first.NomFInverter;
    }
    if (seen) continue;
    size_t count = 0;
    for (int32_t j = 1; j <= n; ++j) {
      const TSubArray& s = *aArray.SubArray(j);
      if (!sharing(s) || !SameTextTrimmed(s.NomFInverter, first.NomFInverter)) continue;
      TOrientShareEntry& e = aScratch[count++];
      // Entries are reused between types: without the reset, a sub-array with no converter would
      // keep the previous type's PNomConv.
      e = TOrientShareEntry{};
      e.PNomPV = s.PNomPV(0, 0);
      // A negative orientation reads index 0; one past the span, such as 3 with 3 values, gets
      // zero irradiance.
      const size_t o = static_cast<size_t>(std::max<int32_t>(s.NoOrientation, 0));
      e.GlobInc = o < aGlobInc.size() ? aGlobInc[o] : 0;
      e.NInvMPPT = s.NInvMPPT;
      if (s.Inverter && s.Inverter->Converter) {
        e.PNomConv = s.Inverter->Converter->PNomConv;
        e.NbMPPT = std::max(s.Inverter->NbMPPT, 1);
      }
      e.PNomAC_InMPPT = s.PNomAC_InMPPT;
    }
    SetPNomAC_OrientForInverterType(aScratch.first(count));
    // The same filter and order as the gathering loop return each entry to its own sub-array.
    count = 0;
    for (int32_t j = 1; j <= n; ++j) {
      TSubArray& s = *aArray.SubArray(j);
      if (!sharing(s) || !SameTextTrimmed(s.NomFInverter, first.NomFInverter)) continue;
      s.PNomAC_InMPPT = aScratch[count++].PNomAC_InMPPT;
    }
  }
}

}  // namespace tarvik
