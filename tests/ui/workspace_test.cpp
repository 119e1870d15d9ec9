// The workspace dialog from the Tools menu: a new workspace made in a chosen folder becomes the one in use (the
// dashboard's folders follow it), a folder without a workspace is refused and nothing changes.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "base/environment/init_var.h"
#include "base/environment/workspace.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/workspace_form.h"
#include "ui_test_app.h"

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
    EXPECT_TRUE(aDlg.CurrentLabel()->text().contains(root)) << aDlg.CurrentLabel()->text().toStdString();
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

}  // namespace
}  // namespace tarvik::ui
