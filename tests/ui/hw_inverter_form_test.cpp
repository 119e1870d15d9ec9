// The Huawei-type inverter list dialog as a user works it on the demo variant made a Huawei design (a copy of the
// demo tree): its first sub-array of 3 strings of 10 SUN2000 optimizers on 400 W modules (4 kWp a string), its
// inverter taken as the two-input 10 kW SUN2000-10KTL-M1 of the shipped rules. Inverter 1 holds string 1 on input 1
// and string 2 on input 2, inverter 2 string 3 on input 1.
#include <cstdlib>
#include <memory>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/variant/vcalcul.h"
#include "project/vendor/huawei.h"
#include "ui/array/hw_inverter_form.h"
#include "ui/project/project_session.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

class HWInverterFormTest : public ::testing::Test {
 protected:
  void SetUp() override { Prepare("SUN2000-450W-P2"); }
  void Prepare(const std::string& aOptimizer) {
    tarvik_testing::EnsureUiApp();
    const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("hw_inverter_form"));
    const tErrorRec r = fSession.Open(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString());
    ASSERT_TRUE(r.HasNoFatalError()) << r.EMessage;
    ASSERT_NE(fSession.Variant(), nullptr);
    fArray = fSession.Variant()->GetMainArray();
    ASSERT_NE(fArray, nullptr);
    TSubArray* sa = fArray->SubArray(1);
    ASSERT_NE(sa, nullptr);
    ASSERT_TRUE(sa->Inverter);
    if (!sa->Inverter->Commercial) sa->Inverter->Commercial = std::make_unique<TCommercial>(sa->Inverter.get());
    sa->Inverter->Commercial->Model = "SUN2000-10KTL-M1";
    ASSERT_TRUE(sa->Inverter->Converter);
    sa->Inverter->Converter->PNomConv = 10;
    sa->Optimizer = std::make_unique<TOptimizer>(sa);
    sa->Optimizer->Commercial = std::make_unique<TCommercial>(sa->Optimizer.get());
    sa->Optimizer->Commercial->Model = aOptimizer;
    sa->SetCalculBit(sa_bits::kOptimizer, true);
    sa->OptimizerType = opHuawei;
    sa->NOptSerie = 10;
    sa->NStringCh = 3;
    sa->NInvMPPT = 3;
    sa->NInverter = 2;
    if (!fArray->HWInverterList) fArray->HWInverterList = CreateArrayPart(apHWInverterList, fArray);
    fList = fArray->HWInverterList->HWList();
    ASSERT_NE(fList, nullptr);
    ASSERT_TRUE(fList->ReadHWRules().HasNoFatalError());
    fList->ClearAll();
    for (int32_t k = 1; k <= 3; ++k) {
      auto s = std::make_unique<THWString>(fList);
      s->StringID = k;
      s->SubArrayID = sa->SubArrayID;
      s->NoStringInSub = k;
      s->InverterID = k <= 2 ? 1 : 2;
      fList->HWStringsList.push_back(std::move(s));
    }
    for (int32_t k = 1; k <= 2; ++k) {
      THWInverter* inv = fList->AddInverter();
      inv->NoInverter = inv->InverterID = k;
      inv->InverterModel = "SUN2000-10KTL-M1";
      inv->OptimizerModel = aOptimizer;
    }
    Inv(1).HWStringsID[1] = 1;
    Inv(1).HWStringsID[2] = 2;
    Inv(2).HWStringsID[1] = 3;
    fSubArrayID = sa->SubArrayID;
  }
  THWInverter& Inv(int32_t k) { return *fList->HWInverter(k); }
  int32_t Owner(int32_t aStringID) { return fList->HWStringByID(aStringID)->InverterID; }
  // A choice made with the keyboard on the closed combo box, as a user does, up to the item that stands for aValue.
  static void Choose(QComboBox* aCombo, int aValue) {
    const int target = aCombo->findData(aValue);
    ASSERT_GE(target, 0) << aValue;
    aCombo->setFocus();
    const int steps = target - aCombo->currentIndex();
    for (int k = 0; k < std::abs(steps); ++k) QTest::keyClick(aCombo, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
  }
  static void Type(QLineEdit* aEdit, const QString& aText) {
    tarvik_testing::RetypeEdit(aEdit, aText);
    QTest::keyClick(aEdit, Qt::Key_Tab);
  }
  std::unique_ptr<THWInverterDefForm> Open() {
    auto dlg = std::make_unique<THWInverterDefForm>(nullptr, *fArray);
    dlg->Ask = [this](const QString&, const QString& aText) {
      fAsked.push_back(aText);
      return fAnswer;
    };
    dlg->AskDontAsk = [](const QString&, const QString&, bool&) { return true; };
    tarvik_testing::ShowFilledAndActive(*dlg);
    return dlg;
  }

  TProjectSession fSession;
  TMainArray* fArray = nullptr;
  THWInverterList* fList = nullptr;
  int32_t fSubArrayID = 0;
  bool fAnswer = true;
  std::vector<QString> fAsked;
};

TEST_F(HWInverterFormTest, RowsShowEachInvertersInputsAndPower) {
  auto dlg = Open();
  EXPECT_TRUE(dlg->InverterNbLabel(2)->isVisible());
  EXPECT_FALSE(dlg->InverterNbLabel(3)->isVisible());
  EXPECT_EQ(dlg->InverterNbLabel(2)->text(), "Inverter #2");
  EXPECT_EQ(dlg->TotalInvertersLabel()->text(), "Total: 2 physical inverters");
  // Two inputs on this model: two combo boxes and, with SUN2000 optimizers, two strings edits.
  for (int c = 1; c <= kHWMPPTCols; ++c) {
    EXPECT_EQ(dlg->GetCombo(1, c)->isVisible(), c <= 2) << c;
    EXPECT_EQ(dlg->GetNStrEdit(1, c)->isVisible(), c <= 2) << c;
    EXPECT_EQ(dlg->MPPTHeader(c)->isVisible(), c <= 2) << c;
  }
  EXPECT_EQ(dlg->GetCombo(1, 5), nullptr);
  EXPECT_EQ(dlg->GetNStrEdit(13, 1), nullptr);
  // Items: none, then the sub-array by its identifier.
  EXPECT_EQ(dlg->GetCombo(1, 1)->count(), 2);
  EXPECT_EQ(dlg->GetCombo(1, 2)->currentData().toInt(), fSubArrayID);
  EXPECT_EQ(dlg->GetCombo(2, 2)->currentData().toInt(), 0);
  // 2 x 4 kWp on 10 kW, then 4 kWp.
  EXPECT_EQ(dlg->PNomDCLabel(1)->text(), "8.0 kW");
  EXPECT_EQ(dlg->PNomRatioLabel(1)->text(), "0.80");
  EXPECT_EQ(dlg->PNomDCLabel(2)->text(), "4.0 kW");
  EXPECT_EQ(dlg->PNomRatioLabel(2)->text(), "0.40");
  EXPECT_EQ(dlg->SubArrayStrAttr(1)->text(), "3");
  EXPECT_EQ(dlg->SubArrayMPPTAttr(1)->text(), "3");
  EXPECT_TRUE(dlg->RatioEdit()->isVisible());
  // The items by the optimizers in series instead of the names.
  QTest::mouseClick(dlg->ShowNbSeriesRadio(), Qt::LeftButton);
  EXPECT_EQ(dlg->GetCombo(1, 1)->itemText(1), "10 optimizers in series");
  EXPECT_EQ(dlg->GetCombo(1, 1)->currentData().toInt(), fSubArrayID);
}

TEST(HWInverterFormOptimizers, StringsEditsOnlyWithSUN2000Optimizers) {
  struct Case {
    const char* optimizer;
    bool edits;
  } const cases[] = {{"SUN2000-450W-P2", true}, {"MERC-450W-P", false}};
  for (const Case& c : cases) {
    class Fixture : public HWInverterFormTest {
     public:
      void TestBody() override {}
      using HWInverterFormTest::Open;
      using HWInverterFormTest::Prepare;
    } f;
    f.Prepare(c.optimizer);
    if (::testing::Test::HasFatalFailure()) return;
    auto dlg = f.Open();
    EXPECT_TRUE(dlg->GetCombo(1, 2)->isVisible()) << c.optimizer;
    EXPECT_EQ(dlg->GetNStrEdit(1, 1)->isVisible(), c.edits) << c.optimizer;
    EXPECT_EQ(dlg->NStrHeader(1)->isVisible(), c.edits) << c.optimizer;
    EXPECT_EQ(dlg->RatioEdit()->isVisible(), c.edits) << c.optimizer;
  }
}

TEST_F(HWInverterFormTest, SubArrayChosenOnAnInput) {
  auto dlg = Open();
  // The empty item frees string 3 and leaves the input without string.
  Choose(dlg->GetCombo(2, 1), 0);
  EXPECT_EQ(Inv(2).HWStringsID[1], 0);
  EXPECT_EQ(Owner(3), -1);
  EXPECT_EQ(dlg->SubArrayStrAttr(1)->text(), "2");
  EXPECT_EQ(dlg->PNomDCLabel(2)->text(), "0.0 kW");
  EXPECT_EQ(fList->NManualModif, 1);
  // The sub-array on the second input takes the free string 3.
  Choose(dlg->GetCombo(2, 2), fSubArrayID);
  EXPECT_EQ(Inv(2).HWStringsID[2], 3);
  EXPECT_EQ(Owner(3), 2);
  // No free string left: a new one, numbered after the sub-array's 3.
  Choose(dlg->GetCombo(2, 1), fSubArrayID);
  ASSERT_EQ(fList->NStrings(), 4);
  const THWString& made = *fList->HWStringByID(Inv(2).HWStringsID[1]);
  EXPECT_EQ(made.NoStringInSub, 4);
  EXPECT_EQ(made.InverterID, 2);
  EXPECT_EQ(dlg->SubArrayStrAttr(1)->text(), "4");
  EXPECT_EQ(dlg->PNomDCLabel(2)->text(), "8.0 kW");
  EXPECT_EQ(fList->NManualModif, 3);
  // The list built again from the sub-array: its 3 strings, all attributed, and no manual change counted.
  QTest::mouseClick(dlg->ReinitButton(), Qt::LeftButton);
  EXPECT_EQ(fList->NStrings(), 3);
  EXPECT_EQ(fList->NManualModif, 0);
  EXPECT_EQ(dlg->SubArrayStrAttr(1)->text(), "3");
}

TEST_F(HWInverterFormTest, StringsCountOfAnInputWithoutRebuildingTheRows) {
  auto dlg = Open();
  const int rebuilt = dlg->RowsRebuilt();
  // 1 -> 2: a second string of the same sub-array (none free: a new one), 8 kWp on the input.
  Type(dlg->GetNStrEdit(2, 1), QStringLiteral("2"));
  ASSERT_GT(Inv(2).HWStrings2ID[1], 0);
  EXPECT_EQ(fList->HWStringByID(Inv(2).HWStrings2ID[1])->SubArrayID, fSubArrayID);
  EXPECT_EQ(Owner(Inv(2).HWStrings2ID[1]), 2);
  EXPECT_EQ(dlg->PNomDCLabel(2)->text(), "8.0 kW");
  const int second = Inv(2).HWStrings2ID[1];
  // 2 -> 1 frees it again; beyond 2 is brought back to 2 without a message.
  Type(dlg->GetNStrEdit(2, 1), QStringLiteral("1"));
  EXPECT_EQ(Inv(2).HWStrings2ID[1], 0);
  EXPECT_EQ(Owner(second), -1);
  EXPECT_EQ(dlg->PNomDCLabel(2)->text(), "4.0 kW");
  Type(dlg->GetNStrEdit(2, 1), QStringLiteral("5"));
  EXPECT_EQ(dlg->GetNStrEdit(2, 1)->text(), "2");
  EXPECT_EQ(Inv(2).HWStrings2ID[1], second) << "the freed string taken again";
  EXPECT_EQ(dlg->RowsRebuilt(), rebuilt);
  // Scrolling the rows fills them anew.
  for (int k = 0; k < 11; ++k) dlg->OnClickAddInverter();
  ASSERT_EQ(fList->NInverters(), 13);
  ASSERT_TRUE(dlg->InvertersScroll()->isVisible());
  EXPECT_EQ(dlg->InvertersScroll()->maximum(), 2);
  const int beforeScroll = dlg->RowsRebuilt();
  dlg->InvertersScroll()->setValue(2);
  EXPECT_GT(dlg->RowsRebuilt(), beforeScroll);
  EXPECT_EQ(dlg->InverterNbLabel(1)->text(), "Inverter #2");
  EXPECT_EQ(dlg->GetCombo(1, 1)->currentData().toInt(), fSubArrayID);
  EXPECT_EQ(dlg->GetNStrEdit(1, 1)->text(), "2");
}

TEST_F(HWInverterFormTest, RowsDesignatedByTheMouseForInsertAndDelete) {
  auto dlg = Open();
  dlg->OnClickAddInverter();
  ASSERT_EQ(fList->NInverters(), 3);
  EXPECT_EQ(Inv(3).InverterID, 3);
  // A press on row 3, then the menu's insert: the copy comes at position 4, without strings.
  QTest::mousePress(dlg->InverterModelLabel(3), Qt::LeftButton);
  EXPECT_EQ(dlg->LineSelected(), 3);
  dlg->OnClickInsertInverter();
  ASSERT_EQ(fList->NInverters(), 4);
  EXPECT_EQ(Inv(4).NoInverter, 4);
  EXPECT_EQ(Inv(4).InverterID, 4);
  // Row 1's own button: the copy at position 2, the others renumbered by position.
  QTest::mouseClick(dlg->InsertButton(1), Qt::LeftButton);
  ASSERT_EQ(fList->NInverters(), 5);
  EXPECT_EQ(Inv(2).InverterID, 5);
  EXPECT_EQ(Inv(2).HWStringsID[1], -1);
  EXPECT_EQ(Inv(2).HWStringsID[2], -1);
  EXPECT_EQ(Inv(3).InverterID, 2);
  EXPECT_EQ(Inv(3).NoInverter, 3);
  EXPECT_EQ(Owner(1), 1) << "the original keeps its strings";
  EXPECT_EQ(dlg->InverterNbLabel(5)->text(), "Inverter #5");
  // A press on the group away from the rows designates nothing: insert and delete do nothing.
  QTest::mousePress(dlg->InverterModelLabel(1), Qt::LeftButton);
  QTest::mousePress(dlg->findChild<QWidget*>(QStringLiteral("InvInputsGroupB")), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(dlg->LineSelected(), 0);
  dlg->OnClickInsertInverter();
  dlg->OnClickDeleteInverter();
  EXPECT_EQ(fList->NInverters(), 5);
  // Row 1's delete button: its strings are freed.
  QTest::mouseClick(dlg->DeleteButton(1), Qt::LeftButton);
  ASSERT_EQ(fList->NInverters(), 4);
  EXPECT_EQ(Owner(1), -1);
  EXPECT_EQ(Owner(2), -1);
  EXPECT_EQ(Inv(1).InverterID, 5);
  EXPECT_EQ(Inv(1).NoInverter, 1);
  EXPECT_EQ(dlg->SubArrayStrAttr(1)->text(), "1");
}

TEST_F(HWInverterFormTest, CancelGivesTheArrayBackAfterManyEdits) {
  TMainArray entry;
  entry.CopyInstTyped(*fArray);
  // Escape, the Cancel button, the close box.
  for (int way : {0, 1, 2}) {
    auto dlg = Open();
    Choose(dlg->GetCombo(2, 1), 0);
    Choose(dlg->GetCombo(2, 2), fSubArrayID);
    Type(dlg->GetNStrEdit(1, 1), QStringLiteral("2"));
    dlg->OnClickAddInverter();
    QTest::mouseClick(dlg->InsertButton(1), Qt::LeftButton);
    QTest::mouseClick(dlg->DeleteButton(3), Qt::LeftButton);
    Type(dlg->RatioEdit(), QStringLiteral("1.7"));
    dlg->OnClickUpdateSubArrays();
    ASSERT_NE(fArray->IsEqual(entry), 0u);
    if (way == 0) QTest::keyClick(dlg.get(), Qt::Key_Escape);
    else if (way == 1) QTest::mouseClick(dlg->CancelButton(), Qt::LeftButton);
    else dlg->close();
    EXPECT_EQ(dlg->result(), mrCancel) << way;
    EXPECT_EQ(fArray->IsEqual(entry), 0u) << way;
    fList = fArray->HWInverterList->HWList();
    ASSERT_NE(fList, nullptr);
    EXPECT_EQ(fList->NInverters(), 2) << way;
    EXPECT_EQ(fList->NStrings(), 3) << way;
    EXPECT_DOUBLE_EQ(fList->PNomRatioLim, 1.4) << way;
    EXPECT_EQ(fArray->SubArray(1)->NStringCh, 3) << way;
  }
}

TEST_F(HWInverterFormTest, OkWithoutChangeLeavesTheArrayAsItWas) {
  TMainArray entry;
  entry.CopyInstTyped(*fArray);
  fArray->SetModified(false);
  auto dlg = Open();
  QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg->result(), mrOk);
  EXPECT_TRUE(fAsked.empty());
  EXPECT_EQ(fArray->IsEqual(entry), 0u);
  EXPECT_FALSE(fArray->GetModified());
  EXPECT_EQ(fList->NManualModif, 0);
}

TEST_F(HWInverterFormTest, OkWithFewerStringsOffersToAdjustTheSubArrays) {
  auto dlg = Open();
  Choose(dlg->GetCombo(2, 1), 0);  // 2 strings attached, the sub-array has 3
  // No: the dialog stays open, the list tidied.
  fAnswer = false;
  QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
  ASSERT_EQ(fAsked.size(), 1u);
  EXPECT_TRUE(fAsked[0].endsWith("Do you want to do that now?")) << fAsked[0].toStdString();
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(fArray->SubArray(1)->NStringCh, 3);
  // Yes: the sub-array takes the 2 strings and the dialog closes with OK.
  fAnswer = true;
  QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
  EXPECT_EQ(fAsked.size(), 2u);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(dlg->result(), mrOk);
  EXPECT_EQ(fArray->SubArray(1)->NStringCh, 2);
}

TEST_F(HWInverterFormTest, OkOnAFatalErrorOffersToLeaveWithoutTheChanges) {
  TMainArray entry;
  entry.CopyInstTyped(*fArray);
  auto dlg = Open();
  // No inverter left: the list defines no string at all.
  QTest::mouseClick(dlg->DeleteButton(1), Qt::LeftButton);
  QTest::mouseClick(dlg->DeleteButton(1), Qt::LeftButton);
  ASSERT_EQ(fList->NInverters(), 0);
  fAnswer = false;
  QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
  ASSERT_EQ(fAsked.size(), 1u);
  EXPECT_TRUE(fAsked[0].endsWith("Do you want to leave without the modifications?")) << fAsked[0].toStdString();
  EXPECT_TRUE(dlg->isVisible());
  // Yes: closed as by Cancel, the array as it came in.
  fAnswer = true;
  QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(dlg->result(), mrCancel);
  EXPECT_EQ(fArray->IsEqual(entry), 0u);
  EXPECT_EQ(fArray->HWInverterList->HWList()->NInverters(), 2);
}

}  // namespace
}  // namespace tarvik::ui
