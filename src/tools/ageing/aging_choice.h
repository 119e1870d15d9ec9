#pragma once
// What an ageing study can be run on, and what the user chose of it: the full-year meteo files near the
// project's site (single years, and the files of a multi-year series, one calendar year each), the runs they
// offer (a series of years of operation on each single-year file, one run per file of a multi-year series, the
// years of operation following the calendar years), the choices made among them and the run list they give.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/ageing/aging_year_runs.h"
#include "util/core/error_rec.h"
#include "util/text/date_type.h"

namespace tarvik {

// One meteo file offered.
struct tMeteoRec {
  int NoFile = 0;            // its number in the list, from 1
  std::string FileName;      // as a variant names its meteo (no folder)
  TDate DateBeg{}, DateEnd{};
  int YearMeteo = 0;         // the calendar year (from the name, else from the data); 0 for a generic year
  bool PrjMeteo = false;     // the project's own meteo
  bool isMultYear = false;   // one year of a multi-year series
  uint32_t MultiSerie = 0;   // which multi-year series (from 1), 0 for a single year
  bool Checked = false;
  // The four-digit calendar years of the first and last dates.
  int YearBeg() const;
  int YearEnd() const;
  void Copy(const tMeteoRec& aSource) { *this = aSource; }
  // One line for the log: number, name (40 characters), dates, year and the flags set.
  std::string DisplayStr() const;
};

// A meteo file as its head describes it.
struct TAgingMeteoFile {
  std::string FileName;  // no folder
  double LatitudeDeg = 0, LongitudeDeg = 0;
  TDate DateBeg{}, DateEnd{};
};

// The meteo files (".MET") of the folders a project looks in for its meteo, each name once (the first folder
// that holds it), their heads read; files whose head cannot be read are left out.
std::vector<TAgingMeteoFile> AgingMeteoFilesOf(const std::string& aProjectFolder);

struct TAgingMeteoSearch {
  double SiteLatitude = 0, SiteLongitude = 0;  // rad
  double MaxDistanceKm = 15;                   // beyond it a file is measured somewhere else
  int MinFilesMultiYear = 5;                   // files of one name (the year aside) that make a series
  std::string ProjectMeteo;                    // the project's meteo file
};

class TProjet;
// The search of a project: its site, its own meteo file, the distance within which the project lists the meteo
// files of its vicinity (its SiteMeteoMaxDistForList) and the number of files that make a series.
TAgingMeteoSearch AgingMeteoSearchOf(const TProjet& aProject);

// The calendar year of a meteo file: the year in its name (1980..2060), else its data's year, 0 when its data are
// a generic year (first and last dates in year 90).
int AgingMeteoYear(const TAgingMeteoFile& aFile);

// The files near the site that cover a full year (their last date more than 360 days after their first): the
// project's own first (a single year even when it belongs to a series), the other single years by year (typical
// years first), then each multi-year series by name, its years in order; a site without coordinates keeps the
// project's own file alone. Errors: efAGE_NoMeteoFile when none is left, efAGE_ProjectsMeteoFile when the
// project's own is not among them (the list then holds the others).
tErrorRec FillAgingMeteoList(const std::vector<TAgingMeteoFile>& aFiles, const TAgingMeteoSearch& aSearch,
                             std::vector<tMeteoRec>& bList);

// The files of the multi-year series made independent single years (the study's ForceSingleYear): each file
// once, in the list's order, renumbered.
void AgingMeteoAsSingleYears(std::vector<tMeteoRec>& bList);

// The runs offered: per single-year file (or per file when aForceSingle) a series of the years
// AgingYearsOfOperation gives; per multi-year series one series, one run per file, years of operation 1, 2, ...
// in calendar order. Numbers from 1; the project's own run is its first year on its own meteo.
std::vector<TSimulSpec> AgingOfferedRuns(const std::vector<tMeteoRec>& aMeteo, int aNYears, int aGap,
                                         bool aForceSingle = false);
// 1, 2, 1 + gap, 1 + 2 gap, ... and the last year, each once; empty for a number or a gap below 1.
std::vector<int> AgingYearsOfOperation(int aNYears, int aGap);

// The first offered run of a file (case and blanks around ignored) and year of operation (0: any), with
// aMultiYear 0 any run, 1 single-year runs only, 2 multi-year runs only; -1 when none.
int AgingRunIndex(const std::vector<TSimulSpec>& aRuns, const std::string& aFile, int aYear, int aMultiYear = 0);

// The first offered run of a file (case and blanks around ignored) with a year of operation above aPrevYear;
// null when none.
const TSimulSpec* SimulSpecDlgByMeteoPrev(const std::vector<TSimulSpec>& aOffered, const std::string& aMeteoName,
                                          int32_t aPrevYear);
// The offered runs lose their choices: chosen, variant, report and output file.
void ClearListDlgStates(std::vector<TSimulSpec>& bOffered);

// A multi-year series is run whole when the user left out only one or two of its years.
void AgingCompleteMultiYear(std::vector<TSimulSpec>& bOffered);
// The number of series with a chosen run; whether a chosen (an offered) run is a single year.
uint32_t AgingNSeriesChosen(const std::vector<TSimulSpec>& aOffered);
bool AgingSingleChosen(const std::vector<TSimulSpec>& aOffered);
bool AgingSingleOffered(const std::vector<TSimulSpec>& aOffered);
// With nothing chosen: the series of the project's own single-year meteo, else the first file's.
void AgingDefaultChoice(std::vector<TSimulSpec>& bOffered);

// The run list of the chosen runs, in offered order: copies not marked chosen, the first chosen run's series
// numbered 1 and every other 2.
std::vector<TSimulSpec> AgingRunListOf(const std::vector<TSimulSpec>& aOffered);
// The runs of an earlier study chosen again among the offered ones, with their report, variant and output file
// choices. False (aMissing: the run not found, told for the log) when one of them is not offered any more; the choices are then
// left cleared.
bool AgingTakeOverRuns(const std::vector<TSimulSpec>& aRunList, std::vector<TSimulSpec>& bOffered,
                       std::string* aMissing = nullptr);

// How the choice differs from a computed run list, 0 when it is the same: bit 0 one of them empty (nothing more is
// compared then), bit 1 the number
// of years differs, bit 2 the gap (both only with a single year chosen), bit 3 a chosen run is not in the run list,
// bit 4 a run of the list is not chosen.
// bUsed (when given) receives, per run of the list, whether a chosen run matched it.
uint32_t AgingChoiceDiffers(const std::vector<TSimulSpec>& aOffered, const std::vector<TSimulSpec>& aRunList,
                            int aNYears, int aGap, int aRunNYears, int aRunGap, std::vector<bool>* bUsed = nullptr);

}  // namespace tarvik
