#include "shading/tools/sun_path_display.h"

#include <cmath>

#include "shading/scene/shd_scene.h"
#include "site/sun_position.h"

namespace tarvik {

namespace {

constexpr double kSunPathDegToRad = 0.01745329;
constexpr double kSunPathPolarStart = 1.1618657420948966;  // 66.57 degrees: declination +23.43
constexpr double kSunPathPolarSpan = 0.8178611694;          // to 113.43 degrees: declination -23.43
constexpr int kSunPathRows = 40;
constexpr int kSunPathColumns = 192;

TVector3f SunPathUnit(double aPolar, double aAzimuth) {
  return {static_cast<float>(std::sin(aPolar) * std::cos(aAzimuth)),
          static_cast<float>(std::sin(aPolar) * std::sin(aAzimuth)), static_cast<float>(std::cos(aPolar))};
}

// A right-handed turn about one of the scene's axes.
TVector3f SunPathTurn(TVector3f v, int aAxis, double aDeg) {
  const double a = aDeg * M_PI / 180, c = std::cos(a), s = std::sin(a);
  const double x = v.x, y = v.y, z = v.z;
  switch (aAxis) {
    case 0: return {v.x, static_cast<float>(y * c - z * s), static_cast<float>(y * s + z * c)};
    case 1: return {static_cast<float>(x * c + z * s), v.y, static_cast<float>(z * c - x * s)};
    default: return {static_cast<float>(x * c - y * s), static_cast<float>(x * s + y * c), v.z};
  }
}

}  // namespace

TSunPathDisplay::TSunPathDisplay(double aLatitude, double aLongitude) : fLatitude(aLatitude), fLongitude(aLongitude) {
  Build();
}

double TSunPathDisplay::TiltDeg() const {
  double rx = (M_PI / 2 - fLatitude) * 180 / M_PI;
  if (fLatitude < 0) rx = 180 - rx;
  return rx;
}

double SunPathAzimOffset(const TShdScene& aScene) {
  return aScene.DisplayedCoordReference == refBuilding ? aScene.RefAzimOffset : 0.0;
}

bool TSunPathDisplay::SetAzimOffset(double aOffset) {
  if (aOffset == AzimOffset) return false;
  AzimOffset = aOffset;
  // The band turns as it is drawn; the curves carry the turn in their placement.
  Build();
  return true;
}

void TSunPathDisplay::Build() {
  fQuads.clear();
  fCurves.clear();
  const double rx = TiltDeg();
  const double azimDeg = -AzimOffset / kSunPathDegToRad;
  for (int i = 0; i < kSunPathRows; ++i) {
    const double h = kSunPathPolarStart + i * kSunPathPolarSpan / kSunPathRows;
    const double l = kSunPathPolarStart + (i + 1) * kSunPathPolarSpan / kSunPathRows;
    const bool dayPath = i == 0 || i == kSunPathRows / 2 || i == kSunPathRows - 1;
    TSunPathCurve curve;
    curve.Dashed = true;
    for (int j = 0; j < kSunPathColumns; ++j) {
      const double o = j * 2 * M_PI / kSunPathColumns, t = (j + 1) * 2 * M_PI / kSunPathColumns;
      TVertexArray quad{SunPathUnit(h, o), SunPathUnit(h, t), SunPathUnit(l, t), SunPathUnit(l, o)};
      ScaleVertices(quad, 10);
      RotateVerticesAroundX(quad, -rx * kSunPathDegToRad);
      fQuads.push_back(std::move(quad));
      if (!dayPath) continue;
      // The last row's path runs along its far edge: the band's lower border.
      const double polar = i == kSunPathRows - 1 ? l : h;
      curve.Nodes.push_back(SunPathUnit(polar, o));
      curve.Nodes.push_back(SunPathUnit(polar, t));
    }
    if (!dayPath) continue;
    curve.Turns = {{0, rx}, {2, azimDeg}};
    fCurves.push_back(std::move(curve));
  }
  // The noon analemma seen from the equator (not exactly on it), a year of days at 12:00 legal time.
  TSunGeom sun(1.745329e-11, fLongitude, std::round(fLongitude / 0.26179935), 0, TDate{81, 1, 1, 12, 0, 0}, true);
  TVertexArray analemma;
  for (int d = 1; d <= 365; ++d) {
    analemma.push_back({static_cast<float>(-sun.CosHSol * sun.SinAzSol), static_cast<float>(-sun.CosHSol * sun.CosAzSol),
                        static_cast<float>(sun.SinHSol)});
    sun.IncDateDay(1);
  }
  analemma.push_back(analemma.front());
  for (int k = 0; k < 24; ++k) {
    TSunPathCurve curve;
    curve.Nodes = analemma;
    if (fLatitude < 0) curve.Turns.push_back({2, 180});
    curve.Turns.push_back({1, k * 15.0});
    curve.Turns.push_back({0, rx + 90});
    curve.Turns.push_back({2, azimDeg});
    fCurves.push_back(std::move(curve));
  }
}

TVertexArray TSunPathDisplay::BandVertices() const {
  TVertexArray out;
  out.reserve(fQuads.size() * 4);
  const double c = std::cos(AzimOffset), s = std::sin(AzimOffset);
  const double r = Diameter > 1 ? Diameter / 2 : 1;
  for (const TVertexArray& q : fQuads)
    for (TVector3f v : q) {
      const double len = VectorLength3f(v);
      const double x = v.x * r / len, y = v.y * r / len;
      out.push_back({static_cast<float>(x * c + y * s), static_cast<float>(y * c - x * s), static_cast<float>(v.z * r / len)});
    }
  return out;
}

TVertexArray TSunPathDisplay::CurvePoints(const TSunPathCurve& aCurve) const {
  const double scale = Diameter > 1 ? Diameter / 2 : aCurve.Scale;
  TVertexArray out;
  out.reserve(aCurve.Nodes.size());
  for (TVector3f v : aCurve.Nodes) {
    v = v * static_cast<float>(scale);
    for (const auto& [axis, deg] : aCurve.Turns) v = SunPathTurn(v, axis, deg);
    out.push_back(v);
  }
  return out;
}

namespace {
// Where the chord a-b crosses the horizon (z = 0), taken out to the dome's radius so that every cut ends on the
// dome's rim.
TVector3f SunPathHorizonCut(const TVector3f& a, const TVector3f& b, float aRadius) {
  const float t = a.z / (a.z - b.z);
  const float x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
  const float len = std::hypot(x, y);
  if (len <= 0) return {x, y, 0};
  return {x * aRadius / len, y * aRadius / len, 0};
}
}  // namespace

void TSunPathDisplay::CollectDrawLists(const TNodeRenderInfo& aInfo, std::vector<TNodeDrawList>& bLists) const {
  if (!Visible || aInfo.Picking) return;
  TNodeDrawList l;
  TDrawBatch band;
  band.Blend = true;
  band.OnTop = true;
  const TVector4f yellow{1, 1, 0, 0.1f}, black{0, 0, 0, 1};
  const TVertexArray corners = BandVertices();
  const float radius = static_cast<float>(Diameter > 1 ? Diameter / 2 : 1);
  TVertexArray kept;
  for (size_t q = 0; q + 3 < corners.size(); q += 4) {
    // The band is tilted to the latitude, so the horizon crosses its quads obliquely: each quad is cut at z = 0 and
    // only its part above is drawn (a convex polygon, drawn as a fan).
    kept.clear();
    for (size_t k = 0; k < 4; ++k) {
      const TVector3f& a = corners[q + k];
      const TVector3f& b = corners[q + (k + 1) % 4];
      if (a.z >= 0) kept.push_back(a);
      if ((a.z >= 0) != (b.z >= 0)) kept.push_back(SunPathHorizonCut(a, b, radius));
    }
    for (size_t k = 1; k + 1 < kept.size(); ++k)
      for (size_t i : {size_t{0}, k, k + 1}) band.Data.push_back({yellow, {0, 0, 1}, kept[i]});
  }
  if (!band.Data.empty()) l.Batches.push_back(std::move(band));
  for (const TSunPathCurve& c : fCurves) {
    TDrawBatch b;
    b.Primitive = TDrawPrimitive::dpLines;
    b.Dashed = c.Dashed;
    b.OnTop = true;
    const TVertexArray p = CurvePoints(c);
    const float r = VectorLength3f(p.empty() ? TVector3f{} : p[0]);
    for (size_t i = 1; i < p.size(); ++i) {
      const TVector3f &a = p[i - 1], &e = p[i];
      if (a.z < 0 && e.z < 0) continue;
      // A segment crossing the horizon is drawn up to it.
      b.Data.push_back({black, {0, 0, 1}, a.z >= 0 ? a : SunPathHorizonCut(a, e, r)});
      b.Data.push_back({black, {0, 0, 1}, e.z >= 0 ? e : SunPathHorizonCut(a, e, r)});
    }
    if (!b.Data.empty()) l.Batches.push_back(std::move(b));
  }
  if (!l.Batches.empty()) bLists.push_back(std::move(l));
}

}  // namespace tarvik
