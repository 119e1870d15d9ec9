// The string mismatch dialog and its session on a copy of the demo variant (15 modules of 400 W per string): the
// inputs' string ranges, the geometry's follow-ups of a typed pitch or GCR, the panels' effects on the mode and the
// graph, the inputs rebuilt after another sub-array is read, an input set down on another one, the loss curves
// computed by the refresh; the dialog as a user works it.
#include <algorithm>
#include <array>
#include <numbers>
#include <memory>
#include <string>

#include <cmath>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QMouseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "plot/content/curve_set_plot.h"
#include "plot/mismatch/mismatch_plots.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/plot_form.h"
#include "ui/array/mismatch_string_rules.h"
#include "ui/array/mismatch_string_form.h"
#include "ui/session/project_session.h"
#include "plot/engine/plot_axis.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::RetypeEdit;

// The user opens a closed panel with a click on its header.
void OpenPanel(TMismatchStringForm& dlg, TMismPanel aPanel) {
  TMismCategoryPanel* p = dlg.Panel(aPanel);
  ASSERT_NE(p, nullptr);
  if (!p->Expanded()) QTest::mouseClick(p->Header(), Qt::LeftButton);
  ASSERT_TRUE(p->Expanded()) << aPanel;
}

class MismatchFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("mismatch_form"));
    const tErrorRec r = fProject.Open(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString());
    ASSERT_TRUE(r.HasNoFatalError()) << r.EMessage;
    ASSERT_NE(fProject.Variant(), nullptr);
    fArray = fProject.Variant()->GetMainArray();
    ASSERT_NE(fArray, nullptr);
    TSubArray* sa = fArray->SubArray(1);
    ASSERT_NE(sa, nullptr);
    sa->NStringCh = 7;
    sa->NInvMPPT = 3;
  }
  // A second sub-array of 4 strings on 2 inputs, copied from the first.
  void AddSecondSubArray() {
    auto sa = std::make_unique<TSubArray>(fArray);
    sa->CopyInst(*fArray->SubArray(1));
    sa->NStringCh = 4;
    sa->NInvMPPT = 2;
    fArray->AddSubArray(std::move(sa));
    fArray->SelectSubArray(1);
  }

  TProjectSession fProject;
  TMainArray* fArray = nullptr;
};

TEST_F(MismatchFormTest, InputsTakeConsecutiveStringsTheLastOnesMore) {
  TMismatchSession s(fArray);
  s.Refresh(TMismSender::msNone);
  ASSERT_EQ(s.Study().NInverters(), 3);
  const std::vector<std::string> items = s.InverterItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], "MPPT #1: strings 1 to 2");
  EXPECT_EQ(items[1], "MPPT #2: strings 3 to 4");
  EXPECT_EQ(items[2], "MPPT #3: strings 5 to 7");
  // The opening shows the wiring principle: 20 m against 200 m of 2.5 mm² copper, and its loss over 0 to 1000 m.
  EXPECT_EQ(s.PlotKindEff, pkPrinciple);
  ASSERT_TRUE(s.Study().MismParamCurve);
  EXPECT_NEAR(s.Study().MismParamCurve->PointXMax(), 1000, 1e-9);
  EXPECT_TRUE(s.Results.Valid);
  EXPECT_GT(s.Results.Resistance, 0);
}

TEST_F(MismatchFormTest, TypedPitchAndGroundCoverFollowEachOther) {
  TMismatchSession s(fArray);
  s.Refresh(TMismSender::msNone);
  TMismatchStrings& st = s.Study();
  // One table of 1 string of 15 modules 1.002 m wide: 1.002 + 0.02 + 0.02 = 1.042 m.
  ASSERT_NEAR(st.GetTableWidth(), 1.042, 1e-9);
  st.GCR = 0.4;
  s.Refresh(TMismSender::msGCR);
  EXPECT_NEAR(st.Pitch, 1.042 / 0.4, 1e-9);
  st.Pitch = 2.084;
  s.Refresh(TMismSender::msPitch);
  EXPECT_NEAR(st.GCR, 0.5, 1e-9);
  // Typing the strings stops the automatic choice of tables per row.
  EXPECT_FALSE(st.NbTablesInXModif);
  st.NStringsChMism = 9;
  s.Refresh(TMismSender::msTotalStrings);
  EXPECT_TRUE(st.NbTablesInXModif);
  EXPECT_EQ(st.NoStringEnd(3), 9);
}

TEST_F(MismatchFormTest, PanelsSetTheModeAndTheGraph) {
  TMismatchSession s(fArray);
  s.Refresh(TMismSender::msNone);
  s.OpenPanel(mpDistrib);
  EXPECT_EQ(s.Study().MismatchMode, mmGaussianDistrib);
  EXPECT_EQ(s.Study().NStringDistrib, 7);
  EXPECT_EQ(s.PlotKindEff, pkIVMismatch);
  s.OpenPanel(mpResults);
  EXPECT_EQ(s.Study().MismatchMode, mmRWiring);
  s.OpenPanel(mpRows);
  EXPECT_EQ(s.PlotKindEff, pkLayout);
  // A graph chosen stays whatever panel opens, but the principle panel always shows the principle.
  s.ChooseGraph(pkIVMismatch);
  s.OpenPanel(mpTables);
  EXPECT_EQ(s.PlotKindEff, pkIVMismatch);
  s.OpenPanel(mpPrinciple);
  EXPECT_EQ(s.PlotKindEff, pkPrinciple);
  EXPECT_EQ(s.HelpTopic(), 6451);
  s.OpenPanel(mpInverters);
  EXPECT_EQ(s.HelpTopic(), 6453);
}

TEST_F(MismatchFormTest, AnotherSubArrayRebuildsTheInputs) {
  AddSecondSubArray();
  TMismatchSession s(fArray);
  s.Refresh(TMismSender::msNone);
  ASSERT_EQ(s.Study().NoStringEnd(3), 7);
  s.Study().NoSubArray = 2;
  s.Refresh(TMismSender::msSubArray);
  EXPECT_EQ(fArray->NoSubArrayEff(), 2);
  ASSERT_EQ(s.Study().NInverters(), 2);
  EXPECT_EQ(s.Study().NoStringEnd(2), 4);
  EXPECT_EQ(s.InverterItems()[1], "MPPT #2: strings 3 to 4");
  // Every figure of the results reads strings that exist.
  EXPECT_TRUE(s.Results.Valid);
  EXPECT_GT(s.Results.WireLength, 0);
}

TEST_F(MismatchFormTest, AnInputSetOnAnotherMovesDown) {
  TMismatchSession s(fArray);
  s.Refresh(TMismSender::msNone);
  TMismatchStrings& st = s.Study();
  const double y1 = st.MismInverter(1)->OrigY, x1 = st.MismInverter(1)->OrigX;
  s.SelectInverter(2);
  st.XPosInverter = x1;
  st.YPosInverter = y1;
  s.Refresh(TMismSender::msInvY);
  EXPECT_NEAR(st.MismInverter(2)->OrigX, x1, 1e-9);
  EXPECT_NEAR(st.MismInverter(2)->OrigY, y1 - 1.8, 1e-9);
  EXPECT_NEAR(st.MismInverter(1)->OrigY, y1, 1e-9);
  EXPECT_EQ(st.NoInvSelA, 2);
}

TEST_F(MismatchFormTest, LossCurvesComputedByTheRefresh) {
  TMismatchSession s(fArray);
  s.ChooseGraph(pkParamCurve);
  s.Study().MismModeCurve = mmVSquareDistrib;
  s.Refresh(TMismSender::msGraph);
  ASSERT_EQ(s.ParamSeries.size(), 5u);
  const TCurveSetContent c = s.GraphContent();
  ASSERT_EQ(c.Channels.size(), 5u);
  EXPECT_EQ(c.Channels[0].Title, "2 strings");
  EXPECT_EQ(c.Channels[4].Title, "100 strings");
  // Each curve: the origin, then the widths 0.5 to 5.5 %. Near its maximum the power of a string falls with the
  // square of its voltage offset, so the loss goes with the variance of the spread: n strings evenly from -W to
  // +W have a variance of W² (n + 1) / (3 (n - 1)), W² for 2 strings and 101/297 of it for 100.
  EXPECT_EQ(s.ParamSeries[0].Curve->NPtsEff, 12);
  const double ratio = s.ParamSeries[4].Curve->Interpole(5, 0) / s.ParamSeries[0].Curve->Interpole(5, 0);
  EXPECT_NEAR(ratio, 101.0 / 297.0, 0.1 * 101.0 / 297.0);
  // The study's own spread and mode are left as they were.
  EXPECT_EQ(s.Study().MismatchMode, mmRWiring);
  s.Study().MismModeCurve = mmRWiring;
  s.Refresh(TMismSender::msParam);
  ASSERT_EQ(s.ParamSeries.size(), 1u);
  EXPECT_EQ(s.ParamSeries[0].Strings, 2);  // the first input's strings
}

TEST_F(MismatchFormTest, DialogAsAUserWorksIt) {
  TMismatchStringForm dlg(nullptr, *fProject.Variant());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_TRUE(dlg.Panel(mpPrinciple)->Expanded());
  EXPECT_EQ(dlg.WireLengthEdit()->text(), QStringLiteral("200"));
  // A shorter second string: the loss curve's figures follow on the refresh.
  RetypeEdit(dlg.WireLengthEdit(), QStringLiteral("20"));
  QTest::keyClick(dlg.WireLengthEdit(), Qt::Key_Tab);
  EXPECT_EQ(dlg.Session().Study().PrincWirelength, 20);
  // The loss: the number with its unit, then " , ", "i.e." and the share in the language's percent form.
  const QLabel* loss = dlg.findChild<QLabel*>(QStringLiteral("PrincMismLossVLabel"));
  ASSERT_NE(loss, nullptr);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?\\d+\\.\\dW , %1 -?\\d+\\.\\d\\d%$")
                                     .arg(QRegularExpression::escape(UiText("IE"))))
                  .match(loss->text())
                  .hasMatch())
      << loss->text().toStdString();
  OpenPanel(dlg, mpRows);
  EXPECT_EQ(dlg.Session().PlotKindEff, pkLayout);
  EXPECT_NE(dynamic_cast<TMismatchLayoutPlot*>(dlg.MainPlot()), nullptr);
  RetypeEdit(dlg.GCREdit(), QStringLiteral("0.4"));
  QTest::keyClick(dlg.GCREdit(), Qt::Key_Tab);
  EXPECT_EQ(dlg.PitchEdit()->text(), QStringLiteral("2.61"));  // 1.042 / 0.4 = 2.605
  OpenPanel(dlg, mpInverters);
  EXPECT_EQ(dlg.InvertersCombo()->count(), 3);
  EXPECT_EQ(dlg.InvertersCombo()->itemText(2), QStringLiteral("MPPT #3: strings 5 to 7"));
  RetypeEdit(dlg.NbInvertersEdit(), QStringLiteral("2"));
  QTest::keyClick(dlg.NbInvertersEdit(), Qt::Key_Tab);
  EXPECT_EQ(dlg.InvertersCombo()->count(), 2);
  EXPECT_EQ(dlg.InvertersCombo()->itemText(1), QStringLiteral("MPPT #2: strings 4 to 7"));
  OpenPanel(dlg, mpResults);
  EXPECT_EQ(dlg.Session().PlotKindEff, pkIVMismatch);
  EXPECT_FALSE(dlg.MismatchLossLabel()->text().isEmpty());
  EXPECT_EQ(dlg.MainPlot()->Content.Channels.size(), 3u);
  // With the input's curves, the histogram of its strings' wire lengths: input 1's 3 strings.
  EXPECT_TRUE(dlg.DistribView()->isVisible());
  ASSERT_EQ(dlg.DistribPlot()->Content.Channels.size(), 1u);
  double counted = 0;
  for (const TContentPoint& p : dlg.DistribPlot()->Content.Channels[0].Points) counted += p.Y;
  EXPECT_EQ(counted, 3);
  // The histogram stands inside the curves' frame: 10 pixels right of its left edge, 5 above its bottom edge.
  (void)dlg.MainView()->grab();
  const TCurveSetPlot& iv = *dlg.MainPlot();
  EXPECT_EQ(dlg.DistribView()->parentWidget(), dlg.MainView());
  EXPECT_EQ(dlg.DistribView()->x(), iv.XPix(iv.MargeX) + 10);
  EXPECT_EQ(dlg.DistribView()->geometry().bottom() + 1, iv.YPix(iv.MargeY) - 5);
  QTest::mouseClick(dlg.CloseButton(), Qt::LeftButton);
  EXPECT_FALSE(dlg.isVisible());
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// The "?" at the dialog's foot opens the help of what the open panels show: the study's tools while the principle
// is open, the real system once only its panels are (here no page is installed: the dialog says which is missing).
TEST_F(MismatchFormTest, HelpButtonOpensTheTopicOfTheOpenPanels) {
  TMismatchStringForm dlg(nullptr, *fProject.Variant());
  QStringList told;
  dlg.TellHelp = [&told](const QString& aText) { told << aText; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QPushButton* help = dlg.findChild<QPushButton*>(QStringLiteral("HelpBtn"));
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->text(), QStringLiteral("?"));
  ASSERT_TRUE(dlg.Panel(mpPrinciple)->Expanded());
  tarvik_testing::Press(help);
  OpenPanel(dlg, mpRows);
  if (dlg.Panel(mpPrinciple)->Expanded()) QTest::mouseClick(dlg.Panel(mpPrinciple)->Header(), Qt::LeftButton);
  ASSERT_FALSE(dlg.Panel(mpPrinciple)->Expanded());
  tarvik_testing::Press(help);
  ASSERT_EQ(told.size(), 2) << told.join('\n').toStdString();
  EXPECT_TRUE(told[0].contains(QLatin1String("6451.html"))) << told[0].toStdString();
  EXPECT_TRUE(told[1].contains(QLatin1String("6453.html"))) << told[1].toStdString();
}

TEST_F(MismatchFormTest, InputsDraggedOnThePlan) {
  TMismatchSession s(fArray);
  s.Refresh(TMismSender::msNone);
  TMismatchStrings& st = s.Study();
  const double x1 = st.MismInverter(1)->OrigX, y1 = st.MismInverter(1)->OrigY, y2 = st.MismInverter(2)->OrigY,
               y3 = st.MismInverter(3)->OrigY;
  // Outside every box: nothing gripped.
  EXPECT_FALSE(s.PressOnPlan(x1 - 1, y1));
  s.DragOnPlan(x1 + 10, y1);
  EXPECT_NEAR(st.MismInverter(1)->OrigX, x1, 1e-12);
  // Input 1 of grouped inputs, gripped 0.5 m into its box, carries the whole column 3 m right and 2 m down.
  ASSERT_TRUE(s.PressOnPlan(x1 + 0.5, y1 + 0.5));
  EXPECT_EQ(st.NoInvSel, 1);
  s.DragOnPlan(x1 + 3.5, y1 - 1.5);
  s.ReleaseOnPlan();
  EXPECT_NEAR(st.MismInverter(1)->OrigX, x1 + 3, 1e-9);
  EXPECT_NEAR(st.MismInverter(1)->OrigY, y1 - 2, 1e-9);
  EXPECT_NEAR(st.MismInverter(3)->OrigY, y3 - 2, 1e-9);
  EXPECT_NEAR(st.XPosInverter, x1 + 3, 1e-9);
  // Input 2 goes alone; the refresh keeps the places the mouse gave.
  const double wireBefore = st.ModuleString(3)->WireLength(2);
  ASSERT_TRUE(s.PressOnPlan(x1 + 3 + 1.8, y2 - 2));  // its right edge
  EXPECT_EQ(st.NoInvSel, 2);
  s.DragOnPlan(x1 + 3 + 1.8 + 5, y2 - 2);
  s.ReleaseOnPlan();
  s.Refresh(TMismSender::msNone);
  EXPECT_NEAR(st.MismInverter(2)->OrigX, x1 + 8, 1e-9);
  EXPECT_NEAR(st.MismInverter(1)->OrigX, x1 + 3, 1e-9);
  EXPECT_NEAR(st.MismInverter(3)->OrigX, x1 + 3, 1e-9);
  // Both ends of input 2's strings lie left of its box: each conductor is 5 m longer.
  EXPECT_NEAR(st.ModuleString(3)->WireLength(2), wireBefore + 10, 1e-9);
  EXPECT_EQ(st.NoInvSelA, 2);
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// The pixel of the plot's view nearest to plan point (aX, aY), found through the plot's own reading of pixels.
QPoint MismPixelOf(const TCurveSetPlot& aPlot, const QWidget& aView, double aX, double aY) {
  QPoint best;
  double bestD = 1e300;
  for (int px = 0; px < aView.width(); ++px) {
    double x = 0, y = 0;
    aPlot.DataAt(px, 0, x, y);
    if (std::fabs(x - aX) < bestD) bestD = std::fabs(x - aX), best.setX(px);
  }
  bestD = 1e300;
  for (int py = 0; py < aView.height(); ++py) {
    double x = 0, y = 0;
    aPlot.DataAt(0, py, x, y);
    if (std::fabs(y - aY) < bestD) bestD = std::fabs(y - aY), best.setY(py);
  }
  return best;
}

TEST_F(MismatchFormTest, ThePlansScaleButtonsStepItsAxesUntilAnotherPlotIsShown) {
  TMismatchStringForm dlg(nullptr, *fProject.Variant());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  OpenPanel(dlg, mpInverters);
  ASSERT_EQ(dlg.Session().PlotKindEff, pkLayout);
  TComponentPlotPane* pane = dlg.MainPane();
  (void)pane->View()->grab();
  ASSERT_TRUE(pane->ScaleXUpDown()->isVisibleTo(pane));
  ASSERT_TRUE(pane->ScaleYUpDown()->isVisibleTo(pane));
  TCurveSetPlot& plot = *dlg.MainPlot();
  const double own = plot.AxeX->ValUp, ownLow = plot.AxeX->ValLow, div = plot.AxeX->MainDiv;
  const double ownY = plot.AxeY->ValUp, ownYLow = plot.AxeY->ValLow, divY = plot.AxeY->MainDiv;
  ASSERT_GT(div, 0);
  QTest::mouseClick(pane->ScaleXUpDown()->Next(), Qt::LeftButton);
  (void)pane->View()->grab();
  const double stepped = plot.AxeX->ValUp;
  // The window moves right by one main division, both ends; Y stays.
  EXPECT_NEAR(stepped, own + div, 1e-9 * own);
  EXPECT_NEAR(plot.AxeX->ValLow, ownLow + div, 1e-9 * own);
  EXPECT_NEAR(plot.AxeY->ValUp, ownY, 1e-9 * ownY);
  // Y moves down by one of its divisions, X stays where it went.
  QTest::mouseClick(pane->ScaleYUpDown()->Prev(), Qt::LeftButton);
  (void)pane->View()->grab();
  EXPECT_NEAR(plot.AxeY->ValUp, ownY - divY, 1e-9 * ownY);
  EXPECT_NEAR(plot.AxeY->ValLow, ownYLow - divY, 1e-9 * ownY);
  EXPECT_NEAR(plot.AxeX->ValUp, stepped, 1e-9 * own);
  // A click on the plan draws it again: the step stays.
  QTest::mouseClick(dlg.MainView(), Qt::LeftButton, {}, QPoint(2, 2));
  (void)pane->View()->grab();
  EXPECT_DOUBLE_EQ(plot.AxeX->ValUp, stepped);
  // Another plot, then the plan again: its own axes.
  OpenPanel(dlg, mpPrinciple);
  ASSERT_NE(dlg.Session().PlotKindEff, pkLayout);
  OpenPanel(dlg, mpInverters);
  (void)pane->View()->grab();
  EXPECT_DOUBLE_EQ(plot.AxeX->ValUp, own);
}

TEST_F(MismatchFormTest, DialogInputDraggedWithTheMouse) {
  TMismatchStringForm dlg(nullptr, *fProject.Variant());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  OpenPanel(dlg, mpInverters);
  ASSERT_EQ(dlg.Session().PlotKindEff, pkLayout);
  QTRY_VERIFY(dlg.MainPlot()->AxeX != nullptr && dlg.MainPlot()->AxeX->Scale != 0);
  TMismatchStrings& st = dlg.Session().Study();
  const TMismInverter& inv2 = *st.MismInverter(2);
  const double x0 = inv2.OrigX, y0 = inv2.OrigY;
  const QPoint from = MismPixelOf(*dlg.MainPlot(), *dlg.MainView(), x0 + 0.9, y0 + 0.9);
  const QPoint to = MismPixelOf(*dlg.MainPlot(), *dlg.MainView(), x0 + 0.9 + 4, y0 + 0.9 - 3);
  QTest::mousePress(dlg.MainView(), Qt::LeftButton, {}, from);
  EXPECT_EQ(st.NoInvSel, 2);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(dlg.MainView()->mapToGlobal(to)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(dlg.MainView(), &move);
  // While it moves, the input's wire lengths follow its box.
  auto* average = dlg.findChild<QLabel*>(QStringLiteral("StrLengthAverVLabel"));
  ASSERT_NE(average, nullptr);
  EXPECT_NEAR(average->text().section(QLatin1Char(' '), 0, 0).toDouble(), st.AverStringWireLength(2), 0.51)
      << average->text().toStdString();
  QTest::mouseRelease(dlg.MainView(), Qt::LeftButton, {}, to);
  // Within the width of a pixel of the plan.
  const double pixel = std::fabs(dlg.MainPlot()->AxeX->ValSujP(1) - dlg.MainPlot()->AxeX->ValSujP(0));
  EXPECT_NEAR(st.MismInverter(2)->OrigX, x0 + 4, 2 * pixel);
  EXPECT_NEAR(st.MismInverter(2)->OrigY, y0 - 3, 4 * pixel);
  // Input 1 stays: only the first input carries the others.
  EXPECT_EQ(dlg.InvertersCombo()->currentIndex(), 1);
  EXPECT_EQ(dlg.InvYEdit()->text(), QString::number(st.MismInverter(2)->OrigY, 'f', 2));
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

TEST_F(MismatchFormTest, StringCurvesChosenAsAGraph) {
  TMismatchStringForm dlg(nullptr, *fProject.Variant());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QAbstractButton* strings = dlg.GraphGroup()->button(pkIVStrings);
  ASSERT_NE(strings, nullptr);
  // Without an input or a spread to show, the choice is not offered.
  EXPECT_FALSE(strings->isEnabled());
  OpenPanel(dlg, mpResults);
  ASSERT_TRUE(strings->isEnabled());
  QTest::mouseClick(strings, Qt::LeftButton);
  ASSERT_EQ(dlg.Session().PlotKindEff, pkIVStrings);
  const TMismatchStrings& st = dlg.Session().Study();
  const TCurveSetContent& c = dlg.MainPlot()->Content;
  ASSERT_EQ(c.Channels.size(), 3u);
  // Input 1's strings differ in length: the longest wire's string lies left of the shortest one's, each below the
  // string without resistance by its current times its own resistance, and the three carry the same currents.
  const double rMax = st.RWSerieMax(1), rMin = st.RWSerieMin(1);
  ASSERT_GT(rMax, rMin);
  const TContentChannel &none = c.Channels[0], &worst = c.Channels[1], &best = c.Channels[2];
  ASSERT_EQ(worst.Points.size(), none.Points.size());
  ASSERT_EQ(best.Points.size(), none.Points.size());
  for (size_t j = 0; j < none.Points.size(); ++j) {
    EXPECT_NEAR(none.Points[j].X - worst.Points[j].X, none.Points[j].Y * rMax / 1000, 1e-9) << j;
    EXPECT_NEAR(none.Points[j].X - best.Points[j].X, none.Points[j].Y * rMin / 1000, 1e-9) << j;
  }
  // A string of 15 modules of 400 W: about 6 kW at its best.
  double pMax = 0;
  for (const TContentPoint& p : none.Points) pMax = std::max(pMax, p.X * p.Y);
  EXPECT_NEAR(pMax, 15 * 400, 15 * 400 * 0.01);
  EXPECT_FALSE(dlg.DistribView()->isVisible());
  // The spread's panel opens from the real system's (its shapes have no button for the wires' mode); the chosen
  // graph stays and shows the spread's strings at plus and minus its width.
  OpenPanel(dlg, mpDistrib);
  ASSERT_EQ(dlg.Session().PlotKindEff, pkIVStrings);
  ASSERT_EQ(dlg.MainPlot()->Content.Channels.size(), 3u);
  EXPECT_EQ(static_cast<int>(dlg.Session().Study().MismatchMode), static_cast<int>(mmGaussianDistrib));
  ASSERT_TRUE(dlg.Panel(mpDistrib)->Expanded());
  const QString plus = QString::fromStdString(dlg.MainPlot()->Content.Channels[1].Title);
  EXPECT_TRUE(plus.endsWith(QStringLiteral(" +") + QString::number(dlg.WidthEdit()->text().toDouble(), 'f', 1) +
                            QStringLiteral(" %"))) << plus.toStdString();
  // The square shape chosen on that panel reaches the study.
  auto* square = dlg.findChild<QAbstractButton*>(QStringLiteral("SquareDistributionRadioB"));
  ASSERT_NE(square, nullptr);
  ASSERT_TRUE(square->isVisible());
  // On its mark: a wide radio button takes a click only on its mark and caption.
  QTest::mouseClick(square, Qt::LeftButton, {}, QPoint(6, square->height() / 2));
  EXPECT_TRUE(square->isChecked());
  EXPECT_EQ(dlg.Session().Study().MismatchMode, mmVSquareDistrib);
  EXPECT_EQ(dlg.MainPlot()->Content.TitleLines.front(), UiText("StringsBehaviorVoltageDistribution").toStdString());
  // Back to the automatic choice: the panels lead again.
  QTest::mouseClick(dlg.GraphGroup()->button(pkAuto), Qt::LeftButton);
  OpenPanel(dlg, mpInverters);
  EXPECT_EQ(dlg.Session().PlotKindEff, pkLayout);
}

TEST_F(MismatchFormTest, ThePlanZoomsFromItsOrigin) {
  TMismatchStringForm dlg(nullptr, *fProject.Variant());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  // Only the plan has the zoom.
  EXPECT_FALSE(dlg.ZoomInButton()->isVisible());
  OpenPanel(dlg, mpInverters);
  ASSERT_EQ(dlg.Session().PlotKindEff, pkLayout);
  ASSERT_TRUE(dlg.ZoomInButton()->isVisible());
  TCurveSetPlot& plot = *dlg.MainPlot();
  (void)dlg.MainView()->grab();
  const double x0 = plot.AxeX->ValUp, y0 = plot.AxeY->ValUp;
  QTest::mouseClick(dlg.ZoomInButton(), Qt::LeftButton);
  (void)dlg.MainView()->grab();
  EXPECT_DOUBLE_EQ(plot.AxeX->ValLow, 0);
  EXPECT_DOUBLE_EQ(plot.AxeY->ValLow, 0);
  EXPECT_NEAR(plot.AxeX->ValUp, 0.8 * x0, 1e-9 * x0);
  EXPECT_NEAR(plot.AxeY->ValUp, 0.8 * y0, 1e-9 * y0);
  // Zoomed back out, by 1.2.
  QTest::mouseClick(dlg.ZoomOutButton(), Qt::LeftButton);
  (void)dlg.MainView()->grab();
  EXPECT_NEAR(plot.AxeX->ValUp, 0.96 * x0, 1e-9 * x0);
  EXPECT_NEAR(plot.AxeY->ValUp, 0.96 * y0, 1e-9 * y0);
  // F7 zooms in from the keyboard.
  QTest::keyClick(&dlg, Qt::Key_F7);
  (void)dlg.MainView()->grab();
  EXPECT_NEAR(plot.AxeX->ValUp, 0.768 * x0, 1e-9 * x0);
  OpenPanel(dlg, mpPrinciple);
  EXPECT_FALSE(dlg.ZoomInButton()->isVisible());
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// The leading number of a label such as "1504 mOhm" or "-11.6 V, i.e. -2.1 %".
double LeadingNumber(const QLabel* aLabel) { return aLabel->text().section(QLatin1Char(' '), 0, 0).toDouble(); }

// The principle's figures at opening: 200 m of 2.5 mm² copper at 18.8 mOhm.mm²/m is 1504 mOhm; the second string's
// extra 180 m (1.3536 Ohm) shifts its curve by R.I, so its MPP voltage drops by about 1.3536 x Impp and its power by
// about Impp² x 1.3536. The modes of one weaker module compare with the sum of both parts and drop the wire figures.
TEST_F(MismatchFormTest, PrincipleResultsShowTheTwoCurvesAndTheirCombination) {
  TMismatchStringForm dlg(nullptr, *fProject.Variant());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QGroupBox* box = dlg.PrincipleResultsBox();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  auto label = [&dlg](const char* aName) {
    auto* l = dlg.findChild<QLabel*>(QLatin1String(aName));
    EXPECT_NE(l, nullptr) << aName;
    return l;
  };
  QLabel* res = label("PrincWiringResVLabel");
  QLabel* dv = label("PrincVoltDiffVLabel");
  ASSERT_TRUE(res != nullptr && dv != nullptr);
  EXPECT_EQ(res->text(), QStringLiteral("1504 mOhm"));
  EXPECT_TRUE(res->isVisible());
  EXPECT_TRUE(res->toolTip().contains(QStringLiteral("2.5 mm²"))) << res->toolTip().toStdString();
  const double p1 = LeadingNumber(label("PrincPower1VLabel")), p2 = LeadingNumber(label("PrincPower2VLabel"));
  const double pm = LeadingNumber(label("PrincPower3VLabel")), pRef = LeadingNumber(label("PrincPower4VLabel"));
  const double v1 = LeadingNumber(label("PrincVoltage1VLabel")), v2 = LeadingNumber(label("PrincVoltage2VLabel"));
  const double i1 = LeadingNumber(label("PrincCurrent1VLabel"));
  ASSERT_GT(p1, 4000);  // 15 modules of 400 W at 1000 W/m² and 40 °C
  ASSERT_GT(i1, 5);
  const double dR = 1.3536;
  // The MPP current falls a little with the resistance, so the voltage drops by a little less than R.I.
  EXPECT_GT(v1 - v2, 0.8 * dR * i1) << v1 << " " << v2 << " " << i1;
  EXPECT_LT(v1 - v2, dR * i1) << v1 << " " << v2 << " " << i1;
  EXPECT_NEAR((p1 - p2) / (dR * i1 * i1), 1, 0.05) << p1 << " " << p2;
  EXPECT_NEAR(LeadingNumber(dv), v2 - v1, 0.11);
  EXPECT_NEAR(pRef, (p1 + p2) / 2, 0.11);
  // Strings in parallel lose less than their difference of power, but something.
  const QString loss = label("PrincMismLossVLabel")->text();
  const double lossPct = loss.section(QLatin1Char(' '), -1).remove(QLatin1Char('%')).toDouble();
  EXPECT_GT(lossPct, 0) << loss.toStdString();
  EXPECT_LT(lossPct, (p1 - p2) * 100 / p1) << loss.toStdString();
  EXPECT_NEAR(loss.section(QLatin1Char('W'), 0, 0).toDouble(), pRef - pm, 0.11) << loss.toStdString();

  // One weaker module in a string: no wire, no voltage difference, the rows of the string's parts and their sum.
  auto* weak = dlg.findChild<QAbstractButton*>(QStringLiteral("CurrentMismatch1ModInStringRadioB"));
  ASSERT_NE(weak, nullptr);
  QTest::mouseClick(weak, Qt::LeftButton);
  EXPECT_EQ(dlg.Session().Study().PrincipleMode, mmCurrStr);
  EXPECT_FALSE(res->isVisible());
  EXPECT_FALSE(dv->isVisible());
  bool restOfString = false;
  for (const QLabel* l : box->findChildren<QLabel*>()) restOfString |= l->text() == QStringLiteral("Rest of the string");
  EXPECT_TRUE(restOfString);
  EXPECT_NEAR(LeadingNumber(label("PrincPower4VLabel")),
              LeadingNumber(label("PrincPower1VLabel")) + LeadingNumber(label("PrincPower2VLabel")), 0.11);
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// The inverters panel on the demo's 5 kW inverter with 7 strings on 3 inputs (input 1 takes strings 1 and 2): one
// inverter per input makes a pack of 3 x 5 = 15 kW and 5 / 2 = 2.5 kW per string; one unit of 3 MPPT inputs makes
// a pack of 5 kW and 5 / 3 / 2 = 0.83 kW per string. The captions say inverters or MPPT inputs after the kind.
TEST_F(MismatchFormTest, InvertersPanelShowsTheSelectedInputsInverter) {
  TSubArray* sa = fArray->SubArray(1);
  ASSERT_TRUE(sa->Inverter && sa->Inverter->Converter);
  ASSERT_DOUBLE_EQ(sa->Inverter->Converter->PNomConv, 5);
  struct TInvCase {
    bool MultiMPPT;
    const char* NbCaption;
    const char* StringsCaption;
    const char* Pack;
    const char* PerString;
  };
  for (const TInvCase& c : {TInvCase{false, "Number of inverters", "Number of strings per inverter", "15 kW", "2.5 kW"},
                            TInvCase{true, "Number of MPPT inputs", "Number of strings per MPPT input", "5 kW", "0.8 kW"}}) {
    sa->Inverter->SetMultiMPPT(c.MultiMPPT);
    sa->Inverter->NbMPPT = c.MultiMPPT ? 3 : 1;
    TMismatchStringForm dlg(nullptr, *fProject.Variant());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    OpenPanel(dlg, mpInverters);
    auto text = [&dlg](const char* aName) {
      auto* l = dlg.findChild<QLabel*>(QLatin1String(aName));
      return l != nullptr ? l->text() : QStringLiteral("(none)");
    };
    EXPECT_EQ(text("NbInverterLabel"), QLatin1String(c.NbCaption));
    EXPECT_EQ(text("InvNStringLabel"), QLatin1String(c.StringsCaption));
    EXPECT_EQ(text("InverterPNomVLabel"), QStringLiteral("5 kW"));
    EXPECT_EQ(text("InverterPackPNomVLabel"), QLatin1String(c.Pack));
    EXPECT_EQ(text("InvNStringVLabel"), QStringLiteral("2"));
    EXPECT_TRUE(text("PNomPerStringVLabel").startsWith(QLatin1String(c.PerString))) << text("PNomPerStringVLabel").toStdString();
    EXPECT_EQ(text("InverterModelVLabel").toStdString(), sa->Inverter->Commercial->Model);
    const double average = text("StrLengthAverVLabel").section(QLatin1Char(' '), 0, 0).toDouble();
    const double total = text("StrLengthTotalVLabel").section(QLatin1Char(' '), 0, 0).toDouble();
    EXPECT_GT(average, 0);
    EXPECT_NEAR(total, 2 * average, 1);
  }
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// The panels open and close on their own: a panel closes only those of the other parts of the study, and closing
// the spread tool takes the study back to the real system's wires.
TEST_F(MismatchFormTest, PanelsOpenTogetherAndCloseTheOtherParts) {
  TMismatchSession s(fArray);
  s.Refresh(TMismSender::msNone);
  using TSet = std::array<bool, 8>;
  //                                  princ  distrib param  sub    tables rows   invert results
  const struct {
    bool open;
    TMismPanel panel;
    TSet after;
    TMismMode mode;
  } steps[] = {
      // The spread's curves replace the principle's graphs, which take their panel with them.
      {true, mpDistrib, {false, true, false, false, false, false, false, false}, mmGaussianDistrib},
      {true, mpParam, {false, true, true, false, false, false, false, false}, mmGaussianDistrib},
      {false, mpParam, {false, true, false, false, false, false, false, false}, mmGaussianDistrib},
      {false, mpDistrib, {false, false, false, false, false, false, false, false}, mmRWiring},
      {true, mpDistrib, {false, true, false, false, false, false, false, false}, mmGaussianDistrib},
      {true, mpTables, {false, false, false, false, true, false, false, false}, mmRWiring},
      {true, mpRows, {false, false, false, false, true, true, false, false}, mmRWiring},
      {true, mpSubArray, {false, false, false, true, true, true, false, false}, mmRWiring},
      {true, mpInverters, {false, false, false, true, false, true, true, false}, mmRWiring},
      {true, mpResults, {false, false, false, true, false, false, true, true}, mmRWiring},
      {true, mpParam, {false, false, true, false, false, false, false, false}, mmRWiring},
      {true, mpPrinciple, {true, false, false, false, false, false, false, false}, mmRWiring},
  };
  int k = 0;
  for (const auto& st : steps) {
    if (st.open)
      s.OpenPanel(st.panel);
    else
      s.ClosePanel(st.panel);
    s.Refresh(TMismSender::msPanel);
    EXPECT_EQ(s.Expanded, st.after) << "step " << k;
    EXPECT_EQ(s.Study().MismatchMode, st.mode) << "step " << k;
    ++k;
  }
  // The principle's panel goes with its graphs: another graph chosen closes it.
  s.ChooseGraph(pkTable);
  s.Refresh(TMismSender::msGraph);
  EXPECT_FALSE(s.Expanded[mpPrinciple]);
  // The wires' curves of an input come with their results.
  s.ChooseGraph(pkIVMismatch);
  s.Refresh(TMismSender::msGraph);
  EXPECT_TRUE(s.Expanded[mpResults]);
}

// The same clicked by a user: two panels shown at once, and a wrong entry keeps the panels as they were.
TEST_F(MismatchFormTest, PanelHeadersOpenAndCloseTheirBodies) {
  TMismatchStringForm dlg(nullptr, *fProject.Variant());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_TRUE(dlg.Panel(mpPrinciple)->Body()->isVisible());
  ASSERT_NO_FATAL_FAILURE(OpenPanel(dlg, mpDistrib));
  ASSERT_NO_FATAL_FAILURE(OpenPanel(dlg, mpParam));
  EXPECT_TRUE(dlg.Panel(mpDistrib)->Body()->isVisible());
  EXPECT_TRUE(dlg.Panel(mpParam)->Body()->isVisible());
  EXPECT_EQ(dlg.Session().Study().MismatchMode, mmGaussianDistrib);
  QTest::mouseClick(dlg.Panel(mpDistrib)->Header(), Qt::LeftButton);
  EXPECT_FALSE(dlg.Panel(mpDistrib)->Body()->isVisible());
  EXPECT_TRUE(dlg.Panel(mpParam)->Body()->isVisible());
  EXPECT_EQ(dlg.Session().Study().MismatchMode, mmRWiring);
  ASSERT_NO_FATAL_FAILURE(OpenPanel(dlg, mpPrinciple));
  // A current difference outside 1 to 90 %: the click on a header is refused.
  auto* current = dlg.findChild<QAbstractButton*>(QStringLiteral("CurrentMismatch2ModSerieRadioB"));
  ASSERT_NE(current, nullptr);
  QTest::mouseClick(current, Qt::LeftButton, {}, QPoint(6, current->height() / 2));
  ASSERT_EQ(dlg.Session().Study().PrincipleMode, mmCurrent);
  auto* diff = dlg.findChild<QLineEdit*>(QStringLiteral("PrincCurrentDiffEdit"));
  ASSERT_NE(diff, nullptr);
  diff->setText(QStringLiteral("95"));
  QTest::mouseClick(dlg.Panel(mpTables)->Header(), Qt::LeftButton);
  EXPECT_FALSE(dlg.Panel(mpTables)->Expanded());
  EXPECT_FALSE(dlg.Panel(mpTables)->Body()->isVisible());
  EXPECT_TRUE(dlg.Panel(mpPrinciple)->Expanded());
  EXPECT_EQ(dlg.Session().PlotKindEff, pkPrinciple);
  // The developer's line stays hidden outside the debug mode.
  EXPECT_FALSE(dlg.TestLabel()->isVisible());
}

// The arrow buttons step their edit by one (degree or unit), within its range, and the refresh shows the table
// that follows. The demo's 15 modules of 2.008 x 1.002 m in landscape, with 0.02 m between them: one module
// across, 15 x 2.028 + 0.02 = 30.44 m by 1.022 + 0.02 = 1.042 m; two across, 8 x 2.028 + 0.02 = 16.244 m by
// 2 x 1.022 + 0.02 = 2.064 m; two strings across, 30.44 m by 2.064 m. The demo's plane is tilted 30°.
TEST_F(MismatchFormTest, ArrowButtonsStepTheTablesCounts) {
  const struct {
    int id;
    bool up;
    int clicks;
    const char* edit;
    const char* shown;
    const char* tableSize;
  } cases[] = {
      {kMismatchNbModInWidthId, true, 1, "NbModInWidthEdit", "2", "16.24 m x 2.06 m"},
      {kMismatchNbModInWidthId, false, 1, "NbModInWidthEdit", "1", "30.44 m x 1.04 m"},  // 1 is its least
      {kMismatchNbModInWidthId, true, 6, "NbModInWidthEdit", "5", "6.10 m x 5.13 m"},    // 3 x 2.028 + 0.02, 5 x 1.022 + 0.02
      {kMismatchNbStringsInRowId, true, 1, "NbStringsInRowEdit", "2", "30.44 m x 2.06 m"},
      {kMismatchTiltId, true, 1, "PlaneTiltEdit", "31.0", "30.44 m x 1.04 m"},
      {kMismatchTiltId, false, 30, "PlaneTiltEdit", "5.0", "30.44 m x 1.04 m"},  // 5° is its least
  };
  for (const auto& c : cases) {
    TMismatchStringForm dlg(nullptr, *fProject.Variant());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    tarvik_testing::ReadBackAfterTyping(dlg, 20);
    ASSERT_NO_FATAL_FAILURE(OpenPanel(dlg, mpTables));
    QToolButton* b = c.up ? dlg.UpButton(c.id) : dlg.DownButton(c.id);
    ASSERT_NE(b, nullptr) << c.edit;
    ASSERT_TRUE(b->isVisible()) << c.edit;
    for (int k = 0; k < c.clicks; ++k) QTest::mouseClick(b, Qt::LeftButton);
    auto* edit = dlg.findChild<QLineEdit*>(QLatin1String(c.edit));
    ASSERT_NE(edit, nullptr);
    auto* size = dlg.findChild<QLabel*>(QStringLiteral("OneRowSizeVLabel"));
    ASSERT_NE(size, nullptr);
    QTRY_COMPARE(size->text(), QLatin1String(c.tableSize));
    QTRY_COMPARE(edit->text(), QLatin1String(c.shown));
    const TMismatchStrings& s = dlg.Session().Study();
    if (c.id == kMismatchTiltId) {
      // The tilt leaves the table as it is: wait for the study itself.
      QTRY_VERIFY(std::fabs(s.PlaneTilt * 180 / std::numbers::pi - edit->text().toDouble()) < 1e-4);
    } else if (c.id == kMismatchNbModInWidthId) {
      EXPECT_EQ(s.NbModInStrWidth, edit->text().toInt());
    } else {
      EXPECT_EQ(s.NbStrInTable, 2);
    }
  }
}

// One more table in a row: the automatic choice of tables per row stops, and the sub-array's size follows:
// n tables of 30.44 m with the spacing between them.
TEST_F(MismatchFormTest, ArrowButtonAddsATableInARow) {
  TMismatchStringForm dlg(nullptr, *fProject.Variant());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  tarvik_testing::ReadBackAfterTyping(dlg, 20);
  ASSERT_NO_FATAL_FAILURE(OpenPanel(dlg, mpRows));
  const TMismatchStrings& s = dlg.Session().Study();
  const int before = s.NbTablesInX;
  ASSERT_FALSE(s.NbTablesInXModif);
  QTest::mouseClick(dlg.UpButton(kMismatchNbTablesId), Qt::LeftButton);
  QTRY_COMPARE(s.NbTablesInX, before + 1);
  EXPECT_TRUE(s.NbTablesInXModif);
  auto* spacing = dlg.findChild<QLineEdit*>(QStringLiteral("TableSpacingEdit"));
  auto* size = dlg.findChild<QLabel*>(QStringLiteral("SubArraySizeVLabel"));
  ASSERT_TRUE(spacing != nullptr && size != nullptr);
  const double gap = spacing->text().toDouble(), x = (before + 1) * (30.44 + gap) - gap;
  EXPECT_TRUE(size->text().startsWith(QString::number(x, 'f', 1) + QStringLiteral(" m x "))) << size->text().toStdString();
}

// The sub-array panel's module and power, and the results panel's figures each on its own label: the demo's
// 400 Wp module of 2.008 x 1.002 m, 15 in a string (6 kWp), 7 strings (42 kWp, three digits); the 4 mm² copper
// string wire of 18.8 / 4 = 4.70 mOhm/m; for input 1's 2 strings of mean wire L, 4.70 x L / 2 mOhm in parallel,
// which at the module's 9.71 A per string drops that resistance x 2 x 9.71 A, about that voltage over the
// string's 15 x 41.2 = 618 V of ohmic loss.
TEST_F(MismatchFormTest, ModuleAndResultsFiguresEachOnItsLabel) {
  TMismatchStringForm dlg(nullptr, *fProject.Variant());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  auto text = [&dlg](const char* aName) {
    auto* l = dlg.findChild<QLabel*>(QLatin1String(aName));
    return l != nullptr ? l->text() : QStringLiteral("(none)");
  };
  ASSERT_NO_FATAL_FAILURE(OpenPanel(dlg, mpSubArray));
  EXPECT_EQ(text("PVModulePowerVLabel"), QStringLiteral("400 Wp"));
  EXPECT_EQ(text("PVModuleSizeVLabel"), QStringLiteral("2.01 x 1.00 m²"));
  EXPECT_EQ(text("PVPowerOneStringVLabel"), QStringLiteral("6.00 kWp"));
  EXPECT_EQ(text("PVPowerGlobalVLabel"), QStringLiteral("42.0 kWp"));
  EXPECT_FALSE(text("PVModuleVLabel").isEmpty());
  ASSERT_NO_FATAL_FAILURE(OpenPanel(dlg, mpResults));
  ASSERT_EQ(dlg.Session().Study().NoInvSel, 1);
  EXPECT_EQ(text("ResistivityVLabel"), QStringLiteral("4.70"));
  const double length = dlg.Session().Results.WireLength;
  ASSERT_GT(length, 0);
  EXPECT_EQ(text("StringWireLengthVLabel"), QString::number(length, 'f', 0));
  const double r = 4.7 * length / 2;
  EXPECT_NEAR(text("GlobalResistanceVLabel").toDouble(), r, 0.006);
  EXPECT_NEAR(text("VoltageDropVLabel").toDouble(), r / 1000 * 2 * 9.71, 0.051);
  // Within the 6 % by which the string's MPP voltage at the study's conditions lies below its nominal one.
  const double ohmic = r / 1000 * 2 * 9.71 / 618 * 100;
  EXPECT_NEAR(text("PmppPCLossVLabel").toDouble(), ohmic, 0.1 * ohmic);
  EXPECT_FALSE(text("MismatchLossVLabel").isEmpty());
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// Which changes draw the shown graph's axes afresh, dropping the user's scale steps.
TEST(MismatchRefit, ByGraphAndChange) {
  using enum TMismSender;
  const struct {
    TMismPlotKind kind;
    TMismSender sender;
    int panel;
    bool reread;
    double isc, kept;
    bool refit;
  } cases[] = {
      {pkLayout, msPitch, -1, false, 0, 0, true},
      {pkLayout, msGCR, -1, false, 0, 0, true},
      {pkLayout, msNbTablesInX, -1, false, 0, 0, true},
      {pkLayout, msNone, -1, true, 0, 0, true},  // the sub-array read again
      {pkLayout, msInvX, -1, false, 0, 0, false},
      {pkLayout, msTableSpacing, -1, false, 0, 0, false},
      {pkTable, msPanel, mpSubArray, false, 0, 0, true},
      {pkTable, msPanel, mpRows, false, 0, 0, false},
      {pkTable, msNbModInWidth, -1, false, 0, 0, false},
      {pkIVMismatch, msNbInverters, -1, false, 30, 40, true},
      {pkIVMismatch, msNStringDistrib, -1, false, 30, 40, true},
      {pkIVMismatch, msDistrib, -1, false, 30, 40, false},  // the spread's width keeps the strings' count
      {pkIVMismatch, msPanel, mpResults, false, 30, 40, true},
      {pkIVMismatch, msPanel, mpDistrib, false, 30, 40, true},
      {pkIVMismatch, msPanel, mpInverters, false, 30, 40, false},
      {pkIVMismatch, msWireSection, -1, false, 24, 40, false},   // 60 % of the kept 40 A
      {pkIVMismatch, msWireSection, -1, false, 23.9, 40, true},  // below it
      {pkIVMismatch, msWireSection, -1, false, 40.1, 40, true},  // above the top
      {pkIVMismatch, msWireSection, -1, false, 5, 0, false},     // nothing kept
      {pkPrinciple, msPrinciple, -1, true, 0, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MismRefitsAxes(c.kind, c.sender, c.panel, c.reread, c.isc, c.kept), c.refit)
        << c.kind << " " << static_cast<int>(c.sender) << " " << c.panel << " " << c.isc;
}

// The same as a user meets it: an input's curves stepped, another panel worked, then the inputs' count typed.
TEST_F(MismatchFormTest, InputCurvesDrawnAfreshWhenTheirStringsChange) {
  TMismatchStringForm dlg(nullptr, *fProject.Variant());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NO_FATAL_FAILURE(OpenPanel(dlg, mpInverters));
  QTest::mouseClick(dlg.GraphGroup()->button(pkIVMismatch), Qt::LeftButton);
  ASSERT_EQ(dlg.Session().PlotKindEff, pkIVMismatch);
  TComponentPlotPane* pane = dlg.MainPane();
  (void)pane->View()->grab();
  ASSERT_TRUE(pane->ScaleXUpDown()->isVisibleTo(pane));
  QTest::mouseClick(pane->ScaleXUpDown()->Next(), Qt::LeftButton);
  (void)pane->View()->grab();
  ASSERT_TRUE(dlg.MainPlot()->Content.AxisX.Fixed);
  RetypeEdit(dlg.InvYEdit(), dlg.InvYEdit()->text());
  QTest::keyClick(dlg.InvYEdit(), Qt::Key_Tab);
  EXPECT_TRUE(dlg.MainPlot()->Content.AxisX.Fixed);
  RetypeEdit(dlg.NbInvertersEdit(), QStringLiteral("2"));
  QTest::keyClick(dlg.NbInvertersEdit(), Qt::Key_Tab);
  EXPECT_FALSE(dlg.MainPlot()->Content.AxisX.Fixed);
}

// The plans keep their proportions: a metre is as long on both axes.
TEST_F(MismatchFormTest, PlansDrawnAtEqualScales) {
  for (const TMismPanel panel : {mpTables, mpInverters}) {
    TMismatchStringForm dlg(nullptr, *fProject.Variant());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    ASSERT_NO_FATAL_FAILURE(OpenPanel(dlg, panel));
    (void)dlg.MainView()->grab();
    const TCurveSetPlot& plot = *dlg.MainPlot();
    ASSERT_TRUE(plot.AxeX != nullptr && plot.AxeY != nullptr);
    EXPECT_NEAR(plot.AxeY->Scale / plot.AxeX->Scale, 1, 1e-9) << panel;
  }
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// The principle's curves stepped by the user keep the step while the case stays, and are drawn afresh for another
// case (its voltages start at 0 and reach twice the open circuit).
TEST_F(MismatchFormTest, PrincipleCurvesDrawnAfreshForAnotherCase) {
  TMismatchStringForm dlg(nullptr, *fProject.Variant());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  TComponentPlotPane* pane = dlg.PrincIVPane();
  (void)pane->View()->grab();
  ASSERT_TRUE(pane->ScaleXUpDown()->isVisibleTo(pane));
  QTest::mouseClick(pane->ScaleXUpDown()->Next(), Qt::LeftButton);
  (void)pane->View()->grab();
  ASSERT_TRUE(dlg.PrincIVPlot()->Content.AxisX.Fixed);
  RetypeEdit(dlg.WireLengthEdit(), QStringLiteral("300"));
  QTest::keyClick(dlg.WireLengthEdit(), Qt::Key_Tab);
  EXPECT_TRUE(dlg.PrincIVPlot()->Content.AxisX.Fixed);
  auto* current = dlg.findChild<QAbstractButton*>(QStringLiteral("CurrentMismatch2ModSerieRadioB"));
  ASSERT_NE(current, nullptr);
  QTest::mouseClick(current, Qt::LeftButton, {}, QPoint(6, current->height() / 2));
  ASSERT_EQ(dlg.Session().Study().PrincipleMode, mmCurrent);
  const TContentAxis& x = dlg.PrincIVPlot()->Content.AxisX;
  EXPECT_FALSE(x.Fixed);
  EXPECT_DOUBLE_EQ(x.ValMin, 0);
}

}  // namespace
}  // namespace tarvik::ui
