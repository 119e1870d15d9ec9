// The open dialog driven as a user does: a path typed into its name box and Enter, or Escape.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "ui/framework/file_dialogs.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "util/core/texts.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// Once the dialog is open, types aPath into its name box and presses Enter (or presses Escape when aPath is empty).
void FileDialogsTestAnswer(const QString& aPath) {
  QTimer::singleShot(50, [aPath] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    if (aPath.isEmpty()) {
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus != nullptr ? focus : dialog, Qt::Key_Escape);
      return;
    }
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, QFileInfo(aPath).fileName());
    QTest::keyClick(name, Qt::Key_Return);
  });
}

// A file whose full path has exactly aLength characters, below aFolder.
QString FileDialogsTestFile(const QString& aFolder, int aLength) {
  const QString dir = aFolder + QStringLiteral("/") + QString(150, QLatin1Char('d'));
  QDir().mkpath(dir);
  const int nameLength = aLength - static_cast<int>(dir.size()) - 1 - 4;
  const QString path = dir + QStringLiteral("/") + QString(nameLength, QLatin1Char('f')) + QStringLiteral(".png");
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  return path;
}

TEST(FileDialogsTest, APathOf260CharactersOrMoreIsRefusedWithAMessage) {
  tarvik_testing::EnsureUiApp();
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("long_paths"));
  ASSERT_LT(folder.size(), 90);
  struct TCase {
    int Length;
    bool Accepted;
  };
  for (const TCase k : {TCase{259, true}, TCase{260, false}, TCase{300, false}}) {
    const QString path = FileDialogsTestFile(folder, k.Length);
    ASSERT_EQ(path.size(), k.Length);
    TCustomOpenDialogVista open(nullptr);
    open.DefaultFolder = QFileInfo(path).path();
    QString told;
    open.OnRefused = [&told](const QString& aText, const QString&) { told = aText; };
    FileDialogsTestAnswer(path);
    EXPECT_EQ(open.Execute(), k.Accepted) << k.Length;
    if (k.Accepted) {
      EXPECT_EQ(open.FileName, path);
      EXPECT_TRUE(told.isEmpty());
      EXPECT_TRUE(open.LastLog().isEmpty());
    } else {
      EXPECT_TRUE(open.FileName.isEmpty()) << k.Length;
      EXPECT_EQ(told, QStringLiteral("The path of this file is too long.")) << k.Length;
      EXPECT_EQ(open.LastLog(), QStringLiteral("File path too long : \"") + path + QStringLiteral("\""));
    }
  }
  // Escape: nothing chosen, nothing said.
  TCustomOpenDialogVista open(nullptr);
  open.DefaultFolder = folder;
  bool told = false;
  open.OnRefused = [&told](const QString&, const QString&) { told = true; };
  FileDialogsTestAnswer(QString());
  EXPECT_FALSE(open.Execute());
  EXPECT_FALSE(told);
}

// The open dialog offers the file type asked for first and tells the one the file was chosen under.
TEST(FileDialogsTest, TheOpenDialogOffersAndTellsTheFileType) {
  tarvik_testing::EnsureUiApp();
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("open_types"));
  for (const char* name : {"notes.txt", "logo.png"}) {
    QFile f(folder + QStringLiteral("/") + QLatin1String(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString types = QStringLiteral("Text (*.txt);;Images (*.png)");
  struct TCase {
    int Asked;     // FileTypeIndex before the dialog opens
    int Switched;  // the type the user picks in the dialog, -1: none
    const char* Chosen;
    QString Offered;  // the type the dialog opens on
    int Told;         // FileTypeIndex after it
  };
  const TCase cases[] = {{1, -1, "logo.png", QStringLiteral("Images (*.png)"), 1},
                         {0, -1, "notes.txt", QStringLiteral("Text (*.txt)"), 0},
                         {1, 0, "notes.txt", QStringLiteral("Images (*.png)"), 0},
                         {7, -1, "notes.txt", QStringLiteral("Text (*.txt)"), 0}};
  for (const TCase& k : cases) {
    TCustomOpenDialogVista open(nullptr);
    open.DefaultFolder = folder;
    open.FileTypes = types;
    open.FileTypeIndex = k.Asked;
    QString offered;
    QTimer::singleShot(50, [&offered, k] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      offered = dialog->selectedNameFilter();
      if (k.Switched >= 0) dialog->selectNameFilter(dialog->nameFilters().value(k.Switched));
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setFocus();
      QTest::keyClicks(name, QLatin1String(k.Chosen));
      QTest::keyClick(name, Qt::Key_Return);
    });
    ASSERT_TRUE(open.Execute()) << k.Chosen;
    EXPECT_EQ(offered, k.Offered) << k.Asked;
    EXPECT_EQ(open.FileName, folder + QStringLiteral("/") + QLatin1String(k.Chosen));
    EXPECT_EQ(open.FileTypeIndex, k.Told) << k.Asked;
  }
}

// Once the save dialog is open, types aName and presses Enter; when the dialog asks whether to replace a file,
// answers aReplace (and, after a No, leaves the dialog with Escape). bAsked tells whether it asked.
void FileDialogsTestSave(const QString& aName, bool aReplace, bool* bAsked) {
  QTimer::singleShot(50, [aName, aReplace, bAsked] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    if (aName.isEmpty()) {
      QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
      return;
    }
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, aName);
    QTimer::singleShot(50, [aReplace, bAsked, dialog] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      *bAsked = box != nullptr;
      if (box == nullptr) return;
      box->button(aReplace ? QMessageBox::Yes : QMessageBox::No)->click();
      if (!aReplace)
        QTimer::singleShot(50, [dialog] { QTest::keyClick(dialog, Qt::Key_Escape); });
    });
    QTest::keyClick(name, Qt::Key_Return);
  });
}

TEST(FileDialogsTest, TheSaveDialogAddsTheExtensionAndAsksBeforeReplacing) {
  tarvik_testing::EnsureUiApp();
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("save_dialog"));
  {
    QFile existing(folder + QStringLiteral("/old.CSV"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  }
  struct TCase {
    const char* Typed;  // empty: Escape
    const char* Extension;
    bool Prompt;
    bool Replace;  // the answer when asked
    bool Chosen;
    const char* Name;  // the name chosen, in the folder
    bool Asked;
  };
  const TCase cases[] = {
      {"plan", ".CSV", true, true, true, "plan.CSV", false},
      {"plan", "CSV", true, true, true, "plan.CSV", false},
      {"plan.txt", ".CSV", true, true, true, "plan.txt", false},
      {"old", ".CSV", true, true, true, "old.CSV", true},
      {"old", ".CSV", true, false, false, "", true},
      {"old", ".CSV", false, false, true, "old.CSV", false},
      {"", ".CSV", true, true, false, "", false},
  };
  for (const TCase& k : cases) {
    TCustomSaveDialogVista save(nullptr);
    save.DefaultFolder = folder;
    save.FileTypes = QStringLiteral("Text (*.txt);;Tables (*.CSV)");
    save.FileTypeIndex = 1;
    save.DefaultExtension = QString::fromLatin1(k.Extension);
    save.OverwritePrompt = k.Prompt;
    bool asked = false;
    FileDialogsTestSave(QString::fromLatin1(k.Typed), k.Replace, &asked);
    const bool chosen = save.Execute();
    const std::string label = std::string(k.Typed) + (k.Prompt ? " asked" : "") + (k.Replace ? " yes" : " no");
    EXPECT_EQ(chosen, k.Chosen) << label;
    EXPECT_EQ(asked, k.Asked) << label;
    if (k.Chosen) {
      EXPECT_EQ(save.FileName, folder + QStringLiteral("/") + QString::fromLatin1(k.Name)) << label;
      EXPECT_EQ(save.FileTypeIndex, 1) << label;
    } else {
      EXPECT_TRUE(save.FileName.isEmpty()) << label;
    }
  }
}

// File > Open of the main window goes through the same check: a project whose path is too long is not opened,
// and the user is told why; one of 259 characters opens.
TEST(FileDialogsTest, TheMainWindowsOpenRefusesATooLongPath) {
  tarvik_testing::EnsureUiApp();
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("long_project_path"));
  ASSERT_LT(projects.size(), 90);
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("long_project_path_admin")));
  QStringList told;
  window.ProjectForm()->Tell = [&told](const QString& aText) { told << aText; };
  window.show();
  QAction* open = nullptr;
  for (QAction* menu : window.menuBar()->actions())
    if (menu->menu() != nullptr)
      for (QAction* a : menu->menu()->actions())
        if (a->text() == QString::fromStdString(T("UiOpenProject"))) open = a;
  ASSERT_NE(open, nullptr);
  const auto demo = [&](const char* aExt) {
    QFile f(projects + QStringLiteral("/Greensboro_Demo.") + QLatin1String(aExt));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  };
  for (const int length : {260, 259}) {
    // The demo project and its first variant copied under a name that makes the project's path that long.
    const QString stem = FileDialogsTestFile(projects, length).chopped(4);
    const QString path = stem + QStringLiteral(".PRJ");
    ASSERT_EQ(path.size(), length);
    for (const char* ext : {"PRJ", "VC0"}) {
      QFile f(stem + QLatin1Char('.') + QLatin1String(ext));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(demo(ext));
    }
    window.ProjectsFolder = QFileInfo(path).path();
    told.clear();
    FileDialogsTestAnswer(path);
    open->trigger();
    const bool opened = !window.Session().ProjectPath().empty();
    EXPECT_EQ(opened, length < kMaxFilePathLength) << length;
    if (length >= kMaxFilePathLength) {
      EXPECT_EQ(told, QStringList{QStringLiteral("The path of this file is too long.")});
      EXPECT_TRUE(window.LogView()->toPlainText().contains(QStringLiteral("The path of this file is too long.")));
    } else {
      EXPECT_EQ(QString::fromStdString(window.Session().ProjectPath()), path) << told.join(QLatin1Char('\n')).toStdString();
    }
  }
}

}  // namespace
}  // namespace tarvik::ui
