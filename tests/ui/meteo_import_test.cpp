// The meteo import dialog, the monthly temperatures and the web downloads, driven as a user does on a copy of the
// demo tree: a standard-format file imported into the meteo folder and its site saved and read back, a file of
// three years giving three files that are not replaced unasked, an abort that writes nothing; the temperatures
// given back on Cancel; the downloads aborted, retried, refused.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>

#include "../meteo/import/loopback_http.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/environment/web_services.h"
#include "base/objects/countries.h"
#include "base/objects/obj_pv_types.h"
#include "meteo/meteo.h"
#include "site/geo_site.h"
#include "util/text/dates.h"
#include "site/site_lists.h"
#include "base/objects/sort_object.h"
#include "ui/framework/column_item_delegate.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/thread_progress_form.h"
#include "meteo/meteo_format.h"
#include "simvars/var_ident.h"
#include "ui/components/common/save_component_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/meteo/meteo_conversion_form.h"
#include "ui/meteo/meteo_file_form.h"
#include "site/site_form_rules.h"
#include "ui/site/site_form.h"
#include "ui/meteo/meteo_import_form.h"
#include "util/text/dates.h"
#include "ui/meteo/meteo_temperature_form.h"
#include "ui/site/meteo_web_forms.h"
#include "ui/framework/ui_text.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "presizing_test_support.h"
#include "ui_test_app.h"
#include "ui/framework/qt_ui_bridge.h"
#include "util/core/ui_bridge.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/tags/enum_codes.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;
using import_test::TLoopbackClient;
using import_test::TLoopbackServer;
using import_test::TSettingsScope;

// Hourly lines of the standard format for whole years: 300 W/m2 global and 100 diffuse from 6:00 to 18:00, 12 C.
std::string StdYearsFile(const QString& aFolder, const char* aName, int aFirstYear, int aYears) {
  const std::string path = QDir(aFolder).filePath(QLatin1String(aName)).toStdString();
  std::ofstream out(path, std::ios::binary);
  for (const char* h : {"#Meteo hourly data", "#Site;Testville", "#Country;France", "#Data source;Bench",
                        "#Latitude;46.2", "#Longitude;6.15", "#Altitude;400", "#Time Zone;1",
                        "Year;Month;Day;Hour;GHI;DHI;Tamb", "-;-;-;-;W/m2;W/m2;C"})
    out << h << "\r\n";
  for (int y = aFirstYear; y < aFirstYear + aYears; ++y) {
    const bool leap = y % 4 == 0;
    const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= days[m - 1]; ++d)
        for (int h = 0; h < 24; ++h) {
          const bool day = h >= 6 && h <= 18;
          out << y << ';' << m << ';' << d << ';' << h << ';' << (day ? "300" : "0") << ';' << (day ? "100" : "0")
              << ";12\r\n";
        }
  }
  return path;
}

// An EnergyPlus weather file of Amsterdam (the IWEC collection's header): a typical year of 300 W/m2 global and 100
// diffuse in the 13 hours ending at 7:00 to 19:00, 12 C, 3 m/s.
std::string EpwYearFile(const QString& aFolder) {
  const std::string path = QDir(aFolder).filePath(QStringLiteral("NLD_Amsterdam.062400_IWEC.epw")).toStdString();
  std::ofstream out(path, std::ios::binary);
  out << "LOCATION,Amsterdam,-,NLD,IWEC Data,062400,52.30,4.77,1.0,-2.0\r\n";
  for (const char* h : {"DESIGN CONDITIONS,0", "TYPICAL/EXTREME PERIODS,0", "GROUND TEMPERATURES,0",
                        "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0", "COMMENTS 1,IWEC", "COMMENTS 2,",
                        "DATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31"})
    out << h << "\r\n";
  const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= days[m - 1]; ++d)
      for (int h = 1; h <= 24; ++h) {
        const bool day = h >= 7 && h <= 19;
        // year, month, day, hour, minute, flags, dry bulb (7) ... global (14), normal beam, diffuse (16) ... wind (22)
        out << "1995," << m << ',' << d << ',' << h << ",60,A7A7,12.0,8.0,80,101300,0,0,300," << (day ? 300 : 0)
            << ",0," << (day ? 100 : 0) << ",0,0,0,0,180,3.0,5,5,20.0,77777,9,999999999,0,0.1,0,88,0.0,0.0,0.0\r\n";
      }
  return path;
}

std::vector<std::string> MetFiles(const std::string& aFolder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(aFolder, ec))
    if (e.path().extension() == ".MET") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class MeteoImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("meteo_import"));
    Root = QDir(projects).filePath(QStringLiteral("..")).toStdString();
    Before = ObjPVTypeDataRoot();
    SetObjPVTypeDataRoot(fs::canonical(Root).string());
    Sources = tarvik_testing::UiTestFolder(QStringLiteral("meteo_import_sources"));
    MeteoDir = ObjPVTypeDir(pvMeteo);
    SitesDir = ObjPVTypeDir(pvSite);
    if (InitVar) InitVar->LastMetImport = "TarvikStd";
    // No last site: the conversion opens on the whole list unless a test remembers one.
    if (InitVar) {
      LastSite = InitVar->LastSite;
      InitVar->LastSite = 0;
    }
    Previous = &UiBridge();
    SetUiBridge(&Model);
    // The windows the import opens (the program installs them) are the tests' own to set.
    Openers = MeteoImportOpeners();
    MeteoImportOpeners() = {};
  }
  void TearDown() override {
    if (InitVar) InitVar->LastSite = LastSite;
    MeteoImportOpeners() = Openers;
    SetUiBridge(Previous);
    if (fDemoSiteList) {
      // The program's lists made again over the data folder the other tests use.
      SetObjPVTypeDataRoot(Before);
      FreeAllDatabaseLists();
      CreateDatabaseLists();
    }
    SetObjPVTypeDataRoot(Before);
  }
  // The program's site list made over the demo workspace of the test (the sites of its folder and the towns of the
  // database), as the program has it when that workspace is the user's; given back at the end.
  void UseDemoSiteList() {
    fDemoSiteList = true;
    FreeAllDatabaseLists();
    CreateDatabaseLists();
  }
  bool fDemoSiteList = false;
  int LastSite = 0;
  TMeteoImportOpeners Openers;

  // The boxes of the import controller itself (its reading warnings), answered by their default button; the
  // program's question before a file is replaced is answered and counted as the dialog's questions are.
  class TModelBoxes : public TQtUiBridge {
   public:
    explicit TModelBoxes(MeteoImportTest& aTest) : fTest(aTest) {}
    int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t aStyle) override {
      std::lock_guard l(Lock);
      Texts.push_back(aText);
      if (aCaption == T("WritingFile")) {
        fTest.Boxes << QString::fromStdString(aText);
        ++fTest.Questions;
        return fTest.YesToQuestions ? kIdYes : kIdNo;
      }
      return DefaultBoxAnswer(aStyle);
    }
    std::mutex Lock;
    std::vector<std::string> Texts;

   private:
    MeteoImportTest& fTest;
  } Model{*this};
  TUiBridge* Previous = nullptr;

  // A dialog whose boxes answer by their kind (Yes to questions unless told otherwise) and are recorded.
  std::unique_ptr<TMeteoImportForm> MakeDialog(const std::string& aSourceFile) {
    auto dlg = std::make_unique<TMeteoImportForm>(nullptr);
    dlg->Box = [this](const QString& aText, const QString&, int aFlags) {
      Boxes << aText;
      if (aFlags == 36) {
        ++Questions;
        return YesToQuestions ? 6 : 7;
      }
      return 1;
    };
    dlg->ChooseSourceFile = [aSourceFile](const TSourceFileDialog&, const QString&, const QString&) {
      return QString::fromStdString(aSourceFile);
    };
    return dlg;
  }

  // Chooses the file with the Choose button, and the region when the file's country gave none, as a user does.
  void ChooseFile(TMeteoImportForm& aDlg) {
    QTest::mouseClick(aDlg.ChooseButton(), Qt::LeftButton);
    if (aDlg.Conf().SiteDlgConst().Region != rnNone) return;
    QComboBox* region = aDlg.GPRegionCombo();
    region->setFocus();
    QTest::keyClicks(region, QString::fromStdString(T(RegionStr(rnEurope))));
    QTest::keyClick(region, Qt::Key_Tab);
  }

  std::string Root, Before, MeteoDir, SitesDir;
  QString Sources;
  QStringList Boxes;
  int Questions = 0;
  bool YesToQuestions = true;
};

TEST_F(MeteoImportTest, AStandardFileBecomesAMeteoFileAndASiteThatReadBackEqual) {
  const std::string source = StdYearsFile(Sources, "testville_2015.csv", 2015, 1);
  const std::vector<std::string> before = MetFiles(MeteoDir);
  auto dlg = MakeDialog(source);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*dlg));
  EXPECT_EQ(dlg->Conf().SourceType(), tSourceTypeMet::stTarvikStd);
  EXPECT_FALSE(dlg->ImportButton()->isEnabled());
  ChooseFile(*dlg);
  EXPECT_EQ(dlg->GPSiteEdit()->text(), QStringLiteral("Testville"));
  ASSERT_TRUE(dlg->ImportButton()->isEnabled()) << dlg->InfoLabel()->text().toStdString();
  QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
  std::vector<std::string> after = MetFiles(MeteoDir);
  ASSERT_EQ(after.size(), before.size() + 1) << Boxes.join('\n').toStdString();
  EXPECT_EQ(dlg->Conf().ImportState(), isMeteoSaved);
  EXPECT_FALSE(dlg->ImportButton()->isEnabled());  // until Clear
  std::string written;
  for (const std::string& f : after)
    if (std::find(before.begin(), before.end(), f) == before.end()) written = f;
  TMeteo meteo;
  ASSERT_EQ(meteo.ReadObjet((fs::path(MeteoDir) / written).string()), 0);
  EXPECT_EQ(meteo.SiteMet.SiteName, "Testville");
  // 365 days x 13 hours x 300 W/m2 = 1423.5 kWh/m2 in the year.
  EXPECT_NEAR(meteo.SiteMet.GlobalM[13] / 3.6, 1423.5, 0.5);
  EXPECT_NEAR(meteo.SiteMet.TempM[13], 12.0, 0.01);

  // A new site file is named in the save dialog of objects, the default name proposed; Save keeps it.
  ASSERT_TRUE(dlg->SaveSiteButton()->isEnabled()) << dlg->InfoLabel()->text().toStdString();
  const std::string proposed = dlg->Conf().SiteDlg().NomF;
  int saveDialogs = 0;
  dlg->WhileSiteSaveOpen = [&](TSaveObjPVForm& aSave) {
    ++saveDialogs;
    EXPECT_EQ(aSave.NameEdit()->text().toStdString(), proposed);
    QTest::mouseClick(aSave.SaveButton()->isVisible() ? aSave.SaveButton() : aSave.SaveAsNewButton(), Qt::LeftButton);
  };
  QTest::mouseClick(dlg->SaveSiteButton(), Qt::LeftButton);
  EXPECT_EQ(saveDialogs, 1);
  EXPECT_EQ(dlg->Conf().ImportState(), isSiteSaved);
  const fs::path sitFile = fs::path(SitesDir) / dlg->Conf().SiteDlg().NomF;
  EXPECT_EQ(dlg->Conf().SiteDlg().NomF, proposed);
  ASSERT_FALSE(Boxes.isEmpty());
  EXPECT_TRUE(Boxes.back().startsWith(QStringLiteral("The geographic site ") +
                                      QString::fromStdString(dlg->Conf().SiteDlg().NomF)))
      << Boxes.back().toStdString();
  ASSERT_TRUE(fs::exists(sitFile)) << sitFile;
  TGeoSite back;
  ASSERT_EQ(back.ReadObjet(sitFile.string()), 0);
  EXPECT_EQ(back.isEqual(dlg->Conf().SiteDlg()), 0u);
  EXPECT_NEAR(back.GlobalM[13] / 3.6, 1423.5, 0.5);
  // Saving again asks before the file is replaced; No leaves it and offers another name (cancelled here).
  YesToQuestions = false;
  dlg->WhileSiteSaveOpen = [&](TSaveObjPVForm& aSave) {
    ++saveDialogs;
    QTest::mouseClick(aSave.CancelButton(), Qt::LeftButton);
  };
  const auto stamp = fs::last_write_time(sitFile);
  const qsizetype boxes = Boxes.size();
  dlg->OnClickSaveSite();
  EXPECT_EQ(Questions, 1);
  EXPECT_EQ(saveDialogs, 2);
  EXPECT_EQ(Boxes.size(), boxes + 1) << "nothing said saved after Cancel: " << Boxes.back().toStdString();
  EXPECT_EQ(fs::last_write_time(sitFile), stamp);
  QTest::mouseClick(dlg->CloseButton(), Qt::LeftButton);
  EXPECT_FALSE(dlg->isVisible());
}

// The data source the user types is kept through the refreshes and names the target; the dialog tells its target
// once closed (the name of the file written).
TEST_F(MeteoImportTest, TheTypedDataSourceIsKeptAndTheTargetIsGivenAtClose) {
  const std::string source = StdYearsFile(Sources, "typedville_2016.csv", 2016, 1);
  const std::vector<std::string> before = MetFiles(MeteoDir);
  auto dlg = MakeDialog(source);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*dlg));
  ChooseFile(*dlg);
  auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("GPDataSourceEdit"));
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->isEnabled());
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("Roof pyranometer"));
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(dlg->Conf().GetMeteoSourceM(), "Roof pyranometer");
  EXPECT_EQ(edit->text(), QStringLiteral("Roof pyranometer")) << "kept through the refresh";
  EXPECT_EQ(dlg->Conf().TargetFileName(), "Testville_Roof_pyranometer_2016.MET");
  ASSERT_TRUE(dlg->ImportButton()->isEnabled()) << dlg->InfoLabel()->text().toStdString();
  EXPECT_TRUE(dlg->TargetFileName().empty()) << "told only once closed";
  QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
  const std::vector<std::string> after = MetFiles(MeteoDir);
  ASSERT_EQ(after.size(), before.size() + 1) << Boxes.join('\n').toStdString();
  std::string written;
  for (const std::string& f : after)
    if (std::find(before.begin(), before.end(), f) == before.end()) written = f;
  // The year written carries the typed source, not the file header's.
  TMeteo meteo;
  ASSERT_EQ(meteo.ReadObjet((fs::path(MeteoDir) / written).string()), 0);
  EXPECT_EQ(meteo.SourceM, "Roof pyranometer");
  QTest::mouseClick(dlg->CloseButton(), Qt::LeftButton);
  EXPECT_EQ(dlg->TargetFileName(), written);
  fs::remove(fs::path(MeteoDir) / written);
}

// The program's lists made again, over the data folder the other tests use, once a test has made them over its
// demo workspace.
struct TDemoSiteLists {
  const std::string& DataRoot;
  ~TDemoSiteLists() {
    const std::string here = ObjPVTypeDataRoot();
    SetObjPVTypeDataRoot(DataRoot);
    FreeAllDatabaseLists();
    CreateDatabaseLists();
    SetObjPVTypeDataRoot(here);
  }
};

// The temperatures of a town of the sites database: its country chosen (the edited site's at the opening), the
// town by name, Import takes its twelve values and names the town as their source.
TEST_F(MeteoImportTest, TemperaturesImportedFromATownOfTheSitesDatabase) {
  TDemoSiteLists listsBack{Before};
  FreeAllDatabaseLists();
  auto* list = dynamic_cast<TListeLieuGeogr*>(CreateDatabaseListOfType(nullptr, pvSite, true, false));
  ASSERT_NE(list, nullptr);
  int genevaNo = 0;
  for (int k = 1; k <= list->NObjets; ++k)
    if (const TSortObject* o = list->SortObject(k); o != nullptr && o->Site == "Geneva") genevaNo = k;
  ASSERT_GT(genevaNo, 0);
  list->NoObjet = genevaNo;
  std::unique_ptr<TObjPV> read;
  ASSERT_TRUE(list->LoadCurrentSite(read).HasNoFatalError());
  const auto* geneva = dynamic_cast<const TGeoSite*>(read.get());
  ASSERT_NE(geneva, nullptr);
  ASSERT_NE(geneva->TempM[7], 0.0);
  // The countries' index, which gives a town its region, as the program has it from its start.
  struct TCountriesBack {
    bool Had = GlobalCountries() != nullptr;
    ~TCountriesBack() {
      if (!Had) FreeGlobalCountries();
    }
  } countriesBack;
  if (!countriesBack.Had) {
    ASSERT_TRUE(LoadGlobalCountries().HasNoErrorOrWarning());
  }
  TGeoSite site;
  site.Country = "Switzerland";
  for (int m = 1; m <= 12; ++m) site.TempM[static_cast<size_t>(m)] = 10;
  TTemperatureForm dlg(nullptr, site);
  dlg.Tell = [](const QString&) {};
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_EQ(dlg.CountryCombo()->currentText(), QStringLiteral("Switzerland"));
  const int town = dlg.SiteCombo()->findText(QStringLiteral("Geneva"));
  ASSERT_GE(town, 0) << dlg.SiteCombo()->itemText(0).toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.SiteCombo(), town));
  auto* region = dlg.findChild<QLabel*>(QStringLiteral("RegionEdit"));
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->text(), QString::fromStdString(T(RegionStr(rnEurope))));
  ASSERT_TRUE(dlg.ImportButton()->isEnabled());
  QTest::mouseClick(dlg.ImportButton(), Qt::LeftButton);
  for (int m = 1; m <= 12; ++m) EXPECT_DOUBLE_EQ(site.TempM[static_cast<size_t>(m)], geneva->TempM[static_cast<size_t>(m)]) << m;
  EXPECT_EQ(site.SourceValM, "Geneva.SIT");
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), mrOk);
}

// A clear-sky meteo file is named in the save dialog of objects, as every new object: the name proposed kept, the
// file is written and listed; Cancel there writes nothing.
TEST_F(MeteoImportTest, AClearSkyMeteoFileIsNamedInTheSaveDialogBeforeItIsWritten) {
  // The sites of the demo workspace, for the clear-sky model's site.
  TDemoSiteLists listsBack{Before};
  FreeAllDatabaseLists();
  ASSERT_NE(CreateDatabaseListOfType(nullptr, pvSite, true, false), nullptr);
  const bool countries = GlobalCountries() != nullptr;
  if (!countries) {
    ASSERT_TRUE(LoadGlobalCountries().HasNoErrorOrWarning());
  }
  auto dlg = MakeDialog(std::string());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*dlg));
  QComboBox* list = dlg->SourceCombo();
  const int clear = list->findText(QStringLiteral("Clear sky model"), Qt::MatchStartsWith);
  ASSERT_GE(clear, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(list, clear));
  auto* sites = dlg->findChild<QComboBox*>(QStringLiteral("CSSiteComboB"));
  ASSERT_NE(sites, nullptr);
  ASSERT_GT(sites->count(), 0);
  // A country chosen offers its towns alone.
  auto* country = dlg->findChild<QComboBox*>(QStringLiteral("CSCountryComboB"));
  ASSERT_NE(country, nullptr);
  const int swiss = country->findText(QStringLiteral("Switzerland"));
  ASSERT_GE(swiss, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(country, swiss));
  ASSERT_GT(sites->count(), 0);
  for (int i = 0; i < sites->count(); ++i)
    EXPECT_TRUE(sites->itemText(i).endsWith(QStringLiteral("(Switzerland)"))) << sites->itemText(i).toStdString();
  // The towns by name and country, as a user reads them.
  const int geneva = sites->findText(QStringLiteral("Geneva (Switzerland)"));
  ASSERT_GE(geneva, 0) << sites->itemText(0).toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(sites, geneva));
  EXPECT_EQ(dlg->Conf().SiteDlgConst().SiteName, "Geneva");
  EXPECT_EQ(dlg->Conf().SiteDlgConst().Region, rnEurope);  // from its country, the town's line naming none
  // Its coordinates, altitude and time zone shown.
  EXPECT_EQ(dlg->findChild<QLabel*>(QStringLiteral("CSLatitudeVLabel"))->text(), QStringLiteral("46.20°"));
  EXPECT_EQ(dlg->findChild<QLabel*>(QStringLiteral("CSTimeZoneVLabel"))->text(), QStringLiteral("1"));
  EXPECT_FALSE(dlg->findChild<QLabel*>(QStringLiteral("CSAltitudeVLabel"))->text().isEmpty());
  // The town's turbidity is the model's, and the one its default box gives back after another is typed.
  auto* linke = dlg->findChild<QLineEdit*>(QStringLiteral("LinkeCoeffEdit"));
  auto* linkeDefault = dlg->findChild<QCheckBox*>(QStringLiteral("LinkeCoeffCheckB"));
  ASSERT_TRUE(linke != nullptr && linkeDefault != nullptr);
  const QString townLinke = linke->text();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(linke, QStringLiteral("6.5")));
  EXPECT_FALSE(linkeDefault->isChecked());
  QTest::mouseClick(linkeDefault, Qt::LeftButton, {}, QPoint(6, linkeDefault->height() / 2));
  EXPECT_EQ(linke->text(), townLinke);
  ASSERT_TRUE(dlg->SaveMeteoButton()->isEnabled()) << dlg->InfoLabel()->text().toStdString();
  const std::vector<std::string> before = MetFiles(MeteoDir);
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "name kept" : "cancelled");
    int shown = 0;
    dlg->WhileClearSkySaveOpen = [&](TSaveComponentForm& aSave) {
      ++shown;
      EXPECT_TRUE(aSave.SaveAsButton()->isVisible());  // a new file: a name to give
      aSave.WhileSaveAsOpen = [keep](TSaveObjPVForm& aAs) {
        QTest::mouseClick(keep ? aAs.SaveAsNewButton() : aAs.CancelButton(), Qt::LeftButton);
      };
      if (keep) QTest::mouseClick(aSave.SaveAsButton(), Qt::LeftButton);
      else aSave.reject();
    };
    QTest::mouseClick(dlg->SaveMeteoButton(), Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(MetFiles(MeteoDir).size(), before.size() + (keep ? 1 : 0));
    // Once written, the file is said to exist and another site is asked for.
    EXPECT_EQ(dlg->SaveMeteoButton()->isEnabled(), !keep) << dlg->InfoLabel()->text().toStdString();
  }
  dlg->reject();
  if (!countries) FreeGlobalCountries();
}

// The coordinates of a source reached by them: up and down walk the grid (latitude, longitude, altitude, time
// zone), and the time zone's "?" says what a time zone is and what it means at the site.
TEST_F(MeteoImportTest, TheArrowsWalkTheCoordinatesAndTheTimeZonesHelpSaysWhatItIs) {
  TMeteoImportForm dlg(nullptr, tSourceTypeMet::stPVGISweb);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  struct TStep {
    QLineEdit* From;
    Qt::Key Key;
    QLineEdit* To;
  };
  for (const TStep& k : {TStep{dlg.LatitudeEdit(), Qt::Key_Down, dlg.LongitudeEdit()},
                         TStep{dlg.LongitudeEdit(), Qt::Key_Down, dlg.AltitudeEdit()},
                         TStep{dlg.AltitudeEdit(), Qt::Key_Down, dlg.TZoneEdit()},
                         TStep{dlg.AltitudeEdit(), Qt::Key_Up, dlg.LongitudeEdit()},
                         TStep{dlg.LongitudeEdit(), Qt::Key_Up, dlg.LatitudeEdit()}}) {
    k.From->setFocus();
    QTRY_VERIFY(k.From->hasFocus());
    QTest::keyClick(k.From, k.Key);
    EXPECT_TRUE(k.To->hasFocus()) << k.From->objectName().toStdString() << " to " << k.To->objectName().toStdString()
                                  << ", not " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
  }
  // The time zone's arrows step it by an hour, within its limits.
  tarvik_testing::RetypeEdit(dlg.TZoneEdit(), QStringLiteral("11.5"));
  QTest::keyClick(dlg.TZoneEdit(), Qt::Key_Tab);
  auto* tzUp = dlg.findChild<QToolButton*>(QStringLiteral("TZoneUpDownUp"));
  auto* tzDown = dlg.findChild<QToolButton*>(QStringLiteral("TZoneUpDownDown"));
  ASSERT_TRUE(tzUp != nullptr && tzDown != nullptr);
  QTest::mouseClick(tzDown, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(dlg.Conf().GetTimeZone(), 10.5);
  QTest::mouseClick(tzUp, Qt::LeftButton);
  QTest::mouseClick(tzUp, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(dlg.Conf().GetTimeZone(), 12);
  tarvik_testing::TMessageHook messages;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.HelpZoneButton()));
  ASSERT_EQ(messages.Count(), 1);
  const QString help = messages.Messages()[0].Text;
  EXPECT_TRUE(help.startsWith(UiText("TimeZoneHelp", toCapital))) << help.toStdString();
  EXPECT_EQ(help.toStdString(), dlg.Conf().SiteDlgConst().HelpFusHoraireText());
  EXPECT_TRUE(help.contains(UiText("Minimum", toCapital))) << help.toStdString();
  dlg.reject();
}

// A year generated from the site's monthly values is offered for viewing, as an imported file is; a generation
// closed without a file asks nothing.
TEST_F(MeteoImportTest, AGeneratedYearIsOfferedForViewing) {
  for (const bool saved : {true, false}) {
    SCOPED_TRACE(saved);
    TMeteoImportForm dlg(nullptr, tSourceTypeMet::stPVGISweb);
    std::vector<std::string> viewed;
    MeteoImportOpeners().MeteoFile = [&viewed](QWidget&, const std::string& aPath) { viewed.push_back(aPath); };
    MeteoImportOpeners().SyntheticGeneration = [saved](QWidget&, TGeoSite&) {
      return saved ? std::string("/generated/Year.MET") : std::string();
    };
    QStringList asked;
    dlg.Box = [&asked](const QString& aText, const QString&, int aFlags) {
      asked << aText;
      return aFlags == 36 ? 6 : 1;
    };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    dlg.Conf().SetImportState(isSiteSaved);
    asked.clear();
    dlg.OnClickCreateMeteo();
    EXPECT_EQ(asked, saved ? QStringList{UiText("DoYouWantOpenHourlyMeteo")} : QStringList{});
    EXPECT_EQ(viewed, saved ? std::vector<std::string>{"/generated/Year.MET"} : std::vector<std::string>{});
    dlg.reject();
  }
}

// The database combo lists the databases of the PVGIS version chosen beside it, version by version.
TEST_F(MeteoImportTest, ThePVGISDatabasesFollowTheChosenVersion) {
  TMeteoImportForm dlg(nullptr, tSourceTypeMet::stPVGISweb);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  auto* version = dlg.findChild<QComboBox*>(QStringLiteral("PVGISverDBComboB"));
  ASSERT_NE(version, nullptr);
  const auto name = [](tSourceTypeMet aDb) {
    return QString::fromStdString(std::string(SourceTypeCatalogueField(aDb, scfDisplayName)));
  };
  for (const auto& [caption, db] : {std::pair{QStringLiteral("5.1"), v5_1}, std::pair{QStringLiteral("5.2"), v5_2},
                                    std::pair{QStringLiteral("5.1"), v5_1}}) {
    SCOPED_TRACE(caption.toStdString());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(version, version->findText(caption)));
    ASSERT_EQ(dlg.Conf().PVGISverDB, db);
    QStringList listed;
    for (int i = 0; i < dlg.PVGISDBCombo()->count(); ++i) listed << dlg.PVGISDBCombo()->itemText(i);
    QStringList expected;
    for (int i = 0; i < kSourceTypeMetCount; ++i)
      if (PVGISDBSetOfVersion(db).Contains(static_cast<tSourceTypeMet>(i))) expected << name(static_cast<tSourceTypeMet>(i));
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(PVGISDBSetOfVersion(db).Contains(dlg.Conf().PVGISradDB));
    EXPECT_EQ(dlg.PVGISDBCombo()->currentText(), name(dlg.Conf().PVGISradDB));
  }
}

// Beside the time zone, the site's mean difference between legal and solar time; and the "?" of the web service's
// databases shows which database covers which part of the world, over the instructions, until a click closes it.
TEST_F(MeteoImportTest, TheTimeZoneSaysItsMeanDifferenceAndTheDatabasesHaveTheirPicture) {
  TMeteoImportForm dlg(nullptr, tSourceTypeMet::stPVGISweb);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  tarvik_testing::RetypeEdit(dlg.LongitudeEdit(), QStringLiteral("-79.79"));
  QTest::keyClick(dlg.LongitudeEdit(), Qt::Key_Tab);
  tarvik_testing::RetypeEdit(dlg.TZoneEdit(), QStringLiteral("-5"));
  QTest::keyClick(dlg.TZoneEdit(), Qt::Key_Tab);
  // -5 h against 79.79° W (5.32 h behind Greenwich): legal time leads solar time by 0.32 h on the year's mean.
  const double mean = dlg.Conf().SiteDlgConst().DHLegHSolMoy();
  EXPECT_NEAR(mean, -5 + 79.79 / 15, 0.02);
  auto* aver = dlg.findChild<QLabel*>(QStringLiteral("TLTSAverDiffLabel"));
  auto* diff = dlg.findChild<QLabel*>(QStringLiteral("Hleg_HsolLabel"));
  ASSERT_TRUE(aver != nullptr && diff != nullptr);
  EXPECT_EQ(aver->text(), UiText("AverDiff"));
  EXPECT_TRUE(aver->isVisible());
  EXPECT_EQ(diff->text(), UiText("TimeDiff", toCapital | toEqualAfter) + QString::fromStdString(HoursToHMStr(mean)));
  EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("GPHleg_HsolLabel"))->text(), diff->text());

  QToolButton* help = dlg.RadDBButton();
  ASSERT_TRUE(help->isVisible());
  EXPECT_FALSE(dlg.RadDBPanel()->isVisible());
  QTest::mouseClick(help, Qt::LeftButton);
  ASSERT_TRUE(dlg.RadDBPanel()->isVisible());
  EXPECT_EQ(dlg.RadDBPanel()->geometry(), dlg.InfoLabel()->geometry());
  EXPECT_EQ(dlg.RadDBPanel()->grab().toImage().pixel(0, 0) & 0xFFFFFF, 0xEFEFEFu);  // the thin light grey frame
  const bool v51 = dlg.Conf().PVGISverDB == v5_1;
  QWidget* shown = dlg.findChild<QWidget*>(v51 ? QStringLiteral("RadDBImage51") : QStringLiteral("RadDBImage52"));
  QWidget* other = dlg.findChild<QWidget*>(v51 ? QStringLiteral("RadDBImage52") : QStringLiteral("RadDBImage51"));
  ASSERT_TRUE(shown != nullptr && other != nullptr);
  EXPECT_TRUE(shown->isVisible());
  EXPECT_FALSE(other->isVisible());
  auto* manual = dlg.findChild<QLabel*>(QStringLiteral("PVGISRadSourcePanel"));
  ASSERT_NE(manual, nullptr);
  EXPECT_TRUE(manual->text().startsWith(UiText("Source", toCapital) + QStringLiteral(": <a href=\"https://")))
      << manual->text().toStdString();
  // Its address opens with the desktop's program, through the shell helper.
  std::string opened;
  SetShellOpener([&opened](const std::string& aTarget) {
    opened = aTarget;
    return true;
  });
  emit manual->linkActivated(QStringLiteral("https://example.org/manual"));
  SetShellOpener({});
  EXPECT_EQ(opened, "https://example.org/manual");
  // A click on the picture closes it; the "?" opens and closes it in turn.
  QTest::mouseClick(shown, Qt::LeftButton);
  EXPECT_FALSE(dlg.RadDBPanel()->isVisible());
  QTest::mouseClick(help, Qt::LeftButton);
  QTest::mouseClick(help, Qt::LeftButton);
  EXPECT_FALSE(dlg.RadDBPanel()->isVisible());
  dlg.reject();
  // A file source has no such database to choose.
  TMeteoImportForm file(nullptr, tSourceTypeMet::stTarvikStd);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(file));
  EXPECT_FALSE(file.RadDBButton()->isVisibleTo(&file));
  file.reject();
}

// Help at the dialog's foot opens the help of the chosen source, not the dialog's own topic (here no page is
// installed: the dialog says which one is missing).
TEST_F(MeteoImportTest, HelpOpensTheChosenSourcesTopic) {
  struct TCase {
    tSourceTypeMet Source;
    const char* Page;
  };
  for (const TCase& c : {TCase{tSourceTypeMet::stTarvikStd, "329.html"}, TCase{tSourceTypeMet::stEPW, "319.html"}}) {
    TMeteoImportForm dlg(nullptr, c.Source);
    QStringList told;
    dlg.TellHelp = [&told](const QString& aText) { told << aText; };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg, QStringLiteral("ImportHelpBtn")));
    ASSERT_EQ(told.size(), 1) << c.Page;
    EXPECT_TRUE(told.front().contains(QLatin1String(c.Page))) << told.front().toStdString();
    dlg.reject();
  }
}

// The user opens the list of sources: every line shows its source's name (with its period beside it when it has
// one), and a line for EPW files of any collection; chosen, then an Amsterdam EPW file chosen, the dialog shows
// the file's coordinates before the import, and the import reads it with the data source its header names.
// The provider's link names the source, or the provider's tool where the page is one.
TEST_F(MeteoImportTest, TheProvidersLinkNamesItsPageOrItsTool) {
  auto dlg = MakeDialog(EpwYearFile(Sources));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*dlg));
  struct TCase {
    const char* Source;
    tSourceTypeMet Kind;
    const char* Named;
  } const cases[] = {
      {"SAM CSV format", tSourceTypeMet::stNREL_SAM, "SAM CSV format"},
      {"NREL NSRDB Hourly TMY", tSourceTypeMet::stNREL_NSRDBTMY, "NSRDB viewer"},
      {"NREL NSRDB Sub-Hourly Years", tSourceTypeMet::stNREL_NSRDB30, "NSRDB viewer"},
      {"PVGISv5 Hourly", tSourceTypeMet::stPVGISweb, "PVGIS tools"},
      {"Meteonorm software", tSourceTypeMet::stMeteonormFile, "MeteoNorm file"},
  };
  QComboBox* list = dlg->SourceCombo();
  auto* link = dlg->findChild<QLabel*>(QStringLiteral("LinkLabel"));
  ASSERT_NE(link, nullptr);
  for (const TCase& c : cases) {
    const int i = list->findText(QLatin1String(c.Source), Qt::MatchStartsWith);
    ASSERT_GE(i, 0) << c.Source;
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(list, i)) << c.Source;
    ASSERT_EQ(dlg->Conf().SourceType(), c.Kind) << c.Source;
    if (!link->isVisible()) continue;  // a source without its provider's page
    const QString expected = QString::fromStdString(T("GoToXXWebPage")).replace(QStringLiteral("{1}"), QLatin1String(c.Named));
    EXPECT_TRUE(link->text().contains(expected.toHtmlEscaped())) << c.Source << ": " << link->text().toStdString();
  }
  dlg->reject();
}

TEST_F(MeteoImportTest, TheSourceListShowsItsNamesAndAGenericEPWFileShowsItsCoordinatesBeforeTheImport) {
  const std::string source = EpwYearFile(Sources);
  const std::vector<std::string> before = MetFiles(MeteoDir);
  auto dlg = MakeDialog(source);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*dlg));
  QComboBox* list = dlg->SourceCombo();
  list->showPopup();
  QAbstractItemView* view = list->view();
  QTRY_VERIFY(view->isVisible());
  const auto row = [&](const QString& aName) { return list->findText(aName, Qt::MatchStartsWith); };
  // A name without a period and the longest one are drawn whole in their line (neither is the current one, drawn in
  // the selection's colours).
  const QImage shot = view->viewport()->grab().toImage();
  for (const char* name : {"Clear sky model", "Discontinued: old format 3TIER-Vaisala (Worldwide)"}) {
    SCOPED_TRACE(name);
    const int i = row(QLatin1String(name));
    ASSERT_GE(i, 0);
    const QRect line = view->visualRect(list->model()->index(i, 0));
    const int textWidth = view->fontMetrics().horizontalAdvance(QLatin1String(name));
    auto* columns = dynamic_cast<TColumnItemDelegate*>(view->itemDelegate());
    ASSERT_NE(columns, nullptr);
    EXPECT_GE(columns->ColumnRects(line).front().width(), textWidth);
    int ink = 0;  // dark pixels of the name's first letters
    for (int x = line.left() + 2; x < line.left() + std::min(textWidth, 120); ++x)
      for (int y = line.top(); y <= line.bottom(); ++y) ink += qGray(shot.pixel(x, y)) < 110;
    EXPECT_GT(ink, 20);
  }
  const int epw = row(QStringLiteral("EPW file"));
  ASSERT_GE(epw, 0);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(list->model()->index(epw, 0)).center());
  QTRY_VERIFY(!view->isVisible());
  ASSERT_EQ(dlg->Conf().SourceType(), tSourceTypeMet::stEPW);
  // The source's line of information as the text file words it (looked up once, not read as a key again).
  EXPECT_EQ(dlg->findChild<QLabel*>(QStringLiteral("SourceInfoLabel"))->text().toStdString(), T("SourceInfoEPW"));
  auto* coordCaption = dlg->findChild<QLabel*>(QStringLiteral("GPCoordLabel"));
  ASSERT_NE(coordCaption, nullptr);
  EXPECT_FALSE(dlg->GPCoordLabel()->isVisible() || coordCaption->isVisible());  // no file yet
  ChooseFile(*dlg);
  ASSERT_TRUE(dlg->GPCoordLabel()->isVisible());
  EXPECT_TRUE(coordCaption->isVisible());
  EXPECT_EQ(dlg->GPCoordLabel()->text(), QStringLiteral("52.30\u00B0N   4.77\u00B0E   -2 m"));
  const QString shownName = dlg->findChild<QLabel*>(QStringLiteral("TargetFGVLabel"))->text();
  ASSERT_TRUE(dlg->ImportButton()->isEnabled()) << dlg->InfoLabel()->text().toStdString();
  QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
  std::vector<std::string> after = MetFiles(MeteoDir);
  ASSERT_EQ(after.size(), before.size() + 1) << Boxes.join('\n').toStdString();
  std::string written;
  for (const std::string& f : after)
    if (std::find(before.begin(), before.end(), f) == before.end()) written = f;
  // The file is written under the name shown before the import, which says its type once.
  EXPECT_EQ(written, shownName.toStdString());
  EXPECT_EQ(shownName.indexOf(QStringLiteral("TMY_TMY")), -1) << shownName.toStdString();
  TMeteo meteo;
  ASSERT_EQ(meteo.ReadObjet((fs::path(MeteoDir) / written).string()), 0);
  EXPECT_EQ(meteo.SiteMet.SiteName, "Amsterdam");
  EXPECT_EQ(meteo.SourceM, "IWEC Data EPW hourly TMY");
  EXPECT_EQ(meteo.SourceTypeFmt, tSourceTypeMet::stEPW);
  EXPECT_NEAR(meteo.SiteMet.Latitude / 0.017453292519943295, 52.30, 1e-4);
  // 365 days x 13 hours x 300 W/m2 = 1423.5 kWh/m2 in the year.
  EXPECT_NEAR(meteo.SiteMet.GlobalM[13] / 3.6, 1423.5, 0.5);
  QTest::mouseClick(dlg->CloseButton(), Qt::LeftButton);
}

// A file that names its country by its ISO code (the EPW file's "NLD"): the region is the country's, and the import
// goes on without asking it.
// A Solargis file of monthly averages makes a site: the target's dialog says it comes with its monthly meteo data.
TEST_F(MeteoImportTest, TheTargetOfASolargisMonthlyFileIsASiteWithItsMonthlyData) {
  const std::string source = (fs::path(Sources.toStdString()) / "Graz_monthly.csv").string();
  {
    std::ofstream out(source);
    out << "#Monthly averages of solar radiation\n#Site name: Graz, Austria\n#Latitude: 47.07\n#Longitude: 15.44\n"
           "#Summarization period: 01/01/1994 - 31/12/2018\nMonth;GHI;TEMP\n";
    for (int m = 1; m <= 12; ++m) out << m << ";100;10\n";
  }
  auto dlg = MakeDialog(source);
  QString title, filter;
  dlg->ChooseTargetFile = [&](const QString& aTitle, const QString&, const QString&, const QString& aFilter) {
    title = aTitle;
    filter = aFilter;
    return QString();
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*dlg));
  const QString name = QString::fromStdString(std::string(FindMetImportSource(tSourceTypeMet::stSolarGISMonth)->Name));
  ASSERT_NO_FATAL_FAILURE(
      tarvik_testing::Choose(dlg->SourceCombo(), dlg->SourceCombo()->findText(name, Qt::MatchStartsWith)));
  ASSERT_EQ(dlg->Conf().SourceType(), tSourceTypeMet::stSolarGISMonth);
  ChooseFile(*dlg);
  ASSERT_TRUE(dlg->ChangeTargetButton()->isEnabled()) << dlg->InfoLabel()->text().toStdString();
  QTest::mouseClick(dlg->ChangeTargetButton(), Qt::LeftButton);
  EXPECT_EQ(title, UiText("Create_Indic", toCapital) + QLatin1Char(' ') + UiText("TarvikGeographicalSite") +
                       QStringLiteral(" (") + UiText("WithMeteoMonthData") + QLatin1Char(')'));
  EXPECT_TRUE(filter.endsWith(QStringLiteral("(*.SIT)"))) << filter.toStdString();
}

TEST_F(MeteoImportTest, AFileThatNamesItsCountryGivesItsRegion) {
  const std::string source = EpwYearFile(Sources);
  auto dlg = MakeDialog(source);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*dlg));
  ASSERT_NO_FATAL_FAILURE(
      tarvik_testing::Choose(dlg->SourceCombo(), dlg->SourceCombo()->findText(QStringLiteral("EPW file"), Qt::MatchStartsWith)));
  ASSERT_EQ(dlg->Conf().SourceType(), tSourceTypeMet::stEPW);
  QTest::mouseClick(dlg->ChooseButton(), Qt::LeftButton);
  EXPECT_EQ(dlg->Conf().SiteDlgConst().Region, rnEurope) << dlg->Conf().SiteDlgConst().Country;
  EXPECT_FALSE(dlg->InfoLabel()->text().contains(UiText("PleaseDefineTheRegion"))) << dlg->InfoLabel()->text().toStdString();
  EXPECT_TRUE(dlg->ImportButton()->isEnabled()) << dlg->InfoLabel()->text().toStdString();
  QTest::mouseClick(dlg->CloseButton(), Qt::LeftButton);
}

TEST_F(MeteoImportTest, ThreeYearsGiveAFilePerYearAndNoneIsReplacedUnasked) {
  const std::string source = StdYearsFile(Sources, "testville_3y.csv", 2014, 3);
  const std::vector<std::string> before = MetFiles(MeteoDir);
  {
    auto dlg = MakeDialog(source);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*dlg));
    ChooseFile(*dlg);
    ASSERT_TRUE(dlg->ImportButton()->isEnabled()) << dlg->InfoLabel()->text().toStdString();
    QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
    EXPECT_EQ(MetFiles(MeteoDir).size(), before.size() + 3) << Boxes.join('\n').toStdString();
    EXPECT_EQ(Questions, 0);
  }
  // The same import again: each year file is there already; the user keeps them all.
  std::vector<std::string> years;
  for (const std::string& f : MetFiles(MeteoDir))
    if (std::find(before.begin(), before.end(), f) == before.end()) years.push_back(f);
  ASSERT_EQ(years.size(), 3u);
  const fs::path kept = fs::path(MeteoDir) / years[1];
  { std::ofstream(kept, std::ios::app) << "kept by the user"; }
  const auto size = fs::file_size(kept);
  YesToQuestions = false;
  auto dlg = MakeDialog(source);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*dlg));
  ChooseFile(*dlg);
  QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
  EXPECT_EQ(Questions, 3);
  // Each question names its year file, without its folder.
  EXPECT_TRUE(Boxes.contains(QString::fromStdString(T("FileXXExistsOverwrite", {years[1]})))) << Boxes.join('\n').toStdString();
  EXPECT_EQ(fs::file_size(kept), size);
  EXPECT_EQ(MetFiles(MeteoDir).size(), before.size() + 3);
  // Nothing of the import is left beside the meteo files.
  for (const auto& e : fs::directory_iterator(MeteoDir)) EXPECT_FALSE(e.path().filename().string().starts_with(".import"));
}

// A single year imported again onto its file: asked once before anything is read; No keeps the file as it was.
TEST_F(MeteoImportTest, AYearImportedAgainAsksBeforeItsFileIsReplaced) {
  const std::string source = StdYearsFile(Sources, "againville_2017.csv", 2017, 1);
  const std::vector<std::string> before = MetFiles(MeteoDir);
  {
    auto dlg = MakeDialog(source);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*dlg));
    ChooseFile(*dlg);
    QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
  }
  const std::vector<std::string> after = MetFiles(MeteoDir);
  ASSERT_EQ(after.size(), before.size() + 1) << Boxes.join('\n').toStdString();
  std::string written;
  for (const std::string& f : after)
    if (std::find(before.begin(), before.end(), f) == before.end()) written = f;
  const fs::path file = fs::path(MeteoDir) / written;
  { std::ofstream(file, std::ios::app) << "kept by the user"; }
  const auto size = fs::file_size(file);
  Questions = 0;
  Boxes.clear();
  YesToQuestions = false;
  auto dlg = MakeDialog(source);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*dlg));
  ChooseFile(*dlg);
  ASSERT_EQ(dlg->Conf().TargetFileName(), written);
  const tImportState ready = dlg->Conf().ImportState();
  QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
  EXPECT_EQ(Questions, 1);
  ASSERT_FALSE(Boxes.isEmpty());
  EXPECT_EQ(Boxes.front().toStdString(), T("FileXXExistsOverwrite", {written}));
  EXPECT_EQ(fs::file_size(file), size);
  EXPECT_EQ(dlg->Conf().ImportState(), ready);  // nothing read
  EXPECT_TRUE(dlg->ImportButton()->isEnabled());
  fs::remove(file);
}

TEST_F(MeteoImportTest, AnAbortedImportWritesNothing) {
  const std::string source = StdYearsFile(Sources, "testville_abort.csv", 2015, 1);
  const std::vector<std::string> before = MetFiles(MeteoDir);
  auto dlg = MakeDialog(source);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*dlg));
  ChooseFile(*dlg);
  dlg->OnImportStart = [](TThreadProgressForm& aForm) {
    aForm.Sink().HoldReportsUntilAbort();
    aForm.ConfirmAbort = [](TThreadProgressForm&) { return true; };
  };
  dlg->OnImportProgress = [](TThreadProgressForm& aForm) {
    if (aForm.Sink().Updates() > 0 && !aForm.Sink().AbortRequested()) aForm.Abort();
  };
  QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
  EXPECT_EQ(MetFiles(MeteoDir), before);
  EXPECT_NE(dlg->Conf().ImportState(), isMeteoSaved);
  EXPECT_TRUE(dlg->ImportButton()->isEnabled());
  // The abort is said and stays said once the dialog is refreshed.
  EXPECT_EQ(dlg->InfoLabel()->text(), UiText("ImportAborted"));
}

TEST_F(MeteoImportTest, TemperaturesTypedOrPastedAndGivenBackOnCancel) {
  TGeoSite site;
  for (int m = 1; m <= 12; ++m) site.TempM[static_cast<size_t>(m)] = 10;
  site.SourceValM = "bench";
  TGeoSite atOpen;
  atOpen.CopyInst(site);
  {
    TTemperatureForm dlg(nullptr, site);
    dlg.Tell = [](const QString&) {};
    dlg.ClipboardText = [] { return QStringLiteral("1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12"); };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    // The typed values or one of the three sources, each source after its "or".
    const char* const groups[] = {"ImportGroupB", "ImportNasaGroupB", "ImportListGroupB"};
    for (int i = 1; i <= 3; ++i) {
      auto* orLabel = dlg.findChild<QLabel*>(QStringLiteral("Or%1Label").arg(i));
      auto* group = dlg.findChild<QWidget*>(QLatin1String(groups[i - 1]));
      ASSERT_TRUE(orLabel != nullptr && group != nullptr) << i;
      EXPECT_EQ(orLabel->text(), UiText("Or", toColonAfter)) << i;
      EXPECT_TRUE(orLabel->isVisible()) << i;
      EXPECT_LE(orLabel->geometry().bottom(), group->geometry().top()) << i;
    }
    tarvik_testing::RetypeEdit(dlg.MonthEdit(3), QStringLiteral("25"));
    QTest::keyClick(dlg.MonthEdit(3), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(site.TempM[3], 25);
    QTest::mouseClick(dlg.PasteButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(site.TempM[12], 12);
    EXPECT_EQ(site.SourceValM, "clipboard");
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  }
  EXPECT_EQ(site.isEqual(atOpen), 0u);
  EXPECT_EQ(site.SourceValM, "bench");
  {
    TTemperatureForm dlg(nullptr, site);
    QStringList told;
    dlg.Tell = [&told](const QString& aText) { told << aText; };
    dlg.ClipboardText = [] { return QStringLiteral("1 2 3 4 5 6 7 8 9 10 1"); };  // 23 characters
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    QTest::mouseClick(dlg.PasteButton(), Qt::LeftButton);
    EXPECT_EQ(told.size(), 1);
    EXPECT_DOUBLE_EQ(site.TempM[1], 10);
    EXPECT_EQ(dlg.YearLabel()->text(), QStringLiteral("10.0"));
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(site.SourceValM, "manually entered");
  }
}

void DownloadSite(TGeoSite& site) {
  site.SiteName = "Greensboro";
  site.Latitude = 36.1 * 0.017453292519943295;
  site.Longitude = -79.95 * 0.017453292519943295;
  site.TimeZone = -5;
}

TEST_F(MeteoImportTest, ASolarAnywhereDownloadAbortedCanBeRetriedAndCancelLeavesTheSite) {
  TLoopbackServer server;
  std::atomic<int> registrations{0};
  server.Server().Post("/api/v2/WeatherData", [&](const httplib::Request&, httplib::Response& res) {
    ++registrations;
    res.set_content(R"(<CreateWeatherDataResponse WeatherRequestId="r-1"/>)", "text/xml");
  });
  server.Server().Get("/api/v2/WeatherDataResult/r-1", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"(<GetWeatherDataResultResponse Status="Pending"/>)", "text/xml");
  });
  TImportWebSettings settings;
  settings.SolarAnywhereAddress = server.Base() + "/api/v2";
  TSettingsScope scope(settings);
  TGeoSite site;
  DownloadSite(site);
  TGeoSite atOpen;
  atOpen.CopyInst(site);
  TLoopbackClient client;
  TMeteoSolarAnywhereForm dlg(nullptr, site);
  dlg.HttpClient = &client;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_FALSE(dlg.OkButton()->isEnabled());  // no key yet
  // The provider's API support page, where a key is made, is shown and named by the key's hint.
  auto* apiPage = dlg.findChild<QLabel*>(QStringLiteral("SolarAnywhereDataLinkLabel"));
  ASSERT_NE(apiPage, nullptr);
  EXPECT_TRUE(apiPage->isVisible());
  const QString api = QString::fromStdString(settings.SolarAnywhereSiteUrl) + QStringLiteral("support/using-solaranywhere/api");
  EXPECT_NE(apiPage->text().indexOf(QLatin1Char('>') + api + QLatin1Char('<')), -1) << apiPage->text().toStdString();
  EXPECT_TRUE(dlg.KeyEdit()->toolTip().contains(api)) << dlg.KeyEdit()->toolTip().toStdString();
  QTest::keyClicks(dlg.KeyEdit(), QString(64, QLatin1Char('k')));
  EXPECT_TRUE(dlg.OkButton()->isEnabled());
  EXPECT_EQ(dlg.KeyEdit()->echoMode(), QLineEdit::Password);
  dlg.OnProgress = [](TThreadProgressForm& aForm) {
    aForm.ConfirmAbort = [](TThreadProgressForm&) { return true; };
    if (aForm.Sink().Updates() > 0 && !aForm.Sink().AbortRequested()) aForm.Abort();
  };
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(dlg.LastOutcome().Aborted);
  EXPECT_NE(dlg.WarningLabel()->text().indexOf(QStringLiteral("aborted"), 0, Qt::CaseInsensitive), -1)
      << dlg.WarningLabel()->text().toStdString();
  ASSERT_TRUE(dlg.RetryButton()->isVisible());
  // The key the service took is in the preferences, written there by the dialog.
  ASSERT_TRUE(InitVar != nullptr);
  EXPECT_EQ(InitVar->ReadString("API", "SolarAnywhereAPIKey"), std::string(64, 'k'));
  // Retry starts afresh: a new request.
  QTest::mouseClick(dlg.RetryButton(), Qt::LeftButton);
  EXPECT_EQ(registrations.load(), 2);
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), mrCancel);
  EXPECT_EQ(site.isEqual(atOpen), 0u);
}

// A year of SolarAnywhere hours as the service gives them: sunny days of 250 W/m2 from 9 to 16 h.
std::string SolarAnywhereYear() {
  std::string x = R"(<GetWeatherDataResultResponse Status="Done"><WeatherdataResults>)"
                  R"(<WeatherDataResult Status="Success"><WeatherDataPeriods>)";
  TDate d = MakeTDate(5, 1, 1, 0, 0, 0);
  for (int h = 0; h < 8760; ++h, TDateAddHours(d, 1)) {
    char buf[400];
    const bool day = d.Hour >= 9 && d.Hour <= 16;
    std::snprintf(buf, sizeof buf,
                  R"(<WeatherDataPeriod DataVersion="3.7" StartTime="2005-%02d-%02dT%02d:00:00-05:00" )"
                  R"(GlobalHorizontalIrradiance_WattsPerMeterSquared="%d" )"
                  R"(DiffuseHorizontalIrradiance_WattsPerMeterSquared="%d" AmbientTemperature_DegreesC="15" )"
                  R"(WindSpeed_MetersPerSecond="2" RelativeHumidity_Percent="50" Albedo_Unitless="0.2"/>)",
                  d.Month, d.Day, d.Hour, day ? 250 : 0, day ? 80 : 0);
    x += buf;
  }
  return x + "</WeatherDataPeriods></WeatherDataResult></WeatherdataResults></GetWeatherDataResultResponse>";
}

// The downloaded year names its source, the service, in the meteo's comment, whatever source the site had before;
// the site given back is as the data made it (their version as its source), not a modified one.
TEST_F(MeteoImportTest, ASolarAnywhereYearNamesTheServiceAsItsSource) {
  TLoopbackServer server;
  server.Server().Post("/api/v2/WeatherData", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"(<CreateWeatherDataResponse WeatherRequestId="r-2"/>)", "text/xml");
  });
  const std::string year = SolarAnywhereYear();
  server.Server().Get("/api/v2/WeatherDataResult/r-2", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(year, "text/xml");
  });
  TImportWebSettings settings;
  settings.SolarAnywhereAddress = server.Base() + "/api/v2";
  TSettingsScope scope(settings);
  TGeoSite site;
  DownloadSite(site);
  site.NomF = "Greensboro_MN83.SIT";
  site.SourceValM = "Meteonorm 8.3 (1991-2020)";
  site.SetModified(true);  // edited in the site dialog
  TLoopbackClient client;
  TMeteoSolarAnywhereForm dlg(nullptr, site);
  dlg.HttpClient = &client;
  dlg.AskLocation = [](const QString&) { return 1; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QTest::keyClicks(dlg.KeyEdit(), QString(64, QLatin1Char('k')));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  ASSERT_EQ(dlg.result(), mrOk) << dlg.WarningLabel()->text().toStdString();
  const TMeteoImport& m = dlg.Meteo();
  EXPECT_NE(m.SourceM.find("SolarAnywhere"), std::string::npos) << m.SourceM;
  EXPECT_EQ(m.Comment, m.SiteM + ";" + m.SourceM + ";TMY");
  EXPECT_EQ(dlg.GeoSite().SourceValM, "3.7");  // the data's version
  EXPECT_EQ(m.SiteMet.SourceValM, dlg.GeoSite().NomF + " -- " + dlg.GeoSite().SourceValM);
  EXPECT_EQ(dlg.GeoSite().GetModifVal() & 0xFFu, 0u);
}

TEST_F(MeteoImportTest, SolargisShowsItsRequestWhileItRunsAndOffersItsApiProducts) {
  const std::string id = "0123456789abcdef0123456789abcdef0123";
  TLoopbackServer server;
  server.Server().Post("/tmy/data-request", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"requestId":")" + id + R"("})", "application/json");
  });
  server.Server().Get("/tmy/data-request/" + id, [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"status":"processing"})", "application/json");
  });
  TImportWebSettings settings;
  settings.SolargisAddress = server.Base() + "/tmy/data-request";
  TSettingsScope scope(settings);
  TGeoSite site;
  DownloadSite(site);
  TLoopbackClient client;
  TMeteoSolargisForm dlg(nullptr, site);
  dlg.HttpClient = &client;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  // The products page named, the click telling the provider where the user comes from.
  auto* products = dlg.findChild<QLabel*>(QStringLiteral("SolargisDataLinkLabel"));
  ASSERT_NE(products, nullptr);
  EXPECT_TRUE(products->isVisible());
  EXPECT_NE(products->text().indexOf(QStringLiteral(">https://solargis.com/products/api/<")), -1)
      << products->text().toStdString();
  EXPECT_NE(products->text().indexOf(QStringLiteral(
                "products/api/from-external/?utm_source=tarvik&amp;utm_medium=integrator&amp;utm_campaign=tmy-api")),
            -1)
      << products->text().toStdString();

  QTest::keyClicks(dlg.KeyEdit(), QString(92, QLatin1Char('g')));
  QTest::mouseClick(dlg.AcknowledgementBox(), Qt::LeftButton);
  ASSERT_TRUE(dlg.OkButton()->isEnabled());
  // While the service prepares the data, the request is in its edit to be copied; then the user aborts.
  QString shownWhileRunning;
  dlg.OnProgress = [&](TThreadProgressForm& aForm) {
    aForm.ConfirmAbort = [](TThreadProgressForm&) { return true; };
    if (aForm.Sink().Updates() == 0 || aForm.Sink().AbortRequested()) return;
    if (!dlg.RequestIDEdit()->text().isEmpty()) {
      shownWhileRunning = dlg.RequestIDEdit()->text();
      aForm.Abort();
    } else if (aForm.Sink().Updates() > 40) {
      aForm.Abort();  // never shown: no waiting for the service's time-out
    }
  };
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(shownWhileRunning.toStdString(), id);
  EXPECT_TRUE(dlg.LastOutcome().Aborted);
  EXPECT_EQ(dlg.ButtonMode(), 2);
  EXPECT_EQ(dlg.RequestID(), id);  // the next start collects it without a new token
  QTest::mouseClick(dlg.CloseButton(), Qt::LeftButton);
}

TEST_F(MeteoImportTest, SolcastRegistrationStoresTheKeyGivenAndReportsAnErrorPage) {
  TLoopbackServer server;
  std::string answer = R"({"api_key":"given-key-123"})";
  int status = 200;
  server.Server().Post("/register/tarvik", [&](const httplib::Request&, httplib::Response& res) {
    res.status = status;
    res.set_content(answer, "application/json");
  });
  TImportWebSettings settings;
  settings.SolcastRegisterAddress = server.Base() + "/register";
  settings.SolcastAddress = server.Base() + "/data";  // no data there: the import fails after the registration
  TSettingsScope scope(settings);
  TGeoSite site;
  DownloadSite(site);
  TLoopbackClient client;
  {
    TMeteoSolcastForm dlg(nullptr, site);
    dlg.HttpClient = &client;
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    // What the two edits ask for is said under them too; the keyboard starts on Cancel.
    auto* emailInfo = dlg.findChild<QLabel*>(QStringLiteral("EmailInfoLabel"));
    ASSERT_NE(emailInfo, nullptr);
    EXPECT_EQ(emailInfo->text(), dlg.EmailEdit()->toolTip());
    EXPECT_FALSE(emailInfo->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dlg.CancelButton()));
    QTest::keyClicks(dlg.EmailEdit(), QStringLiteral("me@example.org"));
    // A key typed, then cleared: the registration still asks the service for one.
    QTest::keyClicks(dlg.KeyEdit(), QStringLiteral("ab"));
    QTest::keyClick(dlg.KeyEdit(), Qt::Key_Backspace);
    QTest::keyClick(dlg.KeyEdit(), Qt::Key_Backspace);
    ASSERT_TRUE(dlg.KeyEdit()->text().isEmpty());
    EXPECT_TRUE(dlg.OkButton()->isEnabled());
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());  // the data did not come
    EXPECT_FALSE(dlg.WarningLabel()->text().isEmpty());
    EXPECT_TRUE(dlg.OkButton()->isVisible());  // another try is OK again
    // The year is named after the service, not after the site's former source.
    EXPECT_EQ(dlg.Meteo().SourceM, dlg.Meteo().SiteMet.SourceValM);
    EXPECT_NE(dlg.Meteo().SourceM, site.SourceValM);
    EXPECT_FALSE(dlg.Meteo().NomFSource.empty());
    EXPECT_EQ(InitVar->ReadString("API", "SolcastAPIKey"), "given-key-123");
    EXPECT_EQ(InitVar->ReadString("API", "SolcastEmail"), "me@example.org");
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  }
  // A registration the service takes without giving a key ("NotEmpty"): the address typed is stored all the same,
  // and so is the key as the dialog holds it (empty here), in place of a former one.
  answer = R"({"response_status":{"error_code":"NotEmpty","message":"already registered"}})";
  status = 202;
  InitVar->SolcastAPIKey = "former-key";
  InitVar->Document().Set("API", "SolcastAPIKey", "former-key");
  {
    TMeteoSolcastForm dlg(nullptr, site);
    dlg.HttpClient = &client;
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    // The toolkit's page, where a registered user finds the key.
    auto* provider = dlg.findChild<QLabel*>(QStringLiteral("SolcastLinkLabel"));
    ASSERT_NE(provider, nullptr);
    EXPECT_NE(provider->text().indexOf(QStringLiteral("Learn more about Solcast")), -1) << provider->text().toStdString();
    auto* toolkit = dlg.findChild<QLabel*>(QStringLiteral("SolcastToolkitLinkLabel"));
    ASSERT_NE(toolkit, nullptr);
    EXPECT_TRUE(toolkit->isVisible());
    EXPECT_NE(toolkit->text().indexOf(QStringLiteral("/integration/tarvik")), -1) << toolkit->text().toStdString();
    EXPECT_NE(toolkit->text().indexOf(QStringLiteral("Find your API key at")), -1) << toolkit->text().toStdString();
    tarvik_testing::RetypeEdit(dlg.EmailEdit(), QStringLiteral("other@example.org"));
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(InitVar->ReadString("API", "SolcastEmail"), "other@example.org");
    EXPECT_EQ(InitVar->ReadString("API", "SolcastAPIKey"), "");
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  }
  // An error page longer than 200 characters is told whole, its end too.
  answer = "<html><body>Service down" + std::string(300, '.') + "back at noon</body></html>";
  status = 503;
  TMeteoSolcastForm dlg(nullptr, site);
  dlg.HttpClient = &client;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.LastOutcome().Status.ErrCode, efAPI_Connection_Error);
  EXPECT_NE(dlg.WarningLabel()->text().indexOf(QStringLiteral("Service down")), -1)
      << dlg.WarningLabel()->text().toStdString();
  EXPECT_NE(dlg.WarningLabel()->text().indexOf(QStringLiteral("back at noon")), -1)
      << dlg.WarningLabel()->text().toStdString();
  EXPECT_EQ(InitVar->ReadString("API", "SolcastAPIKey"), "");
  // The key is a secret: the program's log never holds it.
  std::ifstream log(GlobalLogFileName(), std::ios::binary);
  const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(logged.find("given-key-123"), std::string::npos);
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// The save dialog a new site's Save opens: the user keeps the name it offers.
void KeepTheNameOfferedForTheNewSite() {
  tarvik_testing::WhenModal<TSaveObjPVForm>([](TSaveObjPVForm& aSave) {
    tarvik_testing::Press(aSave.SaveButton()->isVisible() ? aSave.SaveButton() : aSave.SaveAsNewButton());
  });
}

// A format of the format folder: year;month;day;hour;minute;global (W/m2);temperature after one title line, the
// dates read on the lines or counted from a first record.
void WriteBenchFormat(const std::string& aName, tImportDateMode aDates = dmReadOnFile,
                      const std::function<void(TMeteoFormat&)>& aTune = {}) {
  TMeteoFormat f;
  f.Comment = "Bench logger";
  f.DatesMode = aDates;
  f.DateFmtType = dfYY_MM_DD_hh_mm;
  f.Separ = u';';
  f.MeasureStep = 60;
  f.NLigDeb = 1;
  f.TypeRE = 1;
  f.NoFieldDate.fill(0);
  for (uint8_t i = 1; i <= 5; ++i) f.NoFieldDate[i] = i;
  f.SetDateFields();
  f.AddVarAscii(viGlobHor, tUnitVarType::vtIrrad, 6, 1.0, uiW_m2);
  f.AddVarAscii(viT_Amb, tUnitVarType::vtTemper, 7, 1.0, uiDegC);
  if (aTune) {
    aTune(f);
    f.SetDateFields();
  }
  std::error_code ec;
  fs::create_directories(ObjPVTypeDir(pvMeteoFormat), ec);
  ASSERT_TRUE(f.WriteObj(aName, ObjPVTypeDir(pvMeteoFormat)).HasNoFatalError());
}

std::string BenchData(const QString& aFolder) {
  const std::string path = QDir(aFolder).filePath(QStringLiteral("bench_2015.txt")).toStdString();
  std::ofstream out(path, std::ios::binary);
  out << "year;month;day;hour;minute;GHI;T\r\n";
  TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
  for (int h = 0; h < 8760; ++h, TDateAddHours(d, 1))
    out << FullYear(d.Year) << ';' << int(d.Month) << ';' << int(d.Day) << ';' << int(d.Hour) << ";0;"
        << (d.Hour >= 6 && d.Hour <= 18 ? "100" : "0") << ";10.0\r\n";
  return path;
}

TEST_F(MeteoImportTest, SequentialDatesWaitForTheirFirstRecord) {
  UseDemoSiteList();
  ASSERT_NO_FATAL_FAILURE(WriteBenchFormat("Counted.MEF", dmSequencial));
  const std::string data = BenchData(Sources);
  TMeteoConversionForm dlg(nullptr, 1);
  dlg.ChooseSourceFile = [&data](const QString&, const QString&) { return QString::fromStdString(data); };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QTest::mouseClick(dlg.SourceButton(), Qt::LeftButton);
  dlg.SiteCombo()->setFocus();
  QTest::keyClick(dlg.SiteCombo(), Qt::Key_Down);
  const int format = dlg.FormatCombo()->findText(QStringLiteral("Counted.MEF"));
  ASSERT_GT(format, 0);
  dlg.FormatCombo()->setFocus();
  for (int i = 0; i < format; ++i) QTest::keyClick(dlg.FormatCombo(), Qt::Key_Down);
  tarvik_testing::RetypeEdit(dlg.SiteNameEdit(), QStringLiteral("Bench"));
  QTest::keyClick(dlg.SiteNameEdit(), Qt::Key_Tab);
  tarvik_testing::RetypeEdit(dlg.SourceTextEdit(), QStringLiteral("Logger"));
  QTest::keyClick(dlg.SourceTextEdit(), Qt::Key_Tab);
  auto* picker = dlg.findChild<QDateTimeEdit*>(QStringLiteral("DateDebutPicker"));
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(picker->isVisible());
  // Sequential dates: the first date's row shows whole, the reference year's row not at all.
  for (const auto& [name, shown] : {std::pair{"DateDebutPickerLabel", true}, std::pair{"AnneeDebutEdit", false},
                                    std::pair{"AnneeDebutLabel", false}}) {
    auto* w = dlg.findChild<QWidget*>(QLatin1String(name));
    ASSERT_NE(w, nullptr) << name;
    EXPECT_EQ(w->isVisible(), shown) << name;
  }
  EXPECT_FALSE(dlg.ConversionButton()->isEnabled()) << dlg.WarningLabel()->text().toStdString();
  // A later first record, stepped up in the picker and left.
  picker->setFocus();
  const QDateTime first = picker->dateTime();
  QTest::keyClick(picker, Qt::Key_Up);
  QTest::keyClick(picker, Qt::Key_Return);
  EXPECT_NE(picker->dateTime(), first);
  EXPECT_TRUE(dlg.ConversionButton()->isEnabled()) << dlg.WarningLabel()->text().toStdString()
                                                   << picker->dateTime().toString().toStdString();
}

// Dates read on the file: the first record's date shows, and its year dates the summer time of the source; a file
// whose dates have no year asks for the year it starts in (1990 until told), and that year dates the summer time.
TEST_F(MeteoImportTest, TheFirstDateReadOnTheFileDatesTheSummerTimeOrAsksForItsYear) {
  UseDemoSiteList();
  const std::string data = BenchData(Sources);
  struct TCase {
    const char* Format;
    TDateFmtType Dates;
    int Mode, Year;
    const char* Shown;
  };
  for (const TCase& c : {TCase{"Dated.MEF", dfYY_MM_DD_hh_mm, 1, 2015, "01/01/15 00:00"},
                         TCase{"Yearless.MEF", dfMM_DD_hh_mm, 3, 1990, ""}}) {
    SCOPED_TRACE(c.Format);
    ASSERT_NO_FATAL_FAILURE(WriteBenchFormat(c.Format, dmReadOnFile, [&c](TMeteoFormat& f) {
      f.DateFmtType = c.Dates;
      // Without a year the month comes first (the same columns of the file).
      if (c.Dates == dfMM_DD_hh_mm) f.NoFieldDate = {0, 2, 3, 4, 5, 0};
      f.UsesDST = true;
      f.UsesDST_Std = 1;
      f.RefTimeS = rtLegalTime;
    }));
    TMeteoConversionForm dlg(nullptr, 1);
    dlg.ChooseSourceFile = [&data](const QString&, const QString&) { return QString::fromStdString(data); };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.SiteCombo(), QStringLiteral("Greensboro (USA)")));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.FormatCombo(), QString::fromLatin1(c.Format)));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.SourceButton()));
    EXPECT_EQ(dlg.DebDateAffMode(), c.Mode);
    EXPECT_EQ(dlg.YearDeb(), c.Year);
    auto* shown = dlg.findChild<QLabel*>(QStringLiteral("DateDebutVLabel"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->isVisible(), c.Mode == 1);
    EXPECT_EQ(dlg.YearEdit()->isVisible(), c.Mode == 3);
    if (c.Mode == 1) {
      EXPECT_EQ(shown->text(), QString::fromLatin1(c.Shown));
    } else {
      EXPECT_TRUE(dlg.YearEdit()->isEnabled());
      EXPECT_EQ(dlg.YearEdit()->text(), QStringLiteral("1990"));
      // Left at 1980 the year blocks the conversion; the year given dates the file.
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg.YearEdit(), QStringLiteral("1980")));
      EXPECT_FALSE(dlg.ConversionButton()->isEnabled());
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg.YearEdit(), QStringLiteral("2015")));
      EXPECT_EQ(FullYear(dlg.DateDeb().Year), 2015);
    }
    // The European rule of 2015: the last Sundays of March and October.
    EXPECT_EQ(DateStr(dlg.DSTDates().Start, "dd/mm/yy"), "29/03/15");
    EXPECT_EQ(DateStr(dlg.DSTDates().End, "dd/mm/yy"), "25/10/15");
  }
}

// The summer-time passages of the source: the rule ticked gives them for the first record's year (the US box
// unticks the European one), a passage picked by hand clears both rules and stays as picked.
TEST_F(MeteoImportTest, TheSummerTimePassagesFollowTheRuleOrArePickedByHand) {
  UseDemoSiteList();
  const std::string data = BenchData(Sources);
  ASSERT_NO_FATAL_FAILURE(WriteBenchFormat("Summer.MEF", dmReadOnFile, [](TMeteoFormat& f) {
    f.UsesDST = true;
    f.UsesDST_Std = 1;
    f.RefTimeS = rtLegalTime;
  }));
  TMeteoConversionForm dlg(nullptr, 1);
  dlg.ChooseSourceFile = [&data](const QString&, const QString&) { return QString::fromStdString(data); };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.SiteCombo(), QStringLiteral("Greensboro (USA)")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.FormatCombo(), QStringLiteral("Summer.MEF")));
  EXPECT_FALSE(dlg.SummerPicker()->isVisible()) << "no source file yet";
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.SourceButton()));
  ASSERT_TRUE(dlg.SummerPicker()->isVisible());
  ASSERT_TRUE(dlg.SummerPicker()->isEnabled());
  EXPECT_EQ(dlg.SummerPicker()->date(), QDate(2015, 3, 29));
  EXPECT_EQ(dlg.WinterPicker()->date(), QDate(2015, 10, 25));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.USBox()));
  EXPECT_FALSE(dlg.EuropeBox()->isChecked());
  EXPECT_TRUE(dlg.USBox()->isChecked());
  EXPECT_EQ(DateStr(dlg.DSTDates().Start, "dd/mm/yy hh:nn"), "08/03/15 02:00");
  EXPECT_EQ(DateStr(dlg.DSTDates().End, "dd/mm/yy hh:nn"), "01/11/15 02:00");
  EXPECT_EQ(dlg.WinterPicker()->date(), QDate(2015, 11, 1));
  // A day later by hand: no rule any more, and the date picked outlives the next refreshes.
  dlg.SummerPicker()->setFocus();
  dlg.SummerPicker()->setCurrentSection(QDateTimeEdit::DaySection);
  QTest::keyClick(dlg.SummerPicker(), Qt::Key_Up);
  QTest::keyClick(dlg.SummerPicker(), Qt::Key_Tab);
  EXPECT_FALSE(dlg.EuropeBox()->isChecked());
  EXPECT_FALSE(dlg.USBox()->isChecked());
  EXPECT_EQ(DateStr(dlg.DSTDates().Start, "dd/mm/yy"), "09/03/15");
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg.SiteNameEdit(), QStringLiteral("Bench")));
  EXPECT_EQ(DateStr(dlg.DSTDates().Start, "dd/mm/yy"), "09/03/15");
  EXPECT_EQ(DateStr(dlg.DSTDates().End, "dd/mm/yy"), "01/11/15");
  // Ticking a rule again gives its dates back.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.EuropeBox()));
  EXPECT_EQ(DateStr(dlg.DSTDates().Start, "dd/mm/yy"), "29/03/15");
}

// Another country takes the site its list then shows, as the site list itself would.
TEST_F(MeteoImportTest, TheConversionsCountryChoiceTakesItsSite) {
  UseDemoSiteList();
  TMeteoConversionForm dlg(nullptr, 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.SiteCombo(), QStringLiteral("Greensboro (USA)")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.CountryCombo(), QStringLiteral("Switzerland")));
  ASSERT_GE(dlg.SiteCombo()->currentIndex(), 0);
  EXPECT_TRUE(dlg.SiteCombo()->currentText().startsWith(QString::fromStdString(dlg.MeteoDlg().SiteMet.SiteName)))
      << dlg.SiteCombo()->currentText().toStdString() << " / " << dlg.MeteoDlg().SiteMet.SiteName;
  EXPECT_EQ(dlg.MeteoDlg().SiteMet.Country, "Switzerland");
}

// A click on the source path turns a long one from its start to its end and back; a short one stays at the left.
TEST(ConversionSourcePath, AClickTurnsALongPathEndForEnd) {
  const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
  struct TCase {
    Qt::Alignment Now;
    int Length;
    Qt::Alignment After;
  };
  for (const TCase& c : {TCase{left, 70, right}, TCase{right, 70, left}, TCase{left, 69, left}, TCase{right, 20, left}})
    EXPECT_EQ(SourceAlignmentAfterClick(c.Now, c.Length), c.After) << c.Length;
  tarvik_testing::EnsureUiApp();
  TMeteoConversionForm dlg(nullptr, 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.SourceEdit()->setText(QString(80, QLatin1Char('a')));
  QTest::mouseClick(dlg.SourceEdit(), Qt::LeftButton);
  EXPECT_TRUE((dlg.SourceEdit()->alignment() & Qt::AlignRight) != 0);
  dlg.reject();
}

// The file to be created is named in the object save dialog, which writes nothing; Cancel keeps the name. A fault
// of the inputs takes the keyboard to the control that mends it, once.
TEST_F(MeteoImportTest, TheTargetFileIsNamedInTheSaveDialogAndTheFaultyControlIsFocused) {
  UseDemoSiteList();
  ASSERT_NO_FATAL_FAILURE(WriteBenchFormat("Bench.MEF"));
  const std::string data = BenchData(Sources);
  const std::vector<std::string> before = MetFiles(MeteoDir);
  TMeteoConversionForm dlg(nullptr, 1);
  dlg.ChooseSourceFile = [&data](const QString&, const QString&) { return QString::fromStdString(data); };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  // Each step leaves the keyboard on what is still missing: the site, the source's name, the format.
  const auto focused = [] {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string();
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.SourceButton()));
  EXPECT_EQ(focused(), "SiteCBox") << dlg.WarningLabel()->text().toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.SiteCombo(), QStringLiteral("Greensboro (USA)")));
  EXPECT_EQ(focused(), "SourceEdit") << dlg.WarningLabel()->text().toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg.SourceTextEdit(), QStringLiteral("Logger")));
  EXPECT_EQ(focused(), "FormatCBox") << dlg.WarningLabel()->text().toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.FormatCombo(), QStringLiteral("Bench.MEF")));
  ASSERT_TRUE(dlg.ConversionButton()->isEnabled()) << dlg.WarningLabel()->text().toStdString();
  const QString proposed = dlg.TargetEdit()->text();
  for (const bool save : {false, true}) {
    QString title;
    tarvik_testing::WhenModal<TSaveObjPVForm>([&](TSaveObjPVForm& aSave) {
      title = aSave.windowTitle();
      tarvik_testing::RetypeEdit(aSave.NameEdit(), QStringLiteral("Roof 2015"));
      tarvik_testing::Press(save ? aSave.SaveAsNewButton() : aSave.CancelButton());
    });
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.TargetButton()));
    EXPECT_EQ(title.toStdString(), T("xxxFileNameToBeCreated", {T("Meteo")}));
    EXPECT_EQ(dlg.TargetEdit()->text(), save ? QStringLiteral("Roof 2015.MET") : proposed);
  }
  EXPECT_EQ(MetFiles(MeteoDir), before);
  // The name typed as a site name (read back as the save dialog is asked for again, then cancelled) does not
  // rename the file chosen, nor the site its data are written with.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg.SiteNameEdit(), QStringLiteral("Bench")));
  tarvik_testing::WhenModal<TSaveObjPVForm>([](TSaveObjPVForm& aSave) { tarvik_testing::Press(aSave.CancelButton()); });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.TargetButton()));
  ASSERT_EQ(dlg.MeteoDlg().SiteM, "Bench");
  EXPECT_EQ(dlg.TargetEdit()->text(), QStringLiteral("Roof 2015.MET"));
  EXPECT_EQ(dlg.MeteoDlg().SiteMet.SiteName, "Greensboro");
}

// The conversion's site buttons: Open shows the chosen site in the site dialog, to be looked at only; New makes a
// site in the site list, which then is the site of the data.
TEST_F(MeteoImportTest, TheConversionsSiteButtonsShowTheChosenSiteAndMakeANewOne) {
  UseDemoSiteList();
  TMeteoConversionForm dlg(nullptr, 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.SiteCombo(), QStringLiteral("Greensboro (USA)")));
  bool looked = false;
  tarvik_testing::WhenModal<TGeoSiteForm>([&](TGeoSiteForm& aSite) {
    looked = true;
    EXPECT_EQ(aSite.Site().SiteName, "Greensboro");
    EXPECT_TRUE(HasSiteFormOption(aSite.Options(), sfoReadOnly));
    tarvik_testing::Press(aSite.CloseButton());
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.OpenSiteButton()));
  EXPECT_TRUE(looked);
  EXPECT_EQ(dlg.SiteNameEdit()->text(), QStringLiteral("Greensboro"));

  bool made = false;
  tarvik_testing::WhenModal<TGeoSiteForm>([&](TGeoSiteForm& aSite) {
    made = true;
    EXPECT_TRUE(HasSiteFormOption(aSite.Options(), sfoNewSite));
    aSite.Tabs()->setCurrentWidget(aSite.GeoTab());
    for (const auto& [name, text] : {std::pair{"SiteEdit", "Bench hill"}, std::pair{"LatitEdit", "45.5"},
                                     std::pair{"LongEdit", "6.2"}, std::pair{"AltEdit", "800"},
                                     std::pair{"TZoneEdit", "1"}})
      tarvik_testing::Type(tarvik_testing::Child<QLineEdit>(aSite, name), QString::fromLatin1(text));
    QComboBox* country = tarvik_testing::Child<QComboBox>(aSite, "CountryCBox");
    tarvik_testing::Type(country->lineEdit(), QStringLiteral("France"));
    // The monthly values pasted from a list, and their source said.
    aSite.Tabs()->setCurrentWidget(aSite.MeteoTab());
    QClipboard* clip = QGuiApplication::clipboard();
    clip->setText(QStringLiteral("40 60 100 130 160 180 190 170 120 80 50 35"));
    QTRY_VERIFY(aSite.PasteButton(smrGlobal)->isEnabled());
    tarvik_testing::Press(aSite.PasteButton(smrGlobal));
    clip->setText(QStringLiteral("1 2 6 9 13 17 19 19 15 11 5 2"));
    tarvik_testing::Press(aSite.PasteButton(smrTemp));
    tarvik_testing::Type(tarvik_testing::Child<QLineEdit>(aSite, "SourceValEdit"), QStringLiteral("Logger notes"));
    KeepTheNameOfferedForTheNewSite();
    tarvik_testing::Press(aSite.SaveButton());
    if (aSite.isVisible()) {
      ADD_FAILURE() << "the new site was not saved: " << aSite.WarningLabel()->text().toStdString();
      aSite.reject();
    }
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.NewSiteButton()));
  ASSERT_TRUE(made);
  EXPECT_TRUE(dlg.SiteCombo()->currentText().startsWith(QStringLiteral("Bench"))) << dlg.SiteCombo()->currentText().toStdString();
  EXPECT_EQ(dlg.SiteNameEdit()->text(), QStringLiteral("Bench hill"));
  EXPECT_NEAR(dlg.MeteoDlg().SiteMet.Latitude / 0.017453292519943295, 45.5, 1e-4);
}

// The conversion's sites are the program's site list, its database towns among them, whatever the workspace's site
// folder holds: a town is chosen under its country and looked at with Open; New asks a site's geography only (the
// hourly data converted give its monthly values). The source file is first looked for in the data folder.
TEST_F(MeteoImportTest, TheConversionsSitesAreTheSiteListsAndANewOneAsksItsGeographyOnly) {
  UseDemoSiteList();
  if (InitVar) InitVar->AsciiMetPath.clear();
  TMeteoConversionForm dlg(nullptr, 2);
  QString folder;
  dlg.ChooseSourceFile = [&folder](const QString&, const QString& aFolder) {
    folder = aFolder;
    return QString();
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.SourceButton()));
  EXPECT_EQ(QDir(folder).absolutePath(), QDir(QString::fromStdString(ObjPVTypeDir(pvDataMeas))).absolutePath());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.CountryCombo(), QStringLiteral("Switzerland")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.SiteCombo(), QStringLiteral("Geneva (Switzerland)")));
  EXPECT_EQ(dlg.SiteNameEdit()->text(), QStringLiteral("Geneva"));
  EXPECT_NEAR(dlg.MeteoDlg().SiteMet.Latitude / 0.017453292519943295, 46.2, 1e-4);
  EXPECT_EQ(dlg.MeteoDlg().SiteMet.Region, rnEurope);
  bool looked = false;
  tarvik_testing::WhenModal<TGeoSiteForm>([&](TGeoSiteForm& aSite) {
    looked = true;
    EXPECT_EQ(aSite.Site().SiteName, "Geneva");
    EXPECT_TRUE(HasSiteFormOption(aSite.Options(), sfoReadOnly));
    tarvik_testing::Press(aSite.CloseButton());
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.OpenSiteButton()));
  EXPECT_TRUE(looked);
  bool saveOffered = false;
  tarvik_testing::WhenModal<TGeoSiteForm>([&](TGeoSiteForm& aSite) {
    aSite.Tabs()->setCurrentWidget(aSite.GeoTab());
    for (const auto& [name, text] : {std::pair{"SiteEdit", "Roof logger site"}, std::pair{"LatitEdit", "47.1"},
                                     std::pair{"LongEdit", "7.3"}, std::pair{"AltEdit", "450"},
                                     std::pair{"TZoneEdit", "1"}})
      tarvik_testing::Type(tarvik_testing::Child<QLineEdit>(aSite, name), QString::fromLatin1(text));
    tarvik_testing::Type(tarvik_testing::Child<QComboBox>(aSite, "CountryCBox")->lineEdit(), QStringLiteral("Switzerland"));
    // No monthly value given: the site may be saved all the same.
    saveOffered = aSite.SaveButton()->isVisible() && aSite.SaveButton()->isEnabled();
    EXPECT_TRUE(saveOffered) << aSite.Site().VerifSite(0xFF).EMessage;
    KeepTheNameOfferedForTheNewSite();
    tarvik_testing::Press(aSite.SaveButton());
    if (aSite.isVisible()) {
      ADD_FAILURE() << "the new site was not saved: " << aSite.WarningLabel()->text().toStdString();
      aSite.reject();
    }
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.NewSiteButton()));
  EXPECT_TRUE(saveOffered);
  EXPECT_TRUE(dlg.SiteCombo()->currentText().startsWith(QStringLiteral("Roof logger site")))
      << dlg.SiteCombo()->currentText().toStdString();
  EXPECT_EQ(dlg.SiteNameEdit()->text(), QStringLiteral("Roof logger site"));
  EXPECT_NEAR(dlg.MeteoDlg().SiteMet.Latitude / 0.017453292519943295, 47.1, 1e-4);
}

TEST_F(MeteoImportTest, AConversionAbortedWritesNothingAndTheNextOneIsListed) {
  UseDemoSiteList();
  ASSERT_NO_FATAL_FAILURE(WriteBenchFormat("Bench.MEF"));
  const std::string data = BenchData(Sources);
  const std::vector<std::string> before = MetFiles(MeteoDir);
  TMeteoConversionForm dlg(nullptr, 1);
  dlg.ChooseSourceFile = [&data](const QString&, const QString&) { return QString::fromStdString(data); };
  dlg.Box = [this](const QString& aText, const QString&, int) {
    Boxes << aText;
    return 6;
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_FALSE(dlg.ConversionButton()->isEnabled());
  EXPECT_FALSE(dlg.WarningLabel()->text().isEmpty());
  QTest::mouseClick(dlg.SourceButton(), Qt::LeftButton);
  ASSERT_GT(dlg.SiteCombo()->count(), 0);
  dlg.SiteCombo()->setFocus();
  QTest::keyClick(dlg.SiteCombo(), Qt::Key_Down);
  const int format = dlg.FormatCombo()->findText(QStringLiteral("Bench.MEF"));
  ASSERT_GT(format, 0);
  dlg.FormatCombo()->setFocus();
  for (int i = 0; i < format; ++i) QTest::keyClick(dlg.FormatCombo(), Qt::Key_Down);
  // The names the new file carries, as the user types them.
  tarvik_testing::RetypeEdit(dlg.SiteNameEdit(), QStringLiteral("Bench"));
  QTest::keyClick(dlg.SiteNameEdit(), Qt::Key_Tab);
  tarvik_testing::RetypeEdit(dlg.SourceTextEdit(), QStringLiteral("Logger"));
  QTest::keyClick(dlg.SourceTextEdit(), Qt::Key_Tab);
  ASSERT_TRUE(dlg.ConversionButton()->isEnabled()) << dlg.WarningLabel()->text().toStdString();
  dlg.OnConversionStart = [](TThreadProgressForm& aForm) {
    aForm.Sink().HoldReportsUntilAbort();
    aForm.ConfirmAbort = [](TThreadProgressForm&) { return true; };
  };
  std::string live;
  dlg.OnConversionProgress = [&live](TThreadProgressForm& aForm) {
    if (aForm.Sink().Updates() > 0 && !aForm.Sink().AbortRequested()) {
      live = aForm.Sink().Text();
      aForm.Abort();
    }
  };
  QTest::mouseClick(dlg.ConversionButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.LastResult().ErrCode, efIMP_ImportAborted);
  // What the window says while it converts: the panel's caption, the line, then the values under their caption.
  EXPECT_EQ(live.rfind(T("ConversionInfo") + "\n" + T("LineNumber") + ": ", 0), 0u) << live;
  EXPECT_NE(live.find("\n" + T("ConvertedValues") + "\n" + T("IntervalBeginning") + ": "), std::string::npos) << live;
  // The dialog closes with the result of Abort once the conversion has returned.
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), 2);
  EXPECT_EQ(MetFiles(MeteoDir), before);
  for (const auto& e : fs::directory_iterator(MeteoDir))
    EXPECT_FALSE(e.path().filename().string().starts_with(".conversion"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_TRUE(dlg.ConversionButton()->isEnabled()) << dlg.WarningLabel()->text().toStdString();
  // Again, to its end: the file is written and read back with the year's global of the source; the question that
  // follows opens the tables and graphs on the new file.
  dlg.OnConversionStart = nullptr;
  dlg.OnConversionProgress = nullptr;
  Boxes.clear();
  std::string shown;
  tarvik_testing::WhenModal<TMeteoTablesGraphsForm>([&shown](TMeteoTablesGraphsForm& aTables) {
    if (aTables.CurrentNo() > 0) shown = aTables.Files()[static_cast<size_t>(aTables.CurrentNo() - 1)];
    aTables.reject();
  });
  QTest::mouseClick(dlg.ConversionButton(), Qt::LeftButton);
  ASSERT_FALSE(dlg.LastWritten().empty()) << dlg.LastResult().EMessage << Boxes.join('\n').toStdString();
  EXPECT_EQ(MetFiles(MeteoDir).size(), before.size() + 1);
  ASSERT_FALSE(Boxes.isEmpty());
  EXPECT_TRUE(Boxes.last().endsWith(QString::fromStdString(T("CheckDataQuality")))) << Boxes.last().toStdString();
  EXPECT_EQ(fs::path(shown).filename(), fs::path(dlg.LastWritten()).filename());
  TMeteo meteo;
  ASSERT_EQ(meteo.ReadObjet(dlg.LastWritten()), 0);
  // 365 days x 13 hours x 100 W/m2 = 474.5 kWh/m2.
  EXPECT_NEAR(meteo.SiteMet.GlobalM[13] / 3.6, 474.5, 0.1);
  // Done: the keyboard is left on Close.
  EXPECT_EQ(dlg.focusWidget(), dlg.CloseButton());
  // Once more onto the file now there: the question names it without its folder, and No leaves it as it is.
  const auto stamp = fs::last_write_time(dlg.LastWritten());
  Questions = 0;
  Boxes.clear();
  YesToQuestions = false;
  QTest::mouseClick(dlg.ConversionButton(), Qt::LeftButton);
  EXPECT_EQ(Questions, 1);
  ASSERT_FALSE(Boxes.isEmpty());
  EXPECT_EQ(Boxes.front().toStdString(), T("FileXXExistsOverwrite", {fs::path(dlg.LastWritten()).filename().string()}));
  EXPECT_EQ(fs::last_write_time(dlg.LastWritten()), stamp);
}

// The conversion opens on the last site chosen, which names the file at once; the formats are listed with their
// comment in a column of their own, and only a saved one can be opened.
TEST_F(MeteoImportTest, TheConversionOpensOnTheLastSiteAndListsTheFormatsComments) {
  UseDemoSiteList();
  ASSERT_NO_FATAL_FAILURE(WriteBenchFormat("Bench.MEF"));
  int greensboro = 0;
  {
    TMeteoConversionForm first(nullptr, 1);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(first));
    EXPECT_EQ(first.SiteCombo()->currentIndex(), -1);
    const int at = first.SiteCombo()->findText(QStringLiteral("Greensboro (USA)"));
    ASSERT_GE(at, 0);
    greensboro = first.SiteCombo()->itemData(at).toInt();
    first.reject();
  }
  ASSERT_NE(InitVar, nullptr);
  InitVar->LastSite = greensboro;
  InitVar->LastRegion = rnCountries;
  TMeteoConversionForm dlg(nullptr, 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_EQ(dlg.SiteCombo()->currentText(), QStringLiteral("Greensboro (USA)"));
  EXPECT_EQ(dlg.SiteNameEdit()->text(), QStringLiteral("Greensboro"));
  EXPECT_EQ(dlg.TargetEdit()->text(), QStringLiteral("Greensboro_Imported.MET"));
  EXPECT_EQ(InitVar->LastRegion, rnCountries) << "a site proposed is not a site chosen";

  auto* open = dlg.findChild<QPushButton*>(QStringLiteral("OpenFormatButton"));
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(dlg.FormatCombo()->currentIndex(), 0);
  EXPECT_FALSE(open->isEnabled()) << "nothing saved to open";
  const int bench = dlg.FormatCombo()->findText(QStringLiteral("Bench.MEF"));
  ASSERT_GT(bench, 0);
  EXPECT_EQ(dlg.FormatCombo()->itemData(bench, Qt::UserRole + 1).toString(), QStringLiteral("Bench logger"));
  const auto* columns = dynamic_cast<const TColumnItemDelegate*>(dlg.FormatCombo()->itemDelegate());
  ASSERT_NE(columns, nullptr);
  const std::vector<QRect> rects = columns->ColumnRects(QRect(0, 0, 400, 18));
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[1].left(), 221);
  EXPECT_EQ(rects[2].left(), 232);
  EXPECT_EQ(rects[2].right(), 399);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.FormatCombo(), bench));
  EXPECT_TRUE(open->isEnabled());

  // A site chosen by the user is remembered.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.CountryCombo(), QStringLiteral("Switzerland")));
  EXPECT_NE(InitVar->LastSite, greensboro);
  EXPECT_EQ(InitVar->LastSite, dlg.SiteCombo()->currentData().toInt());
}

// The conversion as a user fills it: a format made with New and saved is the one chosen; the source file typed
// is taken as if chosen; choosing it keeps the names typed; the default file name follows the site and the source
// as they are given, with the extension of the file the kind creates.
TEST_F(MeteoImportTest, TheConversionKeepsWhatTheUserGaveAndNamesTheFileAfterIt) {
  UseDemoSiteList();
  auto& editor = TMeteoConversionForm::FormatEditor();
  const auto keep = editor;
  struct TRestore {
    std::function<std::string(QWidget&, TMeteoFormat*, int, const std::string&)>& Editor;
    std::function<std::string(QWidget&, TMeteoFormat*, int, const std::string&)> Kept;
    ~TRestore() { Editor = Kept; }
  } restore{editor, keep};
  bool asked = false;
  editor = [&asked](QWidget&, TMeteoFormat* aFormat, int, const std::string&) {
    asked = aFormat == nullptr;
    WriteBenchFormat("Made here.MEF");
    return std::string("Made here.MEF");
  };
  const std::string data = BenchData(Sources);
  TMeteoConversionForm dlg(nullptr, 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.findChild<QPushButton*>(QStringLiteral("NewFmtBitBtn"))));
  EXPECT_TRUE(asked);
  EXPECT_EQ(dlg.FormatCombo()->currentText(), QStringLiteral("Made here.MEF"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.SiteCombo(), QStringLiteral("Greensboro (USA)")));
  auto* target = dlg.findChild<QLineEdit*>(QStringLiteral("TargetFileEdit"));
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->text(), QStringLiteral("Greensboro_Imported.MET"));
  EXPECT_TRUE(target->isReadOnly());  // named through its button
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg.SourceTextEdit(), QStringLiteral("Roof logger")));
  EXPECT_EQ(target->text(), QStringLiteral("Greensboro_Roof_logger_Imported.MET"));
  // The site's name typed, then the source file chosen: the name stays.
  tarvik_testing::RetypeEdit(dlg.SiteNameEdit(), QStringLiteral("Bench"));
  dlg.ChooseSourceFile = [&data](const QString&, const QString&) { return QString::fromStdString(data); };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.SourceButton()));
  ASSERT_EQ(dlg.SourceFile(), data);
  EXPECT_EQ(dlg.SiteNameEdit()->text(), QStringLiteral("Bench"));
  EXPECT_EQ(dlg.SiteCombo()->currentText(), QStringLiteral("Greensboro (USA)"));
  // Another source file typed in its edit is the one converted.
  const std::string other = (fs::path(data).parent_path() / "bench_copy.txt").string();
  fs::copy_file(data, other, fs::copy_options::overwrite_existing);
  const std::string data2 = other;
  auto* source = dlg.findChild<QLineEdit*>(QStringLiteral("SourceFileEdit"));
  ASSERT_NE(source, nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(source, QString::fromStdString(data2)));
  EXPECT_EQ(dlg.SourceFile(), data2);
  EXPECT_EQ(dlg.SiteNameEdit()->text(), QStringLiteral("Bench"));
  EXPECT_EQ(dlg.SiteCombo()->currentText(), QStringLiteral("Greensboro (USA)"));
  EXPECT_EQ(target->text(), QStringLiteral("Bench_Roof_logger_Imported.MET"));
  EXPECT_TRUE(dlg.ConversionButton()->isEnabled()) << dlg.WarningLabel()->text().toStdString();
}

TEST_F(MeteoImportTest, TheMeasuredDataConversionProposesAMeasuredDataFileName) {
  UseDemoSiteList();
  if (InitVar) InitVar->AsciiMetPath.clear();
  TMeteoConversionForm dlg(nullptr, 2);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  // No source yet: the edit shows the folder searched, with a wild card.
  EXPECT_EQ(QDir(QFileInfo(dlg.SourceEdit()->text()).path()).absolutePath(),
            QDir(QString::fromStdString(ObjPVTypeDir(pvDataMeas))).absolutePath());
  EXPECT_EQ(QFileInfo(dlg.SourceEdit()->text()).fileName(), QStringLiteral("*.*"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.SiteCombo(), QStringLiteral("Greensboro (USA)")));
  auto* target = dlg.findChild<QLineEdit*>(QStringLiteral("TargetFileEdit"));
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->text().endsWith(QStringLiteral(".DAM"))) << target->text().toStdString();
  EXPECT_FALSE(dlg.WarningLabel()->text().contains(QStringLiteral(".DAM"))) << dlg.WarningLabel()->text().toStdString();
  // The save dialog names the kind of object as for a meteo file; its title says measured data.
  QStringList labels;
  QString title;
  tarvik_testing::WhenModal<TSaveObjPVForm>([&](TSaveObjPVForm& aSave) {
    title = aSave.windowTitle();
    for (const QLabel* l : aSave.findChildren<QLabel*>()) labels << l->text();
    tarvik_testing::Press(aSave.CancelButton());
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.TargetButton()));
  EXPECT_EQ(title.toStdString(), T("xxxFileNameToBeCreated", {T("TvMeasuredData")}));
  EXPECT_TRUE(labels.contains(QString::fromStdString(ObjPVTypeName(pvMeteo))))
      << labels.join(QLatin1Char('|')).toStdString();
}

// An import run from the home window's Tools menu while a project is open: the dashboard offers the year and the
// site it wrote as soon as the import window closes.
TEST_F(MeteoImportTest, TheDashboardOffersWhatTheToolsMenusImportWroteAtOnce) {
  const std::string source = StdYearsFile(Sources, "dashville_2016.csv", 2016, 1);
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("meteo_import_admin")));
  ASSERT_TRUE(window.OpenProject(QString::fromStdString((fs::path(Root) / "Projects" / "Greensboro_Demo.PRJ").string())));
  QAction* import = nullptr;
  for (QAction* menu : window.menuBar()->actions())
    if (menu->menu() != nullptr)
      for (QAction* a : menu->menu()->actions())
        if (a->text() == UiText("UiMeteoImport")) import = a;
  ASSERT_NE(import, nullptr);
  const std::vector<std::string> metBefore = MetFiles(MeteoDir);
  bool done = false;
  std::function<void(int)> look = [&](int aTries) {
    QTimer::singleShot(aTries == 200 ? 0 : 10, [&, aTries] {
      auto* dlg = dynamic_cast<TMeteoImportForm*>(QApplication::activeModalWidget());
      if (dlg == nullptr || !dlg->FormReady()) {
        if (aTries > 0) look(aTries - 1);
        return;
      }
      dlg->Box = [this](const QString& aText, const QString&, int aFlags) {
        Boxes << aText;
        return aFlags == 36 ? 6 : 1;
      };
      dlg->ChooseSourceFile = [source](const TSourceFileDialog&, const QString&, const QString&) {
        return QString::fromStdString(source);
      };
      ChooseFile(*dlg);
      if (dlg->ImportButton()->isEnabled()) QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
      dlg->WhileSiteSaveOpen = [](TSaveObjPVForm& aSave) {
        QTest::mouseClick(aSave.SaveButton()->isVisible() ? aSave.SaveButton() : aSave.SaveAsNewButton(),
                          Qt::LeftButton);
      };
      if (dlg->SaveSiteButton()->isEnabled()) QTest::mouseClick(dlg->SaveSiteButton(), Qt::LeftButton);
      done = dlg->Conf().ImportState() == isSiteSaved;
      QTest::mouseClick(dlg->CloseButton(), Qt::LeftButton);
    });
  };
  look(200);
  import->trigger();
  ASSERT_TRUE(done) << Boxes.join('\n').toStdString();
  std::string written;
  for (const std::string& f : MetFiles(MeteoDir))
    if (std::find(metBefore.begin(), metBefore.end(), f) == metBefore.end()) written = f;
  ASSERT_FALSE(written.empty());
  EXPECT_GE(window.ProjectForm()->MeteoCombo()->findText(QString::fromStdString(written)), 0) << written;
  bool siteOffered = false;
  for (int i = 0; i < window.ProjectForm()->SiteCombo()->count(); ++i)
    siteOffered |= window.ProjectForm()->SiteCombo()->itemText(i).startsWith(QStringLiteral("Testville"));
  EXPECT_TRUE(siteOffered);
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// The gathering type of a format variable: a Boolean shown as "Sum" (true) or "Average" (false).
// The program installs what the import opens: the site once imported and saved is shown (Show site), the meteo
// file written is offered, the synthetic generation and the map are there.
TEST_F(MeteoImportTest, TheProgramsOpenersLetTheSiteBeShownOnceItIsSaved) {
  MeteoImportOpeners() = Openers;
  ASSERT_TRUE(static_cast<bool>(MeteoImportOpeners().ViewSite));
  ASSERT_TRUE(static_cast<bool>(MeteoImportOpeners().MeteoFile));
  ASSERT_TRUE(static_cast<bool>(MeteoImportOpeners().SyntheticGeneration));
  ASSERT_TRUE(static_cast<bool>(MeteoImportOpeners().Map));
  // The meteo file offered is shown among the list's files, so that the others can be looked at beside it.
  const std::vector<std::string> mets = MetFiles(MeteoDir);
  ASSERT_FALSE(mets.empty());
  const std::string offered = (fs::path(MeteoDir) / mets.back()).string();
  std::string shownFile;
  size_t listed = 0;
  bool others = false;
  tarvik_testing::WhenModal<TMeteoTablesGraphsForm>([&](TMeteoTablesGraphsForm& aTables) {
    listed = aTables.Files().size();
    others = aTables.MeteoFileCBox->isEnabled();
    if (aTables.CurrentNo() > 0) shownFile = aTables.Files()[static_cast<size_t>(aTables.CurrentNo() - 1)];
    aTables.reject();
  });
  {
    QWidget owner;
    MeteoImportOpeners().MeteoFile(owner, offered);
  }
  EXPECT_EQ(listed, mets.size());
  EXPECT_TRUE(others);
  EXPECT_EQ(fs::path(shownFile).filename(), fs::path(offered).filename());
  int viewed = 0;
  MeteoImportOpeners().ViewSite = [&viewed](QWidget&, TGeoSite&) { ++viewed; };
  MeteoImportOpeners().MeteoFile = [](QWidget&, const std::string&) {};
  const std::string source = EpwYearFile(Sources);
  auto dlg = MakeDialog(source);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*dlg));
  QComboBox* list = dlg->SourceCombo();
  const int epw = list->findText(QStringLiteral("EPW file"), Qt::MatchStartsWith);
  ASSERT_GE(epw, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(list, epw));
  ChooseFile(*dlg);
  ASSERT_TRUE(dlg->ImportButton()->isEnabled()) << dlg->InfoLabel()->text().toStdString();
  QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
  ASSERT_GE(dlg->Conf().ImportState(), isSiteSaved) << ImportStateName(dlg->Conf().ImportState());
  auto* show = dlg->findChild<QPushButton*>(QStringLiteral("ShowSiteBtn"));
  ASSERT_NE(show, nullptr);
  ASSERT_TRUE(show->isVisible());
  ASSERT_TRUE(show->isEnabled());
  tarvik_testing::Press(show);
  EXPECT_EQ(viewed, 1);
  dlg->reject();
}

TEST(GatheringCombo, TheBooleanAdaptorMapsBothChoicesAndRenumbersAfterARemoval) {
  tarvik_testing::EnsureUiApp();
  QComboBox combo;
  TTransferController tc;
  bool gatherSum = true;
  TComboBoxAdaptor<bool>* adaptor = tc.AddRecAdaptor<bool>(998, gatherSum, &combo);
  adaptor->AddEntry(QStringLiteral("Sum"), true);
  adaptor->AddEntry(QStringLiteral("Average"), false);
  tc.StoreVariables();
  EXPECT_EQ(combo.currentIndex(), 0);
  combo.setCurrentIndex(1);
  tc.RestoreVariables();
  EXPECT_FALSE(gatherSum);
  // Removing "Sum" brings "Average" to the first place, where it still stands for false.
  adaptor->RemoveEntry(true);
  ASSERT_EQ(combo.count(), 1);
  gatherSum = true;
  tc.StoreVariables();
  EXPECT_EQ(combo.currentIndex(), -1);  // true has no item any more
  combo.setCurrentIndex(0);
  tc.RestoreVariables();
  EXPECT_FALSE(gatherSum);
  // With tcoNoNilObject the false entry is a caption only: choosing it stands for the next real choice.
  QComboBox second;
  TTransferController tc2;
  bool value = false;
  TComboBoxAdaptor<bool>* a2 = tc2.AddRecAdaptor<bool>(997, value, &second, tcoNoNilObject);
  a2->AddEntry(QStringLiteral("(none)"), false);
  a2->AddEntry(QStringLiteral("Sum"), true);
  second.setCurrentIndex(0);
  tc2.RestoreVariables();
  EXPECT_TRUE(value);
  EXPECT_EQ(second.currentIndex(), 1);
}

}  // namespace
}  // namespace tarvik::ui
