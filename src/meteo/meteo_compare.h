#pragma once
// The comparison of the yearly global horizontal irradiation of several data sets (sites or meteo files): each
// item holds its own copy of the site; the statistics give the mean (P50), the year-to-year deviation, P90 and
// P99 under a normal law, and the best and worst years. The comparison dialog shows the items as a list and the
// plots of plot/meteo draw the statistics.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "site/geo_site.h"

namespace tarvik {

class TMeteo;

struct TMeteoCompareItem {
  // number ";" site name ";" source (the source may hold "; " and a type: up to four columns).
  std::string Text;
  std::unique_ptr<TGeoSite> Site;  // owned; never null for an item added through AddSite
};

class TMeteoCompare {
 public:
  std::vector<TMeteoCompareItem> Items;
  std::string SiteName;  // the name mask typed in the dialog
  int NSites = 0;
  int NAccum = 0;
  // kWh/m2 a year.
  double GlobH_Aver = 0, GlobH_RMS = 0, GlobH_P90 = 0, GlobH_P99 = 0, GlobH_Best = 0, GlobH_Worst = 10000;
  // 1 yearly values, 2 differences to the mean in kWh/m2, 3 in percent, 4 histogram and probabilities.
  uint8_t PlotKind = 1;

  // The yearly global of a data set in kWh/m2 (sum of its 12 months); 0 without a site or a monthly global.
  static double YearlyValue(const TGeoSite* aSite);
  // Whether an item enters the statistics and the histogram of several items: a complete year of value > 0.
  static bool CountsInStatistics(const TGeoSite* aSite);

  // One item: its value, no completeness test. Several: the mean and deviation of the items that count. P90 and
  // P99 = mean - deviation x SigmaFromPxx. Returns NAccum.
  int CalculStatistics();
  // Item aNoSite (1-based); null out of range.
  const TGeoSite* Sites(int aNoSite) const;
  // A copy of the site, or (aSite null) of the meteo's site with its file name and "source; type" as source.
  // "; " is put before the first of "AVER", "TMY", "DRY" found in a site's source text. Returns the new item's
  // number, or -1 when neither is given or a data set of the same file name (case and blanks aside) is there.
  int AddSite(const TGeoSite* aSite, const TMeteo* aMeteo);
  // Nothing for a number out of range; the items are renumbered.
  void DeleteCompareSite(int aNoSite);
  // Item aFrom goes to position aTo (both 1-based), the items are renumbered; false when either is out of range.
  bool MoveCompareSite(int aFrom, int aTo);
  void ClearCompareSitesList();
  // The table of the data sets for a spreadsheet: a header of 68 labels, each followed by aSepar, then for each
  // item a line break and its site's exchange line (TGeoSite::SetToString). Empty for an empty list.
  std::string ExportTableText(char aSepar) const;

 private:
  void Renumber();
};

}  // namespace tarvik
