// The editor's commands as the user reaches them: the trees in step with the view's selection both ways, undo and
// redo of a move of the demo's row, copy and paste twice through the actions.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QIcon>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "../common/temp_folder.h"
#include "../shading/import/import_fixtures.h"
#include "shading/shading_fixtures.h"
#include <QDir>
#include <QSplitter>
#include <QFile>
#include <QImage>

#include "base/environment/analytics.h"
#include "base/environment/init_var.h"
#include "shading/editing/scene_edit_session.h"
#include "shading/elementary/elem_object.h"
#include "shading/ground/ground_image.h"
#include "ui/framework/user_images.h"
#include "ui/framework/summary_window.h"
#include "ui/gridsystem/summary_form.h"
#include "shading/lists/shd_object_group.h"
#include "shading/lists/shd_zone.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/move_gizmo.h"
#include "shading/tools/rotate_gizmo.h"
#include "shading/tools/object_draw_tool.h"
#include "shading/tools/fields_zone_tool.h"
#include "shading/tools/gcr_tool.h"
#include "shading/tools/ground_image_tool.h"
#include "shading/building/building_object.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/ground/ground_object.h"
#include "shading/scene/shd_composed_object.h"
#include "ui/framework/ui_text.h"
#include <cmath>
#include <functional>
#include <array>
#include <map>
#include <set>
#include <numbers>
#include "shading/view/scene_nodes.h"
#include "shading/view/view_helpers.h"
#include "util/math/math_angles.h"
#include "util/core/ui_bridge.h"
#include "ui/shading/dialogs/editor_tool_windows.h"
#include "ui/shading/dialogs/object_selection_form.h"
#include "ui/shading/editor/shd_object_icons.h"
#include "ui/shading/editor/commands_editor.h"
#include "ui/shading/editor/panels_editor.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/editor/perspective_options.h"
#include "ui/shading/editor/trees_models.h"
#include "ui/shading/editor/tool_dialogs_editor.h"
#include "ui/shading/fields/shed_field_form.h"
#include "shading/objects/shd_field.h"
#include <QTimer>
#include "ui/framework/ui_prefs.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

struct EditorOnDemoSheds : ::testing::Test {
  TShdScene Scene;
  std::unique_ptr<TPerspectiveForm> Form;
  TEditorCommands* Commands = nullptr;

  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    BuildDemoShedsScene(Scene);
    Furnish();
    // Without the program's dialogs: the scene rotation's reference is the view's first object chosen.
    SingleObjectPickerDialog() = {};
    TPerspectiveForm::CameraTransitionMs() = 0;
    Form = std::make_unique<TPerspectiveForm>(nullptr, QStringLiteral("GlobalShadingScene"));
    Form->PrepareScene(Scene, Options());
    Form->resize(1280, 720);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Form));
    Commands = TEditorCommands::Of(*Form);
    ASSERT_NE(Commands, nullptr);
  }
  TShdScene& Working() { return *Form->WorkingScene(); }
  // The row of the object's node in the object tree (the first child of the category node).
  QModelIndex ObjectRow(int aCategory, int aRow) {
    QAbstractItemModel* m = Form->ObjectsTree()->model();
    return m->index(aRow, 0, m->index(aCategory, 0));
  }
  void ClickRow(QTreeView* aTree, const QModelIndex& aIndex) {
    aTree->scrollTo(aIndex);
    QTest::mouseClick(aTree->viewport(), Qt::LeftButton, {}, aTree->visualRect(aIndex).center());
  }
  std::vector<TShdObject*> ViewSelection() const { return Commands->Session().SelectedObjects(); }
  // What a case adds to the demo's scene before the window opens.
  virtual void Furnish() {}
  virtual TPerspectiveOptions Options() const { return PerspectiveOptionsAll; }
};

TEST_F(EditorOnDemoSheds, TreeClickSelectsInTheViewAndTheViewSelectsInTheTree) {
  QTreeView* tree = Form->ObjectsTree();
  ASSERT_EQ(tree->model()->rowCount(ObjectRow(0, -1).parent()), 2);
  ASSERT_EQ(tree->model()->rowCount(tree->model()->index(0, 0)), 1);
  ClickRow(tree, ObjectRow(0, 0));
  ASSERT_EQ(ViewSelection().size(), 1u);
  EXPECT_EQ(ViewSelection().front(), Working().ObjectsList.ShdObject(1));
  // A click on a category node selects nothing.
  ClickRow(tree, tree->model()->index(1, 0));
  EXPECT_TRUE(ViewSelection().empty());
  EXPECT_TRUE(tree->selectionModel()->selectedRows().isEmpty());
  // The view's select-all shows in the tree.
  Form->Action("SelectAllObjectsAction")->trigger();
  const QModelIndexList rows = tree->selectionModel()->selectedRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.front(), ObjectRow(0, 0));
}

TEST_F(EditorOnDemoSheds, MoveOfTheRowUndoneAndRedoneByTheActions) {
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  TShdObject* row = Working().ObjectsList.ShdObject(1);
  const double x0 = row->DOrigine.X;
  Commands->Session().MoveSelectionBy({2, 0, 0});
  Form->UpdateUI();
  ASSERT_TRUE(Form->Action("UndoAction")->isEnabled());
  Form->Action("UndoAction")->trigger();
  EXPECT_DOUBLE_EQ(row->DOrigine.X, x0);
  ASSERT_EQ(ViewSelection().size(), 1u);
  EXPECT_EQ(ViewSelection().front(), row);
  EXPECT_EQ(Form->ObjectsTree()->selectionModel()->selectedRows().size(), 1);
  // A click that empties the selection keeps the redo.
  ClickRow(Form->ObjectsTree(), Form->ObjectsTree()->model()->index(1, 0));
  EXPECT_TRUE(ViewSelection().empty());
  ASSERT_TRUE(Form->Action("RedoAction")->isEnabled());
  Form->Action("RedoAction")->trigger();
  EXPECT_DOUBLE_EQ(row->DOrigine.X, x0 + 2);
  // The caller's scene stays as it was until OK.
  EXPECT_DOUBLE_EQ(Scene.ObjectsList.ShdObject(1)->DOrigine.X, x0);
}

TEST_F(EditorOnDemoSheds, CopyPasteTwiceOneGridStepApartThenOneUndo) {
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  Form->Action("CopyAction")->trigger();
  ASSERT_TRUE(Form->Action("PasteAction")->isEnabled());
  Form->Action("PasteAction")->trigger();
  Form->Action("PasteAction")->trigger();
  ASSERT_EQ(Working().ObjectsList.Count(), 3);
  const double step = Form->Grids().Step;
  const double x1 = Working().ObjectsList.ShdObject(1)->DOrigine.X;
  EXPECT_DOUBLE_EQ(Working().ObjectsList.ShdObject(2)->DOrigine.X, x1 + step);
  EXPECT_DOUBLE_EQ(Working().ObjectsList.ShdObject(3)->DOrigine.X, x1 + 2 * step);
  // The tree lists the three fields, the last paste selected.
  QAbstractItemModel* m = Form->ObjectsTree()->model();
  EXPECT_EQ(m->rowCount(m->index(0, 0)), 3);
  EXPECT_EQ(Form->ObjectsTree()->selectionModel()->selectedRows().size(), 1);
  Form->Action("UndoAction")->trigger();
  EXPECT_EQ(Working().ObjectsList.Count(), 2);
  EXPECT_EQ(m->rowCount(m->index(0, 0)), 2);
  EXPECT_TRUE(Form->Modified());
}

QAction* MenuItem(QMenu& aMenu, const char* aName) {
  for (QAction* a : aMenu.actions())
    if (a->objectName() == QLatin1String(aName)) return a;
  return nullptr;
}

// The zone menu of the group tree: filled, then deleted with its tables after the user's No, and back by Undo; the
// object menu renames the object under the mouse.
TEST_F(EditorOnDemoSheds, ZoneAndObjectMenusOfTheTrees) {
  TShdZone& z = Working().AddZone(0);
  z.Comment = "North";
  z.Poly = {{0, -30, 0}, {10.2f, -30, 0}, {10.2f, -24, 0}, {0, -24, 0}};
  z.SampleField = std::make_unique<TShdTableField>();
  z.SampleField->LongShed = 4.0;
  z.SampleField->LargShed = 2.0;
  z.Pitch = 4.0;
  Commands->AfterCommand();
  QTreeView* groups = Form->GroupsTree();
  ASSERT_EQ(groups->model()->rowCount(), 1);
  std::unique_ptr<QMenu> menu = Commands->NodeMenu(*groups, groups->model()->index(0, 0));
  ASSERT_NE(menu, nullptr);
  MenuItem(*menu, "ZoneFill")->trigger();
  const int tables = Working().ObjectsList.Count() - 1;
  ASSERT_GE(tables, 2);
  EXPECT_EQ(groups->model()->rowCount(groups->model()->index(0, 0)), tables);
  EXPECT_EQ(groups->model()->index(0, 0).data().toString(), QStringLiteral("North (%1)").arg(tables));

  tarvik_testing::TMessageHook hook;
  hook.AnswerNext(false);  // do not keep the tables
  menu = Commands->NodeMenu(*groups, groups->model()->index(0, 0));
  MenuItem(*menu, "DeleteZoneMenuItem")->trigger();
  EXPECT_EQ(hook.Count(), 1);
  EXPECT_TRUE(Working().Zones.empty());
  EXPECT_EQ(Working().ObjectsList.Count(), 1);
  EXPECT_EQ(groups->model()->rowCount(), 0);
  Form->Action("UndoAction")->trigger();
  EXPECT_EQ(Working().ObjectsList.Count(), tables + 1);
  ASSERT_EQ(groups->model()->rowCount(), 1);
  EXPECT_EQ(groups->model()->rowCount(groups->model()->index(0, 0)), tables);

  Commands->AskText = [](const QString&, const QString&, const QString& aValue) -> std::optional<QString> {
    EXPECT_EQ(aValue, QStringLiteral("Demo sheds"));
    return QStringLiteral("Rows west");
  };
  QAbstractItemModel* objects = Form->ObjectsTree()->model();
  const QModelIndex sheds = objects->index(0, 0, objects->index(0, 0));
  ASSERT_EQ(sheds.data().toString(), QStringLiteral("Demo sheds"));
  menu = Commands->NodeMenu(*Form->ObjectsTree(), sheds);
  MenuItem(*menu, "RenameObjectMenuItem")->trigger();
  EXPECT_EQ(Working().ObjectsList.ShdObject(1)->Comment, "Rows west");
  EXPECT_EQ(objects->index(0, 0, objects->index(0, 0)).data().toString(), QStringLiteral("Rows west"));
}

// The tool panels' values typed by the user: the row moved by its X (one undo), a negative tilt refused for sheds,
// an observer distance of 25000 m brought to 20000 m and the camera with it.
TEST_F(EditorOnDemoSheds, ToolPanelValuesTyped) {
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  // The move and rotate panel comes with the Move tool, checked as the user does.
  Form->Action("MoveObjectAction")->trigger();
  ASSERT_TRUE(Form->Action("MoveObjectAction")->isChecked());
  Form->RightPanel()->setCurrentIndex(1);
  for (const char* name : {"MoveRotateCP", "ObserverPositionCP"}) {
    TCategoryPanel* p = Form->ToolPanel(QString::fromLatin1(name));
    ASSERT_NE(p, nullptr);
    if (p->Collapsed()) tarvik_testing::Press(p->Header());
  }
  TShdObject* row = Working().ObjectsList.ShdObject(1);
  const double x0 = row->DOrigine.X;
  TToolPanelValues& panels = Commands->Panels();
  // The panel names what its values move.
  auto* moved = Form->findChild<QLabel*>(QStringLiteral("MoveObjectLabel"));
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->text(), QString::fromStdString(row->Comment));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(panels.Edit(kMoveXId), QString::number(x0 + 3)));
  EXPECT_NEAR(row->DOrigine.X, x0 + 3, 1e-6);
  const double tilt = row->DInclin;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(panels.Edit(kRotateTiltId), QStringLiteral("-5")));
  EXPECT_DOUBLE_EQ(row->DInclin, tilt);
  Form->Action("UndoAction")->trigger();
  EXPECT_NEAR(row->DOrigine.X, x0, 1e-6);
  EXPECT_EQ(panels.Edit(kMoveXId)->text().toDouble(), QString::number(x0, 'f', 2).toDouble());

  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(panels.Edit(kObservDistId), QStringLiteral("25000")));
  const TViewCamera& c = Form->View().View().Camera;
  const double d = std::hypot(c.Position.x - c.Target.x, c.Position.y - c.Target.y, c.Position.z - c.Target.z);
  EXPECT_NEAR(d, 20000, 0.05);
  EXPECT_EQ(panels.Edit(kObservDistId)->text().toDouble(), 20000.0);
  // A view chosen from the tool bar: the observer's fields follow the camera.
  Form->Action("TopViewAction")->trigger();
  const double top = std::hypot(c.Position.x - c.Target.x, c.Position.y - c.Target.y, c.Position.z - c.Target.z);
  ASSERT_GT(std::abs(top - 20000), 1.0);
  EXPECT_NEAR(panels.Edit(kObservDistId)->text().toDouble(), top, 0.05);
  EXPECT_NEAR(panels.Edit(kLookAtXId)->text().toDouble(), c.Target.x, 0.05);
  // With the refused tilt mended, every value reads back, the observer's azimuth too (shown within its limits), so
  // that OK can close.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(panels.Edit(kRotateTiltId), QStringLiteral("10")));
  EXPECT_NEAR(row->DInclin, 10 * 3.14159265358979 / 180, 1e-6);
  EXPECT_EQ(Form->TransferController().RestoreVariables(), 0);
}

// A row moved far beyond the grid is covered at once, and undo shrinks the grid back: the grids follow the
// content after each command, not only after a move of the camera.
TEST_F(EditorOnDemoSheds, GridsFollowTheContentThroughAMoveAndItsUndo) {
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  Form->Action("MoveObjectAction")->trigger();
  Form->RightPanel()->setCurrentIndex(1);
  if (TCategoryPanel* p = Form->ToolPanel(QStringLiteral("MoveRotateCP")); p != nullptr && p->Collapsed())
    tarvik_testing::Press(p->Header());
  TShdObject* row = Working().ObjectsList.ShdObject(1);
  const float maxX0 = Form->Grids().XY.Max.x;
  const double far = maxX0 + 400;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Commands->Panels().Edit(kMoveXId), QString::number(far)));
  ASSERT_NEAR(row->DOrigine.X, far, 1e-6);
  EXPECT_GE(Form->Grids().XY.Max.x, far);
  Form->Action("UndoAction")->trigger();
  EXPECT_FLOAT_EQ(Form->Grids().XY.Max.x, maxX0);
}

// The altitude tool taken up chooses the selection tool and opens its panel in sight on the tools tab; put down,
// the panel goes. The ground image's panel is there only while its action is taken up.
TEST_F(EditorOnDemoSheds, AltitudeAndGroundImagePanelsOnlyWhileTheirActionIsTakenUp) {
  TCategoryPanel* alt = Form->ToolPanel(QStringLiteral("AutoAltitudeCP"));
  TCategoryPanel* image = Form->ToolPanel(QStringLiteral("GroundImageCP"));
  ASSERT_TRUE(alt != nullptr && image != nullptr);
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  Form->Action("PanAction")->trigger();
  EXPECT_FALSE(alt->isVisibleTo(Form.get()));
  QAction* a = Form->Action("AutoAltitudeAction");
  ASSERT_TRUE(a->isEnabled());
  a->trigger();
  ASSERT_TRUE(a->isChecked());
  EXPECT_EQ(Form->SelectedTool(), tSelectedTool::stSelect);
  EXPECT_EQ(Form->RightPanel()->currentWidget()->objectName(), QStringLiteral("ToolsTabSheet"));
  EXPECT_TRUE(alt->isVisibleTo(Form.get()));
  EXPECT_FALSE(alt->Collapsed());
  a->trigger();
  EXPECT_FALSE(alt->isVisibleTo(Form.get()));
  // The image's action offered, but not taken up (no image chosen): no panel.
  QAction* edit = Form->Action("EditGroundImageAction");
  ASSERT_TRUE(edit->isVisible());
  EXPECT_FALSE(edit->isChecked());
  EXPECT_FALSE(image->isVisibleTo(Form.get()));
}

// The observer panel's target: it shows the camera's target; a point typed becomes the target while the camera
// stays where it stands, and the distance shown is the one to the new target.
TEST_F(EditorOnDemoSheds, ObserverTargetTypedIsLookedAtFromWhereTheCameraStands) {
  Form->RightPanel()->setCurrentIndex(1);
  TCategoryPanel* p = Form->ToolPanel(QStringLiteral("ObserverPositionCP"));
  ASSERT_NE(p, nullptr);
  if (p->Collapsed()) tarvik_testing::Press(p->Header());
  TViewCamera& c = Form->View().View().Camera;
  c.Target = {1.5f, -2.0f, 0.25f};
  c.Position = {31.5f, -2.0f, 40.25f};
  Commands->AfterCommand();
  TToolPanelValues& panels = Commands->Panels();
  const std::array<QLineEdit*, 3> target{panels.Edit(kLookAtXId), panels.Edit(kLookAtYId), panels.Edit(kLookAtZId)};
  for (QLineEdit* e : target) ASSERT_NE(e, nullptr);
  EXPECT_EQ(target[0]->objectName(), QStringLiteral("LookAtXEdit"));
  EXPECT_DOUBLE_EQ(target[0]->text().toDouble(), 1.5);
  EXPECT_DOUBLE_EQ(target[1]->text().toDouble(), -2.0);
  EXPECT_DOUBLE_EQ(target[2]->text().toDouble(), 0.25);
  EXPECT_DOUBLE_EQ(panels.Edit(kObservDistId)->text().toDouble(), 50.0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(target[0], QStringLiteral("31.5")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(target[2], QStringLiteral("10.25")));
  EXPECT_FLOAT_EQ(c.Target.x, 31.5f);
  EXPECT_FLOAT_EQ(c.Target.y, -2.0f);
  EXPECT_FLOAT_EQ(c.Target.z, 10.25f);
  EXPECT_FLOAT_EQ(c.Position.x, 31.5f);
  EXPECT_FLOAT_EQ(c.Position.z, 40.25f);
  // Now straight above the target, 30 m up.
  EXPECT_DOUBLE_EQ(panels.Edit(kObservDistId)->text().toDouble(), 30.0);
  EXPECT_DOUBLE_EQ(panels.Edit(kObservHeightId)->text().toDouble(), 90.0);
}

// With the preference on, the variant's summary is brought up to date as the panels show the scene again; off, not.
TEST_F(EditorOnDemoSheds, PanelsRefreshTheSummaryOnlyWhenThePreferenceAsksForIt) {
  ASSERT_NE(InitVar, nullptr);
  const bool kept = InitVar->AutoRefreshSummary;
  int refreshed = 0;
  SetSummaryWindow({nullptr, nullptr, [] { return true; }, [&refreshed] { ++refreshed; }});
  for (const bool automatic : {false, true}) {
    InitVar->AutoRefreshSummary = automatic;
    refreshed = 0;
    // A row chosen in the objects' tree: the panels show the new selection.
    ClickRow(Form->ObjectsTree(), ObjectRow(0, automatic ? 1 : 0));
    EXPECT_EQ(refreshed > 0, automatic) << automatic;
  }
  InitVar->AutoRefreshSummary = kept;
  SetSummaryWindow({&TSummaryForm::ShowSummary, &TSummaryForm::ShowShdSummary, &TSummaryForm::IsVisible,
                    &TSummaryForm::Refresh});
}

// The zone edited from its menu: a pitch typed in the zone panel counts at the fill from the panel's button.
TEST_F(EditorOnDemoSheds, ZonePanelValuesGoIntoTheEditedZoneAndFillIt) {
  TShdZone& z = Working().AddZone(0);
  z.Poly = {{0, -40, 0}, {10.2f, -40, 0}, {10.2f, -24, 0}, {0, -24, 0}};
  z.SampleField = std::make_unique<TShdTableField>();
  z.SampleField->LongShed = 4.0;
  z.SampleField->LargShed = 2.0;
  z.Pitch = 4.0;
  Commands->AfterCommand();
  QTreeView* groups = Form->GroupsTree();
  std::unique_ptr<QMenu> menu = Commands->NodeMenu(*groups, groups->model()->index(0, 0));
  MenuItem(*menu, "EditZoneMenuItem")->trigger();
  TToolPanelValues& panels = Commands->Panels();
  ASSERT_EQ(panels.EditedZone(), Working().Zones.front().get());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(panels.Edit(kZonePitchId), QStringLiteral("8")));
  EXPECT_DOUBLE_EQ(Working().Zones.front()->Pitch, 8.0);
  // The panel gives the zone's ground area: 10.2 m x 16 m.
  ASSERT_TRUE(Form->Action("EditZonesAction")->isChecked());
  auto* area = Form->findChild<QLabel*>(QStringLiteral("ZoneAreaVLabel"));
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->text(), QStringLiteral("163.20 m\u00b2"));
  tarvik_testing::Press(Form->findChild<QPushButton*>(QStringLiteral("FillZoneBtn")));
  const int wide = Working().ObjectsList.Count() - 1;
  ASSERT_GE(wide, 2);
  // Rows 8 m apart: fewer rows than at 4 m in the same 16 m deep zone.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(panels.Edit(kZonePitchId), QStringLiteral("4")));
  tarvik_testing::Press(Form->findChild<QPushButton*>(QStringLiteral("FillZoneBtn")));
  EXPECT_GT(Working().ObjectsList.Count() - 1, wide);
  Form->Action("UndoAction")->trigger();
  EXPECT_EQ(Working().ObjectsList.Count() - 1, wide);
  // The alignment's sides are named for tables, then for trackers once the box is ticked (the user is told what a
  // zone of trackers is); the place chosen stays and goes into the zone.
  auto* align = Form->findChild<QComboBox*>(QStringLiteral("ZoneAlignModulesCBox"));
  ASSERT_NE(align, nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(align, 0));
  EXPECT_EQ(align->itemText(0), UiText("FromLeft", toCapital));
  // The zone's azimuth is its tables' until the zone is one of trackers: then it is their axes'.
  QLineEdit* azimuthEdit = panels.Edit(kZoneAzimuthId);
  ASSERT_NE(azimuthEdit, nullptr);
  QLabel* azimuth = nullptr;
  for (QFormLayout* form : azimuthEdit->parentWidget()->findChildren<QFormLayout*>())
    if (QWidget* l = form->labelForField(azimuthEdit)) azimuth = qobject_cast<QLabel*>(l);
  ASSERT_NE(azimuth, nullptr);
  EXPECT_TRUE(azimuth->text().startsWith(UiText("Azimuth", toCapital))) << azimuth->text().toStdString();
  tarvik_testing::TMessageHook hook;
  tarvik_testing::Press(Form->findChild<QCheckBox*>(QStringLiteral("ZoneTrackersCheckB")));
  EXPECT_EQ(hook.Count(), 1);
  EXPECT_TRUE(azimuth->text().startsWith(UiText("AxisAzimuth", toCapital))) << azimuth->text().toStdString();
  EXPECT_EQ(align->itemText(0), UiText("UiFromBottom", toCapital));
  EXPECT_EQ(align->itemText(2), UiText("FromTop", toCapital));
  EXPECT_EQ(align->currentIndex(), 0);
  EXPECT_EQ(Working().Zones.front()->AlignModules, 1);
  EXPECT_TRUE(Working().Zones.front()->IsTracking);
}

// The zone panel's commands wait for a zone of tables: nothing to fill before a zone is edited, tables added by
// hand once it holds some; ticking the automatic length stops adding tables, and the tool with it.
TEST_F(EditorOnDemoSheds, ZoneCommandsWaitForAZoneOfTables) {
  TShdZone& z = Working().AddZone(0);
  z.Poly = {{0, -40, 0}, {10.2f, -40, 0}, {10.2f, -24, 0}, {0, -24, 0}};
  z.SampleField = std::make_unique<TShdTableField>();
  z.SampleField->LongShed = 4.0;
  z.SampleField->LargShed = 2.0;
  z.Pitch = 4.0;
  Commands->AfterCommand();
  auto* fill = Form->findChild<QPushButton*>(QStringLiteral("FillZoneBtn"));
  auto* values = Form->findChild<QWidget*>(QStringLiteral("ZoneGroupBox"));
  ASSERT_TRUE(fill != nullptr && values != nullptr);
  EXPECT_FALSE(fill->isEnabled());
  EXPECT_FALSE(values->isEnabled());
  QTreeView* groups = Form->GroupsTree();
  std::unique_ptr<QMenu> menu = Commands->NodeMenu(*groups, groups->model()->index(0, 0));
  MenuItem(*menu, "EditZoneMenuItem")->trigger();
  ASSERT_TRUE(fill->isEnabled());
  EXPECT_TRUE(values->isEnabled());
  QAction* add = Form->Action("ZoneAddTableAction");
  EXPECT_FALSE(add->isEnabled());
  tarvik_testing::Press(fill);
  ASSERT_TRUE(add->isEnabled());
  // The panel's own buttons offer the zone's table commands.
  auto* bar = Form->findChild<QWidget*>(QStringLiteral("ZoneCPActionToolbar"));
  ASSERT_NE(bar, nullptr);
  const auto buttonOf = [bar](QAction* aAction) -> QToolButton* {
    for (auto* b : bar->findChildren<QToolButton*>())
      if (b->defaultAction() == aAction) return b;
    return nullptr;
  };
  for (const char* a : {"ZoneSelectAllTablesAction", "ZoneAddTableAction", "ZoneSlideRowAction"})
    EXPECT_NE(buttonOf(Form->Action(a)), nullptr) << a;
  const auto pressAdd = [&] { tarvik_testing::Press(buttonOf(add)); };
  pressAdd();
  EXPECT_TRUE(add->isChecked());
  EXPECT_EQ(Commands->ZoneTool()->SubTool(), TFieldZoneTool::fztAddTable);
  // A fill ends the adding of tables.
  tarvik_testing::Press(fill);
  EXPECT_EQ(Commands->ZoneTool()->SubTool(), TFieldZoneTool::fztNone);
  EXPECT_FALSE(add->isChecked());
  pressAdd();
  ASSERT_EQ(Commands->ZoneTool()->SubTool(), TFieldZoneTool::fztAddTable);
  tarvik_testing::Press(Form->findChild<QCheckBox*>(QStringLiteral("ZoneAutoLengthCB")));
  EXPECT_FALSE(add->isEnabled());
  EXPECT_FALSE(add->isChecked());
  EXPECT_EQ(Commands->ZoneTool()->SubTool(), TFieldZoneTool::fztNone);
  EXPECT_TRUE(Form->Action("ZoneSlideRowAction")->isEnabled());
}

// The zone's title is its label in the view and its name in the trees: both follow each keystroke, before the edit
// is left.
TEST_F(EditorOnDemoSheds, ZoneTitleShowsAtEachKeystroke) {
  TShdZone& z = Working().AddZone(0);
  z.Poly = {{0, -40, 0}, {10.2f, -40, 0}, {10.2f, -24, 0}, {0, -24, 0}};
  Commands->AfterCommand();
  QTreeView* groups = Form->GroupsTree();
  std::unique_ptr<QMenu> menu = Commands->NodeMenu(*groups, groups->model()->index(0, 0));
  MenuItem(*menu, "EditZoneMenuItem")->trigger();
  TToolPanelValues& panels = Commands->Panels();
  ASSERT_EQ(panels.EditedZone(), Working().Zones.front().get());
  QLineEdit* title = panels.Edit(kZoneTitleId);
  ASSERT_NE(title, nullptr);
  ASSERT_TRUE(title->isVisible());
  const auto labels = [&] {
    std::vector<TToolOverlayShape> shapes;
    Form->View().Tools().CollectOverlays(shapes);
    std::vector<std::string> texts;
    for (const TToolOverlayShape& s : shapes)
      if (!s.Text.empty()) texts.push_back(s.Text);
    return texts;
  };
  EXPECT_EQ(labels(), std::vector<std::string>{Working().Zones.front()->Comment});
  tarvik_testing::RetypeEdit(title, QStringLiteral("East"));
  ASSERT_TRUE(title->hasFocus());
  EXPECT_EQ(Working().Zones.front()->Comment, "East");
  EXPECT_EQ(labels(), std::vector<std::string>{"East"});
  EXPECT_TRUE(groups->model()->index(0, 0).data().toString().startsWith(QStringLiteral("East")));
  QTest::keyClick(title, Qt::Key_Tab);
  EXPECT_EQ(Working().Zones.front()->Comment, "East");
}

// The ground coverage of the demo's rows: 30.4 x 2.03 m at 25 degrees, widened by 1 m on each side, 5 m apart (the
// widened footprints stay apart): 4 x 32.4 x (2.03 cos 25 + 2) = 497.6 m2 of ground for 246.8 m2 of rows, 49.6 %.
TEST_F(EditorOnDemoSheds, GroundCoverageOfTheDemoRows) {
  ASSERT_TRUE(Working().GroundPoly.empty());
  Form->Action("EditGCRAction")->trigger();
  Form->RightPanel()->setCurrentIndex(1);
  if (Form->ToolPanel(QStringLiteral("GCRCP"))->Collapsed())
    tarvik_testing::Press(Form->ToolPanel(QStringLiteral("GCRCP"))->Header());
  // Opened on a scene with no ground polygons, the panel reads the rows' own area and the ground of the polygons
  // the ratio lays for them.
  const auto area = [this](const char* aLabel) {
    const QString text = Form->findChild<QLabel*>(QString::fromLatin1(aLabel))->text();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" m\u00b2"))) << text.toStdString();
    return text.section(QLatin1Char(' '), 0, 0).toDouble();
  };
  EXPECT_NEAR(area("GCRFieldsAreaVLabel"), 246.8, 0.15);
  EXPECT_NEAR(area("GCRGroundAreaVLabel"), 497.6, 0.15);
  tarvik_testing::Press(Form->findChild<QPushButton*>(QStringLiteral("GenerateGCRBtn")));
  EXPECT_EQ(Working().GroundPoly.size(), 4u);
  // The footprints are taken to the centimetre.
  const QString ground = Form->findChild<QLabel*>(QStringLiteral("GCRGroundAreaVLabel"))->text();
  ASSERT_TRUE(ground.endsWith(QStringLiteral(" m\u00b2"))) << ground.toStdString();
  EXPECT_NEAR(ground.section(QLatin1Char(' '), 0, 0).toDouble(), 497.6, 0.15);
  EXPECT_EQ(Commands->Panels().GCRLabel()->text(), QStringLiteral("49.6 %"));
}

// The move handles on the selected row: Shift and an arrow move it 0.1 m along X (as the view hands the key to its
// tools), one undo step taking it back.
TEST_F(EditorOnDemoSheds, MoveHandlesMoveTheRowInOneUndoStep) {
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  Form->Action("MoveObjectAction")->trigger();
  ASSERT_TRUE(Commands->MoveGizmo()->Visible);
  TShdObject* row = Working().ObjectsList.ShdObject(1);
  const double x0 = row->DOrigine.X;
  const int steps = Form->History().StepCount();
  int key = kVKRight;
  bool handled = false;
  Commands->MoveGizmo()->OnKeyDown(key, ssShift, handled);
  Commands->MoveGizmo()->OnKeyUp(key, ssShift, handled);
  EXPECT_NEAR(std::abs(row->DOrigine.X - x0), 0.1, 1e-6);
  EXPECT_EQ(Form->History().StepCount(), steps + 1);
  // The animation's day picture of the moved row does not outlive the undo: it is blank again.
  auto* day = Form->findChild<QLabel*>(QStringLiteral("FactOmbrImage"));
  ASSERT_NE(day, nullptr);
  QPixmap red(20, 10);
  red.fill(Qt::red);
  day->setPixmap(red);
  Form->Action("UndoAction")->trigger();
  EXPECT_NEAR(row->DOrigine.X, x0, 1e-6);
  EXPECT_EQ(day->pixmap().toImage().pixelColor(0, 0), QColor(Qt::white));
}

// The whole scene turned so that the reference row takes the azimuth typed: 30 degrees, one undo step back.
TEST_F(EditorOnDemoSheds, SceneTurnedAboutItsReference) {
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  Form->RightPanel()->setCurrentIndex(1);
  TCategoryPanel* p = Form->ToolPanel(QStringLiteral("RotateSceneCP"));
  if (p->Collapsed()) tarvik_testing::Press(p->Header());
  tarvik_testing::Press(Form->findChild<QPushButton*>(QStringLiteral("SceneRotRefObjSelectBtn")));
  EXPECT_EQ(Form->findChild<QLabel*>(QStringLiteral("SceneRotRefObjVLabel"))->text(), QStringLiteral("Demo sheds"));
  TShdObject* row = Working().ObjectsList.ShdObject(1);
  const double x0 = row->DOrigine.X, y0 = row->DOrigine.Y;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Commands->Panels().Edit(kSceneRotAzimuthId), QStringLiteral("30")));
  const double a = 30 * 3.14159265358979 / 180;
  EXPECT_NEAR(row->DAzimut, a, 1e-6);
  EXPECT_NEAR(row->DOrigine.X, x0 * std::cos(a) + y0 * std::sin(a), 1e-4);
  Form->Action("UndoAction")->trigger();
  EXPECT_NEAR(row->DAzimut, 0, 1e-9);
}

// The directions' toggle hides the names over the view; the building's frame names the axes and may show the compass.
TEST_F(EditorOnDemoSheds, TheViewLabelsFollowTheirToggleAndTheFrame) {
  const TScenePictureView& v = Form->View().View();
  ASSERT_TRUE(Form->Action("ShowCardinalDirectionsAction")->isChecked());
  EXPECT_TRUE(v.Cardinal);
  EXPECT_FALSE(v.BuildingFrame);
  EXPECT_FALSE(v.SingleObject);
  EXPECT_NE(Form->View().Module().AxisLineX.Pattern, 0) << "dashed axes in the site's frame";
  Form->Action("ShowCardinalDirectionsAction")->trigger();
  ASSERT_FALSE(Form->Action("ShowCardinalDirectionsAction")->isChecked());
  EXPECT_FALSE(v.Cardinal);
  Form->Action("BuildingReferentialAction")->trigger();
  ASSERT_EQ(Working().DisplayedCoordReference, refBuilding);
  EXPECT_TRUE(v.BuildingFrame);
  EXPECT_EQ(Form->View().Module().AxisLineX.Pattern, 0) << "solid axes in the building's frame";
  // The building's frame is shown from above with its tab; the site's again in perspective.
  EXPECT_TRUE(Form->Action("TopViewAction")->isChecked());
  EXPECT_EQ(Form->RightPanel()->currentWidget()->objectName(), QStringLiteral("ReferentialTabSheet"));
  Form->Action("GeoReferentialAction")->trigger();
  EXPECT_TRUE(Form->Action("PerspectiveViewAction")->isChecked());
}

// The demo's rows (azimuth 0) and a box 10 m west of the origin (X points west). Taking up "Rotate scene" with the
// box alone chosen chooses everything (the command stays on), opens its panel on the tools page and takes the first
// object chosen, the rows, as the reference; 90 degrees typed turn the rows' azimuth from south to west and the box,
// due west of the origin, to due north of it: (0, -10) (Y points south). Put down, the panel closes.
struct EditorOnShedsAndBox : EditorOnDemoSheds {
  void Furnish() override {
    auto box = shading_test::Box({-1, -1, 0}, {1, 1, 3});
    box->Comment = "Box";
    box->DOrigine = {10, 0, 0};
    Scene.AddObject(std::move(box));
  }
};

// The scene is kept in the site's frame: shown in the building's frame (turned by the azimuth difference), OK stores
// the objects where they stand on the site, with the frame to show them in; the next opening shows them turned as
// they were left.
TEST_F(EditorOnShedsAndBox, TheBuildingFrameIsShownNotStored) {
  Working().RefAzimOffset = 30 * M_PI / 180;
  TShdObject* box = Working().ObjectsList.ShdObject(2);
  const double azimuth = box->DAzimut;
  Form->Action("BuildingReferentialAction")->trigger();
  ASSERT_EQ(Working().DisplayedCoordReference, refBuilding);
  EXPECT_NEAR(Form->View().View().AzimuthOffset, 30 * M_PI / 180, 1e-9) << "the compass' north turns with the frame";
  const TPoint3D turned = box->DOrigine;
  const double turnedAzimuth = box->DAzimut;
  ASSERT_GT(std::hypot(turned.X - 10, turned.Y), 1.0);
  Form->Action("SaveAndCloseAction")->trigger();
  ASSERT_FALSE(Form->isVisible());
  const TShdObject* stored = Scene.ObjectsList.ShdObject(2);
  ASSERT_NE(stored, nullptr);
  EXPECT_NEAR(stored->DOrigine.X, 10, 1e-4);
  EXPECT_NEAR(stored->DOrigine.Y, 0, 1e-4);
  EXPECT_NEAR(NormAngle(stored->DAzimut - azimuth, 1), 0, 1e-6);
  EXPECT_EQ(Scene.DisplayedCoordReference, refBuilding);
  TPerspectiveForm again(nullptr, QStringLiteral("GlobalShadingScene"));
  again.PrepareScene(Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(again));
  const TShdObject* shown = again.WorkingScene()->ObjectsList.ShdObject(2);
  EXPECT_NEAR(shown->DOrigine.X, turned.X, 1e-4);
  EXPECT_NEAR(shown->DOrigine.Y, turned.Y, 1e-4);
  EXPECT_NEAR(NormAngle(shown->DAzimut - turnedAzimuth, 1), 0, 1e-6);
  again.reject();
}

TEST_F(EditorOnShedsAndBox, RotateSceneChoosesEverythingAndTurnsAboutTheReference) {
  ASSERT_EQ(Working().ObjectsList.Count(), 2);
  TShdObject* rows = Working().ObjectsList.ShdObject(1);
  TShdObject* box = Working().ObjectsList.ShdObject(2);
  ClickRow(Form->ObjectsTree(), ObjectRow(1, 0));
  ASSERT_EQ(ViewSelection(), std::vector<TShdObject*>{box});
  QAction* turn = Form->Action("RotateSceneAction");
  ASSERT_TRUE(turn->isEnabled());
  const int steps = Form->History().StepCount();
  turn->trigger();
  EXPECT_TRUE(turn->isChecked());
  EXPECT_EQ(ViewSelection().size(), 2u);
  EXPECT_EQ(Form->History().StepCount(), steps + 1);
  EXPECT_EQ(Form->RightPanel()->currentIndex(), 1);
  TCategoryPanel* p = Form->ToolPanel(QStringLiteral("RotateSceneCP"));
  EXPECT_FALSE(p->Collapsed());
  EXPECT_EQ(Commands->RotateGizmo()->AzimuthRotationType, TAzimuthRotationType::artSceneOrigin);
  EXPECT_EQ(Form->findChild<QLabel*>(QStringLiteral("SceneRotRefObjVLabel"))->text(), QStringLiteral("Demo sheds"));
  ASSERT_NEAR(rows->DAzimut, 0.0, 1e-9);
  auto* current = Form->findChild<QLabel*>(QStringLiteral("SceneRotCurAzimuthVLabel"));
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text(), QStringLiteral("0.0\u00b0"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Commands->Panels().Edit(kSceneRotAzimuthId), QStringLiteral("90")));
  EXPECT_EQ(current->text(), QStringLiteral("90.0\u00b0"));
  // The move panel's azimuth is the same value: it shows the reference's new azimuth too.
  EXPECT_EQ(Commands->Panels().Edit(kRotateAzimuthId)->text(), Commands->Panels().Edit(kSceneRotAzimuthId)->text());
  EXPECT_NEAR(box->DOrigine.X, 0.0, 1e-4);
  EXPECT_NEAR(box->DOrigine.Y, -10.0, 1e-4);
  EXPECT_NEAR(rows->DAzimut, std::numbers::pi / 2, 1e-6);
  EXPECT_NEAR(box->DAzimut, std::numbers::pi / 2, 1e-6);
  EXPECT_TRUE(turn->isChecked());
  turn->trigger();
  EXPECT_FALSE(turn->isChecked());
  EXPECT_TRUE(p->Collapsed());
  // Opening the panel by its header takes the command up again.
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  tarvik_testing::Press(p->Header());
  EXPECT_TRUE(turn->isChecked());
  EXPECT_EQ(ViewSelection().size(), 2u);
}

// A face of the box selected (as a pick in the view reports it), then the box moved or its shadow switched off:
// undo gives the selection back with that face, though the undo puts copies of the faces in place.
TEST_F(EditorOnShedsAndBox, UndoSelectsTheStoredFaceAgain) {
  const struct {
    const char* Act;
    std::function<void(TSceneEditSession&, TShdObject&)> Run;
  } kActs[] = {
      {"move", [](TSceneEditSession& s, TShdObject&) { s.MoveSelectionBy({2, 0, 0}); }},
      {"shadow off", [](TSceneEditSession& s, TShdObject& b) { s.SetShadowCasting({&b}, false); }},
  };
  for (const auto& act : kActs) {
    ClickRow(Form->ObjectsTree(), ObjectRow(1, 0));
    TShdObject* box = Working().ObjectsList.ShdObject(2);
    ASSERT_EQ(ViewSelection(), std::vector<TShdObject*>{box}) << act.Act;
    TGLShdScene& nodes = Form->View().Nodes();
    nodes.SelectFace(box->Faces()[1].get(), ssShift);
    Form->View().OnSelectionChanged();
    act.Run(Commands->Session(), *box);
    Form->Action("UndoAction")->trigger();
    box = Working().ObjectsList.ShdObject(2);
    EXPECT_EQ(ViewSelection(), std::vector<TShdObject*>{box}) << act.Act;
    const std::vector<PFace> faces = nodes.SelectedFaces();
    ASSERT_EQ(faces.size(), 1u) << act.Act;
    EXPECT_EQ(faces.front(), box->Faces()[1].get()) << act.Act;
    ClickRow(Form->ObjectsTree(), Form->ObjectsTree()->model()->index(1, 0));
  }
}

// Each node of the trees shows its kind's picture: the category nodes, the partial-shadings group, a group and the
// three kinds of zone; an object its own, and in the second column a check when it casts shadows; the second column
// is headed by the sun.
TEST_F(EditorOnShedsAndBox, TreeNodesShowTheirPictures) {
  TShdObject* row = Working().ObjectsList.ShdObject(1);
  TShdObject* box = Working().ObjectsList.ShdObject(2);
  tarvik_testing::TMessageHook hook;
  Form->Action("EnablePartialShadingsAction")->trigger();
  ASSERT_TRUE(Working().UsesPartialShadingsFactor());
  Commands->Session().CreateGroup("Rows", {row});
  for (int type : {0, 1, 2}) Working().AddZone(type + 1).ZoneType = uint8_t(type);
  Commands->Session().SetShadowCasting({box}, false);
  Commands->AfterCommand();
  QAbstractItemModel* objects = Form->ObjectsTree()->model();
  QAbstractItemModel* groups = Form->GroupsTree()->model();
  ASSERT_EQ(groups->rowCount(), 5);
  const struct {
    QModelIndex Node;
    const char* Picture;  // none when empty
  } kCases[] = {
      {objects->index(0, 0), "DefaultField"},
      {objects->index(1, 0), "DefaultObj"},
      {ObjectRow(0, 0), "ShedField"},
      {objects->index(0, 1, objects->index(0, 0)), "Check"},
      {ObjectRow(1, 0), "DefaultObject"},
      {objects->index(0, 1, objects->index(1, 0)), ""},
      {groups->index(0, 0), "Open (green)"},
      {groups->index(1, 0), "Open"},
      {groups->index(2, 0), "PolyZone"},
      {groups->index(3, 0), "RectZone"},
      {groups->index(4, 0), "LassoZone"},
  };
  ASSERT_EQ(row->GetIconName(), "ShedField");
  ASSERT_EQ(box->GetIconName(), "DefaultObject");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Node.data().toString().toStdString() + " / " + c.Picture);
    const QVariant v = c.Node.data(Qt::DecorationRole);
    if (*c.Picture == 0) {
      EXPECT_FALSE(v.isValid());
      continue;
    }
    EXPECT_TRUE(HasShdObjectIcon(c.Picture)) << "drawn, not the plain box";
    EXPECT_EQ(qvariant_cast<QIcon>(v).cacheKey(), ShdObjectIcon(c.Picture).cacheKey());
    EXPECT_TRUE(c.Node.siblingAtColumn(1).data(Qt::DisplayRole).toString().isEmpty()) << "no text in column 1";
  }
  EXPECT_TRUE(HasShdObjectIcon("Sun"));
  EXPECT_EQ(qvariant_cast<QIcon>(objects->headerData(1, Qt::Horizontal, Qt::DecorationRole)).cacheKey(),
            ShdObjectIcon("Sun").cacheKey());
  EXPECT_TRUE(objects->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString().isEmpty());
}

// A double click on an object's row opens its property dialog; on a category node, or on the back faces of a dome
// (edited from their main field's row), nothing opens.
TEST_F(EditorOnDemoSheds, DoubleClickOnAnObjectRowOpensItsDialog) {
  std::map<tObjPVType, int> opened;
  struct TUnregister {
    ~TUnregister() {
      for (tObjPVType k : {pvShdArrayShed, pvShdArrayDome}) TPerspectiveForm::RegisterPropertyDialog(k, {});
    }
  } unregister;
  for (tObjPVType k : {pvShdArrayShed, pvShdArrayDome})
    TPerspectiveForm::RegisterPropertyDialog(k, [&opened, k](QWidget*, TShdObject&) {
      ++opened[k];
      return int(mrOk);
    });
  Form->UpdateUI();
  Form->Action("CreateDomeFieldAction")->trigger();
  auto* main = dynamic_cast<TShdDomeField*>(Working().ObjectsList.ShdObject(2));
  auto* back = dynamic_cast<TShdDomeField*>(Working().ObjectsList.ShdObject(3));
  ASSERT_TRUE(main != nullptr && back != nullptr && main->GetPairField() == back);
  opened.clear();
  QTreeView* tree = Form->ObjectsTree();
  QAbstractItemModel* m = tree->model();
  const auto rowOf = [m](const std::string& aName) {
    for (int r = 0; r < m->rowCount(m->index(0, 0)); ++r)
      if (m->index(r, 0, m->index(0, 0)).data().toString() == QString::fromStdString(aName))
        return m->index(r, 0, m->index(0, 0));
    return QModelIndex();
  };
  const struct {
    QModelIndex Row;
    std::map<tObjPVType, int> Opened;
  } kCases[] = {
      {m->index(0, 0), {}},
      {rowOf(back->Comment), {}},
      {rowOf(main->Comment), {{pvShdArrayDome, 1}}},
      {rowOf("Demo sheds"), {{pvShdArrayShed, 1}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Row.data().toString().toStdString());
    ASSERT_TRUE(c.Row.isValid());
    opened.clear();
    tree->scrollTo(c.Row);
    const QPoint at = tree->visualRect(c.Row).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(opened, c.Opened);
  }
}

// A window opened without the groups on its right panel keeps the groups tree empty, groups in the scene or not,
// and its object menu offers no group command.
struct EditorWithoutGroups : EditorOnDemoSheds {
  TPerspectiveOptions Options() const override { return PerspectiveOptionsAll.Without(poRightPanelShowGroups); }
};

TEST_F(EditorWithoutGroups, GroupsTreeStaysEmpty) {
  TShdObject* row = Working().ObjectsList.ShdObject(1);
  Commands->Session().CreateGroup("Rows", {row});
  Commands->AfterCommand();
  EXPECT_EQ(Form->GroupsTree()->model()->rowCount(), 0);
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  std::unique_ptr<QMenu> menu = Commands->NodeMenu(*Form->ObjectsTree(), ObjectRow(0, 0));
  ASSERT_NE(menu, nullptr);
  if (QAction* manage = MenuItem(*menu, "ManageObjectGroupsMenuItem")) {
    EXPECT_FALSE(manage->isVisible());
  }
  EXPECT_FALSE(MenuItem(*menu, "ObjectGroupManagementSeparator")->isVisible());
}

// A window opened without object editing opens no property dialog, from the tree or the view.
struct EditorWithoutObjectEditing : EditorOnDemoSheds {
  TPerspectiveOptions Options() const override { return PerspectiveOptionsAll.Without(poEditObject); }
};

TEST_F(EditorWithoutObjectEditing, NoPropertyDialogOpens) {
  int opened = 0;
  struct TUnregister {
    ~TUnregister() { TPerspectiveForm::RegisterPropertyDialog(pvShdArrayShed, {}); }
  } unregister;
  TPerspectiveForm::RegisterPropertyDialog(pvShdArrayShed, [&opened](QWidget*, TShdObject&) {
    ++opened;
    return int(mrOk);
  });
  EXPECT_FALSE(Commands->EditSceneObject(Working().ObjectsList.ShdObject(1)));
  QTreeView* tree = Form->ObjectsTree();
  const QModelIndex row = ObjectRow(0, 0);
  tree->scrollTo(row);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(row).center());
  EXPECT_EQ(opened, 0);
}

// A right click beside the rows opens the menu of the first selected node; with nothing selected, no menu.
TEST_F(EditorOnShedsAndBox, RightClickBesideTheRowsIsAboutTheFirstSelectedNode) {
  QTreeView* tree = Form->ObjectsTree();
  ClickRow(tree, tree->model()->index(1, 0));
  ASSERT_TRUE(tree->selectionModel()->selectedRows().isEmpty());
  const QPoint below(tree->viewport()->width() / 2, tree->viewport()->height() - 2);
  ASSERT_FALSE(tree->indexAt(below).isValid());
  EXPECT_EQ(Commands->NodeMenu(*tree, tree->indexAt(below)), nullptr);
  // The box alone: its menu, renaming the box.
  ClickRow(tree, ObjectRow(1, 0));
  QString proposed;
  Commands->AskText = [&proposed](const QString&, const QString&, const QString& aValue) -> std::optional<QString> {
    proposed = aValue;
    return std::nullopt;
  };
  std::unique_ptr<QMenu> menu = Commands->NodeMenu(*tree, tree->indexAt(below));
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(MenuItem(*menu, "RenameObjectMenuItem"), nullptr);
  MenuItem(*menu, "RenameObjectMenuItem")->trigger();
  EXPECT_EQ(proposed, QStringLiteral("Box"));
  // The rows added with Ctrl: the object menu of several nodes.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, tree->visualRect(ObjectRow(0, 0)).center());
  ASSERT_EQ(ViewSelection().size(), 2u);
  menu = Commands->NodeMenu(*tree, tree->indexAt(below));
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(MenuItem(*menu, "RenameMultipleObjectMenuItem"), nullptr);
  // In the group tree: a group's menu for the group, the member's (out of its group) for a member.
  Commands->Session().CreateGroup("Rows", {Working().ObjectsList.ShdObject(1)});
  Commands->AfterCommand();
  QTreeView* groups = Form->GroupsTree();
  const QModelIndex group = groups->model()->index(0, 0);
  const struct {
    QModelIndex Clicked;
    const char* Item;
  } kGroupCases[] = {{group, "SelectObjectsMenuItem"}, {groups->model()->index(0, 0, group), "RemoveObjectFromGroupMenuItem"}};
  for (const auto& c : kGroupCases) {
    ClickRow(groups, c.Clicked);
    menu = Commands->NodeMenu(*groups, QModelIndex());
    ASSERT_NE(menu, nullptr) << c.Item;
    EXPECT_NE(MenuItem(*menu, c.Item), nullptr) << c.Item;
  }
}

// The object menu's shadow casting is checked when every chosen object casts shadows, whichever row was clicked; its
// command gives them all the other state.
TEST_F(EditorOnShedsAndBox, ShadowCastingOfTheObjectMenuIsEveryChosenObjects) {
  TShdObject* row = Working().ObjectsList.ShdObject(1);
  TShdObject* box = Working().ObjectsList.ShdObject(2);
  Commands->Session().SetShadowCasting({box}, false);
  QTreeView* tree = Form->ObjectsTree();
  ClickRow(tree, ObjectRow(1, 0));
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, tree->visualRect(ObjectRow(0, 0)).center());
  ASSERT_EQ(ViewSelection().size(), 2u);
  for (const bool checked : {false, true}) {
    SCOPED_TRACE(checked);
    std::unique_ptr<QMenu> menu = Commands->NodeMenu(*tree, ObjectRow(0, 0));
    QAction* shadows = MenuItem(*menu, "EnableShadowCastingMenuItem");
    ASSERT_NE(shadows, nullptr);
    EXPECT_EQ(shadows->isChecked(), checked);
    shadows->trigger();
    EXPECT_EQ(row->IsCastingShadows(), !checked);
    EXPECT_EQ(box->IsCastingShadows(), !checked);
  }
}

// What the tree menus offer follows the nodes selected and the view's selection: items that do not apply are
// greyed or hidden, not left out.
TEST_F(EditorOnShedsAndBox, TreeMenuItemsFollowTheSelection) {
  TShdObject* row = Working().ObjectsList.ShdObject(1);
  Commands->Session().CreateGroup("Rows", {row});
  Working().AddZone(0).Comment = "Empty";
  Commands->AfterCommand();
  QTreeView* groups = Form->GroupsTree();
  QTreeView* objects = Form->ObjectsTree();
  ASSERT_EQ(groups->model()->rowCount(), 2) << "the group, then the zone";
  const QModelIndex group = groups->model()->index(0, 0);
  const QModelIndex zone = groups->model()->index(1, 0);
  const QModelIndex member = groups->model()->index(0, 0, group);
  struct TCase {
    const char* Trace;
    std::function<void()> Choose;  // the nodes (and the view's objects) selected first
    QTreeView* Tree;
    QModelIndex Node;
    const char* Item;
    bool Visible, Enabled;  // a hidden item is never enabled
  };
  const auto clickGroup = [&] { ClickRow(groups, group); };
  const auto rowAndBox = [&] {
    ClickRow(objects, ObjectRow(0, 0));
    QTest::mouseClick(objects->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      objects->visualRect(ObjectRow(1, 0)).center());
  };
  const auto rowAlone = [&] { ClickRow(objects, ObjectRow(0, 0)); };
  const TCase cases[] = {
      // A group node selected clears the view's selection: nothing to insert or remove.
      {"insert selected, nothing chosen", clickGroup, groups, group, "InsertSelObjMenuItem", false, false},
      {"remove selected, nothing chosen", clickGroup, groups, group, "RemoveSelObjMenuItem", false, false},
      {"select the members", clickGroup, groups, group, "SelectObjectsMenuItem", true, true},
      {"delete one group", clickGroup, groups, group, "DeleteGroupMenuItem", true, true},
      {"clear an empty zone", [&] { ClickRow(groups, zone); }, groups, zone, "ClearZoneMenuItem", true, false},
      {"rename one object", rowAlone, objects, ObjectRow(0, 0), "RenameObjectMenuItem", true, true},
      {"numbered renaming of one", rowAlone, objects, ObjectRow(0, 0), "RenameMultipleObjectMenuItem", true, false},
      {"rename two objects", rowAndBox, objects, ObjectRow(0, 0), "RenameObjectMenuItem", true, false},
      {"numbered renaming of two", rowAndBox, objects, ObjectRow(0, 0), "RenameMultipleObjectMenuItem", true, true},
      {"center on two", rowAndBox, objects, ObjectRow(0, 0), "CenterViewOnObjectMenuItem", true, false},
      {"leave the group", [&] { ClickRow(groups, member); }, groups, member, "RemoveObjectFromGroupMenuItem", true,
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Trace);
    c.Choose();
    std::unique_ptr<QMenu> menu = Commands->NodeMenu(*c.Tree, c.Node);
    ASSERT_NE(menu, nullptr);
    QAction* a = MenuItem(*menu, c.Item);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->isVisible(), c.Visible);
    EXPECT_EQ(a->isEnabled(), c.Enabled);
  }
  // With a group node chosen and objects chosen in the view after it, the group takes or gives them from its menu.
  ClickRow(groups, group);
  Commands->Session().Select({Working().ObjectsList.ShdObject(2)});
  std::unique_ptr<QMenu> menu = Commands->NodeMenu(*groups, group);
  EXPECT_TRUE(MenuItem(*menu, "InsertSelObjMenuItem")->isVisible());
  // Removing from the groups tree is offered there only.
  rowAlone();
  menu = Commands->NodeMenu(*objects, ObjectRow(0, 0));
  EXPECT_EQ(MenuItem(*menu, "RemoveObjectFromGroupMenuItem"), nullptr);
}

// Both rows of a dome pair chosen in the tree: the object menu still edits the pair, in its main field's dialog.
TEST_F(EditorOnDemoSheds, DomePairChosenWholeIsEditedFromTheObjectMenu) {
  int opened = 0;
  struct TUnregister {
    ~TUnregister() { TPerspectiveForm::RegisterPropertyDialog(pvShdArrayDome, {}); }
  } unregister;
  TShdObject* edited = nullptr;
  TPerspectiveForm::RegisterPropertyDialog(pvShdArrayDome, [&opened, &edited](QWidget*, TShdObject& bObj) {
    ++opened;
    edited = &bObj;
    return int(mrOk);
  });
  Form->UpdateUI();
  Form->Action("CreateDomeFieldAction")->trigger();
  auto* main = dynamic_cast<TShdDomeField*>(Working().ObjectsList.ShdObject(2));
  ASSERT_NE(main, nullptr);
  opened = 0;
  QTreeView* tree = Form->ObjectsTree();
  ClickRow(tree, ObjectRow(0, 1));
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, tree->visualRect(ObjectRow(0, 2)).center());
  ASSERT_EQ(tree->selectionModel()->selectedRows().size(), 2);
  ASSERT_TRUE(Commands->Session().Nodes.IsSingleDomeSelected());
  std::unique_ptr<QMenu> menu = Commands->NodeMenu(*tree, ObjectRow(0, 2));
  QAction* edit = MenuItem(*menu, "EditObjectMenuItem");
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->isEnabled());
  edit->trigger();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(edited, Working().ObjectsList.ShdObject(2));
}

// In the group tree only nodes of one parent are selected together: a Ctrl+click under another group keeps the node
// clicked and those beside it.
TEST_F(EditorOnShedsAndBox, GroupTreeSelectsNodesOfOneParent) {
  TShdObject* row = Working().ObjectsList.ShdObject(1);
  TShdObject* box = Working().ObjectsList.ShdObject(2);
  Commands->Session().CreateGroup("West", {row});
  Commands->Session().CreateGroup("East", {box, row});
  Commands->AfterCommand();
  QTreeView* groups = Form->GroupsTree();
  QAbstractItemModel* m = groups->model();
  ASSERT_EQ(m->rowCount(), 2);
  const QModelIndex west = m->index(0, 0), east = m->index(1, 0);
  const auto ctrlClick = [groups](const QModelIndex& aRow) {
    groups->scrollTo(aRow);
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, Qt::ControlModifier, groups->visualRect(aRow).center());
  };
  ClickRow(groups, m->index(0, 0, west));
  const struct {
    QModelIndex Clicked;
    std::set<QModelIndex> Selected;
    std::set<TShdObject*> InView;
  } kSteps[] = {
      {m->index(0, 0, east), {m->index(0, 0, east)}, {box}},
      {m->index(1, 0, east), {m->index(0, 0, east), m->index(1, 0, east)}, {box, row}},
      {west, {west}, {}},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.Clicked.data().toString().toStdString());
    ctrlClick(step.Clicked);
    const QModelIndexList rows = groups->selectionModel()->selectedRows();
    EXPECT_EQ(std::set<QModelIndex>(rows.begin(), rows.end()), step.Selected);
    const std::vector<TShdObject*> inView = ViewSelection();
    EXPECT_EQ(std::set<TShdObject*>(inView.begin(), inView.end()), step.InView);
  }
  // A selection made in the view still shows every node of the object, under both groups.
  Commands->Session().Select({row});
  Commands->AfterSelectionInView();
  EXPECT_EQ(groups->selectionModel()->selectedRows().size(), 2);
}

// While the editor is active, the tree the mouse enters takes the keyboard focus; leaving, it gives it back.
TEST_F(EditorOnDemoSheds, TreeUnderTheMouseTakesTheFocusAndGivesItBack) {
  QWidget& view = Form->View();
  view.setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&view] { return view.hasFocus(); }, 2000));
  for (QTreeView* tree : {Form->ObjectsTree(), Form->GroupsTree()}) {
    SCOPED_TRACE(tree->objectName().toStdString());
    const QPointF at(5, 5);
    QEnterEvent enter(at, at, tree->mapToGlobal(at));
    QApplication::sendEvent(tree, &enter);
    EXPECT_TRUE(tree->hasFocus());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tree, &leave);
    EXPECT_TRUE(view.hasFocus());
  }
}

// Many boxes beside the rows: the tree is longer than its window.
struct EditorOnShedsAndManyBoxes : EditorOnDemoSheds {
  void Furnish() override {
    for (int i = 0; i < 60; ++i) {
      auto box = shading_test::Box({-1, -1, 0}, {1, 1, 3});
      box->Comment = "Box " + std::to_string(i + 1);
      box->DOrigine = {float(10 + 3 * i), 0, 0};
      Scene.AddObject(std::move(box));
    }
  }
};

// An object selected in the view far down the tree: the tree scrolls its row into view, in the middle.
TEST_F(EditorOnShedsAndManyBoxes, ViewSelectionScrollsTheTreeOntoTheRowCentred) {
  QTreeView* tree = Form->ObjectsTree();
  ASSERT_TRUE(tree->isVisible());
  const int last = 59;
  ASSERT_GT(tree->visualRect(ObjectRow(1, last)).top(), tree->viewport()->height()) << "the row starts out of view";
  const struct {
    int Row;
  } kCases[] = {{last - 20}, {30}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Row);
    Commands->Session().Select({Working().ObjectsList.ShdObject(c.Row + 2)});
    Commands->AfterSelectionInView();
    const QRect r = tree->visualRect(ObjectRow(1, c.Row));
    ASSERT_TRUE(tree->selectionModel()->isSelected(ObjectRow(1, c.Row)));
    EXPECT_NEAR(r.center().y(), tree->viewport()->height() / 2, r.height());
  }
}

// The demo's rows pass the check; its message says so.
TEST_F(EditorOnDemoSheds, SceneCheckSaysTheDemoIsSound) {
  tarvik_testing::TMessageHook hook;
  Form->Action("CheckSceneValidityAction")->trigger();
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_EQ(hook.Messages().front().Type, mtInformation) << hook.Texts();
}

// With usage statistics on, an import is recorded as a scene import of its kind.
::testing::AssertionResult RecordsSceneImport(const std::function<void()>& aImport, const std::string& aKind) {
  SetGlobalAnalytics(std::make_unique<TAnalytics>(TAnalyticsSettings{"", "", "u", "1.0.0"}));
  aImport();
  const std::string session = GlobalAnalytics()->SessionJson();
  SetGlobalAnalytics(nullptr);
  if (session.find("\"category\":\"3DScene\",\"action\":\"3DScene_Import\"") != std::string::npos &&
      session.find("3DScene_Import_" + aKind) != std::string::npos)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << session;
}

// A ground picture whose name is taken in the user's pictures folder: the user's picture there stays as it was, the
// copy takes the name typed (its extension added), the ground image comes in one undo step.
TEST_F(EditorOnDemoSheds, GroundImageNeverReplacesAPictureOfTheUser) {
  test::TTempFolder dir;
  const QString chosen = QString::fromStdString(dir.File("plan.png"));
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(chosen));
  const QString kept = QDir(UserImagesFolder()).filePath(QStringLiteral("plan.png"));
  QFile::remove(QDir(UserImagesFolder()).filePath(QStringLiteral("plan2.png")));
  QImage own(10, 10, QImage::Format_RGB32);
  own.fill(Qt::blue);
  ASSERT_TRUE(own.save(kept));
  Commands->AskOpenFile = [&chosen](const QString&, const QString&) { return chosen; };
  Commands->AskText = [](const QString&, const QString&, const QString&) -> std::optional<QString> {
    return QStringLiteral("plan2");
  };
  tarvik_testing::TMessageHook hook;
  ASSERT_FALSE(IsTopView(Form->View().View().Camera));
  EXPECT_TRUE(RecordsSceneImport([&] { Form->Action("ImportGroundImageAction")->trigger(); }, "GroundImage"));
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();  // the name is taken: go on under another one?
  EXPECT_EQ(QImage(kept).size(), QSize(10, 10));
  EXPECT_EQ(QImage(QDir(UserImagesFolder()).filePath(QStringLiteral("plan2.png"))).size(), QSize(40, 20));
  ASSERT_EQ(Working().ObjectsList.Count(), 2);
  auto* image = dynamic_cast<TShdGroundImage*>(Working().ObjectsList.ShdObject(2));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->FileName(), "plan2.png");
  EXPECT_EQ(image->Comment, "plan");
  // The view is the top view, centred on the image, to lay it with its reference points.
  QCoreApplication::processEvents();
  const TViewCamera& cam = Form->View().View().Camera;
  EXPECT_TRUE(IsTopView(cam));
  const TAABB box = image->GetAABBAbsolute();
  EXPECT_NEAR(cam.Target.x, (box.Min.x + box.Max.x) / 2, 0.01);
  EXPECT_NEAR(cam.Target.y, (box.Min.y + box.Max.y) / 2, 0.01);
  // The imported image is the panel's: its base width doubled doubles its points in one undo step; once placed its
  // values are no longer editable.
  TToolPanelValues& panels = Commands->Panels();
  ASSERT_EQ(panels.EditedGroundImage(), image);
  auto* name = Form->findChild<QLabel*>(QStringLiteral("GroundImageNameLabel"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), QStringLiteral("plan"));
  Form->RightPanel()->setCurrentIndex(1);
  if (Form->ToolPanel(QStringLiteral("GroundImageCP"))->Collapsed())
    tarvik_testing::Press(Form->ToolPanel(QStringLiteral("GroundImageCP"))->Header());
  const float x1 = image->Vertex2.x;
  const double width = image->ImageBaseWidth;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(panels.Edit(kImageBaseWidthId), QString::number(2 * width)));
  EXPECT_FLOAT_EQ(image->Vertex2.x, 2 * x1);
  Form->Action("GroundImageApplyAction")->trigger();
  EXPECT_TRUE(image->TransformOn);
  EXPECT_FALSE(panels.Edit(kImageX1XId)->isEnabled());
  Form->Action("UndoAction")->trigger();
  Form->Action("UndoAction")->trigger();
  auto* back = dynamic_cast<TShdGroundImage*>(Working().ObjectsList.ShdObject(2));
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->TransformOn);
  EXPECT_FLOAT_EQ(back->Vertex2.x, x1);
  Form->Action("UndoAction")->trigger();
  EXPECT_EQ(Working().ObjectsList.Count(), 1);
}

// A COLLADA file through the File menu's import: one group named after the file, one undo step.
TEST_F(EditorOnDemoSheds, ImportOfAColladaFileIsOneGroupAndOneUndo) {
  test::TTempFolder dir;
  const std::string geo = "<library_geometries>" +
                          test::DaeGeometry("g", "0 0 0 1 0 0 0 1 0", test::DaeTriangles("g", "0 1 2")) +
                          "</library_geometries>\n";
  const std::string path = dir.File("shed_roof.dae");
  test::WriteTextFile(path, test::DaeDocument("", geo,
                                              "<node><translate>0 40 0</translate><instance_geometry url=\"#g\"/></node>"
                                              "<node><translate>5 40 0</translate><instance_geometry url=\"#g\"/></node>"));
  Commands->AskOpenFile = [&path](const QString&, const QString&) { return QString::fromStdString(path); };
  tarvik_testing::TMessageHook hook;
  EXPECT_TRUE(RecordsSceneImport([&] { Form->Action("Import3DFileAction")->trigger(); }, "DAE"));
  EXPECT_EQ(hook.Count(), 0) << hook.Texts();
  ASSERT_EQ(Working().ObjectsList.Count(), 3);
  ASSERT_EQ(Working().Groups.size(), 1u);
  EXPECT_EQ(Working().Groups.front()->Comment, "shed_roof.dae");
  EXPECT_EQ(Working().Groups.front()->Objects().size(), 2u);
  QAbstractItemModel* groups = Form->GroupsTree()->model();
  EXPECT_EQ(groups->index(0, 0).data().toString(), QStringLiteral("shed_roof.dae (2)"));
  Form->Action("UndoAction")->trigger();
  EXPECT_EQ(Working().ObjectsList.Count(), 1);
  EXPECT_TRUE(Working().Groups.empty());
  EXPECT_FALSE(Form->Action("UndoAction")->isEnabled());
}


// A Helios file whose placement has a code the reader does not know: the table is still placed, and the user is
// told what was skipped (a warning, not silence).
TEST_F(EditorOnDemoSheds, HeliosFileWithAnUnknownCodeWarnsTheUser) {
  test::TTempFolder dir;
  const std::string path = dir.File("plant.h2p");
  test::WriteTextFile(path, "START\nTABLE\n10\n4000,2000,0,0,0,0\n40\n0\nINSERT\n10\n0,40,0\n57\n3\n55\n0\n56\n20\nEND\n");
  Commands->AskOpenFile = [&path](const QString&, const QString&) { return QString::fromStdString(path); };
  tarvik_testing::TMessageHook hook;
  Form->Action("ImportHelios3DAction")->trigger();
  ASSERT_EQ(Working().ObjectsList.Count(), 1);
  ASSERT_FALSE(hook.Messages().empty());
  EXPECT_EQ(hook.Messages().back().Type, mtWarning);
  EXPECT_TRUE(hook.LastText().contains(QStringLiteral("Error #6 not registrated"))) << hook.Texts();
}

// A 3DS file its reader cannot take: a warning of that reader with the reader's message, and nothing imported.
TEST_F(EditorOnDemoSheds, Unreadable3dsFileIsTheReadersWarning) {
  test::TTempFolder dir;
  const std::string path = dir.File("bad.3ds");
  test::WriteTextFile(path, "not a 3D Studio file");
  Commands->AskOpenFile = [&path](const QString&, const QString&) { return QString::fromStdString(path); };
  tarvik_testing::TMessageHook hook;
  Form->Action("Import3DFileAction")->trigger();
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_EQ(hook.Messages()[0].Caption, QStringLiteral("Import 3DS"));
  EXPECT_EQ(hook.Messages()[0].Type, mtWarning);
  EXPECT_TRUE(hook.LastText().contains(QStringLiteral("bad.3ds"))) << hook.Texts();
  EXPECT_EQ(Working().ObjectsList.Count(), 1);
}

// A pixel of the editor's view for a point of the scene.
QPoint ViewPixel(TPerspectiveForm& aForm, TVector3f aAt) {
  const TViewCamera& c = aForm.View().View().Camera;
  const TVector3f s = c.WorldToScreen(aAt);
  return QPoint(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(c.Height - s.y)));
}

void ClickAt(TPerspectiveForm& aForm, TVector3f aAt, Qt::MouseButton aButton = Qt::LeftButton) {
  const QPoint p = ViewPixel(aForm, aAt);
  QMouseEvent move(QEvent::MouseMove, QPointF(p), aForm.View().mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&aForm.View(), &move);
  QTest::mouseClick(&aForm.View(), aButton, {}, p);
}

// The object menu of the trees on the demo's row (a field of several rows of tables): its properties, the view
// framed on it, its tables made fields of their own; under a group of the groups tree, the row taken out of it. The
// view's own menu offers what the actions allow for the selection.
TEST_F(EditorOnDemoSheds, ObjectMenusOfTheTreesAndTheView) {
  struct TUnregister {
    ~TUnregister() { TPerspectiveForm::RegisterPropertyDialog(pvShdArrayShed, {}); }
  } unregister;
  int edited = 0;
  TPerspectiveForm::RegisterPropertyDialog(pvShdArrayShed, [&edited](QWidget*, TShdObject&) {
    ++edited;
    return int(mrCancel);
  });
  QTreeView* tree = Form->ObjectsTree();
  ClickRow(tree, ObjectRow(0, 0));
  TShdObject* row = Working().ObjectsList.ShdObject(1);
  std::unique_ptr<QMenu> menu = Commands->NodeMenu(*tree, ObjectRow(0, 0));
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(MenuItem(*menu, "EditObjectMenuItem"), nullptr);
  MenuItem(*menu, "EditObjectMenuItem")->trigger();
  EXPECT_EQ(edited, 1);
  // Framed elsewhere first: the view comes back onto the row.
  TViewCamera& c = Form->View().View().Camera;
  c.Target = c.Target + TVector3f{200, 0, 0};
  c.Position = c.Position + TVector3f{200, 0, 0};
  menu = Commands->NodeMenu(*tree, ObjectRow(0, 0));
  ASSERT_NE(MenuItem(*menu, "CenterViewOnObjectMenuItem"), nullptr);
  MenuItem(*menu, "CenterViewOnObjectMenuItem")->trigger();
  const TAABB box = row->GetAABBAbsolute();
  EXPECT_NEAR(c.Target.x, (box.Min.x + box.Max.x) / 2, 1.0);
  // The view's menu for the row selected.
  std::unique_ptr<QMenu> scene = Form->SceneObjectMenu();
  QStringList offered;
  for (const QAction* a : scene->actions()) offered << a->objectName();
  for (const char* name : {"EditObjectAction", "DeleteObjectAction", "AutoAltitudeAction", "SetupObserverPositionAction",
                           "UngroupObjectAction", "CenterViewOnObjectMenuItem", "TransformFacesToPVFieldsAction",
                           "TransformPVFieldsToObjectsAction", "TransformToGroundObjectAction"})
    EXPECT_TRUE(offered.contains(QString::fromLatin1(name))) << name << ": " << offered.join(' ').toStdString();
  const int tables = dynamic_cast<TShdShedField*>(row)->NTablesInArray;
  ASSERT_GT(tables, 1);
  menu = Commands->NodeMenu(*tree, ObjectRow(0, 0));
  ASSERT_NE(MenuItem(*menu, "UngroupObjectMenuItem"), nullptr);
  MenuItem(*menu, "UngroupObjectMenuItem")->trigger();
  EXPECT_EQ(Working().ObjectsList.Count(), tables);
  Form->Action("UndoAction")->trigger();
  ASSERT_EQ(Working().ObjectsList.Count(), 1);
  row = Working().ObjectsList.ShdObject(1);
  // Nothing selected: the view's menu has nothing to delete.
  Commands->Session().Select({});
  Form->UpdateUI();
  scene = Form->SceneObjectMenu();
  for (const QAction* a : scene->actions()) EXPECT_NE(a->objectName(), QStringLiteral("DeleteObjectAction"));
  // The row in a group: from the groups tree it leaves the group.
  Commands->Session().CreateGroup("Rows", {row});
  Commands->AfterCommand();
  QTreeView* groups = Form->GroupsTree();
  const QModelIndex member = groups->model()->index(0, 0, groups->model()->index(0, 0));
  ClickRow(groups, member);
  menu = Commands->NodeMenu(*groups, member);
  ASSERT_NE(MenuItem(*menu, "RemoveObjectFromGroupMenuItem"), nullptr);
  MenuItem(*menu, "RemoveObjectFromGroupMenuItem")->trigger();
  EXPECT_TRUE(Working().Groups.front()->Objects().empty());
  // The objects tree's own menu has no group to leave.
  EXPECT_EQ(MenuItem(*Commands->NodeMenu(*tree, ObjectRow(0, 0)), "RemoveObjectFromGroupMenuItem"), nullptr);
}

// Several groups chosen in the groups tree: Clear empties every one of them (and only them) under its plural
// caption, Delete says it is for several and is not offered; with one group chosen both speak of one group, and an
// empty group has nothing to clear.
TEST_F(EditorOnDemoSheds, GroupMenuClearsEverySelectedGroup) {
  TShdObject* row = Working().ObjectsList.ShdObject(1);
  for (const char* name : {"East", "Middle", "West"}) Commands->Session().CreateGroup(name, {row});
  Commands->AfterCommand();
  QTreeView* groups = Form->GroupsTree();
  ASSERT_EQ(groups->model()->rowCount(), 3);
  const QModelIndex east = groups->model()->index(0, 0), west = groups->model()->index(2, 0);
  ClickRow(groups, west);
  groups->scrollTo(east);
  QTest::mouseClick(groups->viewport(), Qt::LeftButton, Qt::ControlModifier, groups->visualRect(east).center());
  ASSERT_EQ(groups->selectionModel()->selectedRows().size(), 2);
  std::unique_ptr<QMenu> menu = Commands->NodeMenu(*groups, west);
  QAction* clear = MenuItem(*menu, "ClearGroupMenuItem");
  QAction* del = MenuItem(*menu, "DeleteGroupMenuItem");
  ASSERT_NE(clear, nullptr);
  ASSERT_NE(del, nullptr);
  EXPECT_EQ(clear->text().toStdString(), UiText("GroupsClear", toCapital).toStdString());
  EXPECT_EQ(del->text().toStdString(), UiText("GroupsDelete", toCapital).toStdString());
  EXPECT_TRUE(clear->isEnabled());
  EXPECT_FALSE(del->isEnabled());
  tarvik_testing::TMessageHook hook;
  hook.AnswerNext(true);
  clear->trigger();
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_EQ(hook.Messages().front().Caption.toStdString(), UiText("GroupsClear", toCapital).toStdString());
  std::map<std::string, size_t> members;
  for (const auto& g : Working().Groups) members[g->Comment] = g->Objects().size();
  EXPECT_EQ(members, (std::map<std::string, size_t>{{"East", 0}, {"Middle", 1}, {"West", 0}}));

  const QModelIndex middle = groups->model()->index(1, 0);
  ClickRow(groups, middle);
  menu = Commands->NodeMenu(*groups, middle);
  EXPECT_EQ(MenuItem(*menu, "ClearGroupMenuItem")->text().toStdString(), UiText("GroupClear", toCapital).toStdString());
  EXPECT_EQ(MenuItem(*menu, "DeleteGroupMenuItem")->text().toStdString(), UiText("GroupDelete", toCapital).toStdString());
  EXPECT_TRUE(MenuItem(*menu, "DeleteGroupMenuItem")->isEnabled());
  const QModelIndex emptied = groups->model()->index(0, 0);
  ClickRow(groups, emptied);
  EXPECT_FALSE(MenuItem(*Commands->NodeMenu(*groups, emptied), "ClearGroupMenuItem")->isEnabled());
}

// The demo's rows with a ground of 10 m x 10 m east of them and a ground image (a picture 10 m x 5 m) west of them.
struct EditorOnShedsAndGrounds : EditorOnDemoSheds {
  void Furnish() override {
    const TAABB rows = Scene.ObjectsList.ShdObject(1)->GetAABBAbsolute();
    auto ground = std::make_unique<TShdGroundObject>(&Scene);
    ASSERT_TRUE(ground->Generate(10, 10, 2, 2));
    ground->DOrigine = {rows.Max.x + 5, rows.Min.y, 0};
    ground->ConstruitObjet3D();
    Scene.AddObject(std::move(ground));
    const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("editor_ground_image"));
    QImage pic(40, 20, QImage::Format_RGB888);
    pic.fill(QColor(0, 128, 0));
    ASSERT_TRUE(pic.save(folder + QStringLiteral("/field.png")));
    auto image = std::make_unique<TShdGroundImage>(&Scene);
    image->UserImagesFolder = folder.toStdString();
    image->ImageBaseWidth = 10;
    image->SetFileName("field.png");
    image->LoadImage(false);
    image->DOrigine = {rows.Min.x - 5, rows.Min.y, 0};
    image->ConstruitObjet3D();
    Scene.AddObject(std::move(image));
  }
  // The middle of an object of the working scene, on the ground.
  TVector3f Middle(int aIndex) {
    const TAABB b = Working().ObjectsList.ShdObject(aIndex)->GetAABBAbsolute();
    return {(b.Min.x + b.Max.x) / 2, (b.Min.y + b.Max.y) / 2, 0};
  }
};

// A ground and a ground image answer a click, the pointer and Select all only while the Select menu's option of
// their kind is checked: unchecked, a click on one is a click on nothing (the row chosen in the tree is let go) and the
// pointer over it lights nothing; checked, the click chooses it and Select all takes it with the rows. The pointer
// never lights a ground image.
TEST_F(EditorOnShedsAndGrounds, GroundsChosenOnlyAsTheSelectMenuAllows) {
  ASSERT_EQ(Working().ObjectsList.Count(), 3);
  Form->Action("TopViewAction")->trigger();
  Form->Action("ZoomToFitAction")->trigger();
  QCoreApplication::processEvents();
  TShdObject* row = Working().ObjectsList.ShdObject(1);
  TGLShdScene& nodes = Form->View().Nodes();
  const auto hover = [&](TVector3f aAt) {
    const QPoint p = ViewPixel(*Form, aAt);
    ASSERT_TRUE(Form->View().rect().contains(p));
    QMouseEvent move(QEvent::MouseMove, QPointF(p), Form->View().mapToGlobal(QPointF(p)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&Form->View(), &move);
  };
  const struct {
    int Index;
    const char* Option;
    bool Lit;  // the pointer lights it once the option is checked
  } cases[] = {{2, "EnableGroundObjectsSelectionAction", true}, {3, "EnableGroundImagesSelectionAction", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Option);
    TShdObject* ground = Working().ObjectsList.ShdObject(c.Index);
    QAction* option = Form->Action(c.Option);
    ASSERT_FALSE(option->isChecked());
    ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
    ASSERT_EQ(ViewSelection(), std::vector<TShdObject*>{row});
    ASSERT_NO_FATAL_FAILURE(hover(Middle(c.Index)));
    EXPECT_EQ(nodes.HighlightedObject(), nullptr);
    ClickAt(*Form, Middle(c.Index));
    EXPECT_TRUE(ViewSelection().empty());
    Form->Action("SelectAllObjectsAction")->trigger();
    EXPECT_EQ(ViewSelection(), std::vector<TShdObject*>{row});
    option->trigger();
    ASSERT_TRUE(option->isChecked());
    ASSERT_NO_FATAL_FAILURE(hover(Middle(c.Index)));
    EXPECT_EQ(nodes.HighlightedObject() != nullptr && nodes.HighlightedObject()->ParentObject() == ground, c.Lit);
    ClickAt(*Form, Middle(c.Index));
    EXPECT_EQ(ViewSelection(), std::vector<TShdObject*>{ground});
    Form->Action("SelectAllObjectsAction")->trigger();
    EXPECT_EQ(ViewSelection().size(), 2u);
    option->trigger();
  }
}

// The ground image's two reference points picked in the view while its panel edits it: each click defines the point
// whose turn it is (X1, then X2), the panel shows it and the scene is changed. Without the panel's command, or once
// the placement is applied, a click defines nothing.
TEST_F(EditorOnShedsAndGrounds, GroundImagePointsArePickedInTheViewWhileItsPanelEditsIt) {
  Form->Action("TopViewAction")->trigger();
  Form->Action("ZoomToFitAction")->trigger();
  QCoreApplication::processEvents();
  auto* image = dynamic_cast<TShdGroundImage*>(Working().ObjectsList.ShdObject(3));
  ASSERT_NE(image, nullptr);
  Form->Action("EnableGroundImagesSelectionAction")->trigger();
  ClickAt(*Form, Middle(3));
  ASSERT_EQ(ViewSelection(), std::vector<TShdObject*>{image});
  const TVector3f o{float(image->DOrigine.X), float(image->DOrigine.Y), 0};
  const TVector3f first = Middle(3) + TVector3f{1, 1, 0}, second = Middle(3) - TVector3f{2, 1, 0};
  const TVector3f x1 = image->Vertex1, x2 = image->Vertex2;
  // Not edited: the click is the selection's.
  ClickAt(*Form, first);
  EXPECT_EQ(VectorLength3f(image->Vertex1 - x1), 0.f);
  QAction* edit = Form->Action("EditGroundImageAction");
  ASSERT_TRUE(edit->isEnabled());
  edit->trigger();
  ASSERT_TRUE(edit->isChecked());
  ASSERT_EQ(Commands->Panels().EditedGroundImage(), image);
  EXPECT_TRUE(Commands->GroundImageToolShown());
  Working().SetModified(false);
  ClickAt(*Form, first);
  EXPECT_NEAR(image->Vertex1.x, first.x - o.x, 0.1);
  EXPECT_NEAR(image->Vertex1.y, first.y - o.y, 0.1);
  EXPECT_EQ(VectorLength3f(image->Vertex2 - x2), 0.f);
  EXPECT_TRUE(Working().GetModified());
  EXPECT_EQ(Commands->Panels().Edit(kImageX1XId)->text(), QString::number(image->Vertex1.x, 'f', 3));
  ClickAt(*Form, second);
  EXPECT_NEAR(image->Vertex2.x, second.x - o.x, 0.1);
  EXPECT_NEAR(image->Vertex2.y, second.y - o.y, 0.1);
  EXPECT_EQ(Commands->Panels().Edit(kImageX2YId)->text(), QString::number(image->Vertex2.y, 'f', 3));
  // Applied from the panel's bar, the points are fixed.
  auto* imageBar = Form->findChild<QToolBar*>(QStringLiteral("GroundImageCPActionToolbar"));
  ASSERT_NE(imageBar, nullptr);
  tarvik_testing::Press(qobject_cast<QToolButton*>(imageBar->widgetForAction(Form->Action("GroundImageApplyAction"))));
  ASSERT_TRUE(image->TransformOn);
  const TVector3f placed = image->Vertex1;
  ClickAt(*Form, second);
  EXPECT_EQ(VectorLength3f(image->Vertex1 - placed), 0.f);
  // That click chose the picture's face (the realistic view picks faces): a selection step of its own, undone first.
  ASSERT_EQ(Form->View().Nodes().ViewMode(), tViewMode::vmRealist);
  EXPECT_EQ(Form->View().Nodes().SelectedFaces().size(), 1u);
  Form->Action("UndoAction")->trigger();
  EXPECT_TRUE(Form->View().Nodes().SelectedFaces().empty());
  // Undone, the step comes back with its image (a new object) edited and its points pickable again.
  Form->Action("UndoAction")->trigger();
  auto* back = dynamic_cast<TShdGroundImage*>(Working().ObjectsList.ShdObject(3));
  ASSERT_NE(back, nullptr);
  ASSERT_FALSE(back->TransformOn);
  ASSERT_TRUE(edit->isChecked());
  EXPECT_EQ(Commands->GroundImageTool()->EditedGroundImage(), back);
  ClickAt(*Form, second);
  EXPECT_NEAR(back->Vertex1.x, second.x - o.x, 0.1);
  // The command put down takes the tool away.
  edit->trigger();
  ASSERT_FALSE(edit->isChecked());
  EXPECT_FALSE(Commands->GroundImageToolShown());
}

// The grids drawn are the ones sized for the view: in the top view the ground grid over the ranges and in the cells
// the status bar names; in the front view the upright XZ grid alone. Without a module layout its strings are not
// offered.
TEST_F(EditorOnShedsAndGrounds, TheGridsDrawnAreSizedForTheView) {
  TView3DWidget& view = Form->View();
  const auto extent = [](const TGLSceneLine& aGrid, int aAxis) {
    float lo = 1e30f, hi = -1e30f;
    for (const TVector3f& p : aGrid.Segments) {
      const float v = aAxis == 0 ? p.x : aAxis == 1 ? p.y : p.z;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return std::pair{lo, hi};
  };
  Form->Action("TopViewAction")->trigger();
  Form->Action("ZoomToFitAction")->trigger();
  const TGridLayout& g = Form->Grids();
  const TGLSceneModule& m = view.Module();
  ASSERT_TRUE(m.GridXY.Visible);
  EXPECT_FALSE(m.GridXZ.Visible || m.GridYZ.Visible);
  EXPECT_FLOAT_EQ(extent(m.GridXY, 0).first, g.XY.Min.x);
  EXPECT_FLOAT_EQ(extent(m.GridXY, 0).second, g.XY.Max.x);
  EXPECT_FLOAT_EQ(extent(m.GridXY, 1).first, g.XY.Min.y);
  // One line every step: (range / step + 1) lines each way, two points a line.
  const size_t lines = size_t(std::lround((g.XY.Max.x - g.XY.Min.x) / g.Step)) + 1 +
                       size_t(std::lround((g.XY.Max.y - g.XY.Min.y) / g.Step)) + 1;
  EXPECT_EQ(m.GridXY.Segments.size(), 2 * lines);
  EXPECT_EQ(Form->StatusPanel(0)->text(), QString::fromStdString(GridCellSizeText(g.Step)));
  Form->Action("FrontViewAction")->trigger();
  ASSERT_TRUE(IsFrontView(view.View().Camera));
  EXPECT_TRUE(m.GridXZ.Visible);
  EXPECT_FALSE(m.GridXY.Visible || m.GridYZ.Visible);
  EXPECT_FLOAT_EQ(extent(m.GridXZ, 2).first, g.XZ.Min.z);
  EXPECT_FLOAT_EQ(extent(m.GridXZ, 1).first, float(g.XZAtY));
  EXPECT_FLOAT_EQ(extent(m.GridXZ, 1).second, float(g.XZAtY));
  // A scene of no variant has no module layout: its strings are not offered (their drawing is tested on a variant's
  // layout).
  EXPECT_FALSE(Form->Action("ShowModulesStringsAction")->isEnabled());
}

// The camera's style switched with the row chosen: either way the view is framed on the chosen row, as Zoom to fit
// frames it, not on the whole scene; the perspective sees without a depth limit.
TEST_F(EditorOnShedsAndGrounds, SwitchingTheCameraStyleFramesTheSelection) {
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  ASSERT_EQ(ViewSelection().size(), 1u);
  TViewCamera& c = Form->View().View().Camera;
  const TAABB row = Working().ObjectsList.ShdObject(1)->GetAABBAbsolute();
  const TVector3f centre = (row.Min + row.Max) * 0.5f;
  for (bool orthogonal : {false, true}) {
    SCOPED_TRACE(orthogonal ? "to orthogonal" : "to perspective");
    ASSERT_NE(c.Orthogonal, orthogonal);
    Form->Action("SwitchCameraStyleAction")->trigger();
    ASSERT_EQ(c.Orthogonal, orthogonal);
    EXPECT_LT(VectorLength3f(c.Target - centre), 0.5) << c.Target.x << "," << c.Target.y << "," << c.Target.z;
    if (!orthogonal) {
      EXPECT_GT(c.DepthOfView, 1e30);
    }
  }
}

// A rectangle dragged in the view from outside the rows to their middle: "Included" selects nothing (the rows are
// not wholly inside), "Touching" chosen after it selects them again, and choosing it a second time keeps it.
TEST_F(EditorOnDemoSheds, TouchingChosenAfterIncludedSelectsTheRowsAgain) {
  Form->Action("TopViewAction")->trigger();
  QCoreApplication::processEvents();
  const TAABB box = Working().ObjectsList.ShdObject(1)->GetAABBAbsolute();
  const QPoint from = ViewPixel(*Form, {box.Min.x - 2, box.Min.y - 2, 0});
  const QPoint to = ViewPixel(*Form, {(box.Min.x + box.Max.x) / 2, (box.Min.y + box.Max.y) / 2, 0});
  TView3DWidget& v = Form->View();
  const auto drag = [&] {
    QTest::mousePress(&v, Qt::LeftButton, {}, from);
    QTest::mouseMove(&v, (from + to) / 2);
    QTest::mouseMove(&v, to);
    QTest::mouseRelease(&v, Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
  };
  Form->Action("RectangleObjectSelectionAction")->trigger();
  ASSERT_EQ(Form->SelectedTool(), tSelectedTool::stRectangleSelection);
  struct TCase {
    const char* Choice;
    size_t Selected;
  };
  for (const TCase& c : {TCase{"SelectObjectsIncludedAction", 0}, TCase{"SelectObjectsTouchingAction", 1},
                         TCase{"SelectObjectsTouchingAction", 1}, TCase{"SelectObjectsIncludedAction", 0}}) {
    Form->Action(c.Choice)->trigger();
    EXPECT_TRUE(Form->Action(c.Choice)->isChecked()) << c.Choice;
    drag();
    EXPECT_EQ(ViewSelection().size(), c.Selected) << c.Choice;
  }
}

// View > "setup observer position": the tools page shows the observer's panel open, with the camera's distance; a
// distance typed there puts the camera at it.
TEST_F(EditorOnDemoSheds, ObserverPositionFromTheViewMenu) {
  TCategoryPanel* panel = Form->ToolPanel(QStringLiteral("ObserverPositionCP"));
  ASSERT_TRUE(panel->Collapsed());
  Form->Action("SetupObserverPositionAction")->trigger();
  EXPECT_EQ(Form->RightPanel()->currentWidget()->objectName(), QStringLiteral("ToolsTabSheet"));
  EXPECT_FALSE(panel->Collapsed());
  auto* dist = Form->findChild<QLineEdit*>(QStringLiteral("LookFromDistanceEdit"));
  ASSERT_NE(dist, nullptr);
  const TViewCamera& c = Form->View().View().Camera;
  EXPECT_NEAR(dist->text().toDouble(), VectorLength3f(c.Position - c.Target), 1e-3);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dist, QStringLiteral("75")));
  EXPECT_NEAR(VectorLength3f(c.Position - c.Target), 75.0, 1e-3);
}

// Tools > "enable partial shadings": the user is told, the check mark stays, the scene uses its partial shadings
// factor and the groups tree shows the partial shadings group; chosen again, all of it goes back.
TEST_F(EditorOnDemoSheds, PartialShadingsSwitchedFromTheToolsMenu) {
  QAction* partial = Form->Action("EnablePartialShadingsAction");
  Form->UpdateUI();
  ASSERT_TRUE(partial->isVisible() && partial->isEnabled());
  ASSERT_FALSE(partial->isChecked());
  const int groups = Form->GroupsTree()->model()->rowCount();
  tarvik_testing::TMessageHook hook;
  for (const bool on : {true, false}) {
    partial->trigger();
    ASSERT_EQ(hook.Count(), on ? 1 : 2);
    EXPECT_EQ(hook.Messages().back().Caption,
              UiText(on ? "PartialElectricalCalculationsEnabledTitle" : "PartialElectricalCalculationsDisabledTitle",
                     toCapital));
    EXPECT_EQ(partial->isChecked(), on);
    EXPECT_EQ(Working().UsesPartialShadingsFactor(), on);
    EXPECT_EQ(Form->GroupsTree()->model()->rowCount(), groups + (on ? 1 : 0));
    // The status bar tells the share of the scene the partial calculation uses, else the active area.
    EXPECT_TRUE(Form->StatusPanel(4)->text().startsWith(
        UiText(on ? "UsedForPartialCalculation" : "ActiveArea", toCapital) + QStringLiteral(": ")))
        << Form->StatusPanel(4)->text().toStdString();
  }
  EXPECT_TRUE(Form->Modified());
}

// The ground occupation panel's tool bar button of an action pressed.
void PressGCRBar(TPerspectiveForm& aForm, const char* aAction) {
  auto* bar = aForm.findChild<QToolBar*>(QStringLiteral("GCRToolbar"));
  ASSERT_NE(bar, nullptr);
  ASSERT_NO_FATAL_FAILURE(
      tarvik_testing::Press(qobject_cast<QAbstractButton*>(bar->widgetForAction(aForm.Action(aAction)))));
}

// "draw a ground polygon": the points clicked, then a right click at aEnd.
void DrawGroundPolygon(TPerspectiveForm& aForm, const std::vector<TVector3f>& aPoints, TVector3f aEnd) {
  ASSERT_NO_FATAL_FAILURE(PressGCRBar(aForm, "GCRDrawPolyAction"));
  for (const TVector3f& p : aPoints) ClickAt(aForm, p);
  ClickAt(aForm, aEnd, Qt::RightButton);
}

// The ground occupation panel opened by its header takes its tool up on the fields' footprints. "draw a ground
// polygon": clicked points and a right click; two points make none, three one more polygon in one undo step, which
// undo takes away and redo brings back. "delete the ground polygon" takes the one selected, in one step; Generate
// makes the footprints again in place of the drawn ones.
TEST_F(EditorOnDemoSheds, GroundPolygonsDrawnDeletedAndUndone) {
  Form->Action("TopViewAction")->trigger();
  QCoreApplication::processEvents();
  Form->RightPanel()->setCurrentIndex(1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form->ToolPanel(QStringLiteral("GCRCP"))->Header()));
  ASSERT_TRUE(Form->Action("EditGCRAction")->isChecked());
  const size_t footprints = Working().GroundPoly.size();
  ASSERT_GT(footprints, 0u);
  EXPECT_FALSE(Form->findChild<QLabel*>(QStringLiteral("GCRCalcVLabel"))->text().isEmpty());
  // Points south of the rows, on bare ground.
  const TAABB box = Working().ObjectsList.ShdObject(1)->GetAABBAbsolute();
  const float y = box.Min.y - 8;
  const auto draw = [&](size_t aPoints) {
    std::vector<TVector3f> corners = {{box.Min.x, y, 0}, {box.Min.x + 6, y, 0}, {box.Min.x + 6, y - 4, 0}};
    corners.resize(aPoints);
    ASSERT_NO_FATAL_FAILURE(DrawGroundPolygon(*Form, corners, {box.Min.x, y - 4, 0}));
  };
  int steps = Form->History().StepCount();
  ASSERT_NO_FATAL_FAILURE(draw(2));
  EXPECT_EQ(Working().GroundPoly.size(), footprints);
  EXPECT_EQ(Form->History().StepCount(), steps);
  ASSERT_NO_FATAL_FAILURE(draw(3));
  ASSERT_EQ(Working().GroundPoly.size(), footprints + 1);
  EXPECT_EQ(Working().GroundPoly.back().size(), 3u);
  EXPECT_NEAR(Working().GroundPoly.back()[1].x - Working().GroundPoly.back()[0].x, 6.0, 0.1);
  EXPECT_EQ(Form->History().StepCount(), steps + 1);
  Form->Action("UndoAction")->trigger();
  EXPECT_EQ(Working().GroundPoly.size(), footprints);
  Form->Action("RedoAction")->trigger();
  ASSERT_EQ(Working().GroundPoly.size(), footprints + 1);
  EXPECT_FALSE(Form->Action("RedoAction")->isEnabled());
  // The one drawn is the one selected: deleted, nothing is selected any more.
  ASSERT_EQ(Commands->GroundCoverageTool()->GetSelectedPolyIndex(), int(footprints));
  steps = Form->History().StepCount();
  ASSERT_NO_FATAL_FAILURE(PressGCRBar(*Form, "GCRDeletePolyAction"));
  EXPECT_EQ(Working().GroundPoly.size(), footprints);
  EXPECT_EQ(Form->History().StepCount(), steps + 1);
  EXPECT_FALSE(Form->Action("GCRDeletePolyAction")->isEnabled());
  Form->Action("UndoAction")->trigger();
  EXPECT_EQ(Working().GroundPoly.size(), footprints + 1);
  // Deleted again by Redo: the state after the deletion, nothing selected, nothing to delete.
  Form->Action("RedoAction")->trigger();
  EXPECT_EQ(Working().GroundPoly.size(), footprints);
  EXPECT_EQ(Commands->GroundCoverageTool()->GetSelectedPolyIndex(), -1);
  EXPECT_FALSE(Form->Action("GCRDeletePolyAction")->isEnabled());
  Form->Action("UndoAction")->trigger();
  ASSERT_EQ(Working().GroundPoly.size(), footprints + 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form->findChild<QPushButton*>(QStringLiteral("GenerateGCRBtn"))));
  EXPECT_EQ(Working().GroundPoly.size(), footprints);
  // Put down with its panel: no polygon tool left in the view.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form->ToolPanel(QStringLiteral("GCRCP"))->Header()));
  EXPECT_FALSE(Form->Action("EditGCRAction")->isChecked());
  EXPECT_FALSE(Commands->GroundCoverageToolShown());
  EXPECT_FALSE(Form->Action("GCRDrawPolyAction")->isEnabled());
}

// The panel's opening is a step of its own: undone after a drawing and a deletion, the panel closes with its tool;
// redone, it opens again.
TEST_F(EditorOnDemoSheds, UndoingTheGroundPanelsOpeningClosesIt) {
  Form->Action("TopViewAction")->trigger();
  QCoreApplication::processEvents();
  Form->RightPanel()->setCurrentIndex(1);
  TCategoryPanel* panel = Form->ToolPanel(QStringLiteral("GCRCP"));
  ASSERT_TRUE(panel->Collapsed());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(panel->Header()));
  ASSERT_FALSE(panel->Collapsed());
  const TAABB box = Working().ObjectsList.ShdObject(1)->GetAABBAbsolute();
  const float y = box.Min.y - 8;
  ASSERT_NO_FATAL_FAILURE(DrawGroundPolygon(
      *Form, {{box.Min.x, y, 0}, {box.Min.x + 6, y, 0}, {box.Min.x + 6, y - 4, 0}}, {box.Min.x, y - 4, 0}));
  ASSERT_NO_FATAL_FAILURE(PressGCRBar(*Form, "GCRDeletePolyAction"));
  for (int i = 0; i < 2; ++i) Form->Action("UndoAction")->trigger();
  EXPECT_TRUE(Form->Action("EditGCRAction")->isChecked());
  EXPECT_FALSE(panel->Collapsed());
  Form->Action("UndoAction")->trigger();
  EXPECT_FALSE(Form->Action("EditGCRAction")->isChecked());
  EXPECT_TRUE(panel->Collapsed());
  EXPECT_FALSE(Commands->GroundCoverageToolShown());
  EXPECT_FALSE(Form->Action("GCRDrawPolyAction")->isEnabled());
  Form->Action("RedoAction")->trigger();
  EXPECT_TRUE(Form->Action("EditGCRAction")->isChecked());
  EXPECT_FALSE(panel->Collapsed());
  EXPECT_TRUE(Commands->GroundCoverageToolShown());
}

// A ground polygon the user drew stays through the edits after it: the row copied and pasted beside itself, the
// panel put down and taken up again, the polygon is still there, and the ground area counts it.
TEST_F(EditorOnDemoSheds, ADrawnGroundPolygonStaysThroughLaterEdits) {
  Form->Action("TopViewAction")->trigger();
  QCoreApplication::processEvents();
  Form->RightPanel()->setCurrentIndex(1);
  TCategoryPanel* panel = Form->ToolPanel(QStringLiteral("GCRCP"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(panel->Header()));
  const TAABB box = Working().ObjectsList.ShdObject(1)->GetAABBAbsolute();
  const float y = box.Min.y - 8;
  ASSERT_NO_FATAL_FAILURE(DrawGroundPolygon(
      *Form, {{box.Min.x, y, 0}, {box.Min.x + 6, y, 0}, {box.Min.x + 6, y - 4, 0}}, {box.Min.x, y - 4, 0}));
  const std::vector<TVertexArray> drawn = Working().GroundPoly;
  ASSERT_EQ(drawn.back().size(), 3u);
  const double area = Working().GetGCRGroundArea();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(panel->Header()));
  ASSERT_FALSE(Form->Action("EditGCRAction")->isChecked());
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  Form->Action("CopyAction")->trigger();
  Form->Action("PasteAction")->trigger();
  ASSERT_EQ(Working().ObjectsList.Count(), 2);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(panel->Header()));
  ASSERT_TRUE(Form->Action("EditGCRAction")->isChecked());
  ASSERT_EQ(Working().GroundPoly.size(), drawn.size());
  ASSERT_EQ(Working().GroundPoly.back().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Working().GroundPoly.back()[i].x, drawn.back()[i].x) << i;
    EXPECT_EQ(Working().GroundPoly.back()[i].y, drawn.back()[i].y) << i;
  }
  EXPECT_DOUBLE_EQ(Working().GetGCRGroundArea(), area);
  EXPECT_EQ(Commands->GroundCoverageTool()->Polys().size(), drawn.size());
}

// The rotate handles turn the selected row by 5 degrees for Shift and an arrow, one undo step; undo and redo also
// bring back the tool as it was: still taken up after the turn is undone, put down once its taking up is.
TEST_F(EditorOnDemoSheds, RotateHandlesTurnTheRowAndUndoBringsTheToolBack) {
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  QAction* rotate = Form->Action("RotateObjectAction");
  rotate->trigger();
  ASSERT_TRUE(rotate->isChecked());
  ASSERT_TRUE(Commands->RotateGizmo()->Visible);
  TShdObject* row = Working().ObjectsList.ShdObject(1);
  const double az0 = row->DAzimut;
  const int steps = Form->History().StepCount();
  int key = kVKRight;
  bool handled = false;
  Commands->RotateGizmo()->OnKeyDown(key, ssShift, handled);
  Commands->RotateGizmo()->OnKeyUp(key, ssShift, handled);
  EXPECT_NEAR(std::abs(row->DAzimut - az0), 5 * M_PI / 180, 1e-6);
  EXPECT_EQ(Form->History().StepCount(), steps + 1);
  Form->Action("UndoAction")->trigger();
  EXPECT_NEAR(row->DAzimut, az0, 1e-9);
  EXPECT_TRUE(rotate->isChecked());
  EXPECT_TRUE(Commands->RotateGizmo()->Visible);
  Form->Action("UndoAction")->trigger();
  EXPECT_FALSE(rotate->isChecked());
  EXPECT_FALSE(Commands->RotateGizmo()->Visible);
  Form->Action("RedoAction")->trigger();
  Form->Action("RedoAction")->trigger();
  EXPECT_TRUE(rotate->isChecked());
  EXPECT_NEAR(std::abs(row->DAzimut - az0), 5 * M_PI / 180, 1e-6);
}

// The create commands: a kind without a property dialog is not offered; the dialog's Cancel adds nothing and
// leaves no step; its OK adds the object (a dome with its pair) under the next creation number, selected, in one
// undo step.
TEST_F(EditorOnDemoSheds, CreateCommandsGoThroughTheKindsDialog) {
  struct TUnregister {
    ~TUnregister() {
      for (tObjPVType k : {pvShdArrayTable, pvShdArrayDome}) TPerspectiveForm::RegisterPropertyDialog(k, {});
    }
  } unregister;
  TPerspectiveForm::RegisterPropertyDialog(pvShdArrayTable, {});
  Form->UpdateUI();
  EXPECT_FALSE(Form->Action("CreateTableFieldAction")->isEnabled());
  int answer = mrCancel, opened = 0;
  TPerspectiveForm::RegisterPropertyDialog(pvShdArrayTable, [&](QWidget*, TShdObject& o) {
    ++opened;
    o.Comment = "Plate";
    return answer;
  });
  TShdObject* domeEdited = nullptr;
  TPerspectiveForm::RegisterPropertyDialog(pvShdArrayDome, [&domeEdited](QWidget*, TShdObject& o) {
    domeEdited = &o;
    return int(mrOk);
  });
  Form->UpdateUI();
  ASSERT_TRUE(Form->Action("CreateTableFieldAction")->isEnabled());
  const int steps = Form->History().StepCount();
  const int last = Working().ObjectsList.GetLastCreated();
  Form->Action("CreateTableFieldAction")->trigger();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Working().ObjectsList.Count(), 1);
  EXPECT_EQ(Form->History().StepCount(), steps);
  answer = mrOk;
  Form->Action("CreateTableFieldAction")->trigger();
  ASSERT_EQ(Working().ObjectsList.Count(), 2);
  TShdObject* plate = Working().ObjectsList.ShdObject(2);
  EXPECT_EQ(plate->Comment, "Plate");
  EXPECT_EQ(plate->NoObjCreated, last + 1);
  ASSERT_EQ(ViewSelection().size(), 1u);
  EXPECT_EQ(ViewSelection().front(), plate);
  EXPECT_EQ(Form->History().StepCount(), steps + 1);
  Form->Action("CreateDomeFieldAction")->trigger();
  ASSERT_EQ(Working().ObjectsList.Count(), 4);
  auto* main = dynamic_cast<TShdDomeField*>(Working().ObjectsList.ShdObject(3));
  auto* back = dynamic_cast<TShdDomeField*>(Working().ObjectsList.ShdObject(4));
  ASSERT_TRUE(main != nullptr && back != nullptr);
  EXPECT_TRUE(main->IsMainField());
  EXPECT_EQ(main->GetPairField(), back);
  // The back faces' properties are the main field's.
  Commands->Session().Select({back});
  Form->UpdateUI();
  ASSERT_TRUE(Form->Action("EditObjectAction")->isEnabled());
  Form->Action("EditObjectAction")->trigger();
  EXPECT_EQ(domeEdited, main);
  Form->Action("UndoAction")->trigger();
  EXPECT_EQ(Working().ObjectsList.Count(), 2);
  Form->Action("UndoAction")->trigger();
  EXPECT_EQ(Working().ObjectsList.Count(), 1);
}

// Replacing a part of the names asks both texts in one box; the text replaced is found whatever its case.
TEST_F(EditorOnDemoSheds, ReplacingAPartOfTheNamesAsksBothTextsAtOnce) {
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  ASSERT_EQ(Working().ObjectsList.ShdObject(1)->Comment, "Demo sheds");
  int asked = 0;
  Commands->AskText = [](const QString&, const QString&, const QString&) -> std::optional<QString> {
    ADD_FAILURE() << "asked in a box of its own";
    return std::nullopt;
  };
  Commands->AskTexts = [&asked](const QString&, const QString& aFirst, const QString& aSecond)
      -> std::optional<std::pair<QString, QString>> {
    ++asked;
    EXPECT_EQ(aFirst, UiText("Replace", toCapital));
    EXPECT_EQ(aSecond, UiText("By", toCapital));
    return std::make_pair(QStringLiteral("SHEDS"), QStringLiteral("rows"));
  };
  std::unique_ptr<QMenu> menu = Commands->NodeMenu(*Form->ObjectsTree(), ObjectRow(0, 0));
  ASSERT_NE(menu, nullptr);
  MenuItem(*menu, "ReplacePartOfNameMenuItem")->trigger();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Working().ObjectsList.ShdObject(1)->Comment, "Demo rows");
}

// A dome pair is renamed as one object from either of its rows: the name proposed is the main field's, the back
// faces take it with their suffix.
TEST_F(EditorOnDemoSheds, ADomePairIsRenamedAsOneFromItsBackFaces) {
  struct TUnregister {
    ~TUnregister() { TPerspectiveForm::RegisterPropertyDialog(pvShdArrayDome, {}); }
  } unregister;
  TPerspectiveForm::RegisterPropertyDialog(pvShdArrayDome, [](QWidget*, TShdObject&) { return int(mrOk); });
  Form->UpdateUI();
  Form->Action("CreateDomeFieldAction")->trigger();
  auto* main = dynamic_cast<TShdDomeField*>(Working().ObjectsList.ShdObject(2));
  auto* back = dynamic_cast<TShdDomeField*>(Working().ObjectsList.ShdObject(3));
  ASSERT_TRUE(main != nullptr && back != nullptr && main->GetPairField() == back);
  main->Comment = "Dome east";
  Commands->AfterCommand();
  // The back faces' row, found by its name.
  QAbstractItemModel* m = Form->ObjectsTree()->model();
  QModelIndex backRow;
  std::function<void(const QModelIndex&)> find = [&](const QModelIndex& aParent) {
    for (int r = 0; r < m->rowCount(aParent) && !backRow.isValid(); ++r) {
      const QModelIndex i = m->index(r, 0, aParent);
      if (i.data().toString() == QString::fromStdString(back->Comment)) backRow = i;
      find(i);
    }
  };
  find({});
  ASSERT_TRUE(backRow.isValid()) << back->Comment;
  ClickRow(Form->ObjectsTree(), backRow);
  // Both rows of the pair chosen (Ctrl on the main field's): still one object to rename.
  if (Form->ObjectsTree()->selectionModel()->selectedRows().size() < 2) {
    QModelIndex mainRow;
    for (int r = 0; r < m->rowCount(backRow.parent()); ++r)
      if (m->index(r, 0, backRow.parent()).data().toString() == QStringLiteral("Dome east"))
        mainRow = m->index(r, 0, backRow.parent());
    ASSERT_TRUE(mainRow.isValid());
    Form->ObjectsTree()->scrollTo(mainRow);
    QTest::mouseClick(Form->ObjectsTree()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      Form->ObjectsTree()->visualRect(mainRow).center());
  }
  ASSERT_EQ(Form->ObjectsTree()->selectionModel()->selectedRows().size(), 2);
  QString proposed;
  Commands->AskText = [&proposed](const QString&, const QString&, const QString& aValue) -> std::optional<QString> {
    proposed = aValue;
    return QStringLiteral("Roof");
  };
  std::unique_ptr<QMenu> menu = Commands->NodeMenu(*Form->ObjectsTree(), backRow);
  ASSERT_NE(menu, nullptr);
  QAction* rename = MenuItem(*menu, "RenameObjectMenuItem");
  ASSERT_NE(rename, nullptr);
  rename->trigger();
  EXPECT_EQ(proposed, QStringLiteral("Dome east"));
  EXPECT_EQ(main->Comment, "Roof");
  EXPECT_EQ(back->Comment, "Roof" + T("DomeFieldBackfaces", toSpaceBefore));
}

// The azimuth typed for the selected row: about its own origin the value is the row's azimuth (10 twice: 10
// degrees); about the scene origin it is a turn (10 twice: 20 degrees, the origin turned with it).
TEST_F(EditorOnDemoSheds, AzimuthTypedAboutTheChosenCentre) {
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  Form->Action("RotateObjectAction")->trigger();
  Form->RightPanel()->setCurrentIndex(1);
  TShdObject* row = Working().ObjectsList.ShdObject(1);
  const double x0 = row->DOrigine.X, y0 = row->DOrigine.Y;
  QLineEdit* az = Commands->Panels().Edit(kRotateAzimuthId);
  auto* centre = Form->findChild<QComboBox*>(QStringLiteral("OrientationAzimuthTypeCB"));
  ASSERT_NE(centre, nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(centre, 1));
  EXPECT_EQ(Commands->RotateGizmo()->AzimuthRotationType, TAzimuthRotationType::artSceneOrigin);
  for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(az, QStringLiteral("10")));
  const double a = 20 * M_PI / 180;
  EXPECT_NEAR(row->DAzimut, a, 1e-6);
  EXPECT_NEAR(row->DOrigine.X, x0 * std::cos(a) + y0 * std::sin(a), 1e-4);
  EXPECT_NEAR(row->DOrigine.Y, y0 * std::cos(a) - x0 * std::sin(a), 1e-4);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(centre, 0));
  for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(az, QStringLiteral("10")));
  EXPECT_NEAR(row->DAzimut, 10 * M_PI / 180, 1e-6);
}

// The orientation panel works through the rotate gizmo: its ring moves to the centre chosen at once, and a tilt
// typed for two rows follows the gizmo's rule (here: the first row gets it, the second keeps its difference), one
// undo taking it back.
TEST_F(EditorOnShedsAndBox, OrientationPanelGoesThroughTheRotateGizmo) {
  // The box (10 m east of the origin) first.
  Commands->Session().Select({Working().ObjectsList.ShdObject(2), Working().ObjectsList.ShdObject(1)});
  ASSERT_EQ(Commands->Session().SelectedObjects().size(), 2u);
  Form->UpdateUI();
  Form->Action("RotateObjectAction")->trigger();
  Form->RightPanel()->setCurrentIndex(1);
  TGL3DRotateGizmo* g = Commands->RotateGizmo();
  ASSERT_TRUE(g->Visible);
  auto* centre = Form->findChild<QComboBox*>(QStringLiteral("OrientationAzimuthTypeCB"));
  ASSERT_NE(centre, nullptr);
  const TVector3f onFirst = g->Position();
  ASSERT_GT(std::hypot(onFirst.x, onFirst.y), 1.0f);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(centre, 1));
  EXPECT_FLOAT_EQ(g->Position().x, 0.0f);
  EXPECT_FLOAT_EQ(g->Position().y, 0.0f);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(centre, 2));
  EXPECT_FLOAT_EQ(g->Position().x, onFirst.x);
  EXPECT_FLOAT_EQ(g->Position().y, onFirst.y);

  const std::vector<TShdObject*> sel = Commands->Session().SelectedObjects();
  const double k = M_PI / 180;
  sel[0]->DInclin = 10 * k;
  sel[1]->DInclin = 15 * k;
  g->TiltRotationType = TTiltRotationType::trtAddTiltDifference;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Commands->Panels().Edit(kRotateTiltId), QStringLiteral("20")));
  EXPECT_NEAR(sel[0]->DInclin, 20 * k, 1e-6);
  EXPECT_NEAR(sel[1]->DInclin, 25 * k, 1e-6);
  Form->Action("UndoAction")->trigger();
  EXPECT_NEAR(sel[0]->DInclin, 10 * k, 1e-6);
  EXPECT_NEAR(sel[1]->DInclin, 15 * k, 1e-6);
}

// The draw menu's cable starts a cable's drawing under the next creation number, the other shapes unchecked.
TEST_F(EditorOnDemoSheds, TheCableOfTheDrawMenuStartsACablesDrawing) {
  const int last = Working().ObjectsList.GetLastCreated();
  Form->Action("DrawHouseAction")->trigger();
  QAction* cable = Form->Action("DrawCableAction");
  ASSERT_NE(cable, nullptr);
  EXPECT_TRUE(cable->isVisible());
  cable->trigger();
  EXPECT_EQ(Form->SelectedTool(), tSelectedTool::stDrawShadingObject);
  EXPECT_TRUE(cable->isChecked());
  EXPECT_FALSE(Form->Action("DrawHouseAction")->isChecked());
  const auto* drawn = dynamic_cast<const TShdElemObject*>(Commands->DrawTool()->GetObject());
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->ObjetElemType, oeCable);
  EXPECT_EQ(drawn->NoObjCreated, last + 1);
}

// A house drawn in the view (corner, opposite corner, height): one undo step, and the next house's drawing starts
// under the following creation number; a right click gives up a drawing under way without a step.
TEST_F(EditorOnDemoSheds, AHouseDrawnInTheViewIsOneUndoStep) {
  const int last = Working().ObjectsList.GetLastCreated();
  Form->Action("DrawHouseAction")->trigger();
  EXPECT_EQ(Form->SelectedTool(), tSelectedTool::stDrawShadingObject);
  EXPECT_TRUE(Form->Action("DrawHouseAction")->isChecked());
  TGLObjectDrawTool* tool = Commands->DrawTool();
  ASSERT_NE(tool->GetObject(), nullptr);
  EXPECT_EQ(tool->GetObject()->NoObjCreated, last + 1);
  const int steps = Form->History().StepCount();
  ClickAt(*Form, {4, 3, 0});
  ClickAt(*Form, {10, 8, 0});
  ClickAt(*Form, {10, 8, 4});
  ASSERT_EQ(Working().ObjectsList.Count(), 2) << tool->DrawStep();
  EXPECT_EQ(Form->History().StepCount(), steps + 1);
  ASSERT_NE(tool->GetObject(), nullptr);
  EXPECT_EQ(tool->GetObject()->NoObjCreated, last + 2);
  // The next one given up half-way leaves the scene as it was.
  ClickAt(*Form, {14, 3, 0});
  ClickAt(*Form, {18, 8, 0}, Qt::RightButton);
  EXPECT_EQ(Working().ObjectsList.Count(), 2);
  EXPECT_EQ(Form->History().StepCount(), steps + 1);
  Form->Action("UndoAction")->trigger();
  EXPECT_EQ(Working().ObjectsList.Count(), 1);
  // Saving the scene gives up the drawing: the selection tool is back.
  Form->Action("RedoAction")->trigger();
  EXPECT_EQ(Working().ObjectsList.Count(), 2);
  Commands->SaveObject = [](TObjPV&, const QString&) { return int(mrCancel); };
  Form->Action("ExportSceneAction")->trigger();
  EXPECT_EQ(Form->SelectedTool(), tSelectedTool::stSelect);
  EXPECT_EQ(tool->GetObject(), nullptr);
  EXPECT_EQ(Working().ObjectsList.Count(), 2);
}

// A rectangle zone drawn from the zone panel's tool bar in the top view: its corners where the clicks were, the
// panel's zone, one undo step that takes it away (and the zone's editing with it); redo gives both back.
TEST_F(EditorOnDemoSheds, ARectangleZoneDrawnIsOneUndoStep) {
  const size_t zones = Working().Zones.size();
  const int steps = Form->History().StepCount();
  Form->Action("ZoneDrawRectAction")->trigger();
  // Zone editing frames the view on the scene from above: the camera's move ends on the event loop.
  QCoreApplication::processEvents();
  ASSERT_FALSE(Form->CameraMoving());
  ASSERT_TRUE(Form->Action("EditZonesAction")->isChecked());
  ASSERT_EQ(Working().Zones.size(), zones + 1);
  TShdZone* z = Working().Zones.back().get();
  EXPECT_EQ(z->ZoneType, 1);
  EXPECT_EQ(Commands->Panels().EditedZone(), z);
  ASSERT_TRUE(Commands->ZoneTool()->Drawing());
  ClickAt(*Form, {2, 1, 0});
  ClickAt(*Form, {6, 4, 0});
  EXPECT_FALSE(Commands->ZoneTool()->Drawing());
  ASSERT_EQ(z->Poly.size(), 4u);
  EXPECT_NEAR(z->Poly[0].x, 2, 0.3);
  EXPECT_NEAR(z->Poly[0].y, 1, 0.3);
  EXPECT_NEAR(z->Poly[2].x, 6, 0.3);
  EXPECT_NEAR(z->Poly[2].y, 4, 0.3);
  EXPECT_EQ(Form->History().StepCount(), steps + 1);
  const int num = z->Num;
  Form->Action("UndoAction")->trigger();
  EXPECT_EQ(Working().Zones.size(), zones);
  EXPECT_EQ(Commands->Panels().EditedZone(), nullptr);
  Form->Action("RedoAction")->trigger();
  ASSERT_EQ(Working().Zones.size(), zones + 1);
  ASSERT_NE(Commands->Panels().EditedZone(), nullptr);
  EXPECT_EQ(Commands->Panels().EditedZone()->Num, num);
}

// A zone edited (one just drawn) is what the move, rotate and delete commands work on. The move handles stand on
// its first corner, and Ctrl+Shift+Right moves it 1 m in one undo step, as an X typed in the panel does; the rotate
// handles turn it 45 degrees about that corner (Ctrl+Shift+Right); Delete deletes it (no tables, no question), and
// undo brings it back.
TEST_F(EditorOnDemoSheds, MoveRotateAndDeleteWorkOnTheEditedZone) {
  Form->Action("ZoneDrawRectAction")->trigger();
  QCoreApplication::processEvents();
  ClickAt(*Form, {2, 1, 0});
  ClickAt(*Form, {6, 4, 0});
  ASSERT_FALSE(Commands->ZoneTool()->Drawing());
  TShdZone* z = Working().Zones.back().get();
  ASSERT_EQ(Commands->ZoneTool()->EditedZone(), z);
  ASSERT_EQ(z->Poly.size(), 4u);
  for (const char* a : {"MoveObjectAction", "RotateObjectAction", "DeleteObjectAction"})
    EXPECT_TRUE(Form->Action(a)->isEnabled()) << a;
  const TVector3f first = z->Poly[0], third = z->Poly[2];
  int steps = Form->History().StepCount();
  Form->Action("MoveObjectAction")->trigger();
  ASSERT_TRUE(Commands->MoveGizmo()->Visible);
  EXPECT_NEAR(Commands->MoveGizmo()->Position().x, first.x, 1e-4);
  EXPECT_NEAR(Commands->MoveGizmo()->Position().y, first.y, 1e-4);
  steps = Form->History().StepCount();
  QTest::keyClick(&Form->View(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  z = Working().Zones.back().get();
  EXPECT_NEAR(std::abs(z->Poly[0].x - first.x) + std::abs(z->Poly[0].y - first.y), 1.0, 1e-4);
  EXPECT_EQ(Form->History().StepCount(), steps + 1);
  Form->Action("UndoAction")->trigger();
  z = Working().Zones.back().get();
  EXPECT_NEAR(z->Poly[0].x, first.x, 1e-4);
  // The panel shows the handles' corner and no tilt to type; an X typed moves the zone on the ground, one step.
  Form->RightPanel()->setCurrentIndex(1);
  QLineEdit* x = Commands->Panels().Edit(kMoveXId);
  ASSERT_NE(x, nullptr);
  EXPECT_NEAR(x->text().toDouble(), first.x, 0.01);
  EXPECT_FALSE(Commands->Panels().Edit(kRotateTiltId)->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(x, QString::number(first.x + 3, 'f', 2)));
  z = Working().Zones.back().get();
  EXPECT_NEAR(z->Poly[0].x, first.x + 3, 0.01);
  EXPECT_NEAR(z->Poly[2].x, third.x + 3, 0.01);
  EXPECT_NEAR(z->Poly[2].y, third.y, 1e-4);
  Form->Action("UndoAction")->trigger();
  z = Working().Zones.back().get();
  EXPECT_NEAR(z->Poly[0].x, first.x, 1e-4);
  Form->Action("RotateObjectAction")->trigger();
  ASSERT_TRUE(Commands->RotateGizmo()->Visible);
  EXPECT_FALSE(Commands->MoveGizmo()->Visible);
  QTest::keyClick(&Form->View(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  z = Working().Zones.back().get();
  EXPECT_NEAR(z->Poly[0].x, first.x, 1e-4);
  const double r0 = std::hypot(third.x - first.x, third.y - first.y);
  EXPECT_NEAR(std::hypot(z->Poly[2].x - first.x, z->Poly[2].y - first.y), r0, 1e-3);
  const double turned = std::atan2(z->Poly[2].y - first.y, z->Poly[2].x - first.x) -
                        std::atan2(third.y - first.y, third.x - first.x);
  EXPECT_NEAR(std::abs(std::remainder(turned, 2 * std::numbers::pi)), std::numbers::pi / 4, 1e-4);
  const size_t zones = Working().Zones.size();
  Form->Action("DeleteObjectAction")->trigger();
  EXPECT_EQ(Working().Zones.size(), zones - 1);
  EXPECT_EQ(Commands->ZoneTool()->EditedZone(), nullptr);
  EXPECT_FALSE(Form->Action("DeleteObjectAction")->isEnabled());
  Form->Action("UndoAction")->trigger();
  EXPECT_EQ(Working().Zones.size(), zones);
}

// The zones' panel and the ground occupation's exclude each other: the panel opened by its header takes its tool
// up and puts the other's down, its command unchecked, its panel closed and its tool gone from the view.
TEST_F(EditorOnDemoSheds, ZonesAndGroundOccupationOneToolAtATime) {
  Form->Action("ZoneDrawRectAction")->trigger();
  QCoreApplication::processEvents();
  ClickAt(*Form, {2, 1, 0});
  ClickAt(*Form, {6, 4, 0});
  Form->RightPanel()->setCurrentIndex(1);
  TCategoryPanel* zonesPanel = Form->ToolPanel(QStringLiteral("FieldZoneCP"));
  TCategoryPanel* groundPanel = Form->ToolPanel(QStringLiteral("GCRCP"));
  QAction* zones = Form->Action("EditZonesAction");
  QAction* ground = Form->Action("EditGCRAction");
  const auto zonesShown = [&] { return !Commands->ZoneTool()->ZoneNodes().empty(); };
  ASSERT_TRUE(zones->isChecked());
  ASSERT_TRUE(zonesShown());
  ASSERT_FALSE(zonesPanel->Collapsed());
  for (int turn = 0; turn < 2; ++turn) {
    SCOPED_TRACE(turn);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(groundPanel->Header()));
    EXPECT_TRUE(ground->isChecked());
    EXPECT_TRUE(Commands->GroundCoverageToolShown());
    EXPECT_FALSE(zones->isChecked());
    EXPECT_FALSE(zonesShown());
    EXPECT_TRUE(zonesPanel->Collapsed());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(zonesPanel->Header()));
    EXPECT_TRUE(zones->isChecked());
    EXPECT_TRUE(zonesShown());
    EXPECT_FALSE(ground->isChecked());
    EXPECT_FALSE(Commands->GroundCoverageToolShown());
    EXPECT_TRUE(groundPanel->Collapsed());
  }
}

// A right click on an object outside the selection selects it alone before the scene's menu opens, so that the
// menu offers what can be done to it; on empty ground it clears the selection.
TEST_F(EditorOnDemoSheds, ARightClickSelectsTheObjectUnderItFirst) {
  // With the row's property dialog at hand, as in the program.
  struct TUnregister {
    ~TUnregister() { TPerspectiveForm::RegisterPropertyDialog(pvShdArrayShed, {}); }
  } unregister;
  TPerspectiveForm::RegisterPropertyDialog(pvShdArrayShed, [](QWidget*, TShdObject&) { return int(mrCancel); });
  Form->UpdateUI();
  Form->Action("TopViewAction")->trigger();
  Form->Action("ZoomToFitAction")->trigger();
  QCoreApplication::processEvents();
  QStringList items;
  const tarvik_testing::TPopupCatcher catcher(*Form, [&items](QMenu& aMenu) {
    items.clear();
    for (QAction* a : aMenu.actions())
      if (!a->isSeparator()) items << a->objectName();
  });
  TView3DWidget& view = Form->View();
  const auto rightClick = [&](TVector3f aAt) {
    const QPoint p = ViewPixel(*Form, aAt);
    QMouseEvent move(QEvent::MouseMove, QPointF(p), view.mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mousePress(&view, Qt::RightButton, {}, p);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, p, view.mapToGlobal(p));
    QApplication::sendEvent(&view, &menu);
    QTest::mouseRelease(&view, Qt::RightButton, {}, p);
    QCoreApplication::processEvents();
  };
  view.Nodes().ClearObjectsSelection();
  ASSERT_EQ(view.Nodes().NSelectedObjects(), 0);
  const TAABB box = Working().ObjectsList.ShdObject(1)->GetAABBAbsolute();
  // A point on the first table of the row (the middle of the field may fall between two tables).
  TVector3f centre{};
  bool found = false;
  for (float fx = 0.05f; fx < 1 && !found; fx += 0.1f)
    for (float fy = 0.02f; fy < 1 && !found; fy += 0.04f) {
      centre = {box.Min.x + fx * (box.Max.x - box.Min.x), box.Min.y + fy * (box.Max.y - box.Min.y), box.Max.z};
      const QPoint p = ViewPixel(*Form, centre);
      found = view.PickObjectAt(p.x(), p.y(), true) != nullptr;
    }
  ASSERT_TRUE(found);
  rightClick(centre);
  ASSERT_EQ(view.Nodes().NSelectedObjects(), 1);
  // The object's whole menu: its properties, the moves, the clipboard, the view framed on it, its conversions and
  // its tables apart (a row of several tables).
  EXPECT_EQ(items.join(QLatin1Char(' ')),
            QStringLiteral("EditObjectAction MoveObjectAction RotateObjectAction CopyAction DeleteObjectAction "
                           "AutoAltitudeAction ZoomToFitAction SetupObserverPositionAction "
                           "TransformFacesToPVFieldsAction TransformPVFieldsToObjectsAction "
                           "TransformToGroundObjectAction UngroupObjectAction CenterViewOnObjectMenuItem"));
  // Far from every object: nothing selected any more, nothing to delete offered.
  rightClick({box.Min.x - 30, box.Min.y - 30, 0});
  EXPECT_EQ(view.Nodes().NSelectedObjects(), 0);
  EXPECT_FALSE(items.contains(QStringLiteral("DeleteObjectAction")));
}

// Shift with the arrow keys turns the orthogonal view by quarters: in the top view (north at the bottom here, the
// up vector -Y) Left turns the up vector a quarter clockwise, Right back; Down looks along the up vector, Left then
// turns the heading a quarter clockwise, Up comes back over the scene; from the 3D view Down looks horizontally along
// the view's heading.
TEST_F(EditorOnDemoSheds, ShiftArrowsTurnTheViewByQuarters) {
  TViewCamera& c = Form->View().View().Camera;
  ASSERT_TRUE(c.Orthogonal);
  const auto press = [&](Qt::Key aKey) { QTest::keyClick(&Form->View(), aKey, Qt::ShiftModifier); };
  const auto near = [](TVector3f a, TVector3f b) {
    return std::abs(a.x - b.x) < 1e-4 && std::abs(a.y - b.y) < 1e-4 && std::abs(a.z - b.z) < 1e-4;
  };
  const auto unit = [](TVector3f v) { return v * float(1 / VectorLength3f(v)); };
  const auto heading = [&] { return unit(c.Target - c.Position); };
  Form->Action("TopViewAction")->trigger();
  ASSERT_TRUE(near(c.Up, {0, -1, 0}));
  const struct {
    Qt::Key Key;
    TVector3f Heading, Up;
  } steps[] = {
      {Qt::Key_Left, {0, 0, -1}, {-1, 0, 0}}, {Qt::Key_Right, {0, 0, -1}, {0, -1, 0}},
      {Qt::Key_Right, {0, 0, -1}, {1, 0, 0}}, {Qt::Key_Right, {0, 0, -1}, {0, 1, 0}},
      {Qt::Key_Left, {0, 0, -1}, {1, 0, 0}},  {Qt::Key_Down, {1, 0, 0}, {0, 0, 1}},
      {Qt::Key_Left, {0, -1, 0}, {0, 0, 1}},  {Qt::Key_Up, {0, 0, -1}, {0, -1, 0}},
  };
  for (const auto& s : steps) {
    press(s.Key);
    EXPECT_TRUE(near(heading(), s.Heading) && near(c.Up, s.Up))
        << QTest::toString(s.Key) << " heading " << heading().x << "," << heading().y << "," << heading().z << " up "
        << c.Up.x << "," << c.Up.y << "," << c.Up.z;
  }
  Form->Action("PerspectiveViewAction")->trigger();
  const TVector3f h = unit(TVector3f{heading().x, heading().y, 0});
  press(Qt::Key_Down);
  EXPECT_TRUE(near(heading(), h) && near(c.Up, {0, 0, 1}));
}

// Move and Rotate chosen in the view's object menu bring their handles up on the object clicked without checking
// the tool bar's action; a click that chooses another object lets them go.
TEST_F(EditorOnDemoSheds, MoveAndRotateFromTheViewsMenuLeaveTheirActionsUnchecked) {
  Form->Action("TopViewAction")->trigger();
  Form->Action("ZoomToFitAction")->trigger();
  QCoreApplication::processEvents();
  TView3DWidget& view = Form->View();
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  const TAABB box = Working().ObjectsList.ShdObject(1)->GetAABBAbsolute();
  const QPoint p = ViewPixel(*Form, (box.Min + box.Max) * 0.5f);
  for (const char* name : {"MoveObjectAction", "RotateObjectAction"}) {
    SCOPED_TRACE(name);
    const tarvik_testing::TPopupCatcher catcher(*Form, [this, name](QMenu&) { Form->Action(name)->trigger(); });
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, p, view.mapToGlobal(p));
    QApplication::sendEvent(&view, &menu);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Form->Action(name)->isChecked());
    const bool move = name[0] == 'M';
    EXPECT_EQ(Commands->MoveGizmo()->Visible, move);
    EXPECT_EQ(Commands->RotateGizmo()->Visible, !move);
  }
  ClickAt(*Form, {box.Min.x - 3, box.Min.y - 3, 0});
  ASSERT_TRUE(ViewSelection().empty());
  EXPECT_FALSE(Commands->MoveGizmo()->Visible || Commands->RotateGizmo()->Visible);
}

// The rotate command with nothing chosen turns every object.
TEST_F(EditorOnDemoSheds, RotateOfNothingChosenTakesEveryObject) {
  Commands->Session().Select({});
  Commands->AfterSelectionInView();
  QAction* rotate = Form->Action("RotateObjectAction");
  ASSERT_TRUE(rotate->isEnabled());
  rotate->trigger();
  EXPECT_TRUE(rotate->isChecked());
  EXPECT_EQ(int(ViewSelection().size()), Working().ObjectsList.Count());
  EXPECT_TRUE(Commands->RotateGizmo()->Visible);
}

// A drag of the move handles cut short by the view's menu ends as its release would: the move so far is its undo
// step, and the handles let go (a later move of the mouse moves nothing).
TEST_F(EditorOnDemoSheds, TheViewsMenuEndsADragOfTheMoveHandles) {
  Form->Action("TopViewAction")->trigger();
  Form->Action("ZoomToFitAction")->trigger();
  QCoreApplication::processEvents();
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  Form->Action("MoveObjectAction")->trigger();
  TGL3DMoveGizmo& g = *Commands->MoveGizmo();
  ASSERT_TRUE(g.Visible);
  const TShdObject* row = Working().ObjectsList.ShdObject(1);
  const double x0 = row->DOrigine.X;
  TView3DWidget& view = Form->View();
  const QPoint on = ViewPixel(*Form, g.Position() + TVector3f{7 * float(g.Scale()), 0, 0});  // the X arrow's head
  QTest::mousePress(&view, Qt::LeftButton, {}, on);
  ASSERT_TRUE(g.Dragging());
  QTest::mouseMove(&view, on + QPoint(40, 0));
  const double moved = row->DOrigine.X;
  ASSERT_GT(std::abs(moved - x0), 0.1);
  {
    const tarvik_testing::TPopupCatcher catcher(*Form, [](QMenu&) {});
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, on, view.mapToGlobal(on));
    QApplication::sendEvent(&view, &menu);
    QCoreApplication::processEvents();
  }
  EXPECT_FALSE(g.Dragging());
  EXPECT_TRUE(Form->History().CanUndo());
  QTest::mouseMove(&view, on + QPoint(80, 0));
  EXPECT_DOUBLE_EQ(row->DOrigine.X, moved);
  QTest::mouseRelease(&view, Qt::LeftButton, {}, on + QPoint(80, 0));
  EXPECT_DOUBLE_EQ(row->DOrigine.X, moved);
  Form->Action("UndoAction")->trigger();
  EXPECT_NEAR(row->DOrigine.X, x0, 1e-6);
}

// Paste: from the Edit menu one grid step away (along X, along Y in the side view); from the view's menu or with
// Ctrl+V the copy goes under the mouse (its own height kept in the top view) and the move handles come up on it.
TEST_F(EditorOnDemoSheds, PasteOneStepAwayOrUnderTheMouse) {
  TView3DWidget& view = Form->View();
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  Form->Action("CopyAction")->trigger();
  const TPoint3D o = Working().ObjectsList.ShdObject(1)->DOrigine;
  const auto last = [this] { return Working().ObjectsList.ShdObject(Working().ObjectsList.Count())->DOrigine; };
  Form->Action("SideViewAction")->trigger();
  ASSERT_TRUE(IsSideView(view.View().Camera));
  const double step = Form->Grids().Step;
  Form->Action("PasteAction")->trigger();
  EXPECT_NEAR(last().Y, o.Y + step, 1e-6);
  EXPECT_NEAR(last().X, o.X, 1e-6);
  EXPECT_FALSE(Commands->MoveGizmo()->Visible);
  Form->Action("TopViewAction")->trigger();
  Commands->Session().Select({});
  Form->Action("ZoomToFitAction")->trigger();
  QCoreApplication::processEvents();
  // Under the mouse, from the view's menu.
  const TAABB box = Working().ObjectsList.ShdObject(1)->GetAABBAbsolute();
  const TVector3f ground{box.Min.x + 0.25f * (box.Max.x - box.Min.x), box.Min.y + 0.3f * (box.Max.y - box.Min.y),
                         float(o.Z)};
  const QPoint p = ViewPixel(*Form, ground);
  ASSERT_TRUE(view.rect().contains(p));
  QCursor::setPos(view.mapToGlobal(p));
  const int before = Working().ObjectsList.Count();
  {
    const tarvik_testing::TPopupCatcher catcher(*Form, [this](QMenu&) { Form->Action("PasteAction")->trigger(); });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, p, view.mapToGlobal(p));
    QApplication::sendEvent(&view, &menu);
    QCoreApplication::processEvents();
  }
  ASSERT_EQ(Working().ObjectsList.Count(), before + 1);
  EXPECT_NEAR(last().X, ground.x, 0.2);
  EXPECT_NEAR(last().Y, ground.y, 0.2);
  EXPECT_NEAR(last().Z, o.Z, 1e-6);
  EXPECT_TRUE(Commands->MoveGizmo()->Visible) << "the move handles on the copy";
  EXPECT_FALSE(Form->Action("MoveObjectAction")->isChecked());
  // Ctrl+V: the same, at another place.
  const TVector3f other{box.Min.x + 0.6f * (box.Max.x - box.Min.x), box.Min.y + 0.7f * (box.Max.y - box.Min.y),
                        float(o.Z)};
  const QPoint q = ViewPixel(*Form, other);
  QCursor::setPos(view.mapToGlobal(q));
  QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Working().ObjectsList.Count(), before + 2);
  EXPECT_NEAR(last().X, other.x, 0.2);
  EXPECT_NEAR(last().Y, other.y, 0.2);
}

// A right click that ends a drawing (a ground polygon, a zone, a shape given up) is the drawing's: the view's menu
// does not open, even where the platform asks for the menu at the press (as X11 does: the press, the menu's event,
// the release). With no drawing under way the same click opens it.
TEST_F(EditorOnDemoSheds, ARightClickThatEndsADrawingOpensNoMenu) {
  Form->Action("TopViewAction")->trigger();
  QCoreApplication::processEvents();
  int menus = 0;
  const tarvik_testing::TPopupCatcher catcher(*Form, [&menus](QMenu&) { ++menus; });
  TView3DWidget& view = Form->View();
  const auto rightClick = [&](TVector3f aAt) {
    const QPoint p = ViewPixel(*Form, aAt);
    QMouseEvent move(QEvent::MouseMove, QPointF(p), view.mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mousePress(&view, Qt::RightButton, {}, p);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, p, view.mapToGlobal(p));
    QApplication::sendEvent(&view, &menu);
    QTest::mouseRelease(&view, Qt::RightButton, {}, p);
    QCoreApplication::processEvents();
  };
  const TAABB box = Working().ObjectsList.ShdObject(1)->GetAABBAbsolute();
  const float y = box.Min.y - 8;
  const TVector3f a{box.Min.x, y, 0}, b{box.Min.x + 6, y, 0}, c{box.Min.x + 6, y - 4, 0}, d{box.Min.x, y - 4, 0};
  rightClick(d);
  ASSERT_EQ(menus, 1) << "no drawing: the view's menu";
  Form->RightPanel()->setCurrentIndex(1);
  const struct {
    const char* Drawing;
    std::function<void()> Start;
    TCategoryPanel* Panel;  // put down after it (none: Escape)
  } cases[] = {
      {"ground polygon",
       [&] {
         ASSERT_NO_FATAL_FAILURE(PressGCRBar(*Form, "GCRDrawPolyAction"));
         for (const TVector3f& p : {a, b, c}) ClickAt(*Form, p);
       },
       Form->ToolPanel(QStringLiteral("GCRCP"))},
      {"zone",
       [&] {
         Form->Action("ZoneDrawPolyAction")->trigger();
         QCoreApplication::processEvents();
         for (const TVector3f& p : {a, b, c}) ClickAt(*Form, p);
       },
       Form->ToolPanel(QStringLiteral("FieldZoneCP"))},
      {"house",
       [&] {
         Form->Action("DrawHouseAction")->trigger();
         ClickAt(*Form, a);
       },
       nullptr},
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(cases[0].Panel->Header()));
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Drawing);
    ASSERT_NO_FATAL_FAILURE(k.Start());
    ASSERT_TRUE(Commands->DrawingInView());
    rightClick(d);
    EXPECT_EQ(menus, 1);
    if (k.Panel != nullptr && !k.Panel->Collapsed()) {
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(k.Panel->Header()));
    }
  }
  ASSERT_FALSE(Working().GroundPoly.empty()) << "the polygon drawn kept";
  EXPECT_EQ(Working().GroundPoly.back().size(), 3u) << "the polygon of the three points clicked, ended";
}

// A double click that closes a ground polygon is the drawing's: it ends the polygon at the point double-clicked (as
// its right click does), the selected row's dialog does not open; the hint of the right click says from the first
// point how the drawing ends. A click on the empty ground then lets the row go.
TEST_F(EditorOnDemoSheds, ADoubleClickClosesTheGroundPolygonAndAClickOnEmptyGroundDeselects) {
  Form->Action("TopViewAction")->trigger();
  QCoreApplication::processEvents();
  TShdObject* row = Working().ObjectsList.ShdObject(1);
  int opened = 0;
  const TPerspectiveForm::TPropertyDialog* before = TPerspectiveForm::PropertyDialogFor(row->ObjPVType);
  const TPerspectiveForm::TPropertyDialog kept = before != nullptr ? *before : TPerspectiveForm::TPropertyDialog{};
  TPerspectiveForm::RegisterPropertyDialog(row->ObjPVType, [&opened](QWidget*, TShdObject&) {
    ++opened;
    return int(mrCancel);
  });
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  ASSERT_EQ(ViewSelection().size(), 1u);
  const TAABB box = row->GetAABBAbsolute();
  const float y = box.Min.y - 5;
  const TVector3f a{box.Min.x, y, 0}, b{box.Min.x + 6, y, 0}, c{box.Min.x + 6, y - 4, 0};
  Form->RightPanel()->setCurrentIndex(1);
  TCategoryPanel* gcr = Form->ToolPanel(QStringLiteral("GCRCP"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(gcr->Header()));
  ASSERT_NO_FATAL_FAILURE(PressGCRBar(*Form, "GCRDrawPolyAction"));
  ASSERT_TRUE(Commands->DrawingInView());
  // The first point: the hint names the right click's end of a drawing, giving it up before its third point.
  ClickAt(*Form, a);
  const QPoint pb = ViewPixel(*Form, b);
  QMouseEvent move(QEvent::MouseMove, QPointF(pb), Form->View().mapToGlobal(QPointF(pb)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&Form->View(), &move);
  std::string hint;
  for (const TGLTooltipRow& r : Form->View().Tooltip().Rows()) hint += r.Title + ": " + r.Caption + "\n";
  EXPECT_NE(hint.find(T("TooltipCancelDrawing")), std::string::npos) << hint;
  ClickAt(*Form, b);
  ClickAt(*Form, c);
  QTest::mouseDClick(&Form->View(), Qt::LeftButton, {}, ViewPixel(*Form, c));
  QCoreApplication::processEvents();
  EXPECT_EQ(opened, 0) << "the row's dialog opened";
  EXPECT_FALSE(Commands->DrawingInView());
  ASSERT_FALSE(Working().GroundPoly.empty());
  EXPECT_EQ(Working().GroundPoly.back().size(), 3u) << "the polygon of the three points clicked, closed";
  // A click on the ground, away from every object and polygon, lets the selection go, with the ground tools open
  // as without them.
  for (const bool open : {true, false}) {
    if (!open) {
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(gcr->Header()));
    }
    ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
    ASSERT_EQ(ViewSelection().size(), 1u) << open;
    ClickAt(*Form, {box.Max.x + 30, box.Max.y + 30, 0});
    EXPECT_TRUE(ViewSelection().empty()) << "the ground tools " << (open ? "open" : "closed");
  }
  TPerspectiveForm::RegisterPropertyDialog(row->ObjPVType, kept);
}

// The object table opened modally over the editor (the program's own registration), on the demo's row and a box
// (an elementary object, of the kinds the table lists).
struct EditorWithObjectTable : EditorOnDemoSheds {
  void SetUp() override {
    RegisterShadingToolDialogs();
    EditorOnDemoSheds::SetUp();
  }
  void Furnish() override {
    auto box = std::make_unique<TShdElemObject>(&Scene);
    box->SetKind(oeParallelepipede);
    box->Comment = "Box";
    box->DOrigine = {10, 0, 0};
    box->ConstruitObjet3D();
    Scene.AddObject(std::move(box));
  }
  void TearDown() override {
    Form.reset();
    for (int k = 0; k < kEditorToolDialogCount; ++k) RegisterEditorToolDialog(tEditorToolDialog(k), {});
    SingleObjectPickerDialog() = {};
    ObjectsChoiceDialog() = {};
  }
};

// "insert objects" of a group's menu: the object table opens modally, the objects selected in the view chosen in
// it, the group's members and (for the partial-shadings group) every object but the PV fields not offered; what is
// chosen on OK joins the group in one undo step, Cancel changes nothing. A group with the row takes the box chosen
// in the view; the partial-shadings group, not offered the box, takes the row the user clicks.
TEST_F(EditorWithObjectTable, InsertObjectsChosenInTheObjectTable) {
  TShdObject* row = Working().ObjectsList.ShdObject(1);
  TShdObject* box = Working().ObjectsList.ShdObject(2);
  ASSERT_EQ(box->Comment, "Box");
  tarvik_testing::TMessageHook hook;
  Form->Action("EnablePartialShadingsAction")->trigger();
  ASSERT_TRUE(Working().UsesPartialShadingsFactor());
  Commands->Session().CreateGroup("Rows", {row});
  Commands->AfterCommand();
  QTreeView* groups = Form->GroupsTree();
  ASSERT_EQ(groups->model()->rowCount(), 2) << "the partial-shadings group, then Rows";
  ClickRow(Form->ObjectsTree(), ObjectRow(1, 0));
  ASSERT_EQ(ViewSelection(), std::vector<TShdObject*>{box});
  const struct {
    int Node;
    TShdObjectGroup* Group;
    std::vector<std::string> Offered;
    bool Click;  // the user clicks the first row of the table (else the view's choice is kept)
    std::set<TShdObject*> Before, After;
  } cases[] = {
      {1, Working().Groups.front().get(), {"Box"}, false, {row}, {row, box}},
      {0, Working().PartialGroup.get(), {row->Comment}, true, {}, {row}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Node);
    for (const bool ok : {false, true}) {
      std::vector<std::string> offered, chosen;
      int afterPick = 0;  // the history once the rows are picked (a new pick is a selection step of the view's)
      QTimer::singleShot(0, [&] {
        auto* dlg = dynamic_cast<TShdObjectSelectionForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([dlg] { return dlg->FormReady(); }, 5000));
        const std::vector<TObjSelRow> rows = dlg->ShownRows();
        for (const TObjSelRow& r : rows) offered.push_back(r.Obj->Comment);
        for (const QModelIndex& i : dlg->Tree()->selectionModel()->selectedRows())
          if (!i.parent().isValid() && size_t(i.row()) < rows.size())
            chosen.push_back(rows[size_t(i.row())].Obj->Comment);
        if (c.Click) {
          QTreeView* t = dlg->Tree();
          QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, 2)).center());
          // The row picked is selected in the 3D view too.
          EXPECT_EQ(ViewSelection(), std::vector<TShdObject*>{row});
        }
        afterPick = Form->History().StepCount();
        tarvik_testing::Press(*dlg, ok ? QStringLiteral("OKBtn") : QStringLiteral("CancelBtn"));
      });
      const int steps = Form->History().StepCount();
      std::unique_ptr<QMenu> menu = Commands->NodeMenu(*groups, groups->model()->index(c.Node, 0));
      ASSERT_NE(menu, nullptr);
      QAction* insert = MenuItem(*menu, "InsertObjectsMenuItem");
      ASSERT_NE(insert, nullptr);
      insert->trigger();
      EXPECT_EQ(offered, c.Offered);
      if (!c.Click) {
        EXPECT_EQ(chosen, std::vector<std::string>{"Box"}) << "the view's choice chosen";
      }
      const TShdObjArray members = c.Group->Objects();
      EXPECT_EQ(std::set<TShdObject*>(members.begin(), members.end()), ok ? c.After : c.Before);
      EXPECT_LE(steps, afterPick);
      EXPECT_EQ(Form->History().StepCount(), afterPick + (ok ? 1 : 0));
    }
  }
}

// A new group (from the groups tree's tool bar) is named, then its members chosen in the object table (the view's choice offered): on OK it holds
// them, on Cancel it is made empty; either way in one undo step.
TEST_F(EditorWithObjectTable, NewGroupTakesTheMembersChosenInTheTable) {
  TShdObject* box = Working().ObjectsList.ShdObject(2);
  ClickRow(Form->ObjectsTree(), ObjectRow(1, 0));
  ASSERT_EQ(ViewSelection(), std::vector<TShdObject*>{box});
  QString caption, prompt;
  Commands->AskText = [&](const QString& aCaption, const QString& aPrompt,
                          const QString&) -> std::optional<QString> {
    caption = aCaption;
    prompt = aPrompt;
    return QStringLiteral("Mine");
  };
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    QTimer::singleShot(0, [ok] {
      auto* dlg = dynamic_cast<TShdObjectSelectionForm*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      ASSERT_TRUE(QTest::qWaitFor([dlg] { return dlg->FormReady(); }, 5000));
      tarvik_testing::Press(*dlg, ok ? QStringLiteral("OKBtn") : QStringLiteral("CancelBtn"));
    });
    const int steps = Form->History().StepCount();
    // The command of the groups tree's own tool bar.
    auto* bar = Form->findChild<QToolBar*>(QStringLiteral("GroupsCPToolbar"));
    ASSERT_NE(bar, nullptr);
    auto* button = qobject_cast<QAbstractButton*>(bar->widgetForAction(Form->Action("NewGroupAction")));
    ASSERT_NE(button, nullptr);
    tarvik_testing::Press(button);
    EXPECT_EQ(caption, UiText("ToolsAddGroup", toCapital));
    EXPECT_EQ(prompt, UiText("ToolsSetGroupName", toCapital));
    ASSERT_FALSE(Working().Groups.empty());
    const TShdObjectGroup& made = *Working().Groups.back();
    EXPECT_EQ(made.Comment, "Mine");
    const TShdObjArray members = made.Objects();
    EXPECT_EQ(std::vector<TShdObject*>(members.begin(), members.end()),
              ok ? std::vector<TShdObject*>{box} : std::vector<TShdObject*>{});
    EXPECT_EQ(Form->History().StepCount(), steps + 1);
  }
}

// A building read from the library joins the scene in one undo step; the selection saved as a model is a
// collection of copies, titled for one object.
TEST_F(EditorOnDemoSheds, ReadBuildingAndSaveTheSelectionAsAModel) {
  Commands->ChooseObject = [](tObjPVType aKind, std::unique_ptr<TObjPV>& bRead) {
    EXPECT_EQ(aKind, pvShdBuilding);
    auto b = std::make_unique<TShdBuildingObject>();
    b->Comment = "Barn";
    bRead = std::move(b);
    return int(mrOk);
  };
  // The scene is framed again after the read.
  const TVector3f away{500, 500, 500};
  Form->View().View().Camera.Position = away;
  Form->Action("ReadBuildingAction")->trigger();
  const TVector3f framed = Form->View().View().Camera.Position;
  Form->ZoomOnScene();
  EXPECT_FLOAT_EQ(framed.x, Form->View().View().Camera.Position.x);
  EXPECT_FLOAT_EQ(framed.z, Form->View().View().Camera.Position.z);
  EXPECT_NE(framed.z, away.z);
  ASSERT_EQ(Working().ObjectsList.Count(), 2);
  TShdObject* barn = Working().ObjectsList.ShdObject(2);
  EXPECT_EQ(barn->Comment, "Barn");
  EXPECT_EQ(barn->NoObjCreated, Working().ObjectsList.ShdObject(1)->NoObjCreated + 1);
  ASSERT_EQ(ViewSelection().size(), 1u);
  QString title;
  std::string saved;
  int count = 0;
  Commands->SaveObject = [&](TObjPV& aObj, const QString& aTitle) {
    title = aTitle;
    saved = aObj.NomF;
    if (auto* c = dynamic_cast<TShdComposedObject*>(&aObj)) {
      count = c->ObjectsList.Count();
      EXPECT_NE(c->ObjectsList.ShdObject(1), barn);
      EXPECT_EQ(c->ObjectsList.ShdObject(1)->Comment, "Barn");
    }
    return int(mrOk);
  };
  Form->Action("ExportObjectsAction")->trigger();
  EXPECT_EQ(count, 1);
  EXPECT_EQ(title, UiText("SaveSelectedAsModel", toCapital));
  EXPECT_TRUE(QString::fromStdString(saved).endsWith(QStringLiteral(".SHO"))) << saved;
  Form->Action("UndoAction")->trigger();
  EXPECT_EQ(Working().ObjectsList.Count(), 1);
}

// A scene read in place of the edited one, after the user agreed to lose it, is rebuilt under the shared progress
// window (shown only when it lasts), closed at the end; the view goes back to the default one, as after a new
// scene.
TEST_F(EditorOnDemoSheds, ReadSceneRunsUnderTheProgressWindow) {
  tarvik_testing::TMessageHook hook;
  Form->Action("TopViewAction")->trigger();
  ASSERT_TRUE(IsTopView(Form->View().View().Camera));
  Commands->ChooseObject = [](tObjPVType aKind, std::unique_ptr<TObjPV>& bRead) {
    EXPECT_EQ(aKind, pvShading);
    auto s = std::make_unique<TShdScene>();
    s->Comment = "Farm";
    bRead = std::move(s);
    return int(mrOk);
  };
  ProgressGlobals() = TProgressGlobals{};
  Form->Action("ReadSceneAction")->trigger();
  EXPECT_EQ(Working().ObjectsList.Count(), 0);
  EXPECT_EQ(ProgressGlobals().Caption, T("ReadingAShadingScene"));
  EXPECT_EQ(ProgressGlobals().Title, T("ReadingScene") + " Farm");
  EXPECT_EQ(ProgressGlobals().Details, T("PleaseWait") + " ...");
  EXPECT_EQ(ProgressGlobals().Delay, 500);
  EXPECT_EQ(ProgressGlobals().StartFlags, 0);
  const TViewCamera read = Form->View().View().Camera;
  EXPECT_FALSE(IsTopView(read));
  Form->Action("TopViewAction")->trigger();
  Form->Action("NewSceneAction")->trigger();
  const TViewCamera fresh = Form->View().View().Camera;
  Form->Action("DefaultViewAction")->trigger();
  const TViewCamera& byDefault = Form->View().View().Camera;
  for (const TViewCamera* c : {&read, &fresh})
    for (const auto& [got, want] : {std::pair{c->Position, byDefault.Position}, std::pair{c->Target, byDefault.Target}}) {
      EXPECT_FLOAT_EQ(got.x, want.x);
      EXPECT_FLOAT_EQ(got.y, want.y);
      EXPECT_FLOAT_EQ(got.z, want.z);
    }
}

// Ground points of a CSV file: one ground object named after the file, its source the CSV one, one undo step.
TEST_F(EditorOnDemoSheds, GroundPointsImportedAsOneGround) {
  test::TTempFolder dir;
  const std::string path = dir.File("terrain.csv");
  test::WriteTextFile(path, "X;Y;Z\n0;0;0\n50;0;1\n50;50;2\n0;50;1\n25;25;3\n");
  Commands->AskOpenFile = [&path](const QString&, const QString&) { return QString::fromStdString(path); };
  tarvik_testing::TMessageHook hook;
  EXPECT_TRUE(RecordsSceneImport([&] { Form->Action("ImportCSVGroundAction")->trigger(); }, "CSVGround"));
  ASSERT_EQ(Working().ObjectsList.Count(), 2) << hook.Texts();
  auto* ground = dynamic_cast<TShdGroundObject*>(Working().ObjectsList.ShdObject(2));
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->Comment, "terrain.csv");
  EXPECT_EQ(ground->Source, tObjectSource::osGroundCSV);
  // The heading is a line the import could not take: it says so.
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_EQ(hook.LastText(), UiText("GroundImportLinesIgnored", toCapital) + QStringLiteral(" : 1")) << hook.Texts();
  EXPECT_EQ(hook.Messages().back().Caption, UiText("GroundImportResults", toCapital));
  Form->Action("UndoAction")->trigger();
  EXPECT_EQ(Working().ObjectsList.Count(), 1);
  // Every line taken: the import says it went well.
  test::WriteTextFile(path, "0;0;0\n50;0;1\n50;50;2\n0;50;1\n25;25;3\n");
  EXPECT_TRUE(RecordsSceneImport([&] { Form->Action("ImportCSVGroundAction")->trigger(); }, "CSVGround"));
  ASSERT_EQ(hook.Count(), 2) << hook.Texts();
  EXPECT_EQ(hook.LastText(), UiText("GroundImportSuccess"));
  EXPECT_EQ(hook.Messages().back().Caption, UiText("GroundImportResults", toCapital));
  // Files that make no ground: the box of each case, nothing added.
  struct Case {
    const char* text;
    QString message, caption;
    TMsgDlgType type;
  };
  const Case cases[] = {
      {"a;b;c\nhello\n", UiText("GroundImportWrongFormat"), UiText("GroundImportResults", toCapital), mtError},
      {"0;0;0\n1;0;0\n0;1;0\n", UiText("GroundImportNotEnoughPoints"), UiText("GroundImportErrors", toCapital),
       mtError},
      {"X;Y;Z\n0;0;0\n1;0;0\n0;1;0\n", UiText("GroundImportLinesIgnored", toCapital) + QStringLiteral(" : 1"),
       UiText("GroundImportErrors", toCapital), mtError},
      {"0;0;0\n1;1;0\n2;2;0\n3;3;1\n4;4;0\n", UiText("GroundImportTriangulationFailed"),
       UiText("H3DSimplifyWarningTitle", toCapital), mtWarning},
  };
  for (const Case& c : cases) {
    hook.Clear();
    test::WriteTextFile(path, c.text);
    Form->Action("ImportCSVGroundAction")->trigger();
    ASSERT_EQ(hook.Count(), 1) << c.text << hook.Texts();
    EXPECT_EQ(hook.LastText(), c.message) << c.text;
    EXPECT_EQ(hook.Messages().back().Caption, c.caption) << c.text;
    EXPECT_EQ(hook.Messages().back().Type, c.type) << c.text;
    EXPECT_EQ(Working().ObjectsList.Count(), 2) << c.text;
  }
}

// The demo's row of four sheds made trackers through the conversion dialog: four one-table trackers a pitch (5 m)
// apart in place of the row, in one undo step.
TEST_F(EditorOnDemoSheds, FixedTablesMadeTrackers) {
  struct TUnregister {
    ~TUnregister() { TPerspectiveForm::TrackerConversionDialog() = {}; }
  } unregister;
  // The field dialogs' registration (other tests of this program) sets the real dialog: none to start from here.
  TPerspectiveForm::TrackerConversionDialog() = {};
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  Form->UpdateUI();
  EXPECT_FALSE(Form->Action("TransformToTrackerAction")->isEnabled());
  int opened = 0;
  TPerspectiveForm::TrackerConversionDialog() = [&opened](QWidget*, TShdTrackerField& t, bool& bClosest) {
    ++opened;
    EXPECT_EQ(t.NTablesInArray, 1);
    bClosest = false;
    return int(mrOk);
  };
  Form->UpdateUI();
  ASSERT_TRUE(Form->Action("TransformToTrackerAction")->isEnabled());
  const int steps = Form->History().StepCount();
  Form->Action("TransformToTrackerAction")->trigger();
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(Working().ObjectsList.Count(), 4);
  std::vector<TPoint3D> at;
  for (int i = 1; i <= 4; ++i) {
    auto* t = dynamic_cast<TShdTrackerField*>(Working().ObjectsList.ShdObject(i));
    ASSERT_NE(t, nullptr) << i;
    EXPECT_EQ(t->NTablesInArray, 1);
    at.push_back(t->DOrigine);
  }
  for (int i = 1; i < 4; ++i) EXPECT_NEAR(std::hypot(at[i].X - at[i - 1].X, at[i].Y - at[i - 1].Y), 5.0, 1e-6);
  EXPECT_EQ(Form->History().StepCount(), steps + 1);
  Form->Action("UndoAction")->trigger();
  ASSERT_EQ(Working().ObjectsList.Count(), 1);
  EXPECT_NE(dynamic_cast<TShdShedField*>(Working().ObjectsList.ShdObject(1)), nullptr);
  EXPECT_EQ(dynamic_cast<TShdTrackerField*>(Working().ObjectsList.ShdObject(1)), nullptr);
}

// A sheds field made through its dialog ("Close the object"): back in the editor, Ctrl+Z takes the field away and
// Ctrl+Y brings it back, one step each, Redo disabled at the end of the history where a second Ctrl+Y changes
// nothing. (The window the dialog was opened from is the user's again once it closes.)
struct EditorWithFieldDialogs : EditorOnDemoSheds {
  void Furnish() override { RegisterFieldDialogs(); }
  void TearDown() override { TShedFieldForm::OnOpen() = {}; }
  // Create > Sheds field, closed by "Close the object": a second field in the scene; the events of the closing run.
  void CreateShedsThroughTheirDialog() {
    TShedFieldForm::OnOpen() = [](TShedFieldForm& d) {
      tarvik_testing::WhenShownReady(d, [&d] { tarvik_testing::Press(d, QStringLiteral("OKBtn")); });
    };
    Form->Action("CreateShedFieldAction")->trigger();
    ASSERT_EQ(Working().ObjectsList.Count(), 2);
    QCoreApplication::processEvents();
  }
};

TEST_F(EditorWithFieldDialogs, AFieldMadeInItsDialogIsOneUndoAndOneRedoFromTheKeys) {
  ASSERT_NO_FATAL_FAILURE(CreateShedsThroughTheirDialog());
  ASSERT_TRUE(Form->isActiveWindow());
  QTest::keyClick(&Form->View(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Working().ObjectsList.Count(), 1);
  EXPECT_TRUE(Form->Action("RedoAction")->isEnabled());
  QTest::keyClick(&Form->View(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Working().ObjectsList.Count(), 2);
  EXPECT_FALSE(Form->Action("RedoAction")->isEnabled());
  QTest::keyClick(&Form->View(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Working().ObjectsList.Count(), 2);
  QTest::keyClick(&Form->View(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Working().ObjectsList.Count(), 1);
  EXPECT_FALSE(Form->Action("UndoAction")->isEnabled());
}

// Back from the field's dialog with the scene changed: Escape gives up the house being drawn for the selection tool,
// keeps the selection and the editor open; Ctrl+Q (Cancel) asks whether to keep the changes: Cancel stays, No closes.
TEST_F(EditorWithFieldDialogs, EscapeTakesTheSelectionToolCtrlQAsksBeforeClosing) {
  ASSERT_NO_FATAL_FAILURE(CreateShedsThroughTheirDialog());
  const std::vector<TShdObject*> chosen = ViewSelection();
  ASSERT_EQ(chosen.size(), 1u);
  Form->Action("DrawHouseAction")->trigger();
  ASSERT_EQ(Form->SelectedTool(), tSelectedTool::stDrawShadingObject);
  QTest::keyClick(&Form->View(), Qt::Key_Escape);
  EXPECT_EQ(Form->SelectedTool(), tSelectedTool::stSelect);
  EXPECT_EQ(Commands->DrawTool()->GetObject(), nullptr);
  EXPECT_EQ(ViewSelection(), chosen);
  EXPECT_TRUE(Form->isVisible());
  std::vector<int> answers = {2, 7};  // Cancel, then No
  int asked = 0;
  Form->AskKeepModif = [&] { return answers[size_t(asked++)]; };
  QTest::keyClick(&Form->View(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(Form->isVisible());
  QTest::keyClick(&Form->View(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Form->result(), int(mrCancel));
}

// A kept tool dialog as the editor sees it, counting what the editor tells it.
struct TStubToolWindow : TEditorToolWindow {
  explicit TStubToolWindow(QWidget* aParent, int* bCleared) : Widget(aParent), Cleared(bCleared) {
    Widget.setWindowFlag(Qt::Tool);
  }
  QWidget& Window() override { return Widget; }
  void Refresh() override { ++Refreshed; }
  void Clear() override { ++*Cleared; }
  QWidget Widget;
  int* Cleared;
  int Refreshed = 0;
};

struct EditorToolDialogs : EditorOnDemoSheds {
  int Made = 0, Cleared = 0;
  void Register(tEditorToolDialog aKind) {
    RegisterEditorToolDialog(aKind, [this](TPerspectiveForm& f) {
      ++Made;
      return std::make_unique<TStubToolWindow>(&f, &Cleared);
    });
  }
  void TearDown() override {
    // The window frees its dialogs before the makers that count into this fixture go.
    Form.reset();
    for (int k = 0; k < kEditorToolDialogCount; ++k) RegisterEditorToolDialog(tEditorToolDialog(k), {});
  }
  TStubToolWindow* Orientations() {
    return static_cast<TStubToolWindow*>(Commands->ToolDialogs().Find(tEditorToolDialog::Orientations));
  }
};

// A Helios plant read into the scene: its tables are fields to put in orientations, so the orientations window
// comes up by itself; a file that brings nothing opens nothing.
TEST_F(EditorToolDialogs, AHeliosImportOfTablesOpensTheOrientations) {
  Register(tEditorToolDialog::Orientations);
  test::TTempFolder dir;
  struct Case {
    const char* content;
    bool shown;
  } const cases[] = {{"START\nEND\n", false},
                     {"START\nTABLE\n10\n4000,2000,0,0,0,0\n40\n0\nINSERT\n10\n0,40,0\n55\n0\n56\n20\nEND\n", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const std::string path = dir.File("plant.h2p");
    test::WriteTextFile(path, c.content);
    Commands->AskOpenFile = [&path](const QString&, const QString&) { return QString::fromStdString(path); };
    tarvik_testing::TMessageHook hook;
    Form->Action("ImportHelios3DAction")->trigger();
    EXPECT_EQ(Commands->ToolDialogs().Shown(tEditorToolDialog::Orientations), c.shown) << hook.Texts();
  }
}

// One of each kept dialog a window: made at the first opening, shown again as it was, hidden when another opens,
// let go of and freed before a new scene comes in. Unregistered, its action stays disabled.
TEST_F(EditorToolDialogs, KeptOneOfEachHiddenByAnotherAndFreedByANewScene) {
  QAction* orient = Form->Action("EditOrientationsAction");
  Form->UpdateUI();
  EXPECT_FALSE(orient->isEnabled());
  Register(tEditorToolDialog::Orientations);
  Register(tEditorToolDialog::PartialSystem);
  Form->UpdateUI();
  ASSERT_TRUE(orient->isEnabled());
  orient->trigger();
  ASSERT_NE(Orientations(), nullptr);
  EXPECT_TRUE(Commands->ToolDialogs().Shown(tEditorToolDialog::Orientations));
  TEditorToolWindow* partial = Commands->ToolDialogs().Open(tEditorToolDialog::PartialSystem);
  ASSERT_NE(partial, nullptr);
  EXPECT_FALSE(Commands->ToolDialogs().Shown(tEditorToolDialog::Orientations));
  orient->trigger();
  EXPECT_EQ(Made, 2);
  EXPECT_TRUE(Commands->ToolDialogs().Shown(tEditorToolDialog::Orientations));
  EXPECT_FALSE(Commands->ToolDialogs().Shown(tEditorToolDialog::PartialSystem));
  // A change of the scene's content refreshes the orientations shown.
  ClickRow(Form->ObjectsTree(), ObjectRow(0, 0));
  const int refreshed = Orientations()->Refreshed;
  Form->Action("CopyAction")->trigger();
  Form->Action("PasteAction")->trigger();
  EXPECT_GT(Orientations()->Refreshed, refreshed);

  tarvik_testing::TMessageHook hook;
  hook.AnswerNext(false);  // the new scene refused: the dialogs stay
  Form->Action("NewSceneAction")->trigger();
  EXPECT_NE(Orientations(), nullptr);
  hook.AnswerNext(true);
  Form->Action("NewSceneAction")->trigger();
  EXPECT_EQ(Cleared, 2);
  EXPECT_EQ(Orientations(), nullptr);
  EXPECT_EQ(Commands->ToolDialogs().Find(tEditorToolDialog::PartialSystem), nullptr);
}

// The grouped modification (Edit menu, Ctrl+G) opens the object selection's table on the objects selected; a
// group's and a zone's menus choose their objects first. Without the table the command stays disabled.
TEST_F(EditorToolDialogs, GroupedModificationOfTheSelectionOfAGroupOfAZone) {
  QAction* grouped = Form->Action("GroupedModifAction");
  Form->UpdateUI();
  EXPECT_FALSE(grouped->isEnabled());
  Register(tEditorToolDialog::ObjectSelection);
  Form->UpdateUI();
  ASSERT_TRUE(grouped->isEnabled());
  QTest::keyClick(Form.get(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(Made, 1);
  ASSERT_TRUE(Commands->ToolDialogs().Shown(tEditorToolDialog::ObjectSelection));
  Commands->ToolDialogs().Find(tEditorToolDialog::ObjectSelection)->Window().hide();
  TShdObject* rows = Working().ObjectsList.ShdObject(1);
  Commands->Session().CreateGroup("Rows", {rows});
  TShdZone& z = Working().AddZone(0);
  z.AddObject(rows->NoObjCreated);
  Commands->AfterCommand();
  QTreeView* tree = Form->GroupsTree();
  for (const auto& [row, item] : {std::pair{0, "GroupedModifGroupMenuItem"}, std::pair{1, "GroupedModifZoneMenuItem"}}) {
    Commands->Session().Select({});
    std::unique_ptr<QMenu> menu = Commands->NodeMenu(*tree, tree->model()->index(row, 0));
    ASSERT_NE(menu, nullptr) << item;
    ASSERT_NE(MenuItem(*menu, item), nullptr) << item;
    MenuItem(*menu, item)->trigger();
    EXPECT_EQ(ViewSelection(), std::vector<TShdObject*>{rows}) << item;
    ASSERT_TRUE(Commands->ToolDialogs().Shown(tEditorToolDialog::ObjectSelection)) << item;
    Commands->ToolDialogs().Find(tEditorToolDialog::ObjectSelection)->Window().hide();
  }
}

// While the orientations dialog shows, the object menu makes a new orientation of the selected fields or puts them
// into one of the scene's; the scene never holds more than eight, and a number it does not hold changes nothing.
TEST_F(EditorToolDialogs, OrientationsFromTheObjectMenu) {
  QTreeView* tree = Form->ObjectsTree();
  ClickRow(tree, ObjectRow(0, 0));
  auto* rows = dynamic_cast<TShdField*>(Working().ObjectsList.ShdObject(1));
  ASSERT_NE(rows, nullptr);
  std::unique_ptr<QMenu> menu = Commands->NodeMenu(*tree, ObjectRow(0, 0));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(MenuItem(*menu, "CreateOrientFromObjectsAction"), nullptr);  // only beside the orientations dialog

  Register(tEditorToolDialog::Orientations);
  Form->UpdateUI();
  Form->Action("EditOrientationsAction")->trigger();
  menu = Commands->NodeMenu(*tree, ObjectRow(0, 0));
  QAction* create = MenuItem(*menu, "CreateOrientFromObjectsAction");
  ASSERT_NE(create, nullptr);
  ASSERT_TRUE(create->isEnabled());
  const int refreshed = Orientations()->Refreshed;
  const int before = Working().NOrient_Shd;
  create->trigger();
  ASSERT_EQ(Working().NOrient_Shd, before + 1);
  EXPECT_EQ(rows->GetNoOrient(), before + 1);
  EXPECT_GT(Orientations()->Refreshed, refreshed);
  EXPECT_TRUE(Form->Modified());

  // The sub-menu lists the scene's orientations; orientation 1 takes the field back.
  menu = Commands->NodeMenu(*tree, ObjectRow(0, 0));
  QAction* addItem = nullptr;
  for (QAction* a : menu->actions())
    if (a->menu() != nullptr && a->menu()->objectName() == QLatin1String("AddObjectToOrientMenu")) addItem = a;
  ASSERT_NE(addItem, nullptr);
  ASSERT_EQ(int(addItem->menu()->actions().size()), Working().NOrient_Shd);
  EXPECT_EQ(addItem->menu()->actions().front()->text(), UiText("Orientation", toCapital) + QStringLiteral(" #1"));
  addItem->menu()->actions().front()->trigger();
  EXPECT_EQ(rows->GetNoOrient(), 1);
  EXPECT_FALSE(Commands->Session().AddToOrientation({rows}, Working().NOrient_Shd + 1));
  EXPECT_EQ(rows->GetNoOrient(), 1);

  // The group menu gives the fields of the group a new orientation of their own.
  Commands->Session().CreateGroup("Rows", {rows});
  Commands->AfterCommand();
  QTreeView* groups = Form->GroupsTree();
  ASSERT_EQ(groups->model()->rowCount(), 1);
  menu = Commands->NodeMenu(*groups, groups->model()->index(0, 0));
  QAction* fromGroup = MenuItem(*menu, "CreateOrientFromGroupsAction");
  ASSERT_NE(fromGroup, nullptr);
  const int orientations = Working().NOrient_Shd;
  fromGroup->trigger();
  EXPECT_EQ(rows->GetNoOrient(), orientations + 1);
  Commands->Session().AddToOrientation({rows}, 1);

  // Eight orientations: no ninth.
  Working().NOrient_Shd = kMaxSceneOrientations;
  menu = Commands->NodeMenu(*tree, ObjectRow(0, 0));
  EXPECT_FALSE(MenuItem(*menu, "CreateOrientFromObjectsAction")->isEnabled());
  EXPECT_EQ(Commands->Session().CreateOrientationFor({rows}), 0);
  EXPECT_EQ(Working().NOrient_Shd, kMaxSceneOrientations);
  EXPECT_EQ(rows->GetNoOrient(), 1);
}

// A tool bar moves left or right past its nearest shown neighbour: with the first bar hidden the second is the first
// shown one and cannot move left, and the third moving left takes the second's place, the hidden bar kept first.
TEST_F(EditorOnDemoSheds, ToolbarsMovePastTheNearestShownBar) {
  const auto box = [&](const char* aName) { return Form->findChild<QWidget*>(QLatin1String(aName)); };
  QWidget* history = box("HistoryToolbar");
  QWidget* selection = box("SelectionToolbar");
  QWidget* camera = box("CameraViewToolbar");
  ASSERT_TRUE(history && selection && camera);
  ASSERT_EQ(Form->ToolbarPlace(history), 0);
  ASSERT_EQ(Form->ToolbarPlace(selection), 1);
  ASSERT_EQ(Form->ToolbarPlace(camera), 2);
  const auto item = [](QMenu& aMenu, const char* aName) { return aMenu.findChild<QAction*>(QLatin1String(aName)); };
  item(*Form->ToolbarMenu(history), "Hide")->trigger();
  EXPECT_FALSE(item(*Form->ToolbarMenu(selection), "MoveLeft")->isEnabled());
  EXPECT_TRUE(item(*Form->ToolbarMenu(selection), "MoveRight")->isEnabled());
  item(*Form->ToolbarMenu(camera), "MoveLeft")->trigger();
  EXPECT_EQ(Form->ToolbarPlace(history), 0);
  EXPECT_EQ(Form->ToolbarPlace(camera), 1);
  EXPECT_EQ(Form->ToolbarPlace(selection), 2);
}

// The split between the objects tree and the groups tree is the user's: kept in the window's preferences when it
// closes, given back when it opens again.
TEST_F(EditorOnDemoSheds, TheTreesSplitComesBackWithTheWindow) {
  SetUIPrefsPath(QDir(tarvik_testing::UiTestFolder(QStringLiteral("editor_prefs"))).filePath(QStringLiteral("UIPrefs.ini")));
  struct TPrefsPathBack {
    ~TPrefsPathBack() { SetUIPrefsPath({}); }
  } back;
  // Shown again with the preferences in use, then the trees split by the user.
  Form->reject();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Form));
  auto* split = Form->findChild<QSplitter*>(QStringLiteral("ObjectsCPG"));
  ASSERT_NE(split, nullptr);
  const QList<int> before = split->sizes();
  ASSERT_EQ(before.size(), 2);
  const int total = before[0] + before[1];
  ASSERT_GT(total, 200);
  split->setSizes({total - 120, 120});
  const QList<int> chosen = split->sizes();
  ASSERT_NE(chosen, before);
  Form->reject();
  auto again = std::make_unique<TPerspectiveForm>(nullptr, QStringLiteral("GlobalShadingScene"));
  again->PrepareScene(Scene, PerspectiveOptionsAll);
  again->resize(1280, 720);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*again));
  const QList<int> shown = again->findChild<QSplitter*>(QStringLiteral("ObjectsCPG"))->sizes();
  ASSERT_EQ(shown.size(), 2);
  EXPECT_NEAR(shown[1], chosen[1], 2) << shown[0] << " / " << shown[1];
  again->reject();
}

}  // namespace
}  // namespace tarvik::ui
