// The options of a binding, one case each, seen as a user sees them: what an edit shows, what a typed entry writes
// into the model, which hint says why an entry is refused, and which entry is marked in the error colours.
#include <memory>
#include <optional>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/framework/form_anc.h"
#include "ui/framework/typed_bindings.h"
#include "util/core/global_vars.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// One real edit bound through a getter and a setter (so that the setter can see the cursor), and a second edit.
struct TOptionsModel {
  double Value = 0.0;
  double Other = 1.0;
  std::optional<Qt::CursorShape> CursorInSetter;  // the override cursor while the setter ran (none: no override)
};

struct TEditCase {
  const char* Name;
  TTransferControlOptions Options;
  int NDec;
  double Min, Max, Mult;
  double Start;
  const char* Shown;  // the edit's text once the dialog is filled
  const char* Typed;
  double Expected;    // the model after the edit was left
  const char* Hint;   // what the hint must hold; "" when the entry is taken
  bool Marked;        // the edit in the error colours after it was left
};

class TOptionsDialog : public TFormAnc {
 public:
  TOptionsDialog(TOptionsModel& aModel, const TEditCase& aCase)
      : TFormAnc(nullptr, QStringLiteral("OptionsDialog")), fModel(aModel), fCase(aCase) {
    auto* layout = new QVBoxLayout(this);
    Value = new QLineEdit(this);
    Other = new QLineEdit(this);
    Ok = new QPushButton(QStringLiteral("OK"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{Value, Other, Ok}) layout->addWidget(w);
    connect(Ok, &QPushButton::clicked, this, [this] { accept(); });
  }
  QLineEdit* Value;
  QLineEdit* Other;
  QPushButton* Ok;
  TTransferControlEdit* Binding = nullptr;

 protected:
  void OnExecute() override {
    TTransferController& c = TransferController();
    Binding = c.AddRecReal(
        1, 0, fCase.NDec, fCase.Min, fCase.Max, fCase.Mult, [this] { return fModel.Value; },
        [this](double v) {
          fModel.Value = v;
          const QCursor* cursor = QGuiApplication::overrideCursor();
          fModel.CursorInSetter = cursor == nullptr ? std::nullopt : std::optional(cursor->shape());
        },
        Value, fCase.Options);
    c.AddRecReal(2, 0, 2, 0.0, 0.0, 1.0, fModel.Other, Other);
  }

 private:
  TOptionsModel& fModel;
  const TEditCase& fCase;
};

class BindingOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    fThousands = ThreadGlobalVars().ThousandCar;
    ThreadGlobalVars().ThousandCar = '\'';
  }
  void TearDown() override { ThreadGlobalVars().ThousandCar = fThousands; }

 private:
  char fThousands = '\0';
};

TEST_F(BindingOptionsTest, EachOptionChangesWhatAnEditShowsTakesAndRefuses) {
  const TEditCase cases[] = {
      {"no option: out of limits refused", 0, 1, 2.0, 98.0, 1.0, 50.0, "50.0", "1", 50.0, "between 2.0 and 98.0", true},
      {"tcoForceMinMaxNoMsg: below, the lower limit", tcoForceMinMaxNoMsg, 1, 2.0, 98.0, 1.0, 50.0, "50.0", "1", 2.0,
       "", false},
      {"tcoForceMinMaxNoMsg: above, the upper limit", tcoForceMinMaxNoMsg, 1, 2.0, 98.0, 1.0, 50.0, "50.0", "120",
       98.0, "", false},
      // 2.5 shows as "3": retyping "2" lies within the rounding of what is shown, so the value stays ...
      {"no option: within the shown rounding", 0, 0, 0.0, 0.0, 1.0, 2.5, "3", "2", 2.5, "", false},
      // ... unless the rounded values are compared.
      {"tcoElimRounded: rounded values differ", tcoElimRounded, 0, 0.0, 0.0, 1.0, 2.5, "3", "2", 2.0, "", false},
      {"tcoLimHintIgnoreMin", tcoLimHintIgnoreMin, 0, -10.0, 50.0, 1.0, 5.0, "5", "60", 5.0, "between 0 and 50", true},
      {"tcoLimHintIgnoreMax", tcoLimHintIgnoreMax, 0, -10.0, 50.0, 1.0, 5.0, "5", "60", 5.0, "between -10 and 0", true},
      {"no option: both limits said", 0, 0, -10.0, 50.0, 1.0, 5.0, "5", "60", 5.0, "between -10 and 50", true},
      {"tcoMoney: grouped, and typed grouped", tcoMoney, 2, 0.0, 0.0, 1.0, 1234567.891, "1'234'567.89", "2'500,5",
       2500.5, "", false},
      {"no option: a thousands mark refused", 0, 2, 0.0, 0.0, 1.0, 1234567.891, "1234567.89", "2'500,5", 1234567.891,
       "only digits", true},
      {"tcoNAValue: n/a typed", tcoNAValue, 1, 0.0, 0.0, 100.0, 0.5, "50.0", "n/a", -9999.0, "", false},
      {"no option: n/a refused", 0, 1, 0.0, 0.0, 100.0, 0.5, "50.0", "n/a", 0.5, "only digits", true},
      {"tcoNoEmpty: an empty entry refused", tcoNoEmpty, 1, 0.0, 0.0, 1.0, 3.0, "3.0", "", 3.0, "cannot be empty",
       true},
      {"no option: an empty entry keeps the value", 0, 1, 0.0, 0.0, 1.0, 3.0, "3.0", "", 3.0, "", false},
      {"tcoHighlightRequired: an empty entry marked", tcoHighlightRequired, 1, 0.0, 0.0, 1.0, 3.0, "3.0", "", 3.0, "",
       true},
      {"tcoHighlightRequired: N/A marked", tcoHighlightRequired | tcoNAValue, 1, 0.0, 0.0, 1.0, 3.0, "3.0", "N/A",
       -9999.0, "", true},
      // An empty entry refused but taken as a limit is no fault of its own: its check judges it, not its emptiness.
      {"tcoHighlightRequired: empty refused, limits forced", tcoHighlightRequired | tcoNoEmpty | tcoForceMinMaxNoMsg, 1,
       2.0, 98.0, 1.0, 50.0, "50.0", "", 50.0, "", false},
      {"tcoHighlightRequired: a value unmarked", tcoHighlightRequired, 1, 0.0, 0.0, 1.0, 3.0, "3.0", "4", 4.0, "",
       false},
  };
  for (const TEditCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TOptionsModel model;
    model.Value = k.Start;
    TOptionsDialog dlg(model, k);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    EXPECT_EQ(dlg.Value->text().toStdString(), k.Shown);
    tarvik_testing::RetypeEdit(dlg.Value, QString::fromUtf8(k.Typed));
    dlg.Other->setFocus();  // leaving the edit reads it back
    EXPECT_DOUBLE_EQ(model.Value, k.Expected);
    const std::string hint = dlg.TransferController().LastHint().toStdString();
    if (*k.Hint == '\0')
      EXPECT_EQ(hint, "");
    else
      EXPECT_NE(hint.find(k.Hint), std::string::npos) << hint;
    EXPECT_EQ(dlg.Binding->Errored(), k.Marked);
    dlg.reject();
  }
}

TEST_F(BindingOptionsTest, TheBusyCursorShowsOnlyWhileAMarkedRealIsWritten) {
  for (const TTransferControlOptions options : {TTransferControlOptions{tcoHourGlass}, TTransferControlOptions{0}}) {
    SCOPED_TRACE(options);
    const TEditCase k{"", options, 1, 0.0, 0.0, 1.0, 1.0, "1.0", "", 0.0, "", false};
    TOptionsModel model;
    model.Value = 1.0;
    TOptionsDialog dlg(model, k);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    tarvik_testing::RetypeEdit(dlg.Value, QStringLiteral("7.5"));
    dlg.Other->setFocus();
    EXPECT_DOUBLE_EQ(model.Value, 7.5);
    if (options == tcoHourGlass) {
      ASSERT_TRUE(model.CursorInSetter.has_value());
      EXPECT_EQ(*model.CursorInSetter, Qt::WaitCursor);
    } else
      EXPECT_FALSE(model.CursorInSetter.has_value());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // given back after the call
    dlg.reject();
  }
}

TEST_F(BindingOptionsTest, ARefusedEntryOutlivesAStoreUntilItsValueChanges) {
  const TEditCase k{"", 0, 1, 0.0, 10.0, 1.0, 5.0, "5.0", "", 0.0, "", false};
  TOptionsModel model;
  model.Value = 5.0;
  TOptionsDialog dlg(model, k);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  tarvik_testing::RetypeEdit(dlg.Value, QStringLiteral("12"));
  dlg.Other->setFocus();
  ASSERT_TRUE(dlg.Binding->Errored());
  // Another entry changes the model: every binding is shown again, but the wrong entry stays for the user to mend.
  tarvik_testing::RetypeEdit(dlg.Other, QStringLiteral("2"));
  dlg.Ok->setFocus();
  EXPECT_DOUBLE_EQ(model.Other, 2.0);
  EXPECT_EQ(dlg.Value->text(), QStringLiteral("12"));
  EXPECT_TRUE(dlg.Binding->Errored());
  // Once the value itself changes elsewhere, the edit shows it and is no longer marked.
  model.Value = 6.0;
  dlg.TransferController().StoreVariables();
  EXPECT_EQ(dlg.Value->text(), QStringLiteral("6.0"));
  EXPECT_FALSE(dlg.Binding->Errored());
  dlg.reject();
}

// A text's edit under the same colours: a required text left empty or "N/A" is marked once shown and once left, a
// refused one (tcoNoEmpty) whatever the options, and a text typed in takes the mark away.
class TTextOptionsDialog : public TFormAnc {
 public:
  TTextOptionsDialog(std::string& aText, TTransferControlOptions aOptions)
      : TFormAnc(nullptr, QStringLiteral("TextOptionsDialog")), fText(aText), fOptions(aOptions) {
    auto* layout = new QVBoxLayout(this);
    Text = new QLineEdit(this);
    Other = new QLineEdit(this);
    layout->addWidget(Text);
    layout->addWidget(Other);
  }
  QLineEdit* Text;
  QLineEdit* Other;
  TTransferControlEditString* Binding = nullptr;

 protected:
  void OnExecute() override {
    Binding = TransferController().AddRecString(1, 20, fText, Text, fOptions);
    TransferController().AddRecString(2, 20, fOther, Other);
  }

 private:
  std::string& fText;
  std::string fOther = "other";
  TTransferControlOptions fOptions;
};

TEST_F(BindingOptionsTest, ATextsEditIsMarkedWhenRequiredAndEmptyOrRefused) {
  struct TCase {
    const char* Name;
    TTransferControlOptions Options;
    const char* Start;
    bool MarkedShown;
    const char* Typed;
    bool MarkedLeft;
  };
  const TCase cases[] = {
      {"required, empty at opening, then typed", tcoHighlightRequired, "", true, "PV-60", false},
      {"required, N/A at opening", tcoHighlightRequired, "N/A", true, "N/A", true},
      {"required, filled, then emptied", tcoHighlightRequired, "PV-60", false, "", true},
      {"no option: an empty text unmarked", 0, "", false, "", false},
      {"tcoNoEmpty: an emptied text refused and marked", tcoNoEmpty, "PV-60", false, "", true},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    std::string text = k.Start;
    TTextOptionsDialog dlg(text, k.Options);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    EXPECT_EQ(dlg.Binding->Errored(), k.MarkedShown);
    tarvik_testing::RetypeEdit(dlg.Text, QString::fromUtf8(k.Typed));
    dlg.Other->setFocus();
    EXPECT_EQ(dlg.Binding->Errored(), k.MarkedLeft);
    EXPECT_EQ(dlg.Text->styleSheet().contains(QStringLiteral("rgb(240, 128, 128)")), k.MarkedLeft);
    dlg.reject();
  }
}

TEST_F(BindingOptionsTest, ARefusedTextOutlivesAStoreUntilItsValueChanges) {
  std::string text = "PV-60";
  TTextOptionsDialog dlg(text, tcoNoEmpty);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  tarvik_testing::RetypeEdit(dlg.Text, QString());
  dlg.Other->setFocus();
  ASSERT_TRUE(dlg.Binding->Errored());
  // The dialog shown again (another entry's change): the emptied text stays for the user to mend, still marked.
  dlg.TransferController().StoreVariables();
  EXPECT_EQ(dlg.Text->text(), QString());
  EXPECT_TRUE(dlg.Binding->Errored());
  EXPECT_EQ(text, "PV-60");
  // Once the text itself changes elsewhere, the edit shows it and is no longer marked.
  text = "PV-72";
  dlg.TransferController().StoreVariables();
  EXPECT_EQ(dlg.Text->text(), QStringLiteral("PV-72"));
  EXPECT_FALSE(dlg.Binding->Errored());
  dlg.reject();
}

// ---- Options of the choices ----

struct TChoiceModel {
  uint8_t Flags = 5;  // bits 0 and 2
  int Position = 3;
  int Item = 20;
  int Nil = 10;
  uint8_t Kind = 2;
};

class TChoiceDialog : public TFormAnc {
 public:
  TChoiceDialog(TChoiceModel& aModel, TTransferControlOptions aInvert)
      : TFormAnc(nullptr, QStringLiteral("ChoiceOptionsDialog")), fModel(aModel), fInvert(aInvert) {
    auto* layout = new QVBoxLayout(this);
    Bit3 = new QCheckBox(QStringLiteral("bit 3"), this);
    BitRadio = new QRadioButton(QStringLiteral("bit 2"), this);
    BitRadio->setAutoExclusive(false);
    Position = new QComboBox(this);
    Item = new QComboBox(this);
    Nil = new QComboBox(this);
    for (int v : {10, 20, 30}) {
      Position->addItem(QString::number(v), v);
      Item->addItem(QString::number(v), v);
    }
    for (int v : {10, 0, 0, 30}) Nil->addItem(v == 0 ? QStringLiteral("(heading)") : QString::number(v), v);
    Ok = new QPushButton(QStringLiteral("OK"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{Bit3, BitRadio, Position, Item, Nil, Ok}) layout->addWidget(w);
    connect(Ok, &QPushButton::clicked, this, [this] { accept(); });
  }
  QCheckBox* Bit3;
  QRadioButton* BitRadio;
  QComboBox* Position;
  QComboBox* Item;
  QComboBox* Nil;
  QPushButton* Ok;

 protected:
  void OnExecute() override {
    TTransferController& c = TransferController();
    AddRecBitCheckBox(c, 1, fModel.Flags, 3, Bit3, fInvert);
    AddRecBitRadioButton(c, 2, fModel.Flags, 2, BitRadio, fInvert);
    c.AddRecInt(3, fModel.Position, Position);                     // by position
    c.AddRecInt(4, fModel.Item, Item, tcoUseItemPointer);          // by the items' values
    c.AddRecInt(5, fModel.Nil, Nil, tcoUseItemPointer | tcoNoNilObject);
  }

 private:
  TChoiceModel& fModel;
  TTransferControlOptions fInvert;
};

class ChoiceOptionsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Dlg = std::make_unique<TChoiceDialog>(Model, GetParam() ? tcoInvert : 0);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  void TearDown() override {
    if (Dlg->isVisible()) Dlg->reject();
  }
  static void Click(QAbstractButton* aButton) {
    QTest::mouseClick(aButton, Qt::LeftButton, {}, QPoint(6, aButton->height() / 2));
  }
  static void Pick(QComboBox* aCombo, Qt::Key aKey) {
    aCombo->setFocus();
    QTest::keyClick(aCombo, aKey);
  }
  TChoiceModel Model;
  std::unique_ptr<TChoiceDialog> Dlg;
};

TEST_P(ChoiceOptionsTest, ABitShowsTurnedOverUnderInvertAndTheClickWritesIt) {
  const bool invert = GetParam();
  // Bit 3 of 5 is clear, bit 2 set.
  EXPECT_EQ(Dlg->Bit3->isChecked(), invert);
  EXPECT_EQ(Dlg->BitRadio->isChecked(), !invert);
  Click(Dlg->Bit3);  // ticked without, unticked with tcoInvert: either way the bit is set
  EXPECT_EQ(Model.Flags, 13);
  EXPECT_EQ(Dlg->Bit3->isChecked(), !invert);
  // A radio button that the user checks sets its bit, or clears it under tcoInvert.
  if (invert) {
    Click(Dlg->BitRadio);  // shown off for the set bit: checking it clears the bit
    EXPECT_EQ(Model.Flags, 9);
    EXPECT_TRUE(Dlg->BitRadio->isChecked());
  } else {
    Model.Flags = 9;
    Dlg->TransferController().StoreVariables();
    EXPECT_FALSE(Dlg->BitRadio->isChecked());
    Click(Dlg->BitRadio);
    EXPECT_EQ(Model.Flags, 13);
  }
}

TEST_P(ChoiceOptionsTest, AComboShowsByPositionOrByItemValue) {
  EXPECT_EQ(Dlg->Position->currentIndex(), 2);  // 3: the third item
  EXPECT_EQ(Dlg->Item->currentIndex(), 1);      // 20: the item carrying 20
  Pick(Dlg->Position, Qt::Key_Home);
  EXPECT_EQ(Model.Position, 1);
  Pick(Dlg->Item, Qt::Key_End);
  EXPECT_EQ(Model.Item, 30);
  // A value no item stands for shows no choice; by position, 0 is none.
  Model.Position = 0;
  Model.Item = 25;
  Dlg->TransferController().StoreVariables();
  EXPECT_EQ(Dlg->Position->currentIndex(), -1);
  EXPECT_EQ(Dlg->Item->currentIndex(), -1);
}

TEST_P(ChoiceOptionsTest, AHeadingWithoutValueStandsForTheNextRealItem) {
  EXPECT_EQ(Dlg->Nil->currentIndex(), 0);
  Dlg->Nil->setFocus();
  QTest::keyClick(Dlg->Nil, Qt::Key_Down);  // the first heading
  EXPECT_EQ(Model.Nil, 30);
  EXPECT_EQ(Dlg->Nil->currentIndex(), 3);
}

INSTANTIATE_TEST_SUITE_P(Invert, ChoiceOptionsTest, ::testing::Bool());

}  // namespace
}  // namespace tarvik::ui
