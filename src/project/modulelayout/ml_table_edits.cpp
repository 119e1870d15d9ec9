// The editor's changes of a table's module grid: a row or a column added or taken away, the table shrunk to its
// modules, the rows and columns whose modules are all suppressed, and the modules found under the mouse.
#include <algorithm>
#include <cmath>
#include <set>

#include "project/modulelayout/module_layout.h"
#include "project/variant/vcalcul.h"
#include "util/core/error_messages.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/numeric.h"

namespace tarvik {

namespace {

constexpr double kMLEditsEps = 1e-9;

// The kinds of scene field whose tables have the size of their scene object: the layout may not change it.
bool MLEditsIsFixedKind(tObjPVType aKind) {
  return aKind == pvShdArrayPoly || aKind == pvShdArrayShed || aKind == pvShdArraySunShield ||
         aKind == pvShdArrayTracking || aKind == pvShdArrayDome;
}

}  // namespace

bool TMLTable::HasModuleSize() const {
  return ModLength > kMLEditsEps && ModWidth > kMLEditsEps && ModWidthInTable() > kMLEditsEps &&
         ModHeightInTable() > kMLEditsEps;
}

void TMLTable::ConstructAllRects() {
  for (const auto& m : Modules) m->ConstruitRect();
}

bool TMLTable::IsSameMainSizeInArray() const {
  const int32_t ass = NoMLTableAss();
  if (NSheds3D <= 1 && ass == 0) return true;
  const TModuleLayout* l = Layout();
  if (l == nullptr) return true;
  const double w = ModXMax() - ModXMin(), h = ModYMax() - ModYMin();
  for (int32_t i = 1; i <= l->NMLTables(); ++i) {
    const TMLTable* t = l->MLTable(i);
    if (t == nullptr || t == this) continue;
    if (t->NoField3D != NoField3D && (ass == 0 || t->NoField3D != ass)) continue;
    const double tw = t->ModXMax() - t->ModXMin(), th = t->ModYMax() - t->ModYMin();
    if (CompareRealsTol(w, tw, 0, 0.001) != 0 || CompareRealsTol(h, th, 0, 0.001) != 0) return false;
  }
  return true;
}

tErrorRec TMLTable::AdjustTableToModules(bool aUpdateShdField) {
  tErrorRec rec;
  // A table of suppressed modules only has no block to shrink to.
  if (ModLayoutState < mlSetModules || NModulesDef() == 0 || !HasModuleSize() || !IsSameMainSizeInArray()) return rec;
  XModOrig = YModOrig = 0;
  const double oldW = MainWidth, oldH = MainHeight;
  if (!IsPolyMLTable()) {
    const double w = ModWidthInTable() + ModSpacingX, h = ModHeightInTable() + ModSpacingY;
    const double xMin = ModXMin(), yMin = ModYMin();
    MainWidth = ModXMax() - xMin;
    MainHeight = ModYMax() - yMin;
    if (xMin > kMLEditsEps || yMin > kMLEditsEps) {
      // Leading columns or rows of suppressed modules go: the others move down to the first place and keep their
      // strings and states.
      const auto dc = static_cast<int32_t>(std::lround(xMin / w)), dl = static_cast<int32_t>(std::lround(yMin / h));
      for (size_t k = Modules.size(); k-- > 0;) {
        TModule& m = *Modules[k];
        if (m.NoModCol <= dc || m.NoModLig <= dl) {
          DeleteModule(static_cast<int32_t>(k) + 1);
          continue;
        }
        m.NoModCol -= dc;
        m.NoModLig -= dl;
      }
      (void)FillModules(true);
    } else if (GetNColMod() != NColMod || GetNLigMod() != NLigMod) {
      // Suppressed modules on the right or at the top count in no extent: the shrunk table leaves them outside,
      // and the refill takes them away (the others keep their strings).
      (void)FillModules(true);
    } else {
      ConstructAllRects();
    }
  } else {
    XFillPos = YFillPos = 0;
    rec = BuildPolyEnvelope();
    if (ModXMin() == 0 && ModYMin() == 0) {
      MainWidth = ModXMax() - ModXMin();
      MainHeight = ModYMax() - ModYMin();
      ConstructAllRects();
    } else {
      TableSummits.TranslationXY(TableSummits.GetXMin(), TableSummits.GetYMin());
      // The whole refill rather than the polygon fill alone: the circuits hold the table's modules by address and
      // are given the new ones, and the modules that keep their row and column keep their strings.
      (void)FillModules(false);
    }
  }
  if (ModLayoutState < mlAdjustToMod) ModLayoutState = mlAdjustToMod;
  // The scene field's record joins the envelope's (whose error it would hide), and the change of size is set last:
  // it stays the record's value whatever the field's record holds (the editor reads it).
  if (aUpdateShdField) rec.KeepFirstError(UpdateShdFieldFromMLTable());
  rec.RValue = std::max(std::fabs(MainWidth - oldW), std::fabs(MainHeight - oldH));
  return rec;
}

void TMLTable::AddRowOfModules() {
  if (IsPolyMLTable() || !HasModuleSize()) return;
  YModOrig = 0;
  MainHeight = (ModSpacingY + ModHeightInTable()) * (GetNLigMod() + 1);
  (void)FillModules(true);
}

void TMLTable::AddColumnOfModules() {
  if (IsPolyMLTable() || !HasModuleSize()) return;
  XModOrig = 0;
  MainWidth = (ModSpacingX + ModWidthInTable()) * (GetNColMod() + 1);
  (void)FillModules(true);
}

void TMLTable::SupprRowOfModules() {
  if (IsPolyMLTable() || !HasModuleSize() || GetNLigMod() < 2) return;
  YModOrig = 0;
  MainHeight = (ModSpacingY + ModHeightInTable()) * (GetNLigMod() - 1);
  (void)FillModules(true);
}

void TMLTable::SupprColumnOfModules() {
  if (IsPolyMLTable() || !HasModuleSize() || GetNColMod() < 2) return;
  XModOrig = 0;
  MainWidth = (ModSpacingX + ModWidthInTable()) * (GetNColMod() - 1);
  (void)FillModules(true);
}

tErrorRec TMLTable::VerifSuppressed(uint32_t aOptions) {
  tErrorRec rec;
  if (Modules.empty()) return rec;
  const bool fixed = MLEditsIsFixedKind(FieldObjType);
  // Without the module's size (its file missing) a refill would drop every module: the findings are only told.
  const bool shrink = (aOptions & 2u) != 0 && HasModuleSize();
  const int32_t nCol = NColMod, nLig = NLigMod;
  // The columns (rows) holding a module in use within the grid's rows (columns).
  std::set<int32_t> cols, ligs;
  for (const auto& m : Modules) {
    if (m->Suppressed) continue;
    if (m->NoModLig >= 1 && m->NoModLig <= nLig) cols.insert(m->NoModCol);
    if (m->NoModCol >= 1 && m->NoModCol <= nCol) ligs.insert(m->NoModLig);
  }
  // The lowest empty one is the one told (the last found from the top down); counted from the bottom up, which
  // stops within the modules' count whatever the grid's size read from a file.
  auto lowestEmpty = [](const std::set<int32_t>& aUsed, int32_t aMax) {
    int32_t c = 1;
    while (c <= aMax && aUsed.count(c) != 0) ++c;
    return c <= aMax ? c : 0;
  };
  // When the table may shrink, that column (row) goes, and the modules beyond it move one place down with their
  // strings: a whole empty line is taken away, never one that holds modules.
  int32_t colGone = 0, ligGone = 0;
  if (const int32_t c = lowestEmpty(cols, nCol); c > 0) {
    if (!IsPolyMLTable()) XFillPos = 1;
    rec.SetError(ewMLF_SupprModulesColumn, {}, std::to_string(c));
    if (fixed) {
      rec.EAdvice = GetErrorMessage(eiMLF_NoSupprOfColumn);
    } else if (shrink) {
      rec.EAdvice = T("ColumnWillBeSuppressed");
      MainWidth = std::min(MainWidth, (nCol - 1) * (ModWidthInTable() + ModSpacingX));
      colGone = c;
    }
  }
  if (const int32_t r = lowestEmpty(ligs, nLig); r > 0) {
    if (!IsPolyMLTable()) YFillPos = 1;
    rec.SetError(ewMLF_SupprModulesLine, {}, std::to_string(r));
    rec.EAdvice.clear();
    if (fixed) {
      rec.EAdvice = GetErrorMessage(eiMLF_NoSupprOfLine);
    } else if (shrink) {
      rec.EAdvice = T("RowWillBeSuppressed");
      MainHeight = std::min(MainHeight, (nLig - 1) * (ModHeightInTable() + ModSpacingY));
      ligGone = r;
    }
  }
  if (colGone == 0 && ligGone == 0) return rec;
  for (size_t k = Modules.size(); k-- > 0;) {
    TModule& m = *Modules[k];
    if (m.NoModCol == colGone || m.NoModLig == ligGone) {
      DeleteModule(static_cast<int32_t>(k) + 1);
      continue;
    }
    if (colGone > 0 && m.NoModCol > colGone) --m.NoModCol;
    if (ligGone > 0 && m.NoModLig > ligGone) --m.NoModLig;
  }
  (void)FillModules(false);
  if ((aOptions & 4u) != 0) rec.KeepFirstError(AdjustTableToModules((aOptions & 8u) != 0));
  return rec;
}

int32_t TMLTable::GetNoModuleSel(double aXMouse, double aYMouse, bool aAcceptSuppr) const {
  const double w = ModWidthInTable(), h = ModHeightInTable();
  for (const auto& m : Modules) {
    if (m->Suppressed && !aAcceptSuppr) continue;
    const double x = m->GetOrigX(), y = m->GetOrigY();
    if (aXMouse >= x && aXMouse <= x + w && aYMouse >= y && aYMouse <= y + h) return m->NoModule;
  }
  return 0;
}

int32_t TMLTable::GetNoModExtSel(double aXMouse, double aYMouse, int32_t& bNoLigSel, int32_t& bNoColSel) const {
  bNoLigSel = bNoColSel = 0;
  const double s = ModWidthInTable() + ModSpacingX;
  const int32_t nLig = GetNLigMod(), nCol = GetNColMod();
  double xl = 0, xr = 0, yt = 0;
  int32_t lPrev = 0, cPrev = 0;
  auto at = [this](int32_t aLig, int32_t aCol) -> const TModule* {
    for (const auto& m : Modules)
      if (m->NoModLig == aLig && m->NoModCol == aCol) return m.get();
    return nullptr;
  };
  for (int32_t r = 1; r <= nLig + 1; ++r)
    for (int32_t c = 1; c <= nCol; ++c) {
      if (const TModule* m = at(r, c); m != nullptr) {
        xl = m->GetOrigX();
        xr = xl + s;
        yt = m->GetOrigY() + ModHeightInTable() + ModSpacingY;
        if (GetNoModuleSel(aXMouse, aYMouse, true) == m->NoModule) {
          bNoLigSel = r, bNoColSel = c;
          return 1;
        }
        if (GetNoModuleSel(aXMouse + s, aYMouse, true) == m->NoModule) {
          bNoLigSel = r, bNoColSel = c - 1;
          return 2;
        }
      }
      if (const TModule* p = at(lPrev, cPrev); p != nullptr) {
        xr = p->GetOrigX() + s;
        if (GetNoModuleSel(aXMouse, aYMouse, true) == p->NoModule) {
          bNoLigSel = lPrev, bNoColSel = cPrev;
          return 1;
        }
        if (GetNoModuleSel(aXMouse - s, aYMouse, true) == p->NoModule) {
          bNoLigSel = lPrev, bNoColSel = cPrev + 1;
          return 2;
        }
      }
      lPrev = r;
      cPrev = c;
    }
  const double xm = aXMouse - RowPadding;
  if (yt - ModWidthInTable() <= aYMouse && aYMouse <= yt && xl <= xm && xm <= xr) {
    bNoLigSel = nLig + 1;
    bNoColSel = static_cast<int32_t>(std::trunc((aXMouse - bNoLigSel * RowPadding) / s)) + 1;
    return 1;
  }
  return 0;
}

tErrorRec TMLTable::UpdateShdFieldFromMLTable() {
  tErrorRec rec;
  const TModuleLayout* l = Layout();
  TVCalcul* v = l != nullptr ? l->Variant() : nullptr;
  if (v == nullptr) return rec;
  if (const std::unique_ptr<TMLSceneLink> scene = MakeMLSceneLink(v->ShdScene.get()); scene != nullptr)
    rec = scene->UpdateShdFieldFromMLTable(*this);
  return rec;
}

// ---- The same edit on every table of a scene field ----

bool TModuleLayout::ExtendToObjectMessage(int32_t aNoTable) {
  const TMLTable* t = MLTable(aNoTable);
  if (t == nullptr || t->NSheds3D <= 1) return true;
  const std::string text = T("ModifAppliedToXXElements", {std::to_string(t->NSheds3D) + " " + t->SubFieldName(true)}) +
                           "\r\n\n" + T("DoYouReallyWantToDoThat");
  return MessageBoxSafe(text, T("Information"), kMbYesNo | kMbIconQuestion) != kIdNo;
}

void TModuleLayout::ExtendToObjectExecute(int32_t aNoTable, int32_t aFct) {
  TMLTable* t = MLTable(aNoTable);
  if (t == nullptr || aFct < 1 || aFct > 4) return;
  auto apply = [aFct](TMLTable& bTable) {
    switch (aFct) {
      case 1: bTable.AddRowOfModules(); break;
      case 2: bTable.AddColumnOfModules(); break;
      case 3: bTable.SupprRowOfModules(); break;
      default: bTable.SupprColumnOfModules(); break;
    }
  };
  const int32_t n = std::max<int32_t>(t->NSheds3D, 1), created = t->NoField3DCreated;
  for (int32_t s = 1; s <= n; ++s) {
    // A table of a scene field is found again by its field and shed (the first half of a tracker's table,
    // whichever half was chosen); a table of no field is itself.
    TMLTable* target = created > 0 ? MLTableBy3DTable(created, s, 0) : t;
    if (target == nullptr && n == 1) target = t;
    if (target == nullptr) {
      std::string list;
      for (int32_t i = 1; i <= NMLTables(); ++i) {
        const TMLTable& x = *MLTable(i);
        list += "\r\nTable #" + std::to_string(x.NoMLTable) + ": NoField3DCreated = " +
                std::to_string(x.NoField3DCreated) + ", NoShed3D = " + std::to_string(x.NoShed3D);
      }
      (void)ShowWarning("No table for shed " + std::to_string(s) + ", NSheds3D = " + std::to_string(n) +
                            ", NoField3DCreated = " + std::to_string(created) + list,
                        "TModulelayout.ExecuteExtendObject");
      continue;
    }
    apply(*target);
    // The second half of a tracker's table with a central gap follows its first half.
    if (created <= 0) continue;
    if (TMLTable* half = MLTableBy3DTable(created, s, 2); half != nullptr && half != target) apply(*half);
  }
}

}  // namespace tarvik
