/*
 * Parses the country table into a vector and indexes each written form of a country by its 1-based
 * number, so lookups by name or code go through IndexOf and then Country. Number 0 stands for
 * unknown and leads to a null country, which the name, region and identifier lookups turn into
 * their fallback results. A process-wide table is held in one slot, and RegionOfCountryName keeps
 * a private table for calls made while that slot is empty.
 */
#include "base/objects/countries.h"

#include <memory>
#include <mutex>

#include "util/files/dos_str.h"
#include "util/files/file_utils.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Index entries and lookups must both use this form, otherwise a stored name would not be found.
std::string Key(std::string_view name) { return UpperCaseStr(TrimSpaces(name)); }

std::unique_ptr<TCountries>& GlobalSlot() {
  static std::unique_ptr<TCountries> table;
  return table;
}

// Changes only a first byte from a to z; an accented initial stays as it is.
std::string Capitalized(std::string s, bool capital) {
  if (capital && !s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

}  // namespace

tErrorRec TCountries::LoadFromText(const std::string& text) {
  tErrorRec rec;
  fCountries.clear();
  fIndex.clear();
  auto stream = TDOSStr::FromString(text);
  std::string line;
  int lineNo = 0;
  while (stream->ReadLine(line)) {
    // Blank lines and the header count too, so the number reported in IValue is the line's
    // position in the text.
    ++lineNo;
    if (lineNo == 1 || TrimSpacesView(line).empty()) continue;  // header
    TCountry c;
    c.Alpha2 = TrimSpaces(NthField(line, 1));
    c.Alpha3 = TrimSpaces(NthField(line, 2));
    c.Name = TrimSpaces(NthField(line, 3));
    c.Region = StrToRegion(TrimSpaces(NthField(line, 4)));
    for (const std::string& other : SplitFields(NthField(line, 5), '|'))
      if (!TrimSpaces(other).empty()) c.OtherNames.push_back(TrimSpaces(other));
    if (c.Name.empty() || c.Region == rnNone) {
      // Only the first rejected line is reported; later ones are skipped silently.
      if (rec.IsEmpty()) {
        rec.SetError(efGEN_InvalidNumFormat, {}, line);
        rec.IValue = lineNo;
      }
      continue;
    }
    fCountries.push_back(std::move(c));
    // Taken after the insertion, so the first country gets number 1.
    const int no = NCountries();
    const TCountry& added = fCountries.back();
    // The first country that claims a form keeps it.
    for (const std::string* form : {&added.Name, &added.Alpha2, &added.Alpha3})
      if (!form->empty()) fIndex.emplace(Key(*form), no);
    // emplace leaves an existing key alone, so a form already claimed still appears in OtherNames
    // here but resolves to the earlier country.
    for (const std::string& other : added.OtherNames) fIndex.emplace(Key(other), no);
  }
  return rec;
}

tErrorRec TCountries::LoadFromFile(const std::string& path) {
  tErrorRec rec;
  // Returning before the parse leaves the countries loaded earlier in place.
  if (!FichExiste(path)) {
    rec.SetError(ebIOF_FileNotFound, {}, path);
    return rec;
  }
  TDOSStr stream(path, dosRead);
  if (stream.IOError != 0) {
    rec.SetError(efIOF_ErrorReadingFile, {}, path, FileErrorText(stream.IOError));
    return rec;
  }
  rec = LoadFromText(stream.Text());
  if (rec.NotEmpty()) rec.EFileName = path;
  return rec;
}

const TCountry* TCountries::Country(int no) const {
  return no >= 1 && no <= NCountries() ? &fCountries[static_cast<size_t>(no - 1)] : nullptr;
}

int TCountries::IndexOf(std::string_view name) const {
  const auto it = fIndex.find(Key(name));
  return it == fIndex.end() ? 0 : it->second;
}

std::string TCountries::GetCountryNameByNo(int no, bool capital, tLanguage /*language*/, bool /*useReference*/) const {
  const TCountry* c = Country(no);
  return c == nullptr ? std::string() : Capitalized(c->Name, capital);
}

// An unknown name keeps its case even when capital is set.
std::string TCountries::GetCountryName(std::string_view name, bool capital, tLanguage language) const {
  const int no = IndexOf(name);
  if (no == 0) return TrimSpaces(name);
  return GetCountryNameByNo(no, capital, language);
}

tRegion TCountries::GetRegionIDByCountryName(std::string_view name) const {
  const TCountry* c = Country(IndexOf(name));
  return c == nullptr ? rnNone : c->Region;
}

std::string TCountries::GetCountryIdent(std::string_view name) const {
  const TCountry* c = Country(IndexOf(name));
  return c == nullptr ? std::string() : c->Alpha2;
}

const TCountries* GlobalCountries() { return GlobalSlot().get(); }

tErrorRec LoadGlobalCountries(const std::string& path) {
  // Filled apart and installed only without a fatal error, so a failed load keeps the previous
  // table. Installing destroys the old one, and pointers obtained from GlobalCountries before that
  // become invalid.
  auto table = std::make_unique<TCountries>();
  const std::string file = path.empty() ? AddChemin(RuntimeEnv().DataROPath, "Countries.csv") : path;
  tErrorRec rec = table->LoadFromFile(file);
  if (rec.HasNoFatalError()) GlobalSlot() = std::move(table);
  return rec;
}

void FreeGlobalCountries() { GlobalSlot().reset(); }

tRegion RegionOfCountryName(std::string_view aName) {
  if (const TCountries* global = GlobalCountries()) return global->GetRegionIDByCountryName(aName);
  static std::mutex lock;
  static std::unique_ptr<TCountries> own;
  static bool read = false;
  // Guards the private table and its flag, which concurrent callers share.
  const std::lock_guard guard(lock);
  // Read once the read-only data folder is known (a call before the environment is set finds nothing).
  if (!read && !RuntimeEnv().DataROPath.empty()) {
    // Set before the attempt, so a failed read is not repeated and later calls return rnNone until
    // a global table is loaded.
    read = true;
    auto table = std::make_unique<TCountries>();
    if (table->LoadFromFile(AddChemin(RuntimeEnv().DataROPath, "Countries.csv")).HasNoFatalError()) own = std::move(table);
  }
  return own ? own->GetRegionIDByCountryName(aName) : rnNone;
}

}  // namespace tarvik
