// The wiring resistance and wire properties dialogs as a user works them on the demo variant's first sub-array
// (a copy of the demo tree; the demo module: Imp 9.71 A), and the rules they share: group counts typed either way,
// sections kept within reach of their circuit's minimum, the cost optimisation's condition, the prices ordered at OK
// and written into the preferences, Cancel giving the wiring back whole.
#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "base/environment/init_var.h"
#include "util/core/global_vars.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "components/converters/grid_inverter.h"
#include "project/system/system.h"
#include "project/economics/currencies.h"
#include "project/variant/vcalcul.h"
#include "project/vendor/array_parts.h"
#include "plot/content/curve_set_plot.h"
#include "plot/wiring/wiring_schema.h"
#include "ui/array/wire_properties_form.h"
#include "ui/array/wiring_resistance_form.h"
#include "ui/array/wiring_rules.h"
#include "ui/session/project_session.h"
#include "ui_test_app.h"
#include "util/core/log.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::RetypeEdit;

// A click on a radio button's or a check box's mark (its middle may lie beyond a short caption).
void ClickMark(QAbstractButton* aButton) {
  QTest::mouseClick(aButton, Qt::LeftButton, {}, QPoint(6, aButton->height() / 2));
}

// A sub-array seen by the wiring: aStrings strings of a module of Imp aImp, MPPT converter.
class TWiringFakeSub : public TWiringSubArray {
 public:
  TWiringFakeSub(int32_t aStrings, double aImp, bool aMPPT = true) : fStrings(aStrings), fImp(aImp), fMPPT(aMPPT) {}
  double ModuleImp() const override { return fImp; }
  double ModuleIMax() const override { return fImp; }
  int32_t NStringCh() const override { return fStrings; }
  double INom() const override { return fImp * fStrings; }
  double ResLoadMPP(double, double) const override { return 412.0 / (fImp * fStrings); }
  bool ConverterIsMPPT() const override { return fMPPT; }

 private:
  int32_t fStrings;
  double fImp;
  bool fMPPT;
};

TEST(WiringRules, GroupCountsTypedEitherWay) {
  const struct {
    double typed;
    bool groupsTyped;
    double otherShown;
    int16_t groups;
  } cases[] = {
      {3, true, 10.0 / 3, 3},   // 3 groups: 3.3 strings per group
      {2.6, true, 10 / 2.6, 3},  // rounded to the nearest
      {4, false, 2.5, 2},       // 4 strings per group: 2.5 groups, a half to the even neighbour
      {2.857142857142857, false, 3.5, 4},  // 3.5 groups: to the even neighbour 4
      {10, false, 1, 1},
      {0.2, true, 50, 1},  // never below one group
  };
  for (const auto& c : cases) {
    TWiringGroupCounts counts;
    (c.groupsTyped ? counts.NGroupPTot : counts.NStringGroup) = c.typed;
    EXPECT_EQ(ApplyGroupCounts(counts, 10, c.groupsTyped), c.groups) << c.typed;
    EXPECT_NEAR(c.groupsTyped ? counts.NStringGroup : counts.NGroupPTot, c.otherShown, 1e-9) << c.typed;
  }
}

TEST(WiringRules, CountsTheDialogOpensWith) {
  const struct {
    int16_t stored;
    int32_t mains, strings;
    int16_t groups;
    double perGroupMax;
  } cases[] = {
      {1, 3, 10, 3, 10.0 / 3},  // one group per main circuit at least; 3.3 strings per group must stay allowed
      {12, 1, 10, 10, 10},      // a count kept from a larger array: no more groups than strings
      {0, 1, 10, 1, 10},
      {2, 4, 10, 4, 2.5},
      {5, 1, 1, 1, 1},
  };
  for (const auto& c : cases) {
    const int16_t g = OpeningGroups(c.stored, c.mains, c.strings);
    EXPECT_EQ(g, c.groups) << c.stored << "/" << c.mains;
    EXPECT_NEAR(StringsPerGroupMax(c.strings, c.mains), c.perGroupMax, 1e-12) << c.stored << "/" << c.mains;
    // The strings per group the dialog shows at opening lie within the edit's bounds.
    EXPECT_LE(static_cast<double>(c.strings) / g, StringsPerGroupMax(c.strings, c.mains) + 1e-12);
  }
}

TEST(WiringRules, SectionsWithinReachAndTheCostCondition) {
  // 10 strings of 9.71 A: circuit 1 carries 9.71 A (1.5 mm² admits 13.5 x 1.5^0.625 = 17.4 A: index 1), circuit 3
  // 97.1 A (16 mm²: 76.4 A is short, 25 mm²: 100.9 A: index 7).
  TWiringFakeSub sub(10, 9.71);
  TWiringResistance w(&sub);
  w.TypeLayout = 1;
  w.NMPPTEff = 1;
  w.NoSect = {0, 1, 9, 3};
  EXPECT_EQ(w.NoSectMin(w.Current(1)), 1);
  EXPECT_EQ(w.NoSectMin(w.Current(3)), 7);
  KeepSectionsInReach(w);
  EXPECT_EQ(w.NoSect[1], 2);  // never below 2.5 mm²
  EXPECT_EQ(w.NoSect[2], 9);  // larger sections are the user's choice
  EXPECT_EQ(w.NoSect[3], 5);  // at most two below 25 mm²
  EXPECT_EQ(FirstOfferedSection(w, 3), 5);
  EXPECT_EQ(FirstOfferedSection(w, 1), 1);
  // The cost optimisation wants prices up to 5 sections beyond index 7, and every length.
  w.Price.fill(0);
  w.LongString = 30;
  w.LongChamp = 20;
  EXPECT_EQ(w.NoPrixMax(), 0);  // no wire prices
  EXPECT_FALSE(CostOptimisationPossible(w));
  for (int i = 1; i <= 11; ++i) w.Price[static_cast<size_t>(i)] = i;
  EXPECT_FALSE(CostOptimisationPossible(w));
  w.Price[12] = 12;
  EXPECT_TRUE(CostOptimisationPossible(w));
  w.LongChamp = 0;
  EXPECT_FALSE(WiringLengthsDefined(w));
  EXPECT_FALSE(CostOptimisationPossible(w));
  // The group circuit needs its length only in the group layout.
  w.LongChamp = 20;
  w.TypeLayout = 2;
  EXPECT_FALSE(WiringLengthsDefined(w));
}

TEST(WiringRules, VoltageTargetOfAConverterWithoutTracking) {
  // A converter without MPP tracking: the target is a voltage drop (0.5 V) at the array's nominal current (10 x
  // 9.71 A); the sections chosen keep resistance x current under it.
  TWiringFakeSub sub(10, 9.71, false);
  TWiringResistance w(&sub);
  w.TypeLayout = 1;
  w.NMPPTEff = 1;
  w.LongString = 60;
  w.LongChamp = 80;
  w.TargetLoss = 0.5;
  ASSERT_FALSE(w.GetLossType());
  ASSERT_GT(w.OptimizeSections(1), 0);
  EXPECT_LE(w.ResGlobal() / 1000 * 97.1, 0.5 + 1e-9);
  // A tighter drop asks for heavier wires.
  const double mass = w.MassGlobal();
  w.TargetLoss = 0.25;
  ASSERT_GT(w.OptimizeSections(1), 0);
  EXPECT_LE(w.ResGlobal() / 1000 * 97.1, 0.25 + 1e-9);
  EXPECT_GT(w.MassGlobal(), mass);
}

TEST(WiringRules, PricesOrderedUpToTheLastPricedSection) {
  using TPrices = std::array<double, TWiringResistance::kNSections + 1>;
  const struct {
    std::vector<double> typed;  // sections 1..
    std::vector<double> expected;
  } cases[] = {
      {{1.2, 1.0, 0}, {1.2, 1.2, 0}},  // no price is made up for the unpriced sections after the last one
      {{1.2, 0, 1.5}, {1.2, 1.2, 1.5}},
      {{0, 0, 2}, {0, 0, 2}},
      {{1, 2, 3, 2.5}, {1, 2, 3, 3}},
      {{1.2, 1.0, 0, 2}, {1.2, 1.2, 1.2, 2}},  // below a priced section, a missing price takes the one before it
  };
  for (const auto& c : cases) {
    TPrices p{};
    for (size_t k = 0; k < c.typed.size(); ++k) p[k + 1] = c.typed[k];
    p[17] = 0.5;  // beyond the sixteen sections of the dialog: never changed
    p[16] = 0;
    OrderWirePrices(p);
    for (size_t k = 0; k < c.expected.size(); ++k) EXPECT_EQ(p[k + 1], c.expected[k]) << c.typed.size() << "/" << k;
    EXPECT_EQ(p[17], 0.5);
  }
  TPrices p{};
  p[1] = 1.2;
  p[2] = 1.25;
  p[9] = 7;
  EXPECT_EQ(WirePricesText(p, 1, 8), "1.20;1.25;0.00;0.00;0.00;0.00;0.00;0.00;");
  EXPECT_EQ(WirePricesText(p, 9, 10), "7.00;0.00;");
  // A price in a currency of small units, with the user's thousands separator set: written plain, read back whole.
  p[10] = 5250.5;
  const char thousands = ThreadGlobalVars().ThousandCar;
  ThreadGlobalVars().ThousandCar = ',';
  EXPECT_EQ(WirePricesText(p, 9, 10), "7.00;5250.50;");
  ThreadGlobalVars().ThousandCar = thousands;
  EXPECT_EQ(PriceRowSection(9, 8), 16);
  EXPECT_EQ(PriceRowSection(12, 1), 9);
}

class WiringFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("wiring_forms"));
    const tErrorRec r = fSession.Open(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString());
    ASSERT_TRUE(r.HasNoFatalError()) << r.EMessage;
    ASSERT_NE(fSession.Variant(), nullptr);
    fSub = fSession.Variant()->GetMainArray()->SubArray(1);
    ASSERT_NE(fSub, nullptr);
    fSub->NStringCh = 10;
    fWiring = SubArrayWiring(*fSub);
    ASSERT_NE(fWiring, nullptr);
    if (InitVar) {
      fPrefs1 = InitVar->WirePrices1;
      fPrefs2 = InitVar->WirePrices2;
      fPrefsCurrency = InitVar->WireCurrency;
    }
  }
  void TearDown() override {
    if (InitVar) {
      InitVar->WirePrices1 = fPrefs1;
      InitVar->WirePrices2 = fPrefs2;
      InitVar->WireCurrency = fPrefsCurrency;
    }
  }
  void Type(QLineEdit* aEdit, const QString& aText) {
    RetypeEdit(aEdit, aText);
    QTest::keyClick(aEdit, Qt::Key_Tab);
  }

  TProjectSession fSession;
  TSubArray* fSub = nullptr;
  TWiringResistance* fWiring = nullptr;
  std::string fPrefs1, fPrefs2, fPrefsCurrency;
};

TEST_F(WiringFormsTest, GroupCountsFollowEachOther) {
  TWiringResistanceForm dlg(nullptr, *fSub, *fWiring);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ClickMark(dlg.GroupsRadio());
  EXPECT_EQ(fWiring->TypeLayout, 2);
  EXPECT_TRUE(dlg.GroupsEdit()->isVisibleTo(&dlg));
  Type(dlg.GroupsEdit(), QStringLiteral("3"));
  EXPECT_EQ(fWiring->NGroupP, 3);
  EXPECT_EQ(dlg.StringsPerGroupEdit()->text(), QStringLiteral("3.3"));
  Type(dlg.StringsPerGroupEdit(), QStringLiteral("4"));
  EXPECT_EQ(dlg.GroupsEdit()->text(), QStringLiteral("2.5"));
  EXPECT_EQ(fWiring->NGroupP, 2);
  // Layout 1 has no group circuit: its length is dropped and its row hidden.
  Type(dlg.LengthEdit(2), QStringLiteral("15"));
  EXPECT_EQ(fWiring->LongGroup, 15);
  ClickMark(dlg.ParallelRadio());
  EXPECT_EQ(fWiring->TypeLayout, 1);
  EXPECT_EQ(fWiring->LongGroup, 0);
  EXPECT_FALSE(dlg.LengthEdit(2)->isVisibleTo(&dlg));
}

// Each refresh of the dialog leaves in the program's log what started it and the three sections, as an ordinary
// entry (one that a test run and a user's run keep).
TEST_F(WiringFormsTest, EachRefreshLogsItsSenderAndTheSections) {
  // The test program's own log, as the program's run has one.
  ASSERT_TRUE(GlobalLogExists());
  size_t before = 0;
  WithGlobalLog([&before](TLogFile& aLog) {
    std::ifstream in(aLog.FileName(), std::ios::binary | std::ios::ate);
    before = in ? static_cast<size_t>(in.tellg()) : 0;
  });
  {
    TWiringResistanceForm dlg(nullptr, *fSub, *fWiring);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    Type(dlg.LengthEdit(1), QStringLiteral("12"));
    dlg.reject();
  }
  std::string text;
  WithGlobalLog([&text](TLogFile& aLog) {
    std::ifstream in(aLog.FileName(), std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  });
  text.erase(0, std::min(before, text.size()));  // what this test wrote
  EXPECT_NE(text.find("ActualSender = "), std::string::npos) << text;
  EXPECT_NE(text.find("WiringResistance.NoSect[3] = "), std::string::npos) << text;
}

TEST_F(WiringFormsTest, UpDownsStepTheCountsAndWireSamplesFollowTheLayout) {
  TWiringResistanceForm dlg(nullptr, *fSub, *fWiring);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  for (const char* name : {"FilBleuImage", "FilMagentaImage", "FilVertmage"}) {
    const auto* sample = dlg.findChild<QLabel*>(QLatin1String(name));
    ASSERT_NE(sample, nullptr) << name;
    EXPECT_FALSE(sample->pixmap().isNull()) << name;
  }
  EXPECT_FALSE(dlg.findChild<QLabel*>(QStringLiteral("FilMagentaImage"))->isVisibleTo(&dlg));
  ClickMark(dlg.GroupsRadio());
  EXPECT_TRUE(dlg.findChild<QLabel*>(QStringLiteral("FilMagentaImage"))->isVisibleTo(&dlg));
  auto* groupsUp = dlg.findChild<QAbstractButton*>(QStringLiteral("NGroupsUpDownUp"));
  auto* stringsDown = dlg.findChild<QAbstractButton*>(QStringLiteral("NStringsGroupUpDownDown"));
  ASSERT_NE(groupsUp, nullptr);
  ASSERT_NE(stringsDown, nullptr);
  ASSERT_NE(dlg.findChild<QWidget*>(QStringLiteral("NStringsGroupUpDown")), nullptr);
  // One group more: 10 strings in 2 groups of 5.
  QTest::mouseClick(groupsUp, Qt::LeftButton);
  EXPECT_EQ(fWiring->NGroupP, 2);
  EXPECT_EQ(dlg.StringsPerGroupEdit()->text(), QStringLiteral("5.0"));
  // One string less per group: 10 / 4 = 2.5 groups, taken as 2 (a half to the even neighbour).
  QTest::mouseClick(stringsDown, Qt::LeftButton);
  EXPECT_EQ(dlg.GroupsEdit()->text(), QStringLiteral("2.5"));
  EXPECT_EQ(fWiring->NGroupP, 2);
  QTest::mouseClick(stringsDown, Qt::LeftButton);
  EXPECT_EQ(dlg.GroupsEdit()->text(), QStringLiteral("3.3"));
  EXPECT_EQ(fWiring->NGroupP, 3);
}

TEST_F(WiringFormsTest, ThreeInvertersForTenStringsOpenWithinBoundsAndOkCloses) {
  // 10 strings on 3 inverters: 3 groups of 3.3 strings, which the strings-per-group edit must accept.
  fSub->NInverter = 3;
  ASSERT_FALSE(fSub->UsesMultiMPPT());
  fWiring->NGroupP = 1;
  fWiring->TypeLayout = 2;
  TWiringResistanceForm dlg(nullptr, *fSub, *fWiring);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_EQ(fWiring->NMPPTEff, 3);
  EXPECT_EQ(fWiring->NGroupP, 3);
  EXPECT_EQ(dlg.StringsPerGroupEdit()->text(), QStringLiteral("3.3"));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), mrOk);
  EXPECT_FALSE(dlg.isVisible());
}

// The fewest groups the dialog allows: one per main circuit, which is an MPPT input of a grid inverter whose inputs
// work apart, an inverter of any other grid or battery system, and the one circuit of the other systems.
TEST_F(WiringFormsTest, MainCircuitsBySystemAndInputs) {
  ASSERT_NE(fSub->Inverter, nullptr);
  ASSERT_NE(fSession.Variant()->Systeme, nullptr);
  struct Case {
    tSystemType System;
    bool MultiMPPT;
    int32_t Mains;
  } const cases[] = {
      {stGrid, true, 6}, {stGrid, false, 2}, {stBattery, true, 2}, {stBattery, false, 2},
      {stPumping, true, 1}, {stDCGrid, false, 1},
  };
  for (const Case& c : cases) {
    fSession.Variant()->Systeme->SystemType = c.System;
    fSub->Inverter->NbMPPT = 3;
    fSub->Inverter->SetMultiMPPT(c.MultiMPPT);
    fSub->SetMultiMPPT(c.MultiMPPT);
    fSub->NInverter = 2;
    fSub->NInvMPPT = 6;
    ASSERT_EQ(fSub->SystemType(), c.System);
    ASSERT_EQ(fSub->UsesMultiMPPT(), c.MultiMPPT);
    EXPECT_EQ(WiringMainCircuits(*fSub), c.Mains) << "system " << int(c.System) << ", multi-MPPT " << c.MultiMPPT;
  }
}

TEST_F(WiringFormsTest, GroupsTypedThenEnterAreTakenAtOk) {
  fWiring->TypeLayout = 2;
  fWiring->NGroupP = 1;
  TWiringResistanceForm dlg(nullptr, *fSub, *fWiring);
  // Enter confirms the dialog: it opens neither the wire properties nor the sketch.
  bool wiresOpened = false;
  dlg.OpenWireProperties = [&wiresOpened](TWiringResistance&) { wiresOpened = true; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  RetypeEdit(dlg.GroupsEdit(), QStringLiteral("3"));
  // Should Enter open another window (help) modally, it is closed so that the test fails instead of waiting.
  QTimer::singleShot(2000, &dlg, [&dlg] {
    if (QWidget* w = QApplication::activeModalWidget(); w != nullptr && w != &dlg) w->close();
  });
  QTest::keyClick(dlg.GroupsEdit(), Qt::Key_Return);
  EXPECT_FALSE(wiresOpened);
  EXPECT_FALSE(dlg.SchemaShown());
  EXPECT_EQ(dlg.result(), mrOk);
  EXPECT_EQ(fWiring->NGroupP, 3);
}

TEST_F(WiringFormsTest, AFruitlessSearchKeepsTheChosenSections) {
  fWiring->NoSect = {0, 3, 3, 8};
  TWiringResistanceForm dlg(nullptr, *fSub, *fWiring);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  // A kilometre-long wiring under 0.1 %: no section meets it (even 100000 mm² strings of 999999 m give 18.8 mΩ for
  // the ten, against some 5 mΩ allowed).
  Type(dlg.LengthEdit(1), QStringLiteral("999999"));
  Type(dlg.LengthEdit(3), QStringLiteral("999999"));
  Type(dlg.TargetEdit(), QStringLiteral("0.1"));
  ASSERT_EQ(fWiring->NoSect, (std::array<int32_t, 4>{0, 3, 3, 8}));
  ClickMark(dlg.MinimizeCopperBox());
  EXPECT_FALSE(dlg.MinimizeCopperBox()->isChecked());
  EXPECT_EQ(fWiring->NoSect, (std::array<int32_t, 4>{0, 3, 3, 8}));
  EXPECT_EQ(dlg.SectionCombo(1)->currentText(), QStringLiteral("4 mm²"));
}

TEST_F(WiringFormsTest, AluminiumChosenInTheWirePropertiesMarksTheSectionsItMakesTooSmall) {
  // The main circuit carries 10 x 9.71 = 97.1 A: 25 mm² of copper admits 13.5 x 25^0.625 = 100.9 A, of aluminium
  // 10.5 x 25^0.625 = 78.5 A.
  TWiringResistanceForm dlg(nullptr, *fSub, *fWiring);
  dlg.OpenWireProperties = [](TWiringResistance& w) { w.TypeMetal = 2; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QComboBox* combo = dlg.SectionCombo(3);
  const auto undersized = [combo] {
    const int i = combo->findData(7);
    return i >= 0 && combo->itemData(i, Qt::BackgroundRole).isValid();
  };
  ASSERT_GE(combo->findData(7), 0);
  EXPECT_FALSE(undersized());
  QTest::mouseClick(dlg.WiresButton(), Qt::LeftButton);
  EXPECT_EQ(fWiring->TypeMetal, 2);
  EXPECT_TRUE(undersized());
}

TEST_F(WiringFormsTest, TheSmallestSectionOfferedIsRaisedToTwoAndAHalf) {
  // One string carries 9.71 A: 1.5 mm² admits 17.4 A, so it is listed first and not marked; chosen, it is raised to
  // 2.5 mm², the smallest section the wiring takes.
  fWiring->NoSect = {0, 3, 3, 8};
  TWiringResistanceForm dlg(nullptr, *fSub, *fWiring);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QComboBox* combo = dlg.SectionCombo(1);
  ASSERT_EQ(combo->itemData(0).toInt(), 1);
  EXPECT_FALSE(combo->itemData(0, Qt::BackgroundRole).isValid());
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Home);
  EXPECT_EQ(fWiring->NoSect[1], 2);
  EXPECT_EQ(combo->currentText(), QStringLiteral("2.5 mm²"));
}

TEST_F(WiringFormsTest, FiguresOfTheTypedWiring) {
  fWiring->NoSect = {0, 3, 3, 8};  // 4 mm² strings, 35 mm² main circuit
  fWiring->Resistivity = 18.8;
  TWiringResistanceForm dlg(nullptr, *fSub, *fWiring);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  Type(dlg.LengthEdit(1), QStringLiteral("40"));
  Type(dlg.LengthEdit(3), QStringLiteral("50"));
  // 40 m of 4 mm² copper: 40 x 18.8 / 4 = 188 mΩ a string, 18.8 mΩ for the 10 in parallel; 50 m of 35 mm²:
  // 50 x 18.8 / 35 = 26.9 mΩ; together 45.7 mΩ.
  EXPECT_EQ(dlg.ResistanceLabel(1)->text(), QStringLiteral("188 mOhm"));
  EXPECT_EQ(dlg.ResistanceLabel(3)->text(), QStringLiteral("27 mOhm"));
  EXPECT_EQ(dlg.GlobalResistanceLabel()->text(), QStringLiteral("45.7 mOhm"));
  // Circuit 3 carries the 10 strings: 97.1 A.
  EXPECT_EQ(dlg.CurrentLabel(3)->text(), QStringLiteral("97.1 A"));
  // Copper of 8960 kg/m³: 40 m x 10 strings x 4 mm² = 14.3 kg, 50 m x 35 mm² = 15.7 kg.
  EXPECT_EQ(dlg.MassLabel()->text(), QStringLiteral("30 kg"));
}

TEST_F(WiringFormsTest, OpeningTakesTheDefaultTargetAndOkWithoutChangeChangesNothing) {
  fWiring->TargetLoss = 0.05;
  {
    TWiringResistanceForm dlg(nullptr, *fSub, *fWiring);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    EXPECT_EQ(dlg.TargetEdit()->text(), QStringLiteral("1.5"));
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_FALSE(dlg.WiringChanged());
    EXPECT_NEAR(fWiring->TargetLoss, 0.015, 1e-12);
  }
  TWiringResistanceForm dlg(nullptr, *fSub, *fWiring);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  Type(dlg.LengthEdit(1), QStringLiteral("25"));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(dlg.WiringChanged());
  EXPECT_EQ(fWiring->LongString, 25);
}

TEST_F(WiringFormsTest, LightestSectionsKeepTheLossUnderTheTarget) {
  TWiringResistanceForm dlg(nullptr, *fSub, *fWiring);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_FALSE(dlg.MinimizeCopperBox()->isEnabled());
  Type(dlg.LengthEdit(1), QStringLiteral("60"));
  Type(dlg.LengthEdit(3), QStringLiteral("80"));
  ASSERT_TRUE(dlg.MinimizeCopperBox()->isEnabled());
  ClickMark(dlg.MinimizeCopperBox());
  EXPECT_TRUE(dlg.MinimizeCopperBox()->isChecked());
  // The loss at STC is the resistance over the array's load resistance at its maximum power point.
  const double rLoad = fSub->ResLoadMPP(1000, 25);
  ASSERT_GT(rLoad, 0);
  EXPECT_LE(fWiring->ResGlobal() / 1000 / rLoad, 0.015 + 1e-9);
  // One section smaller on the main circuit, within the sections the search starts from, breaks the target: the
  // choice is the lightest there (60 m strings of 2.5 mm² and 80 m of 35 mm² against 25 mm²: 105 mΩ > 95 mΩ).
  const int32_t chosen = fWiring->NoSect[3];
  ASSERT_GE(chosen - 1, std::max(2, fWiring->NoSectMin(fWiring->Current(3))));
  fWiring->NoSect[3] = chosen - 1;
  EXPECT_GT(fWiring->ResGlobal() / 1000 / rLoad, 0.015);
  fWiring->NoSect[3] = chosen;
}

TEST_F(WiringFormsTest, CancelGivesTheWiringBackWhole) {
  fWiring->TargetLoss = 0.04;
  fWiring->NGroupP = 1;
  TWiringResistance entry;
  entry.CopyInst(fWiring);
  TWiringResistanceForm dlg(nullptr, *fSub, *fWiring);
  dlg.OpenWireProperties = [](TWiringResistance& w) {
    w.TypeMetal = 2;
    w.Price[3] = 9;
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ClickMark(dlg.GroupsRadio());
  Type(dlg.GroupsEdit(), QStringLiteral("4"));
  Type(dlg.LengthEdit(1), QStringLiteral("60"));
  Type(dlg.LengthEdit(2), QStringLiteral("30"));
  Type(dlg.LengthEdit(3), QStringLiteral("80"));
  Type(dlg.TargetEdit(), QStringLiteral("2.5"));
  ClickMark(dlg.MinimizeCopperBox());
  QTest::mouseClick(dlg.WiresButton(), Qt::LeftButton);
  ASSERT_NE(fWiring->IsEqual(entry), 0u);
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(fWiring->IsEqual(entry), 0u);
  EXPECT_NEAR(fWiring->TargetLoss, 0.04, 1e-12);
}

TEST_F(WiringFormsTest, SketchInPlaceOfTheFigures) {
  TWiringResistanceForm dlg(nullptr, *fSub, *fWiring);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QTest::mouseClick(dlg.SchemaButton(), Qt::LeftButton);
  ASSERT_TRUE(dlg.SchemaShown());
  EXPECT_FALSE(dlg.LengthEdit(1)->isVisible());
  EXPECT_EQ(dlg.SchemaPlot()->Content.TitleLines.front(), "10 parallel strings");
  EXPECT_EQ(fWiring->NInvEff, 1);
  // The sketch follows the layout.
  ClickMark(dlg.GroupsRadio());
  EXPECT_EQ(dlg.SchemaPlot()->Content.TitleLines.front().rfind(" groups of ") != std::string::npos, true);
  QTest::mouseClick(dlg.SchemaButton(), Qt::LeftButton);
  EXPECT_FALSE(dlg.SchemaShown());
  EXPECT_TRUE(dlg.LengthEdit(1)->isVisible());
}

TEST_F(WiringFormsTest, WirePricesOrderedAtOkAndKeptAsDefaults) {
  fWiring->Price.fill(0);
  TWirePropertiesForm dlg(nullptr, *fWiring);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_EQ(dlg.SectionLabel(1)->text(), QStringLiteral("1.5"));
  Type(dlg.PriceEdit(1), QStringLiteral("1.2"));
  Type(dlg.PriceEdit(2), QStringLiteral("1.0"));
  Type(dlg.PriceEdit(3), QStringLiteral("0"));
  // The rows move to sections 9 to 16 (50 to 300 mm²); the prices typed stay with their sections.
  dlg.RowsScrollBar()->setValue(9);
  EXPECT_EQ(dlg.SectionLabel(1)->text(), QStringLiteral("50"));
  EXPECT_EQ(dlg.SectionLabel(8)->text(), QStringLiteral("300"));
  EXPECT_EQ(dlg.PriceEdit(1)->text(), QStringLiteral("0.00"));
  EXPECT_EQ(fWiring->Price[1], 1.2);
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), mrOk);
  EXPECT_EQ(fWiring->Price[1], 1.2);
  EXPECT_EQ(fWiring->Price[2], 1.2);
  EXPECT_EQ(fWiring->Price[3], 0);
  ASSERT_NE(InitVar, nullptr);
  EXPECT_EQ(InitVar->WirePrices1, "1.20;1.20;0.00;0.00;0.00;0.00;0.00;0.00;");
  EXPECT_EQ(InitVar->WirePrices2, "0.00;0.00;0.00;0.00;0.00;0.00;0.00;0.00;");
  // A new wiring starts from them.
  InitVar->WirePrices2 = "9.00;10.00;0.00;0.00;0.00;0.00;0.00;16.00;";
  const TWiringResistance fresh;
  EXPECT_EQ(fresh.Price[2], 1.2);
  EXPECT_EQ(fresh.Price[9], 9);
  EXPECT_EQ(fresh.Price[10], 10);
  EXPECT_EQ(fresh.Price[16], 16);
  EXPECT_EQ(fresh.Price[17], 0);
}

TEST_F(WiringFormsTest, AMissingPriceBelowAPricedSectionIsRaisedAtOk) {
  fWiring->Price.fill(0);
  for (int i = 4; i <= 16; ++i) fWiring->Price[static_cast<size_t>(i)] = i;
  // A currency the list does not have: offered for adding; not added, the list's first one is taken, not the one
  // the program was showing.
  fWiring->NomMonnWires = "QQQ";
  tarvik_testing::TMessageHook hook;
  hook.AnswerNext(false);
  TWirePropertiesForm dlg(nullptr, *fWiring);
  TCurrencies saved;
  std::string first;
  {
    // The program shows the second currency of a list of at least two.
    std::lock_guard lock(ProgramCurrenciesLock());
    TCurrencies& cur = ProgramCurrencies();
    saved = cur;
    if (cur.Count() == 0) cur.Items.emplace_back("Euro", "EUR");
    if (cur.Count() == 1) cur.Items.emplace_back("Test franc", "TSF");
    cur.SetCurrentCurrency(cur.CurrencyCode(2));
    first = cur.CurrencyCode(1);
  }
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_TRUE(hook.Messages()[0].Text.contains(QStringLiteral("\"QQQ\""))) << hook.Texts();
  EXPECT_EQ(dlg.CurrencyBox()->currentIndex(), 0);
  EXPECT_EQ(fWiring->NomMonnWires, first);
  Type(dlg.PriceEdit(1), QStringLiteral("1.2"));
  Type(dlg.PriceEdit(2), QStringLiteral("1.0"));
  Type(dlg.PriceEdit(3), QStringLiteral("0"));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), mrOk);
  EXPECT_EQ(fWiring->Price[1], 1.2);
  EXPECT_EQ(fWiring->Price[2], 1.2);
  EXPECT_EQ(fWiring->Price[3], 1.2);
  EXPECT_EQ(fWiring->Price[4], 4);
  std::lock_guard lock(ProgramCurrenciesLock());
  ProgramCurrencies() = saved;
}

// Another currency chosen: the sections' prices converted by its rate over the former's, and the wiring in it.
TEST_F(WiringFormsTest, AnotherCurrencyConvertsTheWirePricesByItsRate) {
  for (int i = 1; i <= 16; ++i) fWiring->Price[static_cast<size_t>(i)] = i;
  fWiring->NomMonnWires = "EUR";
  TCurrencies saved;
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    TCurrencies& cur = ProgramCurrencies();
    saved = cur;
    cur.Items = {TCurrency("Euro", "EUR"), TCurrency("Swiss franc", "CHF")};
    cur.Items[1].Rate = 1.25;
    cur.RefCurrencyNb = cur.CurrentCurrencyNb = 1;
  }
  tarvik_testing::TMessageHook hook;
  TWirePropertiesForm dlg(nullptr, *fWiring);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.CurrencyBox(), 1));
  EXPECT_EQ(hook.Count(), 0) << hook.Texts();
  EXPECT_EQ(fWiring->NomMonnWires, "CHF");
  EXPECT_DOUBLE_EQ(fWiring->Price[2], 2.5);
  EXPECT_DOUBLE_EQ(fWiring->Price[16], 20);
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    EXPECT_EQ(ProgramCurrencies().CurrentCurrencyNb, 2);
    EXPECT_DOUBLE_EQ(ProgramCurrencies().ChangeFactor, 1);
  }
  dlg.reject();
  std::lock_guard lock(ProgramCurrenciesLock());
  ProgramCurrencies() = saved;
}

TEST_F(WiringFormsTest, EnterInAPriceConfirmsTheWireProperties) {
  TWirePropertiesForm dlg(nullptr, *fWiring);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  RetypeEdit(dlg.PriceEdit(1), QStringLiteral("0.75"));
  // Should Enter open another window (help) modally, it is closed so that the test fails instead of waiting.
  QTimer::singleShot(2000, &dlg, [&dlg] {
    if (QWidget* w = QApplication::activeModalWidget(); w != nullptr && w != &dlg) w->close();
  });
  QTest::keyClick(dlg.PriceEdit(1), Qt::Key_Return);
  EXPECT_EQ(dlg.result(), mrOk);
  EXPECT_EQ(fWiring->Price[1], 0.75);
}

TEST_F(WiringFormsTest, WireMetalAndCancel) {
  TWiringResistance entry;
  entry.CopyInst(fWiring);
  const std::string prefs = InitVar ? InitVar->WirePrices1 : std::string();
  TWirePropertiesForm dlg(nullptr, *fWiring);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  // Copper's 18.8 mΩ·mm²/m on 4 mm²: 4.7 mΩ/m in the row of section 3; 6 mm² admits 13.5 x 6^0.625 = 41 A.
  EXPECT_EQ(dlg.ResistanceLabel(3)->text(), QStringLiteral("4.7"));
  EXPECT_EQ(dlg.CurrentLabel(4)->text(), QStringLiteral("41"));
  ClickMark(dlg.AluRadio());
  EXPECT_EQ(fWiring->TypeMetal, 2);
  // The program's aluminium resistivity (31.5 mΩ·mm²/m), which is also the default the box stands for.
  EXPECT_EQ(dlg.ResistivityEdit()->text(), QStringLiteral("31.5"));
  EXPECT_TRUE(dlg.ResistivityDefaultBox()->isChecked());
  ClickMark(dlg.CopperRadio());
  EXPECT_EQ(fWiring->TypeMetal, 1);
  EXPECT_EQ(dlg.ResistivityEdit()->text(), QStringLiteral("18.8"));
  EXPECT_EQ(dlg.ResistanceLabel(3)->text(), QStringLiteral("4.7"));
  ClickMark(dlg.AluRadio());
  // 31.5 / 4 = 7.875 mΩ/m.
  EXPECT_EQ(dlg.ResistanceLabel(3)->text(), QStringLiteral("7.9"));
  Type(dlg.ResistivityEdit(), QStringLiteral("40"));
  EXPECT_FALSE(dlg.ResistivityDefaultBox()->isChecked());
  // Two significant digits: 40 / 4 = 10 mΩ/m, 40 / 1.5 = 26.7 mΩ/m.
  EXPECT_EQ(dlg.ResistanceLabel(3)->text(), QStringLiteral("10"));
  EXPECT_EQ(dlg.ResistanceLabel(1)->text(), QStringLiteral("27"));
  Type(dlg.PriceEdit(2), QStringLiteral("3.5"));
  dlg.RowsScrollBar()->setValue(5);
  Type(dlg.PriceEdit(1), QStringLiteral("8"));
  EXPECT_EQ(fWiring->Price[5], 8);
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(fWiring->IsEqual(entry), 0u);
  if (InitVar) {
    EXPECT_EQ(InitVar->WirePrices1, prefs);
  }
}

}  // namespace
}  // namespace tarvik::ui
