/*
 * Shows a Leaflet map in a web view and mirrors the page's input fields in fValues, the one place
 * callers read them from. Values travel both ways: the page's script sends all its inputs as JSON
 * through the bridge, and SetValue stores a value and pushes it into the page. CreateMapPage
 * chooses between an installed factory, the web page and a label for builds without the web
 * engine. The place and altitude look-ups run behind a progress window and answer the map reader
 * with strings separated by semicolons.
 */
#include "ui/site/site_map.h"

#include <unistd.h>

#include <cstdlib>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "meteo/import/site_lookups.h"
#include "site/geo_site.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_text.h"
#include "util/text/number_format.h"

#ifdef TARVIK_WEBENGINE
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "ui/site/map_bridge.h"
#endif

namespace tarvik::ui {

namespace {

// The installed Leaflet library (the page's script and style are read from there).
constexpr const char* kSiteMapLeafletDir = "/usr/share/javascript/leaflet/";
constexpr const char* kSiteMapDefaultTiles = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";

// The function-local static exists from its first use, whatever the start-up order of other files;
// it stays empty until SetMapPageFactory fills it.
TMapPageFactory& SiteMapFactory() {
  static TMapPageFactory factory;
  return factory;
}

// Without the web engine the tab keeps its place and says why it shows no map.
class TNoMapPage : public TMapPage {
 public:
  explicit TNoMapPage(QWidget* aParent) : fLabel(new QLabel(aParent)) {
    fLabel->setAlignment(Qt::AlignCenter);
    fLabel->setWordWrap(true);
    fLabel->setText(UiText("MapNotBuiltIn", toCapital));
  }
  QWidget* View() override { return fLabel; }
  void Load(double, double) override {}
  tMapState State() const override { return msNotBuilt; }
  // With no page to report back, the stored value is what Value returns, and OnChanged is not
  // called.
  void SetValue(const QString& aId, const QString& aValue) override { fValues[aId] = aValue; }

 private:
  QLabel* fLabel;
};

#ifdef TARVIK_WEBENGINE
class TWebMapPage : public TMapPage {
 public:
  explicit TWebMapPage(QWidget* aParent) {
    // The web engine's sandbox refuses to start for the super-user: it must be told before its first use.
    if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    fView = new QWebEngineView(aParent);
    fView->setObjectName(QStringLiteral("mapView"));
    // The page gets a file address as its base, so the view must be allowed to fetch remote tiles
    // from it.
    fView->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    fView->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    fChannel = new QWebChannel(fView);
    fBridge = new TMapBridge(fView);
    // The page's script looks the object up as channel.objects.bridge, so this name must match it.
    fChannel->registerObject(QStringLiteral("bridge"), fBridge);
    fView->page()->setWebChannel(fChannel);
    // A report overwrites the ids it carries. Values are stored before OnChanged runs, so its
    // handler reads the new ones.
    fBridge->OnInputs = [this](const QString& aJson) {
      const QJsonObject o = QJsonDocument::fromJson(aJson.toUtf8()).object();
      for (auto it = o.begin(); it != o.end(); ++it) fValues[it.key()] = it.value().toString();
      // Only a loading page becomes ready here; once offline, a click's report leaves the state
      // alone and only a loaded tile brings it back.
      if (fState == msLoading) SetState(msReady);
      if (OnChanged) OnChanged();
    };
    fBridge->OnTiles = [this](bool aOk) { SetState(aOk ? msReady : msOffline); };
    // Success is ignored on purpose: the page counts as ready when its script reports or a tile
    // loads, not when the document has arrived.
    QObject::connect(fView, &QWebEngineView::loadFinished, fView, [this](bool aOk) {
      if (!aOk) SetState(msOffline);
    });
  }
  QWidget* View() override { return fView; }
  // Takes degrees and writes them with five decimals and a point, so 46.2 becomes 46.20000, a
  // valid script number in any locale. The state is set to loading before the page starts, since
  // the first report turns only that state into ready. The base address ends with a slash so that
  // leaflet.js and leaflet.css resolve inside the library's folder.
  void Load(double aLatDeg, double aLngDeg) override {
    QString html = MapPageHtml();
    html.replace(QStringLiteral("%LAT%"), QString::number(aLatDeg, 'f', 5));
    html.replace(QStringLiteral("%LNG%"), QString::number(aLngDeg, 'f', 5));
    SetState(msLoading);
    fView->setHtml(html, QUrl::fromLocalFile(QString::fromLatin1(kSiteMapLeafletDir)));
  }
  tMapState State() const override { return fState; }
  // Before the page's script exists the push does nothing, and the first report then replaces the
  // stored value with the page's own. Setting LatValue or LngValue makes the page report again, so
  // setting both gives two reports, the first with the old longitude if latitude goes first.
  void SetValue(const QString& aId, const QString& aValue) override {
    fValues[aId] = aValue;
    // Ids and values go into the script as JSON strings: a place name cannot break out of them.
    const QString id = QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("v"), aId}}).toJson(QJsonDocument::Compact));
    const QString v = QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("v"), aValue}}).toJson(QJsonDocument::Compact));
    // Both arguments go in through one arg call, so a "%2" inside the id is not taken for a
    // placeholder.
    fView->page()->runJavaScript(QStringLiteral("if (window.setInput) setInput(%1.v, %2.v);").arg(id, v));
  }

 private:
  // Tiles report one by one; listeners hear only of real changes.
  void SetState(tMapState aState) {
    if (aState == fState) return;
    fState = aState;
    if (OnStateChanged) OnStateChanged();
  }
  QWebEngineView* fView = nullptr;
  QWebChannel* fChannel = nullptr;
  TMapBridge* fBridge = nullptr;
  tMapState fState = msLoading;
};
#endif

}  // namespace

// An unknown id reads as empty, just like an empty input.
QString TMapPage::Value(const QString& aId) const {
  const auto it = fValues.find(aId);
  return it == fValues.end() ? QString() : it->second;
}

QString GetHtmlInputValue(const QString& aName, const TMapPage& aDocument) { return aDocument.Value(aName); }

void SetHtmlInputValue(const QString& aName, TMapPage& aDocument, const QString& aText) {
  aDocument.SetValue(aName, aText);
}

// True only when the work succeeded and the run ended as done. The last Update is called before ok
// is tested, so it happens after failed work too.
bool RunWebLookUp(QWidget* aOwner, const std::function<bool()>& aWork) {
  TThreadProgressForm progress(aOwner, UiText("UpdatingGeoData", toCapital));
  return progress.Run([&aWork](TProgressSink& aSink) {
    aSink.Update(0.0, T("PleaseWait", toCapital));
    const bool ok = aWork();
    return aSink.Update(1.0, {}) && ok;
  }) == trDone;
}

// The reader speaks degrees and the look-ups radians, hence the factor pi/180. The lambdas outlive
// this call, so they copy aClient and ask it for the client at each look-up; aOwner must live as
// long as the reader uses them.
void SetMapWebLookUps(TMapPageReader& bReader, QWidget* aOwner, std::function<IHttpClient*()> aClient) {
  constexpr double kMapLookUpDeg = 0.017453292519943295;
  bReader.FindPlace = [aOwner, aClient](const std::string& aPlace) {
    double lat = 0, lon = 0;
    std::string full;
    if (!RunWebLookUp(aOwner, [&] { return GetCoordinates(aPlace, lat, lon, full, aClient()).HasNoFatalError(); }))
      return std::string();
    // Latitude 0.8 and longitude 0.1 radians give "45.83662;5.72958;". A failed look-up gives an
    // empty string instead.
    return ReStrCompact(lat / kMapLookUpDeg, 5) + ";" + ReStrCompact(lon / kMapLookUpDeg, 5) + ";";
  };
  bReader.NearbyPlace = [aOwner, aClient](double aLat, double aLng) {
    TGeoSite s;
    s.Latitude = aLat * kMapLookUpDeg;
    s.Longitude = aLng * kMapLookUpDeg;
    std::string answer;
    // The result can be ignored: answer is written once, after all three requests, so it is either
    // empty or complete.
    RunWebLookUp(aOwner, [&] {
      IHttpClient* client = aClient();
      if (!GetNearbySite(s, client).HasNoFatalError()) return false;
      double alt = 0, tz = 0;
      // Altitude and time zone are optional. A failure leaves the field empty but keeps its
      // semicolon, as in "Name;Country;;1", so the positions stay fixed.
      const std::string a = GetAltitude(s, alt, client).HasNoFatalError() ? ReStrCompact(alt, 0) : std::string();
      const std::string z = TimeZoneFromWeb(s, tz, client).HasNoFatalError() ? ReStrCompact(tz, 1) : std::string();
      answer = s.SiteName + ";" + s.Country + ";" + a + ";" + z;
      return true;
    });
    return answer;
  };
}

// An installed factory wins over the built-in pages, in either kind of build.
std::unique_ptr<TMapPage> CreateMapPage(QWidget* aParent) {
  if (SiteMapFactory()) return SiteMapFactory()(aParent);
#ifdef TARVIK_WEBENGINE
  return std::make_unique<TWebMapPage>(aParent);
#else
  return std::make_unique<TNoMapPage>(aParent);
#endif
}

// Affects pages created afterwards; an empty function brings the built-in choice back.
void SetMapPageFactory(TMapPageFactory aFactory) { SiteMapFactory() = std::move(aFactory); }

// A missing settings object and an empty setting both give the default address.
QString MapTileAddress() {
  std::string v = InitVar ? InitVar->ReadString("Map", "TileAddress") : std::string();
  return QString::fromStdString(v.empty() ? std::string(kSiteMapDefaultTiles) : v);
}

// Fills in only the tile address; %LAT% and %LNG% remain for Load to replace.
QString MapPageHtml() {
  // The ids in the script are the keys of fValues. A click writes the point, empties altitude,
  // time zone and country, which belonged to the previous point, and reports; Enter in the search
  // box only reports. To show the site's marker, set SiteLatValue and SiteLngValue first and then
  // UpdateCounterValue to "1", because that last step reads them and resets the counter to "0".
  QString html = QStringLiteral(R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<link rel="stylesheet" href="leaflet.css">
<script src="leaflet.js"></script>
<script src="qrc:///qtwebchannel/qwebchannel.js"></script>
<style>
html, body, #map { height: 100%; margin: 0; }
#LocValue { position: absolute; top: 10px; left: 54px; z-index: 1000; width: 260px; padding: 4px; }
</style></head>
<body>
<input id="LocValue" type="text" placeholder="Search a place or coordinates, then Enter">
<div id="map"></div>
<input type="hidden" id="LatValue"><input type="hidden" id="LngValue"><input type="hidden" id="AltValue">
<input type="hidden" id="CountryValue"><input type="hidden" id="TimezoneValue">
<input type="hidden" id="LatLngPrecisionValue" value="5"><input type="hidden" id="StatusValue">
<input type="hidden" id="SiteLatValue"><input type="hidden" id="SiteLngValue">
<input type="hidden" id="UpdateCounterValue" value="0">
<script>
var ids = ["LatValue", "LngValue", "AltValue", "LocValue", "CountryValue", "TimezoneValue",
           "LatLngPrecisionValue", "StatusValue", "SiteLatValue", "SiteLngValue", "UpdateCounterValue"];
var bridge = null, marker = null, siteMarker = null;
function el(id) { return document.getElementById(id); }
function report() {
  if (!bridge) return;
  var o = {};
  ids.forEach(function (id) { o[id] = el(id).value; });
  bridge.changed(JSON.stringify(o));
}
var map = L.map("map").setView([%LAT%, %LNG%], 6);
var tiles = L.tileLayer(%TILES%, { maxZoom: 18, attribution: "&copy; OpenStreetMap contributors" });
tiles.on("tileerror", function () { if (bridge) bridge.tiles(false); });
tiles.on("tileload", function () { if (bridge) bridge.tiles(true); });
tiles.addTo(map);
function placeMarker() {
  var lat = parseFloat(el("LatValue").value), lng = parseFloat(el("LngValue").value);
  if (isNaN(lat) || isNaN(lng)) return;
  if (marker) marker.setLatLng([lat, lng]); else marker = L.marker([lat, lng]).addTo(map);
  map.panTo([lat, lng]);
}
function showSite() {
  var lat = parseFloat(el("SiteLatValue").value), lng = parseFloat(el("SiteLngValue").value);
  el("UpdateCounterValue").value = "0";
  if (isNaN(lat) || isNaN(lng)) return;
  if (siteMarker) siteMarker.setLatLng([lat, lng]);
  else siteMarker = L.circleMarker([lat, lng], { radius: 6, color: "#c03000" }).addTo(map);
}
function setInput(id, v) {
  var e = el(id);
  if (!e) return;
  e.value = v;
  if (id === "LatValue" || id === "LngValue") placeMarker();
  if (id === "UpdateCounterValue" && v === "1") showSite();
  if (id === "LatValue" || id === "LngValue") report();
}
map.on("click", function (ev) {
  el("LatValue").value = ev.latlng.lat.toFixed(5);
  el("LngValue").value = ev.latlng.lng.toFixed(5);
  el("AltValue").value = ""; el("TimezoneValue").value = ""; el("CountryValue").value = "";
  placeMarker();
  report();
});
el("LocValue").addEventListener("keydown", function (ev) { if (ev.key === "Enter") report(); });
new QWebChannel(qt.webChannelTransport, function (channel) { bridge = channel.objects.bridge; report(); });
</script></body></html>)HTML");
  // The address goes into the script as a JSON string, whatever the setting holds.
  QString tiles = QString::fromUtf8(QJsonDocument(QJsonArray{MapTileAddress()}).toJson(QJsonDocument::Compact));
  // The address was wrapped in an array to be encoded; dropping the first and last character
  // removes the brackets, so ["a"] becomes "a" with its quotes.
  tiles = tiles.mid(1, tiles.size() - 2);
  html.replace(QStringLiteral("%TILES%"), tiles);
  return html;
}

}  // namespace tarvik::ui
