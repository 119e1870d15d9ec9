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
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "ui/framework/screen_fit.h"
#include "ui/framework/screenshot_table.h"
#include "ui/shell/screenshots.h"
#include "screen_fit_checks.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::FitRectText;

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

// Waits until aWindow has settled: the window manager has framed and mapped it, and the X server holds it where and
// as large as the program believes it is, at every look for a moment, the events between them handled (what the
// program does once the window is framed, or once it is told where the window manager put it, comes between them). False
// when it has not within a minute (a loaded machine frames slowly); bX and bBelieved then say how far it got.
bool WaitUntilSettled(QWidget& aWindow, TXServerWindow& bX, QRect& bBelieved) {
  // Held for a while, not only at two looks: what a window does once mapped (a layout asked again as the window
  // manager activates it) may come a moment after it first looks settled, and a window looked at in between was
  // taken for one that opens at another size.
  QElapsedTimer held;
  return QTest::qWaitFor(
      [&] {
        bX = XServerWindow(aWindow);
        bBelieved = aWindow.geometry();
        const bool now = bX.Framed && aWindow.windowHandle()->isExposed() && bX.Client == bBelieved;
        if (!now) {
          held.invalidate();
          return false;
        }
        if (!held.isValid()) held.start();
        return held.elapsed() >= 300;
      },
      60000);
}

std::string NotSettledText(const TXServerWindow& aX, const QRect& aBelieved) {
  return "the window did not settle: the X server holds " + FitRectText(aX.Client).toStdString() +
         (aX.Framed ? ", framed" : ", not framed") + ", the program believes " + FitRectText(aBelieved).toStdString();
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
      QStringLiteral("orientation"),   QStringLiteral("ageing"),           QStringLiteral("tracker_field"),
      QStringLiteral("pv_module_size")};
  // Those whose labels and buttons must all be in view sideways, at the widest page they open on (their columns
  // side by side at the screen's width).
  const QStringList wholeSideways = {QStringLiteral("economic_results"), QStringLiteral("report_options"),
                                     QStringLiteral("pv_module_size"), QStringLiteral("site"),
                                     QStringLiteral("orientation_analysis")};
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
      QStringList sideways;
      ScreenshotShownHook() = [&](QWidget& aWidget) {
        settled = WaitUntilSettled(*aWidget.window(), x, believed);
        area = aWidget.screen() != nullptr ? aWidget.screen()->availableGeometry() : QRect();
        sideways = tarvik_testing::SidewaysScrolledPanels(*aWidget.window());
        if (wholeSideways.contains(name)) sideways << tarvik_testing::CutOffSideways(*aWidget.window());
      };
      EXPECT_EQ(WriteScreenshot(name, picture, demo, admin), 0);
      ScreenshotShownHook() = nullptr;
      ASSERT_TRUE(settled) << "opening " << opening + 1 << ": " << NotSettledText(x, believed);
      const QRect frame = x.Client.marginsAdded(x.Frame);
      EXPECT_TRUE(area.contains(frame)) << "opening " << opening + 1 << ": the frame, " << FitRectText(frame).toStdString()
                                        << ", passes the screen's work area, " << FitRectText(area).toStdString();
      EXPECT_TRUE(sideways.isEmpty()) << "opening " << opening + 1 << ", cut off or scrolled sideways: "
                                      << sideways.join(QStringLiteral(", ")).toStdString();
      places << FitRectText(x.Client);
    }
    EXPECT_EQ(places.count(places.front()), places.size())
        << "where and how large at the five openings: " << places.join(QStringLiteral(", ")).toStdString();
  }
}

// The site dialog over the demo project's site, as the screenshot opens it: each region chosen in turn (the
// countries' list changes with it), the window settled again, its frame within the work area.
TEST(XDisplayWindowManager, TheSiteDialogStaysWithinTheScreenWhenARegionIsChosen) {
  tarvik_testing::EnsureUiApp();
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X display with a window manager; run by the ui_x_window_manager test";
  const QString demo = tarvik_testing::CopyDemoTree(QStringLiteral("x_window_manager_site")) + QStringLiteral("/Greensboro_Demo.PRJ");
  const QString admin = tarvik_testing::UiTestFolder(QStringLiteral("x_window_manager_site_admin"));
  const QString picture = QDir(tarvik_testing::UiTestFolder(QStringLiteral("x_window_manager_pictures"))).filePath(QStringLiteral("s.png"));
  int chosen = 0;
  ScreenshotShownHook() = [&](QWidget& aWidget) {
    QWidget& dlg = *aWidget.window();
    TXServerWindow x;
    QRect believed;
    ASSERT_TRUE(WaitUntilSettled(dlg, x, believed)) << NotSettledText(x, believed);
    auto* region = dlg.findChild<QComboBox*>(QStringLiteral("RegionCBox"));
    ASSERT_NE(region, nullptr);
    const QRect area = dlg.screen()->availableGeometry();
    QStringList regions;
    for (int i = 0; i < region->count(); ++i)
      if (!region->itemText(i).isEmpty()) regions << region->itemText(i);
    for (const QString& r : regions) {
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(region, r));
      ++chosen;
      const std::string what = "region \"" + region->currentText().toStdString() + "\": ";
      ASSERT_TRUE(WaitUntilSettled(dlg, x, believed)) << what << NotSettledText(x, believed);
      const QRect frame = x.Client.marginsAdded(x.Frame);
      EXPECT_TRUE(area.contains(frame)) << what << "the frame, " << FitRectText(frame).toStdString()
                                        << ", passes the screen's work area, " << FitRectText(area).toStdString();
    }
  };
  EXPECT_EQ(WriteScreenshot(QStringLiteral("site"), picture, demo, admin), 0);
  ScreenshotShownHook() = nullptr;
  EXPECT_GT(chosen, 1) << "no region to choose";
}

// The grid system dialog brought to its widest content, as the user does it (a four-input inverter, sized for
// 60 kWp), on the X display: once settled, its frame within the work area, and its columns in view without sideways
// scrolling.
TEST(XDisplayWindowManager, TheGridSystemDialogAtItsWidestShowsItsColumnsWithoutScrollingSideways) {
  tarvik_testing::EnsureUiApp();
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X display with a window manager; run by the ui_x_window_manager test";
  tarvik_testing::TGridSystemAtItsWidest grid(QStringLiteral("x_window_manager_grid"));
  ASSERT_NO_FATAL_FAILURE(grid.Open());
  TSystemegridForm& dlg = *grid.Dlg;
  TXServerWindow x;
  QRect believed;
  ASSERT_TRUE(WaitUntilSettled(dlg, x, believed)) << NotSettledText(x, believed);
  const QRect frame = x.Client.marginsAdded(x.Frame), area = dlg.screen()->availableGeometry();
  EXPECT_TRUE(area.contains(frame)) << "the frame, " << FitRectText(frame).toStdString() << ", passes the screen's work area, "
                                    << FitRectText(area).toStdString();
  const QStringList faults = tarvik_testing::SidewaysScrolledPanels(dlg) + tarvik_testing::CutOffSideways(dlg);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  dlg.reject();
}

// A dialog that grows just after it is shown, while the window manager frames it (as one whose content fills once it
// shows): once settled, the X server holds it at the size it grew to, not at the size it was shown with, and its
// frame lies within the work area. The window manager frames it from the geometry it read as the window was shown;
// the later request is lost unless it is asked again once the window is mapped.
TEST(XDisplayWindowManager, ADialogThatGrowsJustAfterItIsShownIsHeldAtItsNewSize) {
  tarvik_testing::EnsureUiApp();
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X display with a window manager; run by the ui_x_window_manager test";
  for (int opening = 0; opening < 5; ++opening) {
    QDialog dlg;
    dlg.setObjectName(QStringLiteral("GrowingDialog"));
    dlg.resize(300, 200);
    FollowWindowWhileFramed(dlg);
    dlg.show();
    // The map request goes out and the window manager starts framing the window; the dialog then grows.
    QCoreApplication::processEvents();
    const QSize grown(640 + 10 * opening, 480);
    dlg.resize(grown);
    TXServerWindow x;
    QRect believed;
    ASSERT_TRUE(WaitUntilSettled(dlg, x, believed)) << "opening " << opening + 1 << ": " << NotSettledText(x, believed);
    EXPECT_EQ(x.Client.size(), grown) << "opening " << opening + 1 << ": the X server holds "
                                      << FitRectText(x.Client).toStdString();
    const QRect frame = x.Client.marginsAdded(x.Frame), area = dlg.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(frame)) << "opening " << opening + 1 << ": the frame, " << FitRectText(frame).toStdString()
                                      << ", passes the screen's work area, " << FitRectText(area).toStdString();
    dlg.hide();
  }
}

}  // namespace
}  // namespace tarvik::ui
