// The layout's tables from every kind of scene field (rectangles, polygons, trackers, domes): their sizes, names
// and links, as many modules as the field counts, each module's corners on its field's PV face, the tables written
// back into their fields, and a tracker's shadow brought onto its table turned a quarter (hand figures).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/environment/app_version.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/module_layout.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/poly_field.h"
#include "shading/fields/rect_field.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/modulelayout/ml_module_3d.h"
#include "shading/modulelayout/ml_scene_link.h"
#include "ml_test_variant.h"
#include "shading/objects/face.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "util/core/error_messages.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr double kMLFieldsDeg = 0.01745329;

// Every table of the layout given modules of 1.65 x 0.99 m (three diodes along the length) and filled.
void MLFieldsModules(TModuleLayout& bLayout) {
  for (int32_t i = 1; i <= bLayout.NMLTables(); ++i) {
    TMLTable& t = *bLayout.MLTable(i);
    t.ModLength = 1.65;
    t.ModWidth = 0.99;
    t.NDiodes = 3;
    t.SubModLayout = slInLength;
    t.FillModules();
  }
}

// Whether the four corners lie in the face's plane (within 1 mm) and inside its outline (within 1 cm).
bool MLFieldsOnFace(const TFace& aFace, const std::array<TVector3f, 4>& aCorners) {
  TPoly2D outline;
  float z = 0;
  for (int i = 0; i < aFace.NVertices(); ++i) {
    const TVector3f p = aFace.GetPlanarFromLocal(aFace.GetVertex(i));
    outline.AddXY(p.x, p.y);
    z = p.z;
  }
  for (const TVector3f& v : aCorners) {
    const TVector3f p = aFace.GetPlanarFromLocal(v);
    if (std::fabs(p.z - z) > 1e-3 || !outline.ContainsPoint(TPoint2D(p.x, p.y), 0.01)) return false;
  }
  return true;
}

// Every module of the layout has its corners on the PV face its table stands for (aFaceOf gives the face's rank
// among the field's PV faces); the number of modules checked.
int MLFieldsModulesOnFaces(const TModuleLayout& aLayout, const TShdScene& aScene, int (*aFaceOf)(const TMLTable&)) {
  int n = 0;
  for (int32_t i = 1; i <= aLayout.NMLTables(); ++i) {
    const TMLTable& t = *aLayout.MLTable(i);
    const TShdField* f = aScene.ObjectsList.FieldByCreated(t.NoField3DCreated);
    EXPECT_NE(f, nullptr) << t.Comment;
    if (f == nullptr) continue;
    const PFace face = f->GetNthPVFace(aFaceOf(t));
    EXPECT_NE(face, nullptr) << t.Comment;
    if (face == nullptr) continue;
    for (const auto& m : t.Modules) {
      EXPECT_TRUE(MLFieldsOnFace(*face, ModuleVertices3D(*m, *f, f->DInclin)))
          << t.Comment << " module " << m->NoModule;
      ++n;
    }
  }
  return n;
}

int MLFieldsFaceOfTable(const TMLTable& aTable) { return aTable.NoShed3D; }

// The shades cast on a face, in the face's own plane.
std::vector<TPoly2D> MLFieldsFaceShadesInPlane(const TFace& aFace) {
  std::vector<TPoly2D> shades;
  for (const TVertexArray& poly : aFace.Sun->Shades.Linear3D) {
    TPoly2D p;
    for (const TVector3f& v : poly) {
      const TVector3f q = aFace.GetPlanarFromLocal(v);
      p.AddXY(q.x, q.y);
    }
    shades.push_back(p);
  }
  return shades;
}

// Each module corner is in the shade on its table exactly when it lies in the shade of its PV face in 3D (the
// face's shadows and the module's corners both taken into the face's plane): the table's shades and modules are
// placed alike. The number of corners in the shade.
int MLFieldsCornersInShade(const TModuleLayout& aLayout, const TShdScene& aScene, int (*aFaceOf)(const TMLTable&)) {
  int inShade = 0;
  for (int32_t i = 1; i <= aLayout.NMLTables(); ++i) {
    const TMLTable& t = *aLayout.MLTable(i);
    const TShdField* f = aScene.ObjectsList.FieldByCreated(t.NoField3DCreated);
    const PFace face = f != nullptr ? f->GetNthPVFace(aFaceOf(t)) : nullptr;
    EXPECT_NE(face, nullptr) << t.Comment;
    if (face == nullptr) continue;
    const std::vector<TPoly2D> shades3D = MLFieldsFaceShadesInPlane(*face);
    for (const auto& m : t.Modules) {
      const auto c3 = ModuleVertices3D(*m, *f, f->DInclin);
      const double x = m->GetOrigX(), y = m->GetOrigY(), w = t.ModWidthInTable(), h = t.ModHeightInTable();
      const TPoint2D c2[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
      for (size_t k = 0; k < 4; ++k) {
        const TVector3f q = face->GetPlanarFromLocal(c3[k]);
        bool in3 = false, in2 = false;
        for (const TPoly2D& p : shades3D) in3 = in3 || p.ContainsPoint(TPoint2D(q.x, q.y), 0.01);
        for (const TPoly2D& p : t.Shades) in2 = in2 || p.ContainsPoint(c2[k], 0.01);
        EXPECT_EQ(in2, in3) << t.Comment << " module " << m->NoModule << " corner " << k + 1;
        inShade += in2 ? 1 : 0;
      }
    }
  }
  return inShade;
}

// The L-shaped polygon field of 6.2 x 2.1 m with a 3.1 x 2.1 m wing above its left half, its outline starting at
// (aX, aY), tilted 25 degrees, for modules in landscape 5 cm apart.
std::unique_ptr<TShdPolyField> MLFieldsGable(double aX = 0, double aY = 0) {
  auto p = std::make_unique<TShdPolyField>();
  p->Comment = "Gable";
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {6.2, 0.0}, {6.2, 2.1}, {3.1, 2.1}, {3.1, 4.2}, {0.0, 4.2}})
    p->Sommets2D.AddXY(aX + x, aY + y);
  p->DInclin = 25 * kMLFieldsDeg;
  p->ModSpacingX = p->ModSpacingY = 0.05;
  p->ModuleOrient = moLandScape;
  p->ConstruitObjet3D();
  return p;
}

// Two rectangles of one field, tilted 20 degrees: 10.2 x 2.02 m and 5.1 x 3.04 m. Modules of 1.65 x 0.99 m in
// landscape, 2 cm apart: 10.22 / 1.67 = 6.1 and 2.04 / 1.01 = 2.02 give 6 x 2; 5.12 / 1.67 = 3.07 and
// 3.06 / 1.01 = 3.03 give 3 x 3.
std::unique_ptr<TShdRectField> MLFieldsRoof() {
  auto r = std::make_unique<TShdRectField>();
  r->Comment = "Roof";
  r->SetRectangles(2);
  r->LongA = {10.2, 5.1};
  r->LargA = {2.02, 3.04};
  r->XOrig = {0, 12};
  r->YOrig = {0, 0};
  r->DInclin = 20 * kMLFieldsDeg;
  r->ModSpacingX = r->ModSpacingY = 0.02;
  r->ModuleOrient = moLandScape;
  r->PVModSizeStr = "M;0.990;1.650";
  r->ConstruitObjet3D();
  return r;
}

TEST(MLSceneFields, RectanglesGiveOneTableEach) {
  TShdScene scene;
  auto& field = static_cast<TShdRectField&>(scene.AddObject(MLFieldsRoof()));
  scene.FindOrientInFields(true);
  TModuleLayout l;
  TMLShdSceneLink link(scene);
  EXPECT_EQ(link.UpDateMLTablesFromShdScene(l, "test").ErrCode, ewMLF_SubArrayNotDef);
  ASSERT_EQ(l.NMLTables(), 2);
  MLFieldsModules(l);
  struct Expect {
    double w, h;
    size_t modules;
  };
  const Expect expect[] = {{10.2, 2.02, 12}, {5.1, 3.04, 9}};
  for (int32_t i = 1; i <= 2; ++i) {
    const TMLTable& t = *l.MLTable(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(t.FieldObjType, pvShdArrayRect);
    EXPECT_EQ(t.NoShed3D, i);
    EXPECT_EQ(t.Comment, "Roof, SubRect #" + std::to_string(i));
    EXPECT_DOUBLE_EQ(t.MainWidth, expect[i - 1].w);
    EXPECT_DOUBLE_EQ(t.MainHeight, expect[i - 1].h);
    EXPECT_DOUBLE_EQ(t.ActiveArea3D, expect[i - 1].w * expect[i - 1].h);
    EXPECT_EQ(t.Modules.size(), expect[i - 1].modules);
    EXPECT_EQ(static_cast<int>(t.Modules.size()), field.GetNModInLength(i, 0.03) * field.GetNModInHeight(i, 0.03));
  }
  EXPECT_EQ(MLFieldsModulesOnFaces(l, scene, MLFieldsFaceOfTable), field.NModInField());
  // The second rectangle made a column shorter in the layout: its field follows, with the counts of its first
  // table and the module orientation fixed.
  l.MLTable(2)->MainWidth = 3.4;
  l.MLTable(2)->FillModules();
  EXPECT_TRUE(link.UpdateShdSceneFromMLTables(l).HasNoErrorOrWarning());
  EXPECT_DOUBLE_EQ(field.LongA[1], 3.4);
  EXPECT_DOUBLE_EQ(field.LargA[1], 3.04);
  EXPECT_EQ(field.NModInLength, 6);
  EXPECT_EQ(field.NModInHeight, 2);
  EXPECT_TRUE(field.IsModOrientFixed());
  // A field without table in the layout is refused by name.
  TModuleLayout empty;
  EXPECT_EQ(link.UpdateShdSceneFromMLTable(empty, field).ErrCode, efMLT_MLTableFrom3DNotFound);
}

// An L of 6.2 x 2.1 m with a 3.1 x 2.1 m wing above its left half, modules of 2 x 1 m in the table, 5 cm apart
// (steps of 2.05 x 1.05 m). By hand: the rows at y 0 and 1.05 hold modules at x 0, 2.05, 4.1 (the next one would
// end at 8.15); the rows at 2.1 and 3.15 only the one at x 0 (the next would end at 4.05, past 3.1); the row at
// 4.2 none: 8 modules. Each row shifted 0.5 m more: row 2 at 0.5, 2.55 (4.6 would end at 6.6), row 3 at 1.0
// (ends at 3.0), row 4 at 1.5 (ends at 3.5, past 3.1): 6. An outline 1.5 m wide holds none.
TEST(MLSceneFields, PolygonTableFilledByHand) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> outline;
    double padding;
    std::vector<int> perRow;
    TErrorCode error;
  };
  const std::vector<std::pair<double, double>> ell = {{0, 0}, {6.2, 0}, {6.2, 2.1}, {3.1, 2.1}, {3.1, 4.2}, {0, 4.2}};
  const Case cases[] = {
      {"L", ell, 0.0, {3, 3, 1, 1}, ecNone},
      {"L, rows shifted", ell, 0.5, {3, 2, 1}, ecNone},
      {"too narrow", {{0, 0}, {1.5, 0}, {1.5, 3}, {0, 3}}, 0.0, {}, efMLF_TablePolyTooSmall},
      {"two vertices", {{0, 0}, {6, 0}}, 0.0, {}, ecNone},
      // A sliver 300 km long and lower than a module: no place, said without walking it whole in 1 cm steps.
      {"long sliver", {{0, 0}, {3e5, 0}, {3e5, 0.6}, {0, 0.6}}, 0.0, {}, efMLF_TablePolyTooSmall},
      // 3 km by 2 km of 2 x 1 m modules: millions of places, an outline no table has.
      {"huge outline", {{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}}, 0.0, {}, efGEN_Err},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMLTable t;
    t.FieldObjType = pvShdArrayPoly;
    t.ModLength = 2.0;
    t.ModWidth = 1.0;
    t.ModOrient = moLandScape;
    t.ModSpacingX = t.ModSpacingY = 0.05;
    t.RowPadding = c.padding;
    for (const auto& [x, y] : c.outline) t.TableSummits.AddXY(x, y);
    EXPECT_EQ(t.FillModulesPoly().ErrCode, c.error);
    std::vector<int> perRow;
    for (const auto& m : t.Modules) {
      if (m->NoModLig > static_cast<int32_t>(perRow.size())) perRow.resize(static_cast<size_t>(m->NoModLig), 0);
      ++perRow[static_cast<size_t>(m->NoModLig - 1)];
      // Each module where the grid puts it, wholly inside the outline.
      EXPECT_NEAR(m->GetOrigX(), m->OrigX, 1e-9);
      EXPECT_NEAR(m->GetOrigY(), m->OrigY, 1e-9);
      for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {2.0, 0.0}, {2.0, 1.0}, {0.0, 1.0}})
        EXPECT_TRUE(t.TableSummits.ContainsPoint(TPoint2D(m->OrigX + dx, m->OrigY + dy), 0.02)) << m->NoModule;
    }
    EXPECT_EQ(perRow, c.perRow);
  }
}

// A polygon field whose outline starts 1 m right and 0.5 m up of its origin, tilted 25 degrees: its table's
// outline starts at 0, the table holds the L's 8 modules, each on the field's face, and written back the field's
// outline keeps its place while its modules are the table's in the field's plane.
TEST(MLSceneFields, PolygonFieldThroughTheLink) {
  TShdScene scene;
  auto& field = static_cast<TShdPolyField&>(scene.AddObject(MLFieldsGable(1.0, 0.5)));
  scene.FindOrientInFields(true);
  TModuleLayout l;
  TMLShdSceneLink link(scene);
  (void)link.UpDateMLTablesFromShdScene(l, "test");
  ASSERT_EQ(l.NMLTables(), 1);
  TMLTable& t = *l.MLTable(1);
  EXPECT_TRUE(t.IsPolyMLTable());
  EXPECT_NE(t.Calcul & (1u << 4), 0u);
  EXPECT_EQ(t.Comment, "Gable");
  EXPECT_EQ(t.XFillPos, 0);
  EXPECT_DOUBLE_EQ(t.TableSummits.GetXMin(), 0.0);
  EXPECT_DOUBLE_EQ(t.TableSummits.GetYMin(), 0.0);
  EXPECT_NEAR(t.MainWidth, 6.2, 1e-9);
  EXPECT_NEAR(t.MainHeight, 4.2, 1e-9);
  EXPECT_NEAR(t.ActiveArea3D, 6.2 * 2.1 + 3.1 * 2.1, 1e-9);
  t.ModLength = 2.0;
  t.ModWidth = 1.0;
  t.FillModules();
  ASSERT_EQ(t.Modules.size(), 8u);
  EXPECT_EQ(MLFieldsModulesOnFaces(l, scene, MLFieldsFaceOfTable), 8);
  // Written back: the outline where it was, the modules shifted by its corner.
  t.Modules[0]->Suppressed = true;
  EXPECT_TRUE(link.UpdateShdSceneFromMLTables(l).HasNoErrorOrWarning());
  EXPECT_DOUBLE_EQ(field.Sommets2D.GetXMin(), 1.0);
  EXPECT_DOUBLE_EQ(field.Sommets2D.GetYMin(), 0.5);
  ASSERT_EQ(field.ModulesList().size(), 7u);
  EXPECT_NEAR(field.ModulesList()[0]->OrigX, 1.0 + 2.05, 1e-9);
  EXPECT_NEAR(field.ModulesList()[0]->OrigY, 0.5, 1e-9);
  // The scene saved and read again: the written-back modules where they were, though off the field's own grid.
  field.PVModSizeStr = "M;1.000;2.000";
  auto out = TDOSStr::FromString("", dosCreate);
  scene.Write(*out);
  const std::string text = out->TakeText();
  TShdScene back;
  auto in = TDOSStr::FromString(text, dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoErrorOrWarning()) << text;
  ASSERT_EQ(back.ObjectsList.Fields().size(), 1u);
  const auto* read = dynamic_cast<const TShdPolyField*>(back.ObjectsList.Fields()[0]);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->ModulesList().size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_NEAR(read->ModulesList()[i]->OrigX, field.ModulesList()[i]->OrigX, 1e-4) << i;
    EXPECT_NEAR(read->ModulesList()[i]->OrigY, field.ModulesList()[i]->OrigY, 1e-4) << i;
  }
  EXPECT_EQ(read->IsEqual(field), 0u);
}

// Two N-S horizontal-axis trackers (or trackers of another kind) 2 m across and 10 m along their axis, 5 m apart
// east-west, no bands, rotation limits +-90 degrees; with a central gap of aGap along the axis when above 0 (the
// table then 2 + aGap across).
std::unique_ptr<TShdTrackerField> MLFieldsTrackers(double aGap, TFieldType aKind = ftTrackHorizNSAxis) {
  auto t = std::make_unique<TShdTrackerField>();
  t->PlanSuiv->FieldType = aKind;
  t->SetDefaultValues();
  t->Comment = "Trackers";
  t->NTablesInArray = 2;
  t->LongShed = 2 + aGap;
  t->LargShed = 10;
  t->Cadre = {0, 0, 0, 0};
  t->PitchEW = 5;
  t->ModSpacingX = t->ModSpacingY = 0.02;
  t->ModuleOrient = moLandScape;
  t->PVModSizeStr = "M;0.990;1.650";
  TPlanCapteurs variant;
  variant.FieldType = aKind;
  variant.Pitch = 5;
  variant.LargCapt = 2 + aGap;
  variant.InclAxe = 0;
  variant.LargHaut = variant.LargBas = 0;
  variant.InclMin = -90 * kMLFieldsDeg;
  variant.InclMax = 90 * kMLFieldsDeg;
  variant.CentralGap = aGap;
  variant.SetBacktracking(false);
  t->BackTracking_TransferTo_PlanSuiv(&variant, true);
  t->PlanSuiv->CentralGap = aGap;
  t->ConstruitObjet3D();
  return t;
}

int MLFieldsFaceOfTrackerHalf(const TMLTable& aTable) {
  return aTable.NoTrackerFace == 0 ? aTable.NoShed3D : 2 * aTable.NoShed3D - (aTable.NoTrackerFace == 2 ? 0 : 1);
}

// The tables of trackers turn a quarter: x along the axis (10 m), y across it (2 m). Modules of 1.65 x 0.99 m in
// landscape, 2 cm apart: 10.02 / 1.67 = 6 along the axis, 2.02 / 1.01 = 2 across, 12 a tracker. With the sun 10
// degrees high due east the trackers face it (rotation 80 degrees) and the western one loses 1 - 5 sin 10 / 2 of
// its width: a band 1.132 m across along its whole axis.
TEST(MLSceneFields, TrackersTurnedAQuarter) {
  TShdScene scene;
  auto& field = static_cast<TShdTrackerField&>(scene.AddObject(MLFieldsTrackers(0)));
  ASSERT_FALSE(field.IsCentralGapDefined(-1));
  TModuleLayout l;
  TMLShdSceneLink link(scene);
  (void)link.UpDateMLTablesFromShdScene(l, "test");
  ASSERT_EQ(l.NMLTables(), 2);
  MLFieldsModules(l);
  for (int32_t i = 1; i <= 2; ++i) {
    const TMLTable* found = l.MLTableByPar3DCreated(field.NoObjCreated, i, 0);
    ASSERT_NE(found, nullptr) << i;
    const TMLTable& t = *found;
    SCOPED_TRACE(i);
    EXPECT_EQ(t.FieldObjType, pvShdArrayTracking);
    EXPECT_EQ(t.NoTrackerFace, 0);
    EXPECT_DOUBLE_EQ(t.MainWidth, 10.0);
    EXPECT_DOUBLE_EQ(t.MainHeight, 2.0);
    EXPECT_EQ(t.NoOrient3D, 0);
    EXPECT_EQ(t.Comment, "Trackers, " + T("Tracker") + " #" + std::to_string(i));
    EXPECT_EQ(t.Modules.size(), 12u);
    EXPECT_EQ(static_cast<int>(t.Modules.size()), field.GetNModInLength(i, 0.03) * field.GetNModInHeight(i, 0.03));
  }
  EXPECT_EQ(MLFieldsModulesOnFaces(l, scene, MLFieldsFaceOfTrackerHalf), 24);
  (void)SetShadesToModulesGlob(l, scene, 10 * kMLFieldsDeg, -90 * kMLFieldsDeg);
  // Turned with the sun, the modules still lie on their faces.
  EXPECT_EQ(MLFieldsModulesOnFaces(l, scene, MLFieldsFaceOfTrackerHalf), 24);
  const double band = 2 * (1 - 5 * std::sin(10 * kMLFieldsDeg) / 2);
  int shaded = 0;
  for (int32_t i = 1; i <= 2; ++i) {
    const TMLTable& t = *l.MLTable(i);
    if (t.Shades.empty()) continue;
    ++shaded;
    ASSERT_EQ(t.Shades.size(), 1u);
    const TPoly2D& s = t.Shades[0];
    EXPECT_NEAR(s.GetXMin(), -0.001, 1e-5);
    EXPECT_NEAR(s.GetXMax(), 10.001, 1e-5);
    EXPECT_NEAR(s.GetYMax() - s.GetYMin(), band + 0.001, 2e-3);
    EXPECT_TRUE(std::fabs(s.GetYMin() + 0.001) < 1e-5 || std::fabs(s.GetYMax() - 2.001) < 1e-5);
  }
  EXPECT_EQ(shaded, 1);
  // The band covers one line of modules (0.99 m) and 1.132 - 1.01 m of the other, along all 6 columns.
  EXPECT_NEAR(l.ShadedAreaGlob[0], 6 * 1.65 * (0.99 + band - 1.01), 0.05);
  // Written back: the sizes of the field's tables from the turned table.
  l.MLTableByPar3DCreated(field.NoObjCreated, 1, 0)->MainWidth = 8.0;
  EXPECT_TRUE(link.UpdateShdSceneFromMLTable(l, field).HasNoErrorOrWarning());
  EXPECT_DOUBLE_EQ(field.LargShed, 8.0);
  EXPECT_DOUBLE_EQ(field.LongShed, 2.0);
  EXPECT_EQ(field.NModInLength, 2);
  EXPECT_EQ(field.NModInHeight, 6);
}

// An E-W frame tracker's table turns a quarter as a N-S axis tracker's does (10 m along x, 2 m across), and the
// shadows on its face turn with it: at every sun position each module corner is in the shade on its table exactly
// when it is in the shade of its face in 3D, and no shadow lands beyond its table.
TEST(MLSceneFields, FrameTrackerShadesTurnWithTheirTables) {
  TShdScene scene;
  scene.AddObject(MLFieldsTrackers(0, ftTrackFrameEW));
  TModuleLayout l;
  TMLShdSceneLink link(scene);
  (void)link.UpDateMLTablesFromShdScene(l, "test");
  ASSERT_EQ(l.NMLTables(), 2);
  MLFieldsModules(l);
  for (int32_t i = 1; i <= 2; ++i) {
    EXPECT_DOUBLE_EQ(l.MLTable(i)->MainWidth, 10.0) << i;
    EXPECT_DOUBLE_EQ(l.MLTable(i)->MainHeight, 2.0) << i;
  }
  EXPECT_EQ(MLFieldsModulesOnFaces(l, scene, MLFieldsFaceOfTrackerHalf), 24);
  int inShade = 0;
  for (const double h : {5.0, 10.0, 20.0})
    for (const double az : {-90.0, -45.0, 0.0, 45.0, 90.0}) {
      SCOPED_TRACE(std::to_string(h) + " " + std::to_string(az));
      (void)SetShadesToModulesGlob(l, scene, h * kMLFieldsDeg, az * kMLFieldsDeg);
      const tErrorRec rec = SetShadesFrom3DScene(l, scene);
      EXPECT_NE(rec.ErrCode, efMLF_ShadeNotInTable) << rec.EMessage;
      inShade += MLFieldsCornersInShade(l, scene, MLFieldsFaceOfTrackerHalf);
    }
  EXPECT_GT(inShade, 0);
}

// With a central gap of 0.2 m each tracker gives two halves, 1 m across each: "Left" then "Right" right after
// it, one line of 6 modules each, on the two PV faces of their tracker.
TEST(MLSceneFields, TrackerHalvesAcrossTheCentralGap) {
  TShdScene scene;
  auto& field = static_cast<TShdTrackerField&>(scene.AddObject(MLFieldsTrackers(0.2)));
  ASSERT_TRUE(field.IsCentralGapDefined(-1));
  TModuleLayout l;
  TMLShdSceneLink link(scene);
  // The field alone: its tables in the list's order, each second half right after its first.
  (void)link.UpdateMLTableFromShdScene(l, field.NoObjCreated, 0, 0);
  ASSERT_EQ(l.NMLTables(), 4);
  for (int32_t i = 1; i <= 4; ++i) {
    const TMLTable& t = *l.MLTable(i);
    SCOPED_TRACE(i);
    const int32_t tracker = (i + 1) / 2, side = i % 2 == 1 ? 1 : 2;
    EXPECT_EQ(t.NoShed3D, tracker);
    EXPECT_EQ(t.NoTrackerFace, side);
    EXPECT_DOUBLE_EQ(t.MainWidth, 10.0);
    EXPECT_NEAR(t.MainHeight, 1.0, 1e-9);
    EXPECT_EQ(t.Comment,
              "Trackers, " + T("Tracker") + " #" + std::to_string(tracker) + " " + T(side == 1 ? "Left" : "Right"));
  }
  MLFieldsModules(l);
  for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(l.MLTable(i)->Modules.size(), 6u) << i;
  EXPECT_EQ(MLFieldsModulesOnFaces(l, scene, MLFieldsFaceOfTrackerHalf), 24);
  // Refreshed again as a whole: the same four tables, a second half's strings kept.
  TMLTable* right = l.MLTableByPar3DCreated(field.NoObjCreated, 2, 2);
  ASSERT_NE(right, nullptr);
  right->Modules[2]->NoStringPar = 3;
  (void)link.UpDateMLTablesFromShdScene(l, "test");
  ASSERT_EQ(l.NMLTables(), 4);
  EXPECT_EQ(l.MLTableByPar3DCreated(field.NoObjCreated, 2, 2), right);
  EXPECT_EQ(right->ModuleByLiCol(1, 3)->NoStringPar, 3);
  EXPECT_EQ(MLFieldsModulesOnFaces(l, scene, MLFieldsFaceOfTrackerHalf), 24);
  // The sun 10 degrees high due east (then west): the trackers face it and the farther one is shaded 2.2 -
  // 5 sin 10 = 1.332 m across from its near edge: one half whole (1 m), the gap, then 0.132 m of the other half,
  // each band along the whole axis.
  for (const double az : {-90.0, 90.0}) {
    SCOPED_TRACE(az);
    (void)SetShadesToModulesGlob(l, scene, 10 * kMLFieldsDeg, az * kMLFieldsDeg);
    std::vector<double> bands;
    for (int32_t i = 1; i <= 4; ++i) {
      const TMLTable& t = *l.MLTable(i);
      if (t.Shades.empty()) continue;
      ASSERT_EQ(t.Shades.size(), 1u) << t.Comment;
      const TPoly2D& s = t.Shades[0];
      EXPECT_NEAR(s.GetXMin(), -0.001, 1e-5) << t.Comment;
      EXPECT_NEAR(s.GetXMax(), 10.001, 1e-5) << t.Comment;
      bands.push_back(std::min(s.GetYMax(), t.MainHeight) - std::max(s.GetYMin(), 0.0));
    }
    std::sort(bands.begin(), bands.end());
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_NEAR(bands[0], 2.2 - 5 * std::sin(10 * kMLFieldsDeg) - 1.2, 2e-3);
    EXPECT_NEAR(bands[1], 1.0, 1e-6);
    // Each module corner is in the shade on its table exactly when it is in the shade on the tracker's face in 3D:
    // the halves' shades and modules are turned the same way.
    int inShade = 0;
    for (int32_t i = 1; i <= 4; ++i) {
      const TMLTable& t = *l.MLTable(i);
      const PFace face = field.GetNthPVFace(MLFieldsFaceOfTrackerHalf(t));
      ASSERT_NE(face, nullptr);
      const std::vector<TPoly2D> shades3D = MLFieldsFaceShadesInPlane(*face);
      for (const auto& m : t.Modules) {
        const auto c3 = ModuleVertices3D(*m, field, field.DInclin);
        const double x = m->GetOrigX(), y = m->GetOrigY(), w = t.ModWidthInTable(), h = t.ModHeightInTable();
        const TPoint2D c2[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        for (size_t k = 0; k < 4; ++k) {
          const TVector3f q = face->GetPlanarFromLocal(c3[k]);
          bool in3 = false, in2 = false;
          for (const TPoly2D& p : shades3D) in3 = in3 || p.ContainsPoint(TPoint2D(q.x, q.y), 0.01);
          for (const TPoly2D& p : t.Shades) in2 = in2 || p.ContainsPoint(c2[k], 0.01);
          EXPECT_EQ(in2, in3) << t.Comment << " module " << m->NoModule << " corner " << k + 1;
          inShade += in2 ? 1 : 0;
        }
      }
    }
    // The whole half's 6 modules and the near side of the other half's 6.
    EXPECT_EQ(inShade, 6 * 4 + 6 * 2);
  }
  // Written back: both halves and the gap across the tracker.
  EXPECT_TRUE(link.UpdateShdSceneFromMLTables(l).HasNoErrorOrWarning());
  EXPECT_NEAR(field.LongShed, 2.2, 1e-9);
  EXPECT_DOUBLE_EQ(field.LargShed, 10.0);
}

// The layout's frame turns with a tracker field (each tracker's corner its vertex 4, negated unless its table lies
// along its axis): turned by 30 degrees in the scene, the field's trackers keep the places they have on the drawing
// of the field unturned (turning the corners by +azimuth would not), 5 m (the pitch) apart, across their axis for trackers
// whose table lies along it, along the row for the others.
TEST(MLSceneFields, TrackerCornersTurnWithTheField) {
  for (const TFieldType kind : {ftTrackHorizNSAxis, ftTrackTwoAxis}) {
    std::array<std::array<double, 2>, 2> step{};
    for (size_t a = 0; a < 2; ++a) {
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " " + std::to_string(a));
      TShdScene scene;
      auto& field = static_cast<TShdTrackerField&>(scene.AddObject(MLFieldsTrackers(0, kind)));
      field.DAzimut = a == 0 ? 0.0 : 30 * kMLFieldsDeg;
      field.ConstruitObjet3D();
      scene.OrientTiltMean[0] = 0.3;
      TModuleLayout l;
      TMLShdSceneLink link(scene);
      (void)link.UpDateMLTablesFromShdScene(l, "test");
      ASSERT_EQ(l.NMLTables(), 2);
      // The tracking orientation: flat, the azimuth of the tables' frame.
      EXPECT_DOUBLE_EQ(scene.OrientTiltMean[0], 0.0);
      EXPECT_NEAR(scene.OrientAzimMean[0],
                  field.DAzimut + (kind == ftTrackTwoAxis ? 0.0 : field.TrackingPlane()->AzimAxe + 1.57079633), 1e-12);
      const TMLTable& t1 = *l.MLTableByPar3DCreated(field.NoObjCreated, 1, 0);
      const TMLTable& t2 = *l.MLTableByPar3DCreated(field.NoObjCreated, 2, 0);
      step[a] = {t2.X3DRotOrig - t1.X3DRotOrig, t2.Y3DRotOrig - t1.Y3DRotOrig};
      // The reference corner: vertex 4 of the second tracker as it stands for a tracker whose table lies along its
      // axis, negated for the others.
      const TVector3f& corner = field.VerticesAbsolute()[size_t(field.NVerticesByTable() + 4)];
      const double sign = kind == ftTrackTwoAxis ? -1.0 : 1.0;
      EXPECT_NEAR(t2.X3DOrig, sign * corner.x, 1e-5);
      EXPECT_NEAR(t2.Y3DOrig, sign * corner.y, 1e-5);
      EXPECT_NEAR(std::hypot(step[a][0], step[a][1]), 5.0, 1e-3);
    }
    EXPECT_NEAR(step[1][0], step[0][0], 1e-3);
    EXPECT_NEAR(step[1][1], step[0][1], 1e-3);
    EXPECT_NEAR(std::fabs(kind == ftTrackTwoAxis ? step[0][0] : step[0][1]), 5.0, 1e-3);
  }
}

// A dome: its main field and the pair leaning against it, three rows of 5 x 2 m each, the main field facing west
// or east. The main field's tables carry the main-half flag, the pair's the opposite one; every module lies on its
// row, and a low sun from either side shades the modules where the shades of their faces lie.
TEST(MLSceneFields, DomeHalvesFlaggedAndOnTheirRows) {
  for (const double azimDeg : {90.0, -90.0}) {
    SCOPED_TRACE(azimDeg);
    TShdScene scene;
    auto& main = static_cast<TShdDomeField&>(scene.AddObject(std::make_unique<TShdDomeField>()));
    auto& back = static_cast<TShdDomeField&>(scene.AddObject(std::make_unique<TShdDomeField>()));
    main.Comment = "Dome";
    main.DInclin = 15 * kMLFieldsDeg;
    main.DAzimut = azimDeg * kMLFieldsDeg;
    main.PVModSizeStr = "M;0.990;1.650";
    main.ModSpacingX = main.ModSpacingY = 0.02;
    main.ModuleOrient = moLandScape;
    main.SetMainField(back);
    main.ConstruitObjet3D();
    back.ConstruitObjet3D();
    scene.FindOrientInFields(true);
    TModuleLayout l;
    TMLShdSceneLink link(scene);
    (void)link.UpDateMLTablesFromShdScene(l, "test");
    ASSERT_EQ(l.NMLTables(), 6);
    MLFieldsModules(l);
    size_t modules = 0;
    for (int32_t i = 1; i <= 6; ++i) {
      const TMLTable& t = *l.MLTable(i);
      SCOPED_TRACE(i);
      const bool isMain = t.NoField3DCreated == main.NoObjCreated;
      EXPECT_EQ(t.IsDomeMainOrient(), isMain);
      EXPECT_EQ(t.IsDomeOpposite(), !isMain);
      EXPECT_DOUBLE_EQ(t.MainWidth, 5.0);
      EXPECT_DOUBLE_EQ(t.MainHeight, 2.0);
      // 5.02 / 1.67 = 3.006 and 2.02 / 1.01 = 2: 6 modules a row.
      EXPECT_EQ(t.Modules.size(), 6u);
      modules += t.Modules.size();
    }
    EXPECT_EQ(static_cast<int>(modules), main.NModInField());
    EXPECT_EQ(MLFieldsModulesOnFaces(l, scene, MLFieldsFaceOfTable), 36);
    for (const double az : {-90.0, 90.0}) {
      SCOPED_TRACE(az);
      (void)SetShadesToModulesGlob(l, scene, 8 * kMLFieldsDeg, az * kMLFieldsDeg);
      EXPECT_GT(MLFieldsCornersInShade(l, scene, MLFieldsFaceOfTable), 0);
    }
  }
}

// One field refreshed: a table number past the field's count refreshes its last table only; a field changed by
// 0.1 m sends its filled tables back to placing their modules; a removed field loses its tables at the next whole
// update, the others keep theirs.
TEST(MLSceneFields, RefreshOfOneFieldAndOfTheWholeLayout) {
  TShdScene scene;
  auto& field = static_cast<TShdRectField&>(scene.AddObject(std::make_unique<TShdRectField>()));
  field.SetRectangles(3);
  field.LongA = {5.1, 5.1, 5.1};
  field.LargA = {2.02, 2.02, 2.02};
  field.XOrig = {0, 6, 12};
  field.YOrig = {0, 0, 0};
  field.ConstruitObjet3D();
  auto& other = static_cast<TShdRectField&>(scene.AddObject(std::make_unique<TShdRectField>()));
  other.ConstruitObjet3D();
  scene.FindOrientInFields(true);
  TModuleLayout l;
  TMLShdSceneLink link(scene);
  EXPECT_EQ(link.UpdateMLTableFromShdScene(l, field.NoObjCreated, 7, 0).ErrCode, ewMLF_SubArrayNotDef);
  ASSERT_EQ(l.NMLTables(), 1);
  EXPECT_EQ(l.MLTable(1)->NoShed3D, 3);
  EXPECT_EQ(link.UpdateMLTableFromShdScene(l, 999, 0, 0).ErrCode, efSHD_ShdFieldNotFound);
  (void)link.UpDateMLTablesFromShdScene(l, "test");
  ASSERT_EQ(l.NMLTables(), 4);
  MLFieldsModules(l);
  // Every module attributed, the shades computed.
  for (int32_t i = 1; i <= 4; ++i) {
    for (const auto& m : l.MLTable(i)->Modules) m->NoStringPar = 1;
    l.MLTable(i)->ModLayoutState = mlDefInverters;
  }
  // Nothing changed: the states stay.
  (void)link.UpdateMLTableFromShdScene(l, field.NoObjCreated, 0, 0);
  for (int32_t i = 1; i <= 3; ++i)
    EXPECT_EQ(l.MLTableByPar3DCreated(field.NoObjCreated, i, 0)->ModLayoutState, mlDefInverters);
  field.LongA[1] = 5.2;
  field.ConstruitObjet3D();
  (void)link.UpdateMLTableFromShdScene(l, field.NoObjCreated, 2, 0);
  const TMLTable* changed = l.MLTableByPar3DCreated(field.NoObjCreated, 2, 0);
  ASSERT_NE(changed, nullptr);
  EXPECT_DOUBLE_EQ(changed->MainWidth, 5.2);
  EXPECT_LT(changed->ModLayoutState, mlDefInverters);
  EXPECT_EQ(l.MLTableByPar3DCreated(field.NoObjCreated, 1, 0)->ModLayoutState, mlDefInverters);
  const int32_t otherCreated = other.NoObjCreated;
  l.MLTableByPar3DCreated(field.NoObjCreated, 1, 0)->Modules[0]->NoStringPar = 4;
  scene.DeleteObject(&other);
  (void)link.UpDateMLTablesFromShdScene(l, "test");
  ASSERT_EQ(l.NMLTables(), 3);
  EXPECT_EQ(l.MLTableByPar3DCreated(otherCreated, 1, 0), nullptr);
  EXPECT_EQ(l.MLTableByPar3DCreated(field.NoObjCreated, 1, 0)->Modules[0]->NoStringPar, 4);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// A row of sheds 5 mm wide makes no table; a field whose plane is none of the scene's orientations counts in the
// first; new tables inserted at a list position push the others back.
TEST(MLSceneFields, NarrowFieldsUnknownOrientationAndInsertion) {
  TShdScene scene;
  auto& roof = static_cast<TShdRectField&>(scene.AddObject(std::make_unique<TShdRectField>()));
  roof.SetRectangles(2);
  roof.LongA = {5.1, 5.1};
  roof.LargA = {2.02, 2.02};
  roof.XOrig = {0, 6};
  roof.YOrig = {0, 0};
  roof.ConstruitObjet3D();
  auto sheds = std::make_unique<TShdShedField>();
  sheds->NTablesInArray = 3;
  sheds->LongShed = 10;
  sheds->LargShed = 0.005;
  sheds->PitchNS = 4;
  sheds->ConstruitObjet3D();
  auto& rows = static_cast<TShdShedField&>(scene.AddObject(std::move(sheds)));
  TModuleLayout l;
  TMLShdSceneLink link(scene);
  // No orientation found yet: the roof's tables count in the first.
  ASSERT_EQ(roof.GetNoOrientInSystem(), -1);
  (void)link.UpdateMLTableFromShdScene(l, roof.NoObjCreated, 0, 0);
  ASSERT_EQ(l.NMLTables(), 2);
  EXPECT_EQ(l.MLTable(1)->NoOrient3D, 1);
  EXPECT_EQ(link.UpdateMLTableFromShdScene(l, rows.NoObjCreated, 0, 0).ErrCode, efSHD_ShdFieldLTXXcm);
  EXPECT_EQ(l.NMLTables(), 2);
  // Wide enough, the rows' three tables go before the roof's.
  rows.LargShed = 2.0;
  (void)link.UpdateMLTableFromShdScene(l, rows.NoObjCreated, 0, 1);
  ASSERT_EQ(l.NMLTables(), 5);
  for (int32_t i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(l.MLTable(i)->NoMLTable, i);
    EXPECT_EQ(l.MLTable(i)->NoField3DCreated, i <= 3 ? rows.NoObjCreated : roof.NoObjCreated);
    EXPECT_EQ(l.MLTable(i)->NoShed3D, i <= 3 ? i : i - 3);
  }
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

using MLSceneFieldsVariant = ml_test::TMLVersionStampedTest;

// A variant whose scene is the L-shaped polygon field of 6.2 x 2.1 m and 3.1 x 2.1 m, tilted 25 degrees, and whose
// array is one string of 8 modules of 2 x 1 m in landscape, 5 cm apart, on one inverter.
std::unique_ptr<TVCalcul> MLFieldsGableVariant() {
  auto v = ml_test::MLTestGridVariant({.PNom = 400, .Length = 2.0, .Width = 1.0, .NSerie = 8});
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.FieldType = ftFixedPlane;
  pc.NOrient = 1;
  pc.InclPlR = pc.InclPlMulti[1] = 25 * kMLFieldsDeg;
  auto* scene = dynamic_cast<TShdScene*>(v->CreateShdScene());
  if (scene == nullptr) return nullptr;
  scene->AddObject(MLFieldsGable());
  scene->FindOrientInFields(true);
  SetSceneSimulatesModLayout(*scene, true);
  scene->RAZNewObj();
  return v;
}

// The gable's layout: the polygon table holds the 8 modules counted by hand above, attributed in one string, stored
// with the variant and read back with its outline and strings, and refreshed from the scene again once the
// components are loaded.
TEST_F(MLSceneFieldsVariant, PolygonLayoutAttributedStoredAndReadBack) {
  auto v = MLFieldsGableVariant();
  ASSERT_NE(v, nullptr);
  auto* scene = dynamic_cast<TShdScene*>(v->ShdScene.get());
  ASSERT_NE(scene, nullptr);
  TModuleLayout& l = *v->ModuleLayout;
  TMLShdSceneLink link(*scene);
  const tErrorRec up = link.UpDateMLTablesFromShdScene(l, "test");
  ASSERT_TRUE(up.HasNoErrorOrWarning()) << up.EMessage;
  ASSERT_EQ(l.NMLTables(), 1);
  EXPECT_EQ(l.MLTable(1)->Modules.size(), 8u);
  EXPECT_EQ(l.NModDefined(0), l.NModInMainArray());
  const tErrorRec attrib = l.SetStringsAttributions();
  ASSERT_TRUE(attrib.HasNoErrorOrWarning()) << attrib.EMessage;
  EXPECT_EQ(l.NModAttributed(0), 8);
  EXPECT_EQ(l.ModLayoutGlobState, mlDefInverters);

  auto out = TDOSStr::FromString("", dosCreate);
  v->Write(*out);
  TVCalcul back(std::make_shared<TProjet>(false));
  auto in = TDOSStr::FromString(out->TakeText(), dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoFatalError());
  ASSERT_EQ(back.ModuleLayout->NMLTables(), 1);
  const TMLTable& t = *back.ModuleLayout->MLTable(1);
  EXPECT_TRUE(t.IsPolyMLTable());
  EXPECT_EQ(t.TableSummits.Count(), 6);
  EXPECT_EQ(back.ModuleLayout->NModAttributed(0), 8);
  // The components loaded, the table refreshed from the scene and the inputs derived again, as a run does.
  TSubArray& backSa = *back.GetMainArray()->SubArray(1);
  const TSubArray& sa = *v->GetMainArray()->SubArray(1);
  backSa.PVModule = std::make_unique<TPVModule>();
  backSa.PVModule->CopyInst(*sa.PVModule);
  backSa.PVModule->SetParentObj(&backSa);
  backSa.Inverter = std::make_unique<TGridInverter>();
  backSa.Inverter->CopyInst(*sa.Inverter);
  backSa.Inverter->SetParentObj(&backSa);
  auto* backScene = dynamic_cast<TShdScene*>(back.ShdScene.get());
  ASSERT_NE(backScene, nullptr);
  TMLShdSceneLink backLink(*backScene);
  tErrorRec refresh = backLink.UpDateMLTablesFromShdScene(*back.ModuleLayout, "test");
  if (refresh.HasNoErrorOrWarning()) refresh = back.ModuleLayout->InitializeFromSystem(1, &backLink);
  ASSERT_TRUE(refresh.HasNoErrorOrWarning()) << refresh.EMessage;
  EXPECT_EQ(back.ModuleLayout->MLTable(1)->Modules.size(), 8u);
  EXPECT_EQ(back.ModuleLayout->NModAttributed(0), 8);
  EXPECT_EQ(back.ModuleLayout->ModLayoutGlobState, mlDefInverters);
}

// The gable's field keeps its own copy of its table's modules. Written back from the attributed table, the copy is
// the table's and the layout compares equal to itself; an edit of the copy alone shows in bit 27 (count, row or
// column) or bit 28 (string). A module suppressed in the table is left out of the copy, not counted as a difference.
TEST_F(MLSceneFieldsVariant, PolygonFieldsOwnModulesAgainstItsTable) {
  auto v = MLFieldsGableVariant();
  ASSERT_NE(v, nullptr);
  auto* scene = dynamic_cast<TShdScene*>(v->ShdScene.get());
  ASSERT_NE(scene, nullptr);
  TModuleLayout& l = *v->ModuleLayout;
  TMLShdSceneLink link(*scene);
  ASSERT_TRUE(link.UpDateMLTablesFromShdScene(l, "test").HasNoErrorOrWarning());
  ASSERT_TRUE(l.SetStringsAttributions().HasNoErrorOrWarning());
  auto* field = dynamic_cast<TShdPolyField*>(scene->ObjectsList.Fields()[0]);
  ASSERT_NE(field, nullptr);
  TMLTable& table = *l.MLTable(1);
  ASSERT_EQ(table.Modules.size(), 8u);
  constexpr uint32_t kOwnBits = (1u << 27) | (1u << 28);
  using TEdit = void (*)(TMLTable&);
  const struct {
    const char* edit;
    TEdit table;  // before the table is written back into its field
    TEdit own;    // on the field's copy, after
    size_t ownCount;
    uint32_t bits;
  } cases[] = {
      {"none", nullptr, nullptr, 8, 0},
      {"a module dropped", nullptr, [](TMLTable& o) { o.Modules.pop_back(); }, 7, 1u << 27},
      {"a module moved a column", nullptr, [](TMLTable& o) { o.Modules[2]->NoModCol += 1; }, 8, 1u << 27},
      {"a module moved a row", nullptr, [](TMLTable& o) { o.Modules[5]->NoModLig += 1; }, 8, 1u << 27},
      {"a module in another string", nullptr, [](TMLTable& o) { o.Modules[0]->NoStringPar += 1; }, 8, 1u << 28},
      {"a module moved and in another string", nullptr,
       [](TMLTable& o) {
         o.Modules[7]->NoModCol += 1;
         o.Modules[7]->NoStringPar += 1;
       },
       8, kOwnBits},
      {"a module suppressed in the table", [](TMLTable& t) { t.Modules[3]->Suppressed = true; }, nullptr, 7, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    for (const auto& m : table.Modules) m->Suppressed = false;
    if (c.table != nullptr) c.table(table);
    ASSERT_TRUE(link.UpdateShdFieldFromMLTable(table).HasNoErrorOrWarning());
    ASSERT_EQ(field->MLTableP->Modules.size(), 8u - (c.table != nullptr ? 1u : 0u));
    if (c.own != nullptr) c.own(*field->MLTableP);
    EXPECT_EQ(field->MLTableP->Modules.size(), c.ownCount);
    EXPECT_EQ(l.IsEqual(l) & kOwnBits, c.bits);
  }
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// A tracking variant: the two N-S trackers (12 modules each, 1.65 x 0.99 m in landscape) and an array of two
// strings of 12 on one inverter each. The layout's tables come turned from the trackers, every module placed and
// attributed, each tracker a string along its axis.
TEST_F(MLSceneFieldsVariant, TrackerLayoutThroughItsVariant) {
  auto v = ml_test::MLTestGridVariant(
      {.PNom = 330, .Length = 1.65, .Width = 0.99, .NSerie = 12, .NStrings = 2, .NInverters = 2});
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.IsDefined = true;
  pc.FieldType = ftTrackHorizNSAxis;
  auto* scene = dynamic_cast<TShdScene*>(v->CreateShdScene());
  ASSERT_NE(scene, nullptr);
  auto& field = static_cast<TShdTrackerField&>(scene->AddObject(MLFieldsTrackers(0)));
  scene->SetObjectLoaded();
  TModuleLayout& l = *v->ModuleLayout;
  TMLShdSceneLink link(*scene);
  const tErrorRec up = link.UpDateMLTablesFromShdScene(l, "test");
  EXPECT_TRUE(up.HasNoErrorOrWarning()) << up.EMessage;
  ASSERT_EQ(l.NMLTables(), 2);
  EXPECT_TRUE(l.isTracking());
  EXPECT_EQ(l.NModDefined(0), 24);
  EXPECT_EQ(l.NModInMainArray(), 24);
  EXPECT_TRUE(l.VerifColAlignment(0).HasNoErrorOrWarning());
  const tErrorRec attrib = l.SetStringsAttributions();
  ASSERT_TRUE(attrib.HasNoErrorOrWarning()) << attrib.EMessage;
  EXPECT_EQ(l.NModAttributed(0), 24);
  for (int32_t i = 1; i <= 2; ++i) {
    const TMLTable& t = *l.MLTableByPar3DCreated(field.NoObjCreated, i, 0);
    const int32_t s = t.Modules.front()->NoStringPar;
    for (const auto& m : t.Modules) EXPECT_EQ(m->NoStringPar, s) << t.Comment;
  }
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// Two polygon fields of 10 x 2 m tilted 25 degrees toward the equator, the second 5 m behind the first (their
// outlines starting 1 m right and 0.5 m up of their origins): with the sun 10 degrees high in front, the back field
// loses 1 - 5 sin 10 / (2 sin 35) = 0.2431 of its height, a band 0.486 m up from its lower edge along its whole width,
// and its modules are shaded where the shade of its face lies.
TEST(MLSceneFields, PolygonShadeOnItsTable) {
  TShdScene scene;
  std::vector<int32_t> created;
  for (int k = 0; k < 2; ++k) {
    auto p = std::make_unique<TShdPolyField>();
    const double x0 = 1.0, y0 = 0.5;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 2.0}, {0.0, 2.0}})
      p->Sommets2D.AddXY(x + x0, y + y0);
    p->DInclin = 25 * kMLFieldsDeg;
    p->ModSpacingX = p->ModSpacingY = 0.02;
    p->ModuleOrient = moLandScape;
    // The outlines' corners brought back onto the rows' line: the second field 5 m behind the first.
    const double back = k == 1 ? 5.0 : 0.0;
    p->DOrigine = TPoint3D(x0, back + y0 * std::cos(25 * kMLFieldsDeg), -y0 * std::sin(25 * kMLFieldsDeg));
    p->ConstruitObjet3D();
    created.push_back(scene.AddObject(std::move(p)).NoObjCreated);
  }
  scene.FindOrientInFields(true);
  TModuleLayout l;
  TMLShdSceneLink link(scene);
  (void)link.UpDateMLTablesFromShdScene(l, "test");
  ASSERT_EQ(l.NMLTables(), 2);
  MLFieldsModules(l);
  (void)SetShadesToModulesGlob(l, scene, 10 * kMLFieldsDeg, 0.0);
  const double band = 2 * (1 - 5 * std::sin(10 * kMLFieldsDeg) / (2 * std::sin(35 * kMLFieldsDeg)));
  int shaded = 0;
  for (int32_t i = 1; i <= 2; ++i) {
    const TMLTable& t = *l.MLTable(i);
    if (t.Shades.empty()) continue;
    ++shaded;
    ASSERT_EQ(t.Shades.size(), 1u);
    EXPECT_NEAR(t.Shades[0].GetYMax(), band, 2e-3);
    EXPECT_NEAR(t.Shades[0].GetYMin(), -0.001, 1e-5);
    EXPECT_NEAR(t.Shades[0].GetXMin(), -0.001, 1e-5);
    EXPECT_NEAR(t.Shades[0].GetXMax(), 10.001, 1e-5);
  }
  EXPECT_EQ(shaded, 1);
  EXPECT_GT(MLFieldsCornersInShade(l, scene, MLFieldsFaceOfTable), 0);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

using MLSceneFieldsFaces = ml_test::TMLVersionStampedTest;

// The layout's modules listed on the scene's PV faces: each face lists its table's modules in their order (a
// suppressed one left empty), every module of the layout on exactly one face, and each listed module's corners on
// the face that lists it. Fields of each way to their tables: a tracker's halves across its central gap (6 modules
// each), the rectangles of a field (12 and 9), and a polygon's own table, not the layout's: the polygon is filled
// with 8 modules of 2 x 1 m (3 x 2 in the 6.2 x 2.1 m bottom of the L, 1 x 2 in its 3.1 x 2.1 m wing), then one is
// taken off the field, so that its face lists 7 while the layout's table still holds 8.
TEST_F(MLSceneFieldsFaces, ModulesListedOnTheirFaces) {
  enum Kind { kGapTrackers, kRectangles, kPolygon };
  struct Case {
    const char* name;
    Kind kind;
    std::vector<size_t> modulesByFace;
  } const cases[] = {
      {"tracker halves", kGapTrackers, {6, 6, 6, 6}},
      {"rectangles", kRectangles, {12, 9}},
      {"polygon", kPolygon, {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool twoByOne = c.kind == kPolygon;
    auto v = ml_test::MLTestGridVariant({.PNom = 400, .Length = twoByOne ? 2.0 : 1.65, .Width = twoByOne ? 1.0 : 0.99});
    TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
    pc.IsDefined = true;
    pc.FieldType = c.kind == kGapTrackers ? ftTrackHorizNSAxis : ftFixedPlane;
    pc.NOrient = 1;
    pc.InclPlR = pc.InclPlMulti[1] = (c.kind == kPolygon ? 25 : 20) * kMLFieldsDeg;
    auto* scene = dynamic_cast<TShdScene*>(v->CreateShdScene());
    ASSERT_NE(scene, nullptr);
    TShdField* field = nullptr;
    if (c.kind == kGapTrackers) {
      field = &dynamic_cast<TShdField&>(scene->AddObject(MLFieldsTrackers(0.2)));
    } else if (c.kind == kRectangles) {
      field = &dynamic_cast<TShdField&>(scene->AddObject(MLFieldsRoof()));
    } else {
      field = &dynamic_cast<TShdField&>(scene->AddObject(MLFieldsGable()));
    }
    // An obstacle's faces list nothing.
    TShdObject& box = scene->AddObject(shading_test::Box({30, 30, 0}, {31, 31, 2}));
    scene->FindOrientInFields(true);
    TModuleLayout& l = *v->ModuleLayout;
    TMLShdSceneLink link(*scene);
    (void)link.UpDateMLTablesFromShdScene(l, "test");
    // The tables whose modules the faces list.
    std::vector<TMLTable*> tables;
    if (c.kind != kPolygon) {
      MLFieldsModules(l);
      for (int32_t i = 1; i <= l.NMLTables(); ++i) tables.push_back(l.MLTable(i));
    } else {
      auto& poly = dynamic_cast<TShdPolyField&>(*field);
      poly.FillWithModules();
      ASSERT_EQ(poly.ModulesList().size(), 8u);
      poly.ModulesList().pop_back();
      ASSERT_EQ(l.NMLTables(), 1);
      ASSERT_EQ(l.MLTable(1)->Modules.size(), 8u);
      tables.push_back(poly.MLTableP.get());
    }
    TModule& suppressed = *tables.front()->Modules[1];
    suppressed.Suppressed = true;
    scene->UpdateFromModuleLayout();

    size_t listed = 0, layoutModules = 0;
    int emptyPlaces = 0;
    for (const TMLTable* t : tables) layoutModules += t->Modules.size();
    std::vector<const TFace*> pvFaces;
    for (const auto& f : field->Faces())
      if (f->IsPV) pvFaces.push_back(f.get());
    ASSERT_EQ(pvFaces.size(), c.modulesByFace.size());
    for (size_t k = 0; k < pvFaces.size(); ++k) {
      SCOPED_TRACE(k + 1);
      const TFace& face = *pvFaces[k];
      ASSERT_EQ(face.ModulesListFace.size(), c.modulesByFace[k]);
      const TMLTable* table = nullptr;
      bool empty = false;
      for (size_t n = 0; n < face.ModulesListFace.size(); ++n) {
        const auto* m = static_cast<const TModule*>(static_cast<const TShdModuleView*>(face.ModulesListFace[n]));
        if (m == nullptr) {
          EXPECT_EQ(n, 1u) << "only the suppressed module's place is empty";
          empty = true;
          ++emptyPlaces;
          continue;
        }
        ++listed;
        if (table == nullptr) table = m->Table;
        EXPECT_EQ(m->Table, table) << "one table a face";
        EXPECT_EQ(m, table->Modules[n].get()) << "in the table's order";
        EXPECT_TRUE(MLFieldsOnFace(face, ModuleVertices3D(*m, *field, field->DInclin))) << "module " << m->NoModule;
      }
      if (empty) {
        EXPECT_EQ(table, suppressed.Table);
      }
    }
    EXPECT_EQ(emptyPlaces, 1);
    EXPECT_EQ(listed + 1, layoutModules) << "every module but the suppressed one listed once";
    for (const auto& f : field->Faces()) {
      if (!f->IsPV) {
        EXPECT_TRUE(f->ModulesListFace.empty());
      }
    }
    for (const auto& f : box.Faces()) EXPECT_TRUE(f->ModulesListFace.empty());
    // Without a layout in the variant the faces list nothing any more.
    v->ModuleLayout.reset();
    scene->UpdateFromModuleLayout();
    for (const TFace* f : pvFaces) EXPECT_TRUE(f->ModulesListFace.empty());
  }
}

}  // namespace
}  // namespace tarvik
