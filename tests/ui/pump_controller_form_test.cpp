// The pump controller dialog as a user works it, on a copy of the demo tree: Cancel, Escape and the close box after
// edits on several pages give back the controller, its prices and its file; the category decides the pages and
// where the irradiance threshold is typed; the multiple-converter box rescales the converter by the variant's
// 2 x 3 pumps and back; the table exchange restores every field, and a line too long is refused, not cut.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QAbstractButton>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <tuple>

#include "ui/framework/plot_form.h"
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include "components/converters/converter.h"
#include "components/pumping/pump.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "plot/content/curve_set_plot.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "ui/components/common/component_plot_pane.h"
#include "base/objects/commercial.h"
#include "components/pumping/pump_controller.h"
#include "project/economics/price_list.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "ui/components/common/component_exchange.h"
#include "ui/components/common/effic_profile_widget.h"
#include "ui/components/common/model_image.h"
#include "ui/components/pvmodule/voltage_optimise_form.h"
#include "ui/components/pumpcontroller/pump_controller_form.h"
#include "ui/framework/ui_text.h"
#include "util/files/clipboard_str.h"
#include "util/files/dos_str.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "component_form_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;
using tarvik_testing::RetypeEdit;
using tarvik_testing::Type;

class PumpControllerFormTest : public tarvik_testing::ComponentFormFixture {
 protected:

  fs::path DemoFile() const { return fDemo / "RegulPmp" / "Tarvik_DemoMPPT1200W.RLP"; }
  std::unique_ptr<TPmpController> DemoController() {
    auto c = std::make_unique<TPmpController>();
    EXPECT_EQ(c->ReadObjet(DemoFile().string()), 0);
    return c;
  }
  // The demo pumping variant with aNSeries x aNParall pumps.
  std::unique_ptr<TVCalcul> PumpingVariant(int aNSeries, int aNParall, bool aWithMeteo = false) {
    auto prj = std::make_shared<TProjet>(false);
    prj->LoadMeteoOnRead = false;
    const fs::path dir = fDemo / "Projects";
    {
      TDOSStr in((dir / "Greensboro_Pumping.PRJ").string(), dosRead);
      EXPECT_TRUE(prj->Read(in).HasNoFatalError());
    }
    prj->CheminS = dir.string() + "/";
    prj->NomF = "Greensboro_Pumping.PRJ";
    if (aWithMeteo) {
      auto meteo = std::make_unique<TMeteo>();
      EXPECT_EQ(meteo->ReadObjet((fDemo / "Meteo" / "Greensboro_USA_TMY3.MET").string()), 0);
      prj->SetMeteoPrj(std::move(meteo));
    }
    std::unique_ptr<TVCalcul> v;
    EXPECT_TRUE(TVCalcul::LoadVariant("VC0", prj, v).HasNoFatalError());
    if (v && v->Systeme) {
      v->Systeme->NPumpsESerie = static_cast<int16_t>(aNSeries);
      v->Systeme->NPumpsEParall = static_cast<int16_t>(aNParall);
    }
    return v;
  }
  // Opened as the fixture opens a component, its saves answered by SaveAnswer and kept in Saves.
  void Open(TPumpControllerForm& bDlg, TPmpController& aController, TObjPV* aVariant = nullptr) {
    bDlg.RunSave = [this](TPumpControllerForm&, bool aChanged, bool) {
      Saves << aChanged;
      return SaveAnswer;
    };
    ComponentFormFixture::Open(bDlg, aController, aVariant);
  }
  static void Tick(QAbstractButton* aBox) {
    ASSERT_NE(aBox, nullptr);
    QTest::mouseClick(aBox, Qt::LeftButton, {}, QPoint(8, aBox->height() / 2));
  }
  static void Choose(QComboBox* aCombo, int aIndex) {
    ASSERT_GE(aIndex, 0);
    aCombo->setFocus();
    for (int k = 0; k < 40 && aCombo->currentIndex() < aIndex; ++k) QTest::keyClick(aCombo, Qt::Key_Down);
    for (int k = 0; k < 40 && aCombo->currentIndex() > aIndex; ++k) QTest::keyClick(aCombo, Qt::Key_Up);
    ASSERT_EQ(aCombo->currentIndex(), aIndex);
    QTest::keyClick(aCombo, Qt::Key_Tab);
  }
  // The combo's index of category aCategory.
  static int IndexOf(QComboBox* aCombo, tTypeRegulPmp aCategory) {
    return aCombo->findData(static_cast<int>(aCategory));
  }

  QList<bool> Saves;
  int SaveAnswer = mrNoToAll;
};

TEST_F(PumpControllerFormTest, CancelEscapeAndTheCloseBoxGiveBackTheControllerItsPricesAndItsFile) {
  const std::string fileAtStart = FileText(DemoFile());
  for (int how = 0; how < 3; ++how) {
    std::unique_ptr<TPmpController> ctl = DemoController();
    TPmpController atOpening;
    atOpening.CopyInst(*ctl);
    auto sellers = [&ctl] {
      std::string all;
      for (const TSellerEntry& e : TPricingSingleton::GetInstance().SellerEntries(ctl->NomF))
        all += e.SellerNameF + "|" + e.Text + "\n";
      return all;
    };
    const std::string prices = sellers();
    TPumpControllerForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
    // General: a protection and its value; the input converter's power and threshold; the battery-buffered
    // category's threshold; the commercial comment.
    Tick(Find<QCheckBox>(dlg, "MainSwichCheckB"));
    dlg.SetActivePage("MPPTTab");
    Type(Find<QLineEdit>(dlg, "PNomEdit"), QStringLiteral("2500"));
    Type(Find<QLineEdit>(dlg, "PSeuilEdit"), QStringLiteral("33"));
    // The efficiency profile: a row typed.
    dlg.SetActivePage("EfficiencyTab");
    Type(dlg.EfficiencyWidget()->YEdit(3), QStringLiteral("50"));
    dlg.SetActivePage("CommercialTab");
    Type(Find<QLineEdit>(dlg, "ManufEdit"), QStringLiteral("changed"));
    dlg.SetActivePage("GeneralTab");
    QComboBox* type = Find<QComboBox>(dlg, "TypeRegulCBox");
    Choose(type, IndexOf(type, rpBatteryBuff));
    ASSERT_EQ(ctl->TypeRegulPmp, rpBatteryBuff) << how;
    Type(Find<QLineEdit>(dlg, "BatteryGEffEdit"), QStringLiteral("420"));
    ASSERT_EQ(ctl->GEffThresh, 420) << how;
    ASSERT_NE(ctl->IsEqual(atOpening), 0u) << how;
    const TConverter* converter = ctl->Converter.get();
    if (how == 0) QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
    if (how == 1) QTest::keyClick(&dlg, Qt::Key_Escape);
    if (how == 2) dlg.close();
    EXPECT_EQ(dlg.result(), mrCancel) << how;
    EXPECT_EQ(ctl->IsEqual(atOpening), 0u) << how;
    EXPECT_EQ(ctl->SetToString(), atOpening.SetToString()) << how;
    // The pages' converter is still the controller's: nothing of the dialog is left on a freed one.
    EXPECT_EQ(ctl->Converter.get(), converter) << how;
    EXPECT_EQ(ctl->Converter->Parent, ctl.get()) << how;
    EXPECT_EQ(sellers(), prices) << how;
    EXPECT_TRUE(Saves.isEmpty()) << how;
  }
  EXPECT_EQ(FileText(DemoFile()), fileAtStart);
}

TEST_F(PumpControllerFormTest, OkWithAChangeGoesThroughTheSaveDialog) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  // Nothing changed: OK closes with 1 and no save dialog.
  const std::string beforeOk = ctl->SetToString();
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), mrOk) << Boxes().join('\n').toStdString();
  EXPECT_EQ(ctl->SetToString(), beforeOk);
  EXPECT_TRUE(Saves.isEmpty());
  TPumpControllerForm again(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(again, *ctl));
  Tick(Find<QCheckBox>(again, "TankLevelCheckB"));
  EXPECT_TRUE(ctl->HasTankFullSwitch());
  QTest::mouseClick(again.OkButton(), Qt::LeftButton);
  ASSERT_EQ(Saves.size(), 1);
  EXPECT_TRUE(Saves[0]);
  EXPECT_EQ(again.result(), mrNoToAll);
  EXPECT_TRUE(ctl->HasTankFullSwitch());
}

// The efficiency plot's read-out beside a dragged point names the powers and the efficiency in the user's words.
TEST_F(PumpControllerFormTest, TheEfficiencyPlotsReadOutIsTranslated) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  dlg.SetActivePage("EfficiencyTab");
  ASSERT_NE(dlg.EfficiencyWidget(), nullptr);
  QRadioButton* mode = dlg.EfficiencyWidget()->ModeRadio(caEfficf_PIn);
  QTest::mouseClick(mode, Qt::LeftButton, {}, QPoint(8, mode->height() / 2));
  ASSERT_EQ(ctl->Converter->ModeAff, caEfficf_PIn);
  const TConvertPlot& plot = dlg.EfficiencyWidget()->Editor().Plot();
  EXPECT_EQ(plot.TitXL, "Input power");
  EXPECT_EQ(plot.TitYL, "efficiency");
  dlg.reject();
}

// The cascade's strategy is one choice over two bits, and the simulation asks for irradiance levels first: a choice
// sets its own bit and clears the other, whatever bits the file came with.
TEST_F(PumpControllerFormTest, TheCascadeStrategyChosenSetsItsBitAndClearsTheOther) {
  const struct {
    bool IrradAtOpen, PowerAtOpen;
    const char* Chosen;
    bool Power;  // the strategy chosen is pump power levels
  } cases[] = {{true, false, "CascadePowerRadioB", true},
               {true, true, "CascadeIrradRadioB", false},
               {false, true, "CascadeIrradRadioB", false}};
  for (const auto& k : cases) {
    const std::string how = std::string(k.Chosen) + (k.IrradAtOpen ? " from 25" : " from") + (k.PowerAtOpen ? "+26" : "");
    std::unique_ptr<TPmpController> ctl = DemoController();
    ctl->TypeRegulPmp = rpCascade;
    ctl->SetBit(kPmpRegBitIrradCascade, k.IrradAtOpen);
    ctl->SetBit(kPmpRegBitPowerCascade, k.PowerAtOpen);
    TPumpControllerForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
    auto* power = Find<QRadioButton>(dlg, "CascadePowerRadioB");
    auto* irrad = Find<QRadioButton>(dlg, "CascadeIrradRadioB");
    ASSERT_TRUE(power->isVisible()) << how;
    // The power button shows the power bit; the irradiance one is on otherwise.
    EXPECT_EQ(power->isChecked(), k.PowerAtOpen) << how;
    EXPECT_EQ(irrad->isChecked(), !k.PowerAtOpen) << how;
    if (k.Power) {
      QTest::mouseClick(power, Qt::LeftButton, {}, QPoint(8, power->height() / 2));
    } else {
      QTest::mouseClick(irrad, Qt::LeftButton, {}, QPoint(8, irrad->height() / 2));
    }
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(ctl->UsesPowerCascade(), k.Power) << how;
    EXPECT_EQ(ctl->UsesIrradCascade(), !k.Power) << how;
  }
}

// A cascade opened with both strategy bits is shown by pump power levels, and that is what it then holds: OK keeps it
// (a change, offered to be saved), so the simulation cascades as the dialog showed; Cancel gives both bits back.
// Another category leaves the bits as they came.
TEST_F(PumpControllerFormTest, ACascadeOpenedWithBothStrategyBitsHoldsThePowerLevelsItShows) {
  for (const tTypeRegulPmp kind : {rpCascade, rpDC_Cascade, rpDirectCpl})
    for (const bool ok : {true, false}) {
      const std::string how = std::to_string(int(kind)) + (ok ? " OK" : " Cancel");
      std::unique_ptr<TPmpController> ctl = DemoController();
      ctl->TypeRegulPmp = kind;
      ctl->SetBit(kPmpRegBitIrradCascade, true);
      ctl->SetBit(kPmpRegBitPowerCascade, true);
      Saves.clear();
      TPumpControllerForm dlg(nullptr);
      ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
      const bool cascade = kind != rpDirectCpl;
      if (cascade) {
        EXPECT_TRUE(Find<QRadioButton>(dlg, "CascadePowerRadioB")->isChecked()) << how;
        EXPECT_FALSE(Find<QRadioButton>(dlg, "CascadeIrradRadioB")->isChecked()) << how;
      }
      QTest::mouseClick(ok ? dlg.OkButton() : dlg.CancelButton(), Qt::LeftButton);
      EXPECT_TRUE(ctl->UsesPowerCascade()) << how;
      EXPECT_EQ(ctl->UsesIrradCascade(), !(ok && cascade)) << how;
      EXPECT_EQ(Saves.size(), ok && cascade ? 1 : 0) << how;
    }
}

// The commercial remarks are shown on their page; a line typed there is a change of the device, saved with it.
TEST_F(PumpControllerFormTest, TheRemarksAreShownAndALineTypedIsSavedWithTheDevice) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  ASSERT_TRUE(ctl->Commercial);
  ctl->Commercial->Remarks = {"Sealed case", "Fan cooled"};
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  dlg.SetActivePage("CommercialTab");
  // The page names the device it prices.
  ASSERT_FALSE(ctl->Commercial->Manuf_Model().empty());
  EXPECT_EQ(Find<QLabel>(dlg, "CommentCommercialLabel")->text().toStdString(), ctl->Commercial->Manuf_Model());
  QTextEdit* remarks = dlg.RemarksEdit();
  ASSERT_NE(remarks, nullptr);
  ASSERT_TRUE(remarks->isVisible());
  EXPECT_EQ(Find<QGroupBox>(dlg, "TechnFeaturesGroupB")->title(), QStringLiteral("technical features"));
  EXPECT_EQ(remarks->toPlainText(), QStringLiteral("Sealed case\nFan cooled"));
  remarks->setFocus();
  remarks->moveCursor(QTextCursor::End);
  QTest::keyClick(remarks, Qt::Key_Return);
  QTest::keyClicks(remarks, QStringLiteral("IP65"));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  ASSERT_EQ(Saves.size(), 1) << Boxes().join('\n').toStdString();
  EXPECT_TRUE(Saves[0]);
  EXPECT_EQ(ctl->Commercial->Remarks, (std::vector<std::string>{"Sealed case", "Fan cooled", "IP65"}));
}

TEST_F(PumpControllerFormTest, TheCategoryDecidesThePagesAndWhereTheThresholdIsTyped) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  QComboBox* type = Find<QComboBox>(dlg, "TypeRegulCBox");
  struct Case {
    tTypeRegulPmp Category;
    bool Input, Battery;
    const char* Threshold;  // the edit the irradiance threshold is typed in, or none
  };
  const Case cases[] = {{rpDirectCpl, false, false, nullptr},      {rpReconfig, false, false, "ReconfigEdit"},
                        {rpMPPT_DCConv, true, false, nullptr},     {rpBatteryBuff, false, true, "BatteryGEffEdit"},
                        {rpMPPT_Batt, true, false, "BatteryGEffEdit"}, {rpDC_Batt_ACInv, true, false, nullptr},
                        {rpMPPT_Batt_ACInv, true, true, nullptr}};
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Choose(type, IndexOf(type, c.Category)));
    const int k = static_cast<int>(c.Category);
    ASSERT_EQ(ctl->TypeRegulPmp, c.Category) << k;
    EXPECT_EQ(dlg.PageShown("MPPTTab"), c.Input) << k;
    EXPECT_EQ(dlg.PageShown("BatteryRegTab"), c.Battery) << k;
    EXPECT_FALSE(dlg.PageShown("BackUpTab")) << k;  // no category commands a back-up generator
    if (c.Threshold != nullptr) {
      Type(Find<QLineEdit>(dlg, c.Threshold), QStringLiteral("%1").arg(400 + k));
      EXPECT_EQ(ctl->GEffThresh, 400 + k) << k;
    }
  }
  // The back-up page is there with its texts, for the day a category commands a generator.
  QTabWidget* pages = Find<QTabWidget>(dlg, "PageControl");
  EXPECT_EQ(pages->tabText(pages->indexOf(dlg.findChild<QWidget*>(QStringLiteral("BackUpTab")))), UiText("BackUpGenerator"));
  EXPECT_EQ(Find<QLabel>(dlg, "CommentBackUpLabel")->text(), QString::fromStdString(ctl->Commercial->Manuf_Model()));
  EXPECT_EQ(Find<QLabel>(dlg, "VBkUpDeclLabel")->text(),
            UiText("TriggeringOFF") + QLatin1Char(' ') + UiText("StopCh_Short", toBrackets));
  // The DC-DC category's page: the fixed input voltage, with one decimal.
  Choose(type, IndexOf(type, rpDC_Batt_ACInv));
  EXPECT_EQ(ctl->Converter->ModeOper, cvDCDC);
  // The keys pass over the header lines: up from the first AC category is the last DC one.
  ASSERT_NO_FATAL_FAILURE(Choose(type, IndexOf(type, rpMPPT_ACInv)));
  type->setFocus();
  QTest::keyClick(type, Qt::Key_Up);
  QTest::keyClick(type, Qt::Key_Tab);
  EXPECT_EQ(ctl->TypeRegulPmp, rpMPPT_Batt);
  dlg.reject();
}

// The efficiency page follows the nominal power as it is typed, not only when the category changes.
TEST_F(PumpControllerFormTest, TheEfficiencyPageFollowsTheNominalPowerTyped) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  ctl->TypeRegulPmp = rpMPPT_DCConv;
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  dlg.SetActivePage("MPPTTab");
  ASSERT_TRUE(dlg.PageShown("EfficiencyTab"));
  Type(Find<QLineEdit>(dlg, "PNomEdit"), QStringLiteral("0"));
  ASSERT_EQ(ctl->Converter->PNomConv, 0);
  EXPECT_FALSE(dlg.PageShown("EfficiencyTab"));
  Type(Find<QLineEdit>(dlg, "PNomEdit"), QStringLiteral("1.5"));
  EXPECT_TRUE(dlg.PageShown("EfficiencyTab"));
  dlg.reject();
}

// A voltage typed for a converter the variant's pump holds is refused with the reason, and the edit left.
TEST_F(PumpControllerFormTest, AnInputVoltageTypedForThePumpsOwnConverterIsTold) {
  std::unique_ptr<TVCalcul> variant = PumpingVariant(1, 1);
  ASSERT_TRUE(variant);
  variant->Systeme->Pump = std::make_unique<TPump>();
  static_cast<TPump*>(variant->Systeme->Pump.get())->IntegrPCU = cvMPPT;
  std::unique_ptr<TPmpController> ctl = DemoController();
  ctl->TypeRegulPmp = rpMPPT_DCConv;
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl, variant.get()));
  dlg.SetActivePage("MPPTTab");
  ASSERT_TRUE(Boxes().isEmpty());
  auto* edit = Find<QLineEdit>(dlg, "VMPPMinEdit");
  Type(edit, QStringLiteral("210"));
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_TRUE(Boxes().front().contains(UiText("ConvIncludedInPump"))) << Boxes().front().toStdString();
  EXPECT_EQ(dlg.focusWidget(), nullptr);
  EXPECT_EQ(ctl->Converter->VMppMin, 210);  // the typed value stays as read back
  dlg.reject();
}

// Per cell every threshold and the temperature coefficient show two decimals; for the whole battery one.
TEST_F(PumpControllerFormTest, TheBatteryThresholdsShowPerCellWithTwoDecimals) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  ctl->TypeRegulPmp = rpBatteryBuff;
  ctl->RegCoeffTemp = -5.126;
  ctl->VChDeclRef = 2.376;
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  dlg.SetActivePage("BatteryRegTab");
  Tick(Find<QRadioButton>(dlg, "BattModeAff1RadioB"));
  ASSERT_EQ(dlg.BattModeAff, 1);
  EXPECT_EQ(Find<QLineEdit>(dlg, "BattTempCoeffEdit")->text(), QStringLiteral("-5.13"));
  EXPECT_EQ(Find<QLineEdit>(dlg, "ChargeTriggOffEdit")->text(), QStringLiteral("2.38"));
  dlg.reject();
}

// The reconfiguration's and the battery buffer's groups say what their threshold switches; the protections the
// simulation does not model say so.
TEST_F(PumpControllerFormTest, TheThresholdGroupsExplainWhatTheySwitch) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  QComboBox* type = Find<QComboBox>(dlg, "TypeRegulCBox");
  const struct {
    tTypeRegulPmp Category;
    const char* Label;
    const char* Begins;
  } cases[] = {{rpReconfig, "ReconfigInfo1Label", "Below the commutation threshold"},
               {rpReconfig, "ReconfigInfo2Label", "half its modules in series"},
               {rpBatteryBuff, "BattBuffInfo1Label", "The battery buffers the array"},
               {rpBatteryBuff, "BattBuffInfo3Label", "The discharge thresholds"}};
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Choose(type, IndexOf(type, c.Category)));
    auto* label = Find<QLabel>(dlg, c.Label);
    EXPECT_TRUE(label->isVisible()) << c.Label;
    EXPECT_TRUE(label->text().startsWith(QLatin1String(c.Begins))) << c.Label << ": " << label->text().toStdString();
  }
  for (const char* n : {"MainSwichInfoLabel", "MaxTempInfoLabel"})
    EXPECT_EQ(Find<QLabel>(dlg, n)->text(), QStringLiteral("(not used in the simulation)")) << n;
  // The commutation threshold's optimisation is offered and says it is not there yet; nothing changes.
  ASSERT_NO_FATAL_FAILURE(Choose(type, IndexOf(type, rpReconfig)));
  auto* optim = Find<QPushButton>(dlg, "ReconfigOptimBtn");
  ASSERT_TRUE(optim->isVisible());
  EXPECT_EQ(optim->text(), UiText("Optimization", toCapital));
  const std::string before = ctl->SetToString();
  Messages.Clear();
  QTest::mouseClick(optim, Qt::LeftButton);
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.Messages()[0].Text, QStringLiteral("Sorry: not yet implemented !"));
  EXPECT_EQ(Messages.Messages()[0].Caption, UiText("Info"));
  EXPECT_EQ(Messages.Messages()[0].Type, mtInformation);
  EXPECT_EQ(ctl->SetToString(), before);
  dlg.reject();
}

// The captions the dialog composes: its title, the category, the universal device's box, the output side's group
// and the cascade's two inner groups.
TEST_F(PumpControllerFormTest, TheComposedCaptionsSayWhatTheirControlsAre) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  EXPECT_TRUE(dlg.windowTitle().startsWith(UiText("ControllerForPumpingSyst", toCapital)))
      << dlg.windowTitle().toStdString();
  EXPECT_EQ(Find<QLabel>(dlg, "TypeRegulLabel")->text(), UiText("DeviceCategory", toCapital));
  EXPECT_EQ(Find<QAbstractButton>(dlg, "DefaultDeviceCheckB")->text(),
            QStringLiteral("Universal device (development mode)"));
  EXPECT_EQ(Find<QGroupBox>(dlg, "OutputSideGroupB")->title(), QStringLiteral("Output  (pump driving)"));
  auto* cascade = Find<QGroupBox>(dlg, "CascadingGroupB");
  auto* strategy = Find<QGroupBox>(dlg, "CascStrategyGroupB");
  auto* thresholds = Find<QGroupBox>(dlg, "CascThresholdsGroupB");
  EXPECT_EQ(strategy->title(), QStringLiteral("Command strategy"));
  EXPECT_EQ(thresholds->title(), UiText("ThresholdValues", toCapital));
  EXPECT_TRUE(cascade->isAncestorOf(strategy));
  EXPECT_TRUE(strategy->isAncestorOf(Find<QRadioButton>(dlg, "CascadeIrradRadioB")));
  EXPECT_TRUE(thresholds->isAncestorOf(Find<QLineEdit>(dlg, "CascPump1Edit")));
  dlg.reject();
}

// The pages open on "Description" beside the device's name; the temperature group's "Default" column caption shows
// only while its default boxes do (a compensation chosen).
TEST_F(PumpControllerFormTest, ThePagesAreHeadedByTheirDescriptionAndTheDefaultsColumnByItsCaption) {
  for (const tCorrTempMode mode : {ctNoCorrTemp, ctInternal}) {
    std::unique_ptr<TPmpController> ctl = DemoController();
    ctl->TypeRegulPmp = rpBatteryBuff;
    ctl->CorrTempMode = mode;
    TPumpControllerForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
    for (const char* n : {"DescrMPPTLabel", "DescrEfficLabel", "DescrBattLabel", "DescrCommerciallabel"})
      EXPECT_EQ(Find<QLabel>(dlg, n)->text(), QStringLiteral("Description")) << n;
    dlg.SetActivePage("BatteryRegTab");
    auto* defaults = Find<QLabel>(dlg, "TempDefautLabel");
    EXPECT_EQ(defaults->text(), QStringLiteral("Default"));
    EXPECT_EQ(defaults->isVisible(), mode != ctNoCorrTemp);
    EXPECT_EQ(Find<QWidget>(dlg, "BattRefTempCheckB")->isVisible(), mode != ctNoCorrTemp);
    dlg.reject();
  }
}

// The converter's maximum output power and its behaviours at the limits are kept on the Input page, texted but
// hidden: nothing of a pump controller sets them.
TEST_F(PumpControllerFormTest, TheConvertersLimitBehavioursStayHiddenWithTheirTexts) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  const struct {
    const char* Name;
    const char* Text;
  } cases[] = {{"PMaxLabel", "Maximum output power"}, {"PMaxULabel", "W"},
               {"CompPMaxGroup", "behaviour at nominal power"}, {"CompPMaxLimRadioB", "Power limitation"},
               {"CompPMaxCutRadioB", "Cut"}, {"CompVMaxGroup", "behaviour at Vmin/Vmax"},
               {"CompVMaxLimRadioB", "Limitation"}, {"CompVMaxCutRadioB", "Cut"}};
  for (const auto& c : cases) {
    QWidget* w = Find<QWidget>(dlg, c.Name);
    ASSERT_NE(w, nullptr) << c.Name;
    QString text;
    if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
    EXPECT_EQ(text, QLatin1String(c.Text)) << c.Name;
  }
  for (const char* n : {"PMaxLabel", "PMaxEdit", "PMaxULabel", "CompPMaxGroup", "CompVMaxGroup"})
    EXPECT_TRUE(Find<QWidget>(dlg, n)->isHidden()) << n;
  dlg.reject();
}

// A universal device takes its battery's voltage and thresholds from the system: its battery page says so and
// locks them; a device of its own leaves them to the user.
TEST_F(PumpControllerFormTest, AUniversalDevicesBatteryPageSaysItsValuesFollowTheSystem) {
  for (const bool universal : {true, false}) {
    std::unique_ptr<TPmpController> ctl = DemoController();
    ctl->TypeRegulPmp = rpBatteryBuff;
    ctl->SetBit(kPmpCtlBitUniversal, universal);
    TPumpControllerForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
    ASSERT_TRUE(dlg.PageShown("BatteryRegTab"));
    dlg.SetActivePage("BatteryRegTab");
    auto* info = Find<QLabel>(dlg, "BattDefaultInfoLabel");
    EXPECT_EQ(info->isVisible(), universal) << universal;
    EXPECT_EQ(info->text(), QStringLiteral("General-purpose controller : its nominal voltage and thresholds follow the "
                                           "battery of the system. "));
    for (const char* n : {"ChargeTriggOffEdit", "DischTriggOnCheckB", "BattNomVoltEdit", "BattTechnolComboB"})
      EXPECT_EQ(Find<QWidget>(dlg, n)->isEnabled(), !universal) << n << " " << universal;
    // The switch position is the device's own only.
    auto* switchPos = Find<QLabel>(dlg, "BattSwitchPosLabel");
    EXPECT_EQ(switchPos->isVisible(), !universal) << universal;
    EXPECT_EQ(switchPos->text(), QStringLiteral("Switch position"));
    // The switch's positions beside the two voltages only while the voltage is switchable; its box stays to tick.
    for (const bool switchable : {false, true}) {
      ctl->VNomSwich = switchable;
      dlg.StoreVariables();
      for (const char* n : {"BattNomVoltRadioB", "BattSecondVoltRadioB", "BattSecondVoltEdit"})
        EXPECT_EQ(Find<QWidget>(dlg, n)->isVisible(), switchable && !universal) << n << " " << universal;
      EXPECT_EQ(Find<QWidget>(dlg, "SecondVoltCheckB")->isVisible(), !universal) << universal;
    }
    auto* voltHelp = Find<QToolButton>(dlg, "BattVoltHelpBtn");
    EXPECT_EQ(voltHelp->isVisible(), !universal) << universal;
    if (!universal) {
      QString told;
      dlg.TellHelp = [&told](const QString& aText) { told = aText; };
      QTest::mouseClick(voltHelp, Qt::LeftButton);
      EXPECT_TRUE(told.contains(QStringLiteral("445.html"))) << told.toStdString();
      dlg.TellHelp = {};
    }
    dlg.reject();
  }
}

// A universal device's protections and pump count are the system's: on the General page they are shown but locked,
// the protection values and the count's arrows with them.
TEST_F(PumpControllerFormTest, AUniversalDevicesProtectionsAndPumpCountAreLocked) {
  for (const bool universal : {true, false})
    for (const tTypeRegulPmp kind : {rpCascade, rpDirectCpl}) {
      std::unique_ptr<TPmpController> ctl = DemoController();
      ctl->TypeRegulPmp = kind;
      ctl->SetBit(kPmpCtlBitUniversal, universal);
      ctl->SetBit(kPmpRegBitMaxPower, true);
      TPumpControllerForm dlg(nullptr);
      ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
      const std::vector<const char*> names =
          kind == rpCascade ? std::vector<const char*>{"NbCascPumpsEdit", "NbCascPumpsUpBtn", "NbCascPumpsDownBtn"}
                            : std::vector<const char*>{"DirCMaxPowerCheckB", "DirCMaxPowerEdit"};
      for (const char* n : names) {
        auto* w = Find<QWidget>(dlg, n);
        EXPECT_TRUE(w->isVisible()) << n;
        EXPECT_EQ(w->isEnabled(), !universal) << n << " " << universal;
      }
      if (kind == rpDirectCpl) {
        QLabel* unit = dlg.RowUnit(Find<QLineEdit>(dlg, "DirCMaxPowerEdit"));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->isEnabled(), !universal) << universal;
      }
      dlg.reject();
    }
}

// The power conditioning unit's "?" opens its topic.
TEST_F(PumpControllerFormTest, ThePowerConditioningUnitsHelpOpensItsTopic) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  auto* b = dlg.findChild<QToolButton*>(QStringLiteral("PCUDefinitionHelpBtn"));
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->isVisible());
  QString told;
  dlg.TellHelp = [&told](const QString& aText) { told = aText; };
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_TRUE(told.contains(QStringLiteral("592.html"))) << told.toStdString();
  dlg.TellHelp = {};
  dlg.reject();
}

// The input page's first voltage is named by the converter's mode: the fixed input voltage of a DC-DC converter,
// named so again by F9's texting (to English and back), which texts the rows by their keys.
TEST_F(PumpControllerFormTest, TheFixedInputVoltageKeepsItsCaptionThroughF9) {
  RuntimeEnv().Language = lgFrench;
  struct Restore {
    ~Restore() { RuntimeEnv().Language = lgEnglish; }
  } restore;
  std::unique_ptr<TPmpController> ctl = DemoController();
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  QComboBox* type = Find<QComboBox>(dlg, "TypeRegulCBox");
  ASSERT_NO_FATAL_FAILURE(Choose(type, IndexOf(type, rpDC_Batt_ACInv)));
  ASSERT_EQ(ctl->Converter->ModeOper, cvDCDC);
  dlg.SetActivePage("MPPTTab");
  QLabel* caption = dlg.RowCaption(Find<QLineEdit>(dlg, "VMPPMinEdit"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->objectName(), QStringLiteral("VMPPMinLabel"));
  EXPECT_EQ(caption->text(), UiText("DCInputVoltage", toCapital));
  const QString french = caption->text();
  QTest::keyClick(&dlg, Qt::Key_F9);
  ASSERT_EQ(CurrentLanguage(), lgEnglish);
  EXPECT_EQ(caption->text(), UiText("DCInputVoltage", toCapital));
  QTest::keyClick(&dlg, Qt::Key_F9);
  ASSERT_EQ(CurrentLanguage(), lgFrench);
  EXPECT_EQ(caption->text(), french);
  dlg.reject();
}

TEST_F(PumpControllerFormTest, TheEfficiencyPageRebuildsTheAutomaticProfileAndATypedRowEndsIt) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  TConverter& c = *ctl->Converter;
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  ASSERT_TRUE(dlg.PageShown("EfficiencyTab"));
  dlg.SetActivePage("EfficiencyTab");
  QCheckBox* build = Find<QCheckBox>(dlg, "BuildProfileCheckB");
  if (!build->isChecked()) Tick(build);
  ASSERT_TRUE(ctl->Bit(4));
  // Efficiencies outside 60 to 99.5 % take the nearest limit; the profile is rebuilt from them: its largest
  // output over input is the maximum typed.
  Type(Find<QLineEdit>(dlg, "MaxEfficEdit"), QStringLiteral("99.9"));
  EXPECT_EQ(c.EfficMax, 99.5);
  Type(Find<QLineEdit>(dlg, "EuroEfficEdit"), QStringLiteral("50"));
  EXPECT_EQ(c.EfficEuro, 60);
  Type(Find<QLineEdit>(dlg, "EuroEfficEdit"), QStringLiteral("95"));
  Type(Find<QLineEdit>(dlg, "MaxEfficEdit"), QStringLiteral("97"));
  EXPECT_NEAR(c.GetMaxEfficiency(0), 97, 0.05);
  // 1.2 kW: shown in W, the 1200 W nominal point among the rows.
  EXPECT_EQ(c.UnitAff, uiW);
  // A row typed: the profile is the user's now, the two efficiencies follow it.
  TEfficProfileWidget* w = dlg.EfficiencyWidget();
  ASSERT_NE(w, nullptr);
  const int last = c.ProfilPIO->NPtsEff;
  Type(w->YEdit(last), QStringLiteral("90"));
  EXPECT_FALSE(ctl->Bit(4));
  EXPECT_NEAR(c.GetMaxEfficiency(0), c.EfficMax, 1e-6);
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('\n').toStdString();
  dlg.reject();
}

// The page has no Validate step: a typed output above what the converter can give is checked at once and its fault
// told at every refresh until mended; Insert shows no Validate button; the columns are headed by the quantities.
// Shown as efficiencies, the points are only displayed otherwise by a mode, a unit or a box: the profile keeps its
// values whole, and a typed row changes its own point alone.
TEST_F(PumpControllerFormTest, OnlyTheRowTypedGoesBackIntoTheProfile) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  TConverter& c = *ctl->Converter;
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  dlg.SetActivePage("EfficiencyTab");
  QCheckBox* build = Find<QCheckBox>(dlg, "BuildProfileCheckB");
  if (build->isChecked()) Tick(build);
  TEfficProfileWidget* w = dlg.EfficiencyWidget();
  ASSERT_NE(w, nullptr);
  Tick(Find<QRadioButton>(dlg, "Efficf_PInRadioB"));
  ASSERT_EQ(c.ModeAff, caEfficf_PIn);
  // An output that no 2-decimal efficiency gives back exactly.
  c.ProfilPIO->P(3).Y = c.ProfilPIO->P(3).X * 0.912345678;
  dlg.StoreVariables();
  std::vector<std::pair<double, double>> before;
  for (int i = 1; i <= c.ProfilPIO->NPtsEff; ++i) before.emplace_back(c.ProfilPIO->P(i).X, c.ProfilPIO->P(i).Y);
  const auto same = [&](int aSkip) {
    ASSERT_EQ(c.ProfilPIO->NPtsEff, static_cast<int>(before.size()));
    for (int i = 1; i <= c.ProfilPIO->NPtsEff; ++i) {
      if (i == aSkip) continue;
      EXPECT_DOUBLE_EQ(c.ProfilPIO->P(i).X, before[static_cast<size_t>(i - 1)].first) << i;
      EXPECT_DOUBLE_EQ(c.ProfilPIO->P(i).Y, before[static_cast<size_t>(i - 1)].second) << i;
    }
  };
  Tick(Find<QRadioButton>(dlg, "Efficf_POutRadioB"));
  ASSERT_EQ(c.ModeAff, caEfficf_POut);
  same(0);
  Tick(Find<QRadioButton>(dlg, "Efficf_PInRadioB"));
  same(0);
  // Row 5 typed: its point takes the efficiency, the others, point 3 among them, stay as they were.
  Type(w->YEdit(5), QStringLiteral("93"));
  EXPECT_NEAR(c.ProfilPIO->P(5).Y / c.ProfilPIO->P(5).X, 0.93, 1e-6);
  same(5);
  dlg.reject();
}

// The rows show the powers in the converter's own decimals for the unit shown (a 1.2 kW device: 1 in W, 3 in kW);
// the outputs take the same while they are powers, 2 as efficiencies.
TEST_F(PumpControllerFormTest, TheRowsShowThePowersInTheConvertersDecimalsForTheUnit) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  TConverter& c = *ctl->Converter;
  ASSERT_NEAR(c.PNomConv, 1.2, 1e-9);
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  dlg.SetActivePage("EfficiencyTab");
  TEfficProfileWidget* w = dlg.EfficiencyWidget();
  ASSERT_NE(w, nullptr);
  const auto decimals = [](const QString& aText) {
    const int at = std::max(aText.lastIndexOf(QLatin1Char('.')), aText.lastIndexOf(QLatin1Char(',')));
    return at < 0 ? 0 : static_cast<int>(aText.size()) - at - 1;
  };
  struct TCase {
    const char* Unit;
    const char* Mode;
    int X, Y;
  };
  for (const TCase& k : {TCase{"Watts_RadioB", "POutf_PInRadioB", 1, 1}, TCase{"kW_RadioB", "POutf_PInRadioB", 3, 3},
                         TCase{"kW_RadioB", "Efficf_PInRadioB", 3, 2}, TCase{"Watts_RadioB", "Efficf_POutRadioB", 1, 2}}) {
    Tick(Find<QRadioButton>(dlg, k.Unit));
    Tick(Find<QRadioButton>(dlg, k.Mode));
    EXPECT_EQ(decimals(w->XEdit(2)->text()), k.X) << k.Unit << " " << k.Mode << " " << w->XEdit(2)->text().toStdString();
    EXPECT_EQ(decimals(w->YEdit(2)->text()), k.Y) << k.Unit << " " << k.Mode << " " << w->YEdit(2)->text().toStdString();
  }
  dlg.reject();
}

// A universal device's profile is the system's: its table, its automatic-profile box and its Insert and Delete
// are locked, the two buttons left in sight greyed; a device of its own has them to use.
TEST_F(PumpControllerFormTest, AUniversalDevicesProfileIsLockedWithItsButtonsGreyed) {
  for (const bool universal : {true, false}) {
    std::unique_ptr<TPmpController> ctl = DemoController();
    ctl->SetBit(kPmpCtlBitUniversal, universal);
    TPumpControllerForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
    ASSERT_TRUE(dlg.PageShown("EfficiencyTab"));
    dlg.SetActivePage("EfficiencyTab");
    TEfficProfileWidget* w = dlg.EfficiencyWidget();
    ASSERT_NE(w, nullptr);
    const int n = ctl->Converter->ProfilPIO->NPtsEff;
    ASSERT_GT(n, 3);
    ASSERT_LT(n, kEffProfRows);
    for (QPushButton* b : {w->InsertButton(), w->DeleteButton()}) {
      EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString() << " " << universal;
      EXPECT_EQ(b->isEnabled(), !universal) << b->objectName().toStdString() << " " << universal;
    }
    EXPECT_EQ(Find<QWidget>(dlg, "BuildProfileCheckB")->isEnabled(), !universal) << universal;
    EXPECT_EQ(Find<QWidget>(dlg, "ProfilImage"), w->Image());
    for (int i = 1; i <= kEffProfRows; ++i) {
      EXPECT_EQ(w->XEdit(i)->isEnabled(), !universal) << i << " " << universal;
      EXPECT_EQ(w->YEdit(i)->isEnabled(), !universal) << i << " " << universal;
    }
    dlg.reject();
  }
}

TEST_F(PumpControllerFormTest, AFaultyTypedProfileIsToldAtEachRefreshWithoutAValidateStep) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  TConverter& c = *ctl->Converter;
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  dlg.SetActivePage("EfficiencyTab");
  QCheckBox* build = Find<QCheckBox>(dlg, "BuildProfileCheckB");
  if (build->isChecked()) Tick(build);
  ASSERT_FALSE(ctl->Bit(4));
  TEfficProfileWidget* w = dlg.EfficiencyWidget();
  ASSERT_NE(w, nullptr);
  Tick(Find<QRadioButton>(dlg, "POutf_PInRadioB"));
  ASSERT_EQ(c.ModeAff, caPOutf_PIn);
  EXPECT_EQ(w->TitXLabel()->text(), UiText("PIn"));
  EXPECT_EQ(w->TitYLabel()->text(), UiText("POut"));
  // The last point giving all it takes in: an efficiency of 100 %.
  const int last = c.ProfilPIO->NPtsEff;
  Type(w->YEdit(last), w->XEdit(last)->text());
  auto* warning = Find<QLabel>(dlg, "EffWarningLabel");
  EXPECT_TRUE(warning->isVisible());
  EXPECT_FALSE(warning->text().isEmpty());
  EXPECT_FALSE(w->ValidateButton()->isVisible());
  Tick(Find<QRadioButton>(dlg, "Efficf_PInRadioB"));
  ASSERT_EQ(c.ModeAff, caEfficf_PIn);
  EXPECT_TRUE(warning->isVisible()) << "told again at the next refresh";
  EXPECT_EQ(w->TitYLabel()->text(), UiText("Efficiency", toCapital) + QStringLiteral(" %"));
  dlg.StoreVariables();
  EXPECT_TRUE(warning->isVisible());
  Type(w->YEdit(last), QStringLiteral("95"));
  EXPECT_FALSE(warning->isVisible()) << "mended";
  const int before = c.ProfilPIO->NPtsEff;
  QTest::mouseClick(w->InsertButton(), Qt::LeftButton);
  EXPECT_FALSE(w->ValidateButton()->isVisible());
  EXPECT_TRUE(Find<QRadioButton>(dlg, "Efficf_POutRadioB") != nullptr);
  // The empty row takes the point typed into it: a point of the profile at once.
  ASSERT_TRUE(w->XEdit(before + 1)->isVisible());
  const double x = c.ProfilPIO->P(before).X * 1.1 / (c.UnitAff == uikW ? 1000 : 1);
  Type(w->XEdit(before + 1), QString::number(x, 'f', 2));
  Type(w->YEdit(before + 1), QStringLiteral("95"));
  EXPECT_EQ(c.ProfilPIO->NPtsEff, before + 1);
  EXPECT_FALSE(warning->isVisible()) << warning->text().toStdString();
  dlg.reject();
}

// Delete explains itself (until the user once agrees) and arms a deletion: the next press on a point of the graph
// takes that point out of the profile, which becomes the user's own.
TEST_F(PumpControllerFormTest, TheDeleteButtonArmsTheNextPressOnAPointToDeleteIt) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  TConverter& c = *ctl->Converter;
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  dlg.SetActivePage("EfficiencyTab");
  TEfficProfileWidget* w = dlg.EfficiencyWidget();
  ASSERT_NE(w, nullptr);
  QCheckBox* build = Find<QCheckBox>(dlg, "BuildProfileCheckB");
  if (!build->isChecked()) Tick(build);
  ASSERT_TRUE(ctl->Bit(4));
  const int n = c.ProfilPIO->NPtsEff;
  ASSERT_GT(n, 4);
  // A press and release on row aRow's point of the graph.
  const auto pressPoint = [w](int aRow) {
    const TCurveSetPlot& v = *w->PlotView();
    const QPoint at(v.AxeX->ValPixS(w->XEdit(aRow)->text().toDouble(), false),
                    v.AxeY->ValPixS(w->YEdit(aRow)->text().toDouble(), false));
    QTest::mousePress(w->Image(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(w->Image(), Qt::LeftButton, {}, at);
  };
  struct Step {
    const char* What;
    bool AnswerOk;
    int Boxes;   // explanations shown so far
    int Points;  // after the press on row 3
  };
  const Step steps[] = {
      {"the explanation called off: the press only picks the point", false, 1, n},
      {"agreed to: the press deletes", true, 2, n - 1},
      {"no explanation any more: the press deletes", true, 2, n - 2},
  };
  for (const Step& s : steps) {
    Messages.AnswerNext(s.AnswerOk);
    QTest::mouseClick(w->DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(Messages.Count(), s.Boxes) << s.What << ": " << Messages.Texts();
    if (s.AnswerOk) {
      EXPECT_EQ(w->Image()->cursor().shape(), Qt::PointingHandCursor) << s.What;
      EXPECT_FALSE(ctl->Bit(4)) << s.What;
    }
    pressPoint(3);
    EXPECT_EQ(c.ProfilPIO->NPtsEff, s.Points) << s.What;
  }
  dlg.reject();
}

// The automatic profile's help and the efficiency group's open their topics.
TEST_F(PumpControllerFormTest, TheAutomaticProfilesHelpOpensItsTopic) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  for (const auto& [page, button, topic] : {std::tuple{"EfficiencyTab", "AutoProfileHelpBtn", "426.html"},
                                            std::tuple{"MPPTTab", "HelpEffEurBtn", "423.html"}}) {
    dlg.SetActivePage(page);
    auto* b = dlg.findChild<QToolButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->isVisible()) << button;
    QString told;
    dlg.TellHelp = [&told](const QString& aText) { told = aText; };
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(told.contains(QLatin1String(topic))) << told.toStdString();
  }
  dlg.TellHelp = {};
  dlg.reject();
}

TEST_F(PumpControllerFormTest, MultipleConverterTwoByThreeAndBack) {
  std::unique_ptr<TVCalcul> variant = PumpingVariant(2, 3);
  ASSERT_TRUE(variant);
  std::unique_ptr<TPmpController> ctl = DemoController();
  TConverter& c = *ctl->Converter;
  c.PNomConv = 3;
  c.PMaxOUT = 3.6;
  c.PThresh = 60;
  c.VMppMin = 200;
  c.VMPPMax = 400;
  c.VAbsMax = 500;
  c.VOutConv = 240;
  c.IDCMax = 18;
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl, variant.get()));
  dlg.SetActivePage("MPPTTab");
  QCheckBox* box = Find<QCheckBox>(dlg, "MultConverterCheckB");
  ASSERT_TRUE(box->isVisibleTo(&dlg));
  Tick(box);
  // 6 pumps, 2 in series, 3 in parallel: powers / 6, voltages / 2, current / 3.
  EXPECT_NEAR(c.PNomConv, 0.5, 1e-9);
  EXPECT_NEAR(c.PMaxOUT, 0.6, 1e-9);
  EXPECT_NEAR(c.PThresh, 10, 1e-9);
  EXPECT_NEAR(c.VMppMin, 100, 1e-9);
  EXPECT_NEAR(c.VMPPMax, 200, 1e-9);
  EXPECT_NEAR(c.VAbsMax, 250, 1e-9);
  EXPECT_NEAR(c.VOutConv, 120, 1e-9);
  EXPECT_NEAR(c.IDCMax, 6, 1e-9);
  EXPECT_EQ(Find<QLineEdit>(dlg, "PNomEdit")->text(), QStringLiteral("500"));
  Tick(box);
  EXPECT_NEAR(c.PNomConv, 3, 1e-9);
  EXPECT_NEAR(c.VMppMin, 200, 1e-9);
  EXPECT_NEAR(c.IDCMax, 18, 1e-9);
  // 3 kW at 240 V: 12.5 A.
  EXPECT_EQ(Find<QLabel>(dlg, "CurrentOutVLabel")->text().trimmed(), QStringLiteral("12.5"));
  dlg.reject();
}

TEST_F(PumpControllerFormTest, TheInputVoltagesDefaultToThePumpsOwnConverterWindow) {
  std::unique_ptr<TVCalcul> variant = PumpingVariant(1, 1);
  ASSERT_TRUE(variant);
  // The system's pump has its own MPPT converter of 120 to 380 V.
  variant->Systeme->Pump = std::make_unique<TPump>();
  auto* pump = static_cast<TPump*>(variant->Systeme->Pump.get());
  pump->IntegrPCU = cvMPPT;
  pump->UMin_Conv = 120;
  pump->UMax_Conv = 380;
  std::unique_ptr<TPmpController> ctl = DemoController();
  ctl->TypeRegulPmp = rpMPPT_DCConv;
  ctl->SetBit(kPmpCtlBitUniversal, true);
  TConverter& c = *ctl->Converter;
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl, variant.get()));
  ASSERT_TRUE(dlg.PageShown("MPPTTab"));
  dlg.SetActivePage("MPPTTab");
  ASSERT_EQ(c.ModeOper, cvMPPT);
  QCheckBox* minBox = Find<QCheckBox>(dlg, "VMPPMinCheckB");
  QCheckBox* maxBox = Find<QCheckBox>(dlg, "VMPPMaxCheckB");
  ASSERT_TRUE(minBox->isVisibleTo(&dlg));
  ASSERT_TRUE(maxBox->isVisibleTo(&dlg));
  // The boxes say whose window they give back.
  auto* pumpDef = Find<QLabel>(dlg, "PumpDefLabel");
  EXPECT_TRUE(pumpDef->isVisibleTo(&dlg));
  EXPECT_EQ(pumpDef->text(), QStringLiteral("from the pump"));
  // Typed voltages leave the defaults; each box puts its own back.
  Type(Find<QLineEdit>(dlg, "VMPPMinEdit"), QStringLiteral("200"));
  Type(Find<QLineEdit>(dlg, "VMPPMaxEdit"), QStringLiteral("300"));
  ASSERT_EQ(c.VMppMin, 200);
  ASSERT_EQ(c.VMPPMax, 300);
  EXPECT_FALSE(minBox->isChecked());
  EXPECT_FALSE(maxBox->isChecked());
  Tick(minBox);
  EXPECT_EQ(c.VMppMin, 120);
  EXPECT_EQ(c.VMPPMax, 300);
  EXPECT_TRUE(minBox->isChecked());
  Tick(maxBox);
  EXPECT_EQ(c.VMPPMax, 380);
  EXPECT_EQ(Find<QLineEdit>(dlg, "VMPPMaxEdit")->text(), QStringLiteral("380"));
  dlg.reject();
  // Outside a variant there is nothing to default to.
  TPumpControllerForm alone(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(alone, *ctl));
  alone.SetActivePage("MPPTTab");
  EXPECT_FALSE(Find<QCheckBox>(alone, "VMPPMinCheckB")->isVisibleTo(&alone));
  EXPECT_FALSE(Find<QCheckBox>(alone, "VMPPMaxCheckB")->isVisibleTo(&alone));
  EXPECT_FALSE(Find<QLabel>(alone, "PumpDefLabel")->isVisibleTo(&alone));
  alone.reject();
}

TEST_F(PumpControllerFormTest, TheFixedInputVoltageTakesTheOptimum) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  ctl->TypeRegulPmp = rpDC_DCConv;
  TConverter& c = *ctl->Converter;
  {
    // Outside a variant the tool finds it; a tool that found none leaves the voltage.
    TPumpControllerForm dlg(nullptr);
    double answer = 245.5;
    int runs = 0;
    dlg.RunVoltageOptimisation = [&](QWidget*) { return ++runs, answer; };
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
    dlg.SetActivePage("MPPTTab");
    ASSERT_EQ(c.ModeOper, cvDCDC);
    QPushButton* button = Find<QPushButton>(dlg, "VOptimisBtn");
    ASSERT_TRUE(button->isVisibleTo(&dlg));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_DOUBLE_EQ(c.VMppMin, 245.5);
    EXPECT_EQ(Find<QLineEdit>(dlg, "VMPPMinEdit")->text(), QStringLiteral("245.5"));
    EXPECT_FALSE(dlg.ViewVoltagePlot);
    answer = 0;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(c.VMppMin, 245.5);
    dlg.reject();
  }
  // Within the demo variant, on its meteo: the drawing takes the place of the output side and the voltage is the
  // optimum, inside the array's MPP range; a voltage typed meanwhile is sought again; Close hides the drawing.
  // The variant's own controller is edited: its converter is the system's first, whose voltage is the one drawn.
  std::unique_ptr<TVCalcul> variant = PumpingVariant(1, 1, true);
  ASSERT_TRUE(variant);
  auto* own = dynamic_cast<TPmpController*>(variant->GetMainArray()->SubArrayEff()->Controller.get());
  ASSERT_NE(own, nullptr);
  own->TypeRegulPmp = rpDC_DCConv;
  TPumpControllerForm dlg(nullptr);
  dlg.RunVoltageOptimisation = [](QWidget*) { return ADD_FAILURE() << "the tool ran", 0.0; };
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *own, variant.get()));
  dlg.SetActivePage("MPPTTab");
  TConverter& vc = *own->Converter;
  ASSERT_EQ(variant->Systeme->Converter(0), &vc);
  vc.VMppMin = 10;
  const double shown = Find<QLineEdit>(dlg, "VMPPMinEdit")->text().toDouble();  // read back at the click
  QTest::mouseClick(Find<QPushButton>(dlg, "VOptimisBtn"), Qt::LeftButton);
  ASSERT_TRUE(dlg.ViewVoltagePlot);
  EXPECT_TRUE(dlg.VoltageOptimisePane()->isVisibleTo(&dlg));
  EXPECT_FALSE(Find<QWidget>(dlg, "OutputSideGroupB")->isVisibleTo(&dlg));
  const double optimum = vc.VMppMin;
  const TSubArray* sa = variant->GetMainArray()->SubArrayEff();
  ASSERT_NE(sa, nullptr);
  // Between the modules' MPP voltages of a hot and of a cold day, times the modules in series.
  const double vmp = sa->PVModule->Vmp * sa->NModSerie;
  EXPECT_GT(optimum, 0.7 * vmp);
  EXPECT_LT(optimum, 1.15 * vmp);
  ASSERT_NE(dlg.VoltageOptimisePlot(), nullptr);
  EXPECT_FALSE(dlg.VoltageOptimisePlot()->Content.Channels.empty());
  // The point drawn is the converter's voltage as it was, not the MPP operation.
  std::vector<double> points;
  for (const TContentChannel& ch : dlg.VoltageOptimisePlot()->Content.Channels)
    if (ch.Number == 5)
      for (const TContentPoint& p : ch.Points) points.push_back(p.X);
  ASSERT_GT(shown, 0);
  EXPECT_EQ(points, std::vector<double>{shown});
  const TCurveSetPlot* plot = dlg.VoltageOptimisePlot();
  Type(Find<QLineEdit>(dlg, "VMPPMinEdit"), QStringLiteral("50"));
  EXPECT_DOUBLE_EQ(vc.VMppMin, optimum);
  EXPECT_EQ(dlg.VoltageOptimisePlot(), plot);
  // A click on the drawing studies it again: the point is now the optimum the converter took.
  const auto operPoints = [&dlg] {
    std::vector<double> x;
    for (const TContentChannel& ch : dlg.VoltageOptimisePlot()->Content.Channels)
      if (ch.Number == 5)
        for (const TContentPoint& p : ch.Points) x.push_back(p.X);
    return x;
  };
  EXPECT_EQ(operPoints(), std::vector<double>{50.0});
  QTest::mouseClick(dlg.VoltageOptimisePane()->View(), Qt::LeftButton);
  EXPECT_EQ(operPoints(), std::vector<double>{optimum});
  EXPECT_DOUBLE_EQ(vc.VMppMin, optimum);
  // The full graph opens the tool on the same array and meteo, which it does not let the user change; the voltage
  // stays and the drawing goes.
  bool toolShown = false;
  dlg.WhileVoltageGraphOpen = [&](TVoltageOptimiseForm& aTool) {
    toolShown = true;
    QTRY_VERIFY(aTool.FormReady());
    EXPECT_EQ(aTool.SeriesEdit()->text(), QString::number(sa->NModSerie));
    EXPECT_FALSE(aTool.MeteoCombo()->isEnabled());
    ASSERT_NE(aTool.Session().Module(), nullptr);
    EXPECT_EQ(aTool.Session().Module()->NomF, sa->PVModule->NomF);
    ASSERT_NE(aTool.Session().Meteo(), nullptr);
    EXPECT_DOUBLE_EQ(aTool.Session().WireRes, sa->RSCablageCh / 1000);
    EXPECT_NEAR(aTool.OptimVoltage(), optimum, 1e-6);
    QTest::mouseClick(aTool.CloseButton(), Qt::LeftButton);
  };
  QTest::mouseClick(Find<QPushButton>(dlg, "FullGraphBtn"), Qt::LeftButton);
  EXPECT_TRUE(toolShown);
  EXPECT_DOUBLE_EQ(vc.VMppMin, optimum);
  EXPECT_FALSE(dlg.ViewVoltagePlot);
  QTest::mouseClick(Find<QPushButton>(dlg, "VOptimisBtn"), Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>(dlg, "CloseGraphBtn"), Qt::LeftButton);
  EXPECT_FALSE(dlg.ViewVoltagePlot);
  EXPECT_FALSE(dlg.VoltageOptimisePane()->isVisibleTo(&dlg));
  EXPECT_TRUE(Find<QWidget>(dlg, "OutputSideGroupB")->isVisibleTo(&dlg));
  dlg.reject();
  // Another controller opened within the variant: the point drawn is still the system's converter's voltage.
  vc.VMppMin = 120;
  c.VMppMin = 90;
  TPumpControllerForm other(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(other, *ctl, variant.get()));
  other.SetActivePage("MPPTTab");
  QTest::mouseClick(Find<QPushButton>(other, "VOptimisBtn"), Qt::LeftButton);
  ASSERT_NE(other.VoltageOptimisePlot(), nullptr);
  std::vector<double> drawn;
  for (const TContentChannel& ch : other.VoltageOptimisePlot()->Content.Channels)
    if (ch.Number == 5)
      for (const TContentPoint& p : ch.Points) drawn.push_back(p.X);
  EXPECT_EQ(drawn, std::vector<double>{120.0});
  other.reject();
}

TEST_F(PumpControllerFormTest, ExportThenPasteRestoresEveryFieldAndATooLongLineIsRefused) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  TPmpController atExport;
  atExport.CopyInst(*ctl);
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  QTest::mouseClick(dlg.CopyButton(), Qt::LeftButton);
  std::string line;
  ASSERT_EQ(Clipboard().GetText(line), TClipboardAccess::Done);
  ASSERT_EQ(line.rfind("RLP_", 0), 0u);
  // Edits, then the paste gives back the exported values.
  Tick(Find<QCheckBox>(dlg, "InletLevelCheckB"));
  dlg.SetActivePage("MPPTTab");
  Type(Find<QLineEdit>(dlg, "VOutNomEdit"), QStringLiteral("77"));
  ASSERT_NE(ctl->IsEqual(atExport), 0u);
  dlg.CopySize = 0;
  dlg.OnClickPaste();
  // Every field the line carries, as a controller reading the same line has it; the edits are gone.
  TPmpController read;
  ASSERT_FALSE(read.GetFromString(line.substr(0, line.find_first_of("\r\n"))).HasFatalError());
  EXPECT_EQ(ctl->SetToString(), read.SetToString());
  EXPECT_EQ(ctl->HasLowInPumpLevel(), atExport.HasLowInPumpLevel());
  EXPECT_EQ(ctl->Converter->VOutConv, atExport.Converter->VOutConv);
  EXPECT_EQ(ctl->PMaxPompe, atExport.PMaxPompe);
  EXPECT_EQ(ctl->CascThresh, atExport.CascThresh);
  // The clipboard is emptied: the paste is offered no more.
  std::string after;
  (void)Clipboard().GetText(after);
  EXPECT_TRUE(after.empty());
  // A line longer than a database line: said, nothing read.
  Messages.Clear();
  const std::string before = ctl->SetToString();
  std::string longLine = line.substr(0, line.find_first_of("\r\n"));
  while (longLine.size() <= kComponentLineMax) longLine += ";0";
  ASSERT_EQ(Clipboard().SetText(longLine + "\r\n"), TClipboardAccess::Done);
  dlg.OnClickPaste();
  EXPECT_EQ(Boxes().size(), 1);
  EXPECT_EQ(ctl->SetToString(), before);
  // Another kind's line is refused by the reader.
  Messages.Clear();
  ASSERT_EQ(Clipboard().SetText("PMP_;a pump line that is not a pump controller's, long enough to be looked at\r\n"),
            TClipboardAccess::Done);
  dlg.OnClickPaste();
  EXPECT_EQ(Boxes().size(), 1);
  EXPECT_EQ(ctl->SetToString(), before);
  // Cancel after the edits and the paste: the controller as it was at opening.
  Type(Find<QLineEdit>(dlg, "VOutNomEdit"), QStringLiteral("55"));
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(ctl->IsEqual(atExport), 0u);
}

}  // namespace
}  // namespace tarvik::ui

#include "ui/components/component_dialogs.h"
#include "ui/framework/object_choice_form.h"

namespace tarvik::ui {
namespace {

TEST_F(PumpControllerFormTest, TheDatabasesToolOpensPumpControllersInTheDialog) {
  RegisterComponentDialogs();
  EXPECT_TRUE(HasDefinitionDialog(pvRegulPumping));
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// A pasted line brings its own remarks: the remarks page shows them, so that a line typed after the paste is added
// to the pasted remarks and not to the ones the controller had before.
TEST_F(PumpControllerFormTest, APasteShowsThePastedRemarksAndALineTypedAfterItKeepsThem) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  ASSERT_TRUE(ctl->Commercial);
  TPmpController pasted;
  pasted.CopyInst(*ctl);
  pasted.Commercial->Remarks = {"Pasted remark"};
  ctl->Commercial->Remarks = {"Old remark"};
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  ASSERT_EQ(Clipboard().SetText(pasted.SetToString() + "\r\n"), TClipboardAccess::Done);
  dlg.OnClickPaste();
  ASSERT_EQ(ctl->Commercial->Remarks, pasted.Commercial->Remarks) << Boxes().join('\n').toStdString();
  dlg.SetActivePage("CommercialTab");
  QTextEdit* remarks = dlg.RemarksEdit();
  EXPECT_EQ(remarks->toPlainText(), QStringLiteral("Pasted remark"));
  remarks->setFocus();
  remarks->moveCursor(QTextCursor::End);
  QTest::keyClick(remarks, Qt::Key_Return);
  QTest::keyClicks(remarks, QStringLiteral("IP65"));
  EXPECT_EQ(ctl->Commercial->Remarks, (std::vector<std::string>{"Pasted remark", "IP65"}));
  dlg.reject();
}

// The battery page's two triggering voltages of each side stand in the side's thresholds group; its maximum current
// stands beside them in the side's group.
TEST_F(PumpControllerFormTest, EachBatterySidesTriggeringVoltagesAreGroupedAsItsThresholds) {
  std::unique_ptr<TPmpController> ctl = DemoController();
  TPumpControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *ctl));
  const struct {
    const char *Side, *Thresholds, *Off, *On, *Current;
  } sides[] = {{"ChargingGroupB", "ChargThrGroupB", "ChargeTriggOffEdit", "ChargeTriggOnEdit", "ChMaxCurrentEdit"},
               {"DischargingGroupB", "DischThrGroupB", "DischTriggOffEdit", "DischTriggOnEdit", "DischMaxCurrentEdit"}};
  for (const auto& k : sides) {
    auto* side = Find<QGroupBox>(dlg, k.Side);
    auto* thr = Find<QGroupBox>(dlg, k.Thresholds);
    ASSERT_TRUE(side != nullptr && thr != nullptr) << k.Side;
    EXPECT_EQ(thr->parentWidget(), side) << k.Side;
    EXPECT_EQ(thr->title(), UiText("Thresholds", toCapital)) << k.Side;
    for (const char* e : {k.Off, k.On}) EXPECT_EQ(Find<QLineEdit>(dlg, e)->parentWidget(), thr) << e;
    EXPECT_EQ(Find<QLineEdit>(dlg, k.Current)->parentWidget(), side) << k.Current;
  }
  dlg.reject();
}

}  // namespace
}  // namespace tarvik::ui
