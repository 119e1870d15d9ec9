#pragma once
// What the meteo import dialog shows and allows, worked out without a window: the sources it offers (23, in the
// order of their values but the generic EPW file beside the Canadian one, with their period, colour, panel and
// help topic), the degree-minute-second split of the coordinates, the per-source step of each refresh over the
// import controller (its state moved, the instructions written, the buttons enabled), the answer to a chosen source
// file's check, and the PVGIS coverage warnings. The dialog shows the view and acts on it; every rule it follows is
// here, where it is tested on tables.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meteo/import/import_conf.h"
#include "meteo/import/site_lookups.h"
#include "meteo/meteo_sources.h"

namespace tarvik {

class TInitVar;

enum tImportPanel : uint8_t { ipGeneral, ipClearSky, ipSite };

// Background colours of the list (0x00BBGGRR as the stored item text writes them).
inline constexpr uint32_t kMetImportHourlyColour = 0x00B0FFB0;
inline constexpr uint32_t kMetImportMonthlyColour = 0x0084C0FF;
inline constexpr uint32_t kMetImportDiscontinuedColour = 0x00E2E2E2;

struct TMetImportSource {
  tSourceTypeMet Value;
  std::string_view Name;
  std::string_view Period;
  uint32_t Colour;
  tImportPanel Panel;
  int HelpTopic;
};
// The sources of the list, in the order of their values (the generic EPW file beside the Canadian one).
const std::vector<TMetImportSource>& MetImportSources();
const TMetImportSource* FindMetImportSource(tSourceTypeMet aSource);
// The item text of the list: "name;period;$00BBGGRR".
std::string MetImportSourceItem(const TMetImportSource& aSource);

bool IsMetImportFileSource(tSourceTypeMet aSource);
bool IsMetImportCoordSource(tSourceTypeMet aSource);
bool IsMetImportHourlySource(tSourceTypeMet aSource);
bool IsMetImportLocationSource(tSourceTypeMet aSource);
// The formats whose failed or doubtful read the dialog marks with the red read-error line; the others (NSRDB,
// Vaisala, EPW, the monthly Solargis file) leave the reader's own message.
bool MetImportSaysReadError(tSourceTypeMet aSource);
tImportPanel MetImportPanel(tSourceTypeMet aSource);
// The source the dialog opens on: the remembered one (its name as stored), else the standard format.
tSourceTypeMet MetImportStartSource(std::string_view aRemembered);

// ---- The site's location completed from the web ("Get from web service")
enum class tLocationSecured : uint8_t { lsNothing, lsLocation, lsCoordinates };
// For the file sources (and the India files) with both coordinates defined: the region from the country; a country
// the table does not know has the nearby place fetched (an empty name takes its place name, also through
// aSetSiteName; its country in the table's form, with its region); the place's altitude and time zone when it gave
// them, else the time zone of its own look-up. For the coordinate sources (NASA needs one coordinate): the nearby
// place always, its country (the region rnNone when it gives none), altitude and time zone as above. Other sources:
// nothing. Answers which of the two ran.
tLocationSecured SecureCountryRegionTZ(TGeoSite& bSite, tSourceTypeMet aSource, const TLocationLookups& aLookups,
                                       const std::function<void(const std::string&)>& aSetSiteName = {});

// ---- Coordinates as degrees, minutes and seconds (truncated); the sign sits on the first non-zero part ----
struct TDMSParts {
  int Deg = 0;
  int Min = 0;
  int Sec = 0;
};
TDMSParts SplitDMS(double aRad);
double JoinDMS(const TDMSParts& aParts);
// The lower limits of the minutes and seconds edits: -59 while the parts before are 0, else 0.
int DMSMinutesLowerLimit(const TDMSParts& aParts);
int DMSSecondsLowerLimit(const TDMSParts& aParts);

// ---- PVGIS databases ----
// The database that replaces one the version does not offer, or one whose coverage warning was shown.
tSourceTypeMet PVGISDefaultDatabase(tPVGISDBVer aVersion);
// The warning of a database that does not cover the point (radians): NSRDB north of 60 degrees, south of -20,
// west of -175 or east of -25; CMSAF east of 49 or west of -20 degrees. Empty when covered.
std::string PVGISCoverageWarning(tSourceTypeMet aDatabase, double aLatitude, double aLongitude);

// ---- The refresh ----
struct TImportView {
  std::string Info;
  bool InfoGreen = false;
  // A box to show before the values (a coverage warning), and its caption.
  std::string WarningBox;
  bool OpenVisible = true;
  bool ImportVisible = true, ImportEnabled = false;
  bool SaveMeteoVisible = false, SaveMeteoEnabled = false;
  std::string SaveMeteoCaptionKey = "CreateMeteo";
  bool TemperVisible = true, TemperEnabled = false;
  bool ChooseTargetEnabled = false;
  bool ShowSiteVisible = true, ShowSiteEnabled = false;
  bool SaveSiteVisible = true, SaveSiteEnabled = false;
  std::string ShowSiteHint;
  bool ClearVisible = true, ClearEnabled = true;
  bool ShowMapEnabled = true;
  bool GetFromCoordEnabled = false;
  bool GeneralSiteEnabled = false;       // the site name of the general panel
  bool GeneralFieldsEnabled = false;     // country, region, time zone and data source of the general panel
  bool CoordinatesEnabled = true;        // the coordinate and location edits of the site panel
  bool SiteNameEnabled = true;           // the site name of the site panel
  bool YearsVisible = false;             // the year of a Solargis monthly file of several years
  bool FileLabelsVisible = false;
  std::string SiteFileLabel, MeteoFileLabel;
  bool PVGISControlsVisible = false;
  // Set when the source type was not one of the list's: it became the standard format, and the refresh ends.
  bool SourceReplaced = false;
};

class TMeteoImportSteps {
 public:
  explicit TMeteoImportSteps(TMeteoImportConf& aConf) : fConf(aConf) {}

  // One refresh: the source step, the controller's common step and the enabling, in that order. aYearIndex is
  // the choice of the year combo (-1 none).
  TImportView Refresh(int aYearIndex = -1);
  // The import was cleared, or the form re-initialised: no file counts as written.
  void ResetFileStatus() {
    SetSiteFileWrittenStatus(false);
    SetMeteoFileWrittenStatus(false);
    SetFileLabelsVisibleStatus(false);
    fSiteFileLabel.clear();
    fMeteoFileLabel.clear();
  }
  // Whether the file status labels of both panels are shown.
  void SetFileLabelsVisibleStatus(bool aStatus) { fFileLabelsVisible = aStatus; }
  void SetSiteFileWrittenStatus(bool aWritten) { fSiteWritten = aWritten; }
  void SetMeteoFileWrittenStatus(bool aWritten) { fMeteoWritten = aWritten; }
  bool GetSiteFileWrittenStatus() const { return fSiteWritten; }
  bool GetMeteoFileWrittenStatus() const { return fMeteoWritten; }
  // The number of meteo files an import of the current site writes (one for a reference year or a single year).
  int MeteoFileCount() const;

 private:
  void StoreStep(TImportView& v, int aYearIndex);
  void StoreSiteCheck(TImportView& v, int aOption);
  void StoreControllerCheck(TImportView& v, int aOption, bool aPromoteValid);
  void StoreSolarGISMonth(TImportView& v, int aYearIndex);
  void StoreNASA(TImportView& v);
  void StorePVGISweb(TImportView& v);
  void StoreClearSky(TImportView& v);
  void UpdateControls(TImportView& v);
  void ShowReady(TImportView& v, const std::string& aFirstLine);
  void RefreshILC_isSiteMeteoSaved(TImportView& v);

  TMeteoImportConf& fConf;
  bool fSiteWritten = false;
  bool fMeteoWritten = false;
  bool fSolarGISMonthTemper = false;  // the temperature button of the Solargis monthly file, between refreshes
  bool fFileLabelsVisible = false;
  // The file labels as last shown: a saved file's step renews its own label only.
  std::string fSiteFileLabel, fMeteoFileLabel;
};

// ---- The choice of a source file ----
struct TFileChoiceAnswer {
  // The handler ends at once: no refresh, no folder remembered.
  bool Abandon = false;
  std::string Box;   // an error or warning box, empty for none
  bool BoxIsWarning = false;
  std::optional<std::string> Info;
  std::optional<tImportState> State;
  std::optional<tSourceTypeMet> NewSource;
  // A Solargis monthly file of several years: the year combo shown.
  bool ShowYears = false;
};
TFileChoiceAnswer JudgeFileChoice(tSourceTypeMet aSource, const TMeteoImportConf& aConf, const tErrorRec& aCheck,
                                  const std::string& aChosenFile);

// Title, file type name, mask and remembered folder of a source's file choice.
struct TSourceFileDialog {
  std::string Title;
  std::string TypeName;
  std::string Mask;
  std::string TInitVar::* Folder = nullptr;
};
TSourceFileDialog SourceFileDialog(tSourceTypeMet aSource);

}  // namespace tarvik

namespace tarvik {
// The twelve monthly temperatures (degrees C) of a site all given and plausible (-60 to 60); the yearly value
// (element 13) becomes their mean and the site's temperatures count as defined while they are.
bool UpdateMonthlyTemperatures(TGeoSite& bSite);

// After the monthly temperature dialog said OK: temperatures the site's check accepts (at most five months at zero,
// none outside -60..50 degrees C) are taken as the outside source's, and the import moves on to them. Others leave
// the site's options, the meteo and the state as they were.
void TakeDialogTemperatures(TMeteoImportConf& bConf);

// An NSRDB year's site before it is saved: the "_1990" stamp in the last 10 characters of a file name longer than 5
// gives way (its first occurrence) to "_" + the meteo's kind of data (aTypeM), and the source loses its
// " averages 01/01/90 to 31/12/90" (letter case ignored).
void NSRDBSiteNames(TGeoSite& bSite, const std::string& aTypeM);
}  // namespace tarvik
