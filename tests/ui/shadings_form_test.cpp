// The near shadings dialog, opened from the dashboard on a copy of the demo whose variant holds the demo's sheds:
// the use of the scene and the calculation mode make the simulation word that OK keeps (in the variant file too),
// Cancel gives back; the word's rules without a window.
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "module_layout_test_fixture.h"
#include "user_actions.h"
#include "shading/scene/shd_scene.h"
#include "ui/modulelayout/ml_demo_sheds.h"
#include "ui/project/project_form.h"
#include "ui/shading/dialogs/shadings_form.h"
#include "ui/shading/dialogs/shadings_rules.h"

namespace tarvik::ui {
namespace {

constexpr TShadingsMode kLin = ShadingsModeBit(foLinear);
constexpr TShadingsMode kMod = ShadingsModeBit(foModules);
constexpr TShadingsMode kThin = ShadingsModeBit(foThinObject);
constexpr TShadingsMode kLayout = ShadingsModeBit(foModLayout);
constexpr TShadingsMode kSlow = ShadingsModeBit(foCalculSimul);

// The words the simulation reads: 0, 2, 6 or 14, 18, each use but none +32 when slow; the module layout always
// slow. The use read back from each word is the one chosen.
TEST(ShadingsRules, EachUseMakesItsSimulationWord) {
  struct TCase {
    tShdUse Use;
    bool Thin, Slow;
    TShadingsMode Word;
  };
  for (const TCase& c : {TCase{tShdUse::None, true, false, 0}, TCase{tShdUse::None, false, true, 0},
                         TCase{tShdUse::Linear, true, false, 2}, TCase{tShdUse::Linear, false, true, 34},
                         TCase{tShdUse::Modules, false, false, 6}, TCase{tShdUse::Modules, true, false, 14},
                         TCase{tShdUse::Modules, true, true, 46}, TCase{tShdUse::ModLayout, false, false, 50},
                         TCase{tShdUse::ModLayout, true, true, 50}}) {
    SCOPED_TRACE(static_cast<int>(c.Use));
    EXPECT_EQ(ShadingsWord(c.Use, c.Thin, c.Slow), c.Word);
    EXPECT_EQ(ShdUseOf(c.Word), c.Use);
  }
  EXPECT_EQ(kLin | kMod | kThin, 14);
  EXPECT_EQ(kLin | kLayout | kSlow, 50);
}

// Runs aStep once the modal dialog is on screen and filled.
void WhenDialogReady(TFormAnc& aForm, std::function<void()> aStep) {
  QTimer::singleShot(10, &aForm, [&aForm, aStep] {
    if (!aForm.isVisible() || !aForm.FormReady())
      WhenDialogReady(aForm, aStep);
    else
      aStep();
  });
}

class ShadingsFormTest : public TMLDemoFixture {
 protected:
  ShadingsFormTest() : TMLDemoFixture(QStringLiteral("near_shadings")) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TMLDemoFixture::SetUp());
    ASSERT_TRUE(PutDemoShedsLayout(*Variant));
    Scene = dynamic_cast<TShdScene*>(Variant->ShdScene.get());
    ASSERT_NE(Scene, nullptr);
    Window->Session().SetModified(false);
  }
  // The dialog opened by the dashboard's button; aAct runs once it shows, and must close it.
  void OpenFromDashboard(std::function<void(TShadingsForm&)> aAct) {
    bool shown = false;
    Window->ProjectForm()->OnNearShadingsDialog = [&shown, aAct](TShadingsForm& aDialog) {
      WhenDialogReady(aDialog, [&shown, &aDialog, aAct] {
        shown = true;
        aAct(aDialog);
      });
    };
    QTest::mouseClick(Window->ProjectForm()->NearShadingsButton(), Qt::LeftButton);
    Window->ProjectForm()->OnNearShadingsDialog = {};
    EXPECT_TRUE(shown);
  }
  static QRadioButton* Radio(TShadingsForm& aDialog, const char* aName) {
    return aDialog.findChild<QRadioButton*>(QString::fromLatin1(aName));
  }
  TShdScene* Scene = nullptr;
};

// The dialog shows the scene's word; the user's linear, slow choice and a new description are kept by OK, flagged
// as a change and written into the variant file, read back as chosen.
TEST_F(ShadingsFormTest, OkKeepsTheChosenUseInTheVariantFile) {
  Scene->SimulShadings = kLin | kMod;
  OpenFromDashboard([](TShadingsForm& d) {
    EXPECT_TRUE(Radio(d, "ModulesRadioB")->isChecked());
    EXPECT_TRUE(Radio(d, "CalculFastRadioB")->isChecked());
    EXPECT_TRUE(d.findChild<QLineEdit*>(QStringLiteral("ModulesFracEdit"))->isVisible());
    EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("TableFOButton"))->isEnabled());
    tarvik_testing::Press(Radio(d, "LinearRadioB"));
    EXPECT_FALSE(d.findChild<QLineEdit*>(QStringLiteral("ModulesFracEdit"))->isVisible());
    tarvik_testing::Press(Radio(d, "CalculSlowRadioB"));
    tarvik_testing::Type(d.findChild<QLineEdit*>(QStringLiteral("CommentEdit")), QStringLiteral("Sheds of the demo"));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EXPECT_EQ(Scene->SimulShadings, kLin | kSlow);
  EXPECT_EQ(Scene->Comment, "Sheds of the demo");
  EXPECT_TRUE(Window->Session().Modified());
  ASSERT_TRUE(Window->Session().Save().IsEmpty());
  ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
  auto* read = dynamic_cast<TShdScene*>(Window->Session().Variant()->Scene());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->SimulShadings, kLin | kSlow);
}

// Cancel gives back the word, the fraction and the description typed; OK without a change flags nothing. The
// module layout shows the slow mode, fast refused, also from a word that lacks the slow bit.
TEST_F(ShadingsFormTest, CancelGivesBackAndAnUnchangedOkFlagsNothing) {
  Scene->SimulShadings = kLin | kLayout;
  const std::string comment = Scene->Comment;
  OpenFromDashboard([](TShadingsForm& d) {
    EXPECT_TRUE(Radio(d, "ModLayoutRadioB")->isChecked());
    EXPECT_TRUE(Radio(d, "CalculSlowRadioB")->isChecked());
    EXPECT_FALSE(Radio(d, "CalculFastRadioB")->isEnabled());
    tarvik_testing::Press(Radio(d, "ModulesRadioB"));
    tarvik_testing::Type(d.findChild<QLineEdit*>(QStringLiteral("ModulesFracEdit")), QStringLiteral("50"));
    tarvik_testing::Type(d.findChild<QLineEdit*>(QStringLiteral("CommentEdit")), QStringLiteral("changed"));
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  EXPECT_EQ(Scene->SimulShadings, kLin | kLayout);
  EXPECT_DOUBLE_EQ(Scene->FracOmbreMod, 1.0);
  EXPECT_EQ(Scene->Comment, comment);
  OpenFromDashboard([](TShadingsForm& d) { tarvik_testing::Press(d, QStringLiteral("OKBtn")); });
  EXPECT_EQ(Scene->SimulShadings, kLin | kLayout);
  EXPECT_FALSE(Window->Session().Modified());
}

// A fraction above 100 % keeps the dialog open on it; corrected, OK keeps it (shown in %, held from 0 to 1).
TEST_F(ShadingsFormTest, AWrongFractionKeepsTheDialogOpen) {
  tarvik_testing::TMessageHook hook;
  Scene->SimulShadings = kLin | kMod;
  OpenFromDashboard([](TShadingsForm& d) {
    tarvik_testing::Type(d.findChild<QLineEdit*>(QStringLiteral("ModulesFracEdit")), QStringLiteral("120"));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
    EXPECT_TRUE(d.isVisible());
    tarvik_testing::Type(d.findChild<QLineEdit*>(QStringLiteral("ModulesFracEdit")), QStringLiteral("80"));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_NEAR(Scene->FracOmbreMod, 0.8, 1e-9);
}

}  // namespace
}  // namespace tarvik::ui
