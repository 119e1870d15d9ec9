// The detailed losses dialog: its rules on model objects (which pages a system shows, the exclusive mounting
// defaults, unavailability days from the fraction, the warranty's slope, what OK books), then the dialog on a copy
// of the demo project as a user types into it: a Cancel after edits on several pages and two sub-arrays leaves the
// variant file byte for byte as it was, OK over a wrong entry stays open, a negative auxiliary is refused, and the
// dashboard's button opens it.
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QApplication>

#include <gtest/gtest.h>

#include "../shading/shading_log_capture.h"
#include "meteo/meteo.h"
#include "util/core/runtime_env.h"
#include "project/array/array_links.h"
#include "ui/framework/help_window.h"
#include "project/array/main_array.h"
#include "simvars/var_simul_list.h"
#include "project/array/sub_array.h"
#include "project/losses/ageing.h"
#include "project/losses/spectral_correction.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "components/converters/converter.h"
#include "components/pv_module/iam.h"
#include "plot/content/curve_set_plot.h"
#include "plot/editing/iam_plot.h"
#include "ui/components/common/model_image.h"
#include "components/content/report_content.h"
#include "components/pv_module/pv_module.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/transfer_control.h"
#include "base/environment/params.h"
#include "project/project/project.h"
#include "util/core/error_list.h"
#include "util/files/path_utils.h"
#include "util/text/dates.h"
#include "ui/components/pvmodule/iam_tool_form.h"
#include "ui/framework/button_row.h"
#include "ui/framework/ui_text.h"
#include "ui/gridsystem/summary_form.h"
#include "ui/losses/array_losses_plot_form.h"
#include "ui/losses/array_behaviour_form.h"
#include "ui/losses/detailed_losses_form.h"
#include "ui/losses/ohmic_page.h"
#include "ui/losses/transformer_group.h"
#include "ui/losses/detailed_losses_rules.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/shell/main_window.h"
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

// The modules' yearly dispersion by default: the whole default without optimizers; with them only the modules in
// series on one optimizer input mismatch (none for one, a quarter for two, a half for three, three quarters for
// four, the whole from five on).
TEST(DetailedLossesRules, AgeingDispersionDefaultFollowsTheModulesPerOptimizerInput) {
  struct TCase {
    bool Optimizers;
    double NPerInput, Expected;
  };
  for (const TCase& k : {TCase{false, 0, 0.4}, TCase{true, 1, 0}, TCase{true, 2, 0.1}, TCase{true, 2.4, 0.1},
                         TCase{true, 3, 0.2}, TCase{true, 4, 0.3}, TCase{true, 6, 0.4}})
    EXPECT_NEAR(AgeingDispersionDefault(0.4, k.Optimizers, k.NPerInput), k.Expected, 1e-12) << k.NPerInput;
}

// The name an ageing model is saved under: its own when it is a valid model file name, else the project's name with
// the model's extension (the folder and the project's extension dropped); its own when there is no project name.
TEST(DetailedLossesRules, AgeingModelFileNameFallsBackOnTheProjectsName) {
  struct TCase {
    const char *Own, *Project, *Expected;
  };
  for (const TCase& k : {TCase{"", "Farm.PRJ", "Farm.AGE"}, TCase{"", "/data/Projects/Farm.PRJ", "Farm.AGE"},
                         TCase{"Mine.AGE", "Farm.PRJ", "Mine.AGE"}, TCase{"mine.age", "Farm.PRJ", "mine.age"},
                         TCase{"Mine.MOD", "Farm.PRJ", "Farm.AGE"}, TCase{"Mi?ne.AGE", "Farm.PRJ", "Farm.AGE"},
                         TCase{"", "", ""}})
    EXPECT_EQ(AgeingModelFileName(k.Own, k.Project), k.Expected) << k.Own << " / " << k.Project;
}

// Light soaking given to the other sub-arrays: "from the module" gives each its own module's gain (a module that
// defines none leaves its sub-array as it was), the default or a typed value is copied.
TEST(DetailedLossesRules, LightSoakingFromTheModuleIsEachSubArraysOwnModulesGain) {
  TMainArray a;
  const auto cisSub = [&a](double aGain) {
    auto s = std::make_unique<TSubArray>(&a);
    s->PVModule = std::make_unique<TPVModule>();
    s->PVModule->Technol = mtCIS;
    s->PVModule->LightSoak = aGain;
    TSubArray* made = s.get();
    a.AddSubArray(std::move(s));
    return made;
  };
  TSubArray* first = cisSub(3.0);
  TSubArray* second = cisSub(1.5);
  TSubArray* third = cisSub(0);  // its module states no gain
  third->LightSoaking = 0.4;
  const uint32_t thirdFlags = third->Calcul2;
  first->SetCalcul2Bit(sa_bits::kLightSoakFromModule, true);
  first->SetLightSoakingEff();
  ASSERT_DOUBLE_EQ(first->LightSoaking, 3.0);
  a.SelectSubArray(1);
  ASSERT_EQ(a.SubArrayEff(), first);
  ASSERT_TRUE(ExtendToOtherSubArrays(a, slLightSoaking));
  EXPECT_DOUBLE_EQ(second->LightSoaking, 1.5);
  EXPECT_TRUE(second->Calcul2Bit(sa_bits::kLightSoakFromModule));
  EXPECT_DOUBLE_EQ(third->LightSoaking, 0.4);
  EXPECT_EQ(third->Calcul2, thirdFlags);
  // A typed value: copied as it is, no flag.
  first->SetCalcul2Bit(sa_bits::kLightSoakFromModule, false);
  first->LightSoaking = 2.5;
  ASSERT_TRUE(ExtendToOtherSubArrays(a, slLightSoaking));
  EXPECT_DOUBLE_EQ(second->LightSoaking, 2.5);
  EXPECT_FALSE(second->Calcul2Bit(sa_bits::kLightSoakFromModule));
}

// The LID given to the other sub-arrays: "from the module" gives each its own module's LID (a module that states
// none leaves its sub-array as it was); a typed value is copied and no target keeps reading its module instead.
TEST(DetailedLossesRules, LIDFromTheModuleIsEachSubArraysOwnModulesLID) {
  TMainArray a;
  const auto siSub = [&a](double aLid) {
    auto s = std::make_unique<TSubArray>(&a);
    s->PVModule = std::make_unique<TPVModule>();
    s->PVModule->Technol = mtSiPoly;
    s->PVModule->LidLossF = aLid;
    TSubArray* made = s.get();
    a.AddSubArray(std::move(s));
    return made;
  };
  TSubArray* first = siSub(2.0);
  TSubArray* second = siSub(1.0);
  TSubArray* third = siSub(0);  // its module states no LID
  third->LIDLoss = 0.4;
  const uint32_t thirdFlags = third->Calcul2;
  first->SetCalcul2Bit(sa_bits::kLIDFromModule, true);
  first->SetLidLossEff();
  ASSERT_DOUBLE_EQ(first->LIDLoss, 2.0);
  a.SelectSubArray(1);
  ASSERT_EQ(a.SubArrayEff(), first);
  ASSERT_TRUE(ExtendToOtherSubArrays(a, slLID));
  EXPECT_DOUBLE_EQ(second->LidLossOfSimul(), 1.0);
  EXPECT_TRUE(second->Calcul2Bit(sa_bits::kLIDFromModule));
  EXPECT_DOUBLE_EQ(third->LIDLoss, 0.4);
  EXPECT_EQ(third->Calcul2, thirdFlags);
  // A typed value: what every target simulates with, its module's own LID left aside.
  first->SetCalcul2Bit(sa_bits::kLIDFromModule, false);
  first->LIDLoss = 2.5;
  ASSERT_TRUE(ExtendToOtherSubArrays(a, slLID));
  EXPECT_DOUBLE_EQ(second->LidLossOfSimul(), 2.5);
  EXPECT_FALSE(second->Calcul2Bit(sa_bits::kLIDFromModule));
}

// A program log again after a test read its own: the tests after it read theirs.
void RestoreProgramLog() {
  SetGlobalLog(std::make_unique<TLogFile>(tarvik_testing::UiTestFolder(QStringLiteral("losses_log")).toStdString(), 16,
                                          20, 5, 5));
}

// One value or flag of the selected sub-array given to the others, by kind: each copies its own field, the module
// kinds take each target's own module's figure (a module stating none leaves the target as it was), the default
// kinds each target's own default; another kind is told and changes nothing; a single sub-array gives nothing.
TEST(DetailedLossesRules, ExtendToOtherArraysGivesEachKindItsField) {
  TMainArray a;
  const auto sub = [&a](double aLid, double aSoak) {
    auto s = std::make_unique<TSubArray>(&a);
    s->PVModule = std::make_unique<TPVModule>();
    s->PVModule->Technol = mtSiPoly;
    s->PVModule->LidLossF = aLid;
    s->PVModule->LightSoak = aSoak;
    TSubArray* made = s.get();
    a.AddSubArray(std::move(s));
    return made;
  };
  TSubArray* src = sub(2.0, 3.0);
  EXPECT_FALSE(ExtendToOtherArrays(a, 3, 0)) << "a single sub-array";
  TSubArray* t = sub(1.0, 1.5);
  TSubArray* none = sub(0, 0);  // its module states no LID and no gain
  a.SelectSubArray(1);
  src->LIDLoss = 2.5;
  src->LightSoaking = 4.5;
  src->PMismMPP = 3.5;
  src->PQualityModP = -0.7;
  src->PMismString = 0.45;
  src->SetCalculBit(sa_bits::kDefaultPMismMPP, true);
  src->SetCalcul2Bit(sa_bits::kLIDFromModule, true);
  struct TCase {
    int Kind;
    double (*Field)(const TSubArray&);
    double Target, NoModule;  // the target's value after; the module-less target's (NaN: its own default)
  };
  const double own = std::nan("");
  const TCase cases[] = {
      {3, [](const TSubArray& s) { return s.LIDLoss; }, 2.5, 2.5},
      {5, [](const TSubArray& s) { return s.LightSoaking; }, 4.5, 4.5},
      {8, [](const TSubArray& s) { return s.PMismMPP; }, 3.5, 3.5},
      {10, [](const TSubArray& s) { return s.PQualityModP; }, -0.7, -0.7},
      {21, [](const TSubArray& s) { return s.PMismString; }, 0.45, 0.45},
      {4, [](const TSubArray& s) { return s.LIDLoss; }, 1.0, 0.25},
      {6, [](const TSubArray& s) { return s.LightSoaking; }, 1.5, 0.25},
      {9, [](const TSubArray& s) { return s.PMismMPP; }, own, own},
      {11, [](const TSubArray& s) { return s.PQualityModP; }, own, own},
      {22, [](const TSubArray& s) { return s.PMismString; }, own, own}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    for (TSubArray* x : {t, none}) x->LIDLoss = x->LightSoaking = x->PMismMPP = x->PQualityModP = x->PMismString = 0.25;
    ASSERT_TRUE(ExtendToOtherArrays(a, c.Kind, 0));
    if (std::isnan(c.Target)) {
      const double tDefault = c.Kind == 9 ? t->MPPMismatchDefault() : c.Kind == 11 ? t->GetPQualityModP() : t->StringMismatchDefault();
      EXPECT_DOUBLE_EQ(c.Field(*t), tDefault);
    } else {
      EXPECT_DOUBLE_EQ(c.Field(*t), c.Target);
      EXPECT_DOUBLE_EQ(c.Field(*none), c.NoModule);
    }
  }
  // The flag kinds copy the one bit named, of Calcul and of Calcul2.
  ASSERT_TRUE(ExtendToOtherArrays(a, 1, sa_bits::kDefaultPMismMPP));
  ASSERT_TRUE(ExtendToOtherArrays(a, 2, sa_bits::kLIDFromModule));
  EXPECT_TRUE(t->CalculBit(sa_bits::kDefaultPMismMPP));
  EXPECT_TRUE(t->Calcul2Bit(sa_bits::kLIDFromModule));
  EXPECT_FALSE(t->Calcul2Bit(sa_bits::kLIDDefault));
  // Another kind: told, nothing changed.
  const uint32_t flags = t->Calcul, flags2 = t->Calcul2;
  t->LIDLoss = 0.25;
  std::string text;
  {
    shading_test::TLogCapture log("extend_kinds");
    EXPECT_TRUE(ExtendToOtherArrays(a, 7, 0));
    text = log.Text();
  }
  RestoreProgramLog();
  EXPECT_NE(text.find("Kind 7 of the value to extend is not defined"), std::string::npos) << text;
  EXPECT_EQ(t->Calcul, flags);
  EXPECT_EQ(t->Calcul2, flags2);
  EXPECT_DOUBLE_EQ(t->LIDLoss, 0.25);
}

// The losses as the dialog leaves them go to the developer log: the wiring summary and the array's AC circuit text.
TEST(DetailedLossesRules, OkLogsTheArraysACCircuit) {
  // The process's own log is read back: the window tests after this one write to it and read it in their turn.
  tarvik_testing::EnsureUiApp();
  shading_test::TDebugModeScope debug(true);
  ASSERT_TRUE(GlobalLogExists());
  WithGlobalLog([](TLogFile& aLog) { aLog.NLines = 0; });  // earlier tests may have filled it to its line limit
  std::ifstream file(GlobalLogFileName());
  file.seekg(0, std::ios::end);  // only what this OK writes
  TMainArray a;
  a.EnsureFirstSubArray();
  TMainArray atOpen;
  atOpen.CopyInst(a);
  TSysteme s, sAtOpen;
  (void)CommitLosses(a, atOpen, s, sAtOpen, true);
  file.clear();
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("MainArray: IsResACdefined = "), std::string::npos) << text;
  EXPECT_NE(text.find("CommitLosses"), std::string::npos) << text;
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
  // A wire of a level switched off (no AC wiring): an edit leaves none.
  a.SetResACDefined(false);
  a.SetMVTransfoDefined(false);
  a.ACWireLength = 40;
  ASSERT_EQ(a.MVNbTransfos, 1);
  EXPECT_TRUE(CommitLosses(a, atOpen, s, sAtOpen, true));
  EXPECT_DOUBLE_EQ(a.ACWireLength, 0);
  EXPECT_EQ(a.MVNbTransfos, 0);  // no MV transformer anywhere: none counted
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
    tarvik_testing::ReadBackAfterTyping(*Dlg);
    Dlg->UnavSeed = [this] { return Seed; };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  // The dialog left, the project saved, and opened again in a new session.
  void SaveAndReopen() {
    Dlg.reset();
    ASSERT_TRUE(Window->Session().Save().HasNoFatalError());
    const QString prj = QString::fromStdString(Window->Session().ProjectPath());
    Window.reset();
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("losses_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    ASSERT_TRUE(Window->OpenProject(prj));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
    Array = Variant->GetMainArray();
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
  uint32_t Seed = 1234u;  // of the unavailability periods drawn
};

TEST_F(DetailedLossesFormTest, ThermalFactorsTickTheirMountingAndShowTheNOCT) {
  // A variant stored with the measured array temperature, on a meteo file that has none: box hidden, flag cleared.
  ASSERT_FALSE(Variant->MeteoSimul && Variant->MeteoSimul->GetMetOption(meoTempArrayMeasured));
  Array->SetCalculBit(ma_bits::kTempArrayMeasured, true);
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_FALSE(Box(kLossTempMeasuredId)->isVisible());
  EXPECT_FALSE(Array->UsesTempArrayMeasured());
  EXPECT_TRUE(Edit(kLossUcId)->isEnabled());
  Type(kLossUvId, QStringLiteral("0"));
  Type(kLossUcId, QStringLiteral("25"));
  EXPECT_FALSE(Box(kLossMountSemiId)->isChecked());
  Type(kLossUcId, QStringLiteral("20.03"));
  EXPECT_TRUE(Box(kLossMountSemiId)->isChecked());
  EXPECT_TRUE(Array->CalculBit(ma_bits::kMountSemi));
  // The NOCT stays behind its warning until the user asks to see it; then it stays shown.
  EXPECT_FALSE(Edit(kLossNOCTId)->isVisible());
  EXPECT_FALSE(Dlg->Control<QRadioButton>(kLossNOCTLoadedId)->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("NOCTShowBtn")));
  EXPECT_FALSE(Dlg->findChild<QWidget*>(QStringLiteral("NOCTInfoGroupB"))->isVisible());
  EXPECT_TRUE(Edit(kLossNOCTId)->isVisible());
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

// Opened on another page, the thermal page shows the NOCT of the array's factors once the user turns to it.
TEST_F(DetailedLossesFormTest, TheThermalPageReachedLaterShowsTheNOCTOfTheFactors) {
  Dlg = std::make_unique<TDetailedLossesForm>(Window.get(), *Variant);
  tarvik_testing::ReadBackAfterTyping(*Dlg);
  Dlg->ShowPage(lpModule);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  Dlg->ShowPage(lpThermal);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Dlg, QStringLiteral("NOCTShowBtn")));
  ASSERT_TRUE(Edit(kLossNOCTId)->isVisible());
  EXPECT_EQ(Edit(kLossNOCTId)->text().toDouble(), std::round(Array->NOCTFromUFactor(Array->KTh, Array->KThVent)));
}

// The constant loss factor takes what the hidden parameters' range allows, and no more.
TEST_F(DetailedLossesFormTest, TheConstantLossFactorKeepsWithinTheHiddenParametersRange) {
  const struct TRestore {
    TParams AtStart = GlobalParams();
    ~TRestore() { SetGlobalParams(AtStart); }
  } restore;
  TParams p = restore.AtStart;
  p.SetVal(pi_HeatLossMin, 5);
  p.SetVal(pi_HeatLossMax, 50);
  SetGlobalParams(p);
  ASSERT_NO_FATAL_FAILURE(Open());
  Type(kLossUcId, QStringLiteral("45"));
  EXPECT_DOUBLE_EQ(Array->KTh, 45);
  Type(kLossUcId, QStringLiteral("6"));
  EXPECT_DOUBLE_EQ(Array->KTh, 6);
  tarvik_testing::RetypeEdit(Edit(kLossUcId), QStringLiteral("55"));
  tarvik_testing::Press(Dlg->ButtonRow()->OkButton());
  EXPECT_TRUE(Dlg->isVisible());
  EXPECT_DOUBLE_EQ(Array->KTh, 6);
  tarvik_testing::Press(Dlg->ButtonRow()->CancelButton());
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

// What the dialog does goes to the program log: each control left, each store with its sender and page, the page
// and sub-array changes, the IAM law kept on leaving its page (as it was and as it is), and an OK that changed
// something with the masks, flags and AC wire before and after.
TEST_F(DetailedLossesFormTest, TheStoreCycleAndAnEditedOkAreLogged) {
  auto second = std::make_unique<TSubArray>(Array);
  second->CopyInst(*Array->SubArray(1));
  second->Comment = "East roof";
  Array->AddSubArray(std::move(second));
  tarvik_testing::TMessageHook hook;
  hook.Default = false;  // "the same for all sub-arrays?": No
  std::string text;
  {
    shading_test::TLogCapture log("losses_cycle");
    ASSERT_NO_FATAL_FAILURE(Open());
    Type(kLossUcId, QStringLiteral("25"));
    Dlg->ShowPage(lpModule);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->SubArrayCombo(), 1));
    Dlg->ShowPage(lpIAM);
    if (Box(kLossIAMFromModuleId)->isChecked()) tarvik_testing::Press(Box(kLossIAMFromModuleId));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->IAMModeCombo(), 0));
    Type(kLossIAMB0Id, QStringLiteral("0.123"));
    // The loss graph over the IAM page commits the law first, as OK does: the question comes before the graph.
    size_t askedBeforeGraph = 0;
    Dlg->RunTool = [&](TFormAnc&) {
      askedBeforeGraph = hook.Messages().size();
      return int(mrCancel);
    };
    const size_t beforeGraph = hook.Messages().size();
    tarvik_testing::Press(Dlg->ButtonRow()->findChild<QPushButton*>(QStringLiteral("LossGraphBtn")));
    ASSERT_EQ(hook.Messages().size(), beforeGraph + 1);
    EXPECT_EQ(askedBeforeGraph, beforeGraph + 1);
    EXPECT_EQ(hook.Messages().back().Text, UiText("DoYouWantExtend"));
    // The law changed: asked whether all sub-arrays take it, under a warning's title; once committed, leaving the
    // page asks no more.
    EXPECT_EQ(hook.Messages().back().Caption, UiText("Warning", toCapital));
    const size_t asked = hook.Messages().size();
    Dlg->ShowPage(lpSoiling);
    EXPECT_EQ(hook.Messages().size(), asked);
    tarvik_testing::Press(Dlg->ButtonRow()->OkButton());
    EXPECT_FALSE(Dlg->isVisible());
    text = log.Text();
  }
  RestoreProgramLog();
  for (const char* line : {"Exit ThermalUcFactEdit, page 0", "In ThermalUcFactEdit, page 0", "Out ", "Before StoreVariables, sub-array 2",
                           "After StoreVariables, sub-array 2", "Page 2 -> 4", "IAM at entry: ", "IAM kept: ",
                           "bo_IAM = 0.123", "IsEqualLosses = ", "MainArray.Calcul: ", "System.Calcul: ",
                           "ACWireNoSect: ", "ACWireLength: ", "Calcul bits 16/20/21: "})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST_F(DetailedLossesFormTest, OkOverAWrongEntryStaysOpenAndOkWithoutChangeBooksNothing) {
  // The mismatch default ticked over a value of another layout (the default of 15 modules in series is 2 %): the
  // page shows today's default, which an OK keeps with an edit and gives back without one.
  TSubArray& sub = *Array->SubArray(1);
  ASSERT_TRUE(sub.CalculBit(sa_bits::kDefaultPMismMPP));
  ASSERT_EQ(sub.NModSerie, 15);
  const double stale = 1.2;
  sub.PMismMPP = stale;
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
  EXPECT_DOUBLE_EQ(Array->SubArray(1)->PMismMPP, 2.0);
  // No MV transformer: the edit leaves none counted, which the next OK below must not take for a wrong entry.
  ASSERT_EQ(Array->HasMVTransfoGlob(), 0);
  EXPECT_EQ(Array->MVNbTransfos, 0);

  Array->SubArray(1)->PMismMPP = stale;
  ASSERT_TRUE(Window->Session().Save().HasNoFatalError());
  const auto saved = VariantBytes();
  ASSERT_NO_FATAL_FAILURE(Open());
  tarvik_testing::Press(Dlg->ButtonRow()->OkButton());
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_FALSE(Dlg->OkChanged());
  EXPECT_DOUBLE_EQ(Array->SubArray(1)->PMismMPP, stale);
  ASSERT_TRUE(Window->Session().Save().HasNoFatalError());
  const auto after = VariantBytes();
  ASSERT_EQ(after.size(), saved.size());
  for (const auto& [path, bytes] : saved) EXPECT_TRUE(after.at(path) == bytes) << path;

  // An MV transformer chosen again counts one.
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpOhmic);
  auto* ohmic = dynamic_cast<TOhmicPage*>(Dlg->Page(lpOhmic));
  ASSERT_NE(ohmic, nullptr);
  if (!ohmic->ACPresentBox()->isChecked()) tarvik_testing::Press(ohmic->ACPresentBox());
  tarvik_testing::Press(ohmic->UsesMVTransformerBox());
  ASSERT_TRUE(Array->IsMVTransfoDefined());
  EXPECT_EQ(Array->MVNbTransfos, 1);
  auto* count = Dlg->Control<QLineEdit>(kTrfNbMVId);
  ASSERT_NE(count, nullptr);
  EXPECT_TRUE(count->isVisible());
  EXPECT_EQ(count->text().trimmed(), QStringLiteral("1"));
  tarvik_testing::Press(Dlg->ButtonRow()->CancelButton());
  EXPECT_EQ(Array->MVNbTransfos, 0);
}

// The ohmic page's one panel: the variant's loss check (a DC wiring loss over 8 %, a warning in orange), then an
// inverter without output voltage (an error in red, first): the AC loss cannot be evaluated and is switched off.
TEST_F(DetailedLossesFormTest, TheOhmicPanelSaysTheMostSevereOfTheLinesAndTheVariantsLosses) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpOhmic);
  auto* ohmic = dynamic_cast<TOhmicPage*>(Dlg->Page(lpOhmic));
  ASSERT_NE(ohmic, nullptr);
  QLabel* panel = ohmic->ACWarningLabel();
  tarvik_testing::Press(ohmic->ByFractionRadio());
  tarvik_testing::Type(ohmic->FractionEdit(), QStringLiteral("9"));
  ASSERT_TRUE(panel->isVisible());
  EXPECT_TRUE(panel->text().contains(UiText("WiringResXXSeemsTooHigh").left(12))) << panel->text().toStdString();
  EXPECT_TRUE(panel->styleSheet().contains(QStringLiteral("#ff8000"))) << panel->styleSheet().toStdString();
  TConverter* conv = Array->SubArray(1)->UsedConverter();
  ASSERT_NE(conv, nullptr);
  conv->VOutConv = 0;
  if (!ohmic->ACPresentBox()->isChecked()) tarvik_testing::Press(ohmic->ACPresentBox());
  EXPECT_FALSE(Array->IsResACDefined());
  EXPECT_FALSE(ohmic->ACPresentBox()->isChecked());
  ASSERT_TRUE(panel->isVisible());
  EXPECT_TRUE(panel->text().startsWith(UiText("OutputVoltageNotDef"))) << panel->text().toStdString();
  EXPECT_TRUE(panel->text().contains(QStringLiteral("\n") + UiText("YouCantEvalLosses"))) << panel->text().toStdString();
  EXPECT_TRUE(panel->styleSheet().contains(QStringLiteral("#ff0000"))) << panel->styleSheet().toStdString();
  tarvik_testing::Press(Dlg->ButtonRow()->CancelButton());
}

// An unavailability of 2 % typed, OK, saved and the project opened again in a new session: the page shows 2.0 %,
// its days and its three periods, which can be edited, as before the save.
TEST_F(DetailedLossesFormTest, AnUnavailabilitySavedShowsItsFractionAndPeriodsWhenReopened) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpUnavailability);
  Type(kLossUnavFracId, QStringLiteral("2"));
  const QString days = Edit(kLossUnavDaysId)->text();
  tarvik_testing::Press(Dlg->ButtonRow()->OkButton());
  ASSERT_FALSE(Dlg->isVisible());
  ASSERT_NO_FATAL_FAILURE(SaveAndReopen());
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpUnavailability);
  EXPECT_EQ(Edit(kLossUnavFracId)->text().trimmed(), QStringLiteral("2.0"));
  EXPECT_EQ(Edit(kLossUnavDaysId)->text(), days);
  EXPECT_EQ(Variant->Systeme->UnavNbPeriods, 3);
  auto* picker = Dlg->Control<QDateTimeEdit>(kLossUnavDate1Id);
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->isEnabled());
}

// A seed whose independent starts would put the second period within the first: the periods drawn for the 2 %
// typed lie apart, the page says nothing against them, and the fraction and the very periods come back after a
// save.
TEST_F(DetailedLossesFormTest, TheDrawnPeriodsOfATypedFractionLieApartAndComeBackAfterASave) {
  Seed = 14u;
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpUnavailability);
  Type(kLossUnavFracId, QStringLiteral("2"));
  auto* overlap = Dlg->findChild<QLabel*>(QStringLiteral("OverlapErrLabel"));
  ASSERT_NE(overlap, nullptr);
  EXPECT_TRUE(overlap->text().isEmpty()) << overlap->text().toStdString();
  const auto starts = Variant->Systeme->UnavBegDateTime;
  const auto durations = Variant->Systeme->UnavDuration;
  tarvik_testing::Press(Dlg->ButtonRow()->OkButton());
  ASSERT_FALSE(Dlg->isVisible());
  ASSERT_NO_FATAL_FAILURE(SaveAndReopen());
  const TSysteme& back = *Variant->Systeme;
  EXPECT_DOUBLE_EQ(back.UnavFraction, 0.02);
  ASSERT_EQ(back.UnavNbPeriods, 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(back.UnavBegDateTime[i] == starts[i]) << i;
    EXPECT_EQ(back.UnavDuration[i], durations[i]) << i;
  }
}

// Two periods that interfere leave the unavailability off (said on the page); the user moves the second one a
// month later with its date picker: the periods now lie apart and the unavailability is on, so that the save
// keeps it.
TEST_F(DetailedLossesFormTest, PeriodsMovedApartByTheUserSwitchTheUnavailabilityOn) {
  TSysteme& sys = *Variant->Systeme;
  sys.SetBit(kSysBitUnavail, false);
  sys.UnavFraction = 0.01;
  sys.UnavTotDuration = 3.65;
  sys.UnavNbPeriods = 2;
  sys.UnavDuration[1] = sys.UnavDuration[2] = 44;
  sys.UnavBegDateTime[1] = TDate{90, 3, 10, 8, 0, 0};
  sys.UnavBegDateTime[2] = TDate{90, 3, 11, 8, 0, 0};
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpUnavailability);
  EXPECT_FALSE(Dlg->UnavOverlapLabel()->text().isEmpty());
  EXPECT_FALSE(sys.UsesUnavailability());
  auto* picker = Dlg->Control<QDateTimeEdit>(kLossUnavDate1Id + 1);
  ASSERT_NE(picker, nullptr);
  picker->setFocus();
  picker->setCurrentSection(QDateTimeEdit::MonthSection);
  QTest::keyClick(picker, Qt::Key_Up);  // a month later
  Edit(kLossUnavNbId)->setFocus();      // leaving the picker reads it back
  ASSERT_EQ(sys.UnavBegDateTime[2].Month, 4) << picker->text().toStdString();
  EXPECT_TRUE(Dlg->UnavOverlapLabel()->text().isEmpty()) << Dlg->UnavOverlapLabel()->text().toStdString();
  EXPECT_TRUE(sys.UsesUnavailability());
  // Its hour picker moves the start by an hour; the day stays.
  auto* hour = Dlg->Control<QDateTimeEdit>(kLossUnavHour1Id + 1);
  ASSERT_NE(hour, nullptr);
  ASSERT_TRUE(hour->isVisible());
  hour->setFocus();
  hour->setCurrentSection(QDateTimeEdit::HourSection);
  QTest::keyClick(hour, Qt::Key_Up);
  Edit(kLossUnavNbId)->setFocus();
  EXPECT_TRUE(sys.UnavBegDateTime[2] == (TDate{90, 4, 11, 9, 0, 0})) << hour->text().toStdString();
  EXPECT_EQ(picker->text().trimmed(), QDate(1990, 4, 11).toString(QStringLiteral("dd MMM")));
}

// The number of periods steps by its arrows at once (rows and shared durations follow each click) and stops at five;
// the pickers hold the dates the model can keep, from 1980 to 2059.
TEST_F(DetailedLossesFormTest, TheUnavailabilityPeriodsStepByTheArrowsUpToFive) {
  TSysteme& sys = *Variant->Systeme;
  sys.UnavFraction = 0.02;
  sys.UnavTotDuration = 7.3;
  sys.UnavNbPeriods = 3;
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpUnavailability);
  auto* up = Dlg->findChild<QAbstractButton*>(QStringLiteral("UnavNbPeriodUpDownUp"));
  auto* down = Dlg->findChild<QAbstractButton*>(QStringLiteral("UnavNbPeriodUpDownDown"));
  ASSERT_NE(up, nullptr);
  ASSERT_NE(down, nullptr);
  const struct {
    QAbstractButton* Button;
    int Periods, Hours;
  } clicks[] = {{up, 4, 44}, {up, 5, 35}, {up, 5, 35}, {down, 4, 44}};
  for (const auto& k : clicks) {
    tarvik_testing::Press(k.Button);
    EXPECT_EQ(sys.UnavNbPeriods, k.Periods);
    EXPECT_EQ(Edit(kLossUnavNbId)->text().trimmed(), QString::number(k.Periods));
    EXPECT_EQ(sys.UnavDuration[1], k.Hours) << k.Periods;  // 175.2 h shared
    EXPECT_EQ(Dlg->Control<QDateTimeEdit>(kLossUnavDate1Id + 4)->isVisible(), k.Periods == 5);
  }
  auto* picker = Dlg->Control<QDateTimeEdit>(kLossUnavDate1Id);
  EXPECT_EQ(picker->minimumDate(), QDate(1980, 1, 1));
  EXPECT_EQ(picker->maximumDate(), QDate(2059, 12, 31));
}

TEST_F(DetailedLossesFormTest, UnavailabilityDaysAndPeriodsFollowTheFraction) {
  TSysteme& sys = *Variant->Systeme;
  sys.SetBit(kSysBitUnavail, false);
  sys.UnavNbPeriods = 0;
  const uint8_t months[4] = {0, 1, 4, 8};
  for (int i = 1; i <= 3; ++i) sys.UnavBegDateTime[i] = TDate{90, months[i], 10, 8, 0, 0};
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpUnavailability);
  Type(kLossUnavFracId, QStringLiteral("1"));
  EXPECT_EQ(Edit(kLossUnavDaysId)->text(), QStringLiteral("3.65"));
  // The default box gives the default fraction (2 %), the days follow.
  auto* fracDefault = Dlg->findChild<QCheckBox*>(QStringLiteral("UnavTimeFracCheckB"));
  ASSERT_NE(fracDefault, nullptr);
  EXPECT_FALSE(fracDefault->isChecked());
  tarvik_testing::Press(fracDefault);
  EXPECT_DOUBLE_EQ(sys.UnavFraction, 0.02);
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
  EXPECT_FALSE(Dlg->UnavOverlapLabel()->text().isEmpty());
  EXPECT_TRUE(Dlg->UnavMessageLabel()->text().isEmpty()) << "the durations add up";
}

TEST_F(DetailedLossesFormTest, TheAgeingToolsModelIsEditedAloneAndTheIAMToolOpensOnTheSubArray) {
  // From the ageing tool: its own model, on the ageing page alone; the array gets no model of its own.
  Array->Ageing.reset();
  TAgeing toolAgeing;
  Dlg = std::make_unique<TDetailedLossesForm>(Window.get(), *Variant, &toolAgeing);
  tarvik_testing::ReadBackAfterTyping(*Dlg);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  EXPECT_EQ(Dlg->ActivePage(), lpAgeing);
  for (int p = 0; p < lpCount; ++p) EXPECT_EQ(Dlg->Pages()->isTabVisible(p), p == lpAgeing) << p;
  Type(kLossAgeingDegradId, QStringLiteral("0.6"));
  EXPECT_DOUBLE_EQ(toolAgeing.ModuleDegradFactor, 0.6);
  EXPECT_EQ(Array->Ageing, nullptr);
  {
    tarvik_testing::TMessageHook hook;  // the tool's year is forced to its limit without a word
    Type(kLossAgeingToolYearId, QStringLiteral("99"));
    EXPECT_EQ(Edit(kLossAgeingToolYearId)->text(), QStringLiteral("40"));
    EXPECT_TRUE(hook.Messages().empty());
  }
  tarvik_testing::Press(Dlg->ButtonRow()->OkButton());
  EXPECT_EQ(Array->Ageing, nullptr);

  // The IAM page's button opens the IAM tool on the selected sub-array's law.
  ASSERT_NO_FATAL_FAILURE(Open());
  // The array's model made by the dialog is of the array's own kind, the one the run reads its year's values from.
  EXPECT_NE(dynamic_cast<const TAgeingModel*>(Array->Ageing.get()), nullptr);
  Dlg->ShowPage(lpIAM);
  if (Box(kLossIAMFromModuleId)->isChecked()) tarvik_testing::Press(Box(kLossIAMFromModuleId));
  auto* toolButton = Dlg->Page(lpIAM)->findChild<QPushButton*>(QStringLiteral("IAMDetailedBtn"));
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

// The IAM page as a user goes through its models: the ASHRAE law with a typed b0 (1 - b0 (1 / cos 60° - 1) = 0.9
// at 60° for b0 = 0.1), a Fresnel law, a model whose points the user's profile then starts from, the user's points typed
// (a factor above 1 brought back to 1) and dragged on the plot, another model replacing them, and the module's own
// law greying the model's controls.
TEST_F(DetailedLossesFormTest, IAMPageModelsTypedValuesAndTheUsersProfile) {
  // The module carries its own law: a profile of its own, 0.5 at 60°.
  TPVModule& module = *Array->SubArray(1)->PVModule;
  module.IAM.reset(new TIAM(&module));
  module.IAM->IAMMode = imUserProfile;
  module.IAM->InitProfil();
  module.IAM->IAMProfile->P(4).Y = 0.5;
  module.IAM->IAMProfile->Compile(0);
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpIAM);
  if (Box(kLossIAMFromModuleId)->isChecked()) tarvik_testing::Press(Box(kLossIAMFromModuleId));
  TIAM& iam = *Array->SubArray(1)->IAM;
  QComboBox* models = Dlg->IAMModeCombo();
  ASSERT_TRUE(models->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(models, 0));
  EXPECT_EQ(iam.IAMMode, imAshrae);
  EXPECT_TRUE(Edit(kLossIAMB0Id)->isVisible());
  EXPECT_FALSE(Edit(kLossIAMNGlassId)->isVisible());
  EXPECT_FALSE(Edit(kLossIAMInc1Id)->isVisible());
  EXPECT_TRUE(Dlg->Page(lpIAM)->findChild<QLabel*>(QStringLiteral("IAMInfoLabel"))->isVisible());
  Type(kLossIAMB0Id, QStringLiteral("0.1"));
  EXPECT_NEAR(iam.FacteurIAM(60 * kIAMDegToRad), 0.9, 1e-4);

  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(models, 2));
  EXPECT_EQ(iam.IAMMode, imFresnelAR);
  EXPECT_TRUE(Edit(kLossIAMNGlassId)->isVisible());
  EXPECT_TRUE(Edit(kLossIAMNARId)->isVisible());
  EXPECT_FALSE(Edit(kLossIAMB0Id)->isVisible());
  EXPECT_FALSE(Edit(kLossIAMInc1Id)->isEnabled());  // a model's points are shown, not edited
  // A coating of lower index reflects less at 70°.
  const double at70 = iam.FacteurIAM(70 * kIAMDegToRad);
  Type(kLossIAMNARId, QStringLiteral("1.2"));
  EXPECT_NE(iam.FacteurIAM(70 * kIAMDegToRad), at70);

  // The user's profile starts from the points of the model shown before it (the list's last, Sandia's).
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(models, 3));
  EXPECT_EQ(iam.IAMMode, imSandia);
  EXPECT_TRUE(Dlg->Page(lpIAM)->findChild<QLabel*>(QStringLiteral("IAMInfoLabel"))->isVisible());
  const double model60 = iam.IAMProfile->Interpole(60, 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(models, 4));
  EXPECT_EQ(iam.IAMMode, imUserProfile);
  EXPECT_NEAR(iam.IAMProfile->Interpole(60, 1), model60, 1e-9);
  ASSERT_TRUE(Edit(kLossIAMVal1Id + 3)->isEnabled());
  EXPECT_EQ(Edit(kLossIAMInc1Id + 3)->text().toDouble(), iam.IAMProfile->P(4).X);
  Type(kLossIAMVal1Id + 3, QStringLiteral("0.8"));
  EXPECT_DOUBLE_EQ(iam.IAMProfile->P(4).Y, 0.8);
  Type(kLossIAMVal1Id, QStringLiteral("1.5"));
  EXPECT_DOUBLE_EQ(iam.IAMProfile->P(1).Y, 1.0);
  EXPECT_EQ(Edit(kLossIAMVal1Id)->text(), QStringLiteral("1.000"));
  // The rows' widths: the angle on 4 characters, the factor on 6.
  for (const auto& [id, width] : {std::pair{kLossIAMInc1Id, 4}, std::pair{kLossIAMVal1Id + 5, 6}}) {
    const auto* e = dynamic_cast<const TTransferControlEdit*>(Dlg->TransferController().GetTransferControl(id));
    ASSERT_NE(e, nullptr) << id;
    EXPECT_EQ(e->Format().NCar, width) << id;
  }

  // A point dragged on the plot: the model and its row follow.
  TPVModelImage* image = Dlg->IAMImage();
  image->Redraw();
  TIAMPlot& plot = *Dlg->IAMPlot();
  ASSERT_NE(plot.AxeX, nullptr);
  const TProfilePoint p5 = iam.IAMProfile->P(5);
  const QPoint from(plot.AxeX->ValPixS(p5.X, false), plot.AxeY->ValPixS(p5.Y, false));
  const QPoint to(from.x(), plot.AxeY->ValPixS(0.5, false));
  QTest::mousePress(image, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(image->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(image, &move);
  // Beside the mouse, the dragged point's angle and factor.
  ASSERT_NE(Dlg->IAMMouseLabel(), nullptr);
  EXPECT_TRUE(Dlg->IAMMouseLabel()->isVisible());
  EXPECT_EQ(Dlg->IAMMouseLabel()->text(),
            QStringLiteral("Ainc=") + QString::number(iam.IAMProfile->P(5).X, 'f', 1).rightJustified(5) +
                QStringLiteral("\nIAM=") + QString::number(iam.IAMProfile->P(5).Y, 'f', 2).rightJustified(5));
  QTest::mouseRelease(image, Qt::LeftButton, {}, to);
  EXPECT_FALSE(Dlg->IAMMouseLabel()->isVisible());
  const double perPixel = std::abs(plot.AxeY->ValSujP(to.y()) - plot.AxeY->ValSujP(to.y() + 1));
  EXPECT_NEAR(iam.IAMProfile->P(5).Y, 0.5, 2 * perPixel);
  EXPECT_NEAR(iam.IAMProfile->P(5).X, p5.X, 0.5);
  EXPECT_NEAR(Edit(kLossIAMVal1Id + 4)->text().toDouble(), iam.IAMProfile->P(5).Y, 1e-3);
  // A point below the last row brings the rows down to it.
  ASSERT_GE(iam.IAMProfile->NPtsEff, 8);
  image->Redraw();
  const TProfilePoint p8 = iam.IAMProfile->P(8);
  const QPoint from8(plot.AxeX->ValPixS(p8.X, false), plot.AxeY->ValPixS(p8.Y, false));
  const QPoint to8(from8.x(), plot.AxeY->ValPixS(0.3, false));
  QTest::mousePress(image, Qt::LeftButton, {}, from8);
  QMouseEvent move8(QEvent::MouseMove, QPointF(to8), QPointF(image->mapToGlobal(to8)), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(image, &move8);
  QTest::mouseRelease(image, Qt::LeftButton, {}, to8);
  EXPECT_NEAR(iam.IAMProfile->P(8).Y, 0.3, 0.02);
  EXPECT_NEAR(Edit(kLossIAMVal1Id + 5)->text().toDouble(), iam.IAMProfile->P(8).Y, 1e-3);
  EXPECT_EQ(Edit(kLossIAMInc1Id)->text().toDouble(), iam.IAMProfile->P(3).X);

  // Another model replaces the user's points by its own.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(models, 1));
  EXPECT_EQ(iam.IAMMode, imFresnelSmooth);
  EXPECT_GT(iam.IAMProfile->Interpole(60, 1), 0.9);

  // The module's own law: shown, and the model's controls greyed.
  tarvik_testing::Press(Box(kLossIAMFromModuleId));
  EXPECT_EQ(iam.IAMMode, imUserProfile);
  EXPECT_NEAR(iam.IAMProfile->Interpole(60, 1), 0.5, 1e-9);
  EXPECT_FALSE(models->isEnabled());
  EXPECT_FALSE(Edit(kLossIAMVal1Id)->isEnabled());
  EXPECT_FALSE(Dlg->IAMButton("IAMInsertButton")->isVisible());
}

// The user's points by the clipboard and the plot's delete command: a text that is no two-column table is refused
// with a message, a table of six points becomes the profile, the copy writes it back as a table; a point deleted
// by a click (the explanation once per opening) until three are left, when the delete command goes; leaving the
// page after the change gives the law to the other sub-array when the user says Yes, and Cancel takes it all back.
TEST_F(DetailedLossesFormTest, IAMProfileByTheClipboardAndThePlotAndGivenToTheOtherSubArray) {
  auto second = std::make_unique<TSubArray>(Array);
  second->CopyInst(*Array->SubArray(1));
  Array->AddSubArray(std::move(second));
  const tIAMMode mode2 = Array->SubArray(2)->IAM ? Array->SubArray(2)->IAM->IAMMode : imDefault;
  tarvik_testing::TMessageHook hook;
  hook.Default = true;
  QString clipboard;
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ReadClipboard = [&clipboard] { return clipboard; };
  Dlg->WriteClipboard = [&clipboard](const QString& aText) { clipboard = aText; };
  Dlg->ShowPage(lpIAM);
  if (Box(kLossIAMFromModuleId)->isChecked()) tarvik_testing::Press(Box(kLossIAMFromModuleId));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->IAMModeCombo(), 4));
  TIAM& iam = *Array->SubArray(1)->IAM;
  const int before = iam.IAMProfile->NPtsEff;
  size_t told = hook.Messages().size();
  clipboard = QStringLiteral("angle factor\nhello");
  tarvik_testing::Press(Dlg->IAMButton("IAMPasteBtn"));
  ASSERT_EQ(hook.Messages().size(), told + 1);
  EXPECT_TRUE(hook.Messages().back().Text.startsWith(UiText("ClipboardContentsNotValid")));
  EXPECT_EQ(iam.IAMProfile->NPtsEff, before);
  clipboard = QStringLiteral("Angle\tIAM\n0\t1\n30\t0.99\n50\t0.97\n60\t0.94\n70\t0.85\n80\t0.6\n");
  tarvik_testing::Press(Dlg->IAMButton("IAMPasteBtn"));
  ASSERT_EQ(iam.IAMProfile->NPtsEff, 6);
  EXPECT_DOUBLE_EQ(iam.IAMProfile->P(6).X, 80);
  EXPECT_DOUBLE_EQ(iam.IAMProfile->P(5).Y, 0.85);
  EXPECT_EQ(Edit(kLossIAMInc1Id + 5)->text().toDouble(), 80);
  clipboard.clear();
  tarvik_testing::Press(Dlg->IAMButton("IAMCopyBtn"));
  EXPECT_TRUE(clipboard.contains(QStringLiteral("Angle")));
  EXPECT_TRUE(clipboard.contains(QStringLiteral("70.0")));
  EXPECT_TRUE(clipboard.contains(QStringLiteral("0.850")));

  TPVModelImage* image = Dlg->IAMImage();
  const auto deletePoint = [&](int aPoint) {
    tarvik_testing::Press(Dlg->IAMButton("IAMDeleteButton"));
    image->Redraw();
    const TIAMPlot& plot = *Dlg->IAMPlot();
    const TProfilePoint p = iam.IAMProfile->P(aPoint);
    const QPoint at(plot.AxeX->ValPixS(p.X, false), plot.AxeY->ValPixS(p.Y, false));
    QTest::mouseClick(image, Qt::LeftButton, {}, at);
  };
  told = hook.Messages().size();
  deletePoint(3);
  EXPECT_EQ(iam.IAMProfile->NPtsEff, 5);
  EXPECT_DOUBLE_EQ(iam.IAMProfile->P(3).X, 60);
  EXPECT_EQ(hook.Messages().size(), told + 1);  // the explanation
  deletePoint(3);
  deletePoint(3);
  EXPECT_EQ(iam.IAMProfile->NPtsEff, 3);
  EXPECT_EQ(hook.Messages().size(), told + 1);  // once per opening
  EXPECT_FALSE(Dlg->IAMButton("IAMDeleteButton")->isVisible());
  EXPECT_TRUE(Dlg->IAMButton("IAMInsertButton")->isVisible());

  told = hook.Messages().size();
  Dlg->ShowPage(lpSoiling);
  ASSERT_EQ(hook.Messages().size(), told + 1);
  EXPECT_EQ(hook.Messages().back().Text, UiText("DoYouWantExtend"));
  const TIAM& iam2 = *Array->SubArray(2)->IAM;
  EXPECT_EQ(iam2.IAMMode, imUserProfile);
  ASSERT_EQ(iam2.IAMProfile->NPtsEff, 3);
  EXPECT_DOUBLE_EQ(iam2.IAMProfile->P(3).X, 80);
  // Back and away again without a change: no question.
  Dlg->ShowPage(lpIAM);
  Dlg->ShowPage(lpSoiling);
  EXPECT_EQ(hook.Messages().size(), told + 1);

  tarvik_testing::Press(Dlg->ButtonRow()->CancelButton());
  ASSERT_NE(Array->SubArray(2)->IAM, nullptr);
  EXPECT_EQ(Array->SubArray(2)->IAM->IAMMode, mode2);
}

// The ageing page as a user goes through it: with the degradation off every group is greyed and nothing is drawn;
// on, the model's curves and the Monte-Carlo mismatch are made and plotted. A global factor of 4 % typed for year
// 10 sets the mean degradation that gives 4 % in the middle of the year (4 / 9.5 = 0.421 %/year, linear model); a
// larger spread between modules raises the year's mismatch; more trials until 100 and the button goes; kept
// statistics grey the dispersions; the warranty's point 3 put on the line between its neighbours (20 years between
// (10, 91) and (25, 80): 91 - 11 x 10 / 15 = 83.67 %), a typed one off it unticks its box; the plot of the losses.
TEST_F(DetailedLossesFormTest, AgeingModelDispersionsStatisticsWarrantyAndPlot) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpAgeing);
  if (Box(kLossAgeingUsedId)->isChecked()) tarvik_testing::Press(Box(kLossAgeingUsedId));
  EXPECT_FALSE(Edit(kLossAgeingIscRMSId)->isEnabled());
  EXPECT_FALSE(Edit(kLossAgeingFactorId)->isEnabled());
  EXPECT_FALSE(Dlg->AgeingAddStatButton()->isEnabled());
  // Reading a model would compute the degradation it leaves off.
  for (const char* name : {"AgeingReadModelBtn", "AgeingSaveModelBtn"}) {
    auto* b = Dlg->Page(lpAgeing)->findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(b, nullptr) << name;
    EXPECT_FALSE(b->isEnabled()) << name;
  }
  tarvik_testing::Press(Box(kLossAgeingUsedId));
  TAgeing& a = *Dlg->Ageing();
  {
    // A year out of 1 to 40 goes to the nearer limit without a word.
    tarvik_testing::TMessageHook hook;
    for (const auto& [typed, kept] : {std::pair{"55", 40}, std::pair{"0", 1}}) {
      Type(kLossAgeingYearId, QLatin1String(typed));
      EXPECT_EQ(Array->NoYearSimul, kept) << typed;
    }
    EXPECT_TRUE(hook.Messages().empty());
  }
  ASSERT_NE(a.AgeingLossAver, nullptr);
  EXPECT_GT(a.AgeingLossAver->NPtsEff, 0);
  EXPECT_GT(a.NCurvesRandom, 0);
  ASSERT_NE(Dlg->AgeingPlot(), nullptr);
  EXPECT_NE(Dlg->AgeingPlot()->Content.Channel(1), nullptr);
  EXPECT_NE(Dlg->AgeingPlot()->Content.Channel(2), nullptr);
  a.ProgressMode = 1;
  Type(kLossAgeingYearId, QStringLiteral("10"));
  Type(kLossAgeingFactorId, QStringLiteral("4"));
  EXPECT_NEAR(a.ModuleDegradFactor, 4 / 9.5, 0.002);
  EXPECT_NEAR(Array->DegradLossFactor, 4, 0.01);
  EXPECT_EQ(Edit(kLossAgeingDegradId)->text(), QStringLiteral("0.42"));
  // The defaults: the global factor's 1 % sets the average factor through the model; the average factor's own
  // default is the hidden parameter's.
  auto* factorDefault = Dlg->Page(lpAgeing)->findChild<QCheckBox*>(QStringLiteral("AgeingFactorCheckB"));
  auto* degradDefault = Dlg->Page(lpAgeing)->findChild<QCheckBox*>(QStringLiteral("AgeingDegradAverCheckB"));
  ASSERT_NE(factorDefault, nullptr);
  ASSERT_NE(degradDefault, nullptr);
  ASSERT_NE(Dlg->Page(lpAgeing)->findChild<QCheckBox*>(QStringLiteral("AgeingMismatchCheckB")), nullptr);
  EXPECT_FALSE(factorDefault->isChecked());
  tarvik_testing::Press(factorDefault);
  EXPECT_NEAR(Array->DegradLossFactor, 1, 0.01);
  EXPECT_NEAR(a.ModuleDegradFactor, 1 / 9.5, 0.002);
  EXPECT_TRUE(factorDefault->isChecked());
  tarvik_testing::Press(degradDefault);
  EXPECT_DOUBLE_EQ(a.ModuleDegradFactor, GlobalParams().GetVal(pi_ModuleDegradFactor, 0.4));
  EXPECT_NEAR(Array->DegradLossFactor, 9.5 * a.ModuleDegradFactor, 0.01);
  Type(kLossAgeingFactorId, QStringLiteral("4"));
  EXPECT_NEAR(a.ModuleDegradFactor, 4 / 9.5, 0.002);

  Type(kLossAgeingIscRMSId, QStringLiteral("0.2"));
  const double mismatchLow = Array->DegradMismFactor;
  Type(kLossAgeingIscRMSId, QStringLiteral("1.5"));
  EXPECT_DOUBLE_EQ(a.GetModulesRMSYearISC(), 1.5);
  EXPECT_GT(Array->DegradMismFactor, mismatchLow);
  EXPECT_NEAR(Array->DegradMismFactor, a.GetDegradLossMismatch(10), 1e-9);

  QPushButton* more = Dlg->AgeingAddStatButton();
  for (int k = 0; k < 200 && more->isVisible(); ++k) tarvik_testing::Press(more);
  EXPECT_EQ(a.NCurvesRandom, TAgeing::kMaxCurves);
  EXPECT_FALSE(more->isVisible());
  tarvik_testing::Press(Box(kLossAgeingKeepMCId));
  EXPECT_TRUE(a.KeepMCValues);
  EXPECT_FALSE(Edit(kLossAgeingIscRMSId)->isEnabled());

  Type(kLossWarrYear2Id, QStringLiteral("10"));
  Type(kLossWarrYear2Id + 1, QStringLiteral("20"));
  Type(kLossWarrYear2Id + 2, QStringLiteral("25"));
  Type(kLossWarranty1Id + 1, QStringLiteral("91"));
  Type(kLossWarranty1Id + 3, QStringLiteral("80"));
  auto* onLine = Dlg->Page(lpAgeing)->findChild<QCheckBox*>(QStringLiteral("ModWarranty3CheckB"));
  ASSERT_NE(onLine, nullptr);
  Type(kLossWarranty1Id + 2, QStringLiteral("85"));
  EXPECT_FALSE(onLine->isChecked());
  tarvik_testing::Press(onLine);
  EXPECT_NEAR(a.ModuleWarranty[3], 91 - 11.0 * 10 / 15, 1e-9);
  EXPECT_EQ(Edit(kLossWarranty1Id + 2)->text(), QStringLiteral("83.7"));
  EXPECT_TRUE(onLine->isChecked());
  Type(kLossWarranty1Id + 2, QStringLiteral("85"));
  EXPECT_FALSE(onLine->isChecked());

  tarvik_testing::Press(Dlg->Control<QRadioButton>(kLossAgeingLossesId));
  EXPECT_EQ(a.PlotKind, 2);
  const TContentChannel* basic = Dlg->AgeingPlot()->Content.Channel(1);
  ASSERT_NE(basic, nullptr);
  ASSERT_GT(basic->Points.size(), 10u);
  EXPECT_NEAR(basic->Points[10].Y, 10 * a.ModuleDegradFactor, 1e-6);  // the loss after 10 years
}

// An ageing model read from a file: a choice given up changes nothing; a model chosen gives its parameters and
// warranty while the array keeps its own strings, and the year's module degradation follows the model's own curve
// (3 %/year, not its factor's 0.7: at 9.5 years 28.5 %).
TEST_F(DetailedLossesFormTest, AgeingModelReadFromAFileOnlyWhenChosen) {
  Array->NoYearSimul = 10;
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpAgeing);
  if (!Box(kLossAgeingUsedId)->isChecked()) tarvik_testing::Press(Box(kLossAgeingUsedId));
  TAgeing& a = *Dlg->Ageing();
  const int32_t strings = a.NSerieM;
  TAgeing file;
  file.ModuleDegradFactor = 0.7;
  file.ProgressMode = 1;
  file.ModuleWarranty = {0, 97, 90, 85, 82};
  file.NSerieM = strings + 7;
  // The model's own degradation curve, not the one its factor would give: the dialog shows it as read.
  file.AgeingLossPure = std::make_unique<TProfile>(3, 3);
  file.AgeingLossPure->AddPoint(0, 0);
  file.AgeingLossPure->AddPoint(10, 30);
  file.AgeingLossPure->AddPoint(20, 60);
  file.AgeingLossAver = std::make_unique<TProfile>(3, 3);
  file.AgeingLossSigma = std::make_unique<TProfile>(3, 3);
  for (auto* c : {file.AgeingLossAver.get(), file.AgeingLossSigma.get()})
    for (double y : {0.0, 10.0, 20.0}) c->AddPoint(y, 0.1 * y);
  int answer = 2;
  Dlg->ChooseAgeingModel = [&](std::unique_ptr<TObjPV>& bModel) {
    auto m = std::make_unique<TAgeing>();
    m->CopyInst(file);
    bModel = std::move(m);
    return answer;
  };
  QPushButton* read = Dlg->Page(lpAgeing)->findChild<QPushButton*>(QStringLiteral("AgeingReadModelBtn"));
  ASSERT_NE(read, nullptr);
  const double degrad = a.ModuleDegradFactor;
  tarvik_testing::Press(read);
  EXPECT_DOUBLE_EQ(a.ModuleDegradFactor, degrad);
  EXPECT_FALSE(a.ReadFromModel);
  answer = 1;
  tarvik_testing::Press(read);
  EXPECT_DOUBLE_EQ(a.ModuleDegradFactor, 0.7);
  EXPECT_TRUE(a.ReadFromModel);
  EXPECT_DOUBLE_EQ(a.ModuleWarranty[4], 82);
  EXPECT_EQ(a.NSerieM, strings);
  EXPECT_EQ(Edit(kLossAgeingDegradId)->text(), QStringLiteral("0.70"));
  ASSERT_NE(a.AgeingLossPure, nullptr);
  EXPECT_NEAR(a.AgeingLossPure->Interpole(10), 30, 1e-9);
  EXPECT_NEAR(Array->DegradLossFactor, 28.5, 1e-6);
  // A new draw of the unavailability periods leaves the degradation curve alone.
  Dlg->ShowPage(lpUnavailability);
  a.AgeingLossPure = std::make_unique<TProfile>(3, 3);
  for (double y : {0.0, 10.0, 20.0}) a.AgeingLossPure->AddPoint(y, 4 * y);
  auto* random = Dlg->Page(lpUnavailability)->findChild<QPushButton*>(QStringLiteral("UnavSetRandomBtn"));
  ASSERT_NE(random, nullptr);
  tarvik_testing::Press(random);
  EXPECT_NEAR(a.AgeingLossPure->Interpole(10), 40, 1e-9);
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
  // Custom coefficients are no choice of the list.
  EXPECT_EQ(sets->findText(QString::fromStdString(TSpectralCorrection::GetCoeffSetStr(scCustom))), -1);
  EXPECT_EQ(sets->count(), int(scCdTeFS42) - int(scCdTe) + 1);
  EXPECT_TRUE(hook.Messages().empty());
}

// A custom set shows no choice in the list and its coefficients open to typing; the dialog closes on it as it is.
TEST_F(DetailedLossesFormTest, ACustomSetShowsNoChoiceAndKeepsItsTypedCoefficients) {
  TMeteo* meteo = Variant->GetMeteoPrj();
  ASSERT_NE(meteo, nullptr);
  ASSERT_NE(meteo->VarMeteo, nullptr);
  if (!meteo->VarMeteo->Contains(viRelHum)) meteo->VarMeteo->AddVariable(viRelHum);
  Array->SetUseDefaultCoeffs(false);
  ASSERT_NE(Array->fSpectralCorrection, nullptr);
  const_cast<TSpectralCorrection*>(Array->fSpectralCorrection->SpectralCorrection())->SetCoeffSetInt(int(scCustom));
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpSpectral);
  auto* use = Box(kLossSpectralId);
  if (!use->isChecked()) tarvik_testing::Press(use);
  auto* sets = Dlg->Control<QComboBox>(kLossSpectralSetId);
  EXPECT_EQ(sets->currentIndex(), -1);
  ASSERT_TRUE(Edit(kLossSpectralC0Id)->isEnabled());
  Type(kLossSpectralC0Id, QStringLiteral("0.85"));
  tarvik_testing::Press(Dlg->ButtonRow()->OkButton());
  EXPECT_FALSE(Dlg->isVisible());
  const TSpectralCorrection* sc = Array->fSpectralCorrection->SpectralCorrection();
  EXPECT_EQ(sc->GetCoeffSetInt(), static_cast<int>(scCustom));
  EXPECT_DOUBLE_EQ(sc->GetCoefficient(0), 0.85);
  EXPECT_TRUE(hook.Messages().empty());
}

// A set that follows the modules' technology is brought to the first module's at opening; the FirstSolar model's
// group (the technology box, the set, the coefficients) is usable only while the correction is.
TEST_F(DetailedLossesFormTest, TheSpectralSetFollowsTheModuleAtOpeningAndItsGroupTheCorrection) {
  TMeteo* meteo = Variant->GetMeteoPrj();
  ASSERT_NE(meteo, nullptr);
  ASSERT_NE(meteo->VarMeteo, nullptr);
  if (!meteo->VarMeteo->Contains(viRelHum)) meteo->VarMeteo->AddVariable(viRelHum);
  Array->SetFSSpectralCorr(false);
  Array->SetUseDefaultCoeffs(true);
  ASSERT_NE(Array->fSpectralCorrection, nullptr);
  TSpectralCorrection* sc = const_cast<TSpectralCorrection*>(Array->fSpectralCorrection->SpectralCorrection());
  ASSERT_NE(sc, nullptr);
  const TSpectCorrCoeffSet own = TSpectralCorrection::GetDefaultCoeffSet(Array->SubArray(1)->PVModule.get());
  ASSERT_NE(own, scCIGS);
  sc->SetCoeffSet(scCIGS);  // as left by another module before this one was chosen
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(sc->GetCoeffSetInt(), static_cast<int>(own));
  Dlg->ShowPage(lpSpectral);
  QGroupBox* model = Dlg->SpectralModelGroup();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->title(), UiText("FirstSolarModelShort"));
  for (QWidget* w : {static_cast<QWidget*>(Box(kLossSpectralTechId)), static_cast<QWidget*>(Dlg->Control<QComboBox>(kLossSpectralSetId)),
                     static_cast<QWidget*>(Edit(kLossSpectralC0Id))})
    EXPECT_TRUE(model->isAncestorOf(w)) << w->objectName().toStdString();
  EXPECT_FALSE(model->isEnabled());
  tarvik_testing::Press(Box(kLossSpectralId));
  ASSERT_TRUE(Array->UsesFSSpectralCorr());
  EXPECT_TRUE(model->isEnabled());
  EXPECT_FALSE(Dlg->Control<QComboBox>(kLossSpectralSetId)->isEnabled());  // the set follows the technology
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

// The soiling and auxiliaries pages have a help button of their own, on their topic; the auxiliaries and the light
// soaking say what they are.
TEST_F(DetailedLossesFormTest, TheTabsAreTitledByTheirKeys) {
  ASSERT_NO_FATAL_FAILURE(Open());
  auto* tabs = Dlg->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  const std::pair<tLossPage, const char*> cases[] = {{lpModule, "Module quality - LID - Mismatch"},
                                                     {lpAuxiliaries, "Auxiliaries"},
                                                     {lpSpectral, "Spectral correction"},
                                                     {lpThermal, "Thermal parameter"}};
  for (const auto& [page, title] : cases) EXPECT_EQ(tabs->tabText(page), QString::fromUtf8(title)) << title;
}

// The pages' captions as the user reads them, those made of several texts and units included.
TEST_F(DetailedLossesFormTest, ThePagesCaptionsReadAsTheirTextsJoin) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const auto label = [this](tLossPage aPage, const char* aName) {
    const QWidget* w = Dlg->Page(aPage)->findChild<QWidget*>(QLatin1String(aName));
    EXPECT_NE(w, nullptr) << aName;
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    return QString();
  };
  const auto caption = [this](int aID) { return Dlg->RowCaption(Edit(aID))->text(); };
  const auto unit = [this](int aID) { return Dlg->RowUnit(Edit(aID))->text(); };
  const std::pair<QString, const char*> cases[] = {
      {label(lpThermal, "ThermalInfoLabel"),
       "The module temperature is computed from the field thermal loss factor U = Uc + Uv x wind velocity.\n"
       "The program gives the equivalent NOCT."},
      {label(lpThermal, "ThermalLossFactorLabel"), "Thermal loss factor"},
      {label(lpThermal, "ThermalLawLabel"), "U = Uc + Uv x wind velocity"},
      {unit(kLossUcId), "W/m²K"},
      {unit(kLossUvId), "W/m²K m/s"},
      {Box(kLossMountDomesId)->text(), "Domes"},
      {label(lpThermal, "AlternativeDefLabel"), "Alternative definition"},
      {label(lpThermal, "NOCTForLabel"), "for \"Nominal Operating Cell Temperature\""},
      {label(lpThermal, "NOCTDefinitionLabel"),
       "Temperature of a free mounted module under G = 800 W/m², Tamb = 20 °C, wind velocity 1 m/s"},
      {unit(kLossNOCTId), "°C"},
      {label(lpModule, "ModuleQualityGroupB"), "Module quality"},
      {caption(kLossQualityId), "Module efficiency loss"},
      {label(lpModule, "LIDGroupB"), "LID - Light induced degradation"},
      {caption(kLossLIDId), "LID loss factor"},
      {label(lpModule, "ModuleMismatchGroupB"), "Module mismatch losses"},
      {caption(kLossMismMPPId), "Power loss at MPP"},
      {label(lpModule, "StringMismatchGroupB"), "Strings voltage mismatch"},
      {caption(kLossStringMismId), "Power loss at MPP"},
      {Box(kLossMismMPPDefId)->text(), "Default"},
      {label(lpSoiling, "YearSoilingGroupB"), "Yearly soiling loss factor"},
      {caption(kLossSoilYearId), "Yearly loss factor"},
      {Box(kLossSoilMonthlyId)->text(), "Define monthly values"},
      {caption(kLossSoilJanId), "Jan"},
      {caption(kLossSoilJanId + 11), "Dec"},
      {caption(kLossLightSoakId), "Light soaking factor"},
      {label(lpAuxiliaries, "AuxiliariesTitleLabel"), "Auxiliaries energy losses"},
      {Box(kLossAuxUsedId)->text(), "Auxiliary consumption defined"},
      {label(lpAuxiliaries, "AuxDayGroupB"), "Auxiliaries during operation"},
      {caption(kLossAuxConstId), "Continuous auxiliary loss (fans, etc.)"},
      {caption(kLossAuxCThreshId), "... from the inverter power threshold"},
      {caption(kLossAuxPThreshId), "... from the inverter power threshold"},
      {caption(kLossAuxPoutId), "Proportional to the inverter power"},
      {unit(kLossAuxPoutId), "W/kW"},
      {unit(kLossAuxCThreshId), "kW"},
      {label(lpAuxiliaries, "AuxNightGroupB"), "Night auxiliaries loss"},
      {caption(kLossAuxNightId), "Night auxiliaries consumption"},
      {label(lpAuxiliaries, "AuxNightExclLabel"), "excluding the inverter night loss"},
      {label(lpIAM, "IAMUsesPanneauPVCheckB"), "Use the definition of the PV module"},
      {label(lpAgeing, "AgeingUsesInSimulLabel"), "Used in the simulation"},
      {label(lpAgeing, "AgeingModelCalcLabel"), "model calculation"},
      {label(lpAgeing, "AgeingSubArrayLabel"), "Sub-array"},
      {label(lpAgeing, "AgeingMCValuesLabel"), "Monte-Carlo values"},
      {label(lpAgeing, "AgeingFactorCheckB"), "Default"},
      {label(lpAgeing, "ModYearLabel"), "Year"},
      {label(lpAgeing, "ModWarrantyLabel"), "Warranty"},
      {label(lpAgeing, "ModWarrantyUnitLabel"), "% Pnom"},
      {label(lpAgeing, "ModWarrAverLabel"), "Average"}};
  for (const auto& [shown, text] : cases) EXPECT_EQ(shown, QString::fromUtf8(text)) << text;
  // The IAM page's rows, scroll bar and tool by their names.
  for (const char* name : {"P1Label", "P6Label", "IAMScrollB", "IAMDetailedBtn"})
    EXPECT_NE(Dlg->Page(lpIAM)->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
  // The buttons' hints are texted with the rest at each change of language.
  auto* paste = Dlg->Page(lpIAM)->findChild<QPushButton*>(QStringLiteral("IAMPasteBtn"));
  auto* insert = Dlg->Page(lpIAM)->findChild<QPushButton*>(QStringLiteral("IAMInsertButton"));
  paste->setToolTip(QString());
  insert->setToolTip(QString());
  RuntimeEnv().Language = lgFrench;
  struct TRestore {
    ~TRestore() { RuntimeEnv().Language = lgEnglish; }
  } restore;
  QTest::keyClick(Dlg.get(), Qt::Key_F9);
  ASSERT_EQ(CurrentLanguage(), lgEnglish);
  EXPECT_EQ(paste->toolTip(), UiText("PasteAsaTable_2Col") + QStringLiteral(" (") + UiText("AngleAndIAMFactor") +
                                  QStringLiteral(") ") + UiText("FrommsEXCEL"));
  EXPECT_EQ(insert->toolTip(), UiText("AddAPoint") + QStringLiteral(": ") + UiText("RightClickOnPlot"));
  QTest::keyClick(Dlg.get(), Qt::Key_F9);
}

TEST_F(DetailedLossesFormTest, PagesHelpButtonsAndWhatTheirLossesAre) {
  Array->SetDegradation(true);  // the ageing groups are enabled only when the simulation uses them
  ASSERT_NO_FATAL_FAILURE(Open());
  const struct {
    tLossPage Page;
    const char* Button;
    int Topic;
  } cases[] = {{lpThermal, "TemperHelpBtn", 639},      {lpThermal, "NOCTHelpBtn", 640},
               {lpModule, "ModQualityHelpBtn", 644},   {lpModule, "LIDHelpBtn", 650},
               {lpModule, "MismatchHelpBtn", 6452},    {lpModule, "StringMismatchHelpBtn", 6450},
               {lpIAM, "IAMHelpBtn", 646},             {lpSpectral, "SpctCrrHelpBtn", 6791},
               {lpSpectral, "SpectralFSModelHelpBtn", 6792}, {lpOhmic, "WiringLossHelpBtn", 641},
               {lpOhmic, "ACOhmLossHelpBtn", 647},     {lpAgeing, "DegradationHelpBtn", 678},
               {lpAgeing, "AgeingMCHelpBtn", 679},     {lpAgeing, "AgeingWarrantyHelpBtn", 679},
               {lpUnavailability, "UnavailabilityHelpBtn", 675},
               {lpSoiling, "SoilingHelpBtn", 677},     {lpAuxiliaries, "AuxiliariesHelpBtn", 440}};
  for (const auto& k : cases) {
    Dlg->ShowPage(k.Page);
    auto* b = Dlg->findChild<QPushButton*>(QLatin1String(k.Button));
    ASSERT_NE(b, nullptr) << k.Button;
    ASSERT_TRUE(b->isVisible()) << k.Button;
    QString told;
    Dlg->TellHelp = [&told](const QString& aText) { told = aText; };
    if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
    tarvik_testing::Press(b);
    Dlg->TellHelp = {};
    EXPECT_TRUE(told.contains(QString::number(k.Topic) + QStringLiteral(".html")) ||
                (THelpWindow::Existing() != nullptr && THelpWindow::Instance().Topic() == k.Topic))
        << k.Button << ": " << told.toStdString();
  }
  auto* aux = Dlg->findChild<QLabel*>(QStringLiteral("AuxiliariesInfoLabel"));
  ASSERT_NE(aux, nullptr);
  EXPECT_TRUE(aux->isVisible());
  EXPECT_TRUE(aux->text().contains(UiText("AuxMayBeFans2"))) << aux->text().toStdString();
  auto* soak = Dlg->findChild<QLabel*>(QStringLiteral("LightSoakingInfoLabel"));
  ASSERT_NE(soak, nullptr);
  EXPECT_TRUE(soak->text().contains(UiText("OneObservesIncrease"))) << soak->text().toStdString();
  EXPECT_NE(Dlg->findChild<QPushButton*>(QStringLiteral("LightSoakingHelpBtn")), nullptr);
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
  // A model never saved is offered under the project's name; given up, it keeps its own.
  ASSERT_FALSE(Box(kLossAgeingKeepMCId)->isChecked());
  Dlg->Ageing()->NomF.clear();
  ASSERT_NE(Variant->Projet, nullptr);
  const std::string project = NomFichSansExt(Variant->Projet->NomF);
  ASSERT_FALSE(project.empty());
  std::string offered;
  Dlg->WhileSavingModel = [&](TSaveObjPVForm& f) {
    offered = Dlg->Ageing()->NomF;
    f.reject();
  };
  tarvik_testing::Press(Dlg->Page(lpAgeing)->findChild<QPushButton*>(QStringLiteral("AgeingSaveModelBtn")));
  EXPECT_EQ(offered, project + ".AGE");
  EXPECT_EQ(Dlg->Ageing()->NomF, "");
  EXPECT_FALSE(Dlg->Ageing()->KeepMCValues);
  EXPECT_FALSE(Box(kLossAgeingKeepMCId)->isChecked());
  // The overview button shows the system summary, once the values typed read back.
  ASSERT_TRUE(Dlg->OverviewButton()->isVisible());
  {
    tarvik_testing::TMessageHook hook;
    const QString kept = Edit(kLossAgeingDegradId)->text();
    Edit(kLossAgeingDegradId)->setText(QStringLiteral("abc"));
    tarvik_testing::Press(Dlg->OverviewButton());
    EXPECT_TRUE(TSummaryForm::Instance() == nullptr || !TSummaryForm::Instance()->isVisible());
    Edit(kLossAgeingDegradId)->setText(kept);
  }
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

// At opening, the first sub-array keeps the LID default only for crystalline modules in a grid system, and the
// module's own LID only when its module gives one; Cancel gives both flags back.
TEST_F(DetailedLossesFormTest, TheLIDFlagsAtOpeningFollowTheSystemAndTheModule) {
  ASSERT_NE(Array->SubArray(1)->PVModule, nullptr);
  ASSERT_TRUE(Array->SubArray(1)->PVModule->IsCrystalline());
  ASSERT_EQ(Variant->Systeme->SystemType, stGrid);
  const struct {
    tSystemType Kind;
    double ModuleLID;
    bool Default, FromModule;
  } cases[] = {{stGrid, kPVUndef, true, false}, {stGrid, 1.5, true, true}, {stBattery, 1.5, false, true}};
  for (const auto& k : cases) {
    Variant->Systeme->SystemType = k.Kind;
    TSubArray* s1 = Array->SubArray(1);  // Cancel gives the array back whole: the sub-array is another one then
    s1->PVModule->LidLossF = k.ModuleLID;
    s1->SetCalcul2Bit(sa_bits::kLIDDefault, true);
    s1->SetCalcul2Bit(sa_bits::kLIDFromModule, true);
    ASSERT_NO_FATAL_FAILURE(Open());
    s1 = Array->SubArray(1);
    EXPECT_EQ(s1->Calcul2Bit(sa_bits::kLIDDefault), k.Default) << int(k.Kind) << " " << k.ModuleLID;
    EXPECT_EQ(s1->Calcul2Bit(sa_bits::kLIDFromModule), k.FromModule) << int(k.Kind) << " " << k.ModuleLID;
    tarvik_testing::Press(Dlg->ButtonRow()->CancelButton());
    Dlg.reset();
    s1 = Array->SubArray(1);
    EXPECT_TRUE(s1->Calcul2Bit(sa_bits::kLIDDefault));
    EXPECT_TRUE(s1->Calcul2Bit(sa_bits::kLIDFromModule));
  }
  Variant->Systeme->SystemType = stGrid;
}

// Light soaking at opening: its default only for CIS modules in a grid system, the module's gain only when the
// module states one, and then the array takes that gain.
TEST_F(DetailedLossesFormTest, TheLightSoakingFlagsAtOpeningFollowTheSystemAndTheModule) {
  const struct {
    tSystemType Kind;
    tModTechnol Technol;
    double ModuleGain;
    bool Default, FromModule;
    double ArrayGain;
  } cases[] = {{stGrid, mtCIS, kPVUndef, true, false, 0.7},
               {stGrid, mtCIS, 2.5, true, true, 2.5},
               {stBattery, mtCIS, 2.5, false, true, 2.5},
               {stGrid, Array->SubArray(1)->PVModule->Technol, 0, false, false, 0.7}};
  for (const auto& k : cases) {
    Variant->Systeme->SystemType = k.Kind;
    TSubArray* s1 = Array->SubArray(1);
    s1->PVModule->Technol = k.Technol;
    s1->PVModule->LightSoak = k.ModuleGain;
    s1->SetCalcul2Bit(sa_bits::kLightSoakDefault, true);
    s1->SetCalcul2Bit(sa_bits::kLightSoakFromModule, true);
    Array->LightSoaking = 0.7;
    ASSERT_NO_FATAL_FAILURE(Open());
    s1 = Array->SubArray(1);
    EXPECT_EQ(s1->Calcul2Bit(sa_bits::kLightSoakDefault), k.Default) << int(k.Kind) << " " << k.ModuleGain;
    EXPECT_EQ(s1->Calcul2Bit(sa_bits::kLightSoakFromModule), k.FromModule) << int(k.Kind) << " " << k.ModuleGain;
    EXPECT_DOUBLE_EQ(Array->LightSoaking, k.ArrayGain) << int(k.Kind) << " " << k.ModuleGain;
    tarvik_testing::Press(Dlg->ButtonRow()->CancelButton());
    Dlg.reset();
  }
  Variant->Systeme->SystemType = stGrid;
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
  // An LID not known reads "N/A" both ways.
  Type(kLossLIDId, QStringLiteral("N/A"));
  EXPECT_DOUBLE_EQ(s1.LIDLoss, -9999);
  EXPECT_EQ(Edit(kLossLIDId)->text(), QStringLiteral("N/A"));
  Type(kLossLIDId, QStringLiteral("2.0"));
  EXPECT_DOUBLE_EQ(s1.LIDLoss, 2.0);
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
  // So are the mismatch boxes: a typed value unticks them, each click gives the default back.
  const struct {
    int Edit, Box, Bit;
    double TSubArray::*Value;
  } mismatch[] = {{kLossMismMPPId, kLossMismMPPDefId, sa_bits::kDefaultPMismMPP, &TSubArray::PMismMPP},
                  {kLossStringMismId, kLossStringMismDefId, sa_bits::kDefaultPMismString, &TSubArray::PMismString}};
  for (const auto& k : mismatch) {
    Type(k.Edit, QStringLiteral("3.5"));
    EXPECT_FALSE(s1.CalculBit(k.Bit)) << k.Edit;
    for (int click = 0; click < 2; ++click) {
      tarvik_testing::Press(Box(k.Box));
      EXPECT_TRUE(Box(k.Box)->isChecked()) << k.Edit << " " << click;
      EXPECT_TRUE(s1.CalculBit(k.Bit)) << k.Edit << " " << click;
      EXPECT_DOUBLE_EQ(s1.*k.Value, k.Bit == sa_bits::kDefaultPMismMPP ? s1.MPPMismatchDefault() : s1.StringMismatchDefault());
    }
  }
  // The two detailed studies: the modules' mismatch of this array, the strings' of the variant.
  std::vector<QString> opened;
  Dlg->RunTool = [&](TFormAnc& aTool) -> int {
    opened.push_back(aTool.objectName());
    // The array's own module: no maker nor module list, its comment for its name.
    if (auto* tool = dynamic_cast<TArrayCharactForm*>(&aTool)) {
      tool->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(tool));
      EXPECT_TRUE(QTest::qWaitFor([tool] { return tool->FormReady(); }));
      EXPECT_FALSE(tool->MISManufCBox->isVisible());
      EXPECT_FALSE(tool->MISPVModuleCBox->isVisible());
      EXPECT_TRUE(tool->MISPVModuleNameLabel->isVisible());
      EXPECT_EQ(tool->MISPVModuleNameLabel->text(), QString::fromStdString(s1.PVModule->Comment));
      tool->hide();
    }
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

// A LID box unticked gives nothing to the other sub-arrays, so asks nothing; ticked, it asks.
TEST_F(DetailedLossesFormTest, OnlyATickedLIDBoxAsksWhetherTheOthersTakeIt) {
  auto second = std::make_unique<TSubArray>(Array);
  second->CopyInst(*Array->SubArray(1));
  TSubArray* s2 = second.get();
  Array->AddSubArray(std::move(second));
  tarvik_testing::TMessageHook hook;
  hook.Default = true;
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpModule);
  ASSERT_TRUE(Dlg->Page(lpModule)->findChild<QGroupBox*>(QStringLiteral("LIDGroupB"))->isVisible());
  if (!Box(kLossLIDDefId)->isChecked()) {
    tarvik_testing::Press(Box(kLossLIDDefId));
    hook.Clear();
  }
  s2->SetCalcul2Bit(sa_bits::kLIDDefault, true);
  tarvik_testing::Press(Box(kLossLIDDefId));
  ASSERT_FALSE(Box(kLossLIDDefId)->isChecked());
  EXPECT_EQ(hook.Count(), 0) << hook.Texts();
  EXPECT_TRUE(s2->Calcul2Bit(sa_bits::kLIDDefault));
  tarvik_testing::Press(Box(kLossLIDDefId));
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_EQ(hook.LastText(), UiText("DoYouWantExtend"));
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
  EXPECT_FALSE(Dlg->RowCaption(Edit(kLossSoilYearId))->isEnabled());
  EXPECT_FALSE(Dlg->RowUnit(Edit(kLossSoilYearId))->isEnabled());
  EXPECT_FALSE(Box(kLossSoilYearDefId)->isVisible());
  EXPECT_FALSE(Array->CalculBit(ma_bits::kYearlySoiling));
  // The arrow keys walk the two columns of months (January to June, July to December) and cross between them.
  Edit(kLossSoilJanId + 4)->setFocus();  // May
  const std::pair<Qt::Key, int> moves[] = {{Qt::Key_Down, 6},  {Qt::Key_Down, 6},   {Qt::Key_Right, 12},
                                           {Qt::Key_Down, 12}, {Qt::Key_Right, 12}, {Qt::Key_Left, 6},
                                           {Qt::Key_Left, 6},  {Qt::Key_Right, 12}, {Qt::Key_Up, 11}};
  for (const auto& [key, month] : moves) {
    QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(QApplication::focusWidget(), Edit(kLossSoilJanId + month - 1)) << month;
  }
  Edit(kLossSoilJanId + 6)->setFocus();  // July leads up to nothing, left to January
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), Edit(kLossSoilJanId + 6));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
  EXPECT_EQ(QApplication::focusWidget(), Edit(kLossSoilJanId));
  // Greensboro is north of the equator: January is copied to every month.
  ASSERT_EQ(Variant->SgnLat(), 1);
  auto* copy = Dlg->Page(lpSoiling)->findChild<QPushButton*>(QStringLiteral("SetSoilingButton"));
  EXPECT_EQ(copy->text(), UiText("SetAllAsJanuary"));
  Type(kLossSoilJanId, QStringLiteral("4"));
  tarvik_testing::Press(copy);
  for (size_t m = 1; m <= 12; ++m) EXPECT_DOUBLE_EQ(Array->SoilingLossM[m], 0.04) << m;
  EXPECT_NEAR(Array->SoilingLoss, 0.04, 1e-12);
  // Without monthly values the months go out of sight, their mean stays the yearly value, typed.
  tarvik_testing::Press(Box(kLossSoilMonthlyId));
  EXPECT_FALSE(Edit(kLossSoilJanId)->isVisible());
  EXPECT_FALSE(copy->isVisible());
  EXPECT_TRUE(Edit(kLossSoilYearId)->isEnabled());
  EXPECT_NEAR(Array->SoilingLoss, 0.04, 1e-12);
  EXPECT_FALSE(Box(kLossSoilYearDefId)->isChecked());
}

TEST_F(DetailedLossesFormTest, AuxiliariesInThePlantsUnitAndErasedWhenNotUsed) {
  TSysteme& sys = *Variant->Systeme;
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpAuxiliaries);
  // The continuous and night consumptions in W for a plant up to 50 kW of inverters, else in kW.
  const bool inW = Array->PNomInvAC() <= 50;
  EXPECT_EQ(Dlg->RowUnit(Edit(kLossAuxConstId))->text(), inW ? QStringLiteral("W") : QStringLiteral("kW"));
  // The thresholds and the night value say what they count.
  for (const auto& [id, key] : {std::pair{kLossAuxCThreshId, "AuxilAppliedAbove"},
                                std::pair{kLossAuxPThreshId, "PropContribThresh"}, std::pair{kLossAuxNightId, "AuxNightHint"}})
    EXPECT_EQ(Edit(id)->toolTip(), UiText(key)) << key;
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
  // Their captions and units with them, by day and by night.
  for (int id : {kLossAuxConstId, kLossAuxNightId}) {
    EXPECT_FALSE(Dlg->RowCaption(Edit(id))->isEnabled()) << id;
    EXPECT_FALSE(Dlg->RowUnit(Edit(id))->isEnabled()) << id;
  }
  tarvik_testing::Press(Box(kLossAuxUsedId));
  EXPECT_TRUE(Dlg->RowCaption(Edit(kLossAuxNightId))->isEnabled());
}

TEST_F(DetailedLossesFormTest, SpectralCorrectionSaysWhatTheMeteoAndModulesGive) {
  TMeteo* meteo = Variant->GetMeteoPrj();
  ASSERT_NE(meteo, nullptr);
  ASSERT_FALSE(meteo->VarMeteo->Contains(viPrecWat));
  const bool humidity = meteo->VarMeteo->Contains(viRelHum);
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpSpectral);
  // Each line under its caption, and the model told in two lines in its group.
  const auto label = [this](const char* aName) { return Dlg->findChild<QLabel*>(QLatin1String(aName)); };
  ASSERT_NE(label("SpcCrrMeteoInputLabel"), nullptr);
  EXPECT_EQ(label("SpcCrrMeteoInputLabel")->text(), QStringLiteral("Meteo input"));
  EXPECT_EQ(label("SpcCrrPVModulesLabel")->text(), QStringLiteral("PV modules of the array"));
  EXPECT_EQ(Dlg->findChild<QCheckBox*>(QStringLiteral("SpctCrrCoeffSetDefaultCheckB"))->text(), UiText("Default"));
  for (const char* info : {"SpcCrrFSModelInfo1", "SpcCrrFSModelInfo2"}) {
    ASSERT_NE(label(info), nullptr) << info;
    EXPECT_TRUE(label(info)->isVisible()) << info;
    EXPECT_EQ(label(info)->text(), UiText(info)) << info;
    EXPECT_FALSE(label(info)->text().isEmpty() || label(info)->text() == QLatin1String(info)) << info;
  }
  EXPECT_EQ(Box(kLossSpectralId)->text(), QStringLiteral("Use the spectral correction in the simulation"));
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


// The sub-array chosen in the selector has its wiring resistance settled from its own loss fraction, as the first
// one had at opening: a resistance left over from an earlier module is not shown or kept.
TEST_F(DetailedLossesFormTest, TheChosenSubArraysWiringResistanceFollowsItsOwnLossFraction) {
  auto second = std::make_unique<TSubArray>(Array);
  second->CopyInst(*Array->SubArray(1));
  second->Comment = "East roof";
  second->SetCalculBit(sa_bits::kWiringLDefault, true);
  second->RSCablageCh = 1234.5;
  TSubArray settled(Array);
  settled.CopyInst(*second);
  Array->AddSubArray(std::move(second));
  TSubArray& east = *Array->SubArray(2);
  const double expected = settled.RSCablageUpdate();
  ASSERT_GT(expected, 0);
  ASSERT_NE(expected, 1234.5);
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ShowPage(lpModule);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->SubArrayCombo(), 1));
  EXPECT_DOUBLE_EQ(east.RSCablageCh, expected);
  tarvik_testing::Press(Dlg->ButtonRow()->CancelButton());
}

}  // namespace
}  // namespace tarvik::ui
