// A whole design made as an engineer makes it, from an empty workspace to the report, by the program's windows
// alone: the home window's menus and buttons, the dialogs they open, the file dialogs typed into. No model call and
// no file written by the test, except the weather file the user brings. Each case runs in a process of its own, so
// that it starts from an empty home folder (the CTest entry runs them one by one).
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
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
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QPointer>
#include <QPlainTextEdit>
#include <QAbstractSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTableWidget>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolBar>

#include <gtest/gtest.h>

#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/ui_text.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/variant/vcalcul.h"
#include "geometry/vertex_arrays.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "site/orient_params.h"
#include "project/orientation/coll_plane.h"
#include "ui/economics/eco_evaluation_form.h"
#include "ui/gridsystem/grid_system_form.h"
#include "ui/gridsystem/grid_storage_form.h"
#include "ui/losses/detailed_losses_form.h"
#include "ui/meteo/meteo_import_form.h"
#include "ui/results/result_form.h"
#include "ui/results/result_plot_form.h"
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
#include "ui/shell/new_project_form.h"
#include "ui/site/site_form.h"
#include "ui/site/site_map.h"
#include "ui/components/controller/sa_controller_form.h"
#include "ui/system/standalone_system_form.h"
#include "ui/system/pumping_system_form.h"
#include "ui/userneeds/user_needs_form.h"
#include "ui/userneeds/water_use_form.h"
#include "ui/userneeds/domestic_use_form.h"
#include "project/system/system.h"
#include "components/storage/battery.h"
#include "util/core/texts.h"
#include "saved_files.h"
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

// Whether a step of the walk ran. A step still waiting when its flag goes (the test went on past it, or failed) is
// called off: a later window of the same kind is not taken for its own, and nothing is written where the flag was.
class TStepDone {
 public:
  struct TState {
    bool Done = false;
    bool Over = false;
  };
  TStepDone() = default;
  ~TStepDone() { fState->Over = true; }
  TStepDone(const TStepDone&) = delete;
  TStepDone& operator=(const TStepDone&) = delete;
  operator bool() const { return fState->Done; }
  std::shared_ptr<TState> State() const { return fState; }

 private:
  std::shared_ptr<TState> fState = std::make_shared<TState>();
};

// Acts on the next window of type T once it is on screen, filled and active: a window opened modally by the next
// click is acted on from inside its own loop. A step that fails closes the window, so that the walk stops there
// instead of waiting on it. aDone tells the test the step ran.
template <class T>
void WhenShown(std::function<void(T&)> aAct, TStepDone* aDone = nullptr, int aTimeoutMs = 60000) {
  const std::shared_ptr<TStepDone::TState> done = aDone != nullptr ? aDone->State() : nullptr;
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  // The look-up holds itself only weakly; each timer that runs it holds it while it waits.
  auto poll = std::make_shared<std::function<void()>>();
  const std::weak_ptr<std::function<void()>> self = poll;
  *poll = [aAct, done, aTimeoutMs, started, self] {
    if (done != nullptr && done->Over) return;
    T* w = ShownWindow<T>();
    bool ready = w != nullptr;
    if constexpr (std::is_base_of_v<TFormAnc, T>) ready = ready && w->FormReady();
    if (!ready) {
      if (started->elapsed() >= aTimeoutMs) ADD_FAILURE() << "a window of the walk never showed: " << typeid(T).name();
      else if (const auto again = self.lock()) QTimer::singleShot(20, [again] { (*again)(); });
      return;
    }
    // The window is made the active one and the user waits until it stays so. On the offscreen platform a
    // request to activate a window is delivered later, in turn: one made for a window of an earlier step (whose
    // dialog opened this one) can still be on its way when this window shows, and would take the keys from it
    // (the shortcuts of the windows below, such as Ctrl+A and Delete in the 3D editor, then act instead of the
    // edits). The queue is emptied first, and the window asked again until it is still active after it.
    QElapsedTimer settling;
    settling.start();
    for (int stable = 0; stable < 3 && settling.elapsed() < 20000;) {
      QCoreApplication::processEvents();
      if (QApplication::activeWindow() == w) {
        ++stable;
        QTest::qWait(10);
      } else {
        stable = 0;
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w, 1000);
      }
    }
    if (QApplication::activeWindow() != w) ADD_FAILURE() << "the window never became the active one: " << typeid(T).name();
    std::fprintf(stderr, "walk: %s shown\n", typeid(T).name());
    aAct(*w);
    std::fprintf(stderr, "walk: %s done\n", typeid(T).name());
    if (done != nullptr) done->Done = true;
    if (::testing::Test::HasFatalFailure() && w->isVisible()) {
      if (auto* d = dynamic_cast<QDialog*>(w)) d->reject();
      else w->close();
    }
  };
  QTimer::singleShot(0, [poll] { (*poll)(); });
}

// The site dialog's Save: a site file not yet in the site folder is named in the save dialog, where the name
// proposed is kept.
void SaveSiteKeepingItsName(TGeoSiteForm& aDlg) {
  TStepDone named;
  WhenShown<TSaveObjPVForm>(
      [](TSaveObjPVForm& aSave) {
        ASSERT_NO_FATAL_FAILURE(
            tarvik_testing::Press(aSave.SaveButton()->isVisible() ? aSave.SaveButton() : aSave.SaveAsNewButton()));
      },
      &named);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.SaveButton()));
}

// The file dialog answered as the user does: the file chosen, then its Open or Save button. The dialog is Qt's own;
// the choice goes through its selection rather than keys typed into its name box, whose completion (which goes to a
// folder while its path is typed and takes the Enter key) is Qt's, not this program's, to test.
void AnswerFileDialog(const QString& aPath, TStepDone* aDone = nullptr) {
  WhenShown<QFileDialog>(
      [aPath](QFileDialog& aDialog) {
        auto* name = aDialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = aDialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(name, nullptr);
        ASSERT_NE(buttons, nullptr);
        // Qt leaves the name box as it is while it has the focus (as it has in a save dialog): a name the program
        // proposed would stand in place of the one chosen.
        name->clearFocus();
        aDialog.selectFile(aPath);
        ASSERT_EQ(aDialog.selectedFiles().value(0), QFileInfo(aPath).absoluteFilePath()) << name->text().toStdString();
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
    ASSERT_NO_FATAL_FAILURE(WorkspaceAsAtTheFirstWalk());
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
  // Each walk starts from the workspace as the first one found it: the sites, meteo files and projects an earlier
  // walk of the same run saved would be there (a site file found again asks to be overwritten, and is never named
  // in the save dialog), and the lists read from it are read again.
  static void WorkspaceAsAtTheFirstWalk() {
    const fs::path data = CurrentDataPath().toStdString();
    ASSERT_TRUE(fs::is_directory(data)) << data;
    static const fs::path kept = [&data] {
      const fs::path k = fs::path(tarvik_testing::UiTestHome().toStdString()) / "workspace_before_the_walks";
      fs::remove_all(k);
      fs::copy(data, k, fs::copy_options::recursive);
      return k;
    }();
    for (const fs::directory_entry& e : fs::directory_iterator(data)) fs::remove_all(e.path());
    fs::copy(kept, data, fs::copy_options::recursive);
    CreateDatabaseLists();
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
  void NewProject(const QString& aName, tSystemType aKind = stGrid) {
    // File, New: the project's name typed in the save dialog.
    Prj = QDir(Projects).filePath(aName + QStringLiteral(".PRJ"));
    // The kind first (a grid-connected system unless told).
    TStepDone kind;
    WhenShown<TNewProjectForm>(
        [aKind](TNewProjectForm& aDlg) {
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.KindButton(aKind)));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg, QStringLiteral("OKBtn")));
        },
        &kind);
    TStepDone named;
    AnswerFileDialog(Prj, &named);
    QAction* fileNew = MenuEntry(*Window, UiKey("UiNewProject"));
    ASSERT_NE(fileNew, nullptr);
    fileNew->trigger();
    ASSERT_TRUE(kind);
    ASSERT_TRUE(named);
    ASSERT_TRUE(fs::exists(Prj.toStdString())) << Told.join('\n').toStdString();
  }
  void SiteAmsterdam() {
    // Site and meteo: the coordinates typed, the map offline says so.
    TStepDone siteDone;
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
          // The template's monthly values are Greensboro's, too bright for 52 N (the closing check refuses them on
          // the clearness index): Amsterdam's own are typed, in kWh/m2 a month.
          ASSERT_NO_FATAL_FAILURE(ClickTab(aDlg.Tabs(), aDlg.Tabs()->tabText(aDlg.Tabs()->indexOf(aDlg.MeteoTab())).remove('&')));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Named<QRadioButton>(aDlg, "UnitBtn2")));
          const std::map<int, std::array<const char*, 12>> amsterdam = {
              {smrGlobal, {"20", "36", "74", "119", "153", "156", "154", "128", "87", "51", "24", "15"}},
              {smrDiffuse, {"12", "22", "41", "60", "76", "82", "80", "68", "47", "29", "15", "9"}},
              {smrTemp, {"3.4", "3.7", "6.5", "9.6", "13.3", "16.0", "18.2", "17.9", "14.9", "11.0", "6.9", "4.1"}}};
          for (const auto& [row, values] : amsterdam)
            for (int m = 1; m <= 12; ++m)
              if (aDlg.Cell(row, m)->isEnabled()) {
                ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.Cell(row, m), QString::fromLatin1(values[m - 1])));
              }
          ASSERT_NO_FATAL_FAILURE(SaveSiteKeepingItsName(aDlg));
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
    TStepDone imported;
    // The meteo file window the import offers to open afterwards is not this walk's: the file is chosen on the
    // dashboard.
    const TMeteoImportOpeners openers = MeteoImportOpeners();
    MeteoImportOpeners().MeteoFile = {};
    WhenShown<TMeteoImportForm>(
        [&](TMeteoImportForm& aDlg) {
          const int epwSource = aDlg.SourceCombo()->findText(QStringLiteral("EPW file"), Qt::MatchStartsWith);
          ASSERT_GE(epwSource, 0);
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(aDlg.SourceCombo(), epwSource));
          TStepDone chosen;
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
            // The new site file is named in the save dialog; the name proposed is kept.
            TStepDone named;
            WhenShown<TSaveObjPVForm>(
                [](TSaveObjPVForm& aSave) {
                  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aSave.SaveButton()->isVisible()
                                                                    ? aSave.SaveButton()
                                                                    : aSave.SaveAsNewButton()));
                },
                &named);
            ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.SaveSiteButton()));
            ASSERT_TRUE(named) << Said();
          }
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.CloseButton()));
        },
        &imported);
    QAction* meteoImport = MenuEntry(*Window, UiKey("UiMeteoImport"));
    ASSERT_NE(meteoImport, nullptr);
    meteoImport->trigger();
    MeteoImportOpeners() = openers;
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
    TStepDone oriented;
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
    TStepDone sized;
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
    TStepDone lossesDone;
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
    TStepDone horizonDone;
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
    TStepDone simulated;
    WhenShown<TSimulationForm>(
        [&](TSimulationForm& aDlg) {
          WhenShown<TResultForm>([&](TResultForm& aResults) {
            QTRY_VERIFY_WITH_TIMEOUT(Window->Session().HasResults(), 120000);
            EGrid = Named<QLabel>(aResults, "Prod")->text();
            EGridUnit = Named<QLabel>(aResults, "ProdULabel")->text();
            ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aResults, QStringLiteral("CloseBtn")));
          }, nullptr, 120000);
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
    TStepDone oriented;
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
  // The electrical shading loss, whose label goes on with what it was computed on.
  double ElectricalShadingLine() {
    const QString name = QString::fromStdString(T("ShadingsElectricalLoss"));
    for (const auto& row : Window->Session().LossTree())
      if (row.size() >= 2 && QString::fromStdString(row[0]).trimmed().startsWith(name))
        return QString::fromStdString(row[1]).toDouble();
    return -1;
  }

  // The yearly value aName that `tarvik-cli simulate` prints for the saved project (its header line, then its values).
  double CliYearly(const char* aName) {
    CliText = tarvik_testing::RunCli({QStringLiteral("simulate"), Prj}, true).Text;
    const std::optional<QString> value = tarvik_testing::CliColumnValue(CliText, QLatin1String(aName));
    return value ? value->toDouble() : -1;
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
  TStepDone reported;
  WhenShown<TReportOptionsForm>(
      [&](TReportOptionsForm& aDlg) {
        WhenShown<TReportPreviewForm>([&](TReportPreviewForm& aPreview) {
          TStepDone named;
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
  // The areas the walk defined light green: the orientation, the array, the horizon and the detailed losses.
  for (const char* area : {"UiAreaEnIncid", "UiAreaMainArray", "UiAreaHorizon", "UiAreaLosses"}) {
    QString style = QStringLiteral("no light");
    for (const QLabel* light : Form().Lights())
      if (light->text().endsWith(UiText(area))) style = light->styleSheet();
    EXPECT_TRUE(style.contains(QStringLiteral("#30a030"))) << area << ": " << style.toStdString();
  }
  EXPECT_TRUE(Form().RunButton()->isEnabled());
  EXPECT_NEAR(const_cast<TVCalcul&>(v).GetMainArray()->SoilingLoss, 0.02, 1e-9);
  ASSERT_NE(v.Horizon, nullptr);
  EXPECT_EQ(v.Horizon->Horizon.HorizonLine().size(), 3u);
  // The results as the variant stores them: the dashboard offers them again, with the run's figures.
  EXPECT_TRUE(v.HasValidResults()) << v.HasValidResultsStr();
  QPushButton* results = nullptr;
  for (QPushButton* b : Form().findChildren<QPushButton*>())
    if (b->text() == UiText("UiResults")) results = b;
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(results->isEnabled());
  // (The file keeps the monthly values rounded: a few kWh in the year.)
  EXPECT_NEAR(RunYearly("E_Grid"), runEGrid, 1e-4 * runEGrid);
  EXPECT_FALSE(Window->Session().Modified());
  QString reopened;
  TStepDone shown;
  WhenShown<TResultForm>(
      [&](TResultForm& aResults) {
        reopened = Named<QLabel>(aResults, "Prod")->text();
        ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aResults, QStringLiteral("CloseBtn")));
      },
      &shown);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(results));
  ASSERT_TRUE(shown);
  EXPECT_EQ(reopened, EGrid);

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


// ---- Case 6: the economics of the Amsterdam grid project --------------------------------------------------------

// Case 1's project priced as its owner would: the costs typed into the evaluation's trees, a loan, the own funds
// for the rest, a feed-in tariff; its LCOE and NPV read on the results page and worked again by hand here.
class WholeDesignEconomics : public WholeDesign {
 protected:
  // What the user types, and the hand figures worked from it.
  static constexpr double kModulePrice = 150, kSupportPrice = 40;  // a module, its support (each, in the currency shown)
  static constexpr double kWiring = 3000, kInstallation = 12000;
  static constexpr double kMaintenance = 1200, kInsurance = 300;   // a year
  static constexpr double kLoan = 40000, kLoanRate = 0.04;
  static constexpr int kLoanYears = 15, kLife = 25;
  static constexpr double kDiscount = 0.03, kTariff = 0.10;        // a kWh sold
  static constexpr int kWarranty = 15;                              // years of the tariff guaranteed,
  static constexpr double kDrop = 0.5, kConnection = 120;           // its drop after them, the yearly charge

  // A cell of a cost tree typed into: the row chosen, F2, the text, Enter.
  static void TypeInCell(QTreeWidget* aTree, const QString& aRow, int aColumn, const QString& aText) {
    const auto found = aTree->findItems(aRow, Qt::MatchContains | Qt::MatchRecursive, 0);
    ASSERT_FALSE(found.isEmpty()) << "no row " << aRow.toStdString();
    aTree->setFocus();
    aTree->setCurrentItem(found.first(), aColumn);
    QTest::keyClick(aTree, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "no editor in the cell of " << aRow.toStdString();
    const QPointer<QLineEdit> open(editor);
    tarvik_testing::RetypeEdit(editor, aText);
    QTest::keyClick(editor, Qt::Key_Return);
    // The dialog fills its trees again once the edit is over: the next cell is chosen in the new ones.
    QTRY_VERIFY(open.isNull() || !open->isVisible());
    QTest::qWait(50);
  }
  // The number a label of the dialog begins with (thousands separators dropped).
  static double Number(const QLabel* aLabel) {
    QString t = aLabel->text().section(QLatin1Char(' '), 0, 0);
    return t.remove(QLatin1Char(',')).remove(QLatin1Char('\'')).toDouble();
  }
  static QString Text(double aValue) { return QString::number(aValue, 'f', 2); }

  // Dashboard, "Economic eval.": the prices, the financing and the tariff typed, the results read, OK.
  void Evaluate(int aModules) {
    TStepDone evaluated;
    WhenShown<TEcoEvaluationForm>(
        [&](TEcoEvaluationForm& aDlg) {
          QTabWidget* pages = aDlg.Pages();
          const auto page = [&](tEcoPage aPage) {
            ClickTab(pages, pages->tabText(static_cast<int>(aPage)).remove(QLatin1Char('&')));
          };
          // Costs. A new project has no evaluation of its own: the dialog opens on the default lists made from
          // the system, nothing priced yet, the modules counted on the supports' and the installation's lines.
          // The user prices their detail lines: the modules and supports each, the wiring, the modules'
          // installation as one sum; maintenance (repairs) and insurance a year. The inverters stay at the price
          // list's (none here).
          ASSERT_NO_FATAL_FAILURE(page(tEcoPage::Costs));
          QTreeWidget* inv = aDlg.InvestmentTree();
          EXPECT_NEAR(Number(aDlg.InstallCostSummary()), 0.0, 1e-9) << aDlg.InstallCostSummary()->text().toStdString();
          for (const char* counted : {"Supports for modules", "Installation of the PV modules"}) {
            const auto rows = inv->findItems(QLatin1String(counted), Qt::MatchContains | Qt::MatchRecursive, 0);
            ASSERT_FALSE(rows.isEmpty()) << counted;
            EXPECT_EQ(rows.first()->text(1).remove(QLatin1Char(',')).toDouble(), aModules) << counted;
          }
          ASSERT_NO_FATAL_FAILURE(TypeInCell(inv, QStringLiteral("400"), 2, Text(kModulePrice)));
          ASSERT_NO_FATAL_FAILURE(TypeInCell(inv, QStringLiteral("Supports for modules"), 2, Text(kSupportPrice)));
          ASSERT_NO_FATAL_FAILURE(TypeInCell(inv, QStringLiteral("Wiring"), 2, Text(kWiring)));
          ASSERT_NO_FATAL_FAILURE(
              TypeInCell(inv, QStringLiteral("Installation of the PV modules"), 4, Text(kInstallation)));
          QTreeWidget* ope = aDlg.OperatingTree();
          ASSERT_NO_FATAL_FAILURE(TypeInCell(ope, QStringLiteral("Repairs"), 2, Text(kMaintenance)));
          ASSERT_NO_FATAL_FAILURE(TypeInCell(ope, QStringLiteral("Facilities insurance"), 2, Text(kInsurance)));
          const double invest = aModules * (kModulePrice + kSupportPrice) + kWiring + kInstallation;
          // 252 modules x (150 + 40) + 3 000 + 12 000 = 62 880.
          EXPECT_NEAR(Number(aDlg.InstallCostSummary()), invest, 0.5) << aDlg.InstallCostSummary()->text().toStdString();
          // Financing: 25 years at 3 %, no inflation, taxes or production change; a loan paid back by fixed
          // annuities, the own funds for the rest. A new evaluation has no kind of production change chosen: the
          // linear one is, at 0 %.
          ASSERT_NO_FATAL_FAILURE(page(tEcoPage::Financial));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Named<QRadioButton>(aDlg, "ProdVariationLinearRadio")));
          const std::pair<const char*, QString> financial[] = {
              {"ProjectLifeEdit", QString::number(kLife)},  {"InflationRateEdit", QStringLiteral("0")},
              {"DiscountRateEdit", Text(100 * kDiscount)}, {"IncomeTaxEdit", QStringLiteral("0")},
              {"IncomeTax2Edit", QStringLiteral("0")},     {"DividendRateEdit", QStringLiteral("0")},
              {"ProdVariationEdit", QStringLiteral("0")},  {"SubsidiesEdit", QStringLiteral("0")},
              {"OwnFundsEdit", Text(invest - kLoan)}};
          for (const auto& [name, value] : financial)
            ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aDlg, name), value)) << name;
          if (Named<QComboBox>(aDlg, "LoanTypeCBox220") == nullptr) {
            ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.AddLoanButton()));
          }
          while (aDlg.DeleteLoanButton(1) != nullptr && aDlg.DeleteLoanButton(1)->isVisible()) {
            ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.DeleteLoanButton(1)));
            QApplication::processEvents();
          }
          auto* loanType = Named<QComboBox>(aDlg, "LoanTypeCBox220");
          ASSERT_NE(loanType, nullptr);
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(loanType, UiText("FixedAnnuityLoan", toCapital)));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aDlg, "LoanAmountEdit220"), Text(kLoan)));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aDlg, "LoanDurationEdit220"), QString::number(kLoanYears)));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aDlg, "LoanRateEdit220"), Text(100 * kLoanRate)));
          // The sale: a fixed feed-in tariff guaranteed 15 years, half of it after them, a yearly connection
          // charge.
          ASSERT_NO_FATAL_FAILURE(page(tEcoPage::Sale));
          const std::pair<int, QString> sale[] = {{kEcoSaleFixedPriceId, Text(kTariff)},
                                                  {kEcoSaleEvolId, QStringLiteral("0")},
                                                  {kEcoWarrantyId, QString::number(kWarranty)},
                                                  {kEcoSaleDropId, Text(100 * kDrop)},
                                                  {kEcoConnectionTaxId, Text(kConnection)}};
          for (const auto& [id, value] : sale)
            ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.Control<QLineEdit>(id), value)) << id;
          ASSERT_NO_FATAL_FAILURE(page(tEcoPage::Results));
          Lcoe = Number(aDlg.ResultLabel("LcoeVLabel"));
          Npv = Number(aDlg.ResultLabel("NpvVLabel"));
          ShownLcoe = aDlg.ResultLabel("LcoeVLabel")->text();
          ShownNpv = aDlg.ResultLabel("NpvVLabel")->text();
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.ButtonRow()->OkButton()));
          EXPECT_FALSE(aDlg.isVisible()) << Said();
        },
        &evaluated);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form().EconomicsButton()));
    ASSERT_TRUE(evaluated);
  }
  // The results page of the evaluation as it opens, read and left by Cancel.
  void ReadResults(QString& bLcoe, QString& bNpv) {
    TStepDone read;
    WhenShown<TEcoEvaluationForm>(
        [&](TEcoEvaluationForm& aDlg) {
          QTabWidget* pages = aDlg.Pages();
          ASSERT_NO_FATAL_FAILURE(
              ClickTab(pages, pages->tabText(static_cast<int>(tEcoPage::Results)).remove(QLatin1Char('&'))));
          bLcoe = aDlg.ResultLabel("LcoeVLabel")->text();
          bNpv = aDlg.ResultLabel("NpvVLabel")->text();
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.ButtonRow()->CancelButton()));
          EXPECT_FALSE(aDlg.isVisible()) << Said();
        },
        &read);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form().EconomicsButton()));
    ASSERT_TRUE(read);
  }
  // The value `tarvik-cli economics` prints for aItem on the saved project.
  double CliEconomics(const char* aItem) {
    CliText = tarvik_testing::RunCli({QStringLiteral("economics"), Prj}, true).Text;
    const std::optional<QString> value = tarvik_testing::CliItemValue(CliText, QLatin1String(aItem));
    return value ? value->toDouble() : -1e300;
  }

  double Lcoe = 0, Npv = 0;
  QString ShownLcoe, ShownNpv;
};

TEST_F(WholeDesignEconomics, PricesALoanAndAFeedInTariff) {
  ASSERT_NO_FATAL_FAILURE(NewProject(QStringLiteral("AmsterdamEco")));
  ASSERT_NO_FATAL_FAILURE(SiteAmsterdam());
  ASSERT_NO_FATAL_FAILURE(ImportAmsterdamYear());
  ASSERT_NO_FATAL_FAILURE(FixedPlane(35));
  ASSERT_NO_FATAL_FAILURE(GridSystem100kWp());
  ASSERT_NO_FATAL_FAILURE(Simulate());
  const double eGrid = RunYearly("E_Grid");
  ASSERT_GT(eGrid, 50000);
  const TSubArray& sub = *Window->Session().Variant()->GetMainArray()->SubArray(1);
  const int modules = sub.NModSerie * sub.NStringCh;
  ASSERT_NO_FATAL_FAILURE(Evaluate(modules));
  EXPECT_TRUE(Window->Session().Modified());
  // A complete evaluation: OK asked nothing and flagged it valid.
  EXPECT_TRUE(Window->Session().Variant()->GetBit(kVCBitEcoEvalValid)) << Said();
  EXPECT_TRUE(Boxes.isEmpty()) << Said();

  // By hand. The loan's fixed annuity a = L i / (1 - (1 + i)^-n): 40 000 at 4 % over 15 years is 3 597.65 a year.
  // Every figure of year n discounted by 1.03^n over the 25 years, the own funds paid at the start:
  //   LCOE = (own funds + sum (operating + a + charge) / 1.03^n) / sum E_Grid / 1.03^n
  //   NPV  = -own funds + sum (tariff x E_Grid x (1 after the guarantee's years, 0.5 then) - charge - operating - a) / 1.03^n
  const double annuity = kLoan * kLoanRate / (1 - std::pow(1 + kLoanRate, -kLoanYears));
  EXPECT_NEAR(annuity, 3597.65, 0.01);
  const double invest = modules * (kModulePrice + kSupportPrice) + kWiring + kInstallation;
  const double ownFunds = invest - kLoan, opex = kMaintenance + kInsurance;
  double costs = ownFunds, energy = 0, npv = -ownFunds;
  for (int n = 1; n <= kLife; ++n) {
    const double d = std::pow(1 + kDiscount, n), a = n <= kLoanYears ? annuity : 0.0;
    const double sale = kTariff * eGrid * (n <= kWarranty ? 1.0 : 1.0 - kDrop);
    costs += (opex + a + kConnection) / d;
    energy += eGrid / d;
    npv += (sale - kConnection - opex - a) / d;
  }
  // The sum of the discount factors over 25 years at 3 %, (1 - 1.03^-25) / 0.03 = 17.4131.
  EXPECT_NEAR(energy / eGrid, 17.4131, 1e-4);
  // The dialog shows the LCOE to 1e-4; the sale counts the hours' energy, within 0.02 % of the year's.
  EXPECT_NEAR(Lcoe, costs / energy, 0.00006) << ShownLcoe.toStdString();
  EXPECT_NEAR(Npv, npv, 0.001 * std::fabs(npv)) << ShownNpv.toStdString();

  // File, Save; the program started again, the project reopened: the evaluation shows the same.
  QAction* save = MenuEntry(*Window, UiKey("UiSave"));
  ASSERT_NE(save, nullptr);
  save->trigger();
  EXPECT_FALSE(Window->Session().Modified()) << Said();
  Window->close();
  Window.reset();
  ASSERT_NO_FATAL_FAILURE(Start());
  QAction* recent = nullptr;
  for (QAction* a : Window->RecentMenu()->actions())
    if (a->text().contains(QStringLiteral("AmsterdamEco"))) recent = a;
  ASSERT_NE(recent, nullptr) << "the project is not among the recent ones";
  recent->trigger();
  ASSERT_NE(Window->Session().Variant(), nullptr) << Said();
  QString lcoe, npvShown;
  ASSERT_NO_FATAL_FAILURE(ReadResults(lcoe, npvShown));
  // The same figures (the results read back from the file keep their energies to a few digits).
  EXPECT_EQ(lcoe, ShownLcoe);
  EXPECT_NEAR(npvShown.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char(',')).toDouble(), Npv, 1.0) << npvShown.toStdString();
  EXPECT_FALSE(Window->Session().Modified());

  // The command line finds the same on the project as saved (it simulates it again).
  EXPECT_NEAR(CliEconomics("lcoe"), Lcoe, 0.0002) << CliText;
  EXPECT_NEAR(CliEconomics("npv"), Npv, std::max(2.0, 0.002 * std::fabs(Npv))) << CliText;
}

// ---- Case: a stand-alone house --------------------------------------------------------------------------------
// No window changes a variant's system kind (the dashboard shows it, the system button opens the dialog of the kind
// the variant holds): the house starts from the stand-alone demo, opened by File, Open and saved under its own name
// by File, Save as, as a user who begins from an example does.
class WholeDesignStandalone : public WholeDesign {
 protected:
  // The window of type T opened by a click on aOpener and acted on from inside its loop.
  template <class T>
  void Through(QAbstractButton* aOpener, std::function<void(T&)> aAct) {
    TStepDone done;
    WhenShown<T>(std::move(aAct), &done);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aOpener));
    ASSERT_TRUE(done) << Said();
  }
  // The item of a list whose text holds aText chosen (its items said when none does).
  static void ChooseContaining(QComboBox* aCombo, const char* aText) {
    ASSERT_NE(aCombo, nullptr);
    QStringList items;
    for (int i = 0; i < aCombo->count(); ++i) items << aCombo->itemText(i);
    const int at = aCombo->findText(QLatin1String(aText), Qt::MatchContains);
    ASSERT_GE(at, 0) << aCombo->objectName().toStdString() << ": " << items.join(QStringLiteral(" | ")).toStdString();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(aCombo, at));
  }
  // File, Open on a demo project, then File, Save as into the workspace's projects under aName.
  void OpenDemoSavedAs(const char* aDemo, const QString& aName) {
    const QString demo = QString::fromStdString(
        (fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Projects" / aDemo).string());
    TStepDone opened;
    AnswerFileDialog(demo, &opened);
    QAction* open = MenuEntry(*Window, UiKey("UiOpenProject"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    ASSERT_TRUE(opened);
    ASSERT_NE(Window->Session().Variant(), nullptr) << Said();
    Prj = QDir(Projects).filePath(aName + QStringLiteral(".PRJ"));
    // The kind first: a grid-connected system.
    TStepDone kind;
    WhenShown<TNewProjectForm>(
        [](TNewProjectForm& aDlg) {
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.KindButton(stGrid)));
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg, QStringLiteral("OKBtn")));
        },
        &kind);
    TStepDone named;
    AnswerFileDialog(Prj, &named);
    QAction* saveAs = MenuEntry(*Window, UiKey("UiSaveAs"));
    ASSERT_NE(saveAs, nullptr);
    saveAs->trigger();
    ASSERT_TRUE(named);
    ASSERT_TRUE(fs::exists(Prj.toStdString())) << Said();
    ASSERT_FALSE(Window->Session().IsTemplate());
  }
  // The dashboard's domestic use: 8 lamps of 10 W, a television of 80 W, a fridge of 1.2 kWh a day and 5 W of
  // stand-by, on the hours the house's dials already hold (lamps 5 h, television 3 h).
  void HouseNeeds() {
    ASSERT_NO_FATAL_FAILURE(Through<TDomesticUseForm>(Form().DomesticUseButton(), [&](TDomesticUseForm& aDlg) {
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.CountEdit(1), QStringLiteral("8")));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.PowerEdit(1), QStringLiteral("10")));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.CountEdit(2), QStringLiteral("1")));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.PowerEdit(2), QStringLiteral("80")));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.CountEdit(4), QStringLiteral("1")));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.PowerEdit(4), QStringLiteral("1.2")));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.StandbyEdit(), QStringLiteral("5")));
      // By hand: 8 x 10 W x 5 h = 400 Wh, 80 W x 3 h = 240 Wh, 1200 Wh, 5 W x 24 h = 120 Wh: 1960 Wh a day.
      EXPECT_EQ(aDlg.EnergyLabel(1)->text(), QStringLiteral("400"));
      EXPECT_EQ(aDlg.EnergyLabel(2)->text(), QStringLiteral("240"));
      EXPECT_EQ(aDlg.DayTotalLabel()->text(), QStringLiteral("1960"));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.OkButton()));
      EXPECT_FALSE(aDlg.isVisible()) << Said() << aDlg.ErrorLabel()->text().toStdString();
    }));
  }
  // The system: 5 % of loss of load and 4 days of autonomy on 48 V; the battery and PV power proposed are taken
  // (the counts on their default boxes, the planned power the proposal), with 2 V cells chosen from the battery
  // database's list and the house's 48 V controller kept.
  void StandaloneSystem() {
    ASSERT_NO_FATAL_FAILURE(Through<TSystemeBattForm>(Form().SystemButton(), [&](TSystemeBattForm& aDlg) {
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aDlg, "EnterLOLEdit"), QStringLiteral("5")));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aDlg, "ReqAutonomyEdit"), QStringLiteral("4")));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Named(aDlg, "BatteryVoltageEdit"), QStringLiteral("48")));
      // 1.96 kWh a day for 4 days from 48 V is 163 Ah at full depth: the capacity proposed, at a depth of
      // discharge of 50 to 100 %, lies between 160 and 330 Ah; the PV power, at Greensboro's 3 to 5 kWh/m2 a day
      // and 50 to 80 % of it delivered, between 0.45 and 1.4 kWp.
      const TSysteme& sys = *Window->Session().Variant()->Systeme;
      EXPECT_GT(sys.PreSizingCapacity, 160) << aDlg.PresizingLabel()->text().toStdString();
      EXPECT_LT(sys.PreSizingCapacity, 330) << aDlg.PresizingLabel()->text().toStdString();
      EXPECT_GT(sys.PreSizingPNomPV, 450) << aDlg.PresizingLabel()->text().toStdString();
      EXPECT_LT(sys.PreSizingPNomPV, 1400) << aDlg.PresizingLabel()->text().toStdString();
      // Storage: the database's OPzS cells of 2 V and 500 Ah chosen from the list, the counts proposed.
      ASSERT_NO_FATAL_FAILURE(ClickTab(aDlg.Pages(), aDlg.Pages()->tabText(spStorage).remove('&')));
      ASSERT_NO_FATAL_FAILURE(ChooseContaining(Named<QComboBox>(aDlg, "BatManufComboB"), "Generic"));
      ASSERT_NO_FATAL_FAILURE(ChooseContaining(Named<QComboBox>(aDlg, "BatterieComboB"), "Lead-acid OPzS 2V 500Ah"));
      for (const char* box : {"NBattSerieCheckB", "NBattParallCheckB"})
        if (auto* b = Named<QCheckBox>(aDlg, box); b != nullptr && !b->isChecked()) {
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(b));
        }
      // Sub-array: the planned power the pre-sizing proposes, the counts proposed.
      ASSERT_NO_FATAL_FAILURE(ClickTab(aDlg.Pages(), aDlg.Pages()->tabText(spSubArray).remove('&')));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg, QStringLiteral("PlannedPowerRadioB")));
      // The house's 48 V PWM controller kept: the database's 3 kW MPPT controller is far too large for an array of
      // some 0.7 kWp, which the run refuses.
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg, QStringLiteral("ResizeBtn")));
      for (const char* box : {"NModSerieCheckB", "NModParallCheckB"})
        if (auto* b = Named<QCheckBox>(aDlg, box); b != nullptr && b->isEnabled() && !b->isChecked()) {
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(b));
        }
      // Back-up: none, the house lives on its sun and its battery.
      ASSERT_NO_FATAL_FAILURE(ClickTab(aDlg.Pages(), aDlg.Pages()->tabText(spBackUp).remove('&')));
      if (auto* genset = Named<QCheckBox>(aDlg, "UsesGensetCheckB"); genset != nullptr && genset->isChecked()) {
        ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(genset));
      }
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.ButtonRow()->OkButton()));
      EXPECT_FALSE(aDlg.isVisible()) << Said() << aDlg.ArrayWarning()->text().toStdString()
                                     << aDlg.StorageWarning()->text().toStdString();
    }));
  }
};

TEST_F(WholeDesignStandalone, HouseOnABatteryShowsItsLossOfLoad) {
  ASSERT_NO_FATAL_FAILURE(OpenDemoSavedAs("Greensboro_StandAlone.PRJ", QStringLiteral("House")));
  ASSERT_NO_FATAL_FAILURE(HouseNeeds());
  ASSERT_NO_FATAL_FAILURE(StandaloneSystem());
  {
    // The pack the proposal gives: 24 cells of 2 V in series make the 48 V, and one string of 500 Ah holds the 160
    // to 330 Ah proposed.
    const TSysteme& sys = *Window->Session().Variant()->Systeme;
    EXPECT_EQ(sys.NBattSerie, 24);
    EXPECT_EQ(sys.NBattParall, 1);
    const TSubArray& sub = *Window->Session().Variant()->GetMainArray()->SubArray(1);
    ASSERT_NE(sub.Controller, nullptr);
    EXPECT_NE(sub.NomFController.find("PWM48V60A"), std::string::npos) << sub.NomFController;
    EXPECT_EQ(sys.NomFBattery, "Generic_OPzS_500.BTR");
    // 330 W modules for the 0.45 to 1.4 kWp proposed.
    EXPECT_GE(sub.NModSerie * sub.NStringCh, 2);
    EXPECT_LE(sub.NModSerie * sub.NStringCh, 5);
  }
  ASSERT_NO_FATAL_FAILURE(Simulate());

  // The load of the year is the typed day's 365 times: 715.4 kWh. What the user gets and what is missing make it up,
  // and the loss of load stays under the 5 % accepted: the pack and the array taken hold at least what the
  // pre-sizing asked for (the 500 Ah cells over the 160 to 330 Ah proposed).
  const double load = RunYearly("E_Load"), user = RunYearly("E_User"), missing = RunYearly("E_Miss");
  EXPECT_NEAR(load, 1.960 * 365, 1.0);
  EXPECT_NEAR(user + missing, load, 0.01 * load) << user << " + " << missing;
  EXPECT_GE(missing, 0);
  EXPECT_LT(missing / load, 0.05) << missing << " kWh missing of " << load;
  // The results window shows the user's energy (kWh or MWh a year).
  const double toKWh = EGridUnit.startsWith(QStringLiteral("MWh")) ? 1000 : 1;
  EXPECT_NEAR(EGrid.toDouble() * toKWh, user, 0.01 * user + 1) << EGrid.toStdString() << " " << EGridUnit.toStdString();

  QAction* save = MenuEntry(*Window, UiKey("UiSave"));
  ASSERT_NE(save, nullptr);
  save->trigger();
  EXPECT_FALSE(Window->Session().Modified()) << Said();
  const double cli = CliYearly("E_User");
  ASSERT_GT(cli, 0) << CliText;
  EXPECT_NEAR(cli, user, 0.5) << CliText;
}

// ---- Case: a pumping system -----------------------------------------------------------------------------------
// As for the house, the pumping design starts from the pumping demo saved under its own name.
class WholeDesignPumping : public WholeDesignStandalone {
 protected:
  // Water use: a deep well whose water stands 10 m down, feeding the tank; 12 m3 a day all year.
  void WellAndDailyWater() {
    ASSERT_NO_FATAL_FAILURE(Through<TWaterUseForm>(Form().WaterUseButton(), [&](TWaterUseForm& aDlg) {
      ASSERT_NO_FATAL_FAILURE(ClickTab(aDlg.Pages(), aDlg.Pages()->tabText(aDlg.Pages()->indexOf(aDlg.CircuitPage())).remove('&')));
      const int well = aDlg.LayoutCombo()->findText(UiText("DeepWellToStorage", toCapital));
      ASSERT_GE(well, 0);
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(aDlg.LayoutCombo(), well));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.Edit(kWuStaticId), QStringLiteral("10")));
      EXPECT_EQ(aDlg.Edit(kWuStaticId)->text().toDouble(), -10);
      // Its level falls 1 m for each m3/h drawn (a lake has no drawdown: the run asks a well for one).
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.Edit(kWuDrawDownId), QStringLiteral("1")));
      EXPECT_EQ(aDlg.Edit(kWuDrawDownId)->text().toDouble(), -1);
      // The pipe reaches from the pump, deeper now, to the tank 5 m above the ground: 60 m of it.
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.Edit(kWuPipeLengthId), QStringLiteral("60")));
      ASSERT_NO_FATAL_FAILURE(ClickTab(aDlg.Pages(), aDlg.Pages()->tabText(aDlg.Pages()->indexOf(aDlg.NeedsPage())).remove('&')));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.FlowModulButton(1)));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(aDlg.Edit(kWuFlowYearId), QStringLiteral("12")));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.OkButton()));
      EXPECT_FALSE(aDlg.isVisible()) << Said() << aDlg.CircuitWarning()->text().toStdString();
    }));
  }
  // The system: the pump database's deep-well helical pump chosen, driven by an MPPT inverter for AC pumps; the
  // PV power its pre-sizing proposes, the counts proposed.
  void PumpChosen() {
    ASSERT_NO_FATAL_FAILURE(Through<TSystemPumpingForm>(Form().SystemButton(), [&](TSystemPumpingForm& aDlg) {
      ASSERT_NO_FATAL_FAILURE(ClickTab(aDlg.Pages(), aDlg.Pages()->tabText(ppPump).remove('&')));
      ASSERT_NO_FATAL_FAILURE(ChooseContaining(Named<QComboBox>(aDlg, "PumpManufComboB"), "Generic"));
      ASSERT_NO_FATAL_FAILURE(ChooseContaining(aDlg.PumpCombo(), "Deep well helical"));
      ASSERT_NO_FATAL_FAILURE(ClickTab(aDlg.Pages(), aDlg.Pages()->tabText(ppSubArray).remove('&')));
      // The pump's AC motor takes the MPPT inverter mode, with the controller database's universal inverter.
      EXPECT_TRUE(Named<QComboBox>(aDlg, "ControlModeComboB")->currentText().contains(QStringLiteral("AC")))
          << Named<QComboBox>(aDlg, "ControlModeComboB")->currentText().toStdString();
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg, QStringLiteral("PlannedPowerRadioB")));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg, QStringLiteral("ResizeBtn")));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.ButtonRow()->OkButton()));
      EXPECT_FALSE(aDlg.isVisible()) << Said();
    }));
  }
  // The simulation dialog's button, then the water the results window shows (m3 a year, missing in %).
  void SimulateWater() {
    ASSERT_NO_FATAL_FAILURE(Through<TSimulationForm>(Form().RunButton(), [&](TSimulationForm& aDlg) {
      WhenShown<TResultForm>([&](TResultForm& aResults) {
        QTRY_VERIFY_WITH_TIMEOUT(Window->Session().HasResults(), 120000);
        Pumped = Named<QLabel>(aResults, "WaterPumped")->text().toDouble();
        Needed = Named<QLabel>(aResults, "WaterNeeds")->text().toDouble();
        Missing = Named<QLabel>(aResults, "MissingWater")->text().toDouble();
        EXPECT_TRUE(Named<QLabel>(aResults, "WaterPumped")->isVisible());
        ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aResults, QStringLiteral("CloseBtn")));
      });
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.SimulationButton()));
      QTRY_VERIFY_WITH_TIMEOUT(!aDlg.isVisible() || Window->Session().HasResults(), 120000);
      if (aDlg.isVisible()) aDlg.reject();
    }));
    ASSERT_TRUE(Window->Session().HasResults()) << Said();
  }
  double Pumped = -1, Needed = -1, Missing = -1;  // as the results window shows them
};

TEST_F(WholeDesignPumping, AWellsDailyWaterPumpedAndMissing) {
  ASSERT_NO_FATAL_FAILURE(OpenDemoSavedAs("Greensboro_Pumping.PRJ", QStringLiteral("Village")));
  ASSERT_NO_FATAL_FAILURE(WellAndDailyWater());
  ASSERT_NO_FATAL_FAILURE(PumpChosen());
  {
    const TSysteme& sys = *Window->Session().Variant()->Systeme;
    EXPECT_EQ(sys.PmpSystLayout, plWell);
    EXPECT_NEAR(sys.StaticDepth, -10, 1e-9);
    EXPECT_EQ(sys.NomFPump, "Generic_WellHelical_1500.PMP");
  }
  ASSERT_NO_FATAL_FAILURE(SimulateWater());

  // 12 m3 a day for 365 days: 4380 m3 needed. What the user drew and what was missing make up the needs; the
  // pre-sized array leaves less than a quarter missing.
  EXPECT_NEAR(Needed, 12 * 365, 1);
  ASSERT_GT(Pumped, 0);
  const double used = RunYearly("W_Used"), miss = RunYearly("W_Miss");
  EXPECT_NEAR(used + miss, Needed, 0.01 * Needed) << used << " + " << miss;
  // The water pumped went to the user or stays in the tank, of 60 m3: the share the window says is missing (of the
  // water pumped) is the user's own within that much.
  EXPECT_NEAR(Pumped, used, 60) << used;
  EXPECT_NEAR(Missing, 100 * miss / Needed, 100 * 60 / Needed + 0.1) << miss;
  EXPECT_LT(Missing, 25);
  // Lifting it gives the hydraulic energy rho g H V: over the 10 m of the well, the tank's 5 m, the drawdown and
  // the pipe, the head lies between 15 and 40 m (1000 x 9.81 x H / 3.6e6 kWh per m3).
  const double head = RunYearly("E_Hydro") / (Pumped * 1000 * 9.81 / 3.6e6);
  EXPECT_GT(head, 15) << RunYearly("E_Hydro") << " kWh for " << Pumped << " m3";
  EXPECT_LT(head, 40) << RunYearly("E_Hydro") << " kWh for " << Pumped << " m3";

  QAction* save = MenuEntry(*Window, UiKey("UiSave"));
  ASSERT_NE(save, nullptr);
  save->trigger();
  EXPECT_FALSE(Window->Session().Modified()) << Said();
  const double cli = CliYearly("WPumped");
  ASSERT_GT(cli, 0) << CliText;
  EXPECT_NEAR(cli, RunYearly("WPumped"), 0.5) << CliText;
  EXPECT_NEAR(cli, Pumped, 1) << CliText;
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
    TStepDone dialogDone;
    WhenShown<TShadingsForm>(
        [&](TShadingsForm& aDlg) {
          TStepDone editorDone;
          WhenShown<TPerspectiveForm>(
              [&](TPerspectiveForm& aEditor) {
                TStepDone fieldDone;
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
          TStepDone tableDone;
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
    TStepDone laidOut;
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
    TStepDone done;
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
  EXPECT_EQ(ElectricalShadingLine(), 0) << "an electrical loss without the module layout";
  const double linearGrid = RunYearly("E_Grid");

  // The module layout made from the scene, its strings attributed, and the shadings counted by it.
  ASSERT_NO_FATAL_FAILURE(LayoutFromTheScene());
  ASSERT_NE(Window->Session().Variant()->ModuleLayout, nullptr);
  EXPECT_EQ(Window->Session().Variant()->ModuleLayout->NModAttributed(0), 252);
  ASSERT_NO_FATAL_FAILURE(UseTheModuleLayout());
  ASSERT_NO_FATAL_FAILURE(Simulate());
  const double electrical = ElectricalShadingLine();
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
  const QString variantFile = QString(Prj).replace(QStringLiteral(".PRJ"), QStringLiteral(".VC0"));
  const std::string firstVc = tarvik_testing::SavedFileText(variantFile.toStdString());
  ASSERT_NE(firstVc.find("NModInWidth"), std::string::npos) << "the rows' modules are not in the file";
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
  // Saved again without an edit: the file is written as it was, the module layout's block too (a field defined by
  // its modules lost them on reading; the layout's state and its tables' flags were written otherwise after the
  // reading derived the inverters' circuits).
  save = MenuEntry(*Window, UiKey("UiSave"));
  ASSERT_NE(save, nullptr);
  save->trigger();
  EXPECT_EQ(tarvik_testing::LinesThatDiffer(firstVc, tarvik_testing::SavedFileText(variantFile.toStdString())), "");
  ASSERT_NO_FATAL_FAILURE(Simulate());
  EXPECT_NEAR(cli, RunYearly("E_Grid"), 0.5) << CliText;
  EXPECT_GT(ElectricalShadingLine(), 0);
  std::fprintf(stderr, "walk: sheds case %lld ms\n", static_cast<long long>(clock.elapsed()));
}

// ---- Case: every dialog of the dashboard closed untouched ----------------------------------------------------
// A new project of each kind, the system dialog left with Cancel, then every button of the dashboard's inputs
// pressed and its window closed with OK as it opened: a window that is only looked at changes nothing, neither the
// state lights, nor the check's message, nor the variant saved. The year then simulates as the command line
// simulates the saved project, and a value typed is read back as it was typed.
class WholeDesignUntouched : public WholeDesignPumping,
                             public ::testing::WithParamInterface<tSystemType> {
 protected:
  // What the dashboard shows of the variant's state: each light's caption and colour, then the check's message.
  std::string DashboardState() {
    QStringList state;
    for (const QLabel* light : Form().Lights()) state << light->text() + QStringLiteral(": ") + light->styleSheet();
    state << Form().CheckLabel()->text();
    return state.join(QLatin1Char('\n')).toStdString();
  }
  // The light of an area (its style), "no light" when the dashboard shows none.
  QString Light(const char* aArea) {
    for (const QLabel* light : Form().Lights())
      if (light->text().endsWith(UiText(aArea))) return light->styleSheet();
    return QStringLiteral("no light");
  }
  static std::string FileText(const QString& aPath) {
    std::ifstream in(aPath.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The window's button that leaves it as it stands: OK (Cancel with aCancel, or when OK waits for a change).
  static QAbstractButton* LeavingButton(QWidget& aWindow, bool aCancel) {
    if (!aCancel)
      for (QAbstractButton* b : aWindow.findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && b->objectName() == QLatin1String("OKBtn")) return b;
    return aWindow.findChild<QAbstractButton*>(QStringLiteral("CancelBtn"));
  }
  // The window aOpener opens, closed untouched.
  void OpenAndLeave(QPushButton* aOpener, const char* aName, bool aCancel = false) {
    TStepDone done;
    WhenShown<QDialog>(
        [&](QDialog& aDlg) {
          if (auto* f = dynamic_cast<TFormAnc*>(&aDlg)) {
            QTRY_VERIFY(f->FormReady());
          }
          QAbstractButton* leave = LeavingButton(aDlg, aCancel);
          ASSERT_NE(leave, nullptr) << aName;
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(leave));
          EXPECT_TRUE(QTest::qWaitFor([&] { return !aDlg.isVisible(); }, 5000)) << aName << " stays open: " << Said();
          if (aDlg.isVisible()) aDlg.reject();
        },
        &done);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aOpener));
    EXPECT_TRUE(done) << aName;
  }
  // The yearly value the system of the kind delivers, by its name in the run's variables.
  static const char* DeliveredVar(tSystemType aKind) {
    switch (aKind) {
      case stDCGrid:
      case stBattery: return "E_User";
      case stPumping: return "WPumped";
      default: return "E_Grid";
    }
  }
};

TEST_P(WholeDesignUntouched, EveryDialogClosedUntouchedLeavesTheVariant) {
  const tSystemType kind = GetParam();
  // A project of its own per kind: the kinds run one after the other share the projects' folder.
  const QString name = QStringLiteral("Untouched%1").arg(static_cast<int>(kind));
  ASSERT_NO_FATAL_FAILURE(NewProject(name, kind));
  const QString variantFile = QDir(Projects).filePath(name + QStringLiteral(".VC0"));
  const std::string written = FileText(variantFile);
  ASSERT_FALSE(written.empty()) << variantFile.toStdString();
  const std::string state = DashboardState();
  ASSERT_FALSE(Window->Session().Modified());

  ASSERT_NO_FATAL_FAILURE(OpenAndLeave(Form().SystemButton(), "system", true));
  EXPECT_EQ(DashboardState(), state) << "system, Cancel";
  EXPECT_FALSE(Window->Session().Modified()) << "system, Cancel";
  const struct {
    QPushButton* Button;
    const char* Name;
  } buttons[] = {{Form().SiteButton(), "site"},
                 {Form().PlaneButton(), "orientation"},
                 {Form().HorizonButton(), "horizon"},
                 {Form().UserNeedsButton(), "user needs"},
                 {Form().DomesticUseButton(), "domestic use"},
                 {Form().WaterUseButton(), "water use"},
                 {Form().ModuleLayoutButton(), "module layout"},
                 {Form().SystemButton(), "system"},
                 {Form().DetailedLossesButton(), "detailed losses"},
                 {Form().NearShadingsButton(), "near shadings"},
                 {Form().GridStorageButton(), "grid storage"},
                 {Form().SystemAddButton(), "additional settings"},
                 {Form().EconomicsButton(), "economics"}};
  for (const auto& b : buttons) {
    if (!b.Button->isEnabled()) continue;
    ASSERT_NO_FATAL_FAILURE(OpenAndLeave(b.Button, b.Name));
    EXPECT_EQ(DashboardState(), state) << b.Name;
    EXPECT_FALSE(Window->Session().Modified()) << b.Name;
  }
  // File, Save writes the variant as it was made.
  QAction* save = MenuEntry(*Window, UiKey("UiSave"));
  ASSERT_NE(save, nullptr);
  save->trigger();
  if (const std::string now = FileText(variantFile); now != written) {
    // The first line that differs, to say what changed.
    std::istringstream a(written), b(now);
    std::string la, lb;
    int line = 1;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++line;
    ADD_FAILURE() << "the variant saved differs from the one the new project wrote, line " << line << ": '" << la
                  << "' became '" << lb << "'";
  }

  // The year the windows simulate is the command line's for the project saved. The run's results are new: closing
  // the results window asks to save them (answered yes). The detailed losses stay as they were, saved with the
  // results from the results window too.
  const char* delivered = DeliveredVar(kind);
  const QString losses = Light("UiAreaLosses");
  if (kind == stPumping) {
    ASSERT_NO_FATAL_FAILURE(SimulateWater());
  } else {
    ASSERT_NO_FATAL_FAILURE(Simulate());
  }
  EXPECT_FALSE(Window->Session().Modified()) << Said();
  EXPECT_EQ(Light("UiAreaLosses"), losses) << "after the run";
  bool saved = false;
  ASSERT_NO_FATAL_FAILURE(Through<TResultForm>(Form().ResultsButton(), [&](TResultForm& aResults) {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aResults, QStringLiteral("SaveBtn")));
    saved = !Window->Session().Modified();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aResults, QStringLiteral("CloseBtn")));
  }));
  EXPECT_TRUE(saved) << Said();
  EXPECT_EQ(Light("UiAreaLosses"), losses) << "after Results, Save";
  const double run = RunYearly(delivered);
  ASSERT_GT(run, 0) << delivered;
  const double cli = CliYearly(delivered);
  EXPECT_NEAR(cli, run, 0.5) << delivered << "\n" << CliText;

  // One value typed, 1.5 % of soiling, read back as typed.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_NO_FATAL_FAILURE(Through<TDetailedLossesForm>(Form().DetailedLossesButton(), [&](TDetailedLossesForm& aDlg) {
      auto* tabs = aDlg.findChild<QTabWidget*>();
      ASSERT_NE(tabs, nullptr);
      ASSERT_NO_FATAL_FAILURE(ClickTab(tabs, tabs->tabText(tabs->indexOf(aDlg.Page(lpSoiling))).remove(QLatin1Char('&'))));
      QLineEdit* soiling = aDlg.Control<QLineEdit>(kLossSoilYearId);
      if (pass == 0) {
        if (auto* box = aDlg.Control<QCheckBox>(kLossSoilYearDefId); box != nullptr && box->isChecked()) {
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(box));
        }
        ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(soiling, QStringLiteral("1.5")));
        ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.ButtonRow()->OkButton()));
      } else {
        EXPECT_EQ(soiling->text().toDouble(), 1.5) << soiling->text().toStdString();
        ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.ButtonRow()->CancelButton()));
      }
    }));
  }
  EXPECT_NEAR(Window->Session().Variant()->GetMainArray()->SoilingLoss, 0.015, 1e-9);
  EXPECT_TRUE(Window->Session().Modified());
}

INSTANTIATE_TEST_SUITE_P(WholeDesignOfEachKind, WholeDesignUntouched, ::testing::Values(stGrid, stDCGrid, stBattery, stPumping),
                         [](const ::testing::TestParamInfo<tSystemType>& aInfo) {
                           return std::string(aInfo.param == stGrid      ? "Grid"
                                              : aInfo.param == stDCGrid  ? "DCGrid"
                                              : aInfo.param == stBattery ? "StandAlone"
                                                                         : "Pumping");
                         });

// ---- Case: every dialog of the dashboard saved and reopened ------------------------------------------------------
// A new project of each kind, one edit made in each dialog of the dashboard that has one for it (a ground drawn in
// the 3D editor among them), File, Save, a run whose results the results window saves; then the program started
// again and the project opened: every dialog shows what it showed, the lights and the check's message are the same,
// the results window shows the run's yearly figures and its graphs, the predefined graphs and its report's pages,
// the editor the ground drawn, the report is the one made after the run, a second save writes the files again, and a
// new run gives the yearly balance of the first, as the command line does on the file.
class WholeDesignRoundTrip : public WholeDesignUntouched {
 protected:
  void SetUp() override {
    // The near shadings' 3D editor with its dialogs, as the program's start-up gives them.
    RegisterShadingEditorViews();
    RegisterFieldDialogs();
    RegisterShadingToolDialogs();
    RegisterObjectDialogs();
    TPerspectiveForm::CameraTransitionMs() = 0;
    WholeDesignUntouched::SetUp();
  }

 public:
  using TValues = std::map<std::string, std::string>;
  // What a window shows: each edit's text, each box's and radio's tick, each list's choice, each label's text, each
  // tree's and table's items, with whether the user can reach it, by the control's name (its class and rank among
  // the unnamed ones else).
  static TValues Values(QWidget& aWindow) {
    TValues out;
    std::map<std::string, int> unnamed;
    for (QWidget* w : aWindow.findChildren<QWidget*>()) {
      QString value;
      if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (qobject_cast<QComboBox*>(e->parentWidget()) != nullptr || qobject_cast<QAbstractSpinBox*>(e->parentWidget()) != nullptr) continue;
        value = e->text();
      } else if (auto* b = qobject_cast<QAbstractButton*>(w); b != nullptr && b->isCheckable()) {
        value = QString::fromLatin1(b->isChecked() ? "[x] " : "[ ] ") + b->text();
      } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        value = c->currentText();
      } else if (auto* sp = qobject_cast<QAbstractSpinBox*>(w)) {
        value = sp->text();
      } else if (auto* l = qobject_cast<QLabel*>(w)) {
        value = l->text();
      } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        value = t->toPlainText();
      } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
          value += QStringLiteral("\n  ");
          for (int col = 0; col < tree->columnCount(); ++col) value += (*it)->text(col) + QLatin1Char('|');
          if ((*it)->flags() & Qt::ItemIsUserCheckable) value += (*it)->checkState(0) == Qt::Checked ? QStringLiteral("[x]") : QStringLiteral("[ ]");
        }
      } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
        for (int r = 0; r < table->rowCount(); ++r) {
          value += QStringLiteral("\n  ");
          for (int col = 0; col < table->columnCount(); ++col)
            value += (table->item(r, col) != nullptr ? table->item(r, col)->text() : QString()) + QLatin1Char('|');
        }
      } else {
        continue;
      }
      std::string key = w->objectName().toStdString();
      if (key.empty() || key.rfind("qt_", 0) == 0) {
        const std::string cls = w->metaObject()->className();
        key = cls + "#" + std::to_string(unnamed[cls]++);
      }
      out[key] = value.toStdString() + (w->isEnabled() ? "" : " (off)");
    }
    return out;
  }
  // The controls whose values differ, each with both, but for these, named with why:
  // - the water needs' seasons and months (edtSummerFlowR.., edtJanuaryNeeds.., the head's the same) and the months'
  //   means (lblAverageNeeds_V, lblAverageHead_V) under a yearly modulation: the file keeps the values of the
  //   modulation chosen only; choosing another fills its values from the year again;
  // - a figure of the stored results (the economics' water or energy used, the P50 and P90 energies): read back to
  //   the precision the file keeps it with (see YearlyDifferences); the run's random outages may put it on a
  //   rounding edge, one unit of its last digit away.
  static bool Justified(const std::string& aKey, const std::string& aBefore, const std::string& aAfter) {
    if (aKey == "lblAverageNeeds_V" || aKey == "lblAverageHead_V") return true;
    for (const char* period : {"Summer", "Autumn", "Winter", "Spring"})
      for (const char* part : {"FlowR", "Head"})
        if (aKey == std::string("edt") + period + part) return true;
    for (const char* month : {"January", "February", "March", "April", "May", "June", "July", "August", "September",
                              "October", "November", "December"})
      for (const char* part : {"Needs", "Head"})
        if (aKey == std::string("edt") + month + part) return true;
    if (aKey == "P50ResultsLabel") return ReportDifferences(aBefore, aAfter).empty();
    if (aKey == "WaterUsedVLabel" || aKey == "UsedEnergyVLabel") {
      const double a = QString::fromStdString(aBefore).toDouble(), b = QString::fromStdString(aAfter).toDouble();
      return std::fabs(a - b) <= 5e-4 * std::fabs(a);
    }
    return false;
  }
  static std::string Differences(const TValues& aBefore, const TValues& aAfter) {
    std::string out;
    for (const auto& [key, value] : aBefore) {
      const auto it = aAfter.find(key);
      const std::string after = it == aAfter.end() ? "<none>" : it->second;
      if (after != value && !Justified(key, value, after)) out += "  " + key + ": '" + value + "' became '" + after + "'\n";
    }
    for (const auto& [key, value] : aAfter)
      if (aBefore.count(key) == 0) out += "  " + key + ": <none> became '" + value + "'\n";
    return out;
  }
  // The window aOpener opens, its values read, left by Cancel.
  TValues Look(QPushButton* aOpener, const char* aName) {
    TValues values;
    TStepDone done;
    WhenShown<QDialog>(
        [&](QDialog& aDlg) {
          values = Values(aDlg);
          QAbstractButton* leave = LeavingButton(aDlg, true);
          if (leave != nullptr && leave->isVisible()) tarvik_testing::Press(leave);
          else aDlg.reject();
          EXPECT_TRUE(QTest::qWaitFor([&] { return !aDlg.isVisible(); }, 5000)) << aName << " stays open: " << Said();
          if (aDlg.isVisible()) aDlg.reject();
        },
        &done);
    tarvik_testing::Press(aOpener);
    EXPECT_TRUE(done) << aName;
    return values;
  }
  // The page a control lies on shown, as the user clicks its tab (each tab on the way down to it).
  static void Reveal(QWidget* aControl) {
    std::vector<std::pair<QTabWidget*, QWidget*>> tabs;
    for (QWidget* w = aControl; w != nullptr && w->parentWidget() != nullptr; w = w->parentWidget())
      if (auto* t = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()); t != nullptr && t->indexOf(w) >= 0)
        tabs.emplace_back(t, w);
    for (auto it = tabs.rbegin(); it != tabs.rend(); ++it) {
      const int index = it->first->indexOf(it->second);
      if (it->first->currentIndex() != index)
        QTest::mouseClick(it->first->tabBar(), Qt::LeftButton, {}, it->first->tabBar()->tabRect(index).center());
    }
  }
  // The edit of that name typed over, on its page.
  static void TypeIn(QWidget& aDlg, const char* aName, const char* aText) {
    auto* e = aDlg.findChild<QLineEdit*>(QLatin1String(aName));
    ASSERT_NE(e, nullptr) << aName;
    Reveal(e);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(e, QLatin1String(aText)));
  }
  // The box or radio of that name clicked on its page until it shows aTicked.
  static void Tick(QWidget& aDlg, const char* aName, bool aTicked) {
    auto* b = aDlg.findChild<QAbstractButton*>(QLatin1String(aName));
    ASSERT_NE(b, nullptr) << aName;
    Reveal(b);
    // The space bar on the box, as a box without a caption of its own beside its edit takes no click on a text.
    if (b->isChecked() != aTicked) {
      ASSERT_TRUE(b->isVisible() && b->isEnabled()) << aName;
      b->setFocus();
      QTest::keyClick(b, Qt::Key_Space);
    }
    ASSERT_EQ(b->isChecked(), aTicked) << aName;
  }
  // The dialogs of the dashboard, by their buttons.
  struct TDialogButton {
    const char* Name;
    QPushButton* (TProjectForm::*Button)() const;
  };
  static constexpr TDialogButton kDialogs[] = {
      {"site", &TProjectForm::SiteButton},
      {"orientation", &TProjectForm::PlaneButton},
      {"horizon", &TProjectForm::HorizonButton},
      {"user needs", &TProjectForm::UserNeedsButton},
      {"domestic use", &TProjectForm::DomesticUseButton},
      {"water use", &TProjectForm::WaterUseButton},
      {"module layout", &TProjectForm::ModuleLayoutButton},
      {"system", &TProjectForm::SystemButton},
      {"detailed losses", &TProjectForm::DetailedLossesButton},
      {"near shadings", &TProjectForm::NearShadingsButton},
      {"grid storage", &TProjectForm::GridStorageButton},
      {"additional settings", &TProjectForm::SystemAddButton},
      {"economics", &TProjectForm::EconomicsButton},
      {"report", &TProjectForm::ReportButton}};
  // Each enabled dialog's values.
  std::map<std::string, TValues> AllValues() {
    std::map<std::string, TValues> out;
    for (const TDialogButton& d : kDialogs) {
      QPushButton* b = (Form().*d.Button)();
      if (b->isEnabled()) out[d.Name] = Look(b, d.Name);
    }
    return out;
  }
  // One edit of the table made in its dialog, then the dialog left by its OK (or Save) button.
  struct TEdit {
    const char* Dialog;
    std::vector<tSystemType> Kinds;
    const char* What;
    std::function<void(QDialog&)> Make;
  };
  void MakeEdit(const TEdit& aEdit) {
    SCOPED_TRACE(std::string(aEdit.Dialog) + ": " + aEdit.What);
    QPushButton* opener = nullptr;
    for (const TDialogButton& d : kDialogs)
      if (std::string_view(d.Name) == aEdit.Dialog) opener = (Form().*d.Button)();
    ASSERT_NE(opener, nullptr);
    ASSERT_TRUE(opener->isEnabled()) << aEdit.Dialog;
    TStepDone done;
    WhenShown<QDialog>(
        [&](QDialog& aDlg) {
          ASSERT_NO_FATAL_FAILURE(aEdit.Make(aDlg));
          if (aDlg.isVisible()) {
            QAbstractButton* ok = LeavingButton(aDlg, false);
            ASSERT_TRUE(ok != nullptr && ok->objectName() == QLatin1String("OKBtn")) << "no OK: " << Said();
            ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(ok));
          }
          EXPECT_TRUE(QTest::qWaitFor([&] { return !aDlg.isVisible(); }, 5000)) << "stays open: " << Said();
          if (aDlg.isVisible()) aDlg.reject();
        },
        &done);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(opener));
    ASSERT_TRUE(done);
  }
  // The run through the windows, its results saved from the results window; the yearly figures it shows.
  std::vector<TYearlyValue> RunAndSave(tSystemType aKind) {
    if (aKind == stPumping) SimulateWater();
    else Simulate();
    EXPECT_TRUE(Window->Session().HasResults()) << Said();
    Through<TResultForm>(Form().ResultsButton(), [&](TResultForm& aResults) {
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aResults, QStringLiteral("SaveBtn")));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aResults, QStringLiteral("CloseBtn")));
    });
    EXPECT_FALSE(Window->Session().Modified()) << Said();
    return Window->Session().Yearly();
  }
  // The report options' dialog, aEdit made in it (if any), OK: the report shown in the preview is written as a PDF
  // file and the preview closed. The text of its pages.
  std::string Report(const QString& aPdf, const std::function<void(QDialog&)>& aEdit) {
    TStepDone reported;
    WhenShown<TReportOptionsForm>(
        [&](TReportOptionsForm& aDlg) {
          if (aEdit) {
            ASSERT_NO_FATAL_FAILURE(aEdit(aDlg));
          }
          WhenShown<TReportPreviewForm>([&](TReportPreviewForm& aPreview) {
            TStepDone named;
            AnswerFileDialog(aPdf, &named);
            ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aPreview.SaveAsButton()));
            EXPECT_TRUE(named);
            ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aPreview, QStringLiteral("PreviewCloseBtn")));
            QTRY_VERIFY(!aPreview.isVisible());
          });
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg.ButtonRow()->OkButton()));
        },
        &reported);
    tarvik_testing::Press(Form().ReportButton());
    EXPECT_TRUE(reported);
    return PdfText(aPdf);
  }
  // What the results window shows of the run beyond its figures: each graph pane's chooser (its graphs, the one
  // chosen) and whether the pane holds a picture, the two lists of "Predefined graphs", and the bookmarks of the
  // report it prints.
  std::string ResultsWindowState() {
    QStringList state;
    Through<TResultForm>(Form().ResultsButton(), [&](TResultForm& aResults) {
      // A window opened without a run draws its graphs once it has its size, a quarter of a second after.
      (void)QTest::qWaitFor([&] {
        for (int i = 0; i < 4; ++i)
          if (aResults.Draws(i) == 0) return false;
        return true;
      }, 3000);
      for (int i = 0; i < 4; ++i) {
        QStringList items;
        for (int k = 0; k < aResults.GraphCombo(i)->count(); ++k) items << aResults.GraphCombo(i)->itemText(k);
        state << QStringLiteral("pane %1: '%2' of [%3], %4")
                     .arg(i + 1)
                     .arg(aResults.GraphCombo(i)->currentText(), items.join(QLatin1Char('|')),
                          aResults.Picture(i).isNull() ? QStringLiteral("blank") : QStringLiteral("drawn"));
      }
      ASSERT_NO_FATAL_FAILURE(Through<TResultPlotForm>(Named<QPushButton>(aResults, "ResultGraphBtn"), [&](TResultPlotForm& aPlots) {
        for (QListWidget* list : {aPlots.GraphList(), aPlots.ReportList()}) {
          QStringList items;
          for (int k = 0; k < list->count(); ++k) items << list->item(k)->text();
          state << list->objectName() + QStringLiteral(": ") + items.join(QLatin1Char('|'));
        }
        ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aPlots, QStringLiteral("CloseBtn")));
      }));
      ASSERT_NO_FATAL_FAILURE(Through<TReportPreviewForm>(Named<QPushButton>(aResults, "ReportBtn"), [&](TReportPreviewForm& aPreview) {
        QTRY_VERIFY(aPreview.PageCount() > 0);
        auto* marks = aPreview.findChild<QListWidget*>();
        ASSERT_NE(marks, nullptr);
        QStringList items;
        for (int k = 0; k < marks->count(); ++k) items << marks->item(k)->text();
        state << QStringLiteral("report of %1 pages: ").arg(aPreview.PageCount()) + items.join(QLatin1Char('|'));
        ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aPreview, QStringLiteral("PreviewCloseBtn")));
      }));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aResults, QStringLiteral("CloseBtn")));
    });
    return state.join(QLatin1Char('\n')).toStdString();
  }
  // Each light of the dashboard, caption and colour (without the check's message, which a run's results add to).
  std::string LightsState() {
    QStringList state;
    for (const QLabel* light : Form().Lights()) state << light->text() + QStringLiteral(": ") + light->styleSheet();
    return state.join(QLatin1Char('\n')).toStdString();
  }
  // The pixel of the editor's view where a point of the scene shows.
  static QPoint ViewPixel(TPerspectiveForm& aEditor, TVector3f aAt) {
    const TViewCamera& c = aEditor.View().View().Camera;
    const TVector3f p = c.WorldToScreen(aAt);
    return QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(c.Height - p.y)));
  }
  static void ClickInView(TPerspectiveForm& aEditor, TVector3f aAt, Qt::MouseButton aButton = Qt::LeftButton) {
    const QPoint p = ViewPixel(aEditor, aAt);
    QMouseEvent move(QEvent::MouseMove, QPointF(p), aEditor.View().mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&aEditor.View(), &move);
    QTest::mouseClick(&aEditor.View(), aButton, {}, p);
  }
  // The 3D editor's ground occupation panel opened by its header, seen from above.
  static void OpenGroundPanel(TPerspectiveForm& aEditor) {
    aEditor.Action("TopViewAction")->trigger();
    QCoreApplication::processEvents();
    aEditor.RightPanel()->setCurrentIndex(1);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aEditor.ToolPanel(QStringLiteral("GCRCP"))->Header()));
    ASSERT_TRUE(aEditor.Action("EditGCRAction")->isChecked());
  }
  // The ground occupation panel's tool bar button of an action pressed.
  static void PressGroundBar(TPerspectiveForm& aEditor, const char* aAction) {
    auto* bar = aEditor.findChild<QToolBar*>(QStringLiteral("GCRToolbar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NO_FATAL_FAILURE(
        tarvik_testing::Press(qobject_cast<QAbstractButton*>(bar->widgetForAction(aEditor.Action(aAction)))));
  }
  // The ground area and ratio the ground occupation panel of the 3D editor shows, the editor left by Cancel (a
  // question there is said) and the near shadings dialog too.
  std::string GroundShown() {
    std::string shown;
    TStepDone done;
    WhenShown<TShadingsForm>(
        [&](TShadingsForm& aDlg) {
          const int boxes = Boxes.size(), asked = Hook.Count();
          ASSERT_NO_FATAL_FAILURE(Through<TPerspectiveForm>(Named<QPushButton>(aDlg, "PerspectiveButton"), [&](TPerspectiveForm& aEditor) {
            ASSERT_NO_FATAL_FAILURE(OpenGroundPanel(aEditor));
            shown = Named<QLabel>(aEditor, "GCRGroundAreaVLabel")->text().toStdString() + ", GCR " +
                    Named<QLabel>(aEditor, "GCRCalcVLabel")->text().toStdString();
            ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aEditor, QStringLiteral("CancelBtn")));
            QTRY_VERIFY(!aEditor.isVisible());
          }));
          if (Boxes.size() > boxes) shown += "; asked: " + Boxes.mid(boxes).join(QLatin1Char('|')).toStdString();
          for (int i = asked; i < Hook.Count(); ++i) shown += "; asked: " + Hook.Messages()[static_cast<size_t>(i)].Text.toStdString();
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg, QStringLiteral("CancelBtn")));
        },
        &done);
    tarvik_testing::Press(Form().NearShadingsButton());
    EXPECT_TRUE(done);
    return shown;
  }
  // The text of a PDF file's pages, through the PDF tools.
  static std::string PdfText(const QString& aPdf) {
    const QString txt = aPdf + QStringLiteral(".txt");
    const std::string command = "pdftotext -layout '" + aPdf.toStdString() + "' '" + txt.toStdString() + "'";
    if (std::system(command.c_str()) != 0) return {};
    return tarvik_testing::SavedFileText(txt.toStdString());
  }
  // The yearly figures of the stored results against the run's: the file keeps the monthly values with five
  // significant digits and the hourly ones as codes of 1/WRFactor (E_PmpOp: 0.0036 kWh), so that a sum read back
  // agrees with the run's to 0.05 %.
  static std::string YearlyDifferences(const std::vector<TYearlyValue>& aRun, const std::vector<TYearlyValue>& aBack) {
    if (YearlyText(aRun) == YearlyText(aBack)) return {};
    if (aRun.size() != aBack.size()) return "run:\n" + YearlyText(aRun) + "read back:\n" + YearlyText(aBack);
    std::string out;
    for (size_t i = 0; i < aRun.size(); ++i) {
      const double a = QString::fromStdString(aRun[i].Value).toDouble(), b = QString::fromStdString(aBack[i].Value).toDouble();
      if (aRun[i].Name != aBack[i].Name || aRun[i].Unit != aBack[i].Unit || std::fabs(a - b) > std::max(5e-4 * std::fabs(a), 0.0101))
        out += aRun[i].Name + " " + aRun[i].Value + " read back as " + aBack[i].Name + " " + aBack[i].Value + "\n";
    }
    return out;
  }
  // The lines of two reports that differ, but for a figure printed one unit of its last digit away: a figure
  // derived from the stored results (a loss share at a rounding edge, -1.25 % of module quality) may round the
  // other way once read back (see YearlyDifferences). The columns of a line may move with the width of a figure.
  static std::string ReportDifferences(const std::string& aRun, const std::string& aBack) {
    static const QRegularExpression number(QStringLiteral("[-+]?[0-9]+(?:[.,][0-9]+)?"));
    const auto lines = [](const std::string& aText) {
      return QString::fromStdString(aText).split(QLatin1Char('\n'));
    };
    const QStringList a = lines(aRun), b = lines(aBack);
    if (a.size() != b.size()) return tarvik_testing::LinesThatDiffer(aRun, aBack);
    std::string out;
    for (qsizetype i = 0; i < a.size(); ++i) {
      if (a[i] == b[i]) continue;
      const QString la = a[i].simplified(), lb = b[i].simplified();
      QString skeletonA = la, skeletonB = lb;
      skeletonA.replace(number, QStringLiteral("#"));
      skeletonB.replace(number, QStringLiteral("#"));
      bool near = skeletonA == skeletonB;
      auto ia = number.globalMatch(la), ib = number.globalMatch(lb);
      while (near && ia.hasNext() && ib.hasNext()) {
        const QString x = ia.next().captured(), y = ib.next().captured();
        const qsizetype dot = x.indexOf(QRegularExpression(QStringLiteral("[.,]")));
        const double unit = std::pow(10.0, dot < 0 ? 0 : -static_cast<double>(x.size() - dot - 1));
        QString xd = x, yd = y;
        near = std::fabs(xd.replace(QLatin1Char(','), QLatin1Char('.')).toDouble() -
                         yd.replace(QLatin1Char(','), QLatin1Char('.')).toDouble()) <= 1.001 * unit;
      }
      if (!near) out += std::to_string(i + 1) + ": " + a[i].toStdString() + " -> " + b[i].toStdString() + "\n";
    }
    return out;
  }
  static std::string YearlyText(const std::vector<TYearlyValue>& aYearly) {
    std::string out;
    for (const TYearlyValue& y : aYearly) out += y.Name + " " + y.Value + " " + y.Unit + "\n";
    return out;
  }
};

// The edits, each as a user makes it in its dialog (the horizon's by ThreePointHorizon, the report's with the report
// made after the run). The module layout and the near shadings of a new project have no scene: their dialogs are
// only looked at (a laid-out scene saved and reopened is the sheds case's); their values are compared all the same.
const std::vector<WholeDesignRoundTrip::TEdit>& RoundTripEdits() {
  using R = WholeDesignRoundTrip;
  static const std::vector<R::TEdit> edits = {
      {"site", {stGrid, stDCGrid, stBattery, stPumping}, "altitude 300 m, saved",
       [](QDialog& aDlg) {
         ASSERT_NO_FATAL_FAILURE(R::TypeIn(aDlg, "AltEdit", "300"));
         auto* f = dynamic_cast<TGeoSiteForm*>(&aDlg);
         ASSERT_NE(f, nullptr);
         ASSERT_NO_FATAL_FAILURE(SaveSiteKeepingItsName(*f));
       }},
      {"orientation", {stGrid, stDCGrid, stBattery, stPumping}, "tilt 25, azimuth 10",
       [](QDialog& aDlg) {
         auto& f = dynamic_cast<TOrientationForm&>(aDlg);
         ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.Control<QLineEdit>(kOrTiltId), QStringLiteral("25")));
         ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.Control<QLineEdit>(kOrAzimId), QStringLiteral("10")));
       }},
      {"user needs", {stDCGrid}, "a constant 0.8 kW",
       [](QDialog& aDlg) {
         ASSERT_NO_FATAL_FAILURE(R::Tick(aDlg, "ConstantRadioB", true));
         ASSERT_NO_FATAL_FAILURE(R::TypeIn(aDlg, "FixedLoadEdit", "0.8"));
       }},
      {"domestic use", {stBattery}, "6 lamps",
       [](QDialog& aDlg) {
         auto& f = dynamic_cast<TDomesticUseForm&>(aDlg);
         ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.CountEdit(1), QStringLiteral("6")));
       }},
      {"water use", {stPumping}, "12 m3 a day all year",
       [](QDialog& aDlg) {
         auto& f = dynamic_cast<TWaterUseForm&>(aDlg);
         ASSERT_NO_FATAL_FAILURE(ClickTab(f.Pages(), f.Pages()->tabText(f.Pages()->indexOf(f.NeedsPage())).remove('&')));
         ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f.FlowModulButton(1)));
         ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.Edit(kWuFlowYearId), QStringLiteral("12")));
       }},
      {"system", {stGrid, stDCGrid}, "14 modules in series",
       [](QDialog& aDlg) {
         ASSERT_NO_FATAL_FAILURE(R::TypeIn(aDlg, "NModSerieEdit", "14"));
       }},
      {"system", {stBattery}, "2 battery strings",
       [](QDialog& aDlg) {
         ASSERT_NO_FATAL_FAILURE(R::TypeIn(aDlg, "NBattParallEdit", "2"));
       }},
      {"system", {stBattery}, "the universal controller, its SOC thresholds 0.30 discharge-off and 0.35 back-up on",
       [](QDialog& aDlg) {
         ASSERT_NO_FATAL_FAILURE(R::Tick(aDlg, "DefaultRegCheckB", true));
         TStepDone thresholds;
         WhenShown<TSAControllerForm>(
             [](TSAControllerForm& aCtl) {
               ASSERT_NO_FATAL_FAILURE(R::Tick(aCtl, "ThreshSpecSOCRadioB", true));
               ASSERT_NO_FATAL_FAILURE(R::TypeIn(aCtl, "SOCDechDeclEdit", "0.30"));
               ASSERT_NO_FATAL_FAILURE(R::TypeIn(aCtl, "SOCBkUpEnclEdit", "0.35"));
               ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aCtl, QStringLiteral("OKBtn")));
             },
             &thresholds);
         ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg, QStringLiteral("ControllerBtn")));
         ASSERT_TRUE(thresholds);
       }},
      {"system", {stPumping}, "2 module strings",
       [](QDialog& aDlg) { ASSERT_NO_FATAL_FAILURE(R::TypeIn(aDlg, "NModParallEdit", "2")); }},
      {"detailed losses", {stGrid, stDCGrid, stBattery, stPumping}, "1.5 % of soiling",
       [](QDialog& aDlg) {
         auto& f = dynamic_cast<TDetailedLossesForm&>(aDlg);
         ASSERT_NO_FATAL_FAILURE(R::Reveal(f.Control<QLineEdit>(kLossSoilYearId)));
         if (auto* box = f.Control<QCheckBox>(kLossSoilYearDefId); box != nullptr && box->isChecked()) {
           ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(box));
         }
         ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.Control<QLineEdit>(kLossSoilYearId), QStringLiteral("1.5")));
       }},
      {"grid storage", {stGrid}, "self-consumption on the demo battery, charging at 2.5 kW",
       [](QDialog& aDlg) {
         auto& f = dynamic_cast<TGridStorageForm&>(aDlg);
         ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.StrategyCombo(), 1));
         const int lfp = f.BatteryCombo()->findText(QStringLiteral("LFP"), Qt::MatchContains);
         ASSERT_GE(lfp, 0);
         ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(f.BatteryCombo(), lfp));
         ASSERT_NO_FATAL_FAILURE(R::TypeIn(aDlg, "SC_MaxChargingPowerEdit", "2.5"));
         // The user's needs from the storage's own button: a constant 0.8 kW.
         TStepDone needs;
         WhenShown<TUserNeedsForm>(
             [](TUserNeedsForm& aNeeds) {
               ASSERT_NO_FATAL_FAILURE(R::Tick(aNeeds, "ConstantRadioB", true));
               ASSERT_NO_FATAL_FAILURE(R::TypeIn(aNeeds, "FixedLoadEdit", "0.8"));
               ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aNeeds, QStringLiteral("OKBtn")));
             },
             &needs);
         ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg, QStringLiteral("SelfConsumptionBtn")));
         ASSERT_TRUE(needs);
       }},
      {"detailed losses", {stGrid}, "ageing on, year 5 at 0.60 %/year",
       [](QDialog& aDlg) {
         auto& f = dynamic_cast<TDetailedLossesForm&>(aDlg);
         auto* used = f.Control<QCheckBox>(kLossAgeingUsedId);
         ASSERT_NE(used, nullptr);
         R::Reveal(used);
         if (!used->isChecked()) {
           ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(used));
         }
         ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.Control<QLineEdit>(kLossAgeingYearId), QStringLiteral("5")));
         ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.Control<QLineEdit>(kLossAgeingDegradId), QStringLiteral("0.6")));
       }},
      {"detailed losses", {stGrid}, "unavailability 2 % in 3 periods",
       [](QDialog& aDlg) {
         auto& f = dynamic_cast<TDetailedLossesForm&>(aDlg);
         ASSERT_NO_FATAL_FAILURE(R::Reveal(f.Control<QLineEdit>(kLossUnavFracId)));
         ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.Control<QLineEdit>(kLossUnavFracId), QStringLiteral("2")));
         ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(f.Control<QLineEdit>(kLossUnavNbId), QStringLiteral("3")));
       }},
      {"near shadings", {stGrid}, "a sheds field in the plane's orientation, the ground it occupies drawn a metre around it",
       [](QDialog& aDlg) {
         TStepDone edited;
         WhenShown<TPerspectiveForm>(
             [](TPerspectiveForm& aEditor) {
               TStepDone field;
               WhenShown<TShedFieldForm>(
                   [](TShedFieldForm& aField) {
                     ASSERT_NO_FATAL_FAILURE(R::TypeIn(aField, "TiltEdit", "25"));
                     ASSERT_NO_FATAL_FAILURE(R::TypeIn(aField, "AzimutEdit", "10"));
                     ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aField, QStringLiteral("OKBtn")));
                   },
                   &field);
               aEditor.Action("CreateShedFieldAction")->trigger();
               ASSERT_TRUE(field);
               ASSERT_NO_FATAL_FAILURE(R::OpenGroundPanel(aEditor));
               const TAABB box = aEditor.WorkingScene()->ObjectsList.ShdObject(1)->GetAABBAbsolute();
               const float x0 = box.Min.x - 1, x1 = box.Max.x + 1, y0 = box.Min.y - 1, y1 = box.Max.y + 1;
               ASSERT_NO_FATAL_FAILURE(R::PressGroundBar(aEditor, "GCRDrawPolyAction"));
               // Its four corners clicked, a right click ends it.
               for (const TVector3f& p : {TVector3f{x0, y0, 0}, TVector3f{x1, y0, 0}, TVector3f{x1, y1, 0}, TVector3f{x0, y1, 0}})
                 R::ClickInView(aEditor, p);
               R::ClickInView(aEditor, {x0, y0, 0}, Qt::RightButton);
               ASSERT_TRUE(aEditor.WorkingScene()->GroundPoly.size() >= 1);
               EXPECT_NEAR(std::fabs(PolygonAreaXY(aEditor.WorkingScene()->GroundPoly.back())), (x1 - x0) * (y1 - y0),
                           0.02 * (x1 - x0) * (y1 - y0));
               ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aEditor, QStringLiteral("OKBtn")));
             },
             &edited);
         ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aDlg, QStringLiteral("PerspectiveButton")));
         ASSERT_TRUE(edited);
       }},
      {"additional settings", {stGrid, stDCGrid, stBattery, stPumping}, "other variabilities 1.5 %",
       [](QDialog& aDlg) { ASSERT_NO_FATAL_FAILURE(R::TypeIn(aDlg, "OtherVariabilitiesEdit", "1.5")); }},
      {"economics", {stGrid, stDCGrid, stBattery, stPumping}, "a project life of 25 years",
       [](QDialog& aDlg) { ASSERT_NO_FATAL_FAILURE(R::TypeIn(aDlg, "ProjectLifeEdit", "25")); }},
  };
  return edits;
}

TEST_P(WholeDesignRoundTrip, EveryDialogsEditSavedComesBackAsItWasLeft) {
  const tSystemType kind = GetParam();
  ASSERT_NO_FATAL_FAILURE(NewProject(QStringLiteral("RoundTrip"), kind));

  for (const TEdit& e : RoundTripEdits())
    if (std::find(e.Kinds.begin(), e.Kinds.end(), kind) != e.Kinds.end()) {
      ASSERT_NO_FATAL_FAILURE(MakeEdit(e));
    }
  ASSERT_NO_FATAL_FAILURE(ThreePointHorizon());
  QAction* save = MenuEntry(*Window, UiKey("UiSave"));
  ASSERT_NE(save, nullptr);
  save->trigger();
  ASSERT_FALSE(Window->Session().Modified()) << Said();
  const std::vector<TYearlyValue> run = RunAndSave(kind);
  ASSERT_FALSE(run.empty());
  // The report right after the run, the variant's notes included (an edit of the report's options), then saved.
  const QString reports = tarvik_testing::UiTestFolder(QStringLiteral("reports"));
  const std::string report = Report(QDir(reports).filePath(QStringLiteral("run.pdf")), [](QDialog& aDlg) {
    ASSERT_NO_FATAL_FAILURE(Tick(aDlg, "notesCheck", true));
  });
  ASSERT_FALSE(report.empty());
  save = MenuEntry(*Window, UiKey("UiSave"));
  save->trigger();
  ASSERT_FALSE(Window->Session().Modified()) << Said();
  const std::string state = DashboardState();
  // The degradation the grid's modules take (the edit of the detailed losses) lights the ageing.
  if (kind == stGrid) {
    EXPECT_TRUE(Light("UiAreaAgeingRes").contains(QStringLiteral("#30a030"))) << Light("UiAreaAgeingRes").toStdString();
  }
  const std::string results = ResultsWindowState();
  const std::string ground = kind == stGrid ? GroundShown() : std::string();
  EXPECT_EQ(ground.find("asked"), std::string::npos) << ground;
  const std::map<std::string, TValues> values = AllValues();
  EXPECT_FALSE(Window->Session().Modified()) << "the dialogs looked at";
  const QString variantFile = QDir(Projects).filePath(QStringLiteral("RoundTrip.VC0"));
  const std::string firstPrj = FileText(Prj), firstVc = FileText(variantFile);

  // The program quit and started again, the project opened from File, Recent projects.
  Window->close();
  Window.reset();
  ASSERT_NO_FATAL_FAILURE(Start());
  QAction* recent = nullptr;
  for (QAction* a : Window->RecentMenu()->actions())
    if (a->text().contains(QStringLiteral("RoundTrip"))) recent = a;
  ASSERT_NE(recent, nullptr) << "the project is not among the recent ones";
  recent->trigger();
  ASSERT_NE(Window->Session().Variant(), nullptr) << Said();
  EXPECT_EQ(DashboardState(), state);
  ASSERT_TRUE(Window->Session().HasResults()) << Said();
  EXPECT_TRUE(Form().ResultsButton()->isEnabled());
  EXPECT_EQ(YearlyDifferences(run, Window->Session().Yearly()), "");
  EXPECT_EQ(ResultsWindowState(), results);
  if (kind == stGrid) {
    EXPECT_EQ(GroundShown(), ground);
  }
  const std::string stored = Window->Session().YearlyValue(DeliveredVar(kind));
  const std::map<std::string, TValues> back = AllValues();
  for (const auto& [dialog, shown] : values) {
    const auto it = back.find(dialog);
    ASSERT_NE(it, back.end()) << dialog << " is not offered after reopening";
    EXPECT_EQ(Differences(shown, it->second), "") << dialog;
  }
  EXPECT_FALSE(Window->Session().Modified()) << "the dialogs looked at after reopening";

  // Saved again without an edit: the files are written as they were.
  save = MenuEntry(*Window, UiKey("UiSave"));
  ASSERT_NE(save, nullptr);
  save->trigger();
  EXPECT_EQ(tarvik_testing::LinesThatDiffer(firstPrj, FileText(Prj)), "");
  EXPECT_EQ(tarvik_testing::LinesThatDiffer(firstVc, FileText(variantFile)), "");

  // The report made now is the one made right after the run, to the last figure: the stored results give the
  // run's own shares of the loss diagram, one at a rounding edge too.
  EXPECT_EQ(tarvik_testing::LinesThatDiffer(report, Report(QDir(reports).filePath(QStringLiteral("reopened.pdf")), {})), "");

  // Simulated again, the year is the first run's, and the command line's on the file.
  const std::vector<TYearlyValue> again = RunAndSave(kind);
  EXPECT_EQ(YearlyText(again), YearlyText(run));
  const char* delivered = DeliveredVar(kind);
  // Both print two decimals: the same year to the last of them.
  const double cli = CliYearly(delivered);
  EXPECT_NEAR(cli, RunYearly(delivered), 0.0101) << delivered << "\n" << CliText;
  std::fprintf(stderr, "round trip: %s: run %.2f, read back %s, run again %.2f, command line %.2f\n", delivered,
               QString::fromStdString([&] {
                 for (const TYearlyValue& y : run)
                   if (y.Name == delivered) return y.Value;
                 return std::string();
               }()).toDouble(), stored.c_str(), RunYearly(delivered), cli);
}

// The grid project with a storage as a user makes it: self-consumption on the demo's battery with the storage's
// own needs, seventeen modules in series where the template had fifteen (the inverter then slightly undersized, a
// finding the run lists with its message), no loss edited. Its lights stay through the run and the reopening, the
// results window and the report come back as they were left, and a second save writes the files again, the run's
// list of findings with them.
TEST_F(WholeDesignRoundTrip, AGridStorageProjectComesBackAsItWasLeft) {
  ASSERT_NO_FATAL_FAILURE(NewProject(QStringLiteral("GridStorage"), stGrid));
  for (const TEdit& e : RoundTripEdits())
    if (std::string_view(e.Dialog) == "grid storage") {
      ASSERT_NO_FATAL_FAILURE(MakeEdit(e));
    }
  ASSERT_NO_FATAL_FAILURE(MakeEdit({"system", {stGrid}, "17 modules in series", [](QDialog& aDlg) {
                                      ASSERT_NO_FATAL_FAILURE(TypeIn(aDlg, "NModSerieEdit", "17"));
                                    }}));
  QAction* save = MenuEntry(*Window, UiKey("UiSave"));
  ASSERT_NE(save, nullptr);
  save->trigger();
  const std::string lights = LightsState();
  ASSERT_FALSE(RunAndSave(stGrid).empty());
  EXPECT_EQ(LightsState(), lights) << "after the run";
  const QString reports = tarvik_testing::UiTestFolder(QStringLiteral("reports"));
  const std::string report = Report(QDir(reports).filePath(QStringLiteral("storage.pdf")), {});
  save->trigger();
  ASSERT_FALSE(Window->Session().Modified()) << Said();
  const std::string state = DashboardState(), results = ResultsWindowState();
  const QString variantFile = QDir(Projects).filePath(QStringLiteral("GridStorage.VC0"));
  const std::string firstPrj = FileText(Prj), firstVc = FileText(variantFile);
  EXPECT_NE(firstVc.find("Err_1="), std::string::npos) << "the run found nothing to say";

  Window->close();
  Window.reset();
  ASSERT_NO_FATAL_FAILURE(Start());
  QAction* recent = nullptr;
  for (QAction* a : Window->RecentMenu()->actions())
    if (a->text().contains(QStringLiteral("GridStorage"))) recent = a;
  ASSERT_NE(recent, nullptr) << "the project is not among the recent ones";
  recent->trigger();
  ASSERT_TRUE(Window->Session().HasResults()) << Said();
  EXPECT_EQ(DashboardState(), state);
  EXPECT_EQ(ResultsWindowState(), results);
  EXPECT_EQ(tarvik_testing::LinesThatDiffer(report, Report(QDir(reports).filePath(QStringLiteral("storage_reopened.pdf")), {})), "");
  save = MenuEntry(*Window, UiKey("UiSave"));
  save->trigger();
  EXPECT_EQ(tarvik_testing::LinesThatDiffer(firstPrj, FileText(Prj)), "");
  EXPECT_EQ(tarvik_testing::LinesThatDiffer(firstVc, FileText(variantFile)), "");
}

INSTANTIATE_TEST_SUITE_P(WholeDesignOfEachKind, WholeDesignRoundTrip, ::testing::Values(stGrid, stDCGrid, stBattery, stPumping),
                         [](const ::testing::TestParamInfo<tSystemType>& aInfo) {
                           return std::string(aInfo.param == stGrid      ? "Grid"
                                              : aInfo.param == stDCGrid  ? "DCGrid"
                                              : aInfo.param == stBattery ? "StandAlone"
                                                                         : "Pumping");
                         });

}  // namespace
}  // namespace tarvik::ui
