/*
 * Turns the light-facing triangles of an object into a shadow volume, and keeps the lights and
 * occluders such volumes are built for. TGLShadowVolume::Silhouette brings the light into the
 * occluder's frame, looks in that light's cache and, on a miss, goes through
 * TGLShdObject::GenerateSilhouette to the free function of that name, which walks the faces. The
 * result holds n points followed by their n directions away from the light, and SilhouetteFinite
 * relies on that order to make plain points of it. The remaining functions find the scissor
 * rectangle of a light and decide whether an occluder casts.
 */
#include "shading/view/shadow_volume.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "shading/objects/face.h"
#include "shading/objects/shd_object.h"
#include "shading/view/scene_nodes.h"

namespace tarvik {

namespace {

// The bit patterns of a point's coordinates. Points weld only when all three agree exactly; there
// is no tolerance, so corners that differ in the last bit stay apart and their edges do not pair.
struct TSvKey {
  uint32_t x, y, z;
  bool operator==(const TSvKey&) const = default;
};
struct TSvKeyHash {
  size_t operator()(const TSvKey& k) const {
    // Each coordinate gets its own multiplier, so that points with swapped coordinates tend to
    // hash apart. A collision costs time but cannot weld two points, since the map still compares
    // the keys.
    return (size_t(k.x) * 73856093u) ^ (size_t(k.y) * 19349663u) ^ (size_t(k.z) * 83492791u);
  }
};
TSvKey SvKeyOf(TVector3f v) {
  TSvKey k;
  // memcpy reads the bits of the float without breaking the aliasing rules.
  std::memcpy(&k.x, &v.x, 4);
  std::memcpy(&k.y, &v.y, 4);
  std::memcpy(&k.z, &v.z, 4);
  return k;
}

// Products are taken in double, because GenerateSilhouette decides lit or unlit from the sign of
// this result.
double SvDot(TVector3f a, TVector3f b) { return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z; }
TVector3f SvSub(TVector3f a, TVector3f b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
TVector3f SvCross(TVector3f a, TVector3f b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

// Collects the lit triangles with welded corners, then keeps the directed edges whose reverse is
// absent. A single lit triangle 0, 1, 2 gives 6 vertices, 3 side quads (the first is 1, 0, 3, 4)
// and, when capped, the indices 0, 1, 2, 3, 5, 4.
TGLSilhouette GenerateSilhouette(const TShdObject& aObject, const TGLSilhouetteParameters& aParams) {
  TGLSilhouette s;
  if (!aObject.IsCastingShadows()) return s;
  // Welded vertices of the lit triangles.
  std::unordered_map<TSvKey, uint32_t, TSvKeyHash> index;
  std::vector<TVector3f> pts;
  auto vertexOf = [&](TVector3f v) {
    // The size before the push is the index the new point is about to get, so the map and pts stay
    // in step.
    const auto [it, fresh] = index.try_emplace(SvKeyOf(v), static_cast<uint32_t>(pts.size()));
    if (fresh) pts.push_back(v);
    return it->second;
  };
  // The length is left as it comes: the facing test needs the sign, and SilhouetteFinite
  // normalises the direction later. For a parallel light the point plays no part.
  auto towardsLight = [&](TVector3f p) {
    if (aParams.Style == TGLSilhouetteStyle::ssParallel)
      return TVector3f{-aParams.LightDirection.x, -aParams.LightDirection.y, -aParams.LightDirection.z};
    return SvSub(aParams.SeenFrom, p);
  };
  std::vector<uint32_t> lit;  // 3 per lit triangle, wound to face the light
  auto addTriangle = [&](TVector3f a, TVector3f b, TVector3f c, bool twoSided, TVector3f n, bool faceIsPV) {
    const TVector3f cr = SvCross(SvSub(b, a), SvSub(c, a));
    const double facing = SvDot(cr, towardsLight(a));
    // Edge-on and zero-area triangles have no lit side and add nothing.
    if (facing == 0) return;
    if (facing < 0) {
      if (!twoSided) return;
      // Turning the winding makes a two-sided triangle seen from behind face the light, as the
      // edge pairing below expects of everything in lit.
      std::swap(b, c);
    }
    if (twoSided || faceIsPV) {
      // Thin faces are lifted 1 mm off their plane, so that they do not shadow themselves.
      const float off = 0.001f * (facing < 0 ? -1.0f : 1.0f);
      // The lift comes before welding. Faces sharing an edge at an angle move along different
      // normals, so their corners no longer weld and each face gets its own border quads; coplanar
      // neighbours with the same normal move together.
      a = {a.x + off * n.x, a.y + off * n.y, a.z + off * n.z};
      b = {b.x + off * n.x, b.y + off * n.y, b.z + off * n.z};
      c = {c.x + off * n.x, c.y + off * n.y, c.z + off * n.z};
    }
    lit.push_back(vertexOf(a));
    lit.push_back(vertexOf(b));
    lit.push_back(vertexOf(c));
  };
  for (const auto& fp : aObject.Faces()) {
    if (!fp) continue;
    const TFace& f = *fp;
    if (f.Kind == TFaceKind::fkGroundImage) continue;
    const bool twoSided = f.IsDoubleSided() || f.IsPV;
    const TVector3f n = f.NormalVect;
    const int nv = f.NVertices();
    if (nv == 3) {
      addTriangle(f.GetVertex(0), f.GetVertex(1), f.GetVertex(2), twoSided, n, f.IsPV);
    } else if (nv == 4 && !f.Tessellated) {
      // A plain quad is split along its 0-2 diagonal. When both halves are lit they run that
      // diagonal in opposite directions, so it makes no side quad.
      addTriangle(f.GetVertex(0), f.GetVertex(1), f.GetVertex(2), twoSided, n, f.IsPV);
      addTriangle(f.GetVertex(0), f.GetVertex(2), f.GetVertex(3), twoSided, n, f.IsPV);
    } else if (f.Tessellated || nv > 3) {
      const TVertexArray t = f.GetVerticesTessellated();
      // The tessellation is read as separate triangles, three vertices each; an incomplete group
      // at the end is left out.
      for (size_t k = 0; k + 2 < t.size(); k += 3) addTriangle(t[k], t[k + 1], t[k + 2], twoSided, n, f.IsPV);
    }
  }
  if (lit.empty()) return s;
  // An edge of the lit surface with no lit neighbour wound the other way is on the silhouette.
  std::unordered_map<uint64_t, int> edges;
  // The start vertex fills the high 32 bits and the end vertex the low ones, so a to b and b to a
  // are different keys. That difference is what tells a shared edge from a border.
  auto key = [](uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; };
  for (size_t t = 0; t < lit.size(); t += 3)
    for (int e = 0; e < 3; ++e) ++edges[key(lit[t + e], lit[t + (e + 1) % 3])];
  const uint32_t n = static_cast<uint32_t>(pts.size());
  // Point i sits at i and its direction away from the light at i + n. The quads, the caps and
  // SilhouetteFinite all count on this layout.
  s.Vertices.reserve(2 * n);
  for (const TVector3f& p : pts) s.Vertices.push_back({p.x, p.y, p.z, 1});
  for (const TVector3f& p : pts) {
    const TVector3f d = towardsLight(p);
    s.Vertices.push_back({-d.x, -d.y, -d.z, 0});
  }
  for (size_t t = 0; t < lit.size(); t += 3)
    for (int e = 0; e < 3; ++e) {
      const uint32_t a = lit[t + e], b = lit[t + (e + 1) % 3];
      auto back = edges.find(key(b, a));
      // The reverse edge belongs to a lit neighbour, so this edge is inside the lit surface.
      if (back != edges.end() && back->second > 0) continue;
      // Outward facing quad: the edge as the lit triangle runs it, then back along its shadow.
      s.Indices.insert(s.Indices.end(), {b, a, a + n, b + n});
    }
  if (aParams.CappingRequired) {
    s.CapIndices = lit;
    // The far cap swaps its last two corners, so that it faces away from the near one and the
    // closed volume is turned outwards on both ends.
    for (size_t t = 0; t < lit.size(); t += 3) s.CapIndices.insert(s.CapIndices.end(), {lit[t] + n, lit[t + 2] + n, lit[t + 1] + n});
  }
  return s;
}

namespace {
// Resolves indices into points, keeping their order and number, so quads stay groups of four and
// caps groups of three. Extruded points end at the same distance however far the light was: a
// direction (0, 0, -4) with length 10 gives k = 2.5 and a shift of (0, 0, -10).
std::vector<TVector3f> SilhouetteFinite(const TGLSilhouette& aSilhouette, const std::vector<uint32_t>& aIndices,
                                        float aLength) {
  std::vector<TVector3f> r;
  r.reserve(aIndices.size());
  const size_t n = aSilhouette.Vertices.size() / 2;
  for (uint32_t i : aIndices) {
    const TVector4f& v = aSilhouette.Vertices[i];
    if (v.w != 0) {
      r.push_back({v.x, v.y, v.z});
      continue;
    }
    // A zero fourth component marks the second half of the vertices, so the point it was extruded
    // from lies n places earlier.
    const TVector4f& from = aSilhouette.Vertices[i - n];
    const double l = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    // A light exactly at the vertex leaves no direction; the point then stays where it is instead
    // of dividing by zero.
    const float k = l > 0 ? static_cast<float>(aLength / l) : 0.0f;
    r.push_back({from.x + k * v.x, from.y + k * v.y, from.z + k * v.z});
  }
  return r;
}
}  // namespace

std::vector<TVector3f> SilhouetteSideQuadsFinite(const TGLSilhouette& aSilhouette, float aLength) {
  return SilhouetteFinite(aSilhouette, aSilhouette.Indices, aLength);
}

std::vector<TVector3f> SilhouetteCapsFinite(const TGLSilhouette& aSilhouette, float aLength) {
  return SilhouetteFinite(aSilhouette, aSilhouette.CapIndices, aLength);
}

bool ShadowScissorRect(const TViewCamera& aCamera, TVector3f aLight, float aEffectiveRadius, bool aAttenuated,
                       const TAABB* aWorldBox, TScissorRect& bRect) {
  TAABB box;
  // Without a radius or attenuation the light itself sets no bound, so the world box is all there
  // is to clip by.
  if (aEffectiveRadius <= 0 || !aAttenuated) {
    if (aWorldBox == nullptr) return false;
    box = *aWorldBox;
  } else {
    const float r = aEffectiveRadius;
    box = {{aLight.x - r, aLight.y - r, aLight.z - r}, {aLight.x + r, aLight.y + r, aLight.z + r}};
    if (aWorldBox != nullptr) {
      // Both boxes bound the result, so their overlap is taken: the larger minimum and the smaller
      // maximum on each axis.
      box.Min = {std::max(box.Min.x, aWorldBox->Min.x), std::max(box.Min.y, aWorldBox->Min.y),
                 std::max(box.Min.z, aWorldBox->Min.z)};
      box.Max = {std::min(box.Max.x, aWorldBox->Max.x), std::min(box.Max.y, aWorldBox->Max.y),
                 std::min(box.Max.z, aWorldBox->Max.z)};
    }
  }
  const TVector3f c = aCamera.Position;
  // From inside the box its shadows may cover the whole window, so no rectangle is given. A camera
  // exactly on a side counts as inside.
  if (c.x >= box.Min.x && c.x <= box.Max.x && c.y >= box.Min.y && c.y <= box.Max.y && c.z >= box.Min.z &&
      c.z <= box.Max.z)
    return false;
  const TMatrix4d vp = aCamera.ViewProjection();
  const double w = aCamera.Width, h = aCamera.Height;
  double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
  for (int k = 0; k < 8; ++k) {
    // The bits of k choose the corner: k = 5 takes the maximum x, the minimum y and the maximum z.
    const TVector4f p = TransformPoint4d(vp, {k & 1 ? box.Max.x : box.Min.x, k & 2 ? box.Max.y : box.Min.y,
                                              k & 4 ? box.Max.z : box.Min.z, 1});
    if (p.w == 0) return false;
    // Maps -1..1 to pixels: in a window 800 wide, 0 becomes 400. y keeps growing upwards.
    const double x = w * (p.x / p.w + 1) / 2, y = h * (p.y / p.w + 1) / 2;
    x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
  }
  // Off the window when it lies wholly left, right, below or above it (a box only partly below is kept, as one
  // partly left is).
  if (x2 < 0 || x1 > w || y2 < 0 || y1 > h) return false;
  // The rectangle is not cut to the window: a box running from x = -50 to 200 gives X = -50 and
  // Width = 250.
  bRect = {static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)),
           static_cast<int>(std::lround(x2 - x1)), static_cast<int>(std::lround(y2 - y1))};
  return true;
}

TVector3f DirectionTowardsLight(const TGLLightSource& aLight) {
  const TVector3f d = aLight.LightStyle == TGLLightStyle::lsParallel
                          ? TVector3f{-aLight.SpotDirection.x, -aLight.SpotDirection.y, -aLight.SpotDirection.z}
                          : aLight.Position;
  const double l = std::sqrt(SvDot(d, d));
  // A zero vector cannot be normalised and goes back as it is, so a caller may get a length of 0
  // instead of 1.
  return l > 0 ? TVector3f{static_cast<float>(d.x / l), static_cast<float>(d.y / l), static_cast<float>(d.z / l)} : d;
}

std::string TGLShadowVolumeLight::GetDisplayName() const {
  if (LightSource == nullptr) return "nil";
  std::string r = "[Light] " + LightSource->Name;
  if (EffectiveRadius > 0) {
    char b[32];
    // One decimal, so 12.34 shows as 12.3. snprintf cuts a huge radius to the buffer rather than
    // running past it.
    std::snprintf(b, sizeof b, " (%.1f)", static_cast<double>(EffectiveRadius));
    r += b;
  }
  return r;
}

bool TGLShadowVolumeLight::SetupScissor(const TViewCamera& aCamera, const TAABB* aWorldBox, TScissorRect& bRect) const {
  if (LightSource == nullptr) return false;
  return ShadowScissorRect(aCamera, LightSource->Position, EffectiveRadius, LightSource->Attenuated, aWorldBox, bRect);
}

// The reference points into Lights and dies when the vector grows, so finish setting up one light
// before adding the next. The source is kept by pointer and must outlive its item.
TGLShadowVolumeLight& TGLShadowVolume::AddLight(const TGLLightSource* aSource, float aEffectiveRadius,
                                                TGLShadowCastingMode aMode) {
  TGLShadowVolumeLight l;
  l.LightSource = aSource;
  l.EffectiveRadius = aEffectiveRadius;
  l.CastingMode = aMode;
  Lights.push_back(std::move(l));
  return Lights.back();
}

bool TGLShadowVolume::AnyLightShines() const {
  return std::any_of(Lights.begin(), Lights.end(), [](const TGLShadowVolumeLight& l) { return l.Shines(); });
}

// References handed out by Silhouette are gone after this.
void TGLShadowVolume::FlushSilhouetteCache() {
  for (TGLShadowVolumeLight& l : Lights) l.FlushSilhouetteCache();
}

int TGLShadowVolume::CacheSize() const {
  int n = 0;
  for (const TGLShadowVolumeLight& l : Lights) n += l.CacheSize();
  return n;
}

bool ShadowWorldBox(const std::vector<TNodeDrawList>& aNodes, TAABB& bBox) {
  bool any = false;
  for (const TNodeDrawList& n : aNodes) {
    if (n.Node == nullptr) continue;
    for (const TDrawBatch& b : n.Batches)
      for (const TVertexData& d : b.Data) {
        const TVector4f w = TransformPoint4d(n.Model, {d.Vertex.x, d.Vertex.y, d.Vertex.z, 1});
        const TVector3f p{w.x, w.y, w.z};
        // The first point starts the box, so bBox needs no initial value; when nothing is drawn it
        // is left untouched.
        if (!any) bBox = {p, p};
        any = true;
        bBox.Min = {std::min(bBox.Min.x, p.x), std::min(bBox.Min.y, p.y), std::min(bBox.Min.z, p.z)};
        bBox.Max = {std::max(bBox.Max.x, p.x), std::max(bBox.Max.y, p.y), std::max(bBox.Max.z, p.z)};
      }
  }
  return any;
}

void TGLShadowVolume::SetOptions(TGLShadowVolumeOptions aOptions) {
  fOptions = aOptions;
  // Has reads fOptions, so the new options must be stored before this test.
  if (!Has(TGLShadowVolumeOption::svoCacheSilhouettes)) FlushSilhouetteCache();
}

// The fourth component 1 makes the inverse undo the translation too: for a frame moved to (10, 0,
// 0), a light at (10, 0, 5) comes out at (0, 0, 5).
TVector3f LightInLocalFrame(const TMatrix4d& aModel, TVector3f aLight) {
  const TVector4f p = TransformPoint4d(InvertMatrix4d(aModel), {aLight.x, aLight.y, aLight.z, 1});
  return {p.x, p.y, p.z};
}

bool CastingModePasses(TGLShadowCastingMode aMode, const TGLShdObject& aCaster,
                       const std::function<bool(const TGLShdObject&)>& aVisible) {
  // Climbs from aNode to the root and stops at the first hidden node. An empty chain passes, so a
  // caster without parents depends on its own test alone.
  const auto upFrom = [&](const TGLShdObject* aNode) {
    for (const TGLShdObject* n = aNode; n != nullptr && n != &aCaster; n = n->ParentNode())
      if (!aVisible(*n)) return false;
    return true;
  };
  const TGLShdObject* parent = aCaster.ParentNode();
  switch (aMode) {
    case TGLShadowCastingMode::scmAlways:
      return true;
    case TGLShadowCastingMode::scmVisible:
      return aVisible(aCaster);
    case TGLShadowCastingMode::scmRecursivelyVisible:
      return aVisible(aCaster) && upFrom(parent);
    // The parent modes do not ask about the caster itself, so a hidden caster under a visible
    // parent still casts. One without a parent passes.
    case TGLShadowCastingMode::scmParentVisible:
      return parent == nullptr || aVisible(*parent);
    case TGLShadowCastingMode::scmParentRecursivelyVisible:
      return parent == nullptr || (aVisible(*parent) && upFrom(parent->ParentNode()));
  }
  return true;
}

std::string TGLShadowVolumeCaster::GetDisplayName(bool aIsLight, const std::string& aName) const {
  if (Caster == nullptr) return "nil";
  std::string r = std::string(aIsLight ? "[Light]" : "[Object]") + " " + aName;
  if (EffectiveRadius > 0) {
    char b[32];
    std::snprintf(b, sizeof b, " (%.1f)", static_cast<double>(EffectiveRadius));
    r += b;
  }
  return r;
}

// No check for duplicates: adding a caster twice makes two items, of which RemoveCaster takes one.
// The reference holds until the list next changes.
TGLShadowVolumeCaster& TGLShadowVolumeCasters::AddCaster(const TGLShdObject* aObj, float aEffectiveRadius,
                                                         TGLShadowCastingMode aMode) {
  TGLShadowVolumeCaster c;
  c.Caster = aObj;
  c.EffectiveRadius = aEffectiveRadius;
  c.CastingMode = aMode;
  fItems.push_back(c);
  return fItems.back();
}

void TGLShadowVolumeCasters::RemoveCaster(const TGLShdObject* aObj) {
  const int k = IndexOfCaster(aObj);
  if (k >= 0) fItems.erase(fItems.begin() + k);
}

int TGLShadowVolumeCasters::IndexOfCaster(const TGLShdObject* aObj) const {
  for (size_t k = 0; k < fItems.size(); ++k)
    if (fItems[k].Caster == aObj) return static_cast<int>(k);
  return -1;
}

void TGLShadowVolumeCasters::ComponentFreed(const TGLShdObject* aObj) {
  // Going backwards, an erase shifts just the items already looked at, so none is skipped.
  for (size_t k = fItems.size(); k-- > 0;)
    if (fItems[k].Caster == aObj) fItems.erase(fItems.begin() + static_cast<std::ptrdiff_t>(k));
}

bool TGLShadowVolume::OccluderTakesPart(const TGLShadowVolumeCaster& aOccluder, TVector3f aCamera,
                                        TVector3f aCasterPosition,
                                        const std::function<bool(const TGLShdObject&)>& aVisible) const {
  if (aOccluder.Caster == nullptr || !CastingModePasses(aOccluder.CastingMode, *aOccluder.Caster, aVisible))
    return false;
  if (aOccluder.EffectiveRadius <= 0) return true;
  const double dx = aCamera.x - aCasterPosition.x, dy = aCamera.y - aCasterPosition.y,
               dz = aCamera.z - aCasterPosition.z;
  // Strictly beyond: with the camera offset by (3, 4, 0) the distance is 5, and a radius of 5 does
  // not take part.
  return aOccluder.EffectiveRadius > std::sqrt(dx * dx + dy * dy + dz * dz);
}

TGLSilhouette TGLShdObject::GenerateSilhouette(const TGLSilhouetteParameters& aParams) const {
  // Cleared before the early return, so a node without an object keeps no points of an earlier
  // build.
  fSilhouetteDrawData.clear();
  if (fParentObject == nullptr) return {};
  // The qualified name is needed, because the member of the same name hides the free function
  // here.
  TGLSilhouette s = tarvik::GenerateSilhouette(*fParentObject, aParams);
  fSilhouetteDrawData.reserve(s.Indices.size());
  for (uint32_t i : s.Indices) {
    const TVector4f& v = s.Vertices[i];
    fSilhouetteDrawData.push_back({v.x, v.y, v.z});
  }
  return s;
}

// The reference stays good while other nodes are added, since map entries do not move; a rebuild
// for the same node overwrites what it refers to, and a flush ends it.
const TGLSilhouette& TGLShadowVolume::Silhouette(const TGLShdObject& aNode, int aLight, bool aCapped) {
  static const TGLSilhouette kNone;
  // at throws for an index outside the list, and a negative one becomes huge in the cast and
  // throws as well.
  TGLShadowVolumeLight& light = Lights.at(static_cast<size_t>(aLight));
  if (light.LightSource == nullptr) return kNone;
  const TGLLightSource& src = *light.LightSource;
  TGLSilhouetteParameters p;
  p.SeenFrom = LightInLocalFrame(aNode.AbsoluteMatrix(), src.Position);
  p.LightDirection = src.SpotDirection;
  p.Style = src.LightStyle == TGLLightStyle::lsParallel ? TGLSilhouetteStyle::ssParallel : TGLSilhouetteStyle::ssOmni;
  p.CappingRequired = aCapped;
  // A node has one entry per light, so asking in turn for capped and uncapped builds each time.
  // Parameters are compared exactly, and moving either the light or the occluder changes SeenFrom,
  // which brings a rebuild; the stamp catches a node built anew in the same place.
  auto it = light.fSilhouettes.find(&aNode);
  if (it == light.fSilhouettes.end() || !Has(TGLShadowVolumeOption::svoCacheSilhouettes) ||
      !(it->second.Params == p) || it->second.BuildStamp != aNode.BuildStamp()) {
    TGLShadowVolumeLight::TCached c;
    c.Params = p;
    c.BuildStamp = aNode.BuildStamp();
    c.Silhouette = aNode.GenerateSilhouette(p);
    ++fGenerated;
    // The result is stored even with caching off, because the returned reference needs an owner;
    // the test above then replaces it at the next call.
    it = light.fSilhouettes.insert_or_assign(&aNode, std::move(c)).first;
  }
  return it->second.Silhouette;
}

}  // namespace tarvik
