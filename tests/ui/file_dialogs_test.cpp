// The open dialog driven as a user does: a path typed into its name box and Enter, or Escape.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "ui/framework/file_dialogs.h"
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

}  // namespace
}  // namespace tarvik::ui
