/*
 * Carries the module layout through one day of the scene's shading animation. The run is handed an
 * adapter that refers to the layout and the scene and owns neither. For a computed step the order
 * matters: shades must be on the modules before the electrical calculation, which registers the
 * shaded sub-modules and adds its powers to the same result.
 */
#include "shading/modulelayout/ml_day_animation.h"

#include <algorithm>

#include "project/modulelayout/module_layout.h"
#include "project/orientation/coll_plane.h"
#include "shading/modulelayout/ml_scene_link.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"

namespace tarvik {

bool TMLDayAnimation::ShowsStep(const TDate& aDate) {
  if ((fLayout.TestML & 1) == 0) return true;
  return aDate.Hour == fLayout.DateOmbreTest.Hour && aDate.Minute == fLayout.DateOmbreTest.Minute;
}

bool TakeSceneDiffuseFactors(TModuleLayout& bLayout, const TShdScene& aScene) {
  // The orientations of the layout's collector plane; a layout outside a variant has its own count.
  const TPlanCapteurs* plane = bLayout.PlanCapteurs();
  // A count of 0 still handles orientation 1, and slot 0 is not written.
  const int n = std::clamp<int>(plane != nullptr ? plane->NOrient : bLayout.NOrientations, 1, TModuleLayout::kMLNOrient);
  bool all = true;
  for (int j = 1; j <= n; ++j) {
    const TShdFactorTable* t = aScene.TableOmbrLin[size_t(j)].get();
    bLayout.FOmbreDiff[size_t(j)] = t != nullptr ? t->CalculFODiffus() : 0.0;
    bLayout.FOmbreAlb[size_t(j)] = t != nullptr ? t->CalculFOAlbedo() : 0.0;
    all = all && t != nullptr;
  }
  return all;
}

void TMLDayAnimation::StepComputed(TShadingFactorResult& bResult) {
  // Set first, because ComputesElecShadingFactor copies this date into each circuit it computes.
  fLayout.DateOmbreM = bResult.FDate;
  (void)TakeSceneDiffuseFactors(fLayout, fScene);
  (void)SetShadesToModulesGlob(fLayout, fScene, 0, &bResult);
  (void)ComputesElecShadingFactor(fLayout, &bResult);
}

tErrorRec CalculAnimationModLayout(TShdScene& bScene, TModuleLayout* bLayout, const TDate& aDate, int aStepMinutes,
                                   TShdAnimationRun run) {
  const bool ready = bLayout != nullptr && bLayout->ModLayoutGlobState > mlBegStrings;
  std::unique_ptr<TMLDayAnimation> layout;
  if (ready) {
    layout = std::make_unique<TMLDayAnimation>(*bLayout, bScene);
    bLayout->ModLayoutGlobState = mlShdCalculated;
  }
  // Null when the layout is not ready. The adapter is owned here and dies on return, so the
  // pointer must not be kept beyond the run.
  run.Layout = layout.get();
  tErrorRec rec = bScene.CalculAnimation(aDate, aStepMinutes, run);
  if (!ready && rec.IsEmpty()) {
    rec.SetError(ewGEN_Warning, {}, "Object ModuleLayout not assigned");
    ShowWarning(rec.EMessage, "TShdScene.CalculAnimation");
    (void)WriteLogMsg(rec.EMessage, "TShdScene", "CalculAnimation", ltErr);
  }
  return rec;
}

}  // namespace tarvik
