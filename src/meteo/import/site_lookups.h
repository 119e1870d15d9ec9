#pragma once
// Web look-ups for a site being edited: its altitude, its time zone, the coordinates of a place name, and the name
// of the place at some coordinates. They go through the program's HTTP client with the addresses of the settings
// (web_settings.h), answer "service unavailable" (efAPI_Connection_Error) when the service cannot be reached, and
// are never called by a file import: a file brings its site, or the user completes it. The Async forms run the
// request on a worker thread so that a dialog stays responsive while it waits.
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "site/geo_site.h"
#include "util/core/error_rec.h"

namespace tarvik {

class IHttpClient;

// The ground elevation (m) at the site's coordinates.
tErrorRec GetAltitude(const TGeoSite& aSite, double& aAltitude, IHttpClient* aClient = nullptr);
// The standard (winter) offset of legal time from universal time, hours, at the site's coordinates.
tErrorRec TimeZoneFromWeb(const TGeoSite& aSite, double& aTimeZone, IHttpClient* aClient = nullptr);
// The coordinates (radians) and the full name of the first place that a name designates.
tErrorRec GetCoordinates(const std::string& aPlace, double& aLatitude, double& aLongitude, std::string& aFullName,
                         IHttpClient* aClient = nullptr);
// The place (town, city or village) and country at the site's coordinates: into aSite's SiteName (when empty) and
// Country.
tErrorRec GetNearbySite(TGeoSite& aSite, IHttpClient* aClient = nullptr);

// The look-ups that complete a site's location. NearbySite answers one text of four fields separated by ';':
// place name, country, altitude (m) and time zone (h), any of them possibly empty; nothing when no answer came.
// TimeZoneFromWeb answers false when it found none.
struct TLocationLookups {
  std::function<std::optional<std::string>(const TGeoSite& aSite)> NearbySite;
  std::function<bool(const TGeoSite& aSite, double& aTimeZone)> TimeZoneFromWeb;
};
// The web's: the reverse geocoder gives the place and the country, the elevation service the altitude; the
// geocoder gives no time zone, so that field stays empty and the time zone comes from its own look-up.
TLocationLookups WebLocationLookups(IHttpClient* aClient = nullptr);

// The same on a worker thread: the result comes through the future.
struct TAltitudeAnswer {
  tErrorRec Error;
  double Altitude = 0;
};
std::future<TAltitudeAnswer> GetAltitudeAsync(const TGeoSite& aSite, IHttpClient* aClient = nullptr);
struct TTimeZoneAnswer {
  tErrorRec Error;
  double TimeZone = 0;
};
std::future<TTimeZoneAnswer> TimeZoneFromWebAsync(const TGeoSite& aSite, IHttpClient* aClient = nullptr);

}  // namespace tarvik
