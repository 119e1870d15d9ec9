// The DC converter dialog as a user works it, on the demo variant's sub-array given an optimizer: the modules at a
// dual-string optimizer's input kept in the sub-array as A + 50 B, the counts brought to their limits, Cancel,
// Escape and the close box giving back the sub-array's counts and the optimizer, the output study's operating
// powers, the ratio labels of an unset reference, the string page following the sub-array's check.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "components/converters/converter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "plot/content/curve_set_plot.h"
#include "plot/engine/plot_axis.h"
#include "plot/optimizer/optimizer_output_plot.h"
#include "plot/optimizer/optimizer_plots.h"
#include "util/math/profile.h"
#include "project/array/sub_array.h"
#include "project/array_checks/optimizer_checks.h"
#include "project/economics/price_list.h"
#include "ui/components/dcconverter/dc_converter_demo.h"
#include "ui/components/common/component_commercial_block.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/components/common/effic_profile_widget.h"
#include "ui/components/common/model_image.h"
#include "ui/framework/plot_form.h"
#include "ui/components/dcconverter/dc_converter_form.h"
#include "component_form_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Choose;
using tarvik_testing::Press;
using tarvik_testing::RetypeEdit;
using tarvik_testing::Type;

class DCConverterFormTest : public tarvik_testing::ComponentFormFixture {
 protected:
  void Load(tOptimizerType aKind) {
    std::string error;
    ASSERT_TRUE(LoadDCConverterDemo((fDemo / "Projects").string(), aKind, Demo, error)) << error;
  }
  void Open(TDCConverterForm& bDlg, int aTab) {
    ComponentFormFixture::Open(bDlg, aTab, *Demo.SubArray->Optimizer, Demo.SubArray->PVModule.get(), Demo.SubArray);
  }
  // The pane's plot drawn as the screen would draw it (its scale buttons then placed).
  static void Draw(TComponentPlotPane* aPane) {
    ASSERT_NE(aPane, nullptr);
    ASSERT_NE(aPane->Plot(), nullptr);
    (void)aPane->View()->grab();
  }
  // A track bar moved by the keyboard to aValue, then its handle grabbed and let go with the mouse (the release
  // reads it back at once, without waiting for the change timer).
  static void Slide(QSlider* aSlider, int aValue) {
    ASSERT_NE(aSlider, nullptr);
    aSlider->setFocus();
    while (aSlider->value() < aValue) QTest::keyClick(aSlider, Qt::Key_Right);
    while (aSlider->value() > aValue) QTest::keyClick(aSlider, Qt::Key_Left);
    QStyleOptionSlider opt;
    opt.initFrom(aSlider);
    opt.orientation = aSlider->orientation();
    opt.minimum = aSlider->minimum();
    opt.maximum = aSlider->maximum();
    opt.sliderPosition = opt.sliderValue = aSlider->value();
    const QPoint handle =
        aSlider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, aSlider).center();
    QTest::mousePress(aSlider, Qt::LeftButton, {}, handle);
    QTest::mouseRelease(aSlider, Qt::LeftButton, {}, handle);
    ASSERT_EQ(aSlider->value(), aValue);
  }

  TDCConverterDemo Demo;
};

TEST_F(DCConverterFormTest, DualStringCountsAreKeptAsAPlusFiftyB) {
  ASSERT_NO_FATAL_FAILURE(Load(opAmptStr));
  Demo.SubArray->OptIN_NModSerie = 12 + 50 * 10;
  TDCConverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, 2));
  ASSERT_EQ(dlg.PageControl()->currentWidget()->objectName(), QStringLiteral("InputModulesTab"));
  QLineEdit* series = Find<QLineEdit>(dlg, "NbModSeriesEdit");
  EXPECT_EQ(series->text(), QStringLiteral("12"));
  EXPECT_EQ(Demo.SubArray->OptIN_NModSerie, 512);
  // The module's current is told as the limit the input stands.
  EXPECT_EQ(Find<QLabel>(dlg, "ModuleIscLabel")->text(), UiText("MaximumCurrent") + QStringLiteral(" (Isc limit)"));
  // Converter B shows its 10; 11 there is 12 + 550.
  Choose(Find<QComboBox>(dlg, "NoStringConvComboB"), 1);
  EXPECT_EQ(series->text(), QStringLiteral("10"));
  Type(series, QStringLiteral("11"));
  EXPECT_EQ(Demo.SubArray->OptIN_NModSerie, 562);
  // Back on A: its 12, the sub-array unchanged.
  Choose(Find<QComboBox>(dlg, "NoStringConvComboB"), 0);
  EXPECT_EQ(series->text(), QStringLiteral("12"));
  EXPECT_EQ(Demo.SubArray->OptIN_NModSerie, 562);
  dlg.accept();
  EXPECT_EQ(dlg.result(), mrOk);
  EXPECT_EQ(Demo.SubArray->OptIN_NModSerie, 562);
}

TEST_F(DCConverterFormTest, CountsOutsideTheirLimitsTakeTheNearestWithoutAMessage) {
  ASSERT_NO_FATAL_FAILURE(Load(opAmpt));
  TDCConverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, 2));
  const struct {
    const char* Edit;
    const char* Typed;
    int32_t TSubArray::* Field;
    int32_t Expected;
  } cases[] = {{"NbModSeriesEdit", "0", &TSubArray::OptIN_NModSerie, 1},
               {"NbModSeriesEdit", "41", &TSubArray::OptIN_NModSerie, 40},
               {"NbModSeriesEdit", "3", &TSubArray::OptIN_NModSerie, 3},
               {"NbModParallEdit", "11", &TSubArray::OptIN_NModParall, 10},
               {"NbModParallEdit", "0", &TSubArray::OptIN_NModParall, 1},
               {"NbModParallEdit", "2", &TSubArray::OptIN_NModParall, 2}};
  for (const auto& c : cases) {
    Type(Find<QLineEdit>(dlg, c.Edit), QLatin1String(c.Typed));
    EXPECT_EQ(Demo.SubArray->*c.Field, c.Expected) << c.Edit << " " << c.Typed;
  }
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('\n').toStdString();
  dlg.reject();
}

TEST_F(DCConverterFormTest, CancelEscapeAndTheCloseBoxGiveBackTheSubArrayCountsAndTheOptimizer) {
  for (int how = 0; how < 3; ++how) {
    ASSERT_NO_FATAL_FAILURE(Load(opAmptStr));
    Demo.SubArray->OptIN_NModSerie = 12 + 50 * 10;
    Demo.SubArray->OptIN_NModParall = 1;
    TOptimizer& opt = *Demo.SubArray->Optimizer;
    const std::string lineAtOpening = opt.SetToString();
    TDCConverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, 2));
    const int modeAtOpening = static_cast<int>(opt.Converter->ModeAff);
    Type(Find<QLineEdit>(dlg, "NbModSeriesEdit"), QStringLiteral("7"));
    Type(Find<QLineEdit>(dlg, "NbModParallEdit"), QStringLiteral("3"));
    ASSERT_EQ(Demo.SubArray->OptIN_NModSerie, 507) << how;
    ASSERT_EQ(Demo.SubArray->OptIN_NModParall, 3) << how;
    // The efficiency page writes the profile in use, its threshold point and the display unit as it is looked at.
    dlg.SetActivePage("EfficiencyTab");
    ASSERT_EQ(opt.Converter->UnitAff, uiW) << how;
    if (how == 0) QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
    if (how == 1) QTest::keyClick(&dlg, Qt::Key_Escape);
    if (how == 2) dlg.close();
    EXPECT_EQ(dlg.result(), mrCancel) << how;
    EXPECT_EQ(Demo.SubArray->OptIN_NModSerie, 512) << how;
    EXPECT_EQ(Demo.SubArray->OptIN_NModParall, 1) << how;
    EXPECT_EQ(static_cast<int>(opt.Converter->ModeAff), modeAtOpening) << how;
    EXPECT_EQ(opt.SetToString(), lineAtOpening) << how;
    // Still the sub-array's own optimizer.
    EXPECT_EQ(opt.GetParentObj(), Demo.SubArray) << how;
    EXPECT_EQ(opt.PVModule(), Demo.SubArray->PVModule.get()) << how;
  }
}

TEST_F(DCConverterFormTest, OperatingPowersStartFromTheModuleAndKeepTheMaximOrder) {
  ASSERT_NO_FATAL_FAILURE(Load(opMaxim));
  Demo.SubArray->PVModule->PNom = 300;
  TDCConverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, 1));
  dlg.SetActivePage("OutputPlotTab");
  const char* const edits[4] = {"MainModulePEdit", "SecModulePEdit", "ThrdModulePEdit", "FourModulePEdit"};
  const double opening[4] = {300, 280, 260, 240};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dlg.OutputStudy.POper[static_cast<size_t>(i)], opening[i]) << i;
  // One module: its sub-modules, each shown as a third of the power (300 W -> 100).
  EXPECT_EQ(Find<QLineEdit>(dlg, edits[0])->text(), QStringLiteral("100"));
  // Four modules in series (the 60 V output offers four): 250, 280, 300, 200 typed give 250, 250, 250, 200.
  QTest::mouseClick(Find<QRadioButton>(dlg, "CurrFourOptRadioB"), Qt::LeftButton);
  ASSERT_EQ(dlg.OutputStudy.PlotNModule, 4);
  const char* const typed[4] = {"250", "280", "300", "200"};
  for (int i = 0; i < 4; ++i) Type(Find<QLineEdit>(dlg, edits[i]), QLatin1String(typed[i]));
  const double expected[4] = {250, 250, 250, 200};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dlg.OutputStudy.POper[static_cast<size_t>(i)], expected[i]) << i;
  // Above the module's power or below 20 W: the nearest limit.
  Type(Find<QLineEdit>(dlg, edits[0]), QStringLiteral("900"));
  EXPECT_EQ(dlg.OutputStudy.POper[0], 300);
  Type(Find<QLineEdit>(dlg, edits[3]), QStringLiteral("5"));
  EXPECT_EQ(dlg.OutputStudy.POper[3], 20);
  dlg.reject();
}

TEST_F(DCConverterFormTest, ADualStringStudyTotalsBothConverters) {
  ASSERT_NO_FATAL_FAILURE(Load(opAmptStr));
  Demo.SubArray->OptIN_NModSerie = 12 + 50 * 10;
  Demo.SubArray->PVModule->PNom = 300;
  TDCConverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, 1));
  dlg.SetActivePage("OutputPlotTab");
  // Two in series (the 60 V output offers four, the dual string shows both converters in two rows).
  QTest::mouseClick(Find<QRadioButton>(dlg, "CurrFourOptRadioB"), Qt::LeftButton);
  dlg.SetActivePage("MainParamTab");
  dlg.OutputStudy.PlotNModule = 2;
  dlg.SetActivePage("OutputPlotTab");
  // 12 x 300 + 10 x 280 = 6400 W; the optimizer's full 450 W.
  EXPECT_EQ(Find<QLabel>(dlg, "PtotModulesVLabel")->text(), QStringLiteral("6400 W"));
  EXPECT_EQ(Find<QLabel>(dlg, "OptimizPNomVLabel")->text(), QStringLiteral("450 W"));
  dlg.SetActivePage("MainParamTab");
  dlg.OutputStudy.PlotNModule = 1;
  dlg.SetActivePage("OutputPlotTab");
  EXPECT_EQ(Find<QLabel>(dlg, "OptimizPNomVLabel")->text(), QStringLiteral("225 W"));
  // Four in series keeps the caption the view before it gave.
  const QString oneConverter = Find<QLabel>(dlg, "OptimizPNomLabel")->text();
  dlg.SetActivePage("MainParamTab");
  dlg.OutputStudy.PlotNModule = 4;
  dlg.SetActivePage("OutputPlotTab");
  EXPECT_EQ(Find<QLabel>(dlg, "OptimizPNomLabel")->text(), oneConverter);
  dlg.reject();
}

TEST_F(DCConverterFormTest, RatioLabelsOfAnUnsetReferenceShowNothing) {
  ASSERT_NO_FATAL_FAILURE(Load(opSolarEdge));
  TConverter& c = *Demo.SubArray->Optimizer->Converter;
  Demo.SubArray->Optimizer->SetCalculBit(kOptBitEffic3BuckRatios, true);
  c.VNomEff = {0, 0, 0.8, 0};
  TDCConverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, 1));
  EXPECT_EQ(Find<QLabel>(dlg, "SEBoostRatioV1Label")->text(), QString());
  EXPECT_EQ(Find<QLabel>(dlg, "SEBoostRatioV2Label")->text(), QString());
  dlg.SetActivePage("EfficiencyTab");
  // 0.8 is a buck to 125 %; the third ratio, not set, shows no figure.
  EXPECT_TRUE(Find<QRadioButton>(dlg, "Boost114PCRadioB")->text().endsWith(QStringLiteral("125%")))
      << Find<QRadioButton>(dlg, "Boost114PCRadioB")->text().toStdString();
  EXPECT_FALSE(Find<QRadioButton>(dlg, "Boost143PCRadioB")->text().contains(QStringLiteral("inf")));
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('\n').toStdString();
  dlg.reject();
}

TEST_F(DCConverterFormTest, EachKindShowsItsPanelAndPages) {
  struct Case {
    tOptimizerType Kind;
    const char* Panel;  // none for opNone
    bool Output, Strings;
  };
  const Case cases[] = {{opSolarEdge, "SolarEdgePanel", true, true}, {opTigo, "TigoPanel", true, false},
                        {opHuawei, "TigoPanel", true, false},        {opAmptStr, "AmptPanel", true, false},
                        {opMaxim, "MaximPanel", true, false},        {opNone, nullptr, false, false}};
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Load(c.Kind));
    TDCConverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, 0));
    const int k = static_cast<int>(c.Kind);
    EXPECT_EQ(dlg.PageControl()->currentWidget()->objectName(), QStringLiteral("MainParamTab")) << k;
    for (const char* p : {"SolarEdgePanel", "AmptPanel", "TigoPanel", "MaximPanel"})
      EXPECT_EQ(Find<QWidget>(dlg, p)->isVisibleTo(&dlg), c.Panel != nullptr && QLatin1String(p) == QLatin1String(c.Panel))
          << k << " " << p;
    EXPECT_EQ(dlg.PageShown("OutputPlotTab"), c.Output) << k;
    // The panels whose efficiency follows the boost ratio say so in their efficiency group.
    if (c.Kind == opSolarEdge || c.Kind == opTigo) {
      auto* info = Find<QLabel>(dlg, c.Kind == opSolarEdge ? "SEEfficiencyInfoLabel" : "TigoEfficiencyInfoLabel");
      EXPECT_TRUE(info->isVisibleTo(&dlg)) << k;
      EXPECT_EQ(info->text(), QStringLiteral("efficiency profiles according to the boost ratio of the voltages")) << k;
    }
    if (!c.Strings) {
      EXPECT_FALSE(dlg.PageShown("SolarEdgeOutTab")) << k;
    }
    // The data sheet stands in an input side and an output side, the outputs in the second.
    const struct {
      tOptimizerType Kind;
      const char *Input, *Output, *OutputEdit;
      QString InputTitle;
    } sides[] = {{opSolarEdge, "SEInputSideGroup", "SEOutputSideGroupB", "SEPBoxVOutMaxEdit",
                  UiText("InputSide", toCapital | toColonAfter) + QStringLiteral("MPPT of the module")},
                 {opTigo, "TigoInputGroupB", "TigoOutputGroupB", "TigoMaxOutCurrentEdit", UiText("InputSideOneModule")},
                 {opAmptStr, "AmptInputGroupB", "AmptOutputGroupB", "AmptMaxPowerEdit", UiText("InputSide")},
                 {opMaxim, "MaximInputGroupB", "MaximOutputGroupB", "MaximPOutEdit", UiText("InputSide")}};
    for (const auto& side : sides) {
      if (side.Kind != c.Kind) continue;
      EXPECT_EQ(Find<QGroupBox>(dlg, side.Input)->title(), side.InputTitle) << k;
      EXPECT_FALSE(Find<QGroupBox>(dlg, side.Output)->title().isEmpty()) << k;
      EXPECT_EQ(Find<QLineEdit>(dlg, side.OutputEdit)->parentWidget(), Find<QGroupBox>(dlg, side.Output)) << k;
    }
    dlg.reject();
  }
}

// Each kind panel's "?" opens the topic of the optimizer kind; the input page's its own.
TEST_F(DCConverterFormTest, TheKindsHelpButtonOpensTheTopicOfTheOptimizerKind) {
  const struct {
    tOptimizerType Kind;
    const char* Button;
    int Topic;
  } cases[] = {{opSolarEdge, "SolarEdgeMainHelpBtn", 658}, {opTigo, "TigoMainHelpBtn", 660},
               {opHuawei, "TigoMainHelpBtn", 6601},        {opAmptStr, "AmptMainHelpBtn", 659},
               {opMaxim, "MaximHelpBtn", 661}};
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Load(c.Kind));
    TDCConverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, 0));
    auto* b = dlg.findChild<QToolButton*>(QLatin1String(c.Button));
    ASSERT_NE(b, nullptr) << c.Button;
    ASSERT_TRUE(b->isVisible()) << c.Button;
    QString told;
    dlg.TellHelp = [&told](const QString& aText) { told = aText; };
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(told.contains(QString::number(c.Topic) + QStringLiteral(".html"))) << c.Button << ": " << told.toStdString();
    // The input, output and string pages share the optimizer's sizing topic.
    for (const auto& [tab, button] : {std::pair{"InputModulesTab", "InputHelpBtn"}, std::pair{"OutputPlotTab", "OutputHelpBtn"},
                                      std::pair{"SolarEdgeOutTab", "SESizingHelpBtn"}}) {
      if (!dlg.PageShown(tab)) continue;
      dlg.PageControl()->setCurrentWidget(dlg.findChild<QWidget*>(QLatin1String(tab)));
      told.clear();
      QTest::mouseClick(dlg.findChild<QToolButton*>(QLatin1String(button)), Qt::LeftButton);
      EXPECT_TRUE(told.contains(QStringLiteral("665.html"))) << button << ": " << told.toStdString();
    }
    dlg.TellHelp = {};
    dlg.reject();
  }
}

TEST_F(DCConverterFormTest, ATwoInputTigoShowsItsValuesPerInput) {
  ASSERT_NO_FATAL_FAILURE(Load(opTigo));
  TOptimizer& opt = *Demo.SubArray->Optimizer;
  opt.CnvNInputs = 2;
  // The sample optimizer: 450 W, MPP 8..60 V, 80 V absolute: per input 225 W, 4..30 V, 40 V.
  TDCConverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, 1));
  EXPECT_EQ(Find<QLineEdit>(dlg, "TigoMaxPowerEdit")->text(), QStringLiteral("225"));
  EXPECT_EQ(Find<QLineEdit>(dlg, "TigoMinMPPVoltageEdit")->text(), QStringLiteral("4"));
  EXPECT_EQ(Find<QLineEdit>(dlg, "TigoMaxMPPVoltageEdit")->text(), QStringLiteral("30"));
  EXPECT_EQ(Find<QLineEdit>(dlg, "TigoMaxAbsVoltageEdit")->text(), QStringLiteral("40"));
  EXPECT_TRUE(Find<QLabel>(dlg, "TigoPerModuleLabel")->isVisibleTo(&dlg));
  EXPECT_EQ(Find<QGroupBox>(dlg, "TigoInputGroupB")->title(), UiText("InputSideDualModule"));
  // The device itself keeps its own values.
  EXPECT_DOUBLE_EQ(opt.Converter->PNomConv, 0.45);
  dlg.accept();
  EXPECT_DOUBLE_EQ(opt.Converter->PNomConv, 0.45);
  EXPECT_DOUBLE_EQ(opt.Converter->VMppMin, 8);
}

// Each page's first line says "Description" before the device; the string page's inverter input is a fixed
// voltage, and the Tigo's output voltage is captioned before its limit.
TEST_F(DCConverterFormTest, ThePagesCaptionTheirDescriptionAndTheOutputVoltages) {
  struct Case {
    tOptimizerType Kind;
    const char* Label;
    const char* Text;
  };
  const Case cases[] = {
      {opSolarEdge, "IMDescriptionLabel", "Description"},  {opSolarEdge, "IVDescriptionLabel", "Description"},
      {opSolarEdge, "SEDescriptionLabel", "Description"},  {opSolarEdge, "EffDescriptionLabel", "Description"},
      {opSolarEdge, "SizeDescriptionLabel", "Description"}, {opSolarEdge, "CommDescriptionLabel", "Description"},
      {opSolarEdge, "SEFixedVoltageLabel", "Fixed voltage"}, {opTigo, "TigoMaxOutVoltageLabel", "Maximum output voltage"},
      {opAmptStr, "AmptInfo2Label", "These parameters are fixed by the manufacturer."},
      {opTigo, "TigoInfo2Label", "These parameters are fixed by the manufacturer."},
      {opSolarEdge, "RemarksLabel", "Remarks"},
      {opSolarEdge, "YearDebLabel", "available on the market from"},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Load(c.Kind));
    TDCConverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, 1));
    auto* label = Find<QLabel>(dlg, c.Label);
    ASSERT_NE(label, nullptr) << c.Label;
    EXPECT_EQ(label->text(), QLatin1String(c.Text)) << c.Label;
    // The value beside the caption names the device.
    if (QString(QLatin1String(c.Label)).endsWith(QStringLiteral("DescriptionLabel"))) {
      const QString value = QString(QLatin1String(c.Label)).replace(QStringLiteral("Label"), QStringLiteral("VLabel"));
      EXPECT_FALSE(Find<QLabel>(dlg, value.toLatin1().constData())->text().isEmpty()) << c.Label;
    }
    dlg.reject();
  }
}

TEST_F(DCConverterFormTest, TheDevicesRemarksAndKindTextsAreShown) {
  ASSERT_NO_FATAL_FAILURE(Load(opAmptStr));
  Demo.SubArray->Optimizer->Commercial->Remarks = {"first remark", "second remark"};
  {
    TDCConverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, 0));
    EXPECT_EQ(Find<QGroupBox>(dlg, "AmptOutputGroupB")->title(), QStringLiteral("Output side of the dual optimizer"));
    EXPECT_EQ(Find<QGroupBox>(dlg, "TechnologyGroupB")->title(), UiText("TechnologySpecificities"));
    auto* remarks = Find<QPlainTextEdit>(dlg, "RemarksRichEdit");
    EXPECT_EQ(remarks->toPlainText(), QStringLiteral("first remark\nsecond remark"));
    EXPECT_TRUE(remarks->isReadOnly());
    ASSERT_TRUE(dlg.PageShown("InputModulesTab"));
    dlg.PageControl()->setCurrentIndex(1);
    EXPECT_EQ(Find<QLabel>(dlg, "NbInputsAvLabel")->text(), QStringLiteral("dual optimizer (two converters)"));
    dlg.reject();
  }
  // A Maxim device names the cells of its sub-module, from the dialog's module, on every page.
  ASSERT_NO_FATAL_FAILURE(Load(opMaxim));
  TDCConverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, 0));
  const TPVModule& m = *Demo.SubArray->PVModule;
  ASSERT_GT(m.NDiode, 0);
  EXPECT_EQ(Find<QLabel>(dlg, "MaximInfo3Label")->text(),
            QStringLiteral("This device controls one sub-module of %1 cells").arg(m.NCelS / m.NDiode));
  dlg.reject();
}

TEST_F(DCConverterFormTest, TheEfficiencyPageFollowsTheModeAndTheChosenProfile) {
  ASSERT_NO_FATAL_FAILURE(Load(opSolarEdge));
  TConverter& c = *Demo.SubArray->Optimizer->Converter;
  TDCConverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, 1));
  dlg.SetActivePage("EfficiencyTab");
  TEfficProfileWidget* w = dlg.EfficiencyWidget();
  ASSERT_NE(w, nullptr);
  // Display only: the rows cannot be typed in, and no point can be inserted or deleted.
  EXPECT_FALSE(w->XEdit(1)->isEnabled());
  EXPECT_FALSE(w->InsertButton()->isVisibleTo(&dlg));
  EXPECT_FALSE(w->DeleteButton()->isVisibleTo(&dlg));
  EXPECT_EQ(Find<QWidget>(dlg, "ProfilImage"), w->Image());
  // The columns are headed by the quantities' names alone, no unit.
  Press(w->ModeRadio(caPOutf_PIn));
  ASSERT_EQ(c.ModeAff, caPOutf_PIn);
  EXPECT_EQ(w->TitXLabel()->text(), UiText("PIn"));
  EXPECT_EQ(w->TitYLabel()->text(), UiText("POut"));
  EXPECT_EQ(w->Editor().Plot().TitYL, "POut");
  // Efficiency against output power: the first column holds the output powers (row 2: its output, in W).
  Press(w->ModeRadio(caEfficf_POut));
  ASSERT_EQ(c.ModeAff, caEfficf_POut);
  EXPECT_EQ(w->TitXLabel()->text(), UiText("POut"));
  EXPECT_EQ(w->TitYLabel()->text(), UiText("Efficiency", toCapital));
  EXPECT_EQ(w->Editor().Plot().TitYL, T("Effic_Short", toCapital));
  const TProfilePoint& p2 = c.ProfilPIO->P(2);
  EXPECT_NEAR(w->XEdit(2)->text().toDouble(), p2.Y, 0.5) << w->XEdit(2)->text().toStdString();
  // Efficiency against input power: row 2 shows 100 x output / input, the powers in whole watts.
  Press(w->ModeRadio(caEfficf_PIn));
  EXPECT_NEAR(w->YEdit(2)->text().toDouble(), 100 * p2.Y / p2.X, 0.01);
  EXPECT_EQ(w->XEdit(2)->text(), QString::number(std::lround(p2.X))) << p2.X;
  EXPECT_EQ(w->TitXLabel()->text(), UiText("PIn"));
  EXPECT_EQ(w->TitYLabel()->text(), UiText("Efficiency", toCapital));
  EXPECT_EQ(Find<QGroupBox>(dlg, "ModeAffGroupB")->title(), UiText("DisplayMode"));
  // As many rows as the profile has points.
  const int n = c.ProfilPIO->NPtsEff;
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(w->XEdit(i)->isVisibleTo(&dlg), i <= n) << i;
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('\n').toStdString();
  dlg.reject();
}

// The two efficiencies shown are those of the chosen ratio's profile, not a blend of the three; the outputs keep 2
// decimals in every display mode, even on a device large enough that its powers show none.
TEST_F(DCConverterFormTest, TheChosenProfilesEfficienciesAreShownAndTheOutputsKeepTwoDecimals) {
  ASSERT_NO_FATAL_FAILURE(Load(opSolarEdge));
  TOptimizer& opt = *Demo.SubArray->Optimizer;
  TConverter& c = *opt.Converter;
  opt.SetCalculBit(kOptBitProfilAuto, false);
  opt.SetCalculBit(kOptBitEffic3Voltages, false);
  opt.SetCalculBit(kOptBitEffic3BuckRatios, true);
  ASSERT_FALSE(c.UsesProfilAuto());
  // Three buck ratios, each profile a little less efficient than the one before.
  c.VNomEff[1] = 1;
  c.VNomEff[2] = 0.8;
  c.VNomEff[3] = 0.6;
  for (size_t k = 1; k <= 3; ++k) {
    c.ProfilPIOV[k] = std::make_unique<TProfile>();
    c.ProfilPIOV[k]->CopyInst(c.ProfilPIO);
    for (int i = 2; i <= c.ProfilPIOV[k]->NPtsEff; ++i) c.ProfilPIOV[k]->P(i).Y *= 1 - 0.02 * static_cast<double>(k);
  }
  ASSERT_GT(std::abs(c.GetEurEfficiency(0) - c.GetEurEfficiency(3)), 0.01);
  {
    TDCConverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, 1));
    dlg.SetActivePage("EfficiencyTab");
    Press(Find<QRadioButton>(dlg, "Boost143PCRadioB"));
    ASSERT_EQ(c.NoVEff, 3);
    EXPECT_NEAR(c.EfficMax, c.GetMaxEfficiency(3), 1e-9);
    EXPECT_NEAR(c.EfficEuro, c.GetEurEfficiency(3), 1e-9);
    EXPECT_NEAR(Find<QLineEdit>(dlg, "EuroEfficEdit")->text().toDouble(), c.GetEurEfficiency(3), 0.005);
    dlg.reject();
  }
  // A 450 kW device: its powers in whole watts, its outputs with 2 decimals all the same.
  c.PNomConv = 450;
  TDCConverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, 1));
  dlg.SetActivePage("EfficiencyTab");
  TEfficProfileWidget* w = dlg.EfficiencyWidget();
  ASSERT_NE(w, nullptr);
  const auto decimals = [](const QString& aText) {
    const int at = std::max(aText.lastIndexOf(QLatin1Char('.')), aText.lastIndexOf(QLatin1Char(',')));
    return at < 0 ? 0 : static_cast<int>(aText.size()) - at - 1;
  };
  for (const tConvertAffMode mode : {caPOutf_PIn, caEfficf_PIn}) {
    Press(w->ModeRadio(mode));
    ASSERT_EQ(c.ModeAff, mode);
    EXPECT_EQ(decimals(w->XEdit(2)->text()), 0) << mode << " " << w->XEdit(2)->text().toStdString();
    EXPECT_EQ(decimals(w->YEdit(2)->text()), 2) << mode << " " << w->YEdit(2)->text().toStdString();
  }
  dlg.reject();
}

// An automatic profile whose device fails its check is kept as it stands, however bad, and the reason is said on
// the page: nothing rebuilds it until the definition is mended.
TEST_F(DCConverterFormTest, AFailingDefinitionKeepsItsAutomaticProfile) {
  ASSERT_NO_FATAL_FAILURE(Load(opSolarEdge));
  TOptimizer& opt = *Demo.SubArray->Optimizer;
  TConverter& c = *opt.Converter;
  opt.SetCalculBit(kOptBitProfilAuto, true);
  opt.SetCalculBit(kOptBitEffic3Voltages, false);
  opt.SetCalculBit(kOptBitEffic3BuckRatios, false);
  ASSERT_TRUE(c.UsesProfilAuto());
  ASSERT_GE(c.ProfilPIO->NPtsEff, 4);
  // Point 3 gives out more than it takes in (the profile fails its own check), and the output voltage is not
  // given (the device fails its check, its efficiencies sound).
  c.ProfilPIO->P(3).Y = 1.5 * c.ProfilPIO->P(3).X;
  const double bad = c.ProfilPIO->P(3).Y;
  ASSERT_TRUE(c.VerifEfficParams(0).HasNoErrorOrWarning());
  c.VOutConv = 0;
  ASSERT_TRUE(c.VerifConverter(tErrOptions{}, ecNone).HasErrorOrWarning());
  TDCConverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, 1));
  dlg.SetActivePage("EfficiencyTab");
  dlg.StoreVariables();
  EXPECT_TRUE(Find<QLabel>(dlg, "EffWarningLabel")->isVisible());
  EXPECT_EQ(c.ProfilPIO->P(3).Y, bad);
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('\n').toStdString();
  dlg.reject();
}

// Each kind's panel says what the device is and heads its efficiencies on the controls named for them.
TEST_F(DCConverterFormTest, EachKindsPanelTextsItsNamedLabels) {
  struct Case {
    tOptimizerType Kind;
    std::vector<std::pair<const char*, QString>> Texts;
  };
  const Case cases[] = {
      {opSolarEdge,
       {{"SEBasicInfoLabel", UiText("SolarEdgeOptimizer")},
        {"SEMaxEfficLabel", UiText("MaximumEfficiency")},
        {"SEEUROEfficLabel", UiText("EUROEfficiency")},
        {"SEEffGroupB", UiText("Efficiency", toCapital)}}},
      {opAmpt,
       {{"AmptEffMaxLabel", UiText("MaximumEfficiency")},
        {"AmptEffEurLabel", UiText("EUROEfficiency")},
        {"AmptEfficGroupB", UiText("Efficiency", toCapital)}}},
      {opTigo,
       {{"TigoMaxEfficLabel", UiText("MaximumEfficiency")},
        {"TigoEuroEfficLabel", UiText("EUROEfficiency")},
        {"TigoEfficiencyGroupB", UiText("Efficiency", toCapital)}}},
      {opMaxim,
       {{"MaximInfoLabel", UiText("MaximBuckOnlyEachSubMod")},
        {"MaximInfo2Label", UiText("ParamsFixedByManuf")},
        {"MaximEfficInfoLabel", UiText("AutomaticEfficProfile")},
        {"MaximMaxEfficLabel", UiText("MaximumEfficiency")},
        {"MaximEuroEfficLabel", UiText("EUROEfficiency")},
        {"MaximVoltLimSlopeLabel", UiText("LimitingVoltageSlope")},
        {"MaximCurrLimSlopeLabel", UiText("LimitingCurrentSlope")},
        {"MaximEfficiencyGroupB", UiText("Efficiency", toCapital)}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.Kind));
    ASSERT_NO_FATAL_FAILURE(Load(k.Kind));
    TDCConverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, 0));
    for (const auto& [name, text] : k.Texts) {
      const QString n = QLatin1String(name);
      if (auto* g = dlg.findChild<QGroupBox*>(n)) {
        EXPECT_EQ(g->title(), text) << name;
      } else {
        auto* l = dlg.findChild<QLabel*>(n);
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(l->text(), text) << name;
      }
    }
    if (k.Kind == opAmpt) {
      // The AMPT's profile is named whole on its caption, at the device's voltage buck.
      const QString buck = Find<QLabel>(dlg, "AmptEfficProfileLabel")->text();
      EXPECT_TRUE(buck.startsWith(QStringLiteral("Efficiency at Voltage buck = "))) << buck.toStdString();
    }
    dlg.reject();
  }
}

TEST_F(DCConverterFormTest, TheEfficiencyPlotsOrdinateStepsInEveryDisplayMode) {
  ASSERT_NO_FATAL_FAILURE(Load(opSolarEdge));
  TDCConverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, 1));
  dlg.SetActivePage("EfficiencyTab");
  TEfficProfileWidget* w = dlg.EfficiencyWidget();
  ASSERT_NE(w, nullptr);
  for (const tConvertAffMode mode : {caPOutf_PIn, caEfficf_PIn, caEfficf_POut}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Press(w->ModeRadio(mode));
    (void)w->Image()->grab();
    auto* up = dlg.findChild<TScaleUpDown*>(QStringLiteral("ScaleYUpUpDown"));
    auto* low = dlg.findChild<TScaleUpDown*>(QStringLiteral("ScaleYLowUpDown"));
    ASSERT_NE(up, nullptr);
    ASSERT_NE(low, nullptr);
    ASSERT_TRUE(up->isVisibleTo(&dlg));
    ASSERT_TRUE(low->isVisibleTo(&dlg));
    TCurveSetPlot& v = *w->PlotView();
    ASSERT_NE(v.AxeY, nullptr);
    const double top = v.AxeY->ValUp, bottom = v.AxeY->ValLow;
    QTest::mouseClick(up->Prev(), Qt::LeftButton);
    QTest::mouseClick(low->Next(), Qt::LeftButton);
    EXPECT_LT(v.AxeY->ValUp, top);
    EXPECT_GT(v.AxeY->ValLow, bottom);
  }
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('\n').toStdString();
  dlg.reject();
}

TEST_F(DCConverterFormTest, TheStringPageFollowsTheSubArrayCheck) {
  ASSERT_NO_FATAL_FAILURE(Load(opSolarEdge));
  TDCConverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, 2));
  auto check = [&] { return VerifSubArrayOptimizer(OptCheckInputsOf(*Demo.SubArray), tErrOptions{}, ecNone); };
  EXPECT_EQ(dlg.PageShown("SolarEdgeOutTab"), check().HasNoErrorOrWarning()) << check().EMessage;
  // Far too many modules at one input: the check complains and the page goes; back to one, it comes back.
  Type(Find<QLineEdit>(dlg, "NbModSeriesEdit"), QStringLiteral("40"));
  ASSERT_TRUE(check().HasErrorOrWarning());
  EXPECT_FALSE(dlg.PageShown("SolarEdgeOutTab"));
  EXPECT_TRUE(Find<QLabel>(dlg, "INWarningLabel")->isVisibleTo(&dlg));
  Type(Find<QLineEdit>(dlg, "NbModSeriesEdit"), QStringLiteral("1"));
  EXPECT_EQ(dlg.PageShown("SolarEdgeOutTab"), check().HasNoErrorOrWarning()) << check().EMessage;
  dlg.reject();
}


TEST_F(DCConverterFormTest, TheStringPlotSpansItsStringAndKeepsAScaleStep) {
  ASSERT_NO_FATAL_FAILURE(Load(opSolarEdge));
  TDCConverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, 1));
  ASSERT_TRUE(dlg.PageShown("SolarEdgeOutTab"));
  dlg.SetActivePage("SolarEdgeOutTab");
  TComponentPlotPane* pane = dlg.StringPlotPane();
  ASSERT_NE(dlg.SolarEdgeStringPlot, nullptr);
  TSolarEdgeStringPlot& plot = *dlg.SolarEdgeStringPlot;
  const double vOutMax = Demo.SubArray->Optimizer->Converter->VOutMax;
  ASSERT_GT(vOutMax, 0);
  // Five optimizers: the string's voltage reaches 5 VOutMax, the axis 3 % above; the irradiance track bar at 11 is
  // 550 W/m2.
  Slide(Find<QSlider>(dlg, "SENOptimizerTrackB"), 5);
  Slide(Find<QSlider>(dlg, "SEIrradianceTrackB"), 11);
  ASSERT_NO_FATAL_FAILURE(Draw(pane));
  EXPECT_EQ(plot.NOptSerie, 5);
  EXPECT_NEAR(plot.Content.AxisX.ValMax, 5 * vOutMax * 1.03, 1e-9);
  EXPECT_DOUBLE_EQ(plot.GlobalP, 550);
  EXPECT_EQ(Find<QLabel>(dlg, "SEIrradianceVLabel")->text().left(3), QStringLiteral("550"));
  // The vertical axis's button is placed by the frame; a click steps the axis up and the next drawing keeps it,
  // another irradiance too, until the plot kind changes.
  TScaleUpDown* up = pane->ScaleYUpDown();
  ASSERT_TRUE(up->isVisibleTo(pane));
  EXPECT_FALSE(pane->ScaleXUpDown()->isVisibleTo(pane));
  const double before = plot.AxeY->ValUp;
  QTest::mouseClick(up->Next(), Qt::LeftButton);
  ASSERT_NO_FATAL_FAILURE(Draw(pane));
  const double stepped = plot.AxeY->ValUp;
  EXPECT_GT(stepped, before);
  EXPECT_DOUBLE_EQ(plot.Content.AxisY.ValMax, stepped);
  Slide(Find<QSlider>(dlg, "SEIrradianceTrackB"), 12);
  ASSERT_NO_FATAL_FAILURE(Draw(pane));
  EXPECT_DOUBLE_EQ(plot.Content.AxisY.ValMax, stepped);
  QTest::mouseClick(up->Prev(), Qt::LeftButton);
  ASSERT_NO_FATAL_FAILURE(Draw(pane));
  EXPECT_LT(plot.AxeY->ValUp, stepped);
  QTest::mouseClick(Find<QRadioButton>(dlg, "SEPVcurveRadioB"), Qt::LeftButton);
  ASSERT_NO_FATAL_FAILURE(Draw(pane));
  EXPECT_EQ(plot.PlotKind, 2);
  EXPECT_NEAR(plot.Content.AxisY.ValMax, 5 * plot.POper * 1.05, 1e-6);
  dlg.reject();
}

TEST_F(DCConverterFormTest, TheOutputPlotDrawsTheStudyAsSet) {
  ASSERT_NO_FATAL_FAILURE(Load(opTigo));
  TDCConverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, 1));
  dlg.SetActivePage("OutputPlotTab");
  ASSERT_NE(dlg.OptimizerOutputPlot, nullptr);
  TOptimizerOutputPlot& plot = *dlg.OptimizerOutputPlot;
  // One optimizer, current mismatch, the module's nominal power; module curves drawn too.
  EXPECT_TRUE(plot.PlotModule);
  EXPECT_EQ(plot.MismatchKind, 1);
  EXPECT_DOUBLE_EQ(plot.POper[1], Demo.SubArray->PVModule->PNom);
  Type(Find<QLineEdit>(dlg, "MainModulePEdit"), QStringLiteral("250"));
  EXPECT_DOUBLE_EQ(plot.POper[1], 250);
  // Partial shadings: the default shades sub-module 1 of module 1; ticking sub-module 2 of module 1 and choosing
  // the P-V curve reach the plot, counted from 1 as the plot counts them.
  QTest::mouseClick(Find<QRadioButton>(dlg, "PartialShadingsRadioB"), Qt::LeftButton);
  QTest::mouseClick(Find<QRadioButton>(dlg, "PVCurveRadioB"), Qt::LeftButton);
  QCheckBox* box = Find<QCheckBox>(dlg, "SubMod12CheckB");
  ASSERT_TRUE(box->isVisible());
  // The box has no text: its indicator is at its left.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  ASSERT_TRUE(box->isChecked());
  Type(Find<QLineEdit>(dlg, "GlobalEdit"), QStringLiteral("700"));
  EXPECT_EQ(plot.MismatchKind, 2);
  EXPECT_EQ(plot.PlotKind, 2);
  EXPECT_DOUBLE_EQ(plot.GlobalP, 700);
  EXPECT_TRUE(plot.ShadedMat[1][1]);
  EXPECT_TRUE(plot.ShadedMat[1][2]);
  EXPECT_FALSE(plot.ShadedMat[1][3]);
  EXPECT_FALSE(plot.ShadedMat[2][1]);
  EXPECT_EQ(plot.NSubModShaded(1), 2);
  ASSERT_NO_FATAL_FAILURE(Draw(dlg.OutputPlotPane()));
  EXPECT_FALSE(plot.Content.Channels.empty());
  EXPECT_TRUE(dlg.OutputPlotPane()->ScaleYUpDown()->isVisibleTo(dlg.OutputPlotPane()));
  dlg.reject();
}

TEST_F(DCConverterFormTest, TheInputPlotDrawsTheChosenConvertersString) {
  ASSERT_NO_FATAL_FAILURE(Load(opAmptStr));
  Demo.SubArray->OptIN_NModSerie = 3 + 50 * 2;
  TDCConverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, 2));
  ASSERT_NE(dlg.OptimizerInputPlot, nullptr);
  const TOptimizerInputPlot& plot = *dlg.OptimizerInputPlot;
  const double voc = Demo.SubArray->PVModule->Voc;
  ASSERT_GT(voc, 0);
  // Converter A's three modules, then B's two: the input curve ends at the string's STC open-circuit voltage.
  struct TCase {
    int Item;
    double Modules;
  };
  for (const TCase& k : {TCase{0, 3}, TCase{1, 2}, TCase{0, 3}}) {
    Choose(Find<QComboBox>(dlg, "NoStringConvComboB"), k.Item);
    ASSERT_NO_FATAL_FAILURE(Draw(dlg.InputPlotPane()));
    const TContentChannel* all = plot.Content.Channel(4);
    ASSERT_NE(all, nullptr) << k.Item;
    EXPECT_NEAR(all->Points.back().X, k.Modules * voc, 0.02 * voc) << k.Item;
  }
  EXPECT_EQ(Demo.SubArray->OptIN_NModSerie, 103);
  dlg.reject();
}

TEST_F(DCConverterFormTest, OKIsRefusedWhileTheSellersPricesAreInconsistent) {
  ASSERT_NO_FATAL_FAILURE(Load(opTigo));
  TDCConverterForm dlg(nullptr);
  dlg.RunSellerChoice = [](TComponentForm&, tObjPVType aType, const std::string& aName, const std::string& aCode) {
    TSellerPrice p;
    p.ComponentNameF = aName;
    p.ComponentType = aType;
    p.SellerNameF = "Seller.REV";
    p.CurrencyCode = aCode;
    p.IsCurrent = true;
    TPricingSingleton::GetInstance().SetSellerPrice(p, false);
    return 1;
  };
  ASSERT_NO_FATAL_FAILURE(Open(dlg, 1));
  dlg.SetActivePage("CommercialTab");
  TComponentCommercialBlock* comm = dlg.CommercialPanel();
  QTest::mouseClick(comm->AddSellerButton(), Qt::LeftButton);
  ASSERT_EQ(comm->SellerList()->count(), 1);
  Type(comm->PriceEdit(kDCCUnitPriceId), QStringLiteral("80"));
  // A price for the first quantity without the quantity: OK says so and the dialog stays open.
  Type(comm->PriceEdit(kDCCUnitPriceId + 1), QStringLiteral("70"));
  Messages.Clear();
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(Boxes().size(), 1);
  // With its quantity the prices hold, and OK closes.
  Type(comm->PriceEdit(kDCCQuantity1Id), QStringLiteral("10"));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), mrOk);
  EXPECT_EQ(Boxes().size(), 1);
}

}  // namespace
}  // namespace tarvik::ui
