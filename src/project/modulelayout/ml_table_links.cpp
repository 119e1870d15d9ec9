// Tables of the module layout on the layout drawing (extents, overlaps, gaps), the two halves of a dome, the
// neighbours in the grid of lines and columns, the ties with the sub-arrays and the inverter circuits, the module
// grid's extent and the checks of the modules against their table.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "components/iv_shading/pv_module_shd.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/ml_display.h"
#include "project/modulelayout/module_layout.h"
#include "project/variant/vcalcul.h"
#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Answers geometric and bookkeeping questions about one table, taking whatever lies outside it
// from its layout. The overlap helpers serve the line and column building of the layout's list,
// which relies on their negative codes to tell on which side a table stands. The partner search of
// the dome halves gives the effective orientation, and the neighbour walk depends on that. Table
// numbers are 1-based positions in the layout's list, with 0 for none. The circuit methods
// withdraw the modules before entering them again, and the closing checks compare the extent of
// the modules in use with the table's size.
bool MLLinksIn(double a, double lo, double hi) { return a >= lo && a <= hi; }

// A generous test: starts or ends less than 0.5 apart pass at once, and so do ranges that merely
// touch, such as [0, 10] and [10, 20]. A true result therefore does not promise a common length.
// The last two tests are needed when this range lies wholly inside the other.
bool MLLinksRangesOverlap(double x0, double x1, double a0, double a1) {
  return std::fabs(a0 - x0) < 0.5 || std::fabs(a1 - x1) < 0.5 || MLLinksIn(a0, x0, x1) || MLLinksIn(a1, x0, x1) ||
         MLLinksIn(x0, a0, a1) || MLLinksIn(x1, a0, a1);
}

// The common length of two ranges that pass the overlap test; below 1e-9, -1 when this range starts after the
// other's, else -2.
double MLLinksOverlapLength(double x0, double x1, double a0, double a1, double aOwnSize) {
  double len = 0;
  if (MLLinksRangesOverlap(x0, x1, a0, a1)) {
    // Ranges that coincide to within 0.01 at both ends report the table's own size, so small
    // differences of placement do not show up in the result.
    if (std::fabs(a0 - x0) < 0.01 && std::fabs(a1 - x1) < 0.01) len = aOwnSize;
    else len = std::max(0.0, std::min(x1, a1) - std::max(x0, a0));
  }
  // Ranges that pass the test without sharing a length end here too: [0, 10] against [10, 20]
  // gives -2, and the call the other way round gives -1. The codes are exact literals, so a caller
  // may compare them with ==.
  if (len < 1e-9) return x0 > a0 ? -1.0 : -2.0;
  return len;
}

std::string MLLinksFmt(double aValue, int aDecimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", aDecimals, aValue);
  return buf;
}

}  // namespace

// ---- Drawing extent and overlaps ----

bool TMLTable::IsXPlotOverlap(const TMLTable* aOther) const {
  return aOther != nullptr && MLLinksRangesOverlap(XPlotOrig, XPlotRight(), aOther->XPlotOrig, aOther->XPlotRight());
}

// The vertical counterpart, with the same tolerance; a missing table overlaps nothing.
bool TMLTable::IsYPlotOverlap(const TMLTable* aOther) const {
  return aOther != nullptr && MLLinksRangesOverlap(YPlotOrig, YPlotTop(), aOther->YPlotOrig, aOther->YPlotTop());
}

// Zero comes back only when there is no other table. With one, the result is a length of at least
// 1e-9 or one of the negative codes, so a caller has to look at the sign: -1 says that this table
// starts further right, -2 that it does not.
double TMLTable::XOverlap(const TMLTable* aOther) const {
  if (aOther == nullptr) return 0;
  return MLLinksOverlapLength(XPlotOrig, XPlotRight(), aOther->XPlotOrig, aOther->XPlotRight(), MainWidth);
}

// Same contract as XOverlap, but -1 here means that this table starts higher than the other.
// SetNoLigNoCol opens a new line on that code.
double TMLTable::YOverlap(const TMLTable* aOther) const {
  if (aOther == nullptr) return 0;
  return MLLinksOverlapLength(YPlotOrig, YPlotTop(), aOther->YPlotOrig, aOther->YPlotTop(), MainHeight);
}

// By list number in the layout: a number without a table (or a table without a layout) is no table.
const TMLTable* TMLTable::MLLinksOther(int32_t aNoTable) const {
  const TModuleLayout* l = Layout();
  return l != nullptr && aNoTable >= 1 && aNoTable <= l->NMLTables() ? l->MLTable(aNoTable) : nullptr;
}
bool TMLTable::IsXPlotOverlap(int32_t aNoTable) const { return IsXPlotOverlap(MLLinksOther(aNoTable)); }
bool TMLTable::IsYPlotOverlap(int32_t aNoTable) const { return IsYPlotOverlap(MLLinksOther(aNoTable)); }
double TMLTable::XOverlap(int32_t aNoTable) const { return XOverlap(MLLinksOther(aNoTable)); }
double TMLTable::YOverlap(int32_t aNoTable) const { return YOverlap(MLLinksOther(aNoTable)); }
double TMLTable::DistYTables(int32_t aNoTableSup) const { return DistYTables(MLLinksOther(aNoTableSup)); }

// The clear height from this table's top to the origin of the one above. A top at 12 and an origin
// at 15 give 3, while an origin at 10 gives -2, so a negative result means that the two overlap in
// height.
double TMLTable::DistYTables(const TMLTable* aTableSup) const {
  return aTableSup == nullptr ? 0 : aTableSup->YPlotOrig - YPlotTop();
}

// Tests the corner points only, which is enough because the table's rectangle is convex. The
// rectangle is widened by aTol on all four sides, and its edges count as inside. No shade at all
// counts as interior.
bool TMLTable::IsInterior(const TPoly2D* aShade, double aTol) const {
  if (aShade == nullptr) return true;
  for (const TPoint2D& p : aShade->Points())
    if (!(MLLinksIn(p.X, -aTol, MainWidth + aTol) && MLLinksIn(p.Y, -aTol, MainHeight + aTol))) {
      // The first point outside settles the answer, so one call logs at most once.
      WriteLogMsg("Table = " + tarvik::DisplayStr(*this, 7, 1) + "\r\n\naShade (should be in interior) = \r\n" +
                      aShade->DisplayStr(6, 3),
                  "TMLTable", "IsInterior", ltNorm);
      return false;
    }
  return true;
}

double TMLTable::ShadedArea() const {
  double s = 0;
  for (const auto& m : Modules) s += m->ShadedAreaMod();
  return s;
}

// ---- Dome halves and neighbours ----

int32_t TMLTable::NoMLTableAss() const {
  // The two halves of a dome are created one after the other, so the partner of an opposite half
  // has the creation number one lower and that of a main half one higher, with the same shed
  // number. An opposite half of field 5, shed 2, looks for field 4, shed 2. The result is a list
  // number, or 0 outside a dome, without a layout or without a match. Each call scans the whole
  // list.
  const TModuleLayout* l = Layout();
  if (FieldObjType != pvShdArrayDome || l == nullptr) return 0;
  const int32_t d = IsDomeOpposite() ? -1 : IsDomeMainOrient() ? 1 : 0;
  for (int32_t i = 1; i <= l->NMLTables(); ++i) {
    const TMLTable* t = l->MLTable(i);
    if (t->NoField3DCreated == NoField3DCreated + d && t->NoShed3D == NoShed3D) return i;
  }
  return 0;
}

int32_t TMLTable::NoOrientAss() const {
  const int32_t no = NoMLTableAss();
  const TModuleLayout* l = Layout();
  return no > 0 && l != nullptr ? l->MLTable(no)->NoOrient3D : 0;
}

// Gives both halves of a dome one orientation, that of the main half: with the main half in
// orientation 1 and the opposite one in 2, both answer 1. This is what puts them in one grid of
// lines and columns.
int32_t TMLTable::NoOrientEff() const {
  if (IsDomeOpposite()) {
    const int32_t ass = NoOrientAss();
    // The test is on the partner's existence rather than on its orientation, so an opposite half
    // without a partner falls back to its own number.
    if (NoMLTableAss() > 0) return ass;
  }
  return NoOrient3D;
}

// Up raises the line number because lines count from the bottom. With aSelected the walk passes
// over unselected tables, but an empty place ends it: from column 2 to the right, an unselected
// table in column 3 leads on to column 4, while a missing column 3 gives nullptr.
TMLTable* TMLTable::NextTable(tFillingDirection aDirection, bool aSelected) const {
  const TModuleLayout* l = Layout();
  if (l == nullptr) return nullptr;
  int32_t lig = NoLigTable, col = NoColTable;
  const int32_t orient = NoOrientEff();
  // The line and column are captured by reference, so each call goes on from the place the
  // previous one reached.
  auto step = [&]() {
    switch (aDirection) {
      case diRight: ++col; break;
      case diUp: ++lig; break;
      case diLeft: --col; break;
      case diDown: --lig; break;
      default: break;
    }
    for (int32_t i = 1; i <= l->NMLTables(); ++i) {
      TMLTable* t = l->MLTable(i);
      if (t->NoOrient3D == orient && t->NoLigTable == lig && t->NoColTable == col) return t;
    }
    return static_cast<TMLTable*>(nullptr);
  };
  TMLTable* t = step();
  // Without a direction the place never moves: one look-up is all there is.
  while (aSelected && aDirection != diNone && t != nullptr && !t->IsSelected) t = step();
  // Still needed after the loop, since with diNone the loop does not run and the table found may
  // be unselected.
  return aSelected && t != nullptr && !t->IsSelected ? nullptr : t;
}

// ---- Ties with the sub-arrays and the circuits ----

bool TMLTable::isMainSelected() const {
  const TModuleLayout* l = Layout();
  return l != nullptr && NoMLTable == l->NoMLTableSel;
}

TMainArray* TMLTable::MainArray() const {
  const TModuleLayout* l = Layout();
  return l != nullptr ? l->MainArray() : nullptr;
}

TVariantScene* TMLTable::ShdScene() const {
  const TModuleLayout* l = Layout();
  return l != nullptr ? l->ShdScene() : nullptr;
}

// The sub-array's module, else the array's first, else the layout's outside model. A table owned by a scene field
// (a polygon field's own copy) has no layout: the field lies in the shading layer above this one and gives that
// table its module size itself.
const TPVModule* TMLTable::PVModule() {
  // SubArrayPar may store the sub-array number it finds, which is why this method is not const. A
  // sub-array that has no module gives null here; the later choices apply only when no sub-array
  // is found.
  if (const TSubArray* sa = SubArrayPar(); sa != nullptr) return sa->PVModule.get();
  const TModuleLayout* l = Layout();
  if (l == nullptr) return nullptr;
  const TMainArray* a = l->MainArray();
  if (a != nullptr && a->NSubArrays() > 0) return a->SubArray(1)->PVModule.get();
  return l->PVModuleExt;
}

TObjPV* TMLTable::Field3DParent() const {
  const TModuleLayout* l = Layout();
  const TVCalcul* v = l != nullptr ? l->Variant() : nullptr;
  // Creation numbers start above 0, so 0 or less means that the table comes from no scene field.
  if (NoField3DCreated <= 0 || v == nullptr) return nullptr;
  const std::unique_ptr<TMLSceneLink> scene = MakeMLSceneLink(v->ShdScene.get());
  return scene != nullptr ? scene->FieldByCreated(NoField3DCreated) : nullptr;
}

// Counts modules, not strings, and includes the suppressed ones that still carry the number.
int32_t TMLTable::HasNStrings(int32_t aNoString) const {
  return static_cast<int32_t>(
      std::count_if(Modules.begin(), Modules.end(), [&](const auto& m) { return m->NoStringPar == aNoString; }));
}

// Goes by the stored number first and falls back on the circuits: string number, circuit,
// sub-array. A number found that way is stored, so the next call gets its answer from the first
// look-up.
TSubArray* TMLTable::SubArrayPar() {
  const TModuleLayout* l = Layout();
  const TMainArray* a = MainArray();
  if (a == nullptr) return nullptr;
  if (TSubArray* sa = a->SubArrayById(NoSubArrayPar)) return sa;
  for (const auto& m : Modules) {
    if (m->NoStringPar <= 0) continue;
    // The layout needs no test here, because MainArray has already returned null without one.
    const TInvCircuit* c = l->InvCircuitByString(m->NoStringPar);
    TSubArray* sa = c != nullptr ? a->SubArrayById(c->NoSubArrayPar) : nullptr;
    if (sa != nullptr) NoSubArrayPar = sa->SubArrayID;
    // The first module with a string decides, even when its string leads to no sub-array; the
    // modules after it are not asked.
    return sa;
  }
  return nullptr;
}

// Brings the stored sub-array number in line with the string of the first module. The error it
// returns reports the change from old to new and does not mean that the update failed; an empty
// record means that nothing was changed.
tErrorRec TMLTable::UpdateSubArrayPar() {
  tErrorRec rec;
  const TMainArray* a = MainArray();
  if (a == nullptr || Modules.empty()) return rec;
  const TSubArray* sa = a->SubArrayByString(Modules[0]->NoStringPar);
  if (sa == nullptr || sa->SubArrayID == NoSubArrayPar) return rec;
  char no[8];
  std::snprintf(no, sizeof no, "%3d", NoMLTable);
  rec.SetError(efGEN_Err, {},
               std::string("Table #") + no + ", NoString = " + std::to_string(Modules[0]->NoStringPar) +
                   ", NoSubArrayPar, OLD = " + std::to_string(NoSubArrayPar) +
                   ", NEW = " + std::to_string(sa->SubArrayID));
  NoSubArrayPar = sa->SubArrayID;
  // Without a module in the new sub-array only the number changes, and the diode and layout data
  // stay as they were.
  if (sa->PVModule) {
    NDiodes = std::clamp<int32_t>(sa->PVModule->NDiode, 0, 255);
    SubModLayout = sa->PVModule->SubModLayout;
    // The sub-module count follows from these two (NSubModules), so it cannot disagree with the module's.
    IsThinFilm = sa->PVModule->IsThinFilm();
  }
  return rec;
}

// Asks every circuit about every module, whatever string the module carries. It needs the module
// objects, so DeleteMLTable calls it before it erases the table.
void TMLTable::ForgetModulesInCircuits() {
  const TModuleLayout* l = Layout();
  if (l == nullptr) return;
  for (const auto& c : l->InvCircuits)
    for (const auto& m : Modules) c->ForgetModule(*m);
}

// Builds the circuits' entries for this table anew from the string numbers of its modules. All
// modules are withdrawn first, so an entry from an earlier attribution does not stay beside the
// new one. Without circuits nothing is touched, not even NoInvCircuitPar.
tErrorRec TMLTable::UpdateAttrInInvCircuits() {
  tErrorRec rec;
  TModuleLayout* l = Layout();
  if (l == nullptr || l->InvCircuits.empty()) return rec;
  ForgetModulesInCircuits();
  int32_t first = 0;
  for (const auto& m : Modules) {
    m->NoInvCircuitPar = 0;
    // A suppressed module keeps its string number for when it comes back, but feeds no place of the inputs.
    if (m->NoStringPar <= 0 || m->Suppressed) continue;
    rec.KeepFirstError(m->SetStringAttrib(3, m->NoStringPar));
    // A failure does not stop the loop: the remaining modules are still attributed, and only the
    // number of the first one in trouble is kept for the message.
    if (first == 0 && rec.HasErrorOrWarning()) first = m->NoModule;
  }
  if (rec.HasErrorOrWarning()) {
    rec.EContext = "Attribution from Module#" + std::to_string(first) + " of table #" + std::to_string(NoMLTable);
    (void)ShowWarning(rec.EContext + ":\r\n\r\n" + rec.EMessage, "TMLTable.UpdateAttrInInvCircuits");
  }
  return rec;
}

// ---- Module grid ----

int32_t TMLTable::ModNoLigMax() const {
  int32_t n = 0;
  for (const auto& m : Modules)
    if (!m->Suppressed) n = std::max(n, m->NoModLig);
  return n;
}

int32_t TMLTable::ModNoColMax(int32_t aNoLig) const {
  int32_t n = 0;
  for (const auto& m : Modules)
    if (!m->Suppressed && (aNoLig == 0 || m->NoModLig == aNoLig)) n = std::max(n, m->NoModCol);
  return n;
}

// The first module at the place decides, and a suppressed one gives nullptr just as an empty place
// does. The table keeps ownership of the module returned.
TModule* TMLTable::ModuleInUseAt(int32_t aNoLig, int32_t aNoCol) const {
  for (const auto& m : Modules)
    if (m->NoModLig == aNoLig && m->NoModCol == aNoCol) return m->Suppressed ? nullptr : m.get();
  return nullptr;
}

int32_t TMLTable::NModNotAttributed() const {
  return static_cast<int32_t>(
      std::count_if(Modules.begin(), Modules.end(), [](const auto& m) { return !m->Suppressed && m->NoStringPar == 0; }));
}

// 0, not -1, when no module is in use: the callers take the modules' extent as ModXMax - ModXMin (ModYMax -
// ModYMin), which must be 0 for a table without modules.
double TMLTable::ModXMin() const {
  double v = 1e30;
  for (const auto& m : Modules)
    if (!m->Suppressed) v = std::min(v, m->GetOrigX());
  return v > 1e29 ? 0 : v;
}

// Module origins are lower corners, so the width is added to reach the far edge: origins at 0 and
// 1.02 with a width of 1 give 2.02. The 1e30 start survives only if no module is in use, which the
// 1e29 test detects.
double TMLTable::ModXMax() const {
  double v = -1e30;
  for (const auto& m : Modules)
    if (!m->Suppressed) v = std::max(v, m->GetOrigX() + ModWidthInTable());
  return v < -1e29 ? 0 : v;
}

double TMLTable::ModYMin() const {
  double v = 1e30;
  for (const auto& m : Modules)
    if (!m->Suppressed) v = std::min(v, m->GetOrigY());
  return v > 1e29 ? 0 : v;
}

double TMLTable::ModYMax() const {
  double v = -1e30;
  for (const auto& m : Modules)
    if (!m->Suppressed) v = std::max(v, m->GetOrigY() + ModHeightInTable());
  return v < -1e29 ? 0 : v;
}

void TMLTable::ClearLiColAttrib() { NoLigModAttr = NoColModAttr = NoLigBegStr = NoColBegStr = DirHorizModules = DirVertModules = 0; }

// The line, column and direction fields are reset together with the strings, so nothing of the
// former attribution is left in the table.
void TMLTable::ClearModulesAttrib() {
  for (const auto& m : Modules) m->ClearStringAttrib(false);
  ClearLiColAttrib();
}

// ---- Checks ----

tErrorRec TMLTable::VerifTableHoldsAModule() const {
  tErrorRec rec;
  // One tolerance for both axes, the larger of 0.02 and half a spacing plus 0.01: spacings of 0.05
  // and 0.02 give 0.035. The added 1e-9 keeps a size lying exactly on the limit from failing
  // through rounding.
  const double d = std::max({0.02, ModSpacingX / 2 + 0.01, ModSpacingY / 2 + 0.01}) + 1e-9;
  const double w = ModWidthInTable(), h = ModHeightInTable();
  const std::string unit = " " + UName_m() + ")";
  // Polygon tables are exempt, as their rectangle says nothing about the room for a module.
  if (!IsPolyMLTable() && (w > MainWidth + d || h > MainHeight + d)) {
    rec.SetError(efMLF_TableSizesLTModule, {}, "(" + MLLinksFmt(MainWidth, 2) + " x " + MLLinksFmt(MainHeight, 2) + unit,
                 "(" + MLLinksFmt(w, 3) + " x " + MLLinksFmt(h, 3) + unit);
    rec.EAdvice = GetErrorMessage(eiMLF_ConsiderAddModules);
  }
  return rec;
}

// The tests run from the most basic to the finest and the first that fails gives the only error.
// The extent tests wait until the layout state has reached mlSetModules.
tErrorRec TMLTable::VerifModulesMatchMLTable() const {
  tErrorRec rec;
  const TMainArray* a = MainArray();
  // Looks up the stored number directly, since SubArrayPar may write to the table and this check
  // is const.
  const TSubArray* sa = a != nullptr ? a->SubArrayById(NoSubArrayPar) : nullptr;
  const double d = std::max({0.02, ModSpacingX / 2 + 0.01, ModSpacingY / 2 + 0.01}) + 1e-9;
  const bool poly = IsPolyMLTable();
  if (sa == nullptr || !sa->PVModule) {
    rec.SetError(efMLF_PVModuleNotDef);
  } else if (const tErrorRec room = VerifTableHoldsAModule(); room.ErrCode != ecNone) {
    rec = room;
  } else if (ModLayoutState >= mlSetModules && !poly &&
             (ModXMin() < -d || ModYMin() < -d || ModXMax() > MainWidth + d || ModYMax() > MainHeight + d)) {
    rec.SetError(efMLF_ModulesOutsideArea, {}, Comment);
    rec.EAdvice = GetErrorMessage(eiMLF_ButtonMatchTables);
  } else if (ModLayoutState >= mlSetModules && !poly &&
             (ModXMin() > d || ModYMin() > d || ModXMax() < MainWidth - d || ModYMax() < MainHeight - d)) {
    rec.SetError(efMLF_3DTableGTModules, {}, Comment);
    rec.EAdvice = GetErrorMessage(eiMLF_ButtonMatchTables);
  } else if (ModLayoutState >= mlSetModules && poly && !IsPolyEnvelopeMatching(0.04)) {
    // With no modules at all the polygon is reported as too small, and no advice to match the
    // tables is given.
    if (Modules.empty()) {
      rec.SetError(efMLF_TablePolyTooSmall, {}, Comment);
    } else {
      rec.SetError(efMLF_PolyEnvelopeNotMatch, {}, Comment);
      rec.EAdvice = GetErrorMessage(eiMLF_ButtonMatchTables);
    }
  }
  if (rec.HasErrorOrWarning())
    WriteLogMsg("EMessage = " + rec.EMessage + "\r\nlNoTable = " + std::to_string(NoMLTable) +
                    ", ModOrient = " + (ModOrient == moPortrait ? "Portrait" : "LandScape") +
                    "\r\nModXMin = " + MLLinksFmt(ModXMin(), 2) + ", ModXMax = " + MLLinksFmt(ModXMax(), 2) +
                    ", MainWidth = " + MLLinksFmt(MainWidth, 2) + "\r\nModYMin = " + MLLinksFmt(ModYMin(), 2) +
                    ", ModYMax = " + MLLinksFmt(ModYMax(), 2) + ", MainHeight = " + MLLinksFmt(MainHeight, 2),
                "TMLTable", "VerifModulesMatch", ltNorm);
  return rec;
}

}  // namespace tarvik
