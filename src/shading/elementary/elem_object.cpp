/*
 * Turns a kind and its numeric parameters into the vertices and faces of one elementary shading
 * object. Tables expanded from two .def files supply parameter counts, initial values, colours and
 * the parameter slot behind each dimension, and the dimension getters and setters go through those
 * slots. SetKind resets the parameters and builds the shape; the readers fill them, after which
 * FinishRead normalises angles and builds. ConstruitObjet3D collects the shape in a temporary
 * builder and hands it to the object only when every coordinate is finite. A build may also write
 * adjusted values back into Param.
 */
#include "shading/elementary/elem_object.h"

#include "shading/elementary/elem_shape_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/math/math_angles.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_real.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace elem_object_detail {

// FinishRead converts to radians and back with this same rounded factor, so an angle already in
// range returns to the degrees it came from. Replacing it in one place only would shift stored
// values slightly.
constexpr double kDegStored = 0.01745329;  // radians per degree of the shapes' angles

// Init[0] belongs to Param[1], Init[1] to Param[2] and so on; entries that a row does not list are
// zero.
struct TKindRow {
  tObjetElemType Kind;
  int NParams;
  bool Thin;
  uint32_t ColorSurf, ColorBord;
  std::array<double, 11> Init;
};
#define TARVIK_ELEM_KIND(kind, n, thin, surf, bord, ...) {kind, n, thin, surf, bord, {__VA_ARGS__}},
constexpr TKindRow kKinds[] = {
#include "shading/elementary/elem_kinds.def"
};
#undef TARVIK_ELEM_KIND
// RowOf takes the row at kind minus one without a search, so both the count and the order of the
// rows are checked at compile time. A kind added to the enum without its row stops the build.
static_assert(std::size(kKinds) == oeLast - 1, "one row per kind between oeNone and oeLast");
constexpr bool KindRowsInOrder() {
  for (size_t i = 0; i < std::size(kKinds); ++i)
    if (size_t(kKinds[i].Kind) != i + 1) return false;
  return true;
}
static_assert(KindRowsInOrder(), "the rows follow the order of tObjetElemType");

const TKindRow* RowOf(tObjetElemType k) {
  return (k > oeNone && k < oeLast) ? &kKinds[size_t(k) - 1] : nullptr;
}

double TanD(double deg) { return TanSafe(deg * kDegStored); }
double CosD(double deg) { return std::cos(deg * kDegStored); }
double SinD(double deg) { return std::sin(deg * kDegStored); }
// Halves go to the even neighbour in the default rounding mode: 6.5 gives 6, 7.5 gives 8.
int Nearest(double x) { return int(std::nearbyint(x)); }

// The sides of a triangle made possible (the largest shortened when it exceeds the sum of the others) and its third
// vertex: V0 at the origin, V1 (-P1, 0, 0), V2 (m, -h, 0).
void TriangleFromSides(double& p1, double& p2, double& p3, double& m, double& h) {
  // Only the branch of the largest side applies. Sides 10, 3 and 4 turn the second into 10 - 0.9 *
  // 4 = 6.4, so that 6.4 + 4 exceeds 10 and the root below has a positive argument. The sides are
  // references, so the caller's parameters change with them.
  if (p1 >= p2 && p1 >= p3) {
    if (p1 > p2 + p3) p2 = p1 - 0.9 * p3;
  } else if (p2 >= p3) {
    if (p2 > p3 + p1) p3 = p2 - 0.9 * p1;
  } else if (p3 > p1 + p2) {
    p1 = p3 - 0.9 * p2;
  }
  // Follows from V2 lying P3 away from V0 and P2 away from V1. Sides 3, 4, 5 give m = -(9 - 16 +
  // 25) / 6 = -3 and h = sqrt(25 - 9) = 4, hence V2 at (-3, -4, 0), 4 away from V1 at (-3, 0, 0).
  // A first side that is still zero here gives no finite m, and ConstruitObjet3D then drops the
  // shape.
  m = -(p1 * p1 - p2 * p2 + p3 * p3) / (2 * p1);
  h = std::sqrt(p3 * p3 - m * m);
}

// The four integers are indexes into Param. 0 says that the kind lacks the dimension, which is
// possible because shape values start at Param[1]; a Height of kTreeHeight stands for a sum of
// several parameters.
struct TDimsRow {
  tObjetElemType Kind;
  int Length, Width, Height, Diameter;
  double DiameterPerUnit;
};
#define TARVIK_ELEM_DIMS(kind, length, width, height, diameter, perUnit) {kind, length, width, height, diameter, perUnit},
constexpr TDimsRow kDims[] = {
#include "shading/elementary/elem_dimensions.def"
};
#undef TARVIK_ELEM_DIMS

// Null for a kind without a row. The Has methods turn that into false, and the getters and setters
// ask them first, which is why they may dereference the result.
const TDimsRow* DimsOf(tObjetElemType kind) {
  for (const auto& r : kDims)
    if (r.Kind == kind) return &r;
  return nullptr;
}

constexpr int kTreeHeight = -1;

}  // namespace elem_object_detail

TShdElemObject::TShdElemObject(TObjPV* parent) : TShdObject(parent) {
  ObjPVType = pvShdElemObject;
  Param.fill(1.0);
  Param[0] = 0.0;
  ColorTechn = 0;
  ColorSurf = 0x00C0FF;
  ColorBord = 0;
  Comment = ObjName();
}

int TShdElemObject::NParams() const {
  if (const auto* row = elem_object_detail::RowOf(ObjetElemType)) return row->NParams;
  // The fallback stays within the 20 values that SetTagList and IsEqual handle. Both call this
  // method, so either can bring up the warning.
  ShowWarning("ObjetElemType not registrated, NParams fixed to 10", "TShdElemObject.NParams");
  return 10;
}

bool TShdElemObject::HasThinObject() const {
  const auto* row = elem_object_detail::RowOf(ObjetElemType);
  return row && row->Thin;
}

bool TShdElemObject::HasLength() const {
  const auto* d = elem_object_detail::DimsOf(ObjetElemType);
  return d && d->Length != 0;
}
bool TShdElemObject::HasWidth() const {
  const auto* d = elem_object_detail::DimsOf(ObjetElemType);
  return d && d->Width != 0;
}
bool TShdElemObject::HasHeight() const {
  const auto* d = elem_object_detail::DimsOf(ObjetElemType);
  return d && d->Height != 0;
}
bool TShdElemObject::HasDiameter() const {
  const auto* d = elem_object_detail::DimsOf(ObjetElemType);
  return d && d->Diameter != 0;
}

double TShdElemObject::GetLength() const {
  // A kind without this dimension answers NaN, which is unequal even to itself; callers need
  // HasLength or isnan, not ==.
  return HasLength() ? Param[size_t(elem_object_detail::DimsOf(ObjetElemType)->Length)]
                     : std::numeric_limits<double>::quiet_NaN();
}
double TShdElemObject::GetWidth() const {
  return HasWidth() ? Param[size_t(elem_object_detail::DimsOf(ObjetElemType)->Width)]
                    : std::numeric_limits<double>::quiet_NaN();
}
double TShdElemObject::GetHeight() const {
  if (!HasHeight()) return std::numeric_limits<double>::quiet_NaN();
  const int p = elem_object_detail::DimsOf(ObjetElemType)->Height;
  // A tree has no single height parameter: parts of 2, 1, 3 and 2 m add up to 8 m.
  if (p == elem_object_detail::kTreeHeight) return Param[1] + Param[2] + Param[3] + Param[4];
  return Param[size_t(p)];
}
double TShdElemObject::GetDiameter() const {
  if (!HasDiameter()) return std::numeric_limits<double>::quiet_NaN();
  const auto* d = elem_object_detail::DimsOf(ObjetElemType);
  // The stored parameter need not be the diameter itself: with a factor of 2, a parameter of 3
  // reads as 6, and SetDiameter divides the 6 by 2 again.
  return d->DiameterPerUnit * Param[size_t(d->Diameter)];
}

namespace elem_object_detail {
// A changed value (a not-a-number current one counts as changed) written into one parameter.
bool SetIfChanged(double& param, double current, double value) {
  if (!std::isnan(current) && current == value) return false;
  param = value;
  return true;
}
}  // namespace elem_object_detail

void TShdElemObject::SetLength(double aValue) {
  // HasLength has to come first, since the slot is looked up through a pointer that may be null.
  // SetModified follows only a real change. The setter does not call ConstruitObjet3D itself.
  if (HasLength() &&
      elem_object_detail::SetIfChanged(Param[size_t(elem_object_detail::DimsOf(ObjetElemType)->Length)], GetLength(),
                                       aValue))
    SetModified(true);
}
void TShdElemObject::SetWidth(double aValue) {
  if (HasWidth() &&
      elem_object_detail::SetIfChanged(Param[size_t(elem_object_detail::DimsOf(ObjetElemType)->Width)], GetWidth(),
                                       aValue))
    SetModified(true);
}
void TShdElemObject::SetHeight(double aValue) {
  if (!HasHeight()) return;
  const double old = GetHeight();
  if (!std::isnan(old) && old == aValue) return;
  const int p = elem_object_detail::DimsOf(ObjetElemType)->Height;
  if (p == elem_object_detail::kTreeHeight) {
    // A tree keeps its proportions; one without height has none to keep and is left alone.
    if (!(old > 0.0) || !std::isfinite(aValue)) return;
    // Going from 8 to 12 multiplies each of the four parts by 1.5, so their sum is the new height.
    // The old height is taken before the loop; reading it again inside would change the factor
    // from part to part.
    for (size_t k = 1; k <= 4; ++k) Param[k] *= aValue / old;
  } else {
    Param[size_t(p)] = aValue;
  }
  SetModified(true);
}
void TShdElemObject::SetDiameter(double aValue) {
  if (!HasDiameter()) return;
  const auto* d = elem_object_detail::DimsOf(ObjetElemType);
  const double old = GetDiameter();
  if (!std::isnan(old) && old == aValue) return;
  Param[size_t(d->Diameter)] = aValue / d->DiameterPerUnit;
  SetModified(true);
}

void TShdElemObject::SetThinObject(bool value) {
  // A request for thin on a kind that is not thin clears the bit rather than leaving it, so the
  // flag agrees with the kind after the call.
  if (value && HasThinObject()) Calcul |= 1u << kShdThinBit;
  else Calcul &= ~(1u << kShdThinBit);
}

void TShdElemObject::SetDefaultColors() {
  const auto* row = elem_object_detail::RowOf(ObjetElemType);
  ColorSurf = row ? row->ColorSurf : 0x00C0FF;
  ColorBord = row ? row->ColorBord : 0;
}

std::string TShdElemObject::ObjName() const { return ObjetElemTypeName(ObjetElemType); }

std::string TShdElemObject::GetIconName() const {
  // Looked up by position, so the names must follow the order of tObjetElemType. The assert below
  // checks only their number; a kind inserted in the enum needs its icon at the same place.
  static constexpr const char* kIcons[] = {
      "Triangle",        "IsocelTriangle", "RectangleTriangle", "Rectangle",        "Trapeze",
      "RegularPolygon",  "Pseudocircle",   "Parallelepipede",   "Pyramid",          "TriangularPrism",
      "HexagonalPrism",  "OctogonalPrism", "PortionCylinder",   "House",            "HouseAsymRoof",
      "RoofLikeDiedre",  "1SidedRoofGables", "2SidedRoofGables", "2SidedRoofGables", "Mansard",
      "PrismChimney",    "Tree",           "Cable",             "Handrail1Bar",     "Handrail2Bars",
      "WindTurbine",     "ElectricPylon"};
  static_assert(std::size(kIcons) == oeLast - 1, "one icon per kind");
  if (ObjetElemType <= oeNone || ObjetElemType >= oeLast) return "DefaultObj";
  return kIcons[size_t(ObjetElemType) - 1];
}

uint32_t TShdElemObject::Color(int opt, int /*noObjet*/, int noElement) const {
  if (opt == 0) return ColorTechn;
  if (opt == 2) return ColorSurf;
  if (opt != 1) return 0;
  // The house and gable numbers match the faces counted from 1 in build order: four walls, then
  // roof panels 5 and 6; or two slopes, then gables 3 and 4. They are the faces ConstruitObjet3D
  // builds with the second colour, so reordering faces there requires the same change here.
  switch (ObjetElemType) {
    case oeHouse:
    case oeAsymHouse: return (noElement == 5 || noElement == 6) ? ColorBord : ColorSurf;
    case oeOne_Sided_Roof_Gables:
    case oeTwo_Sided_Roof_Gables: return (noElement == 3 || noElement == 4) ? ColorBord : ColorSurf;
    case oeTree: return noElement <= 8 ? ColorBord : ColorSurf;
    default: return ColorSurf;
  }
}

void TShdElemObject::SetKind(tObjetElemType kind) {
  // Set first because ObjName, SetDefaultColors and SetThinObject all read the kind. The colours
  // must also precede the build, which passes ColorBord to some faces. Any earlier comment,
  // colours and parameters are replaced.
  ObjetElemType = kind;
  Comment = ObjName();
  SetDefaultColors();
  Param.fill(1.0);
  Param[0] = 0.0;
  if (const auto* row = elem_object_detail::RowOf(kind)) {
    // At most 11 values come from the table. Slots beyond them keep the 1.0 of the fill, so
    // nothing of the previous kind remains.
    for (int i = 0; i < row->NParams && i < int(row->Init.size()); ++i) Param[size_t(i) + 1] = row->Init[size_t(i)];
  }
  SetThinObject(kind == oeCable || kind == oeHandrail1Crossbar || kind == oeHandrail2Crossbar);
  ConstruitObjet3D();
}

// Faces refer to vertices by the order of the add calls within a case, so an inserted vertex
// shifts every index after it. Solids list a face counter-clockwise as seen from outside: the
// parallelepiped's floor {0, 3, 2, 1} looks down, its top {4, 5, 6, 7} looks up.
void TShdElemObject::ConstruitObjet3D() {
  using namespace elem_object_detail;
  TShdObject::ConstruitObjet3D();
  // A reference, not a copy: triangle sides made possible and mansard angles brought to their
  // minimum stay in Param after the build.
  auto& P = Param;
  TElemShapeBuilder b;
  TVertexArray& v = b.v;
  auto add = [&b](double x, double y, double z) { b.Add(x, y, z); };
  auto face = [&b](TFaceKind k, std::vector<int32_t> idx, bool second = false) { b.Face(k, std::move(idx), second); };
  // NaN marks a solid. A flat kind stores its rotation in degrees here, and the code after the
  // switch then turns the outline and closes it with one face. 0 is an ordinary rotation and
  // cannot serve as the marker.
  double flatRotation = std::nan("");
  const TFaceKind B = TFaceKind::fkBasic, D = TFaceKind::fkBasicDoubleSided;
  switch (ObjetElemType) {
    case oeTriangle: {
      double m, h;
      TriangleFromSides(P[1], P[2], P[3], m, h);
      add(0, 0, 0), add(-P[1], 0, 0), add(m, -h, 0);
      flatRotation = P[4];
      break;
    }
    case oeTriangleIsocele:
      add(0, 0, 0), add(-P[1], 0, 0), add(-P[1] / 2, -P[2], 0);
      flatRotation = P[3];
      break;
    case oeTriangleRectangle:
      add(0, 0, 0), add(-P[1], 0, 0), add(0, -P[2], 0);
      flatRotation = P[3];
      break;
    case oeRectangle:
      add(0, 0, 0), add(-P[1], 0, 0), add(-P[1], -P[2], 0), add(0, -P[2], 0);
      flatRotation = P[3];
      break;
    case oeTrapeze:
      add(0, 0, 0), add(-P[1], 0, 0), add(-(P[2] + P[4]), -P[3], 0), add(-P[4], -P[3], 0);
      flatRotation = P[5];
      break;
    case oeRegularPolygon: {
      const int n = std::min(Nearest(P[2]), 1000);
      for (int k = 1; k <= n; ++k) {
        // Starting at k - 1 = 0 ends the points one step before the full turn, so the first is not
        // repeated: 6 sides give 0, 60, up to 300 degrees.
        const double a = (k - 1) * 2 * std::numbers::pi / P[2];
        add(-P[1] * std::cos(a), -P[1] * std::sin(a), 0);
      }
      flatRotation = P[3];
      break;
    }
    case oePseudoCircleSector: {
      add(0, 0, 0);
      // An arc of P[3] segments needs one point more. An opening of 90 degrees in 3 segments gives
      // points at 0, 30, 60 and 90 degrees, five vertices with the centre.
      const int n = std::min(Nearest(P[3] + 1), 1000);
      for (int k = 1; k <= n; ++k) {
        const double a = P[2] * kDegStored * (k - 1) / P[3];
        add(-P[1] * std::cos(a), -P[1] * std::sin(a), 0);
      }
      flatRotation = P[4];
      break;
    }
    case oeTriangularprism: {
      double m, h;
      TriangleFromSides(P[1], P[2], P[3], m, h);
      // The flat triangle given half a turn about the origin: V1 goes from (-P1, 0) to (P1, 0) and
      // V2 from (m, -h) to (-m, h).
      add(0, 0, 0), add(P[1], 0, 0), add(-m, h, 0);
      add(0, 0, P[4]), add(P[1], 0, P[4]), add(-m, h, P[4]);
      face(B, {0, 2, 1}), face(B, {3, 4, 5}), face(B, {0, 1, 4, 3}), face(B, {1, 2, 5, 4}), face(B, {2, 0, 3, 5});
      break;
    }
    case oeParallelepipede:
    case oePrism_Chimney: {
      add(0, 0, 0), add(P[1], 0, 0), add(P[1], P[2], 0), add(0, P[2], 0);
      add(0, 0, P[3]), add(P[1], 0, P[3]), add(P[1], P[2], P[3]), add(0, P[2], P[3]);
      if (ObjetElemType == oePrism_Chimney) {
        // Raises the two base corners at x = P[1] so that the underside follows a slope of P[4]
        // degrees, while the top stays level. A width of 2 at 45 degrees lifts them by about 2.
        const float rise = float(P[1] * TanD(P[4]));
        v[1].z += rise;
        v[2].z += rise;
      }
      face(B, {0, 3, 2, 1}), face(B, {4, 5, 6, 7}), face(B, {0, 1, 5, 4}), face(B, {1, 2, 6, 5});
      face(B, {2, 3, 7, 6}), face(B, {3, 0, 4, 7});
      break;
    }
    case oeSquarePyramid:
      add(-P[1] / 2, -P[1] / 2, 0), add(P[1] / 2, -P[1] / 2, 0), add(P[1] / 2, P[1] / 2, 0), add(-P[1] / 2, P[1] / 2, 0);
      add(0, 0, P[2]);
      // Only the four sides are built; there is no face on the underside.
      face(B, {0, 1, 4}), face(B, {1, 2, 4}), face(B, {2, 3, 4}), face(B, {3, 0, 4});
      break;
    case oeHexagonalPrism:
    case oeOctogonalPrism: {
      const int n = ObjetElemType == oeHexagonalPrism ? 6 : 8;
      // The octagon starts half of its 45-degree step further on, so flat sides rather than
      // corners face the axes. P[1] is the distance between opposite corners.
      const double a0 = ObjetElemType == oeHexagonalPrism ? 0.0 : 0.39269908169872414;
      for (int ring = 0; ring < 2; ++ring)
        for (int k = 0; k < n; ++k) {
          const double a = a0 + k * 2 * std::numbers::pi / n;
          add(P[1] / 2 * std::cos(a), P[1] / 2 * std::sin(a), ring * P[2]);
        }
      for (int i = 0; i <= n - 2; ++i) face(B, {i, i + 1, n + i + 1, n + i});
      // Joins the last point back to the first, which the loop above cannot do with i + 1; for six
      // sides this is {5, 0, 6, 11}.
      face(B, {n - 1, 0, n, 2 * n - 1});
      std::vector<int32_t> top;
      for (int i = n; i < 2 * n; ++i) top.push_back(i);
      face(B, top);
      break;
    }
    case oePortionCylinder: {
      // A 180-degree portion in 6 segments has 7 points per ring, 30 degrees apart, and 6 panels.
      // It is an open shell, hence the double-sided faces.
      const int n = std::min(Nearest(P[3] + 1), 1000);
      for (int ring = 0; ring < 2; ++ring)
        for (int k = 1; k <= n; ++k) {
          const double a = P[2] * kDegStored * (k - 1) / P[3];
          add(P[1] * std::cos(a), P[1] * std::sin(a), ring * P[4]);
        }
      // Side panels between consecutive points of the two rings; the top ring starts at n whatever the rounding of
      // a fractional segment count.
      for (int i = 0; i + 1 < n; ++i) face(D, {i, i + 1, i + n + 1, i + n});
      break;
    }
    case oeHouse: {
      // H is the ridge height, ze the height of the eaves, which drop below the wall top because
      // the slope continues past it by P[6]. With P[1] = 10, P[3] = 5, P[6] = 1 and a tangent of
      // 0.5, H is 7.5 and ze is 4.5.
      const double t = TanD(P[4]), H = P[3] + P[1] / 2 * t, ze = P[3] - P[6] * t;
      add(0, 0, 0), add(P[1], 0, 0), add(P[1], P[2], 0), add(0, P[2], 0);
      add(0, 0, P[3]), add(P[1], 0, P[3]), add(P[1], P[2], P[3]), add(0, P[2], P[3]);
      add(P[1] / 2, 0, H), add(P[1] / 2, P[2], H);
      face(B, {1, 5, 8, 4, 0}), face(B, {1, 2, 6, 5}), face(B, {2, 3, 7, 9, 6}), face(B, {3, 0, 4, 7});
      // The roof has its own vertices 10 to 15, as it extends P[5] beyond the gable walls and P[6]
      // beyond the side walls.
      add(-P[6], -P[5], ze), add(P[1] + P[6], -P[5], ze), add(P[1] + P[6], P[2] + P[5], ze);
      add(-P[6], P[2] + P[5], ze), add(P[1] / 2, -P[5], H), add(P[1] / 2, P[2] + P[5], H);
      face(D, {13, 10, 14, 15}, true), face(D, {11, 12, 15, 14}, true);
      break;
    }
    case oeAsymHouse: {
      // Here P[3] is the height of the ridge and the walls are derived downwards from it. With
      // P[1] = 10 and P[6] = 0.3 the ridge stands at x = 7, so one slope runs 3 at angle P[4] and
      // the other 7 at angle P[5].
      const double xr = P[1] * (1 - P[6]);
      const double z1 = P[3] - P[1] * P[6] * TanD(P[4]), z2 = P[3] - P[1] * (1 - P[6]) * TanD(P[5]);
      add(0, 0, 0), add(P[1], 0, 0), add(P[1], P[2], 0), add(0, P[2], 0);
      add(xr, 0, P[3]), add(xr, P[2], P[3]);
      add(P[1], 0, z1), add(P[1], P[2], z1), add(0, 0, z2), add(0, P[2], z2);
      face(B, {0, 1, 6, 4, 8}), face(B, {1, 2, 7, 6}), face(B, {7, 2, 3, 9, 5}), face(B, {3, 0, 8, 9});
      face(B, {6, 7, 5, 4}, true), face(B, {9, 8, 4, 5}, true);
      break;
    }
    case oeRoof_Like_Diedre:
    case oeOne_Sided_Roof_Gables:
    case oeTwo_Sided_Roof_Gables: {
      const bool oneSided = ObjetElemType == oeOne_Sided_Roof_Gables;
      // This b hides the builder, but add and face captured the builder by reference and still
      // fill it. With P[1] = 8 and a tangent of 0.5, a two-sided roof has b = 4 and a ridge of 2,
      // a one-sided roof b = 8 and a ridge of 4.
      const double b = oneSided ? P[1] : P[1] / 2, ridge = b * TanD(P[3]);
      // P[5] skews the rear end and P[4] the front one: at 0 degrees an end is square to the
      // ridge, otherwise its two lower corners shift by b * tan in opposite directions along y.
      add(b, P[2] - b * TanD(P[5]), 0), add(0, P[2], ridge);
      if (oneSided) add(0, P[2] + b * TanD(P[5]), 0);
      else add(-b, P[2] + b * TanD(P[5]), 0);
      add(b, -b * TanD(P[4]), 0), add(0, 0, ridge);
      if (oneSided) add(0, b * TanD(P[4]), 0);
      else add(-b, b * TanD(P[4]), 0);
      face(D, {0, 1, 4, 3}), face(D, {5, 4, 1, 2});
      if (ObjetElemType != oeRoof_Like_Diedre) face(B, {0, 2, 1}, true), face(B, {5, 3, 4}, true);
      break;
    }
    case oeFour_sided_Roof: {
      const double h = P[1] / 2 * TanD(P[4]);
      // Vertex 0 at the origin, the middle of the front edge, belongs to no face, yet removing it
      // would shift all the indexes below. The ridge is centred along y: a length of 12 with a
      // ridge of 6 puts it from 3 to 9.
      add(0, 0, 0), add(-P[1] / 2, 0, 0), add(P[1] / 2, 0, 0), add(P[1] / 2, P[2], 0), add(-P[1] / 2, P[2], 0);
      add(0, (P[2] - P[3]) / 2, h), add(0, (P[2] - P[3]) / 2 + P[3], h);
      face(B, {4, 1, 5, 6}), face(B, {2, 3, 6, 5}), face(B, {1, 2, 5}), face(B, {3, 4, 6});
      break;
    }
    case oeMansard: {
      P[3] = std::max(P[3], 0.0);
      // The two lines below divide by the tangent of this angle. At the minimum of 5 degrees the
      // depth d is already about 11.4 times P[2].
      P[4] = std::max(P[4], 5.0);
      const double g = P[2] + P[1] / 2 * TanD(P[3]), d = P[2] / TanD(P[4]);
      add(P[1] / 2, 0, 0), add(-P[1] / 2, 0, 0), add(-P[1] / 2, 0, P[2]), add(0, 0, g), add(P[1] / 2, 0, P[2]);
      add(P[1] / 2, -d, P[2]), add(-P[1] / 2, -d, P[2]), add(0, -g / TanD(P[4]), g);
      face(D, {0, 1, 2, 3, 4}), face(D, {0, 4, 5}), face(D, {4, 3, 7, 5}), face(D, {2, 6, 7, 3}), face(D, {1, 6, 2});
      break;
    }
    case oeTree: BuildElemTree(P, b); break;
    case oeCable: BuildElemCable(P, b); break;
    case oeHandrail1Crossbar: BuildElemHandrail1(P, b); break;
    case oeHandrail2Crossbar: BuildElemHandrail2(P, b); break;
    case oeWindTurbine: BuildElemWindTurbine(P, b); break;
    case oeElectricPylon: BuildElemElectricPylon(P, b); break;
    default: break;  // oeNone, oeLast: no geometry
  }
  if (!std::isnan(flatRotation)) {
    if (flatRotation != 0.0)
      for (auto& p : v) RotateVertexAroundZ(p, float(flatRotation * kDegStored));
    // Flat kinds add their vertices in the order of the outline, so counting from 0 gives the face
    // directly.
    std::vector<int32_t> all(v.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = int32_t(i);
    face(D, all);
  }
  // Parameters that give no finite shape (a negative root, a division by zero) leave no geometry rather than
  // vertices that are not numbers.
  for (const auto& p : v) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      // The builder's content has not been passed on at this point, so leaving here discards the
      // whole shape rather than a part of it.
      SetAbsoluteVertices();
      return;
    }
  }
  for (const auto& p : v) AddVertex(p, true);
  // ColorBord is read while building, so faces with a second colour get the value of that moment.
  // -1 stands for none; the 64-bit type keeps it distinct from every 32-bit colour.
  for (const auto& f : b.faces) AddFace(f.kind, f.idx, -1, f.second ? int64_t(ColorBord) : -1, true);
  SetAbsoluteVertices();
  CalculateAreas(0);
}

void TShdElemObject::CopyInst(const TObjPV& source) {
  TShdObject::CopyInst(source);
  // From a source of another class only the base part is taken, and the kind and parameters here
  // stay as they were.
  if (const auto* src = dynamic_cast<const TShdElemObject*>(&source)) {
    ObjetElemType = src->ObjetElemType;
    Param = src->Param;
  }
}

uint32_t TShdElemObject::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* r = dynamic_cast<const TShdElemObject*>(&ref);
  if (!r) return 1;
  // Bit 8 for the kind and bit 9 for the parameters are added to the base class's result.
  // Parameters of 2.5 and 2.5005 count as equal, 2.5 and 2.502 do not.
  uint32_t res = TShdObject::IsEqual(ref, calculMask, compareComment);
  if (ObjetElemType != r->ObjetElemType) res |= 1u << 8;
  for (int i = 1; i <= std::min(NParams(), 20); ++i)
    if (std::fabs(Param[size_t(i)] - r->Param[size_t(i)]) > 0.001) res |= 1u << 9;
  return res;
}

namespace {
constexpr double kMaxElemParam = 10000.0;
}  // namespace

// With bit 0 of options set, all 20 parameters are listed whatever kind the object holds at that
// moment; otherwise only as many as the kind uses. The array tag starts at Param[1], leaving slot
// 0 out.
void TShdElemObject::SetTagList(int options) {
  TShdObject::SetTagList(options);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  list.AddNew<TTagEnum>("ObjetElemType", &ObjetElemType, ind, kTagOptEnumWithPrefix);
  // Lengths (m), angles (degrees) and counts alike stay within what a site holds: 10 km. A value beyond, or not a
  // number, is refused by name; the shape construction also bounds the counts it makes pieces of.
  list.AddNew<TTagRealArray>("Params", &Param[1], ind, 0, (options & 1) ? 20 : std::min(NParams(), 20), 3, 4, 1.0)
      ->SetRange(-kMaxElemParam, kMaxElemParam);
}

tErrorRec TShdElemObject::Read(TDOSStr& stream) {
  tErrorRec rec = TShdObject::Read(stream);
  // Runs after the base class has read, also when rec carries an error, because the angles and the
  // shape depend on the values just read.
  FinishRead();
  return rec;
}

tErrorRec TShdElemObject::ReadLegacyBody(TDOSStr& stream) {
  tErrorRec rec = TShdObject::ReadLegacyBody(stream);
  // The parameters are recognised by position alone, so reading on after a fatal error would take
  // them from the wrong place.
  if (rec.HasFatalError()) return rec;
  ReadPositionalParams(stream, GetVersion());
  if (stream.IOError != 0) rec.SetError(efIOF_ReadError, {}, stream.NomFich, std::to_string(stream.NoLigne));
  return rec;
}

// From 4.5.0 the kind is a text code followed by 8 reals, or 20 from 6.4.0 on. Before that it is a
// number followed by 6 reals, or 5 before 3.0.0. Values carry no names here, so the counts must
// match the version exactly.
void TShdElemObject::ReadPositionalParams(TDOSStr& stream, const TVersion& version) {
  if (!version.IsOlderThan(4, 5, 0)) {
    std::string code = stream.ReadLn();
    code.erase(std::remove(code.begin(), code.end(), ' '), code.end());
    ObjetElemType = StrToObjetElemType(code);
    stream.ReadReals(&Param[1], version.IsOlderThan(6, 4, 0) ? 8 : 20);
    stream.ReadCLN();
  } else {
    int code = stream.ReadWord();
    const bool before3 = version.IsOlderThan(3, 0, 0);
    stream.ReadReals(&Param[1], before3 ? 5 : 6);
    stream.ReadCLN();
    // Moves the oldest codes to the later numbering: 12 to 22, 13 to 23, 14 to 25. This has to
    // precede the next test, which knows only 22 and 23; a version 2 file with code 12 thus has
    // parameters 4 and 5 cleared too.
    if (before3) {
      if (code == 12 || code == 13) code += 10;
      else if (code == 14) code = 25;
    }
    if (version.IsOlderThan(4, 1, 0) && (code == 22 || code == 23)) Param[4] = Param[5] = 0.0;
    ObjetElemType = ObjetElemTypeFromOldCode(code);
  }
  FinishRead();
}

void TShdElemObject::FinishRead() {
  // Angles of old files outside their range, brought back through the stored degree factor.
  auto wrap = [this](int i, uint8_t mode) {
    // NormAngle works in radians. Mode 1 keeps the range (-180, 180], so 270 becomes -90.
    Param[size_t(i)] = NormAngle(Param[size_t(i)] * elem_object_detail::kDegStored, mode) / elem_object_detail::kDegStored;
  };
  // The slots are those that ConstruitObjet3D reads as rotation or opening angle for each kind;
  // moving a parameter there means changing it here as well.
  switch (ObjetElemType) {
    case oeTriangle: wrap(4, 1); break;
    case oeTriangleIsocele:
    case oeTriangleRectangle:
    case oeRectangle:
    case oeRegularPolygon: wrap(3, 1); break;
    case oeTrapeze: wrap(5, 1); break;
    case oePseudoCircleSector:
      wrap(2, 0);
      wrap(4, 1);
      break;
    case oePortionCylinder: wrap(2, 0); break;
    default: break;
  }
  // A kind that cannot be thin loses a bit set by the file, while a thin kind keeps what was read.
  // The build comes last so that it uses the wrapped angles.
  if (!HasThinObject()) Calcul &= ~(1u << kShdThinBit);
  ConstruitObjet3D();
}

std::string TShdElemObject::DisplayStr(int aOption, int aNoVBeg, int aNoVEnd, int aNoVSp) const {
  std::string s = TShdObject::DisplayStr(aOption, aNoVBeg, aNoVEnd, aNoVSp);
  // Written for option 0 or when the bit of value 16 is set; the base class's text precedes it in
  // either case.
  if (aOption == 0 || (aOption & 16)) {
    s += "\r\nObjetElemType = " + EnumCodeStr(ObjetElemType) + "\r\n";
    // Six parameters whatever the kind, as the log has always shown them.
    for (int i = 1; i <= 6; ++i) s += "Param[" + std::to_string(i) + "] = " + ReStr(Param[size_t(i)], 0, 3) + "\r\n";
  }
  return s;
}

}  // namespace tarvik
