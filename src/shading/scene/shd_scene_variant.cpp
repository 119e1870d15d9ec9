// The scene as its variant sees it: its counts and areas, the simulation's modes, the links to the variant's
// collector plane, and the scene-wide edits of tilt, azimuth, pitch, ground cover ratio, width and length.
#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "project/orientation/coll_plane.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "util/math/statistics.h"

namespace tarvik {

namespace shd_scene_variant_detail {

// Tolerance within which a width or a length counts as unchanged, metres.
constexpr double kSizeTolerance = 0.03;

// Trackers whose axis runs along the table's width: their width across the axis is the table's length.
bool TrackerAxisAlongWidth(TFieldType k) { return k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis || k == ftTrackFrameEW; }

bool TiltableKind(tObjPVType k) {
  return k == pvShdArrayTable || k == pvShdArrayRect || k == pvShdArrayPoly || k == pvShdArrayShed ||
         k == pvShdArraySunShield || k == pvShdArrayDome;
}

// The first error of the fields, unless one was set: a set parameter is the answer as soon as one field took it.
void CombineFieldRecord(tErrorRec& bResult, const tErrorRec& aField) {
  if (bResult.ErrCode == eiBTM_ParameterWasSet) return;
  if (aField.ErrCode == eiBTM_ParameterWasSet || bResult.IsEmpty() || aField.GetSeverity() > bResult.GetSeverity())
    bResult = aField;
}

}  // namespace shd_scene_variant_detail

TVCalcul* TShdScene::VCalcul() const {
  TObjPV* parent = GetParentObj();
  if (parent == nullptr) return nullptr;
  // A partial scene belongs to a scene, which knows the variant; a partial scene made right in a variant has it too.
  if ((Calcul >> shd_scene_bits::kPartialScene) & 1u)
    if (const auto* scene = dynamic_cast<const TShdScene*>(parent); scene != nullptr && scene != this)
      return scene->VCalcul();
  return dynamic_cast<TVCalcul*>(parent);
}

TPlanCapteurs* TShdScene::EnIncid_PlanCapteurs() const {
  TVCalcul* v = VCalcul();
  return v != nullptr ? v->GetPlanCapteurs() : nullptr;
}

// The variant's layout, site, array and system serve only the scene it owns directly: a partial scene answers none.
TModuleLayout* TShdScene::ModuleLayout() const {
  TVCalcul* v = dynamic_cast<TVCalcul*>(GetParentObj());
  return v != nullptr ? v->ModuleLayout.get() : nullptr;
}

const TGeoSite* TShdScene::SiteSimul() const {
  const TVCalcul* v = dynamic_cast<const TVCalcul*>(GetParentObj());
  return v != nullptr ? v->SiteSimul.get() : nullptr;
}

TMainArray* TShdScene::MainArray() const {
  TVCalcul* v = dynamic_cast<TVCalcul*>(GetParentObj());
  return v != nullptr ? v->GetMainArray() : nullptr;
}

TShdScene* ShdScenePar(const TShdObject& aObj) { return dynamic_cast<TShdScene*>(aObj.GetParentObj()); }

TShdObjectList* ObjectsListPar(const TShdObject& aObj) {
  TShdScene* s = ShdScenePar(aObj);
  return s != nullptr ? &s->ObjectsList : nullptr;
}

TMainArray* MainArray(const TShdObject& aObj) {
  const TShdScene* s = ShdScenePar(aObj);
  return s != nullptr ? s->MainArray() : nullptr;
}

TShdFieldArray Fields(const TShdObject& aObj) {
  TShdObjectList* l = ObjectsListPar(aObj);
  return l != nullptr ? l->Fields() : TShdFieldArray{};
}

tSystemType TShdScene::SystemType() const {
  const TVCalcul* v = dynamic_cast<const TVCalcul*>(GetParentObj());
  return v != nullptr ? v->GetSystemType() : stNone;
}

int TShdScene::NTables() const {
  int n = 0;
  for (const auto& o : ObjectsList.Items())
    if (const auto* f = dynamic_cast<const TShdField*>(o.get())) n += std::max<int>(1, f->NTablesInArray);
  return n;
}

int TShdScene::NTrackerTables() const {
  int n = 0;
  for (const auto& o : ObjectsList.Items())
    if (o->ObjPVType == pvShdArrayTracking)
      if (const auto* f = dynamic_cast<const TShdField*>(o.get())) n += std::max<int>(1, f->NTablesInArray);
  return n;
}

bool TShdScene::FirstIsTracker() const {
  const auto& items = ObjectsList.Items();
  return !items.empty() && items.front()->ObjPVType == pvShdArrayTracking;
}

double TShdScene::SurfActive(int aNoOrient, bool aPartial) const {
  if (aNoOrient < 0 || aNoOrient > 8) return 0.0;
  // A computed entry (the faces' areas, or an earlier answer) is the answer whatever aPartial asks, 0 m2 included;
  // otherwise the fields' own sizes (the active fields alone with aPartial), a negative size counting for nothing,
  // kept for the next call unless restricted to the active fields.
  double& cached = SurfActiveCalc[size_t(aNoOrient)];
  if (cached >= 0.0) return cached;
  double a = 0.0;
  for (const auto& o : ObjectsList.Items())
    if (const auto* f = dynamic_cast<const TShdField*>(o.get());
        f != nullptr && (!aPartial || f->IsActiveField()) && (aNoOrient == 0 || f->GetNoOrientShd() == aNoOrient))
      a += std::max(f->SurfActive(), 0.0);
  if (!aPartial) cached = a;
  return a;
}

double TShdScene::PartialSurfActive() const {
  double a = 0.0;
  for (const auto& o : ObjectsList.Items())
    if (const auto* f = dynamic_cast<const TShdField*>(o.get()); f != nullptr && f->IsPartialField())
      a += f->SurfActive();
  return a;
}

double TShdScene::OrientTilt(int noOrient) const {
  return noOrient >= 1 && noOrient <= std::min(NOrient_Shd, 8) ? OrientTiltMean[size_t(noOrient)] : 0.0;
}

double TShdScene::OrientAzim(int noOrient) const {
  return noOrient >= 1 && noOrient <= std::min(NOrient_Shd, 8) ? OrientAzimMean[size_t(noOrient)] : 0.0;
}

namespace {
TSceneFieldFacts FactsOf(const TShdField& f) {
  TSceneFieldFacts x;
  x.Kind = f.ObjPVType;
  x.SurfActive = f.SurfActive();
  x.NTablesInArray = f.NTablesInArray;
  x.Tilt = f.PlaneTilt();
  x.Azimuth = f.PlaneAzim();
  x.OriginX = f.DOrigine.X;
  x.OriginY = f.DOrigine.Y;
  x.OriginZ = f.DOrigine.Z;
  x.DInclin = f.DInclin;
  if (const auto* t = dynamic_cast<const TShdTableField*>(&f)) {
    x.TableBased = true;
    x.LongShed = t->LongShed;
    x.LargShed = t->LargShed;
    x.Cadre = t->Cadre;
  }
  if (const auto* s = dynamic_cast<const TShdShedField*>(&f)) {
    x.RowBased = true;
    x.PitchNS = s->PitchNS;
    x.PitchEW = s->PitchEW;
    x.PitchSlope = s->PitchSlope;
    x.AngProfilLim = s->AngProfilLim();
  }
  if (const TPlanCapteurs* p = f.TrackingPlane()) {
    x.TrackKind = p->FieldType;
    x.Backtracking = p->IsBacktracking();
  }
  return x;
}
}  // namespace

std::vector<TSceneFieldFacts> TShdScene::FieldFacts() const {
  std::vector<TSceneFieldFacts> out;
  for (const auto& o : ObjectsList.Items())
    if (const auto* f = dynamic_cast<const TShdField*>(o.get())) out.push_back(FactsOf(*f));
  return out;
}

TSceneFieldFacts TShdScene::ObjectFacts(int aNo) const {
  const auto& items = ObjectsList.Items();
  if (aNo < 1 || aNo > static_cast<int>(items.size())) return {};
  const TShdObject& o = *items[size_t(aNo - 1)];
  if (const auto* f = dynamic_cast<const TShdField*>(&o)) return FactsOf(*f);
  TSceneFieldFacts x;
  x.Kind = o.ObjPVType;
  return x;
}

bool TShdScene::SimulUses(TSceneShading aShading) const {
  switch (aShading) {
    case TSceneShading::Linear: return (SimulShadings & ShadingsModeBit(foLinear)) != 0;
    case TSceneShading::Modules: return (SimulShadings & ShadingsModeBit(foModules)) != 0;
    case TSceneShading::ModLayout: return (SimulShadings & ShadingsModeBit(foModLayout)) != 0;
    case TSceneShading::Thin: return (SimulShadings & ShadingsModeBit(foThinObject)) != 0;
  }
  return false;
}

void TShdScene::SetSimulShadings(bool aLinear, bool aModules) {
  SimulShadings = 0;
  if (!aLinear) return;
  SimulShadings = ShadingsModeBit(foLinear);
  if (aModules) {
    SimulShadings |= ShadingsModeBit(foModules);
    if (HasThinObjects()) SimulShadings |= ShadingsModeBit(foThinObject);
  }
}

bool TShdScene::HasLinearTable(int noOrient) const {
  return noOrient >= 1 && noOrient <= 8 && TableOmbrLin[size_t(noOrient)] != nullptr;
}

double TShdScene::LinearLossTab(int noOrient, double hSolR, double azSolR) const {
  if (!HasLinearTable(noOrient)) return 0.0;
  return FacteurOmbrageTab(foLinear, noOrient, noOrient, hSolR, azSolR);
}

tErrorRec TShdScene::ConstruitScene(int aOption, const TShdTablesRun& run) {
  using namespace shd_scene_bits;
  tErrorRec rec;
  // A changed number of rows leaves tables made for the old rows: they go, with the masks, whatever is asked. The
  // flag is then cleared, else every later build would drop the tables the run has just computed.
  if (((Calcul >> kRebuild) & 1u) != 0) {
    RAZTablesOmbrage(true);
    Calcul &= ~(1u << kRebuild);
  }
  if ((aOption & 1) != 0) {
    for (const auto& o : ObjectsList.Items()) o->ConstruitObjet3D();
    FindOrientInFields(false);
    CalculateSurfActive();
  }
  RAZModifBit(kModifSignifObjects);
  if ((aOption & 2) != 0 && UsesFOCalculOptimiz_1stLevel()) SetSignificantObjects(0, nullptr);
  // The tables of the simulation's modes; a computation always makes the linear ones. Tables still valid for those
  // modes are kept: each run would otherwise spend minutes on the same figures. The threaded computation runs on
  // one thread when the user's preference forbids several, and makes every kind at once, so that a later change
  // of the modes finds its tables.
  const TShadingsMode kinds = TShadingsMode(SimulShadings | ShadingsModeBit(foLinear));
  if ((aOption & 4) != 0 && NFields() > 0 && !CheckTablesOmbrage(kinds, false) && !CalculTablesOmbrageMultiThread(kShdTableKinds, run))
    rec.SetError(ewSHD_TableNotComputed);
  // The owning variant's check of its shading settings, the worse finding kept.
  if ((aOption & 16) != 0)
    if (auto* variant = dynamic_cast<TVCalcul*>(GetParentObj()))
      rec.CombineError(variant->VerifShadings(tErrOptions{eoDistFields}, ecNone));
  return rec;
}

// ---- Scene-wide edits ----

bool TShdScene::SetFieldsTilt(double aTilt) {
  using namespace shd_scene_variant_detail;
  if (!std::isfinite(aTilt)) return false;
  bool any = false;
  for (const auto& o : ObjectsList.Items()) {
    if (!TiltableKind(o->ObjPVType)) continue;
    any = true;
    o->DInclin = aTilt;
    o->ConstruitObjet3D();
  }
  if (!any) return false;
  FindOrientInFields(true);
  CalculateSurfActive();
  RAZTablesOmbrage(true);
  return true;
}

bool TShdScene::SetSceneAzimuth(double aAzimuth) {
  const auto& items = ObjectsList.Items();
  const TShdObject* first = nullptr;
  for (const auto& o : items)
    if (dynamic_cast<const TShdField*>(o.get()) != nullptr) {
      first = o.get();
      break;
    }
  if (first == nullptr || !std::isfinite(aAzimuth)) return false;
  const double d = aAzimuth - first->DAzimut;
  if (std::fabs(d) <= 0.001745329) return false;
  // The whole scene turns about the vertical through its origin, obstacles with the fields.
  const double c = std::cos(d), s = std::sin(d);
  for (const auto& o : items) {
    const double x = o->DOrigine.X, y = o->DOrigine.Y;
    o->DOrigine.X = x * c + y * s;
    o->DOrigine.Y = -x * s + y * c;
    o->DAzimut += d;
    o->StructureChanged();
  }
  FindOrientInFields(true);
  RAZTablesOmbrage(true);
  return true;
}

tErrorRec TShdScene::SetFieldsPitch(double aPitch) {
  using namespace shd_scene_variant_detail;
  tErrorRec rec;
  if (!(aPitch > 0.0) || !std::isfinite(aPitch)) {
    rec.SetError(efBTM_InvalidParameterValue, {}, "Pitch");
    return rec;
  }
  // Every field answers for its own kind (those without rows answer that the pitch means nothing to them); the
  // rows that took it are rebuilt at once, as the tables computed next are made on their shapes.
  for (TShdField* f : ObjectsList.Fields()) {
    if (f == nullptr) continue;
    const tErrorRec r = f->SetPitch(aPitch);
    if (r.ErrCode == eiBTM_ParameterWasSet) f->ConstruitObjet3D();
    CombineFieldRecord(rec, r);
  }
  if (rec.IsEmpty()) rec.SetError(ewBTM_NonPertinentParameter, {}, "Pitch");
  if (rec.ErrCode == eiBTM_ParameterWasSet) {
    SetSimulParEdited();
    RAZTablesOmbrage(true);
  }
  return rec;
}

bool TShdScene::SetFieldsGCR(double aGCR) {
  // A ratio of 0 (or not a number) would make every pitch endless.
  if (!(aGCR > 1e-9) || !std::isfinite(aGCR)) return false;
  const double g = aGCR / 100.0;
  bool any = false;
  for (const auto& o : ObjectsList.Items()) {
    auto* s = dynamic_cast<TShdShedField*>(o.get());
    if (s == nullptr) continue;
    if (o->ObjPVType == pvShdArrayShed || o->ObjPVType == pvShdArrayDome) {
      s->PitchNS = s->LargShed / g;
    } else if (o->ObjPVType == pvShdArrayTracking) {
      // Trackers by their kind: the spacing across their rows takes the table's width across the axis over the
      // ratio; a vertical or two-axis tracker keeps the direction of its spacing, which takes the length of its
      // table over the ratio (none to keep without any spacing).
      switch (s->FieldType()) {
        case ftTrackHorizNSAxis:
        case ftTrackTiltedAxis: s->PitchEW = s->LongShed / g; break;
        case ftTrackHorizAxis: s->PitchNS = s->LargShed / g; break;
        case ftTrackVertAxis:
        case ftTrackTwoAxis: {
          const double d = std::hypot(s->PitchNS, s->PitchEW);
          if (!(d > 1e-9)) continue;
          const double k = s->LongShed / d / g;
          s->PitchNS *= k;
          s->PitchEW *= k;
          break;
        }
        default: continue;
      }
    } else {
      continue;
    }
    any = true;
    s->ConstruitObjet3D();
  }
  if (!any) return false;
  SetSimulParEdited();
  RAZTablesOmbrage(true);
  return true;
}

tErrorRec TShdScene::SetFieldsWidth(double aWidth, bool aInactive) {
  using namespace shd_scene_variant_detail;
  tErrorRec rec;
  if (!(aWidth > 0.0) || !std::isfinite(aWidth)) {
    rec.SetError(efBTM_InvalidParameterValue, {}, "Width");
    return rec;
  }
  for (const auto& o : ObjectsList.Items()) {
    auto* t = dynamic_cast<TShdTableField*>(o.get());
    if (t == nullptr) continue;
    // A tracker's width runs across its axis, which lies along the table's width for some kinds: the tracker
    // sets it (its central gap kept) in whichever size that is, with the bands on the two sides of the axis.
    auto* tracker = dynamic_cast<TShdTrackerField*>(t);
    const bool acrossLength = tracker != nullptr && TrackerAxisAlongWidth(tracker->FieldType());
    // With the bands the width given is the table's whole width; the module area takes what the bands leave.
    const double bands = acrossLength ? t->Cadre[0] + t->Cadre[2] : t->Cadre[1] + t->Cadre[3];
    const double w = aInactive ? aWidth - bands : aWidth;
    tErrorRec r;
    if (!(w > 0.0)) {
      r.SetError(efBTM_InvalidParameterValue, {}, "Width");
    } else {
      r = t->SetSensitiveHeight(w, 1, kSizeTolerance);
      if (r.ErrCode == eiBTM_ParameterWasSet) t->ConstruitObjet3D();
    }
    CombineFieldRecord(rec, r);
  }
  if (rec.IsEmpty()) rec.SetError(ewBTM_NonPertinentParameter, {}, "Width");
  if (rec.ErrCode == eiBTM_ParameterWasSet) {
    SetSimulParEdited();
    // The areas are measured on the rebuilt faces at once (not left to the fields' nominal sizes): the batch line
    // that set the size reads the scene's area next.
    CalculateSurfActive();
    RAZTablesOmbrage(true);
  }
  return rec;
}

tErrorRec TShdScene::SetFieldsLength(double aLength) {
  using namespace shd_scene_variant_detail;
  tErrorRec rec;
  if (!(aLength > 0.0) || !std::isfinite(aLength)) {
    rec.SetError(efBTM_InvalidParameterValue, {}, "Length");
    return rec;
  }
  for (const auto& o : ObjectsList.Items()) {
    auto* t = dynamic_cast<TShdTableField*>(o.get());
    if (t == nullptr) continue;
    tErrorRec r;
    // A tracker's length runs along its axis.
    r = t->SetSensitiveLength(aLength, 1, kSizeTolerance);
    if (r.ErrCode == eiBTM_ParameterWasSet) t->ConstruitObjet3D();
    CombineFieldRecord(rec, r);
  }
  if (rec.IsEmpty()) rec.SetError(ewBTM_NonPertinentParameter, {}, "Length");
  if (rec.ErrCode == eiBTM_ParameterWasSet) {
    SetSimulParEdited();
    // The areas are measured on the rebuilt faces at once (not left to the fields' nominal sizes): the batch line
    // that set the size reads the scene's area next.
    CalculateSurfActive();
    RAZTablesOmbrage(true);
  }
  return rec;
}

void TShdScene::SetFieldsLimitAngle(double aLimitAngle) {
  bool any = false;
  for (const auto& o : ObjectsList.Items()) {
    auto* s = dynamic_cast<TShdShedField*>(o.get());
    if (s == nullptr || (o->ObjPVType != pvShdArrayShed && o->ObjPVType != pvShdArrayDome)) continue;
    const double p = s->Pitch_AngPrfLim(aLimitAngle);
    // A pitch the field refuses (below its width) leaves it as it was.
    if (p > 0.0 && s->SetPitch(p).ErrCode == eiBTM_ParameterWasSet) {
      s->ConstruitObjet3D();
      any = true;
    }
  }
  if (any) RAZTablesOmbrage(true);
}

tErrorRec TShdScene::SetFieldsTiltKeepLimitAngle(double aTilt) {
  tErrorRec rec;
  for (const auto& o : ObjectsList.Items()) {
    auto* s = dynamic_cast<TShdShedField*>(o.get());
    if (s == nullptr || (o->ObjPVType != pvShdArrayShed && o->ObjPVType != pvShdArrayDome)) continue;
    if (aTilt - s->PitchSlope < 0.01745329) {
      std::string text = "Invalid tilt, < 1° ";
      if (s->PitchSlope != 0.0) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "over shed to shed Slope = %.1f°", s->PitchSlope / 0.01745329);
        text += buf;
      }
      rec = tErrorRec{};
      rec.SetError(efGEN_Error, {}, text);
      continue;
    }
    const double lim = s->AngProfilLim();
    s->DInclin = aTilt;
    s->ConstruitObjet3D();
    const double p = s->Pitch_AngPrfLim(lim);
    if (p > 0.0) s->SetPitch(p);
    s->ConstruitObjet3D();
    SetRebuildNeeded();
  }
  RAZTablesOmbrage(true);
  return rec;
}

// The plane is the caller's: the variant passes its own, the orientation dialogs the copy the user edits, so the
// scene never writes into a plane the user has not confirmed. With a plane always given the answer is 0 (1 would
// tell that there was none).
int TShdScene::Transfer_To_EnIncidente(TPlanCapteurs& bPlane) {
  FindOrientInFields(false);
  RecomputeOrientations(false);
  // A scene of trackers only keeps one orientation (the tracking, where its tables live), so it is told by its
  // fields as well as by an empty orientation list: it must give the plane its tracking, not a fixed plane.
  const bool tracking = NOrient_Shd == 0 || IsTracking() == 2;
  if (NOrient_Shd < 0) {
    // No orientation to write: the plane is only matched and told defined.
  } else if (!tracking && NOrient_Shd == 1) {
    bPlane.SetFixedSingleOrientation(OrientTiltMean[1], OrientAzimMean[1]);
  } else if (!tracking) {
    bPlane.SetFixedMultiOrientations(&OrientTiltMean[1], &OrientAzimMean[1], std::min(NOrient_Shd, 8));
  } else {
    // A scene of trackers (or of no usable field): the plane takes the reference tracker's tracking.
    const TShdTrackerField* ref = nullptr;
    if (bPlane.BTNoTrackers[1] == -1) {
      ref = GetTrackingRefField();
    } else {
      // The trackers take the backtracking the plane was given before one of them is chosen by its number.
      for (const auto& o : ObjectsList.Items())
        if (auto* t = dynamic_cast<TShdTrackerField*>(o.get()); t != nullptr && t->PlanSuiv) {
          TPlanCapteurs& p = *t->PlanSuiv;
          p.SetBacktracking((bPlane.Calcul & kPCBacktracking) != 0);
          p.Pitch = bPlane.Pitch;
          p.LargCapt = bPlane.LargCapt;
          p.LargHaut = bPlane.LargHaut;
          p.LargBas = bPlane.LargBas;
          p.BTNoTrackers[1] = bPlane.BTNoTrackers[1];
          p.BTNoTrackers[2] = bPlane.BTNoTrackers[2];
        }
      ref = dynamic_cast<const TShdTrackerField*>(ObjectsList.ShdObjectByCreated(bPlane.BTNoTrackers[1]));
    }
    if (ref == nullptr) ref = dynamic_cast<const TShdTrackerField*>(ObjectsList.Tracker(1));
    if (ref != nullptr && ref->PlanSuiv) {
      bPlane.SetTrackingOrientations(*ref->PlanSuiv, ref->DAzimut, ref->DInclin);
      if (IsTiltedAxisAverage()) {
        bPlane.InclAxe = GetAverageTilt();
        bPlane.AzimAxe = GetAverageAzim();
      }
    }
  }
  FindOrientInPlanCapt();
  bPlane.IsDefined = true;
  return 0;
}

RealI TShdScene::GetPitch(int noOrient, int aOption) const {
  // The pitch lists are a cache of the list: reading them changes nothing the scene stores. Every field that has a
  // row of its own kind behind it is in the list (rows of single tables as well as sheds and trackers); a scene
  // without such rows has an empty list.
  auto& list = const_cast<TShdObjectList&>(ObjectsList);
  const TPitchList& pl = list.PitchList(noOrient <= 0 ? 1 : noOrient);
  if (pl.empty()) return RealI{-1.0, -1};
  TAverage all(true);
  const auto& items = list.Items();
  for (const TPitchData& d : pl) {
    if (d.NoObject < 1 || d.NoObject > static_cast<int>(items.size())) continue;
    const auto* f = dynamic_cast<const TShdField*>(items[size_t(d.NoObject - 1)].get());
    if (f == nullptr) continue;
    const int n = std::max<int>(1, f->NTablesInArray);
    for (int k = 0; k < n; ++k) all.Accum(d.PitchRear, f->SurfActive() / n);
  }
  RealI r{0.0, 0};
  if (all.NAccess == 0) return r;
  // The spread tolerance by use (the rows' own pitch, the trackers' for backtracking, the rows' for bifacial
  // ground), and the largest share of the pitches, in percent, that the trimmed mean may leave out.
  const TParams& params = GlobalParams();
  const double t = aOption == 1   ? params.GetVal(pi_ShdPitchRMSLimTrack, 0.05)
                   : aOption == 2 ? params.GetVal(pi_PitchBiFiRMSLim, 0.1)
                                  : params.GetVal(pi_ShdPitchRMSLim, 0.05);
  const double elimMax = params.GetVal(pi_ShdPitchCutMaxShare, 20.0);
  double cut = 1.01;
  TAverage kept(true);
  for (int iter = 0; iter < 20; ++iter) {
    kept = TAverage(true);
    r.R = all.Aver_With_Cuts(cut, elimMax, &kept);
    const double e = 100.0 * (all.NAccess - kept.NAccess) / all.NAccess;
    if (e > elimMax) cut *= 1.1;
    else break;
  }
  const double s = kept.RMS();
  if (s >= 0.001) r.I = s < t ? 1 << 0 : (s < 4 * t ? 1 << 1 : 1 << 2);
  return r;
}

bool TShdScene::TrackingRefAxisAzim(double& bAzim) const {
  const TShdTrackerField* ref = GetTrackingRefField();
  if (ref == nullptr) return false;
  bAzim = ref->DAzimut;
  return true;
}

bool TShdScene::LinearTrackerAzimuth(double& bDAzimut) const {
  bDAzimut = 0.0;
  if (!SimulUses(TSceneShading::Linear)) return false;
  const auto& items = ObjectsList.Items();
  const auto first = std::find_if(items.begin(), items.end(),
                                  [](const auto& o) { return dynamic_cast<const TShdField*>(o.get()) != nullptr; });
  if (first == items.end() || dynamic_cast<const TShdTrackerField*>(first->get()) == nullptr) return false;
  bDAzimut = (*first)->DAzimut;
  return true;
}

bool TShdScene::TrackingRefPlane(double& bPitch, double& bWidth, double& bBandTop, double& bBandBottom) const {
  const TShdTrackerField* ref = GetTrackingRefField();
  if (ref == nullptr || !ref->PlanSuiv) return false;
  const TPlanCapteurs& p = *ref->PlanSuiv;
  bPitch = p.Pitch;
  bWidth = p.LargCapt;
  bBandTop = p.LargHaut;
  bBandBottom = p.LargBas;
  return true;
}

int TShdScene::ForEachTracker(const std::function<void(TSceneTracker&)>& visit) {
  int n = 0;
  for (const auto& o : ObjectsList.Items()) {
    auto* t = dynamic_cast<TShdTrackerField*>(o.get());
    if (t == nullptr || !t->PlanSuiv) continue;
    TSceneTracker access;
    access.Plane = t->PlanSuiv.get();
    access.DInclin = &t->DInclin;
    access.NTables = &t->NTablesInArray;
    access.OriginX = &t->DOrigine.X;
    access.OriginY = &t->DOrigine.Y;
    access.PitchEW = t->PitchEW;
    access.TransferTo = [t](const TPlanCapteurs* variantPlane) {
      t->BackTracking_TransferTo_PlanSuiv(variantPlane, false);
    };
    visit(access);
    t->ConstruitObjet3D();
    SetRebuildNeeded();
    ++n;
  }
  return n;
}

}  // namespace tarvik
