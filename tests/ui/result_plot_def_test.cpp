// The simulation plots dialog. Its rules without a window: unique titles, the variables a type chosen first takes,
// the own-dates flag, whether the user's plots changed and their writing into the variant. Then the dialog over a
// copy of the demo tree, opened from the simulation dialog as a user does: a new scatter plot made and kept, which
// the next run fills; a copy of a predefined plot; OK without a change and Cancel after edits leave the variant as it
// was; a blank title refused; a model saved and read back; the roots never shown as a plot.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QAction>
#include <QPushButton>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include "project/variant/vcalcul.h"
#include "simulation/output/simul_plot.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/framework/save_object_form.h"
#include "ui/results/simul_plot_def_form.h"
#include "ui/results/simul_plot_def_rules.h"
#include "ui/shell/main_window.h"
#include "ui/simulation/simulation_form.h"
#include "ui_test_app.h"
#include "util/text/dates.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Press;
using tarvik_testing::Type;

// ---- Rules ----

TEST(SimulPlotDefRules, TitlesAreMadeUniqueAndMustHoldMoreThanSpaces) {
  const std::vector<std::string> titles = {"Custom Graph", "Custom Graph (2)", "Other"};
  EXPECT_EQ(UniqueTitle("Fresh", titles), "Fresh");
  EXPECT_EQ(UniqueTitle("Other", titles), "Other (2)");
  // Past the copies already there.
  EXPECT_EQ(UniqueTitle("Custom Graph", titles), "Custom Graph (3)");
  // A long title is cut to 50 characters, its counter taking the last four.
  const std::string longTitle(60, 'x');
  const std::string copy = UniqueTitle(longTitle, {longTitle});
  EXPECT_EQ(copy, std::string(46, 'x') + " (2)");
  for (const auto& [title, meaningful] :
       std::vector<std::pair<std::string, bool>>{{"", false}, {"    ", false}, {"  a ", true}, {"E_Grid", true}})
    EXPECT_EQ(IsMeaningfulTitle(title), meaningful) << '"' << title << '"';
}

TEST(SimulPlotDefRules, AChosenTypeGivesTheVariablesItNeedsWhenStillUnset) {
  struct TCase {
    tPlotType Type;
    TVarIdent X0, Y0, X, Y;
  };
  for (const TCase& c : {TCase{tPlotType::ptTimeEvol, viNone, viNone, viNone, viE_Grid},
                         TCase{tPlotType::ptScatter, viNone, viNone, viGlobInc, viE_Grid},
                         TCase{tPlotType::ptHisto, viNone, viNone, viGlobInc, viNone},
                         TCase{tPlotType::ptHistoClass, viNone, viNone, viGlobInc, viNone},
                         // Variables already chosen stay.
                         TCase{tPlotType::ptScatter, viT_Amb, viEArray, viT_Amb, viEArray}}) {
    TSimulPlot p;
    p.PlotType = c.Type;
    p.VarX = c.X0;
    p.VarY = c.Y0;
    GiveTypeItsVariables(p);
    EXPECT_EQ(p.VarX, c.X) << static_cast<int>(c.Type);
    EXPECT_EQ(p.VarY, c.Y) << static_cast<int>(c.Type);
  }
}

TEST(SimulPlotDefRules, APlotKeepsItsOwnDatesOnlyWhenTheyDifferToTheHour) {
  const TDate simBeg{90, 1, 1, 0, 0, 0}, simEnd{90, 12, 31, 23, 0, 0};
  TSimulPlot p;
  // Another minute is the same hour: the plot follows the simulation.
  p.DateDebP = {90, 1, 1, 0, 30, 1};
  p.DateFinP = {90, 12, 31, 23, 0, 0};
  FlagOwnDates(p, simBeg, simEnd);
  EXPECT_EQ(p.DateDebP.Second, 0);
  EXPECT_EQ(p.DateFinP.Second, 0);
  p.DateDebP = {90, 6, 1, 0, 0, 0};
  p.DateFinP = {90, 12, 31, 22, 0, 0};
  FlagOwnDates(p, simBeg, simEnd);
  EXPECT_EQ(p.DateDebP.Second, 1);
  EXPECT_EQ(p.DateFinP.Second, 1);
}

TEST(SimulPlotDefRules, AnUntypedPlotKeptBeforeIsNoChangeWhenItComesBackUntouched) {
  TSimulPlotSet stored;
  auto untyped = std::make_unique<TSimulPlot>();
  untyped->Comment = "Later";
  auto typed = std::make_unique<TSimulPlot>();
  typed->Comment = "Mine";
  typed->PlotType = tPlotType::ptTimeEvol;
  typed->VarY = viE_Grid;
  TSimulPlot edited1, edited2, extra;
  edited1.CopyInst(*untyped);
  edited2.CopyInst(*typed);
  stored.Plots.push_back(std::move(untyped));
  stored.Plots.push_back(std::move(typed));
  EXPECT_FALSE(CustomPlotsChanged({&edited1, &edited2}, stored));
  // One more untyped plot, one less, or the untyped one retitled: changes.
  extra.Comment = "Another";
  EXPECT_TRUE(CustomPlotsChanged({&edited1, &edited2, &extra}, stored));
  EXPECT_TRUE(CustomPlotsChanged({&edited2}, stored));
  edited1.Comment = "Later still";
  EXPECT_TRUE(CustomPlotsChanged({&edited1, &edited2}, stored));
}

// ---- The dialog over the demo ----

void SplWhenReady(TFormAnc& aForm, std::function<void()> aStep) {
  QTimer::singleShot(10, &aForm, [&aForm, aStep] {
    if (!aForm.isVisible() || !aForm.FormReady())
      SplWhenReady(aForm, aStep);
    else
      aStep();
  });
}

// A click on the tool bar's button of an action.
void SplAct(TSimulPlotDefForm& aForm, const char* aName) {
  QAction* a = aForm.Action(aName);
  ASSERT_NE(a, nullptr) << aName;
  Press(aForm.findChild<QToolButton*>(QLatin1String(aName) + QStringLiteral("Btn")));
}

void SplClickItem(TSimulPlotDefForm& f, QTreeWidgetItem* aItem) {
  const QRect r = f.Tree()->visualItemRect(aItem);
  QTest::mouseClick(f.Tree()->viewport(), Qt::LeftButton, {}, r.center());
}

QTreeWidgetItem* SplCustomRoot(TSimulPlotDefForm& f) { return f.Tree()->topLevelItem(1); }
QTreeWidgetItem* SplDefaultRoot(TSimulPlotDefForm& f) { return f.Tree()->topLevelItem(0); }

class SimulPlotDefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("simul_plot_def_demo"));
    Models = tarvik_testing::UiTestFolder(QStringLiteral("simul_plot_def_models"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("simul_plot_def_admin")));
    Window->ProjectForm()->ShowResultsAfterRun = false;
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
    Window->Session().SetModified(false);
  }
  // The plots dialog opened from the simulation dialog of the dashboard; aInside acts on it and closes it, then
  // aAfter (when given) acts on the simulation dialog, which is closed afterwards.
  void FromSimulationDialog(std::function<void(TSimulPlotDefForm&)> aInside,
                            std::function<void(TSimulationForm&)> aAfter = {}) {
    bool opened = false;
    Window->ProjectForm()->OnSimulPlotDialog = [&](TSimulPlotDefForm& aForm) {
      opened = true;
      aForm.WhileSavingModel = [this, &aForm](TSaveObjPVForm& aSave) {
        SaveTitle = aSave.windowTitle();
        Proposed = QDir(aForm.ModelFolder()).filePath(aSave.NameEdit()->text());
        Press(aSave.SaveButton());
      };
      aForm.ChooseModel = [this](std::unique_ptr<TObjPV>& bObj) {
        auto plot = std::make_unique<TSimulPlot>();
        if (plot->ReadObjet(Chosen.toStdString()) != 0) return static_cast<int>(mrCancel);
        bObj = std::move(plot);
        return static_cast<int>(mrOk);
      };
      SplWhenReady(aForm, [&aForm, aInside, this] {
        aInside(aForm);
        Changed = aForm.VariantChanged();
        // A step that failed leaves the dialog open: it is closed so that the test goes on to report.
        if (aForm.isVisible()) aForm.reject();
      });
    };
    Window->ProjectForm()->OnSimulationDialog = [&](TSimulationForm& aForm) {
      SplWhenReady(aForm, [&aForm, aAfter] {
        Press(aForm.SpecialGraphsButton());
        if (aAfter) aAfter(aForm);
        if (aForm.isVisible()) aForm.reject();
      });
    };
    QTest::mouseClick(Window->ProjectForm()->RunButton(), Qt::LeftButton);
    Window->ProjectForm()->OnSimulationDialog = {};
    Window->ProjectForm()->OnSimulPlotDialog = {};
    EXPECT_TRUE(opened);
  }
  std::vector<std::string> StoredCustomTitles() {
    TSimulPlotSet set;
    ReadVariantPlots(*Variant, set);
    std::vector<std::string> t;
    for (const auto& p : set.Plots)
      if (p->PlotDefault == tPlotDefault::pdNone) t.push_back(p->Comment);
    return t;
  }

  QString Projects, Models, Proposed, Chosen, SaveTitle;
  bool Changed = false;
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
};

TEST_F(SimulPlotDefTest, ANewScatterPlotIsKeptInTheVariantAndFilledByTheNextRun) {
  FromSimulationDialog(
      [](TSimulPlotDefForm& f) {
        SplAct(f, "NewGraphAct");
        ASSERT_EQ(SplCustomRoot(f)->childCount(), 1);
        EXPECT_EQ(f.Tree()->currentItem(), SplCustomRoot(f)->child(0));
        EXPECT_EQ(f.Shown().Comment, "Custom Graph");
        // Without a type yet, no variable, unit or bin is asked for.
        for (const char* name : {"XValuesComboB", "YValuesComboB", "XUnitsComboB", "YUnitsComboB"})
          EXPECT_FALSE(f.findChild<QWidget*>(QLatin1String(name))->isVisible()) << name;
        EXPECT_FALSE(f.findChild<QWidget*>(QStringLiteral("BinConfigGroupB"))->isVisible());
        Press(f.findChild<QRadioButton*>(QStringLiteral("ScatterRadioB")));
        EXPECT_EQ(f.Shown().VarX, viGlobInc);
        EXPECT_EQ(f.Shown().VarY, viE_Grid);
        EXPECT_TRUE(f.findChild<QWidget*>(QStringLiteral("XValuesComboB"))->isVisible());
        EXPECT_TRUE(f.findChild<QWidget*>(QStringLiteral("YValuesComboB"))->isVisible());
        Type(f.findChild<QLineEdit*>(QStringLiteral("PlotTitleEdit")), QStringLiteral("Grid vs plane"));
        // The tree follows the title once it is left.
        EXPECT_EQ(SplCustomRoot(f)->child(0)->text(0), QStringLiteral("Grid vs plane"));
        Press(f, QStringLiteral("OKBtn"));
      },
      [](TSimulationForm& s) { Press(s.SimulationButton()); });
  EXPECT_TRUE(Changed);
  EXPECT_EQ(StoredCustomTitles(), std::vector<std::string>{"Grid vs plane"});
  EXPECT_TRUE(Window->Session().Modified());
  // The run collected the scatter: one point for each hour of the demo's year, 365 x 24.
  ASSERT_NE(Window->Session().SimulPlots(), nullptr);
  const TSimulPlot* mine = nullptr;
  for (const auto& p : Window->Session().SimulPlots()->Plots)
    if (p->Comment == "Grid vs plane") mine = p.get();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->PlotType, tPlotType::ptScatter);
  EXPECT_TRUE(mine->HasValues());
  EXPECT_EQ(mine->NValAcc, 8760);
}

TEST_F(SimulPlotDefTest, ACopyOfAPredefinedPlotIsTheUsersOwnUnderAFreeTitle) {
  std::string copied;
  FromSimulationDialog([&copied](TSimulPlotDefForm& f) {
    ASSERT_GT(SplDefaultRoot(f)->childCount(), 0);
    QTreeWidgetItem* first = SplDefaultRoot(f)->child(0);
    copied = first->text(0).toStdString();
    // A predefined plot is shown, not edited.
    EXPECT_FALSE(f.findChild<QWidget*>(QStringLiteral("EditPanel"))->isEnabled());
    EXPECT_TRUE(f.findChild<QLabel*>(QStringLiteral("PlotTitleLabel"))->isVisible());
    EXPECT_FALSE(f.Action("DeleteGraphAct")->isEnabled());
    SplAct(f, "CopyGraphAct");
    ASSERT_EQ(SplCustomRoot(f)->childCount(), 1);
    EXPECT_EQ(SplCustomRoot(f)->child(0)->text(0).toStdString(), copied + " (2)");
    EXPECT_TRUE(f.findChild<QWidget*>(QStringLiteral("EditPanel"))->isEnabled());
    EXPECT_EQ(f.Shown().PlotDefault, tPlotDefault::pdNone);
    // A second copy takes the next free title.
    SplAct(f, "CopyGraphAct");
    EXPECT_EQ(SplCustomRoot(f)->child(1)->text(0).toStdString(), copied + " (3)");
    Press(f, QStringLiteral("OKBtn"));
  });
  EXPECT_TRUE(Changed);
  EXPECT_EQ(StoredCustomTitles(), (std::vector<std::string>{copied + " (2)", copied + " (3)"}));
}

TEST_F(SimulPlotDefTest, OkWithoutChangeAndCancelAfterEditsLeaveTheVariantAsItWas) {
  const std::vector<std::string> before = Variant->SimulPlots.Lines;
  // The bits of the results (the simulation dialog sets others of its own).
  const uint32_t results = Variant->Calcul & 0x1FFFu;
  // Looked at only: a predefined plot chosen, OK.
  FromSimulationDialog([](TSimulPlotDefForm& f) {
    SplClickItem(f, SplDefaultRoot(f)->child(1));
    EXPECT_EQ(f.Tree()->currentItem(), SplDefaultRoot(f)->child(1));
    Press(f, QStringLiteral("OKBtn"));
  });
  EXPECT_FALSE(Changed);
  EXPECT_EQ(Variant->SimulPlots.Lines, before);
  EXPECT_EQ(Variant->Calcul & 0x1FFFu, results);
  EXPECT_FALSE(Window->Session().Modified());
  // A new plot typed, then Cancel.
  FromSimulationDialog([](TSimulPlotDefForm& f) {
    SplAct(f, "NewGraphAct");
    Press(f.findChild<QRadioButton*>(QStringLiteral("HistoRadioB")));
    Press(f, QStringLiteral("CancelBtn"));
  });
  EXPECT_EQ(Variant->SimulPlots.Lines, before);
  EXPECT_FALSE(Window->Session().Modified());
}

// After a run, a changed definition resets the variant's results: the session lets go of the run's results too,
// so that neither the simulation dialog nor the dashboard offers results the variant no longer has.
TEST_F(SimulPlotDefTest, AChangedDefinitionDropsTheLastRunsResults) {
  ASSERT_TRUE(Window->Session().Simulate({}).HasNoFatalError());
  ASSERT_TRUE(Window->Session().HasResults());
  Window->Session().SetModified(false);
  bool resultsOffered = true;
  FromSimulationDialog(
      [](TSimulPlotDefForm& f) {
        SplAct(f, "NewGraphAct");
        Press(f.findChild<QRadioButton*>(QStringLiteral("HistoRadioB")));
        Press(f, QStringLiteral("OKBtn"));
      },
      [&resultsOffered](TSimulationForm& s) { resultsOffered = s.ResultsButton()->isEnabled(); });
  EXPECT_TRUE(Changed);
  EXPECT_FALSE(resultsOffered);
  EXPECT_FALSE(Window->Session().HasResults());
  EXPECT_EQ(Window->Session().SimulPlots(), nullptr);
  EXPECT_TRUE(Window->Session().Modified());
}

TEST_F(SimulPlotDefTest, AnUntypedPlotIsKeptAndABlankTitleIsRefused) {
  tarvik_testing::TMessageHook hook;
  FromSimulationDialog([&hook](TSimulPlotDefForm& f) {
    SplAct(f, "NewGraphAct");
    Type(f.findChild<QLineEdit*>(QStringLiteral("PlotTitleEdit")), QStringLiteral("   "));
    Press(f, QStringLiteral("OKBtn"));
    // Still open, the user told.
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(hook.Count(), 1);
    Type(f.findChild<QLineEdit*>(QStringLiteral("PlotTitleEdit")), QStringLiteral("Later"));
    Press(f, QStringLiteral("OKBtn"));
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_TRUE(Changed);
  // Without a type the plot is kept all the same, for the user to finish.
  EXPECT_EQ(StoredCustomTitles(), std::vector<std::string>{"Later"});
}

TEST_F(SimulPlotDefTest, AModelSavedIsReadBackAsANewPlotOfTheUser) {
  FromSimulationDialog([this](TSimulPlotDefForm& f) {
    SplAct(f, "NewGraphAct");
    Press(f.findChild<QRadioButton*>(QStringLiteral("HistoRadioB")));
    Type(f.findChild<QLineEdit*>(QStringLiteral("NumberEdit")), QStringLiteral("50"));
    SplAct(f, "SaveGraphAct");
    EXPECT_TRUE(Proposed.endsWith(QStringLiteral("Custom_Graph.SPL")) || Proposed.endsWith(QStringLiteral("Custom Graph.SPL")))
        << Proposed.toStdString();
    EXPECT_EQ(SaveTitle, QStringLiteral("Save the graph as a model"));
    Chosen = Proposed;
    ASSERT_TRUE(std::filesystem::exists(Chosen.toStdString())) << Chosen.toStdString();
    SplAct(f, "ReadGraphAct");
    ASSERT_EQ(SplCustomRoot(f)->childCount(), 2);
    EXPECT_EQ(SplCustomRoot(f)->child(1)->text(0), QStringLiteral("Custom Graph (2)"));
    EXPECT_EQ(f.Shown().PlotType, tPlotType::ptHisto);
    EXPECT_EQ(f.Shown().VarX, viGlobInc);
    EXPECT_EQ(f.Shown().GetNBins(), 50);
    Press(f, QStringLiteral("CancelBtn"));
  });
  // The model is written alone: Cancel kept the variant as it was.
  EXPECT_TRUE(StoredCustomTitles().empty());
}

TEST_F(SimulPlotDefTest, TheRootsAreNoPlotToShow) {
  FromSimulationDialog([](TSimulPlotDefForm& f) {
    QTreeWidgetItem* shown = f.Tree()->currentItem();
    ASSERT_NE(shown, nullptr);
    SplClickItem(f, SplDefaultRoot(f));
    EXPECT_EQ(f.Tree()->currentItem(), shown);
    Press(f, QStringLiteral("CancelBtn"));
  });
}

}  // namespace
}  // namespace tarvik::ui
