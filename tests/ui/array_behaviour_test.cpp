// The array behaviour tool's mismatch page and the array tools' side window, as a user works them: the spread
// typed as a value or as a share, cells and modules, the plot window's new draws only on request, the tools
// window's button; the side window's place, its I/V - P/V switch, its track bar, resize and close; the two
// arrays in parallel followed through the day by the track bar.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "base/environment/init_var.h"
#include "components/pv_module/pv_module.h"
#include "plot/array/mismatch_draws.h"
#include "plot/content/curve_set_plot.h"
#include "plot/array/shaded_cell_plot.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/losses/mismatch.h"
#include "report/document/print.h"
#include "site/geo_site.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/framework/column_list_box.h"
#include "ui/framework/button_row.h"
#include "ui/framework/plot_form.h"
#include "ui/components/pvmodule/voltage_optimise_session.h"
#include "ui/losses/array_behaviour_form.h"
#include "ui/losses/array_behaviour_rules.h"
#include "ui/losses/side_plot_form.h"
#include "ui/shell/tools_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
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
    // The tool opens on its shaded-cells page; the mismatch tests click their tab.
    ASSERT_EQ(fTool->Pages->currentIndex(), 0);
    if (OpensOnMismatch()) ClickTab(2);
  }
  virtual bool OpensOnMismatch() const { return true; }
  void ClickTab(int aIndex) {
    QTabBar* tabs = fTool->Pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(aIndex).center());
    ASSERT_EQ(fTool->Pages->currentIndex(), aIndex);
  }
  // The unit's short-circuit current at the tool's conditions, from the module itself.
  double ModuleIsc() const {
    const TMismatch& m = fTool->Mismatch();
    return fTool->Module()->CaractI(m.GlobInc, m.TempPann, 0, 1, 1e-6);
  }
  std::unique_ptr<TArrayCharactForm> fTool;
};

// A page is not left over a wrong entry: the irradiance beyond its 1200 W/m² keeps the mismatch page.
TEST_F(ArrayBehaviourTool, APageIsNotLeftOverAWrongEntry) {
  tarvik_testing::TMessageHook hook;
  fTool->MIS_IrradEdit->setFocus();
  fTool->MIS_IrradEdit->setText(QStringLiteral("5000"));
  QTabBar* tabs = fTool->Pages->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
  EXPECT_EQ(fTool->Pages->currentIndex(), 2);
  Type(fTool->MIS_IrradEdit, QStringLiteral("800"));
  ClickTab(0);
}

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
  // A cell's voltage is not spread: its whole row goes, the current's stays.
  const char* const vocRow[] = {"MIS_OpenCircVoltLabel", "MIS_VocLabel",   "MIS_VocVLabel",  "MIS_VocRMSULabel",
                                "MIS_VocPCULabel",       "MIS_VOCRMSEdit", "MIS_VOCPCEdit",  "MIS_VOCPCUpDown"};
  for (const char* name : vocRow) {
    QWidget* w = fTool->findChild<QWidget*>(QLatin1String(name));
    ASSERT_NE(w, nullptr) << name;
    EXPECT_FALSE(w->isVisible()) << name;
  }
  EXPECT_FALSE(fTool->SortedCheckB->isVisible());
  EXPECT_TRUE(fTool->MIS_IscPCEdit->isVisible());
  EXPECT_TRUE(fTool->findChild<QWidget*>(QStringLiteral("MIS_IscPCULabel"))->isVisible());
  Press(fTool->ModulesRadioB);
  for (const char* name : vocRow) EXPECT_TRUE(fTool->findChild<QWidget*>(QLatin1String(name))->isVisible()) << name;
  EXPECT_FALSE(m.CellsGr);
  EXPECT_EQ(m.NSerieM, 8);
  EXPECT_EQ(m.NParallM, 3);
  EXPECT_TRUE(fTool->MIS_VOCPCEdit->isVisible());
  // Beyond the limits the counts are clipped.
  Type(fTool->NSerie2Edit, QStringLiteral("900"));
  EXPECT_EQ(m.NSerieM, 500);
}

// The spread's values stand under a heading that names them as the distribution has them: an RMS value for the
// normal law, a half-width for the square one; each row names its unit's value beside its symbol.
TEST_F(ArrayBehaviourTool, TheSpreadsHeadingFollowsTheDistribution) {
  EXPECT_EQ(fTool->MISRMSValue->text(), QStringLiteral("RMS value"));
  Press(fTool->SquareRadioB);
  EXPECT_EQ(fTool->Mismatch().DistribType, 2);
  EXPECT_EQ(fTool->MISRMSValue->text(), QStringLiteral("half-width value"));
  Press(fTool->NormalRadioB);
  EXPECT_EQ(fTool->MISRMSValue->text(), QStringLiteral("RMS value"));
  EXPECT_EQ(fTool->findChild<QLabel*>(QStringLiteral("MIS_IscLabel"))->text(), QStringLiteral("Isc = "));
  EXPECT_EQ(fTool->findChild<QLabel*>(QStringLiteral("MIS_VocLabel"))->text(), QStringLiteral("Voc = "));
  EXPECT_TRUE(fTool->MIS_VocVLabel->text().endsWith(QStringLiteral(" V"))) << fTool->MIS_VocVLabel->text().toStdString();
}

// The arrows beside an edit step its value by the edit's own step, within its limits.
TEST_F(ArrayBehaviourTool, UpDownsStepTheirEditsWithinTheirLimits) {
  TMismatch& m = fTool->Mismatch();
  Type(fTool->MIS_IrradEdit, QStringLiteral("1000"));
  Type(fTool->NSerie2Edit, QStringLiteral("499"));
  const auto arrow = [this](const char* aName) {
    auto* b = fTool->findChild<QToolButton*>(QLatin1String(aName));
    EXPECT_NE(b, nullptr) << aName;
    return b;
  };
  QToolButton* irradUp = arrow("MIS_IrradUpDownUp");
  QToolButton* tempDown = arrow("MIS_CellTempUpDownDown");
  QToolButton* serieUp = arrow("NSerie2UpDownUp");
  ASSERT_TRUE(irradUp != nullptr && tempDown != nullptr && serieUp != nullptr);
  const double temp = m.TempPann;
  Press(irradUp);
  Press(tempDown);
  QTRY_COMPARE(m.GlobInc, 1050.0);
  QTRY_COMPARE(m.TempPann, temp - 5);
  Press(serieUp);
  Press(serieUp);
  QTRY_COMPARE(m.NSerieM, 500);
  // Every stepping edit of the three pages has its arrows.
  for (const char* name : {"MIS_IscPCUpDown", "ShdNSerieUpDown", "ShdIrradianceUpDown", "ShdRatioUpDown",
                           "HETNModSerie1UpDown", "HETAzimut2UpDown"})
    EXPECT_NE(fTool->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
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

// The plot window's report of each study: named after module 1's file and the study, under the study's general
// title, module 1's data sheet then the plot; the window holds no report once the study is closed.
TEST_F(ArrayBehaviourTool, EachStudyOfThePlotWindowIsReportedUnderItsTitle) {
  const struct {
    QPushButton* Button;
    const char* Suffix;
    const char* Title;
  } cases[] = {{fTool->GraphBtn, "-MismatchCharact", "ArrayMismatchCharacteristics"},
               {fTool->HistoBtn, "-MismatchHisto", "ArrayMismatchLossStatistics"}};
  for (const auto& c : cases) {
    std::string file, title;
    size_t objects = 0;
    fTool->RunPlotWindow = [&](TPlotForm& aForm) {
      if (const TPrint* doc = aForm.PrintDocument()) {
        file = doc->FileName();
        title = doc->GeneralTitle;
        objects = const_cast<TPrint*>(doc)->Options().GetObjects().size();
      }
      return 0;
    };
    Press(c.Button);
    EXPECT_EQ(file, fTool->Module()->NomF + c.Suffix) << c.Suffix;
    EXPECT_EQ(title, T(c.Title)) << c.Suffix;
    EXPECT_EQ(objects, 2u) << c.Suffix;
    EXPECT_EQ(SharedPlotForm().PrintDocument(), nullptr) << c.Suffix;
  }
}

// The graph opens on the summation of a new configuration, one curve a unit (every string's units in series, over
// the strings already summed), under the title that says so; continue shows its result (the resultant, the
// identical units and the two envelopes), later repaints show the same result; recalculate sums another one and
// offers continue again. The spread the user set is kept.
TEST_F(ArrayBehaviourTool, GraphSumsUnitByUnitThenContinueShowsTheResult) {
  Type(fTool->MIS_IscPCEdit, QStringLiteral("5"));
  TMismatch& m = fTool->Mismatch();
  const double rms = m.ISCRMS;
  bool ran = false;
  fTool->RunPlotWindow = [&](TPlotForm& aForm) {
    const TShownPlotWindow shown(aForm);
    auto* plot = dynamic_cast<TCurveSetPlot*>(aForm.Plot);
    EXPECT_NE(plot, nullptr);
    if (plot == nullptr) return 0;
    ran = true;
    EXPECT_EQ(fTool->MismatchCalculEff(), 1);
    const size_t units = static_cast<size_t>(m.NSerieM) * static_cast<size_t>(m.NParallM);
    EXPECT_EQ(plot->Content.Channels.size(), std::min(units, kMaxMismatchSumCurves));
    for (const TContentChannel& c : plot->Content.Channels) EXPECT_EQ(c.Number, 2);
    EXPECT_EQ(plot->Content.TitleLines.size(), 2u);
    if (plot->Content.TitleLines.size() != 2) return 0;
    EXPECT_EQ(plot->Content.TitleLines[1], T("SummingVoltagesCurMod"));
    // The last curve is the whole array's, as summed in parallel.
    const std::vector<TContentPoint>& last = plot->Content.Channels.back().Points;
    const TContentPoint mid = last[last.size() / 2];
    EXPECT_NEAR(mid.Y, TMismatch::CurveCurrent(m.CaractChamp, mid.X), 0.02 * mid.Y);
    EXPECT_TRUE(aForm.ContinueButton->isVisible());
    EXPECT_FALSE(aForm.RecalculButton->isVisible());
    // A spread of 5 % loses a little of the power of identical units, never more than it has.
    const double p1 = m.PMaxRes;
    EXPECT_GT(p1, 0.9 * m.PMaxNom);
    EXPECT_LE(p1, m.PMaxNom * 1.0001);
    Press(aForm.ContinueButton);
    EXPECT_EQ(plot->Content.Channels.size(), 4u);
    EXPECT_NE(plot->Content.TitleLines[1], T("SummingVoltagesCurMod"));
    EXPECT_TRUE(aForm.RecalculButton->isVisible());
    aForm.View()->Render(600, 400);
    EXPECT_EQ(m.PMaxRes, p1);
    EXPECT_EQ(plot->Content.Channels.size(), 4u);
    Press(aForm.RecalculButton);
    EXPECT_NE(m.PMaxRes, p1);
    EXPECT_EQ(fTool->MismatchCalculEff(), 1);
    EXPECT_EQ(plot->Content.TitleLines[1], T("SummingVoltagesCurMod"));
    EXPECT_TRUE(aForm.ContinueButton->isVisible());
    EXPECT_TRUE(aForm.isVisible());
    return 0;
  };
  Press(fTool->GraphBtn);
  EXPECT_TRUE(ran);
  EXPECT_NEAR(m.ISCRMS, rms, 1e-9);
}

// Escape while summing, or a close of the window, stops the summation at the unit under way (that string still
// goes in parallel) and closes the window.
TEST_F(ArrayBehaviourTool, GraphSummationStopsOnEscapeOrCloseAndClosesTheWindow) {
  Type(fTool->MIS_IscPCEdit, QStringLiteral("5"));
  TMismatch& m = fTool->Mismatch();
  ASSERT_GT(m.NSerieM * m.NParallM, 2);
  for (const bool escape : {true, false}) {
    size_t curves = 0;
    bool visible = true;
    fTool->RunPlotWindow = [&](TPlotForm& aForm) {
      // The stop arrives with the first unit's look at the user's input.
      QTimer::singleShot(0, &aForm, [&aForm, escape] {
        if (escape)
          QTest::keyClick(&aForm, Qt::Key_Escape);
        else
          aForm.close();
      });
      const TShownPlotWindow shown(aForm);
      if (auto* plot = dynamic_cast<TCurveSetPlot*>(aForm.Plot)) curves = plot->Content.Channels.size();
      visible = aForm.isVisible();
      return 0;
    };
    Press(fTool->GraphBtn);
    EXPECT_EQ(curves, 1u) << escape;
    EXPECT_FALSE(visible) << escape;
    EXPECT_GT(m.CaractChamp.Size(), 0) << escape;  // the first unit's string was added
  }
}

// ---- The shaded-cells page ----

TEST(ShadingPageRules, DefaultDiodesAndCountsFollowTheModuleAndTheString) {
  for (const auto& [cells, diodes] : std::vector<std::pair<int, int>>{{36, 2}, {60, 3}, {72, 3}, {73, 4}, {144, 4}})
    EXPECT_EQ(ShdDefaultDiodes(cells), diodes) << cells;
  TPVModule mod;
  mod.NCelS = 60;
  mod.NCelP = 1;
  mod.NDiode = 3;
  TShadedCellStudy s;
  s.StudyKind = tShdCellStudy::scOneModule;
  s.NDiodeReq = 3;
  s.NCellShaded = 50;
  TShdPageFigures f = ShdFollowStudy(s, mod, TShdSender::ssOther);
  // One diode for 20 cells: no more than 20 shaded cells in the sub-module.
  EXPECT_EQ(f.CellsPerDiode, 20);
  EXPECT_EQ(s.NCellShaded, 20);
  EXPECT_EQ(s.NSubModTot, 3);
  // A string of 4 modules with 9 shaded sub-modules, shortened to 2 modules: at most 6 remain shaded.
  s.StudyKind = tShdCellStudy::scStringArray;
  s.NModSerie = 4;
  s.NSubMod1Shaded = 9;
  s.NCellShaded = 2;
  f = ShdFollowStudy(s, mod, TShdSender::ssStringCounts);
  EXPECT_EQ(s.NSubMod1Shaded, 9);
  s.NModSerie = 2;
  f = ShdFollowStudy(s, mod, TShdSender::ssStringCounts);
  EXPECT_EQ(s.NSubModTot, 6);
  EXPECT_EQ(s.NSubMod1Shaded, 6);
  EXPECT_DOUBLE_EQ(f.SubModShadedPc, 100);
  // 2 cells in each of 6 sub-modules of 120 cells: 12 cells, 10 % of the area.
  EXPECT_EQ(f.ShadedCells, 12);
  EXPECT_DOUBLE_EQ(f.ShadedCellsPc, 10);
}

// The string study takes the module's diodes, none without them; choosing the study again puts them back.
TEST(ShadingPageRules, TheStringStudyWithoutDiodesHasNone) {
  TPVModule mod;
  mod.NCelS = 72;
  mod.NCelP = 1;
  mod.NDiode = 3;
  TShadedCellStudy s;
  s.StudyKind = tShdCellStudy::scStringArray;
  s.NModSerie = 2;
  const struct {
    bool UsesDiode;
    TShdSender Sender;
    bool UsesAfter;
    int32_t Diodes, SubMods, CellsPerSubMod;
  } cases[] = {{true, TShdSender::ssOther, true, 3, 6, 24},
               {false, TShdSender::ssStringCounts, false, 0, 2, 144},
               {false, TShdSender::ssArrayStudy, true, 3, 6, 24}};
  for (const auto& c : cases) {
    s.UsesDiode = c.UsesDiode;
    (void)ShdFollowStudy(s, mod, c.Sender);
    EXPECT_EQ(s.UsesDiode, c.UsesAfter) << c.UsesDiode;
    EXPECT_EQ(s.NDiodeReq, c.Diodes) << c.UsesDiode;
    EXPECT_EQ(s.NSubModTot, c.SubMods) << c.UsesDiode;
    EXPECT_EQ(s.NCellSubMod, c.CellsPerSubMod) << c.UsesDiode;
  }
}

class ShadingPage : public ArrayBehaviourTool {
 protected:
  bool OpensOnMismatch() const override { return false; }
};

// A maker chosen on any page lists its modules in the three boxes of the tool's module, and the tool's module
// is one of them; the second array's list keeps its own maker.
TEST_F(ShadingPage, AMakerChosenFiltersTheModulesOfItsList) {
  ASSERT_GT(fTool->ShdManufacturerCBox->count(), 1) << "no maker in the module list";
  const int all = fTool->ShdPVModuleCBox->count(), second = fTool->HETPVModule2CBox->count();
  tarvik_testing::Choose(fTool->ShdManufacturerCBox, 1);
  const QString maker = fTool->ShdManufacturerCBox->currentText();
  for (QComboBox* box : {fTool->ShdPVModuleCBox, fTool->MISPVModuleCBox, fTool->HETPVModule1CBox}) {
    ASSERT_GT(box->count(), 0) << box->objectName().toStdString();
    EXPECT_LT(box->count(), all);
    // The lines drop down in the list's columns: the model shown closed, its maker in the next column.
    const QAbstractItemModel* rows = box->model();
    ASSERT_GT(rows->columnCount(), kVoltOptModelColumn + 1);
    for (int r = 0; r < box->count(); ++r)
      EXPECT_EQ(rows->index(r, kVoltOptModelColumn + 1).data().toString().compare(maker, Qt::CaseInsensitive), 0)
          << box->itemText(r).toStdString();
    EXPECT_GE(box->currentIndex(), 0) << box->objectName().toStdString();
    EXPECT_GT(box->currentData().toInt(), 0) << box->objectName().toStdString();
  }
  for (QComboBox* box : {fTool->MISManufCBox, fTool->HETManuf1CBox}) EXPECT_EQ(box->currentText(), maker);
  EXPECT_EQ(fTool->HETPVModule2CBox->count(), second);
  EXPECT_EQ(fTool->HETManuf2CBox->currentIndex(), 0);
  // The whole list again.
  tarvik_testing::Choose(fTool->ShdManufacturerCBox, 0);
  EXPECT_EQ(fTool->ShdPVModuleCBox->count(), all);
  // A column's title pressed sorts every list by it (the model's column, then the maker's); the modules held stay.
  const int held = fTool->ShdPVModuleCBox->currentData().toInt(), held2 = fTool->HETPVModule2CBox->currentData().toInt();
  for (const int column : {kVoltOptModelColumn, kVoltOptModelColumn + 1}) {
    auto* view = dynamic_cast<TColumnListBox*>(fTool->ShdPVModuleCBox->view());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->OnTitleClick);
    view->OnTitleClick(column + 1);
    for (QComboBox* box : {fTool->ShdPVModuleCBox, fTool->HETPVModule2CBox}) {
      const QAbstractItemModel* rows = box->model();
      for (int r = 1; r < rows->rowCount(); ++r)
        EXPECT_LE(rows->index(r - 1, column).data().toString().compare(rows->index(r, column).data().toString(),
                                                                         Qt::CaseInsensitive),
                  0)
            << column << " " << r;
    }
    EXPECT_EQ(fTool->ShdPVModuleCBox->currentData().toInt(), held);
    EXPECT_EQ(fTool->HETPVModule2CBox->currentData().toInt(), held2);
  }
}

// The string study: the second string's shaded sub-modules once there are two strings; the diode choice is the
// developer's only; the bypass diode study's string length steps with its arrows.
TEST_F(ShadingPage, TheSecondStringsShadedSubModulesShowWithASecondString) {
  ASSERT_TRUE(fTool->Module()->IsValidModel());
  Press(fTool->ShdArrayRadioB);
  ASSERT_TRUE(fTool->ShdNSerieEdit->isVisible());
  EXPECT_FALSE(fTool->ShdWithDiodesRadioB->isVisible());
  EXPECT_FALSE(fTool->ShdWithoutDiodesRadioB->isVisible());
  EXPECT_EQ(fTool->ShadingStudy().NDiodeReq, fTool->Module()->NDiode);
  EXPECT_FALSE(fTool->ShdNSubMod2Edit->isVisible());
  Type(fTool->ShdNSerieEdit, QStringLiteral("2"));
  Type(fTool->ShdNParallEdit, QStringLiteral("2"));
  ASSERT_TRUE(fTool->ShdNSubMod2Edit->isVisible());
  EXPECT_TRUE(fTool->findChild<QWidget*>(QStringLiteral("ShdNSubMod2UpDown"))->isVisible());
  Type(fTool->ShdNSubMod2Edit, QStringLiteral("1"));
  EXPECT_EQ(fTool->ShadingStudy().NSubMod2Shaded, 1);
  // Both strings' shaded cells are counted.
  const TShadedCellStudy& s = fTool->ShadingStudy();
  EXPECT_EQ(fTool->ShadingFigures().ShadedCells, s.NCellShaded * (s.NSubMod1Shaded + 1));
  // No more than the string's sub-modules.
  Type(fTool->ShdNSubMod2Edit, QStringLiteral("99"));
  EXPECT_EQ(fTool->ShadingStudy().NSubMod2Shaded, s.NSubModTot);
  Type(fTool->ShdNParallEdit, QStringLiteral("1"));
  EXPECT_FALSE(fTool->ShdNSubMod2Edit->isVisible());
  Press(fTool->ShdLoss_SubModRadioB);
  ASSERT_TRUE(fTool->ShdLoss_NModSerieEdit->isVisible());
  EXPECT_EQ(fTool->ShdLoss_NModSerieEdit->text(), QStringLiteral("1"));
  Press(fTool->findChild<QWidget*>(QStringLiteral("ShdLoss_NModSerieUpDown"))->findChildren<QToolButton*>().front());
  EXPECT_EQ(fTool->ShdLoss_NModSerieEdit->text(), QStringLiteral("2"));
}

TEST_F(ShadingPage, ShowGraphOpensTheSideWindowWhichFollowsTheCountsUntilThePageChanges) {
  ASSERT_TRUE(fTool->Module()->IsValidModel());
  EXPECT_FALSE(fTool->HistoBtn->isVisible());
  EXPECT_FALSE(fTool->IVCurveBtn->isEnabled());
  Press(fTool->ShdNbDiodeCheckB);
  EXPECT_EQ(fTool->ShadingStudy().NDiodeReq, ShdDefaultDiodes(fTool->Module()->NCelS));
  Press(fTool->GraphBtn);
  TSidePlotForm* side = fTool->SidePlot();
  ASSERT_NE(side, nullptr);
  EXPECT_FALSE(side->isModal());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(side));
  QTRY_VERIFY(fTool->ShadingPlot().Paints > 0);
  EXPECT_EQ(side->windowTitle().toStdString(), T("IVCharactWithPartialShadings"));
  // The scale buttons: both upper ends and the voltage's lower end.
  const auto scaleButtons = [](TSidePlotForm* aSide) {
    std::string shown;
    for (const auto& [b, name] : {std::pair{aSide->ScaleXUpDown, "X"}, std::pair{aSide->ScaleYUpDown, "Y"},
                                  std::pair{aSide->ScaleXLUpDown, "XL"}, std::pair{aSide->ScaleYLUpDown, "YL"}})
      if (b->isVisibleTo(aSide)) shown += std::string(name) + " ";
    return shown;
  };
  EXPECT_EQ(scaleButtons(side), "X Y XL ");
  // The dialog stays in use: two shaded cells repaint the plot with them.
  const int paints = fTool->ShadingPlot().Paints;
  Type(fTool->ShdOneModNShdCellsEdit, QStringLiteral("2"));
  EXPECT_EQ(fTool->ShadingStudy().NCellShaded, 2);
  QTRY_VERIFY(fTool->ShadingPlot().Paints > paints);
  EXPECT_NE(fTool->ShadingPlot().Content.TitleLines.front().find("2"), std::string::npos);
  // The dialog's I/V button switches the side window's curves to P/V; its menu then offers the I/V curves.
  ASSERT_TRUE(fTool->IVCurveBtn->isEnabled());
  Press(fTool->IVCurveBtn);
  EXPECT_TRUE(fTool->ShadingStudy().PVMode);
  EXPECT_FALSE(side->IVPlot);
  EXPECT_EQ(side->PlotIVModeAction->text(), UiText("IVCurves"));
  // The string study: a shorter string lowers its shaded sub-modules.
  Press(fTool->ShdArrayRadioB);
  EXPECT_TRUE(fTool->ShdNSerieEdit->isVisible());
  Type(fTool->ShdNSerieEdit, QStringLiteral("3"));
  const int tot = fTool->ShadingStudy().NSubModTot;
  EXPECT_EQ(tot, 3 * std::max(fTool->Module()->NDiode, 1));
  Type(fTool->ShdNSubModEdit, QString::number(tot));
  EXPECT_EQ(fTool->ShadingStudy().NSubMod1Shaded, tot);
  Type(fTool->ShdNSerieEdit, QStringLiteral("1"));
  EXPECT_EQ(fTool->ShadingStudy().NSubMod1Shaded, fTool->ShadingStudy().NSubModTot);
  EXPECT_LT(fTool->ShadingStudy().NSubModTot, tot);
  // Another page: the side window goes.
  ClickTab(2);
  EXPECT_EQ(fTool->SidePlot(), nullptr);
  EXPECT_TRUE(fTool->HistoBtn->isVisible());
  // The heterogeneous window then says its own study, not the last shading graph's.
  const std::string heteroTitle = T("IVCharactPVArrayParallel", toCapital);
  ASSERT_NE(heteroTitle, ShdSidePlotTitle(fTool->ShadingStudy()));
  ClickTab(1);
  ASSERT_GT(fTool->HETSiteCBox->count(), 0) << "no site in the list";
  tarvik_testing::Choose(fTool->HETSiteCBox, 0);
  Press(fTool->GraphBtn);
  ASSERT_NE(fTool->SidePlot(), nullptr);
  EXPECT_EQ(fTool->SidePlot()->windowTitle().toStdString(), heteroTitle);
  QTRY_VERIFY(fTool->SidePlot()->ScaleYUpDown->isVisibleTo(fTool->SidePlot()));
  EXPECT_EQ(scaleButtons(fTool->SidePlot()), "X Y ");
  Type(fTool->HETTilt2Edit, QStringLiteral("30"));
  EXPECT_EQ(fTool->SidePlot()->windowTitle().toStdString(), heteroTitle);
}

TEST_F(ShadingPage, ASideWindowTheUserClosedGivesWayToANewOne) {
  Press(fTool->GraphBtn);
  TSidePlotForm* side = fTool->SidePlot();
  ASSERT_NE(side, nullptr);
  Press(side->CloseBtn);
  // The next change frees it; "Show graph" opens a new one.
  Type(fTool->ShdIrradianceEdit, QStringLiteral("800"));
  EXPECT_EQ(fTool->SidePlot(), nullptr);
  EXPECT_FALSE(fTool->IVCurveBtn->isEnabled());
  Press(fTool->GraphBtn);
  ASSERT_NE(fTool->SidePlot(), nullptr);
  EXPECT_TRUE(fTool->SidePlot()->isVisible());
  EXPECT_DOUBLE_EQ(fTool->ShadingStudy().GlobInc, 800);
  // The study's conditions are its own: the mismatch page keeps the mismatch model's irradiance and temperature.
  EXPECT_DOUBLE_EQ(fTool->Mismatch().GlobInc, 1000);
  EXPECT_DOUBLE_EQ(fTool->ShadingStudy().TempPann, 45);
  EXPECT_NE(fTool->Mismatch().TempPann, 45);
}

// The cells-effect study draws no caption of its own: its window says the arrays study, not the module's caption
// given at opening.
TEST_F(ShadingPage, TheCellsEffectGraphIsCaptionedAsTheArraysStudy) {
  Press(fTool->ShdNbCellsEffectRadioB);
  Press(fTool->GraphBtn);
  ASSERT_NE(fTool->SidePlot(), nullptr);
  ASSERT_NE(T("ShadedPVArraysStudy"), T("ShadedPVModuleStudy"));
  EXPECT_EQ(fTool->SidePlot()->windowTitle().toStdString(), T("ShadedPVArraysStudy"));
}

TEST_F(ShadingPage, TheBypassDiodeStudyShowsTheStringLossInTheSideWindow) {
  Press(fTool->ShdLoss_SubModRadioB);
  ASSERT_TRUE(fTool->ShdDiffuseFracEdit->isVisible());
  Type(fTool->ShdDiffuseFracEdit, QStringLiteral("25"));
  Press(fTool->GraphBtn);
  TSidePlotForm* side = fTool->SidePlot();
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->Plot(), &fTool->SubModLossPlot());
  QTRY_VERIFY(fTool->SubModLossPlot().Paints > 0);
  // Drawn at the page's conditions: a quarter of the light on the shaded cells.
  EXPECT_DOUBLE_EQ(fTool->SubModLossPlot().Study.DiffFraction, 25);
  EXPECT_FALSE(side->PlotIVModeBtn->isVisible());
  // Back to one module: the same window shows the module's curves.
  Press(fTool->ShdOneModuleRadioB);
  Press(fTool->GraphBtn);
  EXPECT_EQ(fTool->SidePlot(), side);
  EXPECT_EQ(side->Plot(), &fTool->ShadingPlot());
}

TEST_F(ShadingPage, OpenShowsTheToolsModuleInTheModuleDialog) {
  const double pNom = fTool->Module()->PNom;
  bool shown = false;
  QTimer::singleShot(0, [&] {
    QTRY_VERIFY(dynamic_cast<TPVModuleForm*>(QApplication::activeModalWidget()) != nullptr);
    auto* m = dynamic_cast<TPVModuleForm*>(QApplication::activeModalWidget());
    QTRY_VERIFY(m->FormReady());
    shown = true;
    m->reject();
  });
  Press(fTool->ShdOpenModuleButton);
  EXPECT_TRUE(shown);
  // Cancelled: the tool's module is as it was, and the tool still draws with it.
  EXPECT_EQ(fTool->Module()->PNom, pNom);
  EXPECT_TRUE(fTool->GraphBtn->isEnabled());
  // The heterogeneous arrays' first array takes the module as the dialog leaves it, as the other pages do.
  const TPVModule* first = fTool->HeteroPlot().Study.Arrays[0].Module;
  ASSERT_NE(first, nullptr);
  const_cast<TPVModule*>(fTool->Module())->PNom = pNom + 25;
  QTimer::singleShot(0, [] {
    QTRY_VERIFY(dynamic_cast<TPVModuleForm*>(QApplication::activeModalWidget()) != nullptr);
    QApplication::activeModalWidget()->close();
  });
  Press(fTool->ShdOpenModuleButton);
  EXPECT_DOUBLE_EQ(fTool->HeteroPlot().Study.Arrays[0].Module->PNom, pNom + 25);
}

// The cells' reverse characteristic parameters start at the module's own value with their default box ticked; a
// typed one is the user's (the box unticks), one beyond 10 mA/V² is refused, and the box brings the
// module's value back.
TEST_F(ShadingPage, TheCellsReverseParametersDefaultToTheModulesAndTakeATypedOne) {
  Press(fTool->ShdCellReverseRadioB);
  ASSERT_TRUE(fTool->ShdCellARevMeanEdit->isVisible());
  const double aRev = fTool->Module()->ARev;
  EXPECT_DOUBLE_EQ(fTool->ARevMoy, aRev);
  EXPECT_DOUBLE_EQ(fTool->ARevGood, aRev);
  EXPECT_TRUE(fTool->ShdCellARevMeanCheckB->isChecked());
  Type(fTool->ShdCellARevMeanEdit, QStringLiteral("5.5"));
  EXPECT_DOUBLE_EQ(fTool->ARevMoy, 5.5);
  EXPECT_FALSE(fTool->ShdCellARevMeanCheckB->isChecked());
  Type(fTool->ShdCellARevBestEdit, QStringLiteral("12"));
  EXPECT_DOUBLE_EQ(fTool->ARevGood, aRev);
  Type(fTool->ShdCellARevBestEdit, QString::number(aRev, 'f', 1));
  Press(fTool->ShdCellARevMeanCheckB);
  EXPECT_DOUBLE_EQ(fTool->ARevMoy, aRev);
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

// A plot already drawn elsewhere starts afresh in the window: initialised once and its paint counter from 0.
TEST(SidePlot, TheReadyWindowInitialisesItsPlotAndCountsItsPaintsAgain) {
  tarvik_testing::EnsureUiApp();
  struct TCountingPlot : TCurveSetPlot {
    using TCurveSetPlot::TCurveSetPlot;
    int Inits = 0;
    void Initializations() override {
      ++Inits;
      TCurveSetPlot::Initializations();
    }
  };
  TCurveSetContent content;
  TContentChannel line;
  line.Number = 1;
  line.Points = {{0, 0}, {1, 1}};
  content.Channels.push_back(line);
  TCountingPlot plot(content, tPlotMode::pmImage);
  plot.NPaint = 100;
  TSidePlotForm side(nullptr, &plot, 10, 10, 900, 700);
  EXPECT_EQ(plot.Inits, 0);
  side.ExecuteMDI();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&side));
  QTRY_VERIFY(side.FormReady() && side.Paints() > 0);
  EXPECT_EQ(plot.Inits, 1);
  EXPECT_LT(plot.NPaint, 100);
  side.close();
}

TEST(SidePlot, SwitchTrackBarResizeAndClose) {
  tarvik_testing::EnsureUiApp();
  TCurveSetContent content;
  TContentChannel line;
  line.Number = 1;
  line.Points = {{0, 0}, {1, 1}};
  content.Channels.push_back(line);
  TCurveSetPlot plot(content, tPlotMode::pmImage);
  TSidePlotForm side(nullptr, &plot, 10, 10, 900, 700);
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
  // The plot's menu item does the same, captioned by the curves it goes to.
  ASSERT_NE(side.PlotIVModeAction, nullptr);
  EXPECT_EQ(side.PlotIVModeAction->text(), UiText("PVCurves"));
  side.PlotIVModeAction->trigger();
  EXPECT_FALSE(side.IVPlot);
  EXPECT_EQ(side.PlotIVModeAction->text(), UiText("IVCurves"));
  side.PlotIVModeAction->trigger();
  EXPECT_TRUE(side.IVPlot);
  EXPECT_EQ(modes, (std::vector<bool>{false, true, false, true}));
  // A position set by the program tells the owner nothing; the user's key does.
  side.SidePlotTrackBar->setValue(48);
  EXPECT_TRUE(positions.empty());
  side.SidePlotTrackBar->setFocus();
  QTest::keyClick(side.SidePlotTrackBar, Qt::Key_Right);
  EXPECT_EQ(positions, (std::vector<int>{49}));
  // A new size draws the plot again at that size.
  const int before = side.Paints(), width = side.View()->width();
  side.resize(840, 640);
  QTRY_VERIFY(side.Paints() > before);
  EXPECT_LT(side.View()->width(), width);
  // Never smaller than 800 x 600.
  side.resize(640, 480);
  EXPECT_EQ(side.size(), QSize(800, 600));
  EXPECT_FALSE(side.IsClosed);
  Press(side.CloseBtn);
  EXPECT_TRUE(side.IsClosed);
  EXPECT_FALSE(side.isVisible());
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

class HeteroPage : public ArrayBehaviourTool {
 protected:
  bool OpensOnMismatch() const override { return false; }
};

// A country chosen lists its sites only, and the study's site is one of them.
TEST_F(HeteroPage, ACountryChosenListsItsSites) {
  ClickTab(1);
  ASSERT_GT(fTool->HETCountryCBox->count(), 1) << "no country in the site list";
  const int all = fTool->HETSiteCBox->count();
  tarvik_testing::Choose(fTool->HETCountryCBox, 1);
  const QString country = fTool->HETCountryCBox->currentText();
  ASSERT_GT(fTool->HETSiteCBox->count(), 0);
  EXPECT_LE(fTool->HETSiteCBox->count(), all);
  for (int r = 0; r < fTool->HETSiteCBox->count(); ++r)
    EXPECT_TRUE(fTool->HETSiteCBox->itemText(r).endsWith(QStringLiteral(" (") + country + QLatin1Char(')')))
        << fTool->HETSiteCBox->itemText(r).toStdString();
  ASSERT_GE(fTool->HETSiteCBox->currentIndex(), 0);
  EXPECT_NE(fTool->Site(), nullptr);
}

TEST_F(HeteroPage, TheSiteChosenIsRememberedWithItsRegion) {
  ClickTab(1);
  ASSERT_GT(fTool->HETSiteCBox->count(), 1) << "too few sites in the list";
  const int other = fTool->HETSiteCBox->currentIndex() == 0 ? 1 : 0;
  ASSERT_NE(InitVar, nullptr);
  InitVar->LastSite = -1;
  InitVar->LastRegion = rnEurope;
  tarvik_testing::Choose(fTool->HETSiteCBox, other);
  ASSERT_NE(fTool->Site(), nullptr);
  ASSERT_NE(fTool->Site()->Region, rnEurope);
  EXPECT_EQ(InitVar->LastSite, fTool->HETSiteCBox->itemData(other).toInt());
  EXPECT_EQ(InitVar->LastRegion, fTool->Site()->Region);
}

// The second array's module is remembered as the last module chosen, as the first array's is.
TEST_F(HeteroPage, TheSecondModuleChosenIsRememberedAsTheLastModule) {
  ClickTab(1);
  ASSERT_GT(fTool->HETPVModule2CBox->count(), 1) << "too few modules in the list";
  ASSERT_NE(InitVar, nullptr);
  const int other = fTool->HETPVModule2CBox->currentIndex() == 0 ? 1 : 0;
  InitVar->LastPVModule = -1;
  tarvik_testing::Choose(fTool->HETPVModule2CBox, other);
  EXPECT_EQ(InitVar->LastPVModule, fTool->HETPVModule2CBox->itemData(other).toInt());
}

TEST_F(HeteroPage, TwoStringsOfOtherLengthsFollowTheDayOnTheSideWindowsTrackBar) {
  ClickTab(1);
  ASSERT_GT(fTool->HETSiteCBox->count(), 0) << "no site in the list";
  EXPECT_FALSE(fTool->HistoBtn->isVisible());
  tarvik_testing::Choose(fTool->HETSiteCBox, 0);
  ASSERT_NE(fTool->Site(), nullptr);
  // Ten modules beside eight, both facing south at 30°.
  Type(fTool->HETNModSerie1Edit, QStringLiteral("10"));
  Type(fTool->HETNModSerie2Edit, QStringLiteral("8"));
  Type(fTool->HETTilt2Edit, QStringLiteral("30"));
  const THeteroStudy& s = fTool->HeteroPlot().Study;
  EXPECT_EQ(s.Arrays[0].NSerie, 10);
  EXPECT_EQ(s.Arrays[1].NSerie, 8);
  // Out of its range the entry is refused, the value kept.
  {
    tarvik_testing::TMessageHook hook;
    Type(fTool->HETNModSerie2Edit, QStringLiteral("80"));
  }
  EXPECT_EQ(s.Arrays[1].NSerie, 8);
  Type(fTool->HETNModSerie2Edit, QStringLiteral("8"));
  // The day within the program's dates.
  EXPECT_EQ(fTool->HETDatePicker->minimumDate(), QDate(1980, 1, 1));
  EXPECT_EQ(fTool->HETDatePicker->maximumDate(), QDate(2059, 12, 31));
  fTool->HETDatePicker->setDate(QDate(2026, 6, 21));
  EXPECT_EQ(fTool->HeteroPlot().Study.Date.Day, 21);
  EXPECT_EQ(fTool->HeteroPlot().Study.Date.Month, 6);
  Press(fTool->GraphBtn);
  TSidePlotForm* side = fTool->SidePlot();
  ASSERT_NE(side, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(side));
  QTRY_VERIFY(fTool->HeteroPlot().Paints > 0);
  // The window says its study.
  EXPECT_EQ(side->windowTitle().toStdString(), T("IVCharactPVArrayParallel", toCapital));
  ASSERT_TRUE(side->SidePlotTrackBar->isVisible());
  EXPECT_EQ(side->SidePlotTrackBar->value(), 48);
  EXPECT_TRUE(side->SidePlot1Label->text().endsWith(QStringLiteral("12:00")));
  const THeteroResult& noon = fTool->HeteroPlot().Last;
  ASSERT_TRUE(noon.Ok);
  // The eight modules set the voltage: the ten give less than their own, so there is a real loss, and the
  // resultant's title says it.
  EXPECT_GT(noon.LossPc, 1);
  const TContentChannel* res = fTool->HeteroPlot().Content.Channel(3);
  ASSERT_NE(res, nullptr);
  EXPECT_NE(res->Title.find(ReStr(noon.LossPc, 0, 1) + " %"), std::string::npos) << res->Title;
  const double pNoon = noon.PBest;
  // Three hours earlier by the track bar: less light, less power; the hour label follows.
  const int paints = fTool->HeteroPlot().Paints;
  side->SidePlotTrackBar->setFocus();
  for (int k = 0; k < 12; ++k) QTest::keyClick(side->SidePlotTrackBar, Qt::Key_Left);
  QTRY_VERIFY(fTool->HeteroPlot().Paints > paints);
  EXPECT_EQ(fTool->HeteroPlot().Study.Date.Hour, 9);
  EXPECT_TRUE(side->SidePlot1Label->text().endsWith(QStringLiteral("09:00")));
  EXPECT_LT(fTool->HeteroPlot().Last.PBest, 0.95 * pNoon);
  // Before sunrise the track bar cannot go.
  QTest::keyClick(side->SidePlotTrackBar, Qt::Key_Home);
  EXPECT_GT(side->SidePlotTrackBar->value() / 4.0, 4.0);
  // P/V curves through the dialog's button, then another page closes the side window.
  Press(fTool->IVCurveBtn);
  EXPECT_TRUE(fTool->HeteroPlot().Study.PVMode);
  QTRY_VERIFY(fTool->HeteroPlot().Content.AxisY.Title.find(T("Power", toCapital)) != std::string::npos);
  ClickTab(0);
  EXPECT_EQ(fTool->SidePlot(), nullptr);
}

// Taken from an array, the study has the module of the selected sub-array and the array's mean design: 12 x 2 and
// 15 x 40 modules of 400 W give 14.9 modules in series and 38.5 strings, the strings held to 20 (12 x 2 and 15 x 4:
// 14.1 and 3.4).
TEST(ArrayBehaviourRules, TheStudyTakesTheArraysMeanDesign) {
  struct Case {
    int32_t nStr2;
    int32_t serie, parall;
  };
  for (const Case& c : {Case{4, 14, 3}, Case{40, 15, 20}}) {
    TMainArray a;
    for (int i = 1; i <= 2; ++i) {
      auto fresh = std::make_unique<TSubArray>(&a);
      TSubArray* sa = fresh.get();
      sa->PVModule = std::make_unique<TPVModule>();
      sa->PVModule->PNom = 400;
      sa->PVModule->SetParentObj(sa);
      sa->NModSerie = i == 1 ? 12 : 15;
      sa->NStringCh = i == 1 ? 2 : c.nStr2;
      a.AddSubArray(std::move(fresh));
    }
    a.SelectSubArray(1);
    TMismatch m;
    ASSERT_TRUE(MisTakeArray(m, a));
    EXPECT_EQ(m.NSerieM, c.serie) << c.nStr2;
    EXPECT_EQ(m.NParallM, c.parall) << c.nStr2;
    ASSERT_NE(m.PVModuleObj(), nullptr);
    EXPECT_DOUBLE_EQ(m.PVModuleObj()->PNom, 400);
  }
}

}  // namespace
}  // namespace tarvik::ui
