// The choice of a project among the files of a folder: search, open, delete into the recycle bin, export.
#include <filesystem>
#include <map>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include "project/project/variant_files.h"
#include "project/array/main_array.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/filter_tree.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/object_choice_dialog.h"
#include "ui/framework/popup_form.h"
#include "ui/shell/main_window.h"
#include "ui/session/project_session.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

// Every test builds its own dialog over the folder that CopyDemoTree returns for "choice". The row
// counts of 3 rely on that folder holding all three demo projects again, even after the delete
// test has moved one away.
class ObjectChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("choice"));
    Recycle = QDir(tarvik_testing::UiTestHome()).filePath(QStringLiteral("choice_recycle/UserRecycleBin"));
    Dlg = std::make_unique<TObjectChoiceDialog>(nullptr, Projects, QStringLiteral(".PRJ"), Recycle);
    // For a project file, returns the calculation and measurement variant files found in its own
    // folder. Delete depends on this list to take the .VC files along with the .PRJ.
    Dlg->Companions = [](const std::string& aFile) {
      return ListVariantFiles(fs::path(aFile).parent_path().string(), aFile, kVariantCalc | kVariantMeas);
    };
    // Answers yes at once, so a click on Delete runs through with nobody there to reply.
    Dlg->Confirm = [](const QString&) { return true; };
    Dlg->show();
  }

  QString Projects, Recycle;
  // The dialog has a null parent, so this pointer is its only owner and destroys it when the test
  // ends.
  std::unique_ptr<TObjectChoiceDialog> Dlg;
};

TEST_F(ObjectChoiceTest, TheProjectPickedIsTheOneLoaded) {
  EXPECT_EQ(Dlg->View()->model()->rowCount(), 3);
  // Lowercase "pump" has to find Greensboro_Pumping.PRJ, so the search must ignore case and match
  // inside the name.
  QTest::keyClicks(Dlg->FilterEdit(), QStringLiteral("pump"));
  ASSERT_EQ(Dlg->View()->model()->rowCount(), 1);
  // The test selects no row itself: Open has to act on the single row the search left.
  QTest::mouseClick(Dlg->OpenButton(), Qt::LeftButton);
  EXPECT_EQ(Dlg->result(), mrOpenObject);
  EXPECT_TRUE(Dlg->ChosenFile().endsWith(QStringLiteral("Greensboro_Pumping.PRJ")));
  TProjectSession session;
  ASSERT_TRUE(session.Open(Dlg->ChosenFile().toStdString()).HasNoFatalError());
  // ASSERT rather than EXPECT wherever a pointer is dereferenced afterwards, so a failed load ends
  // the test instead of crashing the run.
  ASSERT_NE(session.Variant(), nullptr);
  EXPECT_EQ(session.Variant()->GetSystemType(), stPumping);
  // The variant holds the components its file names, the pump among them, as the dialogs and the run read them.
  const TVCalcul& v = *session.Variant();
  ASSERT_NE(v.Systeme, nullptr);
  EXPECT_FALSE(v.Systeme->NomFPump.empty());
  EXPECT_NE(v.Systeme->Pump, nullptr) << v.Systeme->NomFPump;
  ASSERT_NE(v.GetMainArray(), nullptr);
  ASSERT_NE(v.GetMainArray()->SubArray(1), nullptr);
  EXPECT_NE(v.GetMainArray()->SubArray(1)->PVModule, nullptr);
}

TEST_F(ObjectChoiceTest, DeleteMovesTheProjectAndItsVariantsToTheRecycleBin) {
  QTest::keyClicks(Dlg->FilterEdit(), QStringLiteral("Demo"));
  ASSERT_EQ(Dlg->View()->model()->rowCount(), 1);
  QTest::mouseClick(Dlg->DeleteButton(), Qt::LeftButton);
  const fs::path from = Projects.toStdString(), bin = Recycle.toStdString();
  // Both ends are checked for each file, so a copy that left the source in place would fail as
  // well.
  for (const char* f : {"Greensboro_Demo.PRJ", "Greensboro_Demo.VC0", "Greensboro_Demo.VC3"}) {
    EXPECT_FALSE(fs::exists(from / f)) << f;
    EXPECT_TRUE(fs::exists(bin / f)) << f;
  }
  // The other projects share the prefix "Greensboro_", so companions must be matched on more than
  // that prefix.
  EXPECT_TRUE(fs::exists(from / "Greensboro_Pumping.PRJ"));
  EXPECT_TRUE(fs::exists(from / "Greensboro_Pumping.VC0"));
  // With "Demo" still typed, no row would be left to show; cleared, 3 - 1 = 2 projects remain.
  Dlg->FilterEdit()->clear();
  EXPECT_EQ(Dlg->View()->model()->rowCount(), 2);
  const QString list = QDir(tarvik_testing::UiTestHome()).filePath(QStringLiteral("choice_list.csv"));
  ASSERT_TRUE(Dlg->ExportList(list));
  QFile f(list);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  // Pumping comes straight after the header line, so the export must list it before StandAlone.
  EXPECT_TRUE(text.startsWith(QStringLiteral("file;date\nGreensboro_Pumping.PRJ;"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Greensboro_Demo")));
  // The Export button puts the shown lines on the clipboard.
  QTest::keyClicks(Dlg->FilterEdit(), QStringLiteral("alone"));
  QTest::mouseClick(Dlg->ExportButton(), Qt::LeftButton);
  // Skipping empty parts drops the piece after a trailing newline, leaving the header and the one
  // row matching "alone": 2 lines.
  const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  // The date column must begin with the year; "20" fits 2000 to 2099.
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Greensboro_StandAlone.PRJ;20"))) << lines[1].toStdString();
}

TEST_F(ObjectChoiceTest, TheProjectChooserFiltersBySystemKind) {
  TObjectChoiceDialog chooser(nullptr, Projects, QStringLiteral(".PRJ"), Recycle);
  SetupProjectChooser(chooser);
  chooser.show();
  // The click on the header further down needs real geometry, so wait until the window is on
  // screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
  // This is the model the view shows, so its row count follows the filter; the pointer is read
  // again after the popup closes.
  QAbstractItemModel* shown = chooser.View()->model();
  ASSERT_EQ(shown->rowCount(), 3);
  std::map<QString, QString> kinds;
  // Keyed by file name, the checks don't depend on row order, and a missing project yields an
  // empty string that fails its comparison.
  for (int r = 0; r < shown->rowCount(); ++r) kinds[shown->index(r, 0).data().toString()] = shown->index(r, 2).data().toString();
  EXPECT_EQ(kinds[QStringLiteral("Greensboro_Demo.PRJ")], QStringLiteral("Grid-connected projects"));
  EXPECT_EQ(kinds[QStringLiteral("Greensboro_StandAlone.PRJ")], QStringLiteral("Stand-alone projects"));
  EXPECT_EQ(kinds[QStringLiteral("Greensboro_Pumping.PRJ")], QStringLiteral("Pumping projects"));
  // Only the grid-connected ones: the others unticked in the kind column's popup.
  TFilterHeader* header = chooser.Header();
  // The header is a scroll area, so mouse events go to its viewport, and the rectangle is taken in
  // viewport coordinates.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->MarkRect(2).center());
  ASSERT_NE(header->Popup(), nullptr);
  QTRY_VERIFY(header->Popup()->isVisible());
  TFilterList* list = header->Popup()->List();
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() != QStringLiteral("Grid-connected projects")) list->item(i)->setCheckState(Qt::Unchecked);
  // The new ticks are confirmed with OK before the row count is read.
  QTest::mouseClick(header->Popup()->OkButton(), Qt::LeftButton);
  ASSERT_EQ(shown->rowCount(), 1);
  EXPECT_EQ(shown->index(0, 0).data().toString(), QStringLiteral("Greensboro_Demo.PRJ"));
  EXPECT_TRUE(header->MarkRect(0).isNull());  // the names are searched, not filtered by value
}

}  // namespace
}  // namespace tarvik::ui
