// The parts the framework gives every dialog, on a small dialog made of them as the user works it: the button row
// (its names, its one order, its texts in both languages, OK over a wrong entry, Cancel, Close, Help, a row without
// a default button for a window whose Enter is its own), the whole
// copy that Cancel gives back (with the bindings, a setter not run again, a model reached through a pointer set
// later or left null), the rows of caption, control and unit (texted again by F9, hidden whole; labels under names of
// their own, a box over the unit column), a control made by name and captioned, the control of an id, and the
// message service answered by the test.
#include <memory>
#include <string>
#include <vector>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/framework/captioned_widgets.h"
#include "ui/framework/form_anc.h"
#include "util/core/runtime_env.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Press;
using tarvik_testing::Type;

inline constexpr int kFwPowerId = 1;
inline constexpr int kFwNameId = 2;

// A model with a list the dialog changes outside its bindings, copied by assignment.
struct TFwModel {
  double Power = 5;
  std::string Name = "first";
  int Lines = 3;
};
// A model of the program's kind, copied by CopyInst.
struct TFwObject {
  double Value = 1;
  int Copies = 0;  // how many times CopyInst ran into it
  void CopyInst(const TFwObject& aSource) {
    Value = aSource.Value;
    ++Copies;
  }
};

// An older object, copied by a CopyInst that takes a pointer.
struct TFwOldObject {
  double Value = 1;
  void CopyInst(const TFwOldObject* aSource) {
    if (aSource != nullptr) Value = aSource->Value;
  }
};
// A kind and a derived kind with a field of its own; CopyInst copies what both kinds hold.
struct TFwBase {
  virtual ~TFwBase() = default;
  double Value = 1;
  virtual void CopyInst(const TFwBase& aSource) { Value = aSource.Value; }
};
struct TFwDerived : TFwBase {
  int Own = 0;
  void CopyInst(const TFwBase& aSource) override {
    TFwBase::CopyInst(aSource);
    if (const auto* d = dynamic_cast<const TFwDerived*>(&aSource)) Own = d->Own;
  }
};

class TFwDialog : public TFormAnc {
 public:
  TFwDialog(TFwModel& bModel, tButtonRowFlags aFlags) : TFormAnc(nullptr, QStringLiteral("FwDialog")), fModel(bModel) {
    SetHelpScreen(987654);  // a topic without its page: the message says so
    SetCaption(this, "UiOK");
    auto* layout = new QVBoxLayout(this);
    Group = new QGroupBox(this);
    SetCaption(Group, {"UiHelp", toCapital});
    auto* grid = new QGridLayout(Group);
    PowerEdit = AddEditRow(grid, 0, "UiHelp", "UiClose", QStringLiteral("powerEdit"));
    NameEdit = AddRow(grid, 1, "UiCancel", new QLineEdit(Group), TRowUnit::Later(), QStringLiteral("nameEdit"));
    layout->addWidget(Group);
    AddButtonRow(layout, aFlags);
    AddLines = ButtonRow()->AddButton(QStringLiteral("AddLinesBtn"), {"UiHelp", toCapital}, [this] { fModel.Lines += 10; });
    Right = ButtonRow()->AddRightButton(QStringLiteral("RightBtn"), "UiClose", [this] { fModel.Lines += 1; });
  }
  const TWholeCopy<TFwModel>& Copy() { return fCopy; }
  using TFormAnc::KeepWholeCopy;
  int PowerSets = 0;
  QGroupBox* Group;
  QLineEdit* PowerEdit;
  QLineEdit* NameEdit;
  QPushButton* AddLines;
  QPushButton* Right;

 protected:
  void OnExecute() override {
    TTransferController& c = TransferController();
    c.AddRecReal(kFwPowerId, {.NCar = 6, .NDec = 1, .Min = 0.0, .Max = 100.0}, [this] { return fModel.Power; },
                 [this](double v) {
                   fModel.Power = v;
                   ++PowerSets;
                 },
                 PowerEdit);
    c.AddRecString(kFwNameId, 20, fModel.Name, NameEdit);
  }

 private:
  TFwModel& fModel;
  const TWholeCopy<TFwModel>& fCopy = KeepWholeCopy(fModel);
};

class DialogFrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override { tarvik_testing::EnsureUiApp(); }
  void Open(TFwDialog& bDlg) {
    tarvik_testing::ReadBackOnlyOnLeaving(bDlg);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(bDlg));
  }
  TFwModel Model;
  tarvik_testing::TMessageHook Messages;
};

TEST_F(DialogFrameworkTest, TheButtonRowNamesOrdersAndTextsItsButtons) {
  TFwDialog dlg(Model, brOK | brCancel | brClose | brHelp);
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  const char* const names[] = {"AddLinesBtn", "RightBtn", "OKBtn", "CancelBtn", "CloseBtn", "HelpBtn"};
  int x = -1;
  for (const char* n : names) {
    auto* b = dlg.Named<QPushButton>(QLatin1String(n));
    ASSERT_NE(b, nullptr) << n;
    EXPECT_GT(b->mapTo(&dlg, QPoint(0, 0)).x(), x) << n << " is not right of the one before";
    x = b->mapTo(&dlg, QPoint(0, 0)).x();
  }
  // The right button stands after the stretch, beside the standard ones, not beside the left ones.
  QLayout* row = dlg.ButtonRow()->layout();
  int stretch = -1;
  for (int i = 0; i < row->count(); ++i)
    if (row->itemAt(i)->spacerItem() != nullptr) stretch = i;
  EXPECT_LT(row->indexOf(dlg.AddLines), stretch);
  EXPECT_GT(row->indexOf(dlg.Right), stretch);
  EXPECT_EQ(dlg.Right->text(), UiText("UiClose"));
  ASSERT_NO_FATAL_FAILURE(Press(dlg.Right));
  EXPECT_EQ(Model.Lines, 4);
  EXPECT_TRUE(dlg.ButtonRow()->OkButton()->isDefault());
  EXPECT_EQ(dlg.ButtonRow()->OkButton()->text(), UiText("UiOK"));
  EXPECT_EQ(dlg.ButtonRow()->CancelButton()->text(), UiText("UiCancel"));
  EXPECT_EQ(dlg.ButtonRow()->Button(brHelp)->text(), QStringLiteral("Help"));
  EXPECT_EQ(dlg.AddLines->text(), QStringLiteral("Help"));
  // Help: the dialog's topic, whose page is missing here, said through the message service (in its details).
  ASSERT_NO_FATAL_FAILURE(Press(dlg.ButtonRow()->Button(brHelp)));
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_TRUE(Messages.Messages().back().Details.contains(QStringLiteral("987654"))) << Messages.Texts();
  // Close: a modal dialog's result mrClose (here a free one: it closes).
  ASSERT_NO_FATAL_FAILURE(Press(dlg.ButtonRow()->Button(brClose)));
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(DialogFrameworkTest, FrenchTextsComeBackInEnglishWithF9) {
  const tLanguage atStart = RuntimeEnv().Language;
  RuntimeEnv().Language = lgFrench;
  {
    TFwDialog dlg(Model, brOKCancel | brHelp);
    ASSERT_NO_FATAL_FAILURE(Open(dlg));
    // "UiHelp" is "help" and "aide": the caption, the group's title, the button's text and the row's caption.
    QLabel* caption = dlg.RowCaption(dlg.PowerEdit);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->objectName(), QStringLiteral("powerLabel"));
    EXPECT_EQ(caption->buddy(), dlg.PowerEdit);
    EXPECT_EQ(dlg.RowUnit(dlg.PowerEdit)->objectName(), QStringLiteral("powerULabel"));
    EXPECT_EQ(caption->text(), QStringLiteral("aide"));
    EXPECT_EQ(dlg.Group->title(), QStringLiteral("Aide"));
    EXPECT_EQ(dlg.ButtonRow()->Button(brHelp)->text(), QStringLiteral("Aide"));
    QTest::keyClick(&dlg, Qt::Key_F9);
    EXPECT_EQ(caption->text(), QStringLiteral("help"));
    EXPECT_EQ(dlg.Group->title(), QStringLiteral("Help"));
    EXPECT_EQ(dlg.ButtonRow()->Button(brHelp)->text(), QStringLiteral("Help"));
    EXPECT_EQ(dlg.AddLines->text(), QStringLiteral("Help"));
    QTest::keyClick(&dlg, Qt::Key_F9);
    EXPECT_EQ(caption->text(), QStringLiteral("aide"));
    // A unit left to the dialog is never written by the framework.
    dlg.RowUnit(dlg.NameEdit)->setText(QStringLiteral("kWh"));
    QTest::keyClick(&dlg, Qt::Key_F9);
    QTest::keyClick(&dlg, Qt::Key_F9);
    EXPECT_EQ(dlg.RowUnit(dlg.NameEdit)->text(), QStringLiteral("kWh"));
    // A row's caption given another key by the dialog (what it measures changed) keeps that key through F9.
    dlg.SetCaption(caption, "UiClose");
    EXPECT_EQ(caption->text(), QStringLiteral("Fermer"));
    QTest::keyClick(&dlg, Qt::Key_F9);
    EXPECT_EQ(caption->text(), QStringLiteral("Close"));
    QTest::keyClick(&dlg, Qt::Key_F9);
    EXPECT_EQ(caption->text(), QStringLiteral("Fermer"));
    dlg.reject();
  }
  RuntimeEnv().Language = atStart;
}

TEST_F(DialogFrameworkTest, OKChecksTheEntriesAndCancelGivesTheModelBackWhole) {
  {
    TFwDialog dlg(Model, brOKCancel);
    ASSERT_NO_FATAL_FAILURE(Open(dlg));
    ASSERT_NO_FATAL_FAILURE(Type(dlg.PowerEdit, QStringLiteral("500")));  // above 100: refused
    ASSERT_NO_FATAL_FAILURE(Press(dlg.ButtonRow()->OkButton()));
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_NO_FATAL_FAILURE(Type(dlg.PowerEdit, QStringLiteral("7")));
    ASSERT_NO_FATAL_FAILURE(Press(dlg.ButtonRow()->OkButton()));
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(Model.Power, 7);
    ASSERT_NE(dlg.Copy().AtOpen(), nullptr);
    EXPECT_EQ(dlg.Copy().AtOpen()->Power, 5);
  }
  // Typed entries and a change outside the bindings, then Cancel, Escape or Close with brCloseCancels.
  for (int how = 0; how < 3; ++how) {
    const TFwModel atOpen = Model;
    TFwDialog dlg(Model, brOKCancel | brClose | brCloseCancels);
    ASSERT_NO_FATAL_FAILURE(Open(dlg));
    ASSERT_NO_FATAL_FAILURE(Type(dlg.PowerEdit, QStringLiteral("42")));
    ASSERT_NO_FATAL_FAILURE(Type(dlg.NameEdit, QStringLiteral("second")));
    ASSERT_NO_FATAL_FAILURE(Press(dlg.AddLines));
    ASSERT_EQ(Model.Power, 42);
    ASSERT_EQ(Model.Lines, atOpen.Lines + 10);
    const int setsBefore = dlg.PowerSets;
    if (how == 0) Press(dlg.ButtonRow()->CancelButton());
    if (how == 1) QTest::keyClick(dlg.PowerEdit, Qt::Key_Escape);
    if (how == 2) Press(dlg.ButtonRow()->Button(brClose));
    EXPECT_EQ(dlg.result(), mrCancel) << how;
    EXPECT_EQ(Model.Power, atOpen.Power) << how;
    EXPECT_EQ(Model.Name, atOpen.Name) << how;
    EXPECT_EQ(Model.Lines, atOpen.Lines) << how;
    // The copy came back first: the bindings found their values and ran no setter again.
    EXPECT_EQ(dlg.PowerSets, setsBefore) << how;
  }
}

TEST_F(DialogFrameworkTest, AWholeCopyFollowsItsPointerAndANullOneKeepsNothing) {
  // CopyInst is the copy of the program's objects; the pointer is read when the dialog opens.
  TFwObject object;
  TFwObject* pointer = nullptr;
  TFwDialog dlg(Model, brOKCancel);
  const TWholeCopy<TFwObject>& copy = dlg.KeepWholeCopy(pointer);
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  EXPECT_EQ(copy.AtOpen(), nullptr);
  dlg.reject();  // nothing to give back
  pointer = &object;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  ASSERT_NE(copy.AtOpen(), nullptr);
  EXPECT_EQ(copy.AtOpen()->Copies, 1);
  object.Value = 9;
  dlg.reject();
  EXPECT_EQ(object.Value, 1);
  EXPECT_EQ(object.Copies, 1);
}

TEST_F(DialogFrameworkTest, AWholeCopyOfAnOlderObjectOrOfADerivedKindComesBackWhole) {
  TFwOldObject old;
  TFwDerived derived;
  derived.Own = 4;
  TFwBase& asBase = derived;
  TFwDialog dlg(Model, brOKCancel);
  dlg.KeepWholeCopy(old);
  // Made of the derived kind, the copy keeps the derived field that a copy of the base kind would lose.
  const TWholeCopy<TFwBase>& copy = dlg.KeepWholeCopy(asBase, [] { return std::make_unique<TFwDerived>(); });
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  ASSERT_NE(dynamic_cast<const TFwDerived*>(copy.AtOpen()), nullptr);
  old.Value = 7;
  derived.Value = 8;
  derived.Own = 9;
  dlg.reject();
  EXPECT_EQ(old.Value, 1);
  EXPECT_EQ(derived.Value, 1);
  EXPECT_EQ(derived.Own, 4);
}

TEST_F(DialogFrameworkTest, AnOKThatSavesAndACloseOfTheDialogsOwn) {
  TFwDialog dlg(Model, brOK | brCancel | brClose);
  int closed = 0;
  dlg.ButtonRow()->SetOKKey("UiCancel");
  dlg.ButtonRow()->SetOnClose([&closed] { ++closed; });
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  EXPECT_EQ(dlg.ButtonRow()->OkButton()->text(), UiText("UiCancel"));
  // Texted again (F9 there and back), the OK keeps its own key.
  QTest::keyClick(&dlg, Qt::Key_F9);
  QTest::keyClick(&dlg, Qt::Key_F9);
  EXPECT_EQ(dlg.ButtonRow()->OkButton()->text(), UiText("UiCancel"));
  ASSERT_NO_FATAL_FAILURE(Press(dlg.ButtonRow()->Button(brClose)));
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(dlg.isVisible());  // the dialog's own closing decides
  // A Cancel of the dialog's own: the model is not given back by the row, the dialog ends as it says.
  int cancelled = 0;
  dlg.ButtonRow()->SetOnCancel([&cancelled] { ++cancelled; });
  ASSERT_NO_FATAL_FAILURE(Type(dlg.PowerEdit, QStringLiteral("7")));
  ASSERT_NO_FATAL_FAILURE(Press(dlg.ButtonRow()->CancelButton()));
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(dlg.isVisible());
}

// A window whose Enter is its own (the 3D editor): no button of the row is the default one, so Enter in an entry
// presses neither OK nor Cancel; on a button that has the focus it presses that one. Cancel texted by its own key,
// kept through F9; OK running the dialog's own ending.
TEST_F(DialogFrameworkTest, ARowWithoutDefaultButtonItsCancelKeyAndItsOwnOK) {
  TFwDialog dlg(Model, brOKCancel | brHelp | brNoDefaultButton);
  int oks = 0;
  dlg.ButtonRow()->SetOnOK([&oks] { ++oks; });
  dlg.ButtonRow()->SetCancelKey("UiClose");
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  QTest::keyClick(&dlg, Qt::Key_F9);
  QTest::keyClick(&dlg, Qt::Key_F9);
  EXPECT_EQ(dlg.ButtonRow()->CancelButton()->text(), UiText("UiClose"));
  EXPECT_EQ(dlg.ButtonRow()->OkButton()->text(), UiText("UiOK"));
  for (const char* n : {"OKBtn", "CancelBtn", "HelpBtn"}) EXPECT_FALSE(dlg.Named<QPushButton>(QLatin1String(n))->isDefault()) << n;
  ASSERT_NO_FATAL_FAILURE(Type(dlg.PowerEdit, QStringLiteral("7")));
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    dlg.PowerEdit->setFocus();
    QTest::keyClick(dlg.PowerEdit, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_EQ(oks, 0) << "Enter in an entry pressed OK";
    EXPECT_TRUE(dlg.isVisible()) << "Enter in an entry closed the dialog";
  }
  QPushButton* ok = dlg.ButtonRow()->OkButton();
  ok->setFocus();
  QTest::keyClick(ok, Qt::Key_Return);
  EXPECT_EQ(oks, 1);
  EXPECT_TRUE(dlg.isVisible());  // the dialog's own OK decides
  QPushButton* cancel = dlg.ButtonRow()->CancelButton();
  cancel->setFocus();
  QTest::keyClick(cancel, Qt::Key_Return);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(Model.Power, 5);
  EXPECT_EQ(oks, 1);
}

TEST_F(DialogFrameworkTest, TheControlOfAnIdAndARowShownOrHiddenWhole) {
  TFwDialog dlg(Model, brOKCancel);
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  EXPECT_EQ(dlg.Control<QLineEdit>(kFwPowerId), dlg.PowerEdit);
  EXPECT_EQ(dlg.Control<QWidget>(kFwNameId), dlg.NameEdit);
  EXPECT_EQ(dlg.Control<QComboBox>(kFwPowerId), nullptr);  // another class
  EXPECT_EQ(dlg.Control<QLineEdit>(99), nullptr);          // no such binding
  dlg.SetRowVisible(dlg.PowerEdit, false);
  EXPECT_FALSE(dlg.RowCaption(dlg.PowerEdit)->isVisible());
  EXPECT_FALSE(dlg.PowerEdit->isVisible());
  EXPECT_FALSE(dlg.RowUnit(dlg.PowerEdit)->isVisible());
  dlg.SetRowVisible(dlg.PowerEdit, true);
  EXPECT_TRUE(dlg.RowUnit(dlg.PowerEdit)->isVisible());
  dlg.reject();
}

// The pieces beside the rows (form_rows.h): a row whose labels keep names of their own, a row's box stretched over
// the unit column, and a check box made by name and captioned.
class TFwNamedDialog : public TFormAnc {
 public:
  TFwNamedDialog() : TFormAnc(nullptr, QStringLiteral("FwNamedDialog")) {
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(this);
    Grid = new QGridLayout(box);
    Value = NameRowLabels(*this, AddRow(Grid, 0, "UiHelp", new QLabel(box), "UiClose", QStringLiteral("powerVLabel")),
                          QStringLiteral("watts"));
    Kind = SpanRowControl(Grid, AddRow(Grid, 1, "UiCancel", new QComboBox(box), {}, QStringLiteral("kindCBox")), 2);
    Check = NewCaptioned<QCheckBox>(*this, box, QStringLiteral("helpCheckB"), {"UiHelp", toCapital});
    Grid->addWidget(Check, 2, 0);
    // A row whose short label name a value label beside it has already.
    Length = AddRow(Grid, 3, "UiHelp", new QLineEdit(box), "UiClose", QStringLiteral("lengthVEdit"));
    LengthValue = new QLabel(box);
    LengthValue->setObjectName(QStringLiteral("lengthVLabel"));
    Grid->addWidget(LengthValue, 3, 3);
    layout->addWidget(box);
  }
  QGridLayout* Grid;
  QLabel* Value;
  QComboBox* Kind;
  QCheckBox* Check;
  QLineEdit* Length;
  QLabel* LengthValue;
};

TEST_F(DialogFrameworkTest, RowsWithLabelsOfTheirOwnNamesSpannedAndNamedControlsCaptioned) {
  const tLanguage atStart = RuntimeEnv().Language;
  RuntimeEnv().Language = lgFrench;
  {
    TFwNamedDialog dlg;
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    // The labels answer to the role's names, no more to the control's, and are still the row's.
    auto* caption = dlg.findChild<QLabel*>(QStringLiteral("wattsLabel"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption, dlg.RowCaption(dlg.Value));
    EXPECT_EQ(caption->buddy(), dlg.Value);
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("wattsULabel")), dlg.RowUnit(dlg.Value));
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("powerLabel")), nullptr);
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("powerULabel")), nullptr);
    EXPECT_EQ(dlg.Value->objectName(), QStringLiteral("powerVLabel"));
    // The row's caption yields the short name to the value label that has it; its unit keeps the short one.
    EXPECT_EQ(dlg.RowCaption(dlg.Length)->objectName(), QStringLiteral("lengthVEditLabel"));
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("lengthVLabel")), dlg.LengthValue);
    EXPECT_EQ(dlg.RowUnit(dlg.Length)->objectName(), QStringLiteral("lengthVULabel"));
    EXPECT_EQ(dlg.findChild<QCheckBox*>(QStringLiteral("helpCheckB")), dlg.Check);
    EXPECT_EQ(caption->text(), QStringLiteral("aide"));
    EXPECT_EQ(dlg.Check->text(), QStringLiteral("Aide"));
    QTest::keyClick(&dlg, Qt::Key_F9);
    EXPECT_EQ(caption->text(), QStringLiteral("help"));
    EXPECT_EQ(dlg.Check->text(), QStringLiteral("Help"));
    EXPECT_EQ(dlg.RowUnit(dlg.Value)->text(), UiText("UiClose"));
    // And back: F9 switches the texts for a while, the test leaves them as it found them.
    QTest::keyClick(&dlg, Qt::Key_F9);
    EXPECT_EQ(caption->text(), QStringLiteral("aide"));
    EXPECT_EQ(dlg.Check->text(), QStringLiteral("Aide"));
    // Renamed, the row still hides whole.
    dlg.SetRowVisible(dlg.Value, false);
    EXPECT_FALSE(caption->isVisible());
    EXPECT_FALSE(dlg.RowUnit(dlg.Value)->isVisible());
    dlg.SetRowVisible(dlg.Value, true);
    // The box takes the control and unit columns of its row, its caption left where it was.
    int row = 0, col = 0, rows = 0, cols = 0;
    dlg.Grid->getItemPosition(dlg.Grid->indexOf(dlg.Kind), &row, &col, &rows, &cols);
    EXPECT_EQ(std::vector<int>({row, col, rows, cols}), std::vector<int>({1, 1, 1, 2}));
    dlg.Grid->getItemPosition(dlg.Grid->indexOf(dlg.RowCaption(dlg.Kind)), &row, &col, &rows, &cols);
    EXPECT_EQ(std::vector<int>({row, col, rows, cols}), std::vector<int>({1, 0, 1, 1}));
    dlg.reject();
  }
  RuntimeEnv().Language = atStart;
}

TEST_F(DialogFrameworkTest, TheMessagesReachTheHookWithTheDialogsTitle) {
  TFwDialog dlg(Model, brOKCancel);
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  Messages.AnswerNext(false);
  EXPECT_FALSE(dlg.Ask(QStringLiteral("Replace the file?")));
  EXPECT_TRUE(dlg.Confirm(QStringLiteral("Go on?")));  // the queue is empty: the default answer
  dlg.Tell(QStringLiteral("Done"), mtWarning);
  ASSERT_EQ(Messages.Count(), 3);
  const auto& m = Messages.Messages();
  EXPECT_EQ(m[0].Kind, tUiMessageKind::Ask);
  EXPECT_EQ(m[1].Kind, tUiMessageKind::Confirm);
  EXPECT_EQ(m[2].Kind, tUiMessageKind::Tell);
  EXPECT_EQ(m[2].Type, mtWarning);
  EXPECT_EQ(m[2].Caption, dlg.windowTitle());
  dlg.reject();
}

}  // namespace
}  // namespace tarvik::ui
