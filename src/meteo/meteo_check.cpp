// The quality check of a meteo file (VerifMeteo), the clipping of the diffuse to the global, the list of the
// variables offered by the meteo plots and tables, and the effective time shift.
#include "meteo/meteo_check.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "meteo/meteo.h"
#include "meteo/meteo_sources.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/error_messages.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Bit 12 of the options asks for the record that the file seems OK.
constexpr int32_t kOptAskSeemsOK = 0x1000;
// Degrees to radians as the check has always compared the latitude.
constexpr double kCheckDegToRad = 0.01745329;
// Options of the site's check of its monthly values: global and temperature defined and plausible.
constexpr int32_t kMonthlyTempCheck = 0x50500;
// A value at or below this marks a missing hour.
constexpr double kMissingLimit = -98.9;

// The variables offered by the meteo plots and tables, in the order of their check boxes (1..14).
constexpr TVarIdent kCheckedVars[14] = {viGlobHor, viDiffHor, viBeamHor, viBeamNor, viGlPMeas, viGlobInc, viKT,
                                        viT_Amb,   viWindVel, viTArrMes, viPrecWat, viRelHum,  viLinke,   viAoD};

// The comparison includes the limit: -99 is missing, -98.5 is a value. A NaN compares false and so
// counts as present.
bool IsMissing(double v) { return v <= kMissingLimit; }

}  // namespace

// The data come from a user's own ASCII file: the meteo's site says so by its source kind. The meteo's own source
// and format kinds and its source text are further signs: a file written before its site carried the kind names its
// custom source only there.
bool IsCustomSource(const TMeteo& aMeteo) {
  using enum tSourceTypeMet;
  const auto isCustom = [](tSourceTypeMet st) { return st == stCustom || st == stASCII; };
  if (isCustom(aMeteo.SiteMet.GetSourceType())) return true;
  if (isCustom(aMeteo.SourceTypeOrig) || isCustom(aMeteo.SourceTypeFmt)) return true;
  // The text is compared by its beginning only, so a source text that goes on after the custom
  // source's short name still counts. The length is tested first because a shorter text could not
  // hold the name.
  const std::string_view source = TrimSpacesView(aMeteo.SourceM);
  const std::string_view customName = SourceTypeCatalogueField(stCustom, scfShortName);
  return source.size() >= customName.size() && SameTextAscii(source.substr(0, customName.size()), customName);
}

// Each lookup receives the value of a default-constructed object as its second argument. The time
// shifts are whole minutes and DHMax is whole hours, hence the rounding; HighLatitudes stays in
// degrees and the clearness limits keep their fractions.
TMeteoCheckParams TMeteoCheckParams::FromHiddenParams() {
  TMeteoCheckParams p;
  p.TSThresh = Round32(GetHiddenParamVal(pi_TimeShiftThresh, p.TSThresh));
  p.TSMax = Round32(GetHiddenParamVal(pi_TimeShiftMax, p.TSMax));
  p.TSEffLim = Round32(GetHiddenParamVal(pi_TimeShiftEff, p.TSEffLim));
  p.DHMax = Round32(GetHiddenParamVal(pi_DHLegHSolMax, p.DHMax));
  p.HighLatitudes = GetHiddenParamVal(pi_HighLatitudes, p.HighLatitudes);
  p.NJKtccExcept = GetHiddenParamVal(pi_NJKtccExcept, p.NJKtccExcept);
  p.NJKtccExceptHighLat = GetHiddenParamVal(pi_NJKtccExceptHighLat, p.NJKtccExceptHighLat);
  p.KtccStronglyHigh = GetHiddenParamVal(pi_KtccStronglyHigh, p.KtccStronglyHigh);
  p.KtccSlightlyHigh = GetHiddenParamVal(pi_KtccSlightlyHigh, p.KtccSlightlyHigh);
  p.KtccSlightlyLow = GetHiddenParamVal(pi_KtccSlightlyLow, p.KtccSlightlyLow);
  p.KtccStronglyLow = GetHiddenParamVal(pi_KtccStronglyLow, p.KtccStronglyLow);
  return p;
}

// The longitude is in radians and 15 degrees make one hour: zone 1 at 0.1047 rad (6 degrees) gives
// 1 - 0.4 = 0.6 hours. A coordinate that is not finite counts as within range, so an undefined
// site does not raise the time-zone findings of tests 8 and 21.
bool IsDHLegHSolMoyWithinRange(double aTimeZone, double aLongitude, double aMaxHours) {
  if (!std::isfinite(aLongitude) || !std::isfinite(aTimeZone)) return true;
  const double dh = aTimeZone - aLongitude / (15.0 * kCheckDegToRad);
  return std::fabs(dh) <= aMaxHours;
}

// The tests stand in order of priority: the first that applies sets ErrCode, which closes all
// later ones, so moving a test changes what users are told. Tests guarded by runs are skipped when
// their code is at or below aErrCodeBeg. The parameter a is the time shift on trial, in minutes,
// while f.TimeShift is the one stored with the data. The facts are not const because
// prepareClearDays completes them on the way.
tErrorRec EvalMeteoCheck(TMeteoCheckFacts& f, const TMeteoCheckParams& p, int32_t aOptions, uint16_t aErrCodeBeg,
                         int32_t a, const std::function<void(TMeteoCheckFacts&)>& prepareClearDays,
                         TMeteoCheckFindings* aFindings) {
  TMeteoCheckFindings localFindings;
  // The tests write their details without asking whether the caller wants them; with a null
  // pointer they go to the local object. The reset keeps details of an earlier check out of this
  // one.
  TMeteoCheckFindings& fd = aFindings ? *aFindings : localFindings;
  fd = TMeteoCheckFindings{};
  tErrorRec r;
  const tErrOptions opt = tErrOptions::FromBits(static_cast<uint32_t>(aOptions));
  const auto msg = [&](TErrorCode code, std::string_view s1 = {}, std::string_view s2 = {}) {
    return GetErrorMessage(code, opt, s1, s2);
  };
  // Unlike msg, this one leaves out the caller's option bits.
  const auto msg0 = [](TErrorCode code, std::string_view s1 = {}) { return GetErrorMessage(code, {}, s1); };
  // A test runs while no finding is made and when the caller did not skip its code.
  const auto runs = [&](TErrorCode code) { return r.ErrCode == ecNone && aErrCodeBeg < static_cast<int>(code); };
  // Sets the code and the test number only; the texts are left to each test, as one code can have
  // several wordings.
  const auto decide = [&](int test, TErrorCode code) {
    r.ErrCode = code;
    fd.DecidingTest = test;
  };

  // ---- Usability
  // Data without any variable cannot be judged at all, whatever tests the caller skips.
  if (f.NVariables == 0 || (runs(ebMET_HourlyDataNotDef) && f.NVariables <= 2)) {
    r.SetError(ebMET_HourlyDataNotDef);
    fd.DecidingTest = 1;
  }
  // This test does not ask runs, so aErrCodeBeg cannot skip it. Equal dates pass.
  if (r.ErrCode == ecNone && CompareTDate(f.DateBeg, f.DateEnd) > 0) {
    r.SetError(efIOE_DatesError, {}, DateStr(f.DateEnd, "dd/mm/yy"), DateStr(f.DateBeg, "dd/mm/yy"));
    fd.DecidingTest = 2;
  }
  // Here both quantities must be defective; a missing global alone is left to test 4. Data with
  // normal beam only are exempt from both, as they hold no global by nature.
  if (runs(efMET_GlobH_Tamb_Missing) && f.GlobHorDefects != 0 && f.TAmbDefects != 0 && !f.NormalBeamOnly) {
    r.SetError(efMET_GlobH_Tamb_Missing);
    fd.DecidingTest = 3;
  }
  if (runs(efMET_GlobH_Missing) && !f.HasGlobHor && !f.NormalBeamOnly) {
    r.SetError(efMET_GlobH_Missing);
    fd.DecidingTest = 4;
  }
  // A measured array temperature can stand in for the ambient one. The ambient variable counts
  // only when the option that declares it is set as well.
  if (runs(efMET_TAmb_Missing) && !(f.HasTAmb && f.TAmbDefined) && !f.HasTArrMes) {
    decide(5, efMET_TAmb_Missing);
    r.EMessage = msg(efMET_TAmb_Missing);
  }
  // Two cases skip the clear-day part: a finding already made, which gets the "unusable" context,
  // and data without global irradiance, which leave nothing to compare with a clear sky. The
  // second case can still reach tests 30 and 31.
  bool toLastTests = false;
  if (r.ErrCode != ecNone) {
    r.EContext = msg(eiMET_UnuseableForSimul);
    toLastTests = true;
  } else if (!f.HasGlobHor) {
    toLastTests = true;
  }

  // The clear-day facts may be used only below this point, once the callback has filled them. A
  // null callback means that the caller has put them into f beforehand.
  if (!toLastTests) {
    // ---- Clear-day analysis and the names of the conditions
    if (prepareClearDays) prepareClearDays(f);
    fd.TimeShiftJudged = true;
    // Element 0 is the shift for the whole file, elements 1 to 12 are the months. What remains
    // after correction is the stored shift less this one: 30 stored and 25.6 found leave 4.4,
    // rounded to 4.
    const double ts0 = f.TimeShiftM[0];
    const double absTs0 = std::fabs(ts0);
    const int tse = Round32(f.TimeShift - ts0);
    const int absTse = std::abs(tse);
    fd.TimeShiftEff = tse;
    // The limit is chosen by whether the plane irradiance was measured. It serves the comparison
    // of the months and tests 14, 15 and 25.
    const int lim = f.POAMeasured ? p.TSEffLim : p.TSMax;
    const int ns = f.NMonthsSignif;
    const bool isStd = f.StdFormat;
    const bool e3 = f.Std3EFormat;
    const bool cus = f.CustomSource;
    const bool used = f.TimeShiftUsed;
    // A month is discordant when it lies further than lim from the whole file's shift. With lim 20
    // and a shift of 5, a month at 30 counts and one at 25 does not. The last one found is the
    // month named when it is the only one.
    for (int m = 1; m <= 12; ++m) {
      if (std::fabs(f.TimeShiftM[static_cast<size_t>(m)] - ts0) > lim) {
        ++fd.NDiscordantMonths;
        fd.LastDiscordantMonth = m;
        fd.DiscordantMonth[static_cast<size_t>(m)] = true;
      }
    }
    const std::string minusTs0Text = ReStr(-ts0, 0, 0);
    const std::string ts0Text = ReStr(ts0, 0, 0);
    const std::string tseText = IntStr(tse);
    // Whole hours for the texts that speak of an hour shift: 95 minutes give 1.58, rounded to 2.
    const std::string hoursText = IntStr(Round32(ts0 / 60.0));
    const std::string aText = IntStr(a);
    // Tells whether the shift on trial would correct the data: near zero it matches the shift
    // found.
    const double absAMinusTs0 = std::fabs(a - ts0);

    // ---- Time-shift errors
    if (runs(efMET_TSUdef_GT_Max) && used && a != f.TimeShift && !f.TimeShiftWithinRange) {
      decide(7, efMET_TSUdef_GT_Max);
      r.EMessage = msg(efMET_TSUdef_GT_Max);
    }
    // Tests that judge the shift found need at least three significant months, and the comparisons
    // of seasons and months need more; with fewer than three, test 28 speaks instead. The site's
    // time zone comes before the file format, so a mismatch there is not blamed on the format.
    if (runs(efMET_TSsrc_TZRefSiteOUT) && ns >= 3 && absTs0 > p.TSMax && !f.DHLegWithinRange) {
      decide(8, efMET_TSsrc_TZRefSiteOUT);
      r.EMessage = msg(ewMET_ImportedTS_GT_Thresh, minusTs0Text);
      r.EContext = msg0(efMET_TSsrc_TZRefSiteOUT);
    }
    // DHMax is in hours and the shift in minutes, hence the factor 60: with DHMax 2 the shift must
    // exceed 120 minutes. For a custom source that also has the 3E format, the wording of the
    // standard files is used.
    if (runs(efMET_TSsrc_StdFileNotTU) && (isStd || cus) && !f.IsSourceUT && ns >= 3 && absTs0 > p.DHMax * 60.0 &&
        f.TimeZone > p.DHMax) {
      decide(9, efMET_TSsrc_StdFileNotTU);
      r.EMessage = msg(ewMET_ImportedTS_GT_Thresh, minusTs0Text);
      if (isStd || e3)
        r.EContext = msg(efMET_TSsrc_StdFileNotTU, hoursText);
      else
        r.EContext = msg(efMET_TSsrc_CusFileNotTU, hoursText);
    }
    if (runs(efMET_TSsrc_StdFileCorrHS) && (isStd || cus) && ns >= 3 && absTs0 > p.TSMax) {
      // One code covers two tests: 10 when no positive hour shift is stored, 11 when there is one,
      // whose text then names both the stored hours and those found.
      decide(f.HourShift <= 0 ? 10 : 11, efMET_TSsrc_StdFileCorrHS);
      r.EMessage = msg(ewMET_ImportedTS_GT_Thresh, tseText);
      if (f.HourShift <= 0) {
        r.EContext = (isStd || e3) ? msg(efMET_TSsrc_StdFileCorrHS, hoursText)
                                   : msg(efMET_TSsrc_CusFileCorrHS, hoursText);
      } else {
        const std::string hourShiftText = IntStr(f.HourShift);
        r.EContext = (isStd || e3) ? msg(efMET_TSsrc_StdFileCorrHSMod, hourShiftText, hoursText)
                                 : msg(efMET_TSsrc_CusFileCorrHSMod, hourShiftText, hoursText);
      }
    }
    // Applies when there is no shift on trial, or when the stored one is itself too far off. With
    // TSEffLim 10 and 25 found, a stored 5 is 20 away and is reported, while a stored 20 is not.
    if (runs(efMET_TSsrc_StdFileCorrTS) && ns >= 3 && (isStd || cus) && f.POAMeasured && absTs0 > p.TSEffLim &&
        (a == 0 || (a == f.TimeShift && absAMinusTs0 > p.TSEffLim))) {
      decide(12, efMET_TSsrc_StdFileCorrTS);
      r.EMessage = msg(ewMET_ImportedTS_GT_Thresh, minusTs0Text);
      r.EContext = isStd ? msg(efMET_TSsrc_StdFileCorrTS, ts0Text) : msg(efMET_TSsrc_CusFileChangeTS, ts0Text);
    }
    // The counterpart of test 12: the shift on trial is right, but the data are not set to use it,
    // so the context proposes applying that value.
    if (runs(efMET_TSsrc_StdFileApplyTS) && ns >= 3 && f.POAMeasured && (cus || isStd || e3) &&
        absTs0 > p.TSEffLim && a != 0 && absAMinusTs0 < p.TSEffLim && !used) {
      decide(13, efMET_TSsrc_StdFileApplyTS);
      r.EMessage = msg(ewMET_ImportedTS_GT_Thresh, minusTs0Text);
      r.EContext = msg(ewMET_TSsrc_StdFileApplyTS, aText);
    }
    // Takes the sources that are neither custom nor standard, which tests 9 to 13 either pass over
    // or, for the 3E format, cover only in part.
    if (runs(efMET_TSsrc_OthersCorrTS) && !cus && !isStd && ns >= 3 && absTs0 > lim) {
      decide(14, efMET_TSsrc_OthersCorrTS);
      r.EMessage = msg(ewMET_ImportedTS_GT_Thresh, minusTs0Text);
      r.EContext = msg(efMET_TSsrc_OthersCorrTS);
    }
    if (runs(efMET_TSEff_GT_Max) && ns >= 3 && used && a != f.TimeShift && absTse > p.TSThresh && absTse > lim) {
      decide(15, efMET_TSEff_GT_Max);
      r.EMessage = msg(efMET_TSEff_GT_Max, tseText);
    }

    // ---- Monthly temperatures of the site
    if (runs(efMET_Tamb_Oo_Range) && (f.MonthlyValuesRec.ErrCode == ewSIT_TempM_LT_TempMin ||
                                      f.MonthlyValuesRec.ErrCode == ewSIT_TempM_GT_TempMax)) {
      // Only the two codes for a temperature outside its range count here; other findings of the
      // site's monthly check are passed over. The message is the site's own.
      decide(16, efMET_Tamb_Oo_Range);
      r.EMessage = f.MonthlyValuesRec.EMessage;
      r.EContext = msg(eiMET_UnuseableForSimul);
    }

    // ---- Best clear days: the clearest few days are set aside as exceptional, the next one is judged.
    const int n = f.NCandidateDays;
    // The latitude is in radians and the limit in degrees; the absolute value treats both
    // hemispheres alike.
    const double pExcept =
        std::fabs(f.Latitude) < p.HighLatitudes * kCheckDegToRad ? p.NJKtccExcept : p.NJKtccExceptHighLat;
    // The number set aside grows with the data but is at least 2. With pExcept 6, 365 candidates
    // give 6 and judge day 360; 90 candidates give 1.48, raised to 2, and judge day 89.
    const int nx = std::max(Round32(pExcept * n / 365.0), 2);
    const int ib = n - nx + 1;
    fd.NExceptDays = nx;
    fd.BestDayIndex = ib;
    // With two days set aside, 62 candidates are the fewest that are judged, as 61 give index 60.
    // The size test protects the read when the list is shorter than the count.
    const bool clearness = ib > 60 && ib <= static_cast<int>(f.KtCsDays.size());
    const double ktcs = clearness ? f.KtCsDays[static_cast<size_t>(ib - 1)] : 0.0;
    fd.ClearnessJudged = clearness;
    fd.KtcsBest = ktcs;
    // The strong limits are tested before the time-shift warnings and the slight ones after them,
    // so a slightly odd clearness does not hide a shift.
    if (clearness && runs(efMET_BestKtccFarTooHigh) && ktcs > p.KtccStronglyHigh) {
      decide(17, efMET_BestKtccFarTooHigh);
      r.EMessage = msg(efMET_BestKtccFarTooHigh);
      r.EContext = msg(eiMET_CheckSolarimeter);
    }
    if (clearness && runs(efMET_BestKtccFarTooLow) && ktcs < p.KtccStronglyLow) {
      decide(18, efMET_BestKtccFarTooLow);
      r.EMessage = msg(efMET_BestKtccFarTooLow);
      r.EContext = msg(eiMET_CheckSolarimeter);
    }

    // ---- Time-shift warnings
    if (runs(ewMET_SummerTimeShift) && ns >= 8 && cus && f.TimeShiftSummer != 0 && f.TimeShiftWinter != 0 &&
        std::abs(f.TimeShiftSummer - f.TimeShiftWinter) > 45) {
      // A clock change of one hour shows as about 60 minutes between the seasons, above the 45
      // asked for. A season whose shift is exactly zero is not compared.
      decide(19, ewMET_SummerTimeShift);
      r.EMessage = msg(ewMET_SummerTimeShift);
      r.EContext = msg0(ewMET_SummerTimeShift_Check);
    }
    if (runs(ewMET_MthsWithGreatTS) && ns >= 7 && fd.NDiscordantMonths >= 1) {
      decide(20, ewMET_MthsWithGreatTS);
      if (fd.NDiscordantMonths == 1) {
        const std::string month = MonthName(fd.LastDiscordantMonth, 0, true);
        r.EMessage = msg(ewMET_1MthWithGreatTS, month);
        r.EContext = msg(ewMET_1MthWithGreatTS_Check, month);
      } else {
        r.EMessage = msg(ewMET_MthsWithGreatTS);
        r.EContext = msg0(ewMET_MthsWithGreatTS_Check);
      }
    }
    // Repeats test 8 with the lower threshold, for a shift too small to be an error.
    if (runs(ewMET_TSsrc_TZRefSiteOUT) && ns >= 3 && absTs0 > p.TSThresh && !f.DHLegWithinRange) {
      decide(21, ewMET_TSsrc_TZRefSiteOUT);
      r.EMessage = msg(ewMET_ImportedTS_GT_Thresh, minusTs0Text);
      r.EContext = msg0(efMET_TSsrc_TZRefSiteOUT);
    }
    // Three cases lead here: no shift given and none in use, a stored shift that does not match
    // the one found, or a shift in use that leaves too much behind.
    if (runs(ewMET_TSsrc_StdFileCorrTS) && ns >= 3 && (cus || isStd) && absTs0 > p.TSThresh &&
        ((a == 0 && !used) || (a != 0 && a == f.TimeShift && absAMinusTs0 > p.TSThresh) ||
         (used && absTse > p.TSThresh))) {
      decide(22, ewMET_TSsrc_StdFileCorrTS);
      r.EMessage = msg(ewMET_ImportedTS_GT_Thresh, minusTs0Text);
      r.EContext = isStd ? msg(ewMET_TSsrc_StdFileCorrTS, ts0Text) : msg(ewMET_TSsrc_CusFileChangeTS, ts0Text);
    }
    // The shift on trial would correct the data, but it is not in use or the stored one still
    // leaves too much.
    if (runs(ewMET_TSsrc_StdFileApplyTS) && ns >= 3 && absTs0 > p.TSThresh && a != 0 &&
        absAMinusTs0 < p.TSThresh && (!used || absTse > p.TSThresh)) {
      decide(23, ewMET_TSsrc_StdFileApplyTS);
      r.EMessage = msg(ewMET_ImportedTS_GT_Thresh, minusTs0Text);
      r.EContext = msg(ewMET_TSsrc_StdFileApplyTS, aText);
    }
    // Unlike test 22 this one does not ask for the kind of source, so it catches the others whose
    // shift on trial is absent or wrong.
    if (runs(ewMET_TSeff_NotCorrect) && ns >= 3 && absTs0 > p.TSThresh && (a == 0 || absAMinusTs0 > p.TSThresh) &&
        (!used || absTse > p.TSThresh)) {
      decide(24, ewMET_TSeff_NotCorrect);
      r.EMessage = msg(ewMET_ImportedTS_GT_Thresh, minusTs0Text);
      r.EContext = msg(ewMET_TSeff_NotCorrect, ts0Text);
    }
    // The reverse case: the data are well timed and the shift in use moves them away. With
    // TSThresh 10 and lim 30, 2 found and 20 stored leave 18, which is reported.
    if (runs(ewMET_TSEff_GT_Thresh) && ns >= 3 && absTs0 <= p.TSThresh && used && absTse > p.TSThresh &&
        absTse <= lim) {
      decide(25, ewMET_TSEff_GT_Thresh);
      r.EMessage = msg(ewMET_TSEff_GT_Thresh, tseText);
      r.EContext = msg(ewMET_TSEff_GT_Thresh_check);
    }

    // ---- Clearness warnings
    if (clearness && runs(ewMET_BestKtccTooHigh) && ktcs > p.KtccSlightlyHigh) {
      // SetError takes the place of decide here, so the test number has to be set separately.
      r.SetError(ewMET_BestKtccTooHigh, opt);
      fd.DecidingTest = 26;
      r.EAdvice = msg0(eiMET_BestKtccTooHigh);
    }
    if (clearness && runs(ewMET_BestKtccTooLow) && ktcs < p.KtccSlightlyLow) {
      r.SetError(ewMET_BestKtccTooLow, opt);
      fd.DecidingTest = 27;
      // The advice of the high case speaks of a too high index; the low case only asks to check the best clear
      // days.
      r.EAdvice = T("CheckBestClearDayKtcs");
    }

    // ---- Short data
    if (runs(ewMET_Inc_TS_GT_Thresh) && ns < 3 && absTs0 > p.TSThresh) {
      // The shift looks large but rests on too few significant months to be judged, so the context
      // gives the number of valid days.
      decide(28, ewMET_Inc_TS_GT_Thresh);
      r.EMessage = msg(ewMET_ImportedTS_GT_Thresh, minusTs0Text);
      const std::string days = IntStr(f.NValDay) + (f.NValDay == 1 ? " day" : " days");
      r.EContext = msg(ewMET_TSsrc_NotEnoughMS, days);
    }
    // A year may lack one day: 364 days pass and 363 are reported. The message still says that the
    // data seem OK; only the context tells that they are incomplete.
    if (runs(eiMET_Incomplete) && f.NValDay < 364) {
      decide(29, eiMET_Incomplete);
      r.EMessage = msg(eiMET_MeteoSeemsOK);
      r.EContext = msg(eiMET_Incomplete, IntStr(f.NValDay));
    }
  }

  // ---- Last tests
  if (runs(eiMET_DNIValuesOnly) && f.NormalBeamOnly) {
    decide(30, eiMET_DNIValuesOnly);
    r.EMessage = msg(eiMET_DNIValuesOnly);
  }
  // Not subject to aErrCodeBeg. Options of -1 have every bit set and so ask for this record;
  // without the bit, data with no finding give an empty one.
  if (r.ErrCode == ecNone && (aOptions & kOptAskSeemsOK) != 0) {
    decide(31, eiMET_MeteoSeemsOK);
    r.EMessage = msg(eiMET_MeteoSeemsOK);
  }
  return r;
}

// Collects the facts from the object, has EvalMeteoCheck judge them and writes the resulting
// severity and marks back. The object is therefore changed by a check, its clear-day results
// included when the analysis runs.
tErrorRec VerifMeteoFindings(TMeteo& m, int32_t aOptions, uint16_t aErrCodeBeg, bool UseTimeShiftIn,
                             int32_t aTimeShiftIN, TMeteoCheckFindings& aFindings) {
  const TMeteoCheckParams params = TMeteoCheckParams::FromHiddenParams();
  TMeteoCheckFacts f;
  const TVarSimulList* list = m.VarMeteo.get();
  if (list) {
    f.NVariables = list->Count();
    f.DateBeg = list->DateBeg;
    f.DateEnd = list->DateEnd;
    f.NValDay = list->NValDay();
    f.HasGlobHor = list->Contains(viGlobHor);
    f.HasTAmb = list->Contains(viT_Amb);
    f.HasTArrMes = list->Contains(viTArrMes);
    f.GlobHorDefects = m.IsValidGlobHor();
    f.TAmbDefects = m.IsValidT_Amb();
  }
  f.NormalBeamOnly = m.isNormalBeamOnly();
  f.TAmbDefined = m.isTAmbDefined();
  f.TimeShift = m.TimeShift;
  f.HourShift = m.HourShift;
  f.IsSourceUT = m.IsSourceUT;
  f.TimeShiftUsed = m.isTimeShiftUsed();
  f.POAMeasured = m.isPOAMeasured();
  f.StdFormat = m.HasTarvikStdFormat();
  f.Std3EFormat = m.Has3ETMYStdFormat();
  f.CustomSource = IsCustomSource(m);
  f.TimeShiftWithinRange = m.isTimeShiftWithinRange(m.TimeShift);
  f.Latitude = m.SiteMet.Latitude;
  f.TimeZone = m.SiteMet.TimeZone;
  f.DHLegWithinRange = IsDHLegHSolMoyWithinRange(m.SiteMet.TimeZone, m.SiteMet.Longitude, params.DHMax);
  f.MonthlyValuesRec = m.SiteMet.VerifMonthlyValues(kMonthlyTempCheck);

  // The calculation must come first: the copies after it take the members of the object as that
  // call leaves them.
  const auto prepare = [&m](TMeteoCheckFacts& facts) {
    facts.NCandidateDays = m.CalculMonthlyTimeShifts();
    facts.TimeShiftM = m.TimeShiftM;
    facts.NMonthsSignif = m.NMonthsKTCSSignif;
    facts.KtCsDays = m.KtCsDays;
    facts.TimeShiftSummer = m.TimeShiftSummer;
    facts.TimeShiftWinter = m.TimeShiftWinter;
  };
  const int32_t a = UseTimeShiftIn ? aTimeShiftIN : m.TimeShift;
  tErrorRec r = EvalMeteoCheck(f, params, aOptions, aErrCodeBeg, a, prepare, &aFindings);
  // Hours that reading left dark (an irradiance no sky gives) are told before any lesser finding: a file that
  // seemed OK, or whose only fault is its clearness, still holds them.
  if (tErrorRec dropped = m.DroppedHoursRec(); dropped.NotEmpty() && r.GetSeverity() <= esWarning) {
    // A serious or worse finding keeps its place. The number 0 says that none of the numbered
    // tests decided.
    r = dropped;
    aFindings.DecidingTest = 0;
  }

  // The object keeps the state of its last check.
  m.SetWarning(false);
  m.SetFatalError(false);
  // Marks of an earlier state are removed before the new ones are set, or data corrected since
  // would stay marked. A severity below warning sets neither mark.
  r.EState &= ~((uint32_t{1} << 3) | (uint32_t{1} << 4));
  m.VerifMeteoSeverity = r.GetSeverity();
  if (m.VerifMeteoSeverity == esWarning) {
    r.SetWarning();
    m.SetWarning(true);
  } else if (m.VerifMeteoSeverity >= esSerious) {
    r.SetFatalError();
    m.SetFatalError(true);
  }
  return r;
}

tErrorRec TMeteo::VerifMeteo(int32_t aOptions, uint16_t aErrCodeBeg, bool UseTimeShiftIn, int32_t aTimeShiftIN) {
  TMeteoCheckFindings findings;
  return VerifMeteoFindings(*this, aOptions, aErrCodeBeg, UseTimeShiftIn, aTimeShiftIN, findings);
}

// Uses the monthly analysis as it stands and does not start it; after SetDefaults the shift found
// is 0, so the result is then the stored shift itself.
int TMeteo::TimeShiftEff() const { return Round32(TimeShift - TimeShiftM[0]); }

// Cuts each diffuse value to its global and gives the amount cut to other hours, so that the
// month's diffuse sum is kept where there is room. With global 100 and 200 and diffuse 110 and
// 164, the first hour is cut by 10; the second, at a fraction of 0.82, takes it when the threshold
// reaches 0.80 and becomes 174. What finds no room is returned.
double ClipDiffuseToGlobalMonth(const float* G, float* D, int aNHours) {
  double excess = 0.0;
  for (int h = 0; h < aNHours; ++h) {
    const double g = G[h];
    double d = D[h];
    if (IsMissing(g) || IsMissing(d)) continue;
    if (d > g) {
      excess += d - g;
      d = g;
    }
    D[h] = static_cast<float>(d);
  }
  // The most diffuse hours take the excess first: the threshold of the diffuse fraction goes down by steps.
  double r = 0.9;
  // Once the threshold falls below 0.2 the search ends, so the hours with the smallest diffuse
  // fraction are left alone even if some excess remains.
  while (excess > 0 && !(r < 0.2)) {
    for (int h = 0; h < aNHours; ++h) {
      const double g = G[h];
      const double d = D[h];
      if (IsMissing(g) || IsMissing(d)) continue;
      const double room = g - d;
      // The room is tested before the division: when it is positive and the diffuse is not
      // negative, the global is above zero. An hour already filled has no room and is passed over
      // in later steps.
      if (room > 1e-9 && excess > 1e-9 && d / g > r) {
        if (excess > room) {
          excess -= room;
          D[h] = static_cast<float>(g);
        } else {
          D[h] = static_cast<float>(d + excess);
          excess = 0.0;
        }
      }
    }
    r -= 0.05;
  }
  return std::max(excess, 0.0);
}

// Works month by month so that the excess of one month is not moved into another. Nothing is done
// unless both variables exist.
void TMeteo::Check_Diffuse_LE_Global() {
  if (!VarMeteo) return;
  TVarSimul* g = VarMeteo->VarSimulByIdent(viGlobHor);
  TVarSimul* d = VarMeteo->VarSimulByIdent(viDiffHor);
  if (!g || !d) return;
  // The hourly values are worked on in single precision; values held as words go back to words afterwards.
  const bool gWord = !g->IsValHorSingleAssigned();
  const bool dWord = !d->IsValHorSingleAssigned();
  if (gWord) g->SetSingleMode();
  if (dWord) d->SetSingleMode();
  // Taken after the change to single precision, since it reads the sizes of the single-precision
  // arrays; the smallest count keeps both within bounds.
  const int nHours = std::min({g->NValHor, d->NValHor, static_cast<int>(g->ValHorSingle.size()),
                               static_cast<int>(d->ValHorSingle.size())});
  int first = 1;
  for (int month = 1; month <= 12 && first <= nHours; ++month) {
    TDate next = DateDebF;
    TDateAddMonths(next, month);
    // The month ends the hour before the same date one month later (the last month at the end of the data).
    const int last = std::min(TDateHourDiff(next, g->DateDebut), nHours);
    // Hours are numbered from 1 and arrays from 0, hence first - 1. Data that start on 1 January
    // give hours 1 to 744, then February from 745.
    if (last >= first) {
      ClipDiffuseToGlobalMonth(g->ValHorSingle.data() + (first - 1), d->ValHorSingle.data() + (first - 1),
                               last - first + 1);
    }
    first = last + 1;
  }
  // Only a variable that was changed above goes back to words.
  if (gWord) g->SetWordMode();
  if (dWord) d->SetWordMode();
}

// Rewrites the check marks 1 to 14 at each call, so earlier choices are lost, and returns how many
// are set. Without a variable list all are cleared and the result is 0.
int TMeteo::CheckVarAvailable(int Opt) {
  int count = 0;
  for (int j = 1; j <= 14; ++j) {
    bool available = VarMeteo && VarMeteo->Contains(kCheckedVars[j - 1]);
    // The measured plane irradiance is never offered; the daily graph of the report shows only the first two.
    if (j == 5) available = false;
    if (Opt == 1 && j > 2) available = false;
    PlotParams.VarChecked[static_cast<size_t>(j)] = available;
    if (available) ++count;
  }
  return count;
}

}  // namespace tarvik
