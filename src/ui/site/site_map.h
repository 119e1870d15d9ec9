#pragma once
// The interactive map of the site dialog and of the map picker window: a web page (Leaflet) whose hidden inputs
// carry the picked point, as texts in decimal degrees, under the ids LatValue, LngValue, AltValue, LocValue,
// CountryValue, TimezoneValue, LatLngPrecisionValue, StatusValue, SiteLatValue, SiteLngValue and
// UpdateCounterValue. The page tells the program through a web channel whenever an input changed; the program
// writes inputs back (the site's own point, a searched place's coordinates). The windows see only TMapPage, so that
// they are tested on a stub page and built without the web engine (the map then says it is not available).
// One page in the toolkit's web engine stands for the two browser windows of the Windows desktop (the Edge control
// driven by scripts on a timer, the Internet Explorer control with its proxy headers) and for the registry's
// browser-emulation value: none of those exists on this platform, and the page's events replace the polling.
#include <functional>
#include <map>
#include <memory>

#include <QString>
#include <QWidget>

#include "site/site_form_rules.h"

namespace tarvik {
class IHttpClient;
}

namespace tarvik::ui {

// The map tab's or window's states, as the page reports them.
enum tMapState : int { msNotBuilt, msLoading, msReady, msOffline };

class TMapPage {
 public:
  virtual ~TMapPage() = default;
  // The view to lay out in the window.
  virtual QWidget* View() = 0;
  // Loads the page centred on a point (degrees); the tile address comes from the setting ("Map", "TileAddress").
  virtual void Load(double aLatDeg, double aLngDeg) = 0;
  virtual tMapState State() const = 0;
  // The input's last value reported by the page ("" when none).
  QString Value(const QString& aId) const;
  // Writes an input of the page (remembered here too).
  virtual void SetValue(const QString& aId, const QString& aValue) = 0;
  // The page reported new input values (called on the interface thread).
  std::function<void()> OnChanged;
  // The state changed (loaded, tiles unreachable ...).
  std::function<void()> OnStateChanged;

 protected:
  std::map<QString, QString> fValues;
};

// The value of the page's input element of that name ("" when none), and writing it: the map windows read and
// write the page through these two.
QString GetHtmlInputValue(const QString& aName, const TMapPage& aDocument);
void SetHtmlInputValue(const QString& aName, TMapPage& aDocument, const QString& aText);

// The map page of this build: the web engine's, or a panel that says the map is not built in.
using TMapPageFactory = std::function<std::unique_ptr<TMapPage>(QWidget* aParent)>;
std::unique_ptr<TMapPage> CreateMapPage(QWidget* aParent);
// Replaces the factory (tests install a stub page); an empty one restores the build's own.
void SetMapPageFactory(TMapPageFactory aFactory);

// A web look-up of the map's windows (a place's coordinates, the place at a point) never blocks the window: aWork
// runs on a worker under the progress window, which the user may abort. False when aborted or when aWork failed.
bool RunWebLookUp(QWidget* aOwner, const std::function<bool()>& aWork);

// The page reader's look-ups through the geographic web services, each under RunWebLookUp over aOwner, with the
// client aClient answers (the program's own for null).
void SetMapWebLookUps(TMapPageReader& bReader, QWidget* aOwner, std::function<IHttpClient*()> aClient);

// The tile address of the setting, by default OpenStreetMap's.
QString MapTileAddress();
// The page's text: the Leaflet map and its inputs (the script and style of the installed Leaflet library).
QString MapPageHtml();

}  // namespace tarvik::ui
