// The pump dialog as a user works it, on a copy of the demo tree: Cancel, Escape and the close box after edits on
// several pages giving the pump back with its file and prices untouched, the head fields limited to 50 bar in the
// unit shown, a curve point dragged with the mouse stopping short of its neighbour, the operating-point tool after
// a typed power, and the table exchange (a line exported and pasted back, a line too long refused).
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "base/objects/commercial.h"
#include "components/pumping/pump.h"
#include "plot/editing/pump_profile_plot.h"
#include "plot/engine/plot_axis.h"
#include "report/document/print.h"
#include "project/economics/price_list.h"
#include "ui/components/component_dialogs.h"
#include "ui/components/pump/pump_form.h"
#include "ui/framework/object_choice_form.h"
#include "ui/components/common/model_image.h"
#include "util/tags/enum_labels.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/global_vars.h"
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

class PumpFormTest : public tarvik_testing::ComponentFormFixture {
 protected:
  void SetUp() override {
    ComponentFormFixture::SetUp();
    if (!GlobalUnits) GlobalUnits = std::make_unique<TUnits>();
    fHeadUnitAtStart = GlobalUnits->HeadUnit;
    GlobalUnits->HeadUnit = uimeterW;
  }
  void TearDown() override {
    ComponentFormFixture::TearDown();
    GlobalUnits->HeadUnit = fHeadUnitAtStart;
    (void)Clipboard().SetText(std::string());
  }
  fs::path DemoFile() const { return fDemo / "Pumps" / "Demo_Centrifugal_1kW.PMP"; }
  std::unique_ptr<TPump> DemoPump() {
    auto p = std::make_unique<TPump>();
    EXPECT_EQ(p->ReadObjet(DemoFile().string()), 0);
    return p;
  }
  void Open(TPumpForm& bDlg, TPump& aPump, int aOption = kPumpEdit) {
    ComponentFormFixture::Open(bDlg, aPump, aOption);
  }
  static void ShowPage(TPumpForm& aDlg, TPumpPage aPage) {
    aDlg.PageControl()->setCurrentIndex(aDlg.TabIndex(aPage));
    QApplication::processEvents();
  }

  tUnitIdent fHeadUnitAtStart = uimeterW;
};

TEST_F(PumpFormTest, CancelEscapeAndTheCloseBoxGiveThePumpBackAfterEditsOnSeveralPages) {
  const std::string fileAtStart = FileText(DemoFile());
  for (int how = 0; how < 3; ++how) {
    std::unique_ptr<TPump> pump = DemoPump();
    TPump atOpening;
    atOpening.CopyInst(*pump);
    // A seller's price of 100 for one pump.
    TSellerPrice price;
    price.ComponentNameF = pump->NomF;
    price.ComponentType = pvPump;
    price.SellerNameF = "Solar_Parts.REV";
    price.IsCurrent = true;
    price.CurrencyCode = "EUR";
    price.UnitPrice = 100;
    TPricingSingleton::GetInstance().SetComponentPrices(pump->NomF, {price});
    const TPriceList pricesAtOpening = TPricingSingleton::GetInstance().PriceList;
    TPumpForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
    ShowPage(dlg, kPumpCommercialTab);
    ASSERT_EQ(dlg.Edit("Quantity1PriceEdit")->text(), QStringLiteral("100.00"));
    Type(dlg.Edit("Quantity1PriceEdit"), QStringLiteral("250"));
    EXPECT_FALSE(TPricingSingleton::ArePriceListEqual(TPricingSingleton::GetInstance().PriceList, pricesAtOpening));
    ShowPage(dlg, kPumpBasicTab);
    Type(dlg.Edit("ModelEdit"), QStringLiteral("Another model"));
    Type(dlg.Edit("GNHeadMaxEdit"), QStringLiteral("30"));
    Type(dlg.Edit("GNNomPowerEdit"), QStringLiteral("0.8"));
    ShowPage(dlg, kPumpDetailedTab);
    Type(dlg.Edit("DPAvParam1Edit"), QStringLiteral("52"));
    ShowPage(dlg, kPumpSizesTab);
    Type(dlg.Edit("SzWidthEdit"), QStringLiteral("150"));
    ShowPage(dlg, kPumpHF_PFCurveTab);
    ASSERT_EQ(dlg.ActivePage(), kPumpInputCurvesTab);
    Type(dlg.Edit("Y3Edit"), QStringLiteral("20"));
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("ICAddCurveBtn")), Qt::LeftButton);
    // The edits reached the pump: 150 mm, 20 m of water at 4 m3/h, a second head curve.
    EXPECT_EQ(pump->Commercial->Model, "Another model");
    EXPECT_DOUBLE_EQ(pump->Commercial->Largeur, 0.15);
    EXPECT_NEAR(pump->GetCurveByType(ppH_F_UParam, 1)->Pts[2].Y, 20 * 0.0981, 1e-6);
    EXPECT_EQ(pump->UNom_Oper, 52);
    EXPECT_EQ(pump->NParCurvesByType(ppH_F_UParam), 2);
    ASSERT_NE(pump->IsEqual(atOpening), 0u);
    if (how == 0) QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
    if (how == 1) QTest::keyClick(&dlg, Qt::Key_Escape);
    if (how == 2) dlg.close();
    EXPECT_EQ(dlg.result(), mrCancel) << how;
    EXPECT_EQ(pump->IsEqual(atOpening), 0u) << how;
    EXPECT_EQ(pump->NParCurvesByType(ppH_F_UParam), 1) << how;
    EXPECT_EQ(pump->Commercial->Model, "Demo Centrifugal 1 kW") << how;
    EXPECT_TRUE(TPricingSingleton::ArePriceListEqual(TPricingSingleton::GetInstance().PriceList, pricesAtOpening)) << how;
    EXPECT_EQ(FileText(DemoFile()), fileAtStart) << how;
  }
}

// The general page as it opens: every caption and edit whole, and each help button beside what it explains,
// saying so in its tip.
TEST_F(PumpFormTest, TheGeneralPageShowsItsCaptionsWholeAndEachHelpButtonBesideItsSubject) {
  std::unique_ptr<TPump> pump = DemoPump();
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  ShowPage(dlg, kPumpBasicTab);
  const std::vector<std::string> cut = tarvik_testing::CutCaptions(*dlg.Page(kPumpBasicTab));
  EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
  QWidget* page = dlg.Page(kPumpBasicTab);
  for (auto [button, subject] : {std::pair{"GNMotorTypeHelpBtn", "GNMotorTypeComboB"},
                                 {"GNIntegrPCUHelpBtn", "GNNoPCURadioB"}, {"gnPumpTechnolHelpBtn", "GNPumpTechnolComboB"}}) {
    auto* b = page->findChild<QToolButton*>(QLatin1String(button));
    auto* w = page->findChild<QWidget*>(QLatin1String(subject));
    ASSERT_TRUE(b != nullptr && w != nullptr) << button;
    EXPECT_TRUE(b->toolTip().startsWith(UiText("Help", toCapital))) << button;
    // On its subject's row, right after it.
    const QRect bg(b->mapTo(page, QPoint(0, 0)), b->size()), wg(w->mapTo(page, QPoint(0, 0)), w->size());
    EXPECT_TRUE(bg.center().y() >= wg.top() && bg.center().y() <= wg.bottom()) << button;
    EXPECT_GE(bg.left(), wg.right()) << button;
    EXPECT_LT(bg.left() - wg.right(), 80) << button;
  }
  // Both general help buttons open the general data's topic.
  for (const char* n : {"GeneralHelpBtn", "GeneralHelpBtn2"}) {
    auto* b = page->findChild<QToolButton*>(QLatin1String(n));
    ASSERT_NE(b, nullptr) << n;
    QString told;
    dlg.TellHelp = [&told](const QString& aText) { told = aText; };
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(told.contains(QStringLiteral("571.html"))) << n << ": " << told.toStdString();
    dlg.TellHelp = {};
  }
}

// F9's texting (to English and back) texts the value rows by their keys; the rows whose caption the page writes
// from the pump (its parameters, the curves' parameter, width or diameter) keep the page's caption, in English
// while the texts are, and the same captions come back with the dialog's language.
TEST_F(PumpFormTest, TheValueRowsKeepTheirCaptionsThroughF9) {
  RuntimeEnv().Language = lgFrench;
  struct Restore {
    ~Restore() { RuntimeEnv().Language = lgEnglish; }
  } restore;
  std::unique_ptr<TPump> pump = DemoPump();
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  const struct {
    TPumpPage Page;
    std::vector<const char*> Fixed;    // texted by their keys
    std::vector<const char*> Written;  // written by the page
  } pages[] = {
      {kPumpBasicTab, {"GNNomVoltageLabel", "GNMinPowerLabel", "GNNomPowerLabel", "GNMaxPowerLabel"}, {}},
      {kPumpDetailedTab, {}, {"DPAvParam1Label"}},
      {kPumpHF_PFCurveTab, {}, {"ICParamLabel"}},
      {kPumpSizesTab, {"SzDepthLabel", "SzHeightLabel", "SzWeightLabel"}, {"SzWidthLabel"}},
      {kPumpGraphTab, {"GRToolVoltageLabel", "GRToolCurrentLabel", "GRToolHeadLabel", "GRToolFlowRLabel"}, {"Param1Label"}},
  };
  for (const auto& c : pages) {
    ShowPage(dlg, c.Page);
    std::vector<QLabel*> labels;
    std::vector<QString> french;
    for (const auto* names : {&c.Fixed, &c.Written})
      for (const char* n : *names) {
        auto* l = dlg.findChild<QLabel*>(QLatin1String(n));
        ASSERT_NE(l, nullptr) << n;
        EXPECT_FALSE(l->text().isEmpty()) << n;
        labels.push_back(l);
        french.push_back(l->text());
      }
    QTest::keyClick(&dlg, Qt::Key_F9);
    ASSERT_EQ(CurrentLanguage(), lgEnglish);
    for (size_t i = c.Fixed.size(); i < labels.size(); ++i) {
      EXPECT_FALSE(labels[i]->text().isEmpty()) << c.Written[i - c.Fixed.size()];
      EXPECT_NE(labels[i]->text(), UiText("CurveParameter", toCapital)) << c.Written[i - c.Fixed.size()];
    }
    QTest::keyClick(&dlg, Qt::Key_F9);
    ASSERT_EQ(CurrentLanguage(), lgFrench);
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->text(), french[i]) << labels[i]->objectName().toStdString();
  }
  dlg.reject();
}

TEST_F(PumpFormTest, TheHeadFieldsTakeAtMost50BarInTheUnitShown) {
  std::unique_ptr<TPump> pump = DemoPump();
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  // Metres of water: the stored bar / 0.0981, one decimal; 50 / 0.0981 = 509.68 m.
  EXPECT_EQ(dlg.Edit("GNHeadNomEdit")->text(), QStringLiteral("15.3"));
  EXPECT_NEAR(dlg.MaxEditH(), 509.68, 0.005);
  const struct {
    const char* Typed;
    bool Taken;
    double Bar;
  } metres[] = {{"509", true, 509 * 0.0981}, {"510", false, 509 * 0.0981}, {"30", true, 30 * 0.0981}};
  for (const auto& c : metres) {
    Type(dlg.Edit("GNHeadMaxEdit"), QLatin1String(c.Typed));
    EXPECT_EQ(dlg.TransferController().RestoreVariables() == 0, c.Taken) << c.Typed;
    EXPECT_NEAR(pump->Head_Max, c.Bar, 1e-9) << c.Typed;
  }
  // In bar the limit is 50.
  QComboBox* units = dlg.findChild<QComboBox*>(QStringLiteral("GNHeadUnitsComboB"));
  const int bar = units->findData(static_cast<int>(uibar));
  ASSERT_GE(bar, 0);
  ASSERT_NO_FATAL_FAILURE(Choose(units, bar));
  QApplication::processEvents();
  EXPECT_EQ(GlobalUnits->HeadUnit, uibar);
  EXPECT_NEAR(dlg.MaxEditH(), 50, 1e-9);
  Type(dlg.Edit("GNHeadMaxEdit"), QStringLiteral("51"));
  EXPECT_NE(dlg.TransferController().RestoreVariables(), 0);
  Type(dlg.Edit("GNHeadMaxEdit"), QStringLiteral("49"));
  EXPECT_EQ(dlg.TransferController().RestoreVariables(), 0);
  EXPECT_EQ(pump->Head_Max, 49);
  dlg.reject();
}

TEST_F(PumpFormTest, ADraggedPointStopsAThirtiethOfTheAxisShortOfItsNeighbour) {
  std::unique_ptr<TPump> pump = DemoPump();
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  ShowPage(dlg, kPumpHF_PFCurveTab);
  ASSERT_EQ(dlg.ActivePage(), kPumpInputCurvesTab);
  TPVModelImage* image = dlg.ProfilImage();
  TPumpProfilePlot* plot = dlg.ProfilPompePlot();
  ASSERT_NE(plot->AxeX, nullptr);
  // The flows of the demo head curve: 0, 2 ... 12 m3/h, the axis from 0 to 12.
  ASSERT_EQ(plot->AxeX->ValMin, 0);
  ASSERT_EQ(plot->AxeX->ValMax, 12);
  const TProfile* head = pump->GetCurveByType(ppH_F_UParam, 1);
  const TProfile* power = pump->GetCurveByType(ppP_F_UParam, 1);
  const QPoint p3(plot->AxeX->ValPixS(4, false), plot->AxeY->ValPixS(head->Pts[2].Y / 0.0981, false));
  QTest::mousePress(image, Qt::LeftButton, {}, p3);
  ASSERT_TRUE(plot->ButtonDown);
  // Far to the right, past point 4 at 6 m3/h: it stops at 6 - 12 / 30 = 5.6 m3/h.
  for (int x : {p3.x() + 20, p3.x() + 80, p3.x() + 200}) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, p3.y()), image->mapToGlobal(QPointF(x, p3.y())), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(image, &move);
  }
  // The read-out beside the mouse says where the point is, abscissa on its second line, to 3 significant digits.
  auto* label = image->findChild<QLabel*>(QStringLiteral("MouseLabel"));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isVisible());
  EXPECT_TRUE(label->text().endsWith(QStringLiteral("=5.60"))) << label->text().toStdString();
  QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(p3.x() + 200, p3.y()));
  EXPECT_FALSE(plot->ButtonDown);
  EXPECT_FALSE(label->isVisible());
  EXPECT_NEAR(head->Pts[2].X, 5.6, 1e-9);
  EXPECT_EQ(head->Pts[3].X, 6);
  // The power curve keeps the same flows, and the table shows the point where it stopped.
  EXPECT_NEAR(power->Pts[2].X, 5.6, 1e-9);
  EXPECT_EQ(dlg.Edit("X3Edit")->text(), QStringLiteral("5.60"));
  // A press away from the points drags nothing.
  QTest::mousePress(image, Qt::LeftButton, {}, QPoint(plot->AxeX->ValPixS(11, false), plot->AxeY->ValPixS(25, false)));
  EXPECT_FALSE(plot->ButtonDown);
  QTest::mouseRelease(image, Qt::LeftButton);
  dlg.reject();
}

TEST_F(PumpFormTest, TheScaleButtonsOfTheCurveAndThresholdPlotsStepAnAxisEndAndKeepIt) {
  std::unique_ptr<TPump> pump = DemoPump();
  // A piston pump whose voltage thresholds are specified shows the thresholds page too.
  pump->PumpType = ptPiston;
  pump->SetBit(kPmpBitUThresh, true);
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  const struct {
    TPumpPage Page;
    const char* Image;
    const char *XButton, *YButton;
  } cases[] = {{kPumpHF_PFCurveTab, "ICProfilImage", "ScaleXUpDown", "ScaleYUpDown"},
               {kPumpThresholdTab, "ThresholdImage", "ThrHorizUpDown", "ThrVertUpDown"}};
  for (const auto& c : cases) {
    ShowPage(dlg, c.Page);
    auto* image = dlg.findChild<TPVModelImage*>(QLatin1String(c.Image));
    ASSERT_NE(image, nullptr) << c.Image;
    TPlot* plot = image->Plot();
    ASSERT_NE(plot, nullptr);
    QApplication::processEvents();
    for (const char* name : {c.XButton, c.YButton}) {
      auto* b = image->findChild<TScaleUpDown*>(QLatin1String(name));
      ASSERT_NE(b, nullptr) << name;
      ASSERT_TRUE(b->isVisible()) << name;
      EXPECT_EQ(b->toolTip(), UiText(name == c.XButton ? "XScaling" : "YScaling")) << name;
      TPlotAxe* axis = name == c.XButton ? plot->AxeX : plot->AxeY;
      const double low = axis->ValLow, high = axis->ValUp;
      QTest::mouseClick(b->Next(), Qt::LeftButton);
      const double raised = axis->ValUp;
      EXPECT_GT(raised, high) << name;
      EXPECT_EQ(axis->ValLow, low) << name;
      // The next refresh draws the plot again with the end chosen.
      dlg.StoreVariables();
      EXPECT_EQ(axis->ValUp, raised) << name;
      QTest::mouseClick(b->Prev(), Qt::LeftButton);
      EXPECT_LT(axis->ValUp, raised) << name;
    }
  }
  dlg.reject();
}

TEST_F(PumpFormTest, TheToolOfTheGraphsPageFollowsATypedPower) {
  std::unique_ptr<TPump> pump = DemoPump();
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  ASSERT_TRUE(dlg.PageShown(kPumpGraphTab));
  ShowPage(dlg, kPumpGraphTab);
  // The nominal point: 60 V (the larger operating voltage), 919.62 W, 919.62 / 60 = 15.3 A, 1.5 bar = 15.3 m.
  EXPECT_EQ(dlg.Edit("GRToolVoltageEdit")->text(), QStringLiteral("60"));
  EXPECT_EQ(dlg.Edit("GRToolPowerEdit")->text(), QStringLiteral("920"));
  EXPECT_EQ(dlg.Edit("GRToolCurrentEdit")->text(), QStringLiteral("15.3"));
  EXPECT_EQ(dlg.Edit("GRToolHeadEdit")->text(), QStringLiteral("15.3"));
  // Without current-voltage data: the nominal 48 V and 800 / 48 = 16.7 A.
  EXPECT_FALSE(dlg.Edit("GRToolVoltageEdit")->isEnabled());
  Type(dlg.Edit("GRToolPowerEdit"), QStringLiteral("800"));
  EXPECT_EQ(dlg.Edit("GRToolVoltageEdit")->text(), QStringLiteral("48"));
  EXPECT_EQ(dlg.Edit("GRToolCurrentEdit")->text(), QStringLiteral("16.7"));
  // Above the absolute maximum of 1200 W the former power comes back.
  Type(dlg.Edit("GRToolPowerEdit"), QStringLiteral("1500"));
  EXPECT_EQ(dlg.Edit("GRToolPowerEdit")->text(), QStringLiteral("800"));
  EXPECT_TRUE(dlg.findChild<QLabel*>(QStringLiteral("GRToolWarningLabel"))->text().contains(QStringLiteral("1200")));
  dlg.reject();
}

TEST_F(PumpFormTest, TheFullGraphPrintsThePumpsDataSheetWithThePlotAndGivesTheWindowBack) {
  std::unique_ptr<TPump> pump = DemoPump();
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  ShowPage(dlg, kPumpGraphTab);
  std::vector<IPrintable*> objects;
  TPrintOptions sheet;
  std::string fileName;
  int pages = 0;
  dlg.WhileGraphOpen = [&](TPlotForm& aWindow) {
    EXPECT_NE(aWindow.Plot, nullptr);
    TPrint* doc = aWindow.PrintDocument();
    ASSERT_NE(doc, nullptr);
    fileName = doc->FileName();
    objects = doc->Options().GetObjects();
    // The pump's sheet is the object with the pump's general data (the list keeps its own order).
    for (IPrintable* o : objects)
      if (doc->Options().GetObjOpts(o).Has(TPrintOption::proPmpGeneralInfo)) sheet = doc->Options().GetObjOpts(o);
    (void)doc->Generate();
    pages = doc->PageCount();
  };
  QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("GRGraphBtn")), Qt::LeftButton);
  EXPECT_EQ(fileName, pump->NomF + "-" + T("Graph"));
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_TRUE(sheet.Has(TPrintOption::proPmpGeneralInfo));
  for (TPrintOption o : {TPrintOption::proPmpParamTable, TPrintOption::proPmpParamGraph, TPrintOption::proPmpRemarks,
                         TPrintOption::proCommSizes, TPrintOption::proCommPrices})
    EXPECT_FALSE(sheet.Has(o)) << static_cast<int>(o);
  EXPECT_GE(pages, 1);
  // The window keeps neither the plot nor the document, which lived only for the graph.
  TPlotForm& window = SharedPlotForm();
  EXPECT_EQ(window.Plot, nullptr);
  EXPECT_EQ(window.PrintDocument(), nullptr);
  EXPECT_EQ(window.View()->Plot(), nullptr);
  EXPECT_FALSE(window.isVisible());
  dlg.reject();
}

TEST_F(PumpFormTest, AnExportedLinePastedGivesThePumpBackALongLineIsRefused) {
  TGlobalVars& g = ThreadGlobalVars();
  const char decCar = g.DecCar;
  for (const char dec : {'.', ','}) {
    g.DecCar = dec;
    std::unique_ptr<TPump> demo = DemoPump();
    {
      TPumpForm dlg(nullptr);
      ASSERT_NO_FATAL_FAILURE(Open(dlg, *demo));
      Messages.Clear();
      QTest::mouseClick(dlg.CopyButton(), Qt::LeftButton);
      ASSERT_EQ(Boxes().size(), 1);
      EXPECT_TRUE(Boxes()[0].contains(QStringLiteral("  \"...Tarvik7.x_Data\\Templates\\Components.xls\"  ")))
          << Boxes()[0].toStdString();
      std::string clip;
      ASSERT_EQ(Clipboard().GetText(clip), TClipboardAccess::Done);
      EXPECT_EQ(clip.rfind("PMP_", 0), 0u);
      // Its own line is not offered back.
      EXPECT_FALSE(dlg.PasteButton()->isVisible());
      dlg.reject();
    }
    // A new pump takes the line: every field as the pump the line describes; Cancel gives the new pump back.
    std::string line;
    ASSERT_EQ(Clipboard().GetText(line), TClipboardAccess::Done);
    TPump described;
    (void)described.GetFromString(line);
    TPump fresh;
    TPump atOpening;
    atOpening.CopyInst(fresh);
    TPumpForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, fresh));
    ASSERT_TRUE(dlg.PasteButton()->isVisible()) << dec;
    QTest::mouseClick(dlg.PasteButton(), Qt::LeftButton);
    EXPECT_FALSE(dlg.PasteButton()->isVisible());
    EXPECT_EQ(fresh.IsEqual(described, 0xFFFFFFFFu, false), 0u) << dec;
    EXPECT_EQ(fresh.Commercial->Model, "Demo Centrifugal 1 kW");
    // The table holds heads in metres with one decimal: 15.3 m.
    EXPECT_NEAR(fresh.Head_Nom, 15.3 * 0.0981, 1e-9);
    EXPECT_EQ(fresh.PMax_Abs, 1200);
    EXPECT_EQ(fresh.NParCurvesByType(ppH_F_UParam), 1);
    EXPECT_EQ(fresh.GetCurveByType(ppP_F_UParam, 1)->Pts[6].Y, 1120);
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(fresh.IsEqual(atOpening), 0u) << dec;
  }
  g.DecCar = decCar;
  // A line longer than a database line: said, nothing pasted.
  std::unique_ptr<TPump> pump = DemoPump();
  TPump atOpening;
  atOpening.CopyInst(*pump);
  ASSERT_EQ(Clipboard().SetText("PMP_" + std::string(2100, 'x') + "\r\n"), TClipboardAccess::Done);
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  ASSERT_TRUE(dlg.PasteButton()->isVisible());
  Messages.Clear();
  QTest::mouseClick(dlg.PasteButton(), Qt::LeftButton);
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_TRUE(Boxes()[0].contains(QStringLiteral("2000")));
  EXPECT_EQ(pump->IsEqual(atOpening), 0u);
  dlg.reject();
}

TEST_F(PumpFormTest, OKSavesOnlyAChangedPumpAndAsksFirstWhenTheCallerWantsIt) {
  const struct {
    int Option;
    bool Edit;
    int Answer;       // to the save question
    int SaveResult;   // of the save dialog
    int Result;
    int Saves;
    TPumpPage First;
  } cases[] = {{kPumpEdit, false, kIdYes, mrNoToAll, mrOk, 0, kPumpBasicTab},
               {kPumpEdit, true, kIdYes, mrNoToAll, mrNoToAll, 1, kPumpBasicTab},
               {25, true, kIdNo, mrNoToAll, mrOk, 0, kPumpCommercialTab},
               {25, true, kIdYes, mrYesToAll, mrYesToAll, 1, kPumpCommercialTab}};
  for (const auto& c : cases) {
    std::unique_ptr<TPump> pump = DemoPump();
    TPumpForm dlg(nullptr);
    int saves = 0;
    dlg.RunSave = [&saves, &c](TPumpForm&, bool aChanged, bool) {
      ++saves;
      EXPECT_TRUE(aChanged);
      return c.SaveResult;
    };
    Messages.Default = c.Answer == kIdYes;
    Messages.Clear();
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump, c.Option));
    EXPECT_EQ(dlg.ActivePage(), c.First) << c.Option;
    if (c.Edit) {
      ShowPage(dlg, kPumpSizesTab);
      Type(dlg.Edit("SzWeightEdit"), QStringLiteral("12.5"));
    }
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), c.Result) << c.Option << " " << c.Edit;
    EXPECT_EQ(saves, c.Saves) << c.Option << " " << c.Edit;
    // The save question only with option bit 4 and a change.
    EXPECT_EQ(Boxes().size(), c.Option == 25 && c.Edit ? 1 : 0);
    if (!Boxes().isEmpty()) {
      EXPECT_EQ(Messages.Messages()[0].Caption, UiText("Warning"));
    }
    if (c.Edit) {
      EXPECT_EQ(pump->Commercial->Weight, 12.5);
    }
  }
}

TEST_F(PumpFormTest, NineSpecificParametersScrollSixAtATime) {
  std::unique_ptr<TPump> pump = DemoPump();
  // A DC pump without converter described by flow-power curves asks for its dynamic resistances too.
  pump->PumpModel = pmFPCurves_ParamH;
  pump->MotorType = mtDC;
  pump->ResDyna_HMax = 2.5;
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  ShowPage(dlg, kPumpDetailedTab);
  EXPECT_EQ(dlg.NParams(), 9);
  QScrollBar* bar = dlg.ParamScrollBar();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->maximum(), 3);
  EXPECT_EQ(dlg.Edit("DPAvParam1Edit")->text(), QStringLiteral("48"));
  bar->setValue(3);
  QApplication::processEvents();
  // Parameters 4 to 9: the absolute voltage, power and current, the three resistances.
  EXPECT_EQ(dlg.Edit("DPAvParam1Edit")->text(), QStringLiteral("65"));
  EXPECT_EQ(dlg.Edit("DPAvParam3Edit")->text(), QStringLiteral("40.0"));
  EXPECT_EQ(dlg.Edit("DPAvParam6Edit")->text(), QStringLiteral("2.5"));
  Type(dlg.Edit("DPAvParam4Edit"), QStringLiteral("1.2"));
  EXPECT_EQ(pump->ResDyna_HMin, 1.2);
  // The absolute current alone has a default box.
  EXPECT_FALSE(dlg.findChild<QCheckBox*>(QStringLiteral("DPAvParam1CheckB"))->isVisible());
  EXPECT_TRUE(dlg.findChild<QCheckBox*>(QStringLiteral("DPAvParam3CheckB"))->isVisible());
  dlg.reject();
}

// The data set's help opens the topic of the pump's model; a model not implemented is said instead.
TEST_F(PumpFormTest, TheDataSetsHelpFollowsThePumpsModel) {
  const struct {
    TPumpModel Model;
    int Topic;  // 0: the box instead
  } cases[] = {{pmHF_PFCurves_ParamU, 581}, {pmHF_EFCurves_ParamU, 582}, {pmFPCurves_ParamH, 580},
               {pmFH_PHCurves_ParamU, 579}, {pmFH_IUCurves, 0}};
  for (const auto& c : cases) {
    std::unique_ptr<TPump> pump = DemoPump();
    pump->PumpModel = c.Model;
    TPumpForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
    ShowPage(dlg, kPumpDetailedTab);
    auto* b = dlg.findChild<QToolButton*>(QStringLiteral("DPDataSetHelpBtn"));
    ASSERT_NE(b, nullptr);
    QString told;
    dlg.TellHelp = [&told](const QString& aText) { told = aText; };
    Messages.Clear();
    QTest::mouseClick(b, Qt::LeftButton);
    const int k = static_cast<int>(c.Model);
    if (c.Topic > 0) {
      EXPECT_TRUE(told.contains(QString::number(c.Topic) + QStringLiteral(".html"))) << k << ": " << told.toStdString();
      EXPECT_TRUE(Boxes().isEmpty()) << k;
    } else {
      EXPECT_TRUE(told.isEmpty()) << k;
      ASSERT_EQ(Boxes().size(), 1) << k;
      EXPECT_TRUE(Boxes().front().startsWith(QStringLiteral("This model is not yet implemented"))) << k;
      EXPECT_EQ(Messages.Messages()[0].Caption, UiText("Warning")) << k;
    }
    dlg.TellHelp = {};
    dlg.reject();
  }
}

// The default box of a specific parameter puts its default back: the demo pump's absolute maximum current is its
// maximum power at its lowest operating voltage, 1200 W / 30 V = 40 A.
TEST_F(PumpFormTest, TheMaximumCurrentsDefaultBoxPutsTheDefaultBack) {
  std::unique_ptr<TPump> pump = DemoPump();
  pump->IMax_Abs = 25;
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  ShowPage(dlg, kPumpDetailedTab);
  // Nominal, minimum and maximum voltages, the absolute voltage and power, then the current.
  auto* box = dlg.findChild<QCheckBox*>(QStringLiteral("DPAvParam6CheckB"));
  QLineEdit* edit = dlg.Edit("DPAvParam6Edit");
  ASSERT_TRUE(box->isVisible());
  EXPECT_FALSE(box->isChecked());
  ASSERT_NO_FATAL_FAILURE(Press(box));
  EXPECT_DOUBLE_EQ(pump->IMax_Abs, 40);
  EXPECT_EQ(edit->text(), QStringLiteral("40.0"));
  EXPECT_TRUE(box->isChecked());
  // A current typed leaves the default; a click on the ticked box keeps it.
  Type(edit, QStringLiteral("38"));
  EXPECT_DOUBLE_EQ(pump->IMax_Abs, 38);
  EXPECT_FALSE(box->isChecked());
  ASSERT_NO_FATAL_FAILURE(Press(box));
  ASSERT_NO_FATAL_FAILURE(Press(box));
  EXPECT_DOUBLE_EQ(pump->IMax_Abs, 40);
  EXPECT_TRUE(box->isChecked());
  dlg.reject();
  EXPECT_DOUBLE_EQ(pump->IMax_Abs, 25);
}

TEST_F(PumpFormTest, PointsAreDeletedByARightPressOrTheDeleteButtonNeverTheFirst) {
  std::unique_ptr<TPump> pump = DemoPump();
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  ShowPage(dlg, kPumpHF_PFCurveTab);
  TPVModelImage* image = dlg.ProfilImage();
  TPumpProfilePlot* plot = dlg.ProfilPompePlot();
  const TProfile* head = pump->GetCurveByType(ppH_F_UParam, 1);
  const TProfile* power = pump->GetCurveByType(ppP_F_UParam, 1);
  ASSERT_EQ(head->NPtsEff, 7);
  // A right press on the point at 8 m3/h deletes it from both curves.
  const QPoint p5(plot->AxeX->ValPixS(8, false), plot->AxeY->ValPixS(head->Pts[4].Y / 0.0981, false));
  QTest::mousePress(image, Qt::RightButton, {}, p5);
  QTest::mouseRelease(image, Qt::RightButton, {}, p5);
  EXPECT_EQ(head->NPtsEff, 6);
  EXPECT_EQ(power->NPtsEff, 6);
  EXPECT_EQ(head->Pts[4].X, 10);
  // The Delete button, then a click in the first row: nothing goes and the mode ends.
  QPushButton* del = dlg.findChild<QPushButton*>(QStringLiteral("ICDeleteButton"));
  QTest::mouseClick(del, Qt::LeftButton);
  EXPECT_TRUE(dlg.DeleteMode);
  QTest::mouseClick(dlg.Edit("Y1Edit"), Qt::LeftButton);
  EXPECT_FALSE(dlg.DeleteMode);
  EXPECT_EQ(head->NPtsEff, 6);
  // Then a click in the third row deletes point 3 (4 m3/h).
  QTest::mouseClick(del, Qt::LeftButton);
  QTest::mouseClick(dlg.Edit("X3Edit"), Qt::LeftButton);
  EXPECT_EQ(head->NPtsEff, 5);
  EXPECT_EQ(head->Pts[2].X, 6);
  // The explanation came once.
  EXPECT_EQ(Boxes().size(), 1);
  dlg.reject();
}

// A press drags the point within a millimetre of it only, its read-out shown at once; a click in a threshold edit
// ends a deletion armed on the curves page, deleting nothing.
TEST_F(PumpFormTest, APressDragsOnlyThePointWithinAMillimetreAndAThresholdClickEndsTheDeletion) {
  std::unique_ptr<TPump> pump = DemoPump();
  pump->PumpType = ptPiston;
  pump->SetBit(kPmpBitUThresh, true);
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  ShowPage(dlg, kPumpHF_PFCurveTab);
  TPVModelImage* image = dlg.ProfilImage();
  TPumpProfilePlot* plot = dlg.ProfilPompePlot();
  const TProfile* head = pump->GetCurveByType(ppH_F_UParam, 1);
  const QPoint p3(plot->AxeX->ValPixS(4, false), plot->AxeY->ValPixS(head->Pts[2].Y / 0.0981, false));
  // 5 pixels below is 1.3 mm: no point there.
  QTest::mousePress(image, Qt::LeftButton, {}, p3 + QPoint(0, 5));
  EXPECT_FALSE(plot->ButtonDown);
  QTest::mouseRelease(image, Qt::LeftButton, {}, p3 + QPoint(0, 5));
  QTest::mousePress(image, Qt::LeftButton, {}, p3);
  ASSERT_TRUE(plot->ButtonDown);
  auto* label = image->findChild<QLabel*>(QStringLiteral("MouseLabel"));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isVisible()) << "the read-out comes with the press";
  QTest::mouseRelease(image, Qt::LeftButton, {}, p3);
  const int n = head->NPtsEff;
  QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("ICDeleteButton")), Qt::LeftButton);
  ASSERT_TRUE(dlg.DeleteMode);
  ShowPage(dlg, kPumpThresholdTab);
  QTest::mouseClick(dlg.Edit("ThreshResEdit"), Qt::LeftButton);
  EXPECT_FALSE(dlg.DeleteMode);
  EXPECT_EQ(head->NPtsEff, n);
  dlg.reject();
}

TEST_F(PumpFormTest, TheAddButtonInsertsAPointWhereThePlotIsPressedAndDragsIt) {
  std::unique_ptr<TPump> pump = DemoPump();
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  ShowPage(dlg, kPumpHF_PFCurveTab);
  TPVModelImage* image = dlg.ProfilImage();
  TPumpProfilePlot* plot = dlg.ProfilPompePlot();
  const TProfile* head = pump->GetCurveByType(ppH_F_UParam, 1);
  const TProfile* power = pump->GetCurveByType(ppP_F_UParam, 1);
  QPushButton* insert = dlg.findChild<QPushButton*>(QStringLiteral("ICInsertButton"));
  Messages.Clear();
  QTest::mouseClick(insert, Qt::LeftButton);
  EXPECT_EQ(Boxes().size(), 1);
  EXPECT_EQ(dlg.InsertMode, 2);
  // A press at 5 m3/h and 20 m: the head curve's new point 4 there, the power curve's between 640 and 760 W.
  const QPoint at(plot->AxeX->ValPixS(5, false), plot->AxeY->ValPixS(20, false));
  QTest::mousePress(image, Qt::LeftButton, {}, at);
  EXPECT_EQ(dlg.InsertMode, 0);
  ASSERT_EQ(head->NPtsEff, 8);
  ASSERT_EQ(power->NPtsEff, 8);
  const double pixelX = 12.0 / (plot->AxeX->ValPixS(12, false) - plot->AxeX->ValPixS(0, false));
  EXPECT_NEAR(head->Pts[3].X, 5, std::fabs(pixelX));
  EXPECT_NEAR(head->Pts[3].Y / 0.0981, 20, 0.2);
  EXPECT_EQ(power->Pts[3].X, head->Pts[3].X);
  EXPECT_DOUBLE_EQ(power->Pts[3].Y, (640 + 760) / 2.0);
  // On a page of two kinds the new point is dragged at once.
  EXPECT_TRUE(plot->ButtonDown);
  EXPECT_EQ(plot->NoPointDrag, 4);
  QTest::mouseRelease(image, Qt::LeftButton, {}, at);
  // The curve is full: no more insertion, and the explanation is not shown again.
  EXPECT_FALSE(insert->isEnabled());
  EXPECT_EQ(Boxes().size(), 1);
  dlg.reject();
}

TEST_F(PumpFormTest, TheCurrentLimitOfARunningConditionIsSaidWithoutABox) {
  std::unique_ptr<TPump> pump = DemoPump();
  pump->IMax_Abs = 10;
  TPumpForm dlg(nullptr);
  Messages.Clear();
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  Type(dlg.Edit("GNMinPowerEdit"), QStringLiteral("1.1"));
  EXPECT_TRUE(Boxes().isEmpty());
  const QString said = dlg.findChild<QLabel*>(QStringLiteral("GNCurrentLimitLabel"))->text();
  EXPECT_TRUE(said.contains(QStringLiteral("10 A"))) << said.toStdString();
  dlg.reject();
}

TEST_F(PumpFormTest, TheVoltageThresholdsStaySpecifiedWhenTheDetailedPageIsShown) {
  std::unique_ptr<TPump> pump = DemoPump();
  // A piston pump whose voltage thresholds are specified has current-voltage data: its thresholds page shows.
  pump->PumpType = ptPiston;
  pump->SetBit(kPmpBitUThresh, true);
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  EXPECT_TRUE(dlg.PageShown(kPumpThresholdTab));
  ShowPage(dlg, kPumpDetailedTab);
  ShowPage(dlg, kPumpThresholdTab);
  ASSERT_EQ(dlg.ActivePage(), kPumpThresholdTab);
  EXPECT_TRUE(pump->isUThreshSpecified());
  EXPECT_TRUE(dlg.findChild<QCheckBox*>(QStringLiteral("ThreshVoltDefinedCheckB"))->isChecked());
  // The user's click is kept too: unticked, the data and the page go.
  QTest::mouseClick(dlg.findChild<QCheckBox*>(QStringLiteral("ThreshVoltDefinedCheckB")), Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_FALSE(pump->isUThreshSpecified());
  ShowPage(dlg, kPumpBasicTab);
  EXPECT_FALSE(dlg.PageShown(kPumpThresholdTab));
  dlg.reject();
}

// The thresholds plot puts its title at the upper left while the voltage thresholds are specified, nowhere else.
TEST_F(PumpFormTest, TheThresholdPlotsTitleStandsUpperLeftWithVoltageThresholds) {
  std::unique_ptr<TPump> pump = DemoPump();
  pump->PumpType = ptPiston;
  pump->SetBit(kPmpBitUThresh, true);
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  ShowPage(dlg, kPumpThresholdTab);
  ASSERT_EQ(dlg.ActivePage(), kPumpThresholdTab);
  const TPlot* plot = dlg.findChild<TPVModelImage*>(QStringLiteral("ThresholdImage"))->Plot();
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->PosTitCX, TPosTitC::ptLeft);
  EXPECT_EQ(plot->PosTitCY, TPosTitC::ptUp);
  QTest::mouseClick(dlg.findChild<QCheckBox*>(QStringLiteral("ThreshVoltDefinedCheckB")), Qt::LeftButton, {}, QPoint(8, 8));
  ASSERT_FALSE(pump->isUThreshSpecified());
  if (dlg.ActivePage() == kPumpThresholdTab) {
    EXPECT_EQ(plot->PosTitCX, TPosTitC::ptcNone);
    EXPECT_EQ(plot->PosTitCY, TPosTitC::ptcNone);
  }
  dlg.reject();
}

// A pump with its own converter names the converter's kind beside the caption; without one neither shows.
TEST_F(PumpFormTest, TheDetailedPageNamesTheBuiltInConverter) {
  for (const tConvertType kind : {cvMPPT, cvNone}) {
    std::unique_ptr<TPump> pump = DemoPump();
    pump->IntegrPCU = kind;
    TPumpForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
    ShowPage(dlg, kPumpDetailedTab);
    auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("DPConvertNameEdit"));
    ASSERT_NE(name, nullptr);
    auto* label = dlg.findChild<QLabel*>(QStringLiteral("DPConverterLabel"));
    EXPECT_EQ(name->isVisible(), kind != cvNone);
    EXPECT_EQ(label->isVisible(), kind != cvNone);
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_EQ(label->text(), UiText("Converter", toCapital));
    if (kind != cvNone) {
      EXPECT_EQ(name->text().toStdString(), ConvertTypeText(kind));
    }
    dlg.reject();
  }
}

TEST_F(PumpFormTest, RemarksEditedAloneAreSavedOnOK) {
  std::unique_ptr<TPump> pump = DemoPump();
  TPumpForm dlg(nullptr);
  int saves = 0;
  dlg.RunSave = [&saves](TPumpForm&, bool aChanged, bool) {
    ++saves;
    EXPECT_TRUE(aChanged);
    return static_cast<int>(mrNoToAll);
  };
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  ShowPage(dlg, kPumpSizesTab);
  QPlainTextEdit* remarks = dlg.findChild<QPlainTextEdit*>(QStringLiteral("SzRemarksRichEdit"));
  remarks->setFocus();
  QTest::keyClicks(remarks, QStringLiteral("Stainless steel"));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), mrNoToAll);
  EXPECT_EQ(saves, 1);
  ASSERT_EQ(pump->Commercial->Remarks.size(), 1u);
  EXPECT_EQ(pump->Commercial->Remarks[0], "Stainless steel");
}

TEST_F(PumpFormTest, APumpWithoutDataSetShowsNoCurvePageNoGraphsAndNoRunningConditions) {
  std::unique_ptr<TPump> pump = DemoPump();
  pump->PumpModel = pmdNone;
  pump->PumpType = ptPosDisp;
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  EXPECT_FALSE(pump->isModelValid());
  EXPECT_FALSE(dlg.PageShown(kPumpGraphTab));
  for (TPumpPage page : {kPumpInputCurvesTab, kPumpF_PCurveTab, kPumpHF_PFCurveTab, kPumpHF_EFCurveTab, kPumpFH_IHCurveTab,
                         kPumpFH_PHCurveTab, kPumpI_VCurveTab, kPumpI_HCurveTab})
    EXPECT_FALSE(dlg.PageShown(page)) << page;
  for (const char* n : {"GNFlowRHMinVLabel", "GNPowerHNomVLabel", "GNEfficHMaxVLabel"})
    EXPECT_EQ(dlg.Label(n)->text(), UiText("N_A")) << n;
  EXPECT_TRUE(dlg.findChild<QLabel*>(QStringLiteral("PumpModelNotOKLabel"))->isVisible());
  // The general positive-displacement technology is taken as a piston pump.
  EXPECT_EQ(pump->PumpType, ptPiston);
  dlg.reject();
}

TEST_F(PumpFormTest, TheInputCurvesPageStandsWhereTheFPOrTheIVPageStood) {
  // A data set of both F(P) and I(V) curves shows both curve pages.
  std::unique_ptr<TPump> pump = DemoPump();
  pump->PumpModel = pmFP_IUCurves_ParamH;
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  ASSERT_TRUE(dlg.PageShown(kPumpF_PCurveTab));
  ASSERT_TRUE(dlg.PageShown(kPumpI_VCurveTab));
  ASSERT_LT(dlg.TabIndex(kPumpF_PCurveTab), dlg.TabIndex(kPumpI_VCurveTab));
  const struct {
    TPumpPage Chosen, Other;
    const char* Caption;
  } cases[] = {{kPumpI_VCurveTab, kPumpF_PCurveTab, "I_V_curve"},
               {kPumpF_PCurveTab, kPumpI_VCurveTab, "F_P_Curve"},
               {kPumpI_VCurveTab, kPumpF_PCurveTab, "I_V_curve"}};
  for (const auto& c : cases) {
    ShowPage(dlg, c.Chosen);
    ASSERT_EQ(dlg.ActivePage(), kPumpInputCurvesTab) << c.Caption;
    const int at = dlg.TabIndex(kPumpInputCurvesTab);
    EXPECT_EQ(dlg.PageControl()->tabText(at), UiText(c.Caption));
    // The flow rate column of the F(P) curves is titled like the others, its first letter upper-case.
    if (c.Chosen == kPumpF_PCurveTab) {
      EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("ICTitYLabel"))->text(), UiText("FlowR_Short", toCapital));
    }
    // Just before the page it stands for, now hidden; the other curve page shown on its side.
    EXPECT_EQ(dlg.TabIndex(c.Chosen), at + 1) << c.Caption;
    EXPECT_FALSE(dlg.PageShown(c.Chosen));
    EXPECT_TRUE(dlg.PageShown(c.Other));
    EXPECT_EQ(dlg.TabIndex(c.Other) > at, c.Other == kPumpI_VCurveTab) << c.Caption;
    // The other pages are still found where they are.
    ShowPage(dlg, kPumpSizesTab);
    EXPECT_EQ(dlg.ActivePage(), kPumpSizesTab);
    EXPECT_FALSE(dlg.PageShown(kPumpInputCurvesTab));
    EXPECT_TRUE(dlg.PageShown(c.Chosen));
  }
  dlg.reject();
}

TEST_F(PumpFormTest, ANinthCurveIsRefusedWithAMessage) {
  std::unique_ptr<TPump> pump = DemoPump();
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  ShowPage(dlg, kPumpHF_PFCurveTab);
  QPushButton* add = dlg.findChild<QPushButton*>(QStringLiteral("ICAddCurveBtn"));
  QPushButton* del = dlg.findChild<QPushButton*>(QStringLiteral("ICDeleteCurveBtn"));
  EXPECT_FALSE(del->isEnabled());
  for (int n = 2; n <= 8; ++n) QTest::mouseClick(add, Qt::LeftButton);
  EXPECT_EQ(pump->NParCurvesByType(ppH_F_UParam), 8);
  EXPECT_FALSE(add->isEnabled());
  EXPECT_TRUE(del->isEnabled());
  // The list: 8 head curves, then 8 power curves.
  EXPECT_EQ(dlg.findChild<QComboBox*>(QStringLiteral("ICCurveComboB"))->count(), 16);
  Messages.Clear();
  dlg.OnClickAddCurve();
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_TRUE(Boxes()[0].contains(QStringLiteral("8")));
  EXPECT_EQ(pump->NParCurvesByType(ppH_F_UParam), 8);
  dlg.reject();
}

TEST_F(PumpFormTest, TheDatabasesToolHasThePumpDialog) {
  RegisterComponentDialogs();
  EXPECT_TRUE(HasDefinitionDialog(pvPump));
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// The captions the dialog writes for the prices' column, the remarks and the electrical efficiencies; the last are
// the same in every language. The commercial page shows the remarks typed on the Sizes page, and takes no typing.
TEST_F(PumpFormTest, ThePriceColumnTheRemarksAndTheEfficienciesAreCaptioned) {
  RuntimeEnv().Language = lgFrench;
  struct Restore {
    ~Restore() { RuntimeEnv().Language = lgEnglish; }
  } restore;
  std::unique_ptr<TPump> pump = DemoPump();
  TPumpForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *pump));
  const struct {
    TPumpPage Page;
    const char* Name;
    QString Text;
  } cases[] = {
      {kPumpCommercialTab, "UnitPriceLabel", UiText("UnitPrice", toCapital)},
      {kPumpCommercialTab, "ComRemarksLabel", UiText("Remarks", toCapital)},
      {kPumpDetailedTab, "Unknown_1Label", QStringLiteral("El. efficiency")},
      {kPumpDetailedTab, "Unknown_2Label", QStringLiteral("El. efficiency")},
  };
  for (const auto& c : cases) {
    ShowPage(dlg, c.Page);
    auto* l = dlg.findChild<QLabel*>(QLatin1String(c.Name));
    ASSERT_NE(l, nullptr) << c.Name;
    EXPECT_TRUE(l->isVisible()) << c.Name;
    EXPECT_FALSE(c.Text.isEmpty()) << c.Name;
    EXPECT_EQ(l->text(), c.Text) << c.Name;
  }
  ShowPage(dlg, kPumpSizesTab);
  QPlainTextEdit* remarks = dlg.findChild<QPlainTextEdit*>(QStringLiteral("SzRemarksRichEdit"));
  remarks->setFocus();
  QTest::keyClicks(remarks, QStringLiteral("Stainless steel"));
  ShowPage(dlg, kPumpCommercialTab);
  auto* shown = dlg.findChild<QPlainTextEdit*>(QStringLiteral("ComRemarksEdit"));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->toPlainText(), QStringLiteral("Stainless steel"));
  EXPECT_TRUE(shown->isReadOnly());
  dlg.reject();
}

}  // namespace
}  // namespace tarvik::ui
