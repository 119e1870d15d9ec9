/*
 * Places overlay layers and vertex handles in window pixels. The two layer functions describe one
 * mapping, once as a pixel and once as a matrix, so a change to the dpi scale or the sign of v
 * must go into both. A handle resolves its vertex through GetVertex at each use, and both drawing
 * and UpdatePosition give up when that returns null.
 */
#include "shading/view/screen_overlay.h"

namespace tarvik {

TVector3f TGL2DLayerPixel(TVector3f aAnchor, int aDpi, double aU, double aV) {
  const double f = aDpi == 96 || aDpi <= 0 ? 1.0 : aDpi / 96.0;
  return {static_cast<float>(f * aAnchor.x + aU), static_cast<float>(f * aAnchor.y - aV), aAnchor.z};
}

// With width 800, anchor x 100 and 192 dpi, f is 2, tx is 200 - 400 = -200 and the x translation
// is -0.5, which is window pixel 200, as TGL2DLayerPixel gives for u = 0.
TMatrix4d TGL2DLayerMatrix(TVector3f aAnchor, int aDpi, int aWidth, int aHeight) {
  const double f = aDpi == 96 || aDpi <= 0 ? 1.0 : aDpi / 96.0;
  // An empty viewport counts as one pixel, so the divisions below stay finite.
  const double cx = aWidth > 0 ? aWidth : 1, cy = aHeight > 0 ? aHeight : 1;
  // Scale to the viewport, then the anchor moved from the top-left corner.
  const double sx = 2 / cx, sy = 2 / cy;
  const double tx = f * aAnchor.x - 0.5 * cx, ty = 0.5 * cy - f * aAnchor.y;
  return {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, sx * tx, sy * ty, aAnchor.z, 1};
}

void TGLScreenVertex::Init(TVector3f* aVertex, int aIndex) {
  fVertex = aVertex;
  fVertexArray = nullptr;
  fIndex = aIndex;
  fSelected = false;
  fColor = {0, 0, 0, 1};
  fSize = 12;
  Visible = true;
}

void TGLScreenVertex::Init(TVertexArray* aVertexArray, int aIndex) {
  // The cast picks the single-point overload, which clears fVertexArray, so the array has to be
  // stored after this call.
  Init(static_cast<TVector3f*>(nullptr), aIndex);
  fVertexArray = aVertexArray;
}

TVector3f* TGLScreenVertex::GetVertex() const {
  if (fVertexArray == nullptr) return fVertex;
  if (fIndex < 0 || fIndex >= static_cast<int>(fVertexArray->size())) return nullptr;
  return &(*fVertexArray)[static_cast<size_t>(fIndex)];
}

void TGLScreenVertex::DoRender(std::vector<TDrawBatch>& bBatches) const {
  const TVector3f* v = GetVertex();
  if (!Visible || v == nullptr) return;
  auto point = [&](int aSize, TVector4f aColor) {
    TDrawBatch b;
    b.Primitive = TDrawPrimitive::dpPoints;
    b.OnTop = true;
    b.Size = static_cast<float>(aSize);
    b.Data.push_back({aColor, {0, 0, 1}, *v});
    bBatches.push_back(std::move(b));
  };
  // The rim goes in first, so that the smaller dot covers its middle: 14 under 12 at the initial
  // size.
  point(fSize + 2, {1, 1, 1, 1});
  point(fSize, {fColor.x, fColor.y, fColor.z, 1});
}

bool TGLScreenVertex::UpdatePosition(const TViewCamera& aCamera, const TMatrix4d& aModel) {
  const TVector3f* v = GetVertex();
  if (v == nullptr) return false;
  const TVector4f w = TransformPoint4d(aModel, {v->x, v->y, v->z, 1});
  const TVector3f s = aCamera.WorldToScreen({w.x, w.y, w.z});
  // The camera's y runs from the bottom, so it is turned over here.
  Position = {s.x, static_cast<float>(aCamera.Height - s.y), 0};
  return true;
}

}  // namespace tarvik
