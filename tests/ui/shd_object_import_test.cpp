// The import results window: its rules without a window (units, size limit, the two material lists, the order of
// the tracker's limits), then the window as the user works in it over objects read from a file (two PV roofs and a
// terrain 60000 file units wide), and the 3D editor's import going through it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../common/temp_folder.h"
#include "../shading/import/import_fixtures.h"
#include "project/orientation/coll_plane.h"
#include "shading/faceted/generic_object.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/editor/commands_editor.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/editor/tool_dialogs_editor.h"
#include "ui/shading/objects/import_result_form.h"
#include "ui/shading/objects/import_result_rules.h"
#include "ui/shading/objects/object_dialogs.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

constexpr double kImpTestDeg = M_PI / 180.0;

std::unique_ptr<TShdGenericObject> ImpTriangle(const char* aMaterial, bool aPV, double aX0, double aWidth) {
  auto o = std::make_unique<TShdGenericObject>();
  o->MaterialName = aMaterial;
  o->IsPV = aPV;
  o->AddVertex(TVector3f{float(aX0), 0.0f, 0.0f}, true);
  o->AddVertex(TVector3f{float(aX0 + aWidth), 0.0f, 0.0f}, true);
  o->AddVertex(TVector3f{float(aX0), 600.0f, 0.0f}, true);
  o->AddFace(TFaceKind::fkBasic, {0, 1, 2});
  o->ConstruitObjet3D();
  return o;
}

// Two PV roofs and a terrain; the terrain spans 60000 units on X.
TImportedObjects RoofsAndTerrain() {
  TImportedObjects r;
  r.push_back(ImpTriangle("Roof", true, 0, 1000));
  r.push_back(ImpTriangle("Roof", true, 2000, 1000));
  r.push_back(ImpTriangle("Terrain", false, -30000, 60000));
  r.push_back(ImpTriangle("", false, 0, 10));
  return r;
}

TEST(ImportResultRules, UnitsSizeAndLimits) {
  const std::pair<double, int> scales[] = {{0.0254, 4}, {0.0255, 4}, {0.5, -1}, {0.01, 1}, {1609.34, 7}, {1.0, 2}};
  for (const auto& [scale, unit] : scales) EXPECT_EQ(ImportUnitOfScale(scale), unit) << scale;
  const TImportedObjects read = RoofsAndTerrain();
  const TImportSceneData d = ImportSceneData(read);
  EXPECT_EQ(d.Objects, 4);
  EXPECT_EQ(d.Faces, 4);
  EXPECT_EQ(d.Vertices, 12);
  EXPECT_NEAR(d.SizeX(), 60000.0, 1e-6);
  EXPECT_TRUE(ImportSceneTooLarge(d, 1.0));
  EXPECT_FALSE(ImportSceneTooLarge(d, 0.01));
  // A minimum above its maximum is refused only for the limits the kind takes.
  const TImportTrackerLimits crossed{10 * kImpTestDeg, 80 * kImpTestDeg, -180 * kImpTestDeg, 180 * kImpTestDeg, 30 * kImpTestDeg, 20 * kImpTestDeg};
  EXPECT_FALSE(ImportLimitsOrdered(ftTrackHorizNSAxis, crossed));
  EXPECT_FALSE(ImportLimitsOrdered(ftTrackTiltedAxis, crossed));
  EXPECT_TRUE(ImportLimitsOrdered(ftTrackVertAxis, crossed));
  EXPECT_TRUE(ImportLimitsOrdered(ftFixedPlane, crossed));
  const TImportTrackerLimits tilts{60 * kImpTestDeg, 50 * kImpTestDeg, -180 * kImpTestDeg, 180 * kImpTestDeg, -90 * kImpTestDeg, 90 * kImpTestDeg};
  EXPECT_FALSE(ImportLimitsOrdered(ftTrackTwoAxis, tilts));
}

// A material without the PV flag is offered in both lists; ticked in one it leaves the other, and comes back there
// unticked once unticked. Objects without a material add nothing.
TEST(ImportResultRules, MaterialListsExcludeEachOther) {
  const auto materials = ImportMaterials(RoofsAndTerrain());
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_EQ(materials[0], (std::pair<std::string, bool>{"Roof", true}));
  EXPECT_EQ(materials[1], (std::pair<std::string, bool>{"Terrain", false}));
  std::vector<TMaterialItem> pv, ground;
  SyncMaterialLists(materials, pv, ground);
  ASSERT_EQ(pv.size(), 2u);
  ASSERT_EQ(ground.size(), 1u);
  pv[1].Ticked = true;  // Terrain as PV
  SyncMaterialLists(materials, pv, ground);
  EXPECT_TRUE(ground.empty());
  pv[1].Ticked = false;
  SyncMaterialLists(materials, pv, ground);
  ASSERT_EQ(ground.size(), 1u);
  EXPECT_EQ(ground[0].Name, "Terrain");
  EXPECT_FALSE(ground[0].Ticked);
  ground[0].Ticked = true;
  SyncMaterialLists(materials, pv, ground);
  ASSERT_EQ(pv.size(), 1u);
  EXPECT_EQ(pv[0].Name, "Roof");
}

struct ImportResultWindow : ::testing::Test {
  TImportedObjects Read = RoofsAndTerrain();
  TShdTrackerField Tracker;
  std::unique_ptr<TImportResultForm> Form;
  void Open(double aScale, const std::string& aExt = ".dae") {
    tarvik_testing::EnsureUiApp();
    Form = std::make_unique<TImportResultForm>(nullptr);
    tarvik_testing::ReadBackAfterTyping(*Form, 5);
    Form->Prepare(Read, aScale, {}, Tracker, aExt);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Form));
  }
  template <class T>
  T* Child(const char* aName) {
    return Form->findChild<T*>(QString::fromLatin1(aName));
  }
  void Tick(QListWidget* aList, const QString& aName) {
    const QList<QListWidgetItem*> found = aList->findItems(aName, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << aName.toStdString();
    const QRect r = aList->visualItemRect(found.front());
    // The mark at the item's left.
    QTest::mouseClick(aList->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 10, r.center().y()));
  }
};

// The inch found by the import is chosen; in metres the terrain is 60 km wide: OK disabled and the reason shown;
// in centimetres 600 m, and OK again.
TEST_F(ImportResultWindow, UnitChoiceAndSizeLimit) {
  ASSERT_NO_FATAL_FAILURE(Open(0.0254));
  QComboBox* unit = Child<QComboBox>("InputMetricCBox");
  EXPECT_EQ(unit->currentIndex(), 4);
  EXPECT_EQ(Child<QLabel>("ObjectsVLabel")->text(), QStringLiteral("4"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(unit, 2));
  EXPECT_EQ(Form->Scale, 1.0);
  EXPECT_FALSE(Child<QPushButton>("OKBtn")->isEnabled());
  EXPECT_TRUE(Child<QWidget>("WarningGroupB")->isVisible());
  EXPECT_EQ(Child<QLabel>("WarningLabel")->text(), UiText("ImportedSceneTooLarge"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(unit, 1));
  EXPECT_EQ(Form->Scale, 0.01);
  EXPECT_TRUE(Child<QPushButton>("OKBtn")->isEnabled());
  EXPECT_FALSE(Child<QWidget>("WarningGroupB")->isVisible());
  EXPECT_NEAR(Child<QLabel>("OutputSizeOnXVLabel")->text().toDouble(), 600.0, 1e-6);
}

// A scale of no unit is kept and no unit named for the translation.
TEST_F(ImportResultWindow, ScaleOfNoUnitIsKept) {
  ASSERT_NO_FATAL_FAILURE(Open(0.5));
  EXPECT_EQ(Child<QComboBox>("InputMetricCBox")->currentIndex(), -1);
  EXPECT_EQ(Form->Scale, 0.5);
  EXPECT_TRUE(Form->RowUnit(Child<QLineEdit>("TranslationXEdit"))->text().isEmpty());
}

// The roof ticked as PV; the terrain ticked as PV leaves the ground list. Horizontal N-S trackers: rotation limits
// crossed are refused with a message and the window stays; mended, OK writes the kind, the limits and the axis
// position into the template and hands the materials back.
TEST_F(ImportResultWindow, MaterialsKindAndLimitsHandedBack) {
  ASSERT_NO_FATAL_FAILURE(Open(0.01));
  QListWidget* pv = Child<QListWidget>("PVMaterialsListView");
  QListWidget* ground = Child<QListWidget>("GroundMaterialsListView");
  EXPECT_TRUE(ground->isVisible());
  EXPECT_FALSE(Child<QComboBox>("ConvertToCBox")->isEnabled());
  ASSERT_NO_FATAL_FAILURE(Tick(pv, QStringLiteral("Terrain")));
  EXPECT_TRUE(ground->findItems(QStringLiteral("Terrain"), Qt::MatchExactly).isEmpty());
  ASSERT_NO_FATAL_FAILURE(Tick(pv, QStringLiteral("Terrain")));
  EXPECT_EQ(ground->findItems(QStringLiteral("Terrain"), Qt::MatchExactly).size(), 1);
  ASSERT_NO_FATAL_FAILURE(Tick(pv, QStringLiteral("Roof")));
  ASSERT_NO_FATAL_FAILURE(Tick(ground, QStringLiteral("Terrain")));
  QComboBox* kind = Child<QComboBox>("ConvertToCBox");
  ASSERT_TRUE(kind->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(kind, 4));  // vertical axis: its azimuth limits, the axis enabled
  EXPECT_TRUE(Child<QComboBox>("AxisPositionCBox")->isEnabled());
  EXPECT_EQ(Form->RowCaption(Child<QLineEdit>("FieldP3Edit"))->text(), UiText("MinAzimuth", toCapital));
  EXPECT_EQ(Child<QLineEdit>("FieldP3Edit")->text().trimmed(), QStringLiteral("-180.0"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(kind, 1));  // horizontal N-S axis
  EXPECT_FALSE(Child<QComboBox>("AxisPositionCBox")->isEnabled());
  EXPECT_EQ(Child<QLineEdit>("FieldP3Edit")->text().trimmed(), QStringLiteral("-90.0"));
  EXPECT_FALSE(Child<QLineEdit>("FieldP5Edit")->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Child<QLineEdit>("FieldP3Edit"), QStringLiteral("30")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Child<QLineEdit>("FieldP4Edit"), QStringLiteral("20")));
  {
    tarvik_testing::TMessageHook hook;
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
    EXPECT_EQ(hook.Count(), 1);
    EXPECT_TRUE(Form->isVisible());
  }
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Child<QLineEdit>("FieldP4Edit"), QStringLiteral("60")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  EXPECT_EQ(Form->result(), mrOk);
  EXPECT_EQ(Form->SelectedPVMaterials, (std::vector<std::string>{"Roof"}));
  EXPECT_EQ(Form->SelectedGroundMaterials, (std::vector<std::string>{"Terrain"}));
  EXPECT_TRUE(Form->TransformToTrackers);
  const TPlanCapteurs* plane = Tracker.TrackingPlane();
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->FieldType, ftTrackHorizNSAxis);
  EXPECT_NEAR(plane->GetTrackPhiMin(), 30 * kImpTestDeg, 1e-4);
  EXPECT_NEAR(plane->GetTrackPhiMax(), 60 * kImpTestDeg, 1e-4);
  EXPECT_EQ(Tracker.TypeOrigine, 7);
}

// A ".PVC" file: its PV faces are described, the PV materials' choice hidden; the closest axis follows the
// orientation's choice, whatever its box showed.
TEST_F(ImportResultWindow, PvcFileTakesTheClosestAxisFromTheOrientationChoice) {
  ASSERT_NO_FATAL_FAILURE(Open(1.0 / 100, ".PVC"));
  EXPECT_TRUE(Form->ImportPVC());
  EXPECT_FALSE(Child<QListWidget>("PVMaterialsListView")->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Child<QRadioButton>("LongestEdgeRadioB")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  EXPECT_EQ(Form->OrientationDefinition, odLongestEdge);
  EXPECT_FALSE(Form->SelectClosestAxis);
  ASSERT_NO_FATAL_FAILURE(Open(1.0 / 100, ".pvc"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  EXPECT_TRUE(Form->SelectClosestAxis);
}

// The editor's import of a COLLADA file goes through the window: its Cancel brings nothing in.
TEST(ImportResultFromEditor, CancelBringsNothingIn) {
  tarvik_testing::EnsureUiApp();
  RegisterObjectDialogs();
  RegisterImportReviewDialog();
  TShdScene scene;
  BuildDemoShedsScene(scene);
  TPerspectiveForm::CameraTransitionMs() = 0;
  TPerspectiveForm form(nullptr, QStringLiteral("GlobalShadingScene"));
  form.PrepareScene(scene, PerspectiveOptionsAll);
  form.resize(1280, 720);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(form));
  test::TTempFolder dir;
  const std::string geo = "<library_geometries>" +
                          test::DaeGeometry("g", "0 0 0 1 0 0 0 1 0", test::DaeTriangles("g", "0 1 2")) +
                          "</library_geometries>\n";
  const std::string path = dir.File("roof.dae");
  test::WriteTextFile(path, test::DaeDocument("", geo, "<node><instance_geometry url=\"#g\"/></node>"));
  TEditorCommands* commands = TEditorCommands::Of(form);
  ASSERT_NE(commands, nullptr);
  commands->AskOpenFile = [&path](const QString&, const QString&) { return QString::fromStdString(path); };
  const int before = form.WorkingScene()->ObjectsList.Count();
  int shown = 0;
  TImportResultForm::OnOpen() = [&shown](TImportResultForm& w) {
    QTimer::singleShot(10, &w, [&shown, &w] {
      ++shown;
      EXPECT_EQ(w.SceneData().Objects, 1);
      // The triangle read spans one file unit on X and Y.
      EXPECT_NEAR(w.SceneData().SizeX(), 1.0, 1e-6);
      EXPECT_NEAR(w.SceneData().SizeY(), 1.0, 1e-6);
      tarvik_testing::Press(w, QStringLiteral("CancelBtn"));
    });
  };
  form.Action("Import3DFileAction")->trigger();
  TImportResultForm::OnOpen() = {};
  ImportReviewDialog() = {};
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(form.WorkingScene()->ObjectsList.Count(), before);
}

}  // namespace
}  // namespace tarvik::ui
