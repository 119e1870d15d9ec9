#include "shading/view/scene_module.h"

namespace tarvik {

TGLSceneModule::TGLSceneModule() {
  GridXY.Color = GridXZ.Color = GridYZ.Color = {0.85f, 0.85f, 0.85f, 1};
  GridXZ.Visible = GridYZ.Visible = false;
  for (int k = -100; k <= 100; k += 10) {
    const float f = static_cast<float>(k);
    GridXY.Segments.insert(GridXY.Segments.end(), {{f, -100, 0}, {f, 100, 0}, {-100, f, 0}, {100, f, 0}});
    GridXZ.Segments.insert(GridXZ.Segments.end(), {{f, 0, -100}, {f, 0, 100}, {-100, 0, f}, {100, 0, f}});
    GridYZ.Segments.insert(GridYZ.Segments.end(), {{0, f, -100}, {0, f, 100}, {0, -100, f}, {0, 100, f}});
  }
  AxisLineX = {{1, 0, 0, 1}, 0x3333, {{-1000, 0, 0}, {1000, 0, 0}}};
  AxisLineY = {{0.196078f, 0.8f, 0.196078f, 1}, 0x3333, {{0, -1000, 0}, {0, 1000, 0}}};
  AxisLineZ = {{0, 0, 1, 1}, 0x3333, {{0, 0, 0}, {0, 0, 1000000}}};
  Camera.Orthogonal = true;
  Camera.Position = {50, 50, 50};
  Camera.Target = {0, 0, 0};
  Camera.Up = {0, 0, 1};
  Camera.DepthOfView = 4000;
}

}  // namespace tarvik
