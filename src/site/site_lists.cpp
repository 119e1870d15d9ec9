/*
 * Keeps the list of geographical sites: turns database text lines into site objects, holds each
 * element's sort keys (name, country, region, source, coordinates) and fills the country, region
 * and town controls from them. DoSetupListe chooses the current element, fills the country and
 * region controls, then the towns, and loads the site last; that order matters, because the town
 * filter reads the country selection. NoObjet is the current element, and element 1 can be a
 * standard slot standing for a project's own site, kept in ObjetPVL by SetObjectStd. Site
 * coordinates are in radians, those of the sort keys in degrees. InitVar carries the last chosen
 * site, country and region from one use to the next.
 */
#include "site/site_lists.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

#include "base/databases/database_lists.h"
#include "base/databases/list_display.h"
#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "base/objects/countries.h"
#include "base/objects/obj_load.h"
#include "base/objects/sort_object.h"
#include "site/meteo_lists.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/path_utils.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

using namespace site_lists_detail;

namespace {

bool IsHidden(const TSortObject* k) { return k->StatusBit(kSortOverridden); }

// A number field of a database line; false when empty or not a number.
bool NumberField(const std::vector<std::string>& f, size_t n, double& value) {
  // Field numbers count from 1, so field n is f[n - 1]; a line that ends early gives false here
  // instead of reading past the vector.
  if (n < 1 || n > f.size()) return false;
  const std::string t = TrimSpaces(f[n - 1]);
  if (t.empty() || !ValRFormat(t)) return false;
  value = ValR(t);
  // The value -9999 also counts as not given, within 1e-8, so callers see a marked gap and a
  // missing field alike.
  return std::isfinite(value) && std::fabs(value + 9999.0) > 1e-8;
}

// Twelve monthly values from field n on; false (row untouched) unless all twelve are numbers.
bool MonthlyRow(const std::vector<std::string>& f, size_t n, double factor, TMonthlyRow& row) {
  // The months are gathered in a scratch row first, so a gap in month 7, say, cannot leave six new
  // values in the caller's row. Elements 1 to 12 are the months.
  TMonthlyRow r{};
  for (size_t m = 1; m <= 12; ++m)
    if (!NumberField(f, n + m - 1, r[m])) return false;
  for (size_t m = 1; m <= 12; ++m) row[m] = r[m] * factor;
  return true;
}

// The range test comes first, so SortObject is asked only for numbers inside the list; an element
// without keys counts as not existing.
bool ElementExists(const TListeObjetsPV& l, int no) { return no >= 1 && no <= l.NObjets && l.SortObject(no); }

}  // namespace

tRegion RegionOfCountry(std::string_view aCountry) { return RegionOfCountryName(aCountry); }

// Reads one semicolon-separated line into a site. The prefix of the first field decides the
// layout, and everything after it is placed relative to the country's field c. The site is built
// in a local object and copied at the end, so a line refused with efCOM_InvalidCSVString leaves
// aSite as it was. Only the prefix and the coordinates are mandatory; a missing altitude, time
// zone or monthly row does not fail the line.
tErrorRec SiteFromDatabaseLine(std::string_view aLine, TGeoSite& aSite) {
  tErrorRec rec;
  const std::vector<std::string> f = SplitFields(aLine, ';');
  const std::string id = f.empty() ? std::string() : f[0];
  const bool mn = id.starts_with("MN_");
  if (!mn && !id.starts_with("SI_")) {
    rec.SetError(efCOM_InvalidCSVString, {}, std::string(aLine.substr(0, 40)));
    return rec;
  }
  // With c = 4 (MN_) the source is field 5, latitude 6, longitude 7, altitude 8, time zone 9, and
  // the monthly rows start at fields 10, 22 and 34. With c = 2 (SI_) all of these come two fields
  // earlier, the rows starting at 8, 20 and 32.
  const size_t c = mn ? 4 : 2;  // the country's field
  double lat = 0, lon = 0;
  if (!NumberField(f, c + 2, lat) || !NumberField(f, c + 3, lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180) {
    rec.SetError(efCOM_InvalidCSVString, {}, std::string(aLine.substr(0, 40)));
    return rec;
  }
  TGeoSite s;
  s.SiteName = mn && f.size() >= 3 ? TrimSpaces(f[2]) : std::string();
  s.Country = f.size() >= c ? TrimSpaces(f[c - 1]) : std::string();
  // The country table replaces the name as written by its own form when it knows it, and the
  // region is looked up from the resulting name, hence after it. Without a table the text stays
  // and no region is set.
  if (const TCountries* countries = GlobalCountries()) {
    std::string name = countries->GetCountryName(s.Country, true, lgNone);
    if (!name.empty()) s.Country = std::move(name);
    s.Region = countries->GetRegionIDByCountryName(s.Country);
  }
  // The source follows the country directly: the 1-based field c + 1 is f[c].
  s.SourceValM = f.size() >= c + 1 ? f[c] : std::string();
  s.Comment = s.SiteName;
  s.Latitude = lat * kSortKeyRadPerDeg;
  s.Longitude = lon * kSortKeyRadPerDeg;
  double v = 0;
  if (NumberField(f, c + 4, v)) s.Altitude = v;
  // Without a time zone field it is estimated from the longitude at 15 degrees per hour: -70 gives
  // -4.67, rounded to -5.
  s.TimeZone = NumberField(f, c + 5, v) ? v : std::round(lon / 15.0);
  const size_t m0 = c + 6;
  // MonthlyRow fills the row and its result sets the option, so a row is flagged defined only when
  // all twelve months were read. Irradiation is multiplied by 3.6 (5.0 becomes 18.0), temperatures
  // are taken unchanged.
  s.SetSiteOption(lgoGlobMDef, MonthlyRow(f, m0, 3.6, s.GlobalM));
  s.SetSiteOption(lgoDiffusMDef, MonthlyRow(f, m0 + 12, 3.6, s.DiffusM));
  s.SetSiteOption(lgoTempMDef, MonthlyRow(f, m0 + 24, 1.0, s.TempM));
  s.SetSiteOption(lgoSourceValMDef, !s.SourceValM.empty());
  // Must follow the monthly rows, since the yearly values depend on them.
  s.UpdateYearValues();
  s.NewObj = false;
  aSite.CopyInst(s);
  aSite.NewObj = false;
  return rec;
}

// ---- Registration ----

namespace {

// Factory that the database registry calls for the five kinds registered below. Only the project
// list uses aCapacity; another kind gives a null pointer.
std::unique_ptr<TListeObjetsPV> CreateSiteAreaList(void* aParent, int aCapacity, tObjPVType aKind) {
  switch (aKind) {
    case pvSite: return std::make_unique<TListeLieuGeogr>(aParent, 0);
    case pvMeteo:
    case pvDataMeas: return std::make_unique<TListeMeteo>(aParent, 0, aKind);
    case pvSandiaModule: return std::make_unique<TListeSandiaMod>(aParent);
    case pvProject: return std::make_unique<TListeProjets>(aParent, aCapacity, 0);
    default: return nullptr;
  }
}

}  // namespace

bool RegisterSiteListClasses() {
  for (tObjPVType k : {pvSite, pvMeteo, pvDataMeas, pvSandiaModule, pvProject})
    RegisterDatabaseListClass(k, &CreateSiteAreaList);
  return true;
}

// ---- The list ----

TListeLieuGeogr::TListeLieuGeogr(void* AParent, int aNoObjet) : TListeObjetsPV(AParent, 1200, aNoObjet, pvSite) {
  RegisterGeoSiteClass();
  CountryList = std::make_unique<TListControl>();
  Country.clear();
}

TListeLieuGeogr::~TListeLieuGeogr() = default;

// Gives the caller a new object for element NoObjet, from one of three places: the copy held for
// the project-site slot, the text line of a database element, or the site's file through
// LoadObjPV. The caller's former object is deleted first, so pointers to it are dead afterwards.
// For a line that cannot be read, a site object is still handed over and the record carries the
// error.
tErrorRec TListeLieuGeogr::LoadCurrentSite(std::unique_ptr<TObjPV>& bObjPV) {
  bObjPV.reset();
  tErrorRec rec;
  if (NoObjet == 1 && fNObjStd == 1 && dynamic_cast<const TGeoSite*>(ObjetPVL.get())) {
    // The project-site slot stands for the site it was made from, not for an empty one.
    auto s = std::make_unique<TGeoSite>();
    s->CopyInst(static_cast<const TGeoSite&>(*ObjetPVL));
    bObjPV = std::move(s);
    return rec;
  }
  if (NoObjet >= 1 && NoObjet <= NObjets && isReadCSV(NoObjet)) {
    auto s = std::make_unique<TGeoSite>();
    rec = SiteFromDatabaseLine(ObjectStr(NoObjet), *s);
    // The database origin is marked only when the line was read without error or warning.
    if (rec.HasNoErrorOrWarning()) s->SetOriginalDB(isOriginalBD(NoObjet));
    bObjPV = std::move(s);
    return rec;
  }
  return LoadObjPV(*this, bObjPV);
}

void TListeLieuGeogr::SetupListe(TObjPV*& bObjPV, uint8_t /*aOptIN*/, uint8_t aTriOpt) {
  DoSetupListe(bObjPV, nullptr, &bObjPV, aTriOpt);
}

void TListeLieuGeogr::SetupListe(std::unique_ptr<TObjPV>& bObjPV, uint8_t /*aOptIN*/, uint8_t aTriOpt) {
  DoSetupListe(bObjPV.get(), &bObjPV, nullptr, aTriOpt);
}

// Common body of both SetupListe forms. Bits of aTriOpt: 1 the site belongs to a project and takes
// the standard slot, 2 select the first country entry, 4 do not load a site when the caller has
// none, 8 select the last region, 16 leave the country and region controls alone. aOwner is given
// for an owning caller, aRawOut for a raw pointer.
void TListeLieuGeogr::DoSetupListe(TObjPV* aCurrent, std::unique_ptr<TObjPV>* aOwner, TObjPV** aRawOut,
                                   uint8_t aTriOpt) {
  TObjPV* cur = aCurrent;
  // Loads the current element into the caller's variable (owned: replaced; raw: only when it was none).
  auto loadCurrent = [&]() {
    // Loading into the owner deletes the object cur pointed to, so cur has to be taken again from
    // the owner.
    if (aOwner) {
      LoadCurrentSite(*aOwner);
      cur = aOwner->get();
    } else if (aRawOut && cur == nullptr) {
      std::unique_ptr<TObjPV> o;
      LoadCurrentSite(o);
      // Ownership passes to the caller's raw pointer here; the caller has to delete the object.
      cur = o.release();
      *aRawOut = cur;
    }
  };

  // Counts the stages, so that the error report tells which one failed.
  int posErr = 1;
  try {
    // The base version is called by name because this class's override would also refill the
    // controls, before the current element is chosen.
    TListeObjetsPV::SetListeTriee(0, 0);
    if (CountryList && CountryList->Count() == 0) FillCountryList();

    posErr = 2;
    const bool projectSite = (aTriOpt & 1) != 0;
    if (projectSite) {
      if (cur == nullptr || cur->IsNewObj()) {
        const int last = InitVar ? InitVar->LastSite : 0;
        // Element 1 is kept for the project's own site, so the last site is looked for from 2 on:
        // with 10 elements, a LastSite of 0 gives 2 and 15 gives 10. The test on NObjets keeps the
        // clamp's lower bound from exceeding its upper one.
        NoObjet = NObjets >= 2 ? std::clamp(last, 2, NObjets) : NObjets;
        loadCurrent();
      }
      auto* site = dynamic_cast<TGeoSite*>(cur);
      SetObjectStd(site, T("ProjectSite"));
      // SetObjectStd has to run first: where there is a standard slot, it writes the coordinates
      // of element 1, which SiteExists compares with. A match in the list becomes the current
      // element; otherwise slot 1 does, and StdObjC makes the town list show it.
      const int k = site ? SiteExists(site->SiteName, 1, 2, "") : 0;
      NoObjet = k != 0 ? k : 1;
      StdObjC = NoObjet == 1;
    } else {
      const auto* site = dynamic_cast<const TGeoSite*>(cur);
      if (site == nullptr || site->SiteName.empty())
        NoObjet = InitVar ? InitVar->LastSite : NoObjet;
      else
        NoObjet = NoObjetFich(cur->NomF);
      StdObjC = false;
    }
    // LastSite may come from a longer list and NoObjetFich may not find the file, so the number is
    // brought into range; 0 stands for an empty list.
    NoObjet = NObjets >= 1 ? std::clamp(NoObjet, 1, NObjets) : 0;

    posErr = 3;
    if ((aTriOpt & 16) == 0) {
      FillCountryAndRegionCombos(false, -1);
      if (ComboBox2) {
        bool done = false;
        // The country of a project's site comes before the choices asked for by bits 2 and 8, so
        // that the site appears among the towns.
        if (projectSite && ElementExists(*this, NoObjet)) {
          const int i = IndexOfText(*ComboBox2, SortObject(NoObjet)->Pays);
          if (i >= 0) {
            ComboBox2->ItemIndex = i;
            done = true;
          }
        }
        if (!done) {
          if (aTriOpt & 2) {
            ComboBox2->ItemIndex = ComboBox2->Count() > 0 ? 0 : -1;
          } else if ((aTriOpt & 8) && InitVar && InitVar->LastRegion != rnCountries) {
            // rnCountries is excluded because every country entry carries that same object value,
            // so it cannot tell which country was meant.
            ComboBox2->ItemIndex = ComboBox2->IndexOfObject(static_cast<int>(InitVar->LastRegion));
          }
        }
      }
    }
    posErr = 4;
    // Remembers the site that OnChangeCountry tries to select again after another country is
    // chosen.
    NoObjetA = NoObjet;
    if (ComboBox2 && ComboBox2->ItemIndex >= 0) FillTownsCombo(AddFilenameToList);
    if (cur == nullptr && (aTriOpt & 4) == 0) loadCurrent();
    CloseProgressBar();
  } catch (const std::exception& e) {
    ReportError(std::string(e.what()) + ",  PosErr = " + std::to_string(posErr), std::string("TListeLieuGeogr"),
                "SetupListe");
    throw;
  }
}

// The selection is kept by position while the controls are refilled; the towns come last because
// they are filtered by the country selection.
void TListeLieuGeogr::SetListeTriee(int aTriOpt, int SpecParam) {
  TListeObjetsPV::SetListeTriee(aTriOpt, SpecParam);
  FillCountryAndRegionCombos(true, -1);
  FillTownsCombo(AddFilenameToList);
  CloseProgressBar();
}

int TListeLieuGeogr::NoObjetListeSelect() { return TListeObjetsPV::NoObjetListeSelect(); }

void TListeLieuGeogr::SetStandardKeysFromObject(TSortObject& aKeys) {
  if (const auto* site = dynamic_cast<const TGeoSite*>(ObjetPVL.get())) {
    aKeys.Site = site->SiteName;
    aKeys.Pays = site->Country;
  }
}

// Collects the distinct countries of the visible elements, in plain character order, by inserting
// each at its place: with France and Spain present, Italy stops at Spain and goes in at index 1.
// The counters k and at live outside the try block so that the error report can show how far the
// loop came.
void TListeLieuGeogr::FillCountryList() {
  if (!CountryList) return;
  CountryList->Clear();
  auto& items = CountryList->Items;
  int k = 0;
  size_t at = 0;
  try {
    for (k = 1; k <= NObjets; ++k) {
      const TSortObject* keys = SortObject(k);
      if (keys == nullptr || IsHidden(keys) || keys->Pays.empty()) continue;
      auto it = std::find_if(items.begin(), items.end(), [&](const TListItem& e) { return e.Text >= keys->Pays; });
      at = static_cast<size_t>(it - items.begin());
      // The search stops at the first entry not smaller than the name, so a duplicate can only be
      // at that position.
      if (it != items.end() && it->Text == keys->Pays) continue;
      items.insert(it, TListItem{keys->Pays, static_cast<int>(rnCountries), false});
    }
  } catch (const std::exception& e) {
    ReportError(std::string(e.what()) + "\r\nSortObject NoObj =" + std::to_string(k) + " / " + std::to_string(NObjets) +
                    "\r\nCountryList: Country = " + std::to_string(at) + " / " + std::to_string(items.size()),
                "TListeLieuGeogr", "FillCountryList");
    throw;
  }
}

// Duplicates are found by exact text, so two spellings differing only in case both stay; the sort
// ignores case and leaves such a pair in list order.
std::vector<std::string> TListeLieuGeogr::SiteCountries() const {
  std::vector<std::string> out;
  for (int k = 1; k <= NObjets; ++k)
    if (const TSortObject* o = SortObject(k); o != nullptr && !o->Site.empty() && !o->Pays.empty() &&
                                              std::find(out.begin(), out.end(), o->Pays) == out.end())
      out.push_back(o->Pays);
  const auto lower = [](const std::string& a) {
    std::string l = a;
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return l;
  };
  std::stable_sort(out.begin(), out.end(), [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
  return out;
}

void TListeLieuGeogr::FillCountryAndRegionCombos(bool KeepSelection, int aCombobox2LastItemIndex) {
  try {
    DoFillCountryAndRegionCombos(KeepSelection, aCombobox2LastItemIndex);
  } catch (const std::exception& e) {
    ReportError("Exception: " + std::string(e.what()) + "\r\nNoObjet=" + std::to_string(NoObjet) +
                    "\r\nNObjets = " + std::to_string(NObjets) +
                    "\r\nComboBox2.Count=" + std::to_string(ComboBox2 ? ComboBox2->Count() : 0),
                std::string("TListeLieuGeogr"), "FillCountryAndRegionCombos");
    throw;
  }
}

// Rebuilds ComboBox2 (countries) and ComboBox3 (regions). Bits of AffOptions: 1 the countries of
// the listed sites, 8 those of the country table as well, 4 the regions, 2 the favourites, 16 the
// entry for all. Without a ComboBox3 the regions and favourites go into ComboBox2 too.
void TListeLieuGeogr::DoFillCountryAndRegionCombos(bool KeepSelection, int aCombobox2LastItemIndex) {
  tRegion r = InitVar ? InitVar->LastRegion : rnNone;
  if (ComboBox2) {
    // Read before the list is emptied; -1 asks for the control's present index, another value is
    // used as given.
    int lastIndex = aCombobox2LastItemIndex == -1 ? ComboBox2->ItemIndex : aCombobox2LastItemIndex;
    ComboBox2->Clear();
    auto& items = ComboBox2->Items;
    const int countries = static_cast<int>(rnCountries);
    if (AffOptions & 1) {
      if (CountryList && CountryList->Count() == 0) FillCountryList();
      if (CountryList)
        for (const TListItem& e : CountryList->Items) ComboBox2->AddObject(e.Text, countries);
    }
    if (AffOptions & 8) {
      if (const TCountries* table = GlobalCountries()) {
        for (int n = 1; n <= table->NCountries(); ++n) {
          std::string name = table->GetCountryNameByNo(n, true, lgNone, true);
          if (name.empty()) continue;
          auto it = std::find_if(items.begin(), items.end(), [&](const TListItem& e) { return e.Text >= name; });
          if (it != items.end() && it->Text == name) continue;
          items.insert(it, TListItem{std::move(name), countries, false});
        }
      }
      // Countries that sites name but the table lacks are added at their sorted place. A name that
      // equals an entry under SameStrOpt with option 7 is not added a second time.
      if (CountryList) {
        for (const TListItem& c : CountryList->Items) {
          if (IndexOfText(*ComboBox2, c.Text) >= 0) continue;
          auto it = std::find_if(items.begin(), items.end(), [&](const TListItem& e) {
            return e.Text >= c.Text || SameStrOpt(e.Text, c.Text, 7);
          });
          if (it != items.end() && SameStrOpt(it->Text, c.Text, 7)) continue;
          items.insert(it, TListItem{c.Text, countries, false});
        }
      }
    }
    // Each group is inserted at the front, so the order is built backwards: the finished list
    // reads all, favourites, the regions from rnAfrica to rnPacific, then the countries. The
    // regions loop runs downwards for the same reason.
    if (!ComboBox3) {
      if (AffOptions & 4)
        for (int n = static_cast<int>(rnPacific); n >= static_cast<int>(rnAfrica); --n)
          items.insert(items.begin(), TListItem{RegionText(static_cast<tRegion>(n)), n, false});
      if (AffOptions & 2)
        items.insert(items.begin(), TListItem{T("Favorites"), static_cast<int>(rnFavorites), false});
      if (AffOptions & (1 | 16))
        items.insert(items.begin(), TListItem{T("AllCountries"), static_cast<int>(rnAll), false});
    }

    std::string pays;
    bool favourite = false;
    if (ElementExists(*this, NoObjet)) {
      const TSortObject* keys = SortObject(NoObjet);
      pays = keys->Pays;
      // The region of the current element replaces the last one used, and both the default case
      // below and ComboBox3 select by it.
      r = keys->Region;
      favourite = keys->IsFavorite();
    }
    if (KeepSelection) {
      // The position is kept, not the text: index 12 in a list that now has 10 entries becomes -1,
      // no selection.
      ComboBox2->ItemIndex = lastIndex >= 0 && lastIndex < ComboBox2->Count() ? lastIndex : -1;
    } else {
      const tRegion last = InitVar ? InitVar->LastRegion : rnNone;
      switch (last) {
        case rnNone:
        case rnAll: ComboBox2->ItemIndex = ComboBox2->IndexOfObject(static_cast<int>(rnAll)); break;
        case rnFavorites:
          // When the current site is not a favourite, its country is selected instead, as the
          // favourites would not show it.
          ComboBox2->ItemIndex = pays.empty() || favourite
                                     ? ComboBox2->IndexOfObject(static_cast<int>(rnFavorites))
                                     : IndexOfText(*ComboBox2, pays);
          break;
        case rnCountries:
          ComboBox2->ItemIndex =
              IndexOfText(*ComboBox2, !pays.empty() ? pays : (InitVar ? InitVar->LastCountry : std::string()));
          break;
        default: ComboBox2->ItemIndex = ComboBox2->IndexOfObject(static_cast<int>(r)); break;
      }
    }
  }

  if (ComboBox3) {
    const int old = ComboBox3->ItemIndex;
    ComboBox3->Clear();
    auto& items = ComboBox3->Items;
    if (AffOptions & 1) ComboBox3->AddObject(RegionText(rnAll), static_cast<int>(rnAll));
    if (AffOptions & 2) ComboBox3->AddObject(RegionText(rnFavorites), static_cast<int>(rnFavorites));
    if (AffOptions & 4)
      for (int n = static_cast<int>(rnPacific); n >= static_cast<int>(rnAfrica); --n)
        items.insert(items.begin(), TListItem{RegionText(static_cast<tRegion>(n)), n, false});
    // ComboBox3 has no entry for single countries, so rnCountries is shown as all.
    if (KeepSelection)
      ComboBox3->ItemIndex = old >= 0 && old < ComboBox3->Count() ? old : -1;
    else
      ComboBox3->ItemIndex = ComboBox3->IndexOfObject(static_cast<int>(r == rnCountries ? rnAll : r));
  }
}

void TListeLieuGeogr::FillTownsCombo(bool /*aWithFileName*/) {
  int listed = 0;
  try {
    // The counter is passed by reference, so that after an exception the report still shows how
    // many sites were listed.
    DoFillTownsCombo(listed);
  } catch (const std::exception& e) {
    ReportError("Exception: " + std::string(e.what()) + "\r\nPosition = " + std::to_string(listed) +
                    "\r\nNObjets = " + std::to_string(NObjets) +
                    "\r\nComboBox.Count = " + std::to_string(ComboBox ? ComboBox->Count() : 0) +
                    "\r\nNoObjet=" + std::to_string(NoObjet),
                std::string("TListeLieuGeogr"), "FillTownsCombo");
    throw;
  }
}

// Empties the town controls, lists the elements that pass the country or region choice, and
// selects the current one again. Each row carries its element number as object, since the rows are
// sorted by text and their position says nothing about the element.
void TListeLieuGeogr::DoFillTownsCombo(int& bListed) {
  if (!ComboBox && !ListBox && !fListColBox) return;
  if (ListBox) ListBox->Clear();
  if (ComboBox) ComboBox->Clear();
  if (fListColBox) {
    fListColBox->Clear();
    // The titles are capitalised: the shared texts of "Town" and "Country" are stored in lower case, as the
    // component lists and the reports take them, and a column title reads with a capital.
    std::string titles;
    if (AddFilenameToList) {
      const int w[4] = {300, 200, 200, 440};
      for (int i = 0; i < 4; ++i) fListColBox->ColWidths[i + 1] = ScaledWidth(w[i]);
      titles = T("FileName", toCapital) + ";" + T("Town", toCapital) + ";" + T("Country", toCapital) + ";" +
               T("DataSource_Short", toCapital) + ";";
      fListColBox->SetTitres(4, titles);
    } else {
      const int w[3] = {200, 200, 500};
      for (int i = 0; i < 3; ++i) fListColBox->ColWidths[i + 1] = ScaledWidth(w[i]);
      titles = T("Town", toCapital) + ";" + T("Country", toCapital) + ";" + T("DataSource_Short", toCapital) + ";";
      fListColBox->SetTitres(3, titles);
    }
  }

  // No ComboBox2, no selection and the first entry all mean that every site is listed.
  bool all = ComboBox2 == nullptr || ComboBox2->ItemIndex <= 0;
  bool favourites = false;
  std::string choiceText;
  int choiceObj = -1;
  if (!all) {
    choiceObj = ComboBox2->ObjectAt(ComboBox2->ItemIndex);
    choiceText = ComboBox2->SelectedText();
    favourites = choiceObj == static_cast<int>(rnFavorites);
  }

  // Element 1 is listed only while StdObjC is set, that is, when the project's own site is the
  // current choice.
  for (int k = StdObjC ? 1 : 2; k <= NObjets; ++k) {
    TSortObject* keys = SortObject(k);
    // A site whose file could not be read has no name or place to show, and choosing it could only fail: it is
    // left out with the missing and hidden ones.
    if (keys == nullptr || IsHidden(keys) || keys->StatusBit(kSortReadFailed)) continue;
    // The capitalised names are written back into the list's keys, not just shown. The country has
    // to be in this form before the exact comparison with the chosen text below.
    keys->Site = CapitalizeStr(keys->Site);
    keys->Pays = CapitalizeStr(keys->Pays);
    // A region entry matches by its object value, a country entry by its text, because all
    // countries share one object value. While favourites are chosen both tests are switched off,
    // so only the favourite mark counts.
    const bool listed = all || (favourites && keys->IsFavorite()) ||
                        ((AffOptions & 4) && !favourites && choiceObj == static_cast<int>(keys->Region)) ||
                        (!favourites && choiceText == keys->Pays);
    if (!listed) continue;
    ++bListed;

    if (fListColBox) {
      std::string line;
      if (AddFilenameToList)
        line = (keys->IsOriginalDB() ? keys->Site : GetNomFByFileNo(k)) + ";" + keys->Site + ";" + keys->Pays;
      else
        line = keys->Site + ";" + keys->Pays;
      if (AffOptions & 16) line += ";" + keys->Source;
      // The favourite colour goes before the one for sites outside the original database. Among
      // the favourites it would mark every row, so there only the second can apply.
      if (keys->IsFavorite() && !favourites)
        line += ";" + ListLineColorField(0xB0FFB0);
      else if (!keys->IsOriginalDB())
        line += ";" + ListLineColorField(0xE2E2E2);
      // The same line goes into the inner controls by the same insertion rule, which keeps their
      // rows in step with the column box.
      InsertSorted(fListColBox->Items, line, k);
      if (fListColBox->ListBox) InsertSorted(fListColBox->ListBox->Items, line, k);
      if (fListColBox->ComboBox) InsertSorted(fListColBox->ComboBox->Items, line, k);
    }
    if (ListBox || ComboBox) {
      std::string label = keys->Site;
      if (AffOptions & 16) label = FitTextToWidth(keys->Site, fTab) + keys->Source;
      if (ListBox) InsertSorted(ListBox->Items, label, k);
      if (ComboBox) InsertSorted(ComboBox->Items, label, k);
    }
  }

  if (NoObjet >= 1 && NoObjet <= NObjets) {
    if (ListBox) ListBox->ItemIndex = ListBox->IndexOfObject(NoObjet);
    if (ComboBox) ComboBox->ItemIndex = ComboBox->IndexOfObject(NoObjet);
    if (fListColBox) {
      // Stays -1 when the filter left the current site out, so that no row is selected.
      int row = -1;
      for (size_t i = 0; i < fListColBox->Items.size(); ++i)
        if (fListColBox->Items[i].Object == NoObjet) {
          row = static_cast<int>(i);
          break;
        }
      fListColBox->SetItemIndex(row);
    }
  }
}

// Answers a new country or region choice: refills the towns, tries to keep the earlier site, reads
// the resulting selection back as the current element and stores it in InitVar for the next
// DoSetupListe.
void TListeLieuGeogr::OnChangeCountry() {
  FillTownsCombo(AddFilenameToList);
  NoObjetA = NObjets >= 1 ? std::clamp(NoObjetA, 1, NObjets) : 0;
  if (ElementExists(*this, NoObjetA)) {
    const std::string& site = SortObject(NoObjetA)->Site;
    for (TListControl* c : {ListBox, ComboBox}) {
      if (c == nullptr || c->Count() == 0) continue;
      const int i = IndexOfText(*c, site);
      // When the earlier site is not among the new towns, the first one is taken.
      c->ItemIndex = i >= 0 ? i : 0;
    }
  }
  const int n = NoObjetListeSelect();
  if (n >= 1 && n <= NObjets) {
    NoObjet = n;
    if (InitVar) {
      InitVar->LastSite = n;
      if (ComboBox2 && ComboBox2->ItemIndex >= 0) {
        const int o = ComboBox2->ObjectAt(ComboBox2->ItemIndex);
        // For a country both its name and rnCountries are stored; for a region or the favourites
        // the last country stays, so that it can be offered again later.
        if (o == static_cast<int>(rnCountries))
          InitVar->SetLastCountryLastRegion(ComboBox2->SelectedText(), rnCountries);
        else
          InitVar->SetLastCountryLastRegion(InitVar->LastCountry, static_cast<tRegion>(o));
      } else if (ComboBox3 && ComboBox3->ItemIndex >= 0) {
        InitVar->SetLastCountryLastRegion(InitVar->LastCountry,
                                          static_cast<tRegion>(ComboBox3->ObjectAt(ComboBox3->ItemIndex)));
      }
    }
  } else if (InitVar) {
    // With nothing selected the last site is forgotten; DoSetupListe brings the 0 back into range.
    InitVar->LastSite = 0;
  }
}

tRegion TListeLieuGeogr::SetRegionFromCountry(const std::string& aCountry) {
  const tRegion r = RegionOfCountry(aCountry);
  // An unknown country leaves the region control as it was; the caller still receives rnNone.
  if (r != rnNone && ComboBox3) ComboBox3->ItemIndex = ComboBox3->IndexOfObject(static_cast<int>(r));
  return r;
}

tRegion TListeLieuGeogr::SetRegionFromNoObj(int aNoObj) const {
  // The global list of the workspace; this list answers while there is none.
  const TListeObjetsPV* global = DatabaseListOfType(pvSite);
  if (global == nullptr) global = this;
  if (aNoObj < 1 || aNoObj > global->NObjets) return rnNone;
  const TSortObject* keys = global->SortObject(aNoObj);
  return keys ? keys->Region : rnNone;
}

void TListeLieuGeogr::SetListePaysSites(const std::string& Site, const std::string& aCountry) {
  if (ComboBox2) {
    int i = IndexOfText(*ComboBox2, aCountry);
    // If neither the country nor "Undefined" is in the list, the index is -1 and the following
    // call lists all sites.
    if (i < 0) i = IndexOfText(*ComboBox2, "Undefined");
    ComboBox2->ItemIndex = i;
  }
  FillTownsCombo(AddFilenameToList);
  if (ComboBox && ComboBox->Count() > 0) ComboBox->ItemIndex = Site.empty() ? 0 : IndexOfText(*ComboBox, Site);
}

// Returns the number of the first visible element from 2 on whose name matches aSite, or 0.
// Element aNoSiteEx is left out of the search and serves as the reference position. The filter may
// name a country or a region. Bit 0 of Opt changes the name comparison from option 7 to 23.
int TListeLieuGeogr::SiteExists(const std::string& aSite, int aNoSiteEx, int Opt,
                                const std::string& aCountryRegionFilter) {
  if (Count() == 0) SetListeTriee(3, 0);
  if (NObjets < 2) return 0;
  const uint8_t options = (Opt & 1) ? 23 : 7;
  const TSortObject* ref = aNoSiteEx > 0 && aNoSiteEx <= NObjets ? SortObject(aNoSiteEx) : nullptr;
  for (int k = 2; k <= NObjets; ++k) {
    if (k == aNoSiteEx) continue;
    const TSortObject* keys = SortObject(k);
    if (keys == nullptr || IsHidden(keys)) continue;
    if (!SameStrOpt(aSite, keys->Site, options)) continue;
    if (!aCountryRegionFilter.empty() && !SameStrOpt(aCountryRegionFilter, keys->Pays, 7) &&
        !SameStrOpt(aCountryRegionFilter, RegionText(RegionOfCountry(keys->Pays)), 7))
      continue;
    // The same name far away is another place: with the reference at latitude 46.2, a site at 46.5
    // is accepted and one at 46.8 is not. Latitude and longitude must each lie within 0.5 degrees.
    if (aNoSiteEx > 0 && ref != nullptr &&
        (std::fabs(keys->LatitudeD - ref->LatitudeD) > 0.5 || std::fabs(keys->LongitudeD - ref->LongitudeD) > 0.5))
      continue;
    return k;
  }
  return 0;
}

// Makes aSite the standard element: writes its keys into slot 1 and keeps a copy in ObjetPVL,
// which LoadCurrentSite and SetStandardKeysFromObject use. The caller's object can change too, as
// an empty country is filled in on it.
void TListeLieuGeogr::SetObjectStd(TGeoSite* aSite, const std::string& aSource) {
  if (aSite == nullptr) return;
  if (aSite->Country.empty()) aSite->Country = T("Undefined");
  // Only a standard element is overwritten: without one, element 1 is a real site of the list.
  if (fNObjStd >= 1 && NObjets >= 1) {
    if (TSortObject* keys = SortObject(1)) {
      keys->Site = aSite->SiteName;
      keys->Pays = aSite->Country;
      keys->Region = aSite->Region;
      keys->Source = aSource;
      keys->LatitudeD = aSite->Latitude / kSortKeyRadPerDeg;
      keys->LongitudeD = aSite->Longitude / kSortKeyRadPerDeg;
    }
  }
  // The list holds its own copy, so the caller may delete its site afterwards.
  auto copy = std::make_unique<TGeoSite>();
  copy->CopyInst(*aSite);
  ObjetPVL = std::move(copy);
  if (CountryList && IndexOfText(*CountryList, aSite->Country) < 0) {
    auto& items = CountryList->Items;
    aSite->Country = CapitalizeStr(aSite->Country);
    for (size_t i = 1; i < items.size(); ++i) {
      if (items[i].Object == static_cast<int>(rnCountries) && items[i].Text > aSite->Country) {
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(i), TListItem{aSite->Country, 0, false});
        break;
      }
    }
  }
}

// Refreshes an element's sort keys from a site; an object of another type or a number outside the
// list changes nothing. The table's form of the country name is preferred, and the site's own text
// stays when the table does not know it.
void TListeLieuGeogr::MiseAJourSortObjet(int aNoObj, const TObjPV* aObjPV) {
  const auto* site = dynamic_cast<const TGeoSite*>(aObjPV);
  TSortObject* keys = aNoObj >= 1 && aNoObj <= Count() ? SortObject(aNoObj) : nullptr;
  if (site == nullptr || keys == nullptr) return;
  keys->Site = site->SiteName;
  keys->Pays = site->Country;
  if (const TCountries* countries = GlobalCountries()) {
    std::string name = countries->GetCountryName(site->Country, true, lgNone);
    if (!name.empty()) keys->Pays = CapitalizeStr(name);
  }
  // The site's own region comes first; otherwise it is derived from the country key, which must
  // therefore be set before this line.
  keys->Region = site->Region != rnNone ? site->Region : RegionOfCountry(keys->Pays);
  keys->Source = site->SourceValM;
  keys->LatitudeD = site->Latitude / kSortKeyRadPerDeg;
  keys->LongitudeD = site->Longitude / kSortKeyRadPerDeg;
}

int TListeLieuGeogr::AddToList(TObjPV* aObjPV) {
  const int k = TListeObjetsPV::AddToList(aObjPV);
  // The keys have to be filled before SetListeTriee, which rebuilds the country and town controls
  // from them.
  MiseAJourSortObjet(k, aObjPV);
  SetListeTriee(TriOptionLast, 0);
  SetObjetPV(k, {});
  return k;
}

int TListeLieuGeogr::AddFromNomFich(const std::string& aNomFich) {
  const int k = TListeObjetsPV::AddFromNomFich(aNomFich);
  if (k >= 1) {
    TGeoSite site;
    site.LogReadEnable = false;
    // The file is read only to obtain the keys; when reading fails, they stay as the base class
    // left them, and the element's number is still returned.
    if (site.ReadObjet(aNomFich) == 0) MiseAJourSortObjet(k, &site);
  }
  return k;
}

}  // namespace tarvik

namespace tarvik::site_lists_detail {

int IndexOfText(const TListControl& aControl, std::string_view aText) {
  for (int i = 0; i < aControl.Count(); ++i)
    if (aControl.Items[static_cast<size_t>(i)].Text == aText) return i;
  return -1;
}

// Inserts before the first entry that is greater when case is ignored, so entries with equal text
// keep the order in which they were added. The key is made before the text is moved into the new
// item.
void InsertSorted(std::vector<TListItem>& aItems, std::string aText, int aObject) {
  const std::string key = UpperCaseStr(aText);
  auto it = std::find_if(aItems.begin(), aItems.end(), [&](const TListItem& e) { return UpperCaseStr(e.Text) > key; });
  aItems.insert(it, TListItem{std::move(aText), aObject, false});
}

// Scales a column width to the screen and rounds it: 200 at a scale of 1.25 gives 250. Without an
// environment the width stays as it is.
int ScaledWidth(int aWidth) {
  const TEnvManager* env = TEnvManager::Instance();
  return static_cast<int>(std::lround(aWidth * (env ? env->ScreenScale() : 1.0)));
}

}  // namespace tarvik::site_lists_detail
