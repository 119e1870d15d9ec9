// The SolarEdge-type inverter list dialog as a user works it on the demo variant made a SolarEdge design (a copy of
// the demo tree): its first sub-array of 3 strings of 10 optimizers, one string on each of 3 inputs.
#include <cstdlib>
#include <memory>
#include <vector>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/variant/vcalcul.h"
#include "project/vendor/solar_edge.h"
#include "ui/array/se_inverter_form.h"
#include "ui/project/project_session.h"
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
  for (int k = 0; k < 10; ++k) dlg->OnClickAddInverter();
  EXPECT_EQ(fList->NSEInverter(), 13);
  ASSERT_TRUE(dlg->InvertersScroll()->isVisible());
  EXPECT_EQ(dlg->InvertersScroll()->minimum(), 1);
  EXPECT_EQ(dlg->InvertersScroll()->maximum(), 2);
  // The row's delete button designates its row.
  QTest::mouseClick(dlg->DeleteButton(2), Qt::LeftButton);
  EXPECT_EQ(fList->NSEInverter(), 12);
  EXPECT_FALSE(dlg->InvertersScroll()->isVisible());
  EXPECT_EQ(fList->SEInverterInputs(2)->NoInvInputsID, 2);
  // Insert before the input whose combo has the focus (the second, with the third string since the deletion).
  dlg->StringCombo(2, 1)->setFocus();
  dlg->OnClickInsertInverter();
  EXPECT_EQ(fList->NSEInverter(), 13);
  EXPECT_TRUE(fList->SEInverterInputs(2)->NoSAStringsList.empty());
  EXPECT_EQ(fList->SEInverterInputs(3)->NoSAStringsList, (std::vector<int32_t>{1}));
  EXPECT_EQ(fList->SEInverterInputs(3)->NoInvInputsID, 3);
  // Nothing designated: nothing inserted.
  dlg->OkButton()->setFocus();
  dlg->OnClickInsertInverter();
  EXPECT_EQ(fList->NSEInverter(), 13);
}

TEST_F(SEInverterFormTest, CancelGivesTheArrayBackAfterManyEdits) {
  TMainArray entry;
  entry.CopyInstTyped(*fArray);
  // Escape, the Cancel button, the close box.
  for (int way : {0, 1, 2}) {
    auto dlg = Open();
    Choose(dlg->StringCombo(1, 2), 1);
    dlg->OnClickAddInverter();
    QTest::mouseClick(dlg->DeleteButton(3), Qt::LeftButton);
    Type(dlg->StringsMaxEdit(), QStringLiteral("6"));
    Type(dlg->RatioEdit(), QStringLiteral("0.9"));
    dlg->OnClickUpdateSubArrays();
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
  dlg->OnClickAddInverter();
  QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
  EXPECT_EQ(fArray->SEInverterList->SEList()->NSEInverter(), 4);
  EXPECT_TRUE(fArray->GetModified());
}

}  // namespace
}  // namespace tarvik::ui
