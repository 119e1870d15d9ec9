#include "meteo/import/read_sam.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>

#include "base/environment/init_var.h"
#include "base/environment/web_services.h"
#include "meteo/import/web_settings.h"
#include "meteo/meteo_sources.h"
#include "meteo/meteo_timeshift.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/irradiance_models.h"
#include "site/orient_calc.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/date_parse.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
constexpr double kDegRad = 0.01745329;

bool NameIn(const std::string& up, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (up == UpperCaseStr(n)) return true;
  return false;
}

int CurrentYear() {
  const auto now = std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  return static_cast<int>(now.year());
}
}  // namespace

TReadSAMformat::TReadSAMformat(TGeoSite* aSiteDlg) : TMeteoImport(aSiteDlg) {
  SourceTypeFmt = tSourceTypeMet::stNREL_SAM;
  fPreviousDate = kDefaultDate;
  IsSourceUT = false;
}

tErrorRec TReadSAMformat::CreateAndFillCsvTable(bool aCheckMode) {
  fCsvTable.Clear();
  return TMeteoImport::CreateAndFillCsvTable(aCheckMode);
}

tErrorRec TReadSAMformat::ReadHeader(bool /*aReset*/) {
  tErrorRec result;
  InitColumns();
  std::string source, version;
  int elevation = 0;
  bool hasElevation = false;
  const int nCols = static_cast<int>(fCsvTable.Fields(0).size());
  for (int c = 0; c < nCols; ++c) {
    const std::string name = UpperCaseStr(TrimSpaces(fCsvTable.Field(0, c)));
    const std::string value = TrimSpaces(fCsvTable.Field(1, c));
    if (value.empty() || value == "-") continue;
    const double x = ParseImportNumber(value);
    if (NameIn(name, {"City"})) {
      if (value.size() > 2) SiteMet.SiteName = value;
    } else if (NameIn(name, {"Description", "desc"})) {
      SiteMet.Comment = value;
    } else if (NameIn(name, {"Source", "src"})) {
      source = value;
    } else if (NameIn(name, {"Country"})) {
      SiteMet.Country = value;
    } else if (NameIn(name, {"Latitude", "lat"})) {
      if (std::isfinite(x)) SiteMet.Latitude = x * kDegRad;
    } else if (NameIn(name, {"Longitude", "lon", "long", "lng"})) {
      if (std::isfinite(x)) SiteMet.Longitude = x * kDegRad;
    } else if (NameIn(name, {"Time Zone", "tz", "timezone"})) {
      if (std::isfinite(x)) {
        SiteMet.TimeZone = x;
        SiteMet.HLeg = true;
      }
    } else if (NameIn(name, {"Year", "yr"})) {
      TypeM = value;
    } else if (NameIn(name, {"Elevation", "Site elevation", "el", "elev"})) {
      if (std::isfinite(x)) {
        elevation = static_cast<int>(std::lround(x));
        hasElevation = true;
      }
    } else if (NameIn(name, {"Version"})) {
      version = value;
    }
  }
  if (hasElevation) {
    const double a = SiteMet.Altitude;
    if (std::isfinite(a) && std::fabs(a - elevation) < 25 && std::abs(elevation) > 1)
      SiteMet.Altitude = elevation;
    else if (!std::isfinite(a) || a == kImportUndefined)
      SiteMet.Altitude = elevation;
  }
  using enum tSourceTypeMet;
  const std::string up = UpperCaseStr(source);
  if (up.find("NSRDB") != std::string::npos) {
    if (version.empty()) {
      SourceTypeOrig = stNREL_PSM;
    } else {
      std::string v = version;
      std::erase(v, 'v');
      std::erase(v, 'V');
      std::erase(v, '.');
      const int n = ParseImportInt(v, -1);
      if (n < 0)
        SourceTypeOrig = stNREL_PSMv3HIMA;
      else if (n >= 300)
        SourceTypeOrig = stNREL_PSMv3;
      else if (n >= 200)
        SourceTypeOrig = stNREL_PSM;
      else
        result.SetError(efIMP_NSRDB_NoData);
    }
  } else if (up.find("SUNY") != std::string::npos) {
    SourceTypeOrig = stNREL_SUNY;
  } else if (up.find("EXPSOLAR") != std::string::npos) {
    SourceTypeOrig = stExploradorSolar;
  } else {
    SourceTypeOrig = SourceTypeMetFromText(source);
    if (SourceTypeOrig == tSourceTypeMet::stNone) {
      MessageBoxSafe(T("UnknownSource") + " - NREL SAM CSV format", T("MeteoDataImport"), 64);
      WriteLogMsg("Unknown source, NREL SAM CSV format: " + source, "TReadSAMformat", "ReadHeader", ltNorm);
    }
  }
  LineIndex = 3;
  return result;
}

tErrorRec TReadSAMformat::ReadColumns() {
  struct TSamColumn {
    int Kind;
    std::initializer_list<const char*> Names;
  };
  static const TSamColumn kColumns[] = {
      {icYear, {"Year", "yr"}},
      {icMonth, {"Month", "mo"}},
      {icDay, {"Day"}},
      {icHour, {"Hour", "hr"}},
      {icMinute, {"Minute", "min"}},
      {icGHI, {"gh", "GHI", "global", "global horizontal", "global horizontal irradiance"}},
      {icDHI, {"df", "DHI", "diffuse", "diffuse horizontal", "diffuse horizontal irradiance"}},
      {icDNI, {"dn", "DNI", "beam", "direct normal", "direct normal irradiance"}},
      {icTAmb, {"Temperature", "ambient", "ambient temp", "tdry", "dry bulb", "dry bulb temp"}},
      {icWind, {"Wind Speed", "wspd"}},
      {icRelHum, {"Relative Humidity", "rh", "rhum", "humidity"}},
      {icAOD, {"aod", "aerosol", "aerosol optical depth"}},
      {icAlbedo, {"alb", "albedo"}}};
  NoColumn.fill(0);
  const auto& fields = fCsvTable.Fields(LineIndex - 1);
  for (size_t f = 0; f < fields.size(); ++f) {
    // Whole names only: "Clearsky DNI" is the model's clear-sky beam, not a measurement.
    const std::string name = UpperCaseStr(TrimSpaces(fields[f]));
    for (const TSamColumn& c : kColumns) {
      if (NameIn(name, c.Names)) {
        if (NoColumn[static_cast<size_t>(c.Kind)] == 0) NoColumn[static_cast<size_t>(c.Kind)] = static_cast<int>(f) + 1;
        break;
      }
    }
  }
  const bool ghi = NoColumn[icGHI] > 0, dhi = NoColumn[icDHI] > 0, dni = NoColumn[icDNI] > 0;
  RemOptFlags(CalculToMetOption(255));
  SetMetOption(meoGlobHorMeas, ghi);
  SetMetOption(meoDiffHorMeas, dhi);
  SetMetOption(meoDNIMeasured, dni && !(ghi && dhi));
  SetMetOption(meoDiffusefromModel, ghi && !dhi && !isDNIMeasured());
  SetMetOption(meoTAmbDefined, NoColumn[icTAmb] > 0);
  SetMetOption(meoWindVelDefined, NoColumn[icWind] > 0);
  return TMeteoImport::ReadColumns();
}

int TReadSAMformat::HeaderYear() const { return YearInStr(TypeM); }

tErrorRec TReadSAMformat::SetSourceInfo() {
  tErrorRec result;
  if (!fCsvTableRead) {
    result.SetError(efIMP_NoDataImported);
    return result;
  }
  // What is found wrong here is not told in a box of its own: the import dialog tells a refused SAM file with the
  // format's name (JudgeFileChoice), and a second box would say it twice.
  if (NoColumn[icYear] == 0 && HeaderYear() == 0) {
    // Without a year the dates cannot be made: nothing more is worked out.
    result.SetError(efIMP_SAMCSV_WrongFormat, {}, T("YearNotFound"));
    return result;
  }
  const auto setTypical = [this] {
    if (rSiteDlg) rSiteDlg->SetSiteOption(lgoMultiYear, false);
    SiteMet.SetSiteOption(lgoMultiYear, false);
    SetMetOption(meoRefYear, true);
    // The site's monthly values are then those of a typical year, not the averages of a period.
    SiteMet.SetSiteOption(lgoSourceTMY, true);
  };
  if (HeaderYear() == 1990) {
    setTypical();
    TypeM = "REF";
  }
  const int nData = fCsvTable.NLines() - 3;
  const int hours = std::abs(TDateHourDiff(DateEndFile, DateBegFile)) + 1;
  const int r = hours > 0 ? static_cast<int>(std::lround(static_cast<double>(nData) / hours)) : 1;
  if (r > 1) fTimeStep = static_cast<int>(std::lround(60.0 / r));
  if (NoColumn[icYear] > 0) {
    const auto yearOf = [this](int line) { return ParseImportInt(TrimSpaces(FieldOf(line, NoColumn[icYear])), -1); };
    const int y0 = yearOf(5);
    std::vector<int> years;
    for (int l = 6; l <= fCsvTable.NLines(); ++l) {
      const int y = yearOf(l);
      if (y >= 0 && std::find(years.begin(), years.end(), y) == years.end()) years.push_back(y);
    }
    int last = yearOf(fCsvTable.NLines());
    if (years.size() >= 2) {
      const auto at = std::find(years.begin(), years.end(), y0);
      bool typical = (at != years.end() && at != years.begin()) || nData < hours;
      for (size_t i = 1; i < years.size(); ++i)
        if (years[i] - years[i - 1] != 1) typical = true;
      last = years.back();
      if (typical) {
        setTypical();
        TypeM = "TMY";
      } else {
        if (rSiteDlg) rSiteDlg->SetSiteOption(lgoMultiYear, true);
        SiteMet.SetSiteOption(lgoMultiYear, true);
        SetMetOption(meoRefYear, false);
        TypeM = std::to_string(y0);
      }
    } else {
      if (last >= 1998 && last < CurrentYear())
        TypeM = std::to_string(last);
      else
        TypeM = YearStr(FullYear(DateDebF.Year));
    }
    if (last == 1990 || DateDebF.Year == 90) {
      setTypical();
      if (TypeM != "REF") TypeM = "TMY";
    }
  }
  // An altitude missing from the file stays to be given by the user: a file import asks no web service (the
  // site dialog's elevation look-up is the place for that).
  if (!std::isfinite(SiteMet.Altitude) || SiteMet.Altitude == kImportUndefined) {
    SiteMet.Altitude = 0;
    WriteLogMsg("No elevation in the file: altitude left at 0", "TReadSAMformat", "SetSourceInfo", ltNorm);
  }
  SiteM = SiteMet.SiteName;
  return result;
}

tErrorRec TReadSAMformat::ReadLineDate(int aLineIndex, TDate& aDate) {
  tErrorRec result;
  int year = NoColumn[icYear] > 0 ? ParseImportInt(TrimSpaces(FieldOf(aLineIndex, NoColumn[icYear])), -1)
                                  : HeaderYear();
  if (isRefYear()) year = 1990;
  if (year < 0) {
    result.SetError(efMET_DateInterpret, {}, "\" | " + std::string(FieldOf(aLineIndex, NoColumn[icYear])) + " | \"");
    return result;
  }
  TDate d;
  if (NoColumn[icMonth] == 0 || NoColumn[icDay] == 0 || NoColumn[icHour] == 0) {
    // Lines without a date are counted from 1 January by the time step, from their own rank: the date of a line
    // never depends on which lines were read before.
    d = MakeTDate(year % 100, 1, 1, 0, 0, 0);
    TDateAddMinutes(d, (aLineIndex - 4) * (fTimeStep >= 1 && fTimeStep < 60 ? fTimeStep : 60));
  } else {
    const int mo = ParseImportInt(TrimSpaces(FieldOf(aLineIndex, NoColumn[icMonth])), -1);
    const int day = ParseImportInt(TrimSpaces(FieldOf(aLineIndex, NoColumn[icDay])), -1);
    const int h = ParseImportInt(TrimSpaces(FieldOf(aLineIndex, NoColumn[icHour])), -1);
    const int mi = fTimeStep < 60 && NoColumn[icMinute] > 0
                       ? ParseImportInt(TrimSpaces(FieldOf(aLineIndex, NoColumn[icMinute])), -1)
                       : 0;
    d = TDate{static_cast<uint8_t>(year % 100), static_cast<uint8_t>(std::clamp(mo, 0, 255)),
              static_cast<uint8_t>(std::clamp(day, 0, 255)), static_cast<uint8_t>(h == 24 ? 0 : std::clamp(h, 0, 255)),
              static_cast<uint8_t>(std::clamp(mi, 0, 255)), 0};
    if (mo < 0 || day < 0 || h < 0 || h > 24 || mi < 0 || mi > 59 || !TDateValid(d)) {
      result.SetError(efMET_DateInterpret, {}, "\" | " + std::string(FieldOf(aLineIndex, NoColumn[icYear])) + " | \"");
      return result;
    }
    if (h == 24) TDateAddHours(d, 24);
  }
  if (d.Year == 59) d.Year = 90;
  if (isRefYear() && d.Month == 2 && d.Day == 29) {
    // A typical year lives in 1990: its leap day has no hour to go to and is left out (a valid date, no error).
    result.SetError(ewIOF_Date29FebError);
    return result;
  }
  aDate = d;
  return result;
}

tErrorRec TReadSAMformat::ReadLineValues(int aLineIndex) {
  tErrorRec result;
  const int missBefore = NLineMiss;
  const TDate date = ProcessLine();
  // Data without 29 February: the day the clock found missing before 1 March of a leap year is no gap. The clock
  // tells that day in one record, the last of the list, and counts its 24 hours in NLineMiss: both are taken back.
  if (NLineMiss - missBefore == 24 && date.Month == 3 && date.Day == 1 && date.Hour == 0 &&
      MonthLength(date.Year, 2) == 29 && ErrorList.Count() > 0 &&
      ErrorList[ErrorList.Count() - 1].ErrCode == ewIMP_MissingLines) {
    ErrorList.Delete(ErrorList.Count() - 1);
    NLineMiss -= 24;
    if (NLineMiss == 0) DateLineMiss = kDefaultDate;
  }
  if (TDateIsDefault(date) || !CurrentHourValid()) return result;
  // Sub-hourly lines are averaged into their hour by the pipeline's clock (ProcessLine and FinishSubHourly), as for
  // every reader: the values stored here are the line's own rates, never accumulated by hand.
  const int step = fTimeStep >= 1 && fTimeStep < 60 ? fTimeStep : 60;
  // The sun is placed only for a component to derive: a file with global and diffuse needs none on its lines.
  std::optional<TMeteoSun> placed;
  const auto sunAt = [&]() -> const TMeteoSun& {
    if (!placed) {
      placed.emplace(SiteMet);
      placed->MilieuIntervSol(date, step, TimeShift);
    }
    return *placed;
  };
  const bool hasG = NoColumn[icGHI] > 0, hasD = NoColumn[icDHI] > 0;
  double g = hasG ? ColValue(aLineIndex, icGHI) : 0.0;
  double d = hasD ? ColValue(aLineIndex, icDHI) : 0.0;
  bool bad = (hasG && !std::isfinite(g)) || (hasD && !std::isfinite(d));
  if (!isDNIMeasured()) {
    if (!hasD && std::isfinite(g))
      d = g > kImportMissingLimit
              ? DiffusHorErbs_KT(std::max(g, 0.0), KT(std::max(g, 0.0), sunAt().SinHSol(), sunAt().CteSolaire()))
              : g;
  } else {
    const double b = ColValue(aLineIndex, icDNI);
    if (!std::isfinite(b)) bad = true;
    StoreIrradiance(VarSimDNIMeas, b);
    const TMeteoSun& sun = sunAt();
    const double bh = std::max(b, 0.0) * std::max(sun.SinHSol(), 0.0);
    // The horizontal beam is kept within the global: a beam above it (a sensor's offset at dawn) would give a
    // negative diffuse.
    if (hasG && !hasD) {
      d = g > kImportMissingLimit ? g - std::clamp(bh, 0.0, std::max(g, 0.0)) : g;
    } else if (hasD && !hasG) {
      g = d > kImportMissingLimit ? d + bh : d;
    } else if (!hasG && !hasD) {
      // The beam alone: the horizontal values from a horizontal fixed plane, with the program's transposition
      // model.
      if (std::fabs(fOrient.InstTilt) < 1e-9) fOrient.SetFieldType(ftFixedPlane);
      UsesPerez = InitVar != nullptr && InitVar->UsesPerez();
      double gh = 0, dh = -1;
      TOrientCalc::GetGlobDiffHor_FromDNI(fOrient, SiteMet, sun.DateMI(), std::max(b, 0.0), gh, dh);
      g = gh;
      d = dh;
      SetMetOption(meoDiffusefromModel, true);
    }
  }
  StoreIrradiance(VarSimGlobHor, std::isfinite(g) ? g : kImportUndefined);
  StoreIrradiance(VarSimDiffHor, std::isfinite(d) ? d : kImportUndefined);
  StoreValue(VarSimT_Amb, ParseImportNumber(FieldOf(aLineIndex, NoColumn[icTAmb])));
  StoreValue(VarSimWindVel, ParseImportNumber(FieldOf(aLineIndex, NoColumn[icWind])));
  if (VarSimRelHum) {
    const double rh = ParseImportNumber(FieldOf(aLineIndex, NoColumn[icRelHum])) * 0.01;
    StoreValue(VarSimRelHum, rh < 0.01 ? kImportUndefined : rh);
  }
  if (bad) AddValueError(aLineIndex);
  return result;
}

// ------------------------------------------------------------------------------------------------ NSRDB

TReadNSRDB::TReadNSRDB(TGeoSite* aSiteDlg, tSourceTypeMet aKind, const std::vector<std::string>& aImportYears)
    : TReadSAMformat(aSiteDlg) {
  using enum tSourceTypeMet;
  // The half-hour records are averaged into full hours as they are read and the variable list is made afresh
  // for the period, so no per-hour duration is kept: every stored hour spans its whole hour.
  if (aKind == stNREL_NSRDB30) fTimeStep = 30;
  if (aKind == stNREL_NSRDBTMY) {
    SetMetOption(meoRefYear, true);
    TypeM = "TMY";
  }
  SourceTypeFmt = aKind;
  if (!aImportYears.empty()) {
    fCallFromSite = true;
    fImportYears = aImportYears;
  }
}

tErrorRec TReadNSRDB::CreateAndFillCsvTable(bool aCheckMode) {
  tErrorRec result;
  fCsvTable.Clear();
  if (!fCallFromSite) return TReadSAMformat::CreateAndFillCsvTable(aCheckMode);
  if (fImportYears.size() < 2) {
    result.SetError(efIMP_NSRDB_NoData);
    return result;
  }
  const std::string& ds = fImportYears.front();
  const std::string path = ds == "psmv3"        ? "api/nsrdb/v2/solar/psm3-tmy-download.csv"
                           : ds == "psmv3-hima" ? "api/nsrdb/v2/solar/himawari-tmy-download.csv"
                                                : "api/nsrdb/v2/solar/suny-india-tmy-download.csv";
  std::vector<std::string> lines;
  for (int attempt = 0; attempt < 3; ++attempt) {
    lines.clear();
    result = APIquery(lines, path);
    if (result.HasNoFatalError()) break;
  }
  if (result.HasNoFatalError()) {
    SetMetOption(meoRefYear, true);
    CsvSepar = ',';
    fCsvTable.SetSepar(',');
    fCsvTable.SetLines(std::move(lines));
    fCsvTableRead = true;
    TypeM = "TMY";
  }
  return result;
}

tErrorRec TReadNSRDB::APIquery(std::vector<std::string>& aLines, const std::string& aPath) {
  tErrorRec result;
  const TImportWebSettings settings = ImportWebSettings();
  const auto deg = [](double rad) {
    std::string s = ReStrCompact(rad / kDegRad, 4);
    for (char& c : s)
      if (c == ',') c = '.';
    return s;
  };
  std::vector<std::string> params;
  params.push_back("api_key=" + QueryValue(settings.NSRDBKey));
  if (fImportYears.front() == "psmv3")
    params.push_back("names=tmy-2020");
  else
    params.push_back("names=tmy");
  params.push_back("wkt=POINT(" + deg(SiteMet.Longitude) + "%20" + deg(SiteMet.Latitude) + ")");
  params.push_back("email=" + QueryValue(settings.NSRDBEmail));
  params.push_back("utc=false");
  std::string answer;
  IHttpClient& client = fClient ? *fClient : DefaultHttpClient();
  const tErrorRec rec =
      ExecuteWebRequest(client, answer, settings.NSRDBAddress, aPath, params, {200, 301, 302}, false,
                        settings.ReadTimeoutMs);
  if (rec.ErrCode == efAPI_ReadTimeout) return rec;
  // A status the service answered (the answer then holds its number) is judged below as a too short answer; a
  // failure of the transfer itself never reached the service and is reported here.
  const bool serviceAnswered = rec.NotEmpty() && !answer.empty();
  if (rec.NotEmpty() && !serviceAnswered) {
    // The key and the address travel in the request only; the log names the place.
    ReportError(rec.EMessage + " - Cannot retrieve TMY for lat=" + deg(SiteMet.Latitude) + " lon=" +
                    deg(SiteMet.Longitude),
                "TReadNSRDB", "APIquery");
  }
  if (rec.HasFatalError()) {
    result.SetError(efIMP_NSRDB_NoData);
    return result;
  }
  size_t start = 0;
  while (start < answer.size()) {
    size_t p = answer.find('\n', start);
    if (p == std::string::npos) p = answer.size();
    std::string line = answer.substr(start, p - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    aLines.push_back(std::move(line));
    start = p + 1;
  }
  if (aLines.size() < 20) result.SetError(efIMP_NSRDB_NoData);
  return result;
}

tErrorRec TReadNSRDB::SetSourceInfo() {
  tErrorRec result = TReadSAMformat::SetSourceInfo();
  if (result.HasFatalError()) return result;
  using enum tSourceTypeMet;
  const int n = fCsvTable.NLines();
  if (SourceTypeFmt == stNREL_NSRDBTMY && n >= 9000) result.SetError(efIMP_NSRDB_WrongFormat);
  if (SourceTypeFmt == stNREL_NSRDB30 && fTimeStep != 30) result.SetError(efIMP_NSRDB_WrongFormat);
  if (SourceTypeFmt == stNREL_NSRDB60 && fTimeStep != 60) result.SetError(efIMP_NSRDB_WrongFormat);
  if (SourceTypeFmt == stNREL_NSRDBTMY && !isRefYear()) result.SetError(efIMP_NSRDB_WrongFormat);
  if (isRefYear() && (SourceTypeFmt == stNREL_NSRDB30 || SourceTypeFmt == stNREL_NSRDB60) && NoColumn[icYear] > 0) {
    const auto yearOf = [this](int line) { return ParseImportInt(TrimSpaces(FieldOf(line, NoColumn[icYear])), -1); };
    const int y5 = yearOf(5);
    for (int l = 6; l <= n; ++l)
      if (yearOf(l) != y5) {
        result.SetError(efIMP_NSRDB_WrongFormat);
        break;
      }
  }
  if (SourceTypeFmt == stNREL_NSRDBTMY) SiteMet.SetSiteOption(lgoSourceTMY, true);
  return result;
}

tErrorRec TReadNSRDB::ReadHourlyData() {
  fPreviousDate = kDefaultDate;
  const int year = YearInStr(TypeM);
  if (year > 0 && NomFSource.size() >= 11) {
    std::vector<std::string> files;
    TDate first = DateBegFile, last = DateEndFile;
    int minY = 9999, maxY = 0;
    for (int y = 1998; y <= CurrentYear(); ++y) {
      const size_t cut = NomFSource.size() - 11;
      const std::string name = NomFSource.substr(0, cut) + ReplaceYearInStr(NomFSource.substr(cut), y);
      const std::filesystem::path p = std::filesystem::path(CheminSource) / name;
      std::error_code ec;
      if (!std::filesystem::exists(p, ec)) continue;
      files.push_back(name);
      if (y < minY) {
        minY = y;
        first.Year = static_cast<uint8_t>(y % 100);
      }
      if (y > maxY) {
        maxY = y;
        last.Year = static_cast<uint8_t>(y % 100);
      }
    }
    if (files.size() > 1 && static_cast<int>(files.size()) == maxY - minY + 1) {
      const int answer = MessageBoxSafe(T("ImportMultiFilesFound", {std::to_string(minY), std::to_string(maxY)}),
                                        T("Info"), 4 | 32);
      if (answer == 6) return ReadMultiFileHourlyData(files, first, last);
    }
  }
  return TMeteoImport::ReadHourlyData();
}

}  // namespace tarvik
