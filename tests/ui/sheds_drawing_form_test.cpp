// The sheds drawing dialog on an orientation record of sheds (and of sun shields): a drag of the pitch handle
// changes the pitch and its edit, drag mode off leaves presses alone, Close gives the edited record back while
// Escape gives the one that came; the shading graph waits for a site. The solar parameters tool reaches it by its
// graph types 7 and 8 and by its sheds button.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

#include "plot/solar/sheds_drawing.h"
#include "site/geo_site.h"
#include "site/orient_params.h"
#include "ui/framework/button_row.h"
#include "ui/framework/orientation_views.h"
#include "ui/site/sheds_drawing_form.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

constexpr double kDeg = 0.017453292519943295;

TOrientParams Rows(TFieldType aKind) {
  TOrientParams o;
  o.SetFieldType(aKind);
  o.Pitch = 5;
  o.CollectorWidth = 2;
  o.TopBandWidth = o.BottomBandWidth = 0;
  o.InstTilt = 25 * kDeg;
  return o;
}

void Mouse(QWidget* aView, QEvent::Type aType, QPoint aAt, Qt::MouseButtons aButtons) {
  QMouseEvent e(aType, QPointF(aAt), aView->mapToGlobal(QPointF(aAt)), Qt::LeftButton, aButtons, Qt::NoModifier);
  QApplication::sendEvent(aView, &e);
}

// The dialog's modal run, acted on once it stands ready and active.
void WhenShown(std::function<void(TDessinShedForm&)> aAct) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, aAct] {
    auto* f = dynamic_cast<TDessinShedForm*>(QApplication::activeModalWidget());
    if (f == nullptr || !f->FormReady()) return;
    if (!f->isActiveWindow()) {
      f->activateWindow();
      return;
    }
    poll->stop();
    poll->deleteLater();
    aAct(*f);
  });
  poll->start(10);
}

// Drags the sheds' pitch handle (the next row's foot) from the pitch to aTo metres.
void DragPitchTo(TDessinShedForm& d, double aTo) {
  TDessinSheds& s = d.Drawing();
  const QPoint from(s.AxeX->ValPixS(d.Orient().Pitch, false), s.AxeY->ValPixS(0, false));
  const QPoint to(s.AxeX->ValPixS(aTo, false), s.AxeY->ValPixS(0, false));
  Mouse(d.DrawingView(), QEvent::MouseButtonPress, from, Qt::LeftButton);
  Mouse(d.DrawingView(), QEvent::MouseMove, to, Qt::LeftButton);
  Mouse(d.DrawingView(), QEvent::MouseButtonRelease, to, Qt::NoButton);
}

TEST(ShedsDrawingForm, HandlesChangeTheirBindingsTheBandsSwappedForSunShields) {
  struct Case {
    int Point;
    bool SunShields;
    int Id;
  } const cases[] = {{1, false, kShedsPitchId},     {2, false, kShedsWidthId},     {3, false, kShedsTopBandId},
                     {4, false, kShedsBottomBandId}, {5, false, kShedsTiltId},      {1, true, kShedsPitchId},
                     {3, true, kShedsBottomBandId},  {4, true, kShedsTopBandId},    {5, true, kShedsTiltId},
                     {0, false, 0},                  {6, true, 0}};
  for (const Case& c : cases) EXPECT_EQ(ShedsHandleBinding(c.Point, c.SunShields), c.Id) << c.Point << c.SunShields;
}

TEST(ShedsDrawingForm, DragOfThePitchHandleKeptByCloseDroppedByEscape) {
  tarvik_testing::EnsureUiApp();
  TOrientParams orient = Rows(ftSheds);
  double pixel = 0;
  WhenShown([&pixel](TDessinShedForm& d) {
    EXPECT_FALSE(d.ShadingGraphButton()->isEnabled());  // no site
    EXPECT_TRUE(d.OptimiseButton()->isVisible());
    DragPitchTo(d, 6.0);
    pixel = d.Drawing().AxeX->Scale * d.Drawing().DimPixX;
    EXPECT_NEAR(d.Orient().Pitch, 6.0, 2 * pixel);
    EXPECT_EQ(d.Control<QLineEdit>(kShedsPitchId)->text().trimmed(), QString::number(d.Orient().Pitch, 'f', 2));
    tarvik_testing::Press(d.ButtonRow()->Button(brClose));
  });
  EXPECT_EQ(TDessinShedForm::Run(nullptr, orient, nullptr), int(mrClose));
  EXPECT_NEAR(orient.Pitch, 6.0, 2 * pixel);
  EXPECT_GT(pixel, 0);

  // A drag, then drag mode off: a press on the handle moves nothing. Then Escape after a typed width: the record
  // as it came, the dragged pitch too.
  const TOrientParams before = orient;
  WhenShown([](TDessinShedForm& d) {
    DragPitchTo(d, d.Orient().Pitch + 1.0);
    EXPECT_GT(d.Orient().Pitch, 6.5);
    tarvik_testing::Press(d.DragButton());
    ASSERT_FALSE(d.Drawing().DragMode);
    const double pitch = d.Orient().Pitch;
    DragPitchTo(d, pitch + 1.5);
    EXPECT_DOUBLE_EQ(d.Orient().Pitch, pitch);
    tarvik_testing::Type(d.Control<QLineEdit>(kShedsWidthId), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(d.Orient().CollectorWidth, 3.0);
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_EQ(TDessinShedForm::Run(nullptr, orient, nullptr), int(mrCancel));
  EXPECT_DOUBLE_EQ(orient.CollectorWidth, before.CollectorWidth);
  EXPECT_DOUBLE_EQ(orient.Pitch, before.Pitch);
}

// A value typed but not yet left reaches the drawing by a click on it; a click with an entry that does not read
// leaves the drawing as it was.
TEST(ShedsDrawingForm, AClickOnTheDrawingTakesTheTypedValuesUnlessOneIsInvalid) {
  tarvik_testing::EnsureUiApp();
  TOrientParams orient = Rows(ftSheds);
  TDessinShedForm dlg(nullptr, orient, nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  auto* pitch = dlg.Control<QLineEdit>(kShedsPitchId);
  const auto typeAndClick = [&](const QString& aText) {
    pitch->setFocus();
    pitch->selectAll();
    QTest::keyClicks(pitch, aText);
    Mouse(dlg.DrawingView(), QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    Mouse(dlg.DrawingView(), QEvent::MouseButtonRelease, QPoint(2, 2), Qt::NoButton);
  };
  typeAndClick(QStringLiteral("7"));
  EXPECT_DOUBLE_EQ(dlg.Orient().Pitch, 7.0);
  EXPECT_DOUBLE_EQ(dlg.Drawing().Orient().Pitch, 7.0);
  typeAndClick(QStringLiteral("x"));
  EXPECT_DOUBLE_EQ(dlg.Drawing().Orient().Pitch, 7.0);
  dlg.reject();
}

TEST(ShedsDrawingForm, SunShieldsHaveNoYieldPlotAndASiteOpensTheShadingGraph) {
  tarvik_testing::EnsureUiApp();
  TGeoSite site;
  site.Latitude = 46 * kDeg;
  TOrientParams orient = Rows(ftSunShields);
  int graphs = 0;
  TDessinShedForm dlg(nullptr, orient, &site);
  dlg.RunShadingGraph = [&graphs](TDessinShedForm& d) {
    ++graphs;
    EXPECT_EQ(d.Orient().FieldType(), ftSunShields);
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_FALSE(dlg.OptimiseButton()->isVisible());
  ASSERT_TRUE(dlg.ShadingGraphButton()->isEnabled());
  tarvik_testing::Press(dlg.ShadingGraphButton());
  EXPECT_EQ(graphs, 1);
  dlg.reject();
}

TEST(ShedsDrawingForm, AnotherKindOfRecordIsRefusedUnchanged) {
  tarvik_testing::EnsureUiApp();
  TOrientParams orient = Rows(ftFixedPlane);
  orient.Pitch = 7;
  EXPECT_EQ(TDessinShedForm::Run(nullptr, orient, nullptr), int(mrCancel));
  EXPECT_EQ(orient.FieldType(), ftFixedPlane);
  EXPECT_DOUBLE_EQ(orient.Pitch, 7.0);
}

}  // namespace
}  // namespace tarvik::ui
