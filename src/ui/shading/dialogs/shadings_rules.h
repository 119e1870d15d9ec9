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
