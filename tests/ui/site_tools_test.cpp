// The solar tools of the site folder as a user works in them, on a copy of the demo tree: the creation of a
// transposition factor table (the description that follows the source, an aborted accumulation that offers nothing
// for saving, a complete one saved), the transposition tool's display modes and months (the season names by
// hemisphere), and the solar parameters tool's clear-day grid (its column count), step rules and bounds, and the
// clash of plane kinds among the chosen parameters.
#include <functional>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "meteo/meteo_transp.h"
#include "plot/solar/solar_param_plots.h"
#include "util/tables/cell_table.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/tabl_form.h"
#include "plot/engine/recording_canvas.h"
#include "report/document/page_canvas.h"
#include "report/document/print.h"
#include "util/text/dates.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/site/solar_parameters_form.h"
#include "ui/site/sun_path_form.h"
#include "presizing_test_support.h"
#include "ui/site/transposition_create_form.h"
#include "ui/site/transposition_form.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/sort_object.h"
#include "site/site_lists.h"
#include "ui_test_app.h"
#include "util/core/texts.h"
#include "util/core/global_vars.h"

namespace tarvik::ui {
namespace {

constexpr double kStDeg = 0.01745329;

// A radio button or a check box takes a click on its mark or its text only: the click goes to its mark.
void StClickMark(QAbstractButton* aButton) {
  QTest::mouseClick(aButton, Qt::LeftButton, {}, QPoint(8, aButton->height() / 2));
}

class SiteToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("site_tools_demo"));
    QDir demo(projects);
    demo.cdUp();
    Meteo = demo.filePath(QStringLiteral("Meteo"));
    Sites = demo.filePath(QStringLiteral("Sites"));
  }
  QString Meteo, Sites;
};

TEST_F(SiteToolsTest, CreationAbortedSavesNothingThenACompleteRunIsSaved) {
  TTransposCreateForm dlg(nullptr);
  dlg.MeteoFolder = Meteo;
  dlg.SiteFolder = Sites;
  int saves = 0;
  bool heldFactors = false;
  dlg.RunSave = [&](TMeteoTransp& aTable) {
    ++saves;
    heldFactors = (aTable.Calcul & 1u) != 0 && aTable.TableTranspos[6] && !aTable.TableTranspos[6]->Table.empty();
    return static_cast<int>(mrNoToAll);  // 13: saved
  };
  bool abort = true;
  dlg.OnRunStart = [&abort](TThreadProgressForm& aProgress) {
    aProgress.ConfirmAbort = [](TThreadProgressForm&) { return true; };
    if (!abort) return;
    // The run waits at its first report until the window has pressed Abort.
    aProgress.Sink().HoldReportsUntilAbort();
    aProgress.OnRefresh = [](TThreadProgressForm& p) {
      if (p.Sink().Updates() > 0) p.Abort();
    };
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  // The source choice names a file, unlike the report title sharing the older key.
  EXPECT_EQ(dlg.HourlyButton()->text(), QStringLiteral("Hourly meteo file"));
  // The description follows the meteo file's site.
  EXPECT_EQ(dlg.CommentEdit()->text().left(8), QStringLiteral("FT for G"));
  dlg.ResolutionButton(1)->click();
  QTest::mouseClick(dlg.GenerateButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.LastRun, trAborted);
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.Session().Table().Calcul & 1u, 0u);
  abort = false;
  QTest::mouseClick(dlg.GenerateButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.LastRun, trDone);
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(heldFactors);
  EXPECT_EQ(dlg.Session().Table().TypeResol, 1);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), mrNoToAll);
}

// A table from a site's monthly values, then another from an hourly file, as a user makes them one after the
// other: the first tells once that the outside generator is missing and builds its year itself; the save box names
// a transposition table; each table says the source it was built from, and its title no empty country.
TEST_F(SiteToolsTest, CreationFromMonthlyValuesThenFromAnHourlyFileEachFromItsOwnSource) {
  struct TSeen {
    std::string Source, Title, SaveTitle, SaveLine;
  };
  const auto run = [this](bool aMonthly, std::vector<QString>& bInformed) {
    TSeen seen;
    TTransposCreateForm dlg(nullptr);
    dlg.MeteoFolder = Meteo;
    dlg.SiteFolder = Sites;
    dlg.Inform = [&bInformed](const QString&, const QString& aText) { bInformed.push_back(aText); };
    dlg.Tell = [](const QString& aText) { ADD_FAILURE() << aText.toStdString(); };
    dlg.RunSave = [&seen](TMeteoTransp& aTable) {
      seen.Source = aTable.NomMeteoHor;
      seen.Title = aTable.TitreGeneral();
      seen.SaveTitle = aTable.SaveObjComment(true, false);
      seen.SaveLine = aTable.SaveObjComment(false, false);
      return static_cast<int>(mrCancel);
    };
    tarvik_testing::ShowFilledAndActive(dlg);
    dlg.ResolutionButton(1)->click();
    if (aMonthly) {
      StClickMark(dlg.MonthlyButton());
      tarvik_testing::Choose(dlg.SiteCombo(), dlg.SiteCombo()->findText(QStringLiteral("Greensboro_USA")));
    }
    tarvik_testing::Press(dlg.GenerateButton());
    EXPECT_EQ(dlg.LastRun, trDone);
    return seen;
  };
  std::vector<QString> informed;
  ThreadGlobalVars().MNNetDataImportWarningDisplayed = false;
  const TSeen monthly = run(true, informed);
  EXPECT_EQ(informed.size(), 1u);
  EXPECT_EQ(monthly.Source, "TempSyn.Met");
  const TSeen hourly = run(false, informed);
  EXPECT_EQ(informed.size(), 1u);  // once a run of the program
  EXPECT_NE(hourly.Source, "TempSyn.Met");
  EXPECT_TRUE(QString::fromStdString(hourly.Source).endsWith(QStringLiteral(".MET"), Qt::CaseInsensitive)) << hourly.Source;
  for (const TSeen& s : {monthly, hourly}) {
    EXPECT_EQ(s.Title.find("()"), std::string::npos) << s.Title;
    EXPECT_EQ(s.SaveTitle.find("Undefined"), std::string::npos) << s.SaveTitle;
    EXPECT_EQ(s.SaveLine.find("Undefined"), std::string::npos) << s.SaveLine;
  }
}

TEST_F(SiteToolsTest, CreationDescriptionIsTheUsersOnceTyped) {
  TTransposCreateForm dlg(nullptr);
  dlg.MeteoFolder = Meteo;
  dlg.SiteFolder = Sites;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  tarvik_testing::RetypeEdit(dlg.CommentEdit(), QStringLiteral("My roof"));
  dlg.MonthlyButton()->setFocus();
  // A busy cursor left by what ran before goes with the refresh of a choice.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  StClickMark(dlg.MonthlyButton());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
  EXPECT_EQ(dlg.Session().TypeSource, 2);
  EXPECT_TRUE(dlg.SiteCombo()->isEnabled());
  EXPECT_FALSE(dlg.MeteoCombo()->isEnabled());
  EXPECT_EQ(dlg.CommentEdit()->text(), QStringLiteral("My roof"));
  EXPECT_EQ(dlg.Session().Table().Comment, "My roof");
}

// The sites of the monthly source are narrowed down by their country; choosing a country takes its first site.
TEST_F(SiteToolsTest, CreationSitesAreNarrowedDownByCountry) {
  QFile demo(Sites + QStringLiteral("/Greensboro_USA.SIT"));
  ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
  QByteArray text = demo.readAll();
  text.replace("SiteName=Greensboro", "SiteName=Geneva").replace("Country=USA", "Country=Switzerland");
  QFile other(Sites + QStringLiteral("/Geneva_CH.SIT"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write(text);
  other.close();
  TTransposCreateForm dlg(nullptr);
  dlg.MeteoFolder = Meteo;
  dlg.SiteFolder = Sites;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QComboBox* countries = dlg.CountryCombo();
  ASSERT_NE(countries, nullptr);
  EXPECT_FALSE(countries->isEnabled());
  StClickMark(dlg.MonthlyButton());
  ASSERT_TRUE(countries->isEnabled());
  ASSERT_EQ(countries->count(), 3);
  EXPECT_EQ(countries->itemText(1), QStringLiteral("Switzerland"));
  EXPECT_EQ(dlg.SiteCombo()->count(), 2);
  struct TCase {
    const char* Country;
    const char* Site;
  };
  for (const TCase c : {TCase{"USA", "Greensboro"}, TCase{"Switzerland", "Geneva"}}) {
    SCOPED_TRACE(c.Country);
    tarvik_testing::Choose(countries, countries->findText(QString::fromLatin1(c.Country)));
    ASSERT_EQ(dlg.SiteCombo()->count(), 1);
    ASSERT_NE(dlg.Session().SourceSite(), nullptr);
    EXPECT_EQ(dlg.Session().SourceSite()->SiteName, c.Site);
    EXPECT_EQ(dlg.CommentEdit()->text(), QStringLiteral("FT for ") + QString::fromLatin1(c.Site));
  }
  tarvik_testing::Choose(countries, 0);
  EXPECT_EQ(dlg.SiteCombo()->count(), 2);
}

// Without a folder of its own the monthly source is the program's sites list, opened on the country and the town
// last used; a town chosen becomes the last used, and a table made keeps its meteo file as the last used.
TEST_F(SiteToolsTest, CreationOpensOnTheSourcesLastUsedAndKeepsTheOnesChosen) {
  auto* sites = dynamic_cast<TListeLieuGeogr*>(DatabaseListOfType(pvSite));
  ASSERT_NE(sites, nullptr);
  ASSERT_TRUE(InitVar);
  const int keptSite = InitVar->LastSite, keptMeteo = InitVar->LastMeteo;
  if (sites->NObjets == 0) {
    std::unique_ptr<TObjPV> first;
    sites->SetupListe(first, 0, 2);
  }
  // The site last used: a user's site of a country whose database town comes first in the list; and a town of
  // another country.
  QFile demo(Sites + QStringLiteral("/Greensboro_USA.SIT"));
  ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
  QByteArray text = demo.readAll();
  text.replace("SiteName=Greensboro", "SiteName=Lausanne").replace("Country=USA", "Country=Switzerland");
  std::error_code ec;
  std::filesystem::create_directories(ObjPVTypeDir(pvSite), ec);
  QFile mine(QString::fromStdString(ObjPVTypeDir(pvSite) + "/Lausanne_CH.SIT"));
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.write(text);
  mine.close();
  const int last = sites->AddFromNomFich("Lausanne_CH.SIT");
  ASSERT_GT(last, 0);
  ASSERT_EQ(sites->SortObject(last)->Pays, "Switzerland");
  int other = 0;
  for (int k = 1; k <= sites->NObjets && other == 0; ++k) {
    const TSortObject* o = sites->SortObject(k);
    if (o != nullptr && !o->Site.empty() && !o->Pays.empty() && o->Pays != "Switzerland") other = k;
  }
  ASSERT_GT(other, 0);
  InitVar->LastSite = last;
  InitVar->LastMeteo = 0;
  {
    TTransposCreateForm dlg(nullptr);
    dlg.MeteoFolder = Meteo;
    dlg.Tell = [](const QString&) {};
    dlg.RunSave = [](TMeteoTransp&) { return static_cast<int>(mrCancel); };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    StClickMark(dlg.MonthlyButton());
    EXPECT_EQ(dlg.CountryCombo()->currentText().toStdString(), sites->SortObject(last)->Pays);
    EXPECT_EQ(dlg.SiteCombo()->currentData().toInt(), last);
    ASSERT_NE(dlg.Session().SourceSite(), nullptr);
    EXPECT_EQ(dlg.Session().SourceSite()->SiteName, sites->SortObject(last)->Site);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.CountryCombo(), QString::fromStdString(sites->SortObject(other)->Pays)));
    const int at = dlg.SiteCombo()->findData(other);
    ASSERT_GE(at, 0);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.SiteCombo(), at));
    EXPECT_EQ(dlg.Session().SourceSite()->SiteName, sites->SortObject(other)->Site);
    EXPECT_EQ(InitVar->LastSite, other);
    dlg.reject();
  }
  // The hourly source: the table made keeps its file as the meteo last used, in the program's meteo list.
  TListeObjetsPV* meteos = DatabaseListOfType(pvMeteo);
  ASSERT_NE(meteos, nullptr);
  const std::string userMeteo = ObjPVTypeDir(pvMeteo) + "/Greensboro_USA_TMY3.MET";
  std::filesystem::create_directories(ObjPVTypeDir(pvMeteo), ec);
  std::filesystem::copy_file((Meteo + QStringLiteral("/Greensboro_USA_TMY3.MET")).toStdString(), userMeteo,
                             std::filesystem::copy_options::overwrite_existing, ec);
  ASSERT_FALSE(ec) << ec.message();
  const int listed = meteos->AddFromNomFich("Greensboro_USA_TMY3.MET");
  ASSERT_GT(listed, 0);
  {
    TTransposCreateForm dlg(nullptr);
    dlg.MeteoFolder = QString::fromStdString(ObjPVTypeDir(pvMeteo));
    dlg.RunSave = [](TMeteoTransp&) { return static_cast<int>(mrCancel); };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    ASSERT_GT(dlg.MeteoCombo()->count(), 0);
    dlg.ResolutionButton(1)->click();
    tarvik_testing::Press(dlg.GenerateButton());
    EXPECT_EQ(dlg.LastRun, trDone);
    EXPECT_EQ(InitVar->LastMeteo, listed);
  }
  InitVar->LastSite = keptSite;
  InitVar->LastMeteo = keptMeteo;
}

// The monthly factors are shown in the table window, named by their table; the creation dialog opens on its
// parent's left edge, 100 pixels below its top.
TEST_F(SiteToolsTest, TheMonthlyFactorsWindowIsNamedAndTheCreationDialogPlaced) {
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("site_tools_caption"));
  TTransposCreateSession made;
  ASSERT_FALSE(made.LoadMeteo((Meteo + QStringLiteral("/Greensboro_USA_TMY3.MET")).toStdString()).HasFatalError());
  made.Table().TypeResol = 1;
  ASSERT_EQ(made.PrepareSource({}).ErrCode, ecNone);
  ASSERT_TRUE(made.Accumulate([](double, const std::string&) { return true; }));
  ASSERT_FALSE(made.Table().WriteObj(made.Table().NomF, folder.toStdString() + "/").HasFatalError());
  TTranspositionForm dlg(nullptr);
  dlg.Folder = folder;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NE(dlg.Session().Table(), nullptr);
  QString caption;
  tarvik_testing::WhenModal<TTablForm>([&caption](TTablForm& aForm) {
    caption = aForm.windowTitle();
    aForm.reject();
  });
  QTest::mouseClick(dlg.MonthlyButton(), Qt::LeftButton);
  EXPECT_FALSE(caption.isEmpty());
  TTransposCreateForm create(&dlg);
  EXPECT_EQ(create.PosX, -4);
  EXPECT_EQ(create.PosY, -100);
  EXPECT_NE(dlg.PosX, -4) << "the tool keeps the default placement";
}

TEST_F(SiteToolsTest, TranspositionModesMonthsAndSeasonNamesByHemisphere) {
  // A table of the demo year at the fast grid in a folder of its own.
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("site_tools_tft"));
  TTransposCreateSession made;
  ASSERT_FALSE(made.LoadMeteo((Meteo + QStringLiteral("/Greensboro_USA_TMY3.MET")).toStdString()).HasFatalError());
  made.Table().TypeResol = 1;
  ASSERT_EQ(made.PrepareSource({}).ErrCode, ecNone);
  ASSERT_TRUE(made.Accumulate([](double, const std::string&) { return true; }));
  ASSERT_FALSE(made.Table().WriteObj(made.Table().NomF, folder.toStdString() + "/").HasFatalError());

  TTranspositionForm dlg(nullptr);
  dlg.Folder = folder;
  int plots = 0;
  dlg.ShowPlot = [&plots](TPlot&, const QString&) { ++plots; };
  dlg.ShowTable = [](TTableau&, const QString&, const QString&) {};
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NE(dlg.Session().Table(), nullptr);
  TMeteoTransp& t = *dlg.Session().Table();
  EXPECT_EQ(dlg.ModeButton(2)->text(), QString::fromStdString(T("Summer_Apr_Sep", toCapital)));
  struct TCase {
    int Mode;
    const char* Months;  // January first
  };
  for (const TCase& c : {TCase{2, "000111111000"}, TCase{3, "111000000111"}, TCase{4, "100000000000"},
                         TCase{1, "111111111111"}}) {
    StClickMark(dlg.ModeButton(c.Mode));
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(t.MoisAff[m], c.Months[m - 1] == '1') << c.Mode << " month " << m;
    EXPECT_EQ(dlg.MonthBox(5)->isEnabled(), c.Mode == 4) << c.Mode;
  }
  // Selected months: January alone; a box ticked adds its month.
  StClickMark(dlg.ModeButton(4));
  StClickMark(dlg.MonthBox(7));
  EXPECT_TRUE(t.MoisAff[1] && t.MoisAff[7] && !t.MoisAff[6]);
  EXPECT_TRUE(dlg.ModeButton(4)->isChecked());
  QTest::mouseClick(dlg.GraphButton(), Qt::LeftButton);
  EXPECT_EQ(plots, 1);
  // The monthly table sums all twelve months and keeps the choice.
  dlg.Session().PrepareAllMonths();
  EXPECT_TRUE(t.MoisAff[7] && !t.MoisAff[6]);
  EXPECT_EQ(t.TypeAff, 4);
  // South of the equator (and on it) the seasons' names swap, their months stay.
  for (const double lat : {-30.0, 0.0}) {
    t.fGeoSite.Latitude = lat * kStDeg;
    dlg.Refresh();
    EXPECT_EQ(dlg.ModeButton(2)->text(), QString::fromStdString(T("Winter_Apr_Sep", toCapital))) << lat;
    EXPECT_EQ(dlg.ModeButton(3)->text(), QString::fromStdString(T("Summer_Oct_Mar", toCapital))) << lat;
    StClickMark(dlg.ModeButton(2));
    EXPECT_TRUE(t.MoisAff[4] && t.MoisAff[9] && !t.MoisAff[10]) << lat;
  }
  EXPECT_EQ(dlg.HorizonLabel()->text(), QString::fromStdString(T("FreeHorizon", toCapital)));
  EXPECT_FALSE(dlg.HorizonButton()->isVisible());
}

TEST(SolarParametersSession, ClearDayColumnCount) {
  struct TCase {
    double TiltBeginDeg, TiltStepDeg;
    int NTilt, NAzim, Total;
  };
  // A horizontal plane in the grid is counted once (the two horizontal columns hold it).
  for (const TCase& c : {TCase{0, 15, 9, 24, 8 * 24 + 2}, TCase{10, 15, 9, 24, 9 * 24 + 2},
                         TCase{0, 0, 3, 5, 2 * 5 + 2}, TCase{90, 10, 1, 30, 32}}) {
    TSolarParametersSession s;
    TParamSolaires& t = s.Tool();
    t.TiltBegin = c.TiltBeginDeg * kStDeg;
    t.TiltStep = c.TiltStepDeg * kStDeg;
    t.TiltNbVal = static_cast<int16_t>(c.NTilt);
    t.AzimNBVal = static_cast<int16_t>(c.NAzim);
    EXPECT_EQ(s.NbValTotal(), c.Total) << c.TiltBeginDeg << " " << c.NTilt;
  }
  EXPECT_EQ(TSolarParametersSession().NbValTotal(), 194);
}

TEST(SolarParametersSession, PlaneKindsOfTheChosenParameters) {
  // Sun's azimuth (no plane) with the incidence angle (fixed plane): accepted; a sheds factor then clashes.
  const auto ok = TSolarParametersSession::PlaneKindOf({5, 21}, 1);
  EXPECT_TRUE(ok.Clash.empty());
  EXPECT_EQ(ok.Kind, ftFixedPlane);
  EXPECT_EQ(ok.Calcul & 1u, 1u);
  const auto clash = TSolarParametersSession::PlaneKindOf({5, 21, 66}, 1);
  EXPECT_EQ(clash.First, "Fixed plane");
  EXPECT_EQ(clash.Clash, "Sheds");
  EXPECT_EQ(TSolarParametersSession::PlaneKindOf({61}, 1).Calcul, 3u);  // the IAM needs the plane and b0
  EXPECT_EQ(TSolarParametersSession::PlaneKindOf({4}, 5).Calcul, 2u);   // the clear-day graph takes b0
}

// The plane typed (tilt 35 deg, azimuth 20 deg) stays through the choice of a parameter of each plane kind: the
// kind's defaults set the rest of the orientation, never the plane the user typed.
TEST(SolarParametersSession, ChoosingAPlaneKindKeepsTheTypedPlane) {
  for (const int param : {21, 66, 70, 32}) {  // a fixed plane, sheds, sun shields, a horizontal axis
    TSolarParametersSession s;
    TOrientParams& o = s.Tool().OrientParams();
    o.InstTilt = 35 * kStDeg;
    o.InstAzim = 20 * kStDeg;
    const auto kind = TSolarParametersSession::PlaneKindOf({param}, 1);
    ASSERT_TRUE(kind.Clash.empty()) << param;
    s.ApplyPlaneKind(kind);
    EXPECT_EQ(s.Tool().OrientParams().FieldType(), kind.Kind) << param;
    EXPECT_NEAR(s.Tool().OrientParams().InstTilt, 35 * kStDeg, 1e-12) << param;
    EXPECT_NEAR(s.Tool().OrientParams().InstAzim, 20 * kStDeg, 1e-12) << param;
  }
}

// Without a folder of its own the tool offers the program's sites by country, opens on the site last used and
// keeps the one chosen as the last.
TEST_F(SiteToolsTest, SolarParametersOfferTheSitesListByCountryFromTheLastSite) {
  auto* sites = dynamic_cast<TListeLieuGeogr*>(DatabaseListOfType(pvSite));
  ASSERT_NE(sites, nullptr);
  ASSERT_TRUE(InitVar);
  const int keptSite = InitVar->LastSite;
  const tRegion keptRegion = InitVar->LastRegion;
  if (sites->NObjets == 0) {
    std::unique_ptr<TObjPV> first;
    sites->SetupListe(first, 0, 2);
  }
  // The last database town with a country, and a town of another country.
  int last = 0, other = 0;
  for (int k = sites->NObjets; k >= 1 && (last == 0 || other == 0); --k) {
    const TSortObject* o = sites->SortObject(k);
    if (o == nullptr || o->Site.empty() || o->Pays.empty() || !o->IsOriginalDB()) continue;
    if (last == 0) last = k;
    else if (o->Pays != sites->SortObject(last)->Pays) other = k;
  }
  ASSERT_GT(last, 0);
  ASSERT_GT(other, 0);
  InitVar->LastSite = last;
  {
    TSolarParametersForm dlg(nullptr);
    // The keys step through the towns on their way: a user's site of another test, gone since, is said.
    dlg.Tell = [](const QString&) {};
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    EXPECT_TRUE(dlg.CountryCombo()->isVisible());
    EXPECT_EQ(dlg.CountryCombo()->currentText().toStdString(), sites->SortObject(last)->Pays);
    EXPECT_EQ(dlg.SiteCombo()->currentData().toInt(), last);
    EXPECT_EQ(dlg.Session().Site().SiteName, sites->SortObject(last)->Site);
    // Another country, then its town: the site read, and kept as the last one.
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.CountryCombo(), QString::fromStdString(sites->SortObject(other)->Pays)));
    const int at = dlg.SiteCombo()->findData(other);
    ASSERT_GE(at, 0);
    for (int i = 0; i < dlg.SiteCombo()->count(); ++i)
      EXPECT_TRUE(dlg.SiteCombo()->itemText(i).endsWith(QString::fromStdString(" (" + sites->SortObject(other)->Pays + ")")));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.SiteCombo(), at));
    EXPECT_EQ(dlg.Session().Site().SiteName, sites->SortObject(other)->Site);
    EXPECT_EQ(InitVar->LastSite, other);
    // A position typed by hand is no town of the list any more: the country box says so, the comment keeps the
    // country the list showed.
    const QString otherCountry = QString::fromStdString(sites->SortObject(other)->Pays);
    tarvik_testing::RetypeEdit(dlg.LatitudeEdit(),
                               QString::number(dlg.Session().Site().Latitude / kStDeg + 1, 'f', 1));
    QTest::keyClick(dlg.LatitudeEdit(), Qt::Key_Tab);
    QTRY_COMPARE(QString::fromStdString(dlg.Session().Site().SiteName), QStringLiteral("Undefined"));
    EXPECT_EQ(dlg.CountryCombo()->currentIndex(), 0);
    EXPECT_EQ(dlg.CountryCombo()->currentText(), UiText("Undefined", toCapital));
    EXPECT_EQ(QString::fromStdString(dlg.Session().Site().Comment),
              QStringLiteral("Undefined;") + otherCountry + QStringLiteral(";0"));
    dlg.reject();
  }
  InitVar->LastSite = keptSite;
  InitVar->LastRegion = keptRegion;
}

TEST_F(SiteToolsTest, SolarParametersClearDayPageStepsAndBounds) {
  TSolarParametersForm dlg(nullptr);
  dlg.SiteFolder = Sites;
  QString told;
  dlg.Tell = [&told](const QString& aText) { told = aText; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.Pages()->setCurrentIndex(4);
  EXPECT_EQ(dlg.TotalLabel()->text(), QStringLiteral("194"));
  // The date moves to the first day of its month at midnight.
  EXPECT_EQ(dlg.Session().Tool().DateDeb.Day, 1);
  EXPECT_EQ(dlg.Session().Tool().DateDeb.Hour, 0);
  tarvik_testing::RetypeEdit(dlg.TiltBeginEdit(), QStringLiteral("10"));
  dlg.AzimNbEdit()->setFocus();
  QTRY_COMPARE(dlg.TotalLabel()->text(), QStringLiteral("218"));
  // Daily sums: step 1, b0 0 and disabled; minutes: step 60, b0 enabled.
  tarvik_testing::RetypeEdit(dlg.ClearDayB0Edit(), QStringLiteral("0.05"));
  dlg.AlbedoEdit()->setFocus();
  QTRY_COMPARE(dlg.Session().Tool().CDB0IAM, 0.05);
  StClickMark(dlg.ClearDayDaily());
  EXPECT_EQ(dlg.Session().Tool().CDStepValue, 1);
  EXPECT_EQ(dlg.Session().Tool().CDB0IAM, 0.0);
  EXPECT_FALSE(dlg.ClearDayB0Edit()->isEnabled());
  StClickMark(dlg.ClearDayMinutes());
  EXPECT_EQ(dlg.Session().Tool().CDStepValue, 60);
  EXPECT_TRUE(dlg.ClearDayB0Edit()->isEnabled());
  // Out of range: refused, the model keeps its values.
  struct TBad {
    QLineEdit* Edit;
    const char* Text;
  };
  for (const TBad& b : {TBad{dlg.AlbedoEdit(), "1.5"}, TBad{dlg.ClearDayB0Edit(), "0.9"},
                        TBad{dlg.ClearDayStepEdit(), "0"}, TBad{dlg.ClearDayStepEdit(), "75"}}) {
    tarvik_testing::RetypeEdit(b.Edit, QString::fromLatin1(b.Text));
    EXPECT_NE(dlg.TransferController().RestoreVariables(), 0) << b.Text;
    tarvik_testing::RetypeEdit(b.Edit, b.Edit == dlg.AlbedoEdit() ? QStringLiteral("0.20")
                                       : b.Edit == dlg.ClearDayB0Edit() ? QStringLiteral("0.00")
                                                                         : QStringLiteral("60"));
  }
  EXPECT_EQ(dlg.Session().Tool().CDAlbedo, 0.2);
  EXPECT_EQ(dlg.Session().Tool().CDStepValue, 60);
}

// The arrows beside the edits step the model at once, each by its own step; the clear-day page has its own start
// date, which the table takes.
TEST_F(SiteToolsTest, SolarParametersArrowsStepTheirValuesAndTheClearDayPageHasItsDate) {
  TSolarParametersForm dlg(nullptr);
  dlg.SiteFolder = Sites;
  dlg.Tell = [](const QString&) {};
  TDate tableStart{};
  dlg.ShowTable = [&tableStart](TTableau& aTable, const QString&) { tableStart = aTable.DateDebTab; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  TParamSolaires& t = dlg.Session().Tool();
  TGeoSite& s = dlg.Session().Site();
  // The clear-day graph on the tilted plane shows the plane's group.
  auto* graphType = dlg.findChild<QComboBox*>(QStringLiteral("graphType"));
  ASSERT_NE(graphType, nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(graphType, graphType->findData(5)));
  struct TCase {
    const char* Button;
    std::function<double()> Value;
    double Step;
  };
  const TCase cases[] = {
      {"TZoneUpDownUp", [&s] { return s.TimeZone; }, 0.1},
      {"TiltUpDownUp", [&t] { return t.OrientParams().InstTilt / kStDeg; }, 1},
      {"AzimUpDownDown", [&t] { return t.OrientParams().InstAzim / kStDeg; }, -5},
      {"TimeStepUpDownUp", [&t] { return double(t.StepValue); }, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Button);
    auto* b = dlg.findChild<QToolButton*>(QLatin1String(c.Button));
    ASSERT_NE(b, nullptr);
    if (!b->isVisible()) dlg.Pages()->setCurrentIndex(1);
    const double before = c.Value();
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_NEAR(c.Value() - before, c.Step, 1e-3);
  }
  EXPECT_EQ(dlg.findChild<QGroupBox*>(QStringLiteral("TimeRGroup"))->title(), QStringLiteral("Time"));
  dlg.Pages()->setCurrentIndex(4);
  auto* picker = dlg.findChild<QDateTimeEdit*>(QStringLiteral("ClearDayDatePicker"));
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(picker->isVisible());
  const int month = t.DateDeb.Month;
  picker->setFocus();
  picker->setCurrentSection(QDateTimeEdit::MonthSection);
  QTest::keyClick(picker, month == 12 ? Qt::Key_Down : Qt::Key_Up);
  const int chosen = month == 12 ? 11 : month + 1;
  dlg.ClearDayStepEdit()->setFocus();
  QTRY_COMPARE(int(t.DateDeb.Month), chosen);
  tarvik_testing::Press(dlg.TableButton());
  EXPECT_EQ(int(tableStart.Month), chosen);
}

// Each kind of graph gets back the parameter last chosen for it (instantaneous or daily).
TEST_F(SiteToolsTest, SolarParametersGraphKindsKeepTheirLastParameter) {
  TSolarParametersForm dlg(nullptr);
  dlg.SiteFolder = Sites;
  dlg.Tell = [](const QString&) {};
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  auto* graphType = dlg.findChild<QComboBox*>(QStringLiteral("graphType"));
  auto* param = dlg.findChild<QComboBox*>(QStringLiteral("graphParameter"));
  ASSERT_TRUE(graphType != nullptr && param != nullptr);
  TParamSolaires& t = dlg.Session().Tool();
  const auto chooseOther = [&](int aAvoid) {
    for (int i = param->count() - 1; i >= 0; --i)
      if (const int n = param->itemData(i).toInt(); n > 0 && n != aAvoid) {
        tarvik_testing::Choose(param, i);
        return n;
      }
    return 0;
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(graphType, graphType->findData(1)));
  const int inst = chooseOther(4);
  ASSERT_EQ(t.ParamPlot, inst);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(graphType, graphType->findData(3)));
  EXPECT_EQ(t.ParamPlot, 2);
  const int daily = chooseOther(2);
  ASSERT_EQ(t.ParamPlot, daily);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(graphType, graphType->findData(2)));
  EXPECT_EQ(t.ParamPlot, inst);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(graphType, graphType->findData(3)));
  EXPECT_EQ(t.ParamPlot, daily);
}

TEST_F(SiteToolsTest, SolarParametersHorizontalAxisPageUnitsAndTheLegalMinusSolarTime) {
  TSolarParametersForm dlg(nullptr);
  dlg.SiteFolder = Sites;
  dlg.Tell = [](const QString&) {};
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  // A horizontal-axis parameter in the table: both tracker pages, one set of axis values on either.
  dlg.Pages()->setCurrentIndex(1);
  QListWidget* list = dlg.TableParams();
  for (int r = 0; r < list->count(); ++r)
    if (list->item(r)->data(Qt::UserRole).toInt() == 31) {
      list->scrollToItem(list->item(r));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(r)).center());
    }
  ASSERT_EQ(dlg.Session().Tool().OrientParams().FieldType(), ftTrackHorizAxis);
  EXPECT_TRUE(dlg.Pages()->isTabVisible(2));
  ASSERT_TRUE(dlg.Pages()->isTabVisible(3));
  dlg.Pages()->setCurrentIndex(3);
  tarvik_testing::RetypeEdit(dlg.HorizontalAxisAzimuthEdit(), QStringLiteral("10"));
  tarvik_testing::RetypeEdit(dlg.HorizontalAxisMinEdit(), QStringLiteral("-40"));
  dlg.HorizontalAxisAzimuthEdit()->setFocus();
  QTRY_VERIFY(std::fabs(dlg.Session().Tool().OrientParams().MinPhi + 40 * kStDeg) < 1e-6);
  EXPECT_NEAR(dlg.Session().Tool().OrientParams().AxisAzim, 10 * kStDeg, 1e-6);
  dlg.Pages()->setCurrentIndex(2);
  EXPECT_EQ(dlg.AxisAzimuthEdit()->text().trimmed(), QStringLiteral("10"));
  // Each page groups its axis's orientation and its limit angles, under their captions.
  struct TGroup {
    QLineEdit* Edit;
    const char* Name;
    const char* Title;
  };
  for (const TGroup& g : {TGroup{dlg.AxisAzimuthEdit(), "AxisOrientation2GroupB", "Axis orientation"},
                          TGroup{dlg.HorizontalAxisAzimuthEdit(), "AxisOrientationGroupB", "Axis orientation"},
                          TGroup{dlg.HorizontalAxisMinEdit(), "TrackingAngleLimitsGroupB", "Tracking limit angles"}}) {
    QWidget* w = g.Edit->parentWidget();
    while (w != nullptr && qobject_cast<QGroupBox*>(w) == nullptr) w = w->parentWidget();
    auto* box = qobject_cast<QGroupBox*>(w);
    ASSERT_NE(box, nullptr) << g.Name;
    EXPECT_EQ(box->objectName(), QLatin1String(g.Name));
    EXPECT_EQ(box->title(), QLatin1String(g.Title));
  }
  auto* limits = dlg.findChild<QGroupBox*>(QStringLiteral("TrackingLimitGroupB"));
  ASSERT_NE(limits, nullptr);
  EXPECT_NE(limits->findChild<QLineEdit*>(QStringLiteral("phiMin")), nullptr);

  // The display units of the tables and graphs.
  StClickMark(dlg.RadianButton());
  StClickMark(dlg.MJButton());
  EXPECT_EQ(dlg.Session().Tool().TypeUnitA, 2);
  EXPECT_EQ(dlg.Session().Tool().TypeUnitE, 2);

  // Legal minus solar time at 6 degrees east in zone +1: 1 h - 24 min, less the equation of time of 20 April
  // (the sun some 1.1 minutes ahead of its mean).
  TGeoSite& site = dlg.Session().Site();
  site.Longitude = 6 * kStDeg;
  site.TimeZone = 1;
  EXPECT_NEAR(dlg.Session().AverageLegalMinusSolar() * 60, 36 - 1.1, 0.3);
  dlg.Session().Site().Longitude = -90 * kStDeg;
  dlg.Session().Site().TimeZone = -6;
  EXPECT_NEAR(dlg.Session().AverageLegalMinusSolar() * 60, 0 - 1.1, 0.3);
  EXPECT_FALSE(dlg.LegalMinusSolarLabel()->text().isEmpty());
}

TEST_F(SiteToolsTest, SolarParametersClashOfPlaneKindsTakesTheLastChoiceBack) {
  TSolarParametersForm dlg(nullptr);
  dlg.SiteFolder = Sites;
  QString told;
  dlg.Tell = [&told](const QString& aText) { told = aText; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.Pages()->setCurrentIndex(1);
  QListWidget* list = dlg.TableParams();
  const auto click = [list](int aParam) {
    for (int r = 0; r < list->count(); ++r)
      if (list->item(r)->data(Qt::UserRole).toInt() == aParam) {
        list->scrollToItem(list->item(r));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(r)).center());
        return;
      }
  };
  click(5);
  click(21);
  EXPECT_TRUE(told.isEmpty());
  EXPECT_EQ(dlg.Session().Tool().NSelParam, 2);
  click(66);
  EXPECT_TRUE(told.contains(QStringLiteral("Fixed plane")) && told.contains(QStringLiteral("Sheds")))
      << told.toStdString();
  EXPECT_EQ(dlg.Session().Tool().NSelParam, 2);
  EXPECT_EQ(dlg.Session().Tool().OrientParams().FieldType(), ftFixedPlane);
}

// Graph types 7 and 8 make the tool's plane sheds (sun shields) and open the sheds drawing on it; what the drawing
// gives back is the tool's, and the plane's sheds button opens it again.
// The sun-path graph type opens the sun-path window, with its plane menu.
TEST_F(SiteToolsTest, SolarParametersSunPathGraphOpensTheSunPathWindow) {
  TSolarParametersForm dlg(nullptr);
  dlg.SiteFolder = Sites;
  dlg.Tell = [](const QString&) {};
  int plots = 0;
  dlg.ShowPlot = [&plots](TPlot&, const QString&) { ++plots; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.GraphTypeCombo(), 3));
  ASSERT_EQ(dlg.Session().Tool().PlotTypePS, 4);
  bool shown = false, planeMenu = false, timeMenu = false;
  tarvik_testing::WhenModal<TAzimuthHeightForm>([&](TAzimuthHeightForm& aForm) {
    shown = true;
    planeMenu = aForm.CollPlaneHAMenu->isVisible();
    timeMenu = aForm.SolarTimeHAMenu->isVisible();
    aForm.close();
  });
  tarvik_testing::Press(dlg.GraphButton());
  EXPECT_TRUE(shown);
  EXPECT_TRUE(planeMenu);
  EXPECT_TRUE(timeMenu);
  EXPECT_EQ(plots, 0);
}

TEST_F(SiteToolsTest, SolarParametersShedsGraphTypesOpenTheShedsDrawing) {
  TSolarParametersForm dlg(nullptr);
  dlg.SiteFolder = Sites;
  dlg.Tell = [](const QString&) {};
  dlg.ShowPlot = [](TPlot&, const QString&) {};
  std::vector<TFieldType> opened;
  dlg.ShowShedsDrawing = [&opened](TOrientParams& bOrient, const TGeoSite&) {
    opened.push_back(bOrient.FieldType());
    bOrient.Pitch = 7.5;
    return int(mrClose);
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_EQ(dlg.GraphTypeCombo()->count(), 9);
  for (const auto& [index, kind] : {std::pair{6, ftSheds}, std::pair{7, ftSunShields}}) {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.GraphTypeCombo(), index));
    ASSERT_TRUE(dlg.GraphButton()->isEnabled());
    tarvik_testing::Press(dlg.GraphButton());
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), kind);
    EXPECT_EQ(dlg.Session().Tool().OrientParams().FieldType(), kind);
    EXPECT_DOUBLE_EQ(dlg.Session().Tool().OrientParams().Pitch, 7.5);
  }
  EXPECT_FALSE(dlg.ShedButton()->isVisible());
  ASSERT_TRUE(dlg.SunShieldButton()->isVisible());
  tarvik_testing::Press(dlg.SunShieldButton());
  EXPECT_EQ(opened.size(), 3u);
}

// The reports of the tool's graph and table begin with the tool's own block; the table's report offers the dates
// of the tool's step, from its first date over a page of rows.
TEST_F(SiteToolsTest, SolarParametersReportsHoldTheToolAndTheTablesDates) {
  TSolarParametersForm dlg(nullptr);
  dlg.SiteFolder = Sites;
  dlg.Tell = [](const QString&) {};
  const auto texts = [](TPrint& aPrint) {
    std::vector<std::string> out;
    (void)aPrint.Generate();
    for (int pg = 1; pg <= aPrint.PageCount(); ++pg)
      for (const TPageItem& it : aPrint.Page(pg).Items)
        if (it.Kind == TRecordedKind::rkText) out.push_back(it.Text);
    return out;
  };
  const auto holds = [](const std::vector<std::string>& aTexts, const std::string& aText) {
    return std::find(aTexts.begin(), aTexts.end(), aText) != aTexts.end();
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  const TParamSolaires& t = dlg.Session().Tool();
  bool tabled = false;
  tarvik_testing::WhenModal<TTablForm>([&](TTablForm& aForm) {
    tabled = true;
    TPrint* print = aForm.PrintDocument();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->DatesOptions, 1 << 3) << "days";  // the tool steps by days at the opening
    EXPECT_EQ(print->VarStepPr, vaDay);
    EXPECT_EQ(print->StepValuePr, t.StepValue);
    EXPECT_EQ(print->StartDate, t.DateDeb);
    TDate end = t.DateDeb;
    TDateAddDays(end, t.NLigPage * t.StepValue);
    EXPECT_EQ(print->EndDate, end);
    EXPECT_TRUE(holds(texts(*print), T("SolarParameters", toCapital)));
    aForm.reject();
  });
  ASSERT_EQ(t.VarStep, vaDay);
  dlg.Pages()->setCurrentIndex(1);  // the table page, one parameter chosen
  QListWidget* list = dlg.TableParams();
  for (int r = 0; r < list->count(); ++r)
    if (list->item(r)->data(Qt::UserRole).toInt() == 5) {
      list->scrollToItem(list->item(r));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(r)).center());
    }
  tarvik_testing::Press(dlg.TableButton());
  EXPECT_TRUE(tabled);
  dlg.Pages()->setCurrentIndex(0);  // the graph page
  bool plotted = false;
  tarvik_testing::WhenModal<TPlotForm>([&](TPlotForm& aForm) {
    plotted = true;
    ASSERT_NE(aForm.PrintDocument(), nullptr);
    EXPECT_TRUE(holds(texts(*aForm.PrintDocument()), T("SolarParameters", toCapital)));
    aForm.reject();
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.GraphTypeCombo(), dlg.GraphTypeCombo()->findData(1)));
  tarvik_testing::Press(dlg.GraphButton());
  EXPECT_TRUE(plotted);
}

// A clear-day table of minute steps is paged by months: its window shows the month buttons, and the next month's
// button moves the first row a month on; daily sums are paged by the year's scroll bar alone.
TEST_F(SiteToolsTest, SolarParametersClearDayTableOfMinutesHasMonthButtons) {
  TSolarParametersForm dlg(nullptr);
  dlg.SiteFolder = Sites;
  dlg.Tell = [](const QString&) {};
  bool buttons = false;
  int monthBefore = 0, monthAfter = 0;
  dlg.ShowTable = [&](TTableau& aTable, const QString&) {
    TTablForm form;
    form.Tableau = &aTable;
    form.PrepareShow();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(form));
    buttons = form.NextMonthButton->isVisible() && form.PrecMonthButton->isVisible();
    monthBefore = aTable.DateDebTab.Month;
    if (buttons) QTest::mouseClick(form.NextMonthButton, Qt::LeftButton);
    monthAfter = aTable.DateDebTab.Month;
    form.reject();
    form.Tableau = nullptr;
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.Pages()->setCurrentIndex(4);
  StClickMark(dlg.ClearDayMinutes());
  tarvik_testing::Press(dlg.TableButton());
  EXPECT_TRUE(buttons);
  EXPECT_EQ(monthAfter, monthBefore % 12 + 1);
  StClickMark(dlg.ClearDayDaily());
  tarvik_testing::Press(dlg.TableButton());
  EXPECT_FALSE(buttons);
}

// The last graph kind checks the inverse transposition on the tool's plane, made a fixed plane first (here from
// sun shields): the plot window gets that plot.
// The tilted plane's group shows on the graphs' page by the kind of graph, on the tables' page only for parameters
// computed on a plane; a ninth table parameter is refused in a box of its own caption.
TEST_F(SiteToolsTest, SolarParametersPlaneGroupFollowsTheGraphKindAndTheTableParameters) {
  TSolarParametersForm dlg(nullptr);
  dlg.SiteFolder = Sites;
  dlg.Tell = [](const QString&) {};
  dlg.ShowShedsDrawing = [](TOrientParams&, const TGeoSite&) { return int(mrClose); };
  QString warned, caption;
  dlg.Warn = [&](const QString& aText, const QString& aCaption) {
    warned = aText;
    caption = aCaption;
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  const TParamSolaires& t = dlg.Session().Tool();
  const bool onPlane0 = (t.Calcul & 1u) != 0;
  EXPECT_EQ(dlg.PlaneGroup()->isVisible(), onPlane0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.GraphTypeCombo(), 4));  // plane clear-sky irradiance
  EXPECT_TRUE(dlg.PlaneGroup()->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.GraphTypeCombo(), 3));  // the sun-path diagram
  EXPECT_FALSE(dlg.PlaneGroup()->isVisible());

  dlg.Pages()->setCurrentIndex(1);
  QListWidget* list = dlg.TableParams();
  for (int r = 0; r < list->count(); ++r) list->item(r)->setSelected(false);
  const auto click = [list](int aRow) {
    list->scrollToItem(list->item(aRow));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(aRow)).center());
  };
  const auto rowOf = [list](int aParam) {
    for (int r = 0; r < list->count(); ++r)
      if (list->item(r)->data(Qt::UserRole).toInt() == aParam) return r;
    return -1;
  };
  click(rowOf(5));
  click(rowOf(21));
  ASSERT_NE(t.Calcul & 1u, 0u);
  EXPECT_TRUE(dlg.PlaneGroup()->isVisible());
  click(rowOf(21));
  click(rowOf(5));
  EXPECT_EQ(dlg.PlaneGroup()->isVisible(), (t.Calcul & 1u) != 0);

  // The parameters of no plane, one after another, up to a ninth.
  for (int r = 0; r < list->count(); ++r) list->item(r)->setSelected(false);
  int chosen = 0;
  for (int r = 0; r < list->count() && chosen < 9; ++r) {
    const int param = list->item(r)->data(Qt::UserRole).toInt();
    if (param <= 0 || TSolarParametersSession::PlaneKindOf({param}, 1).Calcul != 0) continue;
    click(r);
    ++chosen;
  }
  ASSERT_EQ(chosen, 9);
  EXPECT_EQ(warned, QString::fromStdString(T("MaximumXXParameters", {"8"})));
  EXPECT_EQ(caption, UiText("ParametersChoice", toCapital));
  EXPECT_EQ(t.NSelParam, 8);
}

TEST_F(SiteToolsTest, SolarParametersInverseTranspositionGraphOnTheFixedPlane) {
  TSolarParametersForm dlg(nullptr);
  dlg.SiteFolder = Sites;
  dlg.Tell = [](const QString&) {};
  dlg.ShowShedsDrawing = [](TOrientParams&, const TGeoSite&) { return int(mrClose); };
  std::string caption;
  bool inverse = false;
  dlg.ShowPlot = [&](TPlot& aPlot, const QString&) {
    const auto* plot = dynamic_cast<TInvTranspPlot*>(&aPlot);
    inverse = plot != nullptr;
    if (plot != nullptr) caption = plot->FormCaption;
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.GraphTypeCombo(), 7));
  tarvik_testing::Press(dlg.GraphButton());
  ASSERT_EQ(dlg.Session().Tool().OrientParams().FieldType(), ftSunShields);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.GraphTypeCombo(), 8));
  EXPECT_EQ(dlg.Session().Tool().PlotTypePS, 9);
  ASSERT_TRUE(dlg.GraphButton()->isEnabled());
  tarvik_testing::Press(dlg.GraphButton());
  EXPECT_TRUE(inverse);
  EXPECT_NE(caption.find("nverse transposition"), std::string::npos) << caption;
  EXPECT_EQ(dlg.Session().Tool().OrientParams().FieldType(), ftFixedPlane);
}

}  // namespace
}  // namespace tarvik::ui
