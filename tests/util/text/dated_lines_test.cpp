/*
 * Builds files of dated lines in memory, damages some of them, and checks what VerifDatesOnFile
 * makes of them. The generated lines run hour by hour from 1 January 1990 under one header line,
 * so hour h stands at index h + 1. Check runs the verification and gathers its outputs: error
 * record, date format, time step in minutes, first and last date, and a table of the steps met.
 */
#include "util/text/dated_lines.h"

#include <gtest/gtest.h>

#include "util/core/global_vars.h"

#include <cstdio>
#include <string>
#include <vector>

#include "util/text/dates.h"

namespace tarvik {
namespace {

// Hourly lines "dd/mm/yy hh:nn;1" (or month first) from 1 January 1990 for the given number of hours.
std::vector<std::string> HourlyLines(int hours, bool monthFirst) {
  std::vector<std::string> lines = {"Date;Value"};
  TDate d{90, 1, 1, 0, 0, 0};
  char buf[40];
  for (int h = 0; h < hours; ++h) {
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d %02d:%02d;1", monthFirst ? d.Month : d.Day,
                  monthFirst ? d.Day : d.Month, d.Year, d.Hour, d.Minute);
    lines.emplace_back(buf);
    TDateAddHours(d, 1);
  }
  return lines;
}

struct Result {
  tErrorRec err;
  // Starts at a value that is no format, so a format never written cannot pass for code 0.
  int format = -1;
  int step = -1;
  TDate first, last;
  std::vector<int> table;
};

Result Check(const std::vector<std::string>& lines) {
  Result r;
  VerifDatesOnFile(r.err, kDatesGenericYear, ';', lines, r.format, r.step, r.first, r.last, &r.table);
  return r;
}

TEST(DatedLines, FullHourlyYear) {
  Result r = Check(HourlyLines(8760, false));
  EXPECT_TRUE(r.err.IsEmpty()) << r.err.EMessage;
  EXPECT_EQ(r.format, 0);
  EXPECT_EQ(r.step, 60);
  // Ten slots for the different steps found, with -1 in the unused ones. A gapless file has one
  // step, 60 minutes.
  EXPECT_EQ(r.table, (std::vector<int>{60, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(r.first, (TDate{90, 1, 1, 0, 0, 0}));
  EXPECT_EQ(r.last, (TDate{90, 12, 31, 23, 0, 0}));
}

TEST(DatedLines, CommentsAreSkipped) {
  std::vector<std::string> lines = HourlyLines(8760, false);
  lines.insert(lines.begin() + 1, "# first comment");
  lines.insert(lines.begin() + 4000, "");
  // An empty line and comment lines take up an index but no hour, so they must not show up as a
  // gap.
  lines.insert(lines.begin() + 5000, "# middle comment");
  Result r = Check(lines);
  EXPECT_TRUE(r.err.IsEmpty()) << r.err.EMessage;
  EXPECT_EQ(r.step, 60);
}

TEST(DatedLines, MissingHourAndIncompleteYear) {
  std::vector<std::string> lines = HourlyLines(8760, false);
  // 15 March 10:00 is hour 73 * 24 + 10 of the year (line index + 1 for the header).
  lines.erase(lines.begin() + 1 + 73 * 24 + 10);
  Result r = Check(lines);
  EXPECT_EQ(r.err.ErrCode, ewHPA_MissingData);
  EXPECT_EQ(r.step, 60);
  // Without the 10:00 line the dates jump from 09:00 to 11:00, and this step of 120 minutes takes
  // the second slot.
  EXPECT_EQ(r.table[1], 120);

  Result part = Check(HourlyLines(24 * 40, false));
  EXPECT_EQ(part.err.ErrCode, ewHPA_IncompleteYear);
  EXPECT_NE(part.err.EMessage.find("01/01/90"), std::string::npos) << part.err.EMessage;
  EXPECT_NE(part.err.EMessage.find("09/02/90"), std::string::npos) << part.err.EMessage;
  // A user who reads dates month first reads them so here too.
  ThreadGlobalVars().IsDateUS = true;
  Result us = Check(HourlyLines(24 * 40, false));
  // Put back before the check, since the setting belongs to the thread and later tests read it
  // too.
  ThreadGlobalVars().IsDateUS = false;
  EXPECT_NE(us.err.EMessage.find("02/09/90"), std::string::npos) << us.err.EMessage;
}

TEST(DatedLines, MonthFirstIsRecognised) {
  Result r = Check(HourlyLines(24 * 20, true));
  // Twenty days are enough to decide: up to 01/12 both orders are possible, but 01/13 can only
  // have the month first.
  EXPECT_EQ(r.format, 9);
}

TEST(DatedLines, ShortAndEmptyFiles) {
  Result r = Check(HourlyLines(20, false));
  EXPECT_EQ(r.err.ErrCode, efHPA_InsufficientData);
  // Twenty lines have 19 steps between them, the number looked for in the message.
  EXPECT_NE(r.err.EMessage.find("19"), std::string::npos) << r.err.EMessage;
  EXPECT_EQ(Check({}).err.ErrCode, efIOF_NoData);
}

TEST(DatedLines, BadDatesAreReported) {
  std::vector<std::string> lines = HourlyLines(8760, false);
  lines[100] = "xx/yy/90 03:00;1";
  EXPECT_EQ(Check(lines).err.ErrCode, efIOF_DateReadError);
  std::vector<std::string> leap = HourlyLines(8760, false);
  // January and February have 31 + 28 = 59 days, and the 1 skips the header. 1990 has no 29
  // February, which gets a code of its own rather than the general read error.
  leap[59 * 24 + 1] = "29/02/90 00:00;1";  // 1 March 00:00 replaced by a date of a leap year only
  EXPECT_EQ(Check(leap).err.ErrCode, ewIOF_Date29FebError);
}

}  // namespace
}  // namespace tarvik
