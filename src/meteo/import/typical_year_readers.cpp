#include "meteo/import/typical_year_readers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "meteo/import/meteo_import.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/core/texts.h"
#include "util/files/buf_str.h"
#include "util/files/file_utils.h"
#include "util/files/read_limits.h"
#include "util/files/path_utils.h"
#include "util/text/dates.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
constexpr double kDegRad = 0.01745329;

std::string FilePath(const TMeteo& m) {
  return m.CheminSource.empty() ? m.NomFSource : (std::filesystem::path(m.CheminSource) / m.NomFSource).string();
}

// The file's lines; false when it cannot be opened or holds no text.
bool ReadLines(const TMeteo& m, std::vector<std::string>& lines) {
  TBufStr stream(FilePath(m), dosRead, 4096, 0, false, false, DOSOptReadKind(rlMeteoImport));
  if (stream.IOError != 0) return false;
  std::string line;
  while (stream.Readln(line)) lines.push_back(line);
  return true;
}

std::vector<std::string_view> Split(std::string_view line, char sep) {
  std::vector<std::string_view> f;
  size_t start = 0;
  while (true) {
    const size_t p = line.find(sep, start);
    if (p == std::string_view::npos) {
      f.push_back(line.substr(start));
      return f;
    }
    f.push_back(line.substr(start, p - start));
    start = p + 1;
  }
}

std::string_view FieldN(const std::vector<std::string_view>& f, int n) {
  return n >= 1 && n <= static_cast<int>(f.size()) ? f[static_cast<size_t>(n - 1)] : std::string_view{};
}

// Fixed-column field: 1-based position and length; empty when the line is shorter.
std::string_view Col(std::string_view line, int pos, int len) {
  if (pos < 1 || static_cast<size_t>(pos - 1) >= line.size()) return {};
  return line.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(len));
}

// The site's source name, or the publisher of the format when the site names none.
std::string SourceName(const TGeoSite& site, const char* aPublisher) {
  return site.GetSourceName().empty() ? std::string(aPublisher) : site.GetSourceName();
}

void SetTypicalOptions(TMeteo& m) {
  for (TLieuGeoOptions o : {lgoGlobMDef, lgoDiffusMDef, lgoTempMDef, lgoWindMDef, lgoSourceValMDef})
    m.SiteMet.SetSiteOption(o, true);
  m.AddOptFlags(MetOpts({meoGlobHorMeas, meoDiffHorMeas, meoTAmbDefined, meoWindVelDefined}));
}

void SetRefYear(TMeteo& m) {
  m.DateDebF = MakeTDate(90, 1, 1, 0, 0, 0);
  m.DateFinF = MakeTDate(90, 12, 31, 23, 0, 0);
  m.SetMetOption(meoRefYear, true);
  m.SiteMet.SetSiteOption(lgoRefYear, true);
  m.SiteMet.SetSiteOption(lgoSourceTMY, true);
  m.TypeM = "TMY";
}

// The four hourly variables of a typical-year file, every hour missing until a record fills it. An hour no record
// gave is filled from its neighbours at the end (FinishData), not left at a variable's initial zero: a file short of
// a few records would otherwise lose those hours' sun and temperature without a word.
struct TTypicalVars {
  TVarSimul *G = nullptr, *D = nullptr, *T = nullptr, *W = nullptr;
  int NHours = 0;
};
TTypicalVars CreateTypicalVars(TMeteo& m) {
  m.NewVarMeteo();
  TVarSimulList& list = *m.VarMeteo;
  list.DateBeg = m.DateDebF;
  list.DateEnd = m.DateFinF;
  TTypicalVars v;
  v.G = list.CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle);
  v.D = list.CreateAndAddVarSimul(viDiffHor, vaHour, vsMeas, smSingle);
  v.T = list.CreateAndAddVarSimul(viT_Amb, vaHour, vsMeas, smSingle);
  v.W = list.CreateAndAddVarSimul(viWindVel, vaHour, vsMeas, smSingle);
  v.NHours = v.G->NValHor;
  for (TVarSimul* x : {v.G, v.D, v.T, v.W})
    for (int h = 1; h <= x->NValHor; ++h) x->SetValHorSingle(h, kImportUndefined);
  return v;
}

// Stores one record at the hour of its date (the record's label is the end of its hour: it has been moved back
// one hour by the caller). A date outside the period, or 29 February placed in a typical year, is dropped.
bool StoreRecord(TMeteo& m, TTypicalVars& v, const TDate& date, double gWh, double dWh, double t, double w) {
  if (!TDateValid(date) || TDateBefore(date, m.DateDebF) || TDateBefore(m.DateFinF, date)) return false;
  const int h = TDateHourDiff(date, m.DateDebF) + 1;
  if (h < 1 || h > v.NHours) return false;
  v.G->SetValHorSingle(h, ImportIrradianceMJ(gWh, 0.0036));
  v.D->SetValHorSingle(h, ImportIrradianceMJ(dWh, 0.0036));
  v.T->SetValHorSingle(h, std::isfinite(t) && t > kImportMissingLimit ? t : kImportUndefined);
  v.W->SetValHorSingle(h, std::isfinite(w) && w >= 0 ? w : kImportUndefined);
  return true;
}

void FinishData(TMeteo& m) {
  m.ReplaceMissingData(viNone);
  m.SetValMens(true, false);
}

// Field 1 "MM/DD/YYYY" and field 2 "HH:MM" of a TMY3 record; false when they do not read.
bool Tmy3Date(std::string_view f1, std::string_view f2, int& y, int& mo, int& d, int& h) {
  const std::string day = TrimSpaces(f1);
  const auto parts = Split(day, '/');
  if (parts.size() != 3) return false;
  mo = ParseImportInt(parts[0]);
  d = ParseImportInt(parts[1]);
  y = ParseImportInt(parts[2]);
  const std::string time = TrimSpaces(f2);
  const size_t colon = time.find(':');
  h = ParseImportInt(colon == std::string::npos ? std::string_view(time) : std::string_view(time).substr(0, colon));
  return y >= 0 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h <= 24;
}
}  // namespace

std::string TypicalYearReadMessage(const TMeteo& aMeteo, const std::string& aFormat,
                                   const TTypicalYearReadInfo& aInfo) {
  // The number told is the file's own line, not the count of records read: the text says "line", and the count
  // would point the user that many lines too high, into the header (1 line in TMY2, 2 in TMY3, 8 in EPW).
  const std::string at =
      T("ErrorAtLineXX", {std::to_string(aInfo.Line)}) + (aInfo.Location.empty() ? "" : " " + aInfo.Location);
  return T("ErrorWhileReadingFileXX", {FilePath(aMeteo), at}) + "\r\n" + T("NotValidXXFile", {aFormat}) +
         (aInfo.Text.empty() ? "" : "\r\n" + aInfo.Text);
}

std::string UsTmyRefusalText(const TMeteo& aMeteo, uint16_t aResult) {
  char code[16];
  std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(aResult));
  // A file that cannot be opened is a read error too.
  const std::string reason = (aResult & kTmyBadExtension) != 0
                                 ? "(" + T("InvalidExtension") + ": " + T("ShouldBeCSVorTM2") + ")"
                             : (aResult & kTmyBadHeader) != 0                 ? "(" + T("InvalidFirstLine") + ")"
                             : (aResult & (kTmyReadError | kTmyNoFile)) != 0 ? std::string("Data read error")
                                                                              : std::string("Unidentified error no ") + code;
  return CapitalizeStr(T("TheFile")) + " \"" + NomFichSansChemin(aMeteo.NomFSource) + "\" \r\n\r\n" +
         T("IsNotValidTMYFile") + " " + reason;
}

uint16_t ReadUS_TMY(TMeteo& aMeteo, bool aCheck, TTypicalYearReadInfo* aInfo) {
  const std::string ext = UpperCaseStr(ExtensionFich(aMeteo.NomFSource));
  const uint16_t result = ext == "TM2"   ? ReadUS_TMY2(aMeteo, aCheck, aInfo)
                          : ext == "CSV" ? ReadUS_TMY3(aMeteo, aCheck, {}, aInfo)
                                         : kTmyBadExtension;
  if (result != 0) MessageBoxSafe(UsTmyRefusalText(aMeteo, result), CapitalizeStr(T("Error")), 48);
  return result;
}

uint16_t ReadUS_TMY2(TMeteo& aMeteo, bool aCheck, TTypicalYearReadInfo* aInfo) {
  TTypicalYearReadInfo local;
  TTypicalYearReadInfo& info = aInfo ? *aInfo : local;
  std::vector<std::string> lines;
  if (!ReadLines(aMeteo, lines)) return kTmyNoFile;
  if (lines.empty() || lines[0].size() <= 54) {
    info.Line = 1;
    return kTmyBadHeader;
  }
  uint16_t result = 0;
  TGeoSite& site = aMeteo.SiteMet;
  if (aCheck) {
    std::string head = lines[0];
    // Some copies lost the header's leading blanks: the hemisphere letters tell how many.
    for (int i = 0; i <= 3; ++i) {
      const auto at = [&](int pos) { return pos - 1 - i >= 0 && static_cast<size_t>(pos - 1 - i) < head.size() ? head[static_cast<size_t>(pos - 1 - i)] : ' '; };
      if (at(38) == 'N' || at(38) == 'S' || at(46) == 'E' || at(46) == 'W') {
        head.insert(0, static_cast<size_t>(i), ' ');
        break;
      }
    }
    bool bad = false;
    const auto num = [&](int pos, int len) {
      const double v = ParseImportNumber(Col(head, pos, len), false);
      if (!std::isfinite(v)) bad = true;
      return v;
    };
    num(2, 5);
    std::string name(Col(head, 8, 22));
    for (char& c : name)
      if (c == '_') c = ' ';
    site.SiteName = TrimRightSpaces(name);
    site.TimeZone = num(34, 3);
    site.HLeg = true;
    double lat = (num(40, 2) + num(43, 2) / 60.0) * kDegRad;
    if (Col(head, 38, 1) == "S") lat = -lat;
    double lon = (num(48, 3) + num(52, 2) / 60.0) * kDegRad;
    if (Col(head, 46, 1) == "W") lon = -lon;
    site.Latitude = lat;
    site.Longitude = lon;
    site.Altitude = num(56, 4);
    SetTypicalOptions(aMeteo);
    if (bad) {
      info.Line = 1;
      return kTmyBadHeader;
    }
    const int firstYear = ParseImportInt(TrimSpaces(Col(lines.size() > 1 ? lines[1] : std::string(), 1, 3)), -1);
    bool typical = firstYear < 0;
    for (size_t i = 2; i < lines.size() && !typical; ++i) {
      if (lines[i].empty()) continue;
      const int y = ParseImportInt(TrimSpaces(Col(lines[i], 1, 3)), -1);
      if (y < 0 || y != firstYear) typical = true;
    }
    if (typical) {
      SetRefYear(aMeteo);
    } else {
      aMeteo.DateDebF = MakeTDate(firstYear, 1, 1, 0, 0, 0);
      aMeteo.DateFinF = MakeTDate(firstYear, 12, 31, 23, 0, 0);
      aMeteo.TypeM = YearStr(FullYear(firstYear % 100));
    }
    aMeteo.SiteM = site.SiteName;
    aMeteo.SourceM = SourceName(site, "NREL") + " : TMY2";
    site.SourceValM = aMeteo.SourceM + ", " + aMeteo.TypeM;
    aMeteo.NomFormat = SourceName(site, "NREL") + " TMY2 format.";
    return result;
  }
  TTypicalVars v = CreateTypicalVars(aMeteo);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (TrimSpaces(l).empty()) continue;
    const int mo = ParseImportInt(Col(l, 4, 2)), d = ParseImportInt(Col(l, 6, 2)), h = ParseImportInt(Col(l, 8, 2));
    const double g = ParseImportNumber(Col(l, 18, 4), false), dif = ParseImportNumber(Col(l, 30, 4), false);
    const double t = ParseImportNumber(Col(l, 68, 4), false), w = ParseImportNumber(Col(l, 96, 3), false);
    if (mo < 1 || d < 1 || h < 1 || h > 24 || !std::isfinite(g) || !std::isfinite(dif) || !std::isfinite(t) ||
        !std::isfinite(w)) {
      info.Line = static_cast<int>(i) + 1;
      result |= kTmyBadRecord;
      break;
    }
    TDate date = MakeTDate(aMeteo.DateDebF.Year, mo, d, h, 0, 0);
    if (h == 24) {
      date.Hour = 0;
      TDateAddHours(date, 24);
    }
    TDateAddHours(date, -1);
    if (StoreRecord(aMeteo, v, date, g, dif, t / 10.0, w / 10.0))
      ++info.RecordsStored;
    else
      ++info.RecordsDropped;
  }
  FinishData(aMeteo);
  return result;
}

uint16_t CheckTMY3Dates(TMeteo& aMeteo, const std::vector<std::string>& aLines, size_t aFirstRecord, char aSepar,
                        TTypicalYearReadInfo& aInfo) {
  uint16_t result = 0;
  // The dates: one year throughout, or a typical year made of months of several years.
  aMeteo.DateDebF = MakeTDate(90, 1, 1, 0, 0, 0);
  aMeteo.DateFinF = MakeTDate(90, 12, 31, 23, 0, 0);
  int firstY = -1, prevY = 0, prevMo = 0, prevD = 0;
  TDate first = kDefaultDate, last = kDefaultDate;
  bool typical = false, notSeq = false;
  for (size_t i = aFirstRecord; i < aLines.size(); ++i) {
    const auto r = Split(aLines[i], aSepar);
    if (TrimSpaces(FieldN(r, 1)).empty()) break;
    int y, mo, d, h;
    if (!Tmy3Date(FieldN(r, 1), FieldN(r, 2), y, mo, d, h)) {
      aInfo.Line = static_cast<int>(i) + 1;
      result |= kTmyBadRecord;
      break;
    }
    const TDate date = MakeTDate(y, mo, d, 0, 0, 0);
    if (firstY < 0) {
      firstY = y;
      first = date;
    } else {
      if (y != firstY) {
        typical = true;
        break;
      }
      const bool afterFeb28 = prevMo == 2 && prevD == 28;
      const int dd = TDateDayDiff(date, MakeTDate(prevY, prevMo, prevD, 0, 0, 0));
      if (!afterFeb28 && (dd < 0 || dd > 1)) notSeq = true;
    }
    prevY = y;
    prevMo = mo;
    prevD = d;
    last = date;
  }
  if (typical) {
    SetRefYear(aMeteo);
  } else if (notSeq) {
    aMeteo.TypeM = "Not seq";
    aMeteo.SetMetOption(meoNOTsequential, true);
  } else if (firstY >= 0) {
    aMeteo.DateDebF = first;
    aMeteo.DateFinF = last;
    aMeteo.DateFinF.Hour = 23;
    aMeteo.TypeM = YearStr(FullYear(first.Year));
  }
  if (TDateDayDiff(aMeteo.DateFinF, aMeteo.DateDebF) < 364) result |= kTmyShortPeriod;
  return result;
}

uint16_t ReadUS_TMY3(TMeteo& aMeteo, bool aCheck, const std::string& aSourceM, TTypicalYearReadInfo* aInfo) {
  TTypicalYearReadInfo local;
  TTypicalYearReadInfo& info = aInfo ? *aInfo : local;
  std::vector<std::string> lines;
  if (!ReadLines(aMeteo, lines)) return kTmyNoFile;
  if (lines.empty() || lines[0].size() < 20) {
    info.Line = 1;
    return kTmyBadHeader;
  }
  const char sep = DetectSeparator(lines[0]);
  uint16_t result = 0;
  TGeoSite& site = aMeteo.SiteMet;
  if (aCheck) {
    const auto f = Split(lines[0], sep);
    bool bad = f.size() < 7;
    const auto num = [&](int n) {
      const double x = ParseImportNumber(FieldN(f, n));
      if (!std::isfinite(x)) bad = true;
      return x;
    };
    num(1);
    std::string name(FieldN(f, 2));
    std::erase(name, '"');
    site.SiteName = LowerCaseOpt(TrimSpaces(name), 3);
    site.HLeg = true;
    site.TimeZone = num(4);
    site.Latitude = num(5) * kDegRad;
    site.Longitude = num(6) * kDegRad;
    site.Altitude = num(7);
    SetTypicalOptions(aMeteo);
    if (bad) {
      info.Line = 1;
      result |= kTmyBadHeader;
    }
    result |= CheckTMY3Dates(aMeteo, lines, 2, sep, info);
    aMeteo.SiteM = site.SiteName;
    aMeteo.SourceM = aSourceM.empty() ? SourceName(site, "NREL") + " : TMY3" : aSourceM;
    site.SourceValM = aMeteo.SourceM + ", " + aMeteo.TypeM;
    aMeteo.NomFormat = SourceName(site, "NREL") + " TMY3 format.";
    return result;
  }
  TTypicalVars v = CreateTypicalVars(aMeteo);
  // Every record has the columns the titles name (71 in the format): a record with columns missing would give
  // each value the meaning of another column (a temperature taken from a visibility).
  const size_t nTitles = lines.size() > 1 ? Split(lines[1], sep).size() : 0;
  constexpr size_t kTmy3LastFieldRead = 47;
  const size_t nFields = std::max(nTitles, kTmy3LastFieldRead);
  // Titles that name the columns read must name them where they are read: a file that lost some columns, their
  // titles with them, has as many fields as titles, and its global would be read from another column.
  if (nTitles >= kTmy3LastFieldRead) {
    const auto titles = Split(lines[1], sep);
    const auto letters = [](std::string_view t) {
      std::string k;
      for (char c : t)
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return k;
    };
    static constexpr struct {
      int Field;
      const char* Name;
    } kRead[] = {{5, "GHI"}, {11, "DHI"}, {32, "Dry-bulb"}, {47, "Wspd"}};
    for (const auto& c : kRead) {
      const std::string_view title = FieldN(titles, c.Field);
      if (letters(title).starts_with(letters(c.Name))) continue;
      info.Line = 2;
      info.Text = T("XXColumnMissingFieldYYTitledZZ", {c.Name, std::to_string(c.Field), QuoteInput(TrimSpaces(title), 40)});
      FinishData(aMeteo);
      return result | kTmyBadRecord;
    }
  }
  for (size_t i = 2; i < lines.size(); ++i) {
    const auto r = Split(lines[i], sep);
    if (TrimSpaces(FieldN(r, 1)).empty()) break;
    int y, mo, d, h;
    const double g = ParseImportNumber(FieldN(r, 5)), dif = ParseImportNumber(FieldN(r, 11));
    const double t = ParseImportNumber(FieldN(r, 32)), w = ParseImportNumber(FieldN(r, 47));
    const auto bad = [&](std::string why) {
      info.Line = static_cast<int>(i) + 1;
      info.Text = std::move(why);
      result |= kTmyBadRecord;
    };
    if (r.size() < nFields) {
      bad(T("XXFieldsWhereTitlesNameYY", {std::to_string(r.size()), std::to_string(nFields)}));
      break;
    }
    if (!Tmy3Date(FieldN(r, 1), FieldN(r, 2), y, mo, d, h) || !std::isfinite(g) || !std::isfinite(dif) ||
        !std::isfinite(t) || !std::isfinite(w)) {
      bad({});
      break;
    }
    // An irradiance above what a sky gives is no measurement (the format's missing values are negative).
    if (g > kHourlyIrradMaxWm2 || dif > kHourlyIrradMaxWm2) {
      const bool global = g > kHourlyIrradMaxWm2;
      char value[40];
      std::snprintf(value, sizeof value, "%g", global ? g : dif);
      tErrorRec range;
      range.SetError(efGEN_ValueOutOfRangeRead, {}, global ? "GHI" : "DHI", value,
                     RangeText(0, kHourlyIrradMaxWm2) + " W/m²");
      bad(range.EMessage);
      break;
    }
    if (aMeteo.isRefYear()) {
      // A typical year lives in 1990, which has no 29 February: such a record has no hour to go to.
      if (mo == 2 && d == 29) {
        ++info.RecordsDropped;
        continue;
      }
      y = 90;
    }
    TDate date = MakeTDate(y, mo, d, 0, 0, 0);
    TDateAddHours(date, h - 1);
    if (StoreRecord(aMeteo, v, date, g, dif, t, w))
      ++info.RecordsStored;
    else
      ++info.RecordsDropped;
  }
  FinishData(aMeteo);
  return result;
}

int ReadCan_EPW(TMeteo& aMeteo, bool aCheck, TTypicalYearReadInfo* aInfo) {
  TTypicalYearReadInfo local;
  TTypicalYearReadInfo& info = aInfo ? *aInfo : local;
  std::vector<std::string> lines;
  if (!ReadLines(aMeteo, lines)) return kEpwNoFile;
  aMeteo.DateDebF = MakeTDate(90, 1, 1, 0, 0, 0);
  aMeteo.DateFinF = MakeTDate(90, 12, 31, 23, 0, 0);
  if (lines.empty() || lines[0].size() <= 19) {
    info.Line = 1;
    return kEpwShortFirstLine;
  }
  TGeoSite& site = aMeteo.SiteMet;
  if (aCheck) {
    aMeteo.AddOptFlags(MetOpts({meoGlobHorMeas, meoDiffHorMeas, meoTAmbDefined, meoWindVelDefined}));
    const auto f = Split(lines[0], ',');
    bool bad = f.size() < 10;
    const auto num = [&](int n) {
      const double x = ParseImportNumber(FieldN(f, n), false);
      if (!std::isfinite(x)) bad = true;
      return x;
    };
    std::string name(FieldN(f, 2));
    std::erase(name, '"');
    name = LowerCaseOpt(TrimSpaces(name), 3);
    std::erase(name, '.');
    site.SiteName = NomFichValide(name, false, false);
    const std::string country = TrimSpaces(FieldN(f, 4));
    site.Country = country == "-" ? std::string() : country;
    site.HLeg = true;
    site.Latitude = num(7) * kDegRad;
    site.Longitude = num(8) * kDegRad;
    site.TimeZone = num(9);
    site.Altitude = num(10);
    if (bad) {
      info.Line = 1;
      return kEpwBadHeader;
    }
    // The data source named by the file itself: every EPW is not the Canadian collection.
    const std::string source = TrimSpaces(FieldN(f, 5));
    const std::string label = source.empty() || source == "-" ? std::string("EPW") : source + " EPW";
    aMeteo.SourceM = label + " hourly TMY";
    aMeteo.NomFormat = label + " .epw format";
    SetRefYear(aMeteo);
    site.SourceValM = aMeteo.SourceM;
    aMeteo.SiteM = site.SiteName;
    return 0;
  }
  TTypicalVars v = CreateTypicalVars(aMeteo);
  int result = 0;
  bool anyRecord = false;
  TDate lastRecord = kDefaultDate;
  for (size_t i = 8; i < lines.size(); ++i) {
    if (TrimSpaces(lines[i]).empty()) continue;
    const auto r = Split(lines[i], ',');
    const int mo = ParseImportInt(FieldN(r, 2)), d = ParseImportInt(FieldN(r, 3)), h = ParseImportInt(FieldN(r, 4));
    const double t = ParseImportNumber(FieldN(r, 7), false), g = ParseImportNumber(FieldN(r, 14), false);
    const double dif = ParseImportNumber(FieldN(r, 16), false), w = ParseImportNumber(FieldN(r, 22), false);
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 1 || h > 24 || !std::isfinite(t) || !std::isfinite(g) ||
        !std::isfinite(dif) || !std::isfinite(w)) {
      info.Line = static_cast<int>(i) + 1;
      info.Location = anyRecord ? "(Data of  " + DateStr(lastRecord, "dd/mm/yy hh:nn", false) + ")" : "(File Label)";
      result = kEpwBadRecord;
      break;
    }
    anyRecord = true;
    lastRecord = MakeTDate(90, mo, d, 0, 0, 0);
    TDateAddHours(lastRecord, h - 1);
    if (mo == 2 && d == 29) {
      ++info.RecordsDropped;
      continue;
    }
    // Every record is stored at its own hour, the first (1 January, 00:00 to 01:00) as well: left out, that hour
    // would stay empty in the year written.
    TDate date = MakeTDate(90, mo, d, 0, 0, 0);
    TDateAddHours(date, h - 1);
    // EPW marks a missing dry-bulb temperature with 99.9 and a missing wind with 999.
    if (StoreRecord(aMeteo, v, date, g >= 9999 ? kImportUndefined : g, dif >= 9999 ? kImportUndefined : dif,
                    t >= 99.9 ? kImportUndefined : t, w >= 999 ? kImportUndefined : w))
      ++info.RecordsStored;
    else
      ++info.RecordsDropped;
  }
  FinishData(aMeteo);
  return result;
}

// ------------------------------------------------------------------------------------------------ Meteonorm

uint16_t ReadMeteonorm(TMeteo& aMeteo, bool aCheck, TTypicalYearReadInfo* aInfo) {
  TTypicalYearReadInfo local;
  TTypicalYearReadInfo& info = aInfo ? *aInfo : local;
  std::vector<std::string> lines;
  if (!ReadLines(aMeteo, lines)) return kTmyNoFile;
  // A fault of the file (any of the bits 0 to 11, the warnings 4 and 5 included) is told in a box and in the log,
  // in both modes: the user is asked to export the file again from Meteonorm.
  const auto tell = [&aMeteo](uint16_t aResult) {
    if ((aResult & 0x0FFF) == 0) return aResult;
    const std::string text = T("ErrorWhileReadingFileXX", {aMeteo.NomFSource, T("NotValidXXFile", {"Meteonorm"})}) +
                             "\r\n" + T("RecreateMeteonormFile");
    WriteLogMsg(text, "TMeteo", "ReadMeteonorm", ltErr);
    MessageBoxSafe(text, CapitalizeStr(T("Error")), 48);
    return aResult;
  };
  aMeteo.DateDebF = MakeTDate(90, 1, 1, 0, 0, 0);
  aMeteo.DateFinF = MakeTDate(90, 12, 31, 23, 0, 0);
  uint16_t result = 0;
  TGeoSite& site = aMeteo.SiteMet;
  // A file shorter than its header is a conversion error of the header.
  if (lines.size() < 6) {
    info.Line = static_cast<int>(lines.size());
    return tell(1u << 1);
  }
  if (aCheck) {
    aMeteo.AddOptFlags(MetOpts({meoGlobHorMeas, meoDiffHorMeas, meoTAmbDefined, meoWindVelDefined}));
    bool bad = false;
    const size_t q1 = lines[0].find('"'), q2 = q1 == std::string::npos ? q1 : lines[0].find('"', q1 + 1);
    if (q2 != std::string::npos) site.SiteName = lines[0].substr(q1 + 1, q2 - q1 - 1);
    const auto f2 = Split(lines[1], ',');
    const auto num = [&](std::string_view t) {
      const double x = ParseImportNumber(t);
      if (!std::isfinite(x)) bad = true;
      return x;
    };
    site.Latitude = num(FieldN(f2, 1)) * kDegRad;
    // Meteonorm counts longitudes and zones positive to the west.
    site.Longitude = -num(FieldN(f2, 2)) * kDegRad;
    site.Altitude = num(FieldN(f2, 3));
    site.TimeZone = -num(FieldN(f2, 4));
    site.HLeg = true;
    std::string kind(FieldN(f2, 8));
    std::erase(kind, '"');
    kind = TrimSpaces(kind);
    if (kind == "SYN") {
      aMeteo.SetMetOption(meoSynthetic, true);
      aMeteo.TypeM = CapitalizeStr(T("Synthetic"));
    } else {
      aMeteo.SetMetOption(meoRefYear, true);
      site.SetSiteOption(lgoRefYear, true);
      aMeteo.TypeM = "TMY " + kind;
    }
    const double absLat = std::fabs(site.Latitude / kDegRad);
    for (int row = 3; row <= 5 && !bad; ++row) {
      const auto f = Split(lines[static_cast<size_t>(row)], ',');
      for (int m = 1; m <= 12 && !bad; ++m) {
        const double x = num(FieldN(f, m));
        if (bad) break;
        if (row == 3) {
          site.GlobalM[static_cast<size_t>(m)] = x * 0.0864 * MonthLength(90, m);
          if (site.GlobalM[static_cast<size_t>(m)] < 0) result |= 1u << 4;
        } else if (row == 4) {
          site.TempM[static_cast<size_t>(m)] = x;
          if (x < (absLat > 63 ? -40 : -30)) result |= 1u << 5;
        } else {
          site.VitVentM[static_cast<size_t>(m)] = x;
        }
      }
    }
    for (TLieuGeoOptions o : {lgoGlobMDef, lgoTempMDef, lgoWindMDef}) site.SetSiteOption(o, !bad);
    site.UpdateYearValues();
    aMeteo.SourceM = site.GetSourceName();
    aMeteo.NomFormat = aMeteo.SourceM + " .dat format.";
    site.SourceValM = aMeteo.SourceM + ", " + aMeteo.TypeM;
    if (bad) {
      info.Line = 2;
      result |= 1u << 1;
    }
    return tell(result);
  }
  aMeteo.SiteM = site.SiteName;
  TTypicalVars v = CreateTypicalVars(aMeteo);
  const bool lowLat = std::fabs(site.Latitude / kDegRad) < 65;
  int noGlob = 0, noGlobNoon = 0, zeroT = 0, zeroTNoon = 0, j = 0;
  for (size_t i = 6; i < lines.size() && j < v.NHours; ++i) {
    if (TrimSpaces(lines[i]).empty()) continue;
    ++j;
    const auto f = Split(lines[i], '\t');
    const double g = ParseImportNumber(FieldN(f, 1)), d = ParseImportNumber(FieldN(f, 2));
    const double t = ParseImportNumber(FieldN(f, 3)), w = ParseImportNumber(FieldN(f, 4));
    if (!std::isfinite(g) || !std::isfinite(d) || !std::isfinite(t) || !std::isfinite(w)) {
      if (!(result & (1u << 1))) {
        info.Line = static_cast<int>(i) + 1;
        info.Text = lines[i];
      }
      result |= 1u << 1;
    }
    v.G->SetValHorSingle(j, ImportIrradianceMJ(g, 0.0036));
    v.D->SetValHorSingle(j, ImportIrradianceMJ(d, 0.0036));
    v.T->SetValHorSingle(j, std::isfinite(t) ? t : kImportUndefined);
    v.W->SetValHorSingle(j, std::isfinite(w) ? w : kImportUndefined);
    if (lowLat && !(g > 1e-9)) {
      ++noGlob;
      if (j % 24 == 12) ++noGlobNoon;
    }
    if (!(std::fabs(t) > 1e-9)) {
      ++zeroT;
      if (j % 24 == 12) ++zeroTNoon;
    }
  }
  info.RecordsStored = j;
  if (noGlobNoon > 210) result |= 1u << 8;
  if (noGlob >= j - 5) result |= 1u << 9;
  if (zeroTNoon > 29) result |= 1u << 10;
  if (zeroT >= j - 5) result |= 1u << 11;
  FinishData(aMeteo);
  return tell(result);
}

// ------------------------------------------------------------------------------------------------ older SolarAnywhere

uint16_t ReadSolarAnywhere(TMeteo& aMeteo, bool aCheck, TTypicalYearReadInfo* aInfo) {
  TTypicalYearReadInfo local;
  TTypicalYearReadInfo& info = aInfo ? *aInfo : local;
  std::vector<std::string> lines;
  if (!ReadLines(aMeteo, lines)) return kTmyNoFile;
  if (lines.empty() || lines[0].size() <= 19) {
    info.Line = 1;
    return 1u << 0;
  }
  uint16_t result = 0;
  TGeoSite& site = aMeteo.SiteMet;
  aMeteo.AddOptFlags(MetOpts({meoGlobHorMeas, meoDiffHorMeas}));
  const auto f0 = Split(lines[0], ',');
  if (aCheck) {
    std::string name = TrimLeftSpaces(FieldN(f0, 2));
    if (const size_t u = name.find('_'); u != std::string::npos) name.resize(u);
    site.SiteName = LowerCaseOpt(name, 3);
    site.HLeg = true;
    site.TimeZone = ParseImportNumber(FieldN(f0, 4));
    site.Latitude = ParseImportNumber(FieldN(f0, 5)) * kDegRad;
    site.Longitude = ParseImportNumber(FieldN(f0, 6)) * kDegRad;
    site.Altitude = ParseImportNumber(FieldN(f0, 7));
  }
  int firstYear = -1, secondYear = -1;
  TDate firstDate = kDefaultDate;
  bool hasT = false, hasW = false;
  const auto recordDate = [](const std::vector<std::string_view>& f, TDate& d) {
    std::string day(FieldN(f, 1));
    for (char& c : day)
      if (c == '.') c = '/';
    int y, mo, dd, h;
    if (!Tmy3Date(day, FieldN(f, 2), y, mo, dd, h)) return false;
    d = MakeTDate(y, mo, dd, 0, 0, 0);
    TDateAddHours(d, h);
    return TDateValid(d);
  };
  for (size_t i = 2; i < lines.size(); ++i) {
    const auto f = Split(lines[i], ',');
    if (TrimSpaces(FieldN(f, 1)).empty()) continue;
    if (!aMeteo.isRefYear()) {
      TDate d;
      if (!recordDate(f, d)) {
        // The scan goes on: the temperature and wind columns of the later lines are still looked at.
        if ((result & (1u << 2)) == 0) {
          info.Line = static_cast<int>(i) + 1;
          info.Text = lines[i];
        }
        result |= 1u << 2;
      } else {
        const int y = FullYear(d.Year);
        if (firstYear < 0) {
          firstYear = y;
          firstDate = d;
          TDateAddHours(firstDate, -1);
        } else if (y != firstYear && y != secondYear) {
          if (secondYear < 0 && y == firstYear + 1)
            secondYear = y;
          else
            aMeteo.SetMetOption(meoRefYear, true);
        }
      }
    }
    if (!hasT && std::fabs(ParseImportNumber(FieldN(f, 32))) > 1) hasT = true;
    if (!hasW && std::fabs(ParseImportNumber(FieldN(f, 47))) > 1) hasW = true;
  }
  aMeteo.SetMetOption(meoTAmbDefined, hasT);
  aMeteo.SetMetOption(meoWindVelDefined, hasW);
  if (aCheck) {
    if (aMeteo.isRefYear()) {
      aMeteo.TypeM = "TMY";
      // The typical year starts at its first record's hour, moved to 1990.
      if (firstYear > 0) aMeteo.DateDebF = firstDate;
      aMeteo.DateDebF.Year = 90;
      aMeteo.DateFinF = aMeteo.DateDebF;
      aMeteo.DateFinF.Year = 91;
      TDateAddHours(aMeteo.DateFinF, -1);
      site.SetSiteOption(lgoSourceTMY, true);
      site.SetSiteOption(lgoMultiYear, true);
    } else if (firstYear > 0) {
      aMeteo.TypeM = std::to_string(firstYear);
      site.DateBegAcc = site.DateEndAcc = firstDate;
      aMeteo.DateDebF = firstDate;
      aMeteo.DateFinF = firstDate;
      aMeteo.DateFinF.Year = static_cast<uint8_t>((aMeteo.DateFinF.Year + 1) % 100);
      TDateAddHours(aMeteo.DateFinF, -1);
    }
    if (aMeteo.VarMeteo) {
      aMeteo.VarMeteo->DateBeg = aMeteo.DateDebF;
      aMeteo.VarMeteo->DateEnd = aMeteo.DateFinF;
    }
    aMeteo.SourceM = site.GetSourceName() + " Satellite, SUNY model";
    site.SourceValM = aMeteo.SourceM + ", " + aMeteo.TypeM;
    aMeteo.NomFormat = site.GetSourceName() + " TMY3 format.";
  }
  if (!hasT) result |= 1u << 1;
  if (aCheck || (result & ~(1u << 1)) != 0) return result;
  aMeteo.NewVarMeteo();
  TVarSimulList& list = *aMeteo.VarMeteo;
  list.DateBeg = aMeteo.DateDebF;
  list.DateEnd = aMeteo.DateFinF;
  TTypicalVars v;
  v.G = list.CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle);
  v.D = list.CreateAndAddVarSimul(viDiffHor, vaHour, vsMeas, smSingle);
  if (hasT) v.T = list.CreateAndAddVarSimul(viT_Amb, vaHour, vsMeas, smSingle);
  if (hasW) v.W = list.CreateAndAddVarSimul(viWindVel, vaHour, vsMeas, smSingle);
  v.NHours = v.G->NValHor;
  for (TVarSimul* x : {v.G, v.D, v.T, v.W})
    if (x)
      for (int h = 1; h <= x->NValHor; ++h) x->SetValHorSingle(h, kImportUndefined);
  TDate lastStored = aMeteo.DateFinF;
  bool anyStored = false;
  for (size_t i = 2; i < lines.size(); ++i) {
    const auto f = Split(lines[i], ',');
    if (TrimSpaces(FieldN(f, 1)).empty()) continue;
    TDate d;
    const double g = ParseImportNumber(FieldN(f, 5)), dif = ParseImportNumber(FieldN(f, 11));
    const double t = v.T ? ParseImportNumber(FieldN(f, 32)) : 0.0, w = v.W ? ParseImportNumber(FieldN(f, 47)) : 0.0;
    const bool dated = recordDate(f, d);
    const bool readable = dated && std::isfinite(g) && std::isfinite(dif);
    if (!readable || !std::isfinite(t) || !std::isfinite(w)) {
      if (!(result & (1u << 3))) {
        info.Line = static_cast<int>(i) + 1;
        // The record's date, day first unless the user's dates put the month first; a date that does not read is
        // shown as the line writes it.
        info.Location = dated ? DateStr(d, "dd/mm/yy hh:nn", ThreadGlobalVars().IsDateUS, '/', 'h')
                              : TrimSpaces(FieldN(f, 1)) + " " + TrimSpaces(FieldN(f, 2));
      }
      result |= 1u << 3;
      // A record whose date and irradiances read keeps them; an unreadable temperature or wind stays missing,
      // filled from its neighbours below.
      if (!readable) continue;
    }
    TDateAddHours(d, -1);
    // Each record goes to the hour of its own date rather than to its line's rank: a typical year whose February
    // comes from a leap year holds 8784 records, and by rank every hour from 29 February on would be a day late and
    // the year's last day lost; so its 29 February is dropped, as the TMY3 reader does.
    if (aMeteo.isRefYear()) {
      if (d.Month == 2 && d.Day == 29) continue;
      d.Year = 90;
    }
    if (!TDateValid(d) || TDateBefore(d, aMeteo.DateDebF) || TDateBefore(aMeteo.DateFinF, d)) continue;
    const int h = TDateHourDiff(d, aMeteo.DateDebF) + 1;
    if (h < 1 || h > v.NHours) continue;
    v.G->SetValHorSingle(h, ImportIrradianceMJ(g, 0.0036));
    v.D->SetValHorSingle(h, ImportIrradianceMJ(dif, 0.0036));
    if (v.T && std::isfinite(t)) v.T->SetValHorSingle(h, t);
    if (v.W && std::isfinite(w)) v.W->SetValHorSingle(h, w);
    ++info.RecordsStored;
    lastStored = d;
    anyStored = true;
  }
  // A record that does not read (bit 3) is told by the caller, the import configuration, in its read-error box with
  // the line: the reader itself stays silent.
  // A one-year export may stop before the year is over: the file's period ends with its last record.
  if (!aMeteo.isRefYear() && anyStored) aMeteo.DateFinF = lastStored;
  // Hours no record gave are filled from their neighbours before the months are summed: left at the missing mark,
  // they would enter the monthly values and the simulation as figures.
  aMeteo.ReplaceMissingData(viNone);
  if (!hasT) {
    aMeteo.GenerAmbientTemperatures(nullptr);
    result &= static_cast<uint16_t>(~(1u << 1));
  }
  aMeteo.SetValMens(true, false);
  return result;
}

void RenormToMonthlyValues(TMeteo& aMeteo, int aVal, const TGeoSite& aSite) {
  if (!aMeteo.VarMeteo) return;
  static constexpr TVarIdent kVars[] = {viNone, viGlobHor, viDiffHor, viT_Amb, viWindVel};
  static constexpr TMonthlyRow TGeoSite::*kRows[] = {nullptr, &TGeoSite::GlobalM, &TGeoSite::DiffusM,
                                                     &TGeoSite::TempM, &TGeoSite::VitVentM};
  if (aVal < 1 || aVal > 4) return;
  TVarSimul* var = aMeteo.VarMeteo->VarSimulByIdent(kVars[aVal]);
  if (!var) return;
  const TMonthlyRow& row = aSite.*kRows[aVal];
  TDate d = aMeteo.DateDebF;
  int first = 1;
  for (int m = 1; m <= 12 && first <= var->NValHor; ++m) {
    // The site's value of the calendar month the hours belong to: counted from the loop, a period that starts
    // after January would take January's value for its first month.
    const int month = d.Month;
    TDateAddMonths(d, 1);
    const int last = std::min(var->NValHor, TDateHourDiff(d, aMeteo.DateDebF));
    double sum = 0;
    for (int h = first; h <= last; ++h) sum += var->ValueN(h, vaHour);
    const int n = last - first + 1;
    const double target = row[static_cast<size_t>(month)];
    if (aVal <= 2) {
      if (std::fabs(sum) > 1e-9)
        for (int h = first; h <= last; ++h) var->SetValHorSingle(h, var->ValueN(h, vaHour) * target / sum);
    } else if (n > 0) {
      // A shift onto the monthly mean, also for a month whose hours sum to zero (a mean of 0 degrees is a value).
      const double shift = target - sum / n;
      for (int h = first; h <= last; ++h) var->SetValHorSingle(h, var->ValueN(h, vaHour) + shift);
    }
    first = last + 1;
  }
}

}  // namespace tarvik
