#pragma once
// Objects built by hand for the shading tests: a plane polygon as a one-face object, and a box of six outward faces.

#include <initializer_list>
#include <memory>
#include <utility>

#include "base/environment/params.h"
#include "shading/objects/shd_field.h"
#include "shading/objects/shd_object.h"

namespace tarvik::shading_test {

// One face over the given scene points, in their order (the normal follows the right-hand rule).
inline std::unique_ptr<TShdObject> PolygonObject(const TVertexArray& pts, bool thin = false) {
  auto o = std::make_unique<TShdObject>();
  if (thin) o->Calcul |= 1u << kShdThinBit;
  std::vector<int32_t> idx;
  for (const auto& p : pts) idx.push_back(o->AddVertex(p, true));
  o->AddFace(TFaceKind::fkBasic, idx);
  return o;
}

// Horizontal rectangle [x0, x1] x [y0, y1] at height z, facing up.
inline std::unique_ptr<TShdObject> Plate(float x0, float y0, float x1, float y1, float z, bool thin = false) {
  return PolygonObject({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}, thin);
}

// Axis-aligned box with outward faces.
inline std::unique_ptr<TShdObject> Box(TVector3f lo, TVector3f hi) {
  auto o = std::make_unique<TShdObject>();
  const float xs[2] = {lo.x, hi.x}, ys[2] = {lo.y, hi.y}, zs[2] = {lo.z, hi.z};
  for (int k = 0; k < 8; ++k) o->AddVertex(TVector3f{xs[k & 1], ys[(k >> 1) & 1], zs[(k >> 2) & 1]}, true);
  // Vertex k: bit 0 x, bit 1 y, bit 2 z.
  const std::vector<std::vector<int32_t>> faces{{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) o->AddFace(TFaceKind::fkBasic, f);
  return o;
}

// The program's hidden parameters changed for one scope (each one added to the table, or its value replaced), the
// former table published again at its end.
struct ParamsScope {
  TParams Saved;
  ParamsScope(std::initializer_list<std::pair<TParamIdent, double>> values) {
    Saved.CopyInst(GlobalParams());
    TParams changed;
    changed.CopyInst(Saved);
    for (const auto& [ident, value] : values) changed.Add(ident, value);
    SetGlobalParams(changed);
  }
  ParamsScope(TParamIdent ident, double value) : ParamsScope({{ident, value}}) {}
  // Nothing changed: the table as it stands is put back at the end, whatever the scope publishes meanwhile.
  ParamsScope() : ParamsScope(std::initializer_list<std::pair<TParamIdent, double>>{}) {}
  ParamsScope(const ParamsScope&) = delete;
  ParamsScope& operator=(const ParamsScope&) = delete;
  ~ParamsScope() { SetGlobalParams(Saved); }
};

// A field of no kind of its own: its PV faces' area, no modules, nothing to fit.
class TBareField : public TShdField {
 public:
  using TShdField::TShdField;
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TBareField>(); }
  double SurfActive() const override { return PVFacesArea(); }
  std::vector<TModuleQuad> GetModules() const override { return {}; }
  void AdjustToModules(int) override {}
};

// A member of the scene's partial system (any object the partial group holds, a field or not).
inline bool InPartialSystem(const TShdObject& o) { return (o.Calcul >> kShdPartialFieldBit) & 1u; }

}  // namespace tarvik::shading_test
