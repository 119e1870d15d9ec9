// The detailed losses dialog: its rules on model objects (which pages a system shows, the exclusive mounting
// defaults, unavailability days from the fraction, the warranty's slope, what OK books), then the dialog on a copy
// of the demo project as a user types into it: a Cancel after edits on several pages and two sub-arrays leaves the
// variant file byte for byte as it was, OK over a wrong entry stays open, a negative auxiliary is refused, and the
// dashboard's button opens it.
#include <cmath>
#include <map>
#include <memory>
#include <string>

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

#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/losses/ageing.h"
#include "project/losses/spectral_correction.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "components/pv_module/iam.h"
#include "ui/components/pvmodule/iam_tool_form.h"
#include "ui/framework/button_row.h"
#include "ui/gridsystem/summary_form.h"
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
  // The pickers show the system's own starts; reading another field back leaves them.
  auto* picker = Dlg->Control<QDateTimeEdit>(kLossUnavDate1Id + 1);
  EXPECT_EQ(picker->dateTime().date().month(), 4);
  Type(kLossUnavDur1Id, QStringLiteral("60"));
  EXPECT_EQ(sys.UnavBegDateTime[2].Month, 4);
  EXPECT_EQ(sys.UnavBegDateTime[3].Month, 8);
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
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpSpectral);
  auto* use = Box(kLossSpectralId);
  if (!use->isChecked()) tarvik_testing::Press(use);
  EXPECT_TRUE(Array->UsesFSSpectralCorr());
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

}  // namespace
}  // namespace tarvik::ui
