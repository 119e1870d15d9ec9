// The module layout editor's table choice and module arrangement as a user works them, on the demo's four rows of
// sheds (every module placed and attributed): the tables box and its arrows, the arrangement's inner pages acting
// on every table or on the selection only, and the group that chooses the names written over the tables.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <gtest/gtest.h>

#include "plot/modulelayout/ml_tables_plot.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"
#include "ui/framework/orientation_views.h"
#include "ui/modulelayout/ml_demo_sheds.h"
#include "ui/framework/qt_ui_bridge.h"
#include "ui/modulelayout/module_layout_form.h"
#include "util/core/ui_bridge.h"
#include "module_layout_test_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

class ModuleLayoutTablesTest : public TMLDemoFixture {
 protected:
  ModuleLayoutTablesTest() : TMLDemoFixture(QStringLiteral("module_layout_tables")) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TMLDemoFixture::SetUp());
    ASSERT_TRUE(PutDemoShedsLayout(*Variant));
    ASSERT_EQ(Layout().NMLTables(), 4);
    ASSERT_EQ(Layout().NModAttributed(0), 120);
    Dlg = std::make_unique<TModuleLayoutForm>(Window.get(), *Variant);
    Dlg->Tell = [](const QString&, const QString&) {};
    Dlg->Ask = [](const QString&, const QString&) { return false; };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
    QApplication::processEvents();  // the opening checks
    Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Mechanical));
    ASSERT_EQ(Dlg->ActivePage(), tMLPage::Mechanical);
  }
  void Click(QAbstractButton* aButton) { QTest::mouseClick(aButton, Qt::LeftButton); }
  // On its round: a radio button takes clicks on its round and its text only.
  void ClickRadio(QRadioButton* aRadio) { QTest::mouseClick(aRadio, Qt::LeftButton, {}, QPoint(6, aRadio->height() / 2)); }
  void ClickTab(tMLFillScope aScope) {
    QTabBar* bar = Dlg->SetModulesPages()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(static_cast<int>(aScope)).center());
  }
  int32_t Selected() { return Layout().NoMLTableSel; }
};

TEST_F(ModuleLayoutTablesTest, TheTablesBoxAndItsArrowsChooseTheTableWithinTheTables) {
  QComboBox* box = Dlg->MLTablesCombo();
  ASSERT_EQ(box->count(), 4);
  // Each line names its table with its sizes.
  const TMLTable& t1 = *Layout().MLTable(1);
  EXPECT_TRUE(box->itemText(0).startsWith(QString::fromStdString(t1.Comment))) << box->itemText(0).toStdString();
  EXPECT_TRUE(box->itemText(0).endsWith(QStringLiteral(" m"))) << box->itemText(0).toStdString();
  ASSERT_EQ(Selected(), 1);
  Click(Dlg->MLTablesArrow(false));  // before the first: stays
  EXPECT_EQ(Selected(), 1);
  Click(Dlg->MLTablesArrow(true));
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(box->currentIndex(), 1);
  // The selected table's values follow it.
  EXPECT_EQ(Dlg->findChild<QLabel*>(QStringLiteral("TableNameVLabel"))->text(),
            QString::fromStdString(Layout().MLTable(2)->TableName(1)));
  // The keyboard on the box takes the last table; the next arrow stays there.
  box->setFocus();
  QTest::keyClick(box, Qt::Key_End);
  EXPECT_EQ(Selected(), 4);
  Click(Dlg->MLTablesArrow(true));
  EXPECT_EQ(Selected(), 4);
  EXPECT_EQ(box->currentIndex(), 3);
}

TEST_F(ModuleLayoutTablesTest, TheSelectionPageActsOnTheChosenTableOnlyAndTheAllPageOnEvery) {
  // Every module is attributed: Set Modules asks before refilling, and the user goes on.
  Dlg->Ask = [](const QString&, const QString&) { return true; };
  // Four tables in one orientation: the all-tables and selection tabs, no orientation tab.
  QTabWidget* pages = Dlg->SetModulesPages();
  EXPECT_TRUE(pages->isTabVisible(static_cast<int>(tMLFillScope::All)));
  EXPECT_TRUE(pages->isTabVisible(static_cast<int>(tMLFillScope::Selection)));
  EXPECT_FALSE(pages->isTabVisible(static_cast<int>(tMLFillScope::Orientation)));
  const int before[] = {Layout().MLTable(1)->NModulesDef(), Layout().MLTable(2)->NModulesDef(),
                        Layout().MLTable(3)->NModulesDef(), Layout().MLTable(4)->NModulesDef()};
  const double spacing = Layout().MLTable(1)->ModSpacingX;
  ClickTab(tMLFillScope::Selection);
  ASSERT_EQ(Dlg->ActiveFillScope(), tMLFillScope::Selection);
  Click(Dlg->MLTablesArrow(true));
  ASSERT_EQ(Selected(), 2);
  // The fields are those of the page in view: a spacing typed there goes to table 2 alone.
  ASSERT_EQ(Dlg->Control<QLineEdit>(kMLSpacingXId)->objectName(), QStringLiteral("ModSpacingXEdit"));
  tarvik_testing::RetypeEdit(Dlg->Control<QLineEdit>(kMLSpacingXId), QStringLiteral("0.25"));
  Click(Dlg->FillSetButton(tMLFillScope::Selection));
  EXPECT_DOUBLE_EQ(Layout().MLTable(2)->ModSpacingX, 0.25);
  for (const int32_t i : {1, 3, 4}) EXPECT_DOUBLE_EQ(Layout().MLTable(i)->ModSpacingX, spacing) << i;
  // Suppress on the selection page empties table 2 only.
  Click(Dlg->FillSupprButton(tMLFillScope::Selection));
  EXPECT_EQ(Layout().MLTable(2)->NModulesDef(), 0);
  for (const int32_t i : {1, 3, 4}) EXPECT_EQ(Layout().MLTable(i)->NModulesDef(), before[i - 1]) << i;
  // Back on the all-tables page its own edit shows the selected table's spacing; Suppress there empties all.
  ClickTab(tMLFillScope::All);
  ASSERT_EQ(Dlg->ActiveFillScope(), tMLFillScope::All);
  EXPECT_EQ(Dlg->Control<QLineEdit>(kMLSpacingXId)->objectName(), QStringLiteral("ModSpacingXAllEdit"));
  EXPECT_EQ(Dlg->Control<QLineEdit>(kMLSpacingXId)->text().toDouble(), 0.25);
  Click(Dlg->FillSupprButton(tMLFillScope::All));
  EXPECT_EQ(Layout().NModDefined(0), 0);
}

// A refill is an edit by itself: the layout is to be saved and its results go; a refill declined leaves both.
TEST_F(ModuleLayoutTablesTest, SetModulesMarksTheLayoutEditedUnlessTheRefillIsDeclined) {
  Layout().SetObjectSaved();
  Layout().SetSimulationSuccessful();
  Click(Dlg->FillSetButton(tMLFillScope::All));  // every module attributed: asked, and declined
  EXPECT_FALSE(Layout().NeedsSaving());
  EXPECT_TRUE(Layout().HasValidResults());
  Dlg->Ask = [](const QString&, const QString&) { return true; };
  Click(Dlg->FillSetButton(tMLFillScope::All));
  EXPECT_TRUE(Layout().NeedsSaving());
  EXPECT_FALSE(Layout().HasValidResults());
}

// The flag a table writes to its file says whether its modules are shown: the refresh sets it from the table's
// state, whatever the file said.
TEST_F(ModuleLayoutTablesTest, TheTableChosenShowsItsModulesOnceSet) {
  Dlg->Ask = [](const QString&, const QString&) { return true; };
  TMLTable& t2 = *Layout().MLTable(2);
  TMLTable& t3 = *Layout().MLTable(3);
  ASSERT_FALSE(t3.Modules.empty());
  t3.ShowModules = false;  // as a file may have it
  t2.ShowModules = false;
  Click(Dlg->MLTablesArrow(true));
  ASSERT_EQ(Selected(), 2);
  EXPECT_TRUE(t2.ShowModules);
  // Emptied, its modules are no longer shown.
  ClickTab(tMLFillScope::Selection);
  Click(Dlg->FillSupprButton(tMLFillScope::Selection));
  ASSERT_TRUE(t2.Modules.empty());
  EXPECT_FALSE(t2.ShowModules);
  // A table set back below the state of modules set while it holds modules comes back to it, and shows them.
  t3.ModLayoutState = mlDefRect;
  Click(Dlg->MLTablesArrow(true));
  ASSERT_EQ(Selected(), 3);
  EXPECT_GE(static_cast<int>(t3.ModLayoutState), static_cast<int>(mlSetModules));
  EXPECT_TRUE(t3.ShowModules);
}

// A press on a table selects it as the box and its arrows do: the box follows, and the selection page shows the
// table's own spacing, so that Set Modules there does not hand it the arrangement of the table chosen before.
TEST_F(ModuleLayoutTablesTest, APressOnATableSelectsItWithItsOwnArrangement) {
  TMLTable& t3 = *Layout().MLTable(3);
  t3.ModSpacingX = 0.5;
  ClickTab(tMLFillScope::Selection);
  ASSERT_EQ(Selected(), 1);
  const TMLTablesPlot& plot = Dlg->TablesPlot();
  const QPoint at(plot.AxeX->ValPixS(t3.XPlotOrig + t3.MainWidth / 2, false),
                  plot.AxeY->ValPixS(t3.YPlotOrig + t3.MainHeight / 2, false));
  QTest::mouseClick(Dlg->TablesView(), Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_EQ(Selected(), 3);
  EXPECT_EQ(Dlg->findChild<QComboBox*>(QStringLiteral("MLTablesComboB"))->currentIndex(), 2);
  EXPECT_EQ(Dlg->Control<QLineEdit>(kMLSpacingXId)->text().toDouble(), 0.5);
  Click(Dlg->FillSetButton(tMLFillScope::Selection));
  EXPECT_DOUBLE_EQ(t3.ModSpacingX, 0.5);
}

// The layout model's own questions, recorded and answered Yes or No.
// The editor lays the lines of tables as the printed page does: their scene positions, and rows closer on the
// page than 5 mm (at the plot's vertical scale) moved apart to 5 mm, no more.
TEST_F(ModuleLayoutTablesTest, TheLinesOfTablesKeepFiveMillimetresApartAtThePlotsScale) {
  const TMLTablesPlot& plot = Dlg->TablesPlot();
  const double scale = plot.AxeY->Scale;  // m per mm
  ASSERT_GT(scale, 0);
  const double gapMin = 5 * std::ceil(10 * scale - 1e-9) / 10;
  int pairs = 0;
  for (int32_t i = 1; i <= Layout().NMLTables(); ++i)
    for (int32_t j = 1; j <= Layout().NMLTables(); ++j) {
      const TMLTable& t = *Layout().MLTable(i);
      const TMLTable& u = *Layout().MLTable(j);
      if (u.NoOrient3D != t.NoOrient3D || u.NoLigTable != t.NoLigTable + 1) continue;
      ++pairs;
      const double natural = u.Y3DRotOrig - t.Y3DRotOrig - (t.YPlotTop() - t.YPlotOrig);
      EXPECT_NEAR(t.DistYTables(&u), std::max(natural, gapMin), 1e-6) << i << " " << j << " scale " << scale;
    }
  EXPECT_GT(pairs, 0);
}

class TMLTablesBoxes : public TQtUiBridge {
 public:
  int MessageBox(const std::string& aText, const std::string&, uint16_t) override {
    Texts.push_back(aText);
    return Answer;
  }
  int Answer = kIdNo;
  std::vector<std::string> Texts;
};

// The four sheds are one scene object: a row added on the selection page goes to every shed of it once the user
// agrees, and nowhere when declined; the all-tables button adds one to each shed once, unasked.
TEST_F(ModuleLayoutTablesTest, ARowAddedToTheSelectionGoesToEveryShedOfItsSceneObjectOnceAgreed) {
  ASSERT_EQ(Layout().MLTable(1)->NSheds3D, 4);
  TMLTablesBoxes boxes;
  TUiBridge* previous = &UiBridge();
  SetUiBridge(&boxes);
  struct Restore {
    TUiBridge* Bridge;
    ~Restore() { SetUiBridge(Bridge); }
  } restore{previous};
  const auto rows = [this] {
    std::vector<int32_t> r;
    for (int32_t i = 1; i <= 4; ++i) r.push_back(Layout().MLTable(i)->GetNLigMod());
    return r;
  };
  const std::vector<int32_t> before = rows();
  const auto plus = [&before](int32_t aAdded) {
    std::vector<int32_t> r = before;
    for (int32_t& n : r) n += aAdded;
    return r;
  };
  ClickTab(tMLFillScope::Selection);
  Click(Dlg->findChild<QPushButton*>(QStringLiteral("AddRowSelBtn")));
  ASSERT_EQ(boxes.Texts.size(), 1u);
  EXPECT_EQ(boxes.Texts[0].rfind("This modification will be applied to the 4", 0), 0u) << boxes.Texts[0];
  EXPECT_EQ(rows(), before);
  boxes.Answer = kIdYes;
  Click(Dlg->findChild<QPushButton*>(QStringLiteral("AddRowSelBtn")));
  EXPECT_EQ(boxes.Texts.size(), 2u);
  EXPECT_EQ(rows(), plus(1));
  ClickTab(tMLFillScope::All);
  Click(Dlg->findChild<QPushButton*>(QStringLiteral("AddRowAllBtn")));
  EXPECT_EQ(boxes.Texts.size(), 2u);
  EXPECT_EQ(rows(), plus(2));
}

TEST_F(ModuleLayoutTablesTest, APolygonTableShowsTheRowShiftInPlaceOfTheFilling) {
  ClickTab(tMLFillScope::Selection);
  QWidget* rowShift = Dlg->findChild<QLineEdit*>(QStringLiteral("RowPaddingEdit"));
  QWidget* filling = Dlg->findChild<QGroupBox*>(QStringLiteral("FillingModeGroupB"));
  ASSERT_NE(rowShift, nullptr);
  ASSERT_NE(filling, nullptr);
  EXPECT_FALSE(rowShift->isVisible());
  EXPECT_TRUE(filling->isVisible());
  Layout().MLTable(3)->FieldObjType = pvShdArrayPoly;
  Click(Dlg->MLTablesArrow(true));
  Click(Dlg->MLTablesArrow(true));
  ASSERT_EQ(Selected(), 3);
  EXPECT_TRUE(rowShift->isVisible());
  EXPECT_FALSE(filling->isVisible());
  // A rectangular table again: the filling comes back.
  Click(Dlg->MLTablesArrow(true));
  EXPECT_FALSE(rowShift->isVisible());
  EXPECT_TRUE(filling->isVisible());
}

// A polygon table is filled by hand on the mechanical page: the right button deletes the module under the
// pointer, its string's place freed, and the left one puts a new module, without string, on the free place.
TEST_F(ModuleLayoutTablesTest, OnAPolygonTableTheRightButtonDeletesAModuleAndTheLeftOneAddsOne) {
  TMLTable& t = *Layout().MLTable(3);
  t.FieldObjType = pvShdArrayPoly;
  const size_t n = t.Modules.size();
  const TModule* m = t.ModuleByLiCol(1, 2);
  ASSERT_NE(m, nullptr);
  ASSERT_GE(m->NoStringPar, 1);
  const int32_t string = m->NoStringPar;
  const double origX = m->OrigX, origY = m->OrigY;
  const TMLTablesPlot& plot = Dlg->TablesPlot();
  const QPoint at(plot.AxeX->ValPixS(t.XPlotOrig + origX + t.ModWidthInTable() / 2, false),
                  plot.AxeY->ValPixS(t.YPlotOrig + origY + t.ModHeightInTable() / 2, false));
  QTest::mouseClick(Dlg->TablesView(), Qt::RightButton, Qt::NoModifier, at);
  EXPECT_EQ(t.Modules.size(), n - 1);
  EXPECT_EQ(t.ModuleByLiCol(1, 2), nullptr);
  EXPECT_EQ(Layout().NModAttributed(0), 119);
  EXPECT_GE(Layout().InvCircuitByString(string)->FirstFreePlace(string), 1);
  QTest::mouseClick(Dlg->TablesView(), Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_EQ(t.Modules.size(), n);
  const TModule* back = t.ModuleByLiCol(1, 2);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->NoStringPar, 0);
  EXPECT_FALSE(back->Suppressed);
  EXPECT_NEAR(back->OrigX, origX, 1e-9);
  EXPECT_NEAR(back->OrigY, origY, 1e-9);
  for (size_t k = 0; k < t.Modules.size(); ++k) EXPECT_EQ(t.Modules[k]->NoModule, static_cast<int32_t>(k) + 1) << k;
}

// With every module of the array placed a left press restores nothing; with more placed than the array holds it
// says how many are in excess: a row added to each of the four sheds puts 4 rows of modules beyond the 120.
TEST_F(ModuleLayoutTablesTest, ALeftPressWithNoModuleLeftToPlaceTellsTheModulesInExcess) {
  QStringList told;
  Dlg->Tell = [&told](const QString& aCaption, const QString& aText) { told << aCaption + QLatin1Char('|') + aText; };
  const TMLTable& t = *Layout().MLTable(1);
  const auto at = [&t, this] {
    const TModule& m = *t.Modules[0];
    const TMLTablesPlot& plot = Dlg->TablesPlot();
    return QPoint(plot.AxeX->ValPixS(t.XPlotOrig + m.OrigX + t.ModWidthInTable() / 2, false),
                  plot.AxeY->ValPixS(t.YPlotOrig + m.OrigY + t.ModHeightInTable() / 2, false));
  };
  QTest::mouseClick(Dlg->TablesView(), Qt::LeftButton, Qt::NoModifier, at());
  EXPECT_TRUE(told.isEmpty());  // 120 of 120: nothing to say
  const int32_t perRow = t.GetNColMod();
  Click(Dlg->findChild<QPushButton*>(QStringLiteral("AddRowAllBtn")));
  ASSERT_EQ(Layout().NModDefined(0), 120 + 4 * perRow);
  QTest::mouseClick(Dlg->TablesView(), Qt::LeftButton, Qt::NoModifier, at());
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].startsWith(QStringLiteral("Information|") + QString::number(4 * perRow) +
                                 QStringLiteral(" modules in excess")))
      << told[0].toStdString();
}

TEST_F(ModuleLayoutTablesTest, TheNamesGroupChoosesTheNamesAndCancelGivesThemBack) {
  const int32_t atOpening = Layout().ShowNames;
  ASSERT_NE(atOpening, 3);
  QAction* names = Dlg->TablesNamesAction();
  QWidget* button = Dlg->findChild<QToolBar*>(QStringLiteral("MLTablesActionBar"))->widgetForAction(names);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(Dlg->NamesGroup()->isVisible());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(Dlg->NamesGroup()->isVisible());
  EXPECT_TRUE(names->isChecked());
  EXPECT_EQ(Dlg->NamesGroup()->findChild<QCheckBox*>(QStringLiteral("NamesTransferTo3DCheckB"))->text(),
            QStringLiteral("Transfers to the 3D scene"));
  ClickRadio(Dlg->findChild<QRadioButton*>(QStringLiteral("NamesFromPosShortRadioB")));
  EXPECT_EQ(Layout().ShowNames, 3);
  ClickRadio(Dlg->findChild<QRadioButton*>(QStringLiteral("NamesDontShowRadioB")));
  EXPECT_EQ(Layout().ShowNames, 0);
  Click(Dlg->findChild<QPushButton*>(QStringLiteral("NamesApplyBtn")));
  EXPECT_FALSE(Dlg->NamesGroup()->isVisible());
  EXPECT_FALSE(names->isChecked());
  EXPECT_EQ(Layout().ShowNames, 0);
  Dlg->reject();
  EXPECT_EQ(Layout().ShowNames, atOpening);
}

}  // namespace
}  // namespace tarvik::ui
