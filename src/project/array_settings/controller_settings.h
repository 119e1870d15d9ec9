#pragma once
// Keeps the controller of a stand-alone or pumping sub-array, the sub-array's copies of the system settings and
// the system itself consistent: what the system takes from the controller (SetController_to_System), what the
// system imposes on the controller (battery, thresholds, currents, operating temperatures: SetSystem_to_Controller;
// pumps and cascade: SetSystem_to_PmpController), the converter of a universal controller sized from the array,
// the battery or the pumps (SetParamConverter, SetParamPmpConverter), and the file names of the universal pump
// controllers. The sub-array's controller is its TSAController; a pumping system's pump controller is given
// by the caller.
#include <string>

#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TListeComposants;
class TPmpController;
class TPump;

// Bits of the sub-array's Calcul2 that only these settings read.
namespace sa_ctrl_bits {
inline constexpr int kDefaultEffic = 12;
inline constexpr int kVNomFromArray = 13;
inline constexpr int kVMinFromArray = 14;
inline constexpr int kVMaxFromArray = 15;
inline constexpr int kNoLoadControl = 24;
inline constexpr int kNoBackUpControl = 25;
}  // namespace sa_ctrl_bits

// ---- Universal pump controller files ----
// The sub-array's controller file name, an older default name replaced by the universal one of its kind (names
// compared without case and surrounding blanks).
std::string NewUniversalFileName(const TSubArray& aSub);
// The kind whose universal or older default name is exactly the controller file name; rpNone otherwise.
tTypeRegulPmp GetTypeRegulPmpFromUniversalName(const TSubArray& aSub);
// The universal file of a kind; empty for a kind without one.
std::string GetUniversalNameFromTypeRegulPmp(tTypeRegulPmp aTypeRegulPmp);

// ---- One sub-array ----
void SetController_to_System(TSubArray& aSub);
// aOpenList: the controller list a dialog shows, if any; its entries then show the currents the system gives
// (the universal controllers' "Generic" entries, or the chosen controller's output current without load control).
void SetSystem_to_Controller(TSubArray& aSub, TListeComposants* aOpenList = nullptr);
void SetParamConverter(TSubArray& aSub);
// A pumping system's pump and choices imposed on its pump controller (its converter sized from the pumps).
void SetSystem_to_PmpController(TSubArray& aSub, TPmpController& aPmpController);
// Returns the converter's nominal MPP voltage (V); 0 when nothing was done.
double SetParamPmpConverter(TSubArray& aSub, TPmpController& aPmpController);
// The default input voltages (V) of a pump controller's converter of mode aMode fed by the sub-array: a DC-DC
// converter's fixed input voltage is the array's nominal operating voltage (bVMin; bVMax left alone); an MPPT
// converter's window is the array's MPP range, or the pump's converter window (UMin_Conv, UMax_Conv) when aPump
// integrates an MPPT converter. False (nothing written) without a valid module, or for another mode.
bool PmpConverterInputDefaults(TSubArray& aSub, const TPump* aPump, tConvertType aMode, double& bVMin,
                               double& bVMax);

// ---- Every sub-array of the array, in list order ----
void SetSystem_to_Controllers(TMainArray& aArray);
// The pumping system's choices imposed on each sub-array's pump controller (sub-arrays with another controller or
// none are left alone).
void SetSystem_to_PmpControllers(TMainArray& aArray);
void SetControllers_To_System(TMainArray& aArray);

// The sub-array's share of the controllers' nominal power (1 when undefined).
double Frac_Controller(const TMainArray& aArray, const TSubArray& aSub);

}  // namespace tarvik
