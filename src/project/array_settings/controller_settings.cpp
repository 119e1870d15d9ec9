// Controller settings of stand-alone and pumping sub-arrays.
#include "project/array_settings/controller_settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "base/databases/component_lists.h"
#include "base/environment/params.h"
#include "components/converters/converter.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "meteo/meteo.h"
#include "project/array_operation/array_iv.h"
#include "project/array_operation/dc_operation.h"
#include "project/array_operation/sub_array_fill.h"
#include "project/array_yield/irradiance_histogram.h"
#include "project/needs/user_needs.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

struct TUniversalFile {
  tTypeRegulPmp Kind;
  const char* Universal;
  const char* OldDefault;
};

constexpr std::array<TUniversalFile, 10> kUniversalFiles{{
    {rpDirectCpl, "Universal_PmpController_DirectCpl.RLP", "Default_DirectCpl.RLP"},
    {rpBooster, "Universal_PmpController_Booster.RLP", "Default_Booster.RLP"},
    {rpCascade, "Universal_PmpController_Cascade.RLP", "Default_Cascade.RLP"},
    {rpReconfig, "Universal_PmpController_Reconfig.RLP", "Default_Reconfig.RLP"},
    {rpMPPT_DCConv, "Universal_PmpController_MPPT_DCConv.RLP", "Default_MPPT_DCConv.RLP"},
    {rpDC_DCConv, "Universal_PmpController_DC_DCConv.RLP", "Default_DC_DCConv.RLP"},
    {rpDC_Cascade, "Universal_PmpController_DC_Cascade.RLP", "Default_DC_Cascade.RLP"},
    {rpBatteryBuff, "Universal_PmpController_BatteryBuff.RLP", "Default_BatteryBuff.RLP"},
    {rpMPPT_ACInv, "Universal_PmpController_MPPT_ACInv.RLP", "Default_MPPT_ACInv.RLP"},
    {rpDC_ACInv, "Universal_PmpController_DC_ACInv.RLP", "Default_DC_ACInv.RLP"},
}};

bool IsBatteryKind(tTypeRegulPmp k) {
  return k == rpBatteryBuff || k == rpMPPT_Batt || k == rpDC_Batt_ACInv || k == rpMPPT_Batt_ACInv;
}

TBattery* BatteryOf(const TSysteme& s) { return dynamic_cast<TBattery*>(s.Batterie.get()); }
TGenerator* GeneratorOf(const TSysteme& s) { return dynamic_cast<TGenerator*>(s.Generatrice.get()); }
TPump* PumpOf(const TSysteme& s) { return dynamic_cast<TPump*>(s.Pump.get()); }

// The generator's current into a pack of aVolt at the power the system draws from it: the effective power the
// system is given (within the generator's nominal power), as the simulation draws it, else the nominal power.
double BackUpCurrent(const TSysteme& s, const TGenerator& g, double aVolt) {
  const double kW = s.PEffBackUp >= 0.1 && s.PEffBackUp <= g.PNomGen ? s.PEffBackUp : g.PNomGen;
  return kW * 1000 / std::max(aVolt, 1.0);
}

// The maximum load current of the variant's user needs at a voltage; none without user needs.
bool UserNeedsILoadMax(const TSubArray& aSub, double aVolt, double& bI) {
  const auto* needs = dynamic_cast<const TUserNeeds*>(aSub.UserNeedsParent());
  if (needs == nullptr) return false;
  bI = needs->ILoadMax(aVolt);
  return true;
}

constexpr uint32_t kThreshCopyMask = 0xFCFE00FFu;  // clears Calcul2 bits 8 .. 16, 24 and 25

// The six threshold copies of the sub-array, in the controller's fixed order.
std::array<double*, 6> SysThresholds(TSubArray& s) {
  return {&s.VChDecl_syst, &s.VChEncl_syst, &s.VDechDecl_syst, &s.VDechEncl_syst, &s.VBkUpEncl_syst, &s.VBkUpDecl_syst};
}

// Operating temperatures of the battery from the system's temperature mode (monthly temperatures of the site of
// the system's meteo for modes 3 and 4).
void SystemOperTemperatures(const TSubArray& aSub, TSysteme& sys) {
  if (std::fabs(sys.OperTempMin_syst) >= 1e-9 || std::fabs(sys.OperTempMax_syst) >= 1e-9) return;
  double lo = 100, hi = -100;
  const auto take = [&](double t) {
    lo = std::min(lo, t);
    hi = std::max(hi, t);
  };
  if (sys.TypeTempBatt < 2) {
    lo = hi = sys.TempBattRef;
  } else if (sys.TypeTempBatt == 2) {
    for (int m = 1; m <= 12; ++m) take(sys.TempBattMois[static_cast<size_t>(m)]);
  } else if (sys.TypeTempBatt == 3 || sys.TypeTempBatt == 4) {
    const TMeteo* met = sys.MeteoSys();
    // A system outside a variant (a dialog's own working copy) has no meteo of its own: the project's file,
    // which the variant's is copied from, stands in.
    if (met == nullptr) {
      const auto* prj = dynamic_cast<const TProjet*>(aSub.ProjectParent());
      if (prj != nullptr) met = prj->MeteoPrj.get();
    }
    if (met != nullptr)
      for (int m = 1; m <= 12; ++m) {
        const double t = met->SiteMet.TempM[static_cast<size_t>(m)];
        take(sys.TypeTempBatt == 3 ? t : (t + sys.TempBattRef) * 0.5);
      }
  }
  sys.OperTempMin_syst = lo;
  sys.OperTempMax_syst = hi;
}

}  // namespace

// ---- File names ----

std::string NewUniversalFileName(const TSubArray& aSub) {
  for (const TUniversalFile& f : kUniversalFiles)
    if (SameStrOpt(aSub.NomFController, f.OldDefault, 7)) return f.Universal;
  return aSub.NomFController;
}

tTypeRegulPmp GetTypeRegulPmpFromUniversalName(const TSubArray& aSub) {
  for (const TUniversalFile& f : kUniversalFiles)
    if (aSub.NomFController == f.Universal || aSub.NomFController == f.OldDefault) return f.Kind;
  return rpNone;
}

std::string GetUniversalNameFromTypeRegulPmp(tTypeRegulPmp aTypeRegulPmp) {
  for (const TUniversalFile& f : kUniversalFiles)
    if (f.Kind == aTypeRegulPmp) return f.Universal;
  return {};
}

// ---- Stand-alone controllers ----

double Frac_Controller(const TMainArray& aArray, const TSubArray& aSub) {
  const auto power = [](const TSubArray& s) {
    return s.Controller && s.Controller->Converter ? s.NInverter * s.Controller->Converter->PNomConv : 0.0;
  };
  double total = 0;
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) total += power(*aArray.SubArray(i));
  return total > 1e-9 ? power(aSub) / total : 1.0;
}

void SetController_to_System(TSubArray& aSub) {
  if (!aSub.Controller) return;
  TSAController& c = *aSub.Controller;
  uint32_t w = aSub.Calcul2 & kThreshCopyMask;
  const auto set = [&w](int bit, bool on) {
    if (on) w |= 1u << bit;
  };
  set(sa_bits::kMPPTConverter, c.isMPPT());
  set(sa_bits::kDCDCConverter, c.isDCDC());
  set(sa_bits::kAdjustableController, c.HasAdjustableThresholds());
  set(sa_bits::kUniversalController, c.IsUniversal());
  set(sa_bits::kSpecSOCThresholds, c.SpecSOCThresholds());
  set(sa_ctrl_bits::kNoLoadControl, !c.HasLoadControl());
  set(sa_ctrl_bits::kNoBackUpControl, !c.HasBackUpControl());
  aSub.Calcul2 = w;
  if (aSub.UsesUniversalController() || aSub.UsesAdjustableController()) {
    const std::array<double*, 6> copies = SysThresholds(aSub);
    for (int k = 0; k < 6; ++k) {
      const auto t = static_cast<TThreshIndex>(k);
      *copies[static_cast<size_t>(k)] = aSub.SpecSOCThresholds() ? c.SOCAt(t) : c.VRefAt(t);
    }
    aSub.SelfCurrentCh_syst = c.SelfCurrentCh;
    aSub.SelfCurrentN_syst = c.SelfCurrentN;
    if (aSub.UsesDCDCConverter() && c.Converter) {
      aSub.VNomDCIN_User = c.Converter->VmppNom;
      if (aSub.VNomDCIN_User < 1e-9) aSub.SetCalcul2Bit(sa_ctrl_bits::kVNomFromArray, true);
    }
  }
  if (TSysteme* sys = aSub.SystemeParent()) {
    if (c.CorrTempMode == ctInternal || c.CorrTempMode == ctExternal) sys->Coefftemp_Syst = c.RegCoeffTemp;
    sys->OperTempMin_syst = c.OperTempMin;
    sys->OperTempMax_syst = c.OperTempMax;
  }
  if (c.IsUniversal() && c.Converter) {
    aSub.MPPTEfficMax = c.Converter->EfficMax;
    aSub.MPPTEfficEuro = c.Converter->EfficEuro;
  }
}

void SetParamConverter(TSubArray& aSub) {
  if (!aSub.UsesUniversalController() || !aSub.Controller || !aSub.Controller->Converter) return;
  TConverter& cv = *aSub.Controller->Converter;
  if (aSub.Calcul2Bit(sa_ctrl_bits::kDefaultEffic)) {
    cv.EfficMax = GlobalParams().GetVal(pi_MaxEfficDefault, 97);
    cv.EfficEuro = GlobalParams().GetVal(pi_EuroEfficDefault, 95);
  } else {
    cv.EfficMax = aSub.MPPTEfficMax;
    cv.EfficEuro = aSub.MPPTEfficEuro;
  }
  // The array's own voltages and current, from the hourly array model.
  TSubArrayModel model;
  FillSubArrayModel(aSub, model);
  TSubArrayHour hour;
  hour.NStringChEff = aSub.NStringCh;
  const bool validModule = aSub.PVModule && aSub.PVModule->IsValidModel();
  double vMin = 0, vMax = 0;
  if (validModule) {
    TConverterOperation op(model, hour);
    TPVModule& mod = *aSub.PVModule;
    // VocMax is derived by the module's refresh at the project's design temperatures; a module not refreshed yet
    // holds 0 there, which would give the controller an absolute maximum voltage of 0.
    if (mod.VocMax <= 0) mod.MiseAJourPMax(1000, 25, aSub.ProjectDesign());
    cv.VAbsMax = aSub.NModSerie * mod.VocMax * 1.05;
    vMin = op.VMppMin_FromArray();
    vMax = op.VmppMax_FromArray();
    cv.VMppMin = vMin;
    cv.VMPPMax = vMax;
    cv.IDCMax = TArrayIV(model, hour).CaractICh(1100, 50, 0, 1.0, 1, 1e-6);
  }
  if (aSub.UsesMPPTConverter()) {
    cv.ModeOper = cvMPPT;
    if (aSub.VmppMin_User > 1 && !aSub.Calcul2Bit(sa_ctrl_bits::kVMinFromArray)) cv.VMppMin = aSub.VmppMin_User;
    if (aSub.VmppMax_User > aSub.VmppMin_User && !aSub.Calcul2Bit(sa_ctrl_bits::kVMaxFromArray))
      cv.VMPPMax = aSub.VmppMax_User;
  } else if (aSub.UsesDCDCConverter()) {
    cv.ModeOper = cvDCDC;
    if (aSub.VNomDCIN_User > 1 && !aSub.Calcul2Bit(sa_ctrl_bits::kVNomFromArray)) {
      cv.VmppNom = aSub.VNomDCIN_User;
    } else if (validModule) {
      TConverterOperation op(model, hour);
      cv.VmppNom = op.VDCOperNom_FromArray(FixedVoltageHoursOf(aSub));
    }
  }
  if (aSub.SystemType() == stBattery) {
    const double r = GlobalParams().GetVal(pi_PNomRatioNom, 1.25) - 0.1;
    cv.PNomConv = aSub.PNomPV(0, 0) / r / std::max(aSub.NInverter, 1);
    cv.PMaxOUT = cv.PNomConv;
    cv.PThresh = cv.PNomConv * 10;
    const TSysteme* sys = aSub.SystemeParent();
    if (const TBattery* b = sys != nullptr ? BatteryOf(*sys) : nullptr)
      cv.VOutConv = sys->NBattSerie * b->NCellSerie * b->VNomElemTechn(b->BattTechnol);
  }
  if (cv.UsesProfilAuto()) (void)cv.SetAutoProfile(0, false);
}

namespace {

// A stand-alone controller list, when the dialog shows one.
TListeComposants* ControllerList(TListeComposants* aList) {
  return aList != nullptr && aList->ObjPVTypeL == pvRegulator ? aList : nullptr;
}

// The universal controllers are the list's "Generic" entries: they show the voltage and currents the system now
// gives them, in place of the database's placeholders.
void ShowUniversalValues(const TSAController& aCtrl, TListeComposants& bList) {
  int shown = 0;
  for (int no = 1; no <= bList.Count() && shown < 3; ++no) {
    TSortObject* k = bList.SortObject(no);
    if (k == nullptr || !SameStrOpt(k->Manuf, "Generic", 7)) continue;
    ++shown;
    k->Vmin = aCtrl.VNomAssocBatt[0];
    k->IMax = aCtrl.IMax_ChargeSpec;
    k->IMaxOut = aCtrl.IMax_DischSpec;
  }
  bList.FillProductsCombo();
}

}  // namespace

void SetSystem_to_Controller(TSubArray& aSub, TListeComposants* aOpenList) {
  TSysteme* sys = aSub.SystemeParent();
  if (sys == nullptr || !aSub.Controller) return;
  TSAController& c = *aSub.Controller;
  TBattery* battery = BatteryOf(*sys);
  const double vb = sys->VNomBatt();
  if (aSub.PVModule && aSub.PVModule->IsValidModel()) SetParamConverter(aSub);
  if (sys->UsesBattery() && battery != nullptr) (void)c.SetAssociatedBattery(battery);
  c.Status.ChampPVON = true;
  c.Status.DechargeON = true;
  c.Status.BackUpON = false;
  c.SetBit(kRegBitUsesBackUp, sys->UsesBackUp());
  c.Transfer_StatusA(-1);
  if (!sys->UsesBattery()) return;
  // A sub-array without controllers counts as one, and a bank without strings as one string.
  const int nCtrl = std::max(aSub.NInverter, 1);
  const int nParall = std::max<int>(sys->NBattParall, 1);

  if (c.IsUniversal()) {
    if (battery != nullptr) c.BattTechnol = battery->BattTechnol;
    c.NBattElemR = sys->NBattElem();
    c.VNomAssocBatt[0] = vb;
    c.VNomSwich = false;
    c.VNomSwichPos = 1;
    c.IMax_ChargeSpec = aSub.PNomPV(0, 1) * 1100 / c.VNomAssocBatt[0];
    c.IMax_DischSpec = c.IMax_ChargeSpec;
    double iLoad = 0;
    if (UserNeedsILoadMax(aSub, c.VNomAssocBatt[0], iLoad)) c.IMax_DischSpec = iLoad;
    c.IMax_BackUpSpec = c.IMax_DischSpec;
    if (sys->UsesBackUp()) {
      c.SetBit(kRegBitUsesBackUp, true);
      if (const TGenerator* g = GeneratorOf(*sys)) c.IMax_BackUpOper = BackUpCurrent(*sys, *g, vb) / nCtrl;
    }
    // Without thresholds of its own the sub-array takes the controller's defaults, as states of charge; the ones
    // it holds stay in the mode it holds them in (the user may have set them as voltages).
    if (aSub.VChDecl_syst < 1e-9 && aSub.VChEncl_syst < 1e-9) {
      aSub.SetCalcul2Bit(sa_bits::kSpecSOCThresholds, true);
      c.SetBit(kRegBitSpecSOC, true);
      (void)c.SetDefaultThresholds(c.BattTechnol);
      const std::array<double*, 6> copies = SysThresholds(aSub);
      for (int k = 0; k < 6; ++k) *copies[static_cast<size_t>(k)] = c.SOCAt(static_cast<TThreshIndex>(k));
    }
    // Made for the system, its temperature compensation refers to the battery's own temperature: the controller
    // the dialog makes new and the one reading takes from the program's list (whose line states another) would
    // otherwise print and run other thresholds for the same saved project.
    if (battery != nullptr) c.RegTempBRef = battery->BattTempRef;
    if ((c.CorrTempMode == ctInternal || c.CorrTempMode == ctExternal) && std::fabs(sys->Coefftemp_Syst) > 1e-9)
      c.RegCoeffTemp = sys->Coefftemp_Syst;
    c.SetBit(kRegBitAdjustable, true);
    if (TListeComposants* list = ControllerList(aOpenList)) ShowUniversalValues(c, *list);
  }

  if (c.IsUniversal() || (c.HasAdjustableThresholds() && !c.ThresholdsModified)) {
    // The thresholds the sub-array holds are the controller's, in the sub-array's mode: a controller made again
    // from its file or the program's list (which states its own mode) would otherwise hand them back in the other.
    const bool soc = aSub.SpecSOCThresholds();
    const std::array<double*, 6> copies = SysThresholds(aSub);
    if (std::any_of(copies.begin(), copies.end(), [](const double* v) { return *v > 1e-9; }))
      c.SetBit(kRegBitSpecSOC, soc);
    c.SetBit(kRegBitUsesSOC, soc);
    for (int k = 0; k < 6; ++k) {
      const double v = *copies[static_cast<size_t>(k)];
      if (v <= 1e-9) continue;
      (soc ? c.SOCAt(static_cast<TThreshIndex>(k)) : c.VRefAt(static_cast<TThreshIndex>(k))) = v;
    }
    c.AreThreshAdjusted = aSub.VChDecl_syst > 1e-9 && aSub.VChEncl_syst > 1e-9 && aSub.VDechDecl_syst > 1e-9 &&
                          aSub.VDechEncl_syst > 1e-9;
    if (aSub.SelfCurrentCh_syst > 1e-9) c.SelfCurrentCh = aSub.SelfCurrentCh_syst;
    if (aSub.SelfCurrentN_syst > 1e-9) c.SelfCurrentN = aSub.SelfCurrentN_syst;
  }
  c.ThresholdsModified = false;

  if (!c.IsUniversal()) {
    const TMainArray* array = aSub.MainArray();
    const double frac = array != nullptr ? Frac_Controller(*array, aSub) : 1.0;
    if (!c.HasLoadControl() && c.Converter && sys->IMax_Disch_Syst > 1e-9) c.IMax_DischSpec = sys->IMax_Disch_Syst * frac;
    if (!c.HasBackUpControl() && c.Converter && sys->IMax_BackUp_Syst > 1e-9)
      c.IMax_BackUpSpec = sys->IMax_BackUp_Syst * frac;
    double ic = c.IMax_ChargeSpec * nCtrl, id = c.IMax_DischSpec * nCtrl, ib = c.IMax_BackUpSpec * nCtrl;
    if (aSub.PVModule && c.BatterieReg != nullptr) ic = aSub.PNomPV(0, 0) * 1050 / vb;
    double iLoad = 0;
    if (!c.HasLoadControl() && UserNeedsILoadMax(aSub, vb, iLoad)) id = iLoad;
    if (sys->UsesBackUp() && !c.HasBackUpControl())
      if (const TGenerator* g = GeneratorOf(*sys)) ib = BackUpCurrent(*sys, *g, vb);
    if (sys->IMax_Disch_Syst < 1e-9) sys->IMax_Disch_Syst = id;
    if (sys->IMax_BackUp_Syst < 1e-9) sys->IMax_BackUp_Syst = ib;
    if (!c.HasLoadControl()) c.IMax_DischSpec = sys->IMax_Disch_Syst;
    if (!c.HasBackUpControl()) c.IMax_BackUpSpec = sys->IMax_BackUp_Syst;
    // The chosen controller's line shows the discharge current the system sets.
    if (TListeComposants* list = ControllerList(aOpenList); list != nullptr && !c.HasLoadControl()) {
      if (TSortObject* k = list->NoObjet >= 1 && list->NoObjet <= list->Count() ? list->SortObject(list->NoObjet)
                                                                                  : nullptr) {
        k->IMaxOut = c.IMax_DischSpec;
        list->FillProductsCombo();
      }
    }
    ic /= nParall;
    id /= nParall;
    ib /= nParall;
    const TBattTechnol t = battery != nullptr ? battery->BattTechnol : btPb_Sealed_Plates;
    if (IsLithium(t) && !c.SpecSOCThresholds()) {
      c.SetBit(kRegBitSpecSOC, true);
      c.SOCChDecl = 0;
    }
    if (c.SpecSOCThresholds() &&
        (c.SOCChDecl < 1e-9 || c.SOCChEncl < 1e-9 || c.SOCDechDecl < 1e-9 || c.SOCDechEncl < 1e-9))
      (void)c.SetDefaultThresholds(t);
    if (c.SpecSOCThresholds())
      c.SetVRefFromSOCThresholds(c.BatterieReg, ic, id, ib, c.RegTempBRef);
    else
      c.SetSOCFromVRefThresholds(c.BatterieReg, ic, id, ib, c.RegTempBRef);
  }

  SystemOperTemperatures(aSub, *sys);
  c.OperTempMin = sys->OperTempMin_syst;
  c.OperTempMax = sys->OperTempMax_syst;

  if (!c.IsUniversal() && c.VNomSwich && battery != nullptr) {
    c.VNomSwichPos = std::fabs(vb - c.VNomAssocBatt[0]) < std::fabs(vb - c.VNomAssocBatt[1]) ? 1 : 2;
    const double e = battery->VNomElemTechn(battery->BattTechnol);
    if (e > 1e-9) c.NBattElemR = static_cast<int32_t>(std::nearbyint(c.VNomAssocBatt[c.VNomSwichPos - 1] / e));
  }
}

// ---- Pumping ----

bool PmpConverterInputDefaults(TSubArray& aSub, const TPump* aPump, tConvertType aMode, double& bVMin,
                               double& bVMax) {
  if (aMode != cvMPPT && aMode != cvDCDC) return false;
  if (!aSub.PVModule || !aSub.PVModule->IsValidModel()) return false;
  TSubArrayModel model;
  FillSubArrayModel(aSub, model);
  TSubArrayHour hour;
  hour.NStringChEff = aSub.NStringCh;
  TConverterOperation op(model, hour);
  if (aMode == cvDCDC) {
    bVMin = op.VDCOperNom_FromArray(FixedVoltageHoursOf(aSub));
    return true;
  }
  if (aPump != nullptr && aPump->IntegrPCU == cvMPPT) {
    bVMin = aPump->UMin_Conv;
    bVMax = aPump->UMax_Conv;
  } else {
    bVMin = op.VMppMin_FromArray();
    bVMax = op.VmppMax_FromArray();
  }
  return true;
}

double SetParamPmpConverter(TSubArray& aSub, TPmpController& aCtrl) {
  TSysteme* sys = aSub.SystemeParent();
  TPump* pump = sys != nullptr ? PumpOf(*sys) : nullptr;
  if (pump == nullptr || !aCtrl.Converter) return 0;
  const bool universal = aCtrl.Bit(kPmpCtlBitUniversal);
  if (!universal && pump->IntegrPCU != cvMPPT && pump->IntegrPCU != cvDCDC) return 0;
  TConverter& cv = *aCtrl.Converter;
  double b = 1;
  if (universal || !sys->UsesOneControllerPerPump())
    b = static_cast<double>(sys->NPumpsEParall) * sys->NPumpsESerie / std::max(aSub.NInverter, 1);
  cv.PNomConv = pump->PMax_Abs * 0.001 * b;
  cv.PMaxOUT = cv.PNomConv * b;
  cv.PThresh = cv.PNomConv * 10;
  if (pump->IMax_Abs > 0) cv.IDCMax = pump->IMax_Abs * b;
  if (pump->UMax_Abs > 0) cv.VOutConv = pump->UMax_Abs * sys->NPumpsESerie;
  if (pump->IntegrPCU != cvNone) {
    cv.ModeOper = pump->IntegrPCU;
    cv.VAbsMax = pump->UMax_Abs;
    if (pump->IntegrPCU == cvMPPT) {
      cv.VMppMin = pump->UMin_Conv;
      cv.VMPPMax = pump->UMax_Conv;
      cv.VmppNom = (pump->UMin_Conv + pump->UMax_Conv) / 2;
    } else if (pump->IntegrPCU == cvDCDC) {
      cv.VMppMin = cv.VmppNom = pump->UNom_Conv;
    }
    if (pump->CnvEfficMax < 60) pump->CnvEfficMax = GlobalParams().GetVal(pi_MaxEfficDefault, 97);
    if (pump->CnvEfficEURO < 60) pump->CnvEfficEURO = GlobalParams().GetVal(pi_EuroEfficDefault, 95);
    cv.EfficMax = pump->CnvEfficMax;
    cv.EfficEuro = pump->CnvEfficEURO;
    cv.CompPMax = cv.CompVMax = clLim;
    if (cv.VerifEfficProfile(0).NotEmpty()) (void)cv.SetAutoProfile(0, false);
    aSub.VmppMin_User = cv.VMppMin;
    aSub.VmppMax_User = cv.VMPPMax;
  }
  if (universal) (void)cv.SetAutoProfile(0, false);
  return cv.VmppNom;
}

void SetSystem_to_PmpController(TSubArray& aSub, TPmpController& aCtrl) {
  TSysteme* sys = aSub.SystemeParent();
  if (sys == nullptr || sys->SystemType != stPumping) return;
  TPump* pump = PumpOf(*sys);
  const tTypeRegulPmp k = aCtrl.TypeRegulPmp;
  if (!IsBatteryKind(k) || k == rpDC_Batt_ACInv || k == rpMPPT_Batt_ACInv) {
    if (k != rpBatteryBuff && k != rpMPPT_Batt && pump != nullptr && pump->IntegrPCU != cvNone && !aCtrl.Converter) {
      aCtrl.Converter = std::make_unique<TConverter>(&aCtrl);
      (void)aCtrl.Converter->SetAutoProfile(0, false);
    }
  }
  aCtrl.SetBit(kRegBitAssocBattery, IsBatteryKind(k));
  // A controller switched to a direct kind forgets the battery it regulated before.
  if (!IsBatteryKind(k)) aCtrl.BatterieReg = nullptr;
  // The stand-alone part of the transfer works on the sub-array's own charge controller, when it has one.
  SetSystem_to_Controller(aSub);
  if (!aCtrl.Bit(kPmpCtlBitUniversal)) return;
  if (k == rpCascade || k == rpDC_Cascade) {
    sys->PumpingFlags = static_cast<uint16_t>(aCtrl.UsesPowerCascade() ? (sys->PumpingFlags | 2u) : (sys->PumpingFlags & ~2u));
    aCtrl.NCascThresh = static_cast<uint16_t>(std::max(sys->NPumpsEParall - 1, 0));
    for (size_t i = 0; i < 3; ++i) aCtrl.CascThresh[i] = sys->CascThreshSyst[i + 1];
  }
  if (k == rpReconfig || k == rpBatteryBuff) aCtrl.GEffThresh = sys->GEffThreshSyst;
  if (pump == nullptr) return;
  if (pump->IntegrPCU != cvNone) {
    aCtrl.SetBit(kPmpCtlBitConvInPump, true);
    aCtrl.SetBit(kPmpCtlBitConvPerPump, true);
    sys->SetBit(kSysBitOneCtrlPerPump, true);
  } else {
    aCtrl.SetBit(kPmpCtlBitConvInPump, false);
    aCtrl.SetBit(10, true);
    // On a buffer battery bits 8 and 9 are the charge regulation's (thresholds of the state of charge, used so),
    // which the system's thresholds have just set: cleared, the regulation would read voltage thresholds the
    // universal controller has none of, and never charge the battery.
    if (!IsBatteryKind(k)) {
      aCtrl.SetBit(8, true);
      aCtrl.SetBit(9, true);
    } else {
      aCtrl.SetBit(kPmpCtlBitConvPerPump, false);
      sys->SetBit(kSysBitOneCtrlPerPump, false);
      aSub.NInverter = 1;
    }
  }
  if (sys->UsesOneControllerPerPump()) {
    aCtrl.SetBit(kPmpCtlBitConvPerPump, true);
    aCtrl.PNomPompe = aCtrl.PMinPompe = pump->PNom_HMax;
    aCtrl.PMaxPompe = pump->PMax_Abs;
    aCtrl.VNomPompe = pump->UNom_Oper;
    aCtrl.VMaxPompe = pump->UMax_Abs;
    aCtrl.IMaxPompe = pump->IMax_Abs;
  } else {
    aCtrl.SetBit(kPmpCtlBitConvPerPump, false);
    const double kp = static_cast<double>(sys->NPumpsESerie) * sys->NPumpsEParall / std::max(aSub.NInverter, 1);
    aCtrl.PNomPompe = aCtrl.PMinPompe = pump->PNom_HMax * kp;
    aCtrl.PMaxPompe = pump->PMax_Abs * kp;
    aCtrl.VNomPompe = pump->UNom_Oper * sys->NPumpsESerie;
    pump->UMax_Abs = std::max(pump->UMax_Abs, pump->UNom_Oper);
    aCtrl.VMaxPompe = pump->UMax_Abs * sys->NPumpsESerie;
    aCtrl.IMaxPompe = pump->IMax_Abs * sys->NPumpsEParall;
  }
  if (aCtrl.Converter) (void)SetParamPmpConverter(aSub, aCtrl);
}

// ---- The array ----

void SetSystem_to_Controllers(TMainArray& aArray) {
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) SetSystem_to_Controller(*aArray.SubArray(i));
}

void SetSystem_to_PmpControllers(TMainArray& aArray) {
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) {
    TSubArray& s = *aArray.SubArray(i);
    if (auto* pc = dynamic_cast<TPmpController*>(s.Controller.get())) SetSystem_to_PmpController(s, *pc);
  }
}

void SetControllers_To_System(TMainArray& aArray) {
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) SetController_to_System(*aArray.SubArray(i));
}

}  // namespace tarvik
