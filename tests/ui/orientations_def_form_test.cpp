// The orientations window over the demo variant's scene of two roof sides and a carport: identification at the
// first showing and on demand, adding, deleting several, clearing, removing fields, the reference field, the
// system match and the update of the variant's plane; each change announced to the editor before it is made.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

#include "module_layout_test_fixture.h"
#include "project/orientation/coll_plane.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/demo_roofs_scene.h"
#include "shading/scene/shd_scene.h"
#include "ui/shading/dialogs/object_selection_form.h"
#include "ui/shading/dialogs/orientations_def_form.h"
#include "ui/shading/dialogs/orientations_rules.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

constexpr double kDeg = M_PI / 180.0;

TEST(OrientationsRules, AreaRatioClassesAndDeletionNumbers) {
  const TOrientAreaLimits l;  // 0.92 / 0.97 / 1.5 / 2.5
  struct Case {
    int pc;
    double active, modules;
    tOrientMatch want;
  };
  const Case cases[] = {{1, 95, 100, tOrientMatch::omLower},   {1, 100, 100, tOrientMatch::omMatch},
                        {1, 90, 100, tOrientMatch::omAreaOut}, {1, 300, 100, tOrientMatch::omAreaOut},
                        {1, 200, 100, tOrientMatch::omLarger}, {0, 100, 100, tOrientMatch::omNoMatch},
                        {2, 100, 0, tOrientMatch::omNoModules}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.active);
    EXPECT_EQ(ClassifyOrientMatch(c.pc, c.active, c.modules, l), c.want);
  }
  EXPECT_STREQ(OrientMatchIcon(tOrientMatch::omLower), "StatusOrangeOn");
  EXPECT_STREQ(OrientMatchIcon(tOrientMatch::omMatch), "StatusGreenOn");
  EXPECT_STREQ(OrientMatchIcon(tOrientMatch::omNoModules), "StatusRedOn");
  // Deleting 2 then 4: once 2 is gone the former 4 is number 3.
  EXPECT_EQ(DeletionSequence({2, 4}), (std::vector<int>{2, 3}));
  EXPECT_EQ(DeletionSequence({4, 2}), (std::vector<int>{4, 2}));
  EXPECT_EQ(DeletionSequence({1, 2, 3}), (std::vector<int>{1, 1, 1}));
}

class OrientationsFormTest : public TMLDemoFixture {
 protected:
  OrientationsFormTest() : TMLDemoFixture(QStringLiteral("orientations")) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TMLDemoFixture::SetUp());
    Scene = dynamic_cast<TShdScene*>(Variant->CreateShdScene());
    ASSERT_NE(Scene, nullptr);
    BuildDemoRoofsScene(*Scene);
    Scene->RAZNewObj();
    Form = std::make_unique<TOrientationsDefForm>(Window.get(), *Scene);
    Form->BeforeChange = [this] { ++Changes; };
    Form->EnableDomePairSelection = [this](bool aOn) { DomePairs = aOn; };
  }
  void TearDown() override {
    Form.reset();
    TMLDemoFixture::TearDown();
  }
  // Shown and active, as the window the user types into (leaving an edit then reads it back).
  void Show() {
    Form->ShowWindow();
    Form->activateWindow();
    QTRY_VERIFY(Form->isActiveWindow());
  }
  // The field of that name.
  TShdField* Field(const char* aName) const { return Scene->ObjectsList.FieldByName(aName); }
  int Rows() const { return Form->ShadingsTree()->topLevelItemCount(); }

  TShdScene* Scene = nullptr;
  std::unique_ptr<TOrientationsDefForm> Form;
  int Changes = 0;
  bool DomePairs = true;
};

TEST_F(OrientationsFormTest, FirstShowingIdentifiesWithoutAskingThenIdentifyAsks) {
  tarvik_testing::TMessageHook hook;
  ASSERT_EQ(Scene->NOrient_Shd, 0);
  Show();
  EXPECT_EQ(hook.Count(), 0) << hook.Texts();
  // East (20 and 20.5 degrees, within the tolerance of 1 degree), west and the carport.
  ASSERT_EQ(Scene->NOrient_Shd, 3);
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(Changes, 1) << "the identification is one undo step";
  EXPECT_FALSE(DomePairs);
  const int east = Field("Roof East 1")->GetNoOrient();
  EXPECT_EQ(Field("Roof East 2")->GetNoOrient(), east);
  EXPECT_NE(Field("Roof West")->GetNoOrient(), east);
  // Two fields of 8 x 4 m.
  EXPECT_EQ(Form->ShadingsTree()->topLevelItem(east - 1)->text(4).left(4), QStringLiteral("64.0"));

  // A tolerance of 0.2 degree splits the east side; asked first, No keeps the three.
  tarvik_testing::Type(Form->findChild<QLineEdit*>(QStringLiteral("AngleToleranceEdit")), QStringLiteral("0.2"));
  hook.AnswerNext(false);
  Form->Action("IdentifyOrientationsAction")->trigger();
  EXPECT_EQ(hook.Count(), 1);
  EXPECT_EQ(hook.Messages().back().Type, mtWarning);  // what the user made is about to be replaced
  EXPECT_EQ(Scene->NOrient_Shd, 3);
  EXPECT_NEAR(Scene->OrientTolerance, 0.2 * kDeg, 1e-9) << "the typed tolerance is read back";
  // The panel of the orientations closed by the user opens on the orientations found.
  auto* panelHead = Form->findChild<QToolButton*>(QStringLiteral("OrientationsCPHead"));
  ASSERT_NE(panelHead, nullptr);
  tarvik_testing::Press(panelHead);
  ASSERT_FALSE(Form->ShadingsTree()->isVisible());
  hook.AnswerNext(true);
  Form->Action("IdentifyOrientationsAction")->trigger();
  EXPECT_TRUE(panelHead->isChecked());
  EXPECT_TRUE(Form->ShadingsTree()->isVisible());
  EXPECT_EQ(Scene->NOrient_Shd, 4);
  EXPECT_EQ(Rows(), 4);
  EXPECT_NE(Field("Roof East 1")->GetNoOrient(), Field("Roof East 2")->GetNoOrient());
  EXPECT_EQ(Changes, 2);

  // Closing gives the editor its dome pairs back.
  Form->close();
  EXPECT_TRUE(DomePairs);
}

TEST_F(OrientationsFormTest, DeletingTwoAndFourDeletesTheOrientationsOnceNumberedSo) {
  Form->ShowWindow();
  ASSERT_EQ(Scene->NOrient_Shd, 3);
  Form->Action("AddOrientationAction")->trigger();
  ASSERT_EQ(Scene->NOrient_Shd, 4);
  EXPECT_EQ(Rows(), 4);
  const double tilt1 = Scene->OrientTilt(1), tilt3 = Scene->OrientTilt(3);
  const int before = Changes;
  Form->SelectOrientations({2, 4});
  Form->Action("DeleteOrientationAction")->trigger();
  ASSERT_EQ(Scene->NOrient_Shd, 2);
  EXPECT_NEAR(Scene->OrientTilt(1), tilt1, 1e-9);
  EXPECT_NEAR(Scene->OrientTilt(2), tilt3, 1e-9) << "the former third is the second";
  EXPECT_EQ(Changes, before + 1);
  // No ninth orientation.
  for (int i = 0; i < 10; ++i) Form->Action("AddOrientationAction")->trigger();
  EXPECT_EQ(Scene->NOrient_Shd, 8);
  EXPECT_FALSE(Form->Action("AddOrientationAction")->isEnabled());
}

TEST_F(OrientationsFormTest, ClearKeepsTheEmptyOrientationAndRemoveLeavesAFieldInNone) {
  Form->ShowWindow();
  const int west = Field("Roof West")->GetNoOrient();
  Form->SelectOrientations({west});
  Form->Action("ClearOrientationAction")->trigger();
  EXPECT_EQ(Scene->NOrient_Shd, 3);
  EXPECT_EQ(Scene->NFields(false, west), 0);
  EXPECT_EQ(Field("Roof West")->GetNoOrient(), 0);
  EXPECT_TRUE(Form->ShadingsTree()->topLevelItem(west - 1)->text(1).endsWith(QStringLiteral("(0)")));

  // The east side's details: Remove from orientation puts the selected field in none.
  const int east = Field("Roof East 1")->GetNoOrient();
  Form->OpenDetails(east);
  EXPECT_EQ(Form->Pages()->currentIndex(), 1);
  ASSERT_EQ(Form->FieldsTree()->topLevelItemCount(), 2);
  Form->SelectFieldRows({1});
  const QString removed = Form->FieldsTree()->topLevelItem(1)->text(0);
  Form->Action("ClearFieldOrientAction")->trigger();
  EXPECT_EQ(Scene->ObjectsList.FieldByName(removed.toStdString())->GetNoOrient(), 0);
  EXPECT_EQ(Form->FieldsTree()->topLevelItemCount(), 1);
  // Shown again while on screen, the window comes back to its overview.
  Form->ShowWindow();
  EXPECT_EQ(Form->Pages()->currentIndex(), 0);
}

// A right click on the orientations chosen offers Add fields, Clear and Delete; on fields of an orientation's
// details, Remove from orientation and Set as reference. The entries chosen there act as their buttons do.
TEST_F(OrientationsFormTest, TheRightClickMenusOfOrientationsAndFields) {
  Show();
  const int west = Field("Roof West")->GetNoOrient();
  Form->SelectOrientations({west});
  QTreeWidget* orients = Form->ShadingsTree();
  tarvik_testing::WithContextMenu(orients, orients->visualItemRect(orients->topLevelItem(west - 1)).center(),
                                  [](QMenu& aMenu) {
                                    EXPECT_EQ(aMenu.objectName(), QStringLiteral("ShdOrientMenu"));
                                    EXPECT_EQ(tarvik_testing::MenuEntries(aMenu).join(QLatin1Char(',')),
                                              QStringLiteral("OrientAddFromCustomSelectionAction,-,"
                                                             "ClearOrientationAction,DeleteOrientationAction"));
                                    tarvik_testing::ClickMenuEntry(aMenu, "ClearOrientationAction");
                                  });
  EXPECT_EQ(Scene->NOrient_Shd, 3);
  EXPECT_EQ(Field("Roof West")->GetNoOrient(), 0);

  const int east = Field("Roof East 1")->GetNoOrient();
  Form->OpenDetails(east);
  QTreeWidget* fields = Form->FieldsTree();
  ASSERT_EQ(fields->topLevelItemCount(), 2);
  Form->SelectFieldRows({0, 1});
  tarvik_testing::WithContextMenu(fields, fields->visualItemRect(fields->topLevelItem(1)).center(), [](QMenu& aMenu) {
    EXPECT_EQ(aMenu.objectName(), QStringLiteral("ShdFieldMenu"));
    EXPECT_EQ(tarvik_testing::MenuEntries(aMenu).join(QLatin1Char(',')),
              QStringLiteral("ClearFieldOrientAction,SetAsRefFieldAction"));
    EXPECT_FALSE(aMenu.actions()[1]->isEnabled()) << "a reference is one field";
  });
  Form->SelectFieldRows({1});
  const QString removed = fields->topLevelItem(1)->text(0);
  tarvik_testing::WithContextMenu(fields, fields->visualItemRect(fields->topLevelItem(1)).center(), [](QMenu& aMenu) {
    tarvik_testing::ClickMenuEntry(aMenu, "ClearFieldOrientAction");
  });
  EXPECT_EQ(Scene->ObjectsList.FieldByName(removed.toStdString())->GetNoOrient(), 0);
}

TEST_F(OrientationsFormTest, ReferenceFieldGathersThePlanesWithinTheTolerance) {
  tarvik_testing::TMessageHook hook;
  // Apart first (0.2 degree), then the reference with 2 degrees brings the second east field back.
  Scene->OrientTolerance = 0.2 * kDeg;
  Show();
  ASSERT_EQ(Scene->NOrient_Shd, 4);
  const int east1 = Field("Roof East 1")->GetNoOrient();
  ASSERT_NE(Field("Roof East 2")->GetNoOrient(), east1);
  Scene->StoreCustomOrientations();
  Field("Roof East 2")->SetNoOrient(-1);  // not fixed: free to join
  tarvik_testing::Type(Form->findChild<QLineEdit*>(QStringLiteral("AngleToleranceEdit")), QStringLiteral("2"));
  Form->OpenDetails(east1);
  Form->SelectFieldRows({0});
  hook.AnswerNext(false);
  Form->Action("SetAsRefFieldAction")->trigger();
  EXPECT_EQ(Field("Roof East 2")->GetNoOrientRaw(), -1) << "Cancel changes nothing";
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_TRUE(hook.LastText().contains(QStringLiteral("\"Roof East 1\""))) << hook.Texts();
  EXPECT_TRUE(hook.LastText().contains(QStringLiteral("2.0"))) << "the tolerance is quoted";
  EXPECT_EQ(hook.Messages().back().Type, mtWarning);
  hook.AnswerNext(true);
  Form->Action("SetAsRefFieldAction")->trigger();
  EXPECT_EQ(Field("Roof East 2")->GetNoOrientRaw(), east1) << "joined, and the number stored";
  EXPECT_NE(Field("Roof West")->GetNoOrient(), east1) << "the west side lies 40 degrees away";
  EXPECT_EQ(Form->FieldsTree()->topLevelItemCount(), 2);
}

TEST_F(OrientationsFormTest, SystemMatchAndTheVariantsPlaneUpdated) {
  Form->ShowWindow();
  // The demo's plane has one fixed orientation, none of the scene's.
  const TSystemMatch& m = Form->Match();
  ASSERT_EQ(m.Lines.size(), 3u);
  EXPECT_TRUE(m.Error);
  EXPECT_EQ(Form->StatusLabel()->text().isEmpty(), false);
  EXPECT_TRUE(Form->Action("UpdateVariantOrientAction")->isEnabled());
  Form->Action("UpdateVariantOrientAction")->trigger();
  const TPlanCapteurs* plane = Variant->GetPlanCapteurs();
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->NOrient, 3);
  // Every scene orientation now has its place in the plane: the update is done.
  EXPECT_TRUE(Form->Match().AllMatched);
  EXPECT_FALSE(Form->Action("UpdateVariantOrientAction")->isEnabled());
  EXPECT_EQ(Form->SystemTree()->topLevelItemCount(), 3) << "the plane's three orientations";
}

// The Details tab is there for one orientation chosen, and goes with two.
TEST_F(OrientationsFormTest, DetailsTabShowsForOneOrientationOnly) {
  Show();
  ASSERT_EQ(Rows(), 3);
  auto* pages = Form->findChild<QTabWidget*>(QStringLiteral("PageControl"));
  QTreeWidget* tree = Form->ShadingsTree();
  const auto click = [tree](int aRow, Qt::KeyboardModifiers aMods) {
    const QRect r = tree->visualItemRect(tree->topLevelItem(aRow));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, aMods, QPoint(r.center().x(), r.center().y()));
  };
  click(0, {});
  EXPECT_TRUE(pages->isTabVisible(1));
  click(1, Qt::ControlModifier);
  ASSERT_EQ(tree->selectedItems().size(), 2);
  EXPECT_FALSE(pages->isTabVisible(1));
  click(1, Qt::ControlModifier);
  EXPECT_TRUE(pages->isTabVisible(1));
}

// A scene of no field has no orientation: nothing is identified, the analysis reads 0 with the two plot modes of
// any scene, the match says there is no orientation in red with the global error, and the update stays offered.
TEST_F(OrientationsFormTest, ASceneWithoutFieldsHasNothingToMatch) {
  Form.reset();
  Scene = dynamic_cast<TShdScene*>(Variant->CreateShdScene());
  ASSERT_NE(Scene, nullptr);
  ASSERT_EQ(Scene->NFields(), 0);
  Form = std::make_unique<TOrientationsDefForm>(Window.get(), *Scene);
  Form->BeforeChange = [this] { ++Changes; };
  tarvik_testing::TMessageHook hook;
  Show();
  EXPECT_EQ(hook.Count(), 0) << hook.Texts();
  EXPECT_EQ(Scene->NOrient_Shd, 0);
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(Rows(), 0);
  const TSystemMatch& m = Form->Match();
  ASSERT_EQ(m.Lines.size(), 1u);
  EXPECT_EQ(m.Lines.front().Text, T("ShdOrientNoOrient"));
  EXPECT_EQ(m.Lines.front().Color, kOrientRed);
  EXPECT_TRUE(m.Error);
  EXPECT_FALSE(m.AllMatched);
  EXPECT_EQ(m.Global().Text, T("ShdOrientNoMatchErrGlobal"));
  EXPECT_TRUE(Form->Action("UpdateVariantOrientAction")->isEnabled());
  EXPECT_EQ(Form->findChild<QComboBox*>(QStringLiteral("PlotTypeComboB"))->count(), 2);
  EXPECT_TRUE(Form->findChild<QLabel*>(QStringLiteral("PlaneTiltVLabel"))->text().startsWith(QStringLiteral("0.0")))
      << Form->findChild<QLabel*>(QStringLiteral("PlaneTiltVLabel"))->text().toStdString();
}

// Tables on level ground share one base slope: the slope of azimuth against base slope has no regression, and no
// box about its zero denominator comes up at the refresh, even with the developer's boxes on.
TEST_F(OrientationsFormTest, LevelTablesRefreshWithoutTheRegressionBox) {
  Form.reset();
  Scene = dynamic_cast<TShdScene*>(Variant->CreateShdScene());
  ASSERT_NE(Scene, nullptr);
  for (int i = 0; i < 3; ++i) {
    auto t = std::make_unique<TShdTableField>(Scene);
    t->Comment = "Table";
    t->LongShed = 4.0;
    t->LargShed = 2.0;
    t->DOrigine = {0, 4.0 * i, 0.5};
    t->ConstruitObjet3D();
    Scene->AddObject(std::move(t));
  }
  const bool debug = RuntimeEnv().Debug;
  RuntimeEnv().Debug = true;
  struct Restore {
    bool Debug;
    ~Restore() { RuntimeEnv().Debug = Debug; }
  } restore{debug};
  struct RestoreMessages {
    uint32_t Was = ThreadGlobalVars().MathErrMessage;
    ~RestoreMessages() { ThreadGlobalVars().MathErrMessage = Was; }
  } restoreMessages;
  ThreadGlobalVars().MathErrMessage |= 1u << 7;  // the regression's message on
  const uint32_t messages = ThreadGlobalVars().MathErrMessage;
  tarvik_testing::TRecordedBoxes boxes;
  tarvik_testing::TMessageHook hook;
  Form = std::make_unique<TOrientationsDefForm>(Window.get(), *Scene);
  Show();
  EXPECT_TRUE(boxes.Texts.empty()) << ::testing::PrintToString(boxes.Captions);
  EXPECT_EQ(Form->findChild<QLabel*>(QStringLiteral("AzimVsBaseSlopeVLabel"))->text(), QStringLiteral("0.00"));
  EXPECT_EQ(ThreadGlobalVars().MathErrMessage, messages) << "the setting is given back";
}

// "Add fields ..." offers, in the scene's object table, only the fields in no orientation; the one chosen joins the
// orientation selected.
TEST_F(OrientationsFormTest, AddFieldsChoosesAmongTheFieldsInNoOrientation) {
  Show();
  const int west = Field("Roof West")->GetNoOrient();
  Form->SelectOrientations({west});
  Form->Action("ClearOrientationAction")->trigger();
  ASSERT_EQ(Field("Roof West")->GetNoOrient(), 0);
  Form->SelectOrientations({west});
  std::vector<std::string> offered;
  Form->OnChooseFields = [&offered](TShdObjectSelectionForm& aTable) {
    QTimer::singleShot(0, &aTable, [&offered, &aTable] {
      EXPECT_TRUE(QTest::qWaitFor([&aTable] { return aTable.FormReady(); }, 5000));
      for (const TObjSelRow& r : aTable.ShownRows()) offered.push_back(r.Obj->Comment);
      QTreeView* t = aTable.Tree();
      QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, 2)).center());
      tarvik_testing::Press(aTable, QStringLiteral("OKBtn"));
    });
  };
  const int before = Changes;
  Form->Action("OrientAddFromCustomSelectionAction")->trigger();
  EXPECT_EQ(offered, std::vector<std::string>{"Roof West"});
  EXPECT_EQ(Field("Roof West")->GetNoOrient(), west);
  EXPECT_EQ(Changes, before + 1);
}

}  // namespace
}  // namespace tarvik::ui
