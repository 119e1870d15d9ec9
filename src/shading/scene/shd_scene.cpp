#include "shading/scene/shd_scene.h"

#include <algorithm>
#include <numbers>

#include "base/environment/params.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "site/geo_site.h"
#include "site/sun_position.h"
#include "util/core/runtime_env.h"
#include "util/text/dates.h"

namespace tarvik {

TShdScene::TShdScene(int sgnLat)
    : TObjPV(pvShading, nullptr), ObjectsList(10, this), fSgnLat(sgnLat < 0 ? -1 : 1) {
  PartialGroup = std::make_unique<TShdObjectPartialGroup>(this);
  InitInst(0);
}

void TShdScene::InitInst(int /*aOptions*/) {
  NOrientTables = 0;
  NOrient_Shd = 0;
  const TVCalcul* v = VCalcul();
  OrientTolerance = ProjectParamVal(v != nullptr ? v->Projet.get() : nullptr, pi_OrientToleranceShd, 1.0) * 0.01745329;
  OrientUseZones = true;
  OrientTiltZero = true;
  ObjectsList.ClearAll();
  FracOmbreMod = GlobalParams().GetVal(pi_ShdModLossFraction, 100.0) / 100.0;
  FracOmbreThin = GlobalParams().GetVal(pi_ShdThinLossFraction, 40.0) / 100.0;
  // The bit tells a scene set up by a developer's run (its checks in the animation) from a user's.
  if (RuntimeEnv().Debug) Calcul |= 1u << shd_scene_bits::kDebugInit;
  else Calcul &= ~(1u << shd_scene_bits::kDebugInit);
  DInclinAver = DAzimutAver = DInclin2Aver = DAzimut2Aver = 0.0;
  RAZActiveSurfCalc();
  TablesPrecision = 1;
  LastYear = 15;
  DateOmbreE = kDefaultDate;
  HSolE = 0.78539805;
  AzSolE = 0.0;
  TrackersConstrEnable = true;
  InitEditorSun();
  ShadingsMode = SimulShadings = 0;
  PtsAffiche = foNone;
  for (size_t j = 0; j < TableOmbrLin.size(); ++j) {
    TableOmbrLin[j].reset();
    TableOmbrMod[j].reset();
    TableOmbrThin[j].reset();
  }
  TableOmbrPrint = nullptr;
  TableOmbrEff = nullptr;
  OrientTiltMean.fill(0.0);
  OrientAzimMean.fill(0.0);
  OrientTiltRef.fill(0.0);
  OrientAzimRef.fill(0.0);
  ShadingFactor.InitInst();
  DayShadingFactors.Clear();
  GCROffset = 1.0;
  DisplayedCoordReference = refGeographical;
  RefAzimOffset = 0.0;
  FactOmbrageJourPlot.reset();
  ChampsEnvelope = {};
  fCacheHeightGr = {-9999.0, -1};
}

void TShdScene::InitEditorSun() {
  // The site of the scene's variant, else the open project's: a scene being set up shows the morning of the
  // site's shortest day, when its shadows are longest.
  const TGeoSite* site = SceneSite();
  std::shared_ptr<TProjet> open;
  if ((site == nullptr || !site->IsValid()) && (open = CurrentProject())) site = &open->SitePrj;
  if (site == nullptr || !site->IsValid()) return;
  const int month = site->Latitude >= 0 ? 12 : 6;
  const TDate day{uint8_t(LastYear), uint8_t(month), 21, 0, 0, 0};
  TSunGeom sun(*site, day);
  sun.SetDateHour(FullYear(LastYear), month, 21, sun.HSunrise + 1.0);
  // The sun of the date as shown (to the second), so that the two never belong to two moments.
  sun.SetDate(sun.fDate);
  DateOmbreE = sun.fDate;
  HSolE = sun.HSolR;
  AzSolE = sun.AzSolR;
  // A developer's run shows a fixed sun, the same whatever the site.
  if (RuntimeEnv().Debug) {
    HSolE = 0.5235987;
    AzSolE = 0.0;
  }
}

TShdScene::~TShdScene() {
  // The open view lets go of the scene while its objects still exist (its nodes follow them).
  if (TShdSceneView* view = fSceneObjects) {
    fSceneObjects = nullptr;
    view->SceneGone(*this);
  }
  // The day plot draws the scene's day: it goes before them.
  FactOmbrageJourPlot.reset();
  Zones.clear();
  ZonesMasks.clear();
  // The objects go before the groups: each one leaves its groups as it goes, through links a freed group would
  // leave dangling.
  ObjectsList.ClearAll();
  Groups.clear();
  PartialGroup.reset();
}

void TShdScene::SetSgnLat(int sgnLat) {
  fSgnLat = sgnLat < 0 ? -1 : 1;
  for (const auto& o : ObjectsList.Items()) o->StructureChanged();
}

void TShdScene::SetSimulParEdited() {
  TObjPV::SetSimulParEdited();
  ObjectsList.ClearPitchLists();
}

bool TShdScene::Altitude(double x, double y, double& alt, const std::vector<const TShdObject*>& excluded) const {
  // The objects are searched from the lowest possible height, not from the caller's: a surface below the caller's
  // starting height still counts as found, and leaves that height as it was.
  bool found = false;
  double running = -1.79e308;
  for (const auto& o : ObjectsList.Items()) {
    if (std::find(excluded.begin(), excluded.end(), o.get()) != excluded.end()) continue;
    if (o->Altitude(x, y, running)) {
      alt = std::max(alt, running);
      found = true;
    }
  }
  return found;
}

TShdObject& TShdScene::AddObject(std::unique_ptr<TShdObject> obj) {
  obj->SetParentObj(this);
  if (obj->NoObjCreated == 0) obj->NoObjCreated = ObjectsList.GetLastCreated() + 1;
  obj->StructureChanged();
  TShdObject* added = obj.get();
  ObjectsList.Add(std::move(obj));
  ObjectAdded(added);
  return *added;
}

void TShdScene::AddObjects(std::vector<std::unique_ptr<TShdObject>> objs) {
  // The highest creation number, kept as the objects come in (AddObject looks for it at each).
  int last = ObjectsList.GetLastCreated();
  std::vector<TShdObject*> added;
  added.reserve(objs.size());
  for (auto& obj : objs) {
    if (!obj) continue;
    obj->SetParentObj(this);
    if (obj->NoObjCreated == 0) obj->NoObjCreated = ++last;
    last = std::max(last, int(obj->NoObjCreated));
    obj->StructureChanged();
    added.push_back(obj.get());
  }
  ObjectsList.AddAll(std::move(objs));
  if (!added.empty()) ObjectsAdded(added);
}

void TShdScene::DeleteObject(TShdObject* obj) {
  if (!obj) return;
  // Its listeners hear of the object while it still exists.
  ObjectDeleted(obj);
  ObjectsList.DeleteObject(obj);
}

void TShdScene::CalculateProjection(double sunAzimuth, double sunHeight) {
  const double phi = fSgnLat * sunAzimuth, theta = std::numbers::pi / 2 - sunHeight;
  for (const auto& o : ObjectsList.Items()) o->CalculateProjection(phi, theta);
}

TShdObjectGroup& TShdScene::AddGroup(const std::string& aComment) {
  Groups.push_back(std::make_unique<TShdObjectGroup>(this));
  Groups.back()->Comment = aComment;
  return *Groups.back();
}

void TShdScene::ApplyZonesMasks() {
  std::vector<const TShdZone*> masks;
  for (const auto& m : ZonesMasks) masks.push_back(m.get());
  for (const auto& z : Zones) z->ApplyMasks(masks);
}

void TShdScene::CopyScene(const TShdScene& source) {
  if (&source == this) return;
  Zones.clear();
  ZonesMasks.clear();
  Groups.clear();
  PartialGroup.reset();
  ObjectsList.ClearAll();
  fSgnLat = source.fSgnLat;
  fUsesPartialShadingsFactor = source.fUsesPartialShadingsFactor;
  ObjectsList.CopyInst(&source.ObjectsList);
  ObjectsList.SetParentObj(this);
  for (const auto& o : ObjectsList.Items()) o->SetParentObj(this);
  // The group copies hold the numbers only; registering them again binds the copied objects to the copied groups.
  auto rebind = [this](TShdObjectGroup& copy, const TShdObjectGroup& src) {
    copy.CopyInst(src);
    copy.SetParentObj(this);
    const std::vector<int32_t> numbers = copy.Indices;
    copy.Indices.clear();
    for (int32_t n : numbers) copy.AddObject(n);
  };
  for (const auto& g : source.Groups) {
    Groups.push_back(std::make_unique<TShdObjectGroup>(this));
    rebind(*Groups.back(), *g);
  }
  PartialGroup = std::make_unique<TShdObjectPartialGroup>(this);
  if (source.PartialGroup) rebind(*PartialGroup, *source.PartialGroup);
  // Zone masks are bound again too: the copied objects start in no group, and a mask of the copy would otherwise
  // list members that do not know it (an object deleted from the copy would stay listed in it).
  for (const auto* from : {&source.Zones, &source.ZonesMasks}) {
    auto& to = from == &source.Zones ? Zones : ZonesMasks;
    for (const auto& z : *from) {
      to.push_back(std::make_unique<TShdZone>(this));
      rebind(*to.back(), *z);
    }
  }
  for (const auto& o : ObjectsList.Items()) o->StructureChanged();
}

}  // namespace tarvik
