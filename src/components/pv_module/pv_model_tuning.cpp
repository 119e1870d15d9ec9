// The model, low-light and degradation pages' computations (see pv_model_tuning.h).
#include "components/pv_module/pv_model_tuning.h"

#include <algorithm>
#include <cmath>

#include "components/pv_module/oper_points.h"
#include "components/pv_module/pv_module.h"
#include "components/pv_module/sandia_module.h"
#include "util/math/solvers.h"
#include "util/text/number_format.h"

namespace tarvik {

// The module is only read, so the caller must store RP0 and RPExp itself. The search is given R0 =
// Rshunt, the lower bound, and E = 5.5, the middle of its range. r0 and e then carry the pair
// found, and Chi2 is evaluated afresh at that pair.
TRShuntExpFit FitRShuntExp(const TPVModule& aModule) {
  TRShuntExpFit fit;
  // Two unknowns need at least two points. Done stays false here, and the zeros returned with it
  // are not a fitted law.
  if (!aModule.RpMesure || aModule.RpMesure->NPtsEff < 2) return fit;
  const double rsh = aModule.Rshunt;
  double r0 = rsh, e = 5.5, fMin = 0;
  FXYMinimize(rsh, 50 * rsh, 0.1, 1, 10, 0.01, r0, e, fMin,
              [&aModule](double aR0, double aE) { return aModule.RShuntMesChi2(aR0, aE); });
  fit.Done = true;
  fit.RP0 = r0;
  fit.RPExp = e;
  fit.Chi2 = aModule.RShuntMesChi2(r0, e);
  return fit;
}

double NextOperPointIrradiance(const TOperPoints& aPoints, double aTemp) {
  // Starting from 1000 also caps the result, since a point above 1000 W/m² cannot raise x.
  double x = 1000;
  for (const auto& p : aPoints.Points)
    if (p && std::fabs(p->OPTRef - aTemp) <= 1.0) x = std::min(x, p->OPGRef);
  // With the lowest point at 400 this gives 200. At 350 the next line applies and gives 250, and
  // at 250 or below the proposal drops to 0.
  if (x > 350) return x - 200;
  if (x > 250) return x - 100;
  return 0;
}

// The step is chosen from the value already raised, not from the input: 260 becomes 312, which
// falls in the 50 ohm range and rounds to 300.
double RaisedRShunt(double aRShunt) {
  const double r = aRShunt * 1.2;
  const double step = r <= 150 ? 10 : r <= 300 ? 20 : r <= 800 ? 50 : 100;
  return std::round(r / step) * step;
}

TLowLightTransfer TransferLowLightToModule(TPVModule& aModule, TPVModule& aWrk,
                                           const std::function<bool(const TLowLightTransfer&)>& aAcceptVocRaise) {
  TLowLightTransfer out;
  const double rsSaved = aModule.Rserie, rshSaved = aModule.Rshunt, rsh0Saved = aModule.RShunt_0;
  // Fixed once, before the module's Rshunt is replaced, so the raises below cannot move their own
  // limit.
  const double limit = 5 * aModule.RShuntDefault();
  aModule.Rshunt = aWrk.Rshunt;
  aModule.RShunt_0 = aWrk.RShunt_0;
  aModule.SetCalculBit(kPVMRShuntDefault, false);
  aModule.SetCalculBit(kPVMRSerieDefault, false);
  aModule.SetCalculBit(kPVMRSh0Default, true);
  aModule.SetCalculBit(kPVMAskRsFromLowLight, true);
  aModule.RelEffic800 = aWrk.RelEffic1000(800, 25);
  aModule.RelEffic700 = aWrk.RelEffic1000(700, 25);
  aModule.RelEffic600 = aWrk.RelEffic1000(600, 25);
  aModule.RelEffic400 = aWrk.RelEffic1000(400, 25);
  aModule.RelEffic200 = aWrk.RelEffic1000(200, 25);
  out.RSMaxFather = aModule.CalculRSMax_Vco();
  aModule.RSMax = out.RSMaxFather;
  double e = aModule.RelEfficErrorAver(aModule.RSMax, true);
  if (e > 0) {
    // RShunt_0, RSMax and the error are recomputed in that order after every raise. Because the
    // limit is tested after the attempt, the last Rshunt may exceed it: with a limit of 1000, 900
    // still goes to 1100 and is tried. An error of exactly 0 is accepted on entry, but inside the
    // loop only a negative one ends the raises early.
    do {
      aModule.Rshunt = RaisedRShunt(aModule.Rshunt);
      aModule.RShunt_0 = aModule.RShunt_0Default();
      aModule.RSMax = aModule.CalculRSMax_Vco();
      e = aModule.RelEfficErrorAver(aModule.RSMax, true);
    } while (!(e < 0) && aModule.Rshunt <= limit);
    out.RShuntNew = aModule.Rshunt;
    if (e < 0) {
      out.Outcome = TLowLightTransfer::ltRShuntRaised;
    } else {
      const double vocSaved = aModule.Voc;
      // The raises compound, so 21 of them lift Voc by about 2.1 % at most. Rshunt stays at the
      // last value tried above.
      for (int k = 0; k < 21 && !(e < 0); ++k) {
        aModule.Voc *= 1.001;
        aModule.RSMax = aModule.CalculRSMax_Vco();
        e = aModule.RelEfficErrorAver(aModule.RSMax, true);
      }
      out.VocNew = aModule.Voc;
      // The increase is measured against VocIN when it is usable, otherwise against Voc before
      // these raises. For example, 40.4 V against 40 V gives 1 %.
      const double vocIn = IsPVUndef(aModule.VocIN) || aModule.VocIN <= 0 ? vocSaved : aModule.VocIN;
      out.VocIncreasePC = (aModule.Voc / vocIn - 1) * 100;
      out.Outcome = TLowLightTransfer::ltVocRaised;
      // An empty callback counts as a refusal. The outcome, VocNew and VocIncreasePC are filled in
      // beforehand so that the callback can show them.
      if (!aAcceptVocRaise || !aAcceptVocRaise(out)) {
        aModule.Rserie = rsSaved;
        aModule.Rshunt = rshSaved;
        aModule.RShunt_0 = rsh0Saved;
        aModule.Voc = vocSaved;
        // RSMax was overwritten during the trials and has no saved copy, so it is derived again
        // once the restored values are in place.
        aModule.RSMax = aModule.CalculRSMax_Vco();
        aModule.SetCalculBit(kPVMAskRsFromLowLight, false);
        out.Outcome = TLowLightTransfer::ltVocRefused;
        return out;
      }
    }
  }
  // Reached by every outcome except a refusal. RSMax and Rserie are settled before the full model
  // is computed from the module.
  aModule.RSMax = aModule.CalculRSMax_Vco();
  aModule.Rserie = aModule.RSerieDefault_LowLight(true, true);
  (void)aModule.SetFullModele();
  return out;
}

std::string DegradationFactorText(double aPmpDegradFactor) { return ReStrCompact(aPmpDegradFactor, 1); }

std::string DegradedFileName(const std::string& aNomF, double aPmpDegradFactor) {
  std::string suffix = "_Degraded" + DegradationFactorText(aPmpDegradFactor) + "%";
  // Only the suffix is altered, so the extension keeps its point: Module.PAN at 2.5 % gives
  // Module_Degraded2_5%.PAN.
  std::replace(suffix.begin(), suffix.end(), '.', '_');
  // A name shorter than four characters has no room for an extension, so the suffix goes in front
  // of it.
  const size_t at = aNomF.size() >= 4 ? aNomF.size() - 4 : 0;
  return aNomF.substr(0, at) + suffix + aNomF.substr(at);
}

std::string DegradedModelName(const std::string& aModel, double aPmpDegradFactor) {
  return aModel + ", degraded " + DegradationFactorText(aPmpDegradFactor) + "%";
}

TOptimizeEfficEdits EfficRelToGOper(const TPVModule& aModule) {
  TOptimizeEfficEdits e;
  const double* src[4] = {&aModule.RelEffic800, &aModule.RelEffic600, &aModule.RelEffic400, &aModule.RelEffic200};
  for (int k = 0; k < 4; ++k) e.EffRelG[k] = IsPVUndef(*src[k]) ? 0 : *src[k];
  // Slot 1 switches to 700 only when 600 is undefined; a 600 stored as 0 counts as given and keeps
  // the slot.
  if (IsPVUndef(aModule.RelEffic600) && !IsPVUndef(aModule.RelEffic700)) {
    e.GOper[1] = 700;
    e.EffRelG[1] = aModule.RelEffic700;
    e.Show800 = !IsPVUndef(aModule.RelEffic800);
  }
  return e;
}

void GOperToEfficRel(TPVModule& aModule, const TOptimizeEfficEdits& aEdits) {
  auto val = [&](int k) { return std::fabs(aEdits.EffRelG[k]) < 1e-9 ? kPVUndef : aEdits.EffRelG[k]; };
  aModule.RelEffic800 = val(0);
  if (aEdits.GOper[1] == 700) {
    aModule.RelEffic700 = val(1);
    aModule.RelEffic600 = kPVUndef;
  } else {
    aModule.RelEffic600 = val(1);
    aModule.RelEffic700 = kPVUndef;
  }
  aModule.RelEffic400 = val(2);
  aModule.RelEffic200 = val(3);
  // The values are written as undefined first because NRelEfficValid must count only the real
  // ones. With edits 0, 98, 97, 0, two are valid, so 800 and 200 become 0. The unused one of 600
  // and 700 stays undefined, which lets EfficRelToGOper choose the same slot next time.
  if (aModule.NRelEfficValid() >= 2) {
    double* second = aEdits.GOper[1] == 700 ? &aModule.RelEffic700 : &aModule.RelEffic600;
    for (double* r : {&aModule.RelEffic800, second, &aModule.RelEffic400, &aModule.RelEffic200})
      if (IsPVUndef(*r)) *r = 0;
  }
}

double QuadraticFactorDefault(const TPVModule& aModule) {
  if (IsPVUndef(aModule.ISC)) return 10.4;
  return aModule.NCelP * aModule.ISC * 1.2;
}

TSandiaFitOutcome RunSandiaFit(TPVModule& aModule, tSandiaFit aFit) {
  TSandiaFitOutcome out;
  TSandiaPanneauPV* s = aModule.SandiaModule.get();
  if (s == nullptr || (aFit == tSandiaFit::RSerie && !aModule.UsesSandiaModel())) return out;
  constexpr int kAreasOnly = 256, kAreaWarned = 8;
  const int check = s->VerifSandia(0.005, 0.01, out.Warning);
  // The bit is read before the next line sets it. On the first areas-only mismatch the warning
  // therefore survives and the fit still runs; on later ones the text is cleared.
  if (check == 0 || (check == kAreasOnly && s->GetModifBit(kAreaWarned))) out.Warning.clear();
  if (check == kAreasOnly) s->SetModifBit(kAreaWarned);
  if (check != 0 && check != kAreasOnly) return out;
  if (aFit == tSandiaFit::RSerie) {
    // Saved around the call so that whatever the optimisation does to muGamma is undone.
    const double muGamma = aModule.muGamma;
    (void)s->Rsh_RsOptimize(false, true, false);
    aModule.muGamma = muGamma;
  } else {
    (void)s->Rsh_RsOptimize(false, false, true);
  }
  out.Ran = true;
  return out;
}

}  // namespace tarvik
