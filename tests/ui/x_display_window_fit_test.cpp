// The tall windows (those near the screen's height) on a real X display of 1366 x 768 under a window manager (the
// xcb platform; the ui_x_window_manager test starts Xvfb and openbox for it), where a window is framed, and may be
// placed, by the window manager some time after the program shows it: each opened by name five times, as
// `tarvik --screenshot` opens it, and looked at once it has settled: the window manager has framed and mapped it, and
// the X server holds it where and as large as the program believes it is. What is checked is what the X server
// holds: the window's frame (the window manager's, as it publishes it) must lie within the screen's work area, and
// the window's place and size be the same at every opening. The offscreen platform of the other tests has no window manager:
// this suite skips there (ui_screen_fit checks every window on it). One case brings a least window manager of its own
// to the X display of the ui_x_display test, which has none, to lose what a window asks before it is mapped.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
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

// The grid system dialog on every inverter of the list, each presized for 100 kWp (the 50 kW inverter of four
// inputs takes 252 modules, 14 x 18), then its count of inputs typed, as the user does it on the X display: the
// content never scrolls, its frame stays within the work area, and every label and button (the warning lines under
// the design, the sub-array list at the left) is in view.
TEST(XDisplayWindowManager, TheGridSystemDialogShowsEveryControlWithoutScrollingWhateverTheInverter) {
  tarvik_testing::EnsureUiApp();
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X display with a window manager; run by the ui_x_window_manager test";
  tarvik_testing::TGridSystemAtItsWidest grid(QStringLiteral("x_window_manager_grid_all"));
  ASSERT_NO_FATAL_FAILURE(grid.Open());
  TSystemegridForm& dlg = *grid.Dlg;
  const QRect area = dlg.screen()->availableGeometry();
  auto* makers = dlg.findChild<QComboBox*>(QStringLiteral("InvManufComboB"));
  ASSERT_NE(makers, nullptr);
  int seen = 0;
  const auto check = [&](const std::string& aWhat) {
    TXServerWindow x;
    QRect believed;
    ASSERT_TRUE(WaitUntilSettled(dlg, x, believed)) << aWhat << ": " << NotSettledText(x, believed);
    const QRect frame = x.Client.marginsAdded(x.Frame);
    EXPECT_TRUE(area.contains(frame)) << aWhat << ": the frame, " << FitRectText(frame).toStdString()
                                      << ", passes the work area " << FitRectText(area).toStdString();
    for (const QScrollArea* s : dlg.findChildren<QScrollArea*>(QStringLiteral("ScreenFitScroll")))
      EXPECT_FALSE(s->isVisible() && (s->verticalScrollBar()->isVisible() || s->horizontalScrollBar()->isVisible()))
          << aWhat << ": the content scrolls";
    // Every visible label and button within the dialog's client area, sideways and downwards.
    const QRect inside(dlg.mapToGlobal(QPoint(0, 0)), dlg.size());
    for (QWidget* w : dlg.findChildren<QWidget*>()) {
      if (!w->isVisibleTo(&dlg) || (qobject_cast<QLabel*>(w) == nullptr && qobject_cast<QAbstractButton*>(w) == nullptr))
        continue;
      const QRect g(w->mapToGlobal(QPoint(0, 0)), w->size());
      EXPECT_TRUE(inside.contains(g)) << aWhat << ": " << w->objectName().toStdString() << " " << FitRectText(g).toStdString()
                                      << " out of " << FitRectText(inside).toStdString();
    }
  };
  for (int m = 0; m < makers->count(); ++m) {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(makers, m));
    for (int k = 0; k < dlg.InverterCombo()->count(); ++k) {
      if (dlg.InverterCombo()->itemData(k).toInt() <= 0) continue;  // a separator
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.InverterCombo(), k));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg.findChild<QLineEdit*>(QStringLiteral("PlannedPowerEdit")),
                                                   QStringLiteral("100")));
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.ResizeButton()));
      ++seen;
      ASSERT_NO_FATAL_FAILURE(check(dlg.InverterCombo()->currentText().toStdString()));
    }
  }
  EXPECT_GE(seen, 3) << "inverters tried";
  // The four-input inverter again, its count of inputs typed: the view stays whole (the list not scrolled away).
  const int four = dlg.InverterCombo()->findText(QStringLiteral("4 MPPT"), Qt::MatchContains);
  if (four < 0) {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(makers, makers->findText(QStringLiteral("Generic"))));
  }
  ASSERT_NO_FATAL_FAILURE(
      tarvik_testing::Choose(dlg.InverterCombo(), dlg.InverterCombo()->findText(QStringLiteral("4 MPPT"), Qt::MatchContains)));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::RetypeEdit(dlg.findChild<QLineEdit*>(QStringLiteral("NInverterEdit")), QStringLiteral("5")));
  ASSERT_NO_FATAL_FAILURE(check("five inputs typed"));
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

// A window manager of the least kind, on a connection of its own to the X display (where no other one runs): it takes
// the root window's redirection, so that what other clients ask of their top-level windows' mapping and geometry
// comes to it. It does what a window asks before it asks to be mapped; it maps it at the geometry it had when it
// asked, and loses what the window asks meanwhile, telling the window where it stays (as a window manager that
// refuses a request does); once the window is mapped it does what it asks again. It handles its events only when told
// to, on the test's thread, so that the test decides what comes while the window waits to be mapped.
class TLosingWindowManager {
 public:
  TLosingWindowManager() : fC(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(fC) != 0) return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(fC)).data->root;
    const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    // Refused (BadAccess) where another window manager holds it.
    const TXReply<xcb_generic_error_t> refused(
        xcb_request_check(fC, xcb_change_window_attributes_checked(fC, root, XCB_CW_EVENT_MASK, &redirect)), &std::free);
    fManages = refused == nullptr;
  }
  ~TLosingWindowManager() { xcb_disconnect(fC); }
  TLosingWindowManager(const TLosingWindowManager&) = delete;
  TLosingWindowManager& operator=(const TLosingWindowManager&) = delete;

  bool Manages() const { return fManages; }
  // The window that asked to be mapped and waits for it (none: 0).
  xcb_window_t Waiting() const { return fWaiting; }

  // Handles what the program asked of the X server so far: a round trip on the program's connection, then on its
  // own, and every event queued by then is in its queue.
  void Handle(xcb_connection_t* aProgram) {
    RoundTrip(aProgram);
    RoundTrip(fC);
    while (xcb_generic_event_t* raw = xcb_poll_for_event(fC)) {
      const TXReply<xcb_generic_event_t> event(raw, &std::free);
      switch (event->response_type & 0x7f) {
        case XCB_MAP_REQUEST: {
          const auto* map = reinterpret_cast<const xcb_map_request_event_t*>(raw);
          if (fWaiting == 0) fWaiting = map->window;
          break;
        }
        case XCB_CONFIGURE_REQUEST:
          Configure(*reinterpret_cast<const xcb_configure_request_event_t*>(raw));
          break;
        default:
          break;
      }
    }
    xcb_flush(fC);
  }

  // Maps the waiting window where and as large as it is (as it was when it asked to be mapped).
  void MapWaiting() {
    if (fWaiting == 0) return;
    xcb_map_window(fC, fWaiting);
    fWaiting = 0;
    xcb_flush(fC);
  }

 private:
  static void RoundTrip(xcb_connection_t* aC) {
    std::free(xcb_get_input_focus_reply(aC, xcb_get_input_focus(aC), nullptr));
  }

  void Configure(const xcb_configure_request_event_t& aAsk) {
    if (aAsk.window == fWaiting) {
      TellWhereItStays(aAsk.window);
      return;
    }
    // Place, size and border only: the stacking is not what is looked at.
    const uint16_t fields[] = {XCB_CONFIG_WINDOW_X, XCB_CONFIG_WINDOW_Y, XCB_CONFIG_WINDOW_WIDTH,
                               XCB_CONFIG_WINDOW_HEIGHT, XCB_CONFIG_WINDOW_BORDER_WIDTH};
    const uint32_t asked[] = {uint32_t(int32_t(aAsk.x)), uint32_t(int32_t(aAsk.y)), aAsk.width, aAsk.height,
                              aAsk.border_width};
    uint16_t mask = 0;
    std::vector<uint32_t> values;
    for (size_t i = 0; i < std::size(fields); ++i) {
      if ((aAsk.value_mask & fields[i]) == 0) continue;
      mask |= fields[i];
      values.push_back(asked[i]);
    }
    if (mask != 0) xcb_configure_window(fC, aAsk.window, mask, values.data());
  }

  // The geometry the window keeps, in a configure notice of the window manager's (a child of the root window: its
  // place is on the root).
  void TellWhereItStays(xcb_window_t aWindow) {
    const TXReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(fC, xcb_get_geometry(fC, aWindow), nullptr),
                                              &std::free);
    if (g == nullptr) return;
    xcb_configure_notify_event_t notice{};
    notice.response_type = XCB_CONFIGURE_NOTIFY;
    notice.event = aWindow;
    notice.window = aWindow;
    notice.above_sibling = XCB_NONE;
    notice.x = g->x;
    notice.y = g->y;
    notice.width = g->width;
    notice.height = g->height;
    notice.border_width = g->border_width;
    // The X server sends 32 bytes whatever the event's own size.
    char sent[32] = {};
    std::memcpy(sent, &notice, sizeof notice);
    xcb_send_event(fC, 0, aWindow, XCB_EVENT_MASK_STRUCTURE_NOTIFY, sent);
  }

  xcb_connection_t* fC;
  bool fManages = false;
  xcb_window_t fWaiting = 0;
};

// A dialog that grows just after it is shown, while the window manager has still to map it, under a window manager
// that maps a window at the geometry it had when it asked to be mapped and loses what it asks until then: the dialog
// asks for its new size again once mapped, and the X server then holds it at the size it grew to.
TEST(XDisplayLosingWindowManager, ADialogThatGrowsBeforeItIsMappedIsHeldAtItsNewSize) {
  tarvik_testing::EnsureUiApp();
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X display without a window manager; run by the ui_x_display test";
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  ASSERT_NE(x11, nullptr);
  xcb_connection_t* program = x11->connection();
  TLosingWindowManager wm;
  // A skip where another one runs (a desktop's): the ui_x_display test fails on it.
  if (!wm.Manages()) GTEST_SKIP() << "another window manager runs on the display";
  QDialog dlg;
  dlg.setObjectName(QStringLiteral("GrowingDialog"));
  dlg.resize(300, 200);
  FollowWindowWhileFramed(dlg);
  dlg.show();
  wm.Handle(program);
  ASSERT_EQ(wm.Waiting(), static_cast<xcb_window_t>(dlg.windowHandle()->winId())) << "the dialog did not ask to be mapped";
  const QSize grown(640, 480);
  dlg.resize(grown);
  wm.Handle(program);
  // The window manager told the dialog it stays at its first size; the program has learnt it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.size() == QSize(300, 200); }, 10000))
      << "the dialog believes " << FitRectText(dlg.geometry()).toStdString();
  wm.MapWaiting();
  TXServerWindow x;
  const bool held = QTest::qWaitFor(
      [&] {
        wm.Handle(program);
        x = XServerWindow(dlg);
        return dlg.windowHandle()->isExposed() && x.Client.size() == grown && dlg.size() == grown;
      },
      10000);
  EXPECT_TRUE(held) << "the X server holds " << FitRectText(x.Client).toStdString() << ", the dialog believes "
                    << FitRectText(dlg.geometry()).toStdString()
                    << (dlg.windowHandle()->isExposed() ? "" : ", not mapped");
}

}  // namespace
}  // namespace tarvik::ui
