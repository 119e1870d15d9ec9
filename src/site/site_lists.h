#pragma once
// The database list of geographic sites: every site chooser of the program picks from it. Besides the generic
// database list it keeps the countries of the listed sites, fills a country / world-region combo box that filters
// the towns shown in a second combo box (or list box, or column list), reserves element 1 for the project's own
// site, finds a listed site of the same name and position, and refreshes the sort keys from a loaded site.
//
// The sites' database "MeteoDB_MN81.csv" (read-only data folder) is read by the base list: line 1 the version in
// its first field, lines 2 to 8 headers, then one site a line. A line "MN_..." holds: 1 identifier, 2 (unused),
// 3 site name, 4 country, 5 data source, 6 latitude and 7 longitude in degrees (north and east positive); a line
// "SI_..." has no site name: 2 country, 3 source, 4 latitude, 5 longitude. SiteFromDatabaseLine reads the rest of
// a line (altitude, time zone and the monthly values) into a site object.
//
// Sort keys hold latitude and longitude in degrees; the site holds radians. The conversion factor is the
// database's own rounded 0.01745329, so that keys computed here compare equal with keys computed elsewhere.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/databases/database_list.h"
#include "site/geo_site.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

// Radians per degree as the sort keys use it (degrees = radians / kSortKeyRadPerDeg).
inline constexpr double kSortKeyRadPerDeg = 0.01745329;

// Fills a site from one line of the sites' database. After the longitude come (fields 8 to 45 of an "MN_" line,
// 6 to 43 of an "SI_" line): the altitude in m, the time zone in hours (empty: the longitude's nearest hour), 12
// monthly horizontal global irradiations in kWh/m2, 12 monthly diffuse irradiations in kWh/m2 and 12 monthly mean
// temperatures in degrees C; a monthly group that is not complete leaves that row undefined.
// efCOM_InvalidCSVString for a line that is not a site line or lacks its coordinates; the site is then unchanged.
tErrorRec SiteFromDatabaseLine(std::string_view aLine, TGeoSite& aSite);

class TListeLieuGeogr : public TListeObjetsPV {
 public:
  TListeLieuGeogr(void* AParent, int aNoObjet);
  ~TListeLieuGeogr() override;

  // ---- Virtual operations ----
  int AddToList(TObjPV* aObjPV) override;
  int AddFromNomFich(const std::string& aNomFich) override;
  void SetListeTriee(int aTriOpt, int SpecParam) override;
  // aOptIN is not consulted. aTriOpt bits: 0 project-site mode, 1 select the first country/region entry, 2 do not
  // load the current element into bObjPV, 3 select the region kept in the preferences, 4 leave the combo boxes
  // unfilled. An object passed in is never freed here: when bObjPV is none (and bit 2 clear) the current element
  // is loaded into a new object that belongs to the caller.
  void SetupListe(TObjPV*& bObjPV, uint8_t aOptIN, uint8_t aTriOpt) override;
  // The same with an owning variable: in project-site mode a new, never-saved object is replaced by the element
  // kept in the preferences.
  void SetupListe(std::unique_ptr<TObjPV>& bObjPV, uint8_t aOptIN, uint8_t aTriOpt);
  int NoObjetListeSelect() override;

  // ---- Countries and towns ----
  void FillCountryList();
  // The distinct countries of the listed sites that have a name, in alphabetical order whatever the case (the
  // country filters of the dialogs that choose a site).
  std::vector<std::string> SiteCountries() const;
  void FillCountryAndRegionCombos(bool KeepSelection, int aCombobox2LastItemIndex);
  // The argument is not consulted: AddFilenameToList decides the file-name column.
  void FillTownsCombo(bool aWithFileName = false);
  void OnChangeCountry();
  tRegion SetRegionFromCountry(const std::string& aCountry);
  // The region key of element aNoObj of the global site list (of this list when no global list is installed).
  tRegion SetRegionFromNoObj(int aNoObj) const;
  void SetListePaysSites(const std::string& Site, const std::string& aCountry);
  // The first element from 2 on of the same name (Opt bit 0: whose name begins with aSite), within 0.5 degree of
  // element aNoSiteEx when that is positive, and of the country or region aCountryRegionFilter when given; 0
  // when none.
  int SiteExists(const std::string& aSite, int aNoSiteEx, int Opt, const std::string& aCountryRegionFilter);
  // Element 1 becomes the project-site slot of aSite (which gets "Undefined" as country when it has none).
  void SetObjectStd(TGeoSite* aSite, const std::string& aSource);
  // Refreshes the keys of element aNoObj from a site object (nothing for another kind of object).
  void MiseAJourSortObjet(int aNoObj, const TObjPV* aObjPV);

  // Loads the current element: a database line through SiteFromDatabaseLine, a file through LoadObjPV.
  tErrorRec LoadCurrentSite(std::unique_ptr<TObjPV>& bObjPV);

  // The distinct countries of the listed sites in ordinal order, each with the object rnCountries.
  std::unique_ptr<TListControl> CountryList;
  std::string Country;
  bool AddFilenameToList = false;

 protected:
  // The standard element shows the list's own site: its name and country.
  void SetStandardKeysFromObject(TSortObject& aKeys) override;

 private:
  void DoFillCountryAndRegionCombos(bool KeepSelection, int aCombobox2LastItemIndex);
  // bListed: the elements listed so far (told with a failure).
  void DoFillTownsCombo(int& bListed);
  void DoSetupListe(TObjPV* aCurrent, std::unique_ptr<TObjPV>* aOwner, TObjPV** aRawOut, uint8_t aTriOpt);
};

// Registers the list classes of this area with the global lists: sites (TListeLieuGeogr), meteo and measured
// data (TListeMeteo), Sandia modules (TListeSandiaMod) and projects (TListeProjets). Returns true.
bool RegisterSiteListClasses();

// The region of a country from the global country table; rnNone without table or for an unknown country.
tRegion RegionOfCountry(std::string_view aCountry);

// Small routines of the list displays (shared by the site, meteo, project and Sandia lists).
namespace site_lists_detail {
// The first row of exactly that text; -1 when none.
int IndexOfText(const TListControl& aControl, std::string_view aText);
// Inserts a row at its place in a sorted control (letter case ignored; after rows that compare equal).
void InsertSorted(std::vector<TListItem>& aItems, std::string aText, int aObject);
// A width in reference pixels times the environment's screen scale, rounded.
int ScaledWidth(int aWidth);
}  // namespace site_lists_detail

}  // namespace tarvik
