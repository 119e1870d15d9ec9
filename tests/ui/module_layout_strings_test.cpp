// The strings of the module layout editor as a user works them: the demo's 15 modules filled into its table, the
// array made three strings of 5 on its one inverter input, a string chosen in the strings tree and modules
// clicked and stroked into it, refusals told, the strings of two modules swapped by a drag in swap mode, and the
// automatic attribution's window distributing and clearing.
#include <fstream>
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QScrollBar>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "util/core/log.h"
#include "plot/modulelayout/ml_tables_plot.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/module_layout.h"
#include "project/modulelayout/strings_attrib.h"
#include "project/variant/vcalcul.h"
#include "ui/modulelayout/ml_string_edits.h"
#include "ui/modulelayout/ml_strings_attrib_form.h"
#include "ui/modulelayout/module_layout_form.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/orientation_views.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/shell/main_window.h"
#include "module_layout_test_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

class ModuleLayoutStringsTest : public TMLDemoFixture {
 protected:
  ModuleLayoutStringsTest() : TMLDemoFixture(QStringLiteral("module_layout_strings")) {}
  // The demo's one string of 15 made aStrings strings of 15 / aStrings before the editor opens; the table filled
  // and the electrical page shown.
  void OpenFilled(int aStrings) {
    TSubArray* sa = Variant->ModuleLayout->MainArray()->SubArray(1);
    ASSERT_NE(sa, nullptr);
    sa->NModSerie = static_cast<decltype(sa->NModSerie)>(15 / aStrings);
    sa->NStringCh = aStrings;
    Dlg = std::make_unique<TModuleLayoutForm>(Window.get(), *Variant);
    Dlg->Tell = [this](const QString&, const QString& aText) { Told << aText; };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
    QTest::mouseClick(Dlg->SetModulesButton(), Qt::LeftButton);
    ASSERT_EQ(Layout().NModDefined(0), 15);
    ASSERT_EQ(Dlg->ActivePage(), tMLPage::Electrical);
  }
  TModule& Module(int aIndex) { return *Layout().MLTable(1)->Modules[static_cast<size_t>(aIndex)]; }
  // The pixel at the middle of a module on the drawing.
  QPoint At(int aIndex) {
    const TMLTable& t = *Layout().MLTable(1);
    const TModule& m = Module(aIndex);
    const TMLTablesPlot& plot = Dlg->TablesPlot();
    return {plot.AxeX->ValPixS(t.XPlotOrig + m.OrigX + t.ModWidthInTable() / 2, false),
            plot.AxeY->ValPixS(t.YPlotOrig + m.OrigY + t.ModHeightInTable() / 2, false)};
  }
  void ClickModule(int aIndex, Qt::MouseButton aButton = Qt::LeftButton) {
    QTest::mouseClick(Dlg->TablesView(), aButton, Qt::NoModifier, At(aIndex));
  }
  // The tree's node of global string aString.
  QTreeWidgetItem* StringNode(int aString) {
    QTreeWidget* tree = Dlg->StringsTree();
    for (int r = 0; r < tree->topLevelItemCount(); ++r)
      for (int k = 0; k < tree->topLevelItem(r)->childCount(); ++k)
        if (tree->topLevelItem(r)->child(k)->text(0) == QStringLiteral("S") + QString::number(aString))
          return tree->topLevelItem(r)->child(k);
    return nullptr;
  }
  void ClickNode(QTreeWidgetItem* aNode) {
    QTreeWidget* tree = Dlg->StringsTree();
    tree->scrollToItem(aNode);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(aNode).center());
  }
  bool HoldsPlace(const TModule& aModule) {
    const TInvCircuit* c = Layout().InvCircuitByString(aModule.NoStringPar);
    return c != nullptr && c->HoldsModule(aModule, aModule.NoStringPar);
  }
  // The modules of string 1 and 2 given by clicks: modules 0..4 to string 1, 5..9 to string 2.
  void AttributeTwoStrings() {
    for (int s = 1; s <= 2; ++s) {
      ClickNode(StringNode(s));
      for (int i = 0; i < 5; ++i) ClickModule((s - 1) * 5 + i);
    }
    ClickNode(StringNode(2));  // chosen string let go
  }

  QStringList Told;
};

TEST_F(ModuleLayoutStringsTest, TheTreeShowsTheInputAndItsStringsAndAClickChoosesOrLetsGoAString) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(3));
  QTreeWidget* tree = Dlg->StringsTree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);  // one inverter input
  // One orientation, one MPPT input per inverter: the inverter's number and the sub-array's name, no more.
  const TSubArray* sa = Layout().MainArray()->SubArray(1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Inverter #1, ") + QString::fromStdString(sa->Comment));
  ASSERT_EQ(tree->topLevelItem(0)->childCount(), 3);
  EXPECT_EQ(StringNode(2)->text(1), QStringLiteral("0 / 5"));
  ClickNode(StringNode(2));
  EXPECT_EQ(Layout().InvCircuits.NoStrElecSel, 2);
  EXPECT_EQ(Layout().InvCircuits.NoSubAElecSel, 1);
  ClickNode(StringNode(2));  // the second click lets it go
  EXPECT_EQ(Layout().InvCircuits.NoStrElecSel, 0);
  // A click on the input flags it for the attribution window, a second one takes the flag away.
  const QRect inputRow = tree->visualItemRect(tree->topLevelItem(0));
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, inputRow.center());
  EXPECT_TRUE(Layout().InvCircuit(1)->InvCSelected);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, inputRow.center());
  EXPECT_FALSE(Layout().InvCircuit(1)->InvCSelected);
}

// Scrolled so that the first row shown is a string, the tree shows its inverter input's title in a line over its
// top; at the top, or when everything fits, that line is hidden.
TEST_F(ModuleLayoutStringsTest, AScrolledTreeKeepsItsInputsTitleOverItsFirstLine) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(3));
  QTreeWidget* tree = Dlg->StringsTree();
  auto* panel = tree->findChild<QFrame*>(QStringLiteral("StringsTreeFirstLinePanel"));
  ASSERT_NE(panel, nullptr);
  auto* title = panel->findChild<QLabel*>();
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(panel->isVisible());  // everything fits
  QTreeWidgetItem* input = tree->topLevelItem(0);
  const int row = tree->visualItemRect(input).height();
  tree->setFixedHeight(tree->height() - tree->viewport()->height() + 2 * row + 4);
  QApplication::processEvents();
  tree->scrollToItem(StringNode(3), QAbstractItemView::PositionAtBottom);
  QApplication::processEvents();
  ASSERT_GT(tree->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(title->text(), input->text(0));
  tree->verticalScrollBar()->setValue(0);
  QApplication::processEvents();
  EXPECT_FALSE(panel->isVisible());
}

// A string's node draws a square per module, in the string's colour once attributed and white before, in rows as
// the tree's width allows: 15 modules in one row on a wide tree, in rows of 6 (3 rows, 40 pixels) on a tree whose
// rows hold 6 squares, and none on a tree too narrow for one square, whose node stays one line high.
TEST_F(ModuleLayoutStringsTest, AStringNodeDrawsItsModulesAsSquaresInRowsThatFitTheTree) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(1));
  ClickNode(StringNode(1));
  ClickModule(0);
  ASSERT_EQ(Module(0).NoStringPar, 1);
  QTreeWidget* tree = Dlg->StringsTree();
  const auto heightAt = [&](int aViewportWidth) {
    tree->setFixedWidth(aViewportWidth + tree->width() - tree->viewport()->width());
    QApplication::processEvents();
    EXPECT_EQ(tree->viewport()->width(), aViewportWidth);
    return tree->visualItemRect(StringNode(1)).height();
  };
  EXPECT_EQ(heightAt(400), 16);
  const QRect cell = tree->visualRect(tree->model()->index(0, 1, tree->model()->index(0, 0)));
  const QImage shown = tree->viewport()->grab().toImage();
  const uint32_t bgr = StringNumberColor(1, false);
  const QColor first = shown.pixelColor(cell.left() + 5, cell.top() + 8);
  EXPECT_EQ(first, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF)) << first.name().toStdString();
  EXPECT_EQ(shown.pixelColor(cell.left() + 12 + 5, cell.top() + 8), QColor(Qt::white));
  EXPECT_EQ(heightAt(36 + 6 * 12), 40);
  EXPECT_EQ(heightAt(40), 16);
  EXPECT_FALSE(tree->viewport()->grab().isNull());
}

// Each square stands for its place in the string: a module taken out of the middle of a full string leaves its
// own square white, not the last one.
TEST_F(ModuleLayoutStringsTest, AStringsSquaresShowWhichPlacesItsModulesHold) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(3));
  ClickNode(StringNode(1));
  for (int i = 0; i < 5; ++i) ClickModule(i);
  ClickModule(1, Qt::RightButton);
  ASSERT_EQ(Module(1).NoStringPar, 0);
  QTreeWidget* tree = Dlg->StringsTree();
  tree->setFixedWidth(400 + tree->width() - tree->viewport()->width());
  QApplication::processEvents();
  const QRect cell = tree->visualRect(tree->model()->index(0, 1, tree->model()->index(0, 0)));
  const QImage shown = tree->viewport()->grab().toImage();
  const uint32_t bgr = StringNumberColor(1, false);
  const QColor colour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  const QColor expected[5] = {colour, QColor(Qt::white), colour, colour, colour};
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(shown.pixelColor(cell.left() + 12 * k + 5, cell.top() + 8), expected[k]) << "place " << k + 1;
}

// A flagged input and the chosen string are framed in black around their fill; an input's row ends in a dotted
// line.
TEST_F(ModuleLayoutStringsTest, TheTreeFramesTheFlaggedInputAndTheChosenStringAndDotsUnderEachInput) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(3));
  QTreeWidget* tree = Dlg->StringsTree();
  QTreeWidgetItem* input = tree->topLevelItem(0);
  const QRect inputRow = tree->visualItemRect(input);
  // The row's bottom: dots, not a full line (some pixels dark, some not).
  {
    const QImage shown = tree->viewport()->grab().toImage();
    int dark = 0, light = 0;
    for (int x = inputRow.left() + 2; x < inputRow.right() - 2; ++x)
      (qGray(shown.pixel(x, inputRow.bottom())) < 200 ? dark : light) += 1;
    EXPECT_GT(dark, 5);
    EXPECT_GT(light, 5);
  }
  struct Case {
    const char* What;
    std::function<void()> Act;
    std::function<QRect()> Row;
  };
  const Case cases[] = {
      {"the flagged input",
       [&] { QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, inputRow.center()); },
       [&] { return tree->visualItemRect(input); }},
      {"the chosen string", [&] { ClickNode(StringNode(2)); }, [&] { return tree->visualItemRect(StringNode(2)); }},
  };
  for (const Case& c : cases) {
    c.Act();
    QApplication::processEvents();
    const QRect row = c.Row();
    const QImage shown = tree->viewport()->grab().toImage();
    for (const QPoint p : {QPoint(row.left(), row.center().y()), QPoint(row.center().x(), row.top()),
                           QPoint(row.right(), row.center().y()), QPoint(row.center().x(), row.bottom())})
      EXPECT_EQ(QColor(shown.pixel(p)), QColor(Qt::black)) << c.What << " at " << p.x() << "," << p.y();
    // Inside the frame, the fill.
    EXPECT_NE(QColor(shown.pixel(row.left() + 2, row.center().y())), QColor(Qt::black)) << c.What;
  }
}

TEST_F(ModuleLayoutStringsTest, AClickAttributesTheChosenStringAndTheRightButtonTakesItAway) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(1));
  ClickModule(3);
  EXPECT_EQ(Module(3).NoStringPar, 0);  // no string chosen: nothing
  ClickNode(StringNode(1));
  ClickModule(3);
  EXPECT_EQ(Module(3).NoStringPar, 1);
  EXPECT_TRUE(HoldsPlace(Module(3)));
  EXPECT_EQ(Layout().NModAttributed(0), 1);
  EXPECT_EQ(StringNode(1)->text(1), QStringLiteral("1 / 15"));
  EXPECT_TRUE(Dlg->AttributionLabel()->text().startsWith(QStringLiteral("14 ")));
  // Every module clicked into the string: the layout's strings are defined and the Shadings 3D page opens.
  for (int i = 0; i < 15; ++i) ClickModule(i);
  EXPECT_EQ(Layout().NModAttributed(0), 15);
  EXPECT_TRUE(Dlg->PageShown(tMLPage::Shadings3D));
  EXPECT_TRUE(Told.isEmpty());  // a click on a module already in the chosen string says nothing
  ClickModule(3, Qt::RightButton);
  EXPECT_EQ(Module(3).NoStringPar, 0);
  EXPECT_FALSE(HoldsPlace(Module(3)));
  EXPECT_EQ(Layout().NModAttributed(0), 14);
  EXPECT_FALSE(Dlg->PageShown(tMLPage::Shadings3D));
}

// A layout made whole (every module placed and in its string) lights its area on the dashboard, with what it is
// ready for, though the near shadings do not use it yet; one module short, it says what is left, in the singular.
TEST_F(ModuleLayoutStringsTest, ACompleteLayoutLightsItsAreaOnTheDashboard) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(1));
  ClickNode(StringNode(1));
  for (int i = 0; i < 14; ++i) ClickModule(i);
  EXPECT_TRUE(Dlg->AttributionLabel()->text().startsWith(QStringLiteral("1 module left"))) << Dlg->AttributionLabel()->text().toStdString();
  ClickModule(14);
  ASSERT_EQ(Layout().NModAttributed(0), 15);
  const auto light = [this] {
    for (const TAreaStatus& a : Window->Session().AreaStatus())
      if (a.Area == "ModuleLayout") return a;
    return TAreaStatus{};
  };
  const TAreaStatus a = light();
  EXPECT_EQ(a.Area, "ModuleLayout");
  EXPECT_GE(a.Severity, static_cast<int>(esInfo)) << a.Message;
  EXPECT_LT(a.Severity, static_cast<int>(esWarning)) << a.Message;
  EXPECT_FALSE(a.Message.empty());
}

TEST_F(ModuleLayoutStringsTest, ADragAttributesEveryModuleItPassesOver) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(3));
  ClickNode(StringNode(3));
  QTest::mousePress(Dlg->TablesView(), Qt::LeftButton, Qt::NoModifier, At(0));
  for (int i = 1; i < 4; ++i) QTest::mouseMove(Dlg->TablesView(), At(i));
  QTest::mouseRelease(Dlg->TablesView(), Qt::LeftButton, Qt::NoModifier, At(3));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Module(i).NoStringPar, 3) << i;
  EXPECT_EQ(Module(4).NoStringPar, 0);
}

// A stroke goes on only while the left or the right button is held: one begun with the middle button attributes
// the module pressed and ends at the first move, as a release.
TEST_F(ModuleLayoutStringsTest, AStrokeOfTheMiddleButtonEndsAtItsFirstMove) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(3));
  ClickNode(StringNode(2));
  QTest::mousePress(Dlg->TablesView(), Qt::MiddleButton, Qt::NoModifier, At(0));
  for (int i = 1; i < 3; ++i) QTest::mouseMove(Dlg->TablesView(), At(i));
  QTest::mouseRelease(Dlg->TablesView(), Qt::MiddleButton, Qt::NoModifier, At(2));
  EXPECT_EQ(Module(0).NoStringPar, 2);
  EXPECT_EQ(Module(1).NoStringPar, 0);
  EXPECT_EQ(Module(2).NoStringPar, 0);
}

// The inputs keep the modules that hold their strings' places: a module suppressed on the mechanical page, or
// the modules of emptied tables, give their places back, for other modules to take.
TEST_F(ModuleLayoutStringsTest, SuppressingAModuleOrEmptyingTheTablesFreesTheirPlacesInTheStrings) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(3));
  AttributeTwoStrings();
  const TInvCircuit& input = *Layout().InvCircuit(1);
  ASSERT_EQ(input.NModAttributed(), 10);
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Mechanical));
  ClickModule(2, Qt::RightButton);
  EXPECT_TRUE(Module(2).Suppressed);
  EXPECT_EQ(Module(2).NoStringPar, 0);
  EXPECT_EQ(input.NModAttributed(), 9);
  EXPECT_EQ(input.NModNotAttributed(1), 1);  // string 1 has the place again
  QTest::mouseClick(Dlg->SuppressModulesButton(), Qt::LeftButton);
  ASSERT_EQ(Layout().NModDefined(0), 0);
  EXPECT_EQ(input.NModAttributed(), 0);
  EXPECT_EQ(input.NModNotAttributed(0), 15);
}

// The pointer over a module labels it in three lines: its table, its place (or that it is suppressed), its
// inverter input and string (or that it has none); off the tables the label goes.
TEST_F(ModuleLayoutStringsTest, TheModuleUnderThePointerIsLabelledWithItsPlaceAndString) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(3));
  AttributeTwoStrings();
  const QString table = QString::fromStdString(Layout().MLTable(1)->Comment);
  const auto place = [this](int aIndex) {
    return QStringLiteral("Module row %1, column %2").arg(Module(aIndex).NoModLig).arg(Module(aIndex).NoModCol);
  };
  QTest::mouseMove(Dlg->TablesView(), At(6));
  EXPECT_EQ(Dlg->ModuleLabel(), table + QLatin1Char('\n') + place(6) + QStringLiteral("\nInverter #1, String 2"));
  // Shown in a pale yellow box of at least 130 x 50 beside the pointer, kept within the drawing.
  QLabel* box = Dlg->ModuleLabelBox();
  ASSERT_TRUE(box->isVisible());
  EXPECT_EQ(box->text(), Dlg->ModuleLabel());
  EXPECT_GE(box->width(), 130);
  EXPECT_GE(box->height(), 50);
  EXPECT_TRUE(box->styleSheet().contains(QStringLiteral("rgb(255, 255, 128)")));
  EXPECT_TRUE(Dlg->TablesView()->rect().contains(box->geometry()));
  if (At(6).x() + 5 + box->width() <= Dlg->TablesView()->width() && At(6).y() - 5 - box->height() >= 0) {
    EXPECT_EQ(box->geometry().bottomLeft() + QPoint(0, 1), At(6) + QPoint(5, -5));
  }
  QTest::mouseMove(Dlg->TablesView(), At(12));
  EXPECT_EQ(Dlg->ModuleLabel(), table + QLatin1Char('\n') + place(12) + QStringLiteral("\nNot attributed"));
  QTest::mouseMove(Dlg->TablesView(), QPoint(2, 2));
  EXPECT_TRUE(Dlg->ModuleLabel().isEmpty());
  EXPECT_FALSE(box->isVisible());
  // A stroke labels none of the modules it passes over; a zoom takes the label away.
  QTest::mouseMove(Dlg->TablesView(), At(12));
  ASSERT_FALSE(Dlg->ModuleLabel().isEmpty());
  QTest::mousePress(Dlg->TablesView(), Qt::RightButton, Qt::NoModifier, At(12));
  QTest::mouseMove(Dlg->TablesView(), At(13));
  EXPECT_TRUE(Dlg->ModuleLabel().isEmpty());
  QTest::mouseRelease(Dlg->TablesView(), Qt::RightButton, Qt::NoModifier, At(13));
  QTest::mouseMove(Dlg->TablesView(), At(6));
  ASSERT_FALSE(Dlg->ModuleLabel().isEmpty());
  Dlg->OnClickZoomArr();
  EXPECT_TRUE(Dlg->ModuleLabel().isEmpty());
}

TEST_F(ModuleLayoutStringsTest, RefusedAttributionsAreToldAndChangeNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(3));
  AttributeTwoStrings();
  // Module 0 is in string 1: with string 3 chosen a click says so.
  ClickNode(StringNode(3));
  ClickModule(0);
  EXPECT_EQ(Module(0).NoStringPar, 1);
  ASSERT_EQ(Told.size(), 1);
  EXPECT_EQ(Told[0], QStringLiteral("This module is already attributed to string 1"));
  // String 1 holds its 5: a sixth module clicked into it is refused and stays free.
  ClickNode(StringNode(1));
  ClickModule(12);
  EXPECT_EQ(Module(12).NoStringPar, 0);
  EXPECT_FALSE(HoldsPlace(Module(12)));
  ASSERT_EQ(Told.size(), 2);
  EXPECT_EQ(Told[1], QStringLiteral("All modules of this string are already attributed ! "));
  EXPECT_EQ(Layout().NModAttributed(0), 10);
}

// Once the strings are defined, Set Modules asks first: No changes nothing, Yes refills with the page's spacing
// (landscape modules 2.008 m wide, 1.002 m high, 0.6 m apart in the 7 x 6 m table: 2.608 n - 0.6 <= 7.01 gives 2
// columns, 1.602 n - 0.6 <= 6.01 gives 4 rows).
TEST_F(ModuleLayoutStringsTest, SettingModulesOverDefinedStringsAsksFirst) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(1));
  ClickNode(StringNode(1));
  for (int i = 0; i < 15; ++i) ClickModule(i);
  ASSERT_EQ(Layout().NModAttributed(0), 15);
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Mechanical));
  QStringList asked;
  bool answer = false;
  Dlg->Ask = [&](const QString&, const QString& aText) {
    asked << aText;
    return answer;
  };
  tarvik_testing::RetypeEdit(Dlg->Control<QLineEdit>(kMLSpacingXId), QStringLiteral("0.6"));
  tarvik_testing::RetypeEdit(Dlg->Control<QLineEdit>(kMLSpacingYId), QStringLiteral("0.6"));
  QTest::mouseClick(Dlg->SetModulesButton(), Qt::LeftButton);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].endsWith(QStringLiteral(". \nDo you really want to do that?"))) << asked[0].toStdString();
  EXPECT_EQ(Layout().NModDefined(0), 15);
  EXPECT_EQ(Layout().NModAttributed(0), 15);
  answer = true;
  QTest::mouseClick(Dlg->SetModulesButton(), Qt::LeftButton);
  EXPECT_EQ(asked.size(), 2);
  EXPECT_EQ(Layout().MLTable(1)->GetNColMod(), 2);
  EXPECT_EQ(Layout().NModDefined(0), 8);
  EXPECT_TRUE(Told.isEmpty());
}

TEST_F(ModuleLayoutStringsTest, ADragInSwapModeExchangesTheStringsOfTwoModules) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(3));
  AttributeTwoStrings();
  Dlg->SwapModulesAction()->trigger();
  ASSERT_TRUE(Dlg->DragModuleAttrib());
  struct Case {
    const char* What;
    int From, To;
    int FromAfter, ToAfter;
  };
  const Case cases[] = {
      {"strings 1 and 2 exchanged", 1, 7, 2, 1},
      {"and back again", 1, 7, 1, 2},
      {"a release on the start module", 2, 2, 1, 1},
      {"a free module refuses the swap", 3, 13, 1, 0},
  };
  for (const Case& c : cases) {
    QTest::mousePress(Dlg->TablesView(), Qt::LeftButton, Qt::NoModifier, At(c.From));
    QTest::mouseMove(Dlg->TablesView(), At(c.To));
    QTest::mouseRelease(Dlg->TablesView(), Qt::LeftButton, Qt::NoModifier, At(c.To));
    EXPECT_EQ(Module(c.From).NoStringPar, c.FromAfter) << c.What;
    EXPECT_EQ(Module(c.To).NoStringPar, c.ToAfter) << c.What;
    EXPECT_EQ(Layout().NModAttributed(0), 10) << c.What;
  }
  EXPECT_TRUE(HoldsPlace(Module(1)));
  EXPECT_TRUE(HoldsPlace(Module(7)));
  // A click in the tree ends the swap mode.
  ClickNode(StringNode(3));
  EXPECT_FALSE(Dlg->DragModuleAttrib());
  EXPECT_FALSE(Dlg->SwapModulesAction()->isChecked());
}

// The pointer tells the stroke: hidden over a stroke begun on an attributed module, the drag shape while a swap is
// dragged, and the default shape again at every release.
TEST_F(ModuleLayoutStringsTest, TheCursorFollowsTheStrokeAndComesBackAtTheRelease) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(3));
  AttributeTwoStrings();
  struct Case {
    const char* What;
    bool Swap;
    int From, To;
    Qt::CursorShape During;
  };
  const Case cases[] = {
      {"a stroke from an attributed module", false, 1, 2, Qt::BlankCursor},
      {"a swap dragged", true, 1, 7, Qt::DragMoveCursor},
  };
  for (const Case& c : cases) {
    if (c.Swap != Dlg->DragModuleAttrib()) Dlg->SwapModulesAction()->trigger();
    QTest::mousePress(Dlg->TablesView(), Qt::LeftButton, Qt::NoModifier, At(c.From));
    EXPECT_EQ(Dlg->TablesView()->cursor().shape(), c.During) << c.What;
    QTest::mouseMove(Dlg->TablesView(), At(c.To));
    EXPECT_EQ(Dlg->TablesView()->cursor().shape(), c.During) << c.What;
    QTest::mouseRelease(Dlg->TablesView(), Qt::LeftButton, Qt::NoModifier, At(c.To));
    EXPECT_EQ(Dlg->TablesView()->cursor().shape(), Qt::ArrowCursor) << c.What;
  }
}

TEST_F(ModuleLayoutStringsTest, ASwapWithAModuleThatClaimsAFullStringWithoutAPlaceLeavesBothAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(3));
  AttributeTwoStrings();
  // Module 9 (string 2) read from a file as string 1, which already holds its 5: a claim without a place.
  TModule& claim = Module(9);
  claim.ClearStringAttrib(false);
  claim.NoStringPar = 1;
  ASSERT_FALSE(HoldsPlace(claim));
  TModule& other = Module(6);  // string 2, in its place
  // Freeing both places before taking the new ones would leave module 6 without string 2 and string 1 full.
  EXPECT_FALSE(MLSwapStrings(claim, other));
  EXPECT_EQ(claim.NoStringPar, 1);
  EXPECT_EQ(other.NoStringPar, 2);
  EXPECT_TRUE(HoldsPlace(other));
}

// The attribution window writes to the log that it opened and the options its distribution starts from.
TEST_F(ModuleLayoutStringsTest, TheAttributionWindowLogsItsOptionsAtOpening) {
  ASSERT_TRUE(GlobalLogExists());
  size_t before = 0;
  WithGlobalLog([&before](TLogFile& aLog) {
    std::ifstream in(aLog.FileName(), std::ios::binary | std::ios::ate);
    before = in ? static_cast<size_t>(in.tellg()) : 0;
  });
  ASSERT_NO_FATAL_FAILURE(OpenFilled(3));
  QTest::mouseClick(Dlg->AutoAttributionButton(), Qt::LeftButton);
  ASSERT_NE(Dlg->StringsAttribForm(), nullptr);
  QTRY_VERIFY(Dlg->StringsAttribForm()->FormReady());
  std::string text;
  WithGlobalLog([&text](TLogFile& aLog) {
    std::ifstream in(aLog.FileName(), std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  });
  text.erase(0, std::min(before, text.size()));  // what this test wrote
  const size_t in = text.find("TMLInvStringsAtt");  // the log cuts the class name to its column
  ASSERT_NE(in, std::string::npos) << text;
  EXPECT_NE(text.find("ModuleRows = ", in), std::string::npos) << text;
  EXPECT_NE(text.find("NMLTables = 1", in), std::string::npos) << text;
}

TEST_F(ModuleLayoutStringsTest, TheAttributionWindowDistributesAndClearsTheLayout) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(3));
  QTest::mouseClick(Dlg->AutoAttributionButton(), Qt::LeftButton);
  TMLStringsAttribForm* w = Dlg->StringsAttribForm();
  ASSERT_NE(w, nullptr);
  QTRY_VERIFY(w->FormReady());
  // One orientation: no orientation buttons; one table: nothing from table to table.
  EXPECT_FALSE(w->DistributeOrientButton()->isVisible());
  EXPECT_FALSE(w->ClearOrientButton()->isVisible());
  EXPECT_FALSE(w->TablesGroup()->isVisible());
  QTest::mouseClick(w->DistributeAllButton(), Qt::LeftButton);
  EXPECT_EQ(Layout().NModAttributed(0), 15);
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(StringNode(s)->text(1), QStringLiteral("5 / 5")) << s;
  EXPECT_TRUE(Dlg->PageShown(tMLPage::Shadings3D));
  // Clearing the chosen inputs with none chosen tells so and clears nothing.
  {
    tarvik_testing::TMessageHook hook;
    QTest::mouseClick(w->ClearSelectedInputsButton(), Qt::LeftButton);
    EXPECT_EQ(hook.Count(), 1);
    EXPECT_EQ(hook.LastText(), UiText("SelectInvToBeCleared"));
    EXPECT_EQ(hook.Messages().back().Caption, UiText("Info", toCapital));
  }
  EXPECT_EQ(Layout().NModAttributed(0), 15);
  QTest::mouseClick(w->ClearAllButton(), Qt::LeftButton);
  EXPECT_EQ(Layout().NModAttributed(0), 0);
  EXPECT_FALSE(Dlg->PageShown(tMLPage::Shadings3D));
  // A choice stays the settings' once the window closes (there is nothing to cancel).
  w->ModulesModeButton(fmLefToRightCont)->click();
  EXPECT_EQ(w->Settings().ModulesMode, fmLefToRightCont);
  w->close();
  EXPECT_EQ(w->Settings().ModulesMode, fmLefToRightCont);
  EXPECT_EQ(Dlg->graphicsEffect(), nullptr);  // the editor no longer dimmed
  // Going back and forth up the columns is chosen; the window opened again runs the strings along the rows
  // again, the table holding more than one column of modules.
  w->ModulesModeButton(fmBackAndForth)->click();
  w->findChild<QRadioButton*>(QStringLiteral("ModFillVertRadioB"))->click();
  ASSERT_EQ(w->Settings().ModulesOrient, foVertical);
  // Upwards there is no left-to-right mode: both buttons are out of reach, not only out of sight.
  for (const tFillingMode m : {fmLefToRightAlign, fmLefToRightCont}) {
    EXPECT_FALSE(w->ModulesModeButton(m)->isVisible()) << m;
    EXPECT_FALSE(w->ModulesModeButton(m)->isEnabled()) << m;
  }
  EXPECT_NE(w->findChild<QToolButton*>(QStringLiteral("GeneralInfoHelpBtn")), nullptr);
  // A second request takes the first window's place.
  const QPoint at = w->pos();
  QTest::mouseClick(Dlg->AutoAttributionButton(), Qt::LeftButton);
  ASSERT_NE(Dlg->StringsAttribForm(), nullptr);
  EXPECT_EQ(Dlg->StringsAttribForm()->pos(), at);
  QTRY_VERIFY(Dlg->StringsAttribForm()->FormReady());
  EXPECT_EQ(Dlg->StringsAttribForm()->Settings().ModulesOrient, foHorizontal);
}

// The options chosen at one attribution are those the next editor's attribution starts from.
TEST_F(ModuleLayoutStringsTest, TheNextEditorsAttributionStartsFromTheOptionsChosenLast) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(3));
  QTest::mouseClick(Dlg->AutoAttributionButton(), Qt::LeftButton);
  ASSERT_NE(Dlg->StringsAttribForm(), nullptr);
  QTRY_VERIFY(Dlg->StringsAttribForm()->FormReady());
  // Options other than those the window opened with.
  const TStringsAttrib& first = Dlg->StringsAttribForm()->Settings();
  const tFillingMode mode = first.ModulesMode == fmBackAndForth ? fmLefToRightCont : fmBackAndForth;
  ASSERT_NE(first.ModulesOrigin, foBottomRight);
  ASSERT_NE(first.ModuleRows, frTwoRow);
  Dlg->StringsAttribForm()->ModulesModeButton(mode)->click();
  Dlg->StringsAttribForm()->ModulesOriginButton(foBottomRight)->click();
  Dlg->StringsAttribForm()->ModuleRowsButton(2)->click();
  ASSERT_EQ(first.ModulesMode, mode);
  Dlg->reject();
  Dlg.reset();
  ASSERT_NO_FATAL_FAILURE(OpenFilled(3));
  QTest::mouseClick(Dlg->AutoAttributionButton(), Qt::LeftButton);
  ASSERT_NE(Dlg->StringsAttribForm(), nullptr);
  QTRY_VERIFY(Dlg->StringsAttribForm()->FormReady());
  const TStringsAttrib& again = Dlg->StringsAttribForm()->Settings();
  EXPECT_EQ(again.ModulesMode, mode);
  EXPECT_EQ(again.ModulesOrigin, foBottomRight);
  EXPECT_EQ(again.ModuleRows, frTwoRow);
}

TEST_F(ModuleLayoutStringsTest, CancelGivesBackTheStringsAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(OpenFilled(3));
  AttributeTwoStrings();
  Dlg->reject();
  EXPECT_TRUE(Layout().IsEqual(Dlg->LayoutAtOpening(), 0xFFFFFFFFu, true) == 0);
  EXPECT_EQ(Layout().NModAttributed(0), 0);
}

}  // namespace
}  // namespace tarvik::ui
