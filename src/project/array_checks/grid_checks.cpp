#include "project/array_checks/grid_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "base/environment/params.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "util/core/texts.h"

namespace tarvik {

namespace {

using In = TGridCheckInputs;

std::string Num(double v, int aDecimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", aDecimals, v);
  return buf;
}
std::string TempText(double t) { return Num(t, 0) + " °C "; }

bool OptIn(int32_t aKind, std::initializer_list<tOptimizerType> aKinds) {
  return std::any_of(aKinds.begin(), aKinds.end(), [&](tOptimizerType k) { return aKind == k; });
}

// Modules in one series string as the inverter sees it.
double SeriesCount(const In& x) {
  if (OptIn(x.OptimizerType, {opSolarEdge, opTigo, opHuawei, opSungrow})) return 1.0 * x.NOptSerie * x.OptIN_NModSerie;
  return x.NModSerie;
}
double Bip(const In& x) { return std::max(x.BiPolarFactor, 1); }
double RatioLimit(const In& x, double aLim) { return x.InvUnbalanced && x.UsesSecondaryInput ? aLim * 0.7 : aLim; }
double IscArray(const In& x) {
  return x.ISC * x.NStringCh * (x.OptimizerType != opNone ? std::max(x.OptIN_NModParall, 1) : 1);
}
bool VoltageHighApplies(const In& x) {
  return !OptIn(x.OptimizerType, {opSolarEdge, opAmpt, opAmptStr, opHuawei, opSungrow});
}
bool VoltageLowApplies(const In& x) { return !OptIn(x.OptimizerType, {opSolarEdge, opAmpt, opAmptStr}); }
double VmppHighRatio(const In& x) { return x.VmppTMin * SeriesCount(x) / Bip(x) / x.VMPPMax; }
double VmppLowRatio(const In& x) { return x.VMppTMax * SeriesCount(x) / Bip(x) / x.VMppMin; }

struct TStepTexts {
  std::string T1, T2;
};

struct TStep {
  TErrorCode Code;
  int32_t Gate;        // 0: no gate
  bool GivenOptions;   // message built with the caller's options, else with none
  bool (*Fires)(const In&, TStepTexts&);
};

// The steps in the order they run.
const std::array kSteps = {
    TStep{efORI_OrientNotDefined, 610, true, [](const In& x, TStepTexts&) { return !x.IsTracking && x.NoOrientation == 0; }},
    TStep{ebSAR_PVModuleNotDefined, 615, true, [](const In& x, TStepTexts&) { return !x.HasModule; }},
    TStep{efSAR_PVModuleInvalid, 616, true, [](const In& x, TStepTexts&) { return x.HasModule && !x.ModuleValid; }},
    TStep{efSAR_PVModuleSizesNotDef, 617, true,
          [](const In& x, TStepTexts&) { return x.HasModule && x.ModuleAreaEff < 0.01; }},
    TStep{ebSAG_InverterNotDefined, 625, true,
          [](const In& x, TStepTexts& t) {
            if (x.HasInverter) return false;
            if (x.PNomSizing > 0.5 && x.PNomRatio_Histo > 0.9 && x.PNomRatio_Histo < 1.4)
              t.T1 = Num(x.PNomSizing / x.PNomRatio_Histo, 1);
            return true;
          }},
    TStep{efSAG_Area_GT_Available, 0, true,
          [](const In& x, TStepTexts&) {
            return x.UsesPlannedArea && x.AreaSizing > 1e-9 && x.ModulesArea > x.AreaSizing;
          }},
    TStep{efSAG_NbStrings_LT_NbMPPT, 0, true,
          [](const In& x, TStepTexts&) {
            const bool se = x.OptimizerType == opSolarEdge;
            return (!se || !x.UsesMultiMPPT) && x.NStringCh < x.NMPPTInputs;
          }},
    TStep{efSAG_NbStrings_MasterSlave, 0, true,
          [](const In& x, TStepTexts& t) {
            if (!x.MasterSlave || x.NInvSlave <= 0 || x.NInverter % (x.NInvSlave + 1) == 0) return false;
            t.T1 = std::to_string(x.NInvSlave + 1);
            return true;
          }},
    TStep{efSAG_VOCTMin_GT_VAbsMax, 0, true,
          [](const In& x, TStepTexts& t) {
            if (!x.HasInverter || !x.HasModule) return false;
            if (OptIn(x.OptimizerType, {opSolarEdge, opAmptStr, opHuawei, opSungrow})) return false;
            t.T1 = TempText(x.DesignTempMin);
            return x.VocDesignMin * x.NModSerie / Bip(x) > x.VAbsMax;
          }},
    TStep{efSAG_VOCTMin_GT_VMaxModule, 0, true,
          [](const In& x, TStepTexts& t) {
            if (!x.HasModule || x.OptimizerType != opNone || x.VSMax <= 1) return false;
            t.T1 = TempText(x.DesignTempMin);
            t.T2 = " (i.e. V = " + Num(x.VSMax, 0) + " V).";
            return x.VocDesignMin * x.NModSerie / Bip(x) > x.VSMax;
          }},
    TStep{efSAG_InvStronglyUndersized, 642, false,
          [](const In& x, TStepTexts&) { return x.HasInverter && x.OverloadLossPC > x.OverloadHigh; }},
    TStep{efSAG_InvStronglyOversized, 643, true,
          [](const In& x, TStepTexts&) {
            return x.HasInverter && x.PNomRatio > 0 && x.PNomRatio < RatioLimit(x, x.PNomRatioAbsMin);
          }},
    TStep{efSAG_ISC_GT_IMaxDCInv, 645, true,
          [](const In& x, TStepTexts& t) {
            if (!x.HasInverter || !OptIn(x.OptimizerType, {opNone, opTigo})) return false;
            if (!x.InvIMaxContract && !x.InvUnbalanced) return false;
            const double lim = x.NInverterEff * x.IMaxDCConvRef;
            t.T1 = " (i.e. " + Num(x.IMaxDCConvRef, 1) + " A/" + T("Input") + ")";
            if (x.InvIMaxContract) t.T2 = T("ContractualCondition", 1u << 15);
            return lim > 1e-9 && IscArray(x) > lim;
          }},
    TStep{efSAG_ISC_GT_PMaxDCInv, 646, true,
          [](const In& x, TStepTexts& t) {
            if (!x.HasInverter || !x.InvPMaxContract) return false;
            const double lim = x.NInverterEff * x.PMaxDCConvRef;
            t.T1 = Num(x.PMaxDCConvRef, 1) + " kW" + (x.NInverterEff > 1 ? "/" + T("Inverter") : std::string());
            return lim > 1e-9 && x.PNomPV > lim;
          }},
    TStep{efSAG_VmppVeryOversized, 647, true,
          [](const In& x, TStepTexts& t) {
            if (!x.HasInverter || !x.HasModule || !VoltageHighApplies(x) || x.VMPPMax <= 0) return false;
            t.T1 = TempText(x.TempOperMin);
            return VmppHighRatio(x) > x.VArrMPPTAbsMax;
          }},
    TStep{efSAG_VmppVeryUndersized, 648, true,
          [](const In& x, TStepTexts& t) {
            if (!x.HasInverter || !x.HasModule || !VoltageLowApplies(x) || x.VMppMin <= 0) return false;
            t.T1 = TempText(x.TempOperMax);
            return VmppLowRatio(x) < x.VArrMPPTAbsMin;
          }},
    TStep{ewSAG_VmppSlightlyOversized, 714, true,
          [](const In& x, TStepTexts& t) {
            if (!x.HasInverter || !x.HasModule || !VoltageHighApplies(x) || x.VMPPMax <= 0) return false;
            t.T1 = TempText(x.TempOperMin);
            return VmppHighRatio(x) > x.VArrMPPTWrnMax;
          }},
    TStep{ewSAG_VmppSlightlyUndersized, 715, true,
          [](const In& x, TStepTexts& t) {
            if (!x.HasInverter || !x.HasModule || !VoltageLowApplies(x) || x.VMppMin <= 0) return false;
            t.T1 = TempText(x.TempOperMax);
            return VmppLowRatio(x) < x.VArrMPPTWrnMin;
          }},
    TStep{ewSAG_InvSlightlyUndersized, 716, true,
          [](const In& x, TStepTexts&) { return x.HasInverter && x.OverloadLossPC > x.OverloadLow; }},
    TStep{ewSAG_InvSlightlyOversized, 717, true,
          [](const In& x, TStepTexts&) {
            return x.HasInverter && x.PNomRatio > 0 && x.PNomRatio < RatioLimit(x, x.PNomRatioWrnMin);
          }},
    TStep{ewSAG_Vmpp_LT_VmppForPMax, 718, true,
          [](const In& x, TStepTexts&) {
            if (!x.HasInverter || !x.HasModule || !VoltageLowApplies(x)) return false;
            return x.Vmpp_PMax > x.VMppMin + 1 && x.VMppTMax * SeriesCount(x) / Bip(x) < x.Vmpp_PMax;
          }},
    TStep{ewSAG_NStrings_on_NInv, 719, true,
          [](const In& x, TStepTexts& t) {
            if (!x.HasInverter || OptIn(x.OptimizerType, {opSolarEdge, opHuawei})) return false;
            const int32_t n = std::max(x.NInverterEff, 1);
            const double q = static_cast<double>(x.NStringCh) / n;
            double f = q - std::floor(q);
            if (f > 0.5) f = 1 - f;
            t.T1 = std::to_string(x.NStringCh);
            if (x.UsesMultiMPPT) {
              t.T2 = std::to_string(x.NInvMPPT) + T("MPPTInputs", 1u << 4);
            } else if (x.MasterSlave && x.NInvSlave > 0) {
              t.T2 = std::to_string(x.NInverter / (x.NInvSlave + 1)) + T("GroupOfInverters", 1u << 4);
            } else {
              t.T2 = std::to_string(x.NInverter) + T("Inverters", 1u << 4);
            }
            return f * n / std::max(x.NStringCh, 1) > 0.1;
          }},
    TStep{eiSAG_ISC_GT_IMaxDCInv, 0, true,
          [](const In& x, TStepTexts& t) {
            if (!x.HasInverter || !OptIn(x.OptimizerType, {opNone, opTigo, opHuawei})) return false;
            if (x.InvIMaxContract && !x.InvUnbalanced) return false;
            const double lim = x.NInverterEff * x.IMaxDCConvRef;
            t.T1 = " (i.e. " + Num(x.IMaxDCConvRef, 1) + " A/" + T("Input") + ")";
            if (!x.InvUnbalanced) t.T2 = T("InfoNotSignificant", 1u << 15);
            return lim > 1e-9 && IscArray(x) > lim;
          }},
    TStep{eiSAG_ISC_GT_PMaxDCInv, 721, true,
          [](const In& x, TStepTexts& t) {
            if (!x.HasInverter || x.InvPMaxContract || !OptIn(x.OptimizerType, {opNone, opTigo, opHuawei}))
              return false;
            const double lim = x.NInverterEff * x.PMaxDCConvRef;
            t.T1 = Num(x.PMaxDCConvRef, 1) + " kW" + (x.NInverterEff > 1 ? "/" + T("Inverter") : std::string());
            return lim > 1e-9 && x.PNomPV > lim;
          }},
};

}  // namespace

int32_t OrientationForCheck(int32_t aFieldType, int32_t aNOrient, int32_t aNoOrientation) {
  switch (aFieldType) {
    case ftMultiOrient: {
      int32_t n = aNoOrientation > aNOrient ? 0 : aNoOrientation;
      return n == -1 ? 1 : n;
    }
    case ftHorizontal:
    case ftFixedPlane:
    case ftSeasonalTilt:
    case ftSheds:
    case ftSunShields:
      return 1;
    case ftUnlimTracking:
    case ftHeteroPlanes:
    case ftHeteroPlane2:
      return aNoOrientation;
    default:
      return 0;  // tracking kinds
  }
}

TGridCheckInputs GridCheckInputsOf(TSubArray& sa) {
  TGridCheckInputs x;
  const TPVModule::TProjectDesign* design = sa.ProjectDesign();
  if (design != nullptr) {
    x.DesignTempMin = design->DesignTempMin;
    x.TempOperMin = design->TempOperMin;
    x.TempOperMax = design->TempOperMax;
  }
  const TParams& par = GlobalParams();
  x.OverloadHigh = par.GetVal(pi_OverloadHigh, 3.0);
  if (const auto* prj = dynamic_cast<const TProjet*>(sa.ProjectParent()); prj && prj->LimOverloadLoss > 1e-9)
    x.OverloadHigh = prj->LimOverloadLoss;
  x.OverloadLow = par.GetVal(pi_OverloadLow, 0.6);
  x.PNomRatioAbsMin = par.GetVal(pi_PNomRatioAbsMin, 0.7);
  x.PNomRatioWrnMin = par.GetVal(pi_PNomRatioWrnMin, 1.0);
  x.VArrMPPTAbsMax = par.GetVal(pi_VArrMPPTAbsMax, 1.1);
  x.VArrMPPTAbsMin = par.GetVal(pi_VArrMPPTAbsMin, 0.9);
  x.VArrMPPTWrnMax = par.GetVal(pi_VArrMPPTWrnMax, 1.0);
  x.VArrMPPTWrnMin = par.GetVal(pi_VArrMPPTWrnMin, 1.0);
  x.IsGrid = sa.SystemType() == stGrid;
  x.IsTracking = sa.IsTracking();
  x.NoOrientation = sa.NoOrientation;
  if (const TPlanCapteurs* plane = sa.PlanCaptParent())
    x.NoOrientation = OrientationForCheck(plane->FieldType, plane->NOrient, sa.NoOrientation);
  x.HasModule = sa.PVModule && !sa.NomFPann.empty();
  if (x.HasModule) {
    TPVModule& m = *sa.PVModule;
    x.ModuleValid = !m.IsNewObj() && m.IsValidModel();
    x.ModuleAreaEff = m.ModuleAreaEff();
    x.ISC = m.ISC;
    x.PNom = m.PNom;
    x.VMppTMax = m.VMppTMax;
    x.VmppTMin = m.VmppTMin;
    // Below -100 °C the module takes the project's lowest design temperature.
    x.VocDesignMin = m.Voc_TMin(-9999, design);
    x.VSMax = m.VSMax(design);
  }
  x.HasInverter = sa.Inverter && !sa.NomFInverter.empty();
  if (x.HasInverter && sa.Inverter->Converter) {
    const TGridInverter& inv = *sa.Inverter;
    const TConverter& c = *inv.Converter;
    x.VAbsMax = c.VAbsMax;
    x.VMPPMax = c.VMPPMax;
    x.VMppMin = c.VMppMin;
    x.Vmpp_PMax = c.Vmpp_PMax;
    x.InvIMaxContract = inv.GetBit(kInvBitIMaxDCContract);
    x.InvPMaxContract = inv.GetBit(kInvBitPNomDCContract);
    x.InvUnbalanced = inv.IsUnbalanced();
    x.IMaxDCConvRef = sa.IMaxDCConvRef();
    x.PMaxDCConvRef = sa.PMaxDCConvRef();
    x.NInverterEff = sa.NInverterEff(false);
    x.PNomRatio = sa.PNomRatio();
    // Yearly overload loss over the orientation's irradiance histogram (0 when the histogram is not filled).
    if (x.HasModule) x.OverloadLossPC = sa.ELossOverLoad(sa.NModuleTot(0), sa.PNomInvAC(), uiPCent);
  }
  x.UsesSecondaryInput = sa.UsesSecondaryInput();
  x.OptimizerType = sa.UsesOptimizer() ? sa.OptimizerType : opNone;
  x.NOptSerie = sa.NOptSerie;
  x.OptIN_NModSerie = sa.OptIN_NModSerie;
  x.OptIN_NModParall = sa.OptIN_NModParall;
  x.NModSerie = sa.NModSerie;
  x.NStringCh = sa.NStringCh;
  x.BiPolarFactor = std::max(sa.BiPolarFactor, 1);
  x.NMPPTInputs = sa.NMPPTInputs();
  x.NInverter = sa.NInverter;
  x.NInvMPPT = sa.NInvMPPT;
  x.NInvSlave = sa.NInvSlave;
  x.MasterSlave = sa.IsMasterSlave(true);
  x.UsesMultiMPPT = sa.UsesMultiMPPT();
  x.UsesPlannedArea = sa.UsesPlannedArea();
  x.AreaSizing = sa.AreaSizing;
  x.ModulesArea = sa.ModulesArea(0);
  x.PNomSizing = sa.PNomSizing;
  x.PNomRatio_Histo = sa.PNomRatio_Histo;
  x.PNomPV = sa.PNomPV(0, 0);
  return x;
}

tErrorRec VerifSubArrayGrid(const TGridCheckInputs& aIn, tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec rec;
  if (!aIn.IsGrid) return rec;
  for (const TStep& step : kSteps) {
    if (!rec.HasNoErrorOrWarning()) break;
    if (step.Gate != 0 && static_cast<int32_t>(aErrCodeBeg) >= step.Gate) continue;
    TStepTexts t;
    if (step.Fires(aIn, t)) rec.SetError(step.Code, step.GivenOptions ? aOptions : tErrOptions{}, t.T1, t.T2);
  }
  return rec;
}

uint32_t CheckStateBits(const tErrorRec& aOutcome) {
  const tErrorSeverity sev = aOutcome.GetSeverity();
  if (sev == esWarning) return uint32_t{1} << 3;
  if (sev >= esSerious) return uint32_t{1} << 4;
  return 0;
}

}  // namespace tarvik
