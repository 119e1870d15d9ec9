// The grid inverter dialog as a user works it, on a copy of the demo tree: entries brought to their limits, the AC
// currents' defaults, the threshold's default, the input current and the voltage for Pnom following each other,
// the fixed-DC group on the same bindings, a wrong entry keeping OK from closing, Cancel, Escape and the close box
// giving the inverter back with its file untouched, OK writing the file.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "base/databases/database_lists.h"
#include "base/objects/obj_pv_types.h"
#include "components/converters/converter_report.h"
#include "components/converters/grid_inverter.h"
#include "report/document/print.h"
#include "report/objects/object_print.h"
#include "project/economics/price_list.h"
#include "ui/components/common/save_component_form.h"
#include "ui/components/inverter/grid_inverter_form.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/common/component_commercial_block.h"
#include "ui/components/common/effic_profile_editor.h"
#include "ui/components/common/effic_profile_widget.h"
#include "ui/components/inverter/add_param_page.h"
#include "ui/components/inverter/efficiency_page.h"
#include "ui/components/inverter/inverter_commercial_page.h"
#include "ui/components/inverter/main_param_page.h"
#include "ui/components/inverter/out_param_page.h"
#include "ui/components/inverter/sizes_page.h"
#include "ui/components/common/model_image.h"
#include "plot/content/curve_set_plot.h"
#include "plot/engine/recording_canvas.h"
#include "components/converters/efficiency_curve_edit.h"
#include "ui/framework/save_object_form.h"
#include "util/core/runtime_env.h"
#include "util/text/number_format.h"
#include "util/math/profile.h"
#include "ui/framework/ui_text.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/files/clipboard_str.h"
#include "component_form_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;
using tarvik_testing::Press;
using tarvik_testing::RetypeEdit;
using tarvik_testing::Type;

class GridInverterFormTest : public tarvik_testing::ComponentFormFixture {
 protected:
  fs::path DemoFile() const { return fDemo / "Inverters" / "Generic_Grid_5kW.OND"; }
  std::unique_ptr<TGridInverter> DemoInverter() {
    auto inv = std::make_unique<TGridInverter>();
    EXPECT_EQ(inv->ReadObjet(DemoFile().string()), 0);
    return inv;
  }
  void Open(TGridInverterForm& bDlg, TGridInverter& aInverter, int aOption = kGInverterEdit) {
    ComponentFormFixture::Open(bDlg, aInverter, aOption);
  }
  static TGridInverterMainPage& Main(TGridInverterForm& aDlg) { return *aDlg.FindPage<TGridInverterMainPage>(); }
};

TEST_F(GridInverterFormTest, VoltagesAreBroughtToTheirLimitsAndTheACCurrentsGetTheirDefaults) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  TGridInverterMainPage& page = Main(dlg);
  TConverter& c = *inv->Converter;
  // Without a message: 6000 V is taken as the 5000 V limit, 3500 V as the minimum's 3000 V.
  const struct {
    const char* Edit;
    const char* Typed;
    double* Var;
    double Expected;
  } cases[] = {{"VMPPMaxEdit", "4000", &c.VMPPMax, 4000},
               {"VMPPMaxEdit", "6000", &c.VMPPMax, 5000},
               {"VAbsMaxEdit", "6000", &c.VAbsMax, 5000},
               {"VMPPMinEdit", "3500", &c.VMppMin, 3000},
               {"VMPPMinEdit", "200", &c.VMppMin, 200}};
  for (const auto& k : cases) {
    Type(page.Edit(k.Edit), QLatin1String(k.Typed));
    EXPECT_EQ(*k.Var, k.Expected) << k.Edit << " " << k.Typed;
  }
  EXPECT_TRUE(Boxes().isEmpty());
  // 400 V, 100 kW nominal and 110 kW maximum, three-phase: 100000 / (400 x sqrt 3) = 144.34 A and 158.77 A.
  Type(page.Edit("VoltageACEdit"), QStringLiteral("400"));
  Type(page.Edit("PNomACEdit"), QStringLiteral("100"));
  Type(page.Edit("PMaxACEdit"), QStringLiteral("110"));
  QTest::mouseClick(page.Radio("TriphasedRadioB"), Qt::LeftButton);
  EXPECT_EQ(c.MonoTri, coTri);
  Press(page.Box("INomACCheckB"));
  Press(page.Box("IMaxACCheckB"));
  EXPECT_NEAR(c.INomAC, 144.34, 0.01);
  EXPECT_NEAR(c.IMaxAC, 158.77, 0.01);
  // From 80 kW the powers and currents show no decimals.
  EXPECT_EQ(page.Edit("INomACEdit")->text(), QStringLiteral("144"));
  // A maximum AC power below the nominal one is raised to it.
  Type(page.Edit("PMaxACEdit"), QStringLiteral("90"));
  EXPECT_EQ(c.PMaxOUT, 100);
  dlg.reject();
}

// The main page's help buttons open their topics: the required limits, the default threshold, the fixed-voltage
// architecture beside the data source, the efficiencies.
// Half typed, the maximal MPP voltage would clear the voltage for Pnom: it is read when the user leaves it, where
// the AC power (which moves the page's limits) is read after a pause in typing.
TEST_F(GridInverterFormTest, OnlyTheEntriesThatMoveTheLimitsAreReadWhileTyped) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  TTransferController& c = dlg.TransferController();
  c.SetChangeInterval(20);
  auto* vmax = dlg.findChild<QLineEdit*>(QStringLiteral("VMPPMaxEdit"));
  auto* pnom = dlg.findChild<QLineEdit*>(QStringLiteral("PNomACEdit"));
  ASSERT_NE(vmax, nullptr);
  ASSERT_NE(pnom, nullptr);
  tarvik_testing::RetypeEdit(vmax, QStringLiteral("1"));
  EXPECT_EQ(c.ChangeControl(), nullptr);
  tarvik_testing::RetypeEdit(pnom, QStringLiteral("4"));
  EXPECT_EQ(c.ChangeControl(), pnom);
  c.StopChangeTimer();
  // So is every edit of the other pages: an efficiency read at its first digit would be forced to its lower limit.
  auto* eff = dlg.FindPage<TGridInverterEfficiencyPage>();
  ASSERT_NE(eff, nullptr);
  dlg.PageControl()->setCurrentWidget(eff);
  tarvik_testing::RetypeEdit(eff->Edit("MaxEfficEdit"), QStringLiteral("9"));
  EXPECT_EQ(c.ChangeControl(), nullptr);
  dlg.reject();
}

// The profile's efficiencies are percentages as the language writes them: "98.20%" in English, "% 98.20" in Turkish.
TEST_F(GridInverterFormTest, TheEfficienciesAreWrittenAsTheLanguageWritesPercentages) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  const tLanguage saved = RuntimeEnv().Language;
  for (const tLanguage lg : {lgEnglish, lgTurkish}) {
    RuntimeEnv().Language = lg;
    TGridInverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
    auto* label = dlg.findChild<QLabel*>(QStringLiteral("EffMaxVLabel"));
    ASSERT_NE(label, nullptr);
    const std::string figure = ReStr(inv->Converter->EfficMax, 0, 2);
    EXPECT_EQ(label->text().toStdString(), lg == lgTurkish ? "% " + figure : figure + "%");
    dlg.reject();
  }
  RuntimeEnv().Language = saved;
}

TEST_F(GridInverterFormTest, TheMainPagesHelpButtonsOpenTheirTopics) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  const std::pair<const char*, int> buttons[] = {
      {"RequiredHelpBtn", 428}, {"DefaultPThreshHelpBtn", 424}, {"SolarEdgeHelpBtn", 430}, {"HelpEffEurBtn", 423}};
  for (const auto& [name, topic] : buttons) {
    auto* b = dlg.findChild<QToolButton*>(QLatin1String(name));
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->isVisible()) << name;
    QString told;
    dlg.TellHelp = [&told](const QString& aText) { told = aText; };
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(told.contains(QString::number(topic) + QStringLiteral(".html"))) << name << ": " << told.toStdString();
  }
  dlg.TellHelp = {};
  // The check's help button stands out of sight and tells nothing while it has no hint; given one, it tells it.
  auto* warningHelp = dlg.findChild<QPushButton*>(QStringLiteral("WarningHelpBitBtn"));
  ASSERT_NE(warningHelp, nullptr);
  EXPECT_FALSE(warningHelp->isVisible());
  Messages.Clear();
  warningHelp->click();
  EXPECT_TRUE(Boxes().isEmpty());
  warningHelp->setToolTip(QStringLiteral("The profile has too few points"));
  warningHelp->click();
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_EQ(Boxes().front(), QStringLiteral("The profile has too few points"));
  EXPECT_EQ(Messages.Messages().front().Caption, QStringLiteral("Error with efficiency"));
  dlg.reject();
}

TEST_F(GridInverterFormTest, TheThresholdDefaultAndTheCurrentForPnomFollowTheEntries) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  TGridInverterMainPage& page = Main(dlg);
  TConverter& c = *inv->Converter;
  // 10 kW nominal: the default threshold is 0.5 % of it, 50 W; typing a threshold takes the default off again.
  Type(page.Edit("PNomACEdit"), QStringLiteral("10"));
  Press(page.Box("PSeuilDefaultCheckB"));
  EXPECT_NEAR(c.PThresh, 50, 1e-9);
  EXPECT_TRUE(c.IsDefaultPThresh);
  Type(page.Edit("PSeuilEdit"), QStringLiteral("40"));
  EXPECT_EQ(c.PThresh, 40);
  EXPECT_FALSE(c.IsDefaultPThresh);
  // 40 A for 10 kW AC: the voltage for Pnom is the DC input power over the current, 10 kW / 40 A / efficiency,
  // between 250 V (lossless) and 263 V (95 %).
  Type(page.Edit("IMaxInputEdit"), QStringLiteral("40"));
  EXPECT_GT(c.Vmpp_PMax, 250);
  EXPECT_LT(c.Vmpp_PMax, 263);
  // 5 A would need over 2000 V, outside the MPP window: no such voltage, and the current goes back to undefined.
  Type(page.Edit("IMaxInputEdit"), QStringLiteral("5"));
  EXPECT_EQ(c.Vmpp_PMax, kConvUndef);
  EXPECT_EQ(c.IMaxPerMPPT, kConvUndef);
  EXPECT_EQ(page.Edit("IMaxInputEdit")->text(), QStringLiteral("N/A"));
  dlg.reject();
}

TEST_F(GridInverterFormTest, AFixedDCInputShowsItsOwnGroupOnTheSameBindings) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  inv->Converter->ModeOper = cvDCDC;
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  TGridInverterMainPage& page = Main(dlg);
  EXPECT_TRUE(page.FixedDCGroup()->isVisible());
  EXPECT_FALSE(page.InputGroup()->isVisible());
  Type(page.Edit("SEInvVDCEdit"), QStringLiteral("380"));
  EXPECT_EQ(inv->Converter->VmppNom, 380);
  Type(page.Edit("SEInvVmaxDCEdit"), QStringLiteral("480"));
  EXPECT_EQ(inv->Converter->VAbsMax, 480);
  dlg.reject();
}

TEST_F(GridInverterFormTest, CancelEscapeAndTheCloseBoxGiveTheInverterBackAndLeaveItsFile) {
  const std::string fileAtStart = FileText(DemoFile());
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TGridInverter atOpening;
  atOpening.CopyInst(*inv);
  const auto leave = [](TGridInverterForm& aDlg, int aHow) {
    if (aHow == 0) QTest::mouseClick(aDlg.CancelButton(), Qt::LeftButton);
    if (aHow == 1) QTest::keyClick(&aDlg, Qt::Key_Escape);
    if (aHow == 2) aDlg.close();
  };
  for (int how = 0; how < 3; ++how) {
    TGridInverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
    Type(Main(dlg).Edit("PNomACEdit"), QStringLiteral("4.2"));
    Type(Main(dlg).Edit("ModelEdit"), QStringLiteral("Renamed"));
    Press(Main(dlg).Box("F60CheckB"));
    ASSERT_EQ(inv->Converter->PNomConv, 4.2);
    leave(dlg, how);
    EXPECT_EQ(dlg.result(), mrCancel) << how;
    EXPECT_EQ(inv->IsEqual(atOpening) | inv->IsEqualInv(&atOpening, true), 0u) << how;
  }
  // View mode: only Close, which gives the edits back too.
  {
    TGridInverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv, 0));
    EXPECT_FALSE(dlg.OkButton()->isVisible());
    Type(Main(dlg).Edit("VMPPMaxEdit"), QStringLiteral("700"));
    QTest::mouseClick(dlg.CloseButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrCancel);
    EXPECT_EQ(inv->Converter->VMPPMax, atOpening.Converter->VMPPMax);
  }
  EXPECT_EQ(FileText(DemoFile()), fileAtStart);
}

TEST_F(GridInverterFormTest, AWrongEntryKeepsOKFromClosingOKWritesTheChangedInverter) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  // OK without a change closes with 1 and saves nothing.
  {
    TGridInverterForm dlg(nullptr);
    int saves = 0;
    dlg.RunSave = [&saves](TGridInverterForm&, bool, bool) { return ++saves, mrNoToAll; };
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(saves, 0);
  }
  TGridInverterForm dlg(nullptr);
  dlg.WhileSaveOpen = [](TSaveComponentForm& aSave) {
    aSave.WhileSaveAsOpen = [](TSaveObjPVForm& aAs) {
      aAs.Confirm = [](const QString&) { return true; };
      RetypeEdit(aAs.NameEdit(), QStringLiteral("My_Grid_4k6"));
      QTest::mouseClick(aAs.SaveAsNewButton(), Qt::LeftButton);
    };
    QTest::mouseClick(aSave.SaveAsButton(), Qt::LeftButton);
  };
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  TGridInverterMainPage& page = Main(dlg);
  Type(page.Edit("PNomACEdit"), QStringLiteral("4.6"));
  // A grid voltage that is no number: OK stays, on the entry, and says why.
  RetypeEdit(page.Edit("VoltageACEdit"), QStringLiteral("4x0"));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), 0);
  EXPECT_FALSE(dlg.TransferController().LastHint().isEmpty());
  EXPECT_TRUE(page.Edit("VoltageACEdit")->hasFocus());
  EXPECT_EQ(inv->Converter->VOutConv, 400);
  Type(page.Edit("VoltageACEdit"), QStringLiteral("230"));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), mrYesToAll);
  // The file holds the edits and the inverter is in the list of stored inverters.
  const fs::path written = fs::path(ObjPVTypeDir(pvGInverter)) / inv->NomF;
  ASSERT_TRUE(fs::exists(written)) << written;
  TGridInverter back;
  ASSERT_EQ(back.ReadObjet(written.string()), 0);
  EXPECT_NEAR(back.Converter->PNomConv, 4.6, 1e-9);
  EXPECT_EQ(back.Converter->VOutConv, 230);
  fs::remove(written);
}

TEST_F(GridInverterFormTest, ANewInverterCannotBeOKedEmptyAskingFirstAndNoKeepsTheEditsUnwritten) {
  {
    TGridInverter fresh;
    TGridInverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, fresh));
    EXPECT_FALSE(dlg.OkButton()->isEnabled());
    Type(Main(dlg).Edit("PNomACEdit"), QStringLiteral("3"));
    EXPECT_TRUE(dlg.OkButton()->isEnabled());
    dlg.reject();
  }
  // With the question first (bit 4), No closes with 1: the edit kept in memory, nothing saved.
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TGridInverterForm dlg(nullptr);
  int saves = 0;
  dlg.RunSave = [&saves](TGridInverterForm&, bool, bool) { return ++saves, mrNoToAll; };
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv, kGInverterEdit | kGInverterAskSave));
  Messages.Default = false;
  Type(Main(dlg).Edit("VMPPMaxEdit"), QStringLiteral("750"));
  Messages.Clear();
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), mrOk);
  EXPECT_EQ(Boxes().size(), 1);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(inv->Converter->VMPPMax, 750);
}

TEST_F(GridInverterFormTest, AnExportedLinePastedGivesEveryFieldBackCancelUndoesThePasteALongLineIsRefused) {
  TGlobalVars& g = ThreadGlobalVars();
  const char decCar = g.DecCar;
  for (const char dec : {'.', ','}) {
    g.DecCar = dec;
    std::unique_ptr<TGridInverter> demo = DemoInverter();
    {
      TGridInverterForm dlg(nullptr);
      ASSERT_NO_FATAL_FAILURE(Open(dlg, *demo));
      Messages.Clear();
      QTest::mouseClick(dlg.CopyButton(), Qt::LeftButton);
      EXPECT_EQ(Boxes().size(), 1);
      std::string clip;
      ASSERT_EQ(Clipboard().GetText(clip), TClipboardAccess::Done);
      EXPECT_EQ(clip.rfind("INV_", 0), 0u);
      // Its own line is not offered back.
      EXPECT_FALSE(dlg.PasteButton()->isVisible());
      dlg.reject();
    }
    // A new inverter takes the line; Cancel gives it back as it was.
    TGridInverter fresh;
    TGridInverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, fresh));
    TGridInverter atOpening;
    atOpening.CopyInst(fresh);
    ASSERT_TRUE(dlg.PasteButton()->isVisible()) << dec;
    EXPECT_TRUE(Main(dlg).WarningGroup()->isVisible());
    EXPECT_EQ(Main(dlg).WarningLabel()->text(), UiText("ImportInverterByClicking"));
    // The group's caption takes the check's colour, as its label does.
    const QString sheet = Main(dlg).WarningLabel()->styleSheet();
    ASSERT_TRUE(sheet.startsWith(QStringLiteral("color: "))) << sheet.toStdString();
    EXPECT_TRUE(Main(dlg).WarningGroup()->styleSheet().contains(sheet.mid(7))) << sheet.toStdString();
    // ... and keeps its light-blue ground through the refreshes.
    EXPECT_TRUE(Main(dlg).WarningGroup()->styleSheet().contains(QStringLiteral("rgb(222, 232, 248)")))
        << Main(dlg).WarningGroup()->styleSheet().toStdString();
    QTest::mouseClick(dlg.PasteButton(), Qt::LeftButton);
    EXPECT_EQ(fresh.IsEqualInv(demo.get(), true), 0u) << dec;
    EXPECT_EQ(fresh.Converter->PNomConv, demo->Converter->PNomConv);
    EXPECT_EQ(fresh.Commercial->Model, demo->Commercial->Model);
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(fresh.IsEqualInv(&atOpening, true), 0u) << dec;
  }
  g.DecCar = decCar;
  // A line longer than a database line: said, nothing pasted.
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TGridInverter atOpening;
  atOpening.CopyInst(*inv);
  ASSERT_EQ(Clipboard().SetText("INV_" + std::string(2100, 'x') + "\r\n"), TClipboardAccess::Done);
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  ASSERT_TRUE(dlg.PasteButton()->isVisible());
  Messages.Clear();
  QTest::mouseClick(dlg.PasteButton(), Qt::LeftButton);
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_TRUE(Boxes()[0].contains(QStringLiteral("2000")));
  EXPECT_EQ(inv->IsEqualInv(&atOpening, true), 0u);
  dlg.reject();
  (void)Clipboard().SetText(std::string());
}

// The page aPage (its tab's object name) brought to the front as the user does, by its tab.
template <class TPage>
TPage& ShowPage(TGridInverterForm& aDlg) {
  TPage* page = aDlg.FindPage<TPage>();
  aDlg.PageControl()->setCurrentWidget(page);
  return *page;
}

// OK looks at the seller's prices before it reads the entries back: with both wrong, the price is said first.
TEST_F(GridInverterFormTest, OKSaysAWrongSellerPriceBeforeAWrongEntry) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TGridInverterForm dlg(nullptr);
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
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  TComponentCommercialBlock& comm = ShowPage<TGridInverterCommercialPage>(dlg).Block();
  const TCommercialBlockIds ids = TComponentCommercialBlock::IdsFrom(kInvCommFirstId);
  QTest::mouseClick(comm.AddSellerButton(), Qt::LeftButton);
  ASSERT_EQ(comm.SellerList()->count(), 1);
  Type(comm.PriceEdit(ids.UnitPrice), QStringLiteral("80"));
  // A price for the first quantity without the quantity.
  Type(comm.PriceEdit(ids.UnitPrice + 1), QStringLiteral("70"));
  TGridInverterMainPage& main = ShowPage<TGridInverterMainPage>(dlg);
  RetypeEdit(main.Edit("VoltageACEdit"), QStringLiteral("4x0"));
  Messages.Clear();
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_EQ(Messages.Messages().back().Caption, UiText("Error", toCapital));
  EXPECT_TRUE(Boxes().back().contains(QStringLiteral("Seller.REV"))) << Boxes().back().toStdString();
  dlg.reject();
}

TEST_F(GridInverterFormTest, TheInputCountsFollowTheMultiMPPTAndUnbalancedBoxes) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  ASSERT_TRUE(inv->IsStringInverter());  // the demo inverter: a string inverter, one MPPT input
  ASSERT_FALSE(inv->IsMultiMPPT());
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  auto& page = ShowPage<TGridInverterAddParamsPage>(dlg);
  // A string inverter counts its string inputs; the DC inputs' edit shows the number, disabled.
  Type(page.Edit("NbStringInputsEdit"), QStringLiteral("3"));
  EXPECT_EQ(inv->NbInputs, 3);
  EXPECT_EQ(page.Edit("NumberDCInputsEdit")->text(), QStringLiteral("3"));
  EXPECT_FALSE(page.Edit("NumberDCInputsEdit")->isEnabled());
  Press(page.Box("MultiMpptCheckB"));
  EXPECT_TRUE(inv->IsMultiMPPT());
  EXPECT_EQ(inv->NbMPPT, 2);
  Type(page.Edit("NbMultiMpptInputsEdit"), QStringLiteral("1"));
  EXPECT_FALSE(inv->IsMultiMPPT());
  EXPECT_FALSE(page.Box("UnbalancedMPPTCheckB")->isEnabled());
  // Unbalanced inputs, 3 + 2 DC inputs: 5 inputs on two MPPT inputs, no string inverter any more.
  Press(page.Box("MultiMpptCheckB"));
  Press(page.Box("UnbalancedMPPTCheckB"));
  ASSERT_TRUE(page.Edit("MainNbDCInputsEdit")->isVisible());
  Type(page.Edit("MainNbDCInputsEdit"), QStringLiteral("3"));
  Type(page.Edit("SecNbDCInputsEdit"), QStringLiteral("2"));
  EXPECT_EQ(inv->NbInputs, 5);
  EXPECT_EQ(inv->NbMPPT, 2);
  EXPECT_FALSE(inv->IsStringInverter());
  EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("StringInverterGroupB"))->isVisible());
  // The two inputs' currents are typed here, and the main page shows them in its own edits.
  Type(page.Edit("MainMaxISCEdit"), QStringLiteral("22"));
  EXPECT_EQ(inv->IscMaxMain, 22);
  auto& main = ShowPage<TGridInverterMainPage>(dlg);
  EXPECT_EQ(main.Edit("IMaxMainInputEdit")->text(), QStringLiteral("22.0"));
  // The rows of the two inputs' currents stand whole in place of the single input's (caption, edit and unit).
  for (const auto& [row, shown] : {std::pair{"IMaxMainInput", true}, std::pair{"IMaxSecInput", true},
                                   std::pair{"IMaxInput", false}, std::pair{"Vmpp_PNom", false}})
    for (const char* part : {"Label", "Edit", "ULabel"}) {
      auto* w = main.findChild<QWidget*>(QLatin1String(row) + QLatin1String(part));
      ASSERT_NE(w, nullptr) << row << part;
      EXPECT_EQ(w->isVisible(), shown) << row << part;
    }
  EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("IMaxMainInputULabel"))->text(), QStringLiteral("A"));
  // Its caption is two texts, the maximum current and the main input's.
  EXPECT_TRUE(main.findChild<QLabel*>(QStringLiteral("IMaxMainInputLabel"))->text().endsWith(UiText("MainInput")));
  Type(main.Edit("IMaxSecInputEdit"), QStringLiteral("11"));
  EXPECT_EQ(inv->IscMaxSec, 11);
  // Out of the 1 to 1000 range: refused, the count unchanged.
  ShowPage<TGridInverterAddParamsPage>(dlg);
  Type(page.Edit("SecNbDCInputsEdit"), QStringLiteral("0"));
  EXPECT_EQ(inv->NbInputsSec, 2);
  dlg.reject();
}

TEST_F(GridInverterFormTest, EnumerationButtonsWriteTheirOwnValue) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  const tYesNo acSwitch = inv->AC_Switch;
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  auto& add = ShowPage<TGridInverterAddParamsPage>(dlg);
  const struct {
    const char* Button;
    std::function<int()> Value;
    int Expected;
  } cases[] = {{"TransfoLFRadioB", [&] { return static_cast<int>(inv->Transfo); }, itLFTransfo},
               {"TransfoNotSpecRadioB", [&] { return static_cast<int>(inv->Transfo); }, itNone},
               {"InternalMSRadioB", [&] { return static_cast<int>(inv->MasterSlave); }, msInternalMS},
               {"DCSwitchNRadioB", [&] { return static_cast<int>(inv->DC_Switch); }, ynNo},
               {"ENSNARadioB", [&] { return static_cast<int>(inv->ENS_Protec); }, ynNA},
               {"IsolSurvNRadioB", [&] { return static_cast<int>(inv->IsolSurvey); }, ynNo}};
  for (const auto& k : cases) {
    Press(add.Radio(k.Button));
    EXPECT_EQ(k.Value(), k.Expected) << k.Button;
    EXPECT_TRUE(add.Radio(k.Button)->isChecked()) << k.Button;
  }
  // Each protection is a choice of its own: the other rows kept their answers.
  EXPECT_EQ(inv->AC_Switch, acSwitch);
  EXPECT_TRUE(add.Radio("DCSwitchNRadioB")->isChecked());
  // Internal master/slave units: their number shown, the threshold not; 1 unit is refused.
  EXPECT_TRUE(add.Edit("NbMSInterneEdit")->isVisible());
  EXPECT_FALSE(add.Edit("MSThreshEdit")->isVisible());
  Press(add.Radio("MasterRadioB"));
  ASSERT_TRUE(add.Edit("MSThreshEdit")->isVisible());
  Type(add.Edit("MSThreshEdit"), QStringLiteral("60"));
  EXPECT_NEAR(inv->MS_Thresh, 0.6, 1e-12);
  // Consumptions typed in kW, stored in W.
  Type(add.Edit("AuxiliaryEdit"), QStringLiteral("0.25"));
  EXPECT_NEAR(inv->Aux_Loss, 250, 1e-9);
  // Sizes: mm shown for the metres stored, the behaviour buttons on the converter.
  auto& sizes = ShowPage<TGridInverterSizesPage>(dlg);
  EXPECT_EQ(sizes.Edit("WidthEdit")->text(), QStringLiteral("420"));  // 0.42 m in the demo file
  Type(sizes.Edit("WidthEdit"), QStringLiteral("500"));
  EXPECT_NEAR(inv->Commercial->Largeur, 0.5, 1e-12);
  Press(sizes.Radio("BehavPCuttoevRadioB"));
  EXPECT_EQ(inv->Converter->CompPMax, clCutToEvening);
  Press(sizes.Radio("FixedVRadioB"));
  EXPECT_EQ(inv->Converter->ModeOper, cvDCDC);
  dlg.reject();
  EXPECT_EQ(inv->Transfo, DemoInverter()->Transfo);
  EXPECT_EQ(inv->Converter->ModeOper, cvMPPT);
}

TEST_F(GridInverterFormTest, TheRemarksSayWhetherTheInputIsBipolar) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  ASSERT_FALSE(inv->IsBiPolar());
  const std::vector<std::string> remarksAtStart = inv->Commercial->Remarks;
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  auto& sizes = ShowPage<TGridInverterSizesPage>(dlg);
  QPlainTextEdit* remarks = sizes.Remarks();
  remarks->setFocus();
  remarks->moveCursor(QTextCursor::End);
  QTest::keyClick(remarks, Qt::Key_Return);
  QTest::keyClicks(remarks, QStringLiteral("Input: bipolar"));
  EXPECT_TRUE(inv->IsBiPolar());
  EXPECT_EQ(inv->Commercial->Remarks.back(), "Input: bipolar");
  // The main page shows the "+/-" of the bipolar voltages.
  auto& main = ShowPage<TGridInverterMainPage>(dlg);
  EXPECT_TRUE(main.findChild<QLabel*>(QStringLiteral("BiPolarLabel"))->isVisible());
  // The "+/-" stands between the voltage's caption and its edit.
  for (const char* row : {"VMPPMin", "VmppNom", "VMPPMax"}) {
    auto* sign = main.findChild<QLabel*>(QLatin1String(row) + QStringLiteral("BiLabel"));
    ASSERT_TRUE(sign->isVisible()) << row;
    const int x = sign->geometry().center().x();
    EXPECT_GT(x, main.findChild<QLabel*>(QLatin1String(row) + QStringLiteral("Label"))->geometry().right()) << row;
    EXPECT_LT(x, main.Edit((std::string(row) + "Edit").c_str())->geometry().left()) << row;
  }
  ShowPage<TGridInverterSizesPage>(dlg);
  remarks->setFocus();
  for (int i = 0; i < 7; ++i) QTest::keyClick(remarks, Qt::Key_Backspace);  // "bipolar" gone
  EXPECT_FALSE(inv->IsBiPolar());
  // Cancel gives the remarks back.
  dlg.reject();
  EXPECT_EQ(inv->Commercial->Remarks, remarksAtStart);
}

TEST_F(GridInverterFormTest, ThePowerFactorIsTypedAsTanOrCosPhi) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  inv->TanPhiMin = 0.2;  // stored positive: shown negative (a leading factor)
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  auto& out = ShowPage<TGridInverterOutParamsPage>(dlg);
  EXPECT_EQ(out.Edit("TanPhiMinEdit")->text(), QStringLiteral("-0.200"));
  EXPECT_FALSE(out.Edit("CosPhiLeadEdit")->isEnabled());
  Press(out.Box("AllowsPowerFactCheckB"));
  ASSERT_TRUE(out.Edit("CosPhiLeadEdit")->isEnabled());
  // Allowing a power factor makes the nominal power apparent.
  EXPECT_TRUE(inv->IsPNomAppPower());
  EXPECT_TRUE(out.Radio("PnomApparentRadioB")->isChecked());
  // cos 0.9 leading: tan(-acos 0.9) = -0.48432; tan 0.484: cos = 1 / sqrt(1 + 0.484^2) = 0.90011.
  Type(out.Edit("CosPhiLeadEdit"), QStringLiteral("0.9"));
  EXPECT_NEAR(inv->TanPhiMin, -0.48432, 1e-5);
  EXPECT_EQ(out.Edit("TanPhiMinEdit")->text(), QStringLiteral("-0.484"));
  Type(out.Edit("TanPhiMaxEdit"), QStringLiteral("0.484"));
  EXPECT_NEAR(out.CosPhi().Max, 0.90011, 1e-5);
  EXPECT_EQ(out.Edit("CosPhiLagEdit")->text(), QStringLiteral("0.900"));
  Press(out.Radio("PnomActiveRadioB"));
  EXPECT_FALSE(inv->IsPNomAppPower());
  // Without a power factor the power is active again.
  Press(out.Radio("PnomApparentRadioB"));
  Press(out.Box("AllowsPowerFactCheckB"));
  EXPECT_FALSE(inv->IsPNomAppPower());
  dlg.reject();
  EXPECT_DOUBLE_EQ(inv->TanPhiMin, 0.2);
}

TEST_F(GridInverterFormTest, TheTemperatureLimitsOfTheACPower) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TConverter& c = *inv->Converter;
  c.PMaxOUT = c.PNomConv;  // no maximum above the nominal power
  c.TPNom = 40;
  c.TPMax = 37;
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  auto& out = ShowPage<TGridInverterOutParamsPage>(dlg);
  // 40 - 37 = 3 degrees, under the 5 wanted between the two temperatures: the edit says so.
  EXPECT_TRUE(out.Edit("MaxACPowerTEdit")->toolTip().contains(QStringLiteral("5 ")));
  // Overpower without a maximum above the nominal power is switched off, and the box says why.
  EXPECT_FALSE(out.Edit("MaxACPowerTEdit")->isEnabled());
  Press(out.Box("AllowsOverpowerCheckB"));
  EXPECT_FALSE(inv->HasPnomOverload());
  EXPECT_EQ(out.Box("AllowsOverpowerCheckB")->toolTip(), UiText("OverPowerCheckBHint", toCapital));
  // With 5.5 kW typed as maximum on the main page, overpower is taken; the maximum-power temperature is brought
  // 5 degrees under the nominal one's (35), and the hint goes.
  Type(ShowPage<TGridInverterMainPage>(dlg).Edit("PMaxACEdit"), QStringLiteral("5.5"));
  ShowPage<TGridInverterOutParamsPage>(dlg);
  Press(out.Box("AllowsOverpowerCheckB"));
  EXPECT_TRUE(inv->HasPnomOverload());
  ASSERT_TRUE(out.Edit("MaxACPowerTEdit")->isEnabled());
  EXPECT_EQ(c.TPMax, 35);
  EXPECT_EQ(out.Label("MaxACPowerVLabel")->text(), QStringLiteral("5.5 ") + ComponentUnit(uikWac));
  Type(out.Edit("MaxACPowerTEdit"), QStringLiteral("30"));
  EXPECT_EQ(c.TPMax, 30);
  EXPECT_TRUE(out.Edit("MaxACPowerTEdit")->toolTip().isEmpty());
  // A temperature limitation: its limits enabled and corrected (the first at least 2 degrees above the nominal
  // temperature's, its power at most 99.1 % of the nominal power).
  Press(out.Box("TempLimitationCheckB"));
  ASSERT_TRUE(out.Edit("PowerLimit1Edit")->isEnabled());
  Type(out.Edit("PowerLimit1TEdit"), QStringLiteral("35"));
  EXPECT_EQ(c.TPLim1, 42);
  Type(out.Edit("PowerLimit1Edit"), QStringLiteral("9"));
  EXPECT_NEAR(c.PLim1, 0.991 * c.PNomConv, 1e-9);
  EXPECT_TRUE(out.findChild<QWidget*>(QStringLiteral("TempEvaluationGroupB"))->isVisible());
  // Out of 0 to 100 degrees: refused.
  Type(out.Edit("NomACPowerTEdit"), QStringLiteral("120"));
  EXPECT_EQ(c.TPNom, 40);
  dlg.reject();
}

TEST_F(GridInverterFormTest, ANewInverterEntersTheEfficiencyPageWithAPlausibleEuropeanEfficiency) {
  // 97 % maximum: 80 % and 96.95 % European are implausible and become 97 - 1.5 = 95.5 %; 96 % stays.
  const struct {
    double Euro, Expected;
  } cases[] = {{80, 95.5}, {96.95, 95.5}, {96, 96}};
  for (const auto& k : cases) {
    TGridInverter fresh;
    fresh.SetNewObj();
    fresh.Converter->PNomConv = 10;
    fresh.Converter->EfficMax = 97;
    fresh.Converter->EfficEuro = k.Euro;
    TGridInverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, fresh));
    auto& eff = ShowPage<TGridInverterEfficiencyPage>(dlg);
    EXPECT_NEAR(fresh.Converter->EfficEuro, k.Expected, 1e-4) << k.Euro;
    EXPECT_TRUE(fresh.UsesProfilAuto());
    EXPECT_EQ(eff.Edit("EuroEfficEdit")->text(), QString::number(k.Expected, 'f', 2)) << k.Euro;
    // The automatic profile is not edited by hand.
    EXPECT_FALSE(eff.ProfileWidget()->XEdit(2)->isEnabled());
    EXPECT_FALSE(eff.ProfileWidget()->InsertButton()->isVisible());
    // The table's columns: the DC input power and the AC output power, or the efficiency; edits 8 wide.
    const auto* titX = eff.ProfileWidget()->findChild<QLabel*>(QStringLiteral("TitXLabel"));
    const auto* titY = eff.ProfileWidget()->findChild<QLabel*>(QStringLiteral("TitYLabel"));
    ASSERT_TRUE(titX != nullptr && titY != nullptr);
    EXPECT_EQ(titX->text(), fresh.Converter->ModeAff == caEfficf_POut ? UiText("POut_AC") : UiText("PIn_DC"));
    EXPECT_EQ(titY->text(), IsEfficiencyMode(fresh.Converter->ModeAff) ? UiText("Effic_Short") + QStringLiteral(" [%]")
                                                                        : UiText("POut_AC"));
    auto* row = dynamic_cast<TTransferControlEdit*>(dlg.TransferController().GetTransferControl(311));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Format().NCar, 8);
    dlg.reject();
  }
}

TEST_F(GridInverterFormTest, ANominalPowerChangedFarEnoughAsksToRenormalizeTheProfile) {
  // The demo profile is made for 5 kW: 6.25 kW is 1.25 times that (asked), 6.2 kW 1.24 times (not asked).
  const struct {
    const char* PNom;
    bool Asked;
  } cases[] = {{"6.25", true}, {"6.2", false}};
  for (const auto& k : cases) {
    std::unique_ptr<TGridInverter> inv = DemoInverter();
    ASSERT_EQ(inv->Converter->PNomConv, 5);
    TGridInverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
    Type(Main(dlg).Edit("PNomACEdit"), QLatin1String(k.PNom));
    Messages.Clear();
    auto& eff = ShowPage<TGridInverterEfficiencyPage>(dlg);
    const bool asked = !Boxes().filter(UiText("DoYouWantRenormalize")).isEmpty();
    EXPECT_EQ(asked, k.Asked) << k.PNom;
    // Whatever the answer, the profile now stands for the new power: entering again asks nothing.
    EXPECT_EQ(eff.PNomA, inv->Converter->PNomConv);
    ShowPage<TGridInverterMainPage>(dlg);
    Messages.Clear();
    ShowPage<TGridInverterEfficiencyPage>(dlg);
    EXPECT_TRUE(Boxes().isEmpty()) << k.PNom;
    dlg.reject();
  }
}

TEST_F(GridInverterFormTest, EfficienciesOfTheAutomaticProfileAreBroughtToTheirLimits) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  ASSERT_TRUE(inv->UsesProfilAuto());
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  auto& eff = ShowPage<TGridInverterEfficiencyPage>(dlg);
  Messages.Clear();
  Type(eff.Edit("MaxEfficEdit"), QStringLiteral("99.9"));
  EXPECT_DOUBLE_EQ(inv->Converter->EfficMax, 99.6);
  Type(eff.Edit("EuroEfficEdit"), QStringLiteral("50"));
  EXPECT_DOUBLE_EQ(inv->Converter->EfficEuro, 70);
  EXPECT_TRUE(Boxes().isEmpty());
  // The profile is built again from them: its best point is the maximum efficiency, at 0.01 %.
  Type(eff.Edit("EuroEfficEdit"), QStringLiteral("97"));
  EXPECT_NEAR(inv->Converter->GetMaxEfficiency(0), 99.6, 0.01);
  // The upper end of the plot's ordinate one graduation higher, kept through the refreshes; the lower end one
  // graduation lower.
  const TContentAxis& axisY = eff.Curve()->Axes.AxisY;
  const double lo = axisY.ValMin, hi = axisY.ValMax;
  QTest::mouseClick(eff.findChild<QToolButton*>(QStringLiteral("ScaleYUpUpDownUp")), Qt::LeftButton);
  EXPECT_GT(axisY.ValMax, hi);
  EXPECT_LT(axisY.ValMax, hi + (hi - lo) / 2);
  EXPECT_EQ(axisY.ValMin, lo);
  QTest::mouseClick(eff.findChild<QToolButton*>(QStringLiteral("ScaleYLowUpDownDown")), Qt::LeftButton);
  EXPECT_LT(axisY.ValMin, lo);
  EXPECT_GT(axisY.ValMax, hi);
  // The plot takes no edit while the profile is automatic.
  const int points = inv->Converter->ProfilPIO->NPtsEff;
  const double secondY = inv->Converter->ProfilPIO->P(2).Y;
  TPVModelImage* image = eff.ProfileWidget()->Image();
  QTest::mouseClick(image, Qt::RightButton, {}, QPoint(image->width() / 2, image->height() / 2));
  EXPECT_EQ(inv->Converter->ProfilPIO->NPtsEff, points);
  EXPECT_EQ(inv->Converter->ProfilPIO->P(2).Y, secondY);
  EXPECT_TRUE(inv->UsesProfilAuto());
  // Manual: the table is typed in, the efficiencies follow the profile.
  Press(eff.Box("BuildProfileCheckB"));
  ASSERT_FALSE(inv->UsesProfilAuto());
  EXPECT_TRUE(eff.ProfileWidget()->XEdit(2)->isEnabled());
  EXPECT_TRUE(eff.ProfileWidget()->InsertButton()->isVisible());
  dlg.reject();
}

// In the efficiency table up and down move within the column of the efficiencies' powers or within that of the
// efficiencies, and stop at its ends.
TEST_F(GridInverterFormTest, ArrowKeysMoveWithinAColumnOfTheEfficiencyTable) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  auto& eff = ShowPage<TGridInverterEfficiencyPage>(dlg);
  if (inv->UsesProfilAuto()) Press(eff.Box("BuildProfileCheckB"));
  ASSERT_FALSE(inv->UsesProfilAuto());
  TEfficProfileWidget& w = *eff.ProfileWidget();
  int shown = 0;
  while (shown < kEffProfRows && w.XEdit(shown + 1)->isVisible()) ++shown;
  ASSERT_GE(shown, 4);
  const struct {
    QLineEdit* From;
    Qt::Key Key;
    QLineEdit* To;
  } steps[] = {
      {w.XEdit(2), Qt::Key_Down, w.XEdit(3)},   {w.XEdit(3), Qt::Key_Up, w.XEdit(2)},
      {w.YEdit(2), Qt::Key_Down, w.YEdit(3)},   {w.YEdit(3), Qt::Key_Up, w.YEdit(2)},
      {w.YEdit(1), Qt::Key_Up, w.YEdit(1)},     {w.XEdit(shown), Qt::Key_Down, w.XEdit(shown)},
      {w.YEdit(shown - 1), Qt::Key_Down, w.YEdit(shown)},
  };
  for (const auto& st : steps) {
    st.From->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(st.From->hasFocus()) << st.From->objectName().toStdString();
    QTest::keyClick(st.From, st.Key);
    EXPECT_EQ(QApplication::focusWidget(), st.To)
        << st.From->objectName().toStdString() << (st.Key == Qt::Key_Up ? " up" : " down");
  }
  dlg.reject();
}

// The efficiency rows show the powers in the converter's own decimals for the unit shown (5 kW: none in W, 3 in
// kW), the outputs the same while they are powers and 2 as efficiencies.
TEST_F(GridInverterFormTest, TheEfficiencyRowsShowThePowersInTheConvertersDecimalsForTheUnit) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  ASSERT_NEAR(inv->Converter->PNomConv, 5, 1e-9);
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  auto& eff = ShowPage<TGridInverterEfficiencyPage>(dlg);
  TEfficProfileWidget& w = *eff.ProfileWidget();
  const auto decimals = [](const QString& aText) {
    const int at = std::max(aText.lastIndexOf(QLatin1Char('.')), aText.lastIndexOf(QLatin1Char(',')));
    return at < 0 ? 0 : static_cast<int>(aText.size()) - at - 1;
  };
  struct TCase {
    const char* Unit;
    const char* Mode;
    int X, Y;
  };
  for (const TCase& k : {TCase{"Watts_RadioB", "POutf_PInRadioB", 0, 0}, TCase{"kW_RadioB", "POutf_PInRadioB", 3, 3},
                         TCase{"kW_RadioB", "Efficiencyf_PInRadioB", 3, 2}}) {
    Press(dlg.findChild<QRadioButton*>(QLatin1String(k.Unit)));
    Press(dlg.findChild<QRadioButton*>(QLatin1String(k.Mode)));
    EXPECT_EQ(decimals(w.XEdit(2)->text()), k.X) << k.Unit << " " << k.Mode << " " << w.XEdit(2)->text().toStdString();
    EXPECT_EQ(decimals(w.YEdit(2)->text()), k.Y) << k.Unit << " " << k.Mode << " " << w.YEdit(2)->text().toStdString();
  }
  dlg.reject();
}

// A point may be typed for insertion: Insert shows the two insertion edits and Validate; Validate adds nothing while
// one of the two values is missing, then adds the point given in the shown quantities and ends the insertion.
TEST_F(GridInverterFormTest, AnInsertedPointTypedInItsTwoEditsIsAddedByValidate) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  auto& eff = ShowPage<TGridInverterEfficiencyPage>(dlg);
  if (inv->UsesProfilAuto()) Press(eff.Box("BuildProfileCheckB"));
  ASSERT_FALSE(inv->UsesProfilAuto());
  TEfficProfileWidget& w = *eff.ProfileWidget();
  Press(w.ModeRadio(caPOutf_PIn));
  Press(w.UnitRadio(true));  // kW
  TProfile& p = *inv->Converter->ProfilPIO;
  while (p.NPtsEff > 8) {  // room for the point
    p.P(p.NPtsEff) = TProfilePoint{};
    --p.NPtsEff;
  }
  dlg.StoreVariables();
  const int32_t n = p.NPtsEff;
  auto* x = eff.findChild<QLineEdit*>(QStringLiteral("XInsertEdit"));
  auto* y = eff.findChild<QLineEdit*>(QStringLiteral("YInsertEdit"));
  ASSERT_TRUE(x != nullptr && y != nullptr);
  EXPECT_FALSE(x->isVisible());
  Messages.Default = true;  // OK to the explanation
  Press(w.InsertButton());
  ASSERT_TRUE(x->isVisible());
  EXPECT_TRUE(y->isVisible());
  EXPECT_TRUE(w.ValidateButton()->isVisible());
  EXPECT_FALSE(w.InsertButton()->isEnabled());
  // The power between the second and the third point, its output 95 % of it.
  const double pin = (p.P(2).X + p.P(3).X) / 2 / 1000, pout = 0.95 * pin;
  Type(x, QString::number(pin, 'f', 3));
  Press(w.ValidateButton());
  EXPECT_EQ(p.NPtsEff, n);
  EXPECT_TRUE(x->isVisible());
  Type(y, QString::number(pout, 'f', 3));
  Press(w.ValidateButton());
  ASSERT_EQ(p.NPtsEff, n + 1);
  bool found = false;
  for (int32_t i = 1; i <= p.NPtsEff; ++i)
    found = found || (std::fabs(p.P(i).X - pin * 1000) < 1 && std::fabs(p.P(i).Y - pout * 1000) < 1);
  EXPECT_TRUE(found);
  EXPECT_FALSE(x->isVisible());
  EXPECT_FALSE(w.ValidateButton()->isVisible());
  EXPECT_TRUE(w.InsertButton()->isEnabled());
  dlg.reject();
}

// The plot edits the profile as the user works it: a point dragged takes the efficiency under the mouse, a right
// press away from the points inserts one there, a right press on it deletes it; the table follows each time. The
// ordinate's scale buttons are offered in the efficiency modes only.
TEST_F(GridInverterFormTest, TheEfficiencyCurveIsEditedOnThePlotAndTheTableFollows) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  auto& eff = ShowPage<TGridInverterEfficiencyPage>(dlg);
  if (inv->UsesProfilAuto()) Press(eff.Box("BuildProfileCheckB"));
  ASSERT_FALSE(inv->UsesProfilAuto());
  TEfficProfileWidget& w = *eff.ProfileWidget();
  Press(w.ModeRadio(caEfficf_PIn));
  Press(w.UnitRadio(true));  // kW
  TProfile& p = *inv->Converter->ProfilPIO;
  while (p.NPtsEff > 8) {  // room for a point
    p.P(p.NPtsEff) = TProfilePoint{};
    --p.NPtsEff;
  }
  dlg.StoreVariables();
  TPVModelImage* image = w.Image();
  image->Redraw();
  TEfficiencyCurveView* view = w.CurveView();
  ASSERT_NE(view, nullptr);
  {
    // The page's plot in the inverter dialog's geometry: the frame's far edges at 12 + page - 18 mm across and
    // 10 + page - 15 mm up (the margins widened as far as the graduations need), axis titles at 12 and 13 pt.
    // Drawn here on a canvas of its own: the picture gives the plot its settings back once drawn.
    TRecordingCanvas canvas(image->width(), image->height());
    view->SetCanvas(&canvas, tPlotMode::pmImage);
    view->Paint();
    EXPECT_NEAR(view->MargeX + view->CadreX, view->PageX - 6, 1e-6);
    EXPECT_NEAR(view->MargeY + view->CadreY, view->PageY - 5, 1e-6);
    EXPECT_EQ(view->AxeX->TitleStyle.Size, 12);
    EXPECT_EQ(view->AxeY->TitleStyle.Size, 13);
    image->Redraw();
  }
  const auto at = [view](double aPInkW, double aEffic) {
    return QPoint(view->AxeX->ValPixS(aPInkW, false), view->AxeY->ValPixS(aEffic, false));
  };
  const auto efficOf = [&p](int i) { return p.P(i).Y / p.P(i).X * 100; };
  const auto shown = [&w](QLineEdit* (TEfficProfileWidget::*aEdit)(int) const, int aRow) {
    return (w.*aEdit)(aRow)->text().toDouble();
  };

  // Point 4 dragged 2 % lower.
  const double x4 = p.P(4).X / 1000, e4 = efficOf(4);
  const QPoint from = at(x4, e4), to = at(x4, e4 - 2);
  QTest::mousePress(image, Qt::LeftButton, {}, from);
  QTest::mouseMove(image, to);
  // Its row shows it while it moves, and so does the read-out beside the mouse.
  EXPECT_NEAR(shown(&TEfficProfileWidget::YEdit, 4), efficOf(4), 0.01);
  ASSERT_NE(w.MouseLabel(), nullptr);
  EXPECT_TRUE(w.MouseLabel()->isVisible());
  EXPECT_TRUE(w.MouseLabel()->text().startsWith(
      UiText("Effic_Short", toCapital) + QStringLiteral("=") + QString::number(efficOf(4), 'f', 2).rightJustified(5)))
      << w.MouseLabel()->text().toStdString();
  QTest::mouseRelease(image, Qt::LeftButton, {}, to);
  EXPECT_FALSE(w.MouseLabel()->isVisible());
  const double perPixel = std::abs(view->AxeY->ValSujP(to.y()) - view->AxeY->ValSujP(to.y() + 1));
  EXPECT_NEAR(efficOf(4), e4 - 2, 2 * perPixel);
  EXPECT_NEAR(shown(&TEfficProfileWidget::YEdit, 4), efficOf(4), 0.01);
  EXPECT_NEAR(inv->Converter->EfficMax, inv->Converter->GetMaxEfficiency(0), 1e-9);

  // A right press between points 5 and 6 inserts a point there, in its sorted place.
  const int n = p.NPtsEff;
  const double xNew = (p.P(5).X + p.P(6).X) / 2 / 1000;
  image->Redraw();
  QTest::mouseClick(image, Qt::RightButton, {}, at(xNew, 95));
  ASSERT_EQ(p.NPtsEff, n + 1);
  EXPECT_NEAR(p.P(6).X / 1000, xNew, 0.05);
  EXPECT_TRUE(w.XEdit(n + 1)->isVisible());
  EXPECT_NEAR(shown(&TEfficProfileWidget::XEdit, 6), p.P(6).X / 1000, 0.01);
  // A right press on it deletes it.
  image->Redraw();
  QTest::mouseClick(image, Qt::RightButton, {}, at(p.P(6).X / 1000, efficOf(6)));
  EXPECT_EQ(p.NPtsEff, n);
  EXPECT_FALSE(w.XEdit(n + 1)->isVisible());

  auto* upper = eff.findChild<QWidget*>(QStringLiteral("ScaleYUpUpDown"));
  ASSERT_NE(upper, nullptr);
  EXPECT_TRUE(upper->isVisible());
  Press(w.ModeRadio(caPOutf_PIn));
  EXPECT_FALSE(upper->isVisible());
  dlg.reject();
}

TEST_F(GridInverterFormTest, ThreeInputVoltagesShowOneProfileAtATime) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  auto& eff = ShowPage<TGridInverterEfficiencyPage>(dlg);
  EXPECT_FALSE(eff.Radio("MediumVoltageRadioB")->isVisible());
  EXPECT_TRUE(eff.findChild<QWidget*>(QStringLiteral("InfoPanel3VIN"))->isVisible());
  QGroupBox* volts = eff.findChild<QGroupBox*>(QStringLiteral("Eff3VoltagesGroupB"));
  EXPECT_FALSE(volts->isEnabled());  // a single curve: nothing to choose
  ShowPage<TGridInverterMainPage>(dlg);
  Press(Main(dlg).Box("EfficVoltageCheckB"));
  ASSERT_TRUE(inv->UsesEffic3Voltages());
  ShowPage<TGridInverterEfficiencyPage>(dlg);
  ASSERT_TRUE(eff.Radio("MediumVoltageRadioB")->isVisible());
  EXPECT_TRUE(volts->isEnabled());
  TConverter& c = *inv->Converter;
  EXPECT_EQ(c.ProfilPIO, c.ProfileOf(1));  // the low voltage first
  // The button of the voltage shown changes nothing; another writes its own voltage once.
  TTransferController& t = dlg.TransferController();
  Press(eff.Radio("LowVoltageRadioB"));
  EXPECT_FALSE(t.HasVariableChanged(kInvEffHighRadioId + 2));
  EXPECT_EQ(c.NoVEff, 1);
  Press(eff.Radio("MediumVoltageRadioB"));
  EXPECT_TRUE(t.HasVariableChanged(kInvEffHighRadioId + 1));
  EXPECT_FALSE(t.HasVariableChanged(kInvEffHighRadioId + 2));
  EXPECT_EQ(c.NoVEff, 2);
  EXPECT_EQ(c.ProfilPIO, c.ProfileOf(2));
  Type(eff.Edit("MediumVoltageEdit"), QStringLiteral("450"));
  EXPECT_EQ(c.VNomEff[2], 450);
  // The developer's test lists the powers about the high voltage, 50 V under and over it.
  Type(eff.Edit("HighVoltageEdit"), QStringLiteral("600"));
  const QString test = eff.TestText();
  EXPECT_TRUE(test.contains(QStringLiteral("Vin1 = 550, POutBrute (VIn1) = "))) << test.toStdString();
  EXPECT_TRUE(test.contains(QStringLiteral("Vin2 = 650, PInBrute (VIn2) = "))) << test.toStdString();
  EXPECT_FALSE(eff.findChild<QPushButton*>(QStringLiteral("TestBtn"))->isVisible());  // developer mode only
  dlg.reject();
  EXPECT_FALSE(inv->UsesEffic3Voltages());
}

TEST_F(GridInverterFormTest, APastedInverterShowsOnEveryPage) {
  // The line of an inverter of 6.25 kW, power factor allowed, tan phi max 0.75 (cos 0.8), remarks naming a
  // bipolar input.
  std::unique_ptr<TGridInverter> source = DemoInverter();
  source->Converter->PNomConv = 6.25;
  source->Converter->PMaxOUT = 6.25;
  source->SetBit(kInvBitPowerFactor, true);
  source->TanPhiMax = 0.75;
  source->Commercial->Remarks = {"Input: bipolar"};
  ASSERT_EQ(Clipboard().SetText(source->SetToString() + "\r\n"), TClipboardAccess::Done);
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  auto& out = ShowPage<TGridInverterOutParamsPage>(dlg);
  ShowPage<TGridInverterMainPage>(dlg);
  ASSERT_TRUE(dlg.PasteButton()->isVisible());
  QTest::mouseClick(dlg.PasteButton(), Qt::LeftButton);
  ASSERT_EQ(inv->Converter->PNomConv, 6.25);
  ShowPage<TGridInverterOutParamsPage>(dlg);
  EXPECT_EQ(out.Edit("CosPhiLagEdit")->text(), QStringLiteral("0.800"));
  auto& sizes = ShowPage<TGridInverterSizesPage>(dlg);
  // The line keeps a remark's text after its label: the editor shows the inverter's remarks as read.
  ASSERT_FALSE(inv->Commercial->Remarks.empty());
  EXPECT_TRUE(sizes.Remarks()->toPlainText().contains(QStringLiteral("bipolar")));
  EXPECT_EQ(sizes.Remarks()->toPlainText(), QString::fromStdString(inv->Commercial->Remarks[0]));
  // The pasted profile stands for the pasted 6.25 kW: no renormalisation question.
  Messages.Clear();
  ShowPage<TGridInverterEfficiencyPage>(dlg);
  EXPECT_TRUE(Boxes().filter(UiText("DoYouWantRenormalize")).isEmpty());
  dlg.reject();
}

TEST_F(GridInverterFormTest, TurkishHasNoWordForTheAtBeforeATemperatureNorTheForBeforeAQuantity) {
  const char* const atLabels[] = {"MaxACPowerTLabel", "PowerLimit1TLabel", "PowerLimitAbsTLabel"};
  for (const tLanguage language : {lgEnglish, lgTurkish}) {
    SetLanguageTemporarily(language);
    std::unique_ptr<TGridInverter> inv = DemoInverter();
    TGridInverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
    const bool turkish = language == lgTurkish;
    auto& out = ShowPage<TGridInverterOutParamsPage>(dlg);
    for (const char* n : atLabels) {
      EXPECT_EQ(out.Label(n)->isVisible(), !turkish) << n;
      EXPECT_EQ(out.Label(n)->text(), UiText("AtValue")) << n;
    }
    auto& comm = ShowPage<TGridInverterCommercialPage>(dlg);
    for (const char* n : {"ForUnitLabel", "For1Label", "For2Label", "For3Label"})
      EXPECT_EQ(comm.findChild<QLabel*>(QLatin1String(n))->text(), turkish ? QString() : UiText("For")) << n;
    // Each price row says what it is for: one piece, or the quantity's pieces, under the price column's title.
    EXPECT_EQ(comm.findChild<QLabel*>(QStringLiteral("PieceLabel"))->text(), UiText("Piece"));
    for (const char* n : {"Pieces1Label", "Pieces2Label", "Pieces3Label"})
      EXPECT_EQ(comm.findChild<QLabel*>(QLatin1String(n))->text(), UiText("Pieces")) << n;
    EXPECT_EQ(comm.findChild<QLabel*>(QStringLiteral("UnitPriceLabel"))->text(), UiText("UnitPrice", toCapital));
    // The page tabs and the check box keep their texts from the table: a missing key shows as itself.
    EXPECT_EQ(out.Box("AllowsOverpowerCheckB")->text(), UiText("AllowsOverPower", toCapital));
    dlg.reject();
    RevertLanguage();
  }
}

// The side groups are titled by their texts as the table gives them; the table check of the database keeps its
// one caption in every language.
// The dialog's print offers the inverter's diagram with its three kinds, the efficiency against the input power
// ticked: the sheet printed as it comes draws that diagram.
TEST_F(GridInverterFormTest, ThePrintOffersTheDiagramWithTheEfficiencyAgainstTheInputPowerTicked) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  const std::unique_ptr<IPrintable> sheet = MakeObjectPrint(*inv);
  ASSERT_NE(sheet, nullptr);
  TPrint doc(inv->NomF, {});
  doc.SetPrintObject(sheet.get());
  AddGridInverterDiagramOptions(doc, *sheet);
  const TPrintOptions on = doc.Options().GetEnabledObjOpts(sheet.get());
  EXPECT_TRUE(on.Has(TPrintOption::proInvDiagram));
  EXPECT_TRUE(on.Has(TPrintOption::proInvPINEfficiency));
  EXPECT_FALSE(on.Has(TPrintOption::proInvInOutDiagram));
  EXPECT_FALSE(on.Has(TPrintOption::proInvPOUTEfficiency));
  std::vector<TPrintOption> below;
  for (const TPrtObjOpt& e : doc.Options().Entries())
    if (e.ParentOption == TPrintOption::proInvDiagram) below.push_back(e.PrintOption);
  EXPECT_EQ(below, (std::vector<TPrintOption>{TPrintOption::proInvInOutDiagram, TPrintOption::proInvPINEfficiency,
                                              TPrintOption::proInvPOUTEfficiency}));
  EXPECT_FALSE(PrintOptionText(TPrintOption::proInvDiagram).empty());
  (void)GridInverterReportContent(*inv, on);
  EXPECT_EQ(inv->Converter->ModeAff, caEfficf_PIn);
}

TEST_F(GridInverterFormTest, SideGroupTitlesAndTheTableCheckCaptionInEveryLanguage) {
  for (const tLanguage language : {lgEnglish, lgFrench}) {
    SetLanguageTemporarily(language);
    std::unique_ptr<TGridInverter> inv = DemoInverter();
    TGridInverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
    struct TCase {
      const char* Group;
      QString Title;
    };
    const TCase cases[] = {
        {"InputSideGroup", UiText("InputSide") + QStringLiteral(" (") + UiText("DCPVField") + QStringLiteral(")")},
        {"OutputSideGroupB", UiText("OutputSide") + QStringLiteral(" (") + UiText("ACgrid") + QStringLiteral(")")},
        {"SEInputSideGroupB", UiText("InputSide", toCapital) + QStringLiteral(" (") + UiText("OperationFixedDCInput") +
                                  QStringLiteral(")")},
    };
    for (const TCase& c : cases) {
      auto* g = dlg.findChild<QGroupBox*>(QLatin1String(c.Group));
      ASSERT_NE(g, nullptr) << c.Group;
      EXPECT_EQ(g->title(), c.Title) << c.Group;
    }
    if (language == lgEnglish) {
      EXPECT_EQ(dlg.findChild<QGroupBox*>(QStringLiteral("InputSideGroup"))->title(),
                QStringLiteral("input side (DC PV field)"));
      // The bar's Paste speaks of a table line of any component, not of a module's.
      auto* paste = dlg.findChild<QPushButton*>(QStringLiteral("PasteBtn"));
      ASSERT_NE(paste, nullptr);
      EXPECT_EQ(paste->text(), QStringLiteral("Paste from Table"));
      EXPECT_EQ(paste->toolTip(), QStringLiteral("Paste from Clipboard for importing from Table (file or EXCEL)"));
    }
    auto* check = dlg.findChild<QPushButton*>(QStringLiteral("CheckLinesExcelBtn"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QStringLiteral("Check From EXCEL"));
    // The nominal power's kind, a space and its unit; the developer's test button in every language alike.
    auto* apparent = dlg.findChild<QAbstractButton*>(QStringLiteral("PnomApparentRadioB"));
    ASSERT_NE(apparent, nullptr);
    EXPECT_EQ(apparent->text(), UiText("ApparentPower", toCapital) + QStringLiteral(" ") + ComponentUnit(uikVA));
    auto* test = dlg.findChild<QAbstractButton*>(QStringLiteral("TestBtn"));
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->text(), QStringLiteral("Test"));
    dlg.reject();
    RevertLanguage();
  }
}

TEST_F(GridInverterFormTest, VisitingEveryPageOfAnUnchangedInverterSavesNothing) {
  // The demo inverters: one with an automatic profile, one with a profile of its own.
  for (const char* file : {"Generic_Grid_5kW.OND", "SamplePower_SP60_10.OND"}) {
    auto inv = std::make_unique<TGridInverter>();
    ASSERT_EQ(inv->ReadObjet((fDemo / "Inverters" / file).string()), 0) << file;
    TGridInverterForm dlg(nullptr);
    int saves = 0;
    dlg.RunSave = [&saves](TGridInverterForm&, bool, bool) { return ++saves, mrNoToAll; };
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
    for (int i = 0; i < dlg.PageControl()->count(); ++i) dlg.PageControl()->setCurrentIndex(i);
    Messages.Clear();
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrOk) << file;
    EXPECT_EQ(saves, 0) << file;
    EXPECT_TRUE(Boxes().isEmpty()) << file << " " << Boxes().join(QLatin1Char('|')).toStdString();
  }
}

}  // namespace
}  // namespace tarvik::ui
