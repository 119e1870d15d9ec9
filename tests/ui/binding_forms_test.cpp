// Bindings found by the address of their variable and its bit, the labeled edit and the radio buttons, and
// bindings whose store or read-back the dialog forbids, driven as a user does.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/framework/control_helpers.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/labeled_edit.h"
#include "ui/framework/typed_bindings.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "ui_test_app.h"
#include "../shading/shading_log_capture.h"

namespace tarvik::ui {
namespace {

// Drives real Qt dialogs with simulated clicks and typing, and checks that values move correctly
// between widgets and the plain model fields bound to them. A dialog class registers its bindings
// by numeric id in OnExecute; the tests then work through its TTransferController, where
// StoreVariables carries the model to the controls and RestoreVariables carries it back. The
// dialogs hold their model by reference, so the model has to outlive them. After a test writes a
// model field itself it must store before the control can show it, and an edit is read back once
// the focus leaves it. A few tests do without a dialog class and build the bindings directly.
struct TFormsModel {
  // Bits 0 and 2 are on, so the value is 5. The test that clicks bits counts from here: 5 without
  // bit 0 is 4, and 4 with bit 3 is 12.
  uint8_t Flags = 0b00000101;
  double Height = 2.5;
  double Tilt = 0.5;  // radians
  double Shown = 7.0;  // reached through a getter only
  std::string Caption = "east";
  uint8_t Kind = 2;
  bool Tracking = false;
};

class TFormsDialog : public TFormAnc {
 public:
  // Only widgets are made here. The bindings are added in OnExecute, which uses the pointers
  // below, so each of them must be set by the end of this constructor.
  explicit TFormsDialog(TFormsModel& aModel) : TFormAnc(nullptr, QStringLiteral("FormsDialog")), fModel(aModel) {
    auto* layout = new QVBoxLayout(this);
    for (int b = 0; b < 8; ++b) {
      Bits[b] = new QCheckBox(QStringLiteral("bit %1").arg(b), this);
      layout->addWidget(Bits[b]);
    }
    Height = new TLabeledEdit(QStringLiteral("Height"), this);
    Tilt = new TLabeledEdit(QStringLiteral("Tilt"), this);
    Caption = new TLabeledEdit(QStringLiteral("Caption"), this);
    Spare = new QLineEdit(this);
    ShownEdit = new QLineEdit(this);
    // A labeled edit's caption is a widget of its own, which the layout has to be given
    // separately; placed just before its edit, it stands above it.
    for (QWidget* w : std::initializer_list<QWidget*>{Height->EditLabel(), Height, Tilt->EditLabel(), Tilt,
                                                      Caption->EditLabel(), Caption, Spare, ShownEdit})
      layout->addWidget(w);
    for (int k = 0; k < 3; ++k) {
      Kinds[k] = new QRadioButton(QStringLiteral("kind %1").arg(k + 1), this);
      layout->addWidget(Kinds[k]);
    }
    Fixed = new QRadioButton(QStringLiteral("fixed"), this);
    Tracker = new QRadioButton(QStringLiteral("tracker"), this);
    layout->addWidget(Fixed);
    layout->addWidget(Tracker);
    Ok = new QPushButton(QStringLiteral("OK"), this);
    layout->addWidget(Ok);
    // OK goes through accept(), which does not close the dialog while an edit holds a refused
    // entry.
    connect(Ok, &QPushButton::clicked, this, [this] { accept(); });
    // The kinds and the tracking choice are two sets of their own.
    auto* kinds = new QButtonGroup(this);
    // Radio buttons under one parent exclude each other unless they are grouped. Without the two
    // groups, a click on the tracker would turn off the chosen kind.
    for (QRadioButton* b : Kinds) kinds->addButton(b);
    auto* tracking = new QButtonGroup(this);
    tracking->addButton(Fixed);
    tracking->addButton(Tracker);
  }
  // The widgets are children of the dialog, so Qt deletes them with it. These pointers only let
  // the tests reach them and must not be used once the dialog is gone.
  QCheckBox* Bits[8];
  TLabeledEdit* Height;
  TLabeledEdit* Tilt;
  TLabeledEdit* Caption;
  // Bound to nothing at first. Tests move the focus here to leave another edit, and offer it as a
  // replacement control.
  QLineEdit* Spare;
  QLineEdit* ShownEdit;
  QRadioButton* Kinds[3];
  QRadioButton* Fixed;
  QRadioButton* Tracker;
  QPushButton* Ok;

 protected:
  // The ids given here are the ones the tests look up, so a changed id has to be changed there
  // too.
  void OnExecute() override {
    TTransferController& c = TransferController();
    // Eight bindings share the address of Flags and differ only by their bit. Bit b gets id 100 +
    // b, so bit 3 is found as 103.
    for (int b = 0; b < 8; ++b) AddRecBitCheckBox(c, 100 + b, fModel.Flags, b, Bits[b]);
    // Two decimals and limits of 1 to 10: 2.5 shows as "2.50", and a typed 12 is refused with a
    // hint that gives the limits as "1.00 and 10.00".
    c.AddRecReal(201, 0, 2, 1.0, 10.0, 1.0, fModel.Height, Height);
    // The model keeps radians while the edit shows degrees: 0.5 * 180 / pi = 28.648, shown as
    // "28.65". Bound through two functions, the binding knows no address of Tilt.
    c.AddRecAngle(
        202, 0, 2, 0.0, 90.0, [this] { return fModel.Tilt; }, [this](double v) { fModel.Tilt = v; }, Tilt);
    c.AddRecString(203, 20, fModel.Caption, Caption);
    c.AddRecReal(
        204, 0, 1, 0.0, 0.0, 1.0, [this] { return fModel.Shown; }, [this](double v) { fModel.Shown = v; }, ShownEdit);
    // Button k stands for the value k + 1, so the starting Kind of 2 turns on Kinds[1], whose id
    // is 302.
    for (int k = 0; k < 3; ++k)
      AddRecRadioButtonVar<uint8_t>(c, 301 + k, static_cast<uint8_t>(k + 1), fModel.Kind, Kinds[k]);
    // One bool is bound twice: Fixed is on for false and Tracker for true.
    c.AddRecBoolean(311, false, fModel.Tracking, Fixed);
    c.AddRecBoolean(312, true, fModel.Tracking, Tracker);
  }

 private:
  TFormsModel& fModel;
};

class BindingFormsTest : public ::testing::Test {
 protected:
  // Qt needs its application object before the first widget is built, hence this order. The macro
  // around the helper matters because a fatal failure inside a called function ends only that
  // function, and the test would go on with a dialog that is not ready.
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Dlg = std::make_unique<TFormsDialog>(Model);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  // A test may have closed the dialog through OK already; one still open is cancelled here before
  // it is destroyed.
  void TearDown() override {
    if (Dlg->isVisible()) Dlg->reject();
  }
  // The point near the left edge hits the indicator. A check box or radio button stretched by its
  // layout does not react over its whole width, so a click in its middle could miss.
  static void Click(QAbstractButton* aButton) {
    QTest::mouseClick(aButton, Qt::LeftButton, {}, QPoint(6, aButton->height() / 2));
  }
  // Must not be given Spare itself: the focus would then stay where it is, and nothing would be
  // read back.
  void Retype(QLineEdit* aEdit, const QString& aText) {
    tarvik_testing::RetypeEdit(aEdit, aText);
    Dlg->Spare->setFocus();  // leaving the edit reads it back
  }
  TTransferController& C() { return Dlg->TransferController(); }

  // Declared before Dlg and therefore destroyed after it, which the dialog's reference needs.
  TFormsModel Model;
  std::unique_ptr<TFormsDialog> Dlg;
};

// Covers the lookup by address and bit, then the calls that take a variable's address instead of
// an id. Those without a bit act on the binding found for bit 0.
TEST_F(BindingFormsTest, ABindingIsFoundByItsVariableAndBit) {
  struct TCase {
    // An untyped address lets one table hold fields of different types.
    const void* Var;
    uint8_t Bit;
    int ID;  // 0: none
  };
  const uint8_t unrelated = 0;
  // Bit 3 of Flags gives 100 + 3 = 103. Bit 8 gives nothing, since only bits 0 to 7 were
  // registered, and one binding with a bit does not answer for another.
  const TCase cases[] = {
      {&Model.Flags, 3, 103}, {&Model.Flags, 0, 100}, {&Model.Flags, 7, 107}, {&Model.Flags, 8, 0},
      {&Model.Height, 0, 201}, {&Model.Height, 5, 201},  // a plain binding answers for any bit
      {&Model.Caption, 0, 203}, {&Model.Kind, 0, 301},   // the first of the buttons of one variable
      {&Model.Tilt, 0, 0}, {&Model.Shown, 0, 0},         // bound through accessors: no address
      {&unrelated, 0, 0}, {nullptr, 0, 0},
  };
  for (const TCase& k : cases) {
    const TTransferControl* b = C().GetTransferControl(k.Var, k.Bit);
    // No binding has the id 0, so it can stand for "not found" and the null pointer is never
    // followed.
    EXPECT_EQ(b == nullptr ? 0 : b->ID(), k.ID) << k.ID << " bit " << int(k.Bit);
  }
  // The families by variable act on that binding.
  Click(Dlg->Bits[0]);  // bit 0 off
  // 5 with bit 0 cleared; bit 2 is left as it was.
  EXPECT_EQ(Model.Flags, 4);
  EXPECT_TRUE(C().HasVariableChanged(&Model.Flags));
  Click(Dlg->Bits[3]);  // bit 3 on: the by-variable forms reach bit 0's binding only
  EXPECT_EQ(Model.Flags, 12);
  EXPECT_FALSE(C().HasVariableChanged(&Model.Flags));
  // The change flags tell of the latest read-back only: bit 0 counted as changed after the first
  // click and no longer does after the second, where 103 takes its place.
  EXPECT_TRUE(C().HasVariableChanged(103));
  Model.Height = 4.0;
  Model.Caption = "west";
  // Both fields were changed, but only the height's binding is stored. The caption's edit keeping
  // its old text shows that the call does not reach the other bindings.
  C().StoreVariable(&Model.Height);
  EXPECT_EQ(Dlg->Height->text(), QStringLiteral("4.00"));
  EXPECT_EQ(Dlg->Caption->text(), QStringLiteral("east"));  // not stored
  // Moves binding 203 from the caption's edit to Spare. From then on a lookup by control finds it
  // under Spare.
  ASSERT_TRUE(C().SetControl(&Model.Caption, Dlg->Spare));
  EXPECT_EQ(C().GetTransferControl(Dlg->Spare)->ID(), 203);
  C().RemoveTransferControl(&Model.Height);
  EXPECT_EQ(C().GetTransferControl(201), nullptr);
  // 9 lies within the old limits of 1 to 10, so the model would have taken it had the binding
  // still been there.
  Retype(Dlg->Height, QStringLiteral("9"));
  EXPECT_DOUBLE_EQ(Model.Height, 4.0);  // no binding reads it any more
}

// A second binding registered under an id already used is kept (its control still shows its value), the first one
// keeps answering to the id, and the log names the control that holds the id.
TEST(BindingListTest, AnIdRegisteredTwiceIsLoggedAndTheFirstBindingKeepsIt) {
  tarvik_testing::EnsureUiApp();
  QWidget window;
  auto* first = new QCheckBox(QStringLiteral("first"), &window);
  auto* second = new QCheckBox(QStringLiteral("second"), &window);
  // The log entry refers to the control by its object name, so the control needs one that the
  // search below can recognise.
  first->setObjectName(QStringLiteral("FirstIdBox"));
  // Both are true because a new check box starts unchecked: a tick after the store can only come
  // from the binding.
  bool a = true, b = true;
  // The window tests before this one may have filled the process's log up to its line limit, after which it
  // writes nothing more: the count starts again so that the entry asked for here is written.
  WithGlobalLog([](TLogFile& aLog) { aLog.NLines = 0; });
  // A controller on its own, without a dialog, is enough to register bindings and store them.
  TTransferController c;
  c.AddRecBoolean(9, a, first);
  c.AddRecBoolean(9, b, second);
  c.StoreVariables();
  EXPECT_TRUE(second->isChecked());
  // The clash does not replace anything: the id still leads to the first control although the
  // second binding was stored as well.
  EXPECT_EQ(c.GetTransferControl(9)->Control(), first);
  ASSERT_TRUE(GlobalLogExists());
  std::ifstream file(GlobalLogFileName());
  // Reads the whole file into the string. The extra parentheses around the first argument keep the
  // line from being parsed as a function declaration.
  const std::string logged((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("TransferControl ID #9 is already registered for control FirstIdBox"), std::string::npos);
}

// Follows a labeled edit through showing, reading, refusing, hiding and rebinding. The steps build
// on each other: the 6.25 taken first is what the refused 12 must leave in place.
TEST_F(BindingFormsTest, ALabeledEditShowsChecksAndRefusesAsAnEdit) {
  EXPECT_EQ(Dlg->Height->text(), QStringLiteral("2.50"));
  EXPECT_EQ(Dlg->Tilt->text(), QStringLiteral("28.65"));  // 0.5 rad in degrees
  EXPECT_EQ(Dlg->Caption->text(), QStringLiteral("east"));
  EXPECT_EQ(Dlg->Height->EditLabel()->buddy(), Dlg->Height);
  // A comma is taken as the decimal separator, so "6,25" gives 6.25.
  Retype(Dlg->Height, QStringLiteral("6,25"));
  EXPECT_DOUBLE_EQ(Model.Height, 6.25);
  Retype(Dlg->Tilt, QStringLiteral("45"));
  // 45 degrees are pi / 4, about 0.785398 radians.
  EXPECT_NEAR(Model.Tilt, 0.785398, 1e-6);
  Retype(Dlg->Caption, QStringLiteral("south roof"));
  EXPECT_EQ(Model.Caption, "south roof");
  // A wrong number is refused, not dropped without a word: OK stays open with the focus on it.
  Retype(Dlg->Height, QStringLiteral("12"));
  EXPECT_DOUBLE_EQ(Model.Height, 6.25);
  // The limits in the hint are written with the two decimals of the binding.
  EXPECT_NE(C().LastHint().toStdString().find("1.00 and 10.00"), std::string::npos);
  Click(Dlg->Ok);
  EXPECT_TRUE(Dlg->isVisible());
  // Retype left the focus on Spare, so finding it on the height's edit shows that the refusal
  // moved it there.
  EXPECT_EQ(QApplication::focusWidget(), Dlg->Height);
  // Its caption goes with it; a plain edit is no labeled edit.
  Dlg->Height->hide();
  EXPECT_FALSE(Dlg->Height->EditLabel()->isVisible());
  Dlg->Height->show();
  Dlg->Height->setEnabled(false);
  EXPECT_FALSE(Dlg->Height->EditLabel()->isEnabled());
  Dlg->Height->setEnabled(true);
  // A binding accepts a new control only if it has the type it works with. The angle was bound to
  // a labeled edit, so a plain line edit is turned down, with the reason in Message().
  EXPECT_FALSE(C().SetControl(202, Dlg->Spare));
  EXPECT_EQ(C().GetTransferControl(202)->Message(),
            "TTransferControlLabeledEdit, trying to affect an invalid control type : QLineEdit");
  // Any labeled edit will do, even one that another binding, here 201, already uses.
  EXPECT_TRUE(C().SetControl(202, Dlg->Height));
  EXPECT_FALSE(C().SetControl(203, Dlg->Ok));
  EXPECT_EQ(C().GetTransferControl(203)->Message(),
            "TTransferControlEditString, trying to affect an invalid control type : QPushButton");
  // A refused control changes nothing: the binding still has its former one.
  EXPECT_EQ(C().GetTransferControl(203)->Control(), Dlg->Caption);
}

// Each button has a binding of its own that stands for one value. The starting Kind of 2 shows on
// the second button, and the false Tracking on the fixed one.
TEST_F(BindingFormsTest, RadioButtonsMakeAChoiceOfValues) {
  EXPECT_FALSE(Dlg->Kinds[0]->isChecked());
  EXPECT_TRUE(Dlg->Kinds[1]->isChecked());
  EXPECT_TRUE(Dlg->Fixed->isChecked());
  EXPECT_FALSE(Dlg->Tracker->isChecked());
  Click(Dlg->Kinds[2]);
  EXPECT_EQ(Model.Kind, 3);
  EXPECT_TRUE(C().HasVariableChanged(303));
  EXPECT_FALSE(C().HasVariableChanged(302));  // the button turned off writes nothing
  Click(Dlg->Tracker);
  EXPECT_TRUE(Model.Tracking);
  EXPECT_FALSE(Dlg->Fixed->isChecked());
  // A value no button stands for shows none on; reading back then writes nothing.
  Model.Kind = 9;
  // The model was written directly, so the buttons learn of the 9 only through this store.
  C().StoreVariables();
  for (QRadioButton* b : Dlg->Kinds) EXPECT_FALSE(b->isChecked()) << b->text().toStdString();
  // 0 means that no binding was refused. With no button on, none of the three bindings has a value
  // to write, and that does not count as an error.
  EXPECT_EQ(C().RestoreVariables(), 0);
  EXPECT_EQ(Model.Kind, 9);
}

// Goes through the states of one binding in turn: read-back forbidden, both directions forbidden,
// both allowed, then both forbidden again. The text left in the edit by one step is what the next
// step checks.
TEST_F(BindingFormsTest, AForbiddenStoreOrReadBackLeavesControlOrModelAlone) {
  TTransferControl* shown = C().GetTransferControl(204);
  ASSERT_NE(shown, nullptr);
  // Read-back forbidden: the edit still shows the model, but what is typed there is not taken, nor refused.
  shown->DisableRestore();
  Model.Shown = 8.0;
  C().StoreVariables();
  EXPECT_EQ(Dlg->ShownEdit->text(), QStringLiteral("8.0"));
  // "abc" is no number and would be refused if the edit were read. Here it stays in the edit and
  // the model keeps 8.0.
  Retype(Dlg->ShownEdit, QStringLiteral("abc"));
  EXPECT_DOUBLE_EQ(Model.Shown, 8.0);
  // Both forbidden: a store leaves the edit as it is too, and OK closes over it.
  shown->Disable();
  Model.Shown = 9.0;
  C().StoreVariables();
  // Had the store gone through, the edit would show "9.0"; the text typed earlier is still there
  // instead.
  EXPECT_EQ(Dlg->ShownEdit->text(), QStringLiteral("abc"));
  // Allowed again, the edit's entry counts.
  shown->Enable();
  Retype(Dlg->ShownEdit, QStringLiteral("3.5"));
  EXPECT_DOUBLE_EQ(Model.Shown, 3.5);
  shown->Disable();
  Retype(Dlg->ShownEdit, QStringLiteral("abc"));
  // The edit holds a text that would keep the dialog open if it were checked. Closing shows that
  // OK passes over a disabled binding.
  Click(Dlg->Ok);
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_DOUBLE_EQ(Model.Shown, 3.5);
}

// ---- Whole numbers of their own width ----

struct TWidthModel {
  uint8_t Byte = 7;
  int8_t Short = -5;
  // This and the next field start at the value their binding shows as "N/A": 9999 for the unsigned
  // word, -9999 for the signed number.
  uint16_t Word = 9999;
  int16_t Small = -9999;
  int8_t Level = 3;
  int16_t Mode = 2;
  // Can be shown but not written: the setter bound to it throws.
  double Broken = 1.0;
  int Count = 5;
  double Ratio = 7.0;
};

// Binds whole numbers of 8, 16 and 32 bits, two reals, a slider and radio buttons. The constructor
// does not connect Ok to anything; the tests use it as a place to move the focus, and close the
// dialog with reject().
class TWidthDialog : public TFormAnc {
 public:
  explicit TWidthDialog(TWidthModel& aModel) : TFormAnc(nullptr, QStringLiteral("WidthDialog")), fModel(aModel) {
    auto* layout = new QVBoxLayout(this);
    // The reference to the pointer is needed for the loop to fill the array itself and not a copy
    // of each element.
    for (QLineEdit*& e : Edits) {
      e = new QLineEdit(this);
      layout->addWidget(e);
    }
    Level = new QSlider(Qt::Horizontal, this);
    layout->addWidget(Level);
    auto* modes = new QButtonGroup(this);
    for (int k = 0; k < 3; ++k) {
      Modes[k] = new QRadioButton(QStringLiteral("mode %1").arg(k), this);
      modes->addButton(Modes[k]);
      layout->addWidget(Modes[k]);
    }
    Broken = new QLineEdit(this);
    Ok = new QPushButton(QStringLiteral("OK"), this);
    layout->addWidget(Broken);
    layout->addWidget(Ok);
  }
  // The first four carry ids 1 to 4, the last two 30 and 31.
  QLineEdit* Edits[6];
  QSlider* Level;
  QRadioButton* Modes[3];
  QLineEdit* Broken;
  QPushButton* Ok;

 protected:
  void OnExecute() override {
    TTransferController& c = TransferController();
    // "N/A" asked for everywhere: a byte cannot hold -9999, so its is dropped; a word's is 9999.
    c.AddRecByte(1, 3, 0, 0, fModel.Byte, Edits[0], tcoNAValue);
    // The second argument is the number of characters. The tests find one more for the signed
    // types, which leaves room for the minus sign: 3 becomes 4 here and 5 becomes 6 for the 16-bit
    // number, while the byte keeps 3 and the word 5.
    c.AddRecShortInt(2, 3, -100, 100, fModel.Short, Edits[1], tcoNAValue);
    c.AddRecWord(3, 5, 0, 0, fModel.Word, Edits[2], tcoNAValue);
    c.AddRecSmallInt(4, 5, 0, 0, fModel.Small, Edits[3], tcoNAValue);
    c.AddRecInt(30, 0, 0, fModel.Count, Edits[4]);
    c.AddRecReal(31, 0, 1, 0.0, 10.0, 1.0, fModel.Ratio, Edits[5]);
    // The binding's limits become the slider's own range, -10 to 10.
    c.AddRecShortInt(5, -10, 10, fModel.Level, Level);
    for (int k = 0; k < 3; ++k) c.AddRecSmallInt(10 + k, static_cast<int16_t>(k + 1), fModel.Mode, Modes[k]);
    // The getter works, so the dialog can fill the edit, but writing a new value throws. The tests
    // therefore remove binding 20 before they close the dialog.
    c.AddRecReal(
        20, 0, 1, 0.0, 0.0, 1.0, [this] { return fModel.Broken; },
        [](double) { throw std::runtime_error("the model refused it"); }, Broken);
  }

 private:
  TWidthModel& fModel;
};

// First runs a table of typed entries, then looks at the slider and the radio buttons, and ends
// with the failing setter, whose exception is checked both straight from the controller and
// through the dialog.
TEST(BindingWidthTest, EachWidthShowsTakesAndRefusesWhatItsTypeHolds) {
  tarvik_testing::EnsureUiApp();
  TWidthModel model;
  TWidthDialog dlg(model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  struct TCase {
    int Edit;
    // What the edit holds before typing. For a later row on the same edit this is the value left
    // by the row above, so the rows cannot be reordered freely.
    const char* Shown;
    int MaxLength;
    const char* Typed;
    // Wide enough for the values of all four types, from -32768 to 65535, without any wrapping.
    long long Expected;  // the model's value of that edit afterwards
    bool Taken;
  };
  // Rows that are not taken expect the former value: 256 leaves the byte at 255, and -101 lies
  // below the limit of -100. In "2n/a5" the letters never reach the edit, which leaves "25".
  const TCase cases[] = {
      {0, "7", 3, "255", 255, true},       {0, "255", 3, "256", 255, false},  // never wrapped to 0
      {0, "255", 3, "2n/a5", 25, true},    // no "N/A" for a byte: its letters are not even taken
      {1, "-5", 4, "-100", -100, true},    {1, "-100", 4, "-101", -100, false},
      {1, "-100", 4, "n/a", -100, false},  // nor for a type that cannot hold -9999 (it would wrap)
      // A word's "N/A" is 9999, which it holds.
      {2, "N/A", 5, "65535", 65535, true}, {2, "65535", 5, "n/a", 9999, true},
      {3, "N/A", 6, "-32768", -32768, true}, {3, "-32768", 6, "NA", -9999, true},
  };
  auto value = [&model](int aEdit) -> long long {
    switch (aEdit) {
      case 0: return model.Byte;
      case 1: return model.Short;
      case 2: return model.Word;
      default: return model.Small;
    }
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Typed);
    QLineEdit* edit = dlg.Edits[k.Edit];
    EXPECT_EQ(edit->text().toStdString(), k.Shown);
    EXPECT_EQ(edit->maxLength(), k.MaxLength);
    tarvik_testing::RetypeEdit(edit, QString::fromLatin1(k.Typed));
    // Leaving the edit reads it back, so the model and the hint can be checked straight
    // afterwards.
    dlg.Ok->setFocus();
    EXPECT_EQ(value(k.Edit), k.Expected);
    // The hint doubles as the sign of a refusal: it is empty after an entry that was taken.
    EXPECT_EQ(dlg.TransferController().LastHint().isEmpty(), k.Taken);
    // Without this the edit would still hold the refused text, and the next row would not find the
    // text it expects in Shown.
    if (!k.Taken) {  // mended for the next case
      tarvik_testing::RetypeEdit(edit, QString::number(value(k.Edit)));
      dlg.Ok->setFocus();
    }
  }
  // A slider within its limits, radio buttons of a 16-bit number.
  EXPECT_EQ(dlg.Level->minimum(), -10);
  EXPECT_EQ(dlg.Level->maximum(), 10);
  EXPECT_EQ(dlg.Level->value(), 3);
  EXPECT_TRUE(dlg.Modes[1]->isChecked());
  QTest::mouseClick(dlg.Modes[0], Qt::LeftButton, {}, QPoint(6, dlg.Modes[0]->height() / 2));
  EXPECT_EQ(model.Mode, 1);
  // Only the button clicked counts as changed. Modes[1], turned off by its group, wrote nothing
  // and is not listed.
  ASSERT_EQ(dlg.TransferController().ChangedControls().size(), 1u);
  EXPECT_EQ(dlg.TransferController().ChangedControls()[0]->ID(), 10);
  // A setter of the model that fails: OK learns which binding it was.
  tarvik_testing::RetypeEdit(dlg.Broken, QStringLiteral("2"));
  try {
    // Called on the controller itself, so the exception arrives here directly. It keeps the
    // setter's message, adds the binding's id and carries a pointer to the binding.
    dlg.TransferController().RestoreVariables();
    ADD_FAILURE() << "no failure reported";
  } catch (const ETransferControlException& e) {
    EXPECT_STREQ(e.what(), "the model refused it[Ctrl.ID = 20]");
    ASSERT_NE(e.Ctrl(), nullptr);
    EXPECT_EQ(e.Ctrl()->ID(), 20);
  }
  // Read back by the dialog, the failure is logged with the control the user touched, and still reaches OK.
  dlg.Broken->setObjectName(QStringLiteral("BrokenEdit"));
  // Stands in for the user's touch: the log entry checked below names the control set here.
  dlg.TransferController().SetActualSender(dlg.Broken);
  {
    shading_test::TLogCapture log("binding_restore_failure");
    // The dialog's own read-back differs from the controller's in that it logs the failure before
    // passing it on.
    EXPECT_THROW(dlg.RestoreVariables(), ETransferControlException);
    const std::string text = log.Text();
    // An error line of the dialog's read-back: the failure, then (on its continuation line) the control touched.
    const size_t at = text.find("|Err |TFormAnc        |RestoreVariables    |the model refused it[Ctrl.ID = 20]");
    ASSERT_NE(at, std::string::npos) << text;
    // The search starts at the error entry, so a sender named earlier in the log cannot satisfy
    // it.
    EXPECT_NE(text.find("Called by ActualSender = BrokenEdit", at), std::string::npos) << text;
  }
  dlg.TransferController().RemoveTransferControl(dlg.TransferController().GetTransferControl(20));
  dlg.reject();
}

// Changes limits on the running bindings and types a value at or just past each new bound. Limits
// that cannot be used, too large for the type or reversed, leave the former ones in force.
TEST(BindingWidthTest, LimitsChangedWhileTheDialogRunsBoundWhatIsTyped) {
  tarvik_testing::EnsureUiApp();
  TWidthModel model;
  TWidthDialog dlg(model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  TTransferController& c = dlg.TransferController();
  // The cast is unchecked, so this may only be asked for ids bound to edits, as 1, 2, 30 and 31
  // are. An unknown id stays a null pointer, which the loop tests for.
  auto edit = [&c](int aID) { return static_cast<TTransferControlEdit*>(c.GetTransferControl(aID)); };
  struct TCase {
    const char* Name;
    int ID;
    // Empty when a row keeps the limits set by the row above it, so the order of the rows matters.
    std::function<void(TTransferControlEdit&)> Change;
    const char* Typed;
    bool Taken;
  };
  // A maximum of 300 does not fit a byte and is ignored, so 256 still fails against 255. The
  // maximum of 12.6 is rounded to 13, which lets 13 in and keeps 14 out. The reversed 10 and 5
  // leave -100 to 100 in place; 0 and 0 open the range to -128.
  const TCase cases[] = {
      {"a byte's limit of 300 is dropped", 1, [](TTransferControlEdit& e) { e.SetValMax(300); }, "256", false},
      {"a byte's limit of 12.6 is 13", 1, [](TTransferControlEdit& e) { e.SetValMax(12.6); }, "13", true},
      {"... and 14 lies above it", 1, nullptr, "14", false},
      {"reversed limits leave the old ones", 2, [](TTransferControlEdit& e) { e.SetParams(3, 0, 10, 5, 1.0); }, "-100",
       true},
      {"limits 0 and 0 are the type's own", 2, [](TTransferControlEdit& e) { e.SetParams(3, 0, 0, 0, 1.0); }, "-128",
       true},
      {"... below them", 2, nullptr, "-129", false},
      {"an int without limits takes no more than an int", 30, nullptr, "3000000000", false},
      {"... down to its lowest", 30, nullptr, "-2147483648", true},
      {"a real without limits takes any number", 31, [](TTransferControlEdit& e) { e.SetParams(0, 1, 0, 0, 1.0); },
       "-1000000", true},
      {"a real's new floor", 31, [](TTransferControlEdit& e) { e.SetValMin(5.0); }, "4", false},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TTransferControlEdit* e = edit(k.ID);
    ASSERT_NE(e, nullptr);
    // Calling an empty std::function would throw, hence the test.
    if (k.Change) k.Change(*e);
    tarvik_testing::RetypeEdit(e->Edit(), QString::fromLatin1(k.Typed));
    dlg.Ok->setFocus();
    EXPECT_EQ(c.LastHint().isEmpty(), k.Taken) << c.LastHint().toStdString();
  }
  // Each field keeps the last entry that was taken: 13 although 14 followed, and -1000000 although
  // the floor was raised to 5 afterwards, since a new limit does not alter a value already stored.
  EXPECT_EQ(model.Byte, 13);
  EXPECT_EQ(model.Short, -128);
  EXPECT_EQ(model.Count, std::numeric_limits<int>::min());
  EXPECT_DOUBLE_EQ(model.Ratio, -1000000.0);
  c.RemoveTransferControl(20);  // its setter throws: no read-back when the dialog closes
  dlg.reject();
}

// Checks Increment and Decrement in their two forms: one moves only the text of the edit, the
// other writes the model as well.
TEST(BindingWidthTest, AStepMovesTheTextOrTheValueWithinTheLimits) {
  tarvik_testing::EnsureUiApp();
  TWidthModel model;
  // The largest value of a byte: a step up has to stop here and must not wrap to 0.
  model.Byte = 255;
  // Two steps of 0.3 from here pass the limit of 10: 9.5, 9.8, then 10.1, which is cut to 10.0.
  model.Ratio = 9.5;
  TWidthDialog dlg(model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  TTransferController& c = dlg.TransferController();
  auto* byte = static_cast<TTransferControlEdit*>(c.GetTransferControl(1));
  auto* ratio = static_cast<TTransferControlEdit*>(c.GetTransferControl(31));
  // No step given: one (the byte's cases below step by it); a step of 0 keeps the one given before.
  EXPECT_DOUBLE_EQ(ratio->StepSize(), 1.0);
  // Only the step is of interest, so both pointers are null. The following call with 0 leaves 0.3
  // in force, as the cases show.
  ratio->SetUpDown(nullptr, nullptr, 0.3);
  ratio->SetUpDown(nullptr, nullptr, 0);
  struct TCase {
    const char* Name;
    TTransferControlEdit* Edit;
    const char* Text;  // typed first (nullptr: as shown)
    int Sign;
    bool ChangeVal;
    const char* Shown;
    bool Changed;
    double Value;  // the model afterwards
  };
  // The first two rows move the text alone: 9.95 + 0.3 = 10.25 is cut to "10.0", and 10 - 0.3
  // gives "9.7", while the model stays at 9.5. The others change the model, and a step that cannot
  // move at the limit does not count as a change.
  const TCase cases[] = {
      {"the text up, stopped at the limit", ratio, "9.95", 1, false, "10.0", false, 9.5},
      {"the text down", ratio, "10", -1, false, "9.7", false, 9.5},
      {"the value up to its limit", ratio, nullptr, 1, true, "9.8", true, 9.8},
      {"... and no further", ratio, nullptr, 1, true, "10.0", true, 10.0},
      {"at the limit nothing moves", ratio, nullptr, 1, true, "10.0", false, 10.0},
      {"a byte at 255 stays", byte, nullptr, 1, true, "255", false, 255},
      {"a byte down", byte, nullptr, -1, true, "254", true, 254},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    if (k.Text != nullptr) EditSetTextNoEvent(k.Edit->Edit(), QString::fromLatin1(k.Text));
    if (k.Sign > 0)
      k.Edit->Increment(k.ChangeVal);
    else
      k.Edit->Decrement(k.ChangeVal);
    EXPECT_EQ(k.Edit->Edit()->text().toStdString(), k.Shown);
    EXPECT_EQ(k.Edit->Changed(), k.Changed);
    EXPECT_DOUBLE_EQ(k.Edit == byte ? model.Byte : model.Ratio, k.Value);
    // Puts the model's value back into the edits. After the text-only rows the edit shows 9.7 over
    // a model of 9.5, and the third row reaches 9.8 only when it starts from 9.5.
    c.StoreVariables();
  }
  c.RemoveTransferControl(20);
  dlg.reject();
}

// A check box can stand for any two numbers. It shows a tick only for the checked one, and a
// read-back always leaves one of the two in the model.
TEST(BindingWidthTest, ACheckBoxOfTwoValuesWritesTheOneItShows) {
  tarvik_testing::EnsureUiApp();
  struct TValues {
    int Mode = 2;
    uint8_t Level = 0;
  } model;
  // The base dialog is used as it is, and its bindings are added by hand before it is shown.
  TFormAnc dlg(nullptr, QStringLiteral("TwoValuesDialog"));
  auto* layout = new QVBoxLayout(&dlg);
  auto* mode = new QCheckBox(QStringLiteral("mode"), &dlg);
  auto* level = new QCheckBox(QStringLiteral("level"), &dlg);
  layout->addWidget(mode);
  layout->addWidget(level);
  TTransferController& c = dlg.TransferController();
  // 0 is the value of the unchecked box and 2 that of the checked one, so the starting Mode of 2
  // shows a tick.
  AddRecCheckBoxVar(c, 1, 0, 2, model.Mode, mode);
  AddRecCheckBoxVar(c, 2, 0, 300, model.Level, level);  // more than a byte holds
  c.StoreVariables();
  EXPECT_TRUE(mode->isChecked());
  model.Mode = 5;  // neither value: shown off, and read back as the unchecked one
  c.StoreVariables();
  EXPECT_FALSE(mode->isChecked());
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(c.RestoreVariables(), 0);
  // The 5 matched neither value, the box was shown off, and reading it back writes 0. That counts
  // as a change although the user touched nothing.
  EXPECT_EQ(model.Mode, 0);
  EXPECT_TRUE(c.HasVariableChanged(1));
  level->setChecked(true);
  EXPECT_EQ(c.RestoreVariables(), 0);
  // The 300 is held at the largest byte, 255; a plain conversion would have wrapped it to 44.
  EXPECT_EQ(model.Level, 255);
  EXPECT_EQ(c.GetTransferControl(&model.Level, 0)->ID(), 2);
  dlg.reject();
}

// ---- Labels, lists of texts and flags, groups by position ----

struct TShowModel {
  int Count = 42;
  // The value that a whole number's binding shows as "N/A" when asked to.
  int Missing = -9999;
  double Power = 12345678.9;
  double Azimuth = -0.5;  // radians
  std::string Name = "Roof of the barn";
  // Written in lower case on purpose of the lookup: the list has "Lyon", which is matched
  // regardless of case.
  std::string Town = "lyon";
  std::string Typed = "Bern";
  bool Tracking = true;
  bool Bifacial = false;
  uint8_t Row = 2;
};

// Shows values on labels, in combo boxes and in button groups. A group's binding goes by the
// position of a button in it and not by the id the group gave that button.
class TShowDialog : public TFormAnc {
 public:
  explicit TShowDialog(TShowModel& aModel) : TFormAnc(nullptr, QStringLiteral("ShowDialog")), fModel(aModel) {
    auto* layout = new QVBoxLayout(this);
    for (QLabel*& l : Labels) {
      l = new QLabel(this);
      layout->addWidget(l);
    }
    Town = new QComboBox(this);
    Town->addItems({QStringLiteral("Geneva"), QStringLiteral("Lyon"), QStringLiteral("Turin")});
    Typed = new QComboBox(this);
    // Only an editable combo box can show a text that is missing from its list, as the starting
    // "Bern" is.
    Typed->setEditable(true);
    Typed->addItems({QStringLiteral("Geneva"), QStringLiteral("Lyon")});
    Tracking = new QComboBox(this);
    Tracking->addItems({QStringLiteral("fixed"), QStringLiteral("tracking")});
    Frame = new QWidget(this);
    auto* frameLayout = new QVBoxLayout(Frame);
    // All five radio buttons share the parent Frame, so the two groups are what keeps a choice of
    // row from turning off the choice of face.
    Bifacial = new QButtonGroup(this);
    Rows = new QButtonGroup(this);
    for (int k = 0; k < 2; ++k) {
      Faces[k] = new QRadioButton(k == 0 ? QStringLiteral("one face") : QStringLiteral("two faces"), Frame);
      Bifacial->addButton(Faces[k], 10 + k);  // ids are not the values here
      frameLayout->addWidget(Faces[k]);
    }
    for (int k = 0; k < 3; ++k) {
      RowButtons[k] = new QRadioButton(QStringLiteral("row %1").arg(k + 1), Frame);
      // The ids 100 to 102 play no part in the value: Row counts the buttons from 1, so 2 is
      // RowButtons[1].
      Rows->addButton(RowButtons[k], 100 + k);
      frameLayout->addWidget(RowButtons[k]);
    }
    Ok = new QPushButton(QStringLiteral("OK"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{Town, Typed, Tracking, Frame, Ok}) layout->addWidget(w);
  }
  QLabel* Labels[5];
  QComboBox* Town;
  QComboBox* Typed;
  QComboBox* Tracking;
  QWidget* Frame;
  QRadioButton* Faces[2];
  QRadioButton* RowButtons[3];
  QButtonGroup* Bifacial;
  QButtonGroup* Rows;
  QPushButton* Ok;

 protected:
  void OnExecute() override {
    TTransferController& c = TransferController();
    c.AddRecInt(1, 0, 0, fModel.Count, Labels[0]);
    c.AddRecInt(2, 0, 0, fModel.Missing, Labels[1], tcoNAValue);
    c.AddRecReal(3, 0, 1, 0.0, 0.0, 0.001, fModel.Power, Labels[2], tcoMoney);  // W shown in kW
    // Given a getter and no setter, this binding can only show the angle.
    c.AddRecAngle(4, 0, 1, 0.0, 0.0, [this] { return fModel.Azimuth; }, Labels[3]);
    // At most 7 characters are shown, which cuts the name to "Roof of".
    c.AddRecString(5, 7, fModel.Name, Labels[4]);
    c.AddRecString(6, 0, fModel.Town, Town);
    c.AddRecString(7, 0, fModel.Typed, Typed);
    // The position in the list is the value: the first item is false and the second true.
    c.AddRecBoolean(8, fModel.Tracking, Tracking);
    // Frame is handed over as the control together with the group, which holds the buttons. The
    // first button stands for false, the second for true.
    c.AddRecBoolean(9, fModel.Bifacial, Frame, Bifacial);
    c.AddRecByte(10, fModel.Row, Frame, Rows);
  }

 private:
  TShowModel& fModel;
};

TEST(BindingShowTest, LabelsListsAndGroupsShowAndTakeTheirValues) {
  tarvik_testing::EnsureUiApp();
  // The separator belongs to the whole thread. It is replaced only while the dialog fills its
  // labels and put back right after, so that later tests format as before.
  const char thousands = ThreadGlobalVars().ThousandCar;
  ThreadGlobalVars().ThousandCar = ' ';
  TShowModel model;
  TShowDialog dlg(model);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ThreadGlobalVars().ThousandCar = thousands;
  // The power is 12345678.9 * 0.001 = 12345.68, shown with one decimal and a space between
  // thousands; the angle is -0.5 radians, or -28.65 degrees.
  const char* shown[] = {"42", "N/A", "12 345.7", "-28.6", "Roof of"};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(dlg.Labels[k]->text().toStdString(), shown[k]) << k;
  EXPECT_EQ(dlg.Town->currentText(), QStringLiteral("Lyon"));  // found in any case
  EXPECT_EQ(dlg.Typed->currentText(), QStringLiteral("Bern"));  // not in the list: shown as typed
  EXPECT_EQ(dlg.Tracking->currentIndex(), 1);
  EXPECT_TRUE(dlg.Faces[0]->isChecked());
  EXPECT_TRUE(dlg.RowButtons[1]->isChecked());
  EXPECT_EQ(dlg.TransferController().RestoreVariables(), 0);
  EXPECT_EQ(model.Count, 42);  // a label writes nothing back
  // Reading back writes the list's own spelling in place of the "lyon" that was stored.
  EXPECT_EQ(model.Town, "Lyon");
  // The user's choices.
  dlg.Town->setFocus();
  // The End key picks the last item, and the choice reaches the model at once, without the focus
  // leaving the box.
  QTest::keyClick(dlg.Town, Qt::Key_End);
  EXPECT_EQ(model.Town, "Turin");
  tarvik_testing::RetypeEdit(dlg.Typed->lineEdit(), QStringLiteral("Oslo"));
  // A text typed into the combo box is different from a picked item: it is read when the box loses
  // the focus.
  dlg.Ok->setFocus();
  EXPECT_EQ(model.Typed, "Oslo");
  dlg.Tracking->setFocus();
  QTest::keyClick(dlg.Tracking, Qt::Key_Home);
  EXPECT_FALSE(model.Tracking);
  QTest::mouseClick(dlg.Faces[1], Qt::LeftButton, {}, QPoint(6, dlg.Faces[1]->height() / 2));
  EXPECT_TRUE(model.Bifacial);
  QTest::mouseClick(dlg.RowButtons[2], Qt::LeftButton, {}, QPoint(6, dlg.RowButtons[2]->height() / 2));
  EXPECT_EQ(model.Row, 3);
  // A row past the buttons shows none; reading back then keeps the model's value.
  model.Row = 7;
  dlg.TransferController().StoreVariables();
  for (QRadioButton* b : dlg.RowButtons) EXPECT_FALSE(b->isChecked());
  // The result is the id of the binding that could not be read. A group with no button on is
  // refused, unlike the separate radio buttons of TFormsDialog, where the same state gives 0.
  EXPECT_EQ(dlg.TransferController().RestoreVariables(), 10);
  EXPECT_EQ(model.Row, 7);
  dlg.reject();
}

// ---- Default boxes of the choosing controls, and the date-only and time-only pickers ----

struct TDefaultsModel {
  int Town = 1;      // by position: the first of three
  uint8_t Row = 1;
  uint8_t Kind = 1;  // one of two radio buttons, 1 or 2
  int Level = 3;     // on a slider of 0 .. 10
  int Gain = 4;      // on the same kind of slider, whose default it cannot reach
  uint8_t Spare = 1;  // on one radio button, whose default a byte cannot hold
  // The fields are year, month, day, hour, minute and second, with the year counted from 2000:
  // this is 1 June 2021 at 12:00.
  TDate When{21, 6, 1, 12, 0, 0};
  TDate Day{21, 6, 1, 12, 0, 0};
  TDate Hour{21, 6, 1, 12, 0, 0};
  uint8_t Count = 5;   // in an edit, whose default a byte cannot hold
  int16_t Steps = 5;   // in an edit, whose default is no whole number
  float Scale = 1.5f;  // in an edit, whose default a float cannot hold
  double Ratio = 1.5;  // in an edit, whose default a double holds
};

// The default of every date below: 15 March 2020 at 08:45:30.
const TDate kBindingFormsDefaultDate{20, 3, 15, 8, 45, 30};

// Gives each binding a check box that stands for its default. SetDefault takes the binding that
// the AddRec call has just returned, so a default is always set together with its binding.
class TDefaultsDialog : public TFormAnc {
 public:
  explicit TDefaultsDialog(TDefaultsModel& aModel)
      : TFormAnc(nullptr, QStringLiteral("DefaultsDialog")), fModel(aModel) {
    auto* layout = new QVBoxLayout(this);
    Town = new QComboBox(this);
    Town->addItems({QStringLiteral("Geneva"), QStringLiteral("Lyon"), QStringLiteral("Turin")});
    Frame = new QWidget(this);
    auto* frameLayout = new QVBoxLayout(Frame);
    Rows = new QButtonGroup(this);
    for (int k = 0; k < 3; ++k) {
      RowButtons[k] = new QRadioButton(QStringLiteral("row %1").arg(k + 1), Frame);
      Rows->addButton(RowButtons[k]);
      frameLayout->addWidget(RowButtons[k]);
    }
    // Keeps the two kinds apart from SpareButton, which has the same parent and would otherwise
    // exclude them.
    auto* kinds = new QButtonGroup(this);
    for (int k = 0; k < 2; ++k) {
      Kinds[k] = new QRadioButton(QStringLiteral("kind %1").arg(k + 1), this);
      kinds->addButton(Kinds[k]);
    }
    Level = new QSlider(Qt::Horizontal, this);
    Gain = new QSlider(Qt::Horizontal, this);
    // The range is set on the sliders themselves, as their bindings are given none. It decides
    // which defaults can be reached.
    for (QSlider* s : {Level, Gain}) s->setRange(0, 10);
    When = new QDateTimeEdit(this);
    Day = new QDateEdit(this);
    Hour = new QTimeEdit(this);
    When->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    Day->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Hour->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    SpareButton = new QRadioButton(QStringLiteral("spare"), this);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Town, Frame, Kinds[0], Kinds[1], Level, Gain, SpareButton, When, Day, Hour})
      layout->addWidget(w);
    for (QLineEdit*& e : Edits) {
      e = new QLineEdit(this);
      layout->addWidget(e);
    }
    for (QCheckBox*& b : Boxes) {
      b = new QCheckBox(QStringLiteral("default"), this);
      layout->addWidget(b);
    }
    Ok = new QPushButton(QStringLiteral("OK"), this);
    layout->addWidget(Ok);
  }
  QComboBox* Town;
  QWidget* Frame;
  QButtonGroup* Rows;
  QRadioButton* RowButtons[3];
  QRadioButton* Kinds[2];
  QSlider* Level;
  QSlider* Gain;
  QRadioButton* SpareButton;
  QDateTimeEdit* When;
  QDateEdit* Day;
  QTimeEdit* Hour;
  QLineEdit* Edits[4];
  // Bindings 3 and 4 share a box, so the index is the id less 1 up to id 3 and the id less 2 from
  // id 4 on.
  QCheckBox* Boxes[13];  // one per binding
  QPushButton* Ok;

 protected:
  void OnExecute() override {
    TTransferController& c = TransferController();
    // 2.4 is rounded to 2, the second item of the list, Lyon.
    c.SetDefault(c.AddRecInt(1, fModel.Town, Town, 0), Boxes[0], 2.4);
    c.SetDefault(c.AddRecByte(2, fModel.Row, Frame, Rows), Boxes[1], 3.0);
    for (int k = 0; k < 2; ++k) {
      auto* b = AddRecRadioButtonVar<uint8_t>(c, 3 + k, static_cast<uint8_t>(k + 1), fModel.Kind, Kinds[k]);
      c.SetDefault(b, Boxes[2], 2.0);  // one box for the whole choice
    }
    c.SetDefault(AddRecTrackBarVar(c, 5, fModel.Level, Level), Boxes[3], 6.6);
    // 15 lies beyond the slider's 10. The default is then not applied at all, and the value stays
    // at 4 instead of moving to the nearest end.
    c.SetDefault(AddRecTrackBarVar(c, 6, fModel.Gain, Gain), Boxes[4], 15.0);
    // These two build the accessors for a date field. The functions they return refer to the
    // model's field itself, so they stay valid for as long as the model does.
    auto get = [](TDate& d) { return [&d] { return d; }; };
    auto set = [](TDate& d) { return [&d](TDate v) { d = v; }; };
    c.SetDefault(c.AddRecDateTime(7, get(fModel.When), set(fModel.When), When), Boxes[5], kBindingFormsDefaultDate);
    c.SetDefault(c.AddRecDate(8, get(fModel.Day), set(fModel.Day), Day, TDate{20, 1, 1, 9, 0, 0},
                              TDate{25, 12, 31, 6, 0, 0}),
                 Boxes[6], kBindingFormsDefaultDate);
    c.SetDefault(c.AddRecTime(9, get(fModel.Hour), set(fModel.Hour), Hour), Boxes[7], kBindingFormsDefaultDate);
    c.SetDefault(AddRecRadioButtonVar<uint8_t>(c, 10, 1, fModel.Spare, SpareButton), Boxes[8], -1.0);
    c.SetDefault(c.AddRecByte(11, 3, 0, 0, fModel.Count, Edits[0]), Boxes[9], -1.0);
    c.SetDefault(c.AddRecSmallInt(12, 6, 0, 0, fModel.Steps, Edits[1]), Boxes[10], 12.6);
    // The largest float is about 3.4e38, so 1e39 cannot be held and the edit's value is left
    // alone.
    c.SetDefault(c.AddRecSingle(13, 0, 1, 0.0f, 0.0f, 1.0, fModel.Scale, Edits[2]), Boxes[11], 1e39);
    c.SetDefault(c.AddRecReal(14, 0, 1, 0.0, 0.0, 1.0, fModel.Ratio, Edits[3]), Boxes[12], 2.5);
  }

 private:
  TDefaultsModel& fModel;
};

class BindingDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Dlg = std::make_unique<TDefaultsDialog>(Model);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  void TearDown() override {
    if (Dlg->isVisible()) Dlg->reject();
  }
  static void Click(QAbstractButton* aButton) {
    QTest::mouseClick(aButton, Qt::LeftButton, {}, QPoint(6, aButton->height() / 2));
  }
  TDefaultsModel Model;
  std::unique_ptr<TDefaultsDialog> Dlg;
};

// Clicks each default box once and looks at both sides, because a click has to change the control
// and the model together. Where the default does not fit, both must be unchanged.
TEST_F(BindingDefaultsTest, ADefaultBoxGivesEachChoosingControlItsDefault) {
  struct TCase {
    const char* Name;
    int Box;
    std::function<bool(const TDefaultsModel&)> Taken;  // the model after the click
    std::function<bool(const TDefaultsDialog&)> Shown;  // the control after the click
  };
  const TDate def = kBindingFormsDefaultDate;
  const TCase cases[] = {
      {"combo box, 2.4 rounded", 0, [](const TDefaultsModel& m) { return m.Town == 2; },
       [](const TDefaultsDialog& d) { return d.Town->currentText() == QStringLiteral("Lyon"); }},
      {"radio group", 1, [](const TDefaultsModel& m) { return m.Row == 3; },
       [](const TDefaultsDialog& d) { return d.RowButtons[2]->isChecked(); }},
      {"radio buttons", 2, [](const TDefaultsModel& m) { return m.Kind == 2; },
       [](const TDefaultsDialog& d) { return d.Kinds[1]->isChecked() && !d.Kinds[0]->isChecked(); }},
      {"slider, 6.6 rounded", 3, [](const TDefaultsModel& m) { return m.Level == 7; },
       [](const TDefaultsDialog& d) { return d.Level->value() == 7; }},
      {"slider, default past its range", 4, [](const TDefaultsModel& m) { return m.Gain == 4; },
       [](const TDefaultsDialog& d) { return d.Gain->value() == 4; }},
      {"date and time", 5, [def](const TDefaultsModel& m) { return m.When == def; },
       [](const TDefaultsDialog& d) {
         // The year 20 of the default date is 2020 in Qt's calendar.
         return d.When->dateTime() == QDateTime(QDate(2020, 3, 15), QTime(8, 45, 30));
       }},
      {"date only", 6, [def](const TDefaultsModel& m) { return m.Day == def; },
       [](const TDefaultsDialog& d) { return d.Day->date() == QDate(2020, 3, 15); }},
      {"time only", 7, [def](const TDefaultsModel& m) { return m.Hour == def; },
       [](const TDefaultsDialog& d) { return d.Hour->time() == QTime(8, 45, 30); }},
      {"radio button, default its byte cannot hold", 8, [](const TDefaultsModel& m) { return m.Spare == 1; },
       [](const TDefaultsDialog& d) { return d.SpareButton->isChecked(); }},
      // An edit's default is written only when the variable's type holds it, a whole number's rounded.
      {"byte edit, -1 left alone", 9, [](const TDefaultsModel& m) { return m.Count == 5; },
       [](const TDefaultsDialog& d) { return d.Edits[0]->text() == QStringLiteral("5"); }},
      {"16-bit edit, 12.6 rounded", 10, [](const TDefaultsModel& m) { return m.Steps == 13; },
       [](const TDefaultsDialog& d) { return d.Edits[1]->text() == QStringLiteral("13"); }},
      {"float edit, 1e39 left alone", 11, [](const TDefaultsModel& m) { return m.Scale == 1.5f; },
       [](const TDefaultsDialog& d) { return d.Edits[2]->text() == QStringLiteral("1.5"); }},
      {"real edit", 12, [](const TDefaultsModel& m) { return m.Ratio == 2.5; },
       [](const TDefaultsDialog& d) { return d.Edits[3]->text() == QStringLiteral("2.5"); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QCheckBox* box = Dlg->Boxes[c.Box];
    EXPECT_FALSE(box->isChecked());  // no value starts at its default
    // The click alone is enough: the default is in the model before the focus moves anywhere else.
    Click(box);
    EXPECT_TRUE(c.Taken(Model));
    EXPECT_TRUE(c.Shown(*Dlg));
  }
}

// Writes dates into the model and looks at the tick after a store. A date-only picker compares the
// day, a time-only one the time of day, and the full picker both.
TEST_F(BindingDefaultsTest, ADatesBoxComparesThePartItsPickerShows) {
  struct TCase {
    const char* Name;
    // A pointer to a member lets one table name the three date fields without needing a model.
    TDate TDefaultsModel::*Field;
    int Box;
    TDate Value;
    bool Ticked;
  };
  const TCase cases[] = {
      {"date and time, same day", &TDefaultsModel::When, 5, TDate{20, 3, 15, 9, 0, 0}, false},
      {"date and time, same moment", &TDefaultsModel::When, 5, kBindingFormsDefaultDate, true},
      {"date only, same day at another time", &TDefaultsModel::Day, 6, TDate{20, 3, 15, 23, 0, 0}, true},
      {"date only, the next day", &TDefaultsModel::Day, 6, TDate{20, 3, 16, 8, 45, 30}, false},
      {"time only, same time on another day", &TDefaultsModel::Hour, 7, TDate{24, 7, 2, 8, 45, 30}, true},
      {"time only, a second later", &TDefaultsModel::Hour, 7, TDate{20, 3, 15, 8, 45, 31}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Model.*c.Field = c.Value;
    // The tick is worked out anew when the value is stored, so no click is needed.
    Dlg->TransferController().StoreVariables();
    EXPECT_EQ(Dlg->Boxes[c.Box]->isChecked(), c.Ticked);
  }
}

// A picker that shows half of a date must leave the other half of the variable alone, also when it
// is stopped at a limit.
TEST_F(BindingDefaultsTest, ADateOrTimePickerChangesItsPartAndKeepsTheOther) {
  struct TCase {
    const char* Name;
    // The date-only and time-only pickers both derive from this class, so one column serves for
    // them.
    QDateTimeEdit* Picker;
    QDateTimeEdit::Section Section;
    Qt::Key Key;
    // Points into the model, so the comparison sees the value as it is after the key and not a
    // copy taken when the table was built.
    const TDate* Value;
    TDate Expected;
  };
  // The third row goes on from the second: the hour is 11 by then, and one minute more gives
  // 11:01.
  const TCase cases[] = {
      // 1 June 2021 at 12:00: a day later at the same time, an hour later on the same day.
      {"date only", Dlg->Day, QDateTimeEdit::DaySection, Qt::Key_Up, &Model.Day, TDate{21, 6, 2, 12, 0, 0}},
      {"time only", Dlg->Hour, QDateTimeEdit::HourSection, Qt::Key_Down, &Model.Hour, TDate{21, 6, 1, 11, 0, 0}},
      {"time only, its minutes", Dlg->Hour, QDateTimeEdit::MinuteSection, Qt::Key_Up, &Model.Hour,
       TDate{21, 6, 1, 11, 1, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Picker->setFocus();
    // The arrow key steps whichever section is current, so the section has to be chosen first.
    c.Picker->setCurrentSection(c.Section);
    QTest::keyClick(c.Picker, c.Key);
    Dlg->Ok->setFocus();
    // Keeps the event loop running until the values agree or the time is up, so a read-back that
    // comes a little later is still seen.
    QTRY_COMPARE(*c.Value, c.Expected);
  }
  // The limits of a date-only picker are whole days (the last one's 6:00 does not refuse that day at noon), and the
  // day reached keeps the variable's time.
  Model.Day = TDate{20, 1, 2, 12, 0, 0};
  Dlg->TransferController().StoreVariables();
  Dlg->Day->setFocus();
  Dlg->Day->setCurrentSection(QDateTimeEdit::DaySection);
  QTest::keyClick(Dlg->Day, Qt::Key_Down);
  QTest::keyClick(Dlg->Day, Qt::Key_Down);  // before the first day: stays there
  Dlg->Ok->setFocus();
  // The parentheses are needed because the macro would take the commas inside the braces as
  // separators of its arguments. Noon is kept here although the variable started one day later.
  QTRY_COMPARE(Model.Day, (TDate{20, 1, 1, 12, 0, 0}));
  Model.Day = TDate{25, 12, 30, 12, 0, 0};
  Dlg->TransferController().StoreVariables();
  Dlg->Day->setFocus();
  Dlg->Day->setCurrentSection(QDateTimeEdit::DaySection);
  QTest::keyClick(Dlg->Day, Qt::Key_Up);
  QTest::keyClick(Dlg->Day, Qt::Key_Up);  // past the last day: stays there
  Dlg->Ok->setFocus();
  // Two steps up from 30 December end on the 31st. Noon is later than the 6:00 of the upper limit,
  // and the day is still accepted.
  QTRY_COMPARE(Model.Day, (TDate{25, 12, 31, 12, 0, 0}));
}

TEST(DefaultBoxTest, TheDefaultBoxTellsTheDefaultWithinWhatTheShownDecimalsTellApart) {
  tarvik_testing::EnsureUiApp();
  QLineEdit edit;
  QCheckBox box;
  struct TCase {
    const char* Name;
    int NDec;
    double Multiplier, Value;
    bool Ticked;
  };
  // The default is 2.0 in stored units.
  for (const TCase& k : {TCase{"one decimal, 2.05", 1, 1.0, 2.05, true}, TCase{"one decimal, 2.1", 1, 1.0, 2.1, false},
                         TCase{"no decimal, 2.85", 0, 1.0, 2.85, true}, TCase{"no decimal, 2.95", 0, 1.0, 2.95, false},
                         TCase{"two decimals, 2.009", 2, 1.0, 2.009, true}, TCase{"two decimals, 2.01", 2, 1.0, 2.01, false},
                         TCase{"five decimals, 2.00009", 5, 1.0, 2.00009, true},
                         TCase{"shown in hundredths, one decimal: 2.0009", 1, 100.0, 2.0009, true},
                         TCase{"shown in hundredths, one decimal: 2.001", 1, 100.0, 2.001, false}}) {
    double value = k.Value;
    TValueFormat f;
    f.NDec = k.NDec;
    f.Multiplier = k.Multiplier;
    // Built directly, without a controller. The edit and the box are declared outside the loop and
    // outlive each binding.
    TTransferControlEdit e(1, &edit, f, [&value] { return value; }, [&value](double v) { value = v; });
    e.SetDefault(&box, 2.0);
    // Starts from the opposite of the expected state, so the store has to set the box in every
    // case and cannot pass by leaving it alone.
    box.setChecked(!k.Ticked);
    e.StoreVariable();
    EXPECT_EQ(box.isChecked(), k.Ticked) << k.Name;
  }
}

// Draws many values from each kind of binding and checks that they lie within its limits, are
// multiples of the last shown decimal, and spread over the range.
TEST(BindingRandomTest, ARandomValueStaysWithinItsBindingsLimitsAndKind) {
  tarvik_testing::EnsureUiApp();
  QWidget parent;
  auto* edit = new QLineEdit(&parent);
  auto* slider = new QSlider(&parent);
  slider->setRange(-3, 4);
  auto* combo = new QComboBox(&parent);
  double number = 0.0;
  std::string text;
  int whole = 0;
  auto numberGet = [&number] { return number; };
  auto numberSet = [&number](double v) { number = v; };
  // Sets only the fields that matter here; the others keep the defaults of TValueFormat.
  auto format = [](tValueKind aKind, int aNDec, double aMin, double aMax, double aMult) {
    TValueFormat f;
    f.Kind = aKind;
    f.NDec = aNDec;
    f.ValMin = aMin;
    f.ValMax = aMax;
    f.Multiplier = aMult;
    return f;
  };
  struct TCase {
    const char* Name;
    // A pointer to the base class lets one table hold bindings of different kinds.
    std::shared_ptr<TTransferControl> Binding;
    double Min, Max;  // in stored units
    double Step;      // every value a multiple of it (0: any)
  };
  // The limits of a format are in shown units. For the third row 2 to 3 with a multiplier of 0.001
  // means 2000 to 3000 stored, and one shown decimal is a step of 100. Whole numbers from 5 to 9
  // give at most 8.
  const TCase cases[] = {
      {"whole number of an edit, the upper limit excluded",
       std::make_shared<TTransferControlEdit>(1, edit, format(tValueKind::vkInteger, 0, 5, 9, 1), numberGet, numberSet),
       5, 8, 1},
      {"real of two decimals", std::make_shared<TTransferControlEdit>(
                                   2, edit, format(tValueKind::vkReal, 2, -1.5, 2.25, 1), numberGet, numberSet),
       -1.5, 2.25, 0.01},
      {"real shown in thousands", std::make_shared<TTransferControlEdit>(
                                      3, edit, format(tValueKind::vkReal, 1, 2, 3, 0.001), numberGet, numberSet),
       2000, 3000, 100},
      {"real without limits", std::make_shared<TTransferControlEdit>(
                                  4, edit, format(tValueKind::vkReal, 2, 0, 0, 2), numberGet, numberSet),
       -2000, 2000, 0},
      {"slider, both ends", std::make_shared<TTransferControlTrackBar>(
                                5, slider, [&whole] { return whole; }, [&whole](int v) { whole = v; }),
       -3, 4, 1},
      {"combo box of a whole number", std::make_shared<TTransferControlComboBox>(
                                          6, combo, [&whole] { return whole; }, [&whole](int v) { whole = v; }),
       std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Start beyond any possible draw and the wrong way round, so the first value sets both.
    double lo = 1e308, hi = -1e308;
    for (int draw = 0; draw < 400; ++draw) {
      const TTransferMemValue v = c.Binding->GetRandomValue();
      // Whole numbers are drawn as a double too, which lets all rows share the checks below.
      ASSERT_TRUE(std::holds_alternative<double>(v));
      const double x = std::get<double>(v);
      ASSERT_GE(x, c.Min);
      ASSERT_LE(x, c.Max);
      if (c.Step > 0) {
        // std::remainder gives the signed distance to the nearest multiple, so a value just below
        // one is accepted as well. The tolerance grows with the value because the rounding error
        // of a double does.
        ASSERT_NEAR(std::remainder(x, c.Step), 0.0, 1e-9 * std::max(1.0, std::fabs(x))) << x;
      }
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
    // Spread over the range, not stuck at one value.
    EXPECT_GT(hi - lo, 0.5 * (c.Max - c.Min));
  }
  // A slider's draws reach both of its ends.
  bool ends[2] = {false, false};
  TTransferControlTrackBar bar(7, slider, [&whole] { return whole; }, [&whole](int v) { whole = v; });
  // There are eight values from -3 to 4. If they are equally likely, 400 draws miss one of the
  // ends with a chance of about 1e-23, so the check does not fail by accident.
  for (int draw = 0; draw < 400; ++draw) {
    const double x = std::get<double>(bar.GetRandomValue());
    ends[0] = ends[0] || x == -3;
    ends[1] = ends[1] || x == 4;
  }
  EXPECT_TRUE(ends[0] && ends[1]);
  // A text: two characters at least, within the width; a text combo box and a date draw nothing.
  for (const int width : {0, 1, 2, 6}) {
    TTransferControlEditString s(8, edit, width, [&text] { return text; }, [&text](std::string v) { text = v; }, 0);
    for (int draw = 0; draw < 100; ++draw) {
      const TTransferMemValue v = s.GetRandomValue();
      ASSERT_TRUE(std::holds_alternative<std::string>(v));
      // Converted so that characters are counted and not the bytes of their encoding.
      const QString drawn = QString::fromStdString(std::get<std::string>(v));
      // Together with the upper bound this gives exactly two characters for a width of 0, which
      // sets no width, exactly one for 1, two for 2, and two to six for 6.
      ASSERT_GE(drawn.size(), std::min(width == 0 ? 2 : width, 2)) << width;
      ASSERT_LE(drawn.size(), width == 0 ? 2 : std::max(width, 1)) << width;
    }
  }
  TTransferControlComboBox texts(9, combo, [&text] { return text; }, [&text](std::string v) { text = v; });
  // The empty alternative of the variant says that nothing was drawn, unlike an empty string,
  // which would be a value.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(texts.GetRandomValue()));
}

}  // namespace
}  // namespace tarvik::ui
