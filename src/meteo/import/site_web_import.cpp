#include "meteo/import/site_web_import.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include "meteo/import/read_pvgis.h"
#include "meteo/import/read_sam.h"
#include "meteo/import/site_source.h"
#include "site/site_form_rules.h"
#include "site/site_import.h"

namespace tarvik {

namespace {

// A year stamped more than this many minutes off legal time was answered in another hour's convention. Kept here
// rather than read from hidden parameter 4: that parameter holds 30 minutes for the meteo checks that read it.
constexpr double kSiteImportTimeShiftLimitMin = 40.0;
// The web imports' "_1990" rule: names longer than 5 characters, the "_1990" in their last 10.
std::string RenameWebYear1990(const std::string& aName) { return RenameTypicalYear1990(aName, 5, 10); }

// The site as the service is asked for it: names and coordinates only, no monthly values.
void SiteWebImportWorkingSite(const TGeoSite& aSite, TGeoSite& bWorking) {
  bWorking.InitInst();
  bWorking.CopyPartial(3, aSite);
}

// The header and the hours of a reader whose embedded site is the working site; the first error kept.
tErrorRec SiteWebImportRead(TMeteoImport& aReader, TGeoSite& aWorking) {
  tErrorRec r = aReader.OpenReadHeader();
  if (r.HasFatalError()) return r;
  aWorking.DateBegAcc = aReader.DateDebF;
  aWorking.DateEndAcc = aReader.DateFinF;
  const tErrorRec data = aReader.OpenReadHourlyData({}, false);
  if (data.GetSeverity() > r.GetSeverity()) r = data;
  return r;
}

// The site the caller gets: the year's site under its source and default name.
void SiteWebImportFinish(TMeteoImport& aReader, TGeoSite& aWorking, const TGeoSite& aAsked, tSourceTypeMet aKind,
                         TSiteWebImport& bOut) {
  auto out = std::make_unique<TGeoSite>();
  TGeoSite& site = *out;
  site.CopyInst(aReader.SiteMet);
  site.CopyMeteo(aWorking);
  // The names and the position are the user's, not the service's grid cell.
  site.CopyPartial(1, aAsked);
  site.Latitude = aAsked.Latitude;
  site.Longitude = aAsked.Longitude;
  site.SetSourceType(aKind);
  site.SourceValM = SourceValMDefault(site);
  site.NomF = RenameWebYear1990(site.NomFDefault());
  site.ResetModifVal();
  bOut.Site = std::move(out);
  if (!aReader.WrittenFiles.empty()) bOut.StagedMeteo = aReader.WrittenFiles.back();
}

// Nothing of a failed import stays in the staging folder.
void SiteWebImportDropFiles(const TMeteoImport& aReader) {
  std::error_code ec;
  for (const std::string& f : aReader.WrittenFiles) std::filesystem::remove(f, ec);
}

}  // namespace

TSiteWebImport ImportPVGISTypicalYear(const TGeoSite& aSite, tPVGISDBVer aVersion, const std::string& aStagingDir,
                                      IHttpClient* aClient, TImportProgress aProgress) {
  TSiteWebImport out;
  TGeoSite working;
  SiteWebImportWorkingSite(aSite, working);
  auto reader = std::make_unique<TReadPVGISwebAPI>(&working);
  const auto setup = [&](TReadPVGISwebAPI& r) {
    r.SetHttpClient(aClient);
    r.OutDir = aStagingDir;
    r.fPVGISDBVer = aVersion;
    r.TypeM = "TMY";
    r.SourceTypeOrig = tSourceTypeMet::stPVGISweb;
    r.SiteMet.CopyInst(working);
    r.SiteMet.SetSourceType(tSourceTypeMet::stPVGISweb);
    if (aProgress) r.SetProgressHandler(aProgress);
  };
  setup(*reader);
  out.Error = SiteWebImportRead(*reader, working);
  if (out.Error.HasNoFatalError() && std::fabs(reader->TimeShiftM[0]) > kSiteImportTimeShiftLimitMin) {
    const int shift = reader->TimeShiftM[0] > 0 ? 1 : -1;
    SiteWebImportDropFiles(*reader);
    SiteWebImportWorkingSite(aSite, working);
    reader = std::make_unique<TReadPVGISwebAPI>(&working);
    setup(*reader);
    reader->HourShift = shift;
    out.Error = SiteWebImportRead(*reader, working);
  }
  if (out.Error.HasFatalError() || reader->WrittenFiles.empty()) {
    if (out.Error.HasNoFatalError()) out.Error.SetError(efIMP_NoDataImported);
    SiteWebImportDropFiles(*reader);
    return out;
  }
  SiteWebImportFinish(*reader, working, aSite, tSourceTypeMet::stPVGISweb, out);
  return out;
}

TSiteWebImport ImportNSRDBTypicalYear(const TGeoSite& aSite, const std::string& aDataSet,
                                      const std::string& aStagingDir, IHttpClient* aClient,
                                      TImportProgress aProgress) {
  TSiteWebImport out;
  tSourceTypeMet origin;
  if (aDataSet.find("psmv3-hima") != std::string::npos)
    origin = tSourceTypeMet::stNREL_PSMv3HIMA;
  else if (aDataSet.find("psmv3") != std::string::npos)
    origin = tSourceTypeMet::stNREL_PSMv3;
  else if (aDataSet.find("suny") != std::string::npos)
    origin = tSourceTypeMet::stNREL_SUNY;
  else {
    out.Error.SetError(efIMP_NSRDB_NoData);
    return out;
  }
  TGeoSite working;
  SiteWebImportWorkingSite(aSite, working);
  TReadNSRDB reader(&working, tSourceTypeMet::stNREL_NSRDBTMY, {aDataSet, "tmy"});
  reader.SetHttpClient(aClient);
  reader.OutDir = aStagingDir;
  reader.fCallFromSite = true;
  reader.TypeM = "TMY";
  reader.SourceTypeOrig = origin;
  reader.SiteMet.CopyInst(working);
  reader.SiteMet.SetSourceType(tSourceTypeMet::stNREL_NSRDBTMY);
  if (aProgress) reader.SetProgressHandler(aProgress);
  out.Error = SiteWebImportRead(reader, working);
  if (out.Error.HasFatalError() || reader.WrittenFiles.empty()) {
    if (out.Error.HasNoFatalError()) out.Error.SetError(efIMP_NoDataImported);
    SiteWebImportDropFiles(reader);
    return out;
  }
  SiteWebImportFinish(reader, working, aSite, tSourceTypeMet::stNREL_NSRDBTMY, out);
  out.Site->SourceValM += " " + std::string(SourceTypeCatalogueField(origin, scfDescription)) +
                         std::string(SourceTypeCatalogueField(origin, scfYears));
  return out;
}

tErrorRec MoveStagedMeteo(const std::string& aStaged, const std::string& aFolder, std::string& aNewPath) {
  tErrorRec r;
  std::error_code ec;
  std::filesystem::create_directories(aFolder, ec);
  // The typical year's file takes the same "_TMY" name as its site.
  const std::filesystem::path target =
      std::filesystem::path(aFolder) / RenameWebYear1990(std::filesystem::path(aStaged).filename().string());
  std::filesystem::rename(aStaged, target, ec);
  if (ec) {
    // Across file systems a rename cannot move: copy, then remove.
    ec.clear();
    std::filesystem::copy_file(aStaged, target, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) std::filesystem::remove(aStaged, ec);
  }
  if (ec) {
    r.SetError(efIOF_ErrorWritingFile, {}, target.string());
    return r;
  }
  aNewPath = target.string();
  return r;
}

}  // namespace tarvik
