// What the 3D editor asks of a shading object: selection by a rectangle or a lasso on the screen, picking of a
// vertex or a face by a ray from the eye, the distance between two objects, the icon and the colours shown.

#include <cmath>
#include <limits>

#include "components/pv_module/pv_module.h"
#include "geometry/space_queries.h"
#include "shading/objects/shd_field.h"
#include "shading/objects/shd_object.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace shd_editing_detail {

// Answers the 3D editor from an object's scene vertices and faces. Rectangle selection settles the
// clear cases on the object's box and hands the rest to the lasso test, which works in integers of
// kClipScale units per pixel. The two pick methods call SetAbsoluteVertices before they search;
// the selection tests do not, so the scene vertices and box must already match the placement.
// Vertex moves and history records change stored data only, and the caller must rebuild and signal
// afterwards.
constexpr double kNoDistance = 1.79e308;

// Rounds to the nearest unit instead of truncating, so that points at negative coordinates, left
// of or below the view, are not drawn towards zero.
ClipperLib::IntPoint ScreenPoint(double x, double y) {
  return {ClipperLib::cInt(std::nearbyint(x * kClipScale)), ClipperLib::cInt(std::nearbyint(y * kClipScale))};
}

}  // namespace shd_editing_detail

TSpaceContains TShdObject::TestInSelectionRect(const TShdViewer& viewer, const TScreenRect& rect) const {
  // Without faces the box is empty (its corners at infinity): its screen box would be made of infinities, and the
  // faces' test it leads to finds none. Such an object is never selected.
  if (FFaces.empty()) return TSpaceContains::ScNoOverlap;
  const double H = viewer.Height();
  // The rectangle counts Y downwards and the viewer upwards, hence the swap: with H = 600, Top =
  // 100 and Bottom = 300 give Y from 300 to 500. Left must not exceed Right, nor Top exceed
  // Bottom. On the third axis the object's range 0 to 0 lies inside -1 to 1, so depth never
  // decides.
  const double selMin[3] = {double(rect.Left), H - rect.Bottom, -1}, selMax[3] = {double(rect.Right), H - rect.Top, 1};
  constexpr double inf = std::numeric_limits<double>::infinity();
  double objMin[3] = {inf, inf, 0}, objMax[3] = {-inf, -inf, 0};
  const TVector3f lo = FAABBAbsolute.Min, hi = FAABBAbsolute.Max;
  for (int k = 0; k < 8; ++k) {
    // The bits of k choose the corner: k = 5 takes hi.x, lo.y and hi.z. All eight are needed,
    // since after projection any of them may be the outermost on the screen.
    const TVector3f corner{(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z};
    const TVector3f s = viewer.WorldToScreen(corner);
    objMin[0] = std::min(objMin[0], double(s.x)), objMax[0] = std::max(objMax[0], double(s.x));
    objMin[1] = std::min(objMin[1], double(s.y)), objMax[1] = std::max(objMax[1], double(s.y));
  }
  bool fully = true;
  for (int a = 0; a < 3; ++a) {
    // A box that merely touches the rectangle's edge counts as outside.
    if (objMax[a] <= selMin[a] || selMax[a] <= objMin[a]) return TSpaceContains::ScNoOverlap;
    fully = fully && selMin[a] <= objMin[a] && objMax[a] <= selMax[a];
  }
  if (fully) return TSpaceContains::ScContainsFully;
  using shd_editing_detail::ScreenPoint;
  const TIntPath lasso{ScreenPoint(rect.Left, H - rect.Top), ScreenPoint(rect.Left, H - rect.Bottom),
                       ScreenPoint(rect.Right, H - rect.Bottom), ScreenPoint(rect.Right, H - rect.Top)};
  // The screen box can be larger than the object's outline, so a partial overlap of boxes proves
  // nothing yet; the faces decide.
  return TestInSelectionPath(viewer, lasso);
}

// Only the first face can raise the result to fully; later faces inside leave it there, and the
// first one that is not wholly inside lowers it to partially for good. Faces in, in, out give
// fully, fully, partially; faces out, in give no overlap, then partially.
TSpaceContains TShdObject::TestInSelectionPath(const TShdViewer& viewer, const TIntPath& lasso) const {
  using shd_editing_detail::ScreenPoint;
  TSpaceContains result = TSpaceContains::ScNoOverlap;
  TIntPath f;
  TIntPaths common;
  for (const auto& face : FFaces) {
    f.clear();
    for (int k = 0; k < face->NVertices(); ++k) {
      const TVector3f s = viewer.WorldToScreen(face->GetVertexAbsolute(k));
      f.push_back(ScreenPoint(s.x, s.y));
    }
    // A face without vertices must not pass as inside, which the loop alone would grant it.
    bool allIn = !f.empty();
    for (const auto& p : f) allIn = allIn && PointInPath(p, lasso) != 0;
    if (allIn) {
      if (face.get() == FirstFace()) result = TSpaceContains::ScContainsFully;
      else if (result != TSpaceContains::ScContainsFully) result = TSpaceContains::ScContainsPartially;
      continue;
    }
    // A face seen edge-on is given a pixel of width so that the clipping sees it.
    if (f.size() > 2 && PathArea(f) == 0.0) {
      // Two corners move along different axes so that a horizontal line gains area from the Y
      // shift and a vertical one from the X shift.
      f[0].X += ClipperLib::cInt(kClipScale);
      f[1].Y += ClipperLib::cInt(kClipScale);
    }
    ClipPaths(TClipOp::Intersection, TIntPaths{lasso}, TIntPaths{f}, common);
    if (!common.empty() || result == TSpaceContains::ScContainsFully) result = TSpaceContains::ScContainsPartially;
  }
  return result;
}

// Returns false with picked and distance untouched when no vertex is near enough.
bool TShdObject::PickVertex(TVector3f rayStart, TVector3f rayVector, double maxDist, TVector3f& picked,
                            double& distance) {
  SetAbsoluteVertices();
  double best = shd_editing_detail::kNoDistance;
  bool found = false;
  for (const auto& v : FVerticesAbsolute) {
    const double d = PointRayDistance(v, rayStart, rayVector);
    if (d < best && d < maxDist) {
      best = d;
      picked = v;
      distance = d;
      found = true;
    }
  }
  return found;
}

// The best distance starts afresh at each call and is not returned. A face passed in through
// picked therefore does not compete on distance; it matters only for the frame rule below, and
// picked must be null or point to a live face.
bool TShdObject::PickFace(TVector3f rayStart, TVector3f rayVector, PFace& picked, TVector3f& hit, bool onlyPVFaces) {
  SetAbsoluteVertices();
  double best = shd_editing_detail::kNoDistance;
  bool found = false;
  for (const auto& face : FFaces) {
    if (onlyPVFaces && !face->IsPV) continue;
    TVertexArray tris;
    if (face->Tessellated) {
      tris = face->GetVerticesTessellatedAbsolute();
    } else {
      const TVertexArray v = face->GetVerticesAbsolute();
      // A quadrilateral is cut along its diagonal from v[0] to v[2], which suits convex faces.
      tris = v.size() == 4 ? TVertexArray{v[0], v[1], v[2], v[2], v[3], v[0]} : v;
    }
    // Leaves out, for example, an untessellated face of five vertices.
    if (tris.size() % 3 != 0) continue;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      TVector3f point;
      double t;
      if (!RayTriangleIntersect(rayStart, rayVector, tris[i], tris[i + 1], tris[i + 2], point, t)) continue;
      const TVector3f dv = point - rayStart;
      double d = std::sqrt(double(dv.x) * dv.x + double(dv.y) * dv.y + double(dv.z) * dv.z);
      if (face->Kind == TFaceKind::fkFrame && picked && picked->IsPV &&
          face->GetParentIndex() == picked->FrameFaceIndex)
        d = shd_editing_detail::kNoDistance;
      if (d < best) {
        picked = face.get();
        hit = point;
        best = d;
        found = true;
        // The other triangles of a flat face cannot give a nearer hit.
        break;
      }
    }
  }
  return found;
}

double TShdObject::DistanceToObj(const TShdObject& other) const {
  double result = shd_editing_detail::kNoDistance;
  const int nSub = NSousObjets();
  auto counts = [](const TFace& f) { return f.Kind != TFaceKind::fkTrackerAxis && f.Kind != TFaceKind::fkGroundImage; };
  for (const auto& fa : FFaces) {
    if (result < 0) break;
    if (!counts(*fa)) continue;
    // Beyond four sub-objects only the faces of the first and last are measured: with 10, those
    // numbered 1 and 10. The other object's faces are not thinned out this way.
    if (nSub > 4 && fa->ParentSubObjNb != 1 && fa->ParentSubObjNb != nSub) continue;
    for (const auto& fb : other.FFaces) {
      if (!counts(*fb)) continue;
      const double c = fa->Distance(*fb);
      // A negative distance means the faces cut through one another; it ends the whole search,
      // including through the recursion below.
      if (c < 0) return -1;
      result = std::min(result, c);
    }
    for (int k = 0; k < other.NElementObjects(); ++k) {
      const TShdObject* e = other.ElementObject(k);
      if (!e) continue;
      const double c = DistanceToObj(*e);
      if (c < 0) return -1;
      result = std::min(result, c);
    }
  }
  return result;
}

// Goes by the stored type, not the C++ class; a type without a case here shows the default icon.
std::string TShdObject::GetIconName() const {
  switch (ObjPVType) {
    case pvShdGenObject: return "Parallelepipede";
    case pvShdArrayTable: return "Table";
    case pvShdArrayRect: return "RectField";
    case pvShdArrayPoly: return "PolygonalField";
    case pvShdArrayShed: return "ShedField";
    case pvShdArraySunShield: return "SunShieldField";
    case pvShdArrayTracking: return "Tracker";
    case pvShdArrayDome: return "DomeField";
    case pvShdExtrudedPolygon: return "OctogonalPrism";
    case pvShdBifacialGround: return "BifacialGround";
    case pvShdGround: return "Ground";
    case pvShdBuilding: return "Building";
    case pvShdGroundImage: return "GroundImage";
    case pvShdObjectGroup: return "Open";
    case pvShdObjectGroupPartial: return "Open (green)";
    default: return "DefaultObject";
  }
}

uint32_t TShdObject::Color(int opt, int /*noObjet*/, int /*noElement*/) const {
  switch (opt) {
    case 0: return ColorTechn;
    case 1: return ColorSurf;
    case 2: return ColorBord;
    default: return 0;
  }
}

// The map is ordered by index, so the first match is the lowest. A marked index out of range is
// passed over and the search goes on. A zero result may also be a real vertex at the local origin.
TVector3f TShdObject::GetFirstSelectedVertex() const {
  for (const auto& [index, mark] : SelectedVertices)
    if (mark == 101.0 && index >= 0 && index < NVertices()) return FVertices[size_t(index)];
  return {};
}

void TShdObject::MoveVertex(int32_t aIndex, TVector3f aMove) {
  if (aIndex < 0 || aIndex >= NVertices()) return;
  // Going through MutableVertices marks the vertex hash stale; otherwise look-ups would still find
  // the old coordinates.
  TVertexArray& v = MutableVertices();
  v[size_t(aIndex)] = v[size_t(aIndex)] + aMove;
}

TShadingObjectHistoryParams TShadingObjectHistoryParams::Of(const TShdObject& obj) {
  TShadingObjectHistoryParams p;
  p.Comment = obj.Comment;
  p.NoObj = obj.NoObjCreated;
  p.Position = obj.DOrigine.AsVertex();
  p.Azimuth = obj.DAzimut;
  p.Tilt = obj.DInclin;
  p.ColorTechn = obj.ColorTechn;
  p.ColorSurf = obj.ColorSurf;
  p.ColorBord = obj.ColorBord;
  return p;
}

// The record holds no vertices, so moves made by MoveVertex are not undone by it.
void TShadingObjectHistoryParams::ApplyOn(TShdObject& obj) const {
  obj.Comment = Comment;
  obj.DOrigine.SetP(Position);
  obj.DAzimut = Azimuth;
  obj.DInclin = Tilt;
  obj.ColorTechn = ColorTechn;
  obj.ColorSurf = ColorSurf;
  obj.ColorBord = ColorBord;
}

// A module "M1" with Largeur 1.134 and Hauteur 2.278 gives "M1;1.134;2.278". A module without
// commercial data also gives an empty text.
std::string TShdObject::GetPanneauPVNameDim(const TPVModule* aPanneauPV) {
  if (!aPanneauPV || !aPanneauPV->Commercial) return {};
  const TCommercial& c = *aPanneauPV->Commercial;
  return c.Model + ";" + ReStr(c.Largeur, 0, 3) + ";" + ReStr(c.Hauteur, 0, 3);
}

// Options add up: 5 prints the numbers and placement, then the local vertices.
std::string TShdObject::DisplayStr(int aOption, int aNoVBeg, int aNoVEnd, int aNoVSp) const {
  constexpr const char* kEol = "\r\n";
  std::string s = "ShdObject \"" + Comment + "\"" + kEol;
  if (aOption & 1) {
    const auto* field = dynamic_cast<const TShdField*>(this);
    s += "NoObjInList = " + IntStr(NoObjInList) + ", NoObjCreated = " + IntStr(NoObjCreated) +
         ", NTablesInArray = " + IntStr(field ? field->NTablesInArray : 0) + ", NElements = " + IntStr(NElements) +
         ", NVertices = " + IntStr(NVertices()) + ", NFaces = " + IntStr(NFaces()) + kEol;
    s += "DOrigine = " + DOrigine.DisplayStr(3) + ",  DAzimut =" + DegStr(DAzimut, 0, 1) + ", DInclin=" +
         DegStr(DInclin, 0, 1) + kEol;
  }
  if (aOption & 2) {
    s += "NFaces = " + IntStr(NFaces()) + kEol;
    int i = 0;
    for (const auto& f : Faces()) {
      s += "Face no " + IntStr(i++) + ":";
      // A mesh joining its faces may leave empty slots; they are still numbered, so the faces
      // after them keep their place in the list.
      if (!f) {
        s += kEol;
        continue;
      }
      for (int32_t k : f->Indices) s += IntStr(k, 4);
      // Pads to four columns so that the areas of triangles and quadrilaterals line up. These
      // indices count from 0 while the vertex listing counts from 1: index 0 is vertex "No" 1.
      for (size_t k = f->Indices.size(); k < 4; ++k) s += "    ";
      s += "  Area =" + ReStr(f->Area, 7, 2) + " m\u00b2, FaceKind = " + FaceKindStr(f->Kind) + ", isPV =" +
           BoolStr(f->IsPV, 6) + kEol;
    }
  }
  auto listing = [&](const TVertexArray& v) {
    const int count = int(v.size());
    const int first = aNoVBeg > 0 ? aNoVBeg : 1;
    // The end is capped at the count: 3 to 20 over 10 vertices lists 3 to 10, and a start beyond
    // the count lists nothing.
    const int last = aNoVEnd > 0 ? std::min(aNoVEnd, count) : count;
    for (int k = first; k <= last; ++k) {
      const TVector3f p = v[size_t(k - 1)];
      s += "No =" + IntStr(k, 3) + ", X =" + ReStr(p.x, 9, 2) + ", Y =" + ReStr(p.y, 9, 2) + ", Z =" +
           ReStr(p.z, 9, 2) + kEol;
      // Spacing follows the vertex number, not the lines printed: from 3 with a spacing of 4, the
      // gaps come after 4 and 8.
      if (aNoVSp > 0 && k % aNoVSp == 0) s += kEol;
    }
  };
  if (aOption & 4) {
    s += std::string("Vertices in object's coordinates:  ") + kEol;
    if (Vertices().empty()) s += std::string("n = 0: not defined") + kEol;
    else listing(Vertices());
  }
  // Shows the scene vertices as last computed, without refreshing them.
  if (aOption & 8) {
    s += std::string("Vertices in absolute coordinates:  ") + kEol;
    if (VerticesAbsolute().empty()) s += std::string("not yet defined") + kEol;
    else listing(VerticesAbsolute());
  }
  return s;
}

}  // namespace tarvik
