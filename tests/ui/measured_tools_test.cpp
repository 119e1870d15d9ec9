// The measured-data tools window, reached from the main window's Tools menu as the user does: its file
// operations button opens the measured-data files dialog over it, and its analysis button the dashboard of the
// measured-data variants.
#include "ui/simulation/measured_tools_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QAbstractButton>
#include <QLabel>
#include <QtTest/QtTest>
#include <filesystem>
#include <memory>

#include <QComboBox>
#include <QDir>

#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "meteo/data_mes.h"
#include "project/project/project.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "project/variant/vcalcul_mes.h"
#include "ui/measured/measured_files_form.h"
#include "ui/simulation/variant_manage_form.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "project/project/variant_files.h"
#include "ui/shell/main_window.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

TEST(MeasuredTools, TheToolsMenuOpensTheWindowAndItsButtonsTheirDialogs) {
  tarvik_testing::EnsureUiApp();
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("measured_tools_demo"));
  (void)projects;
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("measured_tools_admin")));
  QAction* entry = nullptr;
  for (QAction* a : window.findChildren<QAction*>())
    if (a->text() == UiText("UiDamMenu")) entry = a;
  ASSERT_NE(entry, nullptr);
  bool tools = false, files = false, analysisOn = false;
  QTimer::singleShot(0, &window, [&] {
    auto* dlg = dynamic_cast<TMeasuredToolsForm*>(QApplication::activeModalWidget());
    if (dlg == nullptr) return;
    tools = true;
    analysisOn = dlg->AnalysisButton()->isEnabled();
    const struct {
      const char* Control;
      const char* Key;
    } texts[] = {{"DamImportLabel", "DataMeasImportManip"}, {"DamFileImportBtn", "ImportCustomHourly"},
                 {"DamFileTransformBtn", "FileTransformation"}, {"DamViewDataLabel", "DatameasTablesInfo"},
                 {"DamAnalysisLabel", "DataMeasSimulInfo"},     {"DamAnalysisBtn", "DataMeasSimul"},
                 {"CloseBtn", "Close"}};
    for (const auto& t : texts) {
      const QWidget* w = dlg->findChild<QWidget*>(QString::fromLatin1(t.Control));
      const auto* l = qobject_cast<const QLabel*>(w);
      const auto* b = qobject_cast<const QAbstractButton*>(w);
      ASSERT_TRUE(l != nullptr || b != nullptr) << t.Control;
      EXPECT_EQ(l ? l->text() : b->text(), UiText(t.Key, toCapital)) << t.Control;
    }
    EXPECT_NE(dlg->findChild<QWidget*>(QStringLiteral("DAMLinePanel")), nullptr);
    EXPECT_NE(dlg->findChild<QWidget*>(QStringLiteral("DamPanel")), nullptr);
    QTimer::singleShot(0, dlg, [&files, dlg] {
      if (auto* f = dynamic_cast<TMeasuredFilesForm*>(QApplication::activeModalWidget())) {
        files = true;
        f->reject();
      }
      QTimer::singleShot(0, dlg, [dlg] { dlg->reject(); });
    });
    tarvik_testing::Press(*dlg, QStringLiteral("DamFileTransformBtn"));
  });
  entry->trigger();
  EXPECT_TRUE(tools);
  EXPECT_TRUE(files);
  EXPECT_TRUE(analysisOn);
}

// A project without a measured-data variant, opened for the analysis: the user is asked, and Yes makes its first
// one (".CM0") from its first calculation variant (VC0: the same system, no measured data chosen yet), which the
// dashboard then shows and which reads back as a measured-data variant; No leaves the folder as it was.
TEST(MeasuredTools, AProjectWithoutMeasuredDataVariantGetsItsFirstOneWhenTheUserAgrees) {
  tarvik_testing::EnsureUiApp();
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("measured_first_demo"));
  const std::string folder = projects.toStdString();
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("measured_first_admin")));
  QStringList told, asked;
  window.ProjectForm()->Tell = [&told](const QString& aText) { told << aText; };
  int answer = QMessageBox::No;
  window.ProjectForm()->Ask = [&asked, &answer](const QString& aText) {
    asked << aText;
    return answer;
  };
  QAction* entry = nullptr;
  for (QAction* a : window.findChildren<QAction*>())
    if (a->text() == UiText("UiDamMenu")) entry = a;
  ASSERT_NE(entry, nullptr);
  QTimer::singleShot(0, &window, [] {
    if (auto* dlg = dynamic_cast<TMeasuredToolsForm*>(QApplication::activeModalWidget())) {
      QTest::mouseClick(dlg->AnalysisButton(), Qt::LeftButton);
      if (dlg->isVisible()) dlg->reject();
    }
  });
  entry->trigger();
  ASSERT_TRUE(window.Session().MeasuredData());
  const QString project = QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"));
  const std::string made = folder + "/Greensboro_Demo.CM0";
  EXPECT_FALSE(window.OpenProject(project));
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0], UiText("UiDashNewMeasuredVariant"));
  EXPECT_FALSE(std::filesystem::exists(made));
  EXPECT_FALSE(window.Session().IsOpen());
  ASSERT_EQ(told.size(), 1);  // the refusal, as before
  answer = QMessageBox::Yes;
  ASSERT_TRUE(window.OpenProject(project)) << told.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(asked.size(), 2);
  ASSERT_TRUE(std::filesystem::exists(made));
  ASSERT_EQ(window.Session().VariantFiles().size(), 1u);
  EXPECT_TRUE(window.Session().VariantFiles()[0].ends_with(".CM0"));
  auto* measured = dynamic_cast<TVCalculMes*>(window.Session().Variant());
  ASSERT_NE(measured, nullptr);
  EXPECT_TRUE(measured->NomDataMes.empty());
  EXPECT_FALSE(measured->HasValidResults());
  EXPECT_TRUE(window.ProjectForm()->VariantCombo()->itemText(0).startsWith(QStringLiteral("CM0")));
  std::unique_ptr<TVCalcul> plain;
  ASSERT_TRUE(TVCalcul::LoadVariant(folder + "/Greensboro_Demo.VC0", CurrentProject(), plain).HasNoFatalError());
  // Its title names the measured data and the variant it was made from, never a class.
  EXPECT_EQ(measured->Comment, T("MeasuredData", toCapital) + ": " + plain->Comment);
  EXPECT_FALSE(window.ProjectForm()->VariantCombo()->itemText(0).contains(QStringLiteral("VCalculMes")));
  EXPECT_EQ(measured->GetSystemType(), plain->GetSystemType());
  EXPECT_NEAR(measured->PNomPV(), plain->PNomPV(), 1e-9);
  EXPECT_NEAR(measured->PNomPV(), 6.0, 0.01);  // the demo's array of 6 kWp
  // Opened again, the project has its measured-data variant: nothing is asked.
  window.ProjectForm()->Tell = [](const QString&) {};
  ASSERT_TRUE(window.OpenProject(project));
  EXPECT_EQ(asked.size(), 2);
  EXPECT_NE(dynamic_cast<TVCalculMes*>(window.Session().Variant()), nullptr);
}

// The first measured-data variant is never written into the program's read-only data (the demo there is a
// template), nor made twice.
TEST(MeasuredTools, TheFirstMeasuredDataVariantIsRefusedInTheReadOnlyDataAndOnceMade) {
  tarvik_testing::EnsureUiApp();
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("measured_first_ro"));
  const std::filesystem::path folder = projects.toStdString();
  TProjectSession s;
  s.SetVariantKinds(kVariantMeas);
  s.SetReadOnlyFolder(folder.parent_path().string() + "/");
  const std::string project = (folder / "Greensboro_Demo.PRJ").string();
  EXPECT_FALSE(s.Open(project).HasNoFatalError());
  ASSERT_TRUE(s.LacksMeasuredVariant());
  const tErrorRec refused = s.NewMeasuredVariant();
  EXPECT_NE(refused.EMessage.find("read-only data"), std::string::npos) << refused.EMessage;
  EXPECT_FALSE(std::filesystem::exists(folder / "Greensboro_Demo.CM0"));
  s.SetReadOnlyFolder({});
  ASSERT_TRUE(s.NewMeasuredVariant().HasNoFatalError());
  EXPECT_FALSE(s.LacksMeasuredVariant());
  EXPECT_FALSE(s.NewMeasuredVariant().HasNoFatalError());
  EXPECT_EQ(s.VariantFiles().size(), 1u);
}

// The analysis button: the preferences' system kind becomes grid-connected, the tools window closes onto the
// dashboard, which has closed the open project and lists the measured-data variants (".CM?") of the project opened
// next, read as such; the variants' management then works on them; File > Close brings back the calculation
// variants.
TEST(MeasuredTools, TheAnalysisListsTheMeasuredDataVariantsInTheDashboard) {
  tarvik_testing::EnsureUiApp();
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("measured_analysis_demo"));
  const std::string folder = projects.toStdString();
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("measured_analysis_admin")));
  window.ProjectForm()->Tell = [](const QString&) {};
  const QString project = QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"));
  ASSERT_TRUE(window.OpenProject(project));
  ASSERT_EQ(window.Session().VariantFiles().size(), 3u);
  // A measured-data variant of the demo project beside its calculation variants.
  {
    TVCalculMes measured(nullptr);
    measured.CopyInst(*window.Session().Variant());
    measured.Comment = "Measured June";
    ASSERT_TRUE(measured.WriteObj("Greensboro_Demo.CM0", folder).HasNoFatalError());
  }
  ASSERT_TRUE(InitVar);
  InitVar->LastSystemType = stPumping;
  QAction* entry = nullptr;
  for (QAction* a : window.findChildren<QAction*>())
    if (a->text() == UiText("UiDamMenu")) entry = a;
  ASSERT_NE(entry, nullptr);
  bool pressed = false;
  QTimer::singleShot(0, &window, [&pressed] {
    auto* dlg = dynamic_cast<TMeasuredToolsForm*>(QApplication::activeModalWidget());
    if (dlg == nullptr) return;
    pressed = true;
    QTest::mouseClick(dlg->AnalysisButton(), Qt::LeftButton);
    // Not closed by the button: the test closes it.
    if (dlg->isVisible()) dlg->reject();
  });
  entry->trigger();
  ASSERT_TRUE(pressed);
  EXPECT_EQ(InitVar->LastSystemType, stGrid);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // the tools window closed itself
  EXPECT_FALSE(window.Session().IsOpen());
  EXPECT_TRUE(window.Session().MeasuredData());
  QString told;
  window.ProjectForm()->Tell = [&told](const QString& aText) { told = aText; };
  ASSERT_TRUE(window.OpenProject(project)) << told.toStdString();
  ASSERT_EQ(window.Session().VariantFiles().size(), 1u);
  EXPECT_TRUE(window.Session().VariantFiles()[0].ends_with(".CM0"));
  EXPECT_NE(dynamic_cast<TVCalculMes*>(window.Session().Variant()), nullptr);
  ASSERT_EQ(window.ProjectForm()->VariantCombo()->count(), 1);
  EXPECT_TRUE(window.ProjectForm()->VariantCombo()->itemText(0).startsWith(QStringLiteral("CM0")));
  EXPECT_EQ(window.Session().Variant()->Comment, "Measured June");
  // Without a measured-data file the run is refused, saying so, and gives no results.
  EXPECT_FALSE(window.Session().Simulate({}).HasNoFatalError());
  EXPECT_FALSE(window.Session().HasResults());
  // The dashboard's meteo list offers the measured-data files instead; the one chosen becomes the variant's data,
  // named in its file and read again with it.
  {
    TDataMes d;
    d.SiteM = "Plant";
    d.NomF = "Plant_June.DAM";
    d.DateDebF = {19, 6, 1, 0, 0, 0};
    d.DateFinF = {19, 6, 3, 23, 0, 0};
    d.NewVarMeteo();
    d.VarMeteo->DateBeg = d.DateDebF;
    d.VarMeteo->DateEnd = d.DateFinF;
    TVarSimul* v = d.VarMeteo->CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->NValHor, 72);
    // 500 W/m² from 7:00 to 17:00 (11 hours a day), stored in MJ/m² an hour: 16.5 kWh/m² over the three days.
    for (int h = 1; h <= 72; ++h) v->SetValHorSingle(h, (h - 1) % 24 >= 7 && (h - 1) % 24 <= 17 ? 500 * 0.0036 : 0);
    d.VarMeteo->AccumValuesFromHours();
    std::filesystem::create_directories(ObjPVTypeDir(pvDataMeas));
    ASSERT_TRUE(d.WriteObj(d.NomF, ObjPVTypeDir(pvDataMeas)).HasNoErrorOrWarning());
  }
  window.ProjectForm()->Refresh();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QComboBox* data = window.ProjectForm()->MeteoCombo();
  const int at = data->findText(QStringLiteral("Plant_June.DAM"));
  ASSERT_GE(at, 0);
  EXPECT_EQ(data->findText(QStringLiteral("Greensboro_USA_TMY3.MET")), -1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(data, at));
  auto* measured = dynamic_cast<TVCalculMes*>(window.Session().Variant());
  ASSERT_NE(measured, nullptr);
  EXPECT_EQ(measured->NomDataMes, "Plant_June.DAM");
  ASSERT_NE(measured->MeteoSimul, nullptr);
  EXPECT_EQ(measured->MeteoSimul->DateDebF.Day, 1);
  EXPECT_EQ(measured->MeteoSimul->DateFinF.Day, 3);
  EXPECT_TRUE(window.Session().Modified());
  ASSERT_TRUE(window.Session().Save().HasNoFatalError());
  ASSERT_TRUE(window.Session().SelectVariant(0).HasNoFatalError());
  measured = dynamic_cast<TVCalculMes*>(window.Session().Variant());
  ASSERT_NE(measured, nullptr);
  EXPECT_EQ(measured->NomDataMes, "Plant_June.DAM");
  ASSERT_NE(measured->MeteoSimul, nullptr);
  EXPECT_EQ(measured->MeteoSimul->DateFinF.Day, 3);
  EXPECT_EQ(data->currentText(), QStringLiteral("Plant_June.DAM"));
  // The run goes over the measured data: their three days of 500 W/m² for 11 hours give 16.5 kWh/m².
  ASSERT_TRUE(window.Session().Simulate({}).HasNoFatalError());
  EXPECT_NEAR(std::stod(window.Session().YearlyValue("GlobHor")), 16.5, 0.005);
  // The management lists the measured-data variants.
  int rows = -1;
  window.ProjectForm()->OnManageDialog = [&rows](TVariantManageForm& aForm) {
    QTimer::singleShot(0, &aForm, [&rows, &aForm] {
      tarvik_testing::WhenShownReady(aForm, [&rows, &aForm] {
        rows = aForm.Rows().Count();
        aForm.reject();
      });
    });
  };
  QTest::mouseClick(window.ProjectForm()->ManageButton(), Qt::LeftButton);
  EXPECT_EQ(rows, 1);
  // A variant imported from a calculation variant becomes a measured-data variant, which reads back as one.
  {
    std::unique_ptr<TVCalcul> source;
    ASSERT_TRUE(TVCalcul::LoadVariant("VC2", CurrentProject(), source)
                    .HasNoFatalError());
    const tErrorRec imported = window.Session().ImportVariant(*source);
    ASSERT_TRUE(imported.HasNoFatalError()) << imported.EMessage;
    ASSERT_EQ(window.Session().VariantFiles().size(), 2u);
    EXPECT_TRUE(window.Session().VariantFiles()[1].ends_with(".CM1"));
    EXPECT_NE(dynamic_cast<TVCalculMes*>(window.Session().Variant()), nullptr);
    ASSERT_TRUE(window.Session().SelectVariant(0).HasNoFatalError());
  }
  // Saved under another name, the project takes all its variants along, the calculation ones too.
  ASSERT_TRUE(window.SaveProject(QString::fromStdString(folder + "/Greensboro_Copy.PRJ")));
  for (const char* ext : {"CM0", "CM1", "VC0", "VC2", "VC3"})
    EXPECT_TRUE(std::filesystem::exists(folder + "/Greensboro_Copy." + ext)) << ext;
  // File > Close: back to the calculation variants.
  QAction* close = nullptr;
  for (QAction* a : window.findChildren<QAction*>())
    if (a->text() == UiText("UiCloseProject")) close = a;
  ASSERT_NE(close, nullptr);
  close->trigger();
  EXPECT_FALSE(window.Session().MeasuredData());
  ASSERT_TRUE(window.OpenProject(project));
  EXPECT_EQ(window.Session().VariantFiles().size(), 3u);
}

}  // namespace
}  // namespace tarvik::ui
