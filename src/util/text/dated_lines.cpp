#include "util/text/dated_lines.h"

#include <cstdio>
#include <string_view>

#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/date_parse.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {

constexpr int kStepEntries = 10;

bool IsComment(const std::string& line) { return line.empty() || line[0] == '#'; }

std::string_view FirstField(const std::string& line, char separator) {
  std::string_view s(line);
  size_t p = s.find(separator);
  if (p != std::string_view::npos) s = s.substr(0, p);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

struct tLineDate {
  TDate date;
  int status;  // 0 valid, 1 29 February of a common year, 5 invalid
};

tLineDate ReadLineDate(const std::string& line, char separator, int format) {
  ThreadGlobalVars().ErrStr = 0;
  TDate d = ValDate(FirstField(line, separator), format);
  int status = TDateValidCode(d);
  if (status == 0 && ThreadGlobalVars().ErrStr != 0) {
    status = 5;
    // ValDate refuses 29 February of a common year: recognise it from the first two numbers of the text.
    int num[2] = {0, 0}, k = 0;
    std::string_view f = FirstField(line, separator);
    for (size_t i = 0; i < f.size() && k < 2;) {
      if (f[i] >= '0' && f[i] <= '9') {
        int v = 0;
        while (i < f.size() && f[i] >= '0' && f[i] <= '9' && v < 10000) v = v * 10 + (f[i++] - '0');
        num[k++] = v;
      } else {
        ++i;
      }
    }
    const int day = format == 9 ? num[1] : num[0], month = format == 9 ? num[0] : num[1];
    if (k == 2 && day == 29 && month == 2) status = 1;
  }
  return {d, status};
}

std::string DayMonthYear(const TDate& d, bool withTime, bool monthFirst) {
  char buf[32];
  const int a = monthFirst ? d.Month : d.Day, b = monthFirst ? d.Day : d.Month;
  if (withTime)
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d %02d:%02d", a, b, d.Year, d.Hour, d.Minute);
  else
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", a, b, d.Year);
  return buf;
}

std::string HoursText(double hours) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", hours);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

void VerifDatesOnFile(tErrorRec& err, uint32_t option, char separator, const std::vector<std::string>& lines,
                      int& format, int& timeStep, TDate& firstDate, TDate& lastDate, std::vector<int>* stepTable) {
  err.Clear();
  format = 0;
  timeStep = 1000;
  firstDate = lastDate = kDefaultDate;
  const bool generic = (option & kDatesGenericYear) != 0;
  int yearFirst = 90, yearLast = 90;
  int nInvalid = 0, n29Feb = 0;
  size_t firstInvalidLine = 0;
  int steps[kStepEntries];
  TDate stepDates[kStepEntries];
  for (int k = 0; k < kStepEntries; ++k) steps[k] = -1;
  if (stepTable != nullptr) stepTable->assign(kStepEntries, -1);
  if (lines.empty()) {
    err.SetError(efIOF_NoData);
    return;
  }
  const size_t n = lines.size();

  // First date: the first valid date of a data line.
  size_t firstData = n, firstDateLine = n;
  for (size_t i = 0; i < n; ++i) {
    if (IsComment(lines[i])) continue;
    if (firstData == n) firstData = i;
    tLineDate ld = ReadLineDate(lines[i], separator, 0);
    if (ld.status == 0 && !TDateIsDefault(ld.date)) {
      firstDate = ld.date;
      yearFirst = firstDate.Year;
      if (generic) firstDate.Year = 90;
      firstDateLine = i;
      break;
    }
  }
  if (firstData == n) firstData = 0;

  // The first data line counted from 1.
  const long remaining = static_cast<long>(n) - static_cast<long>(firstData + 1);
  if (remaining < 22) {
    err.SetError(efHPA_InsufficientData, {}, std::to_string(remaining - 1));
  } else if (firstDateLine < n) {
    // Date order: the first date that does not read day first, and does not share its day and month with the
    // previous date, tells the order: month first when it reads so. A date that reads neither way is no sign of
    // the order: it is passed over here and counted as unreadable by the step survey below.
    TDate prev{};
    bool havePrev = false;
    for (size_t i = firstDateLine; i < n; ++i) {
      if (IsComment(lines[i])) continue;
      tLineDate ld = ReadLineDate(lines[i], separator, 0);
      if (ld.status == 0 && !TDateIsDefault(ld.date)) {
        prev = ld.date;
        havePrev = true;
        continue;
      }
      if (havePrev && ld.date.Day == prev.Day && ld.date.Month == prev.Month) {
        prev = ld.date;
        continue;
      }
      tLineDate other = ReadLineDate(lines[i], separator, 9);
      if (other.status != 0 || TDateIsDefault(other.date)) continue;
      int hours = TDateHourDiff(ld.date, prev);
      if (hours > 600 || hours < -24) format = 9;
      break;
    }
    // Last date: the last readable date among the last 11 lines.
    bool lastFound = false;
    for (size_t k = 0; k < 11 && k < n; ++k) {
      tLineDate ld = ReadLineDate(lines[n - 1 - k], separator, format);
      if (ld.status == 0 && !TDateIsDefault(ld.date)) {
        lastDate = ld.date;
        lastDate.Minute = lastDate.Second = 0;
        yearLast = lastDate.Year;
        if (generic) lastDate.Year = 90;
        lastFound = true;
        break;
      }
    }
    if (lastFound) {
      TDate prevStep = firstDate;
      int largest = 0;
      TDate largestDate = kDefaultDate;
      // The survey starts at the line after the first date (at the third line at the soonest): started at the
      // third line of the file whatever the header, a file of several header lines would count them as unreadable
      // dates, and one without a header would take the step from its first date to its third for a step of its own.
      for (size_t i = std::max<size_t>(2, firstDateLine + 1); i < n; ++i) {
        if (IsComment(lines[i])) continue;
        tLineDate ld = ReadLineDate(lines[i], separator, format);
        if (generic) ld.date.Year = 90;
        if (ld.status == 1) {
          ++n29Feb;
        } else if (ld.status == 5) {
          if (nInvalid++ == 0) firstInvalidLine = i + 1;
        } else {
          prevStep.Year = ld.date.Year;  // a change of year counts nothing
          int step = TDateMinuteDiff(ld.date, prevStep);
          bool known = false;
          int freeEntry = -1;
          for (int k = 0; k < kStepEntries; ++k) {
            if (steps[k] == step) known = true;
            if (steps[k] == -1 && freeEntry < 0) freeEntry = k;
          }
          if (!known && freeEntry >= 0) {
            steps[freeEntry] = step;
            stepDates[freeEntry] = ld.date;
          }
          prevStep = ld.date;
        }
      }
      for (int k = 0; k < kStepEntries; ++k) {
        if (steps[k] > 0 && steps[k] < timeStep) timeStep = steps[k];
        if (steps[k] > largest) {
          largest = steps[k];
          largestDate = stepDates[k];
        }
      }
      const bool fullYear =
          firstDate.Day == 1 && firstDate.Month == 1 && lastDate.Day == 31 && lastDate.Month == 12;
      if (!fullYear) {
        firstDate.Year = static_cast<uint8_t>(yearFirst);
        lastDate.Year = static_cast<uint8_t>(yearLast);
        // Day and month in the order the user reads dates.
        const bool us = ThreadGlobalVars().IsDateUS;
        err.SetError(ewHPA_IncompleteYear, {}, DayMonthYear(firstDate, false, us), DayMonthYear(lastDate, false, us));
      }
      if (err.HasNoErrorOrWarning() && largest > 60) {
        err.SetError(ewHPA_MissingData, {}, HoursText((largest - 60) / 60.0),
                     TDateIsDefault(largestDate) ? std::string() : DayMonthYear(largestDate, true, format == 9));
      }
    }
  }
  if (nInvalid > 0) {
    err.SetError(efIOF_DateReadError, {},
                 T("DataLineX", {std::to_string(firstInvalidLine)}) + "   \"" + lines[firstInvalidLine - 1] + "\" ");
  } else if (n29Feb > 0) {
    err.SetError(ewIOF_Date29FebError);
  }
  if (stepTable != nullptr) stepTable->assign(steps, steps + kStepEntries);
  std::string log = "Error     = " + err.EMessage + "\r\nbDateBeg  = " + DayMonthYear(firstDate, true, false) +
                    "\r\nbDateEnd  = " + DayMonthYear(lastDate, true, false) + "\r\nbFormat   = " +
                    std::to_string(format) + "   (0 = European, 9 = American)\r\nbTimeStep = " +
                    std::to_string(timeStep) + "\r\nlTimeStepsExist = ";
  for (int k = 0; k < kStepEntries; ++k) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%5d", steps[k]);
    log += buf;
  }
  WriteLogMsg(log, "Util.FileD", "VerifDatesOnFile", ltDev);
}

}  // namespace tarvik
