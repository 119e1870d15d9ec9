#pragma once
// Far horizon: heights of the skyline by azimuth and the share of the sky diffuse it leaves.
// Azimuths and heights in radians; azimuths in the program's convention.
#include <vector>

namespace tarvik {

struct THorizonPoint {
  double Azimuth = 0;
  double Height = 0;
};

class THorizon {
 public:
  // Points in any order; they are sorted by azimuth (wrapped to (-pi, pi]).  The line is closed
  // around the full circle by linear interpolation between the last and first points.
  void SetLine(std::vector<THorizonPoint> points);
  const std::vector<THorizonPoint>& HorizonLine() const { return fLine; }

  // True when a point of the line other than the last rises above 2 degrees.
  bool IsDefined() const;
  // Height of the horizon at an azimuth (0 without points).
  double Hauteur(double azimuth) const;
  // Mean height over the full circle of azimuths.
  double HauteurMoy() const;

  // Computes the fractions of the isotropic diffuse left by the horizon: FHHDiffus on the
  // horizontal, FHPDiffus on a plane of that tilt and azimuth; FHPAlbedo stays 1 (a far horizon
  // does not hide the ground in front of the plane).
  void CalculFDiffus(double tilt, double planeAzimuth);

  double FHHDiffus = 1.0;
  double FHPDiffus = 1.0;
  double FHPAlbedo = 1.0;
  unsigned Calcul = 0;  // bit 0: the horizon is defined and its fractions computed

 private:
  std::vector<THorizonPoint> fLine;
};

}  // namespace tarvik
