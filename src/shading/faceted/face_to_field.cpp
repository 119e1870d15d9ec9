#include "shading/faceted/face_to_field.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/objects/obj_pv.h"
#include "shading/faceted/generic_object.h"
#include "util/core/log.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace face_to_field_detail {

constexpr double kPi = std::numbers::pi;
constexpr double kDegToRad = 0.01745329;  // the factor of stored angles
constexpr double kOrientTol = 1e-5;

// Elevation and azimuth of a normal brought to a face seen from above: a normal below the horizon turns over (the
// azimuth by pi), and the azimuth is brought into -pi .. pi.
void OrientationRule(double& elev, double& azim) {
  if (elev > 1.57079633 + kOrientTol) {
    elev = kPi - elev;
    azim += kPi;
  } else if (elev < -kOrientTol) {
    elev = -elev;
    azim += kPi;
  }
  if (azim > kPi + kOrientTol) azim -= 2.0 * kPi;
  else if (azim < -kPi - kOrientTol) azim += 2.0 * kPi;
}

// Tilt and azimuth (radians) of a normal.
void TiltAzimuth(TVector3f normal, double& tilt, double& azim) {
  double elev = VectorZenith3f(normal);
  azim = VectorAzimuth3f(normal);
  OrientationRule(elev, azim);
  tilt = kPi / 2.0 - elev;
}

double Dist(TVector3f a, TVector3f b) { return VectorLength3f(b - a); }

// The face as this conversion sees it: its scene vertices, reversed when the normal points down, and the normal.
struct FaceView {
  TVertexArray V;
  TVector3f Normal{};
};

FaceView ViewOf(const TFace& face) {
  TFace f = face;  // the caller's face keeps its order
  f.CalculateNormalVect();
  FaceView fv{f.GetVerticesAbsolute(), f.NormalVectAbsolute};
  if (fv.Normal.z < 0.0f) {
    std::reverse(fv.V.begin(), fv.V.end());
    fv.Normal = fv.Normal * -1.0f;
  }
  return fv;
}

// The scene vertices turned about the vertical through vertex a, then about the horizontal axis across the edge a-b,
// so that the edge a-b becomes horizontal. slope: the angle of a-b above the horizontal (radians, from 0).
TVertexArray Retilted(const TVertexArray& v, int a, int b, double& slope) {
  const TVector3f m = v[size_t(a)], t = v[size_t(b)];
  const TVector3f p{t.x, t.y, m.z};
  const TVector3f q = m + TVector3f{-10.0f, 0.0f, 0.0f};
  slope = VertexAngleDeg(p, m, t, 2) * kDegToRad;
  const double h = VertexAngleDeg(p, m, q, 2) * kDegToRad;
  TVertexArray w = v;
  RotateVerticesAroundZAt(w, m, -h);
  RotateVerticesAroundYAt(w, m, -slope);
  RotateVerticesAroundZAt(w, m, h);
  return w;
}

// Azimuth (not yet signed by the latitude) of the re-tilted face with its base edge a-b.
double RetiltedAzimuth(const TVertexArray& v, int a, int b) {
  double slope = 0.0, tilt = 0.0, azim = 0.0;
  TiltAzimuth(PolygonNormal(Retilted(v, a, b, slope)), tilt, azim);
  return azim;
}

// The parent of objects made from a face: its owner's parent, or the scene above a building.
TObjPV* ParentFor(const TFace& face) {
  TObjPV* parent = face.Parent ? face.Parent->GetParentObj() : nullptr;
  if (parent && parent->ObjPVType == pvShdBuilding) parent = parent->GetParentObj();
  return parent;
}

int SgnLatOf(const TFace& face) { return face.Parent ? face.Parent->SgnLatProjet() : 1; }

TVector3f Mid(TVector3f a, TVector3f b) { return (a + b) * 0.5f; }

// Dimensions, origin corner and orientation of a table field on a rectangle (vertices v, planar points pl).
// Returns false when nothing could be taken (three equally low corners).
bool TableFromRectangle(const FaceView& fv, const TVertexArray& pl, tOrientDefinition orientDef, bool higherIsBetter,
                        TShdTableField& table, int& origin, double& tilt, double& azim) {
  const TVertexArray& v = fv.V;
  std::vector<int> low;
  for (int i = 0; i < 4; ++i) {
    if (low.empty() || std::fabs(v[size_t(i)].z - v[size_t(low[0])].z) <= 0.001) {
      low.push_back(i);
    } else if (v[size_t(i)].z < v[size_t(low[0])].z) {
      low.assign(1, i);
    }
  }
  if (low.size() == 1) {
    int m = low[0], o = (m + 1) % 4, t = (m + 3) % 4;
    bool swap = false;
    if (orientDef == odLongestEdge) {
      swap = Dist(v[size_t(m)], v[size_t(o)]) > Dist(v[size_t(m)], v[size_t(t)]);
    } else {
      const double a1 = RetiltedAzimuth(v, m, t), a2 = RetiltedAzimuth(v, m, o);
      if (orientDef == odEastWest) swap = std::fabs(kPi / 2 - std::fabs(a1)) > std::fabs(kPi / 2 - std::fabs(a2));
      else swap = higherIsBetter ? std::fabs(a2) > std::fabs(a1) : std::fabs(a1) > std::fabs(a2);
    }
    if (swap) std::swap(o, t);
    double s = 0.0;
    const TVertexArray w = Retilted(v, m, t, s);
    table.LongShed = Dist(w[size_t(m)], w[size_t(t)]);
    table.LargShed = Dist(w[size_t(m)], w[size_t(o)]);
    if (!(pl[size_t(m)].x > pl[size_t(t)].x)) {
      m = t;
      s = -s;
    }
    table.BaseSlope = s;
    TiltAzimuth(PolygonNormal(w), tilt, azim);
    origin = m;
    return true;
  }
  if (low.size() == 2) {
    const int l1 = low[0], l2 = low[1];
    origin = pl[size_t(l1)].x > pl[size_t(l2)].x ? l1 : l2;
    table.LongShed = Dist(v[size_t(l1)], v[size_t(l2)]);
    const double d01 = Dist(v[0], v[1]);
    table.LargShed = std::fabs(table.LongShed - d01) > 0.001 ? d01 : Dist(v[1], v[2]);
    return true;
  }
  if (low.size() == 4) {
    int m = 0;
    for (int i = 1; i < 4; ++i)
      if (v[size_t(i)].x > v[size_t(m)].x) m = i;
    auto at = [&](int k) { return (m + k) % 4; };
    // The diagonal corner: the farthest of the three, a tie going to the later one.
    int h = at(1);
    for (int k = 2; k <= 3; ++k)
      if (!(Dist(v[size_t(m)], v[size_t(h)]) > Dist(v[size_t(m)], v[size_t(at(k))]))) h = at(k);
    std::vector<int> sides;
    for (int k = 1; k <= 3; ++k)
      if (at(k) != h) sides.push_back(at(k));
    int kFar = sides[1], kNear = sides[0];
    if (Dist(v[size_t(m)], v[size_t(sides[0])]) > Dist(v[size_t(m)], v[size_t(sides[1])])) std::swap(kFar, kNear);
    table.LongShed = Dist(v[size_t(m)], v[size_t(kFar)]);
    table.LargShed = Dist(v[size_t(m)], v[size_t(kNear)]);
    if (VertexAngleDeg(v[size_t(h)], v[size_t(m)], v[size_t(kFar)], 2) > 0.0) {
      m = at(1);
      kFar = h;
    }
    azim = VertexAngleDeg(v[size_t(kFar)], v[size_t(m)], v[size_t(m)] + TVector3f{-10.0f, 0.0f, 0.0f}, 2) * kDegToRad;
    tilt = 0.0;
    origin = m;
    return true;
  }
  return false;
}

}  // namespace face_to_field_detail

TShdObject* TransformToObject(const TFace& face, TShdObjectList& aList, const std::string& aComment,
                              tObjectSource aSource) {
  auto g = TransformFaceToObject(face, aList.GetLastCreated(), aComment, aSource);
  const int n = face.NVertices();
  if (const auto* table = dynamic_cast<const TShdTableField*>(face.Parent); table && n >= 4) {
    const TVertexArray v = face.GetVerticesAbsolute();
    TVector3f o = v[0];
    switch (table->TypeOrigine) {
      case 2: o = face_to_field_detail::Mid(v[0], v[1]); break;
      case 3: o = v[1]; break;
      case 4: o = v[2]; break;
      case 5: o = face_to_field_detail::Mid(v[2], v[3]); break;
      case 6: o = v[3]; break;
      case 7: o = face_to_field_detail::Mid(v[0], v[2]); break;
      default: break;
    }
    // The copy's vertices are relative to vertex 0: moved so that the face stays where it is.
    g->VerticesTranslate(v[0] - o);
    g->DOrigine.SetP(o);
    g->SetAbsoluteVertices();
  }
  TShdObject* added = g.get();
  aList.Add(std::move(g));
  return added;
}

double EdgeBasedAzimuth(const TFace& face, int a, int b) {
  using namespace face_to_field_detail;
  const FaceView fv = ViewOf(face);
  const int n = int(fv.V.size());
  if (a < 0 || b < 0 || a >= n || b >= n) return 0.0;
  return SgnLatOf(face) * RetiltedAzimuth(fv.V, a, b);
}

TShdField* TransformToPVObject(const TFace& face, TShdObjectList& aList, tOrientDefinition aOrientationDefinition,
                               bool aHigherAzimuthIsBetter, const std::string& aComment, bool aTransformToTracker,
                               const TShdField* aParamField, bool aSelectClosestAxis, tObjectSource aSource) {
  using namespace face_to_field_detail;
  const FaceView fv = ViewOf(face);
  if (fv.V.size() < 3) return nullptr;
  double tilt = 0.0, azim = 0.0;
  TiltAzimuth(fv.Normal, tilt, azim);
  // The face in its own plane: vertex 0 at the origin, the normal along +Z.
  TVertexArray planar = fv.V;
  TranslateVertices(planar, fv.V[0] * -1.0f);
  RotateVerticesAroundZ(planar, -azim);
  RotateVerticesAroundX(planar, -tilt);
  TObjPV* parent = ParentFor(face);
  const int sgn = SgnLatOf(face);
  const TVector3f lift = fv.Normal * 0.01f;  // 1 cm above the face

  std::unique_ptr<TShdField> result;
  bool isTracker = false;
  if (fv.V.size() == 4 && face.IsRectangle()) {
    auto table = std::make_unique<TShdTableField>(parent);
    table->NoObjCreated = aList.GetLastCreated() + 1;
    table->TypeOrigine = 1;
    table->Cadre = {};
    const auto* generic = dynamic_cast<const TShdGenericObject*>(face.Parent);
    if (generic && aSource == tObjectSource::osPVCollada) {
      table->ModSpacingX = generic->ModSpacingX;
      table->ModSpacingY = generic->ModSpacingY;
    } else if (aParamField) {
      table->SetModOrientFixed(true);
      table->ModuleOrient = aParamField->ModuleOrient;
      table->ModSpacingX = aParamField->ModSpacingX;
      table->ModSpacingY = aParamField->ModSpacingY;
    }
    int origin = -1;
    if (TableFromRectangle(fv, planar, aOrientationDefinition, aHigherAzimuthIsBetter, *table, origin, tilt, azim))
      table->DOrigine.SetP(fv.V[size_t(origin)] + lift);
    const bool importedTracker =
        generic && generic->IsPV && generic->FieldType >= ftTrackHorizNSAxis && generic->FieldType <= ftTrackFrameEW;
    if (!(aTransformToTracker && aParamField) && importedTracker) {
      // An imported tracker: a tracker field of the registered kind takes the imported tracking and builds its rows
      // from the table, or the table stays.
      std::unique_ptr<TObjPV> made;
      if (IsObjPVClassRegistered(pvShdArrayTracking)) CreateObjPVOfType(pvShdArrayTracking, made);
      std::unique_ptr<TShdField> tracker(dynamic_cast<TShdField*>(made.get()));
      if (tracker) made.release();
      table->DInclin = tilt;
      table->DAzimut = sgn * azim;
      table->ConstruitObjet3D();
      WriteLogMsg("lNewTable.FieldType = " + FieldTypeStr(table->FieldType()) + "\r\nlNewTable.DInclin = " +
                      ReStr(tilt / kDegToRad, 0, 1) + "\r\nlNewTable.DAzimut = " +
                      ReStr(table->DAzimut / kDegToRad, 0, 1) + "\r\n" + table->DisplayStr(9),
                  "TFace", "TransformToPVObject", ltDev);
      if (tracker) {
        tracker->SetParentObj(parent);
        tracker->NoObjCreated = table->NoObjCreated;
        if (tracker->TakeImportedTracking(TFieldType(generic->FieldType), generic->MinPhi, generic->MaxPhi,
                                          generic->MinTheta, generic->MaxTheta, generic->ModSpacingX,
                                          generic->ModSpacingY) &&
            tracker->BuildFromFixedPlane(*table, 1, aSelectClosestAxis)) {
          result = std::move(tracker);
          isTracker = true;
        }
      }
    }
    if (aTransformToTracker && aParamField) {
      auto inst = aParamField->NewInstance();
      std::unique_ptr<TShdField> tracker(dynamic_cast<TShdField*>(inst.get()));
      if (tracker) inst.release();
      table->DInclin = tilt;
      table->DAzimut = sgn * azim;
      table->ConstruitObjet3D();
      if (tracker) {
        tracker->CopyInst(*aParamField);
        tracker->SetParentObj(parent);
        tracker->NoObjCreated = table->NoObjCreated;
        if (tracker->BuildFromFixedPlane(*table, 1, aSelectClosestAxis)) {
          result = std::move(tracker);
          isTracker = true;
        }
      }
    }
    if (!result) result = std::move(table);
  } else {
    std::unique_ptr<TObjPV> made;
    if (IsObjPVClassRegistered(pvShdArrayPoly)) CreateObjPVOfType(pvShdArrayPoly, made);
    std::unique_ptr<TShdField> poly(dynamic_cast<TShdField*>(made.get()));
    if (!poly) return nullptr;
    made.release();
    poly->SetParentObj(parent);
    poly->NoObjCreated = aList.GetLastCreated() + 1;
    TPoly2D outline;
    for (const auto& p : planar) outline.AddXY(p.x, p.y);
    outline.Rotation(kPi);
    if (!poly->SetPlanarOutline(outline)) return nullptr;
    poly->DOrigine.SetP(fv.V[0] + lift);
    result = std::move(poly);
  }
  if (!aComment.empty()) result->Comment = aComment;
  if (!isTracker) {
    result->DInclin = tilt;
    result->DAzimut = sgn * azim;
  }
  result->Source = aSource;
  result->RAZNewObj();
  TShdField* added = result.get();
  aList.Add(std::move(result));
  return added;
}

std::vector<TShdField*> TransformToPVObjects(const TShdObject& obj, TShdObjectList& aList,
                                             tOrientDefinition aOrientationDefinition, bool aHigherAzimuthIsBetter,
                                             bool aTransformToTracker, const TShdField* aParamField,
                                             bool aSelectClosestAxis, tObjectSource aSource) {
  std::vector<TShdField*> made;
  const int n = obj.NFaces();
  for (int i = 0; i < n; ++i) {
    const std::string comment = n == 1 ? obj.Comment : obj.Comment + ", face #" + std::to_string(i + 1);
    if (TShdField* f = TransformToPVObject(*obj.Faces()[size_t(i)], aList, aOrientationDefinition,
                                           aHigherAzimuthIsBetter, comment, aTransformToTracker, aParamField,
                                           aSelectClosestAxis, aSource))
      made.push_back(f);
  }
  return made;
}

}  // namespace tarvik
