#pragma once
// A typical year of a web service for the site being edited (PVGIS or NREL NSRDB): the service is asked for the
// site's coordinates, its hours are written as one ".MET" file into a staging folder of the caller's (never into
// the meteo folder: the file joins the user's data only when the site is saved), and the site comes back with the
// monthly values of that year, its source and its default file name. Meant for a worker thread: the progress
// handler may ask to stop, and nothing of the caller's is touched until the caller takes the result.
#include <memory>
#include <string>

#include "meteo/import/meteo_import.h"
#include "meteo/meteo_sources.h"
#include "site/geo_site.h"
#include "util/core/error_rec.h"

namespace tarvik {

class IHttpClient;

struct TSiteWebImport {
  tErrorRec Error;
  std::unique_ptr<TGeoSite> Site;  // the site with the year's monthly values (only on success)
  std::string StagedMeteo;  // the path of the ".MET" file written into the staging folder (empty on failure)
};

// PVGIS typical year, database version aVersion. A year read more than 40 minutes off the site's legal time (the
// service answers in universal time) is read again shifted by one hour.
TSiteWebImport ImportPVGISTypicalYear(const TGeoSite& aSite, tPVGISDBVer aVersion, const std::string& aStagingDir,
                                      IHttpClient* aClient, TImportProgress aProgress = {});
// NREL NSRDB typical year of the data set aDataSet ("psmv3", "psmv3-hima" or "suny-international"; another name
// is refused with efIMP_NSRDB_NoData before any request).
TSiteWebImport ImportNSRDBTypicalYear(const TGeoSite& aSite, const std::string& aDataSet,
                                      const std::string& aStagingDir, IHttpClient* aClient,
                                      TImportProgress aProgress = {});

// Moves a staged ".MET" file into aFolder under its own name ("_TMY" for "_1990", as the site's); the new path, or an
// error record naming the file.
tErrorRec MoveStagedMeteo(const std::string& aStaged, const std::string& aFolder, std::string& aNewPath);

}  // namespace tarvik
