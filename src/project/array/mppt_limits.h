#pragma once
// The AC power an hour allows to the MPPT inputs of one sub-array, split between the inputs that carry the
// smaller number of strings and those that carry one string more. Plain values only: the sub-array object and the
// simulation run (which must not touch the shared sub-array in its hour loop) call the same routine.
#include <cstdint>

namespace tarvik {

class TObjPV;

// How the inputs of a sub-array group into inverters of at most two configurations: NStr1 (NStr2) strings on the
// smaller (larger) inputs; NInv1 inverters of the first configuration with NMPPT11 smaller and NMPPT12 larger
// inputs, NInv2 of the second with NMPPT21 and NMPPT22.
struct TMPPTConfigurations {
  int32_t NStr1 = 1, NStr2 = 0, NInv1 = 1, NInv2 = 0, NMPPT11 = 1, NMPPT12 = 0, NMPPT21 = 0, NMPPT22 = 0,
          NMPPT31 = 0, NMPPT32 = 0;
};

// What the split reads of a sub-array; fixed for a run.
struct TMPPTLimitsDef {
  int32_t NoSubArray = 1;
  int32_t NInputs = 1;          // MPPT inputs used (NMPPTInputs)
  int32_t NLow = 1;             // inputs with the smaller number of strings
  int32_t NStrLow = 1;          // that smaller number
  int32_t NStringCh = 1;
  int32_t NbMPPT = 1;           // inputs per inverter
  double PNomConv = 0;          // kW, the inverter's nominal AC power
  bool MultiMPPT = false;       // the inputs are used separately
  bool OrientSharing = false;   // the nominal power is shared between orientations
  int32_t PNomSharingConfigId = -1;  // the MPPT power-sharing configuration of the sub-array, -1 for none
  bool SharingConfig() const { return PNomSharingConfigId != -1; }
  TMPPTConfigurations Groups;   // inputs grouped into inverters
  const TObjPV* Array = nullptr;  // the array (read only), named in the log when the split fails
};

// The hour's limits of the inputs, kW. On entry bLow holds the limit per input that the array allotted to the
// sub-array; aPNomAC_InMPPT is the nominal AC power attributed to one input, aPNomInvEff the effective nominal
// power of one inverter (with orientation sharing, aPNomAC_InMPPT times the inputs per inverter) and aPnomRatio
// the ratio of the grid limit to the array's nominal inverter power. A grid-limited sub-array shares its limit in
// proportion to the strings of its inputs, within what one inverter may deliver.
void SetPNomAC_MPPTLowHigh(const TMPPTLimitsDef& aDef, double aPNomAC_InMPPT, bool aGridLimited, double aPNomInvEff,
                           double aPnomRatio, double& bLow, double& bHigh);

// The AC power allowed to one input of aNStrings strings, kW, from the hour's limits: aLow for the inputs with the
// smaller number of strings aNStrLow, aHigh for those with one string more. An input wired with another number of
// strings gets, when the two limits differ (a limit shared by strings), the share of its strings at the per-string
// power of the nearer limit; when they are equal (a limit per input), that limit.
double AllowedPNomACOfInput(int32_t aNStrings, int32_t aNStrLow, double aLow, double aHigh);

// The split of a whole sub-array's limit aLimTot without a sharing configuration: in proportion to the strings,
// the excess of an inverter above aPnomInv moved to the others and of an input above its share of an inverter to
// the smaller inputs.
void SetPNomAC_MPPTLowHigh_NoPowerSharing(const TMPPTLimitsDef& aDef, double aLimTot, double aPnomInv, double& bLow,
                                          double& bHigh);

}  // namespace tarvik
