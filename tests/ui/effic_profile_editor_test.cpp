// Editing a converter's efficiency profile: the display table in its three modes and two units, the write-back of
// typed points, the editing state, Insert, Validate, deletion and insertion by the mouse, and the drag of a point,
// first on the Qt-free editor, then by the mouse on the page's plot.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "components/storage/sa_controller.h"
#include "plot/content/curve_set_plot.h"
#include "plot/engine/plot_axis.h"
#include "ui/components/common/effic_profile_editor.h"
#include "ui/components/common/effic_profile_widget.h"
#include "ui/components/common/model_image.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/transfer_controller.h"
#include "ui_test_app.h"
#include "util/core/texts.h"

namespace tarvik::ui::test {
namespace {

// An MPPT controller of 1 kW, threshold 20 W, manual profile of five points: 100 W -> 90 W (90 %), 200 -> 186
// (93 %), 500 -> 480 (96 %), 1000 -> 950 (95 %).
struct EffProfFixture : ::testing::Test {
  void SetUp() override {
    ctl.SetMPPT(true);
    ctl.Converter = std::make_unique<TConverter>(&ctl);
    ctl.SetBit(kRegBitProfilAuto, false);
    c().PNomConv = 1;
    c().PThresh = 20;
    c().UnitAff = uiW;
    c().ModeAff = caEfficf_PIn;
    c().ProfilState = 0;
    SetPoints({{20, 0}, {100, 90}, {200, 186}, {500, 480}, {1000, 950}});
  }
  TConverter& c() { return *ctl.Converter; }
  TProfile& p() { return *c().ProfilPIO; }
  void SetPoints(std::initializer_list<std::pair<double, double>> aPts) {
    p().RAZTableC(kEffProfRows);
    for (const auto& [x, y] : aPts) p().AddPoint(x, y);
    ASSERT_TRUE(p().Compile(kEffProfCompileDelete));
  }
  TSAController ctl;
};

TEST(EffProfDisplay, PowerDecimalsFollowTheNominalPowerInTheShownUnit) {
  struct Case {
    tUnitIdent unit;
    double pNomKW;
    int dec;
  };
  const Case cases[] = {{uiW, 0.5, 2}, {uiW, 99.9, 2}, {uiW, 100, 1}, {uiW, 399, 1}, {uiW, 400, 0},
                        {uikW, 19.9, 2}, {uikW, 20, 1}, {uikW, 199, 1}, {uikW, 200, 0}, {uiV, 1, 0}};
  for (const Case& k : cases)
    EXPECT_EQ(EffProfPowerDecimals(k.unit, k.pNomKW), k.dec) << "unit " << int(k.unit) << " at " << k.pNomKW << " kW";
}

TEST_F(EffProfFixture, TableShowsEachModeAndUnit) {
  struct Case {
    tConvertAffMode mode;
    tUnitIdent unit;
    int row;
    float x, y;
  };
  // Point 4 is 500 W in, 480 W out (96 %); point 3 is 200 W in, 186 W out (93 %).
  const Case cases[] = {{caPOutf_PIn, uiW, 4, 500, 480},     {caPOutf_PIn, uikW, 4, 0.5f, 0.48f},
                        {caEfficf_PIn, uiW, 4, 500, 96},     {caEfficf_PIn, uikW, 3, 0.2f, 93},
                        {caEfficf_POut, uiW, 3, 186, 93},    {caEfficf_POut, uikW, 4, 0.48f, 96},
                        {caEfficf_PIn, uiW, 1, 20, 0}};
  TEfficProfileEditor ed(&c(), true);
  for (const Case& k : cases) {
    c().ModeAff = k.mode;
    c().UnitAff = k.unit;
    ed.Refresh({});
    EXPECT_EQ(ed.NPtsAff, 5);
    EXPECT_NEAR(ed.XPl[k.row - 1], k.x, 1e-4) << "mode " << int(k.mode) << " unit " << int(k.unit);
    EXPECT_NEAR(ed.YPl[k.row - 1], k.y, 1e-4) << "mode " << int(k.mode) << " unit " << int(k.unit);
    EXPECT_EQ(ed.XPl[5], 0.f) << "rows beyond the points hold 0";
  }
}

// The plot's read-out names: the bare keys by default (the inverter's page), the texts when the page asks for them.
TEST_F(EffProfFixture, TheReadOutNamesAreTranslatedWhenAsked) {
  struct Case {
    bool translated;
    tConvertAffMode mode;
    std::string x, y;
  };
  const Case cases[] = {{false, caPOutf_PIn, "PIn", "POut"},
                        {false, caEfficf_POut, "POut", "Effic"},
                        {true, caPOutf_PIn, T("PIn"), T("POut")},
                        {true, caEfficf_PIn, T("PIn"), T("Effic")},
                        {true, caEfficf_POut, T("POut"), T("Effic")}};
  ASSERT_EQ(T("PIn"), "Input power");
  ASSERT_EQ(T("Effic"), "efficiency");
  for (const Case& k : cases) {
    TEfficProfileEditor ed(&c(), true);
    ed.TranslatedReadout = k.translated;
    c().ModeAff = k.mode;
    ed.Refresh({});
    EXPECT_EQ(ed.Plot().TitXL, k.x) << k.translated << " mode " << int(k.mode);
    EXPECT_EQ(ed.Plot().TitYL, k.y) << k.translated << " mode " << int(k.mode);
  }
}

TEST_F(EffProfFixture, WriteBackReadsInTheModeOfTheLastFill) {
  TEfficProfileEditor ed(&c(), true);
  c().ModeAff = caEfficf_PIn;
  c().UnitAff = uikW;
  ed.Refresh({});
  // The user chose another mode: the table still holds kW and efficiencies and is read so.
  c().ModeAff = caPOutf_PIn;
  c().UnitAff = uiW;
  ed.YPl[3] = 90;  // point 4: 90 % of 0.5 kW
  EXPECT_TRUE(ed.WriteBack().empty());
  EXPECT_NEAR(p().P(4).X, 500, 1e-3);
  EXPECT_NEAR(p().P(4).Y, 450, 1e-3);
  EXPECT_NEAR(p().P(5).Y, 950, 1e-3);
  EXPECT_NEAR(p().P(1).X, 20, 1e-9) << "the threshold point is not written back";
}

TEST_F(EffProfFixture, WriteBackCapsAnOutputAboveItsInputAndNamesThePoint) {
  TEfficProfileEditor ed(&c(), true);
  c().ModeAff = caPOutf_PIn;
  ed.Refresh({});
  ed.YPl[2] = 250;  // point 3: 250 W out of 200 W in
  const std::vector<int> capped = ed.WriteBack();
  ASSERT_EQ(capped, std::vector<int>{3});
  EXPECT_NEAR(p().P(3).Y, 200, 1e-9);
}

TEST_F(EffProfFixture, ZeroEfficiencyAgainstOutputGivesNoInputButForTheThreshold) {
  TEfficProfileEditor ed(&c(), true);
  c().ModeAff = caEfficf_POut;
  ed.Refresh({});
  ed.YPl[2] = 0;  // point 3 at 0 %
  EXPECT_TRUE(ed.WriteBack().empty()) << "a point without input is dropped, not reported";
  EXPECT_EQ(p().P(3).X, 0);
  EXPECT_NEAR(p().P(3).Y, 186, 1e-3);
  // Point 1 through the same conversion takes the threshold (the table never writes it back).
  TConverter::RestoreProfilePoint(p(), caEfficf_POut, uiW, c().PThresh, 1, 0, 0);
  EXPECT_EQ(p().P(1).X, 20);
}

TEST_F(EffProfFixture, EditingStateDrivesValidateAndTheRowsShown) {
  struct Case {
    int state;
    bool visible, enabled;
    int after;
  };
  const Case cases[] = {{10, true, true, 9}, {6, true, true, 5}, {5, true, false, 4}, {1, true, false, 0},
                        {0, false, false, 0}};
  for (const Case& k : cases) {
    TEfficProfileEditor ed(&c(), true);
    ed.NPtsAff = 7;  // rows of an edit in progress
    c().ProfilState = k.state;
    const TEffProfRefresh r = ed.Refresh({});
    EXPECT_EQ(r.ValidateVisible, k.visible) << "state " << k.state;
    EXPECT_EQ(r.ValidateEnabled, k.enabled) << "state " << k.state;
    EXPECT_EQ(c().ProfilState, k.after) << "state " << k.state;
    EXPECT_EQ(ed.NPtsAff, k.state > 5 ? 7 : 5) << "state " << k.state;
  }
}

TEST_F(EffProfFixture, ButtonsFollowThePointCount) {
  TEfficProfileEditor ed(&c(), true);
  SetPoints({{20, 0}, {100, 90}, {1000, 950}});
  TEffProfRefresh r = ed.Refresh({});
  EXPECT_TRUE(r.InsertEnabled);
  EXPECT_FALSE(r.DeleteEnabled);
  p().RAZTableC(kEffProfRows);
  p().AddPoint(20, 0);
  for (int i = 2; i <= 11; ++i) p().AddPoint(100.0 * i, 90.0 * i);
  ASSERT_TRUE(p().Compile(kEffProfCompileDelete));
  r = ed.Refresh({});
  EXPECT_FALSE(r.InsertEnabled);
  EXPECT_TRUE(r.DeleteEnabled);
  TEfficProfileEditor universal(&c(), false);
  r = universal.Refresh({});
  EXPECT_FALSE(r.DeleteEnabled);
}

TEST_F(EffProfFixture, TypedRowEndsTheAutomaticProfileAndValidateSortsTheTypedPoints) {
  ctl.SetBit(kRegBitProfilAuto, true);
  TEfficProfileEditor ed(&c(), true);
  c().ModeAff = caPOutf_PIn;
  ed.Refresh({});
  // Typed out of order, one input doubled and one row emptied.
  c().ProfilState = kEffProfStateEdited;
  ed.XPl[1] = 700, ed.YPl[1] = 665;
  ed.XPl[2] = 300, ed.YPl[2] = 282;
  ed.XPl[3] = 700, ed.YPl[3] = 600;
  ed.XPl[4] = 0, ed.YPl[4] = 0;
  ed.WriteBack();
  ed.Refresh({.ByRowEdit = true});
  EXPECT_FALSE(ctl.UsesProfilAuto());
  EXPECT_EQ(p().P(2).X, 700) << "typed points keep their order until Validate";
  ed.Validate();
  EXPECT_EQ(c().ProfilState, kEffProfStateValidated);
  ed.Refresh({});
  ASSERT_EQ(ed.NPtsAff, 3);
  const float want[3][2] = {{20, 0}, {300, 282}, {700, 665}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ed.XPl[i], want[i][0]) << "row " << i + 1;
    EXPECT_EQ(ed.YPl[i], want[i][1]) << "row " << i + 1;
  }
}

// Scales of the presses: 0.1 mm per W, 1 mm per % (1.0 mm is 10 W or 1 %).
constexpr double kMmX = 0.1, kMmY = 1;

TEST_F(EffProfFixture, InsertThenPressPutsThePointInPlace) {
  TEfficProfileEditor ed(&c(), true);
  ed.Refresh({});
  ed.StartInsert();
  EXPECT_FALSE(ed.InsertMess);
  EXPECT_EQ(c().ProfilState, kEffProfStateEdited);
  ed.Refresh({});
  EXPECT_EQ(ed.NPtsAff, 6) << "an empty row for the new point";
  EXPECT_EQ(ed.XPl[5], 0.f);
  EXPECT_EQ(ed.InsertMode, 1);
  const TEffProfPress r = ed.MouseDown(false, 300, 94, kMmX, kMmY);  // 300 W at 94 % = 282 W
  EXPECT_TRUE(r.Refresh);
  EXPECT_EQ(ed.InsertMode, 0);
  ASSERT_EQ(p().NPtsEff, 6);
  EXPECT_NEAR(p().P(4).X, 300, 1e-3);
  EXPECT_NEAR(p().P(4).Y, 282, 1e-3);
  EXPECT_NEAR(p().P(5).X, 500, 1e-3);
  EXPECT_EQ(c().ProfilState, 0);
}

TEST_F(EffProfFixture, InsertWithTenPointsKeepsTen) {
  p().RAZTableC(kEffProfRows);
  p().AddPoint(20, 0);
  for (int i = 2; i <= 10; ++i) p().AddPoint(100.0 * i, 90.0 * i);
  ASSERT_TRUE(p().Compile(kEffProfCompileDelete));
  TEfficProfileEditor ed(&c(), true);
  ed.Refresh({});
  ed.StartInsert();
  ed.Refresh({});
  EXPECT_EQ(ed.NPtsAff, 11);
  ed.MouseDown(false, 150, 90, kMmX, kMmY);
  EXPECT_EQ(p().NPtsEff, 10);
  for (int i = 2; i <= 10; ++i) EXPECT_NEAR(p().P(i).X, 100.0 * i, 1e-9) << "point " << i;
}

TEST_F(EffProfFixture, RightPressDeletesOrInserts) {
  struct Case {
    const char* what;
    int nPoints;  // 5 or 3
    double x, y;  // the press, W and %
    int nAfter;
    double x2After;  // input power of point 2 afterwards
  };
  const Case cases[] = {
      {"on point 2 of five: deleted", 5, 100, 90, 4, 200},
      {"on point 1: never deleted", 5, 20, 0, 5, 100},
      {"on a point of three: kept", 3, 100, 90, 3, 100},
      {"away from the points: inserted", 5, 60, 80, 6, 60},
  };
  for (const Case& k : cases) {
    if (k.nPoints == 3) SetPoints({{20, 0}, {100, 90}, {1000, 950}});
    else SetPoints({{20, 0}, {100, 90}, {200, 186}, {500, 480}, {1000, 950}});
    TEfficProfileEditor ed(&c(), true);
    ed.Refresh({});
    ed.MouseDown(true, k.x, k.y, kMmX, kMmY);
    EXPECT_EQ(p().NPtsEff, k.nAfter) << k.what;
    EXPECT_NEAR(p().P(2).X, k.x2After, 1e-6) << k.what;
    EXPECT_EQ(ed.InsertMode, 0) << k.what;
  }
}

// A point inserted by a press is dragged on at once under its number after the sorting; one that the compilation
// drops (the input power of point 2 again) drags nothing, not even point 2 beside the press.
TEST_F(EffProfFixture, APointInsertedByAPressIsTheOneDragged) {
  {
    TEfficProfileEditor ed(&c(), true);
    ed.Refresh({});
    ASSERT_TRUE(ed.MouseDown(true, 300, 94, kMmX, kMmY).DragStarted);
    EXPECT_EQ(ed.MouseMove(300, 92), 4);  // 100, 200, then the new 300 W point
    ed.MouseUp();
    EXPECT_NEAR(p().P(4).Y, 276, 0.5);  // 92 % of 300 W
  }
  SetPoints({{20, 0}, {100, 90}, {200, 186}, {500, 480}, {1000, 950}});
  TEfficProfileEditor ed(&c(), true);
  ed.Refresh({});
  // 1.2 mm above point 2: beyond a press's reach of the point (1 mm), within a drag's (1.5 mm).
  const TEffProfPress r = ed.MouseDown(true, 100, 91.2, kMmX, kMmY);
  EXPECT_TRUE(r.Refresh);
  ASSERT_EQ(p().NPtsEff, 5);
  EXPECT_FALSE(r.DragStarted);
  EXPECT_NEAR(p().P(2).Y, 90, 1e-6);
}

TEST_F(EffProfFixture, UniversalControllerIgnoresTheMouse) {
  TEfficProfileEditor ed(&c(), false);
  ed.Refresh({});
  EXPECT_FALSE(ed.MouseDown(true, 100, 90, kMmX, kMmY).Refresh);
  EXPECT_FALSE(ed.MouseDown(false, 500, 96, kMmX, kMmY).DragStarted);
  EXPECT_EQ(p().NPtsEff, 5);
}

TEST_F(EffProfFixture, DragMovesThePointAndTheEfficiencies) {
  TEfficProfileEditor ed(&c(), true);
  ed.Refresh({});
  ctl.SetBit(kRegBitProfilAuto, true);  // a drag makes the profile manual
  ASSERT_TRUE(ed.MouseDown(false, 500, 96, kMmX, kMmY).DragStarted);
  EXPECT_EQ(ed.MouseMove(500, 90), 4);
  ed.MouseUp();
  EXPECT_NEAR(p().P(4).Y, 450, 0.5);   // 90 % of 500 W
  EXPECT_NEAR(ed.YPl[3], 90, 0.01);    // the row shows it
  EXPECT_NEAR(c().EfficMax, 95, 1e-6);  // point 5 is now the best
  EXPECT_FALSE(ctl.UsesProfilAuto());
  EXPECT_EQ(ed.MouseMove(500, 80), 0) << "no drag after the release";
}

// The page acts as the user's mouse: a press on point 4 of the plot, a move down, a release.
TEST_F(EffProfFixture, PlotDragByTheMouseUpdatesTheRow) {
  tarvik_testing::EnsureUiApp();
  TTransferController tc;
  TEfficProfileEditor ed(&c(), true);
  TEfficProfileWidget w(nullptr, tc, ed);
  w.Bind({});
  w.SetTextLanguage();
  w.resize(900, 500);
  w.show();
  QApplication::processEvents();
  w.Refresh(false);
  tc.StoreVariables();
  ASSERT_TRUE(w.XEdit(5)->isVisibleTo(&w));
  EXPECT_FALSE(w.XEdit(6)->isVisibleTo(&w));
  EXPECT_EQ(w.YEdit(4)->text(), QStringLiteral("96.00"));
  TCurveSetPlot& v = *w.PlotView();
  ASSERT_NE(v.AxeX, nullptr);
  const QPoint at(v.AxeX->ValPixS(500, false), v.AxeY->ValPixS(96, false));
  const QPoint down(at.x(), v.AxeY->ValPixS(90, false));
  QTest::mousePress(w.Image(), Qt::LeftButton, {}, at);
  QMouseEvent move(QEvent::MouseMove, QPointF(down), QPointF(w.Image()->mapToGlobal(down)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.Image(), &move);
  EXPECT_NEAR(w.YEdit(4)->text().toDouble(), 90, 0.6);
  QTest::mouseRelease(w.Image(), Qt::LeftButton, {}, down);
  EXPECT_NEAR(p().P(4).Y / p().P(4).X * 100, 90, 0.6);
  EXPECT_NEAR(w.YEdit(4)->text().toDouble(), 90, 0.6);
}

// The converter's plot as the user meets it: the ordinate's buttons step its bounds in the efficiency modes (and the
// step stays over the next drawings), a drag shows the point's values beside the mouse until the release, and the
// plot of output against input has no buttons.
TEST_F(EffProfFixture, OrdinateButtonsAndTheDragReadOut) {
  tarvik_testing::EnsureUiApp();
  TTransferController tc;
  TEfficProfileEditor ed(&c(), true);
  TEfficProfileWidget w(nullptr, tc, ed);
  w.Bind({});
  w.SetTextLanguage();
  w.resize(900, 500);
  w.show();
  QApplication::processEvents();
  w.Refresh(false);
  tc.StoreVariables();
  QApplication::processEvents();
  ASSERT_TRUE(w.ScaleYUpDown()->isVisible());
  ASSERT_TRUE(w.ScaleYLUpDown()->isVisible());
  TCurveSetPlot& v = *w.PlotView();
  ASSERT_NE(v.AxeY, nullptr);
  const double up = v.AxeY->ValUp, low = v.AxeY->ValLow;
  QTest::mouseClick(w.ScaleYLUpDown()->Next(), Qt::LeftButton);
  QTest::mouseClick(w.ScaleYUpDown()->Prev(), Qt::LeftButton);
  const double steppedUp = v.AxeY->ValUp, steppedLow = v.AxeY->ValLow;
  EXPECT_LT(steppedUp, up);
  EXPECT_GT(steppedLow, low);
  w.Image()->Redraw();
  EXPECT_DOUBLE_EQ(v.AxeY->ValUp, steppedUp);
  EXPECT_DOUBLE_EQ(v.AxeY->ValLow, steppedLow);

  const QPoint at(v.AxeX->ValPixS(500, false), v.AxeY->ValPixS(96, false));
  QTest::mousePress(w.Image(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(w.MouseLabel()->isVisible());
  EXPECT_EQ(w.MouseLabel()->size(), QSize(110, 30));
  EXPECT_EQ(w.MouseLabel()->pos(), at + QPoint(4, 4));
  const std::vector<std::string> lines = ed.Plot().ReadOut(4);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(w.MouseLabel()->text(), QString::fromStdString(lines[0] + "\n" + lines[1]));
  EXPECT_NE(lines[0].find("="), std::string::npos);
  QTest::mouseRelease(w.Image(), Qt::LeftButton, {}, at);
  EXPECT_FALSE(w.MouseLabel()->isVisible());

  c().ModeAff = caPOutf_PIn;
  w.Refresh(false);
  QApplication::processEvents();
  EXPECT_FALSE(w.ScaleYUpDown()->isVisible());
  EXPECT_FALSE(w.ScaleYLUpDown()->isVisible());
}

}  // namespace
}  // namespace tarvik::ui::test
