#pragma once
// The module layout in the shades of one day: each step the scene computes is brought onto the modules and its
// electrical shading computed, so that the day's results hold the layout's powers and factors beside the
// scene's fractions.
#include "shading/scene/shd_scene.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TModuleLayout;

class TMLDayAnimation final : public TShdAnimationLayout {
 public:
  TMLDayAnimation(TModuleLayout& bLayout, TShdScene& bScene) : fLayout(bLayout), fScene(bScene) {}
  // Every step, or with the layout's test date (bit 0 of TestML) only the one of its hour and minute.
  bool ShowsStep(const TDate& aDate) override;
  // The step's date kept by the layout, the scene's diffuse and albedo losses of each orientation that has a
  // linear table, the step's shades onto the modules and their electrical shading into the result.
  void StepComputed(TShadingFactorResult& bResult) override;

 private:
  TModuleLayout& fLayout;
  TShdScene& fScene;
};

// The scene's diffuse and albedo shading factors of each orientation of the layout into the layout (FOmbreDiff,
// FOmbreAlb), from the scene's linear tables; answers whether every orientation had one. An orientation without a
// table leaves its factors at 0: the layout cannot say how much of the sky the scene hides there.
bool TakeSceneDiffuseFactors(TModuleLayout& bLayout, const TShdScene& aScene);

// The shades of one day with the module layout taking part when its strings are defined (the layout then ends
// in mlShdCalculated); without a layout, or before its strings are defined, the day runs on the scene alone and
// the answer is the warning "Object ModuleLayout not assigned" (unless the day itself was refused).
tErrorRec CalculAnimationModLayout(TShdScene& bScene, TModuleLayout* bLayout, const TDate& aDate, int aStepMinutes,
                                   TShdAnimationRun run = TShdAnimationRun{});

}  // namespace tarvik
