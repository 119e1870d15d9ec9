#pragma once
// The quality check of a meteo file, split so that its judgement can be reached on its own: the facts it judges
// (gathered from a TMeteo), the thresholds it reads from the hidden parameters, and the findings that the check
// pages, tables and plots show besides the one error record.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "util/core/error_rec.h"
#include "util/text/date_type.h"

namespace tarvik {

class TMeteo;

// Thresholds of the check (hidden parameters; the defaults are used when the parameter table lacks them).
struct TMeteoCheckParams {
  int TSThresh = 5;     // minutes: a time shift above this is worth a warning
  int TSMax = 30;       // minutes: largest accepted time shift
  int TSEffLim = 15;    // minutes: largest accepted time shift of measured plane-of-array data
  int DHMax = 3;        // hours: largest legal minus solar time of a site
  double HighLatitudes = 65;        // degrees
  double NJKtccExcept = 5;          // exceptional clear days per year
  double NJKtccExceptHighLat = 15;  // the same at high latitudes
  double KtccStronglyHigh = 1.2;
  double KtccSlightlyHigh = 1.1;
  double KtccSlightlyLow = 0.93;
  double KtccStronglyLow = 0.85;

  static TMeteoCheckParams FromHiddenParams();
};

// What the check judges. The clear-day part is filled by the preparation step, which runs only after the
// usability tests have passed.
struct TMeteoCheckFacts {
  // The hourly data.
  int NVariables = 0;  // 0: no data at all
  TDate DateBeg = kDefaultDate;
  TDate DateEnd = kDefaultDate;
  int NValDay = 0;
  uint8_t GlobHorDefects = 0;  // IsValidGlobHor
  uint8_t TAmbDefects = 0;     // IsValidT_Amb
  bool NormalBeamOnly = false;
  bool HasGlobHor = false;
  bool HasTAmb = false;
  bool TAmbDefined = false;  // option meoTAmbDefined
  bool HasTArrMes = false;
  // Source of the data and the user's correction.
  int TimeShift = 0;  // minutes
  int HourShift = 0;  // hours
  bool IsSourceUT = false;
  bool TimeShiftUsed = false;
  bool POAMeasured = false;
  bool StdFormat = false;     // the program's standard hourly format
  bool Std3EFormat = false;   // the 3E typical-year format
  bool CustomSource = false;  // a user's own ASCII file
  bool TimeShiftWithinRange = true;  // of TimeShift
  // The site.
  double Latitude = 0;  // radians
  double TimeZone = 0;  // hours
  bool DHLegWithinRange = true;
  tErrorRec MonthlyValuesRec;  // the site's check of its monthly values
  // The clear-day analysis.
  std::array<double, 14> TimeShiftM{};  // minutes; 0 the whole data, 1..12 the months
  int NMonthsSignif = 0;
  int NCandidateDays = 0;
  std::vector<double> KtCsDays;  // ascending
  int TimeShiftSummer = 0;
  int TimeShiftWinter = 0;
};

// What the check found besides its record.
struct TMeteoCheckFindings {
  int DecidingTest = 0;  // number (1..31) of the test that set the record; 0 when none did
  bool TimeShiftJudged = false;  // the clear-day analysis ran
  int TimeShiftEff = 0;          // minutes
  int NDiscordantMonths = 0;     // months whose time shift departs from the whole data's by more than the limit
  int LastDiscordantMonth = 0;
  std::array<bool, 13> DiscordantMonth{};  // 1..12
  int NExceptDays = 0;    // clearest days set aside as exceptional
  int BestDayIndex = 0;   // 1-based rank, in ascending order, of the day judged
  double KtcsBest = 0;    // clear-day index of that day
  bool ClearnessJudged = false;
};

// The judgement on gathered facts: the tests in their fixed order, the first finding deciding the record.
// aTimeShift is the time shift under judgement (minutes). prepareClearDays fills the clear-day part of the facts;
// it is called once, after the usability tests, only when the time-shift tests are to run.
tErrorRec EvalMeteoCheck(TMeteoCheckFacts& aFacts, const TMeteoCheckParams& aParams, int32_t aOptions,
                         uint16_t aErrCodeBeg, int32_t aTimeShift,
                         const std::function<void(TMeteoCheckFacts&)>& prepareClearDays,
                         TMeteoCheckFindings* aFindings = nullptr);

// TMeteo::VerifMeteo, also returning its findings.
tErrorRec VerifMeteoFindings(TMeteo& aMeteo, int32_t aOptions, uint16_t aErrCodeBeg, bool UseTimeShiftIn,
                             int32_t aTimeShiftIN, TMeteoCheckFindings& aFindings);

// Whether the site's mean legal minus solar time (time zone minus longitude / 15 degrees) stays within aMaxHours.
// A site without longitude cannot be judged and counts as within range.
bool IsDHLegHSolMoyWithinRange(double aTimeZone, double aLongitude, double aMaxHours);
// The data come from a user's own file (the site's source kind custom or ASCII, or older signs of it).
bool IsCustomSource(const TMeteo& aMeteo);

// One month of the diffuse clipping on plain hourly values (any unit): every diffuse above its global is clipped
// to it and the excess is put back into the most diffuse hours of the month. Hours where either value is missing
// (at or below -98.9) are left alone. Returns the excess that found no room (lost).
double ClipDiffuseToGlobalMonth(const float* aGlobal, float* aDiffuse, int aNHours);

// The incidence-angle class (1..aNVal) of an angle for the beam distribution: aNVal classes of equal width up to
// 1.5707961 rad; an angle at or beyond the last edge (up to pi/2) belongs to the last class. 0 when aNVal < 1.
int IncidenceAngleClass(double aTheta, int aNVal);

}  // namespace tarvik
