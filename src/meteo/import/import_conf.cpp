#include "meteo/import/import_conf.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#include "base/objects/countries.h"
#include "meteo/import/read_pvgis.h"
#include "meteo/import/read_sam.h"
#include "meteo/import/read_tarvik_std.h"
#include "meteo/import/site_source.h"
#include "meteo/import/typical_year_readers.h"
#include "meteo/import/web_settings.h"
#include "meteo/import/vendor_readers.h"
#include "site/monthly_files.h"
#include "site/site_import.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/core/global_vars.h"
#include "util/files/buf_str.h"
#include "util/files/file_errors.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/files/read_limits.h"
#include "util/text/dates.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
using enum tSourceTypeMet;
constexpr uint16_t kWarningIcon = 48;

std::string ErrorCaption() { return CapitalizeStr(T("Error")); }

std::string FolderOf(const std::string& path) {
  const std::filesystem::path p(path);
  std::string d = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

bool IsOneOf(tSourceTypeMet k, std::initializer_list<tSourceTypeMet> kinds) {
  return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
}

bool IsNSRDBKind(tSourceTypeMet k) { return IsOneOf(k, {stNREL_NSRDB30, stNREL_NSRDB60, stNREL_NSRDBTMY}); }

std::string Description(tSourceTypeMet k) { return std::string(SourceTypeCatalogueField(k, scfDescription)); }
}  // namespace

std::string ImportStateName(tImportState aState) {
  static const char* kNames[] = {"Init",         "NomFIN_Chosen",  "NomFIN_Valid", "ParamsNotReady", "ParamsReady",
                                 "ImportError",  "Imported",       "TemperNotReady", "TemperReady",  "SourceReady",
                                 "MeteoGenerated", "SiteSaved",    "MeteoSaved",   "ReadError"};
  return aState <= isReadError ? kNames[aState] : std::string();
}

TMeteoImportConf::TMeteoImportConf() : fMeteo(std::make_unique<TMeteo>()), fSiteDlg(std::make_unique<TGeoSite>()) {
  InitInst();
}

TMeteoImportConf::~TMeteoImportConf() = default;

void TMeteoImportConf::InitInst() {
  fNomFSource.clear();
  fNomFCible.clear();
  fExtTempSource.clear();
  fMeteo->SourceM.clear();
  fSourceFileContents = tSourceTypeMet::stNone;
  fSolarGISYears.clear();
  fSatellightYears.clear();
  fFilenameChanged = false;
  fSiteDlg->InitInst();
  fSiteDlg->Latitude = fSiteDlg->Longitude = fSiteDlg->Altitude = 0;
  // The site's source kind follows the kind of import (both Solargis files are one source).
  if (IsOneOf(fSourceType, {stSolarGISHour, stSolarGISMonth}))
    fSiteDlg->SetSourceType(stSolarGIS);
  else if (fSourceType == stSodaHelioClim)
    fSiteDlg->SetSourceType(stSodaHC3);
  else if (IsOneOf(fSourceType, {stAshraeIWEC2, stCanEPW, stEPW, stExploradorSolar, stMeteonormFile, stPVGISweb, stReuniWatt,
                                 stSatellight, stSolarAnywhere, stSolarProspector, stVaisala, stVortexSolar,
                                 stTarvikStd, st3E, stNASA, stUSTMY2, st3Tier, stSolarAnywhereTMY3, stNREL_SAM,
                                 stNREL_NSRDB30, stNREL_NSRDB60, stNREL_NSRDBTMY}))
    fSiteDlg->SetSourceType(fSourceType);
  // The SAM and NSRDB files bring their elevation: it is taken from the file unless the user gave one close to it.
  if (IsOneOf(fSourceType, {stNREL_SAM, stNREL_NSRDB30, stNREL_NSRDB60, stNREL_NSRDBTMY}))
    fSiteDlg->Altitude = std::nan("");
  InitMeteo();
}

void TMeteoImportConf::InitMeteo() {
  fMeteo = std::make_unique<TMeteo>();
  fMeteo->SiteMet.CopyInst(*fSiteDlg);
  fMeteo->ClearOptions();
  fMeteo->SourceM.clear();
  fMeteo->SourceTypeFmt = fSourceType;
}

void TMeteoImportConf::SetSourceType(tSourceTypeMet aSourceType) {
  if (fMeteo->SourceTypeFmt == tSourceTypeMet::stNone) fMeteo->SourceTypeFmt = aSourceType;
  if (aSourceType == fSourceType) return;
  fSourceType = aSourceType;
  fMeteo->SourceTypeFmt = aSourceType;
  SetImportState(isInit);
}

void TMeteoImportConf::SetImportState(tImportState aState) {
  fImportState = aState;
  if (aState == isInit) InitInst();
}

void TMeteoImportConf::SetSiteName(const std::string& aName) {
  fSiteDlg->SiteName = aName;
  fMeteo->SiteMet.SiteName = aName;
  VerifySite(255);
}

void TMeteoImportConf::SetTimeZone(double aTimeZone) {
  fSiteDlg->TimeZone = aTimeZone;
  fMeteo->SiteMet.TimeZone = aTimeZone;
  VerifySite(255);
}

void TMeteoImportConf::TransferSiteMetToSiteDlg() {
  fSiteDlg->CopyInst(fMeteo->SiteMet);
  // The country as the program's list names it ("usa" is "United States"), with its region; a country the list
  // does not know keeps the file's spelling and region.
  if (TrimSpaces(fSiteDlg->Country).empty()) return;
  const tRegion region = RegionOfCountryName(fSiteDlg->Country);
  if (region == rnNone) return;
  fSiteDlg->Region = region;
  if (const TCountries* countries = GlobalCountries()) fSiteDlg->Country = countries->GetCountryName(fSiteDlg->Country);
}

void TMeteoImportConf::TransferSiteDlgToSiteMet() {
  fMeteo->SiteMet.CopyInst(*fSiteDlg);
  if (fMeteo->SourceTypeFmt == tSourceTypeMet::stNone) fMeteo->SourceTypeFmt = fSourceType;
}

void TMeteoImportConf::SetFileNamesToMeteo() {
  fMeteo->NomFSource = NomFichSansChemin(fNomFSource);
  fMeteo->CheminSource = FolderOf(fNomFSource);
}

std::unique_ptr<TMeteoImport> TMeteoImportConf::CreateReader(tSourceTypeMet aSourceType) {
  std::unique_ptr<TMeteoImport> r;
  if (IsOneOf(aSourceType, {stExploradorSolar, stReuniWatt, stVortexSolar, stTarvikStd, st3E, st3Tier})) {
    r = std::make_unique<TReadTarvikStd>(fSiteDlg.get());
  } else if (aSourceType == stNREL_SAM) {
    r = std::make_unique<TReadSAMformat>(fSiteDlg.get());
  } else if (IsNSRDBKind(aSourceType)) {
    r = std::make_unique<TReadNSRDB>(fSiteDlg.get(), aSourceType);
  } else if (IsPVGISKind(aSourceType)) {
    r = std::make_unique<TReadPVGISwebAPI>(fSiteDlg.get());
  } else if (aSourceType == stSolarGISHour) {
    r = std::make_unique<TReadSolarGis>(fSiteDlg.get());
  } else if (aSourceType == stVaisala) {
    r = std::make_unique<TReadVaisala>(fSiteDlg.get());
  } else if (aSourceType == stSolarAnywhere) {
    r = std::make_unique<TReadSolarAnywhere>(fSiteDlg.get());
  }
  if (!r) return r;
  const tSourceTypeMet kind = r->SourceTypeFmt;
  const tSourceTypeMet orig = fMeteo->SourceTypeOrig;
  r->CopyInst(*fMeteo);
  r->SourceTypeFmt = kind;
  if (r->SourceTypeOrig == tSourceTypeMet::stNone) r->SourceTypeOrig = orig;
  r->SetProgressHandler(fProgressHandler);
  r->OutDir = OutDir;
  r->OnMeteoWritten = OnMeteoWritten;
  return r;
}

tErrorRec TMeteoImportConf::OpenReadHeaderF(tSourceTypeMet aSourceType) {
  tErrorRec result;
  std::unique_ptr<TMeteoImport> r = CreateReader(aSourceType);
  if (!r) return result;
  result = r->OpenReadHeader();
  if (result.HasFatalError() && result.IValue <= 0) result.IValue = r->LineIndex;
  fMeteo->CopyInst(*r);
  return result;
}

tErrorRec TMeteoImportConf::OpenReadHourlyDataF(tSourceTypeMet aSourceType, const std::string& aNomFCible,
                                                bool aFilenameChanged) {
  tErrorRec result;
  // Only these kinds read their hours through a reader here (the others' readers serve the header checks).
  if (!IsOneOf(aSourceType, {stNREL_SAM, stSolarAnywhere, stSolarGISHour, stTarvikStd, st3E, stVaisala}) &&
      !IsNSRDBKind(aSourceType) && !IsPVGISKind(aSourceType))
    return result;
  std::unique_ptr<TMeteoImport> r = CreateReader(aSourceType);
  if (!r) return result;
  // The standard format's header is read again here: the source text the dialog showed (and the user may have
  // typed over) names the written year, not the header's.
  if (aSourceType == stTarvikStd) r->ShownSourceM = fMeteo->SourceM;
  fReadLeftUncopied = true;
  if (IsPVGISKind(aSourceType)) {
    auto* p = static_cast<TReadPVGISwebAPI*>(r.get());
    p->fPVGISDBVer = PVGISverDB;
    r->SourceTypeFmt = aSourceType;
    r->SourceTypeOrig = PVGISradDB;
    r->IsSourceUT = true;
    p->fApiToUse = ImportWebSettings().PVGISTimeSeries;
    p->SetHttpClient(HttpClient);
  }
  const bool readHeaderFirst = aSourceType == stNREL_SAM || IsNSRDBKind(aSourceType) || IsPVGISKind(aSourceType) ||
                               aSourceType == stSolarAnywhere || aSourceType == stVaisala;
  if (readHeaderFirst) {
    result = r->OpenReadHeader();
    // The header's missing temperature only says that they will be generated, as the reader's own data stage
    // says (and clears) too: kept, it would leave a good reading uncopied and boxed as a warning.
    if (result.ErrCode == ewIMP_TempMissing) result.Clear();
    if (aSourceType == stSolarAnywhere && result.ErrCode == ewIMP_MissingCountry && !r->SiteMet.Country.empty())
      result.Clear();
  }
  const bool pvgis = IsPVGISKind(aSourceType);
  // The service's answer is told under the kind asked for, its files and its site too.
  if (pvgis && result.HasNoFatalError()) r->SourceM = Description(aSourceType);
  if (result.HasNoFatalError()) {
    result.KeepFirstError(r->OpenReadHourlyData(aNomFCible, aFilenameChanged));
    if (pvgis) r->SiteMet.SetSourceType(aSourceType);
  }
  if (result.HasFatalError() && result.IValue <= 0) result.IValue = r->NoLigErr > 0 ? r->NoLigErr : r->LineIndex;
  WrittenFiles = r->WrittenFiles;
  if (aSourceType == stSolarAnywhere) {
    if (result.HasNoErrorOrWarning()) {
      fImportState = isImported;
      fMeteo->CopyInst(*r);
      fReadLeftUncopied = false;
    }
  } else if (aSourceType != stVaisala || result.HasNoErrorOrWarning()) {
    fMeteo->CopyInst(*r);
    fReadLeftUncopied = false;
  }
  return result;
}

tErrorRec TMeteoImportConf::CheckSourceFileExtension() {
  tErrorRec result;
  // The refusal is returned as efIMP_UnrecognisedFile with its box text (not only told by the box and the state):
  // SetNomFSource stops on it and the dialog's JudgeFileChoice tells a refused file from an accepted one by it.
  const std::string ext = UpperCaseStr(TrimSpaces(ExtensionFich(fNomFSource)));
  const auto refuse = [&](const std::string& text) {
    fImportState = isInit;
    MessageBoxSafe(text, ErrorCaption(), kWarningIcon);
    result.SetError(efIMP_UnrecognisedFile, {}, NomFichSansChemin(fNomFSource));
    result.EMessage = text;
    fNomFSource.clear();
  };
  const std::string csvText = T("ExtensionShouldBeXX", {"\".csv\""});
  if (IsOneOf(fSourceType, {stAshraeIWEC2, stUSTMY2, st3Tier, stNRELIndia})) {
    if (ext == "TM2" || ext == "CSV")
      fImportState = isNomFIN_Valid;
    else
      refuse("(" + T("InvalidExtension") + ": " + T("ShouldBeCSVorTM2") + ")");
  } else if (IsOneOf(fSourceType, {stCanEPW, stEPW})) {
    if (ext == "EPW")
      fImportState = isNomFIN_Valid;
    else
      refuse(T("NotValidEPWFile") + " \r\n" + T("ExtensionShouldBeXX", {"\".epw\""}));
  } else if (fSourceType == stMeteonormFile) {
    if (ext != "DAT") return result;
    const std::string up = UpperCaseStr(NomFichSansChemin(fNomFSource));
    const size_t at = up.find("HOUR");
    if (at != std::string::npos && at >= 2) {
      fImportState = isNomFIN_Valid;
    } else {
      const std::string text = T("NotMeteonormFile") + "\r\n(" + T("MeteonormName") + ")\r\n\r\n" +
                               T("MeteonormNotModif");
      MessageBoxSafe(text, ErrorCaption(), kWarningIcon);
      result.SetError(efIMP_UnrecognisedFile);
      result.EMessage = text;
      fNomFSource.clear();
    }
  } else if (IsOneOf(fSourceType, {stSolarAnywhere, stSolarAnywhereTMY3})) {
    if (ext == "CSV")
      fImportState = isNomFIN_Valid;
    else
      refuse(T("NotValidXXFile", {"SolarAnywhere"}) + "\r\n" + csvText);
  } else if (IsOneOf(fSourceType, {stSolarGISHour, stSolarGISMonth})) {
    if (ext == "CSV")
      fImportState = isNomFIN_Valid;
    else
      refuse(T("NotValidXXFile", {"Solargis"}) + "\r\n" + csvText);
  } else {
    if (ext == "CSV")
      fImportState = isNomFIN_Valid;
    else
      refuse(T("NotValidTarvikStdFile") + " \r\n" + csvText);
  }
  return result;
}

tErrorRec TMeteoImportConf::RunTypicalYearReader(bool aCheck) { return RunTypicalYearReader(aCheck, fSourceType); }

tErrorRec TMeteoImportConf::RunTypicalYearReader(bool aCheck, tSourceTypeMet aKind) {
  tErrorRec result;
  SetFileNamesToMeteo();
  TTypicalYearReadInfo info;
  int status = 0;
  std::string format;
  // The hours of a year are read and filled under the busy cursor (a header check is too short for it).
  std::optional<TBusyCursor> busy;
  if (!aCheck) busy.emplace();
  switch (aKind) {
    case stCanEPW:
    case stEPW:
      fMeteo->NomFormat = aKind == stCanEPW ? "Can EPW" : "EPW";
      fMeteo->SourceTypeFmt = aKind;
      status = ReadCan_EPW(*fMeteo, aCheck, &info);
      format = "TMY3/EPW";
      break;
    case stAshraeIWEC2:
    case stNRELIndia:
      fMeteo->SourceTypeFmt = aKind;
      status = ReadUS_TMY3(*fMeteo, aCheck, {}, &info) & ~(aCheck ? 0 : 0x0F00);
      format = "TMY3";
      break;
    case stUSTMY2:
    case st3Tier:
    case stSolarProspector:
      fMeteo->SourceTypeFmt = aKind;
      status = ReadUS_TMY(*fMeteo, aCheck, &info) & ~(aCheck ? 0 : 0x0F00);
      format = UpperCaseStr(ExtensionFich(fNomFSource)) == "TM2" ? "TMY2" : "TMY3";
      break;
    case stMeteonormFile:
      fMeteo->NomFormat = "Meteonorm Hourly File";
      fMeteo->SourceTypeFmt = stMeteonormFile;
      // Bits 4 to 7 (monthly values out of the usual range) are warnings.
      status = ReadMeteonorm(*fMeteo, aCheck, &info) & 0xFF0F;
      format = "Meteonorm";
      break;
    case stSolarAnywhereTMY3:
      fMeteo->SourceTypeFmt = stSolarAnywhereTMY3;
      status = ReadSolarAnywhere(*fMeteo, aCheck, &info);
      if (aCheck) status &= 0x5;
      format = "SolarAnywhere TMY3";
      break;
    default:
      return result;
  }
  busy.reset();
  // The typical-year readers fill no window and move no cursor (they are plain reading routines): a read error of
  // their records is told here, once, with the line it stopped at and the format's name.
  if (status != 0) {
    const std::string text = TypicalYearReadMessage(*fMeteo, format, info);
    // The Meteonorm reader tells its faults in a box of its own.
    if (aKind != stMeteonormFile) MessageBoxSafe(text, T("ErrorWhileReadingFile"), kWarningIcon);
    result.SetError(efIMP_UnrecognisedFile);
    result.EMessage = text;
    result.IValue = info.Line;
  }
  return result;
}

tErrorRec TMeteoImportConf::ReadCsvTable() {
  tErrorRec result;
  // Decimal commas are accepted in the tables of outside files (the thread's setting is left so).
  ThreadGlobalVars().DecCarTR = true;
  if (fProgressHandler) (void)fProgressHandler(0, T("ReadingFile"));
  try {
    TBufStr stream(fNomFSource, dosRead, 4096, 0, false, false, DOSOptReadKind(rlMeteoImport));
    if (stream.IOError != 0) {
      if (stream.IOError == kIOErrAccessDenied)
        result.SetError(efIMP_FileAccessDenied, {}, fNomFSource);
      else
        result.SetError(efIOF_Generic_IOError, {}, FileErrorText(stream.IOError));
      return result;
    }
    result = stream.CheckASCIIFile(300000);
    if (result.HasErrorOrWarning()) return result;
    std::vector<std::string> lines;
    for (std::string line; stream.Readln(line);) lines.push_back(line);
    // The separator of the last non-empty line among the first fifty.
    char separ = 0;
    for (size_t i = 0; i < lines.size() && i < 50; ++i)
      if (!TrimSpaces(lines[i]).empty()) separ = DetectSeparator(lines[i]);
    fSourceTable.Clear();
    fSourceTable.SetCsvSepar(separ);
    fSourceTable.Read(lines, 0, {csvroRemoveTrailingCols});
    if (fProgressHandler) (void)fProgressHandler(0, {});
  } catch (const std::ios_base::failure& e) {
    result.SetError(efIOF_ErrorReadingFile, {}, fNomFSource, e.what());
  }
  return result;
}

void TMeteoImportConf::RegenerateTemperatures() {
  fMeteo->SiteMet.TempM = fSiteDlg->TempM;
  fMeteo->GenerAmbientTemperatures(nullptr);
  fMeteo->SetValMens(true, false);
  fSiteDlg->TempM = fMeteo->SiteMet.TempM;
}

tErrorRec TMeteoImportConf::CheckFileHeader() {
  switch (fSourceType) {
    case stAshraeIWEC2:
    // The older SolarAnywhere layout and the Indian NREL files are read by the typical-year readers, whose data
    // read relies on the period and site their check read leaves on the meteo object.
    case stNRELIndia:
      return CheckFHAshraeIWEC2();
    case stCanEPW:
    case stEPW:
      return CheckFHCanEPW();
    case stMeteonormFile:
      return CheckFHMNormHour();
    case stSolarGISMonth:
      return CheckFHSolarGISMonth();
    case stUSTMY2:
      return CheckFHUSTMY2();
    case stVortexSolar:
      return CheckFHTarvikStd();
    case st3Tier:
      return CheckFH3Tier();
    case stSolarAnywhereTMY3:
      return CheckFHSolarAnywhere();
    default:
      return {};
  }
}

tErrorRec TMeteoImportConf::CheckFHTarvikStd() {
  SetFileNamesToMeteo();
  tErrorRec local = OpenReadHeaderF(fSourceType);
  if (local.ErrCode == ewIMP_TempMissing) {
    const int line = local.IValue;
    local.SetError(efIMP_MissingTAmb);
    local.IValue = line;
  }
  switch (local.ErrCode) {
    case efIMP_FileAccessError:
      MessageBoxSafe(local.EMessage, ErrorCaption(), kWarningIcon);
      [[fallthrough]];
    case efIMP_FileAccessDenied:
      fImportState = isImportError;
      fNomFSource.clear();
      break;
    case efIMP_UnrecognisedFile:
      MessageBoxSafe(local.EMessage, ErrorCaption(), kWarningIcon);
      fImportState = isImportError;
      fNomFSource.clear();
      break;
    default:
      if (local.ErrCode == TErrorCode{}) {
        TransferSiteMetToSiteDlg();
      } else {
        MessageBoxSafe(T("InvalidMeteoFile") + "\r\n" + local.EMessage, ErrorCaption(), kWarningIcon);
        InitMeteo();
        fImportState = isImportError;
        fNomFSource.clear();
      }
  }
  return local;
}

tErrorRec TMeteoImportConf::CheckFHSolarAnywhere() {
  SetFileNamesToMeteo();
  tErrorRec result;
  if (fSourceType == stSolarAnywhereTMY3) {
    // The older layout is never the standard format (its first record would be dropped anyway): no standard read.
    fMeteo->SourceTypeFmt = stSolarAnywhereTMY3;
    if ((ReadSolarAnywhere(*fMeteo, true) & 0x5) != 0) result.SetError(efIMP_UnrecognisedFile);
  } else {
    // A SolarAnywhere file may have been saved in the standard format already.
    result = OpenReadHeaderF(stTarvikStd);
    if (result.ErrCode == efIMP_UnrecognisedFile) fMeteo->SourceTypeFmt = stSolarAnywhere;
  }
  if (result.HasNoErrorOrWarning()) TransferSiteMetToSiteDlg();
  return result;
}

namespace {
// "The file "name" " and an empty line: the start of a refused typical-year file's box (its first letter upper-cased
// when aCapital).
std::string TheFileText(const std::string& aPath, bool aCapital = true) {
  const std::string theFile = T("TheFile");
  return (aCapital ? CapitalizeStr(theFile) : theFile) + " \"" + NomFichSansChemin(aPath) + "\" \r\n\r\n";
}
}  // namespace

tErrorRec TMeteoImportConf::CheckFHCanEPW() {
  tErrorRec result;
  SetFileNamesToMeteo();
  fMeteo->NomFormat = fSourceType == stCanEPW ? "Can EPW" : "EPW";
  fMeteo->SourceTypeFmt = fSourceType;
  if (ReadCan_EPW(*fMeteo, true) == 0) {
    TransferSiteMetToSiteDlg();
    return result;
  }
  // A blank before the reason: the text ends on its last word.
  const std::string text = TheFileText(fNomFSource) + T("IsNotValidTMYFile") + " (" + T("InvalidFirstLine") + ")";
  MessageBoxSafe(text, ErrorCaption(), kWarningIcon);
  // Returned as a code too, for SetNomFSource and the dialog (see CheckSourceFileExtension).
  result.SetError(efIMP_UnrecognisedFile);
  result.EMessage = text;
  SetImportState(isInit);
  return result;
}

tErrorRec TMeteoImportConf::CheckFHAshraeIWEC2() {
  tErrorRec result;
  SetFileNamesToMeteo();
  if (fSourceType == stAshraeIWEC2) fMeteo->NomFormat = "Ashrae IWEC2";
  fMeteo->SourceTypeFmt = fSourceType;
  const uint16_t status = ReadUS_TMY3(*fMeteo, true, SourceValMDefault(*fSiteDlg));
  if (status == 0) {
    TransferSiteMetToSiteDlg();
    return result;
  }
  char code[16];
  std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(status));
  const std::string reason = (status & kTmyBadExtension) != 0
                                 ? "(" + T("InvalidExtension") + ": " + T("ShouldBeCSV") + ")"
                             : (status & kTmyBadHeader) != 0 ? "(" + T("InvalidFirstLine") + ")"
                             : (status & (kTmyReadError | kTmyNoFile)) != 0 ? T("ReadError")
                                                             : T("ErrorCode", {code});
  const std::string text = TheFileText(fNomFSource, false) + T("IsNotValidTMY3File") + "\r\n" + reason;
  MessageBoxSafe(text, ErrorCaption(), kWarningIcon);
  // Returned as a code too, for SetNomFSource and the dialog (see CheckSourceFileExtension).
  result.SetError(efIMP_UnrecognisedFile);
  result.EMessage = text;
  SetImportState(isInit);
  return result;
}

tErrorRec TMeteoImportConf::CheckFHMNormHour() {
  tErrorRec result;
  SetFileNamesToMeteo();
  fMeteo->NomFormat = "Meteonorm Hourly File";
  fMeteo->SourceTypeFmt = stMeteonormFile;
  TTypicalYearReadInfo info;
  // Bits 4 to 7 (monthly values out of the usual range) are warnings. The reader has told any fault in its box.
  if ((ReadMeteonorm(*fMeteo, true, &info) & 0xFF0F) == 0) {
    TransferSiteMetToSiteDlg();
    return result;
  }
  const std::string text = TypicalYearReadMessage(*fMeteo, "Meteonorm", info);
  // Returned as a code too, for SetNomFSource and the dialog (see CheckSourceFileExtension).
  result.SetError(efIMP_UnrecognisedFile);
  result.EMessage = text;
  SetImportState(isInit);
  return result;
}

tErrorRec TMeteoImportConf::CheckFHUSTMY2() {
  tErrorRec result;
  SetFileNamesToMeteo();
  const bool threeTier = fSourceType == st3Tier;
  if (fSourceType == stUSTMY2 || threeTier) {
    fMeteo->NomFormat = threeTier ? "3Tier TMY2" : "US TMY2";
    fMeteo->SourceTypeFmt = fSourceType;
  }
  // The reader tells a refused file itself.
  const uint16_t status = ReadUS_TMY(*fMeteo, true);
  if (status == 0) {
    TransferSiteMetToSiteDlg();
    return result;
  }
  // Returned as a code too, for SetNomFSource and the dialog (see CheckSourceFileExtension).
  result.SetError(efIMP_UnrecognisedFile);
  result.EMessage = UsTmyRefusalText(*fMeteo, status);
  SetImportState(isInit);
  return result;
}

tErrorRec TMeteoImportConf::CheckFH3Tier() {
  const std::string ext = UpperCaseStr(ExtensionFich(fNomFSource));
  if (ext == "TM2") return CheckFHUSTMY2();
  if (ext == "CSV") return CheckFHTarvikStd();
  return {};
}

void TMeteoImportConf::SetMeteoSourceM(const std::string& aText) {
  fMeteo->SourceM = aText;
  if (fSiteDlg->GetSiteOption(lgoSourceMonthly)) fSiteDlg->SetSourceName(aText);
}

tErrorRec TMeteoImportConf::CommonStoreVariables() {
  tErrorRec result;
  if (IsOneOf(fSourceType, {stCanEPW, stEPW, stSolarAnywhere, stSolarAnywhereTMY3}) && fImportState != isInit) {
    result = VerifySite(255);
    SetDefaultFileNames();
  }
  if (fSiteDlg->GetSiteOption(lgoSourceMonthly) && fImportState != isInit) {
    if (fSiteDlg->NomFSource.empty()) fSiteDlg->NomFSource = NomFichSansChemin(fNomFSource);
    if (fMeteo->SourceM.empty()) fMeteo->SourceM = fSiteDlg->SourceValM;
  }
  if (!fExtTempSource.empty()) SourceValMAddExtTempSource(*fSiteDlg, fExtTempSource);
  return result;
}

tErrorRec TMeteoImportConf::CheckFHSolarGISMonth() {
  SetFileNamesToMeteo();
  tErrorRec result = ReadSolarGIS_Month(*fSiteDlg, true, fNomFSource, 0);
  fMeteo->SiteMet.CopyInst(*fSiteDlg);
  const int kind = result.IValue;
  if ((kind & (kSolargisHourly | kSolargisTypicalYear)) != 0) {
    result.SetError(efIMP_IdentifiedSolarGisHourly, {}, fNomFSource);
    return result;
  }
  if ((kind & kSolargisStdFormat) != 0) {
    result.SetError(efIMP_IdentifiedStdTarvik);
    return result;
  }
  const bool monthly = (kind & (kSolargisMonthlyAverages | kSolargisMonthlyMultiYear)) != 0;
  // A file whose reading failed is refused below as no Solargis file: it names no source, site or years.
  if ((kind & kSolargisMonthlyAverages) != 0 && result.HasNoFatalError()) {
    fSourceFileContents = stSolarGISMonth;
    // One set of months: no year to choose, the texts say what they are at once.
    TGeoSite& site = *fSiteDlg;
    const bool period = !TDateIsDefault(site.DateBegAcc) && !TDateIsDefault(site.DateEndAcc);
    const int first = period ? FullYear(site.DateBegAcc.Year) : 0, last = period ? FullYear(site.DateEndAcc.Year) : 0;
    site.SetSourceName("Solargis monthly averages" +
                       (period ? " for " + SetNomFYearRangeI(site, {}, 16, first, last) : std::string()));
    if (!fFilenameChanged) {
      site.NomF = SetNomFYearRangeI(site, "SolarGIS", 1, first, last);
      fNomFCible = NomFichSansExt(site.NomF) + ".MET";
    }
    fMeteo->SiteMet.CopyInst(site);
  }
  if ((kind & kSolargisMonthlyMultiYear) != 0 && result.HasNoFatalError()) {
    fSourceFileContents = stSolarGISMthMultiYr;
    fSolarGISYears.clear();
    fSolarGISYears.emplace_back("Please choose a year", 0);
    size_t start = 0;
    bool firstEntry = true;
    while (start < result.EContext.size()) {
      size_t end = result.EContext.find(';', start);
      if (end == std::string::npos) end = result.EContext.size();
      const std::string entry = result.EContext.substr(start, end - start);
      start = end + 1;
      if (TrimSpaces(entry).empty()) continue;
      fSolarGISYears.emplace_back(entry, firstEntry ? 1 : ParseImportInt(std::string_view(entry).substr(0, 4), 0));
      firstEntry = false;
    }
    const tErrorRec named = SetYear(0);
    if (named.HasFatalError() && result.HasNoFatalError()) result = named;
    fMeteo->SiteMet.CopyInst(*fSiteDlg);
  }
  if (monthly && result.ErrCode == ewIMP_TempNotDef) {
    SetImportState(isTemperNotReady);
  } else if (result.HasFatalError()) {
    const std::string former = result.EMessage;
    const int keep = result.IValue;
    result.SetError(efIMP_NotSolarGis, {}, former);
    result.IValue = keep;
  } else if (result.ErrCode != ewIMP_TempNotDef) {
    SetImportState(isParamsNotReady);
  }
  return result;
}

tErrorRec TMeteoImportConf::SetYear(int aYear) {
  tErrorRec result;
  if (fSourceType != stSolarGISMonth) return result;
  TGeoSite& site = *fSiteDlg;
  if (aYear > 0) {
    result = ReadSolarGIS_Month(site, true, fNomFSource, aYear);
    if (result.HasNoFatalError()) {
      // The target is the meteo file under the site's name, as everywhere the site names it.
      fNomFCible = NomFichSansExt(site.NomF) + ".MET";
      fImportState = isImported;
    }
  }
  int first = 0, last = 0;
  for (const auto& [text, value] : fSolarGISYears)
    if (value > 1) {
      if (first == 0) first = value;
      last = value;
    }
  // The choice made now decides the names (the site's own flag still tells the previous choice).
  const bool average = aYear == 1;
  if (!fFilenameChanged) {
    // Option 1 for the multi-year name too, not 17: bit 4 of the year-range routine gives the years alone, as a
    // label (the source texts below use it), which would be no file name.
    const std::string name = average && first > 0 ? SetNomFYearRangeI(site, "SolarGIS", 1, first, last)
                             : aYear > 1          ? SetNomFYearRangeI(site, "SolarGIS", 1, aYear, aYear)
                                                  : SetNomFYearRangeI(site, "SolarGIS", 1, 0, 0);
    site.NomF = name;
    fNomFCible = NomFichSansExt(name) + ".MET";
  }
  if (aYear == 0) {
    std::string base = site.GetSourceName();
    // A second call must not add the word again.
    if (base.size() >= 8 && base.compare(base.size() - 8, 8, " monthly") == 0) base.resize(base.size() - 8);
    site.SetSourceName((TrimSpaces(base).empty() ? std::string("Solargis") : base) + " monthly");
  } else if (average && fSolarGISYears.size() > 2) {
    site.SetSourceName("Solargis monthly averages for " + SetNomFYearRangeI(site, {}, 16, first, last));
  } else if (aYear > 1) {
    site.SetSourceName("Solargis monthly data for " + SetNomFYearRangeI(site, {}, 16, aYear, aYear));
  }
  site.SetSiteOption(lgoMultiYear, average);
  site.SetSiteOption(lgoAverage, average);
  fMeteo->SiteMet.CopyInst(site);
  return result;
}

tErrorRec TMeteoImportConf::SetNomFSource(const std::string& aNomFSource) {
  tErrorRec result;
  static const std::initializer_list<tSourceTypeMet> kFileKinds = {
      stAshraeIWEC2,  stCanEPW,  stEPW,   stExploradorSolar, stMeteonormFile,    stNREL_SAM,   stNREL_NSRDB30,
      stNREL_NSRDB60, stNREL_NSRDBTMY, stReuniWatt,    stSolarAnywhere,    stSolarGISHour, stSolarGISMonth,
      stVaisala,      stVortexSolar, stTarvikStd,      st3E,               stUSTMY2,     st3Tier,
      stSolarAnywhereTMY3, stNRELIndia};
  LastHeaderResult.Clear();
  // A PVGIS answer saved as a file is read like the service's answer: the PVGIS kinds take a file too, since the
  // command line's meteo-import and the import dialog read PVGIS downloads kept on disk through this path.
  const bool pvgisFile = IsPVGISKind(fSourceType);
  if (!IsOneOf(fSourceType, kFileKinds) && !pvgisFile) return result;
  InitInst();
  fNomFSource = aNomFSource;
  if (!FichExiste(aNomFSource)) {
    result.SetError(efIMP_FileDoesNotExist, {}, aNomFSource);
    SetImportState(isInit);
    return result;
  }
  result = CheckSourceFileExtension();
  if (result.HasFatalError()) {
    // A refused name leaves nothing to import: InitInst above has cleared the previous file's names and site, so
    // a Meteonorm name refused keeps no earlier "ready" state either (the dialog would offer to import no file).
    SetImportState(isInit);
    return result;
  }
  SetFileNamesToMeteo();
  if (pvgisFile) {
    fMeteo->SourceTypeFmt = fSourceType;
    result = OpenReadHeaderF(fSourceType);
  } else if (IsOneOf(fSourceType, {stTarvikStd, st3E, stExploradorSolar, stReuniWatt})) {
    fMeteo->SourceTypeFmt = stTarvikStd;
    result = OpenReadHeaderF(stTarvikStd);
  } else if (fSourceType == stNREL_SAM) {
    fMeteo->SourceTypeFmt = stNREL_SAM;
    result = OpenReadHeaderF(stNREL_SAM);
    if (result.HasNoFatalError()) {
      const tSourceTypeMet orig = fMeteo->SourceTypeOrig;
      if (orig == stExploradorSolar) {
        fMeteo->SiteMet.SetSourceType(orig);
        fSiteDlg->SetSourceType(orig);
        fMeteo->SourceM = Description(orig);
      } else if (IsOneOf(orig, {stNREL_SUNY, stNREL_PSM, stNREL_PSMv3, stNREL_PSMv3HIMA})) {
        const std::string type = UpperCaseStr(TrimSpaces(fMeteo->TypeM));
        // The header stage found the step; the table is read again by the NSRDB reader with its own checks.
        TReadSAMformat probe(fSiteDlg.get());
        probe.CopyInst(*fMeteo);
        probe.OpenReadHeader();
        const tSourceTypeMet kind = type == "TMY"            ? stNREL_NSRDBTMY
                                    : probe.fTimeStep == 30 ? stNREL_NSRDB30
                                                            : stNREL_NSRDB60;
        fSourceType = kind;
        fMeteo->SourceTypeFmt = kind;
        fMeteo->SiteMet.SetSourceType(kind);
        fSiteDlg->SetSourceType(kind);
        fMeteo->SourceM = Description(kind) + " " + Description(orig);
      } else {
        fMeteo->SourceM = Description(orig);
      }
    }
  } else if (IsNSRDBKind(fSourceType)) {
    fMeteo->SourceTypeFmt = fSourceType;
    result = OpenReadHeaderF(fSourceType);
    if (result.HasNoFatalError())
      fMeteo->SourceM = Description(fSourceType) + " " + Description(fMeteo->SourceTypeOrig);
  } else if (IsOneOf(fSourceType, {stSolarAnywhere, stSolarAnywhereTMY3})) {
    result = CheckFHSolarAnywhere();
    if (fSourceType == stSolarAnywhere && fMeteo->SourceTypeFmt == stSolarAnywhere) {
      // Not in the standard format: the SolarAnywhere layout.
      result = OpenReadHeaderF(stSolarAnywhere);
      if (result.HasNoFatalError())
        fMeteo->SourceM = Description(stSolarAnywhere);
      else
        MessageBoxSafe(NomFichSansChemin(aNomFSource) + "\r\n" + T("NotValidXXFile", {"SolarAnywhere"}) + "\r\n\n" +
                           result.EMessage,
                       ErrorCaption(), kWarningIcon);
    }
  } else if (IsOneOf(fSourceType, {stSolarGISHour, stVaisala})) {
    fMeteo->SourceTypeFmt = fSourceType;
    result = OpenReadHeaderF(fSourceType);
  } else {
    result = ReadCsvTable();
    if (result.HasNoFatalError()) result = CheckFileHeader();
  }
  LastHeaderResult = result;
  if (result.HasFatalError()) {
    const std::string kept = result.EMessage;
    SetImportState(isInit);
    result.EMessage = kept;
  } else {
    TransferSiteMetToSiteDlg();
  }
  return result;
}

tErrorRec TMeteoImportConf::VerifySite(int aOption) {
  tErrorRec result;
  if (fImportState == isInit) return result;
  result = fSiteDlg->VerifSite(aOption);
  const std::string ext = UpperCaseStr(ExtensionFich(fNomFSource));
  if (IsOneOf(fSourceType, {stCanEPW, stEPW, stSolarProspector, stUSTMY2}) || (fSourceType == st3Tier && ext == "TM2")) {
    VerifySiteUSTMY(result);
  } else if (IsOneOf(fSourceType, {stExploradorSolar, stReuniWatt, stSolarAnywhere, stSolarGISHour, stVortexSolar,
                                   stTarvikStd, st3E, stSolarAnywhereTMY3, stNREL_SAM, stNREL_NSRDB30, stNREL_NSRDB60,
                                   stNREL_NSRDBTMY}) ||
             (fSourceType == st3Tier && ext == "CSV")) {
    VerifySiteTarvikStd(result);
  } else if (fSourceType == stSodaHelioClim) {
    if (result.NotEmpty()) {
      SetImportState(isParamsNotReady);
    } else {
      if (fImportState < isParamsReady) SetImportState(isParamsReady);
      fMeteo->SiteM = fSiteDlg->SiteName;
      fMeteo->TypeM = YearStr(FullYear(fMeteo->DateDebF.Year));
      fMeteo->NomF = fMeteo->NomFDefault();
      fSiteDlg->NomF = NomFichSansExt(NomFichSansChemin(fMeteo->NomF)) + ".SIT";
      if (!fSiteDlg->IsValidTemp()) SetImportState(isTemperNotReady);
      if (fImportState == isImported) SetImportState(isTemperReady);
    }
  } else if (!(fSourceType == st3Tier)) {
    // The remaining kinds (Meteonorm, Ashrae, the web services, Solargis monthly, Vaisala, ...) follow the
    // standard files' rule: the import dialog moves on only by this state, and their import needs valid
    // temperatures as much.
    VerifySiteTarvikStd(result);
  }
  return result;
}

void TMeteoImportConf::VerifySiteTarvikStd(const tErrorRec& aErrorRec) {
  if (aErrorRec.HasErrorOrWarning())
    SetImportState(isParamsNotReady);
  else if (!fMeteo->isTAmbDefined() && !fSiteDlg->IsValidTemp())
    SetImportState(isTemperNotReady);
  else if (fImportState < isTemperReady)
    SetImportState(isTemperReady);
}

void TMeteoImportConf::VerifySiteUSTMY(const tErrorRec& aErrorRec) {
  if (aErrorRec.NotEmpty())
    fImportState = isParamsNotReady;
  else if (fImportState < isParamsReady)
    fImportState = isParamsReady;
}

void TMeteoImportConf::SetDefaultFileNames() {
  TGeoSite& site = *fSiteDlg;
  if (fFilenameChanged) {
    site.NomF = NomFichSansExt(NomFichSansChemin(fNomFCible)) + ".SIT";
    return;
  }
  if (site.isSourceType(tSourceTypeMet::stNone)) {
    site.SetSourceType(fSourceType);
    fMeteo->SourceTypeFmt = fSourceType;
    fMeteo->SiteMet.SetSourceType(fSourceType);
  }
  // Both names are built with the meteo's source text, the data's own name (the site's text grows the period of
  // a multi-year import). A standard file's own source text is not taken as a name the user chose: that would
  // freeze the names against a later change of the site's name, and the reader writes the same name anyway.
  const std::string& meteoText = fMeteo->SourceM;
  // A site's default name is made of its name, the source text and the period, whatever its kind: a SAM file's
  // data kind would give it the same name, and the site's kind is not swapped for it.
  site.NomF = site.NomFDefault(meteoText);
  if (fSourceType == stNREL_SAM && fMeteo->SourceTypeOrig != tSourceTypeMet::stNone) {
    // The SAM format only carries the data: the meteo's site is of the data set the file holds.
    fMeteo->SiteMet.SetSourceType(fMeteo->SourceTypeOrig);
  } else if (fSourceType == stPVGISweb) {
    if (PVGISradDB != tSourceTypeMet::stNone) fMeteo->SourceTypeOrig = PVGISradDB;
    if (fMeteo->SourceTypeOrig != tSourceTypeMet::stNone) {
      site.SetSourceType(fMeteo->SourceTypeOrig);
      fMeteo->SourceTypeFmt = fMeteo->SourceTypeOrig;
      fMeteo->SiteMet.SetSourceType(fMeteo->SourceTypeOrig);
    }
  }
  const bool standard = site.isSourceType(stTarvikStd) || site.isSourceType(st3E);
  if (site.GetSiteOption(lgoMultiYear) && !fMeteo->isRefYear())
    fNomFCible = NomFichSansExt(site.NomF) + ".MET";
  else if (!standard && site.GetSiteOption(lgoMultiYear))
    // Option 1, not 18: bit 4 of the year-range routine gives the years alone, as a label, which is no file name.
    fNomFCible = NomFichSansExt(SetNomFYearRangeD(site, site.GetSourceRedName(), 1, site.DateBegAcc, site.DateEndAcc)) +
                 ".MET";
  else
    fNomFCible = fMeteo->NomFDefault(NomFichValide(meteoText, false, false));
}

tErrorRec TMeteoImportConf::WriteMeteo() {
  tErrorRec result;
  fMeteo->SiteM = fMeteo->SiteMet.SiteName;
  fSiteDlg->CopyMeteo(fMeteo->SiteMet);
  std::string name = NomFichSansChemin(fNomFCible);
  if (name.empty()) name = fMeteo->NomFDefault();
  result = fMeteo->WriteObj(name, OutDir);
  if (result.HasFatalError()) return result;
  const std::string path = OutDir.empty() ? name : AddChemin(OutDir, name);
  WrittenFiles.push_back(path);
  if (OnMeteoWritten) OnMeteoWritten(path);
  return result;
}

tErrorRec TMeteoImportConf::GenerateMeteo(bool aFileNameChanged) {
  tErrorRec result;
  WrittenFiles.clear();
  fReadLeftUncopied = false;
  if (fSourceType == stPVGISweb && PVGISradDB != tSourceTypeMet::stNone) fMeteo->SourceTypeFmt = PVGISradDB;
  fMeteo->SetModifBit(4);
  fMeteo->SiteMet.CopyInst(*fSiteDlg);
  bool success = false;
  const tSourceTypeMet fmt = fMeteo->SourceTypeFmt;
  // The user's monthly temperatures, for a file without its own: the reader builds the hours' temperatures from
  // them (the meteo's site is the dialog's) before it writes each year's file. They are built again here only
  // where this controller writes the file itself, and never over temperatures the file measured.
  const auto regenerateTemperatures = [&] {
    if (fImportState == isTemperReady && fSiteDlg->isTempMDefined() && WrittenFiles.empty() &&
        (!fMeteo->isTAmbDefined() || fMeteo->GetMetOption(meoTempSynthetic)))
      RegenerateTemperatures();
  };
  if (IsOneOf(fmt, {stExploradorSolar, stReuniWatt, stTarvikStd, st3E})) {
    SetFileNamesToMeteo();
    result = OpenReadHourlyDataF(stTarvikStd, fNomFCible, aFileNameChanged);
    success = result.HasNoFatalError();
    if (success) regenerateTemperatures();
  } else if (fSourceType == st3Tier && UpperCaseStr(ExtensionFich(fNomFSource)) != "TM2") {
    // A 3Tier CSV file is of the standard format (its header was checked as such); any other extension makes no
    // meteo, with nothing more to say than the box of a meteo not created.
    if (UpperCaseStr(ExtensionFich(fNomFSource)) == "CSV") {
      SetFileNamesToMeteo();
      result = OpenReadHourlyDataF(stTarvikStd, fNomFCible, aFileNameChanged);
      success = result.HasNoFatalError();
      if (success && fMeteo->SourceTypeFmt == stTarvikStd) regenerateTemperatures();
    }
  } else if (IsOneOf(fSourceType, {stCanEPW, stEPW, stAshraeIWEC2, stUSTMY2, st3Tier, stNRELIndia, stSolarProspector,
                                    stMeteonormFile, stSolarAnywhereTMY3})) {
    // The older SolarAnywhere format goes straight to its own reader: the newer one would refuse the file and hand
    // it to that reader anyway.
    result = RunTypicalYearReader(false);
    success = result.HasNoFatalError();
  } else if (fSourceType == stNREL_SAM || IsNSRDBKind(fSourceType) || IsOneOf(fSourceType, {stVaisala, stSolarAnywhere,
                                                                                           stSolarGISHour})) {
    SetFileNamesToMeteo();
    tSourceTypeMet kind = fSourceType;
    if (fSourceType == stSolarGISHour && fMeteo->NomFormat == T("TarvikStdFormat")) kind = stTarvikStd;
    result = OpenReadHourlyDataF(kind, fNomFCible, aFileNameChanged);
    if (fSourceType == stSolarAnywhere && result.HasErrorOrWarning()) {
      if (fmt == stSolarAnywhere) {
        // A file saved in the standard format under this kind is read as such. Only after a reading that failed:
        // one that only warned has read the file as SolarAnywhere's and written its years, and the standard
        // reader (whose format name the header check leaves on the meteo) would refuse the file and lose them.
        if (result.HasFatalError() && fMeteo->NomFormat == T("TarvikStdFormat"))
          result = OpenReadHourlyDataF(stTarvikStd, fNomFCible, aFileNameChanged);
      } else {
        // The older format: its own reader decides, and a good reading clears what the newer one said.
        const tErrorRec old = RunTypicalYearReader(false, stSolarAnywhereTMY3);
        if (old.HasFatalError()) {
          result = old;
        } else {
          result.Clear();
          fReadLeftUncopied = false;
        }
      }
    }
    success = result.HasNoFatalError();
    if (success && fReadLeftUncopied && WrittenFiles.empty()) {
      // The reading's warnings kept its hours in the reader and it wrote no file (a year the user chose not to
      // keep): the meteo here holds no hours, and written it would be an empty file.
      const std::string why = result.EMessage;
      result.SetError(efIMP_NoDataImported);
      if (!why.empty()) result.EMessage += "\r\n" + why;
      success = false;
    }
    if (fSourceType != stVaisala && fSourceType != stSolarAnywhere && result.HasErrorOrWarning())
      (void)ShowWarning("Result = " + result.DisplayStr(0), "TMeteoImportForm.OnClickImport");
    if (success && fMeteo->SourceTypeFmt == stTarvikStd) regenerateTemperatures();
  } else if (fSourceType == stVortexSolar) {
    SetFileNamesToMeteo();
    result = OpenReadHourlyDataF(stTarvikStd, fNomFCible, aFileNameChanged);
    success = result.HasNoFatalError();
    if (success && fMeteo->SourceTypeFmt == stTarvikStd) regenerateTemperatures();
  } else if (IsPVGISKind(fSourceType)) {
    // Read under the meteo's kind: the radiation database chosen, when there is one.
    const tSourceTypeMet kind = IsPVGISKind(fmt) ? fmt : fSourceType;
    if (fNomFSource.empty()) return OpenReadHourlyDataF(kind, fNomFCible, aFileNameChanged);
    SetFileNamesToMeteo();
    result = OpenReadHourlyDataF(kind, fNomFCible, aFileNameChanged);
    success = result.HasNoFatalError();
  } else {
    return result;
  }
  if (success) {
    if (result.HasErrorOrWarning())
      MessageBoxSafe(T("ErrorsWarningsReadingMetFile") + "\r\n" + result.EMessage, "Warning", kWarningIcon);
    // A reader that writes its yearly files lists them in WrittenFiles: they are not written a second time. The
    // meteo list's registration and LastMeteo are the caller's (OnMeteoWritten, or the dialog once it has placed
    // the files from the import's private folder), which alone knows where the files finally lie.
    if (WrittenFiles.empty()) {
      const tErrorRec w = WriteMeteo();
      if (w.HasFatalError()) {
        fImportState = isReadError;
        return w;
      }
    } else if (!fSiteDlg->isGlobMDefined()) {
      // The reader wrote the files and left in the dialog's site the months of the whole period (the average of
      // the years of a multi-year source); only a site that received none takes the last year's.
      fSiteDlg->CopyMeteo(fMeteo->SiteMet);
    }
    fImportState = isMeteoSaved;
    // The site's file is named after the site unless its name already is a site file of that name.
    TGeoSite& ms = fMeteo->SiteMet;
    const std::string siteFile = NomFichValide(ms.SiteName, false, false);
    const std::string kept = NomFichSansChemin(ms.NomF);
    if (!(UpperCaseStr(ExtensionFich(kept)) == "SIT" && !siteFile.empty() &&
          UpperCaseStr(NomFichSansExt(kept)).rfind(UpperCaseStr(siteFile), 0) == 0))
      ms.NomF = siteFile + ".SIT";
  } else {
    MessageBoxSafe(T("ErrorsMETnotCreated") + "\r\n" + result.EMessage, ErrorCaption(), kWarningIcon);
    fImportState = isReadError;
  }
  return result;
}

// ------------------------------------------------------------------------------------------------ recognition

namespace {
// The bytes of a source file that its recognition reads: forty lines of any real format.
constexpr size_t kRecognizeBytes = 256 * 1024;
}  // namespace

tSourceTypeMet RecognizeMeteoFile(const std::string& aPath) {
  const std::string ext = UpperCaseStr(ExtensionFich(aPath));
  if (ext == "EPW") return stCanEPW;
  if (ext == "TM2") return stUSTMY2;
  // Only the start of the file is looked at, and only a regular file within an import source's limit: a device
  // or a file without line ends gives no endless line.
  if (CheckFileToRead(aPath, rlMeteoImport) != 0) return tSourceTypeMet::stNone;
  std::ifstream in(aPath, std::ios::binary);
  if (!in) return tSourceTypeMet::stNone;
  std::string head(kRecognizeBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  std::vector<std::string> lines;
  for (size_t pos = 0; lines.size() < 40 && pos < head.size();) {
    const size_t eol = head.find('\n', pos);
    std::string line = head.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    pos = eol == std::string::npos ? head.size() : eol + 1;
  }
  if (lines.empty()) return tSourceTypeMet::stNone;
  const std::string first = UpperCaseStr(lines[0]);
  if (ext == "DAT") return stMeteonormFile;
  if (first.find("MONTHLY AVERAGES OF SOLAR RADIATION") != std::string::npos ||
      first.find("MONTHLY SUMS OF SOLAR RADIATION") != std::string::npos)
    return stSolarGISMonth;
  int hashLines = 0;
  for (const std::string& l : lines)
    if (!l.empty() && l[0] == '#') ++hashLines;
  if (hashLines >= 8 && first.find("#") == 0) {
    for (const std::string& l : lines) {
      const std::string u = UpperCaseStr(l);
      if (u.find("SOLARGIS") != std::string::npos) return stSolarGISHour;
    }
    return stTarvikStd;
  }
  if (first.find("SOURCE") != std::string::npos && lines.size() > 2 &&
      (UpperCaseStr(lines[1]).find("NSRDB") != std::string::npos || first.find("LOCATION ID") != std::string::npos))
    return stNREL_SAM;
  if (first.find("LATITUDE") == 0 && first.find(':') != std::string::npos) return stPVGISweb;
  for (const std::string& l : lines)
    if (UpperCaseStr(l).find("TIME(UTC)") == 0) return stPVGISweb;
  if (first.find("VAISALA") != std::string::npos || first.find("3TIER") != std::string::npos) return stVaisala;
  if (first.find("SOLARANYWHERE") != std::string::npos) return stSolarAnywhere;
  // TMY3: the station line (number, quoted name, state, zone, latitude, longitude, elevation), then the
  // column line that begins with the date.
  if (lines.size() > 1 && UpperCaseStr(lines[1]).find("DATE (MM/DD/YYYY)") == 0) return stUSTMY2;
  if (first.find("CITY") != std::string::npos || first.find("LATITUDE") != std::string::npos) return stNREL_SAM;
  return tSourceTypeMet::stNone;
}

}  // namespace tarvik
