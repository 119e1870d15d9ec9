// The monthly values of a site read from outside files. First byte even: a Solargis monthly-values file checked
// and read as the import dialog does (the file, then each year it offers, then the average). Odd: the NASA-SSE
// grid, its three files (global, diffuse, temperature) separated by the line "#FILE#", read for a few sites.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "harness_common.h"
#include "meteo/import/import_conf.h"
#include "meteo/meteo_sources.h"
#include "site/monthly_files.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  if ((data[0] & 1) == 0) {
    const std::string path = fuzz::WriteScratchFile("Site_monthly.csv", text);
    TMeteoImportConf conf;
    conf.SetSourceType(tSourceTypeMet::stSolarGISMonth);
    if (conf.SetNomFSource(path).HasNoFatalError()) {
      const std::vector<std::pair<std::string, int>> years = conf.SolarGisYears();
      for (size_t k = 2; k < years.size() && k < 8; ++k) (void)conf.SetYear(years[k].second);
      (void)conf.SetYear(1);
      (void)conf.SetYear(0);
    }
    return 0;
  }
  const std::string folder = fuzz::ScratchFolder() + "/nasa_grid/";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::vector<std::string_view> parts = fuzz::SplitInput(text, "\n#FILE#\n");
  for (size_t k = 0; k < 3; ++k) {
    const std::string path = folder + kNasaGridFiles[k];
    if (k < parts.size())
      fuzz::WriteScratchFile("nasa_grid/" + std::string(kNasaGridFiles[k]), parts[k]);
    else
      std::filesystem::remove(path, ec);
  }
  for (const auto& [lat, lon] : {std::pair{47.07, 15.44}, std::pair{-33.5, 18.5}, std::pair{89.99, 179.99}}) {
    TGeoSite site;
    site.Latitude = lat * 0.017453292519943295;
    site.Longitude = lon * 0.017453292519943295;
    std::string message;
    (void)ReadNASA_New(site, message, 0, folder);
  }
  return 0;
}
