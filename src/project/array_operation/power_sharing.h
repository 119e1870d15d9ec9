#pragma once
// Counts and check of the nominal power of an inverter type shared between MPPT inputs or orientations: the
// sub-arrays that use one inverter file form one inverter type, and the nominal powers they share must add up to
// whole inverters.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "util/core/error_rec.h"

namespace tarvik {

// One sub-array as the sharing sees it.
struct TPowerSharingEntry {
  std::string_view NomFInverter;   // inverter file name: the inverter type
  std::string_view InverterModel;  // commercial model name of the inverter
  bool HasInverter = true;
  bool UsesMultiMPPT = false;      // the inverter's inputs are used separately
  bool IsSolarEdge = false;
  bool UsesOrientSharing = false;
  int32_t NoOrientation = 1;
  int32_t NInverter = 1;
  int32_t NInvMPPT = 0;            // MPPT inputs used
  double PNomAC_InMPPT = 0;        // kW per input
  double PNomConv = 0;             // kW of the inverter
  int32_t NbMPPT = 1;              // inputs per inverter
};

// Inverter file names are one type whatever their case and surrounding blanks.
bool SameInverterType(std::string_view a, std::string_view b);

// MPPT inputs and their nominal AC power (kW) of an inverter type; aNoOrient 0: every orientation;
// aOrientSharingOnly: only the sub-arrays that share between orientations. A sub-array not using its inputs
// separately counts its inverters, a SolarEdge one a tenth of its inputs (rounded up).
int32_t GetNMPPTInv_Orient(std::span<const TPowerSharingEntry> aEntries, std::string_view aNomInverter,
                           int32_t aNoOrient, bool aOrientSharingOnly);
double GetPNomInv_Orient(std::span<const TPowerSharingEntry> aEntries, std::string_view aNomInverter,
                         int32_t aNoOrient, bool aOrientSharingOnly);

// Adds to aRec (when it holds no error or warning yet) efSAG_NotAllMPPTDefined when the inputs of the type do not
// fill whole inverters, else efSAG_PnomSharedDontMatch when the shared powers differ from the inverters' nominal
// power by more than 0.1 kW and 0.1 %. Codes at or above aErrCodeBeg's number are skipped. The check is of the
// whole type whatever the orientations, so it takes no orientation numbers.
// These are free functions over plain entries (the dialogs and the hour loop fill them from the sub-arrays), so
// that the hour loop reads no shared object and allocates nothing.
void VerifPNomSharing(std::span<const TPowerSharingEntry> aEntries, tErrOptions aOptions,
                      std::string_view aNomFInverter, int32_t aErrCodeBeg, tErrorRec& aRec);

}  // namespace tarvik
