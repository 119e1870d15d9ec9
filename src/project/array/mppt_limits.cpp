/*
 * Splits the AC power allotted to a sub-array between the inputs with q strings and those with q +
 * 1, and gives back the share of a single input. SetPNomAC_MPPTLowHigh chooses the split from the
 * grid limit and the sharing mode, and hands the grid-limited case without a sharing configuration
 * to SetPNomAC_MPPTLowHigh_NoPowerSharing. The resulting bLow and bHigh are what
 * AllowedPNomACOfInput takes as aLow and aHigh. No state is kept between calls; bLow is both input
 * and output.
 */
#include "project/array/mppt_limits.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/objects/obj_pv.h"
#include "util/core/log.h"
#include "util/tags/tag_list.h"
#include "util/text/number_format.h"

namespace tarvik {

void SetPNomAC_MPPTLowHigh(const TMPPTLimitsDef& d, double aPNomAC_InMPPT, bool aGridLimited, double aPNomInvEff,
                           double aPnomRatio, double& bLow, double& bHigh) {
  // The branches overwrite bLow, so its entry value is kept: l0 * n is the total to hand out when
  // orientations do not share, and l0 is the fallback when a split fails.
  const double l0 = bLow;
  const int32_t n = d.NInputs;
  const double limTot = l0 * n;
  const int32_t q = d.NStrLow;
  const int32_t nLow = d.NLow;
  const int32_t nHigh = n - nLow;
  const double x = aPNomAC_InMPPT;
  const double nb = std::max(d.NbMPPT, 1);
  const double conv = d.PNomConv;
  bHigh = l0;
  // Inputs that all carry the same strings take one limit; so do inputs without any string counted (no input
  // with the fewer strings, or none on it), whose share by strings below would divide by zero.
  if (nLow >= n || nLow <= 0 || q <= 0) {
    // With PNomConv = 100, x = 50 and an effective 95 kW, the cap is 47.5; a PNomConv near zero
    // leaves l0 instead of dividing by it.
    if (d.MultiMPPT)
      bLow = d.OrientSharing ? std::min(l0, aPNomInvEff / nb) : std::min(l0, conv > 1e-9 ? x * aPNomInvEff / conv : l0);
    else
      bLow = std::min(l0, aPNomInvEff);
    bHigh = bLow;
    return;
  }
  if (DetailTrace)
    WriteLogMsg("NoSubArray = " + std::to_string(d.NoSubArray) + ", aPNomInvEff = " + ReStrN(aPNomInvEff, 3) +
                    "\r\nPSharingInvId = " + std::to_string(d.PNomSharingConfigId) +
                    ", IsMultiMPPT = " + (d.MultiMPPT ? "True" : "False") +
                    ", IsGridLimited = " + (aGridLimited ? "True" : "False") +
                    "\r\nNStringCH = " + std::to_string(d.NStringCh) + ", NMPPT = " + std::to_string(n) +
                    ", lNMPPTLow = " + std::to_string(nLow) + ", lNMPPTHigh = " + std::to_string(nHigh) +
                    ", lNStrPerMPPTLow = " + std::to_string(q) + "\r\nlPNomAC_MPPTLowSub = " + ReStrN(l0, 3) +
                    ", PNomAC_MPPTLow = " + ReStrN(bLow, 3) + ", PNomAC_MPPTHigh = " + ReStrN(bHigh, 3),
                "TSubArray", "SetPNomAC_MPPTLowHigh", ltDev);
  if (aGridLimited) {
    if (d.MultiMPPT && d.OrientSharing) {
      // The two limits times their input counts add up to x * aPnomRatio * n. With one input of
      // each kind, q = 1 and x * aPnomRatio = 30, bLow is 60 / 3 = 20 and bHigh 60 / 1.5 = 40.
      bLow = x * aPnomRatio * n / (nLow + nHigh * (q + 1.0) / q);
      bHigh = x * aPnomRatio * n / (nHigh + nLow * static_cast<double>(q) / (q + 1));
    } else if (d.MultiMPPT && !d.SharingConfig()) {
      SetPNomAC_MPPTLowHigh_NoPowerSharing(d, limTot, aPNomInvEff, bLow, bHigh);
      // isfinite is needed beside the bound: a NaN compares false with <= and would pass as a
      // valid limit.
      if (!std::isfinite(bLow) || bLow <= 0.1) {
        // The array's full diagnostic text is built in the report folder, above this one: its object text
        // names it here.
        WriteLogMsg((d.Array != nullptr ? d.Array->DisplayStr() + ", " : std::string()) + "SubArray#" +
                        std::to_string(d.NoSubArray) + ": Error PNomAC_MPPTLow = " + ReStrN(bLow, 3) +
                        "\nReplaced by PNomAC_MPPTLow  = " + ReStrN(l0, 3),
                    "TSubArray", "SetPNomAC_MPPTLowHigh", ltErr);
        bLow = bHigh = l0;
      }
    } else if (d.MultiMPPT) {
      // The larger inputs take a full share of an inverter and the smaller ones the rest, which
      // turns negative once bHigh * nHigh exceeds limTot; the check after the branches catches
      // that.
      bHigh = aPNomInvEff / nb;
      bLow = (limTot - bHigh * nHigh) / nLow;
    } else {
      // t is the power per string. With l0 = 10, one input of each kind and q = 1 it is 20 / 3, so
      // 6.67 and 13.33; an inverter limit of 12 moves 1.33 to the smaller input, giving 8 and 12,
      // still 20 in total.
      const double t = l0 * (nHigh + nLow) / (static_cast<double>(nLow) * q + static_cast<double>(nHigh) * (q + 1));
      bHigh = (q + 1) * t;
      bLow = q * t;
      if (aPNomInvEff < bHigh) {
        bLow += (bHigh - aPNomInvEff) * nHigh / nLow;
        bHigh = aPNomInvEff;
      }
    }
    // Keeps the total at limTot: the smaller inputs get nothing and the larger ones divide all of
    // it.
    if (bLow < 0) {
      bLow = 0;
      bHigh = limTot / nHigh;
    }
  } else if (d.OrientSharing) {
    bLow = x * n / (nLow + nHigh * (q + 1.0) / q);
    bHigh = x * n / (nHigh + nLow * static_cast<double>(q) / (q + 1));
  } else if (!d.SharingConfig()) {
    const double p = d.MultiMPPT ? aPNomInvEff / nb : aPNomInvEff;
    bLow = std::min(bLow, p);
    bHigh = std::min(bHigh, p);
  }
  if (DetailTrace)
    WriteLogMsg("After blocking the PNomEff of individual MPPT inputs\r\nPNomAC_MPPTLow = " + ReStrN(bLow, 3) +
                    ", PNomAC_MPPTHigh = " + ReStrN(bHigh, 3),
                "TSubArray", "SetPNomAC_MPPT OUT", ltDev);
}

double AllowedPNomACOfInput(int32_t aNStrings, int32_t aNStrLow, double aLow, double aHigh) {
  if (aNStrings == aNStrLow) return aLow;
  if (aNStrings == aNStrLow + 1) return aHigh;
  if (std::fabs(aHigh - aLow) <= 1e-9 * std::max(std::fabs(aLow), std::fabs(aHigh))) return aLow;
  // With aNStrLow = 2, aLow = 20 and aHigh = 30, one string gets 10 and four strings get 30 * 4 /
  // 3 = 40.
  if (aNStrings < aNStrLow) return aLow * aNStrings / aNStrLow;
  return aHigh * aNStrings / (aNStrLow + 1);
}

void SetPNomAC_MPPTLowHigh_NoPowerSharing(const TMPPTLimitsDef& d, double aLimTot, double aPnomInv, double& bLow,
                                          double& bHigh) {
  const TMPPTConfigurations& c = d.Groups;
  const double s = std::max(d.NStringCh, 1);
  const double pLow = c.NStr1 * aLimTot / s, pHigh = c.NStr2 * aLimTot / s;
  double cc = pLow * c.NMPPT21 + pHigh * c.NMPPT22;
  double dd = pLow * c.NMPPT11 + pHigh * c.NMPPT12;
  // The excess of the second configuration's inverters is spread over those of the first. Two
  // single-string inputs on one inverter, two double-string inputs on the other and 60 kW give dd
  // = 20 and cc = 40; with aPnomInv = 35 they become 25 and 35, and the limits 12.5 and 17.5.
  if (aPnomInv < cc && c.NInv1 > 0) {
    dd += (cc - aPnomInv) * c.NInv2 / c.NInv1;
    cc = aPnomInv;
  }
  const double e = static_cast<double>(c.NStr1) * c.NMPPT11 + static_cast<double>(c.NStr2) * c.NMPPT12;
  const double g = static_cast<double>(c.NStr1) * c.NMPPT21 + static_cast<double>(c.NStr2) * c.NMPPT22;
  double h = c.NMPPT12 != 0 && e != 0 ? dd * c.NStr2 / e : 0;
  double l = g != 0 && c.NMPPT22 != 0 ? cc * c.NStr2 / g : 0;
  double m = e != 0 ? dd * c.NStr1 / e : 0;
  const double p1 = aPnomInv / std::max(d.NbMPPT, 1);
  if (h > p1 && c.NMPPT11 != 0) {
    m += (h - p1) * c.NMPPT12 / c.NMPPT11;
    h = p1;
  }
  if (l > p1) l = p1;
  bLow = m;
  bHigh = std::max(h, l);
}

}  // namespace tarvik
