#pragma once
// The rules of the meteo file window that do not depend on Qt: what counts as a modification of the shown file
// and which question it asks, the time-shift correction, the choice of the shown variables (their exclusions and
// the 4 / 8 / 14 limits), the warnings of the graphs page, the period a graph or table covers, and the quality
// check run once per file or time shift, and the data characteristics the window shows of a file.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "meteo/meteo.h"
#include "site/meteo_lists.h"
#include "util/core/error_rec.h"
#include "util/text/date_type.h"

namespace tarvik::ui {

// The variables of meteo files offered as check boxes, in the order of the boxes (1 to 14 are [0] to [13]).
inline constexpr std::array<TVarIdent, 14> kMeteoPlotVarIdents = {
    viGlobHor, viDiffHor, viBeamHor, viBeamNor, viGlPMeas, viGlobInc, viKT,
    viT_Amb,   viWindVel, viTArrMes, viPrecWat, viRelHum,  viLinke,   viAoD};
// The boxes enabled only when the file holds their variable.
bool MeteoPlotVarNeedsFile(TVarIdent aVar);


// ---- modifications ----

// Bits of the meteo object's modification word that the window sets.
inline constexpr uint32_t kMetModifPowerOrient = 1u << 0;
inline constexpr uint32_t kMetModifInverter = (1u << 1) | (1u << 2);
inline constexpr uint32_t kMetModifFileDesc = 1u << 4;
inline constexpr uint32_t kMetModifDataElim = 1u << 5;
inline constexpr uint32_t kMetModifTimeShift = 1u << 6;

// What the window compares at closing: the values of the file as loaded, or as they are now.
struct TMeteoFileState {
  std::string SiteM, SourceM, TypeM;
  double PNomChamp = 0.0, InclPlan = 0.0, AzimPlan = 0.0;
  bool TimeShiftOn = false;
  int TimeShift = 0;
};
TMeteoFileState MeteoFileState(const TMeteo& aMeteo);

// The word at closing: the former word keeps its bit 0 and the eliminations made in the table window (bit 5),
// then the differences set theirs (1e-9 for reals).
uint32_t MeteoModifWord(uint32_t aFormerWord, const TMeteoFileState& aLoaded, const TMeteoFileState& aNow);
// The text key of the save question's reason; the last found in the order description, power or orientation,
// inverter, eliminations, time shift wins. Empty when the word asks nothing.
std::string MeteoModifReasonKey(uint32_t aWord);
// The comment written with a modified description: site name, source and kind joined by ";".
std::string MeteoDescComment(const TMeteo& aMeteo);

// ---- time shift ----

// Which control started the refresh that applies the time shift.
enum class TTimeShiftSender { None, Edit, CheckBox };
inline constexpr int kNoTypedTimeShift = -9999;

// The time-shift correction of the check page: unticking shows 0, ticking again gives the last typed value or,
// when none was typed, the value at load when the correction was used then.
class TMeteoTimeShiftRule {
 public:
  // A new file: its time shift and flag at load, nothing typed yet.
  void Load(bool aUsedAtLoad, int aShiftAtLoad);
  // Sets bShift from the flag and the sender, as the refresh does.
  void Apply(bool aUsed, TTimeShiftSender aSender, int& bShift);
  int LastTyped() const { return fLastTyped; }
  int ShiftAtLoad() const { return fShiftIn; }
  bool UsedAtLoad() const { return fUsedIn; }

 private:
  int fShiftIn = 0;
  bool fUsedIn = false;
  int fLastTyped = kNoTypedTimeShift;
};

// ---- shown variables ----

// The exclusions of a click on box n (1..14) of the graphs page: an irradiance unticks the clearness index,
// the ambient temperature and the wind; the clearness index or the wind untick every other box; a temperature
// unticks every box but the two temperatures.
void ApplyMeteoVarClick(std::array<bool, 15>& bChecked, int n);
// The ticked variables in box order, at most 4 on the graphs page and 8 on the other pages.
std::vector<TVarIdent> MeteoShownVars(const std::array<bool, 15>& aChecked, bool aGraphsPage);
inline constexpr int kMeteoGraphVarMax = 4;
inline constexpr int kMeteoTableVarMax = 8;
inline constexpr int kMeasuredVarMax = 14;

// The table list of measured data: a selected item goes last; beyond 8 the first shown is dropped (returned so
// that the list unselects it, viNone when none). An unselected item leaves the shown list.
TVarIdent MeasuredTableClick(std::vector<TVarIdent>& bShown, TVarIdent aClicked, bool aSelected);
// The shown variables of measured data from the selected items in list order, at most 14.
std::vector<TVarIdent> MeasuredShownVars(const std::vector<TVarIdent>& aSelected);
// The same from the list's items (aItems, in list order) that aChosen holds, whatever the order they were chosen in.
std::vector<TVarIdent> MeasuredShownVars(const std::vector<TVarIdent>& aItems, const std::vector<TVarIdent>& aChosen);

// The graph list of measured data: the file's variables, then the special graphs (identifiers from viM_Graph
// on: a heading, the input/output diagram, the inverter efficiency and the normalised performance graphs).
inline bool MeasuredSpecialGraph(TVarIdent aVar) { return aVar >= viM_Graph; }
inline bool MeasuredNormalisedGraph(TVarIdent aVar) {
  return aVar == viM_Yr || aVar == viM_YNorm || aVar == viM_FNorm || aVar == viM_PR;
}
inline constexpr int kMeasuredGraphVarMax = 4;
// What a click in the graph list of measured data leaves: aItems are the list's identifiers in list order and
// bSelected their selection after the click (changed here: the items the rules drop are unselected), bShown the
// shown variables (the first is the special graph when one is chosen).
struct TMeasuredGraphClick {
  bool KindRefused = false;  // a third kind of unit: "LimitDataKinds", the clicked item is unselected again
  bool SpecialChosen = false;
  tUnitVarType Left = tUnitVarType::vtUndef, Right = tUnitVarType::vtUndef;
};
TMeasuredGraphClick MeasuredGraphListClick(const std::vector<TVarIdent>& aItems, std::vector<bool>& bSelected,
                                           std::vector<TVarIdent>& bShown, int aClicked);
// The two axes' unit kinds of shown measured variables, in their order: the first kind goes left, the first other
// one right. False when a third kind is among them.
bool MeasuredGraphKinds(const std::vector<TVarIdent>& aShown, tUnitVarType& aLeft, tUnitVarType& aRight);
struct TMeteoPeriod;
// The period of a special graph: the whole data, with the values that graph is drawn from.
void MeasuredSpecialPeriod(TMeteoPeriod& bPeriod, TVarIdent aGraph, const TDate& aFirst, const TDate& aLast);
// The array's peak power in kW: the largest hourly array energy (MJ) over 3.6; 0 when the file has none.
double MeasuredArrayPeak(TMeteo& aMeteo);

// The notice of the graphs page for a number of shown variables.
struct TMeteoGraphWarning {
  std::string Key;        // empty, "GraphVarNumberReach" or "GraphTooManyVariables"
  uint32_t Color = 0;     // 0xRRGGBB
  bool GraphEnabled = true;
};
TMeteoGraphWarning MeteoGraphWarning(int aShown);

// ---- period ----

// The period of a graph or table and the values shown (the window's plot state).
struct TMeteoPeriod {
  int TypeGraphique = 1;  // 1 time evolution, 2 histogram, 3 sorted values
  tVarAcc VarAccDisp = vaHour;
  tVarAcc VarAccDispA = vaHour;  // the values shown before the last change of graph type or kind of period
  int TypeDate = 1;  // 1 from a date to a date, 2 a number of days, 3 a month
  TDate DateDebP, DateFinP, DateDebM;
  int NDays = 1;
};
// A change of values shown: an hourly time evolution asks for days, every other choice takes the whole file.
void MeteoPeriodOnValues(TMeteoPeriod& bPeriod, const TDate& aFirst, const TDate& aLast);
// Another file shown: the graph, its values, the kind of period and the number of days stay; the dates are brought
// within the new file (a period no longer in it takes the new file's whole time).
void MeteoPeriodOnNewFile(TMeteoPeriod& bPeriod, const TDate& aFirst, const TDate& aLast);
// A change of the kind of period: dates or days use hourly values, a month of a time evolution daily ones.
// Tells whether the values changed.
bool MeteoPeriodOnKind(TMeteoPeriod& bPeriod);
// The period drawn by "Show graph": an hourly time evolution over more than 61 days turns daily (the values
// then take the whole file); days and months start at DateDebM; the end follows the kind of period.
void MeteoPeriodForGraph(TMeteoPeriod& bPeriod, const TDate& aFirst, const TDate& aLast);
// The month up-down wraps: 0 is December, 13 January.
int MeteoMonthWrap(int aPosition);
// A month chosen by the up-down: from day 1 of that month in the first year to its last day in the last year.
void MeteoPeriodOnMonth(TMeteoPeriod& bPeriod, int aMonth, const TDate& aFirst, const TDate& aLast);

// ---- the meteo graph window ----

// The optional menu items of the meteo graph for its plot state.
struct TMeteoGraphMenus {
  bool HistoScale = false;     // histograms and sorted values
  bool Days = false;           // previous and next days: a period of days
  bool Months = false;         // previous and next month: a month
  bool ChangePlane = false;    // a plane irradiance shown, values not monthly
  bool ClearSky = false;       // a time evolution of anything but the clearness index, temperature or wind
};
TMeteoGraphMenus MeteoGraphMenus(const TMeteoPlotParams& aParams);
// The axes before drawing: an irradiance asked on the right goes left; the clear-sky model is drawn under an
// irradiance of days or of daily values.
bool MeteoGraphPrepareAxes(TMeteoPlotParams& bParams);

// The period moved by the menus within the file's dates aFirst .. aLast. Nothing moves beyond the file.
void MeteoGraphPrevDays(TMeteoPlotParams& bParams, const TDate& aFirst, const TDate& aLast);
void MeteoGraphNextDays(TMeteoPlotParams& bParams, const TDate& aFirst, const TDate& aLast);
void MeteoGraphPrevMonth(TMeteoPlotParams& bParams, const TDate& aFirst, const TDate& aLast);
void MeteoGraphNextMonth(TMeteoPlotParams& bParams, const TDate& aFirst, const TDate& aLast);

// The day scroll bar of an hourly time evolution over a number of days shorter than the file; on the best
// clear days graph it steps through the best days aBestMin .. aBestMax instead.
struct TMeteoDayScroll {
  bool Visible = false;
  int Min = 0, Max = 0, SmallStep = 1, LargeStep = 1, Position = 0;
};
TMeteoDayScroll MeteoGraphDayScroll(const TMeteoPlotParams& aParams, const TDate& aFirst, const TDate& aLast,
                                    int aBestMin, int aBestMax);
// The period of a scroll position: NDays from the position's day (or from best day aPosition of aBestDays,
// indexed from 1, on the best clear days graph), within the file.
void MeteoGraphScrollTo(TMeteoPlotParams& bParams, int aPosition, const TMeteoDayScroll& aScroll,
                        const TDate& aFirst, const TDate& aLast, const std::array<TDate, 14>& aBestDays);

// ---- the meteo table window ----

// A click on value aValue (1-based) of a meteo table of values aAcc: the left button eliminates that hour or
// day, the right one restores it; the file is then marked as modified by eliminations. False when nothing was
// done (no flags in the file, monthly values, a value outside the data).
bool MeteoTableRowFlag(TMeteo& bMeteo, tVarAcc aAcc, int aValue, bool aLeft);

// The vertical scroll bar of an hourly or daily table of aRows rows (two of titles) over aValues values: shown
// above 20 rows, from 1 to the last start that still fills the table (at least 2); a day's hours or a page per
// large step. Monthly tables have none.
struct TMeteoTableScroll {
  bool Attached = false;
  int Min = 1, Max = 2, SmallStep = 1, LargeStep = 1, Position = 1;
};
TMeteoTableScroll MeteoTableScrollRange(tVarAcc aAcc, int aValues, int aRows);

// The dates of a table's print: the data's first and last dates, the report's date choices (a bit set: 21 an
// hourly table counted in days, 25 a daily table counted in months, 0 a monthly table: none) and the period
// printed. The period starts on the day of the first row shown (within the data) and runs 2 days for an hourly
// table, as many days as the table has rows and one more for a daily one, 12 months for a monthly one, never past
// the data's end. Values: the hours or days printed (the end itself only when it is the data's last date).
struct TMeteoTablePrintDates {
  TDate MinDate, MaxDate, StartDate, EndDate;
  int DatesOptions = 0;
  int Values = 0;
};
TMeteoTablePrintDates MeteoTablePrintDates(tVarAcc aAcc, const TDate& aFirstShown, int aRows, const TDate& aFirst,
                                           const TDate& aLast);
// The hours or days an hourly or daily table prints from aStart to aEnd (within the data's end aLast, the end
// itself only when it is the data's last date); at least one.
int MeteoTablePrintValues(tVarAcc aAcc, const TDate& aStart, const TDate& aEnd, const TDate& aLast);

// ---- quality check ----

// The quality check of the shown file, run again only when the file or its time shift changes (the check reads
// the whole year: a refresh of the window must not pay for it).
class TMeteoCheckCache {
 public:
  // The check of aMeteo with the time shift at load; run when the file, the flag or the shift changed since the
  // last call, else the kept result.
  const tErrorRec& Check(TMeteo& aMeteo, int aFileGeneration, int aShiftAtLoad);
  // A new file or a reloaded one: the next Check runs.
  void Invalidate() { fValid = false; }
  int Runs() const { return fRuns; }

 private:
  bool fValid = false;
  int fGeneration = 0;
  bool fUsed = false;
  int fShift = 0;
  int fRuns = 0;
  tErrorRec fRec;
};

// What the window says of the file it shows: the coordinates of the site embedded in the file, and the data
// characteristics (kind of data, dates, time reference and step, the time shifts, the summary of multi-year data,
// the source file, the parameters the file holds). Built when a file is loaded.
struct TMeteoDataPanel {
  // The included site.
  std::string Latitude, Longitude, Altitude, TimeZone;
  // The data: the caption of meteo files (empty for measured data) and its kind.
  bool DataVisible = true;
  std::string DataCaption, DataType, RandomSeed;
  bool Year1990Visible = false;
  // The time shift of the file at load, shown only when it was used then.
  bool TimeShiftVisible = false;
  std::string TimeShift;
  std::string Time, BegHour, EndHour;
  // The source file.
  bool SourceVisible = false, FormatVisible = false;
  bool DateTypeVisible = true;
  std::string DateType, TimeReference, TimeStep;
  bool HrShiftImpVisible = false, TShiftImpVisible = false;
  std::string HrShiftImp, TShiftImp;
  bool SummarizationVisible = false;
  std::string Summarization;
  // The parameters held (at most eight lines), shown for meteo files only; the outside source of temperatures.
  bool UsedParamVisible = true;
  std::vector<std::string> Params;
  bool ExtTempVisible = false;
  std::string ExtTemp;
};
inline constexpr size_t kMeteoPanelParamLines = 8;

// The panel of aMeteo: aMeasured for measured data; the time shift and its flag as the window loaded them; the
// sites folder where an outside source of temperatures named as a site file is looked for, and the look-up of a
// listed site by its name giving its source's name (none: the site is not listed).
using TSiteSourceLookup = std::function<std::optional<std::string>(const std::string& aSiteName)>;
TMeteoDataPanel MeteoDataPanel(const TMeteo& aMeteo, bool aMeasured, bool aTimeShiftOnAtLoad, int aTimeShiftAtLoad,
                               const std::string& aSitesFolder, const TSiteSourceLookup& aListedSite = {});

}  // namespace tarvik::ui
