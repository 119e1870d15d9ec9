// The program's own cursors and the question a dialog asks after an unexpected error.
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTimer>

#include <gtest/gtest.h>

#include "ui/framework/form_anc.h"
#include "ui/framework/screen_cursors.h"
#include "ui_test_app.h"
#include "util/core/runtime_env.h"

namespace tarvik::ui {
namespace {

// Checks the cursor lookup by number and the question a dialog asks while it is constructed after
// a crash. The pictures and the AfterCrashHooks outlive a single test, so each cursor test first
// calls LoadScreenCursors to set its own starting point, and the crash test puts the hooks back.
// The cursor tests go from the shipped folder, found here under the read-only data path, to a
// damaged copy of it, and then to a dialog that has to load the pictures itself.
QString ShippedCursorsFolder() {
  return QDir(QString::fromStdString(tarvik::RuntimeEnv().DataROPath)).filePath(QStringLiteral("Images/cursors"));
}

}  // namespace

TEST(ScreenCursorsTest, ACursorNumberGivesItsPictureWithItsHotSpot) {
  tarvik_testing::EnsureUiApp();
  LoadScreenCursors(ShippedCursorsFolder());
  struct Case {
    int Number;
    const char* File;
    QPoint HotSpot;
  };
  for (const Case& c : {Case{crPointer, "pointer.png", {1, 1}}, Case{crRotateCamera, "rotate_camera.png", {15, 15}},
                        Case{crCross, "cross.png", {7, 7}}, Case{crCrossRectMinus, "cross_rect_minus.png", {7, 7}},
                        Case{crCrossZoom, "cross_zoom.png", {7, 7}}, Case{crMove, "move.png", {15, 15}},
                        Case{crRotate, "rotate.png", {15, 15}}}) {
    EXPECT_EQ(ScreenCursorFile(c.Number), QString::fromLatin1(c.File));
    const QCursor cursor = ScreenCursor(c.Number);
    EXPECT_TRUE(ScreenCursorLoaded(c.Number)) << c.File;
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << c.File;
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << c.File;
    EXPECT_EQ(cursor.hotSpot(), c.HotSpot) << c.File;
  }
  // Every number has a picture of its own.
  for (int a = crPointer; a <= crRotate; ++a) {
    // Checked before the pixmaps are compared, since an arrow cursor has no pixmap to tell apart.
    // The inner loop stops below a, so each pair is compared once.
    ASSERT_TRUE(ScreenCursorLoaded(a)) << a;
    for (int b = crPointer; b < a; ++b)
      EXPECT_NE(ScreenCursor(a).pixmap().toImage(), ScreenCursor(b).pixmap().toImage()) << a << " " << b;
  }
  // Numbers on both sides of the range, such as 99 and 113, must give the arrow and an empty file
  // name.
  for (const int outside : {0, 99, 113, -1}) {
    EXPECT_EQ(ScreenCursor(outside).shape(), Qt::ArrowCursor) << outside;
    EXPECT_TRUE(ScreenCursorFile(outside).isEmpty()) << outside;
  }
}

TEST(ScreenCursorsTest, AMissingOrUnreadablePictureLeavesTheArrowForItsNumber) {
  tarvik_testing::EnsureUiApp();
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("cursors"));
  // QFile::copy does not overwrite, so the test folder must not hold these pictures yet.
  for (int n = crPointer; n <= crRotate; ++n)
    ASSERT_TRUE(QFile::copy(QDir(ShippedCursorsFolder()).filePath(ScreenCursorFile(n)),
                            QDir(folder).filePath(ScreenCursorFile(n))));
  ASSERT_TRUE(QFile::remove(QDir(folder).filePath(ScreenCursorFile(crCrossPoly))));
  QFile broken(QDir(folder).filePath(ScreenCursorFile(crPanCamera)));
  // The copy is removed before it is rewritten because QFile::copy also copies permissions: a
  // read-only source would give a file that cannot be opened for writing.
  ASSERT_TRUE(QFile::remove(broken.fileName()) && broken.open(QIODevice::WriteOnly));
  broken.write("not a picture");
  // Closing flushes the text to disk before LoadScreenCursors reads the file.
  broken.close();
  LoadScreenCursors(folder);
  for (const int n : {crCrossPoly, crPanCamera}) {
    EXPECT_FALSE(ScreenCursorLoaded(n)) << n;
    EXPECT_EQ(ScreenCursor(n).shape(), Qt::ArrowCursor) << n;
  }
  // One bad picture must not stop the others from loading.
  EXPECT_EQ(ScreenCursor(crCrossPolyPlus).shape(), Qt::BitmapCursor);
  // A folder that is gone: every number is the arrow again.
  LoadScreenCursors(QDir(folder).filePath(QStringLiteral("gone")));
  for (int n = crPointer; n <= crRotate; ++n) EXPECT_EQ(ScreenCursor(n).shape(), Qt::ArrowCursor) << n;
}

TEST(ScreenCursorsTest, ADialogLoadsTheCursorsOfTheDataFolderWhateverTheCurrentFolder) {
  tarvik_testing::EnsureUiApp();
  // Drops what earlier tests loaded, so that pictures found at the end can only come from the
  // dialog.
  LoadScreenCursors(QString());
  ASSERT_FALSE(ScreenCursorLoaded(crCross));
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(tarvik_testing::UiTestFolder(QStringLiteral("elsewhere"))));
  {
    TFormAnc dlg(nullptr, QStringLiteral("CursorDialog"));
    EXPECT_EQ(dlg.ExecuteMDI(), 1);
    dlg.close();
  }
  // The current folder belongs to the whole process. The checks above are EXPECTs, which do not
  // return early, so it is put back even when they fail.
  QDir::setCurrent(before);
  for (int n = crPointer; n <= crRotate; ++n) EXPECT_EQ(ScreenCursor(n).shape(), Qt::BitmapCursor) << n;
}

TEST(AfterCrashTest, ADialogCreatedAfterAnUnexpectedErrorAsksAndNoEndsTheProgram) {
  tarvik_testing::EnsureUiApp();
  struct Case {
    bool Crashed;
    bool Answer;
    bool Asked, Terminated;
  };
  for (const Case& c : {Case{false, false, false, false}, Case{true, true, true, false}, Case{true, false, true, true}}) {
    int asked = 0, terminated = 0;
    QString caption, text;
    // Set before the dialog exists, because its constructor asks. The third hook only counts, so
    // the test process goes on after a No.
    AfterCrashHooks() = {[&c] { return c.Crashed; },
                         [&](const QString& aCaption, const QString& aText) {
                           ++asked;
                           caption = aCaption;
                           text = aText;
                           return c.Answer;
                         },
                         [&terminated] { ++terminated; },
                         {}};
    TFormAnc dlg(nullptr, QStringLiteral("AfterCrashDialog"));
    // The hooks hold references to this round's locals and must not outlive it.
    AfterCrashHooks() = {};
    EXPECT_EQ(asked, c.Asked ? 1 : 0) << c.Crashed << c.Answer;
    EXPECT_EQ(terminated, c.Terminated ? 1 : 0) << c.Crashed << c.Answer;
    EXPECT_EQ(dlg.Terminated(), c.Terminated);
    if (c.Asked) {
      EXPECT_EQ(caption, QStringLiteral("Warning"));
      EXPECT_TRUE(text.contains(QStringLiteral("unexpected error"))) << text.toStdString();
    }
    if (c.Terminated) {
      // The program is ending: the dialog never shows.
      EXPECT_EQ(dlg.Execute(), mrCancel);
      EXPECT_EQ(dlg.ExecuteMDI(), 0);
      EXPECT_FALSE(dlg.isVisible());
      EXPECT_EQ(dlg.ExecCount(), 0);
    } else {
      // Queued before Execute, which blocks until the dialog closes. The reject waits for the form
      // to be ready, for 5 seconds at most.
      QTimer::singleShot(0, &dlg, [&dlg] {
        if (QTest::qWaitFor([&dlg] { return dlg.FormReady(); }, 5000)) dlg.reject();
      });
      EXPECT_EQ(dlg.Execute(), mrCancel);
      // Execute returns mrCancel in both branches; the count, 1 here and 0 above, shows whether
      // the dialog really ran.
      EXPECT_EQ(dlg.ExecCount(), 1);
    }
  }
}

}  // namespace tarvik::ui
