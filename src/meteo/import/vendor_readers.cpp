/*
 * Reads the hourly or sub-hourly weather files of three data vendors, with one class per format,
 * all built on TMeteoImport. The header step fills SiteMet and leaves LineIndex on the line of
 * column titles. The column step turns those titles into NoColumn, whose numbers start at 1 with 0
 * for an absent column, and derives the meteo options from them. ReadLineDate and ReadLineValues
 * depend on that table, so they cannot run before it is filled. SetSourceInfo works from the dates
 * of the file, which must be known by then. An unreadable number in a data line is reported
 * through AddValueError and leaves the returned tErrorRec empty.
 */
#include "meteo/import/vendor_readers.h"

#include <array>
#include <span>
#include <cctype>
#include <cmath>

#include "meteo/import/site_source.h"
#include "meteo/meteo_sources.h"
#include "site/site_import.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/files/path_utils.h"
#include "util/text/date_parse.h"
#include "util/text/dates.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
using enum tSourceTypeMet;
// Headers give degrees and SiteMet holds radians: a latitude of 45 is stored as 0.785398.
constexpr double kDegRad = 0.01745329;

std::string Up(std::string_view s) { return UpperCaseStr(TrimSpaces(s)); }
// The search is case-sensitive, so the caller must pass a text already in upper case and a keyword
// written in capitals.
bool Has(const std::string& up, const char* text) { return up.find(text) != std::string::npos; }
// Removes the whole run of listed characters at the end: "12.5,;;" with ",;" gives "12.5". It
// stops at the first other character, so a space after the separators keeps them in place.
std::string TrimTrailing(std::string_view s, std::string_view chars) {
  while (!s.empty() && chars.find(s.back()) != std::string_view::npos) s.remove_suffix(1);
  return std::string(s);
}
// Looks at ASCII letters alone. The date readers use it to refuse stamps with a month name or a
// 'T' between date and time, which their fixed layouts cannot take apart.
bool HasLetter(std::string_view s) {
  for (char c : s)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return false;
}
// The first run of number characters (digits, '+', '-', '.') of a text, "" when none.
std::string FirstNumberRun(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && !std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  // The search above stops on a digit, so a sign just before it has to be taken back: "alt. -12.5
  // m" gives "-12.5".
  if (i > 0 && (s[i - 1] == '-' || s[i - 1] == '+')) --i;
  size_t j = i;
  // Signs and dots are accepted inside the run too, so a version such as "2.1.13" comes out whole.
  // Whether the run is a valid number is left to the caller's parser.
  while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.' || s[j] == '-' || s[j] == '+'))
    ++j;
  return std::string(s.substr(i, j - i));
}
// The first number after a key (case ignored) in a line; NaN when the key or the number is missing.
double NumberAfter(const std::string& line, const char* key) {
  const std::string up = UpperCaseStr(line);
  // The position found in the upper-case copy is then used on the line itself, which holds as long
  // as the two have the same length. The number may stand anywhere after the key, not just next to
  // it.
  const size_t at = up.find(UpperCaseStr(key));
  if (at == std::string::npos) return std::nan("");
  return ParseImportNumber(FirstNumberRun(std::string_view(line).substr(at + std::string_view(key).size())), false);
}
// Two marks mean "unknown" here: a value that is not finite, from a failed parse, and
// kImportUndefined, the starting value of the site fields. Both must be tested before a value is
// used.
bool Defined(double x) { return std::isfinite(x) && x != kImportUndefined; }
// The kinds of a line whose number did not read (a column given, no finite value), for its read error and log line.
class TUnreadKinds {
 public:
  // An absent column is no read error, so it is not noted even though its value may be NaN. Beyond
  // eight kinds the note is dropped, without effect on Any.
  void Note(bool aHasColumn, double aValue, int aKind) {
    if (aHasColumn && !std::isfinite(aValue) && fN < fKinds.size()) fKinds[fN++] = aKind;
  }
  bool Any() const { return fN > 0; }
  // The span points into this object, so it must not outlive it.
  std::span<const int> Kinds() const { return {fKinds.data(), fN}; }

 private:
  // Eight places are enough for the readers below: three irradiances and five other quantities at
  // the most on one line.
  std::array<int, 8> fKinds{};
  size_t fN = 0;
};
}  // namespace

// ------------------------------------------------------------------------------------------------ Solargis

TReadSolarGis::TReadSolarGis(TGeoSite* aSiteDlg) : TMeteoImport(aSiteDlg) { SourceTypeFmt = stSolarGISHour; }

// The first line decides the kind of file, and the lines that open with '#' then give site, period
// and time zone. An unrecognised first line returns at once, before any of the site is read.
tErrorRec TReadSolarGis::ReadHeader(bool aReset) {
  tErrorRec result = TMeteoImport::ReadHeader(aReset);
  SiteMet.fLieuGeoOptions = 0;
  HeaderIdent = "#";
  LineIndex = 1;
  fTimeStep = 60;
  const std::string first = Up(TrimTrailing(fCsvTable.LineStr(0), ",;"));
  if (Has(first, "MONTHLY AVERAGES OF SOLAR RADIATION") || Has(first, "SOLARGIS")) {
    // The two monthly kinds set their error without returning, so the site lines below are still
    // read into SiteMet. The checks for a missing position further down are skipped for them, as
    // the result already holds an error.
    result.SetError(efIMP_isMonthlyAverages, {}, "SolarGIS Monthly averages (TMY)");
  } else if (Has(first, "MONTHLY SUMS OF SOLAR RADIATION")) {
    result.SetError(efIMP_isMonthlyMultiYear, {}, "SolarGIS Monthly values");
  } else if (Has(first, "REPRESENTATIVE METEOROLOGICAL YEAR")) {
  } else if (Has(first, "TYPICAL METEOROLOGICAL YEAR")) {
    SetMetOption(meoRefYear, true);
    SiteMet.SetSiteOption(lgoSourceTMY, true);
  } else if (Has(first, "HOURLY VALUES OF SOLAR RADIATION")) {
  } else if (Has(first, "MINUTE VALUES OF SOLAR RADIATION")) {
    // The step is the number that opens the line ("#15 MINUTE VALUES ..."); a line without one is refused
    // rather than read with a guessed step.
    const int step = ParseImportInt(FirstNumberRun(first.substr(0, 5)), -1);
    // Only the first five characters are searched, so "#15 MINUTE VALUES" gives 15 from "#15 M". A
    // line without a number gives -1, and a step of 60 or more is refused as well.
    if (step < 1 || step > 59) {
      result.SetError(efIMP_UnrecognisedFile, {}, "This file is not a SolarGIS hourly file");
      return result;
    }
    fTimeStep = step;
    fMinuteFile = true;
    SourceTypeOrig = stSolarGISMinute;
  } else {
    result.SetError(efIMP_UnrecognisedFile, {}, "This file is not a SolarGIS hourly file");
    return result;
  }
  // Starts at the second line, the first being used above. Blank lines are skipped, and the first
  // line that does not open with '#' ends the header: it holds the column titles.
  int k = 1;
  for (; k < fCsvTable.NLines(); ++k) {
    const std::string line = TrimTrailing(fCsvTable.LineStr(k), ",;");
    if (TrimSpaces(line).empty()) continue;
    // Reading line[0] needs a line that is not empty, which the test above ensures.
    if (line[0] != '#') break;
    const std::string up = UpperCaseStr(line);
    if (const size_t v = up.find("SOLARGIS V"); v != std::string::npos)
      SiteMet.SourceValM = "SolarGISv" + FirstNumberRun(std::string_view(line).substr(v + 9));
    // name becomes the site's name; named is the longer text in which the country is looked for.
    std::string name, named;
    if (const size_t at = up.find("SITE NAME"); at != std::string::npos) {
      const size_t sp = line.find(' ', at + 9);
      // The text runs from the first space after the key to the ';'. Without a ';' the count
      // becomes huge and substr takes the rest of the line: "#Site name: Lyon, France" gives
      // "Lyon, France".
      if (sp != std::string::npos) name = named = line.substr(sp + 1, line.find(';', sp + 1) - sp - 1);
    } else if (const size_t loc = up.find("LOCATION"); loc != std::string::npos) {
      const size_t sp = line.find(' ', loc + 8);
      if (sp != std::string::npos) {
        const size_t end = line.find_first_of(",;", sp + 1);
        // For a location the name stops at the first comma or semicolon: "#Location: Lyon,
        // France;" gives the name "Lyon", while named keeps "Lyon, France".
        name = line.substr(sp + 1, end == std::string::npos ? std::string::npos : end - sp - 1);
        // The country of a location stands after the comma that ends its name: it is read from the text up to
        // the ';' (the name alone never holds one).
        named = line.substr(sp + 1, line.find(';', sp + 1) - sp - 1);
      }
    }
    name = TrimSpaces(name);
    // A later name line replaces an earlier one, whereas a country once known is kept.
    if (!name.empty()) {
      SiteMet.SiteName = GetCleanSiteName(name);
      // The site lists write "Undefined" where they know no country: the file's country replaces it as an empty one.
      if (SiteMet.Country.empty() || SiteMet.Country == T("Undefined"))
        SiteMet.Country = GetCountryFromSiteName(TrimSpaces(named));
    }
    // Each header line is tried for all three keys, so they may share a line or stand on separate
    // ones. A line without a key gives NaN and leaves the stored value alone.
    const double lat = NumberAfter(line, "Latitude:"), lon = NumberAfter(line, "Longitude:");
    const double alt = NumberAfter(line, "Elevation:");
    if (Defined(lat)) SiteMet.Latitude = lat * kDegRad;
    if (Defined(lon)) SiteMet.Longitude = lon * kDegRad;
    if (Defined(alt)) SiteMet.Altitude = alt;
    if (const size_t sp = line.find("#Summarization period"); sp != std::string::npos) {
      const size_t colon = line.find(':', sp);
      if (colon != std::string::npos) {
        const size_t end = line.find_first_of(",;", colon + 1);
        // The period is also kept as plain text, the fallback of SetSourceInfo when its two dates
        // cannot be used.
        fSummarizationString = TrimSpaces(line.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1));
        const size_t slash = line.find('/');
        if (slash != std::string::npos && slash >= 2 && rSiteDlg) {
          // The dates are cut by position around the first '/' of the line. In "01/01/1994 -
          // 31/12/2015" it is at 2: ten characters from 0 give the first date, and up to twelve
          // from 12 give " 31/12/2015", trimmed. A '/' at 0 or 1 is left out, since slash - 2
          // would wrap around.
          rSiteDlg->DateBegAcc = ValDate(TrimSpaces(line.substr(slash - 2, 10)), 0);
          if (slash + 10 < line.size()) rSiteDlg->DateEndAcc = ValDate(TrimSpaces(line.substr(slash + 10, 12)), 0);
        }
      }
    }
    // rfind with position 0 tests that the line begins with the key.
    if (up.rfind("#TIME", 0) == 0) {
      const size_t utc = line.find("UTC");
      // Takes at most ten characters after "UTC", cuts them at the comma and drops the spaces:
      // "UTC + 1, start" leaves "+1". A bare "UTC" leaves an empty text, treated below like an
      // offset of 0.
      std::string offset = utc == std::string::npos ? std::string() : line.substr(utc + 3, 10);
      offset = offset.substr(0, offset.find(','));
      std::erase(offset, ' ');
      const double x = ParseImportNumber(offset, false);
      if (utc != std::string::npos && (offset.empty() || x == 0)) {
        // Universal time. The zone stays the user's to give when the header has none: a file import asks no web
        // service.
        IsSourceUT = true;
      } else if (std::isfinite(x)) {
        UTX = x;
        // The site's zone is replaced only when it is undefined or zero, so a zone already given
        // to the site wins over the file's. UTX takes the file's offset in either case.
        if (!Defined(SiteMet.TimeZone) || std::fabs(SiteMet.TimeZone) < 1e-9) {
          SiteMet.TimeZone = x;
          SiteMet.HLeg = true;
        }
      }
    }
  }
  // k counts from 0 and LineIndex from 1, so this is the number of the titles line itself, where
  // ReadColumns begins.
  LineIndex = k + 1;
  // With the titles on the last line, or no titles at all, there is no data to read.
  if (LineIndex >= fCsvTable.NLines()) result.SetError(efIMP_MissingHash);
  // The checks run as a chain: the first missing item sets the result and silences the ones after
  // it, so one problem is told at a time.
  if (result.HasNoErrorOrWarning() && !Defined(SiteMet.Latitude)) result.SetError(efIMP_MissingLat);
  if (result.HasNoErrorOrWarning() && !Defined(SiteMet.Longitude)) result.SetError(efIMP_MissingLong);
  if (result.HasNoErrorOrWarning() && !Defined(SiteMet.Altitude)) result.SetError(efIMP_MissingAlt);
  if (result.HasNoErrorOrWarning() && SiteMet.SiteName.empty()) result.SetError(ewIMP_MissingSite);
  // The country is the file's (or the user's): a file import asks no geographic web service for it; the import
  // controller gives a known country its region when the site goes to the dialog.
  SiteM = SiteMet.SiteName;
  SourceM = SiteMet.GetSourceName();
  NomFormat = SourceM + " .csv format";
  return result;
}

// Splits the titles line by hand and compares whole titles, so an unknown title is passed over but
// still counts as a column. "Date;Time;GHI" gives icYear 1, icHour 2 and icGHI 3.
tErrorRec TReadSolarGis::ReadColumns() {
  NoColumn.fill(0);
  // Separators that pad the end of the line are removed first, so that they do not add empty
  // columns.
  const std::string line = TrimTrailing(LineText(LineIndex), ",;");
  const char sep = DetectSeparator(line);
  size_t start = 0;
  for (int col = 1;; ++col) {
    const size_t p = line.find(sep, start);
    const std::string t = Up(line.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (t == "DATE") NoColumn[icYear] = col;
    else if (t == "DAY") NoColumn[icDay] = col;
    else if (t == "TIME") NoColumn[icHour] = col;
    else if (t == "GHI") NoColumn[icGHI] = col;
    else if (t == "DIF" || t == "DIFF") NoColumn[icDHI] = col;
    else if (t == "DNI") NoColumn[icDNI] = col;
    else if (t == "TEMP") NoColumn[icTAmb] = col;
    else if (t == "WS" || t == "WSPEED") NoColumn[icWind] = col;
    else if (t == "PWAT") NoColumn[icPrecWat] = col;
    else if (t == "RH") NoColumn[icRelHum] = col;
    if (p == std::string::npos) break;
    start = p + 1;
  }
  // Applied by hand in ReadLineValues: a field of 25 is stored as 0.025.
  ColMult[icPrecWat] = 0.001;
  // The DAY column has the last word on whether this is a typical year, replacing what the
  // header's first line had set. ReadLineDate then chooses its columns by this option.
  SetMetOption(meoRefYear, NoColumn[icDay] > 0);
  // Clears the whole range first, so that no flag from an earlier read survives. It relies on the
  // options between these two being consecutive values.
  for (int o = meoGlobHorMeas; o <= meoWindVelDefined; ++o) SetMetOption(o, false);
  const bool g = NoColumn[icGHI] > 0, d = NoColumn[icDHI] > 0, b = NoColumn[icDNI] > 0;
  SetMetOption(meoGlobHorMeas, g);
  SetMetOption(meoDiffHorMeas, d);
  // The beam is used only to stand in for a missing diffuse: with GHI, DIF and DNI all present,
  // DNI is left aside here and in ReadLineValues.
  SetMetOption(meoDNIMeasured, b && g && !d);
  SetMetOption(meoDiffusefromModel, g && !d && !b);
  SetMetOption(meoTAmbDefined, NoColumn[icTAmb] > 0);
  SetMetOption(meoWindVelDefined, NoColumn[icWind] > 0);
  // Extends the flag to a file that has no global column either.
  if (!d && !b) SetMetOption(meoDiffusefromModel, true);
  return TMeteoImport::ReadColumns();
}

tErrorRec TReadSolarGis::SetSourceInfo() {
  // The source text of a typical year names the years averaged, from the best source at hand: the
  // two dates found by ReadHeader if the second is later than the first, else the period as
  // written, else a note that none is given.
  if (isRefYear()) {
    TypeM = "TMY";
    if (rSiteDlg) {
      SiteMet.DateBegAcc = rSiteDlg->DateBegAcc;
      SiteMet.DateEndAcc = rSiteDlg->DateEndAcc;
    }
    const std::string base = SiteMet.GetSourceName() + " TMY";
    if (!TDateIsDefault(SiteMet.DateBegAcc) && TDateDayDiff(SiteMet.DateEndAcc, SiteMet.DateBegAcc) > 0)
      SiteMet.SourceValM = base + ", averages " + DateStr(SiteMet.DateBegAcc, "dd/mm/yy", ThreadGlobalVars().IsDateUS) +
                           " to " + DateStr(SiteMet.DateEndAcc, "dd/mm/yy", ThreadGlobalVars().IsDateUS);
    else if (!fSummarizationString.empty())
      SiteMet.SourceValM = base + ", averages " + fSummarizationString;
    else
      SiteMet.SourceValM = base + ", Period not specified.";
  } else if (!rSiteDlg || !rSiteDlg->GetSiteOption(lgoMultiYear)) {
    TypeM = YearStr(FullYear(DateDebF.Year));
  }
  // Both end hours count, hence the + 1, which also keeps the divisor from being 0.
  const int n = std::abs(TDateHourDiff(DateBegFile, DateEndFile)) + 1;
  // Lines per hour give the step, and over a full year the rounding absorbs the header lines:
  // 35100 lines over 8760 hours make 4.007, so k is 4 and the step 15 minutes. A k of 1 or less
  // keeps the step found in the header.
  const int k = static_cast<int>(std::lround(static_cast<double>(fCsvTable.NLines()) / n));
  if (k > 1) fTimeStep = static_cast<int>(std::lround(60.0 / k));
  return {};
}

// A typical year gives a day number and an hour, other files a date and a time. aDate is written
// only when the line is accepted, so the caller's date is untouched on error.
tErrorRec TReadSolarGis::ReadLineDate(int aLineIndex, TDate& aDate) {
  tErrorRec result;
  TDate d = kDefaultDate;
  std::string time = TrimTrailing(FieldOf(aLineIndex, NoColumn[icHour]), ",");
  const std::string dayField = TrimTrailing(FieldOf(aLineIndex, NoColumn[isRefYear() ? icDay : icYear]), ",");
  bool ok = false;
  if (isRefYear()) {
    // Typical years may label each hour by its middle, as a fraction of the day: the hour is its start. Any
    // fraction gives the hour it falls in (the service's 24 texts, 0.0208333333333333 to 0.979166666666667, among
    // them), not only the texts written to 15 digits. A typical year lives in 1990: day 366 has no date there.
    const double frac = ParseImportNumber(time, false);
    int hour = -1, minute = 0;
    if (time.find(':') == std::string::npos && std::isfinite(frac) && frac >= 0 && frac < 1) {
      // The small addition keeps an hour's start written with few digits in its own hour:
      // 0.0416666666 times 24 is 0.9999999984, which floor alone would put in hour 0 instead of 1.
      hour = static_cast<int>(std::floor(frac * 24 + 1e-6));
    } else if (const size_t c = time.find(':'); c != std::string::npos) {
      hour = ParseImportInt(TrimSpaces(time.substr(0, c)));
      // An hourly file drops the minutes of its label, so "0:30" is stored as 0:00.
      if (fMinuteFile) minute = ParseImportInt(time.substr(c + 1, 2));
    }
    const int day = ParseImportInt(TrimSpaces(dayField));
    // The date is computed before the day is checked; an out-of-range day is caught by ok on the
    // next line. Day 60, for example, is 1 March, 1990 having 365 days.
    d = TDateFromDayOfYear(MakeTDate(90, 1, 1, 0, 0, 0), day);
    ok = day >= 1 && day <= 365 && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
    // An hour that did not parse is negative and would wrap in an unsigned byte. It is set to 0
    // here, and ok already refuses the line.
    d.Hour = static_cast<uint8_t>(std::max(hour, 0));
    d.Minute = static_cast<uint8_t>(std::max(minute, 0));
  } else {
    TGlobalVars& g = ThreadGlobalVars();
    // ErrStr is shared by the whole thread. It is saved and cleared so that the test sees
    // ValDate's result alone, then restored so that an error recorded earlier is not lost.
    const int16_t errStr = g.ErrStr;
    g.ErrStr = 0;
    d = ValDate(dayField + " " + time, 1);
    ok = g.ErrStr == 0;
    g.ErrStr = errStr;
    // In an hourly file the minutes only say where in the hour the label stands: 10:30 becomes
    // 10:00, the start of its hour.
    if (!fMinuteFile) d.Minute = 0;
    d.Second = 0;
  }
  // The default date means "no date" to the callers (see TDateIsDefault in ReadLineValues), so it
  // must not pass as a real one.
  if (!ok || CompareTDate(d, kDefaultDate, 5) == 0 || !TDateValid(d)) {
    result.SetError(efMET_DateInterpret, {}, "\" | " + dayField + " | " + time + " | \"");
    return result;
  }
  aDate = d;
  return result;
}

tErrorRec TReadSolarGis::ReadLineValues(int aLineIndex) {
  tErrorRec result;
  const TDate date = ProcessLine();
  // A line without a usable date or outside the valid hours is passed over without an error of its
  // own.
  if (TDateIsDefault(date) || !CurrentHourValid()) return result;
  // Values are stored as the step's rates (W/m2): the pipeline's clock averages the steps of an hour into it, which
  // gives the hour the energy of its steps without scaling each by step/60 (and a beam or an Erbs diffuse is then
  // worked out once, on the step's own values, with the sun at the middle of the step).
  const double g = ColValue(aLineIndex, icGHI);
  // A missing global is told once (the first date), the year's report giving their count and first date.
  if (g < kImportNegativeLimit) {
    // Every missing global is logged and counted, though just the first becomes a line error. A
    // global that does not read is NaN, fails the comparison that leads here, and is handled as a
    // read error further down.
    WriteLogMsg("Missing GHI value: NoLig = " + std::to_string(LineIndex) + ", Date = " + DateStr(date, "dd/mm/yy hh:nn"),
                "TMeteo", "ReadSolarGIS", ltErr);
    ++NValGHIMiss;
    if (TDateIsDefault(DateGHIMiss)) DateGHIMiss = date;
    tErrorRec miss;
    miss.SetError(ewIMP_MissingValues, {}, "1", DateStr(date, "dd/mm/yy hh:nn"));
    if (NValGHIMiss == 1) AddLineError(miss);
  }
  // NaN tells StoreComponents that the component is not given. The beam is read only when the file
  // has no diffuse column, in line with the options set by ReadColumns.
  const double d = NoColumn[icDHI] > 0 ? ColValue(aLineIndex, icDHI) : std::nan("");
  const double b = NoColumn[icDNI] > 0 && NoColumn[icDHI] == 0 ? ColValue(aLineIndex, icDNI) : std::nan("");
  // The sun of an Erbs diffuse is placed with the meteo's time shift, not with none: a file of a half-hour zone
  // keeps its steps that far off the whole hours, and a sun placed without it would stand half an hour from the
  // step it splits.
  StoreComponents(date, g, d, b);
  // Any number of the line that does not read makes it a read error, whatever its column.
  bool unread = !std::isfinite(g) || (NoColumn[icDHI] > 0 && !std::isfinite(d)) ||
                (NoColumn[icDNI] > 0 && NoColumn[icDHI] == 0 && !std::isfinite(b));
  // Gives the number as it stands in the file, so the caller applies ColMult where it is needed.
  // An absent column does not mark the line as unread.
  const auto val = [&](int kind) {
    const double v = ParseImportNumber(TrimTrailing(FieldOf(aLineIndex, NoColumn[kind]), ","));
    if (NoColumn[kind] > 0 && !std::isfinite(v)) unread = true;
    return v;
  };
  StoreValue(VarSimT_Amb, val(icTAmb));
  StoreValue(VarSimWindVel, val(icWind));
  StoreValue(VarSimPrecWat, val(icPrecWat) * ColMult[icPrecWat]);
  StoreValue(VarSimRelHum, val(icRelHum) * ColMult[icRelHum]);
  // Comes after the stores, so one bad field does not hold back the others, and a line counts once
  // however many of its fields fail.
  if (unread) {
    WriteLogMsg("Read error: NoLig = " + std::to_string(LineIndex) + ", Line = " + LineText(aLineIndex), "TMeteo",
                "ReadSolarGIS", ltErr);
    AddValueError(aLineIndex);
  }
  return result;
}

// ------------------------------------------------------------------------------------------------ Vaisala

TReadVaisala::TReadVaisala(TGeoSite* aSiteDlg) : TMeteoImport(aSiteDlg) { SourceTypeFmt = stVaisala; }

// The header is a list of keys in the first field with values in the second, in any order. The
// whole file is scanned for them first, and the values are taken from the lines found.
tErrorRec TReadVaisala::ReadHeader(bool aReset) {
  tErrorRec result;
  InitColumns();
  // With a reset, whatever the file does not give stays marked as undefined. Without one, the
  // earlier values stand when a key is missing.
  if (aReset) {
    SiteMet.Latitude = SiteMet.Longitude = SiteMet.Altitude = SiteMet.TimeZone = kImportUndefined;
    InclSol = AzimSol = kImportUndefined;
  }
  TimeShift = HourShift = 0;
  AlbedoSol = 0.2;
  // The months are numbered from 1, so place 0 is not used.
  for (int m = 1; m <= 12; ++m) AlbedoMon[static_cast<size_t>(m)] = 0.2;
  NomFormat = T("TarvikStdFormat");
  LineIndex = 1;
  fColumnHeaderIndex = -1;
  // The position in this list is the key number used by value, number and keyLine below, so a new
  // key must go at the end or every number must follow.
  static constexpr std::array<const char*, 8> kKeys = {"SITE", "COUNTRY", "DATASET", "LATITUDE (DEGREES)",
                                                       "LONGITUDE (DEGREES)", "ELEVATION (M)", "UTC_OFFSET (HOURS)",
                                                       "TYPE"};
  std::array<int, 8> keyLine;
  // -1 marks a key that was not found, since 0 is a valid line.
  keyLine.fill(-1);
  int letterLines = 0;
  for (int k = 0; k < fCsvTable.NLines(); ++k) {
    const std::string f = TrimSpaces(fCsvTable.Field(k, 0));
    // Data lines begin with a digit and are skipped here, which lets the loop run over the whole
    // file.
    if (f.empty() || !std::isalpha(static_cast<unsigned char>(f[0]))) continue;
    // The titles line must follow at least ten lines that begin with a letter. A second match
    // replaces the first only if that one stood before index 19: a match at 12 gives way to a
    // later one, a match at 25 stays.
    if (f == "date time" && letterLines >= 10 && (fColumnHeaderIndex < 0 || fColumnHeaderIndex < 19)) {
      fColumnHeaderIndex = k;
      LineIndex = k + 1;
    }
    ++letterLines;
    const std::string up = UpperCaseStr(f);
    for (size_t key = 0; key < kKeys.size(); ++key)
      if (up.find(kKeys[key]) != std::string::npos) {
        // The key may stand anywhere in the field, and the first of the list that fits takes the
        // line. A later line with the same key replaces this one.
        keyLine[key] = k;
        break;
      }
  }
  // Needs a key that was found: the callers test keyLine first, because -1 is no line to read.
  const auto value = [&](size_t key) {
    std::string v(fCsvTable.Field(keyLine[key], 1));
    while (!v.empty() && v.front() == ',') v.erase(0, 1);
    while (!v.empty() && v.back() == ',') v.pop_back();
    return TrimSpaces(v);
  };
  // The TYPE line is what identifies the format, so a file without it is refused before any site
  // value is stored.
  if (keyLine[7] < 0) {
    result.SetError(efIMP_UnrecognisedFile);
    return result;
  }
  if (value(7) == "TMY") SetMetOption(meoRefYear, true);
  const auto missing = [&](TErrorCode code) {
    // The first fatal error is kept, while a mere warning, such as a missing site name, may give
    // way to a more serious one.
    if (result.HasNoFatalError()) result.SetError(code);
  };
  if (keyLine[0] >= 0) {
    std::string name = value(0);
    // Dots go before the text is made into a valid file name: "St. Gallen" becomes "St Gallen".
    std::erase(name, '.');
    SiteMet.SiteName = NomFichValide(name, false, false);
  } else {
    missing(ewIMP_MissingSite);
  }
  if (keyLine[1] >= 0)
    SiteMet.Country = std::string(fCsvTable.Field(keyLine[1], 1));
  else
    missing(ewIMP_MissingCountry);
  if (keyLine[2] >= 0) SiteMet.SourceValM = value(2).empty() ? SourceValMDefault(SiteMet) : value(2);
  // A value that does not read leaves the field as it was and records its code. The factor turns
  // degrees into radians for the two coordinates and is 1 for the rest.
  const auto number = [&](size_t key, TErrorCode code, double& field, double factor) {
    const double x = keyLine[key] >= 0 ? ParseImportNumber(value(key)) : std::nan("");
    if (std::isfinite(x))
      field = x * factor;
    else
      missing(code);
  };
  number(3, efIMP_MissingLat, SiteMet.Latitude, kDegRad);
  number(4, efIMP_MissingLong, SiteMet.Longitude, kDegRad);
  number(5, efIMP_MissingAlt, SiteMet.Altitude, 1.0);
  number(6, efIMP_MissingTimeZone, SiteMet.TimeZone, 1.0);
  SiteMet.HLeg = true;
  return result;
}

tErrorRec TReadVaisala::ReadColumns() {
  tErrorRec result;
  // The index is set by ReadHeader, which must have found the titles line first.
  if (fColumnHeaderIndex < 0) {
    result.SetError(efIMP_ColumnsNotDef);
    return result;
  }
  NoColumn.fill(0);
  const auto& fields = fCsvTable.Fields(fColumnHeaderIndex);
  for (size_t f = 0; f < fields.size(); ++f) {
    // Titles are searched for keywords instead of compared whole, so units or other words around a
    // name do no harm. If two columns fit the same quantity, the later one is kept.
    const std::string t = UpperCaseStr(fields[f]);
    const int col = static_cast<int>(f) + 1;
    // Clear-sky columns are the provider's model of a cloudless sky, not measurements: neither GHI nor DNI.
    const bool clearSky = Has(t, "CLEAR SKY") || Has(t, "CLEARSKY");
    if (Has(t, "DATE TIME") || Has(t, "DATETIME")) NoColumn[icYear] = col;
    else if (Has(t, "GHI") && !clearSky) NoColumn[icGHI] = col;
    else if (Has(t, "DIF") && !clearSky) NoColumn[icDHI] = col;
    else if (Has(t, "DNI") && !clearSky) NoColumn[icDNI] = col;
    else if (Has(t, "WINDSPEED") || Has(t, "WIND SPEED")) NoColumn[icWind] = col;
    else if (Has(t, "TEMPERATURE")) NoColumn[icTAmb] = col;
    else if (Has(t, "PRECIPITABLE WATER") || Has(t, "PRECIPITABLEWATER")) NoColumn[icPrecWat] = col;
    else if (Has(t, "RELATIVE HUMIDITY") || Has(t, "RELATIVEHUMIDITY")) NoColumn[icRelHum] = col;
  }
  // The former flags go first, so that the options describe this file's columns.
  RemOptFlags(CalculToMetOption(255));
  const bool g = NoColumn[icGHI] > 0, d = NoColumn[icDHI] > 0, b = NoColumn[icDNI] > 0;
  SetMetOption(meoGlobHorMeas, g);
  SetMetOption(meoDiffHorMeas, d);
  SetMetOption(meoDNIMeasured, b && g && !d);
  SetMetOption(meoDiffusefromModel, g && !d && !b);
  SetMetOption(meoTAmbDefined, NoColumn[icTAmb] > 0);
  SetMetOption(meoWindVelDefined, NoColumn[icWind] > 0);
  if (!d && !b) SetMetOption(meoDiffusefromModel, true);
  result.KeepFirstError(TMeteoImport::ReadColumns());
  return result;
}

tErrorRec TReadVaisala::SetSourceInfo() {
  if (isRefYear()) {
    TypeM = "TMY";
    SiteMet.SetSiteOption(lgoSourceTMY, true);
    if (rSiteDlg) rSiteDlg->SetSiteOption(lgoSourceTMY, true);
  } else if (!rSiteDlg || !rSiteDlg->GetSiteOption(lgoMultiYear)) {
    TypeM = YearStr(FullYear(DateDebF.Year));
  }
  // Must come before SourceValM is composed, which joins SourceM and TypeM.
  SecureSourceM(FullYear(DateDebF.Year));
  SiteMet.SourceValM = SourceM + ", " + TypeM;
  SiteM = SiteMet.SiteName;
  return {};
}

// The stamp has a fixed layout, "2010-01-31 24:00:00", cut by position. It is then moved back one
// hour: this example passes through 1 February 00:00 and ends as 31 January 23:00.
tErrorRec TReadVaisala::ReadLineDate(int aLineIndex, TDate& aDate) {
  tErrorRec result;
  if (NoColumn[icYear] == 0) {
    result.SetError(efIMP_DatesInsufficient);
    return result;
  }
  const std::string f = TrimSpaces(FieldOf(aLineIndex, NoColumn[icYear]));
  // Nineteen characters are needed for the fixed positions below to lie inside the text.
  if (f.size() < 19 || HasLetter(f)) {
    result.SetError(efMET_DateInterpret);
    return result;
  }
  // Fields that hold no number give an unreadable date, not a stopped import.
  int y = ParseImportInt(f.substr(0, 4)), mo = ParseImportInt(f.substr(5, 2)), d = ParseImportInt(f.substr(8, 2));
  const int h = ParseImportInt(f.substr(11, 2)), mi = ParseImportInt(f.substr(14, 2));
  if (y < 0 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 24 || mi < 0 || mi > 59) {
    result.SetError(efMET_DateInterpret, {}, "\" | " + f + "\"");
    return result;
  }
  if (isRefYear()) {
    // The year of the first line read stands for 1990 and the one after it for 1991. With 2005
    // first, the closing stamp 2006-01-01 00:00 becomes 1 January 1991 and, an hour earlier, 31
    // December 1990 23:00.
    if (fDateYearDeb < 0) fDateYearDeb = y;
    y = y == fDateYearDeb + 1 ? 1991 : 1990;
  }
  // The year is kept in two digits. Hour 24 is written as 0 here and made up by a full day after
  // the validity test.
  TDate date{static_cast<uint8_t>(y % 100), static_cast<uint8_t>(mo), static_cast<uint8_t>(d),
             static_cast<uint8_t>(h == 24 ? 0 : h), static_cast<uint8_t>(mi), 0};
  if (!TDateValid(date)) {
    result.SetError(efMET_DateInterpret, {}, "\" | " + f + "\"");
    return result;
  }
  if (h == 24) TDateAddHours(date, 24);
  // The stamp closes the hour that the values cover.
  TDateAddHours(date, -1);
  if (date.Year == 59) date.Year = 90;
  aDate = date;
  return result;
}

tErrorRec TReadVaisala::ReadLineValues(int aLineIndex) {
  tErrorRec result;
  const TDate date = ProcessLine();
  if (TDateIsDefault(date) || !CurrentHourValid()) return result;
  // A number that does not read is counted whatever its column; the kinds that did not read go to the log line.
  TUnreadKinds unread;
  const auto read = [&](int kind) {
    const double v = ColValue(aLineIndex, kind);
    unread.Note(NoColumn[static_cast<size_t>(kind)] > 0, v, kind);
    return v;
  };
  const double g = NoColumn[icGHI] > 0 ? read(icGHI) : std::nan("");
  const double d = NoColumn[icDHI] > 0 ? read(icDHI) : std::nan("");
  // As in the options, the beam counts only when there is no diffuse column.
  const double b = NoColumn[icDNI] > 0 && NoColumn[icDHI] == 0 ? read(icDNI) : std::nan("");
  StoreComponents(date, g, d, b);
  StoreValue(VarSimT_Amb, read(icTAmb));
  StoreValue(VarSimWindVel, read(icWind));
  StoreValue(VarSimPrecWat, read(icPrecWat));
  StoreValue(VarSimRelHum, read(icRelHum));
  if (unread.Any()) {
    // The kinds that failed are named in the log, whereas the values that did read are already
    // stored.
    LogReadError(aLineIndex, unread.Kinds());
    AddValueError(aLineIndex);
  }
  return result;
}

// ------------------------------------------------------------------------------------------------ SolarAnywhere

TReadSolarAnywhere::TReadSolarAnywhere(TGeoSite* aSiteDlg) : TMeteoImport(aSiteDlg) {
  SourceTypeFmt = stSolarAnywhere;
}

// The whole site stands on the first line and is read by position: name in field 1, then zone,
// latitude, longitude and altitude in 3 to 6, and the type of data in 7.
tErrorRec TReadSolarAnywhere::ReadHeader(bool aReset) {
  tErrorRec result;
  InitColumns();
  if (aReset) {
    SiteMet.Latitude = SiteMet.Longitude = SiteMet.Altitude = SiteMet.TimeZone = kImportUndefined;
    InclSol = AzimSol = kImportUndefined;
  }
  TimeShift = HourShift = 0;
  AlbedoSol = 0.2;
  for (int m = 1; m <= 12; ++m) AlbedoMon[static_cast<size_t>(m)] = 0.2;
  // The type is tested before the site fields, so that another kind of file does not put its own
  // texts into SiteMet.
  const std::string type = Up(fCsvTable.Field(0, 7));
  if (Has(type, "TYPE: TYPICAL YEAR")) {
    SetMetOption(meoRefYear, true);
  } else if (Has(type, "TYPE: TIMESERIES")) {
    SetMetOption(meoRefYear, false);
  } else {
    result.SetError(efIMP_UnrecognisedFile);
    return result;
  }
  SiteMet.SiteName = std::string(fCsvTable.Field(0, 1));
  if (SiteMet.SiteName.empty()) result.SetError(ewIMP_MissingSite);
  // An empty or unreadable field leaves its destination unchanged and records the code, unless a
  // fatal error is already there.
  const auto field = [&](int f, TErrorCode code, double& dest, double factor) {
    const std::string v = TrimSpaces(fCsvTable.Field(0, f));
    const double x = ParseImportNumber(v, false);
    if (!v.empty() && std::isfinite(x))
      dest = x * factor;
    else if (result.HasNoFatalError())
      result.SetError(code);
  };
  field(3, efIMP_MissingTimeZone, SiteMet.TimeZone, 1.0);
  field(4, efIMP_MissingLat, SiteMet.Latitude, kDegRad);
  field(5, efIMP_MissingLong, SiteMet.Longitude, kDegRad);
  field(6, efIMP_MissingAlt, SiteMet.Altitude, 1.0);
  SiteMet.HLeg = true;
  // No country is read from this header, so one without a fatal error still ends with this
  // warning, and a caller must not take it as a failure.
  if (result.HasNoFatalError()) result.SetError(ewIMP_MissingCountry);
  // The site's default source text is the name of its source.
  SiteMet.SourceValM = SiteMet.GetSourceName();
  // The titles are on the second line. LineIndex counts from 1, hence the - 1 where ReadColumns
  // fetches the fields.
  LineIndex = 2;
  return result;
}

tErrorRec TReadSolarAnywhere::ReadColumns() {
  NoColumn.fill(0);
  const auto& fields = fCsvTable.Fields(LineIndex - 1);
  for (size_t f = 0; f < fields.size(); ++f) {
    const std::string t = UpperCaseStr(fields[f]);
    const int col = static_cast<int>(f) + 1;
    // Dates come from the column in local standard time. Other observation columns and the
    // clear-sky ones are skipped, as their titles could otherwise be taken for a measured quantity
    // below.
    if (Has(t, "OBSERVATIONTIME(LST)") || Has(t, "(LST)")) {
      NoColumn[icYear] = col;
    } else if (Has(t, "OBSERVATION") || Has(t, "CLEAR SKY")) {
      continue;
    }
    if (Has(t, "(GHI)") || Has(t, "GLOBAL HORIZONTAL IRRADIANCE")) NoColumn[icGHI] = col;
    else if (Has(t, "(DIF)") || Has(t, "DIFFUSE HORIZONTAL IRRADIANCE")) NoColumn[icDHI] = col;
    else if (Has(t, "(DNI)") || Has(t, "DIRECT NORMAL IRRADIANCE")) NoColumn[icDNI] = col;
    else if (Has(t, "WINDSPEED") || Has(t, "WIND SPEED")) NoColumn[icWind] = col;
    else if (Has(t, "AMBIENTTEMPERATURE") || Has(t, "TEMPERATURE")) NoColumn[icTAmb] = col;
    else if (Has(t, "PRECIPITABLE WATER") || Has(t, "PRECIPITABLEWATER")) NoColumn[icPrecWat] = col;
    else if (Has(t, "RELATIVE HUMIDITY") || Has(t, "RELATIVEHUMIDITY")) NoColumn[icRelHum] = col;
    else if (Has(t, "ALBEDO")) NoColumn[icAlbedo] = col;
  }
  RemOptFlags(CalculToMetOption(255));
  const bool g = NoColumn[icGHI] > 0, d = NoColumn[icDHI] > 0, b = NoColumn[icDNI] > 0;
  SetMetOption(meoGlobHorMeas, g);
  SetMetOption(meoDiffHorMeas, d);
  // The beam serves when either the global or the diffuse is missing, so a file with beam and
  // diffuse but no global also uses it. This must be set before the next line, which asks
  // isDNIMeasured.
  SetMetOption(meoDNIMeasured, b && !(g && d));
  SetMetOption(meoDiffusefromModel, g && !d && !isDNIMeasured());
  SetMetOption(meoPOAMeasured, false);
  SetMetOption(meoTAmbDefined, NoColumn[icTAmb] > 0);
  SetMetOption(meoWindVelDefined, NoColumn[icWind] > 0);
  if (!d && !isDNIMeasured()) SetMetOption(meoDiffusefromModel, true);
  return TMeteoImport::ReadColumns();
}

tErrorRec TReadSolarAnywhere::SetSourceInfo() {
  if (isRefYear()) {
    TypeM = "TMY";
    SiteMet.SetSiteOption(lgoSourceTMY, true);
    if (rSiteDlg) rSiteDlg->SetSiteOption(lgoSourceTMY, true);
  } else if (!rSiteDlg || !rSiteDlg->GetSiteOption(lgoMultiYear)) {
    TypeM = YearStr(FullYear(DateDebF.Year));
  }
  SecureSourceM(FullYear(DateDebF.Year));
  SiteMet.SourceValM = SourceM + ", " + TypeM;
  SiteM = SiteMet.SiteName;
  // Hours covered, both ends included, then lines per hour, which give the step. ReadLineDate
  // moves stamps back by fTimeStep, so dates read before this point use its earlier value.
  const int n = std::abs(TDateHourDiff(DateBegFile, DateEndFile)) + 1;
  const int k = static_cast<int>(std::lround(static_cast<double>(fCsvTable.NLines()) / n));
  if (k > 1) fTimeStep = static_cast<int>(std::lround(60.0 / k));
  return {};
}

tErrorRec TReadSolarAnywhere::ReadLineDate(int aLineIndex, TDate& aDate) {
  tErrorRec result;
  if (NoColumn[icYear] == 0) {
    result.SetError(efIMP_DatesInsufficient);
    return result;
  }
  const std::string f = TrimSpaces(FieldOf(aLineIndex, NoColumn[icYear]));
  // Every refusal ends here, with the text of the field in the message and aDate left unchanged.
  const auto fail = [&] {
    result.SetError(efMET_DateInterpret, {}, "\" | " + f + "\"");
    return result;
  };
  if (f.size() < 13 || HasLetter(f)) return fail();
  // month/day/year hour:minute
  const size_t s1 = f.find('/'), s2 = f.find('/', s1 + 1), sp = f.find(' ', s2 + 1), c = f.find(':', sp + 1);
  // A separator not found makes the next search restart at 0, so all positions are tested before
  // any is used. The year must have four characters and the minutes must be the last two:
  // "1/5/2012 13:30" reads as 5 January 2012, 13:30.
  if (s1 == std::string::npos || s2 == std::string::npos || sp == std::string::npos || c == std::string::npos ||
      sp - s2 - 1 != 4 || f.size() - c - 1 != 2)
    return fail();
  const int mo = ParseImportInt(f.substr(0, s1)), d = ParseImportInt(f.substr(s1 + 1, s2 - s1 - 1));
  int y = ParseImportInt(f.substr(s2 + 1, 4));
  const int h = ParseImportInt(f.substr(sp + 1, c - sp - 1)), mi = ParseImportInt(f.substr(c + 1, 2));
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || y < 0 || h < 0 || h > 24 || mi < 0 || mi > 59) return fail();
  // The last line of a typical year is taken to close it: a stamp of 1/1 0:00 there becomes 1
  // January 1991 and, moved back by an hourly step, 31 December 1990 23:00. All other lines go to
  // 1990.
  if (isRefYear()) y = aLineIndex >= fCsvTable.NLines() ? 1991 : 1990;
  TDate date{static_cast<uint8_t>(y % 100), static_cast<uint8_t>(mo), static_cast<uint8_t>(d),
             static_cast<uint8_t>(h == 24 ? 0 : h), static_cast<uint8_t>(mi), 0};
  // 1990 has no 29 February, so the validity test would refuse the line. The move to 1 March has
  // to come before it.
  if (isRefYear() && mo == 2 && d == 29) {
    date.Month = 3;
    date.Day = 1;
  }
  if (!TDateValid(date)) return fail();
  // Hour 24 was stored as 0 of the same day, so a day is added before the step is taken off.
  if (h == 24) TDateAddHours(date, 24);
  // The stamp closes its step.
  TDateAddMinutes(date, -(fTimeStep >= 1 && fTimeStep < 60 ? fTimeStep : 60));
  if (date.Year == 59) date.Year = 90;
  aDate = date;
  return result;
}

tErrorRec TReadSolarAnywhere::ReadLineValues(int aLineIndex) {
  tErrorRec result;
  const TDate date = ProcessLine();
  if (TDateIsDefault(date) || !CurrentHourValid()) return result;
  // The step's rates are stored as read: the pipeline's clock averages the steps of an hour into it (the hour's
  // energy without a step/60 factor on each value).
  // Any number of the line that does not read makes the line a read error, not only the irradiances.
  TUnreadKinds unread;
  const auto read = [&](int kind) {
    const double v = ColValue(aLineIndex, kind);
    unread.Note(NoColumn[static_cast<size_t>(kind)] > 0, v, kind);
    return v;
  };
  const double g = NoColumn[icGHI] > 0 ? read(icGHI) : std::nan("");
  const double d = NoColumn[icDHI] > 0 ? read(icDHI) : std::nan("");
  // Follows the option set in ReadColumns, not just the presence of the column: a beam next to
  // both global and diffuse is not read, nor can it raise a read error.
  const double b = isDNIMeasured() ? read(icDNI) : std::nan("");
  StoreComponents(date, g, d, b);
  StoreValue(VarSimT_Amb, read(icTAmb));
  StoreValue(VarSimWindVel, read(icWind));
  StoreValue(VarSimPrecWat, read(icPrecWat));
  StoreValue(VarSimRelHum, read(icRelHum));
  // This format alone has its albedo column read and stored hour by hour; the 0.2 of the header
  // step is a fixed value for the year and its months.
  StoreValue(VarSimAlbedo, read(icAlbedo));
  if (unread.Any()) {
    LogReadError(aLineIndex, unread.Kinds());
    AddValueError(aLineIndex);
  }
  return result;
}

}  // namespace tarvik
