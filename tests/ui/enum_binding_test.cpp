// An enumeration chosen in a combo box filled from its table: the user's choice is read back at once, a combo box
// left without a choice is refused and writes nothing.
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/framework/control_adaptor.h"
#include "ui/framework/enum_combo.h"
#include "ui_test_app.h"
#include "util/tags/enum_codes.h"

namespace tarvik::ui {
namespace {

TEST(EnumBindingTest, AChoiceIsReadBackAndNoChoiceIsRefused) {
  tarvik_testing::EnsureUiApp();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* combo = new QComboBox(&window);
  layout->addWidget(combo);
  FillEnumCombo<tLanguage>(combo, lgEnglish, lgGerman);
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(1), QStringLiteral("French"));
  tLanguage language = lgFrench;
  int writes = 0;
  TTransferController controller;
  AddRecEnumT<tLanguage>(controller, 7, [&] { return language; }, [&](tLanguage v) {
    ++writes;
    language = v;
  }, combo);
  window.show();
  controller.StoreVariables();
  controller.SetReady(true);
  EXPECT_EQ(combo->currentIndex(), 1);
  QTest::keyClick(combo, Qt::Key_Down);  // the user chooses the next one
  EXPECT_EQ(language, lgGerman);
  EXPECT_EQ(writes, 1);
  combo->setCurrentIndex(-1);
  EXPECT_EQ(controller.RestoreVariables(), 7);
  EXPECT_EQ(language, lgGerman);
  EXPECT_EQ(writes, 1);
}

// The options given to an enumeration's registration reach its binding: a combo box's item for "nothing" passes the
// choice to the next real one (tcoNoNilObject, the items still matched by the values they carry), a check box shows
// the negation of its value (tcoInvert).
TEST(EnumBindingTest, TheOptionsGivenToAnEnumerationsRegistrationAreKept) {
  enum class TShade : uint8_t { None = 0, Light = 1, Dark = 2 };
  tarvik_testing::EnsureUiApp();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* combo = new QComboBox(&window);
  auto* box = new QCheckBox(QStringLiteral("dark"), &window);
  layout->addWidget(combo);
  layout->addWidget(box);
  combo->addItem(QStringLiteral("none"), 0);
  combo->addItem(QStringLiteral("dark"), 2);  // not in the enumeration's order: matched by value
  combo->addItem(QStringLiteral("light"), 1);
  TShade chosen = TShade::Light;
  TShade flag = TShade::Dark;
  TTransferController controller;
  controller.AddRecComboBox(1, chosen, combo, tcoNoNilObject);
  controller.AddRecCheckBox(2, TShade::Light, TShade::Dark, flag, box, tcoInvert);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  controller.StoreVariables();
  controller.SetReady(true);
  EXPECT_EQ(combo->currentIndex(), 2);
  EXPECT_FALSE(box->isChecked());  // the variable holds the checked value: shown off
  combo->setCurrentIndex(0);       // "none"
  box->setChecked(true);
  EXPECT_EQ(controller.RestoreVariables(), 0);
  EXPECT_EQ(chosen, TShade::Dark);  // the next item that stands for a value
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(flag, TShade::Light);
}

}  // namespace
}  // namespace tarvik::ui
