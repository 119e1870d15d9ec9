#pragma once
// The sun's course in the sky of the site, as a dome drawn around the scene: a translucent band between the two
// solstice paths (40 rows of 192 quads), the solstice and equinox day paths (dashed), and the 24 hour curves
// (the noon analemma turned by whole hours about the polar axis, solid). Only what lies above the horizon is
// drawn; the display is never picked.
//
// The band's quads are kept on a sphere of radius 10 with z up; each curve keeps its nodes on the unit sphere with
// its own placement (a scale, then turns about the scene's axes), as the view draws it.
#include <vector>

#include "geometry/vertex_arrays.h"
#include "shading/view/scene_nodes.h"

namespace tarvik {

class TShdScene;

// The turn of the dome for a scene: its building frame's azimuth when the scene is shown in building coordinates,
// 0 in geographic ones (radians).
double SunPathAzimOffset(const TShdScene& aScene);

struct TSunPathCurve {
  TVertexArray Nodes;  // unit vectors
  bool Dashed = false;
  double Scale = 10;
  // Turns in order, each about an axis of the scene (0 x, 1 y, 2 z), degrees, right-handed.
  std::vector<std::pair<int, double>> Turns;
};

class TSunPathDisplay {
 public:
  // Latitude and longitude of the site, radians.
  TSunPathDisplay(double aLatitude, double aLongitude);

  void Build();
  // The dome turned by aOffset (radians): the curves are built again when it changed; true then.
  bool SetAzimOffset(double aOffset);
  // The band's corners, four per quad, as drawn: on the dome of Diameter / 2 when Diameter > 1 (else the unit
  // sphere), turned about the vertical by AzimOffset.
  TVertexArray BandVertices() const;
  // A curve's nodes in the scene, its scale Diameter / 2 when Diameter > 1.
  TVertexArray CurvePoints(const TSunPathCurve& aCurve) const;

  // What the view draws, nothing when hidden or in a pick pass: the band (translucent yellow triangles), the day
  // paths dashed and the hour curves solid (black lines), each piece only where it lies above the horizon, all
  // over the scene whatever its depth.
  void CollectDrawLists(const TNodeRenderInfo& aInfo, std::vector<TNodeDrawList>& bLists) const;

  // 90 degrees minus the absolute latitude: the tilt of the polar axis from the vertical.
  double TiltDeg() const;
  const std::vector<TVertexArray>& Quads() const { return fQuads; }
  const std::vector<TSunPathCurve>& Curves() const { return fCurves; }

  double Diameter = 0;
  double AzimOffset = 0;  // radians
  bool Visible = false;

 private:
  double fLatitude, fLongitude;
  std::vector<TVertexArray> fQuads;
  std::vector<TSunPathCurve> fCurves;
};

}  // namespace tarvik
