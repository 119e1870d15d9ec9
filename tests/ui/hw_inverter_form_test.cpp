// The Huawei-type inverter list dialog as a user works it on the demo variant made a Huawei design (a copy of the
// demo tree): its first sub-array of 3 strings of 10 SUN2000 optimizers on 400 W modules (4 kWp a string), its
// inverter taken as the two-input 10 kW SUN2000-10KTL-M1 of the shipped rules. Inverter 1 holds string 1 on input 1
// and string 2 on input 2, inverter 2 string 3 on input 1.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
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
#include "ui/framework/qt_ui_bridge.h"
#include "ui/session/project_session.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// The rows' popup menu entry the user chooses ("InsertInverterMenu", "AddInverterMenu", "DeleteInverterMenu").
void ChooseFromMenu(const THWInverterDefForm& aDlg, const char* aAction) {
  tarvik_testing::ChooseFromMenu(aDlg.InverterMenu(), aAction);
}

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
  // The inverters' identifiers in list order.
  std::vector<int32_t> InverterIDs() {
    std::vector<int32_t> ids;
    for (int32_t k = 1; k <= fList->NInverters(); ++k) ids.push_back(Inv(k).InverterID);
    return ids;
  }
  // The text colour a label shows (from its style sheet once polished).
  static QColor TextColour(QLabel* aLabel) {
    aLabel->ensurePolished();
    return aLabel->palette().color(aLabel->foregroundRole());
  }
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
  for (int k = 0; k < 11; ++k) ChooseFromMenu(*dlg, "AddInverterMenu");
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
  ChooseFromMenu(*dlg, "AddInverterMenu");
  ASSERT_EQ(fList->NInverters(), 3);
  EXPECT_EQ(Inv(3).InverterID, 3);
  // A press on row 3, then the menu's insert: the copy comes at position 4, without strings.
  QTest::mousePress(dlg->InverterModelLabel(3), Qt::LeftButton);
  EXPECT_EQ(dlg->LineSelected(), 3);
  ChooseFromMenu(*dlg, "InsertInverterMenu");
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
  ChooseFromMenu(*dlg, "InsertInverterMenu");
  ChooseFromMenu(*dlg, "DeleteInverterMenu");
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
    ChooseFromMenu(*dlg, "AddInverterMenu");
    QTest::mouseClick(dlg->InsertButton(1), Qt::LeftButton);
    QTest::mouseClick(dlg->DeleteButton(3), Qt::LeftButton);
    Type(dlg->RatioEdit(), QStringLiteral("1.7"));
    QTest::mouseClick(dlg->AdjustButton(), Qt::LeftButton);
    ASSERT_NE(fArray->IsEqual(entry), 0u);
    if (way == 0) QTest::keyClick(dlg.get(), Qt::Key_Escape);
    else if (way == 1) QTest::mouseClick(dlg->CancelButton(), Qt::LeftButton);
    else dlg->close();
    EXPECT_EQ(dlg->result(), mrCancel) << way;
    EXPECT_EQ(fArray->IsEqual(entry), 0u) << way;
    fList = fArray->HWInverterList->HWList();
    EXPECT_EQ(&dlg->List(), fList) << way << ": the dialog holds the list given back";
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

TEST_F(HWInverterFormTest, InsertButtonsPutACopyAfterTheirRowWithoutItsStrings) {
  // Inverter 1 also holds a second string (4) on its input 1: 12 kWp on its two inputs.
  auto s = std::make_unique<THWString>(fList);
  s->StringID = 4;
  s->SubArrayID = fSubArrayID;
  s->NoStringInSub = 4;
  s->InverterID = 1;
  fList->HWStringsList.push_back(std::move(s));
  Inv(1).HWStrings2ID[1] = 4;
  fArray->SubArray(1)->NStringCh = 4;
  auto dlg = Open();
  ASSERT_EQ(dlg->GetNStrEdit(1, 1)->text(), "2");
  // Every row has its insert button, shown on the rows that hold an inverter.
  for (int j = 1; j <= kHWInvRows; ++j) {
    auto* button = dlg->findChild<QToolButton*>(QStringLiteral("AddInv%1Btn").arg(j));
    ASSERT_NE(button, nullptr) << j;
    EXPECT_EQ(button->isVisible(), j <= 2) << j;
  }
  // Each button by its name, the list's identifiers after it (a copy takes the next identifier, 3, 4, 5).
  struct TStep {
    const char* button;
    std::vector<int32_t> ids;
  } const steps[] = {
      {"AddInv1Btn", {1, 3, 2}},
      {"AddInv3Btn", {1, 3, 2, 4}},
      {"AddInv2Btn", {1, 3, 5, 2, 4}},
  };
  for (const TStep& st : steps) {
    auto* button = dlg->findChild<QToolButton*>(QString::fromLatin1(st.button));
    ASSERT_NE(button, nullptr) << st.button;
    ASSERT_TRUE(button->isVisible()) << st.button;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(InverterIDs(), st.ids) << st.button;
    for (int32_t k = 1; k <= fList->NInverters(); ++k) {
      EXPECT_EQ(Inv(k).NoInverter, k) << st.button;
      EXPECT_EQ(dlg->InverterNbLabel(k)->text(), QStringLiteral("Inverter #%1").arg(k)) << st.button;
    }
  }
  ASSERT_EQ(fAsked.size(), 3u);
  EXPECT_EQ(fAsked[0], "Insert an inverter before inverter #1?");
  EXPECT_EQ(fAsked[1], "Insert an inverter before inverter #3?");
  // The copy of inverter 1 (now second) has its model and no string at all, and shows empty inputs at 0 kW.
  THWInverter& copy = Inv(2);
  EXPECT_EQ(copy.InverterModel, "SUN2000-10KTL-M1");
  for (size_t c = 1; c <= 4; ++c) {
    EXPECT_LE(copy.HWStringsID[c], 0) << c;
    EXPECT_LE(copy.HWStrings2ID[c], 0) << c;
  }
  EXPECT_EQ(dlg->GetCombo(2, 1)->currentData().toInt(), 0);
  EXPECT_EQ(dlg->GetNStrEdit(2, 1)->text(), "1");
  EXPECT_EQ(dlg->PNomDCLabel(2)->text(), "0.0 kW");
  EXPECT_EQ(dlg->PNomDCLabel(1)->text(), "12.0 kW");
  EXPECT_EQ(dlg->SubArrayStrAttr(1)->text(), "4");
  // A sub-array chosen on the copy's first input takes a new string (5): the original keeps its second one.
  Choose(dlg->GetCombo(2, 1), fSubArrayID);
  EXPECT_EQ(copy.HWStringsID[1], 5);
  EXPECT_EQ(Owner(5), 3);
  EXPECT_EQ(Owner(4), 1);
  EXPECT_EQ(Inv(1).HWStrings2ID[1], 4);
  EXPECT_EQ(dlg->PNomDCLabel(1)->text(), "12.0 kW");
  EXPECT_EQ(dlg->SubArrayStrAttr(1)->text(), "5");
}

TEST_F(HWInverterFormTest, WarningPanelShowsTheRuleBrokenInItsSeverityColour) {
  auto dlg = Open();
  QWidget* panel = dlg->findChild<QWidget*>(QStringLiteral("InvWarningPanel"));
  auto* message = dlg->findChild<QLabel*>(QStringLiteral("InvWarningLabel"));
  auto* advice = dlg->findChild<QLabel*>(QStringLiteral("InvAdviceLabel"));
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(message, nullptr);
  ASSERT_NE(advice, nullptr);
  EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(222, 232, 248));
  const QColor orange(255, 128, 0), red(255, 0, 0);
  // Inverter 2: 4 kWp on 10 kW through one input, below the rules' 0.5 for one input. Then the limit lowered to
  // 0.5 puts inverter 1 (8 kWp through two inputs) above it. Back to 1.4, and a second string on inverter 2's
  // input: 4 strings attached to a sub-array of 3. Adjusting the sub-arrays leaves nothing broken.
  struct TStep {
    const char* name;
    std::function<void()> act;
    bool shown;
    const char* message;  // the start of the message
    QColor colour;
    const char* advice;
  } const steps[] = {
      {"at opening", [] {}, true, "Huawei inverter 2: minimum Pnom ratio (1, 0.400, 0.50)", orange, ""},
      {"limit 0.5", [&] { Type(dlg->RatioEdit(), QStringLiteral("0.5")); }, true,
       "Huawei inverter 1: maximum Pnom ratio (2, 0.800, 0.50)", red,
       "Try to use shorter strings for using more MPPT inputs"},
      {"limit 1.4", [&] { Type(dlg->RatioEdit(), QStringLiteral("1.4")); }, true,
       "Huawei inverter 2: minimum Pnom ratio (1, 0.400, 0.50)", orange, ""},
      {"two strings on inverter 2", [&] { Type(dlg->GetNStrEdit(2, 1), QStringLiteral("2")); }, true, "", red, ""},
      {"sub-arrays adjusted", [&] { QTest::mouseClick(dlg->AdjustButton(), Qt::LeftButton); }, false, "", QColor(), ""},
  };
  for (const TStep& st : steps) {
    st.act();
    EXPECT_EQ(panel->isVisible(), st.shown) << st.name;
    if (!st.shown) continue;
    EXPECT_TRUE(message->text().startsWith(QString::fromUtf8(st.message)))
        << st.name << ": " << message->text().toStdString();
    EXPECT_FALSE(message->text().isEmpty()) << st.name;
    EXPECT_EQ(TextColour(message), st.colour) << st.name;
    EXPECT_EQ(advice->text(), QString::fromUtf8(st.advice)) << st.name;
    EXPECT_EQ(advice->isVisible(), *st.advice != 0) << st.name;
  }
  EXPECT_EQ(fArray->SubArray(1)->NStringCh, 4);
}

// The questions asked without a handler of the dialog's own: the thread-safe box under its caption, with the
// question icon, answered here by Yes.
class HWInverterQuestionBoxes : public TQtUiBridge {
 public:
  int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t aStyle) override {
    Boxes.push_back({aText, aCaption, aStyle});
    return kIdYes;
  }
  // A dialog box instead carries no caption of its own: recorded as such, and answered Yes too.
  int MessageDlg(const std::string& aText, TMsgDlgType, TMsgDlgButtons, int, const std::vector<std::string>&) override {
    Boxes.push_back({aText, "(dialog)", 0});
    return tarvik::mrYes;
  }
  struct TBox {
    std::string Text, Caption;
    uint16_t Style;
  };
  std::vector<TBox> Boxes;
};

TEST_F(HWInverterFormTest, QuestionsGoThroughTheBoxUnderTheirCaption) {
  HWInverterQuestionBoxes boxes;
  TUiBridge* previous = &UiBridge();
  SetUiBridge(&boxes);
  const struct TRestore {
    TUiBridge* Bridge;
    ~TRestore() { SetUiBridge(Bridge); }
  } restore{previous};
  auto dlg = Open();
  dlg->Ask = nullptr;
  ChooseFromMenu(*dlg, "AddInverterMenu");
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Caption, "Warning");
  EXPECT_EQ(boxes.Boxes[0].Text, "Add an inverter at the end of the list?");
  EXPECT_EQ(boxes.Boxes[0].Style, 36);
  EXPECT_EQ(fList->NInverters(), 3);
  // OK with 2 strings attached to a sub-array of 3: Yes adjusts the sub-array and closes.
  Choose(dlg->GetCombo(2, 1), 0);
  QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
  ASSERT_EQ(boxes.Boxes.size(), 2u);
  EXPECT_EQ(boxes.Boxes[1].Caption, "Error");
  EXPECT_EQ(boxes.Boxes[1].Style, 36);
  EXPECT_TRUE(QString::fromStdString(boxes.Boxes[1].Text).endsWith("\n\nDo you want to do that now?"))
      << boxes.Boxes[1].Text;
  EXPECT_EQ(dlg->result(), mrOk);
  EXPECT_EQ(fArray->SubArray(1)->NStringCh, 2);
}

}  // namespace
}  // namespace tarvik::ui
