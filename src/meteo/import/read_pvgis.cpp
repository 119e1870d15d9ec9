#include "meteo/import/read_pvgis.h"

#include <cmath>
#include <limits>

#include "base/environment/init_var.h"
#include "base/environment/web_services.h"
#include "meteo/import/web_api_readers.h"
#include "meteo/import/web_settings.h"
#include "meteo/meteo_timeshift.h"
#include "simvars/var_simul.h"
#include "site/irradiance_models.h"
#include "site/site_import.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/read_limits.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
constexpr double kDegRad = 0.01745329;
// The public service: the address a failing configured one falls back to once.
constexpr const char* kPVGISPublicAddress = "https://re.jrc.ec.europa.eu/api";
// The ranges of the hourly values of an answer: irradiances from a sensor's night offset (kImportNegativeLimit) to
// more than reaches the ground (the solar constant is 1361 W/m2), the air temperatures of the records on Earth
// (-89 and +57 C), winds beyond any hour's mean.
constexpr double kPVGISIrradianceMax = 1600;
constexpr double kPVGISTAmbMin = -90, kPVGISTAmbMax = 65;
constexpr double kPVGISWindMax = 100;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string DegText(double rad) {
  std::string s = ReStrCompact(rad / kDegRad, 4);
  for (char& c : s)
    if (c == ',') c = '.';
  return s;
}

bool NameContains(const std::string& field, std::initializer_list<const char*> texts) {
  const std::string up = UpperCaseStr(field);
  for (const char* t : texts)
    if (*t != 0 && up.find(UpperCaseStr(t)) != std::string::npos) return true;
  return false;
}
}  // namespace

std::vector<std::string> PVGISQueryParams(double aLatitudeRad, double aLongitudeRad, bool aSeries,
                                          tSourceTypeMet aDatabase, tPVGISDBVer aVersion) {
  using enum tSourceTypeMet;
  std::vector<std::string> p = {"lat=" + DegText(aLatitudeRad), "lon=" + DegText(aLongitudeRad), "usehorizon=0"};
  if (!aSeries) return p;
  p.insert(p.end(), {"angle=0", "aspect=0", "components=1"});
  if (aDatabase == stPVGIS5_CMSAF || aDatabase == stPVGIS5_SARAH || aDatabase == stPVGIS5_SARAH2 ||
      aDatabase == stPVGIS5_NSRDB || aDatabase == stPVGIS5_COSMO || aDatabase == stPVGIS5_ERA5) {
    const std::string_view record = SourceTypeCatalogue(aDatabase);
    p.push_back("raddatabase=" + std::string(record.substr(0, record.find(';'))));
    p.push_back(std::string("startyear=") + (aDatabase == stPVGIS5_CMSAF ? "2007" : "2005"));
    int end = 2016;
    if (aDatabase == stPVGIS5_SARAH2) end = 2020;
    if (aDatabase == stPVGIS5_NSRDB || aDatabase == stPVGIS5_COSMO) end = 2015;
    if (aDatabase == stPVGIS5_ERA5 && aVersion == v5_2) end = 2020;
    p.push_back("endyear=" + std::to_string(end));
  }
  return p;
}

TReadPVGISwebAPI::TReadPVGISwebAPI(TGeoSite* aSiteDlg) : TMeteoImport(aSiteDlg) {
  SourceTypeFmt = tSourceTypeMet::stPVGISweb;
  // PVGIS dates are always universal time: set here as well, so that no caller can forget it.
  IsSourceUT = true;
}

tErrorRec TReadPVGISwebAPI::CreateAndFillCsvTable(bool aCheckMode) {
  tErrorRec result;
  fCsvTable.Clear();
  if (rSiteDlg) CopyPartNonNull(SiteMet, *rSiteDlg);
  // An answer saved as a file (the import of a PVGIS file) is read from the file; no request is sent.
  if (!NomFSource.empty()) {
    result = TMeteoImport::CreateAndFillCsvTable(aCheckMode);
    if (result.HasErrorOrWarning()) return result;
    ReadSavedHeader();
    // A saved typical year lists the year chosen for each month ("month,year") before its hours.
    for (int i = 0; i < std::min(fCsvTable.NLines(), 40); ++i)
      if (UpperCaseStr(TrimSpaces(fCsvTable.LineStr(i))).rfind("MONTH,YEAR", 0) == 0) {
        SetMetOption(meoRefYear, true);
        SiteMet.SetSiteOption(lgoSourceTMY, true);
        break;
      }
  } else {
    std::vector<std::string> lines;
    if (fApiToUse.empty()) {
      result = APIquery(fPVGISDBVer, ImportWebSettings().PVGISTMY, lines);
      SetMetOption(meoRefYear, true);
      SiteMet.SetSiteOption(lgoSourceTMY, true);
    } else {
      result = APIquery(fPVGISDBVer, fApiToUse, lines);
    }
    if (result.HasFatalError()) return result;
    CsvSepar = ',';
    fCsvTable.SetSepar(',');
    fCsvTable.SetLines(std::move(lines));
    fCsvTableRead = true;
  }
  IsSourceUT = true;
  // A zone of a fraction of an hour: the hourly stamps keep the half hour as the data's time shift.
  const double frac = SiteMet.TimeZone - std::trunc(SiteMet.TimeZone);
  if (std::fabs(frac) > 1e-9 && SiteMet.TimeZone != kImportUndefined) UTX = 0.5;
  return result;
}

void TReadPVGISwebAPI::ReadSavedHeader() {
  for (int i = 0; i < std::min(fCsvTable.NLines(), 40); ++i) {
    const std::string& l = fCsvTable.LineStr(i);
    const size_t colon = l.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = UpperCaseStr(l.substr(0, colon));
    const double v = ParseImportNumber(TrimSpaces(std::string_view(l).substr(colon + 1)), false);
    if (!std::isfinite(v)) continue;
    // The saved answer names the place of its data: it wins over the dialog's site.
    if (key.rfind("LATITUDE", 0) == 0) SiteMet.Latitude = v * kDegRad;
    if (key.rfind("LONGITUDE", 0) == 0) SiteMet.Longitude = v * kDegRad;
    if (key.rfind("ELEVATION", 0) == 0) SiteMet.Altitude = v;
  }
}

tErrorRec TReadPVGISwebAPI::APIquery(tPVGISDBVer aVersion, const std::string& aService,
                                     std::vector<std::string>& aLines) {
  tErrorRec result;
  const TImportWebSettings settings = ImportWebSettings();
  if (aVersion == vNone) aVersion = settings.PVGISVersion != vNone ? settings.PVGISVersion : v5_2;
  std::string service = aService;
  const bool series = !fApiToUse.empty();
  const std::vector<std::string> params =
      PVGISQueryParams(SiteMet.Latitude, SiteMet.Longitude, series, SourceTypeOrig, aVersion);
  IHttpClient& client = fClient ? *fClient : DefaultHttpClient();
  std::string address = settings.PVGISAddress;
  std::string answer;
  for (int attempt = 0; attempt < 2; ++attempt) {
    result.Clear();
    answer.clear();
    const std::string base = address + "/" + PVGISDBVerToStr(aVersion, false);
    const tErrorRec rec =
        ExecuteWebRequest(client, answer, base, service, params, {200, 301, 302}, false, settings.ReadTimeoutMs);
    if (rec.IsEmpty() || !answer.empty()) {
      // The service's own defaults answered: they stay in the preferences, so the next request goes straight to
      // them (and they are saved with the preferences).
      if (attempt > 0 && InitVar) {
        InitVar->PVGISUrl = kPVGISPublicAddress;
        InitVar->PVGISVersion = static_cast<int32_t>(v5_2);
        InitVar->PVGISTMY = "tmy";
        InitVar->PVGISTimeSeries = "seriescalc";
      }
      break;
    }
    // A service that does not answer in time is reported as such; another address would not be faster.
    if (rec.ErrCode == efAPI_ReadTimeout) return rec;
    ReportError(rec.EMessage + " - Cannot retrieve TMY for lat=" + DegText(SiteMet.Latitude) +
                    " lon=" + DegText(SiteMet.Longitude),
                "TReadPVGISwebAPI", "APIquery");
    if (rec.EMessage.find("400") != std::string::npos) {
      result.SetError(efIMP_PVGIS_NoData, {}, rec.EMessage);
      return result;
    }
    result.SetError(efAPI_Connection_Error, {}, rec.EMessage);
    // Once, the service's own defaults: its public address, version and service names. The settings are only
    // changed once the defaults have answered, so that a failing retry leaves them as they were; when the
    // configured service already is the default one there is nothing else to try.
    if (address == kPVGISPublicAddress && aVersion == v5_2 && (service == "tmy" || service == "seriescalc")) break;
    address = kPVGISPublicAddress;
    aVersion = v5_2;
    if (service == settings.PVGISTMY) service = "tmy";
    else if (service == settings.PVGISTimeSeries) service = "seriescalc";
  }
  if (result.HasFatalError() && answer.empty()) return result;
  // Lines end with a line feed (with or without a carriage return before it): split at the line feeds, since an
  // answer with bare line feeds would otherwise be one line.
  if (answer.size() > 5) {
    result.Clear();
    size_t start = 0;
    while (start < answer.size()) {
      size_t p = answer.find('\n', start);
      if (p == std::string::npos) p = answer.size();
      std::string line = answer.substr(start, p - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      aLines.push_back(std::move(line));
      start = p + 1;
    }
    if (aLines.size() < 30) result.SetError(efIMP_PVGIS_NoData, {}, answer.substr(0, 200));
  } else if (answer == "408") {
    result.SetError(efAPI_ReadTimeout);
  } else if (!answer.empty() && (answer[0] == '4' || answer[0] == '5')) {
    // A bare 400 is the service's "no data here" (a place at sea), as the failure message with 400 is.
    result.SetError(answer.find("400") == 0 ? efIMP_PVGIS_NoData : efAPI_Connection_Error, {}, answer);
  } else if (answer == "Error" || answer.rfind("Row", 0) == 0) {
    result.SetError(efIMP_PVGIS_NoData);
  } else if (answer.empty() && result.HasNoErrorOrWarning()) {
    result.SetError(efAPI_Connection_Error, {}, T("NoDataImported"));
  }
  return result;
}

tErrorRec TReadPVGISwebAPI::ReadHeader(bool /*aReset*/) {
  LineIndex = 1;
  fColumnHeaderIndex = 0;
  for (int i = 0; i < fCsvTable.NLines(); ++i) {
    const std::string first = UpperCaseStr(std::string(fCsvTable.Field(i, 0)));
    // A column line has several fields: a header line such as "Irradiance Time Offset (h): 0.18" is not one.
    if (fCsvTable.Fields(i).size() >= 3 &&
        (first.find("DATE") != std::string::npos || first.find("TIME") != std::string::npos)) {
      LineIndex = i + 1;
      fColumnHeaderIndex = i;
      break;
    }
  }
  // The hours end at the first empty line after the column names: the legend that follows is not data.
  for (int i = fColumnHeaderIndex + 1; i < fCsvTable.NLines(); ++i) {
    if (TrimSpaces(fCsvTable.LineStr(i)).empty()) {
      fCsvTable.Truncate(i);
      break;
    }
  }
  return {};
}

tErrorRec TReadPVGISwebAPI::ReadColumns() {
  NoColumn.fill(0);
  // The names the settings add, one per column kind, for answers whose names the service has changed.
  const std::vector<std::string> extra = ServiceColumnNames("", ImportWebSettings().PVGISColName);
  const auto& fields = fCsvTable.Fields(fColumnHeaderIndex);
  for (size_t f = 0; f < fields.size(); ++f) {
    const std::string name(fields[f]);
    const int col = static_cast<int>(f) + 1;
    const auto is = [&](int aKind, std::initializer_list<const char*> aTexts) {
      const std::string& own = extra[static_cast<size_t>(aKind)];
      return NameContains(name, aTexts) || NameContains(name, {own.c_str()});
    };
    if (is(icYear, {"date", "time"}))
      NoColumn[icYear] = col;
    else if (is(icGHI, {"Ghor", "G(h)"}))
      NoColumn[icGHI] = col;
    else if (is(icDHI, {"Di", "Dhor", "Gd(h)", "Gd(i)"}))
      NoColumn[icDHI] = col;
    else if (is(icDNI, {"Gb(n)"}))
      NoColumn[icDNI] = col;
    else if (is(icTAmb, {"Tair", "Tamb", "T2m"}))
      NoColumn[icTAmb] = col;
    else if (is(icWind, {"Ws", "W10", "WS10m"}))
      NoColumn[icWind] = col;
    else if (is(icRelHum, {"RH"}))
      NoColumn[icRelHum] = col;
    else if (is(icBeamHor, {"Bi", "Gb(i)"}))
      NoColumn[icBeamHor] = col;
  }
  RemOptFlags(CalculToMetOption(255));
  const bool beam = NoColumn[icBeamHor] > 0, ghi = NoColumn[icGHI] > 0, dhi = NoColumn[icDHI] > 0;
  SetMetOption(meoDirectHorMeasured, beam);
  SetMetOption(meoGlobHorMeas, ghi || (dhi && beam));
  SetMetOption(meoDiffHorMeas, dhi);
  SetMetOption(meoDiffusefromModel, isGlobHorMeasured() && !dhi);
  SetMetOption(meoTAmbDefined, NoColumn[icTAmb] > 0);
  SetMetOption(meoWindVelDefined, NoColumn[icWind] > 0);
  if (!dhi) SetMetOption(meoDiffusefromModel, true);
  return TMeteoImport::ReadColumns();
}

tErrorRec TReadPVGISwebAPI::SetSourceInfo() {
  using enum tSourceTypeMet;
  tSourceTypeMet kind = SourceTypeOrig;
  // Without a database named by the caller, the kind is the typical year of the service or the kind asked for;
  // the texts below are then built all the same (the file needs its names).
  if (kind == tSourceTypeMet::stNone) kind = isRefYear() ? stPVGISweb : SourceTypeFmt;
  else SiteMet.SetSourceType(kind);
  SourceTypeFmt = kind;
  const std::string name(SourceTypeCatalogueField(kind, scfDisplayName));
  // The source text is built from the catalogue's display name (the site's default text for that kind).
  const tPVGISDBVer ver = fPVGISDBVer == vNone ? v5_2 : fPVGISDBVer;
  const std::string verText = PVGISDBVerToStr(ver, true);
  SiteMet.SourceValM = name + " " + (verText.empty() ? std::string() : verText.substr(1));
  SourceM = name;
  if (isRefYear()) TypeM = "TMY";
  SiteM = SiteMet.SiteName;
  NomFCible = NomFDefault();
  return {};
}

tErrorRec TReadPVGISwebAPI::ReadLineDate(int aLineIndex, TDate& aDate) {
  tErrorRec result;
  const std::string_view f = NoColumn[icYear] > 0 ? FieldOf(aLineIndex, NoColumn[icYear]) : std::string_view{};
  bool letters = false;
  for (char c : f)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) letters = true;
  const auto fail = [&] {
    result.SetError(efMET_DateInterpret, {}, "\" | " + std::string(f) + " | \"");
    return result;
  };
  if (f.size() != 13 || letters) return fail();
  int y = ParseImportInt(f.substr(0, 4)), mo = ParseImportInt(f.substr(4, 2)), d = ParseImportInt(f.substr(6, 2));
  const int h = ParseImportInt(f.substr(9, 2)), mi = ParseImportInt(f.substr(11, 2));
  if (isRefYear()) {
    // A typical year lives in 1990: its leap day has no hour to go to and is left out (a valid date, no error).
    if (mo == 2 && d == 29) {
      result.SetError(ewIOF_Date29FebError);
      return result;
    }
    y = 1990;
  }
  if (y < 0 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 24 || mi < 0 || mi > 59) return fail();
  TDate date{static_cast<uint8_t>(y % 100), static_cast<uint8_t>(mo), static_cast<uint8_t>(d),
             static_cast<uint8_t>(h == 24 ? 0 : h), static_cast<uint8_t>(mi), 0};
  if (!TDateValid(date)) return fail();
  if (h == 24) TDateAddHours(date, 24);
  if (date.Year == 59) date.Year = 90;
  aDate = date;
  return result;
}

tErrorRec TReadPVGISwebAPI::ReadLineValues(int aLineIndex) {
  tErrorRec result;
  const TDate date = ProcessLine();
  if (TDateIsDefault(date) || !CurrentHourValid()) return result;
  // A value outside what the sky or the weather gives is refused by its column's name: the hour keeps it as missing
  // and the line is reported (a whole answer of them fails the import). Taken as data, negative irradiances summed
  // to a year of millions of kWh/m2, and values of 1e308 to nothing at all.
  const auto ranged = [&](int aKind, double aValue, double aMin, double aMax, const char* aUnit) {
    if (std::isnan(aValue) || (aValue >= aMin && aValue <= aMax)) return aValue;
    if (result.HasNoErrorOrWarning()) {
      const auto& names = fCsvTable.Fields(fColumnHeaderIndex);
      const size_t col = static_cast<size_t>(NoColumn[static_cast<size_t>(aKind)]);
      const std::string name = col >= 1 && col <= names.size() ? std::string(TrimSpacesView(names[col - 1])) : "?";
      result.SetError(efGEN_ValueOutOfRangeRead, {}, name,
                      QuoteInput(TrimSpacesView(FieldOf(aLineIndex, static_cast<int>(col))), 40),
                      RangeText(aMin, aMax) + " " + aUnit, "Line #" + std::to_string(aLineIndex));
    }
    return kNaN;
  };
  const auto irradiance = [&](int aKind) {
    return ranged(aKind, ColValue(aLineIndex, aKind), kImportNegativeLimit, kPVGISIrradianceMax, "W/m2");
  };
  double g, d;
  if (!isDirectHorMeasured()) {
    g = irradiance(icGHI);
    if (NoColumn[icDHI] > 0) {
      d = irradiance(icDHI);
    } else {
      TMeteoSun sun(SiteMet);
      sun.MilieuIntervSol(date, 60, TimeShift);
      d = g > kImportMissingLimit ? DiffusHorErbs_KT(std::max(g, 0.0), KT(std::max(g, 0.0), sun.SinHSol(), sun.CteSolaire()))
                                  : g;
    }
  } else {
    d = irradiance(icDHI);
    const double bh = ranged(icBeamHor, ParseImportNumber(FieldOf(aLineIndex, NoColumn[icBeamHor])),
                             kImportNegativeLimit, kPVGISIrradianceMax, "W/m2");
    g = (d + bh) * ColMult[icGHI];
  }
  // An unreadable value is a warning of its own; one out of range is already the line's error.
  if ((!std::isfinite(g) || !std::isfinite(d)) && result.HasNoErrorOrWarning()) AddValueError(aLineIndex);
  StoreIrradiance(VarSimGlobHor, std::isfinite(g) ? g : kImportUndefined);
  StoreIrradiance(VarSimDiffHor, std::isfinite(d) ? d : kImportUndefined);
  const auto field = [&](int aKind) { return ParseImportNumber(FieldOf(aLineIndex, NoColumn[static_cast<size_t>(aKind)])); };
  StoreValue(VarSimT_Amb, ranged(icTAmb, field(icTAmb), kPVGISTAmbMin, kPVGISTAmbMax, "C"));
  StoreValue(VarSimWindVel, ranged(icWind, field(icWind), 0, kPVGISWindMax, "m/s"));
  if (VarSimRelHum) {
    const double rh = ranged(icRelHum, field(icRelHum), 0, 100, "%") * 0.01;
    StoreValue(VarSimRelHum, rh < 0.01 ? kImportUndefined : rh);
  }
  return result;
}

}  // namespace tarvik
