// Single-precision numbers, elements of arrays, a file name and a date within limits, typed or stepped as a user
// does in a dialog of the base class.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/framework/form_anc.h"
#include "util/text/number_format.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

struct TEditModel {
  float Gain = 1.5f;
  std::array<float, 3> Losses{0.01f, 0.02f, 0.03f};
  std::array<double, 3> Slopes{0.1, 0.2, 0.3};
  std::string File = "Plant";
  TDate When{19, 12, 31, 10, 30, 0};
};

class TEditDialog : public TFormAnc {
 public:
  TEditDialog(TEditModel& aModel, bool aReversedLimits)
      : TFormAnc(nullptr, QStringLiteral("EditDialog")), fModel(aModel), fReversed(aReversedLimits) {
    auto* layout = new QVBoxLayout(this);
    Gain = new QLineEdit(this);
    Loss = new QLineEdit(this);
    Slope = new QLineEdit(this);
    File = new QLineEdit(this);
    When = new QDateTimeEdit(this);
    When->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    Ok = new QPushButton(QStringLiteral("OK"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{Gain, Loss, Slope, File, When, Ok}) layout->addWidget(w);
    connect(Ok, &QPushButton::clicked, this, [this] { accept(); });
  }
  QLineEdit* Gain;
  QLineEdit* Loss;
  QLineEdit* Slope;
  QLineEdit* File;
  QDateTimeEdit* When;
  QPushButton* Ok;
  TTransferControlEditString* FileBinding = nullptr;

 protected:
  void OnExecute() override {
    TTransferController& c = TransferController();
    c.AddRecSingle(1, 0, 2, 0.0f, 0.0f, 0.0, fModel.Gain, Gain);  // no limits, no multiplier
    // Losses shown in percent, the second element.
    c.AddRecSingleArray(
        2, 6, 1, 0.0, 20.0, 100.0, [this](int i) { return fModel.Losses[i]; },
        [this](int i, float v) { fModel.Losses[i] = v; }, 1, Loss);
    c.AddRecRealArray(
        3, 6, 2, -1.0, 1.0, 1.0, [this](int i) { return fModel.Slopes[i]; },
        [this](int i, double v) { fModel.Slopes[i] = v; }, 2, Slope);
    FileBinding = c.AddRecFileName(4, 40, ".PRJ", fModel.File, File);
    const TDate lo{19, 1, 1, 0, 0, 0}, hi{19, 12, 31, 23, 59, 59};
    c.AddRecDate(
        5, [this] { return fModel.When; }, [this](TDate d) { fModel.When = d; }, When, fReversed ? hi : lo,
        fReversed ? lo : hi);
  }

 private:
  TEditModel& fModel;
  bool fReversed;
};

class EditBindingsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Dlg = std::make_unique<TEditDialog>(Model, GetParam());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  void TearDown() override {
    if (Dlg->isVisible()) Dlg->reject();
  }
  void Retype(QLineEdit* aEdit, const QString& aText) {
    tarvik_testing::RetypeEdit(aEdit, aText);
    Dlg->Ok->setFocus();  // leaving the edit reads it back
  }

  TEditModel Model;
  std::unique_ptr<TEditDialog> Dlg;
};

TEST_P(EditBindingsTest, NumbersAreShownAndReadBackInTheirOwnTypeAndPlace) {
  EXPECT_EQ(Dlg->Gain->text(), QStringLiteral("1.50"));
  EXPECT_EQ(Dlg->Loss->text(), QStringLiteral("2.0"));
  EXPECT_EQ(Dlg->Slope->text(), QStringLiteral("0.30"));
  struct TCase {
    QLineEdit* TEditDialog::*Edit;
    const char* Text;
    float Gain;
    float Loss;
    double Slope;
  };
  const TCase cases[] = {
      {&TEditDialog::Gain, "2.25", 2.25f, 0.02f, 0.3},
      // More than a float holds is refused, not stored as infinite.
      {&TEditDialog::Gain, "400000000000000000000000000000000000000", 2.25f, 0.02f, 0.3},
      {&TEditDialog::Gain, "-3e1", 2.25f, 0.02f, 0.3},  // no exponents
      {&TEditDialog::Loss, "12.5", 2.25f, 0.125f, 0.3},
      {&TEditDialog::Loss, "25", 2.25f, 0.125f, 0.3},  // above its limit
      {&TEditDialog::Slope, "-0,75", 2.25f, 0.125f, -0.75},
  };
  for (const TCase& k : cases) {
    Retype(Dlg.get()->*k.Edit, QString::fromLatin1(k.Text));
    EXPECT_FLOAT_EQ(Model.Gain, k.Gain) << k.Text;
    EXPECT_FLOAT_EQ(Model.Losses[1], k.Loss) << k.Text;
    EXPECT_DOUBLE_EQ(Model.Slopes[2], k.Slope) << k.Text;
  }
  // The other elements stay as they were.
  EXPECT_FLOAT_EQ(Model.Losses[0], 0.01f);
  EXPECT_FLOAT_EQ(Model.Losses[2], 0.03f);
  EXPECT_DOUBLE_EQ(Model.Slopes[1], 0.2);
}

TEST_P(EditBindingsTest, AnArrayElementIsChosenByItsIndexBeforeTheVariable) {
  TTransferController& c = Dlg->TransferController();
  TTransferControl* slope = c.GetTransferControl(3);
  EXPECT_EQ(slope->ArrayIndex(), 2);
  double own = 0.7;
  struct TStep {
    std::function<void()> Act;
    const char* Shown;
  };
  const TStep steps[] = {
      {[&] { slope->SetArrayIndex(0); }, "0.10"},
      // No element named and no variable: nothing to show.
      {[&] { slope->SetArrayIndex(-1); }, "0.00"},
      // No element named: the variable bound by its address.
      {[&] { slope->SetVar(own); }, "0.70"},
      // An element named comes before the address.
      {[&] { slope->SetArrayIndex(1); }, "0.20"},
  };
  for (const TStep& k : steps) {
    k.Act();
    c.StoreVariables();
    EXPECT_EQ(Dlg->Slope->text(), QString::fromLatin1(k.Shown));
  }
  // The user's entry goes to the element shown, and to no other.
  Retype(Dlg->Slope, QStringLiteral("-0.5"));
  EXPECT_DOUBLE_EQ(Model.Slopes[1], -0.5);
  EXPECT_DOUBLE_EQ(Model.Slopes[0], 0.1);
  EXPECT_DOUBLE_EQ(Model.Slopes[2], 0.3);
  EXPECT_DOUBLE_EQ(own, 0.7);
  slope->SetArrayIndex(-1);
  EXPECT_EQ(slope->GetKindValue(), MakeRealValue(0.7));
  Retype(Dlg->Slope, QStringLiteral("0.25"));
  EXPECT_DOUBLE_EQ(own, 0.25);
  EXPECT_DOUBLE_EQ(Model.Slopes[1], -0.5);
}

TEST_P(EditBindingsTest, AFileNameKeepsItsExtension) {
  EXPECT_TRUE(Dlg->FileBinding->IsFileName());
  EXPECT_EQ(Dlg->FileBinding->FileExt(), ".PRJ");
  Retype(Dlg->File, QStringLiteral("Roof east"));
  EXPECT_EQ(Model.File, "Roof east");
}

TEST_P(EditBindingsTest, ADateStaysWithinItsLimitsAndKeepsItsTime) {
  // Limits given reversed are not taken: the date keeps the model's years.
  const bool reversed = GetParam();
  EXPECT_EQ(Dlg->When->dateTime(), QDateTime(QDate(2019, 12, 31), QTime(10, 30, 0)));
  Dlg->When->setFocus();
  Dlg->When->setCurrentSection(QDateTimeEdit::DaySection);
  QTest::keyClick(Dlg->When, Qt::Key_Up);  // the last day of the month
  Dlg->When->setCurrentSection(QDateTimeEdit::YearSection);
  QTest::keyClick(Dlg->When, Qt::Key_Up);
  Dlg->Ok->setFocus();
  QTRY_COMPARE(Model.When.Year, reversed ? 20 : 19);
  EXPECT_EQ(Model.When, (TDate{static_cast<uint8_t>(reversed ? 20 : 19), 12, 31, 10, 30, 0}));
  Dlg->When->setFocus();
  Dlg->When->setCurrentSection(QDateTimeEdit::MonthSection);
  QTest::keyClick(Dlg->When, Qt::Key_Down);
  Dlg->Ok->setFocus();
  QTRY_COMPARE(Model.When.Month, 11);
  EXPECT_EQ(Model.When, (TDate{static_cast<uint8_t>(reversed ? 20 : 19), 11, 30, 10, 30, 0}));
  Dlg->When->setCurrentSection(QDateTimeEdit::YearSection);
  Dlg->When->setFocus();
  QTest::keyClick(Dlg->When, Qt::Key_Down);
  Dlg->Ok->setFocus();
  QTRY_COMPARE(Model.When.Year, 19);
  EXPECT_EQ(Model.When, (TDate{19, 11, 30, 10, 30, 0}));
}

TEST(DateLimitsTest, LimitsAreWholeDaysAndAMissingDateStandsForTheLimitOfTheProgramsDates) {
  tarvik_testing::EnsureUiApp();
  // The controller after the picker it binds, so that it goes first.
  QDateTimeEdit picker;
  TTransferController controller;
  TDate when{20, 6, 15, 12, 0, 0};
  TTransferControlDateTime* c = controller.AddRecDateTime(1, nullptr, nullptr, &picker);
  c->SetVar(when);
  const QDateTime first = picker.minimumDateTime(), last = picker.maximumDateTime();
  struct TCase {
    TDate Min, Max;
    QDateTime ShownMin, ShownMax;
  };
  const auto at = [](int y, int m, int d, int h, int n, int s) { return QDateTime(QDate(y, m, d), QTime(h, n, s)); };
  const TCase cases[] = {
      {{19, 1, 1, 10, 0, 0}, {21, 3, 15, 10, 30, 0}, at(2019, 1, 1, 0, 0, 0), at(2021, 3, 15, 23, 59, 59)},
      // 31 February is no date: the program's first date instead.
      {{20, 2, 31, 0, 0, 0}, {21, 3, 15, 10, 30, 0}, at(1980, 1, 1, 0, 0, 0), at(2021, 3, 15, 23, 59, 59)},
      {{20, 2, 1, 8, 0, 0}, {21, 4, 31, 0, 0, 0}, at(2020, 2, 1, 0, 0, 0), at(2059, 12, 31, 23, 59, 59)},
      // Reversed: the limits stay as they were.
      {{21, 3, 15, 0, 0, 0}, {20, 2, 1, 0, 0, 0}, at(2020, 2, 1, 0, 0, 0), at(2059, 12, 31, 23, 59, 59)},
      // The same day twice: that whole day.
      {{20, 6, 15, 9, 0, 0}, {20, 6, 15, 9, 0, 0}, at(2020, 6, 15, 0, 0, 0), at(2020, 6, 15, 23, 59, 59)},
  };
  EXPECT_EQ(first, at(1980, 1, 1, 0, 0, 0));
  EXPECT_EQ(last, at(2079, 12, 31, 23, 59, 59));
  for (const TCase& k : cases) {
    c->SetParams(k.Min, k.Max);
    EXPECT_EQ(picker.minimumDateTime(), k.ShownMin) << k.Min.Day << "/" << k.Min.Month;
    EXPECT_EQ(picker.maximumDateTime(), k.ShownMax) << k.Max.Day << "/" << k.Max.Month;
  }
  // The last limits hold the value: the store shows it within them.
  c->StoreVariable();
  EXPECT_EQ(picker.dateTime(), at(2020, 6, 15, 12, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(LimitsInEitherOrder, EditBindingsTest, ::testing::Bool());


// A word has its own "N/A", 9999 (it holds no -9999), and takes no sign; a byte has none.
TEST(WholeEditTest, AWordsNotAvailableValueAndTheRoomForASign) {
  tarvik_testing::EnsureUiApp();
  QWidget w;
  auto* wordEdit = new QLineEdit(&w);
  auto* byteEdit = new QLineEdit(&w);
  auto* intEdit = new QLineEdit(&w);
  uint16_t word = 9999;
  uint8_t byte = 7;
  int16_t whole = 3;
  TTransferController c;
  c.AddRecWord(1, 4, 0, 0, word, wordEdit, tcoNAValue);
  EXPECT_EQ(c.AddRecByte(2, 3, 0, 0, byte, byteEdit, tcoNAValue)->Options(), 0);
  c.AddRecSmallInt(3, 4, 0, 0, whole, intEdit);
  c.StoreVariables();
  w.show();
  EXPECT_EQ(wordEdit->text(), QStringLiteral("N/A"));
  EXPECT_EQ(wordEdit->maxLength(), 4);
  EXPECT_EQ(byteEdit->maxLength(), 3);
  EXPECT_EQ(intEdit->maxLength(), 5);  // room for the sign
  wordEdit->setText(QStringLiteral("12"));
  EXPECT_EQ(c.RestoreVariables(), 0);
  EXPECT_EQ(word, 12);
  wordEdit->setText(QStringLiteral("n/a"));
  EXPECT_EQ(c.RestoreVariables(), 0);
  EXPECT_EQ(word, 9999);
}

// What a user may type: an edit of a whole number that cannot be negative takes digits only (and the letters of
// "N/A" where that is allowed); a signed one keeps its sign.
TEST(WholeEditTest, AnUnsignedEditTakesDigitsOnlyAsTyped) {
  tarvik_testing::EnsureUiApp();
  QWidget w;
  auto* wordEdit = new QLineEdit(&w);
  auto* byteEdit = new QLineEdit(&w);
  auto* intEdit = new QLineEdit(&w);
  uint16_t word = 1;
  uint8_t byte = 7;
  int16_t whole = 3;
  TTransferController c;
  c.AddRecWord(1, 4, 0, 0, word, wordEdit, tcoNAValue);
  c.AddRecByte(2, 3, 0, 0, byte, byteEdit);
  c.AddRecSmallInt(3, 4, 0, 0, whole, intEdit);
  w.show();
  const struct {
    QLineEdit* Edit;
    const char* Typed;
    const char* Shown;
  } cases[] = {{byteEdit, "1-x2", "12"}, {byteEdit, "+3.5", "35"}, {wordEdit, "N/A", "N/A"},
               {wordEdit, "4-2", "42"}, {intEdit, "-12", "-12"}};
  for (const auto& k : cases) {
    k.Edit->clear();
    QTest::keyClicks(k.Edit, QString::fromUtf8(k.Typed));
    EXPECT_EQ(k.Edit->text(), QString::fromUtf8(k.Shown)) << k.Typed;
  }
  EXPECT_EQ(c.RestoreVariables(), 0);
  EXPECT_EQ(byte, 35);
  EXPECT_EQ(word, 42);
  EXPECT_EQ(whole, -12);
}

// A value chosen in a slider or a date picker is read back at once, without the pause of a typed entry; a
// drop-down bound to a string gives its typed text back even while it is not showing.
TEST(ChosenValueTest, ASliderOrPickerReadsBackAtOnceAndAHiddenDropDownGivesItsText) {
  tarvik_testing::EnsureUiApp();
  QWidget w;
  auto* slider = new QSlider(Qt::Horizontal, &w);
  auto* picker = new QDateTimeEdit(&w);
  auto* combo = new QComboBox(&w);
  combo->setEditable(true);
  int level = 3;
  TDate when{20, 5, 6, 10, 0, 0};
  std::string town = "Bern";
  TTransferController c;
  c.AddRecInt(1, 0, 10, level, slider);
  c.AddRecDateTime(2, [&when] { return when; }, [&when](const TDate& aDate) { when = aDate; }, picker);
  c.AddRecString(3, 20, town, combo);
  c.StoreVariables();
  w.show();
  c.SetReady(true);
  slider->setFocus();
  QTest::keyClick(slider, Qt::Key_Right);
  EXPECT_EQ(level, 4);
  picker->setDate(QDate(2020, 5, 7));
  EXPECT_EQ(when.Day, 7);
  combo->hide();
  combo->setEditText(QStringLiteral("Thun"));
  EXPECT_EQ(c.RestoreVariables(), 0);
  EXPECT_EQ(town, "Thun");
}

// A step reads the text within the limits less the step first: a text below the lower limit steps from that limit,
// one at the upper limit stays there.
TEST(WholeEditTest, AStepReadsTheTextWithinTheLimitsFirst) {
  tarvik_testing::EnsureUiApp();
  QWidget w;
  auto* edit = new QLineEdit(&w);
  double v = 5.0;
  TTransferController c;
  TTransferControlEdit* e = c.AddRecReal(1, 6, 2, 2.0, 10.0, 1.0, v, edit);
  e->SetUpDown(nullptr, nullptr, 0.1);
  w.show();
  const struct {
    const char* Text;
    int Steps;
    const char* Shown;
  } cases[] = {{"1", 1, "2.10"}, {"9.95", 1, "10.00"}, {"10", 1, "10.00"}, {"11", -1, "9.90"}};
  for (const auto& k : cases) {
    edit->setText(QString::fromUtf8(k.Text));
    e->Step(k.Steps);
    EXPECT_EQ(edit->text(), QString::fromUtf8(k.Shown)) << k.Text;
  }
  EXPECT_EQ(v, 5.0);  // the text only
}

// A whole number wider than its label is cut and led by an asterisk.
TEST(WholeEditTest, AWholeNumberTooWideForItsLabel) {
  tarvik_testing::EnsureUiApp();
  QWidget w;
  auto* label = new QLabel(&w);
  int n = 123456;
  TTransferController c;
  c.AddRecInt(1, 0, 0, [&n] { return n; }, label)->SetNCar(4);
  c.StoreVariables();
  EXPECT_EQ(label->text(), QStringLiteral("*456"));
  n = 42;
  c.StoreVariables();
  EXPECT_EQ(label->text(), QStringLiteral("42"));
}

// A real wider than its edit (a tank of 12000000 m3 in an edit of 6 characters, within its limits) is shown whole
// with its decimals and comes back unchanged from an untouched edit; a wider one can be typed.
TEST(WholeEditTest, ARealWiderThanItsEditIsShownWholeAndReadBackUnchanged) {
  tarvik_testing::EnsureUiApp();
  QWidget w;
  auto* edit = new QLineEdit(&w);
  double volume = 12000000.0;
  TTransferController c;
  c.AddRecReal(1, 6, 1, 0.0, 20000000.0, 1.0, volume, edit);
  w.show();
  for (const double v : {12000000.0, 1234567.8, 20000000.0}) {
    volume = v;
    c.StoreVariables();
    EXPECT_EQ(edit->text().toStdString(), FixedPointText(v, 1));
    EXPECT_EQ(c.RestoreVariables(), 0);
    EXPECT_EQ(volume, v);
  }
  edit->clear();
  QTest::keyClicks(edit, QStringLiteral("19876543.2"));
  EXPECT_EQ(c.RestoreVariables(), 0);
  EXPECT_DOUBLE_EQ(volume, 19876543.2);
}

// A text longer than its edit or label is cut by characters: an accented letter is kept whole or left out, never
// split into a broken character that the read-back would write into the model.
TEST(WholeEditTest, ATextIsCutByCharactersNotBytes) {
  tarvik_testing::EnsureUiApp();
  QWidget w;
  auto* edit = new QLineEdit(&w);
  auto* label = new QLabel(&w);
  std::string name = "\xC3\x89t\xC3\xA9 \xC3\xA0 S\xC3\xA8te";  // "Été à Sète"
  std::string shown = name;
  TTransferController c;
  c.AddRecString(1, 3, name, edit);
  c.AddRecString(2, 4, shown, label);
  w.show();
  c.StoreVariables();
  EXPECT_EQ(edit->text(), QString::fromUtf8("\xC3\x89t\xC3\xA9"));
  EXPECT_EQ(label->text(), QString::fromUtf8("\xC3\x89t\xC3\xA9 "));
  EXPECT_EQ(c.RestoreVariables(), 0);
  EXPECT_EQ(name, "\xC3\x89t\xC3\xA9");
}

}  // namespace
}  // namespace tarvik::ui
