// The tall windows (those near the screen's height) on a real X display of 1366 x 768 under a window manager (the
// xcb platform; the ui_x_window_manager test starts Xvfb and openbox for it), where a window is framed, and may be
// placed, by the window manager some time after the program shows it: each opened by name five times, as
// `tarvik --screenshot` opens it, and looked at once it has settled: the window manager has framed and mapped it, and
// the X server holds it where and as large as the program believes it is. What is checked is what the X server
// holds: the window's frame (the window manager's, as it publishes it) must lie within the screen's work area, and
// the window's place and size be the same at every opening. The offscreen platform of the other tests has no window manager:
// this suite skips there (ui_screen_fit checks every window on it).
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "ui/framework/screenshot_table.h"
#include "ui/shell/screenshots.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

QString WmRectText(const QRect& aRect) {
  return QStringLiteral("%1 x %2 at (%3, %4)").arg(aRect.width()).arg(aRect.height()).arg(aRect.x()).arg(aRect.y());
}

// What the X server holds of a top-level window: the frame the window manager published around it
// (_NET_FRAME_EXTENTS, which it sets as it frames the window) and the window's client area on the screen.
struct TXServerWindow {
  bool Framed = false;
  QMargins Frame;
  QRect Client;
};

template <typename T>
using TXReply = std::unique_ptr<T, decltype(&std::free)>;

TXServerWindow XServerWindow(const QWidget& aWindow) {
  TXServerWindow x;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || aWindow.windowHandle() == nullptr) return x;
  xcb_connection_t* c = x11->connection();
  const auto id = static_cast<xcb_window_t>(aWindow.windowHandle()->winId());
  static constexpr char kExtents[] = "_NET_FRAME_EXTENTS";
  const TXReply<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kExtents - 1, kExtents), nullptr), &std::free);
  const TXReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
  if (atom == nullptr || geometry == nullptr) return x;
  const TXReply<xcb_translate_coordinates_reply_t> onRoot(
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, geometry->root, 0, 0), nullptr), &std::free);
  const TXReply<xcb_get_property_reply_t> extents(
      xcb_get_property_reply(c, xcb_get_property(c, 0, id, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr), &std::free);
  if (onRoot != nullptr) x.Client = QRect(onRoot->dst_x, onRoot->dst_y, geometry->width, geometry->height);
  if (extents != nullptr && extents->format == 32 && xcb_get_property_value_length(extents.get()) == 16) {
    // Left, right, top, bottom.
    const auto* e = static_cast<const uint32_t*>(xcb_get_property_value(extents.get()));
    x.Framed = true;
    x.Frame = QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
  }
  return x;
}

TEST(XDisplayWindowManager, EveryTallWindowOpensWithinTheScreenAtOnePlaceAndSize) {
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
    QStringList places;
    for (int opening = 0; opening < 5; ++opening) {
      bool settled = false;
      TXServerWindow x;
      QRect believed, area;
      ScreenshotShownHook() = [&](QWidget& aWidget) {
        QWidget& w = *aWidget.window();
        // Settled at two looks in a row, the events between them handled (what the program does once the window is
        // framed, or once it is told where the window manager put it, comes between them).
        bool before = false;
        settled = QTest::qWaitFor(
            [&] {
              x = XServerWindow(w);
              believed = w.geometry();
              const bool now = x.Framed && w.windowHandle()->isExposed() && x.Client == believed;
              const bool twice = now && before;
              before = now;
              return twice;
            },
            60000);
        area = w.screen() != nullptr ? w.screen()->availableGeometry() : QRect();
      };
      EXPECT_EQ(WriteScreenshot(name, picture, demo, admin), 0);
      ScreenshotShownHook() = nullptr;
      ASSERT_TRUE(settled) << "opening " << opening + 1 << ": the window did not settle: the X server holds "
                           << WmRectText(x.Client).toStdString() << (x.Framed ? ", framed" : ", not framed")
                           << ", the program believes " << WmRectText(believed).toStdString();
      const QRect frame = x.Client.marginsAdded(x.Frame);
      EXPECT_TRUE(area.contains(frame)) << "opening " << opening + 1 << ": the frame, " << WmRectText(frame).toStdString()
                                        << ", passes the screen's work area, " << WmRectText(area).toStdString();
      places << WmRectText(x.Client);
    }
    EXPECT_EQ(places.count(places.front()), places.size())
        << "where and how large at the five openings: " << places.join(QStringLiteral(", ")).toStdString();
  }
}

}  // namespace
}  // namespace tarvik::ui
