// Counts and check of shared nominal powers of inverter types.
#include "project/array_operation/power_sharing.h"

#include <cctype>
#include <cmath>

#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {
// Returns a view into the caller's characters, so nothing is copied; a text of blanks alone gives
// an empty view. The cast matters because isspace is undefined for a negative char.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// An aNoOrient of 0 switches the orientation test off, and aOrientOnly set to false does the same
// for the sharing test.
bool Selected(const TPowerSharingEntry& e, std::string_view aNomInverter, int32_t aNoOrient, bool aOrientOnly) {
  return SameInverterType(e.NomFInverter, aNomInverter) && (aNoOrient == 0 || e.NoOrientation == aNoOrient) &&
         (!aOrientOnly || e.UsesOrientSharing);
}
}  // namespace

bool SameInverterType(std::string_view a, std::string_view b) {
  a = Trimmed(a);
  b = Trimmed(b);
  // Lengths are compared after trimming, so " Inv.ond " and "inv.ond" are the same type, and the
  // loop below can index both views safely.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

int32_t GetNMPPTInv_Orient(std::span<const TPowerSharingEntry> aEntries, std::string_view aNomInverter,
                           int32_t aNoOrient, bool aOrientSharingOnly) {
  int32_t n = 0;
  for (const TPowerSharingEntry& e : aEntries) {
    if (!Selected(e, aNomInverter, aNoOrient, aOrientSharingOnly)) continue;
    // The SolarEdge count rounds up in integer arithmetic: 23 inputs give (23 + 9) / 10 = 3, and
    // 20 give 2.
    if (!e.UsesMultiMPPT)
      n += e.NInverter;
    else if (e.IsSolarEdge)
      n += (e.NInvMPPT + 9) / 10;
    else
      n += e.NInvMPPT;
  }
  return n;
}

// Each input used is worth PNomConv / NbMPPT: 3 inputs of a 60 kW inverter with 6 inputs add 30
// kW. UsesMultiMPPT plays no part here, unlike in GetNMPPTInv_Orient.
double GetPNomInv_Orient(std::span<const TPowerSharingEntry> aEntries, std::string_view aNomInverter,
                         int32_t aNoOrient, bool aOrientSharingOnly) {
  double p = 0;
  for (const TPowerSharingEntry& e : aEntries)
    if (Selected(e, aNomInverter, aNoOrient, aOrientSharingOnly) && e.NbMPPT > 0)
      p += e.NInvMPPT * e.PNomConv / e.NbMPPT;
  return p;
}

void VerifPNomSharing(std::span<const TPowerSharingEntry> aEntries, tErrOptions aOptions,
                      std::string_view aNomFInverter, int32_t aErrCodeBeg, tErrorRec& aRec) {
  if (aNomFInverter.empty()) return;
  double shared = 0, pNomConv = 0;
  int32_t inputs = 0, nbMPPT = 1;
  std::string model;
  bool first = true;
  for (const TPowerSharingEntry& e : aEntries) {
    if (!SameInverterType(e.NomFInverter, aNomFInverter) || !e.UsesMultiMPPT) continue;
    shared += e.PNomAC_InMPPT * e.NInvMPPT;
    inputs += e.NInvMPPT;
    // The nominal power, inputs per inverter and model name come from the first matching entry
    // that has an inverter, and stand for the whole type.
    if (first && e.HasInverter) {
      pNomConv = e.PNomConv;
      nbMPPT = e.NbMPPT > 0 ? e.NbMPPT : 1;
      model = std::string(e.InverterModel);
      first = false;
    }
  }
  // Inverters are rounded up: 7 inputs at 3 per inverter make 3 inverters, and the remainder of 1
  // triggers the first message.
  const int32_t inverters = inputs / nbMPPT + (inputs % nbMPPT != 0 ? 1 : 0);
  const double nominal = pNomConv * inverters;
  const double diff = shared - nominal;
  if (aRec.HasNoErrorOrWarning() && aErrCodeBeg < 651 && inputs % nbMPPT != 0) {
    aRec.SetError(efSAG_NotAllMPPTDefined, aOptions, model, std::to_string(inputs), std::to_string(inverters));
  }
  // Both tolerances must be exceeded: 0.5 kW on 1000 kW is only 0.05 % and passes. The test on
  // shared comes first to keep the division away from zero.
  if (aRec.HasNoErrorOrWarning() && aErrCodeBeg < 652 && std::abs(diff) > 0.1 && shared > 1e-12 &&
      std::abs(diff) / shared > 0.001) {
    const std::string unit = TUnits::UName(uikW);
    aRec.SetError(efSAG_PnomSharedDontMatch, aOptions, model, ReStr(shared, 0, 1) + " " + unit,
                  ReStr(nominal, 0, 1) + " " + unit);
  }
}

}  // namespace tarvik
