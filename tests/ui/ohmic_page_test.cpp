// The ohmic losses page as a user works it, in its dialog, on a copy of the demo variant: the DC loss typed as a
// fraction gives the resistance, the detailed computation's resistance is taken, the AC line's fraction and length
// follow each other and its voltage drop agrees with its loss, the transformer's data sheet gives the generic
// fractions and its sizing warning names the transformer's power; Cancel gives the array back as it was.
#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_operation/ac_circuit.h"
#include "project/array_settings/ohmic_editor.h"
#include "project/losses/wiring_resistance.h"
#include "project/variant/vcalcul.h"
#include "project/vendor/array_parts.h"
#include "ui/losses/ohmic_host_form.h"
#include "ui/losses/ohmic_page.h"
#include "ui/losses/transformer_group.h"
#include "ui/framework/ui_text.h"
#include "ui/session/project_session.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Press;
using tarvik_testing::Type;

double Shown(const QLineEdit* aEdit) { return aEdit->text().toDouble(); }

class OhmicPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("ohmic_page"));
    const tErrorRec r = fProject.Open(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString());
    ASSERT_TRUE(r.HasNoFatalError()) << r.EMessage;
    ASSERT_NE(fProject.Variant(), nullptr);
    fArray = fProject.Variant()->GetMainArray();
    ASSERT_NE(fArray, nullptr);
    fSub = fArray->SubArray(1);
    ASSERT_NE(fSub, nullptr);
    ASSERT_TRUE(fSub->IsValidModule());
  }
  // The array as it was before the dialog, to compare with after a Cancel.
  std::unique_ptr<TMainArray> Copy() const {
    auto c = std::make_unique<TMainArray>();
    c->CopyInst(*fArray);
    return c;
  }

  TProjectSession fProject;
  TMainArray* fArray = nullptr;
  TSubArray* fSub = nullptr;
};

TEST_F(OhmicPageTest, FractionGivesTheResistanceAndCancelGivesAllBack) {
  const auto before = Copy();
  TOhmicHostForm dlg(nullptr, *fArray);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  TOhmicPage& p = *dlg.Page();
  Press(p.ByFractionRadio());
  EXPECT_TRUE(fSub->isWiringLossPC());
  EXPECT_TRUE(p.FractionEdit()->isEnabled());
  EXPECT_FALSE(p.ResistanceEdit()->isEnabled());
  Type(p.FractionEdit(), QStringLiteral("2"));
  // 2 % of Vmpp x Impp lost in R at STC: R = 0.02 Vmpp / Impp, 20 mOhm per ohm of load (10 mOhm at 0.5 ohm).
  const double rLoad = fSub->ResLoadMPP(1000, 25);
  EXPECT_NEAR(fSub->RSCablageCh, 20 * rLoad, 1e-9);
  EXPECT_NEAR(Shown(p.ResistanceEdit()), 20 * rLoad, 0.06);
  EXPECT_FALSE(fSub->isWiringLDefault());
  EXPECT_FALSE(p.DefaultBox()->isChecked());
  // Every click of the default box gives the default back, a second one too.
  for (int click = 0; click < 2; ++click) {
    Press(p.DefaultBox());
    EXPECT_TRUE(fSub->isWiringLDefault()) << click;
    EXPECT_TRUE(p.DefaultBox()->isChecked()) << click;
    EXPECT_NEAR(fSub->RSCablagePC, 1.5, 1e-9);
    EXPECT_NEAR(Shown(p.FractionEdit()), 1.5, 1e-9);
  }
  Press(dlg.findChild<QPushButton*>(QStringLiteral("CancelBtn")));
  EXPECT_EQ(fArray->IsEqual(*before), 0u);
}

TEST_F(OhmicPageTest, DetailedComputationIsTaken) {
  const auto before = Copy();
  TOhmicHostForm dlg(nullptr, *fArray);
  TOhmicPage& p = *dlg.Page();
  int opened = 0;
  p.OpenDetailedWiring = [&](TSubArray&, TWiringResistance& w) {
    ++opened;
    w.LongString = 60;
    w.LongChamp = 40;
    return true;
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  Press(p.ByResistanceRadio());
  Press(p.DetailedButton());
  ASSERT_EQ(opened, 1);
  const double rg = SubArrayWiring(*fSub)->ResGlobal();
  ASSERT_GT(rg, 0.1);
  EXPECT_NEAR(fSub->RSCablageCh, rg, 1e-9);
  EXPECT_TRUE(p.UsesCalcBox()->isEnabled());
  EXPECT_TRUE(p.UsesCalcBox()->isChecked());
  // Typing a resistance of one's own leaves the computation aside.
  Type(p.ResistanceEdit(), QStringLiteral("77"));
  EXPECT_FALSE(p.UsesCalcBox()->isChecked());
  EXPECT_NEAR(fSub->RSCablagePC, 77 / (10 * fSub->ResLoadMPP(1000, 25)), 1e-9);
  Press(dlg.findChild<QPushButton*>(QStringLiteral("CancelBtn")));
  EXPECT_EQ(fArray->IsEqual(*before), 0u);
}

TEST_F(OhmicPageTest, ApplyToAllGivesTheFractionWithEachOnesResistance) {
  // A second sub-array of twice the strings: half the load resistance.
  auto second = std::make_unique<TSubArray>(fArray);
  second->CopyInst(*fSub);
  second->NStringCh = 2 * fSub->NStringCh;
  second->SetCalculBit(sa_bits::kWiringLossPC, false);
  second->RSCablageCh = 500;
  TSubArray* s2 = second.get();
  fArray->AddSubArray(std::move(second));
  fArray->SelectSubArray(1);
  const auto before = Copy();
  TOhmicHostForm dlg(nullptr, *fArray);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  TOhmicPage& p = *dlg.Page();
  Press(p.ByFractionRadio());
  Type(p.FractionEdit(), QStringLiteral("2.5"));
  Type(p.DiodeEdit(), QStringLiteral("0.7"));
  EXPECT_FALSE(p.DiodeDefaultBox()->isChecked());  // a diode drop is no default
  Press(dlg.CopyToAllButton());
  EXPECT_DOUBLE_EQ(s2->RSCablagePC, 2.5);
  EXPECT_NEAR(s2->RSCablageCh, 25 * s2->ResLoadMPP(1000, 25), 1e-9);
  EXPECT_NEAR(s2->RSCablageCh, fSub->RSCablageCh / 2, 0.01 * fSub->RSCablageCh);
  EXPECT_FALSE(s2->isWiringLossPC());  // it keeps giving its loss as a resistance
  EXPECT_DOUBLE_EQ(s2->VDiodeSerie, 0.7);
  // The default box takes the diode away on the first sub-array only.
  Press(p.DiodeDefaultBox());
  EXPECT_DOUBLE_EQ(fSub->VDiodeSerie, 0.0);
  EXPECT_TRUE(p.DiodeDefaultBox()->isChecked());
  EXPECT_DOUBLE_EQ(s2->VDiodeSerie, 0.7);
  // The second sub-array shown: the page edits it, the first one stays.
  dlg.ShowSubArray(2);
  EXPECT_NEAR(Shown(p.ResistanceEdit()), s2->RSCablageCh, 0.06);
  EXPECT_TRUE(p.ResistanceEdit()->isEnabled());
  const double first = fSub->RSCablageCh;
  Type(p.ResistanceEdit(), QStringLiteral("300"));
  EXPECT_DOUBLE_EQ(s2->RSCablageCh, 300);
  EXPECT_DOUBLE_EQ(fSub->RSCablageCh, first);
  Press(dlg.findChild<QPushButton*>(QStringLiteral("CancelBtn")));
  EXPECT_EQ(fArray->IsEqual(*before), 0u);
  EXPECT_DOUBLE_EQ(s2->RSCablageCh, 500);
}

TEST_F(OhmicPageTest, ACLineFractionAndLengthAgreeWithTheVoltageDrop) {
  // One line for the whole system, 30 m.
  fArray->SetCalculBit(ma_bits::kResACDefined, true);
  fArray->SetCalculBit(ma_bits::kResACByInverter, false);
  fArray->SetCalculBit(ma_bits::kMVTransfoDefined, false);
  fArray->ACWireLength = 30;
  TOhmicHostForm dlg(nullptr, *fArray);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  TOhmicPage& p = *dlg.Page();
  Type(p.ACLossFracEdit(), QStringLiteral("1.5"));
  const double length = fArray->ACWireLength;
  EXPECT_GT(length, 30);
  EXPECT_NEAR(Shown(p.ACLengthEdit()), length, 0.06);
  // The length typed back gives the same fraction.
  Type(p.ACLengthEdit(), p.ACLengthEdit()->text());
  EXPECT_NEAR(Shown(p.ACLossFracEdit()), 1.5, 0.011);
  // At a power factor of 1 the relative voltage drop of a line is its ohmic loss fraction.
  const QString drop = p.ACVoltageDropLabel()->text();
  const double pct = drop.section(QLatin1Char('('), 1).section(QLatin1Char(' '), 0, 0).toDouble();
  EXPECT_NEAR(pct, 1.5, 0.02) << drop.toStdString();
}

TEST_F(OhmicPageTest, DatasheetGivesFractionsAndTheWarningNamesTheTransformer) {
  const auto before = Copy();
  fArray->SetCalculBit(ma_bits::kResACDefined, true);
  fArray->SetCalculBit(ma_bits::kMVTransfoDefined, true);
  fArray->MVNbTransfos = 1;
  TOhmicHostForm dlg(nullptr, *fArray);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  TTransformerGroup& t = *dlg.Page()->Transformer();
  ASSERT_TRUE(t.isVisible());
  Press(t.UsesDatasheetBox());
  ASSERT_TRUE(fArray->IsMVTrfFromDataSheets());
  const double pInv = t.PNomInvPerTransformer();
  const double pRef = t.PRefPerTransformer();
  ASSERT_GT(pRef, 1);
  // A transformer of the inverters' size: 0.15 % of it in iron, 1 % in copper at nominal power.
  Type(t.NomPowerEdit(), QString::number(pInv, 'f', 0));
  const double sn = std::round(pInv);
  Type(t.IronLossEdit(), QString::number(0.0015 * sn, 'f', 2));
  Type(t.CopperLossEdit(), QString::number(0.01 * sn, 'f', 2));
  const double iron = std::round(0.0015 * sn * 100) / 100, copper = std::round(0.01 * sn * 100) / 100;
  EXPECT_NEAR(fArray->MVTrfDSCopperLoss, copper, 1e-9);
  EXPECT_NEAR(Shown(t.GlobalLossEdit()), iron + copper, 0.006);
  EXPECT_NEAR(Shown(t.IronFracEdit()), 100 * iron / pRef, 0.006);
  EXPECT_NEAR(Shown(t.ResFracEdit()), 100 * copper * (pRef / sn) * (pRef / sn) / pRef, 0.006);
  EXPECT_FALSE(t.IronFracEdit()->isEnabled());
  EXPECT_FALSE(dlg.Page()->ACWarningLabel()->isVisible());
  // Beside the losses, their shares of the nominal power.
  for (const auto& [label, value] : {std::pair{t.IronPercentLabel(), iron}, std::pair{t.CopperPercentLabel(), copper},
                                     std::pair{t.GlobalPercentLabel(), iron + copper}}) {
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QString::number(value * 100 / sn, 'f', 2) + QStringLiteral(" %"));
  }
  // Twice the inverters' power: a warning that names the transformer's own power.
  Type(t.NomPowerEdit(), QString::number(2 * sn, 'f', 0));
  ASSERT_TRUE(dlg.Page()->ACWarningLabel()->isVisible());
  EXPECT_EQ(t.Check().Code, 482);
  EXPECT_EQ(t.Check().Severity, esWarning);
  EXPECT_TRUE(dlg.Page()->ACWarningLabel()->text().contains(QString::fromStdString(TrfPowerText(2 * sn, true))))
      << dlg.Page()->ACWarningLabel()->text().toStdString();
  Press(dlg.findChild<QPushButton*>(QStringLiteral("CancelBtn")));
  fArray->SetCalculBit(ma_bits::kResACDefined, before->IsResACDefined());
  fArray->SetCalculBit(ma_bits::kMVTransfoDefined, before->IsMVTransfoDefined());
  fArray->MVNbTransfos = before->MVNbTransfos;
  EXPECT_EQ(fArray->IsEqual(*before), 0u);
}

// A second sub-array like the first, each with its inverters' own LV line of the given length.
// Ten times the demo's first sub-array (strings and inverters): a plant whose lines carry currents worth sizing.
void TenTimes(TSubArray& bSub) {
  bSub.NStringCh *= 10;
  bSub.NInverter *= 10;
}

TSubArray* AddLikeFirst(TMainArray& bArray, double aLength1, double aLength2) {
  TenTimes(*bArray.SubArray(1));
  auto second = std::make_unique<TSubArray>(&bArray);
  second->CopyInst(*bArray.SubArray(1));
  TSubArray* s2 = second.get();
  bArray.AddSubArray(std::move(second));
  bArray.SelectSubArray(1);
  bArray.SetCalculBit(ma_bits::kResACDefined, true);
  bArray.SetCalculBit(ma_bits::kResACByInverter, true);
  bArray.SetCalculBit(ma_bits::kMVTransfoDefined, false);
  bArray.SubArray(1)->ACWireLength = aLength1;
  s2->ACWireLength = aLength2;
  return s2;
}

TEST_F(OhmicPageTest, SectionsAreFittedToTheCurrentOfEachLine) {
  TenTimes(*fSub);
  fArray->SetCalculBit(ma_bits::kResACDefined, true);
  fArray->SetCalculBit(ma_bits::kResACByInverter, false);
  fArray->SetCalculBit(ma_bits::kMVTransfoDefined, true);
  fArray->MVNbTransfos = 1;
  fArray->ACWireNoSect = 1;
  const int32_t lvMin = ACLineStep(*fArray, fSub, tACLine::LV).SMin;
  ASSERT_GE(lvMin, 4) << "the demo's LV current should need at least 6 mm2";
  const int32_t mvMin = ACLineStep(*fArray, fSub, tACLine::MV).SMin;
  ASSERT_GE(mvMin, 2);
  struct TCase {
    tACLine Line;
    int32_t Stored, Fitted, Warning;
  } cases[] = {
      // Three steps under the smallest, read from a file: the LV line keeps one step under, and says so...
      {tACLine::LV, lvMin - 3, lvMin - 1, 483},
      {tACLine::LV, lvMin - 1, lvMin - 1, 483},
      {tACLine::LV, 0, lvMin, 0},
      {tACLine::LV, lvMin + 8, lvMin + 8, 0},  // an LV line may be as thick as one likes
      // ... the MV line takes the smallest itself; more than five steps above it is oversized.
      {tACLine::MV, 0, mvMin, 0},
      {tACLine::MV, mvMin + 5, mvMin + 5, 0},
      {tACLine::MV, mvMin + 6, mvMin + 6, 484},
  };
  for (const TCase& c : cases) {
    int32_t& sect = c.Line == tACLine::LV ? fArray->ACWireNoSect : fArray->MVWireNoSect;
    sect = c.Stored;
    const TACLineFigures f = ACLineStep(*fArray, fSub, c.Line);
    EXPECT_EQ(sect, c.Fitted) << int(c.Line) << " " << c.Stored;
    EXPECT_EQ(f.Warning, c.Warning) << int(c.Line) << " " << c.Stored;
  }
}

// An LV section too small for its current: the list's hint says why, the page's panel gives the warning.
TEST_F(OhmicPageTest, AnUndersizedLVSectionIsSaidByItsHintAndThePanel) {
  TenTimes(*fSub);
  fArray->SetCalculBit(ma_bits::kResACDefined, true);
  fArray->SetCalculBit(ma_bits::kResACByInverter, false);
  fArray->SetCalculBit(ma_bits::kMVTransfoDefined, false);
  const int32_t lvMin = ACLineStep(*fArray, fSub, tACLine::LV).SMin;
  ASSERT_GE(lvMin, 3);
  fArray->ACWireNoSect = lvMin - 1;
  TOhmicHostForm dlg(nullptr, *fArray);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  TOhmicPage& p = *dlg.Page();
  EXPECT_EQ(p.ACSectionCombo()->toolTip(), UiText("UndersizedSection"));
  ASSERT_TRUE(p.ACWarningLabel()->isVisible());
  EXPECT_TRUE(p.ACWarningLabel()->text().contains(UiText("WireSectionUndersized"))) << p.ACWarningLabel()->text().toStdString();
  Press(dlg.findChild<QPushButton*>(QStringLiteral("CancelBtn")));
}

TEST_F(OhmicPageTest, LinesPerInverterAreGatheredOnlyWhenConfirmed) {
  TSubArray* s2 = AddLikeFirst(*fArray, 20, 40);
  // One inverter's current, then that of all the inverters for the whole system of two like sub-arrays.
  const TACLineFigures one = ACLineStep(*fArray, fSub, tACLine::LV);
  ASSERT_GT(one.I, 1);
  const auto before = Copy();
  tarvik_testing::TMessageHook hook;
  TOhmicHostForm dlg(nullptr, *fArray);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  TOhmicPage& p = *dlg.Page();
  ASSERT_TRUE(p.ACByInverterRadio()->isVisible());
  EXPECT_TRUE(p.ACByInverterRadio()->isChecked());
  EXPECT_NEAR(Shown(p.ACLengthEdit()), 20, 1e-9);
  dlg.ShowSubArray(2);
  EXPECT_NEAR(Shown(p.ACLengthEdit()), 40, 1e-9);
  // A length typed goes to the sub-array shown, not to the other one.
  Type(p.ACLengthEdit(), QStringLiteral("45"));
  EXPECT_DOUBLE_EQ(s2->ACWireLength, 45);
  EXPECT_DOUBLE_EQ(fSub->ACWireLength, 20);
  Type(p.ACLengthEdit(), QStringLiteral("40"));
  // "Apply to all" from the second: the first sub-array's inverters take its line by the same length (Yes).
  hook.AnswerNext(true);
  Press(dlg.CopyToAllButton());
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_DOUBLE_EQ(fSub->ACWireLength, 40);
  fSub->ACWireLength = 20;
  // Gathered: the mean length, the section of the total current.
  hook.AnswerNext(true);
  Press(p.ACWholeSystemRadio());
  ASSERT_EQ(hook.Messages().size(), 2u);
  EXPECT_FALSE(fArray->IsResACByInverter());
  EXPECT_DOUBLE_EQ(fArray->ACWireLength, 30);
  EXPECT_NEAR(Shown(p.ACLengthEdit()), 30, 1e-9);
  const double total = 2 * fSub->NInverterTot() * one.I;
  EXPECT_EQ(fArray->ACWireNoSect, std::max(WireNoSectionMin(total, fArray->ACWireMetal), 2));
  EXPECT_GT(fArray->ACWireNoSect, fSub->ACWireNoSect);

  hook.AnswerNext(false);
  Press(p.ACByInverterRadio());
  EXPECT_EQ(hook.Messages().size(), 3u);
  EXPECT_FALSE(fArray->IsResACByInverter());
  EXPECT_TRUE(p.ACWholeSystemRadio()->isChecked());
  Press(dlg.findChild<QPushButton*>(QStringLiteral("CancelBtn")));
  EXPECT_EQ(fArray->IsEqual(*before), 0u);
  EXPECT_DOUBLE_EQ(s2->ACWireLength, 40);
}

// The copy question's answers say what they copy: the same length, the same loss fraction, nothing.
TEST_F(OhmicPageTest, TheACCopyQuestionsButtonsSayWhatTheyCopy) {
  TSubArray* s2 = AddLikeFirst(*fArray, 40, 20);
  TOhmicHostForm dlg(nullptr, *fArray);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  for (const auto& [button, length] : {std::pair{0, 40.0}, std::pair{2, 20.0}}) {
    s2->ACWireLength = 20;
    QStringList captions;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &captions, b = button] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      poll->stop();
      poll->deleteLater();
      for (QAbstractButton* k : box->buttons()) captions << k->text();
      for (QAbstractButton* k : box->buttons())
        if (k->text() == UiText(b == 0 ? "LengthInverterToInj" : "ACLossesNoCopy")) k->click();
    });
    poll->start(10);
    Press(dlg.CopyToAllButton());
    EXPECT_EQ(captions.size(), 3);
    for (const char* key : {"LengthInverterToInj", "LossFractionAtSTC", "ACLossesNoCopy"})
      EXPECT_TRUE(captions.contains(UiText(key))) << key;
    EXPECT_DOUBLE_EQ(s2->ACWireLength, length) << button;
  }
}

// Switched off, the AC loss keeps no line and no transformer: switched on again, nothing stale comes back.
TEST_F(OhmicPageTest, TheACLossSwitchedOffClearsItsLinesAndTransformers) {
  fArray->SetCalculBit(ma_bits::kResACDefined, true);
  fArray->SetCalculBit(ma_bits::kResACByInverter, true);
  fArray->SetCalculBit(ma_bits::kMVTransfoDefined, true);
  fArray->SetCalculBit(ma_bits::kHVTransfoDefined, true);
  fArray->SetCalculBit(ma_bits::kMVTrfFromDataSheets, true);
  fArray->ACWireLength = fArray->MVWireLength = fArray->HVWireLength = 50;
  fSub->ACWireLength = 30;
  TOhmicHostForm dlg(nullptr, *fArray);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  TOhmicPage& p = *dlg.Page();
  ASSERT_TRUE(p.ACPresentBox()->isChecked());
  // Without the MV transformer: neither the HV one nor the MV line nor its data sheets stay.
  Press(p.UsesMVTransformerBox());
  EXPECT_FALSE(fArray->IsHVTransfoDefined() || fArray->IsMVTrfFromDataSheets());
  EXPECT_EQ(fArray->MVWireLength, 0);
  EXPECT_EQ(fArray->MVWireNoSect, 0);
  EXPECT_EQ(fArray->HVWireLength, 50);
  Press(p.UsesMVTransformerBox());
  fArray->SetCalculBit(ma_bits::kMVTrfFromDataSheets, true);
  Press(p.ACPresentBox());
  EXPECT_FALSE(fArray->IsMVTransfoDefined() || fArray->IsHVTransfoDefined() || fArray->IsMVTrfFromDataSheets());
  EXPECT_FALSE(fSub->IsMVTransfoDefined());
  for (double v : {fArray->ACWireLength, fArray->MVWireLength, fArray->HVWireLength, fSub->ACWireLength}) EXPECT_EQ(v, 0);
  EXPECT_EQ(fSub->ACWireNoSect, 0);
  EXPECT_TRUE(p.LVLine().Current->text().isEmpty());
}

// Two sub-arrays with the system's MV transformer: "this sub-array" gives each its own (the count follows, two),
// the box then shows the sub-array's own; "whole system" gathers them again, with the mean of their MV lines.
TEST_F(OhmicPageTest, TheMVTransformerGoesToEachSubArrayAndBack) {
  TSubArray* s2 = AddLikeFirst(*fArray, 20, 40);
  fArray->SetCalculBit(ma_bits::kMVTransfoDefined, true);
  fArray->MVWireLength = 200;
  tarvik_testing::TMessageHook hook;
  TOhmicHostForm dlg(nullptr, *fArray);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  TOhmicPage& p = *dlg.Page();
  ASSERT_TRUE(p.TrfWholeSystemRadio()->isVisible());
  EXPECT_TRUE(p.TrfWholeSystemRadio()->isChecked());
  Press(p.TrfThisSubArrayRadio());
  EXPECT_FALSE(fArray->IsMVTransfoDefined());
  EXPECT_TRUE(fSub->IsMVTransfoDefined());
  EXPECT_TRUE(s2->IsMVTransfoDefined());
  EXPECT_EQ(fArray->MVNbTransfos, 2);
  EXPECT_DOUBLE_EQ(s2->MVWireLength, 200);
  EXPECT_TRUE(p.UsesMVTransformerBox()->isChecked());
  // The second sub-array's own line, typed.
  dlg.ShowSubArray(2);
  Type(p.MVLine().Length, QStringLiteral("100"));
  EXPECT_DOUBLE_EQ(s2->MVWireLength, 100);
  EXPECT_DOUBLE_EQ(fSub->MVWireLength, 200);
  EXPECT_EQ(dlg.RowCaption(p.MVLine().Length)->text(), UiText("MVLinesLengthThisTransfo"));
  Press(p.TrfWholeSystemRadio());
  EXPECT_TRUE(fArray->IsMVTransfoDefined());
  EXPECT_FALSE(fSub->IsMVTransfoDefined() || s2->IsMVTransfoDefined());
  EXPECT_DOUBLE_EQ(fArray->MVWireLength, 150);
  EXPECT_EQ(dlg.RowCaption(p.MVLine().Length)->text(), UiText("AverageMVLinesLength"));  // the sub-arrays' mean
  EXPECT_EQ(fArray->MVNbTransfos, 1);
  EXPECT_TRUE(p.UsesMVTransformerBox()->isChecked());
}

// Each sub-array's own MV transformer has its own data sheet: typed on the second, it stays the second's; the first
// shows its own again when chosen; the reference power is the sub-array's alone (half the whole system's here).
TEST_F(OhmicPageTest, EachSubArraysOwnTransformerHasItsOwnDatasheet) {
  TSubArray* s2 = AddLikeFirst(*fArray, 20, 40);
  fArray->SetCalculBit(ma_bits::kMVTransfoDefined, true);
  fArray->SetCalculBit(ma_bits::kMVTrfFromDataSheets, true);
  fArray->MVTrfDSNomPower = 60;
  tarvik_testing::TMessageHook hook;
  TOhmicHostForm dlg(nullptr, *fArray);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  TOhmicPage& p = *dlg.Page();
  const double wholeRef = p.Transformer()->PRefPerTransformer();
  Press(p.TrfThisSubArrayRadio());
  ASSERT_EQ(p.Transformer()->OwnTransformerOf(), fSub);
  EXPECT_NEAR(p.Transformer()->PRefPerTransformer(), wholeRef / 2, 0.01 * wholeRef);
  EXPECT_NEAR(Shown(p.Transformer()->NomPowerEdit()), 60, 1e-9);
  dlg.ShowSubArray(2);
  ASSERT_EQ(p.Transformer()->OwnTransformerOf(), s2);
  Type(p.Transformer()->NomPowerEdit(), QStringLiteral("40"));
  EXPECT_DOUBLE_EQ(s2->MVTrfDSNomPower, 40);
  EXPECT_DOUBLE_EQ(fSub->MVTrfDSNomPower, 60);
  dlg.ShowSubArray(1);
  EXPECT_NEAR(Shown(p.Transformer()->NomPowerEdit()), 60, 1e-9);
  // The first one's transformer given to the other (Yes): its data sheet, and the fractions it gives for the
  // other's own inverters: iron 0.1 kW over their nominal AC power, copper 0.6 kW times it over 60² kVA².
  Type(p.Transformer()->IronLossEdit(), QStringLiteral("0.1"));
  Type(p.Transformer()->CopperLossEdit(), QStringLiteral("0.6"));
  QPushButton* copy = p.Transformer()->CopyToSubArraysButton();
  ASSERT_TRUE(copy->isVisible());
  // Its hint, given again with the texts of a new language.
  EXPECT_EQ(copy->toolTip(), UiText("ExtendsToAllSubArrays"));
  copy->setToolTip({});
  p.Transformer()->SetTextLanguage();
  EXPECT_EQ(copy->toolTip(), UiText("ExtendsToAllSubArrays"));
  hook.AnswerNext(true);
  Press(copy);
  ASSERT_FALSE(hook.Messages().empty());
  EXPECT_EQ(hook.Messages().back().Kind, tUiMessageKind::Ask);
  EXPECT_EQ(hook.Messages().back().Caption, UiText("Info"));
  EXPECT_EQ(hook.Messages().back().Text,
            UiText("CopyTransfoParamsToSubArrays") + QStringLiteral("\n\n") + UiText("DoYouReallyWantToDoThat"));
  EXPECT_DOUBLE_EQ(s2->MVTrfDSNomPower, 60);
  EXPECT_DOUBLE_EQ(s2->MVTrfDSCopperLoss, 0.6);
  const double pNom = s2->PNomInvAC();
  ASSERT_GT(pNom, 1);
  EXPECT_NEAR(s2->MVTrfIronLossFrac, 0.1 / pNom, 1e-12);
  EXPECT_NEAR(s2->MVTrfResLossFrac, 0.6 * pNom / 3600, 1e-12);
}

TEST_F(OhmicPageTest, MVAndHVLinesLoseWhatTheirVoltageDropSays) {
  fArray->SetCalculBit(ma_bits::kResACDefined, true);
  fArray->SetCalculBit(ma_bits::kResACByInverter, false);
  fArray->SetCalculBit(ma_bits::kMVTransfoDefined, false);
  fArray->SetCalculBit(ma_bits::kHVTransfoDefined, false);
  fArray->ACWireLength = 30;
  fArray->MVNbTransfos = 1;
  const auto before = Copy();
  TOhmicHostForm dlg(nullptr, *fArray);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  TOhmicPage& p = *dlg.Page();
  EXPECT_FALSE(p.MVLine().Group->isVisible());
  EXPECT_FALSE(p.UsesHVTransformerBox()->isEnabled());  // an HV transformer comes after an MV one
  Press(p.UsesMVTransformerBox());
  ASSERT_TRUE(p.MVLine().Group->isVisible());
  EXPECT_FALSE(p.HVLine().Group->isVisible());
  // The group says which transformers it holds, the MV line's length whose line it is (the one sub-array's).
  auto* trf = dlg.findChild<QGroupBox*>(QStringLiteral("ACExtTransfoGroupB"));
  ASSERT_NE(trf, nullptr);
  EXPECT_EQ(trf->title(), UiText("MediumVoltageExtTrf"));
  EXPECT_EQ(dlg.RowCaption(p.MVLine().Length)->text(), UiText("LengthMVTransfoToInjection"));
  // The transformer's and the MV wire sections' help come with them.
  for (const char* help : {"TransfoLossHelpBtn", "ACMVWireSectionsHelpBtn"}) {
    const auto* b = dlg.findChild<QPushButton*>(QLatin1String(help));
    EXPECT_TRUE(b != nullptr && b->isVisible()) << help;
  }
  // A low MV voltage for a current worth the line; then a loss fraction typed gives its length.
  Type(p.MVLine().Voltage, QStringLiteral("1"));
  EXPECT_DOUBLE_EQ(fArray->VAC_Trf_MV, 1000);
  Type(p.MVLine().LossFrac, QStringLiteral("0.5"));
  EXPECT_GT(fArray->MVWireLength, 1);
  EXPECT_NEAR(Shown(p.MVLine().Length), fArray->MVWireLength, 0.5);
  // Three-phase at a power factor of 1: dV / V = sqrt(3) R I / V = 3 R I² / (sqrt(3) V I), the loss fraction.
  const auto dropPct = [](const QLabel* aLabel) {
    return aLabel->text().section(QLatin1Char('('), 1).section(QLatin1Char(' '), 0, 0).toDouble();
  };
  const TACLineFigures mv = ACLineStep(*fArray, fSub, tACLine::MV);
  ASSERT_EQ(mv.Phase, coTri);
  EXPECT_NEAR(dropPct(p.MVLine().Drop), 100 * mv.LossFrac, 0.011) << p.MVLine().Drop->text().toStdString();
  EXPECT_NEAR(100 * mv.LossFrac, 0.5, 0.02);
  // The HV line: its group shows with its transformer, its voltage is the grid's.
  Press(p.UsesHVTransformerBox());
  ASSERT_TRUE(p.HVLine().Group->isVisible());
  EXPECT_EQ(trf->title(), UiText("MedHighVoltageExtTrf"));
  Type(p.HVLine().Voltage, QStringLiteral("20"));
  EXPECT_DOUBLE_EQ(fArray->VAC_Trf_HV, 20000);
  Type(p.HVLine().Length, QStringLiteral("5000"));
  EXPECT_DOUBLE_EQ(fArray->HVWireLength, 5000);
  const TACLineFigures hv = ACLineStep(*fArray, fSub, tACLine::HV);
  ASSERT_GT(hv.I, 0.1);
  // Current at 20 kV three-phase: P / (sqrt(3) V).
  EXPECT_NEAR(hv.I, hv.P * 1000 / (std::sqrt(3.0) * 20000), 1e-6 * hv.I);
  EXPECT_NEAR(hv.Drop * 100 / 20000, 100 * hv.LossFrac, 1e-6);
  EXPECT_NEAR(Shown(p.HVLine().LossFrac), 100 * hv.LossFrac, 0.006);
  // Without the MV transformer there is no HV one either.
  Press(p.UsesMVTransformerBox());
  EXPECT_FALSE(fArray->IsHVTransfoDefined());
  EXPECT_FALSE(p.HVLine().Group->isVisible());
  Press(dlg.findChild<QPushButton*>(QStringLiteral("CancelBtn")));
  EXPECT_EQ(fArray->IsEqual(*before), 0u);
}

TEST_F(OhmicPageTest, SeveralTransformersShareThePowerAndGenericDefaultsComeBack) {
  fArray->SetCalculBit(ma_bits::kResACDefined, true);
  fArray->SetCalculBit(ma_bits::kMVTransfoDefined, true);
  fArray->SetCalculBit(ma_bits::kMVTrfFromDataSheets, false);
  fArray->MVNbTransfos = 1;
  const auto before = Copy();
  TOhmicHostForm dlg(nullptr, *fArray);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  TTransformerGroup& t = *dlg.Page()->Transformer();
  const double pRef1 = t.PRefPerTransformer(), pNom1 = t.PNomInvPerTransformer();
  ASSERT_GT(pRef1, 1);
  // Three identical transformers: each carries a third.
  auto* lines = dlg.findChild<QTabWidget*>(QStringLiteral("ACMVHVLineTabs"));
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->tabText(0), UiText("MediumVoltageLine"));
  Type(t.TransformersEdit(), QStringLiteral("3"));
  EXPECT_EQ(fArray->MVNbTransfos, 3);
  // The MV line's values are each transformer's.
  EXPECT_EQ(lines->tabText(0), UiText("MediumVoltageLine") + QStringLiteral(" ") + UiText("EachTransfo"));
  EXPECT_NEAR(t.PRefPerTransformer(), pRef1 / 3, 1e-9 * pRef1);
  EXPECT_NEAR(t.PNomInvPerTransformer(), pNom1 / 3, 1e-9 * pNom1);
  // A generic iron loss typed unticks its default; the box brings the default back.
  Type(t.IronFracEdit(), QStringLiteral("0.3"));
  EXPECT_FALSE(fArray->CalculBit(ma_bits::kTrfIronLossDefault));
  EXPECT_FALSE(t.IronDefaultBox()->isChecked());
  Press(t.IronDefaultBox());
  EXPECT_TRUE(fArray->CalculBit(ma_bits::kTrfIronLossDefault));
  EXPECT_NEAR(Shown(t.IronFracEdit()), 100 * DefaultTrfIronLossFrac(), 0.006);
  Press(t.NightDisconnectBox());
  EXPECT_NE(fArray->UsesTrfNightDisconnect(), before->UsesTrfNightDisconnect());
  Press(dlg.findChild<QPushButton*>(QStringLiteral("CancelBtn")));
  EXPECT_EQ(fArray->IsEqual(*before), 0u);
}

TEST(TransformerChoice, TheListKeepsTheTransformerShownAndOffersTheHVOneJustAdded) {
  using K = tTrfShown;
  const struct {
    std::vector<K> Items;
    K Previous;
    bool HVAdded;
    K Shown;
  } cases[] = {{{}, K::SystemMV, false, K::None},
               {{K::SystemMV}, K::HV, false, K::SystemMV},
               {{K::SubArrayMV}, K::SystemMV, false, K::SubArrayMV},
               {{K::SystemMV, K::HV}, K::SystemMV, false, K::SystemMV},
               {{K::SystemMV, K::HV}, K::HV, false, K::HV},
               {{K::SystemMV, K::HV}, K::SystemMV, true, K::HV},
               {{K::SubArrayMV, K::HV}, K::SystemMV, false, K::SubArrayMV},
               {{K::SubArrayMV, K::HV}, K::HV, false, K::HV}};
  for (const auto& c : cases)
    EXPECT_EQ(ChooseTransformer(c.Items, c.Previous, c.HVAdded), c.Shown)
        << c.Items.size() << " items, previous " << static_cast<int>(c.Previous);
}

// Two MV transformers for the system and an HV one after them: the list shows the MV ones first; the HV one chosen
// shows its own data sheet (always used, for the whole system's power: twice one MV transformer's), typed into the
// array's HV fields alone and written with the variant at OK.
TEST_F(OhmicPageTest, TheHVTransformerIsChosenInTheListAndKeepsItsOwnDatasheet) {
  fArray->SetCalculBit(ma_bits::kResACDefined, true);
  fArray->SetCalculBit(ma_bits::kMVTransfoDefined, true);
  fArray->SetCalculBit(ma_bits::kMVTrfFromDataSheets, false);
  fArray->MVNbTransfos = 2;
  fArray->MVTrfDSNomPower = 5;
  TOhmicHostForm dlg(nullptr, *fArray);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  TOhmicPage& p = *dlg.Page();
  TTransformerGroup& t = *p.Transformer();
  // One transformer to show: no list, its name instead.
  EXPECT_FALSE(t.ChoiceCombo()->isVisible());
  ASSERT_TRUE(t.ChoiceInfoLabel()->isVisible());
  EXPECT_EQ(t.ChoiceInfoLabel()->text(), UiText("MVTransfoFullSystem"));
  EXPECT_TRUE(t.ResistanceLabel()->text().endsWith(UiText("Transfo"))) << t.ResistanceLabel()->text().toStdString();
  const double mvPower = t.PNomInvPerTransformer();
  // The HV transformer added: the list, standing on it.
  Press(p.UsesHVTransformerBox());
  ASSERT_TRUE(fArray->IsHVTransfoDefined());
  ASSERT_TRUE(t.ChoiceCombo()->isVisible());
  ASSERT_EQ(t.ChoiceCombo()->count(), 2);
  EXPECT_EQ(t.ChoiceCombo()->itemText(0), UiText("MVTransfoFullSystem"));
  EXPECT_EQ(t.Shown(), tTrfShown::HV);
  // One line shows, the one of the transformer the list stands on.
  const auto lineShown = [&p] {
    EXPECT_NE(p.MVLine().Group->isVisible(), p.HVLine().Group->isVisible());
    return p.HVLine().Group->isVisible() ? tTrfShown::HV : tTrfShown::SystemMV;
  };
  EXPECT_EQ(lineShown(), tTrfShown::HV);
  // Back on the MV ones, then the HV one chosen by the user.
  tarvik_testing::Choose(t.ChoiceCombo(), 0);
  EXPECT_EQ(t.Shown(), tTrfShown::SystemMV);
  EXPECT_EQ(lineShown(), tTrfShown::SystemMV);
  EXPECT_NEAR(Shown(t.NomPowerEdit()), 5, 1e-9);
  EXPECT_TRUE(t.TransformersEdit()->isVisible());
  tarvik_testing::Choose(t.ChoiceCombo(), 1);
  ASSERT_EQ(t.Shown(), tTrfShown::HV);
  EXPECT_EQ(lineShown(), tTrfShown::HV);
  EXPECT_FALSE(t.UsesDatasheetBox()->isVisible());
  EXPECT_FALSE(t.TransformersEdit()->isVisible());
  EXPECT_FALSE(t.IronFracEdit()->isEnabled());
  EXPECT_TRUE(t.NomPowerEdit()->isEnabled());
  EXPECT_NEAR(t.PNomInvPerTransformer(), 2 * mvPower, 1e-9 * mvPower);
  // A 1000 kVA transformer with 1.2 kW of iron and 10 kW of copper losses at its nominal power.
  Type(t.NomPowerEdit(), QStringLiteral("1000"));
  Type(t.IronLossEdit(), QStringLiteral("1.2"));
  Type(t.CopperLossEdit(), QStringLiteral("10"));
  EXPECT_DOUBLE_EQ(fArray->HVTrfDSNomPower, 1000);
  EXPECT_DOUBLE_EQ(fArray->HVTrfDSIronLoss, 1.2);
  EXPECT_DOUBLE_EQ(fArray->HVTrfDSCopperLoss, 10);
  EXPECT_DOUBLE_EQ(fArray->MVTrfDSNomPower, 5);
  EXPECT_NEAR(Shown(t.GlobalLossEdit()), 11.2, 1e-9);
  EXPECT_NEAR(Shown(t.EfficEdit()), 98.88, 1e-9);
  // The sheet in the unit of the inverters' power (a few kVA: kVA, 2 decimals), the losses with two more.
  ASSERT_LT(t.PNomInvPerTransformer(), 50);
  EXPECT_EQ(t.NomPowerEdit()->text(), QStringLiteral("1000.00"));
  EXPECT_EQ(t.IronLossEdit()->text(), QStringLiteral("1.2000"));
  EXPECT_EQ(dlg.RowUnit(t.NomPowerEdit())->text(), QStringLiteral("kVA"));
  EXPECT_EQ(dlg.RowUnit(t.CopperLossEdit())->text(), QStringLiteral("kW"));
  // The generic values follow from the sheet at the whole system's reference power.
  const double pRef = t.PRefPerTransformer();
  ASSERT_GT(pRef, 1);
  EXPECT_NEAR(Shown(t.IronFracEdit()), 100 * 1.2 / pRef, 0.006);
  EXPECT_NEAR(Shown(t.ResFracEdit()), 100 * 10 * (pRef / 1000) * (pRef / 1000) / pRef, 0.006);
  // A 1000 kVA transformer for inverters of a few kW: far too large, said once the data sheets are in use.
  ASSERT_LT(2 * mvPower * 1.05, 1000);
  EXPECT_EQ(t.Check().Code, 0);
  tarvik_testing::Choose(t.ChoiceCombo(), 0);
  Press(t.UsesDatasheetBox());
  ASSERT_TRUE(fArray->IsMVTrfFromDataSheets());
  tarvik_testing::Choose(t.ChoiceCombo(), 1);
  EXPECT_EQ(t.Check().Code, 482);
  EXPECT_TRUE(dlg.Page()->ACWarningLabel()->isVisible());
  // The grid voltage is the HV transformer's: typed in its group, the HV line shows it too.
  ASSERT_TRUE(t.GridVoltageEdit()->isVisible());
  Type(t.GridVoltageEdit(), QStringLiteral("63"));
  EXPECT_DOUBLE_EQ(fArray->VAC_Trf_HV, 63000);
  EXPECT_NEAR(Shown(p.HVLine().Voltage), 63, 1e-9);
  tarvik_testing::Choose(t.ChoiceCombo(), 0);
  EXPECT_FALSE(t.GridVoltageEdit()->isVisible());
  // The count of the system's MV transformers steps by its up-down.
  ASSERT_TRUE(t.TransformersUpButton()->isVisible());
  Press(t.TransformersUpButton());
  QTRY_COMPARE(fArray->MVNbTransfos, 3);
  tarvik_testing::Choose(t.ChoiceCombo(), 1);
  Press(dlg.findChild<QPushButton*>(QStringLiteral("OKBtn")));
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_DOUBLE_EQ(fArray->HVTrfDSNomPower, 1000);
  const std::string folder = tarvik_testing::UiTestFolder(QStringLiteral("ohmic_hv_files")).toStdString();
  ASSERT_TRUE(fProject.Variant()->WriteObj("HV.VC0", folder).HasNoFatalError());
  TVCalcul back;
  ASSERT_EQ(back.ReadObjet(folder + "/HV.VC0"), 0);
  ASSERT_NE(back.GetMainArray(), nullptr);
  EXPECT_DOUBLE_EQ(back.GetMainArray()->HVTrfDSNomPower, 1000);
  EXPECT_DOUBLE_EQ(back.GetMainArray()->HVTrfDSCopperLoss, 10);
}

// The AC losses are given at the project's reference power: the captions say which, STC or the inverters' Pnom.
TEST_F(OhmicPageTest, TheACLinesSayTheReferencePowerTheyAreGivenAt) {
  fArray->SetCalculBit(ma_bits::kResACDefined, true);
  fArray->SetCalculBit(ma_bits::kMVTransfoDefined, true);
  fArray->ACWireLength = 30;
  ASSERT_NE(fProject.Variant()->Projet, nullptr);
  const struct {
    tACLossesRef Ref;
    const char *Loss, *Drop, *Power, *Reference, *Resistive;
  } cases[] = {{lrSTC, "LossFractionAtSTC", "VoltageDropAtSTC", "STC", "ReferencePac_STC", "PCatSTC"},
               {lrPNom, "LossFractionAtPNom", "VoltageDropAtPNom", "PNom", "ReferencePac_PNom", "PCatPNom"}};
  for (const auto& k : cases) {
    fProject.Variant()->Projet->ACLossesRef = k.Ref;
    TOhmicHostForm dlg(nullptr, *fArray);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    TOhmicPage& p = *dlg.Page();
    EXPECT_EQ(dlg.RowCaption(p.LVLine().LossFrac)->text(), UiText(k.Loss)) << k.Loss;
    EXPECT_EQ(dlg.RowCaption(p.MVLine().LossFrac)->text(), UiText(k.Loss)) << k.Loss;
    EXPECT_EQ(p.LVLine().DropCaption->text(), UiText(k.Drop)) << k.Drop;
    EXPECT_TRUE(p.LVLine().Current->text().startsWith(UiText(k.Power) + QStringLiteral(": "))) << k.Power;
    // The power and the current keep as many decimals as their size asks: 2 below 20, 1 below 200, none above.
    const TACLineFigures lv = ACLineStep(*fArray, fArray->SubArray(1), tACLine::LV);
    const auto decimals = [](double aValue) { return aValue < 20 ? 2 : aValue < 200 ? 1 : 0; };
    for (const auto& [key, value, unit] : {std::tuple{"Pac", lv.P, "kW"}, std::tuple{"I_SHort", lv.I, "A"}}) {
      const QString part = UiText(key) + QStringLiteral(" = ") + QString::number(value, 'f', decimals(value)) +
                           QStringLiteral(" ") + QLatin1String(unit);
      EXPECT_TRUE(p.LVLine().Current->text().contains(part)) << p.LVLine().Current->text().toStdString() << " / " << key;
    }
    const TTransformerGroup& t = *p.Transformer();
    const auto* reference = dlg.findChild<QLabel*>(QStringLiteral("ACRefPac_RefVLabel"));
    ASSERT_NE(reference, nullptr);
    EXPECT_TRUE(reference->text().startsWith(UiText(k.Reference))) << reference->text().toStdString();
    EXPECT_EQ(dlg.RowUnit(t.ResFracEdit())->text(), UiText(k.Resistive)) << k.Resistive;
    Press(dlg.findChild<QPushButton*>(QStringLiteral("CancelBtn")));
  }
}

}  // namespace
}  // namespace tarvik::ui
