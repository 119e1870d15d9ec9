#include "shading/import/ground_points.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/separated_fields.h"

namespace tarvik {

namespace {

constexpr double kGroundMaxCoordinate = 1e9;
// Points all within this distance of one line (the precision to which repeated points are told apart) make no
// ground: no triangle can be made of them.
constexpr double kGroundLineTolerance = 1e-6;

struct TGroundPoint {
  double x, y, z;
};

// Whether the points (their X and Y) all lie within kGroundLineTolerance of one line: the line from the first point
// to the point farthest from it, so that its direction is known to the points' own precision. Linear in the points.
bool GroundPointsOnOneLine(const std::vector<TGroundPoint>& points, const std::vector<uint32_t>& which) {
  const TGroundPoint& a = points[which.front()];
  double dx = 0.0, dy = 0.0, len2 = 0.0;
  for (uint32_t i : which) {
    const double ex = points[i].x - a.x, ey = points[i].y - a.y, e2 = ex * ex + ey * ey;
    if (e2 > len2) dx = ex, dy = ey, len2 = e2;
  }
  if (!(len2 > 0.0)) return true;
  const double len = std::sqrt(len2);
  for (uint32_t i : which)
    if (std::fabs(dx * (points[i].y - a.y) - dy * (points[i].x - a.x)) / len > kGroundLineTolerance) return false;
  return true;
}

bool GroundIsTrailing(unsigned char c) { return c <= 32; }

std::string_view GroundTrimRight(std::string_view s) {
  for (;;) {
    if (!s.empty() && (GroundIsTrailing(static_cast<unsigned char>(s.back())) || s.back() == '/' || s.back() == ';')) {
      s.remove_suffix(1);
    } else if (s.size() >= 2 && s.substr(s.size() - 2) == "\xC2\xA0") {  // non-breaking space
      s.remove_suffix(2);
    } else {
      return s;
    }
  }
}

// A number as the point files write it: quotes and spaces ignored, "." or "," decimal, exponent allowed.
std::optional<double> GroundNumber(std::string_view field) {
  std::string t;
  for (char c : field)
    if (c != '"' && c != '\'' && c != ' ') t.push_back(c);
  return ParseImportReal(t);
}

// The fields of a line cut at sep; a separator at the end adds no field; spaces before a field are skipped when
// the separator is a space.
bool GroundFields(std::string_view line, char sep, std::string_view out[3]) {
  int n = 0;
  size_t i = 0;
  while (i < line.size()) {
    if (sep == ' ')
      while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    size_t j = line.find(sep, i);
    if (j == std::string_view::npos) j = line.size();
    if (n == 3) return false;
    out[n++] = line.substr(i, j - i);
    i = j + 1;
  }
  return n == 3;
}

}  // namespace

std::unique_ptr<TShdGroundObject> ImportGroundPoints(const std::string& path, const TImportProgress& progress,
                                                     const TGroundSimplifyQuestion& askSimplify,
                                                     TGroundPointsReport& report, TImportError& error) {
  report = {};
  std::string text;
  if (!ReadImportFile(path, text, error)) return nullptr;
  return ImportGroundPointsText(text, path, progress, askSimplify, report, error);
}

std::unique_ptr<TShdGroundObject> ImportGroundPointsText(std::string_view text, const std::string& path,
                                                         const TImportProgress& progress,
                                                         const TGroundSimplifyQuestion& askSimplify,
                                                         TGroundPointsReport& report, TImportError& error) {
  report = {};
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<TGroundPoint> points;
  double minX = std::numeric_limits<double>::max(), minY = minX;
  double maxX = -minX, maxY = -minX;
  size_t pos = 0;
  size_t lineNo = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Every 65536 lines rather than once a second, as the faces below: no clock read in the loop.
    if ((++lineNo & 0xFFFF) == 0 && progress && progress(0.45 * double(pos) / double(text.size()),
                                                         T("ReadingFile") + " ... (" +
                                                             ReStr(100.0 * double(pos) / double(text.size()), 0, 0) +
                                                             "%)")) {
      report.Aborted = true;
      return nullptr;
    }
    line = GroundTrimRight(line);
    if (line.empty() || line.front() == '#') continue;
    line = GroundTrimRight(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    std::string_view f[3];
    std::optional<double> v[3];
    // Coordinates beyond a million kilometres are no survey: such a line is ignored like any other odd line.
    auto inRange = [](const std::optional<double>& x) { return x && std::fabs(*x) <= kGroundMaxCoordinate; };
    if (GroundFields(line, DetectSeparator(line, 1), f) && inRange(v[0] = GroundNumber(f[0])) &&
        inRange(v[1] = GroundNumber(f[1])) && inRange(v[2] = GroundNumber(f[2]))) {
      points.push_back({*v[0], *v[1], *v[2]});
      minX = std::min(minX, *v[0]);
      maxX = std::max(maxX, *v[0]);
      minY = std::min(minY, *v[1]);
      maxY = std::max(maxY, *v[1]);
    } else {
      ++report.IgnoredLines;
    }
  }
  if (points.empty()) {
    report.MessageKey = "GroundImportWrongFormat";
    error = {path, 0, "no line holds a point X, Y, Z"};
    return nullptr;
  }
  // Repeated X Y (Z not compared) are found in a grid of about 100 points a cell.
  const size_t nCells = points.size() > 100 ? std::min<size_t>(points.size() / 100 + 1, 10000) : 1;
  const double k = std::trunc(std::sqrt(double(nCells))) + 1;
  const double cw = std::trunc((maxX - minX) / k) + 1, ch = std::trunc((maxY - minY) / k) + 1;
  const size_t cols = size_t((maxX - minX) / cw) + 1, rows = size_t((maxY - minY) / ch) + 1;
  std::vector<std::vector<uint32_t>> cells(cols * rows);
  std::vector<uint32_t> unique;
  unique.reserve(points.size());
  for (uint32_t i = 0; i < points.size(); ++i) {
    const TGroundPoint& p = points[i];
    const size_t c = std::min(cols - 1, size_t((p.x - minX) / cw)), r = std::min(rows - 1, size_t((p.y - minY) / ch));
    std::vector<uint32_t>& cell = cells[c * rows + r];
    const bool repeated = std::any_of(cell.begin(), cell.end(), [&](uint32_t j) {
      return std::fabs(points[j].x - p.x) < 1e-6 && std::fabs(points[j].y - p.y) < 1e-6;
    });
    if (repeated) {
      ++report.IgnoredLines;
      continue;
    }
    cell.push_back(i);
    unique.push_back(i);
  }
  cells.clear();
  if (unique.size() > size_t(kGroundMaxPoints)) {
    report.IgnoredLines += int(unique.size() - size_t(kGroundMaxPoints));
    unique.resize(size_t(kGroundMaxPoints));
  }
  if (unique.size() < 4) {
    report.MessageKey = report.IgnoredLines == 0 ? "GroundImportNotEnoughPoints" : "GroundImportLinesIgnored";
    error = {path, 0, "fewer than 4 distinct points (" + std::to_string(report.IgnoredLines) + " lines ignored)"};
    return nullptr;
  }
  // Refused before the meshing, which would take long over such a cloud to find no triangle.
  if (GroundPointsOnOneLine(points, unique)) {
    report.MessageKey = "GroundImportTriangulationFailed";
    error = {path, 0,
             "the " + std::to_string(unique.size()) + " distinct points lie on one line (within " +
                 std::to_string(int(kGroundLineTolerance * 1e6)) +
                 " micrometre): a ground needs points spread in X and in Y (X Y Z in metres)"};
    return nullptr;
  }
  // The point nearest to (0, 0, 0) becomes the ground's origin, in double precision, before anything is a single.
  const TGroundPoint* nearest = &points[unique[0]];
  double best = std::numeric_limits<double>::max();
  for (uint32_t i : unique) {
    const TGroundPoint& p = points[i];
    const double d = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (d < best) best = d, nearest = &p;
  }
  const TGroundPoint o = *nearest;
  auto ground = std::make_unique<TShdGroundObject>();
  ground->RAZNewObj();
  TDelaunay delaunay;
  delaunay.Vertex.reserve(unique.size());
  for (uint32_t i : unique) {
    const TGroundPoint& p = points[i];
    const double x = p.x - o.x, y = p.y - o.y;
    const int n = ground->AddVertex(x, y, p.z - o.z, true);
    delaunay.AddPoint(x, y, n);
  }
  points.clear();
  points.shrink_to_fit();
  if (progress && progress(0.5, T("ReadingFile") + " ... (100%)")) {
    report.Aborted = true;
    return nullptr;
  }
  // The triangulation reports its own share of the work (from a half to nine tenths).
  const bool meshed = delaunay.Mesh([&](double fraction, int done, int total) {
    return progress && progress(fraction, T("ProcessingPoints", toCapital) + " ... (" + std::to_string(done) + " / " +
                                              std::to_string(total) + ")");
  });
  if (!meshed) {
    report.Aborted = true;
    return nullptr;
  }
  if (delaunay.NTriangles() == 0) {
    report.MessageKey = "GroundImportTriangulationFailed";
    error = {path, 0,
             "The automatic triangulation failed: make sure the X Y Z coordinates are in metres and that the points "
             "are not on one line."};
    return nullptr;
  }
  ground->ClearFaces();
  const int nt = delaunay.NTriangles();
  for (int t = 0; t < nt; ++t) {
    const dTriangle& tr = delaunay.Triangle[size_t(t)];
    // Clockwise triangles turned so that the faces look up.
    ground->AddFace(TFaceKind::fkGround,
                    {delaunay.Vertex[size_t(tr.vv2)].n, delaunay.Vertex[size_t(tr.vv1)].n,
                     delaunay.Vertex[size_t(tr.vv0)].n},
                    -1, -1, false);
    // Every 16384 faces rather than once a second: with no clock read in the loop a run reports the same steps
    // each time, so that an Abort is seen at a known face.
    if ((t & 0x3FFF) == 0x3FFF && progress && progress(0.9 + 0.1 * double(t) / double(nt),
                                                           T("BuildingFaces") + " ... (" + std::to_string(t + 1) + " / " +
                                                               std::to_string(nt) + ")")) {
      report.Aborted = true;
      return nullptr;
    }
  }
  // A ground far from the scene origin is brought next to it; a near one keeps its place.
  if (best <= 5000.0) ground->DOrigine = TPoint3D(o.x, o.y, o.z);
  if (ground->NVertices() > kGroundAskSimplifyAbove && askSimplify && askSimplify(ground->NVertices()))
    ground->Simplify(kGroundSimplifyTarget);
  std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  ground->Source = ext == ".csv" ? tObjectSource::osGroundCSV : tObjectSource::osGroundTxt;
  // The faces' normals were made as they were added: only the scene vertices follow the origin.
  ground->SetAbsoluteVertices();
  ground->DestroySpaceHash();
  report.KeptPoints = int(unique.size());
  report.MessageKey = report.IgnoredLines == 0 ? "GroundImportSuccess" : "GroundImportLinesIgnored";
  return ground;
}

}  // namespace tarvik
