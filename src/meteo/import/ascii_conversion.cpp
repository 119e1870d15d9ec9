#include "meteo/import/ascii_conversion.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <span>

#include "meteo/meteo_format.h"
#include "meteo/meteo_timeshift.h"
#include "meteo/synth_generator.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/irradiance_models.h"
#include "site/orient_calc.h"
#include "site/site_import.h"
#include "site/sun_position.h"
#include "site/transposition.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/buf_str.h"
#include "util/files/clipboard_str.h"
#include "util/files/read_limits.h"
#include "util/files/file_utils.h"
#include "util/tags/enum_labels.h"
#include "util/tags/tag_list.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The largest hourly irradiation a sensor can give (1600 W/m2 held for an hour), and the night offset below 0.
constexpr double kMaxHourIrrad = 5.76;
constexpr double kMinHourIrrad = -0.1;

// The log's, the end report's and the undefined-data messages' dates: always day first, as the report's grouping
// of the undefined data reads them back.
std::string DateHM(const TDate& d) { return DateStr(d, "dd/mm/yy hh:nn"); }

// A wrong date told to the user, in the user's day-month order.
std::string UserDateHM(const TDate& d) { return DateStr(d, "dd/mm/yy hh:nn", ThreadGlobalVars().IsDateUS); }

// A date as the user reads it in a message: "01/05/15 at 09h00", in the user's language and day-month order.
std::string MsgDate(const TDate& d) {
  char hm[16];
  std::snprintf(hm, sizeof hm, "%02dh%02d", d.Hour, d.Minute);
  return DateStr(d, "dd/mm/yy", ThreadGlobalVars().IsDateUS) + " " + TrimSpaces(T("AtXX", {""})) + " " + hm;
}

bool IsIrradiance(TVarIdent id) {
  return id == viGlobHor || id == viDiffHor || id == viBeamHor || id == viBeamNor || id == viGlobInc ||
         id == viDNIMeas || id == viGlPMeas;
}
}  // namespace

TCustomMeteo::TCustomMeteo(const std::string& aNomFSource, const TMeteo* aMeteo) : TMeteoImport(nullptr) {
  // The format travels with the meteo object: the conversion works on its own copy.
  if (aMeteo) CopyInst(*aMeteo);
  NomFSourceR = aNomFSource;
  NomFSource = aNomFSource;
  if (TMeteoFormat* f = Format()) f->NomFFirstFile = aNomFSource;
  YearDeb = FullYear(kDefaultDate.Year);
  AskSkipMissingFile = [](const std::string& aQuestion) {
    return MessageBoxSafe(aQuestion, T("Chaining", toCapital), 36) == 6;  // Yes/No with a question mark: Yes
  };
  AskLineWarning = [](const std::string& aMessage) {
    // OK/Cancel with the warning sign: Cancel silences the kind.
    return MessageBoxSafe(aMessage + "\r\n\n" + T("PressCancelForIgnoring"), T("Warning", toCapital), 49) == 1;
  };
}

TCustomMeteo::~TCustomMeteo() = default;

TMeteoFormat* TCustomMeteo::Format() const { return dynamic_cast<TMeteoFormat*>(MeteoFormat.get()); }

void TCustomMeteo::AddFault(TErrorCode aCode, const std::string& aText1, const std::string& aText2,
                            const std::string& aText3) {
  tErrorRec r;
  r.SetError(aCode, {}, aText1, aText2, aText3);
  if (fHeldFault != nullptr) {
    fHeldFault->KeepFirstError(r);
    return;
  }
  HandleErrorLine(r);
}

tErrorRec TCustomMeteo::HandleErrorLine(tErrorRec aRec) {
  tErrorRec result;
  if (aRec.HasNoErrorOrWarning()) return result;
  // The line first; a field's fault keeps which field it was.
  aRec.EContext = "NoLigSrc = " + std::to_string(NoLigSrc) + (aRec.EContext.empty() ? "" : ", " + aRec.EContext);
  ErrorList.Add(aRec);
  const TErrorCode c = aRec.ErrCode;
  // The year's limit stops the reading: the end of the run tells it.
  if (c == efIMP_12MonthsLimit || aRec.EMessage.empty()) return result;
  if (Escape >= kEscFatal) {
    // A fault that leaves the file is told at once, with nothing to ignore.
    MessageBoxSafe(aRec.EMessage, CapitalizeStr(T("Error")), 48);
    return aRec;
  }
  if (!AskLineWarning) return result;
  bool& show = c == ewIMP_AnteriorMeas ? ShowAntMessages
               : c == ewIMP_DoubledMeas || c == ewIMP_OneMeasMissing || c == ewIMP_SeveraMeasMissing ||
                       c == ewIMP_SeveraDaysMissing
                   ? ShowDatesMessages
               : c == ewIMP_MissingField || c == ewIMP_MissingData ? ShowDataMessages
                                                                    : ShowAllMessages;
  if (show && !AskLineWarning(aRec.EMessage)) show = false;
  return result;
}

tErrorRec TCustomMeteo::Conv_FillCSVTable(const std::string& aPath, std::vector<std::string>& aLines, int aNoFich) {
  tErrorRec result;
  BufLog = "TBufStr.Create";
  Escape &= ~kEscFatal;
  try {
    TBufStr stream(aPath, dosRead, 4096, 0, false, false, DOSOptReadKind(rlMeteoImport));
    if (stream.IOError != 0)
      result = ImportOpenError(stream.IOError, aPath);
    else
      result = stream.CheckASCIIFile(100000);
    if (result.HasNoErrorOrWarning()) {
      std::string line;
      while (stream.Readln(line)) aLines.push_back(line);
    } else {
      Escape |= kEscFatal;
    }
  } catch (const std::ios_base::failure& e) {
    WriteLogMsg(std::string("*** Error *** ") + e.what(), "MeteoConversion", "Conv_FillCSVTable", ltErr);
    result.SetError(efIOF_ErrorReadingFile, {}, aPath, e.what());
    Escape |= kEscFatal;
  }
  NoLigSrc = 0;
  WriteLogMsg("FillCSVTable from  " + aPath + (aNoFich > 0 ? "  for NoFile = " + std::to_string(aNoFich) : "") +
                  (result.HasErrorOrWarning() ? "\r\n" + result.EMessage : ""),
              "TMeteoConversion", "Conv_FillCSVTable", ltNorm);
  return result;
}

tErrorRec TCustomMeteo::Conv_FirstDate(int& bYear) {
  tErrorRec result;
  DateRead = kDefaultDate;
  bYear = 0;
  TMeteoFormat* fmt = Format();
  if (!fmt || fmt->DatesMode != dmReadOnFile) return result;
  std::vector<std::string> lines;
  result = Conv_FillCSVTable(NomFSourceR, lines, 0);
  if (result.HasErrorOrWarning()) return result;
  // The first line after the head lines that holds anything: an empty line there is no record.
  for (size_t i = fmt->NLigDeb; i < lines.size(); ++i) {
    if (TrimSpaces(lines[i]).empty()) continue;
    result = fmt->GetDateFromLine(lines[i], DateRead, 90);
    WriteLogMsg("LineIN = " + lines[i] + "\r\nReading first date: DateLue = " + DateHM(DateRead) + ", ErrCode = " +
                    ErrorCodeName(result.ErrCode, true),
                "TMeteoConversion", "Conv_FirstDate", ltNorm);
    break;
  }
  bYear = FullYear(DateRead.Year);
  return result;
}

void TCustomMeteo::TakeFileDay(const std::string& aFile) {
  TMeteoFormat& fmt = *Format();
  const bool timeOnly = fmt.DateFmtType == dfDailyF_hh_mm || fmt.DateFmtType == dfDailyF_hhmm ||
                        fmt.DateFmtType == dfDailyF_hhxmm;
  const bool wasKnown = fFileDayKnown;
  fFileDayKnown = false;
  if (fmt.FileType != ftDailyFiles || !timeOnly) return;
  std::string name = NomFichSansChemin(aFile);
  const int year = wasKnown ? fFileDay.Year : YearDeb % 100;
  TDate day = MakeTDate(year, 1, 1, 0, 0, 0);
  if (fmt.DateNomFichier(name, day) != 0) return;
  day.Year = static_cast<uint8_t>(year);
  // The names hold no year: a day earlier in the year than the previous file's starts the next year.
  if (wasKnown && (day.Month < fFileDay.Month || (day.Month == fFileDay.Month && day.Day < fFileDay.Day)))
    day.Year = static_cast<uint8_t>((year + 1) % 100);
  if (!TDateValid(day)) return;
  fFileDay = day;
  fFileDayKnown = true;
}

tErrorRec TCustomMeteo::Conv_Date(const std::string& aLine) {
  tErrorRec result;
  TMeteoFormat& fmt = *Format();
  LastDateRead = DateRead;
  TDate d = kDefaultDate;
  result = fmt.GetDateFromLine(aLine, d, YearDeb % 100);
  if (result.HasErrorOrWarning() || !TDateValid(d)) {
    if (result.IsEmpty()) result.SetError(efIOF_InvalidDate, {}, UserDateHM(d));
    return result;
  }
  if (fFileDayKnown) {
    // The line gives the time of the file's day (24:00 read as the next day's 00:00).
    const bool nextDay = d.Day != kDefaultDate.Day || d.Month != kDefaultDate.Month;
    d.Year = fFileDay.Year;
    d.Month = fFileDay.Month;
    d.Day = fFileDay.Day;
    if (nextDay) TDateAddDays(d, 1);
  }
  // A year read on the file that falls back more than a day (a new year written with the old year's number) keeps
  // the year of the previous line.
  if (fmt.IsYearRead(false) && !TDateIsDefault(LastDateRead) && d.Year < LastDateRead.Year &&
      std::abs(TDateHourDiff(d, LastDateRead)) > 24) {
    d.Year = LastDateRead.Year;
    // Still before the previous line by its month: no year makes it follow, the date is wrong.
    if (!TDateValid(d) || CompareTDate(d, LastDateRead, 2) < 0) {
      result.SetError(efIOF_InvalidDate, {}, UserDateHM(d));
      return result;
    }
  }
  if (d.Year == 59) d.Year = 90;
  if (fmt.DateFmtType == dfMM_DD_hh_mm) d.Year = static_cast<uint8_t>(YearDeb % 100);
  DateRead = d;
  DateRec = fmt.GetTimeShiftImport(d);
  SummerTimeManagement(fmt);
  if (fStep < 60)
    DateRec.Minute = static_cast<uint8_t>(DateRec.Minute / fStep * fStep);
  else
    DateRec.Minute = 0;
  DateRec.Second = 0;
  // IsYearRead(false) is false as well for a format without a year field.
  if (fmt.TypeInterv == 1 && DateRead.Month == 12 && DateRec.Month == 1 && !fmt.IsYearRead(false))
    DateRec.Year = static_cast<uint8_t>((DateRead.Year + 1) % 100);
  if (!TDateValid(DateRec)) result.SetError(efIOF_InvalidDate, {}, UserDateHM(DateRead));
  return result;
}

tErrorRec TCustomMeteo::Conv_Param(int aNoParam, const std::string& aField, double& bValue) {
  tErrorRec result;
  TMeteoFormat& fmt = *Format();
  const TVarASCII& va = fmt.VarAscii(aNoParam);
  uint8_t& state = fFieldState[static_cast<size_t>(aNoParam)];
  const std::string text = TrimSpaces(aField);
  const auto where = [&] { return "Line #" + std::to_string(NoLigSrc) + ", Value " + VarIdentToStr(va.VarIdent) + ": "; };
  const auto context = [&] {
    result.EContext = "NoParam = " + std::to_string(aNoParam) + ", Variable = \"" + VarIdentToStr(va.VarIdent) + "\"";
  };
  bValue = kNaN;
  if (text.empty()) {
    // The line ends before this field.
    state = kFieldAbsent;
    return result;
  }
  const double raw = ParseImportNumber(text);
  if (!std::isfinite(raw) || raw < -98) {
    // An undefined value (-99, -999, NaN, an unreadable text) is a missing value, never a zero.
    ++NUndefined;
    state = kFieldUndefined;
    const bool placeholder = std::isfinite(raw) || LowerCaseStr(text).find("nan") != std::string::npos;
    result.SetError(placeholder ? ewGEN_UndefinedValue : ewGEN_InvalidNumericFormat, {}, text, where());
    context();
    return result;
  }
  const int month = std::clamp<int>(DateRec.Month, 1, 12);
  const double unit = va.UnitId == uiNone ? 1.0 : TUnits::Mult(va.UnitId, fDaily ? vaDay : vaHour, month, 1.0);
  double v = raw * va.FieldMult * unit;
  // Energies given per step are brought to the hour; powers held over the step are already hourly rates.
  if (!fDaily && fStep < 60 && IsIrradiance(va.VarIdent) && (fmt.TypeRE & 1) == 0) v *= 60.0 / fStep;
  if (!fDaily && IsIrradiance(va.VarIdent) && (v < kMinHourIrrad || v > kMaxHourIrrad)) {
    // More than a sensor can give: missing, and listed with the undefined values.
    ++NOutOfRange;
    state = kFieldUndefined;
    return result;
  }
  bValue = v;
  return result;
}

tErrorRec TCustomMeteo::Conv_Ligne(const std::string& aLine, std::map<TVarIdent, double>& aValues) {
  tErrorRec result;
  TMeteoFormat& fmt = *Format();
  const int n = fmt.NVarAscii();
  fFieldState.assign(static_cast<size_t>(n) + 1, kFieldOk);
  ErrLigne = 0;
  // Only the line's first fault reaches its result.
  const auto fieldValue = [&](int i) {
    double v = kNaN;
    const tErrorRec r = Conv_Param(i, fmt.GetField(i, aLine), v);
    if (result.HasNoErrorOrWarning() && r.HasErrorOrWarning()) result = r;
    return v;
  };
  // The fields are described in the log on the first data lines (as the lines' dates are), or throughout with the
  // detailed log on.
  const bool detail = DetailTrace || NoLigSrc <= fmt.NLigDeb + 4;
  for (int i = 1; i <= n; ++i) {
    const TVarASCII& va = fmt.VarAscii(i);
    if (detail) WriteLogMsg("lVarAscii: " + va.DisplayStr(), "TMeteoConversion", "Conv_Ligne", ltDev);
    // A field feeding the same variable as the one before it was read with it (a combination) or repeats it.
    if (i > 1 && fmt.VarAscii(i - 1).VarIdent == va.VarIdent) continue;
    double acc = fieldValue(i);
    if (va.fOperator >= 100) {
      const int op = va.fOperator / 100, count = va.fOperator % 100;
      for (int k = i + 1; k < i + count && k <= n; ++k) {
        // A combined field that feeds another variable is a fault of the format: told as a field missing from the
        // combination, in the warnings and the end report, rather than only marked on the line.
        if (fmt.VarAscii(k).VarIdent != va.VarIdent) {
          ErrLigne |= kErrLigneCombination;
          AddFault(ewIMP_MissingField, DateHM(DateRead), "\"" + VarIdentToStr(fmt.VarAscii(k).VarIdent) + "\"");
          continue;
        }
        const double x = fieldValue(k);
        if (op == 1 || op == 2)
          acc += x;
        else if (op == 3)
          acc *= x;
        else
          ErrLigne |= kErrLigneCombination;  // no such operation: the first field's value stands alone
      }
      if (op == 2 && count > 0) acc /= count;
      // One undefined part leaves the combination undefined.
      if (!std::isfinite(acc) && fFieldState[static_cast<size_t>(i)] == kFieldOk)
        fFieldState[static_cast<size_t>(i)] = kFieldUndefined;
    }
    aValues[va.VarIdent] = acc;
  }
  return result;
}

void TCustomMeteo::LogDateError(const std::string& aLine, const tErrorRec& aRec) const {
  TDate lastSim = LastDateRec;
  lastSim.Minute = lastSim.Second = 0;
  WriteLogMsg("*** NoLigSrc = " + std::to_string(NoLigSrc) + ", Line Read = " + aLine + "\r\nError = " +
                  aRec.EMessage + ", DateFmtType = " + DateFmtText(Format()->DateFmtType) + "\r\nDateRead = " +
                  DateHM(DateRead) + ", LastDateRead = " + DateHM(LastDateRead) + "\r\nDateRec  = " +
                  DateHM(DateRec) + ", LastDateRec  = " + DateHM(LastDateRec) +
                  ", Last DateSim (Last interv. beginning)) = " + DateHM(lastSim),
              "TMeteoConversion", "Conv_Ligne", ltDev);
}

tErrorRec TCustomMeteo::VerifDataValidity(const std::map<TVarIdent, double>& aValues) {
  tErrorRec result;
  const TMeteoFormat& fmt = *Format();
  TDate at = DateRec;
  TDateAddMinutes(at, fmt.TimeShiftF);
  if (TDateIsDefault(fSunDay) || at.Year != fSunDay.Year || at.Month != fSunDay.Month || at.Day != fSunDay.Day) {
    // Sunrise and sunset once a day: a minute file would otherwise place the sun on every line.
    TSunGeom sun(SiteMet, at, SiteMet.HLeg);
    fSunDay = at;
    fSunrise = sun.HSunrise;
    fSunset = sun.HSunset;
  }
  const double hour = at.Hour + at.Minute / 60.0;
  const bool day = hour >= fSunrise + 0.5 && hour <= fSunset - 1.5;
  std::string names, absent;
  const int n = fmt.NVarAscii();
  TVarIdent reference = viNone;
  bool referenceNamed = false;
  for (int i = 1; i <= n && i < static_cast<int>(fFieldState.size()); ++i) {
    const TVarIdent id = fmt.VarAscii(i).VarIdent;
    if (reference == viNone && (id == viGlobHor || id == viGlPMeas)) reference = id;
    if (i > 1 && fmt.VarAscii(i - 1).VarIdent == id) continue;
    const auto it = aValues.find(id);
    const double v = it == aValues.end() ? kNaN : it->second;
    const uint8_t state = fFieldState[static_cast<size_t>(i)];
    if (state == kFieldAbsent) {
      // A field the line does not reach is missing, not undefined: no value of the line is doubted for it.
      ++MissVariables[static_cast<size_t>(std::min(i, 20))];
      if (absent.empty()) absent = "\"" + VarIdentToStr(id) + "\"";
      continue;
    }
    bool undefined = state != kFieldOk || !std::isfinite(v);
    if (!undefined) {
      if (id == viGlobHor || id == viDiffHor || id == viGlPMeas) {
        undefined = day && v < 1e-9;
        if (id == reference && v > 1e-9) IrradNotDef = false;
      } else if (id == viT_Amb) {
        undefined = std::fabs(v) < 1e-9 && std::fabs(PrevTemp) >= 3;
        if (std::fabs(v) >= 0.1) PrevTemp = v;
      }
    }
    if (undefined && id == reference) IrradNotDef = true;
    if (!undefined) continue;
    ++ErrVariables[static_cast<size_t>(std::min(i, 20))];
    fUndefined.push_back({DateRead, id});
    if (id == reference) referenceNamed = true;
    // Every undefined value of the line is named (not the first one only): the user sees the whole line's fault.
    names += (names.empty() ? "\"" : " and \"") + VarIdentToStr(id) + "\"";
  }
  if (IrradNotDef && reference != viNone && !referenceNamed) {
    // The reference is still out (the night after it failed in day time, or before the sun gives it again): the
    // line is told and listed with it, first among the line's names.
    fUndefined.push_back({DateRead, reference});
    names = "\"" + VarIdentToStr(reference) + "\"" + (names.empty() ? "" : " and " + names);
  }
  // The undefined values come first, as the end report's runs list them. The run keeps a missing field's warning
  // as well: a line shorter than its format is told, its values would otherwise become missing hours unseen.
  if (!names.empty())
    result.SetError(ewIMP_MissingData, {}, DateHM(DateRead), names);
  else if (!absent.empty())
    result.SetError(ewIMP_MissingField, {}, DateHM(DateRead), absent);
  return result;
}

void TCustomMeteo::ReportLineValues(const std::string& aLine, const std::map<TVarIdent, double>& aValues,
                                    bool aNoonOfDay) {
  const auto value = [&](TVarIdent id) {
    const auto it = aValues.find(id);
    return it == aValues.end() || !std::isfinite(it->second) || it->second <= -99 ? kNaN : it->second;
  };
  const auto text = [](double v, double divisor, int decimals) {
    return std::isfinite(v) ? ReStr(v / divisor, 0, decimals) : std::string("N/A");
  };
  std::string no = std::to_string(NoLigSrc);
  if (no.size() < 5) no.insert(0, 5 - no.size(), ' ');
  const std::string day = DateStr(DateRec, "dd/mm/yy", ThreadGlobalVars().IsDateUS);
  const std::string date = aNoonOfDay ? day + ", values at 12h:" : MsgDate(DateRec);
  // Irradiances are held as hourly rates (MJ/m2 per hour): shown in W/m2.
  for (const std::string& notice :
       {"NoLine;" + no, "ASCIILine;" + aLine, "DateRead;" + date, "GlobH;" + text(value(viGlobHor), 0.0036, 0),
        "DiffH;" + text(value(viDiffHor), 0.0036, 0), "Tamb;" + text(value(viT_Amb), 1.0, 1),
        "WindV;" + text(value(viWindVel), 1.0, 1), "SourceFile;" + NomFSourceR})
    Progress(0, notice);
}

void TCustomMeteo::SummerTimeManagement(TMeteoFormat& aFormat) {
  if (!aFormat.UsesDST || fDaily) return;
  // The shift of the date just read has set both switches to that date's year and to their hour. The records are
  // placed by their record date, which the shift has already moved to standard time, not by a running hour index:
  // the hour the clocks skip in spring leaves no hole to step over, and only the logs tell the switches.
  TDate start = aFormat.DateHEte;
  start.Year = DateRead.Year;
  start.Minute = start.Second = 0;
  if (!TDateIsDefault(LastDateRead) && TDateMinuteDiff(LastDateRead, start) < 0 &&
      TDateMinuteDiff(DateRead, start) >= 0)
    WriteLogMsg("Pass to summer time " + DateHM(DateRead), "MeteoConversionF", "SummerTimeManagement", ltNorm);
  TDate end = aFormat.DateHHiver;
  end.Year = DateRead.Year;
  end.Minute = end.Second = 0;
  if (DateRead.Month != end.Month || DateRead.Day != end.Day) {
    fClockWentBack = false;
    return;
  }
  if (!TDateIsDefault(LastDateRead) && LastDateRead.Month == end.Month && LastDateRead.Day == end.Day &&
      CompareTDate(DateRead, LastDateRead, 5) <= 0)
    fClockWentBack = true;
  const int fromEnd = TDateMinuteDiff(DateRead, end);
  if (!fClockWentBack && fromEnd >= 0 && fromEnd < 60) {
    TDateAddHours(DateRec, -1);  // the first pass: still summer time
    if (fromEnd == 0)
      WriteLogMsg("Pass to winter time " + DateHM(DateRead), "MeteoConversionF", "SummerTimeManagement", ltNorm);
  } else if (fClockWentBack && fromEnd < 0 && fromEnd >= -60) {
    TDateAddHours(DateRec, 1);  // the second pass: already winter time
  }
}

void TCustomMeteo::Accumulate(const TDate& aDate, const std::map<TVarIdent, double>& aValues) {
  const int h = TDateHourDiff(aDate, DateDebF) + 1;
  for (const auto& [id, v] : aValues) {
    THourAcc& acc = fHours[id];
    if (acc.Sum.empty()) {
      acc.Sum.assign(8785, 0.0);
      acc.N.assign(8785, 0);
    }
    if (h < 1 || h > 8784 || !std::isfinite(v)) continue;
    acc.Sum[static_cast<size_t>(h)] += v;
    ++acc.N[static_cast<size_t>(h)];
  }
}

double TCustomMeteo::PlaneDaySum(const TDate& aDay, const std::array<double, 24>& aGlobH,
                                 std::array<double, 24>* bPlane) const {
  TMeteoSun sun(SiteMet);
  double sum = 0;
  for (int h = 0; h < 24; ++h) {
    double onPlane = 0;
    const double w = aGlobH[static_cast<size_t>(h)] / 0.0036;
    if (w > 0) {
      TDate mid = aDay;
      mid.Hour = static_cast<uint8_t>(h);
      sun.MilieuIntervSol(mid, 60, 0);
      mid.Minute = 30;
      const double dh = DiffusHorErbs_KT(w, KT(w, sun.SinHSol(), sun.CteSolaire()));
      TTranspositionResult r;
      TransposeOrientAtDate(r, InclSol, AzimSol, UsesPerez, mid, SiteMet, w, dh);
      onPlane = std::max(r.GlobT, 0.0) * 0.0036;
    }
    if (bPlane) (*bPlane)[static_cast<size_t>(h)] = onPlane;
    sum += onPlane;
  }
  return sum;
}

void TCustomMeteo::ScaleToPlaneDay(const TDate& aDay, double aTarget, std::array<double, 24>& bGlobH,
                                   std::array<double, 24>& bPlane) const {
  // Scaling by the ratio of the measurement to the plane's sum swings without end on a steep plane (the diffuse
  // share follows the hours' clearness): the scale is sought within the range that holds the measurement, by
  // false position (at most 20 passes, within 0.01 MJ/m2).
  const std::array<double, 24> shape = bGlobH;
  double f = 1, fLo = 0, sLo = -aTarget, fHi = -1, sHi = 0;
  int kept = 0;  // the side kept by the last pass (-1 low, 1 high)
  for (int pass = 0; pass < 20; ++pass) {
    for (size_t h = 0; h < 24; ++h) bGlobH[h] = shape[h] * f;
    const double s = PlaneDaySum(aDay, bGlobH, &bPlane) - aTarget;
    if (std::fabs(s) < 0.01) break;
    if (s + aTarget <= 0 && pass == 0) break;  // hours that leave the plane dark: nothing to scale
    if (s < 0) {
      fLo = f, sLo = s;
      if (kept == -1 && fHi > 0) sHi /= 2;
      kept = -1;
    } else {
      fHi = f, sHi = s;
      if (kept == 1) sLo /= 2;
      kept = 1;
    }
    if (fHi < 0)
      f = s + aTarget > 0 ? f * aTarget / (s + aTarget) * 1.5 : f * 2;  // no scale yet too large: beyond
    else
      f = fLo - sLo * (fHi - fLo) / (sHi - sLo);
  }
}

void TCustomMeteo::Conv_Jour(const TDate& aDay, const std::map<TVarIdent, double>& aValues,
                             std::map<TVarIdent, double>* bNoon) {
  const auto get = [&](TVarIdent id) {
    const auto it = aValues.find(id);
    return it == aValues.end() ? kNaN : it->second;
  };
  double dayG = get(viGlobHor);
  const double dayD = get(viDiffHor), dayT = get(viT_Amb);
  // The day's irradiation measured on the plane of the meteo object's orientation, when there is one.
  const double gInc = std::isfinite(get(viGlobInc)) ? get(viGlobInc) : get(viGlPMeas);
  const bool onPlane = isPOAMeasured() && std::isfinite(gInc) && gInc > 0;
  TDate day = aDay;
  day.Hour = day.Minute = 0;
  // The day's plane is seen with the ground of its month (snow in winter); the site keeps its own albedo.
  const double siteAlbedo = SiteMet.Albedo;
  if (const double am = AlbedoMon[static_cast<size_t>(std::clamp<int>(day.Month, 1, 12))]; am > 0 && am <= 1)
    SiteMet.Albedo = am;
  TMeteoSun sun(SiteMet);
  std::array<double, 24> g{}, d{}, t{}, plane{};
  double sumCs = 0;
  bool clearDayFitted = false;
  if (isSynthetic() && (onPlane || std::isfinite(dayG))) {
    // The hours of a day drawn by the Markov model of hourly clearness indices (Aguiar and Collares-Pereira),
    // from the day's clearness index, then scaled to the day's global.
    if (!fGener) fGener = std::make_unique<TGenerSynthe>(&SiteMet);
    const int year = FullYear(day.Year);
    TSunGeom noon(SiteMet, day, SiteMet.HLeg);
    noon.SetDateHour(year, day.Month, day.Day, 12.0);
    const double h0 = ExtraTerrJour(SiteMet.Latitude, noon.DeclinR, DayOfYear(year, day.Month, day.Day));
    const double target = onPlane ? gInc : dayG;
    // A plane's day is told against what the plane receives above the atmosphere (a steep plane in winter gets
    // far more than the horizontal); the draw itself starts from the horizontal index.
    double ref = h0;
    if (onPlane) {
      TOrientParams plane;
      plane.Tilt = plane.InstTilt = InclSol;
      plane.Azim = plane.InstAzim = AzimSol;
      ref = TOrientCalc::ExtraTerrJourPlan(plane, SiteMet, day);
    }
    const double ktDay = ref > 0 ? target / ref : 0.0;
    // A day out of the usual clearness is told with the line warnings (a box while the user lets them show, and the
    // end report), the day still drawn.
    if (ktDay > 0.95 || ktDay < 0.04)
      AddFault(ewIMP_OtherWarnings, T("DataForDateXX", {DateStr(day, "dd/mm/yy", ThreadGlobalVars().IsDateUS),
                                                        ReStr(target / 3.6, 0, 1), ReStr(ktDay, 0, 2)}));
    double kt = std::min(h0 > 0 ? target / h0 : 0.0, 0.95);
    if (onPlane) {
      // Horizontal hours whose transposition onto the measuring plane gives the day measured there: the index is
      // corrected by the ratio of the plane's sum to the measurement, at most 20 times.
      for (int pass = 0; pass < 20; ++pass) {
        fGener->GenerKTHeuresJ(24, day, kt, std::span<double>(g));
        const double onPlaneSum = PlaneDaySum(day, g, &plane);
        if (onPlaneSum <= 0 || std::fabs(gInc - onPlaneSum) < 0.05) break;
        kt = std::min(kt * gInc / onPlaneSum, 0.95);
      }
      // A new draw each pass need not settle on a steep plane: the last one drawn is scaled onto the day measured.
      ScaleToPlaneDay(day, gInc, g, plane);
      dayG = 0;
      for (double x : g) dayG += x;
      sumCs = dayG;
    } else {
      fGener->GenerKTHeuresJ(8, day, kt, std::span<double>(g));
      for (double x : g) sumCs += x;
    }
  } else {
    for (int h = 0; h < 24; ++h) {
      TDate at = day;
      at.Hour = static_cast<uint8_t>(h);
      sun.MilieuIntervSol(at, 60, 0);
      g[static_cast<size_t>(h)] = std::max(sun.GlobalCielClairHor(), 0.0) * 0.0036;
      sumCs += g[static_cast<size_t>(h)];
    }
    if (onPlane && sumCs > 0) {
      // Only the plane was measured: the clear-day hours scaled until the plane gets its day.
      ScaleToPlaneDay(day, std::max(gInc, 0.1), g, plane);
      dayG = 0;
      for (double x : g) dayG += x;
      sumCs = dayG;
      clearDayFitted = true;
    }
  }
  double sumD = 0;
  for (int h = 0; h < 24; ++h) {
    // The day's global spread over the hours in the shape drawn (or of a clear day), then the Erbs diffuse of each
    // hour. A day without any hour drawn stays dark.
    const double gh = !std::isfinite(dayG) ? kNaN : sumCs > 0 ? dayG * g[static_cast<size_t>(h)] / sumCs : 0.0;
    TDate at = day;
    at.Hour = static_cast<uint8_t>(h);
    sun.MilieuIntervSol(at, 60, 0);
    const double w = gh / 0.0036;
    d[static_cast<size_t>(h)] = std::isfinite(gh) && gh > 0 ? DiffusHorErbs_KT(w, KT(w, sun.SinHSol(), sun.CteSolaire())) * 0.0036 : 0;
    g[static_cast<size_t>(h)] = gh;
    sumD += d[static_cast<size_t>(h)];
  }
  if (clearDayFitted && d[11] > g[11]) {
    // The noon hour's model diffuse above its global: the fitted clear day is not a sound one.
    const uint32_t calcul = MetOptionToCalcul(GetOptFlags());
    double sumPlane = 0;
    for (double x : plane) sumPlane += x;
    ShowWarning("Date = " + DateStr(day, "dd/mm/yy", ThreadGlobalVars().IsDateUS) +
                    "\r\nMeteo.Calcul = " + HexStr(calcul, 8, 8) + "\r\nGlobIncJour (donné) = " + ReStr(gInc, 0, 3) +
                    "\r\nGlobJCC (somme hor) = " + ReStr(sumPlane, 0, 3) + "\r\nGlobHCC[12] = " + ReStr(g[11], 0, 3) +
                    "\r\nDiffHCC[12] = " + ReStr(d[11], 0, 3) +
                    "\r\nDiffHCC/GlobHCC[15] = " + ReStr(g[11] > 0 ? d[11] / g[11] : 0.0, 0, 3),
                "Génér. Clear Day");
  }
  if (std::isfinite(dayD) && sumD > 0 && dayD > sumD / 5)
    for (double& x : d) x *= dayD / sumD;
  if (std::isfinite(dayT)) {
    if (!fGener) fGener = std::make_unique<TGenerSynthe>(&SiteMet);
    if (fTempA <= -100) fTempA = dayT;
    std::array<double, 24> gForT{};
    for (size_t h = 0; h < 24; ++h) gForT[h] = std::isfinite(g[h]) ? g[h] : 0.0;
    fGener->GenerTemperJ(0, day, fTempA, dayT, gForT, t);
    fTempA = t[23];
  }
  // A day's energy (or charge, or irradiation on a plane) goes into its hours once: in the shape of the day's sun,
  // a measured plane in the shape of its own hours; the user's need evenly over the day, as a day without sun.
  double sumG = 0, sumPlane = 0;
  for (size_t h = 0; h < 24; ++h) {
    if (std::isfinite(g[h])) sumG += g[h];
    sumPlane += plane[h];
  }
  const auto spread = [&](TVarIdent id, double v, size_t h) {
    if (id == viE_Load) return v / 24;
    if ((id == viGlobInc || id == viGlPMeas) && sumPlane > 0) return v * plane[h] / sumPlane;
    const tUnitVarType kind = VarTypeOf(id);
    if (kind != tUnitVarType::vtEnergy && kind != tUnitVarType::vtCurrent && kind != tUnitVarType::vtIrrad) return v;
    if (sumG > 0) return std::isfinite(g[h]) ? v * g[h] / sumG : kNaN;
    return v / 24;
  };
  for (int h = 0; h < 24; ++h) {
    std::map<TVarIdent, double> hour;
    for (const auto& [id, v] : aValues) hour[id] = spread(id, v, static_cast<size_t>(h));
    hour[viGlobHor] = g[static_cast<size_t>(h)];
    hour[viDiffHor] = std::isfinite(dayG) ? d[static_cast<size_t>(h)] : kNaN;
    if (std::isfinite(dayT)) hour[viT_Amb] = t[static_cast<size_t>(h)];
    TDate at = day;
    at.Hour = static_cast<uint8_t>(h);
    Accumulate(at, hour);
    if (bNoon && h == 12) *bNoon = std::move(hour);
  }
  // The site's monthly values are not summed here day by day: they are made from the hours once the year is read
  // (SetValMens in FinishYear), the hours of every source alike.
  SiteMet.Albedo = siteAlbedo;
}

tErrorRec TCustomMeteo::Conv_Write(const TGeoSite* aLieuGeogr) {
  // The thread's number settings are put back however the run ends.
  TNumberSettingsGuard guard;
  try {
    return ConvRun(aLieuGeogr);
  } catch (const std::exception& e) {
    // A fault of the run (also one raised by the caller's progress handler) ends it with an error, not the program.
    WriteLogMsg("*** Conversion error *** " + std::string(e.what()) + "\r\nNoFile = " + std::to_string(NoFile) +
                    ", NoLigSrc=" + std::to_string(NoLigSrc) + ", " + BufLog + ", DateLueDeb = " + DateHM(DateRec),
                "MeteoConversion", "Conv_Write", ltErr);
    tErrorRec result;
    result.SetError(efGEN_Error, {}, e.what(), "Line " + std::to_string(NoLigSrc) + ", " + NomFichSansChemin(NomFSourceR));
    return result;
  }
}

bool TCustomMeteo::IsEmptyLine(const std::string& aLine) const {
  const char sep = static_cast<char>(Format()->Separ);
  int digits = 0;
  bool left = false;
  for (char c : aLine) {
    if (c == ' ' || c == ',' || c == '.' || c == ':' || c == ';' || c == sep || c == '\r' || c == '\t') continue;
    left = true;
    if (c >= '0' && c <= '9') ++digits;
  }
  return !left || digits <= fNVarList - 2;
}

void TCustomMeteo::Conv_Init() {
  BufLog = "Conv_Init";
  TMeteoFormat* fmt = Format();
  // The plane of measurements taken on a plane is the meteo object's own orientation, read where the plane hours
  // are turned back to the horizontal (FinishYear): the format keeps none of its own. Turning them back raises
  // no solver box for each hour (the run's guard in Conv_Write puts the thread's setting back afterwards).
  if (isPOAMeasured() || isNormalBeamOnly()) ThreadGlobalVars().MathErrMessage &= ~2u;
  SiteMet.SetSiteOption(lgoGlobMDef, true);
  SiteMet.SetSiteOption(lgoDiffusMDef, true);
  SiteMet.SetSiteOption(lgoSourceValMDef, false);
  const bool readOnFile = fmt->DatesMode == dmReadOnFile;
  fmt->SetSiteRef(&SiteMet);
  fmt->SetDateFields();
  fmt->IsYearRead(true);
  fStep = fmt->MeasureStep > 0 ? fmt->MeasureStep : 60;
  fDaily = fStep >= 1440 || fmt->isSourceDaily();
  WriteLogMsg("Variables to be read on file (MeteoFormat) = \r\n" + fmt->VarAsciiListStr(), "TMeteoImportD",
              "Conv_Init", ltNorm);
  fHours.clear();
  fClockWentBack = false;
  NoFile = NoLigEff = NRecAnt = NRecMiss = NRecDoubled = NUndefined = NOutOfRange = 0;
  PrevTemp = 1.0;
  IrradNotDef = false;
  ShowAntMessages = ShowDatesMessages = ShowDataMessages = ShowAllMessages = true;
  fSunDay = kDefaultDate;
  MissVariables.fill(0);
  ErrVariables.fill(0);
  fUndefined.clear();
  NDayMiss = 0;
  // Counted dates start at the first date of the meteo object. A shift that puts the first records in the evening
  // before (a source in universal time west of Greenwich) dates them before the period: the accumulation keeps the
  // period's hours only, so those lines are left out as skipped ones would be, and the following lines keep their
  // own hours.
  if (!readOnFile) {
    LastDateRec = DateDebF;
    DateRead = DateDebF;
    DateRec = fmt->GetTimeShiftImport(DateRead);
  }
  LineIN.clear();
  LastDateOnFile = kDefaultDate;
  AccumMode = fStep == 60 ? vaHour : fStep == 1440 ? vaDay : vaMinute;
  // The variables are made once the period is known (FinishYear): their buffers are sized by it. The log names
  // them now, in the order they are made: the time read, the horizontal global and diffuse when no field gives
  // them, then one per field (a field feeding the variable of the field before it adds none).
  std::string vars;
  const auto add = [&vars](TVarIdent aId) { vars += VarIdentToStr(aId) + "\r\n"; };
  if (readOnFile) add(viTMeas);
  if ((fmt->NoVarAscii(viGlPMeas) > 0 || fmt->NoVarAscii(viDNIMeas) > 0) && fmt->NoVarAscii(viGlobHor) <= 0)
    add(viGlobHor);
  if (fmt->NoVarAscii(viDiffHor) <= 0) add(viDiffHor);
  for (int i = 1; i <= fmt->NVarAscii(); ++i)
    if (i == 1 || fmt->VarAscii(i).VarIdent != fmt->VarAscii(i - 1).VarIdent) add(fmt->VarAscii(i).VarIdent);
  WriteLogMsg("VarMeteo (dates not yet defined) = \r\n" + vars, "TMeteoImportD", "Conv_Init", ltNorm);
  fNVarList = 0;
  for (char c : vars) fNVarList += c == '\n';
  NAnterior = 0;
  LastDateAnt = kDefaultDate;
}

// The first line of the run and the last date of a file are found on the way through the lines, not by reading
// the table again apart: a date is read once (the summer-time state follows the lines in order, and a second
// reading backwards would disturb it), and the first line's rules (the evening before skipped, the period set on
// the first record) sit where the record is taken.
tErrorRec TCustomMeteo::ConvRun(const TGeoSite* aLieuGeogr) {
  // No conversion box for each unreadable field or date (the line's fault goes to the report instead); a date read
  // with an error keeps its time. Numbers read with either decimal character. Conv_Write's guard puts both back.
  ThreadGlobalVars().ValErrMessage = 0;
  ThreadGlobalVars().ValErrMessage |= 1 << 4;
  ThreadGlobalVars().DecCarTR = true;
  tErrorRec result;
  ErrorList.Clear();
  Report.clear();
  TMeteoFormat* fmt = Format();
  if (!fmt) {
    result.SetError(efIMP_DefFormatprotocol);
    return result;
  }
  Conv_Init();
  const bool readOnFile = fmt->DatesMode == dmReadOnFile;
  const std::string firstName = NomFichSansChemin(NomFSourceR);
  std::string file = NomFSourceR;
  std::set<std::string> readFiles;
  bool stop = false;
  bool skippedFile = false;  // the file about to be read follows one the user skipped
  while (!stop) {
    std::vector<std::string> lines;
    const tErrorRec fileRec = Conv_FillCSVTable(file, lines, NoFile + 1);
    if (fileRec.HasErrorOrWarning()) {
      // A file of the chain that cannot be opened or is not text ends the file loop; the hours of the files read
      // before it still make the year (end of import, report, file written), its fault listed in the report.
      // With nothing read at all the file's own fault is the answer: "0 lines read" would hide why.
      if (NoLigEff == 0) return fileRec;
      ErrorList.Add(fileRec);
      break;
    }
    ++NoFile;
    Escape = 0;
    TakeFileDay(file);
    // A chained file whose first record does not follow the previous file's last one (earlier, or two hours or more
    // later) is left unread: the caller is told and may pick another file.
    bool firstOfFile = true;
    int datedBad = 0;  // lines of this file whose date does not read
    std::string outOfSequence;
    LastDateOnFile = LastDateRec;
    for (size_t i = fmt->NLigDeb; i < lines.size() && !stop; ++i) {
      NoLigSrc = static_cast<int>(i) + 1;
      Escape &= kEscStop | kEscAborted;
      BufLog = "Read line data #" + std::to_string(NoLigSrc);
      // The user's stop is the progress handler's answer, asked every 1024 lines (a call a line would slow a
      // year of minute records for nothing).
      if ((NoLigSrc & 1023) == 0 && !Progress(0, "NoLine;" + std::to_string(NoLigSrc))) {
        stop = true;
        break;
      }
      LineIN = lines[i];
      const std::string& line = LineIN;
      // Empty lines and comment lines are not records. A line is empty when, its separators and date punctuation
      // left aside, nothing is left or it holds no more digits than the variables less two (a line of separators,
      // or a date and nothing more); a single value such as "0" of a counted file is a record.
      if (IsEmptyLine(line)) continue;
      if (line.size() > 1 && line[0] == '#') continue;
      if (readOnFile) {
        const tErrorRec d = Conv_Date(line);
        if (d.HasErrorOrWarning()) {
          ++datedBad;
          LogDateError(line, d);
          AddFault(efIOF_InvalidDate, UserDateHM(DateRead));
          continue;
        }
        LastDateOnFile = DateRec;
        if (NoLigEff == 0) {
          // A shift that moved the first record into the evening before leaves those lines out: the year starts
          // with the next day.
          if (DateRec.Hour >= 15) continue;
          DateDebF = DateRec;
          DateDebF.Hour = DateDebF.Minute = DateDebF.Second = 0;
        }
      }
      // Two hours after the last record is a gap for hourly and finer steps; a daily source's next record comes
      // a day later.
      // After a file of the chain was skipped, a later first record is the gap the user accepted.
      if (readOnFile && NoFile > 1 && firstOfFile && NoLigEff > 0 &&
          (CompareTDate(DateRec, LastDateRec, 4) < 0 ||
           (!skippedFile && TDateMinuteDiff(DateRec, LastDateRec) >= std::max(120, (fDaily ? 1440 : fStep) + 60)))) {
        tErrorRec r;
        r.SetError(efIMP_BadFirstDateFile, {}, NomFichSansChemin(file), MsgDate(DateRead), MsgDate(LastDateRead));
        r.EContext = "NoLigSrc = " + std::to_string(NoLigSrc);
        tErrorRec advice;
        advice.SetError(eiIMP_BadFirstDateFile);
        r.EAdvice = advice.EMessage;
        ErrorList.Add(r);
        outOfSequence = r.EMessage;
        Escape |= kEscBadChain;
        DateRead = LastDateRead;  // the refused file's date is no previous date for the next one
        break;
      }
      firstOfFile = false;
      skippedFile = false;
      if (NoLigEff == 0) {
        DateFinF = TDateShift(DateDebF, true, false, 1);
        LastDateRec = DateRec;
        WriteLogMsg("Initialization of MeteoData with DateDebF = " + DateHM(DateDebF) + " and DateFinF = " +
                        DateHM(DateFinF),
                    "TMeteoConversion", "Conv_FirstLine", ltNorm);
      }
      // Counted dates are held to the year as well: their lines past it would fall outside the year's hours unseen.
      if (CompareTDate(DateRec, DateFinF, 5) > 0) {
        if (NoLigSrc <= static_cast<int>(lines.size()) - 20)
          AddFault(efIMP_12MonthsLimit, T("ErrorWhileReadingXX", {YearLimitPlace(readOnFile)}));
        Escape |= kEscStop;
        stop = true;
        break;
      }
      // The sequence's fault is held for the line, which is listed and told once, with the first of its faults
      // (the conversion's before the sequence's).
      tErrorRec sequenceRec;
      fHeldFault = &sequenceRec;
      const bool dateFault = readOnFile && NoLigEff > 0 && VerifDatesSequence();
      fHeldFault = nullptr;
      std::map<TVarIdent, double> values;
      BufLog = "Conv line data #" + std::to_string(NoLigSrc);
      tErrorRec lineRec = Conv_Ligne(line, values);
      lineRec.KeepFirstError(sequenceRec);
      // The first lines show in the log how the format's dates are understood.
      if (NoLigSrc <= fmt->NLigDeb + 4)
        WriteLogMsg("Reading line NoLigSrc = " + std::to_string(NoLigSrc) + ":  Line = " + line + "\r\nDateRead = " +
                        DateHM(DateRead) + ", DateRec = " + DateHM(DateRec) + ", DateSim = " + DateHM(LastDateRec),
                    "MeteoConversion", "Conv_Write", ltDev);
      // An undefined value is told once, with the undefined data; another fault of the line (an unreadable number)
      // keeps its own message, its value being listed with the undefined data all the same.
      // A line told a date fault is not told its data besides: its undefined values are still counted for the
      // end report's runs of undefined data.
      const tErrorRec doubtful = VerifDataValidity(values);
      if (!dateFault && doubtful.HasErrorOrWarning() &&
          (lineRec.HasNoErrorOrWarning() || lineRec.ErrCode == ewGEN_UndefinedValue))
        lineRec = doubtful;
      HandleErrorLine(lineRec);
      // The dialog shows the values read on the first lines, then once a day (noon) or on every line of a step
      // longer than the hour.
      // A daily line is shown by its noon hour once spread over the day.
      if (fProgressHandler && !fDaily && (NoLigSrc <= fmt->NLigDeb + 24 || fStep > 60 || DateRec.Hour == 12))
        ReportLineValues(line, values, false);
      if (fAborted) {
        stop = true;
        break;
      }
      BufLog = "Treat line NoLigEff = " + std::to_string(NoLigEff + 1);  // the line now treated
      if (fDaily) {
        BufLog = "Conv_Jour";
        std::map<TVarIdent, double> noon;
        Conv_Jour(DateRec, values, fProgressHandler ? &noon : nullptr);
        if (fProgressHandler) ReportLineValues(line, noon, true);
      } else {
        Accumulate(DateRec, values);
      }
      ++NoLigEff;
      // A record dated back leaves the list's date at the last record in order: the records after the run are
      // no gap.
      if (NAnterior == 0) LastDateRec = DateRec;
      LastDateRead = DateRead;
      if (!readOnFile) {
        TDateAddMinutes(DateRead, fDaily ? 1440 : fStep);
        DateRec = fmt->GetTimeShiftImport(DateRead);
      }
    }
    // Dates not read on the file advanced once past the last line: the log tells the last line's.
    WriteLogMsg("End of file: DateRead = " + DateHM(readOnFile ? DateRead : LastDateRead) + ", DateRec = " +
                    DateHM(readOnFile ? DateRec : LastDateRec) + ", LastDateOnFile = " +
                    DateHM(readOnFile ? LastDateOnFile : LastDateRec),
                "MeteoConversion", "Conv_Write", ltNorm);
    if (stop || fAborted) break;
    if (readOnFile && NoLigEff == 0 && datedBad > 0) {
      // Not one line of the first file gives a date the format reads: the file is not what the format describes.
      result.SetError(efMET_InvalidDataFileDateErr, {}, NomFichSansChemin(file));
      return result;
    }
    GetNextFile(file, firstName, outOfSequence, readFiles, skippedFile);
    if (LastFile) break;
    file = NomFSourceR;
  }
  if (fAborted) {
    // Stopped by the user: nothing is written. The hours read so far would make a file that looks whole while it
    // ends where the user stopped; the user who wants part of a source chooses its lines, not the moment of a stop.
    Escape |= kEscAborted;
    result.SetError(efIMP_ImportAborted);
    return result;
  }
  if (result.HasFatalError()) return result;
  if (NoLigEff < 10) {
    Escape |= kEscAborted;
    result.SetError(efIMP_TooFewLines, {}, std::to_string(NoLigEff));
    EndCaption = CapitalizeStr(T("Error"));
    EndMessage = result.EMessage;
    return result;
  }
  BufLog = "Fill SiteMet";
  result = FinishYear(aLieuGeogr);
  result = HandleErrorEndRead(result);
  return result;
}

bool TCustomMeteo::VerifDatesSequence() {
  const TMeteoFormat* fmt = Format();
  // A run of records dated before the record that preceded them is told against that record, the last in order,
  // until the dates pass it again.
  if (CompareTDate(DateRec, LastDateRec, 4) < 0 ||
      (NAnterior > 0 && CompareTDate(DateRead, LastDateAnt, 4) < 0)) {
    if (NAnterior == 0) LastDateAnt = LastDateRead;
    ++NAnterior;
    ++NRecAnt;
    AddFault(ewIMP_AnteriorMeas, MsgDate(DateRead), MsgDate(LastDateAnt));
    return true;
  }
  NAnterior = 0;
  LastDateAnt = kDefaultDate;
  if (CompareTDate(DateRec, LastDateRec, 5) == 0 && TDateHourDiff(DateRec, DateDebF) > 2) {
    // The hour repeated by the clocks going back to winter time is no doubled record.
    const bool winterSwitch =
        fmt->UsesDST && DateRead.Month == fmt->DateHHiver.Month && DateRead.Day == fmt->DateHHiver.Day;
    if (!winterSwitch) {
      WriteLogMsg("lMeteoFmt.DateHEte = " + DateHM(fmt->DateHEte) + ", DateRec = " + DateHM(DateRec) +
                      ", DiffJour = " + std::to_string(TDateDayDiff(DateRec, fmt->DateHEte)),
                  "TMeteoConversion", "VerifDatesSequence", ltNorm);
      ++NRecDoubled;
      Escape |= kEscWarning;
      AddFault(ewIMP_DoubledMeas, MsgDate(DateRead));
      return true;
    }
  } else {
    const int gapMin = TDateMinuteDiff(DateRec, LastDateRec);
    const bool gap = fDaily ? gapMin > 1440 : gapMin > fStep && TDateHourDiff(DateRec, DateDebF) > 10;
    // The day the clocks go back moves the records about its repeated hour: no gap is told across it (a format
    // without summer time has no such day, whatever its switch date holds).
    const auto onWinterSwitch = [&](const TDate& d) {
      return fmt->UsesDST && d.Month == fmt->DateHHiver.Month && d.Day == fmt->DateHHiver.Day;
    };
    if (gap && !onWinterSwitch(DateRec) && !onWinterSwitch(LastDateRec)) {
      const int step = fDaily ? 1440 : fStep;
      const int nMiss = gapMin / step - 1;
      TDate firstMiss = LastDateRead, lastMiss = DateRead;
      TDateAddMinutes(firstMiss, step);
      TDateAddMinutes(lastMiss, -step);
      if (nMiss > 0) Escape |= kEscWarning;
      if (nMiss == 1) {
        ++NRecMiss;
        AddFault(ewIMP_OneMeasMissing, MsgDate(firstMiss));
        return true;
      } else if (nMiss < 60 / step * 24) {  // a day of records: none for steps above the hour
        NRecMiss += nMiss;
        AddFault(ewIMP_SeveraMeasMissing, MsgDate(firstMiss), MsgDate(lastMiss), std::to_string(nMiss));
        return true;
      } else if (nMiss > 0) {
        const double days = gapMin / 60.0 / 24.0;
        NDayMiss += days;
        AddFault(ewIMP_SeveraDaysMissing, MsgDate(firstMiss), MsgDate(lastMiss), ReStr(days, 0, 2));
        return true;
      }
    }
  }
  return false;
}

tErrorRec TCustomMeteo::GetNextFile(const std::string& aFile, const std::string& aFirstName,
                                     const std::string& aOutOfSequence, std::set<std::string>& bReadFiles,
                                     bool& bSkipped) {
  // A chain that ends on a missing or undated file still writes the year read so far: its fault goes to the error
  // list and the end report (NextChainedFile), not into the result, which would end the run with nothing written.
  tErrorRec result;
  LastFile = true;
  const TMeteoFormat& fmt = *Format();
  if (!aOutOfSequence.empty() || fmt.FileType == ftSequManual) {
    // The notice carries the reason of a file out of sequence; in a chain that the user picks file by file it
    // asks for the next one. The progress handler sets NomFSourceR and clears LastFile; a file already offered
    // (read or refused) ends the chain rather than looping.
    bReadFiles.insert(aFile);
    const bool answered = Progress(0, aOutOfSequence.empty() ? std::string("NextFile") : "NextFile;" + aOutOfSequence);
    if (!answered || LastFile || NomFSourceR.empty() || bReadFiles.count(NomFSourceR) > 0) {
      LastFile = true;
      return result;
    }
  } else if (fmt.FileType == ftDailyFiles || fmt.FileType == ftMonthlyFiles) {
    // The next file of a chain of daily or monthly files, named after its date; none once the year is nearly whole.
    if (TDateHourDiff(DateFinF, LastDateRec) < 13) return result;
    std::string next;
    if (!NextChainedFile(aFile, aFirstName, next, bSkipped)) return result;
    NomFSourceR = next;
    LastFile = false;
  } else {
    return result;
  }
  Progress(0, "SourceFile;" + NomFSourceR);
  return result;
}

bool TCustomMeteo::NextChainedFile(const std::string& aFile, const std::string& aFirstName, std::string& bNext,
                                   bool& bSkipped) {
  TMeteoFormat* fmt = Format();
  fmt->fNoMois = LastDateRead.Month;
  const bool dailyChain = fmt->FileType == ftDailyFiles;
  const int kind = dailyChain ? 3 : 4;
  std::string next = aFile;
  bool found = fmt->NextFileChain(kind, next);
  // A file missing from the chain (a day or a month without data): the user may skip to the following one. A
  // name that moves no further (no date in it) ends the asking.
  std::string missing;
  for (int tries = 0; !found && tries < 400; ++tries) {
    if (tries == 0 && NomFichSansChemin(next) == NomFichSansChemin(aFile)) break;
    missing = T("FileXXCantBeFound", {NomFichSansChemin(next)});
    const std::string question =
        missing + "\r\n\n" + T("SkipToNextFile", {T(dailyChain ? "DailyFile" : "MonthlyFile")});
    if (!AskSkipMissingFile || !AskSkipMissingFile(question)) break;
    const std::string before = next;
    found = fmt->NextFileChain(kind, next);
    if (next == before) break;
    bSkipped = true;
  }
  if (!found) {
    Progress(0, T("NextFile") + ";" + (missing.empty() ? NomFichSansChemin(next) : missing));
    AddFault(efIMP_NextFileNotFound, NomFichSansChemin(aFile));
    return false;
  }
  // Back at the first file: the chain has wrapped.
  if (UpperCaseStr(NomFichSansChemin(next)) == UpperCaseStr(aFirstName)) return false;
  if (dailyChain) {
    // The day of a daily file is in its name: a name that gives none ends the chain.
    std::string name = NomFichSansChemin(next);
    TDate day{};
    if (fmt->DateNomFichier(name, day) != 0) {
      AddFault(efIMP_BadDateFile, NomFichSansChemin(next));
      return false;
    }
  }
  bNext = next;
  return true;
}

std::string TCustomMeteo::YearLimitPlace(bool aReadOnFile) const {
  return aReadOnFile ? T("Date") + " " + MsgDate(DateRead) : T("Line") + " " + std::to_string(NoLigSrc);
}

void TCustomMeteo::BuildReport() {
  const auto inDateSequence = [](TErrorCode c) {
    return c == ewIMP_AnteriorMeas || c == ewIMP_DoubledMeas || c == ewIMP_OneMeasMissing ||
           c == ewIMP_SeveraMeasMissing || c == ewIMP_SeveraDaysMissing;
  };
  // The faults of no family: one a line, with the source line it was found on.
  std::string other;
  for (const tErrorRec& r : ErrorList) {
    if (inDateSequence(r.ErrCode) || r.ErrCode == ewIMP_MissingData) continue;
    if (!other.empty()) other += "\r\n";
    other += r.EMessage;
    if (!r.EContext.empty() && r.EContext.rfind("NoLig", 0) != 0) other += "\r\nContext:\t" + r.EContext;
  }
  // The date sequence: the counts, then each record with its dates.
  std::string dates;
  if (NRecAnt + NRecDoubled + NRecMiss + NDayMiss > 0) {
    dates = "*** Errors on the records date sequences\r\n";
    if (NRecAnt > 0) dates += std::to_string(NRecAnt) + " anterior records  ";
    if (NRecMiss > 0) dates += std::to_string(NRecMiss) + " records missing  ";
    if (NDayMiss > 0) dates += ReStrCompact(NDayMiss, 1) + " days missing ";
    if (NRecDoubled > 0) dates += std::to_string(NRecDoubled) + " records doubled ";
  }
  for (const tErrorRec& r : ErrorList) {
    if (!inDateSequence(r.ErrCode)) continue;
    std::string m = r.EMessage;
    if (const size_t colon = m.find(": "); colon != std::string::npos) m.replace(colon, 2, "\t");
    dates += "\r\n" + m;
  }
  // The undefined data: runs of one variable whose values follow each other within the hour.
  std::string undefined;
  if (!fUndefined.empty()) {
    struct TRun {
      TDate First, Last;
      TVarIdent Var;
      int Count;
    };
    std::vector<TRun> runs;
    std::map<TVarIdent, size_t> open;  // the run of each variable still growing
    for (const TUndefinedValue& u : fUndefined) {
      const auto it = open.find(u.Var);
      if (it != open.end()) {
        TRun& run = runs[it->second];
        const int gap = TDateMinuteDiff(u.Date, run.Last);
        if (gap >= 0 && gap <= 60) {
          run.Last = u.Date;
          ++run.Count;
          continue;
        }
      }
      open[u.Var] = runs.size();
      runs.push_back({u.Date, u.Date, u.Var, 1});
    }
    int records = 0;
    for (const tErrorRec& r : ErrorList) records += r.ErrCode == ewIMP_MissingData;
    undefined = "*** " + std::to_string(records) + " records with undefined data :\r\n";
    for (const TRun& r : runs)
      undefined += DateHM(r.First) + " to " + DateHM(r.Last) + "\t" + std::to_string(r.Count) + "  \"" +
                   VarIdentToStr(r.Var) + "\"  values undefined (null or missing)\r\n";
  }
  Report = other;
  for (const std::string* part : {&dates, &undefined})
    if (!part->empty()) Report += (Report.empty() ? "" : "\r\n\n") + *part;
}

tErrorRec TCustomMeteo::HandleErrorEndRead(const tErrorRec& aRun) {
  tErrorRec result;
  // A run that failed at its end (no hour after the first date, the file not written) writes nothing: it is told
  // as aborted, never as a success.
  if (aRun.HasErrorOrWarning()) ErrorList.Add(aRun);
  if (aRun.HasFatalError()) Escape |= kEscAborted;
  BuildReport();
  // The list goes to the clipboard, where the user pastes it beside the source; a busy clipboard is told by the
  // clipboard itself and leaves the run as it is.
  if (!Report.empty() && !WriteToClipB(Report, 16000))
    WriteLogMsg("The conversion's faults could not be copied to the clipboard", "TMeteoConversion",
                "HandleErrorEndRead", ltErr);
  EndCaption = T("GeneratingFile", {NomF});
  tErrorRec success;
  success.SetError(eiIMP_ConvSucessful);
  int nErrors = 0;
  const tErrorRec* last = nullptr;
  for (const tErrorRec& r : ErrorList)
    if (r.HasErrorOrWarning()) {
      ++nErrors;
      last = &r;
    }
  if ((Escape & kEscAborted) != 0 && last) {
    EndMessage = T("ConversionAborted") + "\r\n\n" + last->EMessage;
    EndCaption = CapitalizeStr(T("Error"));
    result.SetError(efIMP_ImportAborted);
    // The caller's error box shows the result's message: it carries the reason of the abort.
    result.EMessage = EndMessage;
  } else if (nErrors == 0) {
    EndMessage = success.EMessage;
  } else if (nErrors == 1 && (Escape & kEscAborted) == 0) {
    EndMessage = success.EMessage + "\r\n\n" + last->EMessage;
  } else {
    EndMessage = success.EMessage + "\r\n\n" + T("ErrorsCopiedToClipboard");
    if (Escape >= 8) EndCaption = CapitalizeStr(T("Info"));
  }
  return result;
}

tErrorRec TCustomMeteo::FinishYear(const TGeoSite* aLieuGeogr) {
  tErrorRec result;
  const TDate limit = TDateShift(DateDebF, true, false, 1);
  if (CompareTDate(LastDateRec, limit, 5) <= 0) {
    if (TDateHourDiff(LastDateRec, DateDebF) < 1) {
      result.SetError(efIMP_NoDataImported);
      return result;
    }
    DateFinF = LastDateRec;
    if (DateFinF.Hour < 9) TDateAddDays(DateFinF, -1);
    DateFinF.Hour = 23;
    DateFinF.Minute = 0;
  } else {
    DateFinF = limit;
  }
  WriteLogMsg("End of import: DateSim = " + DateHM(LastDateRec) + "\r\nDateDebF = " + DateHM(DateDebF) +
                  ", DateFinF = " + DateHM(DateFinF),
              "TCustomMeteo", "Conv_Write", ltDev);
  SiteMet.DateBegAcc = DateDebF;
  SiteMet.DateEndAcc = DateFinF;
  NewVarMeteo();
  VarMeteo->DateBeg = DateDebF;
  VarMeteo->DateEnd = DateFinF;
  VarSimGlobHor = CreateVar(viGlobHor);
  VarSimDiffHor = CreateVar(viDiffHor);
  VarSimDNIMeas = fHours.count(viDNIMeas) ? CreateVar(viDNIMeas) : nullptr;
  VarSimGlPMeas = fHours.count(viGlPMeas) ? CreateVar(viGlPMeas) : nullptr;
  std::map<TVarIdent, TVarSimul*> others;
  for (const auto& [id, acc] : fHours)
    if (id != viGlobHor && id != viDiffHor && id != viDNIMeas && id != viGlPMeas && id != viTMeas)
      others[id] = CreateVar(id);
  const int nHours = VarMeteo->NValHour();
  const auto mean = [&](TVarIdent id, int h) {
    const auto it = fHours.find(id);
    if (it == fHours.end() || h >= static_cast<int>(it->second.N.size()) || it->second.N[static_cast<size_t>(h)] == 0)
      return kNaN;
    return it->second.Sum[static_cast<size_t>(h)] / it->second.N[static_cast<size_t>(h)];
  };
  const bool hasG = fHours.count(viGlobHor) > 0, hasD = fHours.count(viDiffHor) > 0;
  const bool hasB = fHours.count(viDNIMeas) > 0, hasP = fHours.count(viGlPMeas) > 0;
  const bool hasBH = fHours.count(viBeamHor) > 0;
  SetMetOption(meoGlobHorMeas, hasG);
  SetMetOption(meoDiffHorMeas, hasD);
  SetMetOption(meoDirectHorMeasured, hasBH);
  SetMetOption(meoDNIMeasured, hasB);
  SetMetOption(meoPOAMeasured, hasP && !hasG);
  SetMetOption(meoTAmbDefined, fHours.count(viT_Amb) > 0);
  SetMetOption(meoWindVelDefined, fHours.count(viWindVel) > 0);
  const TMeteoFormat* fmt = Format();
  // The horizontal global and diffuse of an hour whose measured components are all there come from them by the
  // meteo object's own derivation. The hours with a component missing, and the few sets that derivation does not
  // know (a plane with a beam or a diffuse, a beam alone), keep the import's own completion: an Erbs diffuse where
  // only the global is left, the hour left missing otherwise.
  const uint32_t G = MetOpt(meoGlobHorMeas), D = MetOpt(meoDiffHorMeas), B = MetOpt(meoDirectHorMeasured),
                 N = MetOpt(meoDNIMeasured), P = MetOpt(meoPOAMeasured);
  const uint32_t measured = GetOptFlags() & (G | D | B | N | P);
  const bool derived = !fDaily && ((measured & (G | D)) == (G | D) || measured == G || measured == (G | P) ||
                                   measured == (G | B) || measured == (G | N) || measured == (D | B) ||
                                   measured == (D | N) || measured == N || measured == P);
  if (derived && measured == P && fmt &&
      !(fmt->MeasOrient().fFieldType >= ftTrackHorizNSAxis && fmt->MeasOrient().fFieldType <= ftTrackFrameEW)) {
    // A fixed measuring plane: the hours are turned back to the horizontal from it.
    fOrient.SetFieldType(ftFixedPlane);
    fOrient.InstTilt = fmt->InclSolMF;
    fOrient.InstAzim = fmt->AzimSolMF;
  }
  TDate date = DateDebF;
  for (int h = 1; h <= nHours; ++h, TDateAddHours(date, 1)) {
    VarMeteo->NoValHSim = h;
    const double g = mean(viGlobHor, h), d = mean(viDiffHor, h), b = mean(viDNIMeas, h), p = mean(viGlPMeas, h);
    const double bh = mean(viBeamHor, h);
    const bool complete = derived && (!(measured & G) || std::isfinite(g)) && (!(measured & D) || std::isfinite(d)) &&
                          (!(measured & B) || std::isfinite(bh)) && (!(measured & N) || std::isfinite(b)) &&
                          (!(measured & P) || std::isfinite(p));
    const bool missing = (hasG && !std::isfinite(g)) || (!hasG && hasB && !std::isfinite(b)) ||
                         (!hasG && !hasB && hasP && !std::isfinite(p));
    if (complete) {
      TVarSimulList& list = *VarMeteo;
      list.DateSim = date;
      const auto put = [&list](TVarIdent aId, double aValue) {
        if (list.Contains(aId)) list.SetValHSim(aId, std::isfinite(aValue) ? aValue : 0.0);
      };
      put(viGlobHor, g);
      put(viDiffHor, d);
      put(viBeamHor, bh);
      put(viDNIMeas, b);
      put(viGlPMeas, p);
      DetermGlobal_Diffus(date, 60);
      StoreIrradiance(VarSimGlobHor, list.GetValHSim(viGlobHor) / 0.0036);
      StoreIrradiance(VarSimDiffHor, list.GetValHSim(viDiffHor) / 0.0036);
      if (VarSimDNIMeas) StoreIrradiance(VarSimDNIMeas, std::isfinite(b) ? b / 0.0036 : kImportUndefined);
    } else if (missing) {
      VarSimGlobHor->SetValHorSingle(h, kImportUndefined);
      VarSimDiffHor->SetValHorSingle(h, kImportUndefined);
    } else if (!hasG && !hasB && hasP && fmt) {
      // Only the plane was measured: the horizontal values that transpose to it, with the format's model. The data
      // say which model that was: transposed again with it, they give the measured plane back.
      UsesPerez = fmt->UsesPerez;
      TMeteoSun sun(SiteMet);
      sun.MilieuIntervSol(date, 60, TimeShift);
      double gh = 0, dh = 0;
      ReverseTransposeAtDate(fmt->InclSolMF, fmt->AzimSolMF, SiteMet, sun.DateMI(), std::max(p, 0.0) / 0.0036, gh,
                             dh, UsesPerez);
      StoreIrradiance(VarSimGlobHor, gh);
      StoreIrradiance(VarSimDiffHor, dh);
      SetMetOption(meoDiffusefromModel, true);
    } else {
      StoreComponents(date, hasG ? g / 0.0036 : kNaN, hasD && std::isfinite(d) ? d / 0.0036 : kNaN,
                      hasB && std::isfinite(b) ? b / 0.0036 : kNaN);
    }
    if (VarSimGlPMeas) VarSimGlPMeas->SetValHorSingle(h, std::isfinite(p) ? p : kImportUndefined);
    for (const auto& [id, var] : others) {
      const double v = mean(id, h);
      var->SetValHorSingle(h, std::isfinite(v) ? v : kImportUndefined);
    }
  }
  if (!hasD && !hasB) SetMetOption(meoDiffusefromModel, true);
  ReplaceMissingData(viNone);
  BufLog = "GenerAmbientTemperatures";
  if (!isTAmbDefined()) {
    if (aLieuGeogr && aLieuGeogr->isTempMDefined() && !SiteMet.isTempMDefined()) {
      SiteMet.TempM = aLieuGeogr->TempM;
      SiteMet.SetSiteOption(lgoTempMDef, true);
    }
    GenerAmbientTemperatures(nullptr);
    // The temperatures come from the dialog's site: its file is named as their source.
    if (aLieuGeogr) SourceValMAddExtTempSource(SiteMet, aLieuGeogr->NomF.empty() ? aLieuGeogr->SiteName : aLieuGeogr->NomF);
  }
  BufLog = "Fill SiteMet";
  SetValMens(true, false);
  if (TypeM.empty() || TypeM == "TMY") TypeM = isRefYear() ? "TMY" : YearStr(FullYear(DateDebF.Year));
  // The developer's view of what the conversion produced: the variables and the values of the last hour handled.
  WriteLogMsg("Converted variables:\r\n" + VarMeteo->DisplayStr(2) + "\r\n" +
                  VarMeteo->DisplayValues({}, VarMeteo->NoValHSim, vaHour),
              "TCustomMeteo", "FinishYear", ltDev);
  const std::string name = NomF.empty() ? NomFDefault() : NomF;
  const tErrorRec w = WriteObj(name, OutDir);
  if (w.HasFatalError()) return w;
  const std::string path = OutDir.empty() ? name : (std::filesystem::path(OutDir) / name).string();
  WrittenFiles.push_back(path);
  if (OnMeteoWritten) OnMeteoWritten(path);
  return result;
}

}  // namespace tarvik
