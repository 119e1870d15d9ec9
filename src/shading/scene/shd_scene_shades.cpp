// The scene's bookkeeping around its shading results: the shades of the fields for the shown sun position, the
// shades of one day's steps, and the resets that drop results and tables when the scene changes.
#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "project/modulelayout/module_layout.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "util/core/log.h"
#include "site/geo_site.h"
#include "site/orient_params.h"
#include "site/sun_position.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"

namespace tarvik {

const TGeoSite* TShdScene::SceneSite() const {
  const TVCalcul* v = VCalcul();
  return v != nullptr ? v->GetSiteEff() : nullptr;
}

TSceneShades TShdScene::GetShades() const {
  TSceneShades shades;
  for (const auto& o : ObjectsList.Items()) {
    const auto* f = dynamic_cast<const TShdField*>(o.get());
    if (!f) continue;
    std::vector<TFaceShades>& one = shades.emplace_back();
    for (const auto& face : f->Faces()) one.push_back(face->Sun.Read().Shades);
  }
  return shades;
}

namespace shd_scene_shades_detail {

// Puts a result's shades back on the fields' faces, field by field; a result holding fewer fields than the scene
// is a range error at the first field without shades, those before it having taken theirs.
// aAllChanged: every field tells its listeners; otherwise the tracker fields only (their tables were turned).
void PutShades(TShdObjectList& list, const TShadingFactorResult& r, bool aAllChanged) {
  if (!r.Shades) return;
  const auto& fields = list.Fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!fields[i]) continue;
    // The scene's own results hold one entry per field: fewer is a result of another scene.
    if (i >= r.Shades->size()) throw std::out_of_range("ApplyShades: no shades for field " + std::to_string(i + 1));
    // The fields tell their listeners (the 3D view draws the shades again).
    if (aAllChanged || dynamic_cast<TShdTrackerField*>(fields[i]) != nullptr) fields[i]->StructureChanged();
    const std::vector<TFaceShades>& one = (*r.Shades)[i];
    size_t k = 0;
    for (const auto& face : fields[i]->Faces()) {
      if (k >= one.size()) break;
      face->Sun->Shades = one[k++];
    }
  }
}

// The trackers turned back to the result's sun before its shades go back on their faces: the shades were cast
// on the tables as they stood then, not as the last computation left them. The objects are then projected for
// that sun again, as the shades are.
// Trackers held at a position of the user's (TrackersConstrEnable off) keep it: turning them would lose it.
void TurnTrackersTo(TShdScene& scene, const TShadingFactorResult& r) {
  if (!r.Shades || !scene.TrackersConstrEnable) return;
  bool turned = false;
  for (TShdField* f : scene.ObjectsList.Trackers())
    if (auto* t = dynamic_cast<TShdTrackerField*>(f); t != nullptr && t->PlanSuiv) {
      t->SetSunPosition(r.SunH, r.SunAz);
      turned = true;
    }
  if (turned) scene.CalculateProjection(r.SunAz, r.SunH);
}

// Each listener of a copy of the list (a listener may change the list), in order.
template <class T>
void TellListeners(const std::vector<std::function<void(T&)>>& aList, T* aObj) {
  if (aObj == nullptr) return;
  const auto listeners = aList;
  for (const auto& l : listeners)
    if (l) l(*aObj);
}

}  // namespace shd_scene_shades_detail

void TShdScene::ApplyShades(const TShadingFactorResult* aResult) {
  if (!aResult) return;
  shd_scene_shades_detail::TurnTrackersTo(*this, *aResult);
  shd_scene_shades_detail::PutShades(ObjectsList, *aResult, true);
}

bool TShdScene::ApplyShadesFromStep(int aStep) {
  const TShadingFactorResult* r = DayShadingFactors.GetFactorByDate(
      TDateSetHourDec(DayShadingFactors.Day(), DayShadingFactors.StartHour() + DayShadingFactors.HourStep() * (aStep - 1)));
  if (!r) return false;
  ShadingFactor.CopyInst(*r);
  shd_scene_shades_detail::TurnTrackersTo(*this, ShadingFactor);
  shd_scene_shades_detail::PutShades(ObjectsList, ShadingFactor, false);
  HSolE = ShadingFactor.SunH;
  AzSolE = ShadingFactor.SunAz;
  DateOmbreE = ShadingFactor.FDate;
  return true;
}

void TShdScene::InvalidateShades() {
  if (!ShadingFactor.Shades || ShadingFactor.Shades->empty()) return;
  DayShadingFactors.Clear();
  for (TShdField* f : ObjectsList.Fields())
    if (f)
      for (const auto& face : f->Faces()) face->ClearShades();
}

tErrorRec TShdScene::CalculAnimation(const TDate& aDate, int aStepMinutes, const TShdAnimationRun& run) {
  tErrorRec rec;
  const TGeoSite* site = run.Site != nullptr ? run.Site : SceneSite();
  if (site == nullptr || !site->IsValid() || aStepMinutes < 1 || aStepMinutes > 24 * 60) {
    rec.SetError(efBTM_InvalidParameterValue, {}, "CalculAnimation");
    return rec;
  }
  // An edited scene sets its fields' masks up again at its first step.
  if (NeedsSaving()) RAZModifBit(shd_scene_bits::kModifSignifObjects);
  const TShadingsMode savedModes = ShadingsMode;
  ShadingsMode = ShadingsModeBit(foLinear);
  if (VerifModulesDefined()) {
    ShadingsMode |= ShadingsModeBit(foModules);
    if (HasThinObjects()) ShadingsMode |= ShadingsModeBit(foThinObject);
  }
  TShdAnimationLayout* layout = run.Layout;
  if (layout != nullptr)
    ShadingsMode = TShadingsMode((ShadingsMode & ~ShadingsModeBit(foModules)) | ShadingsModeBit(foModLayout));
  SetBottomCellAver();
  DayShadingFactors.Clear();
  DayShadingFactors.SetHourStep(aStepMinutes / 60.0);
  DayShadingFactors.SetDay(aDate, *site);
  DateOmbreE = aDate;
  // The day plot of a former day goes; the caller's maker draws this one.
  FactOmbrageJourPlot.reset();
  if (run.DayPlot) FactOmbrageJourPlot = run.DayPlot(*this, DayShadingFactors);
  const TPlanCapteurs* plane = EnIncid_PlanCapteurs();
  const int n = DayShadingFactors.NHourStep();
  const std::string dayLine = T("DayOfYear", toCapital) + " " + DateStr(aDate, "dd/mm/yy");
  for (int i = 1; i <= n; ++i) {
    const TDate d = DayShadingFactors.DateOfStep(i);
    // The window names the step about to be computed, so that a slow step shows its own hour; a stop asked
    // there ends the day before that step.
    if (run.Progress) run.Progress(double(i) / n);
    if (run.ProgressLines)
      run.ProgressLines(double(i) / n, dayLine, T("Hour", toCapital) + " " + DateStr(d, "hh:nn", false, '/', 'h'));
    if (run.Aborted && run.Aborted()) break;
    if (layout == nullptr || layout->ShowsStep(d)) {
      if (!DayShadingFactors.GetFactorByDate(d)) {
        TShadingFactorResult r;
        r.SetDate(d, site);
        ShadingFactor.InitInst();
        CalculFactOmbrage(r.SunH, r.SunAz);
        r.CopyInst(ShadingFactor);
        r.FDate = d;
        r.Shades = std::make_shared<const TSceneShades>(GetShades());
        r.IndexInList = int32_t(DayShadingFactors.Results.size()) + 1;
        if (layout != nullptr) {
          // The module layout works on the irradiances the plane's orientations receive under a clear sky.
          if (plane != nullptr) {
            const int nOrient = std::clamp<int>(plane->NOrient, 1, 8);
            for (int j = 1; j <= nOrient; ++j) {
              TOrientParams o;
              o.Initialize();
              plane->ToOrientParams(j, o);
              r.SetGlobPlane_ClearSky(o, d, j, *site);
            }
          }
          layout->StepComputed(r);
        }
        DayShadingFactors.Results.push_back(r);
      }
      const TShadingFactorResult& r = *DayShadingFactors.GetFactorByDate(d);
      ShadingFactor = r;
      DateOmbreE = r.FDate;
      HSolE = r.SunH;
      AzSolE = r.SunAz;
      NotifyAnimationStep(double(i) / n, std::string());
      if (FactOmbrageJourPlot) FactOmbrageJourPlot->Paint();
    }
  }
  ShadingsMode = savedModes;
  return rec;
}

void TShdScene::NotifyAnimationStep(double aProgressFraction, const std::string& aMessage) {
  (void)CallProgressHandlers(&OnAnimationStep, aProgressFraction, aMessage);
}

void TShdScene::SetDateOmbre(const TDate& aValue) {
  // The shown date is the date of the shading, so that its sun and the date never belong to two moments.
  DateOmbreE = aValue;
  FDateOmbre = aValue;
  const TGeoSite* site = SceneSite();
  if (site == nullptr || !site->IsValid()) return;
  TSunGeom sun(*site, aValue);
  HSolE = FHSol = sun.HSolR;
  AzSolE = FAzSol = sun.AzSolR;
}

void TShdScene::RAZObjShdSignif() {
  for (TShdField* f : ObjectsList.Fields())
    if (f) f->RAZObjShdSignif();
  RAZModifBit(shd_scene_bits::kModifSignifObjects);
}

void TShdScene::RAZPartialFields() {
  for (TShdField* f : ObjectsList.Fields())
    if (f) f->Calcul &= ~(1u << kShdPartialFieldBit);
}

void TShdScene::RAZPartialObjects() {
  for (const auto& o : ObjectsList.Items()) o->Calcul &= ~(1u << kShdPartialBit);
}

void TShdScene::RAZTablesOmbrage(bool aRAZOptimiz) {
  using namespace shd_scene_bits;
  RAZTablesOmbrage();
  // The partial scene's tables were made for the scene as it was.
  PartialOmbrage.reset();
  Calcul &= ~((1u << kLinTablesValid) | (1u << kModTablesValid) | (1u << kOldLinTables) | (1u << kOldModTables));
  if (aRAZOptimiz) RAZObjShdSignif();
  WriteLogMsg("Raz tables", "TShdScene", "RAZTablesOmbrage", ltDev);
  InvalidateShades();
  SetObjectEdited();
}

void TShdScene::RAZOmbrages(bool aRAZTables) {
  // The stage reached tells, in the report of a fault, what was reset and what was not (the stages done stay done).
  int indic = 0;
  try {
    // The module layout's shades and the trackers' positions came from this scene's results.
    FactOmbrageJourPlot.reset();
    if (TModuleLayout* layout = ModuleLayout()) layout->ClearShades();
    indic = 1;
    RAZTracking();
    RAZPartialObjects();
    indic = 2;
    ShadingFactor.InitInst();
    indic = 3;
    DayShadingFactors.Clear();
    indic = 4;
    // Bit 1, not the modified bit 0: dropped results are no change of the scene that asks to be saved.
    SetModifBit(kModifInactive);
    indic = 5;
    if (aRAZTables) RAZTablesOmbrage(true);
    indic = 6;
    RAZActiveSurfCalc();
  } catch (const std::exception& e) {
    const std::string stage = std::to_string(indic);
    (void)ShowWarning("Erreur " + std::string(e.what()) + "\r\n\nIndic = " + stage + ",  RazTables = " +
                          BoolStr(aRAZTables),
                      "TShdScene.RAZOmbrages");
    WriteLogMsg(std::string(e.what()) + ", Indic=" + stage, "TShdScene", "RazOmbrages", ltErr);
    throw;
  }
}

void TShdScene::RAZOmbragesKeepModifState() {
  const bool neededSaving = NeedsSaving();
  const uint32_t modif = GetModifVal();
  RAZOmbrages(true);
  SetModifVal(modif);
  if (!neededSaving) SetObjectLoaded();
}

void TShdScene::ClearOmbrages() {
  RAZOmbrages(true);
  // Each zone's listeners hear of it while it still exists.
  for (auto& z : Zones) {
    shd_scene_shades_detail::TellListeners(OnZoneDeleted, z.get());
    z.reset();
  }
  Zones.clear();
  ZonesMasks.clear();
  Groups.clear();
  if (PartialGroup) PartialGroup->Indices.clear();
  ObjectsList.ClearAll();
  InvalidateShades();
  SetSimulParEdited();
  // The emptied scene is a new one: its settings, modes and orientations start again as a new scene's, so that
  // what fills it next (an import, the editor) is not computed with the former scene's choices.
  InitInst(0);
  NoOrientInPC = {};
  RAZActiveSurfCalc();
}

void TShdScene::FreeInst() {
  RAZOmbrages(true);
  // The groups and zones first: they take their members out while the objects still exist.
  Zones.clear();
  ZonesMasks.clear();
  Groups.clear();
  if (PartialGroup) PartialGroup->Indices.clear();
  ObjectsList.ClearAll();
  ChampsEnvelope = TOctoR::Create();
  GroundPoly.clear();
  GroundPolyDrawn = false;
  RAZGroundCaches();
  FactOmbrageJourPlot.reset();
}

void TShdScene::ObjectAdded(TShdObject* aObj) { ObjectsAdded({aObj}); }

void TShdScene::ObjectsAdded(const std::vector<TShdObject*>& aObjs) {
  SetSimulParEdited();
  RAZTablesOmbrage(true);
  InvalidateShades();
  RAZActiveSurfCalc();  // the areas were the former list's
  SetModified(true);
  for (TShdObject* o : aObjs) shd_scene_shades_detail::TellListeners(OnObjectAdded, o);
}

void TShdScene::ObjectDeleted(TShdObject* aObj) {
  SetSimulParEdited();
  RAZTablesOmbrage(true);
  InvalidateShades();
  RAZActiveSurfCalc();  // the areas were the former list's
  SetModified(true);
  shd_scene_shades_detail::TellListeners(OnObjectDeleted, aObj);
}

void TShdScene::CollectModif() {
  if (ObjectsList.Count() == 0) {
    Calcul = 0;
    return;
  }
  for (const auto& o : ObjectsList.Items())
    if (o->GetModified()) {
      SetSimulParEdited();
      RAZTablesOmbrage(true);
      return;
    }
}

bool TShdScene::HasModulesDef() const {
  for (const auto& o : ObjectsList.Items())
    if (const auto* f = dynamic_cast<const TShdField*>(o.get()); f && f->DefModules == foModules) return true;
  return false;
}

int TShdScene::SetPlanOmbrage(std::string& bBuf) {
  bBuf = T("NoFieldDefined");
  if (!PlanOmbrage) PlanOmbrage = std::make_unique<TPlanCapteurs>();
  TPlanCapteurs& pc = *PlanOmbrage;
  pc.InitInst(1);
  if (NFields() <= 0) return 0;
  int r = 0;
  const tErrorRec tracking = VerifTrackingParams({}, ecNone);
  if (tracking.ErrCode != ecNone) {
    bBuf = tracking.EMessage;
  } else if (const tErrorRec orient = VerifFieldsOrientation({}, ecNone); orient.ErrCode != ecNone) {
    bBuf = orient.EMessage;
  } else {
    r = 6;
    const int n = NOrient_Shd;
    const TShdObject* first = ObjectsList.Items().empty() ? nullptr : ObjectsList.Items().front().get();
    const auto* rows = dynamic_cast<const TShdShedField*>(first);
    if (n == 1 && first != nullptr) {
      switch (first->ObjPVType) {
        case pvShdArrayTable:
        case pvShdArrayRect:
        case pvShdArrayPoly:
          pc.FieldType = ftFixedPlane;
          pc.InclPlR = OrientTilt(1);
          pc.AzPlR = OrientAzim(1);
          r = 1;
          break;
        case pvShdArrayShed:
        case pvShdArrayDome:
        case pvShdArraySunShield:
          if (rows == nullptr) {
            r = 0;
            break;
          }
          {
            const bool shields = first->ObjPVType == pvShdArraySunShield;
            pc.FieldType = shields ? ftSunShields : ftSheds;
            pc.InclPlR = OrientTilt(1);
            pc.AzPlR = OrientAzim(1);
            pc.NSheds = int16_t(std::clamp(NTables(0), 0, 32767));
            pc.Pitch = rows->PitchNS;
            pc.LargCapt = rows->LargShed;
            // The upper and lower bands of the rows; a sun shield hangs the other way up.
            pc.LargHaut = shields ? rows->Cadre[1] : rows->Cadre[3];
            pc.LargBas = shields ? rows->Cadre[3] : rows->Cadre[1];
            r = 3;
          }
          break;
        default: r = 0; break;
      }
    } else if (n >= 2 && n <= 7) {
      pc.FieldType = ftMultiOrient;
      pc.NOrient = int16_t(n);
      for (int i = 1; i <= n; ++i) {
        pc.InclPlMulti[size_t(i)] = OrientTilt(i);
        pc.AzimPlMulti[size_t(i)] = OrientAzim(i);
      }
      r = 2;
    }
    // Any plane found leaves no message, not only a fixed one: "no field defined" would be a false message on a
    // scene of rows or of several orientations, which has fields.
    if (r != 0) bBuf.clear();
  }
  if (IsTracking() <= 0) return r;
  if (tracking.ErrCode == efSHT_TrakParamsNotIdentical)
    for (TShdField* f : ObjectsList.Trackers())
      if (const auto* t = dynamic_cast<const TShdTrackerField*>(f); t != nullptr && t->PlanSuiv) {
        pc.CopyInst(*t->PlanSuiv);
        break;
      }
  if (tracking.ErrCode != ecNone) return int(tracking.ErrCode);
  // Trackers found: likewise no message.
  bBuf.clear();
  return 5;
}

}  // namespace tarvik
