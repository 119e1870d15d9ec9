#pragma once
// What the conversion dialog of user ASCII files checks before it lets a conversion start, and the summer-time
// dates it proposes, without a window: the first failing check wins and names the control to correct; the
// summer-time rule follows the site's region unless the user chose otherwise.
#include <cstdint>
#include <string>

#include "site/geo_site.h"
#include "util/core/error_rec.h"
#include "util/text/date_type.h"

namespace tarvik {

class TMeteo;
class TMeteoFormat;

// The controls a check names (ErrParam): the buttons and lists have their own numbers, the edits their binding's.
inline constexpr int kConvSourceButton = 10;
inline constexpr int kConvSiteList = 11;
inline constexpr int kConvTargetButton = 12;
inline constexpr int kConvFormatList = 13;
inline constexpr int kConvFormatButton = 14;
inline constexpr int kConvSiteNameId = 100;
inline constexpr int kConvSourceId = 101;
inline constexpr int kConvYearId = 104;
inline constexpr int kConvDatePickerId = 105;
// The dates the dialog accepts; the first is also "not set", its year 1980 too.
TDate ConvMinDate();
TDate ConvMaxDate();

struct TConversionInputs {
  const TMeteoFormat* Format = nullptr;
  bool FormatSaved = false;            // a format of the list, not a new one
  std::string SourceFile;              // full path
  const TGeoSite* Site = nullptr;
  bool SiteChosen = false;             // a site of the list with its own comment
  std::string SiteM, SourceM, NomF;
  bool MeasuredData = false;           // ".DAM" rather than ".MET"
  bool IsValidDateDeb = false;         // the first date read from the file
  bool DatePickerVisible = false;
  TDate DateDeb = kDefaultDate;
  bool YearEditVisible = false;
  int YearDeb = 1980;
};

// The separator of the source as its first lines show it (0 when the file cannot be read): the lines up to the
// format's header lines + 12, the last of them decides.
char SourceSeparator(const std::string& aPath, int aHeaderLines);

// The ordered checks: the format, the source file, the site, the site and source names, the target name, the
// format saved, the separators, the first date read, the first sequential date, the reference or starting year,
// the names of a chain of files, the temperatures. ErrParam names the control of the first that fails.
tErrorRec VerifConvParams(const TConversionInputs& aIn);

// Summer time: 1 the European rule, 2 the US rule, 0 dates picked by hand.
uint8_t DSTRuleOfRegion(tRegion aRegion);
// The rule boxes exclude each other: with both on, the one just clicked stays.
uint8_t ExclusiveDSTRule(uint8_t aBits, bool aEuropeanClicked);
struct TDSTDates {
  TDate Start = kDefaultDate;
  TDate End = kDefaultDate;
};
// The dates of year aYear by the rule; without a rule the dates picked by hand, or 1 March and 1 November at 01:00.
TDSTDates ConversionDSTDates(int aYear, uint8_t aRule, bool aPicked, const TDSTDates& aPickedDates);

// What the dialog holds beside its meteo object: the summer time of the source and the first record's date.
struct TConversionDialogValues {
  bool UsesDST = false;
  uint8_t DSTRule = 0;
  TDSTDates DSTDates;
  TDate DateDeb = kDefaultDate;
};
// The meteo object a conversion writes, made from the dialog's: its format's parameters and the time shift options,
// the summer time as the dialog says, a year from the first record's day, and a site of its own whose clock is the
// source's (solar time, legal time or universal time) - the sun positions of the conversion are computed in it.
void SetMeteoFromDialog(TMeteo& bMeteo, const TMeteo& aDialog, const TConversionDialogValues& aValues);

}  // namespace tarvik
