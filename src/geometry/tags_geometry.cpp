/*
 * Converts points, vertices and polygons between memory and the text lines of a tag stream. The
 * single-point tags put their coordinates into Field and let the base class write or read the
 * line, while the polygon tags pass through one block writer and one block reader that work on
 * arrays of three doubles, whatever the element type. The list tag nests those blocks between a
 * header and an end line of its own. A null variable writes nothing, and reading with one still
 * consumes and checks the lines but stores nothing.
 */
#include "geometry/tags_geometry.h"

#include <array>

#include "util/core/global_vars.h"
#include "util/files/dos_str.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
// Writer and reader share these closing lines. The reader compares the whole trimmed line, so with
// a changed text it would run past the end of blocks already written.
constexpr std::string_view kEnd3D = "End of TPoly3D";
constexpr std::string_view kEnd2D = "End of TPoly2D";

std::string CoordsText(const double* c, int n, int32_t nDec) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i > 0) s.push_back(',');
    s += ReStr(c[i], 0, static_cast<uint8_t>(nDec));
  }
  return s;
}

// Reads n comma-separated reals; false when one is not a number (it is then 0).
bool ParseCoords(std::string_view text, double* c, int n) {
  // ValR reports a bad number through the thread's ErrStr, so it is cleared before the first
  // number and after each failure; otherwise one bad coordinate would also zero those after it.
  // "1,x,3" gives 1, 0, 3 and false.
  TGlobalVars& gv = ThreadGlobalVars();
  gv.ErrStr = 0;
  TTagFieldTokens tokens{std::string(text)};
  bool ok = true;
  for (int i = 0; i < n; ++i) {
    const std::string_view t = tokens.Next();
    c[i] = t.empty() ? 0.0 : ValR(t);
    if (t.empty() || gv.ErrStr != 0) {
      c[i] = 0.0;
      ok = false;
      gv.ErrStr = 0;
    }
  }
  return ok;
}

int WriteBlock(TTagElem& e, TDOSStr& stream, const std::vector<std::array<double, 3>>& pts, int dims, int32_t nDec) {
  // An empty polygon writes no block, a "0 Point2D" header included: its reader leaves a tag it does not meet at
  // the empty polygon the object starts with, so nothing is lost, and the files written so far hold no such block.
  if (pts.empty()) return 0;
  // Four vertices give "4 Point3D" as the field of the header line.
  e.Field = IntStr(static_cast<int32_t>(pts.size()), 0) + (dims == 3 ? " Point3D" : " Point2D");
  int total = e.WriteFieldLine(stream);
  const std::string inner(static_cast<size_t>(e.NSPIndent + 2), ' ');
  if (dims == 2) total += stream.WriteLn(inner + "Status");
  for (size_t i = 0; i < pts.size(); ++i)
    total += stream.WriteLn(inner + "Point_" + IntStr(static_cast<int32_t>(i + 1), 0) + "=" +
                            CoordsText(pts[i].data(), dims, nDec));
  total += stream.WriteLn(std::string(static_cast<size_t>(e.NSPIndent), ' ') + std::string(dims == 3 ? kEnd3D : kEnd2D));
  return total;
}

// Reads the point lines up to the closing line; other lines inside the block (Status) are skipped.
tErrorRec ReadBlock(TTagElem& e, TDOSStr& stream, int dims, std::vector<std::array<double, 3>>& pts) {
  tErrorRec rec = e.ReadLineBase(stream);
  // Cleared before the header's result is looked at, so a failed header hands the caller an empty
  // list.
  pts.clear();
  if (!rec.IsEmpty()) return rec;
  const std::string_view endLine = dims == 3 ? kEnd3D : kEnd2D;
  std::string line;
  while (stream.ReadLine(line)) {
    const std::string_view t = TrimSpacesView(line);
    if (t == endLine) return rec;
    // Neither the header's count nor the number after "Point_" is used: the points are taken in
    // the order of their lines.
    if (t.substr(0, 6) != "Point_") continue;
    const size_t eq = t.find('=');
    std::array<double, 3> c{0.0, 0.0, 0.0};
    if (eq == std::string_view::npos || !ParseCoords(t.substr(eq + 1), c.data(), dims))
      rec.SetErrorIfFirst(efGEN_InvalidNumFormatRead, {}, e.TagName);
    // A line with a bad number still adds its point, so later vertices keep their positions in the
    // outline. With dims 2 the third value stays 0.
    pts.push_back(c);
  }
  // Reached only when the stream runs out before the closing line; the points read so far stay in
  // pts.
  rec.SetError(efIOF_ReadError, {}, e.TagName);
  return rec;
}
}  // namespace

TTagPoint3D::TTagPoint3D(std::string tagName, TPoint3D* var, int32_t indent, int32_t nDec)
    : TTagElem(std::move(tagName), var, indent, 0), NDec(nDec) {}

int TTagPoint3D::WriteTag(TDOSStr& stream) {
  if (VarAdr == nullptr) return 0;
  const TPoint3D& p = *Var<TPoint3D>();
  const double c[3] = {p.X, p.Y, p.Z};
  Field = CoordsText(c, 3, NDec);
  return WriteFieldLine(stream);
}

tErrorRec TTagPoint3D::ReadTag(TDOSStr& stream) {
  tErrorRec rec = ReadLineBase(stream);
  // A line that could not be read leaves the variable untouched.
  if (rec.IsEmpty()) rec = SetVar();
  return rec;
}

tErrorRec TTagPoint3D::SetVar() {
  tErrorRec rec;
  double c[3];
  if (!ParseCoords(Field, c, 3)) rec.SetError(efGEN_InvalidNumFormatRead, {}, TagName);
  // Stored even after a parse error, with 0 in place of each bad coordinate.
  if (VarAdr != nullptr) Var<TPoint3D>()->SetP(c[0], c[1], c[2]);
  return rec;
}

TTagVertex::TTagVertex(std::string tagName, TVector3f* var, int32_t indent, int32_t nDec)
    : TTagElem(std::move(tagName), var, indent, 0), NDec(nDec) {}

int TTagVertex::WriteTag(TDOSStr& stream) {
  if (VarAdr == nullptr) return 0;
  const TVector3f& v = *Var<TVector3f>();
  const double c[3] = {v.x, v.y, v.z};
  Field = CoordsText(c, 3, NDec);
  return WriteFieldLine(stream);
}

tErrorRec TTagVertex::ReadTag(TDOSStr& stream) {
  tErrorRec rec = ReadLineBase(stream);
  if (rec.IsEmpty()) rec = SetVar();
  return rec;
}

tErrorRec TTagVertex::SetVar() {
  tErrorRec rec;
  double c[3];
  if (!ParseCoords(Field, c, 3)) rec.SetError(efGEN_InvalidNumFormatRead, {}, TagName);
  if (VarAdr != nullptr) *Var<TVector3f>() = {float(c[0]), float(c[1]), float(c[2])};
  return rec;
}

TTagVertexArray::TTagVertexArray(std::string tagName, TVertexArray* var, int32_t indent, int32_t nDec)
    : TTagElem(std::move(tagName), var, indent, 0), NDec(nDec) {}

int TTagVertexArray::WriteTag(TDOSStr& stream) {
  if (VarAdr == nullptr) return 0;
  std::vector<std::array<double, 3>> pts;
  for (const auto& v : *Var<TVertexArray>()) pts.push_back({v.x, v.y, v.z});
  return WriteBlock(*this, stream, pts, 3, NDec);
}

tErrorRec TTagVertexArray::ReadTag(TDOSStr& stream) {
  std::vector<std::array<double, 3>> pts;
  tErrorRec rec = ReadBlock(*this, stream, 3, pts);
  // Replaced whatever the result: empty after a failed header, the points read so far after a
  // missing end line.
  if (VarAdr != nullptr) {
    auto& arr = *Var<TVertexArray>();
    arr.clear();
    for (const auto& c : pts) arr.push_back({float(c[0]), float(c[1]), float(c[2])});
  }
  return rec;
}

TTagVertexArrays::TTagVertexArrays(std::string tagName, std::vector<TVertexArray>* var, int32_t indent, int32_t nDec)
    : TTagElem(std::move(tagName), var, indent, 0), NDec(nDec) {}

int TTagVertexArrays::WriteTag(TDOSStr& stream) {
  const auto* arrays = Var<std::vector<TVertexArray>>();
  if (arrays == nullptr || arrays->empty()) return 0;
  const std::string declared = TagName;
  Field = IntStr(static_cast<int32_t>(arrays->size()), 0) + " TPoly3D";
  int total = WriteFieldLine(stream);
  for (size_t i = 0; i < arrays->size(); ++i) {
    // The list is reached through a const pointer and the item tag takes a mutable one, hence the
    // copy.
    TVertexArray copy = (*arrays)[i];
    // An empty array is counted in the header but writes no block: with the second of three empty,
    // the field is "3 TPoly3D" and Polygon_1 and Polygon_3 follow.
    TTagVertexArray item("Polygon_" + IntStr(static_cast<int32_t>(i + 1), 0), &copy, NSPIndent + 2, NDec);
    total += item.WriteTag(stream);
  }
  total += stream.WriteLn(std::string(static_cast<size_t>(NSPIndent), ' ') + "End of " + declared);
  return total;
}

tErrorRec TTagVertexArrays::ReadTag(TDOSStr& stream) {
  // Taken before the header is read, because the end line is matched against this name and TagName
  // is set back to it after the loop.
  const std::string declared = TagName;
  tErrorRec rec = ReadLineBase(stream);
  auto* arrays = Var<std::vector<TVertexArray>>();
  if (arrays != nullptr) arrays->clear();
  if (!rec.IsEmpty()) return rec;
  const std::string endLine = "End of " + declared;
  std::string line;
  while (stream.ReadLine(line)) {
    const std::string_view t = TrimSpacesView(line);
    if (t == endLine) {
      TagName = declared;
      return rec;
    }
    // Blank lines between blocks are skipped; any other line is put back, since the item tag reads
    // its header itself.
    if (t.empty()) continue;
    // An array's block, read from its own header line.
    (void)stream.UnreadLine();
    TVertexArray poly;
    TTagVertexArray item("Polygon", &poly, NSPIndent + 2, NDec);
    item.ReadObj = true;
    const tErrorRec r = item.ReadTag(stream);
    // The first error is kept and reading goes on, so a bad number in one polygon does not lose
    // the following ones.
    if (!r.IsEmpty() && rec.IsEmpty()) rec = r;
    // Leaves before the polygon is added, so one cut off by the end of the stream is dropped while
    // the complete ones before it stay.
    if (r.ErrCode == efIOF_ReadError) break;  // the stream ended inside it
    if (arrays != nullptr && !poly.empty()) arrays->push_back(std::move(poly));
  }
  TagName = declared;
  // The stream ended between blocks without the end line; an earlier error is not overwritten.
  if (rec.IsEmpty()) rec.SetError(efIOF_ReadError, {}, declared);
  return rec;
}

TTagPoly2D::TTagPoly2D(std::string tagName, TPoly2D* var, int32_t indent, int32_t options, int32_t nDec)
    : TTagElem(std::move(tagName), var, indent, options), NDec(nDec) {}

int TTagPoly2D::WriteTag(TDOSStr& stream) {
  if (VarAdr == nullptr) return 0;
  std::vector<std::array<double, 3>> pts;
  // The 0.0 only fills the shared three-value layout; with dims 2 it is not written.
  for (const auto& p : Var<TPoly2D>()->Points()) pts.push_back({p.X, p.Y, 0.0});
  return WriteBlock(*this, stream, pts, 2, NDec);
}

tErrorRec TTagPoly2D::ReadTag(TDOSStr& stream) {
  std::vector<std::array<double, 3>> pts;
  tErrorRec rec = ReadBlock(*this, stream, 2, pts);
  if (VarAdr != nullptr) {
    TPoly2D& poly = *Var<TPoly2D>();
    poly.FreeAll();
    for (const auto& c : pts) poly.AddXY(c[0], c[1]);
  }
  return rec;
}

}  // namespace tarvik
