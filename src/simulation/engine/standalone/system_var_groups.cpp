/*
 * Defines six fixed sets of variable identifiers, from which TSysVarGroup keeps those a run's list
 * holds. The sets carry no values and no accumulation rule; they only decide which variables a
 * whole-group operation touches. The first five share no identifier, so handling them in turn
 * treats a variable once, whereas the pumping set repeats most of the battery set.
 */
#include "simulation/engine/standalone/system_var_groups.h"

namespace tarvik::sysvars {

const TVarIdentSet& IncidentVarIdents() {
  // Initialised once, at the first call, even when several threads arrive together; callers share
  // this one object by reference.
  static const TVarIdentSet s{viGincThr, viGlobInc, viDifSInc, viAlb_Inc};
  return s;
}

const TVarIdentSet& OpticalVarIdents() {
  // The run's initialisation adds horizon, shading, bifacial and concentrator variables by the
  // variant's options, so a list may lack some of these.
  static const TVarIdentSet s{viGlobHrz, viHrzBLss, viHrzCLss, viHrzDLss, viHrzALss, viGlobShd, viShdBLss,
                              viShdCLss, viShdDLss, viShdALss, viShdBLML, viGlobIAM, viIAMBLss, viIAMCLss,
                              viIAMDLss, viIAMALss, viGlobSlg, viSlgBLss, viSlgCLss, viSlgDLss, viSlgALss,
                              viGlobEff, viTArray,  viTArrWtd, viDTArrGl, viGlobGnd, viReflLss, viBkVFLss,
                              viBackShd, viDifSBak, viBmIncBk, viBmSFBak, viBIAMFBk, viBeamBak, viGlobBak,
                              viReflFrt, viReflBck, viDifLoss, viFocLoss, viI_Boost};
  return s;
}

const TVarIdentSet& ArrayLossVarIdents() {
  static const TVarIdentSet s{viEArrNom, viDegrLss, viGIncLss, viTempLss, viSpctCor, viShdElec,
                              viOP_Pmin, viOP_Pmax, viOP_Imax, viOP_Oper, viLigSoak, viModQual,
                              viLIDLoss, viMisLoss, viMismBak, viOhmLoss, viMixLoss};
  return s;
}

const TVarIdentSet& ArrayOutputVarIdents() {
  static const TVarIdentSet s{viEArrMPP, viEArray, viUArray, viIArray, viArrayON, viEArUfix};
  return s;
}

const TVarIdentSet& BatteryVarIdents() {
  static const TVarIdentSet s{viSOCmean, viIBatCh,  viIBatDis, viU_Batt,  viIBEffL,  viIBGass,  viI_BkUp,
                              viI_User,  viEBatCh,  viEBatDis, viE_BkUp,  viE_User,  viEBatCPV, viOutConv,
                              viMPPLoss, viChargON, viDischON, viBkUp_ON, viT_LOL,   viCL_Oper, viCL_Pmax,
                              viCL_Pmin, viCL_Vmax, viCL_Vmin};
  return s;
}

const TVarIdentSet& PumpingVarIdents() {
  // Holds 23 of the 24 battery variables, without viEBatCPV, plus 20 others; accumulating both
  // sets in one hour would count the shared ones twice.
  static const TVarIdentSet s{viSOCmean, viIBatCh,  viIBatDis, viU_Batt,  viIBEffL,  viIBGass,  viI_BkUp,  viI_User,
                              viEBatCh,  viEBatDis, viE_BkUp,  viE_User,  viEUnused, viChargON, viDischON, viBkUp_ON,
                              viT_LOL,   viOutConv, viMPPLoss, viCL_Oper, viCL_Pmax, viCL_Pmin, viCL_Vmax, viCL_Vmin,
                              viE_PmpAv, viE_PmpOp, viU_Pump,  viI_Pump,  viPump_ON, viEPmpOvr, viHeadOvr, viEPIStrt,
                              viEPmpThr, viELowLev, viETkFull, viLow_OFF, viTkF_OFF, viThrEOFF, viThrFOFF, viOvr_OFF,
                              viHeadOFF, viFlRate,  viWPumped};
  return s;
}

}  // namespace tarvik::sysvars
