#include "site/site_lists.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "base/databases/database_lists.h"
#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "base/objects/countries.h"
#include "base/objects/obj_pv_types.h"
#include "base/objects/sort_object.h"
#include "site/meteo_lists.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(TARVIK_TEST_DATA_DIR) / "dbsite";
const fs::path kShipped = fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO";
constexpr double kDeg = 0.01745329;

// A workspace whose read-only data folder is the fixture (or the shipped data) and whose user data folder is empty.
class SiteListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedEnv_ = RuntimeEnv();
    dir_ = fs::temp_directory_path() / ("tarvik_dbsite_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Data" / "Sites");
    fs::create_directories(dir_ / "Data" / "Meteo");
    UseDataRO(kFixture / "DataRO");
    SetObjPVTypeDataRoot((dir_ / "Data").string() + "/");
    InitVar = std::make_unique<TInitVar>();
    FreeGlobalCountries();
  }
  void TearDown() override {
    FreeGlobalCountries();
    InitVar.reset();
    SetObjPVTypeDataRoot("");
    RuntimeEnv() = savedEnv_;
    fs::remove_all(dir_);
  }
  static void UseDataRO(const fs::path& p) { RuntimeEnv().DataROPath = p.string() + "/"; }
  static std::unique_ptr<TListeLieuGeogr> FilledSites() {
    auto l = std::make_unique<TListeLieuGeogr>(nullptr, 0);
    l->MessVide = false;
    l->SetMask();
    l->SetListe();
    return l;
  }
  static std::string RowTexts(const TListControl& c) {
    std::string s;
    for (const TListItem& i : c.Items) s += i.Text + "|";
    return s;
  }

  TRuntimeEnv savedEnv_;
  fs::path dir_;
};

// ---- The sites' database ----

TEST_F(SiteListTest, DatabaseLinesGiveSitesAfterTheProjectSiteSlot) {
  auto l = FilledSites();
  EXPECT_EQ(l->fCSVBDVersion.ToString(), "6.8.1");
  ASSERT_EQ(l->fNObjStd, 1);
  ASSERT_EQ(l->fNObjCSV, 6);  // the "Tarvik" line and the lower-case "mn_" line are not sites
  ASSERT_EQ(l->NObjets, 7);
  EXPECT_TRUE(l->StdObjC);

  const TSortObject* geneva = l->SortObject(2);
  EXPECT_EQ(geneva->Site, "Geneva");
  EXPECT_EQ(geneva->Pays, "Switzerland");
  EXPECT_EQ(geneva->Source, "Src A");
  EXPECT_DOUBLE_EQ(geneva->LatitudeD, 46.2);
  EXPECT_DOUBLE_EQ(geneva->LongitudeD, 6.15);
  EXPECT_TRUE(geneva->IsOriginalDB());
  EXPECT_EQ(l->GetNomFByFileNo(2), "Geneva");

  // "SI_": country in field 2, no site name.
  const TSortObject* kenya = l->SortObject(5);
  EXPECT_EQ(kenya->Site, "");
  EXPECT_EQ(kenya->Pays, "Kenya");
  EXPECT_DOUBLE_EQ(kenya->LatitudeD, -1.29);
  EXPECT_EQ(l->GetNomFByFileNo(5), "");
  // The element's name is the first 20 characters of the valid file name.
  EXPECT_EQ(l->GetNomFByFileNo(7).size(), 20u);
}

TEST_F(SiteListTest, TheHeadElementShowsTheListsOwnSite) {
  auto l = std::make_unique<TListeLieuGeogr>(nullptr, 0);
  l->MessVide = false;
  auto site = std::make_unique<TGeoSite>();
  site->SiteName = "My roof";
  site->Country = "Norway";
  l->ObjetPVL = std::move(site);
  l->SetMask();
  l->SetListe();
  ASSERT_EQ(l->fNObjStd, 1);
  EXPECT_EQ(l->SortObject(1)->Site, "My roof");
  EXPECT_EQ(l->SortObject(1)->Pays, "Norway");
}

TEST_F(SiteListTest, CountriesTableNamesTheCountriesAndTheirRegions) {
  ASSERT_TRUE(LoadGlobalCountries((kShipped / "Countries.csv").string()).HasNoErrorOrWarning());
  auto l = FilledSites();
  EXPECT_EQ(l->SortObject(6)->Pays, "Switzerland");  // written "switzerland" in the database
  EXPECT_EQ(l->SortObject(6)->Region, rnEurope);
  EXPECT_EQ(l->SortObject(5)->Region, rnAfrica);
  EXPECT_EQ(l->SetRegionFromNoObj(4), rnNorth_America);
  EXPECT_EQ(l->SetRegionFromNoObj(99), rnNone);
}

TEST_F(SiteListTest, DatabaseLineFillsASite) {
  const std::string line =
      "MN_1;x;Geneva;Switzerland;Src A;46.2;6.15;375;1;"
      "10;20;30;40;50;60;70;80;90;100;110;120;5;5;5;5;5;5;5;5;5;5;5;5;1;2;3;4;5;6;7;8;9;10;11;12;";
  TGeoSite s;
  ASSERT_TRUE(SiteFromDatabaseLine(line, s).HasNoErrorOrWarning());
  EXPECT_EQ(s.SiteName, "Geneva");
  EXPECT_EQ(s.Country, "Switzerland");
  EXPECT_EQ(s.SourceValM, "Src A");
  EXPECT_DOUBLE_EQ(s.Latitude, 46.2 * kDeg);
  EXPECT_DOUBLE_EQ(s.Longitude, 6.15 * kDeg);
  EXPECT_DOUBLE_EQ(s.Altitude, 375);
  EXPECT_DOUBLE_EQ(s.TimeZone, 1);
  EXPECT_DOUBLE_EQ(s.GlobalM[1], 36.0);    // 10 kWh/m2 = 36 MJ/m2
  EXPECT_DOUBLE_EQ(s.GlobalM[13], 2808);   // 780 kWh/m2 in the year
  EXPECT_DOUBLE_EQ(s.TempM[13], 6.5);      // mean of 1..12
  EXPECT_TRUE(s.isGlobMDefined());
  EXPECT_TRUE(s.isTempMDefined());

  // An incomplete monthly group stays undefined; a missing time zone comes from the longitude.
  TGeoSite p;
  ASSERT_TRUE(SiteFromDatabaseLine("SI_2;Peru;S;-12.05;-77.04;150;;1;2;3;", p).HasNoErrorOrWarning());
  EXPECT_FALSE(p.isGlobMDefined());
  EXPECT_DOUBLE_EQ(p.TimeZone, -5);

  // Not a site line, or no coordinates: an error, the site unchanged.
  for (const char* bad : {"PV_1;x;Geneva;Switzerland;S;46;6;", "MN_1;x;Geneva;Switzerland;S;;6;",
                          "MN_1;x;Geneva;Switzerland;S;north;6;", "MN_1;x;Geneva;Switzerland;S;95;6;"}) {
    SCOPED_TRACE(bad);
    TGeoSite u;
    u.CopyInst(s);
    EXPECT_FALSE(SiteFromDatabaseLine(bad, u).HasNoErrorOrWarning());
    EXPECT_EQ(u.SiteName, "Geneva");
    EXPECT_DOUBLE_EQ(u.GlobalM[1], 36.0);
  }
}

TEST_F(SiteListTest, ShippedDatabasesAreReadable) {
  UseDataRO(kShipped);
  ASSERT_TRUE(LoadGlobalCountries((kShipped / "Countries.csv").string()).HasNoErrorOrWarning());
  auto sites = FilledSites();
  EXPECT_GE(sites->fNObjCSV, 5);
  for (int k = 2; k <= sites->NObjets; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(sites->isReadCSV(k));
    TGeoSite s;
    ASSERT_TRUE(SiteFromDatabaseLine(sites->ObjectStr(k), s).HasNoErrorOrWarning());
    EXPECT_TRUE(s.isGlobMDefined());
    EXPECT_TRUE(s.isDiffusMDefined());
    EXPECT_TRUE(s.isTempMDefined());
    // Every check but the name (a country-level line has none) and the wind (not in the database).
    const int32_t checks = kVerifSiteAll & ~(1 | (1 << 11) | (1 << 19));
    EXPECT_TRUE(s.VerifSite(checks).HasNoErrorOrWarning()) << s.VerifSite(checks).EMessage;
  }
  TListeSandiaMod sandia(nullptr);
  EXPECT_FALSE(sandia.ManufacturerList.empty());
  sandia.MessVide = false;
  sandia.SetMask();
  sandia.SetListe();
  ASSERT_GE(sandia.fNObjCSV, 3);
  for (int k = 1; k <= sandia.fNObjCSV; ++k) {
    EXPECT_FALSE(sandia.SortObject(k)->Manuf.empty()) << k;
    EXPECT_GT(sandia.SortObject(k)->PNom, 10) << k;
  }
}

// ---- Searching a site ----

TEST_F(SiteListTest, SiteExistsMatchesNameCountryAndPosition) {
  auto l = FilledSites();
  struct Case {
    const char* name;
    int except, opt;
    const char* filter;
    int expected;
  } cases[] = {
      {"geneva ", 0, 0, "", 2},              // case and outer spaces ignored
      {"Geneva", 2, 0, "", 0},               // element 2 excepted, and its namesake lies far from it
      {"Geneva", -1, 0, "United States", 4}, // country filter
      {"Gen", 0, 0, "", 0},                  // equality without option bit 0
      {"Geneva Air", 0, 1, "", 3},           // prefix with option bit 0
      {"Lausanne", 0, 1, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(l->SiteExists(c.name, c.except, c.opt, c.filter), c.expected);
  }

  // Element 1 (the project site) is never returned; a namesake must lie within 0.5 degree of it.
  TGeoSite here;
  here.SiteName = "Geneva";
  here.Country = "Switzerland";
  here.Latitude = 46.6 * kDeg;
  here.Longitude = 6.15 * kDeg;
  l->SetObjectStd(&here, "Project");
  EXPECT_EQ(l->SiteExists("Geneva", 1, 0, ""), 2);  // 0.4 degree
  here.Latitude = 46.8 * kDeg;
  l->SetObjectStd(&here, "Project");
  EXPECT_EQ(l->SiteExists("Geneva", 1, 0, ""), 0);  // 0.6 degree
}

TEST_F(SiteListTest, SiteExistsOnAListOfOneElementIsZero) {
  fs::path empty = dir_ / "EmptyRO";
  fs::create_directories(empty);
  UseDataRO(empty);
  auto l = FilledSites();
  ASSERT_EQ(l->NObjets, 1);
  EXPECT_EQ(l->SiteExists("", 0, 0, ""), 0);
  EXPECT_EQ(l->SiteExists("Geneva", 0, 1, ""), 0);
}

// ---- Project-site slot ----

TEST_F(SiteListTest, ProjectSiteSlotTakesTheSitesKeys) {
  auto l = FilledSites();
  TGeoSite site;
  site.SiteName = "My roof";
  site.Latitude = 0.7;  // radians
  site.Longitude = -73.5 * kDeg;
  l->SetObjectStd(&site, "Measured");
  EXPECT_EQ(site.Country, T("Undefined"));
  const TSortObject* k = l->SortObject(1);
  EXPECT_EQ(k->Site, "My roof");
  EXPECT_EQ(k->Pays, T("Undefined"));
  EXPECT_EQ(k->Source, "Measured");
  EXPECT_NEAR(k->LatitudeD, 40.1070514, 1e-6);  // 0.7 / 0.01745329, not 0.7 * 180 / pi (40.1070457)
  EXPECT_NEAR(k->LongitudeD, -73.5, 1e-12);
  ASSERT_NE(l->ObjetPVL, nullptr);
  EXPECT_EQ(static_cast<TGeoSite*>(l->ObjetPVL.get())->SiteName, "My roof");
}

TEST_F(SiteListTest, SetupInProjectSiteModeFindsAListedSiteOrKeepsTheSlot) {
  // A site of the database (same name, 0.1 degree away): that element becomes current.
  {
    auto l = FilledSites();
    auto site = std::make_unique<TGeoSite>();
    site->SiteName = "Geneva";
    site->Country = "Switzerland";
    site->Latitude = 46.3 * kDeg;
    site->Longitude = 6.15 * kDeg;
    site->NewObj = false;
    std::unique_ptr<TObjPV> obj = std::move(site);
    l->SetupListe(obj, 0, 1);
    EXPECT_EQ(l->NoObjet, 2);
    EXPECT_FALSE(l->StdObjC);
    EXPECT_EQ(l->SortObject(1)->Site, "Geneva");
  }
  // A site of its own: the slot.
  {
    auto l = FilledSites();
    auto site = std::make_unique<TGeoSite>();
    site->SiteName = "Nowhere";
    site->Latitude = 10 * kDeg;
    site->Longitude = 10 * kDeg;
    site->NewObj = false;
    std::unique_ptr<TObjPV> obj = std::move(site);
    l->SetupListe(obj, 0, 1);
    EXPECT_EQ(l->NoObjet, 1);
    EXPECT_TRUE(l->StdObjC);
  }
  // No site: the element kept in the preferences is loaded from its database line.
  {
    InitVar->LastSite = 3;
    auto l = FilledSites();
    std::unique_ptr<TObjPV> obj;
    l->SetupListe(obj, 0, 1);
    ASSERT_NE(obj, nullptr);
    const auto* s = dynamic_cast<const TGeoSite*>(obj.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->SiteName, "Geneva Airport");
    EXPECT_TRUE(s->IsOriginalDB());
    EXPECT_EQ(l->NoObjet, 3);
  }
}

// ---- Country and town controls ----

TEST_F(SiteListTest, CountryInTableAndListStandsOnce) {
  auto l = FilledSites();  // read without the table: "switzerland" stays as written
  ASSERT_TRUE(LoadGlobalCountries((kShipped / "Countries.csv").string()).HasNoErrorOrWarning());
  TListControl countries;
  l->ComboBox2 = &countries;
  l->AffOptions = 8;
  l->FillCountryList();
  l->FillCountryAndRegionCombos(false, -1);
  int n = 0;
  for (const TListItem& i : countries.Items) n += SameStrOpt(i.Text, "Switzerland", 7) ? 1 : 0;
  EXPECT_EQ(n, 1);
  l->ComboBox2 = nullptr;
}

TEST_F(SiteListTest, CountryComboHeadsWithAllFavouritesAndRegions) {
  auto l = FilledSites();
  TListControl countries;
  l->ComboBox2 = &countries;
  l->AffOptions = 23;
  l->FillCountryList();
  l->FillCountryAndRegionCombos(false, -1);
  ASSERT_GE(countries.Count(), 10);
  EXPECT_EQ(countries.Items[0].Object, rnAll);
  EXPECT_EQ(countries.Items[1].Object, rnFavorites);
  for (int r = rnAfrica; r <= rnPacific; ++r) EXPECT_EQ(countries.Items[static_cast<size_t>(r - 1)].Object, r);
  // Then the countries of the listed sites in ordinal order ("switzerland" after the capitals).
  std::vector<std::string> names;
  for (size_t i = 10; i < countries.Items.size(); ++i) names.push_back(countries.Items[i].Text);
  EXPECT_EQ(names, (std::vector<std::string>{"Kenya", "Peru", "Switzerland", "United States", "switzerland"}));
  EXPECT_EQ(countries.ItemIndex, 0);  // no region kept: all countries
  l->ComboBox2 = nullptr;
}

TEST_F(SiteListTest, TownsFollowTheCountryChoiceAndCarryColours) {
  auto l = FilledSites();
  l->SortObject(3)->SetStatusBit(kSortFavorite);
  TListControl countries, towns;
  TListColBox columns;
  l->ComboBox2 = &countries;
  l->ComboBox = &towns;
  l->fListColBox = &columns;
  l->AffOptions = 3;  // countries of the list, favourites entry
  l->FillCountryList();
  l->FillCountryAndRegionCombos(false, -1);
  l->StdObjC = false;

  countries.ItemIndex = 0;  // all countries: every element from 2 on, sorted
  l->FillTownsCombo();
  EXPECT_EQ(RowTexts(towns), "|A very long town name beyond twenty|Bern|Geneva|Geneva|Geneva Airport|");
  EXPECT_EQ(towns.Count(), 6);
  EXPECT_EQ(columns.NColDef, 3);
  // The favourite is light green, database elements carry no colour.
  for (const TListItem& row : columns.Items) {
    uint32_t colour = 0;
    EXPECT_EQ(ListLineColor(row.Text, colour), row.Object == 3) << row.Text;
    if (row.Object == 3) {
      EXPECT_EQ(colour, 0xB0FFB0u);
    }
  }

  countries.ItemIndex = countries.IndexOfObject(rnFavorites);
  l->FillTownsCombo();
  ASSERT_EQ(towns.Count(), 1);
  EXPECT_EQ(towns.Items[0].Object, 3);
  uint32_t colour = 0;
  EXPECT_FALSE(ListLineColor(columns.Items[0].Text, colour));  // no colour while the favourites are shown

  // A country: the towns of that country ("switzerland" was given its capital by the first fill).
  countries.ItemIndex = site_lists_detail::IndexOfText(countries, "Switzerland");
  l->FillTownsCombo();
  EXPECT_EQ(RowTexts(towns), "Bern|Geneva|Geneva Airport|");

  // The project-site slot is listed only while it stands for the project's site.
  countries.ItemIndex = 0;
  l->StdObjC = true;
  l->FillTownsCombo();
  EXPECT_EQ(towns.Count(), 7);
  l->ComboBox2 = nullptr;
  l->ComboBox = nullptr;
  l->fListColBox = nullptr;
}

TEST_F(SiteListTest, TownLabelsWithTheirSourceAreFittedToTheNameColumn) {
  auto l = FilledSites();
  TListControl towns;
  l->ComboBox = &towns;
  l->AffOptions = 16;  // the data source after the name
  l->StdObjC = false;
  l->fTab = TEnvManager::GetTextWidth("Geneva");  // exactly the name's width: nothing cut, nothing padded
  l->FillTownsCombo();
  const int row = towns.IndexOfObject(2);
  ASSERT_GE(row, 0);
  EXPECT_EQ(towns.Items[static_cast<size_t>(row)].Text, "GenevaSrc A");
  l->ComboBox = nullptr;
}

TEST_F(SiteListTest, AProjectSiteOfAnUnlistedCountryHasItsCountryCapitalised) {
  auto l = FilledSites();
  l->CountryList->Clear();
  l->CountryList->AddObject("Kenya", rnCountries);  // no entry from the second on to insert it before
  const std::string before = RowTexts(*l->CountryList);
  TGeoSite site;
  site.SiteName = "Far away";
  site.Country = "zzland";
  l->SetObjectStd(&site, "Measured");
  EXPECT_EQ(site.Country, "Zzland");
  EXPECT_EQ(RowTexts(*l->CountryList), before);
}

TEST_F(SiteListTest, ChoosingACountryAndATownIsKeptInThePreferences) {
  auto l = FilledSites();
  TListControl countries, towns;
  l->ComboBox2 = &countries;
  l->ComboBox = &towns;
  l->AffOptions = 1;  // the countries of the list under an all-countries entry
  l->FillCountryList();
  l->FillCountryAndRegionCombos(false, -1);
  l->SetListePaysSites("Geneva Airport", "Switzerland");
  EXPECT_EQ(countries.SelectedText(), "Switzerland");
  EXPECT_EQ(towns.SelectedText(), "Geneva Airport");
  l->NoObjetA = 3;
  l->OnChangeCountry();
  EXPECT_EQ(l->NoObjet, 3);
  EXPECT_EQ(InitVar->LastSite, 3);
  EXPECT_EQ(InitVar->LastCountry, "Switzerland");
  EXPECT_EQ(InitVar->LastRegion, rnCountries);
  // A country that is not listed: nothing chosen, no town.
  l->SetListePaysSites("", "Atlantis");
  EXPECT_EQ(countries.ItemIndex, -1);
  l->ComboBox2 = nullptr;
  l->ComboBox = nullptr;
}

// ---- Files of the user ----

TEST_F(SiteListTest, UserSiteFileGetsItsKeysFromTheSite) {
  auto l = FilledSites();
  TGeoSite site;
  site.SiteName = "Roof";
  site.Country = "Spain";
  site.SourceValM = "Own";
  site.Latitude = 0.7;   // radians
  site.Longitude = -0.05;
  ASSERT_TRUE(WriteGeoSiteFile((dir_ / "Data" / "Sites" / "Roof.SIT").string(), site).HasNoErrorOrWarning());
  const int k = l->AddFromNomFich("Roof.SIT");
  ASSERT_EQ(k, 8);
  const TSortObject* keys = l->SortObject(k);
  EXPECT_EQ(keys->Site, "Roof");
  EXPECT_EQ(keys->Source, "Own");
  EXPECT_NEAR(keys->LatitudeD, 0.7 / 0.01745329, 1e-3);
  EXPECT_NEAR(keys->LongitudeD, -0.05 / 0.01745329, 1e-3);
  EXPECT_FALSE(keys->IsOriginalDB());
}

TEST_F(SiteListTest, GlobalListsOfTheAreaAreTheSpecialisedClasses) {
  ASSERT_TRUE(RegisterSiteListClasses());
  TListeObjetsPV* sites = CreateDatabaseListOfType(nullptr, pvSite, false, false);
  EXPECT_NE(dynamic_cast<TListeLieuGeogr*>(sites), nullptr);
  TListeObjetsPV* meteo = CreateDatabaseListOfType(nullptr, pvMeteo, false, false);
  ASSERT_NE(dynamic_cast<TListeMeteo*>(meteo), nullptr);
  EXPECT_EQ(meteo->ObjPVTypeL, pvMeteo);
  FreeAllDatabaseLists();
}

// ---- Meteo list ----

class TestMeteoList : public TListeMeteo {
 public:
  TestMeteoList() : TListeMeteo(nullptr, 0) {}
  bool IsValidMeteo(int aNoObj) override { return invalid.count(aNoObj) == 0; }
  void Add(const std::string& name, double lat, double lon) {
    auto e = std::make_unique<TFichDir>();
    e->NomF = name;
    auto keys = std::make_unique<TSortObject>(this);
    keys->ObjPVType = pvMeteo;
    keys->LatitudeD = lat;
    keys->LongitudeD = lon;
    keys->Comment = name + " comment";
    e->SortObj = std::move(keys);
    AddFichDir(std::move(e));
    NObjets = Count();
  }
  std::set<int> invalid;
};

TEST_F(SiteListTest, NearestValidMeteoFile) {
  TestMeteoList l;
  l.Add("Far.MET", 47.2, 6.15);    // 111.1 km
  l.Add("Near.MET", 46.7, 6.15);   // 55.6 km
  l.Add("East.MET", 46.2, 7.15);   // 76.9 km
  double dist = 123;
  EXPECT_EQ(l.GetNearestMeteo(dist), -1);  // no project site
  EXPECT_EQ(dist, 123);

  TGeoSite site;
  site.SiteName = "Geneva";
  site.Latitude = 46.2 * kDeg;
  site.Longitude = 6.15 * kDeg;
  l.SetSitePrj(&site);
  EXPECT_NEAR(l.DistanceSiteProj(3), 76.905, 0.01);
  EXPECT_EQ(l.DistanceSiteProj(4), -1);
  EXPECT_EQ(l.GetNearestMeteo(dist), 2);
  EXPECT_NEAR(dist, 55.556, 0.01);

  l.invalid = {2};  // the nearest fails its check: the next nearest valid one
  EXPECT_EQ(l.GetNearestMeteo(dist), 3);
  EXPECT_NEAR(dist, 76.905, 0.01);
  l.invalid = {1, 2, 3};
  EXPECT_EQ(l.GetNearestMeteo(dist), -1);
  EXPECT_EQ(dist, 20000);
}

TEST_F(SiteListTest, MeteoLabelsSortedOrInListOrder) {
  TestMeteoList l;
  l.Add("b.MET", 0, 0);
  l.Add("C.MET", 0, 0);
  l.Add("a.MET", 0, 0);
  TListControl box;
  l.ComboBox = &box;
  l.SetListeTriee(1, 0);
  EXPECT_EQ(RowTexts(box), "a.MET;a.MET comment|b.MET;b.MET comment|C.MET;C.MET comment|");
  l.SetListeTriee(0, 0);
  ASSERT_EQ(box.Count(), 3);
  EXPECT_EQ(box.Items[0].Object, 1);
  EXPECT_EQ(box.Items[2].Object, 3);
  l.ComboBox = nullptr;
}

TEST_F(SiteListTest, MeteoItemColumns) {
  TListeMeteo l(nullptr, 0);
  // A distance in field 3 with field 5 empty is drawn in column 5.
  TMeteoItemLayout a = l.LayoutItem("Geneva.MET;Geneva;12.5 km;TMY;  ;$00B0FFB0", true);
  EXPECT_EQ(a.Texts[2], "");
  EXPECT_EQ(a.Texts[4], "12.5 km");
  EXPECT_TRUE(a.HasColor);
  EXPECT_EQ(a.Color, 0xB0FFB0u);
  EXPECT_EQ(a.Widths[1], 120);
  // Fields 3 and 4 empty and no old-style comment: column 2 spans columns 2 to 4.
  TMeteoItemLayout b = l.LayoutItem("X.MET;Some comment;;;3 km", false);
  EXPECT_EQ(b.Widths[1], 120 + 120 + 60 + 2);  // columns 2, 3 and 4
  EXPECT_EQ(b.Widths[2], -1);
  EXPECT_EQ(b.Widths[3], -1);
  EXPECT_EQ(b.Widths[4], 50);
  EXPECT_FALSE(b.HasColor);
}

TEST_F(SiteListTest, MeteoKeysFromTheSiteOfAMeteo) {
  TestMeteoList l;
  l.Add("A.MET", 0, 0);
  TGeoSite site;
  site.SiteName = "Lima";
  site.Country = "Peru";
  site.Latitude = -12.05 * kDeg;
  site.Longitude = -77.04 * kDeg;
  TDate beg = kDefaultDate, end = kDefaultDate;
  beg.Year = 5;
  end.Year = 6;
  l.MiseAJourSortObjet(1, "Lima TMY", site, beg, end);
  const TSortObject* k = l.SortObject(1);
  EXPECT_EQ(k->Comment, "Lima TMY");
  EXPECT_EQ(k->Site, "Lima");
  EXPECT_NEAR(k->LatitudeD, -12.05, 1e-12);
  EXPECT_EQ(k->YearBeg, 5);
  EXPECT_EQ(k->YearEnd, 6);
  EXPECT_TRUE(k->IsUserData());
}

// ---- Project list ----

class TestProjectList : public TListeProjets {
 public:
  TestProjectList() : TListeProjets(nullptr, 100, 0) {}
  void Add(const std::string& name, tSystemType type) {
    auto e = std::make_unique<TFichDir>();
    e->NomF = name;
    auto keys = std::make_unique<TSortObject>(this);
    keys->ObjPVType = pvProject;
    keys->SystemType = type;
    keys->Comment = "c";
    e->SortObj = std::move(keys);
    AddFichDir(std::move(e));
    NObjets = Count();
  }
};

// A project file whose flags name no system kind tells its list, which then has kinds to find (SetProject_Type);
// one that names its kind does not.
TEST_F(SiteListTest, AProjectWithoutKindInItsFlagsFlagsItsList) {
  fs::create_directories(dir_ / "Data" / "Projects");
  const auto write = [&](const std::string& aName, const char* aFlags) {
    std::ofstream(dir_ / "Data" / "Projects" / aName) << "PVObject_=pvProject\r\n  Comment=c\r\n  Version=7.0.0\r\n"
                                                       << "  Flags=" << aFlags << "\r\nEnd of PVObject pvProject\r\n";
  };
  write("Grid.PRJ", "$00000010");
  write("Old.PRJ", "$00000000");
  TestProjectList l;
  TSortObject grid(&l), old(&l);
  grid.ObjPVType = old.ObjPVType = pvProject;
  (void)grid.ReadFromFile((dir_ / "Data" / "Projects" / "Grid.PRJ").string());
  EXPECT_EQ(grid.SystemType, stGrid);
  EXPECT_FALSE(l.SetProjectType);
  (void)old.ReadFromFile((dir_ / "Data" / "Projects" / "Old.PRJ").string());
  EXPECT_EQ(old.SystemType, stNone);
  EXPECT_TRUE(l.SetProjectType);
}

TEST_F(SiteListTest, ProjectsGroupedBySystemKind) {
  TestProjectList l;
  l.Add("b.PRJ", stGrid);
  l.Add("u.PRJ", stNone);
  l.Add("a.PRJ", stGrid);
  l.Add("s.PRJ", stBattery);
  TListControl box;
  l.ListBox = &box;
  l.SetListeTriee(0, stGrid);
  std::vector<int> objects;
  for (const TListItem& i : box.Items) objects.push_back(i.Object);
  EXPECT_EQ(objects, (std::vector<int>{0, 3, 1, 0, 2}));  // grid projects sorted, then the undefined ones
  EXPECT_EQ(box.Items[0].Text.substr(0, 5), "***  ");
  // Without columns a project's file name is fitted to the name column, 200 pixels, before its comment.
  const std::string& first = box.Items[1].Text;
  ASSERT_EQ(first.back(), 'c');
  EXPECT_EQ(first.rfind("a.PRJ", 0), 0u);
  EXPECT_EQ(TEnvManager::GetTextWidth(first.substr(0, first.size() - 1)), 200);

  l.SetListeTriee(0, stNone);  // the undefined ones once
  objects.clear();
  for (const TListItem& i : box.Items) objects.push_back(i.Object);
  EXPECT_EQ(objects, (std::vector<int>{0, 2}));

  // A header selected: the first project under it.
  l.SetListeTriee(0, stGrid);
  box.ItemIndex = 3;
  EXPECT_EQ(l.NoObjetListeSelect(), 2);
  EXPECT_EQ(box.ItemIndex, 4);
  l.ListBox = nullptr;
}

TEST_F(SiteListTest, ProjectColumnsCarryTheColoursOfTheChosenKind) {
  TestProjectList l;
  l.Add("g.PRJ", stGrid);
  TListColBox columns;
  l.fListColBox = &columns;
  l.SetListeTriee(0, stGrid);
  ASSERT_EQ(columns.Items.size(), 2u);
  uint32_t colour = 0;
  ASSERT_TRUE(ListLineColor(columns.Items[0].Text, colour));
  EXPECT_EQ(colour, 0x84C0FFu);
  EXPECT_EQ(columns.Items[1].Text, "g.PRJ;c;$00B0FFB0");
  EXPECT_EQ(columns.ColWidths[1], 200);
  l.fListColBox = nullptr;
}

// ---- Sandia modules ----

TEST_F(SiteListTest, SandiaModulesAndTheirManufacturers) {
  TListeSandiaMod l(nullptr);
  ASSERT_EQ(l.ManufacturerList.size(), 3u);  // empty lines are not kept
  l.MessVide = false;
  l.SetMask();
  l.SetListe();
  ASSERT_EQ(l.fNObjCSV, 3);  // a line starting with a digit and a short line are not modules

  const TSortObject* a = l.SortObject(1);
  EXPECT_EQ(l.GetNomFByFileNo(1), "Acme Solar AS-100 [2004]");
  EXPECT_EQ(a->Manuf, "Acme Solar");
  EXPECT_EQ(a->Model, "AS-100 [2004]");  // the manufacturer is two words
  EXPECT_TRUE(a->StatusBit(kSortTagsRead));  // "E"
  EXPECT_EQ(a->YearBeg, 2004);
  EXPECT_EQ(a->NCellS, 36);
  EXPECT_DOUBLE_EQ(a->Vmax, 21.6);
  EXPECT_DOUBLE_EQ(a->VNom, 17.0);
  EXPECT_DOUBLE_EQ(a->PNom, 17.0 * 5.5);
  EXPECT_FALSE(l.SortObject(2)->StatusBit(kSortTagsRead));

  // Manufacturer and model may come from different table lines: the model takes the first line with a word count.
  EXPECT_EQ(l.GetManuf("Other Maker X1 [2003]"), "Other Maker Ltd");
  EXPECT_EQ(l.GetModel("Other Maker X1 [2003]"), "Maker X1 [2003]");
  EXPECT_EQ(l.GetManuf("Unknown Z9"), "");
  EXPECT_EQ(l.GetModel("Unknown  Z9"), "Z9");
  EXPECT_EQ(l.GetModel("Single"), "Single");

  EXPECT_EQ(l.NoObjByManuf("acme", 200), 2);   // 240 W is nearer than 93.5 W
  EXPECT_EQ(l.NoObjByManuf("Acme Solar", 90), 1);
  EXPECT_EQ(l.NoObjByManuf("Acme", 1300), 0);  // 1060 W away at least
  EXPECT_EQ(l.NoObjByManuf("Nobody", 100), 0);

  TListColBox columns;
  l.fListColBox = &columns;
  l.SetListeTriee(0, 0);
  l.SetListeTriee(0, 0);  // a second sorting lists each module once
  ASSERT_EQ(columns.Items.size(), 3u);
  EXPECT_EQ(columns.Items[0].Text, "Acme Solar;AS-100 [2004];Norm.  2004;36 x 1;93.5 Wc;17.0 V;");
  EXPECT_EQ(columns.NColDef, 6);
  l.fListColBox = nullptr;
}

}  // namespace
}  // namespace tarvik
