#pragma once
// The PVGIS service of the European Commission's Joint Research Centre: a typical year ("tmy") or an hourly series
// of one radiation database ("seriescalc") for a point, answered as CSV (lines before the column names, the column
// names, one line per hour stamped yyyymmdd:hhmm in universal time, then a legend). The same reader imports such an
// answer saved as a file.
#include <string>
#include <vector>

#include "meteo/import/meteo_import.h"
#include "meteo/meteo_sources.h"

namespace tarvik {

class IHttpClient;

class TReadPVGISwebAPI : public TMeteoImport {
 public:
  explicit TReadPVGISwebAPI(TGeoSite* aSiteDlg);
  std::string_view ClassName() const override { return "TReadPVGISwebAPI"; }

  // From the file CheminSource / NomFSource when one is named, else from the service.
  tErrorRec CreateAndFillCsvTable(bool aCheckMode) override;
  tErrorRec ReadHeader(bool aReset) override;
  tErrorRec ReadColumns() override;
  tErrorRec SetSourceInfo() override;
  tErrorRec ReadLineDate(int aLineIndex, TDate& aDate) override;
  tErrorRec ReadLineValues(int aLineIndex) override;

  // One request (and one retry on the public address when a configured address fails to connect).
  tErrorRec APIquery(tPVGISDBVer aVersion, const std::string& aService, std::vector<std::string>& aLines);
  void SetHttpClient(IHttpClient* aClient) { fClient = aClient; }

  int fColumnHeaderIndex = 0;
  std::string fApiToUse;  // empty: the typical-year service
  tPVGISDBVer fPVGISDBVer = vNone;

 private:
  // Fills the site from the "Latitude (decimal degrees): 45.000" lines of a saved answer.
  void ReadSavedHeader();
  IHttpClient* fClient = nullptr;
};

// The query parameters of a request for a site (degrees, "." decimals), in the service's order.
std::vector<std::string> PVGISQueryParams(double aLatitudeRad, double aLongitudeRad, bool aSeries,
                                          tSourceTypeMet aDatabase, tPVGISDBVer aVersion);

}  // namespace tarvik
