// Zones of tables: zones and masks made, emptied and removed, and a zone filled with rows of copies of its sample
// table (optionally turned into trackers), on integer millimetres in a frame turned so that the rows run along x.
#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/clipping.h"
#include "project/orientation/coll_plane.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "util/core/texts.h"

namespace tarvik {

namespace shd_scene_zones_detail {

constexpr double kZoneDeg = 0.01745329;
constexpr double kMm = 1000.0;
// The smallest step of the fill and the largest size it takes, m.
constexpr double kZoneMinStep = 0.001;
constexpr double kZoneMaxSize = 1.0e6;

ClipperLib::IntPoint TurnedMm(double x, double y, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {ClipperLib::cInt(std::llround((x * c - y * s) * kMm)), ClipperLib::cInt(std::llround((x * s + y * c) * kMm))};
}

TIntPath Rect(ClipperLib::cInt x1, ClipperLib::cInt y1, ClipperLib::cInt x2, ClipperLib::cInt y2) {
  return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

bool InShape(const ClipperLib::IntPoint& p, const TIntPaths& shape) {
  for (const TIntPath& poly : shape)
    if (ClipperLib::PointInPolygon(p, poly) != 0) return true;
  return false;
}

}  // namespace shd_scene_zones_detail

TShdZone& TShdScene::AddZone(int aNum, bool aMask) {
  auto& list = aMask ? ZonesMasks : Zones;
  int num = aNum;
  if (num == 0) {
    num = 1;
    for (const auto& z : list) num = std::max(num, z->Num + 1);
  }
  auto z = std::make_unique<TShdZone>(this, num);
  z->IsMask = aMask;
  z->Comment = std::string(aMask ? "Mask #" : "Zone #") + std::to_string(num);
  list.push_back(std::move(z));
  SetObjectEdited();
  SetModified(true);
  return *list.back();
}

void TShdScene::ClearZone(TShdZone* aZone) {
  if (aZone == nullptr) return;
  const TShdObjArray members = aZone->Objects();
  aZone->FreeRows();
  aZone->Clear();
  // Through the scene, so that its listeners (the 3D view) hear of each table and the factor tables are dropped.
  for (TShdObject* o : members) DeleteObject(o);
}

void TShdScene::DeleteZone(TShdZone* aZone) {
  for (auto* list : {&Zones, &ZonesMasks}) {
    auto it = std::find_if(list->begin(), list->end(), [aZone](const auto& z) { return z.get() == aZone; });
    if (it == list->end()) continue;
    list->erase(it);
    SetObjectEdited();
    SetModified(true);
    return;
  }
}

tErrorRec TShdScene::FillZone(TShdZone* aZone, const std::function<bool(double, const std::string&)>& aCancelled) {
  using namespace shd_scene_zones_detail;
  tErrorRec rec;
  if (aZone == nullptr) return rec;
  TShdZone& z = *aZone;
  if (!z.SampleField) z.SampleField = std::make_unique<TShdTableField>();
  const TShdTableField& sample = *z.SampleField;
  const double lt = sample.LongShed + sample.Cadre[0] + sample.Cadre[2];
  const double wt = sample.LargShed + sample.Cadre[1] + sample.Cadre[3];
  // The fill steps in whole millimetres: a pitch or a table under 1 mm would keep it on one band or one position
  // for ever, and a size beyond any site would overflow the millimetre coordinates.
  const auto inRange = [](double v, double lo) { return v >= lo && v <= kZoneMaxSize; };
  bool shapeInRange = true;
  for (const TVector3f& v : z.Poly) shapeInRange = shapeInRange && std::fabs(v.x) <= kZoneMaxSize && std::fabs(v.y) <= kZoneMaxSize;
  const char* bad = !inRange(z.Pitch, kZoneMinStep)                                   ? "Pitch"
                    : !inRange(lt, kZoneMinStep) || !inRange(wt, kZoneMinStep)         ? "Sample table"
                    : !inRange(z.TablesSpacing, 0.0)                                   ? "TablesSpacing"
                    : !shapeInRange                                                    ? "Poly"
                                                                                       : nullptr;
  if (bad != nullptr) {
    rec.SetError(efBTM_InvalidParameterValue, {}, bad);
    return rec;
  }
  ClearZone(aZone);
  z.FilledWithAutoLength = z.AutoLength;
  const double tilt = z.AutoTilt || z.IsTracking ? 0.0 : sample.DInclin;
  SetSimulParEdited();
  // Every table asks the ground for its height: look faces up by cell, not over the whole mesh, for the fill.
  BuildSpaceHashes({pvShdGround});
  const double s = SgnLatProjet();
  const double keptAzimut = z.Azimut;
  if (z.IsTracking) {
    double a = std::fmod(z.Azimut * kZoneDeg - s * 1.57079633, 2 * 3.14159265358979);
    if (a < 0) a += 2 * 3.14159265358979;
    z.Azimut = a / kZoneDeg;
  }
  std::vector<const TShdZone*> masks;
  for (const auto& m : ZonesMasks) masks.push_back(m.get());
  z.ApplyMasks(masks);
  // Into the rows' frame: the scene turned back by the tables' own azimuth (a table turns its length clockwise by
  // its azimuth), so that each row runs along the length of its tables.
  const double turn = s * z.Azimut * kZoneDeg;
  TIntPaths shape;
  for (const TVertexArray& poly : z.FinalShape) {
    TIntPath p;
    for (const TVector3f& v : poly) p.push_back(TurnedMm(v.x, v.y, turn));
    if (p.size() >= 3) shape.push_back(std::move(p));
  }
  bool cancelled = false;
  auto report = [&](double f) {
    if (aCancelled && aCancelled(f, T("FillingZone") + " ... (" + PercentStr(f * 100.0, 0, 0) + ")")) cancelled = true;
    return cancelled;
  };
  if (!shape.empty()) {
    const TRect64 box = PathsBounds(shape);
    const ClipperLib::cInt minX = box.Left, maxX = box.Right, minY = box.Top, maxY = box.Bottom;
    const ClipperLib::cInt ltMm = std::max<ClipperLib::cInt>(1, std::llround(lt * kMm));
    const ClipperLib::cInt d = std::max<ClipperLib::cInt>(1, std::llround(wt * std::cos(tilt) * kMm));
    for (ClipperLib::cInt y = minY; y < maxY && !cancelled;) {
      if (report(maxY > minY ? double(y - minY) / double(maxY - minY) : 1.0)) break;
      TShdZoneRow* row = nullptr;
      TIntPaths stretches;
      if (!ClipPaths(TClipOp::Intersection, {Rect(minX, y, maxX, y + 2)}, shape, stretches)) stretches.clear();
      for (const TIntPath& st : stretches) {
        if (cancelled || report(double(y - minY) / double(std::max<ClipperLib::cInt>(1, maxY - minY)))) break;
        ClipperLib::cInt left = st.front().X, right = st.front().X;
        for (const auto& p : st) left = std::min(left, p.X), right = std::max(right, p.X);
        std::vector<TShdTableField*> laid;
        double lastX = -1e300;
        if (right - left > ltMm) {
          while (right > left && !cancelled) {
            if (z.AutoLength && right - left <= ltMm) break;
            TIntPath r = z.AutoLength ? TIntPath{{right, y}, {left, y}, {left, y - d}, {right, y - d}}
                                      : TIntPath{{left, y}, {left + ltMm, y}, {left + ltMm, y - d}, {left, y - d}};
            TIntPaths inter;
            if (!ClipPaths(TClipOp::Intersection, {r}, shape, inter)) inter.clear();
            if (inter.empty()) {
              left += ltMm;
              if (report(double(y - minY) / double(std::max<ClipperLib::cInt>(1, maxY - minY)))) break;
              continue;
            }
            if (z.AutoLength && !(inter.size() == 1 && std::fabs(PathArea(inter[0]) - PathArea(r)) <= 1.0)) {
              // The first free part of the stretch: its left side at the first point under the top edge.
              ClipperLib::cInt nl = r[1].X, nr = r[0].X;
              bool any = false;
              for (const auto& p : inter)
                for (const auto& q : p)
                  if (q.Y < y && (!any || q.X < nl)) nl = q.X, any = true;
              bool anyRight = false;
              ClipperLib::cInt best = nr;
              for (const auto& p : inter)
                for (const auto& q : p)
                  if (q.Y < y && q.X > nl && (!anyRight || q.X < best)) best = q.X, anyRight = true;
              if (anyRight) nr = best;
              r = {{nr, y}, {nl, y}, {nl, y - d}, {nr, y - d}};
              if (nr - nl > ltMm && !ClipPaths(TClipOp::Intersection, {r}, shape, inter)) inter.clear();
            }
            const bool fits = !inter.empty() && std::fabs(PathArea(inter[0]) - PathArea(r)) <= 1.0;
            if (!fits) {
              if (InShape(r[0], shape) && InShape(r[3], shape)) lastX = double(left) / kMm;
              left += 100;
              if (report(double(y - minY) / double(std::max<ClipperLib::cInt>(1, maxY - minY)))) break;
              continue;
            }
            if (row == nullptr) {
              auto nrow = std::make_unique<TShdZoneRow>();
              nrow->XY[0] = double(r[0].X) / kMm + lt + z.TablesSpacing;
              nrow->XY[1] = double(y - d) / kMm;
              nrow->TablesSpacing = z.TablesSpacing;
              z.Rows.push_back(std::move(nrow));
              row = dynamic_cast<TShdZoneRow*>(z.Rows.back().get());
            }
            auto t = std::make_unique<TShdTableField>();
            t->CopyInst(sample);
            t->SetParentObj(this);
            t->Comment = T(z.IsTracking ? "Tracker" : "Table_Modules") + " #" +
                         std::to_string(z.Objects().size() + 1) + ", " + z.Comment;
            const ClipperLib::cInt rightSide = z.AutoLength ? r[0].X : left + ltMm;
            if (z.AutoLength) t->LongShed = double(r[0].X - r[1].X) / kMm - sample.Cadre[0] - sample.Cadre[2];
            t->DOrigine = {double(rightSide) / kMm, double(y) / kMm, 0.0};
            t->DAzimut = z.Azimut * kZoneDeg;
            t->DInclin = tilt;
            t->ConstruitObjet3D();
            lastX = t->DOrigine.X;
            const int no = ObjectsList.GetLastCreated() + 1;
            t->NoObjCreated = no;
            TShdTableField* placed = t.get();
            ObjectsList.Add(std::move(t));
            z.AddObject(no);
            if (row != nullptr) row->Columns[int32_t(row->Columns.size())] = no;
            laid.push_back(placed);
            // The next trial starts one spacing past this table's far end. A table spanning a free part ends at
            // that part's right side, which may lie further than its length from the trial's left.
            left += std::llround((placed->LongShed + sample.Cadre[0] + sample.Cadre[2] + z.TablesSpacing) * kMm);
            if (z.AutoLength) left = std::max(left, rightSide + std::llround(z.TablesSpacing * kMm));
            if (report(double(y - minY) / double(std::max<ClipperLib::cInt>(1, maxY - minY)))) break;
          }
        }
        if (!laid.empty()) {
          const double lastOrigin = laid.back()->DOrigine.X;
          if (!z.AutoLength && lastX > lastOrigin && (z.AlignModules == 1 || z.AlignModules == 2)) {
            const double shift = z.AlignModules == 2 ? (lastX - lastOrigin) / 2 : lastX - lastOrigin;
            for (TShdTableField* t : laid) t->DOrigine.X += shift;
            if (row != nullptr) row->XY[0] += shift;
          }
          std::vector<const TShdObject*> excluded(laid.begin(), laid.end());
          const double c = std::cos(-turn), sn = std::sin(-turn);
          for (TShdTableField* t : laid) {
            const double x = t->DOrigine.X, yy = t->DOrigine.Y;
            t->DOrigine.X = x * c - yy * sn;
            t->DOrigine.Y = x * sn + yy * c;
            t->ConstruitObjet3D();
            t->SetAutoAltitude(z.GroundMargin, aaaHighest, excluded);
            if (z.AutoTilt) t->SetAutoTilt(excluded);
          }
          // Each table in its place becomes a tracker turning about a tilted axis along its rows (the zone's
          // rows were turned to run along the axes).
          if (z.IsTracking)
            for (TShdTableField* t : laid) {
              auto tracker = std::make_unique<TShdTrackerField>(this);
              tracker->PlanSuiv->FieldType = ftTrackTiltedAxis;
              if (!z.AutoTilt) t->BaseSlope = 0;
              if (!tracker->BuildFromFixedPlane(*t, 1, false)) continue;
              tracker->ConstruitObjet3D();
              tracker->NoObjCreated = t->NoObjCreated;
              tracker->Comment = t->Comment;
              const int no = t->NoObjCreated;
              ObjectsList.DeleteObject(t);
              ObjectsList.Add(std::move(tracker));
              // Deleting the table took its number out of the zone: the tracker joins the zone under it.
              z.AddObject(no);
            }
        }
      }
      y += row != nullptr ? std::llround(z.Pitch * kMm) : 100;
    }
  }
  if (cancelled) {
    ClearZone(aZone);
  } else {
    SetSimulParEdited();
    SetModified(true);
  }
  DestroySpaceHashes({pvShdGround});
  z.Azimut = keptAzimut;
  return rec;
}

}  // namespace tarvik
