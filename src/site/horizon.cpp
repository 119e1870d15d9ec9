#include "site/horizon.h"

#include <algorithm>
#include <cmath>

#include "site/sun_position.h"

namespace tarvik {

namespace {
double WrapPi(double a) {
  a = std::fmod(a, 2 * kPi);
  if (a <= -kPi) a += 2 * kPi;
  if (a > kPi) a -= 2 * kPi;
  return a;
}
}  // namespace

void THorizon::SetLine(std::vector<THorizonPoint> points) {
  for (auto& p : points) p.Azimuth = WrapPi(p.Azimuth);
  std::stable_sort(points.begin(), points.end(),
                   [](const THorizonPoint& a, const THorizonPoint& b) { return a.Azimuth < b.Azimuth; });
  fLine = std::move(points);
  Calcul = 0;
}

bool THorizon::IsDefined() const {
  const double twoDeg = 2.0 * kDegToRad;
  for (size_t i = 0; i + 1 < fLine.size(); ++i)
    if (fLine[i].Height > twoDeg) return true;
  return false;
}

double THorizon::Hauteur(double azimuth) const {
  if (fLine.empty()) return 0.0;
  if (fLine.size() == 1) return fLine.front().Height;
  const double az = WrapPi(azimuth);
  auto it = std::upper_bound(fLine.begin(), fLine.end(), az,
                             [](double v, const THorizonPoint& p) { return v < p.Azimuth; });
  // Neighbours around az, wrapping across +-pi.
  const THorizonPoint& right = it == fLine.end() ? fLine.front() : *it;
  const THorizonPoint& left = it == fLine.begin() ? fLine.back() : *(it - 1);
  double span = right.Azimuth - left.Azimuth;
  double off = az - left.Azimuth;
  if (span <= 0) span += 2 * kPi;
  if (off < 0) off += 2 * kPi;
  if (span < 1e-12) return left.Height;
  return left.Height + (right.Height - left.Height) * (off / span);
}

double THorizon::HauteurMoy() const {
  if (fLine.empty()) return 0.0;
  constexpr int kSteps = 720;
  double sum = 0;
  for (int i = 0; i < kSteps; ++i) sum += Hauteur(-kPi + (i + 0.5) * 2 * kPi / kSteps);
  return sum / kSteps;
}

void THorizon::CalculFDiffus(double tilt, double planeAzimuth) {
  // Isotropic sky: a sky element at height e and azimuth a sends onto a plane a share proportional
  // to max(0, cos incidence) cos e de da.  Integrate over the sky above the horizontal and over the
  // part above the horizon line.  Closed form in height on the horizontal (sin^2 h / 2 hidden per
  // unit azimuth); numerical on the tilted plane.
  constexpr int kAz = 360, kEl = 180;
  const double da = 2 * kPi / kAz, de = (kPi / 2) / kEl;
  double hiddenH = 0, fullP = 0, seenP = 0;
  const double ct = std::cos(tilt), st = std::sin(tilt);
  for (int i = 0; i < kAz; ++i) {
    const double a = -kPi + (i + 0.5) * da;
    const double h = std::clamp(Hauteur(a), 0.0, kPi / 2);
    const double sh = std::sin(h);
    hiddenH += sh * sh * 0.5 * da;
    const double ca = std::cos(a - planeAzimuth);
    for (int j = 0; j < kEl; ++j) {
      const double e = (j + 0.5) * de;
      const double inc = std::sin(e) * ct + std::cos(e) * st * ca;
      if (inc <= 0) continue;
      const double w = inc * std::cos(e);
      fullP += w;
      // The cell that the horizon line cuts counts for its part above the line.
      seenP += w * std::clamp((e + 0.5 * de - h) / de, 0.0, 1.0);
    }
  }
  FHHDiffus = 1.0 - hiddenH / kPi;
  FHPDiffus = fullP > 0 ? seenP / fullP : 1.0;
  FHPAlbedo = 1.0;
  Calcul = IsDefined() ? 1u : 0u;
}

}  // namespace tarvik
