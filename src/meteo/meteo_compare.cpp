/*
 * Keeps an ordered list of data sets, each with its own site copy, and derives the yearly
 * statistics from it. Items are addressed from 1, and the number shown in an item's text follows
 * its position, so deleting or moving ends in Renumber. Adding, deleting, moving or clearing items
 * leaves the statistics fields as they were; CalculStatistics has to run again before they are
 * read.
 */
#include "meteo/meteo_compare.h"

#include <algorithm>
#include <cmath>

#include "meteo/meteo.h"
#include "util/math/statistics.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

std::string CompareItemText(size_t aNumber, const TGeoSite& aSite) {
  return std::to_string(aNumber) + ";" + aSite.SiteName + ";" + aSite.SourceValM;
}

// The source of a site's monthly values followed by its type ("Meteonorm TMY 2010" -> "Meteonorm ; TMY 2010").
std::string CompareSplitSourceType(const std::string& aSource) {
  const std::string upper = UpperCaseStr(aSource);
  // The order of the words decides, not their place in the text: "Dry year TMY" is cut before
  // "TMY".
  for (const char* word : {"AVER", "TMY", "DRY"}) {
    const size_t at = upper.find(word);
    if (at != std::string::npos) return aSource.substr(0, at) + "; " + aSource.substr(at);
  }
  return aSource;
}

}  // namespace

double TMeteoCompare::YearlyValue(const TGeoSite* aSite) { return aSite ? aSite->GetGlobalM(0) : 0.0; }

bool TMeteoCompare::CountsInStatistics(const TGeoSite* aSite) {
  return aSite && aSite->IsCompleteYear() && YearlyValue(aSite) > 0;
}

int TMeteoCompare::CalculStatistics() {
  NSites = static_cast<int>(Items.size());
  NAccum = 0;
  GlobH_Aver = GlobH_RMS = GlobH_P90 = GlobH_P99 = GlobH_Best = 0;
  // Starts above the yearly values expected, so that the first counted one replaces it; it stays
  // at 10000 when no item counts.
  GlobH_Worst = 10000;
  if (NSites == 0) return 0;
  if (NSites == 1) {
    // The deviation stays 0 here, so P90 and P99 both equal the single value.
    GlobH_Aver = YearlyValue(Items[0].Site.get());
    GlobH_Best = GlobH_Worst = GlobH_Aver;
    NAccum = 1;
  } else {
    MoyenneInit(1);
    int accumulated = 0;
    for (const TMeteoCompareItem& item : Items) {
      if (!CountsInStatistics(item.Site.get())) continue;
      const double v = YearlyValue(item.Site.get());
      MoyenneAcc(1, v, 1.0);
      ++accumulated;
      GlobH_Best = std::max(GlobH_Best, v);
      GlobH_Worst = std::min(GlobH_Worst, v);
    }
    // An empty channel would warn the user; no value counted leaves the statistics at 0.
    if (accumulated > 0) {
      int32_t count = 0;
      MoyenneRes(1, GlobH_Aver, GlobH_RMS, count);
      GlobH_RMS = std::max(GlobH_RMS, 0.0);
      NAccum = count;
    }
  }
  // With a mean of 1200 and a deviation of 50, P90 is about 1200 - 50 x 1.28 = 1136 and P99 about
  // 1200 - 50 x 2.33 = 1084.
  GlobH_P90 = GlobH_Aver - GlobH_RMS * SigmaFromPxx(90);
  GlobH_P99 = GlobH_Aver - GlobH_RMS * SigmaFromPxx(99);
  return NAccum;
}

const TGeoSite* TMeteoCompare::Sites(int aNoSite) const {
  if (aNoSite < 1 || aNoSite > static_cast<int>(Items.size())) return nullptr;
  return Items[static_cast<size_t>(aNoSite - 1)].Site.get();
}

int TMeteoCompare::AddSite(const TGeoSite* aSite, const TMeteo* aMeteo) {
  auto copy = std::make_unique<TGeoSite>();
  // The site wins when both arguments are given. Only its source text is split, since a meteo
  // brings its type separately.
  if (aSite) {
    copy->CopyInst(*aSite);
    copy->SourceValM = CompareSplitSourceType(copy->SourceValM);
  } else if (aMeteo) {
    copy->CopyInst(aMeteo->SiteMet);
    copy->SourceValM = aMeteo->SourceM + "; " + aMeteo->TypeM;
    copy->NomF = aMeteo->NomF;
  } else {
    return -1;
  }
  for (const TMeteoCompareItem& item : Items)
    if (item.Site && SameTextTrimmed(item.Site->NomF, copy->NomF)) return -1;
  TMeteoCompareItem item;
  // The text must be built before the copy is moved into the item, because the pointer is null
  // afterwards.
  item.Text = CompareItemText(Items.size() + 1, *copy);
  item.Site = std::move(copy);
  Items.push_back(std::move(item));
  return static_cast<int>(Items.size());
}

void TMeteoCompare::DeleteCompareSite(int aNoSite) {
  if (aNoSite < 1 || aNoSite > static_cast<int>(Items.size())) return;
  // Erasing destroys the owned site, so a pointer got from Sites for this item must no longer be
  // used.
  Items.erase(Items.begin() + (aNoSite - 1));
  Renumber();
}

bool TMeteoCompare::MoveCompareSite(int aFrom, int aTo) {
  const int n = static_cast<int>(Items.size());
  if (aFrom < 1 || aFrom > n || aTo < 1 || aTo > n) return false;
  TMeteoCompareItem item = std::move(Items[static_cast<size_t>(aFrom - 1)]);
  Items.erase(Items.begin() + (aFrom - 1));
  // aTo is the final position, counted after the removal: moving item 1 of A B C D to 3 leaves B C
  // D, then inserts at index 2, giving B C A D.
  Items.insert(Items.begin() + (aTo - 1), std::move(item));
  Renumber();
  return true;
}

void TMeteoCompare::ClearCompareSitesList() { Items.clear(); }

std::string TMeteoCompare::ExportTableText(char aSepar) const {
  if (Items.empty()) return {};
  std::string text;
  const auto add = [&](std::string_view aLabel) {
    text += aLabel;
    text += aSepar;
  };
  for (const char* label : {"Ident", "Site name", "Country", "Region", "File name", "Data source", "Lat", "Long",
                            "Alt", "TZ", "HLeg", "Albedo"})
    add(label);
  // Each row name is a label of its own, hence 12 + 4 x (1 + 13) = 68.
  for (const char* row : {"GlobH", "Tamb", "Diffuse", "Wind"}) {
    add(row);
    for (const char* month : {"Jan", "Feb", "Mar", "Apr", "May", "June", "July", "Aug", "Sep", "Oct", "Nov", "Dec",
                              "Year"})
      add(month);
  }
  for (const TMeteoCompareItem& item : Items)
    if (item.Site) text += "\r\n" + item.Site->SetToString();
  return text;
}

void TMeteoCompare::Renumber() {
  for (size_t i = 0; i < Items.size(); ++i)
    if (Items[i].Site) Items[i].Text = CompareItemText(i + 1, *Items[i].Site);
}

}  // namespace tarvik
