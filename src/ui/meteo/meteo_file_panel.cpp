/*
 * Builds the texts and visibility flags of a meteo file's description panel from a loaded meteo
 * object, without touching a widget. The classification of the data (generated, custom source,
 * outside temperatures) is worked out first, and the later sections reuse it to choose their
 * wording. The helpers above the main function cut up file names and source texts and format dates
 * and angles. Captions and the parameter list are for meteo files; measured data get the remaining
 * texts and leave early. No state is kept between calls, but the wording depends on the current
 * language and on the thread's date setting.
 */
#include "ui/meteo/meteo_file_panel.h"

#include <filesystem>

#include "simvars/var_simul_list.h"
#include "meteo/import/site_source.h"
#include "meteo/meteo_sources.h"
#include "site/site_import.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// Gives the extension without its dot, so "Geneva.sit" gives "SIT" and a name without extension
// gives an empty string. The cast to unsigned char is needed because toupper is undefined for
// negative char values.
std::string MeteoPanelUpperExt(const std::string& aName) {
  std::string ext = std::filesystem::path(aName).extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

// The outside source of the temperatures named in the site's source text.
std::string MeteoPanelTempSource(const TGeoSite& aSite) {
  // The label must match to the letter: "Station A, temperatures: B.SIT" gives "B.SIT". Everything
  // after its first occurrence is taken, and a text without it gives an empty string, which the
  // caller words as an unnamed source.
  static const std::string kLabel = ", temperatures: ";
  const size_t at = aSite.SourceValM.find(kLabel);
  return at == std::string::npos ? std::string() : TrimSpaces(aSite.SourceValM.substr(at + kLabel.size()));
}

std::string MeteoPanelDate(const TDate& aDate) {
  return DateStr(aDate, "dd/mm/yy hh:nn", ThreadGlobalVars().IsDateUS, '/', 'h');
}

std::string MeteoPanelDeg(double aRad, uint8_t aDecimals) { return DegStr(aRad, 0, aDecimals) + TUnits::UName(uiDeg); }

}  // namespace

// The time shift comes in as the caller recorded it at load and is not read from aMeteo, so a
// shift changed since then does not alter the panel. aSitesFolder serves only to tell whether a
// temperature source site exists.
TMeteoDataPanel MeteoDataPanel(const TMeteo& aMeteo, bool aMeasured, bool aTimeShiftOnAtLoad, int aTimeShiftAtLoad,
                               const std::string& aSitesFolder) {
  TMeteoDataPanel p;
  const TGeoSite& site = aMeteo.SiteMet;
  const bool generated = aMeteo.IsGenerSyntheFromTARVIK();
  const bool custom = GetSourceCustom(site);
  const bool extTemp = aMeteo.isTempSynthetic() && site.GetSiteOption(lgoTempSrcExt);

  p.Latitude = site.LatitudeStr();
  p.Longitude = site.LongitudeStr();
  p.Altitude = ReStr(site.Altitude, 0, 0) + " m";
  p.TimeZone = ReStr(site.TimeZone, 0, 1);

  // The captions of meteo files: how the data were made, and where their temperatures come from.
  if (!aMeasured) {
    const std::string& sourceName = site.GetSourceName();
    // The order decides: generated data take their caption whatever their source, and a custom
    // source that is not generated leaves the caption empty.
    if (generated) {
      p.DataCaption = T("SynthGeneratedFromMonthly") + "\n";
    } else if (!custom) {
      if (aMeteo.isRefYear()) {
        p.DataCaption = T("TMYfull");
        if (!sourceName.empty()) p.DataCaption += ", " + sourceName + ".\n";
      } else if (!site.isSourceType(tSourceTypeMet::stTarvikStd) && !sourceName.empty()) {
        p.DataCaption = sourceName + ".\n";
      }
    }
    if (extTemp) {
      const std::string source = MeteoPanelTempSource(site);
      if (source.empty()) {
        p.ExtTemp = T("TambSynthFromAnotherSource");
      } else {
        p.ExtTemp = T(IsSourceMonthly(site) ? "TambFromAnotherSource" : "TambSynthFromAnotherSource") + "\n";
        // Only a site file is looked up in the sites folder; another source is just named in
        // parentheses.
        if (MeteoPanelUpperExt(source) == "SIT") {
          // With the error code, a path that cannot be queried counts as unavailable instead of
          // throwing.
          std::error_code ec;
          const bool exists = std::filesystem::exists(std::filesystem::path(aSitesFolder) / source, ec);
          p.ExtTemp += T(exists ? "xxxAvailable" : "xxxUnavailable", {source});
        } else {
          p.ExtTemp += "(" + source + ")";
        }
      }
    }
  }

  p.DataVisible = !aMeasured;
  // Synthetic is tested first, so it wins over a reference year. The type stays empty for a custom
  // reference year and for other data.
  if (aMeteo.isSynthetic()) p.DataType = T("SyntheticData", toCapital);
  else if (aMeteo.isRefYear() && !custom) p.DataType = "TMY";
  if (generated) p.RandomSeed = T("RandomSeed", {IntStr(aMeteo.MNRandomSeed)});
  p.Year1990Visible = aMeteo.isRefYear() || aMeteo.isSynthetic();
  p.TimeShiftVisible = aTimeShiftOnAtLoad;
  if (aTimeShiftOnAtLoad) {
    p.TimeShift = IntStr(aTimeShiftAtLoad) + " " + TUnits::UName(uiMin) + " (" + T("DefinedInXXFile", {".MET"}) + ")";
  }
  p.Time = site.SolarTimeStr();
  p.BegHour = MeteoPanelDate(aMeteo.DateDebF);
  p.EndHour = MeteoPanelDate(aMeteo.DateFinF);

  // The source file and its format (the format shown only for a file name with an extension).
  const bool hasSource = !aMeteo.NomFSource.empty();
  p.SourceVisible = hasSource;
  // Needs a source name, an extension in it and a format name, all three.
  p.FormatVisible = hasSource && !MeteoPanelUpperExt(aMeteo.NomFSource).empty() && !aMeteo.NomFormat.empty();
  p.DateTypeVisible = !generated;
  if (!generated) {
    p.DateType = aMeteo.isSynthetic()       ? T("SyntheticData")
                 : aMeteo.isRefYear()       ? T("ReferenceYear", toCapital)
                 : aMeteo.isNotSequential() ? T("NotSequencial")
                                            : T("SequencialDates");
  }
  // The universal time flag comes before the offset, and a zero offset falls through to the site's
  // legal or solar time.
  if (aMeteo.IsSourceUT) p.TimeReference = T("UniversalTime");
  else if (aMeteo.UTX != 0.0) p.TimeReference = "UTC" + ReStr(aMeteo.UTX, 4, 1);
  else p.TimeReference = T(site.HLeg ? "LegalTime" : "SolarTime");
  // Generated data show a month whatever PasAccum holds, as they come from monthly values.
  // Otherwise 60 reads as one hour and 15 as 15 minutes.
  if (generated) p.TimeStep = "1 " + T("Month");
  else if (aMeteo.PasAccum == 60) p.TimeStep = "1 " + T("Hour");
  else p.TimeStep = IntStr(aMeteo.PasAccum) + " " + T("Minutes");
  // Shared by the hour shift and the import time shift below; a custom source takes precedence
  // over the standard format.
  const std::string definedIn = custom                         ? " (" + T("DefinedInXXFile", {T("Format")}) + ")"
                                : aMeteo.HasTarvikStdFormat() ? " (" + T("DefinedInXXFile", {T("Source")}) + ")"
                                                              : std::string();
  p.HrShiftImpVisible = aMeteo.isHourShiftUsed();
  if (p.HrShiftImpVisible) p.HrShiftImp = IntStr(aMeteo.HourShift) + " " + TUnits::UName(uiHour) + definedIn;
  p.TShiftImpVisible = aMeteo.TimeShiftImport != 0;
  if (p.TShiftImpVisible) p.TShiftImp = IntStr(aMeteo.TimeShiftImport) + " " + TUnits::UName(uiMin) + definedIn;
  p.SummarizationVisible = (generated || aMeteo.isRefYear()) && isMultiYear(site);
  if (p.SummarizationVisible) {
    // One default date is enough to drop the range; with both set, 1991 and 2010 give
    // "(1991-2010)".
    if (TDateIsDefault(site.DateBegAcc) || TDateIsDefault(site.DateEndAcc)) {
      p.Summarization = T("MultiYear", toCapital);
    } else {
      p.Summarization = T("MultiYear") + " (" + YearStr(site.DateBegAcc.Year) + "-" + YearStr(site.DateEndAcc.Year) +
                        ")";
    }
  }

  // The parameters the file holds.
  p.UsedParamVisible = !aMeasured;
  // Measured data stop here with an empty parameter list and ExtTempVisible never set.
  if (aMeasured) return p;
  std::vector<std::string>& lines = p.Params;
  if (generated || aMeteo.isGlobHorMeasured()) lines.push_back(T("HorizGlobal"));
  if (aMeteo.isDiffHorMeasured()) lines.push_back(T("HorizDiffuse"));
  if (aMeteo.isDirectHorMeasured()) lines.push_back(T("HorizBeam"));
  if (aMeteo.isDNIMeasured()) lines.push_back(T("NormalBeam"));
  if (aMeteo.isPOAMeasured()) {
    const TOrientParams& o = aMeteo.ImportedOrient();
    // These two tracking types are described by axis and rotation limits; any other type gets a
    // tilt, azimuth and albedo line.
    if (o.FieldType() != ftTrackHorizNSAxis && o.FieldType() != ftTrackTiltedAxis) {
      lines.push_back(T("CollPlaneGlobal"));
      lines.push_back(T("Tilt_Short") + " " + MeteoPanelDeg(aMeteo.InclSol, 0) + ", " + T("Azimuth_Short") + " " +
                      MeteoPanelDeg(aMeteo.AzimSol, 0) + ", " + T("Albedo") + " " + ReStr(aMeteo.AlbedoSol, 0, 2));
    } else {
      lines.push_back(FieldTypeText(o.FieldType()));
      lines.push_back("Axis tilt/azimut = " + MeteoPanelDeg(o.AxisTilt, 1) + "/" + MeteoPanelDeg(o.AxisAzim, 1));
      lines.push_back("Phi Min/Max = " + MeteoPanelDeg(o.MinPhi, 1) + "/" + MeteoPanelDeg(o.MaxPhi, 1));
      if (o.UsesBacktracking) lines.push_back("Backtracking");
    }
  }
  if (aMeteo.isDiffusefromModel()) lines.push_back(T("DiffuseFromModel"));
  if (aMeteo.isTAmbDefined()) {
    // Outside temperatures show the text made earlier, and join the list as well only when the
    // file's own source is a site file.
    if (extTemp) {
      p.ExtTempVisible = true;
      if (MeteoPanelUpperExt(aMeteo.NomFSource) == "SIT") lines.push_back(T("AmbientTemper"));
    } else {
      lines.push_back(T("AmbientTemper"));
    }
  }
  if (aMeteo.isWindVelDefined()) lines.push_back(T("WindVelocity"));
  if (aMeteo.VarMeteo && aMeteo.VarMeteo->Contains(viAlbedo)) lines.push_back(T("Albedo"));
  // Cuts from the end, so the order above is a priority: albedo goes first, then wind velocity.
  if (lines.size() > kMeteoPanelParamLines) lines.resize(kMeteoPanelParamLines);
  return p;
}

}  // namespace tarvik::ui
