/*
 * Turns a dragged pixel into a new table size for a field of tables. The drag meets the pixel's
 * ray with the plane of the first PV face, and the resize step measures that point in the face's
 * planar frame from a corner of the table. The new length and height go into the field, fitted to
 * whole modules where modules define it. The growth is then carried into the row pitch or the
 * frame size before the field is told that its structure changed.
 */
#include "shading/tools/table_field_edit.h"

#include <algorithm>
#include <cmath>

#include "shading/fields/dome_field.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/objects/face.h"
#include "shading/objects/shd_field.h"

namespace tarvik {

int TableFieldHandleVertex(const TShdTableField& aField) {
  switch (aField.TypeOrigine) {
    case 3: return 3;
    case 4:
    case 5: return 1;
    case 6: return 0;
    case 1:
    case 2:
    case 7: return 2;
    default: return -1;
  }
}

bool TableFieldResizeTo(TShdTableField& f, TVector3f aPoint) {
  const PFace face = f.FirstPVFace();
  // Eight vertices are required because the sizes are measured from vertices 4 to 7.
  if (TableFieldHandleVertex(f) < 0 || face == nullptr || f.NVertices() < 8) return false;
  TVertexArray v = f.Vertices();
  for (TVector3f& p : v) p = face->GetPlanarFromLocal(p);
  const TVector3f P = face->GetPlanarFromLocal(f.AbsoluteToLocal(aPoint));
  // Read before LongShed and LargShed change, since the pitch and frame corrections below add only
  // the difference from these old values.
  const double b = f.GetSensitiveLength(1), c = f.GetSensitiveHeight(1);
  // Lower limit of the length. A central gap of 0.5 with inactive sides differing by 0.2 raises it
  // from 0.1 to 0.8.
  double e = 0.1;
  auto* tracker = dynamic_cast<TShdTrackerField*>(&f);
  if (tracker != nullptr && tracker->IsCentralGapDefined(-1) && tracker->TrackingPlane() != nullptr)
    e = tracker->TrackingPlane()->CentralGap + 0.1 + std::fabs(f.GetInactiveRight() - f.GetInactiveLeft());
  const auto& cadre = f.Cadre;
  // The sign of each difference follows the side on which the handle lies. For TypeOrigine 3, P.x
  // = 5, v[5].x = 1 and cadre[0] = 0.2 give a length of 3.8.
  switch (f.TypeOrigine) {
    case 3:
      f.LongShed = std::max(P.x - v[5].x - cadre[0], e);
      f.LargShed = std::max(v[5].y - P.y - cadre[3], 0.1);
      break;
    case 4:
    case 5:
      f.LongShed = std::max(v[7].x - P.x - cadre[2], e);
      f.LargShed = std::max(P.y - v[7].y - cadre[1], 0.1);
      break;
    case 6:
      f.LongShed = std::max(P.x - v[6].x - cadre[0], e);
      f.LargShed = std::max(P.y - v[6].y - cadre[1], 0.1);
      break;
    default:
      f.LongShed = std::max(v[4].x - P.x - cadre[2], e);
      f.LargShed = std::max(v[4].y - P.y - cadre[3], 0.1);
      break;
  }
  const bool byModules = f.IsDefByModules();
  if (byModules) {
    f.NModInLength = static_cast<int16_t>(std::max(f.GetNModInLength(1, 0.03), 1));
    f.NModInHeight = static_cast<int16_t>(std::max(f.GetNModInHeight(1, 0.03), 1));
  }
  const double length = byModules ? f.GetLengthFromModules(1) : f.GetSensitiveLength(1);
  const double height = byModules ? f.GetHeightFromModules(1) : f.GetSensitiveHeight(1);
  // A table growing from 2.0 to 2.5 in height adds 0.5 to PitchNS, or 1.0 for a dome field. Sun
  // shields keep their pitch.
  if (auto* shed = dynamic_cast<TShdShedField*>(&f); shed != nullptr && f.ObjPVType != pvShdArraySunShield) {
    const TFieldType kind = f.FieldType();
    if (tracker != nullptr && (kind == ftTrackHorizNSAxis || kind == ftTrackTiltedAxis))
      shed->PitchEW += height - c;
    else if (tracker != nullptr && (kind == ftTrackVertAxis || kind == ftTrackTwoAxis))
      shed->PitchEW += length - b;
    else
      shed->PitchNS += (height - c) * (dynamic_cast<TShdDomeField*>(&f) != nullptr ? 2 : 1);
  }
  if (tracker != nullptr && (f.FieldType() == ftTrackFrameNS || f.FieldType() == ftTrackFrameEW)) {
    // The frame keeps its margins around the tables.
    if (length > 1e-9) tracker->FrameLarg += length - b;
    if (height > 1e-9) tracker->FrameLong += height - c;
  }
  f.StructureChanged();
  return true;
}

bool TableFieldDragTo(TShdTableField& f, const TViewCamera& aCamera, int aX, int aY) {
  const PFace face = f.FirstPVFace();
  if (face == nullptr) return false;
  // The normal is refreshed first because the plane hit below reads NormalVectAbsolute.
  face->CalculateNormalVect();
  TVector3f hit{};
  if (!ToolPlaneHit(aCamera, aX, aY, face->GetVertexAbsolute(0), face->NormalVectAbsolute, hit)) return false;
  if (IsSideView(aCamera) && face->NVertices() > 2) hit.x = face->GetVertexAbsolute(2).x;
  return TableFieldResizeTo(f, hit);
}

}  // namespace tarvik
