// The detailed losses dialog: its rules on model objects (which pages a system shows, the exclusive mounting
// defaults, unavailability days from the fraction, the warranty's slope, what OK books), then the dialog on a copy
// of the demo project as a user types into it: a Cancel after edits on several pages and two sub-arrays leaves the
// variant file byte for byte as it was, OK over a wrong entry stays open, a negative auxiliary is refused, and the
// dashboard's button opens it.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QApplication>

#include <gtest/gtest.h>

#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "simvars/var_simul_list.h"
#include "project/array/sub_array.h"
#include "project/losses/ageing.h"
#include "project/losses/spectral_correction.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "util/core/error_list.h"
#include "util/text/dates.h"
#include "ui/components/pvmodule/iam_tool_form.h"
#include "ui/framework/button_row.h"
#include "ui/framework/ui_text.h"
#include "ui/gridsystem/summary_form.h"
#include "ui/losses/array_losses_plot_form.h"
#include "ui/losses/detailed_losses_form.h"
#include "ui/losses/ohmic_page.h"
#include "ui/losses/detailed_losses_rules.h"
#include "ui/project/project_form.h"
#include "ui/project/project_session.h"
#include "ui/shell/main_window.h"
#include "ui/shell/save_object_form.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

TEST(DetailedLossesRules, PagesFollowTheSystemKind) {
  struct TCase {
    tSystemType Kind;
    bool CIS, Tool;
    bool Aux, Unav, Light, Ageing, Thermal;
  };
  const TCase cases[] = {
      {stGrid, false, false, true, true, false, true, true},     {stGrid, true, false, true, true, true, true, true},
      {stBattery, true, false, false, false, false, false, true}, {stPumping, false, false, false, false, false, true, true},
      {stDCGrid, true, false, false, false, false, true, true},   {stGrid, false, true, false, false, false, true, false},
  };
  for (const TCase& c : cases) {
    const TLossPagesShown s = LossPagesShown(c.Kind, c.CIS, true, c.Tool);
    EXPECT_EQ(s[lpAuxiliaries], c.Aux) << c.Kind;
    EXPECT_EQ(s[lpUnavailability], c.Unav) << c.Kind;
    EXPECT_EQ(s[lpLightSoaking], c.Light) << c.Kind;
    EXPECT_EQ(s[lpAgeing], c.Ageing) << c.Kind;
    EXPECT_EQ(s[lpThermal], c.Thermal) << c.Kind;
  }
}

TEST(DetailedLossesRules, MountingDefaultsAreExclusiveAndFollowTypedFactors) {
  TMainArray a;
  ChooseMounting(a, ma_bits::kMountFree, true);
  EXPECT_DOUBLE_EQ(a.KTh, 29);
  ChooseMounting(a, ma_bits::kMountDomes, true);  // domes after free mounting: only domes stays
  EXPECT_FALSE(a.CalculBit(ma_bits::kMountFree));
  EXPECT_TRUE(a.CalculBit(ma_bits::kMountDomes));
  EXPECT_DOUBLE_EQ(a.KTh, 27);
  EXPECT_DOUBLE_EQ(a.KThVent, 0);
  ChooseMounting(a, ma_bits::kMountDomes, false);  // unticked: the factors stay
  EXPECT_DOUBLE_EQ(a.KTh, 27);

  a.KTh = 20.03;  // typed: within 0.05 of the semi-integrated default
  a.KThVent = 0;
  MountingFromFactors(a);
  EXPECT_TRUE(a.CalculBit(ma_bits::kMountSemi));
  EXPECT_FALSE(a.CalculBit(ma_bits::kMountFree) || a.CalculBit(ma_bits::kMountInsulated) ||
               a.CalculBit(ma_bits::kMountDomes));
  a.KThVent = 0.1;
  MountingFromFactors(a);
  EXPECT_FALSE(a.CalculBit(ma_bits::kMountSemi));
}

TEST(DetailedLossesRules, UnavailabilityDaysAndWarrantySlope) {
  TSysteme s;
  s.UnavFraction = 0.02;
  UnavDaysFromFraction(s);
  EXPECT_NEAR(s.UnavTotDuration, 7.30, 1e-9);  // 2 % of 365 days
  s.UnavTotDuration = 10;
  UnavFractionFromDays(s);
  EXPECT_NEAR(s.UnavFraction * 100, 2.74, 0.005);
  s.UnavTotDuration = 7.3;  // 175.2 h over 3 periods: 58 h each
  s.UnavNbPeriods = 3;
  UnavShareDurations(s);
  EXPECT_EQ(s.UnavDuration[1], 58);
  EXPECT_EQ(s.UnavDuration[3], 58);

  TAgeing g;
  g.ModuleYearWarr = {0, 0, 10, 20, 25};
  g.ModuleWarranty = {0, 98, 91, 84, 80};
  EXPECT_NEAR(WarrantySlope(g), -0.72, 1e-12);  // (80 - 98) / 25
  g.ModuleYearWarr[4] = 0;
  EXPECT_EQ(WarrantySlope(g), 0);
}

TEST(DetailedLossesRules, OkBooksOnlyARealChange) {
  TMainArray a;
  a.EnsureFirstSubArray();
  a.SubArray(1)->PQualityModP = -0.8;
  a.Ageing = std::make_unique<TAgeing>(&a);
  a.SetDegradation(true);
  TMainArray atOpen;
  atOpen.CopyInst(a);
  TSysteme s, sAtOpen;
  EXPECT_FALSE(CommitLosses(a, atOpen, s, sAtOpen, true));
  EXPECT_DOUBLE_EQ(a.SubArray(1)->PQualityModU, -0.8);  // current and voltage follow the power's quality
  // A new mismatch draw of the ageing alone is no edit, and is put back.
  a.DegradMismFactor = atOpen.DegradMismFactor + 0.3;
  EXPECT_FALSE(CommitLosses(a, atOpen, s, sAtOpen, true));
  EXPECT_DOUBLE_EQ(a.DegradMismFactor, atOpen.DegradMismFactor);
  a.KTh = 25;
  EXPECT_TRUE(CommitLosses(a, atOpen, s, sAtOpen, true));
  // Without degradation used, OK drops the ageing model (unless it is kept for the tool or the graph).
  a.SetDegradation(false);
  CommitLosses(a, atOpen, s, sAtOpen, false);
  EXPECT_EQ(a.Ageing, nullptr);
}

class DetailedLossesFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("losses_demo"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("losses_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
    Array = Variant->GetMainArray();
    ASSERT_NE(Array, nullptr);
  }
  void TearDown() override {
    if (Dlg && Dlg->isVisible()) Dlg->reject();
    Dlg.reset();
  }
  void Open() {
    Dlg = std::make_unique<TDetailedLossesForm>(Window.get(), *Variant);
    Dlg->TransferController().SetChangeInterval(50);
    Dlg->UnavSeed = [] { return 1234u; };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  QLineEdit* Edit(int aID) const { return Dlg->Control<QLineEdit>(aID); }
  QCheckBox* Box(int aID) const { return Dlg->Control<QCheckBox>(aID); }
  void Type(int aID, const QString& aText) { ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit(aID), aText)) << aID; }
  // The variant files of the project as they are on disk.
  std::map<std::string, QByteArray> VariantBytes() const {
    std::map<std::string, QByteArray> m;
    for (const std::string& f : Window->Session().VariantFiles()) {
      QFile file(QString::fromStdString(f));
      if (file.open(QIODevice::ReadOnly)) m[f] = file.readAll();
    }
    return m;
  }

  QString Projects;
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
  TMainArray* Array = nullptr;
  std::unique_ptr<TDetailedLossesForm> Dlg;
};

TEST_F(DetailedLossesFormTest, ThermalFactorsTickTheirMountingAndShowTheNOCT) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Type(kLossUvId, QStringLiteral("0"));
  Type(kLossUcId, QStringLiteral("25"));
  EXPECT_FALSE(Box(kLossMountSemiId)->isChecked());
  Type(kLossUcId, QStringLiteral("20.03"));
  EXPECT_TRUE(Box(kLossMountSemiId)->isChecked());
  EXPECT_TRUE(Array->CalculBit(ma_bits::kMountSemi));
  // Open circuit: NOCT = 20 + alpha x 800 / U.
  EXPECT_EQ(Edit(kLossNOCTId)->text().toDouble(), std::round(20 + Array->Alpha * 800 / 20.03));
  // The module loaded at its maximum power point takes P / U off the NOCT (P = PNom x 0.8 / area).
  const double openNOCT = Array->NOCTFromUFactor(Array->KTh, Array->KThVent);
  tarvik_testing::Press(Dlg->Control<QRadioButton>(kLossNOCTLoadedId));
  EXPECT_TRUE(Array->CalculBit(ma_bits::kNOCTLoaded));
  EXPECT_LT(Edit(kLossNOCTId)->text().toDouble(), std::round(openNOCT));
  tarvik_testing::Press(Dlg->Control<QRadioButton>(kLossNOCTOpenId));
  EXPECT_FALSE(Array->CalculBit(ma_bits::kNOCTLoaded));
  tarvik_testing::Press(Box(kLossMountDomesId));
  EXPECT_FALSE(Box(kLossMountSemiId)->isChecked());
  EXPECT_DOUBLE_EQ(Array->KTh, 27);
  EXPECT_EQ(Edit(kLossUcId)->text(), QStringLiteral("27.0"));
  Type(kLossUvId, QStringLiteral("0.1"));
  EXPECT_FALSE(Box(kLossMountDomesId)->isChecked());
  EXPECT_FALSE(Array->CalculBit(ma_bits::kMountDomes));
}

TEST_F(DetailedLossesFormTest, CancelAfterEditsOnSeveralPagesAndSubArraysLeavesTheFileAsItWas) {
  // A second sub-array, saved: the file the test compares with.
  auto second = std::make_unique<TSubArray>(Array);
  second->CopyInst(*Array->SubArray(1));
  second->Comment = "East roof";
  Array->AddSubArray(std::move(second));
  ASSERT_TRUE(Window->Session().Save().HasNoFatalError());
  const auto before = VariantBytes();
  ASSERT_FALSE(before.empty());
  const double mismatch1 = Array->SubArray(1)->PMismMPP;

  tarvik_testing::TMessageHook hook;
  hook.Default = false;  // "the same for all sub-arrays?": No
  ASSERT_NO_FATAL_FAILURE(Open());
  Type(kLossUcId, QStringLiteral("25"));
  Dlg->ShowPage(lpModule);
  EXPECT_TRUE(Dlg->SubArrayCombo()->isVisible());
  Type(kLossMismMPPId, QStringLiteral("3.5"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->SubArrayCombo(), 1));
  EXPECT_EQ(Array->NoSubArrayEff(), 2);
  Type(kLossMismMPPId, QStringLiteral("4.5"));
  Type(kLossLIDId, QStringLiteral("3"));
  EXPECT_DOUBLE_EQ(Array->SubArray(1)->PMismMPP, 3.5);  // each sub-array keeps its own edit
  EXPECT_DOUBLE_EQ(Array->SubArray(2)->PMismMPP, 4.5);
  EXPECT_EQ(hook.Messages().size(), 3u);
  // Yes: the other sub-array takes the value.
  hook.AnswerNext(true);
  Type(kLossStringMismId, QStringLiteral("0.7"));
  EXPECT_DOUBLE_EQ(Array->SubArray(1)->PMismString, 0.7);
  EXPECT_FALSE(Array->SubArray(1)->CalculBit(sa_bits::kDefaultPMismString));
  Dlg->ShowPage(lpSoiling);
  Type(kLossSoilYearId, QStringLiteral("3"));
  Dlg->ShowPage(lpUnavailability);
  Type(kLossUnavFracId, QStringLiteral("2"));
  EXPECT_EQ(Edit(kLossUnavDaysId)->text(), QStringLiteral("7.30"));
  Dlg->ShowPage(lpAgeing);
  tarvik_testing::Press(Dlg->Control<QCheckBox>(kLossAgeingUsedId));
  // The ohmic page: the wiring loss typed as a fraction gives the resistance it stands for.
  Dlg->ShowPage(lpOhmic);
  auto* ohmic = dynamic_cast<TOhmicPage*>(Dlg->Page(lpOhmic));
  ASSERT_NE(ohmic, nullptr);
  tarvik_testing::Press(ohmic->ByFractionRadio());
  const QString resistance = ohmic->ResistanceEdit()->text();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(ohmic->FractionEdit(), QStringLiteral("2.5")));
  EXPECT_NE(ohmic->ResistanceEdit()->text(), resistance);
  tarvik_testing::Press(Dlg->ButtonRow()->CancelButton());
  EXPECT_EQ(Dlg->result(), mrCancel);

  EXPECT_DOUBLE_EQ(Array->SubArray(1)->PMismMPP, mismatch1);
  ASSERT_TRUE(Window->Session().Save().HasNoFatalError());
  const auto after = VariantBytes();
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [path, bytes] : before) EXPECT_TRUE(after.at(path) == bytes) << path;
}

TEST_F(DetailedLossesFormTest, OkOverAWrongEntryStaysOpenAndOkWithoutChangeBooksNothing) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const double kth = Array->KTh;
  // A wrong Uc, then OK.
  tarvik_testing::RetypeEdit(Edit(kLossUcId), QStringLiteral("99"));
  tarvik_testing::Press(Dlg->ButtonRow()->OkButton());
  EXPECT_TRUE(Dlg->isVisible());
  EXPECT_DOUBLE_EQ(Array->KTh, kth);
  Type(kLossUcId, QStringLiteral("29"));
  tarvik_testing::Press(Dlg->ButtonRow()->OkButton());
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_TRUE(Dlg->OkChanged());
  EXPECT_DOUBLE_EQ(Array->KTh, 29);

  ASSERT_NO_FATAL_FAILURE(Open());
  tarvik_testing::Press(Dlg->ButtonRow()->OkButton());
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_FALSE(Dlg->OkChanged());
}

TEST_F(DetailedLossesFormTest, UnavailabilityDaysAndPeriodsFollowTheFraction) {
  TSysteme& sys = *Variant->Systeme;
  sys.SetBit(kSysBitUnavail, false);
  sys.UnavNbPeriods = 0;
  const uint8_t months[4] = {0, 1, 4, 8};
  for (int i = 1; i <= 3; ++i) sys.UnavBegDateTime[i] = TDate{90, months[i], 10, 8, 0, 0};
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpUnavailability);
  Type(kLossUnavFracId, QStringLiteral("2"));
  EXPECT_EQ(Edit(kLossUnavDaysId)->text(), QStringLiteral("7.30"));
  // No period yet: three, sharing 175.2 h as 58 h each (174 h: within 2 h of the total, no message).
  EXPECT_EQ(sys.UnavNbPeriods, 3);
  EXPECT_EQ(sys.UnavDuration[1], 58);
  EXPECT_EQ(sys.UnavDuration[3], 58);
  EXPECT_TRUE(Dlg->UnavMessageLabel()->text().isEmpty()) << Dlg->UnavMessageLabel()->text().toStdString();
  EXPECT_TRUE(sys.UsesUnavailability());
  // A new total draws the periods again within the meteo file's year (the demo's), in order, marked as drawn
  // (year 90): the seed fixes them.
  TDate first, last;
  ASSERT_TRUE(Variant->MeteoPeriod(first, last));
  const TDate from{90, first.Month, first.Day, first.Hour, 0, 0};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(sys.UnavBegDateTime[i].Year, 90) << i;
    EXPECT_GE(TDateHourDiff(sys.UnavBegDateTime[i], from), 0) << i;
    if (i > 1) {
      EXPECT_GE(CompareTDate(sys.UnavBegDateTime[i], sys.UnavBegDateTime[i - 1], 4), 0) << i;
    }
  }
  const TDate old1{90, 1, 10, 8, 0, 0}, old2{90, 4, 10, 8, 0, 0};
  EXPECT_FALSE(sys.UnavBegDateTime[1] == old1 && sys.UnavBegDateTime[2] == old2);
  // The pickers show the system's own starts; reading another field back leaves them.
  const TDate second = sys.UnavBegDateTime[2], third = sys.UnavBegDateTime[3];
  auto* picker = Dlg->Control<QDateTimeEdit>(kLossUnavDate1Id + 1);
  EXPECT_EQ(picker->dateTime().date().month(), second.Month);
  EXPECT_EQ(picker->dateTime().date().day(), second.Day);
  Type(kLossUnavDur1Id, QStringLiteral("60"));
  EXPECT_TRUE(sys.UnavBegDateTime[2] == second);
  EXPECT_TRUE(sys.UnavBegDateTime[3] == third);
  Type(kLossUnavDaysId, QStringLiteral("10"));
  EXPECT_NEAR(sys.UnavFraction * 100, 2.74, 0.005);
  // Two periods starting at the same hour overlap: said on the page.
  sys.UnavBegDateTime[2] = sys.UnavBegDateTime[1];
  Dlg->TransferController().StoreVariables();
  Type(kLossUnavNbId, QStringLiteral("2"));
  EXPECT_FALSE(Dlg->UnavMessageLabel()->text().isEmpty());
}

TEST_F(DetailedLossesFormTest, TheAgeingToolsModelIsEditedAloneAndTheIAMToolOpensOnTheSubArray) {
  // From the ageing tool: its own model, on the ageing page alone; the array gets no model of its own.
  Array->Ageing.reset();
  TAgeing toolAgeing;
  Dlg = std::make_unique<TDetailedLossesForm>(Window.get(), *Variant, &toolAgeing);
  Dlg->TransferController().SetChangeInterval(50);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  EXPECT_EQ(Dlg->ActivePage(), lpAgeing);
  for (int p = 0; p < lpCount; ++p) EXPECT_EQ(Dlg->Pages()->isTabVisible(p), p == lpAgeing) << p;
  Type(kLossAgeingDegradId, QStringLiteral("0.6"));
  EXPECT_DOUBLE_EQ(toolAgeing.ModuleDegradFactor, 0.6);
  EXPECT_EQ(Array->Ageing, nullptr);
  tarvik_testing::Press(Dlg->ButtonRow()->OkButton());
  EXPECT_EQ(Array->Ageing, nullptr);

  // The IAM page's button opens the IAM tool on the selected sub-array's law.
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpIAM);
  if (Box(kLossIAMFromModuleId)->isChecked()) tarvik_testing::Press(Box(kLossIAMFromModuleId));
  auto* toolButton = Dlg->Page(lpIAM)->findChild<QPushButton*>(QStringLiteral("IAMToolBtn"));
  ASSERT_TRUE(toolButton->isEnabled());
  const TIAM* opened = nullptr;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* t = dynamic_cast<TIAMToolForm*>(w); t != nullptr && t->isVisible()) {
        opened = &t->IAM();
        t->reject();
      }
  });
  tarvik_testing::Press(toolButton);
  ASSERT_NE(Array->SubArray(1)->IAM, nullptr);
  EXPECT_EQ(opened, Array->SubArray(1)->IAM.get());

  // The ohmic page is in place; another handed in takes its place.
  EXPECT_TRUE(Dlg->Pages()->isTabEnabled(lpOhmic));
  EXPECT_NE(dynamic_cast<TOhmicPage*>(Dlg->Page(lpOhmic)), nullptr);
  auto* ohmic = new QWidget;
  Dlg->SetOhmicPage(ohmic);
  EXPECT_TRUE(Dlg->Pages()->isTabEnabled(lpOhmic));
  EXPECT_EQ(Dlg->Page(lpOhmic), ohmic);
  EXPECT_EQ(Dlg->Pages()->widget(lpOhmic), ohmic);
}

TEST_F(DetailedLossesFormTest, SpectralCorrectionTakesAChosenSetOrTypedCoefficients) {
  // A meteo file with the relative humidity: the precipitable water is derived from it, the correction is usable.
  TMeteo* meteo = Variant->GetMeteoPrj();
  ASSERT_NE(meteo, nullptr);
  ASSERT_NE(meteo->VarMeteo, nullptr);
  if (!meteo->VarMeteo->Contains(viRelHum)) meteo->VarMeteo->AddVariable(viRelHum);
  ASSERT_TRUE(meteo->VarMeteo->Contains(viRelHum));
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpSpectral);
  auto* use = Box(kLossSpectralId);
  if (!use->isChecked()) tarvik_testing::Press(use);
  EXPECT_TRUE(Array->UsesFSSpectralCorr());
  EXPECT_TRUE(Dlg->SpectralMeteoLabel()->text().endsWith(UiText("SpcCrrItWillBeUsedForPrecWat")))
      << Dlg->SpectralMeteoLabel()->text().toStdString();
  if (Box(kLossSpectralTechId)->isChecked()) tarvik_testing::Press(Box(kLossSpectralTechId));
  EXPECT_FALSE(Array->GetUseDefaultCoeffs());
  auto* sets = Dlg->Control<QComboBox>(kLossSpectralSetId);
  ASSERT_TRUE(sets->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(sets, QString::fromStdString(TSpectralCorrection::GetCoeffSetStr(scCIGS))));
  const TSpectralCorrection* sc = Array->fSpectralCorrection->SpectralCorrection();
  EXPECT_EQ(sc->GetCoeffSetInt(), static_cast<int>(scCIGS));
  EXPECT_FALSE(Edit(kLossSpectralC0Id)->isEnabled());  // a named set's coefficients are its own
  // A custom set opens its coefficients to typing.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(sets, QString::fromStdString(TSpectralCorrection::GetCoeffSetStr(scCustom))));
  EXPECT_TRUE(Edit(kLossSpectralC0Id)->isEnabled());
  Type(kLossSpectralC0Id, QStringLiteral("0.85"));
  EXPECT_DOUBLE_EQ(sc->GetCoefficient(0), 0.85);
  EXPECT_EQ(sc->GetCoeffSetInt(), static_cast<int>(scCustom));
  EXPECT_TRUE(hook.Messages().empty());
}

TEST_F(DetailedLossesFormTest, AuxiliariesRefuseANegativeConsumption) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpAuxiliaries);
  if (!Box(kLossAuxUsedId)->isChecked()) tarvik_testing::Press(Box(kLossAuxUsedId));
  Type(kLossAuxPoutId, QStringLiteral("2"));
  EXPECT_DOUBLE_EQ(Variant->Systeme->AuxPower_Pout, 2);
  tarvik_testing::RetypeEdit(Edit(kLossAuxPoutId), QStringLiteral("-5"));
  tarvik_testing::Press(Dlg->ButtonRow()->OkButton());
  EXPECT_TRUE(Dlg->isVisible());
  EXPECT_DOUBLE_EQ(Variant->Systeme->AuxPower_Pout, 2);
}

TEST_F(DetailedLossesFormTest, AgeingShowsTheWarrantySlopeAndTheDashboardOpensTheDialog) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Dlg->HelpScreen(), 639);  // each page its help topic
  Dlg->ShowPage(lpAgeing);
  EXPECT_EQ(Dlg->HelpScreen(), 678);
  if (!Box(kLossAgeingUsedId)->isChecked()) tarvik_testing::Press(Box(kLossAgeingUsedId));
  Type(kLossWarranty1Id, QStringLiteral("98"));
  Type(kLossWarranty1Id + 3, QStringLiteral("80"));
  Type(kLossWarrYear2Id + 2, QStringLiteral("25"));
  EXPECT_TRUE(Dlg->WarrantySlopeLabel()->text().startsWith(QStringLiteral("-0.72"))) << Dlg->WarrantySlopeLabel()->text().toStdString();
  // A save of the model keeps its Monte-Carlo values; a save given up leaves the model as it was.
  ASSERT_FALSE(Box(kLossAgeingKeepMCId)->isChecked());
  Dlg->WhileSavingModel = [](TSaveObjPVForm& f) { f.reject(); };
  tarvik_testing::Press(Dlg->Page(lpAgeing)->findChild<QPushButton*>(QStringLiteral("AgeingSaveModelBtn")));
  EXPECT_FALSE(Dlg->Ageing()->KeepMCValues);
  EXPECT_FALSE(Box(kLossAgeingKeepMCId)->isChecked());
  // The overview button shows the system summary.
  ASSERT_TRUE(Dlg->OverviewButton()->isVisible());
  tarvik_testing::Press(Dlg->OverviewButton());
  ASSERT_NE(TSummaryForm::Instance(), nullptr);
  EXPECT_TRUE(TSummaryForm::Instance()->isVisible());
  TSummaryForm::Instance()->close();
  Dlg->reject();

  // From the dashboard: its button opens the dialog on the variant.
  Window->show();
  auto* button = Window->ProjectForm()->findChild<QPushButton*>(QStringLiteral("detailedLosses"));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  bool seen = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<TDetailedLossesForm*>(w); f != nullptr && f->isVisible()) {
        seen = true;
        f->reject();
      }
  });
  tarvik_testing::Press(button);
  EXPECT_TRUE(seen);
}

TEST_F(DetailedLossesFormTest, ModulePageDefaultsFollowWhatIsTypedAndTheStudiesOpen) {
  TSubArray& s1 = *Array->SubArray(1);
  ASSERT_NE(s1.PVModule, nullptr);
  ASSERT_TRUE(s1.PVModule->Technol == mtSiMono || s1.PVModule->Technol == mtSiPoly) << "a crystalline demo module";
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpModule);
  ASSERT_TRUE(Edit(kLossLIDId)->isVisible());
  // The LID: typing the default (2 %) ticks its box again, anything else unticks it.
  Type(kLossLIDId, QStringLiteral("2.2"));
  EXPECT_FALSE(s1.Calcul2Bit(sa_bits::kLIDDefault));
  EXPECT_FALSE(Box(kLossLIDDefId)->isChecked());
  Type(kLossLIDId, QStringLiteral("2.0"));
  EXPECT_TRUE(s1.Calcul2Bit(sa_bits::kLIDDefault));
  EXPECT_TRUE(Box(kLossLIDDefId)->isChecked());
  // The quality: a typed over-performance is said; its default box is a way back, a click never unticks it.
  Type(kLossQualityId, QStringLiteral("-1.5"));
  EXPECT_FALSE(s1.CalculBit(sa_bits::kDefaultPQuality));
  EXPECT_TRUE(Dlg->QualityNegLabel()->isVisible());
  tarvik_testing::Press(Box(kLossQualityDefId));
  EXPECT_TRUE(s1.CalculBit(sa_bits::kDefaultPQuality));
  EXPECT_DOUBLE_EQ(s1.PQualityModP, s1.GetPQualityModP());
  tarvik_testing::Press(Box(kLossQualityDefId));
  EXPECT_TRUE(Box(kLossQualityDefId)->isChecked());
  EXPECT_DOUBLE_EQ(s1.PQualityModP, s1.GetPQualityModP());
  // The two detailed studies: the modules' mismatch of this array, the strings' of the variant.
  std::vector<QString> opened;
  Dlg->RunTool = [&](TFormAnc& aTool) {
    opened.push_back(aTool.objectName());
    return int(mrCancel);
  };
  tarvik_testing::Press(Dlg->Page(lpModule)->findChild<QPushButton*>(QStringLiteral("ModulesMismatchButton")));
  tarvik_testing::Press(Dlg->Page(lpModule)->findChild<QPushButton*>(QStringLiteral("StringMismatchBtn")));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[0], opened[1]);
  // The losses graph: the sub-array's characteristics with the quality loss just typed, the dialog still open.
  Type(kLossQualityId, QStringLiteral("3.0"));
  double plotted = 0;
  const TSubArray* drawn = nullptr;
  Dlg->RunTool = [&](TFormAnc& aTool) {
    if (auto* graph = dynamic_cast<TArrayLossesPlotForm*>(&aTool)) {
      drawn = &graph->Plot().SubArray;
      plotted = drawn->PQualityModP;
    }
    return int(mrCancel);
  };
  tarvik_testing::Press(Dlg->ButtonRow()->findChild<QPushButton*>(QStringLiteral("LossGraphBtn")));
  EXPECT_EQ(drawn, &s1);
  EXPECT_DOUBLE_EQ(plotted, 3.0);
  EXPECT_TRUE(Dlg->isVisible());
}

TEST_F(DetailedLossesFormTest, ApplyToAllGivesThePageOfOneSubArrayToTheOthers) {
  auto second = std::make_unique<TSubArray>(Array);
  second->CopyInst(*Array->SubArray(1));
  TSubArray* s2 = second.get();
  Array->AddSubArray(std::move(second));
  tarvik_testing::TMessageHook hook;
  hook.Default = false;  // "the same for all sub-arrays?": No, each change stays on its sub-array
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpModule);
  ASSERT_TRUE(Dlg->CopyToAllButton()->isVisible());
  Type(kLossMismMPPId, QStringLiteral("3.5"));
  Type(kLossQualityId, QStringLiteral("1.2"));
  EXPECT_NE(s2->PMismMPP, 3.5);
  const size_t asked = hook.Messages().size();
  tarvik_testing::Press(Dlg->CopyToAllButton());
  EXPECT_EQ(hook.Messages().size(), asked);  // no question
  EXPECT_DOUBLE_EQ(s2->PMismMPP, 3.5);
  EXPECT_DOUBLE_EQ(s2->PQualityModP, 1.2);
  EXPECT_FALSE(s2->CalculBit(sa_bits::kDefaultPMismMPP));
  // Whole-system pages have nothing to give.
  Dlg->ShowPage(lpSoiling);
  EXPECT_FALSE(Dlg->CopyToAllButton()->isVisible());
}

TEST_F(DetailedLossesFormTest, SoilingYearlyDefaultMonthlyMeanAndWinterCopy) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpSoiling);
  Type(kLossSoilYearId, QStringLiteral("1.5"));
  EXPECT_FALSE(Box(kLossSoilYearDefId)->isChecked());
  tarvik_testing::Press(Box(kLossSoilYearDefId));
  EXPECT_DOUBLE_EQ(Array->SoilingLoss, 0.03);
  EXPECT_EQ(Edit(kLossSoilYearId)->text(), QStringLiteral("3.0"));
  // Monthly values: the yearly one is their mean, no longer typed nor a default.
  if (!Box(kLossSoilMonthlyId)->isChecked()) tarvik_testing::Press(Box(kLossSoilMonthlyId));
  for (int m = 0; m < 12; ++m) Type(kLossSoilJanId + m, m < 6 ? QStringLiteral("1") : QStringLiteral("3"));
  EXPECT_NEAR(Array->SoilingLoss, 0.02, 1e-12);
  EXPECT_FALSE(Edit(kLossSoilYearId)->isEnabled());
  EXPECT_FALSE(Box(kLossSoilYearDefId)->isVisible());
  EXPECT_FALSE(Array->CalculBit(ma_bits::kYearlySoiling));
  // Greensboro is north of the equator: January is copied to every month.
  ASSERT_EQ(Variant->SgnLat(), 1);
  auto* copy = Dlg->Page(lpSoiling)->findChild<QPushButton*>(QStringLiteral("SetSoilingButton"));
  EXPECT_EQ(copy->text(), UiText("SetAllAsJanuary"));
  Type(kLossSoilJanId, QStringLiteral("4"));
  tarvik_testing::Press(copy);
  for (size_t m = 1; m <= 12; ++m) EXPECT_DOUBLE_EQ(Array->SoilingLossM[m], 0.04) << m;
  EXPECT_NEAR(Array->SoilingLoss, 0.04, 1e-12);
}

TEST_F(DetailedLossesFormTest, AuxiliariesInThePlantsUnitAndErasedWhenNotUsed) {
  TSysteme& sys = *Variant->Systeme;
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpAuxiliaries);
  // The continuous and night consumptions in W for a plant up to 50 kW of inverters, else in kW.
  const bool inW = Array->PNomInvAC() <= 50;
  EXPECT_EQ(Dlg->RowUnit(Edit(kLossAuxConstId))->text(), inW ? QStringLiteral("W") : QStringLiteral("kW"));
  if (!Box(kLossAuxUsedId)->isChecked()) tarvik_testing::Press(Box(kLossAuxUsedId));
  Type(kLossAuxConstId, QStringLiteral("150"));
  EXPECT_DOUBLE_EQ(sys.AuxPower_Const, inW ? 150 : 150000);
  Type(kLossAuxNightId, QStringLiteral("20"));
  Type(kLossAuxPoutId, QStringLiteral("2"));
  tarvik_testing::Press(Box(kLossAuxUsedId));
  EXPECT_FALSE(sys.UsesAuxiliaries());
  EXPECT_DOUBLE_EQ(sys.AuxPower_Const, 0);
  EXPECT_DOUBLE_EQ(sys.AuxPower_Night, 0);
  EXPECT_DOUBLE_EQ(sys.AuxPower_Pout, 0);
  EXPECT_FALSE(Edit(kLossAuxConstId)->isEnabled());
}

TEST_F(DetailedLossesFormTest, SpectralCorrectionSaysWhatTheMeteoAndModulesGive) {
  TMeteo* meteo = Variant->GetMeteoPrj();
  ASSERT_NE(meteo, nullptr);
  ASSERT_FALSE(meteo->VarMeteo->Contains(viPrecWat));
  const bool humidity = meteo->VarMeteo->Contains(viRelHum);
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpSpectral);
  // One module type in the demo: its model is named, the correction may be switched on.
  EXPECT_TRUE(Dlg->SpectralModulesLabel()->text().startsWith(UiText("PVmoduleModel")))
      << Dlg->SpectralModulesLabel()->text().toStdString();
  ASSERT_TRUE(Box(kLossSpectralId)->isEnabled());
  tarvik_testing::TMessageHook hook;
  if (Box(kLossSpectralId)->isChecked()) tarvik_testing::Press(Box(kLossSpectralId));
  tarvik_testing::Press(Box(kLossSpectralId));
  EXPECT_TRUE(Array->UsesFSSpectralCorr());
  if (humidity) {
    EXPECT_TRUE(Dlg->SpectralMeteoLabel()->text().endsWith(UiText("SpcCrrItWillBeUsedForPrecWat")));
    EXPECT_TRUE(hook.Messages().empty());
    EXPECT_TRUE(Box(kLossSpectralTechId)->isEnabled());
  } else {
    // Neither precipitable water nor humidity: the user is told, the correction is on all the same, the model's
    // settings stay greyed and the page says why.
    ASSERT_EQ(hook.Messages().size(), 1u);
    EXPECT_EQ(hook.Messages()[0].Text, UiText("SpcCrrNoPrecWatNorRelHum"));
    EXPECT_EQ(Dlg->SpectralMeteoLabel()->text(), UiText("SpcCrrNoPrecWatNorRelHum"));
    EXPECT_FALSE(Box(kLossSpectralTechId)->isEnabled());
    EXPECT_FALSE(Dlg->Control<QComboBox>(kLossSpectralSetId)->isEnabled());
  }
}

}  // namespace
}  // namespace tarvik::ui
