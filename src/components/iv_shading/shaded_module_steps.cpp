// The shaded-module dialog's curves and loss split (see shaded_module_steps.h).
#include "components/iv_shading/shaded_module_steps.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "util/core/log.h"

namespace tarvik {

namespace {

// Turns the shaded-corner count of a sub-module into the index of its state curve, clamped so that
// a count outside the table picks its first or last level. The curve stays with aShd and is shared
// by every sub-module in the same state, so callers copy it before use and skip a null one.
const TProfile* ShdStateCurve(TPVModuleShd& aShd, const TShdModuleView& aModule, int32_t aSubMod) {
  const int32_t s = std::clamp<int32_t>(aModule.NCornerShaded(aSubMod), 0, TPVModuleShd::kNShdLevels - 1);
  return aShd.ShdSubModuleProfile(s);
}

}  // namespace

bool ShdTwinPairs(tSubModLayout aLayout) {
  return aLayout == slTwinHalfCells || aLayout == slTwinThrdCells5 || aLayout == slTwinThrdCells6;
}

tErrorRec SubModuleStatesSum(TPVModuleShd& aShd, const TShdModuleView& aModule, int32_t aNSub, TProfile& bSum,
                             const TShdStepFn& aStep) {
  tErrorRec res;
  bSum.RAZTableC(0);
  for (int32_t i = 1; i <= aNSub; ++i) {
    const TProfile* state = ShdStateCurve(aShd, aModule, i);
    if (state == nullptr) continue;
    TProfile add(1, 0);
    add.CopyInst(state);
    res.KeepFirstError(aShd.AddSerie(&add, &bSum, 1, kShdDlgNPtsIV, 0));
    // The last flag follows the index, not the number of curves added: a sub-module skipped for
    // want of a curve makes no step.
    if (aStep) aStep(i, bSum, i == aNSub);
  }
  return res;
}

tErrorRec TwinHalfCellsSum(TPVModuleShd& aShd, const TShdModuleView& aModule, int32_t aNDiode, TProfile& bSum,
                           const TShdStepFn& aHalfStep, const TShdStepFn& aStep) {
  tErrorRec res;
  for (int32_t i = 1; i <= aNDiode; ++i) {
    const TProfile* first = ShdStateCurve(aShd, aModule, i);
    const TProfile* second = ShdStateCurve(aShd, aModule, i + aNDiode);
    if (first == nullptr || second == nullptr) continue;
    TProfile p(1, 0), other(1, 0);
    p.CopyInst(first);
    other.CopyInst(second);
    // The trim works on the copy; on the shared state curve it would also change later sub-modules
    // in the same state. Only the first half is trimmed, and the trimmed curve serves both the
    // half step and the pair.
    p.ElimBegUntilX(-0.1, 0);
    if (aHalfStep) {
      // The half step is built on a scratch copy of the sum, because bSum must take the whole pair
      // below and not the first half as well.
      TProfile q(1, 0);
      q.CopyInst(&bSum);
      res.KeepFirstError(aShd.AddSerie(&p, &q, 1, kShdDlgNPtsIV, 0));
      aHalfStep(i, q, i == aNDiode);
    }
    // The pair: the first half as a one-element sum, the second added in parallel, then their one bypass diode.
    TProfile pair(1, 0);
    res.KeepFirstError(aShd.AddSerie(&p, &pair, 1, kShdDlgNPtsIV, 0));
    res.KeepFirstError(aShd.AddParall(&other, &pair, 2, 1, 1, kShdDlgNPtsIV, 0));
    res.KeepFirstError(aShd.SetDiodePrf(&pair));
    res.KeepFirstError(aShd.AddSerie(&pair, &bSum, 1, kShdDlgNPtsIV, 0));
    if (aStep) aStep(i, bSum, i == aNDiode);
  }
  return res;
}

// Whole division, with aNPar below 1 counted as 1. For 3 modules on 4 strings, 3 / 4 gives 0,
// raised to 1: strings 1 to 3 get one module each and the fourth finds none.
int32_t OptimizerStringModules(int32_t aNModules, int32_t aNPar) {
  return std::max<int32_t>(1, aNModules / std::max<int32_t>(aNPar, 1));
}

tErrorRec OptimizerInputSum(TPVModuleShd& aShd, const std::vector<const TShdModuleView*>& aModules, int32_t aNPar,
                            TProfile& bInput, const TShdStepFn& aStep) {
  tErrorRec res;
  bInput.RAZTableC(0);
  const int32_t n = static_cast<int32_t>(aModules.size());
  const int32_t nDiode = std::max<int32_t>(aShd.NDiode, 1);
  if (ShdTwinPairs(aShd.SubModLayout)) {
    int32_t j = 0;
    for (const TShdModuleView* m : aModules) {
      if (m == nullptr) continue;
      res.KeepFirstError(TwinHalfCellsSum(aShd, *m, nDiode, bInput, nullptr,
                                          [&](int32_t, const TProfile& c, bool) {
                                            // The step number received restarts at 1 for each
                                            // module, so it is ignored and j counts the pairs over
                                            // the whole list.
                                            if (aStep) aStep(++j, c, false);
                                          }));
    }
    return res;
  }
  const int32_t nPar = std::max<int32_t>(aNPar, 1);
  const int32_t nSerie = OptimizerStringModules(n, nPar);
  int32_t j = 0;
  TProfile str(1, 0), disp(1, 0), add(1, 0);
  for (int32_t k = 1; k <= nPar; ++k) {
    str.RAZTableC(0);
    for (int32_t l = 1; l <= nSerie; ++l) {
      // With 3 modules per string, string 2 starts at (2 - 1) * 3 + 1 = 4.
      const int32_t i = (k - 1) * nSerie + l;
      if (i > n || aModules[static_cast<size_t>(i - 1)] == nullptr) continue;
      const TShdModuleView& m = *aModules[static_cast<size_t>(i - 1)];
      for (int32_t d = 1; d <= nDiode; ++d) {
        const TProfile* state = ShdStateCurve(aShd, m, d);
        if (state == nullptr) continue;
        ++j;
        add.CopyInst(state);
        // Each step of the optimizer's input goes to the log: the curves the user sees can be followed there.
        const std::string stateText = add.DisplayStr(0, 1, 3, 1, 1);
        res.KeepFirstError(aShd.AddSerie(&add, &str, 1, kShdDlgNPtsIV, 0));
        // The display curve restarts from the finished strings at each step. Adding the partial
        // string to bInput itself would count its first sub-modules again at every later step.
        disp.CopyInst(&bInput);
        res.KeepFirstError(aShd.AddParall(&str, &disp, k, 1, nSerie, kShdDlgNPtsIV, 1));
        const std::string method = "Paint Curve#" + std::to_string(d);
        WriteLogMsg("After Addserie:  lNCShaded = " +
                        std::to_string(std::clamp<int32_t>(m.NCornerShaded(d), 0, TPVModuleShd::kNShdLevels - 1)) +
                        "\r\nlPVModule.ShdSubModule_IVProfile [lNCShaded] = " + stateText +
                        "\r\n\nlStrProfile = " + str.DisplayStr(0, 1, 3, 1, 1),
                    "TShadedOptimizerIVPlot", method, ltNorm);
        WriteLogMsg("After AddParall:\r\nlDispProfile = " + disp.DisplayStr(0, 1, 3, 1, 1), "TShadedOptimizerIVPlot",
                    method, ltNorm);
        if (aStep) aStep(j, disp, false);
      }
    }
    // Only a complete string enters bInput; one whose modules are all null has no points and is
    // left out.
    if (str.NPtsEff > 0) res.KeepFirstError(aShd.AddParall(&str, &bInput, k, 1, nSerie, kShdDlgNPtsIV, 0));
  }
  return res;
}

TShadedMpp ShadedMpp(TProfile& aSum, tShdMppSearch aSearch, double aPmppUnshaded) {
  TShadedMpp mpp;
  if (aSum.NPtsEff < 2) return mpp;
  double v = 0, i = 0;
  switch (aSearch) {
    case tShdMppSearch::FromBothEnds: {
      double v2 = 0, i2 = 0;
      const double p1 = aSum.MaximumProduit(1e-4, v, i, 5, 0.995, 0.98);
      const double p2 = aSum.MaximumProduit(1e-4, v2, i2, 6, 0.995, 0.98);
      // On equal powers the maximum found from low voltages is kept.
      mpp = p2 > p1 ? TShadedMpp{p2, v2, i2} : TShadedMpp{p1, v, i};
      break;
    }
    case tShdMppSearch::MaximPlateau:
      mpp.P = aSum.MaximumProduit(1e-4, v, i, 17, 0.995, 0.98);
      mpp.V = v;
      mpp.I = i;
      break;
    case tShdMppSearch::Global:
      mpp.P = aSum.MaximumProduit(1e-4, v, i, 3, 0.995, 0.98);
      mpp.V = v;
      mpp.I = i;
      break;
  }
  // Only P is replaced, so it may differ slightly from V x I. With 300 W unshaded, 295 W is 1.7 %
  // away and becomes 300 W, while 293 W is 2.3 % away and stays.
  if (aPmppUnshaded > 0 && std::fabs(aPmppUnshaded - mpp.P) / aPmppUnshaded < 0.02) mpp.P = aPmppUnshaded;
  return mpp;
}

TShadingLoss ShadingLossFactors(double aPmpp, double aPmppShaded, double aShadedArea, double aModArea,
                                double aGlob, double aDiff) {
  TShadingLoss l;
  l.Linear = aModArea > 1e-9 ? std::clamp(aShadedArea / aModArea, 0.0, 1.0) : 0.0;
  l.BeamFraction = aGlob > 1e-9 ? std::clamp((aGlob - aDiff) / aGlob, 0.0, 1.0) : 0.0;
  // The area and beam shares are already set here, so they are returned even without power.
  if (aPmpp <= 1e-9) return l;
  l.Global = 1 - aPmppShaded / aPmpp;
  if (std::fabs(l.Linear - 1) < 0.01 || l.BeamFraction <= 1e-9) return l;
  // For 300 W unshaded, 200 W shaded, a fifth of the area shaded, G = 1000 and D = 200, the beam
  // share is 0.8. The linear loss alone leaves 300 * (1 - 0.16) = 252 W, and the missing 52 W over
  // 300 * 0.8 = 240 W give about 0.217.
  l.Electrical = std::max(0.0, (aPmpp * (1 - l.Linear * l.BeamFraction) - aPmppShaded) / (aPmpp * l.BeamFraction));
  return l;
}

}  // namespace tarvik
