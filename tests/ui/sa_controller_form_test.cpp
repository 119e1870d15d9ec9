// The stand-alone controller dialog as a user works it, on a copy of the demo tree: the rules it decides without a
// window, Cancel, Escape and the close box after edits on several pages, OK with and without a change, the
// technology and converter pages, the temperature correction of the thresholds, the efficiency page's checks, the
// spreadsheet exchange, and the thresholds study's confirmation.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "base/environment/params.h"
#include "base/objects/obj_pv_types.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "components/storage/storage_views.h"
#include "project/economics/price_list.h"
#include "util/files/dos_str.h"
#include "project/variant/vcalcul.h"
#include "project/project/project.h"
#include "project/array/sub_array.h"
#include "project/array/main_array.h"
#include "meteo/meteo.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/plot_form.h"
#include "ui/components/component_dialogs.h"
#include "ui/components/common/effic_profile_editor.h"
#include "ui/components/common/effic_profile_widget.h"
#include "ui/components/controller/controller_rules.h"
#include "ui/components/controller/regul_threshold_form.h"
#include "ui/components/controller/sa_controller_form.h"
#include "ui/components/common/model_image.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "plot/content/curve_set_plot.h"
#include "plot/engine/plot_axis.h"
#include "util/core/global_vars.h"
#include "util/files/clipboard_str.h"
#include "component_form_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;
using tarvik_testing::Choose;
using tarvik_testing::RetypeEdit;
using tarvik_testing::Type;

TEST(ControllerRules, PowersShowInWOrKWWithTheirDecimals) {
  struct Case {
    double pNomKW;
    double mult;
    int dec;
    tUnitIdent unit;
  };
  const Case cases[] = {{0.6, 1000, 0, uiW}, {5, 1, 2, uikW}, {12, 1, 1, uikW}, {250, 1, 0, uikW}, {49.9, 1, 1, uikW}};
  for (const Case& k : cases) {
    const TCtlPowerDisplay d = CtlPowerDisplay(k.pNomKW);
    EXPECT_EQ(d.Mult, k.mult) << k.pNomKW;
    EXPECT_EQ(d.NDec, k.dec) << k.pNomKW;
    EXPECT_EQ(d.Unit, k.unit) << k.pNomKW;
  }
}

TEST(ControllerRules, NominalCurrentAndThresholdDisplay) {
  // 600 W / 24 V = 25 A; 3000 W / 24 V = 125 A (no decimal from 100 A); no output voltage: nothing.
  EXPECT_EQ(QString::fromStdString(CtlNomCurrentText(0.6, 24)).trimmed(), QStringLiteral("25.0"));
  EXPECT_EQ(QString::fromStdString(CtlNomCurrentText(3, 24)).trimmed(), QStringLiteral("125"));
  EXPECT_EQ(CtlNomCurrentText(3, -9999), "");
  EXPECT_EQ(CtlThreshDisplay(bmByElement, 24).Mult, 1);
  EXPECT_EQ(CtlThreshDisplay(bmByElement, 24).NDec, 3);
  EXPECT_EQ(CtlThreshDisplay(bmPackBatt, 24).Mult, 24);
  EXPECT_EQ(CtlThreshDisplay(bmPackBatt, 24).NDec, 2);
}

TEST(ControllerRules, StudyCurrentsRoundToTheChargingCurrentsStep) {
  struct Case {
    double current, charging, rounded;
  };
  // Steps 0.5 A below 5 A, 1 A below 30 A, 5 A below 200 A, 10 A from there.
  const Case cases[] = {{4.7, 4.7, 4.5},  {47, 47, 45},   {253, 253, 250}, {29.4, 29.4, 29},
                        {-12.3, 47, -10}, {4.7, 47, 5},   {199, 199, 200}, {4.8, 4.8, 5}};
  for (const Case& k : cases)
    EXPECT_DOUBLE_EQ(CtlRoundStudyCurrent(k.current, k.charging), k.rounded) << k.current << " at " << k.charging;
}

TEST(ControllerRules, DifferenceBitsTellWhatChanged) {
  struct Case {
    uint32_t diff;
    bool regul, syst, thresh, univ;
  };
  const Case cases[] = {{1u << 0, true, false, false, false},  {1u << 12, false, true, false, true},
                        {1u << 16, false, true, true, true},   {1u << 10, true, false, false, true},
                        {1u << 20, false, true, false, true},  {1u << 28, true, false, false, false},
                        {0, false, false, false, false}};
  for (const Case& k : cases) {
    const TCtlModifFlags f = CtlModifFlags(k.diff);
    EXPECT_EQ(f.ModifRegul, k.regul) << std::hex << k.diff;
    EXPECT_EQ(f.ModifSyst, k.syst) << std::hex << k.diff;
    EXPECT_EQ(f.Thresholds, k.thresh) << std::hex << k.diff;
    EXPECT_EQ(f.ModifUniv, k.univ) << std::hex << k.diff;
  }
}

TEST(ControllerRules, ShortConverterKindsAreStoredAsConverterKinds) {
  struct Case {
    tRegTechnol chosen, stored;
    bool mppt, dcdc;
  };
  const Case cases[] = {{rtMPPT, rtMPPT_Conv, true, false},
                        {rtDCDC, rtDCDC_Conv, false, true},
                        {rtSerTrans, rtSerTrans, false, false}};
  for (const Case& k : cases) {
    TSAController c;
    c.SetMPPT(true);
    c.SetDCDC(true);
    c.RegTechnol = k.chosen;
    CtlApplyTechnology(c);
    EXPECT_EQ(c.RegTechnol, k.stored);
    EXPECT_EQ(c.isMPPT(), k.mppt);
    EXPECT_EQ(c.isDCDC(), k.dcdc);
  }
}

class SAControllerFormTest : public tarvik_testing::ComponentFormFixture {
 protected:
  void SetUp() override {
    ComponentFormFixture::SetUp();
    (void)Clipboard().SetText(std::string());
  }

  fs::path DemoFile() const { return fDemo / "Regulators" / "Tarvik_DemoPWM48V60A.RLT"; }
  // The demo controller with the demo's 2 V lead-acid cell as its battery.
  std::unique_ptr<TSAController> Demo() {
    auto c = std::make_unique<TSAController>();
    EXPECT_EQ(c->ReadObjet(DemoFile().string()), 0);
    if (!fBattery) {
      fBattery = std::make_unique<TBattery>();
      EXPECT_EQ(fBattery->ReadObjet((fDemo / "Batteries" / "Tarvik_DemoOPzS2V500Ah.BTR").string()), 0);
    }
    (void)c->SetAssociatedBattery(fBattery.get());
    return c;
  }
  // The demo as an MPPT controller of 1 kW, its converter made by the dialog.
  static void MakeMPPT(TSAController& c) {
    c.RegTechnol = rtMPPT_Conv;
    c.SetMPPT(true);
  }
  // The dialog opened on the controller alone (no variant), as the fixture opens a component.
  void Open(TSAControllerForm& bDlg, TSAController& aCtl) { ComponentFormFixture::Open(bDlg, nullptr, &aCtl); }
  // A click on a check box's or radio button's mark (a wide button takes no click far from its text).
  static void Click(QAbstractButton* aButton) {
    ASSERT_NE(aButton, nullptr);
    QTest::mouseClick(aButton, Qt::LeftButton, {}, QPoint(8, aButton->height() / 2));
  }
  static void Show(TSAControllerForm& aDlg, const char* aPage) {
    aDlg.SetActivePage(aPage);
    QApplication::processEvents();
  }

  // The dialog on an MPPT controller, its efficiency page shown in W.
  void OpenEfficiencyInW(TSAControllerForm& bDlg, TSAController& aCtl) {
    MakeMPPT(aCtl);
    ASSERT_NO_FATAL_FAILURE(Open(bDlg, aCtl));
    Show(bDlg, "EfficiencyTab");
    TEfficProfileWidget& w = *bDlg.EfficiencyEditor();
    ASSERT_TRUE(w.UnitRadio(false)->isVisible());
    Click(w.UnitRadio(false));
    ASSERT_EQ(aCtl.Converter->UnitAff, uiW);
  }

  std::unique_ptr<TBattery> fBattery;
};

// The thresholds' values stand out (and can be typed) on the side the controller is specified by, exactly when its
// thresholds can be adjusted (a universal controller or one with adjustable thresholds); otherwise they only show.
TEST_F(SAControllerFormTest, TheThresholdValuesAreEditableOnTheSpecifiedSideWhenAdjustable) {
  const char* const names[6] = {"ChDecl", "ChEncl", "DechDecl", "DechEncl", "BkUpEncl", "BkUpDecl"};
  const struct {
    bool Adjustable, SOC;
  } cases[] = {{false, false}, {true, false}, {true, true}};
  for (const auto& k : cases) {
    std::unique_ptr<TSAController> c = Demo();
    c->SetBit(kRegBitUniversal, false);
    c->SetBit(kRegBitAdjustable, k.Adjustable);
    c->SetBit(kRegBitSpecSOC, k.SOC);
    TSAControllerForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
    Show(dlg, "ThresholdsTab");
    // The side as the model holds it once the dialog applied its rules (a battery without voltage thresholds
    // goes by its state of charge).
    const bool soc = c->SpecSOCThresholds();
    if (k.SOC) {
      ASSERT_TRUE(soc);
    }
    for (const char* n : names) {
      auto* v = Find<QLineEdit>(dlg, (std::string("V") + n + "Edit").c_str());
      auto* s = Find<QLineEdit>(dlg, (std::string("SOC") + n + "Edit").c_str());
      ASSERT_TRUE(v != nullptr && s != nullptr) << n;
      EXPECT_EQ(v->isEnabled(), k.Adjustable && !soc) << k.Adjustable << k.SOC << " " << n;
      EXPECT_EQ(s->isEnabled(), k.Adjustable && soc) << k.Adjustable << k.SOC << " " << n;
    }
    dlg.reject();
  }
}

// Passing between voltage and state-of-charge thresholds is asked once per click, in words that read as a sentence;
// any answer but Yes keeps the kind of thresholds the controller had (by voltage or by state of charge).
TEST_F(SAControllerFormTest, PassingToSOCThresholdsIsAskedAndNoKeepsTheVoltages) {
  for (const bool yes : {false, true}) {
    std::unique_ptr<TSAController> c = Demo();
    c->SetBit(kRegBitUniversal, false);
    c->SetBit(kRegBitAdjustable, true);
    c->SetBit(kRegBitSpecSOC, false);
    TSAControllerForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
    Show(dlg, "ThresholdsTab");
    ASSERT_FALSE(c->SpecSOCThresholds());
    Messages.Clear();
    Messages.AnswerNext(yes);
    Click(Find<QRadioButton>(dlg, "ThreshSpecSOCRadioB"));
    ASSERT_EQ(Boxes().size(), 1) << Boxes().join('\n').toStdString();
    EXPECT_TRUE(Boxes()[0].contains(QStringLiteral("thresholds is not a simple operation: \nIt depends on the "
                                                   "battery model and on the operating (charging and discharging "
                                                   "currents.)\n\nDo you want this transformation ? ")))
        << Boxes()[0].toStdString();
    EXPECT_EQ(c->SpecSOCThresholds(), yes);
    EXPECT_EQ(Find<QRadioButton>(dlg, "ThreshSpecSOCRadioB")->isChecked(), yes);
    dlg.reject();
  }
}

TEST_F(SAControllerFormTest, CancelEscapeAndTheCloseBoxGiveTheControllerBackAfterEditsOnSeveralPages) {
  const std::string fileAtStart = FileText(DemoFile());
  std::unique_ptr<TSAController> c = Demo();
  MakeMPPT(*c);
  // The converter the caller's controller will keep: the dialog would otherwise add one at opening.
  c->Converter = std::make_unique<TConverter>(c.get());
  TSAController atOpening;
  atOpening.CopyInst(*c);
  TBattery* batteryAtOpening = c->BatterieReg;
  const auto leave = [](TSAControllerForm& aDlg, int aHow) {
    if (aHow == 0) QTest::mouseClick(aDlg.CancelButton(), Qt::LeftButton);
    if (aHow == 1) QTest::keyClick(&aDlg, Qt::Key_Escape);
    if (aHow == 2) aDlg.close();
  };
  for (int how = 0; how < 3; ++how) {
    TSAControllerForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
    Type(Find<QLineEdit>(dlg, "ModelEdit"), QStringLiteral("Renamed"));
    Type(Find<QLineEdit>(dlg, "IMax_ChargingEdit"), QStringLiteral("35"));
    ASSERT_EQ(c->IMax_ChargeSpec, 35);
    Show(dlg, "ThresholdsTab");
    Type(Find<QLineEdit>(dlg, "BatteryTempEdit"), QStringLiteral("31"));
    ASSERT_EQ(c->TempBEff, 31);
    Show(dlg, "MPPTTab");
    Type(Find<QLineEdit>(dlg, "PSeuilEdit"), QStringLiteral("12"));
    ASSERT_EQ(c->Converter->PThresh, 12);
    Show(dlg, "EfficiencyTab");
    Click(dlg.EfficiencyEditor()->ModeRadio(caPOutf_PIn));
    ASSERT_EQ(c->Converter->ModeAff, caPOutf_PIn);
    leave(dlg, how);
    EXPECT_EQ(dlg.result(), mrCancel) << how;
    EXPECT_EQ(c->IsEqual(atOpening), 0u) << how;
    EXPECT_EQ(c->Converter->PThresh, atOpening.Converter->PThresh) << how;
    EXPECT_EQ(c->Converter->ModeAff, atOpening.Converter->ModeAff) << how;
    EXPECT_EQ(c->TempBEff, atOpening.TempBEff) << how;
    EXPECT_EQ(c->BatterieReg, batteryAtOpening) << how;
  }
  EXPECT_EQ(TPricingSingleton::GetInstance().PriceList.size(), fPricesAtStart.size());
  EXPECT_EQ(FileText(DemoFile()), fileAtStart);
}

TEST_F(SAControllerFormTest, OKWithoutAChangeClosesWithOneAChangedModelGoesThroughTheSaveDialog) {
  std::unique_ptr<TSAController> c = Demo();
  TSAController atOpening;
  atOpening.CopyInst(*c);
  {
    TSAControllerForm dlg(nullptr);
    int saves = 0;
    dlg.RunSave = [&saves](TSAControllerForm&, bool, bool) { return ++saves, mrNoToAll; };
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrOk) << Boxes().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saves, 0);
    // Opening and OK leave the caller's controller as it was: no converter added to a PWM controller.
    EXPECT_EQ(c->IsEqual(atOpening), 0u);
    EXPECT_FALSE(c->Converter);
    EXPECT_EQ(c->Calcul, atOpening.Calcul);
    EXPECT_EQ(c->BatterieReg, atOpening.BatterieReg);
  }
  {
    TSAControllerForm dlg(nullptr);
    bool changed = false;
    dlg.RunSave = [&changed](TSAControllerForm&, bool aChanged, bool) { return changed = aChanged, mrNoToAll; };
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
    Type(Find<QLineEdit>(dlg, "ModelEdit"), QStringLiteral("Demo PWM renamed"));
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrNoToAll);
    EXPECT_TRUE(changed);
    EXPECT_EQ(c->Commercial->Model, "Demo PWM renamed");
  }
  // The save dialog's Cancel keeps this dialog open with the edit.
  {
    TSAControllerForm dlg(nullptr);
    dlg.RunSave = [](TSAControllerForm&, bool, bool) { return mrAbort; };
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
    Type(Find<QLineEdit>(dlg, "ModelEdit"), QStringLiteral("Other"));
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    dlg.reject();
    EXPECT_EQ(c->Commercial->Model, "Demo PWM renamed");
  }
}

TEST_F(SAControllerFormTest, AFatalFindingOfTheCheckKeepsTheDialogOpen) {
  std::unique_ptr<TSAController> c = Demo();
  ASSERT_TRUE(c->HasBackUpControl());
  // The back-up generator stops (0.20) below the SOC at which it starts (0.25).
  c->SOCBkUpDecl = 0.20;
  TSAControllerForm dlg(nullptr);
  int saves = 0;
  dlg.RunSave = [&saves](TSAControllerForm&, bool, bool) { return ++saves, mrNoToAll; };
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
  Messages.Clear();
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(Boxes().size(), 1);
  dlg.reject();
}

TEST_F(SAControllerFormTest, TheDefaultBatteryServesWhileTheDialogIsOpenAndNeverStaysWithTheController) {
  // The default battery in the user's battery folder (the demo's 2 V cell under its name).
  const fs::path dir = fs::path(ObjPVTypeDir(pvBattery));
  fs::create_directories(dir);
  const fs::path file = dir / (std::string(kCtlDefaultBattery) + ".BTR");
  fs::copy_file(fDemo / "Batteries" / "Tarvik_DemoOPzS2V500Ah.BTR", file, fs::copy_options::overwrite_existing);
  for (const int result : {mrCancel, mrNoToAll}) {
    std::unique_ptr<TSAController> c = Demo();
    c->BatterieReg = nullptr;
    TSAControllerForm dlg(nullptr);
    dlg.RunSave = [](TSAControllerForm&, bool, bool) { return mrNoToAll; };
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
    ASSERT_TRUE(dlg.BatteryDlg);
    EXPECT_EQ(c->BatterieReg, dlg.BatteryDlg.get());
    Type(Find<QLineEdit>(dlg, "ModelEdit"), QStringLiteral("With the default battery"));
    if (result == mrCancel) QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
    else QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), result);
    EXPECT_EQ(c->BatterieReg, nullptr) << result;
  }
  fs::remove(file);
}

TEST_F(SAControllerFormTest, ChoosingAnMPPTTechnologyShowsTheConverterPages) {
  std::unique_ptr<TSAController> c = Demo();
  TSAControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
  QTabWidget* tabs = dlg.PageControl();
  const int mppt = tabs->indexOf(dlg.Page("MPPTTab")), eff = tabs->indexOf(dlg.Page("EfficiencyTab"));
  EXPECT_FALSE(tabs->isTabVisible(mppt));
  auto* technol = Find<QComboBox>(dlg, "TechnologyCBox");
  technol->setCurrentIndex(technol->findData(static_cast<int>(rtMPPT)));
  dlg.TransferController().ControlExit(technol);
  EXPECT_EQ(c->RegTechnol, rtMPPT_Conv);
  EXPECT_TRUE(c->isMPPT());
  EXPECT_TRUE(tabs->isTabVisible(mppt));
  EXPECT_TRUE(tabs->isTabVisible(eff));
  // The converter the dialog gave the controller: 20 to 80 V, 100 V at most, an automatic profile.
  ASSERT_TRUE(c->Converter);
  EXPECT_EQ(c->Converter->VMppMin, 20);
  EXPECT_EQ(c->Converter->VAbsMax, 100);
  EXPECT_TRUE(c->UsesProfilAuto());
  dlg.reject();
}

// The user gives the converter another nominal power on the General page: a change of a few per cent asks nothing;
// a larger one asks whether the charging and discharging currents follow, and scales them by the ratio of the powers
// only on Yes (the demo's 60 A at 2 kW become 90 A at 3 kW).
TEST_F(SAControllerFormTest, AnotherConverterPowerScalesTheCurrentsWhenTheUserSaysSo) {
  std::unique_ptr<TSAController> c = Demo();
  MakeMPPT(*c);
  TSAControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
  ASSERT_TRUE(c->Converter);
  ASSERT_NEAR(c->Converter->PNomConv, 1.0, 1e-9);
  ASSERT_NEAR(c->IMax_ChargeSpec, 60, 1e-9);
  struct TCase {
    const char* Typed;  // W
    int Answer;
    bool Asked;
    double Charging, Discharging;  // A, after the change
  };
  for (const TCase& k : {TCase{"1020", kIdYes, false, 60, 60}, TCase{"2000", kIdNo, true, 60, 60},
                         TCase{"3000", kIdYes, true, 90, 90}}) {
    Messages.Clear();
    if (k.Asked) Messages.AnswerNext(k.Answer == kIdYes);
    Type(Find<QLineEdit>(dlg, "ConvPowerEdit"), QLatin1String(k.Typed));
    EXPECT_EQ(Boxes().size(), k.Asked ? 1 : 0) << k.Typed;
    if (k.Asked && !Boxes().isEmpty()) {
      EXPECT_EQ(Boxes().front(), UiText("AdjustMaxLoadCurr", toQuestionAfter));
    }
    EXPECT_NEAR(c->IMax_ChargeSpec, k.Charging, 1e-9) << k.Typed;
    EXPECT_NEAR(c->IMax_DischSpec, k.Discharging, 1e-9) << k.Typed;
    EXPECT_EQ(Find<QLineEdit>(dlg, "IMax_ChargingEdit")->text(), QString::number(k.Charging, 'f', 1)) << k.Typed;
  }
  dlg.reject();
}

TEST_F(SAControllerFormTest, ConverterPowersAndTheFixedVoltageOptimisation) {
  std::unique_ptr<TSAController> c = Demo();
  MakeMPPT(*c);
  TSAControllerForm dlg(nullptr);
  dlg.RunVoltageOptimisation = [](TSAControllerForm&) { return 31.5; };
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
  Show(dlg, "MPPTTab");
  struct Case {
    const char* typed;  // in the unit shown before
    double stored;      // kW
    const char* shown;
    const char* unit;
  };
  // 1 kW shows "1.00 kW"; typed 0.6 it becomes 600 W; typed 5000 W, 5.00 kW again.
  const Case cases[] = {{"0.6", 0.6, "600", "W"}, {"5000", 5, "5.00", "kW"}, {"12", 12, "12.0", "kW"}};
  for (const Case& k : cases) {
    Type(Find<QLineEdit>(dlg, "PNomEdit"), QLatin1String(k.typed));
    EXPECT_NEAR(c->Converter->PNomConv, k.stored, 1e-9) << k.typed;
    EXPECT_EQ(Find<QLineEdit>(dlg, "PNomEdit")->text(), QLatin1String(k.shown)) << k.typed;
    EXPECT_EQ(Find<QLabel>(dlg, "PNomULabel")->text(), ComponentUnit(k.unit[0] == 'W' ? uiW : uikW)) << k.typed;
    // The maximum output power follows a nominal power above it.
    EXPECT_GE(c->Converter->PMaxOUT, c->Converter->PNomConv) << k.typed;
  }
  // The output voltage's hint says, in brackets, what that voltage is.
  EXPECT_TRUE(Find<QLabel>(dlg, "VOutLabel")->toolTip().endsWith(QLatin1Char('(') + UiText("VoltageWhenCharging") +
                                                                 QLatin1Char(')')))
      << Find<QLabel>(dlg, "VOutLabel")->toolTip().toStdString();
  // Fixed voltage: the first row is the fixed input voltage, and the optimisation's result goes there.
  Click(Find<QRadioButton>(dlg, "FixedVRadioB"));
  ASSERT_EQ(c->Converter->ModeOper, cvDCDC);
  EXPECT_FALSE(Find<QLineEdit>(dlg, "VMPPMaxEdit")->isVisible());
  const double vmppMin = c->Converter->VMppMin;
  QTest::mouseClick(Find<QPushButton>(dlg, "VOptimisBtn"), Qt::LeftButton);
  EXPECT_EQ(c->Converter->VmppNom, 31.5);
  EXPECT_EQ(c->Converter->VMppMin, vmppMin);
  EXPECT_EQ(Find<QLineEdit>(dlg, "VMPPMinEdit")->text(), QStringLiteral("31.5"));
  // A tool that could compute nothing (no meteo, no module) leaves the voltage as it was.
  dlg.RunVoltageOptimisation = [](TSAControllerForm&) { return 0.0; };
  QTest::mouseClick(Find<QPushButton>(dlg, "VOptimisBtn"), Qt::LeftButton);
  EXPECT_EQ(c->Converter->VmppNom, 31.5);
  dlg.reject();
}

// Within the stand-alone demo variant, on its meteo: the study is drawn on the page in place of the output side and
// the fixed input voltage takes its optimum, inside the array's MPP range; a click on the page's groups puts the
// output side back.
TEST_F(SAControllerFormTest, WithinAVariantTheFixedVoltageStudyIsDrawnOnThePage) {
  auto prj = std::make_shared<TProjet>(false);
  prj->LoadMeteoOnRead = false;
  const fs::path dir = fDemo / "Projects";
  {
    TDOSStr in((dir / "Greensboro_StandAlone.PRJ").string(), dosRead);
    ASSERT_TRUE(prj->Read(in).HasNoFatalError());
  }
  prj->CheminS = dir.string() + "/";
  prj->NomF = "Greensboro_StandAlone.PRJ";
  auto meteo = std::make_unique<TMeteo>();
  ASSERT_EQ(meteo->ReadObjet((fDemo / "Meteo" / "Greensboro_USA_TMY3.MET").string()), 0);
  prj->SetMeteoPrj(std::move(meteo));
  std::unique_ptr<TVCalcul> variant;
  ASSERT_TRUE(TVCalcul::LoadVariant("VC0", prj, variant).HasNoFatalError());
  auto* sa = dynamic_cast<TSubArray*>(variant->GetMainArray()->SubArrayEff());
  ASSERT_NE(sa, nullptr);
  ASSERT_TRUE(sa->PVModule);
  std::unique_ptr<TSAController> own = Demo();
  TSAController* ctl = sa->Controller ? sa->Controller.get() : own.get();
  ctl->RegTechnol = rtDCDC_Conv;
  ctl->SetDCDC(true);
  if (ctl->Converter) ctl->Converter->VmppNom = kConvUndef;
  TSAControllerForm dlg(nullptr);
  dlg.RunVoltageOptimisation = [](TSAControllerForm&) { return ADD_FAILURE() << "the tool ran", 0.0; };
  tarvik_testing::ReadBackOnlyOnLeaving(dlg);
  ASSERT_TRUE(dlg.Prepare(variant.get(), ctl));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  Show(dlg, "MPPTTab");
  ASSERT_EQ(ctl->Converter->ModeOper, cvDCDC);
  // An undefined fixed voltage takes the array's operating voltage, which the input voltage's default box gives back.
  const double vmp = sa->PVModule->Vmp * sa->NModSerie;
  const double vDefault = ctl->Converter->VmppNom;
  EXPECT_GT(vDefault, 0.7 * vmp);
  EXPECT_LT(vDefault, 1.15 * vmp);
  auto* box = Find<QCheckBox>(dlg, "VMPPMinCheckB");
  ASSERT_TRUE(box->isVisible());
  EXPECT_TRUE(box->isChecked());
  Type(Find<QLineEdit>(dlg, "VMPPMinEdit"), QStringLiteral("40"));
  EXPECT_EQ(ctl->Converter->VmppNom, 40);
  EXPECT_FALSE(box->isChecked());
  Click(box);
  EXPECT_NEAR(ctl->Converter->VmppNom, vDefault, 1e-9);
  EXPECT_TRUE(box->isChecked());
  QTest::mouseClick(Find<QPushButton>(dlg, "VOptimisBtn"), Qt::LeftButton);
  ASSERT_TRUE(dlg.ViewVoltagePlot);
  EXPECT_TRUE(dlg.VoltageOptimisePane()->isVisible());
  EXPECT_FALSE(Find<QWidget>(dlg, "OutputSideGroupB")->isVisible());
  ASSERT_NE(dlg.VoltageOptimisePlot(), nullptr);
  EXPECT_FALSE(dlg.VoltageOptimisePlot()->Content.Channels.empty());
  // Between the modules' MPP voltages of a hot and of a cold day, times the modules in series.
  EXPECT_GT(ctl->Converter->VmppNom, 0.7 * vmp);
  EXPECT_LT(ctl->Converter->VmppNom, 1.15 * vmp);
  QTest::mouseClick(Find<QGroupBox>(dlg, "MPPTInputGroupB"), Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_FALSE(dlg.ViewVoltagePlot);
  EXPECT_FALSE(dlg.VoltageOptimisePane()->isVisible());
  EXPECT_TRUE(Find<QWidget>(dlg, "OutputSideGroupB")->isVisible());
  dlg.reject();
}

TEST_F(SAControllerFormTest, BatteryTemperatureCorrectsTheVoltageThresholds) {
  struct Case {
    tCorrTempMode mode;
    const char* packShown;  // 24 cells (48 V)
    double eff;             // per cell
    const char* cellShown;
  };
  // 2.40 V + (30 - 20) x -5 mV = 2.35 V per cell, 56.40 V for the pack; without correction 2.40 V (57.60 V).
  const Case cases[] = {{ctInternal, "56.40", 2.35, "2.350"}, {ctNoCorrTemp, "57.60", 2.40, "2.400"}};
  for (const Case& k : cases) {
    std::unique_ptr<TSAController> c = Demo();
    c->SetBit(kRegBitSpecSOC, false);
    c->SetBit(kRegBitAdjustable, true);
    c->CorrTempMode = k.mode;
    c->RegCoeffTemp = -5;
    c->RegTempBRef = 20;
    c->VChDeclRef = 2.40;
    c->VChEnclRef = 2.20;
    TSAControllerForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
    Show(dlg, "ThresholdsTab");
    Type(Find<QLineEdit>(dlg, "BatteryTempEdit"), QStringLiteral("30"));
    EXPECT_NEAR(c->VChDeclEff, k.eff, 1e-9) << int(k.mode);
    EXPECT_NEAR(c->VChDeclRef, 2.40, 1e-9) << int(k.mode);
    ASSERT_EQ(c->NElemBatterie(), 24);
    EXPECT_EQ(Find<QLineEdit>(dlg, "VChDeclEdit")->text(), QLatin1String(k.packShown)) << int(k.mode);
    Click(Find<QRadioButton>(dlg, "ByCellRadioB"));
    EXPECT_EQ(Find<QLineEdit>(dlg, "VChDeclEdit")->text(), QLatin1String(k.cellShown)) << int(k.mode);
    dlg.reject();
  }
}

// The temperature coefficient's default box gives the user's hidden parameter, not a fixed figure.
TEST_F(SAControllerFormTest, TheCompensationDefaultIsTheHiddenParameter) {
  const struct TRestore {
    TParams AtStart = GlobalParams();
    ~TRestore() { SetGlobalParams(AtStart); }
  } restore;
  TParams p = restore.AtStart;
  p.SetVal(pi_BattTempCoeff_LA, -4.5);
  SetGlobalParams(p);
  std::unique_ptr<TSAController> c = Demo();
  c->CorrTempMode = ctInternal;
  c->RegCoeffTemp = -3;
  TSAControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
  auto* box = Find<QCheckBox>(dlg, "CoeffTempCheckB");
  ASSERT_TRUE(box->isVisible());
  EXPECT_FALSE(box->isChecked());
  EXPECT_TRUE(Find<QLabel>(dlg, "CoefftempUnitLabel")->isVisible());
  Click(box);
  EXPECT_DOUBLE_EQ(c->RegCoeffTemp, -4.5);
  EXPECT_TRUE(box->isChecked());
  dlg.reject();
}

TEST_F(SAControllerFormTest, EfficiencyPageTypedOutputAboveInputIsSaidAndCapped) {
  std::unique_ptr<TSAController> c = Demo();
  TSAControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(OpenEfficiencyInW(dlg, *c));
  TEfficProfileWidget& w = *dlg.EfficiencyEditor();
  // The power unit stands in its own label, the column titles name the quantities only.
  ASSERT_NE(w.PowerUnitLabel(), nullptr);
  EXPECT_EQ(w.PowerUnitLabel()->objectName(), QStringLiteral("EffPowerUnitLabel"));
  EXPECT_EQ(w.PowerUnitLabel()->text(), ComponentUnit(uiW));
  EXPECT_EQ(w.TitXLabel()->text(), UiText("PIn"));
  EXPECT_EQ(w.ValidateButton()->objectName(), QStringLiteral("EffValidateBtn"));
  EXPECT_EQ(w.ThreshLabel()->objectName(), QStringLiteral("EffThreshLabel"));
  // The first row is the threshold point, and says so.
  EXPECT_EQ(w.ThreshLabel()->text(), QStringLiteral("Thresh."));
  EXPECT_EQ(w.ThreshLabel()->toolTip(), UiText("ThreshHint", toCapital));
  Click(w.ModeRadio(caEfficf_PIn));
  EXPECT_EQ(w.TitYLabel()->text(), UiText("Effic_Short", toCapital) + QStringLiteral("[%]"));
  Click(w.ModeRadio(caPOutf_PIn));
  ASSERT_EQ(c->Converter->ModeAff, caPOutf_PIn);
  EXPECT_EQ(w.TitYLabel()->text(), UiText("POut"));
  ASSERT_TRUE(c->UsesProfilAuto());
  const double in3 = c->Converter->ProfilPIO->P(3).X;
  Messages.Clear();
  RetypeEdit(w.YEdit(3), QString::number(in3 + 50, 'f', 2));
  QTest::keyClick(w.YEdit(3), Qt::Key_Tab);
  ASSERT_FALSE(Boxes().isEmpty());
  EXPECT_TRUE(Boxes().back().contains(UiText("POutGTPin")));
  EXPECT_TRUE(Boxes().back().contains(QStringLiteral(" 3")));
  EXPECT_NEAR(c->Converter->ProfilPIO->P(3).Y, in3, 1e-6);
  EXPECT_FALSE(c->UsesProfilAuto()) << "a typed point ends the automatic profile";
  EXPECT_FALSE(Find<QCheckBox>(dlg, "EffBuildProfileCheckB")->isChecked());
  dlg.reject();
}

// The durations group of the thresholds page names its temperature and rates, though it stays hidden.
TEST_F(SAControllerFormTest, TheThresholdsDurationsGroupCaptionsItsRows) {
  std::unique_ptr<TSAController> c = Demo();
  TSAControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
  EXPECT_EQ(Find<QLabel>(dlg, "HBatteryTempLabel")->text(), UiText("BatteryTemperature"));
  EXPECT_EQ(Find<QLabel>(dlg, "HBatteryTempULabel")->text(), ComponentUnit(uiDegC));
  for (const char* n : {"ChargingDurationPLabel", "DischDurationPLabel", "BackUpDurationPLabel"})
    EXPECT_EQ(Find<QLabel>(dlg, n)->text(), QStringLiteral("C10 /")) << n;
  dlg.reject();
}

// The default controller's note reads as one sentence after a colon; the voltage-insensitive note ends its sentence.
TEST_F(SAControllerFormTest, TheDefaultAndVoltageNotesAreWrittenAsSentences) {
  std::unique_ptr<TSAController> c = Demo();
  TSAControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
  for (const char* n : {"DefaultInfoLabel", "SystBattDefaultInfoLabel"})
    EXPECT_EQ(Find<QLabel>(dlg, n)->text(),
              QStringLiteral("Default controller: its nominal voltage follows the system's battery."))
        << n;
  EXPECT_TRUE(Find<QLabel>(dlg, "EffUndef3VoltagesLabel")->text().endsWith(QStringLiteral("voltage-sensitive. ")));
  dlg.reject();
}

// A profile point far below any sound efficiency: the converter's finding is said in a box, once on this visit.
TEST_F(SAControllerFormTest, AFailedProfileIsSaidInABoxOncePerVisit) {
  std::unique_ptr<TSAController> c = Demo();
  TSAControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(OpenEfficiencyInW(dlg, *c));
  TEfficProfileWidget& w = *dlg.EfficiencyEditor();
  Click(w.ModeRadio(caPOutf_PIn));
  ASSERT_EQ(c->Converter->ModeAff, caPOutf_PIn);
  const double in3 = c->Converter->ProfilPIO->P(3).X;
  Messages.Clear();
  RetypeEdit(w.YEdit(3), QString::number(in3 * 0.001, 'f', 2));
  QTest::keyClick(w.YEdit(3), Qt::Key_Tab);
  ASSERT_FALSE(c->Converter->VerifEfficProfile(0).HasNoErrorOrWarning());
  // Checked once validated.
  if (w.ValidateButton()->isVisible()) QTest::mouseClick(w.ValidateButton(), Qt::LeftButton);
  dlg.StoreVariables();
  ASSERT_EQ(Boxes().size(), 1) << c->Converter->VerifConverter(tErrOptions{}, ecNone).EMessage;
  EXPECT_EQ(Messages.Messages().back().Caption, UiText("Warning", toCapital));
  // Further refreshes on the same visit raise no other box.
  dlg.StoreVariables();
  dlg.StoreVariables();
  EXPECT_EQ(Boxes().size(), 1);
  dlg.reject();
}

TEST_F(SAControllerFormTest, ThreeInputVoltagesAreTypedAndEachButtonEditsItsVoltagesProfile) {
  std::unique_ptr<TSAController> c = Demo();
  MakeMPPT(*c);
  c->SetBit(kRegBitEffic3V, true);
  TSAControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
  Show(dlg, "EfficiencyTab");
  ASSERT_TRUE(c->Converter);
  TConverter& conv = *c->Converter;
  EXPECT_FALSE(Find<QWidget>(dlg, "EffUndef3VoltagesPanel")->isVisible());
  const struct {
    const char* Name;
    int NoV;
    const char* Volts;
  } levels[] = {{"EffHighVoltage", 3, "400"}, {"EffMedVoltage", 2, "300"}, {"EffLowVoltage", 1, "200"}};
  for (const char* u : {"EffHighVoltageULabel", "EffMediumVoltageULabel", "EffLowVoltageULabel"})
    EXPECT_EQ(Find<QLabel>(dlg, u)->text(), ComponentUnit(uiV)) << u;
  for (const auto& l : levels) {
    const std::string n = l.Name;
    EXPECT_EQ(Find<QLabel>(dlg, (n + "BiLabel").c_str())->text(), QStringLiteral("+/-")) << l.Name;
    Type(Find<QLineEdit>(dlg, (n + "Edit").c_str()), QLatin1String(l.Volts));
    EXPECT_EQ(conv.VNomEff[static_cast<size_t>(l.NoV)], QString::fromLatin1(l.Volts).toDouble()) << l.Name;
    Click(Find<QRadioButton>(dlg, (n + "RadioB").c_str()));
    EXPECT_EQ(conv.NoVEff, l.NoV) << l.Name;
    ASSERT_NE(conv.ProfileOf(l.NoV), nullptr) << l.Name;
    EXPECT_EQ(conv.ProfilPIO, conv.ProfileOf(l.NoV)) << l.Name;
  }
  // A point typed now goes into the low voltage's profile alone.
  TEfficProfileWidget& w = *dlg.EfficiencyEditor();
  Click(w.UnitRadio(false));
  Click(w.ModeRadio(caPOutf_PIn));
  ASSERT_EQ(conv.UnitAff, uiW);
  const double medium3 = conv.ProfileOf(2)->P(3).Y, low3 = conv.ProfileOf(1)->P(3).Y;
  ASSERT_GT(low3, 1);
  Type(w.YEdit(3), QString::number(low3 * 0.9, 'f', 2));
  EXPECT_LT(conv.ProfileOf(1)->P(3).Y, low3);
  EXPECT_EQ(conv.ProfileOf(2)->P(3).Y, medium3);
  dlg.reject();
}

TEST_F(SAControllerFormTest, InsertShowsAnEmptyRowAndAPressOnThePlotPutsThePointThere) {
  std::unique_ptr<TSAController> c = Demo();
  TSAControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(OpenEfficiencyInW(dlg, *c));
  TEfficProfileWidget& w = *dlg.EfficiencyEditor();
  TProfile& p = *c->Converter->ProfilPIO;
  const int n = p.NPtsEff;
  ASSERT_LT(n, 11);
  // The explanation answered Cancel: nothing changes and it comes again.
  Messages.Default = false;
  Messages.Clear();
  QTest::mouseClick(w.InsertButton(), Qt::LeftButton);
  EXPECT_EQ(Boxes().size(), 1);
  EXPECT_FALSE(w.XEdit(n + 1)->isVisible());
  EXPECT_TRUE(c->UsesProfilAuto());
  Messages.Default = true;
  QTest::mouseClick(w.InsertButton(), Qt::LeftButton);
  EXPECT_EQ(Boxes().size(), 2);
  EXPECT_TRUE(w.XEdit(n + 1)->isVisible()) << "an empty row for the new point";
  EXPECT_FALSE(c->UsesProfilAuto());
  // A press on the plot halfway between the input powers of points 2 and 3, at 50 % efficiency.
  const double x = (p.P(2).X + p.P(3).X) / 2;
  TCurveSetPlot& v = *w.PlotView();
  const QPoint at(v.AxeX->ValPixS(x, false), v.AxeY->ValPixS(50, false));
  QTest::mousePress(w.Image(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(w.Image(), Qt::LeftButton, {}, at);
  ASSERT_EQ(p.NPtsEff, n + 1);
  EXPECT_NEAR(p.P(3).X, x, x * 0.02);
  EXPECT_NEAR(p.P(3).Y / p.P(3).X, 0.5, 0.02);
  EXPECT_FALSE(w.XEdit(n + 2)->isVisible());
  Messages.Clear();
  QTest::mouseClick(w.InsertButton(), Qt::LeftButton);
  EXPECT_TRUE(Boxes().isEmpty());
  dlg.reject();
}

TEST_F(SAControllerFormTest, AnExportedLinePastedGivesTheFieldsBackALongLineIsRefused) {
  TGlobalVars& g = ThreadGlobalVars();
  const char decCar = g.DecCar;
  for (const char dec : {'.', ','}) {
    g.DecCar = dec;
    std::unique_ptr<TSAController> demo = Demo();
    {
      TSAControllerForm dlg(nullptr);
      ASSERT_NO_FATAL_FAILURE(Open(dlg, *demo));
      Messages.Clear();
      QTest::mouseClick(dlg.CopyButton(), Qt::LeftButton);
      EXPECT_EQ(Boxes().size(), 1);
      std::string clip;
      ASSERT_EQ(Clipboard().GetText(clip), TClipboardAccess::Done);
      EXPECT_EQ(clip.rfind("REG_", 0), 0u);
      EXPECT_FALSE(dlg.PasteButton()->isVisible()) << "its own line is not offered back";
      dlg.reject();
    }
    TSAController fresh;
    TSAController atOpening;
    atOpening.CopyInst(fresh);
    TSAControllerForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, fresh));
    ASSERT_TRUE(dlg.PasteButton()->isVisible()) << dec;
    QTest::mouseClick(dlg.PasteButton(), Qt::LeftButton);
    EXPECT_EQ(fresh.Commercial->Model, demo->Commercial->Model) << dec;
    EXPECT_EQ(fresh.IMax_ChargeSpec, demo->IMax_ChargeSpec) << dec;
    EXPECT_EQ(fresh.SelfCurrentCh, demo->SelfCurrentCh) << dec;
    EXPECT_EQ(fresh.SOCChDecl, demo->SOCChDecl) << dec;
    EXPECT_EQ(fresh.RegTechnol, demo->RegTechnol) << dec;
    EXPECT_TRUE(dlg.IsActive("GeneralTab"));
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(fresh.IsEqual(atOpening), 0u) << dec;
  }
  g.DecCar = decCar;
  std::unique_ptr<TSAController> c = Demo();
  TSAController atOpening;
  atOpening.CopyInst(*c);
  // Into a controller read from a file the paste asks first: No leaves it as it was.
  {
    TSAController other;
    other.CopyInst(*c);
    other.Commercial->Model = "Pasted model";
    other.IMax_ChargeSpec = 42;
    ASSERT_EQ(Clipboard().SetText(other.SetToString() + "\r\n"), TClipboardAccess::Done);
    TSAControllerForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
    ASSERT_TRUE(dlg.PasteButton()->isVisible());
    Messages.Default = false;
    Messages.Clear();
    QTest::mouseClick(dlg.PasteButton(), Qt::LeftButton);
    EXPECT_TRUE(Boxes().join(QLatin1Char('|')).contains(UiText("PasteThemAnyway")));
    EXPECT_EQ(c->Commercial->Model, atOpening.Commercial->Model);
    Messages.Default = true;
    QTest::mouseClick(dlg.PasteButton(), Qt::LeftButton);
    EXPECT_EQ(c->Commercial->Model, "Pasted model");
    EXPECT_EQ(c->IMax_ChargeSpec, 42);
    dlg.reject();
    EXPECT_EQ(c->IsEqual(atOpening), 0u);
  }
  ASSERT_EQ(Clipboard().SetText("REG_" + std::string(2100, 'x') + "\r\n"), TClipboardAccess::Done);
  TSAControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
  ASSERT_TRUE(dlg.PasteButton()->isVisible());
  Messages.Clear();
  QTest::mouseClick(dlg.PasteButton(), Qt::LeftButton);
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_TRUE(Boxes()[0].contains(QStringLiteral("2000")));
  EXPECT_EQ(c->Commercial->Model, atOpening.Commercial->Model);
  dlg.reject();
  EXPECT_EQ(c->IsEqual(atOpening), 0u);
  (void)Clipboard().SetText(std::string());
}

TEST_F(SAControllerFormTest, ALithiumBatteryForcesSOCControlAndItsOwnDefaultThresholds) {
  std::unique_ptr<TSAController> c = Demo();
  TBattery lfp;
  ASSERT_EQ(lfp.ReadObjet((fDemo / "Batteries" / "Tarvik_DemoLFP51_2V100Ah.BTR").string()), 0);
  (void)c->SetAssociatedBattery(&lfp);
  c->SetBit(kRegBitUsesSOC, false);
  c->SetBit(kRegBitSpecSOC, false);
  c->BattTechnol = btLead_Acid;
  TSAControllerForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
  EXPECT_FALSE(Find<QRadioButton>(dlg, "VoltageControlRadioB")->isEnabled());
  EXPECT_TRUE(c->UsesSOCThresholds());
  Show(dlg, "ThresholdsTab");
  EXPECT_FALSE(Find<QRadioButton>(dlg, "ThreshSpecVoltRadioB")->isEnabled());
  EXPECT_TRUE(c->SpecSOCThresholds());
  // Choosing the lithium technology with Yes takes that technology's defaults, not the lead-acid ones.
  Show(dlg, "GeneralTab");
  auto* technol = Find<QComboBox>(dlg, "BatteryTechnolCBox");
  Messages.Clear();
  ASSERT_NO_FATAL_FAILURE(Choose(technol, technol->findData(static_cast<int>(btLi_LFP))));
  ASSERT_EQ(c->BattTechnol, btLi_LFP);
  ASSERT_FALSE(Boxes().isEmpty());
  TSAController lithium, lead;
  (void)lithium.SetDefaultThresholds(btLi_LFP);
  (void)lead.SetDefaultThresholds(btPb_Sealed_Plates);
  ASSERT_NE(lithium.SOCChDecl, lead.SOCChDecl);
  EXPECT_EQ(c->SOCChDecl, lithium.SOCChDecl);
  EXPECT_EQ(c->SOCDechDecl, lithium.SOCDechDecl);
  dlg.reject();
  EXPECT_EQ(c->BattTechnol, btLead_Acid) << "Cancel gives the technology back";
}

TEST_F(SAControllerFormTest, ClearingTheUniversalBoxAnsweredNoKeepsTheControllerUniversal) {
  for (const int answer : {kIdNo, kIdYes}) {
    std::unique_ptr<TSAController> c = Demo();
    c->SetBit(kRegBitUniversal, true);
    TSAControllerForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *c));
    Messages.Default = answer == kIdYes;
    // The status says what a universal controller is, its words apart.
    EXPECT_TRUE(Find<QLabel>(dlg, "GeneralErrorLabel")->text().startsWith(UiText("UniversalController", toCapital) +
                                                                         QStringLiteral(": ") + UiText("ValuesSetAccToSystem")))
        << Find<QLabel>(dlg, "GeneralErrorLabel")->text().toStdString();
    auto* box = Find<QCheckBox>(dlg, "UniversalCheckB");
    ASSERT_TRUE(box->isVisible());
    Click(box);
    EXPECT_EQ(c->IsUniversal(), answer == kIdNo) << answer;
    EXPECT_EQ(box->isChecked(), answer == kIdNo) << answer;
    dlg.reject();
  }
}

// A variant seen by the controller dialog: its system of one string of 24 demo elements of 2 V, no array.
struct CtlTestSystem : TStorageSystemView {
  int16_t NBattSerie() const override { return 24; }
  int16_t NBattParall() const override { return Parallel; }
  int16_t Parallel = 1;
  TBattery* Batterie() const override { return Battery; }
  TBattery* Battery = nullptr;
};
// An array of one sub-array run by Controllers controllers (0: no array).
struct CtlTestSubArray : TSubArrayView {
  int32_t OptIN_NModSerieEff(int32_t, int32_t) const override { return 0; }
  int32_t OptINNModParall() const override { return 0; }
  double VAbsMaxArray(bool) const override { return 0; }
  int32_t InverterCount() const override { return Controllers; }
  int32_t Controllers = 0;
};
struct CtlTestArray : TArrayView {
  int32_t NSubArrayViews() const override { return 1; }
  const TSubArrayView* SubArrayView(int32_t) const override { return &Sub; }
  const TSubArrayView* SubArrayEff() const override { return &Sub; }
  double NInverterTot() const override { return Sub.Controllers; }
  CtlTestSubArray Sub;
};
struct CtlTestVariant : TObjPV, TStorageVariantView {
  CtlTestVariant() : TObjPV(pvVCalcul, nullptr) {}
  const TArrayView* MainArray() const override { return Array.Sub.Controllers > 0 ? &Array : nullptr; }
  CtlTestArray Array;
  const TStorageSystemView* Systeme() const override { return &System; }
  CtlTestSystem System;
};

TEST_F(SAControllerFormTest, TheStudyCaptionsSayPerBatteryWhenTheSystemHasStringsInParallel) {
  const struct {
    bool withVariant;
    int16_t parallel;
    QString suffix;
  } cases[] = {{false, 1, QString()}, {true, 1, QString()}, {true, 2, QStringLiteral(" (per battery)")},
               {true, 3, QStringLiteral(" (per battery)")}};
  for (const auto& k : cases) {
    std::unique_ptr<TSAController> c = Demo();
    CtlTestVariant variant;
    variant.System.Battery = fBattery.get();
    variant.System.Parallel = k.parallel;
    TRegulThresholdForm dlg(nullptr);
    Messages.Default = false;
    tarvik_testing::ReadBackOnlyOnLeaving(dlg);
    dlg.Prepare(k.withVariant ? &variant : nullptr, c.get());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    const std::pair<const char*, const char*> groups[] = {{"ChargingGroupB", "ChargingConditions"},
                                                          {"DischargingGroupB", "DischargingConditions"},
                                                          {"BackUpGroupB", "BackUpGenset"}};
    for (const auto& [g, key] : groups)
      EXPECT_EQ(dlg.findChild<QGroupBox*>(QLatin1String(g))->title(), UiText(key) + k.suffix) << g << " " << k.parallel;
    dlg.reject();
  }
}

TEST_F(SAControllerFormTest, WithAVariantTheSystemBatteryIsShownWithWhetherTheControllerSuitsIt) {
  struct Case {
    double vNom;  // the controller's pack voltage; the system's is 24 x 2 V = 48 V (suited within 1 V)
    bool suited;
  };
  const Case cases[] = {{48, true}, {47.1, true}, {47, false}, {24, false}};
  for (const Case& k : cases) {
    std::unique_ptr<TSAController> c = Demo();
    c->VNomAssocBatt[0] = k.vNom;
    CtlTestVariant variant;
    variant.System.Battery = fBattery.get();
    TSAControllerForm dlg(nullptr);
    tarvik_testing::ReadBackOnlyOnLeaving(dlg);
    ASSERT_TRUE(dlg.Prepare(&variant, c.get()));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    EXPECT_TRUE(Find<QWidget>(dlg, "SystemBatteryGroupB")->isVisible());
    EXPECT_FALSE(Find<QWidget>(dlg, "BatteryGroupBox")->isVisible());
    EXPECT_EQ(Find<QLabel>(dlg, "SystBattVoltageVLabel")->text(), QStringLiteral("48 ") + ComponentUnit(uiV));
    // Texted again (F9 twice: another language and back), the pack voltage stays the system's.
    QTest::keyClick(&dlg, Qt::Key_F9);
    QTest::keyClick(&dlg, Qt::Key_F9);
    EXPECT_EQ(Find<QLabel>(dlg, "SystBattVoltageVLabel")->text(), QStringLiteral("48 ") + ComponentUnit(uiV));
    const QString text = Find<QLabel>(dlg, "SystBattSuitedVLabel")->text();
    // The words stand apart from the voltage and from the OK.
    EXPECT_EQ(text, k.suited ? UiText("Suited") + QStringLiteral(", ") + UiText("OK")
                             : UiText("ControllerOnlySuitedFor") + QLatin1Char(' ') + QString::number(k.vNom, 'f', 0) +
                                   QLatin1Char(' ') + ComponentUnit(uiV))
        << k.vNom;
    EXPECT_FALSE(Find<QLabel>(dlg, "SystBattFractionVLabel")->isVisible());
    // Two controllers on the sub-array share the pack: each gets half, the sign placed as English places it.
    if (k.vNom == 48) {
      variant.Array.Sub.Controllers = 2;
      dlg.StoreVariables();
      EXPECT_TRUE(Find<QLabel>(dlg, "SystBattFractionVLabel")->isVisible());
      EXPECT_EQ(Find<QLabel>(dlg, "SystBattFractionVLabel")->text(), QStringLiteral("50.0%"));
    }
    // The group's help tells how a controller is matched with the pack.
    QString told;
    dlg.TellHelp = [&told](const QString& aText) { told = aText; };
    QTest::mouseClick(Find<QToolButton>(dlg, "SystBattAssocHelpLabel"), Qt::LeftButton);
    EXPECT_TRUE(told.contains(QStringLiteral("445.html"))) << told.toStdString();
    dlg.TellHelp = {};
    dlg.reject();
  }
}

// The system's pack capacity, its strings in parallel counted (the demo's 500 Ah elements: 1000 Ah in two strings),
// as the system's summary says it.
TEST_F(SAControllerFormTest, TheSystemPackCapacityCountsItsStringsInParallel) {
  for (const int16_t parallel : {int16_t{1}, int16_t{2}, int16_t{3}}) {
    std::unique_ptr<TSAController> c = Demo();
    CtlTestVariant variant;
    variant.System.Battery = fBattery.get();
    variant.System.Parallel = parallel;
    TSAControllerForm dlg(nullptr);
    tarvik_testing::ReadBackOnlyOnLeaving(dlg);
    ASSERT_TRUE(dlg.Prepare(&variant, c.get()));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    EXPECT_EQ(Find<QLabel>(dlg, "SystBattCapacityVLabel")->text(),
              QString::number(500 * parallel) + QLatin1Char(' ') + ComponentUnit(uiAh) + QStringLiteral(" (C10)"))
        << parallel;
    dlg.reject();
  }
}

TEST_F(SAControllerFormTest, TheDatabasesToolOpensControllersInThisDialog) {
  RegisterComponentDialogs();
  EXPECT_TRUE(HasDefinitionDialog(pvRegulator));
}

TEST_F(SAControllerFormTest, ConfirmedStudyOfFixedThresholdsMarksThemAdjustedAndKeepsTheControlMode) {
  struct Case {
    bool yes;
    double vAfter;
  };
  const Case cases[] = {{false, 2.40}, {true, 2.45}};
  for (const Case& k : cases) {
    std::unique_ptr<TSAController> c = Demo();
    c->SetBit(kRegBitSpecSOC, false);
    c->SetBit(kRegBitAdjustable, false);
    c->SetBit(kRegBitUsesSOC, false);
    c->VChDeclRef = c->VChDeclEff = 2.40;
    TRegulThresholdForm dlg(nullptr);
    Messages.Default = k.yes;
    tarvik_testing::ReadBackOnlyOnLeaving(dlg);
    dlg.Prepare(nullptr, c.get());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    Click(dlg.findChild<QRadioButton*>(QStringLiteral("PerElementRadioB")));
    Type(dlg.findChild<QLineEdit*>(QStringLiteral("ChargeDisconnectEdit")), QStringLiteral("2.45"));
    ASSERT_NEAR(dlg.ControllerDlg->VChDeclEff, 2.45, 1e-9);
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_NEAR(c->VChDeclRef, k.vAfter, 1e-9) << k.yes;
    EXPECT_EQ(c->AreThreshAdjusted, k.yes);
    EXPECT_FALSE(c->UsesSOCThresholds()) << "the control mode stays voltage-based";
  }
}

// The study's battery temperature steps by 5 °C and the controller's coefficient by 0.5 mV/°C with their up-downs;
// within a variant the pack plotted is the system's (its batteries in series times the cells of one), whatever pack
// voltage the controller names.
TEST_F(SAControllerFormTest, ThresholdStudyUpDownsStepAndAVariantsPackIsTheSystems) {
  const struct {
    bool withVariant;
    const char* packShown;  // VChDeclEff 2.40 V per cell over the pack's cells
  } cases[] = {{false, "28.80"}, {true, "57.60"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.withVariant);
    std::unique_ptr<TSAController> c = Demo();
    c->VNomAssocBatt[0] = 24;  // 12 cells of 2 V; the variant's system has 24 batteries of one 2 V cell
    c->SetBit(kRegBitSpecSOC, false);
    c->VChDeclRef = c->VChDeclEff = 2.40;
    c->RegTempBRef = 20;
    c->RegCoeffTemp = -5;
    ASSERT_EQ(c->NElemBatterie(), 12);
    ASSERT_EQ(fBattery->NCellSerie, 1);
    CtlTestVariant variant;
    variant.System.Battery = fBattery.get();
    TRegulThresholdForm dlg(nullptr);
    Messages.Default = false;
    dlg.TransferController().SetChangeInterval(50);  // the clicks' pause
    dlg.Prepare(k.withVariant ? &variant : nullptr, c.get());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    Click(dlg.findChild<QRadioButton*>(QStringLiteral("BatteryPackRadioB")));
    EXPECT_EQ(dlg.findChild<QLineEdit*>(QStringLiteral("ChargeDisconnectEdit"))->text().trimmed(),
              QLatin1String(k.packShown));
    auto* tempUp = dlg.findChild<QToolButton*>(QStringLiteral("BatteryTempUpDownUp"));
    auto* coeffDown = dlg.findChild<QToolButton*>(QStringLiteral("ControlTempCoeffUpDownDown"));
    ASSERT_NE(tempUp, nullptr);
    ASSERT_NE(coeffDown, nullptr);
    QTest::mouseClick(tempUp, Qt::LeftButton);
    QTest::mouseClick(coeffDown, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::fabs(dlg.ControllerDlg->RegCoeffTemp + 5.5) < 1e-9; }));
    EXPECT_NEAR(dlg.Plot.TRefPlot, 25, 1e-9);
    dlg.reject();
  }
}

// The temperature's and the coefficient's default boxes say in their hints whose values they give back.
TEST_F(SAControllerFormTest, ThresholdDialogsDefaultBoxesSayWhoseValuesTheyGiveAndTheThresholdsAreFramed) {
  std::unique_ptr<TSAController> c = Demo();
  TRegulThresholdForm dlg(nullptr);
  dlg.Prepare(nullptr, c.get());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_EQ(dlg.findChild<QCheckBox*>(QStringLiteral("BatteryTempCheckB"))->toolTip(),
            QStringLiteral("Reference battery temperature (defined in the controller)"));
  EXPECT_EQ(dlg.findChild<QCheckBox*>(QStringLiteral("ControlTempCoeffCheckB"))->toolTip(),
            QStringLiteral("Effective temperature coefficient, defined in the controller"));
  // The thresholds of the three sides stand in one captioned frame.
  auto* frame = dlg.findChild<QGroupBox*>(QStringLiteral("ThresholdsGroupB"));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->title(), UiText("ThresholdsDefinitions"));
  for (const char* g : {"ChargingGroupB", "DischargingGroupB", "BackUpGroupB"})
    EXPECT_TRUE(frame->isAncestorOf(dlg.findChild<QGroupBox*>(QLatin1String(g)))) << g;
  // Each state-of-charge value is labelled; each voltage has its (hidden) default box.
  for (const char* n : {"ChargeDisconnect", "ChargeReconnect", "DischDisconnect", "DischReconnect", "BkUpConnect",
                        "BkUpDisconnect"}) {
    const QString name = QLatin1String(n);
    EXPECT_EQ(dlg.findChild<QLabel*>(name + QStringLiteral("SOCLabel"))->text(), QStringLiteral("SOC")) << n;
    const TTransferControl* v = dlg.TransferController().GetTransferControl(dlg.findChild<QLineEdit*>(name + QStringLiteral("Edit")));
    ASSERT_NE(v, nullptr) << n;
    EXPECT_EQ(v->DefaultCtrl(), dlg.findChild<QCheckBox*>(name + QStringLiteral("CheckB"))) << n;
  }
  // The plot is named, and its voltage axis' scale buttons say what they do.
  ASSERT_NE(dlg.Image()->Plot(), nullptr);
  EXPECT_EQ(dlg.Image()->Plot()->FormCaption, "Controller Thresholds");
  EXPECT_EQ(static_cast<QWidget*>(dlg.Image()->ScaleYUpDown())->toolTip(), UiText("YScaling", toCapital));
  EXPECT_EQ(static_cast<QWidget*>(dlg.Image()->ScaleYLUpDown())->toolTip(), UiText("YScaling", toCapital));
  dlg.reject();
}

// The thresholds' plot has the two scale buttons of its voltage axis; a step of them stays while thresholds change,
// until the battery's display mode changes (the range is the battery's again).
TEST_F(SAControllerFormTest, ThresholdPlotKeepsItsVoltageRangeOverThresholdChanges) {
  std::unique_ptr<TSAController> c = Demo();
  TRegulThresholdForm dlg(nullptr);
  Messages.Default = false;
  tarvik_testing::ReadBackOnlyOnLeaving(dlg);
  dlg.Prepare(nullptr, c.get());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  TComponentPlotPane* pane = dlg.Image();
  (void)pane->View()->grab();
  ASSERT_TRUE(pane->ScaleYUpDown()->isVisibleTo(pane));
  ASSERT_TRUE(pane->ScaleYLUpDown()->isVisibleTo(pane));
  EXPECT_FALSE(pane->ScaleXUpDown()->isVisibleTo(pane));
  auto& plot = dynamic_cast<TCurveSetPlot&>(*pane->Plot());
  const double up = plot.AxeY->ValUp, div = plot.AxeY->MainDiv;
  ASSERT_GT(div, 0);
  QTest::mouseClick(pane->ScaleYUpDown()->Next(), Qt::LeftButton);
  (void)pane->View()->grab();
  const double stepped = plot.AxeY->ValUp;
  ASSERT_GT(stepped, up + 1e-9);
  Type(dlg.findChild<QLineEdit*>(QStringLiteral("ChargeDisconnectEdit")), QStringLiteral("2.42"));
  (void)pane->View()->grab();
  EXPECT_NEAR(plot.AxeY->ValUp, stepped, 1e-9 * stepped) << "kept over a threshold change";
  Click(dlg.findChild<QRadioButton*>(QStringLiteral("PerElementRadioB")));
  (void)pane->View()->grab();
  EXPECT_LT(plot.AxeY->ValUp, stepped / 2) << "per element: the battery's range again";
  dlg.reject();
}

}  // namespace
}  // namespace tarvik::ui
