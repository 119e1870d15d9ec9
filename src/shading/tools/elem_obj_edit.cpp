/*
 * Offers certain vertices of an elementary shape as drag handles, depending on its kind and the
 * view, and turns a drag into new shape parameters. ElemObjDragTo meets the mouse ray with a plane
 * through the handle and passes the point, in the shape's own coordinates, to ElemObjMoveVertex.
 * That method works out parameters from the moved vertex and rebuilds the shape from them, so the
 * dragged point itself is not stored and the vertex may settle elsewhere. Both refuse a vertex
 * that ElemObjHandles does not list.
 */
#include "shading/tools/elem_obj_edit.h"

#include <algorithm>
#include <cmath>

#include "shading/elementary/elem_object.h"

namespace tarvik {

namespace {

constexpr double kElemEditDegToRad = 0.01745329;

// The view kinds as flags: H holds where a move in plan can be followed, D where a height can.
struct TElemViews {
  bool T, F, S, E, P;
  bool H() const { return T || P; }
  bool D() const { return E || P; }
};

TElemViews ElemEditViews(const TViewCamera& c) {
  return {IsTopView(c), IsFrontView(c), IsSideView(c), IsOrthoElevationView(c), IsPerspectiveView(c)};
}

// The count is stored as a floating value, so it is rounded. Vertex numbers of sectors and
// cylinders are derived from it.
int ElemEditSegments(const TShdElemObject& o) { return static_cast<int>(std::lround(o.Param[3])); }

// Turned as the shape's own rotation parameter turns it back.
TVector3f ElemEditTurned(TVector3f v, double aAngleDeg) {
  RotateVertexAroundZ(v, -aAngleDeg * kElemEditDegToRad);
  return v;
}

double ElemEditAngle(TVector3f a, TVector3f b, TVector3f c, int mode) { return VertexAngleDeg(a, b, c, mode); }

}  // namespace

// The second value says whether the handle shows in this view, the third that it is dragged in an
// upright plane facing the camera, as heights are. A handle that does not show is still listed
// with its number.
std::vector<TElemObjHandle> ElemObjHandles(const TShdElemObject& o, const TViewCamera& aCamera) {
  const TElemViews v = ElemEditViews(aCamera);
  const bool H = v.H(), D = v.D(), HFS = H || v.F || v.S, HF = H || v.F, HS = H || v.S;
  auto h = [](int vertex, bool visible, bool camera = false) { return TElemObjHandle{vertex, visible, camera}; };
  switch (o.ObjetElemType) {
    case oeTriangle:
    case oeTriangleIsocele:
    case oeTriangleRectangle:
    case oeRectangle: return {h(1, H), h(2, H)};
    case oeTrapeze: return {h(1, H), h(2, H), h(3, H)};
    case oeRegularPolygon: return {h(0, H)};
    // The handles are the two ends of the arc: with 8 segments, vertices 1 and 9.
    case oePseudoCircleSector: return {h(1, H), h(ElemEditSegments(o) + 1, H)};
    case oeParallelepipede: return {h(2, HFS), h(4, D, true)};
    case oeSquarePyramid: return {h(0, HFS), h(4, D, true)};
    case oeTriangularprism: return {h(1, HF), h(2, H), h(3, D, true)};
    case oeHexagonalPrism: return {h(0, HF), h(6, D, true)};
    case oeOctogonalPrism: return {h(0, HF), h(8, D, true)};
    case oePortionCylinder: {
      const int n = ElemEditSegments(o);
      return {h(0, HF), h(n, H), h(n + 1, D, true)};
    }
    case oeHouse: return {h(2, HFS), h(4, D, true), h(12, !v.F), h(15, D, true)};
    case oeAsymHouse: return {h(2, HFS), h(4, D, true), h(5, HF), h(7, D, true), h(9, D, true)};
    case oeRoof_Like_Diedre:
    case oeTwo_Sided_Roof_Gables:
    case oeOne_Sided_Roof_Gables: return {h(1, HS), h(2, HS), h(3, HF), h(4, D, true), h(5, HS)};
    case oeFour_sided_Roof: return {h(3, HFS), h(5, D, true), h(6, HF)};
    case oeMansard: return {h(0, HF), h(3, D, true), h(4, D, true), h(7, HS)};
    case oePrism_Chimney: return {h(2, D, true), h(4, D, true), h(6, HFS)};
    case oeTree: return {h(10, v.P || v.S), h(18, v.P || v.S), h(26, v.P || v.S), h(32, D, true)};
    default: return {};
  }
}

bool ElemObjMoveVertex(TShdElemObject& o, int k, TVector3f aPoint, const TViewCamera& aCamera) {
  const std::vector<TElemObjHandle> handles = ElemObjHandles(o, aCamera);
  if (std::none_of(handles.begin(), handles.end(), [k](const TElemObjHandle& h) { return h.Vertex == k; }))
    return false;
  // A copy, because rebuilding replaces the shape's vertices while some cases still need the
  // position before the drag.
  const TVertexArray stored = o.Vertices();
  if (k < 0 || k >= static_cast<int>(stored.size())) return false;
  TVertexArray V = stored;
  V[static_cast<size_t>(k)] = aPoint;
  const TVector3f O{0, 0, 0}, X{1, 0, 0};
  const TElemViews views = ElemEditViews(aCamera);
  // The kind's parameter i (the first is 0).
  auto P = [&o](int i) -> double& { return o.Param[static_cast<size_t>(i) + 1]; };
  auto len = [](TVector3f a) { return VectorLength3f(a); };
  auto rebuild = [&o]() { o.ConstruitObjet3D(); };
  // Reads the shape afresh, so after a rebuild it gives the new vertices, unlike stored and V.
  auto V2 = [&o](int i) { return o.Vertices()[static_cast<size_t>(i)]; };
  // The parameter back to its former value when the rebuilt roof has a gable foot in front of its eave.
  auto undoIfCrossed = [&](int i, double before) {
    // The test needs the vertices made from the trial value. A value put back here reaches the
    // shape through the rebuild that ends the method.
    rebuild();
    if (o.NVertices() > 5 && (V2(3).y > V2(0).y || V2(5).y > V2(2).y)) P(i) = before;
  };
  const TVector3f hit = aPoint;
  switch (o.ObjetElemType) {
    case oeTriangle:
      // The parameters are the three side lengths: corners (0,0), (3,0) and (0,4) give 3, 5 and 4.
      // Moving vertex 1 also sets the rotation.
      P(0) = len(V[1] - V[0]);
      P(1) = len(V[2] - V[1]);
      P(2) = len(V[2] - V[0]);
      if (k == 1) P(3) = ElemEditAngle(V[1], O, X, 2);
      break;
    case oeTriangleIsocele:
    case oeTriangleRectangle:
      if (k == 1) {
        P(0) = len(V[1] - V[0]);
        P(2) = ElemEditAngle(V[1], O, X, 2);
      } else if (o.ObjetElemType == oeTriangleIsocele) {
        // The height is the distance from the middle of the base, so a sideways drag counts too:
        // base middle (2,0) and apex (5,4) give 5.
        P(1) = len(V[2] - (V[0] + V[1]) * 0.5f);
      } else {
        P(1) = len(V[2] - V[0]);
      }
      break;
    case oeRectangle:
      if (k == 1) {
        P(0) = len(V[1] - V[0]);
        P(2) = ElemEditAngle(V[1], O, X, 2);
      } else {
        // The corner is turned back to the unrotated shape, where it lies on the negative side of
        // both axes: (-4,-2) gives sizes 4 and 2.
        const TVector3f t = ElemEditTurned(V[2], P(2));
        P(0) = -t.x;
        P(1) = -t.y;
      }
      break;
    case oeTrapeze:
      if (k == 1) {
        P(0) = len(V[1] - V[0]);
        P(4) = ElemEditAngle(V[1], O, X, 2);
      } else if (k == 2) {
        const TVector3f t = ElemEditTurned(V[2], P(4));
        // The side runs from the offset P(3) to the corner: with an offset of 1 and a turned x of
        // -5 it is 4 long.
        P(1) = -P(3) - t.x;
        P(2) = -t.y;
      } else {
        const TVector3f t = ElemEditTurned(V[3], P(4));
        P(2) = -t.y;
        // P(1) is left alone, so moving this corner shifts the whole side instead of stretching
        // it.
        P(3) = -t.x;
      }
      break;
    case oeRegularPolygon:
      P(0) = len(V[0] - O);
      P(2) = ElemEditAngle(V[0], O, X, 2);
      break;
    case oePseudoCircleSector:
      if (k == 1) {
        P(0) = len(V[1] - O);
        P(3) = ElemEditAngle(V[1], O, X, 2);
      } else {
        // Either end of the arc sets the radius. This one also sets the opening, measured from
        // vertex 1, which keeps its direction.
        P(0) = len(V[k] - O);
        P(1) = ElemEditAngle(V[1], O, V[k], 3);
      }
      break;
    case oeParallelepipede:
      if (k == 2) {
        // The floor keeps the box from collapsing or turning inside out: a drag to x = -3 gives
        // 0.01.
        P(0) = std::max<double>(V[2].x, 0.01);
        P(1) = std::max<double>(V[2].y, 0.01);
      } else {
        P(2) = std::max<double>(V[4].z, 0.01);
      }
      break;
    case oeSquarePyramid:
      // The base is centred on the origin, so the larger coordinate, doubled, is its side:
      // (1.5,-2) gives 4.
      if (k == 0)
        P(0) = std::max({std::fabs(2.0 * V[0].x), std::fabs(2.0 * V[0].y), 0.01});
      else
        P(1) = std::max<double>(V[4].z, 0.01);
      break;
    case oeTriangularprism:
      if (k == 1) {
        V[1].x = std::max(V[1].x, 0.01f);
        // Vertex 1 stays on the x axis, since this shape takes no rotation from the drag.
        V[1].y = 0;
        P(0) = len(V[1] - V[0]);
        P(1) = len(V[2] - V[1]);
      } else if (k == 2) {
        V[2].y = std::max(V[2].y, 0.01f);
        P(1) = len(V[2] - V[1]);
        P(2) = len(V[2] - V[0]);
      } else {
        P(3) = std::max<double>(V[3].z, 0.01);
      }
      break;
    case oeHexagonalPrism:
    case oeOctogonalPrism:
      if (k == 0)
        P(0) = std::max(2 * len(V[0] - O), 0.01);
      else
        P(1) = std::max<double>(hit.z, 0.01);
      break;
    case oePortionCylinder: {
      const int n = ElemEditSegments(o);
      // Vertex n sets the opening as what remains of the full turn: a measured angle of 90 gives
      // 270.
      if (k == 0)
        P(0) = std::max<double>(V[0].x, 0.01);
      else if (k == n)
        P(1) = 360 - ElemEditAngle(V[n], O, X, 3);
      else
        P(3) = std::max<double>(V[static_cast<size_t>(n) + 1].z, 0.01);
      break;
    }
    case oeHouse:
      if (k == 2) {
        P(0) = std::max<double>(V[2].x, 0.01);
        P(1) = std::max<double>(V[2].y, 0.01);
      } else if (k == 4) {
        P(2) = std::max<double>(V[4].z, 0.01);
      } else if (k == 12) {
        // Both overhangs are measured from vertex 6: with it at (10,8), a drag to (10.5,8.3) gives
        // 0.3 in y and 0.5 in x.
        P(4) = std::max<double>(V[12].y - V[6].y, 0.001);
        P(5) = std::max<double>(V[12].x - V[6].x, 0.001);
      } else {
        // Only the height follows the mouse, and not below vertex 6; the roof slope is then the
        // angle at vertex 12.
        V[15] = {stored[15].x, stored[15].y, std::max(hit.z, V[6].z)};
        P(3) = ElemEditAngle(V[15], V[12], V[13], 0);
      }
      break;
    case oeAsymHouse:
      if (k == 2) {
        const double before = P(0);
        P(1) = std::max<double>(V[2].y, 0.01);
        P(0) = std::max<double>(V[2].x, 0.01);
        rebuild();
        // The trial width is dropped if it brings vertex 7 or 9 down to the ground. The depth P(1)
        // is kept either way.
        if (o.NVertices() > 9 && (V2(7).z < 0.01 || V2(9).z < 0.01)) P(0) = before;
      } else if (k == 4) {
        // Vertex 4 may not drop by more than the height of vertex 6 or 8: from 6, with those at 4
        // and 3, it stops at 3.
        V[4].z = std::max({V[4].z, stored[4].z - V[6].z, stored[4].z - V[8].z});
        P(2) = V[4].z;
      } else if (k == 5) {
        const double before = P(5);
        // The ridge position is a fraction counted from vertex 7: x of 4 against 10 gives 0.6. A
        // zero divisor keeps the old value.
        P(5) = V[7].x != 0 ? std::clamp(1.0 - V[5].x / V[7].x, 0.0, 1.0) : P(5);
        rebuild();
        if (o.NVertices() > 9 && (V2(7).z < 0.01 || V2(9).z < 0.01)) P(5) = before;
      } else if (k == 7) {
        // Vertex 7 moves straight up or down between the ground and the ridge. Level with the
        // ridge, it gives a slope of 0.
        V[7] = {stored[7].x, stored[7].y, std::clamp(V[7].z, 0.0f, V[5].z)};
        P(3) = std::max(ElemEditAngle(V[5], V[7], V[7] - X, 0), 0.0);
      } else {
        V[9] = {stored[9].x, stored[9].y, std::clamp(V[9].z, 0.0f, V[5].z)};
        P(4) = std::max(ElemEditAngle(V[5], V[9], V[9] + X, 0), 0.0);
      }
      break;
    case oeRoof_Like_Diedre:
    case oeTwo_Sided_Roof_Gables:
    case oeOne_Sided_Roof_Gables: {
      const bool oneSided = o.ObjetElemType == oeOne_Sided_Roof_Gables;
      if (k == 1) {
        const double before = P(1);
        P(1) = std::max<double>(V[1].y, 0.01);
        undoIfCrossed(1, before);
      } else if (k == 2) {
        const double before = P(4);
        if (oneSided) {
          P(4) = ElemEditAngle({0, V[2].y, 0}, {V[0].x, V[1].y, 0}, {0, V[1].y, 0}, 2);
        } else {
          // Only the y of the drag counts. Vertex 2 keeps its x, so 5 along y at an x of 5 makes
          // an angle of 45 degrees.
          V[2].x = stored[2].x;
          V[2].z = 0;
          P(4) = ElemEditAngle(V[2], {0, V[1].y, 0}, {V[2].x, V[1].y, 0}, 2);
        }
        undoIfCrossed(4, before);
      } else if (k == 3) {
        const double before = P(0);
        // The one-sided roof starts at x = 0, the others are centred on it: a drag to x = 3 gives
        // a width of 3 or 6.
        P(0) = oneSided ? std::max<double>(V[3].x, 0.02) : std::max(2.0 * V[3].x, 0.02);
        undoIfCrossed(0, before);
      } else if (k == 4) {
        // The ridge point is held above the origin, so the drag changes the slope alone: height 4
        // over a half width of 4 is 45 degrees.
        V[4] = {0, 0, std::max(V[4].z, 0.0f)};
        P(2) = ElemEditAngle(O, {V[3].x, 0, 0}, V[4], 2);
      } else {
        const double before = P(3);
        if (oneSided) {
          P(3) = ElemEditAngle({0, V[5].y, 0}, {V[3].x, 0, 0}, O, 2);
        } else {
          V[5].x = stored[2].x;
          V[5].z = 0;
          P(3) = ElemEditAngle(V[5], O, {V[5].x, 0, 0}, 2);
        }
        undoIfCrossed(3, before);
      }
      break;
    }
    case oeFour_sided_Roof:
      if (k == 3) {
        P(0) = std::max(2.0 * V[3].x, 0.01);
        P(1) = std::max<double>(V[3].y, 0.01);
      } else if (k == 5) {
        V[5].z = std::max(V[5].z, 0.0f);
        P(3) = ElemEditAngle({V[5].x, V[5].y, 0}, {V[2].x, V[5].y, 0}, V[5], 2);
      } else {
        // Zero is allowed: the two ridge ends then meet in one point.
        P(2) = std::max<double>(V[6].y - V[5].y, 0);
      }
      break;
    case oeMansard:
      if (k == 0) {
        P(0) = std::max(2.0 * V[0].x, 0.01);
      } else if (k == 3) {
        // The upper slope is measured from the level of vertex 4, so vertex 3 may not sink below
        // it.
        V[3].z = std::max(V[3].z, V[4].z);
        P(2) = ElemEditAngle({V[3].x, V[3].y, V[4].z}, V[4], V[3], 2);
      } else if (k == 4) {
        P(1) = std::max<double>(V[4].z, 0.01);
      } else {
        // Keeping y below zero leaves the angle at the origin a base leg of some length; the
        // height is that of vertex 3.
        V[7] = {0, std::min(V[7].y, -0.01f), V[3].z};
        P(3) = ElemEditAngle({0, V[7].y, 0}, O, V[7], 2);
      }
      break;
    case oePrism_Chimney:
      if (k == 2) {
        V[2] = {stored[2].x, stored[2].y, std::clamp(V[2].z, 0.0f, V[6].z)};
        P(3) = ElemEditAngle({V[2].x, V[2].y, 0}, V[3], V[2], 2);
      } else if (k == 4) {
        P(2) = std::max<double>(V[4].z, stored[2].z);
      } else {
        const double before = P(0);
        P(0) = std::max<double>(V[6].x, 0.01);
        rebuild();
        // With the slope kept, a new width can lift vertex 2 above vertex 6, and the old width
        // then returns. The depth is set afterwards and stays.
        if (o.NVertices() > 6 && V2(2).z > V2(6).z) P(0) = before;
        P(1) = std::max<double>(V[6].y, 0.01);
      }
      break;
    case oeTree:
      if (k == 10) {
        P(5) = std::max(2.0 * V[10].y, 0.01);
        // Heights change in the side view alone; in perspective the same drag changes just the
        // width.
        if (views.S) P(3) = std::max<double>(V[10].z, 0.01);
      } else if (k == 18) {
        P(4) = std::max(2.0 * V[18].y, 0.01);
        // The parts are stacked, so the heights below are taken off: vertex 18 at 5 over a P(3) of
        // 2 gives 3.
        if (views.S) P(2) = std::max(V[18].z - P(3), 0.01);
      } else if (k == 26) {
        P(4) = std::max(2.0 * V[26].y, 0.01);
        if (views.S) P(1) = std::max(V[26].z - P(3) - P(2), 0.01);
      } else {
        P(0) = std::max(V[32].z - P(3) - P(2) - P(1), 0.01);
      }
      break;
    default: return false;
  }
  // Needed even after a trial rebuild, as a parameter may have been put back or set since. The
  // result is true in that case too.
  rebuild();
  o.StructureChanged();
  return true;
}

bool ElemObjDragTo(TShdElemObject& o, int k, const TViewCamera& aCamera, int aX, int aY) {
  if (k < 0 || k >= o.NVertices()) return false;
  const std::vector<TElemObjHandle> handles = ElemObjHandles(o, aCamera);
  const auto it = std::find_if(handles.begin(), handles.end(), [k](const TElemObjHandle& h) { return h.Vertex == k; });
  if (it == handles.end()) return false;
  const TVertexArray& v = o.Vertices();
  auto at = [&](int i) { return o.LocalToAbsolute(v[static_cast<size_t>(i)]); };
  // The camera works in scene coordinates, so the plane is built there and the hit converted back
  // at the end.
  const TVector3f through = at(k);
  TVector3f normal{0, 0, 1};
  if (it->CameraPlane) {
    const TVector3f d = aCamera.Target - aCamera.Position;
    // Dropping z makes the plane upright, so the mouse can change the height. Looking straight
    // down leaves a null normal, refused below.
    normal = {d.x, d.y, 0};
  } else if (o.ObjetElemType == oeHouse && k == 12 && o.NVertices() > 15) {
    // This handle moves in the plane through vertices 11, 12 and 15, whatever the view.
    normal = PolygonNormal({at(11), at(12), at(15)});
  } else if (IsFrontView(aCamera)) {
    // In front and side views a horizontal plane is seen edge-on, so an upright one facing the
    // view replaces it.
    normal = {0, 1, 0};
  } else if (IsSideView(aCamera)) {
    normal = {1, 0, 0};
  }
  TVector3f hit{};
  if (VectorLength3f(normal) < 1e-9 || !ToolPlaneHit(aCamera, aX, aY, through, normal, hit)) return false;
  return ElemObjMoveVertex(o, k, o.AbsoluteToLocal(hit), aCamera);
}

}  // namespace tarvik
