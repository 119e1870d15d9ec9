#pragma once
// Monthly climate values of a site read from outside files: a Solargis file of monthly values (long-term
// averages, or the months of several years), and the NASA-SSE world grid of monthly means.
#include <string>

#include "site/geo_site.h"
#include "util/core/error_rec.h"

namespace tarvik {

// Bits of the record's IValue answered by ReadSolarGIS_Month: what the file holds.
inline constexpr int kSolargisMonthlyAverages = 1 << 12;  // one set of twelve months (averages or one year)
inline constexpr int kSolargisMonthlyMultiYear = 1 << 13;  // the months of several years
inline constexpr int kSolargisHourly = 1 << 14;            // hourly or minute values of a period
inline constexpr int kSolargisTypicalYear = 1 << 15;       // a typical or representative year
inline constexpr int kSolargisStdFormat = 1 << 16;         // a file titled as the program's standard hourly CSV
inline constexpr int kSolargisUnknown = 1 << 17;           // none of these

// Reads a Solargis monthly-values file into aSite.
//
// Layout (";", tab or "," separated; "." decimal point, "," too when it is not the separator):
//   - line 1 names the kind: "#Monthly averages of solar radiation ..." or "#Monthly sums of solar radiation ..."
//     (any first line holding "MONTHLY" is taken as monthly); hourly, minute, typical-year and standard-format
//     titles are recognised and refused with their bit (the hourly reader takes them);
//   - header lines begin with "#": "Site name:" (else "Location:") up to ";", "Latitude:", "Longitude:" (degrees,
//     east positive), "Elevation:" or "Altitude:" (m), "Summarization period:" (its first and last four-digit years
//     become the accumulation period of an averages file), and column notes "#GHI - text [unit]";
//   - the column title line: the first line that does not begin with "#". Titles are matched without case and
//     without a unit in brackets: "MONTH", "YEAR", "DATE" (or "PERIOD": "01/2005", "01.2005", "2005-01", "Jan
//     2005"), "GHI" (global), "DIF", "DIFF" or "DHI" (diffuse), "TEMP", "T", "TA", "TAMB", "T2M" (air temperature,
//     C), "WS", "WSPEED", "WIND" (m/s), "RH" (percent); other columns are ignored;
//   - one row per month: the month as a number 1 to 12 or an English name ("Jan", "January"); rows whose month
//     does not read ("Year", "Total", "Average") are skipped.
// Irradiation units come from the title's brackets or the column note: "kWh/m2" (the default), "MJ/m2", "Wh/m2",
// each per month, or per day when the unit holds "/d" or "day" (or the title ends in "D", as "GHId"); a mean
// irradiance "W/m2" is held over the month's hours.
//
// aYear: for a file of several years, 0 or 1 give the average of every year, another value that year (each of its
// twelve months must be there). With aReadSite the site's name, country, coordinates and altitude are taken from
// the header (missing coordinates: efIMP_SiteCoordNotDef). The record's IValue holds the kind bits above; for
// several years its EContext lists "Average <first>-<last>;" then "<year> --  deviation = <+x.x>%;" per year (the
// year's global against the average). A file without temperatures, for a site that has none, gives the warning
// ewIMP_TempNotDef. Missing months of global give efSIT_DefGlobHForMonth; a year not in the file
// efIMP_NoDataImported; an unreadable file efIMP_FileDoesNotExist or efIMP_UnrecognisedFile. On a fatal error
// the site is left as it was.
tErrorRec ReadSolarGIS_Month(TGeoSite& aSite, bool aReadSite, const std::string& aFileName, int aYear);

// The NASA-SSE world grid of monthly means (1983-2005), in the folder aFolder (the read-only data folder's
// "NASA-SSE/" when empty), one file per quantity: "GlobalHor.txt" and "DiffuseHor.txt" (kWh/m2/day) and
// "Temperature.txt" (air temperature at 10 m, C). Each data row is "lat lon jan feb ... dec [year]" separated by
// blanks, tabs, ";" or ","; lat and lon (degrees, east positive) are the south-west corner of a 1-degree cell;
// lines that do not begin with a number are headers; values at or below -998 are undefined.
inline constexpr const char* kNasaGridFolder = "NASA-SSE/";
inline constexpr const char* kNasaGridFiles[3] = {"GlobalHor.txt", "DiffuseHor.txt", "Temperature.txt"};

// Fills the monthly global, diffuse and temperature values of aSite from the cell of the grid that holds its
// coordinates; 0 on success, else a code and the reason in aMessage (1 a grid file not found, 2 a file that does
// not read, 3 undefined coordinates, 4 no cell or undefined values for the site). Bit 0 of aOption also shows a
// failure in a message box. On failure the site is left as it was.
int ReadNASA_New(TGeoSite& aSite, std::string& aMessage, int aOption, const std::string& aFolder = {});

}  // namespace tarvik
