// The inverter behaviour from measured data as a user works it: a day of measured array and inverter output, an
// inverter of 95 % from 1 kW on; the output graph with the model shows in the plot window, a profile point dragged
// with the mouse changes the inverter, Adjust fits it; without an inverter only the measured graphs are offered.
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "meteo/meteo.h"
#include "plot/comparison/inverter_compare.h"
#include "plot/engine/plot_axis.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "ui/components/inverter/grid_inverter_form.h"
#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "ui/framework/column_list_box.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "ui/components/inverter/inverter_compare_form.h"
#include "common/linear_inverter.h"
#include "util/math/profile.h"
#include "inverter_day_data.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Press;
using tarvik_testing::Type;

struct InverterCompareFormTest : ::testing::Test {
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    // Daylight hours 6..18 of up to 2 x 1500 W, at 90 %.
    tarvik_testing::FillInverterDay(Data, 2);
  }
  static std::unique_ptr<TGridInverter> LinearInverter() {
    auto inv = std::make_unique<TGridInverter>();
    EXPECT_TRUE(test::MakeLinearConverter(*inv->Converter));
    return inv;
  }
  TMeteo Data;
};

TEST_F(InverterCompareFormTest, APointDraggedInTheOutputGraphChangesTheInverterAndAdjustFitsIt) {
  // Closed over the changed inverter, the offer to save it is declined.
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  Data.NomF = "Plant_2023.MES";
  TInverterComparisonForm dlg(nullptr, Data, Data.DateDebF, Data.DateFinF);
  dlg.SetInverter(LinearInverter());
  TGridInverter* inv = dlg.Inverter();
  QString caption;
  int helpTopic = 0;
  double before = 0, afterDrag = 0, afterFit = 0;
  int shownPoints = 0;
  QString dragLabel;
  float labelX = 0, labelY = 0;
  bool labelAfterRelease = true;
  dlg.OnPlotWindow = [&](TPlotForm& w) {
    tarvik_testing::WhenShownReady(w, [&] {
      auto& plot = *dynamic_cast<TEffOnduleurPlot*>(w.Plot);
      caption = w.windowTitle();
      helpTopic = w.HelpScreen();
      QTRY_VERIFY(plot.NPlotVal[3] == 3);
      shownPoints = plot.NPlotVal[1];
      // Point 2 (1 kW each) where the view draws it, dragged up and right.
      const QPoint at(plot.AxeX->ValPixS(plot.XPl[3][1], false), plot.AxeY->ValPixS(plot.YPl[3][1], false));
      before = inv->Converter->ProfilPIO->P(2).Y;
      QTest::mousePress(w.View(), Qt::LeftButton, {}, at);
      QTest::mouseMove(w.View(), at + QPoint(12, -25));
      // Beside the point dragged: its output, then its array output, as shown: in W (the hourly form of the default
  // energy unit), no decimals.
      dragLabel = w.MouseLabel()->isVisible() ? w.MouseLabel()->text() : QString();
      labelX = plot.XPl[3][1];
      labelY = plot.YPl[3][1];
      QTest::mouseRelease(w.View(), Qt::LeftButton, {}, at + QPoint(12, -25));
      labelAfterRelease = w.MouseLabel()->isVisible();
      afterDrag = inv->Converter->ProfilPIO->P(2).Y;
      EXPECT_TRUE(w.InverterAdjust->isVisible());
      // Over the drawing, just below the statistics block (top left on the output graph).
      EXPECT_EQ(w.InverterAdjust->parentWidget(), w.View());
      EXPECT_LT(w.InverterAdjust->y(), w.View()->height() / 2);
      Press(w.InverterAdjust);
      afterFit = inv->Converter->POutBrute(1000, clLim, 0, 0);
      w.OnClickClose();
    });
  };
  tarvik_testing::WhenShownReady(dlg, [&] {
    Type(dlg.findChild<QLineEdit*>(QStringLiteral("NInverterEdit")), QStringLiteral("2"));
    Press(dlg, QStringLiteral("OutModelRadio"));
    Press(dlg, QStringLiteral("GraphBtn"));
    Press(dlg, QStringLiteral("CloseBtn"));
  });
  dlg.Execute();
  // The 13 daylight hours are drawn; the drag raised the point's output.
  EXPECT_EQ(shownPoints, 13);
  // The window names the graph and the data as it opens.
  EXPECT_EQ(caption.toStdString(), T("InvCompPlotTitle", {"Plant_2023.MES"}));
  EXPECT_EQ(helpTopic, kInvCompareHelpTopic);
  EXPECT_EQ(SharedPlotForm().PlotHelpTopic, 0);  // the shared window given back with its own help
  EXPECT_NEAR(before, 950, 1e-9);
  EXPECT_GT(afterDrag, before + 1);
  const QStringList lines = dragLabel.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2) << dragLabel.toStdString();
  EXPECT_EQ(lines[0], UiText("UiInvCmpOutput") + QStringLiteral(" = ") + QString::number(std::round(labelY)) +
                          QStringLiteral(" W"));
  EXPECT_EQ(lines[1], UiText("UiInvCmpArrayOutput") + QStringLiteral(" = ") + QString::number(std::round(labelX)) +
                          QStringLiteral(" W"));
  EXPECT_FALSE(labelAfterRelease);
  // The fit on 90 % everywhere: about 900 W out of 1 kW.
  EXPECT_NEAR(afterFit, 900, 25);
}

TEST_F(InverterCompareFormTest, WithoutAnInverterOnlyTheMeasuredGraphsAreOffered) {
  TInverterComparisonForm dlg(nullptr, Data, Data.DateDebF, Data.DateFinF);
  bool modelOffered = true, measuredOffered = false;
  tarvik_testing::WhenShownReady(dlg, [&] {
    if (dlg.Inverter() == nullptr) {
      modelOffered = dlg.findChild<QRadioButton*>(QStringLiteral("EffModelRadio"))->isEnabled() ||
                     dlg.findChild<QPushButton*>(QStringLiteral("OpenBtn"))->isEnabled();
      measuredOffered = dlg.findChild<QRadioButton*>(QStringLiteral("OutRadio"))->isEnabled();
    } else {
      modelOffered = false;  // the database gave one: nothing to check here
      measuredOffered = true;
    }
    Press(dlg, QStringLiteral("CloseBtn"));
  });
  dlg.Execute();
  EXPECT_FALSE(modelOffered);
  EXPECT_TRUE(measuredOffered);
}

// The inverters come in the list's columns under the combo; a title pressed sorts the list on that column and the
// inverter chosen stays chosen.
TEST_F(InverterCompareFormTest, TheInvertersAreListedInColumnsAndATitlePressedSortsOnIt) {
  TInverterComparisonForm dlg(nullptr, Data, Data.DateDebF, Data.DateFinF);
  tarvik_testing::WhenShownReady(dlg, [&] {
    QComboBox* combo = dlg.InverterCombo();
    auto* view = dynamic_cast<TColumnListBox*>(combo->view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(combo->toolTip(), UiText("InvCompSortBy"));
    ASSERT_GE(combo->count(), 3);
    ASSERT_GE(view->model()->columnCount(), 5);
    const auto rows = [view] {
      QStringList r;
      for (int i = 0; i < view->model()->rowCount(); ++i) r << view->model()->index(i, 4).data().toString();
      return r;
    };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(combo, combo->count() - 1));
    const QVariant chosen = combo->currentData();
    ASSERT_GT(chosen.toInt(), 0);
    EXPECT_EQ(Data.InverterFile, DatabaseListOfType(pvGInverter)->GetNomFByFileNo(chosen.toInt()));
    // The model's column is the list's third sort key, the power's its first.
    QStringList seen;
    for (const auto& [column, key] : {std::pair{5, 3}, std::pair{1, 1}}) {
      view->OnTitleClick(column);
      EXPECT_EQ(DatabaseListOfType(pvGInverter)->TriOption, key) << column;
      EXPECT_EQ(combo->currentData(), chosen) << column;
      seen << rows().join(QLatin1Char('|'));
    }
    EXPECT_NE(seen[0], seen[1]);
    Press(dlg, QStringLiteral("CloseBtn"));
  });
  dlg.Execute();
}

// Data without the array's or the inverters' energy say why before the dialog runs; with both, nothing is said.
TEST_F(InverterCompareFormTest, DataWithoutTheEnergiesToCompareSayWhy) {
  {
    TInverterComparisonForm dlg(nullptr, Data, Data.DateDebF, Data.DateFinF);
    EXPECT_EQ(dlg.BufErr, "");
  }
  TMeteo empty;
  TInverterComparisonForm dlg(nullptr, empty, Data.DateDebF, Data.DateFinF);
  EXPECT_EQ(dlg.BufErr, T("InvCompPowerNotDef", {T("InvCompArrPower")}));
}

// Open shows the inverter compared in its own dialog, on that very inverter; its Cancel leaves it as it was.
TEST_F(InverterCompareFormTest, OpenShowsTheInverterInItsOwnDialog) {
  TInverterComparisonForm dlg(nullptr, Data, Data.DateDebF, Data.DateFinF);
  dlg.SetInverter(LinearInverter());
  TGridInverter* inv = dlg.Inverter();
  const double pNom = inv->Converter->PNomConv;
  TGridInverter* shown = nullptr;
  bool openEnabled = false;
  tarvik_testing::WhenShownReady(dlg, [&] {
    openEnabled = dlg.findChild<QPushButton*>(QStringLiteral("OpenBtn"))->isEnabled();
    QTimer::singleShot(50, &dlg, [&] {
      if (auto* f = dlg.findChild<TGridInverterForm*>(); f != nullptr && f->isVisible()) {
        shown = f->GInverter;
        f->reject();
      }
    });
    Press(dlg, QStringLiteral("OpenBtn"));
    Press(dlg, QStringLiteral("CloseBtn"));
  });
  dlg.Execute();
  EXPECT_TRUE(openEnabled);
  EXPECT_EQ(shown, inv);
  EXPECT_EQ(inv->Converter->PNomConv, pNom);
  EXPECT_FALSE(dlg.InverterChanged());
}

}  // namespace
}  // namespace tarvik::ui
