#include "ui/site/site_list_combos.h"

#include <filesystem>

#include <QComboBox>
#include <QSignalBlocker>

#include "base/databases/database_lists.h"
#include "base/objects/obj_pv_types.h"
#include "site/geo_site.h"
#include "site/site_lists.h"
#include "ui/framework/ui_text.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

TListeLieuGeogr* SiteList() {
  auto* sites = dynamic_cast<TListeLieuGeogr*>(DatabaseListOfType(pvSite));
  if (sites == nullptr) return nullptr;
  if (sites->NObjets == 0) {
    // Read once for the program (the database towns and the user's site files).
    std::unique_ptr<TObjPV> first;
    sites->SetupListe(first, 0, 2);
  }
  // A site file the workspace got since (copied there, written by another tool) is listed too. Only its Sites
  // folder is read, as by every site list of the program: a .SIT left among the meteo files is not one of its sites.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(ObjPVTypeDir(pvSite), ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::string name = e.path().filename().string();
    if (UpperCaseStr(e.path().extension().string()) == ".SIT" && sites->NoObjetFich(name) == 0)
      (void)sites->AddFromNomFich(name);
  }
  return sites;
}

}  // namespace

void FillSiteCountryCombo(QComboBox* aCountries, int aSelectedSite) {
  const QSignalBlocker block(aCountries);
  aCountries->clear();
  aCountries->addItem(UiText("AllCountries", toCapital), QString());
  TListeLieuGeogr* sites = SiteList();
  if (sites == nullptr) return;
  for (const std::string& country : sites->SiteCountries()) {
    const QString c = QString::fromStdString(country);
    aCountries->addItem(c, c);
  }
  const TSortObject* selected =
      aSelectedSite > 0 && aSelectedSite <= sites->NObjets ? sites->SortObject(aSelectedSite) : nullptr;
  const int at = selected != nullptr ? aCountries->findData(QString::fromStdString(selected->Pays)) : -1;
  aCountries->setCurrentIndex(std::max(0, at));
}

void FillListedSiteCombo(QComboBox* aSites, const std::string& aCountry, int aSelectedSite) {
  const QSignalBlocker block(aSites);
  aSites->clear();
  TListeLieuGeogr* sites = SiteList();
  if (sites == nullptr) return;
  int select = -1;
  for (int k = 1; k <= sites->NObjets; ++k) {
    const TSortObject* o = sites->SortObject(k);
    if (o == nullptr || o->Site.empty() || (!aCountry.empty() && o->Pays != aCountry)) continue;
    if (k == aSelectedSite) select = aSites->count();
    aSites->addItem(QString::fromStdString(o->Site + (o->Pays.empty() ? "" : " (" + o->Pays + ")")), k);
  }
  aSites->setCurrentIndex(select);
}

tErrorRec LoadListedSite(int aNo, std::unique_ptr<TGeoSite>& bSite) {
  bSite.reset();
  TListeLieuGeogr* sites = SiteList();
  tErrorRec rec;
  if (sites == nullptr || aNo < 1 || aNo > sites->NObjets) {
    rec.SetError(efGEN_Error, {}, "site " + std::to_string(aNo) + " is not listed");
    return rec;
  }
  sites->NoObjet = aNo;
  std::unique_ptr<TObjPV> obj;
  rec = sites->LoadCurrentSite(obj);
  auto* site = dynamic_cast<TGeoSite*>(obj.get());
  if (site == nullptr || rec.HasFatalError()) {
    if (!rec.HasFatalError()) rec.SetError(efGEN_Error, {}, "site " + std::to_string(aNo) + " cannot be read");
    return rec;
  }
  // A database town's line names its country, not its region: the list's keys (or the country) give it.
  if (site->Region == rnNone) site->Region = sites->SetRegionFromNoObj(aNo);
  if (site->Region == rnNone) site->Region = RegionOfCountry(site->Country);
  obj.release();
  bSite.reset(site);
  return rec;
}

}  // namespace tarvik::ui
