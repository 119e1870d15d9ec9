// The tall windows (those near the screen's height) on a real X display of 1366 x 768 under a window manager (the
// xcb platform; the ui_x_window_manager test starts Xvfb and openbox for it), where a window is framed, and may be
// placed, by the window manager some time after the program shows it: each opened by name five times, as
// `tarvik --screenshot` opens it, and looked at once the window manager has framed it. Its frame must lie within
// the screen's work area, and its size be the same at every opening. The offscreen platform of the other tests has
// no window manager: this suite skips there (ui_screen_fit checks every window on it).
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/framework/screenshot_table.h"
#include "ui/shell/screenshots.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

QString WmRectText(const QRect& aRect) {
  return QStringLiteral("%1 x %2 at (%3, %4)").arg(aRect.width()).arg(aRect.height()).arg(aRect.x()).arg(aRect.y());
}

TEST(XDisplayWindowManager, EveryTallWindowOpensWithinTheScreenAtOneSize) {
  tarvik_testing::EnsureUiApp();
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X display with a window manager; run by the ui_x_window_manager test";
  // One of each dialog whose window comes near the screen's height on a small screen (the tallest of their pages).
  const QStringList names = {
      QStringLiteral("tmy"),           QStringLiteral("economic_results"), QStringLiteral("grid_system"),
      QStringLiteral("site"),          QStringLiteral("detailed_losses"),  QStringLiteral("meteo_file"),
      QStringLiteral("meteo_format"),  QStringLiteral("module_layout"),    QStringLiteral("battery"),
      QStringLiteral("sa_controller"), QStringLiteral("standalone_system"), QStringLiteral("water_use"),
      QStringLiteral("orientation_analysis"), QStringLiteral("iam_tool"), QStringLiteral("pump_controller"),
      QStringLiteral("se_inverter_list"), QStringLiteral("pumping_system"), QStringLiteral("grid_storage"),
      QStringLiteral("mismatch"),      QStringLiteral("report_options"),   QStringLiteral("results"),
      QStringLiteral("orientation"),   QStringLiteral("ageing"),           QStringLiteral("tracker_field")};
  const QString demo = tarvik_testing::CopyDemoTree(QStringLiteral("x_window_manager")) + QStringLiteral("/Greensboro_Demo.PRJ");
  const QString admin = tarvik_testing::UiTestFolder(QStringLiteral("x_window_manager_admin"));
  const QString picture = QDir(tarvik_testing::UiTestFolder(QStringLiteral("x_window_manager_pictures"))).filePath(QStringLiteral("w.png"));
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    QStringList sizes;
    for (int opening = 0; opening < 5; ++opening) {
      bool framed = false;
      QRect frame, area;
      QSize size;
      ScreenshotShownHook() = [&](QWidget& aWidget) {
        QWidget& w = *aWidget.window();
        // The window manager frames the window once it has taken it: the frame then stands around the client area.
        framed = QTest::qWaitFor([&w] { return w.frameGeometry() != w.geometry(); }, 10000);
        // What the window does once framed (the framework fits it again) is queued there.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        frame = w.frameGeometry();
        size = w.size();
        area = w.screen() != nullptr ? w.screen()->availableGeometry() : QRect();
      };
      EXPECT_EQ(WriteScreenshot(name, picture, demo, admin), 0);
      ScreenshotShownHook() = nullptr;
      ASSERT_TRUE(framed) << "no window manager framed the window";
      EXPECT_TRUE(area.contains(frame)) << "opening " << opening + 1 << ": the frame, " << WmRectText(frame).toStdString()
                                        << ", passes the screen's work area, " << WmRectText(area).toStdString();
      sizes << QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
    }
    EXPECT_EQ(sizes.count(sizes.front()), sizes.size()) << "sizes at the five openings: " << sizes.join(QStringLiteral(", ")).toStdString();
  }
}

}  // namespace
}  // namespace tarvik::ui
