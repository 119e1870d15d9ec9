// The module layout's print dialog as a user works it, on the demo's four rows of sheds (one orientation, a table
// per row, eight strings of 15 on eight inverters, two strings a row: inputs 1 and 2 on row 1, 3 and 4 on row 2 ...):
// the page a layout without pages opens on, the tables chosen by table or by inverter input, pages added and
// removed, the zoom and drag of a page's window, OK and Cancel.
#include <memory>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "plot/modulelayout/ml_tables_plot.h"
#include "project/modulelayout/ml_print_page.h"
#include "project/modulelayout/module_layout.h"
#include "project/variant/vcalcul.h"
#include "shading/scene/shd_scene.h"
#include "ui/modulelayout/ml_demo_sheds.h"
#include "ui/modulelayout/ml_print_form.h"
#include "ui/framework/orientation_views.h"
#include "module_layout_test_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

class ModuleLayoutPrintTest : public TMLDemoFixture {
 protected:
  ModuleLayoutPrintTest() : TMLDemoFixture(QStringLiteral("module_layout_print")) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TMLDemoFixture::SetUp());
    ASSERT_TRUE(PutDemoShedsLayout(*Variant));
    ASSERT_EQ(Layout().NMLTables(), 4);
    ASSERT_EQ(Layout().NModAttributed(0), 120);
  }
  void TearDown() override {
    if (Print && Print->isVisible()) Print->reject();
    Print.reset();
    TMLDemoFixture::TearDown();
  }
  void OpenPrint() {
    // The editor makes the inverter inputs; the dialog alone on the layout needs them too.
    if (Layout().InvCircuits.empty()) (void)Layout().DefInvCircuits_FromMainArray();
    Print = std::make_unique<TModuleLayoutPrintForm>(Window.get(), *Variant);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Print));
    QApplication::processEvents();
  }
  // Toggles the row of a list that stands for aObject.
  static void ClickRow(QListWidget* aList, int aObject) {
    for (int i = 0; i < aList->count(); ++i)
      if (aList->item(i)->data(Qt::UserRole).toInt() == aObject) {
        QTest::mouseClick(aList->viewport(), Qt::LeftButton, {}, aList->visualItemRect(aList->item(i)).center());
        return;
      }
    ADD_FAILURE() << "no row for " << aObject;
  }
  static std::vector<int> ChosenRows(QListWidget* aList) {
    std::vector<int> rows;
    for (int i = 0; i < aList->count(); ++i)
      if (aList->item(i)->isSelected()) rows.push_back(aList->item(i)->data(Qt::UserRole).toInt());
    return rows;
  }
  std::vector<int32_t> Selection() const { return Print->Page()->MLTablesSelected; }
  // Near the left end, where a radio button or a check box takes the click (its label may be shorter than it).
  void Click(QAbstractButton* aButton) {
    QTest::mouseClick(aButton, Qt::LeftButton, {}, QPoint(8, aButton->height() / 2));
  }

  std::unique_ptr<TModuleLayoutPrintForm> Print;
};

// A layout without pages opens on "Page 1" of every table (whole view); with one orientation the first choice
// reads "All tables" and the orientation box is off; the four rows and eight inputs open both other choices.
// Cancel leaves the layout without pages, as it came.
TEST_F(ModuleLayoutPrintTest, ALayoutWithoutPagesOpensOnAPageOfEveryTable) {
  ASSERT_TRUE(Layout().MLPrintPages.empty());
  Layout().NoOrientSel = 3;  // what the editor showed: given back whatever the dialog showed
  ASSERT_NO_FATAL_FAILURE(OpenPrint());
  ASSERT_EQ(Layout().MLPrintPages.size(), 1u);
  EXPECT_EQ(Print->PageCombo()->currentText(), QStringLiteral("Page 1"));
  EXPECT_EQ(Print->Page()->MLPageChoice, mlpOrient);
  EXPECT_EQ(Selection(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_TRUE(Print->WholeViewRadio()->isChecked());
  EXPECT_TRUE(Print->ByOrientationRadio()->isChecked());
  EXPECT_EQ(Print->ByOrientationRadio()->text(), QStringLiteral("All tables"));
  EXPECT_FALSE(Print->OrientCombo()->isEnabled());
  EXPECT_TRUE(Print->ByTableRadio()->isEnabled());
  EXPECT_TRUE(Print->ByMPPTRadio()->isEnabled());
  EXPECT_FALSE(Print->TablesList()->isEnabled());  // until their choice is made
  EXPECT_FALSE(Print->RemovePageAction()->isEnabled());
  EXPECT_EQ(Print->TablesList()->count(), 4);
  // One header for the sub-array, then the eight inputs.
  ASSERT_EQ(Print->InputsList()->count(), 9);
  EXPECT_EQ(Print->InputsList()->item(0)->data(Qt::UserRole).toInt(), 0);
  EXPECT_TRUE(Print->InputsList()->item(0)->text().startsWith(QStringLiteral("Array of 8 strings 8 inverters")));
  EXPECT_EQ(Print->InputsList()->item(1)->text(), QStringLiteral("Inv. 1   string #1"));
  EXPECT_TRUE(Layout().PaintFromPrintForm);
  Click(Print->findChild<QPushButton*>(QStringLiteral("CancelBtn")));
  EXPECT_FALSE(Print->isVisible());
  EXPECT_TRUE(Layout().MLPrintPages.empty());
  EXPECT_EQ(Layout().NoOrientSel, 3);
  EXPECT_FALSE(Layout().PaintFromPrintForm);
}

// Inputs chosen select every row their strings lie on: inputs 3 and 5 are on rows 2 and 3, inputs 1 and 2 both on
// row 1. The sub-array's header chooses nothing: a page of it alone prints nothing and goes at OK.
TEST_F(ModuleLayoutPrintTest, InputsChosenSelectTheTablesTheyFeed) {
  ASSERT_NO_FATAL_FAILURE(OpenPrint());
  Click(Print->ByMPPTRadio());
  EXPECT_EQ(Print->Page()->MLPageChoice, mlpInvMPPT);
  EXPECT_TRUE(Print->InputsList()->isEnabled());
  EXPECT_FALSE(Print->TablesList()->isEnabled());
  EXPECT_TRUE(Selection().empty());
  ClickRow(Print->InputsList(), 3);
  ClickRow(Print->InputsList(), 5);
  EXPECT_EQ(Selection(), (std::vector<int32_t>{2, 3}));
  ClickRow(Print->InputsList(), 3);  // let go again
  ClickRow(Print->InputsList(), 5);
  ClickRow(Print->InputsList(), 1);
  ClickRow(Print->InputsList(), 2);
  EXPECT_EQ(Selection(), (std::vector<int32_t>{1}));
  ClickRow(Print->InputsList(), 1);
  ClickRow(Print->InputsList(), 2);
  ClickRow(Print->InputsList(), 0);  // the header
  EXPECT_TRUE(ChosenRows(Print->InputsList()).empty());
  EXPECT_TRUE(Selection().empty());
  Click(Print->OkButton());
  EXPECT_FALSE(Print->isVisible());
  EXPECT_TRUE(Layout().MLPrintPages.empty());
  EXPECT_FALSE(Layout().PaintFromPrintForm);
}

// Rows 3 and 4 turned to a second orientation: the first choice reads "All tables of the orientation", the
// orientation box lists the scene's two; choosing the second shows its rows alone and the inputs feeding them
// (inputs 5 to 8), and the page keeps that orientation.
TEST_F(ModuleLayoutPrintTest, ASecondOrientationShowsItsOwnTablesAndInputs) {
  auto* scene = dynamic_cast<TShdScene*>(Variant->ShdScene.get());
  ASSERT_NE(scene, nullptr);
  scene->NOrient_Shd = 2;
  scene->OrientTiltMean[1] = scene->OrientTiltMean[2] = 25 * 0.017453292519943295;
  scene->OrientAzimMean[2] = 30 * 0.017453292519943295;
  Layout().MLTable(3)->NoOrient3D = Layout().MLTable(4)->NoOrient3D = 2;
  Layout().NOrientations = 2;
  Layout().NoOrientSel = 1;
  ASSERT_NO_FATAL_FAILURE(OpenPrint());
  EXPECT_EQ(Print->ByOrientationRadio()->text(), QStringLiteral("All tables of the orientation"));
  QComboBox* orient = Print->OrientCombo();
  EXPECT_TRUE(orient->isEnabled());
  ASSERT_EQ(orient->count(), 2);
  EXPECT_TRUE(orient->itemText(1).endsWith(QStringLiteral("#2, tilt 25.0°, azim. 30.0°"))) << orient->itemText(1).toStdString();
  EXPECT_EQ(Selection(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Print->TablesList()->count(), 2);
  orient->setCurrentIndex(1);
  emit orient->activated(1);
  EXPECT_EQ(Print->Page()->NoOrientSel, 2);
  EXPECT_EQ(Selection(), (std::vector<int32_t>{3, 4}));
  ASSERT_EQ(Print->TablesList()->count(), 2);
  EXPECT_EQ(Print->TablesList()->item(0)->data(Qt::UserRole).toInt(), 3);
  std::vector<int> inputs;
  for (int i = 0; i < Print->InputsList()->count(); ++i) inputs.push_back(Print->InputsList()->item(i)->data(Qt::UserRole).toInt());
  EXPECT_EQ(inputs, (std::vector<int>{0, 5, 6, 7, 8}));
  Click(Print->OkButton());
  ASSERT_EQ(Layout().MLPrintPages.size(), 1u);
  EXPECT_EQ(Layout().MLPrintPages[0]->NoOrientSel, 2);
  EXPECT_EQ(Layout().NoOrientSel, 1);  // the editor's orientation back
}

// Each page keeps the tables chosen for it while the user goes from page to page; removing the second of three
// gives the third the name "Page 2" and shows the first; OK keeps the pages and the report switch.
TEST_F(ModuleLayoutPrintTest, PagesKeepTheirOwnTablesAndStayNumbered) {
  ASSERT_NO_FATAL_FAILURE(OpenPrint());
  Click(Print->ByTableRadio());
  ClickRow(Print->TablesList(), 2);
  ClickRow(Print->TablesList(), 4);
  EXPECT_EQ(Selection(), (std::vector<int32_t>{2, 4}));
  TMLPrintPage* first = Print->Page();
  Print->AddPageAction()->trigger();
  ASSERT_EQ(Layout().MLPrintPages.size(), 2u);
  EXPECT_EQ(Print->PageCombo()->currentText(), QStringLiteral("Page 2"));
  EXPECT_TRUE(Print->ByOrientationRadio()->isChecked());
  EXPECT_EQ(Selection(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_TRUE(Print->RemovePageAction()->isEnabled());
  Click(Print->ByTableRadio());
  ClickRow(Print->TablesList(), 1);
  EXPECT_EQ(Selection(), (std::vector<int32_t>{1}));
  // Back to the first page: its own rows, not the second page's.
  Print->PageCombo()->setCurrentIndex(0);
  emit Print->PageCombo()->activated(0);
  EXPECT_EQ(Print->Page(), first);
  EXPECT_EQ(Selection(), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(ChosenRows(Print->TablesList()), (std::vector<int>{2, 4}));
  EXPECT_EQ(Layout().MLPrintPages[1]->MLTablesSelected, (std::vector<int32_t>{1}));

  Print->AddPageAction()->trigger();
  TMLPrintPage* third = Print->Page();
  Print->PageCombo()->setCurrentIndex(1);
  emit Print->PageCombo()->activated(1);
  Print->RemovePageAction()->trigger();
  ASSERT_EQ(Layout().MLPrintPages.size(), 2u);
  EXPECT_EQ(Layout().MLPrintPages[1].get(), third);
  EXPECT_EQ(third->PageName, "Page 2");
  EXPECT_EQ(Print->PageCombo()->itemText(1), QStringLiteral("Page 2"));
  EXPECT_EQ(Print->Page(), first);
  Print->RemovePageAction()->trigger();
  EXPECT_EQ(Layout().MLPrintPages.size(), 1u);
  EXPECT_FALSE(Print->RemovePageAction()->isEnabled());

  ASSERT_FALSE(Layout().EnablePrintOnReport);
  Click(Print->IncludeOnReportCheck());
  Click(Print->OkButton());
  EXPECT_FALSE(Print->isVisible());
  ASSERT_EQ(Layout().MLPrintPages.size(), 1u);
  EXPECT_EQ(Layout().MLPrintPages[0]->PageName, "Page 1");
  EXPECT_TRUE(Layout().EnablePrintOnReport);
}

// Cancel after pages were added, changed and removed gives back the pages and the report switch of the start.
TEST_F(ModuleLayoutPrintTest, CancelGivesBackThePagesAndTheReportSwitch) {
  auto page = std::make_unique<TMLPrintPage>();
  page->PageName = "Page 1";
  page->MLPageChoice = mlpTable;
  page->MLTablesSelected = {3};
  Layout().MLPrintPages.push_back(std::move(page));
  Layout().EnablePrintOnReport = true;
  TModuleLayout atStart(Variant);
  atStart.CopyInst(Layout());
  ASSERT_NO_FATAL_FAILURE(OpenPrint());
  EXPECT_TRUE(Print->ByTableRadio()->isChecked());
  EXPECT_EQ(ChosenRows(Print->TablesList()), (std::vector<int>{3}));
  ClickRow(Print->TablesList(), 1);
  Print->AddPageAction()->trigger();
  Click(Print->PartialViewRadio());
  Click(Print->IncludeOnReportCheck());
  Print->PageCombo()->setCurrentIndex(0);
  emit Print->PageCombo()->activated(0);
  Print->RemovePageAction()->trigger();
  ASSERT_NE(Layout().IsEqual(atStart), 0u);
  QTest::keyClick(Print.get(), Qt::Key_Escape);
  EXPECT_FALSE(Print->isVisible());
  EXPECT_EQ(Layout().IsEqual(atStart), 0u);
  ASSERT_EQ(Layout().MLPrintPages.size(), 1u);
  EXPECT_EQ(Layout().MLPrintPages[0]->MLTablesSelected, (std::vector<int32_t>{3}));
  EXPECT_TRUE(Layout().EnablePrintOnReport);
}

// Zooming in narrows the window by 0.85 a step and stops once it is 11.7 m wide or less; zooming out stops at
// zoom 2. A drag moves the window by the pointer's move and keeps its size.
TEST_F(ModuleLayoutPrintTest, ZoomStepsStopAndADragMovesTheWindow) {
  ASSERT_NO_FATAL_FAILURE(OpenPrint());
  Click(Print->PartialViewRadio());
  EXPECT_FALSE(Print->Page()->PrintWholeView);
  int steps = 0;
  while (Print->ZoomInAction()->isEnabled() && steps < 40) {
    const double width = Print->Page()->AxeXValUp - Print->Page()->AxeXValLow;
    const double zoom = Print->Page()->Zoom;
    Print->ZoomInAction()->trigger();
    ++steps;
    EXPECT_NEAR(Print->Page()->Zoom, zoom * 0.85, 1e-9) << steps;
    EXPECT_NEAR(Print->Page()->AxeXValUp - Print->Page()->AxeXValLow, width * 0.85, 1e-6) << steps;
  }
  EXPECT_GE(steps, 1);
  EXPECT_LT(steps, 40);
  const double zoomed = Print->Page()->Zoom;
  Print->OnClickZoomIn();  // refused: nothing changes
  EXPECT_DOUBLE_EQ(Print->Page()->Zoom, zoomed);

  TMLTablesPlot& plot = Print->Plot();
  const QPoint from = Print->View()->rect().center();
  const QPoint to = from + QPoint(60, -40);
  const double movedX = plot.AxeX->ValSujP(to.x()) - plot.AxeX->ValSujP(from.x());
  const double movedY = plot.AxeY->ValSujP(to.y()) - plot.AxeY->ValSujP(from.y());
  ASSERT_GT(movedX, 0);
  ASSERT_GT(movedY, 0);  // up the page
  const double lowX = plot.AxeX->ValLow, lowY = plot.AxeY->ValLow;
  const double widthX = plot.AxeX->ValUp - lowX, widthY = plot.AxeY->ValUp - lowY;
  QTest::mousePress(Print->View(), Qt::LeftButton, {}, from);
  QTest::mouseMove(Print->View(), to);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), Print->View()->mapToGlobal(QPointF(to)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Print->View(), &move);
  QTest::mouseRelease(Print->View(), Qt::LeftButton, {}, to);
  const TMLPrintPage& p = *Print->Page();
  EXPECT_NEAR(p.AxeXValLow, lowX - movedX, 1e-6);
  EXPECT_NEAR(p.AxeYValLow, lowY - movedY, 1e-6);
  EXPECT_NEAR(p.AxeXValUp - p.AxeXValLow, widthX, 1e-6);
  EXPECT_NEAR(p.AxeYValUp - p.AxeYValLow, widthY, 1e-6);

  for (int i = 0; i < 40 && Print->ZoomOutAction()->isEnabled(); ++i) Print->ZoomOutAction()->trigger();
  EXPECT_DOUBLE_EQ(Print->Page()->Zoom, 2.0);
  EXPECT_FALSE(Print->ZoomOutAction()->isEnabled());
}

}  // namespace
}  // namespace tarvik::ui
