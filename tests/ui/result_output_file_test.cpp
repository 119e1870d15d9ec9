// The output file definition over a copy of the demo tree, as a user acts on it: from the simulation dialog the
// user chooses monthly values, a comma between the fields and another file; OK writes the definition into the
// variant and the next run writes that file, twelve months and the year. Cancel leaves the variant as it was,
// also after a model was saved; a model loaded keeps the name proposed; the units follow the period; a batch
// cannot switch the file off.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <QLabel>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "project/variant/vcalcul.h"
#include "simulation/output/simul_fich.h"
#include "ui/framework/result_var_selector.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/framework/save_object_form.h"
#include "ui/results/simul_fich_form.h"
#include "ui/results/simul_fich_rules.h"
#include "base/environment/init_var.h"
#include "ui/framework/ui_text.h"
#include "ui/shell/main_window.h"
#include "ui/simulation/simulation_form.h"
#include "ui/framework/ui_text.h"
#include "ui_test_app.h"
#include "util/tags/opaque_block.h"
#include "util/text/separated_fields.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Choose;
using tarvik_testing::Press;

void WhenReady(TFormAnc& aForm, std::function<void()> aStep) {
  QTimer::singleShot(10, &aForm, [&aForm, aStep] {
    if (!aForm.isVisible() || !aForm.FormReady())
      WhenReady(aForm, aStep);
    else
      aStep();
  });
}

std::string FileText(const std::string& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("output_file_demo"));
    Out = tarvik_testing::UiTestFolder(QStringLiteral("output_file_out"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("output_file_admin")));
    Window->ProjectForm()->Tell = [this](const QString& aText) { Told = aText; };
    Window->ProjectForm()->ShowResultsAfterRun = false;
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
  }
  // The output file dialog opened from the simulation dialog of the dashboard; aInside acts on it and closes it,
  // then aAfter acts on the simulation dialog and closes it.
  void FromSimulationDialog(std::function<void(TSimulFichForm&)> aInside,
                            std::function<void(TSimulationForm&)> aAfter) {
    bool opened = false;
    Window->ProjectForm()->OnOutputFileDialog = [&](TSimulFichForm& aForm) {
      opened = true;
      aForm.ChooseOutputFile = [this](const QString&) { return QDir(Out).filePath(QStringLiteral("Mine.CSV")); };
      WhenReady(aForm, [&aForm, aInside] {
        aInside(aForm);
        // A step that failed leaves the dialog open: it is closed so that the test goes on to report.
        if (aForm.isVisible()) aForm.reject();
      });
    };
    Window->ProjectForm()->OnSimulationDialog = [&](TSimulationForm& aForm) {
      WhenReady(aForm, [&aForm, aAfter] {
        Press(aForm.OutputFileButton());
        aAfter(aForm);
        if (aForm.isVisible()) aForm.reject();
      });
    };
    QTest::mouseClick(Window->ProjectForm()->RunButton(), Qt::LeftButton);
    Window->ProjectForm()->OnSimulationDialog = {};
    Window->ProjectForm()->OnOutputFileDialog = {};
    EXPECT_TRUE(opened);
  }
  QRadioButton* Radio(TSimulFichForm& f, const char* aName) {
    return f.findChild<QRadioButton*>(QLatin1String(aName));
  }

  QString Projects, Out, Told;
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
};

TEST_F(OutputFileTest, TheDefinitionMadeHereIsWhatTheNextRunWrites) {
  Window->Session().SetModified(false);
  FromSimulationDialog(
      [this](TSimulFichForm& f) {
        // A definition without variables starts with the six of every new definition, of them those the grid
        // variant has (the energy available to the user comes with self-consumption only).
        EXPECT_EQ(f.Selector().GetVarIdents(), (TVarIdentSet{viGlobInc, viGlobEff, viEArray, viE_Grid, viPR}));
        // The output's button tells what the file gets (its hint a text of the program's, not a bare key).
        EXPECT_EQ(Radio(f, "OutputRadioB")->toolTip(), UiText("ResultFileOutputHint"));
        EXPECT_NE(Radio(f, "OutputRadioB")->toolTip(), QStringLiteral("ResultFileOutputHint"));
        auto* count = f.findChild<QLabel*>(QStringLiteral("ResultVarCountLabel"));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->text(), QStringLiteral("5 ") + UiText("VariablesToBeStored"));
        Press(Radio(f, "OutputRadioB"));
        // The fixed width's arrows step the width, not past 12; the list says how to order the columns; help is
        // among the tools.
        Press(Radio(f, "FixedRadioB"));
        auto* width = f.findChild<QLineEdit*>(QStringLiteral("ColumnsEdit"));
        ASSERT_NE(width, nullptr);
        tarvik_testing::Type(width, QStringLiteral("11"));
        Press(f, QStringLiteral("ColumnsUpDownUp"));
        EXPECT_EQ(width->text().trimmed(), QStringLiteral("12"));
        Press(f, QStringLiteral("ColumnsUpDownUp"));
        EXPECT_EQ(width->text().trimmed(), QStringLiteral("12"));
        Press(Radio(f, "CSVRadioB"));
        EXPECT_FALSE(f.findChild<QWidget*>(QStringLiteral("ColumnsUpDown"))->isEnabled());
        auto* sortInfo = f.findChild<QLabel*>(QStringLiteral("VariablesStoredInfoLabel"));
        ASSERT_NE(sortInfo, nullptr);
        EXPECT_EQ(sortInfo->text(), UiText("ResultFileSortVarInfo"));
        EXPECT_NE(f.findChild<QWidget*>(QStringLiteral("ActionToolBar1"))->findChild<QWidget*>(QStringLiteral("HelpActionBtn")), nullptr);
        Press(Radio(f, "MonthlyRadioB"));
        EXPECT_EQ(Radio(f, "DecimalCommaRadioB")->text(), UiText("DecimalComma") + QStringLiteral(" ,"));
        Press(Radio(f, "DecimalCommaRadioB"));
        // A comma between the fields cannot be the decimal separator as well.
        Choose(f.findChild<QComboBox*>(QStringLiteral("SeparComboB")), QStringLiteral(","));
        EXPECT_TRUE(Radio(f, "DecimalPointRadioB")->isChecked());
        Press(f, QStringLiteral("ChangeFileBtn"));
        EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("FileEdit"))->text(), QStringLiteral("Mine.CSV"));
        Press(f, QStringLiteral("OKBtn"));
      },
      [](TSimulationForm& s) {
        // The switch of the simulation dialog shows the definition's.
        Press(s.SimulationButton());
      });
  // The run wrote the file and turned the output off for the next run; the definition itself stays.
  EXPECT_FALSE(Variant->isSimulFichDefined());
  EXPECT_TRUE(Variant->SimulFich.FindTag("TypeValW"));
  ASSERT_TRUE(Window->Session().HasResults());
  const std::string path = QDir(Out).filePath(QStringLiteral("Mine.CSV")).toStdString();
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  // Where it is, said by the dashboard once the run is over.
  EXPECT_TRUE(Told.contains(QStringLiteral("Mine.CSV"))) << Told.toStdString();
  // Twelve months and the year, each with the date and the five variables, fields separated by commas.
  int months = 0, years = 0;
  for (const std::string& l : SplitLines(FileText(path))) {
    if (l.starts_with("Yearly total")) ++years;
    else if (l.size() > 2 && l[2] == '/') {
      ++months;
      EXPECT_EQ(SplitFields(l, ',').size(), 6u) << l;
    }
  }
  EXPECT_EQ(months, 12);
  EXPECT_EQ(years, 1);
}

TEST_F(OutputFileTest, CancelLeavesTheVariantAsItWasAfterAModelWasSaved) {
  const TOpaqueBlock before = Variant->SimulFich;
  const uint32_t flags = Variant->Calcul;
  const QString model = QDir(Out).filePath(QStringLiteral("Mine.SFI"));
  TSimulFichForm f(Window->ProjectForm(), *Variant, kSimulFichFromSimulation, "Greensboro_Demo.PRJ", "Greensboro_Demo.VC0",
                   Window->Session().OutputFolder);
  f.ChooseTemplate = [&model](bool, const QString&) { return model; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  Press(Radio(f, "OutputRadioB"));
  Press(Radio(f, "DailyRadioB"));
  Press(f, QStringLiteral("SaveAsTemplateActionBtn"));
  ASSERT_TRUE(std::filesystem::exists(model.toStdString()));
  QTest::keyClick(&f, Qt::Key_Escape);
  EXPECT_EQ(Variant->SimulFich, before);
  EXPECT_EQ(Variant->Calcul, flags);

  // The model read again: daily values, the name proposed kept, the output on.
  TSimulFichForm g(Window->ProjectForm(), *Variant, kSimulFichFromSimulation, "Greensboro_Demo.PRJ",
                   "Greensboro_Demo.VC0", Window->Session().OutputFolder);
  g.ChooseTemplate = [&model](bool, const QString&) { return model; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(g));
  Press(Radio(g, "NoOutputRadioB"));
  const std::string proposed = g.Edit().Def.NomFichWr;
  Press(g, QStringLiteral("LoadFromTemplateActionBtn"));
  EXPECT_TRUE(Radio(g, "DailyRadioB")->isChecked());
  EXPECT_TRUE(Radio(g, "OutputRadioB")->isChecked());
  EXPECT_EQ(g.Edit().Def.NomFichWr, proposed);
  QTest::keyClick(&g, Qt::Key_Escape);
}

// A model saved without variables, loaded, ticks the default selection, not nothing.
TEST_F(OutputFileTest, AModelWithoutVariablesLoadsTheDefaultSelection) {
  const QString model = QDir(Out).filePath(QStringLiteral("Empty.SFI"));
  TSimulFichForm f(Window->ProjectForm(), *Variant, kSimulFichFromSimulation, "Greensboro_Demo.PRJ", "Greensboro_Demo.VC0",
                   Window->Session().OutputFolder);
  f.ChooseTemplate = [&model](bool, const QString&) { return model; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  Press(Radio(f, "OutputRadioB"));
  f.Selector().SetSelection(DefaultOutputVars(InitVar ? InitVar->SimulFichVarsW : std::string()));
  const TVarIdentSet defaults = f.Selector().GetVarIdents();
  ASSERT_FALSE(defaults.empty());
  Press(f, QStringLiteral("UnselectAllActionBtn"));
  ASSERT_TRUE(f.Selector().GetVarIdents().empty());
  Press(f, QStringLiteral("SaveAsTemplateActionBtn"));
  ASSERT_TRUE(std::filesystem::exists(model.toStdString()));
  Press(f, QStringLiteral("SelectAllActionBtn"));
  ASSERT_NE(f.Selector().GetVarIdents(), defaults);
  Press(f, QStringLiteral("LoadFromTemplateActionBtn"));
  EXPECT_EQ(f.Selector().GetVarIdents(), defaults);
  QTest::keyClick(&f, Qt::Key_Escape);
}

// Without a chooser of the caller's, the model is saved through the program's object save dialog, under its title.
TEST_F(OutputFileTest, AModelIsSavedThroughTheObjectSaveDialog) {
  TSimulFichForm f(Window->ProjectForm(), *Variant, kSimulFichFromSimulation, "Greensboro_Demo.PRJ", "Greensboro_Demo.VC0",
                   Window->Session().OutputFolder);
  QString title, saved;
  f.OnTemplateSaveDialog = [&](TSaveObjPVForm& d) {
    title = d.windowTitle();
    Press(d, QStringLiteral("SaveBtn"));
    saved = d.NomFSel();
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  Press(Radio(f, "OutputRadioB"));
  Press(f, QStringLiteral("SaveAsTemplateActionBtn"));
  EXPECT_TRUE(title.contains(QStringLiteral("Save file definitions as a model"))) << title.toStdString();
  ASSERT_FALSE(saved.isEmpty());
  EXPECT_TRUE(saved.endsWith(QStringLiteral(".SFI"), Qt::CaseInsensitive)) << saved.toStdString();
  EXPECT_TRUE(std::filesystem::exists(saved.toStdString()));
  std::filesystem::remove(saved.toStdString());
  QTest::keyClick(&f, Qt::Key_Escape);
}

TEST_F(OutputFileTest, TheUnitsFollowThePeriodAndABatchKeepsTheFile) {
  TSimulFichForm f(Window->ProjectForm(), *Variant, kSimulFichFromBatch, "Greensboro_Demo.PRJ", "Greensboro_Demo.VC0",
                   Window->Session().OutputFolder);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  EXPECT_FALSE(Radio(f, "NoOutputRadioB")->isEnabled());
  EXPECT_TRUE(Radio(f, "OutputRadioB")->isChecked());
  auto* energy = f.findChild<QComboBox*>(QStringLiteral("EnergyComboB"));
  struct TStep {
    const char* Radio;
    tUnitIdent Energy, Irrad;
  };
  // Hourly values are powers and irradiances, the others energies and irradiations of their period.
  for (const TStep& s : {TStep{"HourlyRadioB", uikW, uiW_m2}, TStep{"MonthlyRadioB", uikWh, uikWh_m2},
                         TStep{"DailyRadioB", uikWh_d, uikWh_m2}, TStep{"HourlyRadioB", uikW, uiW_m2}}) {
    SCOPED_TRACE(s.Radio);
    Press(Radio(f, s.Radio));
    EXPECT_EQ(f.Edit().Def.UnitWE, s.Energy);
    EXPECT_EQ(f.Edit().Def.UnitWR, s.Irrad);
    EXPECT_EQ(energy->currentData().toInt(), static_cast<int>(s.Energy));
  }
  QTest::keyClick(&f, Qt::Key_Escape);
}

}  // namespace
}  // namespace tarvik::ui
