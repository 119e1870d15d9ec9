// The PV module dialog's model page acting as a user: shunt points placed with the right button on the picture and
// fitted, the derived labels, a typed series resistance leaving its default only once read back, Cancel giving the
// module back.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QTreeView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "components/pv_module/pv_module.h"
#include "plot/content/module_plots.h"
#include "plot/engine/plot_axis.h"
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>

#include "components/pv_module/iam.h"
#include "components/pv_module/oper_points.h"
#include "plot/content/curve_set_plot.h"
#include "plot/editing/iam_plot.h"
#include "ui/components/pvmodule/additional_data_page.h"
#include "ui/components/pvmodule/iam_custom_page.h"
#include "components/pv_module/meas_points.h"
#include "ui/components/pvmodule/lowlight_page.h"
#include "ui/components/pvmodule/measured_iv_page.h"
#include "base/objects/commercial.h"
#include "plot/meteo/meteo_check_plots.h"
#include "components/pv_module/sandia_module.h"
#include "ui/components/pvmodule/sandia_page.h"
#include "components/pv_module/iam_year_table.h"
#include "project/orientation/orientation_report.h"
#include "meteo/meteo.h"
#include "plot/pvmodule/iam_tool_plots.h"
#include "ui/components/pvmodule/iam_tool_form.h"
#include "ui/components/pvmodule/shaded_module_form.h"
#include "ui/components/common/model_image.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/pvmodule/model_optimize_view.h"
#include "ui/components/pvmodule/model_tabs.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/components/pvmodule/model_page_host.h"
#include "ui/components/pvmodule/model_params_page.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/transfer_controller.h"
#include "base/environment/params.h"
#include "base/objects/obj_load.h"
#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/objects/obj_pv_types.h"
#include "project/project/project.h"
#include "util/text/number_format.h"
#include <QClipboard>
#include "util/core/global_vars.h"
#include "ui/framework/ui_text.h"
#include "ui_test_app.h"
#include "util/core/log.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::CopyDemoTree;
using tarvik_testing::EnsureUiApp;
using tarvik_testing::TMessageHook;
using tarvik_testing::RetypeEdit;
using tarvik_testing::ShowFilledAndActive;
using tarvik_testing::Type;

class PVModelPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureUiApp();
    QDir d(CopyDemoTree(QStringLiteral("pv_model_pages")));
    d.cdUp();
    ASSERT_EQ(fModule.ReadObjet(d.filePath(QStringLiteral("PVModules/Tarvik_TarvikDemo330M.pan")).toStdString()), 0);
    ASSERT_TRUE(fModule.SetFullModele().HasNoFatalError());
    fDlg = std::make_unique<TPVModulePageHost>(nullptr, fModule);
    fPage = new TModelParamsPage(fDlg->Pages(), fModule, fDlg->TransferController());
    fDlg->AddPage(fPage, QStringLiteral("Model"));
  }
  void TearDown() override { fDlg.reset(); }
  TPVModule fModule;
  std::unique_ptr<TPVModulePageHost> fDlg;
  TModelParamsPage* fPage = nullptr;
};

TEST_F(PVModelPagesTest, ShuntPointsPlacedWithTheMouseAreFitted) {
  fPage->StartSubPage = 1;
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  TPVModelImage* img = fPage->RShuntImage();
  ASSERT_TRUE(img->isVisible());
  img->Redraw();
  TRShuntPlot* plot = fPage->RShuntPlot();
  ASSERT_NE(plot->AxeX, nullptr);
  // Points of a known law, R0 = 4 Rshunt, E = 5.5, at 100, 300 and 700 W/m².
  const double rsh = fModule.Rshunt, r0 = 4 * rsh, e = std::exp(-5.5);
  const double base = (rsh - r0 * e) / (1 - e);
  const double gs[] = {100, 300, 700};
  for (double g : gs) {
    const double r = base + (r0 - base) * std::exp(-5.5 * g / 1000);
    const QPoint at(plot->AxeX->ValPixS(g, false), plot->AxeY->ValPixS(r, false));
    QTest::mouseClick(img, Qt::RightButton, Qt::NoModifier, at);
    img->Redraw();
  }
  ASSERT_TRUE(fModule.RpMesure);
  EXPECT_EQ(fModule.RpMesure->NPtsEff, 3);
  EXPECT_EQ(fModule.RP0Fit, 0.0);  // placing points clears a former fit
  EXPECT_TRUE(fPage->RShNPtsLabel()->text().startsWith(QStringLiteral("3")));
  QTest::mouseClick(fPage->RShFitBtn(), Qt::LeftButton);
  // The pixels round the points a little: the law comes back within a few percent.
  EXPECT_NEAR(fModule.RP0Fit, r0, 0.08 * r0);
  EXPECT_NEAR(fModule.RPExpFit, 5.5, 0.5);
  EXPECT_DOUBLE_EQ(fModule.RShunt_0, fModule.RP0Fit);
  EXPECT_DOUBLE_EQ(fModule.RShuntExp, fModule.RPExpFit);
  // A point held tells its irradiance and resistance beside the mouse until it is let go.
  {
    const QPoint held(plot->AxeX->ValPixS(fModule.RpMesure->P(1).X, false),
                      plot->AxeY->ValPixS(fModule.RpMesure->P(1).Y, false));
    QTest::mousePress(img, Qt::LeftButton, Qt::NoModifier, held);
    QLabel* label = fPage->RShuntMouseLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_GE(label->width(), 100);
    EXPECT_GE(label->height(), 30);
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << label->text().toStdString();
    EXPECT_EQ(lines[0], UiText("GIncid") + QStringLiteral("=") + QString::number(std::lround(fPage->GIncMes)) +
                            QLatin1Char(' ') + ComponentUnit(uiW_m2));
    EXPECT_EQ(lines[1], UiText("RSh") + QStringLiteral(" = ") + QString::number(std::lround(fPage->RShMes)) +
                            QLatin1Char(' ') + ComponentUnit(uiOhm));
    QTest::mouseRelease(img, Qt::LeftButton, Qt::NoModifier, held);
    EXPECT_EQ(fPage->RShuntMouseLabel(), nullptr);
    img->Redraw();
  }
  // A right click on a point removes it.
  const QPoint on(plot->AxeX->ValPixS(fModule.RpMesure->P(2).X, false),
                  plot->AxeY->ValPixS(fModule.RpMesure->P(2).Y, false));
  QTest::mouseClick(img, Qt::RightButton, Qt::NoModifier, on);
  EXPECT_EQ(fModule.RpMesure->NPtsEff, 2);
  // Cancel: the module as it came, without the points.
  fDlg->reject();
  EXPECT_FALSE(fModule.RpMesure);
}

TEST_F(PVModelPagesTest, DerivedLabelsAndTypedSeriesResistance) {
  fModule.SetRSerieDefault(true);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  const struct {
    double I0, Mu;
    const char *I0Text, *MuText;
  } cases[] = {{25, 0, "25.0 nA", ""}, {2.5, -0.0012, "2.500 nA", "- 0.001/K"}, {2.5, 0.002, "2.500 nA", "+ 0.002/K"}};
  for (const auto& c : cases) {
    fModule.I0Ref = c.I0;
    fModule.muGamma = c.Mu;
    fDlg->TransferController().ClearActualSender();
    fDlg->StoreVariables();
    EXPECT_EQ(fPage->DiodeSaturVLabel()->text(), QString::fromLatin1(c.I0Text));
    EXPECT_EQ(fPage->MuGammaLabel()->text(), QString::fromLatin1(c.MuText));
  }
  ASSERT_TRUE(fModule.SetFullModele().HasNoFatalError());
  fModule.SetRSerieDefault(true);
  fDlg->StoreVariables();
  // Typing alone keeps the default (the entry may still be refused); the value read back ends it.
  RetypeEdit(fPage->RSerieEdit(), QStringLiteral("0.18"));
  EXPECT_TRUE(fModule.UsesRSerieDefault());
  QTest::keyClick(fPage->RSerieEdit(), Qt::Key_Tab);
  EXPECT_NEAR(fModule.Rserie, 0.18, 1e-9);
  EXPECT_FALSE(fModule.UsesRSerieDefault());
  EXPECT_FALSE(fPage->RSerieCheckB()->isChecked());
}

// A series resistance typed above the model's maximum is said, and brought just under the maximum.
TEST_F(PVModelPagesTest, ASeriesResistanceAboveItsMaximumIsSaidAndBroughtUnderIt) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  const double rsMax = fModule.RSMax;
  ASSERT_GT(rsMax, 0.05);
  ASSERT_LT(rsMax, 20);
  tarvik_testing::TMessageHook hook;
  hook.Default = true;
  RetypeEdit(fPage->RSerieEdit(), QString::number(rsMax * 2, 'f', 3));
  QTest::keyClick(fPage->RSerieEdit(), Qt::Key_Tab);
  EXPECT_NEAR(fModule.Rserie, 0.995 * rsMax, 1e-6);
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_TRUE(hook.LastText().contains(QString::number(rsMax, 'f', 3))) << hook.LastText().toStdString();
  EXPECT_NEAR(fPage->RSerieEdit()->text().toDouble(), 0.995 * rsMax, 0.001);
}

// A series resistance typed under 0.01 ohm is said: the model takes no less, and the edit keeps 0.01 ohm.
TEST_F(PVModelPagesTest, ASeriesResistanceUnderTheHundredthOfAnOhmIsSaid) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  tarvik_testing::TMessageHook hook;
  hook.Default = true;
  RetypeEdit(fPage->RSerieEdit(), QStringLiteral("0.004"));
  QTest::keyClick(fPage->RSerieEdit(), Qt::Key_Tab);
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_EQ(hook.LastText(), UiText("DefineRSerieGT_001Ohm"));
  EXPECT_NEAR(fModule.Rserie, 0.01, 1e-9);
}

// The database keeper's tool waits hidden until the hidden parameters ask for it; it then says how near Rserie
// stands to its maximum, after each edit.
TEST_F(PVModelPagesTest, TheDatabaseToolShowsOnlyWhenTheHiddenParametersAskForIt) {
  const TParams atStart = GlobalParams();
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  EXPECT_FALSE(fPage->DatabaseUpdateGroup()->isVisible());
  TParams p = atStart;
  // A parameter the program's file does not hold: the user's file adds it.
  ASSERT_TRUE(p.Add(pi_DBToolsShow, 0));
  p.SetVal(pi_DBToolsShow, 1);
  SetGlobalParams(p);
  const double rsMax = fModule.RSMax;
  ASSERT_GT(rsMax, 0.05);
  RetypeEdit(fPage->RSerieEdit(), QString::number(rsMax / 2, 'f', 3));
  QTest::keyClick(fPage->RSerieEdit(), Qt::Key_Tab);
  EXPECT_TRUE(fPage->DatabaseUpdateGroup()->isVisible());
  EXPECT_EQ(fPage->DebugRsRsMaxLabel()->text().toStdString(),
            ReStr(100.0 * fModule.Rserie / rsMax, 0, 1) + " %");
  SetGlobalParams(atStart);
}

// The default boxes of the zero-irradiance shunt resistance and of the recombination answer a click: the default
// comes back and the box stays ticked; a value typed in the edit leaves the default.
TEST_F(PVModelPagesTest, DefaultBoxesOfTheShuntExponentAndTheRecombinationPutTheDefaultBack) {
  const double rsh = fModule.Rshunt;
  // Four times Rshunt for crystalline cells, to the nearest 100 ohm below 500 ohm, else to the nearest 500.
  const double rsh0Default = rsh < 500 ? std::round(4 * rsh / 100) * 100 : std::round(4 * rsh / 500) * 500;
  TPVModule cdte;
  cdte.CopyInst(fModule);
  cdte.Technol = mtCdTe;
  ASSERT_TRUE(cdte.SetFullModele().HasNoFatalError());
  const double d2Default = cdte.D2muTauDefault(false);
  ASSERT_GT(d2Default, 0.1);
  const struct {
    const char* Case;
    tModTechnol Technol;
    int Tab;  // the sub-page, in the order of its tabs
    const char *Box, *Edit, *Typed;
    int Bit;
    double TPVModule::*Var;
    double Default;
  } cases[] = {
      {"RShunt_0", mtSiMono, 1, "RSh0CheckB", "RSh0Edit", "7777", kPVMRSh0Default, &TPVModule::RShunt_0,
       rsh0Default},
      {"recombination", mtCdTe, 2, "RecombCheckB", "RecombEdit", "0.05", kPVMD2MuTauDefault,
       &TPVModule::D2MuTau, d2Default},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    fDlg.reset();
    fModule.Technol = c.Technol;
    ASSERT_TRUE(fModule.SetFullModele().HasNoFatalError());
    fDlg = std::make_unique<TPVModulePageHost>(nullptr, fModule);
    fPage = new TModelParamsPage(fDlg->Pages(), fModule, fDlg->TransferController());
    fDlg->AddPage(fPage, QStringLiteral("Model"));
    ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
    QTabWidget* sub = fPage->SubPages();
    const int tab = c.Tab;
    ASSERT_TRUE(sub->isTabVisible(tab));
    QTest::mouseClick(sub->tabBar(), Qt::LeftButton, {}, sub->tabBar()->tabRect(tab).center());
    auto* box = fPage->findChild<QCheckBox*>(QLatin1String(c.Box));
    auto* edit = fPage->findChild<QLineEdit*>(QLatin1String(c.Edit));
    ASSERT_TRUE(box != nullptr && edit != nullptr && box->isVisible());
    RetypeEdit(edit, QLatin1String(c.Typed));
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_NEAR(fModule.*c.Var, QString::fromLatin1(c.Typed).toDouble(), 1e-9);
    EXPECT_FALSE(fModule.CalculBit(c.Bit));
    EXPECT_FALSE(box->isChecked());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(box));
    EXPECT_TRUE(fModule.CalculBit(c.Bit));
    EXPECT_NEAR(fModule.*c.Var, c.Default, 1e-6 * c.Default);
    EXPECT_TRUE(box->isChecked());
    EXPECT_NEAR(edit->text().toDouble(), c.Default, 0.01 * c.Default);
    fDlg->reject();
  }
}

// The recombination term's range and default are those of the resistances as they are when its sub-page is
// shown, after a shunt resistance typed on the first one; its warning on the temperature sub-page is there only
// for a module that uses the term.
TEST_F(PVModelPagesTest, TheRecombinationSubPageTakesTheRangeOfTheResistancesTyped) {
  fDlg.reset();
  fModule.Technol = mtCdTe;
  ASSERT_TRUE(fModule.SetFullModele().HasNoFatalError());
  fDlg = std::make_unique<TPVModulePageHost>(nullptr, fModule);
  fPage = new TModelParamsPage(fDlg->Pages(), fModule, fDlg->TransferController());
  fDlg->AddPage(fPage, QStringLiteral("Model"));
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  QTabWidget* sub = fPage->SubPages();
  const auto* warning = fPage->findChild<QLabel*>(QStringLiteral("TemperCoeffInfo3Label"));
  ASSERT_NE(warning, nullptr);
  EXPECT_FALSE(warning->isHidden());
  auto* rsh = fPage->findChild<QLineEdit*>(QStringLiteral("RShuntEdit"));
  ASSERT_NE(rsh, nullptr);
  const double maxBefore = fModule.CalculD2MuTauMax();
  tarvik_testing::TMessageHook boxes;
  RetypeEdit(rsh, QString::number(std::round(fModule.Rshunt * 0.4)));
  QTest::keyClick(rsh, Qt::Key_Tab);
  const double maxAfter = fModule.CalculD2MuTauMax();
  ASSERT_GT(std::fabs(maxAfter - maxBefore), 1e-3) << maxBefore;
  QTest::mouseClick(sub->tabBar(), Qt::LeftButton, {}, sub->tabBar()->tabRect(2).center());
  auto* recomb = dynamic_cast<TTransferControlEdit*>(fDlg->TransferController().GetTransferControl(kMPRecombId));
  ASSERT_NE(recomb, nullptr);
  EXPECT_NEAR(recomb->ValMax(), maxAfter, 1e-9);
  EXPECT_NEAR(recomb->DefaultVal(), fModule.D2muTauDefault(false), 1e-9);
  fDlg->reject();
  // A crystalline module: no recombination term, no warning.
  fDlg.reset();
  fModule.Technol = mtSiMono;
  ASSERT_TRUE(fModule.SetFullModele().HasNoFatalError());
  fDlg = std::make_unique<TPVModulePageHost>(nullptr, fModule);
  fPage = new TModelParamsPage(fDlg->Pages(), fModule, fDlg->TransferController());
  fDlg->AddPage(fPage, QStringLiteral("Model"));
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  const int temper = fPage->SubPages()->indexOf(fPage->findChild<QWidget*>(QStringLiteral("TempCoeffTab")));
  if (temper >= 0) fPage->SubPages()->setCurrentIndex(temper);
  EXPECT_TRUE(fPage->findChild<QLabel*>(QStringLiteral("TemperCoeffInfo3Label"))->isHidden());
  fDlg->reject();
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// A left-button mouse event delivered to the picture itself (a sub-page shown a moment ago may not be laid out on
// the window yet, where a click would be routed by position).
void PVModelMouse(QWidget* aTarget, QEvent::Type aType, QPoint aAt) {
  QMouseEvent e(aType, QPointF(aAt), aTarget->mapToGlobal(QPointF(aAt)),
                aType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                aType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(aTarget, &e);
}

class PVModelAdditionalTest : public PVModelPagesTest {
 protected:
  void SetUp() override {
    EnsureUiApp();
    QDir d(CopyDemoTree(QStringLiteral("pv_model_additional")));
    d.cdUp();
    ASSERT_EQ(fModule.ReadObjet(d.filePath(QStringLiteral("PVModules/Tarvik_TarvikDemo330M.pan")).toStdString()), 0);
    ASSERT_TRUE(fModule.SetFullModele().HasNoFatalError());
    fDlg = std::make_unique<TPVModulePageHost>(nullptr, fModule);
    fAdd = new TAdditionalDataPage(fDlg->Pages(), fModule, fDlg->TransferController());
    fDlg->AddPage(fAdd, QStringLiteral("Additional"));
  }
  TAdditionalDataPage* fAdd = nullptr;
};

TEST_F(PVModelAdditionalTest, NewLowLightPointsAndAListOfTheSTCPointAloneDropped) {
  for (double* r : {&fModule.RelEffic800, &fModule.RelEffic700, &fModule.RelEffic600, &fModule.RelEffic400,
                    &fModule.RelEffic200})
    *r = kPVUndef;
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  fAdd->SubPages()->setCurrentWidget(fAdd->LowLight());
  ASSERT_TRUE(fModule.OperPoints);
  EXPECT_EQ(fModule.OperPoints->Count(), 1);  // the STC point made on entering
  EXPECT_EQ(fAdd->LowLight()->ListBox()->count(), 1);
  // One point: the list's hint says how to modify it; two or more: how to reorder them too.
  const QString modify = QStringLiteral("Click a point of the list to modify it in the values below.");
  const QString reorder = QStringLiteral("Drag a point onto another row to change the order of the list.");
  EXPECT_EQ(fAdd->LowLight()->ListBox()->toolTip(), modify);
  // Leaving with the STC point alone: the module keeps no list.
  fAdd->SubPages()->setCurrentWidget(fAdd->SecondaryTab());
  EXPECT_FALSE(fModule.OperPoints);
  fAdd->SubPages()->setCurrentWidget(fAdd->LowLight());
  ASSERT_TRUE(fModule.OperPoints);
  const double want[] = {800, 600, 400, 200, 0};
  for (double w : want) {
    QTest::mouseClick(fAdd->LowLight()->AddButton(), Qt::LeftButton);
    const TOperPoints& pts = *fModule.OperPoints;
    EXPECT_DOUBLE_EQ(pts.OperPoint(pts.Count())->OPGRef, w);
  }
  EXPECT_EQ(fAdd->LowLight()->ListBox()->count(), 6);
  EXPECT_EQ(fAdd->LowLight()->ListBox()->toolTip(), modify + QLatin1Char('\n') + reorder);
  // The STC point is not deleted; another one is.
  fAdd->LowLight()->ListBox()->setCurrentRow(0);
  QTest::mouseClick(fAdd->LowLight()->DeleteButton(), Qt::LeftButton);
  EXPECT_EQ(fModule.OperPoints->Count(), 6);
  fAdd->LowLight()->ListBox()->setCurrentRow(2);
  QTest::mouseClick(fAdd->LowLight()->DeleteButton(), Qt::LeftButton);
  EXPECT_EQ(fModule.OperPoints->Count(), 5);
}

// The arrow keys walk the point's edits in their screen order: with measured values (a new point, none typed yet)
// from the irradiance straight to Pmp, then Voc below it and Isc beside; for a point given by its relative
// efficiency from the irradiance down to it and across to Pmp.
TEST_F(PVModelAdditionalTest, LowLightArrowKeysFollowTheShownEdits) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  fAdd->SubPages()->setCurrentWidget(fAdd->LowLight());
  TLowLightPage* ll = fAdd->LowLight();
  auto* define = ll->findChild<QRadioButton*>(QStringLiteral("OPDefPointsRadioB"));
  ASSERT_NE(define, nullptr);
  QTest::mouseClick(define, Qt::LeftButton);
  QTest::mouseClick(ll->AddButton(), Qt::LeftButton);
  QApplication::processEvents();
  const auto edit = [ll](const char* aName) { return ll->findChild<QLineEdit*>(QLatin1String(aName)); };
  auto* calc = ll->findChild<QCheckBox*>(QStringLiteral("OPRelEfficCheckB"));
  ASSERT_NE(calc, nullptr);
  ASSERT_TRUE(calc->isChecked());
  ASSERT_TRUE(edit("OPIrradEdit")->isVisible());
  const struct {
    const char* From;
    Qt::Key Key;
    const char* To;
  } given[] = {{"OPIrradEdit", Qt::Key_Down, "OPRelEfficEdit"},
               {"OPRelEfficEdit", Qt::Key_Right, "OP_PmpEdit"},
               {"OP_PmpEdit", Qt::Key_Up, "OPTemperEdit"}},
    measured[] = {{"OPIrradEdit", Qt::Key_Down, "OP_PmpEdit"}, {"OP_PmpEdit", Qt::Key_Down, "OP_VOCEdit"},
                  {"OP_VOCEdit", Qt::Key_Left, "OP_ISCEdit"},  {"OP_ISCEdit", Qt::Key_Down, "OP_IMPEdit"},
                  {"OP_IMPEdit", Qt::Key_Right, "OP_VMPEdit"}, {"OP_VMPEdit", Qt::Key_Up, "OP_VOCEdit"}};
  const auto walk = [&](const auto& aSteps) {
    for (const auto& st : aSteps) {
      QLineEdit* from = edit(st.From);
      ASSERT_NE(from, nullptr) << st.From;
      from->setFocus();
      QTest::keyClick(from, st.Key);
      QWidget* now = QApplication::focusWidget();
      EXPECT_EQ(now != nullptr ? now->objectName().toStdString() : std::string(), st.To) << st.From;
    }
  };
  walk(measured);
  QTest::mouseClick(calc, Qt::LeftButton);
  ASSERT_FALSE(calc->isChecked());
  walk(given);
}

// Dragging a row of the low-light list onto another moves its point there and keeps it selected.
// The low-light page's series resistance of its working model meets the same limits as the model page's: under
// 0.01 ohm and above the working model's maximum are said, the latter brought just under that maximum.
TEST_F(PVModelAdditionalTest, LowLightSeriesResistanceLimitsAreSaid) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  fAdd->SubPages()->setCurrentWidget(fAdd->LowLight());
  TLowLightPage* ll = fAdd->LowLight();
  ASSERT_NE(ll->Wrk(), nullptr);
  ASSERT_TRUE(ll->RSerieEdit()->isVisible());
  const double rsMax = ll->Wrk()->RSMax;
  ASSERT_GT(rsMax, 0.05);
  ASSERT_LT(rsMax, 5);
  tarvik_testing::TMessageHook hook;
  hook.Default = true;
  RetypeEdit(ll->RSerieEdit(), QString::number(rsMax * 1.5, 'f', 3));
  QTest::keyClick(ll->RSerieEdit(), Qt::Key_Tab);
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_TRUE(hook.LastText().contains(ComponentNum(rsMax, 3))) << hook.LastText().toStdString();
  EXPECT_NEAR(ll->Wrk()->Rserie, 0.995 * rsMax, 1e-6);
  RetypeEdit(ll->RSerieEdit(), QStringLiteral("0.002"));
  QTest::keyClick(ll->RSerieEdit(), Qt::Key_Tab);
  ASSERT_EQ(hook.Count(), 2) << hook.Texts();
  EXPECT_EQ(hook.LastText(), UiText("DefineRSerieGT_001Ohm"));
  EXPECT_NEAR(ll->Wrk()->Rserie, 0.01, 1e-9);
  // A typed value is the low-light points' series resistance, no longer the default.
  RetypeEdit(ll->RSerieEdit(), QString::number(rsMax * 0.5, 'f', 3));
  QTest::keyClick(ll->RSerieEdit(), Qt::Key_Tab);
  EXPECT_TRUE(ll->Wrk()->IsRsFromLowLight());
  EXPECT_FALSE(ll->Wrk()->UsesRSerieDefault());
}

// A point typed at the operating condition of another one is said so in red; the message stays in sight when the
// plot replaces the point's values, and the rows list each value with its unit and a semicolon.
TEST_F(PVModelAdditionalTest, LowLightPointMessagesStayInSightOverThePlot) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  fAdd->SubPages()->setCurrentWidget(fAdd->LowLight());
  TLowLightPage* ll = fAdd->LowLight();
  ASSERT_TRUE(fModule.OperPoints);
  QTest::mouseClick(ll->PlotKindRadio(0), Qt::LeftButton);
  QTest::mouseClick(ll->AddButton(), Qt::LeftButton);
  ASSERT_EQ(ll->NoOperPointSel, 2);
  EXPECT_TRUE(ll->ListBox()->item(1)->text().startsWith(QStringLiteral(" 800 W/m2;  25 °C;")))
      << ll->ListBox()->item(1)->text().toStdString();
  RetypeEdit(ll->IrradEdit(), QStringLiteral("990"));
  QTest::keyClick(ll->IrradEdit(), Qt::Key_Tab);
  RetypeEdit(ll->TemperEdit(), QStringLiteral("25.5"));
  QTest::keyClick(ll->TemperEdit(), Qt::Key_Tab);
  EXPECT_EQ(ll->InfoLabel()->text(), UiText("PointAleadyExists"));
  EXPECT_EQ(ll->InfoLabel()->styleSheet(), QStringLiteral("color: red"));
  EXPECT_TRUE(ll->InfoLabel()->isVisible());
  QTest::mouseClick(ll->PlotKindRadio(1), Qt::LeftButton);
  EXPECT_EQ(ll->InfoLabel()->text(), UiText("PointAleadyExists"));
  EXPECT_TRUE(ll->InfoLabel()->isVisible());
}

// A module whose check fails cannot use the low-light tool: the box says why, and the user is taken to where the
// module is mended (here, the secondary parameters), with no list of points made.
TEST_F(PVModelAdditionalTest, AnInvalidModuleIsKeptOutOfTheLowLightPage) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  fAdd->SubPages()->setCurrentWidget(fAdd->SecondaryTab());
  fModule.Voc = 0;
  tarvik_testing::TMessageHook hook;
  fAdd->SubPages()->setCurrentWidget(fAdd->LowLight());
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_TRUE(hook.LastText().startsWith(UiText("LowLightToolAvailable"))) << hook.LastText().toStdString();
  EXPECT_TRUE(QTest::qWaitFor([this] { return fAdd->SubPages()->currentWidget() == fAdd->SecondaryTab(); }));
  EXPECT_FALSE(fModule.OperPoints);
}

TEST_F(PVModelAdditionalTest, LowLightPointDraggedToTheTopOfTheList) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  fAdd->SubPages()->setCurrentWidget(fAdd->LowLight());
  ASSERT_TRUE(fModule.OperPoints);
  for (int k = 0; k < 2; ++k) QTest::mouseClick(fAdd->LowLight()->AddButton(), Qt::LeftButton);
  // 1000 (the STC point), 800, 600 W/m².
  QListWidget* list = fAdd->LowLight()->ListBox();
  ASSERT_EQ(list->count(), 3);
  QWidget* vp = list->viewport();
  const QPoint row3 = list->visualItemRect(list->item(2)).center(), row1 = list->visualItemRect(list->item(0)).center();
  PVModelMouse(vp, QEvent::MouseButtonPress, row3);
  PVModelMouse(vp, QEvent::MouseMove, row1);
  PVModelMouse(vp, QEvent::MouseButtonRelease, row1);
  const TOperPoints& pts = *fModule.OperPoints;
  const double want[] = {600, 1000, 800};
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(pts.OperPoint(i + 1)->OPGRef, want[i]) << i;
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(fAdd->LowLight()->NoOperPointSel, 1);
  EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral(" 600")));
  // A press and release on one row moves nothing.
  PVModelMouse(vp, QEvent::MouseButtonPress, row1);
  PVModelMouse(vp, QEvent::MouseButtonRelease, row1);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(pts.OperPoint(i + 1)->OPGRef, want[i]) << i;
  // Down to the last row: the two below move up by one.
  PVModelMouse(vp, QEvent::MouseButtonPress, row1);
  PVModelMouse(vp, QEvent::MouseMove, row3);
  PVModelMouse(vp, QEvent::MouseButtonRelease, row3);
  const double down[] = {1000, 800, 600};
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(pts.OperPoint(i + 1)->OPGRef, down[i]) << i;
  EXPECT_EQ(list->currentRow(), 2);
}

// The arrows of the low-light plot's ordinate move its upper or lower end, and a refresh keeps the range chosen.
TEST_F(PVModelAdditionalTest, LowLightPlotOrdinateEndsMovedByTheirArrows) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  fAdd->SubPages()->setCurrentWidget(fAdd->LowLight());
  for (int k = 0; k < 3; ++k) QTest::mouseClick(fAdd->LowLight()->AddButton(), Qt::LeftButton);
  TLowLightPage& page = *fAdd->LowLight();
  ASSERT_TRUE(page.ScaleArrow(false, true)->isVisible());
  TOperPointsPlot& plot = *page.Plot();
  ASSERT_NE(plot.AxeY, nullptr);
  const double low0 = plot.AxeY->ValLow, up0 = plot.AxeY->ValUp;
  ASSERT_GT(up0, low0);
  QTest::mouseClick(page.ScaleArrow(false, true), Qt::LeftButton);
  EXPECT_GT(plot.AxeY->ValUp, up0);
  EXPECT_DOUBLE_EQ(plot.AxeY->ValLow, low0);
  const double up1 = plot.AxeY->ValUp;
  QTest::mouseClick(page.ScaleArrow(true, false), Qt::LeftButton);
  EXPECT_LT(plot.AxeY->ValLow, low0);
  EXPECT_DOUBLE_EQ(plot.AxeY->ValUp, up1);
  const double low1 = plot.AxeY->ValLow;
  fDlg->StoreVariables();
  EXPECT_DOUBLE_EQ(plot.AxeY->ValLow, low1);
  EXPECT_DOUBLE_EQ(plot.AxeY->ValUp, up1);
  // Back down: the upper end below its first place.
  QTest::mouseClick(page.ScaleArrow(false, false), Qt::LeftButton);
  QTest::mouseClick(page.ScaleArrow(false, false), Qt::LeftButton);
  EXPECT_LT(plot.AxeY->ValUp, up0);
}

TEST_F(PVModelAdditionalTest, MeasuredCurvePastedWholeBeyondFourHundredPoints) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  fAdd->SubPages()->setCurrentWidget(fAdd->MeasuredIV());
  // 450 lines of voltage and current, tab-separated, as a spreadsheet copies two columns.
  std::string text;
  for (int k = 0; k < 450; ++k)
    text += std::to_string(k * 0.09) + "\t" + std::to_string(9.0 - k * 0.02) + "\r\n";
  fAdd->MeasuredIV()->PasteText(text, true);
  ASSERT_TRUE(fModule.MeasPoints);
  EXPECT_EQ(fModule.MeasPoints->Count(), 450);
  EXPECT_EQ(fAdd->MeasuredIV()->NMeasPoints, 450);
  EXPECT_NEAR(fModule.MeasPoints->MeasPoint(450)->MeasVoltage, 449 * 0.09, 1e-3);
  EXPECT_NEAR(fModule.MeasPoints->MeasPoint(450)->MeasCurrent, 9.0 - 449 * 0.02, 1e-3);
  // The currents alone: point i takes the i-th value.
  std::string currents;
  for (int k = 0; k < 450; ++k) currents += std::to_string(1.5 - k * 0.001) + "\r\n";
  fAdd->MeasuredIV()->PasteText(currents, false);
  EXPECT_NEAR(fModule.MeasPoints->MeasPoint(2)->MeasCurrent, 1.499, 1e-6);
  EXPECT_NEAR(fModule.MeasPoints->MeasPoint(2)->MeasVoltage, 0.09, 1e-3);
}

TEST_F(PVModelAdditionalTest, MeasuredPointInsertedBeforeAndDeletedAtTheRowLeftLast) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  fAdd->SubPages()->setCurrentWidget(fAdd->MeasuredIV());
  TMeasuredIVPage& page = *fAdd->MeasuredIV();
  std::string text;
  for (int k = 1; k <= 10; ++k) text += std::to_string(k * 4) + "\t" + std::to_string(9.0 - k * 0.1) + "\r\n";
  page.PasteText(text, true);
  ASSERT_EQ(fModule.MeasPoints->Count(), 10);
  tarvik_testing::TMessageHook asked;
  asked.Default = false;
  // No row left yet: the box says to choose one, as a question whose answer changes nothing.
  QTest::mouseClick(page.InsertButton(), Qt::LeftButton);
  ASSERT_EQ(asked.Count(), 1);
  EXPECT_EQ(asked.Messages().back().Kind, tUiMessageKind::Ask);
  EXPECT_EQ(fModule.MeasPoints->Count(), 10);
  // Row 3 left for Insert: a zero point in front of point 3, the others moved down.
  page.VoltageEdit(3)->setFocus();
  QTest::mouseClick(page.InsertButton(), Qt::LeftButton);
  EXPECT_EQ(page.CurrentRow(), 3);
  ASSERT_EQ(fModule.MeasPoints->Count(), 11);
  EXPECT_EQ(fModule.MeasPoints->MeasPoint(3)->MeasVoltage, 0.0);
  EXPECT_EQ(fModule.MeasPoints->MeasPoint(3)->MeasCurrent, 0.0);
  EXPECT_NEAR(fModule.MeasPoints->MeasPoint(4)->MeasVoltage, 12, 1e-9);
  // Delete asks first, naming the point: No keeps it, Yes removes it.
  page.VoltageEdit(4)->setFocus();
  QTest::mouseClick(page.DeleteButton(), Qt::LeftButton);
  EXPECT_EQ(asked.Messages().back().Kind, tUiMessageKind::Ask);
  EXPECT_TRUE(asked.LastText().contains(QStringLiteral("4"))) << asked.LastText().toStdString();
  EXPECT_EQ(fModule.MeasPoints->Count(), 11);
  asked.Default = true;
  page.VoltageEdit(4)->setFocus();
  QTest::mouseClick(page.DeleteButton(), Qt::LeftButton);
  ASSERT_EQ(fModule.MeasPoints->Count(), 10);
  EXPECT_NEAR(fModule.MeasPoints->MeasPoint(4)->MeasVoltage, 16, 1e-9);
  // Another control left last: no current row.
  fAdd->MeasuredIV()->findChild<QLineEdit*>(QStringLiteral("MeasNbPointsEdit"))->setFocus();
  QTest::mouseClick(page.DeleteButton(), Qt::LeftButton);
  EXPECT_EQ(page.CurrentRow(), 0);
  EXPECT_EQ(fModule.MeasPoints->Count(), 10);
}

// The point table is walked with the arrow keys: up and down between rows, right and left between voltage and
// current, and past the first or the last row the table scrolls by one point, what was typed being kept. The
// up-down beside the count steps it within its range.
TEST_F(PVModelAdditionalTest, MeasuredPointTableWalkedWithTheArrowKeysScrollsPastItsEnds) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  fAdd->SubPages()->setCurrentWidget(fAdd->MeasuredIV());
  TMeasuredIVPage& page = *fAdd->MeasuredIV();
  std::string text;
  for (int k = 1; k <= 12; ++k) text += std::to_string(k * 4) + "\t" + std::to_string(9.0 - k * 0.1) + "\r\n";
  page.PasteText(text, true);
  auto* scroll = page.findChild<QScrollBar*>(QStringLiteral("MeasIVScrollB"));
  ASSERT_NE(scroll, nullptr);
  ASSERT_FALSE(scroll->isHidden());
  auto edit = [&page](const char* aCol, int aRow) {
    return page.findChild<QLineEdit*>(QStringLiteral("Meas%1%2Edit").arg(QLatin1String(aCol)).arg(aRow));
  };
  edit("V", 1)->setFocus();
  struct {
    Qt::Key Key;
    const char* Col;
    int Row, FirstPoint;
  } const steps[] = {
      {Qt::Key_Up, "V", 1, 1},     // nothing above point 1
      {Qt::Key_Down, "V", 2, 1},   {Qt::Key_Right, "I", 2, 1}, {Qt::Key_Left, "V", 2, 1},
      {Qt::Key_Right, "I", 2, 1},  {Qt::Key_Down, "I", 3, 1},  {Qt::Key_Down, "I", 4, 1},
      {Qt::Key_Down, "I", 5, 1},   {Qt::Key_Down, "I", 6, 1},  {Qt::Key_Down, "I", 7, 1},
      {Qt::Key_Down, "I", 8, 1},   {Qt::Key_Down, "I", 8, 2},  // past the last row: the table moves
      {Qt::Key_Down, "I", 8, 3},   {Qt::Key_Down, "I", 8, 4},  {Qt::Key_Down, "I", 8, 5},
      {Qt::Key_Down, "I", 8, 5},  // point 12 in the last row: no further
  };
  int i = 0;
  for (const auto& s : steps) {
    QTest::keyClick(QApplication::focusWidget(), s.Key);
    EXPECT_EQ(QApplication::focusWidget(), edit(s.Col, s.Row)) << i;
    EXPECT_EQ(page.NoMeasPointDeb, s.FirstPoint) << i;
    EXPECT_EQ(scroll->value(), s.FirstPoint) << i;
    ++i;
  }
  EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("MeasNoPt8Label"))->text(), QStringLiteral("12"));
  // A current typed in the first row and left by the up arrow: kept in its point, the table moved up one.
  edit("I", 8)->setFocus();
  for (int r = 8; r > 1; --r) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  ASSERT_EQ(QApplication::focusWidget(), edit("I", 1));
  edit("I", 1)->setText(QStringLiteral("7.5"));
  QTest::keyClick(edit("I", 1), Qt::Key_Up);
  EXPECT_EQ(page.NoMeasPointDeb, 4);
  EXPECT_NEAR(fModule.MeasPoints->MeasPoint(5)->MeasCurrent, 7.5, 1e-9);
  EXPECT_EQ(QApplication::focusWidget(), edit("I", 1));
  // The up-down beside the count: a step at each click, not past 500.
  auto* count = page.findChild<QLineEdit*>(QStringLiteral("MeasNbPointsEdit"));
  auto* up = page.findChild<QToolButton*>(QStringLiteral("MeasNbPointsUpDownUp"));
  auto* down = page.findChild<QToolButton*>(QStringLiteral("MeasNbPointsUpDownDown"));
  ASSERT_TRUE(up != nullptr && down != nullptr);
  QTest::mouseClick(down, Qt::LeftButton);
  EXPECT_EQ(page.NMeasPoints, 11);
  EXPECT_EQ(count->text().trimmed(), QStringLiteral("11"));
  QTest::mouseClick(up, Qt::LeftButton);
  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_EQ(page.NMeasPoints, 13);
  count->setFocus();
  count->setText(QStringLiteral("500"));
  QTest::keyClick(count, Qt::Key_Return);
  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_EQ(page.NMeasPoints, 500);
}

// The model fitted on a measured curve: a resistance typed on the Model page fits the model again on it and
// unticks its default box; given to the module, the model brings that resistance, says the module was modified
// and which resistances are defaults.
TEST_F(PVModelAdditionalTest, AMeasuredResistanceTypedRefitsTheModelAndGoesToTheModule) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  fAdd->SubPages()->setCurrentWidget(fAdd->MeasuredIV());
  TMeasuredIVPage& page = *fAdd->MeasuredIV();
  std::string text;
  for (int k = 0; k <= 40; ++k) {
    const double v = fModule.Voc * k / 40.0;
    text += std::to_string(v) + "\t" + std::to_string(std::max(0.0, fModule.CaractI(1000, 25, v, 1, 0))) + "\r\n";
  }
  tarvik_testing::TMessageHook boxes;
  boxes.Default = false;
  page.PasteText(text, true);
  page.InnerPages()->setCurrentIndex(1);
  ASSERT_TRUE(fModule.MeasPoints && fModule.MeasPoints->PVModuleMeas);
  TPVModule& fit = *fModule.MeasPoints->PVModuleMeas;
  ASSERT_TRUE(fit.IsValidModel());
  EXPECT_TRUE(page.RShuntDefaultBox()->isChecked());
  EXPECT_TRUE(page.RSerieDefaultBox()->isChecked());
  const double gamma = fit.Gamma;
  const double rs = std::round(fit.Rserie * 700.0) / 1000.0;
  ASSERT_NO_FATAL_FAILURE(Type(page.RSerieEdit(), QString::number(rs, 'f', 3)));
  EXPECT_NEAR(fit.Rserie, rs, 1e-9);
  EXPECT_FALSE(page.RSerieDefaultBox()->isChecked());
  EXPECT_TRUE(page.RShuntDefaultBox()->isChecked());
  EXPECT_GT(std::abs(fit.Gamma - gamma), 1e-4) << "the model is not fitted again on the resistance typed";
  // The curve's and the fit's values, each in its own label with its unit.
  const auto value = [&page](const char* aName) {
    const auto* l = page.findChild<QLabel*>(QString::fromLatin1(aName));
    return l != nullptr ? l->text() : QStringLiteral("(none)");
  };
  EXPECT_EQ(value("MeasIscVLabel"), QString::fromStdString(ReStr(fModule.MeasPoints->IscMeas(), 0, 3)) + QStringLiteral(" A"));
  EXPECT_TRUE(value("MeasResiduesVLabel").endsWith(QStringLiteral(" mA"))) << value("MeasResiduesVLabel").toStdString();
  EXPECT_EQ(value("MeasGammaVLabel"), QString::fromStdString(ReStr(fit.Gamma, 0, 2)));
  fModule.SetModifBit(13);
  fModule.SetModifBit(14);
  fModule.RAZModifBit(0);
  QTest::mouseClick(tarvik_testing::Child<QPushButton>(page, "MeasSetToModuleBtn"), Qt::LeftButton);
  EXPECT_NEAR(fModule.Rserie, rs, 1e-9);
  EXPECT_TRUE(fModule.GetModifBit(0));
  EXPECT_FALSE(fModule.GetModifBit(13));
  EXPECT_FALSE(fModule.GetModifBit(14));
  EXPECT_FALSE(fit.GetModifBit(0));
  EXPECT_TRUE(fModule.CalculBit(kPVMRShuntDefault));
  EXPECT_FALSE(fModule.CalculBit(kPVMRSerieDefault));
}

TEST_F(PVModelAdditionalTest, DegradationAppliedRenamesTheModule) {
  fModule.NomF = "X.PAN";
  ASSERT_TRUE(fModule.Commercial);
  fModule.Commercial->Model = "Demo 330";
  const double pmp0 = fModule.Imp * fModule.Vmp;
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  fAdd->SubPages()->setCurrentWidget(fAdd->DegradationTab());
  RetypeEdit(fAdd->DegradFactorEdit(), QStringLiteral("0.1"));
  QTest::keyClick(fAdd->DegradFactorEdit(), Qt::Key_Tab);
  EXPECT_FALSE(fAdd->DegradApplyBtn()->isEnabled());  // below 0.2 %
  RetypeEdit(fAdd->DegradFactorEdit(), QStringLiteral("2.5"));
  QTest::keyClick(fAdd->DegradFactorEdit(), Qt::Key_Tab);
  ASSERT_TRUE(fAdd->DegradApplyBtn()->isEnabled());
  QTest::mouseClick(fAdd->DegradApplyBtn(), Qt::LeftButton);
  EXPECT_TRUE(fModule.IsDegraded());
  EXPECT_EQ(fModule.NomF, "X_Degraded2_5%.PAN");
  EXPECT_EQ(fModule.Commercial->Model, "Demo 330, degraded 2.5%");
  EXPECT_NEAR(fModule.Imp * fModule.Vmp, pmp0 * 0.975, 0.002 * pmp0);
  EXPECT_FALSE(fAdd->DegradApplyBtn()->isEnabled());
  EXPECT_FALSE(fAdd->DegradFactorEdit()->isEnabled());
  EXPECT_TRUE(fAdd->DegradedModLabel()->isVisible());
  // Cancel gives the module back undegraded under its own name.
  fDlg->reject();
  EXPECT_FALSE(fModule.IsDegraded());
  EXPECT_EQ(fModule.NomF, "X.PAN");
}

// A Sandia module that matches the module's datasheet, then the Sandia Imp raised by a share: Pmp and Imp shown
// beside it in orange or red, or hidden, by how far they are apart.
TEST_F(PVModelAdditionalTest, SandiaComparisonColoursTheModulesValues) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  TPVModule& m = fModule;
  m.SandiaModule.reset(new TSandiaPanneauPV(&m));
  TSandiaPanneauPV& s = *m.SandiaModule;
  s.Technol = m.Technol;
  s.NCelS = m.NCelS;
  s.NCelP = m.NCelP;
  s.ModAreaRead = m.ModuleAreaEff();
  s.Vmpo = s.VmpOrig = m.Vmp;
  s.Voco = s.VocOrig = m.Voc;
  s.Isco = s.IscOrig = m.ISC;
  s.ndiode = m.Gamma;
  // The module's Isc coefficient in %/°C: mA/°C x 0.1 / Isc.
  const double muIscPC = m.MuISC * 0.1 / m.ISC;
  s.C0 = 0.99875;
  s.C1 = 0.00125;
  s.C2 = 0.123456;
  s.C3 = -7.25;
  m.SetCalculBit(kPVMHasSandia, true);
  m.SetCalculBit(kPVMUsesSandia, true);
  fAdd->SubPages()->setTabVisible(fAdd->SubPages()->indexOf(fAdd->Sandia()), true);
  fAdd->SubPages()->setCurrentWidget(fAdd->Sandia());
  TSandiaPage& page = *fAdd->Sandia();
  // The module's own voltage coefficients (mV/°C, negative), from its one-diode model.
  m.SetCalculBit(kPVMUsesSandia, false);
  const double muVmp = m.GetmuVmpp(1000, 25), muVoc = m.GetmuVoc_mV(1000, 25);
  m.SetCalculBit(kPVMUsesSandia, true);
  ASSERT_LT(muVmp, 0);
  ASSERT_LT(muVoc, 0);
  struct TCase {
    double ImpShare, IscCoefShare, DiodeShare;
    bool PmpShown;
    const char* PmpColour;
    bool ImpShown, IscCoefShown, IscCoefRed, DiodeShown;
  };
  // Imp x 1.008: Pmp 0.8 % apart (orange between 0.5 and 1 %), Imp below its 1 %; x 1.015: Pmp red, Imp orange
  // (1 to 2 %); x 1.004: both hidden. The Isc coefficient 8 % apart is orange (5 to 10 %), 20 % red, 3 % hidden,
  // and so are the two voltage coefficients taken the same share apart (negative values: 8 % stronger is orange);
  // the diode factor is shown past 5 % of the Sandia value: G / 0.94 is 6 % apart, G / 0.96 4 %.
  const TCase cases[] = {
      {1.008, 1.08, 1 / 0.94, true, "color: #FF8000", false, true, false, true},
      {1.015, 1.20, 1 / 0.96, true, "color: red", true, true, true, false},
      {1.004, 1.03, 1.0, false, "", false, false, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ImpShare);
    s.Impo = s.ImpOrig = m.Imp * c.ImpShare;
    s.PmpOrig = s.Impo * s.Vmpo;
    s.aIsc = muIscPC * c.IscCoefShare / 100;
    s.BVmpo = muVmp * c.IscCoefShare / 1000;
    s.BVoco = muVoc * c.IscCoefShare / 1000;
    s.ndiode = m.Gamma * c.DiodeShare;
    fDlg->StoreVariables();
    for (int r : {kSandiaRowMuVmp, kSandiaRowMuVoc}) {
      EXPECT_EQ(page.ModuleValue(r)->isVisible(), c.IscCoefShown) << r;
      if (c.IscCoefShown) {
        EXPECT_EQ(page.ModuleValue(r)->styleSheet(),
                  c.IscCoefRed ? QStringLiteral("color: red") : QStringLiteral("color: #FF8000"))
            << r;
      }
    }
    EXPECT_EQ(page.ModuleValue(kSandiaRowPmp)->isVisible(), c.PmpShown);
    if (c.PmpShown) {
      EXPECT_EQ(page.ModuleValue(kSandiaRowPmp)->styleSheet(), QString::fromLatin1(c.PmpColour));
    }
    EXPECT_EQ(page.ModuleValue(kSandiaRowImp)->isVisible(), c.ImpShown);
    EXPECT_EQ(page.ModuleValue(kSandiaRowMuIsc)->isVisible(), c.IscCoefShown);
    if (c.IscCoefShown) {
      EXPECT_EQ(page.ModuleValue(kSandiaRowMuIsc)->styleSheet(),
                c.IscCoefRed ? QStringLiteral("color: red") : QStringLiteral("color: #FF8000"));
    }
    EXPECT_EQ(page.ModuleValue(kSandiaRowDiode)->isVisible(), c.DiodeShown);
    // Equal technologies, cells, area, Vmp, Voc, Isc: never shown.
    for (int r : {kSandiaRowTechnol, kSandiaRowCells, kSandiaRowArea, kSandiaRowVmp, kSandiaRowVoc, kSandiaRowIsc})
      EXPECT_FALSE(page.ModuleValue(r)->isVisible()) << r;
  }
  EXPECT_EQ(page.CVmpLabel()->text(), QStringLiteral("0.12346, -7.25000"));
  EXPECT_EQ(page.CImpLabel()->text(), QStringLiteral("0.99875, 0.00125"));
  // Each value with its unit, in the labels named after the quantity.
  const auto named = [&page](const char* aName) {
    const auto* l = page.findChild<QLabel*>(QString::fromLatin1(aName));
    return l != nullptr ? l->text() : QStringLiteral("(none)");
  };
  EXPECT_TRUE(named("SandiaPmpVLabel").endsWith(QStringLiteral(" Wp"))) << named("SandiaPmpVLabel").toStdString();
  EXPECT_TRUE(named("TarvikBVmpVLabel").endsWith(QStringLiteral(" mV/°C"))) << named("TarvikBVmpVLabel").toStdString();
  EXPECT_TRUE(named("SandiaBIscVLabel").endsWith(QStringLiteral(" %/°C"))) << named("SandiaBIscVLabel").toStdString();
  // Another technology and another cell count are shown.
  s.Technol = m.Technol == mtSiMono ? mtSiPoly : mtSiMono;
  s.NCelS = m.NCelS + 2;
  fDlg->StoreVariables();
  EXPECT_TRUE(page.ModuleValue(kSandiaRowTechnol)->isVisible());
  EXPECT_TRUE(page.ModuleValue(kSandiaRowCells)->isVisible());
  EXPECT_NE(page.SandiaValue(kSandiaRowTechnol)->text(), page.ModuleValue(kSandiaRowTechnol)->text());
  // The sub-page's "?" fits the Sandia working model at 200 W/m² and 40 °C.
  ASSERT_TRUE(s.PanneauCalc);
  QTest::mouseClick(page.FitButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(s.PanneauCalc->GRef, 200);
  EXPECT_DOUBLE_EQ(s.PanneauCalc->TRef, 40);
}

// The Sandia association in the page's header: hidden for a manufacturer the Sandia database lacks; ticked, the
// same manufacturer's module nearest in power is associated and recorded in the comment; another entry replaces
// it; the empty entry removes it with its tab.
TEST_F(PVModelAdditionalTest, SandiaAssociationChosenInTheHeader) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  EXPECT_FALSE(fAdd->AssociateSandiaCheckB()->isVisible());
  fDlg.reset();
  TPVModule& m = fModule;
  m.Commercial->Manufacturer = "Acme Solar";
  m.PNom = 250;  // the AS-240 (7.9 A x 30.4 V) is nearer than the AS-100
  m.SetModified(false);
  fDlg = std::make_unique<TPVModulePageHost>(nullptr, fModule);
  fAdd = new TAdditionalDataPage(fDlg->Pages(), fModule, fDlg->TransferController());
  fDlg->AddPage(fAdd, QStringLiteral("Additional"));
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  QTabWidget& tabs = *fAdd->SubPages();
  // The six sub-pages are there, the Sandia one third, its tab shown only once a module is associated.
  EXPECT_EQ(tabs.count(), 6);
  EXPECT_EQ(tabs.indexOf(fAdd->Sandia()), 2);
  QCheckBox& box = *fAdd->AssociateSandiaCheckB();
  ASSERT_TRUE(box.isVisible());
  EXPECT_FALSE(box.text().isEmpty());
  EXPECT_FALSE(tabs.isTabVisible(tabs.indexOf(fAdd->Sandia())));
  EXPECT_FALSE(fAdd->SandiaAssocComboB()->isVisible());

  QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box.height() / 2));
  ASSERT_TRUE(m.SandiaModule);
  EXPECT_DOUBLE_EQ(m.SandiaModule->Voco, 37.2);
  EXPECT_TRUE(m.HasSandiaModel() && m.UsesSandiaModel() && m.GetModified());
  ASSERT_GT(m.Commercial->Remarks.size(), 4u);
  EXPECT_EQ(m.Commercial->Remarks[4], "Sandia: Acme Solar AS-240 [2008]");
  EXPECT_EQ(tabs.currentWidget(), fAdd->Sandia());
  EXPECT_TRUE(fAdd->SandiaAssocComboB()->isVisible());
  EXPECT_TRUE(fAdd->AssocSandiaLabel()->isVisible());
  EXPECT_FALSE(fAdd->AddDataInfoLabel()->isVisible());
  EXPECT_TRUE(box.text().isEmpty());
  EXPECT_FALSE(fAdd->Sandia()->SandiaValue(kSandiaRowVoc)->text().isEmpty());

  // The last entry (sorted by manufacturer): Sunforge's module replaces the association.
  QTest::keyClick(fAdd->SandiaAssocComboB(), Qt::Key_End);
  ASSERT_TRUE(m.SandiaModule);
  EXPECT_DOUBLE_EQ(m.SandiaModule->Voco, 88);
  EXPECT_EQ(m.Commercial->Remarks[4], "Sandia: Sunforge SF-75 [2002]");

  // The empty entry: no association, its line emptied, its tab gone.
  QTest::keyClick(fAdd->SandiaAssocComboB(), Qt::Key_Home);
  EXPECT_FALSE(m.SandiaModule);
  EXPECT_FALSE(m.HasSandiaModel() || m.UsesSandiaModel());
  EXPECT_EQ(m.Commercial->Remarks[4], "");
  EXPECT_FALSE(tabs.isTabVisible(tabs.indexOf(fAdd->Sandia())));
  EXPECT_NE(tabs.currentWidget(), fAdd->Sandia());
  EXPECT_FALSE(box.isChecked());
  EXPECT_TRUE(box.isVisible());

  // Ticked again, then unticked: unticking removes the association as the empty entry does.
  QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box.height() / 2));
  ASSERT_TRUE(m.SandiaModule);
  QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box.height() / 2));
  EXPECT_FALSE(m.SandiaModule);
  EXPECT_FALSE(m.HasSandiaModel());
  EXPECT_EQ(m.Commercial->Remarks[4], "");
}

// The Sandia choice in the header: a title grid over a box whose rows lie in its columns. The entry associated on
// ticking shows its own values under the titles; the open list draws its columns as wide as the grid's, and a
// border dragged in the grid widens the list's column too.
TEST_F(PVModelAdditionalTest, SandiaChoiceShowsEachEntryInTheGridsColumns) {
  TPVModule& m = fModule;
  m.Commercial->Manufacturer = "Acme Solar";
  m.PNom = 250;
  fDlg = std::make_unique<TPVModulePageHost>(nullptr, fModule);
  fAdd = new TAdditionalDataPage(fDlg->Pages(), fModule, fDlg->TransferController());
  fDlg->AddPage(fAdd, QStringLiteral("Additional"));
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  TSandiaChoice& choice = *fAdd->SandiaChoice();
  EXPECT_FALSE(choice.Grid()->isVisible());
  QCheckBox& box = *fAdd->AssociateSandiaCheckB();
  QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box.height() / 2));
  ASSERT_TRUE(m.SandiaModule);
  EXPECT_TRUE(choice.Grid()->isVisible());

  const char* titles[] = {"Manufacturer", "Model", "Data from", "Nb cells", "Pmpp", "Vmpp"};
  ASSERT_EQ(choice.ColumnCount(), 6);
  for (int c = 0; c < 6; ++c)
    EXPECT_EQ(choice.Grid()->model()->headerData(c, Qt::Horizontal).toString().toStdString(), titles[c]);
  // The rows after the empty one, by manufacturer then model. Pmpp = Impo x Vmpo: 7.9 x 30.4 = 240.16 W,
  // 8.2 x 36.6 = 300.12 W, 1.02 x 69 = 70.38 W; "Norm." where the vintage carries the manufacturer's "E".
  const struct {
    int Row;
    const char* Cells[6];
  } rows[] = {
      {2, {"Acme Solar", "AS-240 [2008]", "Norm.  2008", "60 x 1", "240.2 Wc", "30.4 V"}},
      {3, {"BrightCell Inc.", "BC-300 [2010]", "Meas.  2010", "72 x 1", "300.1 Wc", "36.6 V"}},
      {4, {"Sunforge", "SF-75 [2002]", "Meas.  2002", "116 x 1", "70.4 Wc", "69.0 V"}},
  };
  ASSERT_EQ(choice.Combo()->count(), 5);
  EXPECT_EQ(choice.ObjectOfRow(0), 0);
  for (int c = 0; c < 6; ++c) EXPECT_TRUE(choice.Cell(0, c).isEmpty()) << c;
  for (const auto& r : rows) {
    EXPECT_GT(choice.ObjectOfRow(r.Row), 0) << r.Row;
    for (int c = 0; c < 6; ++c) EXPECT_EQ(choice.Cell(r.Row, c).toStdString(), r.Cells[c]) << r.Row << " " << c;
  }
  // Ticked: the Acme module nearest 250 W is the current row.
  EXPECT_EQ(choice.Combo()->currentIndex(), 2);
  // One entry down: BrightCell's module is associated and is the row shown.
  choice.Combo()->setFocus();
  QTest::keyClick(choice.Combo(), Qt::Key_Down);
  EXPECT_EQ(choice.Combo()->currentIndex(), 3);
  EXPECT_EQ(m.Commercial->Remarks[4], "Sandia: BrightCell BC-300 [2010]");
  ASSERT_TRUE(m.SandiaModule);
  EXPECT_DOUBLE_EQ(m.SandiaModule->Voco, 44.8);

  // The open list's columns are the grid's (the last one takes what the list has left).
  choice.Combo()->showPopup();
  QTRY_VERIFY(choice.View()->isVisible());
  const std::vector<int> widths = choice.ColumnWidths();
  for (int c = 0; c < 5; ++c) EXPECT_EQ(choice.View()->columnWidth(c), widths[static_cast<size_t>(c)]) << c;
  EXPECT_GE(choice.View()->columnWidth(5), widths[5]);
  choice.Combo()->hidePopup();
  // The border after "Model" dragged 40 pixels to the right.
  QHeaderView& grid = *choice.Grid();
  const int border = grid.sectionViewportPosition(1) + grid.sectionSize(1) - 1;
  const int y = grid.height() / 2;
  PVModelMouse(grid.viewport(), QEvent::MouseButtonPress, QPoint(border, y));
  PVModelMouse(grid.viewport(), QEvent::MouseMove, QPoint(border + 20, y));
  PVModelMouse(grid.viewport(), QEvent::MouseMove, QPoint(border + 40, y));
  PVModelMouse(grid.viewport(), QEvent::MouseButtonRelease, QPoint(border + 40, y));
  EXPECT_EQ(grid.sectionSize(1), widths[1] + 40);
  EXPECT_EQ(choice.View()->columnWidth(1), widths[1] + 40);
  EXPECT_EQ(choice.ColumnWidths()[1], widths[1] + 40);
}

// The "?" buttons of the sub-pages open their topic in the dialog they show in (a topic without its page is said
// by name: the message names the page of that topic).
void PVModelClickHelp(TPVModulePageHost& aDlg, const char* aName, int aTopic) {
  SCOPED_TRACE(aName);
  auto* b = aDlg.findChild<QToolButton*>(QLatin1String(aName));
  ASSERT_NE(b, nullptr);
  // The sub-pages that hold it brought forward, outermost first.
  std::vector<std::pair<QTabWidget*, QWidget*>> tabs;
  for (QWidget* w = b; w != nullptr && w != &aDlg; w = w->parentWidget())
    if (auto* t = qobject_cast<QTabWidget*>(w->parentWidget() != nullptr ? w->parentWidget()->parentWidget() : nullptr);
        t != nullptr && t->indexOf(w) >= 0)
      tabs.emplace_back(t, w);
  for (auto it = tabs.rbegin(); it != tabs.rend(); ++it) it->first->setCurrentWidget(it->second);
  ASSERT_TRUE(b->isVisible());
  QString told;
  aDlg.TellHelp = [&told](const QString& aText) { told = aText; };
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_TRUE(told.contains(QString::number(aTopic) + QStringLiteral(".html"))) << told.toStdString();
}

TEST_F(PVModelPagesTest, HelpButtonsOpenTheirTopics) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  const std::pair<const char*, int> buttons[] = {
      {"RSerie_RShuntHelpBtn", 4071}, {"RS_GammaHelpBtn", 418}, {"RShExpHelpBtn", 485}, {"HelpAddPointBtn", 486},
      {"RecombHelpBtn", 484},         {"SpectralHelpBtn", 487}, {"CPVUFactorHelpBtn", 420}, {"TemperHelpBtn", 410},
  };
  for (const auto& [name, topic] : buttons) PVModelClickHelp(*fDlg, name, topic);
}

TEST_F(PVModelAdditionalTest, HelpButtonsOpenTheirTopics) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  const std::pair<const char*, int> buttons[] = {
      {"OP_HelpBtn", 4160},          {"OPPasteFromExcelHelpBtn", 4162}, {"MeasDefineHelpBtn", 417},
      {"IAMHelpBtn", 646},           {"SpecificLossHelpBtn", 650},      {"QuadraticFactorHelpBtn", 413},
      {"muVcoSpecHelpBtn", 410},     {"AbsorbCoeffHelpBtn", 639},       {"DegradHelpBtn", 4163},
  };
  for (const auto& [name, topic] : buttons) PVModelClickHelp(*fDlg, name, topic);
}

// Insert and Delete of a user profile say first, once in the dialog's run each, how the plot is then clicked;
// Cancel there leaves the next press on the plot an ordinary one.
TEST_F(PVModelAdditionalTest, IAMInsertAndDeleteExplainOnceAndCancelLeavesThePlotAsItWas) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  TIAMCustomPage* page = fAdd->IAMCustom();
  fAdd->SubPages()->setCurrentWidget(page);
  QApplication::processEvents();
  page->ModeRadio(2)->click();
  ASSERT_EQ(fModule.IAM->IAMMode, imUserProfile);
  TPVModelImage* img = page->Image();
  img->Redraw();
  TIAMPlot* plot = page->Plot();
  const int32_t n = fModule.IAM->IAMProfile->NPtsEff;
  // Delete said and confirmed: the next press on a point removes it (the profile starts full, at its 9 points).
  tarvik_testing::TMessageHook boxes;
  boxes.Default = true;
  const TProfilePoint p4 = fModule.IAM->IAMProfile->P(4);
  const QPoint onPoint(plot->AxeX->ValPixS(p4.X, false), plot->AxeY->ValPixS(p4.Y, false));
  QTest::mouseClick(page->DeleteButton(), Qt::LeftButton);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Messages().back().Kind, tUiMessageKind::Confirm);
  EXPECT_EQ(boxes.Messages().back().Caption, UiText("DeletingAPoint"));
  EXPECT_EQ(boxes.LastText(),
            UiText("PleaseClickPointDelete") + QStringLiteral("\n\n") + UiText("YouCanClickPointRightButton"));
  PVModelMouse(img, QEvent::MouseButtonPress, onPoint);
  PVModelMouse(img, QEvent::MouseButtonRelease, onPoint);
  ASSERT_EQ(fModule.IAM->IAMProfile->NPtsEff, n - 1);
  QTest::mouseClick(page->DeleteButton(), Qt::LeftButton);  // said once
  EXPECT_EQ(boxes.Count(), 1);
  // Insert cancelled: a left press away from the points is an ordinary one; Insert again: no box, a point there.
  const QPoint away(plot->AxeX->ValPixS(15, false), plot->AxeY->ValPixS(0.5, false));
  boxes.Default = false;
  QTest::mouseClick(page->InsertButton(), Qt::LeftButton);
  ASSERT_EQ(boxes.Count(), 2);
  EXPECT_EQ(boxes.Messages().back().Caption, UiText("InsertingNewPoint"));
  EXPECT_EQ(boxes.LastText(), UiText("PleaseClickPointInsert") + QStringLiteral("\n\n") + UiText("YouCanCreatePoint"));
  PVModelMouse(img, QEvent::MouseButtonPress, away);
  PVModelMouse(img, QEvent::MouseButtonRelease, away);
  EXPECT_EQ(fModule.IAM->IAMProfile->NPtsEff, n - 1);
  QTest::mouseClick(page->InsertButton(), Qt::LeftButton);
  EXPECT_EQ(boxes.Count(), 2);
  PVModelMouse(img, QEvent::MouseButtonPress, away);
  PVModelMouse(img, QEvent::MouseButtonRelease, away);
  EXPECT_EQ(fModule.IAM->IAMProfile->NPtsEff, n);
}

TEST_F(PVModelAdditionalTest, IAMPointDraggedChangesTheProfile) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  TIAMCustomPage* page = fAdd->IAMCustom();
  fAdd->SubPages()->setCurrentWidget(page);
  QApplication::processEvents();  // the sub-page laid out, as it is before a user can click on it
  // A new glass module: the default law of its front surface, not editable.
  EXPECT_FALSE(fModule.isIAMExtSpecified());
  page->ModeRadio(2)->click();
  ASSERT_TRUE(fModule.isIAMExtSpecified());
  ASSERT_EQ(fModule.IAM->IAMMode, imUserProfile);
  TPVModelImage* img = page->Image();
  img->Redraw();
  TIAMPlot* plot = page->Plot();
  ASSERT_TRUE(plot->Editable());
  const TProfilePoint p = fModule.IAM->IAMProfile->P(4);
  const QPoint from(plot->AxeX->ValPixS(p.X, false), plot->AxeY->ValPixS(p.Y, false));
  const QPoint to(plot->AxeX->ValPixS(p.X, false), plot->AxeY->ValPixS(0.7, false));
  // A press 2 mm beside the point grabs nothing: a point is taken within 0.8 mm.
  const QPoint beside(plot->AxeX->ValPixS(p.X + 2 / plot->MmPerUnitX(), false), from.y());
  PVModelMouse(img, QEvent::MouseButtonPress, beside);
  PVModelMouse(img, QEvent::MouseMove, to);
  PVModelMouse(img, QEvent::MouseButtonRelease, to);
  EXPECT_EQ(fModule.IAM->IAMProfile->P(4).Y, p.Y);
  EXPECT_FALSE(plot->Modified);
  PVModelMouse(img, QEvent::MouseButtonPress, from);
  PVModelMouse(img, QEvent::MouseMove, to);
  PVModelMouse(img, QEvent::MouseButtonRelease, to);
  EXPECT_NEAR(fModule.IAM->IAMProfile->P(4).Y, 0.7, 0.02);
  EXPECT_NEAR(fModule.IAM->IAMProfile->P(4).X, p.X, 0.5);
  EXPECT_TRUE(plot->Modified);
  // The table shows the moved point.
  EXPECT_NEAR(page->ValEdit(3)->text().toDouble(), fModule.IAM->IAMProfile->P(4).Y, 0.001);
  // Default, then the profile again: the edited profile comes back.
  page->ModeRadio(1)->click();
  EXPECT_FALSE(fModule.isIAMExtSpecified());
  page->ModeRadio(2)->click();
  EXPECT_NEAR(fModule.IAM->IAMProfile->P(4).Y, 0.7, 0.02);
}

// The rows show six of the nine points: dragging the eighth brings the rows down to points 3..8, the last row showing
// the point where it was dropped, the scroll bar at the first row shown.
TEST_F(PVModelAdditionalTest, TheIAMRowsFollowTheDraggedPoint) {
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  TIAMCustomPage* page = fAdd->IAMCustom();
  fAdd->SubPages()->setCurrentWidget(page);
  QApplication::processEvents();
  page->ModeRadio(2)->click();
  ASSERT_EQ(fModule.IAM->IAMMode, imUserProfile);
  ASSERT_EQ(fModule.IAM->IAMProfile->NPtsEff, 9);
  TPVModelImage* img = page->Image();
  img->Redraw();
  TIAMPlot* plot = page->Plot();
  const TProfilePoint p = fModule.IAM->IAMProfile->P(8);
  const QPoint from(plot->AxeX->ValPixS(p.X, false), plot->AxeY->ValPixS(p.Y, false));
  const QPoint to(from.x(), plot->AxeY->ValPixS(0.5, false));
  PVModelMouse(img, QEvent::MouseButtonPress, from);
  PVModelMouse(img, QEvent::MouseMove, to);
  // While the point is dragged, the last row already shows it.
  EXPECT_NEAR(page->ValEdit(5)->text().toDouble(), fModule.IAM->IAMProfile->P(8).Y, 0.001);
  PVModelMouse(img, QEvent::MouseButtonRelease, to);
  EXPECT_NEAR(fModule.IAM->IAMProfile->P(8).Y, 0.5, 0.02);
  EXPECT_NEAR(page->ValEdit(5)->text().toDouble(), fModule.IAM->IAMProfile->P(8).Y, 0.001);
  EXPECT_NEAR(page->IncEdit(0)->text().toDouble(), fModule.IAM->IAMProfile->P(3).X, 0.05);
  auto* scroll = page->findChild<QScrollBar*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->value(), 3);
  // A value typed in a row goes into the point the row shows.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(page->ValEdit(0), QStringLiteral("0.95")));
  EXPECT_NEAR(fModule.IAM->IAMProfile->P(3).Y, 0.95, 1e-9);
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

TEST(PVModelOptimizeView, EditsTheDialogsModuleAndLeavesUndefinedEfficiencies) {
  EnsureUiApp();
  QDir d(CopyDemoTree(QStringLiteral("pv_model_optimize")));
  d.cdUp();
  TPVModule m;
  ASSERT_EQ(m.ReadObjet(d.filePath(QStringLiteral("PVModules/Tarvik_TarvikDemo330M.pan")).toStdString()), 0);
  ASSERT_TRUE(m.SetFullModele().HasNoFatalError());
  m.RelEffic800 = kPVUndef;
  m.RelEffic700 = kPVUndef;
  m.RelEffic600 = kPVUndef;
  m.RelEffic400 = kPVUndef;
  m.RelEffic200 = -3.0;
  TPVModuleForm dlg(nullptr);
  dlg.Prepare(m, kPVModuleEdit);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(dlg));
  auto* tab = dlg.FindPage<TPVModelParamsTab>();
  ASSERT_NE(tab, nullptr);
  dlg.SetActivePage(tab);
  ASSERT_TRUE(dlg.OptimizeButton()->isEnabled());
  QTest::mouseClick(dlg.OptimizeButton(), Qt::LeftButton);
  TPanneauPVOptimizeForm* view = tab->OptimizeView();
  ASSERT_NE(view, nullptr);
  QTRY_VERIFY(view->FormReady());
  // The low-light efficiencies' group says what they fit.
  EXPECT_EQ(view->findChild<QGroupBox*>(QStringLiteral("RSerieRelEffGroupB"))->title(),
            QStringLiteral("Rserie according to the relative efficiencies at low light"));
  // The copy button is held with its texts, never shown.
  auto* copy = view->findChild<QPushButton*>(QStringLiteral("CopyToClipBBtn"));
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isVisible());
  EXPECT_EQ(copy->text(), QStringLiteral("Copy"));
  EXPECT_EQ(copy->toolTip(), QStringLiteral("Copy to the clipboard"));
  // The read-outs stand as caption, value and unit; without the recombination term the apparent series resistance
  // and Gamma are shown, the term's maximum hidden.
  const auto label = [view](const char* aName) { return view->findChild<QLabel*>(QLatin1String(aName)); };
  for (const char* name : {"RSerieAppLabel", "RSerieAppVLabel", "RSerieAppULabel", "GammaLabel", "GammaVLabel",
                           "D2MuTauMaxLabel", "D2MuTauMaxVLabel", "PVModuleNameLabel"})
    ASSERT_NE(label(name), nullptr) << name;
  ASSERT_FALSE(m.UsesRecombD2MuTau());
  EXPECT_EQ(label("RSerieAppLabel")->text(), UiText("R_serieApparent"));
  EXPECT_EQ(label("RSerieAppULabel")->text(), UiText("Ohm"));
  EXPECT_EQ(label("RSerieAppVLabel")->text(), QString::fromStdString(ReStr(m.RSerieApparent(m.GRef, m.TRef), 0, 2)));
  EXPECT_EQ(label("GammaVLabel")->text(), QString::fromStdString(ReStr(m.Gamma, 0, 2)));
  for (const char* name : {"RSerieAppLabel", "RSerieAppVLabel", "RSerieAppULabel", "GammaLabel", "GammaVLabel"})
    EXPECT_TRUE(label(name)->isVisible()) << name;
  EXPECT_FALSE(label("D2MuTauMaxLabel")->isVisible());
  EXPECT_NE(view->findChild<QCheckBox*>(QStringLiteral("RSLowLightCheckB")), nullptr);
  // Refreshes alone write no efficiency into the module.
  view->StoreVariables();
  EXPECT_TRUE(IsPVUndef(m.RelEffic800));
  EXPECT_TRUE(IsPVUndef(m.RelEffic400));
  EXPECT_DOUBLE_EQ(m.RelEffic200, -3.0);
  // Rshunt typed in the view: the dialog's module, and its model page, have it.
  const double rsh = std::round(m.Rshunt * 1.5);
  RetypeEdit(view->RShuntEdit(), QString::number(rsh));
  QTest::keyClick(view->RShuntEdit(), Qt::Key_Tab);
  EXPECT_NEAR(m.Rshunt, rsh, 0.5);
  EXPECT_EQ(view->LastChangeCode(), 1);
  EXPECT_FALSE(m.UsesRshuntDefault());
  ASSERT_NE(tab->Page(), nullptr);
  EXPECT_NEAR(tab->Page()->RShuntEdit()->text().toDouble(), rsh, 0.5);
  // The scale arrows: the ordinate's upper end up, the abscissa's down; a refresh keeps both.
  view->Image()->Redraw();
  TPVModulePlot& plot = *view->Plot();
  ASSERT_NE(plot.AxeY, nullptr);
  ASSERT_NE(plot.AxeX, nullptr);
  const double y0 = plot.AxeY->ValUp, x0 = plot.AxeX->ValUp;
  QTest::mouseClick(view->ScaleArrow(true, true), Qt::LeftButton);
  QTest::mouseClick(view->ScaleArrow(false, false), Qt::LeftButton);
  const double y1 = plot.AxeY->ValUp, x1 = plot.AxeX->ValUp;
  EXPECT_GT(y1, y0);
  EXPECT_LT(x1, x0);
  view->StoreVariables();
  EXPECT_DOUBLE_EQ(plot.AxeY->ValUp, y1);
  EXPECT_DOUBLE_EQ(plot.AxeX->ValUp, x1);
  view->close();
  dlg.reject();
}

// The arrow keys walk the view's edits in their order, stopping at both ends; without the recombination term the
// series resistance's neighbour below is the first low-light efficiency. The one-diode group heads its default
// boxes and gives the units.
TEST(PVModelOptimizeView, ArrowKeysWalkTheEditsAndPassOverTheRecombinationTerm) {
  EnsureUiApp();
  QDir d(CopyDemoTree(QStringLiteral("pv_model_optimize_arrows")));
  d.cdUp();
  TPVModule m;
  ASSERT_EQ(m.ReadObjet(d.filePath(QStringLiteral("PVModules/Tarvik_TarvikDemo330M.pan")).toStdString()), 0);
  m.RelEffic800 = -0.5;
  m.RelEffic600 = -1.0;
  m.RelEffic400 = -2.0;
  m.RelEffic200 = -4.0;
  ASSERT_TRUE(m.SetFullModele().HasNoFatalError());
  ASSERT_FALSE(m.UsesRecombD2MuTau());
  TPVModuleForm dlg(nullptr);
  dlg.Prepare(m, kPVModuleEdit);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(dlg));
  auto* tab = dlg.FindPage<TPVModelParamsTab>();
  ASSERT_NE(tab, nullptr);
  dlg.SetActivePage(tab);
  QTest::mouseClick(dlg.OptimizeButton(), Qt::LeftButton);
  TPanneauPVOptimizeForm* view = tab->OptimizeView();
  ASSERT_NE(view, nullptr);
  QTRY_VERIFY(view->FormReady());
  view->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view));
  QLineEdit* rsh = view->RShuntEdit();
  QLineEdit* rs = view->RSerieEdit();
  const struct {
    QLineEdit* From;
    Qt::Key Key;
    QLineEdit* To;
  } steps[] = {
      {rsh, Qt::Key_Up, rsh},
      {rsh, Qt::Key_Down, rs},
      {rs, Qt::Key_Down, view->EfficEdit(0)},
      {view->EfficEdit(0), Qt::Key_Up, rs},
      {rs, Qt::Key_Up, rsh},
      {view->EfficEdit(0), Qt::Key_Down, view->EfficEdit(1)},
      {view->EfficEdit(2), Qt::Key_Down, view->EfficEdit(3)},
      {view->EfficEdit(3), Qt::Key_Down, view->EfficEdit(3)},
      {view->EfficEdit(3), Qt::Key_Up, view->EfficEdit(2)},
  };
  for (const auto& st : steps) {
    st.From->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(st.From->hasFocus()) << st.From->objectName().toStdString();
    QTest::keyClick(st.From, st.Key);
    EXPECT_EQ(QApplication::focusWidget(), st.To)
        << st.From->objectName().toStdString() << (st.Key == Qt::Key_Up ? " up" : " down");
  }
  const auto text = [view](const char* aName) { return view->findChild<QLabel*>(QLatin1String(aName))->text(); };
  EXPECT_EQ(text("DefaultLabel"), UiText("Default", toCapital));
  EXPECT_EQ(text("RShuntULabel"), UiText("Ohm"));
  EXPECT_EQ(text("RecombULabel"), UiText("OnePerVolt"));
  EXPECT_EQ(view->findChild<QGroupBox*>(QStringLiteral("ShowGroupB"))->title(), UiText("Show", toCapital));
  const double typed = std::round(m.Rshunt * 1.5);
  RetypeEdit(rsh, QString::number(typed));
  QTest::keyClick(rsh, Qt::Key_Tab);
  ASSERT_NEAR(m.Rshunt, typed, 0.5);
  // Rshunt back on its default from the view's box, as from the dialog's own: the default kept, RShunt_0 off its
  // default following in proportion to the resistance the dialog last showed.
  m.SetRSh0Default(false);
  const double r0 = m.RShunt_0, last = dlg.RShuntLast;
  ASSERT_NEAR(last, typed, 0.5);
  auto* rshDefault = view->findChild<QCheckBox*>(QStringLiteral("RShuntCheckB"));
  ASSERT_NE(rshDefault, nullptr);
  {
    // The module's question whether the default may replace the resistance, answered Yes.
    struct TYes : tarvik_testing::TRecordedBoxes {
      int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t aStyle) override {
        (void)TRecordedBoxes::MessageBox(aText, aCaption, aStyle);
        return kIdYes;
      }
    } yes;
    rshDefault->click();  // the box has no text: the middle of its cell is beside its square
  }
  EXPECT_TRUE(m.UsesRshuntDefault());
  EXPECT_NEAR(m.Rshunt, m.RshuntDef, 0.5);
  // As the dialog's own box has it: the module's question takes RShunt_0 along with Rshunt, then the dialog once more.
  const double ratio = m.Rshunt / last;
  EXPECT_NEAR(m.RShunt_0, r0 * ratio * ratio, 1e-6 * r0);
  view->close();
  dlg.reject();
}

// OK on a changed module closes the optimisation view before the module is saved.
TEST(PVModelOptimizeView, IsClosedBeforeTheModuleIsSaved) {
  EnsureUiApp();
  QDir d(CopyDemoTree(QStringLiteral("pv_model_optimize_save")));
  d.cdUp();
  TPVModule m;
  ASSERT_EQ(m.ReadObjet(d.filePath(QStringLiteral("PVModules/Tarvik_TarvikDemo330M.pan")).toStdString()), 0);
  ASSERT_TRUE(m.SetFullModele().HasNoFatalError());
  TPVModuleForm dlg(nullptr);
  dlg.Prepare(m, kPVModuleEdit);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(dlg));
  auto* tab = dlg.FindPage<TPVModelParamsTab>();
  ASSERT_NE(tab, nullptr);
  dlg.SetActivePage(tab);
  QTest::mouseClick(dlg.OptimizeButton(), Qt::LeftButton);
  TPanneauPVOptimizeForm* view = tab->OptimizeView();
  ASSERT_NE(view, nullptr);
  QTRY_VERIFY(view->FormReady());
  RetypeEdit(view->RShuntEdit(), QString::number(std::round(m.Rshunt * 1.5)));
  QTest::keyClick(view->RShuntEdit(), Qt::Key_Tab);
  int saves = 0, viewsAtSave = -1;
  dlg.RunSave = [&](TPVModuleForm& aForm, bool, bool) {
    ++saves;
    viewsAtSave = static_cast<int>(aForm.findChildren<TPanneauPVOptimizeForm*>().size());
    return mrNoToAll;
  };
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(viewsAtSave, 0);
  EXPECT_EQ(tab->OptimizeView(), nullptr);
}

// A shunt resistance typed on the model page is put to the user: No gives the former value back, Yes takes it with
// RShunt_0 following in proportion.
TEST(PVModuleDialogRShunt, ATypedShuntResistanceIsAskedAndARefusalKeepsTheFormerOne) {
  EnsureUiApp();
  QDir d(CopyDemoTree(QStringLiteral("pv_module_typed_rshunt")));
  d.cdUp();
  TPVModule m;
  ASSERT_EQ(m.ReadObjet(d.filePath(QStringLiteral("PVModules/Tarvik_TarvikDemo330M.pan")).toStdString()), 0);
  ASSERT_TRUE(m.SetFullModele().HasNoFatalError());
  m.SetRSerieDefault(true);
  m.SetRSh0Default(false);
  TPVModuleForm dlg(nullptr);
  dlg.Prepare(m, kPVModuleEdit);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(dlg));
  auto* tab = dlg.FindPage<TPVModelParamsTab>();
  ASSERT_NE(tab, nullptr);
  dlg.SetActivePage(tab);
  ASSERT_NE(tab->Page(), nullptr);
  QLineEdit* edit = tab->Page()->RShuntEdit();
  const double last = dlg.RShuntLast, r0 = m.RShunt_0;
  ASSERT_NEAR(last, m.Rshunt, 1e-9);
  const double typed = std::round(last / 3);
  ASSERT_GT(typed, m.RShuntMin(true));
  struct TAnswer : tarvik_testing::TRecordedBoxes {
    explicit TAnswer(int aAnswer) : Answer(aAnswer) {}
    int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t aStyle) override {
      (void)TRecordedBoxes::MessageBox(aText, aCaption, aStyle);
      return Answer;
    }
    int Answer;
  };
  {
    TAnswer no(kIdNo);
    RetypeEdit(edit, QString::number(typed));
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_EQ(no.Texts.size(), 1u);
    EXPECT_NEAR(m.Rshunt, last, 1e-9);
    EXPECT_NEAR(m.RShunt_0, r0, 1e-9);
    EXPECT_NEAR(edit->text().toDouble(), last, 0.5);
  }
  {
    TAnswer yes(kIdYes);
    RetypeEdit(edit, QString::number(typed));
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_EQ(yes.Texts.size(), 1u);
    EXPECT_NEAR(m.Rshunt, typed, 1e-9);
    EXPECT_NEAR(m.RShunt_0, r0 * typed / last, 1e-6 * r0);
    EXPECT_FALSE(m.UsesRshuntDefault());
    EXPECT_NEAR(dlg.RShuntLast, typed, 1e-9);
  }
  dlg.reject();
}

// A module on the Sandia model: the view shows the Sandia group instead of the one-diode parameters; the series
// resistance fitted on the Sandia model reaches the dialog's module; STC values apart are renormalised to the
// datasheet and put back.
TEST(PVModelOptimizeView, SandiaGroupFitsAndRenormalises) {
  EnsureUiApp();
  QDir d(CopyDemoTree(QStringLiteral("pv_model_optimize_sandia")));
  d.cdUp();
  TPVModule m;
  ASSERT_EQ(m.ReadObjet(d.filePath(QStringLiteral("PVModules/Tarvik_TarvikDemo330M.pan")).toStdString()), 0);
  ASSERT_TRUE(m.AssociateSandia("Acme Solar AS-100 [2004]").HasNoErrorOrWarning());
  TPVModuleForm dlg(nullptr);
  dlg.Prepare(m, kPVModuleEdit);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(dlg));
  auto* tab = dlg.FindPage<TPVModelParamsTab>();
  ASSERT_NE(tab, nullptr);
  dlg.SetActivePage(tab);
  QTest::mouseClick(dlg.OptimizeButton(), Qt::LeftButton);
  TPanneauPVOptimizeForm* view = tab->OptimizeView();
  ASSERT_NE(view, nullptr);
  QTRY_VERIFY(view->FormReady());
  ASSERT_TRUE(m.UsesSandiaModel());
  ASSERT_TRUE(m.SandiaModule);
  // The Sandia module given the datasheet's STC values, cells and area: nothing to warn about.
  TSandiaPanneauPV& s = *m.SandiaModule;
  s.Technol = m.Technol;
  s.NCelS = m.NCelS;
  s.NCelP = m.NCelP;
  s.Isco = s.IscOrig = m.ISC;
  s.Voco = s.VocOrig = m.Voc;
  s.Impo = s.ImpOrig = m.Imp;
  s.Vmpo = s.VmpOrig = m.Vmp;
  s.PmpOrig = s.Impo * s.Vmpo;
  s.ModAreaRead = m.ModuleAreaEff();
  view->StoreVariables();
  EXPECT_TRUE(view->SandiaGroupB()->isVisible());
  EXPECT_FALSE(view->StdParamsGroupB()->isVisible());
  EXPECT_FALSE(view->WarningLabel()->isVisible()) << view->WarningLabel()->text().toStdString();
  EXPECT_FALSE(view->SandiaAdjustSTCBtn()->isVisible());
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(view->DiffLabel(k)->text().contains(QStringLiteral("+/-"))) << k;

  // The series resistance the fit must reach: the one whose one-diode maxima at 25 degC, from 1000 down to
  // 200 W/m2, differ from the Sandia maxima by nothing on average. The Sandia maxima are written here from the
  // published equations (Imp = Impo (C0 Ee + C1 Ee^2), Vmp = Vmpo + C2 Ns d ln Ee + C3 Ns (d ln Ee)^2, d = n k T / q,
  // at the reference temperature), not through the module's own code.
  const auto sandiaPmp = [&s](double aG) {
    const double ee = aG / s.GRef;
    const double d = s.ndiode * 1.380649e-23 * (25.0 + 273.15) / 1.602176634e-19;
    const double dl = d * std::log(ee);
    return s.Impo * (s.C0 * ee + s.C1 * ee * ee) * (s.Vmpo + s.C2 * s.NCelS * dl + s.C3 * s.NCelS * dl * dl);
  };
  // The one-diode maxima: the module's own model answers while its Sandia bit is off.
  const auto meanGapPercent = [&] {
    (void)m.CalculModele(false, false, false);
    m.SetCalculBit(kPVMUsesSandia, false);
    double sum = 0;
    for (double g : {1000.0, 800.0, 600.0, 400.0, 200.0}) {
      const double p = m.PMaxPV(g, 25, 1, 1);
      sum += (p - sandiaPmp(g)) * 100.0 / p;
    }
    m.SetCalculBit(kPVMUsesSandia, true);
    return sum / 5;
  };
  ASSERT_NEAR(s.TRef, 25, 1e-9);
  // This Sandia module's low-light output a little lower (Imp = Impo (0.97 Ee + 0.03 Ee^2)), so that a series
  // resistance inside the fit's range (5 % to 95 % of the largest one the datasheet allows) evens the gaps out;
  // with the file's own coefficients the gap stays about -1 % over the whole range.
  const double c0 = s.C0, c1 = s.C1;
  s.C0 = 0.97;
  s.C1 = 0.03;
  (void)m.CalculModele(false, false, false);
  const double rsMax = m.RSMax;
  ASSERT_GT(rsMax, 0.0);
  // The resistance sought, by bisection (the gap grows with the resistance: the maxima at STC are held).
  double lo = 0.05 * rsMax, hi = 0.95 * rsMax;
  m.Rserie = lo;
  const double gapLo = meanGapPercent();
  m.Rserie = hi;
  const double gapHi = meanGapPercent();
  ASSERT_LT(gapLo, 0.0);
  ASSERT_GT(gapHi, 0.0);
  for (int k = 0; k < 40; ++k) {
    m.Rserie = (lo + hi) / 2;
    (meanGapPercent() < 0 ? lo : hi) = m.Rserie;
  }
  const double sought = (lo + hi) / 2;
  m.Rserie = 3 * rsMax;  // far off, outside the range
  (void)m.CalculModele(false, false, false);
  QTest::mouseClick(view->RserieOptimizeBtn(), Qt::LeftButton);
  EXPECT_EQ(view->NoOptimize, 1);
  const double fitted = m.Rserie;
  EXPECT_NEAR(fitted, sought, 0.002 * rsMax) << "range " << 0.05 * rsMax << " .. " << 0.95 * rsMax;
  EXPECT_NEAR(meanGapPercent(), 0.0, 0.02);
  m.Rserie = fitted;
  (void)m.CalculModele(false, false, false);
  s.C0 = c0;
  s.C1 = c1;
  EXPECT_FALSE(m.UsesRSerieDefault());
  EXPECT_EQ(view->SandiaRSerieVLabel()->text(), QString::number(m.Rserie, 'f', 2));

  // The Sandia Imp 2 % above the datasheet: renormalised on the button, and back.
  s.Impo = s.ImpOrig = m.Imp * 1.02;
  s.PmpOrig = s.Impo * s.Vmpo;
  view->StoreVariables();
  ASSERT_TRUE(view->SandiaAdjustSTCBtn()->isVisible());
  EXPECT_TRUE(view->WarningLabel()->isVisible());
  QTest::mouseClick(view->SandiaAdjustSTCBtn(), Qt::LeftButton);
  EXPECT_TRUE(m.IsSandiaRenormSTC());
  EXPECT_NEAR(s.Impo, m.Imp, 1e-9);
  EXPECT_TRUE(view->WarningLabel()->text().contains(QStringLiteral("2.00 %")));
  EXPECT_TRUE(view->SandiaAdjustSTCBtn()->isVisible());
  QTest::mouseClick(view->SandiaAdjustSTCBtn(), Qt::LeftButton);
  EXPECT_FALSE(m.IsSandiaRenormSTC());
  EXPECT_NEAR(s.Impo, m.Imp * 1.02, 1e-9);
  view->close();
  dlg.reject();
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

std::unique_ptr<TMeteo> PVModelDemoYear() {
  EnsureUiApp();
  QDir d(CopyDemoTree(QStringLiteral("pv_model_iam_tool")));
  d.cdUp();
  std::unique_ptr<TMeteo> m;
  (void)TMeteo::LoadMeteo(d.filePath(QStringLiteral("Meteo/Greensboro_USA_TMY3.MET")).toStdString(), m);
  return m;
}

// A user profile saved through the save dialog into an IAM file, another law chosen, the file read back: the profile
// comes back point for point; Cancel then gives the IAM back as it came.
TEST(PVModelIAMTool, UserProfileSavedToAFileAndReadBack) {
  EnsureUiApp();
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("IAMFiles"));
  TIAM iam;
  iam.IAMMode = imAshrae;
  iam.B0_IAM = 0.05;
  TIAMToolForm dlg(nullptr, iam, nullptr);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(dlg));
  // A user profile of the AR-coated Fresnel law's nine points, the 60° point lowered to 0.850.
  dlg.ModeRadio(3)->click();
  dlg.OnChangeUserProfileCombo(3);
  ASSERT_EQ(iam.IAMMode, imUserProfile);
  ASSERT_TRUE(iam.IAMProfile);
  ASSERT_EQ(iam.IAMProfile->NPtsEff, 9);
  ASSERT_DOUBLE_EQ(iam.IAMProfile->Pts[3].X, 60);  // 0, 30, 50, 60°...
  auto* row4 = dlg.findChild<QLineEdit*>(QStringLiteral("IAM4Edit"));
  ASSERT_NE(row4, nullptr);
  RetypeEdit(row4, QStringLiteral("0.850"));
  QTest::keyClick(row4, Qt::Key_Tab);
  ASSERT_NEAR(iam.IAMProfile->Pts[3].Y, 0.85, 1e-9);
  int saved = 0;
  dlg.SaveIAM = [&](TIAM& aIAM) {
    return SaveObjPVDialog(aIAM, &dlg, kSaveStyleCommentEditable, QString(), folder, [&](TSaveObjPVForm& aSave) {
      QTRY_VERIFY(aSave.FormReady());
      RetypeEdit(aSave.NameEdit(), QStringLiteral("Lowered60"));
      QTest::mouseClick(aSave.SaveAsNewButton(), Qt::LeftButton);
      ++saved;
    });
  };
  QTest::mouseClick(dlg.SaveButton(), Qt::LeftButton);
  EXPECT_EQ(saved, 1);
  const QString file = QDir(folder).filePath(QStringLiteral("Lowered60.IAM"));
  ASSERT_TRUE(QFile::exists(file));
  // Another law, then the file read back.
  dlg.ModeRadio(2)->click();
  RetypeEdit(dlg.B0Edit(), QStringLiteral("0.08"));
  QTest::keyClick(dlg.B0Edit(), Qt::Key_Tab);
  ASSERT_EQ(iam.IAMMode, imAshrae);
  dlg.ChooseIAM = [&]() -> std::unique_ptr<TIAM> {
    std::unique_ptr<TObjPV> obj;
    if (!ReadObjetPV(pvIAM, file.toStdString(), obj).HasNoFatalError()) return nullptr;
    return std::unique_ptr<TIAM>(dynamic_cast<TIAM*>(obj.release()));
  };
  QTest::mouseClick(dlg.ReadButton(), Qt::LeftButton);
  EXPECT_EQ(iam.IAMMode, imUserProfile);
  EXPECT_TRUE(dlg.ModeRadio(3)->isChecked());
  ASSERT_TRUE(iam.IAMProfile);
  ASSERT_EQ(iam.IAMProfile->NPtsEff, 9);
  EXPECT_NEAR(iam.IAMProfile->Pts[3].Y, 0.85, 5e-4);
  EXPECT_NEAR(iam.FacteurIAM(60 * M_PI / 180), 0.85, 5e-4);
  // Nothing chosen: the IAM stays.
  dlg.ChooseIAM = [] { return std::unique_ptr<TIAM>(); };
  QTest::mouseClick(dlg.ReadButton(), Qt::LeftButton);
  EXPECT_EQ(iam.IAMMode, imUserProfile);
  dlg.reject();
  EXPECT_EQ(iam.IAMMode, imAshrae);
  EXPECT_DOUBLE_EQ(iam.B0_IAM, 0.05);
}

// The user profile's rows and plot as a user works them: the scroll bar shows the points further on in the rows;
// Delete makes the next press on the plot remove the point under it, once (a second press only grabs a point);
// Insert makes it add one, between 30° and 50° on the AR-coated Fresnel law's nine points.
// "Export" puts the profile on the clipboard in the user's decimal character and says so; the ASHRAE law of
// b0 = 0.05 gives 1 - b0 (1 / cos(i) - 1): 0.950 at 60°, 0.762 at 80° (1 / cos 80° = 5.7588).
TEST(PVModelIAMTool, ExportCopiesTheProfileAsATableOneLineOrEveryFiveDegrees) {
  EnsureUiApp();
  TIAM iam;
  iam.IAMMode = imAshrae;
  iam.B0_IAM = 0.05;
  TIAMToolForm dlg(nullptr, iam, nullptr);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(dlg));
  tarvik_testing::TMessageHook boxes;
  TGlobalVars& gv = ThreadGlobalVars();
  const char decCar = gv.DecCar, csvCar = gv.CSVCar;
  gv.DecCar = ',';
  gv.CSVCar = ';';
  auto* button = dlg.findChild<QPushButton*>(QStringLiteral("ExportClipBBtn"));
  ASSERT_NE(button, nullptr);
  const struct {
    Qt::KeyboardModifiers Keys;
    const char* Key;
    int Lines;  // of the clipboard's text
    const char* Holds;
  } cases[] = {
      {Qt::NoModifier, "IAMStoredAsTable", 2 + 9, "\r\n60,0;0,950;\r\n"},
      {Qt::ShiftModifier, "IAMStoredAsLine", 1, ";60,0;0,950;"},
      {Qt::ControlModifier, "IAMStoredAsCurvePoints", 2 + 19, "\r\n80,0;0,762;\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Key);
    QApplication::clipboard()->clear();
    const qsizetype shown = boxes.Messages().size();
    QTest::mouseClick(button, Qt::LeftButton, c.Keys);
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.contains(QLatin1String(c.Holds))) << text.toStdString();
    EXPECT_EQ(text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), c.Lines);
    ASSERT_EQ(boxes.Messages().size(), shown + 1);
    EXPECT_TRUE(boxes.Messages().back().Text.startsWith(UiText(c.Key, toCapital)));
  }
  gv.DecCar = decCar;
  gv.CSVCar = csvCar;
  // The user's decimal character is for the clipboard only.
  EXPECT_FALSE(gv.DecCarW);
  dlg.reject();
}

// The diffuse page shows, beside the loss factor, where the sky diffuse comes from by incidence angle on the
// dialog's tilt; the albedo radio shows the ground's instead (computed again), and a flat plane sees no ground.
TEST(PVModelIAMTool, DiffusePageShowsTheDistributionOfItsSkyPartOnTheTilt) {
  EnsureUiApp();
  TIAM iam;
  iam.IAMMode = imAshrae;
  TIAMToolForm dlg(nullptr, iam, nullptr);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(dlg));
  QTabBar* tabs = dlg.Pages()->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  ASSERT_EQ(dlg.Pages()->currentIndex(), 1);
  TDiffuseDistribPlot* d = dlg.DiffuseDistrib();
  ASSERT_NE(d, nullptr);
  const TCurveSetContent& shown = dlg.DiffuseDistribView()->Content;
  ASSERT_FALSE(shown.Channels.empty());
  ASSERT_EQ(shown.Channels[0].Points.size(), 18u);
  EXPECT_NEAR(d->Orient.InstTilt, 20 * M_PI / 180, 1e-6);
  // Isotropic sky on a 20° plane: the shares of the classes add to the whole.
  double sum = 0;
  for (const TContentPoint& pt : shown.Channels[0].Points) sum += pt.Y;
  EXPECT_NEAR(sum, 100, 1);
  const int computed = d->Computations();
  auto* albedo = dlg.findChildren<QRadioButton*>().at(0);
  for (QRadioButton* r : dlg.findChildren<QRadioButton*>())
    if (r->text() == UiText("ShowAlbedo", toCapital)) albedo = r;
  ASSERT_EQ(albedo->text(), UiText("ShowAlbedo", toCapital));
  QTest::mouseClick(albedo, Qt::LeftButton);
  EXPECT_EQ(d->DistribMode, 2);
  EXPECT_GT(d->Computations(), computed);
  EXPECT_EQ(dlg.DiffuseDistribView()->Content.TitleLines[0], T("AlbedoFromGroundLevel", toCapital));
  RetypeEdit(dlg.TiltEdit(), QStringLiteral("0"));
  QTest::keyClick(dlg.TiltEdit(), Qt::Key_Tab);
  for (const TContentPoint& pt : dlg.DiffuseDistribView()->Content.Channels[0].Points) EXPECT_EQ(pt.Y, 0.0);
  dlg.reject();
}

TEST(PVModelIAMTool, ProfileRowsScrollAndInsertOrDeleteTheNextPressedPoint) {
  EnsureUiApp();
  tarvik_testing::TMessageHook hook;
  hook.Default = true;
  TIAM iam;
  iam.IAMMode = imAshrae;
  TIAMToolForm dlg(nullptr, iam, nullptr);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(dlg));
  // The controls go by their names: the modes, the comparisons, the points table, the pages and the meteo rows.
  for (const char* name :
       {"AshraeRadioB", "FresnelNormalRadioB", "FresnelARRadioB", "SandiaModelRadioB", "B0IAMCheckB", "NGlassCheckB",
        "NARCheckB", "ShowFresnelCheckB", "ShowFresnelARCheckB", "ShowSandiaCheckB", "ShowAshrae1CheckB",
        "ShowAshrae2CheckB", "DiffuseDistribRadioB", "AlbedoDistribRadioB", "CommentLabel", "CommentEdit", "BoLabel",
        "CopyUserProfileComboB", "P1Label", "P6Label", "IAMScrollB", "IAMInsertButton", "IAMDeleteButton",
        "BeamMeteoComboB", "BeamMeteoProjectCheckB", "GlobalMeteoProjectCheckB", "YieldMeteoprojectCheckB",
        "IAMDefTab", "DiffuseTab", "BeamTab", "GlobalTab", "YieldTab"})
    EXPECT_NE(dlg.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
  EXPECT_EQ(dlg.findChild<QRadioButton*>(QStringLiteral("IAMUserDefRadioB")), dlg.ModeRadio(3));
  const auto* ashrae2 = dlg.findChild<QCheckBox*>(QStringLiteral("ShowAshrae2CheckB"));
  const auto* bo = dlg.findChild<QLabel*>(QStringLiteral("BoLabel"));
  ASSERT_TRUE(ashrae2 != nullptr && bo != nullptr);
  EXPECT_EQ(ashrae2->text(), UiText("AshraeBoEquals", toCapital));
  EXPECT_EQ(bo->text(), UiText("Bo", toCapital) + QStringLiteral(" ="));
  dlg.ModeRadio(3)->click();
  dlg.OnChangeUserProfileCombo(3);
  ASSERT_TRUE(iam.IAMProfile);
  ASSERT_EQ(iam.IAMProfile->NPtsEff, 9);
  const TIAMPointRows& rows = dlg.PointRows();
  ASSERT_TRUE(rows.Scroll->isVisible());
  rows.Scroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  rows.Scroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(rows.Inc[0]->text().toDouble(), iam.IAMProfile->P(3).X);  // 50°
  TPVModelImage* image = dlg.IAMImage();
  const auto pixel = [&](double aX, double aY) {
    image->Redraw();
    const TIAMToolPlot& plot = *dlg.IAMPlot();
    return QPoint(plot.AxeX->ValPixS(aX, false), plot.AxeY->ValPixS(aY, false));
  };
  const TProfilePoint p4 = iam.IAMProfile->P(4);
  hook.Clear();
  QTest::mouseClick(rows.Delete, Qt::LeftButton);
  // The first Delete of the opening says how the plot is then clicked.
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_TRUE(hook.LastText().startsWith(UiText("PleaseClickPointDelete")));
  EXPECT_FALSE(dlg.DeleteMess);
  QTest::mouseClick(image, Qt::LeftButton, {}, pixel(p4.X, p4.Y));
  ASSERT_EQ(iam.IAMProfile->NPtsEff, 8);
  const TProfilePoint next = iam.IAMProfile->P(4);
  QTest::mouseClick(image, Qt::LeftButton, {}, pixel(next.X, next.Y));
  EXPECT_EQ(iam.IAMProfile->NPtsEff, 8);
  const TProfilePoint p2 = iam.IAMProfile->P(2), p3 = iam.IAMProfile->P(3);
  QTest::mouseClick(rows.Insert, Qt::LeftButton);
  ASSERT_EQ(hook.Count(), 2);
  EXPECT_TRUE(hook.LastText().startsWith(UiText("PleaseClickPointInsert")));
  // The armed insertion shows the hand over the plot and frees the last row for the point to come.
  EXPECT_EQ(image->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(rows.Labels[0]->text(), QStringLiteral("4"));
  EXPECT_EQ(rows.Labels[5]->text(), QStringLiteral("9"));
  EXPECT_TRUE(rows.Val[5]->isVisibleTo(&dlg));
  QTest::mouseClick(image, Qt::LeftButton, {}, pixel((p2.X + p3.X) / 2, (p2.Y + p3.Y) / 2));
  EXPECT_EQ(iam.IAMProfile->NPtsEff, 9);
  EXPECT_EQ(image->cursor().shape(), Qt::ArrowCursor);
  // Told once: the next Delete arms at once.
  QTest::mouseClick(rows.Delete, Qt::LeftButton);
  EXPECT_EQ(hook.Count(), 2);
  EXPECT_GT(iam.IAMProfile->P(3).X, p2.X);
  EXPECT_LT(iam.IAMProfile->P(3).X, p3.X);
  dlg.reject();
}

// The beam page's distribution by incidence angle: its classes add up to the year's beam on the dialog's plane,
// and repaints run no year again; the global page computes its own once.
TEST(PVModelIAMTool, BeamDistributionOnThePlaneComputedOnce) {
  auto meteo = PVModelDemoYear();
  ASSERT_TRUE(meteo);
  TIAM iam;
  iam.IAMMode = imAshrae;
  iam.B0_IAM = 0.05;
  // The meteo is the caller's: the tool draws on its own plane and leaves the meteo's as it was.
  meteo->InclPlan = 0.1;
  meteo->AzimPlan = 0.3;
  TIAMToolForm dlg(nullptr, iam, meteo.get());
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(dlg));
  dlg.Pages()->setCurrentIndex(2);
  ASSERT_NE(dlg.BeamDistribPlot(), nullptr);
  EXPECT_DOUBLE_EQ(meteo->InclPlan, 0.1);
  EXPECT_DOUBLE_EQ(meteo->AzimPlan, 0.3);
  ASSERT_NE(dlg.BeamLossPlot()->Content.Channel(1), nullptr);
  const std::vector<double> onDialogPlane = IAMTiltLosses(iam, *meteo, dlg.AzimPlDlg, false);
  const auto& drawn = dlg.BeamLossPlot()->Content.Channel(1)->Points;
  ASSERT_EQ(drawn.size(), onDialogPlane.size());
  for (size_t k = 0; k < drawn.size(); ++k) EXPECT_NEAR(drawn[k].Y, onDialogPlane[k], 1e-9) << k;
  double sum = 0;
  for (double c : dlg.BeamDistribPlot()->fBeamDistrib) sum += c;
  std::vector<double> res(15, 0.0);
  meteo->InclPlan = dlg.InclPlDlg;
  meteo->AzimPlan = dlg.AzimPlDlg;
  (void)meteo->YearCalculations(0, 15, &res, nullptr);
  EXPECT_GT(res[3], 100.0);
  EXPECT_NEAR(sum, res[3], 1e-3 * res[3]);
  const int64_t passes = dlg.Cache().Passes();
  dlg.StoreVariables();
  dlg.Pages()->setCurrentIndex(0);
  dlg.Pages()->setCurrentIndex(2);
  EXPECT_EQ(dlg.Cache().Passes(), passes);
  dlg.Pages()->setCurrentIndex(3);
  const int64_t global = dlg.Cache().Passes();
  EXPECT_GT(global, passes);
  double globSum = 0;
  for (double c : dlg.GlobDistribPlot()->fBeamDistrib) globSum += c;
  EXPECT_GT(globSum, sum);
  dlg.StoreVariables();
  EXPECT_EQ(dlg.Cache().Passes(), global);
  dlg.reject();
}

// A right click on a distribution copies its values under a heading saying what they are and for which plane (and
// meteo); the lines under the pictures say what they show.
TEST(PVModelIAMTool, ARightClickCopiesADistributionUnderItsHeading) {
  auto meteo = PVModelDemoYear();
  ASSERT_TRUE(meteo);
  TIAM iam;
  iam.IAMMode = imAshrae;
  TIAMToolForm dlg(nullptr, iam, meteo.get());
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(dlg));
  tarvik_testing::TMessageHook boxes;
  const auto picture = [&dlg](const char* aGroup) {
    return dlg.findChild<QGroupBox*>(QLatin1String(aGroup))->findChild<tarvik::ui::TPVModelImage*>();
  };
  const auto lines = [] { return QApplication::clipboard()->text().split(QStringLiteral("\r\n")); };
  dlg.Pages()->setCurrentIndex(2);
  QApplication::clipboard()->clear();
  QTest::mouseClick(picture("BeamDistribGroupB"), Qt::LeftButton);
  EXPECT_EQ(boxes.Count(), 0) << boxes.Texts();
  EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
  QTest::mouseClick(picture("BeamDistribGroupB"), Qt::RightButton);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.LastText(), UiText("CurvesValuesAreNowCopiedInClipBoard"));
  QStringList l = lines();
  ASSERT_GE(l.size(), 5 + 18);
  EXPECT_EQ(l[0], QStringLiteral("Beam distribution as a function of the incidence angle"));
  EXPECT_EQ(l[1], QString::fromStdString(meteo->SiteM));
  EXPECT_EQ(l[2], UiText("PlaneTilt") + QStringLiteral(" = 20.0°;") + UiText("Azimuth") + QStringLiteral(" = 0.0°;"));
  EXPECT_EQ(l[3], QStringLiteral("AOI;Weight;"));
  // After the curve's title, one line per class of 5°: its start angle and its irradiation.
  double sum = 0;
  for (int k = 0; k < 18; ++k) {
    const QStringList cells = l[5 + k].split(QLatin1Char(';'));
    ASSERT_EQ(cells.size(), 3) << l[5 + k].toStdString();
    EXPECT_DOUBLE_EQ(cells[0].toDouble(), 5.0 * k);
    sum += cells[1].toDouble();
  }
  double drawn = 0;
  for (double c : dlg.BeamDistribPlot()->fBeamDistrib) drawn += c;
  EXPECT_NEAR(sum, drawn, 1e-3 * drawn);
  dlg.Pages()->setCurrentIndex(3);
  QTest::mouseClick(picture("GlobalDistribGroupB"), Qt::RightButton);
  EXPECT_EQ(lines()[0], QStringLiteral("Global distribution as a function of the incidence angle"));
  // The diffuse page's heading follows the sky part shown.
  dlg.Pages()->setCurrentIndex(1);
  QTest::mouseClick(picture("DiffuseDistribGroupB"), Qt::RightButton);
  l = lines();
  EXPECT_EQ(l[0], QStringLiteral("Isotropic diffuse distribution as a function of the incidence angle"));
  EXPECT_EQ(l[1], UiText("PlaneTilt") + QStringLiteral(" = 20.0°;"));
  EXPECT_EQ(l[2], QStringLiteral("AOI;Weight;"));
  for (QRadioButton* r : dlg.findChildren<QRadioButton*>())
    if (r->text() == UiText("ShowAlbedo", toCapital)) QTest::mouseClick(r, Qt::LeftButton);
  QTest::mouseClick(picture("DiffuseDistribGroupB"), Qt::RightButton);
  EXPECT_EQ(lines()[0], QStringLiteral("Albedo from the ground as a function of the incidence angle"));
  EXPECT_EQ(boxes.Count(), 4) << boxes.Texts();
  for (const char* key : {"DiffuseDistribInfo", "DiffuseLossInfo", "BeamDistribInfo", "IrradianceDistribInfo",
                          "PCentRelativeToGlobInc"}) {
    auto* info = dlg.findChild<QLabel*>(QLatin1String(key) + QStringLiteral("Label"));
    ASSERT_NE(info, nullptr) << key;
    EXPECT_EQ(info->text(), UiText(key, toCapital)) << key;
    EXPECT_FALSE(info->text().isEmpty()) << key;
  }
  dlg.reject();
}

TEST(PVModelIAMTool, YearlyTableCancelAndOK) {
  auto meteo = PVModelDemoYear();
  ASSERT_TRUE(meteo);
  TIAM iam;
  iam.IAMMode = imNone;
  {
    TIAMToolForm dlg(nullptr, iam, meteo.get());
    ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(dlg));
    // The definition page's groups are captioned.
    const struct {
      const char* Name;
      const char* Title;
    } groups[] = {{"IncidenceAngleGroupB", "Incidence angle modifier"},
                  {"ComparisonsGroupB", "Comparisons"},
                  {"IAMPointsGroupB", "Points"},
                  {"LossFactorDiffuseGroupB", "Loss factor on the diffuse or the albedo irradiance"},
                  {"LossFactorBeamGroupB", "Loss factor on the beam irradiance"},
                  {"LossFactorGlobalGroupB", "Loss factor on the global irradiance"},
                  {"BeamDistribGroupB", "Distribution of the irradiances by incidence angle"},
                  {"ConditionsGroupB", "Conditions"},
                  {"YearlyLossesGroupB", "Yearly IAM losses"}};
    for (const auto& g : groups)
      EXPECT_EQ(dlg.findChild<QGroupBox*>(QLatin1String(g.Name))->title(), QLatin1String(g.Title)) << g.Name;
    // Opened on no law: the ASHRAE law with its default b0.
    EXPECT_EQ(iam.IAMMode, imAshrae);
    EXPECT_DOUBLE_EQ(iam.B0_IAM, 0.05);
    dlg.Pages()->setCurrentIndex(4);
    EXPECT_EQ(dlg.YearCell(1, 1)->text(), QStringLiteral("95.0 %"));
    EXPECT_EQ(dlg.YearCell(1, 2)->text(), QStringLiteral("90.4 %"));
    EXPECT_EQ(dlg.YearCell(1, 3)->text(), QStringLiteral("76.2 %"));
    {
      // The table copied is said so, with where it may go.
      tarvik_testing::TMessageHook boxes;
      QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("CopyIAMYearBtn")), Qt::LeftButton);
      EXPECT_TRUE(QApplication::clipboard()->text().startsWith(UiText("YearlyIAMLosses")));
      ASSERT_EQ(boxes.Messages().size(), 1);
      EXPECT_TRUE(boxes.Messages().back().Text.startsWith(QStringLiteral("The values of the table are now copied")));
    }
    const int64_t passes = dlg.Cache().Passes();
    EXPECT_GT(passes, 0);
    // Pages shown again and repaints run no year again.
    dlg.Pages()->setCurrentIndex(0);
    dlg.Pages()->setCurrentIndex(4);
    dlg.StoreVariables();
    EXPECT_EQ(dlg.Cache().Passes(), passes);
    // The tilt changed: the year again, once.
    RetypeEdit(dlg.TiltEdit(), QStringLiteral("40"));
    QTest::keyClick(dlg.TiltEdit(), Qt::Key_Tab);
    EXPECT_EQ(dlg.Cache().Passes(), passes + kIAMYearLines);
    // The up-downs step the tilt by 5° and the azimuth by 30°.
    QTest::mouseClick(dlg.findChild<QToolButton*>(QStringLiteral("TiltUpDownUp")), Qt::LeftButton);
    EXPECT_NEAR(dlg.InclPlDlg * 180 / M_PI, 45, 1e-4);
    QTest::mouseClick(dlg.findChild<QToolButton*>(QStringLiteral("AzimutUpDownDown")), Qt::LeftButton);
    EXPECT_NEAR(dlg.AzimPlDlg * 180 / M_PI, -30, 1e-4);
    // The headings of the factors, the yearly energies per year, the clipboard's columns apart by the list
    // separator of the user's settings.
    EXPECT_EQ(dlg.YearCell(0, 1)->text(), UiText("IAMFactor", toCapital) + QStringLiteral(" 60°"));
    EXPECT_EQ(dlg.YearCell(0, 2)->text(), QStringLiteral("70°"));
    // The conditions: caption, yearly value and, for diffuse and albedo, the share of the global.
    const auto label = [&dlg](const char* aName) {
      QLabel* l = dlg.findChild<QLabel*>(QLatin1String(aName));
      return l != nullptr ? l->text() : QStringLiteral("missing");
    };
    EXPECT_EQ(label("ResGlobIncLabel"), UiText("GlobInc_Short"));
    EXPECT_EQ(label("ResAlbIncLabel"), UiText("AlbInc_Short"));
    EXPECT_TRUE(label("ResGlobIncVLabel").endsWith(QStringLiteral("/yr"))) << label("ResGlobIncVLabel").toStdString();
    EXPECT_TRUE(label("ResDiffIncVLabel").endsWith(QStringLiteral("/yr")));
    for (const char* pc : {"ResDiffIncPCLabel", "ResAlbIncPCLabel"})
      EXPECT_TRUE(label(pc).endsWith(QStringLiteral(" %"))) << pc << " " << label(pc).toStdString();
    {
      const char sep = ThreadGlobalVars().CSVCar;
      ThreadGlobalVars().CSVCar = '\t';
      const std::string text = dlg.YearTableText();
      ThreadGlobalVars().CSVCar = sep;
      EXPECT_NE(text.find(UiText("YearlyIAMLosses").toStdString() + "\t"), std::string::npos) << text;
    }
    // The plane's edits on the pages that use them: the tilt from the diffuse page, the azimuth from the beam page.
    dlg.Pages()->setCurrentIndex(1);
    EXPECT_TRUE(dlg.TiltEdit()->isVisible());
    EXPECT_FALSE(dlg.findChild<QLineEdit*>(QStringLiteral("AzimutEdit"))->isVisible());
    // The IAM's comment over the beam page.
    dlg.Pages()->setCurrentIndex(2);
    EXPECT_TRUE(dlg.findChild<QLineEdit*>(QStringLiteral("AzimutEdit"))->isVisible());
    EXPECT_EQ(dlg.CommentLabel(2)->text().toStdString(), iam.Comment);
    EXPECT_FALSE(iam.Comment.empty());
    dlg.Pages()->setCurrentIndex(0);
    EXPECT_FALSE(dlg.TiltEdit()->isVisible());
    // "Copy from" the AR-coated Fresnel law: a user profile of its nine points.
    dlg.ModeRadio(3)->click();
    ASSERT_EQ(iam.IAMMode, imUserProfile);
    dlg.OnChangeUserProfileCombo(3);
    EXPECT_EQ(iam.IAMMode, imUserProfile);
    ASSERT_TRUE(iam.IAMProfile);
    EXPECT_EQ(iam.IAMProfile->NPtsEff, 9);
    TIAM fresnel;
    fresnel.IAMMode = imFresnelAR;
    fresnel.InitProfil();
    EXPECT_NEAR(iam.FacteurIAM(1.2217305), fresnel.FacteurIAM(1.2217305), 1e-9);
    dlg.ModeRadio(2)->click();
    RetypeEdit(dlg.B0Edit(), QStringLiteral("0.08"));
    QTest::keyClick(dlg.B0Edit(), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(iam.B0_IAM, 0.08);
    dlg.reject();
  }
  // Cancel: the IAM as it came.
  EXPECT_EQ(iam.IAMMode, imNone);
  {
    TIAMToolForm dlg(nullptr, iam, meteo.get());
    tarvik_testing::TMessageHook keep;  // the changes kept
    ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(dlg));
    dlg.accept();
  }
  // OK on the ASHRAE law at b0 0.05: the default law.
  EXPECT_EQ(iam.IAMMode, imDefault);
}

// The meteo of the loss pages: the project's at first (its box ticked), another file of the workspace chosen on the
// yearly page (the table is then that file's own yearly computation, done once, and the box unticked), the box
// ticked to go back. The project's meteo is borrowed: its object, its name and its plane stay as they were.
TEST(PVModelIAMTool, MeteoChosenThenTheProjectsTakenBack) {
  EnsureUiApp();
  namespace fs = std::filesystem;
  const fs::path dir = ObjPVTypeDir(pvMeteo);
  fs::create_directories(dir);
  const fs::path demo = fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Meteo" / "Greensboro_USA_TMY3.MET";
  // Two files of the workspace: the demo year as it is, and the same hours on a site moved south to 20° N, where
  // the sun stands higher and the beam meets the plane at other angles.
  {
    std::unique_ptr<TMeteo> m;
    ASSERT_TRUE(TMeteo::LoadMeteo(demo.string(), m).HasNoFatalError());
    ASSERT_TRUE(m->WriteObj("IAMToolHome.MET", dir.string()).HasNoFatalError());
    m->SiteMet.Latitude = 20 * M_PI / 180;
    m->SiteM = "Southern test";
    ASSERT_TRUE(m->WriteObj("IAMToolSouth.MET", dir.string()).HasNoFatalError());
  }
  auto freshList = [] {
    if (TListeObjetsPV* list = DatabaseListOfType(pvMeteo)) list->FreeAll();
  };
  freshList();
  struct TCleanUp {
    std::shared_ptr<TProjet> Former = CurrentProject();
    fs::path Dir;
    std::function<void()> Fresh;
    ~TCleanUp() {
      SetCurrentProject(Former);
      for (const char* f : {"IAMToolHome.MET", "IAMToolSouth.MET"}) fs::remove(Dir / f);
      Fresh();
    }
  } cleanUp{CurrentProject(), dir, freshList};
  auto load = [&](const char* aName) {
    std::unique_ptr<TMeteo> m;
    (void)TMeteo::LoadMeteo((dir / aName).string(), m);
    return m;
  };
  auto project = std::make_shared<TProjet>(false);
  project->MeteoPrj = load("IAMToolHome.MET");
  ASSERT_TRUE(project->MeteoPrj);
  TMeteo* home = project->MeteoPrj.get();
  const std::string homeName = home->NomF;
  home->InclPlan = 0.1;
  home->AzimPlan = 0.3;
  SetCurrentProject(project);

  TIAM iam;
  iam.IAMMode = imAshrae;
  iam.B0_IAM = 0.05;
  TIAMToolForm dlg(nullptr, iam, nullptr);
  tarvik_testing::TMessageHook told;
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(dlg));
  dlg.Pages()->setCurrentIndex(4);
  QCheckBox* box = dlg.MeteoOfProjectCheckB(4);
  QComboBox* combo = dlg.MeteoCombo(4);
  EXPECT_EQ(dlg.Meteo(), home);
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(box->isEnabled());
  EXPECT_TRUE(combo->currentText().startsWith(QString::fromStdString(homeName))) << combo->currentText().toStdString();

  // What each file gives, computed on copies of its own.
  auto homeCopy = load("IAMToolHome.MET"), southCopy = load("IAMToolSouth.MET");
  ASSERT_TRUE(homeCopy && southCopy);
  const TIAMYearTable homeT = IAMYearTable(iam, *homeCopy, dlg.InclPlDlg, dlg.AzimPlDlg, 0.05, 0.04, true);
  const TIAMYearTable southT = IAMYearTable(iam, *southCopy, dlg.InclPlDlg, dlg.AzimPlDlg, 0.05, 0.04, true);
  // ASHRAE b0 = 0.05 on a plane tilted 20°: a few percent of the year's GlobInc (some 2 to 4 %).
  for (const TIAMYearTable* t : {&homeT, &southT}) {
    EXPECT_GT(t->Lines[0].LossGlobal, 1.5);
    EXPECT_LT(t->Lines[0].LossGlobal, 5.0);
  }
  ASSERT_GT(std::fabs(homeT.Lines[0].LossBeam - southT.Lines[0].LossBeam), 0.02);
  auto cell = [](double v) { return QString::fromStdString(ReStr(v, 0, 2) + " %"); };
  EXPECT_EQ(dlg.YearCell(1, 4)->text(), cell(homeT.Lines[0].LossGlobal));
  EXPECT_EQ(dlg.YearCell(1, 5)->text(), cell(homeT.Lines[0].LossBeam));

  // The southern file chosen by typing its name in the box.
  const int at = combo->findText(QStringLiteral("IAMToolSouth.MET"), Qt::MatchStartsWith);
  ASSERT_GE(at, 0);
  const int64_t before = dlg.Cache().Passes();
  combo->setFocus();
  QTest::keyClicks(combo, QStringLiteral("IAMToolSouth"));
  ASSERT_EQ(combo->currentIndex(), at);
  EXPECT_EQ(told.Count(), 0) << told.Texts();
  ASSERT_NE(dlg.Meteo(), nullptr);
  EXPECT_NE(dlg.Meteo(), home);
  EXPECT_EQ(dlg.Meteo()->SiteM, "Southern test");
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(dlg.YearCell(1, 4)->text(), cell(southT.Lines[0].LossGlobal));
  EXPECT_EQ(dlg.YearCell(1, 5)->text(), cell(southT.Lines[0].LossBeam));
  EXPECT_NE(dlg.YearTableText().find("Southern test"), std::string::npos);
  // The table of the file chosen was made once, and a repaint makes none.
  const int64_t chosen = dlg.Cache().Passes();
  EXPECT_EQ(chosen, before + kIAMYearLines);
  dlg.StoreVariables();
  EXPECT_EQ(dlg.Cache().Passes(), chosen);
  // The beam page draws the same file, and its box and combo show it too.
  dlg.Pages()->setCurrentIndex(2);
  EXPECT_TRUE(dlg.MeteoCombo(2)->currentText().startsWith(QStringLiteral("IAMToolSouth.MET")));
  EXPECT_FALSE(dlg.MeteoOfProjectCheckB(2)->isChecked());
  const std::vector<double> southBeam = IAMTiltLosses(iam, *southCopy, dlg.AzimPlDlg, false);
  ASSERT_NE(dlg.BeamLossPlot()->Content.Channel(1), nullptr);
  const auto& drawn = dlg.BeamLossPlot()->Content.Channel(1)->Points;
  ASSERT_EQ(drawn.size(), southBeam.size());
  for (size_t k = 0; k < drawn.size(); ++k) EXPECT_NEAR(drawn[k].Y, southBeam[k], 1e-9) << k;
  // The project's meteo was not touched.
  EXPECT_EQ(project->MeteoPrj.get(), home);
  EXPECT_EQ(home->NomF, homeName);
  EXPECT_DOUBLE_EQ(home->InclPlan, 0.1);
  EXPECT_DOUBLE_EQ(home->AzimPlan, 0.3);

  // The box ticked on the beam page: the project's meteo again, on every page.
  QCheckBox* beamBox = dlg.MeteoOfProjectCheckB(2);
  QTest::mouseClick(beamBox, Qt::LeftButton, Qt::NoModifier, QPoint(4, beamBox->height() / 2));
  EXPECT_EQ(dlg.Meteo(), home);
  EXPECT_TRUE(beamBox->isChecked());
  dlg.Pages()->setCurrentIndex(4);
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(combo->currentText().startsWith(QString::fromStdString(homeName)));
  EXPECT_EQ(dlg.YearCell(1, 4)->text(), cell(homeT.Lines[0].LossGlobal));
  // Unticked on the project's meteo: nothing changes, nothing is computed.
  const int64_t back = dlg.Cache().Passes();
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(dlg.Meteo(), home);
  EXPECT_EQ(dlg.Cache().Passes(), back);
  // The southern file spoilt since the list was read: choosing it says so, and the project's meteo stays in use.
  {
    std::ofstream spoilt(dir / "IAMToolSouth.MET", std::ios::trunc);
    spoilt << "not a meteo file\n";
  }
  // (after the pause that ends the box's search of the first name typed)
  QTest::qWait(QApplication::keyboardInputInterval() + 100);
  combo->setFocus();
  QTest::keyClicks(combo, QStringLiteral("IAMToolSouth"));
  // (each key that reaches the file again is told again: a message box would have taken the keys after the first)
  ASSERT_GT(told.Count(), 0);
  for (const auto& m : told.Messages())
    EXPECT_TRUE(m.Text.contains(QStringLiteral("IAMToolSouth.MET"))) << m.Text.toStdString();
  EXPECT_EQ(dlg.Meteo(), home);
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(combo->currentText().startsWith(QString::fromStdString(homeName)));
  EXPECT_EQ(dlg.YearCell(1, 4)->text(), cell(homeT.Lines[0].LossGlobal));
  dlg.reject();
  EXPECT_EQ(project->MeteoPrj.get(), home);
  EXPECT_DOUBLE_EQ(home->InclPlan, 0.1);
  EXPECT_DOUBLE_EQ(home->AzimPlan, 0.3);
}

// A layout module whose sub-modules all have aCorners shaded corners.
class PVModelShdModule : public TShdModuleView {
 public:
  explicit PVModelShdModule(int32_t aCorners) : fCorners(aCorners) {}
  uint64_t SubModShadeState() const override { return fCorners > 0 ? 7 : 0; }
  int32_t NCornerShaded(int32_t) const override { return fCorners; }
  std::string Description() const override { return "test module " + std::to_string(fCorners); }

 private:
  int32_t fCorners;
};

TEST(PVModelShadedModule, UnshadedAndFullyShadedLosses) {
  EnsureUiApp();
  QDir d(CopyDemoTree(QStringLiteral("pv_model_shaded")));
  d.cdUp();
  TPVModule m;
  ASSERT_EQ(m.ReadObjet(d.filePath(QStringLiteral("PVModules/Tarvik_TarvikDemo330M.pan")).toStdString()), 0);
  ASSERT_TRUE(m.SetFullModele().HasNoFatalError());
  const struct {
    int32_t Corners;
    double ShadedShare;
  } cases[] = {{0, 0}, {4, 1}};
  ASSERT_TRUE(GlobalLogExists());
  size_t logStart = 0;
  WithGlobalLog([&logStart](TLogFile& aLog) {
    std::ifstream in(aLog.FileName(), std::ios::binary | std::ios::ate);
    logStart = in ? static_cast<size_t>(in.tellg()) : 0;
  });
  for (const auto& c : cases) {
    PVModelShdModule view(c.Corners);
    TShadedModuleCase sc;
    sc.Module = std::make_unique<TPVModuleShd>();
    sc.Module->CopyInstShd(m, msModLayout);
    sc.Modules = {&view};
    sc.NSubModules = m.NDiode;
    sc.ModArea = 1.6;
    sc.ShadedArea = 1.6 * c.ShadedShare;
    sc.GlobPrf = 800;
    sc.DiffPrf = 150;
    sc.TempPrf = 40;
    TPVModule_IVShadingForm dlg(nullptr, std::move(sc));
    ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(dlg));
    EXPECT_EQ(dlg.ElecShdFactorVLabel()->text(), QStringLiteral("0.0 %")) << c.Corners;
    if (c.Corners == 0) {
      EXPECT_EQ(dlg.GlobalShdFactorVLabel()->text(), QStringLiteral("0.0 %"));
      EXPECT_EQ(dlg.LinearShdFactorVLabel()->text(), QStringLiteral("0.0 %"));
      EXPECT_DOUBLE_EQ(dlg.Result().PmppShaded, dlg.Result().Pmpp);
    } else {
      EXPECT_EQ(dlg.LinearShdFactorVLabel()->text(), QStringLiteral("100.0 %"));
      EXPECT_LT(dlg.Result().PmppShaded, 0.5 * dlg.Result().Pmpp);
    }
    // In I/V mode the shaded curve is drawn 0.3 mm off both axes, as the plot is painted.
    const TShadedModuleIVPlot& curves = dlg.Curves();
    ASSERT_EQ(curves.Input.Mode, tShdPlotIVMode::pmIVDetailed);
    ASSERT_TRUE(curves.AxeX != nullptr && curves.AxeY != nullptr);
    EXPECT_GT(curves.Input.ShiftV, 0);
    EXPECT_DOUBLE_EQ(curves.Input.ShiftV, 0.3 * curves.AxeX->Scale);
    EXPECT_DOUBLE_EQ(curves.Input.ShiftI, 0.3 * curves.AxeY->Scale);
    // The curve kinds redraw with the same maxima.
    const double shaded = dlg.Result().PmppShaded;
    dlg.ModeRadio(2)->click();
    EXPECT_NEAR(dlg.Result().PmppShaded, shaded, 1e-9);
    dlg.reject();
  }
  // Each painting logs which module its curves are of.
  std::string logged;
  WithGlobalLog([&logged, logStart](TLogFile& aLog) {
    std::ifstream in(aLog.FileName(), std::ios::binary);
    logged.assign(std::istreambuf_iterator<char>(in), {});
  });
  logged.erase(0, std::min(logStart, logged.size()));
  EXPECT_NE(logged.find("lPar.InvCircuit.ModulesIN[0] = test module 4"), std::string::npos);
}

}  // namespace
}  // namespace tarvik::ui
