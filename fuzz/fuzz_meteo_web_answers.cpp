// The answers of the web services that the meteo import and the site's look-ups read (PVGIS and NSRDB CSV, the
// Solcast JSON, the SolarAnywhere XML, the Solargis JSON with its zip archive, the elevation, time-zone and place
// name JSON, the Solcast registration), served by a stand-in client in place of the network, then read by the pipeline into ".MET" files of
// a scratch folder as an import from the service would be.
//
// The first byte chooses the service, the rest holds the successive answers separated by the line "#ANSWER#";
// each answer is a status line (a number; 200 when it is none) and the body. A request past the last answer gets
// no connection.
#include <array>
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/environment/web_services.h"
#include "harness_common.h"
#include "meteo/import/read_pvgis.h"
#include "meteo/import/read_sam.h"
#include "meteo/import/site_lookups.h"
#include "meteo/import/web_api_readers.h"
#include "meteo/import/web_download.h"
#include "meteo/import/web_settings.h"
#include "meteo/meteo_sources.h"

using namespace tarvik;

namespace {

class TScriptedClient : public IHttpClient {
 public:
  explicit TScriptedClient(std::vector<std::string_view> aAnswers) : fAnswers(std::move(aAnswers)) {}
  tErrorRec Perform(const TWebRequest&, TWebResponse& aResponse, const TWebBodySink* aSink) override {
    tErrorRec r;
    if (fNext >= fAnswers.size()) {
      r.SetError(efAPI_Connection_Error, {}, "no answer");
      return r;
    }
    std::string_view a = fAnswers[fNext++];
    const size_t eol = a.find('\n');
    const std::string_view statusLine = a.substr(0, eol);
    int status = 0;
    for (char c : statusLine) {
      if (c < '0' || c > '9' || status > 999) {
        status = 0;
        break;
      }
      status = status * 10 + (c - '0');
    }
    if (status == 0) {
      aResponse.StatusCode = 200;
    } else {
      aResponse.StatusCode = status;
      a = eol == std::string_view::npos ? std::string_view() : a.substr(eol + 1);
    }
    if (aSink && aSink->Write) {
      if (!aSink->Write(a)) r.SetError(efAPI_Connection_Error, {}, "cancelled");
    } else {
      aResponse.Body.assign(a.data(), a.size());
    }
    return r;
  }

 private:
  std::vector<std::string_view> fAnswers;
  size_t fNext = 0;
};

constexpr double kDeg = 0.017453292519943295;

void SetSite(TGeoSite& s) {
  s.SiteName = "Somewhere";
  s.Latitude = 45 * kDeg;
  s.Longitude = 8 * kDeg;
  s.Altitude = 250;
  s.TimeZone = 1;
}

void Settings() {
  static const bool once = [] {
    TImportWebSettings s;
    const std::string base = "https://services.invalid";
    s.NSRDBAddress = s.PVGISAddress = s.SolargisAddress = s.SolarAnywhereAddress = s.SolcastAddress =
        s.ElevationAddress = s.TimeZoneAddress = s.GeocodingAddress = base;
    s.NSRDBKey = "nsrdbkey";
    s.NSRDBEmail = "someone@example.org";
    s.SolarAnywhereCoverageKey = "coverage";
    s.SolcastKey = "solcastkey";
    s.SolcastUserId = "user";
    s.ReadTimeoutMs = 1000;
    SetImportWebSettings(s);
    return true;
  }();
  (void)once;
}

template <class R>
void ImportWith(R& reader, const std::string& out) {
  reader.OutDir = out;
  const tErrorRec header = reader.OpenReadHeader();
  if (header.HasNoFatalError()) (void)reader.OpenReadHourlyData("Somewhere.MET", true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Settings();
  const std::vector<std::string_view> answers = fuzz::SplitInput(fuzz::AsText(data + 1, size - 1), "\n#ANSWER#\n");
  TScriptedClient client(answers);
  const std::string out = fuzz::ScratchFolder() + "/web_out";
  std::error_code ec;
  std::filesystem::remove_all(out, ec);
  std::filesystem::create_directories(out, ec);
  TGeoSite site;
  SetSite(site);
  switch (data[0] % 7) {
    case 0: {
      TReadPVGISwebAPI reader(&site);
      reader.SetHttpClient(&client);
      ImportWith(reader, out);
      break;
    }
    case 1: {
      TReadNSRDB reader(&site, tSourceTypeMet::stNREL_NSRDBTMY, {"psmv3", "tmy-2020"});
      reader.SiteMet.Latitude = site.Latitude;
      reader.SiteMet.Longitude = site.Longitude;
      reader.SetHttpClient(&client);
      ImportWith(reader, out);
      break;
    }
    case 2: {
      TReadSolcastAPI reader(&site);
      reader.SetHttpClient(&client);
      ImportWith(reader, out);
      break;
    }
    case 3: {
      TReadSolarAnywhereAPI reader(&site);
      reader.SetHttpClient(&client);
      if (reader.APIRegister(std::string(64, 'k')).HasNoFatalError()) ImportWith(reader, out);
      break;
    }
    case 4: {
      TReadSolargisAPI reader(&site);
      reader.SetHttpClient(&client);
      reader.SetPolling(0, 3);
      if (reader.SetKeyAndID(std::string(92, 'g'), std::string(36, 'x')).HasNoFatalError()) ImportWith(reader, out);
      break;
    }
    case 5: {
      double altitude = 0, zone = 0, lat = 0, lon = 0;
      std::string name;
      (void)GetAltitude(site, altitude, &client);
      (void)TimeZoneFromWeb(site, zone, &client);
      (void)GetCoordinates("Somewhere", lat, lon, name, &client);
      site.SiteName.clear();
      (void)GetNearbySite(site, &client);
      break;
    }
    default: {
      (void)TReadSolcastAPI::CheckCoverage(site.Latitude, site.Longitude, &client);
      (void)TReadSolarAnywhereAPI::CheckCoverage(site.Latitude, site.Longitude, &client);
      TReadSolarAnywhereAPI reader(&site);
      reader.SetHttpClient(&client);
      std::atomic<bool> cancel{false};
      if (FetchSolarAnywhereTGY(reader, std::string(64, 'k'), cancel, 0, 200).HasNoFatalError()) {
        reader.OutDir = out;
        (void)reader.OpenReadHourlyData("Somewhere.MET", true);
      }
      // The Solcast registration's answer (a JSON object, an error page, anything).
      TSolcastRegistration registration{"me@example.org", {}};
      (void)SolcastRegister(client, registration);
      break;
    }
  }
  std::filesystem::remove_all(out, ec);
  return 0;
}
