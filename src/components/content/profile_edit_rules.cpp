#include "components/content/profile_edit_rules.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {

void Recompile(TProfile& p, const TProfileEditLimits& lim) {
  p.Compile(lim.CompileOptions != 0 ? lim.CompileOptions : p.LastCompile);
}

}  // namespace

TProfileEditResult ProfileDragPoint(TProfile& p, int32_t noP, double x, double y, const TProfileEditLimits& lim) {
  TProfileEditResult r;
  if (noP < 1 || noP > p.NPtsEff || noP > p.NPtsMax) return r;
  const double prev = noP > 1 ? std::max(p.P(noP - 1).X, lim.XMinP) : lim.XMinP;
  const double next = noP < p.NPtsEff ? std::min(p.P(noP + 1).X, lim.XMaxP) : lim.XMaxP;
  const double lo = prev + lim.DXMin, hi = next - lim.DXMin;
  TProfilePoint& pt = p.P(noP);
  if (std::isfinite(x) && lo <= hi) pt.X = std::clamp(x, lo, hi);
  if (std::isfinite(y)) pt.Y = y;
  Recompile(p, lim);
  r.Modified = true;
  r.NoPoint = noP;
  r.X = pt.X;
  return r;
}

TProfileEditResult ProfileDeletePoint(TProfile& p, int32_t noP, const TProfileEditLimits& lim) {
  TProfileEditResult r;
  if (noP < 1 || noP > p.NPtsEff || noP > p.NPtsMax) return r;
  if (p.NPtsEff <= std::max(lim.NPMinAllowed, 0)) return r;
  p.ElimPoint(noP);
  --p.NPtsEff;
  Recompile(p, lim);
  r.Modified = true;
  return r;
}

TProfileEditResult ProfileInsertPoint(TProfile& p, double x, double y, const TProfileEditLimits& lim) {
  TProfileEditResult r;
  if (!std::isfinite(x) || !std::isfinite(y)) return r;
  if (p.NPtsEff >= lim.NPMaxAllowed) return r;
  if (x < lim.XMinP + lim.DXMin || x > lim.XMaxP - lim.DXMin) return r;
  int32_t pos = 0;  // slot (from 0) of the new point
  for (int32_t k = 1; k <= p.NPtsEff; ++k) {
    const double xk = p.P(k).X;
    if (std::abs(xk - x) < lim.DXMin) return r;
    if (xk < x) pos = k;
  }
  if (p.NPtsEff >= p.NPtsMax) {
    p.Pts.resize(static_cast<size_t>(p.NPtsEff) + 1);
    p.NPtsMax = p.NPtsEff + 1;
  }
  for (int32_t s = p.NPtsEff; s > pos; --s) p.Pts[static_cast<size_t>(s)] = p.Pts[static_cast<size_t>(s - 1)];
  TProfilePoint np;
  np.X = x;
  np.Y = y;
  p.Pts[static_cast<size_t>(pos)] = np;
  ++p.NPtsEff;
  Recompile(p, lim);
  r.Modified = true;
  r.NoPoint = pos + 1;
  r.X = x;
  return r;
}

TProfileEditResult ProfileRightClick(TProfile& p, int32_t noPUnder, double x, double y,
                                     const TProfileEditLimits& lim) {
  if (noPUnder >= 1) return ProfileDeletePoint(p, noPUnder, lim);
  return ProfileInsertPoint(p, x, y, lim);
}

}  // namespace tarvik
