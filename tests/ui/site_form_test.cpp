// The site dialog driven as a user drives it (offscreen): the new site, the two notations of the coordinates, the
// monthly cells in their units, the clipboard, Save into the site list, Cancel and the close box, the map page (a
// stub page standing for the web one), and the PVGIS typical year from a loopback server with its errors, its
// time-out and an abort.
#include "base/environment/params.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/help_window.h"
#include "ui/site/site_form.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_pv.h"
#include "base/objects/obj_pv_types.h"
#include "common/loopback_http.h"
#include "meteo/import/web_settings.h"
#include "meteo/meteo.h"
#include "meteo/outside_generator.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "util/core/global_vars.h"
#include "util/text/dates.h"
#include "meteo/meteo_sources.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/help_window.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_text.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "ui/site/map_picker_form.h"
#include "ui/site/site_map.h"
#include "report/document/print.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::RetypeEdit;
using tarvik_testing::ShowFilledAndActive;
constexpr double kSiteTestDeg = 0.01745329;  // the program's degree

// The page's inputs as the page would report them; the dialog's writes are kept.
class TStubMapPage : public TMapPage {
 public:
  explicit TStubMapPage(QWidget* aParent) : fView(new QWidget(aParent)) {}
  QWidget* View() override { return fView; }
  void Load(double aLat, double aLng) override {
    ++Loads;
    LoadedAt = {aLat, aLng};
  }
  tMapState State() const override { return msReady; }
  void SetValue(const QString& aId, const QString& aValue) override { fValues[aId] = aValue; }
  // The user picked or searched in the page.
  void Report(std::map<QString, QString> aValues) {
    for (auto& [k, v] : aValues) fValues[k] = v;
    if (OnChanged) OnChanged();
  }
  int Loads = 0;
  std::pair<double, double> LoadedAt;

 private:
  QWidget* fView;
};

// A complete site: names, coordinates and twelve months of global, diffuse and temperature.
void SiteTestFill(TGeoSite& bSite, double aLat, double aLon) {
  bSite.InitInst();
  bSite.SiteName = "Piemonte";
  bSite.Country = "Italy";
  bSite.Region = rnEurope;
  bSite.Latitude = aLat * kSiteTestDeg;
  bSite.Longitude = aLon * kSiteTestDeg;
  bSite.Altitude = 250;
  bSite.TimeZone = 1;
  bSite.SourceValM = "typed";
  for (int m = 1; m <= 12; ++m) {
    const size_t i = static_cast<size_t>(m);
    bSite.GlobalM[i] = 200 + 40 * std::sin(m * 0.5);
    bSite.DiffusM[i] = 80;
    bSite.TempM[i] = 5 + m;
  }
  for (TLieuGeoOptions o : {lgoGlobMDef, lgoDiffusMDef, lgoTempMDef}) bSite.SetSiteOption(o, true);
  bSite.UpdateYearValues();
  bSite.NomF = "Piemonte_typed.SIT";
  bSite.RAZNewObj();  // as a site read from its file
}

class SiteFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    ASSERT_TRUE(InitVar);
    fAtStart = *InitVar;
    SetMapPageFactory([this](QWidget* aParent) {
      auto page = std::make_unique<TStubMapPage>(aParent);
      fPage = page.get();
      return page;
    });
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override {
    SetMapPageFactory({});
    *InitVar = fAtStart;
    ResetImportWebSettings();
  }
  // The dialog on aSite, shown and filled; every box answered by fAnswer.
  std::unique_ptr<TGeoSiteForm> Open(TGeoSite& aSite, tSiteFormOptions aOptions) {
    auto dlg = std::make_unique<TGeoSiteForm>(nullptr);
    dlg->Ask = [this](const QString& aText, const QString&, int aFlags) {
      fAsked.push_back(aText);
      fFlags.push_back(aFlags);
      return (aFlags & 4) != 0 ? fAnswer : 1;
    };
    // No test reaches the network: the look-ups go to a client that answers only the loopback address.
    dlg->HttpClient = &fNoWeb;
    AnswerSaveDialog(*dlg);
    dlg->Prepare(aSite, 0, aOptions);
    return dlg;
  }
  // The save dialog of a site's new file: the user takes the name offered (the default button), or leaves it.
  void AnswerSaveDialog(TGeoSiteForm& bDlg) {
    bDlg.SaveSiteAs = [this, d = &bDlg](TGeoSite& bSite) {
      fSaveOffered.push_back(bSite.NomF);
      return SaveObjPVDialog(bSite, d, 80, QStringLiteral("Save"), QString::fromStdString(ObjPVTypeDir(pvSite)),
                             [this](TSaveObjPVForm& f) {
                               QPushButton* b = fLeaveSaveDialog            ? f.CancelButton()
                                                : f.SaveButton()->isVisible() ? f.SaveButton()
                                                                              : f.SaveAsNewButton();
                               QTest::mouseClick(b, Qt::LeftButton);
                             });
    };
  }
  static void Leave(QLineEdit* aEdit, const QString& aText) {
    RetypeEdit(aEdit, aText);
    QTest::keyClick(aEdit, Qt::Key_Tab);
  }

  TStubMapPage* fPage = nullptr;
  tarvik_testing::TLoopbackClient fNoWeb;
  std::vector<QString> fAsked;
  std::vector<int> fFlags;
  int fAnswer = 6;
  std::vector<std::string> fSaveOffered;  // the site's name each time the save dialog opened
  bool fLeaveSaveDialog = false;

 private:
  TInitVar fAtStart;
};

TEST_F(SiteFormTest, ANewSiteOpensClearedOnTheMapCancelAndEscapeGiveTheSiteBackTheCloseBoxKeepsTheEdits) {
  for (const char* how : {"Cancel", "Escape", "close box"}) {
    SCOPED_TRACE(how);
    TGeoSite site, before;
    SiteTestFill(site, 45, 8);
    before.CopyInst(site);
    auto dlg = Open(site, kSiteFormDashboardNew);
    ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
    EXPECT_EQ(dlg->Tabs()->currentWidget(), dlg->MapTab());
    EXPECT_TRUE(site.SiteName.empty());
    EXPECT_DOUBLE_EQ(site.Latitude, 0.0);
    EXPECT_TRUE(dlg->SaveButton()->isVisible());
    // Print waits, greyed, for a site complete enough to print.
    QPushButton* print = dlg->findChild<QPushButton*>(QStringLiteral("PrintBtn"));
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->isVisible());
    EXPECT_FALSE(print->isEnabled());
    EXPECT_EQ(fPage->Loads, 1);
    // The caption says it is a new site; the warning line asks for its name, in the colour of an error.
    EXPECT_TRUE(dlg->windowTitle().endsWith(QStringLiteral(", ") + UiText("NewSite").toLower())) << dlg->windowTitle().toStdString();
    dlg->Tabs()->setCurrentWidget(dlg->GeoTab());
    EXPECT_TRUE(dlg->WarningLabel()->isVisible());
    EXPECT_EQ(dlg->WarningLabel()->text().toStdString(), site.VerifSite(kSiteCheckGeography).EMessage);
    const uint32_t rgb = SiteWarningColorRgb(site.VerifSite(kSiteCheckGeography));
    EXPECT_NE(rgb, SiteWarningColorRgb(tErrorRec{}));
    EXPECT_TRUE(dlg->WarningLabel()->styleSheet().contains(QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'))));
    // Something typed, then the way out.
    Leave(dlg->findChild<QLineEdit*>(QStringLiteral("SiteEdit")), QStringLiteral("Elsewhere"));
    EXPECT_EQ(site.SiteName, "Elsewhere");
    if (std::string(how) == "Cancel")
      QTest::mouseClick(dlg->CancelButton(), Qt::LeftButton);
    else if (std::string(how) == "Escape")
      QTest::keyClick(dlg.get(), Qt::Key_Escape);
    else
      dlg->close();
    EXPECT_EQ(dlg->result(), mrCancel);
    if (std::string(how) == "close box") {
      // The close box leaves with the values edited, unsaved.
      EXPECT_FALSE(dlg->isVisible());
      EXPECT_EQ(site.SiteName, "Elsewhere");
      continue;
    }
    EXPECT_EQ(site.isEqual(before), 0u);
    EXPECT_EQ(site.NomF, before.NomF);
  }
}

TEST_F(SiteFormTest, CoordinatesTypedInEitherNotationKeepTheOtherInStep) {
  struct TCase {
    const char* Field;
    const char* Text;
    double LatDeg;
    const char *D, *M, *S;
  };
  const TCase cases[] = {
      {"LatitDEdit", "0", 0.0, "0", "0", "0"},
      {"LatitMEdit", "-30", -0.5, "0", "-30", "0"},  // the minus on the minutes of 0 degrees
      {"LatitEdit", "-0.0125", -0.0125, "0", "0", "-45"},
      {"LatitEdit", "46.2", 46.2, "46", "12", "0"},
      {"LatitMEdit", "-30", 46.0, "46", "0", "0"},    // below 0 only while the degrees are 0
      {"LatitMEdit", "30", 46.5, "46", "30", "0"},
      {"LatitSEdit", "75", 46.50 + 59.0 / 3600, "46", "30", "59"},  // seconds within 0..59
      {"LatitSEdit", "-20", 46.5, "46", "30", "0"},
  };
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  auto dlg = Open(site, kSiteFormChooser);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  EXPECT_FALSE(dlg->SaveButton()->isVisible());  // nothing to save yet
  EXPECT_TRUE(dlg->CloseButton()->isVisible());
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Field) + " " + c.Text);
    Leave(dlg->findChild<QLineEdit*>(QString::fromLatin1(c.Field)), QString::fromLatin1(c.Text));
    EXPECT_NEAR(site.Latitude / kSiteTestDeg, c.LatDeg, 1e-6);
    EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("LatitDEdit"))->text().trimmed(), QString::fromLatin1(c.D));
    EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("LatitMEdit"))->text().trimmed(), QString::fromLatin1(c.M));
    EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("LatitSEdit"))->text().trimmed(), QString::fromLatin1(c.S));
  }
  EXPECT_TRUE(dlg->SaveButton()->isVisible());  // the site is edited now
}

TEST_F(SiteFormTest, TheTimeZoneHelpTellsTheSitesLegalMinusSolarDifferences) {
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  auto dlg = Open(site, kSiteFormChooser);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  double mean = 0, lo = 0, hi = 0;
  site.DHLegHSolYear(mean, lo, hi);
  EXPECT_TRUE(dlg->findChild<QLabel*>(QStringLiteral("TimeDiffLabel"))->text().endsWith(
      QString::fromStdString(HoursToHMStr(mean))));
  fAsked.clear();
  QTest::mouseClick(dlg->findChild<QToolButton*>(QStringLiteral("HelpBtn")), Qt::LeftButton);
  ASSERT_EQ(fAsked.size(), 1u);
  for (double v : {mean, lo, hi})
    EXPECT_TRUE(fAsked[0].contains(QString::fromStdString(" = " + HoursToHMStr(v)))) << fAsked[0].toStdString();
  EXPECT_EQ(fFlags[0], 64);
}

TEST_F(SiteFormTest, MonthlyCellsStoreInTheModelsUnits) {
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  site.SetSiteOption(lgoRelHumMDef, true);
  site.GlobalM[1] = 267.84;  // MJ/m2: 100 W/m2 over January's 31 days (267.84e6 J / (31 x 86400 s))
  auto dlg = Open(site, kSiteFormChooser);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  dlg->Tabs()->setCurrentWidget(dlg->MeteoTab());
  QTest::mouseClick(dlg->findChild<QRadioButton*>(QStringLiteral("UnitBtn5")), Qt::LeftButton);  // W/m2
  EXPECT_EQ(dlg->Cell(smrGlobal, 1)->text().trimmed(), QStringLiteral("100.0"));
  Leave(dlg->Cell(smrGlobal, 1), QStringLiteral("50"));
  EXPECT_NEAR(site.GlobalM[1], 50 * 31 * 86.4 / 1000, 1e-9);
  QTest::mouseClick(dlg->findChild<QRadioButton*>(QStringLiteral("UnitBtn2")), Qt::LeftButton);  // kWh/m2/month
  EXPECT_EQ(dlg->Cell(smrGlobal, 1)->text().trimmed(), QString::number(50 * 31 * 86.4 / 1000 / 3.6, 'f', 1));
  struct TCase {
    const char* Text;
    double Stored;
  };
  for (const TCase c : {TCase{"150", 1.0}, TCase{"0.5", 0.01}, TCase{"55", 0.55}}) {
    SCOPED_TRACE(c.Text);
    Leave(dlg->Cell(smrRelHum, 3), QString::fromLatin1(c.Text));
    EXPECT_DOUBLE_EQ(site.RelHumM[3], c.Stored);
  }
}

TEST_F(SiteFormTest, ArrowKeysWalkTheMonthCellsOfTheRowsInUse) {
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  site.SetSiteOption(lgoDiffusMDef, false);  // the diffuse row hidden: left and right skip it
  auto dlg = Open(site, kSiteFormChooser);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  dlg->Tabs()->setCurrentWidget(dlg->MeteoTab());
  struct TCase {
    TSiteCell From;
    Qt::Key Key;
    TSiteCell To;
  };
  const TCase cases[] = {{{smrGlobal, 3}, Qt::Key_Right, {smrTemp, 3}},
                         {{smrTemp, 3}, Qt::Key_Left, {smrGlobal, 3}},
                         {{smrTemp, 12}, Qt::Key_Right, {smrGlobal, 1}},  // the last row in use: the first, next month
                         {{smrTemp, 5}, Qt::Key_Down, {smrTemp, 6}},
                         {{smrGlobal, 12}, Qt::Key_Down, {smrGlobal, 12}}};  // the diffuse row is hidden: stays
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.From.Row) + "/" + std::to_string(c.From.Month) + " key " + std::to_string(c.Key));
    QLineEdit* from = dlg->Cell(c.From.Row, c.From.Month);
    from->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return from->hasFocus(); }));
    QTest::keyClick(from, c.Key);
    EXPECT_TRUE(dlg->Cell(c.To.Row, c.To.Month)->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("none"));
  }
}

// On the geographic tab Down goes from a latitude field to the longitude field of its column, and from there to
// the altitude; Up goes back; the seconds have no neighbours. The decimal edits carry the degree unit beside them.
TEST_F(SiteFormTest, ArrowKeysWalkTheCoordinateColumnsDownToTheAltitude) {
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  auto dlg = Open(site, kSiteFormChooser);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  struct TCase {
    const char* From;
    Qt::Key Key;
    const char* To;
  };
  const TCase cases[] = {{"LatitEdit", Qt::Key_Down, "LongEdit"},   {"LatitDEdit", Qt::Key_Down, "LongDEdit"},
                         {"LatitMEdit", Qt::Key_Down, "LongMEdit"}, {"LongEdit", Qt::Key_Down, "AltEdit"},
                         {"LongDEdit", Qt::Key_Down, "AltEdit"},    {"LongMEdit", Qt::Key_Up, "LatitMEdit"},
                         {"AltEdit", Qt::Key_Up, "LongEdit"},       {"LatitSEdit", Qt::Key_Down, "LatitSEdit"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.From) + " key " + std::to_string(c.Key));
    auto* from = dlg->findChild<QLineEdit*>(QString::fromLatin1(c.From));
    from->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return from->hasFocus(); }));
    QTest::keyClick(from, c.Key);
    EXPECT_TRUE(dlg->findChild<QLineEdit*>(QString::fromLatin1(c.To))->hasFocus())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("none"));
  }
  for (const char* n : {"LatitUEdit", "LongUEdit"}) {
    const QLabel* unit = dlg->findChild<QLabel*>(QString::fromLatin1(n));
    ASSERT_NE(unit, nullptr) << n;
    EXPECT_EQ(unit->text(), QString::fromStdString(TUnits::UName(uiDeg))) << n;
  }
}

TEST_F(SiteFormTest, PasteFollowsTheClipboardAndAnExportedLineReadsBackEqual) {
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  auto dlg = Open(site, kSiteFormChooser);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  dlg->Tabs()->setCurrentWidget(dlg->MeteoTab());
  QClipboard* clip = QGuiApplication::clipboard();
  clip->setText(QStringLiteral("1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11"));
  QTRY_VERIFY(!dlg->PasteButton(smrGlobal)->isEnabled());
  clip->setText(QStringLiteral("100\t110\t120\t130\t140\t150\t160\t170\t180\t190\t200\t210"));
  QTRY_VERIFY(dlg->PasteButton(smrGlobal)->isEnabled());
  EXPECT_TRUE(dlg->PasteButton(smrTemp)->isEnabled());
  QTest::mouseClick(dlg->PasteButton(smrGlobal), Qt::LeftButton);
  EXPECT_NEAR(site.GlobalM[1], 100 * 3.6, 1e-9);  // typed in kWh/m2, held in MJ/m2
  EXPECT_NEAR(site.GlobalM[12], 210 * 3.6, 1e-9);

  TGeoSite exported;
  exported.CopyInst(site);
  fAsked.clear();
  QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("ExportLineBtn")), Qt::LeftButton);
  const QString line = clip->text();
  ASSERT_TRUE(line.startsWith(QStringLiteral("SI_"))) << line.toStdString();
  // The box says where a line can be pasted: the components workbook or any text file.
  ASSERT_EQ(fAsked.size(), 1u);
  EXPECT_TRUE(fAsked[0].contains(QStringLiteral("  \"...Data\\Other\\Components.xls\"  ") + UiText("OrAnyTextFile") +
                                 QStringLiteral(", ") + UiText("AndPasteItAsLine")))
      << fAsked[0].toStdString();
  // Another site typed over it, then the line imported again.
  Leave(dlg->findChild<QLineEdit*>(QStringLiteral("SourceValEdit")), QStringLiteral("other"));
  dlg->Tabs()->setCurrentWidget(dlg->GeoTab());
  Leave(dlg->findChild<QLineEdit*>(QStringLiteral("LatitEdit")), QStringLiteral("12"));
  dlg->Tabs()->setCurrentWidget(dlg->MeteoTab());
  QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("ImportLineBtn")), Qt::LeftButton);
  // The line holds one decimal of kWh/m2 and four of a degree: equal within what it writes.
  EXPECT_EQ(site.isEqual(exported, TGeoSite::kDiffOther | TGeoSite::kDiffGlobal | TGeoSite::kDiffDiffuse), 0u)
      << site.isEqual(exported);
  for (int m = 1; m <= 12; ++m) EXPECT_NEAR(site.GlobalM[static_cast<size_t>(m)], exported.GlobalM[static_cast<size_t>(m)], 0.18);
  EXPECT_NEAR(site.Latitude, exported.Latitude, 1e-4 * kSiteTestDeg);
  // A clipboard without a site line: the box says so, as a warning, with the way to the right format.
  clip->setText(QString());
  fAsked.clear();
  fFlags.clear();
  QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("ImportLineBtn")), Qt::LeftButton);
  ASSERT_EQ(fAsked.size(), 1u);
  EXPECT_EQ(fFlags[0], 48);
  EXPECT_TRUE(fAsked[0].contains(UiText("YouCanExportAsTemplate"))) << fAsked[0].toStdString();
}

// A site whose file is not yet in the site folder: Save opens the save dialog on the site's name; the name taken
// writes and lists the site, leaving that dialog writes nothing and ends the site dialog with Cancel.
TEST_F(SiteFormTest, SaveWritesTheSiteIntoTheSiteList) {
  for (const bool leave : {false, true}) {
    SCOPED_TRACE(leave ? "save dialog left" : "name taken");
    TGeoSite site;
    SiteTestFill(site, 45, 8);
    auto dlg = Open(site, kSiteFormChooser);
    ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
    Leave(dlg->findChild<QLineEdit*>(QStringLiteral("SiteEdit")), QStringLiteral("Torino"));
    ASSERT_TRUE(dlg->SaveButton()->isVisible());
    ASSERT_TRUE(dlg->SaveButton()->isEnabled());
    const std::filesystem::path target = std::filesystem::path(ObjPVTypeDir(pvSite)) / "Torino_typed.SIT";
    ASSERT_FALSE(std::filesystem::exists(target));
    fAnswer = 7;  // no synthetic year
    fSaveOffered.clear();
    fLeaveSaveDialog = leave;
    QTest::mouseClick(dlg->SaveButton(), Qt::LeftButton);
    EXPECT_EQ(fSaveOffered, std::vector<std::string>{"Torino_typed.SIT"});  // the default name of the site typed
    if (leave) {
      EXPECT_EQ(dlg->result(), mrCancel);
      EXPECT_TRUE(dlg->SavedSiteFile().empty());
      EXPECT_FALSE(std::filesystem::exists(target));
      continue;
    }
    ASSERT_EQ(dlg->result(), mrOk);
    ASSERT_FALSE(dlg->SavedSiteFile().empty());
    TGeoSite read;
    ASSERT_TRUE(ReadGeoSiteFile(dlg->SavedSiteFile(), read).HasNoFatalError());
    EXPECT_EQ(read.isEqual(site), 0u);
    EXPECT_EQ(read.SiteName, "Torino");
    TListeObjetsPV* list = DatabaseListOfType(pvSite);
    ASSERT_NE(list, nullptr);
    const int k = list->NoObjetFich(std::filesystem::path(dlg->SavedSiteFile()).filename().string());
    EXPECT_GT(k, 0);
    EXPECT_EQ(InitVar->LastSite, k);
    std::filesystem::remove(dlg->SavedSiteFile());
  }
}

// A changed site saved, the user agreeing to a new synthetic year: the year is made, and the generation's own
// message ends it.
TEST_F(SiteFormTest, ARegeneratedYearAfterTheSaveEndsWithTheGenerationsMessage) {
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  auto dlg = Open(site, kSiteFormChooser);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  Leave(dlg->findChild<QLineEdit*>(QStringLiteral("SiteEdit")), QStringLiteral("Regenville"));
  fAnswer = 6;
  tarvik_testing::TRecordedBoxes boxes;
  QTest::mouseClick(dlg->SaveButton(), Qt::LeftButton);
  ASSERT_EQ(dlg->result(), mrOk);
  const auto end = std::find(boxes.Captions.begin(), boxes.Captions.end(), T("HourlyDataGeneration"));
  ASSERT_NE(end, boxes.Captions.end());
  const std::string& text = boxes.Texts[static_cast<size_t>(end - boxes.Captions.begin())];
  EXPECT_NE(text.find(T("GenerEndedSucessfully")), std::string::npos) << text;
  // The file the message names, written into the meteo folder.
  const size_t open = text.find('"'), close = text.find('"', open + 1);
  ASSERT_NE(close, std::string::npos);
  const std::filesystem::path met = std::filesystem::path(ObjPVTypeDir(pvMeteo)) / text.substr(open + 1, close - open - 1);
  EXPECT_TRUE(std::filesystem::exists(met)) << met;
  std::filesystem::remove(met);
  std::filesystem::remove(dlg->SavedSiteFile());
}

// The file of the site's name exists and the user would not overwrite it: the save dialog offers another name, and
// the site is written and listed under it; the file of that name stays as it was.
TEST_F(SiteFormTest, NoToOverwritingOffersAnotherNameInsteadOfGivingUpTheSave) {
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  auto dlg = Open(site, kSiteFormChooser);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  Leave(dlg->findChild<QLineEdit*>(QStringLiteral("SiteEdit")), QStringLiteral("Torino"));
  // First save: the file of the site's name.
  fAnswer = 7;  // no synthetic year
  QTest::mouseClick(dlg->SaveButton(), Qt::LeftButton);
  ASSERT_EQ(dlg->result(), mrOk);
  const std::string first = dlg->SavedSiteFile();
  ASSERT_TRUE(std::filesystem::exists(first));
  const auto firstTime = std::filesystem::last_write_time(first);
  // Again over the same file: No to overwriting it, another name in the save dialog.
  TGeoSite again;
  SiteTestFill(again, 45, 8);
  auto dlg2 = Open(again, kSiteFormChooser);
  int offered = 0;
  dlg2->SaveSiteAs = [&](TGeoSite& bSite) {
    ++offered;
    return SaveObjPVDialog(bSite, dlg2.get(), 80, QStringLiteral("Save"), QString::fromStdString(ObjPVTypeDir(pvSite)),
                           [](TSaveObjPVForm& f) {
                             RetypeEdit(f.NameEdit(), QStringLiteral("Torino_roof"));
                             QTest::mouseClick(f.SaveAsNewButton(), Qt::LeftButton);
                           });
  };
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg2));
  Leave(dlg2->findChild<QLineEdit*>(QStringLiteral("SiteEdit")), QStringLiteral("Torino"));
  fAnswer = 7;  // neither overwrite nor a synthetic year
  QTest::mouseClick(dlg2->SaveButton(), Qt::LeftButton);
  EXPECT_EQ(offered, 1);
  EXPECT_EQ(dlg2->result(), mrOk);
  const std::string second = dlg2->SavedSiteFile();
  EXPECT_NE(second, first);
  EXPECT_EQ(std::filesystem::path(second).filename().string(), "Torino_roof.SIT");
  EXPECT_TRUE(std::filesystem::exists(second));
  EXPECT_EQ(std::filesystem::last_write_time(first), firstTime);
  std::filesystem::remove(first);
  std::filesystem::remove(second);
}

// The user types a monthly temperature the site's checks refuse (above 50 or below -60 degrees) and presses Save:
// the dialog says why, stays open, and the cell of that month has the focus, in the temperature row. (A global
// irradiation left at 0 disables Save already; the warning line says why.)
TEST_F(SiteFormTest, AMonthlyValueRefusedAtSaveGetsTheFocusInItsOwnCell) {
  struct TCase {
    int Row, Month;
    const char* Typed;
  };
  for (const TCase& c : {TCase{smrTemp, 7, "55"}, TCase{smrTemp, 1, "-65"}}) {
    SCOPED_TRACE(std::to_string(c.Row) + "/" + std::to_string(c.Month) + ": " + c.Typed);
    TGeoSite site;
    SiteTestFill(site, 45, 8);
    auto dlg = Open(site, kSiteFormChooser);
    ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
    dlg->Tabs()->setCurrentWidget(dlg->MeteoTab());
    Leave(dlg->Cell(c.Row, c.Month), QString::fromLatin1(c.Typed));
    fAsked.clear();
    QTest::mouseClick(dlg->SaveButton(), Qt::LeftButton);
    ASSERT_EQ(fAsked.size(), 1u);
    // The box names the month it refuses, first.
    EXPECT_TRUE(fAsked[0].startsWith(QString::fromStdString(MonthName(c.Month, 0, true) + " : ")))
        << fAsked[0].toStdString();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->Tabs()->currentWidget(), dlg->MeteoTab());
    QTRY_VERIFY(dlg->Cell(c.Row, c.Month)->hasFocus());
    dlg->reject();
  }
}

// Without a source text the save stops, and the monthly values are checked all the same: each finding has its box.
TEST_F(SiteFormTest, AMissingSourceTextStopsTheSaveAndTheMonthlyCheckStillSpeaks) {
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  auto dlg = Open(site, kSiteFormChooser);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  dlg->Tabs()->setCurrentWidget(dlg->MeteoTab());
  Leave(dlg->findChild<QLineEdit*>(QStringLiteral("SourceValEdit")), QString());
  Leave(dlg->Cell(smrTemp, 7), QStringLiteral("55"));
  fAsked.clear();
  QTest::mouseClick(dlg->SaveButton(), Qt::LeftButton);
  ASSERT_EQ(fAsked.size(), 2u);
  EXPECT_TRUE(fAsked[0].contains(UiText("MeteoSourceNotDefined", toCapital))) << fAsked[0].toStdString();
  EXPECT_TRUE(fAsked[1].startsWith(QString::fromStdString(MonthName(7, 0, true) + " : "))) << fAsked[1].toStdString();
  EXPECT_TRUE(dlg->isVisible());
  dlg->reject();
}

// The globals' plausibility is judged on the extraterrestrial row of the latitude saved, whether the site held no
// row or one of its former latitude: at 70 N January's 2 MJ/m2 leave the typed 219 MJ/m2 far above any clearness.
TEST_F(SiteFormTest, AnEditedLatitudeJudgesTheGlobalsOnItsOwnExtraterrestrialRow) {
  for (const bool heldRow : {false, true}) {
    SCOPED_TRACE(heldRow ? "row of 45 N held" : "no row held");
    TGeoSite site;
    SiteTestFill(site, 45, 8);
    if (heldRow) site.UpdateCalcul();
    auto dlg = Open(site, kSiteFormChooser);
    ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
    Leave(dlg->findChild<QLineEdit*>(QStringLiteral("LatitEdit")), QStringLiteral("70"));
    fAnswer = 7;
    fAsked.clear();
    QTest::mouseClick(dlg->SaveButton(), Qt::LeftButton);
    ASSERT_EQ(fAsked.size(), 1u);
    EXPECT_TRUE(fAsked[0].startsWith(QString::fromStdString(MonthName(1, 0, true) + " : "))) << fAsked[0].toStdString();
    EXPECT_TRUE(fAsked[0].contains(QStringLiteral("Kt"))) << fAsked[0].toStdString();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_NEAR(site.ExtraterrM[1], 2.0, 1.0);
    dlg->reject();
  }
}

TEST_F(SiteFormTest, PrintPreviewsTheSitesReportAndAFailedPreviewIsTold) {
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  site.SiteName = "Torino";
  auto dlg = Open(site, kSiteFormChooser);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  QPushButton* print = dlg->findChild<QPushButton*>(QStringLiteral("PrintBtn"));
  ASSERT_NE(print, nullptr);
  ASSERT_TRUE(print->isVisible() && print->isEnabled());
  bool named = false;
  dlg->RunPreview = [&named](TPrint& aPrint) {
    aPrint.Generate();
    for (int k = 1; k <= aPrint.PageCount(); ++k) named = named || aPrint.Page(k).FindText("Torino") != nullptr;
  };
  QTest::mouseClick(print, Qt::LeftButton);
  EXPECT_TRUE(named);
  fAsked.clear();
  dlg->RunPreview = [](TPrint&) { throw std::runtime_error("no printer"); };
  QTest::mouseClick(print, Qt::LeftButton);
  ASSERT_EQ(fAsked.size(), 1u);
  EXPECT_TRUE(fAsked[0].contains(QStringLiteral("no printer")));
  EXPECT_EQ(site.isEqual(dlg->SiteAtOpen()), 0u);
}

TEST_F(SiteFormTest, TheMapsPointBecomesTheSite) {
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  auto dlg = Open(site, kSiteFormChooser);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  dlg->Tabs()->setCurrentWidget(dlg->MapTab());
  ASSERT_EQ(fPage->Loads, 1);
  EXPECT_NEAR(fPage->LoadedAt.first, 45.0, 1e-9);
  EXPECT_EQ(fPage->Value(QStringLiteral("UpdateCounterValue")), QStringLiteral("1"));
  EXPECT_FALSE(dlg->AcceptPointButton()->isEnabled());
  // A point clicked east of the date line, the page giving its place.
  fPage->Report({{QStringLiteral("LatValue"), QStringLiteral("-17.5")},
                 {QStringLiteral("LngValue"), QStringLiteral("190")},
                 {QStringLiteral("AltValue"), QStringLiteral("12")},
                 {QStringLiteral("LocValue"), QStringLiteral("Somewhere")},
                 {QStringLiteral("CountryValue"), QStringLiteral("Fiji")},
                 {QStringLiteral("TimezoneValue"), QStringLiteral("12")}});
  // The place was looked up under the progress window: the user is back in the dialog.
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  EXPECT_EQ(dlg->MapValueLabel(3)->text(), QStringLiteral("-170"));
  ASSERT_TRUE(dlg->AcceptPointButton()->isEnabled());
  QTest::mouseClick(dlg->AcceptPointButton(), Qt::LeftButton);
  EXPECT_EQ(dlg->Tabs()->currentWidget(), dlg->GeoTab());
  EXPECT_NEAR(site.Longitude / kSiteTestDeg, -170, 1e-9);
  EXPECT_NEAR(site.Latitude / kSiteTestDeg, -17.5, 1e-9);
  EXPECT_EQ(site.SiteName, "Somewhere");
  EXPECT_DOUBLE_EQ(site.TimeZone, 12);
  EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("LongDEdit"))->text().trimmed(), QStringLiteral("-170"));
  EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("LatitMEdit"))->text().trimmed(), QStringLiteral("30"));
  EXPECT_TRUE(dlg->findChild<QLabel*>(QStringLiteral("ImportCoordLabel"))->isVisible());
  // Typing another latitude forgets the map's point; Cancel gives the opening site back.
  Leave(dlg->findChild<QLineEdit*>(QStringLiteral("LatitEdit")), QStringLiteral("10"));
  EXPECT_EQ(dlg->MapValueLabel(2)->text(), QStringLiteral("--"));
  QTest::mouseClick(dlg->CancelButton(), Qt::LeftButton);
  TGeoSite opening;
  SiteTestFill(opening, 45, 8);
  EXPECT_EQ(site.isEqual(opening), 0u);
}

TEST_F(SiteFormTest, SourcesOnOfferFollowTheSiteAndTheOutsideGeneratorSaysWhyItIsOff) {
  struct TCase {
    double Lat, Lon;
    bool NSRDB, Solargis;
    bool Located = true;  // not at 0,0, which offers no account service
  };
  // The account services' download dialogs are installed, as the home window does.
  RegisterSiteDialogServices();
  for (const TCase c : {TCase{46, 6, false, true}, TCase{20, 80, true, true}, TCase{65, 25, false, false},
                        TCase{0, 0, false, false, false}}) {
    SCOPED_TRACE(std::to_string(c.Lat) + "," + std::to_string(c.Lon));
    TGeoSite site;
    SiteTestFill(site, c.Lat, c.Lon);
    site.TimeZone = std::round(c.Lon / 15);
    auto dlg = Open(site, kSiteFormChooser);
    ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
    EXPECT_EQ(dlg->SourceButton(sisNSRDB)->isEnabled(), c.NSRDB);
    EXPECT_TRUE(dlg->SourceButton(sisPVGIS)->isEnabled());
    EXPECT_TRUE(dlg->SourceButton(sisNASA)->isEnabled());
    // With their download dialogs the account services are offered where they cover the site (Solargis within
    // 60 degrees of the equator).
    EXPECT_EQ(dlg->SourceButton(sisSolargis)->isEnabled(), c.Solargis);
    EXPECT_EQ(dlg->SourceButton(sisSolarAnywhere)->isEnabled(), c.Located);
    EXPECT_EQ(dlg->SourceButton(sisSolcast)->isEnabled(), c.Located);
    EXPECT_FALSE(dlg->SourceButton(sisMeteonorm)->isEnabled());
    EXPECT_FALSE(dlg->SourceButton(sisMeteonorm)->toolTip().isEmpty());
    const QString note = dlg->findChild<QLabel*>(QStringLiteral("SourceNote"))->text();
    EXPECT_TRUE(note.contains(UiText("OutsideGeneratorUnavailable", toCapital))) << note.toStdString();
    EXPECT_FALSE(note.contains(UiText("ServiceDialogsNotYet", toCapital)));
    dlg->reject();
  }
}

// The dashboard's site button opens the project's site to edit: a new name and coordinates typed (a town of about the
// same latitude, where its monthly values stay plausible), Save writes it into the site list, and the project and its
// variant take it; the dashboard's site list shows the file at once.
// The sun paths are there too.
TEST_F(SiteFormTest, TheDashboardsSiteButtonEditsTheProjectsSite) {
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("site_dashboard"));
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("site_dashboard_admin")));
  ASSERT_TRUE(window.OpenProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
  auto* button = window.findChild<QPushButton*>(QStringLiteral("siteButton"));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  bool seen = false;
  int sunPaths = 0;
  std::string saved;
  TGeoSiteForm::SetSunPathWindow([&](QWidget*, const TGeoSite& aSite) {
    EXPECT_EQ(aSite.SiteName, "Greensboro");
    ++sunPaths;
  });
  // The dialog is looked for until it shows (it opens modally from the click).
  std::function<void(int)> look = [&](int aTries) {
    QTimer::singleShot(aTries == 200 ? 0 : 10, [&, aTries] {
      auto* dlg = dynamic_cast<TGeoSiteForm*>(QApplication::activeModalWidget());
      if (dlg == nullptr || !dlg->FormReady()) {
        if (aTries > 0) look(aTries - 1);
        return;
      }
      seen = true;
      dlg->Ask = [this](const QString& aText, const QString&, int aFlags) {
        fAsked.push_back(aText);
        return (aFlags & 4) != 0 ? 6 : 1;
      };
      dlg->HttpClient = &fNoWeb;
      AnswerSaveDialog(*dlg);
      EXPECT_EQ(dlg->Options(), kSiteFormDashboardEdit);
      EXPECT_EQ(dlg->Site().SiteName, "Greensboro");  // the project's site, not a new one
      EXPECT_EQ(dlg->windowTitle(), UiText("LieuGeogrForm", toCapital)) << "the project's site is no new site";
      auto* sun = dlg->findChild<QPushButton*>(QStringLiteral("SunPathsBtn"));
      EXPECT_TRUE(sun->isEnabled());
      QTest::mouseClick(sun, Qt::LeftButton);
      dlg->Tabs()->setCurrentWidget(dlg->GeoTab());
      for (const char* name : {"SiteEdit", "LatitEdit", "LongEdit", "AltEdit", "TZoneEdit"})
        EXPECT_TRUE(dlg->findChild<QLineEdit*>(QString::fromLatin1(name))->isEnabled()) << name;
      EXPECT_TRUE(dlg->CancelButton()->isVisible());
      Leave(dlg->findChild<QLineEdit*>(QStringLiteral("SiteEdit")), QStringLiteral("Charlotte"));
      Leave(dlg->findChild<QLineEdit*>(QStringLiteral("LatitEdit")), QStringLiteral("35.23"));
      Leave(dlg->findChild<QLineEdit*>(QStringLiteral("LongEdit")), QStringLiteral("-80.84"));
      Leave(dlg->findChild<QLineEdit*>(QStringLiteral("AltEdit")), QStringLiteral("229"));
      Leave(dlg->findChild<QLineEdit*>(QStringLiteral("TZoneEdit")), QStringLiteral("-5"));
      ASSERT_TRUE(dlg->SaveButton()->isVisible());
      ASSERT_TRUE(dlg->SaveButton()->isEnabled()) << dlg->WarningLabel()->text().toStdString();
      QTest::mouseClick(dlg->SaveButton(), Qt::LeftButton);
      saved = dlg->SavedSiteFile();
      if (dlg->isVisible()) {
        std::string told;
        for (const QString& t : fAsked) told += t.toStdString() + "\n";
        ADD_FAILURE() << "the site dialog stayed open; told:\n" << told;
        dlg->reject();
      }
    });
  };
  look(200);
  QTest::mouseClick(button, Qt::LeftButton);
  TGeoSiteForm::SetSunPathWindow({});
  EXPECT_TRUE(seen);
  EXPECT_EQ(sunPaths, 1);
  ASSERT_FALSE(saved.empty());
  EXPECT_TRUE(std::filesystem::exists(saved));
  // The project's site is the file's (its coordinates at the file's decimals).
  TProjectSession& s = window.Session();
  EXPECT_EQ(s.SiteName(), "Charlotte");
  EXPECT_TRUE(s.Modified());
  const TGeoSite* site = s.Variant()->GetSiteEff();
  ASSERT_NE(site, nullptr);
  EXPECT_NEAR(site->Latitude / kSiteTestDeg, 35.23, 1e-4);
  EXPECT_NEAR(site->Longitude / kSiteTestDeg, -80.84, 1e-4);
  EXPECT_NEAR(s.Project()->SitePrj.Latitude / kSiteTestDeg, 35.23, 1e-4);
  // The dashboard's list names its sites as the other site lists do; the file stands in the item's tip.
  QComboBox* sites = window.ProjectForm()->SiteCombo();
  EXPECT_TRUE(sites->itemData(sites->currentIndex(), Qt::ToolTipRole)
                  .toString()
                  .endsWith(QString::fromStdString(std::filesystem::path(saved).filename().string())))
      << sites->itemData(sites->currentIndex(), Qt::ToolTipRole).toString().toStdString();
  EXPECT_TRUE(sites->currentText().startsWith(QStringLiteral("Charlotte"))) << sites->currentText().toStdString();
  // Cancel leaves the project's site as it was.
  look = [&](int aTries) {
    QTimer::singleShot(aTries == 200 ? 0 : 10, [&, aTries] {
      auto* dlg = dynamic_cast<TGeoSiteForm*>(QApplication::activeModalWidget());
      if (dlg == nullptr || !dlg->FormReady()) {
        if (aTries > 0) look(aTries - 1);
        return;
      }
      Leave(dlg->findChild<QLineEdit*>(QStringLiteral("LatitEdit")), QStringLiteral("10"));
      QTest::mouseClick(dlg->CancelButton(), Qt::LeftButton);
    });
  };
  look(200);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_NEAR(s.Variant()->GetSiteEff()->Latitude / kSiteTestDeg, 35.23, 1e-4);
  std::filesystem::remove(saved);
}

TEST_F(SiteFormTest, NameFromCoordinatesAsksTheGeographicServicesOnAWorker) {
  tarvik_testing::TLoopbackServer server;
  bool down = false;
  const auto json = [&](const char* aBody) {
    return [&, aBody](const httplib::Request&, httplib::Response& res) {
      if (down)
        res.status = 503;
      else
        res.set_content(aBody, "application/json");
    };
  };
  server.Server().Get("/geo/reverse", json(R"({"address":{"town":"Carouge","country":"Switzerland"}})"));
  server.Server().Get("/elev/lookup", json(R"({"results":[{"elevation":382}]})"));
  server.Server().Get("/tz/TimeZone/coordinate", json(R"({"standardUtcOffset":{"seconds":3600}})"));
  TImportWebSettings settings;
  settings.GeocodingAddress = server.Base() + "/geo";
  settings.ElevationAddress = server.Base() + "/elev";
  settings.TimeZoneAddress = server.Base() + "/tz";
  SetImportWebSettings(settings);
  for (const bool serviceDown : {true, false}) {
    SCOPED_TRACE(serviceDown ? "service down" : "service up");
    down = serviceDown;
    fFlags.clear();
    TGeoSite site, before;
    SiteTestFill(site, 46.18, 6.14);
    before.CopyInst(site);
    auto dlg = Open(site, kSiteFormChooser);
    ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
    QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("GetFromCoordBtn")), Qt::LeftButton);
    if (serviceDown) {
      EXPECT_EQ(site.isEqual(before), 0u);
      ASSERT_FALSE(fFlags.empty());
      EXPECT_EQ(fFlags.back(), 48);
    } else {
      ASSERT_EQ(fFlags.size(), 1u);
      EXPECT_EQ(fFlags[0], 4);  // the other name offered, the user agrees
      EXPECT_EQ(site.SiteName, "Carouge");
      EXPECT_EQ(site.Country, "Switzerland");
      EXPECT_EQ(site.Region, rnEurope);
      EXPECT_DOUBLE_EQ(site.Altitude, 382);
      EXPECT_DOUBLE_EQ(site.TimeZone, 1);
    }
    dlg->reject();
  }
}

// NASA-SSE: its grid files are not shipped here; the import says so and leaves the site as it was.
// The map picker: a place searched in the page and not found is said once, until another place is searched.
TEST_F(SiteFormTest, ThePickerSaysOnceThatAPlaceSearchedIsNotFound) {
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  TMapPickerForm picker(nullptr, &site);
  int lookUps = 0;
  picker.Reader().FindPlace = [&lookUps](const std::string&) {
    ++lookUps;
    return std::string();
  };
  picker.Reader().NearbyPlace = [](double, double) { return std::string(); };
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(picker));
  tarvik_testing::TMessageHook messages;
  for (const char* loc : {"Nowhere", "Nowhere", "Elsewhere"}) fPage->Report({{QStringLiteral("LocValue"), QString::fromLatin1(loc)}});
  EXPECT_EQ(lookUps, 2);
  ASSERT_EQ(messages.Count(), 2);
  EXPECT_TRUE(messages.Messages()[0].Text.contains(QStringLiteral("Nowhere")));
  EXPECT_EQ(messages.Messages()[0].Caption, UiText("Search", toCapital));
  EXPECT_TRUE(messages.Messages()[1].Text.contains(QStringLiteral("Elsewhere")));
  picker.reject();
}

// The map picker shows the point picked in the site's own formats (4 decimals for the angles, 1 for the altitude,
// whole hours for the time zone), within the site's limits, and OK gives the caller those values.
TEST_F(SiteFormTest, ThePickerShowsThePointInTheSitesFormatsAndLimits) {
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  TMapPickerForm picker(nullptr, &site);
  picker.Reader().FindPlace = [](const std::string&) { return std::string(); };
  picker.Reader().NearbyPlace = [](double, double) { return std::string(); };
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(picker));
  tarvik_testing::TMessageHook messages;
  fPage->Report({{QStringLiteral("LatValue"), QStringLiteral("46.123456789")},
                 {QStringLiteral("LngValue"), QStringLiteral("7.98765432")},
                 {QStringLiteral("AltValue"), QStringLiteral("9999.87")},
                 {QStringLiteral("LocValue"), QStringLiteral("Peak")},
                 {QStringLiteral("CountryValue"), QStringLiteral("Switzerland")},
                 {QStringLiteral("TimezoneValue"), QStringLiteral("+14")}});
  const auto shown = [&](int i) { return picker.ValueLabel(i)->text().trimmed(); };
  EXPECT_EQ(shown(0), QStringLiteral("46.1235"));
  EXPECT_EQ(shown(1), QStringLiteral("7.9877"));
  const double altMax = GlobalParams().GetVal(pi_AltitudeSiteMax, 6000);
  EXPECT_EQ(shown(2), QString::number(altMax, 'f', 1));
  EXPECT_EQ(shown(3), QStringLiteral("13"));
  EXPECT_EQ(shown(4), QStringLiteral("Peak"));
  ASSERT_TRUE(picker.OkButton()->isEnabled());
  tarvik_testing::Press(picker.OkButton());
  EXPECT_DOUBLE_EQ(site.Altitude, altMax);
  EXPECT_DOUBLE_EQ(site.TimeZone, 13);
  EXPECT_NEAR(site.Latitude / kSiteTestDeg, 46.123456789, 1e-9);
}

// NASA-SSE gives every monthly row at once: a site holding any monthly value is asked first (No changes nothing and
// shows no error), a site without values is only told where they come from.
TEST_F(SiteFormTest, NASAAsksBeforeOverwritingWhateverMonthlyValuesTheSiteHolds) {
  struct TCase {
    bool Global, Temperature;
    int FirstFlags;
  };
  for (const TCase c : {TCase{true, false, 36}, TCase{false, true, 36}, TCase{false, false, 64}}) {
    SCOPED_TRACE(std::to_string(c.Global) + std::to_string(c.Temperature));
    TGeoSite site, before;
    SiteTestFill(site, 45, 8);
    site.SetSiteOption(lgoGlobMDef, c.Global);
    site.SetSiteOption(lgoTempMDef, c.Temperature);
    if (!c.Global) site.GlobalM.fill(0.0);
    site.UpdateYearValues();
    before.CopyInst(site);
    fAnswer = 7;
    fAsked.clear();
    fFlags.clear();
    auto dlg = Open(site, kSiteFormChooser);
    ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
    QTest::mouseClick(dlg->SourceButton(sisNASA), Qt::LeftButton);
    QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
    ASSERT_FALSE(fFlags.empty());
    EXPECT_EQ(fFlags.front(), c.FirstFlags);
    EXPECT_TRUE(fAsked.front().contains(QStringLiteral("NASA"))) << fAsked.front().toStdString();
    EXPECT_EQ(fAsked.front().contains(UiText("DoYouReallyWantOverwrite", toCapital)), c.FirstFlags == 36);
    // Refused: nothing more is said; told only: the grid is read (here it is missing, which is said).
    EXPECT_EQ(fFlags.size(), c.FirstFlags == 36 ? 1u : 2u);
    EXPECT_EQ(site.isEqual(before), 0u);
    dlg->reject();
  }
}

// An outside generator installed: a flat year whose monthly globals are its own (150 kWh/m2 each month).
class TSiteFormMeteonorm : public TMeteonorm {
 public:
  bool IsAvailable() const override { return true; }
  tErrorRec GetMeteonormData(TMeteo* aMeteo, const tMNImpOptions&, tRegionType) override {
    aMeteo->NewVarMeteo();
    aMeteo->VarMeteo->DateBeg = aMeteo->DateDebF;
    aMeteo->VarMeteo->DateEnd = aMeteo->DateFinF;
    TVarSimul* g = aMeteo->VarMeteo->CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle);
    TVarSimul* t = aMeteo->VarMeteo->CreateAndAddVarSimul(viT_Amb, vaHour, vsMeas, smSingle);
    for (int h = 1; h <= g->NValHor; ++h) {
      g->SetValHorSingle(h, (h - 1) % 24 >= 8 && (h - 1) % 24 <= 16 ? 1.0 : 0.0);
      t->SetValHorSingle(h, 10.0);
    }
    for (int m = 1; m <= 12; ++m) aMeteo->SiteMet.GlobalM[static_cast<size_t>(m)] = 150;
    aMeteo->SiteMet.UpdateYearValues();
    aMeteo->SetMetOption(meoMeteonormDll, true);
    return {};
  }
};

// With the outside generator installed, its source makes the site's year: the site takes the generator's monthly
// values and the year is staged to join the data on Save.
TEST_F(SiteFormTest, TheOutsideGeneratorMakesTheSitesYear) {
  SetMeteonormFactory([] { return std::make_unique<TSiteFormMeteonorm>(); });
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  fAnswer = 6;
  auto dlg = Open(site, kSiteFormChooser);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  ASSERT_TRUE(dlg->SourceButton(sisMeteonorm)->isEnabled());
  QTest::mouseClick(dlg->SourceButton(sisMeteonorm), Qt::LeftButton);
  QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
  SetMeteonormFactory({});
  // A site without complete monthly values is not asked about, and nothing failed to be told.
  EXPECT_TRUE(fAsked.empty()) << fAsked.front().toStdString();
  ASSERT_FALSE(dlg->StagedMeteo().empty());
  EXPECT_TRUE(std::filesystem::exists(dlg->StagedMeteo()));
  EXPECT_NEAR(site.GlobalM[3], 150, 1e-6);
  EXPECT_EQ(site.NomF, site.NomFDefault());
  // The imported site has the extraterrestrial row of its latitude (45 N: 377.7 MJ/m2 in January, 1251.8 in June
  // by the daily sums of the solar constant's formula).
  ASSERT_TRUE(site.isExtraTerrMDefined());
  EXPECT_NEAR(site.ExtraterrM[1], 377.7, 4.0);
  EXPECT_NEAR(site.ExtraterrM[6], 1251.8, 12.0);
  dlg->reject();
}

// The import group's help opens the page on the import sources.
TEST_F(SiteFormTest, TheImportGroupsHelpButtonOpensItsTopic) {
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  auto dlg = Open(site, kSiteFormChooser);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  QString told;
  dlg->TellHelp = [&told](const QString& aText) { told = aText; };
  if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
  ASSERT_NE(dlg->ImportHelpButton(), nullptr);
  ASSERT_TRUE(dlg->ImportHelpButton()->isVisible());
  QTest::mouseClick(dlg->ImportHelpButton(), Qt::LeftButton);
  const bool opened = told.isEmpty()
                          ? THelpWindow::Existing() != nullptr && THelpWindow::Instance().Topic() == kSiteImportHelpTopic
                          : told.contains(QStringLiteral("%1.html").arg(kSiteImportHelpTopic));
  EXPECT_TRUE(opened) << told.toStdString();
  // Without the outside generator, the help then says what it needs.
  ASSERT_FALSE(dlg->SourceButton(sisMeteonorm)->isEnabled());
  EXPECT_NE(std::find(fAsked.begin(), fAsked.end(),
                      QString::fromStdString(T("MeteonormImportInfo", {kMeteonormVersion, kDotNetVersion}, toCapital))),
            fAsked.end());
  EXPECT_EQ(fFlags.back(), 48);
  if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
  dlg->reject();
}

TEST_F(SiteFormTest, NASAWithoutItsGridSaysSoAndChangesNothing) {
  TGeoSite site, before;
  SiteTestFill(site, 45, 8);
  before.CopyInst(site);
  auto dlg = Open(site, kSiteFormChooser);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  QTest::mouseClick(dlg->SourceButton(sisNASA), Qt::LeftButton);
  QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
  ASSERT_FALSE(fFlags.empty());
  EXPECT_EQ(fFlags.back(), 48);
  EXPECT_TRUE(fAsked.back().contains(QStringLiteral("NASA"), Qt::CaseInsensitive) ||
              fAsked.back().contains(QStringLiteral("GlobalHor"))) << fAsked.back().toStdString();
  EXPECT_EQ(site.isEqual(before), 0u);
  dlg->reject();
}

#ifdef TARVIK_WEBENGINE
// The web page itself, in the web engine offscreen: it loads Leaflet and the web channel from the program's own
// files, reports its inputs, and, its tile server unreachable (a closed port of the loopback address), says the map
// is offline.
// The map tab's "?" opens the help of the map (the new site's topic) beside the instructions.
TEST_F(SiteFormTest, TheMapsHelpButtonOpensItsTopic) {
  TGeoSite site;
  auto dlg = Open(site, kSiteFormDashboardNew);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  ASSERT_EQ(dlg->Tabs()->currentWidget(), dlg->MapTab());
  QString told;
  dlg->TellHelp = [&told](const QString& aText) { told = aText; };
  if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
  ASSERT_TRUE(dlg->MapInfoButton()->isVisible());
  QTest::mouseClick(dlg->MapInfoButton(), Qt::LeftButton);
  // An installed page opens in the help window; a missing one is said by its file's name.
  const bool opened = told.isEmpty() ? THelpWindow::Existing() != nullptr && THelpWindow::Instance().Topic() == kSiteNewHelpTopic
                                     : told.contains(QStringLiteral("%1.html").arg(kSiteNewHelpTopic));
  EXPECT_TRUE(opened) << told.toStdString();
  if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
}

TEST_F(SiteFormTest, TheWebMapSaysWhenItsTilesCannotBeReached) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the web engine's own allocator trips the address checker (new-delete size mismatch inside it)";
#endif
  SetMapPageFactory({});
  InitVar->Document().Set("Map", "TileAddress", "http://127.0.0.1:9/{z}/{x}/{y}.png");
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  TMapPickerForm picker(nullptr, &site);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(picker));
  QTRY_VERIFY_WITH_TIMEOUT(picker.MapPage()->State() == msOffline, 30000);
  EXPECT_EQ(picker.MapPage()->Value(QStringLiteral("LatLngPrecisionValue")), QStringLiteral("5"));
  EXPECT_FALSE(picker.OkButton()->isEnabled());
  picker.reject();
  InitVar->Document().Set("Map", "TileAddress", "");
}
#endif

std::string SiteTestReadAll(const std::string& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(SiteFormTest, PVGISTypicalYearJoinsTheDataOnlyOnSave) {
  const std::string answer =
      SiteTestReadAll(std::string(TARVIK_SOURCE_DATA_DIR) + "/../tests/meteo/data/import/tmy_45.000_8.000_2005_2023.csv");
  ASSERT_GT(answer.size(), 1000u);
  tarvik_testing::TLoopbackServer server;
  std::string mode = "ok";
  server.Server().Get(R"(/api/v5_2/tmy)", [&](const httplib::Request&, httplib::Response& res) {
    if (mode == "ok") res.set_content(answer, "text/csv");
    if (mode == "503") res.status = 503;
    if (mode == "short") res.set_content("no data for this place\n", "text/plain");
    if (mode == "slow") {
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      res.set_content(answer, "text/csv");
    }
  });
  TImportWebSettings settings;
  settings.PVGISAddress = server.Base() + "/api";
  settings.ReadTimeoutMs = 300;
  SetImportWebSettings(settings);
  tarvik_testing::TLoopbackClient client;
  const std::string meteoDir = ObjPVTypeDir(pvMeteo);
  const auto metFiles = [&] {
    int n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(meteoDir, ec)) n += e.path().extension() == ".MET";
    return n;
  };
  const int metBefore = metFiles();

  struct TCase {
    const char* Mode;
    const char* End;  // how the user ends: Save, Cancel; or the import fails / is aborted
  };
  for (const TCase c : {TCase{"503", "failed"}, TCase{"slow", "failed"}, TCase{"short", "nodata"}, TCase{"ok", "abort"},
                        TCase{"ok", "Cancel"}, TCase{"ok", "Save"}}) {
    SCOPED_TRACE(std::string(c.Mode) + " " + c.End);
    mode = c.Mode;
    fAsked.clear();
    fFlags.clear();
    TGeoSite site, before;
    SiteTestFill(site, 45, 8);
    before.CopyInst(site);
    auto dlg = Open(site, kSiteFormChooser);
    dlg->HttpClient = &client;
    const bool abort = std::string(c.End) == "abort";
    dlg->OnImportProgress = [abort](TThreadProgressForm& aForm) {
      if (!abort) return;
      aForm.ConfirmAbort = [](TThreadProgressForm&) { return true; };
      aForm.Sink().HoldReportsUntilAbort();
      aForm.OnRefresh = [](TThreadProgressForm& f) {
        if (f.Sink().Updates() > 0 && !f.Sink().AbortRequested()) f.Abort();
      };
    };
    ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
    // The PVGIS version's caption is enabled with its combo, for PVGIS alone.
    auto* version = dlg->findChild<QComboBox*>(QStringLiteral("PVGISverComboB"));
    auto* versionCaption = dlg->findChild<QLabel*>(QStringLiteral("PVGISverComboBLabel"));
    ASSERT_TRUE(version != nullptr && versionCaption != nullptr);
    EXPECT_EQ(versionCaption->isEnabled(), version->isEnabled());
    QTest::mouseClick(dlg->SourceButton(sisPVGIS), Qt::LeftButton);
    EXPECT_TRUE(version->isEnabled() && versionCaption->isEnabled());
    ASSERT_TRUE(dlg->ImportButton()->isEnabled());
    QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
    const bool noData = std::string(c.End) == "nodata";
    if (std::string(c.End) == "failed" || noData || abort) {
      // Nothing changed, nothing left; a failure says why, an abort says nothing. A place the service has no data
      // for is told in a box whose Help button opens the page on the services' coverage.
      EXPECT_EQ(site.isEqual(before), 0u);
      EXPECT_TRUE(dlg->StagedMeteo().empty());
      EXPECT_EQ(std::count(fFlags.begin(), fFlags.end(), 48), abort || noData ? 0 : 1);
      EXPECT_EQ(std::count(fFlags.begin(), fFlags.end(), 16432), noData ? 1 : 0);
      EXPECT_EQ(ThreadGlobalVars().WMHelpSection, noData ? kSiteImportHelpTopic : -1);
      ThreadGlobalVars().WMHelpSection = -1;
      dlg->reject();
      continue;
    }
    ASSERT_FALSE(dlg->StagedMeteo().empty()) << (fAsked.empty() ? std::string() : fAsked.back().toStdString());
    EXPECT_TRUE(std::filesystem::exists(dlg->StagedMeteo()));
    EXPECT_EQ(metFiles(), metBefore);  // not in the meteo folder before Save
    EXPECT_EQ(dlg->Tabs()->currentWidget(), dlg->MeteoTab());
    EXPECT_EQ(site.SiteName, "Piemonte");
    EXPECT_TRUE(site.isSourceType(tSourceTypeMet::stPVGISweb));
    EXPECT_EQ(site.SourceValM, "PVGIS api TMY");  // the source's own name in the catalogue
    EXPECT_GT(site.GlobalM[13], 3000);  // about 1500 kWh/m2 a year in Piedmont
    const std::string staged = dlg->StagedMeteo();
    if (std::string(c.End) == "Cancel") {
      QTest::mouseClick(dlg->CancelButton(), Qt::LeftButton);
      EXPECT_EQ(site.isEqual(before), 0u);
      EXPECT_FALSE(std::filesystem::exists(staged));
      EXPECT_EQ(metFiles(), metBefore);
      continue;
    }
    // The year is saved through the save dialog of objects, under its default name.
    std::string offeredName;
    int offeredStyle = 0;
    dlg->SaveMeteoAs = [&](TMeteo& bMeteo, int aStyle) {
      offeredName = bMeteo.NomF;
      offeredStyle = aStyle;
      EXPECT_EQ(bMeteo.NomFSource, site.NomF);
      EXPECT_EQ(bMeteo.Comment, bMeteo.SiteM + ";" + bMeteo.SourceM + ";" + bMeteo.TypeM);
      // The year's own site names the site's file and its source.
      EXPECT_EQ(bMeteo.SiteMet.SourceValM, site.NomF + " -- " + site.SourceValM);
      return SaveObjPVDialog(bMeteo, dlg.get(), aStyle, QStringLiteral("Save"), QString::fromStdString(meteoDir),
                             [](TSaveObjPVForm& f) { QTest::mouseClick(f.SaveButton(), Qt::LeftButton); });
    };
    QTest::mouseClick(dlg->SaveButton(), Qt::LeftButton);
    ASSERT_EQ(dlg->result(), mrOk) << (fAsked.empty() ? std::string() : fAsked.back().toStdString());
    EXPECT_EQ(offeredStyle, 80);
    EXPECT_EQ(std::filesystem::path(dlg->SavedMeteoFile()).filename().string(), offeredName);
    // A typical year of a free service is said so, then offered.
    EXPECT_NE(std::find(fAsked.begin(), fAsked.end(),
                        UiText("TypicalMeteoImported", toCapital) + QStringLiteral("\n\n") +
                            UiText("DoYouWantSaveItFeminine", toCapital)),
              fAsked.end());
    // Told as a sentence; the file named from the site and its source, without blanks or commas.
    const auto saved = std::find_if(fAsked.begin(), fAsked.end(),
                                    [](const QString& t) { return t.contains(QStringLiteral("is now saved in")); });
    ASSERT_NE(saved, fAsked.end());
    EXPECT_TRUE(saved->startsWith(QStringLiteral("The geographic site "))) << saved->toStdString();
    const std::string savedName = std::filesystem::path(dlg->SavedSiteFile()).filename().string();
    EXPECT_EQ(savedName.find_first_of(" ,;"), std::string::npos) << savedName;
    EXPECT_EQ(savedName.find("__"), std::string::npos) << savedName;
    EXPECT_TRUE(savedName.starts_with("Piemonte_")) << savedName;
    TGeoSite read;
    ASSERT_TRUE(ReadGeoSiteFile(dlg->SavedSiteFile(), read).HasNoFatalError());
    EXPECT_EQ(read.isEqual(site), 0u) << read.isEqual(site);
    ASSERT_FALSE(dlg->SavedMeteoFile().empty());
    EXPECT_EQ(metFiles(), metBefore + 1);
    std::unique_ptr<TObjPV> meteo;
    ASSERT_TRUE(ReadObjetPV(pvMeteo, dlg->SavedMeteoFile(), meteo).HasNoFatalError());
    auto* met = dynamic_cast<TMeteo*>(meteo.get());
    ASSERT_NE(met, nullptr);
    EXPECT_NEAR(met->SiteMet.Latitude, site.Latitude, 1e-4);
    TListeObjetsPV* sites = DatabaseListOfType(pvSite);
    const int k = sites->NoObjetFich(std::filesystem::path(dlg->SavedSiteFile()).filename().string());
    EXPECT_GT(k, 0);
    EXPECT_EQ(InitVar->LastSite, k);
    EXPECT_GT(DatabaseListOfType(pvMeteo)->NoObjetFich(std::filesystem::path(dlg->SavedMeteoFile()).filename().string()), 0);
    std::filesystem::remove(dlg->SavedSiteFile());
    std::filesystem::remove(dlg->SavedMeteoFile());
  }
}

// Cancel leaves nothing the user did not keep: the year an account service wrote at its import goes with it, from
// the meteo folder and from the meteo list.
TEST_F(SiteFormTest, CancelAfterAnAccountServicesImportRemovesTheYearItWrote) {
  const std::filesystem::path met = std::filesystem::temp_directory_path() / "tarvik_service_cancel" / "Service_year.MET";
  std::filesystem::create_directories(met.parent_path());
  std::filesystem::copy_file(std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Meteo" /
                                 "Greensboro_USA_TMY3.MET",
                             met, std::filesystem::copy_options::overwrite_existing);
  TGeoSiteForm::SetServiceDialog(sisSolargis, [&met](QWidget*, TGeoSite& bSite, std::string& aPath) {
    bSite.SetSourceType(tSourceTypeMet::stSolargisAPI);
    aPath = met.string();
    return static_cast<int>(mrOk);
  });
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  InitVar->LastMeteo = 1;
  auto dlg = Open(site, kSiteFormChooser);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  QTest::mouseClick(dlg->SourceButton(sisSolargis), Qt::LeftButton);
  QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
  const std::filesystem::path written = dlg->StagedMeteo();
  ASSERT_TRUE(std::filesystem::exists(written));
  ASSERT_GT(DatabaseListOfType(pvMeteo)->NoObjetFich(written.filename().string()), 0);
  QTest::keyClick(dlg.get(), Qt::Key_Escape);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_FALSE(std::filesystem::exists(written));
  EXPECT_LE(DatabaseListOfType(pvMeteo)->NoObjetFich(written.filename().string()), 0);
  EXPECT_EQ(InitVar->LastMeteo, 1);
  std::filesystem::remove(written);
  RegisterSiteDialogServices();
}

// A new site given a year an account service made for its point: its coordinates are locked, and what would move
// the site away from them (look-ups, map point, other imports, new site, line and table transfers) is hidden.
TEST_F(SiteFormTest, AServicesYearForANewSiteHidesWhatWouldMoveIt) {
  const std::filesystem::path met = std::filesystem::temp_directory_path() / "tarvik_service_lock" / "Service_year.MET";
  std::filesystem::create_directories(met.parent_path());
  std::filesystem::copy_file(std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Meteo" /
                                 "Greensboro_USA_TMY3.MET",
                             met, std::filesystem::copy_options::overwrite_existing);
  TGeoSiteForm::SetServiceDialog(sisSolargis, [&met](QWidget*, TGeoSite& bSite, std::string& aPath) {
    bSite.SetSourceType(tSourceTypeMet::stSolargisAPI);
    aPath = met.string();
    return static_cast<int>(mrOk);
  });
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  site.SetNewObj();
  auto dlg = Open(site, kSiteFormChooser);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  QTest::mouseClick(dlg->SourceButton(sisSolargis), Qt::LeftButton);
  QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
  const std::filesystem::path written = dlg->StagedMeteo();
  ASSERT_FALSE(written.empty());
  for (const char* name : {"GetFromCoordBtn", "GetFromNameBtn", "ImportGmapDataBtn", "DataImportGroupB", "NewSiteBtn",
                           "ExportTableBtn", "ExportLineBtn", "ImportLineBtn"}) {
    const auto* w = dlg->findChild<QWidget*>(QLatin1String(name));
    ASSERT_NE(w, nullptr) << name;
    EXPECT_TRUE(w->isHidden()) << name;
  }
  QTest::keyClick(dlg.get(), Qt::Key_Escape);
  std::filesystem::remove(written);
  RegisterSiteDialogServices();
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// A typical year imported for a point, then the point moved away by the user: the question comes; No takes the
// imported place back (the year kept), Yes drops the year and its monthly values and keeps the new coordinates.
// Opened on the site of the meteo tables-and-graphs window, the dialog leaves that year's monthly values unchecked:
// a site without temperatures says so only when opened from elsewhere.
TEST_F(SiteFormTest, TheMeteoTablesWindowsSiteIsNotWarnedForItsMonthlyValues) {
  for (const char* parentName : {"MeteoTablesGraphsForm", "MeteoMensForm"}) {
    QWidget parent;
    parent.setObjectName(QLatin1String(parentName));
    TGeoSite site;
    SiteTestFill(site, 45, 8);
    site.SetSiteOption(lgoTempMDef, false);
    TGeoSiteForm dlg(&parent);
    dlg.Ask = [](const QString&, const QString&, int) { return 1; };
    dlg.HttpClient = &fNoWeb;
    dlg.Prepare(site, 0, kSiteFormMeteoView);
    ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(dlg));
    const bool fromTables = std::string(parentName) == "MeteoTablesGraphsForm";
    EXPECT_EQ(dlg.WarningLabel()->isVisible(), !fromTables) << parentName;
    EXPECT_EQ(dlg.WarningLabel()->text().isEmpty(), fromTables) << parentName << " "
                                                                << dlg.WarningLabel()->text().toStdString();
    dlg.reject();
  }
}

TEST_F(SiteFormTest, MovingAwayFromAnImportedYearsPlaceAsksWhetherToDropIt) {
  const std::string answer =
      SiteTestReadAll(std::string(TARVIK_SOURCE_DATA_DIR) + "/../tests/meteo/data/import/tmy_45.000_8.000_2005_2023.csv");
  tarvik_testing::TLoopbackServer server;
  server.Server().Get(R"(/api/v5_2/tmy)", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(answer, "text/csv");
  });
  TImportWebSettings settings;
  settings.PVGISAddress = server.Base() + "/api";
  SetImportWebSettings(settings);
  tarvik_testing::TLoopbackClient client;
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  site.SetNewObj();  // a site being made, never saved
  auto dlg = Open(site, kSiteFormChooser);
  dlg->HttpClient = &client;
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  QTest::mouseClick(dlg->SourceButton(sisPVGIS), Qt::LeftButton);
  QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
  ASSERT_FALSE(dlg->StagedMeteo().empty()) << (fAsked.empty() ? std::string() : fAsked.back().toStdString());
  ASSERT_TRUE(site.IsNewObj());
  const double importedLat = site.Latitude;
  ASSERT_GT(site.GlobalM[13], 3000);
  // Back in the dialog once the import's progress window is gone.
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  dlg->Tabs()->setCurrentWidget(dlg->GeoTab());
  QLineEdit* latitude = dlg->findChild<QLineEdit*>(QStringLiteral("LatitEdit"));
  ASSERT_NE(latitude, nullptr);
  ASSERT_TRUE(latitude->isVisible() && latitude->isEnabled() && !latitude->isReadOnly());
  const auto asked = [this] {
    return std::count_if(fAsked.begin(), fAsked.end(),
                         [](const QString& t) { return t.contains(QStringLiteral("more than 1 km")); });
  };
  // A few metres are the same place.
  Leave(latitude, QString::number(importedLat / kSiteTestDeg + 0.001, 'f', 4));
  EXPECT_EQ(asked(), 0);
  EXPECT_NEAR(site.Latitude / kSiteTestDeg, importedLat / kSiteTestDeg + 0.001, 1e-6);
  fAnswer = 7;
  Leave(latitude, QStringLiteral("46.5"));
  EXPECT_EQ(asked(), 1);
  EXPECT_NEAR(site.Latitude, importedLat, 1e-9);
  EXPECT_FALSE(dlg->StagedMeteo().empty());
  EXPECT_GT(site.GlobalM[13], 3000);
  fAnswer = 6;
  Leave(latitude, QStringLiteral("46.5"));
  EXPECT_EQ(asked(), 2);
  EXPECT_NEAR(site.Latitude / kSiteTestDeg, 46.5, 1e-9);
  EXPECT_TRUE(dlg->StagedMeteo().empty());
  EXPECT_EQ(site.SiteName, "Piemonte");
  EXPECT_FALSE(site.GetSiteOption(lgoGlobMDef));
  dlg->reject();
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// A site whose monthly values are already complete is overwritten by an account service's year only when the user
// agrees: No leaves it and opens no download.
TEST_F(SiteFormTest, AServicesYearOverwritesCompleteMonthlyValuesOnlyWhenTheUserAgrees) {
  int downloads = 0;
  TGeoSiteForm::SetServiceDialog(sisSolargis, [&downloads](QWidget*, TGeoSite&, std::string&) {
    ++downloads;
    return static_cast<int>(mrCancel);
  });
  TGeoSite site, before;
  SiteTestFill(site, 45, 8);
  for (int m = 1; m <= 12; ++m) site.VitVentM[static_cast<size_t>(m)] = 2.5;
  site.SetSiteOption(lgoWindMDef, true);
  site.UpdateYearValues();
  before.CopyInst(site);
  for (const int answer : {7, 6}) {
    SCOPED_TRACE(answer);
    fAnswer = answer;
    fAsked.clear();
    auto dlg = Open(site, kSiteFormChooser);
    ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
    QTest::mouseClick(dlg->SourceButton(sisSolargis), Qt::LeftButton);
    ASSERT_TRUE(dlg->ImportButton()->isEnabled());
    QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
    ASSERT_FALSE(fAsked.empty());
    EXPECT_TRUE(fAsked.front().contains(QStringLiteral("Solargis API"))) << fAsked.front().toStdString();
    EXPECT_EQ(downloads, answer == 6 ? 1 : 0);
    EXPECT_EQ(site.isEqual(before), 0u);
    // Keeping the values is no failure: the monthly tab shows them.
    if (answer == 7) {
      EXPECT_EQ(dlg->Tabs()->currentWidget(), dlg->MeteoTab());
    }
    dlg->reject();
  }
  RegisterSiteDialogServices();  // the program's own, as the home window installs them
}

// The year an account service wrote already is offered again with the saved site, to be named through the save
// dialog of objects; the question says under which name it stands.
TEST_F(SiteFormTest, AnAccountServicesWrittenYearIsOfferedForRenamingWithTheSavedSite) {
  // The service leaves its year in a folder of its own.
  const std::filesystem::path met = std::filesystem::temp_directory_path() / "tarvik_service_test" / "Service_year.MET";
  std::filesystem::create_directories(met.parent_path());
  std::filesystem::copy_file(std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Meteo" /
                                 "Greensboro_USA_TMY3.MET",
                             met, std::filesystem::copy_options::overwrite_existing);
  TGeoSiteForm::SetServiceDialog(sisSolargis, [&met](QWidget*, TGeoSite& bSite, std::string& aPath) {
    bSite.SetSourceType(tSourceTypeMet::stSolargisAPI);
    aPath = met.string();
    return static_cast<int>(mrOk);
  });
  TGeoSite site;
  SiteTestFill(site, 45, 8);
  auto dlg = Open(site, kSiteFormChooser);
  int style = 0;
  std::string offered;
  dlg->SaveMeteoAs = [&](TMeteo& bMeteo, int aStyle) {
    style = aStyle;
    offered = bMeteo.NomF;
    return static_cast<int>(mrCancel);
  };
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*dlg));
  Leave(dlg->findChild<QLineEdit*>(QStringLiteral("SiteEdit")), QStringLiteral("Torino"));
  QTest::mouseClick(dlg->SourceButton(sisSolargis), Qt::LeftButton);
  QTest::mouseClick(dlg->ImportButton(), Qt::LeftButton);
  // Written at once to the meteo folder under its default name and listed; the service's copy is gone.
  const std::filesystem::path written = dlg->StagedMeteo();
  ASSERT_TRUE(std::filesystem::equivalent(written.parent_path(), ObjPVTypeDir(pvMeteo))) << written;
  EXPECT_TRUE(std::filesystem::exists(written));
  EXPECT_FALSE(std::filesystem::exists(met));
  const int listed = DatabaseListOfType(pvMeteo)->NoObjetFich(written.filename().string());
  EXPECT_GT(listed, 0);
  EXPECT_EQ(InitVar->LastMeteo, listed);
  fAsked.clear();
  QTest::mouseClick(dlg->SaveButton(), Qt::LeftButton);
  ASSERT_EQ(dlg->result(), mrOk) << (fAsked.empty() ? std::string() : fAsked.back().toStdString());
  EXPECT_EQ(style, 84);
  EXPECT_EQ(offered, written.filename().string());
  const QString question = UiText("TypicalMeteoImported", toCapital) + QStringLiteral("\n\n") +
                           QString::fromStdString(T("METFileSavedAsXXWouldRename", {std::string_view(offered)}, toCapital));
  EXPECT_NE(std::find(fAsked.begin(), fAsked.end(), question), fAsked.end());
  EXPECT_TRUE(dlg->SavedMeteoFile().empty());    // the save dialog was left: not named again
  EXPECT_TRUE(std::filesystem::exists(written));  // the year written at the import stays
  std::filesystem::remove(dlg->SavedSiteFile());
  std::filesystem::remove(written);
  RegisterSiteDialogServices();
}

}  // namespace
}  // namespace tarvik::ui
