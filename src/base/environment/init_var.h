#pragma once
// The user preferences: one object for the program, backed by "Tarvik.ini" in the administration folder.
//
// The file is read with inih and written back by TIniDocument, which keeps the file's own text: its sections, the
// order of its keys, its comments and the keys this version does not know are written back as they were, and only
// the lines of changed values are rewritten. A file written by a newer version therefore survives an older one.
// The file is UTF-8; it is replaced atomically (a temporary file in the same folder, then renamed over it).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/core/error_rec.h"
#include "util/core/version_number.h"
#include "util/tags/enum_codes.h"
#include "util/text/units.h"

namespace tarvik {

// ---- The text of an INI file, kept line by line ----

class TIniDocument {
 public:
  // Reads the text (a UTF-8 byte-order mark is accepted). Returns 0, or the number of the first line that is
  // neither a section, a key, a comment nor blank: such lines are skipped by reading and kept by writing.
  int Parse(std::string_view text);
  // The text to write back: the text read, with the changes made since.
  std::string Text() const;

  // Sections and keys are found case-insensitively; for a key written twice the first one counts.
  bool Has(std::string_view section, std::string_view key) const;
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Rewrites the value of the key's line (keeping its spelling and what precedes the value), or adds the key after
  // the last key of its section, or adds the section at the end. Line breaks in the value become blanks.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key's lines (every one of that name in the section).
  void Remove(std::string_view section, std::string_view key);
  // The keys of a section in file order (first spelling of each).
  std::vector<std::string> Keys(std::string_view section) const;

 private:
  enum tLineKind : uint8_t { lkOther, lkSection, lkEntry };
  struct TLine {
    std::string Raw;  // without its line break
    std::string Eol;  // "\n", "\r\n" or "" for a last line without one
    tLineKind Kind = lkOther;
    std::string Section;  // the section the line belongs to (a section line: its own name)
    std::string Key;      // entries: the key as written
    size_t ValuePos = 0;  // entries: where the value starts in Raw
    std::string Value;    // entries: the value as read
  };
  int FindEntry(std::string_view section, std::string_view key) const;
  std::string DefaultEol() const;
  std::vector<TLine> fLines;
};

// ---- The preferences ----

// Which bit of the option word Calcul selects the Perez transposition model (clear: the Hay model).
inline constexpr uint32_t kCalculPerezBit = 1u << 0;

// The Solargis service's typical-year data-request endpoint.
inline constexpr std::string_view kSolargisRegisterUrl = "https://api.solargis.com/tmy/data-request";

// The preferences that are plain values: type, member name, section, key, default. Enumerations are stored by
// their code (value name without its two-letter prefix), versions as "Major.Minor.Release", Booleans as 1 or 0.
#define TARVIK_INIT_VAR_FIELDS(X)                                                                     \
  /* workspace and environment */                                                                     \
  X(std::string, DataPath, "System", "DataPath", "")                                                  \
  X(std::string, WorkspaceRoot, "System", "WorkspaceRoot", "")                                        \
  X(tLanguage, Language, "System", "Language", lgNone)                                                \
  X(bool, BeepSound, "System", "BeepSound", false)                                                    \
  X(bool, EnableMultiThreading, "System", "EnableMultiThreading", true)                               \
  X(bool, EdgeBrowser, "System", "EdgeBrowser", false)                                                \
  /* options */                                                                                       \
  X(int32_t, Calcul, "Preferences", "Options", 5637)                                                  \
  X(int32_t, LastSepar, "Preferences", "File Field separator", 1)                                     \
  X(bool, AutoRefreshSummary, "Preferences", "AutoRefreshSummary", false)                             \
  X(bool, AlwaysNotesAndSum, "Preferences", "AlwaysNotesAndSummary", false)                           \
  X(bool, SimStartDontWarn, "Preferences", "SimStartDontWarn", false)                                 \
  X(bool, SimEndDontAskToSave, "Preferences", "SimEndDontAskToSave", false)                           \
  X(bool, SimPrefOnlyForSession, "Preferences", "SimPrefOnlyForSession", false)                       \
  X(bool, ShowAllVariables, "Preferences", "ShowAllVariables", false)                                 \
  X(int32_t, CountryPrefix, "Preferences", "CountryPrefix", 0)                                        \
  X(tTranspositionAlgorithm, TranspositionAlgorithm, "Preferences", "TranspositionAlgorithm",         \
    trCircSolSeparate)                                                                                \
  X(tACLossesRef, ACLossesRef, "Preferences", "ACLossesRef", lrSTC)                                   \
  X(int32_t, PixPerInchClipB, "Preferences", "PixPerInchClipB", 150)                                  \
  X(int32_t, PixPerInchSaveFile, "Preferences", "PixPerInchSaveFile", 300)                            \
  X(std::string, DecimalChar, "Preferences", "Decimal Separator", ".")                                \
  X(std::string, ThousandChar, "Preferences", "Thousand Separator", "")                               \
  X(std::string, CSVChar, "Preferences", "CSV Separator", ";")                                        \
  X(bool, DateUS, "Preferences", "US Dates", false)                                                   \
  /* last choices */                                                                                  \
  X(std::string, NomFProjet, "Last used", "Project", "")                                              \
  X(int32_t, LastSite, "Last used", "Site", 0)                                                        \
  X(int32_t, LastMeteo, "Last used", "Meteo", 0)                                                      \
  X(int32_t, LastPVModule, "Last used", "PVModule", 0)                                                \
  X(int32_t, LastGridInverter, "Last used", "GridInverter", 0)                                        \
  X(int32_t, LastBatt, "Last used", "Battery", 0)                                                     \
  X(int32_t, LastRegul, "Last used", "Controller", 0)                                                 \
  X(int32_t, LastPump, "Last used", "Pump", 0)                                                        \
  X(int32_t, LastRegulPmp, "Last used", "PumpController", 0)                                          \
  X(int32_t, LastOptimizer, "Last used", "Optimizer", 0)                                              \
  X(int32_t, LastSeller, "Last used", "Seller", 0)                                                    \
  X(int32_t, LastClient, "Last used", "Client", 0)                                                    \
  X(int32_t, LastMeasData, "Last used", "MeasData", 0)                                                \
  X(int32_t, LastVCalcul, "Last used", "Variant", 0)                                                  \
  X(std::string, LastCountry, "Last used", "Country", "")                                             \
  X(tRegion, LastRegion, "Last used", "Region", rnNone)                                               \
  X(std::string, LastGridProject, "Last used", "GridProject", "")                                     \
  X(std::string, LastDCGridProject, "Last used", "DCGridProject", "")                                 \
  X(std::string, LastBatteryProject, "Last used", "BatteryProject", "")                               \
  X(std::string, LastPumpingProject, "Last used", "PumpingProject", "")                               \
  X(tSystemType, LastSystemType, "Last used", "SystemType", stGrid)                                   \
  X(int32_t, NSites, "Last used", "NSites", 0)                                                        \
  X(int32_t, NPVModules, "Last used", "NPVModules", 0)                                                \
  X(int32_t, NInverter, "Last used", "NInverter", 0)                                                  \
  X(int32_t, NBatteries, "Last used", "NBatteries", 0)                                                \
  X(TVersion, SitesBDVersion, "Last used", "SitesBDVersion", TVersion())                              \
  X(TVersion, ModulesBDVersion, "Last used", "ModulesBDVersion", TVersion())                          \
  X(TVersion, InverterBDVersion, "Last used", "InverterBDVersion", TVersion())                        \
  X(TVersion, BatteryBDVersion, "Last used", "BatteryBDVersion", TVersion())                          \
  X(TVersion, ControllerBDVersion, "Last used", "ControllerBDVersion", TVersion())                    \
  X(TVersion, PumpBDVersion, "Last used", "PumpBDVersion", TVersion())                                \
  X(TYearMode, LastModAvail, "Last used", "ModAvail", ymAll)                                          \
  X(TYearMode, LastInvAvail, "Last used", "InvAvail", ymAll)                                          \
  X(TYearMode, LastBatAvail, "Last used", "BatAvail", ymAll)                                          \
  X(TYearMode, LastRegAvail, "Last used", "RegAvail", ymAll)                                          \
  X(TYearMode, LastPmpAvail, "Last used", "PmpAvail", ymAll)                                          \
  X(TBattMainTechno, LastBatTechno, "Last used", "BatTechno", baAllTechno)                            \
  X(std::string, LastMetImport, "Last used", "LastMetImport", "PVGIS")                                \
  X(int32_t, LastRate, "Last used", "Rate", 0)                                                        \
  X(std::string, LastCurrency, "Last used", "Currency", "")                                           \
  X(std::string, LastMonthTable, "Last used", "MonthTable", "")                                       \
  X(std::string, ExportSelVar, "Last used", "ExportSelVar", "")                                       \
  X(std::string, ExportSelParams, "Last used", "ExportSelParams", "")                                 \
  X(int32_t, ExportMode, "Last used", "ExportMode", 0)                                                \
  X(std::string, ResultFileVal, "Last used", "ResultFileVal", "")                                     \
  X(std::string, BatchTabVal, "Last used", "BatchTabVal", "")                                         \
  X(std::string, ResultTabTitle, "Last used", "ResultTabTitle", "")                                   \
  X(std::string, ResultTabVal, "Last used", "ResultTabVal", "")                                       \
  X(std::string, HourMthTabVal, "Last used", "HourMthTabVal", "")                                     \
  X(std::string, SimulFichVarsW, "Last used", "SimulFichVarsW", "")                                   \
  X(std::string, PlotHorGrid, "Last used", "PlotHorGrid", "")                                         \
  X(std::string, PlotHorGridDC, "Last used", "PlotHorGridDC", "")                                     \
  X(std::string, PlotHorBatt, "Last used", "PlotHorBatt", "")                                         \
  X(std::string, PlotHorPump, "Last used", "PlotHorPump", "")                                         \
  X(std::string, PlotMensGrid, "Last used", "PlotMensGrid", "")                                       \
  X(std::string, PlotMensGridDC, "Last used", "PlotMensGridDC", "")                                   \
  X(std::string, PlotMensBatt, "Last used", "PlotMensBatt", "")                                       \
  X(std::string, PlotMensPump, "Last used", "PlotMensPump", "")                                       \
  X(std::string, WireCurrency, "Last used", "WireCurrency", "")                                       \
  X(std::string, WirePrices1, "Last used", "WirePrices1", "")                                         \
  X(std::string, WirePrices2, "Last used", "WirePrices2", "")                                         \
  X(std::string, LastModuleRows, "Last used", "ModuleRows", "OneRow")                                 \
  X(std::string, LastModulesOrient, "Last used", "ModulesOrient", "Horizontal")                       \
  X(std::string, LastModulesOrigin, "Last used", "ModulesOrigin", "BottomLeft")                       \
  X(std::string, LastModulesMode, "Last used", "ModulesMode", "LefToRight")                           \
  X(std::string, LastTablesRows, "Last used", "TablesRows", "OneRow")                                 \
  X(std::string, LastTablesOrient, "Last used", "TablesOrient", "Vertical")                           \
  X(std::string, LastTablesOrigin, "Last used", "TablesOrigin", "BottomLeft")                         \
  X(std::string, LastTablesMode, "Last used", "TablesMode", "LefToRight")                             \
  /* folders */                                                                                       \
  X(std::string, HorizonPath, "Directory", "Horizon", "")                                             \
  X(std::string, AsciiMetPath, "Directory", "AsciiMet", "")                                           \
  X(std::string, HParamsPath, "Directory", "HourlyParams", "")                                        \
  X(std::string, PDFSavePath, "Directory", "PDFSave", "")                                             \
  X(std::string, ShadingsPath, "Directory", "Shadings", "")                                           \
  X(std::string, ShadingsImportScenePath, "Directory", "ShadingsImportScene", "")                     \
  X(std::string, ShadingsImportHelios3DPath, "Directory", "ShadingsImportHelios3D", "")               \
  X(std::string, ShadingsImportGroundCSVPath, "Directory", "ShadingsImportGroundCSV", "")             \
  X(std::string, ThreeTiersPath, "Directory", "3Tiers", "")                                           \
  X(std::string, ASHRAE_IWEC2Path, "Directory", "AshraeIWEC2", "")                                    \
  X(std::string, CanEPWPath, "Directory", "CanEPW", "")                                               \
  X(std::string, MeteonormPath, "Directory", "Meteonorm", "")                                         \
  X(std::string, ExploradorSolarPath, "Directory", "ExploradorSolar", "")                             \
  X(std::string, ReuniWattPath, "Directory", "ReuniWatt", "")                                         \
  X(std::string, SolarAnywherePath, "Directory", "SolarAnywhere", "")                                 \
  X(std::string, SolarGISPath, "Directory", "SolarGIS", "")                                           \
  X(std::string, US_TMYPath, "Directory", "US_TMY", "")                                               \
  X(std::string, NREL_NSRDBPath, "Directory", "NREL_NSRDB", "")                                       \
  X(std::string, NREL_IndiaPath, "Directory", "NREL_India", "")                                       \
  X(std::string, VortexSolarPath, "Directory", "VortexSolar", "")                                     \
  X(std::string, TarvikStdPath, "Directory", "TarvikStd", "")                                         \
  X(std::string, ThreeETMYStdPath, "Directory", "3ETMY", "")                                          \
  /* 3D editor display */                                                                             \
  X(bool, ShadingsRenderModules, "Shadings", "RenderModules", true)                                   \
  X(bool, ShadingsRenderModulesFromML, "Shadings", "RenderModulesFromML", false)                      \
  X(bool, ShadingsRenderAntialiasing, "Shadings", "RenderAntialiasing", false)                        \
  X(bool, ShadingsRenderRealTimeShadows, "Shadings", "RenderRealTimeShadows", false)                  \
  X(bool, ShadingsRenderCameraAnimation, "Shadings", "RenderCameraAnimation", true)                   \
  /* web services and proxy */                                                                        \
  X(bool, ProxyEnabled, "Web", "ProxyEnabled", false)                                                 \
  X(std::string, ProxyServer, "Web", "ProxyServer", "")                                               \
  X(int32_t, ProxyPort, "Web", "ProxyPort", 0)                                                        \
  X(std::string, ProxyUsername, "Web", "ProxyUsername", "")                                           \
  X(std::string, ProxyPassword, "Web", "ProxyPassword", "")                                           \
  X(std::string, PVGISUrl, "Web", "PVGISUrl", "")                                                     \
  X(int32_t, PVGISVersion, "Web", "PVGISVersion", 0)                                                  \
  X(std::string, PVGISTMY, "Web", "PVGISTMY", "")                                                     \
  X(std::string, PVGISTimeSeries, "Web", "PVGISTimeSeries", "")                                       \
  X(std::string, PVGISColName, "Web", "PVGISColName", "")                                             \
  X(std::string, SolcastRegisterUrl, "Web", "SolcastRegisterUrl", "")                                 \
  X(std::string, SolargisAPIBasicKey, "API", "SolargisAPIKey", "")                                    \
  X(std::string, SolarAnywhereAPIKey, "API", "SolarAnywhereAPIKey", "")                               \
  X(std::string, SolarAnywhereTGYSource, "API", "SolarAnywhereTGYSource", "SolarAnywhereTGYLatest")   \
  X(std::string, SolarAnywhereTGYColName, "API", "SolarAnywhereTGYColName", "")                       \
  X(std::string, SolcastAPIKey, "API", "SolcastAPIKey", "")                                           \
  X(std::string, SolcastEmail, "API", "SolcastEmail", "")                                             \
  X(std::string, SolcastUserId, "API", "SolcastUserId", "")                                           \
  X(std::string, SolcastTMYColName, "API", "SolcastTMYColName", "")                                   \
  /* the user's own contact */                                                                        \
  X(std::string, UserName, "User", "Name", "")                                                        \
  X(std::string, UserCompany, "User", "Company", "")                                                  \
  X(std::string, UserAddress, "User", "Address", "")                                                  \
  X(std::string, UserAddress2, "User", "Address2", "")                                                \
  X(std::string, UserCity, "User", "City", "")                                                        \
  X(std::string, UserZipcode, "User", "Zipcode", "")                                                  \
  X(std::string, UserCountry, "User", "Country", "")                                                  \
  X(std::string, UserTelephone, "User", "Telephone", "")                                              \
  X(std::string, UserFAX, "User", "FAX", "")                                                          \
  X(std::string, UserEmail, "User", "Email", "")                                                      \
  X(std::string, UserWebURL, "User", "WebURL", "")                                                    \
  X(std::string, UserFiscalID, "User", "FiscalID", "")                                                \
  /* lines of the remark joined by "\n" escapes: a settings value holds one line */                   \
  X(std::string, UserRemark, "User", "Remark", "")                                                    \
  X(std::string, UserLogo, "User", "Logo", "")

// The user's default report settings, section "Print". UserDesignation empty means the capitalised text of
// "Author"; Language lgNone means the current language; PrintedSections: section codes, each followed by ";".
#define TARVIK_PRINT_PREF_FIELDS(X)                                    \
  X(int32_t, FirstCommentDisplay, "Print", "FirstCommentDisplay", 0)  \
  X(std::string, FirstComment, "Print", "FirstComment", "")           \
  X(bool, FirstCommentBold, "Print", "FirstCommentBold", false)       \
  X(bool, ShowLogo, "Print", "ShowLogo", false)                       \
  X(bool, PrintColors, "Print", "PrintColors", true)                  \
  X(int32_t, EnergyUnit, "Print", "EnergyUnit", 26)                   \
  X(int32_t, PCNDec, "Print", "PCNDec", 2)                            \
  X(bool, PrintCoverPage, "Print", "PrintCoverPage", true)            \
  X(bool, CoverPageNumber, "Print", "CoverPageNumber", false)         \
  X(bool, CoverPImgReplaceByTxt, "Print", "CoverPImgReplaceByTxt", false) \
  X(bool, PrintUserCompany, "Print", "PrintUserCompany", true)        \
  X(bool, PrintUserName, "Print", "PrintUserName", false)             \
  X(bool, PrintUserAddress, "Print", "PrintUserAddress", true)        \
  X(bool, PrintUserCityZip, "Print", "PrintUserCityZip", true)        \
  X(bool, PrintUserCountry, "Print", "PrintUserCountry", true)        \
  X(bool, PrintUserPhoneFax, "Print", "PrintUserPhoneFax", false)     \
  X(bool, PrintUserEmail, "Print", "PrintUserEmail", false)           \
  X(bool, PrintUserWebURL, "Print", "PrintUserWebURL", false)         \
  X(bool, PrintUserFiscalID, "Print", "PrintUserFiscalID", false)     \
  X(std::string, UserDesignation, "Print", "UserDesignation", "")     \
  X(bool, UserSignatureBox, "Print", "UserSignatureBox", false)       \
  X(bool, UserShowLogo, "Print", "UserShowLogo", false)               \
  X(tLanguage, Language, "Print", "Language", lgNone)                 \
  X(std::string, PrintedSections, "Print", "PrintedSections", "")

#define TARVIK_INIT_VAR_MEMBER(type, name, section, key, def) type name = def;

struct TPrintPrefs {
  TARVIK_PRINT_PREF_FIELDS(TARVIK_INIT_VAR_MEMBER)
  // The printed section codes: the decimal entries of PrintedSections; other entries are skipped.
  std::vector<int> PrintedSectionCodes() const;
};

// One entry of the recent projects.
struct TRecentProject {
  std::string Name;
  std::string FileName;
  tSystemType SystemKind = stNone;
};

// Reading and writing of the preferences file, whatever preferences it holds.
class TBaseInitVar {
 public:
  virtual ~TBaseInitVar() = default;

  // The file read and written: "Tarvik.ini" in the administration folder (set by the environment manager).
  std::string FileName;

  // Reads the file. A missing file gives the defaults and no error; a file that cannot be read gives
  // efIOF_ErrorReadingFile. Lines that are not understood are skipped (logged) and kept for writing.
  tErrorRec ReadIniFile(const std::string& fileName = {});
  // Reads the preferences from a text (the file's content).
  void ReadIniText(std::string_view text);
  // Writes the preferences to the file (FileName when none is given), atomically. A file or folder that cannot be
  // written gives efIOF_ErrorWritingFile with the text "IniFileNotWritable"; a failure while writing or replacing
  // it, the same code with "IniFileWriteError". The previous file is then left untouched.
  tErrorRec WriteIniFile(const std::string& fileName = {});
  // The text WriteIniFile would write.
  std::string IniText();
  // Whether the preferences hold a password: the file written is then for its owner only.
  virtual bool HoldsPassword() const { return false; }

  // The document as read, with the changes made since (for sections that no field describes).
  const TIniDocument& Document() const { return fDoc; }
  TIniDocument& Document() { return fDoc; }

 protected:
  // Fill the fields from the document / put the fields into the document.
  virtual void LoadFields() = 0;
  virtual void StoreFields() = 0;
  TIniDocument fDoc;
};

// The unit preferences are read through this view of the document.
class TInitVar : public TBaseInitVar, public TUnitPrefSource {
 public:
  TInitVar();

  TARVIK_INIT_VAR_FIELDS(TARVIK_INIT_VAR_MEMBER)

  // The report defaults ("Print"), made with every option off then read.
  TPrintPrefs DefaultPrintSettings;
  // The dialog font: reading always sets fnTahoma.
  tFont DialogFont = fnTahoma;
  // The map provider: the program holds it at mpOpenLayers, whatever the file says.
  TMapProtocol MapProtocol = mpOpenLayers;

  // Web request settings stored as one key of ";"-separated parts: with a wrong number of parts every part takes
  // its default; an empty part takes its default.
  std::string SolarAnywhereAPIUrl, SolarAnywhereGetAvailability, SolarAnywhereGetRequest, SolarAnywhereGetResult;
  std::string SolcastRequestUrl, SolcastGetAvailability, SolcastGetTMY;
  // The typical-year data-request address of the Solargis service: the program's own value, set on every reading,
  // whatever the file holds.
  std::string SolargisRegisterUrl{kSolargisRegisterUrl};

  // Recent projects and workspaces, the most recent first (at most kMaxRecent each).
  static constexpr size_t kMaxRecent = 10;
  std::vector<TRecentProject> RecentProjects;
  std::vector<std::string> RecentWorkspaces;
  // Puts a project at the head of the recent projects (an entry of the same file moves there).
  void AddRecentProject(const std::string& name, const std::string& fileName, tSystemType systemKind);
  // Puts a workspace at the head of the recent workspaces (the same folder, with or without a final '/', moves).
  void AddRecentWorkspace(const std::string& dataPath);

  // Stores the chosen country and, unless absent, the chosen region.
  void SetLastCountryLastRegion(const std::string& country, std::optional<tRegion> region = std::nullopt);

  // The transposition model, one bit of Calcul.
  bool UsesPerez() const { return (static_cast<uint32_t>(Calcul) & kCalculPerezBit) != 0; }
  void SetHay() { Calcul = static_cast<int32_t>(static_cast<uint32_t>(Calcul) & ~kCalculPerezBit); }
  void SetPerez() { Calcul = static_cast<int32_t>(static_cast<uint32_t>(Calcul) | kCalculPerezBit); }

  // Stores the availability modes of the component lists (in the order modules, inverters, batteries,
  // controllers, pumps).
  void YearModeToInitVar(TYearMode modules, TYearMode inverters, TYearMode batteries, TYearMode controllers,
                         TYearMode pumps);

  // A list of ";"-separated names whose empty entries (and missing ones) take the default at the same position.
  static std::vector<std::string> ListWithDefaults(std::string_view text, const std::vector<std::string>& defaults);

  bool HoldsPassword() const override { return !ProxyPassword.empty(); }

  // TUnitPrefSource: the text of a key of the document.
  std::string ReadString(std::string_view section, std::string_view key) const override;

 // Gives the settings read to the running program: the calling thread's number format (decimal, thousand and
  // field separators, US dates), the web helpers' proxy (none unless ProxyEnabled) and, when GlobalUnits exists,
  // the six unit preferences and its current units.
  void ApplyToRuntime() const;

  // The versions of the shipped module, inverter and battery databases in aPathToDataRO beside those of the last
  // fills these settings keep ("PV modules 7.4.1 (last fill 7.4.0), ..."): logged when the settings are read, so
  // that a user's log shows which data the program ran with.
  std::string DatabaseVersionsText(const std::string& aPathToDataRO) const;

 protected:
  void LoadFields() override;
  void StoreFields() override;

 private:
  void LoadValues();
};

// The program's preferences; null until the environment has read them (and in tools that run without).
extern std::unique_ptr<TInitVar> InitVar;

// The pass phrase of the enciphered text file: the key "TextsPassPhrase" of the section "System" of the
// preferences when set there, else the shipped default. aVar may be null (tools that run without preferences).
std::string TextsPassPhrase(const TBaseInitVar* aVar);

}  // namespace tarvik
