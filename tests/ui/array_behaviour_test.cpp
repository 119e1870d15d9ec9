// The array behaviour tool's mismatch page and the array tools' side window, as a user works them: the spread
// typed as a value or as a share, cells and modules, the plot window's new draws only on request, the tools
// window's button; the side window's place, its I/V - P/V switch, its track bar, resize and close.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "components/pv_module/pv_module.h"
#include "plot/array/mismatch_draws.h"
#include "plot/content/curve_set_plot.h"
#include "project/losses/mismatch.h"
#include "ui/framework/button_row.h"
#include "ui/framework/plot_form.h"
#include "ui/losses/array_behaviour_form.h"
#include "ui/losses/side_plot_form.h"
#include "ui/shell/tools_form.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Press;
using tarvik_testing::Type;

// The plot window shown as its Execute shows it, without its modal loop, and hidden again.
struct TShownPlotWindow {
  explicit TShownPlotWindow(TPlotForm& aForm) : Form(aForm) {
    Form.PrepareShow();
    Form.show();
    QApplication::processEvents();
  }
  ~TShownPlotWindow() { Form.hide(); }
  TPlotForm& Form;
};

class ArrayBehaviourTool : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    fTool = std::make_unique<TArrayCharactForm>(nullptr, 1);
    fTool->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fTool.get()));
    QTRY_VERIFY(fTool->FormReady());
    ASSERT_NE(fTool->Module(), nullptr) << "no PV module in the list";
  }
  // The unit's short-circuit current at the tool's conditions, from the module itself.
  double ModuleIsc() const {
    const TMismatch& m = fTool->Mismatch();
    return fTool->Module()->CaractI(m.GlobInc, m.TempPann, 0, 1, 1e-6);
  }
  std::unique_ptr<TArrayCharactForm> fTool;
};

TEST_F(ArrayBehaviourTool, SpreadTypedAsValueOrShareStaysConsistent) {
  TMismatch& m = fTool->Mismatch();
  Type(fTool->MIS_IscPCEdit, QStringLiteral("4"));
  EXPECT_NEAR(m.ISCEff, ModuleIsc(), 1e-9);
  EXPECT_NEAR(m.ISCRMS, 0.04 * ModuleIsc(), 1e-9);
  Type(fTool->MIS_ISCRMSEdit, QStringLiteral("0.3"));
  EXPECT_NEAR(m.ISCPourCent, 0.3 / ModuleIsc(), 1e-9);
  const double pc = m.ISCPourCent, isc1000 = ModuleIsc();
  // Half the irradiance: about half the current, and the value follows the share.
  Type(fTool->MIS_IrradEdit, QStringLiteral("500"));
  EXPECT_NEAR(m.ISCEff / isc1000, 0.5, 0.01);
  EXPECT_NEAR(m.ISCRMS, pc * m.ISCEff, 1e-9);
  EXPECT_NEAR(m.ISCPourCent, pc, 1e-12);
}

TEST_F(ArrayBehaviourTool, CellsTakeTheModulesCellsAndModulesComeBack) {
  TMismatch& m = fTool->Mismatch();
  Type(fTool->NSerie2Edit, QStringLiteral("8"));
  Type(fTool->NParall2Edit, QStringLiteral("3"));
  Press(fTool->CellsRadioB);
  EXPECT_TRUE(m.CellsGr);
  EXPECT_EQ(m.NSerieM, fTool->Module()->NCelS);
  EXPECT_EQ(m.NParallM, std::max<int>(fTool->Module()->NCelP, 1));
  EXPECT_EQ(fTool->NSerie2Edit->text().trimmed(), QString::number(fTool->Module()->NCelS));
  // A cell's voltage is not spread: its controls go, the current's stay.
  EXPECT_FALSE(fTool->MIS_VOCPCEdit->isVisible());
  EXPECT_TRUE(fTool->MIS_IscPCEdit->isVisible());
  Press(fTool->ModulesRadioB);
  EXPECT_FALSE(m.CellsGr);
  EXPECT_EQ(m.NSerieM, 8);
  EXPECT_EQ(m.NParallM, 3);
  EXPECT_TRUE(fTool->MIS_VOCPCEdit->isVisible());
  // Beyond the limits the counts are clipped.
  Type(fTool->NSerie2Edit, QStringLiteral("900"));
  EXPECT_EQ(m.NSerieM, 500);
}

TEST_F(ArrayBehaviourTool, HistogramDrawsTwentyMoreOnlyWhenAsked) {
  Type(fTool->MIS_IscPCEdit, QStringLiteral("5"));
  std::vector<int> draws;
  QString caption;
  fTool->RunPlotWindow = [&](TPlotForm& aForm) {
    const TShownPlotWindow shown(aForm);
    draws.push_back(fTool->Stats().Draws);
    caption = aForm.RecalculButton->text();
    // Repaints show the same statistics again.
    aForm.View()->Render(600, 400);
    aForm.View()->Render(800, 500);
    draws.push_back(fTool->Stats().Draws);
    Press(aForm.RecalculButton);
    draws.push_back(fTool->Stats().Draws);
    EXPECT_TRUE(aForm.RecalculButton->isVisible());
    Press(aForm.RecalculButton);
    draws.push_back(fTool->Stats().Draws);
    auto* plot = dynamic_cast<TCurveSetPlot*>(aForm.Plot);
    EXPECT_NE(plot, nullptr);
    if (plot != nullptr) {
      EXPECT_NE(plot->Content.ColumnLines.front().find("60"), std::string::npos);
    }
    return 0;
  };
  Press(fTool->HistoBtn);
  EXPECT_EQ(draws, (std::vector<int>{20, 20, 40, 60}));
  EXPECT_EQ(caption, UiText("MoreStatistics"));
  EXPECT_GT(fTool->Stats().MeanPLoss(), 0);
  // A new display starts its statistics again, from where the seeded generator stands.
  Press(fTool->HistoBtn);
  EXPECT_EQ(draws.back(), 60);
  EXPECT_EQ(draws[4], 20);
}

TEST_F(ArrayBehaviourTool, GraphShowsOneConfigurationAndRecalculateDrawsAnother) {
  Type(fTool->MIS_IscPCEdit, QStringLiteral("5"));
  const double rms = fTool->Mismatch().ISCRMS;
  fTool->RunPlotWindow = [&](TPlotForm& aForm) {
    const TShownPlotWindow shown(aForm);
    auto* plot = dynamic_cast<TCurveSetPlot*>(aForm.Plot);
    EXPECT_NE(plot, nullptr);
    if (plot == nullptr) return 0;
    EXPECT_EQ(plot->Content.Channels.size(), 4u);
    const double p1 = fTool->Mismatch().PMaxRes;
    aForm.View()->Render(600, 400);
    EXPECT_EQ(fTool->Mismatch().PMaxRes, p1);
    Press(aForm.RecalculButton);
    EXPECT_NE(fTool->Mismatch().PMaxRes, p1);
    return 0;
  };
  Press(fTool->GraphBtn);
  // The spread the user set is kept.
  EXPECT_NEAR(fTool->Mismatch().ISCRMS, rms, 1e-9);
}

TEST(ArrayBehaviourOpener, TheToolsWindowButtonOpensTheTool) {
  tarvik_testing::EnsureUiApp();
  RegisterArrayBehaviourTool();
  TToolsForm tools(nullptr);
  tools.show();
  QTRY_VERIFY(tools.FormReady());
  // The tool opens modally over the window: the user looks at it and closes it.
  int option = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* f = dynamic_cast<TArrayCharactForm*>(QApplication::activeModalWidget());
    if (f == nullptr || !f->FormReady()) return;
    poll.stop();
    option = f->Option();
    Press(f->ButtonRow()->Button(brClose));
  });
  poll.start(10);
  Press(tools.ToolButton(TToolKind::ArrayBehaviour));
  EXPECT_EQ(option, 1);
  EXPECT_TRUE(tools.isVisible());
}

TEST(SidePlot, PlaceKeepsTheWindowInsideTheScreen) {
  const QRect screen(0, 0, 1366, 768);
  const struct {
    QPoint asked, placed;
  } cases[] = {
      {{100, 50}, {100, 50}},
      {{900, 50}, {1366 - 800 - 2, 50}},
      {{100, 400}, {100, 768 - 600 - 28}},
      {{2000, 2000}, {564, 140}},
  };
  for (const auto& c : cases) EXPECT_EQ(SidePlotPlace(c.asked, kSidePlotDesignSize, screen), c.placed) << c.asked.x();
}

TEST(SidePlot, SwitchTrackBarResizeAndClose) {
  tarvik_testing::EnsureUiApp();
  TCurveSetContent content;
  TContentChannel line;
  line.Number = 1;
  line.Points = {{0, 0}, {1, 1}};
  content.Channels.push_back(line);
  TCurveSetPlot plot(content, tPlotMode::pmImage);
  TSidePlotForm side(nullptr, &plot, 10, 10, 720, 540);
  std::vector<bool> modes;
  side.IVModeChanged = [&](bool aIV) { modes.push_back(aIV); };
  std::vector<int> positions;
  side.TrackBarChanged = [&](int aPos) { positions.push_back(aPos); };
  side.PlotIVModeBtn->show();
  side.SidePlotTrackBar->setRange(0, 96);
  side.SidePlotTrackBar->show();
  side.ExecuteMDI();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&side));
  QTRY_VERIFY(side.Paints() > 0);
  EXPECT_FALSE(side.isModal());
  EXPECT_TRUE(side.windowFlags() & Qt::WindowStaysOnTopHint);
  // The button names the other view; twice brings back the I/V view.
  EXPECT_EQ(side.PlotIVModeBtn->text(), UiText("PVCurve"));
  Press(side.PlotIVModeBtn);
  EXPECT_FALSE(side.IVPlot);
  EXPECT_EQ(side.PlotIVModeBtn->text(), UiText("IVCurve"));
  Press(side.PlotIVModeBtn);
  EXPECT_TRUE(side.IVPlot);
  EXPECT_EQ(side.PlotIVModeBtn->text(), UiText("PVCurve"));
  EXPECT_EQ(modes, (std::vector<bool>{false, true}));
  // A position set by the program tells the owner nothing; the user's key does.
  side.SidePlotTrackBar->setValue(48);
  EXPECT_TRUE(positions.empty());
  side.SidePlotTrackBar->setFocus();
  QTest::keyClick(side.SidePlotTrackBar, Qt::Key_Right);
  EXPECT_EQ(positions, (std::vector<int>{49}));
  // A new size draws the plot again at that size.
  const int before = side.Paints(), width = side.View()->width();
  side.resize(660, 500);
  QTRY_VERIFY(side.Paints() > before);
  EXPECT_LT(side.View()->width(), width);
  EXPECT_FALSE(side.IsClosed);
  Press(side.CloseBtn);
  EXPECT_TRUE(side.IsClosed);
  EXPECT_FALSE(side.isVisible());
}

}  // namespace
}  // namespace tarvik::ui
