#pragma once
// What the meteo import needs of a site beyond the site object itself: copying only its defined parts, the names
// of files that carry a year range, a site name made fit for a file name, the country named inside a site name,
// and the distance of two climates.
#include <string>
#include <string_view>

#include "site/geo_site.h"
#include "util/text/units.h"

namespace tarvik {

// Copies into aDest the parts of aSource that are defined: name, country and source text when not empty,
// latitude and longitude when finite and not -9999, altitude and time zone likewise, the albedo when above 0.
void CopyPartNonNull(TGeoSite& aDest, const TGeoSite& aSource);

// A site's file name carrying a year range: the site name, "_" and the source text, then the years ("_2005" for
// one year, "_2005_2015" for a range), ".SIT". Option bit 0: with the years; bit 4 (16): the years only, as a
// label ("2005" or "2005 to 2015"); others are kept for the callers' needs. Years of 0 are left out.
std::string SetNomFYearRangeI(const TGeoSite& aSite, const std::string& aSource, int aOption, int aYearBeg,
                              int aYearEnd);
// The same with the years of two dates.
std::string SetNomFYearRangeD(const TGeoSite& aSite, const std::string& aSource, int aOption, const TDate& aBeg,
                              const TDate& aEnd);
// A label carrying a year range: the label, a blank and the years ("2005" or "2005 to 2015"); the label alone
// without years. Option bit 4 (16): the years only, as SetNomFYearRangeI.
std::string SetLabelYearRangeI(int aOption, const std::string& aLabel, int aYearBeg, int aYearEnd);

// A site name fit for file names: without the country part in brackets or after the last ",", dots removed,
// characters not allowed in file names made "_", spaces trimmed.
std::string GetCleanSiteName(std::string_view aName);
// The country named in a site name: the text in the last brackets, or after the last ","; empty when none.
std::string GetCountryFromSiteName(std::string_view aName);

// Monthly rows pasted as text (from a spreadsheet): up to twelve numbers (separator and decimal character found
// from the text) into the row, irradiation converted from aUnit to MJ/m2, element 13 their sum (irradiation) or
// mean; the row is flagged defined and checked. A text of 23 characters or fewer gives efGEN_InvalidClipB. With
// aCheck, or when the check finds a fault, the previous values are put back (the record tells what was found).
tErrorRec ReadGlobHList(TGeoSite& aSite, std::string_view aText, tUnitIdent aUnit, bool aCheck);
tErrorRec ReadDiffHList(TGeoSite& aSite, std::string_view aText, tUnitIdent aUnit, bool aCheck);
tErrorRec ReadTempList(TGeoSite& aSite, std::string_view aText, bool aCheck);
tErrorRec ReadWindList(TGeoSite& aSite, std::string_view aText, bool aCheck);

// Names an outside source of the site's temperatures (a site file, a database, "NASA-SSE"): the source text gets
// ", temperatures: " and the name (once; a second source is added after a "+"), and the site option
// lgoTempSrcExt is set. An empty name changes nothing.
void SourceValMAddExtTempSource(TGeoSite& aSite, const std::string& aName);
// The outside temperature source(s) that text names (after ", temperatures: "), blanks trimmed; empty when none.
std::string SourceValMExtractTempSOurce(const TGeoSite& aSite);

// How far apart two climates are: the root mean square of the monthly differences of global irradiation
// (relative to the first site's yearly mean month) and of temperature (divided by 10 degrees), months where both
// sites define the value; -1 when they share no month.
double DistanceClim(const TGeoSite& aSite1, const TGeoSite& aSite2);

}  // namespace tarvik
