// The interpolation profile: slots, compilation, interpolation and inverse interpolation, and the extremum
// searches and other analyses of the compiled curve.
#include "util/math/profile.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "util/core/error_messages.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/math/math_angles.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"

namespace tarvik {

bool DetailLogOn = false;
bool ReadLogOn = false;

namespace {

constexpr double kNull = 1e-9;
constexpr double kEqualX = 1e-8;

// Determinant of a 3 x 3 matrix (rule of Sarrus).
double Det3(const double m[3][3]) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// A singular 3 x 3 system: flagged in MathErrInd bit 0, reported while MathErrMessage bit 0 is on.
void FlagSingularSystem() {
  TGlobalVars& gv = ThreadGlobalVars();
  if (gv.MathErrMessage & 1u) ReportError(" Déterminant nul ! ", "Système lin. 3D", "Système lin. 3D");
  gv.MathErrInd |= 1u;
}

// Cramer's rule on the augmented 3 x 4 matrix; the unknowns are 0 when |D| < 1e-9 (flagged in MathErrInd bit 0,
// reported while MathErrMessage bit 0 is on). The rule LinSys3D follows, with the determinants in cofactor order
// rather than its order of Sarrus: the same system, but the other order rounds the last bit differently, and the
// hourly results of the program (operating points, inverter curves) are held bit for bit by the stored digests of
// tests/simulation/engine/demo_hourly_digest_test.cpp.
double SolveCramer3(const double a[3][4], double& x1, double& x2, double& x3) {
  double m[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[r][c] = a[r][c];
  const double d = Det3(m);
  x1 = x2 = x3 = 0;
  if (std::fabs(d) < kNull) {
    FlagSingularSystem();
    return d;
  }
  double* out[3] = {&x1, &x2, &x3};
  for (int k = 0; k < 3; ++k) {
    double mk[3][3];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) mk[r][c] = c == k ? a[r][3] : a[r][c];
    *out[k] = Det3(mk) / d;
  }
  return d;
}

// The parabola through three points (single precision abscissas and ordinates) and its vertex: code 0 vertex
// found, 1 and 2 the largest ordinate at an end, 3 singular. MaxParabolicXY on three points, solved by SolveCramer3
// for the bits the stored digests hold (see there).
int ParabolaVertex(const float xs[3], const float ys[3], double& xMax, double& yMax) {
  int k = 0;
  double best = -3.4e38;
  for (int i = 0; i < 3; ++i)
    if (ys[i] > best) {
      best = ys[i];
      k = i;
    }
  yMax = best;
  if (k == 0) {
    xMax = xs[0];
    return 1;
  }
  if (k == 2) {
    xMax = xs[2];
    return 2;
  }
  double a[3][4];
  for (int r = 0; r < 3; ++r) {
    const double x = xs[r];
    a[r][0] = x * x;
    a[r][1] = x;
    a[r][2] = 1;
    a[r][3] = ys[r];
  }
  double a2, a1, a0;
  const double d = SolveCramer3(a, a2, a1, a0);
  if (std::fabs(d) < kNull) {
    xMax = xs[k];
    return 3;
  }
  xMax = a2 != 0 ? -a1 / (2 * a2) : static_cast<double>(xs[k]);
  yMax = a2 * xMax * xMax + a1 * xMax + a0;
  return 0;
}

// The platform's tolerant comparison: 0 within eps, else the sign of a - b.
int CompareValue(double a, double b, double eps) {
  if (std::fabs(a - b) <= eps) return 0;
  return a < b ? -1 : 1;
}

// Restores a profile from a copy on every exit of a search that works on the profile itself.
class TProfileRestore {
 public:
  explicit TProfileRestore(TProfile& p) : fProfile(p), fMode(p.Mode), fMax(p.NPtsMax), fEff(p.NPtsEff),
                                          fLast(p.LastCompile), fPts(p.Pts) {}
  ~TProfileRestore() {
    fProfile.Mode = fMode;
    fProfile.NPtsMax = fMax;
    fProfile.NPtsEff = fEff;
    fProfile.LastCompile = fLast;
    fProfile.Pts = std::move(fPts);
  }
  TProfileRestore(const TProfileRestore&) = delete;
  TProfileRestore& operator=(const TProfileRestore&) = delete;

 private:
  TProfile& fProfile;
  int32_t fMode, fMax, fEff, fLast;
  TProfilePoints fPts;
};

// The local cubic A d^3 + B d^2 + C d through three points at offsets dx[r] (values dy[r]) from the piece's start:
// Cramer's rule on the rows (dx^3, dx^2, dx | dy), with each 2 x 2 minor the four determinants have in common
// computed once, in the operations SolveCramer3 does, so the coefficients are the same to the last bit. A, B and C
// are 0 when |D| < 1e-9 (flagged as SolveCramer3 does); gives D.
double CubicThrough3(const double dx[3], const double dy[3], double& a, double& b, double& c) {
  const double c1[3] = {dx[0], dx[1], dx[2]};
  const double c2[3] = {dx[0] * dx[0], dx[1] * dx[1], dx[2] * dx[2]};
  const double c3[3] = {c2[0] * dx[0], c2[1] * dx[1], c2[2] * dx[2]};
  // Minors of rows 1 and 2: of the columns (c2, c1), (c3, c1), (c3, c2), and with the values' column.
  const double m21 = c2[1] * c1[2] - c1[1] * c2[2];
  const double m31 = c3[1] * c1[2] - c1[1] * c3[2];
  const double m32 = c3[1] * c2[2] - c2[1] * c3[2];
  const double mb1 = dy[1] * c1[2] - c1[1] * dy[2];
  const double mb2 = dy[1] * c2[2] - c2[1] * dy[2];
  const double m3b = c3[1] * dy[2] - dy[1] * c3[2];
  const double m2b = c2[1] * dy[2] - dy[1] * c2[2];
  const double d = c3[0] * m21 - c2[0] * m31 + c1[0] * m32;
  a = b = c = 0;
  if (std::fabs(d) < kNull) {
    FlagSingularSystem();
    return d;
  }
  a = (dy[0] * m21 - c2[0] * mb1 + c1[0] * mb2) / d;
  b = (c3[0] * mb1 - dy[0] * m31 + c1[0] * m3b) / d;
  c = (c3[0] * m2b - c2[0] * m3b + dy[0] * m32) / d;
  return d;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Construction and slots

TProfile::TProfile(int aMode, int32_t aNPts) {
  NSPIndent = 0;
  Mode = aMode;
  NPtsMax = std::max<int32_t>(aNPts, 0);
  NPtsEff = 0;
  Pts.assign(static_cast<size_t>(NPtsMax), TProfilePoint{});
  if (Mode != 1 && Mode != 2 && Mode != 3) {
    const std::string text = "Cubic Profile: illegal mode = " + IntStr(aMode);
    ShowWarning(text, "TProfile.Create");
    WriteLogMsg(text, "TProfile", "Create", ltErr);
    Mode = 1;
  }
}

TProfile::~TProfile() = default;

std::unique_ptr<TTaggedObject> TProfile::NewInstance() const { return std::make_unique<TProfile>(3, 0); }

void TProfile::ResizeSlots(int32_t n) {
  NPtsMax = n;
  Pts.resize(static_cast<size_t>(n), TProfilePoint{});
}

void TProfile::CopyInst(const TProfile* source) {
  if (source == this) return;
  RAZTableC(0);
  if (source == nullptr) return;
  Mode = source->Mode;
  NPtsMax = source->NPtsMax;
  NPtsEff = source->NPtsEff;
  LastCompile = source->LastCompile;
  fDeferred = source->fDeferred;
  Pts = source->Pts;
  Pts.resize(static_cast<size_t>(std::max<int32_t>(NPtsMax, 0)));
}

void TProfile::GrowForClear(int32_t aNptsMax) {
  if (aNptsMax > NPtsMax) ResizeSlots(aNptsMax);
  if (Pts.size() < static_cast<size_t>(std::max<int32_t>(NPtsMax, 0))) Pts.resize(static_cast<size_t>(NPtsMax));
}

void TProfile::SetCapacity(int32_t nPts) {
  if (nPts > NPtsMax) ResizeSlots(nPts);
  RAZTableC(0);
}

void TProfile::ElimPoint(int32_t noP) {
  if (noP < 1 || noP > NPtsMax) return;
  for (int32_t i = noP; i < NPtsMax; ++i) Pts[static_cast<size_t>(i - 1)] = Pts[static_cast<size_t>(i)];
  RAZPoint(Pts[static_cast<size_t>(NPtsMax - 1)]);
  if (noP <= NPtsEff) --NPtsEff;
}

// ---------------------------------------------------------------------------------------------------------------
// Compilation

tErrorRec TProfile::CompileE(int32_t aOpt, const std::string& aCaller) {
  tErrorRec rec;
  if (PrepareCompile(aOpt, aCaller, rec)) {
    CoefficientsOf(aOpt, rec, 1, NPtsEff);
    CheckCompiled(aOpt, aCaller, rec);
  }
  return rec;
}

tErrorRec TProfile::CompileDeferred(int32_t aOpt, const std::string& aCaller) {
  tErrorRec rec;
  if (!PrepareCompile(aOpt, aCaller, rec)) return rec;
  const int32_t n = NPtsEff;
  // Each cubic piece then depends on the points alone: the search's pieces can be computed apart.
  const bool apart = Mode == 3 && (aOpt & (kPrfOptLinearAtNullX | kPrfOptLinearPoint1 | kPrfOptLinearPoint2 |
                                           kPrfOptLinearPoint3)) == 0;
  if (!apart) {
    CoefficientsOf(aOpt, rec, 1, n);
  } else if (!CoefficientsOf(aOpt, rec, 1, 1) || !CoefficientsOf(aOpt, rec, n, n)) {
    CoefficientsOf(aOpt, rec, 1, n);
  } else {
    fDeferred = true;
  }
  CheckCompiled(aOpt, aCaller, rec);
  return rec;
}

bool TProfile::CoefficientsOf(int32_t aOpt, tErrorRec& rec, int32_t aFirst, int32_t aLast) {
  // The singular-system report switched off: a flat or doubled stretch falls back to a lower degree.
  TGlobalVars& gv = ThreadGlobalVars();
  const uint32_t saved = gv.MathErrMessage;
  gv.MathErrMessage &= ~1u;
  const bool onOwnPieces = ComputeCoefficients(aOpt, rec, aFirst, aLast);
  gv.MathErrMessage = saved;
  return onOwnPieces;
}

void TProfile::CompleteDeferred() {
  if (!fDeferred) return;
  fDeferred = false;
  tErrorRec rec;
  CoefficientsOf(LastCompile, rec, 1, NPtsEff);
}

void TProfile::CompleteDeferredPiece(int32_t aPiece) {
  if (!fDeferred || aPiece <= 1 || aPiece >= NPtsEff) return;
  tErrorRec rec;
  if (!CoefficientsOf(LastCompile, rec, aPiece, aPiece)) CompleteDeferred();
}

double TProfile::InterpoleCompleting(double aXV, int32_t (&bDone)[8], int& bNDone) {
  if (!fDeferred || NPtsEff < 2) return Interpole(aXV, 1);
  // Interpole(aXV, 1) on the piece just found, rather than looking for it again.
  const int32_t k = PieceOf(aXV);
  if (std::find(bDone, bDone + bNDone, k) == bDone + bNDone) {
    if (bNDone < 8) {
      CompleteDeferredPiece(k);
      bDone[bNDone++] = k;
    } else {
      CompleteDeferred();
    }
  }
  return ValueOnPiece(aXV, k);
}

bool TProfile::PrepareCompile(int32_t aOpt, const std::string& aCaller, tErrorRec& rec) {
  LastCompile = aOpt;
  fDeferred = false;
  auto bit = [aOpt](int b) { return ((static_cast<uint32_t>(aOpt) >> b) & 1u) != 0; };
  if (Pts.size() < static_cast<size_t>(std::max<int32_t>(NPtsMax, 0))) Pts.resize(static_cast<size_t>(NPtsMax));
  // Before any early return: the evaluations walk NPtsEff points.
  NPtsEff = std::clamp<int32_t>(NPtsEff, 0, std::max<int32_t>(NPtsMax, 0));

  // 1. Null scan.
  {
    bool xSeen = false, ySeen = false;
    const int32_t last = std::min<int32_t>(static_cast<int32_t>(Pts.size()), NPtsMax);
    for (int32_t i = 1; i <= last && !(xSeen && ySeen); ++i) {
      if (std::fabs(P(i).X) > kNull) xSeen = true;
      if (std::fabs(P(i).Y) > kNull) ySeen = true;
    }
    if (!xSeen && !ySeen) {
      rec.SetError(efMAT_Prf_AllValuesNull, {}, aCaller);
      return false;
    }
    if (!xSeen) {
      rec.SetError(efMAT_Prf_AllXValuesNull, {}, aCaller);
      return false;
    }
    if (!ySeen && !bit(10)) {
      rec.SetError(efMAT_Prf_AllYValuesNull, {}, aCaller);
      return false;
    }
  }
  // 2., 3.
  if (!bit(4)) NPtsEff = NPtsMax;
  NPtsEff = std::clamp<int32_t>(NPtsEff, 0, NPtsMax);
  const bool anyElim = (aOpt & 15) != 0;
  if (anyElim)
    while (NPtsEff > 1 && P(NPtsEff).X == 0) --NPtsEff;
  // 4. Null points.
  if (bit(1) || bit(2) || bit(3)) {
    int32_t i = 1;
    while (true) {
      // Every removal needs a null X: the points between are passed in one sweep.
      while (i <= NPtsEff && !(std::fabs(P(i).X) < kNull)) ++i;
      if (i > NPtsEff) break;
      const TProfilePoint& p = P(i);
      const bool remove = bit(1) || (bit(2) && i != 1) || (bit(3) && std::fabs(p.Y) < kNull);
      if (remove) {
        if (DetailLogOn)
          WriteLogMsg("aOption = " + HexStrI(aOpt) + ", Elim Point #" + IntStr(i - 1) + ": Pts.X = " +
                          ReStr(p.X, 0, 3) + ", Pts.Y = " + ReStr(p.Y, 0, 3),
                      "TProfile", "CompileE", ltDev);
        ElimPoint(i);
      } else {
        ++i;
      }
    }
  }
  // 5. A single point becomes a flat pair.
  if (bit(5) && NPtsEff == 1) {
    if (NPtsMax < 2) ResizeSlots(2);
    NPtsEff = 2;
    P(2) = P(1);
    P(2).X = 10;
  }
  // 6. Equal abscissas. Abscissas that step one way by at least kEqualX between neighbours hold no closer pair
  // (rounding is monotonic, so every wider difference rounds at least as far): the pairwise scan, quadratic in
  // the points, is needed only when that quick pass fails.
  bool spaced = NPtsEff < 2;
  bool rising = false;  // spaced and in increasing X: sorting, repairing and the order check below find nothing
  if (!spaced) {
    const bool up = P(2).X > P(1).X;
    spaced = true;
    for (int32_t i = 2; i <= NPtsEff && spaced; ++i)
      spaced = (up ? P(i).X - P(i - 1).X : P(i - 1).X - P(i).X) >= kEqualX;
    rising = spaced && up;
  }
  for (int32_t i = 2; i <= NPtsEff && !spaced; ++i) {
    int32_t j = 1;
    while (j < i && i <= NPtsEff) {
      if (std::fabs(P(i).X - P(j).X) < kEqualX) {
        if (bit(0)) {
          ElimPoint(i);
          j = 1;
          continue;
        }
        rec.SetError(efMAT_XValuesIdentical, {}, aCaller, IntStr(j));
      }
      ++j;
    }
  }
  // 7. Sort by X (whole points follow their X).
  // Curves come nearly in order: an ordered one is left as it is, a short one is sorted in place (a stable sort
  // would take a buffer from the heap, in the hourly curves too), only a long one in disorder by the library.
  if (bit(7) && !rising && NPtsEff > 1) {
    const auto byX = [](const TProfilePoint& a, const TProfilePoint& b) { return a.X < b.X; };
    const auto end = Pts.begin() + NPtsEff;
    if (!std::is_sorted(Pts.begin(), end, byX)) {
      if (NPtsEff <= 256) {
        for (auto it = Pts.begin() + 1; it != end; ++it) {
          const TProfilePoint p = *it;
          auto j = it;
          for (; j != Pts.begin() && byX(p, *(j - 1)); --j) *j = *(j - 1);
          *j = p;
        }
      } else {
        std::stable_sort(Pts.begin(), end, byX);
      }
    }
  }
  // 8. X repair.
  if (bit(9) && !rising)
    for (int32_t i = 3; i <= NPtsEff; ++i)
      if (P(i).X < P(i - 1).X + kNull) P(i).X = P(i - 1).X + (P(i - 1).X - P(i - 2).X);
  // 9. Y non-increasing.
  if (bit(6))
    for (int32_t i = NPtsEff - 1; i >= 1; --i) P(i).Y = std::max(P(i).Y, P(i + 1).Y);
  // 10. Count and order.
  if (NPtsEff < 2) {
    rec.SetError(efMAT_LessThanTwoPoints, {}, aCaller);
  } else if (!rising) {
    for (int32_t i = 1; i < NPtsEff; ++i)
      if (P(i).X >= P(i + 1).X) {
        rec.SetError(efMAT_XseqNotMonotonous, {}, aCaller, IntStr(i));
        if (DetailLogOn)
          WriteLogMsg("I = " + IntStr(i) + "\r\nNPtsEff = " + IntStr(NPtsEff) + "\r\nPts[I].X = " +
                          ReStr(P(i + 1).X, 0, 3) + "\r\nPts[I-1].X = " + ReStr(P(i).X, 0, 3),
                      "TProfile", "CompileE", ltDev);
        break;
      }
  }
  // 11.
  if (rec.HasErrorOrWarning()) {
    if (rec.EContext.empty()) rec.EContext = GetErrorMessage(eiMat_InvalidCubicProf);
    return false;
  }
  // 12. The coefficients follow (CoefficientsOf), then the end checks.
  return true;
}

void TProfile::CheckCompiled(int32_t aOpt, const std::string& aCaller, tErrorRec& rec) {
  auto bit = [aOpt](int b) { return ((static_cast<uint32_t>(aOpt) >> b) & 1u) != 0; };
  // 13. End checks.
  const int32_t n = NPtsEff;
  if (bit(17) && rec.HasNoErrorOrWarning()) {
    const bool bad3 = n >= 3 && std::fabs(P(3).X) > 0.1;
    if (bad3 || P(2).X > 0 || P(1).X > P(2).X || P(1).Y < 0.5 * P(2).Y) {
      rec.SetError(ewMAT_IVInvalidDiode, {}, aCaller);
      rec.EContext = DisplayStr(1, 0, 3, 1, 1, 4, 0);
    }
  }
  if (bit(18) && rec.HasNoErrorOrWarning() && n >= 3 && PointYMax(1) > kNull) {
    if (std::fabs(P(n).Y) > 0.001 || std::fabs(P(n - 1).Y) < kNull || std::fabs(P(n - 2).Y) < kNull) {
      rec.SetError(ewMAT_IVLastPointNotNull, {}, aCaller);
      rec.EContext = DisplayStr(1, 0, 3, 1, 1, 0, 4);
    }
  }
  if (bit(19) && rec.HasNoErrorOrWarning() && std::fabs(P(n).C) < kEqualX) {
    rec.SetError(ewMAT_IVLastPointNullSlope, {}, aCaller);
    rec.EContext = DisplayStr(1, 0, 3, 1, 1, 0, 4);
  }
  if (bit(20) && rec.HasNoErrorOrWarning() && IsYMonotonous() != -1) rec.SetError(ewMAT_YNotMonotonousDecr, {}, aCaller);
}

bool TProfile::ComputeCoefficients(int32_t aOpt, tErrorRec& rec, int32_t aFirst, int32_t aLast) {
  auto bit = [aOpt](int b) { return ((static_cast<uint32_t>(aOpt) >> b) & 1u) != 0; };
  const int32_t n = NPtsEff;
  bool ownPieces = true;
  for (int32_t i = std::max(aFirst, int32_t{1}); i <= std::min(aLast, n); ++i) {
    TProfilePoint& pi = P(i);
    pi.A = 0;
    pi.B = 0;
    int pieceMode = Mode;
    if ((bit(11) && pi.X <= kNull) || (i == 1 && bit(12)) || (i == 2 && bit(13)) || (i == 3 && bit(14))) pieceMode = 1;
    if (pieceMode == 1) {
      pi.C = i < n ? (P(i + 1).Y - pi.Y) / (P(i + 1).X - pi.X) : P(i - 1).C;
      continue;
    }
    if (pieceMode == 2) {
      rec.ErrCode = efMAT_ParabNotImplem;
      rec.EMessage = GetErrorMessage(efMAT_ParabNotImplem);
      continue;
    }
    if (pieceMode != 3) continue;
    // Cubic piece (solved by CubicThrough3, the cofactor form of LinSys3D: see SolveCramer3 for why not LinSys3D).
    if (i == 1) {
      pi.A = (P(2).Y - pi.Y) / (P(2).X - pi.X);
      if (n == 2) {
        pi.C = pi.A;
        continue;
      }
    }
    if (i == n) {
      pi.C = (pi.Y - P(n - 1).Y) / (pi.X - P(n - 1).X);
      continue;
    }
    // Through the point and its neighbours: the next two from the first point, else the one before and the one
    // after, and the second after for the system (the last but one has none: its piece is a parabola).
    const int32_t j0 = i == 1 ? 2 : i - 1, j1 = i == 1 ? 3 : i + 1;
    double dx[3] = {P(j0).X - pi.X, P(j1).X - pi.X, 0}, dy[3] = {P(j0).Y - pi.Y, P(j1).Y - pi.Y, 0};
    double d = 0;
    if (i >= 2 && i <= n - 2) {
      dx[2] = P(i + 2).X - pi.X;
      dy[2] = P(i + 2).Y - pi.Y;
      d = CubicThrough3(dx, dy, pi.A, pi.B, pi.C);
    }
    if (std::fabs(d) < kNull) {
      if (i != 1) pi.A = 0;
      const double d2 = dx[0] * dx[0] * dx[1] - dx[1] * dx[1] * dx[0];
      if (std::fabs(d2) > kNull) {
        pi.B = (dy[0] * dx[1] - dy[1] * dx[0]) / d2;
        pi.C = (dx[0] * dx[0] * dy[1] - dx[1] * dx[1] * dy[0]) / d2;
      } else {
        pi.B = 0;
        pi.C = dx[1] != 0 ? dy[1] / dx[1] : 0;
      }
    }
    if (bit(8)) {
      const double ddx = P(i + 1).X - pi.X;
      const double ddy = P(i + 1).Y - pi.Y;
      const double s = std::fabs(ddx) > 1e-7 ? ddy / ddx : 0;
      const double h = ddx / 100;
      // The slopes at both ends of the piece just computed: a value inside the piece is the piece itself,
      // evaluated as Interpole does (the abscissas are in increasing order here), without searching for it.
      const double xNext = P(i + 1).X;
      auto onPiece = [&](double x) {
        if (!(x >= pi.X && x < xNext)) {
          ownPieces = false;
          return Interpole(x, 1);
        }
        const double d = x - pi.X;
        if (i == 1) return pi.Y + (pi.B * d + pi.C) * d;
        return pi.Y + ((pi.A * d + pi.B) * d + pi.C) * d;
      };
      const double s0 = (onPiece(pi.X + h) - pi.Y) / h;
      const double s1 = (P(i + 1).Y - onPiece(xNext - h)) / h;
      if (std::fabs(s) < kNull || s * s0 < -kNull || s * s1 < -kNull) {
        pi.A = 0;
        pi.B = 0;
        pi.C = s;
      }
    }
  }
  return ownPieces;
}

bool TProfile::Compile(int32_t aOpt) {
  tErrorRec rec = CompileE(aOpt, {});
  if (rec.ErrCode == ecNone) return true;
  const TGlobalVars& gv = ThreadGlobalVars();
  if (((gv.MathErrMessage >> 12) & 1u) != 0 && (aOpt & kPrfOptNoLog) == 0) {
    const std::string m113 = GetErrorMessage(eiMat_InvalidCubicProf);
    const bool ctx = !rec.EContext.empty() && rec.EContext != m113;
    if (ctx) ShowWarning(rec.EContext, "Error in TProfile.Compile");
    std::string text = "Profil " + Comment + ",  Compiling Options = " + HexStrI(aOpt, 8) + "\r\n" + rec.EMessage;
    if (ctx) text += "\r\n" + rec.EContext;
    WriteLogMsg(text, "TProfile", "Compile", ltDev);
  }
  return false;
}

bool TProfile::CompilePoint(int32_t noP, int mode, double p1, double p2) {
  if (noP < 1 || noP >= NPtsEff) return false;
  auto straight = [this](int32_t k) {
    if (k < 1 || k >= NPtsEff) return;
    TProfilePoint& p = P(k);
    p.A = p.B = 0;
    p.C = (P(k + 1).Y - p.Y) / (P(k + 1).X - p.X);
    if (k == 1) p.A = p.C;
  };
  auto hermite = [this](int32_t k, double s1, double s2) {
    // The cubic on [0, h] from Y(k) with slope s1 to Y(k+1) with slope s2, in closed form rather than by solving
    // its 4 x 4 system with determinants (Cubic2PointsSlopes): that system's determinant is h^4, which the solver
    // takes as singular below 1e-9, so a piece narrower than about 0.0056 came out flat and never reached the next
    // point. A piece of no width has no slope to join and is left as it is.
    TProfilePoint& p = P(k);
    const double h = P(k + 1).X - p.X;
    const double dy = P(k + 1).Y - p.Y;
    if (std::fabs(h) <= kNull) return;
    p.C = s1;
    p.B = (3 * dy / h - 2 * s1 - s2) / h;
    p.A = (s1 + s2 - 2 * dy / h) / (h * h);
  };
  switch (mode) {
    case 1:
      straight(noP);
      break;
    case 4:
      hermite(noP, p1, p2);
      break;
    case 5:
      if (noP == 255) break;
      straight(noP - 1);
      straight(noP + 1);
      // Point 1 has no neighbour before it to join: its piece starts with the slope it already has.
      hermite(noP, noP > 1 ? P(noP - 1).C : P(noP).C, P(noP + 1).C);
      break;
    default:
      break;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Interpolation

int32_t TProfile::PieceOf(double x) const { return PieceOfPoints(Pts.data(), NPtsEff, x); }

int32_t TProfile::PieceOfPoints(const TProfilePoint* aPts, int32_t aN, double x) {
  // Compiled points are in strictly increasing X: the count of X <= x is found by bisection.
  int32_t lo = 0, hi = aN;  // answer in [lo, hi]
  while (lo < hi) {
    const int32_t mid = (lo + hi + 1) / 2;
    if (aPts[mid - 1].X <= x)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

double TProfile::Interpole(double aXV, int32_t aOptions) const {
  const int32_t n = NPtsEff;
  if (n < 2 || Pts.size() < static_cast<size_t>(n)) return 0;
  if ((aOptions & 1) == 0) {
    if (aXV < Pts[0].X) return Pts[0].Y;
    if (aXV > Pts[static_cast<size_t>(n - 1)].X) return Pts[static_cast<size_t>(n - 1)].Y;
  }
  return ValueInPiece(Pts.data(), Mode, PieceOf(aXV), aXV);
}

double TProfile::ValueOnPiece(double aXV, int32_t k) const { return ValueInPiece(Pts.data(), Mode, k, aXV); }

double TProfile::ValueNear(double aXV, int32_t aPiece) const {
  // Interpole(aXV, 1) when aXV lies on the piece the search is on, without looking for the piece again.
  if (aPiece >= 1 && aPiece < NPtsEff && P(aPiece).X <= aXV && aXV < P(aPiece + 1).X)
    return ValueOnPiece(aXV, aPiece);
  return Interpole(aXV, 1);
}

double TProfile::InterpoleInv(double aYV, double aEpsi, int32_t& bNoInter, int32_t& bNInter) {
  return InterpoleInvSearch(aYV, aEpsi, bNoInter, bNInter, 0, false);
}

int32_t TProfile::YOrderExact() const {
  bool rises = false, falls = false;
  for (int32_t i = 1; i < NPtsEff; ++i) {
    const double y0 = P(i).Y, y1 = P(i + 1).Y;
    if (y1 > y0)
      rises = true;
    else if (y1 < y0)
      falls = true;
    else if (!(y1 == y0))
      return 0;  // a NaN: no order
  }
  if (rises && falls) return 0;
  return rises ? 1 : -1;
}

double TProfile::InterpoleInvOrdered(double aYV, double aEpsi, int32_t aYOrder) {
  int32_t no = 1, nInter = 0;
  return InterpoleInvSearch(aYV, aEpsi, no, nInter, aYOrder, true);
}

double TProfile::InterpoleInvSearch(double aYV, double aEpsi, int32_t& bNoInter, int32_t& bNInter, int32_t aYOrder,
                                    bool aFirstOnly) {
  const int32_t n = NPtsEff;
  if (n < 2 || Pts.size() < static_cast<size_t>(n)) return 0;
  TGlobalVars& gv = ThreadGlobalVars();
  gv.MathErrInd &= ~4u;
  bNInter = 0;
  if (bNoInter < 1) bNoInter = 1;
  const int32_t k = bNoInter;
  enum { selNone, selExact, selBefore, selInterval, selBeyond } sel = selNone;
  int32_t selPoint = 0;
  int32_t count = 0;
  auto select = [&](decltype(sel) kind, int32_t point) {
    if (count == k && sel == selNone) {
      sel = kind;
      selPoint = point;
    }
  };

  double d = aYV - P(1).Y;
  if (std::fabs(d) < aEpsi) {
    ++count;
    select(selExact, 1);
  }
  const double s = Mode == 1 ? P(1).C : Mode == 3 ? P(1).A : 1000;
  if (d * s < -kNull) {
    ++count;
    if (k == 1) {
      sel = selBefore;
      selPoint = 0;
    }
  }
  if (std::fabs(d) < kNull) d = -1e-8 * SignR(s);
  // Only the first intersection wanted and already found (at or before the first point): nothing further can
  // change it, and the count is not given back.
  const bool found = sel != selNone && aFirstOnly;
  int32_t first = 2;
  if (aYOrder != 0 && !found && n > 2) {
    // With Y in one order, aYV - Y runs the other way. Points whose aYV - Y keeps the sign of the one before them
    // and stays at least aEpsi from zero meet nothing: when aYV - Y runs towards zero they are a leading run,
    // found by bisection; when it runs away from zero, either every point is such or the second already is not.
    const double sigma = d < 0 ? -1.0 : d > 0 ? 1.0 : 0.0;
    auto clear = [&](int32_t i) {
      const double di = sigma * (aYV - P(i).Y);
      return di > 0 && di >= aEpsi;
    };
    int32_t last = 1;
    if (sigma != 0 && (sigma > 0) == (aYOrder > 0)) {
      int32_t hi = n;
      while (last < hi) {
        const int32_t mid = (last + hi + 1) / 2;
        if (clear(mid))
          last = mid;
        else
          hi = mid - 1;
      }
    } else if (sigma != 0 && clear(2)) {
      last = n;
    }
    if (last >= 2) {
      d = aYV - P(last).Y;
      first = last + 1;
    }
  }
  for (int32_t i = found ? n + 1 : first; i <= n; ++i) {
    const double d2 = aYV - P(i).Y;
    if (std::fabs(d2) < aEpsi) {
      ++count;
      select(selExact, i);
    } else if (d * d2 < -kNull) {
      ++count;
      select(selInterval, i - 1);
    } else if (d * d2 < 0) {
      ++count;
      select(selExact, i);
    }
    d = d2;
    if (aFirstOnly && sel != selNone) break;
  }
  if (!(aFirstOnly && sel != selNone) && d * P(n).C > 0) {
    ++count;
    select(selBeyond, n);
  }
  bNInter = count;

  double result = 0;
  switch (sel) {
    case selNone:
      break;
    case selExact:
      result = P(selPoint).X;
      break;
    case selBefore:
      result = (Mode == 1 || Mode == 3) && std::fabs(s) > kNull ? P(1).X + (aYV - P(1).Y) / s : 0;
      break;
    case selBeyond:
      result = std::fabs(P(n).C) > kNull ? P(n).X + (aYV - P(n).Y) / P(n).C : 0;
      break;
    case selInterval: {
      const int32_t j = selPoint;
      CompleteDeferredPiece(j);
      // The value on the crossed piece; off it, on the whole curve (computed first when it is still deferred).
      auto near = [&](double x) {
        if (fDeferred && !(P(j).X <= x && x < P(j + 1).X)) CompleteDeferred();
        return ValueNear(x, j);
      };
      const TProfilePoint& pj = P(j);
      const double width = P(j + 1).X - pj.X;
      std::string errText;
      double t = width / 2, t0 = t, g = 0;
      int nIter = 0;
      do {
        t0 = t;
        g = j == 1 ? 2 * pj.B * t0 + pj.C : (3 * pj.A * t0 + 2 * pj.B) * t0 + pj.C;
        if (std::fabs(g) < kNull) {
          if (std::fabs(pj.C) < kNull) {
            errText = "Segment extrémité parallèle à OX";
            ShowWarning("Segment extrémité parallèle à OX, Mode = " + IntStr(Mode) + ", Recherche Y = " +
                            ReStr(aYV, 0, 3) + "\r\nNoP = " + IntStr(j) + "\r\nPoint1.X = " + ReStr(pj.X, 0, 3) +
                            ", Y = " + ReStr(pj.Y, 0, 3) + "\r\nPoint2.X = " + ReStr(P(j + 1).X, 0, 3) + ", Y = " +
                            ReStr(P(j + 1).Y, 0, 3) + "\r\nA = " + ReStr(pj.A, 0, 3) + ", B = " + ReStr(pj.B, 0, 3) +
                            ", C = " + ReStr(pj.C, 0, 3),
                        "InterpoleCubique");
          } else {
            t = t0 = (aYV - pj.Y) / pj.C;
          }
        } else {
          t = t0 + (aYV - near(pj.X + t0)) / g;
        }
        ++nIter;
      } while (!(std::fabs(t0 - t) < aEpsi || nIter > 30));
      if (nIter >= 30 && errText.empty()) {
        double lo = 0, hi = width, dlo = aYV - pj.Y, dm = 0;
        int nb = 0;
        do {
          const double m = (lo + hi) / 2;
          dm = aYV - near(pj.X + m);
          if (dlo * dm < 0) {
            hi = m;
          } else {
            lo = m;
            dlo = dm;
          }
          ++nb;
        } while (!(std::fabs(dm) < aEpsi || std::fabs(lo - hi) < aEpsi || nb > 30));
        t = hi;
        if (nb > 30 && std::fabs(lo - hi) > 1000 * aEpsi) errText = "Pas de convergence ! ";
      }
      // The steps are plain arithmetic on finite reals, which raises nothing here (no floating-point traps): there is
      // no exception to report and raise again, a step that goes wrong ends in the error text below.
      result = pj.X + t;
      if (!errText.empty()) {
        CompleteDeferred();  // the curve is shown whole
        gv.MathErrInd |= 4u;
        const std::string text = errText + "\r\nY value required = " + ReStr(aYV, 0, 3) + "\r\nProfil: " +
                                 DisplayStr(0, 1, 3, 1, 1, 0, 0);
        WriteLogMsg(text, "TProfile", "InterpoleInv", ltErr);
        if (gv.MathErrMessage & 4u) ShowWarning(text, "TProfile.InterpoleInv");
        result = 0;
      }
      break;
    }
  }
  ++bNoInter;
  return result;
}

double TProfile::InterpoleInv(double aYV, double aEpsi) {
  int32_t no = 1, nInter = 0;
  return InterpoleInvSearch(aYV, aEpsi, no, nInter, 0, true);
}

double TProfile::InterpoleInvLast(double aYV, double aEpsi) {
  int32_t no = 1, nInter = 0;
  double x = InterpoleInv(aYV, aEpsi, no, nInter);
  if (nInter >= 2) {
    no = nInter;
    x = InterpoleInv(aYV, aEpsi, no, nInter);
  }
  return x;
}

// ---------------------------------------------------------------------------------------------------------------
// Analysis

double TProfile::PointXMin(int32_t aNoPDeb) const {
  double r = 100000;
  for (int32_t i = std::max(aNoPDeb, 1); i <= NPtsEff; ++i) r = std::min(r, P(i).X);
  return r;
}
double TProfile::PointYMin(int32_t aNoPDeb) const {
  double r = 100000;
  for (int32_t i = std::max(aNoPDeb, 1); i <= NPtsEff; ++i) r = std::min(r, P(i).Y);
  return r;
}
double TProfile::PointXMax(int32_t aNoPDeb) const {
  double r = -100000;
  for (int32_t i = std::max(aNoPDeb, 1); i <= NPtsEff; ++i) r = std::max(r, P(i).X);
  return r;
}
double TProfile::PointYMax(int32_t aNoPDeb) const {
  double r = -100000;
  for (int32_t i = std::max(aNoPDeb, 1); i <= NPtsEff; ++i) r = std::max(r, P(i).Y);
  return r;
}
double TProfile::PointXYMax(int32_t aNoPDeb) const {
  double r = -100000;
  for (int32_t i = std::max(aNoPDeb, 1); i <= NPtsEff; ++i) r = std::max(r, P(i).X * P(i).Y);
  return r;
}

int32_t TProfile::NoPointYMax() const {
  double best = -100000;
  int32_t r = -1;
  for (int32_t i = 1; i <= NPtsEff; ++i)
    if (P(i).Y >= best) {
      best = P(i).Y;
      r = i;
    }
  return r;
}

int32_t TProfile::NoPointX(double aXValue, double aInterv) const {
  const int32_t slots = std::min<int32_t>(NPtsMax, static_cast<int32_t>(Pts.size()));
  for (int32_t i = 0; i < slots; ++i) {
    const double x = Pts[static_cast<size_t>(i)].X;
    if (aInterv > kNull) {
      if (std::fabs(x - aXValue) < aInterv) return i;
    } else if (i > 0 && aXValue < x - kNull) {
      return i - 1;
    }
  }
  return -1;
}

int16_t TProfile::NoPointC(double xP, double yP, double distanceMin) const {
  const int32_t slots = std::min<int32_t>(NPtsMax, static_cast<int32_t>(Pts.size()));
  double best = 1e8;
  int32_t r = 0;
  for (int32_t i = 0; i < slots; ++i) {
    const double dist = std::hypot(Pts[static_cast<size_t>(i)].X - xP, Pts[static_cast<size_t>(i)].Y - yP);
    if (dist < best) {
      best = dist;
      r = i + 1;
    }
  }
  return r > 0 && best <= distanceMin ? static_cast<int16_t>(std::min(r, 32767)) : int16_t{0};
}

int32_t TProfile::NPtsNotNull(int32_t aOption) const {
  const int32_t slots = std::min<int32_t>(NPtsMax, static_cast<int32_t>(Pts.size()));
  int32_t r = 0;
  for (int32_t i = 0; i < slots; ++i) {
    const bool x = std::fabs(Pts[static_cast<size_t>(i)].X) > kNull;
    const bool y = std::fabs(Pts[static_cast<size_t>(i)].Y) > kNull;
    if ((aOption == 0 && (x || y)) || (aOption == 1 && x) || (aOption == 2 && y)) ++r;
  }
  return r;
}

int32_t TProfile::FirstPointConstPower(double aEpsi) const {
  if (NPtsEff < 2) return 0;
  double prev = -1;
  for (int32_t i = 2; i <= NPtsEff; ++i) {
    const double pw = P(i).X * P(i).Y;
    if (std::fabs(pw - prev) < aEpsi) return i - 1;
    prev = pw;
  }
  return 0;
}

int32_t TProfile::LastPointConstPower(double aEpsi) const {
  double prev = -1;
  for (int32_t i = NPtsEff; i >= 1; --i) {
    const double pw = P(i).X * P(i).Y;
    if (std::fabs(pw - prev) < aEpsi) return i + 1;
    prev = pw;
  }
  return 0;
}

bool TProfile::IsXMonotonous() const {
  for (int32_t i = 1; i < NPtsEff; ++i)
    if (P(i).X > P(i + 1).X) return false;
  return true;
}

int32_t TProfile::IsYMonotonous() const {
  bool rises = false, falls = false;
  // A plateau computed in floating point (an optimizer's constant output current times a count) wavers by a few
  // units of the last digit: only a change beyond kNull is a rise or a fall.
  for (int32_t i = 1; i < NPtsEff; ++i) {
    if (P(i + 1).Y > P(i).Y + kNull) rises = true;
    if (P(i + 1).Y < P(i).Y - kNull) falls = true;
  }
  if (!rises) return -1;
  return falls ? 0 : 1;
}

int32_t TProfile::IsMonotonous(int32_t aOption) const {
  if (NPtsEff <= 2) return 4;
  int32_t r = 0;
  for (int32_t i = 1; i < NPtsEff; ++i) {
    if (P(i).X >= P(i + 1).X) r |= 1;
    const double dy = P(i + 1).Y - P(i).Y;
    const bool hit = (aOption == -2 && dy > -kNull) || (aOption == -1 && dy > kNull) ||
                     (aOption == 1 && dy < -kNull) || (aOption == 2 && dy < kNull);
    if (hit) r |= 2;
  }
  return r;
}

bool TProfile::IsValid(int32_t aOptions) const {
  if ((aOptions & 1) && NPtsEff <= 2) return false;
  for (int32_t i = 1; i <= NPtsEff; ++i) {
    if ((aOptions & 16) && IsInvalidReal(P(i).X)) return false;
    if ((aOptions & 32) && IsInvalidReal(P(i).Y)) return false;
    if ((aOptions & 64) && IsInvalidReal(P(i).C)) return false;
  }
  if ((aOptions & 2) && std::fabs(PointXMax(1) - PointXMin(1)) < kNull) return false;
  if ((aOptions & 4) && std::fabs(PointYMax(1) - PointYMin(1)) < kNull) return false;
  return true;
}

bool TProfile::Equal(const TProfile& profil) const {
  if (NPtsMax != profil.NPtsMax || NPtsEff != profil.NPtsEff) return false;
  for (int32_t i = 1; i <= NPtsMax; ++i)
    if (std::fabs(P(i).X - profil.P(i).X) >= kEqualX || std::fabs(P(i).Y - profil.P(i).Y) >= kEqualX) return false;
  return true;
}

double TProfile::Compare(TProfile& aProfilExt, int32_t aOpt, int32_t aNPts, double aXBeg, double aXEnd) {
  if (NPtsEff < 1 || aProfilExt.NPtsEff < 1 || aNPts < 1) return 0;
  if (aXBeg < -1 + kNull) aXBeg = std::min(P(1).X, aProfilExt.P(1).X);
  if (aXEnd < -1 + kNull) aXEnd = std::max(P(NPtsEff).X, aProfilExt.P(aProfilExt.NPtsEff).X);
  const double step = aNPts > 1 ? (aXEnd - aXBeg) / (aNPts - 1) : 0;
  double sum = 0, sumAbs = 0, dMin = 0, dMax = 0;
  std::string table;
  for (int32_t i = 1; i <= aNPts; ++i) {
    const double x = aXBeg + step * (i - 1);
    const double ys = Interpole(x, 1), ye = aProfilExt.Interpole(x, 1);
    const double d = ys - ye;
    sum += d;
    sumAbs += std::fabs(d);
    dMin = std::min(dMin, d);
    dMax = std::max(dMax, d);
    if (aOpt == 4)
      table += IntStr(i, 3) + ReStr(x, 10, 3) + ReStr(ys, 10, 3) + ReStr(ye, 10, 3) + ReStr(d, 10, 3) + "\r\n";
  }
  const double mean = sum / aNPts, meanAbs = sumAbs / aNPts;
  if (aOpt == 4)
    WriteLogMsg("Differences between Profile results (using Interpole) \r\nErrAverage = " + ReStr(mean, 0, 3) +
                    ", ErrAver of absolute values = " + ReStr(meanAbs, 0, 3) +
                    "\r\nNoPt        X     YSelf      YExt        DY\r\n" + table,
                "TProfile", "Compare", ltNorm);
  switch (aOpt) {
    case 0:
      return mean;
    case 1:
      return meanAbs;
    case 2:
      return dMax;
    case 3:
      return dMin;
    default:
      return 0;
  }
}

double TProfile::Integral(double aXBeg, double aXEnd, int32_t aNPas) const {
  if (!IsValid(3) || !(aXEnd > aXBeg + kNull) || aNPas < 1) return 0;
  const double h = (aXEnd - aXBeg) / aNPas;
  double s = 0;
  for (int32_t i = 1; i <= aNPas; ++i) s += h * Interpole(aXBeg + h * (i - 0.5), 0);
  return s;
}

// Where the slope of piece k (from X(k) to X(k+1)) is zero; without such a point, the piece's end on the side of
// the extremum (its end for the piece below the extremum's point, its start otherwise).
double TProfile::SlopeZeroOnPiece(int32_t k, bool below) const {
  const TProfilePoint& p = P(k);
  double t1, t2;
  if (k == 1)
    QuadraticRoots(0, 2 * p.B, p.C, t1, t2);
  else
    QuadraticRoots(3 * p.A, 2 * p.B, p.C, t1, t2);
  const double xEnd = P(k + 1).X;
  auto ok = [&](double t) { return t >= 0 && p.X + t < xEnd; };
  if (ok(t1)) return p.X + t1;
  if (ok(t2)) return p.X + t2;
  return below ? xEnd : p.X;
}

uint8_t TProfile::Maximum(double& bXMax, double& bYMax, int32_t aMode) {
  bXMax = bYMax = 0;
  const int32_t n = NPtsEff;
  if (n <= 1) return 0;
  int32_t m = 0;
  double best = -1.79e308;
  for (int32_t i = 1; i <= n; ++i)
    if (P(i).Y > best) {
      best = P(i).Y;
      m = i;
    }
  if (m == 1 || m == n) {
    bXMax = P(m).X;
    bYMax = P(m).Y;
    return m == 1 ? 2 : 3;
  }
  if (aMode == 1) {
    bXMax = P(m).X;
    bYMax = P(m).Y;
    return 1;
  }
  if (Mode == 2) {
    ShowNotImplemented(T("ProfileMaxParabolic"));
    return 0;
  }
  std::unique_ptr<TProfileRestore> restore;
  if (Mode == 1) {
    restore = std::make_unique<TProfileRestore>(*this);
    Mode = 3;
    tErrorRec rec = CompileE(0, {});
    if (rec.HasErrorOrWarning()) {
      WriteLogMsg("Search cubic maximum: error while recompiling:\r\n (Not serious, uses linear maximum) \r\nErrorRec = " +
                      rec.FullMessage(31),
                  "TProfile", "Maximum", ltNorm);
      restore.reset();
      bXMax = P(m).X;
      bYMax = P(m).Y;
      return 1;
    }
  }
  // Candidate on the piece of point m (above X(m)), then on the piece of m - 1 (below X(m)).
  auto candidate = [this](int32_t k, bool below) { return SlopeZeroOnPiece(k, below); };
  const double x1 = candidate(m, false);
  bXMax = x1;
  bYMax = Interpole(x1, 1);
  const double x2 = candidate(m - 1, true);
  const double y2 = Interpole(x2, 1);
  if (y2 > bYMax) {
    bXMax = x2;
    bYMax = y2;
  }
  return 1;
}

uint8_t TProfile::Minimum(double& bXMin, double& bYMin, int32_t aMode) {
  bXMin = bYMin = 0;
  const int32_t n = NPtsEff;
  if (n <= 1) return 0;
  int32_t m = 0;
  double best = 1.79e308;
  for (int32_t i = 1; i <= n; ++i)
    if (P(i).Y < best) {
      best = P(i).Y;
      m = i;
    }
  if (m == 1 || m == n || aMode == 1) {
    bXMin = P(m).X;
    bYMin = P(m).Y;
    return m == 1 ? 2 : m == n ? 3 : 1;
  }
  if (Mode == 2) {
    ShowNotImplemented(T("ProfileMaxParabolic"));
    return 0;
  }
  TProfileRestore restore(*this);
  if (Mode == 1) {
    Mode = 3;
    Compile(LastCompile);
  }
  auto candidate = [this](int32_t k, bool below) { return SlopeZeroOnPiece(k, below); };
  const double x1 = candidate(m, false);
  bXMin = x1;
  bYMin = Interpole(x1, 1);
  const double x2 = candidate(m - 1, true);
  const double y2 = Interpole(x2, 1);
  if (y2 < bYMin) {
    bXMin = x2;
    bYMin = y2;
  }
  return 1;
}

uint8_t TProfile::Minimum_old(double& xMin, double& yMin, int32_t aMode) {
  xMin = yMin = 0;
  if (NPtsEff < 3) return 0;
  TProfileRestore restore(*this);
  for (int32_t i = 1; i <= NPtsMax; ++i) P(i).Y = -P(i).Y;
  Compile(17);
  const uint8_t r = Maximum(xMin, yMin, aMode);
  yMin = -yMin;
  return r;
}

uint8_t TProfile::MaxInRange(double aXBeg, double aXEnd, double& bXMax, double& bYMax, int32_t aMode) {
  bXMax = bYMax = 0;
  const int32_t n = NPtsEff;
  if (n < 1 || !(aXBeg < aXEnd) || aXBeg > P(n).X || aXEnd < P(1).X) return 0;
  int32_t a = 1, b = n;
  for (int32_t i = 1; i <= n; ++i)
    if (P(i).X >= aXBeg) {
      a = i;
      break;
    }
  for (int32_t i = n; i >= 1; --i)
    if (P(i).X <= aXEnd) {
      b = i;
      break;
    }
  TProfile range(Mode, NPtsMax + 2);
  range.NPtsEff = 0;
  auto add = [&range](double x, double y) {
    ++range.NPtsEff;
    range.P(range.NPtsEff).X = x;
    range.P(range.NPtsEff).Y = y;
  };
  if (P(a).X - aXBeg > kEqualX) add(aXBeg, Interpole(aXBeg, 1));
  for (int32_t i = a; i <= b; ++i) add(P(i).X, P(i).Y);
  if (aXEnd - P(b).X > kEqualX) add(aXEnd, Interpole(aXEnd, 1));
  range.NPtsMax = range.NPtsEff;
  range.Pts.resize(static_cast<size_t>(range.NPtsMax));
  tErrorRec rec = range.CompileE(32769, {});
  return range.Maximum(bXMax, bYMax, rec.HasErrorOrWarning() ? 1 : aMode);
}

double TProfile::MaximumProduit(double epsi, double& bXMax, double& bYMax, int32_t aMode, double aDiffMin,
                                double aDiffAbs) {
  bXMax = bYMax = 0;
  const int32_t n = NPtsEff;
  if (n < 2) return 0;
  const int c = (aMode == 7 || aMode == 8) ? 1 : 2;
  const bool useDiff = aMode == 11 || aMode == 13 || aMode == 17 || aMode == 18;
  const double diffMin = useDiff ? aDiffMin : 0;
  auto pw = [this](int32_t i) { return P(i).X * P(i).Y; };
  int32_t m = 0;  // best point number, 0: none
  auto take = [&](int32_t i) {
    m = i;
    bXMax = P(i).X;
    bYMax = P(i).Y;
  };

  switch (aMode) {
    case 0:
    case 2:
    case 3: {
      double best = -1.79e308;
      for (int32_t i = 1; i <= n; ++i)
        if (pw(i) > best + kNull) {
          best = pw(i);
          take(i);
        }
      break;
    }
    case 1: {
      double best = -1.79e308;
      for (int32_t i = n; i >= 1; --i)
        if (pw(i) > best + kNull) {
          best = pw(i);
          take(i);
        }
      break;
    }
    case 5:
    case 7:
    case 9:
    case 11:
    case 13: {
      double best = -1.79e308, prev = -1.79e308;
      int falling = 0;
      for (int32_t i = 1; i <= n; ++i) {
        const double p = pw(i);
        const double d = diffMin * prev;
        if (CompareValue(p, best - d, kNull) > 0) {
          best = p;
          take(i);
        }
        if (CompareValue(p, prev - d, kNull) < 0)
          ++falling;
        else
          falling = 0;
        prev = p;
        if (m > 0 && falling >= c) break;
      }
      break;
    }
    case 6:
    case 8:
    case 10: {
      double best = -1.79e308, prev = -1.79e308;
      int falling = 0;
      for (int32_t i = n; i >= 1; --i) {
        const double p = pw(i);
        if (CompareValue(p, best, kNull) > 0) {
          best = p;
          take(i);
        }
        if (CompareValue(p, prev, 0.001 * prev) < 0)
          ++falling;
        else
          falling = 0;
        prev = p;
        if (m > 0 && falling >= c) break;
      }
      break;
    }
    case 15:
    case 17:
    case 18: {
      // Slots from 0.
      auto ps = [&](int32_t s) { return pw(s + 1); };
      double largest = 0;
      int32_t b = 0;
      for (int32_t s = 0; s < n; ++s)
        if (ps(s) >= largest - kNull) {
          largest = ps(s);
          b = s;
        }
      // The relative drop (aDiffMin) closes only the right end of the plateau; its left end (mode 15) is where the
      // power falls below aDiffAbs of the largest, so that a gentle rise up to the peak is counted in the plateau.
      auto chosen = [&](double f, double e, double l) {
        return (f > kNull && diffMin > e / f && diffMin > l / f) || (largest > kNull && aDiffAbs > e / largest);
      };
      if (aMode == 15) {
        if (b < 2) break;
        for (int32_t i = b; i >= 2; --i)
          if (chosen(ps(i), ps(i - 1), ps(i - 2))) {
            take(i + 1);
            break;
          }
      } else {
        int32_t i = b;
        for (; i <= n - 3; ++i)
          if (chosen(ps(i), ps(i + 1), ps(i + 2))) {
            take(i + 1);
            break;
          }
        if (aMode == 18) {
          if (i - 1 >= 0 && P(i).Y > bYMax) take(i);
          if (i - 2 >= 0 && P(i - 1).Y > bYMax) take(i - 1);
        }
      }
      break;
    }
    default:
      return 0;
  }
  if (m == 0) return 0;

  // Parabola refinement through the best point and its neighbours.
  if ((aMode == 3 || aMode == 9 || aMode == 10) && m > 1 && m < n) {
    const double dx1 = P(m).X - P(m - 1).X, dx2 = P(m + 1).X - P(m).X;
    if (std::fabs(dx1) >= kEqualX && std::fabs(dx2) >= kEqualX) {
      const double s1 = (pw(m) - pw(m - 1)) / dx1, s2 = (pw(m) - pw(m + 1)) / dx2;
      if (CompareValue(s1, 0.2 * s2, kNull) >= 0 && CompareValue(s2, 0.2 * s1, kNull) >= 0) {
        const float xs[3] = {static_cast<float>(P(m - 1).X), static_cast<float>(P(m).X),
                             static_cast<float>(P(m + 1).X)};
        const float ys[3] = {static_cast<float>(pw(m - 1)), static_cast<float>(pw(m)), static_cast<float>(pw(m + 1))};
        double xv = 0, pv = 0;
        // MaxParabolicXY on the three points, in the rounding of SolveCramer3 (see there).
        if (ParabolaVertex(xs, ys, xv, pv) == 0) {
          bXMax = xv;
          bYMax = xv > kNull ? pv / xv : P(m).Y;
          return pv;
        }
      }
    }
  }
  // Grid refinement on cubic profiles.
  if (aMode == 0 && Mode == 3) {
    double lo = P(std::max(m - 1, 1)).X, hi = P(std::min(m + 1, n)).X;
    double prevBest = pw(m);
    int32_t done[8] = {};
    int nDone = 0;
    for (int pass = 0; pass < 11; ++pass) {
      const double h = (hi - lo) / 10;
      double best = -1.79e308;
      int kBest = 0;
      for (int k = 0; k <= 10; ++k) {
        const double x = lo + k * h;
        const double y = InterpoleCompleting(x, done, nDone);
        if (x * y > best) {
          best = x * y;
          kBest = k;
          bXMax = x;
          bYMax = y;
        }
      }
      lo = lo + kBest * h;
      hi = lo + 2 * h;
      const bool done = std::fabs(best - prevBest) < epsi;
      prevBest = best;
      if (done) break;
    }
  }
  return bXMax * bYMax;
}

}  // namespace tarvik
