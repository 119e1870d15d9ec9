// The map page's inputs as the site dialog and the map picker read them (texts a web page writes): each line of
// the input is one report of the page, its six fields (latitude, longitude, altitude, locality, country, time
// zone) separated by tabs; the place look-ups answer with the next line. The accepted point then fills a site.
#include <string>
#include <vector>

#include "harness_common.h"
#include "site/geo_site.h"
#include "site/site_form_rules.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::AsText(data, size));
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size() && lines.size() < 64) {
    const size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  size_t next = 0;
  TMapPageReader reader;
  reader.FindPlace = [&](const std::string&) { return next + 1 < lines.size() ? lines[next + 1] : std::string(); };
  reader.NearbyPlace = [&](double, double) { return next + 1 < lines.size() ? lines[next + 1] : std::string(); };
  reader.OnNotFound = [](const std::string&) {};
  for (next = 0; next < lines.size(); ++next) {
    std::vector<std::string> f(6);
    size_t at = 0, k = 0;
    const std::string& l = lines[next];
    while (k < 6) {
      const size_t tab = l.find('\t', at);
      f[k++] = l.substr(at, tab == std::string::npos ? std::string::npos : tab - at);
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    NormaliseMapLongitude(f[1]);
    reader.Update(f[0], f[1], f[2], f[3], f[4], f[5]);
  }
  TGeoSite site;
  reader.AcceptInto(site);
  site.VerifSite();
  DegreesToDms(site.Latitude / 0.017453292519943295);
  return 0;
}
