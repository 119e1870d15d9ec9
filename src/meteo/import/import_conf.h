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
#include "util/files/csv_table.h"

namespace tarvik {

class IHttpClient;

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
  // An empty handler clears the one stored: the readers then report no progress.
  void SetProgressHandler(TImportProgress aHandler) { fProgressHandler = std::move(aHandler); }
  // Kept for the dialogs' calling order; the work is done by SetSourceType and SetNomFSource.
  void InitMeteoImport() {}
  void SetSourceFileName(const std::string& /*aName*/) {}

  tSourceTypeMet SourceType() const { return fSourceType; }
  void SetSourceType(tSourceTypeMet aSourceType);
  tImportState ImportState() const { return fImportState; }
  void SetImportState(tImportState aState);
  TMeteo& Meteo() { return *fMeteo; }
  TGeoSite& SiteDlg() { return *fSiteDlg; }
  const TGeoSite& SiteDlgConst() const { return *fSiteDlg; }
  const std::string& SourceFileName() const { return fNomFSource; }
  const std::string& GetSourceFileName() const { return fNomFSource; }
  // The dialog site's name (empty without a site).
  std::string GetSiteName() const { return fSiteDlg ? fSiteDlg->SiteName : std::string(); }
  const std::string& TargetFileName() const { return fNomFCible; }
  void SetNomFCible(const std::string& aName) { fNomFCible = aName; }
  void SetCustomTargetFileName(const std::string& aName) {
    fNomFCible = aName;
    fFilenameChanged = true;
  }
  bool FileNameChanged() const { return fFilenameChanged; }
  void SetExtTempSource(const std::string& aName) { fExtTempSource = aName; }
  // The meteo's source text; set, it also becomes the site's when the site's values are monthly.
  const std::string& GetMeteoSourceM() const { return fMeteo->SourceM; }
  void SetMeteoSourceM(const std::string& aText);
  // When the dialog stores its controls: the site checked and the names proposed again for the sources that need
  // it, the source file and text of a monthly source filled in, the outside temperature source named.
  tErrorRec CommonStoreVariables();
  void SetSiteName(const std::string& aName);
  double GetTimeZone() const { return fSiteDlg->TimeZone; }
  void SetTimeZone(double aTimeZone);

  // Chooses and checks a source file: existence, extension, header by the kind's reader; the site read goes to
  // the dialog's site. A refused file leaves the state isInit and no source name.
  tErrorRec SetNomFSource(const std::string& aNomFSource);
  tErrorRec CheckSourceFileExtension();
  tErrorRec CheckFileHeader();
  // The check of a Solargis monthly-values file: the dialog's site receives its monthly values (the average of
  // the years for a file of several years, whose years fill SolarGisYears); an hourly Solargis file or a file in
  // the standard format is named as such (efIMP_IdentifiedSolarGisHourly, efIMP_IdentifiedStdTarvik), another
  // file refused with efIMP_NotSolarGis.
  tErrorRec CheckFHSolarGISMonth();
  // The header checks of the other kinds: the file's header read by the kind's reader into the meteo object, the
  // site read going to the dialog's site; a refused file is told in a box and leaves no source name (standard
  // files: state isImportError) or the state isInit (typical years).
  tErrorRec CheckFHTarvikStd();
  // SolarAnywhere: a file already in the standard format is read so; another is left to the SolarAnywhere reader
  // (the meteo's SourceTypeFmt set to it). The older layout (stSolarAnywhereTMY3) is checked by its reader.
  tErrorRec CheckFHSolarAnywhere();
  tErrorRec CheckFHCanEPW();
  tErrorRec CheckFHAshraeIWEC2();
  tErrorRec CheckFHMNormHour();
  tErrorRec CheckFHUSTMY2();
  // TM2 files as US TMY2, CSV files as the standard format.
  tErrorRec CheckFH3Tier();
  // The year taken from a Solargis monthly file of several years: 0 none chosen yet, 1 the average of every year,
  // else that year (its monthly values are read into the dialog's site). Also names the target files and the
  // site's source text after the choice.
  tErrorRec SetYear(int aYear);
  // The choices of a Solargis monthly file of several years: ("Please choose a year", 0), the average (1), then
  // each year with its deviation from the average, valued by the year.
  const std::vector<std::pair<std::string, int>>& SolarGisYears() const { return fSolarGISYears; }
  // The years found in a Satellight file.
  const std::vector<int>& SatellightYears() const { return fSatellightYears; }
  // The source file as a table, as the header checks read it (ReadCsvTable).
  const TCSVTable& SourceTable() const { return fSourceTable; }
  // Reads the source file into the table: its separator guessed from its first lines.
  tErrorRec ReadCsvTable();
  tSourceTypeMet SourceFileContents() const { return fSourceFileContents; }
  // The dialog's site checked (aOption: TGeoSite::VerifSite's), and the import state set from the check by the
  // kind's rule: VerifySiteUSTMY for the typical years whose temperatures are in the file, VerifySiteTarvikStd
  // (the monthly temperatures needed when the file has none) for the others.
  tErrorRec VerifySite(int aOption);
  void VerifySiteTarvikStd(const tErrorRec& aErrorRec);
  void VerifySiteUSTMY(const tErrorRec& aErrorRec);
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

  // The client of the web readers (the program's own when none).
  IHttpClient* HttpClient = nullptr;

  tPVGISDBVer PVGISverDB = vNone;
  tSourceTypeMet PVGISradDB = tSourceTypeMet::stNone;

 private:
  tErrorRec OpenReadHeaderF(tSourceTypeMet aSourceType);
  tErrorRec OpenReadHourlyDataF(tSourceTypeMet aSourceType, const std::string& aNomFCible, bool aFilenameChanged);
  std::unique_ptr<TMeteoImport> CreateReader(tSourceTypeMet aSourceType);
  void SetFileNamesToMeteo();
  tErrorRec RunTypicalYearReader(bool aCheck);
  tErrorRec RunTypicalYearReader(bool aCheck, tSourceTypeMet aKind);
  // The hourly temperatures built anew from the dialog site's monthly ones, which get the meteo's back.
  void RegenerateTemperatures();
  tErrorRec WriteMeteo();

  tSourceTypeMet fSourceType = tSourceTypeMet::stNone;
  tImportState fImportState = isInit;
  std::unique_ptr<TMeteo> fMeteo;
  std::unique_ptr<TGeoSite> fSiteDlg;
  tSourceTypeMet fSourceFileContents = tSourceTypeMet::stNone;
  std::vector<std::pair<std::string, int>> fSolarGISYears;
  std::vector<int> fSatellightYears;
  TCSVTable fSourceTable;
  std::string fNomFSource;
  std::string fNomFCible;
  std::string fExtTempSource;
  bool fFilenameChanged = false;
  // The last reading of hours was kept in its reader (a SolarAnywhere or Vaisala reading with warnings): the meteo
  // holds none of its hours.
  bool fReadLeftUncopied = false;
  TImportProgress fProgressHandler;
};

// The kind of an outside meteo file guessed from its extension and first lines (for "auto" on the command line):
// the standard hourly CSV ("#" header lines), TMY2, TMY3, EPW, a PVGIS answer, SAM/NSRDB files, a Meteonorm
// hourly export, Solargis, Vaisala or SolarAnywhere files; stNone when none fits.
tSourceTypeMet RecognizeMeteoFile(const std::string& aPath);

}  // namespace tarvik
