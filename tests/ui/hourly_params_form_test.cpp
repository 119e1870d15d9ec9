// The hourly load file dialog over needs of no variant, as a user chooses files and templates: the file read and
// its figures, a bad file that names itself and leaves the load as it was, the templates listed and read, the
// chosen file read even when the workspace holds one of the same name, the copy into the workspace after asking,
// and the rescaling in its units.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

// Hourly values are held in single precision: sums are compared within 1e-4 kWh.

#include "project/needs/user_needs.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/ui_text.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "plot/viewers/text_file_viewer.h"
#include "simvars/hourly_params.h"
#include "plot/engine/plot_axis.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/framework/help_window.h"
#include "ui/framework/plot_form.h"
#include "ui/userneeds/hourly_params_form.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

// A load file: two header lines, then one line per hour of the first aDays days of January at aKW kW.
void HpfWrite(const fs::path& aFile, double aKW, int aDays = 2) {
  std::ofstream out(aFile);
  out << "Date;Load\n;[kW]\n";
  for (int d = 1; d <= aDays; ++d)
    for (int h = 0; h < 24; ++h) {
      char line[64];
      std::snprintf(line, sizeof line, "%02d/01/1990 %02d:00;%.3f\n", d, h, aKW);
      out << line;
    }
}

// What a graph drew on its last paint (the pane painted first), in the unit it shows.
std::vector<double> Drawn(TNeedsGraph& aGraph) {
  (void)aGraph.Pane()->View()->grab();
  return aGraph.DrawnValues();
}

class HourlyParamsFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Root = fs::path(tarvik_testing::UiTestFolder(QStringLiteral("hourly_params")).toStdString());
    fs::create_directories(Root / "mine");
    fs::create_directories(Root / "workspace");
    fs::create_directories(Root / "templates");
    Needs.LoadType = ltHourlyFile;
  }
  void TearDown() override {
    if (Dlg && Dlg->isVisible()) Dlg->reject();
    Dlg.reset();
  }
  void Show() {
    Dlg = std::make_unique<THourlyParamsForm>(nullptr);
    Dlg->TemplatesFolder = (Root / "templates").string();
    Dlg->ShippedTemplatesFolder = (Root / "shipped").string();
    Dlg->WorkspaceFolder = (Root / "workspace").string();
    Dlg->Tell = [this](const QString&, const QString& aText) { Told = aText; };
    Dlg->Warn = [this](const QString&, const QString& aText) { Warned = aText; };
    Dlg->Ask = [this](const QString&) {
      ++Asked;
      return Answer;
    };
    Dlg->SetNeeds(Needs);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  void Click(QAbstractButton* aButton) {
    const bool marked = qobject_cast<QRadioButton*>(aButton) != nullptr || qobject_cast<QCheckBox*>(aButton) != nullptr;
    QTest::mouseClick(aButton, Qt::LeftButton, {}, marked ? QPoint(8, aButton->height() / 2) : QPoint());
  }
  void Choose(const fs::path& aFile) {
    Dlg->ChooseFile = [aFile] { return aFile.string(); };
    Click(Dlg->BrowseButton());
  }
  fs::path Root;
  TUserNeeds Needs;
  std::unique_ptr<THourlyParamsForm> Dlg;
  QString Told, Warned;
  int Asked = 0;
  bool Answer = false;
};

// The year's figures take their unit and decimals by thresholds on their value, and the average reads in the unit
// and decimals of the maximum beside it (two days of the year at a constant load: the average is 48/8760 of it).
TEST_F(HourlyParamsFormTest, TheAverageLoadReadsInTheMaximumsUnit) {
  struct TCase {
    double KW;
    const char *Annual, *Max, *Average;
  };
  const TCase cases[] = {{100.0, "4800 kWh", "100.0 kW", "0.5 kW"}, {5.0, "240.0 kWh", "5.00 kW", "0.03 kW"},
                         {0.2, "9.60 kWh", "200.0 W", "1.1 W"}};
  ASSERT_NO_FATAL_FAILURE(Show());
  EXPECT_EQ(Dlg->TemplatesCombo()->placeholderText(), UiText("ResultVarLoadTemplate"));
  for (const TCase& c : cases) {
    HpfWrite(Root / "mine" / "load.csv", c.KW);
    Choose(Root / "mine" / "load.csv");
    ASSERT_FALSE(Dlg->GetErrorRec().HasFatalError()) << Dlg->GetErrorRec().EMessage;
    // Each number in its value label, its unit in the unit label beside it.
    const auto shown = [this](QLabel* aValue, const char* aUnitName) {
      auto* unit = Dlg->findChild<QLabel*>(QLatin1String(aUnitName));
      return unit == nullptr ? QString() : aValue->text() + QLatin1Char(' ') + unit->text();
    };
    EXPECT_EQ(shown(Dlg->AnnualNeedsLabel(), "YearlyNeedsULabel"), QString::fromUtf8(c.Annual)) << c.KW;
    EXPECT_EQ(shown(Dlg->MaxLoadLabel(), "MaxLoadULabel"), QString::fromUtf8(c.Max)) << c.KW;
    EXPECT_EQ(shown(Dlg->AverageLoadLabel(), "AverageLoadULabel"), QString::fromUtf8(c.Average)) << c.KW;
  }
}

TEST_F(HourlyParamsFormTest, AFileIsReadAndABadOneLeavesTheLoadAsItWas) {
  HpfWrite(Root / "mine" / "load.csv", 1.0);
  ASSERT_NO_FATAL_FAILURE(Show());
  Choose(Root / "mine" / "load.csv");
  // 48 hours at 1 kW: 48 kWh in the year, 1 kW at most.
  // Two days of a year: read, with the warning that the year is incomplete.
  ASSERT_FALSE(Dlg->GetErrorRec().HasFatalError()) << Dlg->GetErrorRec().EMessage;
  EXPECT_NEAR(Needs.HourlyLoad->YearlySum(), 48, 1e-4);
  EXPECT_NEAR(Needs.fYearlySum, 48, 1e-4);
  EXPECT_TRUE(Dlg->AnnualNeedsLabel()->text().startsWith(QStringLiteral("48")));
  EXPECT_EQ(Dlg->MaxLoadLabel()->text(), QStringLiteral("1000"));  // below 5000 W: in W, no decimals
  // The file is shown in the file view, as it was read: its 50 lines, the first the titles; the vertical bar runs
  // over the lines the view cannot show at once and moves its first line.
  ASSERT_NE(Dlg->ShownFile(), nullptr);
  EXPECT_EQ(Dlg->FileView()->Plot(), Dlg->ShownFile());
  ASSERT_EQ(Dlg->ShownFile()->Lines.size(), 50u);
  EXPECT_EQ(Dlg->ShownFile()->Lines.front(), "Date;Load");
  QTRY_VERIFY(Dlg->ShownFile()->NLigShown > 0);
  ASSERT_LT(Dlg->ShownFile()->NLigShown, 50);
  QTRY_COMPARE(Dlg->FileScrollV()->maximum(), 50 - Dlg->ShownFile()->NLigShown + 2);
  Dlg->FileScrollV()->setValue(5);
  QTRY_COMPARE(Dlg->ShownFile()->NoLigBeg, 5);
  EXPECT_TRUE(Needs.IsValidUserneeds());
  // Values read point to the graph page; before any reading the line asks for a file.
  EXPECT_TRUE(Dlg->Info2()->text().endsWith(QStringLiteral("\n") + UiText("YouCanSeeOnGraphPage", toCapital)))
      << Dlg->Info2()->text().toStdString();
  // A file without its title line: said with its name; the 48 kWh stay.
  std::ofstream(Root / "mine" / "bad.csv") << "01/01/1990 00:00;1\n01/01/1990 01:00;2\n";
  Choose(Root / "mine" / "bad.csv");
  EXPECT_TRUE(Dlg->GetErrorRec().HasFatalError());
  EXPECT_TRUE(Dlg->Info1()->text().contains(QStringLiteral("bad.csv")));
  EXPECT_NEAR(Needs.HourlyLoad->YearlySum(), 48, 1e-4);
  EXPECT_EQ(Needs.HourlyLoad->FileName, "load.csv");
  // A date that cannot be read on line 10 (the 8th hour): said with the file's name and that line; the 48 kWh
  // stay.
  {
    std::ofstream out(Root / "mine" / "badline.csv");
    out << "Date;Load\n;[kW]\n";
    for (int h = 0; h < 24; ++h) out << (h == 7 ? "01/13/1990 " : "01/01/1990 ") << (h < 10 ? "0" : "") << h << ":00;1\n";
  }
  Choose(Root / "mine" / "badline.csv");
  EXPECT_TRUE(Dlg->GetErrorRec().HasFatalError());
  const std::string said = Dlg->Info1()->text().toStdString();
  EXPECT_NE(said.find("badline.csv"), std::string::npos) << said;
  EXPECT_NE(said.find(T("DataLineX", {"10"})), std::string::npos) << said;
  EXPECT_NE(said.find("01/13/1990 07:00;1"), std::string::npos) << said;
  EXPECT_NEAR(Needs.HourlyLoad->YearlySum(), 48, 1e-4);
  EXPECT_EQ(Needs.HourlyLoad->FileName, "load.csv");
  // The figures still tell the load kept.
  EXPECT_TRUE(Dlg->AnnualNeedsLabel()->text().startsWith(QStringLiteral("48")));
  EXPECT_FALSE(Dlg->Info1()->styleSheet().contains(QStringLiteral("bold")));
  // A file gone (a template deleted since it was listed): said in bold, as it asks for another file.
  Choose(Root / "mine" / "gone.csv");
  EXPECT_TRUE(Dlg->GetErrorRec().NotEmpty());
  EXPECT_TRUE(Dlg->Info1()->text().contains(QStringLiteral("gone.csv")));
  EXPECT_TRUE(Dlg->Info1()->styleSheet().contains(QStringLiteral("bold"))) << Dlg->Info1()->styleSheet().toStdString();
  EXPECT_NEAR(Needs.HourlyLoad->YearlySum(), 48, 1e-4);
}

TEST_F(HourlyParamsFormTest, TheMaximumCurrentIsGivenOnlyForASystemWithABattery) {
  HpfWrite(Root / "mine" / "load.csv", 1.2);  // 1.2 kW at most
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("hourly_params_demo"));
  struct TCase {
    const char* Project;
    bool Battery;
  };
  for (const TCase& c : {TCase{"Greensboro_Demo.PRJ", false}, TCase{"Greensboro_StandAlone.PRJ", true}}) {
    auto window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("hourly_params_admin")));
    window->ProjectForm()->Tell = [](const QString&) {};
    ASSERT_TRUE(window->OpenProject(QDir(projects).filePath(QLatin1String(c.Project)))) << c.Project;
    TVCalcul* variant = window->Session().Variant();
    ASSERT_NE(variant, nullptr);
    ASSERT_NE(variant->Systeme, nullptr);
    (void)variant->Systeme->ReadComponents();  // the battery as the system dialog reads it
    ASSERT_EQ(variant->Systeme->UsesBattery(), c.Battery) << c.Project;
    TUserNeeds& needs = *variant->UserNeeds;
    needs.LoadType = ltHourlyFile;
    Dlg = std::make_unique<THourlyParamsForm>(window.get());
    Dlg->TemplatesFolder = (Root / "templates").string();
    Dlg->WorkspaceFolder = (Root / "workspace").string();
    Dlg->Tell = [](const QString&, const QString&) {};
    Dlg->Ask = [](const QString&) { return false; };
    Dlg->SetNeeds(needs);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
    Choose(Root / "mine" / "load.csv");
    ASSERT_TRUE(Dlg->MaxCurrentLabel()->isVisible()) << c.Project;
    if (c.Battery) {
      EXPECT_EQ(Dlg->MaxCurrentTitle()->text(),
                UiText("MaxCurrent", toCapital) + QStringLiteral(" (") +
                    QString::fromStdString(ReStrCompact(variant->Systeme->VNomBatt(), 1)) + QStringLiteral(" V)"));
      // 1200 W over the bank's nominal voltage.
      const double amps = 1200 / variant->Systeme->VNomBatt();
      EXPECT_TRUE(Dlg->MaxCurrentLabel()->text().startsWith(QString::number(static_cast<int>(amps))))
          << Dlg->MaxCurrentLabel()->text().toStdString() << " for " << amps;
      EXPECT_EQ(Dlg->MaxCurrentUnitLabel()->text(), ComponentUnit(uiA));
      // The array's power: its number beside its unit (Wp or kWp by its size), the ratio's "Ratio" beside it.
      auto* pnom = Dlg->findChild<QLabel*>(QStringLiteral("PNomPVVLabel"));
      auto* pnomUnit = Dlg->findChild<QLabel*>(QStringLiteral("PNomPVULabel"));
      ASSERT_TRUE(pnom != nullptr && pnomUnit != nullptr);
      bool number = false;
      (void)pnom->text().toDouble(&number);
      EXPECT_TRUE(number) << pnom->text().toStdString();
      EXPECT_TRUE(pnomUnit->text().endsWith(QStringLiteral("Wp"))) << pnomUnit->text().toStdString();
      auto* ratioUnit = Dlg->findChild<QLabel*>(QStringLiteral("PNomRatioULabel"));
      ASSERT_NE(ratioUnit, nullptr);
      EXPECT_EQ(ratioUnit->text(), UiText("Ratio"));
    } else {
      EXPECT_EQ(Dlg->MaxCurrentLabel()->text(), UiText("N_A"));
      EXPECT_EQ(Dlg->MaxCurrentTitle()->text(), UiText("MaximumCurrent", toCapital));  // no voltage to name
    }
    Dlg->reject();
    Dlg.reset();
  }
}

TEST_F(HourlyParamsFormTest, TheGraphPageAndThePreviewShowTheValuesRead) {
  HpfWrite(Root / "mine" / "load.csv", 1.5);  // 48 h at 1.5 kW from 1 January
  ASSERT_NO_FATAL_FAILURE(Show());
  EXPECT_TRUE(Dlg->Preview().DrawnValues().empty());  // nothing read yet
  Choose(Root / "mine" / "load.csv");
  // A week of hours at first, on the time plot of one variable: the two days at 1500 W, the five others at 0; the
  // preview the same without titles.
  EXPECT_EQ(Dlg->Graph().Plot().NCurves, 1);
  std::vector<double> hours = Drawn(Dlg->Graph());
  ASSERT_GE(hours.size(), 7u * 24);
  EXPECT_NEAR(hours[47], 1500, 1e-3);
  EXPECT_NEAR(hours[48], 0, 1e-9);
  EXPECT_EQ(Dlg->Graph().Plot().CurveType[1], tCurveType::ctPaliers);  // hours are steps
  const std::vector<double> preview = Dlg->Preview().DrawnValues();  // drawn into the picture already
  ASSERT_GT(preview.size(), 10u);
  EXPECT_NEAR(preview[10], 1500, 1e-3);
  EXPECT_TRUE(Dlg->Preview().Plot().Legend[1].empty());
  EXPECT_TRUE(Dlg->Preview().Plot().Tit1.empty());
  EXPECT_FALSE(Dlg->Graph().Plot().Legend[1].empty());
  EXPECT_FALSE(Dlg->PreviewImage()->pixmap().isNull());
  // Days: a month of them, 36 kWh in each of the two first, each a bar over its day.
  Dlg->Pages()->setCurrentWidget(Dlg->GraphPage());
  Click(Dlg->StepButton(2));
  EXPECT_EQ(Dlg->NDaysEdit()->text(), QStringLiteral("30"));
  std::vector<double> days = Drawn(Dlg->Graph());
  ASSERT_EQ(days.size(), 30u);
  EXPECT_NEAR(days[1], 36, 1e-3);
  EXPECT_EQ(Dlg->Graph().Plot().CurveType[1], tCurveType::ctHisto);
  // Only the vertical scale is offered, and a step of it stays as the page is shown again.
  TComponentPlotPane* pane = Dlg->Graph().Pane();
  (void)pane->View()->grab();
  ASSERT_TRUE(pane->ScaleYUpDown()->isVisibleTo(pane));
  EXPECT_FALSE(pane->ScaleXUpDown()->isVisibleTo(pane));
  QTest::mouseClick(pane->ScaleYUpDown()->Next(), Qt::LeftButton);
  (void)pane->View()->grab();
  const double stepped = Dlg->Graph().Plot().AxeY->ValUp;
  Dlg->Pages()->setCurrentIndex(0);
  Dlg->Pages()->setCurrentWidget(Dlg->GraphPage());
  (void)pane->View()->grab();
  EXPECT_DOUBLE_EQ(Dlg->Graph().Plot().AxeY->ValUp, stepped);
  // The scroll bar from the second day: 36 kWh, then nothing; the scale stays as the window moves. Back to hours,
  // the week comes back.
  Dlg->Graph().DayScroll()->setValue(2);
  days = Drawn(Dlg->Graph());
  ASSERT_GE(days.size(), 2u);
  EXPECT_NEAR(days[0], 36, 1e-3);
  EXPECT_NEAR(days[1], 0, 1e-9);
  EXPECT_DOUBLE_EQ(Dlg->Graph().Plot().AxeY->ValUp, stepped);
  Click(Dlg->StepButton(1));
  EXPECT_EQ(Dlg->NDaysEdit()->text(), QStringLiteral("7"));
  // The days' arrows step the count, drawn at once.
  auto* more = Dlg->findChild<QToolButton*>(QStringLiteral("NDaysPlotUpDownUp"));
  ASSERT_NE(more, nullptr);
  Click(more);
  EXPECT_EQ(Dlg->NDaysEdit()->text(), QStringLiteral("8"));
  EXPECT_GE(Drawn(Dlg->Graph()).size(), 8u * 24);
  // A load is read hour by hour: the file's time step is not offered.
  EXPECT_FALSE(Dlg->findChild<QWidget*>(QStringLiteral("TimeStepGroupB"))->isVisibleTo(Dlg.get()));
  Click(Dlg->StepButton(3));
  EXPECT_FALSE(Dlg->Graph().DayScroll()->isVisible());
  EXPECT_FALSE(Dlg->NDaysEdit()->isVisible());
  EXPECT_EQ(Drawn(Dlg->Graph()).size(), 12u);  // the months of the year
}

TEST_F(HourlyParamsFormTest, TemplatesAreListedByTheirShortNamesAndRead) {
  ASSERT_NO_FATAL_FAILURE(Show());
  EXPECT_FALSE(Dlg->TemplatesCombo()->isVisible());  // no templates yet
  EXPECT_TRUE(Dlg->ReloadTemplatesButton()->isVisible());
  fs::create_directories(Root / "shipped");
  HpfWrite(Root / "shipped" / "LOADPROFILE_Office.csv", 2.0);
  HpfWrite(Root / "shipped" / "LoadProfile_School.CSV", 3.0);
  Click(Dlg->ReloadTemplatesButton());
  ASSERT_TRUE(Dlg->TemplatesCombo()->isVisible());
  ASSERT_EQ(Dlg->TemplatesCombo()->count(), 3);
  EXPECT_TRUE(Dlg->TemplatesCombo()->itemText(0).startsWith(QLatin1Char('*')));
  EXPECT_EQ(Dlg->TemplatesCombo()->itemText(1), QStringLiteral("Office"));
  EXPECT_EQ(Dlg->TemplatesCombo()->itemText(2), QStringLiteral("School"));
  // The starred entry reads nothing; School reads 48 h at 3 kW.
  emit Dlg->TemplatesCombo()->activated(0);
  EXPECT_EQ(Needs.HourlyLoad->DataState, 0);
  Dlg->TemplatesCombo()->setCurrentIndex(2);
  emit Dlg->TemplatesCombo()->activated(2);
  EXPECT_NEAR(Needs.HourlyLoad->YearlySum(), 144, 1e-4);
}

TEST_F(HourlyParamsFormTest, TheChosenFileIsReadAndCopiedIntoTheWorkspaceAfterAsking) {
  HpfWrite(Root / "mine" / "load.csv", 1.0);
  HpfWrite(Root / "workspace" / "load.csv", 5.0);  // another file of the same name
  ASSERT_NO_FATAL_FAILURE(Show());
  Click(Dlg->ReadFileButton());
  ASSERT_EQ(Needs.HourlyLoad->StoreMode, 1);
  Choose(Root / "mine" / "load.csv");
  EXPECT_NEAR(Needs.HourlyLoad->YearlySum(), 48, 1e-4);  // 1 kW, not the workspace's 5 kW
  // No: the workspace's file stays and the values stay inside the needs.
  Answer = false;
  Click(Dlg->OkButton());
  EXPECT_EQ(Asked, 1);
  EXPECT_EQ(Needs.HourlyLoad->StoreMode, 2);
  EXPECT_EQ(Needs.HourlyLoad->PathName, (Root / "mine").string());
  THourlyParams back(nullptr, viELoadIN);
  back.StoreMode = 2;
  back.PathName = (Root / "workspace").string();
  back.FileName = "load.csv";
  ASSERT_FALSE(back.ReadFromFile().HasFatalError());
  EXPECT_NEAR(back.YearlySum(), 240, 1e-4);
  // Yes: the chosen file replaces it, and the simulation reads the workspace's copy.
  ASSERT_NO_FATAL_FAILURE(Show());
  Click(Dlg->ReadFileButton());
  Answer = true;
  Click(Dlg->OkButton());
  EXPECT_EQ(Asked, 2);
  EXPECT_EQ(Needs.HourlyLoad->StoreMode, 1);
  EXPECT_TRUE(Needs.HourlyLoad->PathName.empty());
  EXPECT_FALSE(Told.isEmpty());
  ASSERT_FALSE(back.ReadFromFile().HasFatalError());
  EXPECT_NEAR(back.YearlySum(), 48, 1e-4);
}

TEST_F(HourlyParamsFormTest, TheRescaleTargetIsReadInItsUnit) {
  HpfWrite(Root / "mine" / "load.csv", 1.0, 31);  // January: 744 kWh
  ASSERT_NO_FATAL_FAILURE(Show());
  Choose(Root / "mine" / "load.csv");
  Click(Dlg->RescaleBox());
  ASSERT_TRUE(Needs.fRenormalizeYear);
  Dlg->RescaleUnitCombo()->setCurrentIndex(1);  // MWh a year
  emit Dlg->RescaleUnitCombo()->activated(1);
  tarvik_testing::RetypeEdit(Dlg->RescaleEdit(), QStringLiteral("5"));
  QTest::keyClick(Dlg->RescaleEdit(), Qt::Key_Tab);
  EXPECT_NEAR(Needs.fYearlySum, 5000, 1e-9);
  EXPECT_NEAR(Needs.HourlyLoad->YearlySum(), 5000, 1e-4);
  // kWh a year: the 5 shown now means 5 kWh.
  Dlg->RescaleUnitCombo()->setCurrentIndex(0);
  emit Dlg->RescaleUnitCombo()->activated(0);
  EXPECT_NEAR(Needs.fYearlySum, 5, 1e-9);
  EXPECT_EQ(Needs.fRenormMonth, moYear);
  // A monthly unit: the month becomes January, which holds the whole load.
  Dlg->RescaleUnitCombo()->setCurrentIndex(4);
  emit Dlg->RescaleUnitCombo()->activated(4);
  EXPECT_EQ(Needs.fRenormMonth, moJanuary);
  EXPECT_TRUE(Dlg->RescaleMonthCombo()->isVisible());
  EXPECT_NEAR(Needs.HourlyLoad->YearlySum(), 5, 1e-4);
  // March chosen, then a yearly unit: the year; a monthly unit again starts at January, not at March.
  Dlg->RescaleMonthCombo()->setCurrentIndex(2);
  emit Dlg->RescaleMonthCombo()->activated(2);
  ASSERT_EQ(Needs.fRenormMonth, moMarch);
  Dlg->RescaleUnitCombo()->setCurrentIndex(1);
  emit Dlg->RescaleUnitCombo()->activated(1);
  EXPECT_EQ(Needs.fRenormMonth, moYear);
  Dlg->RescaleUnitCombo()->setCurrentIndex(5);
  emit Dlg->RescaleUnitCombo()->activated(5);
  EXPECT_EQ(Needs.fRenormMonth, moJanuary);
  EXPECT_EQ(Dlg->RescaleMonthCombo()->currentIndex(), 0);
}

// A copy into the workspace that fails is an error, said with the warning icon, and the values stay inside the
// needs.
TEST_F(HourlyParamsFormTest, AFailedCopyIntoTheWorkspaceIsAWarningAndKeepsTheValuesInside) {
  HpfWrite(Root / "mine" / "load.csv", 1.0);
  std::ofstream(Root / "blocked") << "a file where the folder should be";
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->WorkspaceFolder = (Root / "blocked").string();
  Choose(Root / "mine" / "load.csv");
  Click(Dlg->ReadFileButton());
  Click(Dlg->OkButton());
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_TRUE(Warned.contains(QStringLiteral("load.csv"))) << Warned.toStdString();
  EXPECT_TRUE(Told.isEmpty()) << Told.toStdString();
  EXPECT_EQ(Needs.HourlyLoad->StoreMode, 2);
  EXPECT_EQ(Needs.HourlyLoad->PathName, (Root / "mine").string());
}

// The installed power and its ratio to the load are given only where the needs belong to a system with an array.
TEST_F(HourlyParamsFormTest, ThePVPowerIsGivenOnlyForASystemWithAnArray) {
  HpfWrite(Root / "mine" / "load.csv", 1.0);
  TVCalcul variant;
  variant.Systeme.reset();
  TUserNeeds& needs = *variant.UserNeeds;
  needs.LoadType = ltHourlyFile;
  Dlg = std::make_unique<THourlyParamsForm>(nullptr);
  Dlg->TemplatesFolder = (Root / "templates").string();
  Dlg->WorkspaceFolder = (Root / "workspace").string();
  Dlg->SetNeeds(needs);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  Choose(Root / "mine" / "load.csv");
  EXPECT_FALSE(Dlg->GetErrorRec().HasFatalError()) << Dlg->GetErrorRec().EMessage;
  auto* pnom = Dlg->findChild<QLabel*>(QStringLiteral("PNomPVVLabel"));
  ASSERT_NE(pnom, nullptr);
  EXPECT_FALSE(pnom->isVisible());
  EXPECT_FALSE(Dlg->findChild<QLabel*>(QStringLiteral("PNomRatioVLabel"))->isVisible());
  Dlg->reject();
  Dlg.reset();
}

// Cancel, Escape or the close box after a new file was read, set to be read at each simulation and rescaled: the
// needs come back as they were, their file, its folder, its values and the rescaling, and nothing was copied.
TEST_F(HourlyParamsFormTest, CancelGivesTheLoadBackAsItWas) {
  HpfWrite(Root / "mine" / "load.csv", 1.0);   // 48 kWh
  HpfWrite(Root / "mine" / "other.csv", 2.0);  // 96 kWh
  enum class TWay { Cancel, Escape, CloseBox };
  for (const TWay way : {TWay::Cancel, TWay::Escape, TWay::CloseBox}) {
    ASSERT_NO_FATAL_FAILURE(Show());
    Choose(Root / "mine" / "load.csv");
    Click(Dlg->OkButton());
    ASSERT_EQ(Needs.HourlyLoad->StoreMode, 2);
    TUserNeeds atOpen;
    atOpen.CopyInst(Needs);
    ASSERT_NO_FATAL_FAILURE(Show());
    Choose(Root / "mine" / "other.csv");
    Click(Dlg->ReadFileButton());
    Click(Dlg->RescaleBox());
    ASSERT_NEAR(Needs.HourlyLoad->YearlySum(), 96, 1e-4);
    ASSERT_EQ(Needs.HourlyLoad->StoreMode, 1);
    ASSERT_NE(Needs.IsEqual(atOpen), 0u);  // the file, its values and the rescaling differ
    Asked = 0;
    if (way == TWay::Cancel) Click(Dlg->CancelButton());
    if (way == TWay::Escape) QTest::keyClick(Dlg.get(), Qt::Key_Escape);
    if (way == TWay::CloseBox) Dlg->close();
    ASSERT_FALSE(Dlg->isVisible()) << static_cast<int>(way);
    EXPECT_EQ(Needs.IsEqual(atOpen), 0u) << static_cast<int>(way);
    EXPECT_EQ(Needs.HourlyLoad->FileName, "load.csv");
    EXPECT_EQ(Needs.HourlyLoad->PathName, (Root / "mine").string());
    EXPECT_EQ(Needs.HourlyLoad->StoreMode, 2);
    EXPECT_NEAR(Needs.HourlyLoad->YearlySum(), 48, 1e-4);
    EXPECT_FALSE(Needs.fRenormalizeYear);
    EXPECT_NEAR(Needs.fYearlySum, 48, 1e-4);
    EXPECT_EQ(Needs.HourlyLoad->ShowFile, nullptr);  // the file's text is let go
    EXPECT_EQ(Asked, 0);
    EXPECT_FALSE(fs::exists(Root / "workspace" / "other.csv"));
  }
}

// Values kept inside the needs are read where they lie and copied nowhere on OK; the same file then set to be read
// at each simulation is copied without a question when the workspace holds none of that name.
TEST_F(HourlyParamsFormTest, OnlyAFileReadAtEachSimulationIsCopiedIntoTheWorkspace) {
  HpfWrite(Root / "mine" / "load.csv", 1.0);
  ASSERT_NO_FATAL_FAILURE(Show());
  Choose(Root / "mine" / "load.csv");
  ASSERT_TRUE(Dlg->StoreButton()->isChecked());
  Click(Dlg->OkButton());
  EXPECT_EQ(Asked, 0);
  EXPECT_TRUE(Told.isEmpty()) << Told.toStdString();
  EXPECT_FALSE(fs::exists(Root / "workspace" / "load.csv"));
  EXPECT_EQ(Needs.HourlyLoad->PathName, (Root / "mine").string());
  ASSERT_NO_FATAL_FAILURE(Show());
  Click(Dlg->ReadFileButton());
  Click(Dlg->OkButton());
  EXPECT_EQ(Asked, 0);
  EXPECT_TRUE(fs::exists(Root / "workspace" / "load.csv"));
  EXPECT_TRUE(Told.contains(QStringLiteral("load.csv"))) << Told.toStdString();
  EXPECT_EQ(Needs.HourlyLoad->StoreMode, 1);
  EXPECT_TRUE(Needs.HourlyLoad->PathName.empty());
}

// A reading that failed after a good one leaves the good one in the needs: OK still copies that file into the
// workspace for the simulation to find, rather than sending it to a workspace copy that does not exist.
TEST_F(HourlyParamsFormTest, AFailedReadingStillLetsTheLoadKeptBeCopied) {
  HpfWrite(Root / "mine" / "load.csv", 1.0);
  std::ofstream(Root / "mine" / "bad.csv") << "01/01/1990 00:00;1\n";
  ASSERT_NO_FATAL_FAILURE(Show());
  Choose(Root / "mine" / "load.csv");
  Click(Dlg->ReadFileButton());
  Choose(Root / "mine" / "bad.csv");
  ASSERT_TRUE(Dlg->GetErrorRec().HasFatalError());
  ASSERT_EQ(Needs.HourlyLoad->FileName, "load.csv");
  Click(Dlg->OkButton());
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_TRUE(fs::exists(Root / "workspace" / "load.csv"));
  EXPECT_EQ(Needs.HourlyLoad->StoreMode, 1);
  EXPECT_TRUE(Needs.HourlyLoad->PathName.empty());
  EXPECT_FALSE(fs::exists(Root / "workspace" / "bad.csv"));
}

// The hours are drawn in the unit chosen (W, kW, MW); a reading picks kW from a year of 10 MWh, a rescale target
// typed picks its own (MW from 10 GWh); days and months take their energy, the hours' unit then greyed.
TEST_F(HourlyParamsFormTest, TheHoursAreDrawnInTheUnitChosen) {
  HpfWrite(Root / "mine" / "load.csv", 1.5);  // 48 h at 1.5 kW: 72 kWh
  ASSERT_NO_FATAL_FAILURE(Show());
  Choose(Root / "mine" / "load.csv");
  Dlg->Pages()->setCurrentWidget(Dlg->GraphPage());
  auto hour10 = [this] {
    const std::vector<double> hours = Drawn(Dlg->Graph());
    return hours.size() > 10 ? hours[10] : -1.0;
  };
  EXPECT_TRUE(Dlg->GraphUnitButton(0)->isChecked());
  EXPECT_NEAR(hour10(), 1500, 1e-3);
  const struct {
    int Button;
    double Shown;
  } cases[] = {{1, 1.5}, {2, 0.0015}, {0, 1500}};
  for (const auto& c : cases) {
    Click(Dlg->GraphUnitButton(c.Button));
    EXPECT_NEAR(hour10(), c.Shown, c.Shown * 1e-6) << c.Button;
    ASSERT_GT(Dlg->Preview().DrawnValues().size(), 10u);
    EXPECT_NEAR(Dlg->Preview().DrawnValues()[10], c.Shown, c.Shown * 1e-6) << c.Button;
  }
  Click(Dlg->StepButton(2));
  EXPECT_FALSE(Dlg->GraphUnitButton(1)->isEnabled());
  EXPECT_NEAR(Drawn(Dlg->Graph()).at(0), 36, 1e-3);  // kWh in the first day
  Click(Dlg->StepButton(1));
  EXPECT_TRUE(Dlg->GraphUnitButton(1)->isEnabled());
  // Rescaled to 20 000 MWh a year: each of the 48 hours 416.667 MW.
  Dlg->Pages()->setCurrentIndex(0);
  Click(Dlg->RescaleBox());
  Dlg->RescaleUnitCombo()->setCurrentIndex(1);  // MWh a year
  emit Dlg->RescaleUnitCombo()->activated(1);
  tarvik_testing::RetypeEdit(Dlg->RescaleEdit(), QStringLiteral("20000"));
  QTest::keyClick(Dlg->RescaleEdit(), Qt::Key_Tab);
  ASSERT_NEAR(Needs.fYearlySum, 2e7, 1e-3);
  EXPECT_TRUE(Dlg->GraphUnitButton(2)->isChecked());
  EXPECT_NEAR(hour10(), 2e7 / 48 / 1000, 1e-3);
  // A new reading, still rescaled to 20 GWh: kW.
  Choose(Root / "mine" / "load.csv");
  EXPECT_TRUE(Dlg->GraphUnitButton(1)->isChecked());
  EXPECT_NEAR(hour10(), 2e7 / 48, 1);
}

// A year of 12 000 kWh read reads 12.0 MWh a year, its hours drawn in kW.
TEST_F(HourlyParamsFormTest, AReadingShowsItsYearInTheUnitThatReadsBest) {
  HpfWrite(Root / "mine" / "big.csv", 250.0);  // 48 h at 250 kW
  ASSERT_NO_FATAL_FAILURE(Show());
  Choose(Root / "mine" / "big.csv");
  ASSERT_NEAR(Needs.fYearlySum, 12000, 1e-3);
  EXPECT_EQ(Dlg->RescaleEdit()->text(), QStringLiteral("12.0"));
  EXPECT_EQ(Dlg->RescaleUnitCombo()->currentIndex(), 1);  // MWh a year
  EXPECT_FALSE(Dlg->RescaleEdit()->isEnabled());          // rescaling is off
  EXPECT_TRUE(Dlg->GraphUnitButton(1)->isChecked());
  EXPECT_NEAR(Drawn(Dlg->Graph()).at(10), 250, 1e-3);
}

// The file page's help button opens the file's topic (48), in the help window or, where its page is not
// installed, in the message naming that page.
TEST_F(HourlyParamsFormTest, TheFilePagesHelpButtonOpensTheFilesTopic) {
  ASSERT_NO_FATAL_FAILURE(Show());
  if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
  QStringList told;
  Dlg->TellHelp = [&told](const QString& aText) { told << aText; };
  ASSERT_NE(Dlg->HelpButton(), nullptr);
  ASSERT_TRUE(Dlg->HelpButton()->isVisible());
  QTest::mouseClick(Dlg->HelpButton(), Qt::LeftButton);
  const bool shown = THelpWindow::Existing() != nullptr && THelpWindow::Instance().isVisible() &&
                     THelpWindow::Instance().Topic() == 48;
  EXPECT_TRUE(shown || (told.size() == 1 && told.front().contains(QStringLiteral("Help/48.html"))))
      << told.join(QLatin1Char('|')).toStdString();
  if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
}

}  // namespace
}  // namespace tarvik::ui
