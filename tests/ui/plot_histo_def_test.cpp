// The histogram binning dialog of a meteo plot: the end value of the bins, the limits that keep it open, and the
// axes made automatic again only when OK follows a change.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "meteo/meteo.h"
#include "plot/engine/plot_axis.h"
#include "plot/meteo/meteo_plot.h"
#include "ui/framework/plot_histo_def_form.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

class PlotHistoDef : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Plot.XDebHisto = 0;
    Plot.PasHisto = 0.5;
    Plot.NCanHisto = 10;
    Plot.SeuilHisto = 0;
    if (!Plot.AxeX) Plot.InitDimPlot();
  }
  TMeteo Meteo;
  TMeteoPlot Plot{Meteo};
};

TEST_F(PlotHistoDef, EndValueAndLimits) {
  TPlotHistoDefForm dlg(nullptr, Plot, uiW_m2);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_EQ(dlg.EndValueVLabel->text(), QStringLiteral("5"));  // 0 + 0.5 x 10
  EXPECT_EQ(dlg.UnitsLabel[0]->text(), QString::fromStdString(TUnits::UName(uiW_m2)));
  struct TCase {
    QLineEdit* edit;
    const char* text;
    const char* end;  // the end value shown after the field is left
  };
  // 12 + 0.75 x 10 = 19.5, shown whole.
  const TCase cases[] = {{dlg.BeginningEdit, "12", "17"}, {dlg.BinWidthEdit, "0.75", "20"},
                         {dlg.NBinEdit, "20", "27"}};
  for (const TCase& c : cases) {
    tarvik_testing::RetypeEdit(c.edit, QString::fromLatin1(c.text));
    QTest::keyClick(c.edit, Qt::Key_Tab);
    EXPECT_EQ(dlg.EndValueVLabel->text(), QString::fromLatin1(c.end)) << c.text;
  }
  EXPECT_DOUBLE_EQ(Plot.XDebHisto, 12);
  EXPECT_DOUBLE_EQ(Plot.PasHisto, 0.75);
  EXPECT_EQ(Plot.NCanHisto, 20);
  // Out of range: OK keeps the dialog open on the field.
  for (const auto& [edit, text] : {std::pair{dlg.NBinEdit, "1001"}, std::pair{dlg.BinWidthEdit, "0.0001"}}) {
    tarvik_testing::RetypeEdit(edit, QString::fromLatin1(text));
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible()) << text;
    tarvik_testing::RetypeEdit(edit, QStringLiteral("10"));
  }
}

TEST_F(PlotHistoDef, OkAfterAChangeMakesTheAxesAutomatic) {
  for (bool change : {false, true}) {
    Plot.AxeX->SetAxe = 0;
    Plot.AxeY->SetAxe = saValLow;
    TPlotHistoDefForm dlg(nullptr, Plot, uiW_m2);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    if (change) {
      tarvik_testing::RetypeEdit(dlg.NBinEdit, QStringLiteral("40"));
      QTest::keyClick(dlg.NBinEdit, Qt::Key_Tab);
    }
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(Plot.AxeX->SetAxe, change ? kSetAxeAll : 0) << change;
    EXPECT_EQ(Plot.AxeY->SetAxe, change ? kSetAxeAll : static_cast<uint8_t>(saValLow)) << change;
  }
  // Cancel keeps what was left in a field (the plot holds it) but leaves the axes alone.
  Plot.AxeX->SetAxe = 0;
  TPlotHistoDefForm dlg(nullptr, Plot, uiW_m2);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  tarvik_testing::RetypeEdit(dlg.NBinEdit, QStringLiteral("30"));
  QTest::keyClick(dlg.NBinEdit, Qt::Key_Tab);
  QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
  EXPECT_EQ(Plot.NCanHisto, 30);
  EXPECT_EQ(Plot.AxeX->SetAxe, 0);
}

}  // namespace
}  // namespace tarvik::ui
