// Values of any type shown in combo boxes and radio buttons through adaptors, driven as a user does in a dialog of
// the base class: an enumeration with a caption for "none", a text chosen from a list, one value among radio
// buttons, an enumeration in a check box, and a list on a page the user does not see.
#include <memory>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/framework/control_adaptor.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/phys_quant_adaptor.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

enum class TPlotKind : uint8_t { pkNone, pkLine, pkBar, pkPie };
enum class TMode : uint8_t { mdOff, mdAuto, mdManual, mdTest };

struct TAdaptorModel {
  TPlotKind Plot = TPlotKind::pkBar;
  std::string City = "Lyon";
  TMode Mode = TMode::mdAuto;
  TMode Switch = TMode::mdManual;
  TPlotKind Hidden = TPlotKind::pkLine;
  int ModeWrites = 0;
};

class TAdaptorDialog : public TFormAnc {
 public:
  explicit TAdaptorDialog(TAdaptorModel& aModel) : TFormAnc(nullptr, QStringLiteral("AdaptorDialog")), fModel(aModel) {
    auto* layout = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    auto* first = new QWidget;
    auto* firstLayout = new QVBoxLayout(first);
    Plot = new QComboBox(first);
    City = new QComboBox(first);
    firstLayout->addWidget(Plot);
    firstLayout->addWidget(City);
    for (const char* caption : {"Off", "Auto", "Manual"}) {
      auto* b = new QRadioButton(QString::fromLatin1(caption), first);
      firstLayout->addWidget(b);
      Modes.push_back(b);
    }
    Switch = new QCheckBox(QStringLiteral("Manual"), first);
    firstLayout->addWidget(Switch);
    auto* second = new QWidget;
    auto* secondLayout = new QVBoxLayout(second);
    Hidden = new QComboBox(second);
    secondLayout->addWidget(Hidden);
    Tabs->addTab(first, QStringLiteral("First"));
    Tabs->addTab(second, QStringLiteral("Second"));
    Ok = new QPushButton(QStringLiteral("OK"), this);
    layout->addWidget(Tabs);
    layout->addWidget(Ok);
    connect(Ok, &QPushButton::clicked, this, [this] { accept(); });
  }

  QTabWidget* Tabs;
  QComboBox* Plot;
  QComboBox* City;
  std::vector<QRadioButton*> Modes;
  QCheckBox* Switch;
  QComboBox* Hidden;
  QPushButton* Ok;
  TComboBoxAdaptor<TPlotKind>* PlotList = nullptr;
  TComboBoxAdaptor<std::string>* CityList = nullptr;

 protected:
  void OnExecute() override {
    TTransferController& c = TransferController();
    PlotList = c.AddRecAdaptor<TPlotKind>(
        1, [this] { return fModel.Plot; }, [this](TPlotKind v) { fModel.Plot = v; }, Plot, tcoNoNilObject);
    PlotList->AddEntry(QStringLiteral("(none)"), TPlotKind::pkNone);
    PlotList->AddEntry(QStringLiteral("Line"), TPlotKind::pkLine);
    PlotList->AddEntry(QStringLiteral("Bar"), TPlotKind::pkBar);
    PlotList->AddEntry(QStringLiteral("Pie"), TPlotKind::pkPie);
    CityList = c.AddRecAdaptor<std::string>(2, fModel.City, City);
    for (const char* city : {"Geneva", "Lyon", "Turin"}) CityList->AddEntry(QString::fromLatin1(city), city);
    for (int i = 0; i < 3; ++i) {
      auto* b = c.AddRecRadioButton<TMode>(10 + i, static_cast<TMode>(i), fModel.Mode, Modes[i]);
      (void)b;
    }
    c.AddRecCheckBox<TMode>(20, TMode::mdAuto, TMode::mdManual, fModel.Switch, Switch);
    auto* hidden = c.AddRecAdaptor<TPlotKind>(30, fModel.Hidden, Hidden);
    hidden->AddEntry(QStringLiteral("Line"), TPlotKind::pkLine);
    hidden->AddEntry(QStringLiteral("Pie"), TPlotKind::pkPie);
  }

 private:
  TAdaptorModel& fModel;
};

class ControlAdaptorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Dlg = std::make_unique<TAdaptorDialog>(Model);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  void TearDown() override {
    if (Dlg->isVisible()) Dlg->reject();
  }
  // The user picks an item with the keyboard (the list's own "activated").
  static void Pick(QComboBox* aCombo, Qt::Key aKey) {
    aCombo->setFocus();
    QTest::keyClick(aCombo, aKey);
  }
  static void ClickButton(QAbstractButton* aButton) {
    QTest::mouseClick(aButton, Qt::LeftButton, {}, QPoint(6, aButton->height() / 2));
  }

  TAdaptorModel Model;
  std::unique_ptr<TAdaptorDialog> Dlg;
};

TEST_F(ControlAdaptorTest, ChoicesShowTheModelAndWriteTheChosenValue) {
  EXPECT_EQ(Dlg->Plot->currentText(), QStringLiteral("Bar"));
  EXPECT_EQ(Dlg->City->currentText(), QStringLiteral("Lyon"));
  EXPECT_TRUE(Dlg->Modes[1]->isChecked());
  EXPECT_FALSE(Dlg->Modes[0]->isChecked());
  EXPECT_TRUE(Dlg->Switch->isChecked());
  // The caption for "none" is no choice of its own: it stands for the first real choice below it.
  Pick(Dlg->Plot, Qt::Key_Home);
  EXPECT_EQ(Model.Plot, TPlotKind::pkLine);
  EXPECT_EQ(Dlg->Plot->currentText(), QStringLiteral("Line"));
  Pick(Dlg->Plot, Qt::Key_End);
  EXPECT_EQ(Model.Plot, TPlotKind::pkPie);
  Pick(Dlg->City, Qt::Key_End);
  EXPECT_EQ(Model.City, "Turin");
  // The check box writes its two values; the radio button the user turns on writes its own at the click (choosing
  // acts as leaving the control).
  ClickButton(Dlg->Switch);
  EXPECT_EQ(Model.Switch, TMode::mdAuto);
  ClickButton(Dlg->Modes[2]);
  EXPECT_EQ(Model.Mode, TMode::mdManual);
  TTransferController& c = Dlg->TransferController();
  EXPECT_TRUE(c.HasVariableChanged(12));
  EXPECT_FALSE(c.HasVariableChanged(10));  // an off button writes nothing
  EXPECT_FALSE(c.HasVariableChanged(11));
  EXPECT_TRUE(Dlg->Modes[2]->isChecked());
  EXPECT_FALSE(Dlg->Modes[1]->isChecked());
  QTest::mouseClick(Dlg->Ok, Qt::LeftButton);
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_EQ(Model.Mode, TMode::mdManual);
}

TEST_F(ControlAdaptorTest, NoChoiceLeavesTheModelAsItWas) {
  // A value no item stands for shows as no choice; OK then keeps the model's value, not the type's default.
  Model.City = "Oslo";
  Model.Mode = TMode::mdTest;  // no button stands for it
  Model.Switch = TMode::mdTest;
  Dlg->TransferController().StoreVariables();
  EXPECT_EQ(Dlg->City->currentIndex(), -1);
  for (QRadioButton* b : Dlg->Modes) EXPECT_FALSE(b->isChecked()) << b->text().toStdString();
  EXPECT_FALSE(Dlg->Switch->isChecked());
  QTest::mouseClick(Dlg->Ok, Qt::LeftButton);
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_EQ(Model.City, "Oslo");
  EXPECT_EQ(Model.Mode, TMode::mdTest);
  EXPECT_EQ(Model.Switch, TMode::mdTest);  // neither of the box's values is read back over it
}

TEST_F(ControlAdaptorTest, AListOnAPageNotShowingIsNotReadBack) {
  EXPECT_EQ(Dlg->Hidden->currentText(), QStringLiteral("Line"));
  Dlg->Hidden->setCurrentIndex(1);
  QTest::mouseClick(Dlg->Ok, Qt::LeftButton);
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_EQ(Model.Hidden, TPlotKind::pkLine);
}

TEST_F(ControlAdaptorTest, ABindingRefusesAControlOfAnotherClass) {
  TTransferController& c = Dlg->TransferController();
  auto* other = new QLineEdit(Dlg.get());
  auto* another = new QComboBox(Dlg.get());
  EXPECT_FALSE(c.SetControl(1, other));
  EXPECT_EQ(c.GetTransferControl(1)->Control(), Dlg->Plot);
  EXPECT_NE(c.GetTransferControl(1)->Message().find("invalid control type : QLineEdit"), std::string::npos);
  EXPECT_FALSE(c.SetControl(10, another));
  EXPECT_FALSE(c.SetControl(10, nullptr));
  EXPECT_TRUE(c.SetControl(1, another));
  // The dialog refills the list it now shows through the same adaptor.
  Dlg->PlotList->AddEntry(QStringLiteral("Pie"), TPlotKind::pkPie);
  Dlg->PlotList->AddEntry(QStringLiteral("Bar"), TPlotKind::pkBar);
  c.StoreVariable(1);
  EXPECT_EQ(another->currentText(), QStringLiteral("Bar"));
}

// ---- The list itself, as a dialog fills and refills it ----

struct TListCase {
  const char* Name;
  bool NoNil;
  std::vector<std::pair<const char*, int>> Items;  // caption and value; value 0 is the default
  int Selected;                                     // before reading
  int ExpectValue;
  int ExpectSelected;  // after reading
};

TEST(ComboBoxAdaptor, ReadingAChoice) {
  tarvik_testing::EnsureUiApp();
  const TListCase cases[] = {
      {"caption for none first", true, {{"(none)", 0}, {"a", 1}, {"b", 2}, {"c", 3}}, 0, 1, 1},
      {"caption for none last", true, {{"a", 1}, {"b", 2}, {"(none)", 0}}, 2, 0, 2},
      {"no choice takes the first value", true, {{"(none)", 0}, {"a", 1}, {"b", 2}}, -1, 1, 1},
      {"no choice, no values", true, {{"(none)", 0}, {"(all)", 0}}, -1, 0, 1},
      {"no choice in an empty list", true, {}, -1, 0, -1},
      {"no choice without the option", false, {{"a", 1}, {"b", 2}}, -1, 0, -1},
      {"the default as a value without the option", false, {{"zero", 0}, {"a", 1}}, 0, 0, 0},
  };
  for (const TListCase& k : cases) {
    QComboBox combo;
    TComboBoxAdaptor<int> list(&combo);
    list.SetOptions(k.NoNil ? tcoNoNilObject : 0);
    for (const auto& [caption, value] : k.Items) list.AddEntry(QString::fromLatin1(caption), value);
    combo.setCurrentIndex(k.Selected);
    EXPECT_EQ(list.GetControlValue(), k.ExpectValue) << k.Name;
    EXPECT_EQ(combo.currentIndex(), k.ExpectSelected) << k.Name;
  }
}

TEST(ComboBoxAdaptor, SortedListKeepsEachItemOnItsValue) {
  tarvik_testing::EnsureUiApp();
  QComboBox combo;
  TComboBoxAdaptor<int> list(&combo, true);
  list.AddEntry(QStringLiteral("Pie"), 3);
  list.AddEntry(QStringLiteral("Bar"), 1);
  list.AddEntry(QStringLiteral("line"), 2);  // sorts between the two, whatever its case
  ASSERT_EQ(combo.count(), 3);
  const char* captions[] = {"Bar", "line", "Pie"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(combo.itemText(i).toStdString(), captions[i]);
    combo.setCurrentIndex(i);
    EXPECT_EQ(list.GetControlValue(), i + 1) << captions[i];
  }
  // Equal captions: the new value goes to the last of them.
  list.AddEntry(QStringLiteral("Bar"), 7);
  list.AddEntry(QStringLiteral("Bar"), 8);
  const int values[] = {1, 7, 8, 2, 3};
  for (int i = 0; i < 5; ++i) {
    combo.setCurrentIndex(i);
    EXPECT_EQ(list.GetControlValue(), values[i]) << i;
  }
  list.SetControlValue(2);
  EXPECT_EQ(combo.currentText(), QStringLiteral("line"));
}

TEST(ComboBoxAdaptor, RemovingAnItem) {
  tarvik_testing::EnsureUiApp();
  QComboBox combo;
  TComboBoxAdaptor<std::string> list(&combo);
  list.SetOptions(tcoNoNilObject);
  for (const char* c : {"", "a", "b", "c"}) list.AddEntry(QString::fromLatin1(c[0] ? c : "(none)"), c);
  combo.setCurrentIndex(3);
  // Nothing for a value never added, nor for the index of the caption for none.
  list.RemoveEntry(std::string("x"));
  list.RemoveEntryAt(0);
  EXPECT_EQ(combo.count(), 4);
  EXPECT_EQ(combo.currentIndex(), 3);
  // The selection goes to the item that took the removed one's place, whatever was selected before.
  list.RemoveEntry(std::string("a"));
  EXPECT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.currentText(), QStringLiteral("b"));
  EXPECT_EQ(list.GetControlValue(), "b");
  list.SetControlValue("c");
  EXPECT_EQ(combo.currentIndex(), 2);
  // The last removed: the new last item.
  list.RemoveEntryAt(2);
  EXPECT_EQ(combo.currentText(), QStringLiteral("b"));
  list.SetControlValue("c");
  EXPECT_EQ(combo.currentIndex(), -1);
  list.RemoveEntry(std::string("b"));
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(list.GetControlValue(), "");  // the caption for none, the only item left
  list.Clear();
  EXPECT_EQ(combo.count(), 0);
  list.AddEntry(QStringLiteral("d"), "d");
  list.RemoveEntry(std::string("d"));
  EXPECT_EQ(combo.currentIndex(), -1);
  // A value added twice shows on the newer item; the older still reads back as that value.
  list.AddEntry(QStringLiteral("e1"), "e");
  list.AddEntry(QStringLiteral("e2"), "e");
  list.SetControlValue("e");
  EXPECT_EQ(combo.currentText(), QStringLiteral("e2"));
  combo.setCurrentIndex(0);
  EXPECT_EQ(list.GetControlValue(), "e");
}

// ---- A quantity in an edit box with its unit in a label ----

TEST(PhysQuantEditLabAdaptor, ShowsTheQuantityAndReadsBackWhatTheUserTyped) {
  tarvik_testing::EnsureUiApp();
  QLineEdit edit;
  QLabel label;
  TPhysQuantEditLabAdaptor adaptor(&edit, &label);
  adaptor.SetControlValue(TPhysicalQuant(12.3456, 0.1, uikWh));
  EXPECT_EQ(edit.text(), QStringLiteral("12.35"));  // 4 significant digits
  EXPECT_EQ(label.text().toStdString(), TUnits::UName(uikWh));
  struct TCase {
    const char* Typed;
    std::string Label;
    double Value;
    tUnitIdent Unit;
  };
  const TCase cases[] = {
      {"2500", TUnits::UName(uiW), 2500, uiW},
      {"1.5E-3", TUnits::UName(uim), 0.0015, uim},
      {"7", "no unit of that name", 7, uiNone},
  };
  for (const TCase& k : cases) {
    label.setText(QString::fromStdString(k.Label));
    edit.clear();
    QTest::keyClicks(&edit, QString::fromLatin1(k.Typed));
    const TPhysicalQuant q = adaptor.GetControlValue();
    EXPECT_DOUBLE_EQ(q.Value, k.Value) << k.Typed;
    EXPECT_EQ(q.UnitId, k.Unit) << k.Typed;
    EXPECT_EQ(q.Uncert, 0.0) << k.Typed;
    EXPECT_TRUE(adaptor.Message().empty()) << k.Typed;
  }
  // A text that is no number changes nothing: the quantity last shown reads back, and the adaptor says why.
  edit.setText(QStringLiteral("12,5x"));
  EXPECT_EQ(adaptor.GetControlValue(), TPhysicalQuant(12.3456, 0.1, uikWh));
  EXPECT_FALSE(adaptor.Message().empty());
  // Without a label the quantity has no unit.
  TPhysQuantEditLabAdaptor bare(&edit, nullptr);
  edit.setText(QStringLiteral("3"));
  EXPECT_EQ(bare.GetControlValue(), TPhysicalQuant(3, uiNone));
}

TEST(PhysQuantEditLabAdaptor, TakesOnlyAnEditBox) {
  tarvik_testing::EnsureUiApp();
  QLineEdit edit, other;
  QComboBox combo;
  TPhysQuantEditLabAdaptor adaptor(&edit, nullptr);
  EXPECT_FALSE(adaptor.SetControl(&combo));
  EXPECT_EQ(adaptor.GetControl(), &edit);
  EXPECT_EQ(adaptor.Message(), "TPhysQuantEditLabAdaptor, trying to affect an invalid control type : QComboBox");
  EXPECT_TRUE(adaptor.SetControl(&other));
  EXPECT_EQ(adaptor.GetControl(), &other);
}

}  // namespace
}  // namespace tarvik::ui
