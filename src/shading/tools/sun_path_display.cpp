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

void TSunPathDisplay::CollectDrawLists(const TNodeRenderInfo& aInfo, std::vector<TNodeDrawList>& bLists) const {
  if (!Visible || aInfo.Picking) return;
  TNodeDrawList l;
  TDrawBatch band;
  band.Blend = true;
  band.OnTop = true;
  const TVector4f yellow{1, 1, 0, 0.1f}, black{0, 0, 0, 1};
  const TVertexArray corners = BandVertices();
  for (size_t q = 0; q + 3 < corners.size(); q += 4) {
    // The horizon cuts the band between rows: a quad is kept when no corner lies below it.
    bool above = true;
    for (size_t k = 0; k < 4; ++k) above = above && corners[q + k].z >= 0;
    if (!above) continue;
    for (size_t k : {0u, 1u, 2u, 0u, 2u, 3u}) band.Data.push_back({yellow, {0, 0, 1}, corners[q + k]});
  }
  if (!band.Data.empty()) l.Batches.push_back(std::move(band));
  for (const TSunPathCurve& c : fCurves) {
    TDrawBatch b;
    b.Primitive = TDrawPrimitive::dpLines;
    b.Dashed = c.Dashed;
    b.OnTop = true;
    const TVertexArray p = CurvePoints(c);
    for (size_t i = 1; i < p.size(); ++i) {
      if (p[i - 1].z < 0 || p[i].z < 0) continue;
      b.Data.push_back({black, {0, 0, 1}, p[i - 1]});
      b.Data.push_back({black, {0, 0, 1}, p[i]});
    }
    if (!b.Data.empty()) l.Batches.push_back(std::move(b));
  }
  if (!l.Batches.empty()) bLists.push_back(std::move(l));
}

}  // namespace tarvik
