#pragma once
// The constant groups of variables that the stand-alone and pumping steps clear, accumulate between sub-arrays,
// move between buffers and combine over the two intervals of an hour, as a whole.
#include "simvars/var_ident.h"

namespace tarvik::sysvars {

// viGincThr, viGlobInc, viDifSInc, viAlb_Inc.
const TVarIdentSet& IncidentVarIdents();
// The 40 orientation-dependent irradiance, temperature and bifacial variables (viGlobHrz .. viI_Boost).
const TVarIdentSet& OpticalVarIdents();
// The 17 array losses in loss-diagram order (viEArrNom .. viMixLoss).
const TVarIdentSet& ArrayLossVarIdents();
// viEArrMPP, viEArray, viUArray, viIArray, viArrayON, viEArUfix.
const TVarIdentSet& ArrayOutputVarIdents();
// The battery, user, back-up and converter variables of a stand-alone system.
const TVarIdentSet& BatteryVarIdents();
// The 43 battery, converter and pumping variables of a pumping system.
const TVarIdentSet& PumpingVarIdents();

}  // namespace tarvik::sysvars
