// What runs after a layout is read (the modules' numbering repaired, the tables' sub-arrays and sizes from their
// modules, the quarter turn of the tracker tables of older files), and the checks of the modules against their
// tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "components/converters/grid_inverter.h"
#include "components/iv_shading/pv_module_shd.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/fake_scene.h"
#include "project/modulelayout/module_layout.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

// A variant whose sub-array has a module of 3 diodes in twin halves.
std::unique_ptr<TVCalcul> MLFinVariant() {
  auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  TSubArray& sa = *v->GetMainArray()->SubArray(1);
  sa.PVModule = std::make_unique<TPVModule>();
  sa.PVModule->NDiode = 3;
  sa.PVModule->SubModLayout = slTwinHalfCells;
  sa.PVModule->SetParentObj(&sa);
  sa.NModSerie = 10;
  sa.NStringCh = 1;
  return v;
}

// A table of modules 1.0 x 0.5 m in landscape, 0.02 m apart, with the given lines and columns.
TMLTable& MLFinTable(TModuleLayout& l, int32_t rows, int32_t cols) {
  TMLTable& t = l.AddMLTable(0);
  t.ModLength = 1.0;
  t.ModWidth = 0.5;
  t.ModSpacingX = t.ModSpacingY = 0.02;
  t.MainWidth = cols * 1.02 - 0.02;
  t.MainHeight = rows * 0.52 - 0.02;
  t.FillModules();
  return t;
}

TEST(ModuleLayoutFinalize, ModuleNumberingRepairedOrTableReset) {
  TModuleLayout l;
  TMLTable& bad = MLFinTable(l, 1, 5);
  bad.Comment = "Broken";
  bad.Modules[3]->NoModLig = 0;
  TMLTable& good = MLFinTable(l, 2, 2);
  // Out of order, and two modules at one place.
  std::swap(good.Modules[0], good.Modules[3]);
  good.Modules[2]->NoModLig = 2;
  good.Modules[2]->NoModCol = 2;
  const tErrorRec rec = l.CorrectCorruptedFile();
  EXPECT_EQ(rec.ErrCode, ewMLT_ModuleNoLigColError);
  EXPECT_TRUE(bad.Modules.empty());
  EXPECT_EQ(bad.ModLayoutState, mlDefRect);
  EXPECT_EQ(bad.NLigMod, 0);
  ASSERT_EQ(good.Modules.size(), 3u);
  const int32_t want[3][2] = {{1, 1}, {1, 2}, {2, 2}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(good.Modules[k]->NoModLig, want[k][0]) << k;
    EXPECT_EQ(good.Modules[k]->NoModCol, want[k][1]) << k;
    EXPECT_EQ(good.Modules[k]->NoModule, static_cast<int32_t>(k) + 1);
  }
}

TEST(ModuleLayoutFinalize, TablesTakeTheirSubArrayAndTheirModulesSize) {
  auto v = MLFinVariant();
  TModuleLayout& l = *v->ModuleLayout;
  EXPECT_EQ(l.UpdateMLTablesFromSubArrays().ErrCode, efMLF_NoMLTableDefined);
  TMLTable& t = MLFinTable(l, 4, 10);
  t.NoSubArrayPar = 0;
  // As read from a file without a scene: the modules have no outline.
  for (const auto& m : t.Modules) m->Sommets.FreeAll();
  ASSERT_TRUE(l.UpdateMLTablesFromSubArrays().HasNoErrorOrWarning());
  EXPECT_EQ(t.NoSubArrayPar, v->GetMainArray()->SubArray(1)->SubArrayID);
  EXPECT_EQ(t.NDiodes, 3);
  EXPECT_EQ(t.NSubModules(), 6);
  // Module 12 (row 2, column 2) laid again one module and one gap from the grid's origin, 1.0 x 0.5 m.
  const TPoly2D& r = t.Module(12)->Sommets;
  ASSERT_EQ(r.Count(), 4);
  EXPECT_NEAR(r.P(1)->X, t.XModOrig + 1.02, 1e-9);
  EXPECT_NEAR(r.P(1)->Y, t.YModOrig + 0.52, 1e-9);
  EXPECT_NEAR(r.P(3)->X, t.XModOrig + 2.02, 1e-9);
  EXPECT_NEAR(r.P(3)->Y, t.YModOrig + 1.02, 1e-9);
  // 10 modules 1.0 m wide with 0.02 m between them: 10.18 m. A table 0.01 m short takes it; one 0.32 m longer
  // is reported and kept; a table not just read is left alone.
  struct Case {
    double width;
    bool read;
    double expected;
    bool warned;
  };
  for (const Case c : {Case{10.17, true, 10.18, false}, Case{10.5, true, 10.5, true}, Case{10.17, false, 10.17, false}}) {
    SCOPED_TRACE(c.width);
    t.MainWidth = c.width;
    t.Calcul = c.read ? t.Calcul | (1u << 15) : t.Calcul & ~(1u << 15);
    const tErrorRec r = l.UpdateMLTablesInitialSizes();
    EXPECT_NEAR(t.MainWidth, c.expected, 1e-9);
    EXPECT_EQ(r.ErrCode == ewGEN_Warn, c.warned) << r.EMessage;
    EXPECT_EQ((t.Calcul >> 15) & 1u, 0u);
  }
}

// Two sub-arrays of modules 1.0 x 0.5 m on an inverter each: "A" of two strings of 5 (global strings 1 and 2) on a
// table of 2 x 5 modules, "B" of one string of 5 (global string 3) on a table of 1 x 5, every module attributed.
struct TMLEditFixture {
  TMLEditFixture() : v(std::make_unique<TVCalcul>(std::make_shared<TProjet>(false))) {
    TMainArray& a = *v->GetMainArray();
    auto make = [](TSubArray& sa, int32_t nStr) {
      sa.PVModule = std::make_unique<TPVModule>();
      sa.PVModule->LongApp = 1.0;
      sa.PVModule->LargApp = 0.5;
      sa.PVModule->SetParentObj(&sa);
      sa.Inverter = std::make_unique<TGridInverter>();
      sa.Inverter->SetParentObj(&sa);
      sa.NomFInverter = "Inv.OND";
      sa.NModSerie = 5;
      sa.NStringCh = nStr;
      sa.NInverter = 1;
      sa.NoOrientation = 1;
    };
    make(*a.SubArray(1), 2);
    a.SubArray(1)->Comment = "A";
    auto b = std::make_unique<TSubArray>(&a);
    make(*b, 1);
    b->Comment = "B";
    a.AddSubArray(std::move(b));
    TModuleLayout& l = *v->ModuleLayout;
    TMLTable& ta = MLFinTable(l, 2, 5);
    ta.NoSubArrayPar = a.SubArray(1)->SubArrayID;
    for (size_t k = 0; k < 10; ++k) ta.Modules[k]->NoStringPar = k < 5 ? 1 : 2;
    TMLTable& tb = MLFinTable(l, 1, 5);
    tb.NoSubArrayPar = a.SubArray(2)->SubArrayID;
    for (const auto& m : tb.Modules) m->NoStringPar = 3;
    EXPECT_TRUE(l.UpdateMLTablesFromSubArrays().HasNoErrorOrWarning());
    EXPECT_TRUE(l.DefInvCircuits_FromMainArray().HasNoErrorOrWarning());
    EXPECT_EQ(l.NModAttributed(0), 15);
    before.CopyInstTyped(a);
    l.SetObjectSaved();
  }
  std::vector<int32_t> Strings(int32_t aNoTable) const {
    std::vector<int32_t> r;
    for (const auto& m : v->ModuleLayout->MLTable(aNoTable)->Modules) r.push_back(m->NoStringPar);
    return r;
  }
  std::unique_ptr<TVCalcul> v;
  TMainArray before;
};

std::vector<int32_t> MLRepeat(std::initializer_list<std::pair<int32_t, int32_t>> aRuns) {
  std::vector<int32_t> r;
  for (const auto& [value, n] : aRuns) r.insert(r.end(), static_cast<size_t>(n), value);
  return r;
}

TEST(ModuleLayoutFinalize, AnArrayEditDropsTheModulesItInvalidatesAndRenumbersTheStrings) {
  struct TCase {
    const char* edit;
    std::function<void(TMainArray&)> apply;
    int32_t removed;  // modules
    std::vector<int32_t> stringsA, stringsB;  // empty: the table holds no module
    bool edited;
  };
  const TCase cases[] = {
      {"nothing", [](TMainArray&) {}, 0, MLRepeat({{1, 5}, {2, 5}}), MLRepeat({{3, 5}}), false},
      {"comment", [](TMainArray& a) { a.SubArray(1)->Comment = "A roof"; }, 0, MLRepeat({{1, 5}, {2, 5}}),
       MLRepeat({{3, 5}}), false},
      // A 1.02 m long module no longer fits the places of 1.0 m; 1.005 m does, within the centimetre.
      {"module 2 cm longer", [](TMainArray& a) { a.SubArray(1)->PVModule->LongApp = 1.02; }, 10, {},
       MLRepeat({{3, 5}}), true},
      {"module 5 mm longer", [](TMainArray& a) { a.SubArray(1)->PVModule->LongApp = 1.005; }, 0,
       MLRepeat({{1, 5}, {2, 5}}), MLRepeat({{3, 5}}), false},
      {"module 2 cm wider", [](TMainArray& a) { a.SubArray(1)->PVModule->LargApp = 0.52; }, 10, {},
       MLRepeat({{3, 5}}), true},
      {"module removed", [](TMainArray& a) { a.SubArray(1)->PVModule.reset(); }, 10, {}, MLRepeat({{3, 5}}), true},
      // A circuit's sub-array gone: every string attribution goes with it.
      {"A deleted", [](TMainArray& a) { a.DeleteSubArray(1); }, 10, {}, MLRepeat({{0, 5}}), true},
      {"B deleted", [](TMainArray& a) { a.DeleteSubArray(2); }, 5, MLRepeat({{0, 10}}), {}, true},
      // Another string count, another string length, optimizers in the strings: the strings are not those the
      // modules were attributed to.
      {"A one string less", [](TMainArray& a) { a.SubArray(1)->NStringCh = 1; }, 0, MLRepeat({{0, 10}}),
       MLRepeat({{0, 5}}), true},
      {"4 in series", [](TMainArray& a) { a.SubArray(1)->NModSerie = 4; }, 0, MLRepeat({{0, 10}}),
       MLRepeat({{0, 5}}), true},
      {"optimizers",
       [](TMainArray& a) {
         a.SubArray(2)->SetCalculBit(sa_bits::kOptimizer, true);
         a.SubArray(2)->OptimizerType = opTigo;
         a.SubArray(2)->NOptSerie = 5;
       },
       0, MLRepeat({{0, 10}}), MLRepeat({{0, 5}}), true},
      // "B" first: its string is 1, "A"'s become 2 and 3; no module loses its string.
      {"B moved up", [](TMainArray& a) { a.ChangeOrder(2, 1); }, 0, MLRepeat({{2, 5}, {3, 5}}),
       MLRepeat({{1, 5}}), true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.edit);
    TMLEditFixture f;
    c.apply(*f.v->GetMainArray());
    TModuleLayout& l = *f.v->ModuleLayout;
    const auto modules = [&l] {
      size_t n = 0;
      for (int32_t t = 1; t <= l.NMLTables(); ++t) n += l.MLTable(t)->Modules.size();
      return static_cast<int32_t>(n);
    };
    const int32_t before = modules();
    f.v->GetMainArray()->UpdateModuleLayout(f.before);
    EXPECT_EQ(before - modules(), c.removed);
    EXPECT_EQ(f.Strings(1), c.stringsA);
    EXPECT_EQ(f.Strings(2), c.stringsB);
    EXPECT_EQ(l.NeedsSaving(), c.edited);
    // Every module left with a string is placed at the circuit of that string.
    for (int32_t t = 1; t <= 2; ++t)
      for (const auto& m : l.MLTable(t)->Modules) {
        if (m->NoStringPar <= 0) continue;
        EXPECT_NE(m->NoInvCircuitPar, 0) << "table " << t << ", string " << m->NoStringPar;
      }
  }
  // The emptied table takes the new module's size and keeps its rectangle.
  TMLEditFixture f;
  f.v->GetMainArray()->SubArray(1)->PVModule->LongApp = 1.02;
  f.v->GetMainArray()->UpdateModuleLayout(f.before);
  const TMLTable& t = *f.v->ModuleLayout->MLTable(1);
  EXPECT_NEAR(t.ModLength, 1.02, 1e-12);
  EXPECT_NEAR(t.MainWidth, 5.08, 1e-9);  // 5 places of 1.0 m, 0.02 m apart
  EXPECT_LT(t.ModLayoutState, mlSetModules);
}

// A layout whose strings are all attributed, saved, read into another session and finalised there, then saved
// again: the same text. The reading derived the circuits and raised the state it had read ("strings defined") to
// "inverters defined", and the tables' flags of what the reading found, or of a refresh by the scene, were written
// back with them.
TEST(ModuleLayoutFinalize, ALayoutReadAndFinalisedIsSavedAsItWasRead) {
  const auto text = [](TModuleLayout& aLayout) {
    auto out = TDOSStr::FromString("", dosCreate);
    aLayout.Write(*out);
    return out->Text();
  };
  TMLEditFixture saved;
  TModuleLayout& l = *saved.v->ModuleLayout;
  // As the layout editor leaves it (its OK brings a derived state back to "strings defined").
  ASSERT_GE(l.GetModLayoutGlobState(true), mlDefStrings);
  l.ModLayoutGlobState = mlDefStrings;
  l.MLTable(1)->Calcul |= 1u << 1;
  const std::string first = text(l);
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    TMLEditFixture reopened;
    reopened.v->Systeme->SystemType = stGrid;
    TModuleLayout& r = *reopened.v->ModuleLayout;
    auto in = TDOSStr::FromString(first);
    ASSERT_TRUE(r.Read(*in).HasNoFatalError());
    ASSERT_EQ(r.NMLTables(), 2);
    EXPECT_TRUE(r.Read_Finalize(nullptr).HasNoErrorOrWarning());
    EXPECT_EQ(r.NModAttributed(0), 15);
    EXPECT_EQ(text(r), first);
  }
}

// Filled anew on the turned grid, or, without the module's size, turned where they are: the same strings either way.
TEST(ModuleLayoutFinalize, OlderTrackerTablesTurnByAQuarter) {
  struct Case {
    const char* name;
    bool older, sized;
  };
  for (const Case& k : {Case{"6.8.0", true, true}, Case{"7.0.2", false, true}, Case{"6.8.0 unsized", true, false}}) {
    SCOPED_TRACE(k.name);
    const bool older = k.older, sized = k.sized;
    auto v = MLFinVariant();
    ASSERT_NE(v->GetPlanCapteurs(), nullptr);
    v->GetPlanCapteurs()->FieldType = ftTrackHorizNSAxis;
    TModuleLayout& l = *v->ModuleLayout;
    l.SetVersion(older ? TVersion{6, 8, 0} : TVersion{7, 0, 2});
    TMLTable& t = MLFinTable(l, 2, 3);
    t.XFillPos = 1, t.YFillPos = 3;
    // Module (line, column) carries string 10 x line + column.
    for (const auto& m : t.Modules) m->NoStringPar = 10 * m->NoModLig + m->NoModCol;
    if (!sized) t.ModLength = t.ModWidth = 0;
    l.InvertTrackersModOrient();
    if (!older) {
      EXPECT_EQ(t.NLigMod, 2);
      EXPECT_EQ(t.ModuleInUseAt(1, 1)->NoStringPar, 11);
      continue;
    }
    EXPECT_EQ(t.ModOrient, moPortrait);
    EXPECT_EQ(t.NLigMod, 3);
    EXPECT_EQ(t.NColMod, 2);
    EXPECT_EQ(t.XFillPos, 3);
    ASSERT_EQ(t.Modules.size(), 6u);
    // New line r, column c: the old line 2 - c + 1, column r.
    for (int32_t r = 1; r <= 3; ++r)
      for (int32_t c = 1; c <= 2; ++c) {
        const TModule* m = t.ModuleInUseAt(r, c);
        ASSERT_NE(m, nullptr) << r << "," << c;
        EXPECT_EQ(m->NoStringPar, 10 * (2 - c + 1) + r) << r << "," << c;
      }
    EXPECT_EQ(t.ModuleInUseAt(1, 1)->NoStringPar, 21);
    for (size_t k = 0; k < t.Modules.size(); ++k) EXPECT_EQ(t.Modules[k]->NoModule, static_cast<int32_t>(k) + 1);
  }
}

TEST(ModuleLayoutFinalize, EditorCopyOfTheFillingParameters) {
  TModuleLayout l;
  TMLTable& t = MLFinTable(l, 1, 2);
  t.ModOrient = moPortrait;
  t.XFillPos = 3;
  t.ModSpacingY = 0.05;
  l.StoreDlgFromTable(1);
  EXPECT_EQ(l.NoMLTableSel, 1);
  t.ModOrient = moLandScape;
  t.XFillPos = 1;
  t.ModSpacingY = 0.02;
  l.RestoreTableFromDlg(1);
  EXPECT_EQ(t.ModOrient, moPortrait);
  EXPECT_EQ(t.XFillPos, 3);
  EXPECT_DOUBLE_EQ(t.ModSpacingY, 0.05);
}

TEST(ModuleLayoutChecks, ModulesAgainstTheirTable) {
  auto v = MLFinVariant();
  TModuleLayout& l = *v->ModuleLayout;
  TMLTable& t = MLFinTable(l, 2, 10);
  t.NoSubArrayPar = v->GetMainArray()->SubArray(1)->SubArrayID;
  t.ModLayoutState = mlSetModules;
  t.Comment = "Row";
  // The modules span 10.18 m; the margin is 0.02 m with spacings of 0.02 m.
  struct Case {
    const char* name;
    double width;
    TErrorCode code;
  };
  for (const Case c : {Case{"modules 0.03 m beyond", 10.15, efMLF_ModulesOutsideArea},
                       Case{"modules 0.015 m beyond", 10.165, ecNone},
                       Case{"table 0.05 m larger", 10.23, efMLF_3DTableGTModules},
                       Case{"table narrower than a module", 0.9, efMLF_TableSizesLTModule}}) {
    SCOPED_TRACE(c.name);
    t.MainWidth = c.width;
    EXPECT_EQ(t.VerifModulesMatchMLTable().ErrCode, c.code);
  }
  t.MainWidth = 10.15;
  const tErrorRec all = l.VerifModulesMatchMLTables();
  EXPECT_EQ(all.ErrCode, efMLF_ModulesOutsideArea);
  EXPECT_EQ(all.EContext, "Row");
  // Before the modules are set the extent is not checked; without a PV module nothing else is.
  t.ModLayoutState = mlDefRect;
  EXPECT_EQ(t.VerifModulesMatchMLTable().ErrCode, ecNone);
  t.NoSubArrayPar = 99;
  EXPECT_EQ(t.VerifModulesMatchMLTable().ErrCode, efMLF_PVModuleNotDef);
  EXPECT_TRUE(l.CheckPVModuleSizes().HasNoErrorOrWarning());
  t.ModWidth = 0;
  EXPECT_EQ(l.CheckPVModuleSizes().ErrCode, efMLT_PVModuleSizeNotDef);
}

// The shoelace area and the extent of an outline.
double MLFinArea(const TPoly2D& p) {
  double a = 0;
  const auto& v = p.Points();
  for (size_t i = 0; i < v.size(); ++i) {
    const TPoint2D& q = v[(i + 1) % v.size()];
    a += v[i].X * q.Y - q.X * v[i].Y;
  }
  return std::fabs(a) / 2;
}

// Outlines of modules 1.0 x 0.5 m, 0.02 m apart, by hand: 2 x 2 modules give one rectangle over them and their
// gaps, 2.02 x 1.02 m; without the top-right module an L of 2.02 x 0.5 + 1.0 x 0.52 = 1.53 m2 (the corner gap
// left out); a module with no neighbour among the eight around it leaves the table. Two groups of 2 x 2 modules
// two columns apart keep one outline over both (2 x 2.02 x 1.02 m2, joined by a bridge without area: 4 + 4 + 2
// vertices); 3 x 3 modules without the middle one keep the hole: the middle place with the gaps around it that no
// neighbour covers, from (1.0, 0.5) to (2.04, 1.04), out of 3.04 x 1.54 m. Every module's middle lies inside the
// outline, the places without module named here outside.
TEST(ModuleLayoutChecks, OutlineOfAPolygonTable) {
  struct Case {
    const char* name;
    int32_t rows, cols;
    std::vector<std::pair<int32_t, int32_t>> removed;
    int vertices;
    double area, width, height;
    size_t modules;
    std::vector<std::pair<double, double>> outside;
  };
  const Case cases[] = {
      {"2 x 2", 2, 2, {}, 4, 2.02 * 1.02, 2.02, 1.02, 4, {}},
      {"top right missing", 2, 2, {{2, 2}}, 6, 1.53, 2.02, 1.02, 3, {{1.52, 0.77}}},
      {"isolated corner module", 3, 3, {{2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {1, 3}}, 4, 2.02 * 0.5, 2.02, 0.5, 2,
       {{0.5, 0.77}, {2.54, 0.25}}},
      {"two groups apart", 2, 6, {{1, 3}, {1, 4}, {2, 3}, {2, 4}}, 10, 2 * 2.02 * 1.02, 6.1, 1.02, 8,
       {{2.54, 0.25}, {3.56, 0.77}}},
      {"ring", 3, 3, {{2, 2}}, 10, 3.04 * 1.54 - 1.04 * 0.54, 3.04, 1.54, 8, {{1.52, 0.77}, {1.01, 0.51}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TModuleLayout l;
    TMLTable& t = MLFinTable(l, c.rows, c.cols);
    for (const auto& [r, col] : c.removed) {
      for (size_t k = 0; k < t.Modules.size(); ++k)
        if (t.Modules[k]->NoModLig == r && t.Modules[k]->NoModCol == col) t.DeleteModule(static_cast<int32_t>(k) + 1);
    }
    ASSERT_TRUE(t.BuildPolyEnvelope().IsEmpty());
    EXPECT_EQ(t.Modules.size(), c.modules);
    EXPECT_EQ(t.TableSummits.Count(), c.vertices);
    EXPECT_NEAR(MLFinArea(t.TableSummits), c.area, 1e-6);
    double xMax = 0, yMax = 0;
    for (const TPoint2D& p : t.TableSummits.Points()) xMax = std::max(xMax, p.X), yMax = std::max(yMax, p.Y);
    EXPECT_NEAR(xMax, c.width, 1e-6);
    EXPECT_NEAR(yMax, c.height, 1e-6);
    EXPECT_TRUE(t.IsPolyEnvelopeMatching(0.04));
    for (const auto& m : t.Modules)
      EXPECT_TRUE(t.TableSummits.ContainsPoint({m->GetOrigX() + 0.5, m->GetOrigY() + 0.25}, 0)) << m->NoModule;
    for (const auto& [x, y] : c.outside) EXPECT_FALSE(t.TableSummits.ContainsPoint({x, y}, 0)) << x << "," << y;
  }
  // A suppressed neighbour keeps its module in the table: neither is isolated.
  TModuleLayout l;
  TMLTable& t = MLFinTable(l, 1, 2);
  t.Modules[1]->Suppressed = true;
  ASSERT_TRUE(t.BuildPolyEnvelope().IsEmpty());
  EXPECT_EQ(t.Modules.size(), 2u);
}

// A polygon table's last check: its outline against its modules. A vertex 0.2 m from every module corner fails at
// 0.1 m and passes at 0.3 m; the check takes 0.04 m.
TEST(ModuleLayoutChecks, PolygonOutlineAgainstItsModules) {
  auto v = MLFinVariant();
  TModuleLayout& l = *v->ModuleLayout;
  TMLTable& t = MLFinTable(l, 2, 2);
  t.NoSubArrayPar = v->GetMainArray()->SubArray(1)->SubArrayID;
  t.FieldObjType = pvShdArrayPoly;
  t.ModLayoutState = mlSetModules;
  t.Comment = "Roof";
  ASSERT_TRUE(t.BuildPolyEnvelope().IsEmpty());
  EXPECT_EQ(t.VerifModulesMatchMLTable().ErrCode, ecNone);
  t.TableSummits.AddXY(2.22, 1.02);
  EXPECT_FALSE(t.IsPolyEnvelopeMatching(0.1));
  EXPECT_TRUE(t.IsPolyEnvelopeMatching(0.3));
  const tErrorRec far = t.VerifModulesMatchMLTable();
  EXPECT_EQ(far.ErrCode, efMLF_PolyEnvelopeNotMatch);
  EXPECT_NE(far.EMessage.find("Roof"), std::string::npos);
  // Before the modules are set the outline is not checked; an outline without modules is too small a table.
  t.ModLayoutState = mlDefRect;
  EXPECT_EQ(t.VerifModulesMatchMLTable().ErrCode, ecNone);
  t.ModLayoutState = mlSetModules;
  t.Modules.clear();
  EXPECT_EQ(t.VerifModulesMatchMLTable().ErrCode, efMLF_TablePolyTooSmall);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// A copy of the layout keeps its inverter inputs, their places holding the copy's own modules: a copied variant
// (a dialog's working copy, a saved copy) keeps its string attribution.
TEST(ModuleLayoutCopy, TheCircuitsAreCopiedOntoTheCopysModules) {
  TMLEditFixture f;
  const TModuleLayout& l = *f.v->ModuleLayout;
  TModuleLayout copy;
  copy.CopyInst(l);
  ASSERT_EQ(copy.InvCircuits.size(), l.InvCircuits.size());
  ASSERT_FALSE(copy.InvCircuits.empty());
  EXPECT_EQ(copy.InvCircuits[0]->NModAttributed(), l.InvCircuits[0]->NModAttributed());
  EXPECT_EQ(copy.InvCircuits[0]->NoSubArrayPar, l.InvCircuits[0]->NoSubArrayPar);
  const TModule& own = *copy.MLTable(1)->Modules[0];
  const TModule& original = *l.MLTable(1)->Modules[0];
  EXPECT_TRUE(copy.InvCircuits[0]->HoldsModule(own, own.NoStringPar));
  EXPECT_FALSE(copy.InvCircuits[0]->HoldsModule(original, original.NoStringPar));
}

// A table's copy with or without its modules, the settings the editor shares, and the table's look-ups: its
// module, the strings' module counts and the places of suppressed modules.
TEST(ModuleLayoutCopy, ATableCopiesItsModulesOnlyWhenAsked) {
  TMLEditFixture f;
  TModuleLayout& l = *f.v->ModuleLayout;
  TMLTable& a = *l.MLTable(1);
  TMLTable& b = *l.MLTable(2);
  a.Shades.push_back(TPoly2D());
  a.NoModuleSel = 3;
  a.Modules[1]->Suppressed = true;
  EXPECT_EQ(a.ModuleByLiCol(1, 2), a.Modules[1].get());  // suppressed ones are found
  EXPECT_EQ(a.ModuleInUseAt(1, 2), nullptr);
  EXPECT_EQ(a.HasNStrings(1), 5);  // the suppressed module counts
  EXPECT_EQ(a.HasNStrings(3), 0);

  TMLTable keep(&l, 9, 0);
  (void)keep.CreateModule(1, 1);
  keep.CopyInst(a, false);
  EXPECT_EQ(keep.NoMLTable, a.NoMLTable);
  EXPECT_EQ(keep.NColMod, 5);
  EXPECT_EQ(keep.Shades.size(), 1u);
  EXPECT_EQ(keep.NoModuleSel, 0);
  ASSERT_EQ(keep.Modules.size(), 1u);  // its own module stays
  EXPECT_EQ(keep.Modules[0]->Table, &keep);
  TMLTable whole(&l, 9, 0);
  whole.CopyInst(a, true);
  EXPECT_EQ(whole.Modules.size(), a.Modules.size());
  EXPECT_EQ(whole.Modules[0]->Table, &whole);

  TMLTable shared(&l, 9, 0);
  shared.NoSubArrayPar = 77;
  b.MainWidth = 12.5;
  b.ModSpacingX = 0.05;
  b.XFillPos = 3;
  b.NLigMod = 4;
  shared.CopyTableDlg(&b);
  EXPECT_EQ(shared.MainWidth, 12.5);
  EXPECT_EQ(shared.ModSpacingX, 0.05);
  EXPECT_EQ(shared.XFillPos, 3);
  EXPECT_EQ(shared.NLigMod, 0);         // not an editor setting
  EXPECT_EQ(shared.NoSubArrayPar, 77);  // nor the sub-array
  shared.CopyTableDlg(nullptr);
  EXPECT_EQ(shared.MainWidth, 12.5);

  // The table's module: its sub-array's, else that of sub-array 1 of the array.
  const TMainArray& arr = *f.v->GetMainArray();
  EXPECT_EQ(b.PVModule(), arr.SubArray(2)->PVModule.get());
  shared.NoSubArrayPar = 0;
  EXPECT_EQ(shared.PVModule(), arr.SubArray(1)->PVModule.get());
  EXPECT_EQ(shared.Field3DParent(), nullptr);  // no scene field
  // The array and the scene are the layout's.
  EXPECT_EQ(shared.MainArray(), f.v->GetMainArray());
  f.v->ShdScene = std::make_unique<TFakeScene>();
  ASSERT_NE(shared.ShdScene(), nullptr);
  EXPECT_EQ(shared.ShdScene(), f.v->Scene());
  // A layout of no variant: no array, no scene; the table's module is then the layout's outside model.
  TModuleLayout alone;
  TMLTable& lone = alone.AddMLTable(0);
  EXPECT_EQ(lone.MainArray(), nullptr);
  EXPECT_EQ(lone.ShdScene(), nullptr);
  EXPECT_EQ(lone.PVModule(), nullptr);
  TPVModuleShd ext;
  alone.PVModuleExt = &ext;
  EXPECT_EQ(lone.PVModule(), &ext);

  l.NoMLTableSel = 2;
  EXPECT_TRUE(b.isMainSelected());
  EXPECT_FALSE(a.isMainSelected());
  a.ModLayoutState = mlDefStrings;
  EXPECT_EQ(a.MinModLayoutState(mlBegStrings), mlBegStrings);
  EXPECT_EQ(a.MaxModLayoutState(mlSetModManual), mlDefStrings);
  EXPECT_EQ(a.ModLayoutState, mlDefStrings);
  EXPECT_FALSE(a.isPolyModifiedIn3D());
  a.Calcul |= 1u << TMLTable::kBitPolyModifiedIn3D;
  EXPECT_TRUE(a.isPolyModifiedIn3D());
}

// A polygon table filled by hand (modules 1 x 0.5 m, 0.02 m apart): a point on the grid gives its row and column;
// a point left of the grid starts the grid again at column 1 (the others a column on), the table grown by one
// pitch to hold them; a point
// on a module (suppressed or not) or on a table of another kind gives none.
TEST(ModuleLayoutFinalize, ModuleCreatedAtAPointOfAPolygonTable) {
  TModuleLayout l;
  TMLTable& t = MLFinTable(l, 2, 2);
  EXPECT_EQ(t.CreateModule(2.5, 0.2), nullptr);  // not a polygon table
  t.FieldObjType = pvShdArrayPoly;
  t.Modules[3]->Suppressed = true;
  EXPECT_EQ(t.CreateModule(1.5, 0.8), nullptr);  // on the suppressed module at row 2, column 2
  TModule* m = t.CreateModule(2.5, 0.8);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->NoModLig, 2);
  EXPECT_EQ(m->NoModCol, 3);
  EXPECT_EQ(t.Modules.back().get(), m);
  EXPECT_EQ(m->NoModule, 5);
  EXPECT_EQ(t.NoColMax(2), 3);
  EXPECT_EQ(t.NoColMax(0), 3);
  EXPECT_EQ(t.NoColMin(2), 1);
  EXPECT_EQ(t.NoLigMax(), 2);
  // Its rectangle stands at its grid place: 1 x 0.5 m, two pitches of 1.02 m and one of 0.52 m from the grid's
  // origin.
  ASSERT_EQ(m->Sommets.Count(), 4);
  EXPECT_NEAR(m->Sommets.GetXMin(), t.XModOrig + 2.04, 1e-9);
  EXPECT_NEAR(m->Sommets.GetYMin(), t.YModOrig + 0.52, 1e-9);
  EXPECT_NEAR(m->Sommets.GetXMax(), t.XModOrig + 3.04, 1e-9);
  EXPECT_NEAR(m->Sommets.GetYMax(), t.YModOrig + 1.02, 1e-9);
  const double width = t.MainWidth;
  m = t.CreateModule(-0.5, 0.2);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->NoModCol, 1);
  EXPECT_EQ(m->NoModLig, 1);
  EXPECT_EQ(t.ModuleByLiCol(1, 2)->NoModCol, 2);
  EXPECT_EQ(t.Modules.size(), 6u);
  EXPECT_NEAR(t.XModOrig, 0.0, 1e-9);
  EXPECT_NEAR(t.MainWidth, width + 1.02, 1e-9);
  // The suppressed module moved on to column 3 with its row: found, unless suppressed ones are left out.
  EXPECT_EQ(t.ModuleByLigCol(2, 3, true), nullptr);
  ASSERT_NE(t.ModuleByLigCol(2, 3, false), nullptr);
  EXPECT_TRUE(t.ModuleByLigCol(2, 3, false)->Suppressed);
  EXPECT_EQ(t.ModuleByLigCol(2, 4, true)->NoModule, 6);
  // Made left of the grid, its rectangle is at column 1 once the others have moved on.
  ASSERT_EQ(m->Sommets.Count(), 4);
  EXPECT_NEAR(m->Sommets.GetXMin(), t.XModOrig, 1e-9);
  EXPECT_NEAR(m->Sommets.GetYMin(), t.YModOrig, 1e-9);
}

// Strings of a table's modules in use: the smallest in 1..999, the largest; 0 when none.
TEST(ModuleLayoutFinalize, SmallestAndLargestStringsOfATable) {
  TModuleLayout l;
  TMLTable& t = MLFinTable(l, 1, 3);
  EXPECT_EQ(t.NoStringMin(), 0);
  EXPECT_EQ(t.NoStringMax(), 0);
  t.Modules[0]->NoStringPar = 1000;
  EXPECT_EQ(t.NoStringMin(), 0);
  EXPECT_EQ(t.NoStringMax(), 1000);
  t.Modules[1]->NoStringPar = 4;
  t.Modules[2]->NoStringPar = 2;
  t.Modules[2]->Suppressed = true;
  EXPECT_EQ(t.NoStringMin(), 4);
  EXPECT_EQ(t.ModuleByLigCol(1, 3, true), nullptr);
}

}  // namespace
}  // namespace tarvik
