// The dashboard over the demo project, driven as a user does: open, orient the plane, run, abort, copy and delete
// variants, new project, close with changes.
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "base/environment/analytics.h"
#include "common/test_paths.h"
#include "base/objects/obj_pv_types.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/qt_ui_bridge.h"
#include "ui/framework/thread_progress_form.h"
#include "project/orientation/coll_plane.h"
#include "ui/project/orientation_form.h"
#include "plot/solar/azimuth_height_plot.h"
#include "site/horizon.h"
#include "ui/site/horizon_form.h"
#include <QGroupBox>
#include "ui/project/project_form.h"
#include "ui/framework/plot_form.h"
#include "ui/simulation/simulation_form.h"
#include "base/environment/init_var.h"
#include "ui/shell/main_window.h"
#include "ui/shell/new_project_form.h"
#include "ui/framework/column_list_box.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/ui_text.h"
#include "project/variant_checks/variant_checks.h"
#include "ui/session/project_session.h"
#include "base/databases/database_lists.h"
#include "util/core/error_messages.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

// The yearly value aName that `tarvik-cli simulate` prints for the demo project (its header line, then its values).
std::string CliYearlyValue(const std::string& aName) {
  const QString demo = QString::fromStdString(
      (fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Projects" / "Greensboro_Demo.PRJ").string());
  const std::optional<QString> value = tarvik_testing::CliColumnValue(
      tarvik_testing::RunCli({QStringLiteral("simulate"), demo}).Text, QString::fromStdString(aName));
  return value ? value->toStdString() : std::string();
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
    // The Simulation button opens the simulation dialog, whose own Simulation button the user then presses; a
    // variant run before is run again without the question.
    Form().OnSimulationDialog = [](TSimulationForm& aForm) { PressSimulationWhenReady(aForm); };
    if (InitVar) {
      DontWarn = InitVar->SimStartDontWarn;
      InitVar->SimStartDontWarn = true;
    }
  }
  void TearDown() override {
    if (InitVar) InitVar->SimStartDontWarn = DontWarn;
  }
  static void PressSimulationWhenReady(TSimulationForm& aForm) {
    QTimer::singleShot(10, &aForm, [&aForm] {
      if (!aForm.isVisible() || !aForm.FormReady())
        PressSimulationWhenReady(aForm);
      else
        QTest::mouseClick(aForm.SimulationButton(), Qt::LeftButton);
    });
  }
  TProjectForm& Form() { return *Window->ProjectForm(); }
  bool DontWarn = false;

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
  // The busy cursor shows while the run goes and is gone once it ended, done or aborted.
  bool busyWhileRunning = false;
  const auto busyNow = [] {
    return QGuiApplication::overrideCursor() != nullptr && QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor;
  };
  Form().OnRunProgress = [&](TThreadProgressForm&) {
    ++refreshes;
    busyWhileRunning = busyWhileRunning || busyNow();
  };
  QTest::mouseClick(Form().RunButton(), Qt::LeftButton);
  ASSERT_TRUE(Window->Session().HasResults()) << Told.join('\n').toStdString();
  EXPECT_TRUE(busyWhileRunning);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // The demo's yearly energy into the grid: 6.0 kWp at 30 degrees in Greensboro, between 1300 and 1600 kWh/kWp.
  const double eGrid = std::stod(Window->Session().YearlyValue("E_Grid"));
  EXPECT_GT(eGrid, 7800);
  EXPECT_LT(eGrid, 9600);
  const double pr = std::stod(Window->Session().YearlyValue("PR"));
  EXPECT_GT(pr, 0.75);
  EXPECT_LT(pr, 0.90);
  // The session keeps the very figure the command line prints for the same project.
  const std::string cliEGrid = CliYearlyValue("E_Grid");
  ASSERT_FALSE(cliEGrid.empty());
  EXPECT_EQ(Window->Session().YearlyValue("E_Grid"), cliEGrid);
  EXPECT_EQ(Window->Session().Yearly().size(), 9u);
  EXPECT_GT(Window->Session().LossTree().size(), 5u);
  // The loss diagram, the normalised productions and the performance ratio, each with a drawing.
  ASSERT_EQ(Window->Session().ResultPlots().size(), 3u);
  TPlotView view(nullptr);
  for (const TResultPlot& p : Window->Session().ResultPlots()) {
    view.SetPlot(p.Plot.get());
    const double ink = InkShare(view.Render(400, 300));
    EXPECT_GT(ink, 0.02);
    EXPECT_LT(ink, 0.9);
  }

  // A quick run of a variant that has its results asks first, as the simulation dialog does; No runs nothing.
  ASSERT_TRUE(Window->Session().Variant()->HasValidResults());
  InitVar->SimStartDontWarn = false;
  {
    struct TBoxes : TQtUiBridge {
      int MessageDlgDontAsk(const std::string& aText, TMsgDlgType, TMsgDlgButtons, int, bool&, const std::string&,
                            const std::string&) override {
        Texts.push_back(aText);
        return kIdNo;
      }
      std::vector<std::string> Texts;
    } boxes;
    TUiBridge* previous = &UiBridge();
    SetUiBridge(&boxes);
    const int answer = Form().RunVariant();
    SetUiBridge(previous);
    EXPECT_EQ(answer, trAborted);
    ASSERT_EQ(boxes.Texts.size(), 1u);
    EXPECT_NE(boxes.Texts[0].find(T("ThisVariantComputed")), std::string::npos) << boxes.Texts[0];
  }
  InitVar->SimStartDontWarn = true;
  // A second run aborted at its first report, which waits for the abort however fast the year runs: no results,
  // and the program goes on.
  Form().OnRunStart = [](TThreadProgressForm& aProgress) { aProgress.Sink().HoldReportsUntilAbort(); };
  Form().OnRunProgress = [](TThreadProgressForm& aProgress) {
    aProgress.ConfirmAbort = [](TThreadProgressForm&) { return true; };
    if (aProgress.Sink().Updates() > 0 && aProgress.AbortButton()->isEnabled())
      QTest::mouseClick(aProgress.AbortButton(), Qt::LeftButton);
  };
  // With usage statistics on, the run started from the dashboard is recorded as a quick one.
  SetGlobalAnalytics(std::make_unique<TAnalytics>(TAnalyticsSettings{"", "", "u", "1.0.0"}));
  EXPECT_EQ(Form().RunVariant(), trAborted);
  const std::string session = GlobalAnalytics()->SessionJson();
  SetGlobalAnalytics(nullptr);
  EXPECT_NE(session.find("StartSimulQuick"), std::string::npos) << session;
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // The aborted run leaves the results of the first one as they were.
  ASSERT_TRUE(Window->Session().HasResults());
  EXPECT_EQ(Window->Session().YearlyValue("E_Grid"), cliEGrid);
  Answer = QMessageBox::No;
  EXPECT_TRUE(Window->CloseProject());
}

// The demo's bifacial variant chosen and run from the dashboard: its loss table shows, row for row, the tree that
// `tarvik-cli simulate --losses` prints for it, and the rear side's view-factor loss is a share of the ground's
// reflection brought to the modules' area (over the rows' width / pitch, 2 / 5 m in the variant): it had been
// taken on the ground's own level, 165.9 %.
// The light of an area follows what its check says beyond the record's code: an area not in use shows nothing,
// one defined without remark is lit though its record holds no code, a warning or an error shows as such.
TEST(DashboardLights, TheLightOfAnAreaFollowsItsCheck) {
  const auto rec = [](TErrorCode aCode, uint32_t aState) {
    tErrorRec r;
    r.ErrCode = aCode;
    r.EState = aState;
    return r;
  };
  const struct {
    tErrorRec Rec;
    tErrorSeverity Light;
    const char* What;
  } cases[] = {
      {rec(ecNone, 0), esNone, "nothing said"},
      {rec(ecNone, kStateLED), esWellDef, "defined, lit"},
      {rec(ecNone, kStateNoOther), esWellDef, "checked, nothing to say"},
      {rec(ecNone, kStateNotSignificant | kStateLED), esNone, "lit but not in use"},
      {rec(efORI_OrientNotDefined, kStateFatal), esFatal, "an error"},
      {rec(ewSHT_EWAxis_LowAzimuth, kStateWarning | kStateLED), esWarning, "a warning"},
      {rec(efORI_OrientNotDefined, kStateNotSignificant), esNone, "an error of an area not in use"},
      {rec(efORI_OrientNotDefined, kStateNotSignificant | kStateFatal), esFatal, "an error kept for an area not in use"},
      {rec(eiSIM_SimulDone, 0), esWellDef, "a note"},
  };
  for (const auto& k : cases) EXPECT_EQ(AreaLightSeverity(k.Rec), k.Light) << k.What;
}

// The demo's orientation and array, both defined, light green on the dashboard; its module layout, without a
// scene, stays grey.
TEST_F(DashboardTest, TheDefinedOrientationAndArrayLightGreen) {
  ASSERT_TRUE(Window->OpenProject(DemoProjectInPlace())) << Told.join('\n').toStdString();
  std::map<QString, std::string> colour;
  for (const QLabel* light : Form().Lights()) {
    const QString style = light->styleSheet();
    colour[light->text().mid(2)] = style.mid(style.indexOf(QLatin1Char('#')), 7).toStdString();
  }
  EXPECT_EQ(colour[UiText("UiAreaEnIncid")], "#30a030");
  EXPECT_EQ(colour[UiText("UiAreaMainArray")], "#30a030");
  EXPECT_EQ(colour[UiText("UiAreaModuleLayout")], "#a0a0a0");
}

// A variant whose orientation is not defined: the dashboard's check tells the user to choose one.
TEST_F(DashboardTest, TheCheckLabelAsksForAnOrientationNotDefined) {
  ASSERT_TRUE(Window->OpenProject(DemoProjectInPlace())) << Told.join('\n').toStdString();
  Window->Session().Variant()->GetPlanCapteurs()->IsDefined = false;
  Form().Refresh();
  EXPECT_TRUE(Form().CheckLabel()->text().contains(QString::fromStdString(T("ChooseOrientation")), Qt::CaseInsensitive))
      << Form().CheckLabel()->text().toStdString();
}

TEST_F(DashboardTest, TheLossTableShowsTheCommandLinesTreeAndTheRearSideOnTheModulesLevel) {
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("dashboard_losses"));
  const std::string prj = QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString();
  ASSERT_TRUE(Window->OpenProject(QString::fromStdString(prj))) << Told.join('\n').toStdString();
  QComboBox* variants = Form().VariantCombo();
  variants->setFocus();
  QTest::keyClick(variants, Qt::Key_Down);
  ASSERT_EQ(Window->Session().CurrentVariant(), 1);
  ASSERT_EQ(fs::path(Window->Session().VariantFiles()[1]).extension(), ".VC2");
  QTest::mouseClick(Form().RunButton(), Qt::LeftButton);
  ASSERT_TRUE(Window->Session().HasResults()) << Told.join('\n').toStdString();
  const std::vector<std::vector<std::string>>& table = Window->Session().LossTree();
  const tarvik_testing::TCliRun run = tarvik_testing::RunCli(
      {QStringLiteral("simulate"), QString::fromStdString(prj), QStringLiteral("--variant"), QStringLiteral("2"),
       QStringLiteral("--losses")});
  ASSERT_NE(run.ExitCode, -1);
  const std::string& text = run.Text;
  // The command line's tree: label;value;unit;share;variable;kind after its title line.
  const QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
  const qsizetype title = lines.indexOf(QStringLiteral("stage or loss;value;unit;share %;variable;kind"));
  ASSERT_GE(title, 0);
  std::map<std::string, std::pair<double, double>> shown;  // value and share by variable
  int row = 0;
  for (qsizetype i = title + 1; i < lines.size() && !lines[i].isEmpty(); ++i, ++row) {
    const QStringList f = lines[i].split(QLatin1Char(';'));
    ASSERT_EQ(f.size(), 6) << lines[i].toStdString();
    ASSERT_LT(row, static_cast<int>(table.size()));
    EXPECT_EQ(QString::fromStdString(table[static_cast<size_t>(row)][1]), f[1]) << f[4].toStdString();
    EXPECT_EQ(QString::fromStdString(table[static_cast<size_t>(row)][3]), f[3]) << f[4].toStdString();
    shown.emplace(f[4].toStdString(), std::make_pair(f[1].toDouble(), f[3].toDouble()));
  }
  EXPECT_EQ(row, static_cast<int>(table.size()));
  ASSERT_TRUE(shown.contains("BkVFLss"));
  const double level = (shown["GlobGnd"].first - shown["ReflLss"].first) / (2.0 / 5.0);
  EXPECT_NEAR(shown["BkVFLss"].second, shown["BkVFLss"].first * 100 / level, 0.01);
  EXPECT_LT(shown["BkVFLss"].second, 100);
  Answer = QMessageBox::No;
  EXPECT_TRUE(Window->CloseProject());
}

// Every button of the dashboard can be seen and clicked: none lies over another (the grid's cells are shared by the
// buttons that different steps add).
TEST_F(DashboardTest, NoButtonCoversAnother) {
  ASSERT_TRUE(Window->OpenProject(DemoProjectInPlace()));
  Window->show();
  QApplication::processEvents();
  const QList<QPushButton*> buttons = Form().findChildren<QPushButton*>();
  ASSERT_GT(buttons.size(), 6);
  for (int i = 0; i < buttons.size(); ++i)
    for (int j = i + 1; j < buttons.size(); ++j) {
      if (!buttons[i]->isVisible() || !buttons[j]->isVisible()) continue;
      const QRect a(buttons[i]->mapTo(&Form(), QPoint(0, 0)), buttons[i]->size());
      const QRect b(buttons[j]->mapTo(&Form(), QPoint(0, 0)), buttons[j]->size());
      EXPECT_FALSE(a.intersects(b)) << buttons[i]->text().toStdString() << " / " << buttons[j]->text().toStdString();
    }
}

TEST_F(DashboardTest, TheTiltTypedInThePlaneDialogReachesTheVariant) {
  ASSERT_TRUE(Window->OpenProject(DemoProjectInPlace()));
  TVCalcul& v = *Window->Session().Variant();
  const double tiltAtOpen = v.GetTilt();
  EXPECT_NEAR(tiltAtOpen * 180 / M_PI, 30.0, 1e-4);
  TOrientationForm dlg(Window.get(), kOrientCallVariant, &v, *v.GetPlanCapteurs());
  dlg.show();
  QTRY_VERIFY(dlg.FormReady());
  QLineEdit* tilt = dlg.Control<QLineEdit>(kOrTiltId);
  EXPECT_EQ(tilt->text(), QStringLiteral("30.0"));
  tarvik_testing::ReadBackAfterTyping(dlg);
  tilt->setFocus();
  QTest::keyClick(tilt, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(tilt, QStringLiteral("35"));
  QTRY_COMPARE(std::round(v.GetTilt() * 180 / M_PI * 1000) / 1000, 35.0);
  // Cancel gives the tilt back.
  dlg.reject();
  EXPECT_EQ(v.GetTilt(), tiltAtOpen);
}

TEST_F(DashboardTest, TheHorizonButtonEditsTheVariantsHorizonOverItsPlane) {
  ASSERT_TRUE(Window->OpenProject(DemoProjectInPlace()));
  TVCalcul& v = *Window->Session().Variant();
  const bool had = v.Horizon != nullptr;
  const auto lineAtOpen = had ? v.Horizon->Horizon.HorizonLine() : std::vector<THorizonPoint>{};
  // Cancel: the variant keeps its horizon (or none), the project is not changed.
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<THorizonForm*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    seen = true;
    EXPECT_TRUE(QTest::qWaitFor([dlg] { return dlg->FormReady(); }));
    // The fixed 30 degree plane is drawn with its shading limit.
    EXPECT_NEAR(dlg->Plot()->Orient().InstTilt * 180 / M_PI, 30.0, 1e-4);
    EXPECT_NE(dlg->HauteurAzimutOpt & (1 << 2), 0);
    EXPECT_FALSE(dlg->OrientGroup()->isVisible());
    tarvik_testing::RetypeEdit(dlg->HeightEdit(1), QStringLiteral("12"));
    dlg->reject();
  });
  QTest::mouseClick(Form().HorizonButton(), Qt::LeftButton);
  ASSERT_TRUE(seen);
  EXPECT_EQ(v.Horizon != nullptr, had);
  if (had) {
    EXPECT_EQ(v.Horizon->Horizon.HorizonLine().size(), lineAtOpen.size());
  }
  EXPECT_FALSE(Window->Session().Modified());
  // OK after a typed height: the variant's horizon has it, and the project is changed.
  seen = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<THorizonForm*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    seen = true;
    EXPECT_TRUE(QTest::qWaitFor([dlg] { return dlg->FormReady(); }));
    tarvik_testing::RetypeEdit(dlg->HeightEdit(1), QStringLiteral("12"));
    dlg->HeightEdit(2)->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([dlg] { return dlg->HeightEdit(1)->text() == QStringLiteral("12.0"); }));
    dlg->OkButton()->click();
  });
  QTest::mouseClick(Form().HorizonButton(), Qt::LeftButton);
  ASSERT_TRUE(seen);
  ASSERT_NE(v.Horizon, nullptr);
  ASSERT_FALSE(v.Horizon->Horizon.HorizonLine().empty());
  EXPECT_NEAR(v.Horizon->Horizon.HorizonLine()[0].Height / 0.01745329, 12.0, 1e-9);
  EXPECT_TRUE(Window->Session().Modified());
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

// Save As into a folder where an earlier save was killed: its work folder (of a process gone) and its temporary
// file (held by nobody) go, as they do before a Save in place; the project is written under the new name.
TEST_F(DashboardTest, SaveAsRemovesWhatAKilledSaveLeftInTheFolder) {
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("save_as_stale"));
  ASSERT_TRUE(Window->OpenProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
  // Into another copy of the demo tree, whose components lie beside it: nothing is copied into the workspace.
  const fs::path target = tarvik_testing::CopyDemoTree(QStringLiteral("save_as_stale_target")).toStdString();
  // No process has a number beyond the kernel's largest (4194304).
  const fs::path work = target / ".tarvik-saveas-99999999-1";
  const fs::path temporary = target / ".Barn.PRJ.tmp-Ab12Cd";
  fs::create_directories(work);
  std::ofstream(work / "Barn.PRJ") << "cut short";
  std::ofstream(temporary) << "cut short";
  const tErrorRec r = Window->Session().Save((target / "Barn.PRJ").string());
  ASSERT_TRUE(r.HasNoFatalError()) << r.EMessage;
  EXPECT_TRUE(fs::exists(target / "Barn.PRJ"));
  EXPECT_FALSE(fs::exists(work));
  EXPECT_FALSE(fs::exists(temporary));
}

// The project's module read with a warning (a current coefficient of 30 mA/°C, above 0.2 % of its Isc): the run
// goes on with it, and the window tells the warning once it is over, on a line that names the file.
TEST_F(DashboardTest, TheRunTellsTheWarningOfAModuleItRead) {
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("demo_module_warning"));
  const fs::path module = fs::path(projects.toStdString()).parent_path() / "PVModules" / "Tarvik_TarvikDemo400M.pan";
  QFile file(QString::fromStdString(module.string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray text = file.readAll();
  file.close();
  const qsizetype at = text.indexOf("muISC=");
  ASSERT_GE(at, 0);
  text.replace(at, text.indexOf('\r', at) - at, "muISC=30");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
  file.close();
  ASSERT_TRUE(Window->OpenProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
  Told.clear();
  QTest::mouseClick(Form().RunButton(), Qt::LeftButton);
  ASSERT_TRUE(Window->Session().HasResults()) << Told.join('\n').toStdString();
  ASSERT_EQ(Told.size(), 1) << Told.join('\n').toStdString();
  const QStringList lines = Told.front().split('\n');
  EXPECT_TRUE(lines.front().startsWith(QStringLiteral("Tarvik_TarvikDemo400M.pan: "))) << Told.front().toStdString();
  EXPECT_TRUE(lines.front().contains(QString::fromStdString(T("muISCNotGreaterThan")))) << Told.front().toStdString();
}

TEST_F(DashboardTest, ANewProjectIsOnDiskWithItsFirstVariantAndTitlesOfItsOwn) {
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("demo_new"));
  TProjectSession& s = Window->Session();
  const tErrorRec r = s.NewFromProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString(),
                                       projects.toStdString(), "Barn.PRJ");
  ASSERT_TRUE(r.HasNoFatalError()) << r.EMessage;
  const fs::path dir = projects.toStdString();
  EXPECT_TRUE(fs::exists(dir / "Barn.PRJ"));
  EXPECT_TRUE(fs::exists(dir / "Barn.VC0"));
  // Only the template's first variant: its other studies (bifacial sheds, trackers) stay the template's.
  ASSERT_EQ(s.VariantFiles().size(), 1u);
  EXPECT_FALSE(fs::exists(dir / "Barn.VC2"));
  EXPECT_FALSE(fs::exists(dir / "Barn.VC3"));
  // The titles the report's cover reads are the new project's, not the template's.
  EXPECT_EQ(s.ProjectTitle(), "Barn");
  EXPECT_EQ(s.Variant()->Comment, T("UiNewVariantTitle"));
  const std::string prj = [&] {
    QFile f(QString::fromStdString((dir / "Barn.PRJ").string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }();
  EXPECT_NE(prj.find("Comment=Barn"), std::string::npos);
  EXPECT_EQ(prj.find("Comment=Grid-connected demo"), std::string::npos);
  // The dialogs' open project is the new one, not the template read on the side to make it.
  ASSERT_NE(CurrentProject(), nullptr);
  EXPECT_EQ(CurrentProject()->Comment, "Barn");
  EXPECT_EQ(fs::path(CurrentProjectFileName()).filename(), "Barn.PRJ");
  // A second one of the same name is refused, nothing overwritten, and the open project stays.
  {
    TProjectSession other;
    EXPECT_FALSE(other.NewFromProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString(),
                                      projects.toStdString(), "Barn.PRJ")
                     .HasNoFatalError());
  }
  ASSERT_NE(CurrentProject(), nullptr);
  EXPECT_EQ(CurrentProject()->Comment, "Barn");
  s.Close();
  EXPECT_EQ(CurrentProject(), nullptr) << "a closed project is no longer the dialogs' project";
}

// The text of a PDF's first page (the cover), through the PDF tools.
std::string CoverText(const fs::path& aPdf) {
  const std::string cmd = "pdftotext -l 1 '" + aPdf.string() + "' - 2>/dev/null";
  FILE* out = ::popen(cmd.c_str(), "r");
  if (out == nullptr) return {};
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
  ::pclose(out);
  return text;
}

// The project's title typed on the dashboard is a change of the project, saved with it, and the report's cover
// reads it with the variant's title.
TEST_F(DashboardTest, TheProjectTitleTypedOnTheDashboardIsSavedAndOnTheReportsCover) {
  const QString demo = tarvik_testing::CopyDemoTree(QStringLiteral("titled_demo"));
  const std::string user = tarvik_testing::UiTestFolder(QStringLiteral("titled_projects")).toStdString();
  // The components the new project copies into the workspace go again at the end, unless they were there.
  std::vector<fs::path> copied;
  for (const fs::path& c : {fs::path(ObjPVTypeDir(pvModule)) / "Tarvik_TarvikDemo400M.pan",
                            fs::path(ObjPVTypeDir(pvGInverter)) / "Generic_Grid_5kW.OND",
                            fs::path(ObjPVTypeDir(pvMeteo)) / "Greensboro_USA_TMY3.MET"})
    if (!fs::exists(c)) copied.push_back(c);
  const tErrorRec made = Window->Session().NewFromProject(demo.toStdString() + "/Greensboro_Demo.PRJ", user, "Roof.PRJ");
  ASSERT_TRUE(made.HasNoFatalError()) << made.EMessage;
  ASSERT_TRUE(Window->OpenProject(QString::fromStdString(user + "/Roof.PRJ"))) << Told.join('\n').toStdString();
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  QLineEdit* title = Form().ProjectTitleEdit();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("Roof"));
  EXPECT_TRUE(title->isEnabled());
  tarvik_testing::RetypeEdit(title, QStringLiteral("Amsterdam roof, 35 deg"));
  QTest::keyClick(title, Qt::Key_Tab);
  EXPECT_EQ(Window->Session().ProjectTitle(), "Amsterdam roof, 35 deg");
  EXPECT_TRUE(Window->Session().Modified());
  ASSERT_TRUE(Window->SaveProject());
  const fs::path pdf = fs::path(user) / "Roof.pdf";
  ASSERT_EQ(tarvik_testing::RunCli({QStringLiteral("report"), QString::fromStdString(user + "/Roof.PRJ"),
                                     QStringLiteral("--simulate"), QStringLiteral("--out"),
                                     QString::fromStdString(pdf.string())})
                .ExitCode,
            0);
  const std::string cover = CoverText(pdf);
  EXPECT_NE(cover.find("Amsterdam roof, 35 deg"), std::string::npos) << cover;
  EXPECT_NE(cover.find(T("UiNewVariantTitle")), std::string::npos) << cover;
  EXPECT_EQ(cover.find("Grid-connected demo"), std::string::npos) << cover;
  EXPECT_EQ(cover.find("Fixed plane 30 deg"), std::string::npos) << cover;
  for (const fs::path& c : copied) fs::remove(c);
}

// Tools › Databases › the kind's list, opened and closed as a user looks at it.
void LookAtDatabaseList(TMainWindow& aWindow, tObjPVType aKind) {
  QAction* entry = nullptr;
  for (QAction* a : aWindow.DatabasesMenu()->actions())
    if (a->text() == QString::fromStdString(ObjPVTypeListCaption(aKind))) entry = a;
  ASSERT_NE(entry, nullptr);
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TChoixObjetPVForm*>(QApplication::activeModalWidget());
    if (form == nullptr) return;
    shown = true;
    QTest::mouseClick(form->CloseBtn(), Qt::LeftButton);
  });
  entry->trigger();
  EXPECT_TRUE(shown);
}

QAction* FileMenuAction(TMainWindow& aWindow, const char* aKey) {
  for (QAction* menu : aWindow.menuBar()->actions())
    if (menu->menu() != nullptr)
      for (QAction* a : menu->menu()->actions())
        if (a->text() == UiText(aKey)) return a;
  return nullptr;
}

std::string RunVariantEGrid(TMainWindow& aWindow, int aIndex);

// The kind dialog of File, New project answered once it shows: aKind chosen, OK.
void AnswerNewProjectKind(tSystemType aKind) {
  auto* dlg = dynamic_cast<TNewProjectForm*>(QApplication::activeModalWidget());
  if (dlg == nullptr || !dlg->FormReady()) {
    QTimer::singleShot(10, [aKind] { AnswerNewProjectKind(aKind); });
    return;
  }
  tarvik_testing::Press(dlg->KindButton(aKind));
  tarvik_testing::Press(*dlg, QStringLiteral("OKBtn"));
}

// File › New project copies the template's inverter into the workspace; the inverter list, opened in that run and
// in the next one (the program started again: its database lists read anew), leaves the file where it is, and
// the project still simulates.
TEST_F(DashboardTest, TheInverterANewProjectCopiedStaysThroughTheListsOfTwoRuns) {
  const fs::path inverter = fs::path(ObjPVTypeDir(pvGInverter)) / "Generic_Grid_5kW.OND";
  const fs::path module = fs::path(ObjPVTypeDir(pvModule)) / "Tarvik_TarvikDemo400M.pan";
  const fs::path bin = fs::path(ObjPVTypeDataRoot()) / "UserRecycleBin";
  for (const fs::path& f : {inverter, module, bin / inverter.filename(), bin / module.filename()}) fs::remove(f);
  const QString admin = QDir(tarvik_testing::UiTestHome()).filePath(QStringLiteral("admin"));
  const QString user = tarvik_testing::UiTestFolder(QStringLiteral("two_runs_projects"));
  const auto startProgram = [&] {
    Window = std::make_unique<TMainWindow>(admin);
    Window->TemplateProject = DemoProjectInPlace();
    Window->ProjectsFolder = user;
    Window->AskSavePath = [&](const QString&, const QString&) { return QDir(user).filePath(QStringLiteral("Barn")); };
    Form().Tell = [this](const QString& aText) { Told << aText; };
    Form().Ask = [](const QString&) { return static_cast<int>(QMessageBox::No); };
    Form().ShowResultsAfterRun = false;
  };
  // Run 1, from lists not read yet.
  FreeAllDatabaseLists();
  CreateDatabaseLists();
  startProgram();
  QAction* fresh = FileMenuAction(*Window, "UiNewProject");
  ASSERT_NE(fresh, nullptr);
  // The kind asked first: a grid-connected project, as the template is.
  QTimer::singleShot(10, [] { AnswerNewProjectKind(stGrid); });
  fresh->trigger();
  ASSERT_TRUE(Window->Session().IsOpen()) << Told.join('\n').toStdString();
  ASSERT_TRUE(fs::exists(inverter));
  ASSERT_NO_FATAL_FAILURE(LookAtDatabaseList(*Window, pvGInverter));
  ASSERT_NO_FATAL_FAILURE(LookAtDatabaseList(*Window, pvModule));
  EXPECT_TRUE(fs::exists(inverter));
  ASSERT_TRUE(Window->CloseProject());
  // Run 2: the lists of the program started again.
  Window.reset();
  FreeAllDatabaseLists();
  CreateDatabaseLists();
  startProgram();
  ASSERT_NO_FATAL_FAILURE(LookAtDatabaseList(*Window, pvGInverter));
  ASSERT_NO_FATAL_FAILURE(LookAtDatabaseList(*Window, pvModule));
  for (const fs::path& f : {inverter, module}) {
    EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_FALSE(fs::exists(bin / f.filename())) << f;
  }
  ASSERT_TRUE(Window->OpenProject(QDir(user).filePath(QStringLiteral("Barn.PRJ")))) << Told.join('\n').toStdString();
  const tErrorRec check = Window->Session().CheckVariant();
  EXPECT_FALSE(check.HasFatalError()) << check.EMessage;
  EXPECT_FALSE(RunVariantEGrid(*Window, 0).empty());
  ASSERT_TRUE(Window->CloseProject());
  // The workspace as it was, and lists that do not hold its files any more.
  for (const fs::path& f : {inverter, module}) fs::remove(f);
  FreeAllDatabaseLists();
  CreateDatabaseLists();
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
  // The sites by their names, as the site lists show them.
  ChooseInCombo(Form().SiteCombo(), QStringLiteral("Winston Farm (USA)"));
  ChooseInCombo(Form().MeteoCombo(), QStringLiteral("Greensboro_Other.MET"));
  EXPECT_TRUE(Told.isEmpty()) << Told.join('\n').toStdString();
  EXPECT_TRUE(Window->Session().Modified());
  EXPECT_EQ(Window->Session().SiteName(), "Winston Farm");
  ASSERT_TRUE(Window->SaveProject());
  const std::string variant = ReadWholeFile(fs::path(projects.toStdString()) / "Greensboro_Demo.VC0");
  EXPECT_NE(variant.find("SiteName=Winston Farm"), std::string::npos);
  EXPECT_NE(variant.find("Greensboro_Other.MET"), std::string::npos);
}

// The site lists open next on the region of the site last chosen for the project.
TEST_F(DashboardTest, TheSiteChosenOnTheDashboardBecomesTheLastRegion) {
  ASSERT_TRUE(InitVar);
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("demo_region"));
  ASSERT_TRUE(Window->OpenProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
  const tRegion before = InitVar->LastRegion;
  InitVar->LastRegion = rnEurope;
  ASSERT_TRUE(Window->Session().ChooseSite((fs::path(projects.toStdString()).parent_path() / "Sites" / "Greensboro_USA.SIT").string())
                  .HasNoFatalError());
  EXPECT_EQ(InitVar->LastRegion, rnNorth_America);
  InitVar->LastRegion = before;
}

// Replaces every aFrom in aText by aTo.
std::string Replaced(std::string aText, const std::string& aFrom, const std::string& aTo) {
  for (size_t at = aText.find(aFrom); at != std::string::npos; at = aText.find(aFrom, at + aTo.size()))
    aText.replace(at, aFrom.size(), aTo);
  return aText;
}

void WriteWholeFile(const fs::path& aPath, const std::string& aBytes) {
  QFile out(QString::fromStdString(aPath.string()));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << aPath;
  out.write(aBytes.data(), static_cast<qint64>(aBytes.size()));
}

// Stored results whose array losses do not lead to the energy at the maximum power point (the wiring loss tripled in
// the file, as a damaged or hand-edited file holds it): the dashboard says they are incoherent, where to look (the
// check's context under the message) and, on the message, the balance's terms with their values (its advice: the
// message alone had left the user with a percentage).
TEST_F(DashboardTest, IncoherentResultsSayWhatToCheck) {
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("dashboard_incoherent"));
  const QString prj = QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"));
  ASSERT_TRUE(Window->OpenProject(prj)) << Told.join('\n').toStdString();
  ASSERT_TRUE(Window->Session().Simulate({}).HasNoFatalError());
  ASSERT_TRUE(Window->SaveProject()) << Told.join('\n').toStdString();
  ASSERT_TRUE(Window->CloseProject());
  const fs::path vc0 = fs::path(projects.toStdString()) / "Greensboro_Demo.VC0";
  std::string variant = ReadWholeFile(vc0);
  const size_t block = variant.find("Varident=OhmLoss");
  ASSERT_NE(block, std::string::npos);
  const size_t from = variant.find("ValMonth=", block) + 9, to = variant.find_first_of("\r\n", from);
  std::string tripled;
  std::istringstream months(variant.substr(from, to - from));
  for (std::string x; std::getline(months, x, ',');)
    if (!x.empty()) tripled += std::to_string(3 * std::stod(x)) + ",";
  variant.replace(from, to - from, tripled);
  // The year is stored beside the months, and read back it is the one the balances take.
  const size_t year = variant.find("ValYear=", block), next = variant.find("Varident=", block + 1);
  ASSERT_LT(year, next);
  const size_t y = year + 8, yEnd = variant.find_first_of("\r\n", y);
  variant.replace(y, yEnd - y, std::to_string(3 * std::stod(variant.substr(y, yEnd - y))));
  ASSERT_NO_FATAL_FAILURE(WriteWholeFile(vc0, variant));
  ASSERT_TRUE(Window->OpenProject(prj)) << Told.join('\n').toStdString();
  const QString text = Form().CheckLabel()->text(), advice = Form().CheckLabel()->toolTip();
  EXPECT_TRUE(text.contains(QString::fromStdString(GetErrorMessage(ewSIM_ResultsIncoherency)))) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromStdString(GetErrorMessage(eiSIM_ContactTarvik)))) << text.toStdString();
  EXPECT_TRUE(advice.contains(QStringLiteral("OhmLoss = "))) << advice.toStdString();
  EXPECT_TRUE(advice.contains(QStringLiteral("EArrMPPCalc = "))) << advice.toStdString();
}

// The yearly energy into the grid of variant aIndex, chosen in the dashboard's list with the arrow keys (a changed
// variant asks first) and run.
std::string RunVariantEGrid(TMainWindow& aWindow, int aIndex) {
  QComboBox* variants = aWindow.ProjectForm()->VariantCombo();
  variants->setFocus();
  for (int steps = aIndex - variants->currentIndex(); steps != 0; steps += steps > 0 ? -1 : 1)
    QTest::keyClick(variants, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
  if (aWindow.Session().CurrentVariant() != aIndex) return "not chosen";
  if (aWindow.ProjectForm()->RunVariant() != trDone) return "no run";
  return aWindow.Session().YearlyValue("E_Grid");
}

// A site 6,000 km from the demo's meteo (Madrid) and a second meteo file (the demo's year with 10 % more sun),
// chosen on the dashboard, then a run of two variants: the project saved names what the runs used, so that the
// reopened project runs each variant to the same yearly energy; and the dashboard says how far the meteo lies from
// the site, in the words of the command line.
TEST_F(DashboardTest, TheSavedProjectNamesTheSiteAndMeteoOfTheRuns) {
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("demo_far_site"));
  const fs::path tree = fs::path(projects.toStdString()).parent_path();
  std::string site = Replaced(ReadWholeFile(tree / "Sites" / "Greensboro_USA.SIT"), "SiteName=Greensboro", "SiteName=Madrid Farm");
  site = Replaced(Replaced(site, "Latitude=36.1000", "Latitude=40.4000"), "Longitude=-79.9500", "Longitude=-3.7000");
  ASSERT_NO_FATAL_FAILURE(WriteWholeFile(tree / "Sites" / "Madrid_Farm.SIT", Replaced(site, "TimeZone=-5.00", "TimeZone=1.00")));
  // The hourly values are stored divided by their factor: a smaller factor for the global and diffuse irradiation
  // (the first two variables) gives 2777.778 / 2525.253 = 1.1 times the sun.
  std::string meteo = ReadWholeFile(tree / "Meteo" / "Greensboro_USA_TMY3.MET");
  for (int i = 0, at = 0; i < 2; ++i) {
    at = static_cast<int>(meteo.find("WRFactor=2777.778", static_cast<size_t>(at)));
    ASSERT_GE(at, 0);
    meteo.replace(static_cast<size_t>(at), 17, "WRFactor=2525.253");
  }
  ASSERT_NO_FATAL_FAILURE(WriteWholeFile(tree / "Meteo" / "Greensboro_Bright.MET", meteo));
  const QString prj = QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"));
  ASSERT_TRUE(Window->OpenProject(prj)) << Told.join('\n').toStdString();
  const std::string demoEGrid = RunVariantEGrid(*Window, 0);
  ChooseInCombo(Form().MeteoCombo(), QStringLiteral("Greensboro_Bright.MET"));
  ChooseInCombo(Form().SiteCombo(), QStringLiteral("Madrid Farm (USA)"));
  EXPECT_TRUE(Told.isEmpty()) << Told.join('\n').toStdString();
  // Greensboro (36.1 N, 79.95 W) to Madrid (40.4 N, 3.7 W), 76.25 degrees of longitude apart: cos d = sin 36.1
  // sin 40.4 + cos 36.1 cos 40.4 cos 76.25 = 0.5281, d = 58.12 degrees = 1.0144 rad, x 6371 km = 6463 km.
  const QString check = Form().CheckLabel()->text();
  EXPECT_TRUE(check.contains(QStringLiteral("Warning: the meteo data 'Greensboro_Bright.MET' were measured 6463 km "
                                            "from the site 'Madrid Farm' (more than the 15 km")))
      << check.toStdString();
  const std::string farEGrid = RunVariantEGrid(*Window, 0);
  EXPECT_NE(farEGrid, demoEGrid);
  Answer = QMessageBox::Yes;  // the changes saved when the next variant is chosen
  const std::string trackerEGrid = RunVariantEGrid(*Window, 2);
  ASSERT_TRUE(Window->SaveProject()) << Told.join('\n').toStdString();
  const std::string savedPrj = ReadWholeFile(tree / "Projects" / "Greensboro_Demo.PRJ");
  EXPECT_NE(savedPrj.find("MeteoFileName=Greensboro_Bright.MET"), std::string::npos);
  EXPECT_NE(savedPrj.find("SiteName=Madrid Farm"), std::string::npos);
  EXPECT_NE(ReadWholeFile(tree / "Projects" / "Greensboro_Demo.VC0").find("SiteName=Madrid Farm"), std::string::npos);

  ASSERT_TRUE(Window->CloseProject());
  ASSERT_TRUE(Window->OpenProject(prj));
  EXPECT_EQ(Window->Session().SiteName(), "Madrid Farm");
  EXPECT_EQ(Window->Session().MeteoFileName(), "Greensboro_Bright.MET");
  EXPECT_EQ(RunVariantEGrid(*Window, 0), farEGrid);
  EXPECT_EQ(RunVariantEGrid(*Window, 2), trackerEGrid);
  Answer = QMessageBox::No;
  EXPECT_TRUE(Window->CloseProject());
}

// Another site chosen far from the project's meteo data, kept: the dashboard warns under its check (once, in the
// project's words), and the run, which goes on, tells it when it is over. The project measures on its flat map of
// 20000 km per half turn: Greensboro (36.1 N, 79.95 W) to Madrid (40.4 N, 3.7 W) is 4.3 degrees north and 76.25 x
// cos 38.25 = 59.88 degrees east, sqrt(4.3^2 + 59.88^2) = 60.03 degrees x 111.11 km = 6671 km.
TEST_F(DashboardTest, ASiteFarFromTheProjectsMeteoIsWarnedOnTheDashboardAndByTheRun) {
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("demo_prj_far_meteo"));
  const fs::path tree = fs::path(projects.toStdString()).parent_path();
  std::string site = Replaced(ReadWholeFile(tree / "Sites" / "Greensboro_USA.SIT"), "SiteName=Greensboro", "SiteName=Madrid Farm");
  site = Replaced(Replaced(site, "Latitude=36.1000", "Latitude=40.4000"), "Longitude=-79.9500", "Longitude=-3.7000");
  ASSERT_NO_FATAL_FAILURE(WriteWholeFile(tree / "Sites" / "Madrid_Farm.SIT", Replaced(site, "TimeZone=-5.00", "TimeZone=1.00")));
  ASSERT_TRUE(Window->OpenProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")))) << Told.join('\n').toStdString();
  EXPECT_TRUE(Told.isEmpty()) << Told.join('\n').toStdString();
  EXPECT_FALSE(Form().CheckLabel()->text().contains(QStringLiteral("Warning")));
  ChooseInCombo(Form().SiteCombo(), QStringLiteral("Madrid Farm (USA)"));
  const QString far = QStringLiteral("Meteo Greensboro_USA_TMY3.MET: the distance 6671 is greater than the limit ");
  const QString check = Form().CheckLabel()->text();
  EXPECT_TRUE(check.contains(QStringLiteral("Warning: ") + far)) << check.toStdString();
  EXPECT_TRUE(check.contains(QStringLiteral("Increase the radius or import meteo data (Meteo database)"))) << check.toStdString();
  EXPECT_FALSE(check.contains(QStringLiteral("were measured"))) << check.toStdString();
  QTest::mouseClick(Form().RunButton(), Qt::LeftButton);
  EXPECT_TRUE(Window->Session().HasResults()) << Told.join('\n').toStdString();
  ASSERT_FALSE(Told.isEmpty());
  EXPECT_TRUE(Told.back().startsWith(far)) << Told.back().toStdString();
  Answer = QMessageBox::No;
}

// The meteo file the project names cannot be found. Opening says so; with other meteo files in the list the
// dashboard asks for one of them and refuses the run.
TEST_F(DashboardTest, AProjectWhoseMeteoFileIsGoneSaysSoAndAsksForOneOfTheList) {
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("demo_meteo_gone"));
  const fs::path prj = fs::path(projects.toStdString()) / "Greensboro_Demo.PRJ";
  const std::string stored = ReadWholeFile(prj);
  ASSERT_NE(stored.find("MeteoFileName=Greensboro_USA_TMY3.MET"), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(WriteWholeFile(prj, Replaced(stored, "MeteoFileName=Greensboro_USA_TMY3.MET", "MeteoFileName=Greensboro_Lost.MET")));
  ASSERT_TRUE(Window->OpenProject(QString::fromStdString(prj.string()))) << Told.join('\n').toStdString();
  ASSERT_EQ(Told.size(), 1);
  EXPECT_TRUE(Told.front().startsWith(QStringLiteral("Project  \"")) &&
              Told.front().contains(QStringLiteral("\"\n\nError while reading the meteo file: \"Greensboro_Lost.MET\"  :")))
      << Told.front().toStdString();
  ASSERT_GE(Form().MeteoCombo()->findText(QStringLiteral("Greensboro_USA_TMY3.MET")), 0);
  const QString check = Form().CheckLabel()->text();
  EXPECT_TRUE(check.startsWith(QStringLiteral("Meteo Greensboro_Lost.MET not found in the list"))) << check.toStdString();
  EXPECT_FALSE(Form().CheckLabel()->styleSheet().isEmpty());  // the error colour
  Told.clear();
  QTest::mouseClick(Form().RunButton(), Qt::LeftButton);
  EXPECT_FALSE(Window->Session().HasResults());
  EXPECT_FALSE(Told.isEmpty());
  Answer = QMessageBox::No;
}

// Closing a changed project asks; when the project's site was changed, the question says so.
TEST_F(DashboardTest, ClosingAProjectWithAnotherSiteSaysWhatChanged) {
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("demo_close_site"));
  const fs::path tree = fs::path(projects.toStdString()).parent_path();
  ASSERT_NO_FATAL_FAILURE(WriteWholeFile(tree / "Sites" / "Winston_Farm.SIT",
                                         Replaced(ReadWholeFile(tree / "Sites" / "Greensboro_USA.SIT"),
                                                  "SiteName=Greensboro", "SiteName=Winston Farm")));
  ASSERT_TRUE(Window->OpenProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
  // A change of the variant alone: the question, nothing said of the project.
  Window->Session().Variant()->SetTiltR(40 * M_PI / 180);
  Window->Session().SetModified();
  Answer = QMessageBox::Cancel;
  Asked.clear();
  ASSERT_FALSE(Window->CloseProject());
  ASSERT_EQ(Asked.size(), 1);
  EXPECT_EQ(Asked.front().toStdString(), UiText("UiSaveChangesOfVariant").toStdString());
  ChooseInCombo(Form().SiteCombo(), QStringLiteral("Winston Farm (USA)"));
  Answer = QMessageBox::No;
  Asked.clear();
  ASSERT_TRUE(Window->CloseProject());
  ASSERT_EQ(Asked.size(), 1);
  EXPECT_EQ(Asked.front().toStdString(), (UiText("UiSaveChangesOfVariant") + QStringLiteral("\n\nProject: Site modified\nPlease save the project.")).toStdString());
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderBytes(const fs::path& aFolder) {
  std::map<std::string, std::string> out;
  for (const fs::directory_entry& e : fs::directory_iterator(aFolder)) out[e.path().filename().string()] = ReadWholeFile(e.path());
  return out;
}

// A copy of the demo tree stands for the program's read-only data. Its project opens as a template: a copy or a
// deletion of a variant is refused there, Save asks for a name and writes into the user's projects folder, and the
// read-only folder keeps every byte.
TEST_F(DashboardTest, AProjectOfTheReadOnlyDataIsSavedOnlyIntoTheUsersProjects) {
  const QString readOnlyProjects = tarvik_testing::CopyDemoTree(QStringLiteral("read_only_data"));
  const fs::path readOnly = fs::path(readOnlyProjects.toStdString()).parent_path();
  Window->Session().SetReadOnlyFolder(readOnly.string() + "/");
  Window->ProjectsFolder = tarvik_testing::UiTestFolder(QStringLiteral("user_projects"));
  const fs::path user = Window->ProjectsFolder.toStdString();
  QStringList suggested;
  QString answerPath = QDir(Window->ProjectsFolder).filePath(QStringLiteral("My_Greensboro.PRJ"));
  Window->AskSavePath = [&](const QString&, const QString& aSuggested) {
    suggested << aSuggested;
    return answerPath;
  };
  const std::map<std::string, std::string> shipped = FolderBytes(readOnly / "Projects");
  ASSERT_TRUE(Window->OpenProject(readOnlyProjects + QStringLiteral("/Greensboro_Demo.PRJ")));
  TProjectSession& s = Window->Session();
  EXPECT_TRUE(s.IsTemplate());
  EXPECT_FALSE(Form().CopyButton()->isEnabled());
  EXPECT_FALSE(Form().DeleteButton()->isEnabled());
  EXPECT_TRUE(Window->LogView()->toPlainText().contains(QStringLiteral("Opened as a template")));
  const std::string recycle = tarvik_testing::UiTestFolder(QStringLiteral("ro_recycle")).toStdString();
  for (const tErrorRec& refused : {s.Save(), s.CopyVariant(), s.DeleteVariant(recycle),
                                   s.Save((readOnly / "Projects" / "Renamed.PRJ").string())})
    EXPECT_NE(refused.EMessage.find("lies in the program's read-only data"), std::string::npos) << refused.EMessage;

  // The tracker variant changed, then saved: Save becomes Save as, into the user's projects.
  ASSERT_TRUE(s.SelectVariant(2).HasNoFatalError());
  s.Variant()->Comment = "Trackers at my site";
  s.SetModified();
  ASSERT_TRUE(Window->SaveProject()) << Told.join('\n').toStdString();
  ASSERT_EQ(suggested.size(), 1);
  EXPECT_EQ(suggested.front(), QDir(Window->ProjectsFolder).filePath(QStringLiteral("Greensboro_Demo.PRJ")));
  EXPECT_FALSE(s.IsTemplate());
  EXPECT_EQ(fs::path(s.ProjectPath()), user / "My_Greensboro.PRJ");
  for (const char* ext : {".VC0", ".VC2", ".VC3"}) EXPECT_TRUE(fs::exists(user / (std::string("My_Greensboro") + ext))) << ext;
  EXPECT_NE(ReadWholeFile(user / "My_Greensboro.VC3").find("Comment=Trackers at my site"), std::string::npos);
  EXPECT_TRUE(FolderBytes(readOnly / "Projects") == shipped);

  // A changed template closed with "save": the same question for a name; a name in the read-only data is refused.
  ASSERT_TRUE(Window->OpenProject(readOnlyProjects + QStringLiteral("/Greensboro_Demo.PRJ")));
  s.SetModified();
  answerPath = QString::fromStdString((readOnly / "Projects" / "Greensboro_Copy.PRJ").string());
  Answer = QMessageBox::Yes;
  EXPECT_FALSE(Window->CloseProject());
  EXPECT_EQ(suggested.size(), 2);
  ASSERT_EQ(Told.size(), 1);
  EXPECT_TRUE(Told.front().contains(QStringLiteral("Greensboro_Copy.PRJ lies in the program's read-only data"))) << Told.front().toStdString();
  EXPECT_TRUE(FolderBytes(readOnly / "Projects") == shipped);
  Answer = QMessageBox::No;
  EXPECT_TRUE(Window->CloseProject());
}

// What counts as lying in the read-only data: the folder and what is below it, by whole folder names (a sibling whose
// name only begins like it does not), whatever ".." or links the path takes to get there.
TEST(ProjectSessionFolders, TheReadOnlyDataIsTheFolderAndWhatLiesBelowIt) {
  tarvik_testing::EnsureUiApp();
  const fs::path home = tarvik_testing::UiTestFolder(QStringLiteral("ro_paths")).toStdString();
  fs::create_directories(home / "DataRO" / "Demo" / "Projects");
  fs::create_directories(home / "DataRO2");
  fs::create_directory_symlink(home / "DataRO" / "Demo", home / "DemoLink");
  TProjectSession s;
  s.SetReadOnlyFolder((home / "DataRO").string() + "/");
  const struct {
    fs::path Path;
    bool Inside;
  } cases[] = {
      {home / "DataRO" / "Demo" / "Projects" / "Greensboro_Demo.PRJ", true},
      {home / "DataRO", true},
      {home / "DataRO" / "Demo" / "Projects" / "New.PRJ", true},  // not there yet
      {home / "Projects" / ".." / "DataRO" / "Demo" / "A.PRJ", true},
      {home / "DemoLink" / "Projects" / "A.PRJ", true},
      {home / "DataRO2" / "A.PRJ", false},
      {home / "DataRO.PRJ", false},
      {home / "Projects" / "A.PRJ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(s.InReadOnlyData(c.Path.string()), c.Inside) << c.Path;
}

// The demo's components lie beside its projects, in its own tree: a new project made from it in the user's projects
// finds them all the same (copied into the workspace's folders), now and when it is opened again.
TEST_F(DashboardTest, ANewProjectFindsTheComponentsItsTemplateNames) {
  const QString demo = tarvik_testing::CopyDemoTree(QStringLiteral("new_from_demo"));
  const std::string user = tarvik_testing::UiTestFolder(QStringLiteral("new_user_projects")).toStdString();
  const std::vector<fs::path> copies = {fs::path(ObjPVTypeDir(pvModule)) / "Tarvik_TarvikDemo400M.pan",
                                        fs::path(ObjPVTypeDir(pvGInverter)) / "Generic_Grid_5kW.OND",
                                        fs::path(ObjPVTypeDir(pvMeteo)) / "Greensboro_USA_TMY3.MET"};
  // The bifacial module of the template's other variants, which a new project does not bring.
  const fs::path bifacial = fs::path(ObjPVTypeDir(pvModule)) / "Tarvik_TarvikDemo400B.pan";
  for (const fs::path& c : copies) fs::remove(c);
  fs::remove(bifacial);
  const tErrorRec made = Window->Session().NewFromProject(demo.toStdString() + "/Greensboro_Demo.PRJ", user, "Barn.PRJ");
  ASSERT_TRUE(made.HasNoFatalError()) << made.EMessage;
  for (const fs::path& c : copies) EXPECT_TRUE(fs::exists(c)) << c;
  EXPECT_FALSE(fs::exists(bifacial));
  for (int reopened = 0; reopened < 2; ++reopened) {
    ASSERT_TRUE(Window->OpenProject(QString::fromStdString(user + "/Barn.PRJ"))) << Told.join('\n').toStdString();
    TProjectSession& s = Window->Session();
    ASSERT_EQ(s.VariantFiles().size(), 1u);
    const tErrorRec check = s.CheckVariant();
    EXPECT_FALSE(check.HasFatalError()) << check.EMessage;
    ASSERT_NE(s.Variant()->MainArray(), nullptr);
    EXPECT_NE(s.Variant()->MainArray()->SubArray(1)->PVModule, nullptr);
    EXPECT_EQ(s.MeteoFileName(), "Greensboro_USA_TMY3.MET");
    EXPECT_EQ(RunVariantEGrid(*Window, 0).empty(), false);
    Answer = QMessageBox::No;
    ASSERT_TRUE(Window->CloseProject());
  }
  for (const fs::path& c : copies) fs::remove(c);
}

// Save as onto another project's name: the user is asked first, with the files named (its variants the demo has no
// counterpart for among them); No keeps them, Yes replaces that project whole through the atomic save (a new file
// renamed over the old: a hard link to the old file keeps the old bytes, where a copy in place would write through
// it).
TEST_F(DashboardTest, SaveAsOverAnotherProjectAsksAndReplacesItsFilesWhole) {
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("save_as_over"));
  const fs::path folder = projects.toStdString();
  for (const char* f : {"Barn.PRJ", "Barn.VC0", "Barn.VC3", "Barn.VC7"})
    ASSERT_NO_FATAL_FAILURE(WriteWholeFile(folder / f, std::string("the barn's own ") + f));
  fs::create_hard_link(folder / "Barn.VC3", folder / "Barn_Archive.VC3");
  ASSERT_TRUE(Window->OpenProject(projects + QStringLiteral("/Greensboro_Demo.PRJ")));
  const QString barn = projects + QStringLiteral("/Barn.PRJ");

  Answer = QMessageBox::No;
  EXPECT_FALSE(Window->SaveProject(barn));
  ASSERT_EQ(Asked.size(), 1);
  for (const char* f : {"Barn.PRJ", "Barn.VC0", "Barn.VC3", "Barn.VC7"}) EXPECT_TRUE(Asked.front().contains(QLatin1String(f))) << f;
  EXPECT_FALSE(Asked.front().contains(QStringLiteral("Barn.VC2")));  // none there: nothing replaced
  EXPECT_EQ(ReadWholeFile(folder / "Barn.VC3"), "the barn's own Barn.VC3");
  EXPECT_EQ(fs::path(Window->Session().ProjectPath()).filename(), "Greensboro_Demo.PRJ");

  Answer = QMessageBox::Yes;
  ASSERT_TRUE(Window->SaveProject(barn)) << Told.join('\n').toStdString();
  EXPECT_TRUE(ReadWholeFile(folder / "Barn.VC3") == ReadWholeFile(folder / "Greensboro_Demo.VC3"));
  EXPECT_TRUE(ReadWholeFile(folder / "Barn_Archive.VC3") == "the barn's own Barn.VC3");
  EXPECT_LT(ReadWholeFile(folder / "Barn.VC0").find("PVObject_=pvVCalcul"), 4u);
  // The barn's variant that the demo has no counterpart for goes with it: the new project has the demo's three.
  EXPECT_FALSE(fs::exists(folder / "Barn.VC7"));
  EXPECT_EQ(Window->Session().VariantFiles().size(), 3u);
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  // Saved again under its own name: nothing of another project is replaced, nothing asked.
  EXPECT_TRUE(Window->SaveProject(barn));
  EXPECT_EQ(Asked.size(), 2);
  Answer = QMessageBox::No;
  EXPECT_TRUE(Window->CloseProject());
}

// Save as through its menu entry and its dialog, as a user does. A name whose file is one the project reads (here
// a hard link to the module its variants use) is refused with that file named, before anything is asked or
// written; the meteo file's own name gets the project ending and the project goes beside it, the meteo file whole.
TEST_F(DashboardTest, SaveAsThroughItsDialogNeverReplacesAFileTheProjectReads) {
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("save_as_inputs"));
  const fs::path tree = fs::path(projects.toStdString()).parent_path();
  const fs::path meteo = tree / "Meteo" / "Greensboro_USA_TMY3.MET";
  const fs::path module = tree / "PVModules" / "Tarvik_TarvikDemo400M.pan";
  fs::create_hard_link(module, tree / "Projects" / "Module.PRJ");
  const std::string meteoBytes = ReadWholeFile(meteo), moduleBytes = ReadWholeFile(module);
  ASSERT_TRUE(Window->OpenProject(projects + QStringLiteral("/Greensboro_Demo.PRJ"))) << Told.join('\n').toStdString();
  const std::string opened = Window->Session().ProjectPath();
  QAction* saveAs = nullptr;
  for (QAction* menu : Window->menuBar()->actions())
    if (menu->menu() != nullptr)
      for (QAction* a : menu->menu()->actions())
        if (a->text() == QStringLiteral("Save as...")) saveAs = a;
  ASSERT_NE(saveAs, nullptr);
  ASSERT_TRUE(saveAs->isEnabled());
  // The dialog that comes up gets the next name typed into its name box, then Enter.
  QStringList names;
  QTimer poll;
  poll.setInterval(20);
  QPointer<QFileDialog> answered;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dlg == nullptr || !dlg->isVisible() || dlg == answered || names.isEmpty()) return;
    answered = dlg;
    const QString name = names.takeFirst();
    auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
    if (dlg->isVisible()) {  // the name box's completer may have taken the key
      dlg->selectFile(name);
      QMetaObject::invokeMethod(dlg, "accept");
    }
  });
  poll.start();

  names = {QString::fromStdString((tree / "Projects" / "Module.PRJ").string())};
  saveAs->trigger();
  EXPECT_TRUE(names.isEmpty());
  ASSERT_EQ(Told.size(), 1);
  EXPECT_TRUE(Told.front().contains(QString::fromStdString(module.string()))) << Told.front().toStdString();
  EXPECT_TRUE(Told.front().contains(QStringLiteral("a file the project reads"))) << Told.front().toStdString();
  EXPECT_TRUE(Asked.isEmpty());
  EXPECT_EQ(ReadWholeFile(module), moduleBytes);
  EXPECT_EQ(Window->Session().ProjectPath(), opened);

  names = {QString::fromStdString(meteo.string())};
  saveAs->trigger();
  EXPECT_TRUE(names.isEmpty());
  EXPECT_EQ(Told.size(), 1) << Told.join('\n').toStdString();
  EXPECT_EQ(ReadWholeFile(meteo), meteoBytes);
  EXPECT_EQ(fs::path(Window->Session().ProjectPath()), tree / "Meteo" / "Greensboro_USA_TMY3.MET.PRJ");
  EXPECT_LT(ReadWholeFile(tree / "Meteo" / "Greensboro_USA_TMY3.MET.VC0").find("PVObject_=pvVCalcul"), 4u);
  poll.stop();
  Answer = QMessageBox::No;
  EXPECT_TRUE(Window->CloseProject());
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
  Answer = QMessageBox::Yes;  // whatever stands there may be replaced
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
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].contains(QStringLiteral("Cannot open the project")) && lines[0].contains(missing)) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].contains(QStringLiteral("Project opened:"))) << lines[1].toStdString();
  // The demo in the program's read-only data.
  EXPECT_TRUE(lines[2].contains(QStringLiteral("Opened as a template"))) << lines[2].toStdString();
  Answer = QMessageBox::No;
  EXPECT_TRUE(Window->CloseProject());
}

TEST_F(DashboardTest, TheToolsOfLaterVersionsAreThereDisabled) {
  std::map<QString, bool> enabled;
  for (QAction* menu : Window->menuBar()->actions())
    if (menu->menu() != nullptr)
      for (QAction* a : menu->menu()->actions()) enabled[a->text()] = a->isEnabled();
  for (const char* later : {"Batch simulation"}) {
    ASSERT_TRUE(enabled.contains(QString::fromLatin1(later))) << later;
    EXPECT_FALSE(enabled[QString::fromLatin1(later)]) << later;
  }
  for (const char* now : {"Grid connected", "Standalone", "Pumping", "Preferences", "Workspace", "Open project...", "Choose a project...", "Databases",
                          "Import meteo data", "Conversion of ASCII meteo files"}) {
    ASSERT_TRUE(enabled.contains(QString::fromLatin1(now))) << now;
    EXPECT_TRUE(enabled[QString::fromLatin1(now)]) << now;
  }
}

TEST_F(DashboardTest, TheDatabasesBrowseAKindsComponents) {
  ASSERT_NE(Window->DatabasesMenu(), nullptr);
  QAction* modules = nullptr;
  for (QAction* a : Window->DatabasesMenu()->actions())
    if (a->text() == QString::fromStdString(ObjPVTypeListCaption(pvModule))) modules = a;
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
  EXPECT_TRUE(openShown);  // Open runs the module dialog
  EXPECT_EQ(DatabaseListOfType(pvModule)->fListColBox, nullptr);
  EXPECT_GE(DatabaseListOfType(pvModule)->NObjets, 5);  // read once, kept for the next choice
}

// F9 in the main window shows its menus and the dashboard in English and back, as it does in a dialog.
TEST(DashboardTexts, F9TextsTheMenusAndTheDashboardInEnglishAndBack) {
  tarvik_testing::EnsureUiApp();
  struct TKeepLanguage {
    tLanguage Language = RuntimeEnv().Language;
    ~TKeepLanguage() { RuntimeEnv().Language = Language; }
  } keep;
  RuntimeEnv().Language = lgFrench;
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("admin_f9")));
  QLabel* variant = nullptr;
  for (QLabel* l : window.ProjectForm()->findChildren<QLabel*>())
    if (l->text() == QStringLiteral("Variante")) variant = l;
  ASSERT_NE(variant, nullptr);
  QAction* preferences = window.PreferencesAction();
  ASSERT_EQ(preferences->text(), QStringLiteral("Préférences"));
  QTest::keyClick(&window, Qt::Key_F9);
  EXPECT_EQ(CurrentLanguage(), lgEnglish);
  EXPECT_EQ(preferences->text(), QStringLiteral("Preferences"));
  EXPECT_EQ(variant->text(), QStringLiteral("Variant"));
  QTest::keyClick(&window, Qt::Key_F9);
  EXPECT_EQ(CurrentLanguage(), lgFrench);
  EXPECT_EQ(preferences->text(), QStringLiteral("Préférences"));
  EXPECT_EQ(variant->text(), QStringLiteral("Variante"));
}

}  // namespace
}  // namespace tarvik::ui
