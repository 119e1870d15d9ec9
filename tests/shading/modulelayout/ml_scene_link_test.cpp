// The module layout on the near-shading scene: tables from two rows of sheds, the front row's shadow on the back
// row brought onto its table and modules against the sheds' closed form, the tidying of shade polygons on the
// table's edges, the scene's layout mode through its file, and a variant's layout on its scene's rows (strings
// attributed, the checks, stored and compared with its variant).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/environment/app_version.h"
#include "base/objects/commercial.h"
#include "common/test_paths.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_check_source.h"
#include "project/variant_checks/variant_checks.h"
#include "shading/fields/poly_field.h"
#include "shading/fields/shed_field.h"
#include "shading/modulelayout/ml_day_animation.h"
#include "shading/modulelayout/ml_module_3d.h"
#include "shading/modulelayout/ml_scene_link.h"
#include "shading/scene/shading_factor_result.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_log_capture.h"
#include "site/geo_site.h"
#include "util/core/error_messages.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "ml_test_variant.h"

namespace tarvik {
namespace {

constexpr double kMLLinkDeg = 0.01745329;

// Two rows of 30.4 m x 2 m tilted 25 deg toward the equator, pitch 5 m, modules 2.008 x 1.002 m in landscape
// with 2 cm gaps: 15 modules on a row.
void MLLinkRows(TShdScene& bScene, double aRowHeight = 2.0) {
  auto rows = std::make_unique<TShdShedField>();
  rows->Comment = "Rows";
  rows->NTablesInArray = 2;
  rows->LongShed = 30.4;
  rows->LargShed = aRowHeight;
  rows->Cadre = {0.0, 0.0, 0.0, 0.0};
  rows->DInclin = 25 * kMLLinkDeg;
  rows->DAzimut = 0.0;
  rows->PitchNS = 5.0;
  rows->ModSpacingX = rows->ModSpacingY = 0.02;
  rows->ModuleOrient = moLandScape;
  rows->ConstruitObjet3D();
  bScene.AddObject(std::move(rows));
  bScene.FindOrientInFields(true);
}

void MLLinkModules(TModuleLayout& bLayout) {
  for (int32_t i = 1; i <= bLayout.NMLTables(); ++i) {
    TMLTable& t = *bLayout.MLTable(i);
    t.ModLength = 2.008;
    t.ModWidth = 1.002;
    t.NDiodes = 3;
    t.SubModLayout = slInLength;
    t.FillModules();
  }
}

TEST(MLSceneLink, TablesFromTheRowsOfSheds) {
  TShdScene scene;
  MLLinkRows(scene);
  TModuleLayout l;
  TMLShdSceneLink link(scene);
  // No variant: no sub-array gives the modules, which the test sets itself.
  const tErrorRec rec = link.UpDateMLTablesFromShdScene(l, "test");
  EXPECT_EQ(rec.ErrCode, ewMLF_SubArrayNotDef);
  ASSERT_EQ(l.NMLTables(), 2);
  for (int32_t i = 1; i <= 2; ++i) {
    const TMLTable& t = *l.MLTable(i);
    EXPECT_EQ(t.NoShed3D, i);
    EXPECT_EQ(t.NSheds3D, 2);
    EXPECT_EQ(t.FieldObjType, pvShdArrayShed);
    EXPECT_DOUBLE_EQ(t.MainWidth, 30.4);
    EXPECT_DOUBLE_EQ(t.MainHeight, 2.0);
    EXPECT_EQ(t.NoOrient3D, 1);
    EXPECT_EQ(t.XFillPos, 1);
    EXPECT_EQ(t.Comment, "Rows, " + T("Shed") + "#" + std::to_string(i));
  }
  EXPECT_EQ(l.SubFieldsOrigin, so3DShadings);
  MLLinkModules(l);
  EXPECT_EQ(l.MLTable(1)->Modules.size(), 15u);
  // Refreshed again: the same tables, the modules' strings kept.
  l.MLTable(2)->Modules[3]->NoStringPar = 2;
  (void)link.UpDateMLTablesFromShdScene(l, "test");
  ASSERT_EQ(l.NMLTables(), 2);
  EXPECT_EQ(l.MLTable(2)->ModuleByLiCol(1, 4)->NoStringPar, 2);
}

TEST(MLSceneLink, FrontRowShadowOnTheBackRow) {
  TShdScene scene;
  MLLinkRows(scene);
  TModuleLayout l;
  TMLShdSceneLink link(scene);
  (void)link.UpDateMLTablesFromShdScene(l, "test");
  MLLinkModules(l);
  // Sun 10 deg high, facing the rows: the back row loses 1 - P sin(a) / (W sin(a + b)) = 0.2431 of its width,
  // 0.486 m up from its lower edge, along its whole length.
  (void)SetShadesToModulesGlob(l, scene, 10 * kMLLinkDeg, 0.0);
  int shadedTables = 0;
  for (int32_t i = 1; i <= 2; ++i) {
    const TMLTable& t = *l.MLTable(i);
    if (t.Shades.empty()) continue;
    ++shadedTables;
    ASSERT_EQ(t.Shades.size(), 1u);
    const TPoly2D& s = t.Shades[0];
    EXPECT_NEAR(s.GetYMax(), 2 * (1 - 5 * std::sin(10 * kMLLinkDeg) / (2 * std::sin(35 * kMLLinkDeg))), 2e-3);
    // Pushed 1 mm beyond the three edges the shadow runs along.
    EXPECT_NEAR(s.GetYMin(), -0.001, 1e-6);
    EXPECT_NEAR(s.GetXMin(), -0.001, 1e-6);
    EXPECT_NEAR(s.GetXMax(), 30.401, 1e-5);
    // Every module: its bottom third (4 corners) shaded, its middle third by its lower corners only.
    for (const auto& m : t.Modules) {
      EXPECT_EQ(m->NCornerShaded(1), 4) << m->NoModule;
      EXPECT_EQ(m->NCornerShaded(2), 2) << m->NoModule;
      EXPECT_EQ(m->NCornerShaded(3), 0) << m->NoModule;
    }
    EXPECT_EQ(t.ModLayoutState, mlShd3DCalculated);
  }
  EXPECT_EQ(shadedTables, 1);
  EXPECT_EQ(l.ModLayoutGlobState, mlShd3DCalculated);
  // The module areas under the shadow: 15 modules x 2.008 m x 0.486 m (the modules stand from the lower edge).
  const double shadow = 2 * (1 - 5 * std::sin(10 * kMLLinkDeg) / (2 * std::sin(35 * kMLLinkDeg)));
  EXPECT_NEAR(l.ShadedAreaGlob[0], 15 * 2.008 * shadow, 0.05);
  EXPECT_NEAR(l.TotalAreaGlob[0], 30 * 2.008 * 1.002, 1e-6);
  // The result of that sun position keeps the fields' shades.
  TShadingFactorResult low = scene.ShadingFactor;
  low.Shades = std::make_shared<const TSceneShades>(scene.GetShades());
  // A high sun shades nothing.
  (void)SetShadesToModulesGlob(l, scene, 60 * kMLLinkDeg, 0.0);
  EXPECT_TRUE(l.MLTable(1)->Shades.empty() && l.MLTable(2)->Shades.empty());
  EXPECT_NEAR(l.ShadedAreaGlob[0], 0, 1e-9);
  // The low sun's result brings its shades back: the shaded fraction of the modules' area, the back row's
  // shadow over both rows' modules; nothing without a result or before the strings are defined.
  EXPECT_NEAR(SetShadesToModulesGlob(l, scene, 0, &low), 15 * 2.008 * shadow / (30 * 2.008 * 1.002), 1e-3);
  EXPECT_NEAR(l.ShadedAreaGlob[0], 15 * 2.008 * shadow, 0.05);
  EXPECT_EQ(SetShadesToModulesGlob(l, scene, 0, nullptr), 0.0);
  l.ModLayoutGlobState = mlBegStrings;
  EXPECT_EQ(SetShadesToModulesGlob(l, scene, 1, &low), 0.0);
}

TEST(MLSceneLink, EdgePointsOfShadesTidied) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> in, out;
  };
  const Case cases[] = {
      {"repeated vertex", {{0.5, 0.2}, {1.5, 0.2}, {1.5, 0.2}, {1.5, 0.4}, {0.5, 0.4}},
       {{0.5, 0.2}, {1.5, 0.2}, {1.5, 0.4}, {0.5, 0.4}}},
      {"point inside a straight run", {{0.5, 0.2}, {1.0, 0.2}, {1.5, 0.2}, {1.5, 0.4}, {0.5, 0.4}},
       {{0.5, 0.2}, {1.5, 0.2}, {1.5, 0.4}, {0.5, 0.4}}},
      {"along the right edge", {{1.0, 0.2}, {2.0, 0.2}, {2.0, 0.3}, {2.0, 0.4}, {1.0, 0.4}},
       {{1.0, 0.2}, {2.0, 0.2}, {2.0, 0.4}, {1.0, 0.4}}},
  };
  for (const Case& c : cases) {
    TPoly2D p;
    for (const auto& [x, y] : c.in) p.AddXY(x, y);
    CleanExtraEdgePoints(p, 2.0, 1.0);
    ASSERT_EQ(p.Count(), static_cast<int>(c.out.size())) << c.name;
    for (int i = 0; i < p.Count(); ++i) {
      EXPECT_NEAR(p.Points()[static_cast<size_t>(i)].X, c.out[static_cast<size_t>(i)].first, 1e-6) << c.name;
      EXPECT_NEAR(p.Points()[static_cast<size_t>(i)].Y, c.out[static_cast<size_t>(i)].second, 1e-6) << c.name;
    }
  }
}

TEST(MLSceneLink, LayoutModeKeptThroughTheSceneFile) {
  // The scene writes its stored flags from its modes: the mode must be what the setter changes.
  auto roundTrip = [](TShdScene& scene) {
    auto out = TDOSStr::FromString("", dosCreate);
    scene.Write(*out);
    TShdScene back;
    auto in = TDOSStr::FromString(out->TakeText(), dosRead);
    EXPECT_TRUE(back.Read(*in).HasNoFatalError());
    return std::pair{back.SimulUses(TSceneShading::Linear), SceneSimulatesModLayout(back)};
  };
  TShdScene scene;
  MLLinkRows(scene);
  EXPECT_FALSE(SceneSimulatesModLayout(scene));
  SetSceneSimulatesModLayout(scene, true);
  EXPECT_TRUE(SceneSimulatesModLayout(scene));
  EXPECT_TRUE(scene.SimulUses(TSceneShading::Linear));
  EXPECT_EQ(roundTrip(scene), std::pair(true, true));
  // Off again: the linear shading stays.
  SetSceneSimulatesModLayout(scene, false);
  EXPECT_FALSE(SceneSimulatesModLayout(scene));
  EXPECT_EQ(roundTrip(scene), std::pair(true, false));
}

TEST(MLSceneLink, TablesAgainstTheSceneTables) {
  TShdScene scene;
  MLLinkRows(scene);
  TModuleLayout l;
  TMLShdSceneLink link(scene);
  // No table yet: the layout's parameters are not defined; asked to, the check creates the scene's two tables.
  EXPECT_EQ(link.VerifAll3DTables_Attributed(l, false).ErrCode, efMLT_MLParamsNotDef);
  (void)link.VerifAll3DTables_Attributed(l, true);
  ASSERT_EQ(l.NMLTables(), 2);
  EXPECT_TRUE(link.VerifAll3DTables_Attributed(l, false).HasNoErrorOrWarning());
  // A table wider than its row: 0.03 m passes the scene's tolerance (2 m) but not the size match (0.02 m).
  struct Case {
    double extra;
    TErrorCode all, one, oneFinal;
  };
  for (const Case c : {Case{0.03, ecNone, efMLF_MLTable_NE_3DTable, efMLF_3DTable_NE_MLTable},
                       Case{0.01, ecNone, ecNone, ecNone},
                       Case{2.5, efMLF_MLTable_NE_3DTable, efMLF_MLTable_NE_3DTable, efMLF_3DTable_NE_MLTable}}) {
    SCOPED_TRACE(c.extra);
    l.MLTable(2)->MainWidth = 30.4 + c.extra;
    EXPECT_EQ(link.VerifAll3DTables_Attributed(l, false).ErrCode, c.all);
    EXPECT_EQ(link.VerifMLTableMatch3DTable(*l.MLTable(2), {}).ErrCode, c.one);
    EXPECT_EQ(link.VerifMLTableMatch3DTable(*l.MLTable(2), eoFinal).ErrCode, c.oneFinal);
  }
  l.MLTable(2)->MainWidth = 30.4;
  EXPECT_TRUE(link.VerifMLTableMatch3DTables(l, {}, nullptr).HasNoErrorOrWarning());
  // A table of a third row the field does not have is orphaned; removed when asked.
  l.MLTable(2)->NoShed3D = 3;
  const tErrorRec orphan = link.VerifAllSubFields_Attributed(l, false);
  EXPECT_EQ(orphan.ErrCode, efMLT_MLTableWithout3DTable);
  EXPECT_EQ(orphan.ErrParam, 2);
  EXPECT_EQ(l.NMLTables(), 2);
  // Row 2 has no table now: the message names the one table in the singular.
  const tErrorRec missing = link.VerifAll3DTables_Attributed(l, false);
  EXPECT_EQ(missing.ErrCode, efMLT_3DTablesWithoutMLTable);
  const std::string singular = T("3DTableXXNoCorrespInML", {"@"});
  EXPECT_EQ(missing.EMessage.rfind(singular.substr(0, singular.find('@')), 0), 0u) << missing.EMessage;
  (void)link.VerifAllSubFields_Attributed(l, true);
  EXPECT_EQ(l.NMLTables(), 1);
  EXPECT_EQ(link.VerifAll3DTables_Attributed(l, false).ErrCode, efMLT_3DTableWithoutMLTable);
  // The construction's table checks resume after a code handled below the first of theirs.
  EXPECT_EQ(link.VerifMLConstruction(l, eoParam2, efMLT_3DTableWithoutMLTable).ErrCode, efMLT_3DTableWithoutMLTable);
  EXPECT_NE(link.VerifMLConstruction(l, eoParam2, efMLF_MLTable_NE_3DTable).ErrCode, efMLT_3DTableWithoutMLTable);
  // Creating the missing tables leaves a table without its scene table to its own check: both rows made, in the
  // scene's order after it.
  l.MLTable(1)->NoShed3D = 3;
  (void)link.VerifAll3DTables_Attributed(l, true);
  ASSERT_EQ(l.NMLTables(), 3);
  EXPECT_EQ(l.MLTable(1)->NoShed3D, 3);
  EXPECT_EQ(l.MLTable(2)->NoShed3D, 1);
  EXPECT_EQ(l.MLTable(3)->NoShed3D, 2);
}

TEST(MLSceneLink, ModulesGiveTheirCornersToTheScene) {
  TShdScene scene;
  MLLinkRows(scene);
  TModuleLayout l;
  TMLShdSceneLink link(scene);
  (void)link.UpDateMLTablesFromShdScene(l, "test");
  ASSERT_EQ(l.NMLTables(), 2);
  MLLinkModules(l);
  const TShdObject& rows = *scene.ObjectsList.Items()[0];
  auto corners = [&](int32_t aTable, int32_t aCol) {
    const TMLTable& t = *l.MLTable(aTable);
    const TModule* m = nullptr;
    for (const auto& p : t.Modules)
      if (p->NoModLig == 1 && p->NoModCol == aCol) m = p.get();
    EXPECT_NE(m, nullptr);
    return ModuleVertices3D(*m, rows, rows.DInclin);
  };
  auto dist = [](TVector3f a, TVector3f b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
  };
  const auto v = corners(1, 1);
  // The module's own sides: 2.008 m along the row, 1.002 m up its slope of 25 degrees, which rises
  // 1.002 sin 25 = 0.4235 m; the lower side stays level.
  EXPECT_NEAR(dist(v[0], v[1]), 2.008, 1e-4);
  EXPECT_NEAR(dist(v[0], v[3]), 1.002, 1e-4);
  EXPECT_NEAR(std::fabs(v[3].z - v[0].z), 1.002 * std::sin(25 * kMLLinkDeg), 1e-4);
  EXPECT_NEAR(v[1].z, v[0].z, 1e-4);
  // The next module of the row 2.008 + 0.02 m along it, level; the same module of the next row one pitch (5 m)
  // away on the level.
  const auto next = corners(1, 2);
  EXPECT_NEAR(dist(v[0], next[0]), 2.028, 1e-4);
  EXPECT_NEAR(next[0].z, v[0].z, 1e-4);
  const auto behind = corners(2, 1);
  EXPECT_NEAR(dist(v[0], behind[0]), 5.0, 1e-4);
  EXPECT_NEAR(behind[0].z, v[0].z, 1e-4);
}

// A grid variant whose scene holds the two rows, shaded by the module layout, and an array of nStrings strings of
// 15 modules of 2.008 x 1.002 m (three diodes along the length), each string on its own inverter.
std::unique_ptr<TVCalcul> MLLinkVariant(int32_t nStrings) {
  auto v = ml_test::MLTestGridVariant(
      {.PNom = 400, .Length = 2.008, .Width = 1.002, .NSerie = 15, .NStrings = nStrings, .NInverters = nStrings});
  // The plane holds the rows' orientation.
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.FieldType = ftFixedPlane;
  pc.NOrient = 1;
  pc.InclPlR = pc.InclPlMulti[1] = 25 * kMLLinkDeg;
  auto* scene = dynamic_cast<TShdScene*>(v->CreateShdScene());
  EXPECT_NE(scene, nullptr);
  if (scene != nullptr) {
    // Rows of one line of modules, which they fill.
    MLLinkRows(*scene, 1.02);
    SetSceneSimulatesModLayout(*scene, true);
    // As read from its file: a scene never saved is one the user has not built yet.
    scene->RAZNewObj();
  }
  return v;
}

using MLSceneLinkVariant = ml_test::TMLVersionStampedTest;

TEST_F(MLSceneLinkVariant, LayoutOnItsRowsAttributedCheckedAndStored) {
  auto v = MLLinkVariant(2);
  TShdScene& scene = *dynamic_cast<TShdScene*>(v->ShdScene.get());
  TModuleLayout& l = *v->ModuleLayout;
  TVCalculCheckSource source(*v);
  TVariantChecks checks(source);
  // No table yet: the simulation by the layout is refused, its parameters not defined.
  EXPECT_EQ(checks.VerifModuleLayout({}, ecNone).ErrCode, efMLT_MLParamsNotDef);
  TMLShdSceneLink link(scene);
  ASSERT_TRUE(link.UpDateMLTablesFromShdScene(l, "test").HasNoErrorOrWarning());
  // Each row filled with the sub-array's module: 15 in landscape on 30.4 m, one line on 1.02 m.
  ASSERT_EQ(l.NMLTables(), 2);
  EXPECT_EQ(l.NModDefined(0), 30);
  EXPECT_EQ(l.NModInMainArray(), 30);
  // Every module placed, none attributed: the construction check asks for the attribution, by the automatic one.
  const tErrOptions all{eoParam1, eoParam2, eoParam3};
  const tErrorRec placed = link.VerifMLConstruction(l, all, ecNone);
  EXPECT_EQ(placed.ErrCode, efMLC_ModulesNotAttributed) << placed.EMessage;
  EXPECT_EQ(placed.EAdvice, GetErrorMessage(eiMLC_BtnAutoAttribution));
  EXPECT_EQ(link.VerifMLConstruction(l, all, efMLC_ModulesNotAttributed).ErrCode, ecNone);
  // Placed but not attributed to strings: still refused, by the construction's own finding.
  EXPECT_EQ(checks.VerifModuleLayout({}, ecNone).ErrCode, efMLC_ModulesNotAttributed);
  const tErrorRec rec = l.SetStringsAttributions();
  EXPECT_TRUE(rec.HasNoErrorOrWarning()) << rec.EMessage;
  EXPECT_EQ(rec.IValue, 30);
  EXPECT_EQ(l.ModLayoutGlobState, mlDefInverters);
  // One input per string; the first row's modules make the first string, in order along the row.
  ASSERT_EQ(l.InvCircuits.size(), 2u);
  for (int32_t t = 1; t <= 2; ++t)
    for (const auto& m : l.MLTable(t)->Modules) {
      EXPECT_EQ(m->NoStringPar, t) << t << " " << m->NoModule;
      EXPECT_EQ(m->NoModInString, m->NoModCol) << t << " " << m->NoModule;
    }
  EXPECT_EQ(l.VerifStrAttributed({}, ecNone).ErrCode, ecNone);
  const tErrorRec ok = checks.VerifModuleLayout({}, ecNone);
  EXPECT_EQ(ok.ErrCode, ecNone) << ok.EMessage;
  EXPECT_EQ(link.VerifMLConstruction(l, all, ecNone).ErrCode, ecNone);
  const tErrorRec ready = link.VerifMLConstruction(l, {eoInfo, eoParam1, eoParam3}, ecNone);
  EXPECT_EQ(ready.ErrCode, eiMLC_ModuleLayoutReady);
  EXPECT_EQ(ready.EAdvice, GetErrorMessage(eiMLC_MLCanWillBeUsedInSimul));
  EXPECT_TRUE(SceneSimulatesModLayout(scene));

  // Stored with its variant and read back: the same tables and strings once the tables take their sizes and
  // links from the scene again (these are not stored); a changed string is a difference.
  auto out = TDOSStr::FromString("", dosCreate);
  v->Write(*out);
  const std::string text = out->TakeText();
  EXPECT_NE(text.find("PVObject_ModuleLayout=pvModuleLayout"), std::string::npos);
  TVCalcul back(std::make_shared<TProjet>(false));
  auto in = TDOSStr::FromString(text, dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoFatalError());
  ASSERT_EQ(back.ModuleLayout->NMLTables(), 2);
  EXPECT_EQ(back.ModuleLayout->GetParentObj(), &back);
  EXPECT_EQ(back.ModuleLayout->NModAttributed(0), 30);
  auto* backScene = dynamic_cast<TShdScene*>(back.ShdScene.get());
  ASSERT_NE(backScene, nullptr);
  EXPECT_TRUE(SceneSimulatesModLayout(*backScene));
  // The components are loaded after reading, as the program does; the tables refreshed from the scene and the
  // inputs derived from the array again, as a run does.
  TSubArray& backSa = *back.GetMainArray()->SubArray(1);
  const TSubArray& sa = *v->GetMainArray()->SubArray(1);
  backSa.PVModule = std::make_unique<TPVModule>();
  backSa.PVModule->CopyInst(*sa.PVModule);
  backSa.PVModule->SetParentObj(&backSa);
  backSa.Inverter = std::make_unique<TGridInverter>();
  backSa.Inverter->CopyInst(*sa.Inverter);
  backSa.Inverter->SetParentObj(&backSa);
  TMLShdSceneLink backLink(*backScene);
  tErrorRec refresh = backLink.UpDateMLTablesFromShdScene(*back.ModuleLayout, "test");
  if (refresh.HasNoErrorOrWarning()) refresh = back.ModuleLayout->InitializeFromSystem(1, &backLink);
  ASSERT_TRUE(refresh.HasNoErrorOrWarning()) << refresh.EMessage;
  EXPECT_EQ(back.ModuleLayout->NModAttributed(0), 30);
  EXPECT_EQ(back.IsEqual(*v) & (1u << 10), 0u);
  back.ModuleLayout->MLTable(2)->Modules[4]->NoStringPar = 1;
  EXPECT_NE(back.IsEqual(*v) & (1u << 10), 0u);

  // An array of three strings on the two rows: 15 modules are missing from the tables.
  auto more = MLLinkVariant(3);
  TMLShdSceneLink moreLink(*dynamic_cast<TShdScene*>(more->ShdScene.get()));
  ASSERT_TRUE(moreLink.UpDateMLTablesFromShdScene(*more->ModuleLayout, "test").HasNoErrorOrWarning());
  // The scene's own check finds its area too small for the array (fatal); resumed after that code, the check
  // goes on to the modules.
  EXPECT_EQ(moreLink.VerifMLConstruction(*more->ModuleLayout, all, ecNone).ErrCode, efMLC_Scene3DFatalError);
  const tErrorRec missing = moreLink.VerifMLConstruction(*more->ModuleLayout, all, efMLC_Scene3DFatalError);
  EXPECT_EQ(missing.ErrCode, efMLC_NotAllModulesPositioned);
  EXPECT_EQ(missing.EAdvice, GetErrorMessage(eiMLC_AddModuleRow));
  EXPECT_EQ(more->ModuleLayout->NModInMainArray() - more->ModuleLayout->NModDefined(0), 15);
}

// Reading a variant finishes with its layout brought back to the scene and the array: the inputs, which are never
// stored, are derived again, and a table whose module numbering is broken is emptied (and filled again from its
// scene row) while the other table keeps its strings. The components come from their files, as the program loads
// them: the demo 330 Wp module (1.675 x 0.996 m, 17 in landscape on a 30.4 m row) and a 5 kW inverter.
// The two rows with the demo components from their files: 2 strings of 17 modules, each on its own 5 kW inverter,
// one string a row, attributed.
std::unique_ptr<TVCalcul> MLLinkDemoVariant() {
  const std::string data = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/";
  auto v = MLLinkVariant(2);
  // A grid system: the inverters of its sub-arrays are loaded with it.
  v->Systeme->SystemType = stGrid;
  TSubArray& sa = *v->GetMainArray()->SubArray(1);
  sa.NomFPann = data + "PVModules/Tarvik_TarvikDemo330M.pan";
  sa.PVModule = std::make_unique<TPVModule>();
  EXPECT_EQ(sa.PVModule->ReadObjet(sa.NomFPann), 0) << sa.PVModule->LastReadError.EMessage;
  sa.PVModule->SetParentObj(&sa);
  sa.NomFInverter = data + "Inverters/Generic_Grid_5kW.OND";
  sa.Inverter = std::make_unique<TGridInverter>();
  EXPECT_EQ(sa.Inverter->ReadObjet(sa.NomFInverter), 0) << sa.Inverter->LastReadError.EMessage;
  sa.Inverter->SetParentObj(&sa);
  sa.NModSerie = 17;
  TShdScene& scene = *dynamic_cast<TShdScene*>(v->ShdScene.get());
  TModuleLayout& l = *v->ModuleLayout;
  TMLShdSceneLink link(scene);
  EXPECT_TRUE(link.UpDateMLTablesFromShdScene(l, "test").HasNoErrorOrWarning());
  EXPECT_EQ(l.NModDefined(0), 34);
  EXPECT_TRUE(l.SetStringsAttributions().HasNoErrorOrWarning());
  EXPECT_EQ(l.ModLayoutGlobState, mlDefInverters);
  return v;
}

// Strings attributed, then the system's inverter inputs changed under the layout: the run is refused, saying why.
TEST_F(MLSceneLinkVariant, StringsNoLongerTheSystemsAreRefused) {
  auto v = MLLinkVariant(2);
  TModuleLayout& l = *v->ModuleLayout;
  TVCalculCheckSource source(*v);
  TVariantChecks checks(source);
  TMLShdSceneLink link(*dynamic_cast<TShdScene*>(v->ShdScene.get()));
  ASSERT_TRUE(link.UpDateMLTablesFromShdScene(l, "test").HasNoErrorOrWarning());
  ASSERT_TRUE(l.SetStringsAttributions().HasNoErrorOrWarning());
  ASSERT_EQ(checks.VerifModuleLayout({}, ecNone).ErrCode, ecNone);
  // The second inverter input is gone: its 15 modules are attributed to a string the system no longer has.
  l.InvCircuits.pop_back();
  EXPECT_EQ(checks.VerifModuleLayout({}, efMLA_SubArraysChanged).ErrCode, ecNone);
  const tErrorRec r = checks.VerifModuleLayout({}, ecNone);
  EXPECT_EQ(r.ErrCode, efMLA_SubArraysChanged) << r.EMessage;
  const std::string head = GetErrorMessage(efMLA_SubArraysChanged) + "\r\n";
  EXPECT_EQ(r.EMessage.rfind(head, 0), 0u) << r.EMessage;
  EXPECT_NE(r.EMessage.find("15", head.size()), std::string::npos) << r.EMessage;
}

// The variant's layout check takes the construction's finding: modules missing from the tables are told as not
// well positioned, the layout's readiness is told when asked, and the layout's own state follows the finding.
TEST_F(MLSceneLinkVariant, TheConstructionsFindingIsTheLayoutChecks) {
  auto v = MLLinkVariant(2);
  TModuleLayout& l = *v->ModuleLayout;
  TVCalculCheckSource source(*v);
  TVariantChecks checks(source);
  TMLShdSceneLink link(*dynamic_cast<TShdScene*>(v->ShdScene.get()));
  ASSERT_TRUE(link.UpDateMLTablesFromShdScene(l, "test").HasNoErrorOrWarning());
  ASSERT_TRUE(l.SetStringsAttributions().HasNoErrorOrWarning());
  const tErrorRec ready = checks.VerifModuleLayout({eoDialog, eoInfo}, ecNone);
  EXPECT_EQ(ready.ErrCode, eiMLC_ModuleLayoutReady) << ready.EMessage;
  EXPECT_FALSE(l.GetFatalError());
  EXPECT_EQ(checks.VerifModuleLayout({}, ecNone).ErrCode, ecNone) << "readiness only when asked";
  // One module fewer on the second row: the tables hold 29 of the array's 30.
  l.MLTable(2)->Modules.pop_back();
  const tErrorRec missing = checks.VerifModuleLayout({}, ecNone);
  EXPECT_EQ(missing.ErrCode, efMLA_ModNotWellPositioned) << missing.EMessage;
  EXPECT_TRUE(l.GetFatalError());
  EXPECT_FALSE(l.GetInactive());
  // Not simulated by the layout: nothing to say, the layout inactive.
  SetSceneSimulatesModLayout(*dynamic_cast<TShdScene*>(v->ShdScene.get()), false);
  const tErrorRec unused = checks.VerifModuleLayout({}, ecNone);
  EXPECT_EQ(unused.ErrCode, ecNone) << unused.EMessage;
  EXPECT_TRUE(l.GetInactive());
  EXPECT_FALSE(l.GetFatalError());
}

TEST_F(MLSceneLinkVariant, ALayoutWithoutItsSceneAsksForOne) {
  auto v = MLLinkVariant(1);
  v->ShdScene.reset();
  TVCalculCheckSource source(*v);
  const tErrorRec r = source.VerifMLConstruction({eoParam1, eoParam2, eoParam3}, ecNone);
  EXPECT_EQ(r.ErrCode, efMLC_Scene3DNotDefined);
  EXPECT_EQ(r.EAdvice, GetErrorMessage(eiMLC_ValidScene3DRequired));
  EXPECT_EQ(source.VerifMLConstruction(eoParam1, efMLC_Scene3DNotDefined).ErrCode, ecNone);
}

TEST_F(MLSceneLinkVariant, ReadVariantFinalisesItsLayout) {
  auto v = MLLinkDemoVariant();
  TModuleLayout& l = *v->ModuleLayout;
  ASSERT_EQ(l.ModLayoutGlobState, mlDefInverters);
  auto write = [&]() {
    auto out = TDOSStr::FromString("", dosCreate);
    v->Write(*out);
    return out->TakeText();
  };
  struct Case {
    bool broken;
    int32_t attributed;
    TErrorCode read;
    tModLayoutState state;
  };
  for (const Case c : {Case{false, 34, ecNone, mlDefInverters}, Case{true, 17, ewMLT_ModuleNoLigColError, mlAllModules}}) {
    // Module 4 of the first row without a line, module 5 with one: the numbering cannot be trusted.
    if (c.broken) l.MLTable(1)->Modules[3]->NoModLig = 0;
    const std::string text = write();
    // Read within a project of the demo tree, where the variant's components are found by their file names.
    auto prj = std::make_shared<TProjet>(false);
    prj->CheminS = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Projects/";
    TVCalcul back(prj);
    auto in = TDOSStr::FromString(text, dosRead);
    const tErrorRec rec = back.Read(*in);
    EXPECT_EQ(rec.ErrCode, c.read) << c.broken << " " << rec.EMessage;
    const TModuleLayout& b = *back.ModuleLayout;
    ASSERT_EQ(b.NMLTables(), 2) << c.broken;
    EXPECT_EQ(b.InvCircuits.size(), 2u) << c.broken;
    EXPECT_EQ(static_cast<int>(b.ModLayoutGlobState), static_cast<int>(c.state)) << c.broken;
    EXPECT_EQ(b.NModDefined(0), 34) << c.broken;
    EXPECT_EQ(b.NModAttributed(0), c.attributed) << c.broken;
    EXPECT_EQ(b.NPlacesUnattributed(), 34 - c.attributed) << c.broken;
    for (const auto& m : b.MLTable(2)->Modules) EXPECT_EQ(m->NoStringPar, 2) << c.broken << " " << m->NoModule;
  }
}

// A new table sized from the scene's field: a row of 30.4 x 2 m holds one line of 14 modules of 2.008 x 1.002 m
// 2 cm apart (2 / 1.022 = 1.96, 30.4 / 2.028 = 14.99); a field number past the fields takes the last one.
TEST_F(MLSceneLinkVariant, NewTableSizedFromTheScenesField) {
  for (const int32_t noChamp : {1, 5}) {
    SCOPED_TRACE(noChamp);
    auto v = MLLinkVariant(2);
    TShdScene& scene = *dynamic_cast<TShdScene*>(v->ShdScene.get());
    TShdShedField& rows = *dynamic_cast<TShdShedField*>(scene.ObjectsList.Items()[0].get());
    rows.LargShed = 2.0;
    rows.NElements = 0;
    TMLShdSceneLink link(scene);
    TMLTable& t = v->ModuleLayout->AddMLTable(0);
    t.InitInstSF(noChamp, &link);
    EXPECT_DOUBLE_EQ(t.MainWidth, 30.4);
    EXPECT_DOUBLE_EQ(t.MainHeight, 2.0);
    EXPECT_EQ(t.NLigMod, 1);
    EXPECT_EQ(t.NColMod, 14);
    EXPECT_EQ(t.Comment, "One shed");
    EXPECT_EQ(rows.NElements, 2);
  }
}

// Tables just read take the size of their modules when it is slightly off, and their rows follow. A row of
// 30.4 m holds one line of 15 modules 1.002 m high, 2 cm apart along the row: 15 x 2.028 - 0.02 = 30.40 m by
// 1.002 m. A row 1.02 m wide is 0.018 m off (within the larger of 2 x 0.02 and 0.05 m): the table and the row
// become 1.002 m. One 1.005 m wide is within 0.005 m and stays. One 1.06 m wide is 0.058 m off: reported, kept.
// A table not just read is left alone.
TEST_F(MLSceneLinkVariant, TablesJustReadTakeTheirModulesSizeAndTheirRowsFollow) {
  struct Case {
    double row;
    bool read;
    double sized;
    const char* warning;
  };
  for (const Case c : {Case{1.02, true, 1.002, ""}, Case{1.005, true, 1.005, ""},
                       Case{1.06, true, 1.06, "Table #1, MainHeight = 1.06, lModHeight = 1.00\r\n"},
                       Case{1.02, false, 1.02, ""}}) {
    SCOPED_TRACE(c.row);
    auto v = MLLinkVariant(2);
    TShdScene& scene = *dynamic_cast<TShdScene*>(v->ShdScene.get());
    TShdShedField& rows = *dynamic_cast<TShdShedField*>(scene.ObjectsList.Items()[0].get());
    rows.LargShed = c.row;
    rows.ConstruitObjet3D();
    TModuleLayout& l = *v->ModuleLayout;
    TMLShdSceneLink link(scene);
    ASSERT_TRUE(link.UpDateMLTablesFromShdScene(l, "test").HasNoErrorOrWarning());
    ASSERT_EQ(l.NMLTables(), 2);
    for (int32_t i = 1; i <= 2; ++i) {
      TMLTable& t = *l.MLTable(i);
      ASSERT_EQ(t.NLigMod, 1);
      ASSERT_EQ(t.NColMod, 15);
      t.Calcul = c.read ? t.Calcul | (1u << 15) : t.Calcul & ~(1u << 15);
    }
    const tErrorRec rec = l.UpdateMLTablesInitialSizes(&link);
    EXPECT_EQ(rec.ErrCode == ewGEN_Warn, *c.warning != '\0') << rec.EMessage;
    if (*c.warning != '\0') {
      EXPECT_NE(rec.EMessage.find(c.warning), std::string::npos) << rec.EMessage;
    }
    for (int32_t i = 1; i <= 2; ++i) {
      EXPECT_NEAR(l.MLTable(i)->MainHeight, c.sized, 1e-9) << i;
      EXPECT_NEAR(l.MLTable(i)->MainWidth, 30.4, 1e-9) << i;
    }
    EXPECT_NEAR(rows.LargShed, c.sized, 1e-9);
    EXPECT_NEAR(rows.LongShed, 30.4, 1e-9);
  }
}
// A polygon field without an identified module takes the one of its table's sub-array; its module text is
// written only when it had none.
TEST_F(MLSceneLinkVariant, APolygonFieldTakesItsSubArraysModule) {
  for (const char* text : {"", "Unknown;9.000;9.000"}) {
    SCOPED_TRACE(text);
    auto v = MLLinkVariant(2);
    TShdScene& scene = *dynamic_cast<TShdScene*>(v->ShdScene.get());
    auto gable = std::make_unique<TShdPolyField>();
    gable->Comment = "Gable";
    for (const auto& [x, y] : {std::pair{0.0, 20.0}, {6.2, 20.0}, {6.2, 24.2}, {0.0, 24.2}})
      gable->Sommets2D.AddXY(x, y);
    gable->DInclin = 25 * kMLLinkDeg;
    gable->ModuleOrient = moLandScape;
    gable->PVModSizeStr = text;
    gable->ConstruitObjet3D();
    auto& field = static_cast<TShdPolyField&>(scene.AddObject(std::move(gable)));
    scene.FindOrientInFields(true);
    ASSERT_EQ(field.PVModuleF, nullptr);
    TModuleLayout& l = *v->ModuleLayout;
    TMLShdSceneLink link(scene);
    (void)link.UpDateMLTablesFromShdScene(l, "test");
    const TMLTable* poly = nullptr;
    for (int32_t i = 1; i <= l.NMLTables(); ++i)
      if (l.MLTable(i)->IsPolyMLTable()) poly = l.MLTable(i);
    ASSERT_NE(poly, nullptr);
    const TSubArray* sa = l.MainArray()->SubArrayById(poly->NoSubArrayPar);
    ASSERT_NE(sa, nullptr);
    EXPECT_EQ(field.PVModuleF, sa->PVModule.get());
    EXPECT_EQ(field.PVModSizeStr, *text == '\0' ? sa->GetPVModSizeStr() : std::string(text));
  }
}

// The tables take their sub-array's module diodes as they are: 3 diodes of twin half cells give 6 sub-modules, a
// module without bypass diodes gives none.
TEST_F(MLSceneLinkVariant, TablesTakeTheModulesDiodes) {
  struct Case {
    int32_t diodes;
    tSubModLayout layout;
    int32_t subModules;
  };
  for (const Case c : {Case{3, slTwinHalfCells, 6}, Case{0, slInLength, 1}}) {
    SCOPED_TRACE(c.diodes);
    auto v = MLLinkVariant(2);
    for (int32_t k = 1; k <= v->GetMainArray()->NSubArrays(); ++k) {
      v->GetMainArray()->SubArray(k)->PVModule->NDiode = c.diodes;
      v->GetMainArray()->SubArray(k)->PVModule->SubModLayout = c.layout;
    }
    TShdScene& scene = *dynamic_cast<TShdScene*>(v->ShdScene.get());
    TModuleLayout& l = *v->ModuleLayout;
    TMLShdSceneLink link(scene);
    (void)link.UpDateMLTablesFromShdScene(l, "test");
    ASSERT_EQ(l.NMLTables(), 2);
    EXPECT_EQ(l.MLTable(1)->NDiodes, c.diodes);
    EXPECT_EQ(l.MLTable(1)->SubModLayout, c.layout);
    // The layout's geometry still gives a module without diodes its one sub-module.
    EXPECT_EQ(l.MLTable(1)->NSubModules(), c.subModules);
  }
}

// The sub-array of a scene table among three of one module size: "Gamma" on orientation 2, then "Alpha" and
// "Beta" on the field's orientation 1. The sizes alone choose the first of orientation 1; a later one whose model
// matches the field's too replaces it, an earlier one is not replaced by a later of another model. Another size
// falls back to the orientation's sub-array; the field keeps its own module text.
TEST_F(MLSceneLinkVariant, SubArrayOfASceneTableByModuleSizeAndModel) {
  auto v = MLLinkVariant(1);
  TMainArray& a = *v->GetMainArray();
  const char* models[3] = {"Gamma", "Alpha", "Beta"};
  for (int32_t i = 1; i <= 3; ++i) {
    if (i > a.NSubArrays()) a.AddSubArray(std::make_unique<TSubArray>(&a));
    TSubArray& sa = *a.SubArray(i);
    sa.PVModule = std::make_unique<TPVModule>();
    sa.PVModule->LongApp = 2.008;
    sa.PVModule->LargApp = 1.002;
    sa.PVModule->Commercial = std::make_unique<TCommercial>(sa.PVModule.get());
    sa.PVModule->Commercial->Model = models[i - 1];
    sa.PVModule->SetParentObj(&sa);
    sa.NoOrientation = i == 1 ? 2 : 1;
  }
  TShdScene& scene = *dynamic_cast<TShdScene*>(v->ShdScene.get());
  TShdField& rows = *scene.ObjectsList.Fields()[0];
  ASSERT_EQ(rows.GetNoOrient(), 1);
  TMLShdSceneLink link(scene);
  TMLTable& t = v->ModuleLayout->AddMLTable(0);
  EXPECT_EQ(link.GetNoSubArrayIdParent(t), 0);  // no scene field yet
  t.NoField3DCreated = rows.NoObjCreated;
  struct Case {
    const char* field;
    int32_t position;
  };
  for (const Case c : {Case{"Beta;1.002;2.008", 3}, Case{"Alpha;1.002;2.008", 2}, Case{"Gamma;1.002;2.008", 2},
                       Case{"Beta;0.990;1.650", 2}}) {
    SCOPED_TRACE(c.field);
    rows.PVModSizeStr = c.field;
    EXPECT_EQ(link.GetNoSubArrayIdParent(t), a.SubArray(c.position)->SubArrayID);
    EXPECT_EQ(rows.PVModSizeStr, c.field);
  }
}

// The electrical shading of one sun position: the bottom 0.3 m of the back row's modules (0.996 m high in
// landscape, three diodes along their length) in shade, 800 W/m2 on the plane of which 100 diffuse. By hand: the
// front string is not shaded; the back string's area-proportional power keeps 1 - 0.875 x 0.3 / 0.996 = 0.7364 of
// its own, while each of its modules bypasses its lowest third: about 2/3 of it remains. The sums go to
// orientation 1 and to the whole, and the factors follow from them; an orientation with the sun behind it
// adds nothing.
TEST_F(MLSceneLinkVariant, ElectricalShadingFactorOfASunPosition) {
  auto v = MLLinkDemoVariant();
  TModuleLayout& l = *v->ModuleLayout;
  l.SetUsesLinShadings(true);
  TMLTable& back = *l.MLTable(2);
  TPoly2D strip(4);
  strip.AddXY(-0.1, -0.1);
  strip.AddXY(back.MainWidth + 0.1, -0.1);
  strip.AddXY(back.MainWidth + 0.1, back.ModYMin() + 0.3);
  strip.AddXY(-0.1, back.ModYMin() + 0.3);
  back.Shades.push_back(strip);
  l.SetShadesToModules();
  TShadingFactorResult r;
  r.FGlobPl_OL = {800, 800};
  r.FDiffPl_OL = {100, 100};
  r.FTempMod_OL = {25, 25};
  r.FCosInc_OL = {0.9, 0.9};
  const tErrorRec rec = ComputesElecShadingFactor(l, &r);
  EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  ASSERT_EQ(l.InvCircuits.size(), 2u);
  const TInvCircuit& front = *l.InvCircuits[0];
  const TInvCircuit& shaded = *l.InvCircuits[1];
  ASSERT_GT(front.PmppGlEff, 17 * 200.0);
  EXPECT_DOUBLE_EQ(front.PmppShaded, front.PmppGlEff);
  EXPECT_NEAR(shaded.PmppGlEff, front.PmppGlEff, 1e-6);
  EXPECT_NEAR(shaded.PmppShdLin / shaded.PmppGlEff, 1 - 0.875 * 0.3 / 0.996, 1e-3);
  EXPECT_GT(shaded.PmppShaded / shaded.PmppGlEff, 0.62);
  EXPECT_LT(shaded.PmppShaded / shaded.PmppGlEff, 0.68);
  const double gl = front.PmppGlEff + shaded.PmppGlEff;
  const double lin = front.PmppShdLin + shaded.PmppShdLin;
  const double sh = front.PmppShaded + shaded.PmppShaded;
  for (size_t k : {size_t{0}, size_t{1}}) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(r.PmppGlEff[k], gl, 1e-6);
    EXPECT_NEAR(r.PmppShdLin[k], lin, 1e-6);
    EXPECT_NEAR(r.PmppShaded[k], sh, 1e-6);
    EXPECT_NEAR(r.LinFactors[k], (gl - lin) / gl, 1e-12);
    EXPECT_NEAR(r.MLFactors[k], (lin - sh) / gl, 1e-12);
  }
  EXPECT_GT(r.MLFactors[0], 0.02);
  EXPECT_EQ(l.ModLayoutGlobState, mlShdCalculated);
  EXPECT_EQ(back.ModLayoutState, mlShdCalculated);
  EXPECT_DOUBLE_EQ(l.GlobPlane(1), 800);
  EXPECT_DOUBLE_EQ(l.CosIncML[1], 0.9);
  // The sun behind the plane: no input computed, nothing summed.
  TShadingFactorResult behind = r;
  behind.PmppGlEff = behind.PmppShdLin = behind.PmppShaded = TOrientRealArray{};
  behind.BehindPlane[1] = true;
  (void)ComputesElecShadingFactor(l, &behind);
  EXPECT_EQ(behind.PmppGlEff[0], 0.0);
  EXPECT_EQ(behind.LinFactors[0], 0.0);
  EXPECT_EQ(behind.MLFactors[0], 0.0);
  EXPECT_TRUE(ComputesElecShadingFactor(l, nullptr).IsEmpty());
}

// The shades of a winter day at 45 degrees north with the layout taking part: each step's result holds the
// clear-sky irradiance of the plane (25 degrees toward the equator), the module temperature it gives and the
// layout's powers; the rows 1.02 m high and 5 m apart shade each other only below a profile angle of 6 degrees,
// so an electrical loss needs a shade on the back row.
TEST_F(MLSceneLinkVariant, DayOfShadesWithTheLayoutsElectricalShading) {
  auto v = MLLinkDemoVariant();
  TModuleLayout& l = *v->ModuleLayout;
  TShdScene& scene = *dynamic_cast<TShdScene*>(v->ShdScene.get());
  TGeoSite site;
  site.Latitude = 45 * kMLLinkDeg;
  site.Longitude = 0.0;
  site.TimeZone = 0.0;
  site.Altitude = 0.0;
  TShdAnimationRun run;
  run.Site = &site;
  const TDate winter{23, 12, 21, 0, 0, 0};
  scene.ShadingsMode = ShadingsModeBit(foLinear);
  TShadingsMode during = 0;
  struct TModesSeen {
    const TShdScene* scene;
    TShadingsMode* seen;
    TProgressState Step(double, const std::string&) {
      *seen = scene->ShadingsMode;
      return prsContinue;
    }
  } seen{&scene, &during};
  AddProgressHandler(scene.OnAnimationStep, TProgressEvent(&seen, &TModesSeen::Step));
  const tErrorRec rec = CalculAnimationModLayout(scene, &l, winter, 15, run);
  ASSERT_TRUE(rec.HasNoErrorOrWarning()) << rec.EMessage;
  EXPECT_NE(during & ShadingsModeBit(foModLayout), 0) << "the layout's mode while the day runs";
  EXPECT_EQ(during & ShadingsModeBit(foModules), 0);
  EXPECT_EQ(scene.ShadingsMode, ShadingsModeBit(foLinear)) << "the scene's own modes afterwards";
  EXPECT_EQ(l.ModLayoutGlobState, mlShdCalculated);
  const auto& day = scene.DayShadingFactors.Results;
  ASSERT_GT(day.size(), 20u);
  EXPECT_EQ(l.DateOmbreM, day.back().FDate);
  bool lossSeen = false;
  for (const TShadingFactorResult& r : day) {
    SCOPED_TRACE(int(r.FDate.Hour) * 100 + r.FDate.Minute);
    EXPECT_GT(r.FGlobPl_OL[1], 0.0);
    EXPECT_NEAR(r.FTempMod_OL[1], 25 + 0.03 * r.FGlobPl_OL[1], 1e-9);
    // The incidence on the plane from the step's own sun.
    const double cosInc = std::cos(r.SunAz) * std::cos(r.SunH) * std::sin(25 * kMLLinkDeg) +
                          std::sin(r.SunH) * std::cos(25 * kMLLinkDeg);
    EXPECT_NEAR(r.FCosInc_OL[1], cosInc, 1e-6);
    EXPECT_GT(r.PmppGlEff[0], 100.0);
    if (r.MLFactors[0] > 1e-6) {
      EXPECT_GT(r.LinAreas[0], 0.0) << "an electrical loss without a shade";
      lossSeen = true;
    }
  }
  EXPECT_TRUE(lossSeen) << "the low sun of the day's ends shades the back row";
  // The clear day's loss by the layout: with the layout's fractions equal to the linear ones, the same loss.
  TDayShadingFactors copy = scene.DayShadingFactors;
  const double byLayout = copy.PerteOmbrageClearDay(foModLayout, scene, site);
  EXPECT_GT(byLayout, 0.0);
  for (auto& r : copy.Results) r.MLFactors = r.LinFactors;
  EXPECT_NEAR(copy.PerteOmbrageClearDay(foModLayout, scene, site), copy.PerteOmbrageClearDay(foLinear, scene, site),
              1e-12);
  // The scene's results dropped: the layout's shades, cast by the day's last (low) sun, go too.
  ASSERT_GT(l.ShadedAreaGlob[0], 0.0);
  scene.RAZOmbrages(false);
  EXPECT_EQ(l.ShadedAreaGlob[0], 0.0);
  for (int32_t i = 1; i <= l.NMLTables(); ++i) EXPECT_TRUE(l.MLTable(i)->Shades.empty()) << i;
  // The layout's test hour: only its step is computed.
  l.TestML = 1;
  l.DateOmbreTest = TDate{23, 1, 1, 10, 0, 0};
  ASSERT_TRUE(CalculAnimationModLayout(scene, &l, winter, 15, run).HasNoErrorOrWarning());
  ASSERT_EQ(day.size(), 1u);
  EXPECT_EQ(day[0].FDate.Hour, 10);
  EXPECT_EQ(day[0].FDate.Minute, 0);
  l.TestML = 0;
  // Without a layout whose strings are defined the day runs on the scene alone, with the warning.
  for (TModuleLayout* layout : {static_cast<TModuleLayout*>(nullptr), &l}) {
    l.ModLayoutGlobState = mlBegStrings;
    shading_test::TLogCapture log("ml_alone");
    const tErrorRec alone = CalculAnimationModLayout(scene, layout, winter, 60, run);
    // Told as a developer warning of the animation too (outside debug mode, its log line).
    EXPECT_NE(log.Text().find("MessageTest"), std::string::npos) << log.Text();
    EXPECT_TRUE(alone.HasWarning());
    EXPECT_NE(alone.EMessage.find("Object ModuleLayout not assigned"), std::string::npos) << alone.EMessage;
    EXPECT_EQ(l.ModLayoutGlobState, mlBegStrings);
    ASSERT_FALSE(day.empty());
    for (const auto& r : day) EXPECT_EQ(r.PmppGlEff[0], 0.0);
  }
}

}  // namespace
}  // namespace tarvik
