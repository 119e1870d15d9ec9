/*
 * Stores, edits, measures, reads and clips polygons whose last vertex joins the first without
 * being repeated. Point location works on coordinates rounded to whole millimetres, while clipping
 * turns the contours into integer paths, runs ClipPaths and appends the resulting contours to one
 * vertex list. Surface caches its result in FSurface; adding, moving or deleting single vertices
 * leaves that value alone, so a recompute is needed after such a change. Reading fills a local
 * list and replaces the vertices once the record has proved whole.
 */
#include "geometry/polygons.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/clipping.h"
#include "util/files/dos_str.h"

namespace tarvik {

namespace {
// Whole millimetres make the cross products exact, so that a result of 0 can mean aligned; with
// doubles, rounding would blur that test.
struct TMmPoint {
  int64_t x;
  int64_t y;
};

TMmPoint ToMm(const TPoint2D& p) { return {std::llround(p.X * 1000.0), std::llround(p.Y * 1000.0)}; }

// 1 inside (non-zero winding), 0 outside, 2 on the boundary.
int WindingStatus(const std::vector<TMmPoint>& poly, TMmPoint q) {
  const size_t n = poly.size();
  int wn = 0;
  for (size_t i = 0; i < n; ++i) {
    const TMmPoint a = poly[i], b = poly[(i + 1) % n];
    const int64_t cross = (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y);
    if (cross == 0 && std::min(a.x, b.x) <= q.x && q.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= q.y &&
        q.y <= std::max(a.y, b.y))
      return 2;
    // An upward side with q on its left adds 1, a downward side with q on its right takes 1 away.
    // Both kinds count their lower end and not their upper one, so a vertex at the height of q is
    // not counted twice.
    if (a.y <= q.y) {
      if (b.y > q.y && cross > 0) ++wn;
    } else if (b.y <= q.y && cross < 0) {
      --wn;
    }
  }
  return wn != 0 ? 1 : 0;
}

double ShoelaceArea(const std::vector<TPoint2D>& pts) {
  double s = 0.0;
  for (size_t i = 0, n = pts.size(); i < n; ++i) s += pts[i].X * pts[(i + 1) % n].Y - pts[(i + 1) % n].X * pts[i].Y;
  return s / 2.0;
}

// Distance from p to the line through a and b (to a when they coincide).
double LineDistance(const TPoint2D& p, const TPoint2D& a, const TPoint2D& b) {
  const double len = a.Distance(b);
  if (len <= 0.0) return p.Distance(a);
  // The cross product is the area of a parallelogram on base ab, so dividing by the base leaves
  // the height: (1, 3) against (0, 0)-(4, 0) gives 12 / 4 = 3.
  return std::fabs((b.X - a.X) * (p.Y - a.Y) - (p.X - a.X) * (b.Y - a.Y)) / len;
}

// A closed contour without the vertices within epsiDist of the one kept before it (the last against the first as
// well), then without those within epsiLin of the line through their neighbours.
std::vector<TPoint2D> CleanContour(const std::vector<TPoint2D>& pts, double epsiDist, double epsiLin) {
  std::vector<TPoint2D> kept;
  for (const auto& p : pts)
    if (kept.empty() || p.Distance(kept.back()) > epsiDist) kept.push_back(p);
  if (kept.size() > 1 && kept.back().Distance(kept.front()) <= epsiDist) kept.pop_back();
  // Dropping a vertex gives its neighbours a new line to be measured against, so the scan starts
  // again after each removal. A fully aligned contour ends with 2 vertices, which IntersectPoly
  // then skips.
  for (bool dropped = true; dropped && kept.size() >= 3;) {
    dropped = false;
    for (size_t i = 0; i < kept.size() && kept.size() >= 3; ++i) {
      const size_t n = kept.size();
      if (LineDistance(kept[i], kept[(i + n - 1) % n], kept[(i + 1) % n]) <= epsiLin) {
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
        dropped = true;
        break;
      }
    }
  }
  return kept;
}

// The announced count of an older positional record, read from the stream; -1 for a damaged record: a negative
// count, or one whose values (realsPerPoint reals each) the record does not hold. The stream gives 0 for the
// missing bytes of a short value, so what remains is what tells a record cut short.
int LegacyCount(TDOSStr& stream, int realsPerPoint) {
  if (stream.Size() - stream.Position() < 2) return -1;
  const int n = stream.ReadInt();
  // 10 points of 2 reals take 160 bytes with FormatDble and 120 without. Checking this before the
  // callers allocate keeps a damaged count from reserving memory for points that are not there.
  const int64_t needed = int64_t(n) * realsPerPoint * (stream.FormatDble ? 8 : 6);
  return (stream.IOError != 0 || n < 0 || stream.Size() - stream.Position() < needed) ? -1 : n;
}

tErrorRec LegacyReadError(const TDOSStr& stream) {
  tErrorRec rec;
  rec.SetError(efIOF_ReadError, {}, stream.NomFich, std::to_string(stream.NoLigne));
  return rec;
}
}  // namespace

TPoly2D::TPoly2D(int capacity) { FPoints.reserve(static_cast<size_t>(std::max(capacity, 0))); }

void TPoly2D::FreeAll() {
  FPoints.clear();
  FSurface = 0.0;
}

void TPoly2D::AddXY(double x, double y) { FPoints.emplace_back(x, y); }
void TPoly2D::AddP(const TPoint2D& p) { FPoints.push_back(p); }

int TPoly2D::Index(int n) const {
  const int c = Count();
  if (c == 0) return -1;
  // One wrap at most: with 4 vertices, 0 gives the 4th, -3 and 5 give the 1st, while -4 and 9 stay
  // out of range and give -1.
  if (n <= 0) n += c;
  else if (n > c) n -= c;
  return (n >= 1 && n <= c) ? n - 1 : -1;
}

// The pointer goes into the vector, so adding, inserting or deleting vertices can invalidate it.
TPoint2D* TPoly2D::P(int n) {
  const int i = Index(n);
  return i < 0 ? nullptr : &FPoints[static_cast<size_t>(i)];
}

const TPoint2D* TPoly2D::P(int n) const {
  const int i = Index(n);
  return i < 0 ? nullptr : &FPoints[static_cast<size_t>(i)];
}

void TPoly2D::InsertXY(int n, double x, double y) {
  // No wrapping here, unlike P: 0 inserts before the first vertex, not before the last.
  const int at = std::clamp(n, 1, Count() + 1) - 1;
  FPoints.insert(FPoints.begin() + at, TPoint2D(x, y));
}

void TPoly2D::DeleteP(int n) {
  // The last remaining vertex is kept; FreeAll is the way to empty the polygon.
  if (Count() < 2) return;
  const int i = Index(n);
  if (i >= 0) FPoints.erase(FPoints.begin() + i);
}

void TPoly2D::Invert() { std::reverse(FPoints.begin(), FPoints.end()); }

void TPoly2D::Copy(const TPoly2D& other) {
  if (&other == this) return;
  FPoints = other.FPoints;
  FSurface = other.FSurface;
}

void TPoly2D::Rotation(double a) {
  for (auto& p : FPoints) p.Rotation(a);
}

void TPoly2D::Translation(const TPoint2D& p) {
  for (auto& q : FPoints) q.AddXY(p.X, p.Y);
}

void TPoly2D::TranslationXY(double x, double y) {
  // Opposite sign to Translation: passing GetXMin and GetYMin brings the lower left corner of the
  // bounds to the origin.
  for (auto& q : FPoints) q.AddXY(-x, -y);
}

double TPoly2D::GetXMin() const {
  if (FPoints.empty()) return 0.0;
  return std::min_element(FPoints.begin(), FPoints.end(), [](auto& a, auto& b) { return a.X < b.X; })->X;
}
double TPoly2D::GetXMax() const {
  if (FPoints.empty()) return 0.0;
  return std::max_element(FPoints.begin(), FPoints.end(), [](auto& a, auto& b) { return a.X < b.X; })->X;
}
double TPoly2D::GetYMin() const {
  if (FPoints.empty()) return 0.0;
  return std::min_element(FPoints.begin(), FPoints.end(), [](auto& a, auto& b) { return a.Y < b.Y; })->Y;
}
double TPoly2D::GetYMax() const {
  if (FPoints.empty()) return 0.0;
  return std::max_element(FPoints.begin(), FPoints.end(), [](auto& a, auto& b) { return a.Y < b.Y; })->Y;
}

double TPoly2D::Surface(bool recompute) {
  if (!recompute) return FSurface;
  const size_t n = FPoints.size();
  double s = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const auto& p = FPoints[i];
    const auto& q = FPoints[(i + 1) % n];
    // A 2 by 2 square from (0, 0), counter-clockwise, sums to 0 + 4 + 4 + 0 = 8, hence an area of
    // 4; clockwise it gives -4.
    s += p.X * q.Y - q.X * p.Y;
  }
  FSurface = s / 2.0;
  return FSurface;
}

bool TPoly2D::Equal(const TPoly2D& other, double tolerance) const {
  // Vertices are paired by index, so the same ring started at another vertex can compare as
  // different.
  if (Count() != other.Count()) return false;
  for (size_t i = 0; i < FPoints.size(); ++i)
    if (!FPoints[i].Equal(other.FPoints[i], tolerance)) return false;
  return true;
}

bool TPoly2D::ContainsPoint(const TPoint2D& p, double tolerance) const {
  if (FPoints.size() < 3) return false;
  std::vector<TMmPoint> mm;
  mm.reserve(FPoints.size());
  for (const auto& q : FPoints) mm.push_back(ToMm(q));
  if (WindingStatus(mm, ToMm(p)) != 0) return true;
  if (!(tolerance > 0.0)) return false;
  // The 1e-9 keeps a quotient that rounding left just under a whole number from losing a step. A
  // tolerance of 0.03 gives 3 steps, hence up to 7 x 7 = 49 tests: the cost grows with the square
  // of the tolerance.
  const int steps = static_cast<int>(std::floor(tolerance / 0.01 + 1e-9));
  for (int i = -steps; i <= steps; ++i)
    for (int j = -steps; j <= steps; ++j)
      if (WindingStatus(mm, ToMm(TPoint2D(p.X + i * 0.01, p.Y + j * 0.01))) != 0) return true;
  return false;
}

uint8_t TPoly2D::StatusPoint(const TPoint2D& p, double& bDistance) const {
  bDistance = std::numeric_limits<double>::infinity();
  for (const auto& q : FPoints) bDistance = std::min(bDistance, p.Distance(q));
  const size_t n = FPoints.size();
  if (n == 0) return kPolyPtOutside;
  const TMmPoint m = ToMm(p);
  // Gathered over the whole loop: a point on the second vertex first matches as the end of the
  // first side, which sets kPolyPtOnSide alone, and gets kPolyPtOnVertex from the second side,
  // which starts there.
  uint8_t contact = 0;
  bool inside = false;
  for (size_t i = 0; i < n; ++i) {
    const TMmPoint a = ToMm(FPoints[i]), b = ToMm(FPoints[(i + 1) % n]);
    if (a.x == m.x && a.y == m.y) contact |= kPolyPtOnVertex | kPolyPtOnSide;
    const int64_t cross = (b.x - a.x) * (m.y - a.y) - (m.x - a.x) * (b.y - a.y);
    if (cross == 0 && std::min(a.x, b.x) <= m.x && m.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= m.y &&
        m.y <= std::max(a.y, b.y))
      contact |= kPolyPtOnSide;
    // A ray toward +x crosses the sides that straddle the point's height to its right (a side's lower end counted,
    // its upper end not, so that a vertex at that height is crossed once or not at all).
    if ((a.y > m.y) != (b.y > m.y)) {
      const double xi = double(a.x) + double(m.y - a.y) * double(b.x - a.x) / double(b.y - a.y);
      // Each crossing flips the state, so a region the outline winds round twice is outside here
      // but inside for ContainsPoint.
      if (double(m.x) < xi) inside = !inside;
    }
  }
  if (contact != 0) return contact;
  return inside ? kPolyPtInside : kPolyPtOutside;
}

bool TPoly2D::IntersectPoly(int mode, int verifStatus, double epsiDist, double epsiLin, const TPoly2D& a,
                            const TPoly2D& b) {
  const bool unusable = a.Count() < 3 || b.Count() < 3 || ShoelaceArea(a.FPoints) == 0.0 ||
                        ShoelaceArea(b.FPoints) == 0.0;
  // Both inputs are converted before FreeAll, since a or b may be this very polygon.
  TIntPaths pa{ToIntPath(a.FPoints)}, pb{ToIntPath(b.FPoints)};
  FreeAll();
  if (verifStatus != 0 && unusable) return false;
  TIntPaths out;
  ClipPaths(mode == 1 ? TClipOp::Intersection : TClipOp::Union, pa, pb, out);
  for (const auto& path : out) {
    const std::vector<TPoint2D> contour = CleanContour(FromIntPath(path), epsiDist, epsiLin);
    if (contour.size() >= 3)
      for (const auto& p : contour) AddP(p);
  }
  return Count() > 0;
}

std::string TPoly2D::DisplayStr(int option, int decimals) const {
  std::string s = std::to_string(Count()) + " points:";
  for (size_t i = 0; i < FPoints.size(); ++i) {
    // The option numbers are crossed: option 0 here uses the short point form, which is option 1
    // of TPoint2D::DisplayStr.
    if (option == 0) s += " " + FPoints[i].DisplayStr(1, decimals);
    else s += "\nPoint_" + std::to_string(i + 1) + ": " + FPoints[i].DisplayStr(0, decimals);
  }
  return s;
}

tErrorRec TPoly2D::Read(TDOSStr& stream) {
  const int n = LegacyCount(stream, 2);
  if (n < 0) return LegacyReadError(stream);
  std::vector<TPoint2D> pts;
  pts.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double x = stream.ReadReal(), y = stream.ReadReal();
    pts.emplace_back(x, y);
  }
  if (stream.IOError != 0) return LegacyReadError(stream);
  FPoints = std::move(pts);
  FSurface = 0.0;
  return {};
}

bool TPoly2D::IntersectPoly2(int mode, const TPoly2D& a, const TPoly2D& b) {
  TIntPaths pa{ToIntPath(a.FPoints)}, pb{ToIntPath(b.FPoints)};
  if (mode == 2) {
    ClipperLib::CleanPolygons(pa);
    ClipperLib::CleanPolygons(pb);
  }
  TIntPaths out;
  // The answer is that of ClipPaths, not whether any vertex came out. The contours are kept as
  // they come, without the cleaning IntersectPoly does.
  const bool ok = ClipPaths(mode == 1 ? TClipOp::Intersection : TClipOp::Union, pa, pb, out);
  FreeAll();
  for (const auto& path : out)
    for (const auto& p : FromIntPath(path)) AddP(p);
  return ok;
}

TPoly3D::TPoly3D(int capacity) { FPoints.reserve(static_cast<size_t>(std::max(capacity, 0))); }

// No wrapping, unlike TPoly2D::P: 0 and Count + 1 give nullptr.
TPoint3D* TPoly3D::P(int n) {
  return (n >= 1 && n <= Count()) ? &FPoints[static_cast<size_t>(n - 1)] : nullptr;
}
const TPoint3D* TPoly3D::P(int n) const {
  return (n >= 1 && n <= Count()) ? &FPoints[static_cast<size_t>(n - 1)] : nullptr;
}

void TPoly3D::Rotation(bool direct, double phi, double theta) {
  for (auto& p : FPoints) p.Rotation(direct, phi, theta);
}

void TPoly3D::RotationOY(bool direct, double phi) {
  for (auto& p : FPoints) p.RotationOY(direct, phi);
}

tErrorRec TPoly3D::Read(TDOSStr& stream) {
  const int n = LegacyCount(stream, 3);
  if (n < 0) return LegacyReadError(stream);
  // Each point checks its own bytes again, and a failure leaves FPoints as it was.
  std::vector<TPoint3D> pts(static_cast<size_t>(n));
  for (auto& p : pts)
    if (!p.Read(stream).IsEmpty()) return LegacyReadError(stream);
  FPoints = std::move(pts);
  return {};
}

}  // namespace tarvik
