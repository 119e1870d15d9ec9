// The editor's changes of a table's module grid against hand-worked sizes: rows and columns added and taken away
// (on one table and on every table of a scene field), the table shrunk to its modules, the rows and columns of
// suppressed modules, a polygon table filled from its outline and the modules found under the mouse.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/test_paths.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/module_layout.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "util/core/error_messages.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"

namespace tarvik {
namespace {

// Landscape modules of 1.0 x 0.5 m, 0.02 m apart: a column takes 1.02 m, a row 0.52 m.
TMLTable& MLEdTable(TModuleLayout& l, int32_t rows, int32_t cols, tObjPVType aKind = pvShdArrayTable) {
  TMLTable& t = l.AddMLTable(0);
  t.FieldObjType = aKind;
  t.ModLength = 1.0;
  t.ModWidth = 0.5;
  t.ModSpacingX = t.ModSpacingY = 0.02;
  t.XFillPos = t.YFillPos = 1;
  t.MainWidth = cols * 1.02 - 0.02;
  t.MainHeight = rows * 0.52 - 0.02;
  (void)t.FillModules();
  // Module k on string k: where each module went shows after a refill.
  for (const auto& m : t.Modules) m->NoStringPar = m->NoModule;
  return t;
}

int32_t MLEdStringAt(TMLTable& t, int32_t aLig, int32_t aCol) {
  const TModule* m = t.ModuleByLiCol(aLig, aCol);
  return m != nullptr ? m->NoStringPar : -1;
}

TEST(MLTableEdits, RowsAndColumnsAddedAndTakenAway) {
  struct Case {
    int32_t fct, rows, cols;
    int32_t wantRows, wantCols;
    double wantW, wantH;
  };
  // 1 adds a row, 2 a column, 3 takes a row away, 4 a column; the size is a whole number of steps.
  const Case cases[] = {
      {1, 2, 4, 3, 4, 4.06, 3 * 0.52}, {2, 2, 4, 2, 5, 5 * 1.02, 1.02}, {3, 2, 4, 1, 4, 4.06, 0.52},
      {4, 2, 4, 2, 3, 3 * 1.02, 1.02},
      // The last row or column stays.
      {3, 1, 4, 1, 4, 4.06, 0.5},      {4, 2, 1, 2, 1, 1.0, 1.02}};
  for (const Case& c : cases) {
    SCOPED_TRACE("fct " + std::to_string(c.fct) + ", " + std::to_string(c.rows) + " x " + std::to_string(c.cols));
    TModuleLayout l;
    TMLTable& t = MLEdTable(l, c.rows, c.cols);
    l.ExtendToObjectExecute(1, c.fct);
    EXPECT_EQ(t.NLigMod, c.wantRows);
    EXPECT_EQ(t.NColMod, c.wantCols);
    EXPECT_NEAR(t.MainWidth, c.wantW, 1e-9);
    EXPECT_NEAR(t.MainHeight, c.wantH, 1e-9);
    ASSERT_EQ(t.Modules.size(), static_cast<size_t>(c.wantRows * c.wantCols));
    // The modules whose place remains keep their strings (string k was module k of the first grid); new places
    // are free.
    for (int32_t r = 1; r <= c.wantRows; ++r)
      for (int32_t k = 1; k <= c.wantCols; ++k) {
        const int32_t want = r <= c.rows && k <= c.cols ? (r - 1) * c.cols + k : 0;
        EXPECT_EQ(MLEdStringAt(t, r, k), want) << r << "," << k;
      }
  }
  // A polygon table is not edited by rows and columns.
  TModuleLayout l;
  TMLTable& p = MLEdTable(l, 2, 2);
  p.FieldObjType = pvShdArrayPoly;
  p.AddColumnOfModules();
  EXPECT_NEAR(p.MainWidth, 2.02, 1e-9);
}

// The editor's copy of the filling parameters goes into the table it refills, but only once the editor stored it:
// before, its copies hold no module orientation and no spacing, which emptied the table.
TEST(MLTableEdits, EditorParametersOnlyOnceStored) {
  TModuleLayout l;
  TMLTable& t = MLEdTable(l, 2, 2);
  t.AddRowOfModules();
  EXPECT_EQ(t.ModOrient, moLandScape);
  EXPECT_NEAR(t.ModSpacingY, 0.02, 1e-12);
  EXPECT_EQ(t.XFillPos, 1);
  EXPECT_EQ(t.Modules.size(), 6u);
  l.StoreDlgFromTable(1);
  l.ModSpacingXDlg = 0.1;
  t.AddColumnOfModules();
  // The width of three columns is taken with the table's own spacing (3 x 1.02 m); the refill then spaces the
  // modules by the editor's 0.1 m: two columns of 1.1 m steps fit.
  EXPECT_NEAR(t.MainWidth, 3.06, 1e-9);
  EXPECT_NEAR(t.ModSpacingX, 0.1, 1e-12);
  EXPECT_EQ(t.NColMod, 2);
  EXPECT_NEAR(t.ModuleByLiCol(1, 2)->GetOrigX(), 1.1, 1e-9);
}

// Answers every box with a fixed button and keeps the last text.
class MLEdBridge : public THeadlessUiBridge {
 public:
  explicit MLEdBridge(int aAnswer) : fAnswer(aAnswer) {}
  int MessageBox(const std::string& text, const std::string&, uint16_t) override {
    ++Asked;
    LastText = text;
    return fAnswer;
  }
  int Asked = 0;
  std::string LastText;

 private:
  int fAnswer;
};

// The bridge in the editor's context (the command line shows no box).
class MLEdBridgeGuard {
 public:
  explicit MLEdBridgeGuard(TUiBridge* b) : fContext(RuntimeEnv().RunContext) {
    SetUiBridge(b);
    RuntimeEnv().RunContext = rcGUI;
  }
  ~MLEdBridgeGuard() {
    SetUiBridge(nullptr);
    RuntimeEnv().RunContext = fContext;
  }

 private:
  TRunContext fContext;
};

// The shipped texts for one test only: other tests may rely on the bare keys of a program without texts.
class MLEdTexts {
 public:
  MLEdTexts() {
    if (!fLoaded) return;
    GlobalTexts = std::make_unique<TTexts>();
    Read = GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv") == 0;
  }
  ~MLEdTexts() {
    if (fLoaded) GlobalTexts.reset();
  }
  bool Read = true;

 private:
  bool fLoaded = !GlobalTexts;
};

// Three sheds of one scene field (creation number 7) and the second half of shed 2's tracker face; another
// field's table stays as it was.
TEST(MLTableEdits, EditOfOneShedGoesToTheWholeField) {
  const MLEdTexts texts;
  ASSERT_TRUE(texts.Read);
  TModuleLayout l;
  for (int32_t s = 1; s <= 3; ++s) {
    TMLTable& t = MLEdTable(l, 2, 4, pvShdArrayShed);
    t.NoField3DCreated = 7;
    t.NSheds3D = 3;
    t.NoShed3D = s;
    t.NoTrackerFace = s == 2 ? 1 : 0;
  }
  TMLTable& half = MLEdTable(l, 2, 4, pvShdArrayShed);
  half.NoField3DCreated = 7;
  half.NSheds3D = 3;
  half.NoShed3D = 2;
  half.NoTrackerFace = 2;
  TMLTable& other = MLEdTable(l, 2, 4);
  other.NoField3DCreated = 8;

  {
    MLEdBridge no(kIdNo);
    MLEdBridgeGuard guard(&no);
    EXPECT_FALSE(l.ExtendToObjectMessage(2));
    EXPECT_EQ(no.Asked, 1);
    EXPECT_NE(no.LastText.find("3 " + T("Sheds")), std::string::npos) << no.LastText;
    EXPECT_NE(no.LastText.find(T("DoYouReallyWantToDoThat")), std::string::npos) << no.LastText;
    // A single table is edited without a question.
    EXPECT_TRUE(l.ExtendToObjectMessage(5));
    EXPECT_EQ(no.Asked, 1);
    MLEdBridge yes(kIdYes);
    MLEdBridgeGuard guard2(&yes);
    EXPECT_TRUE(l.ExtendToObjectMessage(1));
  }
  l.ExtendToObjectExecute(2, 2);
  for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(l.MLTable(i)->NColMod, 5) << i;
  EXPECT_EQ(other.NColMod, 4);
  l.ExtendToObjectExecute(4, 4);
  for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(l.MLTable(i)->NColMod, 4) << i;

  // One tracker's two halves: the edit of either goes to both, once each.
  TModuleLayout k;
  for (int32_t face = 1; face <= 2; ++face) {
    TMLTable& t = MLEdTable(k, 2, 4);
    t.NoField3DCreated = 9;
    t.NoShed3D = 1;
    t.NoTrackerFace = face;
  }
  k.ExtendToObjectExecute(2, 2);
  EXPECT_EQ(k.MLTable(1)->NColMod, 5);
  EXPECT_EQ(k.MLTable(2)->NColMod, 5);
  k.ExtendToObjectExecute(1, 4);
  EXPECT_EQ(k.MLTable(1)->NColMod, 4);
  EXPECT_EQ(k.MLTable(2)->NColMod, 4);
}

TEST(MLTableEdits, TableShrunkToItsModules) {
  TModuleLayout l;
  TMLTable& t = MLEdTable(l, 2, 4);
  // Room for the block with 0.5 m to spare in width and 0.2 m in height, centred.
  t.MainWidth = 4.56;
  t.MainHeight = 1.22;
  t.XFillPos = t.YFillPos = 2;
  (void)t.FillModules();
  ASSERT_EQ(t.NColMod, 4);
  EXPECT_NEAR(t.Modules[0]->GetOrigX(), 0.25, 1e-9);
  t.ModLayoutState = mlDefRect;
  EXPECT_EQ(t.AdjustTableToModules(false).RValue, -9999.0);
  EXPECT_NEAR(t.MainWidth, 4.56, 1e-12);
  t.ModLayoutState = mlSetModules;
  const tErrorRec rec = t.AdjustTableToModules(false);
  EXPECT_TRUE(rec.HasNoErrorOrWarning());
  EXPECT_NEAR(rec.RValue, 0.5, 1e-9);
  EXPECT_NEAR(t.MainWidth, 4.06, 1e-9);
  EXPECT_NEAR(t.MainHeight, 1.02, 1e-9);
  EXPECT_NEAR(t.Modules[0]->OrigX, 0, 1e-9);
  EXPECT_GE(t.ModLayoutState, mlAdjustToMod);
  EXPECT_EQ(MLEdStringAt(t, 2, 4), 8);

  // A shed whose block differs from the others of its field by more than 0.1 % keeps its size.
  TMLTable& a = MLEdTable(l, 2, 4, pvShdArrayShed);
  TMLTable& b = MLEdTable(l, 2, 3, pvShdArrayShed);
  for (TMLTable* s : {&a, &b}) {
    s->NSheds3D = 2;
    s->NoField3D = 4;
    s->MainWidth = 5;
    s->ModLayoutState = mlSetModules;
  }
  EXPECT_FALSE(a.IsSameMainSizeInArray());
  EXPECT_EQ(a.AdjustTableToModules(false).RValue, -9999.0);
  EXPECT_NEAR(a.MainWidth, 5, 1e-12);
  // Within 0.1 % (4.06 against 4.063) they count as the same.
  b.ModSpacingX = 0.515;
  (void)b.FillModules();
  ASSERT_EQ(b.NColMod, 3);
  EXPECT_NEAR(b.ModXMax() - b.ModXMin(), 4.03, 1e-9);
  EXPECT_FALSE(a.IsSameMainSizeInArray());
  b.ModSpacingX = 0.5315;
  (void)b.FillModules();
  EXPECT_TRUE(a.IsSameMainSizeInArray());
}

TEST(MLTableEdits, RowsAndColumnsOfSuppressedModules) {
  const MLEdTexts texts;
  ASSERT_TRUE(texts.Read);
  struct Case {
    const char* name;
    tObjPVType kind;
    bool column;  // the suppressed line is a column (else a row)
    int32_t no;
    TErrorCode code;
    std::string advice;
    double wantW, wantH;
    size_t modules;
  };
  const Case cases[] = {
      // The last column goes: 3 columns, then the table shrinks to their block, 3 x 1.0 + 2 x 0.02 m.
      {"last column", pvShdArrayTable, true, 4, ewMLF_SupprModulesColumn, T("ColumnWillBeSuppressed"), 3.04, 1.02, 6},
      {"top row", pvShdArrayTable, false, 2, ewMLF_SupprModulesLine, T("RowWillBeSuppressed"), 4.06, 0.5, 4},
      // The first column goes and not the last (which holds modules): the others move one place left.
      {"first column", pvShdArrayTable, true, 1, ewMLF_SupprModulesColumn, T("ColumnWillBeSuppressed"), 3.04, 1.02, 6},
      // A shed has the size of its scene object.
      {"shed", pvShdArrayShed, true, 4, ewMLF_SupprModulesColumn, GetErrorMessage(eiMLF_NoSupprOfColumn), 4.06, 1.02,
       8},
      {"shed row", pvShdArrayShed, false, 1, ewMLF_SupprModulesLine, GetErrorMessage(eiMLF_NoSupprOfLine), 4.06, 1.02,
       8},
      {"none", pvShdArrayTable, true, 0, ecNone, "", 4.06, 1.02, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TModuleLayout l;
    TMLTable& t = MLEdTable(l, 2, 4, c.kind);
    t.ModLayoutState = mlSetModules;
    // Beside a suppressed column, a module of another column suppressed too: its column is not empty, and the
    // module stays suppressed.
    t.ModuleByLiCol(1, 2)->Suppressed = c.column;
    for (const auto& m : t.Modules)
      if ((c.column ? m->NoModCol : m->NoModLig) == c.no) m->Suppressed = true;
    const tErrorRec rec = t.VerifSuppressed(14);
    EXPECT_EQ(rec.ErrCode, c.code);
    if (c.no > 0) {
      EXPECT_NE(rec.EMessage.find(std::to_string(c.no)), std::string::npos) << rec.EMessage;
    }
    EXPECT_EQ(rec.EAdvice, c.advice);
    EXPECT_NEAR(t.MainWidth, c.wantW, 1e-9);
    EXPECT_NEAR(t.MainHeight, c.wantH, 1e-9);
    ASSERT_EQ(t.Modules.size(), c.modules);
    if (c.modules == 8) {
      for (const auto& m : t.Modules) EXPECT_EQ(m->NoStringPar, m->NoModule);
      continue;
    }
    // Every module left in use kept its string; of the suppressed ones only the module of the other line stays.
    int32_t suppressed = 0;
    std::vector<int32_t> strings;
    for (const auto& m : t.Modules) {
      suppressed += m->Suppressed ? 1 : 0;
      strings.push_back(m->NoStringPar);
    }
    EXPECT_EQ(suppressed, c.column ? 1 : 0);
    const std::vector<int32_t> want = !c.column ? std::vector<int32_t>{1, 2, 3, 4}
                                      : c.no == 4 ? std::vector<int32_t>{1, 2, 3, 5, 6, 7}
                                                  : std::vector<int32_t>{2, 3, 4, 6, 7, 8};
    EXPECT_EQ(strings, want);
    if (c.column) {
      EXPECT_TRUE(t.ModuleByLiCol(1, c.no == 1 ? 1 : 2)->Suppressed);
    }
  }
}

// A polygon table filled from its outline (modules 1.0 x 0.5 m, 0.02 m apart).
TEST(MLTableEdits, PolygonTableFilledFromItsOutline) {
  struct Case {
    const char* name;
    std::vector<TPoint2D> outline;
    double rowPadding;
    TErrorCode code;
    std::vector<int32_t> perRow;  // modules in rows 1, 2, ...
    double firstY;
    double row3X;  // left edge of row 3's first module (-1: no row 3)
  };
  const Case cases[] = {
      // 5.0 x 1.54 m: three rows; the rows shifted 0.5 m each, row 3 begins 1.0 m right of row 1 and its fourth
      // candidate (4.06 to 5.06 m) sticks out by more than 0.02 m.
      {"shifted rows", {{0, 0}, {5, 0}, {5, 1.54}, {0, 1.54}}, 0.5, ecNone, {4, 4, 3}, 0.0, 1.0},
      {"square rows", {{0, 0}, {5, 0}, {5, 1.54}, {0, 1.54}}, 0.0, ecNone, {4, 4, 4}, 0.0, 0.0},
      // The lower-left corner cut at 0.3 m: the first place rises to 0.30 m, and only two rows fit.
      {"cut corner", {{0.3, 0}, {5, 0}, {5, 1.54}, {0, 1.54}, {0, 0.3}}, 0.0, ecNone, {4, 4}, 0.30, -1},
      // Narrower than one module.
      {"too narrow", {{0, 0}, {0.8, 0}, {0.8, 2}, {0, 2}}, 0.0, efMLF_TablePolyTooSmall, {}, 0.0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMLTable t;
    t.FieldObjType = pvShdArrayPoly;
    t.ModLength = 1.0;
    t.ModWidth = 0.5;
    t.ModSpacingX = t.ModSpacingY = 0.02;
    t.RowPadding = c.rowPadding;
    for (const TPoint2D& p : c.outline) t.TableSummits.AddP(p);
    const tErrorRec rec = t.FillModules();
    EXPECT_EQ(rec.ErrCode, c.code);
    std::vector<int32_t> perRow(static_cast<size_t>(t.GetNLigMod()), 0);
    for (const auto& m : t.Modules) ++perRow[static_cast<size_t>(m->NoModLig - 1)];
    EXPECT_EQ(perRow, c.perRow);
    EXPECT_EQ(t.XFillPos, 0);
    if (t.Modules.empty()) continue;
    EXPECT_NEAR(t.Modules[0]->GetOrigY(), c.firstY, 1e-6);
    if (c.row3X >= 0) {
      const TModule* m = t.ModuleByLiCol(3, 1);
      ASSERT_NE(m, nullptr);
      EXPECT_NEAR(m->GetOrigX(), c.row3X, 1e-9);
      EXPECT_NEAR(m->OrigX, c.row3X, 1e-9);
    }
  }
}

TEST(MLTableEdits, ModulesUnderTheMouse) {
  // Two modules side by side without gap: their common edge belongs to the first in the list.
  TMLTable t;
  t.ModLength = 1.0;
  t.ModWidth = 0.5;
  t.ModSpacingX = t.ModSpacingY = 0;
  t.XFillPos = t.YFillPos = 1;
  t.MainWidth = 2;
  t.MainHeight = 0.5;
  (void)t.FillModules();
  EXPECT_EQ(t.GetNoModuleSel(1.0, 0.25, false), 1);
  EXPECT_EQ(t.GetNoModuleSel(1.5, 0.25, false), 2);
  EXPECT_EQ(t.GetNoModuleSel(2.1, 0.25, false), 0);
  t.Modules[1]->Suppressed = true;
  EXPECT_EQ(t.GetNoModuleSel(1.5, 0.25, false), 0);
  EXPECT_EQ(t.GetNoModuleSel(1.5, 0.25, true), 2);

  // A polygon table of rows 3 and 2 modules long (1.0 x 0.5 m, 0.02 m apart): the places beside and above them.
  TMLTable p;
  p.FieldObjType = pvShdArrayPoly;
  p.ModLength = 1.0;
  p.ModWidth = 0.5;
  p.ModSpacingX = p.ModSpacingY = 0.02;
  for (const auto& [r, c] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}}) {
    auto m = std::make_unique<TModule>(&p);
    m->NoModule = static_cast<int32_t>(p.Modules.size()) + 1;
    m->NoModLig = r;
    m->NoModCol = c;
    p.Modules.push_back(std::move(m));
  }
  struct Case {
    double x, y;
    int32_t result, lig, col;
  };
  const Case cases[] = {{1.5, 0.25, 1, 1, 2},  // on module (1, 2)
                        {2.5, 0.75, 2, 2, 3},  // the free place right of row 2
                        {1.5, 1.03, 1, 3, 2},  // just above row 2: a new top row
                        {10, 10, 0, 0, 0}};
  for (const Case& c : cases) {
    int32_t lig = -1, col = -1;
    EXPECT_EQ(p.GetNoModExtSel(c.x, c.y, lig, col), c.result) << c.x << " " << c.y;
    EXPECT_EQ(lig, c.lig) << c.x << " " << c.y;
    EXPECT_EQ(col, c.col) << c.x << " " << c.y;
  }
}

// A suppressed module keeps its string in the file but feeds no input and counts nowhere: a string of ten
// modules with a suppressed eleventh on it is whole and coherent.
TEST(MLTableEdits, SuppressedModulesLeftOutOfTheAttribution) {
  TVCalcul v(std::make_shared<TProjet>(false));
  TSubArray& sa = *v.GetMainArray()->SubArray(1);
  sa.NomFInverter = "Plain.OND";
  sa.PVModule = std::make_unique<TPVModule>();
  sa.PVModule->SetParentObj(&sa);
  sa.Inverter = std::make_unique<TGridInverter>();
  sa.Inverter->SetParentObj(&sa);
  sa.NModSerie = 10;
  sa.NStringCh = 1;
  sa.NInverter = 1;
  sa.NoOrientation = 1;
  TModuleLayout& l = *v.ModuleLayout;
  TMLTable& t = MLEdTable(l, 1, 11);
  for (const auto& m : t.Modules) m->NoStringPar = 1;
  t.Modules[2]->Suppressed = true;
  ASSERT_TRUE(l.DefInvCircuits_FromMainArray().HasNoErrorOrWarning());
  const tErrorRec rec = l.DispatchModulesAttrib();
  EXPECT_TRUE(rec.HasNoErrorOrWarning()) << rec.EMessage;
  EXPECT_EQ(rec.IValue, 0);
  EXPECT_EQ(t.Modules[2]->NoInvCircuitPar, 0);
  EXPECT_EQ(t.Modules[10]->NoInvCircuitPar, 1);
  EXPECT_EQ(t.NModulesDef(), 10);
  EXPECT_EQ(t.NModulesAttr(), 10);
  EXPECT_EQ(l.NModAttributed(0), 10);
  EXPECT_EQ(l.VerifStrAttributed({}, ecNone).ErrCode, ecNone);
  EXPECT_EQ(t.Modules[2]->NoStringPar, 1);
}

}  // namespace
}  // namespace tarvik
