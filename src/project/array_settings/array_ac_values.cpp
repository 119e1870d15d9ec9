// AC-side values of an array for the circuit model.
#include "project/array_settings/array_ac_values.h"

#include <algorithm>
#include <cmath>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "project/project/project.h"
#include "project/system/system.h"

namespace tarvik {

namespace {

// AC output (kW) of the sub-array's converters at its nominal PV power.
double PAC_STC(const TSubArray& aSub) {
  // The array's power is divided evenly over the converters, passed in watts through one of them
  // and multiplied back to kW. With 110 kW on 2 inverters each receives 55000 W; an output of
  // 54000 W each gives 108 kW.
  const TConverter* conv = aSub.UsedConverter();
  const double n = aSub.NInverterTot();
  // Without a converter or with a count of practically zero the output is 0, which also avoids
  // dividing by n.
  if (conv == nullptr || n <= 1e-9) return 0;
  return n * conv->POutBrute(aSub.PNomPV(0, 0) * 1000 / n, clNone, 0, 0) / 1000;
}

// The system's auxiliary consumption (W) at the inverters' output aPOperkW, by day.
double SystemAuxiliariesLoss(const void* aSys, double aPOperkW) {
  // The context arrives untyped and is cast without a check, so it must be the TSysteme that
  // ArrayACValues stores in AuxCtx.
  return static_cast<const TSysteme*>(aSys)->AuxiliariesLoss(aPOperkW, false);
}

}  // namespace

int32_t MVWireNoSectMin_Ref(const TArrayAC& aAC) {
  const int32_t n = aAC.MVNbTransfosEff();
  if (!aAC.IsGrid || n <= 0) return 0;
  // The current is shared by the transformers before the section is looked up: 600 A on 3
  // transformers means a line for 200 A each.
  return std::max(WireNoSectionMin(aAC.IAC_Ref_MV / n, aAC.MVWireMetal), 2);
}

int32_t HVWireNoSectMin_Ref(const TArrayAC& aAC) {
  return aAC.IsGrid ? std::max(WireNoSectionMin(aAC.IAC_Ref_HV, aAC.HVWireMetal), 2) : 0;
}

TSubArrayAC SubArrayACValues(const TSubArray& aSub) {
  const TSubArray& s = aSub;
  TSubArrayAC a;
  const TConverter* conv = s.UsedConverter();
  // Without a converter the output voltage and phase kind keep the defaults of TSubArrayAC.
  if (conv != nullptr) {
    a.VOutConv = conv->VOutConv;
    a.MonoTri = conv->MonoTri;
  }
  a.NInverter = s.NInverter;
  a.NInverterTot = s.NInverterTot();
  a.PNomInvAC = s.PNomInvAC();
  a.PNomPV = s.PNomPV(0, 0);
  a.PAC_STC = PAC_STC(s);
  // Thirteen entries: index 0 for the year and 1 to 12 for the months.
  for (int m = 0; m <= 12; ++m) a.CosPhi[static_cast<size_t>(m)] = s.CosPhiSub(m);
  a.ACWireNoSect = s.ACWireNoSect;
  a.ACWireLength = s.ACWireLength;
  a.MVWireLength = s.MVWireLength;
  a.HasOwnMVTrf = s.IsMVTransfoDefined();
  a.MVTrfIronLossFrac = s.MVTrfIronLossFrac;
  a.MVTrfResLossFrac = s.MVTrfResLossFrac;
  a.MVTrfDSNomPower = s.MVTrfDSNomPower;
  a.MVTrfDSIronLoss = s.MVTrfDSIronLoss;
  a.MVTrfDSCopperLoss = s.MVTrfDSCopperLoss;
  return a;
}

TArrayAC ArrayACValues(const TMainArray& aArray) {
  TArrayAC ac;
  ac.IsGrid = aArray.SystemType() == stGrid;
  const auto* prj = dynamic_cast<const TProjet*>(aArray.ProjectParent());
  // When the parent is not a project, ACLossesRef keeps its default from TArrayAC.
  if (prj != nullptr) ac.ACLossesRef = prj->ACLossesRef;
  ac.ResACDefined = aArray.IsResACDefined();
  ac.ResACByInverter = aArray.IsResACByInverter();
  ac.MVTransfoDefined = aArray.IsMVTransfoDefined();
  ac.HVTransfoDefined = aArray.IsHVTransfoDefined();
  ac.MVTrfFromDataSheets = aArray.IsMVTrfFromDataSheets();
  ac.TrfNightDisconnect = aArray.UsesTrfNightDisconnect();
  ac.UsesPowerFactor = aArray.UsesPowerFactor();
  const TSysteme* sys = aArray.SystemeParent();
  ac.UsesMonthlyPowerFactor = sys != nullptr && sys->UsesMonthlyPF();
  if (sys != nullptr && sys->UsesAuxiliaries()) {
    // The callback and its context are set together. The context is a plain pointer to the system,
    // so the returned values must not be used for auxiliaries after that system is gone.
    ac.AuxiliariesLoss = &SystemAuxiliariesLoss;
    ac.AuxCtx = sys;
  }
  for (int m = 0; m <= 12; ++m) ac.CosPhiAver[static_cast<size_t>(m)] = aArray.CosPhiAver(m);
  // The array's inverter voltage as it stands: without an inverter on the first sub-array it is kept.
  ac.VAC_Inv = aArray.VAC_Inv;
  ac.VAC_Trf_MV = aArray.VAC_Trf_MV;
  ac.VAC_Trf_HV = aArray.VAC_Trf_HV;
  ac.ACWireNoSect = aArray.ACWireNoSect;
  ac.MVWireNoSect = aArray.MVWireNoSect;
  ac.HVWireNoSect = aArray.HVWireNoSect;
  ac.ACWireLength = aArray.ACWireLength;
  ac.MVWireLength = aArray.MVWireLength;
  ac.HVWireLength = aArray.HVWireLength;
  ac.ACWireMetal = aArray.ACWireMetal;
  ac.MVWireMetal = aArray.MVWireMetal;
  ac.HVWireMetal = aArray.HVWireMetal;
  ac.MVTrfIronLossFrac = aArray.MVTrfIronLossFrac;
  ac.MVTrfResLossFrac = aArray.MVTrfResLossFrac;
  ac.MVNbTransfos = aArray.MVNbTransfos;
  ac.MVTrfDSNomPower = aArray.MVTrfDSNomPower;
  ac.MVTrfDSIronLoss = aArray.MVTrfDSIronLoss;
  ac.MVTrfDSCopperLoss = aArray.MVTrfDSCopperLoss;
  ac.HVTrfDSNomPower = aArray.HVTrfDSNomPower;
  ac.HVTrfDSIronLoss = aArray.HVTrfDSIronLoss;
  ac.HVTrfDSCopperLoss = aArray.HVTrfDSCopperLoss;
  // List order is kept, so sub-array i is entry i - 1; InitValuesAC_Ref and
  // ACWireLossFracRefStored rely on this when they write back.
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) ac.SubArrays.push_back(SubArrayACValues(*aArray.SubArray(i)));
  ac.PACOper1000_25 = aArray.PACOperCh(1000, 25);
  // Runs last because it derives the reference values from the fields filled above; an input set
  // after it would not be reflected in them.
  ac.InitValuesAC_Ref(0);
  return ac;
}

TArrayAC InitValuesAC_Ref(TMainArray& aArray) {
  TArrayAC ac = ArrayACValues(aArray);
  aArray.MonoTriCh = ac.MonoTriCh;
  aArray.PAC_Ref = ac.PAC_Ref;
  // This voltage is also an input: the next ArrayACValues starts from what is stored here.
  aArray.VAC_Inv = ac.VAC_Inv;
  aArray.IAC_Ref = ac.IAC_Ref;
  aArray.PAC_Ref_MV = ac.PAC_Ref_MV;
  aArray.IAC_Ref_MV = ac.IAC_Ref_MV;
  aArray.PAC_Ref_HV = ac.PAC_Ref_HV;
  aArray.IAC_Ref_HV = ac.IAC_Ref_HV;
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) {
    // The index needs no check, since ArrayACValues has just added one entry per sub-array of this
    // same array.
    const TSubArrayAC& a = ac.SubArrays[static_cast<size_t>(i - 1)];
    TSubArray& s = *aArray.SubArray(i);
    s.MonoTriCh = a.MonoTriCh;
    s.PAC_Ref = a.PAC_Ref;
    s.VAC_Inv = a.VAC_Inv;
    s.IAC_Ref = a.IAC_Ref;
    s.PAC_Ref_Inv = a.PAC_Ref_Inv;
    s.IAC_Ref_Inv = a.IAC_Ref_Inv;
    s.IAC_Ref_MV = a.IAC_Ref_MV;
  }
  return ac;
}

}  // namespace tarvik
