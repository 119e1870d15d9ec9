/*
 * Checks how dates, date arrays and coded singles travel between variables and tag text. A round
 * trip binds tags to local variables, writes them through one TTagList to an in-memory stream, and
 * reads that text through a second list bound to other variables. Tags work on the variable behind
 * the pointer they are given, so the variable has to outlive the list. Date targets often start at
 * D(1, 1, 1), a date the texts do not hold, so that a variable left untouched shows up.
 */
#include "util/tags/tags_date.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/core/global_vars.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

// The parts are cast without a range check, so impossible dates such as month 13 can be built on
// purpose. The year has two digits: D(5, 3, 15) is written as 15/03/05.
TDate D(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return TDate{static_cast<uint8_t>(y), static_cast<uint8_t>(mo), static_cast<uint8_t>(d),
               static_cast<uint8_t>(h), static_cast<uint8_t>(mi), static_cast<uint8_t>(s)};
}

std::string WriteAll(TTagList& list) {
  auto out = TDOSStr::FromString("", dosCreate);
  list.WriteTagList(*out);
  return out->Text();
}
tErrorRec ReadAll(TTagList& list, const std::string& text) {
  auto in = TDOSStr::FromString(text, dosRead);
  return list.ReadTagList(*in);
}

TEST(TagsDate, SingleDateWrittenUnlessDefault) {
  // secondsOnly differs from the default date in its seconds alone. The text form holds no
  // seconds, so it is left out just as the default date is.
  TDate start = D(90, 7, 1, 12), none = kDefaultDate, secondsOnly = D(80, 1, 1, 0, 0, 30), bad = D(20, 13, 1);
  TDate kept = kDefaultDate, dayOnly = D(5, 3, 15, 14, 30);
  TTagList w;
  w.AddNew<TTagDate>("Start", &start, 2);
  w.AddNew<TTagDate>("None", &none, 2);
  w.AddNew<TTagDate>("Seconds", &secondsOnly, 2);
  w.AddNew<TTagDate>("Bad", &bad, 2);
  w.AddNew<TTagDate>("Kept", &kept, 2, kTagDateWriteDefault);
  w.AddNew<TTagDate>("DayOnly", &dayOnly, 2, kTagDateNoTime);
  const std::string text = WriteAll(w);
  EXPECT_NE(text.find("  Start=01/07/90 12:00\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("None"), std::string::npos);
  EXPECT_EQ(text.find("Seconds"), std::string::npos);
  EXPECT_EQ(text.find("Bad"), std::string::npos);  // an invalid date counts as the default date
  EXPECT_NE(text.find("  Kept=01/01/80 00:00\r\n"), std::string::npos);
  EXPECT_NE(text.find("  DayOnly=15/03/05\r\n"), std::string::npos);

  // The text holds three tags, as the default dates without kTagDateWriteDefault were left out.
  // Kept is read without that option, which matters for writing alone.
  TDate a = D(1, 1, 1), b = D(1, 1, 1), c = D(1, 1, 1);
  TTagList r;
  r.AddNew<TTagDate>("Start", &a, 2);
  r.AddNew<TTagDate>("DayOnly", &b, 2, kTagDateNoTime);
  r.AddNew<TTagDate>("Kept", &c, 2);
  EXPECT_TRUE(ReadAll(r, text).IsEmpty());
  EXPECT_EQ(a, start);
  // The 14:30 of dayOnly was not written, so the date comes back at midnight.
  EXPECT_EQ(b, D(5, 3, 15));
  EXPECT_EQ(c, kDefaultDate);

  // SetVar converts Field without a stream. An empty text gives the default date, and a leading
  // sign marks the coded form: in "+K6F", K is 20, 6 is the month and F is 15, counting letters on
  // from A = 10.
  TDate e = D(1, 1, 1);
  TTagDate empty("Start", &e, 0);
  empty.Field = "";
  empty.SetVar();
  EXPECT_EQ(e, kDefaultDate);
  empty.Field = "+K6F";
  empty.SetVar();
  EXPECT_EQ(e, D(20, 6, 15));
}

// A date that must be given (a simulation period's) is refused when its text is empty or no date, where another
// date reads as the default one: a start date of 99/99/90 ran the meteo data's whole year without a word.
TEST(TagsDate, RequiredDateRefusesATextThatIsNoDate) {
  // Date tells whether the text converts to a date. "30/02/90" has the right form but names a day
  // that does not exist.
  const struct {
    const char* Text;
    bool Date;
  } cases[] = {{"15/06/90 12:00", true}, {"+K6F", true}, {"99/99/90", false}, {"30/02/90", false}, {"", false},
               {"   ", false}, {"abc", false}};
  for (const auto& c : cases) {
    for (const bool required : {false, true}) {
      TDate d = D(1, 1, 1);
      TTagList r;
      r.AddNew<TTagDate>("DateDebS", &d, 2, required ? kTagDateRequired : 0);
      // ErrStr belongs to the thread and outlives a read, so it is cleared before each case.
      // Otherwise an earlier text's error would satisfy the check below.
      ThreadGlobalVars().ErrStr = 0;
      const tErrorRec rec = ReadAll(r, std::string("  DateDebS=") + c.Text + "\r\n");
      EXPECT_EQ(rec.HasFatalError(), required && !c.Date) << c.Text << (required ? " required" : "");
      if (!c.Date) {
        // The variable gets the default date even when the read is refused, so a caller has to
        // look at the error record and not at the date.
        EXPECT_EQ(d, kDefaultDate) << c.Text;
      }
      // A text given that is no date leaves the conversion's error for the caller to see.
      if (!c.Date && std::string(c.Text).find_first_not_of(' ') != std::string::npos) {
        EXPECT_NE(ThreadGlobalVars().ErrStr, 0) << c.Text;
      }
      ThreadGlobalVars().ErrStr = 0;
    }
  }
}

TEST(TagsDate, CompareSeesTheSeconds) {
  TDate a = D(20, 6, 15, 10, 30, 0), b = D(20, 6, 15, 10, 30, 1);
  TTagDate ta("Start", &a, 0), tb("Start", &b, 0);
  EXPECT_EQ(ta.CompareVal(tb).ErrCode, eiTAG_TagValuesDiffer);
  // tb points to b, so the new value is compared without building another tag.
  b = a;
  EXPECT_TRUE(ta.CompareVal(tb).IsEmpty());
  float f = 0;
  // The names match, so it is the class of the other tag that makes the comparison fail.
  TTagACodedArray other("Start", &f, 0, 0, 1, 1.0);
  EXPECT_EQ(ta.CompareVal(other).ErrCode, efTAG_TagWithWrongType);
}

TEST(TagsDate, FixedArrayOnOneLine) {
  // The third date is 30 February. A fixed array has no count in front, so a default date has to
  // be written in its place to keep the positions.
  TDate dates[3] = {D(90, 1, 1), D(90, 1, 2, 6, 30), D(20, 2, 30)};
  TTagList w;
  w.AddNew<TTagDateArray>("Dates", dates, 0, 0, 3);
  const std::string text = WriteAll(w);
  EXPECT_NE(text.find("Dates=01/01/90 00:00,02/01/90 06:30,01/01/80 00:00,"), std::string::npos) << text;

  TDate back[3] = {D(1, 1, 1), D(1, 1, 1), D(1, 1, 1)};
  TTagList r;
  r.AddNew<TTagDateArray>("Dates", back, 0, 0, 3);
  ReadAll(r, text);
  EXPECT_EQ(back[0], dates[0]);
  EXPECT_EQ(back[1], dates[1]);
  EXPECT_EQ(back[2], kDefaultDate);  // the invalid date went out as the default date

  TDate two[2] = {D(1, 1, 1), D(1, 1, 1)};
  TTagList r2;
  r2.AddNew<TTagDateArray>("Dates", two, 0, 0, 2);
  ReadAll(r2, "Dates=01/01/90 00:00,02/01/90 06:30,03/01/90 00:00,\r\n");  // more values than the array holds
  EXPECT_EQ(two[1], D(90, 1, 2, 6, 30));
  TTagList r3;
  r3.AddNew<TTagDateArray>("Dates", two, 0, 0, 2);
  // One value for two elements: the second still holds 02/01/90 06:30 from the read before and
  // must be reset.
  ReadAll(r3, "Dates=05/05/05 00:00\r\n");
  EXPECT_EQ(two[0], D(5, 5, 5));
  EXPECT_EQ(two[1], kDefaultDate);  // missing
}

TEST(TagsDate, DynamicArrayTextAndCodedForms) {
  std::vector<TDate> dates = {D(90, 1, 1), D(90, 1, 2, 6, 30)};
  {
    TTagList w;
    w.AddNew<TTagDateDynArray>("Dates", &dates, 0, 0, 2);
    // The number of dates comes first, then the dates, with a comma after each.
    EXPECT_NE(WriteAll(w).find("Dates=2,01/01/90 00:00,02/01/90 06:30,\r\n"), std::string::npos) << WriteAll(w);
  }
  {
    TTagList w;
    w.AddNew<TTagDateDynArray>("Dates", &dates, 0, kTagDateCoded, 2);
    // After the count, each date is a sign and one character per part. Year 90 is ten before the
    // turn of the century, hence -A; in "-A126U" follow month 1, day 2, hour 6 and minute 30 (U).
    // Midnight needs no time characters, so the first date is just "-A11".
    EXPECT_NE(WriteAll(w).find("Dates=+2-A11-A126U\r\n"), std::string::npos) << WriteAll(w);
  }
  std::vector<TDate> empty;
  TTagList we;
  we.AddNew<TTagDateDynArray>("Dates", &empty, 0, 0, 0);
  EXPECT_EQ(WriteAll(we).find("Dates"), std::string::npos);
}

TEST(TagsDate, DynamicArrayRoundTripsOverContinuationLines) {
  std::vector<TDate> dates;
  // Steps of 37 hours run from 25 December 1995 to 25 June 1996, across the end of a year and a 29
  // February, and vary the hour.
  TDate d = D(95, 12, 25, 0, 0, 0);
  for (int i = 0; i < 120; ++i, TDateAddHours(d, 37)) {
    d.Second = static_cast<uint8_t>(i % 3 == 0 ? 0 : 17);  // some codes of 4, some of 7 characters
    dates.push_back(d);
  }
  for (int32_t options : {0, int32_t{kTagDateCoded}}) {
    TTagList w;
    w.AddNew<TTagDateDynArray>("Dates", &dates, 2, options, static_cast<int32_t>(dates.size()));
    const std::string text = WriteAll(w);
    EXPECT_NE(text.find("  Dates_contd="), std::string::npos) << text;
    size_t maxLine = 0;
    // Measures the lines without their line ends.
    for (size_t p = 0, e; (e = text.find("\r\n", p)) != std::string::npos; p = e + 2) maxLine = std::max(maxLine, e - p);
    EXPECT_LE(maxLine, 284u + 7);

    std::vector<TDate> back;
    TTagList r;
    // The length given here is 0; the size of the array comes from the count in the text.
    r.AddNew<TTagDateDynArray>("Dates", &back, 2, options, 0);
    EXPECT_TRUE(ReadAll(r, text).IsEmpty()) << text;
    ASSERT_EQ(back.size(), dates.size());
    for (size_t i = 0; i < dates.size(); ++i) {
      TDate want = dates[i];
      if (options == 0) want.Second = 0;  // the text form keeps hours and minutes
      EXPECT_EQ(back[i], want) << i;
    }
  }
}

TEST(TagsDate, DynamicArrayKeepsALongerArray) {
  std::vector<TDate> back(10, D(1, 1, 1));
  TTagList r;
  r.AddNew<TTagDateDynArray>("Dates", &back, 0, 0, 0);
  // The count of 3 rules: the fourth date is ignored, and elements 3 to 9 keep their values
  // instead of being cut off or reset.
  ReadAll(r, "Dates=3,01/01/90 00:00,02/01/90 00:00,03/01/90 00:00,04/01/90 00:00,\r\n");
  ASSERT_EQ(back.size(), 10u);
  EXPECT_EQ(back[2], D(90, 1, 3));
  for (size_t i = 3; i < 10; ++i) EXPECT_EQ(back[i], D(1, 1, 1));
}

TEST(TagsDate, DynamicArrayWrongContinuationName) {
  std::vector<TDate> back;
  TTagList r;
  r.AddNew<TTagDateDynArray>("Dates", &back, 0, 0, 0);
  // The count promises two dates and the second stands under another tag's name.
  const tErrorRec rec = ReadAll(r, "Dates=2,01/01/90 00:00,contd,\r\nOther_contd=02/01/90 00:00,\r\n");
  EXPECT_EQ(rec.ErrCode, efIOE_UnexpectedTag);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1], D(90, 1, 2));  // reading goes on
}

TEST(TagsDate, CodedSingles) {
  float values[2] = {1.5f, -0.25f};
  TTagList w;
  w.AddNew<TTagACodedArray>("Vals", values, 0, 0, 2, 100.0);
  const std::string text = WriteAll(w);
  // Values are multiplied by 100, rounded and written in base 62 (0-9, A-Z, a-z) behind their
  // sign: 150 = 2 * 62 + 26 gives +2Q, and -25 gives -P.
  EXPECT_NE(text.find("Vals=+2Q-P\r\n"), std::string::npos) << text;

  float many[5] = {0.123f, -7.777f, 1234.5f, 0.0f, -0.004f};
  TTagList w2;
  w2.AddNew<TTagACodedArray>("Vals", many, 0, 0, 5, 1000.0);
  const std::string text2 = WriteAll(w2);
  float back[5] = {9, 9, 9, 9, 9};
  TTagList r;
  r.AddNew<TTagACodedArray>("Vals", back, 0, 0, 5, 1000.0);
  EXPECT_TRUE(ReadAll(r, text2).IsEmpty());
  // Rounding to whole thousandths loses at most half a thousandth; the small extra term allows for
  // single precision.
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(back[i], many[i], 1.0 / (2 * 1000.0) + 1e-6) << i;

  float two[2] = {0, 0};
  TTagACodedArray tag("Vals", two, 0, 0, 2, 100.0);
  tag.Field = "x+2Q-P+1+2";  // stray characters skipped, values beyond the array ignored
  EXPECT_TRUE(tag.SetVar().IsEmpty());
  EXPECT_FLOAT_EQ(two[0], 1.5f);
  EXPECT_FLOAT_EQ(two[1], -0.25f);
}

}  // namespace
}  // namespace tarvik
