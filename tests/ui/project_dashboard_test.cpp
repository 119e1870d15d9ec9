// The dashboard over the demo project, driven as a user does: open, orient the plane, run, abort, copy and delete
// variants, new project, close with changes.
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "common/test_paths.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/project/plane_dialog.h"
#include "ui/project/project_form.h"
#include "ui/project/results_form.h"
#include "ui/shell/main_window.h"
#include "ui/framework/column_list_box.h"
#include "ui/framework/object_choice_form.h"
#include "base/databases/database_lists.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

// The yearly value aName that `tarvik-cli simulate` prints for the demo project (its header line, then its values).
std::string CliYearlyValue(const std::string& aName) {
  const std::string cmd = "'" TARVIK_CLI_EXE "' simulate '" +
                          (fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Projects" / "Greensboro_Demo.PRJ").string() +
                          "' 2>/dev/null";
  FILE* out = ::popen(cmd.c_str(), "r");
  if (out == nullptr) return {};
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
  ::pclose(out);
  const QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
  for (int i = 0; i + 1 < lines.size(); ++i) {
    const int col = lines[i].split(QLatin1Char(';')).indexOf(QString::fromStdString(aName));
    if (col >= 0) return lines[i + 1].split(QLatin1Char(';')).value(col).toStdString();
  }
  return {};
}

// The share of a picture's pixels that are not white.
double InkShare(const QImage& aImage) {
  long ink = 0;
  for (int y = 0; y < aImage.height(); ++y)
    for (int x = 0; x < aImage.width(); ++x) ink += (aImage.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  return static_cast<double>(ink) / (aImage.width() * aImage.height());
}

QString DemoProjectInPlace() {
  return QString::fromStdString((fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Projects" / "Greensboro_Demo.PRJ").string());
}

class DashboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("admin")));
    Form().Tell = [this](const QString& aText) { Told << aText; };
    Form().Ask = [this](const QString& aText) {
      Asked << aText;
      return static_cast<int>(Answer);
    };
    Form().ShowResultsAfterRun = false;
  }
  TProjectForm& Form() { return *Window->ProjectForm(); }

  std::unique_ptr<TMainWindow> Window;
  QStringList Told, Asked;
  QMessageBox::StandardButton Answer = QMessageBox::No;
};

TEST_F(DashboardTest, RunsTheDemoVariantAndAbortsASecondRun) {
  ASSERT_TRUE(Window->OpenProject(DemoProjectInPlace())) << Told.join('\n').toStdString();
  EXPECT_FALSE(Form().CheckLabel()->text().isEmpty());  // the check before a run is shown
  ASSERT_FALSE(Form().Lights().empty());
  EXPECT_EQ(Form().Lights().front()->text(), QStringLiteral("\u25CF Orientation"));  // the area's own caption
  EXPECT_TRUE(Window->RecentProjects().contains(QString::fromStdString(Window->Session().ProjectPath())));

  int refreshes = 0;
  Form().OnRunProgress = [&refreshes](TThreadProgressForm&) { ++refreshes; };
  QTest::mouseClick(Form().RunButton(), Qt::LeftButton);
  ASSERT_TRUE(Window->Session().HasResults()) << Told.join('\n').toStdString();
  // The demo's yearly energy into the grid: 6.0 kWp at 30 degrees in Greensboro, between 1300 and 1600 kWh/kWp.
  const double eGrid = std::stod(Window->Session().YearlyValue("E_Grid"));
  EXPECT_GT(eGrid, 7800);
  EXPECT_LT(eGrid, 9600);
  const double pr = std::stod(Window->Session().YearlyValue("PR"));
  EXPECT_GT(pr, 0.75);
  EXPECT_LT(pr, 0.90);
  TResultsForm results(Window.get(), Window->Session());
  // The summary shows the very figure the command line prints for the same project.
  const std::string cliEGrid = CliYearlyValue("E_Grid");
  ASSERT_FALSE(cliEGrid.empty());
  const auto found = results.YearlyTable()->findItems(QString::fromStdString(cliEGrid), Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << cliEGrid;
  EXPECT_EQ(results.YearlyTable()->item(found[0]->row(), 0)->text(), QStringLiteral("E_Grid"));
  EXPECT_EQ(results.YearlyTable()->item(found[0]->row(), 2)->text(), QStringLiteral("kWh"));
  EXPECT_EQ(results.YearlyTable()->rowCount(), 9);
  EXPECT_GT(results.LossTable()->rowCount(), 5);
  // The loss diagram, the normalised productions and the performance ratio, each a page with a drawing on it.
  ASSERT_EQ(results.PlotViews().size(), 3u);
  EXPECT_EQ(results.Pages()->tabText(1), QStringLiteral("Loss diagram"));
  EXPECT_EQ(results.Pages()->tabText(3), QStringLiteral("Performance ratio"));
  for (const TPlotView* view : results.PlotViews()) {
    const double ink = InkShare(view->Render(400, 300));
    EXPECT_GT(ink, 0.02);
    EXPECT_LT(ink, 0.9);
  }

  // A second run aborted at its first report, which waits for the abort however fast the year runs: no results,
  // and the program goes on.
  Form().OnRunStart = [](TThreadProgressForm& aProgress) { aProgress.Sink().HoldReportsUntilAbort(); };
  Form().OnRunProgress = [](TThreadProgressForm& aProgress) {
    aProgress.ConfirmAbort = [](TThreadProgressForm&) { return true; };
    if (aProgress.Sink().Updates() > 0 && aProgress.AbortButton()->isEnabled())
      QTest::mouseClick(aProgress.AbortButton(), Qt::LeftButton);
  };
  EXPECT_EQ(Form().RunVariant(), trAborted);
  EXPECT_FALSE(Window->Session().HasResults());
  Answer = QMessageBox::No;
  EXPECT_TRUE(Window->CloseProject());
}

TEST_F(DashboardTest, TheTiltTypedInThePlaneDialogReachesTheVariant) {
  ASSERT_TRUE(Window->OpenProject(DemoProjectInPlace()));
  TVCalcul& v = *Window->Session().Variant();
  const double tiltAtOpen = v.GetTilt();
  EXPECT_NEAR(tiltAtOpen * 180 / M_PI, 30.0, 1e-4);
  TPlaneDialog dlg(Window.get(), v);
  dlg.show();
  QTRY_VERIFY(dlg.FormReady());
  EXPECT_EQ(dlg.TiltEdit()->text(), QStringLiteral("30.0"));
  dlg.TransferController().SetChangeInterval(50);
  dlg.TiltEdit()->setFocus();
  QTest::keyClick(dlg.TiltEdit(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(dlg.TiltEdit(), QStringLiteral("35"));
  QTRY_COMPARE(std::round(v.GetTilt() * 180 / M_PI * 1000) / 1000, 35.0);
  // Cancel gives the tilt back.
  dlg.reject();
  EXPECT_EQ(v.GetTilt(), tiltAtOpen);
}

TEST_F(DashboardTest, CopyAndDeleteVariants) {
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("demo_copy"));
  ASSERT_TRUE(Window->OpenProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
  const int before = Form().VariantCombo()->count();
  QTest::mouseClick(Form().CopyButton(), Qt::LeftButton);
  // The next free variant name after VC0 (VC3 exists already).
  const fs::path copy = fs::path(projects.toStdString()) / "Greensboro_Demo.VC1";
  ASSERT_TRUE(fs::exists(copy)) << Told.join('\n').toStdString();
  EXPECT_EQ(Form().VariantCombo()->count(), before + 1);
  EXPECT_TRUE(fs::path(Window->Session().VariantFiles()[static_cast<size_t>(Window->Session().CurrentVariant())]).filename() == "Greensboro_Demo.VC1");

  Answer = QMessageBox::Yes;
  QTest::mouseClick(Form().DeleteButton(), Qt::LeftButton);
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_TRUE(fs::exists(fs::path(Form().RecycleDir) / "Greensboro_Demo.VC1"));
  EXPECT_EQ(Form().VariantCombo()->count(), before);
}

TEST_F(DashboardTest, ANewProjectIsOnDiskWithItsFirstVariant) {
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("demo_new"));
  TProjectSession& s = Window->Session();
  const tErrorRec r = s.NewFromProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString(),
                                       projects.toStdString(), "Barn.PRJ");
  ASSERT_TRUE(r.HasNoFatalError()) << r.EMessage;
  EXPECT_TRUE(fs::exists(fs::path(projects.toStdString()) / "Barn.PRJ"));
  EXPECT_TRUE(fs::exists(fs::path(projects.toStdString()) / "Barn.VC0"));
  ASSERT_EQ(s.VariantFiles().size(), 3u);  // the demo's three variants follow
  // A second one of the same name is refused, nothing overwritten.
  TProjectSession other;
  EXPECT_FALSE(other.NewFromProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString(),
                                    projects.toStdString(), "Barn.PRJ")
                   .HasNoFatalError());
}

// Chooses aText in a combo box with the arrow keys, as a user does.
void ChooseInCombo(QComboBox* aCombo, const QString& aText) {
  const int target = aCombo->findText(aText);
  ASSERT_GE(target, 0) << aText.toStdString();
  aCombo->setFocus();
  const int steps = target - aCombo->currentIndex();
  for (int i = 0; i < std::abs(steps); ++i) QTest::keyClick(aCombo, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
}

std::string ReadWholeFile(const fs::path& aPath) {
  QFile f(QString::fromStdString(aPath.string()));
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

TEST_F(DashboardTest, SiteAndMeteoChosenFromTheListsGoIntoTheVariantFile) {
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("demo_site"));
  const fs::path tree = fs::path(projects.toStdString()).parent_path();
  // A second site (renamed inside) and a second meteo file beside the demo's.
  std::string site = ReadWholeFile(tree / "Sites" / "Greensboro_USA.SIT");
  for (size_t at = site.find("SiteName=Greensboro"); at != std::string::npos; at = site.find("SiteName=Greensboro", at + 1))
    site.replace(at, 19, "SiteName=Winston Farm");
  {
    QFile out(QString::fromStdString((tree / "Sites" / "Winston_Farm.SIT").string()));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(site.data(), static_cast<qint64>(site.size()));
  }
  fs::copy_file(tree / "Meteo" / "Greensboro_USA_TMY3.MET", tree / "Meteo" / "Greensboro_Other.MET");
  ASSERT_TRUE(Window->OpenProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
  EXPECT_EQ(Form().MeteoCombo()->currentText(), QStringLiteral("Greensboro_USA_TMY3.MET"));
  ChooseInCombo(Form().SiteCombo(), QStringLiteral("Winston_Farm.SIT"));
  ChooseInCombo(Form().MeteoCombo(), QStringLiteral("Greensboro_Other.MET"));
  EXPECT_TRUE(Told.isEmpty()) << Told.join('\n').toStdString();
  EXPECT_TRUE(Window->Session().Modified());
  EXPECT_EQ(Window->Session().SiteName(), "Winston Farm");
  ASSERT_TRUE(Window->SaveProject());
  const std::string variant = ReadWholeFile(fs::path(projects.toStdString()) / "Greensboro_Demo.VC0");
  EXPECT_NE(variant.find("SiteName=Winston Farm"), std::string::npos);
  EXPECT_NE(variant.find("Greensboro_Other.MET"), std::string::npos);
}

TEST_F(DashboardTest, ClosingAChangedProjectAsks) {
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("demo_close"));
  const QString prj = QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"));
  ASSERT_TRUE(Window->OpenProject(prj));
  Window->Session().Variant()->SetTiltR(40 * M_PI / 180);
  Window->Session().SetModified();
  Answer = QMessageBox::Cancel;
  EXPECT_FALSE(Window->CloseProject());
  EXPECT_EQ(Asked.size(), 1);
  EXPECT_TRUE(Window->Session().IsOpen());
  Answer = QMessageBox::Yes;  // saved, then closed
  EXPECT_TRUE(Window->CloseProject());
  EXPECT_FALSE(Window->Session().IsOpen());
  ASSERT_TRUE(Window->OpenProject(prj));
  EXPECT_NEAR(Window->Session().Variant()->GetTilt() * 180 / M_PI, 40.0, 1e-4);
}

TEST_F(DashboardTest, AFailedSaveSaysWhyAndKeepsTheProjectOpen) {
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("demo_unwritable"));
  ASSERT_TRUE(Window->OpenProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
  Window->Session().SetModified();
  // The project's folder gives way to a plain file: nothing can be written there, whoever runs the test.
  const fs::path folder = projects.toStdString();
  fs::rename(folder, folder.string() + "_moved");
  { std::FILE* f = std::fopen(folder.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
  Answer = QMessageBox::Yes;
  EXPECT_FALSE(Window->CloseProject());
  EXPECT_TRUE(Window->Session().IsOpen());
  ASSERT_EQ(Told.size(), 1);
  EXPECT_FALSE(Told.front().isEmpty());
  Answer = QMessageBox::No;  // given up: closed without saving
  EXPECT_TRUE(Window->CloseProject());
}

TEST_F(DashboardTest, SaveAsThatCannotTakeEveryVariantSaysWhichAndStaysOnTheProject) {
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("demo_save_as"));
  const QString original = QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"));
  ASSERT_TRUE(Window->OpenProject(original));
  // A folder stands where the second variant's copy should go.
  ASSERT_TRUE(QDir().mkpath(QDir(projects).filePath(QStringLiteral("Renamed.VC3"))));
  EXPECT_FALSE(Window->SaveProject(QDir(projects).filePath(QStringLiteral("Renamed.PRJ"))));
  ASSERT_EQ(Told.size(), 1);
  EXPECT_TRUE(Told.front().contains(QStringLiteral("Renamed.VC3"))) << Told.front().toStdString();
  EXPECT_EQ(QString::fromStdString(Window->Session().ProjectPath()), QFileInfo(original).absoluteFilePath());
  // Without the obstacle every variant follows the project.
  ASSERT_TRUE(QDir(QDir(projects).filePath(QStringLiteral("Renamed.VC3"))).removeRecursively());
  EXPECT_TRUE(Window->SaveProject(QDir(projects).filePath(QStringLiteral("Renamed.PRJ"))));
  EXPECT_TRUE(QFile::exists(QDir(projects).filePath(QStringLiteral("Renamed.VC0"))));
  EXPECT_TRUE(QFile::exists(QDir(projects).filePath(QStringLiteral("Renamed.VC3"))));
  Answer = QMessageBox::No;
  EXPECT_TRUE(Window->CloseProject());
}

TEST_F(DashboardTest, TheLogWindowTellsWhatHappenedToTheProject) {
  const QString missing = QDir(tarvik_testing::UiTestHome()).filePath(QStringLiteral("nowhere.PRJ"));
  EXPECT_FALSE(Window->OpenProject(missing));
  ASSERT_TRUE(Window->OpenProject(DemoProjectInPlace()));
  const QStringList lines = Window->LogView()->toPlainText().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].contains(QStringLiteral("Cannot open the project")) && lines[0].contains(missing)) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].contains(QStringLiteral("Project opened:"))) << lines[1].toStdString();
  Answer = QMessageBox::No;
  EXPECT_TRUE(Window->CloseProject());
}

TEST_F(DashboardTest, TheToolsOfLaterVersionsAreThereDisabled) {
  std::map<QString, bool> enabled;
  for (QAction* menu : Window->menuBar()->actions())
    if (menu->menu() != nullptr)
      for (QAction* a : menu->menu()->actions()) enabled[a->text()] = a->isEnabled();
  for (const char* later : {"Grid connected", "Standalone", "Pumping", "Import meteo data", "Batch simulation"}) {
    ASSERT_TRUE(enabled.contains(QString::fromLatin1(later))) << later;
    EXPECT_FALSE(enabled[QString::fromLatin1(later)]) << later;
  }
  for (const char* now : {"Preferences", "Workspace", "Open project...", "Choose a project...", "Databases"}) {
    ASSERT_TRUE(enabled.contains(QString::fromLatin1(now))) << now;
    EXPECT_TRUE(enabled[QString::fromLatin1(now)]) << now;
  }
}

TEST_F(DashboardTest, TheDatabasesBrowseAKindsComponents) {
  ASSERT_NE(Window->DatabasesMenu(), nullptr);
  QAction* modules = nullptr;
  for (QAction* a : Window->DatabasesMenu()->actions())
    if (a->text() == QString::fromStdString(ObjPVTypeName(pvModule))) modules = a;
  ASSERT_NE(modules, nullptr);
  int rows = -1;
  bool openShown = true;
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TChoixObjetPVForm*>(QApplication::activeModalWidget());
    if (form == nullptr) return;
    rows = form->ComponentsLBox()->model()->rowCount();
    openShown = form->OpenBtn()->isVisible();
    QTest::mouseClick(form->CloseBtn(), Qt::LeftButton);
  });
  modules->trigger();
  EXPECT_GE(rows, 5);
  EXPECT_FALSE(openShown);  // the module dialog comes later
  EXPECT_EQ(DatabaseListOfType(pvModule)->fListColBox, nullptr);
  EXPECT_GE(DatabaseListOfType(pvModule)->NObjets, 5);  // read once, kept for the next choice
}

}  // namespace
}  // namespace tarvik::ui
