// Tables of the module layout: their modules, the corner grid of the sub-modules and the shade states that the
// shade polygons give them.
#include "project/modulelayout/ml_table.h"

#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "geometry/clipping.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "project/modulelayout/module_layout.h"

namespace tarvik {

namespace {
constexpr double kMLTableEps = 1e-9;
// Distance within which a point lies on a polygon's edge or vertex, m.
constexpr double kMLTableOnEdge = 1e-6;
}  // namespace

uint8_t PolyPointStatus(const TPoly2D& aPoly, const TPoint2D& aPoint) {
  const std::vector<TPoint2D>& v = aPoly.Points();
  const size_t n = v.size();
  if (n < 3) return 8;
  constexpr double kOn2 = kMLTableOnEdge * kMLTableOnEdge;
  for (const TPoint2D& q : v) {
    const double ex = q.X - aPoint.X, ey = q.Y - aPoint.Y;
    if (ex * ex + ey * ey <= kOn2) return 4;
  }
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const TPoint2D& a = v[j];
    const TPoint2D& b = v[i];
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double len2 = dx * dx + dy * dy;
    if (len2 > 0) {
      const double t = std::clamp(((aPoint.X - a.X) * dx + (aPoint.Y - a.Y) * dy) / len2, 0.0, 1.0);
      const double ex = a.X + t * dx - aPoint.X, ey = a.Y + t * dy - aPoint.Y;
      if (ex * ex + ey * ey <= kOn2) return 2;
    }
    if ((a.Y > aPoint.Y) != (b.Y > aPoint.Y) && aPoint.X < a.X + (aPoint.Y - a.Y) * dx / dy) inside = !inside;
  }
  return inside ? 1 : 8;
}

int32_t TSMCorners::Corner(int32_t aNoCorner) const {
  switch (aNoCorner) {
    case 1: return LB;
    case 2: return RB;
    case 3: return RT;
    case 4: return LT;
    default: return 0;
  }
}

// ---- Table ----

bool TMLTable::IsTwinLayout() const {
  return SubModLayout == slTwinHalfCells || SubModLayout == slTwinHalfCells4 || SubModLayout == slTwinThrdCells5 ||
         SubModLayout == slTwinThrdCells6;
}

int32_t TMLTable::NSubModules() const {
  const int32_t n = std::max<int32_t>(NDiodes, 1);
  return IsTwinLayout() ? 2 * n : n;
}

int32_t TMLTable::GetNLigMod() const {
  if (IsPolyMLTable()) {
    int32_t n = 0;
    for (const auto& m : Modules) n = std::max(n, m->NoModLig);
    return n;
  }
  const double h = ModHeightInTable();
  if (h < kMLTableEps) return 0;
  return std::max(0, static_cast<int32_t>(std::floor((MainHeight + 0.01 + ModSpacingY) / (h + ModSpacingY))));
}

int32_t TMLTable::GetNColMod() const {
  if (IsPolyMLTable()) {
    int32_t n = 0;
    for (const auto& m : Modules) n = std::max(n, m->NoModCol);
    return n;
  }
  const double w = ModWidthInTable();
  if (w < kMLTableEps) return 0;
  return std::max(0, static_cast<int32_t>(std::floor((MainWidth + 0.01 + ModSpacingX) / (w + ModSpacingX))));
}

// A table without a layout is filled too: its own size and module size give the grid (a scene field's own table
// copy stands alone); only the editor's parameters need the layout.
tErrorRec TMLTable::FillModules(bool aDlgParams) {
  tErrorRec rec;
  // A table not yet in a layout is filled too (a table made apart before it is listed, the bench's): only the
  // editor's settings and the circuits come from the layout, and both are asked only when there is one.
  if (aDlgParams)
    if (TModuleLayout* l = Layout(); l != nullptr) l->RestoreTableFromDlg(NoMLTable);
  const double w = ModWidthInTable(), h = ModHeightInTable();
  std::vector<std::unique_ptr<TModule>> old = std::move(Modules);
  Modules.clear();
  if (IsPolyMLTable()) {
    rec = FillModulesPoly();
  } else if (w < kMLTableEps || h < kMLTableEps || !HasModuleSize()) {
    // Not before the PV module is known: modules placed by the default size would all be placed again (and
    // their strings lost) once it is.
    NLigMod = NColMod = 0;
  } else {
    NColMod = GetNColMod();
    NLigMod = GetNLigMod();
    auto origin = [](int32_t pos, double size, int32_t n, double m, double s) {
      const double block = n * (m + s) - s;
      return pos == 3 ? size - block : pos == 2 ? (size - block) / 2 : 0.0;
    };
    if (XFillPos > 0) XModOrig = origin(XFillPos, MainWidth, NColMod, w, ModSpacingX);
    if (YFillPos > 0) YModOrig = origin(YFillPos, MainHeight, NLigMod, h, ModSpacingY);
    for (int32_t r = 1; r <= NLigMod; ++r)
      for (int32_t c = 1; c <= NColMod; ++c) {
        auto m = std::make_unique<TModule>(this);
        m->NoModLig = r;
        m->NoModCol = c;
        m->NoModule = static_cast<int32_t>(Modules.size()) + 1;
        m->Name = T("Row_short") + "=" + std::to_string(r) + ", " + T("Col_Short") + "=" + std::to_string(c);
        m->ConstruitRect();
        Modules.push_back(std::move(m));
      }
  }
  // The modules at a place that remains take its string and its suppressed flag again.
  for (const auto& o : old)
    if (TModule* m = ModuleByLiCol(o->NoModLig, o->NoModCol); m != nullptr) {
      m->NoStringPar = o->NoStringPar;
      m->NoModInString = o->NoModInString;
      m->Suppressed = o->Suppressed;
    }
  BuildSubModulesCorners();
  // The inputs' places held the modules just replaced: they would point at freed modules. The new modules take
  // the strings of those at their places again.
  if (TModuleLayout* l = Layout(); l != nullptr && !l->InvCircuits.empty()) {
    for (const auto& c : l->InvCircuits)
      for (const auto& o : old) c->ForgetModule(*o);
    (void)UpdateAttrInInvCircuits();
  }
  if (ModLayoutState < mlSetModules) ModLayoutState = mlSetModules;
  UpDateModLayoutState();
  return rec;
}

TModule* TMLTable::Module(int32_t aNoModule) {
  return aNoModule >= 1 && aNoModule <= static_cast<int32_t>(Modules.size())
             ? Modules[static_cast<size_t>(aNoModule - 1)].get()
             : nullptr;
}

TModule* TMLTable::ModuleByLiCol(int32_t aNoLig, int32_t aNoCol) const {
  for (const auto& m : Modules)
    if (m->NoModLig == aNoLig && m->NoModCol == aNoCol) return m.get();
  return nullptr;
}

void TMLTable::BuildSubModulesCorners() {
  SubModCorners.clear();
  SubModNoCorners.clear();
  const int32_t n = std::max<int32_t>(NDiodes, 1);
  const double L = ModLength, W = ModWidth;
  const bool land = ModOrient != moPortrait;
  int32_t nx = 0, ny = 0;
  double dx = 0, dy = 0;
  const bool twin = IsTwinLayout();
  const bool inWidth = SubModLayout == slInWidth;
  if (SubModLayout == slShingledCells || SubModLayout > slTwinThrdCells6) {
    // Shingled cells have no corner grid: their sub-modules are not located.
    SubModNoCorners.assign(static_cast<size_t>(n), TSMCorners{});
    return;
  }
  if (twin) {
    if (land) nx = 3, ny = n + 1, dx = L / 2, dy = W / n;
    else nx = n + 1, ny = 3, dx = W / n, dy = L / 2;
  } else if (land != inWidth) {
    // Horizontal strips, bottom to top.
    nx = 2, ny = n + 1, dx = land ? L : W, dy = land ? W / n : L / n;
  } else {
    // Vertical strips, left to right.
    nx = n + 1, ny = 2, dx = land ? L / n : W / n, dy = land ? W : L;
  }
  for (int32_t i = 1; i <= ny; ++i)
    for (int32_t j = 1; j <= nx; ++j) SubModCorners.emplace_back((j - 1) * dx, (i - 1) * dy);
  auto rec = [](int32_t lb, int32_t rb, int32_t rt, int32_t lt) { return TSMCorners{lb, rb, rt, lt}; };
  if (twin && land) {
    // The left half's cells bottom to top, then the right half's (any number of diodes).
    for (int32_t k = 1; k <= n; ++k) SubModNoCorners.push_back(rec(3 * k - 2, 3 * k - 1, 3 * k + 2, 3 * k + 1));
    for (int32_t k = 1; k <= n; ++k) SubModNoCorners.push_back(rec(3 * k - 1, 3 * k, 3 * k + 3, 3 * k + 2));
  } else if (twin) {
    // The bottom half's cells left to right, then the top half's.
    for (int32_t k = 1; k <= n; ++k) SubModNoCorners.push_back(rec(k, k + 1, k + 1 + nx, k + nx));
    for (int32_t k = 1; k <= n; ++k)
      SubModNoCorners.push_back(rec(k + nx, k + 1 + nx, k + 1 + 2 * nx, k + 2 * nx));
  } else if (nx == 2) {
    for (int32_t k = 1; k <= n; ++k) SubModNoCorners.push_back(rec(2 * k - 1, 2 * k, 2 * k + 2, 2 * k + 1));
  } else {
    for (int32_t k = 1; k <= n; ++k) SubModNoCorners.push_back(rec(k, k + 1, k + 1 + nx, k + nx));
  }
}

TPoly2D TMLTable::CreateSubModule(int32_t aNoSubMod, int32_t aNoModule) const {
  TPoly2D p(4);
  if (SubModCorners.empty() || SubModNoCorners.empty()) {
    // A module without a grid of corners (shingled cells and the like) is asked for every hour: said once.
    const TModuleLayout* l = Layout();
    if (l != nullptr ? !l->SubModCornersWarned() : !fSubModCornersWarned.exchange(true))
      (void)ShowWarning("SubModCorners not defined", "TPVModuleCalc.CreateSubModule");
    return p;
  }
  const int32_t k = std::clamp<int32_t>(aNoSubMod, 1, static_cast<int32_t>(SubModNoCorners.size()));
  const TSMCorners& c = SubModNoCorners[static_cast<size_t>(k - 1)];
  for (int32_t i = 1; i <= 4; ++i) {
    const int32_t no = c.Corner(i);
    if (no < 1 || no > static_cast<int32_t>(SubModCorners.size())) return TPoly2D(0);
    p.AddP(SubModCorners[static_cast<size_t>(no - 1)]);
  }
  if (aNoModule > 0 && aNoModule <= static_cast<int32_t>(Modules.size())) {
    const TModule& m = *Modules[static_cast<size_t>(aNoModule - 1)];
    p.Translation({m.OrigX, m.OrigY});
  }
  return p;
}

double TMLTable::SetShadesToModules() {
  double sum = 0;
  for (const auto& m : Modules)
    if (!m->Suppressed) sum += m->GetShadeArea();
  for (const auto& m : Modules)
    if (m->Suppressed) m->RazShadeState();
  if (ModLayoutState <= mlDefShades) ModLayoutState = mlDefShades;
  return sum;
}

void TMLTable::RAZShadeStates() {
  ShadedArea3D = 0;
  for (const auto& m : Modules) m->RazShadeState();
}

void TMLTable::ClearShades() {
  RAZShadeStates();
  Shades.clear();
  NoShadeSel = 0;
}

bool TMLTable::IsShadeInit(int32_t aNoShade) const {
  const TPoly2D* s = Shade(aNoShade);
  if (s == nullptr) return true;
  if (s->Count() != 4) return false;
  const double w = 0.25 * MainWidth, h = 0.25 * MainHeight;
  const TPoint2D corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  for (int i = 0; i < 4; ++i)
    if (!s->Points()[static_cast<size_t>(i)].Equal(corners[i], 0.01)) return false;
  return true;
}

void TMLTable::AddShadingPoint(int32_t aNoPoint, double X, double Y) {
  if (NoShadeSel < 1 || NoShadeSel > static_cast<int32_t>(Shades.size())) return;
  Shades[static_cast<size_t>(NoShadeSel - 1)].InsertXY(aNoPoint, std::clamp(X, 0.0, std::max(MainWidth, 0.0)),
                                                        std::clamp(Y, 0.0, std::max(MainHeight, 0.0)));
}

void TMLTable::RemoveShadingPoint(int32_t aNoPoint) {
  if (NoShadeSel < 1 || NoShadeSel > static_cast<int32_t>(Shades.size())) return;
  TPoly2D& s = Shades[static_cast<size_t>(NoShadeSel - 1)];
  if (s.Count() > 3) s.DeleteP(aNoPoint);
}

void TMLTable::DeleteShade(int32_t aNoShade) {
  if (aNoShade >= 1 && aNoShade <= static_cast<int32_t>(Shades.size()))
    Shades.erase(Shades.begin() + (aNoShade - 1));
}

const TPoly2D* TMLTable::Shade(int32_t aNoShade) const {
  return aNoShade >= 1 && aNoShade <= static_cast<int32_t>(Shades.size()) ? &Shades[static_cast<size_t>(aNoShade - 1)]
                                                                         : nullptr;
}

double TMLTable::ShadeWidth() const {
  if (Shades.empty()) return 0;
  bool below = false;
  double top = 0;
  for (const TPoly2D& s : Shades)
    for (const TPoint2D& p : s.Points()) {
      if (p.Y < -1e-9) below = true;
      top = std::max(top, p.Y);
    }
  return below ? top : -1;
}

// ---- Module ----

// A query that writes nothing: the table's module origin (XModOrig, YModOrig) is set where the table is filled by
// its fill positions, and a module's origin where it is placed, so that drawing a table never changes it.
double TModule::GetOrigX() const { return GetOrigX(kOwnPlace); }

double TModule::GetOrigY() const { return GetOrigY(kOwnPlace); }

// The own place is not raised to the grid's first column or row: a module put by hand left of or below a polygon
// table's grid holds column or row 0 until the table is tidied (SortAndCleanModules), and it is drawn, shaded and
// stored where it stands.
double TModule::GetOrigX(int32_t aNoModCol) const {
  const TMLTable& t = *Table;
  const int32_t col = aNoModCol == kOwnPlace ? NoModCol : aNoModCol;
  // The rows of a polygon table are shifted sideways, each by RowPadding more than the one below.
  const double shift = t.IsPolyMLTable() ? (NoModLig - 1) * t.RowPadding : 0.0;
  return t.XModOrig + (col - 1) * (t.ModWidthInTable() + t.ModSpacingX) + shift;
}

double TModule::GetOrigY(int32_t aNoModLig) const {
  const TMLTable& t = *Table;
  const int32_t lig = aNoModLig == kOwnPlace ? NoModLig : aNoModLig;
  return t.YModOrig + (lig - 1) * (t.ModHeightInTable() + t.ModSpacingY);
}

double TModule::ModuleArea() const {
  if (Table == nullptr || Table->ModLength <= 0 || Table->ModWidth <= 0) {
    (void)ShowWarning("No PV module defined for the table", "TModule.ModuleArea");
    return 0;
  }
  return Table->ModLength * Table->ModWidth;
}

namespace {
// The module's size as it lies in the table (length along x in landscape); 0 and the developer warning when the
// table has no module size yet.
double MLModuleExtent(const TMLTable* aTable, bool aAlongX, const char* aCaller) {
  if (aTable == nullptr || aTable->ModLength <= 0 || aTable->ModWidth <= 0) {
    (void)ShowWarning("No PV module defined for the table", std::string("TModule.") + aCaller);
    return 0;
  }
  if (aTable->ModOrient == moLandScape) return aAlongX ? aTable->ModLength : aTable->ModWidth;
  if (aTable->ModOrient == moPortrait) return aAlongX ? aTable->ModWidth : aTable->ModLength;
  return 0;
}
}  // namespace

double TModule::WidthInTable() const { return MLModuleExtent(Table, true, "WidthInTable"); }

double TModule::HeightInTable() const { return MLModuleExtent(Table, false, "HeightInTable"); }

double TModule::SubModuleArea() const {
  const int32_t n = Table != nullptr ? Table->NSubModules() : 0;
  return n > 0 ? ModuleArea() / n : 0.0;
}

void TModule::ConstruitRect() {
  if (Table == nullptr) {
    (void)ShowWarning("ParentSubF undefined", "TModule.ConstruitRect");
    return;
  }
  if (Table->ModLength <= 0 || Table->ModWidth <= 0) {
    (void)ShowWarning("Call  TModule.ConstruitRect without parent PVModule", "TModule.ConstruitRect");
    return;
  }
  if (Table->ModOrient == moUndef) Table->ModOrient = moLandScape;
  RectWidth = Table->ModWidthInTable();
  RectHeight = Table->ModHeightInTable();
  const double w = WidthInTable(), h = HeightInTable();
  OrigX = GetOrigX();
  OrigY = GetOrigY();
  Sommets.FreeAll();
  Sommets.AddXY(OrigX, OrigY);
  Sommets.AddXY(OrigX + w, OrigY);
  Sommets.AddXY(OrigX + w, OrigY + h);
  Sommets.AddXY(OrigX, OrigY + h);
  SommetsLayout.Copy(Sommets);
}

void TMLTable::Positions(const TPoint2D& aPOrig) { Modules.Positions(aPOrig); }

// ---- The module list ----

TModule* TModules::Module(int32_t NoItem) const {
  return NoItem >= 1 && NoItem <= static_cast<int32_t>(size()) ? (*this)[static_cast<size_t>(NoItem - 1)].get() : nullptr;
}

TModule* TModules::ModuleByLigCol(int32_t aNoLig, int32_t aNoCol, bool SupprElim) const {
  for (const auto& m : *this)
    if (m->NoModLig == aNoLig && m->NoModCol == aNoCol) return SupprElim && m->Suppressed ? nullptr : m.get();
  return nullptr;
}

int32_t TModules::NModDefined() const {
  return static_cast<int32_t>(std::count_if(begin(), end(), [](const auto& m) { return !m->Suppressed; }));
}

int32_t TModules::NModAttributed() const {
  return static_cast<int32_t>(std::count_if(begin(), end(), [](const auto& m) { return m->NoStringPar > 0; }));
}

int32_t TModules::NModNotAttributed() const {
  return static_cast<int32_t>(
      std::count_if(begin(), end(), [](const auto& m) { return !m->Suppressed && m->NoStringPar == 0; }));
}

int32_t TModules::NoLigMax() const {
  int32_t n = 0;
  for (const auto& m : *this)
    if (!m->Suppressed) n = std::max(n, m->NoModLig);
  return n;
}

int32_t TModules::NoColMin(int32_t aNoLig) const {
  int32_t n = 1000;
  for (const auto& m : *this)
    if (!m->Suppressed && (aNoLig == 0 || m->NoModLig == aNoLig)) n = std::min(n, m->NoModCol);
  return n;
}

int32_t TModules::NoColMax(int32_t aNoLig) const {
  int32_t n = 0;
  for (const auto& m : *this)
    if (!m->Suppressed && (aNoLig == 0 || m->NoModLig == aNoLig)) n = std::max(n, m->NoModCol);
  return n;
}

int32_t TModules::NoStringMin() const {
  int32_t n = 1000;
  for (const auto& m : *this)
    if (!m->Suppressed && m->NoStringPar >= 1 && m->NoStringPar <= 999) n = std::min(n, m->NoStringPar);
  return n == 1000 ? 0 : n;
}

int32_t TModules::NoStringMax() const {
  int32_t n = 0;
  for (const auto& m : *this)
    if (!m->Suppressed) n = std::max(n, m->NoStringPar);
  return n;
}

void TModules::DeleteModule(int32_t aNoModule) {
  if (aNoModule >= 1 && aNoModule <= static_cast<int32_t>(size())) erase(begin() + (aNoModule - 1));
  for (size_t i = 0; i < size(); ++i) (*this)[i]->NoModule = static_cast<int32_t>(i) + 1;
}

void TModules::FreeAll() {
  while (!empty()) pop_back();
}

void TModules::Positions(const TPoint2D& aPOrig) {
  for (const auto& m : *this) {
    m->SommetsLayout.FreeAll();
    for (const TPoint2D& p : m->Sommets.Points()) m->SommetsLayout.AddXY(p.X + aPOrig.X, p.Y + aPOrig.Y);
  }
}

TModule* TModules::CreateModule(double aXMouse, double aYMouse) {
  return MLTable != nullptr ? MLTable->CreateModule(aXMouse, aYMouse) : nullptr;
}

tErrorRec TModules::SortAndCleanModules() { return MLTable != nullptr ? MLTable->SortAndCleanModules() : tErrorRec{}; }

void TModules::CopySpe(const TModules& aModulesExt) {
  FreeAll();
  int32_t i = 0;
  for (const auto& src : aModulesExt) {
    auto m = std::make_unique<TModule>(MLTable);
    m->NoModule = ++i;
    m->NoModLig = src->NoModLig;
    m->NoModCol = src->NoModCol;
    m->NoStringPar = src->NoStringPar;
    push_back(std::move(m));
  }
}

void TModules::CopyInst(const TModules& aModules, TMLTable* aMLTableParent) {
  FreeAll();
  MLTable = aModules.MLTable;
  ModuleLayout = aModules.ModuleLayout;
  for (const auto& src : aModules) {
    auto m = std::make_unique<TModule>(aMLTableParent);
    m->CopyInst(src.get(), aMLTableParent);
    push_back(std::move(m));
  }
}

int TModules::Write(TDOSStr& S) const {
  int n = S.WriteReal(static_cast<double>(size()));
  for (const auto& m : *this) n += m->Write(S);
  return n;
}

uint8_t& TModule::State(int32_t aNoPoint) {
  if (CornerShadeState.size() <= static_cast<size_t>(aNoPoint)) CornerShadeState.resize(static_cast<size_t>(aNoPoint) + 1, 0);
  return CornerShadeState[static_cast<size_t>(aNoPoint)];
}

uint8_t TModule::StateOf(int32_t aNoPoint) const {
  return aNoPoint >= 1 && static_cast<size_t>(aNoPoint) < CornerShadeState.size()
             ? CornerShadeState[static_cast<size_t>(aNoPoint)]
             : 0;
}

const TSMCorners* TModule::Corners(int32_t aNoSubMod) const {
  const std::vector<TSMCorners>& c = Table->SubModNoCorners;
  return aNoSubMod >= 1 && aNoSubMod <= static_cast<int32_t>(c.size()) ? &c[static_cast<size_t>(aNoSubMod - 1)]
                                                                        : nullptr;
}

void TModule::RazShadeState() {
  std::fill(CornerShadeState.begin(), CornerShadeState.end(), 0);
  ShadedAreas.assign(static_cast<size_t>(Table->NSubModules()) + 1, 0.0);
}

double TModule::GetShadeArea() {
  YShdMax = 0;
  CornerShdElim = false;
  const int32_t nSub = Table->NSubModules();
  Penetrating.assign(static_cast<size_t>(nSub) + 1, false);
  if (Table->SubModCorners.empty()) Table->BuildSubModulesCorners();
  // Sized by the grid: twin layouts of many diodes have more corners and sub-modules than a fixed table holds.
  CornerShadeState.assign(Table->SubModCorners.size() + 1, 0);
  ShadedAreas.assign(static_cast<size_t>(nSub) + 1, 0.0);
  if (Table->Shades.empty() || Suppressed) return 0;
  const double ox = GetOrigX(), oy = GetOrigY();
  const double x1 = ox + Table->ModWidthInTable(), y1 = oy + Table->ModHeightInTable();
  constexpr double e = kMLTableOnEdge;
  bool anyShade = false;
  for (const TPoly2D& s : Table->Shades) {
    // A shade whose box misses the module's leaves every corner outside.
    if (s.Count() < 3 || s.GetXMax() < ox - e || s.GetXMin() > x1 + e || s.GetYMax() < oy - e || s.GetYMin() > y1 + e)
      continue;
    anyShade = true;
    for (size_t b = 0; b < Table->SubModCorners.size(); ++b) {
      const TPoint2D p(Table->SubModCorners[b].X + ox, Table->SubModCorners[b].Y + oy);
      const uint8_t st = PolyPointStatus(s, p);
      uint8_t& cur = CornerShadeState[b + 1];
      if ((st & 8) == 0 && (cur == 0 || st < cur)) cur = st;
    }
  }
  if (!anyShade) return 0;
  double total = 0;
  for (int32_t k = 1; k <= nSub; ++k) {
    double a = ShadedAreaFromCorners(NCornerShaded(k));
    if (Table->UsesLinShadings) a = ShadedAreaFromShades(k);
    ShadedAreas[static_cast<size_t>(k)] = a;
    total += a;
  }
  ShadedAreas[0] = total;
  return total;
}

int32_t TModule::CornerShaded(int32_t aNoSubMod, int32_t aNoCorner) const {
  const TSMCorners* c = Corners(aNoSubMod);
  if (c == nullptr || aNoCorner < 1 || aNoCorner > 4) return 0;
  return (StateOf(c->Corner(aNoCorner)) & 3) != 0 ? 1 : 0;
}

void TModule::SetCornerShaded(int32_t aNoSubMod, int32_t aNoCorner, int32_t aValue) {
  const TSMCorners* c = Corners(aNoSubMod);
  if (c == nullptr || aNoCorner < 1 || aNoCorner > 4 || c->Corner(aNoCorner) < 1) return;
  State(c->Corner(aNoCorner)) = static_cast<uint8_t>(aValue);
}

int32_t TModule::NCornerShaded(int32_t aNoSubMod) const {
  const int32_t nSub = Table->NSubModules();
  if (static_cast<int32_t>(Table->SubModNoCorners.size()) < nSub) return 0;
  if (aNoSubMod < 1) {
    int32_t n = 0;
    for (int32_t k = 1; k <= nSub; ++k)
      for (int32_t i = 1; i <= 4; ++i) n += (StateOf(Corners(k)->Corner(i)) & 1) != 0 ? 1 : 0;
    return n;
  }
  const TSMCorners* c = Corners(aNoSubMod);
  if (c == nullptr) return 0;
  bool anyInside = false;
  for (int32_t i = 1; i <= 4; ++i) anyInside = anyInside || (StateOf(c->Corner(i)) & 1) != 0;
  int32_t n = 0;
  for (int32_t i = 1; i <= 4; ++i) {
    const uint8_t s = StateOf(c->Corner(i));
    // A corner on a shade's boundary counts only beside a corner inside it.
    if ((s & 1) != 0 || (anyInside && (s & 6) != 0)) ++n;
  }
  if (static_cast<size_t>(aNoSubMod) < Penetrating.size() && Penetrating[static_cast<size_t>(aNoSubMod)]) return 1;
  return n;
}

int32_t TModule::NSubModShaded() const {
  int32_t n = 0;
  for (int32_t k = 1; k <= Table->NSubModules(); ++k) n += NCornerShaded(k) > 0 ? 1 : 0;
  return n;
}

uint64_t TModule::SubModShadeState() const {
  uint64_t bits = 0;
  const int32_t nSub = std::min<int32_t>(Table->NSubModules(), 64);
  for (int32_t k = 1; k <= nSub; ++k)
    if (NCornerShaded(k) > 0) bits |= uint64_t{1} << (k - 1);
  return bits;
}

double TModule::ShadedAreaFromCorners(int32_t aNCornerShd) const {
  const double f = aNCornerShd >= 1 && aNCornerShd <= 4 ? 0.25 * aNCornerShd : 0.0;
  return ModuleArea() * f / std::max<int32_t>(Table->NSubModules(), 1);
}

double TModule::ShadedAreaFromShades(int32_t aNoSubMod) {
  // CornerShdElim is cleared once per module (GetShadeArea): a strip eliminated on one sub-module stays reported
  // when the next ones are computed.
  if (Table->Shades.empty()) return 0;
  TPoly2D sub = Table->CreateSubModule(aNoSubMod, NoModule);
  if (sub.Count() < 4) return 0;
  // The outline at this module's grid place, whatever origin was stored.
  sub = Table->CreateSubModule(aNoSubMod, 0);
  sub.Translation({GetOrigX(), GetOrigY()});
  double sum = 0;
  TPoly2D inter;
  for (const TPoly2D& s : Table->Shades) {
    inter.FreeAll();
    if (inter.IntersectPoly2(1, sub, s)) sum += std::fabs(inter.Surface());
  }
  if (Table->Shades.size() > 1) {
    // Shades that overlap darken the same cells once: the area under their union, each shade taken
    // counter-clockwise so that the overlaps add up in the winding.
    TIntPaths clip;
    for (const TPoly2D& s : Table->Shades) {
      TIntPath p = ToIntPath(s.Points());
      if (!ClipperLib::Orientation(p)) ClipperLib::ReversePath(p);
      clip.push_back(std::move(p));
    }
    TIntPaths out;
    if (ClipPaths(TClipOp::Intersection, {ToIntPath(sub.Points())}, clip, out))
      sum = PathsArea(out) / (kClipScale * kClipScale);
  }
  const TParams& params = GlobalParams();
  if (Table->Shades.size() == 1 && sum > 1e-9 && CornerShaded(aNoSubMod, 1) + CornerShaded(aNoSubMod, 2) +
                                                             CornerShaded(aNoSubMod, 3) + CornerShaded(aNoSubMod, 4) ==
                                                         0 &&
      sum > params.GetVal(pi_ShdAreaThreshML, 0.024)) {
    // A shade crossing the sub-module without reaching a corner still shades its cells.
    SetCornerShaded(aNoSubMod, 1, 1);
    if (Penetrating.size() <= static_cast<size_t>(aNoSubMod)) Penetrating.resize(static_cast<size_t>(aNoSubMod) + 1);
    Penetrating[static_cast<size_t>(aNoSubMod)] = true;
  }
  const bool pen = static_cast<size_t>(aNoSubMod) < Penetrating.size() && Penetrating[static_cast<size_t>(aNoSubMod)];
  if (!pen && NCornerShaded(aNoSubMod) > 0) {
    double c = 1000, d = -1000;
    for (const TPoint2D& p : inter.Points()) {
      c = std::min(c, p.Y);
      d = std::max(d, p.Y);
    }
    const double e = sub.GetYMin(), f = sub.GetYMax();
    const bool low = CornerShaded(aNoSubMod, 1) + CornerShaded(aNoSubMod, 2) > 0;
    const bool high = CornerShaded(aNoSubMod, 3) + CornerShaded(aNoSubMod, 4) > 0;
    double h = 0;
    if (low && !high) h = std::max(d - e, 0.0);
    if (high && !low) h = std::max(f - c, 0.0);
    const double w = Table->BottomCellWidthAver;
    // A strip narrower than part of a cell along an edge leaves the cells' current nearly whole.
    if (w > 0.01 && h > 0.001 && h < params.GetVal(pi_ShdBottomCellML, 50) / 100 * w) {
      for (int32_t i = 1; i <= 4; ++i) SetCornerShaded(aNoSubMod, i, 0);
      CornerShdElim = true;
    }
  }
  return sum;
}

double TModule::ShadedAreaMod() const {
  if (Suppressed) return 0;
  double s = 0;
  for (size_t k = 1; k < ShadedAreas.size(); ++k) s += ShadedAreas[k];
  return s;
}

double TModule::ShadingFactorMod() const {
  const double a = ModuleArea();
  return a > kMLTableEps ? ShadedAreaMod() / a : 0.0;
}

}  // namespace tarvik
