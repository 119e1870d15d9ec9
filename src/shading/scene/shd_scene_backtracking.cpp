// The trackers of the scene and the collector plane's backtracking: whether backtracking is possible with the
// scene's trackers, which tracker is the reference (chosen, by coverage or by spacing), its widths and pitch given to
// the plane, the trackers' average axis, the tracking position of all trackers and the table nearest to the centre of
// the fields.
#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/plane.h"
#include "project/orientation/coll_plane.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {

namespace {

// A tracker outside these kinds refuses backtracking for the whole scene in IsBacktrackingAllowed,
// whereas the searches for a reference tracker merely skip it.
bool ShdSceneBTKind(TFieldType k) {
  return k == ftUnlimTracking || k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis || k == ftTrackHorizAxis ||
         k == ftTrackSunShield || k == ftTrackFrameNS || k == ftTrackFrameEW;
}

void ShdSceneBTTakeParams(const TShdTrackerField& t, TPlanCapteurs& plane) {
  plane.Pitch = t.GetPitchForBT().R;
  plane.LargCapt = t.GetSensitiveWidthForBT();
  plane.LargBas = t.GetInactiveLeft();
  plane.LargHaut = t.GetInactiveRight();
}

}  // namespace

// Bit 0 of aOption carries the request, and without it the answer is false. A scene without
// trackers also answers false; objects that are not trackers have no say.
bool TShdScene::IsBacktrackingAllowed(int aOption) const {
  if ((aOption & 1) == 0) return false;
  bool any = false;
  for (const auto& o : ObjectsList.Items()) {
    const auto* t = dynamic_cast<const TShdTrackerField*>(o.get());
    if (t == nullptr) continue;
    any = true;
    const TFieldType k = t->FieldType();
    if (!ShdSceneBTKind(k)) return false;
    // Tilted axes with several tables pass only while the north-south pitch stays within 0.1
    // either way; a field of one table passes whatever its PitchNS.
    if (k == ftTrackTiltedAxis && t->NTablesInArray > 1 && std::fabs(t->PitchNS) > 0.1) return false;
  }
  return any;
}

// Keeps the tracker with the highest coverage among those with at least aNTablesMin tables, or
// null when none qualifies. Ratios of 0.4, 0.5 and 0.5 give the second tracker, since a tie
// doesn't replace the one held.
const TShdTrackerField* TShdScene::GetBackTrackingRefField(int aNTablesMin) const {
  const TShdTrackerField* best = nullptr;
  double bestGCR = 0.0;
  for (const auto& o : ObjectsList.Items()) {
    const auto* t = dynamic_cast<const TShdTrackerField*>(o.get());
    if (t == nullptr || !ShdSceneBTKind(t->FieldType()) || t->NTablesInArray < aNTablesMin) continue;
    const double g = t->GetGCRForBT();
    // An infinite ratio would beat every real one, hence the finite test.
    if (std::isfinite(g) && g > bestGCR) {
      bestGCR = g;
      best = t;
    }
  }
  return best;
}

// The answer tells where the geometry came from: 0 nothing usable and the plane untouched, 1 the
// field of highest coverage, 2 the spacing between fields, 3 the user's choice.
int TShdScene::SetBackTrackingParams(TPlanCapteurs& aPlanCapteurs) {
  if (!IsBacktrackingAllowed(1)) return 0;
  const int chosen = aPlanCapteurs.BTNoTrackers[1];
  // Zero leaves the plane's present widths and pitch as they are and still counts as a choice. A
  // negative number, or one that leads to no tracker, falls through to the automatic search.
  if (chosen == 0) return 3;
  if (chosen > 0)
    if (const auto* t = dynamic_cast<const TShdTrackerField*>(ObjectsList.ShdObjectByCreated(chosen))) {
      ShdSceneBTTakeParams(*t, aPlanCapteurs);
      return 3;
    }
  // Asking for two tables leaves scenes of single-table trackers to the pitch list below.
  if (const TShdTrackerField* t = GetBackTrackingRefField(2)) {
    ShdSceneBTTakeParams(*t, aPlanCapteurs);
    return 1;
  }
  const TShdTrackerField* kept = nullptr;
  double best = 0.0;
  for (const TPitchData& d : ObjectsList.PitchList(1)) {
    const auto* t = dynamic_cast<const TShdTrackerField*>(ObjectsList.Field(d.NoObject));
    if (t == nullptr || !ShdSceneBTKind(t->FieldType())) continue;
    const double p = EntryPitch(d);
    // Written as a negation so that a NaN pitch is skipped too, along with those too small to
    // divide by.
    if (!(p > 0.001)) continue;
    // A table 2 wide gives 0.4 at a pitch of 5 and 0.5 at a pitch of 4, so the tighter spacing
    // wins.
    const double r = t->GetTableWidthForBT() / p;
    if (r > best) {
      best = r;
      kept = t;
    }
  }
  if (kept == nullptr) return 0;
  ShdSceneBTTakeParams(*kept, aPlanCapteurs);
  return 2;
}

// Finds the smallest pitch over width, without filtering on the tracker's kind; null when no
// listed tracker has a usable width. VerifTrackingParams compares the tracker found with its
// spacing limits.
const TShdTrackerField* TShdScene::BackTracking_WorstPitch_Width() const {
  // The pitch lists are a cache of the list: reading them changes nothing the scene stores.
  auto& list = const_cast<TShdObjectList&>(ObjectsList);
  const TShdTrackerField* kept = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (const TPitchData& d : list.PitchList(1)) {
    const auto* t = dynamic_cast<const TShdTrackerField*>(list.Field(d.NoObject));
    if (t == nullptr) continue;
    const double w = t->GetTableWidthForBT();
    if (!(w > 0.001)) continue;
    // A rear pitch under 0.001 counts as absent. Rear 6 and front 5 with a width of 2 give a ratio
    // of 2.5.
    const double p = d.PitchRear < 0.001 ? d.PitchFront : std::min(d.PitchRear, d.PitchFront);
    const double r = p / w;
    if (r < best) {
      best = r;
      kept = t;
    }
  }
  return kept;
}

// True only when trackers differ in a way an average can absorb: identical trackers need none, and
// one without a plane or of another kind rules it out.
bool TShdScene::IsTiltedAxisAverage() const {
  const TShdTrackerField* ref = nullptr;
  bool allSame = true;
  for (const auto& o : ObjectsList.Items()) {
    const auto* t = dynamic_cast<const TShdTrackerField*>(o.get());
    if (t == nullptr) continue;
    const TFieldType k = t->FieldType();
    if ((k != ftTrackHorizNSAxis && k != ftTrackTiltedAxis) || !t->PlanSuiv) return false;
    if (ref == nullptr) ref = t;
    const uint32_t d = ref->PlanSuiv->IsEqual(*t->PlanSuiv);
    allSame = allSame && d == 0 && ref->DAzimut == t->DAzimut && ref->DInclin == t->DInclin;
    // These two differences end the search with false, while the others only clear allSame.
    if ((d & (1u << 6)) != 0 || std::fabs(ref->PlanSuiv->CentralGap - t->PlanSuiv->CentralGap) > 0.001) return false;
  }
  return ref != nullptr && !allSame;
}

// The tilt comes from each tracker's plane and horizontal axes are not counted, while
// GetAverageAzim reads the field's own azimuth and counts both kinds. Both give 0 when nothing
// qualifies.
double TShdScene::GetAverageTilt() const {
  double sum = 0.0;
  int n = 0;
  for (const auto& o : ObjectsList.Items())
    if (const auto* t = dynamic_cast<const TShdTrackerField*>(o.get()); t != nullptr && t->PlanSuiv)
      if (t->FieldType() == ftTrackTiltedAxis) {
        sum += t->PlanSuiv->InclAxe;
        ++n;
      }
  return n > 0 ? sum / n : 0.0;
}

double TShdScene::GetAverageAzim() const {
  double sum = 0.0;
  int n = 0;
  for (const auto& o : ObjectsList.Items())
    if (const auto* t = dynamic_cast<const TShdTrackerField*>(o.get()))
      if (t->FieldType() == ftTrackHorizNSAxis || t->FieldType() == ftTrackTiltedAxis) {
        sum += t->DAzimut;
        ++n;
      }
  return n > 0 ? sum / n : 0.0;
}

// Const covers the list only: the trackers behind its pointers do turn.
void TShdScene::SetPlanSuiv(double aPhi, double aTheta) {
  for (const auto& o : ObjectsList.Items())
    if (auto* t = dynamic_cast<TShdTrackerField*>(o.get())) t->SetPlanSuiv(aPhi, aTheta);
}

// VerifFieldsDistances calls this before measuring, so that its distances don't depend on the last
// SetPlanSuiv.
void TShdScene::RAZTracking() {
  for (const auto& o : ObjectsList.Items())
    if (auto* t = dynamic_cast<TShdTrackerField*>(o.get())) t->RAZOrientation();
}

bool TShdScene::CleanPlanSuivAzimuts() {
  bool changed = false;
  for (const auto& o : ObjectsList.Items()) {
    auto* t = dynamic_cast<TShdTrackerField*>(o.get());
    if (t == nullptr || !t->PlanSuiv) continue;
    TPlanCapteurs& p = *t->PlanSuiv;
    if (p.FieldType != ftTrackHorizNSAxis && p.FieldType != ftTrackTiltedAxis) continue;
    if (std::fabs(p.InclAxe) <= 1e-8 && std::fabs(p.AzimAxe) <= 1e-8) continue;
    t->DInclin = p.InclAxe;
    // The azimuth adds up, 0.10 in the field and 0.05 in the plane giving 0.15, while the tilt is
    // replaced.
    t->DAzimut += p.AzimAxe;
    // Clearing the plane's angles keeps a second call from adding them again.
    p.InclAxe = p.AzimAxe = p.AzimShdObject = 0.0;
    changed = true;
  }
  return changed;
}

// The result is left in ChampsEnvelope; the returned value is 0 on both paths. An empty list keeps
// the previous envelope.
double TShdScene::GetChampsEnvelope() {
  if (ObjectsList.Count() == 0) return 0.0;
  ChampsEnvelope = TOctoR::Create();
  for (const auto& o : ObjectsList.Items())
    if (dynamic_cast<const TShdField*>(o.get()) != nullptr && ((o->Calcul >> kShdAbsAzimuthBit) & 1u) != 0)
      for (const auto& v : o->VerticesAbsolute()) ChampsEnvelope.SetEnveloppeXY(v.x, v.y);
  return 0.0;
}

// Returns the tracker's position in the list counted from 1, and its table through bNo3DSubField;
// both stay 1 when no tracker is found.
int TShdScene::GetCenterTable(int& bNo3DSubField) {
  TPoint2D c{0.0, 0.0};
  if (ObjectsList.Count() > 0) {
    GetChampsEnvelope();
    ChampsEnvelope.CentreXY(c);
  }
  // The shift settles ties towards lower y: with the centre at 0, tables straight above and below
  // at 4 and -4 lie 4.5 and 3.5 away.
  c.Y -= 0.5;
  int result = 1, table = 1;
  const auto& items = ObjectsList.Items();
  for (int pass = 1; pass <= 2 && !items.empty(); ++pass) {
    double bestD = 1.79e308;
    for (size_t i = 0; i < items.size(); ++i) {
      auto* t = dynamic_cast<TShdTrackerField*>(items[i].get());
      if (t == nullptr) continue;
      t->SetAbsoluteVertices();
      for (int k = 1; k <= t->NTablesInArray; ++k) {
        // The first pass skips the end tables, so a field of five offers tables 2 to 4 and a field
        // of two offers none.
        if (pass == 1 && (k == 1 || k == t->NTablesInArray)) continue;
        const TVector3f a = t->GetTableCoord(k, 9), b = t->GetTableCoord(k, 10);
        const TPoint2D m{0.5 * (double(a.x) + double(b.x)), 0.5 * (double(a.y) + double(b.y))};
        const double d = c.Distance(m);
        if (d < bestD) {
          bestD = d;
          result = int(i) + 1;
          table = k;
        }
      }
    }
    // The first pass can only pick table 2 or higher, so a table still at 1 means it found nothing
    // and the second pass must try them all.
    if (pass == 1 && table > 1) break;
  }
  bNo3DSubField = table;
  return result;
}

// VerifTrackingParams calls this with false right after SetBackTrackingParams, whose geometry must
// already be in the variant's plane to reach the trackers.
void TShdScene::EnIncid_Transferto_PlanSuiv(bool aUpDateFromEnIncid) {
  const TPlanCapteurs* variantPlane = EnIncid_PlanCapteurs();
  for (const auto& o : ObjectsList.Items()) {
    auto* t = dynamic_cast<TShdTrackerField*>(o.get());
    if (t == nullptr) continue;
    t->BackTracking_TransferTo_PlanSuiv(variantPlane, aUpDateFromEnIncid);
    // The axis may have turned: the tracker's shape follows it.
    if (aUpDateFromEnIncid && variantPlane != nullptr) t->ConstruitObjet3D();
  }
}

}  // namespace tarvik
