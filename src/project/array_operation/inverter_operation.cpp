// The grid inverter's hour: night, MPPT with its limits, fixed voltage and SolarEdge inputs, losses by cause and
// the warnings of the hour, and the grid-limit dispatch. Runs for every hour and unit: the only work beyond
// arithmetic is on the hour's characteristic, whose profiles are allocated once with the hour state.
#include "project/array_operation/inverter_operation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "project/array/mppt_limits.h"
#include "project/array_operation/array_iv.h"
#include "util/core/log.h"
#include "project/system/system.h"
#include "util/core/texts.h"
#include "util/tags/enum_codes.h"
#include "util/tags/tag_list.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// The power form of the characteristic (in increasing voltage already: not sorted again), no log.
constexpr int32_t kCompilePower =
    kPrfOptNoLog | kPrfOptMonotonyGuard | kPrfOptKeepNPtsEff | kPrfOptElimNullXY | kPrfOptElimDoubleX;

bool IsOn(double aArrayON) { return aArrayON >= 1e-9; }

// ---- The detailed trace of the hour (written only while DetailTrace is on) ----
constexpr const char* kNL = "\r\n";

std::string R(double x, uint8_t aDec = 2) { return ReStr(x, 0, aDec); }

std::string HourDate(const TDate& aDate) { return DateStr(aDate, "dd/mm/yy hh:nn"); }

std::string OperPointText(const TSubArrayHour& H) {
  return std::string(kNL) + "PArrayInv = " + R(H.PArrayInv, 1) + ", UArrayInv = " + R(H.UArrayInv, 2) +
         ", IArrayInv = " + R(H.IArrayInv, 3);
}

std::string CurveText(TSubArrayHour& H) { return H.CaractChI.DisplayStr(0, 1, 2, 1, 1); }

// Where the hour's characteristic came from.
std::string CurveSourceText(const TSubArrayHour& H) {
  if (H.IsCaractCHIFromML) return "CaractCHI from CalcuPMaxShadings = " + BoolStr(true);
  if (H.IsCaractCHIMixed) return "CaractCHI from CaractMixed = " + BoolStr(true);
  if (H.IsCaractCHIGlobEff) return "CaractCHI from GlobEff = " + BoolStr(true);
  return "CaractCHI from unknown = " + BoolStr(true);
}

void Trace(const std::string& aText, const char* aMethod, tLogType aLevel = ltDev) {
  WriteLogMsg(aText, "TSubArray", aMethod, aLevel);
}

}  // namespace

double InverterPNomEff(const TGridInverter* aInverter, double aInverterTemp, double aCosPhi, bool aForceActive,
                       bool aForceApparent) {
  if (aForceActive) aCosPhi = 1;
  if (aInverter == nullptr || !aInverter->Converter) return 0;
  double p = aInverter->Converter->PNomEffTemp(aInverterTemp);
  const bool apparent = aInverter->IsPNomAppPower() || aForceApparent;
  if (aInverter->HasPowerFactor() && apparent && !std::isnan(aCosPhi))
    p *= std::max(aCosPhi, aInverter->CosPhiMax(0));
  return p;
}

tErrorRec TInverterOperation::POutInverter(int32_t aNoInv, const TDate& aDate, double aGlobEff, double aGlobEff_Lss,
                                           double aTamb, double aTArray, double aEpsiMode) {
  H.IL_PMin = H.IL_PMax = H.IL_VMin = H.IL_VMax = H.IL_IMax = H.IL_Nigh = H.Aux_Lss = 0;
  H.Date = aDate;
  H.InverterUsedCurve = false;
  if (aGlobEff < M.GlobIncThresh) return POutInvNight();
  if (M.HasSystem) return POutInvDay(aNoInv, aDate, aGlobEff, aGlobEff_Lss, aTamb, aTArray, aEpsiMode);
  // Built only here: a record made before the two returns above would be made and dropped every hour.
  tErrorRec res;
  res.RValue = 0;
  return res;
}

tErrorRec TInverterOperation::POutInvNight() {
  tErrorRec res;
  const double loss = NightStep();
  res.RValue = loss != 0 ? -loss : 0.0;
  return res;
}

double TInverterOperation::NightStep() {
  H.OperMode = cmPMin;
  H.ArrayONInv = 0;
  H.IL_PMin = H.PArrayInv;
  const double nightLoss = M.Inverter != nullptr ? M.Inverter->Night_Loss : 0.0;
  if (nightLoss > 1e-9 && !M.TrfNightDisconnect) {
    H.IL_Nigh = nightLoss;
    if (M.UsesMultiMPPT && M.Inverter->NbMPPT > 0) H.IL_Nigh /= M.Inverter->NbMPPT;
    return H.IL_Nigh;
  }
  return 0.0;
}

void TInverterOperation::RefreshCurve(double aGlobEff, double aTArray) {
  H.InverterUsedCurve = true;
  TArrayIV(M, H).SetCaractChAfterArrayLosses(aGlobEff, aTArray, 1.0);
}

double TInverterOperation::LimitOnCurve(double aPArrayLim, double aGlobEff, double aTArray, int32_t aNMSActive) {
  const TConverter& cv = *M.Inverter->Converter;
  const double bp = M.BiPolarFactor;
  RefreshCurve(aGlobEff, aTArray);
  // The power curve is crossed once and then dropped: of its pieces only those the crossing reads are computed.
  TProfile& w = H.Work;
  w.CopyInst(&H.CaractChI);
  w.MultiplyYByX();
  (void)w.CompileDeferred(kCompilePower);
  const double pMax = w.NPtsEff > 0 ? w.PointYMax(1) : 0.0;
  if (aPArrayLim < pMax) {
    // The crossing above the maximum power point: the inverter moves toward the open circuit.
    int32_t no = 2, n = 0;
    const double u = w.InterpoleInv(aPArrayLim, 0.0001, no, n);
    if (n >= 2 && u > 1e-9) {
      H.PArrayInv = aPArrayLim;
      H.UArrayInv = u;
      H.IArrayInv = aPArrayLim / u;
    }
  }
  // Without a characteristic to move along (optimizers whose output curve cannot be drawn) or without a crossing,
  // the input is still limited, at the voltage it has: the inverter never takes more than its limit allows.
  if (H.PArrayInv > aPArrayLim) {
    H.PArrayInv = aPArrayLim;
    H.IArrayInv = H.UArrayInv > 1e-9 ? aPArrayLim / H.UArrayInv : 0.0;
  }
  return cv.POutBruteCh(aPArrayLim, H.PNomAC_InMPPT, aNMSActive, H.UArrayInv / bp, uiW);
}

tErrorRec TInverterOperation::POutInvDay(int32_t aNoInv, const TDate& aDate, double aGlobEff, double aGlobEff_Lss,
                                         double aTamb, double aTArray, double aEpsiMode) {
  (void)aGlobEff_Lss;
  (void)aTamb;
  tErrorRec res;
  res.RValue = 0;
  if (M.Inverter == nullptr || !M.Inverter->Converter) return res;
  const TGridInverter& inv = *M.Inverter;
  const TConverter& cv = *inv.Converter;
  const double bp = M.BiPolarFactor > 0 ? M.BiPolarFactor : 1;
  double pOut = 0;
  int32_t nMSActive = 0;
  tConvOperMode mode = cmNormal;
  double deltaV = 0;

  // the allowed power of the computed input. An input wired with a number of strings other than the two the
  // limits are set for still has its share: with none it would be clipped to nothing.
  double pEff = 0;
  if (M.IsHuawei) {
    pEff = H.PNomAC_MPPTLow;
  } else {
    pEff = AllowedPNomACOfInput(H.NStringChEff, H.NStrPerMPPTLow, H.PNomAC_MPPTLow, H.PNomAC_MPPTHigh);
    // Such an input is computed soundly with its share above, and it comes back every hour of the run: a
    // developer warning would stop a debug run at every hour, so the case is a line of the detailed trace.
    if (H.NStringChEff != H.NStrPerMPPTLow && H.NStringChEff != H.NStrPerMPPTLow + 1 && DetailTrace)
      WriteLogMsg("SubArray no " + std::to_string(M.NoSubArray) + "\nlNMPPTLow = " + std::to_string(H.NMPPTLow) +
                      ", lNStrPerMPPTLow = " + std::to_string(H.NStrPerMPPTLow) +
                      ", NStringChEff = " + std::to_string(H.NStringChEff),
                  "TSubArray", "POutInvDay", ltDev);
  }
  const double pThreshEff = cv.PNomConv > 1e-12 ? cv.PThresh * pEff / cv.PNomConv : 0.0;
  double clip = 0;
  if (DetailTrace)
    Trace("IN: " + HourDate(aDate) + kNL + "lNoSubArray = " + std::to_string(M.NoSubArray) +
              ", lNoInv = " + std::to_string(aNoInv) + ", NStringCH = " + std::to_string(M.NStringCh) +
              ", NStringChEff = " + std::to_string(H.NStringChEff) + kNL + "lNMPPTLow = " +
              std::to_string(H.NMPPTLow) + ", lNStrPerMPPT = " + std::to_string(H.NStrPerMPPTLow) + kNL +
              "PNomAC_InMPPT = " + R(H.PNomAC_InMPPT, 3) + ", PNomAC_MPPTLow = " + R(H.PNomAC_MPPTLow, 3) +
              ", PNomAC_MPPTHigh = " + R(H.PNomAC_MPPTHigh, 3) + ", lPNomEffMPPT = " + R(pEff, 3),
          "POutInvDay IN");

  if (cv.ModeOper == cvMPPT) {
    // limits of the hour.
    // An inverter that states neither a minimum MPP voltage above 1 V nor the voltage of its maximum power gives
    // no current to derive its limit from (0 A): it limits no current, where a limit of 0 A took the whole array
    // off the inverter and left its own consumption, a negative yearly energy, as the output.
    double iMaxIN = inv.IMaxInput(M.UsesMultiMPPT, M.UsesMainInput, false);
    if (!(iMaxIN > 0)) iMaxIN = std::numeric_limits<double>::infinity();
    const double iMaxGlob = M.UsesMultiMPPT ? iMaxIN : iMaxIN * inv.NbMPPT;
    if (H.CoupureJour && aDate.Day != H.DateCoupure.Day) H.CoupureJour = false;
    nMSActive = 1;
    if (M.IsMasterSlave)
      for (int32_t i = 1; i <= M.NInvSlave; ++i)
        if (H.PArrayInv > i * inv.MS_Thresh * pEff * 1000) ++nMSActive;
    clip = nMSActive * 1000 * pEff;
    if (std::abs(H.UArrayInv / bp - cv.VMPPMax) < 0.1) H.UArrayInv = cv.VMPPMax * bp;

    // the mode of the maximum power point.
    if (H.CoupureJour) {
      mode = cmPMax_Day;
      H.ArrayONInv = 0;
    } else if (H.PArrayInv < pThreshEff) {
      mode = cmPMin;
    } else if (H.UArrayInv / bp < cv.VMppMin) {
      mode = cmVMin;
    } else if (H.UArrayInv / bp > cv.VMPPMax) {
      mode = cmVMax;
    } else if (H.IArrayInv > iMaxGlob) {
      mode = cmIMax;
    }
    if (DetailTrace) {
      std::string t = "*** In  POutInverter,   " + HourDate(aDate) + ", NoInv = " + std::to_string(aNoInv) +
                      ", NbMPPT=" + std::to_string(inv.NbMPPT) + kNL + "lConvOperMode = " + ConvOperModeStr(mode) +
                      kNL + "GlobEff       = " + R(aGlobEff, 1) + kNL + "GlobEff_Lss   = " + R(aGlobEff_Lss, 1) +
                      kNL + "PArrMPPInv    = " + R(H.PArrMPPInv, 1) + kNL + "PArrayInv     = " + R(H.PArrayInv, 1) +
                      kNL + "UArrayInv     = " + R(H.UArrayInv, 2) + kNL + "IArrayInv     = " + R(H.IArrayInv, 3) +
                      kNL + "VOperModified = " + BoolStr(H.VOperModified) + kNL +
                      "UsesCaractCHI = " + BoolStr(H.UsesCaractCHI) + kNL + "PNomConv      = " + R(cv.PNomConv, 3) +
                      " kW  (this inverter, full, nominal)" + kNL + "PNomEffMPPT   = " + R(pEff, 3) +
                      " kW  (this inverter, with corr. temper. and CosPhi)" + kNL +
                      "PNomAC_InMPPT = " + R(H.PNomAC_InMPPT, 3) + kNL + "IMaxInput     = " + R(iMaxIN, 2);
      if (M.Systeme != nullptr && M.Systeme->UsesPowerLimGridNoPeakShaving())
        t += std::string(kNL) + "UsesPowerLimGridNoPeakShaving = " + BoolStr(true) + kNL +
             "PLimGrid     = " + R(M.Systeme->PLimGridEff(aDate), 3) + kNL +
             "CosPhi (Date[2]) = " + R(M.Systeme->CosPhi(aDate.Month), 3);
      Trace(t, "POutInvDay IN");
    }

    // output and overload.
    if (mode == cmNormal || mode == cmVMax || mode == cmVMin || mode == cmIMax) {
      H.ArrayONInv = 1;
      pOut = cv.POutBruteCh(H.PArrayInv, H.PNomAC_InMPPT, nMSActive, H.UArrayInv / bp, uiW);
      if (DetailTrace) {
        std::string t = "Apres SetCaractCh_DCConv:  UsesCaractCHI = " + BoolStr(H.UsesCaractCHI) + kNL +
                        "ConvOperMode = " + ConvOperModeStr(mode) + kNL + "PArrayInv = " + R(H.PArrayInv, 1) + kNL +
                        "UArrayInv = " + R(H.UArrayInv, 2) + kNL + "IArrayInv = " + R(H.IArrayInv, 3) + kNL +
                        "POutInv (Result) = " + R(pOut, 1) + kNL + "PNomEffMPPT = " + R(pEff, 3) + kNL +
                        "VmppMin = " + R(cv.VMppMin, 1) + kNL + "NMSActive = " + std::to_string(nMSActive) + kNL +
                        "BipolarFactor = " + R(bp, 0);
        if (H.UsesCaractCHI) t += std::string(kNL) + CurveSourceText(H) + kNL + CurveText(H);
        Trace(t, "POutInvDay A");
      }
      if (pOut > clip) {
        switch (cv.CompPMax) {
          case clLim: {
            const double pLim = cv.PInBruteCh(clip, H.PNomAC_InMPPT, nMSActive, H.UArrayInv / bp, uiW);
            const double p2 = LimitOnCurve(pLim, aGlobEff, aTArray, nMSActive);
            // The point is brought back to the limit exactly: the efficiency at the new voltage differs a little.
            H.IArrayInv = p2 == 0 ? 0.0 : H.IArrayInv * (1 - (p2 - clip) / p2);
            H.PArrayInv = H.IArrayInv * H.UArrayInv;
            mode = cmPMax;
            pOut = clip;
            if (H.UArrayInv / bp < cv.VMppMin) {
              RefreshCurve(aGlobEff, aTArray);
              H.UArrayInv = cv.VMppMin * bp;
              H.IArrayInv = H.CaractChI.Interpole(H.UArrayInv, 1);
              H.PArrayInv = H.IArrayInv * H.UArrayInv;
              pOut = cv.POutBruteCh(H.PArrayInv, H.PNomAC_InMPPT, nMSActive, H.UArrayInv / bp, uiW);
            }
            if (H.UArrayInv / bp > cv.VMPPMax) {
              mode = cmPMax_Cut;
              H.ArrayONInv = 0;
            }
            if (DetailTrace)
              Trace("Overload: IN: GlobEff = " + R(aGlobEff, 1) + kNL + "lClipping = " + R(clip, 1) + kNL +
                        "PArrayLim = " + R(pLim, 1) + OperPointText(H),
                    "POutInvDay New");
            break;
          }
          case clCut:
            mode = cmPMax_Cut;
            H.ArrayONInv = 0;
            break;
          case clCutToEvening:
            mode = cmPMax_Day;
            H.ArrayONInv = 0;
            H.CoupureJour = true;
            H.DateCoupure = aDate;
            break;
          default:
            break;
        }
      }
      // Distribution of the unit's strings over the inputs, and the current limit of one input.
      int32_t nStrPer = H.NStringChEff, nDiff = 0;
      double iLow = H.IArrayInv, iUp = 0;
      if (inv.NbMPPT > 1 && !M.UsesMultiMPPT && H.NStringChEff > 0) {
        nStrPer = H.NStringChEff / inv.NbMPPT;
        nDiff = H.NStringChEff % inv.NbMPPT;
        iLow = H.IArrayInv / H.NStringChEff * nStrPer;
        if (nDiff > 0) iUp = H.IArrayInv / H.NStringChEff * (nStrPer + 1);
      }
      if (DetailTrace)
        Trace(HourDate(aDate) + ", OperMode = " + ConvOperModeStr(mode) + ", IsMultiMPPT=" +
                  BoolStr(M.UsesMultiMPPT) + kNL + "lNMPPTDiff=" + std::to_string(nDiff) +
                  ", lNStrPerMPPT=" + std::to_string(nStrPer) + ", lIMPPTInUp=" + R(iUp, 3) +
                  ", lIMPPTInLow=" + R(iLow, 3) + ", IArrayInv=" + R(H.IArrayInv, 3),
              "POutInvDay B");
      if ((mode == cmNormal || mode == cmPMax || mode == cmIMax) && (iUp > iMaxIN || iLow > iMaxIN)) {
        if (mode != cmPMax) RefreshCurve(aGlobEff, aTArray);
        if (inv.NbMPPT == 1 || M.UsesMultiMPPT)
          H.IArrayInv = iMaxIN;
        else
          H.IArrayInv = nDiff * iMaxIN + (inv.NbMPPT - nDiff) * std::min(iLow, iMaxIN);
        H.UArrayInv = H.CaractChI.InterpoleInv(H.IArrayInv, 0.0001);
        H.PArrayInv = H.UArrayInv * H.IArrayInv;
        if (mode != cmPMax) mode = cmIMax;
        if (H.UArray > cv.VMPPMax * bp) H.ArrayONInv = 0;
        if (DetailTrace)
          Trace("Current limitation: lConvOperMode = " + ConvOperModeStr(mode) + OperPointText(H), "POutInvDay C");
      }
    }

    // the voltage window.
    if (mode == cmVMax || mode == cmVMin) {
      const double vlo = cv.VMppMin * bp, vhi = cv.VMPPMax * bp;
      deltaV = mode == cmVMax ? H.UArrayInv - vhi : vlo - H.UArrayInv;
      if (cv.CompVMax == clCut) {
        mode = mode == cmVMax ? cmVMax_Cut : cmVMin_Cut;
        H.ArrayONInv = 0;
      } else {
        if (H.VOperModified) {
          if (vlo > 1e-9 && std::abs(H.UArrayInv - vlo) / vlo < 0.02) H.UArrayInv = vlo;
        } else {
          H.UArrayInv = mode == cmVMax ? vhi : vlo;
        }
        H.ArrayONInv = 1;
        if (DetailTrace)
          Trace(HourDate(aDate) + " Before CaractICH" + kNL + "UArrayInv  = " + R(H.UArrayInv, 2) +
                    " V  Inverter limit VmppMin or VmppMax" + kNL + "IArrayInv  = " + R(H.IArrayInv, 3) +
                    " A  Not significant here" + kNL + "PArrayInv  = " + R(H.PArrayInv, 1) + kNL +
                    "PArrMPPInv = " + R(H.PArrMPPInv, 1),
                "POutInvDay C");
        RefreshCurve(aGlobEff, aTArray);
        H.IArrayInv = H.CaractChI.Interpole(H.UArrayInv, 1);
        H.PArrayInv = H.IArrayInv * H.UArrayInv;
        const bool negative = H.IArrayInv < 0;
        if (negative) {
          H.IArrayInv = 0;
          H.UArrayInv = H.CaractChI.InterpoleInv(0, 0.0001);
          H.PArrayInv = 0;
        }
        // A current below zero on the curve means a characteristic that does not reach the window's bound: worth
        // a line even without the detailed trace.
        if (DetailTrace || negative)
          Trace(HourDate(aDate) + " after recalcul IArrayInv from I/V curve" + kNL +
                    "CaractCHI after = SetCaractChAfterArrayLosses = " + CurveText(H) + OperPointText(H),
                "POutInvDay E");
        if (H.IArrayInv > iMaxGlob) {
          H.IArrayInv = iMaxGlob;
          H.UArrayInv = H.CaractChI.InterpoleInv(H.IArrayInv, 0.0001);
          H.PArrayInv = H.IArrayInv * H.UArrayInv;
          mode = cmIMax;
          if (DetailTrace) Trace(HourDate(aDate) + " after IArrayInv > lIMaxINGlob" + OperPointText(H), "POutInvDay F");
        }
        pOut = cv.POutBruteCh(H.PArrayInv, H.PNomAC_InMPPT, nMSActive, H.UArrayInv / bp, uiW);
        if (pOut > 1.001 * clip) {
          if (cv.CompPMax == clLim) {
            const double pLim = cv.PInBruteCh(clip, H.PNomAC_InMPPT, nMSActive, H.UArrayInv / bp, uiW);
            pOut = LimitOnCurve(pLim, aGlobEff, aTArray, nMSActive);
            if (H.UArrayInv < vlo || H.UArrayInv > vhi) H.ArrayONInv = 0;
          } else {
            H.ArrayONInv = 0;
          }
        }
        if (DetailTrace) Trace(HourDate(aDate) + " after Check overpower" + OperPointText(H), "POutInvDay G");
      }
    }
  } else if (M.IsSolarEdge) {
    // optimizers hold the inverter's input at its fixed voltage.
    if (aGlobEff < M.GlobIncThresh || H.PArrayInv < pThreshEff) mode = cmPMin;
    if (mode == cmNormal) {
      H.ArrayONInv = 1;
      H.UArrayInv = cv.VmppNom;
      H.IArrayInv = H.UArrayInv > 1e-9 ? H.PArrayInv / H.UArrayInv : 0.0;
      pOut = cv.POutBruteCh(H.PArrayInv, H.PNomAC_InMPPT, 0, H.UArrayInv / bp, uiW);
      if (DetailTrace)
        Trace(std::string("SolarEdge: normal calculation") + kNL + "PNom = " + R(cv.PNomConv, 3) + kNL +
                  "lPNomEffMPPT = " + R(pEff, 3) + kNL + "lPOutInv  = " + R(pOut, 1) + kNL +
                  "Effic calc = " + R(H.PArrayInv > 1e-9 ? pOut / H.PArrayInv : 0.0, 4) + kNL +
                  "EfficAtPMax = " + R(cv.EffAtPMax(), 4),
              "POutInvDay H");
    }
    if (pOut > 1000 * pEff) {
      pOut = 1000 * pEff;
      H.PArrayInv = cv.PInBruteCh(pOut, H.PNomAC_InMPPT, 0, H.UArrayInv / bp, uiW);
      H.IArrayInv = H.UArrayInv > 1e-9 ? H.PArrayInv / H.UArrayInv : 0.0;
      mode = cmPMax;
      if (DetailTrace)
        Trace(std::string("SolarEdge: after overload calculation") + kNL + "lPOutInv = " + R(pOut, 1) + kNL +
                  "Effic calc = " + R(H.PArrayInv > 1e-9 ? pOut / H.PArrayInv : 0.0, 4),
              "POutInvDay I");
    }
  } else {
    // fixed input voltage.
    if (H.CoupureJour && aDate.Day != H.DateCoupure.Day) H.CoupureJour = false;
    if (H.CoupureJour)
      mode = cmPMax_Cut;
    else if (H.PArrayInv < pThreshEff || aGlobEff < M.GlobIncThresh)
      mode = cmPMin;
    H.UArrayInv = cv.VmppNom;
    RefreshCurve(aGlobEff, aTArray);
    // Beyond the open circuit the extrapolated curve goes negative: no current, not a negative power.
    H.IArrayInv = std::max(H.CaractChI.Interpole(H.UArrayInv, 1), 0.0);
    H.PArrayInv = H.UArrayInv * H.IArrayInv;
    if (H.IArrayInv <= 0.001) {
      mode = cmVMin;
    } else {
      pOut = cv.POutBruteCh(H.PArrayInv, H.PNomAC_InMPPT, 0, H.UArrayInv / bp, uiW);
      if (pOut > 1000 * pEff)
        mode = cmPMax;
      else if (pOut <= 0)
        mode = cmPMin;
      else
        H.ArrayONInv = 1;
    }
  }

  // the final output.
  if (IsOn(H.ArrayONInv) && mode != cmNormal) {
    // A point within 0.2 % of the maximum power point counts as the maximum power point (only when there is one:
    // a zero maximum power has no relative difference).
    if (H.PArrMPPInv > 1e-9 && std::abs(H.PArrMPPInv - H.PArrayInv) / H.PArrMPPInv < 0.002 && mode != cmPMax)
      H.PArrayInv = H.PArrMPPInv;
    pOut = cv.POutBruteCh(H.PArrayInv, H.PNomAC_InMPPT, nMSActive, H.UArrayInv / bp, uiW);
  }
  if (!IsOn(H.ArrayONInv)) {
    pOut = H.PArrayInv = H.IArrayInv = H.UArrayInv = 0;
    if (aGlobEff > M.GlobIncThresh) {
      H.InverterUsedCurve = true;
      H.UArrayInv = TArrayIV(M, H).CaractVCh(aGlobEff, aTArray, 0, H.SpectrlCorr, 0, aEpsiMode);
    }
  }

  // the loss of the hour by its final mode.
  switch (mode) {
    case cmPMax: H.IL_PMax = H.PArrMPPInv - H.PArrayInv; break;
    case cmPMax_Cut:
    case cmPMax_Day: H.IL_PMax = H.PArrMPPInv; break;
    case cmVMax: H.IL_VMax = H.PArrMPPInv - H.PArrayInv; break;
    case cmVMax_Cut: H.IL_VMax = H.PArrMPPInv; break;
    case cmVMin: H.IL_VMin = H.PArrMPPInv - H.PArrayInv; break;
    case cmVMin_Cut: H.IL_VMin = H.PArrMPPInv; break;
    case cmIMax: H.IL_IMax = H.PArrMPPInv - H.PArrayInv; break;
    case cmPMin: H.IL_PMin = H.PArrMPPInv; break;
    default: break;
  }
  if (DetailTrace && (mode == cmPMax || mode == cmIMax)) {
    auto lossText = [&](double aLoss) {
      return R(aLoss / 1000, 3) + " kW  " + R(H.PArrMPPInv > 1e-9 ? 100 * aLoss / H.PArrMPPInv : 0.0, 2) + " %";
    };
    Trace(HourDate(aDate) + ",  NoSubArray = " + std::to_string(M.NoSubArray) + ", NoInv = " + std::to_string(aNoInv) +
              kNL + "After accum. IL_...  : lConvOperMode = " + ConvOperModeStr(mode) + kNL + "IL_PMax    = " +
              lossText(H.IL_PMax) + kNL + "IL_IMax    = " + lossText(H.IL_IMax) + kNL + "IL_VMin    = " +
              lossText(H.IL_VMin) + kNL + "ParrMPPInv = " + R(H.PArrMPPInv, 1) + kNL + "ParrayInv  = " +
              R(H.PArrayInv, 1) + kNL + "UarrayInv  = " + R(H.UArrayInv, 2) + kNL + "IarrayInv  = " +
              R(H.IArrayInv, 3),
          "POutInvDay J");
  }

  // auxiliary consumption.
  if (inv.NbMPPT > 0 && inv.Aux_Thresh / inv.NbMPPT < H.PArrMPPInv && inv.Aux_Loss > 1e-9 && cv.PNomConv > 1e-12)
    H.Aux_Lss = inv.Aux_Loss * H.PNomAC_InMPPT / cv.PNomConv;

  // warnings. The voltage warnings need a meaningful production: 4 % of the input's allowed power, both sides in
  // watts (a production compared with the kilowatt figure itself would pass for any array above a few watts).
  const bool significant = aGlobEff > 200 && H.PArrMPPInv > 0.04 * 1000 * pEff && deltaV > 1;
  auto gText = [&] { return ReStr(aGlobEff, 0, 0) + " " + TUnits::UName(uiW_m2); };
  auto sText = [&] {
    return M.NSubArrays > 1 ? ", " + T("SubArray", toCapital) + " #" + std::to_string(M.NoSubArray) : std::string();
  };
  auto vText = [&] { return ReStr(deltaV, 0, 0) + " " + TUnits::UName(uiV); };
  switch (mode) {
    case cmVMax:
      if (significant) res.SetError(ewSIM_VMppGTVmppMax, {}, gText(), sText(), vText(), T("OfTheInverter"));
      break;
    case cmVMax_Cut:
      if (significant) res.SetError(ewSIM_VMppGTVmppMaxCut, {}, gText(), sText(), vText(), T("OfTheInverter"));
      break;
    case cmVMin:
      if (significant) res.SetError(ewSIM_VMppLTVmppmin, {}, gText(), sText(), vText(), T("OfTheInverter"));
      break;
    case cmVMin_Cut:
      if (significant) res.SetError(ewSIM_VMppLTVmppminCut, {}, gText(), sText(), vText(), T("OfTheInverter"));
      break;
    case cmPMax_Cut:
      if (cv.CompPMax == clLim) res.SetError(ewSIM_POver_VMaxCut, {}, T("OfTheInverter"));
      break;
    case cmPMax_Day:
      if (aGlobEff < 750) res.SetError(ewSIM_PMaxDayOver, {}, gText());
      break;
    case cmPMin:
      if (aGlobEff > 150 && H.PArrayInv > 0.001)
        res.SetError(ewSIM_PmppLTPThresh, {}, gText(), sText(), ReStr(H.PArrayInv, 0, 0) + " " + TUnits::UName(uiW),
                     T("OfTheInverter"));
      break;
    default:
      break;
  }
  if (DetailTrace && res.HasErrorOrWarning())
    Trace("*** Error POutInverter,   " + HourDate(aDate) + kNL + res.EMessage, "POutInvDay Err", ltErr);
  H.OperMode = mode;
  res.RValue = pOut;
  return res;
}

tErrorRec TInverterOperation::DispatchEGrdLim(int32_t aNoInv, double aGlobEff, double aPArray, double aUArray,
                                              double aIArray, double aTamb, double aTArray, double aPNomLow,
                                              double aPNomHigh, const TDispatchTraceInfo& aTrace) {
  const double sP = H.PArrayInv, sU = H.UArrayInv, sI = H.IArrayInv;
  const double sPMin = H.IL_PMin, sPMax = H.IL_PMax, sVMin = H.IL_VMin, sVMax = H.IL_VMax, sIMax = H.IL_IMax;
  const double sNigh = H.IL_Nigh, sAux = H.Aux_Lss, sLow = H.PNomAC_MPPTLow, sHigh = H.PNomAC_MPPTHigh;
  const bool sLimited = H.GridLimited;
  const tConvOperMode sMode = H.OperMode;
  H.PArrayInv = aPArray;
  H.UArrayInv = aUArray;
  H.IArrayInv = aIArray;
  H.IL_PMax = 0;
  H.GridLimited = false;
  H.PNomAC_MPPTLow = aPNomLow;
  H.PNomAC_MPPTHigh = aPNomHigh;
  tErrorRec res = POutInvDay(aNoInv, H.Date, aGlobEff, aGlobEff, aTamb, aTArray, 1e-5);
  if (res.HasNoFatalError()) H.EGrdlim = std::max(sPMax - H.IL_PMax, 0.0);
  if (DetailTrace)
    Trace("SubArray #" + std::to_string(M.NoSubArray) + kNL + "InverterTemp = " + R(aTrace.InverterTemp, 1) +
              ", CosPhi = " + R(aTrace.CosPhi, 3) + ", PNomInvEff = " + R(aTrace.PNomInvEff, 3) + kNL +
              "PnomAC.MPPTLowA  = " + R(sLow, 3) + ", PnomAC.MPPTHighA = " + R(sHigh, 3) + " kVA" + kNL +
              "PnomAC_MPPTLow   = " + R(H.PNomAC_MPPTLow, 3) + ", PnomAC_MPPTHigh  = " + R(H.PNomAC_MPPTHigh, 3) +
              " kVA" + kNL + "ILPMaxA = " + R(sPMax / 1000, 3) + " kVA normal calculation with grid limit" + kNL +
              "ILPMax  = " + R(H.IL_PMax / 1000, 3) + " kVA without grid limitation" + kNL +
              "Difference:  EGrdLim = " + R(H.EGrdlim / 1000, 3),
          "DispatchEGrdLim");
  H.PArrayInv = sP;
  H.UArrayInv = sU;
  H.IArrayInv = sI;
  H.IL_PMin = sPMin;
  H.IL_PMax = sPMax;
  H.IL_VMin = sVMin;
  H.IL_VMax = sVMax;
  H.IL_IMax = sIMax;
  H.IL_Nigh = sNigh;
  H.Aux_Lss = sAux;
  H.PNomAC_MPPTLow = sLow;
  H.PNomAC_MPPTHigh = sHigh;
  H.GridLimited = sLimited;
  H.OperMode = sMode;
  return res;
}

}  // namespace tarvik
