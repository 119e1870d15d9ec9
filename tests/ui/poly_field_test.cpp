// The polygonal field's dialog as the user reaches it: from the 3D editor's create and properties commands on a
// scene outside a variant (the outline typed and trimmed in the vertex grid), and on a field of the demo variant's
// scene, filled with the array's modules (counts worked out by hand).
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "module_layout_test_fixture.h"
#include "shading/editing/scene_edit_session.h"
#include "shading/fields/poly_field.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/object_vertices_edit_tool.h"
#include "shading/tools/poly_field_modules_tool.h"
#include "shading/view/view_helpers.h"
#include "ui/modulelayout/ml_demo_sheds.h"
#include "ui/framework/screen_cursors.h"
#include "ui/shading/editor/commands_editor.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/fields/fields_rules.h"
#include "ui/framework/png_image_list.h"
#include "ui/shading/fields/poly_field_form.h"
#include "ui/shading/fields/shed_field_form.h"
#include "ui_test_app.h"
#include "scene_text.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Child;
using tarvik_testing::SceneText;
using tarvik_testing::WhenShownReady;

// A click on a cell of the grid, as the user gives it.
void ClickCell(QTableWidget* aGrid, int aRow, int aCol) {
  aGrid->scrollToItem(aGrid->item(aRow, aCol));
  QTest::mouseClick(aGrid->viewport(), Qt::LeftButton, {}, aGrid->visualItemRect(aGrid->item(aRow, aCol)).center());
}

// A value typed into a cell: the cell chosen, the text typed over it, Enter, then another cell chosen.
void TypeInCell(QTableWidget* aGrid, int aRow, int aCol, const QString& aText) {
  ClickCell(aGrid, aRow, aCol);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, aText);
  QTest::keyClick(editor, Qt::Key_Return);
  ClickCell(aGrid, 1, 2);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QApplication::processEvents();
}

// The grid of the module places: a cell is a module and its gaps (landscape 1.7 + 0.02 along, 1.0 + 0.02 across;
// portrait the other way), laid on whole cells from the origin over the 10 m x 5 m polygon and two cells around:
// along from -2 x 1.72 = -3.44 to (6 + 2) x 1.72 = 13.76 m (10 / 1.72 = 5.8), across from -2.04 to 7 x 1.02 =
// 7.14 m. No module, no grid.
TEST(PolyFieldRules, ModulePlacesGrid) {
  struct TCase {
    const char* What;
    const char* Size;
    tModuleOrient Orient;
    double XStep, YStep, XMin, XMax, YMin, YMax;
  };
  for (const TCase& c : {TCase{"landscape", "M;1.000;1.700", moLandScape, 1.72, 1.02, -3.44, 13.76, -2.04, 7.14},
                         TCase{"portrait", "M;1.000;1.700", moPortrait, 1.02, 1.72, -2.04, 12.24, -3.44, 8.6},
                         TCase{"no module", "", moLandScape, 0, 0, 0, 0, 0, 0}}) {
    SCOPED_TRACE(c.What);
    TShdPolyField f;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 5.0}, {0.0, 5.0}}) f.Sommets2D.AddXY(x, y);
    f.PVModSizeStr = c.Size;
    f.ModuleOrient = c.Orient;
    f.ModSpacingX = f.ModSpacingY = 0.02;
    const TPolyModuleGrid g = PolyModuleGridFor(f);
    EXPECT_NEAR(g.XStep, c.XStep, 1e-9);
    EXPECT_NEAR(g.YStep, c.YStep, 1e-9);
    EXPECT_NEAR(g.XMin, c.XMin, 1e-9);
    EXPECT_NEAR(g.XMax, c.XMax, 1e-9);
    EXPECT_NEAR(g.YMin, c.YMin, 1e-9);
    EXPECT_NEAR(g.YMax, c.YMax, 1e-9);
  }
}

// The 10 m x 5 m outline with landscape modules of 1.7 m x 1.0 m and no gap: 5 along (10 / 1.7 = 5.9) in each of
// 5 rows, 25. Rows shifted 0.5 m each: row 4 is shifted 2.0 m, one pitch back to 0.3 m, and runs to 0.3 + 5 x 1.7
// = 8.8 m; row 3 ends on the outline at 1.5 + 5 x 1.7 = 10 m: still 5 in each row, 25.
TEST(PolyFieldRules, ModulesOfTheTenByFiveOutline) {
  for (double padding : {0.0, 0.5}) {
    SCOPED_TRACE(padding);
    TShdPolyField f;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 5.0}, {0.0, 5.0}}) f.Sommets2D.AddXY(x, y);
    f.PVModSizeStr = "M;1.000;1.700";
    f.ModuleOrient = moLandScape;
    f.ModSpacingX = f.ModSpacingY = 0.0;
    f.RowPadding = padding;
    f.FillWithModules();
    EXPECT_EQ(f.NModInField(), 25);
    std::map<int, int> perRow;
    double row4Start = 100.0;
    for (const auto& m : f.ModulesList()) {
      const int row = int(std::lround(m->OrigY));
      ++perRow[row];
      if (row == 4) row4Start = std::min(row4Start, m->OrigX);
    }
    EXPECT_EQ(perRow.size(), 5u);
    for (const auto& [row, n] : perRow) EXPECT_EQ(n, 5) << "row " << row;
    EXPECT_NEAR(row4Start, padding > 0 ? 0.3 : 0.0, 1e-9);
  }
}

struct PolyDialogFromEditor : ::testing::Test {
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
  void TearDown() override { TPolyFieldForm::OnOpen() = {}; }
  TShdScene& Working() { return *Form->WorkingScene(); }
  TShdPolyField* LastPoly() {
    return dynamic_cast<TShdPolyField*>(Working().ObjectsList.ShdObject(Working().ObjectsList.Count()));
  }
  void Arm(bool& bShown, std::function<void(TPolyFieldForm&)> aAct) {
    TPolyFieldForm::OnOpen() = [&bShown, aAct](TPolyFieldForm& d) {
      WhenShownReady(d, [&bShown, &d, aAct] {
        bShown = true;
        aAct(d);
      });
    };
  }
};

// A new field is the rectangle 10 m x 5 m; its tilt cannot go below the horizontal. In the grid: a vertex deleted
// by its icon (never below three, the icons then gone), one typed in the empty last row (a decimal comma read as a
// point, what is no number as 0), all after the third deleted by the header's icon. OK keeps the outline; Cancel
// on a change asks, No drops it.
TEST_F(PolyDialogFromEditor, OutlineTypedAndTrimmedInTheGrid) {
  bool shown = false;
  Arm(shown, [](TPolyFieldForm& d) {
    EXPECT_EQ(d.RightPanel()->currentIndex(), 0);
    EXPECT_FALSE(Child<QRadioButton>(d, "ByModulesRadioB")->isEnabled());
    // Below the horizontal only for a seasonal tilt, which a scene outside a variant has not.
    const double tilt = d.Working().DInclin;
    tarvik_testing::Type(Child<QLineEdit>(d, "TiltEdit"), QStringLiteral("-10"));
    EXPECT_DOUBLE_EQ(d.Working().DInclin, tilt);
    tarvik_testing::Type(Child<QLineEdit>(d, "TiltEdit"), QStringLiteral("15"));
    EXPECT_NEAR(d.Working().DInclin, 15 * 0.01745329, 1e-9);
    const TPoly2D& p = d.Working().Sommets2D;
    ASSERT_EQ(p.Count(), 4);
    EXPECT_DOUBLE_EQ(p.P(3)->X, 10.0);
    EXPECT_DOUBLE_EQ(p.P(3)->Y, 5.0);
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "SizesScroll"));
    QTableWidget* grid = d.PointsGrid();
    ASSERT_EQ(grid->rowCount(), 6);
    EXPECT_FALSE(grid->item(2, 0)->icon().isNull());
    // The header row's icon wipes the points, a point's row's deletes that point: two different pictures.
    const auto shows = [grid](int aRow, const char* aName) {
      return grid->item(aRow, 0)->icon().pixmap(16).toImage() ==
             Icons16().IconOfName(QString::fromLatin1(aName)).pixmap(16).toImage();
    };
    EXPECT_TRUE(shows(0, "Erase"));
    EXPECT_TRUE(shows(2, "Delete"));
    ClickCell(grid, 2, 0);
    ASSERT_EQ(p.Count(), 3);
    EXPECT_DOUBLE_EQ(p.P(2)->X, 10.0);
    EXPECT_DOUBLE_EQ(p.P(2)->Y, 5.0);
    EXPECT_TRUE(grid->item(1, 0)->icon().isNull());
    ClickCell(grid, 1, 0);
    EXPECT_EQ(p.Count(), 3);
    TypeInCell(grid, 4, 2, QStringLiteral("4,5"));
    ASSERT_EQ(p.Count(), 4);
    EXPECT_DOUBLE_EQ(p.P(4)->X, 4.5);
    EXPECT_DOUBLE_EQ(p.P(4)->Y, 0.0);
    EXPECT_EQ(grid->rowCount(), 6);
    TypeInCell(grid, 4, 3, QStringLiteral("6"));
    EXPECT_DOUBLE_EQ(p.P(4)->Y, 6.0);
    TypeInCell(grid, 4, 3, QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(p.P(4)->Y, 0.0);
    TypeInCell(grid, 5, 2, QStringLiteral("1"));
    TypeInCell(grid, 5, 3, QStringLiteral("2"));
    ASSERT_EQ(p.Count(), 5);
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  Form->Action("CreatePolyFieldAction")->trigger();
  ASSERT_TRUE(shown);
  TShdPolyField* f = LastPoly();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->IsNewObj());
  ASSERT_EQ(f->Sommets2D.Count(), 5);
  EXPECT_DOUBLE_EQ(f->Sommets2D.P(5)->Y, 2.0);

  const std::string before = SceneText(Working());
  tarvik_testing::TMessageHook hook;
  shown = false;
  Arm(shown, [&hook](TPolyFieldForm& d) {
    QTableWidget* grid = d.PointsGrid();
    ClickCell(grid, 0, 0);
    EXPECT_EQ(d.Working().Sommets2D.Count(), 3);
    hook.AnswerNext(false);
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  Commands->Session().Select({f});
  Form->UpdateUI();
  Form->Action("EditObjectAction")->trigger();
  ASSERT_TRUE(shown);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(SceneText(Working()), before);
  EXPECT_EQ(f->Sommets2D.Count(), 5);
}

// A value typed while the view shows a handle's cursor (a vertex dragged or added) refreshes the dialog: the
// cursor stays under the handle; another tool's cursor gives way to the selected tool's.
TEST_F(PolyDialogFromEditor, HandleCursorStaysThroughARefresh) {
  bool shown = false;
  Arm(shown, [](TPolyFieldForm& d) {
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
  Form->Action("CreatePolyFieldAction")->trigger();
  EXPECT_TRUE(shown);
}

// The vertices' handles in the view: the second vertex of the 10 m x 5 m rectangle dragged 2 m further along its
// first edge lands at (12, 0), one step of the dialog's history, the grid following during the drag; a right
// click on the third vertex's handle deletes it.
TEST_F(PolyDialogFromEditor, VerticesDraggedAndDeletedInTheView) {
  bool shown = false;
  Arm(shown, [](TPolyFieldForm& d) {
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "SizesScroll"));
    TGLObjectVerticesEditTool* tool = d.HandleTool();
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->Handles().size(), 4u);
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
    const TVector3f a = tool->HandlePoint(*tool->FindHandle(0)), b = tool->HandlePoint(*tool->FindHandle(1));
    const TVector3f target{b.x + (b.x - a.x) / 5, b.y + (b.y - a.y) / 5, b.z + (b.z - a.z) / 5};
    const int steps = d.History().StepCount();
    move(pixel(b), Qt::NoButton);
    QTest::mousePress(&d.View(), Qt::LeftButton, {}, pixel(b));
    move(pixel(target), Qt::LeftButton);
    // While dragged, the grid follows the vertex.
    EXPECT_NEAR(d.PointsGrid()->item(2, 2)->text().toDouble(), 12.0, 0.05);
    QTest::mouseRelease(&d.View(), Qt::LeftButton, {}, pixel(target));
    const TPoly2D& p = d.Working().Sommets2D;
    ASSERT_EQ(p.Count(), 4);
    EXPECT_NEAR(p.P(2)->X, 12.0, 0.05);
    EXPECT_NEAR(p.P(2)->Y, 0.0, 0.05);
    EXPECT_EQ(d.History().StepCount(), steps + 1);
    QApplication::processEvents();
    EXPECT_NEAR(d.PointsGrid()->item(2, 2)->text().toDouble(), 12.0, 0.05);
    const QPoint third = pixel(tool->HandlePoint(*tool->FindHandle(2)));
    move(third, Qt::NoButton);
    QTest::mouseClick(&d.View(), Qt::RightButton, {}, third);
    EXPECT_EQ(p.Count(), 3);
    EXPECT_NEAR(p.P(3)->Y, 5.0, 1e-9);
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  Form->Action("CreatePolyFieldAction")->trigger();
  ASSERT_TRUE(shown);
  ASSERT_NE(LastPoly(), nullptr);
  EXPECT_EQ(LastPoly()->Sommets2D.Count(), 3);
}

// ---- With the demo array's modules (2.008 m x 1.002 m, 2 cm gaps) ----

class PolyDialogWithModules : public TMLDemoFixture {
 protected:
  PolyDialogWithModules() : TMLDemoFixture(QStringLiteral("poly_field")) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TMLDemoFixture::SetUp());
    TPerspectiveForm::CameraTransitionMs() = 0;
    ASSERT_TRUE(PutDemoShedsLayout(*Variant));
    Scene = dynamic_cast<TShdScene*>(Variant->ShdScene.get());
    ASSERT_NE(Scene, nullptr);
  }
  void TearDown() override {
    TPolyFieldForm::OnOpen() = {};
    TMLDemoFixture::TearDown();
  }
  TShdScene* Scene = nullptr;
};

// 10 m x 5 m by its vertices, landscape: along a row (10 + 0.005 - 2.008) / 2.028 + 1 = 4 modules, across
// (5 + 0.005 - 1.002) / 1.022 + 1 = 4 rows: 16. Rows shifted by 1 m each: row 0 and 1 keep 4, row 2 (from 2 m)
// only 3, row 3 (from 3 m) 3 plus one at 3 - 2.028 = 0.972 m: 15.
TEST_F(PolyDialogWithModules, ModulesFillTheOutlineAndFollowTheRowShift) {
  TShdPolyField field(Scene);
  bool shown = false;
  TPolyFieldForm::OnOpen() = [&shown](TPolyFieldForm& d) {
    WhenShownReady(d, [&shown, &d] {
      shown = true;
      TShdPolyField& w = d.Working();
      ASSERT_EQ(w.PVModSizeStr.substr(w.PVModSizeStr.find(';')), ";1.002;2.008");
      d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "SizesScroll"));
      // A new field starts defined by its modules: back to its vertices, the rectangle 10 m x 5 m.
      tarvik_testing::Press(Child<QRadioButton>(d, "SensitiveAreaRadioB"));
      ASSERT_FALSE(w.IsDefByModules());
      EXPECT_TRUE(d.PointsGrid()->isEnabled());
      tarvik_testing::Choose(Child<QComboBox>(d, "ModuleOrientComboB"), 0);
      tarvik_testing::Type(Child<QLineEdit>(d, "ModulesHSpacingEdit"), QStringLiteral("0.02"));
      tarvik_testing::Type(Child<QLineEdit>(d, "ModulesVSpacingEdit"), QStringLiteral("0.02"));
      tarvik_testing::Type(Child<QLineEdit>(d, "RowPaddingEdit"), QStringLiteral("0"));
      ASSERT_EQ(w.Sommets2D.Count(), 4);
      const double xy[4][2] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
      for (int r = 1; r <= 4; ++r)
        for (int c = 0; c < 2; ++c) TypeInCell(d.PointsGrid(), r, 2 + c, QString::number(xy[r - 1][c]));
      EXPECT_DOUBLE_EQ(w.SurfActive(), 50.0);
      EXPECT_EQ(w.NModInField(), 16);
      tarvik_testing::Type(Child<QLineEdit>(d, "RowPaddingEdit"), QStringLiteral("1"));
      EXPECT_EQ(w.NModInField(), 15);
      d.RightPanel()->setCurrentIndex(0);
      EXPECT_EQ(Child<QLabel>(d, "NbOfModulesVLabel")->text(), QStringLiteral("15"));
      EXPECT_EQ(Child<QLabel>(d, "TotalAreaVLabel")->text().left(4), QStringLiteral("50.0"));
      tarvik_testing::Press(d, QStringLiteral("OKBtn"));
    });
  };
  TPolyFieldForm dlg(Window.get(), field);
  EXPECT_EQ(dlg.Execute(), mrOk);
  EXPECT_TRUE(shown);
  EXPECT_EQ(field.NModInField(), 15);
  EXPECT_DOUBLE_EQ(field.RowPadding, 1.0);
}

// Defined by its modules, the field is edited by placing them: a right click on the last module removes it, the
// outline follows (one step of the history), a left click on the free place puts it back. The handles of the
// vertices are gone meanwhile; looking straight at the field shows the module places, a cell of 2.008 + 0.02 =
// 2.028 m by 1.002 + 0.02 = 1.022 m. By its vertices the handles come back and the modules stay where the mouse
// puts nothing; the partition page leaves both alone.
TEST_F(PolyDialogWithModules, ModulesPlacedByTheMouseAndTheOutlineFollows) {
  TShdPolyField field(Scene);
  bool shown = false;
  int placed = 0;
  TPolyFieldForm::OnOpen() = [&shown, &placed](TPolyFieldForm& d) {
    WhenShownReady(d, [&shown, &placed, &d] {
      shown = true;
      TShdPolyField& w = d.Working();
      d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "SizesScroll"));
      ASSERT_TRUE(w.IsDefByModules());
      tarvik_testing::Type(Child<QLineEdit>(d, "ModulesHSpacingEdit"), QStringLiteral("0.02"));
      tarvik_testing::Type(Child<QLineEdit>(d, "ModulesVSpacingEdit"), QStringLiteral("0.02"));
      EXPECT_TRUE(d.ModulesToolActive());
      EXPECT_FALSE(d.VerticesToolActive());
      placed = w.NModInField();
      ASSERT_GT(placed, 1);
      const TModule& last = *w.ModulesList().back();
      const TVector3f at = d.ModulesTool()->LayoutToScene(
          {float(last.OrigX + w.ModuleCellWidth() / 2), float(last.OrigY + w.ModuleCellHeight() / 2), 0.0f});
      const TViewCamera& c = d.View().View().Camera;
      const TVector3f p = c.WorldToScreen(at);
      const QPoint pixel(int(std::lround(p.x)), int(std::lround(c.Height - p.y)));
      const double area = w.SurfActive();
      const int steps = d.History().StepCount();
      QTest::mouseClick(&d.View(), Qt::RightButton, {}, pixel);
      EXPECT_EQ(w.NModInField(), placed - 1);
      EXPECT_LT(w.SurfActive(), area - 1.0);
      EXPECT_EQ(d.History().StepCount(), steps + 1);
      QTest::mouseClick(&d.View(), Qt::LeftButton, {}, pixel);
      EXPECT_EQ(w.NModInField(), placed);
      EXPECT_NEAR(w.SurfActive(), area, 1e-6);

      d.Action("NormalToFaceViewAction")->trigger();
      QApplication::processEvents();
      EXPECT_TRUE(d.ModulesTool()->Grid.Visible);
      EXPECT_TRUE(d.StatusPanel(1)->text().endsWith(QStringLiteral(" : 2.028 m * 1.022 m")))
          << d.StatusPanel(1)->text().toStdString();

      // The view moved off first: "By summits" frames the field's first face again.
      TViewCamera& cam = d.View().View().Camera;
      cam.Target = cam.Target + TVector3f{50, 0, 0};
      cam.Position = cam.Position + TVector3f{50, 0, 0};
      tarvik_testing::Press(Child<QRadioButton>(d, "SensitiveAreaRadioB"));
      EXPECT_FALSE(d.ModulesToolActive());
      EXPECT_TRUE(d.VerticesToolActive());
      {
        const TFace& first = *d.Working().Faces().front();
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int32_t i : first.Indices) {
          const TVector3f p = d.Working().VerticesAbsolute()[size_t(i)];
          lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
          lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
        }
        EXPECT_NEAR(cam.Target.x, (lo[0] + hi[0]) / 2, 1e-3);
        EXPECT_NEAR(cam.Target.y, (lo[1] + hi[1]) / 2, 1e-3);
      }
      d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "PartitionScroll"));
      EXPECT_FALSE(d.ModulesToolActive());
      EXPECT_FALSE(d.VerticesToolActive());
      tarvik_testing::Press(d, QStringLiteral("OKBtn"));
    });
  };
  TPolyFieldForm dlg(Window.get(), field);
  EXPECT_EQ(dlg.Execute(), mrOk);
  EXPECT_TRUE(shown);
  EXPECT_EQ(field.NModInField(), placed);
}

}  // namespace
}  // namespace tarvik::ui
