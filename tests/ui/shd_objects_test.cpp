// The shading objects' dialogs as the user reaches them: the elementary shape from the 3D editor's create and
// properties commands on the demo's sheds scene, the building's parts, the generic mesh's whole-object operations
// and the extruded polygon's grid of points. Their rows' limits are checked without a window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTreeView>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <functional>
#include <memory>

#include "shading/building/building_object.h"
#include "shading/editing/scene_edit_session.h"
#include "shading/elementary/elem_object.h"
#include "shading/tools/rotate_gizmo.h"
#include "util/math/math_angles.h"
#include "shading/elementary/extruded_polygon.h"
#include "shading/faceted/generic_object.h"
#include "shading/ground/ground_object.h"
#include "shading/ground/ground_selection.h"
#include "shading/lists/shd_object_group.h"
#include "shading/lists/shd_zone.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/balloon_hint.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/editor/shd_object_icons.h"
#include "ui/shading/editor/commands_editor.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/editor/trees_models.h"
#include "ui/shading/objects/elem_object_form.h"
#include "ui/shading/objects/extruded_polygon_form.h"
#include "ui/shading/objects/generic_object_form.h"
#include "ui/shading/objects/ground_object_form.h"
#include "ui/shading/objects/object_groups_form.h"
#include "ui/shading/objects/object_dialogs.h"
#include "ui/shading/objects/objects_rules.h"
#include "shading/tools/move_gizmo.h"
#include "shading/tools/object_vertices_edit_tool.h"
#include "shading/tools/transversal_cut_tool.h"
#include "ui/view3d/view3d_widget.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::WhenShownReady;

template <class T>
T* ObjChild(QWidget& aWindow, const char* aName) {
  return aWindow.findChild<T*>(QString::fromLatin1(aName));
}

// The dialogs opened from now on, in turn: each step gets the next one (of its class) once it is ready, and must
// close it.
struct TObjDialogSteps {
  std::vector<std::function<void(TShdObjectForm&)>> Steps;
  int Opened = 0;
  TObjDialogSteps() {
    TShdObjectForm::OnOpen() = [this](TShdObjectForm& d) {
      const size_t i = size_t(Opened++);
      if (i >= Steps.size()) return;
      WhenShownReady(d, [this, &d, i] { Steps[i](d); });
    };
  }
  ~TObjDialogSteps() { TShdObjectForm::OnOpen() = {}; }
};

// ---- Without a window ----

// Every size takes no negative value and every count stays within what the shapes are built with; the rows the
// kinds name keep their own limits (3 to 16 sides, a rotation within a half turn either way).
TEST(ShdObjectRules, RowsRefuseNegativeSizesAndBoundTheCounts) {
  for (int k = oeTriangle; k <= oeElectricPylon; ++k) {
    SCOPED_TRACE(k);
    TShdElemObject o;
    o.ObjetElemType = tObjetElemType(k);
    const std::vector<TElemParamRow> rows = ElemParamRows(o.ObjetElemType);
    ASSERT_EQ(int(rows.size()), o.NParams());
    for (const TElemParamRow& r : rows) {
      EXPECT_FALSE(r.Key.empty());
      if (r.Unit == tElemRowUnit::Metre && r.Key != "LeftShift") {
        EXPECT_EQ(r.Min, 0.0) << r.Key;
        EXPECT_GT(r.Max, 0.0) << r.Key;
      }
      if (r.Unit == tElemRowUnit::None) {
        EXPECT_GT(r.Max, r.Min) << r.Key;
        EXPECT_LE(r.Max, kElemMaxCount) << r.Key;
      }
    }
  }
  const std::vector<TElemParamRow> poly = ElemParamRows(oeRegularPolygon);
  EXPECT_EQ(poly[1].Min, 3.0);
  EXPECT_EQ(poly[1].Max, 16.0);
  EXPECT_EQ(poly[2].Unit, tElemRowUnit::Degree);
  EXPECT_EQ(poly[2].Min, -180.0);
  EXPECT_EQ(poly[2].Max, 180.0);
  // A trapezium's upper base may stand left of the lower one.
  EXPECT_LT(ElemParamRows(oeTrapeze)[3].Min, 0.0);
  // A kind the table does not know: ten plain rows.
  EXPECT_EQ(ElemParamRows(oeNone).size(), 10u);
}

// The list holds the 27 kinds under 4 headings; a heading picks the first kind of its section.
TEST(ShdObjectRules, KindListHeadingsPickTheFirstKindOfTheirSection) {
  const auto& lines = ElemKindLines();
  ASSERT_EQ(lines.size(), 31u);
  const auto lineOf = [&lines](const char* aKey) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].Key == aKey) return int(i);
    return -1;
  };
  EXPECT_EQ(ElemKindOfLine(lineOf("Sect_Surfaces")), oeTriangle);
  EXPECT_EQ(ElemKindOfLine(lineOf("Sect_Volumes")), oeParallelepipede);
  EXPECT_EQ(ElemKindOfLine(lineOf("Sect_BuildingElements")), oeHouse);
  EXPECT_EQ(ElemKindOfLine(lineOf("Sect_SpecialShapes")), oeWindTurbine);
  EXPECT_EQ(ElemKindOfLine(31), oeNone);
  for (int k = oeTriangle; k <= oeElectricPylon; ++k) EXPECT_EQ(ElemKindOfLine(ElemLineOfKind(tObjetElemType(k))), k);
}

// The thin ratio is the scene's, also for a part of a building of that scene.
TEST(ShdObjectRules, ThinRatioSceneOfAPartIsTheBuildingsScene) {
  TShdScene scene;
  TShdElemObject own(&scene);
  TShdBuildingObject building(&scene);
  TShdElemObject part(&building);
  TShdElemObject loose;
  EXPECT_EQ(ThinRatioScene(own), &scene);
  EXPECT_EQ(ThinRatioScene(part), &scene);
  EXPECT_EQ(ThinRatioScene(loose), nullptr);
}

// ---- The dialogs from the editor ----

struct ShdObjectsFromEditor : ::testing::Test {
  TShdScene Scene;
  std::unique_ptr<TPerspectiveForm> Form;
  TEditorCommands* Commands = nullptr;

  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    RegisterObjectDialogs();
    BuildDemoShedsScene(Scene);
    TPerspectiveForm::CameraTransitionMs() = 0;
    Form = std::make_unique<TPerspectiveForm>(nullptr, QStringLiteral("GlobalShadingScene"));
    Form->PrepareScene(Scene, PerspectiveOptionsAll);
    Form->resize(1280, 720);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Form));
    Commands = TEditorCommands::Of(*Form);
    ASSERT_NE(Commands, nullptr);
  }
  TShdScene& Working() { return *Form->WorkingScene(); }
  // An object put in the working scene as if it had been kept earlier (not new).
  template <class T>
  T& AddKept(std::unique_ptr<T> aObj) {
    aObj->RAZNewObj();
    aObj->NoObjCreated = Working().ObjectsList.GetLastCreated() + 1;
    auto& o = static_cast<T&>(Working().AddObject(std::move(aObj)));
    Form->View().Nodes().Rebuild();
    Commands->Trees().UpdateTrees();
    return o;
  }
  void EditProperties(TShdObject& aObj) {
    Commands->Session().Select({&aObj});
    Form->UpdateUI();
    ASSERT_TRUE(Form->Action("EditObjectAction")->isEnabled());
    Form->Action("EditObjectAction")->trigger();
  }
};

// The create command opens a unit box named after the scene's boxes, not modified: Cancel asks nothing and adds
// nothing. Picked from the list, a house gets its own dimensions and the perspective view; a rectangle its own and
// the top view; OK adds it to the scene with what was typed.
TEST_F(ShdObjectsFromEditor, NewObjectTakesTheKindsDimensionsAndJoinsTheSceneOnOk) {
  const int before = Working().ObjectsList.Count();
  tarvik_testing::TMessageHook hook;
  TObjDialogSteps steps;
  steps.Steps.push_back([](TShdObjectForm& d) {
    auto& e = dynamic_cast<TElementaryObjectForm&>(d);
    EXPECT_EQ(e.Working().ObjetElemType, oeParallelepipede);
    for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(e.Working().Param[size_t(i)], 1.0);
    EXPECT_EQ(ObjChild<QLineEdit>(d, "CommentEdit")->text().toStdString(), e.Working().Comment);
    EXPECT_FALSE(e.Working().GetModified());
    EXPECT_EQ(d.HelpScreen(), kPerspectiveHelpTopic);
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  steps.Steps.push_back([](TShdObjectForm& d) {
    auto& e = dynamic_cast<TElementaryObjectForm&>(d);
    auto* kind = ObjChild<QComboBox>(d, "ShapeTypeCBox");
    tarvik_testing::Choose(kind, ElemLineOfKind(oeHouse));
    const double house[] = {8, 12, 5, 30, 0.5, 0.5};
    for (int i = 1; i <= 6; ++i) EXPECT_DOUBLE_EQ(e.Working().Param[size_t(i)], house[i - 1]) << i;
    EXPECT_TRUE(e.ParamEdit(6)->isVisible());
    EXPECT_FALSE(e.ParamEdit(7)->isVisible());
    EXPECT_EQ(e.ParamLabel(4)->text(), UiText("RoofTiltAngle", toCapital));
    EXPECT_TRUE(d.Action("PerspectiveViewAction")->isChecked());
    EXPECT_EQ(ObjChild<QToolButton>(d, "ColorLBtn")->text(), UiText("Roof", toCapital));
    tarvik_testing::Choose(kind, ElemLineOfKind(oeRectangle));
    EXPECT_DOUBLE_EQ(e.Working().Param[2], 2.0);
    EXPECT_DOUBLE_EQ(e.Working().Param[3], 0.0);
    EXPECT_TRUE(d.Action("TopViewAction")->isChecked());
    EXPECT_FALSE(ObjChild<QToolButton>(d, "ColorLBtn")->isVisible());
    tarvik_testing::Type(e.ParamEdit(1), QStringLiteral("4.5"));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  Form->Action("CreateElemObjectAction")->trigger();
  EXPECT_EQ(Working().ObjectsList.Count(), before);
  EXPECT_EQ(hook.Count(), 0);
  Form->Action("CreateElemObjectAction")->trigger();
  ASSERT_EQ(steps.Opened, 2);
  ASSERT_EQ(Working().ObjectsList.Count(), before + 1);
  auto* added = dynamic_cast<TShdElemObject*>(Working().ObjectsList.ShdObject(before + 1));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->ObjetElemType, oeRectangle);
  EXPECT_DOUBLE_EQ(added->Param[1], 4.5);
  EXPECT_FALSE(added->IsNewObj());
}

// Zoomed far out (the box a speck in the view), the user types a larger width: the view fits the box again, which
// then spans well over a third of the view one way.
TEST_F(ShdObjectsFromEditor, ADimensionTypedFitsTheViewToTheObject) {
  TObjDialogSteps steps;
  double before = 0.0, after = 0.0;
  const auto span = [](TShdObjectForm& d, TShdElemObject& o) {
    o.SetAbsoluteVertices();
    const TAABB box = o.GetAABBAbsolute();
    const TViewCamera& c = d.View().View().Camera;
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (int k = 0; k < 8; ++k) {
      const TVector3f p{(k & 1) ? box.Max.x : box.Min.x, (k & 2) ? box.Max.y : box.Min.y, (k & 4) ? box.Max.z : box.Min.z};
      const TVector3f sc = c.WorldToScreen(p);
      x0 = std::min(x0, double(sc.x)), x1 = std::max(x1, double(sc.x));
      y0 = std::min(y0, double(sc.y)), y1 = std::max(y1, double(sc.y));
    }
    return std::max((x1 - x0) / c.Width, (y1 - y0) / c.Height);
  };
  steps.Steps.push_back([&](TShdObjectForm& d) {
    auto& e = dynamic_cast<TElementaryObjectForm&>(d);
    for (int i = 0; i < 20; ++i) d.Action("ZoomOutAction")->trigger();
    before = span(d, e.Working());
    tarvik_testing::Type(e.ParamEdit(1), QStringLiteral("3"));
    after = span(d, e.Working());
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  Form->Action("CreateElemObjectAction")->trigger();
  ASSERT_EQ(steps.Opened, 1);
  EXPECT_LT(before, 0.2);
  EXPECT_GT(after, 0.35) << "before " << before;
  EXPECT_LT(after, 1.01);
}

// Limits: 17 sides, a rotation of 200 degrees and a negative width are refused with a message and leave the value.
TEST_F(ShdObjectsFromEditor, OutOfRangeEntriesAreRefused) {
  auto o = std::make_unique<TShdElemObject>(&Working());
  o->SetKind(oeRegularPolygon);
  TShdElemObject& poly = AddKept(std::move(o));
  tarvik_testing::TMessageHook hook;
  TObjDialogSteps steps;
  steps.Steps.push_back([](TShdObjectForm& d) {
    auto& e = dynamic_cast<TElementaryObjectForm&>(d);
    const auto refused = [&d](QLineEdit* aEdit, const QString& aText) {
      d.BalloonHint().HideHint();
      tarvik_testing::Type(aEdit, aText);
      EXPECT_TRUE(d.BalloonHint().isVisible() && !d.BalloonHint().Description().isEmpty()) << aText.toStdString();
    };
    refused(e.ParamEdit(2), QStringLiteral("17"));
    EXPECT_DOUBLE_EQ(e.Working().Param[2], 6.0);
    tarvik_testing::Type(e.ParamEdit(2), QStringLiteral("16"));
    EXPECT_DOUBLE_EQ(e.Working().Param[2], 16.0);
    refused(e.ParamEdit(3), QStringLiteral("200"));
    EXPECT_DOUBLE_EQ(e.Working().Param[3], 0.0);
    refused(e.ParamEdit(1), QStringLiteral("-2"));
    EXPECT_DOUBLE_EQ(e.Working().Param[1], 1.0);
    // Back to a valid entry, so that OK may close.
    tarvik_testing::Type(e.ParamEdit(1), QStringLiteral("2"));
    tarvik_testing::Type(e.ParamEdit(3), QStringLiteral("-180"));
    // The list's headings are not kinds: the keys go from the last kind of a section to the first of the next.
    auto* kind = ObjChild<QComboBox>(d, "ShapeTypeCBox");
    tarvik_testing::Choose(kind, ElemLineOfKind(oeParallelepipede));
    EXPECT_EQ(e.Working().ObjetElemType, oeParallelepipede);
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Up);
    EXPECT_EQ(e.Working().ObjetElemType, oePseudoCircleSector);
    tarvik_testing::Choose(kind, ElemLineOfKind(oeRegularPolygon));
    tarvik_testing::Type(e.ParamEdit(2), QStringLiteral("16"));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EditProperties(poly);
  ASSERT_EQ(steps.Opened, 1);
  EXPECT_EQ(poly.ObjetElemType, oeRegularPolygon);
  EXPECT_DOUBLE_EQ(poly.Param[2], 16.0);
}

// A cable is a thin object: its box and ratio show; a tree cannot be one: they hide and the flag goes. Undo puts
// the cable back with its rows and its flag; Cancel then asks, and No leaves the scene's object as it was.
TEST_F(ShdObjectsFromEditor, ThinObjectBoxFollowsTheKindAndUndoRestoresIt) {
  auto o = std::make_unique<TShdElemObject>(&Working());
  o->SetKind(oeCable);
  TShdElemObject& cable = AddKept(std::move(o));
  ASSERT_TRUE(cable.GetThinObject());
  tarvik_testing::TMessageHook hook;
  TObjDialogSteps steps;
  steps.Steps.push_back([&hook](TShdObjectForm& d) {
    auto& e = dynamic_cast<TElementaryObjectForm&>(d);
    auto* thin = ObjChild<QCheckBox>(d, "ThinObjetCheckB");
    EXPECT_TRUE(thin->isVisible());
    EXPECT_TRUE(thin->isChecked());
    EXPECT_TRUE(ObjChild<QLineEdit>(d, "ThinObjectEdit")->isEnabled());
    EXPECT_EQ(e.ParamLabel(4)->text(), UiText("NbOfSegments", toCapital));
    tarvik_testing::Choose(ObjChild<QComboBox>(d, "ShapeTypeCBox"), ElemLineOfKind(oeTree));
    EXPECT_FALSE(thin->isVisible());
    EXPECT_FALSE(ObjChild<QLineEdit>(d, "ThinObjectEdit")->isVisible());
    EXPECT_FALSE((e.Working().Calcul >> kElemThinBit) & 1u);
    ASSERT_TRUE(d.Action("UndoAction")->isEnabled());
    d.Action("UndoAction")->trigger();
    EXPECT_EQ(e.Working().ObjetElemType, oeCable);
    EXPECT_TRUE(thin->isVisible());
    EXPECT_TRUE(e.Working().GetThinObject());
    EXPECT_EQ(e.ParamLabel(4)->text(), UiText("NbOfSegments", toCapital));
    EXPECT_TRUE(d.Action("RedoAction")->isEnabled());
    hook.AnswerNext(false);
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  EditProperties(cable);
  ASSERT_EQ(steps.Opened, 1);
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_EQ(hook.Messages()[0].Text, UiText("KeepModifObject"));
  EXPECT_EQ(cable.ObjetElemType, oeCable);
}

// A building opened with no parts; "Add object" opens the elementary dialog and the new part joins the building.
// The thin ratio typed in a part's dialog is kept in the building's scene by OK; Cancel of the building gives it
// back.
TEST_F(ShdObjectsFromEditor, BuildingPartsAddedAndTheirThinRatioKept) {
  TShdBuildingObject& building = AddKept(std::make_unique<TShdBuildingObject>(&Working()));
  Working().FracOmbreThin = 0.4;
  tarvik_testing::TMessageHook hook;
  TObjDialogSteps steps;
  steps.Steps.push_back([](TShdObjectForm& d) {
    auto& b = dynamic_cast<TBuildingObjectForm&>(d);
    EXPECT_EQ(d.HelpScreen(), kBuildingHelpTopic);
    EXPECT_EQ(b.PartsList()->count(), 0);
    tarvik_testing::Press(d, QStringLiteral("AddObjectBtn"));
    ASSERT_EQ(b.PartsList()->count(), 1);
    EXPECT_EQ(b.Working().ListeObjetsElem->Count(), 1);
    tarvik_testing::Press(d, QStringLiteral("ModifyObjectBtn"));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  steps.Steps.push_back([](TShdObjectForm& d) {
    // The new part: a unit box; made a cable, a thin object.
    tarvik_testing::Choose(ObjChild<QComboBox>(d, "ShapeTypeCBox"), ElemLineOfKind(oeCable));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  steps.Steps.push_back([](TShdObjectForm& d) {
    auto& e = dynamic_cast<TElementaryObjectForm&>(d);
    EXPECT_DOUBLE_EQ(e.ThinFactor(), 0.4);
    tarvik_testing::Type(ObjChild<QLineEdit>(d, "ThinObjectEdit"), QStringLiteral("60"));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EditProperties(building);
  ASSERT_EQ(steps.Opened, 3);
  ASSERT_EQ(building.ListeObjetsElem->Count(), 1);
  auto* part = dynamic_cast<TShdElemObject*>(building.ObjetElem(1));
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->ObjetElemType, oeCable);
  EXPECT_DOUBLE_EQ(Working().FracOmbreThin, 0.6);

  TObjDialogSteps again;
  again.Steps.push_back([&hook](TShdObjectForm& d) {
    dynamic_cast<TBuildingObjectForm&>(d).PartsList()->setCurrentRow(0);
    tarvik_testing::Press(d, QStringLiteral("ModifyObjectBtn"));
    hook.AnswerNext(false);
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  again.Steps.push_back([](TShdObjectForm& d) {
    tarvik_testing::Type(ObjChild<QLineEdit>(d, "ThinObjectEdit"), QStringLiteral("80"));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EditProperties(building);
  ASSERT_EQ(again.Opened, 2);
  EXPECT_DOUBLE_EQ(Working().FracOmbreThin, 0.6);
}

// A generic mesh: mirrored twice on X it is as it was (vertices and faces' order), in two undo steps; four quarter
// turns about X give the vertices back; Cancel after a turn asks, No leaves the scene's object as it was.
TEST_F(ShdObjectsFromEditor, GenericMirrorsAndTurnsComeBackWhole) {
  // A 2 x 1 x 1 box as an import would give it.
  TShdElemObject box;
  box.SetKind(oeParallelepipede);
  box.Param[1] = 2.0;
  box.ConstruitObjet3D();
  auto g = std::make_unique<TShdGenericObject>(&Working());
  for (const TVector3f& v : box.Vertices()) g->AddVertex(v, true);
  for (const auto& f : box.Faces()) g->AddFace(f->Kind, f->Indices);
  g->ConstruitObjet3D();
  TShdGenericObject& mesh = AddKept(std::move(g));
  const auto vertices = mesh.Vertices();
  const auto firstFace = mesh.Faces().front()->Indices;
  tarvik_testing::TMessageHook hook;
  TObjDialogSteps steps;
  steps.Steps.push_back([&](TShdObjectForm& d) {
    auto& gf = dynamic_cast<TGenericObjectForm&>(d);
    EXPECT_EQ(d.HelpScreen(), kPerspectiveHelpTopic);
    const int at = gf.HistoryAt();
    tarvik_testing::Press(d, QStringLiteral("XMirrorActionBtn"));
    EXPECT_NE(gf.Working().Faces().front()->Indices, firstFace);
    tarvik_testing::Press(d, QStringLiteral("XMirrorActionBtn"));
    EXPECT_EQ(gf.HistoryAt(), at + 2);
    ASSERT_EQ(gf.Working().Vertices().size(), vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
      EXPECT_NEAR(gf.Working().Vertices()[i].x, vertices[i].x, 1e-5);
      EXPECT_NEAR(gf.Working().Vertices()[i].y, vertices[i].y, 1e-5);
    }
    EXPECT_EQ(gf.Working().Faces().front()->Indices, firstFace);
    for (int k = 0; k < 3; ++k) tarvik_testing::Press(d, QStringLiteral("RotateOnXActionBtn"));
    EXPECT_GT(std::abs(gf.Working().Vertices()[4].y - vertices[4].y) + std::abs(gf.Working().Vertices()[4].z - vertices[4].z), 0.5);
    tarvik_testing::Press(d, QStringLiteral("RotateOnXActionBtn"));
    for (size_t i = 0; i < vertices.size(); ++i) {
      EXPECT_NEAR(gf.Working().Vertices()[i].y, vertices[i].y, 1e-5);
      EXPECT_NEAR(gf.Working().Vertices()[i].z, vertices[i].z, 1e-5);
    }
    hook.AnswerNext(false);
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  EditProperties(mesh);
  ASSERT_EQ(steps.Opened, 1);
  EXPECT_EQ(hook.Count(), 1);
  EXPECT_EQ(mesh.Faces().front()->Indices, firstFace);
}

// A polygon without points opens as the 10 m x 5 m rectangle, 4 rows and an empty fifth. A value typed in the empty
// row adds a point; the header's delete cell on 7 points leaves the first 3; a negative height is refused. OK keeps
// the points.
TEST_F(ShdObjectsFromEditor, ExtrudedPolygonPointsEditedInTheGrid) {
  auto p = std::make_unique<TShdExtrudedPolygon>(&Working());
  p->Height = 3.0;
  TShdExtrudedPolygon& prism = AddKept(std::move(p));
  tarvik_testing::TMessageHook hook;
  TObjDialogSteps steps;
  steps.Steps.push_back([](TShdObjectForm& d) {
    auto& x = dynamic_cast<TShdExtrudedPolygonForm&>(d);
    EXPECT_EQ(d.HelpScreen(), kExtrudedHelpTopic);
    QTableWidget* grid = x.PointsGrid();
    ASSERT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->item(2, 2)->text(), QStringLiteral("10.000"));
    EXPECT_EQ(grid->item(2, 3)->text(), QStringLiteral("5.000"));
    EXPECT_TRUE(grid->item(4, 2)->text().isEmpty());
    // The delete pictures: the header's and each point's, none on the empty row.
    const auto deletable = [grid](int aRow) { return !(aRow < 0 ? grid->horizontalHeaderItem(0) : grid->item(aRow, 0))->icon().isNull(); };
    EXPECT_TRUE(deletable(-1));
    EXPECT_TRUE(deletable(0) && deletable(3));
    EXPECT_FALSE(deletable(4));
    const auto typeCell = [grid](int r, int c, const QString& t) {
      grid->setCurrentCell(r, c);
      grid->editItem(grid->item(r, c));
      QLineEdit* editor = nullptr;
      for (QLineEdit* l : grid->viewport()->findChildren<QLineEdit*>())
        if (l->isVisible()) editor = l;
      ASSERT_NE(editor, nullptr);
      QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(editor, t);
      QTest::keyClick(editor, Qt::Key_Return);
      // The grid takes the typed text once the editor has closed.
      QApplication::processEvents();
    };
    typeCell(4, 3, QStringLiteral("7.5"));
    ASSERT_EQ(x.Working().PolyPoints.Count(), 5);
    EXPECT_DOUBLE_EQ(x.Working().PolyPoints.P(5)->X, 0.0);
    EXPECT_DOUBLE_EQ(x.Working().PolyPoints.P(5)->Y, 7.5);
    EXPECT_EQ(grid->rowCount(), 6);
    typeCell(5, 2, QStringLiteral("-1"));
    typeCell(6, 2, QStringLiteral("2"));
    ASSERT_EQ(x.Working().PolyPoints.Count(), 7);
    const int steps = x.HistoryAt();
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->horizontalHeader()->sectionPosition(0) + 5, 5));
    EXPECT_EQ(x.Working().PolyPoints.Count(), 3);
    EXPECT_EQ(x.HistoryAt(), steps + 1);
    // At 3 points no point can go: no picture offers it.
    EXPECT_FALSE(deletable(-1) || deletable(0) || deletable(2));
    // At 3 points nothing more goes.
    x.DeleteVertex(0);
    EXPECT_EQ(x.Working().PolyPoints.Count(), 3);
    d.BalloonHint().HideHint();
    tarvik_testing::Type(ObjChild<QLineEdit>(d, "HeightEdit"), QStringLiteral("-4"));
    EXPECT_DOUBLE_EQ(x.Working().Height, 3.0);
    EXPECT_TRUE(d.BalloonHint().isVisible());
    tarvik_testing::Type(ObjChild<QLineEdit>(d, "HeightEdit"), QStringLiteral("4"));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EditProperties(prism);
  ASSERT_EQ(steps.Opened, 1);
  EXPECT_EQ(prism.PolyPoints.Count(), 3);
  EXPECT_DOUBLE_EQ(prism.Height, 4.0);
  EXPECT_DOUBLE_EQ(prism.PolyPoints.P(3)->Y, 5.0);
}

// A ground of 388 triangles offers 260 (258.67 rounded, plus 1). A new 10 x 10 grid over 100 m x 100 m has 121 points
// and 200 triangles. The first point chosen with a reach of 20 m ending at weight 0: its neighbour 10 m away weighs
// 50, the diagonal one (14.14 m) 29.3, the one 20 m away 0; accentuation 100 gives the neighbour 100 - 100 x 0.5^10
// = 99.9. Undo gives the accentuation back. A typed height brings the chosen point to it, the neighbour by its share.
TEST_F(ShdObjectsFromEditor, GroundExtendedSelectionAndGeneration) {
  auto g = std::make_unique<TShdGroundObject>(&Working());
  ASSERT_TRUE(g->Generate(97, 10, 97, 2));
  g->ConstruitObjet3D();
  TShdGroundObject& ground = AddKept(std::move(g));
  ASSERT_EQ(ground.NFaces(), 388);
  TObjDialogSteps steps;
  steps.Steps.push_back([](TShdObjectForm& d) {
    auto& gf = dynamic_cast<TGroundObjectForm&>(d);
    EXPECT_EQ(ObjChild<QLineEdit>(d, "WantedPolygonsEdit")->text(), QStringLiteral("260"));
    EXPECT_EQ(ObjChild<QLabel>(d, "CurrentPolygonsVLabel")->text(), QStringLiteral("388"));
    EXPECT_FALSE(ObjChild<QPushButton>(d, "ApplyPointsPositionBtn")->isEnabled());
    tarvik_testing::Type(ObjChild<QLineEdit>(d, "WidthEdit"), QStringLiteral("100"));
    tarvik_testing::Type(ObjChild<QLineEdit>(d, "LengthEdit"), QStringLiteral("100"));
    // The cells counted by the arrows as well: 9 and one up, 11 and one down.
    tarvik_testing::Type(ObjChild<QLineEdit>(d, "XDivEdit"), QStringLiteral("9"));
    tarvik_testing::Press(ObjChild<QToolButton>(d, "XDivUpDownUp"));
    tarvik_testing::Type(ObjChild<QLineEdit>(d, "YDivEdit"), QStringLiteral("11"));
    tarvik_testing::Press(ObjChild<QToolButton>(d, "YDivUpDownDown"));
    EXPECT_EQ(ObjChild<QLineEdit>(d, "XDivEdit")->text(), QStringLiteral("10"));
    EXPECT_EQ(ObjChild<QLineEdit>(d, "YDivEdit")->text(), QStringLiteral("10"));
    // A new grid forgets the chosen points and the whole extension: reach, weight and accentuation.
    tarvik_testing::Press(ObjChild<QToolButton>(d, "UpDown1Up"));
    EXPECT_DOUBLE_EQ(ObjChild<QLineEdit>(d, "SelExtendEdit")->text().toDouble(), 1.0);
    auto* accentBar = ObjChild<QSlider>(d, "SelAccenTrackBar");
    accentBar->setFocus();
    QTest::keyClick(accentBar, Qt::Key_End);
    ASSERT_EQ(gf.Accent(), 100);
    gf.Working().SelectedVertices = {{5, kGroundDirectWeight}};
    auto* generateBox = ObjChild<QGroupBox>(d, "GenerateGroupBox");
    ASSERT_NE(generateBox, nullptr);
    EXPECT_EQ(generateBox->title(), UiText("Generate", toCapital));
    tarvik_testing::Press(d, QStringLiteral("GenerateBtn"));
    EXPECT_EQ(gf.Working().NVertices(), 121);
    EXPECT_EQ(gf.Working().NFaces(), 200);
    EXPECT_TRUE(gf.Working().SelectedVertices.empty());
    EXPECT_DOUBLE_EQ(gf.Reach(), 0.0);
    EXPECT_EQ(ObjChild<QLineEdit>(d, "SelExtendEdit")->text().toDouble(), 0.0);
    EXPECT_EQ(gf.Accent(), 0);
    EXPECT_EQ(accentBar->value(), 0);
    // The view's point tool chooses the first point.
    gf.Working().SelectedVertices = {{0, kGroundDirectWeight}};
    gf.OnVerticesSelectionChanged();
    tarvik_testing::Type(ObjChild<QLineEdit>(d, "SelExtendEdit"), QStringLiteral("20"));
    auto* weight = ObjChild<QSlider>(d, "SelWeightTrackBar");
    weight->setFocus();
    QTest::keyClick(weight, Qt::Key_Home);
    const auto& sel = gf.Working().SelectedVertices;
    ASSERT_EQ(sel.count(1), 1u);
    EXPECT_NEAR(sel.at(1), 50.0, 1e-6);
    EXPECT_NEAR(sel.at(12), 100.0 * (1.0 - std::sqrt(200.0) / 20.0), 1e-4);
    EXPECT_NEAR(sel.at(2), 0.0, 1e-6);
    gf.StoreToHistory();
    auto* accent = ObjChild<QSlider>(d, "SelAccenTrackBar");
    accent->setFocus();
    QTest::keyClick(accent, Qt::Key_End);
    EXPECT_NEAR(sel.at(1), 99.90234375, 1e-6);
    gf.StoreToHistory();
    d.Action("UndoAction")->trigger();
    EXPECT_EQ(gf.Accent(), 0);
    EXPECT_EQ(gf.EndWeight(), 0);
    EXPECT_DOUBLE_EQ(gf.Reach(), 20.0);
    EXPECT_EQ(accent->value(), 0);
    gf.Working().SelectedVertices = {{0, kGroundDirectWeight}, {1, 50.0}};
    gf.OnVerticesSelectionChanged();
    ASSERT_TRUE(ObjChild<QPushButton>(d, "ApplyPointsPositionBtn")->isEnabled());
    tarvik_testing::Type(ObjChild<QLineEdit>(d, "GroundPosZEdit"), QStringLiteral("2"));
    tarvik_testing::Press(d, QStringLiteral("ApplyPointsPositionBtn"));
    EXPECT_FLOAT_EQ(gf.Working().Vertices()[0].z, 2.0f);
    EXPECT_FLOAT_EQ(gf.Working().Vertices()[1].z, 1.0f);
    EXPECT_FLOAT_EQ(gf.Working().Vertices()[2].z, 0.0f);
    // Reset gives the extended selection its reach of 0, full weight and no accentuation back.
    tarvik_testing::Press(d, QStringLiteral("ResetExtSelBtn"));
    EXPECT_DOUBLE_EQ(gf.Reach(), 0.0);
    EXPECT_EQ(weight->value(), 100);
    EXPECT_EQ(gf.EndWeight(), 100);
    EXPECT_EQ(accent->value(), 0);
    EXPECT_EQ(ObjChild<QLineEdit>(d, "SelExtendEdit")->text().toDouble(), 0.0);
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EditProperties(ground);
  ASSERT_EQ(steps.Opened, 1);
  EXPECT_EQ(ground.NVertices(), 121);
  EXPECT_FLOAT_EQ(ground.Vertices()[0].z, 2.0f);
}

// Simplify brings the ground down to the triangles asked for (a flat grid of 388 to at most 100), the counts
// follow (the next proposal two thirds of what is left, plus one); Cancel gives the ground back whole.
TEST_F(ShdObjectsFromEditor, GroundSimplifiedToTheTrianglesAskedAndCancelGivesItBack) {
  auto g = std::make_unique<TShdGroundObject>(&Working());
  ASSERT_TRUE(g->Generate(97, 10, 97, 2));
  g->ConstruitObjet3D();
  TShdGroundObject& ground = AddKept(std::move(g));
  tarvik_testing::TMessageHook hook;
  TObjDialogSteps steps;
  steps.Steps.push_back([&hook](TShdObjectForm& d) {
    auto& gf = dynamic_cast<TGroundObjectForm&>(d);
    tarvik_testing::Type(ObjChild<QLineEdit>(d, "WantedPolygonsEdit"), QStringLiteral("100"));
    tarvik_testing::Press(d, QStringLiteral("SimplifyBtn"));
    const int n = gf.Working().NFaces();
    EXPECT_LE(n, 100);
    EXPECT_GT(n, 0);
    EXPECT_EQ(ObjChild<QLabel>(d, "CurrentPolygonsVLabel")->text(), QString::number(n));
    EXPECT_EQ(ObjChild<QLineEdit>(d, "WantedPolygonsEdit")->text(), QString::number(std::lround(n * 2.0 / 3.0) + 1));
    EXPECT_EQ(hook.Count(), 0) << hook.Texts();
    hook.AnswerNext(false);  // the changes not kept
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  EditProperties(ground);
  ASSERT_EQ(steps.Opened, 1);
  EXPECT_EQ(hook.Count(), 1);
  EXPECT_EQ(ground.NFaces(), 388);
}

// The building dialog is the editor on the parts, with its own menu: File offers the building's commands and not
// the scene's; "Add object" makes a part through the elementary dialog; copied and pasted; the part is moved 1 m by Ctrl+Shift and an
// arrow with the move tool; it is deleted; each is one step that undo takes back whole. Cancel of the modified
// building asks, and No leaves the scene's building without parts.
TEST_F(ShdObjectsFromEditor, BuildingIsTheEditorOnItsParts) {
  TShdBuildingObject& building = AddKept(std::make_unique<TShdBuildingObject>(&Working()));
  tarvik_testing::TMessageHook hook;
  TObjDialogSteps steps;
  steps.Steps.push_back([&hook](TShdObjectForm& d) {
    auto& b = dynamic_cast<TBuildingObjectForm&>(d);
    ASSERT_NE(b.MenuBar(), nullptr);
    EXPECT_TRUE(b.MenuBar()->isVisible());
    const auto inMenu = [&b](const char* aMenu, const char* aAction) {
      auto* m = b.MenuBar()->findChild<QMenu*>(QString::fromLatin1(aMenu));
      if (m == nullptr) return false;
      for (QAction* a : m->actions())
        if (a->objectName() == QLatin1String(aAction) && a->isVisible()) return true;
      return false;
    };
    EXPECT_TRUE(inMenu("BOFileMenu", "ReadBuildingAction"));
    EXPECT_TRUE(inMenu("BOFileMenu", "ExportBuildingAction"));
    EXPECT_FALSE(inMenu("BOFileMenu", "ReadSceneAction"));
    EXPECT_TRUE(inMenu("BOCreateMenu", "CreateElemObjectAction"));
    EXPECT_TRUE(inMenu("BOEditMenu", "MoveObjectAction"));
    EXPECT_TRUE(inMenu("BOViewOptionsMenu", "ShowGridsAction"));
    EXPECT_FALSE(inMenu("BOViewMenu", "ShowGridsAction"));
    EXPECT_TRUE(d.View().Nodes().Children().empty());
    QAction* undo = d.Action("UndoAction");
    EXPECT_FALSE(undo->isEnabled());

    d.Action("CreateElemObjectAction")->trigger();
    TShdBuildingObject& w = b.Working();
    ASSERT_EQ(w.NSousObjets(), 1);
    EXPECT_EQ(d.View().Nodes().Children().size(), 1u);
    EXPECT_EQ(d.View().Nodes().SelectedObjects().size(), 1u);
    EXPECT_EQ(b.PartsList()->currentRow(), 0);
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(w.NSousObjets(), 0);
    d.Action("RedoAction")->trigger();
    ASSERT_EQ(w.NSousObjets(), 1);

    // Copied and pasted: a second part one grid step along X with a number of its own; undo takes it away.
    b.PartsList()->setCurrentRow(0);
    EXPECT_FALSE(d.Action("PasteAction")->isEnabled());
    d.Action("CopyAction")->trigger();
    ASSERT_TRUE(d.Action("PasteAction")->isEnabled());
    d.Action("PasteAction")->trigger();
    ASSERT_EQ(w.NSousObjets(), 2);
    EXPECT_NEAR(w.ObjetElem(2)->DOrigine.X - w.ObjetElem(1)->DOrigine.X, d.Grids().Step, 1e-9);
    EXPECT_NE(w.ObjetElem(2)->NoObjCreated, w.ObjetElem(1)->NoObjCreated);
    undo->trigger();
    ASSERT_EQ(w.NSousObjets(), 1);

    b.PartsList()->setCurrentRow(0);
    ASSERT_EQ(d.View().Nodes().SelectedObjects().size(), 1u);
    const double x = w.ObjetElem(1)->DOrigine.X, y = w.ObjetElem(1)->DOrigine.Y;
    d.UpdateUI();
    ASSERT_TRUE(d.Action("MoveObjectAction")->isEnabled());
    d.Action("MoveObjectAction")->trigger();
    ASSERT_TRUE(d.MoveGizmo()->Visible);
    d.View().setFocus();
    QTest::keyClick(&d.View(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NEAR(std::hypot(w.ObjetElem(1)->DOrigine.X - x, w.ObjetElem(1)->DOrigine.Y - y), 1.0, 1e-9);
    undo->trigger();
    EXPECT_NEAR(w.ObjetElem(1)->DOrigine.Y, y, 1e-9);
    EXPECT_NEAR(w.ObjetElem(1)->DOrigine.X, x, 1e-9);
    d.Action("MoveObjectAction")->trigger();

    b.PartsList()->setCurrentRow(0);
    tarvik_testing::Press(d, QStringLiteral("DeleteObjectBtn"));
    EXPECT_EQ(w.NSousObjets(), 0);
    EXPECT_TRUE(d.View().Nodes().Children().empty());
    undo->trigger();
    ASSERT_EQ(w.NSousObjets(), 1);
    hook.AnswerNext(false);
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  steps.Steps.push_back([](TShdObjectForm& d) { tarvik_testing::Press(d, QStringLiteral("OKBtn")); });
  EditProperties(building);
  ASSERT_EQ(steps.Opened, 2);
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_EQ(hook.Messages()[0].Text, UiText("KeepModifObject"));
  EXPECT_EQ(building.NSousObjets(), 0);
}

// The building turned whole: two boxes at (10, 0) and (0, 5) m. The turn of all parts chooses both and puts the
// rotate handle on the building's origin; Ctrl+Shift and the left arrow turn them by 45 degrees about it: each keeps
// its distance (10 m and 5 m), the first stands at 10 cos 45 = 7.071 m on both axes, the second at 3.536 m, and both
// azimuths turn by 45 degrees. One undo step takes both back; OK gives the scene's building the turned parts.
TEST_F(ShdObjectsFromEditor, BuildingPartsTurnedTogetherAboutItsOrigin) {
  auto b = std::make_unique<TShdBuildingObject>(&Working());
  for (const auto& [x, y] : {std::pair{10.0, 0.0}, std::pair{0.0, 5.0}}) {
    auto part = std::make_unique<TShdElemObject>(b.get());
    part->SetKind(oeParallelepipede);
    part->DOrigine.SetP(x, y, 0);
    part->ConstruitObjet3D();
    b->AddElem(std::move(part));
  }
  b->ConstruitObjet3D();
  TShdBuildingObject& building = AddKept(std::move(b));
  ASSERT_EQ(building.NSousObjets(), 2);
  const double az1 = building.ObjetElem(1)->DAzimut, az2 = building.ObjetElem(2)->DAzimut;
  const double c45 = 10 * std::cos(std::numbers::pi / 4);
  const auto turned = [&](const TShdBuildingObject& aB) {
    const TShdObject& p1 = *aB.ObjetElem(1);
    const TShdObject& p2 = *aB.ObjetElem(2);
    EXPECT_NEAR(std::hypot(p1.DOrigine.X, p1.DOrigine.Y), 10.0, 1e-5);
    EXPECT_NEAR(std::fabs(p1.DOrigine.X), c45, 1e-5);
    EXPECT_NEAR(std::fabs(p1.DOrigine.Y), c45, 1e-5);
    EXPECT_NEAR(std::hypot(p2.DOrigine.X, p2.DOrigine.Y), 5.0, 1e-5);
    EXPECT_NEAR(std::fabs(p2.DOrigine.X), c45 / 2, 1e-5);
    EXPECT_NEAR(std::fabs(NormAngle(p1.DAzimut - az1, 1)), std::numbers::pi / 4, 1e-6);
    EXPECT_NEAR(NormAngle(p1.DAzimut - az1, 1), NormAngle(p2.DAzimut - az2, 1), 1e-9);
  };
  TObjDialogSteps steps;
  steps.Steps.push_back([&](TShdObjectForm& d) {
    auto& bf = dynamic_cast<TBuildingObjectForm&>(d);
    auto* edit = bf.MenuBar()->findChild<QMenu*>(QStringLiteral("BOEditMenu"));
    ASSERT_NE(edit, nullptr);
    QAction* all = d.Action("RotateSceneAction");
    ASSERT_TRUE(edit->actions().contains(all));
    ASSERT_TRUE(all->isVisible());
    ASSERT_TRUE(all->isEnabled());
    EXPECT_TRUE(d.View().Nodes().SelectedObjects().empty());
    all->trigger();
    EXPECT_TRUE(all->isChecked());
    EXPECT_EQ(d.View().Nodes().SelectedObjects().size(), 2u);
    ASSERT_TRUE(d.RotateGizmo()->Visible);
    d.View().setFocus();
    QTest::keyClick(&d.View(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    turned(bf.Working());
    d.Action("UndoAction")->trigger();
    EXPECT_NEAR(bf.Working().ObjetElem(1)->DOrigine.X, 10.0, 1e-9);
    EXPECT_NEAR(bf.Working().ObjetElem(1)->DOrigine.Y, 0.0, 1e-9);
    EXPECT_NEAR(bf.Working().ObjetElem(2)->DOrigine.Y, 5.0, 1e-9);
    EXPECT_NEAR(bf.Working().ObjetElem(2)->DAzimut, az2, 1e-9);
    d.Action("RedoAction")->trigger();
    turned(bf.Working());
    // One part chosen alone: the command is put down, the handle turns that part about its own origin again.
    bf.PartsList()->setCurrentRow(0);
    d.UpdateUI();
    EXPECT_FALSE(all->isChecked());
    EXPECT_EQ(d.RotateGizmo()->AzimuthRotationType, TAzimuthRotationType::artOwnOrigin);
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EditProperties(building);
  ASSERT_EQ(steps.Opened, 1);
  turned(building);
}

// The view a dialog's handles are dragged in, seen from the top, and a drag of the left button from one scene point
// to another.
QPoint ObjPixel(TShdObjectForm& d, TVector3f aAt) {
  const TViewCamera& c = d.View().View().Camera;
  const TVector3f p = c.WorldToScreen(aAt);
  return QPoint(int(std::lround(p.x)), int(std::lround(c.Height - p.y)));
}
void ObjDrag(TShdObjectForm& d, QPoint aFrom, QPoint aTo) {
  const auto move = [&d](QPoint aAt, Qt::MouseButtons aButtons) {
    QMouseEvent ev(QEvent::MouseMove, QPointF(aAt), d.View().mapToGlobal(QPointF(aAt)), Qt::NoButton, aButtons,
                   Qt::NoModifier);
    QApplication::sendEvent(&d.View(), &ev);
  };
  move(aFrom, Qt::NoButton);
  QTest::mousePress(&d.View(), Qt::LeftButton, {}, aFrom);
  move(aTo, Qt::LeftButton);
  QTest::mouseRelease(&d.View(), Qt::LeftButton, {}, aTo);
}

// The extruded polygon's plan seen without cardinal directions, its "normal to face" command shown. Its handles in the view: the corner (10, 5) of the 10 m x 5 m plan dragged to (12, 6) moves
// that point, its grid row shows it, one undo step; a right click on a handle removes the point, not below three.
TEST_F(ShdObjectsFromEditor, ExtrudedPolygonPointsDraggedAndRemovedInTheView) {
  TShdExtrudedPolygon& prism = AddKept(std::make_unique<TShdExtrudedPolygon>(&Working()));
  TObjDialogSteps steps;
  steps.Steps.push_back([](TShdObjectForm& d) {
    auto& x = dynamic_cast<TShdExtrudedPolygonForm&>(d);
    TGLObjectVerticesEditTool* tool = d.HandleTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(d.Action("NormalToFaceViewAction")->isVisible());
    EXPECT_FALSE(d.View().View().Cardinal);
    d.Action("TopViewAction")->trigger();
    ASSERT_EQ(x.Working().PolyPoints.Count(), 4);
    // The handle standing on the corner (10, 5).
    const TVertexHandle* corner = nullptr;
    for (const TVertexHandle& h : tool->Handles()) {
      const TVector3f at = tool->HandlePoint(h);
      if (std::fabs(at.x - 10) < 1e-3 && std::fabs(at.y - 5) < 1e-3) corner = &h;
    }
    ASSERT_NE(corner, nullptr);
    const TVector3f from = tool->HandlePoint(*corner);
    const int at = x.HistoryAt();
    ObjDrag(d, ObjPixel(d, from), ObjPixel(d, {12, 6, from.z}));
    EXPECT_EQ(x.HistoryAt(), at + 1);
    int row = -1;
    for (int i = 1; i <= x.Working().PolyPoints.Count(); ++i)
      if (std::fabs(x.Working().PolyPoints.P(i)->X - 12) < 0.1 && std::fabs(x.Working().PolyPoints.P(i)->Y - 6) < 0.1)
        row = i - 1;
    ASSERT_GE(row, 0) << "no point at (12, 6)";
    EXPECT_NEAR(x.PointsGrid()->item(row, 2)->text().toDouble(), 12.0, 0.1);
    EXPECT_NEAR(x.PointsGrid()->item(row, 3)->text().toDouble(), 6.0, 0.1);
    d.Action("UndoAction")->trigger();
    EXPECT_NEAR(x.Working().PolyPoints.P(row + 1)->X, 10.0, 1e-9);
    d.Action("RedoAction")->trigger();

    const auto rightClick = [&d, tool](int aHandle) {
      const QPoint p = ObjPixel(d, tool->HandlePoint(tool->Handles()[size_t(aHandle)]));
      QMouseEvent move(QEvent::MouseMove, QPointF(p), d.View().mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
      QApplication::sendEvent(&d.View(), &move);
      QTest::mouseClick(&d.View(), Qt::RightButton, {}, p);
    };
    rightClick(0);
    EXPECT_EQ(x.Working().PolyPoints.Count(), 3);
    rightClick(0);
    EXPECT_EQ(x.Working().PolyPoints.Count(), 3);
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EditProperties(prism);
  ASSERT_EQ(steps.Opened, 1);
  EXPECT_EQ(prism.PolyPoints.Count(), 3);
}

// An elementary box's handles: a handle dragged 1 m further from the box changes its sizes (the rows show them) in
// one undo step, which undo takes back.
TEST_F(ShdObjectsFromEditor, ElementaryHandleDraggedChangesTheSizes) {
  auto b = std::make_unique<TShdElemObject>(&Working());
  b->SetKind(oeParallelepipede);
  b->SetLength(4);
  b->SetWidth(3);
  b->SetHeight(2);
  b->ConstruitObjet3D();
  TShdElemObject& box = AddKept(std::move(b));
  TObjDialogSteps steps;
  steps.Steps.push_back([](TShdObjectForm& d) {
    auto& e = dynamic_cast<TElementaryObjectForm&>(d);
    TGLObjectVerticesEditTool* tool = d.HandleTool();
    ASSERT_NE(tool, nullptr);
    d.Action("TopViewAction")->trigger();
    tool->Update();
    const TVertexHandle* h = nullptr;
    for (const TVertexHandle& x : tool->Handles())
      if (x.Visible && h == nullptr) h = &x;
    ASSERT_NE(h, nullptr);
    const std::array<double, 21> before = e.Working().Param;
    const TVector3f from = tool->HandlePoint(*h);
    const TVector3f centre = e.Working().LocalToAbsolute({2, 1.5f, 0});
    TVector3f out{from.x - centre.x, from.y - centre.y, 0};
    const float n = std::hypot(out.x, out.y);
    ASSERT_GT(n, 0.1f);
    const int at = e.HistoryAt();
    ObjDrag(d, ObjPixel(d, from), ObjPixel(d, {from.x + out.x / n, from.y + out.y / n, from.z}));
    EXPECT_EQ(e.HistoryAt(), at + 1);
    double changed = 0;
    for (size_t i = 1; i <= 20; ++i) changed += std::fabs(e.Working().Param[i] - before[i]);
    EXPECT_GT(changed, 0.5);
    EXPECT_NEAR(e.ParamEdit(1)->text().toDouble(), e.Working().Param[1], 0.01);
    d.Action("UndoAction")->trigger();
    for (size_t i = 1; i <= 20; ++i) EXPECT_DOUBLE_EQ(e.Working().Param[i], before[i]) << i;
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  tarvik_testing::TMessageHook hook;
  hook.AnswerNext(false);
  EditProperties(box);
  ASSERT_EQ(steps.Opened, 1);
}

// A group drawn with a picture of its own (the scene's plain groups have none).
class TTreesGroup : public TShdObjectGroup {
 public:
  using TShdObjectGroup::TShdObjectGroup;
  std::string GetIconName() const override { return "Tree"; }
};

// The groups of an object from the objects tree's menu: it is in A and B and in a zone; the zone does not show.
// Moving A and B left (both at once) and C right, OK leaves it in C only, the zone kept, A and B without it; one
// undo step gives A and B back. Cancel changes no group, yet stores its undo step and flags the scene changed, as
// any use of the dialog does. A group with an icon name shows its picture, in either list.
TEST_F(ShdObjectsFromEditor, ObjectGroupsChosenFromTheTreeMenu) {
  TShdObject& obj = *Working().ObjectsList.ShdObject(1);
  // The groups made as one step of the editor, that undo comes back to.
  Commands->Session().StoreToHistory();
  TShdObjectGroup& a = Working().AddGroup("A");
  TShdObjectGroup& b = Working().AddGroup("B");
  TShdObjectGroup& c = Working().AddGroup("C");
  Working().Groups.push_back(std::make_unique<TTreesGroup>(&Working()));
  Working().Groups.back()->Comment = "Trees";
  a.AddObject(&obj);
  b.AddObject(&obj);
  TShdZone& zone = Working().AddZone(0);
  zone.AddObject(&obj);
  Commands->Session().CommandDone();
  Commands->AfterCommand();
  const auto openMenu = [this, &obj] {
    QTreeView* tree = Form->ObjectsTree();
    auto* model = dynamic_cast<TSceneTreeModel*>(tree->model());
    ASSERT_NE(model, nullptr);
    QModelIndex at;
    for (int r = 0; r < model->rowCount() && !at.isValid(); ++r)
      for (int k = 0; k < model->rowCount(model->index(r, 0)); ++k) {
        const QModelIndex i = model->index(k, 0, model->index(r, 0));
        const auto* n = model->NodeOf(i);
        if (n != nullptr && n->Object != nullptr && n->Object->ParentObject() == &obj) at = i;
      }
    ASSERT_TRUE(at.isValid());
    std::unique_ptr<QMenu> menu = Commands->NodeMenu(*tree, at);
    ASSERT_NE(menu, nullptr);
    QAction* item = menu->findChild<QAction*>(QStringLiteral("ManageObjectGroupsMenuItem"));
    ASSERT_NE(item, nullptr);
    item->trigger();
  };
  const auto names = [](const QListWidget* l) {
    QStringList n;
    for (int i = 0; i < l->count(); ++i) n << l->item(i)->text();
    return n.join(QStringLiteral(","));
  };
  const auto sameIcon = [](const QIcon& aShown, const QIcon& aExpected) {
    return !aShown.isNull() && aShown.pixmap(16).toImage() == aExpected.pixmap(16).toImage();
  };
  const int steps = Form->History().StepCount();
  Working().SetModified(false);
  int opened = 0;
  TShdGroupSelectionForm::OnOpen() = [&](TShdGroupSelectionForm& d) {
    WhenShownReady(d, [&] {
      ++opened;
      EXPECT_EQ(d.windowTitle(), UiText("ObjectSelection"));
      EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("OKBtn"))->text(), UiText("Validate", toCapital));
      EXPECT_EQ(names(d.Available()), QStringLiteral("C,Trees"));
      EXPECT_EQ(names(d.Chosen()), QStringLiteral("A,B"));
      EXPECT_TRUE(d.Available()->item(0)->icon().isNull()) << "a plain group has no picture";
      EXPECT_TRUE(sameIcon(d.Available()->item(1)->icon(), ShdObjectIcon("Tree")));
      if (opened == 1) {
        d.Available()->item(1)->setSelected(true);
        tarvik_testing::Press(d, QStringLiteral("AddGroupBtn"));
        EXPECT_TRUE(sameIcon(d.Chosen()->item(2)->icon(), ShdObjectIcon("Tree"))) << "moved with its picture";
        d.Chosen()->selectAll();
        tarvik_testing::Press(d, QStringLiteral("RemoveGroupBtn"));
        EXPECT_EQ(names(d.Available()), QStringLiteral("C,A,B,Trees"));
        tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
        return;
      }
      d.Chosen()->item(1)->setSelected(true);
      d.Chosen()->item(0)->setSelected(true);
      tarvik_testing::Press(d, QStringLiteral("RemoveGroupBtn"));
      d.Available()->item(0)->setSelected(true);
      tarvik_testing::Press(d, QStringLiteral("AddGroupBtn"));
      EXPECT_EQ(names(d.Chosen()), QStringLiteral("C"));
      tarvik_testing::Press(d, QStringLiteral("OKBtn"));
    });
  };
  openMenu();
  EXPECT_EQ(Form->History().StepCount(), steps + 1) << "Cancel stores its undo step";
  EXPECT_TRUE(Working().GetModified()) << "Cancel flags the scene changed";
  EXPECT_EQ(a.Indices.size(), 1u);
  EXPECT_EQ(b.Indices.size(), 1u);
  EXPECT_TRUE(Working().Groups[3]->Indices.empty());
  openMenu();
  TShdGroupSelectionForm::OnOpen() = {};
  ASSERT_EQ(opened, 2);
  EXPECT_TRUE(a.Indices.empty());
  EXPECT_TRUE(b.Indices.empty());
  ASSERT_EQ(c.Indices.size(), 1u);
  EXPECT_EQ(c.Indices[0], obj.NoObjCreated);
  EXPECT_EQ(zone.Indices.size(), 1u);
  EXPECT_EQ(Form->History().StepCount(), steps + 2);
  Form->Action("UndoAction")->trigger();
  EXPECT_EQ(Working().Groups[0]->Indices.size(), 1u);
  EXPECT_TRUE(Working().Groups[2]->Indices.empty());
}

// A ground of 10 x 10 cells over 100 m x 100 m.
std::unique_ptr<TShdGroundObject> GroundGrid(TShdScene& aScene) {
  auto g = std::make_unique<TShdGroundObject>(&aScene);
  EXPECT_TRUE(g->Generate(100, 100, 10, 10));
  g->ConstruitObjet3D();
  return g;
}

// The ground's points chosen in the view, over a 10 x 10 grid of 100 m x 100 m seen from the top. A click on a
// point's handle chooses it (weight 101) and puts the move arrows on it; Shift and a click adds a second (away from
// the arrows, which take the clicks where they stand); the rectangle tool chooses what it encloses. With a reach of 10 m ending at weight 0 the points 10 m around weigh 0,
// and Ctrl+Shift and an arrow key move the chosen points by 1 m: one undo step, undone whole.
TEST_F(ShdObjectsFromEditor, GroundPointsChosenAndMovedInTheView) {
  TShdGroundObject& ground = AddKept(GroundGrid(Working()));
  TObjDialogSteps steps;
  steps.Steps.push_back([](TShdObjectForm& d) {
    auto& gf = dynamic_cast<TGroundObjectForm&>(d);
    ASSERT_NE(gf.PointsTool(), nullptr);
    d.Action("TopViewAction")->trigger();
    const TShdGroundObject& w = gf.Working();
    const auto pixel = [&d, &w](int aVertex) { return ObjPixel(d, w.LocalToAbsolute(w.Vertices()[size_t(aVertex)])); };
    const auto click = [&d](QPoint aAt, Qt::KeyboardModifiers aMods) {
      QMouseEvent move(QEvent::MouseMove, QPointF(aAt), d.View().mapToGlobal(QPointF(aAt)), Qt::NoButton,
                       Qt::NoButton, aMods);
      QApplication::sendEvent(&d.View(), &move);
      QTest::mouseClick(&d.View(), Qt::LeftButton, aMods, aAt);
    };
    // The middle point of the grid (5, 5) and its neighbour along X.
    const int mid = 5 * 11 + 5, next = mid + 1;
    const int at = gf.HistoryAt();
    click(pixel(mid), {});
    ASSERT_EQ(w.SelectedVertices.size(), 1u);
    EXPECT_DOUBLE_EQ(w.SelectedVertices.at(mid), kGroundDirectWeight);
    EXPECT_EQ(gf.HistoryAt(), at + 1);
    ASSERT_TRUE(gf.PointsGizmo()->Visible);
    const TVector3f m = w.LocalToAbsolute(w.Vertices()[size_t(mid)]);
    EXPECT_NEAR(gf.PointsGizmo()->Position().x, m.x, 1e-4);
    EXPECT_TRUE(ObjChild<QPushButton>(d, "ApplyPointsPositionBtn")->isEnabled());
    // The view chooses points, never the ground itself.
    EXPECT_TRUE(d.View().Nodes().SelectedObjects().empty());
    // Away from the arrows, which stand on the chosen point and take the clicks there.
    const int far = mid - 2 * 11 - 2;
    click(pixel(far), Qt::ShiftModifier);
    EXPECT_EQ(w.SelectedVertices.size(), 2u);
    EXPECT_EQ(w.SelectedVertices.count(far), 1u);
    // A plain click elsewhere on a point starts the choice again.
    click(pixel(0), {});
    EXPECT_EQ(w.SelectedVertices.size(), 1u);
    EXPECT_EQ(w.SelectedVertices.count(0), 1u);

    // The rectangle tool round the middle point and its neighbour only.
    d.Action("RectangleObjectSelectionAction")->trigger();
    const QPoint a = pixel(mid), b = pixel(next);
    const int dx = std::abs(b.x() - a.x()) / 3 + 1;
    const QPoint from(std::min(a.x(), b.x()) - dx, a.y() - dx), to(std::max(a.x(), b.x()) + dx, a.y() + dx);
    QTest::mousePress(&d.View(), Qt::LeftButton, {}, from);
    QMouseEvent drag(QEvent::MouseMove, QPointF(to), d.View().mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&d.View(), &drag);
    QTest::mouseRelease(&d.View(), Qt::LeftButton, {}, to);
    ASSERT_EQ(w.SelectedVertices.size(), 2u);
    EXPECT_EQ(w.SelectedVertices.count(mid) + w.SelectedVertices.count(next), 2u);

    // Only the middle point chosen, its reach 10 m to weight 0: the neighbour 10 m away weighs 0.
    d.Action("SelectObjectAction")->trigger();
    click(pixel(0), {});
    click(pixel(mid), {});
    ASSERT_EQ(w.SelectedVertices.size(), 1u);
    tarvik_testing::Type(ObjChild<QLineEdit>(d, "SelExtendEdit"), QStringLiteral("10"));
    auto* weight = ObjChild<QSlider>(d, "SelWeightTrackBar");
    weight->setFocus();
    QTest::keyClick(weight, Qt::Key_Home);
    ASSERT_EQ(w.SelectedVertices.count(next), 1u);
    EXPECT_NEAR(w.SelectedVertices.at(next), 0.0, 1e-9);
    const TVector3f before = w.Vertices()[size_t(mid)], beside = w.Vertices()[size_t(next)];
    const int moved = gf.HistoryAt();
    d.View().setFocus();
    QTest::keyClick(&d.View(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    const TVector3f after = w.Vertices()[size_t(mid)];
    EXPECT_NEAR(std::hypot(after.x - before.x, after.y - before.y), 1.0, 1e-4);
    EXPECT_FLOAT_EQ(w.Vertices()[size_t(next)].y, beside.y);
    EXPECT_EQ(gf.HistoryAt(), moved + 1);
    EXPECT_NEAR(gf.PointsGizmo()->Position().y, w.LocalToAbsolute(after).y, 1e-4);
    d.Action("UndoAction")->trigger();
    EXPECT_FLOAT_EQ(gf.Working().Vertices()[size_t(mid)].y, before.y);
    d.Action("RedoAction")->trigger();
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  const TVector3f was = ground.Vertices()[60];
  EditProperties(ground);
  ASSERT_EQ(steps.Opened, 1);
  EXPECT_NEAR(std::hypot(ground.Vertices()[60].x - was.x, ground.Vertices()[60].y - was.y), 1.0, 1e-4);
}

// The transversal cut: its folded panel unfolded takes the cut tool; two clicks on the ground fix the cut, after which
// the view can face it ("Update"); the scroll bar slides the cut across the ground; the select tool puts the cut
// away and folds the panel.
TEST_F(ShdObjectsFromEditor, GroundTransversalCutPlacedSlidAndFaced) {
  TShdGroundObject& ground = AddKept(GroundGrid(Working()));
  TObjDialogSteps steps;
  steps.Steps.push_back([](TShdObjectForm& d) {
    auto& gf = dynamic_cast<TGroundObjectForm&>(d);
    QAction* cut = d.findChild<QAction*>(QStringLiteral("TransversalCutAction"));
    QAction* face = d.findChild<QAction*>(QStringLiteral("SetViewToFaceCutAction"));
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(gf.CutTool()->Visible);
    auto* panel = ObjChild<TCategoryPanel>(d, "TransversalCutCP");
    EXPECT_TRUE(panel->Collapsed());
    tarvik_testing::Press(panel->Header());
    EXPECT_FALSE(panel->Collapsed());
    EXPECT_EQ(d.SelectedTool(), tSelectedTool::stTransversalCut);
    EXPECT_TRUE(cut->isChecked());
    EXPECT_TRUE(gf.CutTool()->Visible);
    EXPECT_FALSE(face->isEnabled());
    d.Action("TopViewAction")->trigger();
    const TShdGroundObject& w = gf.Working();
    const auto pixel = [&d, &w](int aVertex) { return ObjPixel(d, w.LocalToAbsolute(w.Vertices()[size_t(aVertex)])); };
    // Across the grid from west to east through its middle row.
    QTest::mouseClick(&d.View(), Qt::LeftButton, {}, pixel(5 * 11));
    QTest::mouseClick(&d.View(), Qt::LeftButton, {}, pixel(5 * 11 + 10));
    EXPECT_EQ(gf.CutTool()->Tag(), 2);
    // No point is chosen by the clicks of the cut.
    EXPECT_TRUE(w.SelectedVertices.empty());
    d.View().repaint();
    QTRY_VERIFY(face->isEnabled());
    const TVector3f start = gf.CutTool()->StartVertex();
    gf.CutScrollBar()->setValue(10);
    const TVector3f slid = gf.CutTool()->StartVertex();
    EXPECT_GT(std::hypot(slid.x - start.x, slid.y - start.y), 10.0);
    // The bar runs over the ground's 100 m across the cut, from its southern edge at the left to its northern at the
    // right: at 10 the cut stands 10 m north of the southern edge, at 90 10 m south of the northern one, the line
    // still west to east.
    double south = 1e30;
    for (const TVector3f& v : w.Vertices()) south = std::min(south, double(w.LocalToAbsolute(v).y));
    for (const int at : {10, 90}) {
      gf.CutScrollBar()->setValue(at);
      EXPECT_NEAR(gf.CutTool()->StartVertex().y, south + at, 1e-3) << "bar at " << at;
      EXPECT_NEAR(gf.CutTool()->EndVertex().y, gf.CutTool()->StartVertex().y, 1e-3) << "bar at " << at;
      EXPECT_NEAR(gf.CutTool()->StartVertex().x, start.x, 1e-3) << "bar at " << at;
    }
    gf.CutScrollBar()->setValue(10);
    auto* viewCut = ObjChild<QPushButton>(d, "SetViewCutBtn");
    EXPECT_EQ(viewCut->text(), UiText("Update", toCapital));
    EXPECT_EQ(viewCut->toolTip(), UiText("ShdGroundSetViewTransversalCut"));
    EXPECT_TRUE(viewCut->isEnabled());
    tarvik_testing::Press(viewCut);
    const TViewCamera& c = d.View().View().Camera;
    const TVector3f n = gf.CutTool()->CutPlaneNormal();
    const TVector3f look = c.Position - c.Target;
    const double len = std::sqrt(double(look.x) * look.x + double(look.y) * look.y + double(look.z) * look.z);
    EXPECT_NEAR((look.x * n.x + look.y * n.y + look.z * n.z) / len, 1.0, 1e-4);
    d.Action("SelectObjectAction")->trigger();
    EXPECT_FALSE(cut->isChecked());
    EXPECT_FALSE(gf.CutTool()->Visible);
    EXPECT_TRUE(panel->Collapsed());
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EditProperties(ground);
  ASSERT_EQ(steps.Opened, 1);
}

// The flat grid's triangles are counter-clockwise seen from above: normals (0, 0, 1). Inverted they face down, one
// undo step; the scene's ground takes them by OK.
TEST_F(ShdObjectsFromEditor, GroundFacesInvertedOneStep) {
  TShdGroundObject& ground = AddKept(GroundGrid(Working()));
  const auto allFacing = [](const TShdObject& aObj, float aZ) {
    if (aObj.Faces().empty()) return false;
    for (const auto& f : aObj.Faces())
      if (std::fabs(f->NormalVect.z - aZ) > 1e-5f) return false;
    return true;
  };
  ASSERT_TRUE(allFacing(ground, 1.0f));
  TObjDialogSteps steps;
  steps.Steps.push_back([&allFacing](TShdObjectForm& d) {
    auto& gf = dynamic_cast<TGroundObjectForm&>(d);
    const int at = gf.HistoryAt();
    tarvik_testing::Press(ObjChild<QToolButton>(d, "InvertFacesBtn"));
    EXPECT_TRUE(allFacing(gf.Working(), -1.0f));
    EXPECT_EQ(gf.HistoryAt(), at + 1);
    d.Action("UndoAction")->trigger();
    EXPECT_TRUE(allFacing(gf.Working(), 1.0f));
    d.Action("RedoAction")->trigger();
    EXPECT_TRUE(allFacing(gf.Working(), -1.0f));
    EXPECT_EQ(gf.Working().NFaces(), 200);
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EditProperties(ground);
  ASSERT_EQ(steps.Opened, 1);
  EXPECT_TRUE(allFacing(ground, -1.0f));
}

}  // namespace
}  // namespace tarvik::ui
