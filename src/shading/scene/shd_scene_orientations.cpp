// The orientations of the scene: the fields grouped by plane (from the zones of tables, the numbers stored by the
// fields, then the planes of the others), at most eight, added and deleted; their mean planes; nearly parallel
// fields averaged into one orientation; the matching with the collector plane's orientations and the order taken
// from it; the seasonal switch of tilt and the statistics of the fields' planes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "shading/scene/shd_scene.h"
#include "site/orient_params.h"
#include "util/math/math_angles.h"
#include "util/math/statistics.h"

namespace tarvik {

namespace shd_scene_orient_detail {

constexpr double kOrientDeg = 0.01745329;
constexpr double kOrientUnused = -9999.0;

double OrientActiveAreaPerTable(const TShdField& f) { return f.SurfActive() / std::max<int>(1, f.NTablesInArray); }

}  // namespace shd_scene_orient_detail

bool TShdScene::SameOrientation(double aTilt, double aAzim, double aTiltRef, double aAzimRef) const {
  const double v = OrientTiltZero && std::fabs(aTilt) <= 1e-9 && std::fabs(aTiltRef) <= 1e-9
                       ? std::fabs(aAzim - aAzimRef)
                       : std::fabs(AngBetweenPlanes(aTilt, aAzim, aTiltRef, aAzimRef));
  // A difference within 1e-9 of the tolerance is no match.
  return v < OrientTolerance - 1e-9;
}

int TShdScene::MatchOrientRef(double aTilt, double aAzim) const {
  const int n = std::clamp(NOrient_Shd, 0, 8);
  for (int i = 1; i <= n; ++i)
    if (SameOrientation(aTilt, aAzim, OrientTiltRef[size_t(i)], OrientAzimRef[size_t(i)])) return i;
  return 0;
}

int TShdScene::OrientInPlane(int aNoOrient) const {
  if (aNoOrient < 1 || aNoOrient > 8) return -1;
  // A scene of its own (no variant's plane) is its own system: its orientations stand for the plane's.
  if (EnIncid_PlanCapteurs() == nullptr) return aNoOrient <= NOrient_Shd ? aNoOrient : -1;
  return NoOrientInPC[size_t(aNoOrient)];
}

bool TShdScene::AveragedPlane(double& bTilt, double& bAzim) const {
  // A mean plane facing due south (or north) has an azimuth of 0: only a mean tilt of 0 says "none".
  if (!UsesOrientAverage() || !(std::fabs(DInclinAver) > 1e-9)) return false;
  bTilt = DInclinAver;
  bAzim = DAzimutAver;
  return true;
}

void TShdScene::SetOrientAverage(bool aOn) {
  if (aOn) Calcul |= 1u << shd_scene_bits::kOrientAverage;
  else Calcul &= ~(1u << shd_scene_bits::kOrientAverage);
}

void TShdScene::RAZActiveSurfCalc() {
  SurfActiveCalc.fill(kSurfNotComputed);
  SurfActivePCCalc.fill(kSurfNotComputed);
}

int TShdScene::AddOrientation() {
  if (NOrient_Shd >= 8) return -1;
  const int n = ++NOrient_Shd;
  OrientTiltMean[size_t(n)] = OrientAzimMean[size_t(n)] = 0.0;
  OrientTiltRef[size_t(n)] = OrientAzimRef[size_t(n)] = 0.0;
  NoOrientInPC[size_t(n)] = -1;
  StoreCustomOrientations();
  return n;
}

void TShdScene::DeleteOrientation(int aNoOrient) {
  if (aNoOrient < 1 || aNoOrient > NOrient_Shd) return;
  // The numbers are read before any is changed: an automatic field's number depends on the references.
  for (TShdField* f : ObjectsList.Fields()) {
    if (f == nullptr) continue;
    const int no = f->GetNoOrient();
    if (no == aNoOrient) f->SetNoOrient(0);
    else if (no > aNoOrient) f->SetNoOrient(no - 1);
  }
  for (int i = aNoOrient; i < 8; ++i) {
    const size_t a = size_t(i), b = size_t(i + 1);
    OrientTiltMean[a] = OrientTiltMean[b];
    OrientAzimMean[a] = OrientAzimMean[b];
    OrientTiltRef[a] = OrientTiltRef[b];
    OrientAzimRef[a] = OrientAzimRef[b];
    NoOrientInPC[a] = NoOrientInPC[b];
  }
  OrientTiltMean[8] = OrientAzimMean[8] = OrientTiltRef[8] = OrientAzimRef[8] = 0.0;
  NoOrientInPC[8] = -1;
  --NOrient_Shd;
  RAZActiveSurfCalc();
  StoreCustomOrientations();
}

void TShdScene::StoreCustomOrientations() {
  // An automatic field that matches an orientation keeps that number for good; one that matches none stays
  // automatic; trackers keep the tracking orientation they were given.
  for (TShdField* f : ObjectsList.Fields())
    if (f != nullptr) f->SetNoOrient(f->GetNoOrientShd());
}

void TShdScene::FindOrientInFields(bool clearAll) {
  using namespace shd_scene_orient_detail;
  if (UsesOrientAverage()) {
    FindOrientInPlanCapt();
    return;
  }
  if (clearAll) {
    NOrient_Shd = 0;
    OrientTiltMean = OrientAzimMean = OrientTiltRef = OrientAzimRef = {};
    NoOrientInPC = {};
    RAZActiveSurfCalc();
  }
  const auto& items = ObjectsList.Items();
  if (items.empty()) {
    FindOrientInPlanCapt();
    return;
  }
  if (items.front()->ObjPVType == pvShdArrayTracking) {
    // A scene of trackers has no fixed orientation; its one orientation is the tracking, on which its factor
    // tables and its partial scene are computed: every tracker belongs to it.
    NOrient_Shd = 0;
    ObjectsList.ClearShdArrays();
    for (TShdField* f : ObjectsList.Fields()) {
      if (f == nullptr || f->ObjPVType != pvShdArrayTracking) continue;
      if (NOrient_Shd == 0) {
        NOrient_Shd = 1;
        OrientTiltRef[1] = OrientTiltMean[1] = f->PlaneTilt();
        OrientAzimRef[1] = OrientAzimMean[1] = f->PlaneAzim();
      }
      f->SetNoOrient(1);
    }
    CalculateSurfActive();
    FindOrientInPlanCapt();
    return;
  }
  ObjectsList.ClearShdArrays();
  const auto& fields = ObjectsList.Fields();
  for (TShdField* f : fields) {
    if (f == nullptr) continue;
    // A stored number past the eight the scene can hold is taken as automatic (it would index past its lists).
    if (clearAll || f->GetNoOrientRaw() > 8 || f->GetNoOrientRaw() < -1) f->SetNoOrient(-1);
  }
  // The zones of tables first: all the tables of a zone share its orientation, found by the sample table's tilt
  // and the zone's azimuth (by the azimuth alone for a zone whose tables follow the ground).
  if (OrientUseZones)
    for (const auto& z : Zones) {
      if (!z || z->SampleField == nullptr) continue;
      const double t = z->SampleField->DInclin, a = z->Azimut * kOrientDeg;
      int found = 0;
      for (int i = 1; i <= NOrient_Shd && found == 0; ++i) {
        const bool same = z->AutoTilt ? std::fabs(a - OrientAzimRef[size_t(i)]) < OrientTolerance
                                      : SameOrientation(t, a, OrientTiltRef[size_t(i)], OrientAzimRef[size_t(i)]);
        if (same) found = i;
      }
      if (found == 0 && NOrient_Shd < 8) {
        found = AddOrientation();
        OrientTiltRef[size_t(found)] = t;
        OrientAzimRef[size_t(found)] = a;
      }
      if (found == 0) continue;
      for (TShdField* f : z->Fields())
        if (f != nullptr) f->SetNoOrient(found);
    }
  // The numbers the fields hold.
  for (TShdField* f : fields)
    if (f != nullptr && f->HasCustomOrient()) NOrient_Shd = std::max(NOrient_Shd, f->GetNoOrientRaw());
  RecomputeOrientations(true);
  // The references are not stored: an orientation known only by its fields' stored numbers (a scene just read)
  // takes its mean plane as reference, so that a field added later on that plane joins it instead of founding
  // another orientation of the same plane.
  for (int i = 1; i <= std::min(NOrient_Shd, 8); ++i)
    if (OrientTiltRef[size_t(i)] == 0.0 && OrientAzimRef[size_t(i)] == 0.0 &&
        OrientTiltMean[size_t(i)] != shd_scene_orient_detail::kOrientUnused) {
      OrientTiltRef[size_t(i)] = OrientTiltMean[size_t(i)];
      OrientAzimRef[size_t(i)] = OrientAzimMean[size_t(i)];
    }
  // The other fields by their plane; a field of (almost) no area founds no orientation.
  for (TShdField* f : fields) {
    if (f == nullptr || f->HasCustomOrient() || f->GetNoOrientRaw() == 0) continue;
    if (!(OrientActiveAreaPerTable(*f) > 0.001)) continue;
    if (MatchOrientRef(f->PlaneTilt(), f->PlaneAzim()) == 0 && NOrient_Shd < 8) {
      const int n = ++NOrient_Shd;
      OrientTiltRef[size_t(n)] = f->PlaneTilt();
      OrientAzimRef[size_t(n)] = f->PlaneAzim();
    }
  }
  RecomputeOrientations(false);
}

void TShdScene::RecomputeOrientations(bool aCustomOnly) {
  using namespace shd_scene_orient_detail;
  const auto& fields = ObjectsList.Fields();
  if (UsesOrientAverage()) {
    SetOrientAverage(false);
    double t = 0, d = 0, rms = 0, lo = 0, hi = 0, dAver = 0;
    PlaneOrientAverage(1, 0, 0, 0, t, rms, lo, hi);
    // The mean azimuth is the area-weighted mean direction: fields facing 170 and -170 degrees face 180, not 0.
    double sinSum = 0, cosSum = 0;
    for (TShdField* f : fields)
      if (f != nullptr) {
        sinSum += f->SurfActive() * std::sin(f->PlaneAzim());
        cosSum += f->SurfActive() * std::cos(f->PlaneAzim());
      }
    const double a = std::hypot(sinSum, cosSum) > 1e-12 ? std::atan2(sinSum, cosSum) : 0.0;
    PlaneOrientAverage(3, 0, t, a, dAver, rms, lo, d);
    DInclinAver = DAzimutAver = 0.0;
    const TVCalcul* v = VCalcul();
    const double limitDeg = ProjectParamVal(v != nullptr ? v->Projet.get() : nullptr, pi_SpreadMaxDiff, 10);
    if (d >= OrientTolerance && d / kOrientDeg < limitDeg) {
      // One plane stands for fields that differ from it by less than the limit.
      SetOrientAverage(true);
      NOrient_Shd = 1;
      RAZActiveSurfCalc();
      CalculateSurfActive();
      const double s = SurfActiveCalc[0];
      SurfActiveCalc = {};
      SurfActiveCalc[0] = SurfActiveCalc[1] = s;
      SurfActivePCCalc[0] = SurfActivePCCalc[1] = s;
      DInclinAver = t;
      DAzimutAver = a;
      // The averaged plane is also the reference: the automatic fields, whose planes are now it, belong to it.
      OrientTiltMean[1] = OrientTiltRef[1] = t;
      OrientAzimMean[1] = OrientAzimRef[1] = a;
      FindOrientInPlanCapt();
      // The plane's orientation that the mean plane matches holds the whole area too.
      if (const int pc = NoOrientInPC[1]; pc > 0 && pc < int(SurfActivePCCalc.size())) SurfActivePCCalc[size_t(pc)] = s;
      return;
    }
    // The fields no longer suit one plane: they are grouped again by their planes, stored numbers kept.
    FindOrientInFields(false);
    return;
  }
  RAZActiveSurfCalc();
  for (int i = 1; i <= NOrient_Shd; ++i) {
    NoOrientInPC[size_t(i)] = -1;
    // The plain mean of the tilts; the azimuths as directions, so that -179 and 179 degrees average to 180.
    double tiltSum = 0;
    std::vector<double> azims;
    for (TShdField* f : fields) {
      if (f == nullptr || (aCustomOnly && !f->HasCustomOrient()) || f->GetNoOrientShd() != i) continue;
      tiltSum += f->PlaneTilt();
      azims.push_back(f->PlaneAzim());
    }
    if (!azims.empty()) {
      OrientTiltMean[size_t(i)] = tiltSum / double(azims.size());
      OrientAzimMean[size_t(i)] = AngleAverage(azims);
    } else {
      OrientTiltMean[size_t(i)] = OrientAzimMean[size_t(i)] = aCustomOnly ? kOrientUnused : 0.0;
    }
  }
  if (aCustomOnly)
    for (int k = NOrient_Shd; k >= 1; --k) {
      if (OrientTiltMean[size_t(k)] != kOrientUnused) continue;
      // An orientation no field uses goes; the later ones move down one place.
      for (int i = k + 1; i <= NOrient_Shd; ++i) {
        for (TShdField* f : fields)
          if (f != nullptr && f->GetNoOrientRaw() == i) f->SetNoOrient(i - 1);
        OrientTiltMean[size_t(i - 1)] = OrientTiltMean[size_t(i)];
        OrientAzimMean[size_t(i - 1)] = OrientAzimMean[size_t(i)];
      }
      OrientTiltMean[size_t(NOrient_Shd)] = OrientAzimMean[size_t(NOrient_Shd)] = 0.0;
      --NOrient_Shd;
    }
  // The areas per orientation as the fields now stand (the active faces of each).
  CalculateSurfActive();
  FindOrientInPlanCapt();
  for (int i = 1; i <= NOrient_Shd; ++i) {
    const int pc = NoOrientInPC[size_t(i)];
    if (pc >= 1 && pc <= 8) SurfActivePCCalc[size_t(pc)] = SurfActiveCalc[size_t(i)];
  }
}

void TShdScene::FindOrientInPlanCapt() {
  NoOrientInPC = {};
  const TPlanCapteurs* pc = EnIncid_PlanCapteurs();
  if (NOrient_Shd < 1 || pc == nullptr) return;
  const int n = std::min(NOrient_Shd, 8);
  for (int j = 1; j <= n; ++j)
    NoOrientInPC[size_t(j)] = pc->NoOrientMulti(OrientTiltMean[size_t(j)], OrientAzimMean[size_t(j)]);
  // The scene's orientations take the order of the plane's: an exchange carries the fields' numbers, the planes,
  // the references and the areas with it. An orientation the plane does not hold takes no part.
  for (int a = 1; a < n; ++a)
    for (int b = a + 1; b <= n; ++b) {
      const int pa = NoOrientInPC[size_t(a)], pb = NoOrientInPC[size_t(b)];
      if (!(pb > 0 && pb < pa)) continue;
      for (TShdField* f : ObjectsList.Fields())
        if (f != nullptr && f->GetNoOrientRaw() == b) f->SetNoOrient(1000);
      for (TShdField* f : ObjectsList.Fields())
        if (f != nullptr && f->GetNoOrientRaw() == a) f->SetNoOrient(b);
      for (TShdField* f : ObjectsList.Fields())
        if (f != nullptr && f->GetNoOrientRaw() == 1000) f->SetNoOrient(a);
      const size_t ia = size_t(a), ib = size_t(b);
      std::swap(OrientTiltMean[ia], OrientTiltMean[ib]);
      std::swap(OrientAzimMean[ia], OrientAzimMean[ib]);
      std::swap(OrientTiltRef[ia], OrientTiltRef[ib]);
      std::swap(OrientAzimRef[ia], OrientAzimRef[ib]);
      std::swap(SurfActiveCalc[ia], SurfActiveCalc[ib]);
      std::swap(SurfActivePCCalc[size_t(pa)], SurfActivePCCalc[size_t(pb)]);
      std::swap(NoOrientInPC[ia], NoOrientInPC[ib]);
    }
  int missing = 0;
  for (int j = 1; j <= n; ++j)
    if (NoOrientInPC[size_t(j)] == 0) NoOrientInPC[size_t(j)] = --missing;
}

int TShdScene::NoOrientInPlanCapt(double aTilt, double aAzim) const {
  const TPlanCapteurs* pc = EnIncid_PlanCapteurs();
  if (pc == nullptr || pc->NOrient <= 0) return -1;
  for (int i = 1; i <= std::min<int>(pc->NOrient, 8); ++i)
    if (SameOrientation(aTilt, aAzim, pc->InclPlMulti[size_t(i)], pc->AzimPlMulti[size_t(i)])) return i;
  return -1;
}

int TShdScene::PlaneOrientAverage(int aOpt, int aNoOrient, double aTiltAvIN, double aAzimAvIN, double& aAver,
                                  double& aRMS, double& aExtMin, double& aExtMax) const {
  aAver = aRMS = aExtMin = aExtMax = 0.0;
  // The caller's own accumulator, never a channel shared with another use.
  TAverage acc;
  const auto& fields = const_cast<TShdObjectList&>(ObjectsList).Fields();
  for (TShdField* f : fields) {
    if (f == nullptr || (aNoOrient != 0 && f->GetNoOrientShd() != aNoOrient)) continue;
    double v = 0.0;
    switch (aOpt) {
      case 1: v = f->PlaneTilt() - aTiltAvIN; break;
      case 2: v = f->PlaneAzim() - aAzimAvIN; break;
      case 3:
        v = AngBetweenPlanes(f->PlaneTilt(), f->PlaneAzim(), aTiltAvIN, aAzimAvIN);
        aExtMax = std::max(aExtMax, v);
        break;
      case 4:
        if (const auto* t = dynamic_cast<const TShdTableField*>(f)) v = t->BaseSlope;
        break;
      default: break;
    }
    acc.Accum(v, f->SurfActive());
  }
  aAver = acc.Average();
  // The spread about the mean, also when the mean is 0 (differences to the mean plane itself).
  const double aboutZero = acc.RMS_wr0();
  aRMS = std::sqrt(std::max(aboutZero * aboutZero - aAver * aAver, 0.0));
  if (aOpt == 1 || aOpt == 2)
    for (TShdField* f : fields) {
      if (f == nullptr || (aNoOrient != 0 && f->GetNoOrientInSystem() != aNoOrient)) continue;
      const double d = (aOpt == 1 ? f->PlaneTilt() : f->PlaneAzim()) - aAver;
      aExtMin = std::min(aExtMin, d);
      aExtMax = std::max(aExtMax, d);
    }
  return acc.NAccess;
}

void TShdScene::SetSeasonalTilt(int aNoOrient) {
  TPlanCapteurs* pc = EnIncid_PlanCapteurs();
  if (pc == nullptr || pc->FieldType != ftSeasonalTilt || (aNoOrient != 1 && aNoOrient != 2)) return;
  pc->InclPlR = pc->InclPlMulti[size_t(aNoOrient)];
  pc->AzPlR = pc->AzimPlMulti[size_t(aNoOrient)];
  for (TShdField* f : ObjectsList.Fields()) {
    if (f == nullptr) continue;
    f->DInclin = pc->InclPlR;
    f->ConstruitObjet3D();
  }
  FindOrientInFields(true);
}

double TShdScene::Slope_AzimVsBaseSlope(int aNoOrient) const {
  const auto& fields = const_cast<TShdObjectList&>(ObjectsList).Fields();
  if (fields.size() < 3) return 0.0;
  TRegLinResult r;
  RegLin(0, 0, 0, 0, r);
  for (TShdField* f : fields) {
    const auto* t = dynamic_cast<const TShdTableField*>(f);
    if (t == nullptr || (aNoOrient != 0 && f->GetNoOrientShd() != aNoOrient)) continue;
    RegLin(1, t->BaseSlope, f->PlaneAzim(), f->SurfActive(), r);
  }
  RegLin(2, 0, 0, 0, r);
  return std::isfinite(r.Slope) ? r.Slope : 0.0;
}

}  // namespace tarvik
