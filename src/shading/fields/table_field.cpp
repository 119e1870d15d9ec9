// The construction of one PV table: its outer rectangle (frame included) and active rectangle in the table's own
// frame, turned so that the upper edge lies behind and above the lower one, then placed in the scene.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "geometry/vertex_arrays.h"
#include "util/core/log.h"
#include "util/files/dos_str.h"
#include "util/math/math_angles.h"
#include "util/text/numeric.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/lists/shd_object_group.h"
#include "shading/lists/shd_object_list.h"
#include "shading/objects/shd_field.h"

namespace tarvik {

namespace table_field_detail {

struct TNomVec {
  double x = 0, y = 0, z = 0;
};
TNomVec NomSub(TVector3f a, TVector3f b) { return {double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z}; }
double NomDot(const TNomVec& a, const TNomVec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
TNomVec NomCross(const TNomVec& a, const TNomVec& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double NomLen(const TNomVec& a) { return std::sqrt(NomDot(a, a)); }
// The angle between two vectors, 0 to pi (0 when either has no length).
double NomAngle(const TNomVec& a, const TNomVec& b) {
  const double la = NomLen(a), lb = NomLen(b);
  if (la <= 0 || lb <= 0) return 0.0;
  return std::acos(std::clamp(NomDot(a, b) / (la * lb), -1.0, 1.0));
}
double NomSign(double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; }

}  // namespace table_field_detail

bool TShdTableField::HasFrame() const {
  for (double c : Cadre)
    if (c > 1e-9) return true;
  return false;
}

namespace table_field_detail {
// The normal of the built table's outer corners 1 to 3, when the plane is to be read on them.
bool TableBuiltNormal(const TShdTableField& t, TVector3f& n) {
  const auto* scene = dynamic_cast<const TShdSceneContext*>(t.GetParentObj());
  if ((scene != nullptr && scene->UsesOrientAverage()) || std::fabs(t.BaseSlope) <= 0.008726645) return false;
  const auto& v = t.VerticesAbsolute();
  if (v.size() < 3) return false;
  n = CrossProduct3f(v[1] - v[0], v[2] - v[0]);
  return true;
}
}  // namespace table_field_detail

double TShdTableField::PlaneTilt() const {
  try {
    TVector3f n;
    if (!table_field_detail::TableBuiltNormal(*this, n)) return TShdField::PlaneTilt();
    const double len = VectorLength3f(n);
    return len > 0 ? ArcCos(n.z / len, "InclReal") : TShdField::PlaneTilt();
  } catch (const std::exception& e) {
    std::string kind(ObjPVTypeValueName(ObjPVType));
    if (kind.rfind("pv", 0) == 0) kind.erase(0, 2);
    WriteLogMsg(std::string(e.what()) + ", ObjPVType=" + kind, "TShdShedField", "PlaneTilt", ltErr);
    throw;
  }
}

double TShdTableField::PlaneAzim() const {
  TVector3f n;
  if (!table_field_detail::TableBuiltNormal(*this, n)) return TShdField::PlaneAzim();
  const double a = n.y == 0 ? (n.x > 0 ? 1 : n.x < 0 ? -1 : 0) * 1.57079633 : NormAngle(AngleXY(n.x, n.y, 0), 1);
  return SgnLatProjet() * a;
}

TRealI TShdTableField::GetExternalPitch(int aOption, double /*aPitchLim*/) const {
  const bool front = (aOption & 2) != 0;
  const double turn = -DAzimut * SgnLatProjet();
  TVector3f a = GetTableCoord(front ? 1 : NTablesInArray, 1), b = GetTableCoord(1, 2);
  RotateVertexAroundZ(a, turn);
  RotateVertexAroundZ(b, turn);
  TRealI best{10000.0, -1};
  auto* owner = dynamic_cast<TShdObjectListOwner*>(GetParentObj());
  const TShdObjectList* list = owner != nullptr ? owner->OwnedObjectsList() : nullptr;
  if (list == nullptr) return best;
  const auto& items = list->Items();
  int p = -1;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == this) p = int(i);
  if (p < 0) return best;
  auto visit = [&](int idx) {
    // Only rows of tables and rectangles have rows to measure to.
    const auto* o = dynamic_cast<const TShdField*>(items[size_t(idx)].get());
    if (o == nullptr || o == this) return;
    if (o->ObjPVType != pvShdArrayTable && o->ObjPVType != pvShdArrayRect && o->ObjPVType != pvShdArrayShed) return;
    if (!(std::fabs(o->DAzimut - DAzimut) < 0.03490658)) return;
    const int m = front ? o->NTablesInArray : 1;
    TVector3f c1, c2;
    if (const auto* t = dynamic_cast<const TShdTableField*>(o)) {
      c1 = t->GetTableCoord(m, 1), c2 = t->GetTableCoord(m, 2);
    } else {
      // A rectangle's lower edge: its first two corners, four to a rectangle.
      const auto& v = o->VerticesAbsolute();
      const size_t k = size_t(std::max(m, 1) - 1) * 4;
      if (k + 1 >= v.size()) return;
      c1 = v[k], c2 = v[k + 1];
    }
    RotateVertexAroundZ(c1, turn);
    RotateVertexAroundZ(c2, turn);
    const double h = front ? double(c1.y) - a.y : double(a.y) - c1.y;
    if (h > 0.2 && h < best.R && IntervalsOverlap(b.x, a.x, c2.x, c1.x)) best = {h, o->NoObjCreated};
  };
  for (int step = 1;; ++step) {
    const bool up = p + step < int(items.size()), down = p - step >= 0;
    if (!up && !down) break;
    if (up) visit(p + step);
    if (down) visit(p - step);
  }
  return best;
}

void TShdTableField::SetAutoTilt(const std::vector<const TShdObject*>& aExcluded) {
  const auto* scene = dynamic_cast<const TShdSceneContext*>(GetParentObj());
  if (scene == nullptr) return;
  DInclin = 0;
  ConstruitObjet3D();
  auto groundUnder = [&](int point) {
    const TVector3f p = GetTableCoord(1, point);
    double alt = -1e30;
    return scene->Altitude(p.x, p.y, alt, aExcluded) ? alt : 0.0;
  };
  const double altA = groundUnder(1), altB = groundUnder(4);
  if (altA == altB) return;
  DInclin = -AngleXY(altA - altB, LargShed, 1);
  ConstruitObjet3D();
  if (DInclin >= 0) return;
  // The ground rises towards the lower edge: the table faces the other way.
  const TVector3f p3 = GetTableCoord(1, 3);
  DInclin = -DInclin;
  DAzimut = NormAngle(DAzimut + 3.14159265358979, 1);
  BaseSlope = -BaseSlope;
  DOrigine = TPoint3D(p3.x, p3.y, p3.z);
  ConstruitObjet3D();
}

double TShdTableField::RowOriginX() const {
  switch (TypeOrigine) {
    case 1:
    case 4: return Cadre[0];
    case 2:
    case 5:
    case 7: return Cadre[0] / 2 - Cadre[2] / 2 - LongShed / 2;
    case 3:
    case 6: return -Cadre[2] - LongShed;
    default: return 0.0;
  }
}

double TShdTableField::RowOriginY() const {
  switch (TypeOrigine) {
    case 1:
    case 2:
    case 3: return Cadre[1];
    case 4:
    case 5:
    case 6: return -Cadre[3] - LargShed;
    case 7: return Cadre[1] / 2 - Cadre[3] / 2 - LargShed / 2;
    default: return 0.0;
  }
}

int TShdTableField::NModulesInLength(tModuleOrient aModOrient) const {
  return ModulesFitIdentified(LongShed, aModOrient, false);
}

int TShdTableField::NModulesInWidth(tModuleOrient aModOrient) const {
  return ModulesFitIdentified(LargShed, aModOrient, true);
}

int TShdTableField::NModulesInTable(tModuleOrient aModOrient) const {
  return NModulesInLength(aModOrient) * NModulesInWidth(aModOrient);
}

tModuleOrient TShdTableField::SetBestOrient() const {
  return NModulesInTable(moLandScape) < NModulesInTable(moPortrait) ? moPortrait : moLandScape;
}

void TShdTableField::FindNominalOrient(int aMode) {
  using namespace table_field_detail;
  const auto& va = VerticesAbsolute();
  if (va.size() < 4) return;
  const TVector3f v[4] = {va[0], va[1], va[2], va[3]};
  int s[4] = {0, 1, 2, 3};
  std::stable_sort(s, s + 4, [&v](int a, int b) { return v[a].z < v[b].z; });
  TNomVec n{};
  if (const PFace pv = FirstPVFace()) {
    // The face's normal from the scene vertices as they stand now.
    pv->CalculateNormalVect();
    n = {pv->NormalVectAbsolute.x, pv->NormalVectAbsolute.y, pv->NormalVectAbsolute.z};
  }
  const TNomVec up{0, 0, 1};
  auto reverse = [](TNomVec& a) { a = {-a.x, -a.y, -a.z}; };
  auto steep = [&](const TNomVec& f) { return aMode == 1 || (aMode == 2 && NomAngle(f, up) > 0.7853982); };
  TNomVec e, f, h;
  // The vertices are single precision: heights within a micrometre are level.
  auto level = [&v](int a, int b) { return std::fabs(double(v[a].z) - v[b].z) < 1e-6; };
  if (level(s[0], s[1]) && level(s[1], s[2])) {
    // A level table: only its azimuth is found, along the longer edge from corner 1, run as for a tilted table.
    BaseSlope = 0;
    DInclin = 0;
    e = NomSub(v[1], v[0]);
    f = NomSub(v[3], v[0]);
    if (NomLen(e) < NomLen(f)) std::swap(e, f);
    if (NomDot(NomCross(f, e), n) < 0) reverse(e);
    h = e;
  } else {
    const bool topLevel = level(s[3], s[2]);
    e = NomSub(v[s[1]], v[s[0]]);
    f = NomSub(v[s[2]], v[s[0]]);
    if (!topLevel) {
      // The lower edge rises along the table: the base slope.
      if (NomLen(e) < NomLen(f) && steep(f)) std::swap(e, f);
      if (NomDot(NomCross(f, e), n) < 0) reverse(e);
    } else {
      if (std::fabs(NomDot(e, f)) > 1e-5) f = NomSub(v[s[2]], v[s[1]]);
      if (steep(f) && NomLen(e) < NomLen(f)) std::swap(e, f);
      // The length runs so that it turns onto the rising edge about the PV face's normal, as for a sloped base.
      if (NomDot(NomCross(f, e), n) < 0) reverse(e);
    }
    h = {e.x, e.y, 0};
    const double slope = NomAngle(h, e);
    BaseSlope = std::fabs(e.z) <= 0.0001 ? 0.0 : (topLevel ? NomSign(e.z) : -NomSign(e.z)) * slope;
    const TNomVec g = NomCross(up, e);
    DInclin = NomLen(g) <= 0.0001 ? 0.0 : 3.14159265358979 - NomAngle(g, f);
  }
  if (NomLen(h) > 1e-9) {
    const double a = NomAngle(h, {1, 0, 0});
    DAzimut = std::fabs(h.y) <= 0.0001 ? -a : -NomSign(h.y) * a;
  }
}

std::unique_ptr<TShdShedField> TShdTableField::TransformToShedField() const {
  auto s = std::make_unique<TShdShedField>(GetParentObj());
  s->CopyInst(*this);
  return s;
}

void TShdTableField::SetOrigine2D() {
  const double lt = Cadre[0] + LongShed + Cadre[2], wt = Cadre[1] + LargShed + Cadre[3];
  switch (TypeOrigine) {
    case 1: XOPtsOmbre = 0, YOPtsOmbre = 0; break;
    case 2: XOPtsOmbre = -lt / 2, YOPtsOmbre = 0; break;
    case 3: XOPtsOmbre = -lt, YOPtsOmbre = 0; break;
    case 4: XOPtsOmbre = 0, YOPtsOmbre = -wt; break;
    case 5: XOPtsOmbre = -lt / 2, YOPtsOmbre = -wt; break;
    case 6: XOPtsOmbre = -lt, YOPtsOmbre = -wt; break;
    case 7: XOPtsOmbre = -lt / 2, YOPtsOmbre = -wt / 2; break;
    default: break;
  }
}

TVector3f TShdTableField::GetTableCoord(int noTable, int noPoint, bool revert) const {
  const long i = 8L * (noTable - 1) + noPoint - 1;
  if (noTable < 1 || noPoint < 1 || noPoint > 8 || i >= long(VerticesAbsolute().size())) return {};
  TVector3f v = VerticesAbsolute()[size_t(i)];
  if (revert) v.x = -v.x, v.y = -v.y;
  return v;
}

double TShdTableField::HeightGR(int option) const {
  const double low = TShdField::HeightGR(option);
  if (VerticesAbsolute().size() < 8) return low;
  auto z = [this](int point) { return double(GetTableCoord(1, point).z); };
  if (option & (1 << 1)) return z(1);
  if (option & (1 << 2)) return (z(1) + z(3)) / 2;
  if (option & (1 << 3)) return z(3);
  if (option & (1 << 4)) return z(5);
  if (option & (1 << 5)) return (z(5) + z(7)) / 2;
  if (option & (1 << 6)) return z(7);
  return low;
}

void TShdTableField::AddFramedTableVertices() {
  SetOrigine2D();
  const double x0 = XOPtsOmbre, y0 = YOPtsOmbre;
  const double lt = Cadre[0] + LongShed + Cadre[2], wt = Cadre[1] + LargShed + Cadre[3];
  const double xa = x0 + Cadre[0], ya = y0 + Cadre[1];
  const double pts[8][2] = {{x0, y0}, {x0 + lt, y0}, {x0 + lt, y0 + wt}, {x0, y0 + wt},
                            {xa, ya}, {xa + LongShed, ya}, {xa + LongShed, ya + LargShed}, {xa, ya + LargShed}};
  for (const auto& p : pts) AddVertex(p[0], p[1], 0.0, true);
  VerticesRotateAroundZ(3.14159265358979);
  VerticesRotateAroundX(DInclin);
  if (std::fabs(BaseSlope) > 1e-9) VerticesRotateAroundY(BaseSlope);
}

namespace table_field_detail {

tErrorRec SetTableSize(double& size, double value, double tol, const char* name) {
  tErrorRec e;
  if (std::isfinite(value) && std::fabs(size - value) >= tol) {
    size = value;
    e.SetError(eiBTM_ParameterWasSet, {}, name);
  } else {
    e.SetError(ewBTM_ParameterUnchanged, {}, name);
  }
  return e;
}

}  // namespace table_field_detail

tErrorRec TShdTableField::SetSensitiveLength(double length, int /*noTable*/, double tol) {
  return table_field_detail::SetTableSize(LongShed, length, tol, "Length");
}

tErrorRec TShdTableField::SetSensitiveHeight(double height, int /*noTable*/, double tol) {
  return table_field_detail::SetTableSize(LargShed, height, tol, "Width");
}

tErrorRec TShdTableField::Read(TDOSStr& stream) {
  tErrorRec e = TShdField::Read(stream);
  if (ObjPVType != pvShdArrayTable || e.GetSeverity() >= esSerious) return e;
  const TVersion v = GetVersion();
  if (v.IsNewerThanOrEqualTo(6, 6, 0) && v.IsOlderThanOrEqualTo(6, 6, 2)) BaseSlope = -BaseSlope;
  for (char& c : PVModSizeStr)
    if (c == '#') c = ';';
  // The module counts are kept as stored, not checked against the sizes here: a table whose sizes were edited
  // apart from its modules would lose its counts (and its module layout) on reading. The field dialog checks them.
  // A table is one table whatever its record says, and it stands built as read, for whoever measures it before
  // the scene is drawn (pitches, areas).
  NTablesInArray = 1;
  ConstruitObjet3D();
  return e;
}

uint32_t TShdTableField::Color(int opt, int /*noObjet*/, int noElement) const {
  switch (opt) {
    case 0: return noElement == 2 ? 0xFF0000u : 0u;
    case 1: return noElement == 2 ? ColorSurf : 5263440u;
    case 2: return ColorBord;
    default: return 0;
  }
}

void TShdTableField::SetAutoAltitude(double groundMargin, tAutoAltAlignment align,
                                     const std::vector<const TShdObject*>& excluded) {
  // Trackers keep the placement by their lowest vertices: their tables turn about an axis set by the tracking
  // plane, and a base slope taken from the ground would tilt that axis.
  if (ObjPVType != pvShdArrayTable && ObjPVType != pvShdArrayShed && ObjPVType != pvShdArrayDome) {
    TShdField::SetAutoAltitude(groundMargin, align, excluded);
    return;
  }
  const auto* scene = dynamic_cast<const TShdSceneContext*>(GetParentObj());
  if (scene == nullptr) return;
  ConstruitObjet3D();
  const bool built = VerticesAbsolute().size() >= 4;
  auto corner = [&](int point) {
    const TVector3f p = GetTableCoord(1, point);
    return std::pair<double, double>{p.x, p.y};
  };
  auto mid = [&](int a, int b) {
    const auto pa = corner(a), pb = corner(b);
    return std::pair<double, double>{(pa.first + pb.first) / 2, (pa.second + pb.second) / 2};
  };
  std::pair<double, double> a{0, 0}, b{0, 0};
  double run = LongShed;
  bool fromB = false;
  if (built) switch (TypeOrigine) {
      case 1: a = corner(1), b = corner(2); break;
      case 2: a = mid(1, 2), b = corner(2), run = LongShed / 2; break;
      case 3: a = corner(1), b = corner(2), fromB = true; break;
      case 4: a = corner(4), b = corner(3); break;
      case 5: a = mid(4, 3), b = corner(3), run = LongShed / 2; break;
      case 6: a = corner(4), b = corner(3), fromB = true; break;
      case 7: a = mid(1, 3), b = mid(2, 3), run = LongShed / 2; break;
      default: break;
    }
  auto ground = [&](const std::pair<double, double>& p) {
    double alt = -1e30;
    return scene->Altitude(p.first, p.second, alt, excluded) ? alt : 0.0;
  };
  const double altA = ground(a), altB = ground(b);
  // No ground found under a point counts as the flat ground: the table then stays level along its length.
  BaseSlope = (altA == 0.0 || altB == 0.0 || altA == altB || !(run > 0)) ? 0.0 : -AngleXY(altA - altB, run, 1);
  DOrigine.Z = (fromB ? altB : altA) + groundMargin;
  ConstruitObjet3D();
  StructureChanged();
}

double TShdTableField::SurfActive() const {
  if (IsDefByModules()) return NModInField() * ModLength() * ModWidth();
  return LongShed * LargShed;
}

std::vector<TModuleQuad> TShdTableField::GetModules() const {
  std::vector<TModuleQuad> out;
  if (PVModSizeStr.empty()) return out;
  const TFieldType ft = FieldType();
  const bool across = ft == ftTrackHorizNSAxis || ft == ftTrackTiltedAxis || ft == ftTrackFrameEW;
  const double len = ModLength(), wid = ModWidth();
  const double along = ModuleOrient == moLandScape ? len : ModuleOrient == moPortrait ? wid : 0.0;
  const double other = ModuleOrient == moLandScape ? wid : ModuleOrient == moPortrait ? len : 0.0;
  // Trackers turning about an axis along the table's width lay the rows across it.
  double d = along, c = other, sx = ModSpacingX, sy = ModSpacingY;
  int nx = NModInLength, ny = NModInHeight;
  if (across) {
    d = other;
    c = along;
    std::swap(sx, sy);
    std::swap(nx, ny);
  }
  // A tracker split by a central gap holds half of its modules on each half-table face.
  if (const auto* t = dynamic_cast<const TShdTrackerField*>(this); t != nullptr && t->IsCentralGapDefined(-1)) nx /= 2;
  if (!(d > 0) || !(c > 0) || nx <= 0 || ny <= 0 || double(nx) * ny > 1e6) return out;
  for (const auto& f : Faces()) {
    if (!f || !f->IsPV) continue;
    const TVector3f origin = f->GetVertex(0);
    for (int row = 0; row < ny; ++row)
      for (int col = 0; col < nx; ++col) {
        const double m = col * (d + sx), h = row * (c + sy);
        TModuleQuad q = {TVector3f{float(m), float(h), 0}, TVector3f{float(m + d), float(h), 0},
                         TVector3f{float(m + d), float(h + c), 0}, TVector3f{float(m), float(h + c), 0}};
        for (auto& p : q) {
          RotateVertexAroundZ(p, 3.14159265358979);
          p = f->GetLocalFromPlanar(p) + origin;
        }
        out.push_back(q);
      }
  }
  return out;
}

void TShdTableField::AdjustToModules(int /*noTable*/) {
  if (PVModSizeStr.empty() || PVModuleField() == nullptr) return;
  // A table a little larger than its modules keeps its size (within 3 cm); one smaller than they need, even by a
  // few millimetres, takes theirs: else its last row or column finds no room when the modules are laid on it.
  const double length = GetLengthFromModules(1), height = GetHeightFromModules(1);
  constexpr double kSlack = 1e-6;
  SetSensitiveLength(length, 1, GetSensitiveLength(1) < length - kSlack ? 0.0 : 0.03);
  SetSensitiveHeight(height, 1, GetSensitiveHeight(1) < height - kSlack ? 0.0 : 0.03);
  ConstruitObjet3D();
  StructureChanged();
}

int TShdTableField::NModInField() const { return GetNModInHeight(1, 0.03) * GetNModInLength(1, 0.03); }

void TShdTableField::ConstruitObjet3D() {
  TShdField::ConstruitObjet3D();
  if (ObjPVType != pvShdArrayTable) return;
  NElements = 2;
  NPElemRes = 10;
  AddFramedTableVertices();
  TFace pv = NewFace(this, {4, 5, 6, 7});
  pv.IsPV = true;
  pv.ParentSubObjNb = 1;
  pv.FrameFaceIndex = -1;
  AddFace(pv);
  if (HasFrame()) {
    TFace frame = NewFaceOfKind(TFaceKind::fkFrame, this, {0, 1, 2, 3});
    frame.ParentSubObjNb = 1;
    frame.FrameFaceIndex = -1;
    AddFace(frame, 0, 5263440);
    Faces()[0]->FrameFaceIndex = 1;
  }
  SetAbsoluteVertices();
}

tErrorRec TShdTableField::ReadLegacyBody(TDOSStr& stream) {
  tErrorRec rec = TShdObject::ReadLegacyBody(stream);
  if (rec.GetSeverity() >= esSerious || !GetVersion().IsNewerThanOrEqualTo(6, 3, 3)) return rec;
  double r[7] = {};
  stream.ReadReals(r, 7);
  LongShed = r[0], LargShed = r[1];
  Cadre = {r[2], r[3], r[4], r[5]};
  BaseSlope = r[6];
  TypeOrigine = stream.ReadByte();
  if (stream.IOError != 0) rec.SetError(efIOF_ReadError, {}, stream.NomFich, std::to_string(stream.NoLigne));
  return rec;
}

}  // namespace tarvik
