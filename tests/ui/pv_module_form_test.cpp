// The PV module dialog as a user works it, on a copy of the demo tree: a new module's datasheet typed until its
// model is computed, entries refused or brought to their limits, a page that cannot be left over a wrong entry, the
// by-pass diodes' maximum and the Isc coefficient in %/°C, Cancel giving back the module and its prices, OK handing
// the save its two flags; the component save dialog's loop over names that say nothing and its failed write; the
// contact dialog's OK; the databases tool reaching the dialogs.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <fstream>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "base/objects/commercial.h"
#include "util/text/units.h"
#include "base/objects/contact.h"
#include "base/objects/obj_pv_types.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "project/economics/currencies.h"
#include "project/economics/price_list.h"
#include "ui/components/common/contact_form.h"
#include "ui/components/common/save_component_form.h"
#include "ui/components/component_dialogs.h"
#include "ui/components/pvmodule/additional_data_page.h"
#include "ui/components/pvmodule/iam_custom_page.h"
#include "ui/components/pvmodule/basic_page.h"
#include "ui/components/pvmodule/commercial_page.h"
#include "ui/components/pvmodule/model_tabs.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/components/pvmodule/plot_page.h"
#include "ui/components/pvmodule/size_page.h"
#include "ui/framework/plot_form.h"
#include "plot/content/module_plots.h"
#include "ui/framework/object_choice_form.h"
#include "base/databases/database_lists.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/system_clipboard.h"
#include "util/files/clipboard_str.h"
#include "../shading/shading_log_capture.h"
#include "component_form_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;
using tarvik_testing::Choose;
using tarvik_testing::Press;
using tarvik_testing::RetypeEdit;
using tarvik_testing::Type;

class PVModuleFormTest : public tarvik_testing::ComponentFormFixture {
 protected:
  std::unique_ptr<TPVModule> DemoModule() {
    auto m = std::make_unique<TPVModule>();
    EXPECT_EQ(m->ReadObjet((fDemo / "PVModules" / "Tarvik_TarvikDemo330M.pan").string()), 0);
    return m;
  }
  // The dialog on aModule, opened to be edited unless aOption says otherwise.
  void Open(TPVModuleForm& bDlg, TPVModule& aModule, int aOption = kPVModuleEdit) {
    ComponentFormFixture::Open(bDlg, aModule, aOption);
  }
  // The current price of the seller "Seller.REV" for a module.
  static TSellerPrice SellerPrice(const std::string& aModuleNomF, const std::string& aCode, double aUnitPrice) {
    TSellerPrice p;
    p.ComponentNameF = aModuleNomF;
    p.ComponentType = pvModule;
    p.SellerNameF = "Seller.REV";
    p.CurrencyCode = aCode;
    p.UnitPrice = aUnitPrice;
    p.IsCurrent = true;
    return p;
  }
};

TEST_F(PVModuleFormTest, ANewModulesDatasheetGivesItsModelAndEntriesAreCheckedAsTyped) {
  TPVModule m;
  TPVModuleForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, m));
  auto* basic = dlg.FindPage<TPVModuleBasicPage>();
  ASSERT_NE(basic, nullptr);
  // Undefined at first: shown "N/A", nothing computed.
  EXPECT_EQ(basic->Edit(kPVBasicNCellsId)->text(), QStringLiteral("N/A"));
  EXPECT_TRUE(basic->SummaryNotCalcLabel()->isVisible());
  // The page in front marks the new module's file name until one is typed, and shows each identity's whole text as
  // its edit's hint.
  EXPECT_TRUE(basic->Edit(kPVBasicFileId)->styleSheet().contains(QStringLiteral("240, 128, 128")));
  Type(basic->Edit(kPVBasicModelId), QStringLiteral("Test 300"));
  EXPECT_EQ(basic->Edit(kPVBasicModelId)->toolTip(), QStringLiteral("Test 300"));
  Type(basic->Edit(kPVBasicManufacturerId), QStringLiteral("Maker"));
  Type(basic->Edit(kPVBasicFileId), QStringLiteral("Test300.PAN"));
  EXPECT_TRUE(basic->Edit(kPVBasicFileId)->styleSheet().isEmpty());
  ASSERT_NO_FATAL_FAILURE(Choose(basic->TechnologyBox(), basic->TechnologyBox()->findText(QStringLiteral("Si-mono"))));
  EXPECT_EQ(m.Technol, mtSiMono);
  Type(basic->Edit(kPVBasicNCellsId), QStringLiteral("60"));
  Type(basic->Edit(kPVBasicPNomId), QStringLiteral("300"));
  Type(basic->Edit(kPVBasicIscId), QStringLiteral("9.5"));
  Type(basic->Edit(kPVBasicVocId), QStringLiteral("39.5"));
  Type(basic->Edit(kPVBasicImpId), QStringLiteral("9.0"));
  Type(basic->Edit(kPVBasicMuIscId), QStringLiteral("4.5"));
  EXPECT_FALSE(m.IsValidModel());  // Vmp still missing
  Type(basic->Edit(kPVBasicVmpId), QStringLiteral("33.4"));
  EXPECT_TRUE(m.IsValidModel()) << m.VerifPVModule({}, ecNone).EMessage;
  EXPECT_GT(m.Rshunt, 0);
  EXPECT_GT(m.Rserie, 0);
  EXPECT_FALSE(basic->SummaryNotCalcLabel()->isVisible());
  EXPECT_TRUE(basic->SummaryValue(0)->isVisible());
  // The voltages per cell and the power balance are hints of their edits and of the captions beside them: two
  // widgets say Voc per cell, two Vmpp per cell; five the power's (its edit, caption and unit, the tool's row).
  const auto hinted = [basic](const QString& aHint) {
    int n = 0;
    for (const QWidget* w : basic->findChildren<QWidget*>()) n += w->toolTip() == aHint ? 1 : 0;
    return n;
  };
  for (const int id : {kPVBasicVocId, kPVBasicVmpId, kPVBasicPNomId}) {
    const QString hint = basic->Edit(id)->toolTip();
    EXPECT_FALSE(hint.isEmpty()) << id;
    EXPECT_EQ(hinted(hint), id == kPVBasicPNomId ? 5 : 2) << hint.toStdString();
  }
  EXPECT_TRUE(basic->Edit(kPVBasicVmpId)->toolTip().endsWith(UiText("V_cell")));
  // The model's maximum power at STC is that of the datasheet point (9.0 A x 33.4 V).
  EXPECT_NEAR(basic->OperPmppLabel()->text().section(QLatin1Char(' '), 0, 0).toDouble(), 9.0 * 33.4, 0.5);
  // A tolerance beyond its limit is brought to it without a message; "NA" is the undefined value.
  Type(basic->Edit(kPVBasicTolUpId), QStringLiteral("20"));
  EXPECT_EQ(m.PNomTolUp, 15);
  Type(basic->Edit(kPVBasicTolLowId), QStringLiteral("-3"));
  EXPECT_EQ(m.PNomTolLow, -3);
  Type(basic->Edit(kPVBasicTolLowId), QStringLiteral("NA"));
  EXPECT_EQ(m.PNomTolLow, kPVUndef);
  EXPECT_EQ(basic->Edit(kPVBasicTolLowId)->text(), QStringLiteral("N/A"));
  // A reference irradiance outside 950 .. 1050 is refused with both limits named, and the value is kept.
  Type(basic->Edit(kPVBasicGRefId), QStringLiteral("900"));
  EXPECT_EQ(m.GRef, 1000);
  EXPECT_TRUE(dlg.TransferController().LastHint().contains(QStringLiteral("950")));
  EXPECT_TRUE(dlg.TransferController().LastHint().contains(QStringLiteral("1050")));
  // The page cannot be left while it holds the wrong entry.
  QTabBar* tabs = dlg.PageControl()->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(dlg.ActivePage(), basic);
  Type(basic->Edit(kPVBasicGRefId), QStringLiteral("1000"));
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(dlg.ActivePage()->objectName(), QStringLiteral("SizeTab"));
  dlg.reject();
}

// Opening logs the shunt resistance before the pages are set up, between the model's and the sizes' set-ups, after
// them and at the end, in that order.
TEST_F(PVModuleFormTest, OpeningLogsTheShuntResistanceAroundThePagesSetUps) {
  std::unique_ptr<TPVModule> m = DemoModule();
  std::string text;
  {
    shading_test::TDebugModeScope debug(true);
    shading_test::TLogCapture log("pv_module_open");
    TPVModuleForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
    dlg.reject();
    text = log.Text();
  }
  SetGlobalLog(std::make_unique<TLogFile>(tarvik_testing::UiTestFolder(QStringLiteral("pv_module_log")).toStdString(),
                                          16, 20, 5, 5));
  size_t at = 0;
  for (const char* step : {"OnExecute IN", "OnExecute A", "OnExecute B", "OnExecute OUT"}) {
    const size_t found = text.find(step, at);
    ASSERT_NE(found, std::string::npos) << step << "\n" << text;
    EXPECT_NE(text.rfind("RShunt IN = ", found), std::string::npos) << step;
    at = found;
  }
}

TEST_F(PVModuleFormTest, IscCoefficientInPercentAndByPassDiodesUpToTheirMaximum) {
  std::unique_ptr<TPVModule> m = DemoModule();
  m->ISC = 9;
  m->NCelS = 144;
  m->Technol = mtSiMono;
  TPVModuleForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
  auto* basic = dlg.FindPage<TPVModuleBasicPage>();
  Type(basic->Edit(kPVBasicMuIscPCId), QStringLiteral("0.05"));
  EXPECT_NEAR(m->MuISC, 4.5, 1e-9);
  EXPECT_EQ(basic->Edit(kPVBasicMuIscId)->text(), QStringLiteral("4.5"));
  auto* size = dlg.FindPage<TPVModuleSizePage>();
  dlg.SetActivePage(size);
  // 144 crystalline cells: 10 sub-modules at most; 12 typed is 10, without a message.
  Type(size->Edit(kPVSizeByPassId), QStringLiteral("12"));
  EXPECT_EQ(m->NDiode, 10);
  EXPECT_TRUE(Boxes().isEmpty());
  // Ticking "Tile module" clears CPV and bifacial; then CPV clears the tile and its apparent sizes.
  m->SetCalculBit(kPVMBiFacial, true);
  QTest::mouseClick(size->TileBox(), Qt::LeftButton);
  EXPECT_TRUE(size->TileMode);
  EXPECT_FALSE(m->isBiFacial());
  EXPECT_TRUE(size->TileGroup()->isVisible());
  // Each size's unit stands beside its edit, none inside a caption (the tile's rows as the module's).
  const struct {
    tUnitIdent Unit;
    const char* Role;
  } units[] = {{uimm, "Length"}, {uikg, "Weight"}, {uim2, "ModuleArea"}, {uicm2, "CellArea"},
               {uiV, "MaxVoltageIEC"}, {uimm, "TileLength"}};
  for (const auto& u : units) {
    auto* unit = size->findChild<QLabel*>(QLatin1String(u.Role) + QStringLiteral("ULabel"));
    auto* caption = size->findChild<QLabel*>(QLatin1String(u.Role) + QStringLiteral("Label"));
    ASSERT_TRUE(unit != nullptr && caption != nullptr) << u.Role;
    EXPECT_EQ(unit->text(), QString::fromStdString(TUnits::UName(u.Unit))) << u.Role;
    EXPECT_FALSE(caption->text().contains(QLatin1Char('['))) << u.Role;
    EXPECT_TRUE(unit->isVisible()) << u.Role;
  }
  QTest::mouseClick(size->ConcentratingBox(), Qt::LeftButton);
  EXPECT_TRUE(m->IsConcentrating());
  EXPECT_FALSE(size->TileMode);
  EXPECT_FALSE(size->TileGroup()->isVisible());
  EXPECT_EQ(m->LongApp, 0);
  dlg.reject();
}

// The arrows beside an edit step its text as typing would, within the edit's limits; leaving the edit reads it back
// and the dialog follows.
TEST_F(PVModuleFormTest, OperatingConditionsAndByPassArrowsStepTheirEditsWithinTheirLimits) {
  std::unique_ptr<TPVModule> m = DemoModule();
  TPVModuleForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
  auto* basic = dlg.FindPage<TPVModuleBasicPage>();
  const auto pmpp = [basic] { return basic->OperPmppLabel()->text().section(QLatin1Char(' '), 0, 0).toDouble(); };
  const double pmppStc = pmpp();
  ASSERT_NEAR(pmppStc, 330, 3);
  auto* size = dlg.FindPage<TPVModuleSizePage>();
  // 60 crystalline cells: four by-pass diodes at most (60 / 14, rounded); the demo module has three.
  const struct {
    const char* Case;
    TPVModulePage* Page;
    const char *Edit, *Arrows;
    int Clicks;  // up when positive
    const char* Shown;
    std::function<bool()> Followed;
  } cases[] = {
      {"irradiance down by 50", basic, "GOperEdit", "GOperUpDown", -2, "900",
       [&] { return std::fabs(pmpp() / pmppStc - 0.9) < 0.02; }},
      {"irradiance up to its limit", basic, "GOperEdit", "GOperUpDown", 9, "1300", [&] { return pmpp() > 1.2 * pmppStc; }},
      {"irradiance back to STC", basic, "GOperEdit", "GOperUpDown", -6, "1000", [&] { return pmpp() == pmppStc; }},
      // Crystalline silicon loses 0.3 to 0.45 % of its power a kelvin.
      {"temperature up by 5", basic, "TOperEdit", "TOperUpDown", 2, "35",
       [&] { return pmpp() / pmppStc > 1 - 0.045 && pmpp() / pmppStc < 1 - 0.03; }},
      {"by-pass diodes up to their maximum", size, "NByPassDiodeEdit", "NByPassDiodeUpDown", 3, "4",
       [&] { return m->NDiode == 4; }},
      {"by-pass diodes down to none", size, "NByPassDiodeEdit", "NByPassDiodeUpDown", -6, "0",
       [&] { return m->NDiode == 0; }},
  };
  for (const auto& c : cases) {
    dlg.SetActivePage(c.Page);
    auto* edit = c.Page->findChild<QLineEdit*>(QLatin1String(c.Edit));
    auto* up = c.Page->findChild<QToolButton*>(QLatin1String(c.Arrows) + QStringLiteral("Up"));
    auto* down = c.Page->findChild<QToolButton*>(QLatin1String(c.Arrows) + QStringLiteral("Down"));
    ASSERT_TRUE(edit != nullptr && up != nullptr && down != nullptr) << c.Case;
    edit->setFocus();
    for (int k = 0; k < std::abs(c.Clicks); ++k) QTest::mouseClick(c.Clicks > 0 ? up : down, Qt::LeftButton);
    EXPECT_EQ(edit->text().toStdString(), c.Shown) << c.Case;
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(c.Followed()) << c.Case << ": " << pmpp() << " W, " << m->NDiode << " diodes";
  }
  // The by-pass diodes are edited on the additional data's secondary parameters too, with their own arrows; the
  // sizes page then shows the count set there.
  auto* additional = dlg.FindPage<TPVAdditionalDataTab>();
  ASSERT_NE(additional, nullptr);
  dlg.SetActivePage(additional);
  ASSERT_NE(additional->Page(), nullptr);
  additional->Page()->SubPages()->setCurrentWidget(additional->Page()->SecondaryTab());
  auto* edit = additional->findChild<QLineEdit*>(QStringLiteral("NBypassDiodesEdit"));
  auto* up = additional->findChild<QToolButton*>(QStringLiteral("NByPassdiodesUpDownUp"));
  ASSERT_TRUE(edit != nullptr && up != nullptr);
  EXPECT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->text().trimmed(), QStringLiteral("0"));
  edit->setFocus();
  for (int k = 0; k < 2; ++k) QTest::mouseClick(up, Qt::LeftButton);
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(m->NDiode, 2);
  dlg.SetActivePage(size);
  EXPECT_EQ(size->Edit(kPVSizeByPassId)->text().trimmed(), QStringLiteral("2"));
  Type(size->Edit(kPVSizeByPassId), QStringLiteral("3"));
  EXPECT_EQ(m->NDiode, 3);
  EXPECT_TRUE(Boxes().isEmpty());
  dlg.reject();
}

TEST_F(PVModuleFormTest, TheFixedPowerCoefficientIsInPercentPerDegreeAsTheOperatingOne) {
  auto m = std::make_unique<TPVModule>();
  ASSERT_EQ(m->ReadObjet((fDemo / "PVModules" / "Tarvik_TarvikDemo400M.pan").string()), 0);
  // A model fixed to the data sheet's power coefficient.
  m->muGamma = -0.0004;
  TPVModuleForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
  auto* basic = dlg.FindPage<TPVModuleBasicPage>();
  dlg.SetActivePage(basic);
  const QString unit = QString::fromStdString(TUnits::UName(uiPCent) + "/" + TUnits::UName(uiDegC));
  for (const char* name : {"summaryValue9", "operValue2"}) {
    auto* label = basic->findChild<QLabel*>(QLatin1String(name));
    ASSERT_NE(label, nullptr) << name;
    EXPECT_TRUE(label->isVisible()) << name;
    EXPECT_TRUE(label->text().endsWith(QLatin1Char(' ') + unit)) << name << ": " << label->text().toStdString();
  }
  dlg.reject();
}

// Each page explains its values in words: every explanation label stands on its page with its own sentences (the
// key itself would show where the language file lacks them), decorated as the page asks.
TEST_F(PVModuleFormTest, ThePagesExplainTheirValuesInTheirOwnWords) {
  auto m = std::make_unique<TPVModule>();
  ASSERT_EQ(m->ReadObjet((fDemo / "PVModules" / "Tarvik_TarvikDemo400B.pan").string()), 0);
  TPVModuleForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
  struct Case {
    const char* Name;
    const char* Begins;  // the start of its English text
    const char* Ends;    // its end
  };
  const Case cases[] = {
      {"AreaInfoLabel", "The module area is its outer size", "the cells' efficiency refers to it"},
      {"MaxVoltageInfoLabel", "The open-circuit voltage of the array", "the module is certified for."},
      {"BifacialityInfoLabel", "The rear side's efficiency", "under the same irradiance"},
      {"ParamsInfo1Label", "With Rshunt and Rserie given", "maximum power point."},
      {"ParamsInfo2Label", "Rserie cannot exceed", "maximum power point."},
      {"RShuntInfoLabel", "At low irradiance the shunt resistance", "as the irradiance falls."},
      {"RShuntInfo2Label", "Click on the graph", "fit the law on them."},
      {"RecombTitreLabel", "Recombination loss", "CdTe cells"},
      {"RecombInfo1Label", "This term lowers the photocurrent", "high temperatures."},
      {"RecombInfo3Label", "Adjusting d²/μτ", "to the data sheet."},
      {"SpectralTitlelabel", "Spectral correction", "amorphous modules"},
      {"SpectralInfo1Label", "Amorphous cells", "clearness of the sky."},
      {"SpectralInfo2Label", "The correction is a function", "reference air mass."},
      {"TemperTitleLabel", "Temperature coefficient", "maximum power"},
      {"TemperCoeffInfo1Label", "The one-diode model yields", "the one measured."},
      {"TemperCoeffInfo2Label", "A linear dependence of Gamma", "the value specified."},
      {"TemperCoeffInfo3Label", "Apply it only", "reliable measured value !"},
      {"LowLightInfoLabel", "Performances measured at low light", "other temperatures"},
      {"LowLightInfo2Label", "Define the operating points", "which define the model."},
      {"AddOperPInfoLabel", "You can reorder the points", "a row of the list."},
      {"MeasIVInfoLabel", "Paste a measured I/V curve", "to set the model on it."},
      {"ReverseCharInfo1", "The reverse characteristics", "negative voltages."},
      {"ReverseCharInfo2", "They are used", "of the mismatch."},
      {"AbsorbInfoLabel", "The share of the incident irradiance", "it heats the module."},
      {"muVocSpecInfoLabel", "(used only when", "maximum array voltage)"},
      {"DegradInfoLabel", "The degradation changes", "cannot be undone on this page."},
      {"DegradInfo2Label", "To keep the original module", "under another name"},
  };
  for (const Case& c : cases) {
    auto* label = dlg.findChild<QLabel*>(QLatin1String(c.Name));
    ASSERT_NE(label, nullptr) << c.Name;
    const std::string text = label->text().toStdString();
    EXPECT_TRUE(label->wordWrap()) << c.Name;
    EXPECT_TRUE(label->text().startsWith(QString::fromUtf8(c.Begins))) << c.Name << ": " << text;
    EXPECT_TRUE(label->text().endsWith(QString::fromUtf8(c.Ends))) << c.Name << ": " << text;
  }
  // The two sentences of the areas and of the low-light points stand on their own lines.
  EXPECT_TRUE(dlg.findChild<QLabel*>(QStringLiteral("AreaInfoLabel"))->text().contains(QStringLiteral("\nThe cells' area")));
  EXPECT_TRUE(dlg.findChild<QLabel*>(QStringLiteral("LowLightInfo2Label"))->text().contains(QStringLiteral("\nDo not mix")));
  dlg.reject();
}

// The captions of the datasheet rows, the operating tool, the summary, the by-pass diodes, the bifacial group and
// the quick view, each in its own label.
TEST_F(PVModuleFormTest, TheRowsAndGroupsCarryTheirTitles) {
  auto m = DemoModule();
  TPVModuleForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
  const std::pair<const char*, QString> cases[] = {
      {"ReferenceCondLabel", UiText("ReferenceConditions", toCapital)},
      {"ShortCircuitCurrLabel", UiText("ShortCircuitCurrent")},
      {"ModMaxPowerLabel", UiText("MaxPowerPoint", toCapital)},
      {"ModTempCoeffLabel", UiText("TemperatureCoefficient", toCapital)},
      {"OperMaxPowerLabel", UiText("MaxPowerPoint", toCapital)},
      {"AmorphParamLabel", UiText("ForAmorphous")},
      {"NByPassDiodeULabel", QStringLiteral("/") + UiText("Module")},
      {"NByPassDiodesLabel", QStringLiteral("(") + UiText("IEFunctionalByPassDiodes") + QStringLiteral(")")},
      {"BiFacialityFactorLabel", UiText("BifacialityFactor")},
      {"GraphViewLabel", UiText("QuickView", toCapital)},
      {"Description1Label", UiText("Description", toCapital)},
      {"Description2Label", UiText("Description", toCapital)},
      {"Description3Label", UiText("Description", toCapital)},
      {"Description4Label", UiText("Description", toCapital)},
      {"Description5Label", UiText("Description", toCapital)},
  };
  for (const auto& [name, text] : cases) {
    auto* label = dlg.findChild<QLabel*>(QLatin1String(name));
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->text(), text) << name;
  }
  // The new texts are in the texts file (a missing key would show itself).
  EXPECT_EQ(UiText("ReferenceConditions"), QStringLiteral("reference conditions"));
  EXPECT_EQ(UiText("MaxPowerPoint"), QStringLiteral("maximum power point"));
  // The open-circuit voltage and the operating current read as whole phrases.
  bool voc = false, impp = false;
  for (QLabel* l : dlg.findChildren<QLabel*>()) {
    voc = voc || l->text() == UiText("OpenCircuit", toCapital) + QStringLiteral(" ") + UiText("Voc");
    impp = impp || l->text() == UiText("Current", toCapital) + QStringLiteral("    ") + UiText("Impp");
  }
  EXPECT_TRUE(voc);
  EXPECT_TRUE(impp);
  auto* bifacial = dlg.findChild<QGroupBox*>(QStringLiteral("BifacialityGroupB"));
  ASSERT_NE(bifacial, nullptr);
  EXPECT_EQ(bifacial->title(), UiText("BifacialModule", toCapital));
  dlg.reject();
}

// The model and additional-data sub-pages: their tabs, groups, captions and symbols, each from its own key (or its
// fixed English for the developer's tools), found by the control's name as a user sees it.
TEST_F(PVModuleFormTest, TheSubPagesGroupsAndCaptionsCarryTheirTexts) {
  auto m = DemoModule();
  TPVModuleForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
  const auto textOf = [&dlg](const char* aName) -> QString {
    const QString name = QLatin1String(aName);
    for (QTabWidget* tabs : dlg.findChildren<QTabWidget*>())
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->objectName() == name) return tabs->tabText(i);
    QWidget* w = dlg.findChild<QWidget*>(name);
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return QStringLiteral("<no control>");
  };
  const QString perKW = QStringLiteral("/") + QString::fromStdString(TUnits::UName(uikW));
  const std::pair<const char*, QString> cases[] = {
      {"ModelParamTab", UiText("ModelParameters")},
      {"AdditionalDataTab", UiText("AdditionalData")},
      {"Rsh_RsGroupB", UiText("BasicModelParameters")},
      {"RShuntRLabel", UiText("Rsh")},
      {"RSerieRLabel", UiText("Rs")},
      {"RSerieAppRLabel", QStringLiteral("dV/dI")},
      {"DiodeSaturRLabel", UiText("IoRef")},
      {"GammaRLabel", UiText("Gamma", toCapital)},
      {"ParamsMuVcoRLabel", UiText("muVoc")},
      {"ModelPlotGroupB", UiText("Graph", toCapital)},
      {"DebugMuPmppLimitLabel", QStringLiteral("muPmpp sign change  temper.")},
      {"DebugRs_RsMaxLabel", QStringLiteral("Rs / RsMax ratio")},
      {"RShuntGroupB", UiText("RShuntExponential")},
      {"RecombParamLabel", UiText("RecombinationParameter")},
      {"RecombGroupB", UiText("RecombinationLoss")},
      {"RecombULabel", UiText("OnePerVolt")},
      {"GraphGroupB", UiText("Graph")},
      {"SpectralGroupB", UiText("SpectralCorrection")},
      {"TemperGroupB", UiText("TemperatureCorrOnGamma")},
      {"DNICorrGroupB", UiText("DNICorrection")},
      {"AirMassCorrGroupB", UiText("AirMassCorrection")},
      {"AmbTempCorrGroupB", UiText("AmbTemperCorrection")},
      {"DNILowSlopeLabel", UiText("SlopeBelow")},
      {"AmbTempUpSlopeLabel", UiText("SlopeAbove")},
      {"AirMassThreshLabel", UiText("Threshold", toCapital)},
      {"DNIWeightLabel", UiText("Weight", toCapital)},
      {"DNILowSlopeULabel", perKW},
      {"AirMassLowSlopeULabel", QString()},
      {"ExplParamsLabel", QStringLiteral("Explicit model parameters definition  (Vavozuvez)")},
      {"PhotoCurrExplGroupB", QStringLiteral("Photo Current  Iph")},
      {"RevCurrentGroupB", QStringLiteral("Reverse saturation current Io")},
      {"RshExplGroupB", QStringLiteral("Shunt  Resistance")},
      {"RsExplGroupB", QStringLiteral("Series  Resistance")},
      {"GammaExplGroupB", QStringLiteral("Diode Ideality Factor Gamma")},
      {"muRsh_GLabel", QStringLiteral("Lin. irradiance dependence:  Rsh(0)")},
      {"muGamma_T2Label", QStringLiteral("Quadr. temperature dependence")},
      {"muIo_GULabel", QString::fromUtf8("% / kW/m²")},
      {"RelativeEfficGroupB", UiText("RelEffByRespToSTC")},
      {"REIrradLabel", UiText("G_Ref")},
      {"RETemperLabel", UiText("T_Ref")},
      {"MeasNbPointsLabel", UiText("NbOfMeasuredPoints")},
      {"MeasNoPt0Label", UiText("PtNo", toCapital)},
      {"MeasPointsGroupB", UiText("MeasuredValues")},
      {"MeasModelParamsGroupB", UiText("ModelParameters")},
      {"SandiaGeneralBox", UiText("GeneralParameters")},
      {"TarvikModuleLabel", UiText("TarvikModel")},
      {"TarvikModuleDiffLabel", UiText("WhenDifferent")},
      {"SandiaTempCoeffLabel", UiText("TemperCoefficients")},
      {"SandiaIrradCoeffLabel", UiText("Irrad_MiscCoeff")},
      {"UseAirMassCorrCheckB", UiText("UseInComparisons")},
      {"SandiaIAMCorrLabel", UiText("IncidenceAngleCorr")},
      {"IAMShow", UiText("ShowOnPlot", toCapital)},
      {"IAMPointsGroupB", UiText("Points", toCapital)},
      {"IncidenceAngleGroupB", UiText("IncidenceAngleEffect")},
      {"AshraeRadioB", UiText("ASHRAEModel")},
      {"BoLabel", UiText("bo")},
      {"SpecificLossGroupB", UiText("SpecificLossesOrGains")},
      {"ReverseCharactGroupB", UiText("ReverseCharacteristics")},
      {"SingleCellReverseLabel", UiText("SingleCellReverse")},
      {"AbsorbGroupB", UiText("AbsorptionCoeffTemp")},
      {"DegradationGroupB", UiText("GetDegradedPVModule", toCapital)},
  };
  for (const auto& [name, text] : cases) EXPECT_EQ(textOf(name), text) << name;
  // Every key of the table is in the texts file: none shows itself.
  for (const char* key : {"AdditionalData", "BasicModelParameters", "RShuntExponential", "NPtsDefined", "SlopeBelow",
                          "RelEffByRespToSTC", "NbOfMeasuredPoints", "PtNo", "TarvikModel", "Irrad_MiscCoeff",
                          "FrontSurface", "ShowOnPlot", "GetDegradedPVModule", "SingleCellReverse"})
    EXPECT_NE(UiText(key), QLatin1String(key)) << key;
  // The Sandia rows by their own names: the first, the Pmpp at STC and the diode factor.
  bool pmpp = false, diode = false;
  for (QLabel* l : dlg.findChildren<QLabel*>()) {
    pmpp = pmpp || l->text() == UiText("PmppSTC");
    diode = diode || l->text() == UiText("DiodeFactor");
  }
  EXPECT_TRUE(pmpp);
  EXPECT_TRUE(diode);
  dlg.reject();
}

TEST_F(PVModuleFormTest, CancelGivesBackTheModuleAndItsPricesOKHandsTheSaveItsFlags) {
  std::unique_ptr<TPVModule> m = DemoModule();
  TPVModule atOpening;
  atOpening.CopyInst(*m);
  {
    TPVModuleForm dlg(nullptr);
    // The seller choice gives the module a price, as a user choosing a seller there does.
    dlg.RunSellerChoice = [](TComponentForm&, tObjPVType, const std::string& aName, const std::string& aCode) {
      TPricingSingleton::GetInstance().SetSellerPrice(SellerPrice(aName, aCode, 0), false);
      return 1;
    };
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
    auto* basic = dlg.FindPage<TPVModuleBasicPage>();
    Type(basic->Edit(kPVBasicVocId), QStringLiteral("41.5"));
    EXPECT_EQ(m->Voc, 41.5);
    auto* comm = dlg.FindPage<TPVModuleCommercialPage>();
    dlg.SetActivePage(comm);
    QTest::mouseClick(comm->AddSellerButton(), Qt::LeftButton);
    ASSERT_EQ(comm->SellerList()->count(), 1);
    Type(comm->PriceEdit(kPVCommUnitPriceId), QStringLiteral("120"));
    ASSERT_NE(TPricingSingleton::GetInstance().CurrentSellerPrice(m->NomF), nullptr);
    EXPECT_EQ(TPricingSingleton::GetInstance().CurrentSellerPrice(m->NomF)->UnitPrice, 120);
    EXPECT_TRUE(dlg.PricesChanged());
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), mrCancel);
  }
  EXPECT_EQ(m->isEqual(atOpening, true), 0u);
  EXPECT_EQ(TPricingSingleton::GetInstance().GetComponentPrices(m->NomF), nullptr);
  // OK without a change closes with 1 and saves nothing.
  {
    TPVModuleForm dlg(nullptr);
    int saves = 0;
    dlg.RunSave = [&saves](TPVModuleForm&, bool, bool) { return ++saves, mrNoToAll; };
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(saves, 0);
  }
  // A change: the save gets (changed, prices unchanged); its 13 is the dialog's; its Cancel (3) keeps it open.
  {
    TPVModuleForm dlg(nullptr);
    std::vector<std::pair<bool, bool>> flags;
    int answer = mrAbort;
    dlg.RunSave = [&](TPVModuleForm&, bool aChanged, bool aPrices) {
      flags.emplace_back(aChanged, aPrices);
      return answer;
    };
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
    Type(dlg.FindPage<TPVModuleBasicPage>()->Edit(kPVBasicVocId), QStringLiteral("41.2"));
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    answer = mrNoToAll;
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrNoToAll);
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[1], std::make_pair(true, false));
    EXPECT_EQ(m->Voc, 41.2);
  }
  // View mode: only Close, which gives the edits back.
  {
    TPVModuleForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *m, 0));
    EXPECT_FALSE(dlg.OkButton()->isVisible());
    Type(dlg.FindPage<TPVModuleBasicPage>()->Edit(kPVBasicVocId), QStringLiteral("42"));
    QTest::mouseClick(dlg.CloseButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrCancel);
    EXPECT_EQ(m->Voc, 41.2);
  }
}

TEST_F(PVModuleFormTest, CurrencyThereAndBackGivesThePricesBackAndCancelKeepsTheCurrencyLastChosen) {
  std::unique_ptr<TPVModule> m = DemoModule();
  TCurrencies& cur = ProgramCurrencies();
  const TCurrencies saved = cur;
  cur.Items = {TCurrency("Euro", "EUR"), TCurrency("Swiss franc", "CHF")};
  cur.Items[1].Rate = 1.25;
  cur.RefCurrencyNb = 1;
  cur.CurrentCurrencyNb = 1;
  TPricingSingleton::GetInstance().SetSellerPrice(SellerPrice(m->NomF, "EUR", 100), false);
  {
    TPVModuleForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
    auto* comm = dlg.FindPage<TPVModuleCommercialPage>();
    dlg.SetActivePage(comm);
    QComboBox* box = comm->CurrencyBox();
    ASSERT_NO_FATAL_FAILURE(Choose(box, 1));
    EXPECT_NEAR(TPricingSingleton::GetInstance().CurrentSellerPrice(m->NomF)->UnitPrice, 125, 1e-9);
    EXPECT_EQ(comm->PriceEdit(kPVCommUnitPriceId)->text(), QStringLiteral("125.00"));
    ASSERT_NO_FATAL_FAILURE(Choose(box, 0));
    EXPECT_NEAR(TPricingSingleton::GetInstance().CurrentSellerPrice(m->NomF)->UnitPrice, 100, 1e-9);
    ASSERT_NO_FATAL_FAILURE(Choose(box, 1));
    EXPECT_EQ(cur.CurrentCurrencyNb, 2);
    dlg.reject();
  }
  // The prices come back in their own currency; the program keeps the franc last chosen.
  EXPECT_EQ(cur.CurrentCurrencyNb, 2);
  EXPECT_NEAR(TPricingSingleton::GetInstance().CurrentSellerPrice(m->NomF)->UnitPrice, 100, 1e-9);
  EXPECT_EQ(TPricingSingleton::GetInstance().CurrentSellerPrice(m->NomF)->CurrencyCode, "EUR");
  cur = saved;
}

// A price in a currency the list lacks (the code compared exactly, so "eur" is not "EUR"): opening asks whether
// to add it. Yes appends it, named as a new currency at rate 1 and not shown until defined; either way the box and
// the program take the first currency.
TEST_F(PVModuleFormTest, APriceInACurrencyTheListLacksAsksWhetherToAddIt) {
  std::unique_ptr<TPVModule> m = DemoModule();
  TCurrencies& cur = ProgramCurrencies();
  const TCurrencies saved = cur;
  for (const auto& [code, yes] : {std::pair<std::string, bool>{"eur", false}, {"NOK", true}}) {
    SCOPED_TRACE(code);
    cur.Items = {TCurrency("Euro", "EUR"), TCurrency("Swiss franc", "CHF")};
    cur.Items[1].Rate = 1.25;
    cur.RefCurrencyNb = 1;
    cur.CurrentCurrencyNb = 2;
    TPricingSingleton::GetInstance().SetSellerPrice(SellerPrice(m->NomF, code, 100), true);
    Messages.Clear();
    Messages.AnswerNext(yes);
    TPVModuleForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
    ASSERT_EQ(Messages.Count(), 1) << Messages.Texts();
    EXPECT_TRUE(Messages.Messages()[0].Text.contains(QString::fromStdString("\"" + code + "\""))) << Messages.Texts();
    EXPECT_TRUE(Messages.Messages()[0].Text.contains(UiText("CurrencyNotExist"))) << Messages.Texts();
    EXPECT_EQ(cur.Count(), yes ? 3 : 2);
    if (yes) {
      EXPECT_EQ(cur.CurrencyCode(3), "NOK");
      EXPECT_FALSE(cur.Valid(3));
    }
    QComboBox* box = dlg.FindPage<TPVModuleCommercialPage>()->CurrencyBox();
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(cur.CurrentCurrencyNb, 1);
    dlg.reject();
  }
  cur = saved;
}

TEST_F(PVModuleFormTest, SaveDialogLoopsOverNamesThatSayNothingAndStaysOpenOnAFailedWrite) {
  std::unique_ptr<TPVModule> m = DemoModule();
  const fs::path userDir = ObjPVTypeDir(pvModule);
  fs::create_directories(userDir);
  m->NomF = "New.PAN";
  int saveAs = 0;
  const int rc = SaveComponentDialog(*m, nullptr, true, false, [&](TSaveComponentForm& aDlg) {
    EXPECT_FALSE(aDlg.SaveButton()->isVisible());  // no such file: a new name only
    // In the middle of the screen's work area; the second save mode always hidden.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((aDlg.geometry().center() - area.center()).manhattanLength(), 40);
    auto* older = aDlg.findChild<QCheckBox*>(QStringLiteral("CompatibleOldVersionsCheckB"));
    ASSERT_NE(older, nullptr);
    EXPECT_FALSE(older->isVisible());
    EXPECT_FALSE(older->text().isEmpty());
    aDlg.WhileSaveAsOpen = [&](TSaveObjPVForm& aAs) {
      ++saveAs;
      // The name of new modules first, then a name that says something.
      RetypeEdit(aAs.NameEdit(), saveAs == 1 ? QStringLiteral("New") : QStringLiteral("MyModule"));
      QTest::mouseClick(aAs.SaveAsNewButton(), Qt::LeftButton);
    };
    QTest::mouseClick(aDlg.SaveAsButton(), Qt::LeftButton);
  });
  EXPECT_EQ(rc, mrYesToAll);
  EXPECT_EQ(saveAs, 2);
  ASSERT_EQ(Messages.Count(), 1) << Messages.Texts();
  EXPECT_TRUE(fs::exists(userDir / "MyModule.PAN"));
  EXPECT_EQ(m->NomF, "MyModule.PAN");
  // A file that cannot be written (a folder holds its name): said, the dialog stays, nothing replaced.
  fs::create_directories(userDir / "Blocked.PAN");
  Messages.Clear();
  bool stayed = false;
  SaveComponentDialog(*m, nullptr, true, false, [&](TSaveComponentForm& aDlg) {
    aDlg.WhileSaveAsOpen = [](TSaveObjPVForm& aAs) {
      aAs.Confirm = [](const QString&) { return true; };
      RetypeEdit(aAs.NameEdit(), QStringLiteral("Blocked"));
      QTest::mouseClick(aAs.SaveAsNewButton(), Qt::LeftButton);
    };
    QTest::mouseClick(aDlg.SaveAsButton(), Qt::LeftButton);
    stayed = aDlg.isVisible();
    QTest::mouseClick(aDlg.CancelButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(stayed);
  // Escape goes back to editing (3), as Cancel does.
  EXPECT_EQ(SaveComponentDialog(*m, nullptr, true, false,
                                [](TSaveComponentForm& aDlg) {
                                  QTRY_VERIFY(aDlg.FormReady());
                                  QTest::keyClick(&aDlg, Qt::Key_Escape);
                                }),
            mrAbort);
  EXPECT_EQ(Messages.Count(), 1) << Messages.Texts();
  EXPECT_TRUE(fs::is_directory(userDir / "Blocked.PAN"));
  // Only the prices changed: Save alone, and it writes the price list, not the module.
  const auto moduleTime = fs::last_write_time(userDir / "MyModule.PAN");
  SaveComponentDialog(*m, nullptr, false, true, [&](TSaveComponentForm& aDlg) {
    EXPECT_TRUE(aDlg.SaveButton()->isVisible());
    EXPECT_FALSE(aDlg.SaveAsButton()->isVisible());
    EXPECT_TRUE(aDlg.FileNameLabel()->text().remove(QLatin1Char('\n')).contains(QStringLiteral("Prices")));
    QTest::mouseClick(aDlg.SaveButton(), Qt::LeftButton);
  });
  EXPECT_EQ(fs::last_write_time(userDir / "MyModule.PAN"), moduleTime);
  fs::remove(userDir / "MyModule.PAN");
  fs::remove_all(userDir / "Blocked.PAN");
}

TEST_F(PVModuleFormTest, ContactOKWithoutChangeSavesNothingACategoryAloneIsSaved) {
  TSeller seller;
  seller.Comment = "Solar Parts International";
  seller.Calcul = 1u << 5;
  {
    TContactForm dlg(nullptr, seller, 1);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrCancel);
  }
  const fs::path dir = ObjPVTypeDir(pvAddress);
  {
    TContactForm dlg(nullptr, seller, 1);
    dlg.WhileSaveOpen = [](TSaveComponentForm& aSave) {
      aSave.WhileSaveAsOpen = [](TSaveObjPVForm& aAs) { QTest::mouseClick(aAs.SaveAsNewButton(), Qt::LeftButton); };
      QTest::mouseClick(aSave.SaveAsButton(), Qt::LeftButton);
    };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    QTest::mouseClick(dlg.CategoryBox(3), Qt::LeftButton);  // sells PV modules
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrYesToAll);
  }
  EXPECT_EQ(seller.NomF, "Solar Pa.REV");
  EXPECT_NE(seller.Calcul & (1u << 8), 0u);
  TSeller back;
  EXPECT_EQ(back.ReadObjet((dir / "Solar Pa.REV").string()), 0);
  EXPECT_NE(back.Calcul & (1u << 8), 0u);
  fs::remove(dir / "Solar Pa.REV");
}

// The city and the postal code stand on one line under one caption, and so do the telephone and the fax.
TEST_F(PVModuleFormTest, TheContactsTwoFieldLinesHaveOneCaptionEach) {
  TSeller seller;
  TContactForm dlg(nullptr, seller, 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  const auto captionOf = [&dlg](int aEdit) -> QLabel* {
    for (QLabel* l : dlg.findChildren<QLabel*>())
      if (l->buddy() == dlg.Edit(aEdit)) return l;
    return nullptr;
  };
  const struct {
    int First, Second;
    QString Caption;
  } lines[] = {{4, 5, QStringLiteral("City / zip code")}, {9, 10, QStringLiteral("Phone / fax")}};
  for (const auto& l : lines) {
    QLabel* first = captionOf(l.First);
    QLabel* second = captionOf(l.Second);
    ASSERT_TRUE(first != nullptr && second != nullptr) << l.First;
    EXPECT_EQ(first->text(), l.Caption);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible()) << l.Second;
    EXPECT_TRUE(dlg.Edit(l.Second)->isVisible()) << l.Second;
  }
  dlg.reject();
}

// The remarks keep to 6000 characters the way a one-line edit keeps to its length: what would pass the limit is
// refused as it is typed or pasted, never cut away unseen at the saving; a longer stored remark is shown whole.
TEST_F(PVModuleFormTest, TheContactsRemarksRefuseWhatPassesTheirLimit) {
  TSeller seller;
  seller.Remark = std::string(5998, 'r');
  {
    TContactForm dlg(nullptr, seller, 1);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    auto* remarks = dlg.findChild<QPlainTextEdit*>(QStringLiteral("RemarksEdit"));
    ASSERT_NE(remarks, nullptr);
    remarks->setFocus();
    remarks->moveCursor(QTextCursor::End);
    QTest::keyClicks(remarks, QStringLiteral("abcd"));
    QTest::keyClick(remarks, Qt::Key_Return);
    EXPECT_EQ(remarks->toPlainText().size(), 6000);
    EXPECT_TRUE(remarks->toPlainText().endsWith(QStringLiteral("rab")));
    // A paste over the last two characters keeps what fits in their room.
    QApplication::clipboard()->setText(QStringLiteral("xyz"));
    QTextCursor cur = remarks->textCursor();
    cur.movePosition(QTextCursor::End);
    cur.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 2);
    remarks->setTextCursor(cur);
    remarks->paste();
    EXPECT_TRUE(remarks->toPlainText().endsWith(QStringLiteral("rxy")));
    EXPECT_EQ(remarks->toPlainText().size(), 6000);
    dlg.reject();
  }
  seller.Remark = std::string(6100, 's');
  TContactForm dlg(nullptr, seller, 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  auto* remarks = dlg.findChild<QPlainTextEdit*>(QStringLiteral("RemarksEdit"));
  ASSERT_NE(remarks, nullptr);
  EXPECT_EQ(remarks->toPlainText().size(), 6100);
  remarks->setFocus();
  remarks->moveCursor(QTextCursor::End);
  QTest::keyClick(remarks, Qt::Key_Q);
  EXPECT_EQ(remarks->toPlainText().size(), 6100);
  QTest::keyClick(remarks, Qt::Key_Backspace);
  EXPECT_EQ(remarks->toPlainText().size(), 6099);
  dlg.reject();
}

TEST_F(PVModuleFormTest, TheDatabasesToolHasTheModuleAndContactDialogs) {
  RegisterComponentDialogs();
  EXPECT_TRUE(HasDefinitionDialog(pvModule));
  EXPECT_TRUE(HasDefinitionDialog(pvAddress));
  EXPECT_TRUE(HasDefinitionDialog(pvClient));
  EXPECT_TRUE(HasDefinitionDialog(pvGInverter));
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

TEST_F(PVModuleFormTest, ExportHidesThePasteAnotherModulesLineIsPastedWithItsChecks) {
  std::unique_ptr<TPVModule> m = DemoModule();
  TPVModule other;
  ASSERT_EQ(other.ReadObjet((fDemo / "PVModules" / "Tarvik_TarvikDemo400M.pan").string()), 0);
  TPVModuleForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
  // The dialog's own line: no paste offered.
  QTest::mouseClick(dlg.CopyButton(), Qt::LeftButton);
  std::string clip;
  ASSERT_EQ(Clipboard().GetText(clip), TClipboardAccess::Done);
  EXPECT_EQ(clip.rfind("PV_", 0), 0u);
  EXPECT_FALSE(dlg.PasteButton()->isVisible());
  // Another module's line, copied elsewhere: offered when the user comes back.
  ASSERT_EQ(Clipboard().SetText(other.SetToString() + "\r\n"), TClipboardAccess::Done);
  dlg.StoreVariables();
  ASSERT_TRUE(dlg.PasteButton()->isVisible());
  // The overwrite question answered No leaves the module as it was; Yes takes the line.
  const double vocBefore = m->Voc;
  Messages.Default = false;
  QTest::mouseClick(dlg.PasteButton(), Qt::LeftButton);
  EXPECT_EQ(m->Voc, vocBefore);
  Messages.Default = true;
  QTest::mouseClick(dlg.PasteButton(), Qt::LeftButton);
  EXPECT_NEAR(m->Voc, other.Voc, 1e-9);
  EXPECT_EQ(m->Commercial->Model, other.Commercial->Model);
  EXPECT_FALSE(dlg.PasteButton()->isVisible());  // the clipboard is emptied
  // The reading's findings go with the module's check while the basic page is in front, not after another page.
  EXPECT_TRUE(dlg.VerifOptions.Contains(eoAddErr1));
  QTabBar* tabs = dlg.PageControl()->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {},
                    tabs->tabRect(dlg.PageControl()->indexOf(dlg.FindPage<TPVModuleSizePage>())).center());
  ASSERT_EQ(dlg.ActivePage(), dlg.FindPage<TPVModuleSizePage>());
  EXPECT_FALSE(dlg.VerifOptions.Contains(eoAddErr1));
  EXPECT_FALSE(dlg.VerifOptions.Contains(eoAddErr2));
  // A text that is no module line: said, nothing read.
  ASSERT_EQ(Clipboard().SetText(std::string(100, 'x')), TClipboardAccess::Done);
  Messages.Clear();
  dlg.OnClickPaste(false);
  EXPECT_EQ(Boxes().size(), 1);
  EXPECT_NEAR(m->Voc, other.Voc, 1e-9);
  dlg.reject();
}

// A pasted module keeps its own Voc coefficient and incidence-angle law when its additional data are shown next:
// the pages take them from the pasted module, not from the one the dialog opened with.
// The desktop's clipboard is the system's: the copied line is there for a spreadsheet, and a line another program
// put there is what the dialog pastes, from the dialog's thread or a worker's.
TEST_F(PVModuleFormTest, CopyAndPasteGoThroughTheSystemClipboard) {
  InstallSystemClipboard();
  struct Restore {
    ~Restore() { SetClipboard(nullptr); }
  } restore;
  std::unique_ptr<TPVModule> m = DemoModule();
  TPVModule other;
  ASSERT_EQ(other.ReadObjet((fDemo / "PVModules" / "Tarvik_TarvikDemo400M.pan").string()), 0);
  TPVModuleForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(dlg.CopyButton(), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString().rfind("PV_", 0), 0u);
  QGuiApplication::clipboard()->setText(QString::fromStdString(other.SetToString() + "\r\n"));
  Messages.Default = true;
  dlg.OnClickPaste(false);
  EXPECT_NEAR(m->Voc, other.Voc, 1e-9);
  // A worker's read waits for the dialog's thread to answer.
  QGuiApplication::clipboard()->setText(QStringLiteral("from another program"));
  std::future<std::string> read = std::async(std::launch::async, [] { return ReadFromClipB(0, false); });
  while (read.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) QCoreApplication::processEvents();
  EXPECT_EQ(read.get(), "from another program");
  dlg.reject();
}

TEST_F(PVModuleFormTest, APastedModulesVocCoefficientAndIAMLawSurviveItsAdditionalPages) {
  std::unique_ptr<TPVModule> m = DemoModule();
  ASSERT_FALSE(m->isIAMExtSpecified());
  TPVModule other;
  ASSERT_EQ(other.ReadObjet((fDemo / "PVModules" / "Tarvik_TarvikDemo400M.pan").string()), 0);
  other.muVocSpec = -95;
  other.SetCalculBit(kPVMIAMExt, true);
  ASSERT_TRUE(other.IAM);
  other.IAM->IAMMode = imAshrae;
  other.IAM->B0_IAM = 0.07;
  ASSERT_GT(std::fabs(other.muVocSpecPC() - m->muVocSpecPC()), 0.01);
  TPVModuleForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
  ASSERT_EQ(Clipboard().SetText(other.SetToString() + "\r\n"), TClipboardAccess::Done);
  dlg.StoreVariables();
  Messages.Default = true;
  QTest::mouseClick(dlg.PasteButton(), Qt::LeftButton);
  ASSERT_TRUE(m->isIAMExtSpecified());
  auto* tab = dynamic_cast<TPVAdditionalDataTab*>(dlg.PageByName(QStringLiteral("AdditionalDataTab")));
  ASSERT_NE(tab, nullptr);
  QTabBar* tabs = dlg.PageControl()->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(dlg.PageControl()->indexOf(tab)).center());
  TAdditionalDataPage* add = tab->Page();
  ASSERT_NE(add, nullptr);
  add->SubPages()->setCurrentWidget(add->SecondaryTab());
  EXPECT_NEAR(add->MuVocSpecEdit()->text().toDouble(), other.muVocSpecPC(), 0.001);
  add->SubPages()->setCurrentWidget(add->IAMCustom());
  EXPECT_TRUE(m->isIAMExtSpecified());
  EXPECT_EQ(m->IAM->IAMMode, imAshrae);
  EXPECT_NEAR(m->IAM->B0_IAM, 0.07, 1e-9);
  dlg.reject();
}

TEST_F(PVModuleFormTest, TheSellerChoiceAddsAPriceOnceAndRefusesTheSameSellerAgain) {
  const fs::path dir = ObjPVTypeDir(pvAddress);
  fs::create_directories(dir);
  TSeller s;
  s.Comment = "Choice Seller";
  ASSERT_TRUE(s.WriteObj("ChoiceSeller.REV", dir.string()).HasNoFatalError());
  if (TListeObjetsPV* list = DatabaseListOfType(pvAddress)) list->AddToList(&s);
  {
    TContactSelectForm dlg(nullptr, pvModule, "Choice.PAN", "EUR");
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    const int row = dlg.SellerBox()->findData(QStringLiteral("ChoiceSeller.REV"));
    ASSERT_GE(row, 0);
    dlg.SellerBox()->setCurrentIndex(row);
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrOk);
    const TSellerPrice* p = TPricingSingleton::GetInstance().CurrentSellerPrice("Choice.PAN");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->SellerNameF, "ChoiceSeller.REV");
    EXPECT_EQ(p->CurrencyCode, "EUR");
  }
  {
    TContactSelectForm dlg(nullptr, pvModule, "Choice.PAN", "EUR");
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    dlg.SellerBox()->setCurrentIndex(dlg.SellerBox()->findData(QStringLiteral("ChoiceSeller.REV")));
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].startsWith(QStringLiteral("Choice Seller ")));
    dlg.reject();
  }
  fs::remove(dir / "ChoiceSeller.REV");
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

TEST_F(PVModuleFormTest, FromTheEconomicEvaluationItOpensOnThePricesAndAsksBeforeSaving) {
  std::unique_ptr<TPVModule> m = DemoModule();
  TPricingSingleton::GetInstance().SetSellerPrice(SellerPrice(m->NomF, "EUR", 100), false);
  TPVModuleForm dlg(nullptr);
  int saves = 0;
  dlg.RunSave = [&saves](TPVModuleForm&, bool, bool) { return ++saves, mrNoToAll; };
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *m, kPVModuleEdit | kPVModuleOpenCommercial | kPVModuleAskSave));
  auto* comm = dlg.FindPage<TPVModuleCommercialPage>();
  EXPECT_EQ(dlg.ActivePage(), comm);
  Type(comm->PriceEdit(kPVCommUnitPriceId), QStringLiteral("95"));
  // No: closes with 1, nothing saved, the new price kept in the list.
  Messages.Default = false;
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), mrOk);
  EXPECT_EQ(saves, 0);
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_EQ(TPricingSingleton::GetInstance().CurrentSellerPrice(m->NomF)->UnitPrice, 95);
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

TEST_F(PVModuleFormTest, TheFullGraphShowsThePagesPlotInTheSharedPlotWindow) {
  std::unique_ptr<TPVModule> m = DemoModule();
  TPVModuleForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
  auto* plot = dlg.FindPage<TPVModulePlotPage>();
  ASSERT_NE(plot, nullptr);
  ASSERT_TRUE(dlg.IsPageShown(plot));  // a valid model
  dlg.SetActivePage(plot);
  ASSERT_NE(plot->Plot(), nullptr);
  // Series resistance curves: 200 to 1000 mOhm at 1000 W/m² and 40 °C.
  // On the button's circle: a wide button takes clicks on its circle and text only.
  QRadioButton* rs = plot->CurveParamButton(2);
  QTest::mouseClick(rs, Qt::LeftButton, {}, QPoint(8, rs->height() / 2));
  EXPECT_EQ(plot->Plot()->Settings.ParamType, 3);
  EXPECT_EQ(plot->Plot()->Settings.Param1, 1000);
  EXPECT_EQ(plot->Plot()->Settings.Param2, 40);
  EXPECT_EQ(plot->ParamEdit(4)->text(), QStringLiteral("1000"));
  bool shown = false;
  QString caption;
  QTimer::singleShot(0, [&] {
    TPlotForm& form = SharedPlotForm();
    shown = form.isVisible() && form.Plot == plot->Plot() && form.PrintDocument() != nullptr;
    caption = form.windowTitle();
    form.OnClosePlot();
  });
  QTest::mouseClick(plot->GraphButton(), Qt::LeftButton);
  EXPECT_TRUE(shown);
  EXPECT_EQ(SharedPlotForm().Plot, nullptr);
  dlg.reject();
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

TEST_F(PVModuleFormTest, TheUsersOwnIdentityIsKeptInTheSettingsWithoutTheSaveDialog) {
  TClient me;
  me.Comment = "My Company";
  int written = 0;
  TContactForm dlg(nullptr, me, 2);
  dlg.WriteSettings = [&written](const TContact& aContact) {
    ++written;
    return aContact.City == "Lausanne";
  };
  dlg.WhileSaveOpen = [](TSaveComponentForm&) { ADD_FAILURE() << "the save dialog opened"; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_FALSE(dlg.SellerPanel()->isVisible());
  EXPECT_TRUE(dlg.LogoGroup()->isVisible());
  EXPECT_FALSE(dlg.CompanyEdit()->isEnabled());
  RetypeEdit(dlg.Edit(4), QStringLiteral("Lausanne"));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), mrOk);
  EXPECT_EQ(me.City, "Lausanne");
  EXPECT_EQ(written, 1);
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// The arrows beside the main parameters step the edit within their range; leaving the edit gives the plot the value.
// The developer's "Test" (hidden outside the debug mode): the model's internal values in one box, the module left
// as it was. At 25 °C, the reference temperature, the saturation current is I0Ref itself.
// A nameplate power that Vmp x Imp does not match is noted under the page with a button that shares the
// difference between Vmp and Imp: afterwards Vmp x Imp is the nameplate power and the note is gone.
TEST_F(PVModuleFormTest, AMismatchedNameplatePowerCanBeSharedBetweenVmpAndImp) {
  std::unique_ptr<TPVModule> m = DemoModule();
  TPVModuleForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
  auto* basic = dlg.FindPage<TPVModuleBasicPage>();
  ASSERT_NE(basic, nullptr);
  EXPECT_FALSE(basic->AdjustVmpImpButton()->isVisible());
  const double pNom = std::round(m->Vmp * m->Imp * 1.04);
  Type(basic->Edit(kPVBasicPNomId), QString::number(pNom));
  ASSERT_DOUBLE_EQ(m->PNom, pNom);
  ASSERT_TRUE(basic->AdjustVmpImpButton()->isVisible()) << basic->WarningLabel()->text().toStdString();
  const double vmp = m->Vmp;
  Press(basic->AdjustVmpImpButton());
  EXPECT_NEAR(m->Vmp * m->Imp, pNom, 1e-6);
  EXPECT_GT(m->Vmp, vmp);  // the power asked is higher: the voltage takes half the difference, the current the rest
  EXPECT_TRUE(m->IsValidModel());
  EXPECT_FALSE(basic->AdjustVmpImpButton()->isVisible());
  dlg.reject();
}

TEST_F(PVModuleFormTest, DeveloperTestShowsTheModelsValuesAndLeavesTheModel) {
  std::unique_ptr<TPVModule> m = DemoModule();
  TPVModuleForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
  auto* basic = dlg.FindPage<TPVModuleBasicPage>();
  ASSERT_NE(basic, nullptr);
  EXPECT_FALSE(basic->TestButton()->isVisible());
  const uint32_t calcul = m->Calcul;
  const double rs = m->Rserie, rsh = m->Rshunt, d2 = m->D2MuTau, gamma = m->Gamma, muGamma = m->muGamma;
  Messages.Clear();
  basic->OnClickTest();
  ASSERT_EQ(Boxes().size(), 1);
  const QStringList lines = Boxes()[0].split(QStringLiteral("\r\n"));
  const auto at = [&lines](const char* aStart) {
    for (qsizetype i = 0; i < lines.size(); ++i)
      if (lines[i].startsWith(QLatin1String(aStart))) return i;
    return qsizetype(-1);
  };
  // Ten D2MuTau rows from 0 to D2MuTauMax.
  const qsizetype d2Head = at("D2MuTau  RSMax_XLog");
  ASSERT_GE(d2Head, 0);
  EXPECT_NEAR(lines[d2Head + 1].split(QLatin1Char(' '), Qt::SkipEmptyParts)[0].toDouble(), 0, 1e-9);
  EXPECT_NEAR(lines[d2Head + 10].split(QLatin1Char(' '), Qt::SkipEmptyParts)[0].toDouble(), m->D2MuTauMax, 1e-3);
  // Thirteen temperatures: 25, then 10 down to -12 by 2.
  const qsizetype tHead = at("Temp  Voc");
  ASSERT_GE(tHead, 0);
  const double temps[13] = {25, 10, 8, 6, 4, 2, 0, -2, -4, -6, -8, -10, -12};
  for (int k = 0; k < 13; ++k)
    EXPECT_DOUBLE_EQ(lines[tHead + 1 + k].split(QLatin1Char(' '), Qt::SkipEmptyParts)[0].toDouble(), temps[k]) << k;
  const QStringList stc = lines[tHead + 1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
  ASSERT_EQ(stc.size(), 4);
  EXPECT_NEAR(stc[3].toDouble(), m->I0Ref, 1e-4 + 1e-3 * m->I0Ref);
  // Colder, a higher Voc.
  EXPECT_GT(lines[tHead + 13].split(QLatin1Char(' '), Qt::SkipEmptyParts)[1].toDouble(), stc[1].toDouble());
  EXPECT_EQ(m->Calcul, calcul);
  EXPECT_DOUBLE_EQ(m->Rserie, rs);
  EXPECT_DOUBLE_EQ(m->Rshunt, rsh);
  EXPECT_DOUBLE_EQ(m->D2MuTau, d2);
  EXPECT_DOUBLE_EQ(m->Gamma, gamma);
  EXPECT_DOUBLE_EQ(m->muGamma, muGamma);
  dlg.reject();
}

TEST_F(PVModuleFormTest, GraphsArrowsStepTheMainParametersWithinTheirRange) {
  std::unique_ptr<TPVModule> m = DemoModule();
  TPVModuleForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
  auto* plot = dlg.FindPage<TPVModulePlotPage>();
  ASSERT_NE(plot, nullptr);
  dlg.SetActivePage(plot);
  ASSERT_NE(plot->Plot(), nullptr);
  // I-V curves of irradiance at 45 °C: ten clicks up reach 80 °C by 5 and stay there.
  EXPECT_EQ(plot->Plot()->Settings.Param1, 45);
  plot->MainPar1Edit()->setFocus();
  QTest::mouseClick(plot->MainParUp(1), Qt::LeftButton);
  EXPECT_EQ(plot->MainPar1Edit()->text(), QStringLiteral("50"));
  for (int k = 0; k < 9; ++k) QTest::mouseClick(plot->MainParUp(1), Qt::LeftButton);
  EXPECT_EQ(plot->MainPar1Edit()->text(), QStringLiteral("80"));
  QTest::keyClick(plot->MainPar1Edit(), Qt::Key_Tab);
  EXPECT_EQ(plot->Plot()->Settings.Param1, 80);
  // A typed 150 °C is kept as typed; one click down steps from the range's end.
  RetypeEdit(plot->MainPar1Edit(), QStringLiteral("150"));
  QTest::keyClick(plot->MainPar1Edit(), Qt::Key_Tab);
  EXPECT_EQ(plot->Plot()->Settings.Param1, 150);
  plot->MainPar1Edit()->setFocus();
  QTest::mouseClick(plot->MainParDown(1), Qt::LeftButton);
  QTest::keyClick(plot->MainPar1Edit(), Qt::Key_Tab);
  EXPECT_EQ(plot->Plot()->Settings.Param1, 75);
  // The temperature following the irradiance: the heat transfer factor's arrows go by 1 down to 15.
  plot->TempIrradBox()->click();
  ASSERT_TRUE(plot->MainPar2Edit()->isVisible());
  const double u = plot->Plot()->Settings.Param2;
  plot->MainPar2Edit()->setFocus();
  QTest::mouseClick(plot->MainParUp(2), Qt::LeftButton);
  EXPECT_EQ(plot->MainPar2Edit()->text(), QString::number(u + 1));
  for (int k = 0; k < 40; ++k) QTest::mouseClick(plot->MainParDown(2), Qt::LeftButton);
  QTest::keyClick(plot->MainPar2Edit(), Qt::Key_Tab);
  EXPECT_EQ(plot->Plot()->Settings.Param2, 15);
  dlg.reject();
}

TEST_F(PVModuleFormTest, GraphsOfAModuleWithoutAreaSendTheUserToTheSizes) {
  std::unique_ptr<TPVModule> m = DemoModule();
  m->Commercial->Hauteur = 0;
  m->Commercial->Largeur = 0;
  TPVModuleForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *m));
  auto* plot = dlg.FindPage<TPVModulePlotPage>();
  ASSERT_TRUE(dlg.IsPageShown(plot));
  Messages.Clear();
  dlg.SetActivePage(plot);
  QTRY_COMPARE(dlg.ActivePage()->objectName(), QStringLiteral("SizeTab"));
  EXPECT_EQ(Boxes().size(), 1);
  EXPECT_EQ(plot->Plot(), nullptr);
  dlg.reject();
}

}  // namespace
}  // namespace tarvik::ui
