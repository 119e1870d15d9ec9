/*
 * Exercises the error list, the list that counts simulation errors by code, and the text form in
 * which a record is stored. Records are built by one helper from a code and a message, and the
 * code decides the severity that queries and message texts go by. In the stored form a record
 * becomes one or more values, which a reader must take in order: Start for the first, then
 * Continue for as long as it asks for more.
 */
#include "util/core/error_list.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik {
namespace {

// Fields other than code and message keep their defaults, which the stored form tests rely on for
// the date and the value.
tErrorRec Rec(TErrorCode code, std::string message) {
  tErrorRec r;
  r.ErrCode = code;
  r.EMessage = std::move(message);
  return r;
}

constexpr TErrorCode kWarn = ewIOF_DotInFileName;
constexpr TErrorCode kWarn2 = ewIOF_Date29FebError;
constexpr TErrorCode kFatal = efIOF_LineTooLong;
constexpr TErrorCode kInfo = eiSIM_SimulDone;

TEST(ErrorList, AddFormsAndPositions) {
  TErrorList list;
  // An empty record is refused. Since 0 is also the position of a first record, the count has to
  // be checked as well.
  EXPECT_EQ(list.Add(tErrorRec{}), 0);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Add(Rec(kWarn, "a")), 0);
  EXPECT_EQ(list.Add(ecNone, "msg", "ctx", "adv"), 1);  // the text form adds even an empty code
  EXPECT_EQ(list.Add(Rec(kFatal, "b")), 2);
  ASSERT_EQ(list.Count(), 3);
  // ErrIndex and GetError count from 1, whereas Add's result and the brackets count from 0.
  EXPECT_EQ(list[0].ErrIndex, 1);
  EXPECT_EQ(list[1].ErrIndex, 2);
  EXPECT_EQ(list[1].EContext, "ctx");
  EXPECT_EQ(list[2].ErrIndex, 3);

  EXPECT_EQ(list.GetError(3).EMessage, "b");
  EXPECT_TRUE(list.GetError(0).IsEmpty());
  EXPECT_TRUE(list.GetError(4).IsEmpty());

  // Only the code is compared, so a different text doesn't make the record new.
  EXPECT_EQ(list.AddIfFirst(Rec(kWarn, "different text")), 0);
  EXPECT_EQ(list.NError_Code(kWarn), 1);

  tErrorRec handed = Rec(kInfo, "i");
  // The result is 0 although the record lands at position 3; the caller's record is emptied.
  EXPECT_EQ(list.AddAndClear(handed), 0);
  EXPECT_TRUE(handed.IsEmpty());
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list[3].ErrIndex, 4);
}

TEST(ErrorList, SeverityQueries) {
  TErrorList list;
  list.Add(Rec(kWarn, "w"));
  EXPECT_TRUE(list.HasWarning());
  EXPECT_FALSE(list.HasNoWarning());
  EXPECT_TRUE(list.HasNoFatalError());
  list.Add(Rec(kFatal, "f"));
  EXPECT_FALSE(list.HasWarning());  // a fatal error hides the warnings
  EXPECT_FALSE(list.HasNoWarning());
  EXPECT_TRUE(list.HasFatalError());
  EXPECT_TRUE(list.HasError());
  // The count by severity still sees the warning that HasWarning now hides.
  EXPECT_EQ(list.NError_Severity(esWarning), 1);

  TErrorList quiet;
  quiet.Add(Rec(edREG_NoErrors, "ok"));
  quiet.Add(Rec(kInfo, "i"));
  EXPECT_FALSE(quiet.HasError());
  EXPECT_TRUE(quiet.GetHigherError(esBlocking).IsEmpty());
  EXPECT_TRUE(TErrorList{}.GetHigherError(esBlocking).IsEmpty());
}

TEST(ErrorList, FindingRecords) {
  TErrorList list;
  list.Add(Rec(kInfo, "i1"));
  list.Add(Rec(kWarn, "w1"));
  list.Add(Rec(kFatal, "f1"));
  list.Add(Rec(kWarn, "w2"));
  EXPECT_EQ(list.GetFirst(esWarning).EMessage, "w1");
  EXPECT_EQ(list.GetLast(esWarning).EMessage, "w2");
  EXPECT_EQ(list.GetNextError(3, esWarning).EMessage, "w2");
  EXPECT_TRUE(list.GetNextError(5, esWarning).IsEmpty());
  EXPECT_EQ(list.GetHigherError(esBlocking).EMessage, "f1");
  // Returns the first record at or above the given severity, not the gravest: w1 comes before f1.
  EXPECT_EQ(list.GetHigherError(esWarning).EMessage, "w1");

  list.SetEState(2, 0x10);
  EXPECT_EQ(list.GetError(2).EState, 0x10u);

  // Extracting shortens the list; a second call finds the next record with the code.
  EXPECT_EQ(list.GetErrorCode(kWarn).EMessage, "w1");
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetErrorCode(kWarn).EMessage, "w2");
  EXPECT_TRUE(list.GetErrorCode(kWarn).IsEmpty());
  EXPECT_EQ(list.DeleteItem(kInfo), 0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_TRUE(list.Contains_Code(kFatal));
}

TEST(ErrorList, RemoveDuplicatesComparesCodeAndExactMessage) {
  TErrorList list;
  list.Add(Rec(kWarn, "a"));
  list.Add(Rec(kWarn, "b"));
  list.Add(Rec(kWarn, "a"));
  list.Add(Rec(kWarn, "A"));
  list.Add(Rec(kFatal, "a"));
  // The first of equal records stays and the order is kept. "A" survives by its case and the last
  // record by its code, so five become four.
  list.RemoveDuplicates();
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list[0].EMessage, "a");
  EXPECT_EQ(list[1].EMessage, "b");
  EXPECT_EQ(list[2].EMessage, "A");
  EXPECT_EQ(list[3].ErrCode, kFatal);
}

TEST(ErrorListTexts, MessagesStrLimitsMessagesAndAddsATail) {
  TErrorList list;
  for (int i = 1; i <= 6; ++i) list.Add(Rec(kWarn, "w" + std::to_string(i)));
  // The third argument limits the messages, the fourth the lines. The separator also stands before
  // the tail.
  EXPECT_EQ(list.MessagesStr(esWarning, "\r\n", 5, 20), "w1\r\nw2\r\nw3\r\nw4\r\nw5\r\n and 1 more messages.");
  EXPECT_EQ(list.MessagesStr(esWarning, ", ", 10, 20), "w1, w2, w3, w4, w5, w6");
  EXPECT_EQ(list.MessagesStr(esFatal, ", ", 10, 20), "");
}

TEST(ErrorListTexts, MessagesStrCutsLines) {
  TErrorList list;
  // Line breaks inside a message count as lines. The tail counts only messages not yet taken: with
  // a limit of four lines, l4 to l6 are cut but their message was taken, so just l7 is "1 more".
  list.Add(Rec(kWarn, "l1\r\nl2\r\nl3"));
  list.Add(Rec(kWarn, "l4\r\nl5\r\nl6"));
  list.Add(Rec(kWarn, "l7"));
  // Two messages fill four lines or more; the tail takes one line and the fourth kept line ends with " ...".
  EXPECT_EQ(list.MessagesStr(esWarning, "\r\n", 10, 4), "l1\r\nl2\r\nl3 ...\r\n and 1 more messages.");
  // The first message alone passes the limit: its lines are cut and the tail follows the separator.
  EXPECT_EQ(list.MessagesStr(esWarning, " ", 2, 2), "l1\r\nl2 ...  and 2 more messages.");
}

TEST(ErrorListTexts, AllMessagesAndDispMessages) {
  TErrorList list;
  list.Add(Rec(kFatal, "bad"));
  list.Add(Rec(kInfo, "note"));
  list.Add(Rec(egGEN_SystemException, "hidden"));
  // Messages are grouped by severity, information first, whatever the order of adding; the system
  // exception is left out.
  EXPECT_EQ(list.AllMessages(", "), "Info: note\r\nError: bad");

  TErrorList single;
  tErrorRec r = Rec(kWarn, "w");
  r.EContext = "c";
  r.EFileName = "f";
  single.Add(r);
  // The first argument is a set of bits: 7 shows message, context and file. A single record gets
  // the heading line only when 0x10 is added, as in the next call; several records get it without
  // that bit.
  EXPECT_EQ(single.DispMessages(7, 10), "w\r\nc\r\nf\r\n");
  EXPECT_EQ(single.DispMessages(0x11, 10), "ErrorList: 1 error messages\r\nw\r\n");

  single.Add(Rec(kWarn2, "x"));
  single.Add(Rec(kWarn2, "y"));
  // Bit 8 puts an empty line after each message. The limit of 2 drops y, but the heading still
  // counts all three.
  EXPECT_EQ(single.DispMessages(9, 2), "ErrorList: 3 error messages\r\nw\r\n\r\nx\r\n\r\n");
  EXPECT_EQ(single.DispMessages(1, 0), "ErrorList: 3 error messages\r\nw\r\n");  // at least one
}

TEST(NSimErrorList, CountsOccurrencesAndSumsTheNumbersOfTheMessages) {
  TNSimErrorList list;
  tErrorRec r = Rec(kWarn, "Irradiance 150.5 W, power 12 kW");
  EXPECT_EQ(list.AddError(r), 1);
  list.AddError(r);
  list.AddError(Rec(kFatal, "no numbers here"));
  list.AddError(Rec(kWarn, "no numbers"));
  ASSERT_EQ(list.Count(), 2);
  // Entries are kept per code, whatever the message. The two equal messages add up to 2 × 150.5 =
  // 301 and 2 × 12 = 24; the one without numbers raises only the count.
  EXPECT_EQ(list.NOccurences(kWarn), 3);
  EXPECT_DOUBLE_EQ(list.Value(kWarn, 1), 301.0);
  EXPECT_DOUBLE_EQ(list.Value(kWarn, 2), 24.0);
  // Value counts the numbers of a message from 1; a place no message filled gives 0.
  EXPECT_EQ(list.Value(kWarn, 3), 0.0);
  EXPECT_EQ(list.NOccurences(kFatal), 1);
  EXPECT_EQ(list.Value(kFatal, 1), 0.0);
  EXPECT_EQ(list.NOccurences(kInfo), 0);
  EXPECT_EQ(list.DisplayStr(),
            "NSimErrorList: Count = 2\r\n"
            "NoError =  1, ErrCode = IOF_DotInFileName, NOccur = 3, Value1 = 301, Value2 = 24\r\n"
            "NoError =  2, ErrCode = IOF_LineTooLong, NOccur = 1, Value1 = 0, Value2 = 0\r\n");
}

// ---- stored form ----

tErrorRec ReadBack(const std::vector<std::string>& values) {
  TStoredErrorRecReader reader;
  size_t i = 0;
  // The first value is read unconditionally, so the vector must not be empty.
  reader.Start(values[i++]);
  while (reader.WantsContinuation() && i < values.size()) reader.Continue(values[i++]);
  // Fails if the reader stops before the last value, that is, if a continuation mark was lost.
  EXPECT_EQ(i, values.size());
  return reader.Record();
}

TEST(StoredErrorRec, WrittenForm) {
  tErrorRec r = Rec(ewGEN_Warning, "two\r\nlines\r\nhere");
  r.DateVal = TDate{90, 7, 1, 12, 0, 0};
  r.IValue = 3;
  r.EContext = "the context";
  const std::vector<std::string> values = ErrorRecStoredValues(r);
  ASSERT_EQ(values.size(), 2u);
  // The fields are date, value, code name and message. Line breaks become "%%" to keep the value
  // on one line, and a last field "contd" announces another value.
  EXPECT_EQ(values[0], "01/07/90 12:00;3;ewGEN_Warning;two%%lines%%here;contd");
  EXPECT_EQ(values[1], "EContext;the context");

  const tErrorRec back = ReadBack(values);
  EXPECT_EQ(back.ErrCode, ewGEN_Warning);
  EXPECT_EQ(back.EMessage, "two\r\nlines\r\nhere");
  EXPECT_EQ(back.EContext, "the context");
  EXPECT_EQ(back.DateVal, r.DateVal);
  EXPECT_EQ(back.IValue, 3);
}

TEST(StoredErrorRec, DefaultDateUndefinedValueAndThreeLines) {
  tErrorRec r = Rec(kFatal, "m");
  r.EContext = "c";
  r.EAdvice = "a";
  const std::vector<std::string> values = ErrorRecStoredValues(r);
  ASSERT_EQ(values.size(), 3u);
  // The default date is written as a word, and reading must turn that word back into the same
  // date.
  EXPECT_EQ(values[0], "SimulInit;0;efIOF_LineTooLong;m;contd");
  EXPECT_EQ(values[1], "EContext;c;contd");
  EXPECT_EQ(values[2], "EAdvice;a");
  const tErrorRec back = ReadBack(values);
  EXPECT_EQ(back.DateVal, kDefaultDate);
  EXPECT_EQ(back.IValue, 0);
  EXPECT_EQ(back.EContext, "c");
  EXPECT_EQ(back.EAdvice, "a");
}

// Separators, the continuation word and escape-like texts inside the texts survive a round trip.
TEST(StoredErrorRec, TextsWithSeparatorsAndContdRoundTrip) {
  // Each text resembles part of the format: a "%%" that is no line break, a "%3B" that is no
  // semicolon, single CR and LF characters that must not come back as pairs.
  const char* texts[] = {"a;b;contd", "contd", "100% sure; 50%% not", "lone\ncr\rboth\r\n", "%3B literal", ";"};
  for (const char* text : texts) {
    tErrorRec r = Rec(kWarn, text);
    r.EContext = std::string("ctx ") + text;
    const std::vector<std::string> values = ErrorRecStoredValues(r);
    ASSERT_EQ(values.size(), 2u) << text;
    for (const std::string& v : values) EXPECT_EQ(v.find_first_of("\r\n"), std::string::npos) << text;
    const tErrorRec back = ReadBack(values);
    EXPECT_EQ(back.EMessage, text);
    EXPECT_EQ(back.EContext, r.EContext);
    // A "contd" or ";" in the context must not spill over into the next field.
    EXPECT_TRUE(back.EAdvice.empty());
  }
}

TEST(StoredErrorRec, ReadsLinesOfOlderVersions) {
  // Older versions wrote ";" unescaped: the message keeps its text up to the continuation mark.
  TStoredErrorRecReader reader;
  reader.Start("01/07/90 12:00;-9999;ewGEN_Warning;first; second;contd");
  EXPECT_TRUE(reader.WantsContinuation());
  reader.Continue("EAdvice;do this%%then that");
  EXPECT_FALSE(reader.WantsContinuation());
  EXPECT_EQ(reader.Record().EMessage, "first; second");
  EXPECT_EQ(reader.Record().EAdvice, "do this\r\nthen that");
  EXPECT_EQ(reader.Record().IValue, -9999);

  // "contd" inside a message is no continuation mark.
  reader.Start("SimulInit;0;IOF_LineTooLong;Line contd too long");
  EXPECT_FALSE(reader.WantsContinuation());
  // The code name is also accepted without its two-letter prefix.
  EXPECT_EQ(reader.Record().ErrCode, kFatal);
  EXPECT_EQ(reader.Record().EMessage, "Line contd too long");

  // An unknown code name gives a record that counts as empty, even though the line has a message.
  reader.Start("SimulInit;0;NoSuchCode;x");
  EXPECT_TRUE(reader.Record().IsEmpty());
}

}  // namespace
}  // namespace tarvik
