#pragma once
// A near-shading scene as its file holds it: the tests compare it before and after a dialog to see that Cancel or
// a refused change left nothing behind.
#include <string>

#include "shading/scene/shd_scene.h"
#include "util/files/dos_str.h"

namespace tarvik_testing {

inline std::string SceneText(tarvik::TShdScene& aScene) {
  auto out = tarvik::TDOSStr::FromString("", tarvik::dosCreate);
  aScene.Write(*out);
  return out->TakeText();
}

}  // namespace tarvik_testing
