// Registrations through getters and setters (and the angle and date ones by reference), made by a dialog through
// its own registration names and driven as a user does: what the controls show, what the user's entries write
// into the model in the model's own types, and the options each registration leaves on its binding.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/framework/control_adaptor.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/labeled_edit.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

enum class TSky : uint8_t { skClear, skCloudy, skRain };

struct TAccessorModel {
  uint8_t Count = 12;
  uint8_t Kind = 2;  // chosen among items that carry 1, 2, 3 and 300
  uint16_t Level = 300;
  uint16_t Flags = 0b1000'0000'0001;
  int8_t Signs = 0;
  bool Sunny = false;
  bool Winter = true;
  float Gain = 1.5f;
  std::string Town = "Lisbon";
  int16_t Step = 2;
  double Tilt = 0.5;  // radians
  TDate Day{20, 3, 15, 10, 0, 0};
  TSky Sky = TSky::skCloudy;
};

class TAccessorDialog : public TFormAnc {
 public:
  explicit TAccessorDialog(TAccessorModel& aModel)
      : TFormAnc(nullptr, QStringLiteral("AccessorDialog")), fModel(aModel) {
    auto* layout = new QVBoxLayout(this);
    Count = new QLineEdit(this);
    Kind = new QComboBox(this);
    for (int v : {1, 2, 3, 300}) Kind->addItem(QString::number(v), v);
    auto* levels = new QGroupBox(this);
    auto* levelsLayout = new QVBoxLayout(levels);
    for (int k = 0; k < 2; ++k) {
      Levels[k] = new QRadioButton(QString::number(300 * (k + 1)), levels);
      levelsLayout->addWidget(Levels[k]);
    }
    Flag = new QCheckBox(QStringLiteral("bit 3"), this);
    Sign = new QRadioButton(QStringLiteral("bit 7"), this);
    Sign->setAutoExclusive(false);  // no choice with the level buttons beside it
    Sunny = new QComboBox(this);
    Sunny->addItems({QStringLiteral("No"), QStringLiteral("Yes")});
    Seasons = new QGroupBox(this);
    auto* seasons = new QVBoxLayout(Seasons);
    SeasonGroup = new QButtonGroup(this);
    for (int k = 0; k < 2; ++k) {
      Season[k] = new QRadioButton(k == 0 ? QStringLiteral("Summer") : QStringLiteral("Winter"), Seasons);
      seasons->addWidget(Season[k]);
      SeasonGroup->addButton(Season[k]);
    }
    Gain = new QLineEdit(this);
    Town = new QLabel(this);
    Step = new QSlider(Qt::Horizontal, this);
    Tilt = new TLabeledEdit(QStringLiteral("Tilt"), this);
    Day = new QDateTimeEdit(this);
    Skies = new QGroupBox(this);
    auto* skies = new QVBoxLayout(Skies);
    for (int k = 0; k < 3; ++k) {
      Sky[k] = new QRadioButton(QString::number(k), Skies);
      skies->addWidget(Sky[k]);
    }
    Ok = new QPushButton(QStringLiteral("OK"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{Count, Kind, Levels[0]->parentWidget(), Flag, Sign, Sunny,
                                                      Seasons, Gain, Town, Step, Tilt, Day, Skies, Ok})
      layout->addWidget(w);
    connect(Ok, &QPushButton::clicked, this, [this] { accept(); });
  }

  QLineEdit* Count;
  QComboBox* Kind;
  QRadioButton* Levels[2];
  QCheckBox* Flag;
  QRadioButton* Sign;
  QComboBox* Sunny;
  QGroupBox* Seasons;
  QButtonGroup* SeasonGroup;
  QRadioButton* Season[2];
  QLineEdit* Gain;
  QLabel* Town;
  QSlider* Step;
  TLabeledEdit* Tilt;
  QDateTimeEdit* Day;
  QGroupBox* Skies;
  QRadioButton* Sky[3];
  QPushButton* Ok;

 protected:
  void OnExecute() override {
    TAccessorModel& m = fModel;
    AddRecByte(
        1, 3, 0, 0, [&m] { return m.Count; }, [&m](uint8_t v) { m.Count = v; }, Count);
    AddRecByte(
        2, [&m] { return m.Kind; }, [&m](uint8_t v) { m.Kind = v; }, Kind, tcoUseItemPointer);
    for (int k = 0; k < 2; ++k)
      AddRecWord(
          3 + k, static_cast<uint16_t>(300 * (k + 1)), [&m] { return m.Level; }, [&m](uint16_t v) { m.Level = v; },
          Levels[k]);
    AddRecBit<uint16_t>(
        5, 3, [&m] { return m.Flags; }, [&m](uint16_t v) { m.Flags = v; }, Flag);
    AddRecBit<int8_t>(
        6, 7, [&m] { return m.Signs; }, [&m](int8_t v) { m.Signs = v; }, Sign);
    AddRecBoolean(
        7, [&m] { return m.Sunny; }, [&m](bool v) { m.Sunny = v; }, Sunny);
    AddRecBoolean(
        8, [&m] { return m.Winter; }, [&m](bool v) { m.Winter = v; }, Seasons, SeasonGroup);
    AddRecSingle(
        9, 8, 2, 0.0f, 0.0f, 1.0, [&m] { return m.Gain; }, [&m](float v) { m.Gain = v; }, Gain);
    AddRecString(
        10, 3, [&m] { return m.Town; }, Town);
    AddRecSmallInt(
        11, -5, 5, [&m] { return m.Step; }, [&m](int16_t v) { m.Step = v; }, Step);
    AddRecAngle(12, 8, 4, 0.0, 90.0, m.Tilt, Tilt);
    AddRecDate(13, TDate{20, 1, 1, 0, 0, 0}, TDate{20, 12, 31, 0, 0, 0}, m.Day, Day);
    for (int k = 0; k < 3; ++k) AddRecRadioButton(14 + k, static_cast<TSky>(k), m.Sky, Sky[k]);
  }

 private:
  TAccessorModel& fModel;
};

class AccessorBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Dlg = std::make_unique<TAccessorDialog>(Model);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  void TearDown() override {
    if (Dlg->isVisible()) Dlg->reject();
  }

  TAccessorModel Model;
  std::unique_ptr<TAccessorDialog> Dlg;
};

// A typed number the type cannot hold is refused; a chosen one is limited to what the type holds.
TEST_F(AccessorBindingTest, WholeNumbersReachTheirSettersWithinWhatTheirTypeHolds) {
  EXPECT_EQ(Dlg->Count->text(), QStringLiteral("12"));
  tarvik_testing::Type(Dlg->Count, QStringLiteral("300"));
  EXPECT_EQ(Model.Count, 12) << "a byte cannot hold 300";
  tarvik_testing::Type(Dlg->Count, QStringLiteral("42"));
  EXPECT_EQ(Model.Count, 42);

  EXPECT_EQ(Dlg->Kind->currentIndex(), 1);
  Dlg->Kind->setFocus();
  QTest::keyClick(Dlg->Kind, Qt::Key_End);  // the last item, carrying 300
  EXPECT_EQ(Model.Kind, 255) << "300 limited to the byte, never wrapped to 44";
  EXPECT_EQ(Dlg->Kind->currentIndex(), -1) << "the combo box shows the model's value again: no item carries 255";
  tarvik_testing::Choose(Dlg->Kind, 2);
  EXPECT_EQ(Model.Kind, 3);

  EXPECT_TRUE(Dlg->Levels[0]->isChecked());
  EXPECT_FALSE(Dlg->Levels[1]->isChecked());
  tarvik_testing::Press(Dlg->Levels[1]);
  EXPECT_EQ(Model.Level, 600);

  // The slider offers the limits given, and writes a 16-bit number.
  EXPECT_EQ(Dlg->Step->minimum(), -5);
  EXPECT_EQ(Dlg->Step->maximum(), 5);
  EXPECT_EQ(Dlg->Step->value(), 2);
}

TEST_F(AccessorBindingTest, ABitThroughItsAccessorsChangesThatBitAlone) {
  EXPECT_FALSE(Dlg->Flag->isChecked());
  tarvik_testing::Press(Dlg->Flag);
  EXPECT_EQ(Model.Flags, 0b1000'0000'1001);
  tarvik_testing::Press(Dlg->Flag);
  EXPECT_EQ(Model.Flags, 0b1000'0000'0001);

  EXPECT_FALSE(Dlg->Sign->isChecked());
  tarvik_testing::Press(Dlg->Sign);
  EXPECT_EQ(Model.Signs, -128) << "the sign bit of a signed byte is one bit like the others";
}

TEST_F(AccessorBindingTest, FlagsTextsAndSinglesThroughAccessors) {
  EXPECT_EQ(Dlg->Sunny->currentIndex(), 0);
  tarvik_testing::Choose(Dlg->Sunny, 1);
  EXPECT_TRUE(Model.Sunny);

  EXPECT_TRUE(Dlg->Season[1]->isChecked());
  tarvik_testing::Press(Dlg->Season[0]);
  EXPECT_FALSE(Model.Winter);

  EXPECT_EQ(Dlg->Town->text(), QStringLiteral("Lis"));

  tarvik_testing::Type(Dlg->Gain, QStringLiteral("1e39"));
  EXPECT_EQ(Model.Gain, 1.5f) << "more than a single holds";
  tarvik_testing::Type(Dlg->Gain, QStringLiteral("2.25"));
  EXPECT_EQ(Model.Gain, 2.25f);
}

TEST_F(AccessorBindingTest, AnAngleAndADateByReference) {
  // 0.5 rad x 57.29578778556937 = 28.6478938...
  EXPECT_EQ(Dlg->Tilt->text(), QStringLiteral("28.6479"));
  tarvik_testing::Type(Dlg->Tilt, QStringLiteral("95"));
  EXPECT_EQ(Model.Tilt, 0.5) << "95 degrees is above the limit of 90";
  tarvik_testing::Type(Dlg->Tilt, QStringLiteral("30"));
  EXPECT_NEAR(Model.Tilt, 30.0 * 0.01745329, 1e-12);

  EXPECT_EQ(Dlg->Day->date(), QDate(2020, 3, 15));
  EXPECT_EQ(Dlg->Day->minimumDate(), QDate(2020, 1, 1));
  EXPECT_EQ(Dlg->Day->maximumDate(), QDate(2020, 12, 31));
}

TEST_F(AccessorBindingTest, AnEnumerationsRadioButtonsAreOrdinaryRadioButtonBindings) {
  auto* b = dynamic_cast<TTransferControlRadioButton*>(Dlg->TransferController().GetTransferControl(16));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->CheckedValue(), 2);
  EXPECT_TRUE(Dlg->Sky[1]->isChecked());
  tarvik_testing::Press(Dlg->Sky[2]);
  EXPECT_EQ(Model.Sky, TSky::skRain);
  EXPECT_FALSE(Dlg->Sky[1]->isChecked());
}

// The options each registration leaves on its binding.
TEST(AccessorRegistration, OptionsOfTheRegistrations) {
  tarvik_testing::EnsureUiApp();
  QWidget w;
  TTransferController c;
  auto* edit = new QLineEdit(&w);
  auto* box = new QCheckBox(&w);
  auto* combo = new QComboBox(&w);
  auto* frame = new QGroupBox(&w);
  auto* group = new QButtonGroup(&w);
  group->addButton(new QRadioButton(frame), 4);
  uint8_t byte = 0;
  uint16_t word = 0;
  TSky sky = TSky::skClear;

  EXPECT_EQ(c.AddRecByte(
                 1, 3, 0, 0, [] { return uint8_t{0}; }, [](uint8_t) {}, edit, tcoNAValue | tcoNoMsgBox)
                ->Options(),
            tcoNoMsgBox);
  EXPECT_EQ(c.AddRecWord(
                 2, 5, 0, 0, [] { return uint16_t{0}; }, [](uint16_t) {}, edit, tcoNAValue)
                ->Options(),
            tcoNAValue)
      << "a word's N/A is 9999";
  auto* bit = c.AddRecBit<uint16_t>(
      3, 3, [&] { return word; }, [&](uint16_t v) { word = v; }, box, tcoInvert);
  EXPECT_EQ(bit->Options(), tcoInvert | tcoModifyBit);
  EXPECT_EQ(bit->Bit(), 3);
  EXPECT_EQ(c.AddRecComboBox(4, sky, combo)->Options(), tcoUseItemPointer);
  EXPECT_EQ(c.AddRecRadioGroup(5, sky, frame, group)->Options(), 0) << "the options given, nothing added";
  EXPECT_EQ(c.AddRecRadioGroup(6, sky, frame, group, tcoUseItemPointer)->Options(), tcoUseItemPointer);
  auto enumGet = [] { return 0; };
  auto enumSet = [](int) {};
  EXPECT_EQ(c.AddRecEnum(8, enumGet, enumSet, combo)->Options(), tcoUseItemPointer) << "no options: the item values";
  EXPECT_EQ(c.AddRecEnum(9, enumGet, enumSet, combo, tcoNoNilObject)->Options(), tcoNoNilObject | tcoUseItemPointer);
  EXPECT_EQ(c.AddRecByte(
                 7, [&] { return byte; }, [&](uint8_t v) { byte = v; }, frame, group, tcoNAValue)
                ->Options(),
            0);
  // An int's edit takes no width: its text keeps the edit's own length.
  const int ownLength = edit->maxLength();
  c.AddRecInt(
      8, 0, 10, [] { return 0; }, [](int) {}, edit);
  EXPECT_EQ(edit->maxLength(), ownLength);
  c.AddRecByte(
      9, 3, 0, 0, [] { return uint8_t{0}; }, [](uint8_t) {}, edit);
  EXPECT_EQ(edit->maxLength(), 3);
}

}  // namespace
}  // namespace tarvik::ui
