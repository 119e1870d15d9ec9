/*
 * Checks the dialog's inputs before a conversion starts, derives summer-time dates from a region
 * or rule, and fills the meteo object that the conversion writes. VerifConvParams reads its inputs
 * without changing them and returns one record, whose ErrParam the dialog can use to point at a
 * control. The summer-time functions pass a rule number along: region to rule, rule to a pair of
 * dates, and both then reach SetMeteoFromDialog inside the dialog values. No state is kept between
 * calls.
 */
#include "meteo/import/conversion_checks.h"

#include <filesystem>
#include <fstream>

#include "meteo/import/site_source.h"
#include "meteo/meteo.h"
#include "meteo/meteo_format.h"
#include "util/files/path_utils.h"
#include "util/core/texts.h"
#include "util/tags/enum_codes.h"
#include "util/text/dates.h"
#include "util/text/separated_fields.h"

namespace tarvik {

TDate ConvMinDate() { return MakeTDate(80, 1, 1, 0, 0, 0); }
TDate ConvMaxDate() { return MakeTDate(59, 12, 31, 23, 0, 0); }

char SourceSeparator(const std::string& aPath, int aHeaderLines) {
  std::error_code ec;
  if (aPath.empty() || !std::filesystem::is_regular_file(aPath, ec)) return 0;
  std::ifstream in(aPath, std::ios::binary);
  if (!in) return 0;
  std::string line, last;
  // Each line read replaces the one before, so with 3 header lines the 15th line decides, and a
  // shorter file is judged by its final line. An empty deciding line gives 0.
  for (int i = 0; i < aHeaderLines + 12 && std::getline(in, line); ++i) last = line;
  // Binary mode keeps the carriage return of Windows line ends, which must not take part in the
  // detection.
  if (!last.empty() && last.back() == '\r') last.pop_back();
  return last.empty() ? 0 : DetectSeparator(last);
}

tErrorRec VerifConvParams(const TConversionInputs& aIn) {
  tErrorRec r;
  // Setting a fault does not leave the function: every later check first tests that the record is
  // still clean, which keeps the first fault from being overwritten.
  const auto fail = [&r](TErrorCode aCode, int aParam, const std::string& aArg = {}) {
    r.SetError(aCode, {}, aArg);
    r.ErrParam = aParam;
  };
  if (aIn.Format == nullptr) {
    r.SetError(efGEN_Err, {}, "MeteoFormat not assigned");
    return r;
  }
  const TMeteoFormat& f = *aIn.Format;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(aIn.SourceFile, ec)) fail(ebIMP_DefSourceFile, kConvSourceButton);
  if (r.HasNoErrorOrWarning() && (aIn.Site == nullptr || !aIn.SiteChosen)) fail(ebIMP_DefAssocSite, kConvSiteList);
  if (r.HasNoErrorOrWarning() && (aIn.SiteM.empty() || aIn.SourceM.empty())) {
    fail(efIMP_MetSiteAndSource, aIn.SiteM.empty() ? kConvSiteNameId : kConvSourceId);
    // Only what is missing is asked: a named site is not asked its name again.
    if (!aIn.SiteM.empty()) r.EMessage = T("SpecifySourceForMet");
    else if (!aIn.SourceM.empty()) r.EMessage = T("SiteSignif");
  }
  const std::string ext = aIn.MeasuredData ? "DAM" : "MET";
  if (r.HasNoErrorOrWarning() && VerifNomFichStrict(aIn.NomF, ext, false) != 0)
    fail(efIOF_DefValidFileExt, kConvTargetButton, "." + ext);
  if (r.HasNoErrorOrWarning() && (f.Comment.empty() || !aIn.FormatSaved)) fail(efIMP_DefFormatprotocol, kConvFormatList);
  if (r.HasNoErrorOrWarning()) {
    const char found = SourceSeparator(aIn.SourceFile, f.NLigDeb);
    // A 0 on either side means the separator is unknown, and the comparison is skipped. The cast
    // through unsigned char stops a character above 127 from being sign-extended: 0xA7 would
    // become 0xFFA7 and never match.
    if (found != 0 && f.Separ != 0 && static_cast<char16_t>(static_cast<unsigned char>(found)) != f.Separ)
      fail(ewIMP_SeparMatching, kConvFormatButton);
  }
  if (r.HasNoErrorOrWarning() && f.DatesMode == dmReadOnFile && !aIn.IsValidDateDeb)
    fail(efIMP_UndefDateDeb, kConvFormatButton);
  if (r.HasNoErrorOrWarning() && aIn.DatePickerVisible) {
    const TDate m = ConvMinDate();
    const TDate& d = aIn.DateDeb;
    // Minutes are not compared, so 1 January 1980 at 00:30 still counts as not set.
    if (!TDateValid(d) || (d.Year == m.Year && d.Month == m.Month && d.Day == m.Day && d.Hour == m.Hour))
      fail(efIMP_SeqUndefDateDeb, kConvDatePickerId);
  }
  const bool noYear = aIn.YearDeb == 0 || aIn.YearDeb == 1980;
  if (r.HasNoErrorOrWarning() && aIn.YearEditVisible && f.DatesMode == dmRefYear && noYear)
    fail(efIMP_UndefRefYearDeb, kConvYearId);
  if (r.HasNoErrorOrWarning() && aIn.YearEditVisible && f.DatesMode == dmReadOnFile && noYear)
    fail(efIMP_UndefYearDeb, kConvYearId);
  if (r.HasNoErrorOrWarning() && (f.FileType == ftDailyFiles || f.FileType == ftMonthlyFiles)) {
    std::string name = aIn.SourceFile;
    TDate date = aIn.DateDeb;
    // The name and date are local copies, so the call cannot alter the caller's inputs.
    if (const_cast<TMeteoFormat&>(f).DateNomFichier(name, date) != 0) fail(efIMP_SequFilesNameFmt, kConvSourceButton);
  }
  if (r.HasNoErrorOrWarning() && !f.isTAmbDefined() && (aIn.Site == nullptr || !aIn.Site->isTempMDefined()))
    r.SetError(efIMP_DefTambInSitemet);
  return r;
}

uint8_t DSTRuleOfRegion(tRegion aRegion) {
  if (aRegion == rnEurope) return 1;
  if (aRegion == rnNorth_America || aRegion == rnSouth_America) return 2;
  return 0;
}

uint8_t ExclusiveDSTRule(uint8_t aBits, bool aEuropeanClicked) {
  // Only the value 3 is a conflict; 0, 1 and 2 pass through unchanged, whichever box was clicked.
  if (aBits == 3) return aEuropeanClicked ? 1 : 2;
  return aBits;
}

TDSTDates ConversionDSTDates(int aYear, uint8_t aRule, bool aPicked, const TDSTDates& aPickedDates) {
  // A rule takes precedence over picked dates, even when aPicked is true.
  if (aRule == 1 || aRule == 2) return {DaylightSavingStart(aYear, aRule), DaylightSavingEnd(aYear, aRule)};
  if (aPicked) return aPickedDates;
  return {MakeTDate(aYear % 100, 3, 1, 1, 0, 0), MakeTDate(aYear % 100, 11, 1, 1, 0, 0)};
}

void SetMeteoFromDialog(TMeteo& bMeteo, const TMeteo& aDialog, const TConversionDialogValues& aValues) {
  // The copy comes first because everything below overrides parts of it.
  bMeteo.CopyInst(aDialog);
  bMeteo.ParamsFromMeteoFormat();
  bMeteo.SetMetOption(meoTimeShiftUsed, bMeteo.TimeShift != 0);
  bMeteo.SetMetOption(meoTimeShiftImported, bMeteo.TimeShiftImport != 0);
  auto* fmt = dynamic_cast<TMeteoFormat*>(bMeteo.MeteoFormat.get());
  if (fmt != nullptr) {
    fmt->UsesDST = aValues.UsesDST;
    fmt->UsesDST_Std = aValues.DSTRule;
    fmt->DateHEte = aValues.DSTDates.Start;
    fmt->DateHHiver = aValues.DSTDates.End;
  }
  bMeteo.DateDebF = TDateStartOfPeriodOf(aValues.DateDeb, 1);
  bMeteo.DateFinF = TDateShift(bMeteo.DateDebF, true, false, 1);
  TGeoSite& site = bMeteo.SiteMet;
  site.RemOptFlags(kLieuGeoOptionsAll);
  site.NomF.clear();
  site.SetSiteOption(lgoSourceMonthly, false);
  // Computed once the options and file name are cleared, so the default reflects the cleaned site.
  site.SourceValM = SourceValMDefault(site);
  if (fmt != nullptr) {
    switch (fmt->RefTimeS) {
      case rtSolarTime: site.HLeg = false; break;
      case rtLegalTime: site.HLeg = true; break;
      case rtUniversalTime:
        bMeteo.IsSourceUT = true;
        fmt->IsSourceUT = true;
        break;
      default: break;
    }
  }
  // Keeps the first record's date as given, whereas DateDebF was moved back to the start of its
  // period.
  site.DateBegAcc = aValues.DateDeb;
}

}  // namespace tarvik
