// Every window of the program on a small laptop's screen (1366 x 768): each window that `tarvik --screenshot` draws
// is opened as the screenshot opens it, and its frame and its OK, Cancel and Close buttons must lie within the
// screen's work area, the buttons also within every panel around them (not scrolled or cut away), no scrolled
// panel may need a sideways scroll bar, and no edit may be too narrow for the number it shows. The frame is the
// window manager's; the offscreen platform has none, and there a usual desktop's title bar and borders stand around
// the window. The screen's size is the platform's (ctest runs this suite on an offscreen screen of that size,
// ui/data/screen_1366x768.json); on any other screen the suite is skipped. The rule that keeps a window on its
// screen is checked on its own below.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QDir>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "components/pv_module/pv_module.h"
#include "project/variant/vcalcul.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/framework/screen_fit.h"
#include "ui/framework/screenshot_table.h"
#include "ui/framework/ui_prefs.h"
#include "ui/framework/ui_text.h"
#include "ui/gridsystem/grid_system_form.h"
#include "ui/meteo/meteo_format_form.h"
#include "meteo/data_mes.h"
#include "ui/project/project_form.h"
#include "ui/results/result_form.h"
#include "plot/engine/plot_base.h"
#include "plot/engine/recording_canvas.h"
#include "plot/qt/qpainter_canvas.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshots.h"
#include "cut_captions.h"
#include "screen_fit_checks.h"
#include "ui_test_app.h"
#include "user_actions.h"
#include "util/core/runtime_env.h"

namespace tarvik::ui {
namespace {

const QSize kFitSmallScreen(1366, 768);

using tarvik_testing::FitRectText;

// A desktop's frame: a title bar of 30 pixels, borders of 2 and a bottom edge of 6 (as KDE's or Windows' title
// bars, openbox's lower edge).
const QMargins kFitDesktopFrame(2, 30, 2, 6);

// The window's frame: the window manager's, or on the offscreen platform the desktop's frame around the window
// (a maximized window's frame is the window manager's own business: the platform's is taken).
QRect FitFrameOf(const QWidget& aWindow) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen") && !aWindow.isMaximized())
    return aWindow.geometry().marginsAdded(kFitDesktopFrame);
  return aWindow.frameGeometry();
}

// Whether the program placed aWindow itself (the framework keeps it on its screen); a window it leaves where the
// platform put it is placed by the window manager, whose frame then lies within the screen when its size does.
bool FitPlacedByProgram(const QWidget& aWindow) {
  return aWindow.findChild<QObject*>(QStringLiteral("ScreenFitWatcher"), Qt::FindDirectChildrenOnly) != nullptr;
}

bool FitIsClosingButton(const QAbstractButton& aButton) {
  const QString text = aButton.text().remove(QLatin1Char('&')).trimmed();
  for (const char* key : {"OK", "Cancel", "Close"})
    if (text.compare(UiText(key, toCapital), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// What is wrong with aWindow on the work area aArea, one line per fault (none: empty).
QStringList FitWindowFaults(QWidget& aWindow, const QRect& aArea) {
  QStringList faults;
  const QRect frame = FitFrameOf(aWindow);
  const bool fits = FitPlacedByProgram(aWindow) || aWindow.isMaximized()
                        ? aArea.contains(frame)
                        : frame.width() <= aArea.width() && frame.height() <= aArea.height();
  if (!fits) faults << QStringLiteral("the frame, %1, passes the screen").arg(FitRectText(frame));
  // The content the framework scrolls when the window is too high scrolls up and down only.
  faults << tarvik_testing::SidewaysScrolledPanels(aWindow);
  for (QAbstractButton* b : aWindow.findChildren<QAbstractButton*>()) {
    if (!b->isVisibleTo(&aWindow) || !FitIsClosingButton(*b)) continue;
    const QRect global(b->mapToGlobal(QPoint(0, 0)), b->size());
    QString why;
    if (!aArea.contains(global)) why = QStringLiteral("off the screen");
    for (QWidget* p = b->parentWidget(); why.isEmpty() && p != nullptr && p != aWindow.parentWidget(); p = p->parentWidget())
      if (!p->rect().contains(QRect(b->mapTo(p, QPoint(0, 0)), b->size())))
        why = QStringLiteral("cut by ") + (p->objectName().isEmpty() ? QLatin1String(p->metaObject()->className()) : p->objectName());
    if (!why.isEmpty()) faults << QStringLiteral("its button \"%1\", %2, is %3").arg(b->text(), FitRectText(global), why);
  }
  return faults;
}

}  // namespace

TEST(ScreenFit, TheRuleMovesAFrameIntoTheAreaAndShrinksOneLargerThanIt) {
  const QRect area(0, 0, 1366, 728);  // a screen of 1366 x 768 less a task bar of 40
  struct TCase {
    const char* What;
    QRect Frame, Fitted;
  };
  for (const TCase& c : {TCase{"within: left as it is", {100, 50, 800, 600}, {100, 50, 800, 600}},
                         TCase{"below the bottom: moved up", {300, 322, 899, 772 - 322}, {300, 322 - 44, 899, 450}},
                         TCase{"taller than the area: as tall as it, at the top", {241, 0, 883, 1074}, {241, 0, 883, 728}},
                         TCase{"left of and above the area: moved right and down", {-50, -20, 400, 300}, {0, 0, 400, 300}},
                         TCase{"past the right edge: moved left", {1200, 100, 400, 300}, {966, 100, 400, 300}},
                         TCase{"wider and taller: the whole area", {-10, 700, 1400, 800}, {0, 0, 1366, 728}}}) {
    EXPECT_EQ(FitFrameIntoArea(c.Frame, area), c.Fitted) << c.What;
  }
}

// Twice over the whole table: as a new user opens each window (no placement kept), then with each window's
// placement of an earlier session kept in the screen's bottom-right corner, small, as the user left it there (or
// as a larger screen had it): each window then grows to what it needs now (a file chosen, a page shown), and
// must still come whole onto the screen.
TEST(ScreenFit, EveryWindowOpensWithinASmallScreenWithItsButtonsVisible) {
  tarvik_testing::EnsureUiApp();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  if (area.size() != kFitSmallScreen)
    GTEST_SKIP() << "runs on a screen of 1366 x 768 (the ctest entry ui_screen_fit), this one is "
                 << FitRectText(area).toStdString();
  const QString demo = tarvik_testing::CopyDemoTree(QStringLiteral("screen_fit")) + QStringLiteral("/Greensboro_Demo.PRJ");
  const QString admin = tarvik_testing::UiTestFolder(QStringLiteral("screen_fit_admin"));
  const QString picture = tarvik_testing::UiTestFolder(QStringLiteral("screen_fit_pictures")) + QStringLiteral("/w.png");
  const QString prefsFile = QDir(admin).filePath(QStringLiteral("UIPrefs.ini"));
  struct TPrefsPathBack {
    ~TPrefsPathBack() { SetUIPrefsPath({}); }
  } back;
  QString pass, name;
  QStringList faults, windows;
  int seen = 0;
  ScreenshotShownHook() = [&](QWidget& aWidget) {
    ++seen;
    // As the user sees it once the event loop has gone round: what a window does after growing is queued there.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    if (!windows.contains(aWidget.window()->objectName())) windows << aWidget.window()->objectName();
    for (const QString& f : FitWindowFaults(*aWidget.window(), area)) faults << pass + name + QStringLiteral(": ") + f;
    for (const std::string& c : tarvik_testing::CutValues(*aWidget.window()))
      faults << pass + name + QStringLiteral(": a value cut: ") + QString::fromStdString(c);
  };
  for (const bool kept : {false, true}) {
    pass = kept ? QStringLiteral("(placement kept) ") : QString();
    SetUIPrefsPath(kept ? prefsFile : QString());
    for (const TScreenshotEntry& e : Screenshots()) {
      name = e.Name;
      if (kept) {
        // Written again before each window: the one before saved its own placement on closing.
        TUIPrefs prefs;
        for (const QString& w : windows)
          if (!w.isEmpty()) prefs.SetPlacement(w, {QRect(area.right() - 300, area.bottom() - 200, 300, 200), false});
        ASSERT_TRUE(prefs.Save(prefsFile));
      }
      TMainWindow main(admin);
      main.ProjectForm()->Tell = [](const QString&) {};
      TMainScreenshotEnv env{main, demo, admin};
      const int before = seen;
      EXPECT_TRUE(e.Draw(env, picture)) << name.toStdString();
      EXPECT_GT(seen, before) << name.toStdString() << " was not shown";
    }
  }
  ScreenshotShownHook() = nullptr;
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The grid system dialog with a 50 kW inverter of four MPPT inputs chosen, the widest content it shows (the
// inputs' rows and the units beside their values): it scrolls up and down only, and the right column (the units,
// the help marks) and the whole summary are in view.
TEST(ScreenFit, TheGridSystemDialogWithAFourInputInverterScrollsOnlyUpAndDown) {
  tarvik_testing::EnsureUiApp();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  if (area.size() != kFitSmallScreen) GTEST_SKIP() << "runs on a screen of 1366 x 768 (the ctest entry ui_screen_fit)";
  tarvik_testing::TGridSystemAtItsWidest grid(QStringLiteral("screen_fit_grid"));
  ASSERT_NO_FATAL_FAILURE(grid.Open());
  TSystemegridForm& dlg = *grid.Dlg;
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_TRUE(FitWindowFaults(dlg, area).isEmpty()) << FitWindowFaults(dlg, area).join(QLatin1Char('\n')).toStdString();
  // What must be in sight sideways: the visible labels and buttons of the dialog lie within its width.
  const QStringList cut = tarvik_testing::CutOffSideways(dlg);
  EXPECT_TRUE(cut.isEmpty()) << "cut off sideways: " << cut.join(QStringLiteral(", ")).toStdString();
  dlg.reject();
}

// The orientation analysis tool (a 3D editor with a right panel of its own) as the screenshot opens it: its whole
// content in view without scrolling, every caption of its panel whole, and no label, button or tool button past the
// window's left or right edge.
TEST(ScreenFit, TheOrientationToolShowsItsWholeContentWithEveryCaptionWhole) {
  tarvik_testing::EnsureUiApp();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  if (area.size() != kFitSmallScreen) GTEST_SKIP() << "runs on a screen of 1366 x 768 (the ctest entry ui_screen_fit)";
  const QString demo = tarvik_testing::CopyDemoTree(QStringLiteral("screen_fit_orient")) + QStringLiteral("/Greensboro_Demo.PRJ");
  const QString admin = tarvik_testing::UiTestFolder(QStringLiteral("screen_fit_orient_admin"));
  const QString picture = tarvik_testing::UiTestFolder(QStringLiteral("screen_fit_orient")) + QStringLiteral("/o.png");
  QStringList faults;
  bool shown = false;
  ScreenshotShownHook() = [&](QWidget& aWidget) {
    shown = true;
    QWidget& w = *aWidget.window();
    auto* panel = w.findChild<QTabWidget*>(QStringLiteral("RightPanelPageControl"));
    ASSERT_NE(panel, nullptr);
    // Each of the tool's two pages as the user opens it (the second the taller).
    for (int page : {0, 1}) {
      if (page != panel->currentIndex())
        QTest::mouseClick(panel->tabBar(), Qt::LeftButton, {}, panel->tabBar()->tabRect(page).center());
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
      const QString on = QStringLiteral("page \"%1\": ").arg(panel->tabText(page));
      if (panel->currentIndex() != page) faults << on + QStringLiteral("not opened");
      for (const QString& f : FitWindowFaults(w, area) + tarvik_testing::CutOffSideways(w)) faults << on + f;
      for (const QScrollArea* s : w.findChildren<QScrollArea*>(QStringLiteral("ScreenFitScroll")))
        if (s->isVisibleTo(&w) && s->verticalScrollBar()->isVisible()) faults << on + QStringLiteral("its content scrolls");
      for (const std::string& c : tarvik_testing::CutCaptions(*panel))
        faults << on + QStringLiteral("cut: ") + QString::fromStdString(c);
    }
  };
  EXPECT_EQ(WriteScreenshot(QStringLiteral("orientation_analysis"), picture, demo, admin), 0);
  ScreenshotShownHook() = nullptr;
  EXPECT_TRUE(shown);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The results window's four graphs as it draws them on the small screen: every text of each (its axes' labels and
// titles, its legend) written at a size a user reads, 8 pixels high at least.
TEST(ScreenFit, TheResultsWindowsGraphsWriteTheirTextsLargeEnoughToRead) {
  tarvik_testing::EnsureUiApp();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  if (area.size() != kFitSmallScreen) GTEST_SKIP() << "runs on a screen of 1366 x 768 (the ctest entry ui_screen_fit)";
  const QString demo = tarvik_testing::CopyDemoTree(QStringLiteral("screen_fit_results")) + QStringLiteral("/Greensboro_Demo.PRJ");
  const QString admin = tarvik_testing::UiTestFolder(QStringLiteral("screen_fit_results_admin"));
  const QString picture = tarvik_testing::UiTestFolder(QStringLiteral("screen_fit_results_pictures")) + QStringLiteral("/r.png");
  constexpr int kLeastPixels = 8;
  QStringList small;
  int graphs = 0;
  ScreenshotShownHook() = [&](QWidget& aWidget) {
    auto* form = dynamic_cast<TResultForm*>(aWidget.window());
    ASSERT_NE(form, nullptr);
    form->OnGraphDrawn = [&](int aImage, TPlot& aPlot, int aWidth, int aHeight) {
      ++graphs;
      QImage image(aWidth, aHeight, QImage::Format_RGB32);
      QPainter painter(&image);
      TQPainterCanvas measure(painter, aWidth, aHeight);
      TRecordingCanvas drawn(aWidth, aHeight, &measure);
      aPlot.RenderPicture(drawn, 96);
      for (const TRecordedPrimitive* t : drawn.OfKind(TRecordedKind::rkText))
        if (const int px = FontPixelHeight(t->Font.Size, t->FontDpi); px < kLeastPixels && !t->Text.empty())
          small << QStringLiteral("graph %1 (%2 x %3): \"%4\" %5 px").arg(aImage + 1).arg(aWidth).arg(aHeight)
                       .arg(QString::fromStdString(t->Text)).arg(px);
    };
    std::array<tPlotDefault, 4> shown{};
    for (int i = 0; i < 4; ++i) shown[static_cast<size_t>(i)] = form->PlotDef(i);
    form->ShowGraphs(shown);
    form->OnGraphDrawn = nullptr;
  };
  for (const TScreenshotEntry& e : Screenshots()) {
    if (e.Name != QLatin1String("results")) continue;
    TMainWindow main(admin);
    main.ProjectForm()->Tell = [](const QString&) {};
    TMainScreenshotEnv env{main, demo, admin};
    EXPECT_TRUE(e.Draw(env, picture));
  }
  ScreenshotShownHook() = nullptr;
  EXPECT_GE(graphs, 4);
  EXPECT_TRUE(small.isEmpty()) << small.join(QLatin1Char('\n')).toStdString();
}

}  // namespace tarvik::ui

namespace tarvik::ui {

// The windows a user works in at length (the meteo file window on its graphs and tables pages, the PV module dialog
// on each of its pages), as their screenshots open them: the whole content in view without scrolling up and down,
// so that "Show graph", "Show table" and every field of a page are reached at once.
TEST(ScreenFit, TheMeteoFileWindowAndThePVModuleDialogShowTheirWholeContentWithoutScrolling) {
  tarvik_testing::EnsureUiApp();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  if (area.size() != kFitSmallScreen) GTEST_SKIP() << "runs on a screen of 1366 x 768 (the ctest entry ui_screen_fit)";
  const QString demo = tarvik_testing::CopyDemoTree(QStringLiteral("screen_fit_whole")) + QStringLiteral("/Greensboro_Demo.PRJ");
  const QString admin = tarvik_testing::UiTestFolder(QStringLiteral("screen_fit_whole_admin"));
  const QString picture = tarvik_testing::UiTestFolder(QStringLiteral("screen_fit_whole_pictures")) + QStringLiteral("/p.png");
  QStringList faults, names;
  for (const TScreenshotEntry& e : Screenshots())
    if (e.Name.startsWith(QStringLiteral("pv_module")) || e.Name == QStringLiteral("meteo_file") ||
        e.Name == QStringLiteral("meteo_file_tables") || e.Name == QStringLiteral("meteo_file_measured"))
      names << e.Name;
  ASSERT_GE(names.size(), 4);
  for (const QString& name : names) {
    bool shown = false;
    ScreenshotShownHook() = [&](QWidget& aWidget) {
      shown = true;
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
      QWidget& w = *aWidget.window();
      for (const QScrollArea* s : w.findChildren<QScrollArea*>(QStringLiteral("ScreenFitScroll")))
        if (s->isVisibleTo(&w) && s->verticalScrollBar()->isVisible())
          faults << name + QStringLiteral(": its content scrolls by %1 px").arg(s->verticalScrollBar()->maximum());
    };
    EXPECT_EQ(WriteScreenshot(name, picture, demo, admin), 0) << name.toStdString();
    EXPECT_TRUE(shown) << name.toStdString();
  }
  ScreenshotShownHook() = nullptr;
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace tarvik::ui

namespace tarvik::ui {

// The PV module dialog on a laptop of 1366 x 768 whose desktop keeps a task bar of 40 pixels and a title bar: what
// its content needs at the least (its pages as the user sees them, each page's rows for other kinds of modules left
// out) stands within what is left, so that the basic page is not scrolled. Each demo module, as its dialog opens.
TEST(ScreenFit, ThePVModuleDialogNeedsNoMoreThanALaptopLeavesUnderItsTaskBar) {
  tarvik_testing::EnsureUiApp();
  const int left = 768 - 40 - kFitDesktopFrame.top() - kFitDesktopFrame.bottom();
  for (const char* file : {"Tarvik_TarvikDemo330M.pan", "Tarvik_TarvikDemo400B.pan", "Tarvik_TarvikDemo410MH.pan"}) {
    TPVModule m;
    ASSERT_EQ(m.ReadObjet(RuntimeEnv().DataROPath + "Demo/PVModules/" + file), 0) << file;
    TPVModuleForm dlg(nullptr);
    dlg.Prepare(m, kPVModuleEdit);
    dlg.show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    // Put in a scrolled panel (taller than the screen): the window's own parts around the panel (margins, the
    // button row) come on top of what the panel's content needs.
    const QScrollArea* scroll = dlg.findChild<QScrollArea*>(QStringLiteral("ScreenFitScroll"));
    const int needed = scroll != nullptr ? scroll->widget()->minimumSizeHint().height() + dlg.height() -
                                               scroll->viewport()->height()
                                         : dlg.minimumSizeHint().height();
    EXPECT_LE(needed, left) << file << ": the window needs " << needed << " px";
    dlg.reject();
  }
}

}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// A window whose content was put in a scroll area (a screen too small for it) keeps the focus where the user has
// it, as the same window unscrolled does: a click on a text or on the content's empty room leaves the entry
// focused, not the scroll area. Tab still brings an entry scrolled out of view into it.
TEST(ScreenFit, AWindowMadeToScrollKeepsTheFocusWhereTheUserHasIt) {
  tarvik_testing::EnsureUiApp();
  QDialog dlg;
  auto* top = new QVBoxLayout(&dlg);
  auto* first = new QLineEdit(&dlg);
  auto* note = new QLabel(QStringLiteral("Some text beside no control"), &dlg);
  auto* room = new QWidget(&dlg);
  room->setMinimumHeight(2000);  // taller than any screen: the last entry is out of view
  auto* last = new QLineEdit(&dlg);
  for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(note), room, static_cast<QWidget*>(last)})
    top->addWidget(w);
  ASSERT_TRUE(ScrollWindowContent(dlg));
  auto* scroll = dlg.findChild<QScrollArea*>(QStringLiteral("ScreenFitScroll"));
  ASSERT_NE(scroll, nullptr);
  dlg.resize(300, 300);
  dlg.show();
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  first->setFocus(Qt::OtherFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), first);
  QTest::mouseClick(note, Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), first);
  QTest::mouseClick(room, Qt::LeftButton, {}, QPoint(room->width() / 2, 5));
  EXPECT_EQ(QApplication::focusWidget(), first);
  QTest::keyClick(first, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), last);
  EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(scroll->viewport()->rect().contains(QRect(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size())));
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {

// A measured-data format that its checks refuse (a plane-of-array irradiance without its plane), in its dialog on a
// laptop's screen whose content scrolls: the reason stands in view beside the disabled OK, never below the fold.
TEST(ScreenFit, TheFormatDialogSaysWhyOkIsOffWhereTheUserSeesIt) {
  tarvik_testing::EnsureUiApp();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  if (area.size() != kFitSmallScreen) GTEST_SKIP() << "runs on a screen of 1366 x 768 (the ctest entry ui_screen_fit)";
  TDataMesFormat f;
  f.Comment = "Roof logger";
  f.NomF = "RoofLogger.DAF";
  f.TypeSepar = 1;
  f.SetSepar();
  f.DatesMode = dmRefYear;
  f.SystemType = stGrid;
  f.AddVarAscii(viGlobHor, VarTypeOf(viGlobHor), 1, 1.0, uiW_m2);
  f.AddVarAscii(viGlPMeas, VarTypeOf(viGlPMeas), 2, 1.0, uiW_m2);
  f.AddVarAscii(viE_Grid, VarTypeOf(viE_Grid), 3, 1.0, uikWh);
  TMeteoFormatForm dlg(nullptr, f, 2, {});
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  ASSERT_FALSE(dlg.OkButton()->isEnabled());
  QLabel* why = dlg.WarningLabel();
  ASSERT_TRUE(why->isVisible());
  EXPECT_FALSE(why->text().isEmpty());
  // The whole of the label is drawn: no scrolled panel hides a part of it.
  EXPECT_EQ(why->visibleRegion().boundingRect().size(), why->size())
      << tarvik_testing::FitRectText(why->visibleRegion().boundingRect()).toStdString();
  const QRect inWindow(why->mapTo(&dlg, QPoint(0, 0)), why->size());
  EXPECT_TRUE(dlg.rect().contains(inWindow)) << tarvik_testing::FitRectText(inWindow).toStdString();
  dlg.reject();
}

}  // namespace tarvik::ui
