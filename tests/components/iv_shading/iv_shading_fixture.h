#pragma once
// The demo 330 Wp module (60 cells, 3 bypass diodes; datasheet Isc 10.3 A, Voc 40.9 V, Impp 9.71 A at 34.0 V), or
// another of the demo's modules, read from its file, and small helpers that read a current-voltage curve without
// the code under test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/test_paths.h"
#include "components/iv_shading/pv_module_shd.h"
#include "util/math/profile.h"

namespace tarvik::iv_testing {

inline bool ReadDemoModule(TPVModule& m, const std::string& aFile = "Tarvik_TarvikDemo330M.pan") {
  const std::string path = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/" + aFile;
  return m.ReadObjet(path) == 0;
}

// A shaded-module object on the demo module, in the module layout's use mode. The demo file gives no linear
// coefficient of the cells' reverse characteristic; the undefined value would read as 10 A per volt, a cell
// nearly short-circuited in reverse. A crystalline cell's 12.6 mA/V is set instead, so that a shaded cell holds
// the reverse voltage its neighbours impose (until the bypass diode takes over).
inline bool MakeDemoShd(TPVModuleShd& shd) {
  TPVModule m;
  if (!ReadDemoModule(m)) return false;
  m.BRev = 12.6;
  shd.CopyInstShd(m, msModLayout);
  return true;
}

// The bypass-diode parameters of the hand-worked segment: Isc 9 A, threshold -0.7 V, shunt 300 ohm, diode 0.01 ohm.
inline void SetHandDiode(TPVModuleShd& m) {
  m.ISC = 9;
  m.VRevDiode = -0.7;
  m.Rshunt = 300;
  m.RDiode = 0.01;
}

// Linear interpolation of the current at voltage v on the stored points (increasing voltage); outside the
// points the end segments are extended.
inline double CurrentAtV(const TProfile& p, double v) {
  const int32_t n = p.NPtsEff;
  if (n < 2) return 0;
  int32_t k = 1;
  while (k < n - 1 && p.P(k + 1).X < v) ++k;
  const TProfilePoint& a = p.P(k);
  const TProfilePoint& b = p.P(k + 1);
  return a.Y + (b.Y - a.Y) * (v - a.X) / (b.X - a.X);
}

// The voltage at current i on the last segment that crosses it (the forward branch of a decreasing curve).
inline double VoltageAtI(const TProfile& p, double i) {
  for (int32_t k = p.NPtsEff - 1; k >= 1; --k) {
    const TProfilePoint& a = p.P(k);
    const TProfilePoint& b = p.P(k + 1);
    if ((a.Y - i) * (b.Y - i) <= 0 && a.Y != b.Y) return a.X + (b.X - a.X) * (i - a.Y) / (b.Y - a.Y);
  }
  return 0;
}

// Largest power over the curve sampled densely along its segments.
inline double PmaxDense(const TProfile& p) {
  double best = 0;
  for (int32_t k = 1; k < p.NPtsEff; ++k)
    for (int s = 0; s <= 50; ++s) {
      const double t = s / 50.0;
      const double v = p.P(k).X + t * (p.P(k + 1).X - p.P(k).X);
      const double i = p.P(k).Y + t * (p.P(k + 1).Y - p.P(k).Y);
      best = std::max(best, v * i);
    }
  return best;
}

// Local maxima of the power along the points at positive voltage.
inline int PowerMaxima(const TProfile& p) {
  std::vector<double> pw;
  for (int32_t k = 1; k <= p.NPtsEff; ++k)
    if (p.P(k).X > 0) pw.push_back(p.P(k).X * p.P(k).Y);
  int n = 0;
  for (size_t k = 1; k + 1 < pw.size(); ++k)
    if (pw[k] > pw[k - 1] && pw[k] >= pw[k + 1]) ++n;
  return n;
}

// A forward curve without diode segment: I = Isc (1 - (exp(V/a) - 1) / (exp(Voc/a) - 1)), n points from 0 V to
// Voc, compiled as the sums compile theirs.
inline void FillExpCurve(TProfile& p, double isc, double voc, int32_t n) {
  p.Mode = 1;
  p.SetCapacity(n);
  const double a = voc / 12;
  for (int32_t k = 0; k < n; ++k) {
    const double v = voc * k / (n - 1);
    p.AddPoint(v, isc * (1 - std::expm1(v / a) / std::expm1(voc / a)));
  }
  p.P(n).Y = 0;
  p.CompileE(1 | 8 | 16);
}

}  // namespace tarvik::iv_testing
