#pragma once
// The program's table of countries: ISO identifiers, the table's own name, the region of the world and other
// forms under which a country may be written (older files, common short names). Loaded once at start-up from
// "Countries.csv" in the read-only data folder (columns Alpha2;Alpha3;Name;Region;OtherNames, other names
// separated by "|"), read-only afterwards.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "util/core/error_rec.h"
#include "util/core/runtime_env.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

struct TCountry {
  std::string Alpha2;
  std::string Alpha3;
  std::string Name;
  tRegion Region = rnNone;
  std::vector<std::string> OtherNames;
};

class TCountries {
 public:
  // Replaces the table by the file's countries. ebIOF_FileNotFound / efIOF_ErrorReadingFile for the file;
  // efGEN_InvalidNumFormat (line number in IValue) for a line without name or with an unknown region, the other
  // lines being kept.
  tErrorRec LoadFromFile(const std::string& path);
  // Same, from a text (tests, embedded tables).
  tErrorRec LoadFromText(const std::string& text);

  int NCountries() const { return static_cast<int>(fCountries.size()); }
  // 1-based; null outside 1..NCountries.
  const TCountry* Country(int no) const;
  // The number (1-based) of the country written name in any of its forms (case and surrounding blanks
  // ignored, ISO identifiers included); 0 when unknown.
  int IndexOf(std::string_view name) const;

  // The name of country no ("" outside the table), first letter upper-case on request. The shipped table holds
  // one (English) name per country and no translations, so every language gets that name, as a text without
  // translation falls back to English; the reference argument has no other form to choose.
  std::string GetCountryNameByNo(int no, bool capital = true, tLanguage language = lgNone,
                                 bool useReference = false) const;
  // The table's name of a country written in any of its forms; an unknown name comes back trimmed.
  std::string GetCountryName(std::string_view name, bool capital = true, tLanguage language = lgNone) const;
  // The region of a country; rnNone when it is not in the table.
  tRegion GetRegionIDByCountryName(std::string_view name) const;
  // The ISO two-letter identifier of a country ("" for an unknown name).
  std::string GetCountryIdent(std::string_view name) const;

 private:
  std::vector<TCountry> fCountries;
  std::unordered_map<std::string, int> fIndex;  // upper-cased form -> 1-based number
};

// The global table (null before it is loaded).
const TCountries* GlobalCountries();
// The region of a country written in any of its forms (its name, another name, its ISO code: a file's "NLD"): from
// the global table when it is loaded, else from the read-only data folder's "Countries.csv", read once for this
// (the lists keep the country names they show); rnNone for a country neither knows.
tRegion RegionOfCountryName(std::string_view aName);
// Loads the global table from the read-only data folder's "Countries.csv" (or the given path).
tErrorRec LoadGlobalCountries(const std::string& path = {});
void FreeGlobalCountries();

}  // namespace tarvik
