// State of a variant (results valid, needs saving, run ended or aborted) and its queries (site, meteo, system
// kind, self-consumption, tracking).
#include <cmath>

#include "project/scene_link/variant_scene.h"
#include "project/variant/scene_system_kind.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/needs/user_needs.h"
#include "project/project/p50_p90.h"
#include "project/project/project.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "project/modulelayout/module_layout.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"

namespace tarvik {

// ---- State ----

void TVCalcul::SetSimulationSuccessful() {
  // The mark goes to the variant itself, then to the objects it owns. Optional ones are tested
  // first, but fLegacyEnIncidente is called without a test here and in SetResultsLoaded, so it
  // must exist before a run ends or results are loaded.
  TObjPV::SetSimulationSuccessful();
  if (Systeme) Systeme->SetSimulationSuccessful();
  if (fMainArray) fMainArray->SetSimulationSuccessful();
  if (Horizon) Horizon->SetSimulationSuccessful();
  if (ShdScene) ShdScene->SetSimulationSuccessful();
  if (ModuleLayout) ModuleLayout->SetSimulationSuccessful();
  if (UserNeeds) UserNeeds->SetSimulationSuccessful();
  if (GridStorage) GridStorage->SetSimulationSuccessful();
  fLegacyEnIncidente->SetSimulationSuccessful();
  // These three copies record the project settings the results were computed with.
  // ResultsOfProjectSettings compares them with the project's current values later. Without a
  // project the former copies stay as they were.
  if (Projet) {
    TranspositionAlgorithm = Projet->TranspositionAlgorithm;
    ACLossesRef = Projet->ACLossesRef;
    AlbedoSimul = Projet->Albedo;
  }
  SetObjectEdited();
  if (VarList) VarList->SetWordMode();
  // The run-state bits 1..12 and the tool bits 20..31 go; bits 20, 24, 26 and 27 are derived again when the
  // variant is written, and bits 22, 23, 25 and 29 are kept: they describe the variant's settings (result export,
  // optimised simulation, P50-P90 on apparent energy, ageing tool), not the run, and nothing would restore them.
  constexpr uint32_t kKeptSettings = (1u << kVCBitResultExport) | (1u << kVCBitOptimizedSimul) |
                                     (1u << kVCBitP50P90EApp) | (1u << kVCBitAgingTool);
  // The first mask keeps bit 0 and bits 13 to 19. For example, 0x00100021 (bits 0, 5 and 20)
  // becomes 0x00000001, while bit 22 would survive through kKeptSettings.
  Calcul &= 0x000FE001u | kKeptSettings;
  // Version tests such as the one in EcoSellsNothing judge the variant by the running program's
  // version from here on.
  SetVersion(RuntimeVersion());
}

// Only the base object is told. The owned objects, the recorded project settings and the bits of
// Calcul are not touched here, unlike after a successful run.
void TVCalcul::SetSimulationAborted() { TObjPV::SetSimulationAborted(); }

// Loading marks the same objects as a successful run but records nothing: copying the project's
// settings here would make ResultsOfProjectSettings compare the project with itself and hide a
// change made since the run.
void TVCalcul::SetResultsLoaded() {
  TObjPV::SetResultsLoaded();
  fLegacyEnIncidente->SetResultsLoaded();
  if (Systeme) Systeme->SetResultsLoaded();
  if (fMainArray) fMainArray->SetResultsLoaded();
  if (Horizon) Horizon->SetResultsLoaded();
  if (ShdScene) ShdScene->SetResultsLoaded();
  if (ModuleLayout) ModuleLayout->SetResultsLoaded();
  if (UserNeeds) UserNeeds->SetResultsLoaded();
  if (GridStorage) GridStorage->SetResultsLoaded();
}

// The objects whose inputs the results depend on, in the order they are asked; absent ones are skipped. The
// scene and the module layout count: an edit of the shading scene alone makes the results stale.
bool TVCalcul::HasValidResults() const {
  if (!TObjPV::HasValidResults()) return false;
  // Plain pointers for the loop, ownership stays with the variant. An object added to the variant
  // whose inputs affect the results belongs in this list, in the two methods that mark results and
  // in HasValidResultsStr.
  const TObjPV* owned[] = {fLegacyEnIncidente.get(), Systeme.get(), fMainArray.get(), Horizon.get(),
                           ShdScene.get(),           ModuleLayout.get(), UserNeeds.get(), GridStorage.get()};
  for (const TObjPV* o : owned)
    if (o != nullptr && !o->HasValidResults()) return false;
  return true;
}

bool TVCalcul::ResultsOfProjectSettings() const {
  if (!Projet) return true;
  // Settings the results do not say they were computed with are taken for those of the project.
  if (TranspositionAlgorithm != trNone && TranspositionAlgorithm != Projet->TranspositionAlgorithm) return false;
  // Twelve zero albedos mean that no settings were recorded. ACLossesRef has no such unset value
  // of its own, so it may be compared only after this test. Months run from 1 to 12 and element 0
  // is not read.
  bool recorded = false;
  for (int m = 1; m <= 12; ++m) recorded = recorded || AlbedoSimul[static_cast<size_t>(m)] != 0.0;
  if (!recorded) return true;
  if (ACLossesRef != Projet->ACLossesRef) return false;
  // The tolerance absorbs rounding: 0.2000 against 0.2004 still counts as equal, 0.200 against
  // 0.201 does not.
  for (int m = 1; m <= 12; ++m)
    if (std::fabs(AlbedoSimul[static_cast<size_t>(m)] - Projet->Albedo[static_cast<size_t>(m)]) > 5e-4) return false;
  return true;
}

std::string TVCalcul::HasValidResultsStr() const {
  // Both words are padded to six characters so that the values line up in the report.
  auto flag = [](bool b) { return std::string(b ? "  True" : " False"); };
  // Appended piece by piece: GCC 12 at -O3 sees an overread in the chained temporaries (a false alarm).
  std::string s = "VCalcul HasValidResults     = ";
  // This is the base object's flag alone. It can read True while HasValidResults() of the variant
  // is false because one of the objects listed below is stale.
  s += flag(TObjPV::HasValidResults());
  s += "\r\n";
  // An absent object gets its nil text instead of a flag, which matches HasValidResults, where it
  // is skipped and cannot make the results stale.
  auto line = [&](const TObjPV* o, const char* prefix, const char* nil) {
    s += o != nullptr ? std::string(prefix) + flag(o->HasValidResults()) : std::string(nil);
    s += "\r\n";
  };
  line(fLegacyEnIncidente.get(), "EnIncidente.HasValidResults = ", "EnIncidente = nil");
  line(Systeme.get(), "Systeme.HasValidResults     = ", "Systeme = nil");
  line(fMainArray.get(), "MainArray.HasValidResults   = ", "MainArray = nil");
  line(Horizon.get(), "Horizon.HasValidResults     = ", "Horizon = nil");
  line(ShdScene.get(), "ShdScene.HasValidResults    = ", "ShdScene = nil");
  line(ModuleLayout.get(), "ModuleLayout.HasValidResults= ", "ModuleLayout = nil");
  line(UserNeeds.get(), "UserNeeds.HasValidResults   = ", "UserNeeds = nil");
  line(GridStorage.get(), "GridStorage.HasValidResults = ", "GridStorage = nil");
  return s;
}

// The argument must stay false. NeedsSavingStr calls this method, so logging from here would go
// round without end: NeedsSavingLog, NeedsSavingStr, NeedsSaving and back.
bool TVCalcul::NeedsSaving() const { return NeedsSavingLog(false); }

bool TVCalcul::NeedsSavingLog(bool aLog) const {
  auto needs = [](const TObjPV* o) { return o != nullptr && o->NeedsSaving(); };
  // One part with unsaved changes is enough, and the evaluation stops at the first one found.
  // Absent objects count as saved, and P50_P90 counts only while it is both defined and present.
  const bool r = TObjPV::NeedsSaving() || needs(fLegacyEnIncidente.get()) || needs(Systeme.get()) ||
                 needs(fMainArray.get()) || needs(Horizon.get()) || needs(ShdScene.get()) ||
                 needs(ModuleLayout.get()) || needs(UserNeeds.get()) || needs(GridStorage.get()) ||
                 CarbonBalanceNeedsSaving() || EcoEvaluationNeedsSaving() || AgingToolNeedsSaving() ||
                 (isP50_P90Defined() && P50_P90 && P50_P90->NeedsSaving()) || NotesNeedsSaving;
  if (aLog) WriteLogMsg(NeedsSavingStr(), "TVCalcul", "NeedsSaving", ltDev);
  return r;
}

std::string TVCalcul::NeedsSavingStr() const {
  const bool all = NeedsSaving();
  auto yn = [](bool b) { return std::string(b ? "Y" : "N"); };
  auto needs = [](const TObjPV* o) { return o != nullptr && o->NeedsSaving(); };
  std::string s = "TVCalcul.NeedsSaving     = " + yn(all) + "\r\n";
  // With nothing to save the report is its first line only. A Y there with N on the lines below
  // points to a part that has no line of its own, such as the base object, fLegacyEnIncidente, the
  // ageing tool or the notes.
  if (!all) return s;
  s += "Systeme.NeedsSaving       = " + yn(needs(Systeme.get())) + "\r\n";
  s += "MainArray.NeedsSaving     = " + yn(needs(fMainArray.get())) + "\r\n";
  s += "Ombrage.NeedsSaving       = " + yn(needs(ShdScene.get())) + "\r\n";
  s += "ModuleLayout.NeedsSaving  = " + yn(needs(ModuleLayout.get())) + "\r\n";
  s += "UserNeeds.NeedsSaving     = " + yn(needs(UserNeeds.get())) + "\r\n";
  if (Horizon) s += "Horizon.NeedsSaving       = " + yn(Horizon->NeedsSaving()) + "\r\n";
  if (GridStorage) s += "GridStorage.NeedsSaving   = " + yn(GridStorage->NeedsSaving()) + "\r\n";
  if (!CarbonBalance.IsEmpty()) s += "CarbonBalance.NeedsSaving = " + yn(CarbonBalanceNeedsSaving()) + "\r\n";
  if (!EcoEvaluation.IsEmpty()) s += "EcoEvaluation.NeedsSaving = " + yn(EcoEvaluationNeedsSaving()) + "\r\n";
  if (isP50_P90Defined() && P50_P90) s += "P50_P90.NeedsSaving       = " + yn(P50_P90->NeedsSaving()) + "\r\n";
  return s;
}

void TVCalcul::ToolBlocksSaved() {
  // The copies stand for the tool blocks as last saved, so this belongs after the blocks have been
  // written: called earlier, it would take unsaved edits for saved ones.
  fEcoEvaluationSaved = EcoEvaluation;
  fCarbonBalanceSaved = CarbonBalance;
  fAgingToolSaved = AgingTool;
}

void TVCalcul::RAZSimul() {
  // Clears bits 0 to 12, so bit 0 goes too, which a successful run keeps: 0x2005 becomes 0x2000
  // here but 0x2001 there.
  Calcul &= ~0x1FFFu;
  if (VarList) VarList->ClearData();
  SimulPlotsClearData();
  // The simulation's own site and meteo are refreshed from the project, and their parent is set to
  // that of the project's objects rather than to the variant. SiteSimul, and MeteoSimul when the
  // project has a meteo, must already exist. Without a project the old copies remain.
  if (Projet) {
    SiteSimul->CopyInst(Projet->SitePrj);
    SiteSimul->SetParentObj(Projet->SitePrj.GetParentObj());
    if (Projet->MeteoPrj) {
      MeteoSimul->CopyInst(*Projet->MeteoPrj);
      MeteoSimul->SetParentObj(Projet->MeteoPrj->GetParentObj());
    }
  }
  SetEcoEvalValid(false);
  DiscardAgingResults();
}

void TVCalcul::DiscardAgingResults() {
  if (AgingTool.IsEmpty()) return;
  // Only the list of simulations and its count are dropped, since they belong to the discarded
  // results. The other tags of the block stay.
  AgingTool.RemoveTag("SimList");
  AgingTool.RemoveTag("SimCount");
}

void TVCalcul::RAZVEStatus() {
  for (tErrorRec& r : VEStatus) r = tErrorRec{};
}

std::string TVCalcul::GetResultsInfo(const std::string& anID) const {
  // An entry is a four-character identifier followed directly by its text: "ABCDxyz" asked with
  // "ABCD" gives "xyz". anID must have exactly four characters to match, the first match wins, and
  // an entry without text is treated as absent.
  for (const std::string& l : ResultsInfos)
    if (l.size() > 4 && l.compare(0, 4, anID) == 0) return l.substr(4);
  return {};
}

// ---- Queries ----

const TGeoSite* TVCalcul::GetSiteEff() const {
  // The site copied for the simulation has priority once it is defined. The fallback is the
  // project's, which is null for a variant without a project, so callers must test the result.
  if (SiteSimul && SiteSimul->isDefined()) return SiteSimul.get();
  return GetSitePrj();
}

const TGeoSite* TVCalcul::GetSitePrj() const { return Projet ? &Projet->SitePrj : nullptr; }

const TMeteo* TVCalcul::GetMeteoEff() const {
  // The object's type decides, not the presence of data: a pvVCalcul reads the project's meteo
  // even though RAZSimul also fills MeteoSimul. Any other type than these two gets null.
  if (ObjPVType == pvVCalcul) return Projet ? Projet->MeteoPrj.get() : nullptr;
  if (ObjPVType == pvVCalculMes) return MeteoSimul.get();
  return nullptr;
}

TPlanCapteurs* TVCalcul::GetPlanCapteurs() const {
  return fLegacyEnIncidente ? fLegacyEnIncidente->PlanCapteurs.get() : nullptr;
}

TFieldType TVCalcul::GetFieldType() const {
  const TPlanCapteurs* pc = GetPlanCapteurs();
  // Without a plane the answer is a type that none of the switches in HasBackTracking and
  // GetSystemKind list, so they take their default branch.
  return pc != nullptr ? pc->FieldType : ftHorizontal;
}

tSystemType TVCalcul::GetSystemType() const { return Systeme ? Systeme->SystemType : stNone; }

namespace {
// Whether the economic evaluation, kept on its lines, sells nothing: its selling tariff ("TariffType") is written
// only when there is one, and files before 7.0.0 always had one (fixed or variable, from their tariff flags).
bool EcoSellsNothing(const TOpaqueBlock& aEco, const TVersion& aVersion) {
  // The version test must precede the search for the tag: a missing "TariffType" means no sale
  // only from 7.0.0 on.
  if (aEco.IsEmpty() || aVersion.IsOlderThan(7, 0, 0)) return false;
  std::string value;
  if (!aEco.FindTag("TariffType", &value)) return true;
  return TrimSpaces(value) == "taNone";
}
}  // namespace

bool TVCalcul::UsesSelfConsumption() const {
  // A stand-alone system whose economic evaluation sells nothing values its energy as consumed on site.
  if (GetSystemType() == stBattery) return EcoSellsNothing(EcoEvaluation, GetVersion());
  // The option bit alone is not enough. It has an effect only on a grid system whose user needs
  // exist and are limited.
  return GetBit(kVCBitSelfConsumption) && GetSystemType() == stGrid && UserNeeds &&
         UserNeeds->LoadType != ltUnlimited;
}

bool TVCalcul::SelfConsumptionDefined() const {
  if (!UserNeeds) return false;
  // Looks at the load type only, not at the option bit or the system type. A new load type counts
  // as undefined until it is listed here.
  switch (UserNeeds->LoadType) {
    case ltConstant:
    case ltMonthly:
    case ltDailyProfile:
    case ltProbability:
    case ltHouseHold:
    case ltHourlyFile:
      return true;
    default:
      return false;
  }
}

bool TVCalcul::usesGridStorage() const { return Systeme && Systeme->usesGridStorage(); }

// Both tests are needed, because GetgsStrategy reports the strategy of the GridStorage object even
// when the system does not use storage.
bool TVCalcul::IsPeakShaving() const { return usesGridStorage() && GetgsStrategy() == gsPeakShaving; }

tGridStorageStrategy TVCalcul::GetgsStrategy() const { return GridStorage ? GridStorage->Strategy : gsNoStorage; }

tErrorRec TVCalcul::ReadyForSimulation() { return VerifVCalcul(tErrOptions{eoDistFields}, ecNone); }

bool TVCalcul::HasTracking() const {
  const TPlanCapteurs* pc = GetPlanCapteurs();
  return pc != nullptr && pc->IsTracking();
}

bool TVCalcul::HasBackTracking() const {
  // Answers from the field type alone, whereas IsBackTracking asks the plane for its actual
  // setting.
  switch (GetFieldType()) {
    case ftUnlimTracking:
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
    case ftTrackHorizAxis:
    case ftTrackSunShield:
    case ftTrackFrameNS:
    case ftTrackFrameEW:
      return true;
    default:
      return false;
  }
}

bool TVCalcul::IsBackTracking() const {
  const TPlanCapteurs* pc = GetPlanCapteurs();
  // HasTracking is true only when the plane exists, so it must stay on the left to protect the use
  // of pc.
  return HasTracking() && pc->IsBacktracking();
}

TSystemKind TVCalcul::GetSystemKind() const {
  // The system type is asked before the field type and the scene: a stand-alone, pumping or
  // DC-grid system gets its kind whatever its planes are. Systeme needs no test under stBattery,
  // since GetSystemType gives stNone without it.
  switch (GetSystemType()) {
    case stBattery:
      return Systeme->UsesBackUp() ? skStandAloneBU : skStandAlone;
    case stPumping:
      return skPumping;
    case stDCGrid:
      return skDCGrid;
    default:
      break;
  }
  switch (GetFieldType()) {
    case ftSheds:
      return skUnlimSheds;
    case ftSunShields:
      return skUnlimSunShields;
    case ftSeasonalTilt:
      return skSeasonalTilt;
    case ftUnlimTracking:
      return IsBackTracking() ? skUnlimTrackingBT : skUnlimTracking;
    default:
      break;
  }
  // The scene's fields decide the other kinds; a variant without a scene has no near shadings. A scene block this
  // program keeps unread (no scene class) says nothing of its fields.
  const TVariantScene* scene = Scene();
  if (scene == nullptr) return skNoShadings;
  TSceneKindSummary sum;
  sum.NFields = scene->NFields();
  // True when the simulation uses none of the three shading modes, even if the scene contains
  // fields.
  sum.SimulShadingsEmpty = !scene->SimulUses(TSceneShading::Linear) && !scene->SimulUses(TSceneShading::Modules) &&
                           !scene->SimulUses(TSceneShading::ModLayout);
  sum.NTables = scene->NTables();
  for (const TSceneFieldFacts& f : scene->FieldFacts()) {
    switch (f.Kind) {
      case pvShdArrayRect: ++sum.NRect; break;
      case pvShdArrayPoly: ++sum.NPoly; break;
      case pvShdArraySunShield: ++sum.NSunShield; break;
      case pvShdArrayTable: ++sum.NTableField; break;
      case pvShdArrayShed: ++sum.NShedField; break;
      case pvShdArrayTracking: ++sum.NTracker; break;
      case pvShdArrayDome: ++sum.NDome; break;
      default: break;
    }
    // Only tables and sheds supply rows. The division turns radians into degrees, 0.01745329 being
    // pi/180: an azimuth of 1.5708 becomes about 90.
    if (f.Kind == pvShdArrayTable || f.Kind == pvShdArrayShed)
      sum.Rows.push_back({f.Azimuth / 0.01745329, f.OriginZ});
  }
  return SceneSystemKind(sum, IsBackTracking());
}

std::string TVCalcul::SystemKindLibStr(TSystemKind aSystemKind) {
  struct Label {
    TSystemKind Kind;
    const char* Key;
    bool Capital;
  };
  // The keys go to T exactly as spelt here, so correcting an odd spelling would ask for a
  // different text. A kind without an entry gives an empty string, so a new kind needs its line
  // here.
  static constexpr Label kLabels[] = {
      {skNoShadings, "No3DSceneDefined", false},      {skSeasonalTilt, "ShedsSeasonalTilt", false},
      {skUnlimSheds, "UnlimitedSheds", true},         {skUnlimSunShields, "UnlimitedSunShields", true},
      {skSheds, "ShedsSystem", false},                {skShedSingle, "ShedsSingleArray", false},
      {skShedsGround, "ShedsOnGround", false},        {skShedsHill, "GroudSystShedsOnHill", false},
      {skTablesHill, "GroudSystTablesOnHill", false}, {skShedsBuilding, "ShedsOnBuilding", false},
      {skTablesBuilding, "TablesOnBuilding", false},  {skDomes, "RowsAsDomes", false},
      {skUnlimTracking, "UnlimitedTrackers", true},   {skUnlimTrackingBT, "UnlimTrackedsWithBT", true},
      {skTracking, "TrackingSystem", true},           {skBackTracking, "TrackingSystemwithBT", true},
      {skTrackSingle, "TrackersSingleArray", false},  {skBackTrackSingle, "TrackersSingleArrayBT", false},
      {skBuilding, "BuildingSystem", false},          {skStandAlone, "StandAloneSystemBatt", false},
      {skStandAloneBU, "StandAloneBackUp", false},    {skPumping, "PumpingSystem", false},
      {skDCGrid, "DCGridSystem", false},
  };
  for (const Label& l : kLabels)
    if (l.Kind == aSystemKind) return T(l.Key, l.Capital ? toCapital : 0);
  return {};
}

}  // namespace tarvik
