// An enumeration chosen in a combo box filled from its table: the user's choice is read back at once, a combo box
// left without a choice is refused and writes nothing.
#include <QComboBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tarvik::ui
