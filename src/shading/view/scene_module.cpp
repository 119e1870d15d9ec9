/*
 * Prepares the fixed helpers of a picture scene: grids, axes, sun line and camera. The constructor
 * fills them with default lines that a caller can restyle through SetAxesDashed or resample
 * through SampleGrid. Lines are stored as point pairs, two entries per segment.
 */
#include "shading/view/scene_module.h"

#include <cmath>
#include <utility>

namespace tarvik {

TGLSceneModule::TGLSceneModule() {
  GridXY.Color = GridXZ.Color = GridYZ.Color = {0.85f, 0.85f, 0.85f, 1};
  GridXZ.Visible = GridYZ.Visible = false;
  GridXZ.AntiAliased = true;
  // Each of the 21 steps adds one line in each direction, so a grid holds 42 segments.
  for (int k = -100; k <= 100; k += 10) {
    const float f = static_cast<float>(k);
    GridXY.Segments.insert(GridXY.Segments.end(), {{f, -100, 0}, {f, 100, 0}, {-100, f, 0}, {100, f, 0}});
    GridXZ.Segments.insert(GridXZ.Segments.end(), {{f, 0, -100}, {f, 0, 100}, {-100, 0, f}, {100, 0, f}});
    GridYZ.Segments.insert(GridYZ.Segments.end(), {{0, f, -100}, {0, f, 100}, {0, -100, f}, {0, 100, f}});
  }
  AxisLineX = {{1, 0, 0, 1}, 0x3333, {{-1000, 0, 0}, {1000, 0, 0}}};
  AxisLineY = {{0.196078f, 0.8f, 0.196078f, 1}, 0x3333, {{0, -1000, 0}, {0, 1000, 0}}};
  AxisLineZ = {{0, 0, 1, 1}, 0x3333, {{0, 0, 0}, {0, 0, 1000000}}};
  // Must follow the three assignments above, which replace the whole line and reset its width to
  // 1.
  SetAxesDashed(true);
  SunDirectionLine = {{1, 0.498039f, 0, 1}, 0, {{0, 0, 0}, {0, 100, 50}}, false};
  Camera.Orthogonal = true;
  Camera.Position = {50, 50, 50};
  Camera.Target = {0, 0, 0};
  Camera.Up = {0, 0, 1};
  Camera.DepthOfView = 4000;
}

void TGLSceneModule::SetAxesDashed(bool aDashed) {
  for (TGLSceneLine* a : {&AxisLineX, &AxisLineY, &AxisLineZ}) {
    a->Pattern = aDashed ? 0x3333 : 0;
    a->Width = aDashed ? 1.5f : 1.0f;
  }
}

void TGLSceneModule::SampleGrid(TGLSceneLine& bGrid, int aAxisA, int aAxisB, TVector3f aFrom, TVector3f aTo,
                                double aStep) {
  // Cleared before the step is tested, so a bad step leaves an empty grid, not the old one.
  bGrid.Segments.clear();
  const auto at = [](TVector3f& v, int aAxis) -> float& { return aAxis == 0 ? v.x : aAxis == 1 ? v.y : v.z; };
  if (!(aStep > 0)) return;
  // Two passes with the axes swapped: a 20 by 10 range at step 10 gives 3 lines, then 2.
  for (const auto& [along, across] : {std::pair{aAxisA, aAxisB}, std::pair{aAxisB, aAxisA}}) {
    const double a0 = at(aFrom, along), a1 = at(aTo, along);
    // The small margin keeps the last line when the division lands just under a whole number.
    const double n = std::floor((a1 - a0) / aStep + 1e-6);
    // Refuses a NaN or a reversed range; the other direction is still tried.
    if (!(n >= 0) || n > 10000) continue;
    for (int k = 0; k <= static_cast<int>(n); ++k) {
      // Starting both ends from aFrom keeps the third coordinate in the grid's plane.
      TVector3f p = aFrom, q = aFrom;
      at(p, along) = at(q, along) = static_cast<float>(a0 + k * aStep);
      at(p, across) = at(aFrom, across);
      at(q, across) = at(aTo, across);
      bGrid.Segments.push_back(p);
      bGrid.Segments.push_back(q);
    }
  }
}

}  // namespace tarvik
