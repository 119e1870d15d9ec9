#pragma once
// What the near-shading dialog's choices mean for the scene's simulation word, without a window: the four uses of
// the scene (none, linear, by module strings, by the module layout) and the calculation mode (fast from the
// tables, slow in the simulation) are the bits of SimulShadings that the simulation reads.
#include "shading/objects/shd_enums.h"

namespace tarvik::ui {

// The use of the scene in the simulation, in the order of the dialog's buttons.
enum class tShdUse { None = 0, Linear = 1, Modules = 2, ModLayout = 3 };

// The simulation word of a use: linear is foLinear; module strings add foModules (and foThinObject when the
// scene holds thin objects, which then take their own fraction); the module layout adds foModLayout and always
// runs in the simulation (foCalculSimul), which slow adds to any other use. No shadings is the empty word: a slow
// mode alone would make the simulation compute a scene it does not use.
TShadingsMode ShadingsWord(tShdUse aUse, bool aThinObjects, bool aSlow);

// The use that a simulation word shows (the detailed mode first, as it carries foLinear too).
tShdUse ShdUseOf(TShadingsMode aWord);

}  // namespace tarvik::ui

#include <functional>
#include <string>

#include "util/tags/enum_codes.h"
#include "util/core/error_codes.h"
#include "util/core/error_rec.h"

namespace tarvik {
class TPlanCapteurs;
class TShdScene;
}  // namespace tarvik

namespace tarvik::ui {

// The findings of the shading check after which the scene cannot be used at all (no scene, no field, trackers or
// backtracking without shading): the dialog then falls back to no shadings.
bool FallsBackToNoShadings(TErrorCode aCode);

// One column of the compatibility box: the active area, the tilt and the azimuth as the dialog writes them (areas
// in whole m², angles with one decimal; two orientations joined by " / "; three or more: the count and a pointer to
// the overview (the scene's azimuth left empty, the overview label says it); trackers: their kind).
struct TShdCompatColumn {
  std::string Area, Tilt, Azim;
};
// The kind of a tracking plane in words (empty for a kind that does not track).
std::string TrackingKindText(TFieldType aKind);
// The variant's plane, with the modules' area of each of its orientations (0: all).
TShdCompatColumn PlaneColumn(const TPlanCapteurs& aPlane, const std::function<double(int)>& aModulesArea);
// The scene: "Undefined" without a field; its trackers' kind; its orientations.
TShdCompatColumn SceneColumn(TShdScene& aScene);

// After the 3D editor, on a scene without factor tables: the distances between its fields and objects checked
// again, which the tables need. A scene of fewer than 200 tables is always checked again; a larger one that passed
// before only when the user says so (the check may be long). A check that fails after more than a second may be
// switched off for the scene (its interpenetrations then allowed). aAsk shows a question and answers Yes; aNowMs
// tells the time in milliseconds. The check's finding is returned (empty when it did not run).
tErrorRec RecheckDistancesAfterEdit(TShdScene& bScene, double aMinDistance,
                                    const std::function<bool(const std::string& aQuestion)>& aAsk,
                                    const std::function<double()>& aNowMs);

}  // namespace tarvik::ui
