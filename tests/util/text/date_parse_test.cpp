/*
 * Reads dates from text with ValDate under its numbered formats and checks the date returned
 * together with the error code left in the thread's ErrStr. A failed read returns kDefaultDate, so
 * the code is what tells a failure from a real date. The bits of ValErrMessage and the limit in
 * DateMax change the outcome, which is why the fixture sets them before each test and resets them
 * after it. Message boxes go to a recorder, and the last tests cover format names and years found
 * inside other text.
 */
#include "util/text/date_parse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"

namespace tarvik {
namespace {

TDate D(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  // Braces refuse to narrow an int to a byte, hence the casts. The year is the two-digit one: 20
  // for 2020.
  return TDate{static_cast<uint8_t>(y), static_cast<uint8_t>(mo), static_cast<uint8_t>(d),
               static_cast<uint8_t>(h), static_cast<uint8_t>(mi), static_cast<uint8_t>(s)};
}

// Records the boxes instead of showing them.
class TBoxRecorder : public THeadlessUiBridge {
 public:
  int MessageBox(const std::string& text, const std::string& caption, uint16_t style) override {
    Boxes.push_back(text);
    Captions.push_back(caption);
    Styles.push_back(style);
    // Answers as if the user had pressed OK, so the caller carries on without waiting.
    return kIdOK;
  }
  std::vector<std::string> Boxes, Captions;
  std::vector<uint16_t> Styles;
};

class DateParseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fSavedEnv = RuntimeEnv();
    TGlobalVars& gv = ThreadGlobalVars();
    gv.DateMax = kLatestDate;
    gv.ValErrMessage = 0;
    gv.ErrStr = 0;
  }
  void TearDown() override {
    // The recorder is a member of the fixture, so the bridge must let go of it before the fixture
    // is destroyed.
    SetUiBridge(nullptr);
    RuntimeEnv() = fSavedEnv;
    TGlobalVars& gv = ThreadGlobalVars();
    gv.DateMax = kLatestDate;
    gv.ValErrMessage = 1;
    gv.ErrStr = 0;
  }
  // Shows the boxes of this thread to the recorder.
  void RecordBoxes() {
    RuntimeEnv().RunContext = rcGUI;
    MarkMainThread();
    SetUiBridge(&fRecorder);
  }
  TBoxRecorder fRecorder;

 private:
  TRuntimeEnv fSavedEnv;
};

TEST_F(DateParseTest, EveryFormatCode) {
  struct Case {
    const char* text;
    int code;
    TDate date;
  };
  const TDate want = D(20, 6, 15, 10, 30);
  // Codes 1 to 4 put the day first, 5 to 8 the year and 9 to 12 the month. Within each group the
  // four layouts are: both parts separated, compact time, compact date, both compact. Code 0 reads
  // day first, and 40 reads this text as 12 does.
  const Case cases[] = {
      {"15/06/2020 10:30", 0, want},      {"15/06/2020 10:30:00", 0, want}, {"15/06/20 10:30", 1, want},
      {"15/06/2020 1030", 2, want},       {"150620 10:30", 3, want},        {"15062020 1030", 4, want},
      {"2020/06/15 10:30", 5, want},      {"2020-06-15 1030", 6, want},     {"20200615 10:30", 7, want},
      {"200615 1030", 8, want},           {"06/15/2020 10.30", 9, want},    {"06/15/20 1030", 10, want},
      {"061520 10:30", 11, want},         {"06152020 1030", 12, want},      {"06152020 1030", 40, want},
      {" 15.06.2020  10h30 ", 0, want},   {"15/06/2020", 0, D(20, 6, 15)},  {"1/2/99 7:05:09", 0, D(99, 2, 1, 7, 5, 9)},
      {"\xc2\xa0" "15/06/2020 10:30\xc2\xa0", 0, want},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so that an error is charged to the text that caused it.
    ThreadGlobalVars().ErrStr = 0;
    EXPECT_EQ(ValDate(c.text, c.code), c.date) << c.text << " code " << c.code;
    EXPECT_EQ(ThreadGlobalVars().ErrStr, 0) << c.text;
  }
}

TEST_F(DateParseTest, DefaultYearAfterDayAndMonth) {
  EXPECT_EQ(ValDate("15/06 12:00", 1, 2021), D(21, 6, 15, 12));
  EXPECT_EQ(ValDate("15/06", 1, 2021), D(21, 6, 15));
  EXPECT_EQ(ValDate("06/15 12:00", 9, 2005), D(5, 6, 15, 12));
  EXPECT_EQ(ValDate("15/06/2020 12:00", 1, 2021), D(20, 6, 15, 12));  // a year given stays
  EXPECT_EQ(ThreadGlobalVars().ErrStr, 0);
}

TEST_F(DateParseTest, CompactCodes) {
  // The sign and first character count years from 2000, with letters going on from A = 10: +K is
  // 2000 + 20 and -A is 2000 - 10 = 1990. Month, day, hour and half hour follow in the same
  // digits, so CVNU is 12, 31, 23, 30. The format code makes no difference here.
  EXPECT_EQ(ValDate("+K6F", 0), D(20, 6, 15));
  EXPECT_EQ(ValDate("-A11", 0), D(90, 1, 1));
  EXPECT_EQ(ValDate("-1CVNU", 5), D(99, 12, 31, 23, 30));
  EXPECT_EQ(ValDate("+511", 3), D(5, 1, 1));
  EXPECT_EQ(ValDate("+K", 0), D(20, 1, 1));  // missing parts keep the default date's
  EXPECT_EQ(ThreadGlobalVars().ErrStr, 0);
}

TEST_F(DateParseTest, Failures) {
  TGlobalVars& gv = ThreadGlobalVars();
  EXPECT_EQ(ValDate("1/1", 0), kDefaultDate);
  EXPECT_EQ(gv.ErrStr, 30);
  gv.ErrStr = 0;
  EXPECT_EQ(ValDate("", 0), kDefaultDate);
  EXPECT_EQ(gv.ErrStr, 30);
  gv.ErrStr = 0;
  EXPECT_EQ(ValDate("31/02/2021", 0), kDefaultDate);
  // Only the low byte is compared; the test leaves the higher bits of the code open.
  EXPECT_EQ(gv.ErrStr & 255, 255);
  gv.ErrStr = 0;
  EXPECT_EQ(ValDate("00/00/00", 0), kDefaultDate);
  EXPECT_EQ(gv.ErrStr & 255, 255);
  gv.ErrStr = 0;
  EXPECT_EQ(ValDate("15/06/2070", 0), kDefaultDate);  // beyond DateMax
  EXPECT_NE(gv.ErrStr, 0);
  gv.ErrStr = 0;
  gv.DateMax.Year = 79;  // a reader of files reaching 2079
  EXPECT_EQ(ValDate("15/06/2070", 0), D(70, 6, 15));
  EXPECT_EQ(gv.ErrStr, 0);
  gv.DateMax = kLatestDate;
  // 300 does not fit the byte of the hour field and cut to a byte would be 44, a different wrong
  // number; the whole date is refused instead.
  EXPECT_EQ(ValDate("15/06/2020 300:00", 0), kDefaultDate);  // a component beyond a byte
  EXPECT_EQ(ValDate("15/06/2020 10:30", 0), D(20, 6, 15, 10, 30));
}

TEST_F(DateParseTest, CompactTimeOfWrongLength) {
  TGlobalVars& gv = ThreadGlobalVars();
  // Code 2 wants a four-digit time and gets six. Error 9 is left both times, and bit 4 of
  // ValErrMessage decides whether 10:30 survives.
  EXPECT_EQ(ValDate("15/06/2020 103000", 2), D(20, 6, 15));  // time dropped with the error
  EXPECT_EQ(gv.ErrStr, 9);
  gv.ErrStr = 0;
  gv.ValErrMessage = 1 << 4;  // keep the time of a date read with an error
  EXPECT_EQ(ValDate("15/06/2020 103000", 2), D(20, 6, 15, 10, 30));
  EXPECT_EQ(gv.ErrStr, 9);
  EXPECT_EQ(gv.ValErrMessage, 1 << 4);
}

TEST_F(DateParseTest, MessagesOnlyWhenAsked) {
  RecordBoxes();
  std::unique_ptr<TTexts> savedTexts = std::move(GlobalTexts);
  // A table with just the two message texts, so the wording compared below does not depend on the
  // installed texts. The real table is put back at the end.
  GlobalTexts = std::make_unique<TTexts>();
  ASSERT_EQ(GlobalTexts->ReadText("D;DateErrFormat;Expected format {1}\nD;DateReadError;Date read error\n"), 0);
  TGlobalVars& gv = ThreadGlobalVars();
  // Bit 1 asks for a box on a read error. An all-zero date stays silent unless bit 5 is set as
  // well.
  gv.ValErrMessage = 1 << 1;
  EXPECT_EQ(ValDate("00/00/00", 0), kDefaultDate);  // no date at all: silent
  EXPECT_TRUE(fRecorder.Boxes.empty());
  gv.ErrStr = 0;
  EXPECT_EQ(ValDate("31/02/2021", 0), kDefaultDate);
  ASSERT_EQ(fRecorder.Boxes.size(), 1u);
  EXPECT_EQ(fRecorder.Boxes[0].find("Date read error (31/02/2021) :\r\nExpected format DD/MM/YY(YY)"), 0u);
  EXPECT_NE(fRecorder.Boxes[0].find("DD/MM/YY(YY)"), std::string::npos);
  EXPECT_EQ(fRecorder.Boxes[0].find("HH/MM"), std::string::npos);  // the date part of the format alone
  EXPECT_EQ(fRecorder.Styles[0], 65);
  gv.ErrStr = 0;
  gv.ValErrMessage = (1 << 1) | (1 << 5);
  EXPECT_EQ(ValDate("00/00/00", 0), kDefaultDate);  // reported when asked
  EXPECT_EQ(fRecorder.Boxes.size(), 2u);
  gv.ErrStr = 0;
  gv.ValErrMessage = 0;
  EXPECT_EQ(ValDate("31/02/2021", 0), kDefaultDate);
  EXPECT_EQ(fRecorder.Boxes.size(), 2u);
  EXPECT_EQ(gv.ValErrMessage, 0);
  GlobalTexts = std::move(savedTexts);
}

TEST_F(DateParseTest, FormatNames) {
  EXPECT_EQ(DateFormatName(1), "DD/MM/YY(YY)  HH/MM");
  EXPECT_EQ(DateFormatName(8), "YY(YY)MMDD  HHMM");
  EXPECT_EQ(DateFormatName(12), "MMDDYY(YY)  HHMM");
  EXPECT_EQ(DateFormatName(0), "");
  EXPECT_EQ(DateFormatName(13), "");
}

TEST_F(DateParseTest, YearsInText) {
  EXPECT_EQ(YearInStr("Meteo 2015 file"), 2015);
  EXPECT_EQ(YearInStr("Site 12 data 1975 2020"), 2020);
  EXPECT_EQ(YearInStr("a 1 b 2 c 3 d 2000"), 0);  // only the first three numbers count
  EXPECT_EQ(YearInStr("no number"), 0);
  EXPECT_EQ(ReplaceYearInStr("Meteo_2015_v2", 2020), "Meteo_2020_v2");
  // A new year of 2070 is not written, and the text comes back unchanged, as it does when it holds
  // no year.
  EXPECT_EQ(ReplaceYearInStr("Meteo_2015_v2", 2070), "Meteo_2015_v2");
  EXPECT_EQ(ReplaceYearInStr("Meteo_v2", 2020), "Meteo_v2");
}

}  // namespace
}  // namespace tarvik
