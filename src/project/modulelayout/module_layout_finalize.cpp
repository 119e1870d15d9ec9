// What runs once a variant holding a layout is read: the modules' numbering repaired, the tables brought up to
// date with the scene and the sub-arrays, the tracker tables of older files turned by a quarter, the attribution
// checked and the circuits derived; the size update of tables just read, and the editor's copy of a table's
// filling parameters.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/ml_display.h"
#include "project/modulelayout/module_layout.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "util/core/log.h"

namespace tarvik {

namespace {

constexpr int kMLFinalReadBit = 15;

std::string MLFinalFmt(double aValue) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", aValue);
  return buf;
}

}  // namespace

tErrorRec TMLTable::SortAndCleanModules() {
  tErrorRec rec;
  // A polygon table's modules placed by hand left of or below the grid: the grid starts again at row and column 1,
  // the table grown to the left (its outline and places moved with it) or to the right to hold them.
  if (IsPolyMLTable() && !Modules.empty()) {
    const double p = ModWidthInTable() + ModSpacingX;
    int32_t cmin = 100, lmin = 100;
    for (const auto& m : Modules) cmin = std::min(cmin, m->NoModCol), lmin = std::min(lmin, m->NoModLig);
    if (cmin != 1 || lmin != 1)
      for (const auto& m : Modules) m->NoModCol += 1 - cmin, m->NoModLig += 1 - lmin;
    if (XModOrig < 0) {
      XModOrig += p;
      MainWidth += p;
      TableSummits.TranslationXY(-p, 0);
      XPlotOrig -= p;
      X3DRotOrig -= p;
    }
    if (ModXMax() > MainWidth) MainWidth += p;
  }
  // A stable sort by row, then column: two modules on one place keep their list order, so the earlier is the one
  // the double removal below takes out.
  std::stable_sort(Modules.begin(), Modules.end(), [](const auto& a, const auto& b) {
    return a->NoModLig != b->NoModLig ? a->NoModLig < b->NoModLig : a->NoModCol < b->NoModCol;
  });
  for (size_t i = 0; i + 1 < Modules.size();) {
    if (Modules[i]->NoModLig == Modules[i + 1]->NoModLig && Modules[i]->NoModCol == Modules[i + 1]->NoModCol) {
      rec.SetError(ewSHD_ModulesDoubled, {},
                   "Lig=" + std::to_string(Modules[i]->NoModLig) + ", Col=" + std::to_string(Modules[i]->NoModCol));
      DeleteModule(static_cast<int32_t>(i) + 1);
      continue;
    }
    ++i;
  }
  return rec;
}

void TMLTable::DeleteModule(int32_t aNoModule) {
  if (aNoModule < 1 || aNoModule > static_cast<int32_t>(Modules.size())) return;
  // The inputs must not keep a place on a module that goes.
  if (const TModuleLayout* l = Layout(); l != nullptr)
    for (const auto& c : l->InvCircuits) c->ForgetModule(*Modules[static_cast<size_t>(aNoModule - 1)]);
  Modules.erase(Modules.begin() + (aNoModule - 1));
  int32_t n = 0;
  for (const auto& m : Modules) m->NoModule = ++n;
}

TModule* TMLTable::CreateModule(int32_t aNoLig, int32_t aNoCol) {
  if (aNoLig < 1 || aNoCol < 1 || ModuleByLiCol(aNoLig, aNoCol) != nullptr) return nullptr;
  auto m = std::make_unique<TModule>(this);
  m->NoModLig = aNoLig;
  m->NoModCol = aNoCol;
  m->OrigX = m->GetOrigX();
  m->OrigY = m->GetOrigY();
  TModule* made = m.get();
  // The list stays ordered by row, then column, and numbered by its order.
  const auto at = std::find_if(Modules.begin(), Modules.end(), [&](const std::unique_ptr<TModule>& o) {
    return o->NoModLig > aNoLig || (o->NoModLig == aNoLig && o->NoModCol > aNoCol);
  });
  Modules.insert(at, std::move(m));
  int32_t n = 0;
  for (const auto& o : Modules) o->NoModule = ++n;
  NLigMod = std::max(NLigMod, aNoLig);
  NColMod = std::max(NColMod, aNoCol);
  return made;
}

TModule* TMLTable::CreateModule(double aXMouse, double aYMouse) {
  if (!IsPolyMLTable() || GetNoModuleSel(aXMouse, aYMouse, true) != 0) return nullptr;
  const double px = ModWidthInTable() + ModSpacingX, py = ModHeightInTable() + ModSpacingY;
  if (px <= 0 || py <= 0) return nullptr;
  auto m = std::make_unique<TModule>(this);
  m->NoModule = static_cast<int32_t>(Modules.size()) + 1;
  const int32_t f = static_cast<int32_t>(std::floor((aYMouse - YModOrig) / py));
  m->NoModLig = f + 1;
  m->NoModCol = static_cast<int32_t>(std::floor((aXMouse - XModOrig - f * RowPadding) / px)) + 1;
  TModule* made = m.get();
  Modules.push_back(std::move(m));
  (void)SortAndCleanModules();
  // The modules are numbered by their order, as the inputs' places and the stored list count them.
  int32_t n = 0;
  for (const auto& o : Modules) o->NoModule = ++n;
  // The table's grid counts take in the new module, as the module loops over rows and columns read them.
  NLigMod = std::max(NLigMod, made->NoModLig);
  NColMod = std::max(NColMod, made->NoModCol);
  // Its rectangle built once the sort has put it in its column (a point left of the grid moves every column on).
  made->ConstruitRect();
  return made;
}

TModule* TMLTable::ModuleByLigCol(int32_t aNoLig, int32_t aNoCol, bool aSupprElim) const {
  TModule* m = ModuleByLiCol(aNoLig, aNoCol);
  return m != nullptr && aSupprElim && m->Suppressed ? nullptr : m;
}

int32_t TMLTable::NoLigMax() const {
  int32_t n = 0;
  for (const auto& m : Modules)
    if (!m->Suppressed) n = std::max(n, m->NoModLig);
  return n;
}

int32_t TMLTable::NoColMin(int32_t aNoLig) const {
  int32_t n = 1000;
  for (const auto& m : Modules)
    if (!m->Suppressed && (aNoLig == 0 || m->NoModLig == aNoLig)) n = std::min(n, m->NoModCol);
  return n;
}

int32_t TMLTable::NoColMax(int32_t aNoLig) const {
  int32_t n = 0;
  for (const auto& m : Modules)
    if (!m->Suppressed && (aNoLig == 0 || m->NoModLig == aNoLig)) n = std::max(n, m->NoModCol);
  return n;
}

int32_t TMLTable::NoStringMin() const {
  int32_t n = 1000;
  for (const auto& m : Modules)
    if (!m->Suppressed && m->NoStringPar >= 1 && m->NoStringPar <= 999) n = std::min(n, m->NoStringPar);
  return n == 1000 ? 0 : n;
}

int32_t TMLTable::NoStringMax() const {
  int32_t n = 0;
  for (const auto& m : Modules)
    if (!m->Suppressed) n = std::max(n, m->NoStringPar);
  return n;
}

tErrorRec TModuleLayout::CorrectCorruptedFile() {
  tErrorRec rec;
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    TMLTable& t = *MLTable(i);
    if (t.Modules.empty()) continue;
    tErrorRec r;
    bool unnumbered = false;
    for (const auto& m : t.Modules) {
      if (m->NoModLig <= 0) {
        unnumbered = true;
      } else if (unnumbered) {
        r.SetError(ewMLT_ModuleNoLigColError, {}, t.Comment);
        break;
      }
    }
    if (r.ErrCode == ewMLT_ModuleNoLigColError) {
      // The table as it was read, before it is emptied.
      WriteLogMsg(r.EMessage + "\r\n" + tarvik::DisplayStr(t, 0b1011, 0), "TModuleLayout", "CorrectCorruptedFile",
                  ltErr);
      t.ForgetModulesInCircuits();
      t.NLigMod = t.NColMod = 0;
      t.ModLayoutState = mlDefRect;
      t.Modules.clear();
    } else {
      r = t.SortAndCleanModules();
    }
    rec.KeepFirstError(r);
  }
  return rec;
}

tErrorRec TModuleLayout::UpdateMLTablesFromSubArrays() {
  tErrorRec rec;
  if (MLTables.empty()) {
    rec.SetError(efMLF_NoMLTableDefined);
    return rec;
  }
  const TMainArray* a = MainArray();
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    TMLTable& t = *MLTable(i);
    if (a == nullptr) continue;
    if (t.NoSubArrayPar == 0 && a->NSubArrays() > 0) {
      WriteLogMsg("MLTable #" + std::to_string(t.NoMLTable) + ": NoSubArrayPar (read on file) = 0, changed to SubArray(1)",
                  "TModuleLayout", "UpdateMLTablesFromSubArrays", ltErr);
      t.NoSubArrayPar = a->SubArray(1)->SubArrayID;
    }
    const TSubArray* sa = a->SubArrayById(t.NoSubArrayPar);
    // Older files stored the sub-array's place in the array instead of its identifier.
    if (sa == nullptr && t.NoSubArrayPar >= 1 && t.NoSubArrayPar <= a->NSubArrays()) sa = a->SubArray(t.NoSubArrayPar);
    if (sa == nullptr) continue;
    t.NoSubArrayPar = sa->SubArrayID;
    if (sa->PVModule) {
      t.NDiodes = std::clamp<int32_t>(sa->PVModule->NDiode, 0, 255);
      t.SubModLayout = sa->PVModule->SubModLayout;
      t.IsThinFilm = sa->PVModule->IsThinFilm();
      // The module's size as the tables use it (a module without dimensions leaves what the table holds).
      if (sa->PVModule->LongEff() > 0 && sa->PVModule->LargEff() > 0) {
        t.ModLength = sa->PVModule->LongEff();
        t.ModWidth = sa->PVModule->LargEff();
      }
      // Modules read without a scene have no outline yet: each is laid again at its place. A table still without
      // a module size gets none (every module would only raise the same developer warning).
      const bool sized = t.ModLength > 0 && t.ModWidth > 0;
      for (const auto& m : t.Modules) {
        m->Table = &t;
        if (sized) m->ConstruitRect();
      }
      t.BuildSubModulesCorners();
    } else if (t.ModLayoutState > mlDefRect) {
      t.ModLayoutState = mlDefRect;
    }
  }
  return rec;
}

namespace {

// The global number of the first string of a sub-array: the strings of the sub-arrays before it come first.
int32_t MLFinalFirstString(const TMainArray& aArray, int32_t aSubArrayId) {
  int32_t n = 1;
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) {
    const TSubArray* sa = aArray.SubArray(i);
    if (sa->SubArrayID == aSubArrayId) return n;
    n += sa->NStringCh;
  }
  return 0;
}

// The table's modules no longer stand for anything: its sub-array is gone or has no module, the table knows no
// module, or the module's effective size differs from the one the table was laid with by more than a centimetre.
bool MLFinalModulesStale(const TMLTable& aTable, const TSubArray* aNow) {
  if (aNow == nullptr || !aNow->PVModule || aTable.ModLength <= 0 || aTable.ModWidth <= 0) return true;
  constexpr double kTolerance = 0.01;  // m
  return std::fabs(aNow->PVModule->LargEff() - aTable.ModWidth) > kTolerance ||
         std::fabs(aNow->PVModule->LongEff() - aTable.ModLength) > kTolerance;
}

// The strings the modules are attributed to no longer exist as they were: a circuit's sub-array is gone or has
// other strings (modules or optimizers in series), or a sub-array is new or has another number of strings.
bool MLFinalStringsStale(const std::vector<std::unique_ptr<TInvCircuit>>& aCircuits, const TMainArray& aNow,
                         const TMainArray& aBefore) {
  for (const auto& c : aCircuits) {
    const TSubArray* sa = aNow.SubArrayById(c->NoSubArrayPar);
    if (sa == nullptr || sa->NModSerie != c->NModInString) return true;
    // A circuit counts both inputs of a string optimizer, and none for a sub-array without optimizers.
    const int32_t nOpt = sa->OptimizerType == opAmptStr ? c->NOptSerieInv / 2 : c->NOptSerieInv;
    if (nOpt != (sa->UsesOptimizer() ? sa->NOptSerie : 0)) return true;
  }
  for (int32_t i = 1; i <= aNow.NSubArrays(); ++i) {
    const TSubArray* sa = aNow.SubArray(i);
    const TSubArray* was = aBefore.SubArrayById(sa->SubArrayID);
    if (was == nullptr || was->NStringCh != sa->NStringCh) return true;
  }
  return false;
}

}  // namespace

tErrorRec TModuleLayout::UpdateFromArrayEdit(const TMainArray& aBefore) {
  tErrorRec rec;
  const TMainArray* a = MainArray();
  if (a == nullptr || MLTables.empty()) return rec;
  int32_t emptied = 0, unstrung = 0, renumbered = 0;
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    TMLTable& t = *MLTable(i);
    if (t.Modules.empty()) continue;
    const TSubArray* now = a->SubArrayById(t.NoSubArrayPar);
    if (!MLFinalModulesStale(t, now)) continue;
    WriteLogMsg("MLTable #" + std::to_string(t.NoMLTable) + " (sub-array ID " + std::to_string(t.NoSubArrayPar) +
                    (now == nullptr ? "): sub-array deleted" : "): module changed") + ", modules removed",
                "TModuleLayout", "UpdateFromArrayEdit", ltNorm);
    t.ForgetModulesInCircuits();
    t.Modules.clear();
    if (t.ModLayoutState > mlDefRect) t.ModLayoutState = mlDefRect;
    ++emptied;
  }
  if (!InvCircuits.empty() && MLFinalStringsStale(InvCircuits, *a, aBefore)) {
    for (int32_t i = 1; i <= NMLTables(); ++i) {
      TMLTable& t = *MLTable(i);
      for (const auto& m : t.Modules) unstrung += m->NoStringPar > 0 ? 1 : 0;
      t.ClearModulesAttrib();
    }
  } else if (!InvCircuits.empty()) {
    // The strings are numbered across the array here: sub-arrays moved (or one without strings deleted) before a
    // table's shift its numbers, which would otherwise point at the strings of another sub-array.
    for (int32_t i = 1; i <= NMLTables(); ++i) {
      TMLTable& t = *MLTable(i);
      const int32_t from = MLFinalFirstString(aBefore, t.NoSubArrayPar), to = MLFinalFirstString(*a, t.NoSubArrayPar);
      if (from == to || from == 0 || to == 0) continue;
      for (const auto& m : t.Modules)
        if (m->NoStringPar > 0) {
          m->NoStringPar += to - from;
          ++renumbered;
        }
    }
  }
  rec.KeepFirstError(UpdateMLTablesFromSubArrays());
  (void)DefInvCircuits_FromMainArray();
  if (!InvCircuits.empty()) unstrung += CleanModulesAttributions();
  ModLayoutGlobState = GetModLayoutGlobState(true);
  if (emptied > 0 || unstrung > 0 || renumbered > 0) SetSimulParEdited();
  rec.IValue = emptied;
  return rec;
}

// Declared with the array; defined here because the module layout stands above the array's folder.
void TMainArray::UpdateModuleLayout(const TMainArray& aMainArrayIN) {
  const auto* v = dynamic_cast<const TVCalcul*>(GetParentObj());
  if (v == nullptr || !v->ModuleLayout || v->ModuleLayout->MLTables.empty()) return;
  (void)v->ModuleLayout->UpdateFromArrayEdit(aMainArrayIN);
}

tErrorRec TModuleLayout::UpdateMLTablesInitialSizes(TMLSceneLink* aScene) {
  tErrorRec rec;
  std::string big;
  bool adjusted = false;
  const TMainArray* a = MainArray();
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    TMLTable& t = *MLTable(i);
    if (((t.Calcul >> kMLFinalReadBit) & 1u) == 0 || t.Modules.empty() || t.IsPolyMLTable()) continue;
    const TSubArray* sa = a != nullptr ? a->SubArrayById(t.NoSubArrayPar) : nullptr;
    if (sa == nullptr || !sa->PVModule) {
      rec.SetError(ewGEN_Warn, {}, "UpdateMLTablesInitialSizes: PV module not assigned\r\ni.e. MLTable.SubArray not assigned !");
      continue;
    }
    t.Calcul &= ~(1u << kMLFinalReadBit);
    const double w = t.ModWidthInTable(), h = t.ModHeightInTable();
    const double W = t.NColMod * (w + t.ModSpacingX) - t.ModSpacingX;
    const double H = t.NLigMod * (h + t.ModSpacingY) - t.ModSpacingY;
    auto fit = [&](double& bSize, double aFromModules, double aSpacing, const char* aName, const char* aModName) {
      const double d = std::fabs(aFromModules - bSize);
      if (d > std::max(2 * aSpacing, 0.05)) {
        big += "Table #" + std::to_string(t.NoMLTable) + ", " + aName + " = " + MLFinalFmt(bSize) + ", " + aModName +
               " = " + MLFinalFmt(aFromModules) + "\r\n";
      } else if (d > 0.005) {
        bSize = aFromModules;
        adjusted = true;
      }
    };
    fit(t.MainWidth, W, t.ModSpacingX, "MainWidth", "lModWidth");
    fit(t.MainHeight, H, t.ModSpacingY, "MainHeight", "lModHeight");
  }
  if (!big.empty())
    rec.SetError(ewGEN_Warn, {}, "Reading tables info: Big discrepancies Table size and modules, not corrected !\r\n" + big);
  if (adjusted) {
    // The scene's fields follow the tables they carry; the scene's record replaces the warnings found before.
    if (aScene != nullptr) rec = aScene->UpdateShdSceneFromMLTables(*this);
    WriteLogMsg("Reading ModuleLayout.Tables: slight size discrepancies:\r\n => Updates the 3D shading objects",
                "TModuleLayout", "UpdateMLTablesInitialSizes", ltNorm);
  }
  return rec;
}

void TModuleLayout::InvertTrackersModOrient() {
  const TVCalcul* v = Variant();
  const TPlanCapteurs* plane = v != nullptr ? v->GetPlanCapteurs() : nullptr;
  if (!GetVersion().IsOlderThan(7, 0, 0) || plane == nullptr) return;
  const TFieldType k = plane->FieldType;
  if (k != ftTrackHorizNSAxis && k != ftTrackTiltedAxis && k != ftTrackFrameEW) return;
  auto first = [this]() { return NMLTables() > 0 ? tarvik::DisplayStr(*MLTable(1), 0b1011, 0) : std::string(); };
  WriteLogMsg("IN InvertTrackersModOrient:  NTables read = " + std::to_string(NMLTables()) + "\r\n" +
                  first(),
              "TModuleLayout", "InvertTrackersModOrient", ltNorm);
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    TMLTable& t = *MLTable(i);
    // The files of these trackers counted the modules across the axis where the tables now count them along it.
    t.ModOrient = t.ModOrient == moLandScape ? moPortrait : moLandScape;
    std::swap(t.XFillPos, t.YFillPos);
    std::swap(t.ModSpacingX, t.ModSpacingY);
    const int32_t oldL = t.NLigMod;
    std::swap(t.NLigMod, t.NColMod);
    t.ForgetModulesInCircuits();
    // The modules are turned where they are, not filled anew: a refill keeps only what the turned grid fits in a
    // table whose size was not turned with it (or none without the module's size, its file not found), and the
    // modules it drops would take their strings with them. The module of old line l, column c goes to new line c,
    // column L - l + 1, so that new line r, column c holds the old line L - c + 1, column r, string and state with it.
    for (const auto& m : t.Modules) {
      const int32_t l = m->NoModLig, c = m->NoModCol;
      m->NoModLig = c;
      m->NoModCol = oldL - l + 1;
    }
    (void)t.SortAndCleanModules();
    int32_t n = 0;
    for (const auto& m : t.Modules) {
      m->NoModule = ++n;
      m->OrigX = m->GetOrigX();
      m->OrigY = m->GetOrigY();
    }
    t.BuildSubModulesCorners();
  }
  WriteLogMsg("OUT InvertTrackersModOrient:  NTables read = " + std::to_string(NMLTables()) + "\r\n" +
                  first(),
              "TModuleLayout", "InvertTrackersModOrient", ltNorm);
}

namespace {
std::atomic<TMLSceneLinkMaker> gMLSceneLinkMaker{nullptr};
}  // namespace

void RegisterMLSceneLinkMaker(TMLSceneLinkMaker aMaker) { gMLSceneLinkMaker.store(aMaker); }

std::unique_ptr<TMLSceneLink> MakeMLSceneLink(TObjPV* bScene) {
  const TMLSceneLinkMaker make = gMLSceneLinkMaker.load();
  if (bScene == nullptr || make == nullptr) return nullptr;
  return make(*bScene);
}

tErrorRec TModuleLayout::Read_Finalize(TMLSceneLink* aScene) {
  tErrorRec rec;
  if (ModLayoutGlobState == mlNone || MainArray() == nullptr) return rec;
  // The state as the file holds it: the checks below may lower it, but deriving the circuits (which are not
  // stored) does not raise it: a layout whose strings are defined is written so, and the run reaches its
  // "inverters defined" on its own copy. Raised here, every reopened project would save another state.
  const tModLayoutState stored = ModLayoutGlobState;
  rec.KeepFirstError(CorrectCorruptedFile());
  if (rec.HasErrorOrWarning())
    WriteLogMsg("IN: After CorrectCorruptedFile, Error = " + rec.EMessage, "TModuleLayout", "Read_Finalize", ltNorm);
  if (aScene != nullptr) {
    rec.KeepFirstError(aScene->UpDateMLTablesFromShdScene(*this, "Read_Finalize"));
    if (rec.ErrCode == ewMLF_PVModuleNotDef || rec.ErrCode == ewMLF_SubArrayNotDef) rec = tErrorRec{};
  }
  // Rows and columns whose modules are all suppressed leave the tables that may shrink.
  for (int32_t i = 1; i <= NMLTables(); ++i) rec.KeepFirstError(MLTable(i)->VerifSuppressed(14));
  rec.KeepFirstError(UpdateMLTablesFromSubArrays());
  if (rec.GetSeverity() >= esSerious) return rec;
  if (GetVersion().IsOlderThan(7, 0, 5)) InvertTrackersModOrient();
  const tErrorRec attr = VerifStrAttributed(tErrOptions{eoSpecial}, ecNone);
  if (attr.HasErrorOrWarning())
    WriteLogMsg("After VerifStrAttributed: Error = " + attr.EMessage, "TModuleLayout", "Read_Finalize", ltDev);
  // The two codes every placed module gives before the circuits are derived are left out, rather than the whole
  // result emptied: the warnings of the steps above (numbering repaired, scene update) still reach the variant.
  if (attr.ErrCode != efMLS_ModulesAttrErrors && attr.ErrCode != efMLS_SomeModulesNotCreated) rec.KeepFirstError(attr);
  const tErrorRec init = InitializeFromSystem(1, aScene);
  if (init.HasErrorOrWarning())
    WriteLogMsg("After InitializeFromSystem: Error = " + init.EMessage + "\r\n" + tarvik::DisplayStr(*this, 1 << 12),
                "TModuleLayout", "Read_Finalize", ltDev);
  rec.KeepFirstError(init);
  if (ModLayoutGlobState > stored) ModLayoutGlobState = stored;
  return rec;
}

void TModuleLayout::StoreDlgFromTable(int32_t aNoTable) {
  const TMLTable* t = MLTable(aNoTable);
  if (t == nullptr) return;
  NoMLTableSel = aNoTable;
  ModOrientDlg = t->ModOrient;
  XFillPosDlg = t->XFillPos;
  YFillPosDlg = t->YFillPos;
  ModSpacingXDlg = t->ModSpacingX;
  ModSpacingYDlg = t->ModSpacingY;
  RowPaddingDlg = t->RowPadding;
}

void TModuleLayout::RestoreTableFromDlg(int32_t aNoTable) {
  TMLTable* t = MLTable(aNoTable);
  // Before the editor has stored a table's parameters its copies hold no orientation and no spacing.
  if (t == nullptr || NoMLTableSel <= 0 || ModOrientDlg == moUndef) return;
  t->ModOrient = ModOrientDlg;
  t->XFillPos = XFillPosDlg;
  t->YFillPos = YFillPosDlg;
  t->ModSpacingX = ModSpacingXDlg;
  t->ModSpacingY = ModSpacingYDlg;
  t->RowPadding = RowPaddingDlg;
}

}  // namespace tarvik
