// The loss diagram window's mouse, as a user works it on the demo's results: the wheel scrolls a zoomed picture
// by the notch's own distance, the mouse drags it only with the pan tool on.
#include <memory>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "plot/engine/recording_canvas.h"
#include "plot/qt/qpainter_canvas.h"
#include "plot/simulation/loss_diagram_plot.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/results/loss_diagram_form.h"
#include "ui/shell/main_window.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// One wheel notch (120) turned towards the user (aNotches < 0) or away over aTarget.
void Wheel(QWidget* aTarget, int aNotches) {
  const QPointF at(aTarget->width() / 2.0, aTarget->height() / 2.0);
  QWheelEvent e(at, aTarget->mapToGlobal(at), QPoint(), QPoint(0, 120 * aNotches), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(aTarget, &e);
}

TEST(LossDiagramWindow, TheWheelScrollsByTheNotchAndTheMouseDragsOnlyWithPan) {
  tarvik_testing::EnsureUiApp();
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("loss_window_demo"));
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("loss_window_admin")));
  window.ProjectForm()->Tell = [](const QString&) {};
  ASSERT_TRUE(window.OpenProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
  ASSERT_TRUE(window.Session().Simulate({}).HasNoFatalError());
  TLossDiagramForm dlg(&window, window.Session());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QTRY_COMPARE(dlg.Renders(), 1);
  // The diagram's texts need the window's whole least size: the user cannot make it smaller.
  dlg.resize(800, 500);
  EXPECT_GE(dlg.width(), 1180);
  EXPECT_GE(dlg.height(), 690);
  // Three zooms (x 1.728): the picture is higher than the box.
  for (int i = 0; i < 3; ++i) dlg.ZoomInAction->trigger();
  QTRY_COMPARE(dlg.Renders(), 2);
  QScrollBar* v = dlg.ScrollBox()->verticalScrollBar();
  QTRY_VERIFY(v->maximum() > 400);
  v->setValue(200);
  Wheel(dlg.ScrollBox()->viewport(), -1);  // towards the user: down
  EXPECT_EQ(v->value(), 320);
  Wheel(dlg.ScrollBox()->viewport(), 2);  // two notches away: up
  EXPECT_EQ(v->value(), 80);
  // Pan off: a drag moves nothing.
  QWidget* image = dlg.ScrollBox()->widget();
  const QPoint from = image->mapFromGlobal(dlg.ScrollBox()->viewport()->mapToGlobal(QPoint(100, 100)));
  QTest::mousePress(image, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(image, from + QPoint(0, -50));
  QTest::mouseRelease(image, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, -50));
  EXPECT_EQ(v->value(), 80);
  // Pan on: the picture follows the pointer up (the view goes down).
  dlg.PanAction->trigger();
  ASSERT_TRUE(dlg.PanAction->isChecked());
  QTest::mousePress(image, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(image, from + QPoint(0, -50));
  QTest::mouseRelease(image, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, -50));
  EXPECT_GT(v->value(), 80);
}

// The stand-alone demo's diagram, the longest (down to the user's load), as the window opens it fitted in its
// height: every text of the picture drawn at the window's render size lies whole within it.
TEST(LossDiagramWindow, FittedInHeightEveryTextIsInside) {
  tarvik_testing::EnsureUiApp();
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("loss_window_alone"));
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("loss_window_alone_admin")));
  window.ProjectForm()->Tell = [](const QString&) {};
  ASSERT_TRUE(window.OpenProject(QDir(projects).filePath(QStringLiteral("Greensboro_StandAlone.PRJ"))));
  ASSERT_TRUE(window.Session().Simulate({}).HasNoFatalError());
  TLossDiagramForm dlg(&window, window.Session());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QTRY_COMPARE(dlg.Renders(), 1);
  ASSERT_TRUE(dlg.FitHeightAction->isChecked());
  const int w = dlg.View().BmpW, h = dlg.View().BmpH;
  ASSERT_EQ(dlg.Rendered().height(), h);
  // The picture drawn again as the window drew it, the texts measured as on screen.
  QImage measure(w, h, QImage::Format_RGB32);
  QPainter painter(&measure);
  TQPainterCanvas metrics(painter, w, h);
  TRecordingCanvas recorded(w, h, &metrics);
  dlg.Diagram()->RenderPicture(recorded, 96);
  ASSERT_NE(recorded.FindText("Energy need of the user (load)"), nullptr);
  for (const TRecordedPrimitive* t : recorded.OfKind(TRecordedKind::rkText)) {
    const int bottom = t->Points[0].Y + FontPixelHeight(t->Font.Size, t->FontDpi);
    EXPECT_GE(t->Points[0].Y, 0) << t->Text;
    EXPECT_LE(bottom, h) << t->Text << " in a picture " << h << " pixels high";
  }
}

}  // namespace
}  // namespace tarvik::ui
