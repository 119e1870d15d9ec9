// The synthetic generation dialog: the inputs checked as the user types, the monthly values in the chosen unit,
// the seed's limits, the generation on a worker writing the file, and an aborted run writing nothing.
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/objects/obj_pv.h"
#include "meteo/meteo_sources.h"
#include "meteo/outside_generator.h"
#include "meteo/synthetic_check.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "base/environment/init_var.h"
#include "util/text/units.h"
#include "util/text/dates.h"
#include "ui/meteo/synthetic_form.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

class SyntheticDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    // A site of 45 degrees north with plausible monthly global (MJ/m2) and temperatures, no diffuse.
    Site.SiteName = "Synthville";
    Site.Country = "France";
    Site.Latitude = 0.785;
    Site.Longitude = 0.08;
    Site.Altitude = 200;
    Site.TimeZone = 1;
    const double glob[13] = {0, 140, 210, 360, 470, 580, 630, 650, 560, 410, 260, 150, 120};
    for (int m = 1; m <= 12; ++m) {
      Site.GlobalM[m] = glob[m];
      Site.TempM[m] = 3 + m;
    }
    Site.SetSiteOption(lgoGlobMDef, true);
    Site.SetSiteOption(lgoTempMDef, true);
    Site.UpdateYearValues();
  }
  TGeoSite Site;
};

TEST_F(SyntheticDialog, InputsCheckedAndShownInTheChosenUnit) {
  TGenerSyntheForm dlg(nullptr, &Site);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_EQ(dlg.SiteMetEdit->text(), QStringLiteral("Synthville"));
  EXPECT_FALSE(dlg.UseDiffuseCheckB->isEnabled());  // no diffuse values
  EXPECT_FALSE(dlg.findChild<QLabel*>(QStringLiteral("Diffuse"))->isEnabled());
  EXPECT_FALSE(dlg.DiffuseULabel->isEnabled());
  EXPECT_FALSE(dlg.Values[1][0]->isVisible());
  // The given site: its name and, beside the country's caption, its country; no choice offered.
  EXPECT_EQ(dlg.NomSiteLabel->text(), QStringLiteral("Synthville"));
  EXPECT_EQ(dlg.NomCountryLabel->text(), QStringLiteral("France"));
  EXPECT_TRUE(dlg.NomCountryLabel->isVisible());
  EXPECT_TRUE(dlg.findChild<QLabel*>(QStringLiteral("CountryLabel"))->isVisible());
  EXPECT_FALSE(dlg.CountryCBox->isVisible());
  EXPECT_EQ(dlg.RegionTypeLabel->text(), UiText("RegionTypology") + QStringLiteral(" :"));
  EXPECT_TRUE(dlg.GenerationButton->isEnabled());
  EXPECT_EQ(dlg.Check().ErrCode, eiMET_InvalidSiteSyntheDiffuse);  // and no renormalisation of the diffuse announced

  // W/m2: January 140 MJ/m2 x 1000 / (31 x 86.4) = 52.3.
  QAbstractButton* wm2 = dlg.UnitsButtons->button(static_cast<int>(uiW_m2));
  ASSERT_NE(wm2, nullptr);
  QTest::mouseClick(wm2, Qt::LeftButton, {}, QPoint(8, wm2->height() / 2));
  EXPECT_EQ(dlg.Values[0][0]->text(), QStringLiteral("52.3"));
  EXPECT_EQ(dlg.Values[2][12]->text(), QStringLiteral("9.5"));  // mean of 4 .. 15

  struct TCase {
    QLineEdit* edit;
    const char* text;
    TErrorCode code;
    bool enabled;
    int lastIDErr;  // the control the error names
  };
  const TCase cases[] = {
      {dlg.SiteMetEdit, "", efSIT_DefSignifSiteName, false, 100},
      {dlg.SiteMetEdit, "Synthville", eiMET_InvalidSiteSyntheDiffuse, true, 0},  // information only
      {dlg.FileEdit, "Synthville.TXT", efIOF_DefValidFileExt, false, 103},
      {dlg.FileEdit, "Synthville_Syn.MET", eiMET_InvalidSiteSyntheDiffuse, true, 0},
  };
  for (const TCase& c : cases) {
    tarvik_testing::RetypeEdit(c.edit, QString::fromLatin1(c.text));
    QTest::keyClick(c.edit, Qt::Key_Tab);
    EXPECT_EQ(dlg.Check().ErrCode, c.code) << c.text;
    EXPECT_EQ(dlg.GenerationButton->isEnabled(), c.enabled) << c.text;
    EXPECT_EQ(dlg.LastIDErr, c.lastIDErr) << c.text;
  }
  // A seed of 11 is refused (1 to 10); 7 is taken.
  tarvik_testing::RetypeEdit(dlg.TRandomSeedEdit, QStringLiteral("11"));
  QTest::keyClick(dlg.TRandomSeedEdit, Qt::Key_Tab);
  EXPECT_NE(dlg.Meteo().MNRandomSeed, 11);
  tarvik_testing::RetypeEdit(dlg.TRandomSeedEdit, QStringLiteral("7"));
  QTest::keyClick(dlg.TRandomSeedEdit, Qt::Key_Tab);
  EXPECT_EQ(dlg.Meteo().MNRandomSeed, 7);
  // The northern hemisphere offers the south-facing slopes only.
  EXPECT_GE(dlg.TypeRegionCBox->findData(static_cast<int>(tRegionType::rtSIncline)), 0);
  EXPECT_LT(dlg.TypeRegionCBox->findData(static_cast<int>(tRegionType::rtNIncline)), 0);
  // The drop-down is its widest text and a tenth, rounded.
  int widest = 0;
  for (int i = 0; i < dlg.TypeRegionCBox->count(); ++i)
    widest = std::max(widest, dlg.TypeRegionCBox->fontMetrics().horizontalAdvance(dlg.TypeRegionCBox->itemText(i)));
  ASSERT_GT(widest, 0);
  EXPECT_EQ(dlg.TypeRegionCBox->view()->minimumWidth(), static_cast<int>(std::lround(widest * 1.1)));
}

// The values are shown in the unit the site shows its own in (the dialog's kWh/m2/month when it names none), and the
// unit picked becomes the site's, that the generated year carries.
TEST_F(SyntheticDialog, TheUnitShownIsTheSitesAndThePickedOneBecomesItsOwn) {
  struct TCase {
    tUnitIdent Held, Shown;
    const char* January;
  };
  for (const TCase& c : {TCase{uiNone, uikWh_m2_m, "38.9"}, TCase{uiW_m2, uiW_m2, "52.3"},
                         TCase{uiMJ_m2_m, uiMJ_m2_m, "140.0"}}) {
    SCOPED_TRACE(TUnits::UName(c.Shown));
    Site.UnitAff = c.Held;
    TGenerSyntheForm dlg(nullptr, &Site);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    QAbstractButton* shown = dlg.UnitsButtons->button(static_cast<int>(c.Shown));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isChecked());
    EXPECT_EQ(dlg.Values[0][0]->text(), QString::fromLatin1(c.January));
    QAbstractButton* daily = dlg.UnitsButtons->button(static_cast<int>(uikWh_m2_d));
    QTest::mouseClick(daily, Qt::LeftButton, {}, QPoint(8, daily->height() / 2));
    ASSERT_NE(dlg.Generator().SiteSynthe, nullptr);
    EXPECT_EQ(dlg.Generator().SiteSynthe->UnitAff, uikWh_m2_d);
    EXPECT_EQ(Site.UnitAff, c.Held) << "the caller's site is left as it was";
    dlg.reject();
  }
}

// Without a site given the user chooses one, among the sites of a country; Open shows it; each "?" has its page.
TEST_F(SyntheticDialog, TheSiteIsChosenByCountryOpenedAndEachHelpButtonOpensItsPage) {
  const int lastSite = InitVar->LastSite;
  TGenerSyntheForm dlg(nullptr, nullptr);
  std::string opened;
  dlg.OpenSite = [&opened](TGeoSite& aSite) { opened = aSite.SiteName; };
  QStringList told;
  dlg.TellHelp = [&told](const QString& aText) { told << aText; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_TRUE(dlg.CountryCBox->isVisible());
  EXPECT_FALSE(dlg.NomSiteLabel->isVisible());
  EXPECT_FALSE(dlg.NomCountryLabel->isVisible());
  // Hidden, it names the site the preferences remember.
  EXPECT_FALSE(dlg.TestLabel->isVisible());
  EXPECT_TRUE(dlg.TestLabel->text().startsWith(UiText("LastSite", toCapital) + QStringLiteral(" = ") +
                                                QString::number(lastSite)))
      << dlg.TestLabel->text().toStdString();
  ASSERT_GT(dlg.CountryCBox->count(), 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.CountryCBox, 1));
  const QString country = dlg.CountryCBox->currentText();
  ASSERT_GT(dlg.SiteCBox->count(), 0) << country.toStdString();
  for (int i = 0; i < dlg.SiteCBox->count(); ++i)
    EXPECT_TRUE(dlg.SiteCBox->itemText(i).endsWith(QStringLiteral(" (") + country + QLatin1Char(')')))
        << dlg.SiteCBox->itemText(i).toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.SiteCBox, 0));
  ASSERT_NE(dlg.Generator().SiteSynthe, nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.SiteOpenBtn));
  EXPECT_EQ(opened, dlg.Generator().SiteSynthe->SiteName);
  EXPECT_FALSE(opened.empty());
  for (const auto& [button, page] : {std::pair{dlg.HelpTegionBtn, "Help/362.html"}, std::pair{dlg.WindHelpBtn, "Help/363.html"},
                                     std::pair{dlg.UseDiffuseHelpBtn, "Help/364.html"},
                                     std::pair{dlg.UseRandomSeedHelptBtn, "Help/365.html"}}) {
    told.clear();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(button));
    ASSERT_EQ(told.size(), 1) << page;
    EXPECT_TRUE(told[0].contains(QLatin1String(page))) << told[0].toStdString();
  }
  dlg.reject();
}

TEST_F(SyntheticDialog, GenerationWritesTheFileAndAnAbortWritesNothing) {
  const fs::path dir = ObjPVTypeDir(pvMeteo);
  fs::create_directories(dir);
  // The first generation of the thread says that the program's own generator makes the year; no later one does.
  ThreadGlobalVars().MNNetSynthGenWarningDisplayed = false;
  QStringList notices;
  for (bool abort : {true, false}) {
    const std::string name = abort ? "Synth_Aborted.MET" : "Synth_Done.MET";
    fs::remove(dir / name);
    TGenerSyntheForm dlg(nullptr, &Site);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    tarvik_testing::RetypeEdit(dlg.FileEdit, QString::fromStdString(name));
    QTest::keyClick(dlg.FileEdit, Qt::Key_Tab);
    dlg.Inform = [&notices](const QString& aText, const QString& aCaption) { notices << aCaption + "|" + aText; };
    if (abort)
      dlg.OnProgressWindow = [](TThreadProgressForm& aProgress) {
        aProgress.ConfirmAbort = [](TThreadProgressForm&) { return true; };
        aProgress.Sink().HoldReportsUntilAbort();
        aProgress.OnRefresh = [](TThreadProgressForm& aForm) {
          if (aForm.Sink().Updates() > 0 && aForm.AbortButton()->isEnabled())
            QTest::mouseClick(aForm.AbortButton(), Qt::LeftButton);
        };
      };
    QTest::mouseClick(dlg.GenerationButton, Qt::LeftButton);
    EXPECT_EQ(fs::exists(dir / name), !abort) << name;
    EXPECT_EQ(dlg.isVisible(), abort) << name;
    if (!abort) {
      EXPECT_EQ(dlg.result(), mrOk);
      std::unique_ptr<TObjPV> obj;
      (void)ReadObjetPV(pvMeteo, (dir / name).string(), obj);
      const auto* met = dynamic_cast<const TMeteo*>(obj.get());
      ASSERT_NE(met, nullptr);
      // The file holds the site it was made from: 4540 MJ/m2 a year = 1261.1 kWh/m2; and the generated hours.
      EXPECT_NEAR(met->SiteMet.GetGlobalM(0), 4540 / 3.6, 0.1);
      ASSERT_NE(met->VarMeteo, nullptr);
      EXPECT_EQ(met->SiteM, "Synthville");
      fs::remove(dir / name);
    }
  }
  EXPECT_EQ(notices, QStringList{UiText("GenerationOfSyntheticData") + "|" +
                                 QString::fromStdString(T("GenerationUsesMeteonormDotNET", {"8.1", "4.7.2"}))});
}

// A run tries the outside generator first with the region typology chosen, falls back on the program's own when it
// fails, and ends with the generation's message; the seed's arrows step it within its limits.
TEST_F(SyntheticDialog, GenerationAsksTheOutsideGeneratorForTheChosenRegionAndEndsWithItsMessage) {
  struct TFailingGenerator : TMeteonorm {
    explicit TFailingGenerator(int* aRegion) : Region(aRegion) {}
    bool IsAvailable() const override { return true; }
    tErrorRec GetMeteonormData(TMeteo*, const tMNImpOptions&, tRegionType aRegionType) override {
      *Region = static_cast<int>(aRegionType);
      tErrorRec rec;
      rec.SetError(efMET_DLL_MNComFailedToLoad, {}, "8.1");
      return rec;
    }
    int* Region;
  };
  int asked = -1;
  SetMeteonormFactory([&asked] { return std::make_unique<TFailingGenerator>(&asked); });
  const fs::path dir = ObjPVTypeDir(pvMeteo);
  fs::create_directories(dir);
  const std::string name = "Synth_Region.MET";
  fs::remove(dir / name);
  {
    tarvik_testing::TRecordedBoxes boxes;
    TGenerSyntheForm dlg(nullptr, &Site);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    tarvik_testing::RetypeEdit(dlg.FileEdit, QString::fromStdString(name));
    QTest::keyClick(dlg.FileEdit, Qt::Key_Tab);
    // The grid names its months in full and its units in brackets; the country prefix is off for the default name.
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("MonthTitle1"))->text(), QString::fromStdString(MonthName(1, 0, true)));
    EXPECT_EQ(dlg.TemperULabel->text(), QString::fromStdString(TUnits::UName(uiDegC, true)));
    EXPECT_EQ(dlg.DiffuseULabel->text(), dlg.GlobalULabel->text());
    EXPECT_EQ(InitVar->CountryPrefix, 0);
    EXPECT_EQ(dlg.CountryPrefixCheckB->text(), QStringLiteral("Country prefix in the file name"));
    EXPECT_FALSE(dlg.TypeRegionCBox->toolTip().isEmpty());
    ASSERT_NE(dlg.SeedUp, nullptr);
    QTest::mouseClick(dlg.SeedDown, Qt::LeftButton);  // already at its least
    EXPECT_EQ(dlg.TRandomSeedEdit->text().trimmed(), QStringLiteral("1"));
    QTest::mouseClick(dlg.SeedUp, Qt::LeftButton);
    EXPECT_EQ(dlg.TRandomSeedEdit->text().trimmed(), QStringLiteral("2"));
    ASSERT_GT(dlg.TypeRegionCBox->count(), 1);
    dlg.TypeRegionCBox->setFocus();
    QTest::keyClick(dlg.TypeRegionCBox, dlg.TypeRegionCBox->currentIndex() + 1 < dlg.TypeRegionCBox->count()
                                            ? Qt::Key_Down
                                            : Qt::Key_Up);
    const int chosen = dlg.TypeRegionCBox->currentData().toInt();
    QTest::mouseClick(dlg.GenerationButton, Qt::LeftButton);
    EXPECT_EQ(asked, chosen);
    EXPECT_TRUE(fs::exists(dir / name));
    EXPECT_EQ(dlg.result(), mrOk);
    const auto end = std::find(boxes.Captions.begin(), boxes.Captions.end(), T("HourlyDataGeneration"));
    ASSERT_NE(end, boxes.Captions.end());
    EXPECT_NE(boxes.Texts[static_cast<size_t>(end - boxes.Captions.begin())].find(T("GenerEndedSucessfully")),
              std::string::npos);
  }
  SetMeteonormFactory({});
  fs::remove(dir / name);
}

}  // namespace
}  // namespace tarvik::ui
