// The horizon editor as a user works in it: the list of 16 rows and its scroll bar, typed points re-sorted, points
// inserted and deleted with the right button and dragged with the left one (never past a neighbour), the azimuth
// window by latitude, OK keeping the edits and Cancel, Escape and the close box giving the horizon back exactly as
// it was, whatever was typed, dragged, imported or cleared. The import dialog reads files and the PVGIS service on
// a loopback server: a success enables OK, a failure or an abort leaves the horizon as it was.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <limits>

#include "base/environment/analytics.h"
#include "common/loopback_http.h"
#include "meteo/import/web_settings.h"
#include "plot/engine/recording_canvas.h"
#include "plot/qt/qpainter_canvas.h"
#include "plot/solar/azimuth_height_plot.h"
#include "report/document/print.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "ui/framework/help_window.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/report/report_preview_form.h"
#include "project/orientation/coll_plane.h"
#include "ui/site/horizon_form.h"
#include "ui/site/horizon_import_form.h"
#include "screen_fit_checks.h"
#include "ui_test_app.h"
#include "util/core/texts.h"

namespace tarvik::ui {
namespace {

constexpr double kHeDeg = 0.01745329;  // the program's degree
constexpr double kHeFileDeg = 0.017453292519943295;  // the degree of the horizon files' readers (pi / 180)

// n points spread over the circle, heights 5, 6, 7 ... degrees.
std::vector<THorizonPoint> HeSpread(int n) {
  std::vector<THorizonPoint> pts;
  for (int i = 0; i < n; ++i) pts.push_back({(-170.0 + 340.0 * i / (n - 1)) * kHeDeg, (5.0 + i) * kHeDeg});
  return pts;
}

class HorizonEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { tarvik_testing::EnsureUiApp(); }
  void TearDown() override {
    if (Dlg && Dlg->isVisible()) Dlg->reject();
    Dlg.reset();
  }
  void Open(double aLatitudeDeg, std::vector<THorizonPoint> aPoints, const TPlanCapteurs* aPlane = nullptr) {
    Site.InitInst();
    Site.SiteName = "Hillside";
    Site.Latitude = aLatitudeDeg * kHeDeg;
    Site.Longitude = 6 * kHeDeg;
    Site.TimeZone = 1;
    Site.HLeg = SiteInLegalTime;
    Stored.Comment = "Hills of the valley";
    Stored.Horizon.SetLine(std::move(aPoints));
    Stored.Horizon.Latitude = Site.Latitude;
    AtOpen.CopyInst(Stored);
    Dlg = std::make_unique<THorizonForm>(nullptr);
    Dlg->AskYesNo = [](const QString&) { return true; };
    Dlg->SetPlane(aPlane);
    if (Orient) Dlg->SetOrient(*Orient);
    ASSERT_TRUE(Dlg->Prepare(&Site, Stored));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
    Dlg->PlotView()->repaint();  // the pixel layout of the diagram for the pointer
  }
  QPoint PixelOf(double aAzDeg, double aHDeg) const {
    TAzimuthHeightPlot& p = *Dlg->Plot();
    return {p.XPix(p.PageXOf(aAzDeg, aHDeg)), p.YPix(p.PageYOf(aAzDeg, aHDeg))};
  }
  double AzDeg(int aPoint) const { return Stored.Horizon.HorizonLine()[static_cast<size_t>(aPoint - 1)].Azimuth / kHeDeg; }
  double HDeg(int aPoint) const { return Stored.Horizon.HorizonLine()[static_cast<size_t>(aPoint - 1)].Height / kHeDeg; }
  bool SameAsAtOpen() const { return Stored.IsEqual(AtOpen) == 0 && Stored.Comment == AtOpen.Comment; }

  TGeoSite Site;
  TStoredHorizon Stored;
  TStoredHorizon AtOpen;
  bool SiteInLegalTime = true;
  std::optional<TOrientParams> Orient;  // the plane drawn and weighed on the factors page, when set
  std::unique_ptr<THorizonForm> Dlg;
};

TEST_F(HorizonEditorTest, SixteenRowsWithoutScrollSeventeenScrollOneToTwo) {
  struct TCase {
    int Points;
    bool Scroll;
    int Max;
  };
  for (const TCase& c : {TCase{3, false, 1}, TCase{16, false, 1}, TCase{17, true, 2}, TCase{20, true, 5}}) {
    ASSERT_NO_FATAL_FAILURE(Open(46, HeSpread(c.Points)));
    EXPECT_EQ(Dlg->PointsScroll()->isVisible(), c.Scroll) << c.Points;
    if (c.Scroll) {
      EXPECT_EQ(Dlg->PointsScroll()->minimum(), 1) << c.Points;
      EXPECT_EQ(Dlg->PointsScroll()->maximum(), c.Max) << c.Points;
    }
    for (int row = 1; row <= 16; ++row)
      EXPECT_EQ(Dlg->AzimuthEdit(row)->isVisible(), row <= c.Points) << c.Points << " row " << row;
    EXPECT_EQ(Dlg->HeightEdit(1)->text(), QStringLiteral("5.0")) << c.Points;
    if (c.Points == 17) {
      // Scrolled down one point: the first row shows point 2, the last point 17.
      Dlg->PointsScroll()->setValue(2);
      EXPECT_EQ(Dlg->RowLabel(1)->text().trimmed(), QStringLiteral("2"));
      EXPECT_EQ(Dlg->HeightEdit(16)->text(), QStringLiteral("21.0"));
    }
    Dlg->reject();
  }
}

TEST_F(HorizonEditorTest, ATypedAzimuthMovesItsPointToItsPlaceRoundedToATenth) {
  ASSERT_NO_FATAL_FAILURE(Open(46, {{-90 * kHeDeg, 10 * kHeDeg}, {0, 4 * kHeDeg}, {90 * kHeDeg, 20 * kHeDeg}}));
  tarvik_testing::RetypeEdit(Dlg->AzimuthEdit(1), QStringLiteral("45.27"));
  Dlg->HeightEdit(3)->setFocus();
  QTRY_COMPARE(Dlg->AzimuthEdit(2)->text(), QStringLiteral("45.3"));
  EXPECT_EQ(Dlg->HeightEdit(2)->text(), QStringLiteral("10.0"));
  EXPECT_NEAR(AzDeg(1), 0, 1e-9);
  EXPECT_NEAR(AzDeg(2), 45.3, 1e-9);
  EXPECT_NEAR(AzDeg(3), 90, 1e-9);
}

TEST_F(HorizonEditorTest, RightClickInsertsAwayFromPointsAndDeletesOnOneDownToThree) {
  ASSERT_NO_FATAL_FAILURE(Open(46, {{-90 * kHeDeg, 10 * kHeDeg}, {0, 4 * kHeDeg}, {90 * kHeDeg, 20 * kHeDeg}}));
  QTest::mousePress(Dlg->PlotView(), Qt::RightButton, {}, PixelOf(40, 30));
  QTest::mouseRelease(Dlg->PlotView(), Qt::RightButton, {}, PixelOf(40, 30));
  ASSERT_EQ(Stored.Horizon.HorizonLine().size(), 4u);
  // Between the points of 0 and 90 degrees, where the pointer was (within a pixel of the axes).
  EXPECT_NEAR(AzDeg(3), 40, 1.0);
  EXPECT_NEAR(HDeg(3), 30, 1.0);
  EXPECT_EQ(Dlg->AzimuthEdit(4)->text(), QStringLiteral("90.0"));
  // On a point: deleted while 4 remain; at 3 nothing goes.
  QTest::mousePress(Dlg->PlotView(), Qt::RightButton, {}, PixelOf(AzDeg(3), HDeg(3)));
  ASSERT_EQ(Stored.Horizon.HorizonLine().size(), 3u);
  QTest::mousePress(Dlg->PlotView(), Qt::RightButton, {}, PixelOf(0, 4));
  EXPECT_EQ(Stored.Horizon.HorizonLine().size(), 3u);
  EXPECT_FALSE(Dlg->AzimuthEdit(4)->isVisible());
}

TEST_F(HorizonEditorTest, InsertAndDeleteButtonsExplainOnceThenActOnTheNextClick) {
  ASSERT_NO_FATAL_FAILURE(Open(46, {{-90 * kHeDeg, 10 * kHeDeg}, {0, 4 * kHeDeg}, {90 * kHeDeg, 20 * kHeDeg}}));
  Dlg->ClearButton = false;
  Dlg->Refresh();
  EXPECT_FALSE(Dlg->ClearHorizonButton()->isVisible());
  EXPECT_FALSE(Dlg->HelpButton()->isVisible());
  ASSERT_TRUE(Dlg->InsertButton()->isVisible());
  EXPECT_FALSE(Dlg->DeleteButton()->isEnabled());  // 3 points: nothing to delete
  int explained = 0;
  bool answer = false;
  Dlg->AskOkCancel = [&](const QString&, const QString&) { return ++explained, answer; };
  // Cancel on the explanation: no insertion pending; it is asked again next time.
  QTest::mouseClick(Dlg->InsertButton(), Qt::LeftButton);
  EXPECT_FALSE(Dlg->InsertMode());
  answer = true;
  QTest::mouseClick(Dlg->InsertButton(), Qt::LeftButton);
  EXPECT_EQ(explained, 2);
  ASSERT_TRUE(Dlg->InsertMode());
  QTest::mouseClick(Dlg->PlotView(), Qt::LeftButton, {}, PixelOf(40, 30));
  ASSERT_EQ(Stored.Horizon.HorizonLine().size(), 4u);
  EXPECT_NEAR(AzDeg(3), 40, 1.0);
  EXPECT_NEAR(HDeg(3), 30, 1.0);
  EXPECT_FALSE(Dlg->InsertMode());
  // The explanation was given: the second insertion asks nothing.
  QTest::mouseClick(Dlg->InsertButton(), Qt::LeftButton);
  EXPECT_EQ(explained, 2);
  QTest::mouseClick(Dlg->PlotView(), Qt::LeftButton, {}, PixelOf(-45, 20));
  ASSERT_EQ(Stored.Horizon.HorizonLine().size(), 5u);

  ASSERT_TRUE(Dlg->DeleteButton()->isEnabled());
  QTest::mouseClick(Dlg->DeleteButton(), Qt::LeftButton);
  EXPECT_EQ(explained, 3);
  ASSERT_TRUE(Dlg->DeleteMode());
  // A click on the point of 0 degrees removes it; a left click is otherwise a drag, not a delete.
  QTest::mouseClick(Dlg->PlotView(), Qt::LeftButton, {}, PixelOf(0, 4));
  EXPECT_EQ(Stored.Horizon.HorizonLine().size(), 4u);
  EXPECT_FALSE(Dlg->DeleteMode());
  for (const THorizonPoint& p : Stored.Horizon.HorizonLine()) EXPECT_GT(std::fabs(p.Azimuth), 1 * kHeDeg);
  QTest::mouseClick(Dlg->PlotView(), Qt::LeftButton, {}, PixelOf(90, 20));
  EXPECT_EQ(Stored.Horizon.HorizonLine().size(), 4u);
}

TEST_F(HorizonEditorTest, TheHelpExampleStaysItsMinimumTimeAndAsLongAsHeldAndLeavesTheLine) {
  ASSERT_NO_FATAL_FAILURE(Open(46, HeSpread(5)));
  const auto texts = TAzimuthHeightPlot::kOptHorizonFromArray;
  QToolButton* help = Dlg->HelpButton();
  ASSERT_TRUE(help->isVisible());
  // Released before the minimum time: the example stays until it ends.
  QTest::mousePress(help, Qt::LeftButton);
  ASSERT_TRUE(Dlg->HelpExampleShown());
  EXPECT_NE(Dlg->Plot()->OptionsPlot & texts, 0);
  QTest::mouseRelease(help, Qt::LeftButton);
  EXPECT_TRUE(Dlg->HelpExampleShown());
  Dlg->OnHelpTimer();
  EXPECT_FALSE(Dlg->HelpExampleShown());
  EXPECT_EQ(Dlg->Plot()->OptionsPlot & texts, 0);
  // Held past the minimum time: it ends on release.
  QTest::mousePress(help, Qt::LeftButton);
  Dlg->OnHelpTimer();
  EXPECT_TRUE(Dlg->HelpExampleShown());
  QTest::mouseRelease(help, Qt::LeftButton);
  EXPECT_FALSE(Dlg->HelpExampleShown());
  EXPECT_TRUE(SameAsAtOpen());
}

// The example the help button shows, on the diagram as the dialog draws it, as opened and at its narrowest: the
// caption of its line and the hints over it lie within the diagram's frame (the caption stood below it, over the
// azimuth axis's title; a hint passed a narrow frame).
TEST_F(HorizonEditorTest, TheHelpExampleTextsStayInTheFrameAndClearOfTheAxisTitle) {
  ASSERT_NO_FATAL_FAILURE(Open(46, HeSpread(5)));
  QTest::mousePress(Dlg->HelpButton(), Qt::LeftButton);
  ASSERT_TRUE(Dlg->HelpExampleShown());
  for (const bool narrowest : {false, true}) {
    SCOPED_TRACE(narrowest ? "at its narrowest" : "as opened");
    if (narrowest) {
      Dlg->resize(Dlg->minimumSizeHint().width(), Dlg->height());
      QApplication::processEvents();
    }
    const QSize size = Dlg->PlotView()->size();
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    TQPainterCanvas measure(painter, image.width(), image.height());
    TRecordingCanvas drawn(image.width(), image.height(), &measure);
    TAzimuthHeightPlot& p = *Dlg->Plot();
    p.SetCanvas(&drawn, tPlotMode::pmBitMap);
    p.Paint();
    const QRect frame(QPoint(p.XPix(p.MargeX), p.YPix(p.MargeY + p.CadreY)), QPoint(p.XPix(p.MargeX + p.CadreX), p.YPix(p.MargeY)));
    p.Canvas = nullptr;
    // A written text's box on the view (a text turned a quarter runs upwards from its corner).
    const auto box = [&](const TRecordedPrimitive& aText) {
      measure.Font = aText.Font;
      measure.FontDpi = aText.FontDpi;
      const TTextSize e = measure.TextExtent(aText.Text);
      const TPixPoint at = aText.Points.front();
      return aText.Angle == 90 ? QRect(at.X, at.Y - e.Width, e.Height, e.Width) : QRect(at.X, at.Y, e.Width, e.Height);
    };
    // The texts beginning as aText does (a text too long for the frame may be shortened).
    const auto written = [&](const std::string& aText) -> std::optional<QRect> {
      for (const TRecordedPrimitive* t : drawn.OfKind(TRecordedKind::rkText))
        if (!t->Text.empty() && aText.rfind(t->Text.substr(0, std::min<size_t>(t->Text.size(), 12)), 0) == 0) return box(*t);
      return std::nullopt;
    };
    ASSERT_NE(p.AxeX, nullptr);
    const std::optional<QRect> axisTitle = written(p.AxeX->Title);
    ASSERT_TRUE(axisTitle) << p.AxeX->Title;
    for (const char* key : {"MovePointsInfo", "AddSuppressPointsInfo", "HorizonSeenFromPVArray"}) {
      const std::optional<QRect> text = written(T(key));
      ASSERT_TRUE(text) << key;
      EXPECT_TRUE(frame.contains(*text)) << key << ": " << tarvik_testing::FitRectText(*text).toStdString()
                                         << " passes the frame " << tarvik_testing::FitRectText(frame).toStdString();
      EXPECT_FALSE(text->intersects(*axisTitle)) << key << ": " << tarvik_testing::FitRectText(*text).toStdString()
                                                 << " over the axis title "
                                                 << tarvik_testing::FitRectText(*axisTitle).toStdString();
    }
  }
  QTest::mouseRelease(Dlg->HelpButton(), Qt::LeftButton);
  Dlg->OnHelpTimer();
  EXPECT_FALSE(Dlg->HelpExampleShown());
}

TEST_F(HorizonEditorTest, AWheelBurstMovesTheListOnePoint) {
  ASSERT_NO_FATAL_FAILURE(Open(46, HeSpread(20)));
  QWidget* page = Dlg->AzimuthEdit(1)->parentWidget();
  const auto notch = [&] {
    QWheelEvent e(QPointF(5, 5), page->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton, {},
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(page, &e);
  };
  notch();
  notch();  // within the pause: swallowed
  EXPECT_EQ(Dlg->Session()->FirstRow(), 2);
  EXPECT_EQ(Dlg->RowLabel(1)->text().trimmed(), QStringLiteral("2"));
}

TEST_F(HorizonEditorTest, APlaneOfSeveralOrientationsOffersEachAndDrawsTheChosenOne) {
  TPlanCapteurs plane;
  const double tilts[] = {20 * kHeDeg, 40 * kHeDeg}, azims[] = {-90 * kHeDeg, 90 * kHeDeg};
  ASSERT_TRUE(plane.SetFixedMultiOrientations(tilts, azims, 2));
  ASSERT_NO_FATAL_FAILURE(Open(46, HeSpread(5), &plane));
  ASSERT_TRUE(Dlg->OrientGroup()->isVisible());
  QComboBox* combo = Dlg->OrientCombo();
  ASSERT_EQ(combo->count(), 2);
  EXPECT_TRUE(combo->itemText(1).contains(QStringLiteral("#2"))) << combo->itemText(1).toStdString();
  EXPECT_TRUE(combo->itemText(1).contains(QStringLiteral("= 40"))) << combo->itemText(1).toStdString();
  EXPECT_TRUE(combo->itemText(1).contains(QStringLiteral("= 90"))) << combo->itemText(1).toStdString();
  EXPECT_NEAR(Dlg->Plot()->Orient().InstTilt, 20 * kHeDeg, 1e-9);
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);
  Dlg->CommentEdit()->setFocus();
  QTRY_VERIFY(std::fabs(Dlg->Plot()->Orient().InstTilt - 40 * kHeDeg) < 1e-9);
  EXPECT_NEAR(Dlg->Plot()->Orient().InstAzim, 90 * kHeDeg, 1e-9);
  // A single plane shows no chooser.
  Dlg->reject();
  ASSERT_NO_FATAL_FAILURE(Open(46, HeSpread(5)));
  EXPECT_FALSE(Dlg->OrientGroup()->isVisible());
}

TEST_F(HorizonEditorTest, ADragCannotPassANeighbourAndTheListFollowsIt) {
  ASSERT_NO_FATAL_FAILURE(Open(46, {{-90 * kHeDeg, 10 * kHeDeg}, {0, 4 * kHeDeg}, {30 * kHeDeg, 20 * kHeDeg}}));
  QWidget* view = Dlg->PlotView();
  // A drag flags bit 1 of the horizon's word.
  EXPECT_FALSE(Stored.GetModifBit(1));
  QTest::mousePress(view, Qt::LeftButton, {}, PixelOf(0, 4));
  EXPECT_FALSE(Stored.GetModifBit(1));  // pressed on the point: nothing moved yet
  QTest::mouseMove(view, PixelOf(60, 12));
  EXPECT_TRUE(Stored.GetModifBit(1));
  QTest::mouseMove(view, PixelOf(100, 15));
  EXPECT_TRUE(Dlg->MouseLabel()->isVisible());
  EXPECT_GE(Dlg->MouseLabel()->width(), 90);
  EXPECT_GE(Dlg->MouseLabel()->height(), 35);
  QTest::mouseRelease(view, Qt::LeftButton, {}, PixelOf(100, 15));
  // Stopped half a degree before its right neighbour, at the height of the pointer.
  EXPECT_NEAR(AzDeg(2), 29.5, 1e-4);
  EXPECT_NEAR(HDeg(2), 15, 1.0);
  EXPECT_NEAR(AzDeg(3), 30, 1e-4);
  EXPECT_EQ(Dlg->AzimuthEdit(2)->text(), QStringLiteral("29.5"));
  EXPECT_FALSE(Dlg->MouseLabel()->isVisible());
}

// The dialog hands the mouse to the diagram: a press takes the point the diagram picks (within 1 mm of it), the
// release ends the drag there and marks the horizon for recalculation.
TEST_F(HorizonEditorTest, APressNearAPointGrabsItAsTheDiagramPicksIt) {
  ASSERT_NO_FATAL_FAILURE(Open(46, {{-90 * kHeDeg, 10 * kHeDeg}, {0, 4 * kHeDeg}, {60 * kHeDeg, 20 * kHeDeg}}));
  Stored.Horizon.Calcul &= ~1u;
  QWidget* view = Dlg->PlotView();
  // A pixel 0.85 to 0.98 mm from the middle point.
  const double mmPerPix = Dlg->Plot()->DimPixX;
  const QPoint point = PixelOf(0, 4);
  QPoint press;
  for (int dx = 0; dx <= 8 && press.isNull(); ++dx)
    for (int dy = 0; dy <= 8 && press.isNull(); ++dy) {
      const double mm = std::hypot(dx, dy) * mmPerPix;
      if (mm > 0.85 && mm < 0.98) press = point + QPoint(dx, -dy);
    }
  ASSERT_FALSE(press.isNull());
  QTest::mousePress(view, Qt::LeftButton, {}, press);
  EXPECT_EQ(Dlg->Plot()->NoPointDrag, 2);
  QTest::mouseMove(view, PixelOf(20, 12));
  QTest::mouseRelease(view, Qt::LeftButton, {}, PixelOf(20, 12));
  EXPECT_NEAR(AzDeg(2), 20, 0.5);
  EXPECT_NEAR(HDeg(2), 12, 0.5);
  EXPECT_FALSE(Dlg->Plot()->ButtonDown);
  EXPECT_EQ(Dlg->Plot()->NoPointDrag, 0);
  EXPECT_EQ(Stored.Horizon.Calcul & 1u, 1u);
}

TEST_F(HorizonEditorTest, CancelEscapeAndTheCloseBoxGiveTheHorizonBackWhateverWasDone) {
  for (int way = 0; way < 3; ++way) {
    ASSERT_NO_FATAL_FAILURE(Open(46, HeSpread(5)));
    // Typed, dragged, inserted, a comment, then cleared and imported.
    tarvik_testing::RetypeEdit(Dlg->HeightEdit(2), QStringLiteral("33"));
    tarvik_testing::RetypeEdit(Dlg->CommentEdit(), QStringLiteral("Another"));
    Dlg->HeightEdit(1)->setFocus();
    QTest::mousePress(Dlg->PlotView(), Qt::RightButton, {}, PixelOf(10, 40));
    QTest::mouseRelease(Dlg->PlotView(), Qt::RightButton, {}, PixelOf(10, 40));
    QTest::mouseClick(Dlg->ClearHorizonButton(), Qt::LeftButton);
    Dlg->RunImport = [](TStoredHorizon& aTemporary) {
      aTemporary.Horizon.SetLine({{-10 * kHeDeg, 50 * kHeDeg}, {0, 60 * kHeDeg}, {10 * kHeDeg, 50 * kHeDeg}});
      aTemporary.Comment = "Imported";
      return static_cast<int>(mrOk);
    };
    QTest::mouseClick(Dlg->ImportButton(), Qt::LeftButton);
    ASSERT_FALSE(SameAsAtOpen()) << way;
    if (way == 0) QTest::mouseClick(Dlg->CancelButton(), Qt::LeftButton);
    if (way == 1) QTest::keyClick(Dlg.get(), Qt::Key_Escape);
    if (way == 2) Dlg->close();
    EXPECT_FALSE(Dlg->isVisible()) << way;
    EXPECT_EQ(Dlg->result(), mrCancel) << way;
    EXPECT_TRUE(SameAsAtOpen()) << way;
    EXPECT_FALSE(Stored.NeedsSaving()) << way;
  }
}

TEST_F(HorizonEditorTest, OkKeepsTheEditsAndAppliesAHorizonThatRisesAboveTwoDegrees) {
  ASSERT_NO_FATAL_FAILURE(Open(46, {{-90 * kHeDeg, 1 * kHeDeg}, {0, 1 * kHeDeg}, {90 * kHeDeg, 1 * kHeDeg}}));
  tarvik_testing::RetypeEdit(Dlg->HeightEdit(2), QStringLiteral("12.5"));
  QTest::mouseClick(Dlg->OkButton(), Qt::LeftButton);
  EXPECT_EQ(Dlg->result(), mrOk);
  EXPECT_NEAR(HDeg(2), 12.5, 1e-9);
  EXPECT_EQ(Stored.Horizon.Calcul & 1u, 1u);
  EXPECT_TRUE(Stored.NeedsSaving());
}

// A standard file of 11 azimuth;height pairs from -180 to 180 imported from the editor: -180 and 180 are one
// direction, listed once; the horizon keeps its description.
TEST_F(HorizonEditorTest, AnImportedFileListsEachDirectionOnceAndKeepsTheDescription) {
  ASSERT_NO_FATAL_FAILURE(Open(46, {{-60 * kHeDeg, 7 * kHeDeg}, {0, 3 * kHeDeg}, {60 * kHeDeg, 7 * kHeDeg}}));
  const QString dir = tarvik_testing::UiTestFolder(QStringLiteral("horizon_import_wrap"));
  const std::string file = (dir + QStringLiteral("/ring.csv")).toStdString();
  {
    std::ofstream out(file);
    out << "azimuth;height\n";
    for (int a = -180; a <= 180; a += 36) out << a << ';' << (a == -180 || a == 180 ? 5 : 10 + (a + 180) / 36) << "\n";
  }
  Dlg->RunImport = [&file](TStoredHorizon& aTemporary) {
    THorizonImportForm import(nullptr);
    import.ChooseFile = [&file](tSourceTypeHor) { return QString::fromStdString(file); };
    import.Prepare(aTemporary);
    tarvik_testing::ShowFilledAndActive(import);
    tarvik_testing::Press(import.SourceButton(shCSV));
    tarvik_testing::Press(import.ChooseButton());
    tarvik_testing::Press(import.OkButton());
    return import.result();
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Dlg->ImportButton()));
  const auto& line = Stored.Horizon.HorizonLine();
  ASSERT_EQ(line.size(), 10u);
  for (size_t i = 1; i < line.size(); ++i) EXPECT_GT(line[i].Azimuth - line[i - 1].Azimuth, 1e-6) << i;
  EXPECT_LT(line.back().Azimuth - line.front().Azimuth, 360 * kHeDeg - 1e-6);
  EXPECT_EQ(Stored.Comment, "Hills of the valley");
  EXPECT_EQ(Dlg->CommentEdit()->text(), QStringLiteral("Hills of the valley"));
}

TEST_F(HorizonEditorTest, AzimuthWindowBySiteLatitude) {
  struct TCase {
    double Lat;
    bool Window;
    int Max;
  };
  for (const TCase& c : {TCase{20, false, 0}, TCase{23.4, false, 0}, TCase{45, true, 120}, TCase{-45, true, 120},
                         TCase{60, true, 60}}) {
    ASSERT_NO_FATAL_FAILURE(Open(c.Lat, HeSpread(5)));
    EXPECT_EQ(Dlg->AzimuthScroll()->isVisible(), c.Window) << c.Lat;
    if (c.Window) {
      EXPECT_EQ(Dlg->AzimuthScroll()->maximum(), c.Max) << c.Lat;
      // Opened centred on the equator side; at the left end the axis starts at -180 in the north (ends there in
      // the south).
      EXPECT_EQ(Dlg->AzimuthScroll()->value(), c.Max / 2) << c.Lat;
      Dlg->AzimuthScroll()->setValue(0);
      Dlg->PlotView()->repaint();
      const TPlotAxe& x = *Dlg->Plot()->AxeX;
      EXPECT_NEAR(c.Lat > 0 ? x.ValLow : x.ValUp, -180, 1e-9) << c.Lat;
      EXPECT_NEAR(std::fabs(x.ValUp - x.ValLow), 360 - c.Max, 1e-9) << c.Lat;
    } else {
      EXPECT_NEAR(std::fabs(Dlg->Plot()->AxeX->ValUp - Dlg->Plot()->AxeX->ValLow), 360, 1e-9) << c.Lat;
    }
    Dlg->reject();
  }
}

// A site kept in solar time still shows the sun's hours in clock time on the dialog's diagram.
TEST_F(HorizonEditorTest, TheDiagramIsInLegalTimeWhateverTheSitesTime) {
  SiteInLegalTime = false;
  ASSERT_NO_FATAL_FAILURE(Open(46, HeSpread(5)));
  EXPECT_TRUE(Dlg->Plot()->HLegPlot);
}

TEST_F(HorizonEditorTest, PrintPreviewsTheDiagramAndAFailedPreviewIsToldTheDialogStays) {
  ASSERT_NO_FATAL_FAILURE(Open(46, HeSpread(5)));
  int previews = 0;
  std::string file;
  Dlg->RunPreview = [&](TPrint& aPrint) {
    ++previews;
    file = aPrint.FileName();
    throw std::runtime_error("no printer");
  };
  QString told;
  Dlg->Tell = [&told](const QString& aText) { told = aText; };
  QTest::mouseClick(Dlg->PrintButton(), Qt::LeftButton);
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(file, "Horizon");
  EXPECT_EQ(told, QStringLiteral("PrintPreviewForm: no printer"));
  EXPECT_TRUE(Dlg->isVisible());
  EXPECT_TRUE(SameAsAtOpen());
}

// The printed diagram fills the page's width at the dialog's proportions, as a plot window's print does: the sun's
// band (the coloured part of the diagram) spans most of the page across and a good part of it down.
TEST_F(HorizonEditorTest, ThePrintedDiagramFillsThePageWidth) {
  ASSERT_NO_FATAL_FAILURE(Open(46, HeSpread(5)));
  QImage page;
  QString why;
  Dlg->RunPreview = [&](TPrint& aPrint) {
    TReportPreviewForm preview;
    if (preview.ShowReport(aPrint, nullptr, &why)) page = preview.RenderPage(1);
  };
  QTest::mouseClick(Dlg->PrintButton(), Qt::LeftButton);
  ASSERT_FALSE(page.isNull()) << why.toStdString();
  int left = page.width(), right = -1, top = page.height(), bottom = -1;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (const QColor c = page.pixelColor(x, y); c.saturation() > 60 && c.value() > 100) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0) << "no diagram on the page";
  EXPECT_GT(right - left, page.width() * 6 / 10);
  EXPECT_GT(bottom - top, page.height() / 4);
}

TEST_F(HorizonEditorTest, FactorsPageShowsTheHorizonsDiffuseFactors) {
  // A wall of 30 degrees all round hides sin^2(30) = 1/4 of the horizontal's diffuse.
  ASSERT_NO_FATAL_FAILURE(Open(46, {{-120 * kHeDeg, 30 * kHeDeg}, {0, 30 * kHeDeg}, {120 * kHeDeg, 30 * kHeDeg}}));
  Dlg->Pages()->setCurrentIndex(1);
  EXPECT_EQ(Dlg->HorizontalFactorLabel()->text(), QStringLiteral("0.75"));
  // No tilted plane: the plane's factors are not shown, their captions neither.
  for (const char* name : {"planeDiffuseFactor", "planeDiffuseFactorLabel", "planeAlbedoFactor", "planeAlbedoFactorLabel"}) {
    auto* w = Dlg->findChild<QWidget*>(QLatin1String(name));
    ASSERT_NE(w, nullptr) << name;
    EXPECT_FALSE(w->isVisible()) << name;
  }
}

TEST_F(HorizonEditorTest, TheShareOfTheAlbedoCutAccountedSetsThePlanesAlbedoFactorAndOkKeepsIt) {
  // A wall of 30 degrees all round in front of a plane tilted 60 degrees south: all of the cut (the file's 1.0)
  // darkens the ground the plane sees; none of it leaves the ground's light whole (factor 1).
  Orient.emplace();
  Orient->InstTilt = 60 * kHeDeg;
  ASSERT_NO_FATAL_FAILURE(Open(46, {{-120 * kHeDeg, 30 * kHeDeg}, {0, 30 * kHeDeg}, {120 * kHeDeg, 30 * kHeDeg}}));
  Dlg->Pages()->setCurrentIndex(1);
  QSlider* track = Dlg->AlbedoFractionTrack();
  ASSERT_TRUE(track->isVisible());
  EXPECT_EQ(track->value(), -100);
  EXPECT_EQ(Dlg->AlbedoFractionLabel()->text(), QStringLiteral("100 %"));
  const double whole = Dlg->PlaneAlbedoLabel()->text().toDouble();
  EXPECT_LT(whole, 0.95);

  track->setFocus();
  track->triggerAction(QAbstractSlider::SliderToMaximum);  // as the End key of the track does
  QTRY_COMPARE(Dlg->AlbedoFractionLabel()->text(), QStringLiteral("0 %"));
  EXPECT_EQ(Dlg->PlaneAlbedoLabel()->text(), QStringLiteral("1.00"));
  track->triggerAction(QAbstractSlider::SliderPageStepSub);  // ten percent accounted
  QTRY_COMPARE(Dlg->AlbedoFractionLabel()->text(), QStringLiteral("10 %"));
  const double tenth = Dlg->PlaneAlbedoLabel()->text().toDouble();
  EXPECT_GT(tenth, whole);
  EXPECT_LT(tenth, 1.0);

  QTest::mouseClick(Dlg->OkButton(), Qt::LeftButton);
  EXPECT_NEAR(Stored.Horizon.FracAlbedo, 0.1, 1e-12);
  // A share changed is a change of what the run computes.
  EXPECT_NE(Stored.IsEqual(AtOpen) & 2u, 0u);
}

// ---------------------------------------------------------------- the import dialog

class HorizonImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Stored.Horizon.Latitude = 46 * kHeDeg;
    Stored.Longitude = 6 * kHeDeg;
    Stored.Horizon.SetLine({{-60 * kHeDeg, 7 * kHeDeg}, {0, 3 * kHeDeg}, {60 * kHeDeg, 7 * kHeDeg}});
    Dlg = std::make_unique<THorizonImportForm>(nullptr);
    Dlg->HttpClient = &Client;
    Dlg->Prepare(Stored);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  void TearDown() override {
    if (Dlg && Dlg->isVisible()) Dlg->reject();
    Dlg.reset();
    ResetImportWebSettings();
  }
  bool Unchanged() const {
    const auto& l = Stored.Horizon.HorizonLine();
    return l.size() == 3 && std::fabs(l[1].Height - 3 * kHeDeg) < 1e-12;
  }

  TStoredHorizon Stored;
  TLoopbackClient Client;
  std::unique_ptr<THorizonImportForm> Dlg;
};

TEST_F(HorizonImportTest, OpensAskingForASourceAndFollowsTheChoice) {
  EXPECT_FALSE(Dlg->OkButton()->isEnabled());
  EXPECT_FALSE(Dlg->ChooseButton()->isEnabled());
  EXPECT_FALSE(Dlg->CoordinatesGroup()->isVisible());
  EXPECT_TRUE(Dlg->InfoLabel()->text().startsWith(QStringLiteral("Please choose")));
  // The outside generator's service is there, disabled.
  EXPECT_FALSE(Dlg->SourceButton(shMeteonormAPI)->isEnabled());
  QTest::mouseClick(Dlg->SourceButton(shPVGIS), Qt::LeftButton);
  EXPECT_TRUE(Dlg->CoordinatesGroup()->isVisible());
  EXPECT_TRUE(Dlg->WebButton()->isVisible());
  EXPECT_FALSE(Dlg->ChooseButton()->isVisible());
  EXPECT_TRUE(Dlg->VersionCombo()->isEnabled());
  // The version's caption goes with its combo, the imported file's row with the file sources.
  const auto shown = [this](const char* aName) {
    auto* w = Dlg->findChild<QWidget*>(QLatin1String(aName));
    return w != nullptr && w->isVisible() && w->isEnabled();
  };
  EXPECT_TRUE(shown("pvgisVersionLabel"));
  EXPECT_FALSE(shown("importedFile") || shown("importedFileLabel"));
  EXPECT_EQ(Dlg->LatitudeEdit()->text(), QStringLiteral("46.0000"));
  QTest::mouseClick(Dlg->SourceButton(shCSV), Qt::LeftButton);
  EXPECT_TRUE(Dlg->FileParamsGroup()->isVisible());
  EXPECT_TRUE(Dlg->ChooseButton()->isVisible());
  EXPECT_FALSE(Dlg->VersionCombo()->isEnabled());
  EXPECT_FALSE(shown("pvgisVersionLabel"));
  EXPECT_TRUE(Dlg->findChild<QWidget*>(QStringLiteral("importedFileLabel"))->isVisible());
  EXPECT_FALSE(Dlg->OkButton()->isEnabled());
}

// A horizon whose longitude is not known shows it as "N/A" rather than as a place on the Greenwich meridian.
TEST_F(HorizonImportTest, AnUndefinedLongitudeShowsAsNotAvailable) {
  Stored.Longitude = std::numeric_limits<double>::quiet_NaN();
  THorizonImportForm dlg(nullptr);
  dlg.HttpClient = &Client;
  dlg.Prepare(Stored);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QTest::mouseClick(dlg.SourceButton(shPVGIS), Qt::LeftButton);
  EXPECT_EQ(dlg.LongitudeEdit()->text().trimmed(), QStringLiteral("N/A"));
  dlg.reject();
}

TEST_F(HorizonImportTest, FilesReadByTheirChainOfReadersAndAFailureKeepsTheHorizon) {
  const QString dir = tarvik_testing::UiTestFolder(QStringLiteral("horizon_import_files"));
  const std::string good = (dir + QStringLiteral("/hills.hor")).toStdString();
  const std::string bad = (dir + QStringLiteral("/bad.csv")).toStdString();
  // Compass bearings, as the outside generator writes them.
  std::ofstream(good) << "90 12\n180 4\n270 20\n";
  std::ofstream(bad) << "azimuth;height\n0;x\n";
  QString next;
  Dlg->ChooseFile = [&next](tSourceTypeHor) { return next; };
  QTest::mouseClick(Dlg->SourceButton(shCSV), Qt::LeftButton);
  next = QString::fromStdString(bad);
  QTest::mouseClick(Dlg->ChooseButton(), Qt::LeftButton);
  EXPECT_TRUE(Unchanged());
  EXPECT_FALSE(Dlg->OkButton()->isEnabled());
  EXPECT_TRUE(Dlg->InfoLabel()->styleSheet().contains(QStringLiteral("#CD0000")));
  // A change of source keeps the failed state until the next import.
  QTest::mouseClick(Dlg->SourceButton(shMeteonorm), Qt::LeftButton);
  EXPECT_FALSE(Dlg->OkButton()->isEnabled());
  next = QString::fromStdString(good);
  QTest::mouseClick(Dlg->ChooseButton(), Qt::LeftButton);
  EXPECT_TRUE(Dlg->OkButton()->isEnabled());
  EXPECT_TRUE(Dlg->InfoLabel()->styleSheet().contains(QStringLiteral("green")));
  ASSERT_EQ(Stored.Horizon.HorizonLine().size(), 3u);
  EXPECT_NEAR(Stored.Horizon.HorizonLine()[1].Height / kHeFileDeg, 4, 1e-9);
  EXPECT_EQ(Stored.NomF, "hills.hor");
  QTest::mouseClick(Dlg->OkButton(), Qt::LeftButton);
  EXPECT_EQ(Dlg->result(), mrOk);
}

// Usage statistics on: each import is counted by its source, a file source once a file is there to read.
TEST_F(HorizonImportTest, EachImportIsCountedByItsSource) {
  const QString dir = tarvik_testing::UiTestFolder(QStringLiteral("horizon_import_events"));
  const std::string file = (dir + QStringLiteral("/hills.hor")).toStdString();
  std::ofstream(file) << "90 12\n180 4\n270 20\n";
  QString next;
  Dlg->ChooseFile = [&next](tSourceTypeHor) { return next; };
  struct TCase {
    tSourceTypeHor Source;
    bool File;
    const char* Name;  // empty: nothing counted
  };
  for (const TCase c : {TCase{shCSV, false, ""}, TCase{shCSV, true, "Horizon_Import_CSV"},
                        TCase{shMeteonorm, true, "Horizon_Import_Meteonorm"},
                        TCase{shTarvik, false, "Horizon_Import_Tarvik"}}) {
    SCOPED_TRACE(c.Name);
    SetGlobalAnalytics(std::make_unique<TAnalytics>(TAnalyticsSettings{"", "", "u", "1.0.0"}));
    next = c.File ? QString::fromStdString(file) : QString();
    QTest::mouseClick(Dlg->SourceButton(c.Source), Qt::LeftButton);
    QTest::mouseClick(Dlg->ChooseButton(), Qt::LeftButton);
    const std::string session = GlobalAnalytics()->SessionJson();
    SetGlobalAnalytics(nullptr);
    EXPECT_EQ(session.find("Horizon_Import_") != std::string::npos, *c.Name != 0) << session;
    if (*c.Name != 0) {
      EXPECT_NE(session.find("\"category\":\"Horizon\",\"action\":\"Horizon_Import\""), std::string::npos) << session;
      EXPECT_NE(session.find(std::string("\"name\":\"") + c.Name + "\""), std::string::npos) << session;
    }
  }
}

// The help buttons open the import's page; from the keyboard the help is the horizon's.
TEST_F(HorizonImportTest, TheHelpButtonOpensTheImportsPageAKeyTheHorizons) {
  QString told;
  Dlg->TellHelp = [&told](const QString& aText) { told = aText; };
  if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
  const auto opened = [&told](int aTopic) {
    return told.isEmpty() ? THelpWindow::Existing() != nullptr && THelpWindow::Instance().Topic() == aTopic
                          : told.contains(QStringLiteral("%1.html").arg(aTopic));
  };
  // The head's button and the one beside the file's conventions.
  for (const char* name : {"HorizonImportHelpBtn", "AlbedoHelpBtn"}) {
    SCOPED_TRACE(name);
    told.clear();
    auto* help = Dlg->findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_NE(help, nullptr);
    QTest::mouseClick(help, Qt::LeftButton);
    EXPECT_TRUE(opened(kHorizonImportHelpTopic)) << told.toStdString();
    if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
  }
  told.clear();
  QTest::keyClick(Dlg.get(), Qt::Key_F1);
  EXPECT_TRUE(opened(kHorizonHelpTopic)) << told.toStdString();
  if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
}

const char* const kHeAnswer =
    "Latitude (decimal degrees):\t46.000\r\nLongitude (decimal degrees):\t6.000\r\n\r\n"
    "A\tH_hor\r\n-90.0\t8.4\r\n0.0\t1.5\r\n90.0\t11.5\r\n180.0\t2.0\r\n\r\nA: Azimuth\r\n";

TEST_F(HorizonImportTest, PVGISOnAWorkerItsFailuresAndAnAbortChangeNothing) {
  TLoopbackServer server;
  std::string mode;
  std::atomic<TThreadProgressForm*> running{nullptr};
  server.Server().Get(R"(/api/v5_2/printhorizon)", [&](const httplib::Request&, httplib::Response& res) {
    if (mode == "busy") {
      res.status = 503;
      return;
    }
    if (mode == "abort") {
      // The answer comes only once the user has aborted.
      for (int i = 0; i < 500 && !(running.load() && running.load()->Sink().AbortRequested()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    res.set_content(kHeAnswer, "text/csv");
  });
  TImportWebSettings settings;
  settings.PVGISAddress = server.Base() + "/api";
  settings.ReadTimeoutMs = 5000;
  SetImportWebSettings(settings);
  Dlg->OnWebStart = [&](TThreadProgressForm& aProgress) {
    running = &aProgress;
    aProgress.ConfirmAbort = [](TThreadProgressForm&) { return true; };
    if (mode == "abort") aProgress.OnRefresh = [](TThreadProgressForm& p) { p.Abort(); };
  };
  QTest::mouseClick(Dlg->SourceButton(shPVGIS), Qt::LeftButton);
  for (const char* m : {"busy", "abort"}) {
    mode = m;
    QTest::mouseClick(Dlg->WebButton(), Qt::LeftButton);
    EXPECT_TRUE(Unchanged()) << m;
    EXPECT_FALSE(Dlg->OkButton()->isEnabled()) << m;
  }
  mode = "ok";
  QTest::mouseClick(Dlg->WebButton(), Qt::LeftButton);
  ASSERT_EQ(Stored.Horizon.HorizonLine().size(), 4u);
  EXPECT_NEAR(Stored.Horizon.HorizonLine()[2].Height / kHeFileDeg, 11.5, 1e-9);
  EXPECT_TRUE(Dlg->OkButton()->isEnabled());
}

}  // namespace
}  // namespace tarvik::ui
