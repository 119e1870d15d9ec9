// The module layout's tables from the scene's PV tables and the scene's shadows on them.
#include "shading/modulelayout/ml_scene_link.h"

#include <algorithm>
#include <cmath>

#include "components/pv_module/pv_module.h"
#include "geometry/vertex_arrays.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "shading/objects/face.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "util/core/log.h"
#include "util/core/texts.h"

namespace tarvik {

namespace {

bool MLSceneIsTableKind(tObjPVType aKind) {
  return aKind == pvShdArrayTable || aKind == pvShdArrayShed || aKind == pvShdArraySunShield ||
         aKind == pvShdArrayDome;
}

// The sub-array whose modules suit a scene field of orientation aNoOrient: the first of that orientation (or
// of a mixed one whose second orientation it is), else the first sub-array.
int32_t MLSceneSubArrayIdFor(const TMainArray* aArray, int32_t aNoOrient) {
  if (aArray == nullptr || aArray->NSubArrays() < 1) return 0;
  for (int32_t i = 1; i <= aArray->NSubArrays(); ++i) {
    const TSubArray* sa = aArray->SubArray(i);
    if (sa->NoOrientation == aNoOrient || (sa->IsMixedOrientation() && sa->NoOrientation + 1 == aNoOrient))
      return sa->SubArrayID;
  }
  return aArray->SubArray(1)->SubArrayID;
}

// A table's point of a shadow vertex in the owner's local frame: from the face's first corner, in the face's
// plane, turned so that the table spans 0..MainWidth and 0..MainHeight. Single precision, as the scene's.
TVector3f MLSceneTablePoint(const TFace& aFace, TVector3f aV) {
  const TVector3f v0 = aFace.GetVertex(0);
  aV = {aV.x - v0.x, aV.y - v0.y, aV.z - v0.z};
  const TVector3f p = aFace.GetPlanarFromLocal(aV);
  return {-p.x, -p.y, 0.0f};
}

// One shadow polygon onto a table: its points, and beside each point on an edge its copy pushed 1 mm out.
TPoly2D MLSceneShadeOnTable(const TFace& aFace, const TVertexArray& aPoly, double aW, double aH) {
  TPoly2D out(static_cast<int>(aPoly.size()) * 2);
  bool onEdge = false;
  const auto w = static_cast<float>(aW), h = static_cast<float>(aH);
  for (const TVector3f& v : aPoly) {
    const TVector3f p = MLSceneTablePoint(aFace, v);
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

tErrorRec TMLShdSceneLink::UpDateMLTablesFromShdScene(TModuleLayout& bLayout, const std::string& aCaller) {
  tErrorRec rec;
  if (fScene.ObjectsList.NFields() == 0) {
    rec.SetError(efMLC_Scene3DNotDefined);
    rec.EContext = aCaller;
    return rec;
  }
  fScene.FindOrientInFields(false);
  bLayout.NOrientations = std::max(fScene.NOrient_Shd, 1);
  for (const auto& o : bLayout.MLTables) o->Calcul &= ~1u;
  const TMainArray* array = bLayout.MainArray();
  for (TShdField* f : fScene.ObjectsList.Fields()) {
    if (!MLSceneIsTableKind(f->ObjPVType)) {
      // Rectangles, polygons and trackers have no tables of their own here yet.
      rec.SetErrorIfFirst(efMLT_3DTableWithoutMLTable, {}, f->Comment);
      continue;
    }
    const auto* tf = static_cast<const TShdTableField*>(f);
    if (tf->LongShed < 0.01 || tf->LargShed < 0.01) {
      rec.SetErrorIfFirst(efSHD_ShdFieldLTXXcm, {}, "1");
      continue;
    }
    const int32_t n = std::max<int32_t>(f->NTablesInArray, 1);
    for (int32_t i = 1; i <= n; ++i) {
      TMLTable* t = bLayout.MLTableByPar3DCreated(f->NoObjCreated, i, 0);
      const bool existed = t != nullptr;
      if (t == nullptr) t = &bLayout.AddMLTable(0);
      t->Calcul |= 1u;
      if (existed) t->Calcul |= 2u;
      t->NoField3DCreated = f->NoObjCreated;
      t->NoShed3D = i;
      t->NSheds3D = n;
      t->NoField3D = f->NoObjInList;
      t->FieldObjType = f->ObjPVType;
      t->NoOrient3D = f->GetNoOrientInSystem();
      if (t->NoOrient3D < 0 || t->NoOrient3D > bLayout.NOrientations) {
        rec.SetErrorIfFirst(efMLT_TableOrientUndef, {}, std::to_string(t->NoMLTable), std::to_string(t->NoOrient3D),
                            "1");
        t->NoOrient3D = 1;
      }
      if ((t->Calcul & (1u << 16)) == 0) t->XFillPos = t->YFillPos = 1;
      if ((t->Calcul & (1u << 17)) == 0) {
        t->ModSpacingX = f->ModSpacingX;
        t->ModSpacingY = f->ModSpacingY;
      }
      if ((t->Calcul & (1u << 19)) == 0) t->ModOrient = f->ModuleOrient == moUndef ? moLandScape : f->ModuleOrient;
      if (t->NoSubArrayPar == 0 && t->ModLayoutState < mlBegStrings)
        t->NoSubArrayPar = MLSceneSubArrayIdFor(array, t->NoOrient3D);
      const TSubArray* sa = array != nullptr ? array->SubArrayById(t->NoSubArrayPar) : nullptr;
      if (sa == nullptr) {
        rec.SetErrorIfFirst(ewMLF_SubArrayNotDef);
      } else if (!sa->PVModule) {
        rec.SetErrorIfFirst(ewMLF_PVModuleNotDef);
      } else {
        const TPVModule& m = *sa->PVModule;
        t->NDiodes = std::max<int32_t>(m.NDiode, 1);
        t->SubModLayout = m.SubModLayout;
        t->ModLength = m.LongEff();
        t->ModWidth = m.LargEff();
        t->IsThinFilm = m.IsThinFilm();
      }
      t->MainWidth = tf->LongShed;
      t->MainHeight = tf->LargShed;
      t->ActiveArea3D = tf->LongShed * tf->LargShed;
      const int32_t v = 8 * (i - 1) + (f->DAzimut < 0 ? 6 : 4);
      if (v < static_cast<int32_t>(f->VerticesAbsolute().size())) {
        t->X3DOrig = -f->VerticesAbsolute()[static_cast<size_t>(v)].x;
        t->Y3DOrig = -f->VerticesAbsolute()[static_cast<size_t>(v)].y;
      }
      const double a = -f->DAzimut;
      t->X3DRotOrig = t->X3DOrig * std::cos(a) + t->Y3DOrig * std::sin(a);
      t->Y3DRotOrig = -t->X3DOrig * std::sin(a) + t->Y3DOrig * std::cos(a);
      const std::string kind = f->ObjPVType == pvShdArraySunShield ? T("SunShield")
                               : f->ObjPVType == pvShdArrayTable  ? std::string()
                                                                  : T("Shed");
      t->Comment = n > 1 ? f->Comment + ", " + kind + "#" + std::to_string(i) : f->Comment;
      // The rows of sheds stand one behind the other: line i of their orientation, one column.
      t->NoLigTable = i;
      t->NoColTable = 1;
      t->ConstructTable();
      const size_t before = t->Modules.size();
      t->FillModules();
      if (!existed || before != t->Modules.size()) t->ModLayoutState = std::max(t->ModLayoutState, mlSetModules);
      t->UpDateModLayoutState();
    }
  }
  // Tables whose scene table is gone.
  std::erase_if(bLayout.MLTables, [](const std::unique_ptr<TObjPV>& o) { return (o->Calcul & 1u) == 0; });
  int32_t no = 0;
  for (const auto& o : bLayout.MLTables) static_cast<TMLTable*>(o.get())->NoMLTable = ++no;
  const tModLayoutState s = bLayout.GetModLayoutGlobState(false);
  if (bLayout.ModLayoutGlobState == mlNone || s < bLayout.ModLayoutGlobState) bLayout.ModLayoutGlobState = s;
  bLayout.SubFieldsOrigin = so3DShadings;
  if (rec.HasErrorOrWarning()) rec.EContext = aCaller;
  return rec;
}

tErrorRec TMLShdSceneLink::VerifMLConstruction(TModuleLayout& bLayout, tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec r;
  r.EContext = T("ModuleLayout");
  if (aErrCodeBeg < efMLC_Scene3DNotDefined && fScene.ObjectsList.NFields() == 0) {
    r.SetError(efMLC_Scene3DNotDefined, aOptions);
    return r;
  }
  // Every scene table has its layout table.
  for (TShdField* f : fScene.ObjectsList.Fields()) {
    if (!MLSceneIsTableKind(f->ObjPVType)) continue;
    for (int32_t i = 1; i <= std::max<int32_t>(f->NTablesInArray, 1); ++i)
      if (aErrCodeBeg < efMLT_3DTableWithoutMLTable && bLayout.MLTableByPar3DCreated(f->NoObjCreated, i, 0) == nullptr) {
        r.SetError(efMLT_3DTableWithoutMLTable, aOptions, f->Comment);
        return r;
      }
  }
  if (bLayout.MainArray() == nullptr) return r;
  // The modules of each orientation against the array's.
  const int32_t placed = bLayout.NModDefined(0), inArray = bLayout.NModInMainArray();
  if (aErrCodeBeg < efMLC_ModulesNotPositioned && placed == 0) {
    r.SetError(efMLC_ModulesNotPositioned, aOptions);
  } else if (aErrCodeBeg < efMLC_NotAllModulesPositioned && placed < inArray) {
    r.SetError(efMLC_NotAllModulesPositioned, aOptions, std::to_string(inArray - placed));
  } else if (aErrCodeBeg < efMLC_ExcessModulesPositioned && placed > inArray) {
    r.SetError(efMLC_ExcessModulesPositioned, aOptions, std::to_string(placed - inArray));
  } else {
    for (int32_t k = 1; k <= std::min<int32_t>(bLayout.NOrientations, TModuleLayout::kMLNOrient); ++k)
      if (aErrCodeBeg < efMLC_ModulesPosInOrient && bLayout.NModDefined(k) != bLayout.NModOfOrient(k)) {
        r.SetError(efMLC_ModulesPosInOrient, aOptions, std::to_string(k));
        break;
      }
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
  const auto& items = bScene.ObjectsList.Items();
  for (size_t i = 0; i < items.size(); ++i) {
    TShdObject& obj = *items[i];
    for (size_t j = 0; j < obj.Faces().size(); ++j) {
      TFace& face = *obj.Faces()[j];
      if (!face.IsPV) continue;
      face.Generate3DShades();
      TMLTable* t = bLayout.MLTableByParent3D(obj.NoObjInList, face.GetParentPVIndex());
      if (t == nullptr) {
        const auto* tf = dynamic_cast<const TShdTableField*>(&obj);
        if (tf == nullptr || (tf->LargShed > 0.01 && tf->LongShed > 0.01))
          rec.SetError(efMLF_ShdMLTableNotFound, {}, std::to_string(j + 1), std::to_string(obj.NoObjInList),
                       std::to_string(face.GetParentPVIndex()));
        continue;
      }
      for (const TVertexArray& poly : face.Shades.Linear3D) {
        t->ShadedArea3D += PolygonArea3D(poly);
        TPoly2D s = MLSceneShadeOnTable(face, poly, t->MainWidth, t->MainHeight);
        bool inside = true;
        for (const TPoint2D& p : s.Points())
          inside = inside && p.X >= -0.05 && p.X <= t->MainWidth + 0.05 && p.Y >= -0.05 && p.Y <= t->MainHeight + 0.05;
        // A polygon reduced below a triangle has no area to shade.
        if (s.Count() >= 3) t->Shades.push_back(std::move(s));
        if (!inside) rec.SetError(efMLF_ShadeNotInTable, {}, std::to_string(j + 1), t->Comment);
      }
      for (const TVertexArray& poly : face.Shades.Thin3D) {
        t->ShadedArea3D += PolygonArea3D(poly);
        TPoly2D s = MLSceneShadeOnTable(face, poly, t->MainWidth, t->MainHeight);
        if (s.Count() >= 3) t->Shades.push_back(std::move(s));
      }
    }
  }
  if (rec.HasErrorOrWarning()) {
    WriteLogMsg(rec.EMessage, "TModuleLayout", "SetShadesFrom3DScene", ltErr);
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

}  // namespace tarvik
