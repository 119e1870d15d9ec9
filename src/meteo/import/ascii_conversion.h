#pragma once
// The conversion of user ASCII meteo files described by a format definition (".MEF", TMeteoFormat): one file or a
// chain of daily or monthly files into one year of hourly data, written as a ".MET" file. Dates are read on each
// line or counted from a start date; values are converted with their units and factors, several fields may feed
// one variable, sub-hourly records are averaged into hours and daily values spread over the day's hours (in the
// shape of a clear day, or drawn by the Markov model of hourly clearness indices for a synthetic meteo object, then
// fitted to the day's global or to the day measured on the meteo object's plane). A chain of files is named by
// date (daily or monthly files) or picked by the user one after the other (the "NextFile" notice).
//
// Faulty lines never stop the conversion: each is shown as it is met (AskLineWarning, an OK/Cancel box by default)
// until the user cancels the boxes of its kind, and all are counted and listed in the end report (Report), which
// one message sums up. Undefined or impossible values become missing hours, completed by the repair like any gap,
// never zeros. A conversion stopped by the user writes nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "meteo/import/meteo_import.h"

namespace tarvik {

class TMeteoFormat;
class TGenerSynthe;

class TCustomMeteo : public TMeteoImport {
 public:
  // The source file and the dialog's meteo object (its format, site and dates are copied).
  TCustomMeteo(const std::string& aNomFSource, const TMeteo* aMeteo);
  ~TCustomMeteo() override;
  std::string_view ClassName() const override { return "TCustomMeteo"; }

  // The whole conversion; aLieuGeogr gives the monthly temperatures when the source has none. The result is
  // empty on success (warnings are in Report and ErrorList), efIMP_TooFewLines, efIMP_ImportAborted (also when
  // no hour follows the first date or the file cannot be written) or the format's fault.
  tErrorRec Conv_Write(const TGeoSite* aLieuGeogr);
  // The first date of the source (dates read on the file only): into DateRead, its four-digit year into bYear.
  tErrorRec Conv_FirstDate(int& bYear);

  // The pipeline's per-format slots are not used: the conversion has its own road.
  tErrorRec SetSourceInfo() override { return {}; }
  tErrorRec ReadLineDate(int, TDate&) override { return {}; }
  tErrorRec ReadLineValues(int) override { return {}; }

  // The file being read. In a chain of files picked by hand, the progress notice "NextFile" lets the caller set
  // it to the next file and clear LastFile; leaving LastFile set ends the chain. A chained file whose first
  // record does not follow the previous file (earlier, or two hours or more later) is not read: the notice is then
  // "NextFile;" and the reason (efIMP_BadFirstDateFile, also kept in ErrorList), for any kind of chain.
  std::string NomFSourceR;
  bool LastFile = true;
  // A file missing from a chain of daily or monthly files: the question whether to skip to the following one
  // (true: skip). By default a Yes/No box ("Chaining"); the command line answers No, which ends the chain.
  std::function<bool(const std::string& aQuestion)> AskSkipMissingFile;
  // A faulty line's warning as it is met (true: go on showing this kind). By default an OK/Cancel box ending in
  // "PressCancelForIgnoring": Cancel stops the boxes of that kind (anterior records; doubled or missing records;
  // missing or undefined data; the others) for the rest of the run. Every fault stays in the end report.
  std::function<bool(const std::string& aMessage)> AskLineWarning;
  bool ShowAntMessages = true, ShowDatesMessages = true, ShowDataMessages = true, ShowAllMessages = true;
  int YearDeb = 1990;
  TDate DateRec = kDefaultDate;
  TDate LastDateRec = kDefaultDate;
  TDate LastDateRead = kDefaultDate;
  // The record date of the last readable line of the file being read (dates read on the file), and that line's
  // text. The day and month of a daily file's name are kept as one date with its year (fFileDay: the names hold no
  // year, and a day earlier than the previous file's starts the next year); the lines left out before the first
  // record are not counted apart, each being passed where it is read (ConvRun).
  TDate LastDateOnFile = kDefaultDate;
  std::string LineIN;
  int NoFile = 0;
  int NoLigSrc = 0;
  int NoLigEff = 0;
  int NRecAnt = 0, NRecMiss = 0, NRecDoubled = 0;
  // The current run of records dated before their predecessor, and the date they fall before.
  int NAnterior = 0;
  TDate LastDateAnt = kDefaultDate;
  double NDayMiss = 0;
  int NUndefined = 0;    // values undefined on their line (-99, NaN, unreadable)
  // The last temperature read that was not about 0 (a 0 after 3 degrees or more is doubtful).
  double PrevTemp = 1.0;
  // The reference irradiance (the first global, horizontal or on the plane, of the format) is out: undefined or 0
  // in day time, until a line gives it above 0. The night lines of an outage are reported with it.
  bool IrradNotDef = false;
  int NOutOfRange = 0;   // irradiances outside what a sensor can give
  // Per field of the format (1-based): lines where the field was absent, and lines where its value was undefined
  // or doubtful (see VerifDataValidity).
  std::array<int, 21> MissVariables{};
  std::array<int, 21> ErrVariables{};
  // The end report, in three parts separated by a blank line: the faults that belong to no family below (one a
  // line, with its source line); the date sequence (counts, then each anterior, doubled or missing record); the
  // undefined data, as runs of one variable whose hours follow each other ("01/05/15 09:00 to 01/05/15 15:00",
  // the count, the variable). Empty when the file was clean.
  std::string Report;
  // The closing message of the run and its caption: the success, with the one fault found or the word that the
  // faults' list is on the clipboard; the too-few-lines error.
  std::string EndMessage, EndCaption;
  // The step under way ("Conv_Init", "TBufStr.Create", "Read line data #12", ...), quoted in the log when a fault
  // ends the run.
  std::string BufLog;
  // vaHour for a 60-minute step, vaDay for 1440 minutes, vaMinute otherwise (set by Conv_Init).
  tVarAcc AccumMode = vaHour;
  // The state of the line and of the run, as bits: a warning on the line (kEscWarning), an empty or comment line
  // (kEscSkipLine), an unreadable date (kEscBadDate), a fault leaving the file (kEscFatal), a chained file out of
  // sequence (kEscBadChain), the reading stopped (kEscStop), the conversion aborted, nothing written
  // (kEscAborted). Cleared at the start of each file and line.
  enum : int {
    kEscWarning = 1 << 0,
    kEscSkipLine = 1 << 2,
    kEscBadDate = 1 << 3,
    kEscFatal = 1 << 4,
    kEscBadChain = 1 << 5,
    kEscStop = 1 << 6,
    kEscAborted = 1 << 8
  };
  int Escape = 0;
  // The faults of the current line's fields, as bits: kErrLigneCombination, a combined field that feeds another
  // variable or a combination code whose operation is none of sum, mean and product.
  enum : int { kErrLigneCombination = 1 << 12 };
  int ErrLigne = 0;
  // Prepares a run: the format's date fields, the step and its accumulation, the counters and message flags.
  void Conv_Init();
  // A line that holds no record: nothing left once separators and date punctuation are taken off, or no more digits
  // than the variables of the run less two.
  bool IsEmptyLine(const std::string& aLine) const;

 private:
  struct THourAcc {
    std::vector<double> Sum;
    std::vector<int> N;
  };
  TMeteoFormat* Format() const;
  tErrorRec ConvRun(const TGeoSite* aLieuGeogr);
  // The next file of a chain of daily or monthly files, named after its date, into bNext; a missing one asked
  // about (bSkipped set when the user skipped one). False when the chain ends (its last file, a file missing and
  // not skipped, a name without date, or back at the first file aFirstName).
  // The record just read against the one before: anterior, doubled (the hour repeated by the switch to winter
  // time aside) or after a gap of missing records or days, each counted and listed.
  // True when the line was told a date fault (anterior, doubled or missing records).
  bool VerifDatesSequence();
  bool NextChainedFile(const std::string& aFile, const std::string& aFirstName, std::string& bNext, bool& bSkipped);
  // After file aFile: whether another file follows (LastFile cleared, its name in NomFSourceR, announced by
  // "SourceFile;"). A file out of sequence (aOutOfSequence, its reason) or a chain picked by hand asks the caller
  // ("NextFile"); a chain of daily or monthly files takes the next name of its date. bReadFiles: the files offered.
  tErrorRec GetNextFile(const std::string& aFile, const std::string& aFirstName, const std::string& aOutOfSequence,
                        std::set<std::string>& bReadFiles, bool& bSkipped);
  // The lines of a source file (aNoFich: its number in the run, 0 for the first date's look), logged with the
  // error when it cannot be read (Escape then has kEscFatal).
  // The source is read as its lines, not as a CSV table: a line's fields are split by the format itself.
  tErrorRec Conv_FillCSVTable(const std::string& aPath, std::vector<std::string>& aLines, int aNoFich);
  // The two dates of a line; an error record when the date does not read.
  tErrorRec Conv_Date(const std::string& aLine);
  // The log line of a line whose date does not read (aRec), with the dates read and recorded before it: for the
  // developer who looks into a date the format does not read.
  void LogDateError(const std::string& aLine, const tErrorRec& aRec) const;
  // The hour the clocks repeat when summer time ends is read twice: summer time on its first pass, winter time on
  // its second. The format knows the date only; the clock going back on that day tells the pass (DateRec moved by
  // an hour where the format's shift took the wrong one).
  void SummerTimeManagement(TMeteoFormat& aFormat);
  // A daily file whose lines give the time only: its day from its name (a chain running past 31 December goes on
  // into the next year), which the lines' dates take. fFileDayKnown false for other files.
  void TakeFileDay(const std::string& aFile);
  TDate fFileDay = kDefaultDate;
  bool fFileDayKnown = false;
  // The values of a line by variable (internal units); NaN for an undefined value. The state of each field goes to
  // fFieldState.
  tErrorRec Conv_Ligne(const std::string& aLine, std::map<TVarIdent, double>& aValues);
  // Field aNoParam (from 1) of a line, whose text is aField, in internal units into bValue; NaN when absent,
  // undefined or impossible (the field's state in fFieldState). The value is handed back rather than set on the
  // variable: the conversion holds a line's values apart until they are accumulated into their hour. An undefined
  // or unreadable value gives its warning, with the field and its variable as context.
  tErrorRec Conv_Param(int aNoParam, const std::string& aField, double& bValue);
  // The values of a line that are undefined (absent, unreadable, a placeholder such as -99, an impossible
  // irradiance) or that read but are doubtful: an irradiance of 0 in day time (from half an hour after sunrise to
  // an hour and a half before sunset), a temperature of exactly 0 after one of 3 degrees or more. Doubtful values
  // are reported, never changed. An ewIMP_MissingData record naming the variables, or an empty record; each such
  // value is kept for the runs of the end report.
  tErrorRec VerifDataValidity(const std::map<TVarIdent, double>& aValues);
  void BuildReport();
  // Where the reading stopped at the year's limit: "Date" and the date read, or "Line" and the line for counted
  // dates.
  std::string YearLimitPlace(bool aReadOnFile) const;
  // The end of a run whose year is read (aRun: the result of writing it): the report built and copied to the
  // clipboard, the closing message and its caption into EndMessage and EndCaption. A failed end (aRun fatal)
  // gives efIMP_ImportAborted with "ConversionAborted" and the reason.
  tErrorRec HandleErrorEndRead(const tErrorRec& aRun);
  // The values of a line for the dialog's display, as progress notices "label;value" (NoLine, ASCIILine, DateRead,
  // GlobH and DiffH in W/m2, Tamb, WindV, SourceFile; "N/A" for a value not given). aNoonOfDay: the values are
  // the noon hour (12 to 13 h) of a daily line, the date then "dd/mm/yy, values at 12h:".
  // The line and its values are passed in: the conversion holds a line's values apart (by variable) until they are
  // accumulated into their hour, not as current values of the variable list.
  void ReportLineValues(const std::string& aLine, const std::map<TVarIdent, double>& aValues, bool aNoonOfDay);
  void Accumulate(const TDate& aDate, const std::map<TVarIdent, double>& aValues);
  // A day of daily values over its 24 hours: the irradiance in the shape drawn (Markov) or of a clear day, fitted
  // to the day measured on the plane when only the plane was measured; the temperature profile; energies, charges
  // and irradiations by the shape of the day's sun, the user's need evenly; the other values as the day gives them.
  // The hour from 12 to 13 h into bNoon when given.
  void Conv_Jour(const TDate& aDay, const std::map<TVarIdent, double>& aValues, std::map<TVarIdent, double>* bNoon);
  // The day's irradiation on the meteo object's plane (MJ/m2) of the horizontal hours aGlobH (MJ/m2, hour h from
  // h to h+1), each hour's diffuse by Erbs; the hours' plane values into bPlane when given.
  double PlaneDaySum(const TDate& aDay, const std::array<double, 24>& aGlobH, std::array<double, 24>* bPlane) const;
  // The hours bGlobH scaled until their plane day is aTarget (MJ/m2); their plane values into bPlane.
  void ScaleToPlaneDay(const TDate& aDay, double aTarget, std::array<double, 24>& bGlobH,
                       std::array<double, 24>& bPlane) const;
  tErrorRec FinishYear(const TGeoSite* aLieuGeogr);
  // A line's fault into ErrorList, shown while its kind is shown; a fault that leaves the file (Escape at
  // kEscFatal or above) is shown in an error box and returned.
  tErrorRec HandleErrorLine(tErrorRec aRec);
  void AddFault(TErrorCode aCode, const std::string& aText1, const std::string& aText2 = {},
                const std::string& aText3 = {});
  tErrorRec* fHeldFault = nullptr;  // while set, AddFault gives its fault to this line's record instead

  enum : uint8_t { kFieldOk = 0, kFieldUndefined = 1, kFieldAbsent = 2 };
  struct TUndefinedValue {
    TDate Date;
    TVarIdent Var;
  };
  std::vector<uint8_t> fFieldState;         // by field number, for the current line
  std::vector<TUndefinedValue> fUndefined;  // every undefined or doubtful value, in reading order
  std::map<TVarIdent, THourAcc> fHours;
  // On the day summer time ends, whether the clock has gone back yet (the repeated hour read a second time).
  bool fClockWentBack = false;
  int fStep = 60;
  int fNVarList = 0;  // the variables of the run (Conv_Init)
  bool fDaily = false;
  double fTempA = -100;
  TDate fSunDay = kDefaultDate;  // the day of the sunrise and sunset below
  double fSunrise = 12, fSunset = 12;
  std::unique_ptr<TGenerSynthe> fGener;
};

}  // namespace tarvik
