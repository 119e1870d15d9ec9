/*
 * Fills a site's fields, monthly rows and source text from other sites or pasted text, builds
 * names and labels from a site and its years, and measures how far two sites' climates lie apart.
 * The four public row readers go through one helper, which parses the text, writes into the site,
 * runs the site's own monthly check on that row and may then put the old row back. Year ranges are
 * worded in a single function that the date and label variants call. The text label introducing
 * temperature sources is shared by the function that appends one and the one that extracts them,
 * so both must keep the same spelling.
 */
#include "site/site_import.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "util/files/path_utils.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
// The value -9999 marks an undefined number; NaN and the infinities count as undefined too.
bool Defined(double x) { return std::isfinite(x) && x != -9999.0; }
}  // namespace

// Overlays aSource on aDest: a field that is empty or undefined in aSource leaves aDest as it was.
// An altitude or latitude of 0 is a real value and is copied.
void CopyPartNonNull(TGeoSite& aDest, const TGeoSite& aSource) {
  if (!aSource.SiteName.empty()) aDest.SiteName = aSource.SiteName;
  if (!aSource.Country.empty()) aDest.Country = aSource.Country;
  if (!aSource.SourceValM.empty()) aDest.SourceValM = aSource.SourceValM;
  if (Defined(aSource.Latitude)) aDest.Latitude = aSource.Latitude;
  if (Defined(aSource.Longitude)) aDest.Longitude = aSource.Longitude;
  if (Defined(aSource.Altitude)) aDest.Altitude = aSource.Altitude;
  // HLeg has no test of its own; it follows the time zone so that the two stay from the same
  // source.
  if (Defined(aSource.TimeZone)) {
    aDest.TimeZone = aSource.TimeZone;
    aDest.HLeg = aSource.HLeg;
  }
  // Here 0 means not given, unlike the fields above.
  if (aSource.Albedo > 0) aDest.Albedo = aSource.Albedo;
}

// A year of 0 or less means unknown, and equal years are written once. Bit 16 of aOption returns
// the bare range, "1991 to 2000"; otherwise a file name is built, where bit 1 appends the range as
// "_1991_2000" before the extension.
std::string SetNomFYearRangeI(const TGeoSite& aSite, const std::string& aSource, int aOption, int aYearBeg,
                              int aYearEnd) {
  std::string years;
  if (aYearBeg > 0 && aYearEnd > 0 && aYearEnd != aYearBeg)
    years = std::to_string(aYearBeg) + ((aOption & 16) != 0 ? " to " : "_") + std::to_string(aYearEnd);
  else if (aYearBeg > 0)
    years = std::to_string(aYearBeg);
  else if (aYearEnd > 0)
    years = std::to_string(aYearEnd);
  if ((aOption & 16) != 0) return years;
  std::string name = aSite.SiteName;
  if (!aSource.empty()) name += "_" + aSource;
  if ((aOption & 1) != 0 && !years.empty()) name += "_" + years;
  return NomFichValide(name, false, false) + ".SIT";
}

std::string SetNomFYearRangeD(const TGeoSite& aSite, const std::string& aSource, int aOption, const TDate& aBeg,
                              const TDate& aEnd) {
  // A default date becomes year 0, which the integer variant takes as no year.
  const int b = TDateIsDefault(aBeg) ? 0 : FullYear(aBeg.Year);
  const int e = TDateIsDefault(aEnd) ? 0 : FullYear(aEnd.Year);
  return SetNomFYearRangeI(aSite, aSource, aOption | 1, b, e);
}

std::string SetLabelYearRangeI(int aOption, const std::string& aLabel, int aYearBeg, int aYearEnd) {
  // With option 16 the call returns before it reads the site, so an empty one will do.
  const std::string years = SetNomFYearRangeI(TGeoSite(), {}, 16, aYearBeg, aYearEnd);
  if ((aOption & 16) != 0) return years;
  return years.empty() ? aLabel : (aLabel.empty() ? years : aLabel + " " + years);
}

// The last pair of brackets wins over a comma: "Lyon (France)" and "Lyon, France" both give
// "France". A name with neither gives an empty text.
std::string GetCountryFromSiteName(std::string_view aName) {
  const size_t close = aName.rfind(')');
  const size_t open = close == std::string_view::npos ? std::string_view::npos : aName.rfind('(', close);
  if (open != std::string_view::npos) return TrimSpaces(aName.substr(open + 1, close - open - 1));
  const size_t comma = aName.rfind(',');
  if (comma != std::string_view::npos) return TrimSpaces(aName.substr(comma + 1));
  return {};
}

std::string GetCleanSiteName(std::string_view aName) {
  std::string name(aName);
  const size_t open = name.rfind('(');
  // Cuts at the last "(" only if it is closed further on; otherwise the last comma decides. The
  // blank left before the cut is trimmed below, ahead of the file name conversion.
  if (open != std::string::npos && name.find(')', open) != std::string::npos) name.resize(open);
  else if (const size_t comma = name.rfind(','); comma != std::string::npos) name.resize(comma);
  std::erase(name, '.');
  return TrimSpaces(NomFichValide(TrimSpaces(name), false, false));
}

namespace {
// The numbers of a pasted row: separators are any of tab, ";", blanks, or "," when the text also holds "." or no
// ";" and tab (then "," separates); a "," is the decimal character when the values are separated otherwise.
std::vector<double> NumbersOf(std::string_view aText) {
  // Decides the role of the comma for the whole text: "1,5;2,5" gives 1.5 and 2.5, while "1,5,2"
  // gives 1, 5 and 2.
  const bool hasOtherSep = aText.find('\t') != std::string_view::npos || aText.find(';') != std::string_view::npos;
  std::vector<double> out;
  std::string cur;
  const auto flush = [&] {
    if (cur.empty()) return;
    char* end = nullptr;
    const double v = std::strtod(cur.c_str(), &end);
    // The whole piece must be a finite number. A word such as a month name is dropped without
    // leaving a gap, so the values after it move up one place.
    if (end != cur.c_str() && *end == 0 && std::isfinite(v)) out.push_back(v);
    cur.clear();
  };
  for (char c : aText) {
    if (c == '\t' || c == ';' || c == ' ' || c == '\r' || c == '\n' || (c == ',' && !hasOtherSep)) {
      flush();
    } else {
      cur.push_back(c == ',' ? '.' : c);
    }
  }
  // The last number usually has no separator after it, so it is stored here.
  flush();
  // Anything after the twelfth number, such as a yearly total, is ignored.
  if (out.size() > 12) out.resize(12);
  return out;
}

// Writes the parsed values into the row first, because the check works on the site itself, then
// restores row and flag when aCheck is set or the check finds anything. With aCheck the call is
// thus a trial that only reports.
tErrorRec ReadRow(TGeoSite& aSite, TMonthlyRow TGeoSite::*aRow, TLieuGeoOptions aFlag, int aCheckBit, bool aSum,
                  std::string_view aText, double aFactor, bool aCheck) {
  tErrorRec r;
  // Twelve one-digit values with eleven separators make 23 characters; a text of that length or
  // less is refused before parsing.
  if (aText.size() <= 23) {
    r.SetError(efGEN_InvalidClipB);
    return r;
  }
  const std::vector<double> v = NumbersOf(aText);
  if (v.empty()) {
    r.SetError(efGEN_InvalidClipB);
    return r;
  }
  TMonthlyRow& row = aSite.*aRow;
  const TMonthlyRow previous = row;
  const bool previousFlag = aSite.GetSiteOption(aFlag);
  double total = 0;
  for (size_t m = 0; m < v.size(); ++m) {
    row[m + 1] = v[m] * aFactor;
    total += row[m + 1];
  }
  // Slot 13 holds the year: the sum for irradiation, the mean for temperature and wind.
  row[13] = aSum ? total : total / static_cast<double>(v.size());
  aSite.SetSiteOption(aFlag, true);
  r = aSite.VerifMonthlyValues(1 << aCheckBit);
  if (aCheck || r.HasErrorOrWarning()) {
    row = previous;
    aSite.SetSiteOption(aFlag, previousFlag);
  }
  return r;
}
}  // namespace

tErrorRec ReadGlobHList(TGeoSite& aSite, std::string_view aText, tUnitIdent aUnit, bool aCheck) {
  return ReadRow(aSite, &TGeoSite::GlobalM, lgoGlobMDef, 8, true, aText, TUnits::Mult(aUnit, vaMonth, 1, 1.0), aCheck);
}

tErrorRec ReadDiffHList(TGeoSite& aSite, std::string_view aText, tUnitIdent aUnit, bool aCheck) {
  return ReadRow(aSite, &TGeoSite::DiffusM, lgoDiffusMDef, 9, true, aText, TUnits::Mult(aUnit, vaMonth, 1, 1.0), aCheck);
}

tErrorRec ReadTempList(TGeoSite& aSite, std::string_view aText, bool aCheck) {
  return ReadRow(aSite, &TGeoSite::TempM, lgoTempMDef, 10, false, aText, 1.0, aCheck);
}

tErrorRec ReadWindList(TGeoSite& aSite, std::string_view aText, bool aCheck) {
  return ReadRow(aSite, &TGeoSite::VitVentM, lgoWindMDef, 11, false, aText, 1.0, aCheck);
}

// Gives the text after the label, possibly several sources joined by " + ", or an empty text
// without the label.
std::string SourceValMExtractTempSOurce(const TGeoSite& aSite) {
  static const std::string kLabel = ", temperatures: ";
  const size_t at = aSite.SourceValM.find(kLabel);
  return at == std::string::npos ? std::string() : TrimSpaces(aSite.SourceValM.substr(at + kLabel.size()));
}

void SourceValMAddExtTempSource(TGeoSite& aSite, const std::string& aName) {
  const std::string name = TrimSpaces(aName);
  if (name.empty()) return;
  static const std::string kLabel = ", temperatures: ";
  std::string text = aSite.SourceValM;
  const size_t at = text.find(kLabel);
  if (at == std::string::npos) {
    text += kLabel + name;
  } else {
    // Each source once, however often the dialog stores its controls.
    const std::string listed = text.substr(at + kLabel.size());
    bool present = false;
    size_t start = 0;
    while (start <= listed.size()) {
      const size_t plus = listed.find(" + ", start);
      // Compares whole entries, not substrings: with "AB + C" listed, adding "A" still appends it,
      // while adding "C" changes nothing.
      if (TrimSpaces(listed.substr(start, plus == std::string::npos ? std::string::npos : plus - start)) == name)
        present = true;
      if (plus == std::string::npos) break;
      // Steps over the three characters of " + ".
      start = plus + 3;
    }
    if (!present) text += " + " + name;
  }
  aSite.SetSourceName(text);
  aSite.SetSiteOption(lgoTempSrcExt, true);
}

// Root mean square of the monthly differences over the rows defined in both sites, or -1 when
// there is nothing to compare. Global is scaled by the mean of aSite1, so swapping the sites can
// change the result. Example: global off by 10 % of that mean and temperature by 1 degree in every
// month give terms of 0.1 each, hence a distance of 0.1.
double DistanceClim(const TGeoSite& aSite1, const TGeoSite& aSite2) {
  const bool glob = aSite1.isGlobMDefined() && aSite2.isGlobMDefined();
  const bool temp = aSite1.isTempMDefined() && aSite2.isTempMDefined();
  if (!glob && !temp) return -1;
  double meanG = 0;
  for (int m = 1; m <= 12; ++m) meanG += aSite1.GlobalM[m] / 12.0;
  double sum = 0;
  int n = 0;
  for (int m = 1; m <= 12; ++m) {
    // A mean of 0 would divide by zero, so global is then left out and temperature alone may
    // count.
    if (glob && meanG > 0) {
      const double d = (aSite1.GlobalM[m] - aSite2.GlobalM[m]) / meanG;
      sum += d * d;
      ++n;
    }
    if (temp) {
      // Ten degrees weigh as much as a global difference equal to the whole monthly mean.
      const double d = (aSite1.TempM[m] - aSite2.TempM[m]) / 10.0;
      sum += d * d;
      ++n;
    }
  }
  return n > 0 ? std::sqrt(sum / n) : -1;
}

}  // namespace tarvik
