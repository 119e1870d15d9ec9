// The sub-array objects' values for the hourly chain.
#include "project/array_operation/sub_array_fill.h"

#include "base/environment/params.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/sa_controller.h"
#include "project/array/main_array.h"
#include "project/array_operation/array_iv.h"
#include "project/array/sub_array.h"

namespace tarvik {

// The values are gathered in a fresh local model and assigned at the end, so whatever an earlier
// fill left in aModel is replaced, by defaults where nothing is set here.
void FillSubArrayModel(const TSubArray& aSub, TSubArrayModel& aModel) {
  TSubArrayModel m;
  m.Module = aSub.PVModule.get();
  m.NModSerie = aSub.NModSerie;
  m.NStringCh = aSub.NStringCh;
  m.RSCablageEff = aSub.RSCablageEff;
  m.RSCablageCh = aSub.RSCablageCh;
  m.VDiodeSerie = aSub.VDiodeSerie;
  m.VDiodeSerieEff = aSub.VDiodeSerieEff;
  m.PMismMPP = aSub.PMismMPP;
  // The project's lowest design temperature (the hidden parameter's without a project), as the checks use it.
  m.DesignTempMin = TPVModule::DesignOf(aSub.ProjectDesign()).DesignTempMin;
  // Unless the sub-array both uses and holds an optimizer, the type stays opNone and both pointers
  // stay null.
  if (aSub.UsesOptimizer() && aSub.Optimizer) {
    m.OptimizerType = aSub.OptimizerType;
    m.Optimizer = aSub.Optimizer.get();
    // This pointer is not const although aSub is: whatever is written through it reaches the
    // sub-array's own optimizer.
    m.OptimizerCurves = aSub.Optimizer.get();
    m.HWLongStringRatio = aSub.HWLongStringRatio();
    const TMainArray* main = aSub.MainArray();
    if (aSub.OptimizerType == opSungrow && main != nullptr && main->SGInverterList)
      m.SGMaxVoltagePerString = main->SGInverterList->VendorMaxVoltagePerString(aSub.NoSubArray());
  }
  m.NOptSerie = aSub.NOptSerie;
  m.OptIN_NModSerie = aSub.OptIN_NModSerie;
  m.OptIN_NModParall = aSub.OptIN_NModParall;
  // Optimizers count from 1, so entry 0 of both arrays stays 0. The argument 16 asks for input A
  // and 32 for input B.
  for (int32_t i = 1; i <= 3; ++i) {
    m.OptIN_NModSerieA[static_cast<size_t>(i)] = aSub.OptIN_NModSerieEff(i, 16);
    m.OptIN_NModSerieB[static_cast<size_t>(i)] = aSub.OptIN_NModSerieEff(i, 32);
  }
  m.ShdElecState = aSub.ShdElecState;
  m.Inverter = aSub.Inverter.get();
  m.HasSystem = aSub.SystemeParent() != nullptr;
  m.Systeme = aSub.SystemeParent();
  m.UsesMultiMPPT = aSub.UsesMultiMPPT();
  m.UsesMainInput = aSub.UsesMainInput();
  m.IsMasterSlave = aSub.IsMasterSlave(true);
  m.IsSolarEdge = aSub.IsSolarEdgeInv();
  m.IsHuawei = aSub.IsHuawei();
  m.NInvSlave = aSub.NInvSlave;
  // A stored factor of zero or less becomes 1, so the model's factor is at least 1.
  m.BiPolarFactor = aSub.BiPolarFactor > 0 ? aSub.BiPolarFactor : 1;
  m.NoSubArray = aSub.NoSubArray();
  // A sub-array outside a main array keeps the defaults: one sub-array and no disconnection at
  // night.
  if (const TMainArray* main = aSub.MainArray()) {
    m.NSubArrays = main->NSubArrays();
    m.TrfNightDisconnect = main->UsesTrfNightDisconnect();
  }
  m.Controller = aSub.Controller ? aSub.Controller->Converter.get() : nullptr;
  m.GlobIncThresh = GlobalParams().GetVal(pi_Simul_GlobIncThresh, 7);
  aModel = m;
}

// A model and an hour are built afresh for each sub-array, so no state passes from one to the next
// or stays after the call.
double PMaxChamp(const TMainArray& aArray, double GIncCh, double TempCh, double SpctrlCorr, double Epsi,
                 bool UsesRSCablage) {
  double p = 0;
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) {
    const TSubArray& s = *aArray.SubArray(i);
    if (!s.PVModule) continue;
    TSubArrayModel model;
    FillSubArrayModel(s, model);
    TSubArrayHour hour;
    // A new hour starts with one attached string; without this line the power would not be that of
    // all the strings defined.
    hour.NStringChEff = s.NStringCh;
    p += TArrayIV(model, hour).PMaxChamp(GIncCh, TempCh, SpctrlCorr, Epsi, UsesRSCablage);
  }
  return p;
}

}  // namespace tarvik
