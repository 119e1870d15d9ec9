// The 3D views on a real X display (the xcb platform, OpenGL through GLX as a virtual machine's or a remote
// desktop's Mesa gives it), where the windows draw through contexts of their own. The offscreen platform of the
// other tests has none, so these skip there; the ui_x_display test runs them under an X server of its own.
// The pictures of the scene drawn without a window (the near-shading dialog's check, a pick before the window is
// shown) and the windows' contexts live on the same thread: the 3D editor opened from the near-shading dialog must
// draw there, and every window of the screenshot table that holds a 3D view must draw through its window.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QAction>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include "module_layout_test_fixture.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/screenshot_table.h"
#include "ui/modulelayout/ml_demo_sheds.h"
#include "ui/shading/dialogs/shadings_form.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shell/screenshots.h"
#include "ui/framework/ui_text.h"
#include "ui/view3d/view3d_widget.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

bool OnAnXDisplay() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
// Mesa told to offer OpenGL 2.1 at most: no context of the view's core profile 3.3 can be had, neither in a window
// nor without one (an old driver, a remote desktop's).
bool WithoutOpenGL33() { return qEnvironmentVariable("MESA_GL_VERSION_OVERRIDE") == QLatin1String("2.1"); }

// Distinct colours of a picture, counted up to aEnough: a view drawn shows the scene's many shades, one that drew
// nothing a single fill.
int DistinctColours(const QImage& aImage, int aEnough = 64) {
  QSet<QRgb> seen;
  const QImage img = aImage.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3) {
      seen.insert(img.pixel(x, y));
      if (seen.size() >= aEnough) return int(seen.size());
    }
  return int(seen.size());
}

class XDisplay3DTest : public TMLDemoFixture {
 protected:
  explicit XDisplay3DTest(bool aWithoutOpenGL33 = false)
      : TMLDemoFixture(QStringLiteral("x_display_3d")), fWithoutOpenGL33(aWithoutOpenGL33) {}
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    if (!OnAnXDisplay()) GTEST_SKIP() << "needs an X display (the xcb platform); run by the ui_x_display test";
    if (WithoutOpenGL33() != fWithoutOpenGL33) GTEST_SKIP() << "run by the ui_x_display test with the other driver";
    ASSERT_NO_FATAL_FAILURE(TMLDemoFixture::SetUp());
    ASSERT_TRUE(PutDemoShedsLayout(*Variant));
    Scene = dynamic_cast<TShdScene*>(Variant->ShdScene.get());
    ASSERT_NE(Scene, nullptr);
  }
  TShdScene* Scene = nullptr;

 private:
  bool fWithoutOpenGL33;
};

class XDisplay3DWithoutOpenGL33Test : public XDisplay3DTest {
 protected:
  XDisplay3DWithoutOpenGL33Test() : XDisplay3DTest(true) {}
};

// The user types a description in the near-shading dialog, presses "Construction / Perspective": the editor opens
// and its view draws the demo's sheds through its window's context; closed, the dialog still holds the description,
// which OK keeps.
TEST_F(XDisplay3DTest, TheEditorOpenedFromTheNearShadingDialogDrawsAndTheEditsStay) {
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  bool shown = false, edited = false, drawn = false, windowContext = false;
  int colours = 0;
  Window->ProjectForm()->OnNearShadingsDialog = [&](TShadingsForm& d) {
    tarvik_testing::WhenShownReady(d, [&] {
      shown = true;
      tarvik_testing::Type(d.findChild<QLineEdit*>(QStringLiteral("CommentEdit")), QStringLiteral("Kept through the editor"));
      d.OnEditor = [&](TPerspectiveForm& e) {
        tarvik_testing::WhenShownReady(e, [&] {
          edited = true;
          TView3DWidget& view = e.View();
          drawn = QTest::qWaitFor([&] { return view.HasWindowContext(); }, 10000);
          windowContext = view.HasWindowContext();
          QTest::qWait(50);
          colours = DistinctColours(view.grab().toImage());
          tarvik_testing::Press(e, QStringLiteral("CancelBtn"));
        });
      };
      tarvik_testing::Press(d, QStringLiteral("PerspectiveButton"));
      d.OnEditor = {};
      EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("CommentEdit"))->text(), QStringLiteral("Kept through the editor"));
      tarvik_testing::Press(d, QStringLiteral("OKBtn"));
    });
  };
  QTest::mouseClick(Window->ProjectForm()->NearShadingsButton(), Qt::LeftButton);
  Window->ProjectForm()->OnNearShadingsDialog = {};
  ASSERT_TRUE(shown);
  EXPECT_TRUE(edited) << "the editor did not open: " << hook.Texts();
  EXPECT_TRUE(drawn && windowContext) << "the view got no context of its own window";
  EXPECT_GE(colours, 16) << "the view drew nothing";
  EXPECT_EQ(Scene->Comment, "Kept through the editor");
}

// The view on the screen follows each edit with the pointer away from it: the rows deleted leave the ground bare,
// Undo brings them back. (An OpenGL child keeps its last frame until it is itself asked for a new one.)
TEST_F(XDisplay3DTest, TheViewOnTheScreenFollowsEachEditWithoutAPointerMove) {
  TPerspectiveForm::CameraTransitionMs() = 0;
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  TView3DWidget& view = e.View();
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.HasWindowContext(); }, 10000));
  // What the screen shows of the view, read back from the display.
  const auto shown = [&view] {
    const QPoint at = view.mapTo(view.window(), QPoint(0, 0));
    return view.screen()->grabWindow(view.window()->winId(), at.x(), at.y(), view.width(), view.height()).toImage();
  };
  QImage before;
  ASSERT_TRUE(QTest::qWaitFor([&] { return DistinctColours(before = shown()) >= 16; }, 10000)) << "the view drew nothing";
  // The pointer stays over the tool bars; the rows chosen in the tree, then deleted from the keyboard.
  QTest::mouseMove(&e, QPoint(5, 5));
  e.Action("SelectAllObjectsAction")->trigger();
  QImage selected;
  EXPECT_TRUE(QTest::qWaitFor([&] { return (selected = shown()) != before; }, 5000)) << "the selection never showed";
  e.Action("DeleteObjectAction")->trigger();
  ASSERT_EQ(e.WorkingScene()->ObjectsList.Count(), 0);
  QImage bare;
  EXPECT_TRUE(QTest::qWaitFor([&] { return (bare = shown()) != selected; }, 5000)) << "the deleted rows still show";
  e.Action("UndoAction")->trigger();
  ASSERT_EQ(e.WorkingScene()->ObjectsList.Count(), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown() != bare; }, 5000)) << "the rows undone do not show";
  e.AskKeepModif = [] { return 7; };
  e.reject();
}

// Every window of the screenshot table that holds a 3D view, drawn by name as `tarvik --screenshot` draws it: each
// view draws through its window's context and shows the scene, and the picture is written.
TEST_F(XDisplay3DTest, EveryWindowWithA3DViewDrawsThroughItsWindow) {
  const QStringList names = {QStringLiteral("view3d"),         QStringLiteral("scene_view"),
                             QStringLiteral("view3d_tools"),   QStringLiteral("view3d_sun_path"),
                             QStringLiteral("view3d_orientations"), QStringLiteral("shading_editor"),
                             QStringLiteral("shading_editor_tools"), QStringLiteral("module_layout_view"),
                             QStringLiteral("ground_object"),  QStringLiteral("orientation_analysis")};
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("x_display_3d_pictures"));
  const QString demo = QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"));
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    int views = 0, withContext = 0, drawnViews = 0;
    ScreenshotShownHook() = [&](QWidget& aWindow) {
      // The view declares no meta-object of its own: found by its type among the window's widgets.
      QList<TView3DWidget*> found;
      for (QWidget* w : aWindow.findChildren<QWidget*>())
        if (auto* v = dynamic_cast<TView3DWidget*>(w)) found << v;
      if (auto* self = dynamic_cast<TView3DWidget*>(&aWindow)) found << self;
      for (TView3DWidget* v : found) {
        if (!v->isVisible()) continue;
        ++views;
        (void)QTest::qWaitFor([v] { return v->HasWindowContext(); }, 10000);
        if (v->HasWindowContext()) ++withContext;
        if (DistinctColours(v->grab().toImage()) >= 16) ++drawnViews;
      }
    };
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    const int rc = WriteScreenshot(name, file, demo, tarvik_testing::UiTestFolder(QStringLiteral("x_display_3d_admin")));
    ScreenshotShownHook() = {};
    EXPECT_EQ(rc, 0);
    EXPECT_GE(views, 1) << "no 3D view shown";
    EXPECT_EQ(withContext, views) << "a view drew without its window's context";
    EXPECT_EQ(drawnViews, views) << "a view shows nothing";
    EXPECT_FALSE(QImage(file).isNull());
  }
}

// No drawing context at all: "Construction / Perspective" tells why and opens nothing, the description typed in the
// near-shading dialog stays; the 3D view drawn by name shows in its place the words that say it cannot be drawn.
TEST_F(XDisplay3DWithoutOpenGL33Test, TheUserIsToldAndTheEditsStay) {
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  bool shown = false, opened = false;
  Window->ProjectForm()->OnNearShadingsDialog = [&](TShadingsForm& d) {
    tarvik_testing::WhenShownReady(d, [&] {
      shown = true;
      tarvik_testing::Type(d.findChild<QLineEdit*>(QStringLiteral("CommentEdit")), QStringLiteral("Kept without 3D"));
      d.OnEditor = [&](TPerspectiveForm& e) {
        opened = true;
        tarvik_testing::WhenShownReady(e, [&e] { tarvik_testing::Press(e, QStringLiteral("CancelBtn")); });
      };
      tarvik_testing::Press(d, QStringLiteral("PerspectiveButton"));
      d.OnEditor = {};
      EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("CommentEdit"))->text(), QStringLiteral("Kept without 3D"));
      tarvik_testing::Press(d, QStringLiteral("OKBtn"));
    });
  };
  QTest::mouseClick(Window->ProjectForm()->NearShadingsButton(), Qt::LeftButton);
  Window->ProjectForm()->OnNearShadingsDialog = {};
  ASSERT_TRUE(shown);
  EXPECT_FALSE(opened);
  EXPECT_NE(hook.Texts().find(UiText("ShdNearShadingsSceneError").toStdString()), std::string::npos) << hook.Texts();
  EXPECT_EQ(Scene->Comment, "Kept without 3D");

  bool told = false, windowContext = true;
  ScreenshotShownHook() = [&](QWidget& aWindow) {
    auto* view = dynamic_cast<TView3DWidget*>(&aWindow);
    ASSERT_NE(view, nullptr);
    windowContext = view->HasWindowContext();
    // The words in black over white: nearly every pixel white, some of them dark.
    const QImage img = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int white = 0, dark = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb p = img.pixel(x, y);
        white += p == qRgb(255, 255, 255);
        dark += qGray(p) < 64;
      }
    told = white > 0.9 * img.width() * img.height() && dark > 100;
  };
  const int rc = WriteScreenshot(QStringLiteral("view3d"), QDir(tarvik_testing::UiTestFolder(QStringLiteral("x_display_no_gl"))).filePath(QStringLiteral("v.png")),
                                 QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")),
                                 tarvik_testing::UiTestFolder(QStringLiteral("x_display_no_gl_admin")));
  ScreenshotShownHook() = {};
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(windowContext);
  EXPECT_TRUE(told);
}

}  // namespace
}  // namespace tarvik::ui
