// The near shadings dialog, opened from the dashboard on a copy of the demo whose variant holds the demo's sheds:
// the use of the scene and the calculation mode make the simulation word that OK keeps (in the variant file too),
// Cancel gives back; the word's rules without a window.
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <iterator>
#include <fstream>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

#include "components/pv_module/pv_module.h"
#include "plot/shading/shading_factor_views.h"
#include "util/core/error_messages.h"
#include "module_layout_test_fixture.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "shading/tables/shd_factor_table.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/shading/dialogs/shd_factor_table_form.h"
#include "ui/shading/dialogs/iso_shading_form.h"
#include "plot/shading/shading_factor_plot.h"
#include "ui_test_app.h"
#include "help_actions.h"
#include "user_actions.h"
#include "shading/scene/shd_scene.h"
#include "shading/objects/shd_field.h"
#include "shading/shading_fixtures.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "ui/modulelayout/ml_demo_sheds.h"
#include "ui/project/project_form.h"
#include "ui/shading/dialogs/shadings_form.h"
#include "ui/shading/dialogs/shadings_rules.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/framework/ui_text.h"
#include "report/document/print.h"
#include "shading/scene/demo_roofs_scene.h"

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

// After the 3D editor, on a scene without tables: a scene of fewer than 200 tables is measured again; a larger one
// that passed before only when the user says so; a failed check that took more than a second may be switched off
// for the scene. Tables of 4 x 2 m, 3 m apart in y; a pole through the first.
TEST(ShadingsRules, DistancesCheckedAgainAfterTheEditor) {
  tarvik_testing::EnsureUiApp();
  struct Case {
    const char* name;
    int tables;
    bool through, passed, off;  // a pole through a table; the scene passed before; interpenetrations allowed
    bool recheck, ignore;        // the user's answers
    double stepMs;               // the clock's step from one reading to the next
    bool askedRecheck, askedIgnore;
    TErrorCode code;
    bool passedAfter, offAfter;
  } const cases[] = {
      {"small, fast", 2, true, true, false, false, false, 0, false, false, efSHD_ObjectPenetratesField, false, false},
      {"small, long, ignored", 2, true, true, false, false, true, 1500, false, true, efSHD_ObjectPenetratesField,
       false, true},
      {"small, long, kept", 2, true, true, false, false, false, 1500, false, true, efSHD_ObjectPenetratesField, false,
       false},
      {"small, long, sound", 2, false, false, false, false, true, 1500, false, false, ecNone, true, false},
      {"199 tables, not asked", 199, true, true, false, false, false, 0, false, false, efSHD_ObjectPenetratesField,
       false, false},
      {"200 tables, not again", 200, true, true, false, false, true, 1500, true, false, ecNone, true, false},
      {"200 tables, again", 200, true, true, false, true, false, 0, true, false, efSHD_ObjectPenetratesField, false,
       false},
      {"200 tables, allowed", 200, true, true, true, true, true, 1500, false, false, ecNone, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TShdScene s;
    for (int i = 0; i < c.tables; ++i) {
      auto t = std::make_unique<TShdTableField>();
      t->Comment = "Table";
      t->LongShed = 4.0;
      t->LargShed = 2.0;
      t->DOrigine = {0, 3.0 * i, 0.5};
      t->ConstruitObjet3D();
      s.AddObject(std::move(t));
    }
    s.ObjectsList.Items().front()->SetAbsoluteVertices();
    const TAABB first = s.ObjectsList.Items().front()->GetAABBAbsolute();
    // Through the first table 0.5 m inside its edge, else 3 m beyond it.
    const float x0 = first.Max.x + (c.through ? -0.5f : 3.0f);
    auto pole = shading_test::Box({x0, first.Min.y, 0.0f}, {x0 + 0.2f, first.Min.y + 0.2f, 3.0f});
    pole->Comment = "Pole";
    s.AddObject(std::move(pole));
    ASSERT_EQ(s.NTables(), c.tables);
    const uint32_t passed = 1u << shd_scene_bits::kDistancesOk, off = 1u << shd_scene_bits::kDistancesOff;
    s.Calcul = (c.passed ? passed : 0u) | (c.off ? off : 0u);
    bool askedRecheck = false, askedIgnore = false;
    const auto ask = [&](const std::string& aQuestion) {
      if (aQuestion == T("ShdSceneModifiedCheckDistances")) {
        askedRecheck = true;
        return c.recheck;
      }
      askedIgnore = true;
      EXPECT_NE(aQuestion.find(T("ShdDistancesCheckIgnoreError")), std::string::npos);
      return c.ignore;
    };
    double now = 0;
    const tErrorRec r = RecheckDistancesAfterEdit(s, 0.02, ask, [&] { return now += c.stepMs; });
    EXPECT_EQ(r.ErrCode, c.code) << r.EMessage;
    EXPECT_EQ(askedRecheck, c.askedRecheck);
    EXPECT_EQ(askedIgnore, c.askedIgnore);
    EXPECT_EQ((s.Calcul & passed) != 0, c.passedAfter);
    EXPECT_EQ((s.Calcul & off) != 0, c.offAfter);
  }
}

// The compatibility box's columns: whole m², one decimal of a degree, two orientations joined, three or more
// counted, trackers by their kind; a scene without field is undefined throughout.
TEST(ShadingsRules, CompatibilityColumnsAsTheUserReadsThem) {
  tarvik_testing::EnsureUiApp();  // the texts
  constexpr double kDeg = 3.14159265358979 / 180.0;
  const auto area = [](int aOrient) { return aOrient == 0 ? 41.7 : aOrient == 1 ? 25.2 : 16.5; };
  TPlanCapteurs plane;
  plane.FieldType = ftFixedPlane;
  plane.NOrient = 1;
  plane.InclPlMulti[1] = 30 * kDeg;
  plane.AzimPlMulti[1] = -15 * kDeg;
  TShdCompatColumn c = PlaneColumn(plane, area);
  EXPECT_EQ(c.Area, "42 m²");
  EXPECT_EQ(c.Tilt, "30.0°");
  EXPECT_EQ(c.Azim, "-15.0°");
  plane.FieldType = ftMultiOrient;
  plane.NOrient = 2;
  plane.InclPlMulti[2] = 20 * kDeg;
  plane.AzimPlMulti[2] = 90 * kDeg;
  c = PlaneColumn(plane, area);
  EXPECT_EQ(c.Area, "25 / 17 m²");
  EXPECT_EQ(c.Tilt, "30.0° / 20.0°");
  EXPECT_EQ(c.Azim, "-15.0° / 90.0°");
  plane.NOrient = 3;
  c = PlaneColumn(plane, area);
  EXPECT_EQ(c.Tilt, "In 3 orientations");
  plane.FieldType = ftTrackHorizNSAxis;
  c = PlaneColumn(plane, area);
  EXPECT_EQ(c.Tilt, "Tracking");
  EXPECT_EQ(c.Azim, "Horizontal axis");
  TShdScene empty;
  c = SceneColumn(empty);
  EXPECT_EQ(c.Area, "Undefined");
  EXPECT_EQ(c.Tilt, "Undefined");
  EXPECT_EQ(c.Azim, "Undefined");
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
  // Every row split into five strings along its length: the use by module strings is open.
  void SplitRowsIntoStrings() {
    for (TShdField* f : Scene->ObjectsList.Fields()) {
      f->DefModules = foModules;
      f->SetNTablesInPartitionX(5);
      f->SetNTablesInPartitionY(1);
    }
  }
  static QRadioButton* Radio(TShadingsForm& aDialog, const char* aName) {
    return aDialog.findChild<QRadioButton*>(QString::fromLatin1(aName));
  }
  TShdScene* Scene = nullptr;
};

// The dialog shows the scene's word; the user's linear, slow choice and a new description are kept by OK, flagged
// as a change and written into the variant file, read back as chosen.
TEST_F(ShadingsFormTest, OkKeepsTheChosenUseInTheVariantFile) {
  tarvik_testing::TMessageHook hook;
  hook.Default = false;  // OK's offer to compute the tables
  Scene->SimulShadings = kLin | kMod;
  OpenFromDashboard([](TShadingsForm& d) {
    EXPECT_TRUE(Radio(d, "ModulesRadioB")->isChecked());
    EXPECT_TRUE(Radio(d, "CalculFastRadioB")->isChecked());
    EXPECT_TRUE(d.findChild<QLineEdit*>(QStringLiteral("ModulesFracEdit"))->isVisible());
    EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("TableFOButton"))->isEnabled());
    EXPECT_TRUE(d.findChild<QWidget*>(QStringLiteral("ModulesFracUpDown"))->isVisible());
    tarvik_testing::Press(Radio(d, "LinearRadioB"));
    EXPECT_FALSE(d.findChild<QLineEdit*>(QStringLiteral("ModulesFracEdit"))->isVisible());
    EXPECT_FALSE(d.findChild<QWidget*>(QStringLiteral("ModulesFracUpDown"))->isVisible());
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

// The developer's log: the dialog's orientations of the scene beside its compatibility box, the dashboard the
// first row's size and modules once the dialog is closed.
TEST_F(ShadingsFormTest, TheDialogAndTheDashboardLogTheScenesDescription) {
  ASSERT_TRUE(GlobalLogExists());
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().TestMode = false;
  RuntimeEnv().Debug = true;  // the developer lines are written
  size_t before = 0;
  WithGlobalLog([&before](TLogFile& aLog) {
    std::ifstream in(aLog.FileName(), std::ios::binary | std::ios::ate);
    before = in ? static_cast<size_t>(in.tellg()) : 0;
  });
  OpenFromDashboard([](TShadingsForm& d) { tarvik_testing::Press(d, QStringLiteral("CancelBtn")); });
  {
    tarvik_testing::TMessageHook hook;
    hook.Default = false;
    OpenFromDashboard([](TShadingsForm& d) { tarvik_testing::Press(d, QStringLiteral("OKBtn")); });
  }
  RuntimeEnv() = saved;
  std::string text;
  WithGlobalLog([&text](TLogFile& aLog) {
    std::ifstream in(aLog.FileName(), std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  });
  text.erase(0, std::min(before, text.size()));  // what this test wrote
  const size_t orient = text.find("List of defined orientations in ShdScene, NOrient_Shd = 1");
  const size_t table = text.find("lShdTableField parameters:");
  ASSERT_NE(orient, std::string::npos);
  ASSERT_NE(table, std::string::npos);
  EXPECT_LT(orient, table) << "the dialog's line before the dashboard's";
  EXPECT_NE(text.find("Storevariables"), std::string::npos);
  EXPECT_NE(text.find("OnNearShadings"), std::string::npos);
  // The check's finding at each refresh, the tables' state on the way out, the results' validity along OK.
  for (const char* line : {"VerifShadings, error = ", "OUT: Recalcul table = Ombrage.Modif, bit#8) = ",
                           "CheckTablesOmbrage(SimulShadings) = ", "StoreVariables OUT", "OnClickOK IN", "OnClickOK A",
                           "OnClickOK B"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// Cancel gives back the word, the fraction and the description typed; OK without a change flags nothing. The
// module layout shows the slow mode, fast refused, also from a word that lacks the slow bit.
TEST_F(ShadingsFormTest, CancelGivesBackAndAnUnchangedOkFlagsNothing) {
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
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
  // A word that names thin objects the scene does not hold: Cancel gives it back without them.
  ASSERT_FALSE(Scene->HasThinObjects());
  Scene->SimulShadings = kLin | kMod | kThin;
  OpenFromDashboard([](TShadingsForm& d) { tarvik_testing::Press(d, QStringLiteral("CancelBtn")); });
  EXPECT_EQ(Scene->SimulShadings, kLin | kMod);
}

namespace {
// What the program's log holds now (the tests' process writes one from its start).
std::string ShadingsLogText() {
  if (!GlobalLogExists()) return {};
  std::ifstream in(GlobalLogFileName(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

// A pole through the demo's rows; back from the 3D editor on a scene without tables the distances are measured
// again, and a failed check that took more than a second (the clock's 1.5 s steps) may be switched off: Yes allows
// the scene's interpenetrations.
TEST_F(ShadingsFormTest, AfterTheEditorALongFailedDistanceCheckMaySwitchItOff) {
  TShdObject* rows = Scene->ObjectsList.ShdObject(1);
  ASSERT_NE(rows, nullptr);
  rows->SetAbsoluteVertices();
  const TAABB box = rows->GetAABBAbsolute();
  auto pole = shading_test::Box({box.Max.x - 0.5f, box.Min.y, 0.0f}, {box.Max.x - 0.3f, box.Min.y + 0.2f, 5.0f});
  pole->Comment = "Pole";
  Scene->AddObject(std::move(pole));
  Scene->RAZTablesOmbrage(false);
  ASSERT_EQ(Scene->NOrientTables, 0);
  Scene->SimulShadings = kLin;
  const uint32_t off = 1u << shd_scene_bits::kDistancesOff;
  Scene->Calcul &= ~off;
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  hook.AnswerNext(true);
  bool asked = false, allowed = false;
  ASSERT_TRUE(GlobalLogExists());
  const size_t logFrom = ShadingsLogText().size();
  OpenFromDashboard([&](TShadingsForm& d) {
    double now = 0;
    d.NowMs = [&now] { return now += 1500; };
    d.OnEditor = [](TPerspectiveForm& e) {
      WhenDialogReady(e, [&e] { tarvik_testing::Press(e, QStringLiteral("OKBtn")); });
    };
    tarvik_testing::Press(d, QStringLiteral("PerspectiveButton"));
    for (const auto& m : hook.Messages())
      asked = asked || m.Text.contains(UiText("ShdDistancesCheckIgnoreError"));
    allowed = (Scene->Calcul & off) != 0;
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  EXPECT_TRUE(asked) << hook.Texts();
  EXPECT_TRUE(allowed);
  EXPECT_EQ(Scene->Calcul & off, 0u) << "Cancel gives the scene back";
  // The scene's state is logged before and after the edit: the rows and the pole, no table yet.
  const std::string text = ShadingsLogText().substr(logFrom);
  EXPECT_NE(text.find("Avant TPerspectiveForm: Ombrage.Modif = $"), std::string::npos) << text;
  EXPECT_NE(text.find("Après TPerspectiveForm: Ombrage.Modif = $"), std::string::npos) << text;
  EXPECT_NE(text.find("CheckTablesOmbrage(SimulShadings) = False"), std::string::npos) << text;
  EXPECT_NE(text.find(", NTables = "), std::string::npos) << text;
}

// Module strings chosen: with a thin object in the scene (a cable far from the rows) the word is 14 and the thin
// objects' fraction is offered and kept by OK; without one it is 6 and that row is hidden.
TEST_F(ShadingsFormTest, ModuleStringsTakeTheThinObjectsWhenTheSceneHasSome) {
  SplitRowsIntoStrings();
  for (const bool thin : {false, true}) {
    SCOPED_TRACE(thin ? "a thin object" : "none");
    if (thin) {
      auto cable = shading_test::Box({0.0f, 30.0f, 3.0f}, {10.0f, 30.02f, 3.02f});
      cable->Comment = "Cable";
      cable->Calcul |= 1u << kShdThinBit;
      Scene->AddObject(std::move(cable));
    }
    ASSERT_EQ(Scene->HasThinObjects(), thin);
    Scene->SimulShadings = kLin;
    tarvik_testing::TMessageHook hook;
    hook.Default = false;
    bool shownThin = !thin;
    TShadingsMode word = 0;
    OpenFromDashboard([&](TShadingsForm& d) {
      // Linear: the calculation mode has its help, the fractions are not shown.
      EXPECT_TRUE(tarvik_testing::HelpButtonOpens(d, "CalculModeHelpBtn", 26));
      EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("ModuleFracHelpBtn"))->isVisible());
      tarvik_testing::Press(Radio(d, "ModulesRadioB"));
      word = Scene->SimulShadings;
      auto* frac = d.findChild<QLineEdit*>(QStringLiteral("ThinObjectFracEdit"));
      shownThin = frac->isVisible();
      EXPECT_TRUE(tarvik_testing::HelpButtonOpens(d, "ModuleFracHelpBtn", 31));
      auto* thinLine = d.findChild<QLabel*>(QStringLiteral("ThinObjectDefLabel"));
      ASSERT_NE(thinLine, nullptr);
      EXPECT_EQ(thinLine->isVisible(), thin);
      EXPECT_EQ(thinLine->text(), UiText("AThinObjectDefined") + QStringLiteral(" :"));
      EXPECT_EQ(tarvik_testing::HelpButtonOpens(d, "ThinObjectHelpBtn", 504), thin);
      if (shownThin) tarvik_testing::Type(frac, QStringLiteral("50"));
      tarvik_testing::Press(d, QStringLiteral("OKBtn"));
    });
    EXPECT_EQ(word, thin ? 14 : 6);
    EXPECT_EQ(shownThin, thin);
    EXPECT_EQ(Scene->SimulShadings, thin ? 14 : 6);
    if (thin) {
      EXPECT_NEAR(Scene->FracOmbreThin, 0.5, 1e-9);
    }
  }
}

// The roofs (east 2 x 8 x 4 m = 64 m², west 8 x 4 m = 32 m², a carport of 10 x 5 m: 146 m² in all) over a plane of
// as many orientations: with the carport gone, two each side, joined by " / "; with it, three each side, the
// azimuths give way to the overview.
TEST_F(ShadingsFormTest, CompatibilityOfTwoAndOfThreeOrientations) {
  constexpr double kDeg = 3.14159265358979 / 180.0;
  struct Case {
    bool carport;
    int orientations;
    int planeOrientations;
    const char* area;  // the scene's active areas
    bool overview;
  } const cases[] = {{false, 2, 2, "64 / 32 m²", false}, {true, 3, 3, "146 m²", true}, {true, 3, 2, "146 m²", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientations * 10 + c.planeOrientations);
    Scene = dynamic_cast<TShdScene*>(Variant->CreateShdScene());
    ASSERT_NE(Scene, nullptr);
    BuildDemoRoofsScene(*Scene);
    if (!c.carport) Scene->ObjectsList.DeleteObject(Scene->ObjectsList.FieldByName("Carport"));
    Scene->RAZNewObj();
    TPlanCapteurs& plane = *Variant->GetPlanCapteurs();
    plane.FieldType = ftMultiOrient;
    plane.NOrient = c.planeOrientations;
    const double tilts[] = {0, 20, 20, 10}, azims[] = {0, -90, 90, 0};
    for (int i = 1; i <= 3; ++i) {
      plane.InclPlMulti[size_t(i)] = tilts[i] * kDeg;
      plane.AzimPlMulti[size_t(i)] = azims[i] * kDeg;
    }
    tarvik_testing::TMessageHook hook;
    hook.Default = false;
    QString area, tilt, azim, seeOverview;
    bool overview = false, azimRows = true;
    OpenFromDashboard([&](TShadingsForm& d) {
      area = d.findChild<QLabel*>(QStringLiteral("ShadingSurfLabel"))->text();
      azim = d.findChild<QLabel*>(QStringLiteral("ShadingAzimLabel"))->text();
      seeOverview = d.findChild<QLabel*>(QStringLiteral("SeeOverviewLabel"))->text();
      tilt = d.findChild<QLabel*>(QStringLiteral("ShadingTiltLabel"))->text();
      overview = d.findChild<QLabel*>(QStringLiteral("SeeOverviewLabel"))->isVisible();
      azimRows = d.findChild<QLabel*>(QStringLiteral("PVAzimutLabel"))->isVisible() &&
              d.findChild<QLabel*>(QStringLiteral("ShadingAzimLabel"))->isVisible();
      tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
    });
    EXPECT_EQ(Scene->NOrient_Shd, c.orientations);
    EXPECT_EQ(area.toStdString(), c.area);
    EXPECT_EQ(overview, c.overview);
    EXPECT_EQ(azimRows, !c.overview);
    // The pointer to the overview stands in its own label, never in the scene's azimuth row.
    EXPECT_EQ(seeOverview.toStdString(), "See the system overview");
    EXPECT_FALSE(azim.contains(seeOverview));
    if (c.orientations > 2)
      EXPECT_EQ(tilt.toStdString(), "In 3 orientations");
    else
      EXPECT_TRUE(tilt.contains(QStringLiteral(" / "))) << tilt.toStdString();
  }
}

// Back from the 3D editor (OK), the use is chosen again from the scene: module strings once every row has its
// strings, else linear.
TEST_F(ShadingsFormTest, BackFromTheEditorTheUseFollowsTheScene) {
  struct Case {
    bool strings;
    const char* radio;
    TShadingsMode word;
  } const cases[] = {{false, "LinearRadioB", kLin}, {true, "ModulesRadioB", kLin | kMod}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    if (c.strings) SplitRowsIntoStrings();
    Scene->SimulShadings = kLin;
    tarvik_testing::TMessageHook hook;
    hook.Default = false;
    bool chosen = false;
    TShadingsMode word = 0;
    OpenFromDashboard([&](TShadingsForm& d) {
      d.OnEditor = [](TPerspectiveForm& e) {
        WhenDialogReady(e, [&e] { tarvik_testing::Press(e, QStringLiteral("OKBtn")); });
      };
      tarvik_testing::Press(d, QStringLiteral("PerspectiveButton"));
      chosen = Radio(d, c.radio)->isChecked();
      word = Scene->SimulShadings;
      tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(word, c.word);
  }
}

// A fraction above 100 % keeps the dialog open on it; corrected, OK keeps it (shown in %, held from 0 to 1).
TEST_F(ShadingsFormTest, AWrongFractionKeepsTheDialogOpen) {
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  Scene->SimulShadings = kLin | kMod;
  OpenFromDashboard([](TShadingsForm& d) {
    tarvik_testing::Type(d.findChild<QLineEdit*>(QStringLiteral("ModulesFracEdit")), QStringLiteral("120"));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
    EXPECT_TRUE(d.isVisible());
    tarvik_testing::Type(d.findChild<QLineEdit*>(QStringLiteral("ModulesFracEdit")), QStringLiteral("79"));
    // Its up-down steps the shown percentage by one.
    QTest::mouseClick(d.findChild<QToolButton*>(QStringLiteral("ModulesFracUpDownUp")), Qt::LeftButton);
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("ModulesFracEdit"))->text(), QStringLiteral("80.0"));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_NEAR(Scene->FracOmbreMod, 0.8, 1e-9);
}

// A variant whose scene holds nothing cannot use shadings: a click on linear falls back to none by itself, the
// check's finding shows in the status box, the scene's column is undefined. OK keeps no empty scene, and the
// dashboard's light of the near shadings stays grey (nothing defined), not the green of a defined area.
TEST_F(ShadingsFormTest, AnEmptySceneFallsBackToNoShadings) {
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  Variant->ShdScene.reset();
  OpenFromDashboard([](TShadingsForm& d) {
    tarvik_testing::Press(Radio(d, "LinearRadioB"));
    EXPECT_TRUE(Radio(d, "NoShadingRadioB")->isChecked());
    EXPECT_EQ(d.Check().ErrCode, eiSHD_NoShadingsDefined);
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("WarningLabel"))->text().toStdString(), d.Check().EMessage);
    EXPECT_FALSE(d.Check().EMessage.empty());
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("ShadingSurfLabel"))->text(), QStringLiteral("Undefined"));
    EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("TableFOButton"))->isEnabled());
    // Nothing to save or to print.
    EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("ExportButton"))->isEnabled());
    EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("PrintBtn"))->isEnabled());
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  EXPECT_EQ(Variant->Scene(), nullptr);
  const QString caption = QStringLiteral("\u25CF ") + QString::fromStdString(T("UiAreaShdScene"));
  const QLabel* light = nullptr;
  for (const QLabel* l : Window->ProjectForm()->findChildren<QLabel*>())
    if (l->text() == caption) light = l;
  ASSERT_NE(light, nullptr);
  EXPECT_TRUE(light->styleSheet().contains(QStringLiteral("#a0a0a0"))) << light->styleSheet().toStdString();
}

// The module layout mode belongs to grid systems, the system overview to the systems with an inverter on a grid.
TEST_F(ShadingsFormTest, WhatTheSystemKindOffers) {
  const struct {
    tSystemType Kind;
    bool ModLayout;
    bool Overview;
  } cases[] = {{stGrid, true, true}, {stDCGrid, false, true}, {stBattery, false, false}, {stPumping, false, false}};
  const tSystemType kept = Variant->Systeme->SystemType;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    Variant->Systeme->SystemType = c.Kind;
    bool modLayout = !c.ModLayout, overview = !c.Overview;
    OpenFromDashboard([&](TShadingsForm& d) {
      modLayout = Radio(d, "ModLayoutRadioB")->isVisible();
      overview = d.findChild<QPushButton*>(QStringLiteral("SystemOverviewBtn"))->isVisible();
      tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
    });
    EXPECT_EQ(modLayout, c.ModLayout);
    EXPECT_EQ(overview, c.Overview);
  }
  Variant->Systeme->SystemType = kept;
}

// The detailed mode is refused on the click: on thin-film modules with their own message, on a module layout
// that is not ready with the layout's finding; the use stays linear both times.
TEST_F(ShadingsFormTest, TheModuleLayoutModeIsRefusedOnAClick) {
  Scene->SimulShadings = kLin;

  TSubArray* sub = Variant->MainArray()->SubArray(1);
  ASSERT_NE(sub, nullptr);
  ASSERT_NE(sub->PVModule, nullptr);
  const auto technol = sub->PVModule->Technol;
  sub->PVModule->Technol = mtCdTe;
  {
    tarvik_testing::TMessageHook hook;
    hook.Default = false;
    OpenFromDashboard([&hook](TShadingsForm& d) {
      tarvik_testing::Press(Radio(d, "ModLayoutRadioB"));
      EXPECT_TRUE(Radio(d, "LinearRadioB")->isChecked());
      EXPECT_EQ(hook.Count(), 1);
      EXPECT_EQ(hook.LastText().toStdString(), GetErrorMessage(efMLA_NotWithThinFilm));
      tarvik_testing::Press(d, QStringLiteral("OKBtn"));
    });
    EXPECT_EQ(Scene->SimulShadings & kLayout, 0);
    // Stored in the detailed mode, the variant is told so as the dialog opens and shows linear shadings.
    hook.Clear();
    Scene->SimulShadings = ShadingsWord(tShdUse::ModLayout, false, true);
    OpenFromDashboard([&hook](TShadingsForm& d) {
      EXPECT_EQ(hook.Count(), 1);
      EXPECT_EQ(hook.LastText().toStdString(), GetErrorMessage(efMLA_NotWithThinFilm));
      EXPECT_TRUE(Radio(d, "LinearRadioB")->isChecked());
      tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
    });
    Scene->SimulShadings = kLin;
  }
  sub->PVModule->Technol = technol;
  // A layout that places no module is not ready.
  Variant->ModuleLayout = std::make_unique<TModuleLayout>(Variant);
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  OpenFromDashboard([&hook](TShadingsForm& d) {
    tarvik_testing::Press(Radio(d, "ModLayoutRadioB"));
    EXPECT_TRUE(Radio(d, "LinearRadioB")->isChecked());
    EXPECT_EQ(hook.Count(), 1);
    EXPECT_TRUE(hook.LastText().startsWith(UiText("ShdModLayoutNotReady"))) << hook.LastText().toStdString();
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
}

// The check's flags of the scene outlive the refresh: the tables that must be computed (bit 8) are still asked
// for after the user's clicks, and OK offers to compute them; No closes with the tables still missing.
TEST_F(ShadingsFormTest, OkOffersTheMissingTablesAndTheCheckFlagsStay) {
  Scene->SimulShadings = kLin;
  tarvik_testing::TMessageHook hook;
  hook.AnswerNext(false);
  OpenFromDashboard([this](TShadingsForm& d) {
    tarvik_testing::Press(Radio(d, "CalculSlowRadioB"));
    tarvik_testing::Press(Radio(d, "CalculFastRadioB"));
    EXPECT_EQ(d.Check().ErrCode, ewSHD_TableNotComputed);
    EXPECT_TRUE(Scene->GetModifBit(8));
    EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("AdviceLabel"))->isVisible());
    EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("TableFOButton"))->isEnabled());
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
    EXPECT_FALSE(d.isVisible());
  });
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_TRUE(hook.LastText().startsWith(UiText("ForUseInSimulationTable")));
  EXPECT_EQ(Scene->TableOmbrLin[1], nullptr);
  EXPECT_TRUE(Scene->GetModifBit(8));
}

// The table window computes the missing tables under the progress window; an abort of a recomputation leaves no
// table (not the former ones) and no print; Recompute makes them again, equal to a computation of the model alone
// (the command line's); opened again over tables that fit, nothing is computed; OK keeps them.
// The table window opens on the linear tables whatever kind its caller names (the kinds box then offers the others).
TEST_F(ShadingsFormTest, TheTableWindowOpensOnTheLinearTables) {
  ASSERT_TRUE(Scene->CalculTablesOmbrageMultiThread(kShdTableKinds));
  Scene->Comment = "East roof";
  TShdFactorTableForm w(Window.get());
  tFOCalcul shown = foThinObject;
  QString caption, title, backtracking;
  w.OnShown = [&shown, &caption, &title, &backtracking](TShdFactorTableForm& aShown) {
    QTimer::singleShot(0, &aShown, [&shown, &caption, &title, &backtracking, &aShown] {
      shown = aShown.Shown()->FOCalculTab;
      aShown.TableSurface()->grab();  // painted, as the user sees it
      caption = aShown.windowTitle();
      title = QString::fromStdString(aShown.Shown()->TitTab1);
      backtracking = aShown.findChild<QLabel*>(QStringLiteral("BacktrackingLabel"))->text();
      aShown.OnCloseTab();
    });
  };
  w.Execute(Window.get(), *Scene, foModules);
  EXPECT_EQ(shown, foLinear);
  // The window is named by the title the table wrote while painting: the kind and the orientation it shows.
  EXPECT_TRUE(title.startsWith(UiText("ShadingFactorTable"))) << title.toStdString();
  EXPECT_TRUE(title.endsWith(QStringLiteral(" #1"))) << title.toStdString();
  EXPECT_EQ(caption, title);
  // Shown over a plane with backtracking only, the label says so.
  EXPECT_EQ(backtracking, UiText("WithBacktracking", toCapital));
}

// A scene just read, whose simulation used the linear shading only, offers its module tables: its rows carry
// their strings.
TEST_F(ShadingsFormTest, ASceneJustReadOffersItsModuleTables) {
  SplitRowsIntoStrings();
  Scene->SimulShadings = kLin;
  ASSERT_TRUE(Scene->CalculTablesOmbrageMultiThread(kShdTableKinds));
  auto out = TDOSStr::FromString("", dosCreate);
  Scene->Write(*out);
  TShdScene back;
  auto in = TDOSStr::FromString(out->TakeText(), dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoFatalError());
  TShdFactorTableForm w(Window.get());
  int kinds = 0;
  w.OnShown = [&kinds](TShdFactorTableForm& aShown) {
    QTimer::singleShot(0, &aShown, [&kinds, &aShown] {
      kinds = aShown.findChild<QComboBox*>(QStringLiteral("TableTypeComboB"))->count();
      aShown.OnCloseTab();
    });
  };
  w.Execute(Window.get(), back, foLinear);
  EXPECT_GE(kinds, 2) << "the linear and the strings' tables";
}

// Print: the scene's report with the table shown alone, lent to the scene for the time of the print.
TEST_F(ShadingsFormTest, TheTableWindowPrintsTheTableShownThroughTheScene) {
  ASSERT_TRUE(Scene->CalculTablesOmbrageMultiThread(kShdTableKinds));
  TShdFactorTableForm w(Window.get());
  bool printed = false;
  w.PreviewRunner = [&](TPrint& aPrint) {
    printed = true;
    ASSERT_EQ(aPrint.Options().GetObjects().size(), 1u);
    const TPrintOptions options = aPrint.Options().GetEnabledObjOpts(aPrint.Options().GetObjects().front());
    EXPECT_EQ(options.Codes(), std::vector<TPrintOption>{TPrintOption::proShdShadingFactorTable});
    ASSERT_NE(Scene->TableOmbrPrint, nullptr);
    ASSERT_NE(Scene->TableOmbrLin[1], nullptr);
    EXPECT_NE(Scene->TableOmbrPrint, Scene->TableOmbrLin[1].get());
    EXPECT_EQ(Scene->TableOmbrPrint->FOCalcul, foLinear);
    EXPECT_DOUBLE_EQ(Scene->TableOmbrPrint->Element(10, 3), Scene->TableOmbrLin[1]->Element(10, 3));
  };
  w.OnShown = [](TShdFactorTableForm& aShown) {
    QTimer::singleShot(0, &aShown, [&aShown] {
      aShown.PrintMenu->trigger();
      aShown.OnCloseTab();
    });
  };
  w.Execute(Window.get(), *Scene, foLinear);
  EXPECT_TRUE(printed);
  EXPECT_EQ(Scene->TableOmbrPrint, nullptr);
}

TEST_F(ShadingsFormTest, FactorTablesComputedAbortedAndRecomputed) {
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  Scene->SimulShadings = kLin;
  bool computed = false, aborted = false, recomputed = false, reopened = false;
  const auto abortIt = [](TThreadProgressForm& p) {
    p.ConfirmAbort = [](TThreadProgressForm&) { return true; };
    p.Sink().HoldReportsUntilAbort();
    p.OnRefresh = [](TThreadProgressForm& aProgress) { aProgress.Abort(); };
  };
  OpenFromDashboard([&](TShadingsForm& d) {
    d.OnTableWindow = [&](TShdFactorTableForm& w) {
      w.OnShown = [&](TShdFactorTableForm& aShown) {
        QTimer::singleShot(0, &aShown, [&] {
          computed = aShown.Computations() == 1 && aShown.LastComputationDone() && Scene->TableOmbrLin[1] != nullptr;
          aShown.OnProgress = abortIt;
          aShown.OnClickRecompute();
          aborted = !aShown.LastComputationDone();
          EXPECT_EQ(Scene->TableOmbrLin[1], nullptr);
          EXPECT_FALSE(aShown.PrintMenu->isEnabled());
          aShown.OnProgress = {};
          aShown.OnClickRecompute();
          recomputed = aShown.LastComputationDone();
          EXPECT_TRUE(aShown.PrintMenu->isEnabled());
          EXPECT_NE(aShown.Shown()->Table(), nullptr);
          aShown.OnCloseTab();
        });
      };
    };
    tarvik_testing::Press(d, QStringLiteral("TableFOButton"));
    d.OnTableWindow = [&](TShdFactorTableForm& w) {
      w.OnShown = [&](TShdFactorTableForm& aShown) {
        QTimer::singleShot(0, &aShown, [&] {
          reopened = aShown.Computations() == 0;
          aShown.OnCloseTab();
        });
      };
    };
    tarvik_testing::Press(d, QStringLiteral("TableFOButton"));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EXPECT_TRUE(computed);
  EXPECT_TRUE(aborted);
  EXPECT_TRUE(recomputed);
  EXPECT_TRUE(reopened);
  ASSERT_NE(Scene->TableOmbrLin[1], nullptr);
  // The same tables from the model alone, on a copy of the scene in the same variant.
  TShdScene alone(Scene->SgnLatProjet());
  alone.CopyInst(*Scene);
  alone.RAZTablesOmbrage(true);
  ASSERT_TRUE(alone.CalculTablesOmbrageMultiThread(kShdTableKinds));
  const TShdFactorTable& a = *Scene->TableOmbrLin[1];
  ASSERT_NE(alone.TableOmbrLin[1], nullptr);
  const TShdFactorTable& b = *alone.TableOmbrLin[1];
  ASSERT_EQ(a.NBinAz, b.NBinAz);
  ASSERT_EQ(a.NBinH, b.NBinH);
  for (int h = 1; h <= a.NBinH; ++h)
    for (int az = 1; az <= a.NBinAz; ++az) EXPECT_DOUBLE_EQ(a.Element(az, h), b.Element(az, h)) << az << "," << h;
  // By hand: the demo's 4 rows 2.03 m wide at 25 degrees, 5 m apart, under a sun facing them at height h. Each row
  // behind the first loses 1 - p sin h / (w sin(h + tilt)) of its width; the first row loses nothing.
  int south = 1;
  for (int az = 1; az <= a.NBinAz; ++az)
    if (std::abs(a.GetSunAzimuth(az)) < std::abs(a.GetSunAzimuth(south))) south = az;
  ASSERT_LT(std::abs(a.GetSunAzimuth(south)), 1e-6);
  int checked = 0;
  for (int h = 1; h <= a.NBinH; ++h) {
    const double sunH = a.GetSunHeight(h), tilt = 25 * 3.14159265358979 / 180.0;
    const double lossPerRow = std::max(0.0, 1.0 - 5.0 * std::sin(sunH) / (2.03 * std::sin(sunH + tilt)));
    EXPECT_NEAR(a.Element(south, h), 0.75 * lossPerRow, 0.01) << "sun height " << sunH;
    if (lossPerRow > 0.05) ++checked;
  }
  EXPECT_GT(checked, 0);
  EXPECT_TRUE(Window->Session().Modified());
}

// The table window on the demo's one orientation: no orientation list; linear only, no choice of kinds; with module
// strings both kinds offered, and "Split" of the strings shows the strings' table less the linear one.
TEST_F(ShadingsFormTest, TheTableWindowOffersTheKindsOfTheSceneAndSplitsThem) {
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  struct Seen {
    bool orientList = true, kindBox = false, bound = false;
    int kinds = 0;
    double worstSplit = -1;  // the largest |shown - (strings - linear)|
  };
  const auto look = [&](TShadingsMode aWord, Seen& bSeen) {
    Scene->SimulShadings = aWord;
    OpenFromDashboard([&](TShadingsForm& d) {
      d.OnTableWindow = [&](TShdFactorTableForm& w) {
        w.OnShown = [&](TShdFactorTableForm& aShown) {
          QTimer::singleShot(0, &aShown, [&] {
            bSeen.orientList = aShown.findChild<QComboBox*>(QStringLiteral("NoOrientComboB"))->isVisible();
            bSeen.kindBox = aShown.findChild<QWidget*>(QStringLiteral("ShowGroupB"))->isVisible();
            auto* kinds = aShown.findChild<QComboBox*>(QStringLiteral("TableTypeComboB"));
            bSeen.kinds = kinds->count();
            // The choices go through the window's bindings.
            bSeen.bound = aShown.Control<QComboBox>(kShdTableOrientId) ==
                              aShown.findChild<QComboBox*>(QStringLiteral("NoOrientComboB")) &&
                          aShown.Control<QComboBox>(kShdTableKindId) == kinds &&
                          aShown.Control<QRadioButton>(kShdTableTotalId) ==
                              aShown.findChild<QRadioButton*>(QStringLiteral("TotalRadioB")) &&
                          aShown.Control<QRadioButton>(kShdTableSplitId) ==
                              aShown.findChild<QRadioButton*>(QStringLiteral("SplitRadioB"));
            const int strings = kinds->findData(int(foModules));
            if (bSeen.kindBox && strings >= 0 && Scene->TableOmbrMod[1] && Scene->TableOmbrLin[1]) {
              tarvik_testing::Choose(kinds, strings);
              tarvik_testing::Press(aShown.findChild<QRadioButton*>(QStringLiteral("SplitRadioB")));
              const TShdFactorTable* t = aShown.Shown()->Table();
              const TShdFactorTable &m = *Scene->TableOmbrMod[1], &l = *Scene->TableOmbrLin[1];
              if (t != nullptr) {
                bSeen.worstSplit = 0;
                for (int h = 1; h <= m.NBinH; ++h)
                  for (int az = 1; az <= m.NBinAz; ++az)
                    bSeen.worstSplit = std::max(bSeen.worstSplit,
                                                std::abs(t->Element(az, h) - (m.Element(az, h) - l.Element(az, h))));
              }
            }
            aShown.OnCloseTab();
          });
        };
      };
      tarvik_testing::Press(d, QStringLiteral("TableFOButton"));
      tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
    });
  };
  SplitRowsIntoStrings();
  Seen linear;
  Scene->ShadingsMode = kLin;
  look(kLin, linear);
  EXPECT_TRUE(linear.bound);
  EXPECT_FALSE(linear.orientList);
  EXPECT_FALSE(linear.kindBox);
  Seen strings;
  // As the 3D editor leaves it: the uses the scene allows.
  Scene->SetShadingsMode();
  ASSERT_EQ(Scene->ShadingsMode & kMod, kMod);
  look(kLin | kMod, strings);
  EXPECT_FALSE(strings.orientList);
  EXPECT_TRUE(strings.kindBox);
  EXPECT_EQ(strings.kinds, 2);
  EXPECT_GE(strings.worstSplit, 0.0) << "the split table shown";
  EXPECT_LT(strings.worstSplit, 1e-9);
}

// A plane tilted otherwise than the scene's sheds: the status box says so and offers the update of the plane;
// the update takes the scene's 25 degrees into the plane, the offer goes, and Cancel gives the plane back.
TEST_F(ShadingsFormTest, UpdateOrientationTakesTheScenesTiltIntoThePlane) {
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  Scene->SimulShadings = kLin;
  TPlanCapteurs* plane = Scene->EnIncid_PlanCapteurs();
  ASSERT_NE(plane, nullptr);
  constexpr double kDeg = 3.14159265358979 / 180.0;
  plane->InclPlR = plane->InclPlMulti[1] = 35 * kDeg;
  // As after the orientation dialog: the scene matches its fields to the plane again.
  Scene->RAZActiveSurfCalc();
  Scene->FindOrientInFields(true);
  ASSERT_TRUE(GlobalLogExists());
  const char* const kLayoutLine = "Orientations in Shading 3D fields";
  size_t logFrom = ShadingsLogText().size();
  OpenFromDashboard([&](TShadingsForm& d) {
    // Opening the dialog does not describe the layout: only the button's press does.
    EXPECT_EQ(ShadingsLogText().substr(logFrom).find(kLayoutLine), std::string::npos);
    auto* update = d.findChild<QPushButton*>(QStringLiteral("UpdateEnIncidBtn"));
    EXPECT_TRUE(update->isVisible()) << d.Check().EMessage;
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("PVTiltLabel"))->text(), QStringLiteral("35.0°"));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("ShadingTiltLabel"))->text(), QStringLiteral("25.0°"));
    logFrom = ShadingsLogText().size();
    tarvik_testing::Press(update);
    EXPECT_NEAR(plane->InclPlMulti[1], 25 * kDeg, 1e-6);
    EXPECT_FALSE(update->isVisible());
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("PVTiltLabel"))->text(), QStringLiteral("25.0°"));
    // The module layout the update leaves is logged.
    const std::string text = ShadingsLogText().substr(logFrom);
    EXPECT_NE(text.find(kLayoutLine), std::string::npos) << text;
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  EXPECT_NEAR(plane->InclPlMulti[1], 35 * kDeg, 1e-9);
}

// The iso-shading diagram of the computed tables: its 10 % curve crosses the south between the heights where the
// hand figures put a loss of 19 % (10 degrees) and none (20 degrees); the axes menu toggles back to its first
// caption; the curves' parameters take a level of 0 and refuse 120 %; and looking at an orientation leaves the
// plane's current tilt and azimuth as they were.
TEST_F(ShadingsFormTest, IsoShadingDiagramOfTheTables) {
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  Scene->SimulShadings = kLin;
  ASSERT_TRUE(Scene->CalculTablesOmbrageMultiThread(kShdTableKinds));
  TPlanCapteurs* plane = Scene->EnIncid_PlanCapteurs();
  ASSERT_NE(plane, nullptr);
  const double inclBefore = plane->InclPlR, azBefore = plane->AzPlR;
  bool shown = false;
  const std::shared_ptr<TProjet> project = CurrentProject();
  ASSERT_NE(project, nullptr);
  project->Comment = "Under the project's own words";
  OpenFromDashboard([&](TShadingsForm& d) {
    EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("GraphLinButton"))->isEnabled());
    d.OnIsoWindow = [&](TIsoShadingPlotForm& w) {
      w.OnShown = [&](TIsoShadingPlotForm& g) {
        QTimer::singleShot(0, &g, [&] {
          shown = true;
          EXPECT_EQ(g.Diagram().TitleBase, project->Comment) << "the project's description, not the variant's";
          EXPECT_FALSE(g.findChild<QComboBox*>(QStringLiteral("NoOrientComboB"))->isVisible());
          g.ShowOrientation(1);
          (void)g.View()->Render(640, 480);  // the picture the window shows, with its curves
          double southH = -1, best = 1e9;
          for (const auto& [az, h] : g.Diagram().Curves[2])
            if (std::abs(az) < best) best = std::abs(az), southH = h;
          EXPECT_LT(best, 5.0);
          EXPECT_GT(southH, 10.0);
          EXPECT_LT(southH, 20.0);
          // At opening the toggles name their subject; a click turns them into the way back.
          EXPECT_EQ(g.PolarCoordIOMenu->text(), QStringLiteral("Polar coord."));
          EXPECT_EQ(g.SolarTimeIOMenu->text(), QStringLiteral("Solar Time"));
          EXPECT_EQ(g.CopyClipBMenu->text(), QStringLiteral("Copy to the clipboard"));
          g.OnClickPolarMenu();
          // The next picture is polar, and the menu offers the way back.
          (void)g.View()->Render(640, 480);
          EXPECT_EQ(g.Diagram().AxeX->AxeType(), tAxeType::atPhi);
          EXPECT_TRUE(g.PolarCoordIOMenu->text().startsWith(QStringLiteral("Change to"))) << g.PolarCoordIOMenu->text().toStdString();
          EXPECT_EQ(g.SolarTimeIOMenu->text(), QStringLiteral("Solar Time"));
          const QString toPolar = g.PolarCoordIOMenu->text();
          g.OnClickPolarMenu();
          EXPECT_NE(g.PolarCoordIOMenu->text(), toPolar);
          EXPECT_TRUE(g.PolarCoordIOMenu->text().endsWith(QStringLiteral("Polar coord."))) << g.PolarCoordIOMenu->text().toStdString();
          (void)g.View()->Render(640, 480);
          EXPECT_EQ(g.Diagram().AxeX->AxeType(), tAxeType::atHoriz);
          g.OnParams = [](TIsoShadingParamForm& p) {
            WhenDialogReady(p, [&p] {
              tarvik_testing::Type(p.findChild<QLineEdit*>(QStringLiteral("Curve3Edit")), QStringLiteral("120"));
              tarvik_testing::Press(p, QStringLiteral("CloseBtn"));
              EXPECT_TRUE(p.isVisible());
              tarvik_testing::Type(p.findChild<QLineEdit*>(QStringLiteral("Curve3Edit")), QStringLiteral("0"));
              tarvik_testing::Press(p, QStringLiteral("CloseBtn"));
              EXPECT_FALSE(p.isVisible());
              EXPECT_EQ(p.result(), mrClose);
            });
          };
          g.OnClickCurveParam();
          EXPECT_DOUBLE_EQ(g.Diagram().IsoOmbrage[2], 0.0);
          EXPECT_DOUBLE_EQ(g.Diagram().IsoOmbrage[1], 5.0);
          // The level of 0 draws no curve; the others are drawn still.
          (void)g.View()->Render(640, 480);
          EXPECT_TRUE(g.Diagram().Curves[2].empty());
          EXPECT_FALSE(g.Diagram().Curves[1].empty());
          g.OnClosePlot();
        });
      };
    };
    tarvik_testing::Press(d, QStringLiteral("GraphLinButton"));
    EXPECT_DOUBLE_EQ(plane->InclPlR, inclBefore);
    EXPECT_DOUBLE_EQ(plane->AzPlR, azBefore);
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  EXPECT_TRUE(shown);
}

// Import asks before it replaces a scene that holds objects: No keeps the sheds, Yes reads the roofs in, and Cancel of the dialog gives the sheds back. Export proposes the project's name with the scene's
// extension and leaves the variant's scene as it was; Print lays out the scene's report.
TEST_F(ShadingsFormTest, ImportExportAndPrintOfTheScene) {
  tarvik_testing::TMessageHook hook;
  const int sheds = Scene->ObjectsList.Count();
  ASSERT_GT(sheds, 0);
  Scene->NomF.clear();
  OpenFromDashboard([&](TShadingsForm& d) {
    int chosen = 0;
    d.ChooseScene = [&](std::unique_ptr<TObjPV>& bRead) {
      ++chosen;
      auto roofs = std::make_unique<TShdScene>();
      BuildDemoRoofsScene(*roofs);
      bRead = std::move(roofs);
      return 11;
    };
    hook.AnswerNext(false);
    tarvik_testing::Press(d, QStringLiteral("ImportBtn"));
    EXPECT_EQ(chosen, 1);
    ASSERT_EQ(hook.Count(), 1);
    EXPECT_EQ(Scene->ObjectsList.Count(), sheds) << "No keeps the present scene";
    hook.AnswerNext(true);
    tarvik_testing::Press(d, QStringLiteral("ImportBtn"));
    EXPECT_EQ(Scene->ObjectsList.Count(), 4);
    EXPECT_EQ(Scene->GetParentObj(), Variant);
    // Its orientations found at once, and the dialog's check run on it: the roofs' three planes are not the
    // demo's plane.
    EXPECT_GE(Scene->NOrient_Shd, 3);
    EXPECT_TRUE(d.Check().NotEmpty());

    std::string proposed;
    d.SaveScene = [&](TShdScene& bScene) {
      proposed = bScene.NomF;
      return 13;
    };
    tarvik_testing::Press(d, QStringLiteral("ExportButton"));
    EXPECT_TRUE(QString::fromStdString(proposed).endsWith(QStringLiteral("Greensboro_Demo.SHD"))) << proposed;

    int pages = 0;
    std::string file;
    d.RunPreview = [&](TPrint& bPrint) {
      file = bPrint.FileName();
      EXPECT_TRUE(bPrint.Generate().IsEmpty());
      pages = bPrint.PageCount();
    };
    tarvik_testing::Press(d, QStringLiteral("PrintBtn"));
    EXPECT_GE(pages, 1);
    EXPECT_TRUE(QString::fromStdString(file).endsWith(QStringLiteral("-ShadingScene"))) << file;
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  EXPECT_EQ(Scene->ObjectsList.Count(), sheds) << "Cancel gives the sheds back";
}

}  // namespace
}  // namespace tarvik::ui
