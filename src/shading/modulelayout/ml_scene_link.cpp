// The module layout's tables from the scene's PV tables and the scene's shadows on them.
#include "shading/modulelayout/ml_scene_link.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "components/pv_module/pv_module.h"
#include "geometry/vertex_arrays.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/ml_display.h"
#include "project/variant/vcalcul.h"
#include "base/environment/params.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/poly_field.h"
#include "shading/fields/rect_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/objects/face.h"
#include "util/core/error_list.h"
#include "util/core/error_messages.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/scene/shading_factor_result.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_report.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

namespace {

constexpr double kMLSceneShadeQuarterTurn = 1.57079633;

bool MLSceneIsTableKind(tObjPVType aKind) {
  return aKind == pvShdArrayTable || aKind == pvShdArrayShed || aKind == pvShdArraySunShield ||
         aKind == pvShdArrayDome;
}

// How the shadow vertices of one PV face become points of its table.
struct TMLSceneFaceFrame {
  const TFace* Face = nullptr;
  // A polygon field: its plane is the field's own (its faces' planar frame, turned half round), its table starting
  // at the outline's lower left corner.
  bool Poly = false;
  double PolyX0 = 0, PolyY0 = 0;
  // A tracker whose axis runs along the table's width: the point turned a quarter into the table's frame, the
  // second half across a central gap the other way round.
  int Turn = 0;  // 0 none, -1 the first half (or the whole table), +1 the second half
  double TurnShift = 0;
  // A dome half whose table runs the other way round from its face (its modules placed from the face's far
  // corner): the point turned half round in the table of that size.
  bool Reversed = false;
  double Width = 0, Height = 0;
};

// A table's point of a shadow vertex in the owner's local frame: from the face's first corner, in the face's
// plane, turned so that the table spans 0..MainWidth and 0..MainHeight. Single precision, as the scene's.
TVector3f MLSceneTablePoint(const TMLSceneFaceFrame& aFrame, TVector3f aV) {
  TVector3f p;
  if (aFrame.Poly) {
    p = aFrame.Face->GetPlanarFromLocal(aV);
    p = {-p.x - static_cast<float>(aFrame.PolyX0), -p.y - static_cast<float>(aFrame.PolyY0), 0.0f};
    return p;
  }
  const TVector3f v0 = aFrame.Face->GetVertex(0);
  aV = {aV.x - v0.x, aV.y - v0.y, aV.z - v0.z};
  p = aFrame.Face->GetPlanarFromLocal(aV);
  p = {-p.x, -p.y, 0.0f};
  if (aFrame.Turn != 0) {
    const double t = aFrame.Turn * kMLSceneShadeQuarterTurn, c = std::cos(t), s = std::sin(t);
    const double x = p.x * c + p.y * s, y = p.y * c - p.x * s;
    p = aFrame.Turn < 0 ? TVector3f{static_cast<float>(x + aFrame.TurnShift), static_cast<float>(y), 0.0f}
                        : TVector3f{static_cast<float>(x), static_cast<float>(y + aFrame.TurnShift), 0.0f};
  }
  if (aFrame.Reversed) p = {static_cast<float>(aFrame.Width - p.x), static_cast<float>(aFrame.Height - p.y), 0.0f};
  return p;
}

// One shadow polygon onto a table: its points, and beside each point on an edge its copy pushed 1 mm out.
TPoly2D MLSceneShadeOnTable(const TMLSceneFaceFrame& aFrame, const TVertexArray& aPoly, double aW, double aH) {
  TPoly2D out(static_cast<int>(aPoly.size()) * 2);
  bool onEdge = false;
  const auto w = static_cast<float>(aW), h = static_cast<float>(aH);
  for (const TVector3f& v : aPoly) {
    const TVector3f p = MLSceneTablePoint(aFrame, v);
    out.AddXY(p.x, p.y);
    float qx = p.x, qy = p.y;
    bool edge = false;
    if (std::fabs(p.x) <= 0.001f) {
      qx = -0.001f;
      edge = true;
    } else if (std::fabs(p.x - w) <= 0.001f) {
      qx = p.x + 0.001f;
      edge = true;
    }
    if (std::fabs(p.y) <= 0.001f) {
      qy = -0.001f;
      edge = true;
    } else if (std::fabs(p.y - h) <= 0.001f) {
      qy = p.y + 0.001f;
      edge = true;
    }
    if (edge) {
      if (onEdge) out.InsertXY(out.Count(), qx, qy);
      else out.AddXY(qx, qy);
    }
    onEdge = edge;
  }
  CleanExtraEdgePoints(out, aW, aH);
  return out;
}

bool MLSceneWithin(double a, double b) { return std::fabs(a - b) <= 0.001; }

}  // namespace

bool SceneSimulatesModLayout(const TShdScene& aScene) { return aScene.SimulUses(TSceneShading::ModLayout); }

// The scene's stored flags are written again from its modes (the linear shading goes with the layout's): the
// modes are what is set, the flag follows at once for a reader of the flags before the next write.
void SetSceneSimulatesModLayout(TShdScene& bScene, bool aValue) {
  constexpr uint32_t flag = 1u << shd_scene_bits::kSimulModLayout;
  if (aValue) {
    bScene.SimulShadings |= TShadingsMode(ShadingsModeBit(foLinear) | ShadingsModeBit(foModLayout));
    bScene.Calcul |= flag;
  } else {
    bScene.RemoveModLayoutShading();
    bScene.Calcul &= ~flag;
  }
}

// ---- Tables from the scene ----

namespace {

constexpr double kMLSceneQuarterTurn = 1.57079633;

// Trackers whose axis runs along the table's width: their layout tables are turned a quarter, x along the axis.
bool MLSceneTrackerTurned(const TShdField& f) {
  const TFieldType k = f.FieldType();
  return f.ObjPVType == pvShdArrayTracking && (k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis || k == ftTrackFrameEW);
}

// The tables a field gives the layout: its rectangles, rows or trackers, one for a polygon.
int32_t MLSceneTablesOfField(const TShdField& f) {
  if (f.ObjPVType == pvShdArrayPoly) return 1;
  return std::max<int32_t>(f.NTablesInArray, 1);
}

// The reference corner of a table from vertex aIndex of the field (scene coordinates): negated (aNegate) or as
// it stands; false when the field has no such vertex.
bool MLSceneCorner(const TShdField& f, int64_t aIndex, bool aNegate, TMLTable& bTable) {
  const TVertexArray& v = f.VerticesAbsolute();
  if (aIndex < 0 || aIndex >= static_cast<int64_t>(v.size())) return false;
  const TVector3f& p = v[static_cast<size_t>(aIndex)];
  bTable.X3DOrig = aNegate ? -p.x : p.x;
  bTable.Y3DOrig = aNegate ? -p.y : p.y;
  return true;
}

void MLSceneTurnCorner(TMLTable& bTable, double aAngle) {
  bTable.X3DRotOrig = bTable.X3DOrig * std::cos(aAngle) + bTable.Y3DOrig * std::sin(aAngle);
  bTable.Y3DRotOrig = -bTable.X3DOrig * std::sin(aAngle) + bTable.Y3DOrig * std::cos(aAngle);
}

}  // namespace

tErrorRec TMLShdSceneLink::UpdateMLTableFromShdScene(TModuleLayout& bLayout, int32_t aNoCreated, int32_t aNoShed,
                                                      int32_t aInsert) {
  tErrorRec rec;
  bLayout.NOrientations = std::max(fScene.NOrient_Shd, 1);
  TShdField* f = fScene.ObjectsList.FieldByCreated(aNoCreated);
  if (f == nullptr) {
    rec.SetError(efSHD_ShdFieldNotFound, {}, std::to_string(aNoCreated));
    return rec;
  }
  f->ConstruitObjet3D();
  const tObjPVType kind = f->ObjPVType;
  auto* tf = dynamic_cast<TShdTableField*>(f);
  const bool tableKind = MLSceneIsTableKind(kind) || kind == pvShdArrayTracking;
  if (tableKind && (tf == nullptr || tf->LongShed < 0.01 || tf->LargShed < 0.01)) {
    rec.SetError(efSHD_ShdFieldLTXXcm, {}, "1");
    return rec;
  }
  auto* rect = kind == pvShdArrayRect ? dynamic_cast<TShdRectField*>(f) : nullptr;
  auto* poly = kind == pvShdArrayPoly ? dynamic_cast<TShdPolyField*>(f) : nullptr;
  auto* tracker = kind == pvShdArrayTracking ? dynamic_cast<TShdTrackerField*>(f) : nullptr;
  auto* dome = kind == pvShdArrayDome ? dynamic_cast<TShdDomeField*>(f) : nullptr;
  const bool turned = MLSceneTrackerTurned(*f);
  const bool gap = tracker != nullptr && tracker->IsCentralGapDefined(-1);
  const double centralGap = gap && tracker->TrackingPlane() != nullptr ? tracker->TrackingPlane()->CentralGap : 0.0;
  const TMainArray* array = bLayout.MainArray();
  const int32_t n = MLSceneTablesOfField(*f);
  const int32_t first = aNoShed > 0 ? std::clamp(aNoShed, 1, n) : 1, last = aNoShed > 0 ? first : n;
  // A tracking layout's orientation: the plane flat, its azimuth that of the tables' frame (a quarter turn from
  // the axis for the trackers whose tables lie along it). It goes to slot 0 of the scene's orientation arrays,
  // the tracking layout's own orientation 0, which the fixed orientations 1 to 8 never use: slot 1 is the mean
  // plane of a fixed orientation of a mixed scene, which a tracker's flat plane would falsify until the scene's
  // orientations are found again.
  if (tracker != nullptr) {
    fScene.OrientTiltMean[0] = 0.0;
    fScene.OrientAzimMean[0] =
        f->DAzimut + (turned && tracker->TrackingPlane() != nullptr
                          ? tracker->TrackingPlane()->AzimAxe + kMLSceneQuarterTurn
                          : 0.0);
  }
  // The angle that turns the scene's corners into the drawing's frame. For trackers it is the opposite of the
  // orientation's azimuth, as for fixed tables (-DAzimut): turning by +azimuth would leave the trackers of a
  // field turned in the scene on a slant of twice its azimuth in the drawing, away from their neighbours.
  const double turn = tracker != nullptr ? -fScene.OrientAzimMean[0] : -f->DAzimut;
  for (int32_t i = first; i <= last; ++i) {
    TMLTable* t = bLayout.MLTableByPar3DCreated(aNoCreated, i, 1);
    if (t == nullptr) t = bLayout.MLTableByPar3DCreated(aNoCreated, i, 0);
    const bool existed = t != nullptr;
    std::unique_ptr<TMLTable> created;
    if (t == nullptr) {
      created = std::make_unique<TMLTable>(&bLayout, bLayout.NMLTables() + 1, 0);
      created->UsesLinShadings = bLayout.UsesLinShadings();
      t = created.get();
    } else {
      t->Calcul |= 2u;
    }
    TMLTable before(&bLayout);
    before.CopyInst(*t);
    t->Calcul |= 1u;
    t->NoField3DCreated = aNoCreated;
    t->NoShed3D = i;
    t->NSheds3D = n;
    t->NoField3D = f->NoObjInList;
    t->FieldObjType = kind;
    t->NoOrient3D = f->GetNoOrientInSystem();
    if (t->NoOrient3D < 0 || t->NoOrient3D > bLayout.NOrientations) {
      const int32_t forced = bLayout.isTracking() ? 0 : 1;
      tErrorRec e;
      e.SetError(efMLT_TableOrientUndef, {}, std::to_string(t->NoMLTable), std::to_string(t->NoOrient3D),
                 std::to_string(forced));
      (void)ShowWarning("Message in Debug only: \r\n" + e.EMessage, "TModuleLayout.UpdateMLTableFromShdScene");
      rec = e;
      t->NoOrient3D = forced;
    }
    if (poly != nullptr) t->XFillPos = t->YFillPos = 0;
    else if ((t->Calcul & (1u << 16)) == 0) t->XFillPos = t->YFillPos = 1;
    if ((t->Calcul & (1u << 17)) == 0) {
      t->ModSpacingX = f->ModSpacingX;
      t->ModSpacingY = f->ModSpacingY;
    }
    if ((t->Calcul & (1u << 19)) == 0) t->ModOrient = f->ModuleOrient == moUndef ? moLandScape : f->ModuleOrient;
    if (t->NoSubArrayPar == 0 && t->ModLayoutState < mlBegStrings) t->NoSubArrayPar = GetNoSubArrayIdParent(*t);
    const TSubArray* sa = array != nullptr && t->NoSubArrayPar >= 0 ? array->SubArrayById(t->NoSubArrayPar) : nullptr;
    if (sa == nullptr) {
      rec.SetError(ewMLF_SubArrayNotDef);
    } else if (!sa->PVModule) {
      rec.SetError(ewMLF_PVModuleNotDef);
      if (numreport::DebugMode())
        rec.EContext = "ModWidthInTable = " + ReStrN(t->ModWidthInTable(), 3) + ", ModHeightInTable = " +
                       ReStrN(t->ModHeightInTable(), 3) + ", ModOrient = " + ModuleOrientStr(t->ModOrient);
    } else {
      const TPVModule& m = *sa->PVModule;
      t->NDiodes = std::clamp<int32_t>(m.NDiode, 0, 255);
      t->SubModLayout = m.SubModLayout;
      // A thin-film module's sub-modules are its strips of cells.
      if (m.IsThinFilm() && t->SubModLayout != slStripsL && t->SubModLayout != slStripsW) t->SubModLayout = slStripsL;
      t->ModLength = m.LongEff();
      t->ModWidth = m.LargEff();
      t->IsThinFilm = m.IsThinFilm();
    }
    const std::string many = n > 1 ? std::to_string(i) : std::string();
    double angle = turn;
    if (MLSceneIsTableKind(kind)) {
      t->MainWidth = tf->LongShed;
      t->MainHeight = tf->LargShed;
      t->ActiveArea3D = tf->LongShed * tf->LargShed;
      // A dome's opposite half starts from the other lower corner of its row.
      const bool other = dome != nullptr && !dome->IsMainField();
      if (dome != nullptr) {
        t->Calcul &= ~((1u << TMLTable::kBitDomeMain) | (1u << TMLTable::kBitDomeOpposite));
        t->Calcul |= 1u << (other ? TMLTable::kBitDomeOpposite : TMLTable::kBitDomeMain);
      }
      const bool six = (f->DAzimut < 0) != other;
      (void)MLSceneCorner(*f, 8 * (i - 1) + (six ? 6 : 4), true, *t);
      const std::string word = kind == pvShdArraySunShield ? T("SunShield") : kind == pvShdArrayTable ? std::string() : T("Shed");
      t->Comment = n > 1 ? f->Comment + ", " + word + "#" + many : f->Comment;
      // The rows of sheds stand one behind the other: line i of their orientation, one column.
      t->NoLigTable = i;
      t->NoColTable = 1;
    } else if (rect != nullptr) {
      const auto r = static_cast<size_t>(i - 1);
      t->MainWidth = r < rect->LongA.size() ? rect->LongA[r] : 0.0;
      t->MainHeight = r < rect->LargA.size() ? rect->LargA[r] : 0.0;
      t->ActiveArea3D = t->MainWidth * t->MainHeight;
      (void)MLSceneCorner(*f, 4 * (i - 1), true, *t);
      t->Comment = n > 1 ? f->Comment + ", SubRect #" + many : f->Comment;
    } else if (poly != nullptr) {
      // The field's modules are those of the table's sub-array when it has none identified. The module text,
      // which is what the field stores, follows when it is empty: a text of the user's is kept.
      if (f->PVModuleF == nullptr && sa != nullptr && sa->PVModule) {
        f->PVModuleF = sa->PVModule.get();
        if (f->PVModSizeStr.empty()) f->PVModSizeStr = sa->GetPVModSizeStr();
      }
      t->Comment = f->Comment;
      if ((t->Calcul & (1u << 18)) == 0) t->RowPadding = poly->RowPadding;
      t->Calcul |= 1u << 4;
      t->TableSummits.Copy(poly->Sommets2D);
      if (t->TableSummits.Count() > 0)
        t->TableSummits.TranslationXY(poly->Sommets2D.GetXMin(), poly->Sommets2D.GetYMin());
      t->MainWidth = std::max(t->ModXMax(), poly->XRight() - poly->XLeft());
      t->MainHeight = std::max(t->ModYMax(), poly->YTop() - poly->YBottom());
      t->NLigMod = t->ModNoLigMax();
      t->NColMod = t->ModNoColMax();
      t->ActiveArea3D = poly->SurfActive();
      if (!MLSceneCorner(*f, 0, true, *t)) t->X3DOrig = t->Y3DOrig = 0;
      t->ModLayoutState = mlSetModules;
    } else if (tracker != nullptr) {
      const int64_t nv = tracker->NVerticesByTable();
      t->MainWidth = turned ? tf->LargShed : tf->LongShed;
      t->MainHeight = turned ? tf->LongShed : tf->LargShed;
      t->ActiveArea3D = tf->LongShed * tf->LargShed;
      // The trackers whose table lies along the axis take their corner as it stands, the others negated.
      if (!MLSceneCorner(*f, nv * (i - 1) + 4, !turned, *t)) {
        t->X3DOrig = t->Y3DOrig = 0;
        if (!turned) rec.SetError(ewGEN_Warning, {}, "The tracker has fewer vertices than its table " + many + " needs");
      }
      t->Comment = n > 1 ? f->Comment + ", " + T("Tracker") + " #" + many : f->Comment;
      t->NoTrackerFace = gap ? 1 : 0;
      if (gap) {
        t->MainHeight = (tf->LongShed - centralGap) / 2;
        t->ActiveArea3D = t->MainHeight * tf->LargShed;
        t->Comment += " " + T("Left");
      }
    }
    MLSceneTurnCorner(*t, angle);
    // The other half of a tracker across its central gap: the first half's fields, its own modules kept.
    TMLTable* second = nullptr;
    std::unique_ptr<TMLTable> secondCreated;
    if (gap) {
      second = existed ? bLayout.MLTableByPar3DCreated(aNoCreated, i, 2) : nullptr;
      if (second != nullptr) {
        std::vector<std::unique_ptr<TModule>> own = std::move(second->Modules);
        const int32_t no = second->NoMLTable;
        second->CopyInst(*t);
        second->NoMLTable = no;
        second->Modules = std::move(own);
        for (const auto& m : second->Modules) m->Table = second;
      } else {
        secondCreated = std::make_unique<TMLTable>(&bLayout, t->NoMLTable, 0);
        secondCreated->CopyInst(*t);
        if (existed) secondCreated->Calcul &= ~2u;
        second = secondCreated.get();
      }
      second->NoTrackerFace = 2;
      if (!MLSceneCorner(*f, tracker->NVerticesByTable() * (i - 1) + 12, false, *second)) {
        second->X3DOrig = second->Y3DOrig = 0;
        rec.SetError(ewGEN_Warning, {}, "The tracker has fewer vertices than its table " + many + " needs");
      }
      second->Comment = second->Comment.substr(0, second->Comment.size() - T("Left").size()) + T("Right");
      MLSceneTurnCorner(*second, angle);
    }
    // The state: a new table has its rectangle; a refreshed one that changed has its modules to place again.
    const bool changed = existed && t->IsEqualTable(before, 1e-9) != 0;
    if (!existed) {
      t->ModLayoutState = mlDefRect;
    } else if (changed && t->ModLayoutState > mlDefRect) {
      t->ModLayoutState = mlSetModules;
    }
    if (second != nullptr) {
      if (secondCreated) second->ModLayoutState = mlDefRect;
      else if (changed && second->ModLayoutState > mlDefRect) second->ModLayoutState = mlSetModules;
    }
    // Each table filled with its sub-array's modules, a filled table then in the state of its modules (a new one
    // past mlDefRect): a table's stored modules keep only their row, column and string, so reading a variant,
    // the simulation's layout and the editor's fetch from the scene all take the modules' places and rectangles
    // from this refresh, and a layout fetched from the scene is ready for its strings straight after it.
    // Without the module's size (its file not found when a variant is read) the table keeps the modules it
    // holds: filling it would drop them with their strings.
    for (TMLTable* u : {t, second}) {
      if (u == nullptr) continue;
      u->ConstructTable();
      if (u->ModLength > 0 && u->ModWidth > 0) {
        const size_t held = u->Modules.size();
        u->FillModules();
        const bool fresh = u == t ? !existed : secondCreated != nullptr;
        if (fresh || held != u->Modules.size()) u->ModLayoutState = std::max(u->ModLayoutState, mlSetModules);
      }
      u->UpDateModLayoutState();
    }
    // New tables take their places in the list: at aInsert (the second half right after), else at the end; the
    // second half made for a table already listed goes right after it.
    auto insertAt = [&bLayout](size_t aPos, std::unique_ptr<TMLTable> aTable) {
      aPos = std::min(aPos, bLayout.MLTables.size());
      bLayout.MLTables.insert(bLayout.MLTables.begin() + static_cast<std::ptrdiff_t>(aPos), std::move(aTable));
    };
    if (created) {
      const bool inside = aInsert > 0 && aInsert <= bLayout.NMLTables() - 1;
      const size_t pos = inside ? static_cast<size_t>(aInsert - 1) : bLayout.MLTables.size();
      insertAt(pos, std::move(created));
      if (secondCreated) insertAt(pos + 1, std::move(secondCreated));
      if (inside) aInsert += second != nullptr ? 2 : 1;
    } else if (secondCreated) {
      size_t pos = bLayout.MLTables.size();
      for (size_t k = 0; k < bLayout.MLTables.size(); ++k)
        if (bLayout.MLTables[k].get() == t) pos = k + 1;
      insertAt(pos, std::move(secondCreated));
    }
    int32_t no = 0;
    for (const auto& o : bLayout.MLTables) static_cast<TMLTable*>(o.get())->NoMLTable = ++no;
  }
  return rec;
}

tErrorRec TMLShdSceneLink::UpDateMLTablesFromShdScene(TModuleLayout& bLayout, const std::string& aCaller) {
  tErrorRec rec;
  if (fScene.ObjectsList.NFields() == 0) {
    rec.SetError(efMLC_Scene3DNotDefined);
    // Named like every other error of the update: the caller's name is what tells where a layout was refused.
    rec.EContext = aCaller;
    return rec;
  }
  for (const auto& o : bLayout.MLTables) o->Calcul &= ~1u;
  fScene.ObjectsList.SetNoObjInList();
  fScene.FindOrientInFields(false);
  for (TShdField* f : fScene.ObjectsList.Fields()) rec.KeepFirstError(UpdateMLTableFromShdScene(bLayout, f->NoObjCreated, 0, 0));
  // Tables whose scene table is gone.
  for (int32_t i = bLayout.NMLTables(); i >= 1; --i)
    if ((bLayout.MLTable(i)->Calcul & 1u) == 0) bLayout.DeleteMLTable(i);
  int32_t no = 0;
  for (const auto& o : bLayout.MLTables) static_cast<TMLTable*>(o.get())->NoMLTable = ++no;
  // The drawing's places of every orientation (of the trackers' one), and the grid of lines and columns the
  // attribution walks, made again only when the tables' numbers no longer describe it.
  if (fScene.ObjectsList.IsTracking() == 2) bLayout.SetPlotOrig(0, 0);
  else
    for (int32_t o = 1; o <= bLayout.NOrientations; ++o) bLayout.SetPlotOrig(o, 0);
  if (const tErrorRec a = bLayout.VerifColAlignment(0); a.HasErrorOrWarning()) {
    WriteLogMsg(a.EMessage + ": \r\n=> computes MLTables.SetNoLigNoCol", "TModuleLayout", "UpDateMLTables C", ltDev);
    rec.KeepFirstError(bLayout.SetNoLigNoCol());
    const tErrorRec check = bLayout.VerifColAlignment(0);
    if (check.HasErrorOrWarning()) {
      (void)ShowWarning("After  MLTables.SetNoLigNoCol: \r\n\r\n" + check.EMessage, "TModuleLayout.UpDateMLTablesFromShdScene");
      WriteLogMsg(check.EMessage, "TModuleLayout", "UpDateMLTables D", ltErr);
    }
  }
  WriteLogMsg("After SetNoLigNoCol\r\n" + tarvik::DisplayStr(TMLTables{bLayout}, 1 << 16, 0), "TModuleLayout", "UpDateMLTables E",
              ltDev);
  const tModLayoutState s = bLayout.GetModLayoutGlobState(false);
  if (bLayout.ModLayoutGlobState == mlNone || s < bLayout.ModLayoutGlobState) bLayout.ModLayoutGlobState = s;
  bLayout.SubFieldsOrigin = so3DShadings;
  if (rec.HasErrorOrWarning()) rec.EContext = aCaller;
  return rec;
}

// ---- The scene from the tables ----

tErrorRec TMLShdSceneLink::UpdateShdSceneFromMLTable(TModuleLayout& bLayout, TShdObject& bObject) {
  tErrorRec rec;
  auto* f = dynamic_cast<TShdField*>(&bObject);
  if (f == nullptr) return rec;
  TMLTable* t = bLayout.MLTableByPar3DCreated(f->NoObjCreated, 1, 0);
  if (t == nullptr) {
    rec.SetError(efMLT_MLTableFrom3DNotFound, {}, f->Comment);
    return rec;
  }
  f->ModuleOrient = t->ModOrient;
  f->ModSpacingX = t->ModSpacingX;
  f->ModSpacingY = t->ModSpacingY;
  const auto lig = static_cast<int16_t>(std::clamp<int32_t>(t->NLigMod, 0, INT16_MAX));
  const auto col = static_cast<int16_t>(std::clamp<int32_t>(t->NColMod, 0, INT16_MAX));
  // A turned tracker's rows of modules run across its field's length.
  const bool turned = MLSceneTrackerTurned(*f);
  f->NModInHeight = turned ? col : lig;
  f->NModInLength = turned ? lig : col;
  f->SetModOrientFixed(true);
  if (auto* rect = dynamic_cast<TShdRectField*>(f); rect != nullptr && f->ObjPVType == pvShdArrayRect) {
    for (int32_t r = 1; r <= rect->NElements; ++r) {
      const TMLTable* u = bLayout.MLTableByPar3DCreated(f->NoObjCreated, r, 0);
      const auto k = static_cast<size_t>(r - 1);
      if (u == nullptr || k >= rect->LongA.size() || k >= rect->LargA.size()) continue;
      rect->LongA[k] = u->MainWidth;
      rect->LargA[k] = u->MainHeight;
    }
  } else if (auto* poly = dynamic_cast<TShdPolyField*>(f); poly != nullptr && f->ObjPVType == pvShdArrayPoly) {
    poly->RowPadding = t->RowPadding;
    if (t->TableSummits.Count() > 0) t->TableSummits.TranslationXY(t->TableSummits.GetXMin(), t->TableSummits.GetYMin());
    const double x0 = poly->Sommets2D.Count() > 0 ? poly->Sommets2D.GetXMin() : 0.0;
    const double y0 = poly->Sommets2D.Count() > 0 ? poly->Sommets2D.GetYMin() : 0.0;
    if (t->TableSummits.Count() > 0) {
      poly->Sommets2D.Copy(t->TableSummits);
      poly->Sommets2D.Translation(TPoint2D(x0, y0));
    }
    // The field's own modules are the table's, in the field's plane: its grid starts where the table's does,
    // moved by the outline's corner.
    poly->SyncModuleTable();
    TMLTable& own = *poly->MLTableP;
    own.XModOrig = t->XModOrig + x0;
    own.YModOrig = t->YModOrig + y0;
    // The table's suppressed modules stay out of the field's copy, where a plain copy of every module would bring
    // them back as present: the field would carry modules the layout took away, and the comparison of the field's
    // modules with its table (present modules only) would find them a difference at once.
    own.Modules.clear();
    for (const auto& m : t->Modules) {
      if (m->Suppressed) continue;
      auto c = std::make_unique<TModule>(&own);
      c->NoModule = static_cast<int32_t>(own.Modules.size()) + 1;
      c->NoModLig = m->NoModLig;
      c->NoModCol = m->NoModCol;
      c->NoStringPar = m->NoStringPar;
      c->OrigX = m->GetOrigX() + x0;
      c->OrigY = m->GetOrigY() + y0;
      own.Modules.push_back(std::move(c));
    }
    f->ConstruitObjet3D();
  } else if (auto* tf = dynamic_cast<TShdTableField*>(f); tf != nullptr && f->ObjPVType == pvShdArrayTracking) {
    const auto* tracker = dynamic_cast<const TShdTrackerField*>(f);
    const bool gap = tracker != nullptr && tracker->IsCentralGapDefined(-1) && tracker->TrackingPlane() != nullptr;
    if (turned) {
      tf->LargShed = t->MainWidth;
      tf->LongShed = gap ? 2 * t->MainHeight + tracker->TrackingPlane()->CentralGap : t->MainHeight;
    } else {
      tf->LongShed = t->MainWidth;
      tf->LargShed = t->MainHeight;
    }
  } else if (tf != nullptr && MLSceneIsTableKind(f->ObjPVType)) {
    tf->LongShed = t->MainWidth;
    tf->LargShed = t->MainHeight;
  }
  return rec;
}

tErrorRec TMLShdSceneLink::UpdateShdSceneFromMLTables(TModuleLayout& bLayout) {
  tErrorRec rec;
  for (TShdField* f : fScene.ObjectsList.Fields()) rec.KeepFirstError(UpdateShdSceneFromMLTable(bLayout, *f));
  fScene.ObjectsList.ClearShdArrays();
  return rec;
}

tErrorRec TMLShdSceneLink::UpdateShdFieldFromMLTable(TMLTable& bTable) {
  TModuleLayout* l = bTable.Layout();
  TShdObject* o = fScene.ObjectsList.ShdObjectByCreated(bTable.NoField3DCreated);
  if (l == nullptr || o == nullptr) return {};
  return UpdateShdSceneFromMLTable(*l, *o);
}

// ---- A new table's size and its sub-array ----

bool TMLShdSceneLink::SizeTableFromField(TMLTable& bTable, int32_t aNoChamp, tObjPVType& aKind) {
  TShdObjectList& list = fScene.ObjectsList;
  const int nFields = list.NFields();
  aKind = pvNone;
  if (nFields == 0) return false;
  TShdObject* o = list.ShdObject(std::clamp<int>(aNoChamp, 1, nFields));
  if (o == nullptr) return true;
  aKind = o->ObjPVType;
  if (auto* t = dynamic_cast<TShdTableField*>(o); t != nullptr && (MLSceneIsTableKind(aKind) || aKind == pvShdArrayTracking)) {
    // A PV field holds its two table counts equal.
    t->NElements = t->NTablesInArray;
    bTable.MainWidth = std::max(t->LongShed, t->LargShed);
    bTable.MainHeight = std::min(t->LongShed, t->LargShed);
  } else if (auto* r = dynamic_cast<TShdRectField*>(o); r != nullptr && aKind == pvShdArrayRect) {
    if (!r->LongA.empty() && !r->LargA.empty()) {
      bTable.MainWidth = r->LongA[0];
      bTable.MainHeight = r->LargA[0];
    }
  } else if (auto* p = dynamic_cast<TShdPolyField*>(o); p != nullptr && aKind == pvShdArrayPoly) {
    bTable.MainWidth = bTable.MainHeight = std::round(std::sqrt(std::max(p->SurfActive(), 0.0)));
  }
  return true;
}

int32_t TMLShdSceneLink::GetNoSubArrayIdParent(TMLTable& bTable) {
  const TModuleLayout* l = bTable.Layout();
  const TMainArray* a = l != nullptr ? l->MainArray() : nullptr;
  TShdField* f = bTable.NoField3DCreated > 0 ? fScene.ObjectsList.FieldByCreated(bTable.NoField3DCreated) : nullptr;
  if (a == nullptr || f == nullptr) return 0;
  const int32_t o = f->GetNoOrientShd();
  auto eligible = [o](const TSubArray& sa) {
    return sa.NoOrientation == o || (sa.IsMixedOrientation() && sa.NoOrientation + 1 == o);
  };
  // Sizes alone up to the first match; from then on a later sub-array must match the model too.
  int32_t id = 0;
  int mode = 1;
  for (int32_t i = 1; i <= a->NSubArrays(); ++i) {
    const TSubArray& sa = *a->SubArray(i);
    if (!eligible(sa) || !f->IsEqualModSize(mode, sa.GetPVModSizeStr())) continue;
    id = sa.SubArrayID;
    mode = 3;
  }
  if (id == 0) {
    // The first sub-array whose modules fill the field's tables whole; the field keeps its own text.
    const std::string own = f->PVModSizeStr;
    for (int32_t i = 1; i <= a->NSubArrays() && id == 0; ++i) {
      const TSubArray& sa = *a->SubArray(i);
      if (!eligible(sa)) continue;
      f->PVModSizeStr = sa.GetPVModSizeStr();
      if (f->CheckDefByModules(0, 0, 0.03)) {
        id = sa.SubArrayID;
        if (f->ModuleOrient != moUndef) bTable.ModOrient = f->ModuleOrient;
      }
    }
    f->PVModSizeStr = own;
  }
  if (id == 0) id = a->NoSubArrayIdByOrient(o);
  return id;
}

const TMLTable* TMLShdSceneLink::FieldOwnMLTable(const TMLTable& aTable) const {
  const TShdField* f = aTable.NoField3DCreated > 0 ? fScene.ObjectsList.FieldByCreated(aTable.NoField3DCreated) : nullptr;
  const auto* poly = dynamic_cast<const TShdPolyField*>(f);
  return poly != nullptr && poly->ObjPVType == pvShdArrayPoly ? poly->MLTableP.get() : nullptr;
}

TObjPV* TMLShdSceneLink::FieldByCreated(int32_t aNoCreated) const {
  return aNoCreated > 0 ? fScene.ObjectsList.FieldByCreated(aNoCreated) : nullptr;
}

// ---- Construction checks ----

namespace {

bool MLSceneIsTrackerAlongWidth(const TShdField& f) {
  const TFieldType k = f.FieldType();
  return k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis || k == ftTrackFrameEW;
}

bool MLSceneHasCentralGap(const TShdField& f) {
  const auto* t = dynamic_cast<const TShdTrackerField*>(&f);
  return t != nullptr && t->IsCentralGapDefined(-1);
}

// The number of tables of a scene field: its rectangles, its rows or trackers, else one.
int32_t MLSceneFieldTables(const TShdField& f) {
  if (f.ObjPVType == pvShdArrayTable || f.ObjPVType == pvShdArrayPoly) return 1;
  if (f.ObjPVType == pvShdArrayRect) return f.NElements;
  return f.NTablesInArray;
}

// The size a layout table of the field should have (false: no comparison for that kind).
bool MLSceneExpectedSize(const TShdField& f, int32_t aNoShed, double& w, double& h) {
  switch (f.ObjPVType) {
    case pvShdArrayRect: {
      const auto& r = static_cast<const TShdRectField&>(f);
      const auto i = static_cast<size_t>(std::max(aNoShed, 1) - 1);
      if (i >= r.LongA.size() || i >= r.LargA.size()) return false;
      w = r.LongA[i];
      h = r.LargA[i];
      return true;
    }
    case pvShdArrayPoly: {
      const auto& p = static_cast<const TShdPolyField&>(f);
      w = p.XRight() - p.XLeft();
      h = p.YTop() - p.YBottom();
      return true;
    }
    case pvShdArrayTracking: {
      const auto& t = static_cast<const TShdTableField&>(f);
      w = MLSceneIsTrackerAlongWidth(f) ? t.LargShed : t.LongShed;
      h = MLSceneIsTrackerAlongWidth(f) ? t.LongShed : t.LargShed;
      const auto* tr = dynamic_cast<const TShdTrackerField*>(&f);
      if (tr != nullptr && MLSceneHasCentralGap(f) && tr->TrackingPlane() != nullptr)
        h = (h - tr->TrackingPlane()->CentralGap) / 2;
      return true;
    }
    case pvShdArrayTable:
    case pvShdArrayShed:
    case pvShdArraySunShield:
    case pvShdArrayDome: {
      const auto& t = static_cast<const TShdTableField&>(f);
      w = t.LongShed;
      h = t.LargShed;
      return true;
    }
    default: return false;
  }
}

std::string MLSceneCapital(std::string aText) {
  if (!aText.empty()) aText[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(aText[0])));
  return aText;
}

}  // namespace

tErrorRec TMLShdSceneLink::VerifAll3DTables_Attributed(TModuleLayout& bLayout, bool aCreateTable) {
  tErrorRec rec;
  rec.EContext = T("ModuleLayout", toCapital);
  const int32_t nScene = fScene.NTables();
  if (!aCreateTable) {
    int32_t nLayout = bLayout.NMLTables();
    if (nLayout == 0) {
      rec.SetError(efMLT_MLParamsNotDef);
    } else if (nLayout < nScene) {
      rec.SetError(efMLT_3DTableWithoutMLTable, {}, std::to_string(nScene - nLayout));
      rec.EAdvice = GetErrorMessage(eiMLT_UpdateFrom3DShd);
    } else {
      const TShdField* f1 = fScene.ObjectsList.FieldByCreated(bLayout.MLTable(1)->NoField3DCreated);
      const int32_t sceneCount = f1 != nullptr && MLSceneHasCentralGap(*f1) ? 2 * nScene : nScene;
      if (nLayout > sceneCount) {
        rec.SetError(efMLT_MLTableWithout3DTable, {}, std::to_string(nLayout - nScene));
        rec.EAdvice = GetErrorMessage(eiMLT_UpdateFrom3DShd);
      }
    }
  }
  if (rec.IsEmpty()) {
    const double tol = GlobalParams().GetVal(pi_ModLayout3dTableSizeDiff, 2.0);
    for (int32_t i = 1; i <= bLayout.NMLTables(); ++i) {
      const TMLTable& t = *bLayout.MLTable(i);
      const TShdField* f = fScene.ObjectsList.FieldByCreated(t.NoField3DCreated);
      double w = 0, h = 0;
      if (f == nullptr || !MLSceneExpectedSize(*f, t.NoShed3D, w, h)) continue;
      bool fails = std::fabs(h - t.MainHeight) > tol || std::fabs(w - t.MainWidth) > tol;
      if (f->ObjPVType == pvShdArrayPoly)
        fails = fails || static_cast<const TShdPolyField*>(f)->Sommets2D.Count() != t.TableSummits.Count();
      if (fails) {
        rec.SetError(efMLF_MLTable_NE_3DTable);
        rec.EAdvice = GetErrorMessage(eiMLT_UpdateFrom3DShd);
        break;
      }
    }
  }
  if (!aCreateTable && rec.NotEmpty()) return rec;
  fScene.FindOrientInFields(false);
  int32_t n = 1, m = 0;
  std::string names;
  for (TShdField* f : fScene.ObjectsList.Fields()) {
    for (int32_t k = 1; k <= MLSceneFieldTables(*f); ++k) {
      if (bLayout.MLTableByPar3DCreated(f->NoObjCreated, k, 0) != nullptr) continue;
      if (aCreateTable) {
        // The created tables take the list's first places, in the scene's order.
        (void)UpdateMLTableFromShdScene(bLayout, f->NoObjCreated, k, n);
        ++n;
        continue;
      }
      const auto* tf = dynamic_cast<const TShdTableField*>(f);
      if (tf != nullptr && (tf->LargShed <= 0.01 || tf->LongShed <= 0.01)) continue;
      rec.ErrCode = efMLT_3DTablesWithoutMLTable;
      ++m;
      if (m > 1) names += ", ";
      names += f->Comment;
      if (k > 1) {
        const std::string kind = f->ObjPVType == pvShdArrayRect   ? T("Rectangle")
                                 : f->ObjPVType == pvShdArrayShed  ? T("Shed")
                                 : f->ObjPVType == pvShdArraySunShield ? T("Shed")
                                 : f->ObjPVType == pvShdArrayTracking  ? T("Tracker")
                                                                       : std::string();
        if (!kind.empty()) names += " (" + MLSceneCapital(kind) + " #" + std::to_string(k) + ")";
      }
    }
  }
  if (rec.ErrCode == efMLT_3DTablesWithoutMLTable) {
    rec.SetError(efMLT_3DTablesWithoutMLTable, {}, std::to_string(m), names);
    rec.EAdvice = GetErrorMessage(eiMLT_UpdateFrom3DShd);
  }
  return rec;
}

tErrorRec TMLShdSceneLink::VerifAllSubFields_Attributed(TModuleLayout& bLayout, bool aRemoveSubF) {
  tErrorRec rec;
  rec.EContext = T("ModuleLayout", toCapital);
  int32_t orphans = 0;
  std::string names;
  for (int32_t i = 1; i <= bLayout.NMLTables(); ++i) {
    TMLTable& t = *bLayout.MLTable(i);
    const TShdField* f = fScene.ObjectsList.FieldByCreated(t.NoField3DCreated);
    if (f != nullptr && t.NoShed3D <= MLSceneFieldTables(*f)) continue;
    if (orphans == 0) rec.ErrParam = i;
    ++orphans;
    if (aRemoveSubF) t.NoMLTable = 0;
    else names += t.Comment + "\n";
  }
  if (aRemoveSubF)
    for (int32_t i = bLayout.NMLTables(); i >= 1; --i)
      if (bLayout.MLTable(i)->NoMLTable == 0) bLayout.DeleteMLTable(i);
  if (orphans > 0) {
    rec.SetError(efMLT_MLTableWithout3DTable, {}, std::to_string(orphans));
    rec.EContext = aRemoveSubF ? std::string() : names;
  }
  return rec;
}

tErrorRec TMLShdSceneLink::VerifMLTableMatch3DTable(const TMLTable& aTable, tErrOptions aOptions) const {
  tErrorRec rec;
  const TShdField* f = fScene.ObjectsList.FieldByCreated(aTable.NoField3DCreated);
  if (f == nullptr) {
    rec.SetError(efMLF_ParentMLTableNotDef, {}, aTable.Comment);
    return rec;
  }
  double w = 0, h = 0;
  if (!MLSceneExpectedSize(*f, aTable.NoShed3D, w, h)) w = h = 0;
  auto off = [](double a, double b) { return std::round(std::fabs(a - b) * 100) / 100 > 0.02; };
  if (off(aTable.MainWidth, w) || off(aTable.MainHeight, h))
    rec.SetError(aOptions.Contains(eoFinal) ? efMLF_3DTable_NE_MLTable : efMLF_MLTable_NE_3DTable);
  return rec;
}

tErrorRec TMLShdSceneLink::VerifMLTableMatch3DTables(TModuleLayout& bLayout, tErrOptions aOptions,
                                                      TErrorList* bErrorList) {
  tErrorRec rec = VerifAll3DTables_Attributed(bLayout, false);
  if (rec.HasErrorOrWarning()) return rec;
  for (int32_t i = 1; i <= bLayout.NMLTables(); ++i) {
    const tErrorRec r = VerifMLTableMatch3DTable(*bLayout.MLTable(i), aOptions);
    if (!r.HasErrorOrWarning()) continue;
    rec.KeepFirstError(r);
    if (bErrorList != nullptr) bErrorList->Add(r);
  }
  return rec;
}

tErrorRec TMLShdSceneLink::VerifMLConstruction(TModuleLayout& bLayout, tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec r;
  r.EContext = T("ModuleLayout", toCapital);
  TVCalcul* variant = bLayout.Variant();
  tErrorRec scene;
  if (variant != nullptr) {
    // The variant's scene check may switch the scene's simulation modes off or mark it: a construction check
    // only reads its finding, and leaves the scene as it found it.
    const TShadingsMode modes = fScene.SimulShadings;
    const uint32_t calcul = fScene.Calcul, modif = fScene.GetModifVal();
    const bool partial = fScene.UsesPartialShadingsFactor();
    scene = variant->VerifShadings({}, ecNone);
    fScene.SimulShadings = modes;
    fScene.Calcul = calcul;
    fScene.SetModifVal(modif);
    fScene.SetUsesPartialShadingsFactor(partial);
  }
  const tErrorSeverity sceneSev = scene.GetSeverity();
  auto runs = [&](TErrorCode aCode) { return r.IsEmpty() && aErrCodeBeg < aCode; };
  auto advise = [&](TErrorCode aCode) { r.EAdvice = GetErrorMessage(aCode); };
  if (aOptions.Contains(eoParam1)) {
    if (runs(efMLC_Scene3DNotDefined) && fScene.ObjectsList.NFields() == 0) {
      r.SetError(efMLC_Scene3DNotDefined, aOptions);
      advise(eiMLC_ValidScene3DRequired);
    }
    if (runs(efMLC_Scene3DFatalError) && sceneSev >= esFatal) {
      r.ErrCode = efMLC_Scene3DFatalError;
      r.EMessage = scene.EMessage;
      advise(eiMLC_ValidScene3DRequired);
    }
    if (runs(efMLC_MLImpossibleWithPartial) && fScene.UsesPartialShadingsFactor()) {
      r.SetError(efMLC_MLImpossibleWithPartial, aOptions);
      advise(eiMLC_SuppressPartialIn3D);
    }
  }
  if (aOptions.Contains(eoParam2)) {
    if (runs(efMLF_MLTable_NE_3DTable)) {
      const tErrorRec t = VerifAll3DTables_Attributed(bLayout, false);
      if (t.NotEmpty()) r = t;
    }
    if (runs(efMLT_PVModuleSizeNotDef)) {
      const tErrorRec t = bLayout.CheckPVModuleSizes();
      if (t.NotEmpty()) r = t;
    }
    if (runs(ewMLC_Scene3DWarnings) && sceneSev == esWarning && scene.ErrCode != ewSHD_TableNotComputed) {
      r.ErrCode = ewMLC_Scene3DWarnings;
      r.EMessage = scene.EMessage;
      advise(eiMLC_Achieve3DScene);
    }
  }
  if (aOptions.Contains(eoParam3)) {
    const TMainArray* array = bLayout.MainArray();
    if (runs(efMLC_ModulesNotPositioned) && bLayout.GetModLayoutGlobState(false) < mlSetModules) {
      r.SetError(efMLC_ModulesNotPositioned, aOptions);
      advise(eiMLC_BtnSetModules);
    }
    if (runs(efMLC_ModulesPosInOrient) && bLayout.NOrientations > 1 && array != nullptr) {
      int32_t last = 0;
      auto compare = [&](int32_t o) {
        if (r.HasErrorOrWarning()) return;
        const int32_t inArray = bLayout.NModOfOrient(o), placed = bLayout.NModDefined(o);
        last = inArray - placed;
        if (inArray != placed)
          r.SetError(efMLC_ModulesPosInOrient, aOptions, std::to_string(o), std::to_string(inArray),
                     std::to_string(placed));
      };
      if (bLayout.NoOrientSel > 0) compare(bLayout.NoOrientSel);
      for (int32_t o = 1; o <= std::min(bLayout.NOrientations, TModuleLayout::kMLNOrient); ++o) compare(o);
      if (r.HasErrorOrWarning()) advise(last > 0 ? eiMLC_AddModuleRow : eiMLC_DeleteByRightClick);
    }
    const int32_t inArray = bLayout.NModInMainArray();
    const int32_t d = inArray - bLayout.NModDefined(0);
    if (runs(efMLC_NotAllModulesPositioned) && d > 0) {
      r.SetError(efMLC_NotAllModulesPositioned, aOptions, std::to_string(d));
      advise(eiMLC_AddModuleRow);
    }
    if (runs(efMLC_ExcessModulesPositioned) && d < 0) {
      r.SetError(efMLC_ExcessModulesPositioned, aOptions, std::to_string(-d));
      advise(eiMLC_DeleteByRightClick);
    }
    if (r.IsEmpty()) {
      const tErrorRec t = bLayout.VerifModulesMatchMLTables();
      if (t.NotEmpty()) r = t;
    }
    const int32_t a = bLayout.NModAttributed(0);
    const int32_t e = inArray - a;
    if (runs(efMLC_ModulesNotAttributed) && e > 0) {
      const double share = inArray > 0 ? static_cast<double>(a) / inArray : 0;
      if (share < 0.1 && bLayout.ModLayoutGlobState >= mlAdjustToMod) r.SetError(efMLC_AttributeModules, aOptions);
      else r.SetError(efMLC_ModulesNotAttributed, aOptions, std::to_string(e));
      advise(share < 0.5 ? eiMLC_BtnAutoAttribution : eiMLC_MoveThemByDragging);
    }
  }
  if (aOptions.Contains(eoInfo) && sceneSev <= esWarning &&
      VerifMLConstruction(bLayout, tErrOptions{eoParam1, eoParam2, eoParam3}, ecNone).IsEmpty()) {
    r.SetError(eiMLC_ModuleLayoutReady, aOptions);
    advise(SceneSimulatesModLayout(fScene) ? eiMLC_MLCanWillBeUsedInSimul : eiMLC_MLYouCanUseInSimul);
  }
  return r;
}

// ---- Shades ----

void CleanIdenticalPoints(TPoly2D& bShade) {
  for (int k = bShade.Count(); k >= 0; --k) {
    if (bShade.Count() < 2) return;
    const TPoint2D* a = bShade.P(k - 1);
    const TPoint2D* b = bShade.P(k);
    if (a != nullptr && b != nullptr && MLSceneWithin(a->X, b->X) && MLSceneWithin(a->Y, b->Y)) bShade.DeleteP(k);
  }
}

void CleanExtraEdgePoints(TPoly2D& bShade, double aTableWidth, double aTableHeight) {
  auto pass = [&bShade](auto drop) {
    for (int k = bShade.Count(); k >= 0; --k) {
      if (bShade.Count() <= 2) return;
      const TPoint2D* a = bShade.P(k - 1);
      const TPoint2D* p = bShade.P(k);
      const TPoint2D* b = bShade.P(k + 1);
      if (a != nullptr && p != nullptr && b != nullptr && drop(*a, *p, *b)) bShade.DeleteP(k);
    }
  };
  auto alongEdge = [](double a, double p, double b, double edge, double pushed) {
    auto near = [&](double x) { return MLSceneWithin(x, edge) || MLSceneWithin(x, pushed); };
    return MLSceneWithin(p, edge) && near(a) && near(b);
  };
  auto run = [](double a1, double p1, double b1, double a2, double p2, double b2) {
    if (!(MLSceneWithin(a1, p1) && MLSceneWithin(p1, b1))) return false;
    const bool up = p2 - a2 > 0.001 && b2 - p2 > 0.001;
    const bool down = a2 - p2 > 0.001 && p2 - b2 > 0.001;
    return up || down;
  };
  const double wPushed = static_cast<float>(static_cast<float>(aTableWidth) + 0.001f);
  const double hPushed = static_cast<float>(static_cast<float>(aTableHeight) + 0.001f);
  const double zPushed = -0.001f;
  CleanIdenticalPoints(bShade);
  pass([&](const TPoint2D& a, const TPoint2D& p, const TPoint2D& b) {
    return alongEdge(a.X, p.X, b.X, 0.0, zPushed) || alongEdge(a.X, p.X, b.X, aTableWidth, wPushed);
  });
  CleanIdenticalPoints(bShade);
  pass([&](const TPoint2D& a, const TPoint2D& p, const TPoint2D& b) {
    return alongEdge(a.Y, p.Y, b.Y, 0.0, zPushed) || alongEdge(a.Y, p.Y, b.Y, aTableHeight, hPushed);
  });
  CleanIdenticalPoints(bShade);
  pass([&](const TPoint2D& a, const TPoint2D& p, const TPoint2D& b) { return run(a.X, p.X, b.X, a.Y, p.Y, b.Y); });
  CleanIdenticalPoints(bShade);
  pass([&](const TPoint2D& a, const TPoint2D& p, const TPoint2D& b) { return run(a.Y, p.Y, b.Y, a.X, p.X, b.X); });
  CleanIdenticalPoints(bShade);
}

tErrorRec SetShadesFrom3DScene(TModuleLayout& bLayout, TShdScene& bScene) {
  tErrorRec rec;
  bLayout.ClearShades();
  // The thin-strip rule of each table weighs a shade's depth against the bottom cells of the scene's modules:
  // the tables take the scene's mean with their shades (0, a scene that knows no module, leaves the rule off).
  for (const auto& o : bLayout.MLTables)
    static_cast<TMLTable*>(o.get())->BottomCellWidthAver = bScene.BottomCellWidthAver;
  const auto& items = bScene.ObjectsList.Items();
  for (size_t i = 0; i < items.size(); ++i) {
    TShdObject& obj = *items[i];
    // The object is not built again here: its faces hold the shades as paths in the sun's projection of the faces
    // as they stood when the shades were cast, and a rebuild would make the faces anew without that projection.
    for (size_t j = 0; j < obj.Faces().size(); ++j) {
      TFace& face = *obj.Faces()[j];
      if (!face.IsPV) continue;
      face.Generate3DShades();
      // The table of the face: the half of a tracker across its central gap, else the field's table of that rank.
      const auto* tracker = dynamic_cast<const TShdTrackerField*>(&obj);
      const bool gap = tracker != nullptr && tracker->IsCentralGapDefined(-1);
      const int32_t rank = face.GetParentPVIndex();
      const int32_t side = gap ? (rank % 2 == 1 ? 1 : 2) : 0;
      // By creation number: a field's place in the list may be stale (a dome's pair copies its main field's).
      TMLTable* t = gap ? bLayout.MLTableByPar3DCreated(obj.NoObjCreated, (rank + 1) / 2, side)
                        : bLayout.MLTableByPar3DCreated(obj.NoObjCreated, rank, 0);
      if (t == nullptr) {
        const auto* tf = dynamic_cast<const TShdTableField*>(&obj);
        if (tf == nullptr || (tf->LargShed > 0.01 && tf->LongShed > 0.01))
          rec.SetError(efMLF_ShdMLTableNotFound, {}, std::to_string(j + 1), std::to_string(obj.NoObjInList),
                       std::to_string(rank));
        continue;
      }
      TMLSceneFaceFrame frame;
      frame.Face = &face;
      if (const auto* poly = dynamic_cast<const TShdPolyField*>(&obj); poly != nullptr && obj.ObjPVType == pvShdArrayPoly) {
        frame.Poly = true;
        frame.PolyX0 = poly->XLeft();
        frame.PolyY0 = poly->YBottom();
      } else if (const auto* dome = dynamic_cast<const TShdDomeField*>(&obj); dome != nullptr) {
        // The modules of these halves start from the far corner of the row (the ridge side of the pair).
        frame.Reversed = !dome->IsMainField() || dome->DAzimut < 0;
        frame.Width = t->MainWidth;
        frame.Height = t->MainHeight;
      } else if (tracker != nullptr) {
        const TFieldType k = tracker->FieldType();
        // Every tracker whose table is turned a quarter (its axis along the table's width, an E-W frame's too)
        // has its shadows turned with it.
        if (k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis || k == ftTrackFrameEW) {
          const double g = gap && tracker->TrackingPlane() != nullptr ? tracker->TrackingPlane()->CentralGap : 0.0;
          frame.Turn = side == 2 ? 1 : -1;
          frame.TurnShift = side == 2 ? (tracker->LongShed - g) / 2 : tracker->LargShed;
        }
      }
      for (const TVertexArray& poly : face.Sun.Read().Shades.Linear3D) {
        t->ShadedArea3D += PolygonArea3D(poly);
        TPoly2D s = MLSceneShadeOnTable(frame, poly, t->MainWidth, t->MainHeight);
        const bool inside = t->IsInterior(&s, 0.05);
        // A polygon reduced below a triangle has no area to shade.
        if (s.Count() >= 3) t->Shades.push_back(std::move(s));
        if (!inside) rec.SetError(efMLF_ShadeNotInTable, {}, std::to_string(j + 1), t->Comment);
      }
      for (const TVertexArray& poly : face.Sun.Read().Shades.Thin3D) {
        t->ShadedArea3D += PolygonArea3D(poly);
        TPoly2D s = MLSceneShadeOnTable(frame, poly, t->MainWidth, t->MainHeight);
        if (s.Count() >= 3) t->Shades.push_back(std::move(s));
      }
    }
  }
  if (rec.HasErrorOrWarning()) {
    (void)ShowWarning(rec.EMessage, "TModuleLayout.SetShadesFrom3DScene");
    return rec;
  }
  for (const auto& o : bLayout.MLTables) static_cast<TMLTable*>(o.get())->ModLayoutState = mlShd3DCalculated;
  bLayout.ModLayoutGlobState = mlShd3DCalculated;
  return rec;
}

double SetShadesToModulesGlob(TModuleLayout& bLayout, TShdScene& bScene, double aHSol, double aAzSol) {
  bScene.CalculFactOmbrage(aHSol, aAzSol);
  bLayout.HSol = aHSol;
  bLayout.AzSol = aAzSol;
  (void)SetShadesFrom3DScene(bLayout, bScene);
  bLayout.SetShadesToModules();
  return bLayout.ShadedAreaGlob[0];
}

double SetShadesToModulesGlob(TModuleLayout& bLayout, TShdScene& bScene, int32_t aNoOrient,
                              const TShadingFactorResult* aResult) {
  if (aResult == nullptr || bLayout.ModLayoutGlobState < mlDefStrings) return 0;
  // The faces' shades are read back in the projection of their own sun position.
  bScene.CalculateProjection(aResult->SunAz, aResult->SunH);
  bScene.ApplyShades(aResult);
  bLayout.HSol = aResult->SunH;
  bLayout.AzSol = aResult->SunAz;
  (void)SetShadesFrom3DScene(bLayout, bScene);
  bLayout.SetShadesToModules();
  const auto o = static_cast<size_t>(std::clamp<int32_t>(aNoOrient, 0, TModuleLayout::kMLNOrient));
  return bLayout.TotalAreaGlob[o] > 1 ? bLayout.ShadedAreaGlob[o] / bLayout.TotalAreaGlob[o] : 0.0;
}

tErrorRec ComputesElecShadingFactor(TModuleLayout& bLayout, TShadingFactorResult* bResult) {
  tErrorRec rec;
  if (bResult == nullptr) return rec;
  TShadingFactorResult& r = *bResult;
  const int32_t n = std::clamp<int32_t>(bLayout.NOrientations, 1, TModuleLayout::kMLNOrient);
  for (int32_t o = 1; o <= n; ++o) {
    const auto i = static_cast<size_t>(o);
    bLayout.SetPlaneValues(o, r.FGlobPl_OL[i], r.FDiffPl_OL[i], r.FAlbPl_OL[i], r.FTempMod_OL[i]);
    bLayout.CosIncML[i] = r.FCosInc_OL[i];
  }
  bLayout.HSol = r.SunH;
  bLayout.AzSol = r.SunAz;
  for (const auto& c : bLayout.InvCircuits) {
    const int32_t o = std::clamp<int32_t>(c->NoOrientChPar, 1, TModuleLayout::kMLNOrient);
    const auto i = static_cast<size_t>(o);
    if (r.BehindPlane[i]) continue;
    (void)c->RegistersShadedSubModules();
    c->GlobPlEff = bLayout.GlobPlEff(o);
    c->BeamPlane = bLayout.BeamPlane(o);
    c->DiffShaded = bLayout.DiffShaded(o);
    c->TempModEff = bLayout.TempModEff(o);
    c->ShdDate = bLayout.DateOmbreM;
    rec.KeepFirstError(c->CalculPMaxShadings(nullptr, 0, 0));
    r.PmppGlEff[i] += c->PmppGlEff;
    r.PmppShdLin[i] += c->PmppShdLin;
    r.PmppShaded[i] += c->PmppShaded;
  }
  r.PmppGlEff[0] = r.PmppShdLin[0] = r.PmppShaded[0] = 0;
  for (int32_t o = 1; o <= n; ++o) {
    const auto i = static_cast<size_t>(o);
    r.PmppGlEff[0] += r.PmppGlEff[i];
    r.PmppShdLin[0] += r.PmppShdLin[i];
    r.PmppShaded[0] += r.PmppShaded[i];
  }
  for (int32_t k = 0; k <= n; ++k) {
    const auto i = static_cast<size_t>(k);
    const double g = r.PmppGlEff[i];
    r.LinFactors[i] = g > 0.1 ? (g - r.PmppShdLin[i]) / g : 0.0;
    r.MLFactors[i] = g > 0.1 ? (r.PmppShdLin[i] - r.PmppShaded[i]) / g : 0.0;
  }
  const std::string when = r.FDate == kDefaultDate ? std::string("-") : DateStr(r.FDate, "dd/mm/yy hh:nn");
  WriteLogMsg(when + ", GlobPL = " + ReStrN(r.FGlobPl_OL[0], 1) + " W/m2\r\nPmppGlEff = " + ReStrN(r.PmppGlEff[0], 1) +
                  ", PmppShdLin = " + ReStrN(r.PmppShdLin[0], 1) + ", PmppShaded = " + ReStrN(r.PmppShaded[0], 1) +
                  ", LinFactors = " + ReStrN(r.LinFactors[0], 4) + ", MLFactors = " + ReStrN(r.MLFactors[0], 4),
              "TModuleLayout", "ComputesElecShadingFactor", ltDev);
  if (!bLayout.MLTables.empty()) {
    for (const auto& o : bLayout.MLTables) {
      auto* t = static_cast<TMLTable*>(o.get());
      if (t->ModLayoutState < mlShdCalculated) t->ModLayoutState = mlShdCalculated;
    }
    bLayout.ModLayoutGlobState = mlShdCalculated;
  }
  return rec;
}

}  // namespace tarvik
