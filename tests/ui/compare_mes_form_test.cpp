// The measured data comparison dialog. Its rules without a window: the conditions offered by system kind and
// elimination mode, the selected lines as a set, the titles refused, the working copy checked against the measured
// data while the variant stays as it was. Then the dialog as a user acts on it, over a variant with three days of
// measured grid energy and temperature: a new comparison needs a title of its own, is kept on OK and left out when
// untouched; the user condition shows its button; OK without a change leaves the variant's results; deleting the
// last comparison gives a new one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "meteo/meteo.h"
#include "project/project/project.h"
#include "project/variant/vcalcul_mes.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "ui/measured/compare_condition_form.h"
#include "ui/measured/compare_mes_form.h"
#include "ui/framework/ui_text.h"
#include "ui/measured/compare_mes_rules.h"
#include "measured_variant_fixture.h"
#include "ui_test_app.h"
#include "util/text/units.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Choose;
using tarvik_testing::Press;
using tarvik_testing::Type;

// ---- Rules ----

TEST(CompareMesRules, TheConditionsOfferedFollowTheSystemAndTheEliminations) {
  const std::vector<int> common = {1, 2, 3, 4, 5, 6, 7, 8};
  auto with = [&common](std::vector<int> aMore) {
    std::vector<int> v = common;
    v.insert(v.end(), aMore.begin(), aMore.end());
    return v;
  };
  EXPECT_EQ(OfferedConditions(stGrid, 0), with({12, 24}));
  EXPECT_EQ(OfferedConditions(stBattery, 0), with({14, 24}));
  EXPECT_EQ(OfferedConditions(stPumping, 0), with({24}));
  // Bits 0, 2 and 4 of the elimination mode: the heading and their three lines.
  EXPECT_EQ(OfferedConditions(stPumping, 0b10101), with({24, 25, 26, 28, 30}));
  // The heading is never a condition.
  EXPECT_EQ(ConditionsOf({1, 3, 24, 25}), (1u << 0) | (1u << 2) | (1u << 23));
  EXPECT_TRUE(HasCondition(1u << 23, 24));
  EXPECT_FALSE(HasCondition(1u << 23, 23));
}

TEST(CompareMesRules, ATitleMustSaySomethingAndBeNoOtherComparisons) {
  const std::vector<std::string> others = {"Grid energy", "Array"};
  struct TCase {
    const char* Title;
    tCompareTitle Expected;
  };
  for (const TCase& c : {TCase{"", tCompareTitle::NotMeaningful}, TCase{"   ", tCompareTitle::NotMeaningful},
                         TCase{" new COMPARISON data ", tCompareTitle::NotMeaningful},
                         TCase{"grid ENERGY ", tCompareTitle::Taken}, TCase{"Grid energy 2", tCompareTitle::Ok}})
    EXPECT_EQ(CheckCompareTitle(c.Title, others), c.Expected) << '"' << c.Title << '"';
}

TEST(CompareMesRules, TheWorkingCopyIsCheckedAgainstTheDataAndTheVariantKept) {
  TCmpMeasuredVariant f;
  f.Add(viEArray, "Array", {23, 6, 1, 0, 0, 0}, {23, 6, 3, 23, 0, 0});
  f.Add(viE_Grid, "Grid", {23, 5, 1, 0, 0, 0}, {23, 7, 31, 23, 0, 0});
  const TCompareList work = WorkingComparisons(f.v);
  // The array energy is not measured: gone. The grid's period is held within the data's, and being compared
  // already, it gets no default comparisons; the temperature, a meteo input, none either.
  ASSERT_EQ(work.size(), 1u);
  EXPECT_EQ(work[0]->Comment, "Grid");
  EXPECT_EQ(work[0]->DatesC[0], (TDate{23, 6, 1, 0, 0, 0}));
  EXPECT_EQ(work[0]->DatesC[1].Day, 3);
  EXPECT_EQ(work[0]->DatesC[1].Month, 6);
  // The variant holds its two comparisons as they were.
  ASSERT_EQ(f.v.CompareMesList.size(), 2u);
  EXPECT_EQ(f.v.CompareMes(2)->DatesC[0].Month, 5);
  EXPECT_TRUE(ComparisonsChanged(work, f.v));
}

// ---- The dialog ----

void CmpWhenReady(TFormAnc& aForm, std::function<void()> aStep) {
  QTimer::singleShot(10, &aForm, [&aForm, aStep] {
    if (!aForm.isVisible() || !aForm.FormReady()) {
      CmpWhenReady(aForm, aStep);
      return;
    }
    // Active, as the window the user types in: leaving an edit is what reads it back, and a window not yet
    // active (a slow build) gets no focus changes.
    aForm.activateWindow();
    if (aForm.windowHandle() != nullptr) aForm.windowHandle()->requestActivate();
    QTRY_VERIFY(aForm.isActiveWindow());
    aStep();
  });
}

class CompareMesFormTest : public ::testing::Test {
 protected:
  void SetUp() override { tarvik_testing::EnsureUiApp(); }
  void Run(std::function<void(TCompareMesForm&)> aInside,
           std::function<void(TCompareConditionForm&)> aCondition = {}) {
    TCompareMesForm form(nullptr, F.v);
    form.OnConditionDialog = [aCondition](TCompareConditionForm& aForm) {
      CmpWhenReady(aForm, [&aForm, aCondition] {
        if (aCondition) aCondition(aForm);
        if (aForm.isVisible()) aForm.reject();
      });
    };
    CmpWhenReady(form, [&form, aInside] {
      aInside(form);
      if (form.isVisible()) form.reject();
    });
    form.Execute();
    Changed = form.VariantChanged();
  }
  static QLineEdit* TitleEdit(TCompareMesForm& f) {
    return f.findChild<QComboBox*>(QStringLiteral("CompareComboBox"))->lineEdit();
  }
  static void ClickCondition(TCompareMesForm& f, int aNumber) {
    auto* list = f.findChild<QListWidget*>(QStringLiteral("ConditionsListB"));
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text().toStdString() == ConditionText(aNumber)) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
        return;
      }
    ADD_FAILURE() << "no line of condition " << aNumber;
  }
  TCmpMeasuredVariant F;
  bool Changed = false;
};

TEST_F(CompareMesFormTest, ANewComparisonNeedsATitleOfItsOwnAndIsKeptOnOk) {
  F.Add(viE_Grid, "Grid energy", {23, 6, 1, 0, 0, 0}, {23, 6, 3, 23, 0, 0});
  tarvik_testing::TMessageHook hook;
  Run([&hook](TCompareMesForm& f) {
    EXPECT_EQ(f.ShownNo(), 1);
    auto* label = f.findChild<QPushButton*>(QStringLiteral("SetCommentBtn"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->toolTip(), UiText("SetCommentHint"));
    EXPECT_NE(label->toolTip(), QStringLiteral("SetCommentHint"));  // the hint's text, not its key
    Press(f, QStringLiteral("NewAccumBtn"));
    ASSERT_EQ(f.Edited().size(), 2u);
    EXPECT_EQ(f.ShownNo(), 2);
    EXPECT_TRUE(TitleEdit(f)->text().isEmpty());
    Choose(f.findChild<QComboBox*>(QStringLiteral("MeasVarComboB")), 0);
    EXPECT_EQ(f.Shown().VarIdentC, viE_Grid);
    // Chosen a variable but no title: refused, the dialog stays.
    Press(f, QStringLiteral("OKBtn"));
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(hook.Count(), 1);
    // The new comparison's own title, and the other's in other letters, are refused too.
    for (const char* title : {" new COMPARISON data", "grid ENERGY "}) {
      hook.Clear();
      Type(TitleEdit(f), QString::fromLatin1(title));
      EXPECT_EQ(hook.Count(), 1) << title;
      EXPECT_NE(f.Shown().Comment, title);
    }
    Type(TitleEdit(f), QStringLiteral("Grid, hourly"));
    Press(f, QStringLiteral("HourlyRadioB"));
    Press(f, QStringLiteral("OKBtn"));
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_TRUE(Changed);
  ASSERT_EQ(F.v.CompareMesList.size(), 2u);
  EXPECT_EQ(F.v.CompareMes(2)->Comment, "Grid, hourly");
  EXPECT_EQ(F.v.CompareMes(2)->VarIdentC, viE_Grid);
  EXPECT_EQ(F.v.CompareMes(2)->VarAccC, vaHour);
}

TEST_F(CompareMesFormTest, AnUntouchedNewComparisonIsDroppedAndOkWithoutChangeKeepsTheResults) {
  F.Add(viE_Grid, "Grid energy", {23, 6, 1, 0, 0, 0}, {23, 6, 3, 23, 0, 0});
  F.v.Calcul |= 1;  // results present
  tarvik_testing::TMessageHook hook;
  Run([](TCompareMesForm& f) {
    Press(f, QStringLiteral("NewAccumBtn"));
    Press(f, QStringLiteral("OKBtn"));
    EXPECT_FALSE(f.isVisible());
  });
  // Dropped without a word about its empty title.
  EXPECT_EQ(hook.Count(), 0) << hook.Texts();
  EXPECT_FALSE(Changed);
  EXPECT_EQ(F.v.CompareMesList.size(), 1u);
  EXPECT_EQ(F.v.Calcul & 1, 1);
}

TEST_F(CompareMesFormTest, TheUserConditionShowsItsButtonAndDeletingTheLastGivesANewOne) {
  F.Add(viE_Grid, "Grid energy", {23, 6, 1, 0, 0, 0}, {23, 6, 3, 23, 0, 0});
  Run([](TCompareMesForm& f) {
    auto* define = f.findChild<QPushButton*>(QStringLiteral("DefConditionBtn"));
    EXPECT_FALSE(define->isVisible());
    ClickCondition(f, kUserCondition);
    EXPECT_TRUE(HasCondition(f.Shown().Conditions, kUserCondition));
    EXPECT_TRUE(define->isVisible());
    ClickCondition(f, kUserCondition);
    EXPECT_FALSE(define->isVisible());
    Press(f, QStringLiteral("DeleteAccumBtn"));
    ASSERT_EQ(f.Edited().size(), 1u);
    EXPECT_TRUE(f.Shown().Comment.empty());
    EXPECT_EQ(f.Shown().VarIdentC, viNone);
    Press(f, QStringLiteral("CancelBtn"));
  });
  // Cancel: the variant as it was.
  ASSERT_EQ(F.v.CompareMesList.size(), 1u);
  EXPECT_EQ(F.v.CompareMes(1)->Comment, "Grid energy");
}

TEST_F(CompareMesFormTest, TheUserConditionsBoundsAreTypedInTheUnitChosenAndCancelGivesThemBack) {
  F.Add(viE_Grid, "Grid energy", {23, 6, 1, 0, 0, 0}, {23, 6, 3, 23, 0, 0});
  double kept = -1;
  int opened = 0;
  Run(
      [&kept](TCompareMesForm& f) {
        ClickCondition(f, kUserCondition);
        // Cancelled first: the bound typed is gone.
        Press(f, QStringLiteral("DefConditionBtn"));
        EXPECT_EQ(f.Shown().CondMinMax[0], 0.0);
        Press(f, QStringLiteral("DefConditionBtn"));
        kept = f.Shown().CondMinMax[0];
        Press(f, QStringLiteral("CancelBtn"));
      },
      [&opened](TCompareConditionForm& c) {
        ++opened;
        // On the measured grid energy, hourly values shown as powers: 2 kW are 2000 W.
        Press(c, QStringLiteral("MeasuredRadioB"));
        Choose(c.findChild<QComboBox*>(QStringLiteral("CondVarComboB")), 0);
        Choose(c.findChild<QComboBox*>(QStringLiteral("UnitsComboB")), QString::fromStdString(TUnits::UName(uikW)));
        auto* min = c.findChild<QLineEdit*>(QStringLiteral("MinEdit"));
        // The labels beside the bounds follow the unit chosen.
        auto labelsSay = [&c](tUnitIdent aUnit) {
          for (const char* edit : {"MinEdit", "MaxEdit"})
            EXPECT_EQ(c.RowUnit(c.findChild<QLineEdit*>(QLatin1String(edit)))->text(),
                      QString::fromStdString(TUnits::UName(aUnit)));
        };
        labelsSay(uikW);
        Type(min, QStringLiteral("2"));
        Choose(c.findChild<QComboBox*>(QStringLiteral("UnitsComboB")), QString::fromStdString(TUnits::UName(uiW)));
        EXPECT_DOUBLE_EQ(min->text().toDouble(), 2000.0);
        labelsSay(uiW);
        Press(c, opened == 1 ? QStringLiteral("CancelBtn") : QStringLiteral("OKBtn"));
      });
  // Kept on OK in the program's own unit of energy, whatever the unit it was typed in: 2 kW by the unit table.
  EXPECT_NEAR(kept, 2.0 * TUnits::Multiplier(uikW), 1e-9);
  EXPECT_NEAR(kept, 2000.0 * TUnits::Multiplier(uiW), 1e-9);
}

}  // namespace
}  // namespace tarvik::ui
