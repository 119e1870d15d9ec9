#pragma once
// A view for the tools' tests: a camera, the scene node, a pick answer chosen by the test, and what the tools asked
// of it (repaints, cursor).
#include "shading/tools/scene_tool.h"

namespace tarvik::tools_test {

struct FakeViewer final : TToolViewer {
  TViewCamera Cam;
  TGLShdScene* Node = nullptr;
  PPickEntry Picked = nullptr;
  int Repaints = 0;
  int Cursor = 0;
  TViewCamera& Camera() override { return Cam; }
  PPickEntry PickObjectAt(int /*aX*/, int /*aY*/, bool /*aTolerant*/) override { return Picked; }
  void Repaint() override { ++Repaints; }
  void SetCursor(int aCursor) override { Cursor = aCursor; }
  TGLShdScene* SceneObjects() override { return Node; }
};

// Regular text of 7 pixels a character, 13 pixels high, 2 between lines.
struct FakeFont final : TTooltipFont {
  int TextWidth(const std::string& aText) const override {
    int best = 0, cur = 0;
    for (char c : aText) {
      if (c == '\n') {
        best = std::max(best, cur);
        cur = 0;
      } else {
        cur += 7;
      }
    }
    return std::max(best, cur);
  }
  int CharHeight() const override { return 13; }
  int VerticalSpacing() const override { return 2; }
};

}  // namespace tarvik::tools_test
