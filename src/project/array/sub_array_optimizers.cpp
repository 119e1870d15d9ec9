// The optimizer calls of a sub-array: validity of its optimizer, the largest layout at one optimizer input, the
// proposed count of optimizer strings, and the conversion of SolarEdge sub-arrays stored by old versions.
#include <algorithm>
#include <cmath>
#include <string>

#include "components/converters/optimizer.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/optimizer_sizing.h"
#include "util/core/log.h"
#include "util/core/version_number.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
TOptSizingInputs Snapshot(const TSubArray& sa) { return OptSizingInputsOf(sa, OptRuleValuesOf(sa)); }
}  // namespace

bool TSubArray::IsValidOptimizer(tErrorSeverity aErrSeverity) const {
  if (!Optimizer || !IsValidModule()) return false;
  return Optimizer->VerifOptimizer({}, ecNone).GetSeverity() < aErrSeverity;
}

int32_t TSubArray::OptIN_MaxModSerie() const {
  // The module's design values (Vmpp when hot, Voc when cold) are those of its reference conditions.
  if (IsValidModule()) PVModule->MiseAJourPMax(PVModule->GRef, PVModule->TRef, ProjectDesign());
  return tarvik::OptIN_MaxModSerie(Snapshot(*this));
}

double TSubArray::HWLongStringRatio() const {
  if (!IsHuaweiM() || !Inverter || !Optimizer || !PVModule) return 1;
  TMainArray* a = MainArray();
  const double vMax = a != nullptr && a->HWInverterList ? a->HWInverterList->VendorMaxVoltagePerString(NoSubArray()) : 0;
  const double vString = PVModule->Voc * NModSerie;
  // A list without the rule (or a module without its Voc) leaves the string as it is.
  if (vMax <= 0 || !(vString > 1e-9)) return 1;
  return std::min(vMax / vString, 1.0);
}

int32_t TSubArray::OptIN_MaxModParall() const { return tarvik::OptIN_MaxModParall(Snapshot(*this)); }

void TSubArray::OptIN_NModDefault() {
  if (!Optimizer || OptimizerType == opAmptStr || OptimizerType == opMaxim) return;
  OptIN_NModSerie = OptIN_MaxModSerie();
  OptIN_NModParall = OptIN_MaxModParall();
  Optimizer->NModINSerie = OptIN_NModSerie;
  Optimizer->NModINParall = OptIN_NModParall;
}

int32_t TSubArray::NOptParallNom(int32_t aNOptSerie) const {
  return tarvik::NOptParallNom(Snapshot(*this), aNOptSerie);
}

int32_t TSubArray::NOptimizer() const { return UsesOptimizer() ? NOptSerie * NStringCh : 0; }

int32_t TSubArray::NOptSerieParallOpt_SizingReq(double aWNInverter, double aWVmppNom, int32_t& bNOptParall) const {
  return tarvik::NOptSerieParallOpt_SizingReq(Snapshot(*this), aWNInverter, aWVmppNom, bNOptParall);
}

void TSubArray::SECorrectsOldDefinitions() {
  const TVersion v = GetVersion();
  if (!v.IsOlderThanOrEqualTo(6, 6, 3) || !IsSolarEdge()) return;
  const TMainArray* a = MainArray();
  // Files of 6.6.3 whose SolarEdge list holds inverters were already written the new way.
  if (v.Equals(6, 6, 3) && a != nullptr && a->IsDefInvSolarEdge()) return;
  auto state = [this] {
    return "UsesMultiMPPT =" + std::string(IsMultiMPPT() ? "True" : "False") +
           ", NbInvMPPT =" + std::to_string(NInvMPPT) + ", NInverter =" + std::to_string(NInverter);
  };
  WriteLogMsg("Read on file: " + state(), "TSubArray", "SECorrectsOldDefinitions", ltNorm);
  if (!IsMultiMPPT()) return;
  const double pConv = PNomConvInv();
  const int32_t tenths = NInvMPPT;
  NInverter = std::max(tenths / 10, 1);
  if (pConv > 0) PNomAC_InMPPT = pConv;
  if (tenths % 10 > 0) {
    // A fraction of an inverter: whole inverters, each given its share of the power.
    NInverter = (tenths + 9) / 10;
    if (pConv > 0) PNomAC_InMPPT = pConv * tenths / 10.0 / NInverter;
    SetPNomSharing(true);
  }
  NInvMPPT = 1;
  SetCalculBit(sa_bits::kMultiMPPT, false);
  WriteLogMsg("After correction : " + state() + "\r\nPNomAC_InMPPT = " + ReStrN(PNomAC_InMPPT, 2) +
                  ", /PNomConv = " + ReStrN(pConv > 0 ? 100 * PNomAC_InMPPT / pConv : 0, 1) + " %",
              "TSubArray", "SECorrectsOldDefinitions", ltNorm);
}

}  // namespace tarvik
