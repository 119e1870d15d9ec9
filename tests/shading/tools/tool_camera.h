#pragma once
#include <cmath>

// A top view over the origin for the tools' tests: 640 x 480 pixels, the window's height seeing 100 m.
#include "shading/tools/tool_input.h"

namespace tarvik {

inline TViewCamera ToolTestTopCamera() {
  TViewCamera c;
  c.Position = {0, 0, 100};
  c.Target = {0, 0, 0};
  c.Up = {0, 1, 0};
  c.Orthogonal = true;
  c.SceneScale = 1.0;
  return c;
}

// The mouse at the window pixel of a world point.
inline TToolMouse ToolMouseAt(const TViewCamera& c, TVector3f aWorld, TToolMouseButton aButton = TToolMouseButton::mbNone,
                              TShiftState aShift = 0) {
  const TVector3f s = c.WorldToScreen(aWorld);
  return {aButton, aShift, static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(c.Height - s.y))};
}

// The point aMetres from aFrom on the way to aTo.
inline TVector3f ToolTestAlong(TVector3f aFrom, TVector3f aTo, double aMetres) {
  const TVector3f d = aTo - aFrom;
  return aFrom + d * static_cast<float>(aMetres / VectorLength3f(d));
}

}  // namespace tarvik
