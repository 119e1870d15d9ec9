// The hidden parameters' editor: what the list shows and how a typed value is read (without a window), then the
// dialog as an expert uses it: a value typed in the list, OK into the program's table and the user's file, and the
// question on leaving with changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "base/environment/params.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/param_edit_form.h"
#include "ui/framework/param_edit_rules.h"
#include "ui/framework/ui_text.h"
#include "icon_names.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

TParam Param(double aMin, double aMax, int aMinDec, int aMaxDec) {
  TParam p;
  p.MinVal = aMin, p.MaxVal = aMax, p.MinDecimals = aMinDec, p.MaxDecimals = aMaxDec;
  return p;
}

TEST(ParamEditRules, ValueTextDropsTrailingZerosDownToTheSmallestDecimals) {
  struct TCase {
    double Value;
    int MinDec, MaxDec;
    const char* Text;
  } cases[] = {{2.5, 1, 3, "2.5"}, {2, 1, 3, "2.0"}, {2.125, 0, 3, "2.125"}, {3, 0, 2, "3"}, {0.1, 0, 4, "0.1"}};
  for (const TCase& c : cases)
    EXPECT_EQ(ParamValueText(Param(0, 10, c.MinDec, c.MaxDec), c.Value), c.Text) << c.Value;
}

TEST(ParamEditRules, ATypedValueIsKeptWithinTheLimitsAndATextThatIsNoNumberChangesNothing) {
  TParam p = Param(1, 5, 0, 2);
  p.ActualVal = 3;
  EXPECT_TRUE(ApplyParamText(p, "0.2"));
  EXPECT_EQ(p.ActualVal, 1);
  EXPECT_TRUE(ApplyParamText(p, "7"));
  EXPECT_EQ(p.ActualVal, 5);
  EXPECT_TRUE(ApplyParamText(p, "2.25"));
  EXPECT_EQ(p.ActualVal, 2.25);
  EXPECT_FALSE(ApplyParamText(p, "abc"));
  EXPECT_FALSE(ApplyParamText(p, ""));
  EXPECT_EQ(p.ActualVal, 2.25);
}

TEST(ParamEditRules, RowsFollowTheCategoryTheChangesOnlyChoiceAndTheSearch) {
  TParams params;
  params.LoadBuiltInDefaults();
  ASSERT_GT(params.Count(), 20u);
  // Every category: one header per category, then its parameters.
  const std::vector<TParamTreeRow> all = ParamTreeRows(params, kAllCategories, 0, false, "");
  EXPECT_EQ(all.size(), params.Count() + ParamCategoryEntries(params, 0).size() - 1);
  // Nothing changed: the changed-only list is empty, headers too.
  EXPECT_TRUE(ParamTreeRows(params, kAllCategories, 0, true, "").empty());
  const TParamIdent first = params.SortedParams().front();
  const TParam& p = *params.Find(first);
  params.SetVal(first, p.MinVal != p.DefaultVal ? p.MinVal : p.MaxVal);
  const std::vector<TParamTreeRow> changed = ParamTreeRows(params, kAllCategories, 0, true, "");
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_TRUE(changed[0].IsCategory);
  EXPECT_EQ(changed[1].Param, first);
  // The search finds numbers as well as captions.
  for (const TParamTreeRow& r : ParamTreeRows(params, kAllCategories, 0, false, "12"))
    if (!r.IsCategory) {
      const TParam& q = *params.Find(r.Param);
      std::string caption = q.Caption;
      for (char& c : caption) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_TRUE(std::to_string(q.Id).find("12") != std::string::npos || caption.find("12") != std::string::npos);
    }
  bool numberOnly = false;
  for (const TParamTreeRow& r : ParamTreeRows(params, kAllCategories, 0, false, "12"))
    if (!r.IsCategory && params.Find(r.Param)->Caption.find("12") == std::string::npos) numberOnly = true;
  EXPECT_TRUE(numberOnly);
  // A set of categories: no entry for all of them, and only theirs.
  const TParamTitleSet set = ParamTitleBit(pt_GridPreSiz) | ParamTitleBit(pt_PreSizeCosts);
  const std::vector<int> entries = ParamCategoryEntries(params, set);
  ASSERT_FALSE(entries.empty());
  for (int e : entries) EXPECT_TRUE(e == pt_GridPreSiz || e == pt_PreSizeCosts) << e;
  for (const TParamTreeRow& r : ParamTreeRows(params, entries.front(), set, false, ""))
    EXPECT_EQ(r.Category, entries.front());
}

class ParamEditFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    fSaved.CopyInst(GlobalParams());
    TParams defaults;
    defaults.LoadBuiltInDefaults();
    SetGlobalParams(defaults);
    fModifFile = tarvik_testing::UiTestFolder(QStringLiteral("params")).toStdString() + "/Param_Modif.dat";
    // A parameter whose default lies strictly inside its limits.
    for (TParamIdent id : GlobalParams().SortedParams()) {
      const TParam& p = *GlobalParams().Find(id);
      if (p.MinVal < p.DefaultVal && p.DefaultVal < p.MaxVal) {
        fIdent = id;
        break;
      }
    }
    ASSERT_NE(fIdent, pi_None);
  }
  void TearDown() override { SetGlobalParams(fSaved); }

  // The line of the parameter in the dialog's list.
  static QTreeWidgetItem* Line(QTreeWidget& aTree, int aId) {
    for (QTreeWidgetItemIterator it(&aTree); *it; ++it)
      if ((*it)->text(1) == QString::number(aId)) return *it;
    return nullptr;
  }
  static void ClickCell(QTreeWidget& aTree, QTreeWidgetItem* aItem, int aColumn) {
    aTree.scrollToItem(aItem);
    const QRect row = aTree.visualItemRect(aItem);
    const int x = aTree.header()->sectionViewportPosition(aColumn) + aTree.header()->sectionSize(aColumn) / 2;
    QTest::mouseClick(aTree.viewport(), Qt::LeftButton, {}, QPoint(x, row.center().y()));
  }

  // Closes the dialog when a failed check left the test's steps early, so that the test does not wait forever.
  struct TCloseOnExit {
    TParamEditForm& Dlg;
    ~TCloseOnExit() {
      if (Dlg.isVisible()) Dlg.done(mrAbort);
    }
  };

  TParams fSaved;
  std::string fModifFile;
  TParamIdent fIdent = pi_None;
};

TEST_F(ParamEditFormTest, AValueTypedInTheListReachesTheProgramAndTheUsersFileOnOk) {
  const TParam before = *GlobalParams().Find(fIdent);
  TParamEditForm dlg(nullptr, 0);
  dlg.ModifFile = fModifFile;
  int result = 0;
  QTimer::singleShot(0, &dlg, [&] {
    const TCloseOnExit closer{dlg};
    tarvik_testing::Type(dlg.findChild<QLineEdit*>(QStringLiteral("SearchEdit")), QString::number(before.Id));
    QTreeWidgetItem* line = Line(*dlg.Tree(), before.Id);
    ASSERT_NE(line, nullptr);
    ClickCell(*dlg.Tree(), line, 2);
    auto* editor = dlg.Tree()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QString::number(before.MaxVal * 10 + 1));  // beyond the limit
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the list takes an entry once the key is handled
    EXPECT_EQ(dlg.WorkingCopy().Find(fIdent)->ActualVal, before.MaxVal);
    EXPECT_EQ(GlobalParams().Find(fIdent)->ActualVal, before.DefaultVal);  // nothing before OK
    tarvik_testing::Press(dlg, QStringLiteral("OKBtn"));
  });
  result = dlg.Execute();
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(GlobalParams().Find(fIdent)->ActualVal, before.MaxVal);
  TParams reread;
  reread.LoadBuiltInDefaults();
  ASSERT_FALSE(reread.ReadModifFile(fModifFile).HasFatalError());
  EXPECT_EQ(reread.Find(fIdent)->ActualVal, before.MaxVal);
}

TEST_F(ParamEditFormTest, AClickOnTheDefaultCellGivesTheDefaultBackAndLeavingWithChangesAsks) {
  const TParam before = *GlobalParams().Find(fIdent);
  tarvik_testing::TMessageHook boxes;
  TParamEditForm dlg(nullptr, 0);
  dlg.ModifFile = fModifFile;
  QTimer::singleShot(0, &dlg, [&] {
    const TCloseOnExit closer{dlg};
    dlg.EditValue(fIdent, before.MinVal);
    QTreeWidgetItem* line = Line(*dlg.Tree(), before.Id);
    ASSERT_NE(line, nullptr);
    // The Default column shows the program's pictures, no check box.
    EXPECT_EQ(tarvik_testing::Icon16Name(line->icon(4)), QStringLiteral("Unchecked"));
    EXPECT_FALSE(line->data(4, Qt::CheckStateRole).isValid());
    ClickCell(*dlg.Tree(), line, 4);
    EXPECT_EQ(dlg.WorkingCopy().Find(fIdent)->ActualVal, before.DefaultVal);
    EXPECT_EQ(tarvik_testing::Icon16Name(line->icon(4)), QStringLiteral("Checked"));
    // A click there on a default value edits the value, as anywhere else on the line.
    ClickCell(*dlg.Tree(), line, 4);
    auto* editor = dlg.Tree()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    const int valueLeft = dlg.Tree()->header()->sectionViewportPosition(2);
    EXPECT_GE(editor->geometry().center().x(), valueLeft);
    EXPECT_LT(editor->geometry().center().x(), valueLeft + dlg.Tree()->header()->sectionSize(2));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(dlg.WorkingCopy().Find(fIdent)->ActualVal, before.DefaultVal);
    dlg.EditValue(fIdent, before.MinVal);
    boxes.CancelNext();  // "keep the changes?" called off: the dialog stays
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    boxes.AnswerNext(false);  // No: leave without them
    QTest::keyClick(&dlg, Qt::Key_Escape);
  });
  EXPECT_EQ(dlg.Execute(), mrCancel);
  EXPECT_EQ(boxes.Count(), 2);
  EXPECT_EQ(GlobalParams().Find(fIdent)->ActualVal, before.DefaultVal);
  EXPECT_FALSE(std::ifstream(fModifFile).good());
}

TEST_F(ParamEditFormTest, TheLabelsAreCapitalisedAndTheListHasItsDesignedRowsAndWidths) {
  TParamEditForm dlg(nullptr, 0);
  QTimer::singleShot(0, &dlg, [&] {
    const TCloseOnExit closer{dlg};
    for (const char* name : {"CategoryLabel", "SearchLabel"}) {
      const QString text = dlg.findChild<QLabel*>(QString::fromLatin1(name))->text().remove(QLatin1Char('&'));
      ASSERT_FALSE(text.isEmpty()) << name;
      EXPECT_TRUE(text.at(0).isUpper()) << name << " " << text.toStdString();
    }
    EXPECT_EQ(dlg.windowTitle(), UiText("HiddenParameters"));
    // The title row: its picture before the title, the warning at the right; a line parts it from the filters.
    const auto* image = dlg.findChild<QLabel*>(QStringLiteral("TitleImage"));
    const auto* title = dlg.findChild<QLabel*>(QStringLiteral("TitleLabel"));
    const auto* warning = dlg.findChild<QLabel*>(QStringLiteral("WarningLabel"));
    const auto* line = dlg.findChild<QFrame*>(QStringLiteral("TitleBevel"));
    const auto* category = dlg.findChild<QLabel*>(QStringLiteral("CategoryLabel"));
    ASSERT_TRUE(image && title && warning && line && category);
    EXPECT_EQ(tarvik_testing::Icon16Name(image->pixmap().toImage()), QStringLiteral("Params"));
    EXPECT_TRUE(image->isVisible());
    EXPECT_LT(image->geometry().right(), title->geometry().left());
    EXPECT_TRUE(warning->alignment() & Qt::AlignRight);
    EXPECT_GT(warning->geometry().left(), title->geometry().right());
    EXPECT_EQ(line->frameShape(), QFrame::HLine);
    EXPECT_TRUE(line->isVisible());
    EXPECT_GT(line->geometry().top(), std::max(title->geometry().bottom(), warning->geometry().bottom()));
    EXPECT_LT(line->geometry().bottom(), category->geometry().top());
    EXPECT_EQ(dlg.findChild<QComboBox*>(QStringLiteral("CategoryComboB"))->itemText(0), UiText("AllCategories"));
    QTreeWidget& tree = *dlg.Tree();
    EXPECT_EQ(tree.columnWidth(0), 410);
    ASSERT_GT(tree.topLevelItemCount(), 0);
    EXPECT_EQ(tree.visualItemRect(tree.topLevelItem(0)).height(), TParamEditForm::kRowHeight);
    dlg.done(mrCancel);
  });
  dlg.Execute();
}

}  // namespace
}  // namespace tarvik::ui
