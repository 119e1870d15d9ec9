#include "meteo/import/read_tarvik_std.h"

#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include "base/environment/init_var.h"
#include "meteo/meteo_sources.h"
#include "meteo/meteo_timeshift.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/irradiance_models.h"
#include "site/orient_calc.h"
#include "site/transposition.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/files/path_utils.h"
#include "util/tags/tag_list.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
constexpr double kDegRad = 0.01745329;

// The header keywords, in the order they are applied.
enum tStdKey {
  skMeteo,
  skTMY,
  skSite,
  skCountry,
  skDataSource,
  skTimeStep,
  skYear,
  skLatitude,
  skLongitude,
  skAltitude,
  skElevation,
  skPlaneTilt,
  skPlaneAzim,
  skAlbedo,
  skTimeZone,
  skHourShift,
  skTimeReference,
  skTimeShift,
  skSummarization,
  skCount
};
constexpr std::array<const char*, skCount> kStdKeys = {
    "#METEO HOURLY DATA", "#TMY HOURLY DATA", "#SITE",        "#COUNTRY",      "#DATA SOURCE",
    "#TIME STEP",         "#YEAR",            "#LATITUDE",    "#LONGITUDE",    "#ALTITUDE",
    "#ELEVATION",         "#PLANE TILT",      "#PLANE AZIM",  "#ALBEDO",       "#TIME ZONE",
    "#HOUR SHIFT",        "#TIME REFERENCE",  "#TIME SHIFT",  "#SUMMARIZATION PERIOD"};

struct TStdColumn {
  int Kind;
  std::array<const char*, 4> Names;
};
constexpr TStdColumn kStdColumns[] = {
    {icYear, {"YEAR"}},          {icMonth, {"MONTH"}},           {icDay, {"DAY"}},
    {icHour, {"HOUR"}},          {icMinute, {"MINUTE"}},         {icGHI, {"GHI", "GLOBH"}},
    {icDHI, {"DHI", "DIF", "DIFF", "DIFFH"}},                     {icDNI, {"DNI"}},
    {icPOA, {"GPI", "POA"}},     {icTAmb, {"TAMB", "TEXT"}},     {icTArray, {"TARRAY"}},
    {icWind, {"WIND", "WINDVEL"}}, {icPrecWat, {"PW", "PRECWAT"}}, {icRelHum, {"RELHUM", "RH"}},
    {icLinke, {"LINKE"}},        {icAOD, {"AOD"}}};

std::string TrimCommas(std::string_view v) {
  while (!v.empty() && v.front() == ',') v.remove_prefix(1);
  while (!v.empty() && v.back() == ',') v.remove_suffix(1);
  return std::string(v);
}
}  // namespace

TDate DateFromDMYStr(std::string_view aText) {
  int parts[3] = {0, 0, 0};
  int n = 0;
  size_t start = 0;
  while (n < 3) {
    const size_t p = aText.find('/', start);
    const std::string_view f = aText.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start);
    parts[n++] = ParseImportInt(TrimSpaces(f), 0);
    if (p == std::string_view::npos) break;
    start = p + 1;
  }
  if (parts[0] * parts[1] * parts[2] == 0) return kDefaultDate;
  return MakeTDate(parts[2] % 100, parts[1], parts[0], 0, 0, 0);
}

TReadTarvikStd::TReadTarvikStd(TGeoSite* aSiteDlg) : TMeteoImport(aSiteDlg) {
  SourceTypeFmt = tSourceTypeMet::stTarvikStd;
}

tErrorRec TReadTarvikStd::ReadHeader(bool aReset) {
  tErrorRec result;
  InitColumns();
  if (aReset) {
    SiteMet.Latitude = SiteMet.Longitude = SiteMet.Altitude = SiteMet.TimeZone = kImportUndefined;
    InclSol = AzimSol = kImportUndefined;
  }
  TimeShift = 0;
  HourShift = 0;
  AlbedoSol = 0.2;
  for (int m = 1; m <= 12; ++m) AlbedoMon[static_cast<size_t>(m)] = 0.2;
  NomFormat = T("TarvikStdFormat");
  // The pipeline's number reader shows no box for a number that does not convert (it returns NaN), so there is no
  // message setting to switch off around the header.
  LineIndex = 1;
  fColumnHeaderIndex = -1;
  HeaderIdent = "#";

  std::array<int, skCount> keyLine;
  keyLine.fill(-1);
  int nHeader = 0;
  for (int k = 0; k < fCsvTable.NLines(); ++k) {
    const std::string first = TrimSpaces(fCsvTable.Field(k, 0));
    if (first.empty()) continue;
    if (first[0] != '#') {
      if (fColumnHeaderIndex < 0 && nHeader >= 8) {
        LineIndex = k + 1;
        fColumnHeaderIndex = k;
      }
      continue;
    }
    ++nHeader;
    const std::string up = UpperCaseStr(first);
    for (int key = 0; key < skCount; ++key) {
      if (up.find(kStdKeys[static_cast<size_t>(key)]) != std::string::npos) {
        keyLine[static_cast<size_t>(key)] = k;
        break;
      }
    }
  }
  // Values lose their spaces as well as their commas: a blank after the separator would otherwise stay in a site
  // or source name (and the file name made of it); numbers read the same either way.
  const auto value = [&](int key) { return TrimCommas(TrimSpaces(fCsvTable.Field(keyLine[key], 1))); };
  // A number that does not read counts as a missing keyword: the pipeline's reader gives NaN (no 0 as a value), and
  // a site at an undefined place or zone could not be used.
  const auto number = [&](int key) { return ParseImportNumber(value(key)); };
  const auto missing = [&](TErrorCode code) {
    if (result.HasNoFatalError()) result.SetError(code);
  };

  if (keyLine[skTMY] >= 0) {
    SetMetOption(meoRefYear, true);
    SiteMet.SetSiteOption(lgoRefYear, true);
    SiteMet.SetSiteOption(lgoSourceTMY, true);
    SiteMet.SetSiteOption(lgoMultiYear, false);
    if (rSiteDlg) {
      rSiteDlg->SetSiteOption(lgoRefYear, true);
      rSiteDlg->SetSiteOption(lgoSourceTMY, true);
      rSiteDlg->SetSiteOption(lgoMultiYear, false);
    }
  } else if (keyLine[skMeteo] >= 0) {
    SiteMet.SetSiteOption(lgoRefYear, false);
  } else {
    tErrorRec why;
    why.SetError(eiIMP_NotStandardTarvik);
    result.SetError(efIMP_UnrecognisedFile);
    result.EMessage = why.EMessage;
  }
  if (keyLine[skSite] >= 0) {
    std::string name = value(skSite);
    std::erase(name, '.');
    SiteMet.SiteName = NomFichValide(name, false, false);
  } else {
    missing(ewIMP_MissingSite);
  }
  if (keyLine[skCountry] >= 0)
    SiteMet.Country = std::string(fCsvTable.Field(keyLine[skCountry], 1));
  else
    missing(ewIMP_MissingCountry);
  if (keyLine[skDataSource] >= 0) {
    const std::string src = value(skDataSource);
    // An empty source: the site's own source name is its default text.
    SiteMet.SourceValM = src.empty() ? SiteMet.GetSourceName() : src;
  }
  if (keyLine[skLatitude] >= 0 && std::isfinite(number(skLatitude)))
    SiteMet.Latitude = number(skLatitude) * kDegRad;
  else
    missing(efIMP_MissingLat);
  if (keyLine[skLongitude] >= 0 && std::isfinite(number(skLongitude)))
    SiteMet.Longitude = number(skLongitude) * kDegRad;
  else
    missing(efIMP_MissingLong);
  if (keyLine[skAltitude] >= 0 && std::isfinite(number(skAltitude)))
    SiteMet.Altitude = number(skAltitude);
  else if (keyLine[skElevation] >= 0 && std::isfinite(number(skElevation)))
    SiteMet.Altitude = number(skElevation);
  else
    missing(efIMP_MissingAlt);
  if (keyLine[skPlaneTilt] >= 0 && std::isfinite(number(skPlaneTilt))) InclSol = number(skPlaneTilt) * kDegRad;
  if (keyLine[skPlaneAzim] >= 0 && std::isfinite(number(skPlaneAzim))) AzimSol = number(skPlaneAzim) * kDegRad;
  if (keyLine[skAlbedo] >= 0 && std::isfinite(number(skAlbedo))) {
    AlbedoSol = number(skAlbedo);
    for (int m = 1; m <= 12; ++m) AlbedoMon[static_cast<size_t>(m)] = AlbedoSol;
  }
  if (keyLine[skTimeZone] >= 0 && std::isfinite(number(skTimeZone))) {
    SiteMet.TimeZone = number(skTimeZone);
    // The hours are those of the zone's legal time: the site keeps its clock as legal time, which the sun
    // positions of the hours read.
    SiteMet.HLeg = true;
  } else {
    missing(efIMP_MissingTimeZone);
  }
  if (keyLine[skHourShift] >= 0) HourShift = ParseImportInt(TrimSpaces(fCsvTable.Field(keyLine[skHourShift], 1)), 0);
  if (keyLine[skTimeReference] >= 0) ReadTimeReference(keyLine[skTimeReference]);
  if (keyLine[skTimeShift] >= 0) {
    const int ts = ParseImportInt(TrimSpaces(fCsvTable.Field(keyLine[skTimeShift], 1)), 0);
    TimeShift = ts;
    TimeShiftImport = ts;
    if (!isTimeShiftWithinRange(ts)) result.SetError(efIMP_TZOLimit, {}, std::to_string(ts));
  }
  if (keyLine[skSummarization] >= 0) ReadSummarizationPeriod(keyLine[skSummarization]);
  return result;
}

void TReadTarvikStd::ReadTimeReference(int aLine) {
  const std::string v = UpperCaseStr(std::string(fCsvTable.Field(aLine, 1)));
  if (v.find("UT") == std::string::npos) return;
  const std::string& line = fCsvTable.LineStr(aLine);
  const std::string up = UpperCaseStr(line);
  size_t at = up.find("UTC");
  size_t len = 3;
  if (at == std::string::npos) {
    at = up.find("UT");
    len = 2;
  }
  std::string rest = line.substr(at + len, 10);
  if (CsvSepar != 0) {
    const size_t p = rest.find(CsvSepar);
    if (p != std::string::npos) rest.resize(p);
  }
  std::erase(rest, ' ');
  const double x = ParseImportNumber(rest, false);
  if (rest.empty() || !std::isfinite(x) || x == 0) {
    IsSourceUT = true;
    UTX = 0;
  } else {
    UTX = x;
  }
}

void TReadTarvikStd::ReadSummarizationPeriod(int aLine) {
  const std::string f2 = TrimSpaces(fCsvTable.Field(aLine, 1));
  TDate d1 = DateFromDMYStr(f2);
  TDate d2 = DateFromDMYStr(TrimSpaces(fCsvTable.Field(aLine, 2)));
  if (TDateIsDefault(d1) || TDateIsDefault(d2)) {
    const size_t p = f2.find('-');
    if (p != std::string::npos && f2.find('-', p + 1) == std::string::npos) {
      d1 = DateFromDMYStr(TrimSpaces(f2.substr(0, p)));
      d2 = DateFromDMYStr(TrimSpaces(f2.substr(p + 1)));
    }
  }
  SiteMet.DateBegAcc = d1;
  SiteMet.DateEndAcc = d2;
  if (std::abs(TDateDayDiff(d2, d1)) > 547.5) SiteMet.SetSiteOption(lgoMultiYear, true);
}

tErrorRec TReadTarvikStd::ReadColumns() {
  tErrorRec result;
  if (fColumnHeaderIndex < 0) {
    result.SetError(efIMP_ColumnsNotDef);
    return result;
  }
  NoColumn.fill(0);
  const auto& fields = fCsvTable.Fields(fColumnHeaderIndex);
  for (size_t f = 0; f < fields.size(); ++f) {
    std::string name = UpperCaseStr(TrimSpaces(fields[f]));
    if (SourceTypeOrig == tSourceTypeMet::stSolarGISHour && !name.empty() && name.back() == ',') name.pop_back();
    bool matched = false;
    for (const TStdColumn& c : kStdColumns) {
      for (const char* n : c.Names) {
        if (n != nullptr && name == n) {
          NoColumn[static_cast<size_t>(c.Kind)] = static_cast<int>(f) + 1;
          matched = true;
          break;
        }
      }
      if (matched) break;
    }
  }
  const bool ghi = NoColumn[icGHI] > 0, dhi = NoColumn[icDHI] > 0, dni = NoColumn[icDNI] > 0,
             poa = NoColumn[icPOA] > 0;
  RemOptFlags(CalculToMetOption(255));
  SetMetOption(meoGlobHorMeas, ghi);
  SetMetOption(meoDiffHorMeas, dhi);
  SetMetOption(meoDNIMeasured, dni && !(ghi && dhi));
  SetMetOption(meoDiffusefromModel, ghi && !dhi && !dni);
  SetMetOption(meoPOAMeasured, poa && !ghi && !dhi);
  SetMetOption(meoTAmbDefined, NoColumn[icTAmb] > 0);
  SetMetOption(meoWindVelDefined, NoColumn[icWind] > 0);
  if (!dhi && !dni) SetMetOption(meoDiffusefromModel, true);
  result.KeepFirstError(TMeteoImport::ReadColumns());
  return result;
}

tErrorRec TReadTarvikStd::SetSourceInfo() {
  if (isRefYear())
    TypeM = "TMY";
  else if (!rSiteDlg || !rSiteDlg->GetSiteOption(lgoMultiYear))
    TypeM = YearStr(FullYear(DateDebF.Year));
  SecureSourceM(FullYear(DateDebF.Year));
  if (!ShownSourceM.empty()) SourceM = ShownSourceM;
  SiteMet.SourceValM = SourceM + ", " + TypeM;
  SiteM = SiteMet.SiteName;
  return {};
}

tErrorRec TReadTarvikStd::ReadLineDate(int aLineIndex, TDate& aDate) {
  tErrorRec result;
  const auto field = [&](int kind) { return FieldOf(aLineIndex, NoColumn[static_cast<size_t>(kind)]); };
  int year = 1990;
  if (!isRefYear() && NoColumn[icYear] > 0) year = ParseImportInt(TrimSpaces(field(icYear)), -1);
  const auto byte = [](int v) { return v < 0 || v > 255 ? -1 : v; };
  const int month = byte(ParseImportInt(TrimSpaces(field(icMonth)), -1));
  const int day = byte(ParseImportInt(TrimSpaces(field(icDay)), -1));
  const int hour = byte(ParseImportInt(TrimSpaces(field(icHour)), -1));
  TDate d{static_cast<uint8_t>(((year % 100) + 100) % 100), static_cast<uint8_t>(std::max(month, 0)),
          static_cast<uint8_t>(std::max(day, 0)), 0, 0, 0};
  const bool hour24 = hour == 24;
  if (!hour24) d.Hour = static_cast<uint8_t>(std::max(hour, 0));
  // A typical year's lines are dated in 1990 whatever year they name: a leap day is told apart from a day that is
  // no date before 1990 makes it one.
  if (isRefYear() && month == 2 && day == 29 && hour >= 0 && hour < 24) {
    result.SetError(ewIOF_Date29FebError);
    return result;
  }
  if (year < 0 || month < 0 || day < 0 || hour < 0 || hour > 24 || !TDateValid(d)) {
    result.SetError(efMET_DateInterpret, {},
                    "\" | " + std::string(field(icYear)) + " | " + std::string(field(icMonth)) + " | " +
                        std::string(field(icDay)) + " | " + std::string(field(icHour)) + " | \"");
    return result;
  }
  if (hour24) TDateAddHours(d, 24);
  if (d.Year == 59 || d.Year == 90 || isRefYear()) {
    // A typical year is placed in 1990, which has no 29 February: a leap-year day of a typical year is left out
    // (a valid date, no error) rather than dated on a day that does not exist.
    if (d.Month == 2 && d.Day == 29) {
      result.SetError(ewIOF_Date29FebError);
      return result;
    }
    d.Year = 90;
  }
  aDate = d;
  return result;
}

tErrorRec TReadTarvikStd::ReadLineValues(int aLineIndex) {
  tErrorRec result;
  const TDate date = ProcessLine();
  if (TDateIsDefault(date) || !CurrentHourValid()) return result;
  // The kinds whose number did not read, for the log line.
  std::array<int, kImportColumns + 1> unread{};
  size_t nUnread = 0;
  const auto read = [&](int kind, bool required) {
    const double v = ColValue(aLineIndex, kind);
    if (!std::isfinite(v) && required && NoColumn[static_cast<size_t>(kind)] > 0 && nUnread < unread.size())
      unread[nUnread++] = kind;
    return v;
  };
  TMeteoSun sun(SiteMet);
  if (isPOAMeasured()) {
    const double p = read(icPOA, true);
    sun.MilieuIntervSol(date, 60, TimeShift);
    UsesPerez = false;
    double g = 0, d = 0;
    // A missing plane value leaves the hour's horizontal values missing too: nothing to turn back.
    if (p > kImportMissingLimit) {
      ReverseTransposeAtDate(InclSol, AzimSol, SiteMet, sun.DateMI(), std::max(p, 0.0), g, d, false);
    } else {
      g = d = kImportUndefined;
    }
    if (DetailTrace)
      WriteLogMsg("Retrotransposition  InclPlR = " + ReStr(InclSol * 180 / std::numbers::pi, 0, 1) + "°, AzPlR = " +
                      ReStr(AzimSol * 180 / std::numbers::pi, 0, 1) + "°\r\nGlobMeas = " + ReStr(p, 0, 0) +
                      ", GlobHor = " + ReStr(g, 0, 0) + ", DiffHor = " + ReStr(d, 0, 0),
                  "TMeteo", "ReadStdTarvik", ltDev);
    StoreIrradiance(VarSimGlPMeas, p);
    StoreIrradiance(VarSimGlobHor, g);
    StoreIrradiance(VarSimDiffHor, d);
  } else {
    const bool hasG = NoColumn[icGHI] > 0, hasD = NoColumn[icDHI] > 0, hasB = NoColumn[icDNI] > 0;
    double g = hasG ? read(icGHI, true) : 0.0;
    double d = hasD ? read(icDHI, true) : 0.0;
    if (isDNIMeasured() || (hasB && !(hasG && hasD))) {
      sun.MilieuIntervSol(date, 60, TimeShift);
      const double b = read(icDNI, true);
      const double sinH = std::max(sun.SinHSol(), 0.0);
      double bh = b * sinH;
      if (hasG && !hasD) {
        if (g > 0) bh = std::clamp(bh, 0.0, g);
        d = g > kImportMissingLimit ? g - bh : g;
      } else if (hasD && !hasG) {
        bh = std::max(bh, 0.0);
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
        StoreIrradiance(VarSimDNIMeas, b);
      }
      if ((hasG || hasD) && b > 1 && bh > 1 && sinH > 0) StoreIrradiance(VarSimDNIMeas, bh / sinH);
    } else if (!hasD) {
      sun.MilieuIntervSol(date, 60, TimeShift);
      if (g > kImportMissingLimit)
        d = DiffusHorErbs_KT(std::max(g, 0.0), KT(std::max(g, 0.0), sun.SinHSol(), sun.CteSolaire()));
      else
        d = g;
    }
    StoreIrradiance(VarSimGlobHor, g);
    StoreIrradiance(VarSimDiffHor, d);
  }
  // Solargis hourly files end these fields with a comma: one is taken off before the number is read.
  const bool solarGis = SourceTypeOrig == tSourceTypeMet::stSolarGISHour;
  const auto readOther = [&](int kind) {
    const int col = NoColumn[static_cast<size_t>(kind)];
    if (!solarGis || col <= 0) return read(kind, true);
    std::string_view f = FieldOf(aLineIndex, col);
    if (!f.empty() && f.back() == ',') f.remove_suffix(1);
    const double v = ParseImportNumber(f) * ColMult[static_cast<size_t>(kind)];
    if (!std::isfinite(v) && nUnread < unread.size()) unread[nUnread++] = kind;
    return v;
  };
  StoreValue(VarSimT_Amb, readOther(icTAmb) / ColMult[icTAmb]);
  // A number that does not read is counted whatever its column.
  StoreValue(VarSimT_Array, readOther(icTArray) / ColMult[icTArray]);
  StoreValue(VarSimWindVel, readOther(icWind) / ColMult[icWind]);
  StoreValue(VarSimPrecWat, readOther(icPrecWat));
  StoreValue(VarSimRelHum, readOther(icRelHum));
  StoreValue(VarSimLinke, readOther(icLinke));
  StoreValue(VarSimAOD, readOther(icAOD));
  if (nUnread > 0) {
    LogReadError(aLineIndex, std::span<const int>(unread.data(), nUnread));
    AddValueError(aLineIndex);
  }
  return result;
}

}  // namespace tarvik
