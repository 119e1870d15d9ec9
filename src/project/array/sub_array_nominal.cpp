// Nominal values of a sub-array computed on demand: module counts and areas, nominal PV, AC and DC powers, the
// power ratio, the converter of reference of one input, and yield estimates from the irradiance histogram of the
// sub-array's orientation.
#include <algorithm>
#include <utility>
#include <cmath>

#include "base/environment/params.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pumping/pump.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/sa_controller.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {
// Turns the sub-array's layout and its module and converter data into nominal figures, mostly
// recomputed from the fields at each call. Module counts per string and per sub-array feed the
// areas and the DC power, the inverter or controller gives the AC power, and the power ratio
// divides one by the other. The yield estimates walk the bins of an irradiance histogram and
// evaluate the module's maximum power in each. A missing component generally gives 0, and -9999
// marks an undefined number. A few methods write to the fields they rely on, so they need a
// modifiable sub-array.
bool Defined(double x) { return std::isfinite(x) && std::fabs(x - (-9999)) > 1e-8; }
}  // namespace

// Refreshes NOptSerie for opMaxim, then hands over to the const overload; without as_const the
// call would resolve to this method again and recurse for ever. With 20 modules in series and 3
// diodes, NOptSerie becomes 60 while the returned count stays 20.
int32_t TSubArray::NModulesPerString() {
  // Sub-module optimizers keep the module string: one optimizer per bypass diode of each module.
  if (OptimizerType == opMaxim && PVModule) NOptSerie = NModSerie * std::max<int32_t>(PVModule->NDiode, 1);
  return std::as_const(*this).NModulesPerString();
}

int32_t TSubArray::NModulesPerString() const {
  switch (OptimizerType) {
    case opNone: return NModSerie;
    // Option 0 on optimizer 0 gives the sum over the whole string, both inputs included, since
    // optimizers may hold different counts here.
    case opAmptStr: return OptIN_NModSerieEff(0, 0);
    case opMaxim: return NModSerie;
    case opSolarEdge:
    case opTigo:
    case opAmpt:
    case opHuawei:
    // The string is counted in optimizers, so its modules are those of one optimizer times
    // NOptSerie: 2 in series, 1 in parallel and 10 optimizers give 20.
    case opSungrow: return OptIN_NModSerie * OptIN_NModParall * NOptSerie;
    default:
      ShowWarning("OptimizerType = " + std::string(OptimizerTypeStr(OptimizerType)) + ": not defined ! ",
                  "TSubArray.NModPerString");
      return NModSerie;
  }
}

// For opAmptStr a stored count packs two inputs as A + 50 * B, so 610 reads as A = 10 and B = 12;
// A must therefore stay below 50. With aNoOpt >= 1 the answer concerns that optimizer, and bits 4
// and 5 of aOption pick input A or B. With aNoOpt = 0 it concerns the whole string, and bits 0 to
// 2 pick the largest optimizer, the largest single input or the mean.
int32_t TSubArray::OptIN_NModSerieEff(int32_t aNoOpt, int32_t aOption) const {
  // Optimizers numbered above 3 take the first one's value.
  const auto stored = [&](int32_t k) { return k == 2 ? OptIN_NModSerie2 : k == 3 ? OptIN_NModSerie3 : OptIN_NModSerie; };
  const auto inputA = [&](int32_t k) { return OptimizerType == opAmptStr ? stored(k) % 50 : stored(k); };
  const auto inputB = [&](int32_t k) { return OptimizerType == opAmptStr ? stored(k) / 50 : 0; };
  if (aNoOpt >= 1) {
    if (OptimizerType != opAmptStr) return OptIN_NModSerie;
    if ((aOption & (1 << 4)) != 0) return inputA(aNoOpt);
    if ((aOption & (1 << 5)) != 0) return inputB(aNoOpt);
    return inputA(aNoOpt) + inputB(aNoOpt);
  }
  if (aOption != 0 && OptimizerType != opAmptStr) return OptIN_NModSerie;
  const int32_t n = std::max(NOptSerie, 1);
  int32_t sum = 0, largest = 0, largestSingle = 0;
  for (int32_t k = 1; k <= n; ++k) {
    sum += inputA(k) + inputB(k);
    largest = std::max(largest, inputA(k) + inputB(k));
    largestSingle = std::max({largestSingle, inputA(k), inputB(k)});
  }
  if (aOption == 0) return sum;
  if ((aOption & 1) != 0) return largest;
  if ((aOption & 2) != 0) return largestSingle;
  // The 0.1 pushes a tie upwards, as nearbyint would send it to the even number: 45 modules on 2
  // optimizers give 22.55, hence 23, where 22.5 would give 22.
  if ((aOption & 4) != 0) return static_cast<int32_t>(std::nearbyint((sum + 0.1) / std::max(NOptSerie, 1)));
  return 0;
}

// aOrMixed is a rank, 1 or 2, and not an orientation number; it has an effect only in a mixed
// sub-array. With 20 modules per string and 10 strings, 4 of them on the first orientation, ranks
// 1, 2 and 0 give 80, 120 and 200.
int32_t TSubArray::NModuleTot(int32_t aOrMixed) const {
  const int32_t per = NModulesPerString();
  if (IsMixedOrientation()) {
    if (aOrMixed == 1) return per * NStrOrient1;
    if (aOrMixed == 2) return per * (NStringCh - NStrOrient1);
  }
  return per * NStringCh;
}

// Here aNoOrient is an orientation number, 0 meaning all. A mixed sub-array owns NoOrientation and
// the next number, and its area is split in proportion to the strings; any other number gets 0.
double TSubArray::ModulesArea(int32_t aNoOrient) const {
  if (!PVModule) return 0;
  const double whole = PVModule->ModuleAreaEff() * NModuleTot(0);
  if (IsMixedOrientation() && NStringCh > 0 && aNoOrient != 0) {
    if (aNoOrient == NoOrientation) return whole * NStrOrient1 / NStringCh;
    if (aNoOrient == NoOrientation + 1) return whole * (NStringCh - NStrOrient1) / NStringCh;
    return 0;
  }
  return aNoOrient == 0 || aNoOrient == NoOrientation ? whole : 0;
}

double TSubArray::CellsArea() const {
  if (!PVModule || !Defined(PVModule->CellAreaSpec) || PVModule->NCelS <= 0) return 0;
  return PVModule->CellAreaSpec * PVModule->NCelS * PVModule->NCelP * NModSerie * NStringCh / 10000;
}

// Result in kW, from module powers in W. aKind 0 takes the nameplate PNom, 1 the product Imp *
// Vmp, and 2 the model's maximum power at 1000 W/m² and 25 °C.
double TSubArray::PNomPV(int32_t aNoOrient, int32_t aKind) const {
  if (!PVModule || !Defined(PVModule->PNom)) return 0;
  const double nTot = NModuleTot(0);
  // The split follows the strings: 200 modules of 500 W in 10 strings, 4 of them on the first
  // orientation, give 40 kW for NoOrientation and 60 kW for the next one.
  if (IsMixedOrientation() && NoOrientation > 0 && aNoOrient != 0) {
    const double share = NStringCh > 0 ? static_cast<double>(NStrOrient1) / NStringCh : 0.0;
    if (aNoOrient == NoOrientation) return nTot * share * PVModule->PNom / 1000;
    if (aNoOrient == NoOrientation + 1) return nTot * (1 - share) * PVModule->PNom / 1000;
    return 0;
  }
  if (aNoOrient != 0 && aNoOrient != NoOrientation) return 0;
  double unit = PVModule->PNom;
  if (aKind == 1) unit = PVModule->Imp * PVModule->Vmp;
  // Without a valid model the unit power stays PNom, so kind 2 still returns a figure.
  if (aKind == 2 && PVModule->IsValidModel()) unit = PVModule->MppPoint(1000, 25, 1.0, 1e-5).P;
  if (!Defined(unit)) return 0;
  return nTot * unit / 1000;
}

double TSubArray::PNomPV_Frac() const {
  const TMainArray* a = MainArray();
  const double total = a != nullptr ? a->PNomPV(0, 0) : 0;
  // An array of 0.01 kW or less counts as empty and gives 0, which also keeps the division off a
  // zero total.
  return total > 0.01 ? PNomPV(0, 0) / total : 0;
}

double TSubArray::PNomRef() const {
  if (!IsValidModule()) return 0;
  return PVModule->MppPoint(1000, 25, 1.0, 1e-5).P * NModSerie * NStringCh / 1000;
}

std::string TSubArray::PNomPVStr() const {
  const double p = PNomPV(0, 0);
  if (p < 1) return ReStrN(p * 1000, 0) + " " + T("Wp");
  if (p < 100) return ReStrN(p, 1) + " " + T("kWp");
  return ReStrN(p, 0) + " " + T("kWp");
}

// The later tests replace the first result, so their order matters: Huawei takes the total held by
// its inverter list, and SolarEdge counts PNomAC_InMPPT once per string. IsHuawei() already
// implies that the main array and its list exist, hence the direct access.
double TSubArray::PNomInvAC() const {
  const tSystemType sys = SystemType();
  if (sys == stGrid && Inverter) {
    double p = UsesMultiMPPT() ? NInvMPPT * PNomAC_InMPPT : NInverter * PNomConvInv();
    if (IsHuawei()) p = MainArray()->HWInverterList->PNomACTotSubArray(SubArrayID);
    if (IsSolarEdge()) p = NStringCh * PNomAC_InMPPT;
    return p;
  }
  // A pump's controller is the sub-array's converter as a stand-alone system's is: its nominal output counts the
  // same way in the array's totals and ratios.
  if ((sys == stBattery || sys == stPumping) && Controller && Controller->Converter)
    return NInverter * Controller->Converter->PNomConv;
  return 0;
}

// Converts the planned power into an area, or the reverse, through a whole number of modules. A
// plan of 10 kW with modules of 400 W and 2 m² gives 25 modules and 50 m². If both flags are set,
// power wins and the area flag is cleared. Without usable module data the flags are still settled
// but the other size keeps its value.
void TSubArray::SetPresizing() {
  const bool known = !NomFPann.empty() && PVModule && PVModule->ModuleAreaEff() > 0.01 && PVModule->PNom > 0;
  if (UsesPlannedPower()) {
    SetCalculBit(sa_bits::kPlannedArea, false);
    if (known) AreaSizing = std::nearbyint(PNomSizing * 1000 / PVModule->PNom) * PVModule->ModuleAreaEff();
  } else if (UsesPlannedArea()) {
    SetCalculBit(sa_bits::kPlannedPower, false);
    if (known) PNomSizing = std::nearbyint(AreaSizing / PVModule->ModuleAreaEff()) * PVModule->PNom / 1000;
  }
}

tErrorRec TSubArray::SetNModParall(int32_t aNModParall) {
  // Must run before NStringCh is overwritten, as the old count is needed to keep the proportion:
  // going from 10 strings with 4 on the first orientation to 15 gives 15 * 4 / 10 = 6. Integer
  // division drops any fraction, and an empty sub-array starts from half.
  if (IsMixedOrientation()) NStrOrient1 = NStringCh <= 0 ? aNModParall / 2 : aNModParall * NStrOrient1 / NStringCh;
  NStringCh = aNModParall;
  return {};
}

// DC over AC nominal power: 120 kW of modules on 100 kW of inverters give 1.2. A result of 0 means
// that there is no converter power to compare with.
double TSubArray::PNomRatio() const {
  const double ac = PNomInvAC();
  if (ac <= 1e-9) return 0;
  double r = PNomPV(0, 0) / ac;
  const TMainArray* a = MainArray();
  if (OptimizerType == opSolarEdge && a != nullptr && a->SEInverterList && PVModule && PVModule->PNom > 1e-9)
    r *= a->SEInverterList->SEPNomPVRef(NoSubArray()) / PVModule->PNom;
  return r;
}

// Share of the inverter that falls to the input in use, by short-circuit current: limits of 30 A
// and 10 A give 0.75 for the main input and 0.25 for the secondary. Without currents the inputs
// count as equal. Inverter is not tested here, so callers must do it first.
double TSubArray::IscShare() const {
  const double main = Inverter->IscMaxMain, sec = Inverter->IscMaxSec;
  const double sum = main + sec;
  if (sum <= 1e-9) return 1.0 / std::max(Inverter->NbMPPT, 1);
  return (UsesMainInput() ? main : sec) / sum;
}

double TSubArray::PNomACConvRef() const {
  if (!Inverter) return 0;
  const double conv = PNomConvInv();
  const double nb = std::max(Inverter->NbMPPT, 1);
  if (UsesMultiMPPT()) {
    if (UsesUnbalancedMPPT() && !Inverter->GetFatalError()) return conv * IscShare();
    return conv / nb;
  }
  if (IsSolarEdge() && IsMultiMPPT()) return conv / nb;
  return conv;
}

// The converter works in W, hence the factor 1000 on the way in and out. The DC figure of the
// whole inverter is then scaled to one input by the ratio of PNomAC_InMPPT to the inverter's
// nominal power: 10 kW out of 50 kW keeps a fifth of it.
double TSubArray::PNomDCConvRef() const {
  if (!Inverter || !Inverter->Converter) return 0;
  const double conv = PNomConvInv();
  const double b = Inverter->Converter->PInBrute(conv * 1000, clNone, 0, 0) / 1000;
  const double ratio = conv > 1e-9 ? PNomAC_InMPPT / conv : 0;
  if (!UsesMultiMPPT()) return IsSolarEdge() || IsHuawei() ? b * ratio : b;
  // When the secondary input is left unused, the main one may take the full inverter power, so no
  // share is applied.
  if (UsesUnbalancedMPPT() && Inverter->IsValidInverter()) return IsSecondaryNotUsed() ? b : b * IscShare();
  return b * ratio;
}

double TSubArray::PMaxDCConvRef() const {
  if (!Inverter || !Inverter->Converter) return 0;
  const double p = Inverter->Converter->PMaxDC;
  if (UsesMultiMPPT() && !(UsesUnbalancedMPPT() && IsSecondaryNotUsed())) {
    if (!UsesUnbalancedMPPT() || Inverter->GetFatalError()) return p / std::max(Inverter->NbMPPT, 1);
    return p * IscShare();
  }
  return p;
}

// Unlike the power limit, the current of an unbalanced inverter is not shared out: each input has
// its own limit, which is returned as it stands.
double TSubArray::IMaxDCConvRef() const {
  if (!Inverter || !Inverter->Converter) return 0;
  const double i = Inverter->Converter->IMaxDC;
  if (UsesMultiMPPT()) {
    if (!UsesUnbalancedMPPT() || Inverter->GetFatalError()) return i / std::max(Inverter->NbMPPT, 1);
    return UsesMainInput() ? Inverter->IscMaxMain : Inverter->IscMaxSec;
  }
  return i;
}

// The multiplier has to match the unit that PNomDCConvRef() describes: an input, a whole inverter
// when the secondary input is unused, a string for SolarEdge, or a possibly fractional inverter
// for Huawei.
double TSubArray::PNomInvDC() const {
  if (!Inverter) return 0;
  if (UsesMultiMPPT()) return (IsSecondaryNotUsed() ? NInverter : NInvMPPT) * PNomDCConvRef();
  if (IsSolarEdge()) return NStringCh * PNomDCConvRef();
  if (IsHuawei()) return NInverterTot() * PNomDCConvRef();
  return NInverter * PNomDCConvRef();
}

double TSubArray::PDC_InputMPPTNom(double aPNomRatio) const {
  if (!Inverter) return 0;
  // A ratio of zero or less asks for the default parameter. With 1.25, a 100 kW inverter with 4
  // balanced inputs gives 125 kW in all and 31.25 kW per input.
  const double ratio = aPNomRatio < 1e-9 ? GlobalParams().GetVal(pi_PNomRatioNom, 1.25) : aPNomRatio;
  const double p = PNomConvInv() * ratio;
  if (!UsesMultiMPPT() || Inverter->GetFatalError() || IsSolarEdge()) return p;
  if (!UsesUnbalancedMPPT()) return p / std::max(Inverter->NbMPPT, 1);
  // An input takes its share of the inverter's power (its Isc over the two inputs'): dividing by the share would
  // give one input more than the whole inverter. The input in use is the main one or the secondary one.
  return p * IscShare();
}

// Later cases override earlier ones. With aMasterSlave, groups are counted instead of inverters: 6
// inverters with NInvSlave = 2 form 2 groups. Zero becomes 1, so that the result can serve as a
// divisor.
int32_t TSubArray::NInverterEff(bool aMasterSlave) const {
  int32_t n = NInverter;
  if (IsMultiMPPT()) n = NInvMPPT;
  if (IsHuawei()) n = MainArray()->HWInverterList->NMPPTPerSubArray(SubArrayID);
  if (aMasterSlave && IsMasterSlave(true)) n = NInverter / (NInvSlave + 1);
  return n == 0 ? 1 : n;
}

double TSubArray::GetNInverterDlg() const {
  if (UsesMultiMPPT() || IsHuawei())
    return UsesUnbalancedMPPT() && IsSecondaryNotUsed() ? NInverter : NInvMPPT;
  return NInverter;
}

// Counterpart of GetNInverterDlg(): the number entered means inputs or inverters depending on the
// mode, and the other count is derived from it.
void TSubArray::SetNInverterDlg(double aNInverterDlg) {
  const int32_t v = static_cast<int32_t>(std::nearbyint(aNInverterDlg));
  if (UsesMultiMPPT() || IsHuawei()) {
    NInvMPPT = v;
    if (Inverter) {
      const int32_t k = IsHuawei() ? std::max(Inverter->NbMPPT - 1, 1) : std::max(Inverter->NbMPPT, 1);
      // Rounds up to whole inverters: 9 inputs at 4 per inverter give (9 - 1) / 4 + 1 = 3.
      NInverter = (NInvMPPT - 1) / k + 1;
    }
    // Comes after the derivation and replaces it, because with the secondary input unused there is
    // one input in use per inverter.
    if (UsesUnbalancedMPPT() && IsSecondaryNotUsed()) NInverter = v;
  } else {
    NInverter = v;
    NInvMPPT = 1;
  }
}

// The inverter has priority over the controller. The pointer is borrowed: the component keeps
// ownership, so it must not be deleted nor kept after that component is replaced.
TConverter* TSubArray::UsedConverter() const {
  if (Inverter && Inverter->Converter) return Inverter->Converter.get();
  if (Controller && Controller->Converter) return Controller->Converter.get();
  return nullptr;
}

bool TSubArray::IsUniversalController() const { return Controller != nullptr && Controller->IsUniversal(); }

// A pump whose integrated unit is of kind cvMPPT or cvDCDC rules out the universal converter. No
// pump, or no system, leaves the controller's answer as it is.
bool TSubArray::IsUniversalConverter() const {
  if (!IsUniversalController()) return false;
  const TSysteme* sys = SystemeParent();
  const auto* pump = sys != nullptr ? dynamic_cast<const TPump*>(sys->Pump.get()) : nullptr;
  return !(pump != nullptr && (pump->IntegrPCU == cvMPPT || pump->IntegrPCU == cvDCDC));
}

// Not a plain query: it also clears the stored choice of the Sandia model when the module lacks it
// or an optimizer is used. It never sets that choice.
bool TSubArray::CheckSandiaModel() {
  const bool ok = PVModule && PVModule->HasSandiaModel() && !UsesOptimizer();
  if (!ok) SetCalculBit(sa_bits::kSandiaModel, false);
  return ok;
}

// With aPC the wiring resistance is expressed relative to the array's resistance at maximum power,
// at 1000 W/m² and 25 °C; without it the stored RSCablageCh is returned.
double TSubArray::RSCablageGlob(bool aPC) const {
  if (!aPC) return RSCablageCh;
  if (!IsValidModule()) return 0;
  const double r = ResLoadMPP(1000, 25);
  return r > 1e-9 ? RSCablageCh * 0.1 / r : 0;
}

// Array power in kW at the given irradiance and module temperature. A count of 0 or less stands
// for all the modules of the sub-array.
double TSubArray::PmppOperCh(double GOper, double TOper, int32_t aNModules) const {
  if (!IsValidModule()) return 0;
  const int32_t n = aNModules > 0 ? aNModules : NModuleTot(0);
  return n * PVModule->MppPoint(GOper, TOper, 1.0, 1e-5).P / 1000;
}

// Spreads the array power evenly over the inverters, evaluates one of them and multiplies back.
// The number may be fractional: 100 kW on 2.5 inverters puts 40 kW on each. A bipolar array
// presents only part of the string voltage to the input.
double TSubArray::PACOperCh(double GOper, double TOper) const {
  const TConverter* conv = SystemType() == stGrid ? (Inverter ? Inverter->Converter.get() : nullptr)
                                                  : (Controller ? Controller->Converter.get() : nullptr);
  if (!IsValidModule() || conv == nullptr) return 0;
  const double nInv = NInverterTot();
  if (nInv <= 1e-9) return 0;
  const double p = PmppOperCh(GOper, TOper, 0) * 1000;
  const double vIn = PVModule->Vmp * NModSerie / std::max(BiPolarFactor, 1);
  return nInv * conv->POutBrute(p / nInv, clNone, vIn, 0) / 1000;
}

// Estimates the energy lost above the power limit by going through the irradiance bins from the
// highest down. It raises NInverter to at least 1, which is why it is not const.
double TSubArray::ELossOverLoad(int32_t aNModules, double aPNomAC, tUnitIdent aUnit) {
  NInverter = std::max(NInverter, 1);
  const TMainArray* a = MainArray();
  const TConverter* conv = SystemType() == stGrid ? (Inverter ? Inverter->Converter.get() : nullptr)
                                                  : (Controller ? Controller->Converter.get() : nullptr);
  const THistogramme* h =
      a != nullptr ? a->GlobPHisto[static_cast<size_t>(std::clamp<int>(NoOrientation, 1, cNOrientMax))].get() : nullptr;
  if (conv == nullptr || h == nullptr || h->NCan <= 0) return 0;
  const double eff = conv->EffAtPMax();
  // The limit is given on the AC side but compared with array power, so it is brought to the DC
  // side: 100 kW at an efficiency of 0.98 become about 102 kW.
  const double pLim0 = eff > 1e-9 ? aPNomAC / eff : aPNomAC;
  const TSysteme* sys = SystemeParent();
  const double wind = GlobalParams().GetVal(pi_WindSpeedDef, 3);
  const std::shared_ptr<TProjet> prj = CurrentProject();
  double loss = 0;
  for (int32_t k = h->NCan; k >= 2; --k) {
    const double hours = h->Accum[static_cast<size_t>(k - 1)];
    if (hours <= 0) continue;
    // Centre of bin k, counted from 1: with XInf = 0 and XPas = 20, bin 50 stands for 990 W/m².
    const double g = h->XInf + h->XPas * (k - 0.5);
    double tAmb = h->AccumA.size() >= static_cast<size_t>(k) ? h->AccumA[static_cast<size_t>(k - 1)] : 20.0;
    const double tMod = PVModule ? PVModule->TempModule(g, tAmb, a->KTh, wind, a->KThVent)
                                 : (prj ? prj->TempOper : GlobalParams().GetVal(pi_TempOper, 50));
    const double p = PmppOperCh(g, tMod, aNModules);
    double phi = 1;
    if (sys != nullptr) {
      // From here tAmb is the temperature around the inverter. The module temperature must be
      // computed before this, as it needs the outdoor value.
      tAmb = sys->InverterTemperature(tAmb, g);
      if (sys->IsForcePNomInvAppPower()) phi = sys->CosPhi(0);
    }
    const double pLim = pLim0 * conv->PNomTempFactor(tAmb) * phi;
    if (p > pLim) {
      loss += (p - pLim) * hours;
      if (conv->CompPMax == clCut) loss += p * hours;
    }
    // Bins below this one have less irradiance, so once the power falls under the limit the rest
    // is skipped. Powers near zero do not end the search.
    if (p > 0.1 && p < pLim) break;
  }
  if (aUnit == uiPCent) return 100 * loss / std::max(EArrayYear(aNModules), 0.1);
  return loss;
}

// Yearly energy as the sum over all bins of power at the bin centre times the hours in the bin; it
// is the base of the percentage in ELossOverLoad().
double TSubArray::EArrayYear(int32_t aNModules) const {
  const TMainArray* a = MainArray();
  if (a == nullptr) return 0;
  const THistogramme* h = a->GlobPHisto[static_cast<size_t>(std::clamp<int>(NoOrientation, 1, cNOrientMax))].get();
  if (h == nullptr || h->NCan <= 0) return 0;
  const int32_t n = aNModules > 0 ? aNModules : NModuleTot(0);
  const std::shared_ptr<TProjet> prj = CurrentProject();
  double t = prj ? prj->TempOper : GlobalParams().GetVal(pi_TempOper, 50);
  double e = 0;
  for (int32_t k = 1; k <= h->NCan; ++k) {
    // Overrides the default operating temperature bin by bin; a non-empty AccumA must have an
    // entry for each of the NCan bins.
    if (!h->AccumA.empty()) t = h->AccumA[static_cast<size_t>(k - 1)];
    e += PmppOperCh(h->XInf + h->XPas * (k - 0.5), t, n) * h->Accum[static_cast<size_t>(k - 1)];
  }
  return e;
}

}  // namespace tarvik
