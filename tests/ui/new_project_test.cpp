// A new project of each kind made as a user makes it (File, New project: the kind chosen, the name given), what it
// keeps of its demo and what it leaves (the demo's date, client, costs and results), a copied variant's title and
// results (copied on the dashboard or in the variants' management), an input changed after a run, and what the
// dashboard shows with and without a project.
#include <filesystem>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "project/project/new_project.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/ui_text.h"
#include "ui/project/orientation_form.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/new_project_form.h"
#include "ui/framework/result_var_selector.h"
#include "ui/results/result_plot_hor_rules.h"
#include "ui/simulation/hourly_values_form.h"
#include "ui/simulation/simulation_form.h"
#include "ui/simulation/variant_manage_form.h"
#include "ui/system/pumping_system_form.h"
#include "ui/system/standalone_system_form.h"
#include "ui/userneeds/domestic_use_form.h"
#include "ui/userneeds/user_needs_form.h"
#include "ui/userneeds/water_use_form.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

std::string NewPrjFileText(const fs::path& aPath) {
  QFile f(QString::fromStdString(aPath.string()));
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

QAction* NewPrjMenuAction(TMainWindow& aWindow, const char* aKey) {
  for (QAction* menu : aWindow.menuBar()->actions())
    if (menu->menu() != nullptr)
      for (QAction* a : menu->menu()->actions())
        if (a->text() == UiText(aKey)) return a;
  return nullptr;
}

// Answers the kind dialog once it shows: aCheck looks at it as it opened, then the user clicks the kind's button
// (none: leaves it as it is) and OK (or Cancel).
void NewPrjAnswerKind(tSystemType aKind, bool aOk, const std::function<void(TNewProjectForm&)>& aCheck, bool* bShown) {
  QTimer::singleShot(10, [=] {
    auto* dlg = dynamic_cast<TNewProjectForm*>(QApplication::activeModalWidget());
    if (dlg == nullptr || !dlg->FormReady()) {
      NewPrjAnswerKind(aKind, aOk, aCheck, bShown);
      return;
    }
    *bShown = true;
    if (aCheck) aCheck(*dlg);
    if (aKind != stNone) {
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg->KindButton(aKind)));
    }
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*dlg, aOk ? QStringLiteral("OKBtn") : QStringLiteral("CancelBtn")));
  });
}

class NewProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    ASSERT_TRUE(InitVar != nullptr);
    Kept = {InitVar->LastSystemType, InitVar->LastGridProject, InitVar->LastDCGridProject, InitVar->LastBatteryProject,
            InitVar->LastPumpingProject, InitVar->SimStartDontWarn};
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("new_kinds"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("new_kinds_admin")));
    // The demos of the copied tree: a new project made beside them finds their components there.
    Window->TemplateProject = QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"));
    Window->ProjectsFolder = Projects;
    Window->AskSavePath = [this](const QString&, const QString&) { return QDir(Projects).filePath(Name); };
    Form().Tell = [this](const QString& aText) { Told << aText; };
    Form().Ask = [](const QString&) { return static_cast<int>(QMessageBox::No); };
    Form().ShowResultsAfterRun = false;
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  }
  void TearDown() override {
    Window.reset();
    InitVar->LastSystemType = Kept.Kind;
    InitVar->LastGridProject = Kept.Grid;
    InitVar->LastDCGridProject = Kept.DCGrid;
    InitVar->LastBatteryProject = Kept.Battery;
    InitVar->LastPumpingProject = Kept.Pumping;
    InitVar->SimStartDontWarn = Kept.DontWarn;
  }
  TProjectForm& Form() { return *Window->ProjectForm(); }
  // File, New project, answered as the user does: the kind, OK, the name.
  void MakeNew(tSystemType aKind, const QString& aName, const std::function<void(TNewProjectForm&)>& aCheck = {}) {
    Name = aName;
    bool shown = false;
    NewPrjAnswerKind(aKind, true, aCheck, &shown);
    QAction* fresh = NewPrjMenuAction(*Window, "UiNewProject");
    ASSERT_NE(fresh, nullptr);
    fresh->trigger();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(Window->Session().IsOpen()) << Told.join('\n').toStdString();
  }

  // The preferences the tests change, given back at the end.
  struct {
    tSystemType Kind = stGrid;
    std::string Grid, DCGrid, Battery, Pumping;
    bool DontWarn = false;
  } Kept;
  QString Projects, Name;
  std::unique_ptr<TMainWindow> Window;
  QStringList Told;
};

// Each kind from the demo of its kind, its own system dialog at hand; the project dated today for no client, the
// variant without the demo's costs or results; the preferences keep the kind and the project as the last of it.
TEST_F(NewProjectTest, EachKindStartsFromItsDemoDatedTodayForNoClientWithoutCostsOrResults) {
  const struct {
    tSystemType Kind;
    const char* Name;
    const char* Component;  // a line of the variant file that only its demo has
  } cases[] = {
      {stGrid, "Roof", "SystemType=Grid"},
      {stDCGrid, "Tram", "SystemType=DCGrid"},
      {stBattery, "Hut", "BatteryFile="},
      {stPumping, "Well", "PumpFile="},
  };
  InitVar->LastSystemType = stPumping;
  tSystemType previous = stPumping;
  const std::string today = QDate::currentDate().toString(QStringLiteral("dd/MM/yy")).toStdString();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The dialog opens on the kind chosen last.
    ASSERT_NO_FATAL_FAILURE(MakeNew(c.Kind, QString::fromLatin1(c.Name), [previous](TNewProjectForm& aDlg) {
      EXPECT_TRUE(aDlg.KindButton(previous)->isChecked());
    }));
    previous = c.Kind;
    TProjectSession& s = Window->Session();
    ASSERT_NE(s.Variant(), nullptr);
    EXPECT_EQ(s.Variant()->GetSystemType(), c.Kind);
    EXPECT_EQ(s.Project()->GetSystemType(), c.Kind);
    EXPECT_TRUE(Form().SystemButton()->isEnabled());
    const fs::path dir = Projects.toStdString();
    const std::string prj = NewPrjFileText(dir / (std::string(c.Name) + ".PRJ"));
    const std::string variant = NewPrjFileText(dir / (std::string(c.Name) + ".VC0"));
    ASSERT_FALSE(variant.empty());
    EXPECT_NE(variant.find(c.Component), std::string::npos);
    EXPECT_NE(prj.find("ProjectDate=" + today), std::string::npos) << prj.substr(0, 400);
    EXPECT_EQ(prj.find("Tarvik demonstration"), std::string::npos);
    EXPECT_TRUE(TrimSpaces(s.Project()->Client.Comment).empty());
    // No costs of another system, no results of another run.
    EXPECT_EQ(variant.find("EconomicEval"), std::string::npos);
    EXPECT_EQ(variant.find("VarList"), std::string::npos);
    EXPECT_FALSE(s.Variant()->isEcoEvalDefined());
    EXPECT_FALSE(s.Variant()->HasValidResults());
    EXPECT_FALSE(s.HasResults());
    // Losses nobody edited: each default box holds the default of the demo's own layout, so none is counted as
    // the user's (the losses' light stays unlit).
    for (const TAreaStatus& a : s.AreaStatus()) {
      if (a.Area == "Losses") {
        EXPECT_EQ(a.Severity, esNone) << a.Message;
      }
    }
    EXPECT_EQ(InitVar->LastSystemType, c.Kind);
    EXPECT_EQ(LastProjectOfKind(*InitVar, c.Kind), std::string(c.Name) + ".PRJ");
  }
  // Each kind kept its own last project.
  for (const auto& c : cases) EXPECT_EQ(LastProjectOfKind(*InitVar, c.Kind), std::string(c.Name) + ".PRJ");
  // Cancel makes no project and leaves the kind as it was.
  ASSERT_TRUE(Window->CloseProject());
  bool shown = false;
  NewPrjAnswerKind(stBattery, false, {}, &shown);
  NewPrjMenuAction(*Window, "UiNewProject")->trigger();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(Window->Session().IsOpen());
  EXPECT_EQ(InitVar->LastSystemType, stPumping);
}

// The DC grid made from the grid demo's array is completed by its own dialog: the supply voltage typed, the
// variant is ready to run.
TEST_F(NewProjectTest, ANewDcGridIsCompletedByItsSystemDialog) {
  ASSERT_NO_FATAL_FAILURE(MakeNew(stDCGrid, QStringLiteral("Line")));
  TVCalcul& v = *Window->Session().Variant();
  bool done = false;
  QTimer::singleShot(10, [&] {
    QWidget* dlg = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
      dlg = QApplication::activeModalWidget();
      auto* f = dynamic_cast<TFormAnc*>(dlg);
      return f != nullptr && f->FormReady();
    }));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg->findChild<QLineEdit*>(QStringLiteral("VoltageNomEdit")), QStringLiteral("48")));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*dlg, QStringLiteral("OKBtn")));
    done = true;
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form().SystemButton()));
  ASSERT_TRUE(done);
  EXPECT_EQ(v.Systeme->SystemType, stDCGrid);
  EXPECT_DOUBLE_EQ(v.Systeme->VNomAlim, 48);
  const tErrorRec check = Window->Session().CheckVariant();
  EXPECT_FALSE(check.HasFatalError()) << check.EMessage;
}

// The rules of a new project and of a copy's title, without a window.
TEST(NewProjectRules, TheKindsTheirDemosAndACopysTitle) {
  EXPECT_EQ(NewProjectTemplateFile(stGrid), "Greensboro_Demo.PRJ");
  EXPECT_EQ(NewProjectTemplateFile(stDCGrid), "Greensboro_Demo.PRJ");
  EXPECT_EQ(NewProjectTemplateFile(stBattery), "Greensboro_StandAlone.PRJ");
  EXPECT_EQ(NewProjectTemplateFile(stPumping), "Greensboro_Pumping.PRJ");
  EXPECT_EQ(NewProjectKind(stNone), stGrid);
  EXPECT_EQ(NewProjectKind(static_cast<tSystemType>(9)), stGrid);
  const struct {
    const char* Source;
    std::vector<std::string> Titles;
    const char* Copy;
  } titles[] = {
      {"Fixed plane", {"Fixed plane"}, "Fixed plane (1)"},
      {"Fixed plane", {"Fixed plane", "Fixed plane (1)", "Trackers"}, "Fixed plane (2)"},
      {"Fixed plane (1)", {"Fixed plane", "Fixed plane (1)"}, "Fixed plane (2)"},
      {"Sheds", {"Fixed plane"}, "Sheds (1)"},
  };
  for (const auto& t : titles) EXPECT_EQ(CopiedVariantTitle(t.Source, t.Titles), t.Copy) << t.Source;
}

// A variant run, then copied: the copy has a title of its own and no results (Results disabled, no "already
// simulated"); the source keeps its results. An orientation changed after a run makes the results stale.
TEST_F(NewProjectTest, ACopyCarriesNoResultsAndAChangedOrientationMakesThemStale) {
  ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
  InitVar->SimStartDontWarn = true;
  ASSERT_EQ(Form().RunVariant(), trDone) << Told.join('\n').toStdString();
  TProjectSession& s = Window->Session();
  ASSERT_TRUE(s.HasResults());
  ASSERT_TRUE(s.Variant()->HasValidResults());
  const std::string title = s.Variant()->Comment;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form().CopyButton()));
  ASSERT_TRUE(Told.isEmpty()) << Told.join('\n').toStdString();
  ASSERT_EQ(fs::path(s.VariantFiles()[static_cast<size_t>(s.CurrentVariant())]).extension(), ".VC1");
  EXPECT_EQ(s.Variant()->Comment, title + " (1)");
  EXPECT_FALSE(s.Variant()->HasValidResults());
  EXPECT_FALSE(s.HasResults());
  EXPECT_FALSE(Form().ResultsButton()->isEnabled());
  EXPECT_EQ(NewPrjFileText(fs::path(s.VariantFiles()[static_cast<size_t>(s.CurrentVariant())])).find("VarList"),
            std::string::npos);
  // The list names every variant with its title, the source and the copy alike.
  QComboBox* list = Form().VariantCombo();
  EXPECT_EQ(list->itemText(0), QStringLiteral("VC0: ") + QString::fromStdString(title));
  EXPECT_EQ(list->itemText(1), QStringLiteral("VC1: ") + QString::fromStdString(title + " (1)"));
  for (int i = 0; i < list->count(); ++i) EXPECT_TRUE(list->itemText(i).contains(QStringLiteral(": "))) << i;

  // The copy run, then its tilt changed in the orientation dialog: its results no longer answer for it.
  ASSERT_EQ(Form().RunVariant(), trDone) << Told.join('\n').toStdString();
  ASSERT_TRUE(s.Variant()->HasValidResults());
  bool oriented = false;
  QTimer::singleShot(10, [&] {
    TOrientationForm* dlg = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
      dlg = dynamic_cast<TOrientationForm*>(QApplication::activeModalWidget());
      return dlg != nullptr && dlg->FormReady();
    }));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg->Control<QLineEdit>(kOrTiltId), QStringLiteral("35")));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*dlg, QStringLiteral("OKBtn")));
    oriented = true;
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form().PlaneButton()));
  ASSERT_TRUE(oriented);
  EXPECT_NEAR(s.Variant()->GetTilt() / 0.01745329, 35.0, 1e-9);
  EXPECT_FALSE(s.Variant()->HasValidResults());
  EXPECT_FALSE(s.HasResults());
  EXPECT_TRUE(s.Modified());
}

// A variant run and saved, then copied in the variants' management: the copy opens without results (Results
// disabled, its file's run flags cleared), the source keeps its own.
TEST_F(NewProjectTest, ACopyMadeInTheVariantsManagementCarriesNoResults) {
  ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
  InitVar->SimStartDontWarn = true;
  ASSERT_EQ(Form().RunVariant(), trDone) << Told.join('\n').toStdString();
  TProjectSession& s = Window->Session();
  ASSERT_TRUE(s.Variant()->HasValidResults());
  const std::string title = s.Variant()->Comment;
  QAction* save = NewPrjMenuAction(*Window, "UiSave");
  ASSERT_NE(save, nullptr);
  save->trigger();
  ASSERT_FALSE(s.Modified()) << Told.join('\n').toStdString();
  const fs::path source = s.VariantFiles()[static_cast<size_t>(s.CurrentVariant())];
  ASSERT_NE(NewPrjFileText(source).find("VarList"), std::string::npos);

  // The dialog: the first row copied (it goes last, after VC3), OK.
  bool managed = false;
  // The dialog reads the variants under a progress window first: the steps wait until it is on screen and filled
  // (on a loaded machine the reading outlasts any fixed delay, and a step run inside it found no dialog yet).
  Form().OnManageDialog = [&managed](TVariantManageForm& aForm) {
    tarvik_testing::WhenShownReady(aForm, [&managed, &aForm] {
      // A failed step leaves the dialog closed, never waiting for a user.
      struct TCloseIfLeft {
        TVariantManageForm& Form;
        const bool& Done;
        ~TCloseIfLeft() {
          if (!Done) Form.reject();
        }
      } guard{aForm, managed};
      aForm.SelectRow(0);
      QWidget* copy = aForm.findChild<QToolBar*>()->widgetForAction(aForm.Action("CopyAction"));
      ASSERT_NE(copy, nullptr);
      QTest::mouseClick(copy, Qt::LeftButton);
      ASSERT_EQ(aForm.List()->topLevelItemCount(), 4);
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(aForm, QStringLiteral("OKBtn")));
      managed = true;
    });
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form().ManageButton()));
  ASSERT_TRUE(managed);
  ASSERT_EQ(s.VariantFiles().size(), 4u);
  const fs::path copied = s.VariantFiles()[3];
  ASSERT_EQ(copied.extension(), ".VC4");
  const std::string text = NewPrjFileText(copied);
  const size_t flags = text.find("\n  Flags=$");
  ASSERT_NE(flags, std::string::npos);
  EXPECT_EQ(std::stoul(text.substr(flags + 10, 8), nullptr, 16) & (1u << kVCBitSimulDone), 0u)
      << text.substr(flags, 20);

  // The copy chosen in the dashboard's list: nothing to show.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Form().VariantCombo(), 3));
  ASSERT_EQ(s.CurrentVariant(), 3);
  EXPECT_EQ(s.Variant()->Comment, title + " (1)");
  EXPECT_FALSE(s.Variant()->HasValidResults());
  EXPECT_FALSE(s.HasResults());
  EXPECT_FALSE(Form().ResultsButton()->isEnabled());
  // The source as it was run.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Form().VariantCombo(), 0));
  EXPECT_TRUE(s.Variant()->HasValidResults());
  EXPECT_TRUE(s.HasResults());
  EXPECT_TRUE(Form().ResultsButton()->isEnabled());
}

// The sites by their names, the project's own one among them; without a project, the buttons that work on a
// variant are disabled.
TEST_F(NewProjectTest, TheDashboardShowsSitesByNameAndNeedsAProjectForItsVariantsDialogs) {
  for (QPushButton* b : {Form().DetailedLossesButton(), Form().NearShadingsButton(), Form().ReportButton(),
                         Form().PlaneButton(), Form().SystemButton()})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_EQ(Form().SiteCombo()->count(), 0);
  ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
  for (QPushButton* b : {Form().DetailedLossesButton(), Form().NearShadingsButton(), Form().ReportButton()})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  QComboBox* sites = Form().SiteCombo();
  ASSERT_GT(sites->count(), 0);
  for (int i = 0; i < sites->count(); ++i)
    EXPECT_FALSE(sites->itemText(i).endsWith(QStringLiteral(".SIT"), Qt::CaseInsensitive)) << sites->itemText(i).toStdString();
  // The project's site is the demo's file, chosen under its name, once.
  EXPECT_EQ(sites->currentText(), QStringLiteral("Greensboro (USA)"));
  EXPECT_EQ(sites->findText(QStringLiteral("Greensboro (USA)")), sites->currentIndex());
  EXPECT_TRUE(sites->currentData().toString().endsWith(QStringLiteral("Greensboro_USA.SIT")));
  // Closed again: nothing to open.
  ASSERT_TRUE(Window->CloseProject());
  for (QPushButton* b : {Form().DetailedLossesButton(), Form().NearShadingsButton(), Form().ReportButton()})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

// The rules of the site list, without a window: names from the files, the current one by file, else by name, else
// the project's own site first.
TEST(NewProjectRules, TheSiteListsChoices) {
  const QString dir = tarvik_testing::UiTestFolder(QStringLiteral("site_choices"));
  tarvik_testing::EnsureUiApp();
  const auto site = [&](const char* aFile, const char* aName, const char* aCountry) {
    const std::string path = QDir(dir).filePath(QString::fromLatin1(aFile)).toStdString();
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("PVObject_=pvSite\n  Comment=x\n  Version=7.0.0\n  SiteName=") + aName +
            "\n  Country=" + aCountry + "\n  Latitude=36.1\n  Longitude=-79.9\nEnd of PVObject pvSite\n");
    return path;
  };
  const std::vector<std::string> files = {site("Amsterdam_IWEC_Data_EPW_hourly_TMY.SIT", "Amsterdam", "NL"),
                                          site("Greensboro_USA.SIT", "Greensboro", "USA")};
  const struct {
    const char* Chosen;
    const char* SiteName;
    std::vector<std::string> Names;
    int Current;
  } cases[] = {
      {"Greensboro_USA.SIT", "Other", {"Amsterdam (NL)", "Greensboro (USA)"}, 1},
      {"", "Greensboro", {"Amsterdam (NL)", "Greensboro (USA)"}, 1},
      {"", "Madrid", {"Madrid (Spain)", "Amsterdam (NL)", "Greensboro (USA)"}, 0},
      {"", "", {"Amsterdam (NL)", "Greensboro (USA)"}, -1},
  };
  for (const auto& c : cases) {
    const std::vector<TSiteChoice> got = SiteChoices(files, c.Chosen, c.SiteName, "Spain");
    ASSERT_EQ(got.size(), c.Names.size()) << c.SiteName;
    int current = -1;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Name, c.Names[i]) << c.SiteName;
      if (got[i].Current) current = static_cast<int>(i);
    }
    EXPECT_EQ(current, c.Current) << c.SiteName;
  }
}


// What the dashboard shows of its variant and what the variant file holds: the lights (caption, colour and why),
// the check line, the message told last, and the file as the session saves it.
struct TDashboardState {
  std::vector<std::string> Lights;
  std::string Check, Told, File;
  bool operator==(const TDashboardState&) const = default;
};

// The modal dialog of class T on screen and filled, waited for; null (a failure told) when none comes.
template <class T>
T* ReadyModal() {
  T* dlg = nullptr;
  const bool ready = QTest::qWaitFor([&] {
    dlg = dynamic_cast<T*>(QApplication::activeModalWidget());
    return dlg != nullptr && dlg->FormReady();
  });
  EXPECT_TRUE(ready) << "no " << typeid(T).name() << " on screen";
  return ready ? dlg : nullptr;
}

// The next modal dialog of the framework, once it is on screen and filled, closed by its button aButton untouched;
// its class in bClass.
void CloseNextDialogUntouched(const char* aButton, const std::type_info** bClass) {
  QTimer::singleShot(10, [aButton, bClass] {
    TFormAnc* dlg = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
      dlg = dynamic_cast<TFormAnc*>(QApplication::activeModalWidget());
      return dlg != nullptr && dlg->FormReady();
    }));
    *bClass = &typeid(*dlg);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*dlg, QLatin1String(aButton)));
    // A dialog that refuses to close says why in its boxes: the test closes it and fails.
    if (QApplication::activeModalWidget() == dlg) {
      ADD_FAILURE() << (*bClass)->name() << " stayed open after " << aButton;
      dlg->reject();
    }
  });
}

class NewProjectUntouchedTest : public NewProjectTest {
 protected:
  TDashboardState State() {
    TDashboardState s;
    for (QLabel* l : Form().Lights())
      s.Lights.push_back((l->text() + QLatin1Char(' ') + l->styleSheet() + QLatin1Char(' ') + l->toolTip()).toStdString());
    s.Check = Form().CheckLabel()->text().toStdString();
    s.Told = Told.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Window->Session().Save().HasNoFatalError());
    s.File = NewPrjFileText(Window->Session().VariantFiles()[static_cast<size_t>(Window->Session().CurrentVariant())]);
    return s;
  }
};

// A new pumping or stand-alone project, one of its dashboard's dialogs opened and closed by OK or Cancel without a
// change: the lights, the check line, the messages and the variant file are those before it.
TEST_F(NewProjectUntouchedTest, ADialogClosedUntouchedLeavesTheVariantAsItWas) {
  using TButton = QPushButton* (TProjectForm::*)() const;
  const struct {
    tSystemType Kind;
    TButton Button;
    const char* Close;
    const std::type_info& Dialog;  // the dialog the button opens
  } cases[] = {
      {stPumping, &TProjectForm::WaterUseButton, "OKBtn", typeid(TWaterUseForm)},
      {stPumping, &TProjectForm::WaterUseButton, "CancelBtn", typeid(TWaterUseForm)},
      // A pumping system's needs are its water needs: its needs button opens them.
      {stPumping, &TProjectForm::UserNeedsButton, "OKBtn", typeid(TWaterUseForm)},
      {stPumping, &TProjectForm::SystemButton, "OKBtn", typeid(TSystemPumpingForm)},
      {stPumping, &TProjectForm::SystemButton, "CancelBtn", typeid(TSystemPumpingForm)},
      {stBattery, &TProjectForm::SystemButton, "OKBtn", typeid(TSystemeBattForm)},
      {stBattery, &TProjectForm::SystemButton, "CancelBtn", typeid(TSystemeBattForm)},
      {stBattery, &TProjectForm::UserNeedsButton, "OKBtn", typeid(TUserNeedsForm)},
      {stBattery, &TProjectForm::DomesticUseButton, "OKBtn", typeid(TDomesticUseForm)},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string name = std::string(c.Dialog.name()) + " " + c.Close;
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(MakeNew(c.Kind, QStringLiteral("Untouched%1").arg(++n)));
    const TDashboardState before = State();
    EXPECT_EQ(before.Check, UiText("ReadyForSimulation").toStdString());
    const std::type_info* opened = nullptr;
    CloseNextDialogUntouched(c.Close, &opened);
    QPushButton* button = (Form().*c.Button)();
    ASSERT_TRUE(button->isEnabled());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(button));
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(*opened == c.Dialog) << opened->name();
    const TDashboardState after = State();
    EXPECT_EQ(after.Lights, before.Lights);
    EXPECT_EQ(after.Check, before.Check);
    EXPECT_EQ(after.Told, before.Told);
    EXPECT_TRUE(after.File == before.File) << after.File;
  }
}

// The pumping System dialog's energy unit box shows the unit of totals of the user's energy unit, left on the power
// chosen for hourly values; closed by OK untouched, it leaves the user's unit as it was.
TEST_F(NewProjectUntouchedTest, ThePumpingEnergyUnitIsAnEnergy) {
  ASSERT_NO_FATAL_FAILURE(MakeNew(stPumping, QStringLiteral("Units")));
  ASSERT_NE(GlobalUnits, nullptr);
  const tUnitIdent kept = GlobalUnits->EnergyUnit;
  GlobalUnits->EnergyUnit = uiW;
  QString shown;
  QTimer::singleShot(10, [&] {
    auto* dlg = ReadyModal<TSystemPumpingForm>();
    ASSERT_NE(dlg, nullptr);
    shown = dlg->findChild<QComboBox*>(QStringLiteral("EnergyUnitsComboB"))->currentText();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*dlg, QStringLiteral("OKBtn")));
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form().SystemButton()));
  const tUnitIdent after = GlobalUnits->EnergyUnit;
  GlobalUnits->EnergyUnit = kept;
  EXPECT_EQ(shown.toStdString(), TUnits::UName(uikWh));
  EXPECT_EQ(after, uiW);
}

// A new pumping and a new stand-alone project, each of its own dialogs closed by OK untouched, saved: the year the
// dashboard simulates is the one the command line simulates on the saved project.
TEST_F(NewProjectUntouchedTest, TheYearSimulatedOnTheDashboardIsTheCommandLines) {
  InitVar->SimStartDontWarn = true;
  using TButton = QPushButton* (TProjectForm::*)() const;
  const struct {
    tSystemType Kind;
    std::vector<TButton> Buttons;
    const char* Yearly;  // the yearly value compared
  } cases[] = {
      {stPumping, {&TProjectForm::WaterUseButton, &TProjectForm::UserNeedsButton, &TProjectForm::SystemButton}, "WPumped"},
      {stBattery, {&TProjectForm::UserNeedsButton, &TProjectForm::DomesticUseButton, &TProjectForm::SystemButton}, "E_User"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Yearly);
    ASSERT_NO_FATAL_FAILURE(MakeNew(c.Kind, QString::fromLatin1(c.Yearly)));
    for (TButton b : c.Buttons) {
      const std::type_info* opened = nullptr;
      CloseNextDialogUntouched("OKBtn", &opened);
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press((Form().*b)()));
      ASSERT_NE(opened, nullptr);
    }
    TProjectSession& s = Window->Session();
    ASSERT_TRUE(s.Save().HasNoFatalError());
    ASSERT_EQ(Form().RunVariant(), trDone) << Told.join('\n').toStdString();
    const double window = QString::fromStdString(s.YearlyValue(c.Yearly)).toDouble();
    ASSERT_GT(window, 0);
    const std::string cli = tarvik_testing::RunCli({QStringLiteral("simulate"), QString::fromStdString(s.ProjectPath())}, true).Text;
    const std::optional<QString> value = tarvik_testing::CliColumnValue(cli, QLatin1String(c.Yearly));
    ASSERT_TRUE(value.has_value()) << cli;
    EXPECT_NEAR(value->toDouble(), window, 0.01 * std::max(1.0, 0.001 * window)) << cli;
  }
}

// The program's component lists read before a new project is made away from the demos (in the workspace's
// projects folder, where the new project's components are copied into the workspace): its System dialog shows
// each component of the variant by its maker and its model, not as a blank row.
TEST_F(NewProjectTest, TheSystemDialogListsTheNewProjectsOwnComponents) {
  for (tObjPVType kind : {pvModule, pvBattery, pvRegulator, pvPump, pvRegulPumping}) {
    TListeObjetsPV* list = CreateDatabaseListOfType(nullptr, kind, false, false);
    ASSERT_NE(list, nullptr) << kind;
    if (list->Count() == 0) {
      list->SetMask();
      list->SetListe();
    }
  }
  const QString workspaceProjects = tarvik_testing::UiTestFolder(QStringLiteral("new_kinds_workspace"));
  Window->AskSavePath = [this, workspaceProjects](const QString&, const QString&) {
    return QDir(workspaceProjects).filePath(Name);
  };
  const struct {
    tSystemType Kind;
    const char* Manuf;    // the maker combo
    const char* Product;  // the product combo
    const char* Maker;
    const char* Model;
  } rows[] = {
      {stBattery, "ModManufComboB", "ModuleComboB", "Tarvik Demo", "Tarvik Demo 330M"},
      {stBattery, "ControllerManufComboB", "ControllerComboB", "Tarvik", "Demo PWM 48V 60A"},
      {stBattery, "BatManufComboB", "BatterieComboB", "Tarvik", "Demo OPzS 2V 500Ah"},
      {stPumping, "ModManufComboB", "ModuleComboB", "Tarvik Demo", "Tarvik Demo 400M"},
      {stPumping, "PumpManufComboB", "PumpComboB", "Tarvik", "Demo Centrifugal 1 kW"},
      {stPumping, "ControllerManufComboB", "ControllerComboB", "Tarvik", "Demo MPPT converter 1200 W"},
  };
  for (tSystemType kind : {stBattery, stPumping}) {
    SCOPED_TRACE(kind);
    ASSERT_NO_FATAL_FAILURE(MakeNew(kind, kind == stBattery ? QStringLiteral("Cabin") : QStringLiteral("Village")));
    bool seen = false;
    QTimer::singleShot(10, [&] {
      auto* dlg = ReadyModal<TFormAnc>();
      ASSERT_NE(dlg, nullptr);
      for (const auto& r : rows) {
        if (r.Kind != kind) continue;
        auto* manuf = dlg->findChild<QComboBox*>(QLatin1String(r.Manuf));
        auto* product = dlg->findChild<QComboBox*>(QLatin1String(r.Product));
        if (manuf == nullptr || product == nullptr) {
          ADD_FAILURE() << r.Product << " missing";
          continue;
        }
        EXPECT_EQ(manuf->currentText().toStdString(), r.Maker) << r.Model;
        EXPECT_TRUE(product->currentText().contains(QLatin1String(r.Model))) << product->currentText().toStdString();
      }
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*dlg, QStringLiteral("CancelBtn")));
      seen = true;
    });
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Form().SystemButton()));
    ASSERT_TRUE(seen);
  }
}

// A new pumping and a new stand-alone project, every dialog of the dashboard closed untouched (OK; Cancel for the
// economic evaluation, whose OK waits for a change), run from the Simulation dialog (its hourly values closed by OK
// untouched, or not opened): the hourly values kept are the system kind's defaults, never the run's own duration of
// each hour alone, and the project saved and opened again keeps them.
TEST_F(NewProjectUntouchedTest, AnUntouchedWayToARunKeepsTheDefaultHourlyValues) {
  InitVar->SimStartDontWarn = true;
  using TButton = QPushButton* (TProjectForm::*)() const;
  const std::vector<std::pair<TButton, const char*>> buttons = {
      {&TProjectForm::PlaneButton, "OKBtn"},      {&TProjectForm::HorizonButton, "OKBtn"},
      {&TProjectForm::DetailedLossesButton, "OKBtn"}, {&TProjectForm::UserNeedsButton, "OKBtn"},
      {&TProjectForm::DomesticUseButton, "OKBtn"}, {&TProjectForm::WaterUseButton, "OKBtn"},
      {&TProjectForm::SystemButton, "OKBtn"},     {&TProjectForm::EconomicsButton, "CancelBtn"}};
  const struct {
    tSystemType Kind;
    bool Hourly;  // the hourly values dialog opened on the way
  } cases[] = {{stBattery, true}, {stBattery, false}, {stPumping, true}};
  int n = 0;
  for (const auto& [kind, hourlyDialog] : cases) {
    SCOPED_TRACE(testing::Message() << kind << (hourlyDialog ? " through the hourly values" : ""));
    ASSERT_NO_FATAL_FAILURE(MakeNew(kind, QStringLiteral("Hourly%1").arg(++n)));
    for (const auto& [button, close] : buttons) {
      QPushButton* b = (Form().*button)();
      if (!b->isEnabled() || !b->isVisible()) continue;
      const std::type_info* opened = nullptr;
      CloseNextDialogUntouched(close, &opened);
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(b));
      ASSERT_NE(opened, nullptr);
    }
    TVCalcul& v = *Window->Session().Variant();
    TVarIdentSet offered, beforeOK, afterOK;
    Form().OnSimulationDialog = [&](TSimulationForm& aForm) {
      QTimer::singleShot(10, &aForm, [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return aForm.isVisible() && aForm.FormReady(); }));
        beforeOK = afterOK = v.GetHourlyVars();
        if (!hourlyDialog) {
          QTest::mouseClick(aForm.SimulationButton(), Qt::LeftButton);
          return;
        }
        QTimer::singleShot(10, [&] {
          auto* hourly = ReadyModal<THourlyValuesForm>();
          ASSERT_NE(hourly, nullptr);
          offered = hourly->Selector().GetVarIdents();
          ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*hourly, QStringLiteral("OKBtn")));
        });
        QTest::mouseClick(aForm.findChild<QPushButton*>(QStringLiteral("SimulValHorBtn")), Qt::LeftButton);
        afterOK = v.GetHourlyVars();
        QTest::mouseClick(aForm.SimulationButton(), Qt::LeftButton);
      });
    };
    QTest::mouseClick(Form().RunButton(), Qt::LeftButton);
    Form().OnSimulationDialog = nullptr;
    ASSERT_TRUE(Window->Session().HasResults()) << Told.join('\n').toStdString();
    // The dialog ticks the kind's defaults, and OK on them changes nothing.
    const std::vector<TVarIdent> expected = {viGlobHor, viEArray, kind == stBattery ? viE_User : viWPumped};
    if (hourlyDialog) {
      for (TVarIdent id : expected) EXPECT_NE(std::find(offered.begin(), offered.end(), id), offered.end()) << id;
    }
    EXPECT_EQ(afterOK, beforeOK);
    const auto results = [this] {
      std::vector<TVarIdent> ids;
      for (const TVarSimul* var : HourlyPlotVariables(*Window->Session().Variant()->VarList)) ids.push_back(var->VarIdent);
      return ids;
    };
    const std::vector<TVarIdent> run = results();
    // Every variable ticked by default that the run keeps is kept per hour; the run's duration of each hour is not
    // offered.
    ASSERT_FALSE(afterOK.empty());
    for (TVarIdent id : afterOK) {
      if (Window->Session().Variant()->VarList->Contains(id)) {
        EXPECT_NE(std::find(run.begin(), run.end(), id), run.end()) << VarIdentToStr(id);
      }
    }
    for (TVarIdent id : expected) EXPECT_NE(std::find(run.begin(), run.end(), id), run.end()) << VarIdentToStr(id);
    EXPECT_EQ(std::find(run.begin(), run.end(), viTMeas), run.end());
    ASSERT_TRUE(Window->Session().Save().HasNoFatalError());
    const QString path = QString::fromStdString(Window->Session().ProjectPath());
    ASSERT_TRUE(Window->CloseProject());
    ASSERT_TRUE(Window->OpenProject(path));
    ASSERT_TRUE(Window->Session().Variant()->HasValidResults());
    EXPECT_EQ(results(), run);
  }
}

}  // namespace
}  // namespace tarvik::ui
