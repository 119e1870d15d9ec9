#include "ui/shading/dialogs/shadings_rules.h"

namespace tarvik::ui {

TShadingsMode ShadingsWord(tShdUse aUse, bool aThinObjects, bool aSlow) {
  TShadingsMode w = 0;
  switch (aUse) {
    case tShdUse::None:
      return 0;
    case tShdUse::Linear:
      w = ShadingsModeBit(foLinear);
      break;
    case tShdUse::Modules:
      w = ShadingsModeBit(foLinear) | ShadingsModeBit(foModules);
      if (aThinObjects) w |= ShadingsModeBit(foThinObject);
      break;
    case tShdUse::ModLayout:
      w = ShadingsModeBit(foLinear) | ShadingsModeBit(foModLayout) | ShadingsModeBit(foCalculSimul);
      break;
  }
  if (aSlow) w |= ShadingsModeBit(foCalculSimul);
  return w;
}

tShdUse ShdUseOf(TShadingsMode aWord) {
  if ((aWord & ShadingsModeBit(foModLayout)) != 0) return tShdUse::ModLayout;
  if ((aWord & ShadingsModeBit(foModules)) != 0) return tShdUse::Modules;
  if ((aWord & ShadingsModeBit(foLinear)) != 0) return tShdUse::Linear;
  return tShdUse::None;
}

}  // namespace tarvik::ui
