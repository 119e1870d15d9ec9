// The user needs dialog over the variants of a copy of the demo tree (a grid system and a stand-alone one) and over
// needs of no variant, as a user types, clicks and loads into it: the fixed load in its three units, what each kind
// of load shows, the figures of the year, the messages in their colours, the models taken and refused, OK that
// makes the needs consistent and flags them only when they changed, Cancel that gives them back whole.
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <memory>
#include <vector>
#include <string>

#include <QApplication>
#include <QMouseEvent>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "base/environment/init_var.h"
#include "common/test_paths.h"
#include "project/needs/needs_context.h"
#include "project/needs/user_needs.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "report/document/print.h"
#include "ui/components/common/component_texts.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/shell/main_window.h"
#include "plot/content/curve_set_plot.h"
#include "plot/engine/plot_axis.h"
#include "ui/framework/orientation_views.h"
#include "ui/userneeds/user_needs_copy_form.h"
#include "ui/userneeds/user_needs_form.h"
#include "ui/userneeds/user_needs_rules.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// A stored needs model of the shipped demo data.
std::unique_ptr<TObjPV> UnfDemoModel(const char* aFile) {
  auto n = std::make_unique<TUserNeeds>();
  if (n->ReadObjet(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Needs/" + aFile) != 0) return nullptr;
  return n;
}

class UserNeedsFormTest : public ::testing::Test {
 protected:
  void SetUp() override { tarvik_testing::EnsureUiApp(); }
  void TearDown() override {
    if (Dlg && Dlg->isVisible()) Dlg->reject();
    Dlg.reset();
  }
  void OpenProject(const char* aProject) {
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("user_needs_demo"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("user_needs_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QLatin1String(aProject))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
    ASSERT_NE(Variant->UserNeeds, nullptr);
    ASSERT_NE(Variant->Systeme, nullptr);
  }
  // The dialog shown over aNeeds, its messages kept.
  void Show(TUserNeeds& bNeeds) {
    Dlg = std::make_unique<TUserNeedsForm>(Window.get());
    tarvik_testing::ReadBackAfterTyping(*Dlg);
    Dlg->Tell = [this](const QString&, const QString& aText) { Told = aText; };
    Dlg->SetNeeds(bNeeds);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  void Click(QAbstractButton* aButton) {
    ASSERT_TRUE(aButton->isVisible());
    // A radio button or a check box takes the click on its mark and its text, at its left.
    const bool marked = qobject_cast<QRadioButton*>(aButton) != nullptr || qobject_cast<QCheckBox*>(aButton) != nullptr;
    QTest::mouseClick(aButton, Qt::LeftButton, {}, marked ? QPoint(8, aButton->height() / 2) : QPoint());
  }
  void Type(QLineEdit* aEdit, const QString& aText) {
    tarvik_testing::RetypeEdit(aEdit, aText);
    QTest::keyClick(aEdit, Qt::Key_Tab);
  }
  // Daily profiles scaled by the monthly values, of a flat shape (100 W in every hour, typed through the
  // operator), which each month then scales.
  void FlatMonthlyProfile() {
    Dlg->Pages()->setCurrentWidget(Dlg->GeneralPage());
    Click(Dlg->LoadTypeButton(ltDailyProfile));
    Click(Dlg->ModulButton(umMonthly));
    Dlg->Pages()->setCurrentWidget(Dlg->HourlyPage());
    Click(Dlg->HourOperButton(noIdentical));
    Type(Dlg->HourOperEdit(), QStringLiteral("100"));
    Click(Dlg->HourWorkOutButton());
  }
  // Needs of no variant, living as long as the fixture (the dialog gives them back when it closes).
  TUserNeeds& NewNeeds() {
    Own = std::make_unique<TUserNeeds>();
    return *Own;
  }
  QString Projects;
  std::unique_ptr<TMainWindow> Window;
  std::unique_ptr<TUserNeeds> Own;
  TVCalcul* Variant = nullptr;
  std::unique_ptr<TUserNeedsForm> Dlg;
  QString Told;
};

TEST_F(UserNeedsFormTest, TheFixedLoadShowsInItsThreeUnitsAndStaysInKilowatts) {
  TUserNeeds& needs = NewNeeds();
  needs.LoadType = ltConstant;
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  EXPECT_EQ(Dlg->Info().Color, kNeedsDarkRed);  // no load yet
  EXPECT_FALSE(Dlg->Info().Text.empty());
  Type(Dlg->FixedLoadEdit(), QStringLiteral("2"));
  EXPECT_DOUBLE_EQ(needs.ChargeCte, 2.0);
  EXPECT_EQ(Dlg->FixedLoadEdit()->text(), QStringLiteral("2.00"));
  EXPECT_TRUE(Dlg->Info().Text.empty());
  // 2 kW over 8760 hours: 17520 kWh, 17.52 MWh a year.
  const struct {
    int Unit;
    const char* Shown;
  } units[] = {{1, "17520.00"}, {2, "17.52"}, {0, "2.00"}};
  for (const auto& u : units) {
    Click(Dlg->FixedUnitButton(u.Unit));
    EXPECT_EQ(Dlg->FixedLoadEdit()->text(), QLatin1String(u.Shown)) << u.Unit;
    EXPECT_DOUBLE_EQ(needs.ChargeCte, 2.0) << u.Unit;
  }
  // Typed in MWh a year: 4.38 MWh is 0.5 kW.
  Click(Dlg->FixedUnitButton(2));
  Type(Dlg->FixedLoadEdit(), QStringLiteral("4.38"));
  EXPECT_NEAR(needs.ChargeCte, 0.5, 1e-12);
  EXPECT_EQ(needs.UsesModul, umNone);  // a constant load has no modulation
  EXPECT_TRUE(Dlg->YearlyGroup()->isHidden());
  // 730 kWh a year typed and taken by OK; the dialog opened again on them (in kW, 0.08 shown) and closed by OK
  // untouched leaves them as typed.
  Click(Dlg->FixedUnitButton(1));
  Type(Dlg->FixedLoadEdit(), QStringLiteral("730"));
  Click(Dlg->OkButton());
  ASSERT_NEAR(needs.ChargeCte * 8760, 730, 1e-9);
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Click(Dlg->OkButton());
  EXPECT_NEAR(needs.ChargeCte * 8760, 730, 1e-9);
}

TEST_F(UserNeedsFormTest, EachKindShowsItsOwnPagesGroupsAndButtons) {
  TUserNeeds& needs = NewNeeds();
  needs.UsesModul = umMonthly;
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  struct TCase {
    tLoadType Type;
    bool Fixed, Yearly, Profile, MonthlyNorm, MonthlyPage;
    tUsesModul ModulAfter;
  };
  // From monthly normalisation on: a constant load or an hourly file drop the modulation; the monthly page stays
  // for the monthly kind only (the modulation gone, the daily profile's monthly normalisation too).
  const TCase cases[] = {
      {ltMonthly, false, true, false, false, true, umMonthly},
      {ltDailyProfile, false, true, true, true, true, umMonthly},
      {ltProbability, false, true, true, false, false, umMonthly},
      {ltHouseHold, false, true, true, false, false, umMonthly},
      {ltConstant, true, false, false, false, false, umNone},
      {ltHourlyFile, false, true, false, false, false, umNone},
      {ltUnlimited, false, false, false, false, false, umNone},
  };
  for (const TCase& c : cases) {
    Click(Dlg->LoadTypeButton(c.Type));
    EXPECT_EQ(needs.LoadType, c.Type);
    EXPECT_EQ(!Dlg->FixedGroup()->isHidden(), c.Fixed) << static_cast<int>(c.Type);
    EXPECT_EQ(!Dlg->YearlyGroup()->isHidden(), c.Yearly) << static_cast<int>(c.Type);
    EXPECT_EQ(!Dlg->ProfileGroup()->isHidden(), c.Profile) << static_cast<int>(c.Type);
    EXPECT_EQ(!Dlg->ModulButton(umMonthly)->isHidden(), c.MonthlyNorm) << static_cast<int>(c.Type);
    EXPECT_EQ(Dlg->Pages()->isTabVisible(Dlg->Pages()->indexOf(Dlg->MonthlyPage())), c.MonthlyPage)
        << static_cast<int>(c.Type);
    EXPECT_EQ(needs.UsesModul, c.ModulAfter) << static_cast<int>(c.Type);
  }
  EXPECT_TRUE(Dlg->SystemGroup()->isHidden());  // no variant
  EXPECT_TRUE(Dlg->GridInjectBox()->isHidden());
}

TEST_F(UserNeedsFormTest, TheYearShowsInTheUnitThatReadsBest) {
  // Average power P kW: below 2 kW in W and the year in kWh (P x 8760), else in kW and MWh (P x 8.76).
  const struct {
    double KW;
    double Power;
    tUnitIdent PowerUnit;
    double Energy;
    tUnitIdent EnergyUnit;
  } cases[] = {{1.5, 1500, uiW, 13140, uikWh_y}, {3, 3, uikW, 26.28, uiMWh_y}, {0.2, 200, uiW, 1752, uikWh_y}};
  for (const auto& c : cases) {
    const double mj = c.KW * 8760 * 3.6;
    const TNeedsScaled p = NeedsAveragePower(mj), e = NeedsYearlyEnergy(mj);
    EXPECT_NEAR(p.Value, c.Power, 1e-9) << c.KW;
    EXPECT_EQ(p.Unit, c.PowerUnit) << c.KW;
    EXPECT_NEAR(e.Value, c.Energy, 1e-9) << c.KW;
    EXPECT_EQ(e.Unit, c.EnergyUnit) << c.KW;
  }
  // Twelve months of 360 kWh (1296 MJ): 4320 kWh a year, 493 W on average.
  TUserNeeds& needs = NewNeeds();
  needs.LoadType = ltMonthly;
  needs.ValMens.assign(15, 0.0);
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage());
  for (int m = 1; m <= 12; ++m) Type(Dlg->MonthEdit(m), QStringLiteral("360"));
  Dlg->Pages()->setCurrentWidget(Dlg->GeneralPage());
  EXPECT_NEAR(needs.ValMens[0], 1296, 1e-9);
  EXPECT_NEAR(needs.ValMens[12], 12 * 1296, 1e-6);
  EXPECT_TRUE(Dlg->YearlyEnergyLabel()->text().startsWith(QStringLiteral("4320 ")));
  EXPECT_TRUE(Dlg->AveragePowerLabel()->text().startsWith(QStringLiteral("493 ")));
  EXPECT_EQ(Dlg->YearSumLabel()->text(), QStringLiteral("4320"));
  EXPECT_EQ(Dlg->YearSumUnitLabel()->text(), ComponentUnit(uikWh));
}

TEST_F(UserNeedsFormTest, TheLineUnderTheKindsSaysWhatIsMissingInItsColour) {
  struct TCase {
    const char* Name;
    std::function<void(TUserNeeds&)> Shape;
    bool Said;
    uint32_t Color;
  };
  const std::vector<TCase> cases = {
      {"constant 0", [](TUserNeeds& n) { n.LoadType = ltConstant; }, true, kNeedsDarkRed},
      {"constant 1 kW", [](TUserNeeds& n) { n.LoadType = ltConstant, n.ChargeCte = 1; }, false, kNeedsDarkRed},
      {"monthly zeros", [](TUserNeeds& n) { n.LoadType = ltMonthly, n.ValMens.assign(15, 0.0); }, true, kNeedsDarkRed},
      {"probability without width",
       [](TUserNeeds& n) {
         n.LoadType = ltProbability;
         n.ValHoraire.GetSeries(1).assign(15, 0.0);
       },
       true, kNeedsRed},
      {"household without appliances", [](TUserNeeds& n) { n.LoadType = ltHouseHold; }, true, kNeedsDarkRed},
      {"hourly file without file", [](TUserNeeds& n) { n.LoadType = ltHourlyFile; }, true, kNeedsDarkRed},
      {"seasonal profile with summer only",
       [](TUserNeeds& n) {
         n.LoadType = ltDailyProfile, n.UsesModul = umSeasonal;
         n.ValHoraire.GetSeries(1).assign(25, 0.5);
       },
       true, kNeedsDarkRed},
  };
  for (const TCase& c : cases) {
    TUserNeeds n;
    c.Shape(n);
    const TNeedsInfo info = NeedsInfoMessage(n);
    EXPECT_EQ(!info.Text.empty(), c.Said) << c.Name;
    if (c.Said) {
      EXPECT_EQ(info.Color, c.Color) << c.Name;
    }
  }
  std::unique_ptr<TObjPV> household = UnfDemoModel("Demo_Household.LOD");
  ASSERT_NE(household, nullptr);
  const TNeedsInfo done = NeedsInfoMessage(static_cast<TUserNeeds&>(*household));
  EXPECT_EQ(done.Color, kNeedsGreen);
  EXPECT_TRUE(done.Complete());
}

TEST_F(UserNeedsFormTest, AGridVariantOffersNoSelfConsumptionAndTheInjectionBox) {
  ASSERT_NO_FATAL_FAILURE(OpenProject("Greensboro_Demo.PRJ"));
  ASSERT_EQ(Variant->Systeme->SystemType, stGrid);
  TUserNeeds& needs = *Variant->UserNeeds;
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  EXPECT_TRUE(Dlg->LoadTypeButton(ltUnlimited)->font().bold());
  EXPECT_TRUE(Dlg->GridInjectBox()->isHidden());  // unlimited: nothing to inject beside
  EXPECT_FALSE(Dlg->SystemGroup()->isHidden());
  EXPECT_TRUE(Dlg->PnomLabel()->text().endsWith(QStringLiteral("kWp")));
  Click(Dlg->LoadTypeButton(ltConstant));
  ASSERT_FALSE(Dlg->GridInjectBox()->isHidden());
  // The box is ticked while bit 27 (no injection) is clear.
  const bool ticked = Dlg->GridInjectBox()->isChecked();
  EXPECT_EQ(ticked, (Variant->Systeme->Calcul >> 27 & 1u) == 0);
  Click(Dlg->GridInjectBox());
  EXPECT_EQ((Variant->Systeme->Calcul >> 27 & 1u) == 0, !ticked);
}

TEST_F(UserNeedsFormTest, AStandAloneVariantCannotHaveAnUnlimitedLoad) {
  ASSERT_NO_FATAL_FAILURE(OpenProject("Greensboro_StandAlone.PRJ"));
  ASSERT_EQ(Variant->Systeme->SystemType, stBattery);
  ASSERT_NO_FATAL_FAILURE(Show(*Variant->UserNeeds));
  EXPECT_FALSE(Dlg->LoadTypeButton(ltUnlimited)->isEnabled());
  EXPECT_EQ(Variant->UserNeeds->LoadType, ltHouseHold);
  EXPECT_EQ(Dlg->Info().Color, kNeedsGreen);
}

// The PV power over the loads: plain numbers beside their captions, no words where a unit would stand (the stand-alone
// demo: 660 Wp over a household of 539 kWh a year, 61.5 W on average, a ratio of 10.7).
TEST_F(UserNeedsFormTest, ThePVPowerRatiosAreNumbersWithoutAUnit) {
  ASSERT_NO_FATAL_FAILURE(OpenProject("Greensboro_StandAlone.PRJ"));
  ASSERT_NO_FATAL_FAILURE(Show(*Variant->UserNeeds));
  for (const char* name : {"PNomPVPaveRatioVLabel", "PnomPVPmaxRatioVLabel"}) {
    auto* value = Dlg->findChild<QLabel*>(QLatin1String(name));
    ASSERT_NE(value, nullptr) << name;
    bool number = false;
    (void)value->text().toDouble(&number);
    EXPECT_TRUE(number) << name << ": " << value->text().toStdString();
  }
  EXPECT_NEAR(Dlg->findChild<QLabel*>(QStringLiteral("PNomPVPaveRatioVLabel"))->text().toDouble(), 0.66 / (539.0 / 8760), 0.1);
  for (const QLabel* l : Dlg->findChildren<QLabel*>())
    EXPECT_FALSE(l->isVisible() && l->text().contains(UiText("PnomRatio"), Qt::CaseInsensitive)) << l->text().toStdString();
}

TEST_F(UserNeedsFormTest, OkKeepsAConsistentLoadAndFlagsOnlyAChange) {
  ASSERT_NO_FATAL_FAILURE(OpenProject("Greensboro_Demo.PRJ"));
  TUserNeeds& needs = *Variant->UserNeeds;
  needs.RAZNewObj();
  needs.SetObjectLoaded();
  // Nothing changed: nothing flagged.
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Click(Dlg->OkButton());
  EXPECT_EQ(Dlg->result(), mrOk);
  EXPECT_FALSE(Dlg->Changed());
  EXPECT_FALSE(needs.NeedsSaving());
  // Monthly values left at zero: kept as an unlimited load, yearly, the grid open again.
  Variant->Systeme->Calcul |= 1u << 27;
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Click(Dlg->LoadTypeButton(ltMonthly));
  Click(Dlg->OkButton());
  EXPECT_EQ(needs.LoadType, ltUnlimited);
  EXPECT_EQ(needs.UsesModul, umYearly);
  EXPECT_EQ(Variant->Systeme->Calcul >> 27 & 1u, 0u);
  EXPECT_TRUE(Dlg->Changed());  // the system's injection bit changed
  // A constant load of 1.5 kW is kept and flags the needs for the simulation.
  needs.SetObjectLoaded();
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Click(Dlg->LoadTypeButton(ltConstant));
  Type(Dlg->FixedLoadEdit(), QStringLiteral("1.5"));
  Click(Dlg->OkButton());
  EXPECT_EQ(needs.LoadType, ltConstant);
  EXPECT_DOUBLE_EQ(needs.ChargeCte, 1.5);
  EXPECT_TRUE(Dlg->Changed());
  EXPECT_TRUE(needs.NeedsSaving());
  EXPECT_FALSE(needs.HasValidResults());
}

// The pages show the load in the needs' own display unit and the unit chosen becomes it. A unit changed alone is
// kept with the project (the project counts as modified) and leaves the results valid; a value changed makes them
// out of date.
TEST_F(UserNeedsFormTest, TheDisplayUnitIsTheNeedsOwnAndItsChangeAloneKeepsTheResults) {
  ASSERT_NO_FATAL_FAILURE(OpenProject("Greensboro_Demo.PRJ"));
  TUserNeeds& needs = *Variant->UserNeeds;
  needs.LoadType = ltMonthly;
  needs.ValMens.assign(15, 0.0);
  for (size_t m = 0; m < 12; ++m) needs.ValMens[m] = 100 * 3.6;  // 100 kWh a month
  needs.ValMens[12] = 1200 * 3.6;
  needs.UnitIdCh = uikWh;
  needs.RAZNewObj();
  auto simulated = [this, &needs] {
    Variant->SetSimulationSuccessful();
    needs.SetObjectLoaded();
    Window->Session().SetModified(false);
  };
  auto choose = [this](int aIndex) {
    Dlg->MonthUnitCombo()->setCurrentIndex(aIndex);
    emit Dlg->MonthUnitCombo()->activated(aIndex);
  };
  // Opened and closed: the stored kWh shows as kWh a month and is left as it was.
  simulated();
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage());
  EXPECT_EQ(Dlg->MonthUnitCombo()->currentIndex(), 3);
  EXPECT_EQ(Dlg->MonthEdit(1)->text(), QStringLiteral("100"));
  Click(Dlg->OkButton());
  EXPECT_FALSE(Dlg->Changed());
  EXPECT_FALSE(needs.NeedsSaving());
  EXPECT_EQ(needs.UnitIdCh, uikWh);
  // Chosen in a window that Cancel closes: the unit goes back too.
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage());
  choose(5);
  EXPECT_EQ(needs.UnitIdCh, uiMWh_m);
  Click(Dlg->CancelButton());
  EXPECT_EQ(needs.UnitIdCh, uikWh);
  // kW chosen from the dashboard: January's 100 kWh over 744 h read 0.134 kW; OK keeps kW, the project asks to be
  // saved, the results stay valid.
  simulated();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [this, &poll] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<TUserNeedsForm*>(w); d != nullptr && d->isVisible() && d->FormReady()) {
        poll.stop();
        d->Pages()->setCurrentWidget(d->MonthlyPage());
        d->MonthUnitCombo()->setCurrentIndex(1);
        emit d->MonthUnitCombo()->activated(1);
        Told = d->MonthEdit(1)->text();
        QTest::mouseClick(d->OkButton(), Qt::LeftButton);
      }
  });
  poll.start(10);
  Window->ProjectForm()->UserNeedsButton()->click();
  EXPECT_EQ(Told, QStringLiteral("0.134"));
  EXPECT_EQ(needs.UnitIdCh, uikW);
  EXPECT_TRUE(Window->Session().Modified());
  EXPECT_TRUE(needs.NeedsSaving());
  EXPECT_TRUE(needs.HasValidResults());
  EXPECT_TRUE(Variant->HasValidResults());
  // Opened again in kW; January typed at 0.5 kW (372 kWh) puts the results out of date.
  simulated();
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage());
  EXPECT_EQ(Dlg->MonthUnitCombo()->currentIndex(), 1);
  EXPECT_EQ(Dlg->MonthEdit(1)->text(), QStringLiteral("0.134"));
  Type(Dlg->MonthEdit(1), QStringLiteral("0.5"));
  EXPECT_NEAR(needs.ValMens[0], 0.5 * 744 * 3.6, 1e-9);
  Click(Dlg->OkButton());
  EXPECT_TRUE(Dlg->Changed());
  EXPECT_TRUE(needs.NeedsSaving());
  EXPECT_FALSE(needs.HasValidResults());
  EXPECT_FALSE(Variant->HasValidResults());
}

// Without a window: the position each page's chooser takes for a stored unit, and what OK makes of a change.
// The Load button offers a list only where a model is saved: a ".LOD" file of the folder (any case), not another
// file, nor a folder of that name, nor a folder that does not exist.
TEST(UserNeedsRules, ModelsAreOfferedOnlyWhereOneIsSaved) {
  const std::filesystem::path dir = tarvik_testing::UiTestFolder(QStringLiteral("needs_models")).toStdString();
  std::filesystem::create_directories(dir);
  EXPECT_FALSE(NeedsModelsSavedIn((dir / "absent").string()));
  EXPECT_FALSE(NeedsModelsSavedIn(dir.string()));
  std::ofstream(dir / "notes.txt") << "x";
  std::filesystem::create_directories(dir / "Old.LOD");
  EXPECT_FALSE(NeedsModelsSavedIn(dir.string()));
  std::ofstream(dir / "Household.lod") << "x";
  EXPECT_TRUE(NeedsModelsSavedIn(dir.string()));
}

TEST(UserNeedsRules, AStoredUnitShowsAsThePageOffersIt) {
  struct TCase {
    bool Hours;  // the daily profile page's chooser, else the monthly page's
    tUnitIdent Stored;
    int Position;
  };
  const std::vector<TCase> cases = {
      {false, uikW, 2},    {false, uiPCent, 8}, {false, uikWh, 4},   // kWh: a month's kWh
      {false, uiMWh, 6},   {false, uiMJ_h, 7},  {false, uiDegC, 1},  // MJ/h: its day, a unit of no energy: the first
      {true, uikWh, 1},    {true, uikWh_m, 1},  {true, uiMWh_m, 2},  // energies: their hour's power
      {true, uiMJ_d, 3},   {true, uiPCent, 4},  {true, uiDegC, 1},
  };
  for (const TCase& c : cases) {
    const int at = c.Hours ? NeedsUnitPosition(kNeedsHourUnits, vaHour, c.Stored)
                           : NeedsUnitPosition(kNeedsMonthUnits, vaMonth, c.Stored);
    EXPECT_EQ(at, c.Position) << c.Hours << " " << TUnits::UName(c.Stored);
  }
}

TEST(UserNeedsRules, OnlyAChangeOfTheLoadPutsTheResultsOutOfDate) {
  TUserNeeds atOpen;
  atOpen.LoadType = ltMonthly;
  atOpen.ValMens.assign(15, 360.0);
  atOpen.UnitIdCh = uikWh;
  atOpen.RAZNewObj();
  struct TCase {
    const char* Name;
    std::function<void(TUserNeeds&)> Edit;
    bool OwnerChanged;
    tNeedsEdit Expected;
  };
  const std::vector<TCase> cases = {
      {"nothing", [](TUserNeeds&) {}, false, tNeedsEdit::neNone},
      {"unit", [](TUserNeeds& n) { n.UnitIdCh = uikW; }, false, tNeedsEdit::neDisplay},
      {"value", [](TUserNeeds& n) { n.ValMens[3] = 720; }, false, tNeedsEdit::neLoad},
      {"unit and value", [](TUserNeeds& n) { n.UnitIdCh = uikW, n.ValMens[3] = 720; }, false, tNeedsEdit::neLoad},
      {"unit and owner", [](TUserNeeds& n) { n.UnitIdCh = uikW; }, true, tNeedsEdit::neLoad},
      {"comment", [](TUserNeeds& n) { n.Comment = "other"; }, false, tNeedsEdit::neLoad},
      {"new needs", [](TUserNeeds& n) { n.SetNewObj(); }, false, tNeedsEdit::neLoad},
  };
  for (const TCase& c : cases) {
    TUserNeeds n;
    n.CopyInst(atOpen);
    n.RAZNewObj();
    c.Edit(n);
    EXPECT_EQ(NeedsEditAtClose(n, atOpen, c.OwnerChanged), c.Expected) << c.Name;
  }
}

TEST_F(UserNeedsFormTest, CancelEscapeAndTheCloseBoxGiveTheNeedsBackWhole) {
  ASSERT_NO_FATAL_FAILURE(OpenProject("Greensboro_Demo.PRJ"));
  TUserNeeds& needs = *Variant->UserNeeds;
  needs.Comment = "at open";
  const uint32_t calculAtOpen = Variant->Systeme->Calcul;
  TUserNeeds atOpen;
  atOpen.CopyInst(needs);
  std::unique_ptr<TObjPV> household = UnfDemoModel("Demo_Household.LOD");
  ASSERT_NE(household, nullptr);
  for (int way = 0; way < 3; ++way) {
    ASSERT_NO_FATAL_FAILURE(Show(needs));
    Type(Dlg->CommentEdit(), QStringLiteral("edited"));
    Click(Dlg->LoadTypeButton(ltConstant));
    Type(Dlg->FixedLoadEdit(), QStringLiteral("3"));
    Click(Dlg->GridInjectBox());
    Click(Dlg->LoadTypeButton(ltMonthly));
    Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage());
    Type(Dlg->MonthEdit(4), QStringLiteral("720"));
    ASSERT_NEAR(needs.ValMens[3], 2592, 1e-9);  // 720 kWh
    Dlg->Pages()->setCurrentWidget(Dlg->GeneralPage());
    // A stored model taken in: a household with its appliances.
    Dlg->ChooseModel = [&household](std::unique_ptr<TObjPV>& bObj) {
      auto copy = std::make_unique<TUserNeeds>();
      copy->CopyInst(*household);
      bObj = std::move(copy);
      return static_cast<int>(mrOk);
    };
    Click(Dlg->LoadButton());
    ASSERT_EQ(needs.LoadType, ltHouseHold);
    ASSERT_NE(needs.HouseHoldUses, nullptr);
    if (way == 0) Click(Dlg->CancelButton());
    if (way == 1) QTest::keyClick(Dlg.get(), Qt::Key_Escape);
    if (way == 2) Dlg->close();
    EXPECT_EQ(Dlg->result(), mrCancel) << way;
    EXPECT_EQ(needs.IsEqual(atOpen), 0u) << way;
    EXPECT_EQ(needs.Comment, "at open") << way;
    EXPECT_EQ(needs.LoadType, ltUnlimited) << way;
    EXPECT_EQ(needs.HouseHoldUses != nullptr, atOpen.HouseHoldUses != nullptr) << way;
    EXPECT_EQ(needs.GetParentObj(), Variant) << way;
    EXPECT_EQ(Variant->Systeme->Calcul, calculAtOpen) << way;
  }
}

TEST_F(UserNeedsFormTest, AModelOfWaterOrUnlimitedNeedsIsRefused) {
  TUserNeeds& needs = NewNeeds();
  needs.LoadType = ltConstant;
  needs.ChargeCte = 0.7;
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  for (const char* file : {"Demo_Water_Village.LOD", ""}) {
    Told.clear();
    Dlg->ChooseModel = [file](std::unique_ptr<TObjPV>& bObj) {
      bObj = *file != '\0' ? UnfDemoModel(file) : std::make_unique<TUserNeeds>();  // a new one is unlimited
      return static_cast<int>(mrOk);
    };
    Click(Dlg->LoadButton());
    EXPECT_FALSE(Told.isEmpty()) << file;
    EXPECT_EQ(needs.LoadType, ltConstant) << file;
    EXPECT_DOUBLE_EQ(needs.ChargeCte, 0.7) << file;
    EXPECT_EQ(needs.WaterUse, nullptr) << file;
  }
  // The choice cancelled: nothing said, nothing changed.
  Told.clear();
  Dlg->ChooseModel = [](std::unique_ptr<TObjPV>&) { return static_cast<int>(mrCancel); };
  Click(Dlg->LoadButton());
  EXPECT_TRUE(Told.isEmpty());
  EXPECT_EQ(needs.LoadType, ltConstant);
}

TEST_F(UserNeedsFormTest, SavingAModelLeavesTheNeedsAsTheyWere) {
  TUserNeeds& needs = NewNeeds();
  needs.LoadType = ltMonthly;
  needs.ValMens.assign(15, 100.0);
  needs.Comment = "mine";
  needs.SetObjectLoaded();
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  ASSERT_TRUE(Dlg->SaveButton()->isEnabled());
  std::string savedComment;
  Dlg->SaveModel = [&savedComment](TUserNeeds& bNeeds) {
    savedComment = bNeeds.Comment;
    return 13;
  };
  Click(Dlg->SaveButton());
  EXPECT_EQ(savedComment, needs.FullTitleStr());  // the model is described by its load
  EXPECT_EQ(needs.Comment, "mine");
  EXPECT_FALSE(needs.NeedsSaving());
}

// Over a variant's needs the window names the variant; a model saved from a monthly load left at zero is saved as
// OK would keep it, an unlimited load.
TEST_F(UserNeedsFormTest, TheTitleNamesTheVariantAndSaveMakesTheClosingAdjustments) {
  ASSERT_NO_FATAL_FAILURE(OpenProject("Greensboro_Demo.PRJ"));
  TUserNeeds& needs = *Variant->UserNeeds;
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  EXPECT_EQ(Dlg->windowTitle(), QStringLiteral("User's needs definition Variant:   \"") +
                                    QString::fromStdString(Variant->Comment) + QLatin1Char('"'));
  Click(Dlg->LoadTypeButton(ltMonthly));
  tLoadType savedKind = ltMonthly;
  Dlg->SaveModel = [&savedKind](TUserNeeds& bNeeds) {
    savedKind = bNeeds.LoadType;
    return 13;
  };
  Click(Dlg->SaveButton());
  EXPECT_EQ(savedKind, ltUnlimited);
}

// A model saved from the needs of a project the user opened is proposed under that project's name; a project read
// only as the template of a new one is not "the last project" (the new project is).
TEST_F(UserNeedsFormTest, AModelIsProposedUnderTheNameOfTheProjectOpened) {
  ASSERT_NE(InitVar, nullptr);
  const std::string kept = InitVar->NomFProjet;
  InitVar->NomFProjet = "Other_Project.PRJ";
  ASSERT_NO_FATAL_FAILURE(OpenProject("Greensboro_StandAlone.PRJ"));
  EXPECT_EQ(InitVar->NomFProjet, "Greensboro_StandAlone.PRJ");
  TUserNeeds& needs = NewNeeds();
  needs.LoadType = ltMonthly;
  needs.ValMens.assign(15, 100.0);
  needs.SetObjectLoaded();
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  std::string proposed;
  Dlg->SaveModel = [&proposed](TUserNeeds& bNeeds) {
    proposed = bNeeds.NomF;
    return 13;
  };
  Click(Dlg->SaveButton());
  EXPECT_EQ(proposed, "Greensboro_StandAlone.LOD");

  TProjectSession fresh;
  ASSERT_TRUE(fresh.NewFromProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString(),
                                   Projects.toStdString(), "Mine_New.PRJ", stNone)
                  .HasNoFatalError());
  EXPECT_EQ(InitVar->NomFProjet, "Mine_New.PRJ");
  InitVar->NomFProjet = kept;
}

TEST_F(UserNeedsFormTest, CopiesASeriesIntoOthersAndLeavesTheSourceWhole) {
  TUserNeeds n;
  n.LoadType = ltDailyProfile;
  n.UsesModul = umSeasonal;
  for (int s = 1; s <= 4; ++s) n.ValHoraire.GetSeries(s).assign(25, 0.1 * s);
  CopyNeedsSeries(n, 1, {2, 1, 3});
  for (int s = 1; s <= 3; ++s) EXPECT_DOUBLE_EQ(n.ValHoraire.ValueH(s, 7), 0.1) << s;
  EXPECT_DOUBLE_EQ(n.ValHoraire.ValueH(4, 7), 0.4);  // spring not chosen
  // Household sets: the source among the destinations keeps its appliances.
  n.LoadType = ltHouseHold;
  n.HouseHoldUses = std::make_unique<THouseHoldUses>();
  n.HouseHoldUses->HouseAppls[2]->NApp[3] = 4;
  n.HouseHoldUses->HouseAppls[2]->AppPower[3] = 60;
  CopyNeedsSeries(n, 2, {2, 5});
  EXPECT_EQ(n.HouseHoldUses->HouseAppls[2]->NApp[3], 4);
  EXPECT_EQ(n.HouseHoldUses->HouseAppls[5]->NApp[3], 4);
  EXPECT_DOUBLE_EQ(n.HouseHoldUses->HouseAppls[5]->AppPower[3], 60);
}

TEST_F(UserNeedsFormTest, TheMonthOperatorsActOnTheTwelveMonths) {
  const double kWh = 3.6;  // MJ
  auto year = [](double aEach) { return std::vector<double>(15, aEach); };
  struct TCase {
    const char* Name;
    std::vector<double> Start;
    int Oper;
    double Value;
    double Jan, Feb;  // kWh after
  };
  // Identical 100 kWh a 30-day month: January 100 x 31 / 30, February 100 x 28 / 30; renormalising 1000 kWh onto
  // a year of 12 x 41.67 kWh doubles it; onto an empty year it gives 1000 x days / 365.
  const std::vector<TCase> cases = {
      {"identical", year(0), noIdentical, 100 * kWh, 100.0 * 31 / 30, 100.0 * 28 / 30},
      {"add", year(10 * kWh), noAdd, 30 * kWh, 10 + 31.0, 10 + 28.0},
      {"multiply", year(10 * kWh), noMultiply, 2, 20, 20},
      {"renormalise", year(500.0 / 12 * kWh), noRenormalise, 1000 * kWh, 1000.0 / 12, 1000.0 / 12},
      {"renormalise empty", year(0), noRenormalise, 1000 * kWh, 1000.0 * 31 / 365, 1000.0 * 28 / 365},
  };
  for (const TCase& c : cases) {
    std::vector<double> v = c.Start;
    ASSERT_TRUE(ApplyMonthOperator(v, c.Oper, c.Value)) << c.Name;
    EXPECT_NEAR(v[0] / kWh, c.Jan, 1e-9) << c.Name;
    EXPECT_NEAR(v[1] / kWh, c.Feb, 1e-9) << c.Name;
    double sum = 0;
    for (int m = 0; m < 12; ++m) sum += v[static_cast<size_t>(m)];
    EXPECT_NEAR(v[12], sum, 1e-9) << c.Name;
  }
  std::vector<double> untouched = year(7);
  EXPECT_FALSE(ApplyMonthOperator(untouched, noMultiply, 0));
  EXPECT_EQ(untouched, year(7));
  // An empty day renormalised to 2.4 MJ: 0.1 MJ in every hour.
  std::vector<double> day(25, 0.0);
  ASSERT_TRUE(ApplyHourOperator(day, noRenormalise, 2.4));
  EXPECT_NEAR(day[13], 0.1, 1e-12);
  EXPECT_NEAR(day[24], 2.4, 1e-12);

  // On the page: Identical with 100 kWh shows 103.3 kWh in January; a zero value is refused and said.
  TUserNeeds& needs = NewNeeds();
  needs.LoadType = ltMonthly;
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage());
  Type(Dlg->MonthOperEdit(), QStringLiteral("0"));
  Click(Dlg->MonthWorkOutButton());
  EXPECT_FALSE(Told.isEmpty());
  EXPECT_NEAR(needs.ValMens[0], 0, 1e-12);
  Click(Dlg->MonthOperButton(noIdentical));
  Type(Dlg->MonthOperEdit(), QStringLiteral("100"));
  Click(Dlg->MonthWorkOutButton());
  // Three significant digits on the largest month, 103.3: no decimals.
  EXPECT_EQ(Dlg->MonthEdit(1)->text(), QStringLiteral("103"));
  EXPECT_EQ(Dlg->MonthEdit(2)->text(), QStringLiteral("93"));
  EXPECT_EQ(Dlg->YearSumLabel()->text(), QStringLiteral("1217"));  // 100 x 365 / 30
  // The operators and the buttons read as their texts give them, not capitalised.
  EXPECT_EQ(Dlg->MonthOperButton(noAdd)->text(), UiText("Add"));
  EXPECT_EQ(Dlg->HourOperButton(noRenormalise)->text(), UiText("RenormalizeToSum"));
  EXPECT_EQ(Dlg->MonthWorkOutButton()->text(), UiText("WorkOut"));
  EXPECT_EQ(Dlg->NormalizeButton()->text(), UiText("Renormalize"));
}

TEST_F(UserNeedsFormTest, TheMonthsShowInTheUnitChosenEachByItsOwnDays) {
  // A steady 1 kW: month m holds days(m) x 24 kWh, the year 8760 kWh (31536 MJ).
  TUserNeeds& needs = NewNeeds();
  needs.LoadType = ltMonthly;
  needs.ValMens.assign(15, 0.0);
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (size_t m = 0; m < 12; ++m) needs.ValMens[m] = kDays[m] * 24 * 3.6;
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage());
  auto choose = [this](int aIndex) {
    Dlg->MonthUnitCombo()->setCurrentIndex(aIndex);
    emit Dlg->MonthUnitCombo()->activated(aIndex);
  };
  struct TCase {
    int Index;
    const char *Jan, *Feb, *Average, *Year;
    tUnitIdent YearUnit;
  };
  // The average is a twelfth of the year for the monthly units, else the 30-day month of 365 / 30 in a year:
  // 31536 MJ / 12.1667 / 2.592 MJ per W-month = 1000 W. The year in its unit's own total: kWh under W and kWh,
  // MWh under kW and MWh, MJ under MJ/day. In %: January 744 / 8760, the average 30 / 365, the year in MWh.
  const std::vector<TCase> cases = {
      {0, "1000", "1000", "1000", "8760", uikWh},     // W
      {1, "1.00", "1.00", "1.00", "8.76", uiMWh},     // kW
      {2, "24.0", "24.0", "24.0", "8760", uikWh},     // kWh/day
      {3, "744", "672", "730", "8760", uikWh},        // kWh/month
      {4, "0.024", "0.024", "0.024", "8.76", uiMWh},  // MWh/day
      {5, "0.744", "0.672", "0.730", "8.76", uiMWh},  // MWh/month
      {6, "86.4", "86.4", "86.4", "31536", uiMJ},     // MJ/day
      {7, "8.49", "7.67", "8.22", "8.76", uiMWh},     // %
  };
  for (const TCase& c : cases) {
    choose(c.Index);
    EXPECT_EQ(Dlg->MonthEdit(1)->text(), QLatin1String(c.Jan)) << c.Index;
    EXPECT_EQ(Dlg->MonthEdit(2)->text(), QLatin1String(c.Feb)) << c.Index;
    EXPECT_EQ(Dlg->MonthAverageLabel()->text(), QLatin1String(c.Average)) << c.Index;
    EXPECT_EQ(Dlg->YearSumLabel()->text(), QLatin1String(c.Year)) << c.Index;
    // Every month, the average and the year say their unit beside the value.
    const QString shown = ComponentUnit(kNeedsMonthUnits[static_cast<size_t>(c.Index)]);
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(Dlg->MonthUnitLabel(m)->text(), shown) << c.Index << " " << m;
    EXPECT_EQ(Dlg->MonthAverageUnitLabel()->text(), shown) << c.Index;
    EXPECT_EQ(Dlg->YearSumUnitLabel()->text(), ComponentUnit(c.YearUnit)) << c.Index;
  }
  // Typed in kW, February's 2 kW are 2 x 28 x 24 kWh; Identical with 1 kW gives every month its days x 24 kWh,
  // which reads 24 kWh a day in every month.
  choose(1);
  Type(Dlg->MonthEdit(2), QStringLiteral("2"));
  EXPECT_NEAR(needs.ValMens[1], 2 * 28 * 24 * 3.6, 1e-9);
  EXPECT_NEAR(needs.ValMens[0], 31 * 24 * 3.6, 1e-9);
  Click(Dlg->MonthOperButton(noIdentical));
  Type(Dlg->MonthOperEdit(), QStringLiteral("1"));
  Click(Dlg->MonthWorkOutButton());
  EXPECT_NEAR(needs.ValMens[1], 28 * 24 * 3.6, 1e-9);
  EXPECT_NEAR(needs.ValMens[6], 31 * 24 * 3.6, 1e-9);
  choose(2);
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(Dlg->MonthEdit(m)->text(), QStringLiteral("24.0")) << m;
  // Renormalised in MWh to 1 MWh a year: 3600 MJ shared by the months' days.
  choose(5);
  Click(Dlg->MonthOperButton(noRenormalise));
  Type(Dlg->MonthOperEdit(), QStringLiteral("1"));
  Click(Dlg->MonthWorkOutButton());
  EXPECT_NEAR(needs.ValMens[12], 3600, 1e-6);
  EXPECT_NEAR(needs.ValMens[1], 3600.0 * 28 / 365, 1e-6);
  // The decimals are those of the largest month read as a 30-day month: a February alone of exactly 1 kW is
  // 0.933 kW over 30 days, so three decimals.
  Dlg->reject();
  TUserNeeds& february = NewNeeds();
  february.LoadType = ltMonthly;
  february.ValMens.assign(15, 0.0);
  february.ValMens[1] = 28 * 24 * 3.6;
  february.UnitIdCh = uikW;
  ASSERT_NO_FATAL_FAILURE(Show(february));
  Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage());
  EXPECT_EQ(Dlg->MonthEdit(2)->text(), QStringLiteral("1.000"));
}

// Each page keeps the unit chosen on it: a unit chosen on one page becomes the needs' own and leaves the other
// page's as it was.
TEST_F(UserNeedsFormTest, EachPageKeepsItsOwnUnit) {
  TUserNeeds& needs = NewNeeds();
  needs.LoadType = ltDailyProfile;
  needs.UsesModul = umMonthly;
  needs.ValMens.assign(15, 100 * 3.6);
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  ASSERT_EQ(needs.UnitIdCh, uikWh);
  Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage());
  EXPECT_EQ(Dlg->MonthUnitCombo()->currentIndex(), 3);  // kWh/month
  Dlg->Pages()->setCurrentWidget(Dlg->HourlyPage());
  EXPECT_EQ(Dlg->HourUnitCombo()->currentIndex(), 0);   // W
  Dlg->HourUnitCombo()->setCurrentIndex(2);             // MJ/h
  emit Dlg->HourUnitCombo()->activated(2);
  EXPECT_EQ(needs.UnitIdCh, uiMJ_h);
  Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage());
  EXPECT_EQ(Dlg->MonthUnitCombo()->currentIndex(), 3);
  EXPECT_EQ(Dlg->MonthUnitLabel(1)->text(), ComponentUnit(uikWh_m));
  Dlg->MonthUnitCombo()->setCurrentIndex(1);  // kW
  emit Dlg->MonthUnitCombo()->activated(1);
  EXPECT_EQ(needs.UnitIdCh, uikW);
  Dlg->Pages()->setCurrentWidget(Dlg->HourlyPage());
  EXPECT_EQ(Dlg->HourUnitCombo()->currentIndex(), 2);
}

TEST_F(UserNeedsFormTest, TheMonthlyPageSaysADailyProfileIsOneShapeForAllMonths) {
  TUserNeeds& needs = NewNeeds();
  needs.LoadType = ltMonthly;
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage());
  EXPECT_FALSE(Dlg->MonthInfoGroup()->isVisible());
  Dlg->Pages()->setCurrentWidget(Dlg->GeneralPage());
  Click(Dlg->LoadTypeButton(ltDailyProfile));
  Click(Dlg->ModulButton(umMonthly));
  Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage());
  EXPECT_TRUE(Dlg->MonthInfoGroup()->isVisible());
  EXPECT_EQ(Dlg->MonthInfoLabel()->text(), UiText("DailyProfileIdentical", toCapital));
  EXPECT_FALSE(Dlg->MonthInfoLabel()->text().isEmpty());
}

TEST_F(UserNeedsFormTest, TheProbabilityPageStartsFromTheDefaultDistribution) {
  TUserNeeds& needs = NewNeeds();
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Click(Dlg->LoadTypeButton(ltProbability));
  Click(Dlg->ModulButton(umYearly));
  Dlg->Pages()->setCurrentWidget(Dlg->ProbabilityPage());
  // Bins of 0.1 kW holding 45, 25, 15, 8, 5, 2 %: 0.1 x (45 x 0.5 + 25 x 1.5 + 15 x 2.5 + 8 x 3.5 + 5 x 4.5 +
  // 2 x 5.5) / 100 = 0.159 kW, 3.816 kWh a day, 114.48 kWh a 30-day month.
  EXPECT_EQ(Dlg->BinEdit(1)->text(), QStringLiteral("45.0"));
  EXPECT_EQ(Dlg->BinEdit(6)->text(), QStringLiteral("2.0"));
  EXPECT_EQ(Dlg->BinLabel(1)->text(), QStringLiteral("0 ... 100 W"));
  EXPECT_EQ(Dlg->BinLabel(2)->text(), QStringLiteral("100 ... 200 W"));
  EXPECT_EQ(Dlg->BinWidthEdit()->text(), QStringLiteral("100.00"));
  EXPECT_EQ(Dlg->ProbAverageLabel()->text(), QStringLiteral("159"));
  EXPECT_EQ(Dlg->ProbAverageUnitLabel()->text(), ComponentUnit(uiW));
  EXPECT_EQ(Dlg->ProbDaySumLabel()->text(), QStringLiteral("3.82"));
  EXPECT_EQ(Dlg->ProbMonthSumLabel()->text(), QStringLiteral("114"));
  EXPECT_EQ(Dlg->ProbMonthSumUnitLabel()->text(), ComponentUnit(uikWh));
  // The plot's bins in the unit of the page, under an axis that says it: 12 bins of 100 W.
  const TContentAxis& x = Dlg->ProbPlot().Content.AxisX;
  EXPECT_NE(x.Title.find("[W]"), std::string::npos) << x.Title;
  EXPECT_NEAR(x.ValMax, 1200, 1e-9);
  EXPECT_NEAR(Dlg->ProbPlot().Content.Channels.at(0).Points.at(0).X, 50, 1e-9);
  Click(Dlg->ProbUnitButton(true));
  EXPECT_EQ(Dlg->ProbAverageLabel()->text(), QStringLiteral("0.159"));
  EXPECT_EQ(Dlg->ProbAverageUnitLabel()->text(), ComponentUnit(uikW));
  EXPECT_EQ(Dlg->BinWidthEdit()->text(), QStringLiteral("0.10"));
  EXPECT_NE(Dlg->ProbPlot().Content.AxisX.Title.find("[kW]"), std::string::npos);
  EXPECT_NEAR(Dlg->ProbPlot().Content.AxisX.ValMax, 1.2, 1e-9);
  // 60 % typed into the first bin stays; the five others share the 40 % left in their proportions (25 of 55 ...).
  Type(Dlg->BinEdit(1), QStringLiteral("60"));
  const std::vector<double>& s = needs.ValHoraire.GetSeries(1);
  EXPECT_NEAR(s[0], 60, 1e-9);
  EXPECT_NEAR(s[1], 25 * 40.0 / 55, 1e-9);
  EXPECT_NEAR(s[5], 2 * 40.0 / 55, 1e-9);
  double sum = 0;
  for (int b = 0; b < 12; ++b) sum += s[static_cast<size_t>(b)];
  EXPECT_NEAR(sum, 100, 1e-9);
  EXPECT_TRUE(Dlg->Info().Text.empty());
  // A wider bin: 0.2 kW doubles the average.
  Type(Dlg->BinWidthEdit(), QStringLiteral("0.2"));
  EXPECT_NEAR(needs.PasPuissance, 0.2, 1e-12);
  EXPECT_NEAR(s[14], 0.2, 1e-12);
  EXPECT_NEAR(needs.MoyenneProb(1), 2 * 0.1 * (60 * 0.5 + (25 * 1.5 + 15 * 2.5 + 8 * 3.5 + 5 * 4.5 + 2 * 5.5) * 40 / 55) / 100,
              1e-9);
}

// A seasonal daily profile: series s holds s x 0.036 MJ (s x 10 W) in every hour.
void UnfSeasonal(TUserNeeds& n) {
  n.LoadType = ltDailyProfile;
  n.UsesModul = umSeasonal;
  for (int s = 1; s <= 4; ++s) n.ValHoraire.GetSeries(s).assign(25, 0.036 * s);
  n.CalculSommes();
}

TEST_F(UserNeedsFormTest, TheDailyProfilePageEditsTheSeasonShown) {
  TUserNeeds& needs = NewNeeds();
  UnfSeasonal(needs);
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Dlg->Pages()->setCurrentWidget(Dlg->HourlyPage());
  EXPECT_EQ(Dlg->HourEdit(7)->text(), QStringLiteral("10.0"));  // W
  Type(Dlg->HourEdit(7), QStringLiteral("500"));
  EXPECT_NEAR(needs.ValHoraire.ValueH(1, 7), 500 * 0.0036, 1e-12);
  // 23 hours of 10 W and one of 500 W: 0.73 kWh a day.
  EXPECT_EQ(Dlg->DaySumLabel()->text(), QStringLiteral("0.730"));
  EXPECT_EQ(Dlg->DaySumUnitLabel()->text(), ComponentUnit(uikWh_d));
  // Winter is the third series: its 30 W show, and an edit goes there.
  ASSERT_TRUE(Dlg->HourSeriesCombo()->isVisible());
  Dlg->HourSeriesCombo()->setCurrentIndex(2);
  emit Dlg->HourSeriesCombo()->activated(2);
  EXPECT_EQ(Dlg->HourEdit(7)->text(), QStringLiteral("30.0"));
  Type(Dlg->HourEdit(0), QStringLiteral("60"));
  EXPECT_NEAR(needs.ValHoraire.ValueH(3, 0), 60 * 0.0036, 1e-12);
  EXPECT_NEAR(needs.ValHoraire.ValueH(1, 0), 10 * 0.0036, 1e-12);
  // In kW: 0.06 kW, and the sums in MWh.
  auto choose = [this](int aIndex) {
    Dlg->HourUnitCombo()->setCurrentIndex(aIndex);
    emit Dlg->HourUnitCombo()->activated(aIndex);
  };
  choose(1);
  EXPECT_EQ(Dlg->HourEdit(0)->text(), QStringLiteral("0.060"));
  EXPECT_EQ(Dlg->DaySumUnitLabel()->text(), ComponentUnit(uiMWh_d));
  EXPECT_EQ(Dlg->HourMonthSumUnitLabel()->text(), ComponentUnit(uiMWh_m));
  // In MJ/h the sums in MJ: 60 W and 23 hours of 30 W are 2.7 MJ a day, 81 MJ in a 30-day month.
  choose(2);
  EXPECT_EQ(Dlg->DaySumLabel()->text(), QStringLiteral("2.70"));
  EXPECT_EQ(Dlg->DaySumUnitLabel()->text(), ComponentUnit(uiMJ_d));
  EXPECT_EQ(Dlg->HourMonthSumLabel()->text(), QStringLiteral("81.0"));
  EXPECT_EQ(Dlg->HourMonthSumUnitLabel()->text(), ComponentUnit(uiMJ_m));
  // Renormalised to 8.64 MJ a day (2.4 kWh), the day keeps its shape; the operator value goes back to 0.
  Click(Dlg->HourOperButton(noRenormalise));
  EXPECT_EQ(Dlg->HourOperUnitLabel()->text(), ComponentUnit(uiMJ_d));
  Type(Dlg->HourOperEdit(), QStringLiteral("8.64"));
  Click(Dlg->HourWorkOutButton());
  double day = 0;
  for (int h = 0; h < 24; ++h) day += needs.ValHoraire.ValueH(3, h);
  EXPECT_NEAR(day, 2.4 * 3.6, 1e-9);
  EXPECT_NEAR(needs.ValHoraire.ValueH(3, 0) / needs.ValHoraire.ValueH(3, 1), 2.0, 1e-9);
  EXPECT_EQ(Dlg->HourOperEdit()->text(), QStringLiteral("0.00"));
  // 60 W and 23 hours of 30 W (2.7 MJ) scaled to 8.64 MJ: 0.216 MJ x 3.2 in the first hour.
  EXPECT_NEAR(needs.ValHoraire.ValueH(3, 0), 0.216 * 3.2, 1e-12);
  // Work-out with 0: refused and said, the day unchanged.
  Told.clear();
  Click(Dlg->HourWorkOutButton());
  EXPECT_FALSE(Told.isEmpty());
  EXPECT_NEAR(needs.ValHoraire.ValueH(3, 0), 0.216 * 3.2, 1e-12);
}

TEST_F(UserNeedsFormTest, TheArrowKeysWalkTheMonthsHoursAndBins) {
  TUserNeeds& needs = NewNeeds();
  UnfSeasonal(needs);
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  struct TCase {
    QWidget* Page;
    QLineEdit* From;
    Qt::Key Key;
    QLineEdit* To;
  };
  auto walk = [this](const std::vector<TCase>& aCases) {
    for (size_t i = 0; i < aCases.size(); ++i) {
      Dlg->Pages()->setCurrentWidget(aCases[i].Page);
      aCases[i].From->setFocus();
      ASSERT_TRUE(QTest::qWaitFor([&] { return aCases[i].From->hasFocus(); })) << i;
      QTest::keyClick(aCases[i].From, aCases[i].Key);
      EXPECT_TRUE(aCases[i].To->hasFocus()) << i;
    }
  };
  // The hours in two columns: 0 to 11 h and 12 to 23 h.
  QWidget* hours = Dlg->HourlyPage();
  walk({{hours, Dlg->HourEdit(0), Qt::Key_Down, Dlg->HourEdit(1)},
        {hours, Dlg->HourEdit(5), Qt::Key_Up, Dlg->HourEdit(4)},
        {hours, Dlg->HourEdit(3), Qt::Key_Right, Dlg->HourEdit(15)},
        {hours, Dlg->HourEdit(15), Qt::Key_Left, Dlg->HourEdit(3)},
        {hours, Dlg->HourEdit(11), Qt::Key_Down, Dlg->HourEdit(11)},  // the foot of the first column
        {hours, Dlg->HourEdit(12), Qt::Key_Up, Dlg->HourEdit(12)}});
  // Monthly values: one column.
  Dlg->Pages()->setCurrentWidget(Dlg->GeneralPage());
  Click(Dlg->LoadTypeButton(ltMonthly));
  QWidget* months = Dlg->MonthlyPage();
  walk({{months, Dlg->MonthEdit(1), Qt::Key_Down, Dlg->MonthEdit(2)},
        {months, Dlg->MonthEdit(12), Qt::Key_Up, Dlg->MonthEdit(11)},
        {months, Dlg->MonthEdit(12), Qt::Key_Down, Dlg->MonthEdit(12)}});
  // Probability bins: one column.
  Dlg->Pages()->setCurrentWidget(Dlg->GeneralPage());
  Click(Dlg->LoadTypeButton(ltProbability));
  QWidget* bins = Dlg->ProbabilityPage();
  walk({{bins, Dlg->BinEdit(1), Qt::Key_Down, Dlg->BinEdit(2)}, {bins, Dlg->BinEdit(7), Qt::Key_Up, Dlg->BinEdit(6)}});
}

TEST_F(UserNeedsFormTest, TheDailyProfileShowsInPercentOfItsDay) {
  // Summer at 10 W in every hour (0.864 MJ a day); autumn empty.
  TUserNeeds& needs = NewNeeds();
  UnfSeasonal(needs);
  needs.ValHoraire.GetSeries(2).assign(25, 0.0);
  needs.CalculSommes();
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Dlg->Pages()->setCurrentWidget(Dlg->HourlyPage());
  ASSERT_EQ(Dlg->HourUnitCombo()->count(), 4);
  Dlg->HourUnitCombo()->setCurrentIndex(3);
  emit Dlg->HourUnitCombo()->activated(3);
  // Each hour a 24th of the day: 4.17 %, and so the average.
  EXPECT_EQ(Dlg->HourEdit(7)->text(), QStringLiteral("4.17"));
  EXPECT_EQ(Dlg->HourAverageLabel()->text(), QStringLiteral("4.17"));
  EXPECT_EQ(Dlg->HourAverageUnitLabel()->text(), ComponentUnit(uiPCent));
  // Hour 7 typed at 50 % of the day as it stood: 0.432 MJ.
  Type(Dlg->HourEdit(7), QStringLiteral("50"));
  EXPECT_NEAR(needs.ValHoraire.ValueH(1, 7), 0.5 * 0.864, 1e-12);
  EXPECT_NEAR(needs.ValHoraire.ValueH(1, 6), 0.036, 1e-12);
  // 0.432 of 23 x 0.036 + 0.432 = 1.26 MJ: 34.3 %.
  EXPECT_EQ(Dlg->HourEdit(7)->text(), QStringLiteral("34.29"));
  // An empty day has nothing to share: its hours show in kW.
  Dlg->HourSeriesCombo()->setCurrentIndex(1);
  emit Dlg->HourSeriesCombo()->activated(1);
  EXPECT_EQ(Dlg->HourEdit(7)->text(), QStringLiteral("0.000"));
  Type(Dlg->HourEdit(7), QStringLiteral("0.5"));
  EXPECT_NEAR(needs.ValHoraire.ValueH(2, 7), 0.5 * 3.6, 1e-12);
}

// The hours show three significant digits of the day's hourly average in the unit chosen: at most one decimal in
// W, three in kW and MJ/h.
TEST_F(UserNeedsFormTest, TheHoursTakeTheirDecimalsFromTheAverageInTheUnitShown) {
  struct TCase {
    double MJ;  // every hour
    int Unit;   // index in the units box: W, kW, MJ/h
    const char* Shown;
  };
  const TCase cases[] = {{1.8, 0, "500"},    {0.045, 0, "12.5"}, {36.0, 1, "10.0"},
                         {0.9, 1, "0.250"},  {1.8, 2, "1.80"},   {0.045, 2, "0.045"}};
  for (const TCase& k : cases) {
    TUserNeeds& needs = NewNeeds();
    needs.LoadType = ltDailyProfile;
    needs.UsesModul = umYearly;
    needs.ValHoraire.GetSeries(1).assign(25, k.MJ);
    needs.CalculSommes();
    ASSERT_NO_FATAL_FAILURE(Show(needs));
    Dlg->Pages()->setCurrentWidget(Dlg->HourlyPage());
    Dlg->HourUnitCombo()->setCurrentIndex(k.Unit);
    emit Dlg->HourUnitCombo()->activated(k.Unit);
    EXPECT_EQ(Dlg->HourEdit(5)->text(), QString::fromLatin1(k.Shown)) << k.MJ << " MJ, unit " << k.Unit;
    Dlg->reject();
    Dlg.reset();
  }
}

TEST_F(UserNeedsFormTest, AMonthlyNormalisationStartsFromAFlatDayOfTheMonth) {
  TUserNeeds& needs = NewNeeds();
  needs.LoadType = ltDailyProfile;
  needs.UsesModul = umMonthly;
  needs.NoMois = 1;
  needs.ValMens.assign(15, 0.0);
  needs.ValMens[0] = 310;  // 10 MJ a day in January
  needs.ValMens[1] = 280;  // 10 MJ a day in February
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Dlg->Pages()->setCurrentWidget(Dlg->HourlyPage());
  // 10 / 24 MJ an hour is 115.7 W, shown to three significant digits.
  EXPECT_NEAR(needs.ValHoraire.ValueH(1, 5), 10.0 / 24, 1e-12);
  EXPECT_EQ(Dlg->HourEdit(5)->text(), QStringLiteral("116"));
  EXPECT_FALSE(Dlg->CopyValuesButton()->isVisible());
  EXPECT_TRUE(Dlg->NormalizeButton()->isVisible());
  // January's energy beside the day, in the monthly form of the unit chosen: 310 MJ are 86.1 kWh, 0.086 MWh.
  EXPECT_EQ(Dlg->HourSpecValueLabel()->text(), QStringLiteral("86.1 ") + ComponentUnit(uikWh_m));
  Dlg->HourUnitCombo()->setCurrentIndex(1);
  emit Dlg->HourUnitCombo()->activated(1);
  EXPECT_EQ(Dlg->HourSpecValueLabel()->text(), QStringLiteral("0.086 ") + ComponentUnit(uiMWh_m));
}

TEST_F(UserNeedsFormTest, TheCopyDialogCopiesTheSourceIntoTheChosenSeasons) {
  TUserNeeds& needs = NewNeeds();
  UnfSeasonal(needs);
  TUserNeeds atOpen;
  atOpen.CopyInst(needs);
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Dlg->Pages()->setCurrentWidget(Dlg->HourlyPage());
  // The real copy dialog, driven as a user does: summer (shown) into autumn and winter.
  int copies = 0;
  Dlg->RunCopy = [&copies](TUserNeeds& bNeeds) {
    TUserNeedsCopyForm copy(nullptr);
    copy.SetNeeds(bNeeds);
    copy.show();
    if (!QTest::qWaitFor([&copy] { return copy.FormReady(); })) return static_cast<int>(mrNone);
    EXPECT_EQ(copy.SourceCombo()->count(), 4);
    EXPECT_EQ(copy.SourceCombo()->currentIndex(), 0);
    copy.DestinationList()->item(1)->setSelected(true);
    copy.DestinationList()->item(2)->setSelected(true);
    QTest::mouseClick(copy.CopyButton(), Qt::LeftButton);
    ++copies;
    return copy.result();
  };
  Click(Dlg->CopyValuesButton());
  ASSERT_EQ(copies, 1);
  for (int s = 1; s <= 3; ++s) EXPECT_NEAR(needs.ValHoraire.ValueH(s, 12), 0.036, 1e-12) << s;
  EXPECT_NEAR(needs.ValHoraire.ValueD(2), 24 * 0.036, 1e-9);
  EXPECT_NEAR(needs.ValHoraire.ValueH(4, 12), 0.144, 1e-12);  // spring not chosen
  // The copy is in place; the needs' Cancel gives the seasons back.
  Click(Dlg->CancelButton());
  EXPECT_EQ(needs.IsEqual(atOpen), 0u);
  EXPECT_NEAR(needs.ValHoraire.ValueH(2, 12), 0.072, 1e-12);
}

// The copy dialog on its own, on seasons of the southern hemisphere: summer is December to February and comes
// first; Copy with no destination closes with OK and copies nothing, Cancel and Escape copy nothing either, and
// the copy of the season shown onto itself only leaves it as it was.
TEST_F(UserNeedsFormTest, TheCopyDialogCopiesNothingUnlessAsked) {
  class TSouth : public TNeedsContext {
   public:
    int SgnLat() const override { return -1; }
  } south;
  enum class TWay { CopyNone, CopyOntoItself, Cancel, Escape };
  for (const TWay way : {TWay::CopyNone, TWay::CopyOntoItself, TWay::Cancel, TWay::Escape}) {
    TUserNeeds& needs = NewNeeds();
    UnfSeasonal(needs);
    needs.SetContext(&south);
    needs.NoValAff = 2;  // autumn shown
    TUserNeeds atOpen;
    atOpen.CopyInst(needs);
    TUserNeedsCopyForm copy(nullptr);
    copy.SetNeeds(needs);
    copy.show();
    ASSERT_TRUE(QTest::qWaitFor([&copy] { return copy.FormReady(); }));
    ASSERT_EQ(copy.SourceCombo()->count(), 4);
    EXPECT_EQ(copy.SourceCombo()->itemText(0), UiText("Summer_Dec_Feb", toCapital));
    EXPECT_EQ(copy.DestinationList()->item(0)->text(), UiText("Summer_Dec_Feb", toCapital));
    EXPECT_EQ(copy.SourceCombo()->currentIndex(), 1);
    // Winter chosen, then left: nothing chosen at all.
    copy.DestinationList()->item(2)->setSelected(true);
    copy.DestinationList()->item(2)->setSelected(false);
    if (way == TWay::CopyOntoItself) copy.DestinationList()->item(1)->setSelected(true);
    if (way == TWay::CopyNone || way == TWay::CopyOntoItself) QTest::mouseClick(copy.CopyButton(), Qt::LeftButton);
    if (way == TWay::Cancel) QTest::mouseClick(copy.CancelButton(), Qt::LeftButton);
    if (way == TWay::Escape) QTest::keyClick(&copy, Qt::Key_Escape);
    ASSERT_FALSE(copy.isVisible()) << static_cast<int>(way);
    EXPECT_EQ(copy.result(), way == TWay::CopyNone || way == TWay::CopyOntoItself ? mrOk : mrCancel)
        << static_cast<int>(way);
    EXPECT_EQ(needs.IsEqual(atOpen), 0u) << static_cast<int>(way);
    EXPECT_NEAR(needs.ValHoraire.ValueH(2, 12), 0.072, 1e-12) << static_cast<int>(way);
    EXPECT_NEAR(needs.ValHoraire.ValueD(2), 24 * 0.072, 1e-9) << static_cast<int>(way);
  }
}

TEST_F(UserNeedsFormTest, TheProbabilityPageCopiesThePeriodShownAndSaysWhatIsMissing) {
  // Weekly distributions: the working days in two bins of 0.2 kW, the week-end left to the default.
  TUserNeeds& needs = NewNeeds();
  needs.LoadType = ltProbability;
  needs.UsesModul = umWeekly;
  needs.NJourSem = 5;
  std::vector<double>& work = needs.ValHoraire.GetSeries(1);
  work.assign(25, 0.0);
  work[0] = 50;
  work[1] = 50;
  work[14] = 0.2;
  needs.PasPuissance = 0.2;
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Dlg->Pages()->setCurrentWidget(Dlg->ProbabilityPage());
  EXPECT_FALSE(Dlg->ProbConstLabel()->isVisible());
  EXPECT_FALSE(Dlg->ProbWarningLabel()->isVisible());
  EXPECT_NEAR(needs.ValHoraire.GetSeries(2)[14], 0.1, 1e-12);  // the week-end's default width
  int copies = 0;
  Dlg->RunCopy = [&copies](TUserNeeds& bNeeds) {
    TUserNeedsCopyForm copy(nullptr);
    copy.SetNeeds(bNeeds);
    copy.show();
    if (!QTest::qWaitFor([&copy] { return copy.FormReady(); })) return static_cast<int>(mrNone);
    EXPECT_EQ(copy.SourceCombo()->count(), 2);
    copy.DestinationList()->item(1)->setSelected(true);
    QTest::mouseClick(copy.CopyButton(), Qt::LeftButton);
    ++copies;
    return copy.result();
  };
  Click(Dlg->ProbCopyValuesButton());
  ASSERT_EQ(copies, 1);
  const std::vector<double>& weekEnd = needs.ValHoraire.GetSeries(2);
  EXPECT_NEAR(weekEnd[0], 50, 1e-9);
  EXPECT_NEAR(weekEnd[1], 50, 1e-9);
  EXPECT_NEAR(weekEnd[2], 0, 1e-9);
  EXPECT_NEAR(weekEnd[14], 0.2, 1e-12);
  Dlg->reject();

  // A yearly distribution has one series: its note, and nothing to copy or choose.
  TUserNeeds& yearly = NewNeeds();
  yearly.LoadType = ltProbability;
  yearly.UsesModul = umYearly;
  ASSERT_NO_FATAL_FAILURE(Show(yearly));
  Dlg->Pages()->setCurrentWidget(Dlg->ProbabilityPage());
  EXPECT_TRUE(Dlg->ProbConstLabel()->isVisible());
  EXPECT_FALSE(Dlg->ProbCopyValuesButton()->isVisible());
  EXPECT_FALSE(Dlg->ProbSeriesCombo()->isVisible());
  // A width of 0 leaves the distribution without bins: said in red on the page.
  EXPECT_FALSE(Dlg->ProbWarningLabel()->isVisible());
  Type(Dlg->BinWidthEdit(), QStringLiteral("0"));
  ASSERT_TRUE(Dlg->ProbWarningLabel()->isVisible());
  EXPECT_EQ(Dlg->ProbWarningLabel()->text().toStdString(), NeedsInfoMessage(yearly).Text);
  EXPECT_TRUE(Dlg->ProbWarningLabel()->styleSheet().contains(QStringLiteral("rgb(255, 0, 0)")));
}

// Each period shows its own bin width, even one left at 0, rather than the width of the period shown before.
TEST_F(UserNeedsFormTest, APeriodShowsItsOwnBinWidthEvenWhenItIsTooSmall) {
  TUserNeeds& needs = NewNeeds();
  needs.LoadType = ltProbability;
  needs.UsesModul = umWeekly;
  needs.NJourSem = 5;
  std::vector<double>& work = needs.ValHoraire.GetSeries(1);
  work.assign(25, 0.0);
  work[0] = work[1] = 50;
  work[14] = needs.PasPuissance = 0.2;
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Dlg->Pages()->setCurrentWidget(Dlg->ProbabilityPage());
  QComboBox* periods = Dlg->ProbSeriesCombo();
  ASSERT_EQ(periods->count(), 2);
  const auto choose = [periods](int aIndex) {
    periods->setCurrentIndex(aIndex);
    emit periods->activated(aIndex);
  };
  choose(1);  // the widths in W
  EXPECT_EQ(Dlg->BinWidthEdit()->text(), QStringLiteral("100.00"));
  Type(Dlg->BinWidthEdit(), QStringLiteral("0"));
  choose(0);
  EXPECT_EQ(Dlg->BinWidthEdit()->text(), QStringLiteral("200.00"));
  choose(1);
  EXPECT_EQ(Dlg->BinWidthEdit()->text(), QStringLiteral("0.00"));
  EXPECT_NEAR(needs.ValHoraire.GetSeries(2)[14], 0.0, 1e-12);
}

TEST_F(UserNeedsFormTest, TheHouseholdAndTheFileOpenTheirDialogs) {
  TUserNeeds& needs = NewNeeds();
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  int household = 0, file = 0;
  Dlg->RunHousehold = [&household](TUserNeeds&) { return ++household, static_cast<int>(mrOk); };
  Dlg->RunHourlyFile = [&file](TUserNeeds& bNeeds) {
    EXPECT_NE(bNeeds.HourlyLoad, nullptr);  // made for the dialog
    return ++file, static_cast<int>(mrOk);
  };
  Click(Dlg->LoadTypeButton(ltHouseHold));
  Click(Dlg->HouseholdButton());
  Click(Dlg->LoadTypeButton(ltHourlyFile));
  EXPECT_FALSE(Dlg->HouseholdButton()->isVisible());
  Click(Dlg->CsvButton());
  EXPECT_EQ(household, 1);
  EXPECT_EQ(file, 1);
}

// The point of the column at aX (data units): the top of its bar, where a drag takes it.
QPoint UnfPointOf(TCurveSetPlot& aPlot, double aX) {
  const std::vector<TContentPoint>& pts = aPlot.Content.Channels.front().Points;
  const TContentPoint* best = &pts.front();
  for (const TContentPoint& p : pts)
    if (std::abs(p.X - aX) < std::abs(best->X - aX)) best = &p;
  return {aPlot.AxeX->ValPixS(best->X, false), aPlot.AxeY->ValPixS(best->Y, false)};
}

// A drag on a page's plot from the point of column aX (data units) to the value aY, as the mouse does it.
void UnfDrag(TOrientDrawView* aView, TCurveSetPlot& aPlot, double aX, double aY) {
  aView->Redraw();
  const QPoint from = UnfPointOf(aPlot, aX);
  const QPoint to(from.x(), aPlot.AxeY->ValPixS(aY, false));
  QTest::mousePress(aView, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), aView->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(aView, &move);
  QTest::mouseRelease(aView, Qt::LeftButton, {}, to);
}

// Both pages' plots mark the values a drag takes: the first channel again as red points of 0.6 mm, over the
// same values, with no curve titles; a drag moves the points with the bars.
TEST_F(UserNeedsFormTest, ThePlotsMarkTheDraggedValuesInRed) {
  TUserNeeds& needs = NewNeeds();
  UnfSeasonal(needs);
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  const auto marked = [](TCurveSetPlot& aPlot) {
    const std::vector<TContentChannel>& ch = aPlot.Content.Channels;
    ASSERT_GE(ch.size(), 2u);
    const TContentChannel& points = ch.back();
    EXPECT_EQ(points.Kind, TContentCurveKind::ckPoints);
    EXPECT_EQ(points.PointStyle, 1);
    EXPECT_DOUBLE_EQ(points.PointRadiusMm, 0.6);
    EXPECT_EQ(points.Color, 0x0000FFu);
    EXPECT_EQ(points.NegColor, 50331648u);
    ASSERT_EQ(points.Points.size(), ch.front().Points.size());
    for (size_t k = 0; k < points.Points.size(); ++k) EXPECT_DOUBLE_EQ(points.Points[k].Y, ch.front().Points[k].Y) << k;
    for (const TContentChannel& c : ch) EXPECT_TRUE(c.Title.empty()) << c.Title;
  };
  marked(Dlg->MonthPlot());
  marked(Dlg->HourPlot());
  Dlg->Pages()->setCurrentWidget(Dlg->HourlyPage());
  QTRY_VERIFY(Dlg->HourPlotView()->isVisible());
  UnfDrag(Dlg->HourPlotView(), Dlg->HourPlot(), 7.5, 300);
  ASSERT_GT(needs.ValHoraire.ValueH(1, 7), 0.5);
  marked(Dlg->HourPlot());
}

TEST_F(UserNeedsFormTest, ColumnsAreDraggedOnThePlots) {
  // Rules first: a month dragged with the year's sum kept lowers the eleven others in proportion.
  std::vector<double> months(15, 10.0);
  DragMonth(months, 4, 120, true);  // the year stays 120
  EXPECT_NEAR(months[12], 120, 1e-9);
  EXPECT_NEAR(months[3] / months[0], 12, 1e-9);
  DragMonth(months, 5, -3, false);
  EXPECT_EQ(months[4], 0);  // never below 0
  std::vector<double> bins{45, 25, 15, 8, 5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0.1};
  DragBin(bins, 1, 60);  // 60 + 55 brought back to 100
  EXPECT_NEAR(bins[0], 60 * 100.0 / 115, 1e-9);
  EXPECT_NEAR(bins[1] / bins[2], 25.0 / 15, 1e-9);

  // The monthly page in percent of the year: April dragged from 1/12 to 20 % (240 kWh of the old year), then the
  // twelve rescaled so that the year keeps its 1200 kWh: April 240 x 1200 / 1340, that is 17.9 %.
  {
    TUserNeeds& monthly = NewNeeds();
    monthly.LoadType = ltMonthly;
    monthly.ValMens.assign(15, 100 * 3.6);  // 100 kWh a month
    ASSERT_NO_FATAL_FAILURE(Show(monthly));
    Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage());
    Dlg->MonthUnitCombo()->setCurrentIndex(7);  // %
    emit Dlg->MonthUnitCombo()->activated(7);
    EXPECT_EQ(Dlg->MonthEdit(1)->text(), QStringLiteral("8.33"));  // 100 / 1200
    QTRY_VERIFY(Dlg->MonthPlotView()->isVisible());
    // A press in April's column but well below its point takes nothing.
    {
      Dlg->MonthPlotView()->Redraw();
      const QPoint point = UnfPointOf(Dlg->MonthPlot(), 3.5);
      const QPoint below(point.x(), (point.y() + Dlg->MonthPlot().AxeY->ValPixS(0, false)) / 2);
      const std::vector<double> before = monthly.ValMens;
      QTest::mousePress(Dlg->MonthPlotView(), Qt::LeftButton, {}, below);
      QMouseEvent move(QEvent::MouseMove, QPointF(below - QPoint(0, 30)),
                       Dlg->MonthPlotView()->mapToGlobal(QPointF(below - QPoint(0, 30))), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QApplication::sendEvent(Dlg->MonthPlotView(), &move);
      QTest::mouseRelease(Dlg->MonthPlotView(), Qt::LeftButton, {}, below - QPoint(0, 30));
      EXPECT_EQ(monthly.ValMens, before);
    }
    // The plot is the needs' profile as an image: its page and the needs' title over it.
    ASSERT_TRUE(Dlg->MonthPlot().PageLayout.has_value());
    EXPECT_DOUBLE_EQ(Dlg->MonthPlot().PageLayout->MargeX, 10);
    EXPECT_EQ(Dlg->MonthPlot().Tit1, monthly.FullTitleStr());
    UnfDrag(Dlg->MonthPlotView(), Dlg->MonthPlot(), 3.5, 20);
    double year = 0;
    for (int m = 0; m < 12; ++m) year += monthly.ValMens[static_cast<size_t>(m)];
    EXPECT_NEAR(year, 1200 * 3.6, 1e-6);
    EXPECT_NEAR(monthly.ValMens[3] / year * 100, 240.0 / 1340 * 100, 0.8);  // within a pixel or so
    EXPECT_NEAR(monthly.ValMens[0], monthly.ValMens[11], 1e-9);  // the others give way alike
    Dlg->reject();
  }
  // On the pages: a daily profile's hour 7 dragged to 300 W; the probability's first bin up, the twelve at 100 %.
  TUserNeeds& needs = NewNeeds();
  UnfSeasonal(needs);
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  Dlg->Pages()->setCurrentWidget(Dlg->HourlyPage());
  QTRY_VERIFY(Dlg->HourPlotView()->isVisible());
  UnfDrag(Dlg->HourPlotView(), Dlg->HourPlot(), 7.5, 300);
  // Within a pixel of 300 W (the axis runs to some hundreds of W over some hundreds of pixels).
  EXPECT_NEAR(needs.ValHoraire.ValueH(1, 7) / 0.0036, 300, 6);
  EXPECT_NEAR(needs.ValHoraire.ValueH(1, 6), 0.036, 1e-12);
  EXPECT_TRUE(Dlg->HourEdit(7)->text().startsWith(QStringLiteral("29")) || Dlg->HourEdit(7)->text().startsWith(QStringLiteral("30")));
  Dlg->reject();
  TUserNeeds& prob = NewNeeds();
  prob.LoadType = ltProbability;
  ASSERT_NO_FATAL_FAILURE(Show(prob));
  Dlg->Pages()->setCurrentWidget(Dlg->ProbabilityPage());
  QTRY_VERIFY(Dlg->ProbPlotView()->isVisible());
  // The bins are in W on the page: the second bin (100 .. 200 W) is pressed at 150 W.
  UnfDrag(Dlg->ProbPlotView(), Dlg->ProbPlot(), 150, 60);
  const std::vector<double>& s = prob.ValHoraire.GetSeries(1);
  double sum = 0;
  for (int b = 0; b < 12; ++b) sum += s[static_cast<size_t>(b)];
  EXPECT_NEAR(sum, 100, 1e-6);
  // 60 % for it, then the twelve brought back to 100 %: 60 x 100 / (60 + 75), within a pixel or so.
  EXPECT_NEAR(s[1], 6000.0 / 135, 1);
  EXPECT_NEAR(s[0] / s[2], 45.0 / 15, 1e-9);
}

// While a value is dragged a label beside the pointer shows it with its unit, the hours in a field of 6 and a bin
// in percent with 1 decimal; the release takes the label away.
TEST_F(UserNeedsFormTest, ADraggedValueIsLabelledBesideThePointer) {
  struct Case {
    const char* What;
    std::function<void(TUserNeeds&)> Make;
    int Page;  // 0 months, 1 hours, 2 bins
    double X, Y;
    const char* Pattern;  // the whole label
    double Value;         // its number, within a pixel or so
    double Tolerance;
  };
  const Case cases[] = {
      {"April dragged to 150 kWh",
       [](TUserNeeds& n) {
         n.LoadType = ltMonthly;
         n.ValMens.assign(15, 100 * 3.6);
       },
       0, 3.5, 150, "^(\\d+) kWh/mth$", 150, 3},
      {"hour 7 dragged to 300 W", UnfSeasonal, 1, 7.5, 300, "^ *(\\d+\\.\\d) W$", 300, 6},
      {"the second bin dragged to 60 %", [](TUserNeeds& n) { n.LoadType = ltProbability; }, 2, 150, 60,
       "^ *(\\d+\\.\\d)%$", 6000.0 / 135, 1},
  };
  for (const Case& c : cases) {
    TUserNeeds& needs = NewNeeds();
    c.Make(needs);
    ASSERT_NO_FATAL_FAILURE(Show(needs));
    QWidget* page = c.Page == 0 ? Dlg->MonthlyPage() : c.Page == 1 ? Dlg->HourlyPage() : Dlg->ProbabilityPage();
    TOrientDrawView* view = c.Page == 0 ? Dlg->MonthPlotView() : c.Page == 1 ? Dlg->HourPlotView() : Dlg->ProbPlotView();
    TCurveSetPlot& plot = c.Page == 0 ? Dlg->MonthPlot() : c.Page == 1 ? Dlg->HourPlot() : Dlg->ProbPlot();
    Dlg->Pages()->setCurrentWidget(page);
    QTRY_VERIFY(view->isVisible());
    view->Redraw();
    const QPoint from = UnfPointOf(plot, c.X);
    const QPoint to(from.x(), plot.AxeY->ValPixS(c.Y, false));
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    auto* label = view->findChild<QLabel*>(QStringLiteral("MouseLabel"));
    ASSERT_NE(label, nullptr) << c.What;
    EXPECT_TRUE(label->isVisible()) << c.What;
    const QRegularExpressionMatch m = QRegularExpression(QLatin1String(c.Pattern)).match(label->text());
    ASSERT_TRUE(m.hasMatch()) << c.What << ": \"" << label->text().toStdString() << '"';
    if (c.Page != 0) {
      EXPECT_GE(m.capturedEnd(1), 6) << c.What;  // a field of 6, blank-filled on the left
    }
    EXPECT_NEAR(m.captured(1).toDouble(), c.Value, c.Tolerance) << c.What;
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    EXPECT_FALSE(label->isVisible()) << c.What;
    Dlg->reject();
  }
}

TEST_F(UserNeedsFormTest, PrintMakesADocumentOfTheNeeds) {
  TUserNeeds& needs = NewNeeds();
  needs.LoadType = ltMonthly;
  needs.ValMens.assign(15, 360.0);
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  int previews = 0;
  Dlg->RunPreview = [&previews](TPrint&) { ++previews; };
  QTest::mouseClick(Dlg->PrintButton(), Qt::LeftButton);
  EXPECT_EQ(previews, 1);
  // A preview that fails is said, and the dialog stays.
  Dlg->RunPreview = [](TPrint&) { throw std::runtime_error("no PDF"); };
  Told.clear();
  QTest::mouseClick(Dlg->PrintButton(), Qt::LeftButton);
  EXPECT_TRUE(Told.contains(QStringLiteral("no PDF")));
  EXPECT_TRUE(Dlg->isVisible());
}

TEST_F(UserNeedsFormTest, TheGraphShowsTheYearsLoadOnceTheDefinitionIsComplete) {
  TUserNeeds& needs = NewNeeds();
  needs.LoadType = ltMonthly;
  needs.ValMens.assign(15, 0.0);
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  const int graph = Dlg->Pages()->indexOf(Dlg->GraphPage());
  EXPECT_FALSE(Dlg->Pages()->isTabVisible(graph));  // nothing defined yet
  Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage());
  Type(Dlg->MonthEdit(4), QStringLiteral("720"));  // 720 kWh in April
  ASSERT_TRUE(Dlg->Pages()->isTabVisible(graph));
  // Monthly values show months only, first in MWh; neither power unit is offered.
  Dlg->Pages()->setCurrentWidget(Dlg->GraphPage());
  EXPECT_FALSE(Dlg->GraphStepButton(1)->isEnabled());
  EXPECT_TRUE(Dlg->GraphUnitButton(3)->isChecked());
  EXPECT_FALSE(Dlg->GraphUnitButton(0)->isEnabled());
  EXPECT_FALSE(Dlg->GraphUnitButton(1)->isEnabled());
  TNeedsGraph& g = Dlg->Graph();
  const TNeedsLoadPlot& plot = g.Plot();
  auto drawn = [&g] {
    (void)g.Pane()->View()->grab();
    return g.DrawnValues();
  };
  // Months as twelve bars of the one variable the time plot shows.
  std::vector<double> months = drawn();
  ASSERT_EQ(months.size(), 12u);
  EXPECT_EQ(plot.NCurves, 1);
  EXPECT_EQ(plot.CurveType[1], tCurveType::ctHisto);
  EXPECT_NEAR(months[3], 0.72, 1e-6);  // MWh in April
  EXPECT_EQ(plot.AxeY->Title, UiText("LoadEnergy").toStdString() + " [" + TUnits::UName(uiMWh_m) + "]");
  Click(Dlg->GraphUnitButton(2));
  months = drawn();
  ASSERT_EQ(months.size(), 12u);
  EXPECT_NEAR(months[3], 720, 1e-3);  // kWh in April
  EXPECT_NEAR(months[2], 0, 1e-9);
  EXPECT_EQ(plot.AxeY->Title, UiText("LoadEnergy").toStdString() + " [" + TUnits::UName(uikWh_m) + "]");
  // Other values fit the vertical scale again (the window moving keeps it).
  EXPECT_LT(plot.AxeY->ValUp, 1440);
  Dlg->Pages()->setCurrentWidget(Dlg->MonthlyPage());
  Type(Dlg->MonthEdit(5), QStringLiteral("1440"));
  Dlg->Pages()->setCurrentWidget(Dlg->GraphPage());
  EXPECT_NEAR(drawn().at(4), 1440, 1e-3);
  EXPECT_GE(plot.AxeY->ValUp, 1440 * 1.05 - 1e-6);
  // As daily profiles with monthly normalisation, the hours of April hold 1 kW each (720 kWh over 720 h): the
  // energy chosen for the months is shown as its power, W; kW gives a thousandth of it.
  ASSERT_NO_FATAL_FAILURE(FlatMonthlyProfile());
  ASSERT_TRUE(Dlg->Pages()->isTabVisible(graph)) << Dlg->Info().Text;
  Dlg->Pages()->setCurrentWidget(Dlg->GraphPage());
  Click(Dlg->GraphStepButton(1));
  Type(Dlg->GraphFirstDayEdit(), QStringLiteral("100"));  // 10 April
  Type(Dlg->GraphDaysEdit(), QStringLiteral("2"));
  EXPECT_TRUE(Dlg->GraphUnitButton(0)->isChecked());
  EXPECT_FALSE(Dlg->GraphUnitButton(2)->isEnabled());
  EXPECT_FALSE(Dlg->GraphUnitButton(3)->isEnabled());
  struct TCase {
    int Button;
    double Hour;
    tUnitIdent Unit;
  };
  for (const TCase& c : {TCase{1, 1, uikW}, TCase{0, 1000, uiW}}) {
    Click(Dlg->GraphUnitButton(c.Button));
    const std::vector<double> hours = drawn();
    ASSERT_EQ(hours.size(), 48u);
    for (size_t h = 0; h < 48; ++h) EXPECT_NEAR(hours[h], c.Hour, 1e-6 * c.Hour) << c.Button << " " << h;
    EXPECT_EQ(plot.AxeY->Title, UiText("LoadPower").toStdString() + " [" + TUnits::UName(c.Unit) + "]");
  }
}

TEST_F(UserNeedsFormTest, TheGraphsScaleButtonsAndDayScrollBar) {
  TUserNeeds& needs = NewNeeds();
  needs.LoadType = ltMonthly;
  needs.ValMens.assign(15, 300 * 3.6);  // 300 kWh a month, 744 kWh in July: 1 kW in each of its hours
  needs.ValMens[6] = 744 * 3.6;
  ASSERT_NO_FATAL_FAILURE(Show(needs));
  ASSERT_NO_FATAL_FAILURE(FlatMonthlyProfile());
  Dlg->Pages()->setCurrentWidget(Dlg->GraphPage());
  Click(Dlg->GraphStepButton(1));
  Type(Dlg->GraphDaysEdit(), QStringLiteral("2"));
  TComponentPlotPane* pane = Dlg->GraphPane();
  TNeedsLoadPlot& plot = Dlg->Graph().Plot();
  (void)pane->View()->grab();
  // The vertical scale's buttons only; its range from zero over the year's highest hour (1000 W in July) and a
  // twentieth more. A click steps Y up and the next drawing keeps it.
  ASSERT_TRUE(pane->ScaleYUpDown()->isVisibleTo(pane));
  EXPECT_FALSE(pane->ScaleXUpDown()->isVisibleTo(pane));
  const double before = plot.AxeY->ValUp;
  EXPECT_GE(before, 1050 - 1e-6);
  EXPECT_NEAR(plot.AxeY->ValLow, 0, 1e-9);
  QTest::mouseClick(pane->ScaleYUpDown()->Next(), Qt::LeftButton);
  (void)pane->View()->grab();
  const double stepped = plot.AxeY->ValUp;
  EXPECT_GT(stepped, before);
  Dlg->Pages()->setCurrentWidget(Dlg->GeneralPage());
  Dlg->Pages()->setCurrentWidget(Dlg->GraphPage());
  (void)pane->View()->grab();
  EXPECT_DOUBLE_EQ(plot.AxeY->ValUp, stepped);
  // The scroll bar moves the two days through the year: day 200 is in July, its edit following; the scale stays.
  QScrollBar* scroll = Dlg->GraphDayScroll();
  ASSERT_TRUE(scroll->isVisible());
  EXPECT_EQ(scroll->maximum(), 364);
  scroll->setValue(200);
  EXPECT_EQ(Dlg->GraphFirstDayEdit()->text(), QStringLiteral("200"));
  (void)pane->View()->grab();
  const std::vector<double> hours = Dlg->Graph().DrawnValues();
  ASSERT_FALSE(hours.empty());
  EXPECT_NEAR(hours.front(), 1000, 1e-3);  // W
  EXPECT_DOUBLE_EQ(plot.AxeY->ValUp, stepped);
  // The first day typed moves the bar; monthly steps have no days to scroll.
  Type(Dlg->GraphFirstDayEdit(), QStringLiteral("30"));
  EXPECT_EQ(scroll->value(), 30);
  // Days start on a month of them, hours again on one day.
  Click(Dlg->GraphStepButton(2));
  EXPECT_EQ(Dlg->GraphDaysEdit()->text(), QStringLiteral("30"));
  Click(Dlg->GraphStepButton(1));
  EXPECT_EQ(Dlg->GraphDaysEdit()->text(), QStringLiteral("1"));
  // The days' arrows step the count shown, at once.
  auto* more = Dlg->findChild<QToolButton*>(QStringLiteral("NDaysPlotUpDownUp"));
  ASSERT_NE(more, nullptr);
  Click(more);
  EXPECT_EQ(Dlg->GraphDaysEdit()->text(), QStringLiteral("2"));
  EXPECT_EQ(Dlg->findChild<QGroupBox*>(QStringLiteral("ParameterGroupB"))->title(), QStringLiteral("Parameters"));
  Click(Dlg->GraphStepButton(3));
  EXPECT_FALSE(scroll->isVisible());
  EXPECT_FALSE(more->isVisible());
}

TEST_F(UserNeedsFormTest, TheDashboardOpensTheVariantsNeeds) {
  ASSERT_NO_FATAL_FAILURE(OpenProject("Greensboro_Demo.PRJ"));
  QPushButton* button = Window->ProjectForm()->UserNeedsButton();
  ASSERT_TRUE(button->isEnabled());
  // Waits for the modal dialog to be up, then closes it as the user's Cancel would.
  bool seen = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&seen, &poll] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<TUserNeedsForm*>(w); d != nullptr && d->isVisible() && d->FormReady()) {
        seen = true;
        poll.stop();
        d->reject();
      }
  });
  poll.start(10);
  button->click();
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace tarvik::ui
