// The windows the 3D editor keeps beside it, on the roofs and carport scene in the editor: the orientations window
// and the object table from the Tools and Selection menus, their changes undone by the editor's Undo, the table's
// selection the editor's.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QPushButton>
#include <QLabel>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "shading/editing/scene_edit_session.h"
#include "shading/objects/shd_field.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/rect_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/backtracking_rows.h"
#include "shading/scene/demo_roofs_scene.h"
#include "shading/scene/demo_trackers_scene.h"
#include "shading/scene/shd_scene.h"
#include "ui/shading/dialogs/backtracking_form.h"
#include "ui/shading/dialogs/editor_tool_windows.h"
#include "ui/shading/dialogs/partial_system_form.h"
#include "ui/shading/dialogs/object_selection_form.h"
#include "ui/shading/dialogs/orientations_def_form.h"
#include "ui/shading/editor/commands_editor.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/editor/perspective_options.h"
#include "ui/shading/editor/tool_dialogs_editor.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

struct ShadingToolWindows : ::testing::Test {
  TShdScene Scene;
  std::unique_ptr<TPerspectiveForm> Form;
  TEditorCommands* Commands = nullptr;

  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    RegisterShadingToolDialogs();
    BuildDemoRoofsScene(Scene);
    Furnish();
    TPerspectiveForm::CameraTransitionMs() = 0;
    Form = std::make_unique<TPerspectiveForm>(nullptr, QStringLiteral("GlobalShadingScene"));
    Form->PrepareScene(Scene, PerspectiveOptionsAll);
    Form->resize(1280, 720);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Form));
    Commands = TEditorCommands::Of(*Form);
    ASSERT_NE(Commands, nullptr);
  }
  void TearDown() override {
    Form.reset();
    for (int k = 0; k < kEditorToolDialogCount; ++k) RegisterEditorToolDialog(tEditorToolDialog(k), {});
    SingleObjectPickerDialog() = {};
  }
  TShdScene& Working() { return *Form->WorkingScene(); }
  // What a case adds to the demo's scene before the editor opens.
  virtual void Furnish() {}
  template <class T>
  T* Kept(tEditorToolDialog aKind) {
    TEditorToolWindow* w = Commands->ToolDialogs().Find(aKind);
    return w != nullptr ? dynamic_cast<T*>(&w->Window()) : nullptr;
  }
};

TEST_F(ShadingToolWindows, OrientationsChangesAreUndoneByTheEditor) {
  Form->UpdateUI();
  QAction* open = Form->Action("EditOrientationsAction");
  ASSERT_TRUE(open->isEnabled());
  open->trigger();
  auto* orient = Kept<TOrientationsDefForm>(tEditorToolDialog::Orientations);
  ASSERT_NE(orient, nullptr);
  EXPECT_TRUE(orient->isVisible());
  ASSERT_EQ(Working().NOrient_Shd, 3) << "found at the first showing";
  TShdField* west = Working().ObjectsList.FieldByName("Roof West");
  const int no = west->GetNoOrient();
  orient->SelectOrientations({no});
  orient->Action("ClearOrientationAction")->trigger();
  EXPECT_EQ(west->GetNoOrient(), 0);
  Form->Action("UndoAction")->trigger();
  west = Working().ObjectsList.FieldByName("Roof West");
  EXPECT_EQ(west->GetNoOrientRaw() > 0 ? west->GetNoOrientRaw() : west->GetNoOrient(), no)
      << "the editor's Undo gives the field its orientation back";
}

// The roofs and a dome with its back faces. The editor chooses the pair together; while the orientations window is
// shown each side is chosen alone (each may hold an orientation of its own), and closing it brings the pair back.
struct ShadingToolWindowsWithDome : ShadingToolWindows {
  void Furnish() override {
    auto& dome = static_cast<TShdDomeField&>(Scene.AddObject(std::make_unique<TShdDomeField>(&Scene)));
    auto& back = static_cast<TShdDomeField&>(Scene.AddObject(std::make_unique<TShdDomeField>(&Scene)));
    dome.SetMainField(back);
    dome.Comment = "Dome";
    back.Comment = "Dome back faces";
    dome.DOrigine = {0, -30, 0};
    back.DOrigine = {0, -30, 0};
    dome.ConstruitObjet3D();
    back.ConstruitObjet3D();
  }
};

TEST_F(ShadingToolWindowsWithDome, TheOrientationsWindowChoosesEachSideOfADomeAlone) {
  TShdObject* dome = Working().ObjectsList.FieldByName("Dome");
  ASSERT_NE(dome, nullptr);
  TSceneEditSession& s = Commands->Session();
  const auto chosen = [&] {
    s.Select({dome});
    return s.SelectedObjects().size();
  };
  EXPECT_EQ(chosen(), 2u);
  Form->UpdateUI();
  Form->Action("EditOrientationsAction")->trigger();
  auto* orient = Kept<TOrientationsDefForm>(tEditorToolDialog::Orientations);
  ASSERT_NE(orient, nullptr);
  ASSERT_TRUE(orient->isVisible());
  EXPECT_EQ(chosen(), 1u);
  orient->close();
  EXPECT_EQ(chosen(), 2u);
  Form->Action("EditOrientationsAction")->trigger();
  EXPECT_EQ(chosen(), 1u) << "shown again";
}

// The scene rotation's reference chosen in the object table, one object alone: the view's first offered, the carport
// chosen leads the selection and names the reference; a cancelled choice keeps it.
TEST_F(ShadingToolWindows, TheSceneRotationsReferenceIsChosenInTheObjectTable) {
  TCategoryPanel* p = Form->ToolPanel(QStringLiteral("RotateSceneCP"));
  Form->RightPanel()->setCurrentIndex(1);
  tarvik_testing::Press(p->Header());
  ASSERT_TRUE(Form->Action("RotateSceneAction")->isChecked());
  TSceneEditSession& s = Commands->Session();
  const size_t all = s.SelectedObjects().size();
  ASSERT_EQ(all, Working().ObjectsList.Fields().size());
  const std::string firstBefore = s.SelectedObjects().front()->Comment;
  ASSERT_NE(firstBefore, "Carport");
  std::string offered;
  bool single = true;
  const auto choose = [&](bool aOk) {
    QTimer::singleShot(0, [&, aOk] {
      auto* dlg = dynamic_cast<TShdObjectSelectionForm*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      ASSERT_TRUE(QTest::qWaitFor([dlg] { return dlg->FormReady(); }, 5000));
      offered = dlg->SelectedObjects.empty() ? std::string() : dlg->SelectedObjects.front()->Comment;
      single = !dlg->AllowMultiSelect;
      const std::vector<TObjSelRow> rows = dlg->ShownRows();
      for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Obj->Comment == "Carport") {
          QTreeView* t = dlg->Tree();
          QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(int(i), 2)).center());
        }
      tarvik_testing::Press(*dlg, aOk ? QStringLiteral("OKBtn") : QStringLiteral("CancelBtn"));
    });
    tarvik_testing::Press(Form->findChild<QPushButton*>(QStringLiteral("SceneRotRefObjSelectBtn")));
  };
  auto* label = Form->findChild<QLabel*>(QStringLiteral("SceneRotRefObjVLabel"));
  choose(true);
  EXPECT_EQ(offered, firstBefore);
  EXPECT_TRUE(single);
  EXPECT_EQ(label->text(), QStringLiteral("Carport"));
  EXPECT_EQ(s.SelectedObjects().size(), all);
  EXPECT_EQ(s.SelectedObjects().front()->Comment, "Carport");
  choose(false);
  EXPECT_EQ(offered, "Carport");
  EXPECT_EQ(label->text(), QStringLiteral("Carport"));
}

TEST_F(ShadingToolWindows, TheObjectTableSelectsInTheEditorAndItsEditIsOneUndo) {
  Form->UpdateUI();
  QAction* open = Form->Action("AdvancedSelectionAction");
  ASSERT_TRUE(open->isEnabled());
  open->trigger();
  auto* table = Kept<TShdObjectSelectionForm>(tEditorToolDialog::ObjectSelection);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([table] { return table->FormReady(); }, 5000));
  QTreeView* t = table->Tree();
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(3, 2)).center());
  const std::vector<TShdObject*> sel = Commands->Session().SelectedObjects();
  ASSERT_EQ(sel.size(), 1u);
  EXPECT_EQ(sel.front()->Comment, "Carport");
  // A selection made in the view comes back to the table.
  Commands->Session().Select({Working().ObjectsList.FieldByName("Roof West")});
  Form->OnObjectSelected();
  ASSERT_EQ(table->SelectedObjects.size(), 1u);
  EXPECT_EQ(table->SelectedObjects.front()->Comment, "Roof West");

  TCellValue tilt;
  tilt.Text = "35";
  ASSERT_TRUE(table->ApplyToSelection(scTilt, tilt));
  EXPECT_NEAR(Working().ObjectsList.FieldByName("Roof West")->DInclin / 0.01745329, 35, 1e-9);
  Form->Action("UndoAction")->trigger();
  EXPECT_NEAR(Working().ObjectsList.FieldByName("Roof West")->DInclin * 180 / M_PI, 20, 1e-9);
}

// The table follows the editor's commands: a rectangular field added shows its rectangles, counted anew when its
// dialog changes them, and an undo that takes the field away takes its rows away before the table paints again.
TEST_F(ShadingToolWindows, TheObjectTableFollowsTheEditorsCommandsAndUndos) {
  Form->UpdateUI();
  Form->Action("AdvancedSelectionAction")->trigger();
  auto* table = Kept<TShdObjectSelectionForm>(tEditorToolDialog::ObjectSelection);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([table] { return table->FormReady(); }, 5000));
  QAbstractItemModel* rows = table->Tree()->model();
  const int before = rows->rowCount();
  auto rect = std::make_unique<TShdRectField>(&Working());
  rect->Comment = "Flat roof";
  rect->SetRectangles(2);
  rect->ConstruitObjet3D();
  TShdObject* added = Commands->Session().AddNewObject(std::move(rect));
  ASSERT_NE(added, nullptr);
  ASSERT_EQ(rows->rowCount(), before + 1);
  const auto rectangles = [&]() -> int {
    for (int i = 0; i < rows->rowCount(); ++i)
      if (rows->index(i, 2).data().toString() == QStringLiteral("Flat roof")) return rows->rowCount(rows->index(i, 0));
    return -1;
  };
  EXPECT_EQ(rectangles(), 2);
  Commands->Session().EditObjectProperties(added, [](TShdObject& bObj) {
    static_cast<TShdRectField&>(bObj).SetRectangles(3);
    bObj.ConstruitObjet3D();
    return 1;
  });
  EXPECT_EQ(rectangles(), 3);
  Form->Action("UndoAction")->trigger();
  EXPECT_EQ(rectangles(), 2);
  Form->Action("UndoAction")->trigger();
  EXPECT_EQ(rows->rowCount(), before);
  EXPECT_EQ(rectangles(), -1);
  table->repaint();
}

// The thin-objects analysis, a window of its own data, is offered once it is registered and leaves the scene as it
// was.
TEST_F(ShadingToolWindows, TheThinObjectsAnalysisOpensModallyAndChangesNothing) {
  const TEditorModalTool former = ThinObjectsToolDialog();
  ThinObjectsToolDialog() = {};
  Form->UpdateUI();
  QAction* open = Form->Action("EditThinObjectsAction");
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->isVisible());
  EXPECT_FALSE(open->isEnabled()) << "no window registered";
  int runs = 0;
  ThinObjectsToolDialog() = [&](TPerspectiveForm& aForm) {
    EXPECT_EQ(&aForm, Form.get());
    ++runs;
    return int(mrOk);
  };
  Form->UpdateUI();
  ASSERT_TRUE(open->isEnabled());
  open->trigger();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(Form->Modified());
  EXPECT_FALSE(Form->Action("UndoAction")->isEnabled());
  ThinObjectsToolDialog() = former;
}

// On a plant of trackers the backtracking window stands beside the editor, not modal: the tracker selected in the
// editor becomes its reference and is coloured in the view; hidden by the partial system, it comes back as it was;
// its OK marks the scene modified.
TEST(ShadingToolWindowsOnTrackers, TheBacktrackingWindowIsKeptBesideTheEditor) {
  tarvik_testing::EnsureUiApp();
  RegisterShadingToolDialogs();
  TVCalcul variant(std::make_shared<TProjet>(false));
  TShdScene* scene = PutDemoTrackersScene(variant);
  ASSERT_NE(scene, nullptr);
  TPerspectiveForm::CameraTransitionMs() = 0;
  auto form = std::make_unique<TPerspectiveForm>(nullptr, QStringLiteral("GlobalShadingScene"));
  form->PrepareScene(*scene, PerspectiveOptionsAll);
  form->resize(1280, 720);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*form));
  TEditorCommands* commands = TEditorCommands::Of(*form);
  ASSERT_NE(commands, nullptr);
  form->UpdateUI();
  QAction* open = form->Action("EditBacktrackingManagementAction");
  ASSERT_TRUE(open->isEnabled());
  open->trigger();
  TEditorToolWindow* kept = commands->ToolDialogs().Find(tEditorToolDialog::Backtracking);
  ASSERT_NE(kept, nullptr);
  auto* bt = dynamic_cast<TBacktrackingForm*>(&kept->Window());
  ASSERT_NE(bt, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([bt] { return bt->FormReady(); }, 5000));
  EXPECT_TRUE(bt->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the editor stays in hand";

  TShdScene& working = *form->WorkingScene();
  auto* east = dynamic_cast<TShdTrackerField*>(working.ObjectsList.FieldByName("Trackers East"));
  ASSERT_NE(east, nullptr);
  commands->Session().Select({east});
  form->OnObjectSelected();
  const TPlanCapteurs* plane = working.EnIncid_PlanCapteurs();
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->BTNoTrackers[1], east->NoObjCreated);
  EXPECT_EQ(east->CustomColor, kBTRefColour);

  form->Action("EditPartialSystemToolAction")->trigger();
  EXPECT_FALSE(bt->isVisible());
  open->trigger();
  EXPECT_EQ(&commands->ToolDialogs().Find(tEditorToolDialog::Backtracking)->Window(), bt) << "the same window";
  ASSERT_TRUE(QTest::qWaitFor([bt] { return bt->isVisible() && bt->FormReady(); }, 5000));
  EXPECT_FALSE(form->Modified());
  tarvik_testing::Press(*bt, QStringLiteral("OKBtn"));
  EXPECT_FALSE(bt->isVisible());
  EXPECT_TRUE(form->Modified());
  EXPECT_EQ(east->PlanSuiv->BTNoTrackers[1], east->NoObjCreated);
  EXPECT_EQ(east->CustomColor, kNoFieldColour);
  form.reset();
  for (int k = 0; k < kEditorToolDialogCount; ++k) RegisterEditorToolDialog(tEditorToolDialog(k), {});
}

}  // namespace
}  // namespace tarvik::ui
