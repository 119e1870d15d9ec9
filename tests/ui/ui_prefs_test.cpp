// "UIPrefs.ini": placements kept between runs, in UTF-16LE with its byte-order mark.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <QStyle>

#include "ui/framework/form_anc.h"
#include "ui/framework/screen_fit.h"
#include "ui/framework/ui_prefs.h"
#include "ui/shell/main_window.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

TEST(UIPrefsTest, RoundTripInUtf16WithItsMark) {
  tarvik_testing::EnsureUiApp();
  const QString path = QDir(tarvik_testing::UiTestFolder(QStringLiteral("prefs"))).filePath(QStringLiteral("UIPrefs.ini"));
  TUIPrefs prefs;
  ASSERT_TRUE(prefs.Load(path));  // no file yet: empty
  EXPECT_FALSE(prefs.Placement(QStringLiteral("Dialog")).has_value());
  prefs.SetPlacement(QStringLiteral("Dialog"), {QRect(10, 20, 300, 200), false});
  prefs.SetPlacement(QStringLiteral("Réglages"), {QRect(5, 6, 70, 80), true});
  ASSERT_TRUE(prefs.Save(path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray raw = f.readAll();
  ASSERT_GE(raw.size(), 4);
  EXPECT_EQ(static_cast<unsigned char>(raw[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(raw[1]), 0xFE);
  EXPECT_EQ(raw[2], '[');
  EXPECT_EQ(raw[3], '\0');
  TUIPrefs back;
  ASSERT_TRUE(back.Load(path));
  const auto d = back.Placement(QStringLiteral("Dialog"));
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->Geometry, QRect(10, 20, 300, 200));
  EXPECT_FALSE(d->Maximized);
  const auto r = back.Placement(QStringLiteral("Réglages"));
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->Maximized);
}

// A dialog's own items beside its placement: read back through the file; missing or no number gives the default.
TEST(UIPrefsTest, ADialogsOwnItems) {
  tarvik_testing::EnsureUiApp();
  const QString path = QDir(tarvik_testing::UiTestFolder(QStringLiteral("prefs_items"))).filePath(QStringLiteral("UIPrefs.ini"));
  {
    TUIPrefs prefs;
    prefs.SetPlacement(QStringLiteral("Dialog"), {QRect(10, 20, 300, 200), false});
    prefs.SetInteger(QStringLiteral("Dialog"), QStringLiteral("PanelHeight"), -420);
    ASSERT_TRUE(prefs.Save(path));
  }
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::Append));
  const QString more = QStringLiteral("[Other]\r\nPanelHeight=tall\r\n");
  f.write(reinterpret_cast<const char*>(more.utf16()), more.size() * 2);
  f.close();
  TUIPrefs back;
  ASSERT_TRUE(back.Load(path));
  struct TCase {
    const char* Dialog;
    const char* Key;
    int Expected;
  };
  for (const TCase& c : {TCase{"Dialog", "PanelHeight", -420}, TCase{"Dialog", "Width", 300},
                         TCase{"Dialog", "Missing", 7}, TCase{"Other", "PanelHeight", 7}, TCase{"None", "PanelHeight", 7}})
    EXPECT_EQ(back.Integer(QLatin1String(c.Dialog), QLatin1String(c.Key), 7), c.Expected) << c.Dialog << " " << c.Key;
  EXPECT_EQ(back.Placement(QStringLiteral("Dialog"))->Geometry, QRect(10, 20, 300, 200));  // the items beside it
  // Written with the placement first, in its order, then the dialog's own items.
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray raw = written.readAll().mid(2);
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
  EXPECT_TRUE(text.startsWith(QStringLiteral("[Dialog]\r\nMaximized=0\r\nLeft=10\r\nTop=20\r\nWidth=300\r\nHeight=200\r\n"
                                             "PanelHeight=-420\r\n")))
      << text.toStdString();
}

TEST(UIPrefsTest, ADialogComesBackWithItsSize) {
  tarvik_testing::EnsureUiApp();
  const QString path = QDir(tarvik_testing::UiTestFolder(QStringLiteral("prefs_dialog"))).filePath(QStringLiteral("UIPrefs.ini"));
  SetUIPrefsPath(path);
  {
    TFormAnc dlg(nullptr, QStringLiteral("SizedDialog"));
    dlg.SetPrefSection(QStringLiteral("SizedDialog"));
    dlg.show();
    QTRY_VERIFY(dlg.FormReady());
    dlg.resize(432, 321);
    QTest::qWait(20);
    dlg.reject();
  }
  // The section holds the outer size: the client area and the window's frame.
  TUIPrefs kept;
  ASSERT_TRUE(kept.Load(path));
  const QMargins frame = EstimatedFrameMargins();
  EXPECT_EQ(kept.Window(QStringLiteral("SizedDialog"))->Width, 432 + frame.left() + frame.right());
  EXPECT_EQ(kept.Window(QStringLiteral("SizedDialog"))->Height, 321 + frame.top() + frame.bottom());
  TFormAnc again(nullptr, QStringLiteral("SizedDialog"));
  again.SetPrefSection(QStringLiteral("SizedDialog"));
  again.show();
  QTRY_VERIFY(again.FormReady());
  EXPECT_EQ(again.size(), QSize(432, 321));
  again.reject();
  SetUIPrefsPath({});
}

TEST(UIPrefsTest, AKeptEdgeComesBackOntoTheDesktop) {
  struct TCase {
    const char* Name;
    int Edge, Size, Expected;
  };
  // A desktop from 0 to 1920.
  for (const TCase& c : {TCase{"on the desktop", 123, 400, 123}, TCase{"left of it", -1001, 400, 0},
                         TCase{"on a monitor since detached", 5000, 400, 1520},
                         TCase{"wider than the desktop", 100, 3000, 0}, TCase{"its far edge on the desktop's", 1520, 400, 1520}})
    EXPECT_EQ(ClampIntoDesktop(c.Edge, c.Size, 0, 1920), c.Expected) << c.Name;
}

TEST(UIPrefsTest, ADialogIsPlacedByItsCodes) {
  struct TCase {
    const char* Name;
    int PosX, PosY, Width;
    QPoint Expected;
  };
  // A 1920 x 1200 desktop whose work area stops 40 pixels above its bottom; the parent's corner at (100, 50), a
  // caption 23 pixels high; the dialog 400 (or as given) x 300 pixels, at (700, 500) before it is placed.
  const QRect desk(0, 0, 1920, 1200), area(0, 0, 1920, 1160);
  for (const TCase& c : {TCase{"one caption in from the parent", -3, -3, 400, {123, 73}},
                         TCase{"on the parent's corner", -4, -4, 400, {100, 50}},
                         TCase{"20 right of, 100 below the parent's corner", -20, -100, 400, {120, 150}},
                         TCase{"the work area's far sides, 28 above its bottom", -1, -1, 400, {1520, 832}},
                         TCase{"inside the work area's corner", -2, -2, 400, {1, 1}},
                         TCase{"centred in the work area", -5, -5, 400, {760, 430}},
                         TCase{"unchanged", 0, 0, 400, {700, 500}},
                         TCase{"absolute", 300, 1100, 400, {300, 900}},
                         TCase{"absolute beyond -1000, brought onto the desktop", -1001, -2000, 400, {0, 0}},
                         TCase{"wider than the desktop", -3, -3, 3000, {0, 73}}})
    EXPECT_EQ(PlaceByCodes(c.PosX, c.PosY, QRect(700, 500, c.Width, 300), area, QPoint(100, 50), 23, desk), c.Expected)
        << c.Name;
  // Code 0 leaves the edge where it is, off the desktop too.
  EXPECT_EQ(PlaceByCodes(0, 0, QRect(-50, 1500, 400, 300), area, QPoint(100, 50), 23, desk), QPoint(-50, 1500));
}

// The window's outer rectangle, as the placement codes and the kept keys speak of it.
QRect Outer(const QWidget& aWindow) { return aWindow.geometry().marginsAdded(WindowFrameMargins(aWindow)); }

TEST(UIPrefsTest, ADialogOpensWhereItsCodesPutItOverItsParent) {
  tarvik_testing::EnsureUiApp();
  SetUIPrefsPath({});
  QWidget parent;
  parent.setGeometry(300, 200, 800, 600);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  for (const QPoint codes : {QPoint(-4, -100), QPoint(-3, -3)}) {
    TFormAnc dlg(&parent, QStringLiteral("PlacedDialog"));
    dlg.resize(300, 200);
    dlg.PosX = codes.x();
    dlg.PosY = codes.y();
    dlg.show();
    QTRY_VERIFY(dlg.FormReady());
    const int caption = dlg.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dlg);
    const QPoint offset = codes.x() == -4 ? QPoint(0, 100) : QPoint(caption, caption);
    EXPECT_EQ(Outer(dlg).topLeft(), Outer(parent).topLeft() + offset) << codes.x();
    dlg.reject();
  }
}

// Writes one section of the preferences file as an earlier run left it.
void WriteSection(const QString& aPath, const QString& aSection, const QString& aKeys);

TEST(UIPrefsTest, OnlyADialogWithASectionKeepsItsWindowAndItsSectionIsWrittenAfresh) {
  tarvik_testing::EnsureUiApp();
  const QString path = QDir(tarvik_testing::UiTestFolder(QStringLiteral("prefs_section"))).filePath(QStringLiteral("UIPrefs.ini"));
  SetUIPrefsPath(path);
  {
    // No section: the file is neither read (the kept size stays unused) nor written.
    WriteSection(path, QStringLiteral("Unkept"), QStringLiteral("Maximized=0\r\nWidth=432\r\nHeight=321\r\n"));
    const QByteArray before = [&] {
      QFile f(path);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    TFormAnc dlg(nullptr, QStringLiteral("Unkept"));
    dlg.resize(250, 150);
    dlg.show();
    QTRY_VERIFY(dlg.FormReady());
    EXPECT_EQ(dlg.size(), QSize(250, 150));
    dlg.reject();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
  }
  {
    // A key the dialog no longer writes does not stay in its section.
    WriteSection(path, QStringLiteral("Kept"), QStringLiteral("Maximized=0\r\nStaleItem=5\r\n"));
    TFormAnc dlg(nullptr, QStringLiteral("Kept"));
    dlg.SetPrefSection(QStringLiteral("Kept"));
    dlg.show();
    QTRY_VERIFY(dlg.FormReady());
    dlg.reject();
    TUIPrefs back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.Integer(QStringLiteral("Kept"), QStringLiteral("StaleItem"), -1), -1);
    EXPECT_TRUE(back.Window(QStringLiteral("Kept"))->Width.has_value());
  }
  SetUIPrefsPath({});
}

// A dialog that keeps its window its own way replaces the whole load and save: the framework calls its own when it
// becomes ready and when it closes, and the base's reading and writing of the section do not run.
TEST(UIPrefsTest, ADialogMayReplaceTheWholeLoadAndSaveOfItsSection) {
  tarvik_testing::EnsureUiApp();
  const QString path = QDir(tarvik_testing::UiTestFolder(QStringLiteral("prefs_own"))).filePath(QStringLiteral("UIPrefs.ini"));
  SetUIPrefsPath(path);
  WriteSection(path, QStringLiteral("OwnWay"), QStringLiteral("Maximized=0\r\nWidth=432\r\nHeight=321\r\n"));
  struct TOwnWayForm : TFormAnc {
    TOwnWayForm() : TFormAnc(nullptr, QStringLiteral("OwnWay")) { SetPrefSection(QStringLiteral("OwnWay")); }
    void LoadUIPrefs() override { ++Loads; }
    void SaveUIPrefs() override { Saves += Loads; }
    int Loads = 0, Saves = 0;
  };
  TOwnWayForm dlg;
  dlg.resize(250, 150);
  dlg.show();
  QTRY_VERIFY(dlg.FormReady());
  EXPECT_EQ(dlg.Loads, 1);
  EXPECT_EQ(dlg.size(), QSize(250, 150));
  dlg.reject();
  EXPECT_EQ(dlg.Saves, 1);
  TUIPrefs back;
  ASSERT_TRUE(back.Load(path));
  EXPECT_EQ(back.Window(QStringLiteral("OwnWay"))->Width, 432) << "the base did not rewrite the section";
  SetUIPrefsPath({});
}

// Writes one section of the preferences file as an earlier run left it.
void WriteSection(const QString& aPath, const QString& aSection, const QString& aKeys) {
  const QString text = QLatin1Char('[') + aSection + QStringLiteral("]\r\n") + aKeys;
  QFile f(aPath);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\xFF\xFE", 2);
  f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

TEST(UIPrefsTest, AKeptPlaceIsBroughtOntoTheDesktopAndAMaximisedDialogComesBackMaximised) {
  tarvik_testing::EnsureUiApp();
  const QString path = QDir(tarvik_testing::UiTestFolder(QStringLiteral("prefs_kept"))).filePath(QStringLiteral("UIPrefs.ini"));
  SetUIPrefsPath(path);
  const QString name = QStringLiteral("KeptDialog");
  {
    // Left from a monitor no longer there, Top no number (the dialog keeps its own), a size it can take.
    WriteSection(path, name, QStringLiteral("Maximized=0\r\nLeft=50000\r\nTop=high\r\nWidth=432\r\nHeight=321\r\n"));
    TFormAnc dlg(nullptr, name);
    dlg.SetPrefSection(name);
    dlg.show();
    QTRY_VERIFY(dlg.FormReady());
    const QRect desk = dlg.screen()->virtualGeometry();
    EXPECT_EQ(Outer(dlg).size(), QSize(432, 321));
    EXPECT_LE(Outer(dlg).left() + Outer(dlg).width(), desk.left() + desk.width());
    EXPECT_GE(Outer(dlg).left(), desk.left());
    dlg.reject();
  }
  {
    // Opened wider than it was kept, near the desktop's far edge where it stays whole at its kept size: it comes back
    // at its kept place, not at the one its opening size would have needed.
    const QRect desk = QGuiApplication::primaryScreen()->virtualGeometry();
    const int left = desk.left() + desk.width() - 432 - 50;
    WriteSection(path, name, QStringLiteral("Maximized=0\r\nLeft=%1\r\nTop=%2\r\nWidth=432\r\nHeight=321\r\n")
                                 .arg(left)
                                 .arg(desk.top() + 100));
    TFormAnc dlg(nullptr, name);
    dlg.SetPrefSection(name);
    dlg.resize(desk.width() - 20, 321);
    dlg.show();
    QTRY_VERIFY(dlg.FormReady());
    EXPECT_EQ(Outer(dlg), QRect(left, desk.top() + 100, 432, 321));
    dlg.reject();
  }
  {
    // Maximised: the size kept beside it is not read.
    WriteSection(path, name, QStringLiteral("Maximized=7\r\nLeft=10\r\nTop=10\r\nWidth=100\r\nHeight=90\r\n"));
    TFormAnc dlg(nullptr, name);
    dlg.SetPrefSection(name);
    dlg.show();
    QTRY_VERIFY(dlg.FormReady());
    QTRY_VERIFY(dlg.isMaximized());
    QTRY_VERIFY(dlg.width() > 100);
    const QRect bounds = Outer(dlg);
    dlg.reject();
    // Closed maximised, the section holds the state and the maximised bounds.
    TUIPrefs back;
    ASSERT_TRUE(back.Load(path));
    const auto w = back.Window(name);
    ASSERT_TRUE(w.has_value());
    EXPECT_TRUE(w->Maximized);
    EXPECT_EQ(w->Width, bounds.width());
    EXPECT_EQ(w->Height, bounds.height());
  }
  SetUIPrefsPath({});
}

// The home window keeps its window as the dialogs do: nothing on a first start, its section read when shown and
// written afresh when it closes.
TEST(UIPrefsTest, TheHomeWindowComesBackWhereItWasLeft) {
  tarvik_testing::EnsureUiApp();
  const QString path = QDir(tarvik_testing::UiTestFolder(QStringLiteral("prefs_home"))).filePath(QStringLiteral("UIPrefs.ini"));
  QFile::remove(path);
  SetUIPrefsPath(path);
  const QString admin = tarvik_testing::UiTestFolder(QStringLiteral("prefs_home_admin"));
  {
    TMainWindow first(admin);
    first.show();
    EXPECT_EQ(first.size(), QSize(760, 560));
    first.resize(1000, 700);
    ASSERT_TRUE(first.close());
  }
  TUIPrefs kept;
  ASSERT_TRUE(kept.Load(path));
  const auto w = kept.Window(QStringLiteral("HomeForm"));
  ASSERT_TRUE(w.has_value());
  const QMargins frame = EstimatedFrameMargins();
  EXPECT_EQ(w->Width, 1000 + frame.left() + frame.right());
  EXPECT_EQ(w->Height, 700 + frame.top() + frame.bottom());
  EXPECT_FALSE(w->Maximized);
  WriteSection(path, QStringLiteral("HomeForm"),
               QStringLiteral("Maximized=0\r\nLeft=40\r\nTop=30\r\nWidth=1100\r\nHeight=800\r\n"));
  {
    TMainWindow again(admin);
    again.show();
    QTRY_COMPARE(Outer(again), QRect(40, 30, 1100, 800));
    ASSERT_TRUE(again.close());
  }
  SetUIPrefsPath({});
}

// A kept size is given only within the window's smallest and largest; a window with no smallest takes 0 too.
TEST(UIPrefsTest, AKeptSizeIsGivenWithinTheWindowsLimits) {
  tarvik_testing::EnsureUiApp();
  struct TCase {
    const char* Name;
    int MinWidth, MaxWidth, Kept;
    bool Applied;
  };
  const QMargins frame = EstimatedFrameMargins();
  const int fw = frame.left() + frame.right();
  for (const TCase& c : {TCase{"no limits, 0", 0, QWIDGETSIZE_MAX, 0, true},
                         TCase{"within", 200, 600, 400 + fw, true},
                         TCase{"at the smallest", 200, 600, 200 + fw, true},
                         TCase{"below the smallest", 200, 600, 199 + fw, false},
                         TCase{"above the largest", 200, 600, 601 + fw, false}}) {
    QWidget win;
    win.setMinimumWidth(c.MinWidth);
    win.setMaximumWidth(c.MaxWidth);
    win.resize(300, 200);
    TKeptWindow kept;
    kept.Width = c.Kept;
    ApplyKeptWindow(win, kept);
    EXPECT_EQ(win.width(), c.Applied ? std::max(c.Kept - fw, 0) : 300) << c.Name;
  }
}

}  // namespace
}  // namespace tarvik::ui
