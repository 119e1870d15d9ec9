#include "project/array_checks/grid_system_sizing_changes.h"

#include <algorithm>
#include <cmath>

#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "project/array/sub_array.h"

namespace tarvik {

namespace {

// A move of more than 10 % of the former value (none when there was no former value).
bool MovedMuch(double aOld, double aNew) { return aOld > 0 && std::fabs(aNew - aOld) > 0.1 * aOld; }

}  // namespace

void ApplyModuleChange(TSubArray& s, double aPNomOld, double aVmpOld) {
  const TPVModule* m = s.PVModule.get();
  if (m == nullptr) return;
  if (MovedMuch(aPNomOld, m->PNom) || MovedMuch(aVmpOld, m->Vmp)) s.OptIN_NModDefault();
  s.Calcul2 &= 0xE5u;
  if (m->LidLossF > 1e-9) s.SetCalcul2Bit(sa_bits::kLIDFromModule, true);
  if (m->LightSoak > 1e-9) s.SetCalcul2Bit(sa_bits::kLightSoakFromModule, true);
  if (m->isIAMExtSpecified()) s.SetCalcul2Bit(sa_bits::kIAMModule, true);
}

void UpdateInverterFlags(TSubArray& s, int32_t aOptions) {
  s.SetCalculBit(sa_bits::kBiPolar, false);
  s.BiPolarFactor = 1;
  s.BiPolarStr.clear();
  if (!s.Inverter) return;
  TGridInverter& inv = *s.Inverter;
  if (inv.IsBiPolar()) {
    s.SetCalculBit(sa_bits::kBiPolar, true);
    s.BiPolarFactor = 2;
    s.BiPolarStr = "+/-";
  }
  if (inv.HasSolarEdgeArchitecture()) {
    s.SetCalculBit(sa_bits::kOptimizer, true);
    s.SetCalculBit(sa_bits::kDefaultPMismMPP, true);
    s.SetCalculBit(sa_bits::kDefaultMismBatch, true);
  }
  if (inv.IsUnbalanced() && (aOptions & 1) != 0) s.SetMainInput(true);
  if ((aOptions & 2) != 0) {
    s.SetCalculBit(sa_bits::kSEPnomACComputed, false);
    s.SetPNomSharingConfigId(-1);
    s.SetPNomSharing(false);
    s.SetPNomAC_InMPPT_Default();
  }
}

void DropOptimizer(TSubArray& s) {
  s.SetCalculBit(sa_bits::kOptimizer, false);
  s.OptimizerType = opNone;
  s.NomFOptimizer.clear();
  s.Optimizer.reset();
}

void ApplyOptimizerSeries(TSubArray& s) {
  if (s.OptimizerType == opAmptStr) s.NOptSerie = 1;
}

void SeriesForProposedVendorInverter(TSubArray& s) {
  if (s.NOptSerie == 1) s.NOptSerie = 15;
}

bool HuaweiStringsAfterInputsEdit(TSubArray& s) {
  const int32_t before = s.NStringCh;
  const int32_t inputs = std::max(s.NInvMPPT, 1);
  s.NStringCh = s.IsHuaweiS() ? std::clamp(s.NStringCh, inputs, 2 * inputs) : inputs;
  return s.NStringCh != before;
}

void HuaweiInputsAfterStringsEdit(TSubArray& s) {
  const int32_t strings = std::max(s.NStringCh, 1);
  s.NInvMPPT = s.IsHuaweiS() ? std::clamp(s.NInvMPPT, (strings + 1) / 2, strings) : strings;
}

void ShowDualInputSeries(TSubArray& s, int32_t aMaxModSerie) {
  s.NoOptAMPTStr = std::clamp(s.NoOptAMPTStr, 1, std::clamp(s.NOptSerie, 1, 3));
  s.OptIN_NModSerieA = s.OptIN_NModSerieEff(s.NoOptAMPTStr, 1 << 4);
  s.OptIN_NModSerieB = s.OptIN_NModSerieEff(s.NoOptAMPTStr, 1 << 5);
  // Only an unset input (0) takes the maximum: one module on an input is a count the user may type (the edits
  // go down to 1), and taking it for unset would overwrite it at every refresh.
  if (s.OptIN_NModSerieA >= 1 && s.OptIN_NModSerieB >= 1) return;
  if (s.OptIN_NModSerieA < 1) s.OptIN_NModSerieA = aMaxModSerie;
  if (s.OptIN_NModSerieB < 1) s.OptIN_NModSerieB = aMaxModSerie;
  StoreDualInputSeries(s);
}

void StoreDualInputSeries(TSubArray& s) {
  // Fifty modules on input A would read back as one more on input B.
  const int32_t a = std::clamp(s.OptIN_NModSerieA, 1, 49), b = std::clamp(s.OptIN_NModSerieB, 1, 49);
  const int32_t code = b * 50 + a;
  switch (std::clamp(s.NoOptAMPTStr, 1, 3)) {
    case 1: s.OptIN_NModSerie = code; break;
    case 2: s.OptIN_NModSerie2 = code; break;
    default: s.OptIN_NModSerie3 = code; break;
  }
}

}  // namespace tarvik
