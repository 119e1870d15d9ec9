// The parallel sum of current-voltage curves: at each voltage the currents add. The sum is sampled again by
// marching in voltage from 0 V to the higher open-circuit voltage, with steps shortened where the summed current
// falls steeply, then thinned to a fixed point count.
#include <algorithm>
#include <cmath>

#include "components/iv_shading/pv_module_shd.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {
constexpr double kParallNull = 1e-9;
const std::string kParallCaller = "AddParall";
// Compile options: doubled X removed, null points removed, the count kept, the end slope checked; bit 18 (the
// curve ends at zero current) is added when the curves stop at their open-circuit voltage.
constexpr int32_t kParallCompileOpt = 1 | 8 | 16 | (1 << 19);
// A march never needs more than a few times the point count; the bound keeps degenerate curves (a current that
// falls by far more than the short-circuit current at every step) from stepping without end.
constexpr int32_t kParallMaxSteps = 2000;
}  // namespace

tErrorRec TPVModuleShd::AddParall(TProfile* aProfilAdd, TProfile* aProfilSum, int32_t aNoString, int32_t aNStrings,
                                  int32_t aNSerie, int32_t aNPts, int32_t aOptions) {
  tErrorRec res;
  if (aNPts <= 0) aNPts = Npoints;
  // The base step divides by the points above the first three.
  aNPts = std::max<int32_t>(aNPts, 5);
  if (aProfilAdd == nullptr || aProfilSum == nullptr || !aProfilAdd->IsValid(255)) {
    res.SetError(ewPAN_AddParall_NullProfile);
    return res;
  }
  TProfile& add = *aProfilAdd;
  TProfile& sum = *aProfilSum;
  const bool multiplied = aNStrings > 1;
  if (multiplied) {
    fParallAddCopy.CopyInst(&add);
    add.MultTableC(1, aNStrings, 0);
  }
  if (aNoString <= 1) {
    sum.CopyInst(&add);
    if (multiplied) add.CopyInst(&fParallAddCopy);
    return res;
  }

  TProfile& old = fParallOld;
  old.CopyInst(&sum);
  sum.RAZTableC(0);
  const double iscSum = old.Interpole(0, 1) + add.Interpole(0, 1);
  const double vocAdd = add.InterpoleInv(0, 1e-4);
  const double vocSum = old.InterpoleInv(0, 1e-4);
  const double vocMax = std::max(vocAdd, vocSum);

  if (ResDiodePrf(&old) > kParallNull && ResDiodePrf(&add) > kParallNull) {
    // Both bypass diodes: the one with the lower knee voltage conducts first and sets the segment.
    const TProfile& ref = add.P(2).X < old.P(2).X ? add : old;
    const double v1 = ref.P(2).X;
    const double rsh = RShuntEff(GRef) * aNSerie * (aNoString + std::max(aNStrings, 1) - 1);
    sum.AddPoint(ref.P(1).X, old.P(1).Y + add.P(1).Y);
    sum.AddPoint(v1, std::fabs(rsh) > kParallNull ? iscSum - v1 / rsh : iscSum);
    sum.AddPoint(0, iscSum);
  } else {
    sum.AddPoint(0, iscSum);
  }

  const bool stopEach = (aOptions & 1) != 0;
  const bool stopAll = stopEach && (aOptions & 2) != 0;
  const double dV0 = vocMax / (0.7 * (aNPts - 3));
  bool oldEnded = false, addEnded = false, stopped = false;
  double vp = 0, ip = iscSum;
  auto currentAt = [&](double v) {
    return (oldEnded ? 0.0 : old.Interpole(v, 1)) + (addEnded ? 0.0 : add.Interpole(v, 1));
  };
  if (dV0 > kParallNull) {
    int32_t steps = 0;
    double v = 0;
    do {
      v = vp + dV0;
      const double iOld = oldEnded ? 0.0 : old.Interpole(v, 1);
      const double iAdd = addEnded ? 0.0 : add.Interpole(v, 1);
      double i = iOld + iAdd;
      if (stopEach && !addEnded && iAdd < -kParallNull) {
        v = vocAdd;
        i = oldEnded ? 0.0 : old.Interpole(vocAdd, 1);
        addEnded = true;
        stopped = stopAll;
      } else if (stopEach && !oldEnded && iOld < -kParallNull) {
        v = vocSum;
        i = addEnded ? 0.0 : add.Interpole(vocSum, 1);
        oldEnded = true;
        stopped = stopAll;
      } else if (ip - i > 0.03 * iscSum) {
        v = vp + dV0 * (0.03 * iscSum) / (ip - i);
        i = currentAt(v);
      }
      // An open-circuit voltage found behind the last point would turn the curve back.
      if (v > vp + 1e-8) {
        sum.AddPoint(v, i);
        vp = v;
        ip = i;
      }
      ++steps;
    } while (v < vocMax && !stopped && steps < kParallMaxSteps);
  }
  if (!stopped) sum.ForceLastYNull();
  sum.ReduceNptsEff(3, aNPts, kParallCaller);
  // A sum stopped on purpose at an open-circuit voltage ends at the other curve's current there: only a sum that
  // runs to its end is checked for ending at zero current.
  int32_t opt = kParallCompileOpt;
  if (stopEach && !stopAll) opt |= 1 << 18;
  res = sum.CompileE(opt, kParallCaller);
  if (res.HasErrorOrWarning())
    ShowWarning("Error after CompileE:  lOption = " + HexStrI(opt) + "\r\n" + res.FullMessage(0xFFFFFFFFu),
                "TPVModuleShd.AddParall");
  if (multiplied) add.CopyInst(&fParallAddCopy);
  return res;
}

}  // namespace tarvik
