// The copies of controls, the text search in a combo box and the rich edit's selection size, used as a user does.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "ui/framework/control_helpers.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

TEST(ControlHelpersTest, TheTextSearchOfAComboBox) {
  tarvik_testing::EnsureUiApp();
  QComboBox combo;
  combo.addItems({QStringLiteral("Poor"), QStringLiteral("Enriched"), QStringLiteral("rich"), QStringLiteral("x")});
  struct TCase {
    const char* Text;
    bool Exact;
    int Index;
  };
  const TCase cases[] = {
      {"rich", false, 1},  // contained, in any case
      {"RICH", false, 1},
      {"rich", true, 2},   // equal only
      {"Rich", true, -1},  // case counts when exact
      {"ric", true, -1},
      {"none", false, -1},
  };
  for (const TCase& k : cases) {
    EXPECT_EQ(ComboBoxIndexOfText(&combo, QString::fromUtf8(k.Text), k.Exact), k.Index) << k.Text << k.Exact;
    EXPECT_EQ(ComboBoxGetIndexContainingStr(&combo, QString::fromUtf8(k.Text), k.Exact), k.Index < 0 ? 4 : k.Index)
        << k.Text << k.Exact;
  }
  EXPECT_EQ(ComboBoxIndexOfText(nullptr, QStringLiteral("a"), false), -1);
}

TEST(ControlHelpersTest, CopiesOfLabelsEditsAndComboBoxes) {
  tarvik_testing::EnsureUiApp();
  QWidget form;
  form.resize(400, 300);
  QWidget panel(&form);
  panel.setGeometry(0, 100, 400, 200);
  auto* label = new QLabel(QStringLiteral("Tilt"), &form);
  label->setGeometry(10, 20, 60, 18);
  label->setAlignment(Qt::AlignRight);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  auto* edit = new QLineEdit(QStringLiteral("30"), &form);
  edit->setGeometry(80, 20, 50, 22);
  edit->setAlignment(Qt::AlignRight);
  auto* combo = new QComboBox(&form);
  combo->setGeometry(140, 40, 90, 22);
  combo->addItem(QStringLiteral("South"), 0);
  combo->addItem(QStringLiteral("East"), -90);
  combo->setCurrentIndex(1);

  QLabel* l = CloneLabel(label, &panel, 7);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->parentWidget(), &panel);
  EXPECT_EQ(l->text(), QStringLiteral("Tilt"));
  EXPECT_EQ(l->geometry(), QRect(10, 20, 60, 18));
  EXPECT_EQ(l->alignment(), Qt::AlignRight);
  EXPECT_TRUE(l->font().bold());
  EXPECT_EQ(l->property("Tag").toInt(), 7);
  QLineEdit* e = CloneEdit(edit, &panel, 8);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->text(), QStringLiteral("30"));
  EXPECT_EQ(e->geometry(), QRect(80, 20, 50, 22));
  EXPECT_EQ(e->alignment(), Qt::AlignRight);
  EXPECT_FALSE(e->font().bold());
  QComboBox* c = CloneComboBox(combo, &panel, 9);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->count(), 2);
  EXPECT_EQ(c->itemData(1).toInt(), -90);
  EXPECT_EQ(c->currentText(), QStringLiteral("East"));
  EXPECT_EQ(c->x(), 140);
  EXPECT_EQ(c->y(), 0);  // its own top, not the source's
  EXPECT_EQ(c->property("Tag").toInt(), 9);
  EXPECT_EQ(CloneLabel(nullptr, &panel, 1), nullptr);

  // The copies are controls of their own: the user's typing and choice leave the sources alone.
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  e->setFocus();
  QTest::keyClick(e, Qt::Key_End);
  QTest::keyClicks(e, QStringLiteral("5"));
  EXPECT_EQ(e->text(), QStringLiteral("305"));
  EXPECT_EQ(edit->text(), QStringLiteral("30"));
  c->setFocus();
  QTest::keyClick(c, Qt::Key_Up);
  EXPECT_EQ(c->currentText(), QStringLiteral("South"));
  EXPECT_EQ(combo->currentText(), QStringLiteral("East"));
}

TEST(ControlHelpersTest, TheRichEditSelectionSizeStaysWithinSixAndThirtySix) {
  tarvik_testing::EnsureUiApp();
  QTextEdit edit;
  for (const auto& [asked, got] : {std::pair{50.0, 36.0}, std::pair{2.0, 6.0}, std::pair{12.0, 12.0}}) {
    RichEditSetSelSize(&edit, asked);
    EXPECT_DOUBLE_EQ(RichEditGetSelSize(&edit), got) << asked;
    QTest::keyClicks(&edit, QStringLiteral("a"));  // what the user types next takes that size
    EXPECT_DOUBLE_EQ(edit.currentCharFormat().fontPointSize(), got) << asked;
  }
}

}  // namespace
}  // namespace tarvik::ui
