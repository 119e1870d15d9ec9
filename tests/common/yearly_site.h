#pragma once
// A site of 45.8 degrees whose twelve months share a yearly global of aYearKWh kWh/m2 evenly (3.6 MJ per kWh), its
// name and file name aNomF: a data set of known yearly value for the comparison of meteo data.
#include <string>

#include "site/geo_site.h"

namespace tarvik::test {

inline void FillYearlySite(TGeoSite& bSite, const std::string& aNomF, double aYearKWh) {
  bSite.SiteName = aNomF;
  bSite.NomF = aNomF;
  bSite.Latitude = 0.8;
  for (int m = 1; m <= 12; ++m) bSite.GlobalM[static_cast<size_t>(m)] = aYearKWh / 12.0 * 3.6;
  bSite.SetSiteOption(lgoGlobMDef, true);
}

}  // namespace tarvik::test
