/*
 * Asks web services about a place and turns their JSON answers into site values. Requests go
 * through GetJson, and fields are tested for presence and type before they are read, so an answer
 * lacking what is needed becomes an error record. Angles are radians in the program and degrees on
 * the wire. WebLocationLookups and the async forms wrap the synchronous functions and hold the
 * client as a bare pointer, so a client passed in must outlive them.
 */
#include "meteo/import/site_lookups.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "base/environment/web_services.h"
#include "meteo/import/web_settings.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {
constexpr double kRadDeg = 57.29577951308232;

// The text must carry a decimal point whatever the number settings write: in "locations=46,2,6,1"
// a decimal comma could not be told from the one between the coordinates.
std::string Deg(double rad) {
  std::string s = ReStrCompact(rad * kRadDeg, 5);
  for (char& c : s)
    if (c == ',') c = '.';
  return s;
}

// Works byte by byte: a space gives "%20" and a UTF-8 "é" (C3 A9) gives "%C3%A9". The bytes are
// unsigned because std::isalnum does not accept negative values and c >> 4 must stay within 0 to
// 15.
std::string UrlEncode(const std::string& s) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// One GET whose answer is JSON; the parsed document, or an error record (no answer, bad status, not JSON).
tErrorRec GetJson(IHttpClient* aClient, const std::string& aBase, const std::string& aPath,
                  const std::vector<std::string>& aParams, nlohmann::json& aDoc) {
  tErrorRec result;
  IHttpClient& client = aClient ? *aClient : DefaultHttpClient();
  std::string answer;
  result = ExecuteWebRequest(client, answer, aBase, aPath, aParams, {}, false, ImportWebSettings().ReadTimeoutMs);
  if (result.HasFatalError()) return result;
  // With exceptions off, text that does not parse yields a discarded value, tested next, instead
  // of a throw.
  aDoc = nlohmann::json::parse(answer, nullptr, false);
  if (aDoc.is_discarded()) {
    result.SetError(efAPI_Internal_Error, {}, "not a JSON answer");
    WriteLogMsg("Answer of " + aBase + "/" + aPath + " is not JSON (" + std::to_string(answer.size()) + " bytes)",
                "SiteLookups", "GetJson", ltErr);
  }
  return result;
}

bool SiteHasCoordinates(const TGeoSite& s, tErrorRec& r) {
  if (std::isfinite(s.Latitude) && std::isfinite(s.Longitude)) return true;
  r.SetError(efIMP_SiteCoordNotDef);
  return false;
}

tErrorRec Unexpected(const char* what) {
  tErrorRec r;
  r.SetError(efAPI_Internal_Error, {}, what);
  return r;
}
}  // namespace

tErrorRec GetAltitude(const TGeoSite& aSite, double& aAltitude, IHttpClient* aClient) {
  tErrorRec r;
  if (!SiteHasCoordinates(aSite, r)) return r;
  nlohmann::json doc;
  r = GetJson(aClient, ImportWebSettings().ElevationAddress, "lookup",
              {"locations=" + Deg(aSite.Latitude) + "," + Deg(aSite.Longitude)}, doc);
  if (r.HasFatalError()) return r;
  // A missing "results" becomes a null value, which the array test below refuses. Presence is
  // tested first because operator[] on a const json needs a key that exists.
  const auto& results = doc.contains("results") ? doc["results"] : nlohmann::json();
  if (!results.is_array() || results.empty() || !results[0].contains("elevation") ||
      !results[0]["elevation"].is_number())
    return Unexpected("no elevation in the answer");
  aAltitude = results[0]["elevation"].get<double>();
  return r;
}

tErrorRec TimeZoneFromWeb(const TGeoSite& aSite, double& aTimeZone, IHttpClient* aClient) {
  tErrorRec r;
  if (!SiteHasCoordinates(aSite, r)) return r;
  nlohmann::json doc;
  r = GetJson(aClient, ImportWebSettings().TimeZoneAddress, "TimeZone/coordinate",
              {"latitude=" + Deg(aSite.Latitude), "longitude=" + Deg(aSite.Longitude)}, doc);
  if (r.HasFatalError()) return r;
  const nlohmann::json* offset = nullptr;
  if (doc.contains("standardUtcOffset") && doc["standardUtcOffset"].contains("seconds"))
    offset = &doc["standardUtcOffset"]["seconds"];
  if (!offset || !offset->is_number()) return Unexpected("no time zone in the answer");
  // Seconds to hours, fractions kept: 19800 gives 5.5 and -12600 gives -3.5.
  aTimeZone = offset->get<double>() / 3600.0;
  return r;
}

tErrorRec GetCoordinates(const std::string& aPlace, double& aLatitude, double& aLongitude, std::string& aFullName,
                         IHttpClient* aClient) {
  tErrorRec r;
  nlohmann::json doc;
  r = GetJson(aClient, ImportWebSettings().GeocodingAddress, "search",
              {"q=" + UrlEncode(aPlace), "format=json", "limit=1"}, doc);
  if (r.HasFatalError()) return r;
  if (!doc.is_array() || doc.empty()) {
    r.SetError(efAPI_Internal_Error, {}, "no place found");
    return r;
  }
  const auto& p = doc[0];
  // Takes a JSON number or a number written as text ("46.2"). A missing key, another type or text
  // with no leading number gives NaN, which the finite test below turns into an error.
  const auto num = [&](const char* key) {
    if (!p.contains(key)) return std::nan("");
    if (p[key].is_number()) return p[key].get<double>();
    if (p[key].is_string()) {
      char* end = nullptr;
      const std::string s = p[key].get<std::string>();
      const double v = std::strtod(s.c_str(), &end);
      return end != s.c_str() ? v : std::nan("");
    }
    return std::nan("");
  };
  const double lat = num("lat"), lon = num("lon");
  // The limits are in degrees, so they are checked before the conversion; the caller's outputs
  // stay untouched on failure.
  if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180)
    return Unexpected("no coordinates in the answer");
  aLatitude = lat / kRadDeg;
  aLongitude = lon / kRadDeg;
  aFullName = p.contains("display_name") && p["display_name"].is_string() ? p["display_name"].get<std::string>() : "";
  return r;
}

tErrorRec GetNearbySite(TGeoSite& aSite, IHttpClient* aClient) {
  tErrorRec r;
  if (!SiteHasCoordinates(aSite, r)) return r;
  nlohmann::json doc;
  r = GetJson(aClient, ImportWebSettings().GeocodingAddress, "reverse",
              {"lat=" + Deg(aSite.Latitude), "lon=" + Deg(aSite.Longitude), "format=json"}, doc);
  if (r.HasFatalError()) return r;
  if (!doc.is_object() || !doc.contains("address") || !doc["address"].is_object())
    return Unexpected("no address in the answer");
  const auto& a = doc["address"];
  // The first key present as text wins, from city down to hamlet; the loop ends there even when
  // the site keeps the name it already has.
  for (const char* key : {"city", "town", "village", "hamlet"}) {
    if (a.contains(key) && a[key].is_string()) {
      if (aSite.SiteName.empty()) aSite.SiteName = a[key].get<std::string>();
      break;
    }
  }
  // Unlike the name, a country already set is replaced; without one in the answer it stays.
  if (a.contains("country") && a["country"].is_string()) aSite.Country = a["country"].get<std::string>();
  return r;
}

TLocationLookups WebLocationLookups(IHttpClient* aClient) {
  TLocationLookups l;
  l.NearbySite = [aClient](const TGeoSite& aSite) -> std::optional<std::string> {
    // A fresh site has an empty name, which lets GetNearbySite store the place found even when
    // aSite is already named.
    TGeoSite found;
    found.Latitude = aSite.Latitude;
    found.Longitude = aSite.Longitude;
    if (GetNearbySite(found, aClient).HasFatalError()) return std::nullopt;
    double altitude = 0;
    // A failed altitude leaves its field empty instead of losing the place, as in
    // "Geneva;Switzerland;;". The last ';' opens the fourth field, the time zone, left empty.
    const std::string alt = GetAltitude(aSite, altitude, aClient).HasNoFatalError() ? FixedPointText(altitude, 1) : "";
    return found.SiteName + ";" + found.Country + ";" + alt + ";";
  };
  l.TimeZoneFromWeb = [aClient](const TGeoSite& aSite, double& aTimeZone) {
    return TimeZoneFromWeb(aSite, aTimeZone, aClient).HasNoFatalError();
  };
  return l;
}

std::future<TAltitudeAnswer> GetAltitudeAsync(const TGeoSite& aSite, IHttpClient* aClient) {
  // Copied before the launch, so the worker does not depend on aSite, which may change or be
  // destroyed meanwhile.
  const double lat = aSite.Latitude, lon = aSite.Longitude;
  TGlobalVars settings;
  settings.CopyInst(ThreadGlobalVars());
  // The destructor of a future made with launch::async waits for the task: dropped at once, it
  // would block the caller for the whole request.
  return std::async(std::launch::async, [lat, lon, aClient, settings] {
    // The answer is read with the caller's number settings, not a fresh thread's defaults.
    ThreadGlobalVars().CopyInst(settings);
    TGeoSite site;
    site.Latitude = lat;
    site.Longitude = lon;
    TAltitudeAnswer a;
    a.Error = GetAltitude(site, a.Altitude, aClient);
    return a;
  });
}

// Works as GetAltitudeAsync does. A failed look-up leaves TimeZone at 0, itself a valid offset, so
// Error must be read first.
std::future<TTimeZoneAnswer> TimeZoneFromWebAsync(const TGeoSite& aSite, IHttpClient* aClient) {
  const double lat = aSite.Latitude, lon = aSite.Longitude;
  TGlobalVars settings;
  settings.CopyInst(ThreadGlobalVars());
  return std::async(std::launch::async, [lat, lon, aClient, settings] {
    // The answer is read with the caller's number settings, not a fresh thread's defaults.
    ThreadGlobalVars().CopyInst(settings);
    TGeoSite site;
    site.Latitude = lat;
    site.Longitude = lon;
    TTimeZoneAnswer a;
    a.Error = TimeZoneFromWeb(site, a.TimeZone, aClient);
    return a;
  });
}

}  // namespace tarvik
