#include "tools/ageing/aging_choice.h"

#include "tools/ageing/aging_tool.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "base/environment/params.h"
#include "util/core/global_vars.h"
#include "base/objects/sort_object.h"
#include "project/project/project.h"
#include "project/system/component_files.h"
#include "site/geo_site.h"
#include "util/core/error_codes.h"
#include "util/core/log.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

bool SameFile(const std::string& a, const std::string& b) { return SameTextAscii(TrimSpaces(a), TrimSpaces(b)); }

// The name a series' files share: without folder, extension and year.
std::string SeriesName(const std::string& aFile) {
  TSimulSpec s;
  return UpperCaseStr(TrimSpaces(s.MeteoName(1 | 4, aFile).S));
}

int NameYear(const std::string& aFile) {
  TSimulSpec s;
  return s.MeteoName(1, aFile).I;
}

}  // namespace

std::vector<TAgingMeteoFile> AgingMeteoFilesOf(const std::string& aProjectFolder) {
  namespace fs = std::filesystem;
  // The folders the project reads its meteo from, not the meteo database list: that list holds only the data and
  // workspace folders, and a project's meteo file lying beside the project (where the simulation finds it) would
  // be missing, failing the study although the project runs; the numbers of the records follow this list too.
  // The heads of every meteo file around are read here: one whose numbers cannot be read is left out of the list,
  // never told in a message of its own, and the thread's setting is given back whatever happens.
  struct TQuietNumbers {
    TGlobalVars& gv = ThreadGlobalVars();
    const int32_t saved = gv.ValErrMessage;
    TQuietNumbers() { gv.ValErrMessage = 0; }
    ~TQuietNumbers() { gv.ValErrMessage = saved; }
  } quiet;
  std::vector<TAgingMeteoFile> out;
  std::set<std::string> seen;
  for (const std::string& folder : ComponentFoldersSearched(pvMeteo, aProjectFolder)) {
    std::error_code ec;
    std::vector<fs::path> here;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec) && UpperCaseStr(it->path().extension().string()) == ".MET") here.push_back(it->path());
    std::sort(here.begin(), here.end());
    for (const fs::path& p : here) {
      const std::string name = p.filename().string();
      if (!seen.insert(UpperCaseStr(name)).second) continue;
      TSortObject keys;
      keys.ObjPVType = pvMeteo;
      if (keys.ReadFromFile(p.string()).HasFatalError() || keys.StatusBit(kSortReadFailed)) continue;
      out.push_back({name, keys.LatitudeD, keys.LongitudeD, keys.DateBeg, keys.DateEnd});
    }
  }
  return out;
}

TAgingMeteoSearch AgingMeteoSearchOf(const TProjet& aProject) {
  TAgingMeteoSearch s;
  s.SiteLatitude = aProject.SitePrj.Latitude;
  s.SiteLongitude = aProject.SitePrj.Longitude;
  s.MaxDistanceKm = aProject.SiteMeteoMaxDistForList;
  s.MinFilesMultiYear = static_cast<int>(std::lround(GlobalParams().GetVal(pi_NMeteoAsMultiYear, 5.0)));
  s.ProjectMeteo = aProject.NomFMeteo;
  return s;
}

// The year of the name is the one its series is named by (the first of its first three groups of digits that reads
// as a year, not merely its first group: "Site_3_2015" is of 2015), so that a file's year and its series' agree.
int AgingMeteoYear(const TAgingMeteoFile& aFile) {
  if (const int y = NameYear(aFile.FileName); y != 0) return y;
  const int year = FullYear(aFile.DateBeg.Year);
  return year == 1990 ? 0 : year;  // typical years are dated 1990
}

int tMeteoRec::YearBeg() const { return FullYear(DateBeg.Year); }
int tMeteoRec::YearEnd() const { return FullYear(DateEnd.Year); }

std::string tMeteoRec::DisplayStr() const {
  std::string name = FileName.substr(0, std::min<size_t>(FileName.size(), 40));
  name.resize(40, ' ');
  std::string out = "NoFile=" + IntStr(NoFile, 3) + " " + name + ", DateDeb/End = " + DateStr(DateBeg, "dd/mm/yy") +
                    " / " + DateStr(DateEnd, "dd/mm/yy") + ", Year = " + IntStr(YearMeteo, 4);
  if (Checked) out += ", Checked";
  if (isMultYear) out += ", MultYear";
  if (PrjMeteo) out += ", RefPrj";
  return out;
}

namespace {
std::string MeteoListText(const std::vector<tMeteoRec>& aList) {
  std::string out;
  for (const tMeteoRec& r : aList) out += r.DisplayStr() + "\n";
  return out;
}
}  // namespace

tErrorRec FillAgingMeteoList(const std::vector<TAgingMeteoFile>& aFiles, const TAgingMeteoSearch& aSearch,
                             std::vector<tMeteoRec>& bList) {
  bList.clear();
  // The factor the meteo database's coordinates have always been converted with (to the 8th digit, no more).
  constexpr double kDeg = 0.01745329;
  // The project's file by its name alone: the project may name it with a folder.
  const std::string projectFile = std::filesystem::path(TrimSpaces(aSearch.ProjectMeteo)).filename().string();
  // A site without coordinates has no vicinity: its own meteo alone is near it.
  const bool siteKnown = std::isfinite(aSearch.SiteLatitude) && std::isfinite(aSearch.SiteLongitude);
  TGeoLocation site;
  site.Latitude = aSearch.SiteLatitude;
  site.Longitude = aSearch.SiteLongitude;
  std::vector<const TAgingMeteoFile*> kept;
  for (const TAgingMeteoFile& f : aFiles) {
    const bool own = SameFile(f.FileName, projectFile);
    const double km = site.Distance(f.LatitudeDeg * kDeg, f.LongitudeDeg * kDeg);
    if ((siteKnown ? !(km < aSearch.MaxDistanceKm) : !own) || !TAgingTool::IsFullYearMeteo(f.DateBeg, f.DateEnd)) continue;
    kept.push_back(&f);
  }
  // The series: files of one name but for their calendar year, enough of them, each year once. Every such name is
  // a series of its own, not only the last one found: a vicinity with two stations' measured years offers both.
  // A name counts each calendar year once (two files of one year are one year of operation, not two).
  std::map<std::string, std::map<int, const TAgingMeteoFile*>> byName;
  for (const TAgingMeteoFile* f : kept)
    if (const int y = NameYear(f->FileName); y != 0) byName[SeriesName(f->FileName)].try_emplace(y, f);
  std::set<const TAgingMeteoFile*> inSeries;
  std::vector<const std::map<int, const TAgingMeteoFile*>*> series;
  for (const auto& [name, years] : byName)
    if (static_cast<int>(years.size()) >= std::max(2, aSearch.MinFilesMultiYear)) {
      series.push_back(&years);
      for (const auto& [y, f] : years) inSeries.insert(f);
    }

  const auto rec = [](const TAgingMeteoFile& f) {
    tMeteoRec r;
    r.FileName = f.FileName;
    r.DateBeg = f.DateBeg;
    r.DateEnd = f.DateEnd;
    r.YearMeteo = AgingMeteoYear(f);
    return r;
  };
  {
    std::vector<tMeteoRec> found;
    for (const TAgingMeteoFile* f : kept) found.push_back(rec(*f));
    WriteLogMsg(MeteoListText(found), "TAgingToolResult", "FillMeteoList IN", ltDev);
  }
  const TAgingMeteoFile* own = nullptr;
  for (const TAgingMeteoFile* f : kept)
    if (SameFile(f->FileName, projectFile)) own = f;
  if (own != nullptr) {
    tMeteoRec r = rec(*own);
    r.PrjMeteo = true;
    bList.push_back(r);
  }
  std::vector<const TAgingMeteoFile*> singles;
  for (const TAgingMeteoFile* f : kept)
    if (f != own && inSeries.count(f) == 0) singles.push_back(f);
  // By calendar year, the typical years (0) first; files of one year in the list's (name) order.
  std::sort(singles.begin(), singles.end(), [](const TAgingMeteoFile* a, const TAgingMeteoFile* b) {
    return UpperCaseStr(a->FileName) < UpperCaseStr(b->FileName);
  });
  std::stable_sort(singles.begin(), singles.end(), [](const TAgingMeteoFile* a, const TAgingMeteoFile* b) {
    return AgingMeteoYear(*a) < AgingMeteoYear(*b);
  });
  for (const TAgingMeteoFile* f : singles) bList.push_back(rec(*f));
  uint32_t k = 0;
  for (const auto* years : series) {
    ++k;
    for (const auto& [y, f] : *years) {
      tMeteoRec r = rec(*f);
      r.isMultYear = true;
      r.MultiSerie = k;
      bList.push_back(r);
    }
  }
  for (size_t i = 0; i < bList.size(); ++i) bList[i].NoFile = static_cast<int>(i + 1);

  tErrorRec out;
  if (bList.empty())
    out.SetError(efAGE_NoMeteoFile, {});
  else if (own == nullptr)
    out.SetError(efAGE_ProjectsMeteoFile, {});
  WriteLogMsg("Meteo List in the vicinity\n" + MeteoListText(bList) + "\nError = " + out.EMessage, "TAgingToolResult",
              "FillMeteoList OUT", ltDev);
  return out;
}

void AgingMeteoAsSingleYears(std::vector<tMeteoRec>& bList) {
  std::vector<tMeteoRec> out;
  for (const tMeteoRec& r : bList) {
    // The project's file of a series is listed twice (its single-year copy first): once is enough now.
    if (std::any_of(out.begin(), out.end(), [&](const tMeteoRec& o) { return SameFile(o.FileName, r.FileName); }))
      continue;
    out.push_back(r);
    out.back().isMultYear = false;
    out.back().MultiSerie = 0;
    out.back().NoFile = static_cast<int>(out.size());
  }
  bList = std::move(out);
}

const TSimulSpec* SimulSpecDlgByMeteoPrev(const std::vector<TSimulSpec>& aOffered, const std::string& aMeteoName,
                                          int32_t aPrevYear) {
  for (const TSimulSpec& s : aOffered)
    if (s.fYearSim > aPrevYear && SameFile(s.fMeteoName, aMeteoName)) return &s;
  return nullptr;
}

void ClearListDlgStates(std::vector<TSimulSpec>& bOffered) {
  for (TSimulSpec& s : bOffered) s.fSelected = s.fSaveVCalcul = s.fSaveReport = s.fOutputFile = false;
}

std::vector<int> AgingYearsOfOperation(int aNYears, int aGap) {
  std::vector<int> years;
  if (aNYears < 1 || aGap < 1) return years;
  for (int y = 1; y <= aNYears; y += aGap) {
    years.push_back(y);
    // Year 2 is always simulated: the PR at the start of operation, which every year's loss is told against, is
    // extrapolated from years 1 and 2, and an interpolated year 2 would make each year's loss depend on the gap.
    if (y == 1 && aGap > 1 && aNYears >= 2) years.push_back(2);
  }
  // The last year of operation is always simulated (once): the years after the last multiple of the gap would
  // otherwise have no value to be interpolated from.
  if (years.back() != aNYears) years.push_back(aNYears);
  return years;
}

std::vector<TSimulSpec> AgingOfferedRuns(const std::vector<tMeteoRec>& aMeteo, int aNYears, int aGap,
                                         bool aForceSingle) {
  std::vector<TSimulSpec> out;
  uint32_t serie = 0;
  std::map<uint32_t, std::pair<uint32_t, int>> multi;  // multi-year series -> its series number, its last year
  const auto add = [&](const tMeteoRec& p, uint32_t aSerie, int aYear, bool aPrj) {
    TSimulSpec s;
    s.fSimID = static_cast<uint32_t>(out.size() + 1);
    s.fSerieID = aSerie;
    s.fYearSim = aYear;
    s.fMeteoName = p.FileName;
    s.fDateBegF = p.DateBeg;
    s.fDateEndF = p.DateEnd;
    s.fMultYear = p.isMultYear && !aForceSingle;
    s.fMeteoPrj = aPrj;
    out.push_back(s);
  };
  for (const tMeteoRec& p : aMeteo) {
    if (!p.isMultYear || aForceSingle) {
      ++serie;
      for (const int y : AgingYearsOfOperation(aNYears, aGap)) add(p, serie, y, p.PrjMeteo && y == 1);
      continue;
    }
    // Each multi-year series its own: two sites' series are two studies, not one of twice the years.
    auto [it, added] = multi.try_emplace(p.MultiSerie, serie + 1, 0);
    if (added) ++serie;
    add(p, it->second.first, ++it->second.second, p.PrjMeteo);
  }
  return out;
}

int AgingRunIndex(const std::vector<TSimulSpec>& aRuns, const std::string& aFile, int aYear, int aMultiYear) {
  for (size_t i = 0; i < aRuns.size(); ++i) {
    const TSimulSpec& s = aRuns[i];
    if ((aMultiYear == 1 && s.fMultYear) || (aMultiYear == 2 && !s.fMultYear)) continue;
    if ((aYear == 0 || s.fYearSim == aYear) && SameFile(s.fMeteoName, aFile)) return static_cast<int>(i);
  }
  return -1;
}

void AgingCompleteMultiYear(std::vector<TSimulSpec>& bOffered) {
  std::map<uint32_t, int> left, chosen;
  for (const TSimulSpec& s : bOffered)
    if (s.fMultYear) ++(s.fSelected ? chosen : left)[s.fSerieID];
  for (TSimulSpec& s : bOffered)
    if (s.fMultYear && chosen[s.fSerieID] > 0 && left[s.fSerieID] >= 1 && left[s.fSerieID] <= 2) s.fSelected = true;
}

uint32_t AgingNSeriesChosen(const std::vector<TSimulSpec>& aOffered) {
  std::set<uint32_t> series;
  for (const TSimulSpec& s : aOffered)
    if (s.fSelected) series.insert(s.fSerieID);
  return static_cast<uint32_t>(series.size());
}

bool AgingSingleChosen(const std::vector<TSimulSpec>& aOffered) {
  return std::any_of(aOffered.begin(), aOffered.end(), [](const TSimulSpec& s) { return s.fSelected && !s.fMultYear; });
}

bool AgingSingleOffered(const std::vector<TSimulSpec>& aOffered) {
  return std::any_of(aOffered.begin(), aOffered.end(), [](const TSimulSpec& s) { return !s.fMultYear; });
}

// The series chosen whole, not its first run alone: the dialog chooses a file with all its years of operation, and
// one year of a series is no study of ageing.
void AgingDefaultChoice(std::vector<TSimulSpec>& bOffered) {
  if (bOffered.empty() || std::any_of(bOffered.begin(), bOffered.end(), [](const TSimulSpec& s) { return s.fSelected; }))
    return;
  auto it = std::find_if(bOffered.begin(), bOffered.end(), [](const TSimulSpec& s) { return s.fMeteoPrj && !s.fMultYear; });
  const uint32_t serie = it != bOffered.end() ? it->fSerieID : bOffered.front().fSerieID;
  for (TSimulSpec& s : bOffered)
    if (s.fSerieID == serie) s.fSelected = true;
}

std::vector<TSimulSpec> AgingRunListOf(const std::vector<TSimulSpec>& aOffered) {
  std::vector<TSimulSpec> out;
  uint32_t first = 0;
  for (const TSimulSpec& s : aOffered) {
    if (!s.fSelected) continue;
    if (first == 0) first = s.fSerieID;
    TSimulSpec c = s;
    c.fSelected = false;
    c.fSerieID = s.fSerieID == first ? 1 : 2;
    out.push_back(c);
  }
  for (size_t i = 0; i < out.size(); ++i) out[i].fSimID = static_cast<uint32_t>(i + 1);
  return out;
}

bool AgingTakeOverRuns(const std::vector<TSimulSpec>& aRunList, std::vector<TSimulSpec>& bOffered,
                       std::string* aMissing) {
  for (TSimulSpec& s : bOffered) s.fSelected = s.fSaveReport = s.fSaveVCalcul = s.fOutputFile = false;
  for (const TSimulSpec& r : aRunList) {
    const int i = AgingRunIndex(bOffered, r.fMeteoName, r.fYearSim);
    if (i < 0) {
      if (aMissing != nullptr)
        *aMissing = "Simulation #" + std::to_string(r.fYearSim) + " for Filename = " + r.fMeteoName +
                    " not found in the present available meteo files\r\nThe previous calculation will be ignored.";
      for (TSimulSpec& s : bOffered) s.fSelected = s.fSaveReport = s.fSaveVCalcul = s.fOutputFile = false;
      return false;
    }
    TSimulSpec& s = bOffered[static_cast<size_t>(i)];
    s.fSelected = true;
    s.fSaveReport = r.fSaveReport;
    s.fSaveVCalcul = r.fSaveVCalcul;
    s.fOutputFile = r.fOutputFile;
  }
  return true;
}

uint32_t AgingChoiceDiffers(const std::vector<TSimulSpec>& aOffered, const std::vector<TSimulSpec>& aRunList,
                            int aNYears, int aGap, int aRunNYears, int aRunGap, std::vector<bool>* bUsed) {
  uint32_t bits = 0;
  std::vector<bool> matched(aRunList.size(), false);
  if (AgingSingleChosen(aOffered)) {
    if (aNYears != aRunNYears) bits |= 2u;
    if (aGap != aRunGap) bits |= 4u;
  }
  if (aOffered.empty() || aRunList.empty()) {
    if (bUsed != nullptr) *bUsed = matched;
    return bits | 1u;
  }
  for (const TSimulSpec& s : aOffered) {
    if (!s.fSelected) continue;
    // The same year on the same file, of the same kind (a multi-year file's run is not its single-year run); the
    // file's name in any case, as the meteo list and the variants name it (the file systems it comes from do not
    // tell case).
    const int i = AgingRunIndex(aRunList, s.fMeteoName, s.fYearSim, s.fMultYear ? 2 : 1);
    if (i < 0) bits |= 8u;
    else matched[static_cast<size_t>(i)] = true;
  }
  if (std::find(matched.begin(), matched.end(), false) != matched.end()) bits |= 16u;
  if (bUsed != nullptr) *bUsed = std::move(matched);
  return bits;
}

}  // namespace tarvik
