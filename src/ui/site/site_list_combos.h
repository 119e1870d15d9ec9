#pragma once
// The program's site list (the database towns and the workspace's site files) shown in two combo boxes, a country
// filter and the sites of that country, as the dialogs that take a site from the list show it; and the listed site
// loaded by its number.
#include <memory>
#include <string>

#include "util/core/error_rec.h"

class QComboBox;

namespace tarvik {
class TGeoSite;
}  // namespace tarvik

namespace tarvik::ui {

// "All countries" first (no filter), then the countries of the listed sites; the country of aSelectedSite (a number
// of the list) chosen when it is listed. The list is read first when nothing has read it yet.
void FillSiteCountryCombo(QComboBox* aCountries, int aSelectedSite);
// The listed sites of aCountry (all of them when empty) as "name (country)", each carrying its number; aSelectedSite
// chosen when it is among them, else none. Signals blocked: filling is no choice of the user's.
void FillListedSiteCombo(QComboBox* aSites, const std::string& aCountry, int aSelectedSite);
// Site aNo of the list: a database town from its line, a site file from the workspace; its region from the list's
// keys (or its country) when it names none. The error of the reading, with bSite empty, when it cannot be read.
tErrorRec LoadListedSite(int aNo, std::unique_ptr<TGeoSite>& bSite);

}  // namespace tarvik::ui
