// "UIPrefs.ini": placements kept between runs, in UTF-16LE with its byte-order mark.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/framework/form_anc.h"
#include "ui/framework/ui_prefs.h"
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
    dlg.show();
    QTRY_VERIFY(dlg.FormReady());
    dlg.resize(432, 321);
    QTest::qWait(20);
    dlg.reject();
  }
  TFormAnc again(nullptr, QStringLiteral("SizedDialog"));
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
    dlg.show();
    QTRY_VERIFY(dlg.FormReady());
    const QRect desk = dlg.screen()->virtualGeometry();
    EXPECT_EQ(dlg.size(), QSize(432, 321));
    EXPECT_LE(dlg.geometry().left() + dlg.width(), desk.left() + desk.width());
    EXPECT_GE(dlg.geometry().left(), desk.left());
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
    dlg.resize(desk.width() - 20, 321);
    dlg.show();
    QTRY_VERIFY(dlg.FormReady());
    EXPECT_EQ(dlg.geometry(), QRect(left, desk.top() + 100, 432, 321));
    dlg.reject();
  }
  {
    // Maximised: the size kept beside it is not read.
    WriteSection(path, name, QStringLiteral("Maximized=7\r\nLeft=10\r\nTop=10\r\nWidth=100\r\nHeight=90\r\n"));
    TFormAnc dlg(nullptr, name);
    dlg.show();
    QTRY_VERIFY(dlg.FormReady());
    QTRY_VERIFY(dlg.isMaximized());
    QTRY_VERIFY(dlg.width() > 100);
    const QRect bounds = dlg.geometry();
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

}  // namespace
}  // namespace tarvik::ui
