/*
 * Builds the settings record that the import code uses to reach its web services, by layering
 * non-empty values from InitVar over the defaults of TImportWebSettings. An override, once set,
 * replaces that whole result until it is reset. Nothing is cached: without an override each call
 * reads InitVar afresh. Two helpers derive the SolarAnywhere request base and namespace from the
 * one configured address.
 */
#include "meteo/import/web_settings.h"

#include <mutex>
#include <optional>

#include "base/environment/init_var.h"

namespace tarvik {

namespace {
std::mutex gMutex;
// Guarded by gMutex; when empty, the settings come from InitVar.
std::optional<TImportWebSettings> gOverride;
}  // namespace

TImportWebSettings ImportWebSettings() {
  {
    std::lock_guard lock(gMutex);
    // Returned as a copy made under the lock, so a later set or reset does not change what a
    // caller already holds.
    if (gOverride) return *gOverride;
  }
  TImportWebSettings s;
  // Without InitVar the plain defaults are the answer.
  if (!InitVar) return s;
  // An empty value leaves the field as it is, so a setting cannot blank out a default. Where a
  // field has several sources, the last non-empty one wins, which makes the order of the steps
  // below matter.
  const auto read = [](const char* key, std::string& field) {
    std::string v = InitVar->ReadString("API", key);
    if (!v.empty()) field = std::move(v);
  };
  read("NSRDBAddress", s.NSRDBAddress);
  read("NSRDBAPIKey", s.NSRDBKey);
  read("NSRDBEmail", s.NSRDBEmail);
  read("PVGISAddress", s.PVGISAddress);
  if (!InitVar->SolargisRegisterUrl.empty()) s.SolargisAddress = InitVar->SolargisRegisterUrl;
  // The service's test address (an "-integration" host, which also asks for more output formats) is reached only
  // through this key: the preferences' own register address is fixed.
  read("SolargisAddress", s.SolargisAddress);
  if (!InitVar->SolargisAPIBasicKey.empty()) s.SolargisKey = InitVar->SolargisAPIBasicKey;
  if (!InitVar->SolarAnywhereAPIUrl.empty()) s.SolarAnywhereAddress = InitVar->SolarAnywhereAPIUrl;
  if (!InitVar->SolarAnywhereGetAvailability.empty())
    s.SolarAnywhereAvailabilityPath = InitVar->SolarAnywhereGetAvailability;
  if (!InitVar->SolarAnywhereGetRequest.empty()) s.SolarAnywhereRequestPath = InitVar->SolarAnywhereGetRequest;
  if (!InitVar->SolarAnywhereGetResult.empty()) s.SolarAnywhereResultPath = InitVar->SolarAnywhereGetResult;
  read("SolarAnywhereAddress", s.SolarAnywhereAddress);
  read("SolarAnywhereAPIKey", s.SolarAnywhereKey);
  read("SolarAnywhereCoverageKey", s.SolarAnywhereCoverageKey);
  read("SolarAnywhereTGYSource", s.SolarAnywhereTGYSource);
  read("SolarAnywhereTGYColName", s.SolarAnywhereTGYColName);
  if (!InitVar->SolcastRequestUrl.empty()) s.SolcastAddress = InitVar->SolcastRequestUrl;
  if (!InitVar->SolcastGetAvailability.empty()) s.SolcastAvailabilityPath = InitVar->SolcastGetAvailability;
  if (!InitVar->SolcastGetTMY.empty()) s.SolcastTMYPath = InitVar->SolcastGetTMY;
  read("SolcastAddress", s.SolcastAddress);
  // The user id is the user's own setting, empty unless given: the installation's usage-statistics id is never sent
  // to an outside service, so that a request does not tie the installation to the person asking.
  read("SolcastUserId", s.SolcastUserId);
  read("SolcastTMYColName", s.SolcastTMYColName);
  read("SolcastAPIKey", s.SolcastKey);
  if (!InitVar->SolcastRegisterUrl.empty()) s.SolcastRegisterAddress = InitVar->SolcastRegisterUrl;
  if (!InitVar->PVGISColName.empty()) s.PVGISColName = InitVar->PVGISColName;
  // Comes after the PVGISAddress key was read, so a non-empty PVGISUrl wins over that key; for the
  // Solargis, SolarAnywhere and Solcast addresses the key wins.
  if (!InitVar->PVGISUrl.empty()) s.PVGISAddress = InitVar->PVGISUrl;
  // Any other version number keeps the default.
  if (InitVar->PVGISVersion == v5_1 || InitVar->PVGISVersion == v5_2)
    s.PVGISVersion = static_cast<tPVGISDBVer>(InitVar->PVGISVersion);
  if (!InitVar->PVGISTMY.empty()) s.PVGISTMY = InitVar->PVGISTMY;
  if (!InitVar->PVGISTimeSeries.empty()) s.PVGISTimeSeries = InitVar->PVGISTimeSeries;
  read("SolcastPartnerToken", s.SolcastPartnerToken);
  read("SolcastToolkitUrl", s.SolcastToolkitUrl);
  read("SolcastInfoUrl", s.SolcastInfoUrl);
  read("ElevationAddress", s.ElevationAddress);
  read("TimeZoneAddress", s.TimeZoneAddress);
  read("GeocodingAddress", s.GeocodingAddress);
  return s;
}

std::string SolarAnywhereRequestBase(const TImportWebSettings& aSettings) {
  const std::string& a = aSettings.SolarAnywhereAddress;
  return a.find("://") != std::string::npos ? a : "https://" + a;
}

std::string SolarAnywhereNamespace(const TImportWebSettings& aSettings) {
  const std::string& a = aSettings.SolarAnywhereAddress;
  const size_t scheme = a.find("://");
  return "http://" + (scheme != std::string::npos ? a.substr(scheme + 3) : a);
}

// Taken whole: a field left empty here stays empty, with no fallback to InitVar.
void SetImportWebSettings(const TImportWebSettings& aSettings) {
  std::lock_guard lock(gMutex);
  gOverride = aSettings;
}

void ResetImportWebSettings() {
  std::lock_guard lock(gMutex);
  gOverride.reset();
}

}  // namespace tarvik
