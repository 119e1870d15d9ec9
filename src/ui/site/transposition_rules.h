#pragma once
// What the transposition factor tool and the creation of a table compute, without any window.
//
// The tool: the tables of the user's meteo folder (".TFT"), the one loaded, its display mode (the whole year, April
// to September, October to March, or the months ticked), the captions of the two season choices by hemisphere, the
// texts of its meteo and horizon, and which outputs are enabled.
//
// The creation: the source of hourly data (a meteo file, or a site whose monthly values become a synthetic year),
// the description that follows the source until the user types one, the checks before a run, and the run itself,
// whose sums the table takes only once complete: an aborted run leaves nothing to save.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "meteo/meteo_transp.h"
#include "site/geo_site.h"

namespace tarvik::ui {

inline constexpr int kTranspositionHelpTopic = 622;

// The table files of a folder, sorted by name (file names without folder).
std::vector<std::string> TranspositionTableFiles(const std::string& aFolder);

class TTranspositionSession {
 public:
  // Loads a table file (its errors come back; the table held until then stays on failure).
  tErrorRec Load(const std::string& aPath);
  TMeteoTransp* Table() const { return fTable.get(); }
  // Takes a table made by the creation.
  void Take(std::unique_ptr<TMeteoTransp> aTable) { fTable = std::move(aTable); }

  // The months of a display mode: 1 all, 2 April to September, 3 October to March, 4 January alone.
  static std::array<bool, 13> MonthsOfMode(int aTypeAff);
  // A display mode chosen: its months.
  void SetDisplayMode(int aTypeAff);
  // A month box ticked or cleared: the mode becomes "chosen months".
  void SetMonth(int aMonth, bool aOn);
  bool MonthBoxesEnabled() const { return fTable && fTable->TypeAff == 4; }
  // The keys of the summer and winter choices: the months stay April to September and October to March, their
  // season names swap south of the equator (and on it).
  std::string SummerKey() const;
  std::string WinterKey() const;
  std::string MeteoText() const { return fTable ? fTable->NomMeteoHor : std::string(); }
  bool HorizonUsed() const { return fTable && (fTable->Calcul & 4) != 0 && fTable->HorizonLine() != nullptr; }
  std::string HorizonText() const;
  bool OutputsEnabled() const { return fTable && !fTable->IsNewObj(); }
  // The period's factors summed from the chosen months (the monthly table: all twelve, the choice kept).
  void PreparePeriod();
  void PrepareAllMonths();

 private:
  std::unique_ptr<TMeteoTransp> fTable;
};

class TTransposCreateSession {
 public:
  TTransposCreateSession();
  ~TTransposCreateSession();

  TMeteoTransp& Table() { return *fTable; }
  std::unique_ptr<TMeteoTransp> TakeTable() { return std::move(fTable); }
  uint8_t TypeSource = 1;  // 1 an hourly meteo file, 2 the monthly values of a site
  bool ModifiedComm = false;

  // The source files; their errors come back (nothing changes on failure). A new source drops computed factors.
  tErrorRec LoadMeteo(const std::string& aPath);
  tErrorRec LoadSite(const std::string& aPath);
  // A site read elsewhere (a town of the sites database) becomes the monthly source.
  void SetSite(const TGeoSite& aSite);
  const TGeoSite* SourceSite() const;
  // The description from the source, unless the user typed one: "FT for " and the site's name, and the horizon's
  // mean height when a horizon is used.
  void RefreshComment();
  // The horizon was edited: used when it rises above 2 degrees.
  void HorizonEdited();

  // The checks and the source of hourly data before a run. An empty record: ready; else the record's message says
  // why (the dialog stays open). For a site, a synthetic year is made from its monthly values (the outside
  // generator is used when available; aTellOnce is called the first time the program's own generator stands in
  // for it in this program run).
  tErrorRec PrepareSource(const std::function<void()>& aTellOnce);
  // Runs the accumulation (aProgress: fraction, text; false stops). True when the table holds this run's factors.
  bool Accumulate(const std::function<bool(double, const std::string&)>& aProgress);

 private:
  std::unique_ptr<TMeteoTransp> fTable;
  std::unique_ptr<TGeoSite> fSiteChoix;
  std::unique_ptr<TMeteo> fHourlyMeteo;  // the meteo file chosen, kept apart from a synthetic year
};

}  // namespace tarvik::ui
