// The rectangular field's dialog and its partition page as the user reaches them: from the 3D editor's create and
// properties commands (a scene outside a variant) and on a field of the demo variant's scene, whose array gives
// the modules. Sizes kept whole in modules are checked against figures worked out by hand.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "module_layout_test_fixture.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "shading/editing/scene_edit_session.h"
#include "shading/fields/rect_field.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/object_vertices_edit_tool.h"
#include "shading/view/view_helpers.h"
#include "ui/modulelayout/ml_demo_sheds.h"
#include "ui/framework/screen_cursors.h"
#include "ui/shading/editor/commands_editor.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/fields/fields_rules.h"
#include "ui/shading/fields/partition_page.h"
#include "ui/shading/fields/rect_field_form.h"
#include "ui/shading/fields/shed_field_form.h"
#include "ui_test_app.h"
#include "scene_text.h"
#include "user_actions.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Child;
using tarvik_testing::SceneText;
using tarvik_testing::WhenShownReady;

// A field of one rectangle of aLength x aHeight metres and the module "Test" of 1.0 m x 1.7 m (width x length).
std::unique_ptr<TShdRectField> RectOfModules(double aLength, double aHeight, tModuleOrient aOrient, double aSpacing) {
  auto p = std::make_unique<TShdRectField>();
  TShdRectField& f = *p;
  f.RAZNewObj();
  f.PVModSizeStr = "Test;1.000;1.700";
  f.ModuleOrient = aOrient;
  f.ModSpacingX = f.ModSpacingY = aSpacing;
  f.LongA = {aLength};
  f.LargA = {aHeight};
  return p;
}

// ---- Without a window ----

// The modules stay whole when their geometry changes, the rectangle takes their new size:
// 4 x 2 landscape modules with 2 cm gaps are 4 x 1.72 - 0.02 = 6.86 m by 2 x 1.02 - 0.02 = 2.02 m; in portrait
// 4 x 1.02 - 0.02 = 4.06 m by 2 x 1.72 - 0.02 = 3.42 m. Gaps from 0 to 0.1 m: 3 gaps more along, 1 across. A
// rectangle of 3.5 m taken by modules holds 2 of 1.7 m: 3.4 m.
TEST(RectFieldRules, SizesFollowWholeModules) {
  struct TCase {
    const char* What;
    double Length, Height;
    tModuleOrient OrientBefore, OrientAfter;
    double SpacingBefore, SpacingAfter;
    double WantLength, WantHeight;
    int NL, NH;
  };
  for (const TCase& c : {TCase{"to portrait", 6.86, 2.02, moLandScape, moPortrait, 0.02, 0.02, 4.06, 3.42, 4, 2},
                         TCase{"wider gaps", 6.8, 2.0, moLandScape, moLandScape, 0.0, 0.1, 7.1, 2.1, 4, 2},
                         TCase{"by modules", 3.5, 1.0, moLandScape, moLandScape, 0.0, 0.0, 3.4, 1.0, 2, 1},
                         TCase{"below one module", 0.5, 0.5, moLandScape, moLandScape, 0.0, 0.0, 1.7, 1.0, 1, 1}}) {
    SCOPED_TRACE(c.What);
    const std::unique_ptr<TShdRectField> p = RectOfModules(c.Length, c.Height, c.OrientBefore, c.SpacingBefore);
    TShdRectField& f = *p;
    const TModuleGeometry before = ModuleGeometryOf(f);
    f.ModuleOrient = c.OrientAfter;
    f.ModSpacingX = f.ModSpacingY = c.SpacingAfter;
    KeepRectModuleCounts(f, before);
    EXPECT_NEAR(f.LongA[0], c.WantLength, 1e-9);
    EXPECT_NEAR(f.LargA[0], c.WantHeight, 1e-9);
    EXPECT_EQ(f.NModInLength, c.NL);
    EXPECT_EQ(f.NModInHeight, c.NH);
  }
}

// Another module: the counts stay, the sizes are the new module's (4 x 2 of 1.7 x 1.0 become 4 x 2 of 2.0 x 1.0).
TEST(RectFieldRules, AnotherModuleKeepsTheCounts) {
  const std::unique_ptr<TShdRectField> p = RectOfModules(6.8, 2.0, moLandScape, 0.0);
  TShdRectField& f = *p;
  const TModuleGeometry before = ModuleGeometryOf(f);
  f.PVModSizeStr = "Other;1.000;2.000";
  KeepRectModuleCounts(f, before);
  EXPECT_NEAR(f.LongA[0], 8.0, 1e-9);
  EXPECT_NEAR(f.LargA[0], 2.0, 1e-9);
}

// Closing gives back a size 2 cm short of the reference (within 1 cm), nothing else, and only for as many
// rectangles.
TEST(RectFieldRules, GapTrimmedSizesComeBack) {
  TShdRectField ref;
  ref.SetRectangles(2);
  ref.LongA = {10.0, 6.0};
  ref.LargA = {5.0, 3.0};
  TShdRectField f;
  f.SetRectangles(2);
  f.LongA = {9.98, 5.95};
  f.LargA = {4.975, 2.5};
  RestoreGapTrimmedSizes(f, ref);
  EXPECT_DOUBLE_EQ(f.LongA[0], 10.0);
  EXPECT_DOUBLE_EQ(f.LongA[1], 5.95);
  EXPECT_DOUBLE_EQ(f.LargA[0], 5.0);
  EXPECT_DOUBLE_EQ(f.LargA[1], 2.5);
  f.SetRectangles(1);
  f.LongA[0] = 9.98;
  RestoreGapTrimmedSizes(f, ref);
  EXPECT_DOUBLE_EQ(f.LongA[0], 9.98);
}

// Counts of string rectangles: a fraction shows with 2 decimals only between 0.03 and 0.97; no number is 1.
TEST(RectFieldRules, PartitionCountsAsShown) {
  for (const auto& [n, dec] : {std::pair{2.5, 2}, std::pair{2.02, 0}, std::pair{2.98, 0}, std::pair{3.0, 0},
                               std::pair{2.04, 2}, std::pair{2.96, 2}})
    EXPECT_EQ(PartitionCountDecimals(n), dec) << n;
  EXPECT_EQ(PartitionCount(std::numeric_limits<double>::quiet_NaN()), 1.0);
  EXPECT_EQ(PartitionCount(2.5), 2.5);
}

// ---- From the editor, a scene outside a variant ----

struct RectDialogFromEditor : ::testing::Test {
  TShdScene Scene;
  std::unique_ptr<TPerspectiveForm> Form;
  TEditorCommands* Commands = nullptr;

  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    RegisterFieldDialogs();
    BuildDemoShedsScene(Scene);
    TPerspectiveForm::CameraTransitionMs() = 0;
    Form = std::make_unique<TPerspectiveForm>(nullptr, QStringLiteral("GlobalShadingScene"));
    Form->PrepareScene(Scene, PerspectiveOptionsAll);
    Form->resize(1280, 720);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Form));
    Commands = TEditorCommands::Of(*Form);
    ASSERT_NE(Commands, nullptr);
  }
  void TearDown() override { TRectFieldForm::OnOpen() = {}; }
  TShdScene& Working() { return *Form->WorkingScene(); }
  TShdRectField* LastRect() { return dynamic_cast<TShdRectField*>(Working().ObjectsList.ShdObject(Working().ObjectsList.Count())); }
  // The next dialog runs aAct, which must close it; whether it was shown.
  void OnNextDialog(bool& bShown, std::function<void(TRectFieldForm&)> aAct) {
    TRectFieldForm::OnOpen() = [&bShown, aAct](TRectFieldForm& d) {
      WhenShownReady(d, [&bShown, &d, aAct] {
        bShown = true;
        aAct(d);
      });
    };
  }
  void Create(std::function<void(TRectFieldForm&)> aAct) {
    bool shown = false;
    OnNextDialog(shown, std::move(aAct));
    ASSERT_TRUE(Form->Action("CreateRectFieldAction")->isEnabled());
    Form->Action("CreateRectFieldAction")->trigger();
    EXPECT_TRUE(shown);
  }
  void Edit(TShdObject* aObject, std::function<void(TRectFieldForm&)> aAct) {
    bool shown = false;
    OnNextDialog(shown, std::move(aAct));
    Commands->Session().Select({aObject});
    Form->UpdateUI();
    ASSERT_TRUE(Form->Action("EditObjectAction")->isEnabled());
    Form->Action("EditObjectAction")->trigger();
    EXPECT_TRUE(shown);
  }
};

// Rectangles added and removed: the selected one stays within the count, a new one is its predecessor's size one
// metre further along and beyond it, and one dropped comes back as it was. Without a module size in the scene the
// rectangles are sized by hand only.
TEST_F(RectDialogFromEditor, RectanglesAddedRemovedAndBack) {
  Create([](TRectFieldForm& d) {
    EXPECT_EQ(d.HelpScreen(), kFieldHelpTopic);
    EXPECT_EQ(d.RightPanel()->currentIndex(), 0);
    EXPECT_FALSE(Child<QRadioButton>(d, "ByModulesRadioB")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(d, "NHModulesEdit")->isEnabled());
    EXPECT_EQ(Child<QLabel>(d, "RefModuleVLabel")->text(), UiText("NoPVModuleDefined"));
    tarvik_testing::Type(Child<QLineEdit>(d, "CommentEdit"), QStringLiteral("Roof"));
    // 10 x 5 m at the origin: the second rectangle at (1, 6).
    tarvik_testing::Press(Child<QToolButton>(d, "NbRectanglesUpDownUp"));
    ASSERT_EQ(d.Working().NTablesInArray, 2);
    EXPECT_DOUBLE_EQ(d.Working().LongA[1], 10.0);
    EXPECT_DOUBLE_EQ(d.Working().XOrig[1], 1.0);
    EXPECT_DOUBLE_EQ(d.Working().YOrig[1], 6.0);
    tarvik_testing::Type(Child<QLineEdit>(d, "NbRectanglesEdit"), QStringLiteral("3"));
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "SizesScroll"));
    auto* sel = Child<QComboBox>(d, "SelRectSizesComboB");
    ASSERT_EQ(sel->count(), 3);
    tarvik_testing::Choose(sel, 2);
    EXPECT_EQ(d.Working().NoRectEdited, 3);
    tarvik_testing::Type(Child<QLineEdit>(d, "SensitiveLengthEdit"), QStringLiteral("7"));
    tarvik_testing::Type(Child<QLineEdit>(d, "YOrigEdit"), QStringLiteral("20"));
    EXPECT_DOUBLE_EQ(d.Working().LongA[2], 7.0);
    EXPECT_EQ(Child<QLabel>(d, "ThisRectArea2VLabel")->text().left(5), QStringLiteral("35.00"));
    // 50 + 50 + 35 m2, to four significant digits.
    EXPECT_EQ(Child<QLabel>(d, "TotalFieldArea2VLabel")->text().section(QLatin1Char(' '), 0, 0), QStringLiteral("135.0"));
    d.RightPanel()->setCurrentIndex(0);
    tarvik_testing::Type(Child<QLineEdit>(d, "NbRectanglesEdit"), QStringLiteral("2"));
    EXPECT_EQ(d.Working().NoRectEdited, 2);
    EXPECT_EQ(Child<QComboBox>(d, "SelectedRectComboB")->count(), 2);
    tarvik_testing::Type(Child<QLineEdit>(d, "NbRectanglesEdit"), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(d.Working().LongA[2], 7.0);
    EXPECT_DOUBLE_EQ(d.Working().YOrig[2], 20.0);
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  TShdRectField* f = LastRect();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->IsNewObj());
  EXPECT_EQ(f->Comment, "Roof");
  EXPECT_EQ(f->NTablesInArray, 3);
  EXPECT_DOUBLE_EQ(f->LongA[2], 7.0);
}

// A value typed while the view shows a handle's cursor (a drag under way) refreshes the dialog: the cursor stays
// under the handle; another tool's cursor gives way to the selected tool's.
TEST_F(RectDialogFromEditor, HandleCursorStaysThroughARefresh) {
  Create([](TRectFieldForm& d) {
    const struct {
      int Cursor;
      const char* Tilt;
      bool Kept;
    } kCases[] = {{crMove, "15", true}, {crCrossPolyPlus, "20", true}, {crCrossRect, "25", false}};
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.Cursor);
      ASSERT_TRUE(ScreenCursorLoaded(c.Cursor));
      d.View().setCursor(ScreenCursor(c.Cursor));
      tarvik_testing::Type(Child<QLineEdit>(d, "TiltEdit"), QString::fromLatin1(c.Tilt));
      EXPECT_NEAR(d.Working().DInclin, std::atof(c.Tilt) * 0.01745329, 1e-9);
      EXPECT_EQ(d.View().cursor() == ScreenCursor(c.Cursor), c.Kept);
    }
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
}

// Zoomed far out (the rectangle under a third of the view), the user types the third rectangle's size: the view
// frames that rectangle, which then spans nearly half of the view one way, within the frame's margins.
TEST_F(RectDialogFromEditor, SizeTypedFramesItsRectangle) {
  Create([](TRectFieldForm& d) {
    tarvik_testing::Type(Child<QLineEdit>(d, "NbRectanglesEdit"), QStringLiteral("3"));
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "SizesScroll"));
    tarvik_testing::Choose(Child<QComboBox>(d, "SelRectSizesComboB"), 2);
    const auto span = [&d] {
      const TViewCamera& c = d.View().View().Camera;
      const TVertexArray v = d.Working().Faces()[2]->GetVerticesAbsolute();
      double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
      for (const TVector3f& p : v) {
        const TVector3f s = c.WorldToScreen(p);
        x0 = std::min(x0, double(s.x)), x1 = std::max(x1, double(s.x));
        y0 = std::min(y0, double(s.y)), y1 = std::max(y1, double(s.y));
      }
      return std::max((x1 - x0) / c.Width, (y1 - y0) / c.Height);
    };
    // Zoomed out until it is small, whatever size the view was given.
    for (int i = 0; i < 30 && span() >= 0.3; ++i) d.Action("ZoomOutAction")->trigger();
    ASSERT_LT(span(), 0.3);
    tarvik_testing::Type(Child<QLineEdit>(d, "SensitiveLengthEdit"), QStringLiteral("6"));
    EXPECT_GT(span(), 0.4);
    EXPECT_LT(span(), 1.01);
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
}

// The rectangle's corner opposite its origin, dragged 1 m further along its first edge in the view, makes it 1 m
// longer, its height and origin kept: one step of the dialog's history, which OK keeps.
TEST_F(RectDialogFromEditor, CornerDraggedInTheViewLengthensTheRectangle) {
  double length = 0.0, height = 0.0;
  Create([&length, &height](TRectFieldForm& d) {
    TGLObjectVerticesEditTool* tool = d.HandleTool();
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->Handles().size(), 2u);
    length = d.Working().LongA[0];
    height = d.Working().LargA[0];
    const double x0 = d.Working().XOrig[0];
    const TVertexHandle& corner = tool->Handles()[1];
    const TVertexArray face = d.Working().Faces()[0]->GetVerticesAbsolute();
    ASSERT_GE(face.size(), 2u);
    const TVector3f e{face[1].x - face[0].x, face[1].y - face[0].y, face[1].z - face[0].z};
    const double n = std::sqrt(double(e.x) * e.x + double(e.y) * e.y + double(e.z) * e.z);
    ASSERT_NEAR(n, length, 0.01);
    const TVector3f at = tool->HandlePoint(corner);
    const TVector3f to{float(at.x + e.x / n), float(at.y + e.y / n), float(at.z + e.z / n)};
    const auto pixel = [&d](TVector3f aAt) {
      const TViewCamera& c = d.View().View().Camera;
      const TVector3f p = c.WorldToScreen(aAt);
      return QPoint(int(std::lround(p.x)), int(std::lround(c.Height - p.y)));
    };
    const auto move = [&d](QPoint aAt, Qt::MouseButtons aButtons) {
      QMouseEvent ev(QEvent::MouseMove, QPointF(aAt), d.View().mapToGlobal(QPointF(aAt)), Qt::NoButton, aButtons,
                     Qt::NoModifier);
      QApplication::sendEvent(&d.View(), &ev);
    };
    const int steps = d.History().StepCount();
    move(pixel(at), Qt::NoButton);
    QTest::mousePress(&d.View(), Qt::LeftButton, {}, pixel(at));
    move(pixel(to), Qt::LeftButton);
    QTest::mouseRelease(&d.View(), Qt::LeftButton, {}, pixel(to));
    EXPECT_NEAR(d.Working().LongA[0], length + 1.0, 0.05);
    EXPECT_NEAR(d.Working().LargA[0], height, 0.05);
    EXPECT_NEAR(d.Working().XOrig[0], x0, 1e-6);
    EXPECT_EQ(d.History().StepCount(), steps + 1);
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  ASSERT_NE(LastRect(), nullptr);
  EXPECT_NEAR(LastRect()->LongA[0], length + 1.0, 0.05);
}

// Cancel after a change asks whether to keep it: Cancel stays, No drops it (the scene's text as it was), Yes keeps
// it as OK would; without a change nothing is asked.
TEST_F(RectDialogFromEditor, CancelAsksAndNoLeavesTheSceneText) {
  // A new field is written by OK even unchanged, and stops being new.
  Create([](TRectFieldForm& d) { tarvik_testing::Press(d, QStringLiteral("OKBtn")); });
  TShdRectField* f = LastRect();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->IsNewObj());
  const std::string before = SceneText(Working());
  tarvik_testing::TMessageHook hook;
  Edit(f, [&hook](TRectFieldForm& d) {
    tarvik_testing::Type(Child<QLineEdit>(d, "TiltEdit"), QStringLiteral("12"));
    hook.CancelNext();
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
    EXPECT_TRUE(d.isVisible());
    hook.AnswerNext(false);
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  ASSERT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(SceneText(Working()), before);
  Edit(f, [](TRectFieldForm& d) { tarvik_testing::Press(d, QStringLiteral("CancelBtn")); });
  EXPECT_EQ(hook.Messages().size(), 2u);
  Edit(f, [&hook](TRectFieldForm& d) {
    tarvik_testing::Type(Child<QLineEdit>(d, "TiltEdit"), QStringLiteral("12"));
    hook.AnswerNext(true);
    d.close();
  });
  EXPECT_NEAR(f->DInclin, 12.0 * 0.01745329, 1e-9);
}

// Each change is a step of the dialog's own history: Undo goes back step by step to the field as it opened, Redo
// forward again; OK keeps what the history left.
TEST_F(RectDialogFromEditor, UndoAndRedoInsideTheDialog) {
  Create([](TRectFieldForm& d) { tarvik_testing::Press(d, QStringLiteral("OKBtn")); });
  TShdRectField* f = LastRect();
  ASSERT_NE(f, nullptr);
  const double opened = f->DInclin;
  Edit(f, [opened](TRectFieldForm& d) {
    QAction* undo = d.Action("UndoAction");
    QAction* redo = d.Action("RedoAction");
    d.UpdateUI();
    EXPECT_FALSE(undo->isEnabled());
    auto* tilt = Child<QLineEdit>(d, "TiltEdit");
    tarvik_testing::Type(tilt, QStringLiteral("12"));
    tarvik_testing::Press(Child<QToolButton>(d, "NbRectanglesUpDownUp"));
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(d.Working().NTablesInArray, 1);
    EXPECT_EQ(tilt->text(), QStringLiteral("12.0"));
    undo->trigger();
    EXPECT_DOUBLE_EQ(d.Working().DInclin, opened);
    EXPECT_FALSE(undo->isEnabled());
    ASSERT_TRUE(redo->isEnabled());
    redo->trigger();
    EXPECT_EQ(tilt->text(), QStringLiteral("12.0"));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EXPECT_NEAR(f->DInclin, 12.0 * 0.01745329, 1e-9);
  EXPECT_EQ(f->NTablesInArray, 1);
}

// The partition page: a 10 m x 4 m field cut 2 in height and 5 in length makes rectangles of 2 m x 2 m; a height
// of 1.6 m is 2.5 rectangles, shown with decimals. "Apply" to all fields gives the others the partition, each
// within its own first table; a choice shows the advice until "Apply"; cancelling all partitions unticks the box.
TEST_F(RectDialogFromEditor, PartitionAppliedToTheScene) {
  Create([](TRectFieldForm& d) { tarvik_testing::Press(d, QStringLiteral("OKBtn")); });
  Create([](TRectFieldForm& d) {
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "SizesScroll"));
    tarvik_testing::Type(Child<QLineEdit>(d, "SensitiveLengthEdit"), QStringLiteral("1.5"));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  TShdRectField* small = LastRect();
  auto* rows = dynamic_cast<TShdField*>(Working().ObjectsList.ShdObject(1));
  ASSERT_TRUE(small != nullptr && rows != nullptr);
  TShdRectField* f = dynamic_cast<TShdRectField*>(Working().ObjectsList.ShdObject(Working().ObjectsList.Count() - 1));
  ASSERT_NE(f, nullptr);
  Edit(f, [](TRectFieldForm& d) {
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "SizesScroll"));
    tarvik_testing::Type(Child<QLineEdit>(d, "SensitiveHeightEdit"), QStringLiteral("4"));
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "PartitionScroll"));
    EXPECT_EQ(d.Working().DefModules, foLinear);
    // Until a partition is defined its counts cannot be set; the whole rectangle is one string.
    EXPECT_FALSE(Child<QLineEdit>(d, "NBRectYEdit")->isEnabled());
    EXPECT_DOUBLE_EQ(d.Working().DXStrMod, 10.0);
    tarvik_testing::Press(Child<QCheckBox>(d, "PartDefineCheckB"));
    EXPECT_EQ(d.Working().DefModules, foModules);
    ASSERT_TRUE(Child<QLineEdit>(d, "NBRectYEdit")->isEnabled());
    tarvik_testing::Type(Child<QLineEdit>(d, "NBRectYEdit"), QStringLiteral("2"));
    tarvik_testing::Type(Child<QLineEdit>(d, "NBRectXEdit"), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(d.Working().DYStrMod, 2.0);
    EXPECT_DOUBLE_EQ(d.Working().DXStrMod, 2.0);
    EXPECT_EQ(Child<QLineEdit>(d, "StringLengthEdit")->text(), QStringLiteral("2.00"));
    tarvik_testing::Type(Child<QLineEdit>(d, "StringHeightEdit"), QStringLiteral("1.6"));
    EXPECT_EQ(Child<QLineEdit>(d, "NBRectYEdit")->text(), QStringLiteral("2.50"));
    tarvik_testing::Type(Child<QLineEdit>(d, "StringHeightEdit"), QStringLiteral("2"));
    EXPECT_EQ(Child<QLineEdit>(d, "NBRectYEdit")->text(), QStringLiteral("2"));
    // With one field selected the selection is no choice.
    EXPECT_FALSE(Child<QRadioButton>(d, "PartSelTablesRadioB")->isEnabled());
    auto* advice = Child<QLabel>(d, "PartAdviceLabel");
    tarvik_testing::Press(Child<QRadioButton>(d, "PartAllTablesRadioB"));
    EXPECT_EQ(advice->text(), UiText("PressApplyButtonForExecution"));
    tarvik_testing::Press(Child<QPushButton>(d, "PartApplyBtn"));
    EXPECT_TRUE(advice->text().isEmpty());
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  for (TShdField* g : {static_cast<TShdField*>(small), rows}) {
    EXPECT_EQ(g->DefModules, foModules) << g->Comment;
    EXPECT_DOUBLE_EQ(g->DXStrMod, std::min(2.0, g->GetSensitiveLength(1))) << g->Comment;
    EXPECT_DOUBLE_EQ(g->DYStrMod, std::min(2.0, g->GetSensitiveHeight(1))) << g->Comment;
  }
  EXPECT_DOUBLE_EQ(small->DXStrMod, 1.5);
  EXPECT_EQ(f->DefModules, foModules);
  EXPECT_DOUBLE_EQ(f->DYStrMod, 2.0);
  Edit(f, [](TRectFieldForm& d) {
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "PartitionScroll"));
    EXPECT_TRUE(Child<QCheckBox>(d, "PartDefineCheckB")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(d, "PartAllTablesCheckB")->isChecked());
    tarvik_testing::Press(Child<QRadioButton>(d, "PartCancelRadioB"));
    tarvik_testing::Press(Child<QPushButton>(d, "PartApplyBtn"));
    EXPECT_FALSE(Child<QCheckBox>(d, "PartDefineCheckB")->isChecked());
    EXPECT_FALSE(Child<QLineEdit>(d, "NBRectYEdit")->isEnabled());
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EXPECT_EQ(f->DefModules, foLinear);
  EXPECT_EQ(small->DefModules, foLinear);
}

// ---- On the demo variant's scene, with the array's modules ----

class RectDialogWithModules : public TMLDemoFixture {
 protected:
  RectDialogWithModules() : TMLDemoFixture(QStringLiteral("rect_field")) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TMLDemoFixture::SetUp());
    TPerspectiveForm::CameraTransitionMs() = 0;
    ASSERT_TRUE(PutDemoShedsLayout(*Variant));
    Scene = dynamic_cast<TShdScene*>(Variant->ShdScene.get());
    ASSERT_NE(Scene, nullptr);
  }
  void TearDown() override {
    TRectFieldForm::OnOpen() = {};
    TMLDemoFixture::TearDown();
  }
  int Run(TShdRectField& bField, std::function<void(TRectFieldForm&)> aAct) {
    bool shown = false;
    TRectFieldForm::OnOpen() = [&shown, aAct](TRectFieldForm& d) {
      WhenShownReady(d, [&shown, &d, aAct] {
        shown = true;
        aAct(d);
      });
    };
    TRectFieldForm dlg(Window.get(), bField);
    const int r = dlg.Execute();
    EXPECT_TRUE(shown);
    return r;
  }
  TShdScene* Scene = nullptr;
};

// A new field takes 4 x 2 landscape modules of the array. Portrait keeps 4 x 2 in every rectangle and swaps what
// lies along; a rectangle typed by size and taken back by modules holds the modules that fit.
TEST_F(RectDialogWithModules, ModulesKeptWholeAcrossOrientation) {
  TShdRectField field(Scene);
  const int r = Run(field, [](TRectFieldForm& d) {
    TShdRectField& w = d.Working();
    ASSERT_TRUE(Child<QRadioButton>(d, "ByModulesRadioB")->isEnabled());
    ASSERT_TRUE(w.IsDefByModules());
    const double width = QString::fromStdString(NthField(w.PVModSizeStr, 2, ';')).toDouble();
    const double length = QString::fromStdString(NthField(w.PVModSizeStr, 3, ';')).toDouble();
    ASSERT_GT(width, 0.0);
    const double s = w.ModSpacingX, t = w.ModSpacingY;
    EXPECT_EQ(w.NModInLength, 4);
    EXPECT_EQ(w.NModInHeight, 2);
    EXPECT_NEAR(w.LongA[0], 4 * (length + s) - s, 1e-6);
    EXPECT_NEAR(w.LargA[0], 2 * (width + t) - t, 1e-6);
    // A second rectangle of the same modules: the one not selected keeps its counts too.
    tarvik_testing::Press(Child<QToolButton>(d, "NbRectanglesUpDownUp"));
    ASSERT_EQ(w.NTablesInArray, 2);
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "SizesScroll"));
    tarvik_testing::Choose(Child<QComboBox>(d, "ModuleOrientComboB"), 1);
    EXPECT_EQ(w.ModuleOrient, moPortrait);
    EXPECT_EQ(w.NModInLength, 4);
    EXPECT_EQ(w.NModInHeight, 2);
    for (size_t i : {size_t{0}, size_t{1}}) {
      EXPECT_NEAR(w.LongA[i], 4 * (width + s) - s, 1e-6) << i;
      EXPECT_NEAR(w.LargA[i], 2 * (length + t) - t, 1e-6) << i;
    }
    EXPECT_EQ(Child<QLabel>(d, "NModFieldVLabel")->text(), QStringLiteral("16"));
    // By size: 3.5 modules' worth along, then by modules again: 3 whole ones.
    tarvik_testing::Press(Child<QRadioButton>(d, "SensitiveAreaRadioB"));
    ASSERT_FALSE(w.IsDefByModules());
    tarvik_testing::Type(Child<QLineEdit>(d, "SensitiveLengthEdit"),
                         QString::number(3.5 * (width + s), 'f', 2));
    EXPECT_EQ(Child<QLineEdit>(d, "NHModulesEdit")->text(), QStringLiteral("3"));
    tarvik_testing::Press(Child<QRadioButton>(d, "ByModulesRadioB"));
    EXPECT_NEAR(w.LongA[0], 3 * (width + s) - s, 1e-6);
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EXPECT_EQ(r, mrOk);
  EXPECT_FALSE(field.IsNewObj());
  EXPECT_EQ(field.ModuleOrient, moPortrait);
  EXPECT_EQ(field.NModInField(), 6 + 8);
}

// Two models of one size in the variant: a second sub-array of the same module renamed. The field's module is the
// model its text names, at opening and when the user chooses the other entry.
TEST_F(RectDialogWithModules, TwoModelsOfOneSizeAreToldApartByTheirNames) {
  TMainArray* array = Variant->GetMainArray();
  ASSERT_NE(array, nullptr);
  ASSERT_GE(array->NSubArrays(), 1);
  TSubArray* first = array->SubArray(1);
  ASSERT_TRUE(first->PVModule && first->PVModule->Commercial);
  auto twin = std::make_unique<TSubArray>(array);
  twin->CopyInst(*first);
  twin->PVModule->Commercial->Model = first->PVModule->Commercial->Model + " twin";
  TSubArray* second = twin.get();
  array->AddSubArray(std::move(twin));
  const std::string textA = first->GetPVModSizeStr(), textB = second->GetPVModSizeStr();
  ASSERT_NE(textA, textB);
  ASSERT_EQ(NthField(textA, 2, ';'), NthField(textB, 2, ';'));
  ASSERT_EQ(NthField(textA, 3, ';'), NthField(textB, 3, ';'));
  struct TCase {
    const std::string& Text;
    const TSubArray* Opened;  // the module the dialog finds for the field's text
    int Chosen;               // the entry the user then picks
    const TSubArray* Taken;
  };
  const TCase cases[] = {{textB, second, 0, first}, {textA, first, 1, second}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TShdRectField field(Scene);
    field.PVModSizeStr = c.Text;
    const int r = Run(field, [&c](TRectFieldForm& d) {
      TShdRectField& w = d.Working();
      d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "SizesScroll"));
      auto* box = Child<QComboBox>(d, "RefModuleCBox");
      ASSERT_TRUE(box->isVisibleTo(&d));
      ASSERT_EQ(box->count(), 2);
      EXPECT_EQ(w.PVModuleF, c.Opened->PVModule.get());
      EXPECT_EQ(box->currentText().toStdString(), c.Opened->PVModule->Commercial->Model);
      tarvik_testing::Choose(box, c.Chosen);
      EXPECT_EQ(w.PVModSizeStr, c.Taken->GetPVModSizeStr());
      EXPECT_EQ(w.PVModuleF, c.Taken->PVModule.get());
      tarvik_testing::Press(d, QStringLiteral("OKBtn"));
    });
    EXPECT_EQ(r, mrOk);
    EXPECT_EQ(field.PVModSizeStr, c.Taken->GetPVModSizeStr());
  }
}

// A rectangle of 4 x 2 landscape modules (2.008 m x 1.002 m, 2 cm gaps: 4 x 2.028 - 0.02 = 8.092 m by
// 2 x 1.022 - 0.02 = 2.024 m) cut in two along its length and one across: string rectangles of 4.046 m x
// 2.024 m, 8.19 m2 over modules of 2.012 m2, about 4 modules each.
TEST_F(RectDialogWithModules, PartitionSaysTheModulesPerRectangle) {
  TShdRectField field(Scene);
  tarvik_testing::TMessageHook hook;
  hook.AnswerNext(false);
  Run(field, [](TRectFieldForm& d) {
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "SizesScroll"));
    tarvik_testing::Type(Child<QLineEdit>(d, "ModulesHSpacingEdit"), QStringLiteral("0.02"));
    tarvik_testing::Type(Child<QLineEdit>(d, "ModulesVSpacingEdit"), QStringLiteral("0.02"));
    ASSERT_EQ(d.Working().NModInLength, 4);
    ASSERT_EQ(d.Working().NModInHeight, 2);
    ASSERT_NEAR(d.Working().LongA[0], 8.092, 1e-9);
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "PartitionScroll"));
    tarvik_testing::Press(Child<QCheckBox>(d, "PartDefineCheckB"));
    tarvik_testing::Type(Child<QLineEdit>(d, "NBRectXEdit"), QStringLiteral("2"));
    tarvik_testing::Type(Child<QLineEdit>(d, "NBRectYEdit"), QStringLiteral("1"));
    EXPECT_NEAR(d.Working().DXStrMod, 4.046, 1e-9);
    EXPECT_NEAR(d.Working().DYStrMod, 2.024, 1e-9);
    EXPECT_EQ(Child<QLabel>(d, "NbModulesInRectLabel")->text(),
              UiText("IeAbout") + QStringLiteral(" 4 ") + UiText("ModulesPerRectangle"));
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
}

}  // namespace
}  // namespace tarvik::ui
