#pragma once
// Readers of the US typical-year files (TMY2 fixed columns, TMY3 comma-separated) and of EnergyPlus weather files
// (EPW), filling a meteo object directly. Each runs twice on the same object: in check mode it reads the header
// (site, period, texts, options), in data mode the hourly records (global and diffuse horizontal, ambient
// temperature, wind). The file is CheminSource / NomFSource of the object.
//
// Records are placed by their own date, not by their rank in the file: a missing or repeated record leaves its
// hour to the repair (or is reported) instead of shifting every following hour.
#include <cstdint>
#include <string>
#include <vector>

#include "meteo/meteo.h"

namespace tarvik {

// Result bits.
inline constexpr uint16_t kTmyBadExtension = 1u << 0;    // neither TM2 nor CSV
inline constexpr uint16_t kTmyBadHeader = 1u << 1;       // first line too short, or unreadable header values
inline constexpr uint16_t kTmyBadRecord = 1u << 2;       // unreadable record values
inline constexpr uint16_t kTmyNoFile = 1u << 3;          // the file cannot be opened
inline constexpr uint16_t kTmyReadError = 1u << 4;       // the data could not be read
inline constexpr uint16_t kTmyShortPeriod = 1u << 10;    // the records span fewer than 364 days
// EPW results (values).
inline constexpr int kEpwShortFirstLine = 1;
inline constexpr int kEpwBadHeader = 2;
inline constexpr int kEpwBadRecord = 4;
inline constexpr int kEpwNoFile = 8;

// Where a reader stopped, for its message: the 1-based line of the file, and what its message adds under the
// format's name: why a record was refused when its values read (a column or field missing, a value out of range;
// the TMY2, TMY3 and EPW readers), the line itself (the Meteonorm and older SolarAnywhere readers).
struct TTypicalYearReadInfo {
  int Line = 0;
  std::string Text;
  // Where in the file the read stopped, told after the line number: "(File Label)" before the first record, else
  // "(Data of  " and the last record's date ")" (EPW).
  std::string Location;
  int RecordsStored = 0;
  int RecordsDropped = 0;  // 29 February of a typical year placed in 1990, or a date outside the period
};

// TMY2 or TMY3 by the file's extension (TM2 / CSV); kTmyBadExtension otherwise. A refused file (any bit set) is
// told in a box, with the text of UsTmyRefusalText.
uint16_t ReadUS_TMY(TMeteo& aMeteo, bool aCheck, TTypicalYearReadInfo* aInfo = nullptr);
uint16_t ReadUS_TMY2(TMeteo& aMeteo, bool aCheck, TTypicalYearReadInfo* aInfo = nullptr);
// aSourceM, when not empty, becomes the meteo's source text.
uint16_t ReadUS_TMY3(TMeteo& aMeteo, bool aCheck, const std::string& aSourceM = {},
                     TTypicalYearReadInfo* aInfo = nullptr);
// "The file "name"", an empty line, "is not a valid TMY file" and the reason of the result aResult.
std::string UsTmyRefusalText(const TMeteo& aMeteo, uint16_t aResult);
// The dates of the TMY3 records aLines[aFirstRecord..] (aSepar between fields) up to the first line whose date is
// empty: a period of one year read (its dates kept), a typical year (records of several years: placed in 1990,
// TypeM "TMY") or records out of sequence ("Not seq"). Result: kTmyShortPeriod for a period shorter than 364
// days, kTmyBadRecord (the line into aInfo) for a date that does not read.
uint16_t CheckTMY3Dates(TMeteo& aMeteo, const std::vector<std::string>& aLines, size_t aFirstRecord, char aSepar,
                        TTypicalYearReadInfo& aInfo);
// 0, or one of the kEpw values.
int ReadCan_EPW(TMeteo& aMeteo, bool aCheck, TTypicalYearReadInfo* aInfo = nullptr);

// Meteonorm hourly export (".dat", six header lines with the site and its monthly values, then tab-separated hours).
// Result bits: 1 unreadable value, 4 negative monthly global, 5 implausible monthly temperature, 8 global missing
// at midday, 9 global missing almost everywhere, 10 temperature 0 at midday, 11 temperature 0 almost everywhere,
// kTmyNoFile when the file cannot be opened.
uint16_t ReadMeteonorm(TMeteo& aMeteo, bool aCheck, TTypicalYearReadInfo* aInfo = nullptr);
// The older SolarAnywhere export in the TMY3 column layout. Result bits: 0 first line too short, 1 no temperature
// (cleared once temperatures are generated in data mode), 2 unreadable date while scanning, 3 unreadable record.
uint16_t ReadSolarAnywhere(TMeteo& aMeteo, bool aCheck, TTypicalYearReadInfo* aInfo = nullptr);
// Scales (global 1, diffuse 2) or shifts (temperature 3, wind 4) each month's hours so that they meet the site's
// monthly value (a sum in MJ/m2, a mean otherwise).
void RenormToMonthlyValues(TMeteo& aMeteo, int aVal, const TGeoSite& aSite);

// The message of a failed typical-year read: the file, the line and the format.
std::string TypicalYearReadMessage(const TMeteo& aMeteo, const std::string& aFormat, const TTypicalYearReadInfo& aInfo);

}  // namespace tarvik
