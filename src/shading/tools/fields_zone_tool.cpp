/*
 * Lets the pointer draw, reshape, turn and select ground zones and add, remove or slide the tables
 * in them, one edited zone at a time. OnMouseDown does an action at once or raises a flag for it,
 * OnMouseMove carries it on according to that flag, and OnMouseUp ends corner drags, turns and row
 * slides; drawing ends by a click or by CancelDraw. The offered vertex, previewed table or row
 * that a press acts on was found by an earlier move. Rows and columns are reckoned in the zone's
 * frame, the scene turned back by its azimuth.
 */
#include "shading/tools/fields_zone_tool.h"

#include <cmath>
#include <set>

#include "geometry/clipping.h"
#include "shading/fields/tracker_field.h"
#include "shading/lists/shd_zone.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/vertex_editing.h"
#include "shading/view/fields_zone_node.h"
#include "util/math/math_angles.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr double kZoneToolDegToRad = 0.01745329;
constexpr double kZoneToolMinSize = 0.1;

bool ZoneToolPointIn(const TVertexArray& aPoly, TVector3f aPoint) {
  constexpr double kScale = 1000.0;
  TIntPath path;
  // The test runs on whole millimetres, 1.2344 m becoming 1234, and every nonzero answer of
  // PointInPath counts as a hit.
  for (const TVector3f& v : aPoly) path.push_back({std::llround(v.x * kScale), std::llround(v.y * kScale)});
  return PointInPath({std::llround(aPoint.x * kScale), std::llround(aPoint.y * kScale)}, path) != 0;
}

// The side of corner 0 a rectangle's sizes lie on, away from zero: -1 when the coordinate is 0 (the side a
// rectangle has always been drawn towards in x), +1 in y.
double ZoneToolSide(double aDelta, double aSideOfZero) { return aDelta > 0 ? 1.0 : aDelta < 0 ? -1.0 : aSideOfZero; }

// For the time of a pointer handler, a tracking zone's azimuth turned a quarter towards the equator: its rows (and
// the trackers' axes) run that way. The zone's own azimuth is back when the handler ends.
class TZoneTrackingAzimuth {
 public:
  // fZone stays null for no zone or a zone without tracking, and then neither the constructor nor
  // the destructor changes anything.
  TZoneTrackingAzimuth(TShdZone* aZone, int aSgnLat) : fZone(aZone != nullptr && aZone->IsTracking ? aZone : nullptr) {
    if (fZone == nullptr) return;
    fKept = fZone->Azimut;
    // With aSgnLat 1 an azimuth of 100 degrees becomes about 10 for the handler's time.
    fZone->Azimut = NormAngle(fKept * kZoneToolDegToRad - aSgnLat * 1.57079633, 1) / kZoneToolDegToRad;
  }
  ~TZoneTrackingAzimuth() {
    if (fZone != nullptr) fZone->Azimut = fKept;
  }
  TZoneTrackingAzimuth(const TZoneTrackingAzimuth&) = delete;
  TZoneTrackingAzimuth& operator=(const TZoneTrackingAzimuth&) = delete;

 private:
  TShdZone* fZone;
  double fKept = 0;
};

}  // namespace

// Latitude 0 counts as north. The result is a factor in the azimuth turns, so a 0 would cancel
// them.
int TFieldsZoneTool::SgnLat() const { return fScene->SgnLatProjet() < 0 ? -1 : 1; }

void TFieldsZoneTool::ClearPreview() {
  // The drawer was given a bare pointer to the table, so it goes first.
  fNewTableDrawer.reset();
  fNewTable.reset();
}

// Hands the fixed table back when the zone does not track, the tracker has no PlanSuiv or the
// conversion fails. A tracking zone can therefore hold plain tables, which is why SlideRow tests
// the type of each.
std::unique_ptr<TShdTableField> TFieldsZoneTool::ToZoneTracker(std::unique_ptr<TShdTableField> aTable) const {
  if (!fEditedZone->IsTracking) return aTable;
  auto tracker = std::make_unique<TShdTrackerField>(fScene);
  if (tracker->PlanSuiv == nullptr) return aTable;
  tracker->PlanSuiv->FieldType = ftTrackTiltedAxis;
  if (!fEditedZone->AutoTilt) aTable->BaseSlope = 0;
  if (!tracker->BuildFromFixedPlane(*aTable, 1, false)) return aTable;
  tracker->ConstruitObjet3D();
  return tracker;
}

// A table of the zone from its sample, its origin (aX, aY) in the zone's frame, set on the ground.
std::unique_ptr<TShdTableField> TFieldsZoneTool::MakeZoneTable(double aX, double aY, double aLongShed,
                                                              const std::vector<const TShdObject*>& aExcluded) const {
  const TShdZone& z = *fEditedZone;
  const TShdTableField& sample = *z.SampleField;
  const int sgnLat = SgnLat();
  const double az = z.Azimut * kZoneToolDegToRad;
  auto t = std::make_unique<TShdTableField>();
  t->CopyInst(sample);
  t->SetParentObj(fScene);
  if (aLongShed > 0) t->LongShed = aLongShed;
  const double tilt = z.AutoTilt || z.IsTracking ? 0.0 : sample.DInclin;
  // The origin is placed past aY by the width as seen from above: a width of 4 tilted 60 degrees
  // gives aY + 2.
  t->DOrigine = TPoint3D(aX, aY + sample.LargShed * std::cos(tilt), 0);
  t->DAzimut = az;
  t->DInclin = tilt;
  t->ConstruitObjet3D();
  // Up to here the origin is in the zone's frame. It must be turned into the scene before the
  // altitude and the tilt are taken from the ground, or they would be read at another spot.
  t->DOrigine.RotationOZ(true, sgnLat * az);
  t->SetAutoAltitude(z.GroundMargin, aaaHighest, aExcluded);
  if (z.AutoTilt) t->SetAutoTilt(aExcluded);
  t->ConstruitObjet3D();
  return ToZoneTracker(std::move(t));
}

// Needs an edited zone. False when the pointer's ray misses the ground; a zone without rows or
// with azimuth 0 gets the scene point unturned.
bool TFieldsZoneTool::ZoneFramePoint(const TToolMouse& aMouse, TVector3f& bPoint) const {
  if (!ToolGroundHit(*fCamera, aMouse.X, aMouse.Y, 0, bPoint)) return false;
  const TShdZone& z = *fEditedZone;
  const int sgnLat = SgnLat();
  if (!z.Rows.empty() && std::fabs(z.Azimut) > 1e-9) RotateVertexAroundZ(bPoint, -sgnLat * z.Azimut * kZoneToolDegToRad);
  return true;
}

// Both limits are excluded: for a row at 10 and a pitch of 5, y = 12 hits it while 10 and 15 miss.
int TFieldsZoneTool::RowAt(TVector3f aZonePoint) const {
  const TShdZone& z = *fEditedZone;
  for (int i = 0; i < static_cast<int>(z.Rows.size()); ++i)
    if (const TShdZoneRow* row = z.Row(i); row != nullptr && row->XY[1] < aZonePoint.y && aZonePoint.y < row->XY[1] + z.Pitch)
      return i;
  return -1;
}

// Distance from one table's start to the next: a LongShed of 10, Cadre[0] and Cadre[2] of 0.1 each
// and a spacing of 0.5 give 10.7. SampleField must be set.
double TFieldsZoneTool::ColumnPitch() const {
  const TShdTableField& s = *fEditedZone->SampleField;
  return s.LongShed + s.Cadre[0] + s.Cadre[2] + fEditedZone->TablesSpacing;
}

TFieldsZoneTool::TFieldsZoneTool(TShdScene* aScene, const TViewCamera* aCamera, const TGLShdScene* aSceneNode)
    : fScene(aScene), fCamera(aCamera), fSceneNode(aSceneNode) {
  SetupZones(0);
}

TFieldsZoneTool::~TFieldsZoneTool() {
  // The callback left in the zone's OnDelete list may run after the tool is gone; it then finds no
  // tool and does nothing.
  if (fZoneToken) *fZoneToken = nullptr;
  ClearPreview();
}

void TFieldsZoneTool::Notify(std::vector<TListener>& aList, TFieldsZoneTool& aTool) {
  // A listener may change the list while it is being called, so the loop runs over a copy.
  const auto copy = aList;
  for (const TListener& l : copy)
    if (l) l(aTool);
}

void TFieldsZoneTool::SetupZones(int aSelectedIndex) {
  // Index 0 means the zone already edited. It is looked up again by number and by IsMask, so that
  // a mask with the same number is not taken for the zone.
  const bool keep = aSelectedIndex == 0 && fEditedZone != nullptr;
  const int wanted = keep ? fEditedZone->Num : aSelectedIndex;
  const bool wantedMask = keep && fEditedZone->IsMask;
  StopDraw();
  fZonesContainer.DeleteChildren();
  TShdZone* found = nullptr;
  for (auto* list : {&fScene->Zones, &fScene->ZonesMasks})
    for (const auto& z : *list) {
      fZonesContainer.AddChild(std::make_unique<TGLFieldsZone>(nullptr, z.get(), fScene));
      if (found == nullptr && z->Num == wanted && (!keep || z->IsMask == wantedMask)) found = z.get();
    }
  // Only now do the new nodes exist, so the selected one can be marked even when the edited zone
  // has not changed.
  SetEditedZone(found);
}

void TFieldsZoneTool::SwitchOmbrage(TShdScene* aScene) {
  fScene = aScene;
  ClearPreview();
  // Without this, SetupZones(0) would carry the old scene's zone number over and pick its namesake
  // in the new scene.
  SetEditedZone(nullptr);
  SetupZones(0);
}

std::vector<TGLFieldsZone*> TFieldsZoneTool::ZoneNodes() const {
  std::vector<TGLFieldsZone*> nodes;
  for (const auto& c : fZonesContainer.Children())
    if (auto* n = dynamic_cast<TGLFieldsZone*>(c.get())) nodes.push_back(n);
  return nodes;
}

TGLFieldsZone* TFieldsZoneTool::EditedGLZone() const {
  if (fEditedZone == nullptr) return nullptr;
  for (TGLFieldsZone* n : ZoneNodes())
    if (n->ParentZone() == fEditedZone) return n;
  return nullptr;
}

void TFieldsZoneTool::SetEditedZone(TShdZone* aZone) {
  // The edited zone's node shows its handles.
  for (TGLFieldsZone* n : ZoneNodes())
    if (n->ParentZone() == aZone && aZone != nullptr)
      n->Select();
    else if (n->Selected())
      n->Deselect();
  // Stopping here keeps a second callback out of the same zone's OnDelete list.
  if (aZone == fEditedZone && (aZone == nullptr || fZoneToken)) return;
  // The former zone keeps its callback. With the token emptied, that zone's deletion no longer
  // clears the zone edited by then.
  if (fZoneToken) *fZoneToken = nullptr;
  fZoneToken.reset();
  fEditedZone = aZone;
  if (aZone == nullptr) return;
  // A zone deleted elsewhere is no longer edited.
  fZoneToken = std::make_shared<TFieldsZoneTool*>(this);
  std::weak_ptr<TFieldsZoneTool*> token = fZoneToken;
  aZone->OnDelete.push_back([token](TShdZone&) {
    if (auto t = token.lock(); t && *t) {
      (*t)->fEditedZone = nullptr;
      (*t)->fZoneToken.reset();
    }
  });
}

void TFieldsZoneTool::SetSubTool(TFieldZoneTool aTool) {
  if (fEditedZone == nullptr) return;
  if (aTool != TFieldZoneTool::fztAddTable) ClearPreview();
  if (aTool != TFieldZoneTool::fztSlideRow) {
    // The nodes are looked up through fSelectedRow, so they are put back before it is reset.
    if (fDraggingRow) RestoreRowNodes();
    fDraggingRow = false;
    fSelectedRow = -1;
  }
  fSubTool = aTool;
}

void TFieldsZoneTool::PreviewTable(const TToolMouse& aMouse) {
  ClearPreview();
  const TShdZone& z = *fEditedZone;
  TVector3f p{};
  if (z.SampleField == nullptr || z.FilledWithAutoLength || !ZoneFramePoint(aMouse, p)) return;
  const double colPitch = ColumnPitch();
  const int i = RowAt(p);
  if (i < 0 || colPitch <= 0) return;
  const TShdZoneRow* row = z.Row(i);
  // Columns run from the row's start towards -X with negative keys: start 100, pitch 10 and a
  // pointer at 75 give col 2, key -2. Rounding down also serves a pointer past the start, where
  // 105 gives col -1, key 1.
  const int col = static_cast<int>(std::floor((row->XY[0] - p.x) / colPitch));
  if (row->Columns.contains(-col)) return;
  fNewTable = MakeZoneTable(row->XY[0] - z.TablesSpacing - col * colPitch, row->XY[1], 0, {});
  fNewTableDrawer = std::make_unique<TGLShdObject>(nullptr, fNewTable.get());
  fNewTableDrawer->Build();
  fNewTableRow = i;
  fNewTableCol = -col;
}

void TFieldsZoneTool::SlideRow() {
  TShdZone& z = *fEditedZone;
  TShdZoneRow* row = z.Row(fSelectedRow);
  if (row == nullptr || z.SampleField == nullptr) return;
  const int sgnLat = SgnLat();
  // The slide was measured in the scene; turned into the zone's frame, it has only its x to give
  // to the row. A tracking zone must still have its turned azimuth here, which OnMouseUp sees to.
  TVector3f d = fRowMoveVector;
  RotateVertexAroundZ(d, -sgnLat * z.Azimut * kZoneToolDegToRad);
  row->XY[0] += d.x;
  // The row's tables do not stand on each other: they are left out of the ground under them.
  std::vector<const TShdObject*> rowTables;
  for (const auto& [key, no] : row->Columns)
    if (const TShdObject* o = z.GetObject(no)) rowTables.push_back(o);
  const double colPitch = ColumnPitch();
  const TShdTableField& sample = *z.SampleField;
  // Every table asks the ground for its height: the ground's faces are looked up by cell.
  fScene->BuildSpaceHashes({pvShdGround});
  for (const auto& [key, no] : row->Columns) {
    auto* o = dynamic_cast<TShdTableField*>(z.GetObject(no));
    if (o == nullptr) continue;
    double x = row->XY[0] - z.TablesSpacing + key * colPitch;
    if (z.AutoLength) x -= sample.LongShed;
    // A tracker made from a table longer than wide holds the table's length as its width (its axis runs along
    // the table); one made from a wider table kept the table's sizes as they were.
    double length = o->LongShed;
    // A sample 20 long and 4 wide gives a tracker with LongShed 4 and LargShed 20: LongShed
    // matches the sample's width, so 20 is passed on as the length.
    if (z.IsTracking && dynamic_cast<TShdTrackerField*>(o) != nullptr && std::fabs(o->LongShed - sample.LargShed) < 1e-6)
      length = o->LargShed;
    // Each table is made anew at its shifted place, so that it stands on the ground found there,
    // then copied into the existing object.
    std::unique_ptr<TShdTableField> t = MakeZoneTable(x, row->XY[1], length, rowTables);
    // The number and comment are carried over before the copy, as the row's Columns and the zone
    // find the object by its number.
    t->NoObjCreated = o->NoObjCreated;
    t->Comment = o->Comment;
    o->CopyInst(*t);
    o->ConstruitObjet3D();
    o->StructureChanged();
  }
  fScene->DestroySpaceHashes({pvShdGround});
}

// Runs on the moves of a row drag. It first takes into the row the zone's tables that stand on its
// band without a column, then shows the row's nodes shifted; the objects themselves move in
// SlideRow.
void TFieldsZoneTool::PreviewRowSlide() {
  TShdZone& z = *fEditedZone;
  TShdZoneRow* row = z.Row(fSelectedRow);
  if (row == nullptr) return;
  const double turn = -SgnLat() * z.Azimut * kZoneToolDegToRad;
  std::set<int32_t> held;
  for (const auto& [key, no] : row->Columns) held.insert(no);
  for (TShdObject* o : z.Objects()) {
    if (dynamic_cast<TShdTableField*>(o) == nullptr || held.contains(o->NoObjCreated)) continue;
    TPoint3D p = o->DOrigine;
    p.RotationOZ(true, turn);
    // Origins in the lower half of the pitch count: for a row at 10 and a pitch of 8, those
    // between 10 and 14.
    if (!(row->XY[1] < p.Y && p.Y < row->XY[1] + z.Pitch / 2)) continue;
    // The table gets the first free key from 0 up, so with 0 and 1 taken it becomes 2. SlideRow
    // later places it by that key.
    int32_t key = 0;
    while (row->Columns.contains(key)) ++key;
    row->Columns[key] = o->NoObjCreated;
    held.insert(o->NoObjCreated);
  }
  if (fSceneNode == nullptr) return;
  for (const auto& [key, no] : row->Columns)
    if (TGLShdObject* n = fSceneNode->GetObjFromParent(z.GetObject(no))) {
      // fRowMoveVector is the whole way since the drag began. Rebuilding puts the node back at its
      // object first, otherwise the shifts of successive moves would add up.
      n->Build();
      n->TranslateBy(fRowMoveVector);
    }
}

void TFieldsZoneTool::RestoreRowNodes() {
  TShdZoneRow* row = fEditedZone != nullptr ? fEditedZone->Row(fSelectedRow) : nullptr;
  if (row == nullptr || fSceneNode == nullptr) return;
  for (const auto& [key, no] : row->Columns)
    if (TGLShdObject* n = fSceneNode->GetObjFromParent(fEditedZone->GetObject(no))) n->Build();
}

void TFieldsZoneTool::AddPreviewedTable() {
  TShdZone& z = *fEditedZone;
  TShdZoneRow* row = z.Row(fNewTableRow);
  if (row == nullptr || fNewTable == nullptr) return;
  fNewTable->Comment = T(z.IsTracking ? "Tracker" : "Table_Modules", toCapital) + " #" +
                       std::to_string(z.Objects().size() + 1) + ", " + z.Comment;
  fNewTable->NoObjCreated = fScene->ObjectsList.GetLastCreated() + 1;
  TShdObject* added = fScene->ObjectsList.AddCopy(fNewTable.get());
  if (added == nullptr) return;
  fScene->ObjectAdded(added);
  z.AddObject(added->NoObjCreated);
  // This marks the column as taken, and PreviewTable offers no second table there.
  row->Columns[fNewTableCol] = added->NoObjCreated;
  ClearPreview();
  Notify(OnTableAdded, *this);
}

void TFieldsZoneTool::StartDraw() {
  fDrawing = true;
  fSubTool = TFieldZoneTool::fztDrawNewZone;
  if (fEditedZone == nullptr) return;
  // The last point of Poly follows the pointer while drawing, so there must be one. A polygon
  // starts over with that point alone; a rectangle keeps the corners it has.
  if (fEditedZone->ZoneType != 1 || fEditedZone->Poly.empty()) fEditedZone->Poly.assign(1, TVector3f{});
  fEditedZone->Poly[0] = {};
}

void TFieldsZoneTool::StopDraw() {
  fDrawing = false;
  fSubTool = TFieldZoneTool::fztNone;
}

void TFieldsZoneTool::CancelDraw() {
  if (fDrawing && fEditedZone != nullptr) {
    TShdZone* z = fEditedZone;
    // The last point is only the pointer's, not a clicked corner, and is dropped. After three
    // clicks Poly holds four points, so three remain and the zone is kept.
    if (z->ZoneType == 0 || (z->ZoneType == 2 && !z->Poly.empty())) {
      if (!z->Poly.empty()) z->Poly.pop_back();
      z->StructureChanged();
    }
    if (z->Poly.size() > 2) {
      Notify(OnZoneAdded, *this);
    } else {
      // Fewer than three corners enclose no ground: the zone is dropped.
      SetEditedZone(nullptr);
      // The listeners are told while the zone still exists; by now it is no longer the edited one.
      Notify(OnZoneDeleted, *this);
      fScene->DeleteZone(z);
    }
    // The nodes are remade, as one of them would else point at the deleted zone.
    SetupZones(0);
  }
  StopDraw();
}

void TFieldsZoneTool::Clear() {
  fZonesContainer.DeleteChildren();
  ClearEditedZone();
  fDrawing = fDraggingPoint = fRotating = false;
}

// Handle numbers are not corner numbers: a rectangle's handles 0 and 1 sit on corners 0 and 2,
// while a polygon has one handle a corner.
std::vector<int> TFieldsZoneTool::HandleCorners() const {
  std::vector<int> c;
  if (fEditedZone == nullptr) return c;
  const int n = static_cast<int>(fEditedZone->Poly.size());
  if (fEditedZone->ZoneType == 1) {
    if (n > 0) c.push_back(0);
    if (n > 2) c.push_back(2);
    return c;
  }
  for (int i = 0; i < n; ++i) c.push_back(i);
  return c;
}

int TFieldsZoneTool::HandleAt(int aX, int aY) const {
  const std::vector<int> corners = HandleCorners();
  for (size_t h = 0; h < corners.size(); ++h) {
    const TVector3f s = ToolScreenOf(*fCamera, fEditedZone->Poly[static_cast<size_t>(corners[h])]);
    if (ToolHandleHit(s, kHandleSize, aX, aY)) return static_cast<int>(h);
  }
  return -1;
}

// With Ctrl an object's vertex is taken, which may lie above the ground, and the ground serves
// when there is none. DragCorner and DrawTo set z to 0 afterwards.
bool TFieldsZoneTool::PickGroundPoint(const TToolMouse& aMouse, TVector3f& bPoint) const {
  if ((aMouse.Shift & ssCtrl) && fSceneNode != nullptr) {
    TVector4f start{}, dir{};
    ScreenPointToRay(*fCamera, aMouse.X, aMouse.Y, start, dir);
    double dist = 0;
    if (fSceneNode->PickVertex({start.x, start.y, start.z}, {dir.x, dir.y, dir.z}, 1000, bPoint, dist)) return true;
  }
  return ToolGroundHit(*fCamera, aMouse.X, aMouse.Y, 0, bPoint);
}

TShdZone* TFieldsZoneTool::ZoneAt(const TToolMouse& aMouse) const {
  TVector3f p{};
  if (!ToolGroundHit(*fCamera, aMouse.X, aMouse.Y, 0, p)) return nullptr;
  for (auto* list : {&fScene->Zones, &fScene->ZonesMasks})
    for (const auto& z : *list)
      if (z.get() != fEditedZone && ZoneToolPointIn(z->Poly, p)) return z.get();
  return nullptr;
}

TShdObject* TFieldsZoneTool::ZoneTableAt(const TToolMouse& aMouse) const {
  TVector3f p{};
  // The pointer is met with the ground at height 0 and not with the table's surface, so a raised
  // table is hit at its outline seen from above.
  if (fEditedZone == nullptr || !ToolGroundHit(*fCamera, aMouse.X, aMouse.Y, 0, p)) return nullptr;
  for (TShdObject* o : fEditedZone->Objects())
    if (o != nullptr && dynamic_cast<TShdTableField*>(o) != nullptr && o->PointInVertices2D(p.x, p.y)) return o;
  return nullptr;
}

void TFieldsZoneTool::OnMouseDown(const TToolMouse& m, bool& bHandled, TToolFeedback& bFeedback) {
  const bool left = m.Button == TToolMouseButton::mbLeft;
  if (fEditedZone == nullptr) {
    if (!left) return;
    if (TShdZone* z = ZoneAt(m)) {
      SetEditedZone(z);
      Notify(OnZoneSelected, *this);
      bHandled = true;
    }
    return;
  }
  TShdZone& z = *fEditedZone;
  if (fDrawing) {
    if (m.Button == TToolMouseButton::mbRight && z.ZoneType != 1) {
      // CancelDraw may delete the zone behind z, so z is not touched again on this path.
      CancelDraw();
    } else if (left) {
      // The first click puts all four corners on one spot and DrawTo spreads them from there; the
      // second click ends the drawing.
      if (z.ZoneType == 1 && z.Poly.size() == 1) {
        z.Poly.assign(4, z.Poly[0]);
      } else if (z.ZoneType == 1 && z.Poly.size() == 4) {
        StopDraw();
        Notify(OnZoneAdded, *this);
        SetupZones(0);
      } else if (z.ZoneType != 1 && !z.Poly.empty()) {
        // The clicked corner stays and its copy becomes the point that follows the pointer.
        z.Poly.push_back(z.Poly.back());
      }
      z.StructureChanged();
    }
    bHandled = bHandled || left;
    return;
  }
  if (fDraggingPoint || fRotating || fDraggingRow) return;
  if (fSubTool == TFieldZoneTool::fztSlideRow && left && fSelectedRow >= 0) {
    if (!ToolGroundHit(*fCamera, m.X, m.Y, 0, fRowStartDragVertex)) return;
    fDraggingRow = true;
    // A release without any move then slides the row by nothing.
    fRowMoveVector = {};
    bHandled = true;
    Notify(OnRowMoveStart, *this);
    return;
  }
  if (fSubTool == TFieldZoneTool::fztAddTable && left && fNewTable != nullptr) {
    AddPreviewedTable();
    bHandled = true;
    return;
  }
  if (fSubTool == TFieldZoneTool::fztAddTable && m.Button == TToolMouseButton::mbRight) {
    // The table leaves its zone and its row (the list's deletion takes it out of its groups) and the scene.
    if (TShdObject* table = ZoneTableAt(m)) {
      ClearPreview();
      if (DeleteTable) {
        DeleteTable(*table);
      } else {
        // The scene hears of the deletion before the list deletes the object.
        fScene->ObjectDeleted(table);
        fScene->ObjectsList.DeleteObject(table);
      }
      Notify(OnTableDeleted, *this);
      bHandled = true;
    }
    return;
  }
  if (fSubTool != TFieldZoneTool::fztNone) return;
  const int h = HandleAt(m.X, m.Y);
  if (h < 0 && left) {
    if (TShdZone* other = ZoneAt(m)) {
      SetEditedZone(other);
      Notify(OnZoneSelected, *this);
      bHandled = true;
      return;
    }
  }
  if (h >= 0) {
    const int corner = HandleCorners()[static_cast<size_t>(h)];
    if (m.Shift & ssLeft) {
      fDraggingPoint = true;
      fDraggedCorner = corner;
      bHandled = true;
    } else if ((m.Shift & ssRight) && z.ZoneType == 1 && corner == 2) {
      fRotating = true;
      bFeedback.Cursor = crToolRotate;
      bHandled = true;
    } else if ((m.Shift & ssRight) && z.ZoneType != 1 && HandleCorners().size() > 3) {
      // More than three corners were asked for above, so at least three remain.
      z.DeleteVertex(corner);
      Notify(OnVertexDeleted, *this);
      // A mask cuts the other zones: their nodes are made again.
      if (z.IsMask) SetupZones(0);
      bHandled = true;
    }
  }
  // The vertex offered by the last Hover is inserted and at once becomes the dragged corner, so
  // one press both adds and places it.
  if (!bHandled && (m.Shift & ssLeft) && fNewVertexPos >= 0 && z.InsertVertexAt(fNewVertex, fNewVertexPos)) {
    fDraggingPoint = true;
    fDraggedCorner = fNewVertexPos;
    fNewVertexPos = -1;
    fNewVertex = {};
    bFeedback.Cursor = crToolMove;
    bHandled = true;
    Notify(OnVertexAdded, *this);
  }
}

void TFieldsZoneTool::DragCorner(const TToolMouse& m, TToolFeedback& bFeedback) {
  bFeedback.Cursor = crToolMove;
  TVector3f p{};
  if (!PickGroundPoint(m, p)) return;
  p.z = 0;
  if (m.Shift & ssShift) {
    // Rounded to 10 cm: 12.34 becomes 12.3.
    p.x = static_cast<float>(std::round(p.x * 10.0) / 10.0);
    p.y = static_cast<float>(std::round(p.y * 10.0) / 10.0);
  }
  bFeedback.ClearTooltip();
  TShdZone& z = *fEditedZone;
  if (z.ZoneType != 1) {
    z.DragVertexTo(fDraggedCorner, p.x, p.y);
  } else if (fDraggedCorner == 0) {
    z.Translate(p - z.Poly[0]);
  } else if (z.Poly.size() == 4) {
    // In the rectangle's frame: corner 0 at the origin, corner 1 along +Y. Corner 3 lies on the side the
    // rectangle was drawn towards; the resize keeps that side and at least 0.1 m each way.
    const TVector3f o = z.Poly[0];
    const double a = VectorAzimuth3f(z.Poly[1] - o);
    TVertexArray v = z.Poly;
    TranslateVertices(v, o * -1.0f);
    RotateVerticesAroundZ(v, -a);
    TVector3f q = p - o;
    RotateVertexAroundZ(q, -a);
    const double side = ZoneToolSide(v[3].x, -1.0);
    // Each direction is checked by itself. With side -1 a pointer at x = -5 is taken, while x = 3
    // gives -3 and leaves the old size in x; y can still change.
    if (side * q.x > kZoneToolMinSize) v[2].x = v[3].x = q.x;
    if (q.y > kZoneToolMinSize) v[1].y = v[2].y = q.y;
    RotateVerticesAroundZ(v, a);
    TranslateVertices(v, o);
    z.Poly = v;
    z.StructureChanged();
    bFeedback.AddRow(T("Width", toCapital), ": " + ReStr(VectorLength3f(z.Poly[1] - z.Poly[0]), 0, 3) + " m");
    bFeedback.AddRow(T("Length", toCapital), ": " + ReStr(VectorLength3f(z.Poly[3] - z.Poly[0]), 0, 3) + " m");
    bFeedback.AddEmptyRow();
  }
  bFeedback.AddRow("[CTRL]", T("TooltipSnapToObjectsPoints", toCapital));
  bFeedback.AddRow("[SHIFT]", T("TooltipRoundToX", {"10", TUnits::UName(uicm)}));
  bFeedback.AddRow("[ESC]", T("CloseTool", toCapital));
  bFeedback.AddEmptyRow();
  bFeedback.AddRow("", ToolCoordRow(p, false));
}

void TFieldsZoneTool::Rotate(const TToolMouse& m, TToolFeedback& bFeedback) {
  bFeedback.Cursor = crToolRotate;
  TShdZone& z = *fEditedZone;
  TVector3f hit{};
  if (z.Poly.size() != 4 || !ToolGroundHit(*fCamera, m.X, m.Y, 0, hit)) return;
  // The zone is turned by the difference of two directions seen from corner 1, to corner 2 and to
  // the pointer: 30 and 50 degrees give a turn of 20. The pivot is corner 0, which stays in place.
  const double a0 = VectorAzimuth3f(z.Poly[2] - z.Poly[1]);
  double a = VectorAzimuth3f(hit - z.Poly[1]);
  if (m.Shift & ssCtrl) {
    a = std::round(a / kZoneToolDegToRad) * kZoneToolDegToRad;
  } else if (m.Shift & ssShift) {
    const double deg = std::round(a / kZoneToolDegToRad);
    // The step goes towards zero: 47 and 49 degrees both give 45, and -47 gives -45.
    a = (deg - std::fmod(deg, 5.0)) * kZoneToolDegToRad;
  }
  const TVector3f pivot = z.Poly[0];
  TranslateVertices(z.Poly, pivot * -1.0f);
  RotateVerticesAroundZ(z.Poly, -a0);
  RotateVerticesAroundZ(z.Poly, a);
  TranslateVertices(z.Poly, pivot);
  z.StructureChanged();
  const std::string deg = TUnits::UName(uiDeg);
  bFeedback.ClearTooltip();
  bFeedback.AddRow(T("Angle"), ": " + ReStr((a + M_PI / 2) / kZoneToolDegToRad, 0, 3) + deg);
  bFeedback.AddEmptyRow();
  bFeedback.AddRow("[CTRL]", T("TooltipRoundToX", {"1", deg}));
  bFeedback.AddRow("[SHIFT]", T("TooltipRoundToX", {"5", deg}));
}

void TFieldsZoneTool::DrawTo(const TToolMouse& m, TToolFeedback& bFeedback) {
  TShdZone& z = *fEditedZone;
  bFeedback.Cursor = z.ZoneType == 1 ? crToolRectangle : crToolInsertPoint;
  TVector3f p{};
  if (z.Poly.empty() || !PickGroundPoint(m, p)) return;
  p.z = 0;
  if (z.ZoneType == 1) {
    if (z.Poly.size() == 1) {
      z.Poly[0] = p;
    } else if (z.Poly.size() == 4) {
      // The rectangle spans from its first corner towards the pointer, whichever way, at least 0.1 m each way, so
      // that it follows the pointer: held to -X and +Y of its first corner it could not be drawn east or south of
      // it. The resize keeps the side it was drawn on (ZoneToolSide), and exactly on the first corner it takes
      // -X and +Y as before.
      const TVector3f c0 = z.Poly[0];
      const double dx = p.x - c0.x, dy = p.y - c0.y;
      // For a first corner at (10, 10) and a pointer at (13, 9.98), x2 is 13 and y2 is 9.9: the
      // small step south is widened to 0.1.
      const float x2 = static_cast<float>(c0.x + ZoneToolSide(dx, -1.0) * std::max(std::fabs(dx), kZoneToolMinSize));
      const float y2 = static_cast<float>(c0.y + ZoneToolSide(dy, 1.0) * std::max(std::fabs(dy), kZoneToolMinSize));
      z.Poly[2] = {x2, y2, p.z};
      // Corner 1 shares its x with corner 0 and corner 3 its y, an order that DragCorner and
      // Rotate count on.
      z.Poly[1] = {c0.x, y2, 0};
      z.Poly[3] = {x2, c0.y, 0};
    }
  } else {
    z.Poly.back() = p;
    // With the button held, type 2 sets a corner whenever the pointer is over 20 pixels from the
    // last one. Measured on the screen, the corners lie closer on the ground when the view is
    // zoomed in.
    if (z.ZoneType == 2 && z.Poly.size() > 1 && (m.Shift & ssLeft)) {
      const TVector3f a = ToolScreenOf(*fCamera, z.Poly[z.Poly.size() - 1]);
      const TVector3f b = ToolScreenOf(*fCamera, z.Poly[z.Poly.size() - 2]);
      if (std::hypot(a.x - b.x, a.y - b.y) > 20) z.Poly.push_back(z.Poly.back());
    }
  }
  z.StructureChanged();
}

void TFieldsZoneTool::Hover(const TToolMouse& m, bool& bHandled, TToolFeedback& bFeedback) {
  TShdZone& z = *fEditedZone;
  const int h = HandleAt(m.X, m.Y);
  if (h >= 0) {
    const int corner = HandleCorners()[static_cast<size_t>(h)];
    bFeedback.Cursor = crToolMove;
    bHandled = true;
    bFeedback.ClearTooltip();
    if (z.ZoneType != 1) {
      bFeedback.AddRow(ToolCapText("TooltipLeftClick"), T("TooltipMovePoint"));
      bFeedback.AddRow(ToolCapText("TooltipRightClick"), T("TooltipDeletePoint"));
    } else if (corner != 0) {
      bFeedback.AddRow(ToolCapText("TooltipLeftClick"), T("TooltipZoneResize"));
      bFeedback.AddRow(ToolCapText("TooltipRightClick"), T("TooltipZoneRotate"));
    } else {
      bFeedback.AddRow(ToolCapText("TooltipLeftClick"), T("TooltipZoneMove"));
    }
    bFeedback.AddRow("", ToolCoordRow(z.Poly[static_cast<size_t>(corner)], true));
    return;
  }
  // A rectangle must keep its four corners, so it is offered no insertion.
  if (z.ZoneType == 1 || z.Poly.empty()) return;
  std::vector<TVector3f> screen;
  for (const TVector3f& v : z.Poly) screen.push_back(ToolScreenOf(*fCamera, v));
  const TToolEdgeInsertion ins =
      ToolFindEdgeInsertion(screen, z.Poly, static_cast<int>(z.Poly.size()) - 1, m.X, m.Y);
  if (ins.Pos < 0) return;
  fNewVertex = ins.Vertex;
  fNewVertexPos = ins.Pos;
  bHandled = true;
  ToolOfferInsertion(bFeedback, fNewVertex);
}

void TFieldsZoneTool::OnMouseMove(const TToolMouse& m, bool& bHandled, TToolFeedback& bFeedback) {
  fNewVertexPos = -1;
  fNewVertex = {};
  if (fEditedZone == nullptr) return;
  // The turn holds for the whole handler, so that ZoneFramePoint, RowAt and the two previews all
  // work along a tracking zone's rows.
  const TZoneTrackingAzimuth azimuth(fEditedZone, SgnLat());
  if (fDraggingRow) {
    bFeedback.Cursor = crToolMove;
    TVector3f h{};
    if (ToolGroundHit(*fCamera, m.X, m.Y, 0, h)) {
      // Along the row only.
      const double a = SgnLat() * fEditedZone->Azimut;
      // The move is turned into the zone's frame, stripped to its x and turned back: at azimuth 0
      // a move of (3, 2) slides the row by (3, 0).
      TVector3f d = h - fRowStartDragVertex;
      RotateVertexAroundZ(d, -a * kZoneToolDegToRad);
      d.y = d.z = 0;
      RotateVertexAroundZ(d, a * kZoneToolDegToRad);
      fRowMoveVector = d;
      PreviewRowSlide();
    }
  } else if (fDraggingPoint)
    DragCorner(m, bFeedback);
  else if (fRotating)
    Rotate(m, bFeedback);
  else if (fDrawing)
    DrawTo(m, bFeedback);
  else if (fSubTool == TFieldZoneTool::fztNone)
    Hover(m, bHandled, bFeedback);
  else if (fSubTool == TFieldZoneTool::fztSlideRow) {
    TVector3f p{};
    fRowBand.clear();
    fSelectedRow = ZoneFramePoint(m, p) ? RowAt(p) : -1;
    if (fSelectedRow >= 0) {
      // The row's band, far beyond the zone on both sides, turned from the zone's frame into the scene.
      const double y = fEditedZone->Row(fSelectedRow)->XY[1], pitch = fEditedZone->Pitch;
      fRowBand = {{10000, float(y), 0}, {-10000, float(y), 0}, {-10000, float(y + pitch), 0}, {10000, float(y + pitch), 0}};
      RotateVerticesAroundZ(fRowBand, SgnLat() * fEditedZone->Azimut * kZoneToolDegToRad);
      bFeedback.Cursor = crToolMove;
      bFeedback.ClearTooltip();
      bFeedback.AddRow(ToolCapText("TooltipLeftClick"), T("ZoneSlideRowDetails"));
      bHandled = true;
    }
  } else if (fSubTool == TFieldZoneTool::fztAddTable) {
    ClearPreview();
    if (ZoneTableAt(m) != nullptr) {
      bFeedback.Cursor = crToolDeleteTable;
      bFeedback.ClearTooltip();
      bFeedback.AddRow(ToolCapText("TooltipRightClick"), T("TooltipDeleteTable"));
      bHandled = true;
    } else {
      PreviewTable(m);
      TVector3f p{};
      if (fNewTable != nullptr) {
        bFeedback.Cursor = crToolRectangle;
        bFeedback.ClearTooltip();
        bFeedback.AddRow(ToolCapText("TooltipLeftClick"), T("TooltipInsertTable"));
        bHandled = true;
      } else if (!fEditedZone->FilledWithAutoLength && ZoneFramePoint(m, p) && RowAt(p) >= 0) {
        // On a row whose column is taken (between its tables): the row is the tool's, nothing to do there.
        bFeedback.Cursor = crToolDefault;
        bHandled = true;
      }
    }
  }
  // A drag or a drawing keeps the pointer even on a move that misses the ground.
  bHandled = bHandled || fDrawing || fDraggingPoint || fRotating || fDraggingRow || fNewVertexPos >= 0;
}

void TFieldsZoneTool::BuildOverlay(std::vector<TToolOverlayShape>& bShapes) const {
  // Each zone's title at its centre, so that the user sees which zone is which (and a title as it is typed).
  for (const TGLFieldsZone* n : ZoneNodes()) {
    TToolOverlayShape label;
    label.Text = n->LabelText();
    float x = 0, y = 0;
    if (label.Text.empty() || fCamera == nullptr || !n->LabelPosition(*fCamera, x, y)) continue;
    label.Points = {{x, y, 0}};
    // Opaque in the node's hue: the zone being edited is the selected one, and its title must show as it is typed
    // (the node's alpha 0 for a selected zone would hide it).
    const TVector4f c = n->LabelColor();
    label.Outline = {c.x, c.y, c.z, 1};
    label.FontSize = n->LabelFontSize();
    bShapes.push_back(std::move(label));
  }
  if (fEditedZone != nullptr && fNewVertexPos >= 0)
    bShapes.push_back(ToolHandleShape(ToolScreenOf(*fCamera, fNewVertex), 10, {1, 0, 0, 1}));
}

std::vector<TVector3f> TFieldsZoneTool::RowBand() const {
  // fRowBand keeps its last corners when another sub-tool is chosen; the test hides them then.
  return fEditedZone != nullptr && fSubTool == TFieldZoneTool::fztSlideRow ? fRowBand : std::vector<TVector3f>{};
}

void TFieldsZoneTool::CollectDrawLists(const TNodeRenderInfo& aInfo, std::vector<TNodeDrawList>& bLists) const {
  // The tool finds what lies under the pointer on the ground: a pick pass sees the scene's objects only.
  if (aInfo.Picking) return;
  if (fNewTableDrawer != nullptr) {
    TNodeDrawList l;
    fNewTableDrawer->BuildList(aInfo, l);
    if (!l.Batches.empty()) bLists.push_back(std::move(l));
  }
  const std::vector<TVector3f> band = RowBand();
  if (band.size() == 4) {
    TNodeDrawList l;
    TDrawBatch b;
    b.Primitive = TDrawPrimitive::dpTriangles;
    b.Blend = true;
    b.OnTop = true;
    const TVector4f blue{0, 0, 1, 0.1f};
    // Two triangles, 0 1 2 and 0 2 3, cover the four corners of the band.
    for (int i : {0, 1, 2, 0, 2, 3}) b.Data.push_back({blue, {0, 0, 1}, band[static_cast<size_t>(i)]});
    l.Batches.push_back(std::move(b));
    bLists.push_back(std::move(l));
  }
  for (const TGLFieldsZone* n : ZoneNodes()) {
    TNodeDrawList l;
    n->BuildList(aInfo, l);
    if (!l.Batches.empty()) bLists.push_back(std::move(l));
  }
}

void TFieldsZoneTool::OnMouseUp(const TToolMouse& /*aMouse*/, bool& bHandled, TToolFeedback& /*bFeedback*/) {
  if (fEditedZone == nullptr) return;
  // Read before any listener runs, since one may change or drop the edited zone.
  const bool mask = fEditedZone->IsMask;
  if (fDraggingPoint) {
    // The flag is cleared before the listeners are called, so the drag is already over for them.
    fDraggingPoint = false;
    bHandled = true;
    Notify(OnVertexMoved, *this);
    if (mask) SetupZones(0);
  }
  if (fRotating) {
    fRotating = false;
    bHandled = true;
    Notify(OnZoneRotated, *this);
    if (mask) SetupZones(0);
  }
  if (fDraggingRow) {
    {
      // The row is slid with the same turned azimuth as the moves that measured it.
      const TZoneTrackingAzimuth azimuth(fEditedZone, SgnLat());
      SlideRow();
    }
    // The listeners hear of it with the zone's own azimuth back: a snapshot of the zone must not keep the turn.
    fDraggingRow = false;
    fRowMoveVector = {};
    bHandled = true;
    Notify(OnRowMoved, *this);
  }
}

}  // namespace tarvik
