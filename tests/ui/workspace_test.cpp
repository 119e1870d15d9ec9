// The workspace dialog from the Tools menu: a new workspace made in a chosen folder becomes the one in use (the
// dashboard's folders follow it), a folder without a workspace is refused and nothing changes.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/environment/init_var.h"
#include "base/environment/workspace.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/variant/vcalcul.h"
#include "ui/project/project_form.h"
#include "ui/shell/app_startup.h"
#include "ui/shell/main_window.h"
#include "ui/framework/path_label.h"
#include "ui/framework/qt_ui_bridge.h"
#include "ui/framework/ui_text.h"
#include "ui/shell/workspace_form.h"
#include "ui_test_app.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/files/zip_archive.h"

namespace tarvik::ui {
namespace {

class WorkspaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    ASSERT_TRUE(InitVar != nullptr);
    Before = InitVar->DataPath;
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("wks_admin")));
  }
  void TearDown() override {
    // The other tests work in the workspace of the test's home.
    InitVar->DataPath = Before;
    InitVar->RecentWorkspaces.clear();
    ApplyWorkspaceDataPath(Before);
  }
  void Retype(QLineEdit* aEdit, const QString& aText) {
    aEdit->setFocus();
    aEdit->selectAll();
    QTest::keyClicks(aEdit, aText);
  }

  std::string Before;
  std::unique_ptr<TMainWindow> Window;
};

TEST_F(WorkspaceTest, ANewWorkspaceBecomesTheOneInUse) {
  const QString root = tarvik_testing::UiTestFolder(QStringLiteral("wks_new"));
  QStringList told;
  Window->OpenWorkspace([&](TWorkspaceForm& aDlg) {
    aDlg.Tell = [&told](const QString& aText) { told << aText; };
    QTRY_VERIFY(aDlg.FormReady());
    Retype(aDlg.FolderEdit(), root);
    QTest::mouseClick(aDlg.CreateButton(), Qt::LeftButton);
    // The folder in use, whole in the label's tip however narrow the dialog is made.
    EXPECT_TRUE(aDlg.CurrentLabel()->Path().contains(root)) << aDlg.CurrentLabel()->Path().toStdString();
    TPathLabel* current = aDlg.CurrentLabel();
    aDlg.resize(aDlg.minimumSizeHint().width(), aDlg.height());
    QTRY_VERIFY(current->fontMetrics().horizontalAdvance(current->text()) <= current->contentsRect().width());
    EXPECT_EQ(current->toolTip(), current->Path());
    EXPECT_EQ(aDlg.Recent()->count(), 1);
    QTest::mouseClick(aDlg.CloseButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
  const QString data = QDir(root).filePath(QStringLiteral("Tarvik7.0_Data"));
  EXPECT_EQ(QDir(QString::fromStdString(InitVar->DataPath)).absolutePath(), data);
  EXPECT_TRUE(CheckWorkspaceStructure(data.toStdString(), 0).empty());  // with every sub-folder
  EXPECT_TRUE(Window->ProjectsFolder.startsWith(data)) << Window->ProjectsFolder.toStdString();
  EXPECT_TRUE(QString::fromStdString(Window->ProjectForm()->RecycleDir).startsWith(data));
}

// A data folder of an earlier version in the user's home is offered: its button puts it in the folder field, and
// the switch copies its files into a current data folder beside it. Without one, no button is shown.
TEST_F(WorkspaceTest, AnEarlierWorkspaceFoundInTheHomeIsOffered) {
  const QString base = tarvik_testing::UiTestFolder(QStringLiteral("wks_older"));
  std::vector<std::pair<const char*, QByteArray>> saved;
  for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) saved.emplace_back(name, qgetenv(name));
  for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
    qputenv(name, QDir(base).filePath(QString::fromLatin1(name)).toUtf8());
  const QString home = QDir(base).filePath(QStringLiteral("HOME"));
  struct Case {
    bool older;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    const QString old = QDir(home).filePath(QStringLiteral("Tarvik680_Data"));
    if (c.older) {
      for (const char* f : {"Sites", "Meteo", "DataMeas", "Projects", "Shadings", "Models", "Other", "UserData",
                            "ComposPV/PVmodules", "ComposPV/Inverters", "ComposPV/Batteries", "ComposPV/Regulators",
                            "ComposPV/Gensets", "ComposPV/Pumps", "ComposPV/RegulPmp", "ComposPV/Sellers"})
        ASSERT_TRUE(QDir().mkpath(QDir(old).filePath(QString::fromLatin1(f))));
      QFile site(QDir(old).filePath(QStringLiteral("Sites/Geneva.SIT")));
      ASSERT_TRUE(site.open(QIODevice::WriteOnly));
      site.write("site");
    }
    QStringList told;
    Window->OpenWorkspace([&](TWorkspaceForm& aDlg) {
      aDlg.Tell = [&told](const QString& aText) { told << aText; };
      QTRY_VERIFY(aDlg.FormReady());
      ASSERT_EQ(aDlg.OlderWorkspaceButton()->isVisible(), c.older);
      if (c.older) {
        EXPECT_TRUE(aDlg.OlderWorkspaceButton()->text().startsWith(UiText("UiOlderWorkspaceFound")));
        QTest::mouseClick(aDlg.OlderWorkspaceButton(), Qt::LeftButton);
        EXPECT_EQ(QDir(aDlg.FolderEdit()->text()).absolutePath(), old);
        QTest::mouseClick(aDlg.SwitchButton(), Qt::LeftButton);
      }
      QTest::mouseClick(aDlg.CloseButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    if (c.older) {
      const QString current = QDir(home).filePath(QStringLiteral("Tarvik7.0_Data"));
      EXPECT_EQ(QDir(QString::fromStdString(InitVar->DataPath)).absolutePath(), current);
      EXPECT_TRUE(QFile::exists(QDir(current).filePath(QStringLiteral("Sites/Geneva.SIT"))));
    } else {
      EXPECT_EQ(InitVar->DataPath, Before);
    }
  }
  for (const auto& [name, value] : saved) {
    if (value.isNull()) qunsetenv(name);
    else qputenv(name, value);
  }
}

TEST_F(WorkspaceTest, AFolderWithoutAWorkspaceIsRefused) {
  const QString empty = tarvik_testing::UiTestFolder(QStringLiteral("wks_empty"));
  QStringList told;
  Window->OpenWorkspace([&](TWorkspaceForm& aDlg) {
    aDlg.Tell = [&told](const QString& aText) { told << aText; };
    QTRY_VERIFY(aDlg.FormReady());
    Retype(aDlg.FolderEdit(), empty);
    QTest::mouseClick(aDlg.SwitchButton(), Qt::LeftButton);
    EXPECT_TRUE(aDlg.isVisible());
    QTest::mouseClick(aDlg.CloseButton(), Qt::LeftButton);
  });
  ASSERT_EQ(told.size(), 1);
  EXPECT_EQ(InitVar->DataPath, Before);
}

// The export of chosen items of the data folder, into a folder or into an archive: a chosen folder goes with what it
// holds, what was not chosen stays behind, and the end of the run is said.
TEST_F(WorkspaceTest, ChosenItemsAreExportedIntoAFolderOrAnArchive) {
  const std::string root = tarvik_testing::UiTestFolder(QStringLiteral("wks_export")).toStdString();
  ASSERT_TRUE(CreateWorkspaceFolders(root, false));
  const QString data = QString::fromStdString(root + "/Tarvik7.0_Data");
  for (const char* name : {"Sites/Geneva.SIT", "Meteo/Geneva.MET"}) {
    QFile f(QDir(data).filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(name);
  }
  InitVar->DataPath = data.toStdString();
  ApplyWorkspaceDataPath(InitVar->DataPath);
  const QString out = tarvik_testing::UiTestFolder(QStringLiteral("wks_export_out"));
  // The jobs report through the desktop's bridge to the main thread, as in the program.
  struct TBridgeInUse {
    TBridgeInUse() : Previous(&UiBridge()) {
      MarkMainThread();
      SetUiBridge(&Bridge);
    }
    ~TBridgeInUse() { SetUiBridge(Previous); }
    TQtUiBridge Bridge;
    TUiBridge* Previous;
  } bridge;
  for (const bool toArchive : {false, true}) {
    SCOPED_TRACE(toArchive ? "archive" : "folder");
    const QString target = toArchive ? QDir(out).filePath(QStringLiteral("Sites.zip")) : out;
    QStringList told, informed;
    Window->OpenWorkspace([&](TWorkspaceForm& aDlg) {
      aDlg.Tell = [&told](const QString& aText) { told << aText; };
      aDlg.Inform = [&informed](const QString& aText) { informed << aText; };
      aDlg.AskExportFolder = [&] { return target; };
      aDlg.AskExportArchive = [&] { return target; };
      QTRY_VERIFY(aDlg.FormReady());
      QPushButton* run = toArchive ? aDlg.ExportArchiveButton() : aDlg.ExportFolderButton();
      QTest::mouseClick(run, Qt::LeftButton);  // nothing chosen yet
      ASSERT_EQ(told.size(), 1);
      told.clear();
      QTreeView* tree = aDlg.ExportItems();
      QModelIndex sites;
      QTRY_VERIFY((sites = aDlg.ExportModel()->index(QDir(data).filePath(QStringLiteral("Sites")))).isValid() &&
                  !tree->visualRect(sites).isEmpty());
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(sites).center());
      QTest::mouseClick(run, Qt::LeftButton);
      QTest::mouseClick(aDlg.CloseButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    ASSERT_EQ(informed.size(), 1);
    EXPECT_TRUE(informed.front().contains(QDir::toNativeSeparators(target))) << informed.front().toStdString();
    if (toArchive) {
      std::vector<std::string> names;
      std::string error;
      ASSERT_TRUE(ZipEntryNames(target.toStdString(), names, error)) << error;
      EXPECT_EQ(names, (std::vector<std::string>{"Sites/", "Sites/Geneva.SIT"}));
    } else {
      EXPECT_TRUE(QFile::exists(QDir(out).filePath(QStringLiteral("Sites/Geneva.SIT"))));
      EXPECT_FALSE(QFile::exists(QDir(out).filePath(QStringLiteral("Meteo/Geneva.MET"))));
    }
  }
}

// Help, Export the log files: the log folder's files into the archive the user names (suggested with the date and
// the version), and the user is told where it went.
TEST_F(WorkspaceTest, TheLogFilesAreExportedIntoAnArchive) {
  QStringList told;
  Window->ProjectForm()->Tell = [&](const QString& aText) { told << aText; };
  // The program's log as the suite has it (a log of the test's own when the test runs alone).
  const bool ownLog = !GlobalLogExists();
  if (ownLog)
    SetGlobalLog(std::make_unique<TLogFile>(tarvik_testing::UiTestFolder(QStringLiteral("logs_export")).toStdString(),
                                            16, 20, 5, 5));
  WriteLogMsg("a line to send", "WorkspaceTest", "Logs", ltWarn);
  const QString archive = QDir(tarvik_testing::UiTestFolder(QStringLiteral("logs_out"))).filePath(QStringLiteral("logs.zip"));
  QString suggested;
  Window->AskLogsArchivePath = [&](const QString&, const QString& aSuggested) {
    suggested = aSuggested;
    return archive;
  };
  QAction* entry = nullptr;
  for (QAction* menu : Window->menuBar()->actions())
    if (menu->menu() != nullptr)
      for (QAction* a : menu->menu()->actions())
        if (a->objectName() == QStringLiteral("ExportLogsAction")) entry = a;
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  std::vector<std::string> files;
  for (const std::string& f : LogFilesToExport()) files.push_back(std::filesystem::path(f).filename().string());
  if (ownLog) CloseGlobalLog();
  EXPECT_TRUE(suggested.endsWith(QStringLiteral("-logs.zip"))) << suggested.toStdString();
  std::vector<std::string> names;
  std::string error;
  ASSERT_TRUE(ZipEntryNames(archive.toStdString(), names, error)) << error << told.join('\n').toStdString();
  ASSERT_FALSE(files.empty());
  std::sort(names.begin(), names.end());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(names, files);
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told.front().startsWith(UiText("UiLogFilesExported"))) << told.front().toStdString();
}

// File, Export project, then Import project into another workspace: the demo project (its components beside its
// folder, as the demo tree keeps them) opens there with its module and inverter read from the workspace's own
// folders. Importing it again over a variant the user changed asks first, and No keeps the user's file.
TEST_F(WorkspaceTest, AProjectTravelsAsAnArchiveIntoAnotherWorkspace) {
  QStringList told, asked;
  TProjectForm& form = *Window->ProjectForm();
  form.Tell = [&](const QString& aText) { told << aText; };
  form.Ask = [&](const QString& aText) {
    asked << aText;
    return static_cast<int>(QMessageBox::No);
  };
  const QString demo = tarvik_testing::CopyDemoTree(QStringLiteral("archive_demo"));
  const QString archive = QDir(tarvik_testing::UiTestFolder(QStringLiteral("archive_out"))).filePath(QStringLiteral("Demo.zip"));
  QStringList dialogs;
  Window->AskArchivePath = [&](const QString& aTitle, const QString&, bool) {
    dialogs << aTitle;
    return archive;
  };
  EXPECT_FALSE(Window->ExportAction()->isEnabled());  // no project open
  ASSERT_TRUE(Window->OpenProject(QDir(demo).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
  ASSERT_TRUE(Window->ExportAction()->isEnabled());
  Window->ExportAction()->trigger();
  ASSERT_TRUE(QFile::exists(archive)) << told.join('\n').toStdString();
  EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();  // every dependency was in the archive

  const std::string root = tarvik_testing::UiTestFolder(QStringLiteral("archive_wks")).toStdString();
  ASSERT_TRUE(CreateWorkspaceFolders(root, false));
  const std::string data = root + "/Tarvik7.0_Data";
  InitVar->DataPath = data;
  ApplyWorkspaceDataPath(data);
  Window->ImportAction()->trigger();
  ASSERT_EQ(dialogs.size(), 2);
  TProjectSession& s = Window->Session();
  ASSERT_TRUE(s.IsOpen()) << told.join('\n').toStdString();
  // The demo's inverter file is named as the shipped database's element: the user is told it stands for it now.
  ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
  EXPECT_TRUE(told.front().startsWith(UiText("UiImportedOverridesDatabase")));
  EXPECT_TRUE(told.front().contains(QStringLiteral("\nGeneric_Grid_5kW.OND"))) << told.front().toStdString();
  told.clear();
  EXPECT_EQ(s.ProjectPath(), data + "/Projects/Greensboro_Demo.PRJ");
  ASSERT_NE(s.Variant(), nullptr);
  ASSERT_NE(s.Variant()->MainArray(), nullptr);
  const TSubArray* sub = s.Variant()->MainArray()->SubArray(1);
  ASSERT_NE(sub, nullptr);
  ASSERT_TRUE(sub->PVModule) << sub->NomFPann;
  EXPECT_TRUE(sub->Inverter) << sub->NomFInverter;
  EXPECT_TRUE(QFile::exists(QString::fromStdString(data + "/ComposPV/PVmodules/" + sub->NomFPann)));

  ASSERT_TRUE(Window->CloseProject());
  const QString variant = QString::fromStdString(data + "/Projects/Greensboro_Demo.VC0");
  {
    QFile f(variant);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("the user's own variant");
  }
  EXPECT_FALSE(Window->ImportProject(archive));
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked.front().contains(QStringLiteral("Greensboro_Demo.VC0"))) << asked.front().toStdString();
  QFile f(variant);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("the user's own variant"));
  EXPECT_FALSE(Window->Session().IsOpen());
}

// At start-up a data folder that is not there any more runs the workspace dialog as the user-folder wizard: a new
// data folder made in the chosen folder is the one in use and the home window follows; a wizard closed without one
// ends the program with its reason, as do a file-access status and any other failure.
TEST_F(WorkspaceTest, AMissingDataFolderAtStartRunsTheUserFolderWizard) {
  const QString gone = tarvik_testing::UiTestFolder(QStringLiteral("wks_gone"));
  tErrorRec missing;
  missing.SetError(efWKS_InvalidPath);
  missing.EFileName = QDir(gone).filePath(QStringLiteral("Tarvik7.0_Data")).toStdString();
  InitVar->DataPath = missing.EFileName;
  QStringList told;
  const auto tell = [&told](const QString& aText) { told << aText; };

  const QString root = tarvik_testing::UiTestFolder(QStringLiteral("wks_wizard"));
  EXPECT_TRUE(AnswerSetupStatus(missing, tell, [&](TWorkspaceForm& aDlg) {
    QTRY_VERIFY(aDlg.FormReady());
    EXPECT_TRUE(aDlg.StateLabel()->text().contains(QDir::toNativeSeparators(QString::fromStdString(missing.EFileName))));
    EXPECT_FALSE(aDlg.FolderEdit()->text().isEmpty());  // the usual place is offered
    // No data folder, nothing to export: the tree does not stand on the disk's root.
    EXPECT_FALSE(aDlg.ExportItems()->isVisibleTo(&aDlg));
    EXPECT_FALSE(aDlg.ExportFolderButton()->isVisibleTo(&aDlg));
    Retype(aDlg.FolderEdit(), root);
    QTest::mouseClick(aDlg.CreateButton(), Qt::LeftButton);
    EXPECT_FALSE(aDlg.isVisible());  // the switch ends the wizard
  }));
  EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(QString::fromStdString(InitVar->DataPath).startsWith(root)) << InitVar->DataPath;
  EXPECT_TRUE(QDir(QString::fromStdString(InitVar->DataPath)).exists(QStringLiteral("Projects")));

  // Closed without a data folder: the program ends, saying so.
  InitVar->DataPath = missing.EFileName;
  EXPECT_FALSE(AnswerSetupStatus(missing, tell, [&](TWorkspaceForm& aDlg) {
    QTest::mouseClick(aDlg.CloseButton(), Qt::LeftButton);
  }));
  ASSERT_EQ(told.size(), 1);
  EXPECT_EQ(told.back(), UiText("UiUserFolderNone"));

  tErrorRec access;
  access.SetError(efIOF_ErrorReadingCurrencyFile);
  access.EFileName = "Currencies.csv";
  EXPECT_FALSE(AnswerSetupStatus(access, tell));
  EXPECT_TRUE(told.back().startsWith(UiText("UiStartFileAccess")) && told.back().contains(QStringLiteral("Currencies.csv")))
      << told.back().toStdString();
  tErrorRec other;
  other.SetError(efWKS_CannotSwitch);
  EXPECT_FALSE(AnswerSetupStatus(other, tell));
  EXPECT_TRUE(told.back().startsWith(UiText("UiStartFailed")));
  EXPECT_TRUE(AnswerSetupStatus(tErrorRec(), tell));
  EXPECT_EQ(told.size(), 3);
}

}  // namespace
}  // namespace tarvik::ui
