// The modules of the layout in the near-shading scene: each module's four corners as vertices in the local frame
// of the PV field object that carries its table, in single precision as the scene's own vertices.
#include <cmath>

#include "geometry/vertex_arrays.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/poly_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/modulelayout/ml_module_3d.h"
#include "shading/objects/face.h"
#include "shading/objects/shd_field.h"

namespace tarvik {

namespace {

constexpr double kMLModule3DHalfPi = 1.5707963267948966;

// The n-th PV face of the object (from 1), none past the last.
const TFace* MLModule3DPVFace(const TShdObject& aObject, int32_t aNo) {
  int32_t n = 0;
  // The count advances on PV faces only, so other faces take no number; an aNo of 0 matches none.
  for (const auto& f : aObject.Faces())
    if (f->IsPV && ++n == aNo) return f.get();
  return nullptr;
}

TVector3f MLModule3DVertex(const TVertexArray& v, int64_t aIndex, TVector3f aDefault) {
  return aIndex >= 0 && aIndex < static_cast<int64_t>(v.size()) ? v[static_cast<size_t>(aIndex)] : aDefault;
}

}  // namespace

// Builds the module's rectangle in the table's plane, shifts it by the frame offsets a and b, then
// turns it, takes it through the PV face and moves it to the corner vertex o. The module must have
// a table, as the pointer is used unchecked.
std::array<TVector3f, 4> ModuleVertices3D(const TModule& aModule, const TShdObject& aObject, double aDInclin) {
  const TMLTable& t = *aModule.Table;
  const TVertexArray& V = aObject.Vertices();
  const int64_t k = t.NoShed3D;
  // Stays the reference corner when the table has no rank (k is 0) or the vertex index falls
  // outside the object's array.
  TVector3f o{static_cast<float>(aObject.DOrigine.X), static_cast<float>(aObject.DOrigine.Y),
              static_cast<float>(aObject.DOrigine.Z)};
  double a = 0, b = 0;
  const auto* field = dynamic_cast<const TShdField*>(&aObject);
  const auto* table = dynamic_cast<const TShdTableField*>(&aObject);
  const auto* tracker = dynamic_cast<const TShdTrackerField*>(&aObject);
  const auto* dome = dynamic_cast<const TShdDomeField*>(&aObject);
  const tObjPVType kind = aObject.ObjPVType;
  const TFieldType ft = field != nullptr ? field->FieldType() : ftFixedPlane;
  const bool gap = tracker != nullptr && tracker->IsCentralGapDefined(-1);
  const bool alongWidth = kind == pvShdArrayTracking &&
                          (ft == ftTrackHorizNSAxis || ft == ftTrackTiltedAxis || ft == ftTrackFrameEW);
  const bool domeOther = dome != nullptr && !dome->IsMainField();
  const bool domeNeg = dome != nullptr && dome->IsMainField() && dome->DAzimut < 0;
  int32_t faceNo = static_cast<int32_t>(k);
  // A central gap gives each tracker two PV faces: tracker 3 has face 5 for its first half and 6
  // for its second. SetShadesFrom3DScene relies on the same pairing to get from face to table.
  if (kind == pvShdArrayTracking && gap) faceNo = static_cast<int32_t>(t.NoTrackerFace == 2 ? 2 * k : 2 * k - 1);
  if (k > 0) {
    switch (kind) {
      case pvShdArrayTable:
      case pvShdArrayShed:
      case pvShdArrayDome:
        // Eight vertices per row: row 3 starts from vertex 20, or from 22 for the dome halves
        // placed from the other corner.
        o = MLModule3DVertex(V, 8 * (k - 1) + ((domeOther || domeNeg) ? 6 : 4), o);
        break;
      case pvShdArrayRect: o = MLModule3DVertex(V, 4 * (k - 1), o); break;
      case pvShdArrayTracking:
        if (ft == ftTrackFrameEW) {
          o = MLModule3DVertex(V, 10 * (k - 1) + 3, o);
        } else if (ft == ftTrackHorizNSAxis || ft == ftTrackTiltedAxis) {
          if (gap) {
            const bool second = t.NoTrackerFace == 2;
            // Fourteen vertices per tracker with a gap: tracker 2 takes vertex 17 for its first
            // half and 25 for its second.
            o = MLModule3DVertex(V, 14 * (k - 1) + (second ? 11 : 3), o);
            if (second && tracker->TrackingPlane() != nullptr) b = tracker->TrackingPlane()->CentralGap;
          } else {
            o = MLModule3DVertex(V, 10 * (k - 1) + 3, o);
          }
          if (table != nullptr) {
            a = table->Cadre[3];
            // Added rather than assigned, since b may already hold the central gap.
            b += table->Cadre[0];
          }
        } else {
          o = MLModule3DVertex(V, (ft == ftTrackTwoAxis ? 8 : 10) * (k - 1), o);
          if (table != nullptr) {
            a = table->Cadre[0];
            b = table->Cadre[1];
          }
        }
        break;
      case pvShdArrayPoly:
        // The table starts at the outline's lower left corner, the field's plane at its own origin.
        if (const auto* poly = dynamic_cast<const TShdPolyField*>(&aObject); poly != nullptr) {
          a = poly->XLeft();
          b = poly->YBottom();
        }
        break;
      default: break;
    }
  }
  const double x0 = aModule.GetOrigX(), y0 = aModule.GetOrigY();
  const double w = t.ModWidthInTable(), h = t.ModHeightInTable();
  // Both axes are negated, the reverse of the sign change in MLSceneTablePoint: with x0 = 1, w = 2
  // and a = 0 the module spans x from -1 to -3.
  std::array<TVector3f, 4> out = {TVector3f{static_cast<float>(-x0 - a), static_cast<float>(-y0 - b), 0.0f},
                                  TVector3f{static_cast<float>(-x0 - w - a), static_cast<float>(-y0 - b), 0.0f},
                                  TVector3f{static_cast<float>(-x0 - w - a), static_cast<float>(-y0 - h - b), 0.0f},
                                  TVector3f{static_cast<float>(-x0 - a), static_cast<float>(-y0 - h - b), 0.0f}};
  // The two halves across a gap turn opposite ways; a tracker without a gap turns like the first
  // half.
  if (alongWidth)
    for (TVector3f& p : out) RotateVertexAroundZ(p, t.NoTrackerFace < 2 ? kMLModule3DHalfPi : -kMLModule3DHalfPi);
  // A polygon leaves here, so neither the face nor o plays a part in its result.
  if (kind == pvShdArrayPoly) {
    for (TVector3f& p : out) RotateVertexAroundX(p, aDInclin);
    return out;
  }
  const TFace* face = MLModule3DPVFace(aObject, faceNo);
  for (TVector3f& p : out) {
    if (face != nullptr) p = face->GetLocalFromPlanar(p);
    if (dome != nullptr && (dome->DAzimut <= 0 || domeOther)) RotateVertexAroundZ(p, 2 * kMLModule3DHalfPi);
    // The half turn about Z reverses the direction of a slope, so the correction is twice the
    // tilt: 20 degrees for a tilt of 10.
    if (domeOther) RotateVertexAroundX(p, -2 * aDInclin);
    else if (domeNeg) RotateVertexAroundX(p, 2 * aDInclin);
    // Moved last, because the rotations are about the local origin and would swing o round with
    // the module.
    p = {p.x + o.x, p.y + o.y, p.z + o.z};
  }
  return out;
}

}  // namespace tarvik
