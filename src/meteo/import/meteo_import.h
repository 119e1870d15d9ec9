#pragma once
// The common base of every reader of an outside hourly meteo source (a vendor's file or a web service's answer).
// A reader is a meteo object: the hours it reads end in its own variable list and site, and it writes itself as one
// ".MET" file per calendar year. The base owns the pipeline: the source as a table of lines and fields, the header
// stage in a fixed order of steps, the meteo clock that turns each line's file time into legal time and counts
// missing records, and the yearly loop (import_loop.cpp). A concrete reader supplies the format's steps.
//
// Units of the stored hours are those of TMeteo (MJ/m2 per hour, degrees C, m/s, fractions).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "meteo/meteo.h"
#include "site/orient_params.h"
#include "util/core/error_list.h"
#include "util/core/error_rec.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

class TVarSimul;

// Column kinds of a data line (index into NoColumn, ColUnit and ColMult).
enum tImportColumn : int {
  icYear = 1,  // or the single date-time field of formats that have one
  icMonth = 2,
  icDay = 3,
  icHour = 4,
  icMinute = 5,
  icGHI = 6,
  icDHI = 7,
  icDNI = 8,
  icPOA = 9,
  icTAmb = 10,
  icTArray = 11,
  icWind = 12,
  icPrecWat = 13,
  icRelHum = 14,
  icLinke = 15,
  icAOD = 16,
  icBeamHor = 17,
  icAlbedo = 18,
};
inline constexpr int kImportColumns = 20;

// An irradiance read below this value is a missing value (stored as kImportUndefined).
inline constexpr double kImportMissingLimit = -98.9;
inline constexpr double kImportUndefined = -9999.0;
// Irradiances below this are no measurement (a sensor or processing fault): stored as undefined, and completed
// by the repair like a missing hour. Between it and 0 they are the night offset of a sensor, stored as 0.
inline constexpr double kImportNegativeLimit = -8.0;
// An irradiance read in W/m2 as stored (MJ/m2 per hour), with the limits above.
double ImportIrradianceMJ(double aWm2, double aConvWMJ);
// An import stops taking lines once its error list holds more than this many records.
inline constexpr int kImportMaxErrors = 30;

// The source as lines, each split into fields at one separator on demand. The whole text is held once; a field
// is a view into it, valid while the table lives. Not the program's string table: a year of sub-hourly records is
// several hundred thousand lines, and a table of cells would hold each field as a string of its own (several
// times the file) before the import reads a tenth of the columns.
class TImportTable {
 public:
  void Clear();
  // Replaces the table by these lines.
  void SetLines(std::vector<std::string> lines);
  void SetSepar(char separ) {
    fSepar = separ;
    fCachedLine = -1;
  }
  char Separ() const { return fSepar; }
  int NLines() const { return static_cast<int>(fLines.size()); }
  // Keeps the first n lines.
  void Truncate(int n);
  // The whole text of line i (0-based); empty outside the table.
  const std::string& LineStr(int i) const;
  // The fields of line i (0-based), trailing empty fields removed; empty outside the table. Valid until the next
  // call with another line.
  const std::vector<std::string_view>& Fields(int i) const;
  // Field f (0-based) of line i; empty when absent.
  std::string_view Field(int i, int f) const;

 private:
  std::vector<std::string> fLines;
  char fSepar = ',';
  mutable int fCachedLine = -1;
  mutable std::vector<std::string_view> fFields;
};

// Progress of a long import: fraction 0..1 and a message. Returning false asks the import to stop.
using TImportProgress = std::function<bool(double fraction, const std::string& message)>;

class TMeteoImport : public TMeteo {
 public:
  explicit TMeteoImport(TGeoSite* aSiteDlg);
  ~TMeteoImport() override;

  std::string_view ClassName() const override { return "TMeteoImport"; }
  void InitInst(int options = 0) override;

  void SetProgressHandler(TImportProgress aHandler) { fProgressHandler = std::move(aHandler); }
  void InitColumns();
  // The source text the import dialog shows once the file's header was checked (the header's own, or the one the
  // user typed over it): a reader that reads that header again keeps it in place of the header's. Empty: the
  // header's text.
  std::string ShownSourceM;

  // ---- Pipeline steps (in slot order) ----
  // Fills the table from the file CheminSource / NomFSource, guessing the separator.
  virtual tErrorRec CreateAndFillCsvTable(bool aCheckMode);
  // The data stage: the dialog site's coordinates into SiteMet, the header stage when not yet run, the yearly loop.
  virtual tErrorRec OpenReadHourlyData(const std::string& aNomFCible, bool aFilenameChanged);
  virtual tErrorRec ReadHeader(bool aReset);
  virtual tErrorRec ReadColumns();
  virtual tErrorRec SetSourceInfo() = 0;
  // The date of the 1-based data line in file time; an error record when the line has no valid date.
  virtual tErrorRec ReadLineDate(int aLineIndex, TDate& aDate) = 0;
  virtual tErrorRec ReadLineValues(int aLineIndex) = 0;
  // The meteo clock for the current line (LineIndex): the line's legal date, or the default date when the line
  // lies outside the period being read.
  TDate ProcessLine();
  virtual tErrorRec ReadHourlyData();
  virtual void UpdateSiteAverages();

  // The header stage: table, header, columns, units, dates of the file, source texts.
  tErrorRec OpenReadHeader();
  tErrorRec ReadUnits();
  tErrorRec GetDatesBeg_EndFile();
  // The file's last dated line not before its first (in a typical year by month, day and hour): an error naming
  // both dates and the last line otherwise.
  tErrorRec CheckHoursOrder() const;
  // File time to legal time: the time-zone offset of a universal-time source (whole hours; a fractional part
  // becomes the time shift, set once), then the hour shift.
  TDate ShiftFileDate(const TDate& aDate);

  // ---- Yearly loop steps (import_loop.cpp) ----
  void InitSiteAccumulation();
  tErrorRec InitYearImport();
  void PostProcessSingleYear(bool aStoppedEarly);
  tErrorRec CheckYearErrors();
  tErrorRec WriteYearFile(const tErrorRec& aPrevious);
  bool NextYearPeriod();
  tErrorRec ReadMultiFileHourlyData(const std::vector<std::string>& aFiles, const TDate& aDateBeg,
                                    const TDate& aDateEnd);

  // ---- Helpers for the readers ----
  // The full text of the current table line (1-based).
  const std::string& LineText(int aLineIndex) const { return fCsvTable.LineStr(aLineIndex - 1); }
  // Field (1-based) of the 1-based line; empty when absent.
  std::string_view FieldOf(int aLineIndex, int aField) const {
    return aField < 1 ? std::string_view{} : fCsvTable.Field(aLineIndex - 1, aField - 1);
  }
  // The value of a column kind in a line (raw value x ColMult); NaN when the column is absent or the text is not a
  // number (the read error is counted by the caller through ErrStr).
  double ColValue(int aLineIndex, int aKind) const;
  // Records a line whose values did not read (ewIMP_ReadValueError).
  void AddValueError(int aLineIndex);
  // The log line of a line whose values of the column kinds aKinds did not read, with the number reader's status
  // of those fields (read again silently: the thread's status and message setting are left as they were).
  void LogReadError(int aLineIndex, std::span<const int> aKinds) const;
  // Stores one hour's irradiance (W/m2) in a variable, converted to MJ/m2; a value below the missing limit is
  // stored as undefined.
  void StoreIrradiance(TVarSimul* aVar, double aWm2);
  void StoreValue(TVarSimul* aVar, double aValue);
  // Completes and stores the hour's irradiance components (W/m2; NaN for an absent or unreadable field) with the
  // sun at the middle of the step: the diffuse from the beam (global minus the horizontal beam, the beam limited
  // to the global) or from the global by Erbs, the global from diffuse and beam, or both from the beam alone.
  void StoreComponents(const TDate& aDate, double aG, double aD, double aB);
  // True when the current hour index lies in the variables.
  bool CurrentHourValid() const;
  // The line read last reached the last hour of the period (its last sub-hourly record for finer steps).
  bool PeriodReadToEnd();
  // Sub-hourly sources: each hour becomes the mean of the records it received (a missing record is left out; an
  // hour without any stays undefined). Irradiances are mean powers, so the mean is the hour's energy; no other
  // scaling applies.
  void FinishSubHourly();

  // ---- Fields ----
  TGeoSite* fPOASite = nullptr;
  // The measured plane's orientation: horizontal, or the fixed plane InclSol / AzimSol when a plane is read.
  TOrientParams fPOAOrient = [] {
    TOrientParams o;
    o.SetFieldType(ftHorizontal);
    return o;
  }();
  TImportTable fCsvTable;
  bool fCsvTableRead = false;
  std::string FullFilePath;
  std::string HeaderIdent;
  char CsvSepar = 0;
  TGeoSite* rSiteDlg = nullptr;
  std::array<int, kImportColumns + 1> NoColumn{};
  std::array<tUnitIdent, kImportColumns + 1> ColUnit{};
  std::array<double, kImportColumns + 1> ColMult{};
  TErrorList ErrorList;
  int NoLigErr = 0;
  int NLigErr = 0;
  std::string LigneErr;
  TDate DateLineMiss = kDefaultDate;
  int NLineMiss = 0;
  TDate DateGHIMiss = kDefaultDate;
  int NValGHIMiss = 0;
  bool FilenameChanged = false;
  std::string NomFCible;
  TVarSimul *VarSimGlobHor = nullptr, *VarSimDiffHor = nullptr, *VarSimT_Amb = nullptr, *VarSimT_Array = nullptr,
            *VarSimWindVel = nullptr, *VarSimGlPMeas = nullptr, *VarSimDNIMeas = nullptr, *VarSimPrecWat = nullptr,
            *VarSimRelHum = nullptr, *VarSimLinke = nullptr, *VarSimAOD = nullptr, *VarSimAlbedo = nullptr;
  TDate DateRead = kDefaultDate;
  TDate DateBegFile = kDefaultDate;
  TDate DateEndFile = kDefaultDate;
  double NbYearsOnFile = 0;
  int LineIndex = 0;
  int fTimeStep = 60;
  TDate fPreviousDate = kDefaultDate;
  // Lines of the current year dated before a line above them (a block given twice, lines swapped): each hour
  // keeps its last line, and the year's result says how many there were and where the first one is.
  TDate fLatestLineDate = kDefaultDate;
  int fLastDatedLine = 0;  // the line of DateEndFile
  int NLineBackwards = 0;
  int NoLigBackwards = 0;
  TDate DateBackwards = kDefaultDate, DateBackwardsAfter = kDefaultDate;
  TImportProgress fProgressHandler;

  // Where the yearly .MET files go (the workspace's meteo folder when empty) and who is told of each one written.
  std::string OutDir;
  std::function<void(const std::string& path)> OnMeteoWritten;
  // The .MET files written by this import, in order.
  std::vector<std::string> WrittenFiles;
  // The site written beside the data when the caller asks for it (the dialog site's averages).

 protected:
  // The records of the current year that count toward the limit of unreadable lines (missing records do not:
  // a long gap in a good file is reported, not fatal).
  int fNLineErrors = 0;
  // The data stage keeps the site of the header (a service's answer for the dialog's coordinates).
  bool fKeepHeaderSite = false;
  bool fAborted = false;
  // The time shift read from the file's header, before the fractional time zone of a universal-time source.
  int fHeaderTimeShift = 0;
  bool fTimeShiftFromZoneSet = false;
  struct TSubHourAcc {
    std::vector<double> Sum;
    std::vector<int> N;
  };
  std::vector<std::pair<TVarSimul*, TSubHourAcc>> fSubHour;
  void StoreHour(TVarSimul* aVar, double aValue);
  // Steps the progress handler over the lines of the table; false when the user asked to stop.
  bool Progress(double aFraction, const std::string& aMessage);
  // Adds a record to the error list; counted toward the limit unless it is a missing-records warning.
  void AddLineError(const tErrorRec& aRec);
  // More than 30 faulty lines stop the year. The gaps the clock reports (ewIMP_MissingLines) are kept in ErrorList but
  // not counted: a file with many short gaps is still read to its end, each gap told.
  bool TooManyErrors() const { return fNLineErrors > kImportMaxErrors; }
  TVarSimul* CreateVar(TVarIdent aId);

 private:
  int fTimeStepMinutes() const { return fTimeStep >= 1 && fTimeStep <= 59 ? fTimeStep : 60; }
};

// Restores the thread's number-reading settings (decimal comma, conversion messages) on leaving a reader.
class TNumberSettingsGuard {
 public:
  TNumberSettingsGuard();
  ~TNumberSettingsGuard();
  TNumberSettingsGuard(const TNumberSettingsGuard&) = delete;
  TNumberSettingsGuard& operator=(const TNumberSettingsGuard&) = delete;

 private:
  bool fDecCarTR;
  int32_t fValErrMessage;
  int16_t fErrStr;
  uint32_t fMathErrMessage;
};

// The PVGIS kinds of the catalogue (stPVGISweb to stPVGIS5_ERA5).
bool IsPVGISKind(tSourceTypeMet aKind);

// Reads a number field quickly: a plain decimal (sign, digits, ".", or "," when allowed, exponent). Returns NaN
// for anything else (empty, text, "N/A"). The import's hot path: no allocation, no thread setting.
double ParseImportNumber(std::string_view text, bool aDecimalComma = true);
// A value for a web query: every character but letters, digits and "-._~" percent-encoded, so that a setting
// holding "&", "+" or "=" (an e-mail address "me+pv@example.org") reaches the service as it is written.
std::string QueryValue(std::string_view text);
// An integer field; the fallback when it is not a whole number.
int ParseImportInt(std::string_view text, int aFallback = -1);

// The error of a source file that could not be opened (file error code aIOError): a file in use (with its path),
// or any other the generic file error with the error's own text (a file too large for an import source, a device),
// the path as its context and file name.
tErrorRec ImportOpenError(int16_t aIOError, const std::string& aPath);

}  // namespace tarvik
