// Bindings of a stored record's bytes, a choice among radio buttons, a slider and a date with its time, driven as a
// user does in a dialog of the base class; the same bindings moved to another record or another variable.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <variant>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/framework/form_anc.h"
#include "ui/framework/typed_bindings.h"
#include "util/text/dates.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// A record as the stored files hold it: bytes and a date.
struct TByteRecord {
  uint8_t Count = 12;
  uint8_t Level = 40;
  uint8_t Kind = 2;
  uint8_t Flags = 0b10000001;
  int Mode = 7;  // no button stands for it
  TDate When{19, 6, 15, 13, 45, 30};
};

class TTypedDialog : public TFormAnc {
 public:
  explicit TTypedDialog(TByteRecord& aModel) : TFormAnc(nullptr, QStringLiteral("TypedDialog")), fModel(aModel) {
    auto* layout = new QVBoxLayout(this);
    Count = new QLineEdit(this);
    Level = new QSlider(Qt::Horizontal, this);
    Level->setRange(0, 1000);  // wider than a byte holds
    Kind = new QComboBox(this);
    for (int v : {1, 2, 3, 300}) Kind->addItem(QString::number(v), v);
    Flag = new QCheckBox(QStringLiteral("bit 3"), this);
    Modes = new QGroupBox(this);
    auto* modesLayout = new QVBoxLayout(Modes);
    Group = new QButtonGroup(this);
    for (int v : {1, 2, 3}) {
      auto* b = new QRadioButton(QString::number(v), Modes);
      modesLayout->addWidget(b);
      Group->addButton(b, v);
    }
    When = new QDateTimeEdit(this);
    When->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    Ok = new QPushButton(QStringLiteral("OK"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{Count, Level, Kind, Flag, Modes, When, Ok}) layout->addWidget(w);
    connect(Ok, &QPushButton::clicked, this, [this] { accept(); });
  }

  QLineEdit* Count;
  QSlider* Level;
  QComboBox* Kind;
  QCheckBox* Flag;
  QGroupBox* Modes;
  QButtonGroup* Group;
  QDateTimeEdit* When;
  QPushButton* Ok;

 protected:
  void OnExecute() override {
    TTransferController& c = TransferController();
    AddRecIntVar(c, 1, 0, 1000, fModel.Count, Count);
    AddRecTrackBarVar(c, 2, fModel.Level, Level);
    AddRecComboVar(c, 3, fModel.Kind, Kind);
    AddRecBitCheckBox(c, 4, fModel.Flags, 3, Flag);
    c.AddRecRadioGroup(5, [this] { return fModel.Mode; }, [this](int v) { fModel.Mode = v; }, Modes, Group);
    c.AddRecDateTime(6, [this] { return fModel.When; }, [this](TDate d) { fModel.When = d; }, When);
    c.SetChangeInterval(30);
  }

 private:
  TByteRecord& fModel;
};

class TypedBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Dlg = std::make_unique<TTypedDialog>(Model);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  void TearDown() override {
    if (Dlg->isVisible()) Dlg->reject();
  }
  void Retype(QLineEdit* aEdit, const QString& aText) {
    tarvik_testing::RetypeEdit(aEdit, aText);
    Dlg->Ok->setFocus();  // leaving the edit reads it back
  }

  TByteRecord Model;
  std::unique_ptr<TTypedDialog> Dlg;
};

TEST_F(TypedBindingTest, BytesAreShownAndWrittenBackInTheirOwnType) {
  EXPECT_EQ(Dlg->Count->text(), QStringLiteral("12"));
  EXPECT_EQ(Dlg->Level->value(), 40);
  EXPECT_EQ(Dlg->Level->maximum(), 255);  // the slider goes no further than a byte
  EXPECT_EQ(Dlg->Kind->currentText(), QStringLiteral("2"));
  EXPECT_FALSE(Dlg->Flag->isChecked());
  // A number a byte holds is written; one it cannot hold is refused, not wrapped (300 would become 44).
  Retype(Dlg->Count, QStringLiteral("200"));
  EXPECT_EQ(Model.Count, 200);
  Retype(Dlg->Count, QStringLiteral("300"));
  EXPECT_EQ(Model.Count, 200);
  EXPECT_FALSE(Dlg->TransferController().LastHint().isEmpty());
  // The slider moved by the keyboard is read back after the pause.
  Dlg->Level->setFocus();
  for (int i = 0; i < 3; ++i) QTest::keyClick(Dlg->Level, Qt::Key_Right);
  QTRY_COMPARE(Model.Level, 43);
  // The combo item whose value no byte holds gives the byte its largest value, never the wrapped 44; a byte value
  // is written as it is.
  Dlg->Kind->setFocus();
  QTest::keyClick(Dlg->Kind, Qt::Key_End);
  EXPECT_EQ(Model.Kind, 255);
  QTest::keyClick(Dlg->Kind, Qt::Key_Home);
  EXPECT_EQ(Model.Kind, 1);
  // The check box sets its own bit and keeps the others.
  const QPoint onBox(6, Dlg->Flag->height() / 2);
  QTest::mouseClick(Dlg->Flag, Qt::LeftButton, {}, onBox);
  EXPECT_EQ(Model.Flags, 0b10001001);
  QTest::mouseClick(Dlg->Flag, Qt::LeftButton, {}, onBox);
  EXPECT_EQ(Model.Flags, 0b10000001);
}

TEST_F(TypedBindingTest, RadioButtonsWithoutAChoiceKeepTheDialogOpen) {
  EXPECT_EQ(Dlg->Group->checkedId(), -1);
  QTest::mouseClick(Dlg->Ok, Qt::LeftButton);
  EXPECT_TRUE(Dlg->isVisible());
  EXPECT_EQ(Model.Mode, 7);  // nothing written for no choice
  EXPECT_TRUE(Dlg->Modes->isAncestorOf(QApplication::focusWidget()));
  QAbstractButton* second = Dlg->Group->button(2);
  QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(6, second->height() / 2));
  EXPECT_EQ(Model.Mode, 2);
  // What the program writes checks the button without reading it back.
  Model.Mode = 3;
  Dlg->TransferController().StoreVariables();
  EXPECT_TRUE(Dlg->Group->button(3)->isChecked());
  EXPECT_FALSE(Dlg->Group->button(2)->isChecked());
  QTest::mouseClick(Dlg->Ok, Qt::LeftButton);
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_EQ(Dlg->result(), mrOk);
}

TEST_F(TypedBindingTest, ADateKeepsItsTimeOfDay) {
  EXPECT_EQ(Dlg->When->dateTime(), QDateTime(QDate(2019, 6, 15), QTime(13, 45, 30)));
  // The user steps the day: the hour, minute and second stay with it.
  Dlg->When->setFocus();
  Dlg->When->setCurrentSection(QDateTimeEdit::DaySection);
  QTest::keyClick(Dlg->When, Qt::Key_Up);
  Dlg->Ok->setFocus();
  QTRY_COMPARE(Model.When.Day, 16);
  EXPECT_EQ(Model.When, (TDate{19, 6, 16, 13, 45, 30}));
  Dlg->When->setFocus();
  Dlg->When->setCurrentSection(QDateTimeEdit::HourSection);
  QTest::keyClick(Dlg->When, Qt::Key_Down);
  QTRY_COMPARE(Model.When.Hour, 12);
  EXPECT_EQ(Model.When, (TDate{19, 6, 16, 12, 45, 30}));
}

TEST_F(TypedBindingTest, BindingsMovedToAnotherRecordShowAndWriteThatOne) {
  TByteRecord other;
  other.Count = 99;
  other.Level = 7;
  other.Kind = 3;
  other.Flags = 0b00001000;
  TTransferController& c = Dlg->TransferController();
  c.StoreValues();  // what the first record held
  struct TMove {
    int ID;
    void* Var;
  };
  const TMove moves[] = {{1, &other.Count}, {2, &other.Level}, {3, &other.Kind}, {4, &other.Flags}};
  for (const TMove& m : moves) {
    TTransferControl* b = c.GetTransferControl(m.ID);
    ASSERT_TRUE(b->HasStoredValue());
    b->SetEnumVar(m.Var);
    EXPECT_EQ(b->VarPtr(), m.Var) << m.ID;
    EXPECT_FALSE(b->HasStoredValue()) << m.ID;  // nothing remembered of the new record
    b->RestoreValue();
  }
  EXPECT_EQ(c.GetTransferControl(&other.Flags, 3), c.GetTransferControl(4));
  EXPECT_EQ(other.Count, 99);  // giving back what was never remembered changes nothing
  c.StoreVariables();
  EXPECT_EQ(Dlg->Count->text(), QStringLiteral("99"));
  EXPECT_EQ(Dlg->Level->value(), 7);
  EXPECT_EQ(Dlg->Kind->currentText(), QStringLiteral("3"));
  EXPECT_TRUE(Dlg->Flag->isChecked());
  // What the user does goes to the new record, in the byte's own limits.
  Retype(Dlg->Count, QStringLiteral("150"));
  EXPECT_EQ(other.Count, 150);
  Retype(Dlg->Count, QStringLiteral("300"));
  EXPECT_EQ(other.Count, 150);
  Dlg->Level->setFocus();
  for (int i = 0; i < 2; ++i) QTest::keyClick(Dlg->Level, Qt::Key_Right);
  QTRY_COMPARE(other.Level, 9);
  Dlg->Kind->setFocus();
  QTest::keyClick(Dlg->Kind, Qt::Key_Home);
  EXPECT_EQ(other.Kind, 1);
  QTest::mouseClick(Dlg->Flag, Qt::LeftButton, {}, QPoint(6, Dlg->Flag->height() / 2));
  EXPECT_EQ(other.Flags, 0);
  // The values as each binding's kind holds them.
  EXPECT_EQ(c.GetTransferControl(1)->GetKindValue(), MakeRealValue(150.0));
  EXPECT_EQ(c.GetTransferControl(3)->GetKindValue(), TTransferMemValue(1LL));
  EXPECT_EQ(c.GetTransferControl(4)->GetKindValue(), TTransferMemValue(false));
  // The first record is as it was.
  EXPECT_EQ(Model.Count, 12);
  EXPECT_EQ(Model.Level, 40);
  EXPECT_EQ(Model.Kind, 2);
  EXPECT_EQ(Model.Flags, 0b10000001);
  // A binding through a getter and a setter keeps them: only its address changes.
  TTransferControl* dates = c.GetTransferControl(6);
  dates->SetEnumVar(&other.When);
  EXPECT_EQ(dates->VarPtr(), &other.When);
  EXPECT_EQ(dates->GetKindValue(), TTransferMemValue(Model.When));
}

TEST_F(TypedBindingTest, AVariableOfAnotherTypeBringsItsOwnRange) {
  TTransferController& c = Dlg->TransferController();
  int16_t wide = -5;
  TTransferControl* count = c.GetTransferControl(1);
  count->SetVar(wide);
  EXPECT_EQ(count->VarPtr(), &wide);
  c.StoreVariables();
  EXPECT_EQ(Dlg->Count->text(), QStringLiteral("-5"));
  struct TCase {
    const char* Text;
    int16_t Wide;
  };
  // The byte's limits (0 .. 1000 given, 255 held) make way for the 16-bit number's.
  const TCase typed[] = {{"-300", -300}, {"20000", 20000}, {"40000", 20000}, {"-32768", -32768}};
  for (const TCase& k : typed) {
    Retype(Dlg->Count, QString::fromLatin1(k.Text));
    EXPECT_EQ(wide, k.Wide) << k.Text;
  }
  EXPECT_EQ(Model.Count, 12);
  // A kind of variable the control cannot show leaves the binding as it was.
  std::string text = "x";
  TDate day{};
  double real = 0.5;
  float single = 0.5f;
  struct TRefused {
    int ID;
    std::function<void(TTransferControl*)> Bind;
  };
  const TRefused refused[] = {
      {1, [&](TTransferControl* b) { b->SetVar(text); }},
      {4, [&](TTransferControl* b) { b->SetVar(day); }},
      {3, [&](TTransferControl* b) { b->SetVar(single); }},
      {2, [&](TTransferControl* b) { b->SetVar(real); }},
  };
  for (const TRefused& k : refused) {
    TTransferControl* b = c.GetTransferControl(k.ID);
    const void* before = b->VarPtr();
    const size_t kind = b->VarRef().index();
    k.Bind(b);
    EXPECT_EQ(b->VarPtr(), before) << k.ID;
    EXPECT_EQ(b->VarRef().index(), kind) << k.ID;
  }
  Retype(Dlg->Count, QStringLiteral("77"));
  EXPECT_EQ(wide, 77);
  EXPECT_EQ(text, "x");
}

// A date bound to a number's edit is read back from the typed text, day first, and written only when the day
// differs (the time of day it holds stays for a text of the same day); the edit never shows one, and a text that
// is no date is refused without touching it.
TEST_F(TypedBindingTest, ADateTypedInAnEditIsReadBackByItsDay) {
  TTransferController& c = Dlg->TransferController();
  TDate day{19, 6, 15, 13, 45, 30};
  TTransferControl* edit = c.GetTransferControl(1);
  edit->SetVar(day);
  ASSERT_EQ(edit->VarPtr(), &day);
  tarvik_testing::RetypeEdit(Dlg->Count, QStringLiteral("kept"));
  c.StoreVariables();
  EXPECT_EQ(Dlg->Count->text(), QStringLiteral("kept"));
  struct TCase {
    const char* Text;
    bool Reads;
    TDate After;
  };
  const TCase typed[] = {
      {"20/07/19 08:00", true, TDate{19, 7, 20, 8, 0, 0}},
      {"20/07/19 22:30", true, TDate{19, 7, 20, 8, 0, 0}},  // the same day: the hour held stays
      {"03/02/21", true, TDate{21, 2, 3, 0, 0, 0}},
      {"no date", false, TDate{21, 2, 3, 0, 0, 0}},
  };
  for (const TCase& k : typed) {
    tarvik_testing::RetypeEdit(Dlg->Count, QString::fromLatin1(k.Text));
    EXPECT_TRUE(edit->CheckEntry()) << k.Text;  // no number check: its slashes are no fault, its reading judges it
    EXPECT_EQ(edit->RestoreVariable(), k.Reads) << k.Text;
    EXPECT_EQ(CompareTDate(day, k.After), 0) << k.Text << ": " << DateStr(day, "dd/mm/yy hh:nn", false);
  }
  EXPECT_EQ(Model.Count, 12);
}

TEST_F(TypedBindingTest, GettersAndSettersGivenLaterTakeOverFromTheRecord) {
  TTransferController& c = Dlg->TransferController();
  double count = 33.0;
  int level = 100, kind = 3;
  bool flag = true;
  static_cast<TTransferControlEdit*>(c.GetTransferControl(1))
      ->SetAccessors([&] { return count; }, [&](double v) { count = v; });
  static_cast<TTransferControlTrackBar*>(c.GetTransferControl(2))
      ->SetAccessors([&] { return level; }, [&](int v) { level = v; });
  static_cast<TTransferControlComboBox*>(c.GetTransferControl(3))
      ->SetAccessors(TGetter<int>([&] { return kind; }), TSetter<int>([&](int v) { kind = v; }));
  static_cast<TTransferControlCheckBox*>(c.GetTransferControl(4))
      ->SetAccessors([&] { return flag; }, [&](bool v) { flag = v; });
  for (int id : {1, 2, 3, 4}) EXPECT_EQ(c.GetTransferControl(id)->VarPtr(), nullptr) << id;
  EXPECT_EQ(c.GetTransferControl(&Model.Flags, 3), nullptr);  // no binding answers to the record any more
  c.StoreVariables();
  EXPECT_EQ(Dlg->Count->text(), QStringLiteral("33"));
  EXPECT_EQ(Dlg->Level->value(), 100);
  EXPECT_EQ(Dlg->Kind->currentText(), QStringLiteral("3"));
  EXPECT_TRUE(Dlg->Flag->isChecked());
  Retype(Dlg->Count, QStringLiteral("44"));
  EXPECT_DOUBLE_EQ(count, 44.0);
  Dlg->Level->setFocus();
  QTest::keyClick(Dlg->Level, Qt::Key_Left);
  QTRY_COMPARE(level, 99);
  Dlg->Kind->setFocus();
  QTest::keyClick(Dlg->Kind, Qt::Key_Home);
  EXPECT_EQ(kind, 1);
  QTest::mouseClick(Dlg->Flag, Qt::LeftButton, {}, QPoint(6, Dlg->Flag->height() / 2));
  EXPECT_FALSE(flag);
  EXPECT_EQ(Model.Count, 12);
  EXPECT_EQ(Model.Level, 40);
  EXPECT_EQ(Model.Kind, 2);
  EXPECT_EQ(Model.Flags, 0b10000001);
}

// A choice whose item or button carries a value its variable's kind cannot hold writes the nearest value the kind
// holds, never a wrapped one; an Integer goes no lower than -2147483647, through its address as through its setter.
TEST(ChoiceLimitsTest, AChoiceBeyondItsKindIsLimitedToIt) {
  tarvik_testing::EnsureUiApp();
  uint8_t byte = 1;
  int16_t small = 1;
  int whole = 1;
  const int lowest = std::numeric_limits<int>::min();
  struct TCase {
    const char* What;
    int Carried;
    std::function<void(TTransferController&, QComboBox*, QWidget*, QButtonGroup*)> Bind;
    std::function<long long()> Value;
    long long Expected;
  };
  const TCase cases[] = {
      {"byte, combo", 300, [&](auto& c, auto* b, auto*, auto*) { c.AddRecByte(1, byte, b, tcoUseItemPointer); },
       [&] { return byte; }, 255},
      {"byte below 0, combo", -5, [&](auto& c, auto* b, auto*, auto*) { c.AddRecByte(1, byte, b, tcoUseItemPointer); },
       [&] { return byte; }, 0},
      {"small integer, combo", 40000,
       [&](auto& c, auto* b, auto*, auto*) { c.AddRecSmallInt(1, small, b, tcoUseItemPointer); }, [&] { return small; },
       32767},
      {"integer, combo", lowest, [&](auto& c, auto* b, auto*, auto*) { c.AddRecInt(1, whole, b, tcoUseItemPointer); },
       [&] { return whole; }, -2147483647},
      {"integer by its setter, combo", lowest,
       [&](auto& c, auto* b, auto*, auto*) {
         c.AddRecInt(1, [&] { return whole; }, [&](int v) { whole = v; }, b, tcoUseItemPointer);
       },
       [&] { return whole; }, -2147483647},
      {"byte, group", 300, [&](auto& c, auto*, auto* f, auto* g) { c.AddRecByte(1, byte, f, g, tcoUseItemPointer); },
       [&] { return byte; }, 255},
      {"integer, group", lowest, [&](auto& c, auto*, auto* f, auto* g) { c.AddRecInt(1, whole, f, g, tcoUseItemPointer); },
       [&] { return whole; }, -2147483647},
  };
  for (const TCase& k : cases) {
    byte = 1, small = 1, whole = 1;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* combo = new QComboBox(&window);
    combo->addItem(QStringLiteral("one"), 1);
    combo->addItem(QStringLiteral("beyond"), k.Carried);
    auto* frame = new QGroupBox(&window);
    auto* buttons = new QVBoxLayout(frame);
    auto* group = new QButtonGroup(frame);
    for (int id : {1, k.Carried}) {
      auto* b = new QRadioButton(QString::number(id), frame);
      buttons->addWidget(b);
      group->addButton(b, id);
    }
    layout->addWidget(combo);
    layout->addWidget(frame);
    TTransferController controller;
    k.Bind(controller, combo, frame, group);
    window.show();
    controller.StoreVariables();
    controller.SetReady(true);
    // What the user chose, read back by OK.
    {
      const QSignalBlocker quiet(combo);
      combo->setCurrentIndex(1);
    }
    {
      const QSignalBlocker quiet(group);
      group->buttons()[1]->setChecked(true);
    }
    EXPECT_EQ(controller.RestoreVariables(), 0) << k.What;
    EXPECT_EQ(k.Value(), k.Expected) << k.What;
  }
  // An item that carries no number writes nothing and lets the dialog close.
  QWidget window;
  auto* combo = new QComboBox(&window);
  combo->addItem(QStringLiteral("one"), 1);
  combo->addItem(QStringLiteral("text"), QStringLiteral("x"));
  byte = 7;
  TTransferController controller;
  controller.AddRecByte(1, byte, combo, tcoUseItemPointer);
  window.show();
  controller.StoreVariables();
  controller.SetReady(true);
  {
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(1);
  }
  EXPECT_EQ(controller.RestoreVariables(), 0);
  EXPECT_EQ(byte, 7);
}

}  // namespace
}  // namespace tarvik::ui
