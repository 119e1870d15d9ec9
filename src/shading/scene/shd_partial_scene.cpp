// The partial scene of a tracker plant: the reduced system (a copy of the plant, or its central tracker with the
// trackers that can shade it), the linear table of each fixed tracker position and its diffuse and albedo factors.
#include "shading/scene/shd_partial_scene.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "base/environment/params.h"
#include "base/objects/obj_load.h"
#include "base/objects/tag_pv_object.h"
#include "project/orientation/coll_plane.h"
#include "shading/fields/tracker_field.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/tags/tag_list.h"

namespace tarvik {

namespace {

constexpr double kPartialSceneDeg = 0.017453292519943295;

std::string PartialSceneSeconds(std::chrono::steady_clock::time_point start) {
  return std::to_string(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()) + " s";
}

}  // namespace

TShdPartialScene::TShdPartialScene(TObjPV* aParentObj) {
  SetParentObj(aParentObj);
  // A scene to everything that reads its kind, stored files included ("PartialOmbrage=pvShading"); only the
  // scene's reader makes it by the kind of its own.
  Calcul |= 1u << shd_scene_bits::kPartialScene;
}

TShdPartialScene::~TShdPartialScene() = default;

TShdScene* TShdPartialScene::ParentOmbrage() const { return dynamic_cast<TShdScene*>(GetParentObj()); }

void TShdPartialScene::SetPartialSystem() {
  const auto start = std::chrono::steady_clock::now();
  ObjectsList.ClearAll();
  ShadingsMode = ShadingsModeBit(foLinear);
  TShdScene* p = ParentOmbrage();
  if (p == nullptr) return;
  if (RuntimeEnv().Debug) p->ObjectsList.AddNoObjToComment(true);
  const auto* firstTracker = dynamic_cast<const TShdTrackerField*>(p->ObjectsList.Tracker(1));
  const TFieldType fieldType = firstTracker != nullptr ? firstTracker->FieldType() : ftHorizontal;
  const bool had1stLevel = p->UsesFOCalculOptimiz_1stLevel();
  const int noRef = p->PartialOmbrageNoRefField;
  const double nTablesMin = GlobalParams().GetVal(pi_ShdPartialNTablesMin, 40);
  const bool whole = (noRef < -1 && p->NTables(0) < nTablesMin) || noRef == -1 || fieldType == ftTrackSunShield;
  if (whole) {
    // Each object makes its own kind: a copy never depends on which kinds a program registered.
    for (const auto& o : p->ObjectsList.Items()) {
      std::unique_ptr<TTaggedObject> made = o->NewInstance();
      auto* shd = dynamic_cast<TShdObject*>(made.get());
      if (shd == nullptr) continue;
      made.release();
      std::unique_ptr<TShdObject> copy(shd);
      copy->CopyInst(*o);
      copy->SetParentObj(this);
      ObjectsList.Add(std::move(copy));
    }
    ShadingsMode = ShadingsModeBit(foLinear);
    return;
  }
  int noSub = p->PartialOmbrageNoSubField;
  TShdObject* ref = noRef > 0 ? p->ObjectsList.ShdObjectByCreated(noRef) : nullptr;
  if (ref == nullptr) {
    int sub = noSub;
    ref = p->ObjectsList.ShdObject(p->GetCenterTable(sub));
    noSub = sub;
  }
  auto* refTracker = dynamic_cast<TShdTrackerField*>(ref);
  if (refTracker != nullptr) {
    noSub = std::clamp(noSub, 1, std::max<int>(1, refTracker->NTablesInArray));
    if (auto central = refTracker->CreateTrackerFromArray(this, noSub, true)) {
      central->Comment = "Central active tracker: " + central->Comment;
      central->NoObjCreated = ObjectsList.GetLastCreated() + 1;
      WriteLogMsg("Creates the central tracker = " + central->Comment + "\r\nNo3DFieldActive = " +
                      std::to_string(noRef) + ", No3DFieldCreated = " + std::to_string(refTracker->NoObjCreated) +
                      ", No3DSubFieldActive = " + std::to_string(noSub) + ", ParentOmbrage.NFields = " +
                      std::to_string(p->ObjectsList.NFields()) + "\r\n" + central->DisplayStr(0),
                  "TShdPartialScene", "SetPartialSystem A", ltDev);
      ObjectsList.Add(std::move(central));
    }
    // The masks of the reference alone, among the trackers: they name the trackers that can shade its table.
    p->Calcul |= 1u << shd_scene_bits::kOptimiz1stLevel;
    p->SetSignificantObjects(1, refTracker);
    if (RuntimeEnv().Debug) {
      std::string found = "After SetSignificantObjects: " + PartialSceneSeconds(start) +
                          "\r\nNb of Mask elements found  = " + std::to_string(refTracker->Masks.size());
      for (const TShdMask& m : refTracker->Masks)
        if (m.NoTable == noSub) found += "\r\n" + m.DisplayStr();
      WriteLogMsg(found, "TShdPartialScene", "SetPartialSystem B", ltDev);
    }
    for (const TShdMask& m : refTracker->Masks) {
      if (m.NoTable != noSub) continue;
      TShdObject* masking = p->ObjectsList.ShdObjectByCreated(m.MaskNoObj);
      const auto* maskTracker = dynamic_cast<const TShdTrackerField*>(masking);
      if (maskTracker == nullptr) {
        WriteLogMsg("Type objet = " + std::string(masking != nullptr ? masking->ClassName() : "none") +
                        "  not implemented as Mask objects ! \r\n, lNo3DField = " + std::to_string(m.MaskNoObj) +
                        ", lNo3DSubField = " + std::to_string(m.MaskNoTable),
                    "TShdPartialScene", "SetPartialSystem D", ltDev);
        continue;
      }
      // Owned by this scene: a shading tracker must not point back into the plant it was taken from.
      if (auto mask = maskTracker->CreateTrackerFromArray(this, m.MaskNoTable, false)) {
        mask->NoObjCreated = ObjectsList.GetLastCreated() + 1;
        ObjectsList.Add(std::move(mask));
      }
    }
    if (!had1stLevel) {
      p->Calcul &= ~(1u << shd_scene_bits::kOptimiz1stLevel);
      p->RAZObjShdSignif();
    }
  }
  WriteLogMsg("Out: " + PartialSceneSeconds(start) + "\r\nNb of significant Trackers = " +
                  std::to_string(ObjectsList.NFields()),
              "TShdPartialScene", "SetPartialSystem B", ltDev);
  ShadingsMode = ShadingsModeBit(foLinear);
}

double TShdPartialScene::CalculFODiffus(int aNoTable, double aPhi, double aTheta, double& aFODiffus,
                                        double& aFOAlbedo, const TShdTablesRun& run) {
  if (aNoTable < 1 || aNoTable > kNPositions) return 0.0;
  auto* central = dynamic_cast<TShdTrackerField*>(ObjectsList.Tracker(1));
  if (central == nullptr || !central->PlanSuiv) return 0.0;
  SetPlanSuiv(aPhi, aTheta);
  const TPlanCapteurs& plane = *central->PlanSuiv;
  WriteLogMsg("Après SetPlanSuiv: aPhi = " + std::to_string(aPhi / kPartialSceneDeg) +
                  ", aTheta = " + std::to_string(aTheta / kPartialSceneDeg) + "\r\nPlansuiv.InclPlR = " +
                  std::to_string(plane.InclPlR / kPartialSceneDeg) +
                  ", Plansuiv.AzPlR = " + std::to_string(plane.AzPlR / kPartialSceneDeg),
              "TShdPartialScene", "CalculFODiffus", ltNorm);
  ShadingsMode = ShadingsModeBit(foLinear);
  // The trackers all stand at the new position: the orientation is that of this position, not of the last one.
  FindOrientInFields(true);
  // The trackers keep the position just given them while the table's sun positions are computed.
  const bool follow = TrackersConstrEnable;
  TrackersConstrEnable = false;
  const bool computed = CalculTablesOmbrageMultiThread(kShdTableKinds, run);
  TrackersConstrEnable = follow;
  if (!computed) return 0.0;
  std::unique_ptr<TShdFactorTable>& lin = TableOmbrLin[1];
  if (lin) {
    lin->NoOrientPC = 0;
    lin->PhiP = aPhi;
    lin->ThetaP = aTheta;
    lin->InclPTable = plane.InclPlR;
    lin->AzimPTable = plane.AzPlR;
    // The trackers stand still at this position: the sky and ground are those of a fixed plane there, not of a
    // plane that would follow the sun (a position lying flat would be turned to the sun otherwise).
    TOrientParams still;
    still.Tilt = still.InstTilt = plane.InclPlR;
    still.Azim = still.InstAzim = plane.AzPlR;
    lin->SetOrient(still);
    aFODiffus = lin->CalculFODiffus();
    aFOAlbedo = lin->CalculFOAlbedo();
  }
  if (!RuntimeEnv().Debug) {
    aFODiffus = std::clamp(aFODiffus, 0.001, 1.0);
    aFOAlbedo = std::clamp(aFOAlbedo, 0.001, 1.0);
  }
  TableOmbrSuiv[size_t(aNoTable)] = std::move(lin);
  Calcul &= ~((1u << shd_scene_bits::kLinTablesValid) | (1u << shd_scene_bits::kOldLinTables));
  return aFODiffus;
}

bool TShdScene::SetTrackerDiffusePosition(int aNoPosition, double aPhi, double aTheta, const TProgressEvent& aProgress,
                                          TTrackerDiffusePlane* bPlane) {
  TableOmbrEff = nullptr;
  if (IsPartialScene() || aNoPosition < 1 || aNoPosition > TShdPartialScene::kNPositions) return false;
  if (ObjectsList.Tracker(1) == nullptr) return false;
  auto* partial = dynamic_cast<TShdPartialScene*>(PartialOmbrage.get());
  if (partial == nullptr) {
    auto made = std::make_unique<TShdPartialScene>(this);
    made->SetSgnLat(SgnLatProjet());
    made->TablesPrecision = TablesPrecision;
    made->SetPartialSystem();
    partial = made.get();
    PartialOmbrage = std::move(made);
  }
  // A table kept from another position's angles (the tracking limits changed since) is made again.
  const TShdFactorTable* kept = partial->TableOmbrSuiv[size_t(aNoPosition)].get();
  const bool fits = partial->CheckFODiffus(aNoPosition) && std::fabs(kept->PhiP - aPhi) < 1e-6 &&
                    std::fabs(kept->ThetaP - aTheta) < 1e-6;
  if (!fits) {
    // Dropped first: a computation stopped or failed leaves no table of other angles to be read for these.
    partial->TableOmbrSuiv[size_t(aNoPosition)].reset();
    // The partial scene's progress is the caller's while it computes (a table of many trackers takes a while):
    // it hears the table's fraction and may stop it. Taken back after, as the caller's handler lives no longer.
    struct TTakeBack {
      TShdScene& Scene;
      ~TTakeBack() { Scene.ProgressEvent = {}; }
    } const takeBack{*partial};
    partial->ProgressEvent = aProgress;
    double fd = 0, fa = 0;
    partial->CalculFODiffus(aNoPosition, aPhi, aTheta, fd, fa);
  }
  if (!partial->CheckFODiffus(aNoPosition)) return false;
  const TShdFactorTable* t = partial->TableOmbrSuiv[size_t(aNoPosition)].get();
  TableOmbrEff = t;
  if (bPlane != nullptr) *bPlane = {t->InclPTable, t->AzimPTable, fits};
  return true;
}

double TShdScene::TrackerDiffuseLoss(double aHSolR, double aAzSolR) const {
  return FacteurOmbrageTab(foLinear, 0, kShdEffectiveTable, aHSolR, std::remainder(aAzSolR, 2 * M_PI));
}

bool TShdPartialScene::CheckFODiffus(int aNoTable) const {
  if (aNoTable < 1 || aNoTable > kNPositions) return false;
  const auto& t = TableOmbrSuiv[size_t(aNoTable)];
  return t && t->IsFullyDefined();
}

std::unique_ptr<TShdTrackerField> TShdPartialScene::CreateTrackerFromTable(int aNoField, int aNoSubField,
                                                                           bool aFull) const {
  const TShdScene* p = ParentOmbrage();
  const TShdObject* s = p != nullptr ? p->ObjectsList.ShdObject(aNoField) : nullptr;
  if (s == nullptr) return nullptr;
  auto t = std::make_unique<TShdTrackerField>(const_cast<TShdPartialScene*>(this));
  t->Calcul = 0;
  const int n = aNoSubField;
  t->Comment = Comment + ", Tracker#" + std::to_string(n);
  t->DOrigine = s->DOrigine;
  t->DAzimut = s->DAzimut;
  t->DInclin = s->DInclin;
  t->NElements = 1;
  t->NTablesInArray = 1;
  if (s->IsCastingShadows()) t->SetShadowCasting(true);
  const auto* table = dynamic_cast<const TShdTableField*>(s);
  bool sized = false;
  if (s->ObjPVType == pvShdArrayTable && table != nullptr) {
    t->BaseSlope = table->BaseSlope;
    t->NElements = 2;
    sized = true;
  }
  const auto* row = dynamic_cast<const TShdShedField*>(s);
  if (row != nullptr && (s->ObjPVType == pvShdArrayShed || s->ObjPVType == pvShdArrayTracking ||
                         s->ObjPVType == pvShdArrayDome)) {
    t->PitchNS = row->PitchNS;
    t->PitchEW = row->PitchEW;
    t->PitchSlope = row->PitchSlope;
    t->BaseSlope = row->BaseSlope;
    t->TypeOrigine = row->TypeOrigine;
    t->NElements = 2;
    t->DOrigine.Translation(true, TPoint3D((n - 1) * row->PitchEW, -(n - 1) * row->PitchNS, (n - 1) * row->PitchSlope));
    table = row;
    sized = true;
  }
  if (const auto* tracker = dynamic_cast<const TShdTrackerField*>(s)) {
    t->NElements = 3;
    if (tracker->PlanSuiv) {
      t->PlanSuiv->CopyInst(*tracker->PlanSuiv);
      t->PlanSuiv->RAZModifBit(kTrkModifCreated);
    }
    t->AxisOrig = tracker->AxisOrig;
    t->AxisPosX = tracker->AxisPosX;
    t->AxisPosY = tracker->AxisPosY;
    t->FrameLarg = tracker->FrameLarg;
    t->FrameLong = tracker->FrameLong;
    t->FrameThick = 0;
    t->PitchDeb = tracker->PitchDeb + (n - 1) * tracker->PitchNS;
  }
  if (sized && table != nullptr) {
    if (aFull) {
      t->LongShed = table->LongShed;
      t->LargShed = table->LargShed;
      t->Cadre = table->Cadre;
    } else {
      // The same outline, all of it frame: the tracker only casts shade.
      t->Cadre[0] = table->Cadre[0] + table->LongShed / 2;
      t->Cadre[2] = table->Cadre[2] + table->LongShed / 2;
      t->Cadre[1] = table->Cadre[1] + table->LargShed / 2;
      t->Cadre[3] = table->Cadre[3] + table->LargShed / 2;
      t->LongShed = t->LargShed = 0;
    }
  }
  t->ConstruitObjet3D();
  return t;
}

void TShdPartialScene::SetTagList(int options) {
  TShdScene::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  const bool reading = options & 1;
  // Bits 14 and 15 of a nested object's options: no "Comment", no "Version", as the scene's own tables.
  constexpr int32_t kNoCommentNoVersion = (1 << 14) | (1 << 15);
  for (int n = 1; n <= kNPositions; ++n) {
    const std::string name = "TableOmbrSuiv#" + std::to_string(n);
    if (reading) {
      TagList->AddNew<TTagPVObject>(name, &fReadSuiv[size_t(n)], ind, pvShdFTable, kNoCommentNoVersion, this);
      continue;
    }
    if (!TableOmbrSuiv[size_t(n)]) continue;
    TagList->AddNew<TTagPVObject>(name, *TableOmbrSuiv[size_t(n)], ind, kNoCommentNoVersion, this);
  }
}

tErrorRec TShdPartialScene::ReadBody(TDOSStr& stream) {
  for (auto& t : fReadSuiv) t.reset();
  for (auto& t : TableOmbrSuiv) t.reset();
  tErrorRec rec = TShdScene::ReadBody(stream);
  Calcul |= 1u << shd_scene_bits::kPartialScene;
  for (int n = 1; n <= kNPositions; ++n) {
    std::unique_ptr<TObjPV>& held = fReadSuiv[size_t(n)];
    if (dynamic_cast<TShdFactorTable*>(held.get()) == nullptr) continue;
    auto* t = static_cast<TShdFactorTable*>(held.release());
    t->SyncGridFromTable();
    t->SetParentObj(this);
    TableOmbrSuiv[size_t(n)].reset(t);
  }
  for (auto& t : fReadSuiv) t.reset();
  return rec;
}

void RegisterPartialSceneClass() {
  RegisterObjPVClass(pvShadingPartial, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TShdPartialScene>(); });
}

}  // namespace tarvik
