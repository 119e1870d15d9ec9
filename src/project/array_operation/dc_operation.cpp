// Power optimizers and stand-alone or pumping DC converters, hour by hour.
#include "project/array_operation/dc_operation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "project/array_operation/array_iv.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/tags/tag_list.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {
// The power form of the characteristic (in increasing voltage already: not sorted again), no log.
constexpr int32_t kCompilePowerConv = kPrfOptNoLog | kPrfOptMonotonyGuard | kPrfOptKeepNPtsEff | kPrfOptElimDoubleX;
}  // namespace

// ---------------------------------------------------------------------------------------------------------
double TOptimizerOperation::POutOptimizer(int32_t aNStrings, double aGlobEff, double aTArray, double aPArray,
                                          double aVArrMPP, double aPOutOptMax, double& bVOptOper) {
  // The loss fields of the hour restart from zero on each call. The branches below write only the
  // losses that apply, and the Ampt string branch adds to IL_PMin and IL_PMax input by input.
  H.IL_PMin = H.IL_PMax = H.IL_VMin = H.IL_VMax = H.IL_IMax = 0;
  // Set before the guard, so a sub-array without a usable optimizer returns zero power at the
  // array's own maximum power voltage.
  bVOptOper = aVArrMPP;
  double p = 0;
  // The tests on the two counts also protect the later divisions by a, aNStrings and NOptSerie.
  if (M.Optimizer == nullptr || !M.Optimizer->Converter || M.OptimizerType == opNone ||
      M.OptimizerType == opLast || aNStrings <= 0 || M.NOptSerie <= 0)
    return p;
  const TConverter& oc = *M.Optimizer->Converter;
  const TConverter* ic = M.Inverter != nullptr ? M.Inverter->Converter.get() : nullptr;
  // Without an inverter the huge value makes each min() against vmppMax a no-op.
  const double vmppMax = ic != nullptr ? ic->VMPPMax : 1e9;
  // Number of optimizers in the sub-array: 10 in series on 4 strings give 40. POutBrute works on
  // one optimizer, so array power is divided by a before the call and the result multiplied by a
  // after it.
  const double a = static_cast<double>(M.NOptSerie) * aNStrings;

  // The strings are held at the inverter's nominal voltage whatever the array does. The optimizer
  // is therefore given the ratio of array voltage to that fixed voltage.
  if (M.OptimizerType == opSolarEdge) {
    bVOptOper = ic != nullptr ? ic->VmppNom : aVArrMPP;
    const double pMax = a * oc.PNomConv * 1000;
    p = bVOptOper > 1e-9 ? a * oc.POutBrute(aPArray / a, clNone, aVArrMPP / bVOptOper, 0) : 0.0;
    // Nothing comes out, so the whole array power is booked as the threshold loss. This return
    // also keeps the current test below from dividing by a zero voltage.
    if (p < 1e-9) {
      H.IL_PMin = aPArray;
      return p;
    }
    // The power limit comes before the current limit, so the two losses add up without overlap.
    // With p = 13000 W, pMax = 12600 W and 30 A allowed at 400 V, IL_PMax gets 400 W, then IL_IMax
    // gets 600 W and 12000 W remain.
    if (p > pMax) {
      H.IL_PMax = p - pMax;
      p = pMax;
    }
    // The strings are in parallel at the inverter: each carries at most one optimizer's output current.
    const double iMax = oc.IMaxAC * aNStrings;
    if (p / bVOptOper > iMax) {
      H.IL_IMax = p - iMax * bVOptOper;
      p = iMax * bVOptOper;
    }
    return p;
  }

  if (M.OptimizerType == opAmptStr) {
    int32_t total = 0;
    // The module counts per input are read from index 1, for at most three optimizers of a string.
    // total is the number of modules on their inputs; when it is zero the power loop does not run
    // and the result is 0.
    const int32_t nOpt = std::min(M.NOptSerie, int32_t{3});
    for (int32_t i = 1; i <= nOpt; ++i)
      total += M.OptIN_NModSerieA[static_cast<size_t>(i)] + M.OptIN_NModSerieB[static_cast<size_t>(i)];
    // Highest output voltage of a string: the limit of one optimizer at nominal power times the
    // number in series, but never above what the inverter accepts.
    const double vLim = std::min(M.NOptSerie * M.Optimizer->AmptV_VoltageLimit(oc.PNomConv * 1000, true), vmppMax);
    // Ratio of output to input voltage, held at 1 or below. An array at 1000 V with a limit of 800
    // V gives 0.8; the 0.7 stands in when there is no array voltage to divide by.
    double r = aVArrMPP > 1e-9 ? vLim / aVArrMPP : 0.7;
    r = std::min(r, 1.0);
    // From here 0 means that no voltage has been set. It stays 0 when ShdElecState is 1 or more,
    // and the tests on bVOptOper > 1 then skip the current limit.
    bVOptOper = 0;
    double pi = 0;
    const double halfNom = oc.PNomConv * 1000 / 2;
    for (int32_t i = 1; i <= nOpt && total > 0; ++i) {
      for (int32_t m : {M.OptIN_NModSerieA[static_cast<size_t>(i)], M.OptIN_NModSerieB[static_cast<size_t>(i)]}) {
        if (m <= 0) continue;
        // Power of one input in one string, shared by module count. For 10000 W on 2 strings, an
        // input with 12 of 20 modules receives 10000 x 0.6 / 2 = 3000 W.
        const double pin = aPArray * (static_cast<double>(m) / total) / aNStrings;
        // One input has half of the optimizer's threshold. Below it, the input is lost in all the
        // strings, while the other inputs go on.
        if (pin < 0.5 * oc.PThresh) {
          H.IL_PMin += pin * aNStrings;
          pi = 0;
          continue;
        }
        // One input is half an optimizer.
        pi = 0.5 * oc.POutBrute(2 * pin, clNone, r, 0);
        // Each input is clipped at half the nominal power by itself, so spare capacity on one
        // input does not help the other.
        if (pi > halfNom) {
          H.IL_PMax += (pi - halfNom) * aNStrings;
          pi = halfNom;
        }
        p += pi * aNStrings;
      }
    }
    if (M.ShdElecState < 1) bVOptOper = M.Optimizer->AmptV_VoltageLimit(pi, true) * M.NOptSerie;
    bVOptOper = std::min(bVOptOper, vmppMax);
    const double iOut = bVOptOper > 1 ? p / bVOptOper : 0.0;
    // The strings are in parallel, so the current allowed is IMaxAC per string. The loss is taken
    // from p before p is overwritten.
    if (bVOptOper > 1 && iOut > oc.IMaxAC * aNStrings) {
      H.IL_IMax = p - bVOptOper * oc.IMaxAC * aNStrings;
      p = bVOptOper * oc.IMaxAC * aNStrings;
    }
    if (DetailTrace)
      WriteLogMsg("Result for aNStrings = " + std::to_string(aNStrings) + "  aPArray   = " + ReStr(aPArray, 0, 1) +
                      "  PNomConv  = " + ReStr(oc.PNomConv, 0, 3) + "  Result    = " + ReStr(p, 0, 1) +
                      "  bVOptOper = " + ReStr(bVOptOper, 0, 1) + "  lIOutAMPT = " + ReStr(iOut, 0, 2) +
                      "  IL_PMin   = " + ReStr(H.IL_PMin, 0, 1) + "  IL_PMax   = " + ReStr(H.IL_PMax, 0, 1) +
                      "  IL_IMax   = " + ReStr(H.IL_IMax, 0, 1),
                  "POutOptimizer", "", ltDev);
    return p;
  }

  // Tigo, Ampt, Maxim, Huawei, Sungrow.
  const bool huawei = M.OptimizerType == opHuawei, sungrow = M.OptimizerType == opSungrow;
  // duty is the output voltage over the input voltage and boost its inverse. Huawei uses duty for
  // an efficiency factor; Sungrow passes boost to POutBrute.
  double duty = 1, boost = 1;
  if (huawei) {
    // The string voltage is contracted by the long-string ratio: 900 V with 0.8 becomes 720 V. A
    // result above the inverter's range is put just under its upper limit.
    bVOptOper = aVArrMPP * M.HWLongStringRatio;
    duty = M.HWLongStringRatio;
    if (bVOptOper > vmppMax) bVOptOper = 0.995 * vmppMax;
  }
  if (sungrow) {
    // The lower of the inverter's limit and the string's own limit applies, the latter only when
    // it is set. A string at 1200 V limited to 1000 V gets duty 0.833 and boost 1.2; a string
    // under the limit keeps its voltage.
    double v = vmppMax;
    if (M.SGMaxVoltagePerString > 0) v = std::min(v, M.SGMaxVoltagePerString);
    if (v < bVOptOper && bVOptOper > 1e-9) {
      duty = v / bVOptOper;
      boost = 1 / duty;
      bVOptOper = v;
      H.VOperModified = true;
    }
  }
  const double vSingle = bVOptOper / M.NOptSerie;
  // Sungrow optimizers limit the strings to what the inverter may take this hour.
  double pNomConv = oc.PNomConv;
  // aPOutOptMax is in kW for the whole sub-array, aPArray in W. With 50000 W available, 40 kW
  // allowed and 100 optimizers, each one is limited to 0.4 kW. The 1 % margin leaves the nominal
  // power in place when the limit hardly matters.
  if (sungrow && aPOutOptMax * 1000 < 0.99 * aPArray) pNomConv = aPOutOptMax / a;
  // The third argument of POutBrute changes meaning with the type: volts per optimizer for Huawei,
  // the voltage ratio for Sungrow, and a neutral 1 for the others, which use profile 1 instead of
  // 0.
  const double x = huawei ? vSingle : sungrow ? boost : 1.0;
  const int32_t profile = huawei || sungrow ? 0 : 1;
  p = a * oc.POutBrute(aPArray / a, clNone, x, profile);
  const double pBrute = p;
  // Taken before the duty-cycle factor, which is why the voltage formula further down multiplies
  // by fd separately. The floor of 0.1 W avoids a division by zero when the array gives nothing.
  const double eff = p / std::max(aPArray, 0.1);
  double fd = 1;
  if (huawei) {
    fd = oc.EffDutyCycle(duty);
    p *= fd;
  }
  if (DetailTrace)
    WriteLogMsg("aPArray     = " + ReStr(aPArray / a * 0.001, 0, 4) + " kW  for POutBrute\r\n" +
                    "POUtVBrute  = " + ReStr(pBrute, 0, 1) + "\r\n" + "Effic brute = " + ReStr(eff, 0, 4) +
                    "\r\n" + "aVArrMPP    = " + ReStr(aVArrMPP, 0, 1) + " V  before voltage reduction\r\n" +
                    "VmppMax     = " + ReStr(vmppMax, 0, 1) + " V  limite inverter input\r\n" +
                    "VOptOper    = " + ReStr(bVOptOper, 0, 1) + " V  after reduction\r\n" +
                    "lDutyCycle  = " + ReStr(duty, 0, 4) + "\r\n" + "EffDutyCycle= " + ReStr(fd, 0, 4),
                "TSubArray", "POutOptimizer A", ltTst);
  const double pMax = a * pNomConv * 1000;
  if (p >= a * oc.PThresh) {
    if (p > pMax) {
      H.IL_PMax = p - pMax;
      p = pMax;
    }
  } else {
    H.IL_PMin = aPArray;
  }
  // Output current of one string, to be compared with the limit of one optimizer because the
  // optimizers of a string carry the same current.
  const double iOper = bVOptOper > 1e-9 ? p / bVOptOper / aNStrings : 0.0;
  if (huawei && DetailTrace)
    WriteLogMsg("NModSerie      = " + std::to_string(M.NModSerie) + "\r\n" + "aPArray        = " +
                    ReStr(aPArray, 0, 1) + "\r\n" + "PoutOptimizer  = " + ReStr(p, 0, 1) + "\r\n" +
                    "bVOptOper      = " + ReStr(bVOptOper, 0, 1) + "\r\n" + "lIOper IN      = " +
                    ReStr(iOper, 0, 2) + "\r\n" + "IMaxAC         = " + ReStr(oc.IMaxAC, 0, 2),
                "TSubArray", "POutOptimizer B", ltDev);
  if ((huawei || sungrow) && bVOptOper > 1e-9 && iOper > oc.IMaxAC) {
    if (M.Module != nullptr) {
      // The strings move to the module voltage of the limited current; a current beyond the modules' short
      // circuit has no such voltage (the curve's reverse side), and the voltage stays.
      const double rr = huawei ? M.HWLongStringRatio : 1.0;
      // A contracted output carries more current than the modules do, so the modules see IMaxAC
      // times the ratio: a 20 A limit with 0.8 means 16 A in the module.
      const double vSingleNoContr = M.Module->CaractV(aGlobEff, aTArray, oc.IMaxAC * rr, 1.0, 1e-5);
      // Brings the module voltage back to the string's output side, less the conversion losses.
      // For 32 V, a ratio of 0.8, 25 modules, eff 0.98 and fd 1, the result is 627.2 V.
      const double v = vSingleNoContr * rr * M.NModSerie * eff * (huawei ? fd : 1.0);
      if (v > 1e-9) {
        bVOptOper = v;
        H.VOperModified = true;
      }
      if (DetailTrace)
        WriteLogMsg("HWLongStringRatio = " + ReStr(rr, 0, 4) + "\r\n" + "PVModule VMPP  = " +
                        ReStr(M.Module->Vmp, 0, 2) + "\r\n" + "lVOptSingle    = " + ReStr(vSingleNoContr, 0, 2) +
                        " V  no contraction\r\n" + "lVOptSingle    = " +
                        ReStr(M.NModSerie > 0 ? v / M.NModSerie : 0.0, 0, 2) + " V  after contraction\r\n" +
                        "Result=POutOpt = " + ReStr(bVOptOper, 0, 1),
                    "TSubArray", "POutOptimizer C", ltDev);
    }
    const double pOper = p;
    // The current loss is computed first, while p still holds the power before this limit, and at
    // the voltage that may just have been moved.
    H.IL_IMax = p - bVOptOper * oc.IMaxAC * aNStrings;
    p = bVOptOper * oc.IMaxAC * aNStrings;
    if (DetailTrace)
      WriteLogMsg("lPOper         = " + ReStr(pOper, 0, 1) + "\r\n" + "IL_IMax        = " + ReStr(H.IL_IMax, 0, 1) +
                      "\r\n" + "Result         = " + ReStr(p, 0, 1) + " W  after loss Il_PMax",
                  "TSubArray", "POutOptimizer D", ltDev);
  }
  if (DetailTrace)
    WriteLogMsg("NConv = " + ReStr(a, 0, 0) + ", aNStrings = " + std::to_string(aNStrings) +
                    ", NoProfil=" + std::to_string(profile) + "\r\n" + "aPArray = " + ReStr(aPArray, 0, 1) +
                    "\r\n" + "bVOptOper=" + ReStr(bVOptOper, 0, 1) + "\r\n" + "Result  = " + ReStr(p, 0, 1) +
                    "\r\n" + "PNomOpt = " + ReStr(pNomConv * 1000, 0, 1) + " W  (max. PNom per optimizer)\r\n" +
                    "IL_PMax = " + ReStr(H.IL_PMax, 0, 1) + "\r\n" + "IL_IMax = " + ReStr(H.IL_IMax, 0, 1) +
                    "\r\n" + "Effic   = " + ReStr(eff, 0, 4),
                "TSubArray", "POutOptimizer", ltDev);
  return p;
}

// Finds the part of the optimizers' overload loss that is due to the grid limit. It runs
// POutOptimizer a second time with the unlimited nominal powers, keeps the drop in IL_PMax as
// EGrdlim, then puts the hour's losses and limits back.
tErrorRec TOptimizerOperation::DispatchEGrdLimOpt(int32_t aNStrings, double aPArray, double aVArrMPP,
                                                  double aPOutOptMaxNoLim, double aPNomLow, double aPNomHigh,
                                                  double aInverterTemp, double aCosPhi, double aPNomInvEff) {
  tErrorRec res;
  if (!UsesOptimizerOverload() || !H.GridLimited || !M.HasSystem) return res;
  // POutOptimizer clears and rewrites these fields, so the results of the limited run must be
  // saved before the second run.
  const double sPMin = H.IL_PMin, sPMax = H.IL_PMax, sVMin = H.IL_VMin, sVMax = H.IL_VMax, sIMax = H.IL_IMax;
  const double sLow = H.PNomAC_MPPTLow, sHigh = H.PNomAC_MPPTHigh;
  H.IL_PMax = 0;
  H.GridLimited = false;
  H.PNomAC_MPPTLow = aPNomLow;
  H.PNomAC_MPPTHigh = aPNomHigh;
  // Receives the voltage of the second run and is dropped, so the caller's operating voltage is
  // not disturbed.
  double v = 0;
  (void)POutOptimizer(aNStrings, 0, 0, aPArray, aVArrMPP, aPOutOptMaxNoLim, v);
  // A loss of 5000 W with the limit and 1200 W without it gives 3800 W for the grid. The floor
  // keeps the share from going negative.
  H.EGrdlim = std::max(sPMax - H.IL_PMax, 0.0);
  if (DetailTrace)
    WriteLogMsg("InverterTemp = " + ReStr(aInverterTemp, 0, 1) + ", CosPhi = " + ReStr(aCosPhi, 0, 3) +
                    ", PNomInvEff = " + ReStr(aPNomInvEff, 0, 2) + "\r\n" + "lPnomAC_MPPTLowA = " + ReStr(sLow, 0, 2) +
                    ", lPnomAC_MPPTHighA = " + ReStr(sHigh, 0, 2) + "\r\n" + "PnomAC_MPPTLow   = " +
                    ReStr(aPNomLow, 0, 2) + ", PnomAC_MPPTHigh   = " + ReStr(aPNomHigh, 0, 2) +
                    ", PnomAC_Eff  = " + ReStr(aPOutOptMaxNoLim, 0, 2) + "\r\n" + "ILPMaxA = " +
                    ReStr(sPMax * 0.001, 0, 3) + " kVA with lim." + ", ILPMax  = " + ReStr(H.IL_PMax * 0.001, 0, 3) +
                    " kVA without grid limitation\r\n" + "Difference:  EGrdLim = " + ReStr(H.EGrdlim * 0.001, 0, 3) +
                    " kVA",
                "TSubArray", "DispatchEGrdLimOpt", ltDev);
  // IL_PMax returns to its value with the limit, so it still contains the power reported in
  // EGrdlim; adding the two would count that power twice.
  H.IL_PMin = sPMin;
  H.IL_PMax = sPMax;
  H.IL_VMin = sVMin;
  H.IL_VMax = sVMax;
  H.IL_IMax = sIMax;
  H.PNomAC_MPPTLow = sLow;
  H.PNomAC_MPPTHigh = sHigh;
  H.GridLimited = true;
  return res;
}

// ---------------------------------------------------------------------------------------------------------
void TConverterOperation::RefreshCurve(double aGlobEff, double aTArray) {
  // POutConverter may come here twice in an hour, after clipping and again after raising the
  // voltage. The rescaling is done once per hour, so a further call must not apply the losses
  // again.
  TArrayIV(M, H).SetCaractChAfterArrayLosses(aGlobEff, aTArray, 1.0);
}

// Starts from the array's operating point in PArrayInv, UArrayInv and IArrayInv, picks an
// operating mode, and moves that point when a limit applies. It then splits the available power
// into losses and returns the output power (W) in RValue, with a warning where one is due.
tErrorRec TConverterOperation::POutConverter(int32_t aNConvert, int32_t aNConvSerie, double aGlobEff,
                                             double aTArray) {
  tErrorRec res;
  H.PInAvail = 0;
  double pOut = 0;
  tConvOperMode mode = cmNormal;
  double deltaV = 0, voc = 0;
  if (M.Controller == nullptr) return res;
  const TConverter& cv = *M.Controller;
  // Counts of zero or less are taken as one, which keeps the divisions by n valid. Converters in
  // parallel multiply power and thresholds; those in series multiply voltages, so a 100 V minimum
  // becomes 200 V for two.
  const double n = std::max(aNConvert, int32_t{1}), s = std::max(aNConvSerie, int32_t{1});
  const double vlo = cv.VMppMin * s, vhi = cv.VMPPMax * s;
  const double pNom = n * cv.PNomConv * 1000;
  // Off unless a branch below finds a working point. Whatever leaves it at 0 ends in the
  // open-circuit block after the mode tests.
  H.ArrayON = 0;

  if (cv.ModeOper == cvMPPT) {
    // Available power is fixed before the point is moved, since the losses are measured against
    // it. The threshold is tested first, so a weak hour counts as cmPMin even when its voltage is
    // also out of range.
    H.PInAvail = H.PArrayInv;
    if (H.PArrayInv < cv.PThresh * n)
      mode = cmPMin;
    else if (H.UArrayInv < vlo)
      mode = cmVMin;
    else if (H.UArrayInv > vhi)
      mode = cmVMax;
    // An array under the voltage window may still exceed the nominal power, so it passes the power
    // test too. If that test changes the mode, the voltage correction further down is skipped.
    if (mode == cmNormal || mode == cmVMin) {
      H.ArrayON = 1;
      pOut = n * cv.POutBrute(H.PArrayInv / n, clNone, 0, 0);
      if (pOut > pNom) {
        if (cv.CompPMax == clLim) {
          // Input power at which the converters just reach nominal output: at 95 % efficiency,
          // 5000 W out needs about 5263 W in.
          const double pl = n * cv.PInBrute(cv.PNomConv * 1000, clLim, 0, 0);
          RefreshCurve(aGlobEff, aTArray);
          TProfile& w = H.Work;
          // SetProduit turns the curve into power against voltage, so it works on a copy;
          // CaractChI must remain a current curve for the interpolations that follow.
          w.CopyInst(&H.CaractChI);
          w.SetProduit(kCompilePowerConv);
          if (w.NPtsEff > 0 && pl < w.PointYMax(1)) {
            // A power below the maximum is met twice, once on each side of the peak. The index 2
            // refers to the second crossing, at the higher voltage, and the point moves only if
            // both were found.
            int32_t no = 2, cnt = 0;
            const double u = w.InterpoleInv(pl, 0.0001, no, cnt);
            if (cnt >= 2 && u > 1e-9) {
              H.PArrayInv = pl;
              H.UArrayInv = u;
              H.IArrayInv = pl / u;
            }
          }
          pOut = n * cv.POutBrute(pl / n, clLim, 0, 0);
          mode = cmPMax;
          // The clipped point may still lie under the window. It is then raised to the lower edge,
          // and current, input power and output are recomputed from the curve in that order.
          if (H.UArrayInv < vlo) {
            H.UArrayInv = vlo;
            RefreshCurve(aGlobEff, aTArray);
            H.IArrayInv = H.CaractChI.Interpole(H.UArrayInv, 1);
            H.PArrayInv = H.UArrayInv * H.IArrayInv;
            pOut = n * cv.POutBrute(H.PArrayInv / n, clLim, 0, 0);
          }
          // Shedding power moves the point to a higher voltage, which can leave the window at the
          // top; the array is then disconnected.
          if (H.UArrayInv > vhi) H.ArrayON = 0;
        } else if (cv.CompPMax == clCut) {
          pOut = 0;
          mode = cmPMax_Cut;
          H.ArrayON = 0;
        }
      }
    }
    if (mode == cmVMax || mode == cmVMin) {
      // Distance outside the window, needed for the message. It must be taken before UArrayInv is
      // moved to the edge.
      deltaV = mode == cmVMax ? H.UArrayInv - vhi : vlo - H.UArrayInv;
      // CompVMax decides for both ends of the window: disconnect, or hold the array at the nearest
      // edge and read its current there.
      if (cv.CompVMax == clCut) {
        mode = mode == cmVMax ? cmVMax_Cut : cmVMin_Cut;
        H.ArrayON = 0;
      } else {
        H.UArrayInv = mode == cmVMax ? vhi : vlo;
        if (H.UArrayInv > 0) {
          H.ArrayON = 1;
          RefreshCurve(aGlobEff, aTArray);
          H.IArrayInv = H.CaractChI.Interpole(H.UArrayInv, 1);
          pOut = n * cv.POutBrute(H.IArrayInv * H.UArrayInv / n, clNone, 0, 0);
        }
      }
      H.PArrayInv = H.IArrayInv * H.UArrayInv;
    }
  } else if (cv.ModeOper == cvDCDC && aGlobEff > M.GlobIncThresh) {
    H.PInAvail = H.PArrayInv;
    if (H.PArrayInv < cv.PThresh * n) {
      mode = cmPMin;
    } else {
      // A DC-DC converter fixes the array voltage, so current and power are read from the curve.
      // PInAvail is then replaced by this power, and the losses below are counted from it rather
      // than from the maximum power point.
      H.UArrayInv = cv.VmppNom * s;
      RefreshCurve(aGlobEff, aTArray);
      H.IArrayInv = H.CaractChI.Interpole(H.UArrayInv, 1);
      H.PArrayInv = H.IArrayInv * H.UArrayInv;
      H.PInAvail = H.PArrayInv;
      // Practically no current means that the fixed voltage is at or above the open-circuit
      // voltage, which is looked up for the message.
      if (H.IArrayInv <= 0.001) {
        voc = H.CaractChI.InterpoleInv(0, 0.0001);
        mode = cmVMin;
      } else {
        pOut = n * cv.POutBrute(H.PInAvail / n, clNone, 0, 0);
        if (pOut <= cv.PThresh * n) {
          mode = cmPMin;
        } else if (pOut < pNom) {
          H.ArrayON = 1;
        } else if (cv.CompPMax == clLim) {
          if (H.UArrayInv > 1e-9) H.IArrayInv = pNom / H.UArrayInv;
          H.ArrayON = 1;
          pOut = pNom;
          mode = cmPMax;
        } else if (cv.CompPMax == clCut) {
          mode = cmPMax_Cut;
        }
      }
      H.PArrayInv = H.IArrayInv * H.UArrayInv;
    }
  } else if (cv.ModeOper == cvNone) {
    // The run still continues to the open-circuit block and returns zero power. The test on
    // ErrCode below keeps this error from being replaced by a warning.
    res.SetError(efSIM_ConverterBadDef);
  }

  if (H.ArrayON == 0) {
    pOut = 0;
    H.IArrayInv = 0;
    // A disconnected array sits at its open-circuit voltage, found as the voltage at zero current;
    // under the irradiance threshold it is taken as 0.
    H.UArrayInv = aGlobEff >= M.GlobIncThresh
                      ? TArrayIV(M, H).CaractVCh(aGlobEff, aTArray, 0, H.SpectrlCorr, 0, 1e-5)
                      : 0.0;
  }
  H.IL_Oper = H.IL_PMin = H.IL_PMax = H.IL_VMin = H.IL_VMax = 0;
  switch (mode) {
    case cmPMax: H.IL_PMax = H.PInAvail - H.PArrayInv; break;
    case cmPMax_Cut: H.IL_PMax = H.PInAvail; break;
    case cmVMax: H.IL_VMax = H.PInAvail - H.PArrayInv; break;
    case cmVMin: H.IL_VMin = H.PInAvail - H.PArrayInv; break;
    case cmPMin: H.IL_PMin = H.PInAvail; break;
    default: break;
  }
  // The remainder is the conversion loss, so the losses and the output add up to PInAvail. With
  // 6000 W available, 5263 W taken and 5000 W out, IL_PMax is 737 W and IL_Oper 263 W.
  H.IL_Oper = H.PInAvail - H.IL_PMax - H.IL_PMin - H.IL_VMin - H.IL_VMax - pOut;
  H.OperMode = mode;
  // The converters in parallel are the sub-array's inverters in a stand-alone system.
  if (DetailTrace)
    WriteLogMsg("NInverter = " + std::to_string(aNConvert) + ", PinAvail = " + ReStr(H.PInAvail, 0, 1) +
                    ", POutConv = " + ReStr(pOut, 0, 1) + ", IL_Oper = " + ReStr(H.IL_Oper, 0, 1) +
                    ", IL_PMax = " + ReStr(H.IL_PMax, 0, 1),
                "TSubArray", "POutConverter", ltDev);

  if (res.ErrCode == ecNone) {
    // Keeps voltage warnings away from weak hours. With a threshold of 20 W and two converters,
    // the maximum power must exceed 400 W.
    const bool significant = aGlobEff > 200 && H.PArrMPPInv > 10 * n * cv.PThresh;
    auto gText = [&] { return ReStr(aGlobEff, 0, 0) + " " + TUnits::UName(uiW_m2); };
    auto sText = [&] {
      return M.NSubArrays > 1 ? ", " + T("SubArray", toCapital) + " #" + std::to_string(M.NoSubArray)
                              : std::string();
    };
    auto vText = [&](double v) { return ReStr(v, 0, 0) + " " + TUnits::UName(uiV); };
    switch (mode) {
      case cmVMin:
        if (significant && cv.ModeOper == cvMPPT)
          res.SetError(ewSIM_VMppLTVmppmin, {}, gText(), sText(), vText(deltaV), T("OfTheConverter"));
        else if (significant && cv.ModeOper == cvDCDC)
          res.SetError(ewSIM_VocXXLTDCDCOperVoltage, {}, gText(), sText(), vText(voc), vText(vlo));
        break;
      case cmVMax:
        if (significant) res.SetError(ewSIM_VMppGTVmppMax, {}, gText(), sText(), vText(deltaV), T("OfTheConverter"));
        break;
      case cmVMax_Cut:
        if (significant)
          res.SetError(ewSIM_VMppGTVmppMaxCut, {}, gText(), sText(), vText(deltaV), T("OfTheConverter"));
        break;
      case cmVMin_Cut:
        if (significant)
          res.SetError(ewSIM_VMppLTVmppminCut, {}, gText(), sText(), vText(deltaV), T("OfTheConverter"));
        break;
      // Uses an irradiance test of its own, since significant asks for a power far above the
      // threshold.
      case cmPMin:
        if (aGlobEff > 150)
          res.SetError(ewSIM_PmppLTPThresh, {}, gText(), sText(), ReStr(H.PArrayInv, 0, 0) + " " + TUnits::UName(uiW),
                       T("OfTheConverter"));
        break;
      default:
        break;
    }
  }
  res.RValue = pOut;
  return res;
}

// Lower end of a voltage window from a weak, hot array: 90 % of its maximum power voltage, rounded
// down to 10 V, so 437 V gives 390 V. PMaxChamp overwrites the hour's PChMax, VChMax and IChMax.
double TConverterOperation::VMppMin_FromArray() {
  if (M.Module == nullptr || !M.Module->IsValidModel()) return 0;
  TArrayIV(M, H).PMaxChamp(50, 60, 1, 1e-5, true);
  return 10 * std::floor(H.VChMax * 0.9 / 10);
}

// Upper end from a strong, cold array: 105 % of the voltage, moved up to the next 10 V, so 612 V
// gives 650 V. It also overwrites the hour's maximum power point.
double TConverterOperation::VmppMax_FromArray() {
  if (M.Module == nullptr || !M.Module->IsValidModel()) return 0;
  TArrayIV(M, H).PMaxChamp(1000, 0, 1, 1e-5, true);
  return (std::floor(H.VChMax * 1.05 / 10) + 1) * 10;
}

// Without hours or a module the answer is the middle of the window, 520 V for 390 and 650 V.
// Otherwise the optimisation over the given hours decides, but both window calls have already
// changed the hour's fields.
double TConverterOperation::VDCOperNom_FromArray(std::span<const TFixedVoltageHour> aHours) {
  const double v = (VMppMin_FromArray() + VmppMax_FromArray()) / 2;
  if (aHours.empty() || M.Module == nullptr) return v;
  TFixedVoltageOptimisation f;
  f.NPSerie = M.NModSerie;
  f.NPParall = M.NStringCh;
  // The wiring resistance is kept in milliohms and handed over in ohms.
  f.WireRes = M.RSCablageCh / 1000;
  f.VDiode = M.VDiodeSerie;
  f.Calculate(*M.Module, aHours);
  return f.ValueVMax[3];
}

}  // namespace tarvik
