// The SolarEdge-type inverter list dialog as a user works it on the demo variant made a SolarEdge design (a copy of
// the demo tree): its first sub-array of 3 strings of 10 optimizers, one string on each of 3 inputs.
#include <cstdlib>
#include <memory>
#include <vector>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "project/variant/vcalcul.h"
#include "project/vendor/solar_edge.h"
#include "ui/array/se_inverter_form.h"
#include "ui/session/project_session.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

class SEInverterFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("se_inverter_form"));
    const tErrorRec r = fSession.Open(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString());
    ASSERT_TRUE(r.HasNoFatalError()) << r.EMessage;
    ASSERT_NE(fSession.Variant(), nullptr);
    fArray = fSession.Variant()->GetMainArray();
    ASSERT_NE(fArray, nullptr);
    TSubArray* sa = fArray->SubArray(1);
    ASSERT_NE(sa, nullptr);
    sa->SetSolarEdge(true);
    sa->OptimizerType = opSolarEdge;
    sa->NOptSerie = 10;
    sa->NStringCh = 3;
    sa->NInverter = 3;
    if (!fArray->SEInverterList) fArray->SEInverterList = CreateArrayPart(apSEInverterList, fArray);
    ASSERT_NE(fArray->SEInverterList->SEList(), nullptr);
    fList = fArray->SEInverterList->SEList();
    fList->ClearList();
    for (int k = 0; k < 3; ++k) fList->AppendInverter(1)->NoSAStringsList = {1};
    fList->NStringMax = 4;
    fList->PNomRatioLim = 1.2;
  }
  // A choice made with the keyboard on the closed combo box, as a user does, up to the item that stands for aValue.
  static void Choose(QComboBox* aCombo, int aValue) {
    const int target = aCombo->findData(aValue);
    ASSERT_GE(target, 0) << aValue;
    aCombo->setFocus();
    // The steps counted first: the refresh may show the string elsewhere once chosen.
    const int steps = target - aCombo->currentIndex();
    for (int k = 0; k < std::abs(steps); ++k) QTest::keyClick(aCombo, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
  }
  void Type(QLineEdit* aEdit, const QString& aText) {
    tarvik_testing::RetypeEdit(aEdit, aText);
    QTest::keyClick(aEdit, Qt::Key_Tab);
  }
  std::unique_ptr<TSEInverterDefForm> Open() {
    auto dlg = std::make_unique<TSEInverterDefForm>(nullptr, *fArray);
    dlg->Ask = [](const QString&, const QString&) { return true; };
    dlg->AskDontAsk = [](const QString&, const QString&, bool&) { return true; };
    dlg->Inform = [](const QString&, const QString&) {};
    tarvik_testing::ShowFilledAndActive(*dlg);
    return dlg;
  }

  TProjectSession fSession;
  TMainArray* fArray = nullptr;
  TSEInverterList* fList = nullptr;
};

TEST_F(SEInverterFormTest, RowsColumnsAndStatusAsTheListHoldsThem) {
  auto dlg = Open();
  for (int j = 1; j <= kSEInvRows; ++j) EXPECT_EQ(dlg->InverterNbLabel(j)->isVisible(), j <= 3) << j;
  EXPECT_EQ(dlg->InverterNbLabel(2)->text(), "Inverter #2");
  EXPECT_EQ(dlg->SubArrayStatus(1)->text(), "OK");
  EXPECT_FALSE(dlg->StringsScroll()->isVisible());
  EXPECT_FALSE(dlg->InvertersScroll()->isVisible());
  EXPECT_FALSE(dlg->SubArrayScroll()->isVisible());
  for (int c = 1; c <= kSEStrCols; ++c) EXPECT_TRUE(dlg->StringCombo(1, c)->isVisible()) << c;
  // The combo items: none, then the sub-array of the same inverter file.
  EXPECT_EQ(dlg->StringCombo(1, 1)->count(), 2);
  EXPECT_EQ(dlg->StringCombo(1, 1)->currentData().toInt(), 1);
  EXPECT_EQ(dlg->StringCombo(1, 2)->currentData().toInt(), 0);
  // Two strings at most: the columns and headers 3 and 4 go.
  Type(dlg->StringsMaxEdit(), QStringLiteral("2"));
  EXPECT_EQ(fList->NStringMax, 2);
  EXPECT_TRUE(dlg->ColumnHeader(2)->isVisible());
  EXPECT_FALSE(dlg->ColumnHeader(3)->isVisible());
  EXPECT_FALSE(dlg->StringCombo(1, 3)->isVisible());
  // Beyond the limit (10 without an inverter above 200 kW): the limit, without a message.
  EXPECT_EQ(dlg->StringsMax(), 10);
  Type(dlg->StringsMaxEdit(), QStringLiteral("25"));
  EXPECT_EQ(fList->NStringMax, 10);
  EXPECT_TRUE(dlg->StringsScroll()->isVisible());
  EXPECT_EQ(dlg->StringsScroll()->maximum(), 7);
}

TEST_F(SEInverterFormTest, StringsChosenInTheCombosWriteTheInputs) {
  auto dlg = Open();
  // Column 4 of an input of one string: the sub-array takes the next place, the second.
  Choose(dlg->StringCombo(1, 4), 1);
  EXPECT_EQ(fList->SEInverterInputs(1)->NoSAStringsList, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(dlg->SubArrayStatus(1)->text(), "1 strings in excess");
  EXPECT_EQ(fList->NManualModif, 1);
  // The string now stands in the second place: column 2 shows it, column 4 is empty again.
  EXPECT_EQ(dlg->StringCombo(1, 2)->currentData().toInt(), 1);
  EXPECT_EQ(dlg->StringCombo(1, 4)->currentData().toInt(), 0);
  // The empty item in column 1 keeps an empty place.
  Choose(dlg->StringCombo(1, 1), 0);
  EXPECT_EQ(fList->SEInverterInputs(1)->NoSAStringsList, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(dlg->SubArrayStatus(1)->text(), "OK");
  Choose(dlg->StringCombo(2, 1), 0);
  EXPECT_EQ(dlg->SubArrayStatus(1)->text(), "1 unused strings");
}

TEST_F(SEInverterFormTest, InputsAddedInsertedAndDeleted) {
  auto dlg = Open();
  for (int k = 0; k < 10; ++k)
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ChooseFromMenu(dlg->InverterMenu(), "AddInverterMenu"));
  EXPECT_EQ(fList->NSEInverter(), 13);
  ASSERT_TRUE(dlg->InvertersScroll()->isVisible());
  EXPECT_EQ(dlg->InvertersScroll()->minimum(), 1);
  EXPECT_EQ(dlg->InvertersScroll()->maximum(), 2);
  // The row's delete button designates its row; the question comes under its capitalised caption.
  QString caption;
  dlg->AskDontAsk = [&caption](const QString& aCaption, const QString&, bool&) { return caption = aCaption, true; };
  QTest::mouseClick(dlg->DeleteButton(2), Qt::LeftButton);
  EXPECT_EQ(fList->NSEInverter(), 12);
  EXPECT_EQ(caption, UiText("Warning", toCapital));
  EXPECT_TRUE(caption.at(0).isUpper()) << caption.toStdString();
  EXPECT_FALSE(dlg->InvertersScroll()->isVisible());
  EXPECT_EQ(fList->SEInverterInputs(2)->NoInvInputsID, 2);
  // Insert before the input whose combo has the focus (the second, with the third string since the deletion).
  dlg->StringCombo(2, 1)->setFocus();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ChooseFromMenu(dlg->InverterMenu(), "InsertInverterMenu"));
  EXPECT_EQ(fList->NSEInverter(), 13);
  EXPECT_TRUE(fList->SEInverterInputs(2)->NoSAStringsList.empty());
  EXPECT_EQ(fList->SEInverterInputs(3)->NoSAStringsList, (std::vector<int32_t>{1}));
  EXPECT_EQ(fList->SEInverterInputs(3)->NoInvInputsID, 3);
  // Nothing designated: nothing inserted.
  dlg->OkButton()->setFocus();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ChooseFromMenu(dlg->InverterMenu(), "InsertInverterMenu"));
  EXPECT_EQ(fList->NSEInverter(), 13);
}

TEST_F(SEInverterFormTest, CancelGivesTheArrayBackAfterManyEdits) {
  TMainArray entry;
  entry.CopyInstTyped(*fArray);
  // Escape, the Cancel button, the close box.
  for (int way : {0, 1, 2}) {
    auto dlg = Open();
    Choose(dlg->StringCombo(1, 2), 1);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ChooseFromMenu(dlg->InverterMenu(), "AddInverterMenu"));
    QTest::mouseClick(dlg->DeleteButton(3), Qt::LeftButton);
    Type(dlg->StringsMaxEdit(), QStringLiteral("6"));
    Type(dlg->RatioEdit(), QStringLiteral("0.9"));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg->AdjustButton()));
    ASSERT_NE(fArray->IsEqual(entry), 0u);
    if (way == 0) QTest::keyClick(dlg.get(), Qt::Key_Escape);
    else if (way == 1) QTest::mouseClick(dlg->CancelButton(), Qt::LeftButton);
    else dlg->close();
    EXPECT_EQ(dlg->result(), mrCancel) << way;
    EXPECT_EQ(fArray->IsEqual(entry), 0u) << way;
    ASSERT_NE(fArray->SEInverterList->SEList(), nullptr);
    EXPECT_EQ(fArray->SEInverterList->SEList()->NSEInverter(), 3);
    EXPECT_EQ(fArray->SubArray(1)->NStringCh, 3);
    fList = fArray->SEInverterList->SEList();
  }
}

TEST_F(SEInverterFormTest, OkKeepsTheEditsAndFlagsNothingWithoutChange) {
  fArray->SetModified(false);
  {
    auto dlg = Open();
    QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg->result(), mrOk);
  }
  EXPECT_FALSE(fArray->GetModified());
  EXPECT_EQ(fList->NManualModif, 0);
  auto dlg = Open();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ChooseFromMenu(dlg->InverterMenu(), "AddInverterMenu"));
  QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
  EXPECT_EQ(fArray->SEInverterList->SEList()->NSEInverter(), 4);
  EXPECT_TRUE(fArray->GetModified());
}

TEST_F(SEInverterFormTest, UpDownStepsTheStringsMaxWithinItsLimits) {
  struct TCase {
    const char* name;
    int start;
    double invKW;  // 0: the demo's 5 kW inverter
    bool up;
    int clicks;
    int expected;
    int limit;
  };
  const TCase cases[] = {
      {"one up from 4", 4, 0, true, 1, 5, 10},
      {"down stops at 1", 2, 0, false, 3, 1, 10},
      {"up stops at 10", 9, 0, true, 3, 10, 10},
      {"an inverter of 250 kW doubles the limit", 19, 250, true, 3, 20, 20},
  };
  for (const TCase& c : cases) {
    TSubArray* sa = fArray->SubArray(1);
    ASSERT_TRUE(sa->Inverter && sa->Inverter->Converter) << c.name;
    if (c.invKW > 0) sa->Inverter->Converter->PNomConv = c.invKW;
    fList->NStringMax = c.start;
    auto dlg = Open();
    EXPECT_EQ(dlg->StringsMax(), c.limit) << c.name;
    for (int k = 0; k < c.clicks; ++k)
      QTest::mouseClick(c.up ? dlg->StringsMaxUp() : dlg->StringsMaxDown(), Qt::LeftButton);
    EXPECT_EQ(fList->NStringMax, c.expected) << c.name;
    EXPECT_EQ(dlg->StringsMaxEdit()->text(), QString::number(c.expected)) << c.name;
    // More than four strings: the string columns scroll.
    EXPECT_EQ(dlg->StringsScroll()->isVisible(), c.expected > kSEStrCols) << c.name;
  }
}

// The warning panel's lines: the message, then the advice after an empty line.
QStringList SEPanelLines(const QLabel* aLabel) {
  QStringList l = aLabel->text().split(QStringLiteral("\n\n"));
  for (QString& s : l) s = s.trimmed();
  return l;
}

TEST_F(SEInverterFormTest, WarningPanelShowsABrokenRuleInItsSeverityColour) {
  auto dlg = Open();
  EXPECT_FALSE(dlg->WarningPanel()->isVisible());
  // A fourth string on the first input: the sub-array declares three.
  Choose(dlg->StringCombo(1, 2), 1);
  ASSERT_TRUE(dlg->WarningPanel()->isVisible());
  EXPECT_EQ(SEPanelLines(dlg->WarningLabel()),
            (QStringList{QStringLiteral("Sub-arrays Roof: the number of strings is not equal to the sub-array's."),
                         QStringLiteral("Reinitialize the inverter list.")}));
  EXPECT_TRUE(dlg->WarningLabel()->styleSheet().contains(QStringLiteral("rgb(255, 0, 0)")))
      << dlg->WarningLabel()->styleSheet().toStdString();
  // Back to three strings: sound again, the panel goes.
  Choose(dlg->StringCombo(1, 2), 0);
  EXPECT_FALSE(dlg->WarningPanel()->isVisible());
  // Broken once more after being sound: shown again.
  Choose(dlg->StringCombo(2, 1), 0);
  EXPECT_TRUE(dlg->WarningPanel()->isVisible());
  EXPECT_TRUE(SEPanelLines(dlg->WarningLabel()).value(0).startsWith(QStringLiteral("Sub-arrays Roof")));
}

TEST_F(SEInverterFormTest, LowRatioWarningOutranksACountMismatchOnlyOnce) {
  // 8 optimizers of 0.406 kW on a 5 kW input: 3.25 kW, a ratio of 0.65 (below 0.75), at most 3 strings an input;
  // the third input empty, so the inputs give the sub-array 2 of its 3 strings.
  fArray->SubArray(1)->NOptSerie = 8;
  fList->NStringMax = 3;
  fList->SEInverterInputs(3)->NoSAStringsList.clear();
  auto dlg = Open();
  EXPECT_EQ(dlg->PNomRatioLabel(1)->text(), QStringLiteral("0.65"));
  ASSERT_TRUE(dlg->WarningPanel()->isVisible());
  EXPECT_EQ(SEPanelLines(dlg->WarningLabel()), (QStringList{QStringLiteral("The Pnom ratio seems low."),
                                                           QStringLiteral("Increase the maximum number of strings.")}));
  EXPECT_TRUE(dlg->WarningLabel()->styleSheet().contains(QStringLiteral("rgb(255, 128, 0)")));
  // The next refresh (the combos now name the optimizers in series) tells the mismatch.
  QTest::mouseClick(dlg->ShowNbSeriesRadio(), Qt::LeftButton);
  EXPECT_TRUE(dlg->StringCombo(1, 1)->currentText().startsWith(QStringLiteral("NSer=8, Or#")))
      << dlg->StringCombo(1, 1)->currentText().toStdString();
  ASSERT_TRUE(dlg->WarningPanel()->isVisible());
  EXPECT_TRUE(SEPanelLines(dlg->WarningLabel()).value(0).startsWith(QStringLiteral("Sub-arrays Roof")))
      << dlg->WarningLabel()->text().toStdString();
  EXPECT_TRUE(dlg->WarningLabel()->styleSheet().contains(QStringLiteral("rgb(255, 0, 0)")));
}

TEST_F(SEInverterFormTest, ReinitialisingFlagsTheArrayAndCancelGivesTheFlagsBack) {
  fArray->SetSimulationSuccessful();
  TMainArray entry;
  entry.CopyInstTyped(*fArray);
  {
    auto dlg = Open();
    QTest::mouseClick(dlg->ReinitButton(), Qt::LeftButton);
    EXPECT_FALSE(fArray->HasValidResults());
    QTest::mouseClick(dlg->CancelButton(), Qt::LeftButton);
  }
  EXPECT_TRUE(fArray->HasValidResults());
  EXPECT_EQ(fArray->IsEqual(entry), 0u);
  auto dlg = Open();
  QTest::mouseClick(dlg->ReinitButton(), Qt::LeftButton);
  QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg->result(), mrOk);
  EXPECT_FALSE(fArray->HasValidResults());
  EXPECT_TRUE(fArray->NeedsSaving());
}

TEST_F(SEInverterFormTest, CaptionsCapitalisedAndDevelopmentControlsHidden) {
  auto dlg = Open();
  EXPECT_EQ(dlg->CancelButton()->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(dlg->Pages()->tabText(0), QStringLiteral("Inverter inputs"));
  EXPECT_EQ(dlg->Pages()->currentIndex(), 0);
  EXPECT_FALSE(dlg->Pages()->isTabVisible(1));
  const auto* test = dlg->findChild<QLabel*>(QStringLiteral("TestLabel"));
  ASSERT_NE(test, nullptr);
  EXPECT_FALSE(test->isVisible());
}

TEST_F(SEInverterFormTest, AStringOfASubArrayNotOfferedIsShownAndBlocksNothing) {
  // A list read with a string of a sub-array the array no longer has (number 2): the combo cannot offer it.
  fList->SEInverterInputs(1)->NoSAStringsList = {1, 2};
  auto dlg = Open();
  EXPECT_EQ(dlg->StringCombo(1, 2)->currentData().toInt(), 2);
  EXPECT_EQ(dlg->StringCombo(1, 2)->currentText(), QStringLiteral("#2"));
  EXPECT_TRUE(dlg->WarningPanel()->isVisible());
  // The other actions and OK still work; clearing the place leaves it empty.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ChooseFromMenu(dlg->InverterMenu(), "AddInverterMenu"));
  EXPECT_EQ(fList->NSEInverter(), 4);
  Choose(dlg->StringCombo(1, 2), 0);
  EXPECT_EQ(fList->SEInverterInputs(1)->NoSAStringsList, (std::vector<int32_t>{1, 0}));
  QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg->result(), mrOk);
}

TEST_F(SEInverterFormTest, SubArrayOfAnotherOptimizerKindIsNotSolarEdgeInGreenNormalWeight) {
  fArray->SubArray(1)->OptimizerType = opHuawei;
  auto dlg = Open();
  EXPECT_EQ(dlg->SubArrayStatus(1)->text(), QStringLiteral("Not SolarEdge"));
  const QString style = dlg->SubArrayStatus(1)->styleSheet();
  EXPECT_TRUE(style.contains(QStringLiteral("rgb(0, 128, 0)"))) << style.toStdString();
  EXPECT_FALSE(style.contains(QStringLiteral("bold"))) << style.toStdString();
}

TEST_F(SEInverterFormTest, SubArrayRowsScrollOverNineSubArrays) {
  for (int n = 2; n <= 9; ++n) {
    auto sa = std::make_unique<TSubArray>(fArray);
    sa->CopyInstTyped(*fArray->SubArray(1));
    sa->Comment = "SA" + std::to_string(n);
    fArray->AddSubArray(std::move(sa));
  }
  ASSERT_EQ(fArray->NSubArrays(), 9);
  auto dlg = Open();
  // Six rows in view: the bar ranges over the first shown, 1 .. 9 - 5.
  ASSERT_TRUE(dlg->SubArrayScroll()->isVisible());
  EXPECT_EQ(dlg->SubArrayScroll()->minimum(), 1);
  EXPECT_EQ(dlg->SubArrayScroll()->maximum(), 4);
  EXPECT_EQ(dlg->SubArrayName(6)->text(), QStringLiteral("SA6"));
  QTest::keyClick(dlg->SubArrayScroll(), Qt::Key_End);
  EXPECT_EQ(dlg->SubArrayScroll()->value(), 4);
  EXPECT_EQ(dlg->SubArrayName(1)->text(), QStringLiteral("SA4"));
  EXPECT_EQ(dlg->SubArrayName(6)->text(), QStringLiteral("SA9"));
}

}  // namespace
}  // namespace tarvik::ui
