// The small questions the program asks a scene: counts by orientation, areas, modes its content allows, the
// bookkeeping after an edit in the scene dialog, and the partitions applied to several fields at once.
#include <algorithm>
#include <cmath>

#include "project/modulelayout/module_layout.h"
#include "project/orientation/coll_plane.h"
#include "shading/building/building_object.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"
#include "util/text/dates.h"

namespace tarvik {

namespace shd_scene_queries_detail {

// A kind listed here makes NTables ask for real table dimensions before it counts the field; other
// kinds, such as polygons, are counted without that test.
bool TableBasedKind(tObjPVType k) {
  return k == pvShdArrayTable || k == pvShdArrayShed || k == pvShdArraySunShield || k == pvShdArrayTracking ||
         k == pvShdArrayDome;
}

// Calls f on each item that is a TShdField, in list order, and passes over the others. The walk
// has no early exit: a return inside a caller's lambda skips that one field only. The field comes
// as non-const even from a const list, so SetPartitions can edit through it, while the counting
// lambdas take it as const.
template <typename F>
void ForFields(const TShdObjectList& list, F f) {
  for (const auto& o : list.Items())
    if (auto* field = dynamic_cast<TShdField*>(o.get())) f(*field);
}

}  // namespace shd_scene_queries_detail

// aNoOrient is a scene orientation number, compared with GetNoOrient; 0 takes the fields of all
// orientations.
int TShdScene::NFields(bool aPartial, int aNoOrient) const {
  int n = 0;
  shd_scene_queries_detail::ForFields(ObjectsList, [&](const TShdField& f) {
    if (aPartial && !f.IsPartialField()) return;
    if (aNoOrient != 0 && f.GetNoOrient() != aNoOrient) return;
    ++n;
  });
  return n;
}

// The filter is a collector plane orientation, not a scene one as in NFields, hence
// GetNoOrientInSystem; 0 means no filter.
int TShdScene::NTables(int aNoOrientPC) const {
  int n = 0;
  shd_scene_queries_detail::ForFields(ObjectsList, [&](const TShdField& f) {
    if (aNoOrientPC != 0 && f.GetNoOrientInSystem() != aNoOrientPC) return;
    // A table-based field without a real table size holds no table.
    if (shd_scene_queries_detail::TableBasedKind(f.ObjPVType)) {
      const auto* t = dynamic_cast<const TShdTableField*>(&f);
      if (!t || !(t->LargShed > 0.01 + 1e-9) || !(t->LongShed > 0.01 + 1e-9)) return;
    }
    n += f.NTablesInArray;
  });
  return n;
}

// One field that answers -9999 (not defined) makes the whole answer -9999, so callers must test
// for it before using the number: fields of 20, -9999 and 30 modules give -9999, not 50.
int TShdScene::NModules(int aNoOrientPC) const {
  int n = 0;
  bool undefined = false;
  shd_scene_queries_detail::ForFields(ObjectsList, [&](const TShdField& f) {
    // Of the dome fields, only the main ones contribute; the others are skipped before their
    // module number is asked, so they cannot make the result undefined either.
    if (const auto* d = dynamic_cast<const TShdDomeField*>(&f); d && !d->IsMainField()) return;
    if (aNoOrientPC != 0 && f.GetNoOrientInSystem() != aNoOrientPC) return;
    const int m = f.NModInField();
    if (m == -9999) undefined = true;
    else n += m;
  });
  return undefined ? -9999 : n;
}

int TShdScene::NObjects(tObjPVType aObjPVType) const {
  int n = 0;
  for (const auto& o : ObjectsList.Items())
    if (o->ObjPVType == aObjPVType) ++n;
  return n;
}

int TShdScene::NFaces() const {
  int n = 0;
  for (const auto& o : ObjectsList.Items()) {
    // A building's faces are those of its parts.
    if (const auto* b = dynamic_cast<const TShdBuildingObject*>(o.get())) {
      // The parts' list may be null; such a building adds no face.
      if (b->ListeObjetsElem)
        for (const auto& part : b->ListeObjetsElem->Items()) n += part->NFaces();
    } else {
      n += o->NFaces();
    }
  }
  return n;
}

// Returns 0 when no field backtracks, 2 when all do and 1 for a mixture. Fields that are no
// trackers count in the total, so two backtracking trackers beside one fixed table give 1.
int TShdScene::IsBackTracking() const {
  int fields = 0, backtracking = 0;
  shd_scene_queries_detail::ForFields(ObjectsList, [&](const TShdField& f) {
    ++fields;
    const auto* t = dynamic_cast<const TShdTrackerField*>(&f);
    if (t != nullptr && t->PlanSuiv && t->PlanSuiv->IsBacktracking()) ++backtracking;
  });
  if (backtracking == 0) return 0;
  return backtracking == fields ? 2 : 1;
}

// Area held by a collector plane orientation, or by the whole scene for 0. The result is kept in
// SurfActivePCCalc although the method is const, so a change of fields or orientations must be
// followed by a reset of that array (RAZActiveSurfCalc), or the old area is returned.
double TShdScene::SurfActivePC(int aNoOrient_PC, bool aPartial) const {
  if (aNoOrient_PC < 0 || aNoOrient_PC > 8) return 0.0;
  // As the scene orientations' areas: a computed entry answers, a sum of the whole scene's fields is kept.
  double& cached = SurfActivePCCalc[size_t(aNoOrient_PC)];
  // A negative entry means not computed yet; 0 is a valid area and is returned as it is.
  if (cached >= 0.0) return cached;
  double s = 0.0;
  shd_scene_queries_detail::ForFields(ObjectsList, [&](const TShdField& f) {
    if (aPartial && !f.IsActiveField()) return;
    if (aNoOrient_PC > 0) {
      // The field's own number is a scene orientation, translated through NoOrientInPC: with
      // NoOrientInPC[2] = 1, a field of scene orientation 2 adds its area to plane orientation 1.
      // The range test keeps automatic or unassigned numbers from indexing outside the array.
      const int o = f.GetNoOrient();
      if (o < 1 || o > 8) return;
      // A scene outside a variant numbers no orientation in a plane: its own numbers stand for the plane's.
      const int pc = NoOrientInPC[size_t(o)] == 0 && EnIncid_PlanCapteurs() == nullptr ? o : NoOrientInPC[size_t(o)];
      if (pc != aNoOrient_PC) return;
    }
    s += f.SurfActive();
  });
  // A partial sum must not be stored, as the entry stands for all the fields.
  if (!aPartial) cached = s;
  return s;
}

namespace shd_scene_queries_detail {

// Two ways to name a plane: a positive aNoOrient reads the collector plane and ignores
// aNoChampShd; otherwise aNoChampShd picks a field, counted from 1. A missing collector plane, or
// a field rank that does not exist, gives 0.
double PlaneAngle(const TShdScene& s, int aNoChampShd, int aNoOrient, bool aTilt) {
  if (aNoOrient > 0) {
    const TPlanCapteurs* pc = s.EnIncid_PlanCapteurs();
    if (pc == nullptr) return 0.0;
    switch (pc->FieldType) {
      case ftFixedPlane:
      case ftSeasonalTilt:
      case ftSheds:
      case ftSunShields:
      case ftHeteroPlanes:
      case ftHeteroPlane2:
        // These types hold a single current plane, so the orientation number makes no difference;
        // for a seasonal tilt it is the one last set by SetSeasonalTilt.
        return aTilt ? pc->InclPlR : pc->AzPlR;
      case ftMultiOrient:
        if (aNoOrient > 8) return 0.0;
        return aTilt ? pc->InclPlMulti[size_t(aNoOrient)] : pc->AzimPlMulti[size_t(aNoOrient)];
      default:
        return 0.0;  // the trackers' planes turn
    }
  }
  // Field aNoChampShd in the order of the fields.
  int n = 0;
  double angle = 0.0;
  ForFields(s.ObjectsList, [&](const TShdField& f) {
    if (++n == aNoChampShd) angle = aTilt ? f.PlaneTilt() : f.PlaneAzim();
  });
  return angle;
}

}  // namespace shd_scene_queries_detail

double TShdScene::PlaneTilt(int aNoChampShd, int aNoOrient) const {
  return shd_scene_queries_detail::PlaneAngle(*this, aNoChampShd, aNoOrient, true);
}

double TShdScene::PlaneAzim(int aNoChampShd, int aNoOrient) const {
  return shd_scene_queries_detail::PlaneAngle(*this, aNoChampShd, aNoOrient, false);
}

double TShdScene::GetPVSurface(bool aPartial) const {
  double s = 0.0;
  shd_scene_queries_detail::ForFields(ObjectsList, [&](const TShdField& f) {
    if (!aPartial || f.IsPartialField()) s += f.SurfActive();
  });
  return s;
}

// The floor of 0.1 on the divisor keeps a scene without active area from dividing by zero.
double TShdScene::PartialSurfRatio() const { return PartialSurfActive() / std::max(SurfActive(0, false), 0.1); }

// A percentage, unlike PartialSurfRatio: 50 of partial area in 200 gives 25.
double TShdScene::GetPartialShadingsFactor() const {
  const double all = GetPVSurface(false);
  return all > 1e-9 ? 100.0 * GetPVSurface(true) / all : 0.0;
}

// The box starts as a 20 by 20 square on the ground around the origin and only grows, so it is
// never empty. A single field from x = 30 to 40 gives x from -10 to 40, not 30 to 40.
TAABB TShdScene::GetAABBFields() const {
  TAABB box{{-10.0f, -10.0f, 0.0f}, {10.0f, 10.0f, 0.0f}};
  shd_scene_queries_detail::ForFields(ObjectsList, [&](const TShdField& f) {
    const TAABB b = f.GetAABBAbsolute();
    box.Min = {std::min(box.Min.x, b.Min.x), std::min(box.Min.y, b.Min.y), std::min(box.Min.z, b.Min.z)};
    box.Max = {std::max(box.Max.x, b.Max.x), std::max(box.Max.y, b.Max.y), std::max(box.Max.z, b.Max.z)};
  });
  return box;
}

// Rebuilds the set of modes from zero, each step resting on the bits set before it: modules need
// linear, thin objects need modules. The order of the tests therefore matters. The module layout
// and the displayed points depend on neither.
void TShdScene::SetShadingsMode() {
  ShadingsMode = 0;
  if (NFields() >= 1 && SurfActivePC(0, false) > 0.1) ShadingsMode |= ShadingsModeBit(foLinear);
  if ((ShadingsMode & ShadingsModeBit(foLinear)) && VerifModulesDefined()) ShadingsMode |= ShadingsModeBit(foModules);
  if ((ShadingsMode & ShadingsModeBit(foModules)) && HasThinObjects()) ShadingsMode |= ShadingsModeBit(foThinObject);
  // The module layout's shading needs its inverters defined at least.
  if (const TModuleLayout* layout = ModuleLayout(); layout != nullptr && layout->ModLayoutGlobState > mlPlotShades)
    ShadingsMode |= ShadingsModeBit(foModLayout);
  if (PtsAffiche != foNone) ShadingsMode |= ShadingsModeBit(foPtsAffiche);
}

// Without linear shadings the options that build on them are dropped from the simulation's choice;
// with them, nothing is changed.
void TShdScene::UpdateOptions() {
  if (SimulShadings & ShadingsModeBit(foLinear)) return;
  SimulShadings &= TShadingsMode(~(ShadingsModeBit(foModules) | ShadingsModeBit(foThinObject) |
                                   ShadingsModeBit(foModLayout) | ShadingsModeBit(foCalculSimul)));
}

void TShdScene::UpdateDialogueModifs(const TShdScene& aOmbrageIN) {
  if (Comment != aOmbrageIN.Comment || SimulShadings != aOmbrageIN.SimulShadings ||
      std::fabs(FracOmbreMod - aOmbrageIN.FracOmbreMod) > 0.005 ||
      std::fabs(FracOmbreThin - aOmbrageIN.FracOmbreThin) > 0.005)
    SetSimulParEdited();
  // What the edit changed, both sides, for the developers' log.
  WriteLogMsg("Comment = " + Comment + ", OmbrageIN = " + aOmbrageIN.Comment + "\r\nSimulShadings = " +
                  ShadingsModeToStr(SimulShadings) + "  " + ShadingsModeToStr(aOmbrageIN.SimulShadings) +
                  "\r\nFracOmbreMod = " + ReStr(FracOmbreMod, 0, 3) + "  " + ReStr(aOmbrageIN.FracOmbreMod, 0, 3) +
                  "\r\nFracOmbreThin = " + ReStr(FracOmbreThin, 0, 3) + "  " + ReStr(aOmbrageIN.FracOmbreThin, 0, 3),
              "TShdScene", "UpdateDialogueModifs", ltDev);
}

void TShdScene::UpdateAfterEdit(const TShdScene& aOmbrageIN) {
  // The comparison comes first: UpdateOptions may clear bits of SimulShadings, which would then
  // pass for a change made in the dialog.
  UpdateDialogueModifs(aOmbrageIN);
  UpdateOptions();
}

TErrorCode TShdScene::NoShadingsAfterEdit() {
  // Read before the bits are cleared below, since it decides both the message and the returned
  // code.
  const bool had = (SimulShadings & (ShadingsModeBit(foLinear) | ShadingsModeBit(foModules))) != 0;
  if (had)
    MessageBoxSafe(ErrorCodeName(efMLC_Scene3DNotDefined, false), T("Warning", toCapital), kMbOK | kMbIconInformation);
  Calcul &= ~((1u << shd_scene_bits::kSimulLinear) | (1u << shd_scene_bits::kSimulModules));
  SimulShadings = 0;
  return had ? efMLC_Scene3DNotDefined : ecNone;
}

// The years 76 to 79 are markers, not calendar years: 76 shows the day and month alone, and the
// three others replace the date by a text.
std::string TShdScene::DateOmbreStr() const {
  switch (DateOmbreE.Year) {
    case 76: return DateStr(DateOmbreE, "dd/mm", false, '/', ':');
    case 77: return T("Undetermined", toCapital);
    case 78: return T("BelowSunPaths");
    case 79: return T("AboveSunPaths");
    default: return DateStr(DateOmbreE, "dd/mm/yy hh:nn", false, '/', 'h');
  }
}

void TShdScene::SetPartitions(int aOption, TShdField& aField) {
  // Copied before the loop, because aField may itself be in the list and have its partition
  // reduced on the way; the later fields must still get the sizes asked for.
  const tFOCalcul def = aField.DefModules;
  const double dx = aField.DXStrMod, dy = aField.DYStrMod;
  if (aOption == 1) {
    shd_scene_queries_detail::ForFields(ObjectsList, [](TShdField& f) {
      f.DefModules = foLinear;
      f.StructureChanged();
    });
    // aField may be a copy being edited rather than an object of the list, so it is set on its
    // own.
    aField.DefModules = foLinear;
    return;
  }
  // Option 2: the fields selected in the open 3D view, which keeps the selection (none without a view).
  if (aOption < 2 || aOption > 4) return;
  const double len = aField.GetSensitiveLength(1), h = aField.GetSensitiveHeight(1);
  shd_scene_queries_detail::ForFields(ObjectsList, [&](TShdField& f) {
    if (aOption == 2 && !(fSceneObjects != nullptr && fSceneObjects->IsSelected(f))) return;
    if (aOption == 3 && !(std::fabs(f.GetSensitiveLength(1) - len) < 0.2 && std::fabs(f.GetSensitiveHeight(1) - h) < 0.2))
      return;
    // A partition never larger than the field's sensitive length or height.
    f.DefModules = def;
    f.DXStrMod = std::min(dx, f.GetSensitiveLength(1));
    f.DYStrMod = std::min(dy, f.GetSensitiveHeight(1));
    f.StructureChanged();
  });
}

// Returns bits telling whether none, some or all of the tables considered have matching
// partitions. On return bNTablesMatch holds the tables that do not match, and bNoFirstField the
// rank, from 1 among the fields, of the first one that does, or 0.
int TShdScene::GetPartitionState(int aOptions, const TShdField* aFieldEdit, int& bNTablesMatch,
                                 int& bNoFirstField) const {
  bNTablesMatch = 0;
  bNoFirstField = 0;
  int total = 0, considered = 0;
  auto near = [](double a, double b) { return std::fabs(a - b) < 0.2; };
  int n = 0;
  for (const auto& o : ObjectsList.Items()) {
    const auto* field = dynamic_cast<const TShdField*>(o.get());
    if (field == nullptr) continue;
    ++n;
    const TShdField* f = field;
    // The field being edited stands in for its stored counterpart, so that its unsaved values are
    // counted. The selection is still asked for the stored object, which is the one the view
    // knows.
    if (aFieldEdit != nullptr && aFieldEdit->NoObjCreated == f->NoObjCreated) f = aFieldEdit;
    total += f->NTablesInArray;
    bool take = true;
    if (aOptions == 2) take = fSceneObjects != nullptr && fSceneObjects->IsSelected(*field);
    if (aOptions == 3)
      take = aFieldEdit != nullptr && near(f->GetSensitiveLength(1), aFieldEdit->GetSensitiveLength(1)) &&
             near(f->GetSensitiveHeight(1), aFieldEdit->GetSensitiveHeight(1));
    if (!take) continue;
    considered += f->NTablesInArray;
    // Its tables are already in the totals, so a field without module partitions counts as not
    // matching.
    if (f->DefModules != foModules) continue;
    bool match = aOptions == 1;
    if (aFieldEdit != nullptr && (aOptions == 2 || aOptions == 3)) {
      const bool bothEdit = near(f->DXStrMod, aFieldEdit->DXStrMod) && near(f->DYStrMod, aFieldEdit->DYStrMod);
      match = bothEdit;
      // SetPartitions cuts a partition down to the field's own size, so one side equal to that
      // size also matches. With 5 by 3 edited, a field 2 high was given 5 by 2 and is still
      // recognised.
      if (aOptions == 2)
        match = bothEdit ||
                (near(f->DXStrMod, aFieldEdit->DXStrMod) && near(f->DYStrMod, f->GetSensitiveHeight(1))) ||
                (near(f->DXStrMod, f->GetSensitiveLength(1)) && near(f->DYStrMod, aFieldEdit->DYStrMod));
    }
    if (!match) continue;
    bNTablesMatch += f->NTablesInArray;
    if (bNoFirstField == 0) bNoFirstField = n;
  }
  int result = 0;
  if (aOptions == 1) {
    // With 10 tables of which 4 match, the result is 2 and the count becomes 6; with all 10 it is
    // 4 + 8 = 12 and the count 0.
    result = bNTablesMatch == 0 ? 1 << 0 : (bNTablesMatch == total ? (1 << 2) | (1 << 3) : 1 << 1);
    bNTablesMatch = total - bNTablesMatch;
  } else if (aOptions == 2 || aOptions == 3) {
    result = bNTablesMatch == 0 ? 1 << 0 : (bNTablesMatch == considered ? 1 << 2 : 1 << 1);
    bNTablesMatch = considered - bNTablesMatch;
  } else {
    bNTablesMatch = 0;
  }
  return result;
}

// Index of an object's first vertex when the vertices of all objects are numbered in one run.
// Objects count from 1: with 8 and 4 vertices in the first two, object 3 starts at 12. A number of
// 1 or less gives 0.
int16_t TShdScene::NoPDebObjet(int16_t aNoObjet) const {
  int16_t first = 0;
  const auto& items = ObjectsList.Items();
  for (int k = 1; k < aNoObjet && k <= int(items.size()); ++k) first = int16_t(first + items[size_t(k - 1)]->NVertices());
  return first;
}

// Null for a number outside 1 to 8 or an orientation without a table; the scene keeps the table,
// the caller only borrows it.
const TShdFactorTable* TShdScene::HostLinearTable(int aNoOrient) const {
  return aNoOrient >= 1 && aNoOrient <= 8 ? TableOmbrLin[size_t(aNoOrient)].get() : nullptr;
}

bool TShdScene::HostTableOrient(int aNoOrient, const TShdFactorTable& aTable, TOrientParams& bOrient) const {
  bOrient = TOrientParams{};
  if (const TPlanCapteurs* pc = EnIncid_PlanCapteurs()) {
    pc->ToOrientParams(aNoOrient, bOrient);
    return true;
  }
  // The editor's scene of its own has no collector plane: a scene of trackers turns as its first tracker's plane
  // would, the variant's plane being made so from it (Transfer_To_EnIncidente); other tables stand on the planes
  // they were computed for.
  if (TablesFollowTheSun())
    if (const auto* t = dynamic_cast<const TShdTrackerField*>(ObjectsList.Tracker(1)); t != nullptr && t->PlanSuiv) {
      // A temporary plane, built only to convert the tracker's geometry; its sole orientation is
      // 1, whatever aNoOrient asks for.
      TPlanCapteurs plane;
      plane.SetTrackingOrientations(*t->PlanSuiv, t->DAzimut, t->DInclin);
      plane.ToOrientParams(1, bOrient);
      return true;
    }
  bOrient.Tilt = bOrient.InstTilt = aTable.InclPTable;
  bOrient.Azim = bOrient.InstAzim = aTable.AzimPTable;
  return true;
}

void TShdScene::HostSun(double& bHSol, double& bAzSol, int& bSgnLat) const {
  bHSol = FHSol;
  bAzSol = FAzSol;
  bSgnLat = SgnLatProjet();
}

}  // namespace tarvik
