#pragma once
// Addresses, accounts and keys of the meteo web services. They are settings (section "API" of the preferences),
// never built into the program; an empty key means the service is not configured. Keys and e-mail addresses go
// into requests only, never into logs or messages (MaskKey when one must be named).
#include <string>

#include "meteo/meteo_sources.h"

namespace tarvik {

struct TImportWebSettings {
  std::string NSRDBAddress = "https://developer.nrel.gov";
  std::string NSRDBKey;
  std::string NSRDBEmail;
  std::string PVGISAddress = "https://re.jrc.ec.europa.eu/api";
  // The PVGIS version asked when the import names none, and the names of its typical-year and hourly-series
  // services.
  tPVGISDBVer PVGISVersion = v5_2;
  std::string PVGISTMY = "tmy";
  std::string PVGISTimeSeries = "seriescalc";
  // ";"-separated extra names of the answer's columns, one per column kind (kind 1 first; empty: none), for a
  // service whose names have changed.
  std::string PVGISColName;
  // The address of the typical-year data requests (a request's state is asked at this address + "/" + its id).
  std::string SolargisAddress = "https://api.solargis.com/tmy/data-request";
  std::string SolargisHelpUrl = "https://solargis.com/docs/";
  // The provider's own pages (its API products, the typical-year API's guide), under this address.
  std::string SolargisSiteUrl = "https://solargis.com/";
  std::string SolargisKey;
  // The host and base path of the three requests and their paths (the four parts of the preferences'
  // "SolarAnywhereAPIRequest"); the requests go to it over https (SolarAnywhereRequestBase).
  std::string SolarAnywhereAddress = "service.solaranywhere.com/api/v2";
  std::string SolarAnywhereAvailabilityPath = "WeatherDataAvailability";
  std::string SolarAnywhereRequestPath = "WeatherData";
  std::string SolarAnywhereResultPath = "WeatherDataResult";
  std::string SolarAnywhereKey;
  // The key of the coverage check (the provider gives one per partner program); empty: the check is not asked.
  std::string SolarAnywhereCoverageKey;
  std::string SolarAnywhereTGYSource = "SolarAnywhereTGYLatest";
  std::string SolarAnywhereTGYColName;  // ";"-separated overrides of the default field names
  std::string SolarAnywhereHelpUrl = "https://www.solaranywhere.com/support/";
  // Where a user whose licence the service refuses is sent for assistance (the provider's support page).
  std::string SolarAnywhereSupportContact = "https://www.solaranywhere.com/support/";
  // The provider's home page; its API support page (where a key is made) lies under it.
  std::string SolarAnywhereSiteUrl = "https://www.solaranywhere.com/";
  // The base address of both requests and their paths (the three parts of the preferences' "SolcastAPIRequest").
  std::string SolcastAddress = "https://api.solcast.com.au/data/integrated/historical";
  std::string SolcastAvailabilityPath = "availability";
  std::string SolcastTMYPath = "tmy_hourly";
  std::string SolcastKey;
  // The user id that the service asks for: the user's own account id, never the program's usage statistics.
  std::string SolcastUserId;
  std::string SolcastTMYColName;
  // The provider's page for this program: the link label opens it and the request errors name it.
  std::string SolcastInfoUrl = "https://solcast.com/tarvik";
  // The provider's toolkit page for this program, where a registered user finds the key.
  std::string SolcastToolkitUrl = "https://toolkit.solcast.com.au/integration/tarvik";
  // The registration of a user (the request goes to this address + "/tarvik"), and the program's partner token
  // that it carries (given by the provider; empty: the service refuses the registration).
  std::string SolcastRegisterAddress = "https://api.solcast.com.au/register";
  std::string SolcastPartnerToken;
  std::string ElevationAddress = "https://api.open-elevation.com/api/v1";
  std::string TimeZoneAddress = "https://timeapi.io/api";
  std::string GeocodingAddress = "https://nominatim.openstreetmap.org";
  int ReadTimeoutMs = 10000;
};

// The settings in force: those set by SetImportWebSettings, else read from the preferences ("API" section: the
// keys "NSRDBAddress", "NSRDBAPIKey", "NSRDBEmail", "PVGISAddress", "SolargisAddress", "SolargisAPIKey",
// "SolarAnywhereAddress", "SolarAnywhereAPIKey", "SolarAnywhereCoverageKey", "SolarAnywhereTGYSource",
// "SolarAnywhereTGYColName", "SolcastAddress", "SolcastAPIKey", "SolcastUserId", "SolcastTMYColName",
// "SolcastPartnerToken", "SolcastToolkitUrl", "SolcastInfoUrl", "ElevationAddress",
// "TimeZoneAddress", "GeocodingAddress"; the registration address from "SolcastRegisterUrl" of section "Web"; the
// Solargis address from the preferences' SolargisRegisterUrl, an explicit "SolargisAddress" taking precedence; the
// Solcast address and paths from "SolcastAPIRequest", an explicit "SolcastAddress" taking precedence; the
// SolarAnywhere address and paths from "SolarAnywhereAPIRequest", an explicit "SolarAnywhereAddress" taking
// precedence), else the defaults above.
TImportWebSettings ImportWebSettings();
// The address the SolarAnywhere requests start with: "https://" and the host and path of the settings. An address
// stored with its scheme (the older preferences' form, a test service over http) is taken as it stands.
std::string SolarAnywhereRequestBase(const TImportWebSettings& aSettings);
// The requests' XML namespace: "http://" and the host and path.
std::string SolarAnywhereNamespace(const TImportWebSettings& aSettings);
// Replaces the settings for the whole process (a test's loopback server, a dialog's choice).
void SetImportWebSettings(const TImportWebSettings& aSettings);
// Back to the preferences.
void ResetImportWebSettings();

}  // namespace tarvik
