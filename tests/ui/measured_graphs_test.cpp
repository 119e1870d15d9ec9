// The comparison graphs of a measured-data variant in the results' graphs dialog, as a user works them: a daily
// comparison chosen opens in the plot window, its graph type changed there, its points eliminated by a criterion
// and kept with the comparison; a Cancel of the question how to keep them leaves the comparison as it was.
#include <filesystem>
#include <functional>
#include <memory>

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "plot/comparison/compare_plot.h"
#include "plot/engine/plot_axis.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/qt_ui_bridge.h"
#include "ui/framework/save_object_form.h"
#include "ui/measured/data_elim_forms.h"
#include "ui/session/project_session.h"
#include "ui/results/result_form.h"
#include "ui/results/result_plot_form.h"
#include "base/objects/obj_pv_types.h"
#include "meteo/meteo.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "site/geo_site.h"
#include "measured_variant_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Press;
using tarvik_testing::Type;

// The first dialog of that kind that opens over aParent, acted on by aStep.
template <class T>
void OnNextDialog(QWidget& aParent, std::function<void(T&)> aStep) {
  QTimer::singleShot(10, &aParent, [&aParent, aStep] {
    T* d = aParent.findChild<T*>();
    if (d == nullptr) {
      OnNextDialog<T>(aParent, aStep);
      return;
    }
    tarvik_testing::WhenShownReady(*d, [d, aStep] {
      aStep(*d);
      // A step that failed leaves the dialog open: it is closed so that the test goes on to report.
      if (d->isVisible()) d->reject();
    });
  });
}

class MeasuredGraphsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    // Daily grid energies: ratios 10 / 10.5 = 0.95, 2 / 10 = 0.2, 11 / 10 = 1.1.
    Compare = &F.AddWithValues("Grid daily", vaDay, {{10, 10.5}, {2, 10}, {11, 10}});
    Compare->ElimMemC = 0;
    Variant = &F.v;
    Session.AdoptVariant(F.Release());
  }
  // The dialog opened; aInside acts on it and on the plot window of each graph it shows (aWindow), aAsk on the
  // question how to keep eliminations.
  void Run(std::function<void(TResultPlotForm&)> aInside, std::function<void(TPlotForm&)> aWindow,
           std::function<void(TFormAnc&)> aAsk = {}) {
    TResultPlotForm dlg(nullptr, Session);
    dlg.OnPlotWindow = [aWindow](TPlotForm& aPlots) {
      tarvik_testing::WhenShownReady(aPlots, [&aPlots, aWindow] {
        aWindow(aPlots);
        if (aPlots.isVisible()) aPlots.OnClickClose();
      });
    };
    dlg.OnElimModeForm = [aAsk](TFormAnc& aForm) {
      tarvik_testing::WhenShownReady(aForm, [&aForm, aAsk] {
        if (aAsk) aAsk(aForm);
        if (aForm.isVisible()) aForm.reject();
      });
    };
    tarvik_testing::WhenShownReady(dlg, [&dlg, aInside] {
      aInside(dlg);
      if (dlg.isVisible()) Press(dlg, QStringLiteral("CloseBtn"));
    });
    dlg.Execute();
  }
  static TComparePlot& Shown(TPlotForm& aWindow) { return *dynamic_cast<TComparePlot*>(aWindow.Plot); }

  TCmpMeasuredVariant F;
  TCompareMes* Compare = nullptr;
  TVCalculMes* Variant = nullptr;
  TProjectSession Session;
};

TEST_F(MeasuredGraphsTest, AComparisonChosenOpensWithItsTypeAndEliminationTools) {
  F.AddWithValues("Grid daily, again", vaDay, {{10, 10.5}, {2, 10}, {11, 10}});
  int modeAfterType = 0, paintsAfterType = 0;
  bool toolsShown = false, solarOffered = true, barsOffered = false;
  Run(
      [](TResultPlotForm& f) {
        // A measured-data variant opens on its comparisons, the units shown.
        EXPECT_EQ(f.TypePlot(), kResPlotComparison);
        EXPECT_TRUE(f.UnitsGroup()->isVisible());
        EXPECT_FALSE(f.GraphList()->isEnabled());
        // Each kind's button has its own binding; clicking the graphs' one and back switches the kind.
        auto* predef = f.findChild<QRadioButton*>(QStringLiteral("SpecialPlotRadioB"));
        auto* compare = f.findChild<QRadioButton*>(QStringLiteral("CompareRadioB"));
        EXPECT_EQ(f.TransferController().Control<QRadioButton>(101), predef);
        EXPECT_EQ(f.TransferController().Control<QRadioButton>(121), compare);
        predef->click();
        EXPECT_EQ(f.TypePlot(), kResPlotPredefined);
        EXPECT_TRUE(f.GraphList()->isEnabled());
        compare->click();
        EXPECT_EQ(f.TypePlot(), kResPlotComparison);
        EXPECT_FALSE(f.GraphList()->isEnabled());
        // A daily comparison's fourth display is the bars of both series.
        EXPECT_EQ(f.CompareModes()->button(4)->text(), UiText("Histogram", toCapital));
        ASSERT_EQ(f.CompareCombo()->count(), 2);
        // The second comparison chosen shows at once.
        tarvik_testing::Choose(f.CompareCombo(), 1);
      },
      [&](TPlotForm& w) {
        toolsShown = w.ElimDataMenu->isVisible() && w.GraphTypeMenu->isVisible();
        TComparePlot& p = Shown(w);
        EXPECT_EQ(p.ModeAff, 1);
        // Stored in MJ, at most 10.5 MJ: shown in kWh a day (1 kWh = 3.6 MJ).
        EXPECT_EQ(p.NomUniteC, "kWh/day");
        EXPECT_NEAR(p.XPl[5][0], 10.5 / 3.6, 1e-6);
        EXPECT_NEAR(p.YPl[5][1], 2.0 / 3.6, 1e-6);
        OnNextDialog<TComparisonTypeForm>(w, [&](TComparisonTypeForm& t) {
          solarOffered = t.findChild<QRadioButton*>(QStringLiteral("DiffVsSolarRadio"))->isVisible();
          barsOffered = t.findChild<QRadioButton*>(QStringLiteral("BarsRadio"))->isVisible();
          // Each kind is a binding of its own, in the order shown: 104 the solar hour, 107 the bars.
          EXPECT_EQ(t.TransferController().Control<QRadioButton>(104),
                    t.findChild<QRadioButton*>(QStringLiteral("DiffVsSolarRadio")));
          EXPECT_EQ(t.TransferController().Control<QRadioButton>(107),
                    t.findChild<QRadioButton*>(QStringLiteral("BarsRadio")));
          Press(t, QStringLiteral("DiffVsTimeRadio"));
          Press(t, QStringLiteral("OKBtn"));
        });
        p.NPaint = 50;
        w.GraphTypeMenu->trigger();
        modeAfterType = p.ModeAff;
        paintsAfterType = p.NPaint;  // counted from 0 again for the new type
      });
  EXPECT_TRUE(toolsShown);
  EXPECT_FALSE(solarOffered);
  EXPECT_TRUE(barsOffered);
  EXPECT_EQ(modeAfterType, 2);
  EXPECT_LT(paintsAfterType, 50);
  EXPECT_EQ(Variant->NoCompareMes, 2);
}

TEST_F(MeasuredGraphsTest, ARatioCriterionAppliedIsKeptWithTheComparisonWhenTheUserSaysSo) {
  std::vector<uint8_t> applied;
  Run([](TResultPlotForm& f) { Press(f, QStringLiteral("GraphBtn")); },
      [&](TPlotForm& w) {
        TComparePlot& p = Shown(w);
        OnNextDialog<TDataElimGraphForm>(w, [&](TDataElimGraphForm& e) {
          e.Pages()->setCurrentIndex(1);
          Press(e, QStringLiteral("OnRatioRadioA"));
          // Typing the limit ticks its box.
          Type(e.findChild<QLineEdit*>(QStringLiteral("LowerLimitEditA")), QStringLiteral("0.5"));
          EXPECT_TRUE(e.findChild<QCheckBox*>(QStringLiteral("LowerLimitChkA"))->isChecked());
          Press(e, QStringLiteral("ApplyBtn"));
          EXPECT_TRUE(e.isVisible());  // Apply keeps the dialog open
          for (const TDate& d : p.DatesPl) applied.push_back(d.Second);
          Press(e, QStringLiteral("CloseBtn"));
        });
        w.ElimDataMenu->trigger();
      },
      [](TFormAnc& ask) {
        // 101 to 104: not saved, then with the plot, the variant, the measured data.
        EXPECT_EQ(ask.TransferController().Control<QRadioButton>(102),
                  ask.findChild<QRadioButton*>(QStringLiteral("WithPlotRadio")));
        Press(ask, QStringLiteral("WithPlotRadio"));
        Press(ask, QStringLiteral("OKBtn"));
      });
  // Only 2 / 10 = 0.2 is below 0.5; the ratio's own flag is bit 4.
  EXPECT_EQ(applied, (std::vector<uint8_t>{0, 0x10, 0}));
  EXPECT_EQ(Compare->DateMes[0].Second, 0);
  EXPECT_EQ(Compare->DateMes[1].Second, 0x10);
  EXPECT_EQ(Compare->ElimMemC, 1);
  EXPECT_EQ(Compare->MaskElimC, 1u << 4);  // the ratio as first criterion, the transient bit 7 dropped
  EXPECT_DOUBLE_EQ(Compare->ElimMinC[0], 0.5);
  EXPECT_TRUE(Session.Modified());
  // Opened again, the graph shows the comparison's own eliminations.
  uint8_t again = 0;
  Run([](TResultPlotForm& f) { Press(f, QStringLiteral("GraphBtn")); },
      [&](TPlotForm& w) { again = Shown(w).DatesPl[1].Second; });
  EXPECT_EQ(again, 0x10);
}

TEST_F(MeasuredGraphsTest, AnHourOutsideTheDayKeepsItsEditAndAppliesNothing) {
  tarvik_testing::TMessageHook hook;
  std::vector<uint8_t> applied;
  bool stillOpen = false;
  Run([](TResultPlotForm& f) { Press(f, QStringLiteral("GraphBtn")); },
      [&](TPlotForm& w) {
        TComparePlot& p = Shown(w);
        OnNextDialog<TDataElimGraphForm>(w, [&](TDataElimGraphForm& e) {
          e.Pages()->setCurrentIndex(1);
          Press(e, QStringLiteral("OnMeasuredRadioA"));
          Type(e.findChild<QLineEdit*>(QStringLiteral("UpperLimitEditA")), QStringLiteral("5"));
          e.Pages()->setCurrentIndex(3);
          Press(e, QStringLiteral("HoursFromRadio"));
          Type(e.findChild<QLineEdit*>(QStringLiteral("HMinEdit")), QStringLiteral("30"));
          Press(e, QStringLiteral("ApplyBtn"));
          stillOpen = e.isVisible();
          for (const TDate& d : p.DatesPl) applied.push_back(d.Second);
          // Close keeps the wrong hour too; Escape leaves.
          Press(e, QStringLiteral("CloseBtn"));
          EXPECT_TRUE(e.isVisible());
          QTest::keyClick(&e, Qt::Key_Escape);
          EXPECT_FALSE(e.isVisible());
        });
        w.ElimDataMenu->trigger();
      });
  EXPECT_TRUE(stillOpen);
  // The upper limit 5 would have taken out the first and third days (10 and 11): nothing was applied.
  EXPECT_EQ(applied, (std::vector<uint8_t>{0, 0, 0}));
}

// The cuts by the sun take the project's site: on the equator, in solar time, the sun rises at 5.94 h and sets at
// 18.06 h whatever the day (the day's half arc is 90.9 degrees with the 0.833 degree of refraction and half disc).
// With no cut all 24 hours of 1 June count; "sunrise and sunset" leaves 6 to 17 h, two more hours at each end 8 to
// 15 h.
TEST_F(MeasuredGraphsTest, TheCutsBySunriseAndSunsetLeaveTheHoursOfTheSitesDay) {
  std::vector<std::pair<double, double>> hours(24, {1.0, 1.0});
  F.AddWithValues("Grid hourly", vaHour, hours);
  TGeoSite& site = Variant->Projet->SitePrj;
  site.Latitude = site.Longitude = 0;
  site.TimeZone = 0;
  site.Altitude = 0;
  site.HLeg = false;
  std::vector<int> kept;
  Run([](TResultPlotForm& f) { tarvik_testing::Choose(f.CompareCombo(), 1); },
      [&](TPlotForm& w) {
        TComparePlot& p = Shown(w);
        OnNextDialog<TDataElimGraphForm>(w, [&](TDataElimGraphForm& e) {
          e.Pages()->setCurrentIndex(3);
          for (const char* cut : {"AllHoursRadio", "SunriseRadio", "Sunrise2Radio"}) {
            Press(e, QLatin1String(cut));
            Press(e, QStringLiteral("ApplyBtn"));
            int n = 0;
            for (int i = 1; i <= static_cast<int>(p.DatesPl.size()); ++i) n += p.ElimPtDate(i) ? 0 : 1;
            kept.push_back(n);
          }
          Press(e, QStringLiteral("CloseBtn"));
        });
        w.ElimDataMenu->trigger();
      });
  EXPECT_EQ(kept, (std::vector<int>{24, 12, 8}));
}

TEST_F(MeasuredGraphsTest, RestoreAllThenCancelLeavesTheComparisonAsItWas) {
  Compare->DateMes[2].Second = 0x04;  // eliminated by hand before
  Compare->ElimMemC = 1;
  bool closed = false;
  Run([](TResultPlotForm& f) { Press(f, QStringLiteral("GraphBtn")); },
      [&](TPlotForm& w) {
        OnNextDialog<TDataElimGraphForm>(w, [&](TDataElimGraphForm& e) { Press(e, QStringLiteral("RestoreAllBtn")); });
        w.ElimDataMenu->trigger();
        closed = w.findChild<TDataElimGraphForm*>() == nullptr || !w.findChild<TDataElimGraphForm*>()->isVisible();
        EXPECT_EQ(Shown(w).DatesPl[2].Second, 0);
      },
      [](TFormAnc& ask) { Press(ask, QStringLiteral("CancelBtn")); });
  EXPECT_TRUE(closed);
  EXPECT_EQ(Compare->DateMes[2].Second, 0x04);
  EXPECT_EQ(Compare->ElimMemC, 1);
  EXPECT_FALSE(Session.Modified());
}

// The mouse over a point, no button down, shows its date beside it; away from the points, or with the button down
// (flagging by hand), nothing shows.
TEST_F(MeasuredGraphsTest, TheMouseOverAPointShowsItsDate) {
  F.AddWithValues("Grid hourly", vaHour, {{1, 1.2}, {2, 1.8}, {3, 3.1}});
  struct Case {
    int Combo;
    const char* Date;  // of the second point
    int Width;         // at least, as the plot sizes its label for a day's or an hour's date
  };
  for (const Case& c : {Case{0, "02/06/23", 55}, Case{1, "01/06/23 01h00", 90}}) {
    QString over, pressed;
    QSize overSize;
    bool away = true;
    TPlotForm* window = nullptr;
    Run([&c](TResultPlotForm& f) {
          tarvik_testing::Choose(f.CompareCombo(), c.Combo);
          if (c.Combo == 0) Press(f, QStringLiteral("GraphBtn"));
        },
        [&](TPlotForm& w) {
          TComparePlot& p = Shown(w);
          QTRY_VERIFY(p.NPlotVal[1] == 3);
          const QPoint at(p.AxeX->ValPixS(p.XPl[1][1], false), p.AxeY->ValPixS(p.YPl[1][1], false));
          QTest::mouseMove(w.View(), at);
          QTRY_VERIFY(w.MouseLabel()->isVisible());
          over = w.MouseLabel()->text();
          overSize = w.MouseLabel()->size();
          QTest::mouseMove(w.View(), QPoint(2, 2));
          away = w.MouseLabel()->isVisible();
          QTest::mousePress(w.View(), Qt::RightButton, {}, at + QPoint(1, 0));
          QTest::mouseMove(w.View(), at);
          pressed = w.MouseLabel()->isVisible() ? w.MouseLabel()->text() : QString();
          QTest::mouseRelease(w.View(), Qt::RightButton, {}, at);
          window = &w;
        });
    // The shared window given back: no label, no hover moves for the next plot.
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->MouseLabel()->isVisible()) << c.Combo;
    EXPECT_FALSE(window->View()->hasMouseTracking()) << c.Combo;
    EXPECT_EQ(over, QString::fromLatin1(c.Date)) << c.Combo;
    EXPECT_GE(overSize.width(), c.Width) << c.Combo;
    EXPECT_GE(overSize.height(), 20) << c.Combo;
    EXPECT_FALSE(away) << c.Combo;
    EXPECT_TRUE(pressed.isEmpty()) << c.Combo;
  }
}

TEST_F(MeasuredGraphsTest, AComparisonWithoutValuesSaysSoAndShowsNoWindow) {
  F.v.CompareMesList.clear();
  F.Add(viE_Grid, "Empty", {23, 6, 1, 0, 0, 0}, {23, 6, 3, 23, 0, 0});
  tarvik_testing::TMessageHook hook;
  bool shown = false;
  Run([](TResultPlotForm& f) { Press(f, QStringLiteral("GraphBtn")); }, [&](TPlotForm&) { shown = true; });
  EXPECT_FALSE(shown);
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_TRUE(hook.LastText().contains(QStringLiteral("No value to be plotted !"))) << hook.Texts();
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// Eliminations kept in the measured data live in that file's flags: when the results window closes, Yes saves the
// measured data in a file of the user's choice, No gives them up; neither asks again.
TEST_F(MeasuredGraphsTest, EliminationsKeptInTheMeasuredDataAreSavedWhenTheResultsClose) {
  namespace fs = std::filesystem;
  const fs::path written = fs::path(ObjPVTypeDir(pvMeteo)) / ("Measured_Elim" + ObjPVTypeExt(pvMeteo, true));
  fs::remove(written);
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    Variant->MeteoSimul->NomF = "Measured.MET";
    Variant->MeteoSimul->SetModifBit(kModifDataElim);
    ASSERT_TRUE(Variant->MeasuredDataElimChanged());
    const std::string question = Variant->DataElimSaveText();  // names the file read
    EXPECT_NE(question.find("Measured.MET"), std::string::npos);
    // The question is the variant's own message box.
    struct TBoxes : TQtUiBridge {
      int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t aStyle) override {
        Texts.push_back(aText);
        Caption = aCaption;
        Style = aStyle;
        return Answer;
      }
      int Answer = kIdNo;
      std::vector<std::string> Texts;
      std::string Caption;
      uint16_t Style = 0;
    } boxes;
    boxes.Answer = yes ? kIdYes : kIdNo;
    TUiBridge* previous = &UiBridge();
    SetUiBridge(&boxes);
    bool asked = false;
    TResultForm dlg(nullptr, Session, false);
    dlg.OnSaveMeasuredData = [&asked](TSaveObjPVForm& aSave) {
      asked = true;
      tarvik_testing::RetypeEdit(aSave.NameEdit(), QStringLiteral("Measured_Elim"));
      Press(aSave.SaveAsNewButton());
    };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    Press(dlg, QStringLiteral("CloseBtn"));
    EXPECT_FALSE(dlg.isVisible());
    SetUiBridge(previous);
    ASSERT_EQ(boxes.Texts.size(), 1u);
    EXPECT_EQ(boxes.Texts[0], question);
    EXPECT_EQ(boxes.Caption, T("Warning", toCapital));
    EXPECT_EQ(boxes.Style, kMbYesNo | kMbIconQuestion);
    EXPECT_EQ(asked, yes);
    EXPECT_EQ(fs::exists(written), yes);
    EXPECT_FALSE(Variant->MeasuredDataElimChanged());
    fs::remove(written);
  }
}

}  // namespace
}  // namespace tarvik::ui
