// The checks of a pump: curve families put in order, the families each model needs, the data of every dialog
// page, and the completion of nominal flows or powers.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "components/pumping/pump.h"
#include "util/core/texts.h"
#include "util/text/units.h"
#include "util/text/number_format.h"

namespace tarvik {

// Reorders the family as well as judging it: the curves move out of their slots, are sorted, and
// go back without gaps, then the count is recomputed. An empty string means the family is usable
// and any text is the complaint, so callers test the result with empty(). Slot numbers held from
// before the call may point to other curves afterwards.
std::string TPump::CheckProfiles(tPumpParamType aProfileKind) {
  const int k = static_cast<int>(aProfileKind);
  if (k < 1 || k > kNPumpFamilies) return {};
  const size_t f = static_cast<size_t>(k - 1);
  int n = 0;
  if (HasFamily(k)) {
    std::array<std::pair<double, std::unique_ptr<TProfile>>, cNProfMax> list;
    for (int i = 0; i < cNProfMax; ++i) {
      auto& slot = Curves[f][static_cast<size_t>(i)];
      // Ownership passes to the list and gaps close here. With parameter 30 in slot 1, slot 2
      // empty and 60 in slot 3, the list holds 30 and 60, n is 2, and the sort below turns them
      // into 60, 30.
      if (slot) list[static_cast<size_t>(n++)] = {Params[f][static_cast<size_t>(i)], std::move(slot)};
    }
    // Bubble sort by decreasing parameter; a curve whose parameter is zero never moves ahead of another.
    bool exchanged = true;
    while (exchanged) {
      exchanged = false;
      for (int i = 0; i + 1 < cNProfMax; ++i) {
        const double next = list[static_cast<size_t>(i + 1)].first;
        // Unused list entries carry parameter 0, so the zero test also keeps them behind the n
        // real curves, even those with a negative parameter; the write-back by i < n relies on
        // that. The strict comparison leaves equal parameters in their order and lets the loop
        // end.
        if (std::fabs(next) > 1e-9 && next > list[static_cast<size_t>(i)].first) {
          std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(i + 1)]);
          exchanged = true;
        }
      }
    }
    // All eight slots are rewritten, so those past the last curve end with parameter 0 and no
    // curve.
    for (int i = 0; i < cNProfMax; ++i) {
      Params[f][static_cast<size_t>(i)] = i < n ? list[static_cast<size_t>(i)].first : 0.0;
      Curves[f][static_cast<size_t>(i)] = i < n ? std::move(list[static_cast<size_t>(i)].second) : nullptr;
    }
  }
  // A family whose Calcul bit is clear gets count 0 here, whatever its slots hold.
  NCurves[f] = static_cast<int16_t>(n);
  if (n == 0) return T("DefineProfileValues", toCapital) + " ! ";
  // A curve needs at least two points. The number in the message is the position after sorting.
  for (int i = 1; i <= n; ++i)
    if (Curves[f][static_cast<size_t>(i - 1)]->NPtsEff <= 1)
      return "Please define the points for the curve #" + std::to_string(i);
  return {};
}

// Sets the model's validity bit as a side effect and puts the families it looks at in order. Both
// options are ignored. The first failure is the one reported, but the arguments of check() are
// evaluated before the call, so a model's second family is still sorted and counted after the
// first has failed.
tErrorRec TPump::VerifPumpModel(int32_t /*aOptions*/, TErrorCode /*aErrCodeBeg*/) {
  tErrorRec rec;
  auto defined = [this](tPumpParamType t) { return CheckProfiles(t).empty(); };
  auto check = [&rec](bool fails, TErrorCode code) {
    if (rec.IsEmpty() && fails) rec.SetError(code);
  };
  const TPumpModel m = PumpModel;
  check(m == pmdNone || m == pmLast, efPMP_Model_NotDef);
  if (m == pmHF_PFCurves_ParamU) {
    check(!defined(ppH_F_UParam), efPMP_Model_HF_PF_UParam_H);
    check(!defined(ppP_F_UParam), efPMP_Model_HF_PF_UParam_P);
  } else if (m == pmHF_EFCurves_ParamU) {
    check(!defined(ppH_F_UParam), efPMP_Model_HF_EF_UParam_H);
    check(!defined(ppE_F_UParam), efPMP_Model_HF_EF_UParam_E);
  } else if (m == pmFPCurves_ParamH) {
    // The order of the two tests matters: defined() recomputes the family's count before it is
    // compared. A single curve is not enough for this model.
    check(!defined(ppF_P_HParam) || NCurves[0] < 2, efPMP_Model_FP_HParam);
  } else if (m == pmFP_IUCurves_ParamH) {
    check(!defined(ppF_P_HParam), efPMP_Model_FP_IU_HParam_F);
    check(!defined(ppI_U_HParam), efPMP_Model_FP_IU_HParam_I);
  } else if (m == pmFH_PHCurves_ParamU) {
    check(!defined(ppF_H_UParam), efPMP_Model_FH_PH_UParam_F);
    check(!defined(ppP_H_UParam), efPMP_Model_FH_PH_UParam_P);
  } else if (m == pmFH_IHCurves_ParamU) {
    check(!defined(ppF_H_UParam), efPMP_Model_FH_IH_UParam_F);
    check(!defined(ppI_H_UParam), efPMP_Model_FH_IH_UParam_I);
  } else if (m == pmFH_IH_IUCurves) {
    check(!defined(ppI_U_HParam), efPMP_Model_FH_IH_IUCurves);
  } else if (m == pmFH_IUCurves) {
    // A pump without any curve cannot deliver water: it is not a valid model, whatever its kind.
    check(!defined(ppF_H_UParam), efPMP_Model_FH_IH_UParam_F);
    check(!defined(ppI_U_HParam), efPMP_Model_FH_IH_IUCurves);
  }
  // The bit is rewritten at each call, so a model that has become incomplete loses its validity.
  // CompleteParams reads it and therefore has to come after this check.
  SetBit(kPmpBitModelValid, rec.HasNoErrorOrWarning());
  return rec;
}

// Runs the checks in a fixed order and keeps the first finding: each step is skipped once rec is
// filled, so a warning met early hides an error further down. It can change the pump, since the
// curves group sorts families and updates the validity bit through VerifPumpModel.
tErrorRec TPump::VerifPump(int32_t aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec rec;
  // No group bit means all four groups. The no-header bit lies outside the mask, so 0x10000 alone
  // gives every group without the header, while 0x3000 gives only the general and detailed ones.
  int32_t groups = aOptions & 0xF000;
  if (groups == 0) groups = 0xF000;
  const bool g = (groups & kPmpVerifGeneral) != 0, d = (groups & kPmpVerifDetailed) != 0;
  const bool th = (groups & kPmpVerifThresholds) != 0, c = (groups & kPmpVerifCurves) != 0;
  if ((aOptions & kPmpVerifNoHeader) == 0 && Commercial) {
    rec = Commercial->VerifHeader();
    // A header finding ends the check here, before the curves are looked at, so the validity bit
    // keeps its earlier value.
    if (rec.NotEmpty()) return rec;
  }
  const std::string pGeneral = T("GeneralDataPage", toCapital);
  const std::string pDetailed = T("DetailedParameterPage", toCapital);
  auto set = [&rec](TErrorCode code, const std::string& page, const std::string& arg = {}) {
    rec.SetError(code, {}, arg);
    rec.EContext = page;
  };
  auto headArg = [](int i, bool nominalA) {
    static const char* keys[] = {"TheMinimumHead", "TheNominalHead", "TheMaximumHead"};
    return T(i == 1 && nominalA ? "ANnominalHead" : keys[i]) + ".";
  };
  const bool pcu = IntegrPCU == cvMPPT || IntegrPCU == cvDCDC;
  if (g && rec.IsEmpty()) {
    const double h[] = {Head_Min, Head_Nom, Head_Max};
    for (int i = 0; i < 3 && rec.IsEmpty(); ++i)
      if (h[i] < 1e-9) set(efPMP_HeadsNotDef, pGeneral, headArg(i, true));
  }
  // Missing nominal powers are a fault only when they are the given data; with flows specified or
  // powers taken from curves, CompleteParams works them out.
  if (g && rec.IsEmpty() && !isFlowNom_HSpecified() && !isPNom_HFromCurves()) {
    const double p[] = {PNom_HMin, PNom_HNom, PNom_HMax};
    for (int i = 0; i < 3 && rec.IsEmpty(); ++i)
      if (p[i] < 1e-9) set(efPMP_PNom_HNotDef, pGeneral, headArg(i, false));
  }
  if (d && rec.IsEmpty() && pcu && std::fabs(PMax_Abs) < 0.1) set(efPMP_PMax_NotDef, pDetailed, T("TheAbsMaxPower"));
  if (d && rec.IsEmpty() && pcu && std::fabs(UMax_Abs) < 1) set(efPMP_UMax_NotDef, pDetailed, T("TheAbsMaxVoltage"));
  if (d && rec.IsEmpty() && std::fabs(IMax_Abs) < 0.001) set(efPMP_IMax_NotDef, pDetailed, T("TheAbsMaxCurrent"));
  if (d && rec.IsEmpty() && (IntegrPCU == cvNone || IntegrPCU == cvDirect)) {
    if (std::fabs(UMin_Oper) < 1) set(efPMP_Umin_Oper, pDetailed, T("TheMinOperVoltAtPump"));
    else if (std::fabs(UNom_Oper) < 1) set(efPMP_UNom_Oper, pDetailed, T("TheNomOperVoltAtPump"));
    else if (std::fabs(UMax_Oper) < 1) set(efPMP_UMax_Oper, pDetailed, T("TheMaxOperVoltAtPump"));
  }
  if (d && rec.IsEmpty() && IntegrPCU == cvMPPT && std::fabs(UMin_Conv) < 1)
    set(efPMP_UMin_Conv, pDetailed, T("TheMinOperVoltAtPump"));
  if (d && rec.IsEmpty() && IntegrPCU == cvDCDC && std::fabs(UNom_Conv) < 1)
    set(efPMP_UNom_Conv, pDetailed, T("TheConvInputDCVoltage"));
  if (d && rec.IsEmpty() && IntegrPCU == cvMPPT && std::fabs(UMax_Conv) < 1)
    set(efPMP_UMax_Conv, pDetailed, T("TheMaxOperVoltAtPump"));
  // One percent of tolerance: with a maximum of 1000 W, a nominal power of 1005 W passes and 1020
  // W is reported.
  if (g && rec.IsEmpty() && PumpModel != pmHF_PFCurves_ParamU && PumpModel != pmHF_EFCurves_ParamU &&
      std::max({PNom_HMin, PNom_HNom, PNom_HMax}) > 1.01 * PMax_Abs)
    set(ewPMP_PNom_GT_PMaxAbs, T("GeneralOrDetailedPage", toCapital), "(" + ReStr(PMax_Abs, 0, 0) + " W).");
  // Looks for the highest power reached by the curves, which is on the x axis in family 1 and on
  // the y axis in families 5 and 6.
  if (d && rec.IsEmpty()) {
    double dMax = 0;
    auto raise = [&](int k, bool useX) {
      if (!HasFamily(k)) return;
      for (int i = 1; i <= NCurves[static_cast<size_t>(k - 1)]; ++i)
        if (const TProfile* p = GetCurveByOrd(k, i)) dMax = std::max(dMax, useX ? p->PointXMax() : p->PointYMax());
    };
    raise(1, true);
    raise(5, false);
    raise(6, false);
    if (dMax > 1.01 * PMax_Abs) set(ewPMP_PMaxAbs_LT_PCurve, pDetailed, "(" + ReStr(dMax, 0, 0) + " W).");
  }
  // The voltage order is checked on the converter's input side when one is built in, otherwise on
  // the pump's own operating range.
  const double vMin = pcu ? UMin_Conv : UMin_Oper, vNom = pcu ? UNom_Conv : UNom_Oper, vMax = pcu ? UMax_Conv : UMax_Oper;
  // An absolute maximum left at zero counts as not given and skips this comparison.
  if (d && rec.IsEmpty() && UMax_Abs > 1e-9 && std::max({vMin, vNom, vMax}) > UMax_Abs)
    set(efPMP_UOper_GT_UMaxAbs, pDetailed, "(" + ReStr(UMax_Abs, 0, 0) + " " + UName_V() + ")");
  if (d && rec.IsEmpty() && vMin > vMax) set(efPMP_UOperMin_GT_UOperMax, pDetailed);
  if (d && rec.IsEmpty() && (vMin > vNom || vNom > vMax)) set(efPMP_UNom_BW_UMinMax, pDetailed);
  // Heads are in bar, so the nominal head must stand about 1 m of water away from both limits.
  // With a minimum of 3.0, a nominal head of 3.05 fails because 3.1 exceeds it.
  if (g && rec.IsEmpty() && (Head_Min + 0.1 > Head_Nom || Head_Nom > Head_Max - 0.1))
    set(efPMP_HeadNom_BW_HMinMax, pGeneral);
  if (g && rec.IsEmpty() && PumpType == ptNone) set(efPMP_PumpTechnolNotDef, pGeneral);
  if (c && rec.IsEmpty()) {
    rec = VerifPumpModel(aOptions, aErrCodeBeg);
    if (rec.NotEmpty()) rec.EContext = T("CurvesDefinitionsPage", toCapital);
  }
  if (th && rec.IsEmpty() && IsI_UDefined(false) &&
      (PumpType == ptPosDisp || PumpType == ptPiston || PumpType == ptRotatingDispl || PumpType == ptProgrCavity)) {
    const double s[] = {IStart_HMin, IStart_HMed, IStart_HMax};
    for (int i = 0; i < 3 && rec.IsEmpty(); ++i)
      if (s[i] < 1e-9) set(ewPMP_IStart_HNotDef, T("ThresholdsPage", toCapital), headArg(i, false));
  }
  if (g && rec.IsEmpty() && MotorType == mtNone) set(ewPMP_MotorTypeNotDef, pGeneral);
  if (g && rec.IsEmpty() && PumpLayout == plNone) set(ewPMP_PumpLayoutNotDef, pGeneral);
  // Applies only to a current limit not marked as specified. With a default of 10 A, 9.8 A is
  // reported and 9.95 A passes; a default of zero or less gives no finding.
  if (d && rec.IsEmpty() && !isIMaxAbsSpecified() && std::fabs(IMax_Abs) > 0.1) {
    const double s = IMax_Default(2);
    if (s > 0 && IMax_Abs < 0.99 * s) {
      std::string arg = ReStr(s, 0, s < 20 ? 1 : 0) + " " + UName_A();
      if (IntegrPCU == cvNone && IsTriPhased()) arg += " " + T("Tri");
      set(ewPMP_IMax_TooLow, pDetailed, arg);
    }
  }
  // A warning waiting in the error list replaces the result only when the pump's own checks gave
  // neither error nor warning.
  if ((aOptions & kPmpVerifAddErr2) != 0 && rec.HasNoErrorOrWarning()) {
    const tErrorRec w = ErrorList.GetFirst(esWarning);
    if (w.NotEmpty()) {
      rec = tErrorRec::Assign(w);
      rec.EMessage = T("ErrorWhileReadingXX", {T("TheFile", toCapital | toColonAfter)}) + "\n" + rec.EMessage;
    }
  }
  return rec;
}

// Fills in whichever nominal quantity was not given, flows from powers or powers from flows. The
// powers read from curves come first because the flows below are computed from them; that step
// does not need a valid model, the rest does.
void TPump::CompleteParams() {
  if (isPNom_HFromCurves() && (PumpModel == pmHF_PFCurves_ParamU || PumpModel == pmHF_EFCurves_ParamU) &&
      NCurves[1] == 1 && GetCurveByOrd(6, 1) != nullptr) {
    if (Head_Min > 0.1) PNom_HMin = GetPNom_FromHNom(Head_Min);
    if (Head_Nom > 0.1) PNom_HNom = GetPNom_FromHNom(Head_Nom);
    if (Head_Max > 0.1) PNom_HMax = GetPNom_FromHNom(Head_Max);
  }
  if (!isModelValid()) return;
  // Powers taken from curves take precedence: the flows are then recomputed and overwritten even
  // if they are flagged as specified.
  if (!isFlowNom_HSpecified() || isPNom_HFromCurves()) {
    FlowR_HMin = FlowR_fromP_H(PNom_HMin, Head_Min, true);
    FlowR_HNom = FlowR_fromP_H(PNom_HNom, Head_Nom, true);
    FlowR_HMax = FlowR_fromP_H(PNom_HMax, Head_Max, true);
  } else {
    PNom_HMin = PElec_fromF_H(FlowR_HMin, Head_Min, true);
    PNom_HNom = PElec_fromF_H(FlowR_HNom, Head_Nom, true);
    PNom_HMax = PElec_fromF_H(FlowR_HMax, Head_Max, true);
  }
}

}  // namespace tarvik
