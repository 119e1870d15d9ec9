// The battery dialog as a user works it, on a copy of the demo tree: the display mode multiplying the model's
// voltages and their limits, the cycle-life hyperbola from one lifetime point, the full model following the curve
// temperatures, currents and durations kept consistent, a change of technology, a cycle-life point dragged on the
// parameter plot, the plot lent to the shared plot window and given back, the exchange with a spreadsheet line, F9
// switching the texts with the battery's own labels written again, Print previewing the battery alone, Check From
// EXCEL judging a copied battery table, and Cancel, Escape and the close box giving the battery, its prices and its
// file back.
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/objects/commercial.h"
#include "base/objects/contact.h"
#include "base/objects/obj_pv_types.h"
#include "components/storage/battery.h"
#include "plot/storage/battery_plots.h"
#include "project/economics/price_list.h"
#include "report/document/print.h"
#include "ui/components/common/component_commercial_block.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/common/contact_form.h"
#include "ui/components/component_dialogs.h"
#include "ui/components/common/save_component_form.h"
#include "ui/components/storage/battery_form.h"
#include "ui/components/storage/battery_point_edit_form.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/qt_ui_bridge.h"
#include "ui/framework/ui_text.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/clipboard_str.h"
#include "util/math/profile.h"
#include "util/text/units.h"
#include "cut_captions.h"
#include "component_form_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;
using tarvik_testing::Choose;
using tarvik_testing::Press;
using tarvik_testing::RetypeEdit;
using tarvik_testing::Type;

class BatteryFormTest : public tarvik_testing::ComponentFormFixture {
 protected:
  fs::path LeadAcidFile() const { return fDemo / "Batteries" / "Tarvik_DemoOPzS2V500Ah.BTR"; }
  fs::path LithiumFile() const { return fDemo / "Batteries" / "Tarvik_DemoLFP51_2V100Ah.BTR"; }
  static std::unique_ptr<TBattery> Read(const fs::path& aFile) {
    auto b = std::make_unique<TBattery>();
    EXPECT_EQ(b->ReadObjet(aFile.string()), 0);
    return b;
  }
  void Open(TBatteryForm& bDlg, TBattery& aBattery, int aOption = kBatteryEdit) {
    ComponentFormFixture::Open(bDlg, aBattery, aOption);
  }
  static void Page(TBatteryForm& aDlg, const char* aName) {
    aDlg.SetActivePage(aName);
    QApplication::processEvents();
  }
  // 24 open lead-acid elements in series, their model's defaults, shown in aMode.
  static void LeadAcidString(TBattery& b, TBattModeAff aMode) {
    b.BattTechnol = btPb_Open_Tub;
    b.SetDefaultParameters(0);
    b.NCellSerie = 24;
    b.BattModeAff = aMode;
  }
  static std::vector<double> Cycles(const TBattery& b) {
    std::vector<double> n;
    for (int i = 1; i <= b.NbCycleMax->NPtsEff; ++i) n.push_back(b.NbCycleMax->P(i).Y);
    return n;
  }
};

TEST_F(BatteryFormTest, TheWholeBatteryModeMultipliesTheVoltagesAndTheirLimits) {
  // 24 lead-acid elements in series, 2.1 V at 50 % SOC each.
  TBattery b;
  LeadAcidString(b, bmByElement);
  b.VHalfSOC = 2.1;
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, b));
  Page(dlg, "ModelTab");
  QLineEdit* voc = dlg.Edit("RefVoltageEdit");
  EXPECT_EQ(voc->text(), QStringLiteral("2.100"));
  auto* c = dynamic_cast<TTransferControlEdit*>(dlg.TransferController().GetTransferControl(kBattVHalfSOCId));
  ASSERT_NE(c, nullptr);
  EXPECT_NEAR(c->ValMin(), 1.3, 1e-9);
  EXPECT_NEAR(c->ValMax(), 4.0, 1e-9);
  QTest::mouseClick(dlg.Find<QRadioButton>("WholeBattModelRadioB"), Qt::LeftButton);
  ASSERT_EQ(b.BattModeAff, bmWholeBatt);
  // 24 x 2.1 = 50.40 V, limits 24 x 1.3 = 31.2 to 24 x 4 = 96 V.
  EXPECT_EQ(voc->text(), QStringLiteral("50.40"));
  EXPECT_NEAR(c->ValMin(), 31.2, 1e-9);
  EXPECT_NEAR(c->ValMax(), 96.0, 1e-9);
  EXPECT_EQ(dlg.Find<QLabel>("RefVoltageULabel")->text(), QStringLiteral("V"));
  // A typed whole-battery voltage is stored per element: 48 V / 24 = 2 V; above the limit it is taken as 96 V.
  const struct {
    const char* Typed;
    double PerElement;
  } cases[] = {{"48", 2.0}, {"120", 4.0}, {"20", 1.3}};
  for (const auto& k : cases) {
    Type(voc, QLatin1String(k.Typed));
    EXPECT_NEAR(b.VHalfSOC, k.PerElement, 1e-9) << k.Typed;
  }
  // Per element again: 3 decimals and the element's limits.
  QTest::mouseClick(dlg.Find<QRadioButton>("PerElementModelRadioB"), Qt::LeftButton);
  EXPECT_EQ(voc->text(), QStringLiteral("1.300"));
  EXPECT_NEAR(c->ValMax(), 4.0, 1e-9);
  dlg.reject();
}

// The model page of the demo's lithium battery as it opens: no caption or edit is cut (the long captions wrap).
TEST_F(BatteryFormTest, TheModelPageShowsItsCaptionsAndEditsWhole) {
  std::unique_ptr<TBattery> b = Read(LithiumFile());
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *b));
  Page(dlg, "ModelTab");
  const QWidget* page = dlg.Find<QWidget>("ModelTab");
  ASSERT_NE(page, nullptr);
  const std::vector<std::string> cut = tarvik_testing::CutCaptions(*page);
  EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
  dlg.reject();
}

// A lithium battery's limits group is captioned from a capital, its per-cycle loss stands in its own group, and the
// self-discharge hint writes its monthly share straight before "C10".
TEST_F(BatteryFormTest, TheLimitsTheCycleLossAndTheSelfDischargeHintReadAsWritten) {
  std::unique_ptr<TBattery> b = Read(LithiumFile());
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *b));
  auto* limits = dlg.Find<QGroupBox>("BehaviourAtLimitGroupB");
  ASSERT_NE(limits, nullptr);
  EXPECT_EQ(limits->title(), UiText("BehaviourAtLimits", toCapital));
  EXPECT_TRUE(limits->title().at(0).isUpper());
  Page(dlg, "ModelTab");
  auto* loss = dlg.Find<QGroupBox>("LTParLossDODGroupB");
  ASSERT_NE(loss, nullptr);
  EXPECT_EQ(loss->title(), QStringLiteral("Loss f(DOD)"));
  EXPECT_NE(loss->findChild<QLineEdit*>(QStringLiteral("LTParDegradEdit")), nullptr);
  EXPECT_NE(loss->findChild<QLabel*>(QStringLiteral("LTParDegrad2Label")), nullptr);
  const QString hint = dlg.Edit("SelfDischEdit")->toolTip();
  const QString share = QString::fromStdString(PercentStr(b->SelfDischMonthFrac(b->BattTempRef) * 100, 0, 1));
  EXPECT_TRUE(hint.contains(share + QStringLiteral("C10 "))) << hint.toStdString();
  EXPECT_EQ(dlg.Find<QLabel>("SelfDischLabel")->toolTip(), hint);
  dlg.reject();
}

// A lead-acid battery's gassing group says what its two profiles stand for, each on its line; its model page
// shows every caption whole.
TEST_F(BatteryFormTest, TheGassingGroupExplainsItsTwoProfiles) {
  std::unique_ptr<TBattery> b = Read(LeadAcidFile());
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *b));
  Page(dlg, "ModelTab");
  auto* info = dlg.Find<QLabel>("GassingInfoLabel");
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->isVisible());
  const QStringList lines = info->text().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2) << info->text().toStdString();
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("The gassing profile gives"))) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("the maximum voltage"))) << lines[1].toStdString();
  const std::vector<std::string> cut = tarvik_testing::CutCaptions(*dlg.Find<QWidget>("ModelTab"));
  EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
  dlg.reject();
}

// The groups' help buttons open their topics, page by page.
TEST_F(BatteryFormTest, TheGroupsHelpButtonsOpenTheirTopics) {
  std::unique_ptr<TBattery> b = Read(LeadAcidFile());
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *b));
  const struct {
    const char* Page;
    const char* Button;
    int Topic;
  } buttons[] = {{"BasicTab", "BasicParamsHelpBtn", 451},   {"BasicTab", "CapNomC10FromRatedHelpBtn", 454},
                 {"BasicTab", "BehaviourLimitsHelpBtn", 452}, {"ModelTab", "VocHelpBtn", 465},
                 {"ModelTab", "CapacityHelpBtn", 466},        {"ModelTab", "IntResSOCHelpBtn", 449},
                 {"ModelTab", "IntResTempHelpBtn", 449},      {"ModelTab", "LTParamsHelpBtn", 467}};
  for (const auto& c : buttons) {
    Page(dlg, c.Page);
    auto* button = dlg.findChild<QToolButton*>(QLatin1String(c.Button));
    ASSERT_NE(button, nullptr) << c.Button;
    QString told;
    dlg.TellHelp = [&told](const QString& aText) { told = aText; };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(told.contains(QString::number(c.Topic) + QStringLiteral(".html"))) << c.Button << ": " << told.toStdString();
  }
  // The category's help goes with the category: shown for a lithium battery only.
  EXPECT_FALSE(dlg.findChild<QToolButton*>(QStringLiteral("BaseElemHelpBitBtn"))->isVisibleTo(&dlg));
  dlg.TellHelp = {};
  dlg.reject();
  std::unique_ptr<TBattery> li = Read(LithiumFile());
  TBatteryForm liDlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(liDlg, *li));
  auto* baseElem = liDlg.findChild<QToolButton*>(QStringLiteral("BaseElemHelpBitBtn"));
  ASSERT_TRUE(baseElem->isVisible());
  QString told;
  liDlg.TellHelp = [&told](const QString& aText) { told = aText; };
  QTest::mouseClick(baseElem, Qt::LeftButton);
  EXPECT_TRUE(told.contains(QStringLiteral("453.html"))) << told.toStdString();
  liDlg.TellHelp = {};
  liDlg.reject();
}

TEST_F(BatteryFormTest, SetHyperbolaRebuildsTheCycleLifeCurveThroughOnePoint) {
  std::unique_ptr<TBattery> b = Read(LeadAcidFile());
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *b));
  Page(dlg, "ModelTab");
  QTest::mouseClick(dlg.Find<QPushButton>("LifeTimeBtn"), Qt::LeftButton);
  ASSERT_TRUE(dlg.Find<QGroupBox>("LTParamsGroupB")->isVisible());
  ASSERT_EQ(dlg.BatteryParamsPlot->PlotKind, bkNbCycle_DOD);
  Type(dlg.Edit("LTParDOD1Edit"), QStringLiteral("0.8"));
  Type(dlg.Edit("LTParNbCycle1Edit"), QStringLiteral("1000"));
  // n(d) = 0.8 x 1000 / d at d = 0.2 ... 1.0 (the same energy cycled at every depth).
  QTest::mouseClick(dlg.Find<QPushButton>("LTParSetHyperbolaBtn"), Qt::LeftButton);
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_TRUE(Boxes()[0].contains(QStringLiteral("Nb. cycles = 1000 at DOD = 0.80")));
  const double hyperbola[5] = {4000, 2000, 1333.33, 1000, 800};
  std::vector<double> n = Cycles(*b);
  ASSERT_EQ(n.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(n[i], hyperbola[i], 0.01) << i;
  EXPECT_EQ(dlg.Edit("LTParNbCycle3Edit")->text(), QStringLiteral("1333"));
  // A degradation of 10 % tilts it: n(d) = 800 (1 - 10 (d - 0.8) / 100) / d, through the first point again.
  Type(dlg.Edit("LTParDOD1Edit"), QStringLiteral("0.8"));
  Type(dlg.Edit("LTParNbCycle1Edit"), QStringLiteral("1000"));
  Type(dlg.Edit("LTParDegradEdit"), QStringLiteral("10"));
  const double tilted[5] = {4240, 2080, 1360, 1000, 784};
  n = Cycles(*b);
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(n[i], tilted[i], 0.01) << i;
  // The point typed last is the one the curve goes through: (0.6, 1500) gives 900 / d; the click starts from no
  // degradation. No changes nothing.
  Type(dlg.Edit("LTParNbCycle3Edit"), QStringLiteral("1500"));
  Messages.Default = false;
  QTest::mouseClick(dlg.Find<QPushButton>("LTParSetHyperbolaBtn"), Qt::LeftButton);
  EXPECT_EQ(b->NbCycleLossPC, 10);
  Messages.Default = true;
  QTest::mouseClick(dlg.Find<QPushButton>("LTParSetHyperbolaBtn"), Qt::LeftButton);
  EXPECT_EQ(b->NbCycleLossPC, 0);
  const double third[5] = {4500, 2250, 1500, 1125, 900};
  n = Cycles(*b);
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(n[i], third[i], 0.01) << i;
  // The lifetime button again hides the points and clears the plot.
  QTest::mouseClick(dlg.Find<QPushButton>("LifeTimeBtn"), Qt::LeftButton);
  EXPECT_FALSE(dlg.Find<QGroupBox>("LTParamsGroupB")->isVisible());
  EXPECT_EQ(dlg.BatteryParamsPlot->PlotKind, bkNone);
  dlg.reject();
}

TEST_F(BatteryFormTest, TheFullModelFollowsTheCurvesTemperaturesAndCurrentsFollowDurations) {
  TBattery b;
  b.BattTechnol = btPb_Open_Tub;
  b.SetDefaultParameters(0);
  b.CapNomC10 = 100;
  b.VHalfSOC = 2.40;
  b.BattCoeffTemp = -5;
  b.BattTempRef = 20;
  b.ResInterne = 0.0001;
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, b));
  Page(dlg, "PlotTab");
  // Durations 100, 20 and 5 h: C10 / duration = 1, 5 and 20 A.
  EXPECT_EQ(dlg.Edit("Current2Edit")->text(), QStringLiteral("5.0"));
  Type(dlg.Edit("DischRate2Edit"), QStringLiteral("10"));
  EXPECT_NEAR(dlg.BatteryPlot->IBattPlot[1], 10, 1e-9);
  EXPECT_NEAR(dlg.BatteryPlot->IBattPlot[0], 1, 1e-9);
  EXPECT_NEAR(dlg.BatteryPlot->IBattPlot[2], 20, 1e-9);
  Type(dlg.Edit("Current3Edit"), QStringLiteral("25"));
  EXPECT_NEAR(dlg.BatteryPlot->CBattPlot[2], 4, 1e-9);
  // Above 5 x C10 a current is taken as 500 A.
  Type(dlg.Edit("Current1Edit"), QStringLiteral("900"));
  EXPECT_NEAR(dlg.BatteryPlot->IBattPlot[0], 500, 1e-9);
  Type(dlg.Edit("Current1Edit"), QStringLiteral("1"));
  // Discharge voltage at 50 % SOC: 2.40 V at 20 °C, -5 mV/°C x 10 °C = 2.35 V at 30 °C (the 0.1 mV drop in the
  // 0.0001 ohm resistance is below the three digits shown).
  QComboBox* mode = dlg.Find<QComboBox>("FullModelComboB");
  ASSERT_NO_FATAL_FAILURE(Choose(mode, 1));
  ASSERT_EQ(dlg.FullModelMode, fmDisChargeVoltage);
  Type(dlg.Edit("Temp2Edit"), QStringLiteral("30"));
  EXPECT_EQ(dlg.Edit("FullModel1Edit")->text(), QStringLiteral("2.40"));
  EXPECT_EQ(dlg.Edit("FullModel2Edit")->text(), QStringLiteral("2.35"));
  EXPECT_TRUE(dlg.Edit("FullModelAtSOCEdit")->isVisible());
  // The capacities hide the state of charge.
  ASSERT_NO_FATAL_FAILURE(Choose(mode, 2));
  EXPECT_FALSE(dlg.Edit("FullModelAtSOCEdit")->isVisible());
  EXPECT_EQ(dlg.Find<QLabel>("FullModel1ULabel")->text(), QStringLiteral("Ah"));
  dlg.reject();
}

TEST_F(BatteryFormTest, ChangingTechnologyKeepsOrResetsTheCountsAndLeadAcidCategoriesAreForced) {
  std::unique_ptr<TBattery> b = Read(LeadAcidFile());
  b->NCellSerie = 12;
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *b));
  // Twelve lead-acid elements in series make a module.
  EXPECT_EQ(b->Category, bcBatteryModule);
  QComboBox* techno = dlg.Find<QComboBox>("TechnologyCBox");
  const auto choose = [&](TBattTechnol aTech) {
    const int i = techno->findData(static_cast<int>(aTech));
    ASSERT_GE(i, 0);
    ASSERT_NO_FATAL_FAILURE(Choose(techno, i));
  };
  // No NiCd technology is offered.
  EXPECT_LT(techno->findData(static_cast<int>(btNiCd_Open_Plates)), 0);
  ASSERT_NO_FATAL_FAILURE(choose(btPb_Sealed_Gel));
  EXPECT_EQ(b->BattTechnol, btPb_Sealed_Gel);
  EXPECT_EQ(b->NCellSerie, 12);
  ASSERT_NO_FATAL_FAILURE(choose(btLi_LFP));
  EXPECT_EQ(b->NCellSerie, 1);
  EXPECT_EQ(b->NCellParall, 1);
  EXPECT_NEAR(b->VHalfSOC, b->ValDefault(bpVHalfSOC), 1e-9);
  // A single cell: per element only.
  EXPECT_EQ(b->BattModeAff, bmByElement);
  EXPECT_FALSE(dlg.Find<QRadioButton>("WholeBattBasicRadioB")->isEnabled());
  EXPECT_TRUE(dlg.Find<QComboBox>("CategoryCBox")->isVisible());
  dlg.reject();
}

TEST_F(BatteryFormTest, ACycleLifePointIsDraggedOnThePlotAndTheVoltageCurveIsNot) {
  std::unique_ptr<TBattery> b = Read(LeadAcidFile());
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *b));
  Page(dlg, "ModelTab");
  TPlotView* view = dlg.ParamsView();
  TBatteryParamsPlot& plot = *dlg.BatteryParamsPlot;
  // The open-circuit voltage cannot be dragged.
  QTest::mouseClick(dlg.Find<QPushButton>("Voc_SOCProfileBtn"), Qt::LeftButton);
  ASSERT_EQ(plot.PlotKind, bkVoc_SOC);
  (void)view->Render(view->width(), view->height());
  const double vhalf = b->VHalfSOC;
  const QPoint vocAt(plot.AxeX->ValPixS(0.5, false), plot.AxeY->ValPixS(vhalf, false));
  QTest::mousePress(view, Qt::LeftButton, {}, vocAt);
  QTest::mouseMove(view, vocAt + QPoint(0, -30));
  QTest::mouseRelease(view, Qt::LeftButton, {}, vocAt + QPoint(0, -30));
  EXPECT_EQ(b->VHalfSOC, vhalf);
  EXPECT_FALSE(plot.ButtonDown);
  // The cycle-life point at 60 % DOD dragged up to 2500 cycles: the curve and the lifetime edits follow.
  QTest::mouseClick(dlg.Find<QPushButton>("LifeTimeBtn"), Qt::LeftButton);
  ASSERT_EQ(plot.PlotKind, bkNbCycle_DOD);
  (void)view->Render(view->width(), view->height());
  const TProfilePoint p = b->NbCycleMax->P(3);
  const QPoint from(plot.AxeX->ValPixS(p.X, false), plot.AxeY->ValPixS(p.Y, false));
  const QPoint to(from.x(), plot.AxeY->ValPixS(2500, false));
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  ASSERT_TRUE(plot.ButtonDown);
  QTest::mouseMove(view, to);
  // The read-out names the dragged point's depth in percent (the mouse's pixel may move it by a tenth).
  const QString label = dlg.findChild<QLabel*>(QStringLiteral("MouseLabel"))->text();
  const double depth = b->NbCycleMax->P(3).X * 100;
  // In English the sign follows the number without a blank.
  EXPECT_TRUE(label.startsWith(QStringLiteral("DOD = %1%").arg(depth, 0, 'f', 1))) << label.toStdString();
  EXPECT_NEAR(depth, 60, 0.5);
  QTest::mouseRelease(view, Qt::LeftButton, {}, to);
  EXPECT_FALSE(plot.ButtonDown);
  // Within a pixel's worth of cycles of 2500, at the same depth.
  const double perPixel = std::abs(plot.AxeY->ValSujP(to.y()) - plot.AxeY->ValSujP(to.y() + 1));
  EXPECT_NEAR(b->NbCycleMax->P(3).Y, 2500, 2 * perPixel);
  EXPECT_NEAR(b->NbCycleMax->P(3).X, p.X, 0.01);
  EXPECT_NEAR(dlg.LTNbCycle[2], b->NbCycleMax->P(3).Y, 1e-9);
  dlg.reject();
}

TEST_F(BatteryFormTest, TheRightButtonEditsAddsAndDeletesPointsOfTheEditableCurvesOnly) {
  std::unique_ptr<TBattery> b = Read(LeadAcidFile());
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *b));
  Page(dlg, "ModelTab");
  TPlotView* view = dlg.ParamsView();
  TBatteryParamsPlot& plot = *dlg.BatteryParamsPlot;
  const auto pixel = [&plot](double aX, double aY) {
    return QPoint(plot.AxeX->ValPixS(aX, false), plot.AxeY->ValPixS(aY, false));
  };
  const auto draw = [view] { (void)view->Render(view->width(), view->height()); };
  // 50 pixels from a point, towards the middle of the plot: well clear of the points.
  const auto away = [view](QPoint aAt) { return aAt + QPoint(0, aAt.y() < view->height() / 2 ? 50 : -50); };
  // What the user does in the point-edit dialog; how many times it opened.
  int opened = 0;
  std::function<void(TBattPointEditForm&)> act;
  dlg.WhilePointEditOpen = [&](TBattPointEditForm& aForm) {
    ++opened;
    QTRY_VERIFY(aForm.FormReady());
    act(aForm);
  };
  const auto rightClick = [view](QPoint aAt) { QTest::mouseClick(view, Qt::RightButton, {}, aAt); };
  // Capacity against temperature: the point under the mouse named and typed anew.
  QTest::mouseClick(dlg.Find<QPushButton>("CapavsTempBtn"), Qt::LeftButton);
  ASSERT_EQ(plot.PlotKind, bkCapa_Temperature);
  TProfile& capa = *b->Capa_Temperature;
  const int n = capa.NPtsEff;
  ASSERT_GE(n, 4);
  const TProfilePoint p2 = capa.P(2), p3 = capa.P(3);
  draw();
  act = [&](TBattPointEditForm& f) {
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("XValLabel"))->text(), UiText("Temper_short", toCapital));
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("XValULabel"))->text(), QString::fromStdString(TUnits::UName(uiDegC)));
    EXPECT_EQ(f.XEdit()->text().toDouble(), std::round(p2.X));
    EXPECT_TRUE(f.DeleteButton()->isVisible());
    RetypeEdit(f.YEdit(), QStringLiteral("0.777"));
    QTest::mouseClick(f.OkButton(), Qt::LeftButton);
  };
  rightClick(pixel(p2.X, p2.Y));
  ASSERT_EQ(opened, 1);
  EXPECT_EQ(capa.NPtsEff, n);
  EXPECT_NEAR(capa.P(2).Y, 0.777, 1e-9);
  EXPECT_NEAR(capa.P(2).X, p2.X, 1e-9);
  // Cancel changes nothing.
  draw();
  act = [](TBattPointEditForm& f) {
    RetypeEdit(f.YEdit(), QStringLiteral("0.5"));
    QTest::mouseClick(f.CancelButton(), Qt::LeftButton);
  };
  rightClick(pixel(capa.P(2).X, capa.P(2).Y));
  EXPECT_EQ(opened, 2);
  EXPECT_NEAR(capa.P(2).Y, 0.777, 1e-9);
  // Away from the points: a new point, inserted in temperature order; then deleted again.
  const double xNew = std::round((p2.X + p3.X) / 2);
  ASSERT_GT(xNew, p2.X + 1);
  ASSERT_LT(xNew, p3.X - 1);
  draw();
  act = [&](TBattPointEditForm& f) {
    EXPECT_FALSE(f.DeleteButton()->isVisible());
    RetypeEdit(f.XEdit(), QString::number(xNew));
    RetypeEdit(f.YEdit(), QStringLiteral("0.9"));
    QTest::mouseClick(f.OkButton(), Qt::LeftButton);
  };
  rightClick(away(pixel(xNew, (p2.Y + p3.Y) / 2)));
  EXPECT_EQ(opened, 3);
  ASSERT_EQ(capa.NPtsEff, n + 1);
  EXPECT_NEAR(capa.P(3).X, xNew, 1e-9);
  EXPECT_NEAR(capa.P(3).Y, 0.9, 1e-9);
  draw();
  act = [](TBattPointEditForm& f) { QTest::mouseClick(f.DeleteButton(), Qt::LeftButton); };
  rightClick(pixel(xNew, 0.9));
  EXPECT_EQ(capa.NPtsEff, n);
  EXPECT_NEAR(capa.P(3).X, p3.X, 1e-9);
  // The cycle-life curve keeps its five points: the depth shown in percent, values typed, no deletion.
  QTest::mouseClick(dlg.Find<QPushButton>("LifeTimeBtn"), Qt::LeftButton);
  ASSERT_EQ(plot.PlotKind, bkNbCycle_DOD);
  const TProfilePoint c3 = b->NbCycleMax->P(3);
  draw();
  act = [&](TBattPointEditForm& f) {
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("XValLabel"))->text(), QStringLiteral("DOD"));
    EXPECT_NEAR(f.XEdit()->text().toDouble(), c3.X * 100, 0.05);
    EXPECT_FALSE(f.DeleteButton()->isVisible());
    RetypeEdit(f.YEdit(), QStringLiteral("2500"));
    QTest::mouseClick(f.OkButton(), Qt::LeftButton);
  };
  rightClick(pixel(c3.X, c3.Y));
  EXPECT_EQ(opened, 5);
  EXPECT_EQ(b->NbCycleMax->NPtsEff, 5);
  EXPECT_NEAR(b->NbCycleMax->P(3).Y, 2500, 1e-9);
  EXPECT_NEAR(dlg.LTNbCycle[2], 2500, 1e-9);
  // Away from its points, and on a curve that is not edited, the right button opens nothing.
  draw();
  rightClick(away(pixel(c3.X, c3.Y)));
  QTest::mouseClick(dlg.Find<QPushButton>("Voc_SOCProfileBtn"), Qt::LeftButton);
  draw();
  rightClick(pixel(0.5, b->VHalfSOC));
  EXPECT_EQ(opened, 5);
  dlg.reject();
}

TEST_F(BatteryFormTest, TheGraphWindowBorrowsTheBatteryPlotAndGivesItBack) {
  std::unique_ptr<TBattery> b = Read(LithiumFile());
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *b));
  Page(dlg, "PlotTab");
  TPlotForm& shared = SharedPlotForm();
  TPlot* before = shared.Plot;
  TPlot* during = nullptr;
  tPlotMode modeDuring = tPlotMode::pmNone;
  dlg.WhileGraphOpen = [&](QWidget&) {
    during = shared.Plot;
    modeDuring = dlg.BatteryPlot->PlotMode;
  };
  QTest::mouseClick(dlg.Find<QPushButton>("GraphBtn"), Qt::LeftButton);
  EXPECT_EQ(during, dlg.BatteryPlot.get());
  EXPECT_EQ(modeDuring, tPlotMode::pmForm);
  EXPECT_EQ(shared.Plot, before);
  EXPECT_EQ(dlg.BatteryPlot->PlotMode, tPlotMode::pmImage);
  // Even when the window's run fails.
  dlg.WhileGraphOpen = [](QWidget&) { throw std::runtime_error("window failed"); };
  EXPECT_THROW(dlg.OnClickGraph(), std::runtime_error);
  EXPECT_EQ(shared.Plot, before);
  dlg.reject();
}

// With the graph window open beside the dialog, the commercial page still shows the battery it prices.
TEST_F(BatteryFormTest, TheCommercialPageIsRefreshedWhileTheGraphWindowIsOpen) {
  std::unique_ptr<TBattery> b = Read(LithiumFile());
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *b));
  ASSERT_NE(dlg.BatteryPlot, nullptr);
  TPlotForm& shared = SharedPlotForm();
  shared.show();
  Page(dlg, "CommercialTab");
  QLabel* comment = dlg.Find<QLabel>("CommCommentLabel");
  comment->clear();
  dlg.StoreVariables();
  EXPECT_FALSE(comment->text().isEmpty());
  EXPECT_EQ(comment->text().toStdString(), dlg.Battery->Commercial->Manuf_Model());
  shared.hide();
  dlg.reject();
}

TEST_F(BatteryFormTest, AnExportedLinePastedBackRestoresTheBatteryAndTooLongALineIsRefused) {
  std::unique_ptr<TBattery> source = Read(LithiumFile());
  TGlobalVars& g = ThreadGlobalVars();
  const char decAtStart = g.DecCar;
  for (char dec : {'.', ','}) {
    g.DecCar = dec;
    std::string line;
    {
      TBatteryForm dlg(nullptr);
      ASSERT_NO_FATAL_FAILURE(Open(dlg, *source));
      Messages.Clear();
      QTest::mouseClick(dlg.CopyButton(), Qt::LeftButton);
      ASSERT_EQ(Clipboard().GetText(line), TClipboardAccess::Done);
      // The box names the battery table among the user's data.
      ASSERT_EQ(Boxes().size(), 1);
      EXPECT_TRUE(Boxes().front().contains(QStringLiteral("  \"...Data\\UserData\\Components.xls\"  ")))
          << Boxes().front().toStdString();
      // Its own line is not offered back.
      EXPECT_FALSE(dlg.PasteButton()->isVisible());
      dlg.reject();
    }
    if (dec == ',') {
      EXPECT_NE(line.find(','), std::string::npos);
    }
    TBattery fresh;
    TBatteryForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, fresh));
    dlg.StoreVariables();
    ASSERT_TRUE(dlg.PasteButton()->isVisible()) << dec;
    Page(dlg, "ModelTab");
    Messages.Clear();
    QTest::mouseClick(dlg.PasteButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.PageControl()->currentWidget()->objectName(), QStringLiteral("BasicTab"));
    // Pasted from another page: the basic page's own bindings take part again, the model page's no more.
    TTransferController& t = dlg.TransferController();
    EXPECT_TRUE(t.GetTransferControl(kBattPerElemBasicId)->StoreEnabled()) << dec;
    EXPECT_TRUE(t.GetTransferControl(kBattBDRateUnitId)->StoreEnabled()) << dec;
    EXPECT_FALSE(t.GetTransferControl(kBattPerElemModelId)->StoreEnabled()) << dec;
    EXPECT_TRUE(dlg.VerifOptions.Contains(eoAddErr1)) << dec;
    EXPECT_EQ(fresh.SetToString(), source->SetToString()) << dec;
    EXPECT_EQ(fresh.Commercial->Model, source->Commercial->Model);
    EXPECT_NEAR(fresh.CapNomC10, source->CapNomC10, 1e-9);
    EXPECT_EQ(fresh.NCellSerie, source->NCellSerie);
    std::string after;
    (void)Clipboard().GetText(after);
    EXPECT_TRUE(after.empty());
    dlg.reject();
  }
  g.DecCar = decAtStart;
  // A line longer than any battery line: said, and nothing pasted.
  ASSERT_EQ(Clipboard().SetText(source->SetToString() + std::string(2100, 'x')), TClipboardAccess::Done);
  TBattery fresh;
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, fresh));
  TBattery atOpening;
  atOpening.CopyInst(fresh);
  Messages.Clear();
  dlg.OnClickPaste();
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_EQ(fresh.IsEqual(atOpening), 0u);
  dlg.reject();
  (void)Clipboard().SetText(std::string());
}

TEST_F(BatteryFormTest, F9SwitchesTheTextsToEnglishAndBackAndTheBatterysOwnLabelsAreWrittenAgain) {
  RuntimeEnv().Language = lgFrench;
  struct Restore {
    ~Restore() { RuntimeEnv().Language = lgEnglish; }
  } restore;
  const struct {
    TBattModeAff Mode;
    QString Shown;
  } cases[] = {{bmByElement, QStringLiteral("(Per element)")}, {bmWholeBatt, QStringLiteral("(Whole battery)")}};
  for (const auto& c : cases) {
    TBattery b;
    LeadAcidString(b, c.Mode);
    TBatteryForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, b));
    Page(dlg, "PlotTab");
    auto* mode = dlg.Find<QLabel>("DisplayModeLabel");
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->text(), c.Shown);
    // The switch writes the fixed texts, "(Display mode)" here among them, then the battery's display again.
    QTest::keyClick(&dlg, Qt::Key_F9);
    EXPECT_EQ(CurrentLanguage(), lgEnglish);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("battery definition"));
    EXPECT_EQ(mode->text(), c.Shown);
    QTest::keyClick(&dlg, Qt::Key_F9);
    EXPECT_EQ(CurrentLanguage(), lgFrench);
    EXPECT_EQ(mode->text(), c.Shown);
    dlg.reject();
  }
}

// Every page names its description and each column of its edits; the curve parameters' rows say what they hold.
TEST_F(BatteryFormTest, ThePagesCaptionTheirDescriptionsAndTheCurveParameterColumns) {
  TBattery b;
  LeadAcidString(b, bmByElement);
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, b));
  const QString description = UiText("Description", toCapital);
  for (const char* n : {"DescriptionLabel", "ModelTabDescrLabel", "SizesTabDescrLabel", "CommTabDescrLabel"})
    EXPECT_EQ(dlg.Find<QLabel>(n)->text(), description) << n;
  EXPECT_EQ(dlg.Find<QLabel>("VocDefaultLabel")->text(), UiText("Default", toCapital));
  EXPECT_EQ(dlg.Find<QLabel>("TempGroupB")->text(), UiText("Temperatures", toCapital));
  for (int i = 1; i <= 3; ++i) {
    const QString num = QStringLiteral(" #%1").arg(i);
    EXPECT_EQ(dlg.Find<QLabel>(QStringLiteral("DischRate%1Label").arg(i).toLatin1().constData())->text(),
              UiText("DischRate", toCapital));
    EXPECT_EQ(dlg.Find<QLabel>(QStringLiteral("Temp%1Label").arg(i).toLatin1().constData())->text(),
              QStringLiteral("Temp.") + num);
  }
  // The model page's X scaling is never offered; its hint is written all the same.
  auto* scaleX = dlg.Find<QWidget>("ScaleXUpUpDown");
  ASSERT_NE(scaleX, nullptr);
  EXPECT_FALSE(scaleX->isVisibleTo(&dlg));
  EXPECT_EQ(scaleX->toolTip(), UiText("XScaling", toCapital));
  EXPECT_EQ(dlg.PageControl()->tabText(1), QStringLiteral("Detailed model parameters"));
  // The state of charge of the full-model voltages steps by its up-down, shown with the voltages only.
  Page(dlg, "PlotTab");
  auto* socUpDown = dlg.Find<QWidget>("FullModelSOCUpDown");
  ASSERT_NE(socUpDown, nullptr);
  EXPECT_FALSE(socUpDown->isVisible());
  dlg.reject();
}

TEST_F(BatteryFormTest, InTurkishThePriceLinesHaveNoForWord) {
  struct Restore {
    ~Restore() { RuntimeEnv().Language = lgEnglish; }
  } restore;
  const struct {
    tLanguage Language;
    QString For;
  } cases[] = {{lgEnglish, QStringLiteral("for")}, {lgTurkish, QString()}};
  for (const auto& c : cases) {
    RuntimeEnv().Language = c.Language;
    std::unique_ptr<TBattery> b = Read(LithiumFile());
    TBatteryForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *b));
    Page(dlg, "CommercialTab");
    for (const char* name : {"For1Label", "For2Label", "For3Label"}) {
      auto* label = dlg.Find<QLabel>(name);
      ASSERT_NE(label, nullptr) << name;
      EXPECT_EQ(label->text(), c.For) << name;
    }
    // The one-piece line names the piece after its "for".
    EXPECT_EQ(dlg.Find<QLabel>("ForUnitLabel")->text().contains(QStringLiteral("for")), !c.For.isEmpty());
    EXPECT_EQ(dlg.Find<QLabel>("OnePieceLabel")->text(), QStringLiteral("1"));
    EXPECT_EQ(dlg.Find<QLabel>("PieceLabel")->text(), UiText("Piece"));
    // A text without a Turkish translation is the English one.
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("battery definition"));
    dlg.reject();
  }
}

TEST_F(BatteryFormTest, PrintPreviewsTheBatteryAloneWithItsRemarksAndAFailedPreviewIsSaid) {
  std::unique_ptr<TBattery> b = Read(LithiumFile());
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *b));
  Page(dlg, "TechnoTab");
  auto* remarks = dlg.Find<QPlainTextEdit>("RemarksRichEdit");
  ASSERT_NE(remarks, nullptr);
  remarks->setFocus();
  remarks->selectAll();
  QTest::keyClicks(remarks, QStringLiteral("first remark"));
  QTest::keyClick(remarks, Qt::Key_Return);
  QTest::keyClicks(remarks, QStringLiteral("second remark"));
  QTest::keyClick(remarks, Qt::Key_Return);
  std::string fileName;
  std::vector<IPrintable*> objects;
  std::vector<std::string> remarksPrinted;
  int pages = 0;
  dlg.PreviewRunner = [&](TPrint& aDoc) {
    fileName = aDoc.FileName();
    objects = aDoc.Options().GetObjects();
    remarksPrinted = b->Commercial->Remarks;
    (void)aDoc.Generate();
    pages = aDoc.PageCount();
  };
  Messages.Clear();
  QTest::mouseClick(dlg.Find<QPushButton>("PrintBtn"), Qt::LeftButton);
  EXPECT_EQ(fileName, b->NomF);
  EXPECT_EQ(objects.size(), 1u);
  EXPECT_GE(pages, 1);
  // The remarks being typed are the printed ones (the trailing empty line dropped).
  EXPECT_EQ(remarksPrinted, (std::vector<std::string>{"first remark", "second remark"}));
  EXPECT_TRUE(Boxes().isEmpty());
  // A preview that fails is said, and the dialog goes on.
  dlg.PreviewRunner = [](TPrint&) { throw std::runtime_error("no printer"); };
  QTest::mouseClick(dlg.Find<QPushButton>("PrintBtn"), Qt::LeftButton);
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_EQ(Boxes().front(), QStringLiteral("PrintPreviewForm: no printer"));
  EXPECT_TRUE(dlg.isVisible());
  dlg.reject();
}

// The boxes the battery model shows itself (its table check), recorded and answered by their default button.
class BatteryCheckBoxes : public TQtUiBridge {
 public:
  int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t aStyle) override {
    const std::lock_guard l(Lock);
    Texts.push_back(aText);
    Captions.push_back(aCaption);
    return DefaultBoxAnswer(aStyle);
  }
  std::mutex Lock;
  std::vector<std::string> Texts, Captions;
};

TEST_F(BatteryFormTest, CheckFromExcelReportsTheFaultyLinesOfATableAndLeavesTheBatteryAlone) {
  std::unique_ptr<TBattery> lithium = Read(LithiumFile());
  std::unique_ptr<TBattery> leadAcid = Read(LeadAcidFile());
  TBattery noCapacity;
  noCapacity.CopyInst(*lithium);
  noCapacity.Commercial->Model = "NoCapacity";
  noCapacity.CapNomC10 = 0;
  BatteryCheckBoxes boxes;
  TUiBridge* previous = &UiBridge();
  SetUiBridge(&boxes);
  struct Restore {
    TUiBridge* Bridge;
    ~Restore() {
      SetUiBridge(Bridge);
      (void)Clipboard().SetText(std::string());
    }
  } restore{previous};

  TBattery edited;
  edited.CopyInst(*leadAcid);
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, edited));
  TBattery atOpening;
  atOpening.CopyInst(edited);
  auto* check = dlg.Find<QPushButton>("CheckLinesExcelBtn");
  ASSERT_NE(check, nullptr);

  // Three lines, the last one with no capacity: one finding, told with where to find it.
  const std::string table = lithium->SetToString() + "\n" + leadAcid->SetToString() + "\n" + noCapacity.SetToString();
  ASSERT_EQ(Clipboard().SetText(table), TClipboardAccess::Done);
  check->click();
  ASSERT_EQ(boxes.Texts.size(), 1u);
  EXPECT_EQ(boxes.Captions[0], "Batteries check");
  EXPECT_EQ(boxes.Texts[0],
            "3 batteries analyzed, 1 errors or infos found.\r\n\nYou can get the results in the clipboard or the Logs");
  std::string result;
  ASSERT_EQ(Clipboard().GetText(result), TClipboardAccess::Done);
  EXPECT_EQ(result.rfind("3 batteries analyzed, 1 errors or infos found.\r\n\n", 0), 0u) << result;
  EXPECT_NE(result.find("NoCapacity"), std::string::npos) << result;
  EXPECT_EQ(result.find(lithium->Commercial->Model), std::string::npos) << result;
  EXPECT_EQ(edited.IsEqual(atOpening), 0u);

  // Two sound lines: nothing found, and nothing more said.
  boxes.Texts.clear();
  ASSERT_EQ(Clipboard().SetText(lithium->SetToString() + "\n" + leadAcid->SetToString()), TClipboardAccess::Done);
  check->click();
  ASSERT_EQ(boxes.Texts.size(), 1u);
  EXPECT_EQ(boxes.Texts[0], "2 batteries analyzed, 0 errors or infos found.");

  // Not a battery table: the invalid-line message alone, the battery as it was.
  for (const std::string& text : {std::string("BTR_;too short"), "MOD_" + lithium->SetToString()}) {
    boxes.Texts.clear();
    boxes.Captions.clear();
    ASSERT_EQ(Clipboard().SetText(text), TClipboardAccess::Done);
    check->click();
    ASSERT_EQ(boxes.Texts.size(), 1u) << text;
    EXPECT_NE(boxes.Texts[0].find("BTR_"), std::string::npos) << boxes.Texts[0];
    EXPECT_EQ(boxes.Captions[0], "Error");
  }
  EXPECT_EQ(edited.IsEqual(atOpening), 0u);
  dlg.reject();
}

TEST_F(BatteryFormTest, CancelEscapeAndTheCloseBoxGiveTheBatteryItsPricesAndItsFileBack) {
  const std::string fileAtStart = FileText(LithiumFile());
  std::unique_ptr<TBattery> b = Read(LithiumFile());
  ASSERT_EQ(TPricingSingleton::GetInstance().GetComponentPrices(b->NomF), nullptr);
  TBattery atOpening;
  atOpening.CopyInst(*b);
  const auto leave = [](TBatteryForm& aDlg, int aHow) {
    if (aHow == 0) QTest::mouseClick(aDlg.CancelButton(), Qt::LeftButton);
    if (aHow == 1) QTest::keyClick(&aDlg, Qt::Key_Escape);
    if (aHow == 2) aDlg.close();
    if (aHow == 3) QTest::mouseClick(aDlg.CloseButton(), Qt::LeftButton);
    // OK, then Cancel in the component save dialog: back to the edits, then Cancel.
    if (aHow == 4) {
      QTest::mouseClick(aDlg.OkButton(), Qt::LeftButton);
      EXPECT_TRUE(aDlg.isVisible());
      EXPECT_EQ(aDlg.result(), 0);
      EXPECT_EQ(aDlg.Battery->CapNomC10, 150);
      QTest::mouseClick(aDlg.CancelButton(), Qt::LeftButton);
    }
  };
  for (int how = 0; how < 5; ++how) {
    TBatteryForm dlg(nullptr);
    bool saveShown = false;
    dlg.WhileSaveOpen = [&saveShown](TSaveComponentForm& aSave) {
      saveShown = true;
      QTest::mouseClick(aSave.CancelButton(), Qt::LeftButton);
    };
    dlg.RunSellerChoice = [](TComponentForm&, tObjPVType, const std::string& aName, const std::string& aCode) {
      TSellerPrice p;
      p.ComponentNameF = aName;
      p.ComponentType = pvBattery;
      p.SellerNameF = "Seller.REV";
      p.CurrencyCode = aCode;
      p.IsCurrent = true;
      TPricingSingleton::GetInstance().SetSellerPrice(p, false);
      return 1;
    };
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *b, how == 3 ? 0 : kBatteryEdit));
    Type(dlg.Edit("CapacityC10Edit"), QStringLiteral("150"));
    Page(dlg, "ModelTab");
    Type(dlg.Edit("PeuKertCoeffEdit"), QStringLiteral("1.1"));
    QTest::mouseClick(dlg.Find<QPushButton>("LifeTimeBtn"), Qt::LeftButton);
    Type(dlg.Edit("LTParNbCycle2Edit"), QStringLiteral("3333"));
    Page(dlg, "TechnoTab");
    Type(dlg.Edit("WidthEdit"), QStringLiteral("480"));
    Page(dlg, "CommercialTab");
    Type(dlg.CommercialBox()->ManufacturerEdit(), QStringLiteral("Another maker"));
    QTest::mouseClick(dlg.CommercialBox()->AddSellerButton(), Qt::LeftButton);
    ASSERT_EQ(dlg.CommercialBox()->SellerList()->count(), 1);
    Type(dlg.CommercialBox()->PriceEdit(kCompCommUnitPriceId), QStringLiteral("2400"));
    ASSERT_EQ(b->CapNomC10, 150);
    ASSERT_NEAR(b->PeukertCoeff, 1.1, 1e-9);
    ASSERT_NEAR(b->NbCycleMax->P(2).Y, 3333, 1e-9);
    ASSERT_TRUE(dlg.PricesChanged());
    leave(dlg, how);
    EXPECT_EQ(saveShown, how == 4);
    EXPECT_FALSE(dlg.isVisible()) << how;
    EXPECT_EQ(dlg.result(), mrCancel) << how;
    EXPECT_EQ(b->IsEqual(atOpening, 0xFFFFFFFFu, true), 0u) << how;
    EXPECT_EQ(b->SetToString(), atOpening.SetToString()) << how;
    EXPECT_EQ(TPricingSingleton::GetInstance().GetComponentPrices(b->NomF), nullptr) << how;
  }
  EXPECT_EQ(FileText(LithiumFile()), fileAtStart);
}

TEST_F(BatteryFormTest, OKSavesAChangedBatteryAndAsksFirstWhenTold) {
  {
    std::unique_ptr<TBattery> lfp = Read(LithiumFile());
    TBatteryForm dlg(nullptr);
    int saves = 0;
    dlg.RunSave = [&saves](TBatteryForm&, bool, bool) { return ++saves, mrNoToAll; };
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *lfp));
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(saves, 0);
  }
  // A lead-acid file of blocks of one element each stays one element, as its file and the battery check have it:
  // OK saves the capacity typed, and the battery saved is one the check lets run.
  std::unique_ptr<TBattery> b = Read(LeadAcidFile());
  b->NBlockSerie = 24;  // the demo element drawn as a 48 V bank
  ASSERT_EQ(b->Category, bcElement);
  ASSERT_EQ(b->NCellSerie, 1);
  ASSERT_GT(b->NCellSerieTot(), 1);
  {
    TBatteryForm dlg(nullptr);
    std::vector<bool> changed;
    dlg.RunSave = [&changed](TBatteryForm&, bool aChanged, bool) { return changed.push_back(aChanged), mrNoToAll; };
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *b));
    Page(dlg, "BasicTab");
    Type(dlg.Edit("CapacityC10Edit"), QStringLiteral("300"));
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrNoToAll);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_TRUE(changed[0]);
    EXPECT_EQ(b->Category, bcElement);
    EXPECT_EQ(b->CapNomC10, 300);
    EXPECT_FALSE(b->VerifBattery({}, ecNone).HasFatalError()) << b->VerifBattery({}, ecNone).EMessage;
  }
  // Opened from the economics (option 25): the commercial page first, and No to the question closes with 1.
  TBatteryForm dlg(nullptr);
  int saves = 0;
  dlg.RunSave = [&saves](TBatteryForm&, bool, bool) { return ++saves, mrNoToAll; };
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *b, kBatteryEdit | kBatteryOpenCommercial | kBatteryAskSave));
  EXPECT_EQ(dlg.PageControl()->currentWidget()->objectName(), QStringLiteral("CommercialTab"));
  Type(dlg.CommercialBox()->ManufacturerEdit(), QStringLiteral("Another maker"));
  Messages.Default = false;
  Messages.Clear();
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), mrOk);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(b->Commercial->Comment, "Another maker");
  ASSERT_EQ(Messages.Messages().size(), 1u);
  EXPECT_EQ(Messages.Messages()[0].Caption, UiText("Warning"));
}

TEST_F(BatteryFormTest, ACellMadeAModuleIsAskedFirstAndNoKeepsTheCell) {
  TBattery b;
  b.BattTechnol = btLi_LFP;
  b.SetDefaultParameters(0);
  b.CapNomC10 = 3;
  b.Category = bcCylCell;
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, b));
  QComboBox* cat = dlg.Find<QComboBox>("CategoryCBox");
  ASSERT_TRUE(cat->isVisible());
  const auto choose = [&](TBattCategory aCat) {
    const int i = cat->findData(static_cast<int>(aCat));
    ASSERT_GE(i, 0);
    // (the dialog puts the box back when the question is answered No: no stepping through it with the keys)
    cat->setCurrentIndex(i);
    emit cat->activated(i);
  };
  // No: the battery stays a cell.
  Messages.Default = false;
  ASSERT_NO_FATAL_FAILURE(choose(bcBatteryModule));
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_EQ(b.Category, bcCylCell);
  // Yes: a module, and the user is told to give its cells in series (one so far).
  Messages.Default = true;
  ASSERT_NO_FATAL_FAILURE(choose(bcBatteryModule));
  EXPECT_EQ(b.Category, bcBatteryModule);
  ASSERT_EQ(Boxes().size(), 3);
  // The question is captioned from a capital, the information after it plainly.
  EXPECT_EQ(Messages.Messages()[1].Caption, UiText("Warning", toCapital));
  EXPECT_EQ(Messages.Messages()[2].Caption, UiText("Info"));
  // A module offers racks and cabinets, no cells.
  EXPECT_LT(cat->findData(static_cast<int>(bcCylCell)), 0);
  EXPECT_GE(cat->findData(static_cast<int>(bcRack)), 0);
  dlg.reject();
}

TEST_F(BatteryFormTest, TypedCountsSelfDischargeAndCellFormatsFollowTheirRules) {
  TBattery b;
  b.BattTechnol = btLi_LFP;
  b.SetDefaultParameters(0);
  b.CapNomC10 = 5;
  b.NCellSerie = 2;
  b.Category = bcBatteryModule;
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, b));
  // One cell typed: a 5 Ah lithium cell is a cylindrical cell.
  Type(dlg.Edit("NCellSerieEdit"), QStringLiteral("1"));
  EXPECT_EQ(b.Category, bcCylCell);
  EXPECT_EQ(b.BattModeAff, bmByElement);
  // The 21700 format: 21 mm by 70 mm and 75 g, its sizes not typed.
  Page(dlg, "TechnoTab");
  ASSERT_TRUE(dlg.Find<QGroupBox>("SizesCylGroupB")->isVisible());
  EXPECT_FALSE(dlg.Find<QGroupBox>("SizesGroupB")->isVisible());
  // The hidden group's height and weight stay out of the transfers: only the cell's edits write them.
  TTransferController& tc = dlg.TransferController();
  for (int id = kBattWidthId; id <= kBattWidthId + 3; ++id) EXPECT_FALSE(tc.GetTransferControl(id)->RestoreEnabled()) << id;
  for (int id = kBattCylCellId; id <= kBattWeightCylId; ++id) EXPECT_TRUE(tc.GetTransferControl(id)->RestoreEnabled()) << id;
  QComboBox* cyl = dlg.Find<QComboBox>("CylCellComboB");
  const int i = cyl->findData(static_cast<int>(cr21700));
  ASSERT_GE(i, 0);
  ASSERT_NO_FATAL_FAILURE(Choose(cyl, i));
  EXPECT_NEAR(b.Commercial->Diameter, 0.021, 1e-12);
  EXPECT_NEAR(b.Commercial->Hauteur, 0.070, 1e-12);
  EXPECT_NEAR(b.Commercial->Weight, 0.075, 1e-12);
  EXPECT_EQ(dlg.Edit("DiameterEdit")->text(), QStringLiteral("21"));
  EXPECT_FALSE(dlg.Edit("DiameterEdit")->isEnabled());
  // A monthly self-discharge of 3 % gives the current whose monthly loss at the reference temperature is 3 %.
  Page(dlg, "ModelTab");
  Type(dlg.Edit("SelfDischMonthlyEdit"), QStringLiteral("3"));
  EXPECT_NEAR(b.SelfDischMonthFrac(b.BattTempRef), 0.03, 1e-6);
  Type(dlg.Edit("SelfDischEdit"), QStringLiteral("0"));
  EXPECT_EQ(dlg.Edit("SelfDischMonthlyEdit")->text(), QStringLiteral("0.0"));
  // The temperature coefficient is lead-acid's only.
  EXPECT_FALSE(dlg.Edit("TempCoeffEdit")->isVisible());
  dlg.reject();
}

TEST_F(BatteryFormTest, AStringOfParallelCellsGivesItsCapacityAndResistancePerString) {
  TBattery b;
  b.BattTechnol = btLi_LFP;
  b.SetDefaultParameters(0);
  b.NCellSerie = 4;
  b.NCellParall = 2;
  b.Category = bcBatteryModule;
  b.BattModeAff = bmByString;
  TBatteryForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, b));
  ASSERT_EQ(b.BattModeAff, bmByString);
  EXPECT_EQ(dlg.Find<QLabel>("NomCapacityULabel")->text(), QStringLiteral("Ah/string"));
  EXPECT_EQ(dlg.Find<QLabel>("ResInterneULabel")->text(), ComponentUnit(uimOhm) + QStringLiteral("/string"));
  EXPECT_EQ(dlg.Find<QLabel>("NomVoltageULabel")->text(), QStringLiteral("V"));
  // The depth of discharge of the lifetime energy with the percent sign where English puts it.
  EXPECT_TRUE(dlg.Find<QLabel>("TotalEnergyVLabel")->toolTip().contains(QStringLiteral(" 95% DOD")))
      << dlg.Find<QLabel>("TotalEnergyVLabel")->toolTip().toStdString();
  dlg.reject();
}

TEST_F(BatteryFormTest, ANiCdBatteryCannotBeClosedWithOK) {
  std::unique_ptr<TBattery> b = Read(LeadAcidFile());
  b->BattTechnol = btNiCd_Open_Plates;
  TBatteryForm dlg(nullptr);
  int saves = 0;
  dlg.RunSave = [&saves](TBatteryForm&, bool, bool) { return ++saves, mrNoToAll; };
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *b));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(saves, 0);
  ASSERT_EQ(Boxes().size(), 1);
  dlg.reject();
}

TEST_F(BatteryFormTest, TheDatabasesToolOpensBatteriesAndGenerators) {
  RegisterComponentDialogs();
  EXPECT_TRUE(HasDefinitionDialog(pvBattery));
  EXPECT_TRUE(HasDefinitionDialog(pvGenerator));
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// Add seller from the battery dialog offers the makers and retailers of batteries, and the contacts that name no
// category or no component; a PV module maker is not offered.
TEST_F(BatteryFormTest, AddSellerOffersTheBatterySellersOnly) {
  const fs::path dir = ObjPVTypeDir(pvAddress);
  fs::create_directories(dir);
  struct TStoredSeller {
    const char* File;
    const char* Company;
    uint32_t Bits;
    bool Offered;
  };
  const TStoredSeller sellers[] = {
      {"BattShop.REV", "Battery Shop", (1u << 5) | (1u << 10), true},
      {"PanelMkr.REV", "Panel Maker", (1u << 4) | (1u << 8), false},
      {"AnyShop.REV", "Any Shop", 0, true},
  };
  TListeObjetsPV* list = DatabaseListOfType(pvAddress);
  ASSERT_NE(list, nullptr);
  const uint16_t selBefore = list->SelOption;
  for (const TStoredSeller& s : sellers) {
    TSeller seller;
    seller.Comment = s.Company;
    seller.Calcul = s.Bits;
    ASSERT_TRUE(seller.WriteObj(s.File, dir.string()).HasNoFatalError());
    list->AddToList(&seller);
  }
  std::unique_ptr<TBattery> b = Read(LeadAcidFile());
  TBatteryForm dlg(nullptr);
  QStringList offered;
  dlg.RunSellerChoice = [&offered](TComponentForm&, tObjPVType aType, const std::string& aName,
                                   const std::string& aCode) {
    TContactSelectForm choice(nullptr, aType, aName, aCode);
    choice.show();
    choice.FillSellers();
    for (int i = 0; i < choice.SellerBox()->count(); ++i) offered << choice.SellerBox()->itemData(i).toString();
    return 2;
  };
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *b));
  Page(dlg, "CommercialTab");
  QTest::mouseClick(dlg.CommercialBox()->AddSellerButton(), Qt::LeftButton);
  dlg.reject();
  list->SelOption = selBefore;
  for (const TStoredSeller& s : sellers) {
    EXPECT_EQ(offered.contains(QString::fromLatin1(s.File)), s.Offered) << s.File;
    fs::remove(dir / s.File);
  }
}

}  // namespace
}  // namespace tarvik::ui
