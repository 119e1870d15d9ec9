#pragma once
// The controller of a meteo import (behind the import dialog and the command line): the kind of source, the source
// and target files, the site being edited and the meteo object being prepared. It checks a chosen file (extension,
// header) with the reader that fits the kind, proposes default names, and runs the import: the hours are read, one
// .MET file per year is written and the site gets the monthly values of the whole period.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "meteo/import/meteo_import.h"
#include "meteo/meteo.h"
#include "meteo/meteo_sources.h"

namespace tarvik {

enum tImportState : uint8_t {
  isInit,
  isNomFIN_Chosen,
  isNomFIN_Valid,
  isParamsNotReady,
  isParamsReady,
  isImportError,
  isImported,
  isTemperNotReady,
  isTemperReady,
  isSourceReady,
  isMeteoGenerated,
  isSiteSaved,
  isMeteoSaved,
  isReadError
};
std::string ImportStateName(tImportState aState);

class TMeteoImportConf {
 public:
  TMeteoImportConf();
  ~TMeteoImportConf();
  TMeteoImportConf(const TMeteoImportConf&) = delete;
  TMeteoImportConf& operator=(const TMeteoImportConf&) = delete;

  void InitInst();
  void InitMeteo();
  void SetProgressHandler(TImportProgress aHandler) { fProgressHandler = std::move(aHandler); }

  tSourceTypeMet SourceType() const { return fSourceType; }
  void SetSourceType(tSourceTypeMet aSourceType);
  tImportState ImportState() const { return fImportState; }
  void SetImportState(tImportState aState);
  TMeteo& Meteo() { return *fMeteo; }
  TGeoSite& SiteDlg() { return *fSiteDlg; }
  const TGeoSite& SiteDlgConst() const { return *fSiteDlg; }
  const std::string& SourceFileName() const { return fNomFSource; }
  const std::string& TargetFileName() const { return fNomFCible; }
  void SetNomFCible(const std::string& aName) { fNomFCible = aName; }
  void SetCustomTargetFileName(const std::string& aName) {
    fNomFCible = aName;
    fFilenameChanged = true;
  }
  bool FileNameChanged() const { return fFilenameChanged; }
  void SetExtTempSource(const std::string& aName) { fExtTempSource = aName; }
  void SetSiteName(const std::string& aName);
  double GetTimeZone() const { return fSiteDlg->TimeZone; }
  void SetTimeZone(double aTimeZone);

  // Chooses and checks a source file: existence, extension, header by the kind's reader; the site read goes to
  // the dialog's site. A refused file leaves the state isInit and no source name.
  tErrorRec SetNomFSource(const std::string& aNomFSource);
  tErrorRec CheckSourceFileExtension();
  tErrorRec CheckFileHeader();
  tErrorRec VerifySite(int aOption);
  void SetDefaultFileNames();
  // Runs the import. The .MET files go to OutDir (the workspace's meteo folder when empty).
  tErrorRec GenerateMeteo(bool aFileNameChanged);

  void TransferSiteMetToSiteDlg();
  void TransferSiteDlgToSiteMet();

  // Where written files go, and who hears of each one.
  std::string OutDir;
  std::function<void(const std::string& path)> OnMeteoWritten;
  // The .MET files the last import wrote.
  std::vector<std::string> WrittenFiles;
  // What the header stage said (warnings included), for the caller's report.
  tErrorRec LastHeaderResult;

  tPVGISDBVer PVGISverDB = vNone;
  tSourceTypeMet PVGISradDB = tSourceTypeMet::stNone;

 private:
  tErrorRec OpenReadHeaderF(tSourceTypeMet aSourceType);
  tErrorRec OpenReadHourlyDataF(tSourceTypeMet aSourceType, const std::string& aNomFCible, bool aFilenameChanged);
  std::unique_ptr<TMeteoImport> CreateReader(tSourceTypeMet aSourceType);
  void SetFileNamesToMeteo();
  tErrorRec RunTypicalYearReader(bool aCheck);
  tErrorRec WriteMeteo();

  tSourceTypeMet fSourceType = tSourceTypeMet::stNone;
  tImportState fImportState = isInit;
  std::unique_ptr<TMeteo> fMeteo;
  std::unique_ptr<TGeoSite> fSiteDlg;
  tSourceTypeMet fSourceFileContents = tSourceTypeMet::stNone;
  std::string fNomFSource;
  std::string fNomFCible;
  std::string fExtTempSource;
  bool fFilenameChanged = false;
  TImportProgress fProgressHandler;
};

// The kind of an outside meteo file guessed from its extension and first lines (for "auto" on the command line):
// the standard hourly CSV ("#" header lines), TMY2, TMY3, EPW, a PVGIS answer, SAM/NSRDB files, a Meteonorm
// hourly export, Solargis, Vaisala or SolarAnywhere files; stNone when none fits.
tSourceTypeMet RecognizeMeteoFile(const std::string& aPath);

}  // namespace tarvik
