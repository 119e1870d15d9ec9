/*
 * Asks three solar data services for a typical year at the site's coordinates and hands the answer
 * to the import pipeline as CSV lines. The Solcast and SolarAnywhere readers turn JSON arrays or
 * XML attributes into comma-separated lines under a title row, which shared steps then match to
 * import columns, date and store; the Solargis reader downloads an archive and leaves its
 * semicolon CSV to the inherited file reader. One list of column names drives both the request and
 * the reading of the answer, so the two stay in step. SolarAnywhere and Solargis work in two
 * stages: a registration leaves a key and a request id in the reader, and the query needs both.
 * Failures travel as error records, and a request still being prepared comes back as a warning so
 * that it can be asked again.
 */
#include "meteo/import/web_api_readers.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <thread>

#include "base/environment/web_services.h"
#include "meteo/import/web_settings.h"
#include "meteo/meteo_sources.h"
#include "meteo/meteo_timeshift.h"
#include "site/irradiance_models.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/files/zip_archive.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
// Degrees in one radian: the site's coordinates are held in radians while the services are asked
// in degrees.
constexpr double kRadDeg = 57.29577951308232;
// The place in the list is the import column number, counted from 1: "ghi" stands sixth and so
// becomes the name of column 6. An empty place is a column that is not requested, so the
// semicolons must be kept when a name is added or removed.
constexpr const char* kSolcastDefaultNames =
    "period_start;;;;;ghi;dhi;;;air_temp;;wind_speed_10m;precipitable_water;relative_humidity;;;;albedo_daily;;";
// Same places as in the Solcast list; the thirteenth is empty here, so no precipitable water is
// requested from this service by default.
constexpr const char* kSolarAnywhereDefaultNames =
    "StartTime;;;;;GlobalHorizontalIrradiance_WattsPerMeterSquared;DiffuseHorizontalIrradiance_WattsPerMeterSquared;;;"
    "AmbientTemperature_DegreesC;;WindSpeed_MetersPerSecond;;RelativeHumidity_Percent;;;;Albedo_Unitless;;";

// Fifteen significant digits keep the coordinate well below any grid size: 0.5 rad gives
// "28.6478897565412". The default precision of a stream, six digits, would give 28.6479.
std::string Deg(double rad) {
  std::ostringstream o;
  o.precision(15);
  o << rad * kRadDeg;
  return o.str();
}

// Empty pieces are kept because a name's place carries its meaning: "a;;b" gives "a", "" and "b".
// The result has one piece more than there are semicolons, so an empty text gives a single empty
// piece.
std::vector<std::string> SplitSemicolons(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t p = s.find(';', start);
    out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) return out;
    start = p + 1;
  }
}

// A refusal such as 401 is no Error here: callers test Error first, then Status, and only then
// trust the form of Body.
struct TAnswer {
  tErrorRec Error;  // transport failure only
  int Status = 0;
  std::string Body;
};

// The services' requests go through here, not through the shared ExecuteJSONRequest: that routine sends no request
// headers (the bearer key, the accepted type) and gives back no status code, which the status tables read.
TAnswer Send(IHttpClient& aClient, THttpMethod aMethod, const std::string& aUrl, std::vector<std::string> aHeaders,
             int aTimeoutMs, const std::string& aBody = {}, const std::string& aContentType = {}) {
  TWebRequest req;
  req.Method = aMethod;
  req.Url = aUrl;
  req.Headers = std::move(aHeaders);
  req.ReadTimeoutMs = aTimeoutMs;
  req.Body = aBody;
  req.ContentType = aContentType;
  TWebResponse resp;
  TAnswer a;
  a.Error = aClient.Perform(req, resp, nullptr);
  a.Status = resp.StatusCode;
  a.Body = std::move(resp.Body);
  return a;
}

// Works in a single pass over the input, so the ampersand of an entity just written is not escaped
// again: A&B becomes A&amp;B. Both kinds of quote are covered because the results also go into
// attribute values.
std::string XmlEscape(const std::string& s) {
  std::string o;
  for (char c : s) {
    switch (c) {
      case '&': o += "&amp;"; break;
      case '<': o += "&lt;"; break;
      case '>': o += "&gt;"; break;
      case '"': o += "&quot;"; break;
      case '\'': o += "&apos;"; break;
      default: o += c;
    }
  }
  return o;
}

// XML answers are parsed without document type declarations: an answer cannot make the parser fetch or expand
// anything. The parser raises nothing: an answer it cannot read gives the internal error "unreadable answer" where
// a parsing exception's message would stand.
bool ParseXml(pugi::xml_document& doc, const std::string& text) {
  const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
  return doc.load_buffer(text.data(), text.size(), options);
}

// "2005-03-01T13:00:00": false when the text is no such date.
bool IsoDate(std::string_view t, int& y, int& mo, int& d, int& h, int& mi) {
  // Only the first 19 characters count: a fraction or zone suffix after them is ignored, and the
  // seconds are neither read nor checked. The day is tested against 31 whatever the month, so
  // "2005-02-30T00:00:00" passes here and ReadLineDate puts the date through TDateValid. Once the
  // separators match, the outputs are written even when the result is false.
  if (t.size() < 19 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':') return false;
  y = ParseImportInt(t.substr(0, 4));
  mo = ParseImportInt(t.substr(5, 2));
  d = ParseImportInt(t.substr(8, 2));
  h = ParseImportInt(t.substr(11, 2));
  mi = ParseImportInt(t.substr(14, 2));
  return y >= 0 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h <= 23 && mi >= 0 && mi <= 59;
}

void LogFailure(const std::string& aClass, const std::string& aMethod, const std::string& aText) {
  WriteLogMsg(aText, aClass, aMethod, ltErr);
}
}  // namespace

// Merges the two lists place by place. A setting of ";;;;;my_ghi" replaces the sixth name only;
// blank or missing places fall back to the default, so a setting can rename or add a column but
// cannot take a default one away. Index 0 of the result stays empty, so that a column number can
// be used directly as the index.
std::vector<std::string> ServiceColumnNames(const std::string& aDefault, const std::string& aSetting) {
  std::vector<std::string> names(kImportColumns + 1);
  const auto def = SplitSemicolons(aDefault);
  const auto set = aSetting.empty() ? std::vector<std::string>{} : SplitSemicolons(aSetting);
  for (int k = 1; k <= kImportColumns; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    const std::string own = i < set.size() ? TrimSpaces(set[i]) : std::string();
    names[static_cast<size_t>(k)] = !own.empty() ? own : (i < def.size() ? def[i] : std::string());
  }
  return names;
}

// ------------------------------------------------------------------------------------------------ reading steps

TReadWebTMY::TReadWebTMY(TGeoSite* aSiteDlg, std::vector<std::string> aColNames)
    : TMeteoImport(aSiteDlg), fColNames(std::move(aColNames)) {
  CsvSepar = ',';
  // Guarantees that indexes 1 to kImportColumns exist, whatever the length of the list passed in;
  // the loops over the columns index without a check.
  fColNames.resize(kImportColumns + 1);
}

// A client set on the reader takes precedence, which lets a caller supply its own transport;
// otherwise the shared default is used.
IHttpClient& TReadWebTMY::Client() const { return fClient ? *fClient : DefaultHttpClient(); }

// Stands in for the reading of a file: the lines come from memory, and the flag marks the table as
// already read. The separator matches the commas that the query methods write between values.
void TReadWebTMY::FillFromLines(std::vector<std::string> aLines) {
  fCsvTable.SetSepar(',');
  fCsvTable.SetLines(std::move(aLines));
  fCsvTableRead = true;
}

tErrorRec TReadWebTMY::ReadHeader(bool /*aReset*/) {
  // The table has no header block and starts with its title row: ReadColumns takes
  // Fields(LineIndex - 1), so 1 leads to row 0.
  LineIndex = 1;
  // The answer holds no site: the place asked for is the dialog's, taken here for the imported site.
  if (rSiteDlg) {
    SiteMet.Latitude = rSiteDlg->Latitude;
    SiteMet.Longitude = rSiteDlg->Longitude;
    SiteMet.Altitude = rSiteDlg->Altitude;
    SiteMet.TimeZone = rSiteDlg->TimeZone;
    // A name given before the reading is kept; the coordinates, altitude and time zone above are
    // always overwritten by the dialog's.
    if (SiteMet.SiteName.empty()) SiteMet.SiteName = rSiteDlg->SiteName;
  }
  return {};
}

// Finds each column by its title, ignoring case and accepting the name anywhere within the title,
// so a short name such as "ghi" would also match "clearsky_ghi". A title goes to the first import
// column that matches; when two titles match the same column, the later one stays. NoColumn holds
// positions counted from 1, and 0 means absent: "period_start,ghi" gives 1 for column 1 and 2 for
// column 6.
tErrorRec TReadWebTMY::ReadColumns() {
  NoColumn.fill(0);
  const auto& fields = fCsvTable.Fields(LineIndex - 1);
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string title = UpperCaseStr(fields[i]);
    for (int k = 1; k <= kImportColumns; ++k) {
      const std::string& n = fColNames[static_cast<size_t>(k)];
      if (!n.empty() && title.find(UpperCaseStr(n)) != std::string::npos) {
        NoColumn[static_cast<size_t>(k)] = static_cast<int>(i) + 1;
        break;
      }
    }
  }
  // The options are rebuilt from the titles really found, not from the names requested, and this
  // happens before the inherited step runs at the end.
  RemOptFlags(CalculToMetOption(255));
  SetMetOption(meoGlobHorMeas, NoColumn[icGHI] > 0);
  SetMetOption(meoDiffHorMeas, NoColumn[icDHI] > 0);
  SetMetOption(meoTAmbDefined, NoColumn[icTAmb] > 0);
  SetMetOption(meoWindVelDefined, NoColumn[icWind] > 0);
  return TMeteoImport::ReadColumns();
}

tErrorRec TReadWebTMY::SetSourceInfo() { return {}; }

// The whole timestamp sits in the column registered as the year. On any error aDate is left
// untouched. In a reference year "2005-03-01T13:00:00" becomes 1 March 1990, 13:00, so months
// taken from different years line up in one year.
tErrorRec TReadWebTMY::ReadLineDate(int aLineIndex, TDate& aDate) {
  tErrorRec result;
  const std::string_view f = FieldOf(aLineIndex, NoColumn[icYear]);
  int y, mo, d, h, mi;
  if (f.empty()) {
    result.SetError(efMET_DateInterpret);
    return result;
  }
  if (!IsoDate(f, y, mo, d, h, mi)) {
    result.SetError(efMET_DateInterpret, {}, std::string(f.substr(0, 19)));
    return result;
  }
  // The leap day is tested before the year is replaced, because 29 February does not exist in 1990
  // and would otherwise be reported as an unreadable date.
  if (isRefYear()) {
    // A typical year lives in 1990: its leap day has no hour to go to and is left out (a valid date, no error).
    if (mo == 2 && d == 29) {
      result.SetError(ewIOF_Date29FebError);
      return result;
    }
    y = 1990;
  }
  // TDate receives the year without its century: 1990 is stored as 90 and 2005 as 5. Seconds are
  // set to 0.
  const TDate date{static_cast<uint8_t>(y % 100), static_cast<uint8_t>(mo), static_cast<uint8_t>(d),
                   static_cast<uint8_t>(h), static_cast<uint8_t>(mi), 0};
  if (!TDateValid(date)) {
    result.SetError(efMET_DateInterpret, {}, std::string(f.substr(0, 19)));
    return result;
  }
  aDate = date;
  return result;
}

tErrorRec TReadWebTMY::ReadLineValues(int aLineIndex) {
  const TDate date = ProcessLine();
  // A line without a usable date or hour is passed over without storing anything, and no error is
  // returned for it.
  if (TDateIsDefault(date) || !CurrentHourValid()) return {};
  const double g = ColValue(aLineIndex, icGHI);
  // NaN stands for a component that was not delivered; 0 could not, as it is an ordinary value at
  // night. The last argument of StoreComponents is NaN for every line, since these readers take
  // just the global and the diffuse values.
  const double d = NoColumn[icDHI] > 0 ? ColValue(aLineIndex, icDHI) : std::nan("");
  StoreComponents(date, g, d, std::nan(""));
  StoreValue(VarSimT_Amb, ColValue(aLineIndex, icTAmb));
  StoreValue(VarSimWindVel, ColValue(aLineIndex, icWind));
  StoreValue(VarSimRelHum, ColValue(aLineIndex, icRelHum));
  // Stored only by readers that switch fStorePrecWat on, as the Solcast one does.
  if (fStorePrecWat) StoreValue(VarSimPrecWat, ColValue(aLineIndex, icPrecWat));
  StoreValue(VarSimAlbedo, ColValue(aLineIndex, icAlbedo));
  return {};
}

// ------------------------------------------------------------------------------------------------ Solcast

TReadSolcastAPI::TReadSolcastAPI(TGeoSite* aSiteDlg)
    : TReadWebTMY(aSiteDlg, ServiceColumnNames(kSolcastDefaultNames, ImportWebSettings().SolcastTMYColName)) {
  SourceTypeFmt = tSourceTypeMet::stSolcast;
  // The default Solcast list requests precipitable water, and the shared line reading skips that
  // value unless this flag is set.
  fStorePrecWat = true;
}

tErrorRec TReadSolcastAPI::ReadColumns() {
  tErrorRec r = TReadWebTMY::ReadColumns();
  // Set after the shared step has matched the titles. As a multiplier it turns a precipitable
  // water of 15 in the answer into 0.015.
  ColMult[icPrecWat] = 0.001;
  return r;
}

// The old table is emptied first, so a failed request cannot leave the lines of an earlier one
// behind. The reference year and typical year options are set whatever the outcome, while the
// table is filled only when the query brought no fatal error.
tErrorRec TReadSolcastAPI::CreateAndFillCsvTable(bool /*aCheckMode*/) {
  fCsvTable.Clear();
  std::vector<std::string> lines;
  tErrorRec result = APIquery(lines, ImportWebSettings().SolcastTMYPath);
  SetMetOption(meoRefYear, true);
  SiteMet.SetSiteOption(lgoSourceTMY, true);
  if (result.HasNoFatalError()) FillFromLines(std::move(lines));
  return result;
}

// Sends one request and transposes the answer: the service gives one array per parameter, the
// import wants one line per time step. aLines is written only after all arrays have passed their
// checks, so on an error it keeps what the caller put in.
tErrorRec TReadSolcastAPI::APIquery(std::vector<std::string>& aLines, const std::string& aPath) {
  tErrorRec result;
  const TImportWebSettings s = ImportWebSettings();
  // The dialog's site has priority; without a dialog the reader's own site supplies the
  // coordinates.
  const TGeoSite& site = rSiteDlg ? *rSiteDlg : SiteMet;
  const std::string prefix = "Solcast TMY request for lat=" + Deg(site.Latitude) + " lon=" + Deg(site.Longitude);
  std::string params;
  // The names requested here are the very keys looked up in the answer below, and they form the
  // title row as well.
  for (int k = 1; k <= kImportColumns; ++k)
    if (!fColNames[static_cast<size_t>(k)].empty()) params += (params.empty() ? "" : ",") + fColNames[static_cast<size_t>(k)];
  // The user id is free text and goes through QueryValue before it enters the address. The zone is
  // left to the service ("longitudinal"), which is why the answer must state it.
  const std::string url = s.SolcastAddress + "/" + aPath + "/tarvik?user_id=" + QueryValue(s.SolcastUserId) + "&latitude=" +
                          Deg(site.Latitude) + "&longitude=" + Deg(site.Longitude) +
                          "&timezone=longitudinal&output_parameters=" + params;
  // The answer is asked for as plain JSON, the type the service answers under.
  const TAnswer a = Send(Client(), hmGet, url,
                         {"Accept: application/json", "Authorization: Bearer " + (APIKey.empty() ? s.SolcastKey : APIKey)}, 20000);
  if (a.Error.HasFatalError()) {
    ReportError(prefix + " failed: " + a.Error.EMessage, "TReadSolcastAPI", "APIquery");
    return a.Error;
  }
  // The last argument turns off parser exceptions: text that is no JSON gives a discarded value,
  // tested next.
  const nlohmann::json doc = nlohmann::json::parse(a.Body, nullptr, false);
  const std::string statusLine = "HTTP status " + std::to_string(a.Status);
  // The form of the body is judged before the status: an answer that is no JSON object gives the
  // connection error with its status number, even if that status has a message of its own below.
  if (doc.is_discarded() || !doc.is_object()) {
    result.SetError(efAPI_Connection_Error, {}, statusLine);
    ReportError(prefix + " failed: " + statusLine, "TReadSolcastAPI", "APIquery");
    return result;
  }
  if (a.Status != 200) {
    std::string message;
    if (doc.contains("response_status") && doc["response_status"].contains("message") &&
        doc["response_status"]["message"].is_string())
      message = doc["response_status"]["message"].get<std::string>();
    // Status 202 counts as a failure too, as it brings no data. A 403 is told apart by the
    // service's text, compared trimmed and in upper case; a 403 with another text falls through to
    // the connection error with the status number.
    if (a.Status == 202)
      result.SetError(efIMP_Solcast_ReqNoData, {}, "Solcast", s.SolcastInfoUrl);
    else if (a.Status == 401)
      result.SetError(efIMP_Solcast_ReqUnauthorized, {}, s.SolcastInfoUrl);
    else if (a.Status == 402)
      result.SetError(efIMP_Solcast_ReqLimitReached, {}, s.SolcastInfoUrl);
    else if (a.Status == 403 && UpperCaseStr(TrimSpaces(message)) == "USER DOES NOT HAVE ACTIVE PLAN FOR TMY_P50")
      result.SetError(efIMP_Solcast_ReqNoTMYP50, {}, s.SolcastInfoUrl);
    else
      result.SetError(efAPI_Connection_Error, {}, statusLine);
    // The service's own words tell why it refused (plan, key, quota): the whole answer goes to the log.
    WriteLogMsg(a.Body, "TReadSolcastAPI", "APIquery", ltErr);
    ShowWarning(prefix + " failed: " + (message.empty() ? statusLine : message), "TReadSolcastAPI.APIquery");
    return result;
  }
  // The types are tested as well as the presence, because get<double>() below throws on a value
  // that is no number.
  if (!doc.contains("timezone") || !doc["timezone"].is_number() || !doc.contains("output_parameters") ||
      !doc["output_parameters"].is_object()) {
    result.SetError(efIMP_Solcast_ReqNoData, {}, "Solcast", s.SolcastInfoUrl);
    return result;
  }
  UTX = doc["timezone"].get<double>();
  const auto& out = doc["output_parameters"];
  // Holds pointers into doc, not copies: doc must stay alive and unchanged until the lines are
  // built.
  std::vector<const nlohmann::json*> slots;
  std::string title;
  for (int k = 1; k <= kImportColumns; ++k) {
    const std::string& n = fColNames[static_cast<size_t>(k)];
    if (n.empty()) continue;
    // A member that is no array is a parameter without values: the answer is refused as one without data,
    // rather than the import failing on an exception.
    const nlohmann::json* arr = out.contains(n) && out[n].is_array() ? &out[n] : nullptr;
    slots.push_back(arr);
    title += (title.empty() ? "" : ",") + n;
  }
  const size_t m = slots.empty() || !slots[0] ? 0 : slots[0]->size();
  // Every requested parameter must be there with the same number of values, at least 12, since row
  // r is read from all arrays at once. With 8760 values of ghi and 8759 of dhi the whole answer is
  // refused. The test for a null pointer comes first and protects the two size tests.
  for (const nlohmann::json* arr : slots)
    if (!arr || arr->size() < 12 || arr->size() != m) {
      result.SetError(efIMP_Solcast_ReqNoData, {}, "Solcast", s.SolcastInfoUrl);
      return result;
    }
  aLines.clear();
  aLines.reserve(m + 1);
  // The title row is in column order, like the values below it, so ReadColumns recognises each
  // column by its name.
  aLines.push_back(title);
  for (size_t r = 0; r < m; ++r) {
    std::string line;
    for (size_t c = 0; c < slots.size(); ++c) {
      const nlohmann::json& v = (*slots[c])[r];
      // Strings are taken without their JSON quotes, which dump() would add; a null becomes an
      // empty field, so the later columns keep their place.
      std::string t = v.is_string() ? v.get<std::string>() : v.is_null() ? std::string() : v.dump();
      // A comma inside a value would open a new field and shift the rest of the line: "12,5"
      // becomes "12.5".
      for (char& ch : t)
        if (ch == ',') ch = '.';
      line += (c ? "," : "") + t;
    }
    aLines.push_back(std::move(line));
  }
  return result;
}

// Asks only whether the place is covered: an empty record means yes. It uses no state of the
// reader and sends no key, so it can be run before any import.
tErrorRec TReadSolcastAPI::CheckCoverage(double aLatitude, double aLongitude, IHttpClient* aClient) {
  tErrorRec result;
  const TImportWebSettings s = ImportWebSettings();
  const std::string prefix = "Solcast availability request for lat=" + Deg(aLatitude) + " lon=" + Deg(aLongitude);
  const TAnswer a = Send(aClient ? *aClient : DefaultHttpClient(), hmGet,
                         s.SolcastAddress + "/" + s.SolcastAvailabilityPath + "/tarvik?latitude=" + Deg(aLatitude) + "&longitude=" +
                             Deg(aLongitude),
                         {"Accept: application/json"}, 10000);
  if (a.Error.HasFatalError()) {
    LogFailure("TReadSolcastAPI", "CheckCoverage", prefix + " failed: " + a.Error.EMessage);
    return a.Error;
  }
  const nlohmann::json doc = nlohmann::json::parse(a.Body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || a.Status != 200) {
    result.SetError(efAPI_Connection_Error, {}, "HTTP status " + std::to_string(a.Status));
    LogFailure("TReadSolcastAPI", "CheckCoverage", prefix + " failed: " + result.EMessage);
    return result;
  }
  if (!doc.contains("valid")) {
    result.SetError(efIMP_Solcast_ReqNoData, {}, "Solcast", s.SolcastInfoUrl);
    return result;
  }
  // Anything but a true boolean counts as not covered, including the text "true".
  if (!doc["valid"].is_boolean() || !doc["valid"].get<bool>())
    result.SetError(efIMP_Solcast_ReqNoData, {}, "Solcast", s.SolcastInfoUrl);
  // "Succeeded" refers to the request itself: a place that is not covered is logged here as well,
  // with False.
  WriteLogMsg(prefix + " succeeded: isCovered = " + (result.IsEmpty() ? "True" : "False"), "TReadSolcastAPI",
              "CheckCoverage", ltNorm);
  return result;
}

// ------------------------------------------------------------------------------------------------ SolarAnywhere

TReadSolarAnywhereAPI::TReadSolarAnywhereAPI(TGeoSite* aSiteDlg, int aReadTimeoutMs)
    : TReadWebTMY(aSiteDlg,
                  ServiceColumnNames(kSolarAnywhereDefaultNames, ImportWebSettings().SolarAnywhereTGYColName)),
      fReadTimeout(aReadTimeoutMs) {
  SourceTypeFmt = tSourceTypeMet::stSolarAnywhereAPI;
}

// Needs a successful APIRegister beforehand: the query takes its key and request id from the
// reader's fields.
tErrorRec TReadSolarAnywhereAPI::CreateAndFillCsvTable(bool /*aCheckMode*/) {
  fCsvTable.Clear();
  std::vector<std::string> lines;
  tErrorRec result = APIquery(lines);
  SetMetOption(meoRefYear, true);
  SiteMet.SetSiteOption(lgoSourceTMY, true);
  // Stricter than the Solcast test: a pending request is a warning that comes without lines, and
  // it must not mark an empty table as read.
  if (result.HasNoErrorOrWarning()) FillFromLines(std::move(lines));
  return result;
}

// Reads the service's own error document. Looking up a missing element gives an empty node in
// pugixml, not a fault, so a document of another kind ends in the "empty status code" branch. The
// message is optional and goes on a second line under the code.
tErrorRec TReadSolarAnywhereAPI::APIServiceError(const std::string& aXML, const std::string& aLogPrefix) {
  tErrorRec result;
  pugi::xml_document doc;
  if (!ParseXml(doc, aXML)) {
    result.SetError(efAPI_Internal_Error, {}, "unreadable answer");
    return result;
  }
  const std::string code = doc.child("ServiceError").child("StatusCode").text().get();
  const std::string message = doc.child("ServiceError").child("Message").text().get();
  if (code.empty()) {
    result.SetError(efAPI_Internal_Error, {}, "empty status code");
    LogFailure("TReadSolarAnywhereAPI", "APIServiceError", aLogPrefix + " failed: empty status code");
    return result;
  }
  result.SetError(efIMP_SolarAnywhere_ReqError, {}, "SolarAnywhere\xC2\xAE",
                  code + (message.empty() ? "" : "\r\n" + message), ImportWebSettings().SolarAnywhereHelpUrl);
  LogFailure("TReadSolarAnywhereAPI", "APIServiceError",
             aLogPrefix + " failed: StatusCode=" + code + " Message=" + message);
  return result;
}

namespace {
// The status of a registration or result request as an error record; empty for 200. The HTTP client gives the
// status number, not its line: the messages and logs say "HTTP status" and the number.
tErrorRec StatusRecord(int aStatus, const std::string& aBody, const std::string& aPrefix, const char* aMethod,
                       const std::function<tErrorRec(const std::string&, const std::string&)>& aServiceError) {
  tErrorRec r;
  const TImportWebSettings s = ImportWebSettings();
  if (aStatus == 200) return r;
  WriteLogMsg(aPrefix + " failed: HTTP status " + std::to_string(aStatus), "TReadSolarAnywhereAPI", aMethod, ltErr);
  // With these two statuses the body is read as the service's error document, so the outcome is
  // the callback's; the other statuses are told apart by number alone.
  if (aStatus == 400 || aStatus == 500) return aServiceError(aBody, aPrefix);
  if (aStatus == 401)
    r.SetError(efIMP_SolarAnywhere_ReqUnauthorized, {}, s.SolarAnywhereHelpUrl);
  else if (aStatus == 403)
    r.SetError(efIMP_SolarAnywhere_ReqForbidden, {}, "SolarAnywhere\xC2\xAE", s.SolarAnywhereSupportContact);
  else if (aStatus == 429)
    r.SetError(efIMP_SolarAnywhere_ReqThrottled, {}, s.SolarAnywhereHelpUrl);
  else
    r.SetError(efAPI_Connection_Error, {}, "HTTP status " + std::to_string(aStatus));
  return r;
}
}  // namespace

// First stage: describes the site and the wanted columns in an XML request and keeps the id the
// service gives to it. No weather data arrives here; APIquery fetches it under that id.
tErrorRec TReadSolarAnywhereAPI::APIRegister(const std::string& aAPIKey) {
  tErrorRec result;
  // Forgets the previous registration first. If this one fails, APIquery finds no key and stops
  // before sending anything.
  fAPIKey.clear();
  fRequestId.clear();
  const TImportWebSettings s = ImportWebSettings();
  const std::string prefix = "SolarAnywhere\xC2\xAE registering api_key=\"" + MaskKey(aAPIKey) + "\"";
  // Checks the length only, which saves a request for a key that was cut or pasted wrongly;
  // whether the key is accepted is told by the status.
  if (aAPIKey.size() != 64) {
    result.SetError(efIMP_SolarAnywhere_RegInvalidAPIKey, {}, s.SolarAnywhereHelpUrl);
    LogFailure("TReadSolarAnywhereAPI", "APIRegister", prefix + " failed: " + result.EMessage);
    return result;
  }
  const TGeoSite& site = rSiteDlg ? *rSiteDlg : SiteMet;
  // DataVersion is requested on top of the data columns. It does not become a CSV column: APIquery
  // keeps it as information on the source.
  std::string fields = "DataVersion";
  for (int k = 1; k <= kImportColumns; ++k)
    if (!fColNames[static_cast<size_t>(k)].empty()) fields += "," + fColNames[static_cast<size_t>(k)];
  const std::string ns = SolarAnywhereNamespace(s);
  // The site name is typed text, and a "&" or a quote in it would break the document, so texts are
  // escaped. The coordinates come from Deg as plain numbers and need no escaping.
  const std::string body = "<CreateWeatherDataRequest xmlns=\"" + XmlEscape(ns) + "\"><Sites><Site Name=\"" +
                           XmlEscape(site.SiteName) + "\" Latitude=\"" + Deg(site.Latitude) + "\" Longitude=\"" +
                           Deg(site.Longitude) + "\"/></Sites><Options WeatherDataSource=\"" +
                           XmlEscape(s.SolarAnywhereTGYSource) +
                           "\" SpatialResolution_Degrees=\"0.1\" TimeResolution_Minutes=\"60\" OutputFields=\"" +
                           XmlEscape(fields) + "\"/></CreateWeatherDataRequest>";
  const TAnswer a = Send(Client(), hmPost, SolarAnywhereRequestBase(s) + "/" + s.SolarAnywhereRequestPath,
                         {"X-SolarAnywhere-Partner-ID: Tarvik", "X-Api-Key: " + aAPIKey}, fReadTimeout, body,
                         "text/xml; charset=utf-8");
  if (a.Error.HasFatalError()) {
    LogFailure("TReadSolarAnywhereAPI", "APIRegister", prefix + " failed: " + a.Error.EMessage);
    return a.Error;
  }
  result = StatusRecord(a.Status, a.Body, prefix, "APIRegister",
                        [this](const std::string& x, const std::string& p) { return APIServiceError(x, p); });
  if (result.NotEmpty()) return result;
  pugi::xml_document doc;
  if (!ParseXml(doc, a.Body)) {
    result.SetError(efAPI_Internal_Error, {}, "unreadable answer");
    return result;
  }
  const std::string id = doc.child("CreateWeatherDataResponse").attribute("WeatherRequestId").value();
  if (id.empty()) {
    result.SetError(efAPI_Internal_Error, {}, "empty request id");
    LogFailure("TReadSolarAnywhereAPI", "APIRegister", prefix + " failed: empty request id");
    return result;
  }
  // Both fields are set together and only at the end, so a stored id always belongs to the stored
  // key.
  fRequestId = id;
  fAPIKey = aAPIKey;
  WriteLogMsg(prefix + " succeeded: request_id=" + id, "TMeteoSolarAnywhereForm", "APIRegister", ltNorm);
  return result;
}

// Second stage: asks once for the result of the registered request. It does not wait itself; while
// the service is still working it returns the pending warning, and FetchSolarAnywhereTGY repeats
// the call. The answer carries two statuses, one for the request and one for the result, and both
// must be good before the periods are read.
tErrorRec TReadSolarAnywhereAPI::APIquery(std::vector<std::string>& aLines) {
  tErrorRec result;
  const TImportWebSettings s = ImportWebSettings();
  const std::string prefix =
      "SolarAnywhere\xC2\xAE querying api_key=\"" + MaskKey(fAPIKey) + "\" request_id=\"" + fRequestId + "\"";
  if (fAPIKey.size() != 64) {
    result.SetError(efIMP_SolarAnywhere_RegInvalidAPIKey, {}, s.SolarAnywhereHelpUrl);
    LogFailure("TReadSolarAnywhereAPI", "APIquery", prefix + " failed: " + result.EMessage);
    return result;
  }
  if (fRequestId.empty()) {
    result.SetError(efAPI_Internal_Error, {}, "empty request id");
    LogFailure("TReadSolarAnywhereAPI", "APIquery", prefix + " failed: empty request id");
    return result;
  }
  const TAnswer a = Send(Client(), hmGet,
                         SolarAnywhereRequestBase(s) + "/" + s.SolarAnywhereResultPath + "/" + fRequestId,
                         {"X-SolarAnywhere-Partner-ID: Tarvik", "X-Api-Key: " + fAPIKey}, fReadTimeout);
  if (a.Error.HasFatalError()) {
    LogFailure("TReadSolarAnywhereAPI", "APIquery", prefix + " failed: " + a.Error.EMessage);
    return a.Error;
  }
  result = StatusRecord(a.Status, a.Body, prefix, "APIquery",
                        [this](const std::string& x, const std::string& p) { return APIServiceError(x, p); });
  if (result.NotEmpty()) return result;
  pugi::xml_document doc;
  if (!ParseXml(doc, a.Body)) {
    result.SetError(efAPI_Internal_Error, {}, "unreadable answer");
    return result;
  }
  const pugi::xml_node resp = doc.child("GetWeatherDataResultResponse");
  const std::string status = resp.attribute("Status").value();
  if (status.empty()) {
    result.SetError(efAPI_Internal_Error, {}, "empty response status");
    return result;
  }
  WriteLogMsg(prefix + " response Status=" + status, "TReadSolarAnywhereAPI", "APIquery", ltNorm);
  if (status == "Pending") {
    result.SetError(ewIMP_SolarAnywhere_ReqPending, {}, "SolarAnywhere\xC2\xAE");
    return result;
  }
  if (status != "Done") {
    result.SetError(efAPI_Internal_Error, {}, "unknown response status");
    LogFailure("TReadSolarAnywhereAPI", "APIquery", prefix + " failed: unknown response Status=" + status);
    return result;
  }
  // Takes the first result only: the registration asks for a single site.
  const pugi::xml_node res = resp.child("WeatherdataResults").child("WeatherDataResult");
  const std::string rstatus = res.attribute("Status").value();
  if (rstatus.empty()) {
    result.SetError(efAPI_Internal_Error, {}, "empty result status");
    return result;
  }
  WriteLogMsg(prefix + " result Status=" + rstatus, "TReadSolarAnywhereAPI", "APIquery", ltNorm);
  if (rstatus == "Failure") {
    const pugi::xml_node e = res.child("ErrorMessages").child("ErrorMessage");
    const std::string code = e.attribute("StatusCode").value();
    if (code.empty()) {
      result.SetError(efAPI_Internal_Error, {}, "empty status code");
      LogFailure("TReadSolarAnywhereAPI", "APIquery", prefix + " failed: empty status code");
      return result;
    }
    const std::string message = e.attribute("Message").value();
    result.SetError(efIMP_SolarAnywhere_ReqError, {}, "SolarAnywhere\xC2\xAE",
                    code + (message.empty() ? "" : "\r\n" + message), s.SolarAnywhereHelpUrl);
    LogFailure("TReadSolarAnywhereAPI", "APIquery", prefix + " failed: StatusCode=" + code + " Message=" + message);
    return result;
  }
  if (rstatus != "Success") {
    result.SetError(efAPI_Internal_Error, {}, "unknown result status");
    return result;
  }
  // All children are counted, whatever their name, to be compared with the number of lines built.
  // That comparison is how a reading that stopped early is noticed.
  const pugi::xml_node periods = res.child("WeatherDataPeriods");
  size_t nChildren = 0;
  for (pugi::xml_node n = periods.first_child(); n; n = n.next_sibling()) ++nChildren;
  // Row 0 is reserved for the titles, which are filled in while the first period is read.
  aLines.assign(1, std::string());
  std::string version;
  bool stopped = false;
  for (pugi::xml_node p = periods.first_child(); p && !stopped; p = p.next_sibling()) {
    if (std::string_view(p.name()) != "WeatherDataPeriod") continue;
    if (version.empty()) version = p.attribute("DataVersion").value();
    std::string line;
    for (int k = 1; k <= kImportColumns; ++k) {
      const std::string& n = fColNames[static_cast<size_t>(k)];
      if (n.empty()) continue;
      const pugi::xml_attribute at = p.attribute(n.c_str());
      // A period lacking a requested attribute ends the reading, and its partial line is dropped.
      // If this is the 100th of 8760 periods, 99 lines and the title make 100 rows instead of
      // 8761, and the data is refused as inconsistent. If it is the first, no line exists and the
      // error is "empty data".
      if (!at) {
        stopped = true;
        line.clear();
        break;
      }
      line += (line.empty() ? "" : ",") + std::string(at.value());
      // Titles are added only as long as no data line has been stored, that is, during the first
      // period.
      if (aLines.size() == 1) aLines[0] += (aLines[0].empty() ? "" : ",") + n;
    }
    if (line.empty()) break;
    aLines.push_back(std::move(line));
  }
  if (aLines.size() < 2) {
    result.SetError(efAPI_Internal_Error, {}, "empty data");
    return result;
  }
  if (aLines.size() != nChildren + 1) {
    result.SetError(efAPI_Internal_Error, {}, "data inconsistency");
    return result;
  }
  // The year starts in January: periods of the last hours of the year before (a zone behind universal time) move
  // to its end.
  const size_t nData = aLines.size() - 1;
  // Each turn moves the first data line to the end and leaves the title in row 0. A series
  // starting at 2004-12-31T19:00:00 takes five turns until January comes first. The limit of nData
  // turns ends the loop after one full round if no line is in January.
  for (size_t turn = 0; turn < nData; ++turn) {
    const std::string& first = aLines[1];
    // The time is the first field because its name stands in the first place of the column list.
    const std::string f0 = first.substr(0, first.find(','));
    int y, mo, d, h, mi;
    if (!IsoDate(f0, y, mo, d, h, mi)) {
      result.SetError(efMET_DateInterpret, {}, f0.substr(0, 19));
      LogFailure("TReadSolarAnywhereAPI", "APIquery", prefix + " failed: date interpertation from " + f0.substr(0, 19));
      return result;
    }
    if (mo == 1) break;
    std::rotate(aLines.begin() + 1, aLines.begin() + 2, aLines.end());
  }
  if (!version.empty()) SiteMet.SourceValM = version;
  return result;
}

// Like the Solcast check, it answers with an empty record for a covered place. It uses a key from
// the settings made for this purpose, so no user key or registration is needed.
tErrorRec TReadSolarAnywhereAPI::CheckCoverage(double aLatitude, double aLongitude, IHttpClient* aClient) {
  tErrorRec result;
  const TImportWebSettings s = ImportWebSettings();
  const std::string prefix =
      "SolarAnywhere\xC2\xAE availability request for lat=" + Deg(aLatitude) + " lon=" + Deg(aLongitude);
  const TAnswer a = Send(aClient ? *aClient : DefaultHttpClient(), hmGet,
                         SolarAnywhereRequestBase(s) + "/" + s.SolarAnywhereAvailabilityPath + "/" +
                             s.SolarAnywhereTGYSource + "?Latitude=" + Deg(aLatitude) + "&Longitude=" + Deg(aLongitude),
                         {"X-SolarAnywhere-Partner-ID: Tarvik", "X-Api-Key: " + s.SolarAnywhereCoverageKey}, 10000);
  if (a.Error.HasFatalError()) {
    LogFailure("TReadSolarAnywhereAPI", "CheckCoverage", prefix + " failed: " + a.Error.EMessage);
    return a.Error;
  }
  if (a.Status != 200) {
    result.SetError(efAPI_Connection_Error, {}, "HTTP status " + std::to_string(a.Status));
    LogFailure("TReadSolarAnywhereAPI", "CheckCoverage", prefix + " failed: HTTP status " + std::to_string(a.Status));
    return result;
  }
  pugi::xml_document doc;
  if (!ParseXml(doc, a.Body)) {
    result.SetError(efAPI_Internal_Error, {}, "unreadable answer");
    return result;
  }
  const pugi::xml_node av = doc.child("WeatherDataAvailabilityResponse").child("Availability");
  // An answer without the availability says nothing of the place: not a coverage.
  if (!av) {
    result.SetError(efAPI_Internal_Error, {}, "empty data");
    LogFailure("TReadSolarAnywhereAPI", "CheckCoverage", prefix + " failed: empty data");
    return result;
  }
  // Coverage is shown by content: an Availability element with at least one child means yes, an
  // empty one means no.
  const bool covered = static_cast<bool>(av.first_child());
  if (!covered) result.SetError(efIMP_SolarAnywhere_ReqNoData, {}, "SolarAnywhere\xC2\xAE", s.SolarAnywhereHelpUrl);
  WriteLogMsg(prefix + " succeeded: isCovered = " + (covered ? "True" : "False"), "TReadSolarAnywhereAPI", "CheckCoverage",
              ltNorm);
  return result;
}

// ------------------------------------------------------------------------------------------------ Solargis

TReadSolargisAPI::TReadSolargisAPI(TGeoSite* aSiteDlg, int aReadTimeoutMs)
    : TReadSolarGis(aSiteDlg), fReadTimeout(aReadTimeoutMs) {
  // Solargis delivers its own CSV, separated by semicolons, so this reader builds on the Solargis
  // file reader and not on the shared comma-based steps above.
  CsvSepar = ';';
  SourceTypeFmt = tSourceTypeMet::stSolargisAPI;
}

IHttpClient& TReadSolargisAPI::Client() const { return fClient ? *fClient : DefaultHttpClient(); }

// Tests presence and length only, without a request. An empty key is reported as an internal
// error, a key of another length than 92 as a wrong entry with the help address.
tErrorRec TReadSolargisAPI::ValidateKeyFormat(const std::string& aKey) {
  tErrorRec r;
  if (aKey.empty()) {
    r.SetError(efAPI_Internal_Error, {}, "empty API Key");
    LogFailure("TReadSolargisAPI", "ValidateKeyFormat", " failed: empty API key");
  } else if (aKey.size() != 92) {
    r.SetError(efIMP_Solargis_RegInvalidAPIKey, {}, ImportWebSettings().SolargisHelpUrl);
    LogFailure("TReadSolargisAPI", "ValidateKeyFormat", r.EMessage);
  }
  return r;
}

// Same two steps as for the key, with a length of 36.
tErrorRec TReadSolargisAPI::ValidateIDFormat(const std::string& aId) {
  tErrorRec r;
  if (aId.empty()) {
    r.SetError(efAPI_Internal_Error, {}, "empty Request ID");
    LogFailure("TReadSolargisAPI", "ValidateIDFormat", "Solargis validating requestID format \"\" failed: empty Request ID");
  } else if (aId.size() != 36) {
    r.SetError(efIMP_Solargis_ReqInvalidID, {}, ImportWebSettings().SolargisHelpUrl);
    LogFailure("TReadSolargisAPI", "ValidateIDFormat",
               "Solargis validating requestID format \"" + aId + "\" failed: " + r.EMessage);
  }
  return r;
}

// Takes up a request registered earlier, in place of APIRegister. The two fields are filled one
// after the other: with a good key and a bad id, the key stays stored and the id stays empty.
tErrorRec TReadSolargisAPI::SetKeyAndID(const std::string& aKey, const std::string& aId) {
  fAPIKey.clear();
  fRequestId.clear();
  tErrorRec r = ValidateKeyFormat(aKey);
  if (r.HasFatalError()) return r;
  fAPIKey = aKey;
  r = ValidateIDFormat(aId);
  if (r.HasNoFatalError()) fRequestId = aId;
  return r;
}

// Registers the site with the service and keeps the key and the returned request id, which
// APIQuery puts at the end of its address.
tErrorRec TReadSolargisAPI::APIRegister(const std::string& aKey) {
  fAPIKey.clear();
  fRequestId.clear();
  tErrorRec result = ValidateKeyFormat(aKey);
  if (result.HasFatalError()) return result;
  const TImportWebSettings s = ImportWebSettings();
  const TGeoSite& site = rSiteDlg ? *rSiteDlg : SiteMet;
  // ordered_json writes the members in the order they are set here; the plain json type would sort
  // them by name.
  nlohmann::ordered_json body;
  body["latitude"] = site.Latitude * kRadDeg;
  body["longitude"] = site.Longitude * kRadDeg;
  body["timeStep"] = "PT60M";
  body["tmyScenario"] = "P50";
  body["outputFormats"] = nlohmann::json::array({"SOLARGIS_CSV"});
  body["siteName"] = site.SiteName;
  body["fileLabel"] = "tempSGData";
  // An address containing "-integration" gets other formats and a label that depends on fIsPro.
  // These assignments replace the values set above; fIsPro has no influence on the request
  // otherwise.
  if (s.SolargisAddress.find("-integration") != std::string::npos) {
    body["outputFormats"] = nlohmann::json::array({"SOLARGIS_CSV", "SOLARGIS_JSON", "SAM", "HELIOSCOPE"});
    body["fileLabel"] = fIsPro ? "pro_01" : "basic_01";
  }
  const TAnswer a = Send(Client(), hmPost, s.SolargisAddress, {"Authorization: Bearer " + aKey}, fReadTimeout,
                         body.dump(), "application/json; charset=utf-8");
  if (a.Error.HasFatalError()) {
    LogFailure("TReadSolargisAPI", "APIRegister", " failed: " + a.Error.EMessage);
    return a.Error;
  }
  if (a.Status != 200) {
    // The body is cut to 200 characters in messages and logs, as an error answer can be a whole
    // page.
    if (a.Status == 400)
      result.SetError(efIMP_Solargis_ReqNoData, {}, "Solargis", s.SolargisHelpUrl);
    else if (a.Status == 401)
      result.SetError(efIMP_Solargis_ReqUnauthorized, {}, s.SolargisHelpUrl);
    else if (a.Status == 404)
      result.SetError(efAPI_Connection_Error, {}, a.Body.substr(0, 200));
    else
      result.SetError(efIMP_Solargis_ReqError, {}, "Solargis", a.Body.substr(0, 200), s.SolargisHelpUrl);
    LogFailure("TReadSolargisAPI", "APIRegister", " failed: " + a.Body.substr(0, 200));
    return result;
  }
  const nlohmann::json doc = nlohmann::json::parse(a.Body, nullptr, false);
  if (!doc.is_discarded() && doc.is_object() && doc.contains("requestId") && doc["requestId"].is_string())
    fRequestId = doc["requestId"].get<std::string>();
  fAPIKey = aKey;
  WriteLogMsg("Solargis registering succeeded: request_id=" + fRequestId, "TMeteoSolargisForm", "APIRegister", ltNorm);
  return result;
}

// Asks for the state of the request until the data is ready, then downloads the archive and reads
// the lines of its CSV file. Unlike the SolarAnywhere query it waits by itself, so it blocks the
// calling thread; setting Aborted from another thread ends the waiting.
tErrorRec TReadSolargisAPI::APIQuery(std::vector<std::string>& aLines) {
  tErrorRec result;
  const TImportWebSettings s = ImportWebSettings();
  const std::string url = s.SolargisAddress + "/" + fRequestId;
  bool success = false;
  std::string downloadUrl;
  // The first request goes out at once and the pause comes before each later one: with fMaxPolls
  // at 3 there are three requests and two pauses.
  for (int poll = 0; poll < fMaxPolls && !Aborted.load(); ++poll) {
    if (poll > 0) {
      // Waits for the next request in short steps, so that an abort is seen at once.
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(fPollMs);
      while (std::chrono::steady_clock::now() < until && !Aborted.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(fPollMs, 100)));
      if (Aborted.load()) break;
    }
    const TAnswer a = Send(Client(), hmGet, url, {"Authorization: Bearer " + fAPIKey}, fReadTimeout);
    if (a.Error.HasFatalError()) {
      LogFailure("TReadSolargisAPI", "APIQuery", " failed: " + a.Error.EMessage);
      return a.Error;
    }
    const nlohmann::json doc = nlohmann::json::parse(a.Body, nullptr, false);
    // Gives an empty text when the body is no JSON, the member is absent or it is no string, so
    // the branches below can compare without further tests.
    const auto member = [&](const char* key) {
      return !doc.is_discarded() && doc.is_object() && doc.contains(key) && doc[key].is_string()
                 ? doc[key].get<std::string>()
                 : std::string();
    };
    // The service's error code refines the status: a 400 normally means no data for the place, but
    // with "api.subscription.type" it concerns the user's rights; a 404 points to a wrong request
    // id only when the code says so.
    if (a.Status != 200) {
      const std::string error = member("error");
      if (a.Status == 400 && error == "api.subscription.type")
        result.SetError(efIMP_Solargis_ReqUnauthorized, {}, s.SolargisHelpUrl);
      else if (a.Status == 400)
        result.SetError(efIMP_Solargis_ReqNoData, {}, "Solargis", s.SolargisHelpUrl);
      else if (a.Status == 401)
        result.SetError(efIMP_Solargis_ReqUnauthorized, {}, s.SolargisHelpUrl);
      else if (a.Status == 404 && error == "api.data_request.not_found")
        result.SetError(efIMP_Solargis_ReqInvalidID, {}, s.SolargisHelpUrl);
      else if (a.Status == 404)
        result.SetError(efAPI_Connection_Error, {}, error);
      else
        result.SetError(efIMP_Solargis_ReqError, {}, "Solargis", a.Body.substr(0, 200), s.SolargisHelpUrl);
      LogFailure("TReadSolargisAPI", "APIQuery", " failed: " + a.Body.substr(0, 200));
      return result;
    }
    const std::string status = member("status");
    // Queued and processing do not leave the loop. Their record stays in result, and the code
    // after the loop uses it to tell a request still in preparation from an unknown state.
    if (status == "queued") {
      result.SetError(eiIMP_Solargis_ReqQueued, {}, "Solargis");
    } else if (status == "processing") {
      result.SetError(eiIMP_Solargis_ReqInProgress, {}, "Solargis");
    } else if (status == "expired") {
      result.SetError(efIMP_Solargis_DataExpired, {}, "Solargis", s.SolargisHelpUrl);
      return result;
    } else if (status == "reject" || status == "error") {
      result.SetError(efIMP_Solargis_ReqError, {}, "Solargis", member("statusMessage"), s.SolargisHelpUrl);
      return result;
    } else if (status == "success") {
      // Drops the queued or processing record of an earlier poll, which would otherwise be
      // returned along with good data.
      result.Clear();
      success = true;
      downloadUrl = member("downloadUrl");
      break;
    }
  }
  if (!success) {
    // The service still prepares the data when the polls run out: a warning, so that the caller may ask again later.
    if (!Aborted.load() && (result.ErrCode == eiIMP_Solargis_ReqQueued || result.ErrCode == eiIMP_Solargis_ReqInProgress)) {
      result.Clear();
      result.SetError(ewIMP_Solargis_ReqPending, {}, "Solargis");
      return result;
    }
    // A status that is none of the known ones leaves the record empty. Without this step the
    // caller would take it for a success.
    if (result.HasNoErrorOrWarning()) {
      result.SetError(efAPI_Internal_Error, {}, "unknown response status");
      LogFailure("TReadSolargisAPI", "APIquery", " failed: unknown status");
    }
    return result;
  }
  // From here on a failure is not put into result: a missing address, a folder that cannot be
  // created or a failed download leave aLines empty, and CreateAndFillCsvTable turns that into the
  // "no data" error.
  if (downloadUrl.empty()) return result;
  // A folder of this download's own: nothing else in the temporary folder is touched, and it goes with its
  // content once read.
  std::string tmpl = (std::filesystem::temp_directory_path() / "tarvik_solargis_XXXXXX").string();
  // mkdtemp replaces the X characters inside the string itself, so the path may be built from tmpl
  // only after this call.
  if (!::mkdtemp(tmpl.data())) return result;
  const std::filesystem::path dir(tmpl);
  const std::string zip = (dir / "solargis.zip").string();
  const std::filesystem::path out = dir / "solargis";
  WriteLogMsg("ltempdir", "TReadSolargisAPI", "APIQuery", ltDev);
  tErrorRec dl;
  if (DownloadFile(Client(), downloadUrl, {}, {}, {}, zip, {}, &dl)) {
    std::string error;
    if (ExtractZip(zip, out.string(), error)) {
      std::error_code ec;
      // The CSV is found by a part of its name at any depth of the archive, and the first match
      // ends the search. Passing ec keeps an unreadable folder from throwing when the iteration is
      // opened.
      for (const auto& e : std::filesystem::recursive_directory_iterator(out, ec)) {
        if (!e.is_regular_file() || e.path().filename().string().find("SOLARGIS_CSV") == std::string::npos) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
          // The file is opened in binary mode, so Windows line ends arrive with their carriage
          // return; left in place it would stick to the last field.
          if (!line.empty() && line.back() == '\r') line.pop_back();
          aLines.push_back(line);
        }
        HeaderIdent = "#";
        break;
      }
    } else {
      LogFailure("TReadSolargisAPI", "APIQuery", "the answer's archive was refused: " + error);
    }
  }
  // Reached after a failed download or a refused archive too, so the folder does not stay behind.
  // The CSV stream is already closed, as its scope ended with the loop. An error while deleting is
  // ignored, since the lines are in memory.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return result;
}

tErrorRec TReadSolargisAPI::CreateAndFillCsvTable(bool /*aCheckMode*/) {
  fCsvTable.Clear();
  std::vector<std::string> lines;
  tErrorRec result = APIQuery(lines);
  SetMetOption(meoRefYear, true);
  SiteMet.SetSiteOption(lgoSourceTMY, true);
  if (result.HasNoErrorOrWarning()) {
    // A query can end without an error and still bring no line; this is where that becomes an
    // error.
    if (lines.empty()) {
      result.SetError(efIMP_Solargis_ReqNoData, {}, "Solargis", ImportWebSettings().SolargisHelpUrl);
      return result;
    }
    fCsvTable.SetSepar(';');
    fCsvTable.SetLines(std::move(lines));
    fCsvTableRead = true;
  }
  return result;
}

tErrorRec TReadSolargisAPI::OpenReadHourlyData(const std::string& aNomFCible, bool aFilenameChanged) {
  // The site is the service's answer for the dialog's coordinates: only the dialog's name is taken.
  if (rSiteDlg && !rSiteDlg->SiteName.empty()) SiteMet.SiteName = rSiteDlg->SiteName;
  // Set before the inherited reading starts, since that reading goes through the header with the
  // site of the answer.
  fKeepHeaderSite = true;
  return TMeteoImport::OpenReadHourlyData(aNomFCible, aFilenameChanged);
}

// Runs the whole SolarAnywhere exchange: registers, then opens the header again and again until
// the result is something other than pending. It blocks its thread for the duration, so aCancel
// has to be set from another one.
tErrorRec FetchSolarAnywhereTGY(TReadSolarAnywhereAPI& aReader, const std::string& aAPIKey,
                                const std::atomic<bool>& aCancel, int aPollMs, int aMaxWaitMs) {
  tErrorRec result = aReader.APIRegister(aAPIKey);
  if (result.HasFatalError()) return result;
  const auto start = std::chrono::steady_clock::now();
  while (true) {
    // Taken before the request, so its duration counts towards the interval: with aPollMs at 5000
    // and an answer after 2 seconds, about 3 seconds of waiting remain.
    const auto asked = std::chrono::steady_clock::now();
    result = aReader.OpenReadHeader();
    // Success and every failure leave here alike; only the pending warning leads to another
    // request.
    if (result.ErrCode != ewIMP_SolarAnywhere_ReqPending) return result;
    // Asked again no sooner than aPollMs after the previous request, watching for a cancel every 100 ms.
    while (std::chrono::steady_clock::now() - asked < std::chrono::milliseconds(aPollMs)) {
      if (aCancel.load()) {
        WriteLogMsg("SolarAnywhere\xC2\xAE failed: aborted", "TReadSolarAnywhereAPI", "Fetch", ltErr);
        result.SetError(efIMP_ImportAborted);
        return result;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(aPollMs, 100)));
    }
    // The limit is tested after the pause, before the next request. With aPollMs at 25000 and
    // aMaxWaitMs at 60000, requests go out at about 0, 25 and 50 seconds, and the timeout is
    // returned at about 75.
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(aMaxWaitMs)) {
      result.SetError(efAPI_ReadTimeout);
      return result;
    }
  }
}

}  // namespace tarvik
