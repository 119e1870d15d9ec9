// A whole design made as an engineer makes it, from an empty workspace to the report, by the program's windows
// alone: the home window's menus and buttons, the dialogs they open, the file dialogs typed into. No model call and
// no file written by the test, except the weather file the user brings. Each case runs in a process of its own, so
// that it starts from an empty home folder (the CTest entry runs them one by one).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "base/environment/init_var.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/ui_text.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/variant/vcalcul.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "site/orient_params.h"
#include "project/orientation/coll_plane.h"
#include "ui/gridsystem/grid_system_form.h"
#include "ui/losses/detailed_losses_form.h"
#include "ui/meteo/meteo_import_form.h"
#include "ui/results/result_form.h"
#include "ui/simulation/simulation_form.h"
#include "plot/solar/azimuth_height_plot.h"
#include "ui/site/horizon_form.h"
#include "ui/project/orientation_form.h"
#include "ui/report/report_options_form.h"
#include "ui/report/report_preview_form.h"
#include "ui/project/project_form.h"
#include "ui/shell/app_startup.h"
#include "ui/shading/dialogs/editor_tool_windows.h"
#include "ui/shading/dialogs/shadings_form.h"
#include "ui/shading/dialogs/shd_factor_table_form.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/editor/perspective_ml_form.h"
#include "ui/shading/fields/shed_field_form.h"
#include "ui/shading/objects/object_dialogs.h"
#include "project/modulelayout/module_layout.h"
#include "ui/modulelayout/module_layout_form.h"
#include "ui/modulelayout/ml_strings_attrib_form.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "ui/shell/main_window.h"
#include "ui/site/site_form.h"
#include "ui/site/site_map.h"
#include "util/core/texts.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

// ---- What the user sees and does --------------------------------------------------------------------------------

// The window of type T on screen (the active modal one first).
template <class T>
T* ShownWindow() {
  if (auto* w = dynamic_cast<T*>(QApplication::activeModalWidget()); w != nullptr && w->isVisible()) return w;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* t = dynamic_cast<T*>(w); t != nullptr && t->isVisible()) return t;
  return nullptr;
}

// Acts on the next window of type T once it is on screen, filled and active: a window opened modally by the next
// click is acted on from inside its own loop. A step that fails closes the window, so that the walk stops there
// instead of waiting on it. aDone tells the test the step ran.
template <class T>
void WhenShown(std::function<void(T&)> aAct, bool* aDone = nullptr, int aTimeoutMs = 60000) {
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [aAct, aDone, aTimeoutMs, started, poll] {
    T* w = ShownWindow<T>();
    bool ready = w != nullptr;
    if constexpr (std::is_base_of_v<TFormAnc, T>) ready = ready && w->FormReady();
    if (!ready) {
      if (started->elapsed() < aTimeoutMs) QTimer::singleShot(20, *poll);
      else ADD_FAILURE() << "a window of the walk never showed: " << typeid(T).name();
      return;
    }
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w, 5000);
    std::fprintf(stderr, "walk: %s shown\n", typeid(T).name());
    aAct(*w);
    std::fprintf(stderr, "walk: %s done\n", typeid(T).name());
    if (aDone != nullptr) *aDone = true;
    if (::testing::Test::HasFatalFailure() && w->isVisible()) {
      if (auto* d = dynamic_cast<QDialog*>(w)) d->reject();
      else w->close();
    }
  };
  QTimer::singleShot(0, *poll);
}

// The file dialog answered as the user does: the file chosen, then its Open or Save button. The dialog is Qt's own;
// the choice goes through its selection rather than keys typed into its name box, whose completion (which goes to a
// folder while its path is typed and takes the Enter key) is Qt's, not this program's, to test.
void AnswerFileDialog(const QString& aPath, bool* aDone = nullptr) {
  WhenShown<QFileDialog>(
      [aPath](QFileDialog& aDialog) {
        auto* name = aDialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = aDialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(name, nullptr);
        ASSERT_NE(buttons, nullptr);
        aDialog.selectFile(aPath);
        QAbstractButton* accept = nullptr;
        for (QAbstractButton* b : buttons->buttons())
          if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) accept = b;
        ASSERT_NE(accept, nullptr);
        QTRY_VERIFY(accept->isEnabled());
        QTest::mouseClick(accept, Qt::LeftButton);
        QTRY_VERIFY(!aDialog.isVisible());
      },
      aDone);
}

// The menu entry of the home window whose text is aText (menus and their sub-menus).
QAction* MenuEntry(QMainWindow& aWindow, const QString& aText) {
  std::function<QAction*(QMenu*)> find = [&](QMenu* aMenu) -> QAction* {
    for (QAction* a : aMenu->actions()) {
      if (a->text() == aText) return a;
      if (a->menu() != nullptr)
        if (QAction* sub = find(a->menu())) return sub;
    }
    return nullptr;
  };
  for (QAction* top : aWindow.menuBar()->actions())
    if (top->menu() != nullptr)
      if (QAction* a = find(top->menu())) return a;
  return nullptr;
}

// The tab of that caption clicked.
void ClickTab(QTabWidget* aTabs, const QString& aCaption) {
  ASSERT_NE(aTabs, nullptr);
  for (int i = 0; i < aTabs->count(); ++i)
    if (aTabs->tabText(i).remove(QLatin1Char('&')) == aCaption) {
      QTest::mouseClick(aTabs->tabBar(), Qt::LeftButton, {}, aTabs->tabBar()->tabRect(i).center());
      QTRY_COMPARE(aTabs->currentIndex(), i);
      return;
    }
  FAIL() << "no tab " << aCaption.toStdString();
}

template <class T = QLineEdit>
T* Named(QWidget& aWindow, const char* aName) {
  return aWindow.findChild<T*>(QLatin1String(aName));
}

// ---- The map, which this machine cannot reach -------------------------------------------------------------------

class TOfflineMapPage : public TMapPage {
 public:
  explicit TOfflineMapPage(QWidget* aParent) : fView(new QWidget(aParent)) {}
  QWidget* View() override { return fView; }
  void Load(double, double) override {}
  tMapState State() const override { return msOffline; }
  void SetValue(const QString& aId, const QString& aValue) override { fValues[aId] = aValue; }

 private:
  QWidget* fView;
};

// ---- The weather the user brings ---------------------------------------------------------------------------------

// An EnergyPlus weather year of Amsterdam (the IWEC collection's header): a day shape that grows from 8 hours and a
// 120 W/m2 noon at midwinter to 16 hours and 600 W/m2 at midsummer, 45 % diffuse, 10 C, 4 m/s: 1,115 kWh/m2, near the 1,050
// of Amsterdam's year. bGlobal gets the year's horizontal global irradiation (kWh/m2) summed here.
std::string WriteAmsterdamEpw(const std::string& aFolder, double& bGlobal) {
  bGlobal = 0;
  const std::string path = (fs::path(aFolder) / "NLD_Amsterdam.062400_IWEC.epw").string();
  std::ofstream out(path, std::ios::binary);
  out << "LOCATION,Amsterdam,-,NLD,IWEC Data,062400,52.37,4.90,1.0,-2.0\r\n";
  for (const char* h : {"DESIGN CONDITIONS,0", "TYPICAL/EXTREME PERIODS,0", "GROUND TEMPERATURES,0",
                        "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0", "COMMENTS 1,IWEC", "COMMENTS 2,",
                        "DATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31"})
    out << h << "\r\n";
  const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int doy = 0;
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= days[m - 1]; ++d, ++doy) {
      // Day length and strength follow the season: 8 h at midwinter, 16 h at midsummer.
      const double season = -std::cos(2 * M_PI * (doy + 10) / 365.0);
      const double half = 4 + 2 * (1 + season);
      const double peak = 120 + 240 * (1 + season);
      for (int h = 1; h <= 24; ++h) {
        const double t = (h - 0.5) - 12.5;
        const double x = std::fabs(t) < half ? std::cos(M_PI / 2 * t / half) : 0.0;
        const int ghi = static_cast<int>(std::lround(peak * x));
        const int dhi = static_cast<int>(std::lround(0.45 * ghi));
        bGlobal += ghi / 1000.0;
        out << "1995," << m << ',' << d << ',' << h << ",60,A7A7,10.0,6.0,80,101300,0,0,300," << ghi << ",0," << dhi
            << ",0,0,0,0,240,4.0,5,5,20.0,77777,9,999999999,0,0.1,0,88,0.0,0.0,0.0\r\n";
      }
    }
  return path;
}

// ---- The walk ----------------------------------------------------------------------------------------------------

class WholeDesign : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    SetMapPageFactory([](QWidget* aParent) { return std::make_unique<TOfflineMapPage>(aParent); });
    if (InitVar) InitVar->SimStartDontWarn = true;
    Admin = AdminFolder();
    Projects = QDir(CurrentDataPath()).filePath(QStringLiteral("Projects"));
    QDir().mkpath(Projects);
    // The boxes the program shows are read and answered as a user does: Yes or OK.
    BoxWatch.setInterval(50);
    QObject::connect(&BoxWatch, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box == nullptr || !box->isVisible()) continue;
        Boxes << box->text();
        QAbstractButton* b = box->button(QMessageBox::Yes);
        if (b == nullptr) b = box->button(QMessageBox::Ok);
        if (b == nullptr) b = box->defaultButton();
        if (b != nullptr) b->click();
        else box->reject();
      }
    });
    BoxWatch.start();
    // A walk that stops on a window nobody acts on says which windows are open.
    Watchdog.setInterval(20000);
    QObject::connect(&Watchdog, &QTimer::timeout, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
          std::fprintf(stderr, "walk: open: %s '%s'\n", w->metaObject()->className(), w->windowTitle().toUtf8().constData());
    });
    Watchdog.start();
    Start();
  }
  void TearDown() override {
    Hook.Default = false;  // a question at the end (save the changes?) is answered No
    Window.reset();
    SetMapPageFactory({});
  }
  // The program started, as its own start-up makes the home window.
  void Start() {
    Window = std::make_unique<TMainWindow>(Admin);
    Window->TemplateProject = QString::fromStdString(
        (fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Projects" / "Greensboro_Demo.PRJ").string());
    Window->ProjectsFolder = Projects;
    Form().Tell = [this](const QString& aText) { Told << aText; };
    Form().Ask = [](const QString&) { return static_cast<int>(QMessageBox::Yes); };
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  }
  TProjectForm& Form() { return *Window->ProjectForm(); }
  QString UiKey(const char* aKey) { return UiText(aKey); }

  // ---- The steps of a design, each by the windows ----
  void NewProject(const QString& aName) {
    // File, New: the project's name typed in the save dialog.
    Prj = QDir(Projects).filePath(aName + QStringLiteral(".PRJ"));
    bool named = false;
    AnswerFileDialog(Prj, &named);
    QAction* fileNew = MenuEntry(*Window, UiKey("UiNewProject"));
    ASSERT_NE(fileNew, nullptr);
    fileNew->trigger();
    ASSERT_TRUE(named);
    ASSERT_TRUE(fs::exists(Prj.toStdString())) << Told.join('\n').toStdString();
  }
  void SiteAmsterdam() {
    // Site and meteo: the coordinates typed, the map offline says so.
    bool siteDone = false;
    WhenShown<TGeoSiteForm>(
        [&](TGeoSiteForm& aDlg) {
          if (aDlg.MapTab() != nullptr && aDlg.Tabs()->indexOf(aDlg.MapTab()) >= 0) {
            ASSERT_NO_FATAL_FAILURE(ClickTab(aDlg.Tabs(), aDlg.Tabs()->tabText(aDlg.Tabs()->indexOf(aDlg.MapTab())).remove('&')));
            EXPECT_EQ(aDlg.MapInfoLabel()->text(), UiText("GoogleMapNotAvailable"));
          }
          ASSERT_NO_FATAL_FAILURE(ClickTab(aDlg.Tabs(), aDlg.Tabs()->tabText(aDlg.Tabs()->indexOf(aDlg.GeoTab())).remove('&')));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aDlg, "SiteEdit"), QStringLiteral("Amsterdam")));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aDlg, "LatitEdit"), QStringLiteral("52.37")));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aDlg, "LongEdit"), QStringLiteral("4.90")));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aDlg, "AltEdit"), QStringLiteral("2")));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aDlg, "TZoneEdit"), QStringLiteral("1")));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.SaveButton()));
          EXPECT_FALSE(aDlg.isVisible()) << Hook.Texts();
        },
        &siteDone);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form().SiteButton()));
    ASSERT_TRUE(siteDone);
    EXPECT_TRUE(Form().SiteCombo()->currentText().startsWith(QStringLiteral("Amsterdam"))) << Form().SiteCombo()->currentText().toStdString();
  }
  void ImportAmsterdamYear() {
    // Tools, Meteo import: the EPW file the user brought, imported into the workspace's meteo files.
    const std::string epw =
        WriteAmsterdamEpw(tarvik_testing::UiTestFolder(QStringLiteral("downloads")).toStdString(), GlobalYear);
    ASSERT_NEAR(GlobalYear, 1100, 50);
    bool imported = false;
    WhenShown<TMeteoImportForm>(
        [&](TMeteoImportForm& aDlg) {
          const int epwSource = aDlg.SourceCombo()->findText(QStringLiteral("EPW file"), Qt::MatchStartsWith);
          ASSERT_GE(epwSource, 0);
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(aDlg.SourceCombo(), epwSource));
          bool chosen = false;
          AnswerFileDialog(QString::fromStdString(epw), &chosen);
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.ChooseButton()));
          ASSERT_TRUE(chosen);
          if (aDlg.GPRegionCombo()->isVisible() && aDlg.GPRegionCombo()->currentIndex() <= 0) {
            const int europe = aDlg.GPRegionCombo()->findText(QString::fromStdString(T(RegionStr(rnEurope))));
            if (europe >= 0) {
              ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(aDlg.GPRegionCombo(), europe));
            }
          }
          ASSERT_TRUE(aDlg.ImportButton()->isEnabled()) << aDlg.InfoLabel()->text().toStdString();
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.ImportButton()));
          if (aDlg.SaveSiteButton()->isEnabled()) {
            ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.SaveSiteButton()));
          }
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.CloseButton()));
        },
        &imported);
    QAction* meteoImport = MenuEntry(*Window, UiKey("UiMeteoImport"));
    ASSERT_NE(meteoImport, nullptr);
    meteoImport->trigger();
    ASSERT_TRUE(imported) << Said();
    // The year imported is offered on the dashboard and chosen there.
    QComboBox* meteo = Form().MeteoCombo();
    int amsterdamYear = -1;
    for (int i = 0; i < meteo->count(); ++i)
      if (meteo->itemText(i).contains(QStringLiteral("Amsterdam"))) amsterdamYear = i;
    ASSERT_GE(amsterdamYear, 0) << Said();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(meteo, amsterdamYear));
  }
  void FixedPlane(int aTilt) {
    // Orientation: a fixed plane toward the equator.
    bool oriented = false;
    WhenShown<TOrientationForm>(
        [&](TOrientationForm& aDlg) {
          const int fixed = aDlg.FieldTypeCombo()->findData(static_cast<int>(ftFixedPlane));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(aDlg.FieldTypeCombo(), fixed));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.Control<QLineEdit>(kOrTiltId), QString::number(aTilt)));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.Control<QLineEdit>(kOrAzimId), QStringLiteral("0")));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.ButtonRow()->OkButton()));
          EXPECT_FALSE(aDlg.isVisible()) << Said();
        },
        &oriented);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form().PlaneButton()));
    ASSERT_TRUE(oriented);
  }
  void GridSystem100kWp() {
    // System: about 100 kWp planned, a 400 W module and a 50 kW inverter from the lists, the proposal kept.
    bool sized = false;
    WhenShown<TSystemegridForm>(
        [&](TSystemegridForm& aDlg) {
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg, QStringLiteral("PlannedPowerRadioB")));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aDlg, "PlannedPowerEdit"), QStringLiteral("100")));
          const int module = aDlg.ModuleCombo()->findText(QStringLiteral("400 Wp"), Qt::MatchStartsWith);
          ASSERT_GE(module, 0);
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(aDlg.ModuleCombo(), module));
          const int inverter = aDlg.InverterCombo()->findText(QStringLiteral("50"), Qt::MatchStartsWith);
          ASSERT_GE(inverter, 0) << "no 50 kW inverter on the list";
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(aDlg.InverterCombo(), inverter));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.ResizeButton()));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.ButtonRow()->OkButton()));
          EXPECT_FALSE(aDlg.isVisible()) << Said();
        },
        &sized);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form().SystemButton()));
    ASSERT_TRUE(sized);
  }
  void Soiling2Percent() {
    // Detailed losses: 2 % of soiling.
    bool lossesDone = false;
    WhenShown<TDetailedLossesForm>(
        [&](TDetailedLossesForm& aDlg) {
          auto* tabs = aDlg.findChild<QTabWidget*>();
          ASSERT_NE(tabs, nullptr);
          const int soiling = tabs->indexOf(aDlg.Page(lpSoiling));
          ASSERT_GE(soiling, 0);
          ASSERT_NO_FATAL_FAILURE(ClickTab(tabs, tabs->tabText(soiling).remove(QLatin1Char('&'))));
          auto* box = aDlg.Control<QCheckBox>(kLossSoilYearDefId);
          if (box != nullptr && box->isChecked()) {
            ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(box));
          }
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.Control<QLineEdit>(kLossSoilYearId), QStringLiteral("2")));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.ButtonRow()->OkButton()));
          EXPECT_FALSE(aDlg.isVisible()) << Said();
        },
        &lossesDone);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Named<QPushButton>(Form(), "detailedLosses")));
    ASSERT_TRUE(lossesDone);
  }
  void ThreePointHorizon() {
    // Horizon: three points, 4 degrees in the east, 8 in the south, 3 in the west.
    bool horizonDone = false;
    WhenShown<THorizonForm>(
        [&](THorizonForm& aDlg) {
          // A new horizon opens with the program's default line: its points beyond the third are taken away with the
          // right mouse button on each, then the three are typed.
          const auto rows = [&] {
            int n = 0;
            for (int r = 1; r <= 16; ++r) n += aDlg.HeightEdit(r)->isVisible();
            return n;
          };
          aDlg.PlotView()->repaint();
          for (int tries = 0; rows() > 3 && tries < 16; ++tries) {
            TAzimuthHeightPlot& p = *aDlg.Plot();
            const double az = aDlg.AzimuthEdit(rows())->text().toDouble(), h = aDlg.HeightEdit(rows())->text().toDouble();
            const QPoint at(p.XPix(p.PageXOf(az, h)), p.YPix(p.PageYOf(az, h)));
            QTest::mousePress(aDlg.PlotView(), Qt::RightButton, {}, at);
            QTest::mouseRelease(aDlg.PlotView(), Qt::RightButton, {}, at);
            aDlg.PlotView()->repaint();
          }
          ASSERT_EQ(rows(), 3);
          const char* az[] = {"-90", "0", "90"};
          const char* he[] = {"4", "8", "3"};
          for (int row = 1; row <= 3; ++row) {
            ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.AzimuthEdit(row), QLatin1String(az[row - 1])));
            ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.HeightEdit(row), QLatin1String(he[row - 1])));
          }
          for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(aDlg.HeightEdit(row)->text().toDouble(), QByteArray(he[row - 1]).toDouble()) << row;
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.OkButton()));
          EXPECT_FALSE(aDlg.isVisible()) << Said();
        },
        &horizonDone);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form().HorizonButton()));
    ASSERT_TRUE(horizonDone);
  }
  void Simulate() {
    // Simulation: the simulation dialog's button, then the results window's yearly energy.
    bool simulated = false;
    WhenShown<TSimulationForm>(
        [&](TSimulationForm& aDlg) {
          WhenShown<TResultForm>([&](TResultForm& aResults) {
            QTRY_VERIFY_WITH_TIMEOUT(Window->Session().HasResults(), 120000);
            EGrid = Named<QLabel>(aResults, "Prod")->text();
            EGridUnit = Named<QLabel>(aResults, "ProdULabel")->text();
            ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aResults, QStringLiteral("CloseBtn")));
          });
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.SimulationButton()));
          QTRY_VERIFY_WITH_TIMEOUT(!aDlg.isVisible() || Window->Session().HasResults(), 120000);
          if (aDlg.isVisible()) aDlg.reject();
        },
        &simulated);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form().RunButton()));
    ASSERT_TRUE(simulated);
    ASSERT_TRUE(Window->Session().HasResults()) << Said();
    ASSERT_FALSE(EGrid.isEmpty());
  }

  // Orientation: unlimited rows of horizontal single-axis trackers, 5 m apart and 2 m wide, with or without
  // backtracking.
  void Trackers(bool aBacktracking) {
    bool oriented = false;
    WhenShown<TOrientationForm>(
        [&](TOrientationForm& aDlg) {
          const int trackers = aDlg.FieldTypeCombo()->findData(static_cast<int>(ftUnlimTracking));
          ASSERT_GE(trackers, 0);
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(aDlg.FieldTypeCombo(), trackers));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.Control<QLineEdit>(kOrPitchId), QStringLiteral("5")));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.Control<QLineEdit>(kOrWidthId), QStringLiteral("2")));
          if (aDlg.BacktrackingBox()->isChecked() != aBacktracking) {
            ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.BacktrackingBox()));
          }
          ASSERT_EQ(aDlg.BacktrackingBox()->isChecked(), aBacktracking);
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.ButtonRow()->OkButton()));
          EXPECT_FALSE(aDlg.isVisible()) << Said();
        },
        &oriented);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form().PlaneButton()));
    ASSERT_TRUE(oriented);
  }
  // A line of the last run's loss tree by its label (its value, -1 when the tree has no such line).
  double LossLine(const char* aLabel) {
    for (const auto& row : Window->Session().LossTree())
      if (row.size() >= 2 && QString::fromStdString(row[0]).trimmed() == QLatin1String(aLabel))
        return QString::fromStdString(row[1]).toDouble();
    return -1;
  }

  // The yearly value aName that `tarvik-cli simulate` prints for the saved project (its header line, then its values).
  double CliYearly(const char* aName) {
    const std::string cmd = "'" TARVIK_CLI_EXE "' simulate '" + Prj.toStdString() + "' 2>&1";
    FILE* out = ::popen(cmd.c_str(), "r");
    if (out == nullptr) return -1;
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
    ::pclose(out);
    CliText = text;
    const QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
    for (int i = 0; i + 1 < lines.size(); ++i)
      if (const int col = static_cast<int>(lines[i].split(QLatin1Char(';')).indexOf(QLatin1String(aName))); col >= 0)
        return lines[i + 1].split(QLatin1Char(';')).value(col).toDouble();
    return -1;
  }
  // The yearly value of the session's last run, as the results window's tables show it.
  double RunYearly(const char* aName) { return QString::fromStdString(Window->Session().YearlyValue(aName)).toDouble(); }

  tarvik_testing::TMessageHook Hook;
  std::unique_ptr<TMainWindow> Window;
  QString Admin, Projects;
  QStringList Told, Boxes;
  QTimer BoxWatch, Watchdog;
  QString Prj;               // the project made by File, New
  double GlobalYear = 0;     // the horizontal global irradiation of the year the user brought (kWh/m2)
  QString EGrid, EGridUnit;  // the yearly energy as the results window shows it
  std::string CliText;       // what the command line printed last
  std::string Said() const { return (Told + Boxes).join(QLatin1Char('\n')).toStdString() + "\n" + Hook.Texts(); }
};

TEST_F(WholeDesign, Grid100kWpInAmsterdam) {
  ASSERT_NO_FATAL_FAILURE(NewProject(QStringLiteral("Amsterdam100")));
  ASSERT_NO_FATAL_FAILURE(SiteAmsterdam());
  ASSERT_NO_FATAL_FAILURE(ImportAmsterdamYear());
  ASSERT_NO_FATAL_FAILURE(FixedPlane(35));
  ASSERT_NO_FATAL_FAILURE(GridSystem100kWp());
  ASSERT_NO_FATAL_FAILURE(Soiling2Percent());
  ASSERT_NO_FATAL_FAILURE(ThreePointHorizon());
  ASSERT_NO_FATAL_FAILURE(Simulate());

  // The yearly energy in kWh: a plane of 35 degrees at 52 N takes 10 to 30 % more than the horizontal year (more on
  // this year of clear days), and a grid system gives 75 to 92 % of that to the grid.
  const double runEGrid = RunYearly("E_Grid");
  const double toKWh = EGridUnit.startsWith(QStringLiteral("MWh")) ? 1000 : 1;
  const double yearly = EGrid.toDouble() * toKWh;
  const double horizontal = 100 * GlobalYear;
  EXPECT_GT(yearly, 1.10 * 0.75 * horizontal) << EGrid.toStdString() << " " << EGridUnit.toStdString();
  EXPECT_LT(yearly, 1.30 * 0.92 * horizontal) << EGrid.toStdString() << " " << EGridUnit.toStdString();

  // Report: its options accepted, the preview shown, the PDF written where the user says, the preview closed.
  const QString pdf = QDir(tarvik_testing::UiTestFolder(QStringLiteral("reports"))).filePath(QStringLiteral("Amsterdam100.pdf"));
  bool reported = false;
  WhenShown<TReportOptionsForm>(
      [&](TReportOptionsForm& aDlg) {
        WhenShown<TReportPreviewForm>([&](TReportPreviewForm& aPreview) {
          bool named = false;
          AnswerFileDialog(pdf, &named);
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aPreview.SaveAsButton()));
          EXPECT_TRUE(named);
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aPreview, QStringLiteral("PreviewCloseBtn")));
          QTRY_VERIFY(!aPreview.isVisible());
        });
        ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.ButtonRow()->OkButton()));
      },
      &reported);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Named<QPushButton>(Form(), "reportButton")));
  ASSERT_TRUE(reported);
  ASSERT_TRUE(QFileInfo::exists(pdf)) << Said();
  EXPECT_GT(QFileInfo(pdf).size(), 20000);

  // File, Save; the program quit and started again; the project reopened from File, Recent projects.
  QAction* save = MenuEntry(*Window, UiKey("UiSave"));
  ASSERT_NE(save, nullptr);
  save->trigger();
  EXPECT_FALSE(Window->Session().Modified()) << Said();
  Window->close();
  ASSERT_FALSE(Window->isVisible()) << Said();
  Window.reset();
  ASSERT_NO_FATAL_FAILURE(Start());
  QAction* recent = nullptr;
  for (QAction* a : Window->RecentMenu()->actions())
    if (a->text().contains(QStringLiteral("Amsterdam100"))) recent = a;
  ASSERT_NE(recent, nullptr) << "the project is not among the recent ones";
  recent->trigger();
  ASSERT_NE(Window->Session().Variant(), nullptr) << Said();
  // Every value as it was left.
  const TVCalcul& v = *Window->Session().Variant();
  constexpr double kDeg = 0.017453292519943295;
  ASSERT_NE(v.GetSiteEff(), nullptr);
  EXPECT_NEAR(v.GetSiteEff()->Latitude / kDeg, 52.37, 1e-3);
  EXPECT_NEAR(v.GetSiteEff()->Longitude / kDeg, 4.90, 1e-3);
  EXPECT_NE(Window->Session().MeteoFileName().find("Amsterdam"), std::string::npos) << Window->Session().MeteoFileName();
  TOrientParams orient;
  v.GetPlanCapteurs()->ToOrientParams(0, orient);
  EXPECT_NEAR(orient.Tilt / kDeg, 35, 1e-4);
  const TSubArray& sub = *const_cast<TVCalcul&>(v).GetMainArray()->SubArray(1);
  EXPECT_NEAR(sub.NModSerie * sub.NStringCh * 0.4, 100, 8) << sub.NModSerie << " x " << sub.NStringCh;
  EXPECT_EQ(sub.NInverter, 2);
  EXPECT_EQ(sub.NomFInverter, "Generic_Grid_50kW.OND");
  EXPECT_NE(sub.Inverter, nullptr) << "the inverter chosen from the list was not read back";
  // A complete design: no light red on the dashboard (the proposal's two inverters leave an MPPT input unused, a
  // warning the check says), and the run offered.
  for (const QLabel* light : Form().Lights())
    EXPECT_FALSE(light->styleSheet().contains(QStringLiteral("#d03030"))) << light->text().toStdString() << ": "
                                                                           << Form().CheckLabel()->text().toStdString();
  EXPECT_TRUE(Form().RunButton()->isEnabled());
  EXPECT_NEAR(const_cast<TVCalcul&>(v).GetMainArray()->SoilingLoss, 0.02, 1e-9);
  ASSERT_NE(v.Horizon, nullptr);
  EXPECT_EQ(v.Horizon->Horizon.HorizonLine().size(), 3u);
  // The results as the variant stores them.
  EXPECT_TRUE(v.HasValidResults()) << v.HasValidResultsStr();

  // What the desktop wrote simulates the same headless: the reopened project run again here gives the command
  // line's yearly energy to the kWh. (The first run differs by a kWh or so: the file keeps the angles to 1e-7 rad,
  // 35 degrees reads back as 34.999995.)
  const double cli = CliYearly("E_Grid");
  ASSERT_GT(cli, 0) << CliText;
  EXPECT_NEAR(cli, runEGrid, 0.002 * runEGrid) << CliText;
  ASSERT_NO_FATAL_FAILURE(Simulate());
  EXPECT_NEAR(cli, RunYearly("E_Grid"), 0.5) << CliText;
}

// The same array on horizontal single-axis trackers: backtracking turns the rows away from each other's shade in
// the low sun, so the run with it loses far less to near shadings. The grid gets about as much either way: with
// the shading counted on the irradiance only (the orientation dialog offers no electrical effect of the rows'
// shade for trackers), a row turned back just out of the shade intercepts the same beam as a row facing the sun
// half in the shade, and loses a little more to the larger angle of incidence. The energy of the run is the
// command line's for the project as saved.
TEST_F(WholeDesign, TrackersWithAndWithoutBacktracking) {
  ASSERT_NO_FATAL_FAILURE(NewProject(QStringLiteral("AmsterdamTrackers")));
  ASSERT_NO_FATAL_FAILURE(SiteAmsterdam());
  ASSERT_NO_FATAL_FAILURE(ImportAmsterdamYear());
  ASSERT_NO_FATAL_FAILURE(Trackers(false));
  ASSERT_NO_FATAL_FAILURE(GridSystem100kWp());
  ASSERT_NO_FATAL_FAILURE(Simulate());
  const double offGrid = RunYearly("E_Grid"), offShade = LossLine("Near shadings: irradiance loss");
  ASSERT_GT(offGrid, 0);
  ASSERT_GT(offShade, 0) << "no near-shading loss without backtracking";

  ASSERT_NO_FATAL_FAILURE(Trackers(true));
  ASSERT_NO_FATAL_FAILURE(Simulate());
  const double onGrid = RunYearly("E_Grid"), onShade = LossLine("Near shadings: irradiance loss");
  EXPECT_LT(onShade, 0.5 * offShade) << onShade << " kWh/m2 lost with backtracking, " << offShade << " without";
  EXPECT_NEAR(onGrid, offGrid, 0.03 * offGrid) << onGrid << " kWh with backtracking, " << offGrid << " without";

  QAction* save = MenuEntry(*Window, UiKey("UiSave"));
  ASSERT_NE(save, nullptr);
  save->trigger();
  EXPECT_FALSE(Window->Session().Modified()) << Said();
  const double cli = CliYearly("E_Grid");
  EXPECT_NEAR(cli, onGrid, 0.002 * onGrid) << CliText;
}

// ---- Case 3: sheds and a scene ----------------------------------------------------------------------------------

// Three rows of sheds drawn in the 3D editor over the 100 kWp array, their shading factor table computed, and the
// run with the near shadings counted.
class WholeDesignSheds : public WholeDesign {
 protected:
  void SetUp() override {
    // The program's start-up gives the 3D editor its dialogs and the module layout its 3D view.
    RegisterShadingEditorViews();
    RegisterFieldDialogs();
    RegisterShadingToolDialogs();
    RegisterObjectDialogs();
    TPerspectiveForm::CameraTransitionMs() = 0;
    WholeDesign::SetUp();
  }
  // The tab of aTabs whose page holds the child aName, clicked.
  static void ClickTabHolding(QTabWidget* aTabs, const char* aName) {
    ASSERT_NE(aTabs, nullptr);
    for (int i = 0; i < aTabs->count(); ++i)
      if (aTabs->widget(i)->objectName() == QLatin1String(aName) ||
          aTabs->widget(i)->findChild<QWidget*>(QLatin1String(aName)) != nullptr) {
        ASSERT_NO_FATAL_FAILURE(ClickTab(aTabs, aTabs->tabText(i).remove(QLatin1Char('&'))));
        return;
      }
    FAIL() << "no tab holds " << aName;
  }
  // Near shadings: the 3D editor opened from the dialog's large button, a sheds field created by the editor's
  // Create command: three rows RowPitch apart at 35 degrees, each row ModulesLong modules long and two high in
  // its sizes page; Save and close. Then the dialog's Table button computes the factor table, the use chosen is
  // linear, and OK.
  void ThreeRowsOfSheds() {
    bool dialogDone = false;
    WhenShown<TShadingsForm>(
        [&](TShadingsForm& aDlg) {
          bool editorDone = false;
          WhenShown<TPerspectiveForm>(
              [&](TPerspectiveForm& aEditor) {
                bool fieldDone = false;
                WhenShown<TShedFieldForm>(
                    [&](TShedFieldForm& aField) {
                      ASSERT_NO_FATAL_FAILURE(ClickTabHolding(aField.RightPanel(), "NShedsEdit"));
                      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aField, "CommentEdit"), QStringLiteral("Three rows")));
                      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aField, "NShedsEdit"), QStringLiteral("3")));
                      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aField, "TiltEdit"), QStringLiteral("35")));
                      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aField, "AzimutEdit"), QStringLiteral("0")));
                      ASSERT_NO_FATAL_FAILURE(ClickTabHolding(aField.RightPanel(), "NHModulesEdit"));
                      if (auto* byModules = Named<QRadioButton>(aField, "ByModulesRadioB"); !byModules->isChecked()) {
                        ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(byModules));
                      }
                      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aField, "NVModulesEdit"), QStringLiteral("2")));
                      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aField, "NHModulesEdit"), QString::number(ModulesLong)));
                      ASSERT_NO_FATAL_FAILURE(ClickTabHolding(aField.RightPanel(), "NShedsEdit"));
                      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aField, "PitchNSEdit"), QString::number(RowPitch)));
                      // The variant's module, two of them across a row and 42 along it: 3 x 2 x 42 modules, the 252 of
                      // the array (18 in series, 14 strings).
                      EXPECT_EQ(Named<QComboBox>(aField, "ModuleOrientComboB")->currentText(), QStringLiteral("Landscape"));
                      EXPECT_TRUE(Named<QLabel>(aField, "NbOfModulesVLabel")->text().endsWith(QStringLiteral("= 252")))
                          << Named<QLabel>(aField, "NbOfModulesVLabel")->text().toStdString();
                      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aField, QStringLiteral("OKBtn")));
                      EXPECT_FALSE(aField.isVisible()) << Said();
                    },
                    &fieldDone);
                QAction* create = aEditor.Action("CreateShedFieldAction");
                ASSERT_NE(create, nullptr);
                ASSERT_TRUE(create->isEnabled());
                create->trigger();
                ASSERT_TRUE(fieldDone) << Said();
                ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aEditor, QStringLiteral("OKBtn")));
                EXPECT_FALSE(aEditor.isVisible()) << Said();
              },
              &editorDone);
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg, QStringLiteral("PerspectiveButton")));
          ASSERT_TRUE(editorDone);
          bool tableDone = false;
          WhenShown<TShdFactorTableForm>(
              [&](TShdFactorTableForm& aTable) {
                EXPECT_TRUE(aTable.LastComputationDone());
                EXPECT_NE(aTable.Shown(), nullptr);
                QAction* close = nullptr;
                for (QAction* a : aTable.findChildren<QAction*>())
                  if (a->objectName() == QLatin1String("CloseMenu")) close = a;
                ASSERT_NE(close, nullptr);
                close->trigger();
              },
              &tableDone);
          auto* table = Named<QPushButton>(aDlg, "TableFOButton");
          ASSERT_TRUE(table->isEnabled()) << aDlg.Check().EMessage;
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(table));
          ASSERT_TRUE(tableDone);
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg, QString::fromLatin1(UseRadio)));
          ASSERT_TRUE(Named<QRadioButton>(aDlg, UseRadio)->isChecked()) << aDlg.Check().EMessage;
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg, QStringLiteral("OKBtn")));
          EXPECT_FALSE(aDlg.isVisible()) << Said();
        },
        &dialogDone);
    ASSERT_TRUE(Form().NearShadingsButton()->isEnabled());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form().NearShadingsButton()));
    ASSERT_TRUE(dialogDone) << Said();
  }

  // Module layout: the tables made from the scene's rows when the editor opens, every table filled with modules by
  // Set, the strings attributed by the automatic attribution's Distribute all, OK.
  void LayoutFromTheScene() {
    bool laidOut = false;
    WhenShown<TModuleLayoutForm>(
        [&](TModuleLayoutForm& aDlg) {
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.SetModulesButton()));
          EXPECT_EQ(aDlg.AttributionLabel()->text(), QStringLiteral("252 modules left to be attributed"));
          ASSERT_TRUE(aDlg.PageShown(tMLPage::Electrical)) << Said();
          if (aDlg.ActivePage() != tMLPage::Electrical) {
            const int electrical = aDlg.PageControl()->indexOf(aDlg.Page(tMLPage::Electrical));
            ASSERT_NO_FATAL_FAILURE(ClickTab(aDlg.PageControl(), aDlg.PageControl()->tabText(electrical).remove(QLatin1Char('&'))));
          }
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.AutoAttributionButton()));
          TMLStringsAttribForm* strings = aDlg.StringsAttribForm();
          ASSERT_NE(strings, nullptr);
          QTRY_VERIFY(strings->FormReady());
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(strings->DistributeAllButton()));
          strings->close();
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.OkButton()));
          EXPECT_FALSE(aDlg.isVisible()) << Said();
        },
        &laidOut);
    ASSERT_TRUE(Form().ModuleLayoutButton()->isEnabled());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form().ModuleLayoutButton()));
    ASSERT_TRUE(laidOut) << Said();
  }
  // Near shadings again: the use "according to the module layout" chosen, OK.
  void UseTheModuleLayout() {
    bool done = false;
    WhenShown<TShadingsForm>(
        [&](TShadingsForm& aDlg) {
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg, QStringLiteral("ModLayoutRadioB")));
          ASSERT_TRUE(Named<QRadioButton>(aDlg, "ModLayoutRadioB")->isChecked()) << aDlg.Check().EMessage << Said();
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg, QStringLiteral("OKBtn")));
          EXPECT_FALSE(aDlg.isVisible()) << Said();
        },
        &done);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form().NearShadingsButton()));
    ASSERT_TRUE(done) << Said();
  }
  int ModulesLong = 42;        // modules along a row (two high), typed in the sheds' sizes page
  double RowPitch = 4;         // m between the rows
  const char* UseRadio = "LinearRadioB";
};

// Three rows of 2 x 42 landscape modules (2.024 m wide) 4 m apart at 35 degrees, at 52.37 N under the year the
// user brought. By hand (an hourly sum over that year, the rows long enough to be counted as endless, the
// diffuse isotropic): the two back rows lose 5.0 % of the beam on the plane, and see 8 % less of the sky than the
// front row, 4.97 % of the plane's irradiance in all; the run's sky model puts more beam on the plane, so the
// loss is taken between 3.5 and 7 %. The electrical effect of the module layout comes on top: at most the beam
// the shaded rows still receive while any of them is in the shade, 7.4 % of the plane's irradiance by the same
// sum, so less than 7.4 % of the array's energy, and more than a fraction of a percent, the shade of a row taking
// the whole of the landscape modules it reaches. The reopened project simulates as the command line does.
TEST_F(WholeDesignSheds, ThreeRowsOfShedsLaidOutAndShadedElectrically) {
  QElapsedTimer clock;
  clock.start();
  ASSERT_NO_FATAL_FAILURE(NewProject(QStringLiteral("AmsterdamSheds")));
  ASSERT_NO_FATAL_FAILURE(SiteAmsterdam());
  ASSERT_NO_FATAL_FAILURE(ImportAmsterdamYear());
  ASSERT_NO_FATAL_FAILURE(FixedPlane(35));
  ASSERT_NO_FATAL_FAILURE(GridSystem100kWp());
  ASSERT_NO_FATAL_FAILURE(ThreeRowsOfSheds());
  {
    const auto* scene = dynamic_cast<const TShdScene*>(Window->Session().Variant()->Scene());
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->ObjectsList.Count(), 1);
    const auto* rows = dynamic_cast<const TShdShedField*>(scene->ObjectsList.ShdObject(1));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->Comment, "Three rows");
    EXPECT_EQ(rows->NTablesInArray, 3);
    EXPECT_NEAR(rows->PitchNS, 4, 1e-9);
    EXPECT_NEAR(rows->DInclin, 35 * M_PI / 180, 1e-6);
    EXPECT_NEAR(rows->LargShed, 2 * 1.002 + 0.02, 1e-6);
    EXPECT_EQ(rows->NModInField(), 252);
    EXPECT_NE(scene->TableOmbrLin[1], nullptr) << "no factor table computed";
  }
  ASSERT_NO_FATAL_FAILURE(Simulate());
  const double onPlane = LossLine("Global on the plane");
  const double linearShade = LossLine("Near shadings: irradiance loss");
  ASSERT_GT(onPlane, 0);
  EXPECT_GT(linearShade, 0.035 * onPlane) << linearShade << " of " << onPlane << " kWh/m2";
  EXPECT_LT(linearShade, 0.07 * onPlane) << linearShade << " of " << onPlane << " kWh/m2";
  EXPECT_EQ(LossLine("Electrical loss due to near shadings"), 0) << "an electrical loss without the module layout";
  const double linearGrid = RunYearly("E_Grid");

  // The module layout made from the scene, its strings attributed, and the shadings counted by it.
  ASSERT_NO_FATAL_FAILURE(LayoutFromTheScene());
  ASSERT_NE(Window->Session().Variant()->ModuleLayout, nullptr);
  EXPECT_EQ(Window->Session().Variant()->ModuleLayout->NModAttributed(0), 252);
  ASSERT_NO_FATAL_FAILURE(UseTheModuleLayout());
  ASSERT_NO_FATAL_FAILURE(Simulate());
  const double electrical = LossLine("Electrical loss due to near shadings");
  const double atStc = LossLine("Efficiency at STC = 19.89%");
  EXPECT_GT(electrical, 0.002 * atStc) << electrical << " kWh of " << atStc;
  EXPECT_LT(electrical, 0.074 * atStc) << electrical << " kWh of " << atStc;
  const double layoutGrid = RunYearly("E_Grid");
  EXPECT_LT(layoutGrid, linearGrid) << "the electrical effect gave energy";

  // File, Save; the command line's run of the saved project; the program quit, started again, the project
  // reopened and simulated: the same yearly energy to the kWh.
  QAction* save = MenuEntry(*Window, UiKey("UiSave"));
  ASSERT_NE(save, nullptr);
  save->trigger();
  EXPECT_FALSE(Window->Session().Modified()) << Said();
  const double cli = CliYearly("E_Grid");
  ASSERT_GT(cli, 0) << CliText;
  EXPECT_NEAR(cli, layoutGrid, 0.002 * layoutGrid) << CliText;
  Window->close();
  Window.reset();
  ASSERT_NO_FATAL_FAILURE(Start());
  QAction* recent = nullptr;
  for (QAction* a : Window->RecentMenu()->actions())
    if (a->text().contains(QStringLiteral("AmsterdamSheds"))) recent = a;
  ASSERT_NE(recent, nullptr) << "the project is not among the recent ones";
  recent->trigger();
  ASSERT_NE(Window->Session().Variant(), nullptr) << Said();
  ASSERT_NE(Window->Session().Variant()->ModuleLayout, nullptr) << "the layout was not kept";
  EXPECT_EQ(Window->Session().Variant()->ModuleLayout->NModAttributed(0), 252);
  ASSERT_NO_FATAL_FAILURE(Simulate());
  EXPECT_NEAR(cli, RunYearly("E_Grid"), 0.5) << CliText;
  EXPECT_GT(LossLine("Electrical loss due to near shadings"), 0);
  std::fprintf(stderr, "walk: sheds case %lld ms\n", static_cast<long long>(clock.elapsed()));
}

}  // namespace
}  // namespace tarvik::ui
