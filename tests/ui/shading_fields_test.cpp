// The sheds field's dialog as the user reaches it: from the 3D editor's properties command on the demo's sheds,
// and from the dashboard through the near shadings dialog and the editor down to the file written. What it shows
// (ground cover ratio, real tilt on a sloping base line, the modules that fit) is checked against figures worked
// out by hand; Cancel leaves the scene's text as it was.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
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

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "module_layout_test_fixture.h"
#include "shading/editing/scene_edit_session.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/object_vertices_edit_tool.h"
#include "shading/view/view_helpers.h"
#include "site/orient_params.h"
#include "ui/framework/screen_cursors.h"
#include "ui/modulelayout/ml_demo_sheds.h"
#include "ui/project/project_form.h"
#include "ui/shading/dialogs/shadings_form.h"
#include "ui/shading/editor/commands_editor.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/fields/fields_rules.h"
#include "ui/shading/fields/shed_field_form.h"
#include "ui_test_app.h"
#include "scene_text.h"
#include "user_actions.h"
#include "util/text/number_format.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::SceneText;
using tarvik_testing::WhenShownReady;

constexpr double kShedsDeg = 0.017453292519943295;

template <class T>
T* ShedsChild(QWidget& aWindow, const char* aName) {
  return aWindow.findChild<T*>(QString::fromLatin1(aName));
}

// ---- Without a window ----

// The ground cover ratio is the width over the pitch (a dome's two faces both count); at no pitch it has none.
TEST(ShedsFieldRules, GroundCoverRatioAndRealOrientation) {
  struct TCase {
    bool Dome;
    double Width, Pitch;
    std::optional<double> Gcr;
  };
  for (const TCase& c : {TCase{false, 2.03, 5.0, 40.6}, TCase{true, 2.0, 5.0, 80.0}, TCase{false, 2.0, 8.0, 25.0},
                         TCase{false, 2.0, 0.0, std::nullopt}, TCase{true, 2.0, -1.0, std::nullopt}}) {
    SCOPED_TRACE(c.Pitch);
    std::unique_ptr<TShdShedField> f = c.Dome ? std::make_unique<TShdDomeField>() : std::make_unique<TShdShedField>();
    f->LargShed = c.Width;
    f->PitchNS = c.Pitch;
    const std::optional<double> g = ShedsGcrPercent(*f);
    ASSERT_EQ(g.has_value(), c.Gcr.has_value());
    if (g) {
      EXPECT_NEAR(*g, *c.Gcr, 1e-9);
    }
  }
  // The real orientation is worth showing from 0.9 degrees of base-line slope, either way.
  EXPECT_TRUE(ShowsRealOrientation(0.9 * kShedsDeg));
  EXPECT_TRUE(ShowsRealOrientation(-0.9 * kShedsDeg));
  EXPECT_FALSE(ShowsRealOrientation(0.89 * kShedsDeg));
}

// Modules 1.00 m along the table, no gap: a 10.00 m table holds 10, 9.975 m still 10 (3 cm of tolerance), 9.96 m 9.
TEST(ShedsFieldRules, ModulesThatFitTheSensitiveLength) {
  TShdShedField f;
  f.PVModSizeStr = "Test;0.500;1.000";
  f.ModuleOrient = moLandScape;
  f.ModSpacingX = 0.0;
  for (const auto& [length, n] : {std::pair{10.0, 10}, std::pair{9.975, 10}, std::pair{9.96, 9}}) {
    f.LongShed = length;
    EXPECT_EQ(f.GetNModInLength(1, 0.03), n) << length;
  }
}

// ---- The dialog from the editor ----

struct ShedsDialogFromEditor : ::testing::Test {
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
  void TearDown() override { TShedFieldForm::OnOpen() = {}; }
  TShdShedField& Rows() { return *dynamic_cast<TShdShedField*>(Form->WorkingScene()->ObjectsList.ShdObject(1)); }
  // The row's properties opened with the editor's command; aAct runs in the dialog and must close it.
  void EditRows(std::function<void(TShedFieldForm&)> aAct) {
    bool shown = false;
    TShedFieldForm::OnOpen() = [&shown, aAct](TShedFieldForm& d) {
      WhenShownReady(d, [&shown, &d, aAct] {
        shown = true;
        aAct(d);
      });
    };
    Commands->Session().Select({&Rows()});
    Form->UpdateUI();
    ASSERT_TRUE(Form->Action("EditObjectAction")->isEnabled());
    Form->Action("EditObjectAction")->trigger();
    TShedFieldForm::OnOpen() = {};
    EXPECT_TRUE(shown);
  }
};

// Rows and pitch typed: the dialog's own working copy follows at once (its 3D view, its areas), the scene's field
// only on OK, in one undo step of the editor.
TEST_F(ShedsDialogFromEditor, RowsAndPitchKeptByOkInOneUndoStep) {
  const int steps = Form->History().StepCount();
  // A field built by the program is new: its dialog opens on the basic page; once kept, on its sizes.
  EditRows([](TShedFieldForm& d) {
    EXPECT_EQ(d.RightPanel()->currentIndex(), 0);
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  Rows().RAZNewObj();
  EditRows([this](TShedFieldForm& d) {
    EXPECT_EQ(d.RightPanel()->currentIndex(), 1);
    EXPECT_EQ(d.HelpScreen(), kFieldHelpTopic);
    d.RightPanel()->setCurrentIndex(0);
    tarvik_testing::Type(ShedsChild<QLineEdit>(d, "NShedsEdit"), QStringLiteral("6"));
    tarvik_testing::Type(ShedsChild<QLineEdit>(d, "PitchNSEdit"), QStringLiteral("6.5"));
    EXPECT_EQ(d.Working().NTablesInArray, 6);
    // The rows' arrows apply at once.
    tarvik_testing::Press(ShedsChild<QToolButton>(d, "NShedsUpDownUp"));
    EXPECT_EQ(d.Working().NTablesInArray, 7);
    tarvik_testing::Press(ShedsChild<QToolButton>(d, "NShedsUpDownDown"));
    EXPECT_EQ(d.Working().NTablesInArray, 6);
    EXPECT_EQ(Rows().NTablesInArray, 4);
    // 2.03 m wide rows 6.5 m apart cover 31.2 % of the ground.
    EXPECT_EQ(ShedsChild<QLabel>(d, "GCRVLabel")->text(), QStringLiteral("31.2%"));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EXPECT_EQ(Rows().NTablesInArray, 6);
  EXPECT_DOUBLE_EQ(Rows().PitchNS, 6.5);
  EXPECT_EQ(Form->History().StepCount(), steps + 1);
  EXPECT_TRUE(Form->Modified());
  Form->Action("UndoAction")->trigger();
  EXPECT_EQ(Rows().NTablesInArray, 4);
}

// Zoomed in on part of the rows, the user adds rows: the view shows every corner of the field again.
TEST_F(ShedsDialogFromEditor, ViewFitsTheRowsAfterAChange) {
  tarvik_testing::TMessageHook hook;
  EditRows([&hook](TShedFieldForm& d) {
    d.RightPanel()->setCurrentIndex(0);
    const auto allInView = [&d] {
      const TViewCamera& c = d.View().View().Camera;
      for (const TVector3f& v : d.Working().VerticesAbsolute()) {
        const TVector3f p = c.WorldToScreen(v);
        if (p.x < -1 || p.x > c.Width + 1 || p.y < -1 || p.y > c.Height + 1) return false;
      }
      return true;
    };
    for (int i = 0; i < 40 && allInView(); ++i) d.Action("ZoomInAction")->trigger();
    ASSERT_FALSE(allInView());
    tarvik_testing::Type(ShedsChild<QLineEdit>(d, "NShedsEdit"), QStringLiteral("8"));
    EXPECT_TRUE(allInView());
    hook.AnswerNext(false);
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
}

// While the view shows the handle tool's cursor (over a handle: move; adding a point: cross with a plus), a value
// typed refreshes the dialog without the editor's state taking the cursor back to the selected tool's, the actions
// still following (Undo offered for the value typed); any other cursor is the tool's again.
TEST_F(ShedsDialogFromEditor, HandleCursorStaysThroughARefresh) {
  tarvik_testing::TMessageHook hook;
  EditRows([&hook](TShedFieldForm& d) {
    const struct {
      int Cursor;
      const char* Rows;
      bool Kept;
    } kCases[] = {{crMove, "5", true}, {crCrossPolyPlus, "6", true}, {crCrossRect, "7", false}};
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.Cursor);
      ASSERT_TRUE(ScreenCursorLoaded(c.Cursor));
      d.View().setCursor(ScreenCursor(c.Cursor));
      tarvik_testing::Type(ShedsChild<QLineEdit>(d, "NShedsEdit"), QString::fromLatin1(c.Rows));
      EXPECT_EQ(d.Working().NTablesInArray, std::atoi(c.Rows));
      EXPECT_EQ(d.View().cursor() == ScreenCursor(c.Cursor), c.Kept);
      EXPECT_TRUE(d.Action("UndoAction")->isEnabled());
    }
    hook.AnswerNext(false);
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
}

// Inside the dialog each change is a step of its own history: Undo takes the rows back, Redo forward again.
TEST_F(ShedsDialogFromEditor, UndoAndRedoInsideTheDialog) {
  EditRows([](TShedFieldForm& d) {
    d.RightPanel()->setCurrentIndex(0);
    tarvik_testing::Type(ShedsChild<QLineEdit>(d, "NShedsEdit"), QStringLiteral("6"));
    tarvik_testing::Type(ShedsChild<QLineEdit>(d, "PitchNSEdit"), QStringLiteral("6.5"));
    d.Action("UndoAction")->trigger();
    EXPECT_EQ(d.Working().NTablesInArray, 6);
    EXPECT_EQ(ShedsChild<QLineEdit>(d, "PitchNSEdit")->text(), QString::fromStdString(ReStr(d.Working().PitchNS, 0, 2)));
    EXPECT_NE(d.Working().PitchNS, 6.5);
    d.Action("UndoAction")->trigger();
    EXPECT_EQ(d.Working().NTablesInArray, 4);
    d.Action("RedoAction")->trigger();
    EXPECT_EQ(d.Working().NTablesInArray, 6);
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EXPECT_EQ(Rows().NTablesInArray, 6);
}

// The rows carry the partition page of every field dialog: defined there, the partition reaches the scene's rows.
TEST_F(ShedsDialogFromEditor, PartitionOfTheRows) {
  EditRows([](TShedFieldForm& d) {
    d.RightPanel()->setCurrentWidget(ShedsChild<QWidget>(d, "PartitionScroll"));
    tarvik_testing::Press(ShedsChild<QCheckBox>(d, "PartDefineCheckB"));
    tarvik_testing::Type(ShedsChild<QLineEdit>(d, "NBRectXEdit"), QStringLiteral("4"));
    EXPECT_NEAR(d.Working().DXStrMod, d.Working().LongShed / 4, 1e-9);
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EXPECT_EQ(Rows().DefModules, foModules);
  EXPECT_NEAR(Rows().DXStrMod, Rows().LongShed / 4, 1e-9);
}

// Cancel after a change asks whether to keep it: Cancel stays in the dialog, No drops the change (the scene's text
// as it was), Yes (here from the close box) keeps it as OK would. Without a change Cancel asks nothing.
TEST_F(ShedsDialogFromEditor, CancelAsksAndNoLeavesTheSceneTextUnchanged) {
  const std::string before = SceneText(*Form->WorkingScene());
  tarvik_testing::TMessageHook hook;
  EditRows([&hook](TShedFieldForm& d) {
    d.RightPanel()->setCurrentIndex(0);
    tarvik_testing::Type(ShedsChild<QLineEdit>(d, "NShedsEdit"), QStringLiteral("9"));
    hook.CancelNext();
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
    EXPECT_TRUE(d.isVisible());
    hook.AnswerNext(false);
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  ASSERT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(SceneText(*Form->WorkingScene()), before);
  EditRows([](TShedFieldForm& d) { tarvik_testing::Press(d, QStringLiteral("CancelBtn")); });
  EXPECT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(SceneText(*Form->WorkingScene()), before);
  EditRows([&hook](TShedFieldForm& d) {
    d.RightPanel()->setCurrentIndex(0);
    tarvik_testing::Type(ShedsChild<QLineEdit>(d, "PitchNSEdit"), QStringLiteral("7"));
    hook.AnswerNext(true);
    // The close box (Escape picks the selection tool in the 3D view, as in the editor).
    d.close();
  });
  EXPECT_DOUBLE_EQ(Rows().PitchNS, 7.0);
}

// What the basic page shows: at no pitch no ratio (rather than an infinite one); the real tilt of 30 degrees
// tables on a 10 degrees base line is acos(cos 30 x cos 10) = 31.5 degrees, shown from 0.9 degrees of slope on,
// with the nominal captions; below it neither.
TEST_F(ShedsDialogFromEditor, RatioAtNoPitchAndRealTiltOnASlope) {
  EditRows([](TShedFieldForm& d) {
    // A scene outside a variant has no modules to define the rows by.
    EXPECT_FALSE(ShedsChild<QRadioButton>(d, "ByModulesRadioB")->isEnabled());
    EXPECT_EQ(ShedsChild<QLabel>(d, "RefModuleVLabel")->text(), UiText("NoPVModuleDefined"));
    d.RightPanel()->setCurrentIndex(0);
    tarvik_testing::Type(ShedsChild<QLineEdit>(d, "PitchNSEdit"), QStringLiteral("0"));
    EXPECT_EQ(ShedsChild<QLabel>(d, "GCRVLabel")->text(), QStringLiteral("-"));
    tarvik_testing::Type(ShedsChild<QLineEdit>(d, "TiltEdit"), QStringLiteral("30"));
    auto* real = ShedsChild<QLabel>(d, "RealTiltAzimVLabel");
    auto* baseline = ShedsChild<QLineEdit>(d, "BaselineEdit");
    tarvik_testing::Type(baseline, QStringLiteral("10"));
    EXPECT_TRUE(real->isVisible());
    EXPECT_TRUE(real->text().startsWith(QStringLiteral("31.5 / "))) << real->text().toStdString();
    EXPECT_EQ(ShedsChild<QLabel>(d, "TiltLabel")->text(), UiText("ShedNominalTilt", toCapital));
    tarvik_testing::Type(baseline, QStringLiteral("0.9"));
    EXPECT_TRUE(real->isVisible());
    // The edit shows one decimal: 0.89 would read as the 0.9 shown; 0.8 is below the bound.
    tarvik_testing::Type(baseline, QStringLiteral("0.8"));
    EXPECT_FALSE(real->isVisible());
    EXPECT_EQ(ShedsChild<QLabel>(d, "TiltLabel")->text(), UiText("ShedTilt", toCapital));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EXPECT_DOUBLE_EQ(Rows().PitchNS, 0.0);
  EXPECT_NEAR(Rows().BaseSlope, 0.8 * 0.01745329, 1e-9);
}

// The handle on the first shed's corner opposite its origin, dragged 1 m further along the shed in the view,
// makes every shed 1 m longer: one step of the dialog's history, which OK keeps.
TEST_F(ShedsDialogFromEditor, HandleDraggedInTheViewLengthensTheSheds) {
  const double length = Rows().LongShed;
  EditRows([length](TShedFieldForm& d) {
    TGLObjectVerticesEditTool* tool = d.HandleTool();
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->Handles().size(), 1u);
    const TVector3f corner = tool->HandlePoint(tool->Handles()[0]);
    // The shed's length runs along the edge of its PV face that is as long as the shed.
    const TVertexArray face = d.Working().Faces()[0]->GetVerticesAbsolute();
    ASSERT_GE(face.size(), 3u);
    TVector3f along{};
    for (size_t i = 0; i + 1 < face.size(); ++i) {
      const TVector3f e{face[i + 1].x - face[i].x, face[i + 1].y - face[i].y, face[i + 1].z - face[i].z};
      const double n = std::sqrt(double(e.x) * e.x + double(e.y) * e.y + double(e.z) * e.z);
      if (std::fabs(n - length) < 0.01) along = {float(e.x / n), float(e.y / n), float(e.z / n)};
    }
    ASSERT_GT(std::fabs(along.x) + std::fabs(along.y), 0.5f);
    // Further along the shed, away from its origin corner.
    const TVector3f target{corner.x + along.x, corner.y + along.y, corner.z + along.z};
    const auto pixel = [&d](TVector3f aAt) {
      const TViewCamera& c = d.View().View().Camera;
      const TVector3f p = c.WorldToScreen(aAt);
      return QPoint(int(std::lround(p.x)), int(std::lround(c.Height - p.y)));
    };
    QPoint from = pixel(corner), to = pixel(target);
    const TVector3f back{corner.x - along.x, corner.y - along.y, corner.z - along.z};
    // The corner may be the shed's far end or its near one: the drag goes the way that lengthens it.
    const auto move = [&d](QPoint aAt, Qt::MouseButtons aButtons) {
      QMouseEvent ev(QEvent::MouseMove, QPointF(aAt), d.View().mapToGlobal(QPointF(aAt)), Qt::NoButton, aButtons,
                     Qt::NoModifier);
      QApplication::sendEvent(&d.View(), &ev);
    };
    const int steps = d.History().StepCount();
    move(from, Qt::NoButton);
    QTest::mousePress(&d.View(), Qt::LeftButton, {}, from);
    move(to, Qt::LeftButton);
    QTest::mouseRelease(&d.View(), Qt::LeftButton, {}, to);
    if (d.Working().LongShed < length) {
      // The origin lies the other way: start again from the corner now, toward the other side.
      d.Action("UndoAction")->trigger();
      from = pixel(tool->HandlePoint(tool->Handles()[0]));
      to = pixel(back);
      move(from, Qt::NoButton);
      QTest::mousePress(&d.View(), Qt::LeftButton, {}, from);
      move(to, Qt::LeftButton);
      QTest::mouseRelease(&d.View(), Qt::LeftButton, {}, to);
    }
    EXPECT_NEAR(d.Working().LongShed, length + 1.0, 0.05);
    EXPECT_EQ(d.History().StepCount(), steps + 1);
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EXPECT_NEAR(Rows().LongShed, length + 1.0, 0.05);
}

// The create commands open the dialog on the new field, on its basic page. Sun shields: the base line cannot be
// sloped, no ground cover ratio shows. A dome: its ridge gap shows, the ratio counts both faces (2 m faces 8 m
// apart: 2 x 2 / 8 = 50 %), and OK makes the back faces the main field's copy under its name + " back faces".
TEST_F(ShedsDialogFromEditor, SunShieldsAndDomesShowTheirOwnRows) {
  int opened = 0;
  TShedFieldForm::OnOpen() = [&opened](TShedFieldForm& d) {
    WhenShownReady(d, [&opened, &d] {
      ++opened;
      EXPECT_EQ(d.RightPanel()->currentIndex(), 0);
      EXPECT_TRUE(d.IsSunShield());
      EXPECT_FALSE(ShedsChild<QLineEdit>(d, "BaselineEdit")->isEnabled());
      EXPECT_FALSE(ShedsChild<QLabel>(d, "GCRVLabel")->isVisible());
      EXPECT_FALSE(ShedsChild<QLineEdit>(d, "TopSpacingEdit")->isVisible());
      tarvik_testing::Press(d, QStringLiteral("OKBtn"));
    });
  };
  Form->Action("CreateSunShieldsFieldAction")->trigger();
  TShedFieldForm::OnOpen() = [&opened](TShedFieldForm& d) {
    WhenShownReady(d, [&opened, &d] {
      ++opened;
      EXPECT_TRUE(d.IsDome());
      ASSERT_TRUE(ShedsChild<QLineEdit>(d, "TopSpacingEdit")->isVisible());
      tarvik_testing::Type(ShedsChild<QLineEdit>(d, "CommentEdit"), QStringLiteral("Domes"));
      tarvik_testing::Type(ShedsChild<QLineEdit>(d, "TopSpacingEdit"), QStringLiteral("0.5"));
      tarvik_testing::Type(ShedsChild<QLineEdit>(d, "PitchNSEdit"), QStringLiteral("8"));
      d.RightPanel()->setCurrentIndex(1);
      tarvik_testing::Type(ShedsChild<QLineEdit>(d, "SensitiveHeightEdit"), QStringLiteral("2"));
      d.RightPanel()->setCurrentIndex(0);
      EXPECT_EQ(ShedsChild<QLabel>(d, "GCRVLabel")->text(), QStringLiteral("50.0%"));
      tarvik_testing::Press(d, QStringLiteral("OKBtn"));
    });
  };
  Form->Action("CreateDomeFieldAction")->trigger();
  EXPECT_EQ(opened, 2);
  TShdScene& w = *Form->WorkingScene();
  ASSERT_EQ(w.ObjectsList.Count(), 4);
  EXPECT_EQ(w.ObjectsList.ShdObject(2)->ObjPVType, pvShdArraySunShield);
  EXPECT_FALSE(w.ObjectsList.ShdObject(2)->IsNewObj());
  auto* main = dynamic_cast<TShdDomeField*>(w.ObjectsList.ShdObject(3));
  auto* back = dynamic_cast<TShdDomeField*>(w.ObjectsList.ShdObject(4));
  ASSERT_TRUE(main != nullptr && back != nullptr);
  EXPECT_EQ(main->Comment, "Domes");
  EXPECT_DOUBLE_EQ(main->TopSpacing, 0.5);
  EXPECT_EQ(back->Comment, "Domes " + UiText("DomeFieldBackFaces").toStdString());
  EXPECT_DOUBLE_EQ(back->TopSpacing, 0.5);
  EXPECT_DOUBLE_EQ(back->PitchNS, 8.0);
  EXPECT_DOUBLE_EQ(back->LargShed, 2.0);
}

// ---- The whole road, from the dashboard to the variant's file ----

class ShedsDialogFromDashboard : public TMLDemoFixture {
 protected:
  ShedsDialogFromDashboard() : TMLDemoFixture(QStringLiteral("sheds_field")) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TMLDemoFixture::SetUp());
    RegisterFieldDialogs();
    TPerspectiveForm::CameraTransitionMs() = 0;
    ASSERT_TRUE(PutDemoShedsLayout(*Variant));
    Scene = dynamic_cast<TShdScene*>(Variant->ShdScene.get());
    ASSERT_NE(Scene, nullptr);
    Window->Session().SetModified(false);
  }
  void TearDown() override { TShedFieldForm::OnOpen() = {}; }
  // Dashboard, near shadings, editor, the rows' dialog (of the demo's rows, or of a new field by aCommand):
  // aInDialog acts there and closes it; OK (or Cancel) closes the editor and the near shadings dialog.
  void Road(std::function<void(TShedFieldForm&)> aInDialog, bool aOk, const char* aCommand = "EditObjectAction") {
    bool reached = false;
    Window->ProjectForm()->OnNearShadingsDialog = [&](TShadingsForm& aNear) {
      aNear.OnEditor = [&](TPerspectiveForm& aEditor) {
        WhenShownReady(aEditor, [&] {
          TShedFieldForm::OnOpen() = [&](TShedFieldForm& d) {
            WhenShownReady(d, [&] {
              reached = true;
              aInDialog(d);
            });
          };
          TEditorCommands* c = TEditorCommands::Of(aEditor);
          ASSERT_NE(c, nullptr);
          c->Session().Select({aEditor.WorkingScene()->ObjectsList.ShdObject(1)});
          aEditor.UpdateUI();
          aEditor.Action(aCommand)->trigger();
          tarvik_testing::Press(aEditor, aOk ? QStringLiteral("OKBtn") : QStringLiteral("CancelBtn"));
        });
      };
      WhenShownReady(aNear, [&] {
        tarvik_testing::Press(aNear, QStringLiteral("PerspectiveButton"));
        tarvik_testing::Press(aNear, aOk ? QStringLiteral("OKBtn") : QStringLiteral("CancelBtn"));
      });
    };
    QTest::mouseClick(Window->ProjectForm()->NearShadingsButton(), Qt::LeftButton);
    Window->ProjectForm()->OnNearShadingsDialog = {};
    EXPECT_TRUE(reached);
  }
  TShdScene* Scene = nullptr;
};

TEST_F(ShedsDialogFromDashboard, RowsAndPitchReachTheVariantFileAndCancelLeavesTheScene) {
  const std::string before = SceneText(*Scene);
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  // Cancel at every level: the scene's text as it was.
  Road([](TShedFieldForm& d) {
         d.RightPanel()->setCurrentIndex(0);
         tarvik_testing::Type(ShedsChild<QLineEdit>(d, "NShedsEdit"), QStringLiteral("7"));
         tarvik_testing::Press(d, QStringLiteral("OKBtn"));
       },
       false);
  EXPECT_EQ(SceneText(*Scene), before);
  Road([](TShedFieldForm& d) {
         // The variant's one module size: named, no list to choose from; the rows may be defined by it.
         EXPECT_TRUE(ShedsChild<QRadioButton>(d, "ByModulesRadioB")->isEnabled());
         EXPECT_FALSE(ShedsChild<QComboBox>(d, "RefModuleCBox")->isVisibleTo(&d));
         EXPECT_NE(ShedsChild<QLabel>(d, "RefModuleVLabel")->text(), UiText("NoPVModuleDefined"));
         d.RightPanel()->setCurrentIndex(0);
         tarvik_testing::Type(ShedsChild<QLineEdit>(d, "NShedsEdit"), QStringLiteral("7"));
         tarvik_testing::Type(ShedsChild<QLineEdit>(d, "PitchNSEdit"), QStringLiteral("5.5"));
         tarvik_testing::Press(d, QStringLiteral("OKBtn"));
       },
       true);
  ASSERT_TRUE(Window->Session().Modified());
  ASSERT_TRUE(Window->Session().Save().IsEmpty());
  ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
  auto* read = dynamic_cast<TShdScene*>(Window->Session().Variant()->Scene());
  ASSERT_NE(read, nullptr);
  auto* rows = dynamic_cast<TShdShedField*>(read->ObjectsList.ShdObject(1));
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->NTablesInArray, 7);
  EXPECT_NEAR(rows->PitchNS, 5.5, 1e-6);
}

// Rows defined by their sensitive size count the demo's modules that fit: 2.008 m along a row with 2 cm gaps and
// 3 cm of tolerance, (20.26 + 0.03 + 0.02) / 2.028 = 10.01 -> 10 modules, (20.20 + 0.05) / 2.028 = 9.99 -> 9.
TEST_F(ShedsDialogFromDashboard, ModulesThatFitTheTypedLength) {
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  Road([](TShedFieldForm& d) {
         d.RightPanel()->setCurrentWidget(ShedsChild<QWidget>(d, "SizesScroll"));
         tarvik_testing::Press(ShedsChild<QRadioButton>(d, "SensitiveAreaRadioB"));
         ASSERT_FALSE(d.Working().IsDefByModules());
         auto* length = ShedsChild<QLineEdit>(d, "SensitiveLengthEdit");
         tarvik_testing::Type(length, QStringLiteral("20.26"));
         EXPECT_EQ(ShedsChild<QLineEdit>(d, "NHModulesEdit")->text(), QStringLiteral("10"));
         tarvik_testing::Type(length, QStringLiteral("20.2"));
         EXPECT_EQ(ShedsChild<QLineEdit>(d, "NHModulesEdit")->text(), QStringLiteral("9"));
         EXPECT_FALSE(ShedsChild<QLineEdit>(d, "NHModulesEdit")->isEnabled());
         tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
       },
       false);
  EXPECT_FALSE(Window->Session().Modified());
}

// A new row created in the editor and defined by two landscape modules of the variant's 1.002 x 2.008 m across its
// width: the table takes what the modules need, 2 x 1.002 m and the 2 cm between them, 2.024 m, not the 2 m it was
// made with (a table may exceed its modules by up to 3 cm, never fall short of them), so that both rows of modules
// find their room when they are laid on it.
TEST_F(ShedsDialogFromDashboard, ANewRowByModulesIsWideEnoughForThem) {
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  const int before = Scene->ObjectsList.Count();
  Road(
      [](TShedFieldForm& d) {
        d.RightPanel()->setCurrentWidget(ShedsChild<QWidget>(d, "SizesScroll"));
        if (!ShedsChild<QRadioButton>(d, "ByModulesRadioB")->isChecked())
          tarvik_testing::Press(ShedsChild<QRadioButton>(d, "ByModulesRadioB"));
        ASSERT_EQ(ShedsChild<QComboBox>(d, "ModuleOrientComboB")->currentText(), QStringLiteral("Landscape"));
        tarvik_testing::Type(ShedsChild<QLineEdit>(d, "NVModulesEdit"), QStringLiteral("2"));
        tarvik_testing::Type(ShedsChild<QLineEdit>(d, "NHModulesEdit"), QStringLiteral("5"));
        tarvik_testing::Press(d, QStringLiteral("OKBtn"));
      },
      true, "CreateShedFieldAction");
  ASSERT_EQ(Scene->ObjectsList.Count(), before + 1);
  const auto* row = dynamic_cast<const TShdShedField*>(Scene->ObjectsList.ShdObject(before + 1));
  ASSERT_NE(row, nullptr);
  EXPECT_NEAR(row->LargShed, 2 * 1.002 + 0.02, 1e-6);
  EXPECT_EQ(row->GetNModInHeight(1, 1e-6), 2);
  EXPECT_EQ(row->GetNModInLength(1, 1e-6), 5);
}

}  // namespace
}  // namespace tarvik::ui
