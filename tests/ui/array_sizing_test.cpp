// The array sizing window as the grid system dialog's user meets it: opened beside the dialog on the demo
// variant, its figures from the sub-array, refreshed by a change of the dialog, one window however often the
// button is pressed, gone with the dialog.
#include <memory>
#include <numbers>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/losses/mismatch.h"
#include "project/variant/vcalcul.h"
#include "util/math/histogram.h"
#include "ui/framework/plot_form.h"
#include "ui/gridsystem/grid_system_form.h"
#include "ui/losses/array_behaviour_form.h"
#include "report/document/print.h"
#include "ui/losses/array_losses_plot_form.h"
#include "ui/losses/array_sizing_form.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

class ArraySizingWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("arrsizing_demo"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("arrsizing_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    Window->ProjectForm()->Ask = [](const QString&) { return static_cast<int>(QMessageBox::No); };
    Window->show();
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
    Dlg = std::make_unique<TSystemegridForm>(Window.get(), *Variant);
    tarvik_testing::ReadBackAfterTyping(*Dlg);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  void TearDown() override {
    if (Dlg && Dlg->isVisible()) Dlg->reject();
    Dlg.reset();
    Window.reset();
  }
  QString Projects;
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
  std::unique_ptr<TSystemegridForm> Dlg;
};

TEST_F(ArraySizingWindowTest, ShowSizingOpensOneWindowThatFollowsTheDialogAndGoesWithIt) {
  TSubArray& s = *Variant->GetMainArray()->SubArray(1);
  ASSERT_NE(s.Inverter, nullptr);
  tarvik_testing::Press(*Dlg, QStringLiteral("SizingBtn"));
  TArraySizingForm* w = ArraySizingWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(w->isModal());
  // The ratio of the modules' STC power to the inverters' AC power, as the sub-array gives them.
  const double ratio = s.PNomPV(0, 0) / s.PNomInvAC();
  EXPECT_EQ(w->PNomRatioULabel->text().toDouble(), std::round(ratio * 100) / 100);
  // The demo inverter takes no overload when cool: its hot maximum is not shown.
  EXPECT_EQ(w->Figures().HasOverload, s.Inverter->Converter->HasPnomOverload());
  EXPECT_EQ(w->PMaxRatioVLabel->isVisible(), w->Figures().HasOverload);
  // The maxima are those of the clearest sky; the loss is that of an inverter limiting its power.
  ASSERT_TRUE(w->ClearSkyCondLabel != nullptr && w->OverloadLossModeLabel != nullptr);
  EXPECT_TRUE(w->ClearSkyCondLabel->isVisible());
  EXPECT_EQ(w->ClearSkyCondLabel->text(), UiText("MaxClearSykConditions", toCapital) + QStringLiteral(" : "));
  EXPECT_EQ(w->OverloadLossModeLabel->text(), QStringLiteral("(") + UiText("PowerLimitation") + QLatin1Char(')'));
  // Twice the strings: twice the array's power, without a new window.
  const int strings = s.NStringCh;
  const double pNom = w->PNomArraySTCVLabel->text().toDouble();
  ASSERT_GT(pNom, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->findChild<QLineEdit*>(QStringLiteral("NModParallEdit")),
                                               QString::number(2 * strings)));
  QTRY_COMPARE(s.NStringCh, 2 * strings);
  QTRY_COMPARE(w->PNomArraySTCVLabel->text().toDouble(), 2 * pNom);
  EXPECT_EQ(w->PNomRatioULabel->text().toDouble(), std::round(s.PNomPV(0, 0) / s.PNomInvAC() * 100) / 100);
  tarvik_testing::Press(*Dlg, QStringLiteral("SizingBtn"));
  EXPECT_EQ(ArraySizingWindow(), w);
  // The plot draws the sub-array's two curves.
  w->ArrayImage->Render(500, 400);
  EXPECT_NE(w->VoltagePlot().Content.Channel(1), nullptr);
  EXPECT_NE(w->VoltagePlot().Content.Channel(2), nullptr);
  // The histogram in energy: the inverter's limited energy only above its nominal DC power.
  w->HistoImage->Render(500, 300);
  const TContentChannel* limited = w->Histogram().Content.Channel(2);
  ASSERT_NE(limited, nullptr);
  for (const TContentPoint& p : limited->Points) EXPECT_GT(p.X, s.PNomInvDC());
  // In hours: the year's hours of the orientation's histogram, bin by bin.
  tarvik_testing::Press(w->HoursRadioB);
  EXPECT_EQ(w->Histogram().Mode, 1);
  w->HistoImage->Render(500, 300);
  const TContentChannel* hours = w->Histogram().Content.Channel(1);
  ASSERT_NE(hours, nullptr);
  const THistogramme& h = *Variant->GetMainArray()->GlobPHisto[static_cast<size_t>(std::max<int>(s.NoOrientation, 1))];
  double shown = 0, kept = 0;
  for (const TContentPoint& p : hours->Points) shown += p.Y;
  for (int i = 0; i < h.NCan; ++i) kept += h.Accum[static_cast<size_t>(i)];
  EXPECT_NEAR(shown, kept, 1e-6);
  EXPECT_GT(shown, 3000);
  EXPECT_EQ(hours->Points.front().X, h.XInf);
  Dlg->reject();
  Dlg.reset();
  EXPECT_EQ(ArraySizingWindow(), nullptr);
}

TEST_F(ArraySizingWindowTest, LossEffectsWindowRedrawsAtTheTypedConditions) {
  const TSubArray& s = *Variant->GetMainArray()->SubArray(1);
  TArrayLossesPlotForm form(Dlg.get(), s);
  tarvik_testing::ReadBackAfterTyping(form);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(form));
  form.PVArrayImage->Render(600, 400);
  const double pRef800 = form.Plot().Values.PRef;
  ASSERT_GT(pRef800, 0);
  EXPECT_TRUE(form.NomCondCheckB->isChecked());
  EXPECT_FALSE(form.NomCondCheckB->isEnabled());
  // Half the irradiance: the ideal array at 25 °C gives about half the power (a little less at low light).
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(form.IrradEdit, QStringLiteral("400")));
  EXPECT_DOUBLE_EQ(form.Plot().Conditions.GlobInc, 400);
  form.PVArrayImage->Render(600, 400);
  EXPECT_NEAR(form.Plot().Values.PRef / pRef800, 0.5, 0.03);
  // The temperature effect left out: no step of it is drawn.
  const auto hasStep = [&](int aStep) {
    for (const TArrayPlotStep& st : form.Plot().Values.Steps)
      if (st.Step == aStep) return true;
    return false;
  };
  EXPECT_TRUE(hasStep(5));
  tarvik_testing::Press(form.TempCheckB);
  form.PVArrayImage->Render(600, 400);
  EXPECT_FALSE(hasStep(5));
  // Print: the array's report with this plot, named after the variant.
  std::string file;
  int pages = 0;
  form.RunPreview = [&](TPrint& aPrint) {
    file = aPrint.FileName();
    aPrint.Generate();
    pages = aPrint.PageCount();
  };
  tarvik_testing::Press(form, QStringLiteral("PrintBtn"));
  EXPECT_EQ(file, Variant->NomF + "-MainArray");
  EXPECT_GE(pages, 1);
  // 30 degrees typed: the angle is kept in radians, by the program's degree.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(form.IncidAngleEdit, QStringLiteral("30")));
  EXPECT_NEAR(form.Plot().Conditions.AngIncid, 30 * 0.01745329, 1e-9);
}

TEST_F(ArraySizingWindowTest, TheArrayBehaviourToolOnAnArrayShowsOnlyItsMismatch) {
  const TMainArray& array = *Variant->GetMainArray();
  const TSubArray& s = *array.SubArray(1);
  TArrayCharactForm tool(Dlg.get(), 2, &array);
  tool.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tool));
  QTRY_VERIFY(tool.FormReady());
  EXPECT_EQ(tool.Option(), 2);
  EXPECT_FALSE(tool.Pages->isTabVisible(0));
  EXPECT_EQ(tool.Pages->currentWidget()->objectName(), QStringLiteral("MismatchTab"));
  // The array's module, named and not chosen, in its strings of the sub-array's length.
  EXPECT_FALSE(tool.MISPVModuleCBox->isVisible());
  EXPECT_TRUE(tool.MISPVModuleNameLabel->isVisible());
  ASSERT_NE(tool.Module(), nullptr);
  EXPECT_EQ(tool.Module()->NCelS, s.PVModule->NCelS);
  EXPECT_EQ(tool.Mismatch().NSerieM, s.NModSerie);
  EXPECT_TRUE(tool.HistoBtn->isVisible());
}

}  // namespace
}  // namespace tarvik::ui
