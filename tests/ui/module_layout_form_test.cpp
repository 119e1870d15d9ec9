// The module layout editor over a copy of the demo project, as a user works in it: the demo's 15 modules filled
// into its 7 x 6 m table (3 columns of 2.008 + 0.02 m and 5 rows of 1.002 + 0.02 m), rows and columns taken away
// and added with the counts said in their colours, the later pages opened by the layout's state, the zoom of the
// plot, its picture, and the three ways out that give the layout back as it was.
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "plot/modulelayout/ml_tables_plot.h"
#include "project/modulelayout/module_layout.h"
#include "project/variant/vcalcul.h"
#include "shading/scene/shd_scene.h"
#include "ui/modulelayout/ml_demo_sheds.h"
#include "ui/modulelayout/module_layout_form.h"
#include "ui/framework/orientation_views.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/shell/main_window.h"
#include "ui/framework/ui_text.h"
#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "module_layout_test_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

class ModuleLayoutFormTest : public TMLDemoFixture {
 protected:
  ModuleLayoutFormTest() : TMLDemoFixture(QStringLiteral("module_layout_demo")) {}
  void Open() {
    Dlg = std::make_unique<TModuleLayoutForm>(Window.get(), *Variant);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  // As a user does: a push button anywhere, a radio button or a check box on its mark (stretched by a wide page,
  // its middle may lie beyond its caption, where a click does nothing).
  void Click(QAbstractButton* aButton) {
    const bool marked = qobject_cast<QRadioButton*>(aButton) != nullptr || qobject_cast<QCheckBox*>(aButton) != nullptr;
    QTest::mouseClick(aButton, Qt::LeftButton, {}, marked ? QPoint(8, aButton->height() / 2) : QPoint());
  }
  QPushButton* Button(const char* aName) { return Dlg->findChild<QPushButton*>(QLatin1String(aName)); }
  QPushButton* ButtonByText(const QString& aText) {
    for (QPushButton* b : Dlg->findChildren<QPushButton*>())
      if (b->text() == aText) return b;
    return nullptr;
  }
};

TEST_F(ModuleLayoutFormTest, SettingModulesFillsTheTableAndTheCountsSayWhatIsLeft) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_EQ(Layout().NModInMainArray(), 15);  // the demo: one string of 15
  ASSERT_EQ(Layout().NMLTables(), 1);          // made at opening for the whole array
  EXPECT_TRUE(Dlg->PlacementLabel()->text().startsWith(QStringLiteral("15 ")));
  Click(Dlg->SetModulesButton());
  EXPECT_EQ(Layout().NModDefined(0), 15);  // 3 columns x 5 rows
  EXPECT_EQ(Layout().MLTable(1)->GetNColMod(), 3);
  EXPECT_EQ(Layout().MLTable(1)->GetNLigMod(), 5);
  EXPECT_TRUE(Dlg->PlacementLabel()->styleSheet().contains(QStringLiteral("#008000")));
  // A row taken away leaves 3 to place (red); a column added then gives 4 x 4 = 16, one in excess (orange).
  Click(ButtonByText(QStringLiteral("Suppress row")));
  EXPECT_EQ(Layout().NModDefined(0), 12);
  EXPECT_TRUE(Dlg->PlacementLabel()->text().startsWith(QStringLiteral("3 "))) << Dlg->PlacementLabel()->text().toStdString();
  EXPECT_TRUE(Dlg->PlacementLabel()->styleSheet().contains(QStringLiteral("#ff0000")));
  Click(ButtonByText(QStringLiteral("Add column")));
  EXPECT_EQ(Layout().NModDefined(0), 16);
  EXPECT_TRUE(Dlg->PlacementLabel()->text().startsWith(QStringLiteral("1 ")));
  EXPECT_TRUE(Dlg->PlacementLabel()->styleSheet().contains(QStringLiteral("#ff8000")));
  // No module is attributed yet: the electrical page stays closed, OK is allowed once modules are set.
  EXPECT_FALSE(Dlg->PageShown(tMLPage::Shadings3D));
  EXPECT_TRUE(Dlg->OkButton()->isEnabled());
}

// The drawing opens framed on the tables, the demo's one table and the demo's rows of sheds alike, and stays so as
// the window is made larger: the tables fill the window along one of its axes (the other then as the drawing's
// proportions give it), the rest of the drawing no more than the room around them.
TEST_F(ModuleLayoutFormTest, TheDrawingOpensFramedOnItsTables) {
  for (const bool sheds : {false, true}) {
    SCOPED_TRACE(sheds ? "rows of sheds" : "one table");
    if (sheds) {
      ASSERT_TRUE(PutDemoShedsLayout(*Variant));
    }
    ASSERT_NO_FATAL_FAILURE(Open());
    QApplication::processEvents();
    double right = 0, top = 0;
    for (int i = 1; i <= Layout().NMLTables(); ++i) {
      right = std::max(right, Layout().MLTable(i)->XPlotRight());
      top = std::max(top, Layout().MLTable(i)->YPlotTop());
    }
    const auto framed = [&](const char* aWhen) {
      const TMLAxisWindow x = Dlg->AxisX(), y = Dlg->AxisY();
      EXPECT_LE(x.Low, 0.0) << aWhen;
      EXPECT_GE(x.Up, right) << aWhen;
      EXPECT_GE(y.Up, top) << aWhen;
      EXPECT_TRUE(right > 0.75 * (x.Up - x.Low) || top > 0.75 * (y.Up - y.Low))
          << aWhen << ": x " << x.Low << " to " << x.Up << ", y " << y.Low << " to " << y.Up << " for tables to "
          << right << ", " << top;
    };
    framed("opened");
    Dlg->resize(Dlg->width() + 150, Dlg->height() + 60);
    QApplication::processEvents();
    framed("made larger");
    Dlg->reject();
    Dlg.reset();
  }
}

// The pages say in words what they are for: the mechanical page how modules are placed and what matching the
// tables does, the electrical page how modules are given to strings; the groups are captioned.
TEST_F(ModuleLayoutFormTest, ThePagesExplainTheirWorkAndTheirGroupsAreCaptioned) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const struct {
    const char* Name;
    const char* Begins;
  } labels[] = {{"MechanicalTabInfoLabel", "Place the modules on the tables"},
                {"MatchInfoLabel", "The tables take the size of the modules"},
                {"ElectricalInfoLabel", "Each module must belong to a string"},
                {"StringAttrLabel", "Strings attribution"},
                {"StringAttrInfoLabel", "Please choose a string"}};
  for (const auto& l : labels) {
    auto* label = Dlg->findChild<QLabel*>(QLatin1String(l.Name));
    ASSERT_NE(label, nullptr) << l.Name;
    EXPECT_TRUE(label->text().startsWith(QLatin1String(l.Begins))) << l.Name << ": " << label->text().toStdString();
  }
  EXPECT_EQ(Dlg->findChild<QGroupBox*>(QStringLiteral("TableInfoGroupB"))->title(), QStringLiteral("Selected table"));
  EXPECT_EQ(Dlg->findChild<QGroupBox*>(QStringLiteral("MatchTo3DGroupB"))->title(),
            QStringLiteral("Match the tables to their modules"));
  // The captions made of several texts.
  EXPECT_EQ(Dlg->findChild<QGroupBox*>(QStringLiteral("MLTablesGroupB"))->title(),
            QStringLiteral("Table choice  (3D sub-fields area)"));
  EXPECT_EQ(Dlg->findChild<QGroupBox*>(QStringLiteral("IrradGroupB"))->title(),
            QStringLiteral("Irradiance (clear day model)"));
  EXPECT_EQ(Dlg->RowCaption(Dlg->findChild<QLineEdit*>(QStringLiteral("ModSpacingYAllEdit")))->text(),
            QStringLiteral("in Y"));
  EXPECT_EQ(Dlg->RowCaption(Dlg->findChild<QLabel*>(QStringLiteral("IVDiffuseVLabel")))->text(),
            QStringLiteral("Diffuse+Albedo"));
  EXPECT_EQ(Dlg->PageControl()->tabText(0), QStringLiteral("Mechanical"));
}

TEST_F(ModuleLayoutFormTest, OnceEveryModuleIsPlacedTheEditorMovesToTheElectricalPage) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const QSize opened = Dlg->size();
  const auto pagesMinimum = [this] {
    return std::max(Dlg->PageControl()->minimumWidth(), Dlg->PageControl()->minimumSizeHint().width());
  };
  const int pagesWidth = pagesMinimum();
  EXPECT_FALSE(Dlg->PageShown(tMLPage::Electrical));
  EXPECT_FALSE(Dlg->MatchAllButton()->isEnabled());  // modules still to place
  Click(Dlg->SetModulesButton());
  EXPECT_GE(Layout().ModLayoutGlobState, mlAdjustToMod);
  EXPECT_TRUE(Dlg->PageShown(tMLPage::Electrical));
  EXPECT_EQ(Dlg->ActivePage(), tMLPage::Electrical);
  EXPECT_FALSE(Dlg->PageShown(tMLPage::Shadings3D));  // no module attributed yet
  EXPECT_TRUE(Dlg->AttributionLabel()->isVisible());
  EXPECT_TRUE(Dlg->AttributionLabel()->text().startsWith(QStringLiteral("15 ")));
  // The window keeps the width it opened with: the electrical page fits in the room the pages had (on a screen wider
  // than this one the window grew by as much as the page was wider).
  QApplication::processEvents();
  EXPECT_EQ(pagesMinimum(), pagesWidth);
  EXPECT_EQ(Dlg->width(), opened.width());
  // Back on the mechanical page the tables shrink to their modules: 3 columns of 2.008 m and 5 rows of 1.002 m,
  // 2 cm apart, 6.064 x 5.09 m in place of 7 x 6 m, which the scene's field no longer matches.
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Mechanical));
  ASSERT_TRUE(Dlg->MatchAllButton()->isEnabled());
  Click(Dlg->MatchAllButton());
  const TMLTable& t = *Layout().MLTable(1);
  EXPECT_NEAR(t.MainWidth, 3 * 2.008 + 2 * 0.02, 1e-6);
  EXPECT_NEAR(t.MainHeight, 5 * 1.002 + 4 * 0.02, 1e-6);
  EXPECT_TRUE(Dlg->Is3DModified());
  EXPECT_EQ(Dlg->ActivePage(), tMLPage::Mechanical);  // reached before: the editor stays where the user is
}

// With one table Match selection fits it though it is not selected: 6.064 x 5.09 m for the 15 modules in place of
// 7 x 6 m. A change of 2 cm or less leaves the scene's field as it is (1.5 cm here).
TEST_F(ModuleLayoutFormTest, MatchSelectionFitsTheOnlyTableAndSmallChangesLeaveTheScene) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Click(Dlg->SetModulesButton());
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Mechanical));
  EXPECT_FALSE(Dlg->MatchAllButton()->isVisible());  // one table: the selection is all of them
  Layout().MLTable(1)->IsSelected = false;
  Layout().NoMLTableSel = 0;
  Click(Dlg->MatchSelectionButton());
  EXPECT_NEAR(Layout().MLTable(1)->MainWidth, 3 * 2.008 + 2 * 0.02, 1e-6);
  EXPECT_NEAR(Layout().MLTable(1)->MainHeight, 5 * 1.002 + 4 * 0.02, 1e-6);
  EXPECT_TRUE(Dlg->Is3DModified());
  Click(Dlg->OkButton());
  Layout().MLTable(1)->MainWidth += 0.015;
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Mechanical));
  Click(Dlg->MatchSelectionButton());
  EXPECT_NEAR(Layout().MLTable(1)->MainWidth, 3 * 2.008 + 2 * 0.02, 1e-6);
  EXPECT_FALSE(Dlg->Is3DModified());
}

// The selected table's lines: its name, its module's size (2.008 x 1.002 m), and once it holds its 15 modules the
// area they cover, 15 x 2.008 x 1.002 = 30.18 m², which the array's 15 modules cover too in the general group.
// The electrical page names the table's sub-modules.
TEST_F(ModuleLayoutFormTest, TheSelectedTableAndItsModulesAreDescribed) {
  ASSERT_NO_FATAL_FAILURE(Open());
  QStringList told;
  Dlg->Tell = [&told](const QString&, const QString& aText) { told << aText; };
  const auto label = [this](const char* aName) { return Dlg->findChild<QLabel*>(QLatin1String(aName)); };
  EXPECT_EQ(label("TableNameVLabel")->text(), QStringLiteral("Main area for mounting modules"));
  EXPECT_EQ(label("ModuleSizesVLabel")->text(), QStringLiteral("2.008 x 1.002 m"));
  EXPECT_FALSE(label("TableAreaVLabel")->isVisible());  // no module yet
  EXPECT_EQ(label("TotalAreaVLabel")->text(), QStringLiteral("30.2 m²"));
  EXPECT_FALSE(label("TileModuleLabel")->isVisible());
  Click(Dlg->SetModulesButton());
  ASSERT_EQ(Dlg->ActivePage(), tMLPage::Electrical);
  // Two sub-modules as strips across the width; a click that refreshes the page shows them.
  Layout().MLTable(1)->NDiodes = 2;
  Layout().MLTable(1)->SubModLayout = slStripsW;
  QTest::mouseClick(Dlg->findChild<QCheckBox*>(QStringLiteral("ShowStringNumbersCheckB")), Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_EQ(label("NbSubmodulesVLabel")->text(), QStringLiteral("2"));
  EXPECT_EQ(label("SubModLayoutVLabel")->text(), QStringLiteral("Thin film, cell strips along the width"));
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Mechanical));
  ASSERT_EQ(Dlg->ActivePage(), tMLPage::Mechanical);
  EXPECT_TRUE(label("TableAreaVLabel")->isVisible());
  EXPECT_EQ(label("TableAreaVLabel")->text(), QStringLiteral("30.2 m²"));
  EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ModuleLayoutFormTest, TheFillingTakesTheSpacingAndOrientationTyped) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // Portrait modules 1.002 m wide and 2.008 m high, 0.6 m apart, in 7 x 6 m with 1 cm to spare: n columns take
  // 1.602 n - 0.6 <= 7.01, so 4; n rows take 2.608 n - 0.6 <= 6.01, so 2.
  tarvik_testing::RetypeEdit(Dlg->Control<QLineEdit>(kMLSpacingXId), QStringLiteral("0.6"));
  tarvik_testing::RetypeEdit(Dlg->Control<QLineEdit>(kMLSpacingYId), QStringLiteral("0.6"));
  Click(Dlg->findChild<QRadioButton*>(QStringLiteral("PortraitAllRadioB")));
  Click(Dlg->SetModulesButton());
  const TMLTable& t = *Layout().MLTable(1);
  EXPECT_EQ(t.ModOrient, moPortrait);
  EXPECT_DOUBLE_EQ(t.ModSpacingX, 0.6);
  EXPECT_EQ(t.GetNColMod(), 4);
  EXPECT_EQ(t.GetNLigMod(), 2);
  EXPECT_EQ(Layout().NModDefined(0), 8);
}

// A table smaller than one module gets none and stays a bare rectangle; the message names it. Portrait modules
// are 2.008 m high: a table 1.5 m high cannot hold one.
TEST_F(ModuleLayoutFormTest, SettingModulesOnATableSmallerThanAModuleNamesItAndLeavesItEmpty) {
  ASSERT_NO_FATAL_FAILURE(Open());
  QStringList told;
  Dlg->Tell = [&told](const QString&, const QString& aText) { told << aText; };
  TMLTable& t = *Layout().MLTable(1);
  t.MainHeight = 1.5;
  Click(Dlg->findChild<QRadioButton*>(QStringLiteral("PortraitAllRadioB")));
  Click(Dlg->SetModulesButton());
  EXPECT_EQ(Layout().NModDefined(0), 0);
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].startsWith(QStringLiteral("Table of modules \"") + QString::fromStdString(t.Comment) +
                                 QStringLiteral("\" :\n\n")))
      << told[0].toStdString();
  // Landscape modules lie 1.002 m high: the same table takes a row of them, and nothing is told.
  Click(Dlg->findChild<QRadioButton*>(QStringLiteral("LandscapeAllRadioB")));
  Click(Dlg->SetModulesButton());
  EXPECT_EQ(t.GetNLigMod(), 1);
  EXPECT_EQ(told.size(), 1);
}

TEST_F(ModuleLayoutFormTest, CancelEscapeAndTheCloseBoxGiveTheLayoutBackAfterManyEdits) {
  // A layout with its modules set and confirmed, so that the edits change a real one.
  ASSERT_NO_FATAL_FAILURE(Open());
  Click(Dlg->SetModulesButton());
  Click(Dlg->OkButton());
  ASSERT_EQ(Layout().NModDefined(0), 15);
  TModuleLayout atEntry(Variant);
  atEntry.CopyInst(Layout());
  const std::function<void(TModuleLayoutForm&)> leaves[] = {
      [](TModuleLayoutForm& d) { QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("CancelBtn")), Qt::LeftButton); },
      [](TModuleLayoutForm& d) { QTest::keyClick(&d, Qt::Key_Escape); },
      [](TModuleLayoutForm& d) { d.close(); },
  };
  int way = 0;
  for (const auto& leave : leaves) {
    ASSERT_NO_FATAL_FAILURE(Open());
    tarvik_testing::RetypeEdit(Dlg->Control<QLineEdit>(kMLSpacingXId), QStringLiteral("0.3"));
    Click(Dlg->findChild<QRadioButton*>(QStringLiteral("PortraitAllRadioB")));
    Click(Dlg->SetModulesButton());
    Click(ButtonByText(QStringLiteral("Add row")));
    Click(ButtonByText(QStringLiteral("Add column")));
    Click(ButtonByText(QStringLiteral("Suppress row")));
    Click(Dlg->SuppressModulesButton());
    ASSERT_NE(Layout().IsEqual(atEntry), 0u) << way;
    leave(*Dlg);
    EXPECT_FALSE(Dlg->isVisible()) << way;
    EXPECT_EQ(Layout().IsEqual(atEntry), 0u) << way;
    EXPECT_EQ(Layout().NModDefined(0), 15) << way;
    ++way;
  }
}

// The developer's log: Cancel the string check of the layout thrown away and of the one given back, before and
// after (the checks, which update the states they read, leave both layouts as they were); OK what it compared
// with the opening.
TEST_F(ModuleLayoutFormTest, CancelAndOkLogWhatTheyCompare) {
  ASSERT_TRUE(GlobalLogExists());
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().TestMode = false;
  RuntimeEnv().Debug = true;  // the developer lines are written
  size_t before = 0;
  WithGlobalLog([&before](TLogFile& aLog) {
    std::ifstream in(aLog.FileName(), std::ios::binary | std::ios::ate);
    before = in ? static_cast<size_t>(in.tellg()) : 0;
  });
  const tModLayoutState state = Layout().ModLayoutGlobState;
  ASSERT_NO_FATAL_FAILURE(Open());
  Click(Dlg->SetModulesButton());
  QTest::mouseClick(Dlg->findChild<QPushButton*>(QStringLiteral("CancelBtn")), Qt::LeftButton);
  EXPECT_EQ(Layout().ModLayoutGlobState, state);
  EXPECT_EQ(Layout().NModDefined(0), 0);
  // OK tells what it compared.
  ASSERT_NO_FATAL_FAILURE(Open());
  Click(Dlg->SetModulesButton());
  Click(Dlg->OkButton());
  RuntimeEnv() = saved;
  std::string text;
  WithGlobalLog([&text](TLogFile& aLog) {
    std::ifstream in(aLog.FileName(), std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  });
  text.erase(0, std::min(before, text.size()));  // what this test wrote
  // The log writes an entry's lines one under the other.
  const size_t b = text.find("Before CopyInst");
  const size_t a = text.find("After CopyInst");
  ASSERT_NE(b, std::string::npos) << text;
  ASSERT_NE(a, std::string::npos) << text;
  EXPECT_LT(b, a);
  for (const size_t from : {b, a}) {
    const size_t edited = text.find("ModuleLayout.VerifStrAttributed   = ", from);
    EXPECT_NE(edited, std::string::npos) << text.substr(from);
    EXPECT_NE(text.find("ModuleLayoutIN.VerifStrAttributed = ", edited), std::string::npos) << text.substr(from);
  }
  // OK logs its comparison with the opening.
  EXPECT_NE(text.find("Canclose: NeedsSaving = "), std::string::npos) << text;
  EXPECT_NE(text.find("lErrorRec (VerifMLTableMatch3DTables) = "), std::string::npos) << text;
}

TEST_F(ModuleLayoutFormTest, OkFlagsTheLayoutOnlyWhenItChanged) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Click(Dlg->SetModulesButton());
  Click(Dlg->OkButton());
  EXPECT_TRUE(Dlg->Changed());
  EXPECT_TRUE(Layout().NeedsSaving());
  Layout().SetObjectSaved();
  ASSERT_NO_FATAL_FAILURE(Open());
  Click(Dlg->OkButton());
  EXPECT_FALSE(Dlg->Changed());
  EXPECT_FALSE(Layout().NeedsSaving());
}

TEST_F(ModuleLayoutFormTest, TheRightButtonSuppressesAModuleAndTheLeftOnePutsItBack) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Click(Dlg->SetModulesButton());
  Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Mechanical));
  const TMLTable& t = *Layout().MLTable(1);
  const TModule& m = *t.Modules[6];
  // The pixel at the middle of the module on the drawing.
  const TMLTablesPlot& plot = Dlg->TablesPlot();
  const QPoint at(plot.AxeX->ValPixS(t.XPlotOrig + m.OrigX + t.ModWidthInTable() / 2, false),
                  plot.AxeY->ValPixS(t.YPlotOrig + m.OrigY + t.ModHeightInTable() / 2, false));
  QTest::mouseClick(Dlg->TablesView(), Qt::RightButton, Qt::NoModifier, at);
  EXPECT_TRUE(m.Suppressed);
  EXPECT_EQ(Layout().NModDefined(0), 14);
  EXPECT_TRUE(Dlg->PlacementLabel()->text().startsWith(QStringLiteral("1 ")));
  EXPECT_FALSE(Dlg->PageShown(tMLPage::Electrical));  // a module missing closes the electrical page again
  QTest::mouseClick(Dlg->TablesView(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_FALSE(m.Suppressed);
  EXPECT_EQ(Layout().NModDefined(0), 15);
  EXPECT_TRUE(Dlg->PageShown(tMLPage::Electrical));
  EXPECT_TRUE(Dlg->PlacementLabel()->styleSheet().contains(QStringLiteral("#008000")));
}

TEST_F(ModuleLayoutFormTest, ALayoutWithComputedShadesOpensWithoutTheIVPage) {
  Layout().ModLayoutGlobState = mlShdCalculated;
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Dlg->LayoutAtOpening().ModLayoutGlobState, mlShdCalculated);  // Cancel gives it back
  EXPECT_FALSE(Dlg->PageShown(tMLPage::IVCurve));
  EXPECT_FALSE(Dlg->Page(tMLPage::IVCurve)->isVisible());
  Dlg->reject();
  EXPECT_EQ(Layout().ModLayoutGlobState, mlShdCalculated);
}

// A resized window keeps the user's zoom, its scroll bars and zoom buttons following the drawing's new size as a
// refresh would set them.
TEST_F(ModuleLayoutFormTest, AResizedWindowKeepsTheZoomAndItsScrollBarsFollow) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Layout().MLTable(1)->MainWidth = 30;
  Click(Dlg->SetModulesButton());
  ASSERT_TRUE(Dlg->ZoomInAction()->isEnabled());
  ASSERT_FALSE(Dlg->ZoomOutAction()->isEnabled());
  Dlg->ZoomInAction()->trigger();
  Dlg->ZoomInAction()->trigger();
  ASSERT_TRUE(Dlg->ZoomOutAction()->isEnabled());
  const auto bars = [this] {
    std::vector<int> v;
    for (const QScrollBar* b : {Dlg->TablesHScrollBar(), Dlg->TablesVScrollBar()})
      v.insert(v.end(), {b->maximum(), b->pageStep(), b->value(), b->isVisible() ? 1 : 0});
    v.push_back(Dlg->ZoomInAction()->isEnabled() ? 1 : 0);
    v.push_back(Dlg->ZoomOutAction()->isEnabled() ? 1 : 0);
    return v;
  };
  Dlg->resize(Dlg->width() + 200, Dlg->height() + 100);
  QApplication::processEvents();
  EXPECT_TRUE(Dlg->ZoomOutAction()->isEnabled());
  const std::vector<int> afterResize = bars();
  Dlg->StoreVariables();
  EXPECT_EQ(afterResize, bars());
}

TEST_F(ModuleLayoutFormTest, TheToolBarAndTheWheelZoomDownToAnElevenPointSevenMetreWindow) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Layout().MLTable(1)->MainWidth = 30;  // a long table: 14 columns of modules, drawn some 32 m wide
  Click(Dlg->SetModulesButton());
  ASSERT_GT(Dlg->AxisX().Width(), 11.7);
  ASSERT_TRUE(Dlg->ZoomInAction()->isEnabled());
  for (int i = 0; i < 20 && Dlg->ZoomInAction()->isEnabled(); ++i) Dlg->ZoomInAction()->trigger();
  EXPECT_LE(Dlg->AxisX().Width(), 11.7);
  EXPECT_FALSE(Dlg->ZoomInAction()->isEnabled());
  EXPECT_TRUE(Dlg->ZoomOutAction()->isEnabled());  // a part of the drawing is now out of view
  // A wheel turn back over the drawing zooms out one step, widening the window by 1 / 0.8.
  const double before = Dlg->AxisX().Width();
  TOrientDrawView* view = Dlg->TablesView();
  const QPointF at = view->mapTo(Dlg.get(), QPointF(view->width() / 2.0, view->height() / 2.0));
  QWheelEvent wheel(at, Dlg->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(Dlg.get(), &wheel);
  EXPECT_NEAR(Dlg->AxisX().Width(), before / 0.8, 1e-6);

  // The part left out shows the horizontal bar; dragging it to its end shows the drawing's right end.
  QScrollBar* bar = Dlg->TablesHScrollBar();
  ASSERT_TRUE(bar->isVisible());
  const double width = Dlg->AxisX().Width();
  QTest::keyClick(bar, Qt::Key_End);
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_NEAR(Dlg->AxisX().Up, Dlg->AxisX().Max, 1e-9);
  EXPECT_NEAR(Dlg->AxisX().Width(), width, 1e-9);
  QTest::keyClick(bar, Qt::Key_Home);
  EXPECT_NEAR(Dlg->AxisX().Low, Dlg->AxisX().Min, 1e-9);
  // Zoomed out to the whole drawing, the bars go.
  for (int i = 0; i < 20 && Dlg->ZoomOutAction()->isEnabled(); ++i) Dlg->ZoomOutAction()->trigger();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(Dlg->TablesVScrollBar()->isVisible());
}

// Chosen again with the tables box's arrow, a table out of view on a zoomed drawing comes back into it: the
// vertical window moves to show the table's foot near its bottom, and the bar follows.
TEST_F(ModuleLayoutFormTest, ATableChosenWithTheBoxsArrowIsScrolledIntoView) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Layout().MLTable(1)->MainWidth = 14;
  Layout().MLTable(1)->MainHeight = 60;  // a tall table, its foot 1 m up the drawing
  Click(Dlg->SetModulesButton());
  for (int i = 0; i < 20 && Dlg->ZoomInAction()->isEnabled(); ++i) Dlg->ZoomInAction()->trigger();
  QScrollBar* bar = Dlg->TablesVScrollBar();
  ASSERT_TRUE(bar->isVisible());
  QTest::keyClick(bar, Qt::Key_Home);  // the window at the top of the drawing
  const TMLTablesPlot& plot = Dlg->TablesPlot();
  const double foot = Layout().MLTable(1)->YPlotOrig, span = plot.AxeY->ValUp - plot.AxeY->ValLow;
  ASSERT_GT(plot.AxeY->ValLow, foot);
  Click(Dlg->MLTablesArrow(true));  // the only table, chosen again
  EXPECT_NEAR(plot.AxeY->ValLow, std::max(plot.AxeY->ValMin, foot - 0.01 * span), 1e-9);
  EXPECT_NEAR(plot.AxeY->ValUp - plot.AxeY->ValLow, span, 1e-9);
  // The vertical bar runs top-down while y grows upwards.
  const double range = plot.AxeY->ValMax - plot.AxeY->ValMin - span;
  EXPECT_NEAR(bar->maximum() - bar->value(), bar->maximum() * (plot.AxeY->ValLow - plot.AxeY->ValMin) / range, 0.5);
}

// A press beside the tables of a zoomed drawing pans it under the four-way pointer; a crowded orientation pans as
// the tables' outlines only, and the release draws the modules again with the default pointer.
TEST_F(ModuleLayoutFormTest, APanOfACrowdedDrawingLeavesTheModulesOutUntilTheRelease) {
  struct Case {
    const char* What;
    double Width, Height;
    bool ModulesDuringPan;
  };
  const Case cases[] = {
      {"70 modules", 30, 6, true},
      {"551 modules", 40, 30, false},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Layout().MLTable(1)->MainWidth = c.Width;
    Layout().MLTable(1)->MainHeight = c.Height;
    Click(Dlg->SetModulesButton());
    Dlg->PageControl()->setCurrentWidget(Dlg->Page(tMLPage::Mechanical));
    for (int i = 0; i < 3; ++i) Dlg->ZoomInAction()->trigger();
    QTest::keyClick(Dlg->TablesHScrollBar(), Qt::Key_Home);  // the window at the drawing's left end
    const TMLTablesPlot& plot = Dlg->TablesPlot();
    TOrientDrawView* view = Dlg->TablesView();
    // The tables begin 1 m into the drawing: half a metre in is beside them.
    const QPoint from(plot.AxeX->ValPixS(0.5, false), view->height() / 2);
    const QPoint to = from + QPoint(-40, 0);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    EXPECT_EQ(view->cursor().shape(), Qt::SizeAllCursor) << c.What;
    const double lowBefore = plot.AxeX->ValLow;
    QTest::mouseMove(view, to);
    EXPECT_GT(plot.AxeX->ValLow, lowBefore) << c.What;  // the drawing follows the pointer to the left
    EXPECT_EQ(plot.PaintModules, c.ModulesDuringPan) << c.What;
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_TRUE(plot.PaintModules) << c.What;
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor) << c.What;
    Dlg->reject();
    Dlg.reset();
  }
}

TEST_F(ModuleLayoutFormTest, ThePictureIsWrittenInTheKindItsExtensionNames) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Click(Dlg->SetModulesButton());
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("module_layout_pictures"));
  struct Case {
    const char* Name;
    QByteArray Magic;
  } const cases[] = {{"layout.png", QByteArray("\x89PNG", 4)},
                     {"layout.JPG", QByteArray("\xFF\xD8", 2)},
                     {"layout.bmp", QByteArray("BM", 2)}};
  for (const Case& c : cases) {
    const QString file = QDir(folder).filePath(QLatin1String(c.Name));
    ASSERT_TRUE(Dlg->SavePicture(file)) << c.Name;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.Name;
    EXPECT_TRUE(f.read(c.Magic.size()) == c.Magic) << c.Name;
  }
  EXPECT_FALSE(Dlg->SavePicture(QDir(folder).filePath(QStringLiteral("layout.gif"))));
  EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("layout.gif"))));
}

// The tool bar's picture action: the dialog offers the three kinds, bitmap first, under its title; the name
// typed keeps an extension written exactly .bmp, .jpg or .png and otherwise gets the kind chosen; an existing file
// is asked about, and No opens the dialog again; the picture written is said.
TEST_F(ModuleLayoutFormTest, ThePictureActionNamesTheFileByTheKindChosenAndAsksBeforeOverwriting) {
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  ASSERT_NO_FATAL_FAILURE(Open());
  Click(Dlg->SetModulesButton());
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("module_layout_picture_action"));
  QStringList told, asked;
  Dlg->Tell = [&told](const QString& aCaption, const QString& aText) { told << aCaption + QLatin1Char('|') + aText; };
  bool overwrite = false;
  Dlg->Ask = [&asked, &overwrite](const QString&, const QString& aText) {
    asked << aText;
    return overwrite;
  };
  // Each dialog that comes up takes the next answer: a file type (from 0) and a name typed, or Escape.
  struct Answer {
    int Type;
    QString Name;
  };
  QList<Answer> answers;
  QStringList titles, filters;
  QTimer poll;
  poll.setInterval(20);
  QPointer<QFileDialog> answered;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dlg == nullptr || !dlg->isVisible() || dlg == answered || answers.isEmpty()) return;
    answered = dlg;
    const Answer a = answers.takeFirst();
    titles << dlg->windowTitle();
    filters = dlg->nameFilters();
    if (a.Name.isEmpty()) {
      dlg->reject();
      return;
    }
    dlg->selectNameFilter(dlg->nameFilters().value(a.Type));
    auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->clear();
    QTest::keyClicks(name, QDir(folder).filePath(a.Name));
    QTest::keyClick(name, Qt::Key_Return);
    if (dlg->isVisible()) {  // the name box's completer may have taken the key
      dlg->selectFile(QDir(folder).filePath(a.Name));
      QMetaObject::invokeMethod(dlg, "accept");
    }
  });
  poll.start();
  const auto save = [&](QList<Answer> aAnswers) {
    answers = std::move(aAnswers);
    told.clear();
    asked.clear();
    titles.clear();
    Dlg->SaveImageAction()->trigger();
    EXPECT_TRUE(answers.isEmpty());
  };
  const auto starts = [&folder](const char* aName, const QByteArray& aMagic) {
    QFile f(QDir(folder).filePath(QLatin1String(aName)));
    return f.open(QIODevice::ReadOnly) && f.read(aMagic.size()) == aMagic;
  };
  const QString saved = UiText("Information", toCapital) + QLatin1Char('|') + UiText("PerspFileSavedOK");
  struct Case {
    int Type;
    const char* Typed;
    const char* Written;
    QByteArray Magic;
  } const cases[] = {{0, "plan.png", "plan.png", QByteArray("\x89PNG", 4)},
                     {1, "plan", "plan.jpg", QByteArray("\xFF\xD8", 2)},
                     {0, "plan.PNG", "plan.PNG.bmp", QByteArray("BM", 2)}};
  for (const Case& c : cases) {
    save({{c.Type, QLatin1String(c.Typed)}});
    EXPECT_TRUE(starts(c.Written, c.Magic)) << c.Typed;
    EXPECT_EQ(told, QStringList{saved}) << c.Typed;
    EXPECT_TRUE(asked.isEmpty()) << c.Typed;
  }
  EXPECT_EQ(titles, QStringList{UiText("PerspSavePictureTo")});
  ASSERT_EQ(filters.size(), 3);
  EXPECT_TRUE(filters[0].endsWith(QStringLiteral("(*.bmp)")) && filters[1].endsWith(QStringLiteral("(*.jpg)")) &&
              filters[2].endsWith(QStringLiteral("(*.png)")))
      << filters.join(QLatin1Char('|')).toStdString();
  // plan.jpg exists: No opens the dialog again, where another name is written; Yes overwrites.
  QFile::remove(QDir(folder).filePath(QStringLiteral("other.png")));
  save({{1, QStringLiteral("plan")}, {2, QStringLiteral("other")}});
  EXPECT_EQ(asked, QStringList{UiText("ShdFileExistsOverwrite")});
  EXPECT_EQ(titles.size(), 2);
  EXPECT_TRUE(starts("other.png", QByteArray("\x89PNG", 4)));
  EXPECT_TRUE(starts("plan.jpg", QByteArray("\xFF\xD8", 2)));
  overwrite = true;
  save({{0, QStringLiteral("plan.jpg")}});
  EXPECT_EQ(asked.size(), 1);
  EXPECT_EQ(told, QStringList{saved});
  // The dialog cancelled writes nothing and says nothing.
  save({{0, QString()}});
  EXPECT_TRUE(told.isEmpty());
  EXPECT_EQ(titles.size(), 1);
}

// Clicks the dashboard's layout button; the editor it opens sets its modules and is left by aLeave.
void MlftFromDashboard(TMainWindow& aWindow, const std::function<void(TModuleLayoutForm&)>& aLeave) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<TModuleLayoutForm*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    seen = true;
    EXPECT_TRUE(QTest::qWaitFor([dlg] { return dlg->FormReady(); }));
    dlg->SetModulesButton()->click();
    aLeave(*dlg);
  });
  QTest::mouseClick(aWindow.ProjectForm()->ModuleLayoutButton(), Qt::LeftButton);
  ASSERT_TRUE(seen);
}

TEST_F(ModuleLayoutFormTest, TheDashboardOpensTheEditorAndCancelDropsALayoutItMade) {
  Variant->ModuleLayout.reset();
  Window->ProjectForm()->Refresh();
  ASSERT_TRUE(Window->ProjectForm()->ModuleLayoutButton()->isEnabled());
  ASSERT_NO_FATAL_FAILURE(MlftFromDashboard(*Window, [](TModuleLayoutForm& d) { d.reject(); }));
  EXPECT_EQ(Variant->ModuleLayout, nullptr);
  EXPECT_FALSE(Window->Session().Modified());
  // OK keeps the layout made, with its modules, and the project is changed.
  ASSERT_NO_FATAL_FAILURE(MlftFromDashboard(*Window, [](TModuleLayoutForm& d) { d.OkButton()->click(); }));
  ASSERT_NE(Variant->ModuleLayout, nullptr);
  EXPECT_EQ(Variant->ModuleLayout->NModDefined(0), 15);
  EXPECT_TRUE(Window->Session().Modified());
}

// A scene the layout cannot be laid on (no field in it; one the simulation refuses: partial shading factors without
// their tables) is told once from the dashboard's button, before any window opens: no editor shows, and the layout
// and the scene stay as they were.
TEST_F(ModuleLayoutFormTest, ASceneTheLayoutCannotTakeIsToldBeforeAnyWindowOpens) {
  struct TCase {
    const char* What;
    std::function<void(TVCalcul&)> Put;
    QString Told;  // how the message starts
  };
  const TCase cases[] = {
      {"a scene without any field", [](TVCalcul& v) { (void)v.CreateShdScene(); },
       QStringLiteral("No shading scene defined")},
      {"partial shading factors without their tables",
       [](TVCalcul& v) {
         ASSERT_TRUE(PutDemoShedsLayout(v));
         dynamic_cast<TShdScene*>(v.Scene())->SetUsesPartialShadingsFactor(true);
       },
       QStringLiteral("Partial calculation")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_NO_FATAL_FAILURE(c.Put(*Variant));
    Window->ProjectForm()->Refresh();
    const tModLayoutState state = Layout().ModLayoutGlobState;
    const auto fields = dynamic_cast<TShdScene*>(Variant->Scene())->ObjectsList.NFields();
    tarvik_testing::TMessageHook hook;
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
      if (auto* dlg = dynamic_cast<TModuleLayoutForm*>(QApplication::activeModalWidget())) {
        opened = true;
        dlg->reject();
      }
    });
    QTest::mouseClick(Window->ProjectForm()->ModuleLayoutButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    ASSERT_EQ(hook.Messages().size(), 1u);
    EXPECT_TRUE(hook.Messages()[0].Text.startsWith(c.Told)) << hook.Messages()[0].Text.toStdString();
    EXPECT_TRUE(hook.Messages()[0].Text.endsWith(QString::fromStdString(GetErrorMessage(eiMLC_ValidScene3DRequired))))
        << hook.Messages()[0].Text.toStdString();
    EXPECT_EQ(Layout().ModLayoutGlobState, state);
    EXPECT_EQ(dynamic_cast<TShdScene*>(Variant->Scene())->ObjectsList.NFields(), fields);
    EXPECT_FALSE(Window->Session().Modified());
  }
}

TEST_F(ModuleLayoutFormTest, EachHelpButtonOpensItsTopic) {
  ASSERT_NO_FATAL_FAILURE(Open());
  QString told;
  Dlg->TellHelp = [&told](const QString& aText) { told = aText; };
  const struct {
    const char* Name;
    int Topic;
  } cases[] = {{"ProceduresHelpBtn", 537}, {"MechanicalHelpBtn", 531},     {"ElectricalHelpBtn", 532},
               {"AutoAttribHelpBtn", 533}, {"AnimationHelpBtn", 534},      {"ShadingFactorsHelpBtn", 534},
               {"IVCurvesHelpBtn", 535}};
  for (const auto& k : cases) {
    auto* b = Dlg->findChild<QAbstractButton*>(QLatin1String(k.Name));
    ASSERT_NE(b, nullptr) << k.Name;
    told.clear();
    // The pages a demo layout leaves closed are not on screen: their buttons are pressed without the mouse.
    if (b->isVisible()) Click(b);
    else b->click();
    EXPECT_TRUE(told.contains(QString::number(k.Topic) + QStringLiteral(".html"))) << k.Name << " " << told.toStdString();
  }
}

}  // namespace
}  // namespace tarvik::ui

#include "base/environment/init_var.h"
#include "ui/framework/summary_window.h"
#include "ui/gridsystem/summary_form.h"

namespace tarvik::ui {
namespace {

// With the preference on, the variant's summary follows the layout as modules are set; off, it is left alone.
TEST_F(ModuleLayoutFormTest, TheSummaryFollowsTheLayoutOnlyWhenThePreferenceAsksForIt) {
  ASSERT_NE(InitVar, nullptr);
  const bool kept = InitVar->AutoRefreshSummary;
  int refreshed = 0;
  SetSummaryWindow({nullptr, nullptr, [] { return true; }, [&refreshed] { ++refreshed; }});
  ASSERT_NO_FATAL_FAILURE(Open());
  for (const bool automatic : {false, true}) {
    InitVar->AutoRefreshSummary = automatic;
    refreshed = 0;
    Click(automatic ? ButtonByText(QStringLiteral("Add column")) : Dlg->SetModulesButton());
    EXPECT_EQ(refreshed > 0, automatic) << automatic;
  }
  InitVar->AutoRefreshSummary = kept;
  SetSummaryWindow({&TSummaryForm::ShowSummary, &TSummaryForm::ShowShdSummary, &TSummaryForm::IsVisible,
                    &TSummaryForm::Refresh});
}

}  // namespace
}  // namespace tarvik::ui
